/*
 * Finds customers by one criterion at a time and hands the chosen one to whoever set AlElegir.
 * Typing goes through cambio, which clears the competing boxes and restarts Timer1; when typing
 * pauses, Buscar loads QClientes from Filtro and selects the first row. Enter or a double click
 * runs GuardarCredito, which passes the current record through Entregar and closes the window only
 * if the caller returns true. AlElegir must therefore be set before a customer can be taken.
 */
#include "sales/FrmBuscaClientes.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "sales/BusquedaClientes.h"
#include "sales/FrmClientes.h"
#include "sales/FrmDatosExtrasClientes.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ModeloFilas.h"
#include "shell/Modulos.h"
#include "shell/RejillaFilas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TFrmBuscaClientes> FrmBuscaClientes;

TFrmBuscaClientes::TFrmBuscaClientes(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmBuscaClientes"));
    setWindowTitle(QStringLiteral("Buscar Cliente"));
    setMinimumSize(900, 480);
    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QGridLayout;
    TxtNombre = Nombrado<QLineEdit>("TxtNombre", this);
    TxtRfc = Nombrado<QLineEdit>("TxtRfc", this);
    TxtDomicilio = Nombrado<QLineEdit>("TxtDomicilio", this);
    TxtNo = Nombrado<QLineEdit>("TxtNo", this);
    txtcorreo = Nombrado<QLineEdit>("txtcorreo", this);
    txtid = Nombrado<QLineEdit>("txtid", this);
    txtid->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), txtid));
    TxtExtras = Nombrado<QLineEdit>("TxtExtras", this);
    // Each entry becomes one grid column, label in row 0 and box in row 1. This is the order on
    // screen; the ring below has its own, so a new box has to be added to both.
    const struct {
        const char* etiqueta;
        QLineEdit* caja;
    } cajas[] = {
        {"Nombre o Razón Social", TxtNombre}, {"RFC", TxtRfc}, {"Calle", TxtDomicilio},    {"No.", TxtNo},
        {"Correo Electrónico", txtcorreo},    {"Id", txtid},   {"Datos Extras", TxtExtras}};
    int col = 0;
    for (const auto& c : cajas) {
        arriba->addWidget(new QLabel(QString::fromUtf8(c.etiqueta), this), 0, col);
        arriba->addWidget(c.caja, 1, col++);
    }
    arriba->setColumnStretch(0, 3);
    lay->addLayout(arriba);
    // The ring Left and Right walk: name, street, number, RFC, e-mail, Id, extra data.
    anillo_ = {TxtNombre, TxtDomicilio, TxtNo, TxtRfc, txtcorreo, txtid, TxtExtras};

    auto* botones = new QHBoxLayout;
    BtnDatosExtras = new QPushButton(QStringLiteral("&Ver Datos Extras"), this);
    BtnDatosExtras->setObjectName(QStringLiteral("BtnDatosExtras"));
    BtnAltaCliente = new QPushButton(QStringLiteral("&Alta Cliente"), this);
    BtnAltaCliente->setObjectName(QStringLiteral("BtnAltaCliente"));
    // Stays hidden until Buscar finds nobody and the module for adding customers is active.
    BtnAltaCliente->hide();
    botones->addWidget(BtnDatosExtras);
    botones->addWidget(BtnAltaCliente);
    botones->addStretch();
    // Its own way out beside Esc, as every dialog has.
    auto* cerrar = BotonSinDefecto("BtnCerrar", QStringLiteral("Cerrar"), this);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addWidget(cerrar);
    lay->addLayout(botones);

    using C = TModeloFilas::Columna;
    QClientes = new TModeloFilas({C{QStringLiteral("Id")}, C{QStringLiteral("Nombre")},
                                  C{QStringLiteral("Direccion"), QStringLiteral("Calle")},
                                  C{QStringLiteral("Numeroext"), QStringLiteral("Número")},
                                  C{QStringLiteral("Numeroint"), QStringLiteral("Interior")},
                                  C{QStringLiteral("Colonia")}, C{QStringLiteral("RFC")},
                                  C{QStringLiteral("RazonSocial")}, C{QStringLiteral("Correo")}},
                                 this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QClientes);
    RepartirAncho(DBGrid1, 1, {0, 6});
    lay->addWidget(DBGrid1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single shot with restarts: each edit starts the 300 ms again. Keys at 0 and 200 ms give one
    // search at 500 ms, not two.
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        Buscar();
    });
    for (QLineEdit* e : anillo_) {
        // textEdited reports the user's typing only. With textChanged, the clear() calls in cambio
        // would come back here and each cleared box would clear the others in turn.
        connect(e, &QLineEdit::textEdited, this, [this, e] { cambio(e); });
        e->installEventFilter(this);
    }
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmBuscaClientes::GuardarCredito);
    connect(BtnAltaCliente, &QPushButton::clicked, this, &TFrmBuscaClientes::AltaCliente);
    connect(BtnDatosExtras, &QPushButton::clicked, this, &TFrmBuscaClientes::VerDatosExtras);
    ColorearEnfoques(this);
}

TFrmBuscaClientes::~TFrmBuscaClientes() = default;

// Blocks until the window closes. When it returns Accepted, AlElegir has already run, so the
// caller has its customer by then.
int TFrmBuscaClientes::Mostrar() {
    return exec();
}

void TFrmBuscaClientes::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    TxtNombre->setFocus();
}

void TFrmBuscaClientes::cambio(QLineEdit* cambiada) {
    // One box searches at a time: typing in one clears the others (the number goes with the
    // street).
    const QLineEdit* llena = cambiada == TxtNo ? TxtDomicilio : cambiada;
    // Emptying a box leaves the others alone, except for the number box, whose edits clear all but
    // the street. For example, typing a street wipes a name typed earlier but keeps the number.
    if (!llena->text().isEmpty() || cambiada == TxtNo)
        for (QLineEdit* e : anillo_)
            if (e != cambiada && !(cambiada == TxtNo && e == TxtDomicilio) &&
                !(cambiada == TxtDomicilio && e == TxtNo))
                e->clear();
    Timer1->start();
}

// The values go in by position, so their order here must follow the fields of TFiltroClientes.
TFiltroClientes TFrmBuscaClientes::Filtro() const {
    return {TxtNombre->text(), TxtRfc->text(), TxtDomicilio->text(), TxtNo->text(),
            txtcorreo->text(), txtid->text(),  TxtExtras->text()};
}

// Reached from the timer and from Enter. On a database error it leaves early, without touching the
// add button or the current row.
void TFrmBuscaClientes::Buscar() {
    try {
        QClientes->Cargar([this] { return BuscarClientes(principal, Filtro()); });
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (principal.Activado(ModAgregarCliente))
        BtnAltaCliente->setVisible(QClientes->rowCount() == 0);
    // Makes Enter in the grid, or Ver Datos Extras, work straight after a search without picking a
    // row first.
    if (QClientes->rowCount() > 0)
        DBGrid1->setCurrentIndex(QClientes->index(0, 0));
}

void TFrmBuscaClientes::GuardarCredito() {
    const int fila = DBGrid1->currentIndex().row();
    // With no current cell the row is -1, so a double click or Enter on an empty list does
    // nothing.
    if (fila < 0 || fila >= QClientes->rowCount())
        return;
    if (Entregar(QClientes->fila(fila)))
        accept();
}

bool TFrmBuscaClientes::Entregar(const QSqlRecord& cliente) {
    // Calling an empty std::function throws, so a missing caller is logged and reported as not
    // taken, which keeps the search open.
    if (!AlElegir) {
        platform::logWarning(QStringLiteral("Buscar Cliente"), QStringLiteral("nadie atiende la búsqueda"));
        return false;
    }
    return AlElegir(TEleccionCliente{cliente});
}

void TFrmBuscaClientes::VerDatosExtras() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0 || fila >= QClientes->rowCount())
        return;
    const QSqlRecord c = QClientes->fila(fila);
    TFrmDatosExtrasClientes datos(principal, this);
    datos.setWindowState(Qt::WindowNoState);
    try {
        datos.Mostrar(c.value(QStringLiteral("Id")).toInt(),
                      platform::db::text(c.value(QStringLiteral("Nombre"))));
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// reject() ends the modal loop but not this method, so the catalogue is still created here, after
// the search has been hidden. AltaAuto is set before AcAgregarExecute so that it is in place when
// the adding starts.
void TFrmBuscaClientes::AltaCliente() {
    reject();
    auto* catalogo = new TFrmClientes(principal);
    catalogo->AltaAuto = true;
    catalogo->AcAgregarExecute();
}

// Returning true swallows the key; false lets the control act on it. The grid thus keeps its own
// arrow keys, and Esc still reaches the dialog and closes it.
bool TFrmBuscaClientes::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (o == DBGrid1) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            GuardarCredito();
            return true;
        }
        return false;
    }
    // The cast pointer is only compared with the ring's entries; an object outside the ring gives
    // -1 and is left alone.
    const int i = static_cast<int>(anillo_.indexOf(static_cast<QLineEdit*>(o)));
    if (i < 0)
        return false;
    const int n = static_cast<int>(anillo_.size());
    switch (k) {
    case Qt::Key_Down:
        DBGrid1->setFocus();
        return true;
    case Qt::Key_Right:
        // The remainder wraps the ring: with 7 boxes, Right from index 6 goes to 7 % 7 = 0.
        anillo_.at((i + 1) % n)->setFocus();
        return true;
    case Qt::Key_Left:
        // Adding n first keeps the value from going negative: Left from index 0 gives (0 + 6) % 7
        // = 6, whereas -1 % 7 would be -1.
        anillo_.at((i + n - 1) % n)->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter searches at once; when one customer is left, Enter takes it, as in the grid.
        Timer1->stop();
        Buscar();
        // With several matches the focus stays in the box and the first row is current; Down moves
        // to the grid to choose.
        if (QClientes->rowCount() == 1)
            GuardarCredito();
        // Swallowed so that Enter does not go on to the dialog, which would press its default
        // button.
        return true;
    default:
        return false;
    }
}
