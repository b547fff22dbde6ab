#include "finance/FrmModActivos.h"

#include "finance/ListaFinanzas.h"
#include "finance/Pasivos.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

QPointer<TFrmModActivos> FrmModActivos;

TFrmModActivos::TFrmModActivos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmModActivos"));
    setWindowTitle(QStringLiteral("Movimientos Activos"));
    setMinimumSize(420, 260);
    const auto caja = [this](const char* nombre, const char* patron) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        if (patron)
            c->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(patron)), c));
        return c;
    };
    txtnombre = caja("txtnombre", nullptr);
    txtcosto = caja("txtcosto", "\\d*\\.?\\d*");
    txttiempo = caja("txttiempo", "\\d*");
    txtprecio = caja("txtprecio", "\\d*\\.?\\d*");
    CmbFecha = new QDateTimeEdit(this);
    CmbFecha->setObjectName(QStringLiteral("CmbFecha"));
    CmbFecha->setCalendarPopup(true);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto* forma = new QFormLayout(this);
    forma->addRow(QStringLiteral("Nombre"), txtnombre);
    forma->addRow(QStringLiteral("Costo"), txtcosto);
    forma->addRow(QStringLiteral("Tiempo Estimado de Vida en Meses"), txttiempo);
    forma->addRow(QStringLiteral("Precio Estimado de Reventa"), txtprecio);
    forma->addRow(QStringLiteral("Fecha de Adquisición"), CmbFecha);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    forma->addRow(botones);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmModActivos::Nuevo() {
    TipoMod = 1;
    id_ = 0;
    for (QLineEdit* c : {txtnombre, txtcosto, txttiempo, txtprecio})
        c->clear();
    CmbFecha->setDateTime(platform::Clock::now());
    txtnombre->setFocus();
}

bool TFrmModActivos::Modificar(qint64 id) {
    const auto r = platform::db::first(
        principal_.cnn,
        QStringLiteral(
            "SELECT Nombre, Precio, TiempoVida, PrecioReVenta, Fecha FROM Tbl_App_Activos WHERE Id = :id"),
        {{QStringLiteral("id"), id}});
    if (!r)
        return false;
    TipoMod = 2;
    id_ = id;
    txtnombre->setText(platform::db::text(r->value(0)));
    txtcosto->setText(TextoMonto(r->value(1).toDouble()));
    txttiempo->setText(QString::number(r->value(2).toInt()));
    txtprecio->setText(TextoMonto(r->value(3).toDouble()));
    CmbFecha->setDateTime(r->value(4).toDateTime());
    txtnombre->setFocus();
    return true;
}

bool TFrmModActivos::BitBtn1Click() {
    for (QLineEdit* c : {txtnombre, txtcosto, txttiempo, txtprecio})
        if (c->text().trimmed().isEmpty()) {
            platform::ui::dialogs().message(QStringLiteral("Faltan datos importantes, gracias"));
            return false;
        }
    TActivo a;
    a.Id = TipoMod == 2 ? id_ : 0;
    a.Nombre = txtnombre->text();
    a.Precio = LeeMoneda(txtcosto->text()).value_or(-1);
    a.PrecioReVenta = LeeMoneda(txtprecio->text()).value_or(-1);
    a.TiempoVida = txttiempo->text().toInt();
    a.Fecha = CmbFecha->dateTime();
    if (const auto error = TPasivos::ValidarActivo(a)) {
        platform::ui::dialogs().message(*error, platform::ui::Icon::Warning);
        return false;
    }
    if (!Intentar([&] { TPasivos::GuardarActivo(principal_.cnn, a); }))
        return false;
    if (Padre)
        Padre();
    accept();
    return true;
}
