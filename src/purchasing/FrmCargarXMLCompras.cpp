#include "purchasing/FrmCargarXMLCompras.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "purchasing/FrmCompras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QPointer<TFrmCargarXMLCompras> FrmCargarXMLCompras;

TFrmCargarXMLCompras::TFrmCargarXMLCompras(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCargarXMLCompras"));
    setWindowTitle(QStringLiteral("Cargar XML de factura de compra"));
    auto* grupo = new QGroupBox(QStringLiteral("Interpretar el código como:"), this);
    RBCodProveedor = Nombrado<QRadioButton>("RBCodProveedor", grupo, QStringLiteral("Código Proveedor"));
    RBCodInterno = Nombrado<QRadioButton>("RBCodInterno", grupo, QStringLiteral("Código Interno"));
    RBCodBarras = Nombrado<QRadioButton>("RBCodBarras", grupo, QStringLiteral("Código de Barras"));
    RBCodProveedor->setChecked(true);
    auto* g = new QVBoxLayout(grupo);
    for (QRadioButton* b : {RBCodProveedor, RBCodInterno, RBCodBarras})
        g->addWidget(b);
    Button1 = BotonSinDefecto("Button1", QStringLiteral("Importar Archivo..."), this);
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar"), this);
    BtnCancelar->setVisible(false);
    PB = Nombrado<QProgressBar>("PB", this);
    PB->setVisible(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Button1);
    botones->addWidget(BtnCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(grupo);
    todo->addLayout(botones);
    todo->addWidget(PB);
    connect(Button1, &QPushButton::clicked, this, &TFrmCargarXMLCompras::Button1Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmCargarXMLCompras::BtnCancelarClick);
}

TCodigoXML TFrmCargarXMLCompras::interpretacion() const {
    if (RBCodInterno->isChecked())
        return TCodigoXML::Interno;
    if (RBCodBarras->isChecked())
        return TCodigoXML::Barras;
    return TCodigoXML::Proveedor;
}

void TFrmCargarXMLCompras::Button1Click() {
    const QString archivo = platform::ui::dialogs().openFile(QStringLiteral("Importar Archivo..."), {},
                                                             QStringLiteral("Xml (*.xml)"));
    if (!archivo.isEmpty())
        Importar(archivo);
}

void TFrmCargarXMLCompras::enCurso(bool si) {
    BtnCancelar->setVisible(si);
    PB->setVisible(si);
}

std::optional<int> TFrmCargarXMLCompras::Importar(const QString& archivo) {
    // A large file takes a while to read: the gauge and "Cancelar" are there from the start.
    Detener = false;
    PB->setMaximum(kPasosLectura);
    PB->setValue(0);
    enCurso(true);
    const TLecturaXML lectura = LeerArchivoXML(archivo, [this](qint64 hechos, qint64 total) {
        PB->setValue(total > 0 ? static_cast<int>(hechos * kPasosLectura / total) : 0);
        platform::ui::processPendingEvents();
        return !Detener;
    });
    if (!lectura) {
        enCurso(false);
        if (!lectura.Cancelada)
            platform::ui::dialogs().message(lectura.Error, platform::ui::Icon::Error);
        return std::nullopt;
    }
    if (!Padre) {
        enCurso(false);
        return 0;
    }
    PB->setMaximum(static_cast<int>(lectura.Conceptos.size()));
    PB->setValue(0);
    // The lines are priced with the header the purchase window shows now.
    Padre->CompraActual();
    TCapturaCompra captura(principal_, Padre->Compra);
    const TImportacionXML r = AgregarConceptosXML(captura, lectura, interpretacion(), [this](int hechos) {
        PB->setValue(hechos);
        platform::ui::processPendingEvents();
        return !Detener && Padre;
    });
    enCurso(false);
    informar(r);
    return r.Agregados;
}

void TFrmCargarXMLCompras::informar(const TImportacionXML& r) {
    bool hallados = r.Agregados > 0;
    for (const TConceptoNoAgregado& n : r.NoAgregados) {
        switch (n.Motivo) {
        case TMotivoConcepto::SinProducto:
            // Codes the shop does not carry are left out without a word.
            break;
        case TMotivoConcepto::Cantidad:
            hallados = true;
            platform::ui::dialogs().message(
                QStringLiteral("La cantidad debe de ser diferente a cero, gracias."));
            break;
        case TMotivoConcepto::Error:
            hallados = true;
            platform::logWarning(QStringLiteral("CargarXMLCompras"), n.Detalle);
            platform::ui::dialogs().message(n.Detalle, platform::ui::Icon::Error);
            break;
        }
    }
    if (Padre && hallados)
        Padre->ConceptosAgregados();
}
