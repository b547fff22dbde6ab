/*
 * Restores shop data from a chosen database file, driven by a dialog. A source button calls
 * Restaurar, which opens and checks the file and gets the confirmations; then Correr turns the
 * check boxes into groups and runs TRestauracion within the same call. The dialog is also the
 * run's listener: the run calls back into it to add and change activity rows, move the gauge and
 * process events. Cancel and close arrive during that event processing, so they only leave flags
 * for the code below them on the stack. Panel1 stays disabled from the button click until
 * Restaurar gives up or Correr ends.
 */
#include "restore/FrmImportarBaseQUVO.h"

#include "platform/core/Log.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/InputOnlyFor.h"
#include "platform/ui/PendingEvents.h"
#include "restore/GrupoComun.h"
#include "restore/Restauracion.h"
#include "shell/CargaConfiguracion.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

// May be null: the destructor resets it when it names the window being destroyed, so test it
// before use.
TFrmImportarBaseQUVO* FrmImportarBaseQUVO = nullptr;

namespace {

using platform::ui::dialogs;
using platform::ui::Icon;

// Restaurar picks one of these three by the button pressed, not by the cause: whatever exception
// opening the file raises ends in the same text.
const char* const kImportarFalla6 =
    "No ha sido posible accesar la base de datos, posiblemente no sea de la versión 6, gracias!";
const char* const kImportarFallaPelmora =
    "No ha sido posible accesar la base de datos, posiblemente no sea del QUVO Pelmora 2, gracias!";
const char* const kImportarFalla7 =
    "No ha sido posible accesar la base de datos, posiblemente no sea de la versión 7, gracias!";
const char* const kImportarVersion = "La base de datos que intenta importar no es de la versión más reciente "
                                     "del QUVO Punto de Venta 6, por favor "
                                     "primero actualicelo a la versión mas reciente (V. 6.4 o V. 6.5) y "
                                     "luego intente de nuevo la importación, "
                                     "gracias!";
const char* const kImportarPrimera =
    "TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro de importar todos los "
    "datos en la base de datos seleccionada?";
const char* const kImportarSegunda =
    "SEGUNDA CONFIRMACIÓN... TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro "
    "de importar todos los datos en la base de datos seleccionada?";
// Shown when the users box is ticked, before a run starts, so the user knows which login will
// still work afterwards.
const char* const kImportarUsuario1 =
    "Por seguridad el usuario 1, es decir el administrador, no se modifica, por "
    "favor tenlo en cuenta para ingresar de nuevo al sistema, gracias!";
const char* const kImportarTerminada = "Importación terminada!";
const char* const kImportarReiniciar =
    "La configuración restaurada ya está en uso; cierra el sistema y vuelve a entrar para que todos los "
    "módulos tomen los datos restaurados, gracias.";

// The literals hold accented letters, so this file must stay in UTF-8 for them to decode properly.
QString importarTexto(const char* t) {
    return QString::fromUtf8(t);
}

QPushButton* importarBoton(QWidget* padre, const char* nombre, const char* texto) {
    // A push button does not wrap its caption: it goes on two lines, before the product's name.
    QString leyenda = importarTexto(texto);
    // The blanks around the name are part of the match: "Seleccionar base de datos QUVO Pelmora 2"
    // becomes "Seleccionar base de datos" over "QUVO Pelmora 2". The tooltip keeps the text on one
    // line.
    leyenda.replace(QStringLiteral(" QUVO "), QStringLiteral("\nQUVO "));
    auto* b = new QPushButton(leyenda, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(importarTexto(texto));
    b->setMinimumSize(153, 49);
    return b;
}

} // namespace

TFrmImportarBaseQUVO::TFrmImportarBaseQUVO(TContexto& contexto, QWidget* parent)
    : QDialog(parent), ctx_(contexto) {
    setObjectName(QStringLiteral("FrmImportarBaseQUVO"));
    setWindowTitle(QStringLiteral("Restaurar datos desde base de datos QUVO"));
    // Replaces the whole set of flags, so Qt::Dialog has to be repeated here; only the hints
    // listed give the title bar its buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint);
    setMinimumSize(1000, 700);
    setFont(platform::ui::uiFont(8));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumHeight(209);
    Panel2 = new QLabel(QStringLiteral("Seleccione que datos desea restaurar"), Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(24);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFont(platform::ui::uiFont(12));

    // Takes two grid columns per option, the label in `col` and the box in `col + 1`. The box has
    // no caption of its own, which is why the label is made its buddy.
    auto opcion = [this](const char* nombre, const char* etiqueta, const char* texto, QGridLayout* g,
                         int fila, int col) {
        auto* l = new QLabel(QString::fromUtf8(texto), Panel1);
        l->setObjectName(QLatin1String(etiqueta));
        auto* c = new QCheckBox(Panel1);
        c->setObjectName(QLatin1String(nombre));
        l->setBuddy(c);
        g->addWidget(l, fila, col);
        g->addWidget(c, fila, col + 1);
        return c;
    };
    auto* opciones = new QGridLayout;
    TSProductos = opcion("TSProductos", "Label1", "Productos", opciones, 0, 0);
    TSClientes = opcion("TSClientes", "Label2", "Clientes", opciones, 1, 0);
    TSHistorialVentas = opcion("TSHistorialVentas", "Label3", "Historial de Ventas", opciones, 2, 0);
    TSUsuarios = opcion("TSUsuarios", "Label4", "Usuarios", opciones, 3, 0);
    TSFinanzas = opcion("TSFinanzas", "Label5", "Finanzas", opciones, 4, 0);
    TSProduccion = opcion("TSProduccion", "Label6", "Producción", opciones, 5, 0);
    auto* Panel4 = new QFrame(Panel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::VLine);
    Panel4->setMinimumSize(9, 150);
    // Column 2 is the gap between both option blocks: the left one fills columns 0 and 1, the
    // right one 3 and 4. The line spans the six rows of the left block.
    opciones->addWidget(Panel4, 0, 2, 6, 1);
    TSCompras = opcion("TSCompras", "Label7", "Compras", opciones, 0, 3);
    TSHistorialFinanzas = opcion("TSHistorialFinanzas", "Label8", "Historial Finanzas", opciones, 1, 3);

    auto fuente = [this](const char* imagen, QPushButton* boton) {
        auto* v = new QVBoxLayout;
        auto* i = new QLabel(Panel1);
        i->setObjectName(QLatin1String(imagen));
        i->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
        i->setAlignment(Qt::AlignCenter);
        v->addWidget(i);
        v->addWidget(boton);
        return v;
    };
    Button1 = importarBoton(Panel1, "Button1", "Seleccionar base de datos QUVO Punto de Venta 6");
    Button3 = importarBoton(Panel1, "Button3", "Seleccionar base de datos QUVO Pelmora 2");
    Button4 = importarBoton(Panel1, "Button4", "Seleccionar base de datos QUVO Punto de Venta 7");
    // Nothing offers a version-7 file yet.
    Button4->setEnabled(false);
    auto* fuentes = new QHBoxLayout;
    fuentes->addLayout(fuente("Image2", Button1));
    fuentes->addLayout(fuente("Image1", Button3));
    fuentes->addLayout(fuente("Image3", Button4));

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(opciones);
    cuerpo->addStretch();
    cuerpo->addLayout(fuentes);
    auto* arriba = new QVBoxLayout(Panel1);
    arriba->setContentsMargins(0, 0, 0, 0);
    arriba->addWidget(Panel2);
    arriba->addLayout(cuerpo);

    LstActividad = new QTreeWidget(this);
    LstActividad->setObjectName(QStringLiteral("LstActividad"));
    LstActividad->setRootIsDecorated(false);
    LstActividad->setHeaderLabels({QStringLiteral("Proceso"), QStringLiteral("Fecha y Hora"),
                                   QStringLiteral("Status"), QStringLiteral("Comentarios")});
    // The four widths add up to 950, which fits the window's 1000 without a horizontal scroll bar.
    LstActividad->setColumnWidth(0, 300);
    LstActividad->setColumnWidth(1, 200);
    LstActividad->setColumnWidth(2, 100);
    LstActividad->setColumnWidth(3, 350);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(41);
    PB1 = new QProgressBar(Panel3);
    PB1->setObjectName(QStringLiteral("PB1"));
    Button2 = new QPushButton(QStringLiteral("Cancelar"), Panel3);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedWidth(113);
    auto* abajo = new QHBoxLayout(Panel3);
    abajo->setContentsMargins(0, 0, 0, 0);
    abajo->addWidget(PB1, 1);
    abajo->addWidget(Button2);
    // Gauge and cancel button show only while Correr has a run going.
    Panel3->hide();

    // Stays hidden and outside the layout; Correr puts the log lines of a logged run in it.
    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Panel1);
    todo->addWidget(LstActividad, 1);
    todo->addWidget(Panel3);
    resize(1000, 700);

    connect(Button1, &QPushButton::clicked, this, &TFrmImportarBaseQUVO::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmImportarBaseQUVO::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmImportarBaseQUVO::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmImportarBaseQUVO::Button2Click);
    // `clicked` comes only from the user, so unticking the box from code (ApagarOpciones) does not
    // bring up the warning.
    connect(TSUsuarios, &QCheckBox::clicked, this, &TFrmImportarBaseQUVO::TSUsuariosClick);
    AgregarBotonCerrar(this);
}

TFrmImportarBaseQUVO::~TFrmImportarBaseQUVO() {
    // Another instance may have taken the global over; then it is left alone.
    if (FrmImportarBaseQUVO == this)
        FrmImportarBaseQUVO = nullptr;
}

void TFrmImportarBaseQUVO::ApagarOpciones() {
    for (QCheckBox* c : {TSProductos, TSClientes, TSHistorialVentas, TSUsuarios, TSFinanzas, TSProduccion,
                         TSCompras, TSHistorialFinanzas})
        c->setChecked(false);
}

void TFrmImportarBaseQUVO::Button1Click() {
    Restaurar(TTipoFuente::Version6);
}

void TFrmImportarBaseQUVO::Button3Click() {
    Restaurar(TTipoFuente::Pelmora);
}

void TFrmImportarBaseQUVO::Button4Click() {
    Restaurar(TTipoFuente::Version7);
}

// Runs inside ProcesarEventos while the copy is on the stack, so it stops nothing itself: it sets
// the flag the copy tests after each row. corrida_ is null outside a run.
void TFrmImportarBaseQUVO::Button2Click() {
    cancelar_ = true;
    if (corrida_)
        corrida_->Corrida().CancelarProceso = true;
}

// The box has already changed state when `clicked` arrives, so the warning appears on ticking and
// not on unticking.
void TFrmImportarBaseQUVO::TSUsuariosClick() {
    if (TSUsuarios->isChecked())
        dialogs().message(importarTexto(kImportarUsuario1), Icon::Warning);
}

// Goes from the cheapest check to the last question, and each refusal returns with Panel1 enabled
// again. The source is owned here and only lent to Correr, so it outlives the run.
void TFrmImportarBaseQUVO::Restaurar(TTipoFuente tipo) {
    Panel1->setEnabled(false);
    const QString archivo = dialogs().openFile(
        windowTitle(), ultimoArchivo_.isEmpty() ? QStringLiteral("QUVO_Tendalo.mdb") : ultimoArchivo_,
        QString());
    if (archivo.isEmpty()) {
        Panel1->setEnabled(true);
        return;
    }
    // Kept before the file is opened, so even a file that fails to open is offered again next
    // time.
    ultimoArchivo_ = archivo;
    // Forgets a cancel left over from an earlier run, which would otherwise stop this one as
    // Correr copies the flag into it.
    cancelar_ = false;
    std::unique_ptr<TFuenteRestauracion> fuente;
    try {
        fuente = AbrirFuente(archivo);
    } catch (const std::exception&) {
        const char* falla = tipo == TTipoFuente::Version6  ? kImportarFalla6
                            : tipo == TTipoFuente::Pelmora ? kImportarFallaPelmora
                                                           : kImportarFalla7;
        dialogs().message(importarTexto(falla), Icon::Error);
        Panel1->setEnabled(true);
        return;
    }
    // Only the version-6 button checks the schema version; the other two go straight on to the
    // questions.
    if (tipo == TTipoFuente::Version6) {
        QString version;
        try {
            version = VersionFuente(*fuente);
        } catch (const TErrorRestauracion& e) {
            dialogs().message(e.mensaje(), Icon::Error);
            Panel1->setEnabled(true);
            return;
        }
        if (!VersionAceptada(version)) {
            dialogs().message(importarTexto(kImportarVersion), Icon::Warning);
            Panel1->setEnabled(true);
            return;
        }
    }
    // The sibling edition brings only part of the sales history: the rest stays and names other notes.
    if (tipo == TTipoFuente::Pelmora && TSHistorialVentas->isChecked() &&
        !dialogs().ask(AvisoHistorialVentasHermana())) {
        Panel1->setEnabled(true);
        return;
    }
    // The second question is asked only after a yes to the first. A sibling source with the sales
    // history ticked thus takes three yeses, a version-6 source two.
    if (!dialogs().ask(importarTexto(kImportarPrimera)) || !dialogs().ask(importarTexto(kImportarSegunda))) {
        Panel1->setEnabled(true);
        return;
    }
    Correr(tipo, *fuente);
}

void TFrmImportarBaseQUVO::Correr(TTipoFuente tipo, const TFuenteRestauracion& fuente) {
    // The run names activity rows by index, so the list must start empty: a row left from the last
    // run would shift them all by one.
    LstActividad->clear();
    TOpcionesRestauracion o;
    o.tipo = tipo;
    // Ties each box to its group. A new box needs its pair here and its place in ApagarOpciones.
    const std::pair<QCheckBox*, TGrupo> toggles[] = {{TSProductos, TGrupo::Productos},
                                                     {TSClientes, TGrupo::Clientes},
                                                     {TSHistorialVentas, TGrupo::HistorialVentas},
                                                     {TSUsuarios, TGrupo::Usuarios},
                                                     {TSFinanzas, TGrupo::Finanzas},
                                                     {TSProduccion, TGrupo::Produccion},
                                                     {TSCompras, TGrupo::Compras},
                                                     {TSHistorialFinanzas, TGrupo::HistorialFinanzas}};
    for (const auto& [toggle, grupo] : toggles)
        if (toggle->isChecked())
            o.grupos << grupo;
    o.carpetaBitacora = ctx_.RutaInstalacion;
    PB1->setRange(0, MaximoMedidor(tipo, o.grupos));
    PB1->setValue(0);
    Panel3->show();

    // Takes this window as its listener, so the callbacks below are called from within Ejecutar.
    TRestauracion corrida(ctx_, fuente, o, *this);
    // Until corrida_ is set, a cancel is held only in cancelar_; this carries it over.
    corrida.Corrida().CancelarProceso = cancelar_;
    // Points at a local of this method, so it has to be cleared before returning.
    corrida_ = &corrida;
    ejecutando_ = true;
    bool terminada = false;
    QString error;
    // The input lock lives inside the `try` block and is released on leaving it, also by an
    // exception, so the message boxes further down appear without it.
    try {
        // Each table is copied in a transaction of its own, and the window takes its "Cancelar"
        // between rows: the rest of the program takes no click until the run ends.
        const platform::ui::InputOnlyFor soloEsta(this);
        corrida.Ejecutar();
        terminada = true;
    } catch (const TErrorRestauracion& e) {
        error = e.mensaje();
    } catch (const platform::db::DbError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // Cleared on success and failure alike, since each handler falls through to here; from now on
    // Button2Click touches only cancelar_.
    corrida_ = nullptr;
    ejecutando_ = false;
    // A silent run leaves Memo1 with its previous text.
    if (corrida.Corrida().Registrada())
        Memo1->setPlainText(corrida.Bitacora().Lineas().join(u'\n'));
    Panel3->hide();
    // What was copied (all of it, or the tables before a failure or a cancel) holds the shop's
    // settings too: those already loaded must not go on being used for the next sale.
    try {
        CargarConf(ctx_);
        CargarConfLocal(ctx_);
    } catch (const platform::db::DbError& e) {
        // A failed reload is only logged, so the user still gets the result of the run.
        platform::logWarning(QStringLiteral("Restauracion"), e.message());
    }
    if (terminada)
        dialogs().message(importarTexto(kImportarTerminada));
    else
        dialogs().message(error, Icon::Error);
    if (const QString ilegibles = TextoValoresIlegibles(corrida.Corrida().ValoresIlegibles);
        !ilegibles.isEmpty())
        dialogs().message(ilegibles, Icon::Warning);
    // Tested apart from `terminada`: a run that ended in an error can also have replaced data, and
    // then this notice follows the error.
    if (corrida.Restauro())
        dialogs().message(importarTexto(kImportarReiniciar), Icon::Warning);
    Panel1->setEnabled(true);
    // Carries out a close asked for during the run. The flag is reset first, or the next run in
    // this window would close it too.
    if (cerrarAlTerminar_) {
        cerrarAlTerminar_ = false;
        QDialog::reject();
    }
}

void TFrmImportarBaseQUVO::ActividadAgregada(const TActividad& a) {
    // Passing the list as parent appends the item and gives the list its ownership; the append
    // order is what makes the run's indexes match.
    auto* item = new QTreeWidgetItem(LstActividad, {a.proceso, a.fechaHora, a.status, a.comentarios});
    LstActividad->scrollToItem(item);
}

void TFrmImportarBaseQUVO::ActividadCambiada(int indice, const TActividad& a) {
    // Gives null for an index outside the list, and the change is then dropped.
    QTreeWidgetItem* item = LstActividad->topLevelItem(indice);
    if (!item)
        return;
    // Only status and comments are rewritten; the process name and the start time stay as added.
    item->setText(2, a.status);
    item->setText(3, a.comentarios);
}

void TFrmImportarBaseQUVO::MedidorCambiado(int posicion, int maximo) {
    // The maximum goes first because the bar ignores a value outside its range: going from 3 of 5
    // to 6 of 8, setting 6 first would leave it at 3.
    PB1->setMaximum(maximo);
    PB1->setValue(posicion);
}

// The point where clicks get in during a run: Button2Click and reject() can execute here, between
// two rows.
void TFrmImportarBaseQUVO::ProcesarEventos() {
    platform::ui::processPendingEvents();
}

void TFrmImportarBaseQUVO::reject() {
    // The run goes on to its end (closing the window through its box ends here as well).
    if (ejecutando_) {
        // Does not cancel: the copy carries on, and Correr closes the window once the final
        // messages have been seen.
        cerrarAlTerminar_ = true;
        return;
    }
    QDialog::reject();
}
