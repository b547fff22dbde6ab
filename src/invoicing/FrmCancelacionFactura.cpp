#include "invoicing/FrmCancelacionFactura.h"

#include "invoicing/CancelacionFactura.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/FrmTimbrado.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QComboBox>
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
    Label1 = new QLabel(QStringLiteral("Motivo de cancelación:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("01 - Comprobante emitido con errores con relación"),
                         QStringLiteral("02 - Comprobante emitido con errores sin relación"),
                         QStringLiteral("03 - No se llevó a cabo la operación"),
                         QStringLiteral("04 - Operación nominativa relacionada en la factura global")});
    Label2 = new QLabel(QStringLiteral("UUID que sustituye"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    raiz->addWidget(Label1);
    raiz->addWidget(ComboBox1);
    raiz->addWidget(Label2);
    raiz->addWidget(Edit1);
    auto* botones = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Aceptar"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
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
    const QString emisor = LeeConfiguracionId(principal_, 16);
    const QString relacionado = Edit1->text().trimmed();
    Resultado = Pago ? t->CancelarPago(FacturaaCancelar, f->UUID, f->RFCReceptor, emisor, codigo, relacionado)
                     : t->Cancelar(FacturaaCancelar, SerieaCancelar, f->UUID, f->RFCReceptor, f->Total,
                                   emisor, codigo, relacionado);
    Edit1->clear();
    ComboBox1->setCurrentIndex(0);
    accept();
}
