/*
 * Runs the modal work-order search and hands the chosen order to the window that asked for it.
 * Each showing passes through setVisible, which empties the list, applies the user's layout and
 * lists the current period before the window appears. The filters all end in buscar, which fills
 * the grid and keeps the filter so that printing can repeat the same search. A choice goes through
 * elegir, which reads the order again and then acts by the caller code in `ventana`, so that code
 * and its matching parent pointer must be set before showing. Closing goes through done, which
 * stores the size and column widths.
 */
#include "cash/FrmBuscarOrdenDeTrabajo.h"

#include "cash/FrmOrdenesDeTrabajo.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/ui/Dialogs.h"
#include "sales/DocumentosVentas.h"
#include "sales/FrmVentas.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using platform::db::DbError;
using platform::ui::dialogs;
using C = TModeloFilas::Columna;
using F = TModeloFilas::Formato;

// The pointer turns null by itself when the window is destroyed, so test it before each use.
QPointer<TFrmBuscarOrdenDeTrabajo> FrmBuscarOrdenDeTrabajo;

namespace {

const char* const kMsjAsignarTerminada =
    "No puedes asignar conceptos a una orden que ya ha sido marcada como \"Terminada\", gracias!";
const char* const kMsjCobrarSinTerminar =
    "No puedes cobrar una orden que no esta marcada como \"Terminada\", gracias!";
const char* const kMsjYaCobrada = "La orden ya esta cobrada!, gracias!";
const char* const kMsjNoExiste = "La orden ya no existe, gracias!";

// An index into the entries LlenaPeriodos puts in the combo, not a number of days; DiasPeriodo
// gives the days of the chosen entry.
constexpr int kPeriodoInicial = 1;

// The design size and column widths, for a user who never closed the window.
constexpr int kAnchoBusqueda = 1000, kAltoBusqueda = 620;
// One width per fixed column, in the order columnasBusquedaOrdenes lists them. A column added
// there needs its width here, and the 6 used as the start of the data columns has to move with it.
constexpr int kAnchosBusqueda[] = {60, 220, 120, 120, 110, 100};
constexpr int kAnchoDatoBusqueda = 120;

// The grid's columns; the data fields are titled with the shop's captions.
QList<TModeloFilas::Columna> columnasBusquedaOrdenes(const std::array<QString, kDatosOrden>& titulos) {
    // The order is a contract: widths are applied and stored by position, and the data columns are
    // expected from position 6 on. The "Id" name matters too, because elegir reads the chosen
    // order's number by it.
    QList<C> c{C{QStringLiteral("Id")},
               C{QStringLiteral("Nombre")},
               C{QStringLiteral("Fecha"), {}, F::FechaHora},
               C{QStringLiteral("FechaVencimiento"), QStringLiteral("Fecha Vencimiento"), F::FechaHora},
               C{QStringLiteral("Status")},
               C{QStringLiteral("TotalOrden"), QStringLiteral("Total Orden"), F::Moneda}};
    for (int i = 0; i < kDatosOrden; ++i) {
        const QString campo = QStringLiteral("Dato%1").arg(i + 1);
        // An empty title would show the field's name: a field without caption stays blank.
        c << C{campo, titulos[i].isEmpty() ? QStringLiteral(" ") : titulos[i]};
    }
    return c;
}

// Where column `c`'s width is kept: the option's record and its value number.
std::pair<TUsuarioSettings*, int> valorColumnaOrdenes(TUsuario& u, int c) {
    // Values 1 and 2 of the first record hold the window's width and height, so its columns start
    // at value 3. Column 0 goes to value 3 and column 7 to value 10 of the first record; column 8
    // to value 1 and column 17 to value 10 of the second; column 18 to value 1 of the third.
    // Changing these offsets would make stored layouts land on other columns.
    if (c < 8)
        return {&u.ConfPantallaBuscarOrdenesdeTrabajo, c + 3};
    if (c < 18)
        return {&u.ConfPantallaBuscarOrdenesdeTrabajo2, c - 7};
    return {&u.ConfPantallaBuscarOrdenesdeTrabajo3, c - 17};
}

// A stored size: a whole number above 0, else nothing.
int medidaGuardada(const QString& v) {
    // Returning 0 for "nothing stored" lets aplicarDiseno test the result directly and keep the
    // design measure.
    return LeeEnteroCaja(v).value_or(0);
}

} // namespace

TFrmBuscarOrdenDeTrabajo::TFrmBuscarOrdenDeTrabajo(TContexto& p, QWidget* parent)
    : TBuscaOrdenVentas(parent), principal(p), ordenes_(p) {
    setObjectName(QStringLiteral("FrmBuscarOrdenDeTrabajo"));
    setWindowTitle(QStringLiteral("Buscar Orden de Trabajo"));
    setMinimumSize(640, 400);
    // Builds the controls with provisional captions; the statuses and the shop's captions are read
    // from the database at the first showing, in primeraActivacion.
    crearControles();
    resize(kAnchoBusqueda, kAltoBusqueda);
}

TFrmBuscarOrdenDeTrabajo::~TFrmBuscarOrdenDeTrabajo() = default;

void TFrmBuscarOrdenDeTrabajo::crearControles() {
    TxtNumero = Nombrado<QLineEdit>("TxtNumero", this);
    // The pattern also accepts an empty text, which cajaEditada needs in order to go back to the
    // period list.
    TxtNumero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TxtNumero));
    TxtCliente = Nombrado<QLineEdit>("TxtCliente", this);
    CmbMostrar = Nombrado<QComboBox>("CmbMostrar", this);
    LlenaPeriodos(CmbMostrar);
    CmbMostrar->setCurrentIndex(kPeriodoInicial);
    CmbStatus = Nombrado<QComboBox>("CmbStatus", this);
    CmbStatus->setMinimumContentsLength(12);
    DtpDe = Nombrado<QDateEdit>("DtpDe", this);
    DtpA = Nombrado<QDateEdit>("DtpA", this);
    for (QDateEdit* d : {DtpDe, DtpA}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(platform::Clock::today());
    }
    BtnFechaCreacion = BotonSinDefecto("BtnFechaCreacion", QStringLiteral("Fecha de Creación"), this);
    BtnFechaVencimiento =
        BotonSinDefecto("BtnFechaVencimiento", QStringLiteral("Fecha de Vencimiento"), this);
    BtnImprimir = BotonSinDefecto("BtnImprimir", QStringLiteral("Imprimir"), this);

    // A stand-by model with untitled data columns. It lets the grid and QOrdenes exist from the
    // start; primeraActivacion replaces it once the captions are known.
    QOrdenes = new TModeloFilas(columnasBusquedaOrdenes({}), this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QOrdenes);

    // Starting a running timer restarts it, so the search comes 300 ms after the last key. Keys at
    // 0, 100 and 200 ms give one search at 500 ms.
    Timer1 = Nombrado<QTimer>("Timer1", this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFrmBuscarOrdenDeTrabajo::buscarCampos);

    auto* filtros = new QGridLayout;
    // Five fields to a row, each with its caption above the box: field index 7 lands at row 1,
    // column 2.
    for (int i = 0; i < kDatosOrden; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        LblDato[i] =
            Etiqueta(QByteArray("LblDato" + n).constData(), QStringLiteral("Dato%1").arg(i + 1), this);
        TxtDato[i] = Nombrado<QLineEdit>(QByteArray("TxtDato" + n).constData(), this);
        auto* par = new QVBoxLayout;
        par->setSpacing(1);
        par->addWidget(LblDato[i]);
        par->addWidget(TxtDato[i]);
        filtros->addLayout(par, i / 5, i % 5);
        connect(TxtDato[i], &QLineEdit::textEdited, this, &TFrmBuscarOrdenDeTrabajo::campoEditado);
    }

    // textEdited comes from the user's typing and not from clear() or setText(). The boxes empty
    // one another in several places, and with textChanged each of those clears would start a
    // search of its own.
    connect(TxtNumero, &QLineEdit::textEdited, this, [this] { cajaEditada(TxtNumero); });
    connect(TxtCliente, &QLineEdit::textEdited, this, [this] { cajaEditada(TxtCliente); });
    // activated comes from a choice by the user, so the setCurrentIndex calls made in code do not
    // search. It also fires when the same entry is chosen again, which repeats the listing.
    connect(CmbMostrar, &QComboBox::activated, this, [this] {
        limpiarCampos();
        ListarPorPeriodo();
    });
    connect(CmbStatus, &QComboBox::activated, this, [this] {
        limpiarCampos();
        TFiltroOrdenes f;
        f.Tipo = TBusquedaOrdenes::Status;
        f.Texto = CmbStatus->currentText();
        buscar(f);
    });
    connect(BtnFechaCreacion, &QPushButton::clicked, this,
            [this] { buscarFechas(TBusquedaOrdenes::FechaCreacion); });
    connect(BtnFechaVencimiento, &QPushButton::clicked, this,
            [this] { buscarFechas(TBusquedaOrdenes::FechaVencimiento); });
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmBuscarOrdenDeTrabajo::BtnImprimirClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmBuscarOrdenDeTrabajo::Elegir);
    for (QWidget* w : std::initializer_list<QWidget*>{TxtNumero, TxtCliente, DBGrid1})
        w->installEventFilter(this);

    auto* arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Número"), this), 0, 0);
    arriba->addWidget(TxtNumero, 1, 0);
    arriba->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 1);
    arriba->addWidget(TxtCliente, 1, 1);
    arriba->addWidget(new QLabel(QStringLiteral("Mostrar:"), this), 0, 2);
    arriba->addWidget(CmbMostrar, 1, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Status:"), this), 0, 3);
    arriba->addWidget(CmbStatus, 1, 3);
    arriba->setColumnStretch(1, 2);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new QLabel(QStringLiteral("De: "), this));
    fechas->addWidget(DtpDe);
    fechas->addWidget(new QLabel(QStringLiteral("A:"), this));
    fechas->addWidget(DtpA);
    fechas->addWidget(BtnFechaCreacion);
    fechas->addWidget(BtnFechaVencimiento);
    fechas->addStretch();
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(BtnImprimir);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addLayout(fechas);
    lay->addLayout(filtros);
    lay->addWidget(DBGrid1, 1);
    lay->addLayout(abajo);
    ColorearEnfoques(this);
    AgregarBotonCerrar(this);
}

void TFrmBuscarOrdenDeTrabajo::BuscarDesdeVentas(TFrmVentas& ventas, int codigo) {
    // Both fields stay set after the window closes. The call blocks until the search is closed,
    // because Mostrar runs the dialog modally.
    Padre2 = &ventas;
    ventana = codigo;
    Mostrar();
}

int TFrmBuscarOrdenDeTrabajo::Mostrar() {
    return exec();
}

// exec() shows the dialog through this override, so each modal run is activated once. The
// isVisible test keeps a repeated show of the open window from emptying what the user is doing.
void TFrmBuscarOrdenDeTrabajo::setVisible(bool visible) {
    // Set up before it shows, so it comes up at its size and place with the focus in its box.
    if (visible && !isVisible())
        activar();
    TBuscaOrdenVentas::setVisible(visible);
}

void TFrmBuscarOrdenDeTrabajo::activar() {
    QOrdenes->Vaciar();
    TxtNumero->clear();
    TxtCliente->clear();
    // The layout is applied once at the first showing and then again just when the user has
    // changed. For the same user the size and widths simply remain from the last use.
    if (!PrimeraVez) {
        primeraActivacion();
        PrimeraVez = true;
    } else if (usuarioDiseno_ != principal.ConfUsuario) {
        // Another cashier took over: the window takes the layout that one left.
        aplicarDiseno();
    }
    // Has to follow primeraActivacion: adding items to an empty combo makes the first one current,
    // and the window should open with no status chosen.
    CmbStatus->setCurrentIndex(-1);
    TxtNumero->setFocus();
    ListarPorPeriodo();
}

// A database failure is told and the set-up goes on with whatever was read, so the window still
// opens with a working grid.
void TFrmBuscarOrdenDeTrabajo::primeraActivacion() {
    TCamposOrden campos;
    try {
        CmbStatus->clear();
        CmbStatus->addItems(ordenes_.Status());
        campos = ordenes_.Campos();
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // The data columns take the shop's captions: the model is made again with them.
    auto* modelo = new TModeloFilas(columnasBusquedaOrdenes(campos.Campo), this);
    for (int i = 0; i < kDatosOrden; ++i) {
        LblDato[i]->setText(campos.Campo[i]);
        const bool usado = i < campos.CamposAMostrar;
        LblDato[i]->setVisible(usado);
        TxtDato[i]->setVisible(usado);
    }
    // The view moves to the new model before the old one is released. Hiding and sizing columns
    // comes afterwards, because those settings belong to the columns of the model in place.
    DBGrid1->setModel(modelo);
    QOrdenes->deleteLater();
    QOrdenes = modelo;
    for (int i = 0; i < kDatosOrden; ++i)
        DBGrid1->setColumnHidden(6 + i, i >= campos.CamposAMostrar);
    aplicarDiseno();
}

// Works in layers: the design measures first, then each stored value over its own design one.
// Without a current user the design measures stand.
void TFrmBuscarOrdenDeTrabajo::aplicarDiseno() {
    int ancho = kAnchoBusqueda, alto = kAltoBusqueda;
    // The design widths never cut a title ("Fecha Vencimiento" is wider than its date); widths the
    // user left are kept as they are.
    const QHeaderView* titulos = DBGrid1->horizontalHeader();
    // For column 3 the design width is 120; if its title asks for 150, it starts at 150. The data
    // columns start from kAnchoDatoBusqueda in the same way.
    for (int c = 0; c < kColumnas; ++c)
        anchos_[c] = std::max(c < 6 ? kAnchosBusqueda[c] : kAnchoDatoBusqueda, titulos->sectionSizeHint(c));
    if (TUsuario* u = principal.UsuarioActual.get()) {
        // Values are taken one at a time, so a failure halfway keeps those already read and leaves
        // the design measure for the rest.
        try {
            if (const int w = medidaGuardada(u->ConfPantallaBuscarOrdenesdeTrabajo.ObtenerValor1()))
                ancho = w;
            if (const int h = medidaGuardada(u->ConfPantallaBuscarOrdenesdeTrabajo.ObtenerValor2()))
                alto = h;
            for (int c = 0; c < kColumnasGuardadas; ++c) {
                const auto [registro, n] = valorColumnaOrdenes(*u, c);
                if (const int w = medidaGuardada(registro->ObtenerValor(n)))
                    anchos_[c] = w;
            }
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("Buscar Orden de Trabajo"), e.message());
        }
    }
    // Also opens the way for guardarDiseno, which writes nothing while this is negative.
    usuarioDiseno_ = principal.ConfUsuario;
    resize(ancho, alto);
    for (int c = 0; c < kColumnas; ++c)
        DBGrid1->setColumnWidth(c, anchos_[c]);
    // Centres the window over its parent, so the resize has to come first. With a parent at x 100
    // and 1400 wide, a 1000 wide window goes to 100 + 400 / 2 = 300.
    if (const QWidget* p = parentWidget()) {
        const QRect g = p->geometry();
        move(g.x() + static_cast<int>(std::lround((g.width() - width()) / 2.0)),
             g.y() + static_cast<int>(std::lround((g.height() - height()) / 2.0)));
    }
}

void TFrmBuscarOrdenDeTrabajo::guardarDiseno() {
    TUsuario* u = principal.UsuarioActual.get();
    if (!u || usuarioDiseno_ < 0)
        return;
    // A hidden column keeps the width aplicarDiseno gave it. Its measured 0 would be stored and
    // then read back as no width at all.
    for (int c = 0; c < kColumnas; ++c)
        if (!DBGrid1->isColumnHidden(c))
            anchos_[c] = DBGrid1->columnWidth(c);
    try {
        // One write for the whole layout instead of one per value.
        ordenes_.GuardarDisenoBusqueda([&] {
            u->ConfPantallaBuscarOrdenesdeTrabajo.GuardarValor1(QString::number(width()));
            u->ConfPantallaBuscarOrdenesdeTrabajo.GuardarValor2(QString::number(height()));
            for (int c = 0; c < kColumnasGuardadas; ++c) {
                const auto [registro, n] = valorColumnaOrdenes(*u, c);
                registro->GuardarValor(n, QString::number(anchos_[c]));
            }
        });
    } catch (const DbError& e) {
        // The layout is a convenience: a failure to keep it must not stop the choice.
        platform::logWarning(QStringLiteral("Buscar Orden de Trabajo"), e.message());
    }
}

// Accepting, rejecting and closing the dialog all pass through here. The timer is stopped so a
// pending field search cannot run on a closed window, and the layout is measured before the base
// class hides it.
void TFrmBuscarOrdenDeTrabajo::done(int r) {
    Timer1->stop();
    guardarDiseno();
    TBuscaOrdenVentas::done(r);
}

bool TFrmBuscarOrdenDeTrabajo::eventFilter(QObject* o, QEvent* ev) {
    // Number and customer are alternative searches, so entering one empties the other. The list is
    // left as it is until something is typed, and the event goes on to the base class so the box
    // still takes the focus normally.
    if (ev->type() == QEvent::FocusIn) {
        if (o == TxtNumero)
            TxtCliente->clear();
        else if (o == TxtCliente)
            TxtNumero->clear();
    } else if (ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (o == TxtNumero || o == TxtCliente) {
            if (k == Qt::Key_Down) {
                DBGrid1->setFocus();
                return true;
            }
            // The arrow changes box wherever the cursor stands in the text, and the focus change
            // then empties the box that was left.
            if (o == TxtNumero && k == Qt::Key_Right) {
                TxtCliente->setFocus();
                return true;
            }
            if (o == TxtCliente && k == Qt::Key_Left) {
                TxtNumero->setFocus();
                return true;
            }
            // Enter chooses just when the search has left a single order; with none or several it
            // does nothing. It is consumed in either case, so it does not reach the dialog's own
            // Enter handling.
            if (enter) {
                if (QOrdenes->rowCount() == 1)
                    elegir(0);
                return true;
            }
        } else if (o == DBGrid1 && enter) {
            Elegir();
            return true;
        }
    }
    return TBuscaOrdenVentas::eventFilter(o, ev);
}

void TFrmBuscarOrdenDeTrabajo::buscar(const TFiltroOrdenes& filtro) {
    // Kept before the query runs, so printing uses the last search asked for even if listing it
    // failed.
    ultimoFiltro_ = filtro;
    try {
        ordenes_.Buscar(*QOrdenes, filtro);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // Makes the first order current, so Enter in the grid has a row to choose right after moving
    // down from the boxes.
    if (QOrdenes->rowCount() > 0)
        DBGrid1->setCurrentIndex(QOrdenes->index(0, 0));
}

void TFrmBuscarOrdenDeTrabajo::ListarPorPeriodo() {
    TFiltroOrdenes f;
    f.Dias = DiasPeriodo(CmbMostrar).value_or(0);
    buscar(f);
}

void TFrmBuscarOrdenDeTrabajo::limpiarCampos() {
    // A pause pending from the boxes would list again over the search that cleared them.
    Timer1->stop();
    for (QLineEdit* e : TxtDato)
        e->clear();
}

// Text is not trimmed, so a lone space counts as a filter.
bool TFrmBuscarOrdenDeTrabajo::hayCampos() const {
    for (const QLineEdit* e : TxtDato)
        if (!e->text().isEmpty())
            return true;
    return false;
}

void TFrmBuscarOrdenDeTrabajo::cajaEditada(QLineEdit* caja) {
    // An emptied box lists by period and leaves the field filters as they are.
    if (caja->text().isEmpty()) {
        ListarPorPeriodo();
        return;
    }
    // The search runs at each keystroke, without the pause the data fields have: typing 12
    // searches for 1 and then for 12.
    limpiarCampos();
    TFiltroOrdenes f;
    f.Tipo = caja == TxtNumero ? TBusquedaOrdenes::Numero : TBusquedaOrdenes::Cliente;
    f.Texto = caja->text();
    buscar(f);
}

// The timer also starts when the last field has just been emptied, since buscarCampos is what
// brings the period list back.
void TFrmBuscarOrdenDeTrabajo::campoEditado() {
    if (hayCampos()) {
        TxtNumero->clear();
        TxtCliente->clear();
    }
    Timer1->start();
}

void TFrmBuscarOrdenDeTrabajo::buscarCampos() {
    if (hayCampos()) {
        TFiltroOrdenes f;
        f.Tipo = TBusquedaOrdenes::Campos;
        for (int i = 0; i < kDatosOrden; ++i)
            f.Datos[i] = TxtDato[i]->text();
        // The texts of all the data fields travel together, the empty ones included. When none has
        // text, the period list returns unless a number or customer is typed, whose search then
        // stands.
        buscar(f);
    } else if (TxtNumero->text().isEmpty() && TxtCliente->text().isEmpty()) {
        ListarPorPeriodo();
    }
}

void TFrmBuscarOrdenDeTrabajo::buscarFechas(TBusquedaOrdenes tipo) {
    limpiarCampos();
    TFiltroOrdenes f;
    f.Tipo = tipo;
    f.De = DtpDe->date();
    f.A = DtpA->date();
    buscar(f);
}

// Turns the grid's current row into a call to elegir. With no current row the index is -1, and the
// range check makes the call do nothing.
void TFrmBuscarOrdenDeTrabajo::Elegir() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila >= 0 && fila < QOrdenes->rowCount())
        elegir(fila);
}

void TFrmBuscarOrdenDeTrabajo::elegir(int fila) {
    const int id = QOrdenes->valor(fila, QStringLiteral("Id")).toInt();
    // Decided on the order as it stands now, not as it was listed.
    std::optional<TOrdenDeTrabajo> o;
    try {
        o = ordenes_.Leer(id);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!o) {
        dialogs().message(QString::fromUtf8(kMsjNoExiste));
        return;
    }
    // A refusal returns with the dialog still open, so another order can be picked. An accepted
    // choice closes the dialog first and then calls the parent; exec() itself returns to its
    // caller after this method has ended.
    switch (ventana) {
    case 2:
        if (o->Terminada()) {
            dialogs().message(QString::fromUtf8(kMsjAsignarTerminada));
            return;
        }
        accept();
        if (Padre2)
            Padre2->Documentos().AsignarOrdenDeTrabajo(id);
        return;
    case 3:
        // Charging needs a finished order whose Nota is 0. An unfinished order with Nota 0 gets
        // the "not finished" message; one with Nota 57 gets "already charged", finished or not.
        if (!o->Terminada() || o->Nota != 0) {
            dialogs().message(QString::fromUtf8(o->Nota < 1 ? kMsjCobrarSinTerminar : kMsjYaCobrada));
            return;
        }
        accept();
        if (Padre2)
            Padre2->Documentos().CargarOrdenDeTrasbajo(id);
        return;
    // Code 1 and any other value take this way. The parent pointer is tested because its window
    // may have been destroyed since it was set.
    default:
        accept();
        if (Padre)
            Padre->SeleccionarOrden(id);
        return;
    }
}

// The report is built from the kept filter and not from the grid's rows, so text typed since the
// last search does not alter it. Report and database failures are separate exception types, and
// both are told without closing the window.
void TFrmBuscarOrdenDeTrabajo::BtnImprimirClick() {
    try {
        TImpresion(principal).Previsualizar(QStringLiteral("BusquedaOrdenesTrabajo"),
                                            ordenes_.DatosBusqueda(ultimoFiltro_));
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
