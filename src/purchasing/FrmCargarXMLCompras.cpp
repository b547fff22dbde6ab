#include "purchasing/FrmCargarXMLCompras.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/FrmCompras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QApplication>
#include <QFile>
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

std::optional<int> TFrmCargarXMLCompras::Importar(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        platform::ui::dialogs().message(
            QStringLiteral("El archivo no está correcto o contiene caracteres inválidos. Detalle: ") +
                f.errorString(),
            platform::ui::Icon::Error);
        return std::nullopt;
    }
    const TLecturaXML lectura = LeerConceptosXML(f.readAll());
    if (!lectura) {
        platform::ui::dialogs().message(lectura.Error, platform::ui::Icon::Error);
        return std::nullopt;
    }
    if (!Padre)
        return 0;
    PB->setMaximum(static_cast<int>(lectura.Conceptos.size()));
    PB->setValue(0);
    Detener = false;
    BtnCancelar->setVisible(true);
    PB->setVisible(true);
    // The lines are priced with the header the purchase window shows now.
    Padre->CompraActual();
    TCapturaCompra captura(principal_, Padre->Compra);
    const TImportacionXML r = AgregarConceptosXML(captura, lectura, interpretacion(), [this](int hechos) {
        PB->setValue(hechos);
        QApplication::processEvents();
        return !Detener && Padre;
    });
    BtnCancelar->setVisible(false);
    PB->setVisible(false);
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
