/*
 * Keeps the catalogue of salespeople as a list on one tab and an editable card on the other.
 * QVendedores holds the rows, ficha_ tracks the current one and whether it is being edited, and
 * mostrarFicha copies that row into the boxes of the card. Adding and modifying switch the window
 * into editing through editar; accepting stores the boxes and reads the list again, while
 * cancelling refills the boxes from the model. The other commands refuse to act during editing.
 */
#include "products/FrmCatVendedores.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaVendedores.h"
#include "products/Vendedores.h"
#include "shell/Contexto.h"
#include "shell/Enfoque.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;

QPointer<TFrmCatVendedores> FrmCatVendedores;

TFrmCatVendedores::TFrmCatVendedores(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmCatVendedores"));
    setWindowTitle(QStringLiteral("Catálogo de Vendedores/Repartidores"));
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates one toolbar action, stores it in the member passed by reference and connects it. The
    // member has to be set this way before editar runs, since editar hands these pointers to
    // ficha_.
    const auto accion = [this, barra](QAction*& a, const char* nombre, const char* caption, auto manejador) {
        a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, manejador);
        barra->addAction(a);
    };
    ficha_.CrearNavegacion(this, barra, AcInicio, AcAnterior, AcSiguiente, AcFinal);
    accion(AcAgregar, "AcAgregar", "Agregar", [this] { AcAgregarExecute(); });
    accion(AcModificar, "AcModificar", "Modificar", [this] { AcModificarExecute(); });
    accion(AcBorrar, "AcBorrar", "Borrar", [this] { AcBorrarExecute(); });
    accion(AcBuscar, "AcBuscar", "Buscar", [this] { AcBuscarExecute(); });
    AcBuscar->setShortcut(Qt::Key_F4);
    // Limits F4 to moments when the focus is inside this window, so other open windows can use the
    // same key.
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    accion(AcAceptar, "AcAceptar", "&Aceptar", [this] { AcAceptarExecute(); });
    accion(AcCancelar, "AcCancelar", "&Cancelar", [this] { AcCancelarExecute(); });
    raiz->addWidget(barra);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);
    using C = TModeloFilas::Columna;
    QVendedores = new TModeloFilas(
        {C{QStringLiteral("Nombre")}, C{QStringLiteral("Sobrecomision"), QStringLiteral("Sobrecomisión")},
         C{QStringLiteral("Direccion"), QStringLiteral("Dirección")},
         C{QStringLiteral("TelCasa"), QStringLiteral("Tel. Casa")},
         C{QStringLiteral("TelCelular"), QStringLiteral("Tel. Celular")}, C{QStringLiteral("Correo")},
         C{QStringLiteral("TelAlterno1"), QStringLiteral("Tel Alterno 1")},
         C{QStringLiteral("TelAlterno2"), QStringLiteral("Tel Alterno 2")}, C{QStringLiteral("CampoExtra1")},
         C{QStringLiteral("CampoExtra2")}, C{QStringLiteral("CampoExtra3")}},
        this);
    DBGrid1 = RejillaDeFilas(PageControl1, "DBGrid1", QVendedores);
    // The name gives way to the address, telephones and extra fields beside it.
    RepartirAncho(DBGrid1, 0);
    PageControl1->addTab(DBGrid1, QStringLiteral("Listado General"));
    ficha_.Enlazar(QVendedores, DBGrid1, [this] { mostrarFicha(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // During editing a click in the list must not change the current record, because
                // AcAceptarExecute stores under IdActual. The comparison with Actual also ends the
                // loop that would arise if a move set the grid's row and the grid reported it
                // back.
                if (i.isValid() && !ficha_.Editando() && i.row() != ficha_.Actual())
                    Mover(i.row());
            });

    auto* ficha = new QWidget(PageControl1);
    auto* f = new QFormLayout(ficha);
    ImgEstado = new QLabel(ficha);
    ImgEstado->setObjectName(QStringLiteral("ImgEstado"));
    f->addRow(ImgEstado);
    const struct {
        const char* columna;
        const char* etiqueta;
    } campos[] = {{"Nombre", "Nombre"},
                  {"Sobrecomision", "Sobrecomisión:"},
                  {"Direccion", "Dirección:"},
                  {"TelCasa", "Teléfono Casa:"},
                  {"TelCelular", "Teléfono Celular:"},
                  {"TelAlterno1", "Teléfono Alterno:"},
                  {"TelAlterno2", "Teléfono Alterno:"},
                  {"Correo", "Correo Electrónico:"},
                  {"CampoExtra1", "Campo Extra:"},
                  {"CampoExtra2", "Campo Extra:"},
                  {"CampoExtra3", "Campo Extra:"}};
    // The column name ties each box together: for "TelCasa" the box is named TxtTelCasa, is kept
    // in Cajas under "TelCasa", is filled from that model column and is stored under that key. A
    // new field therefore needs an entry here and a matching column in the rows read.
    for (const auto& c : campos) {
        auto* e = new QLineEdit(ficha);
        const QString columna = QString::fromLatin1(c.columna);
        e->setObjectName(QStringLiteral("Txt") + columna);
        e->setMaxLength(255);
        Cajas.insert(columna, e);
        if (columna == QLatin1String("Sobrecomision")) {
            auto* fila = new QHBoxLayout;
            fila->addWidget(e);
            fila->addWidget(new QLabel(QStringLiteral("%"), ficha));
            f->addRow(QString::fromUtf8(c.etiqueta), fila);
        } else {
            f->addRow(QString::fromUtf8(c.etiqueta), e);
        }
    }
    PageControl1->addTab(ficha, QStringLiteral("Ficha Individual"));
    ColorearEnfoques(ficha);
    FrmCatVendedores = this;
    // A failed first read is reported but does not stop the construction; the window still goes
    // into viewing mode and is shown.
    try {
        leer(0);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    editar(false, QStringLiteral("Consultando"));
    Mostrar();
}

// Reads the whole catalogue again and moves to the record irA. Zero asks for the first row, and an
// id that is not found also ends there: a search result of -1 becomes 0 through std::max. Database
// errors are left to the caller.
void TFrmCatVendedores::leer(qint64 irA) {
    TVendedores::CargarCatalogo(principal, *QVendedores);
    const int fila = irA != 0 ? QVendedores->Buscar(QStringLiteral("Id"), irA) : 0;
    ficha_.SinActual();
    Mover(std::max(fila, 0));
}

void TFrmCatVendedores::Mover(int fila) {
    ficha_.Mover(fila);
}

qint64 TFrmCatVendedores::IdActual() const {
    return ficha_.IdActual();
}

// Refuses during editing too, so a search result cannot pull the card away from a record that is
// half typed.
bool TFrmCatVendedores::Localizar(qint64 id) {
    const int fila = QVendedores->Buscar(QStringLiteral("Id"), id);
    if (fila < 0 || ficha_.Editando())
        return false;
    Mover(fila);
    return true;
}

void TFrmCatVendedores::mostrarFicha() {
    // With no current record, Actual is negative and every box is emptied.
    for (auto it = Cajas.cbegin(); it != Cajas.cend(); ++it)
        it.value()->setText(ficha_.Actual() >= 0
                                ? platform::db::text(QVendedores->valor(ficha_.Actual(), it.key()))
                                : QString());
}

// Switches the window between viewing and editing in one place: the first group of actions belongs
// to viewing, Aceptar and Cancelar to editing, and the boxes are read-only except while editing.
void TFrmCatVendedores::editar(bool si, const QString& estado) {
    ficha_.Editar(si,
                  {AcInicio, AcAnterior, AcSiguiente, AcFinal, AcAgregar, AcModificar, AcBorrar, AcBuscar},
                  AcAceptar, AcCancelar);
    ImgEstado->setText(estado);
    for (QLineEdit* e : Cajas)
        e->setReadOnly(!si);
}

void TFrmCatVendedores::AcAgregarExecute() {
    if (ficha_.Editando())
        return;
    // Remembered so that accepting or cancelling can bring the user back to the tab they came
    // from; the card is page 1.
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(1);
    // The current record stays as it was while a new one is typed, so this flag alone tells
    // AcAceptarExecute to store under id 0 instead of overwriting that record.
    nuevo_ = true;
    for (QLineEdit* e : Cajas)
        e->clear();
    editar(true, QStringLiteral("Agregando"));
    Cajas.value(QStringLiteral("Nombre"))->setFocus();
}

void TFrmCatVendedores::AcModificarExecute() {
    // An id of 0 means there is no current record to modify.
    if (ficha_.Editando() || IdActual() == 0)
        return;
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(1);
    nuevo_ = false;
    editar(true, QStringLiteral("Modificando"));
    Cajas.value(QStringLiteral("Nombre"))->setFocus();
}

bool TFrmCatVendedores::AcAceptarExecute() {
    if (!ficha_.Editando())
        return false;
    QVariantMap datos;
    for (auto it = Cajas.cbegin(); it != Cajas.cend(); ++it)
        datos.insert(it.key(), it.value()->text());
    // The commission is checked before anything is stored. A message from the reader keeps the
    // card in editing, with the focus on the box to correct.
    const QString sobre = Cajas.value(QStringLiteral("Sobrecomision"))->text();
    const TMonedaCaja leida =
        LeeCifraCaja(sobre, QStringLiteral("Sobrecomisión"), TTipoCifra::Porcentaje, true);
    if (!leida.Mensaje.isEmpty()) {
        dialogs().message(leida.Mensaje, platform::ui::Icon::Warning);
        Cajas.value(QStringLiteral("Sobrecomision"))->setFocus();
        return false;
    }
    const std::optional<double> porcentaje = leida.Cantidad.value_or(0);
    // Replaces the raw text that the loop above put under the same key, so the store receives a
    // number; a reading without a quantity becomes 0.
    datos.insert(QStringLiteral("Sobrecomision"), *porcentaje);
    qint64 id = 0;
    try {
        id = TVendedores::Guardar(principal, nuevo_ ? 0 : IdActual(), datos);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    // Editing ends before the list is read again, because the grid's handler ignores row changes
    // while it lasts.
    editar(false, QStringLiteral("Consultando"));
    nuevo_ = false;
    try {
        // The record is already stored at this point, so a failure to reread is shown but the
        // method still returns true. The id returned by Guardar brings the card to the stored
        // record, even a new one.
        leer(id);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    PageControl1->setCurrentIndex(TabActual);
    return true;
}

void TFrmCatVendedores::AcCancelarExecute() {
    if (!ficha_.Editando())
        return;
    editar(false, QStringLiteral("Consultando"));
    nuevo_ = false;
    // The boxes are refilled from the model, which editing never touched, so the typed text is
    // dropped and the earlier record returns, also after a cancelled addition.
    mostrarFicha();
    PageControl1->setCurrentIndex(TabActual);
}

void TFrmCatVendedores::AcBorrarExecute() {
    const qint64 id = IdActual();
    if (ficha_.Editando() || id == 0)
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer eliminar este vendedor?")))
        return;
    try {
        TVendedores::Borrar(principal, id);
        // Taken before leer(0), which moves to the first row. After deleting row 3, for example,
        // the list is read again and Mover(3) goes to the record that has moved up into that
        // place.
        const int fila = ficha_.Actual();
        leer(0);
        Mover(fila);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmCatVendedores::AcBuscarExecute() {
    if (ficha_.Editando() || !FrmBuscaVendedores)
        return;
    // The search dialog is shared and keeps this callback after it closes. The QPointer makes a
    // later choice harmless if this window has been destroyed by then.
    FrmBuscaVendedores->AlElegir = [yo = QPointer<TFrmCatVendedores>(this)](const QSqlRecord& v) {
        if (yo)
            yo->Localizar(v.value(QStringLiteral("Id")).toLongLong());
    };
    FrmBuscaVendedores->Mostrar();
}

// Esc first leaves editing; a second press gets the usual behaviour of the module.
void TFrmCatVendedores::TeclaEsc() {
    if (ficha_.Editando())
        AcCancelarExecute();
    else
        TFrmModulo::TeclaEsc();
}
