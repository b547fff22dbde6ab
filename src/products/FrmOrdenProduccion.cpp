/*
 * Edits production orders in one window and finds, opens or deletes stored ones in a search
 * dialog. The window keeps a single order in memory, `orden_`: the grid model writes its lines
 * directly, while the header boxes are copied in and out by mostrarOrden and leerCajas. Before a
 * save or a release, the open cell has to be committed and the boxes read, or what was typed last
 * would be lost. modoEdicion switches between viewing and editing, and TOrdenesProduccion does the
 * reading, storing and releasing. The search dialog hands back just an Id, which the window loads
 * for itself.
 */
#include "products/FrmOrdenProduccion.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using platform::db::DbError;

// Becomes null by itself when the dialog is destroyed, for example along with its parent, and
// AcBuscarExecute then makes a new one.
QPointer<TFrmBuscaOrdenesProd> FrmBuscaOrdenesProd;

// The order's products as the grid edits them: the quantities are typed in place, the product
// and its name are not.
class TModeloLineasOrden : public QAbstractTableModel {
public:
    // Holds a reference to the window's order, not a copy. Assigning a whole new order to that
    // member keeps the reference good, but the view learns of it only through Recargar.
    TModeloLineasOrden(TOrdenProduccion& orden, QObject* parent)
        : QAbstractTableModel(parent), orden_(orden) {}

    // The caller has already changed the lines when this runs, so the reset has nothing to do
    // between begin and end. It also drops the grid's current cell, and its modelReset signal
    // makes the window update the delete action.
    void Recargar() {
        beginResetModel();
        endResetModel();
    }
    // A table has no child rows, so any valid parent counts 0.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(orden_.Lineas.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const TLineaOrdenProduccion& l = orden_.Lineas.at(i.row());
        // Quantities as text: the cell is edited in a plain box, with no range of its own.
        const auto cifra = [](double v) { return QString::number(v, 'g', 12); };
        // The column order is repeated in setData, flags, headerData and the constructor's
        // RepartirAncho call; a new column has to be added in all of them and in columnCount.
        // Twelve significant digits show 2.50 as "2.5".
        switch (i.column()) {
        case 0:
            return cifra(l.Cantidad);
        case 1:
            return l.Producto;
        case 2:
            return l.NomProducto;
        case 3:
            return cifra(l.Conforme);
        case 4:
            return cifra(l.Inconforme);
        // Column 5, the last one columnCount allows.
        default:
            return cifra(l.Entregados);
        }
    }
    // Takes the typed text into the order. Returning false leaves the line as it was, which
    // happens for a figure that cannot be read and for the two product columns.
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole)
            return false;
        const QString texto = v.toString().trimmed();
        // The column's title goes along as the name of the figure, so the message can say which
        // one was wrong.
        const TMonedaCaja leida =
            LeeCifraCaja(texto, headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                         TTipoCifra::Cantidad, true);
        if (!leida.Mensaje.isEmpty()) {
            platform::ui::dialogs().message(leida.Mensaje, platform::ui::Icon::Warning);
            return false;
        }
        // A reading with neither a message nor a value, as a blank cell may give, is stored as 0.
        const double cifra = leida.Cantidad.value_or(0);
        TLineaOrdenProduccion& l = orden_.Lineas[i.row()];
        // Maps a column to the field it edits: column 3 writes Conforme, for example, while
        // columns 1 and 2 are null and refused below.
        double* campo[] = {&l.Cantidad, nullptr, nullptr, &l.Conforme, &l.Inconforme, &l.Entregados};
        if (!campo[i.column()])
            return false;
        *campo[i.column()] = cifra;
        emit dataChanged(i, i);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        const Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return i.column() == 1 || i.column() == 2 ? f : f | Qt::ItemIsEditable;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* const titulos[] = {"Cantidad", "Código Producto", "Producto",
                                              "Conforme", "Inconforme",      "Entregados"};
        // The titles hold accented letters, hence fromUtf8. Sections outside 0 to 5 and the
        // vertical header are left to the base class.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 6)
            return QString::fromUtf8(titulos[s]);
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    TOrdenProduccion& orden_;
};

namespace {

QLineEdit* ordenCaja(const char* nombre, QWidget* padre) {
    auto* e = Nombrado<QLineEdit>(nombre, padre);
    e->setMaxLength(255);
    return e;
}

QDateTimeEdit* ordenFecha(const char* nombre, QWidget* padre) {
    auto* d = Nombrado<QDateTimeEdit>(nombre, padre, platform::Clock::now());
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    return d;
}

void ordenAviso(const QString& texto) {
    platform::ui::dialogs().message(texto);
}

} // namespace

TFrmOrdenProduccion::TFrmOrdenProduccion(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmOrdenProduccion"));
    setWindowTitle(QStringLiteral("Órdenes de Producción"));
    setMinimumSize(900, 600);
    auto* lay = new QVBoxLayout(this);
    auto* barra = Nombrado<QToolBar>("ToolBar1", this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a toolbar action bound to one of the window's methods, and names the object so that it
    // can be found by name.
    const auto accion = [this, barra](const char* nombre, const QString& texto,
                                      void (TFrmOrdenProduccion::*h)()) {
        QAction* a = barra->addAction(texto, this, h);
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), &TFrmOrdenProduccion::AcAgregarExecute);
    AcBuscar = accion("AcBuscar", QStringLiteral("Buscar"), &TFrmOrdenProduccion::AcBuscarExecute);
    AcGuardar = accion("AcGuardar", QStringLiteral("Guardar"), &TFrmOrdenProduccion::AcGuardarExecute);
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), &TFrmOrdenProduccion::AcCancelarExecute);
    AcLiberar = accion("AcLiberar", QStringLiteral("Liberar Producto Terminado"),
                       &TFrmOrdenProduccion::AcLiberarExecute);
    barra->addSeparator();
    AcImprimir = accion("AcImprimir", QStringLiteral("Imprimir"), &TFrmOrdenProduccion::AcImprimirExecute);
    AcModificarComprobante = accion("AcModificarComprobante", QStringLiteral("Modificar Comprobante"),
                                    &TFrmOrdenProduccion::AcModificarComprobanteExecute);
    lay->addWidget(barra);

    encabezado_ = Nombrado<QWidget>("PnlEncabezado", this);
    auto* cols = new QHBoxLayout(encabezado_);
    auto* izq = new QFormLayout;
    auto* der = new QFormLayout;
    cols->addLayout(izq, 1);
    cols->addLayout(der, 1);
    TxtNoOrden = Nombrado<QLineEdit>("TxtNoOrden", this);
    // The number is shown and never typed: leerCajas does not read this box.
    TxtNoOrden->setReadOnly(true);
    TxtLote = ordenCaja("TxtLote", encabezado_);
    TxtQuienFabrico = ordenCaja("TxtQuienFabrico", encabezado_);
    TxtNoCajaFabrico = ordenCaja("TxtNoCajaFabrico", encabezado_);
    // Hidden and left out of both forms, yet still filled by mostrarOrden and read by leerCajas.
    // That round trip is what preserves a stored value when the order is saved again; removing the
    // box alone would break it.
    TxtNoCajaFabrico->hide();
    TxtQuienLibero = ordenCaja("TxtQuienLibero", encabezado_);
    TxtNoCajaLibero = ordenCaja("TxtNoCajaLibero", encabezado_);
    TxtEspecificaciones = ordenCaja("TxtEspecificaciones", encabezado_);
    TxtQuienRecibio = ordenCaja("TxtQuienRecibio", encabezado_);
    TxtDatosExtras = Nombrado<QPlainTextEdit>("TxtDatosExtras", encabezado_);
    TxtDatosExtras->setMaximumHeight(70);
    DTFechaInicio = ordenFecha("DTFechaInicio", encabezado_);
    DTFechaFinal = ordenFecha("DTFechaFinal", encabezado_);
    DTFechaRecibido = ordenFecha("DTFechaRecibido", encabezado_);
    izq->addRow(QStringLiteral("No. de Orden"), TxtNoOrden);
    izq->addRow(QStringLiteral("Lote"), TxtLote);
    izq->addRow(QStringLiteral("Fecha Inicio de Fabricación"), DTFechaInicio);
    izq->addRow(QStringLiteral("Fecha Final de Fabricación"), DTFechaFinal);
    izq->addRow(QStringLiteral("Responsable de Fabricación"), TxtQuienFabrico);
    izq->addRow(QStringLiteral("Responsable de Liberación"), TxtQuienLibero);
    der->addRow(QStringLiteral("No. de Caja"), TxtNoCajaLibero);
    der->addRow(QStringLiteral("Especificaciones de Resguardo"), TxtEspecificaciones);
    der->addRow(QStringLiteral("Responsable de Recibir"), TxtQuienRecibio);
    der->addRow(QStringLiteral("Fecha de Recepción"), DTFechaRecibido);
    der->addRow(QStringLiteral("Datos Extras"), TxtDatosExtras);
    lay->addWidget(encabezado_);

    auto* abajo = new QHBoxLayout;
    PnlProductos = Nombrado<QWidget>("PnlProductos", this);
    auto* pp = new QVBoxLayout(PnlProductos);
    auto* bAgregar = BotonSinDefecto("BtnAgregarProducto", QStringLiteral("Agregar Producto"), PnlProductos);
    auto* bBorrar = BotonSinDefecto("BtnBorrarProducto", QStringLiteral("Borrar Producto"), PnlProductos);
    AcAgregarProducto = new QAction(QStringLiteral("Agregar Producto"), this);
    AcAgregarProducto->setObjectName(QStringLiteral("AcAgregarProducto"));
    AcBorrarProducto = new QAction(QStringLiteral("Borrar Producto"), this);
    AcBorrarProducto->setObjectName(QStringLiteral("AcBorrarProducto"));
    connect(AcAgregarProducto, &QAction::triggered, this, &TFrmOrdenProduccion::AcAgregarProductoExecute);
    connect(AcBorrarProducto, &QAction::triggered, this, &TFrmOrdenProduccion::AcBorrarProductoExecute);
    // Each button is a face for its action: a click triggers the action, and the action's enabled
    // state is copied to the button. The rest of the code therefore enables or disables the
    // actions only. Both start enabled, so they agree from the beginning.
    connect(bAgregar, &QPushButton::clicked, AcAgregarProducto, &QAction::trigger);
    connect(bBorrar, &QPushButton::clicked, AcBorrarProducto, &QAction::trigger);
    connect(AcAgregarProducto, &QAction::enabledChanged, bAgregar, &QWidget::setEnabled);
    connect(AcBorrarProducto, &QAction::enabledChanged, bBorrar, &QWidget::setEnabled);
    pp->addWidget(bAgregar);
    pp->addWidget(bBorrar);
    pp->addStretch(1);
    abajo->addWidget(PnlProductos);
    // Must be given the member `orden_` itself, since the model edits that object in place.
    lineas_ = new TModeloLineasOrden(orden_, this);
    DBGrid1 = Nombrado<QTableView>("DBGrid1", this);
    DBGrid1->setModel(lineas_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // The product name gives way to the quantities; the product's code reads whole.
    RepartirAncho(DBGrid1, 2, {1});
    abajo->addWidget(DBGrid1, 1);
    lay->addLayout(abajo, 1);
    // Every reload of the lines may take the order from empty to filled or back, which decides
    // whether a product can be deleted.
    connect(lineas_, &QAbstractItemModel::modelReset, this, &TFrmOrdenProduccion::actualizarPanel);

    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kVentanaOrdenProduccion, [this](const TEleccionProducto& e) {
            // Runs when the picker returns a product for this window's code; AgregarProducto
            // ignores it if no order is being edited.
            AgregarProducto(e.Producto.value(QStringLiteral("Id")).toLongLong(),
                            e.Producto.value(QStringLiteral("Nombre")).toString());
        });
    // Release becomes available only through AbrirOrden, once a stored, unreleased order has been
    // loaded.
    AcLiberar->setEnabled(false);
    AcModificarComprobante->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
    // Comes after the button connections, so disabling the actions here also greys their buttons.
    modoEdicion(false);
    Mostrar(true);
}

// Takes back the lambda that captures `this`; otherwise the picker could call into a destroyed
// window.
TFrmOrdenProduccion::~TFrmOrdenProduccion() {
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kVentanaOrdenProduccion);
}

// The one place that sets `editando_` and everything that follows from it. Adding and searching
// are available only outside editing, so an order being edited has to be saved or cancelled before
// another replaces it. AcLiberar is left alone because it depends on the order, not on the mode.
void TFrmOrdenProduccion::modoEdicion(bool editando) {
    editando_ = editando;
    encabezado_->setEnabled(editando);
    DBGrid1->setEnabled(editando);
    DBGrid1->setEditTriggers(editando ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    AcGuardar->setEnabled(editando);
    AcCancelar->setEnabled(editando);
    AcAgregarProducto->setEnabled(editando);
    AcBorrarProducto->setEnabled(editando);
    AcAgregar->setEnabled(!editando);
    AcBuscar->setEnabled(!editando);
    // Must come last: the lines above enable deletion for any order being edited, and this narrows
    // it to orders that have lines.
    actualizarPanel();
}

void TFrmOrdenProduccion::actualizarPanel() {
    AcBorrarProducto->setEnabled(editando_ && !orden_.Lineas.isEmpty());
}

// Copies `orden_` to the screen. An Id of 0 means the order has not been stored, and its number
// box is left blank.
void TFrmOrdenProduccion::mostrarOrden() {
    TxtNoOrden->setText(orden_.Id != 0 ? QString::number(orden_.Id) : QString());
    TxtLote->setText(orden_.Lote);
    TxtQuienFabrico->setText(orden_.QuienFabrico);
    TxtNoCajaFabrico->setText(orden_.NoCajaFabrico);
    TxtQuienLibero->setText(orden_.QuienLibero);
    TxtNoCajaLibero->setText(orden_.NoCajaLibero);
    TxtEspecificaciones->setText(orden_.EspecificacionesResguardo);
    TxtQuienRecibio->setText(orden_.QuienRecibio);
    TxtDatosExtras->setPlainText(orden_.DatosExtras);
    // A stored order shows its own dates, so saving it again keeps them.
    for (const auto& [caja, fecha] :
         {std::pair{DTFechaInicio, orden_.FechaInicio}, std::pair{DTFechaFinal, orden_.FechaFinal},
          std::pair{DTFechaRecibido, orden_.FechaRecibido}})
        if (fecha.isValid())
            caja->setDateTime(fecha);
    lineas_->Recargar();
}

// Writes the cell still being typed into the order. commitData is a protected slot, so it is
// called by name, and the direct connection means setData has finished before this returns. With
// no open editor indexWidget gives null and nothing happens.
void TFrmOrdenProduccion::confirmarCelda() {
    // A toolbar click leaves the cell being typed open: what it holds counts too.
    if (QWidget* editor = DBGrid1->indexWidget(DBGrid1->currentIndex()))
        QMetaObject::invokeMethod(DBGrid1, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
}

// The reverse of mostrarOrden, for the header only. The number box is skipped because it may show
// a mere forecast, and the lines because the grid has already written them to `orden_`.
void TFrmOrdenProduccion::leerCajas() {
    orden_.Lote = TxtLote->text();
    orden_.QuienFabrico = TxtQuienFabrico->text();
    orden_.NoCajaFabrico = TxtNoCajaFabrico->text();
    orden_.QuienLibero = TxtQuienLibero->text();
    orden_.NoCajaLibero = TxtNoCajaLibero->text();
    orden_.EspecificacionesResguardo = TxtEspecificaciones->text();
    orden_.QuienRecibio = TxtQuienRecibio->text();
    orden_.DatosExtras = TxtDatosExtras->toPlainText();
    orden_.FechaInicio = DTFechaInicio->dateTime();
    orden_.FechaFinal = DTFechaFinal->dateTime();
    orden_.FechaRecibido = DTFechaRecibido->dateTime();
}

// Starts an empty order in memory. Its Id stays 0 although the box shows a number, and that 0 is
// what marks it as not stored for printing and releasing.
void TFrmOrdenProduccion::AcAgregarExecute() {
    Nuevo = true;
    orden_ = TOrdenProduccion{};
    mostrarOrden();
    // The number it will most likely get; the counter is taken when it is saved.
    try {
        TxtNoOrden->setText(QString::number(TOrdenesProduccion::NumeroSiguiente(principal)));
    } catch (const DbError& e) {
        // A failed forecast is only logged: the box stays blank and the order can still be filled
        // in.
        platform::logWarning(QStringLiteral("OrdenesProduccion"), e.message());
    }
    AcLiberar->setEnabled(false);
    modoEdicion(true);
    TxtLote->setFocus();
}

void TFrmOrdenProduccion::AcBuscarExecute() {
    // Made at the first search and reused afterwards; its showEvent reads the orders again each
    // time.
    if (!FrmBuscaOrdenesProd)
        FrmBuscaOrdenesProd = new TFrmBuscaOrdenesProd(principal, window());
    FrmBuscaOrdenesProd->Mostrar(this);
}

void TFrmOrdenProduccion::AbrirOrden(qint64 Id) {
    // Loaded into a local first, so an error or an order that no longer exists leaves the one on
    // screen untouched.
    std::optional<TOrdenProduccion> o;
    try {
        o = TOrdenesProduccion::Cargar(principal, Id);
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!o)
        return;
    Nuevo = false;
    orden_ = *o;
    mostrarOrden();
    modoEdicion(true);
    // Set from the loaded order, since modoEdicion does not touch this action.
    AcLiberar->setEnabled(!orden_.Liberado);
}

void TFrmOrdenProduccion::AcGuardarExecute() {
    if (!editando_)
        return;
    // The open cell first, then the boxes: Guardar stores `orden_`, so both must have reached it
    // by then.
    confirmarCelda();
    leerCajas();
    try {
        TOrdenesProduccion::Guardar(principal, orden_);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("OrdenesProduccion"), e.message());
        ordenAviso(QStringLiteral("No hay nuevos cambios que guardar, gracias!"));
        return;
    }
    Nuevo = false;
    // Replaces the forecast shown for a new order with the number it really has.
    TxtNoOrden->setText(QString::number(orden_.Id));
    // The order stays loaded after editing ends, which is what lets it be printed straight away.
    modoEdicion(false);
}

void TFrmOrdenProduccion::AcCancelarExecute() {
    if (!editando_)
        return;
    // Nothing of a new order was written; a stored one shows its stored state again.
    std::optional<TOrdenProduccion> guardada;
    // Reads the stored order again because the grid has been changing `orden_` directly, so no
    // untouched copy is left in memory.
    if (!Nuevo && orden_.Id != 0) {
        try {
            guardada = TOrdenesProduccion::Cargar(principal, orden_.Id);
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("OrdenesProduccion"), e.message());
        }
    }
    // A new order, a failed read or an order deleted meanwhile all end as an empty order with Id
    // 0, and the window shows blank boxes.
    orden_ = guardada.value_or(TOrdenProduccion{});
    Nuevo = false;
    mostrarOrden();
    modoEdicion(false);
}

// Adds a line for the chosen product. The same product chosen twice gives two lines, since no
// search is made for an existing one.
void TFrmOrdenProduccion::AgregarProducto(qint64 producto, const QString& nombre) {
    if (!editando_)
        return;
    TLineaOrdenProduccion l;
    l.Producto = producto;
    l.NomProducto = nombre;
    orden_.Lineas << l;
    lineas_->Recargar();
    // After the reset, because a reset clears the current cell. With three lines now in the order
    // this selects row 2, column 0, the quantity, ready to be typed.
    DBGrid1->setCurrentIndex(lineas_->index(static_cast<int>(orden_.Lineas.size()) - 1, 0));
}

void TFrmOrdenProduccion::AcAgregarProductoExecute() {
    if (!FrmBuscaProductos)
        return;
    // Tells the shared picker which receptor is to get the choice; it must be set before showing
    // it.
    FrmBuscaProductos->ventana = kVentanaOrdenProduccion;
    FrmBuscaProductos->Mostrar();
}

void TFrmOrdenProduccion::AcBorrarProductoExecute() {
    // The row is -1 when no cell is current, and the test below then stops the deletion.
    const int fila = DBGrid1->currentIndex().row();
    if (!editando_ || fila < 0 || fila >= orden_.Lineas.size())
        return;
    if (!platform::ui::dialogs().ask(QStringLiteral(
            "Estas seguro de querer remover el producto seleccionado de la orden de producción?")))
        return;
    // Removes the line from memory only; the stored order changes when it is saved.
    orden_.Lineas.removeAt(fila);
    lineas_->Recargar();
}

// Releases the finished products in a fixed order: commit the cell, ask the questions, store, then
// release. The questions come before any write, so a "no" to one of them leaves the database as it
// was.
void TFrmOrdenProduccion::AcLiberarExecute() {
    // Cancelling can end with an empty order while the action is still enabled, so the state is
    // tested again here and the action switched off.
    if (orden_.Id == 0 || orden_.Liberado) {
        AcLiberar->setEnabled(false);
        return;
    }
    auto& dialogos = platform::ui::dialogs();
    confirmarCelda();
    // One question for each line with nothing delivered. With deliveries of 5, 0 and 0 the user
    // gets two of these and then the general one; the first refusal ends the release. The cell was
    // committed just above so that a quantity still being typed counts.
    for (const TLineaOrdenProduccion& l : orden_.Lineas)
        if (l.Entregados == 0 &&
            !dialogos.ask(QStringLiteral("El producto: ") + l.NomProducto +
                          QStringLiteral(" cuenta con 0 productos entregados, deseas continuar?")))
            return;
    if (!dialogos.ask(QStringLiteral("Estas seguro de querer liberar los productos fabricados?")))
        return;
    // What is released is what the screen shows: the order is stored first.
    if (editando_) {
        // Only needed while editing: after a save, `orden_` already matches what was stored. If
        // storing fails, nothing is released.
        leerCajas();
        try {
            TOrdenesProduccion::Guardar(principal, orden_);
        } catch (const DbError& e) {
            dialogos.message(e.message(), platform::ui::Icon::Error);
            return;
        }
    }
    // Stays false when Liberar reports that it released nothing, which the user is told as
    // "already released". A database error is shown separately and returns with the action still
    // enabled.
    bool liberada = false;
    try {
        liberada = TOrdenesProduccion::Liberar(principal, orden_.Id);
    } catch (const DbError& e) {
        dialogos.message(e.message(), platform::ui::Icon::Error);
        return;
    }
    AcLiberar->setEnabled(false);
    // Set in both outcomes, as the order is released either way; together with the disabled action
    // it prevents a second try from this window.
    orden_.Liberado = true;
    if (!liberada) {
        dialogos.message(QStringLiteral("Esta orden de producción ya fue liberada, gracias!"));
        return;
    }
    dialogos.message(QStringLiteral(
        "La orden de producción ha sido liberada, y los productos se encuentran ya en existencia!"));
}

void TFrmOrdenProduccion::AcImprimirExecute() {
    // The sheet's data is read by order Id from the database, so edits not yet saved would be
    // missing from the print.
    if (editando_) {
        ordenAviso(QStringLiteral("Por favor primero guarda la orden, gracias!"));
        return;
    }
    const QString sinOrden = QStringLiteral("Por favor selecciona una orden de producción!, Gracias.");
    if (orden_.Id == 0) {
        ordenAviso(sinOrden);
        return;
    }
    try {
        TImpresion(principal).Previsualizar(kPlantillaOrdenProduccion,
                                            TOrdenesProduccion::DatosHoja(principal, orden_.Id));
    } catch (const DbError& e) {
        // A database error ends in the same notice as having no order selected, and its own text
        // goes to the log; a fault in the report itself is shown as it is.
        platform::logWarning(QStringLiteral("OrdenDeProduccion"), e.message());
        ordenAviso(sinOrden);
    } catch (const platform::report::ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// Opens the template designer with the current order as sample data. With no order loaded, or if
// its data cannot be read, `datos` stays empty and the designer opens all the same.
void TFrmOrdenProduccion::AcModificarComprobanteExecute() {
    platform::report::ReportData datos;
    try {
        if (orden_.Id != 0)
            datos = TOrdenesProduccion::DatosHoja(principal, orden_.Id);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("OrdenDeProduccion"), e.message());
    }
    TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(kPlantillaOrdenProduccion), datos,
                            this);
    // Modal, so the local designer lives until the user closes it.
    disenador.exec();
}

TFrmBuscaOrdenesProd::TFrmBuscaOrdenesProd(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmBuscaOrdenesProd"));
    setWindowTitle(QStringLiteral("Buscar Orden de Producción"));
    setMinimumSize(700, 500);
    auto* lay = new QVBoxLayout(this);
    // The rows are addressed by field name; OrdenActual depends on the "Id" column being here.
    QOrdenes =
        new TModeloFilas({{QStringLiteral("Id"), QStringLiteral("No. de Orden")},
                          {QStringLiteral("Lote"), QStringLiteral("Lote")},
                          {QStringLiteral("FechaInicio"), QStringLiteral("Fecha Inicio de Fabricación"),
                           TModeloFilas::Formato::FechaHora},
                          {QStringLiteral("QuienFabrico"), QStringLiteral("Responsable Fabricación")}},
                         this);
    QLineas = new TModeloFilas({{QStringLiteral("Cantidad")},
                                {QStringLiteral("NomProducto")},
                                {QStringLiteral("Conforme")},
                                {QStringLiteral("Inconforme")},
                                {QStringLiteral("Entregados")}},
                               this);
    auto* split = new QSplitter(Qt::Vertical, this);
    DBGrid1 = Nombrado<QTableView>("DBGrid1", split);
    DBGrid2 = Nombrado<QTableView>("DBGrid2", split);
    for (auto [g, m] : {std::pair{DBGrid1, QOrdenes}, std::pair{DBGrid2, QLineas}}) {
        g->setModel(m);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
    }
    lay->addWidget(split, 1);
    auto* botones = new QHBoxLayout;
    BtnAbrir = Boton("BtnAbrir", QStringLiteral("Abrir"), this);
    BtnBorrar = BotonSinDefecto("BtnBorrar", QStringLiteral("Borrar Orden de Producción"), this);
    botones->addWidget(BtnBorrar);
    botones->addStretch(1);
    botones->addWidget(BtnAbrir);
    lay->addLayout(botones);
    connect(BtnAbrir, &QPushButton::clicked, this, &TFrmBuscaOrdenesProd::Abrir);
    connect(BtnBorrar, &QPushButton::clicked, this, &TFrmBuscaOrdenesProd::BorrarOrden);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmBuscaOrdenesProd::Abrir);
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would be to none or to a discarded one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmBuscaOrdenesProd::cargarLineas);
    AgregarBotonCerrar(this);
}

// Remembers which window is to receive the order, then runs modally. The choice travels through
// AbrirOrden; the returned value only says how the dialog was closed.
int TFrmBuscaOrdenesProd::Mostrar(TFrmOrdenProduccion* ventana) {
    ventana_ = ventana;
    return exec();
}

// The dialog is kept between searches, so the list is read at every showing and not in the
// constructor.
void TFrmBuscaOrdenesProd::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    recargar();
}

void TFrmBuscaOrdenesProd::recargar() {
    try {
        QOrdenes->Cargar([this] { return TOrdenesProduccion::FilasOrdenes(principal); });
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Making the first row current triggers cargarLineas through currentRowChanged. With no orders
    // there is no row to select, so the lines of the previous order are cleared by hand.
    if (QOrdenes->rowCount() > 0)
        DBGrid1->setCurrentIndex(QOrdenes->index(0, 0));
    else
        QLineas->Vaciar();
}

qint64 TFrmBuscaOrdenesProd::OrdenActual() const {
    const int fila = DBGrid1->currentIndex().row();
    // Gives 0 when no row is current, which Abrir and BorrarOrden take as nothing to do.
    return fila < 0 ? 0 : QOrdenes->valor(fila, QStringLiteral("Id")).toLongLong();
}

// Fills the lower grid for the current order. By the time currentRowChanged arrives the view's
// current index is already the new one, so OrdenActual gives the row just entered. Errors go to
// the log without a message box.
void TFrmBuscaOrdenesProd::cargarLineas() {
    try {
        QLineas->Cargar([this] { return TOrdenesProduccion::FilasLineas(principal, OrdenActual()); });
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("OrdenesProduccion"), e.message());
    }
}

void TFrmBuscaOrdenesProd::Abrir() {
    const qint64 Id = OrdenActual();
    if (Id == 0)
        return;
    // The order is loaded before the dialog closes, so the window is already showing it when exec
    // returns. The dialog closes even if the loading reported an error.
    if (ventana_)
        ventana_->AbrirOrden(Id);
    accept();
}

void TFrmBuscaOrdenesProd::BorrarOrden() {
    const qint64 Id = OrdenActual();
    if (Id == 0 || !platform::ui::dialogs().ask(
                       QStringLiteral("Estas seguro de querer eliminar la orden seleccionada?")))
        return;
    try {
        TOrdenesProduccion::Borrar(principal, Id);
    } catch (const DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Also after a failed delete, so the list matches what is stored; the selection returns to the
    // first order.
    recargar();
}
