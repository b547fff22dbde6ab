#include "invoicing/FrmCancelacionFactura.h"

#include "invoicing/CancelacionFactura.h"
#include "invoicing/FrmTimbrado.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

QPointer<TFrmCancelacionFactura> FrmCancelacionFactura;

TFrmCancelacionFactura::TFrmCancelacionFactura(TContexto& principal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      principal_(principal) {
    setObjectName(QStringLiteral("FrmCancelacionFactura"));
    setWindowTitle(QStringLiteral("FrmCancelacionFactura"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    Label1 = Etiqueta("Label1", QStringLiteral("Motivo de cancelación:"), this);
    ComboBox1 = Nombrado<QComboBox>("ComboBox1", this);
    ComboBox1->addItems({QStringLiteral("01 - Comprobante emitido con errores con relación"),
                         QStringLiteral("02 - Comprobante emitido con errores sin relación"),
                         QStringLiteral("03 - No se llevó a cabo la operación"),
                         QStringLiteral("04 - Operación nominativa relacionada en la factura global")});
    Label2 = Etiqueta("Label2", QStringLiteral("UUID que sustituye"), this);
    Edit1 = Nombrado<QLineEdit>("Edit1", this);
    raiz->addWidget(Label1);
    raiz->addWidget(ComboBox1);
    raiz->addWidget(Label2);
    raiz->addWidget(Edit1);
    auto* botones = new QHBoxLayout;
    Button1 = Boton("Button1", QStringLiteral("Cancelar"), this);
    Button2 = Boton("Button2", QStringLiteral("Aceptar"), this);
    botones->addStretch();
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    raiz->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) { motivo(i); });
}

void TFrmCancelacionFactura::showEvent(QShowEvent* ev) {
    ComboBox1->setCurrentIndex(1);
    motivo(1);
    Resultado.clear();
    QDialog::showEvent(ev);
}

void TFrmCancelacionFactura::motivo(int indice) {
    Label2->setVisible(indice == 0);
    Edit1->setVisible(indice == 0);
}

void TFrmCancelacionFactura::Aceptar() {
    auto& d = platform::ui::dialogs();
    const int i = ComboBox1->currentIndex();
    const QString codigo = QStringLiteral("0%1").arg(i + 1);
    if (i == 0 && Edit1->text().trimmed().isEmpty()) {
        d.message(
            QStringLiteral("Si elijes el motivo \"Comprobante emitido con errores con relación\", debes "
                           "capturar el UUID relacionado, gracias!"));
        return;
    }
    const QString documento =
        Pago ? QString(QStringLiteral("La factura de pago ") + FacturaaCancelar)
             : QString(QStringLiteral("La factura ") + SerieaCancelar + FacturaaCancelar);
    std::optional<TFacturaACancelar> f;
    try {
        f = LeeFacturaACancelar(principal_, Pago ? QString() : SerieaCancelar, FacturaaCancelar);
    } catch (const platform::db::DbError& e) {
        d.message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // Without its UUID the authority cannot find the document: nothing is sent.
    if (!f) {
        d.message(documento + QStringLiteral(" no tiene UUID guardado, no se puede cancelar. Gracias!"),
                  platform::ui::Icon::Warning);
        reject();
        return;
    }
    TFrmTimbrado* t = Timbrado ? Timbrado.data() : FrmTimbrado.data();
    std::unique_ptr<TFrmTimbrado> propia;
    if (!t) {
        propia = std::make_unique<TFrmTimbrado>(principal_, nullptr);
        t = propia.get();
    }
    // The kind is the one the user chose in the list, whatever an old record says of itself.
    f->Tipo = Pago ? QStringLiteral("P") : QStringLiteral("I");
    if (Pago)
        f->Total = 0;
    TCancelacion c = CancelaFactura(principal_, *f, codigo, Edit1->text().trimmed(), t, t->ArchivoCA);
    informar(c, *f, documento);
    Resultado = c.Error.isEmpty() ? c.Respuesta.Texto() : QString();
    Edit1->clear();
    ComboBox1->setCurrentIndex(0);
    accept();
}

void TFrmCancelacionFactura::informar(TCancelacion& c, const TFacturaACancelar& f, const QString& documento) {
    auto& d = platform::ui::dialogs();
    if (!c.Error.isEmpty()) {
        d.message(
            QStringLiteral("Ocurrió un error en el proceso, probablemente por algún dato faltante...: ") +
                c.Error,
            platform::ui::Icon::Error);
        return;
    }
    if (!c.Cancelada()) {
        d.message(c.Respuesta.Mensaje(), platform::ui::Icon::Error);
        return;
    }
    // The authority holds it cancelled: its records follow until they are stored or the user
    // gives up.
    while (!c.ErrorArchivo.isEmpty()) {
        if (!d.ask(
                documento +
                QStringLiteral(" ya se canceló ante el SAT, pero no se pudieron actualizar sus registros: ") +
                c.ErrorArchivo + QStringLiteral("\n¿Deseas reintentar?")))
            break;
        try {
            ArchivaCancelacion(principal_, f);
            c.ErrorArchivo.clear();
        } catch (const platform::db::DbError& e) {
            c.ErrorArchivo = e.message();
        } catch (const std::exception& e) {
            c.ErrorArchivo = QString::fromUtf8(e.what());
        }
    }
    d.message(Pago ? QStringLiteral("Factura de pago cancelada!")
                   : QStringLiteral("Factura ") + f.Folio + QStringLiteral(" cancelada !"));
    const QString acuse = c.Respuesta.Acuse;
    if (acuse.isEmpty())
        return;
    const QString ruta =
        d.saveFile(QStringLiteral("Guardar acuse de cancelación"), f.UUID + QStringLiteral("_ACUSE.xml"),
                   QStringLiteral("Archivo XML (*.xml)"));
    QFile archivo(ruta);
    if (!ruta.isEmpty() && archivo.open(QIODevice::WriteOnly)) {
        archivo.write("\xEF\xBB\xBF" + acuse.toUtf8());
        archivo.close();
        d.message(QStringLiteral("Acuse guardado en:\r\n") + ruta);
    } else {
        d.message(QStringLiteral("No se guardó el acuse."));
    }
}
