/*
 * Builds a filter panel and turns the state of its controls into filter values. The controls
 * report changes through the single signal Cambio, which carries no data, so a receiver reads the
 * values back through Id, De, A, Tipo and conFechas, and takes the dates and the text from the
 * public widgets. Initial states are set before the connections are made, so building the panel
 * emits nothing. A window may add a list of its own through AgregarTodas.
 */
#include "finance/FiltroFinanzas.h"

#include "platform/core/Clock.h"
#include "shell/Controles.h"
#include "shell/Redondeo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Creates a named line edit; an empty pattern leaves it open to free text. The validator is a
// child of the box and is destroyed with it.
QLineEdit* caja(QWidget* padre, const char* nombre, const QString& patron) {
    auto* c = Nombrado<QLineEdit>(nombre, padre);
    if (!patron.isEmpty())
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), c));
    return c;
}

} // namespace

TFiltroPanel::TFiltroPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Filtrado"));
    const QString digitos = QStringLiteral("\\d*");
    // No sign is accepted, but an empty box or a lone "." is, so the text still has to be parsed
    // when it is read.
    const QString cantidad = QStringLiteral("\\d*\\.?\\d*");
    TxtId = caja(this, "TxtId", digitos);
    Fecha1 = new QDateEdit(platform::Clock::today(), this);
    Fecha1->setObjectName(QStringLiteral("Fecha1"));
    Fecha1->setCalendarPopup(true);
    Fecha2 = new QDateEdit(platform::Clock::today(), this);
    Fecha2->setObjectName(QStringLiteral("Fecha2"));
    Fecha2->setCalendarPopup(true);
    Chktodasfechas = new QCheckBox(QStringLiteral("Todas"), this);
    Chktodasfechas->setObjectName(QStringLiteral("Chktodasfechas"));
    Chktodasfechas->setChecked(true);
    // The dates start disabled by hand to match the ticked box, since its toggled signal is
    // connected only further down.
    Fecha1->setEnabled(false);
    Fecha2->setEnabled(false);
    txtcantidadde = caja(this, "txtcantidadde", cantidad);
    TxtCantidadA = caja(this, "TxtCantidadA", cantidad);
    TxtDescripcion = caja(this, "TxtDescripcion", {});
    RbTodos = new QRadioButton(QStringLiteral("Todos"), this);
    RbTodos->setObjectName(QStringLiteral("RbTodos"));
    RbTodos->setChecked(true);
    RbEgreso = new QRadioButton(QStringLiteral("Egreso"), this);
    RbEgreso->setObjectName(QStringLiteral("RbEgreso"));
    RbIngreso = new QRadioButton(QStringLiteral("Ingreso"), this);
    RbIngreso->setObjectName(QStringLiteral("RbIngreso"));
    BtnActualizar = new QPushButton(QStringLiteral("Actualizar"), this);
    BtnActualizar->setObjectName(QStringLiteral("BtnActualizar"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Filtrado"), this));
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("Id:"), TxtId);
    lay->addLayout(forma);
    // Left empty here, between the Id and the dates, for the controls a window adds later.
    extra = new QVBoxLayout;
    lay->addLayout(extra);
    auto* fechas = new QFormLayout;
    fechas->addRow(Chktodasfechas);
    fechas->addRow(QStringLiteral("Del:"), Fecha1);
    fechas->addRow(QStringLiteral("Al:"), Fecha2);
    fechas->addRow(QStringLiteral("De:"), txtcantidadde);
    fechas->addRow(QStringLiteral("A:"), TxtCantidadA);
    lay->addLayout(fechas);
    descripcion = new QFormLayout;
    descripcion->addRow(QStringLiteral("Concepto:"), TxtDescripcion);
    lay->addLayout(descripcion);
    lay->addWidget(RbTodos);
    lay->addWidget(RbEgreso);
    lay->addWidget(RbIngreso);
    lay->addWidget(BtnActualizar);
    lay->addStretch();

    // The date boxes are switched before Cambio goes out, so a receiver finds them in their new
    // state. Their dates are kept while disabled.
    connect(Chktodasfechas, &QCheckBox::toggled, this, [this](bool todas) {
        Fecha1->setEnabled(!todas);
        Fecha2->setEnabled(!todas);
        Q_EMIT Cambio();
    });
    for (QLineEdit* c : {TxtId, txtcantidadde, TxtCantidadA, TxtDescripcion})
        connect(c, &QLineEdit::textChanged, this, &TFiltroPanel::Cambio);
    for (QDateEdit* f : {Fecha1, Fecha2})
        connect(f, &QDateEdit::dateChanged, this, &TFiltroPanel::Cambio);
    for (QRadioButton* r : {RbTodos, RbEgreso, RbIngreso})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                Q_EMIT Cambio();
        });
    // The button repeats the request with the filter unchanged, which reads the data again.
    connect(BtnActualizar, &QPushButton::clicked, this, &TFiltroPanel::Cambio);
}

// Adds the tick box and then the list to `extra`, so the box sits above it. Only the tick is
// connected here: a change of selection inside `lista` does not emit Cambio through this method.
QCheckBox* TFiltroPanel::AgregarTodas(QWidget* lista) {
    auto* todas = new QCheckBox(QStringLiteral("Todas"), this);
    todas->setObjectName(QStringLiteral("Chktodascate"));
    todas->setChecked(true);
    lista->setEnabled(false);
    extra->addWidget(todas);
    extra->addWidget(lista);
    connect(todas, &QCheckBox::toggled, this, [this, lista](bool marcada) {
        lista->setEnabled(!marcada);
        Q_EMIT Cambio();
    });
    return todas;
}

// Text that does not read as an int gives an empty optional, which sets no Id condition. The value
// is widened to qint64, the type TFiltroBancos uses.
std::optional<qint64> TFiltroPanel::Id() const {
    const std::optional<int> id = LeeEnteroCaja(TxtId->text());
    return id ? std::optional<qint64>(*id) : std::nullopt;
}

// While this is false, the values in Fecha1 and Fecha2 are not meant to filter.
bool TFiltroPanel::conFechas() const {
    return !Chktodasfechas->isChecked();
}

// Only the parsed figure is kept, so a box without a readable amount gives nothing and raises no
// message. In TFiltroBancos, one limit without the other sets no amount condition.
std::optional<double> TFiltroPanel::De() const {
    return LeeCifraCaja(txtcantidadde->text(), {}, TTipoCifra::Moneda).Cantidad;
}

std::optional<double> TFiltroPanel::A() const {
    return LeeCifraCaja(TxtCantidadA->text(), {}, TTipoCifra::Moneda).Cantidad;
}

// The numbers match TFiltroBancos::Tipo, where 1 is withdrawals and 2 deposits; 0 is what remains
// when neither button is checked.
int TFiltroPanel::Tipo() const {
    return RbEgreso->isChecked() ? 1 : RbIngreso->isChecked() ? 2 : 0;
}
