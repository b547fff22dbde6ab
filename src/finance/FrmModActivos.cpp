/*
 * Collects the name, cost, lifetime in months, resale price and acquisition date of a fixed asset
 * and stores them through TPasivos. Nuevo() or Modificar() is to run before the dialog is shown:
 * they fill the boxes and set TipoMod and id_, which decide whether the save adds or changes.
 * BitBtn1Click() checks for empty boxes, reads the figures, validates the asset and saves it,
 * stopping at the first step that fails.
 */
#include "finance/FrmModActivos.h"

#include "finance/ListaFinanzas.h"
#include "finance/Pasivos.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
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
        auto* c = Nombrado<QLineEdit>(nombre, this);
        if (patron)
            c->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(patron)), c));
        return c;
    };
    txtnombre = caja("txtnombre", nullptr);
    // Digits with at most one point: 12, 12.5 and .5 are accepted, a minus sign or a comma is not.
    // A lone point also matches, so the text still has to be read as a number on saving.
    txtcosto = caja("txtcosto", "\\d*\\.?\\d*");
    txttiempo = caja("txttiempo", "\\d*");
    txtprecio = caja("txtprecio", "\\d*\\.?\\d*");
    CmbFecha = Nombrado<QDateTimeEdit>("CmbFecha", this);
    CmbFecha->setCalendarPopup(true);
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Aceptar"), this);
    BitBtn2 = BotonSinDefecto("BitBtn2", QStringLiteral("Cancelar"), this);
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
    // Read before any control changes, so an asset that cannot be read leaves the dialog as it
    // was.
    const auto a = TPasivos::Activo(principal_, id);
    if (!a)
        return false;
    TipoMod = 2;
    id_ = id;
    txtnombre->setText(a->Nombre);
    txtcosto->setText(TextoMonto(a->Precio));
    txttiempo->setText(QString::number(a->TiempoVida));
    txtprecio->setText(TextoMonto(a->PrecioReVenta));
    CmbFecha->setDateTime(a->Fecha);
    txtnombre->setFocus();
    return true;
}

bool TFrmModActivos::BitBtn1Click() {
    // A box holding only spaces counts as empty.
    for (QLineEdit* c : {txtnombre, txtcosto, txttiempo, txtprecio})
        if (c->text().trimmed().isEmpty()) {
            platform::ui::dialogs().message(QStringLiteral("Faltan datos importantes, gracias"));
            return false;
        }
    const TMonedaCaja costo = LeeMonedaCaja(txtcosto->text(), QStringLiteral("Costo"), TMinimoMoneda::Cero);
    const TMonedaCaja precio =
        LeeMonedaCaja(txtprecio->text(), QStringLiteral("Precio Estimado de Reventa"), TMinimoMoneda::Cero);
    const TMonedaCaja tiempo = LeeCifraCaja(
        txttiempo->text(), QStringLiteral("Tiempo Estimado de Vida en Meses"), TTipoCifra::Entero, true);
    // Only the first bad figure is reported, in the order cost, resale price, lifetime, which is
    // not the order on screen.
    for (const TMonedaCaja* c : {&costo, &precio, &tiempo})
        if (!c->Cantidad) {
            platform::ui::dialogs().message(c->Mensaje, platform::ui::Icon::Warning);
            return false;
        }
    TActivo a;
    // A new asset goes out with Id 0; a change carries the Id that Modificar() loaded.
    a.Id = TipoMod == 2 ? id_ : 0;
    a.Nombre = txtnombre->text();
    a.Precio = *costo.Cantidad;
    a.PrecioReVenta = *precio.Cantidad;
    a.TiempoVida = int(tiempo.Cantidad.value_or(0));
    a.Fecha = CmbFecha->dateTime();
    if (const auto error = TPasivos::ValidarActivo(a)) {
        platform::ui::dialogs().message(*error, platform::ui::Icon::Warning);
        return false;
    }
    // On failure the dialog stays open with what was typed, and neither Padre nor accept() runs.
    if (!Intentar([&] { TPasivos::GuardarActivo(principal_, a); }))
        return false;
    // Padre may be unset, and calling an empty std::function throws.
    if (Padre)
        Padre();
    accept();
    return true;
}
