/*
 * Lets the user build a purchase order, save and print it, and browse saved orders to reprint,
 * delete or load them back. Lines sit in orden_, and mostrar redraws the grid and totals from it
 * after a change, while the header stays in the widgets until AcAceptarExecute copies it over. A
 * product enters in two steps: ProcesarCodigo leaves it in hallado_, then AcAgregarExecute turns
 * it into a line. The history dialog hands a chosen order to Padre or Padre2, so its opener has to
 * set that pointer and call Preparar before showing it.
 */
#include "purchasing/FrmOrdenDeCompra.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "purchasing/FrmCompras.h"
#include "purchasing/ListasCompras.h"
#include "purchasing/Rejillas.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// QPointer goes back to null when its window is destroyed, so a null test is enough before using
// either one.
QPointer<TFrmOrdenDeCompra> FrmOrdenDeCompra;
QPointer<TFrmHistorialOrdenesCompra> FrmHistorialOrdenesCompra;

namespace {

constexpr int kVentanaOrdenes = 10; // the product picker's caller code
// The same name goes to the preview and to the designer's RutaPlantilla, so both work on one
// template. It is also the tag of the log entry when printing fails.
const QString kPlantilla = QStringLiteral("OrdenDeCompraMexico");

// The order is shared with the header texts in the constructor and the celdas array in mostrar, so
// a new column goes into all three at the same place. Importe has to stay last, because mostrar
// loops up to it.
enum Col {
    Cantidad,
    Existencia,
    Maximo,
    CodProveedor,
    Familia,
    Nombre,
    CodInterno,
    CodBarras,
    Costo,
    Importe
};

void avisarOrden(const QString& t) {
    platform::ui::dialogs().message(t);
}

// The pattern allows digits and one point, with no sign. It also lets an empty text or a lone "."
// through, so the value still has to be checked when it is read.
QLineEdit* numerica(QWidget* padre, const char* nombre) {
    auto* e = Nombrado<QLineEdit>(nombre, padre);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), e));
    return e;
}

// A missing value gives a blank cell, which keeps "not known" apart from a real 0.
QString numero(const std::optional<double>& v) {
    return v ? QString::number(*v) : QString();
}

} // namespace

// Reads the order by its id rather than from the window, so it serves a fresh save and a reprint
// alike. Only ReportError is handled here; another exception from DatosOrden goes on to the
// caller.
void ImprimirOrdenDeCompra(TContexto& ctx, int id) {
    try {
        TImpresion(ctx).Previsualizar(kPlantilla, TOrdenesCompra(ctx).DatosOrden(id));
    } catch (const platform::report::ReportError& e) {
        platform::logWarning(kPlantilla, QString::fromUtf8(e.what()));
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
}

TFrmOrdenDeCompra::TFrmOrdenDeCompra(TContexto& principal) : TFrmModulo(principal), ordenes_(principal) {
    setObjectName(QStringLiteral("FrmOrdenDeCompra"));
    setWindowTitle(QStringLiteral("Órdenes de Compra"));
    CmbProveedor = Nombrado<QComboBox>("CmbProveedor", this);
    fechapedido = Nombrado<QDateTimeEdit>("fechapedido", this, platform::Clock::now());
    fechaentrega = Nombrado<QDateTimeEdit>("fechaentrega", this, platform::Clock::now());
    txtterminosentrega = Nombrado<QLineEdit>("txtterminosentrega", this);
    txtterminospago = Nombrado<QLineEdit>("txtterminospago", this);
    txtcostosextras = numerica(this, "txtcostosextras");
    txtlugardeentrega = Nombrado<QLineEdit>("txtlugardeentrega", this);
    Edit3 = Nombrado<QLineEdit>("Edit3", this);
    Edit6 = numerica(this, "Edit6");
    Edit5 = numerica(this, "Edit5");
    Label8 = EtiquetaDato("Label8", {}, this);
    Label12 = Etiqueta("Label12", {}, this);
    Label14 = Etiqueta("Label14", {}, this);
    RbUnidades = Nombrado<QRadioButton>("RbUnidades", this, QStringLiteral("Unidades"));
    RbPaquetes = Nombrado<QRadioButton>("RbPaquetes", this, QStringLiteral("Paquetes"));
    // Both buttons share a parent, so Qt makes them exclusive: checking one unchecks the other.
    // Packages stay hidden until ProcesarCodigo finds a product that has a package size.
    RbUnidades->setChecked(true);
    RbPaquetes->setVisible(false);
    grid = RejillaDeFilas(this, "grid",
                          {QStringLiteral("Cantidad"), QStringLiteral("Existencia"), QStringLiteral("Maximo"),
                           QStringLiteral("Codigo De Proveedor"), QStringLiteral("Familia"),
                           QStringLiteral("Producto"), QStringLiteral("Codigo Interno"),
                           QStringLiteral("Codigo De Barras"), QStringLiteral("Costo"),
                           QStringLiteral("Importe")});
    // Quantity, supplier code, name and cost are edited in place.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // The product's name gives way; the codes read whole.
    RepartirAncho(grid, Nombre, {CodProveedor, CodInterno, CodBarras});
    pb = Nombrado<QProgressBar>("pb", this);

    // Creates an action, ties it to a method of this window and adds it to the window itself. The
    // actions must exist before the tool buttons and the menu below are filled with them.
    auto accion = [this](const char* nombre, const QString& texto, void (TFrmOrdenDeCompra::*f)()) {
        auto* a = Nombrado<QAction>(nombre, this, texto);
        connect(a, &QAction::triggered, this, f);
        addAction(a);
        return a;
    };
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), &TFrmOrdenDeCompra::AcAgregarExecute);
    // Built by hand because its handler is a lambda, not a method. F4 works while the focus is in
    // this window or one of its children, and needs the addAction call to be heard at all.
    AcBuscar = Nombrado<QAction>("AcBuscar", this, QStringLiteral("Buscar"));
    AcBuscar->setShortcut(Qt::Key_F4);
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AcBuscar);
    connect(AcBuscar, &QAction::triggered, this, [this] {
        if (!FrmBuscaProductos)
            return;
        // The caller code is used twice, as the picker's current caller and as the key of the
        // receiver, and the two must agree for the choice to come back here.
        FrmBuscaProductos->ventana = kVentanaOrdenes;
        // The receiver stays registered in the picker and may be called after this window has
        // gone, so it holds a QPointer and does nothing once that is null.
        FrmBuscaProductos->Receptores.insert(
            kVentanaOrdenes, [w = QPointer(this)](const TEleccionProducto& e) {
                if (!w)
                    return;
                // A picked product is looked up again through its Id, as if it had been typed, so
                // it meets the same refusals as a typed key.
                w->Edit3->setText(e.Producto.value(QStringLiteral("Id")).toString());
                w->ProcesarCodigo();
            });
        FrmBuscaProductos->Mostrar();
    });
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), &TFrmOrdenDeCompra::AcAceptarExecute);
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), &TFrmOrdenDeCompra::AcCancelarExecute);
    AcBorrarProd =
        accion("AcBorrarProd", QStringLiteral("Borrar Producto"), &TFrmOrdenDeCompra::AcBorrarProdExecute);
    AcHistorial = accion("AcHistorial", QStringLiteral("Historial"), &TFrmOrdenDeCompra::AcHistorialExecute);
    AcImportarTodosProductos =
        accion("AcImportarTodosProductos", QStringLiteral("Importar todos los productos"),
               &TFrmOrdenDeCompra::AcImportarTodosProductosExecute);
    AcImportarSugerido = accion("AcImportarSugerido", QStringLiteral("Importar Sugerido"),
                                &TFrmOrdenDeCompra::AcImportarSugeridoExecute);
    AcModificarComprobante = accion("AcModificarComprobante", QStringLiteral("Modificar Comprobante"),
                                    &TFrmOrdenDeCompra::AcModificarComprobanteExecute);

    auto* encabezado = new QFormLayout;
    encabezado->addRow(QStringLiteral("Proveedor"), CmbProveedor);
    encabezado->addRow(QStringLiteral("Fecha de Pedido"), fechapedido);
    encabezado->addRow(QStringLiteral("Fecha de Entrega Requerida"), fechaentrega);
    encabezado->addRow(QStringLiteral("Términos de Entrega"), txtterminosentrega);
    encabezado->addRow(QStringLiteral("Términos de Pago"), txtterminospago);
    auto* extras = new QHBoxLayout;
    extras->addWidget(new QLabel(QStringLiteral("$"), this));
    extras->addWidget(txtcostosextras);
    encabezado->addRow(QStringLiteral("Costo de Envío, manejo y otros:"), extras);
    encabezado->addRow(QStringLiteral("Lugar de entrega"), txtlugardeentrega);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Clave"), this));
    entrada->addWidget(Edit3);
    entrada->addWidget(Label8, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Cantidad"), this));
    entrada->addWidget(Edit6);
    entrada->addWidget(RbUnidades);
    entrada->addWidget(RbPaquetes);
    entrada->addWidget(new QLabel(QStringLiteral("Costo c/impuestos"), this));
    entrada->addWidget(Edit5);
    auto* botones = new QHBoxLayout;
    for (QAction* a : {AcAgregar, AcBuscar, AcAceptar, AcCancelar, AcBorrarProd}) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        botones->addWidget(b);
    }
    auto* herramientas = new QToolButton(this);
    herramientas->setText(QStringLiteral("Herramientas"));
    herramientas->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(herramientas);
    menu->addActions({AcHistorial, AcImportarTodosProductos, AcImportarSugerido, AcModificarComprobante});
    herramientas->setMenu(menu);
    botones->addWidget(herramientas);
    botones->addStretch();
    botones->addWidget(new QLabel(QStringLiteral("Número Productos"), this));
    botones->addWidget(Label12);
    botones->addWidget(new QLabel(QStringLiteral("Total Factura"), this));
    botones->addWidget(Label14);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(encabezado);
    todo->addLayout(entrada);
    todo->addLayout(botones);
    todo->addWidget(grid, 1);
    todo->addWidget(pb);
    ColorearEnfoques(this);

    LlenaCombo(CmbProveedor, ListaProveedores(principal));
    // No supplier is preselected. Saving and importing both refuse to go on until one is chosen,
    // which avoids an order for whoever happens to be first in the list.
    CmbProveedor->setCurrentIndex(-1);
    // Enter drives the whole capture: the key leads to the quantity through ProcesarCodigo, the
    // quantity to the cost, and the cost triggers AcAgregar, whose clean-up puts the focus back on
    // the key. Enter on an empty key opens the picker instead.
    connect(Edit3, &QLineEdit::returnPressed, this, [this] {
        if (Edit3->text().trimmed().isEmpty())
            AcBuscar->trigger();
        else
            ProcesarCodigo();
    });
    connect(Edit6, &QLineEdit::returnPressed, this, [this] { Edit5->setFocus(); });
    connect(Edit5, &QLineEdit::returnPressed, AcAgregar, &QAction::trigger);
    connect(grid, &QTableWidget::cellChanged, this, &TFrmOrdenDeCompra::celdaEditada);
    // Two different methods: mostrar draws the still empty order and its totals, while Mostrar is
    // inherited. The grid and both total labels must exist by now.
    mostrar();
    Mostrar();
    FormActivate();
}

// The constructor calls this as well, so the action for editing the print template has the right
// state from the start. It depends on the module permission.
void TFrmOrdenDeCompra::FormActivate() {
    AcModificarComprobante->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
}

// Empty when no supplier is selected, which callers must test before using the id.
std::optional<int> TFrmOrdenDeCompra::proveedor() const {
    if (CmbProveedor->currentIndex() < 0)
        return std::nullopt;
    return static_cast<int>(IdCombo(CmbProveedor));
}

// Looks up the key in Edit3 and, if the product can be ordered, keeps it in hallado_ for
// AcAgregarExecute and fills in its name and cost. Returns false after telling the user why it was
// refused.
bool TFrmOrdenDeCompra::ProcesarCodigo() {
    std::optional<TProductoOrden> p;
    ConMensajeDeError([&] { p = ordenes_.Buscar(Edit3->text()); });
    // Clearing hallado_ matters here: otherwise Agregar would add the product found before. The
    // rejected text is left selected so that the next key typed replaces it.
    const auto rechazar = [this](const QString& texto) {
        avisarOrden(texto);
        Edit3->setFocus();
        Edit3->selectAll();
        hallado_.reset();
        return false;
    };
    if (!p)
        return rechazar(QStringLiteral("No existe el producto"));
    if (p->Compuesto)
        return rechazar(QStringLiteral("El producto es compuesto, por favor da de alta los insumos"));
    hallado_ = p;
    Label8->setText(p->Linea.Nombre);
    // A product with a package size shows the package option and starts on it; one without goes
    // back to units, so a choice left from the previous product does not carry over.
    RbPaquetes->setVisible(p->UnidadesPaquete > 0);
    (p->UnidadesPaquete > 0 ? RbPaquetes : RbUnidades)->setChecked(true);
    Edit5->setText(QString::number(p->Linea.Costo, 'f', 4));
    Edit6->setFocus();
    return true;
}

// Turns the product in hallado_ and the typed figures into a line. Every check comes before the
// append, so a refusal leaves the order as it was and the typed text in place for correction.
void TFrmOrdenDeCompra::AcAgregarExecute() {
    if (!hallado_)
        return;
    const std::optional<double> cantidad =
        LeeCifraCaja(Edit6->text(), {}, TTipoCifra::CantidadMayorACero).Cantidad;
    if (!cantidad) {
        avisarOrden(QStringLiteral("La cantidad debe de ser mayor a cero, gracias."));
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    // The quantity is read a second time under the purchase rules, and only to learn whether it
    // passes and with what message. The number that goes into the line is cantidad, from the first
    // reading.
    const TMonedaCaja leida = LeeCantidadCompra(Edit6->text());
    const TMonedaCaja costo = LeeMonedaCaja(Edit5->text(), QStringLiteral("Costo c/impuestos"),
                                            TMinimoMoneda::Cero, DecimalesCostoCompra);
    // The quantity comes first, so when both boxes are wrong the user is told about the quantity
    // and sent there.
    for (const auto& [caja, r] : {std::pair{Edit6, &leida}, std::pair{Edit5, &costo}})
        if (!r->Cantidad) {
            avisarOrden(r->Mensaje);
            caja->setFocus();
            caja->selectAll();
            return;
        }
    if (const QString excedido = TotalLineaExcedido(*cantidad, *costo.Cantidad); !excedido.isEmpty()) {
        avisarOrden(excedido);
        Edit6->setFocus();
        return;
    }
    TLineaOrden l = hallado_->Linea;
    const double paquete = hallado_->UnidadesPaquete;
    // Lines hold single units. With packages chosen, 3 packages of 12 at 120 become 36 units at
    // 10, and the amount stays 360.
    l.Cantidad = RbPaquetes->isChecked() && paquete > 0 ? *cantidad * paquete : *cantidad;
    l.Costo = paquete > 0 ? *costo.Cantidad / paquete : *costo.Cantidad;
    // Lines are not merged: adding the same product twice gives two lines.
    orden_.Lineas.append(l);
    limpiarEntrada();
    // The grid must be redrawn before the selection moves, since the new row exists only after
    // mostrar.
    mostrar();
    grid->setCurrentCell(grid->rowCount() - 1, Cantidad);
}

// Leaves the entry row ready for the next key. With hallado_ empty, pressing Agregar again does
// nothing until another product has been looked up.
void TFrmOrdenDeCompra::limpiarEntrada() {
    for (QLineEdit* e : {Edit3, Edit6, Edit5})
        e->clear();
    Label8->clear();
    hallado_.reset();
    RbUnidades->setChecked(true);
    RbPaquetes->setVisible(false);
    Edit3->setFocus();
}

// Rebuilds every cell and both totals from orden_.Lineas. Row i is always line i here, and
// celdaEditada and AcBorrarProdExecute use the grid row as the index of the line, so the grid must
// not be reordered on its own.
void TFrmOrdenDeCompra::mostrar() {
    // Setting an item makes the table emit cellChanged. The flag makes celdaEditada ignore those
    // signals, which would otherwise be taken for user edits and queue another redraw each time.
    llenando_ = true;
    grid->setRowCount(static_cast<int>(orden_.Lineas.size()));
    for (int i = 0; i < orden_.Lineas.size(); ++i) {
        const TLineaOrden& l = orden_.Lineas.at(i);
        const QString celdas[] = {QString::number(l.Cantidad),
                                  numero(l.Existencia),
                                  numero(l.Maximo),
                                  l.CodigoDeProveedor,
                                  l.FamiliaNom,
                                  l.Nombre,
                                  QString::number(l.CodigoInterno),
                                  l.CodigoDeBarras,
                                  QString::number(l.Costo, 'f', 4),
                                  TextoMoneda(l.Importe())};
        for (int c = 0; c <= Importe; ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            // These four columns are the ones celdaEditada writes back. Making another one
            // editable needs a branch there too, or the next redraw discards what was typed.
            if (c != Cantidad && c != CodProveedor && c != Nombre && c != Costo)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(i, c, item);
        }
    }
    llenando_ = false;
    Label12->setText(QString::number(orden_.NumeroProductos()));
    Label14->setText(TextoMoneda(orden_.Total()));
}

// Writes a cell edited by the user back into its line. The amount and the totals follow from the
// redraw at the end, which also puts the old value back in a cell whose text was refused.
void TFrmOrdenDeCompra::celdaEditada(int fila, int col) {
    if (llenando_ || fila < 0 || fila >= orden_.Lineas.size())
        return;
    TLineaOrden& l = orden_.Lineas[fila];
    const QString t = grid->item(fila, col)->text();
    if (col == Cantidad || col == Costo) {
        // A text that is not a number keeps the value it had, and the user is told why.
        const TMonedaCaja v = LeeCifraCaja(t, grid->horizontalHeaderItem(col)->text(),
                                           col == Cantidad ? TTipoCifra::Cantidad : TTipoCifra::Importe);
        if (v.Cantidad)
            (col == Cantidad ? l.Cantidad : l.Costo) = *v.Cantidad;
        else
            avisarOrden(v.Mensaje);
    } else if (col == CodProveedor) {
        l.CodigoDeProveedor = t;
    } else if (col == Nombre) {
        l.Nombre = t;
    }
    // mostrar replaces every item, including the one whose change is being reported, so the redraw
    // waits in the event queue until the table has finished with this edit.
    QMetaObject::invokeMethod(
        this, [this] { mostrar(); }, Qt::QueuedConnection);
}

// With no current cell the row is -1 and nothing is asked or removed.
void TFrmOrdenDeCompra::AcBorrarProdExecute() {
    const int f = grid->currentRow();
    if (f < 0 || f >= orden_.Lineas.size())
        return;
    if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer eliminar el producto ") +
                                     orden_.Lineas.at(f).Nombre + QStringLiteral("?")))
        return;
    orden_.Lineas.removeAt(f);
    mostrar();
}

// Drops the lines only; supplier, dates and terms stay in their widgets. Saved orders are not
// touched.
void TFrmOrdenDeCompra::AcCancelarExecute() {
    if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer cancelar toda la compra?")))
        return;
    orden_.Lineas.clear();
    mostrar();
}

// Adds the supplier's products below the lines already captured, without replacing them, so
// importing twice repeats them. The flag is passed on to ProductosProveedor, which decides what
// goes in the list.
void TFrmOrdenDeCompra::importar(bool sugerido) {
    const auto p = proveedor();
    if (!p) {
        avisarOrden(QStringLiteral("Por favor selecciona un proveedor. Gracias!"));
        return;
    }
    ConMensajeDeError([&] {
        // The whole list is fetched before the first append, so a failed read leaves the order
        // unchanged.
        const QList<TLineaOrden> nuevas = ordenes_.ProductosProveedor(*p, sugerido);
        pb->setMaximum(static_cast<int>(nuevas.size()));
        pb->setValue(0);
        for (const TLineaOrden& l : nuevas) {
            orden_.Lineas.append(l);
            pb->setValue(pb->value() + 1);
        }
    });
    limpiarEntrada();
    mostrar();
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, Cantidad);
}

void TFrmOrdenDeCompra::AcImportarTodosProductosExecute() {
    importar(false);
}

void TFrmOrdenDeCompra::AcImportarSugeridoExecute() {
    importar(true);
}

// Checks supplier and extra costs, asks for confirmation, then completes orden_ with the header,
// saves and prints. Nothing is copied into orden_ if the user says no.
void TFrmOrdenDeCompra::AcAceptarExecute() {
    const auto p = proveedor();
    if (!p) {
        avisarOrden(QStringLiteral("Por favor selecciona un proveedor!"));
        return;
    }
    // A blank box counts as 0; any other text has to read as an amount of zero or more.
    const TMonedaCaja extras =
        txtcostosextras->text().trimmed().isEmpty()
            ? TMonedaCaja{0.0, {}}
            : LeeMonedaCaja(txtcostosextras->text(), QStringLiteral("Costo de Envío, manejo y otros"),
                            TMinimoMoneda::Cero);
    if (!extras.Cantidad) {
        avisarOrden(extras.Mensaje);
        txtcostosextras->setFocus();
        return;
    }
    if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de procesar la orden de compra?")))
        return;
    // Until this point orden_ holds just lines. The header fields are taken from the widgets at
    // each save, so they need no syncing while the user edits.
    orden_.Proveedor = *p;
    orden_.NombreProveedor = CmbProveedor->currentText();
    orden_.FechaPedido = fechapedido->dateTime();
    orden_.FechaEntrega = fechaentrega->dateTime();
    orden_.TerminosEntrega = txtterminosentrega->text();
    orden_.TerminosPago = txtterminospago->text();
    orden_.LugarEntrega = txtlugardeentrega->text();
    orden_.CostosExtras = *extras.Cantidad;
    std::optional<int> id;
    ConMensajeDeError([&] { id = ordenes_.Guardar(orden_, platform::Clock::now()); });
    // An empty id means the save did not finish, and 0 is treated as not saved either. The lines
    // stay in the window so the user can try again.
    if (!id || *id == 0)
        return;
    // The lines can go before printing because the print reads the stored order by its id.
    orden_.Lineas.clear();
    mostrar();
    ImprimirOrdenDeCompra(principal, *id);
}

// One history dialog is created on first use and then reused, so Padre is set at every opening: it
// may still point to another order window.
void TFrmOrdenDeCompra::AcHistorialExecute() {
    if (!FrmHistorialOrdenesCompra)
        FrmHistorialOrdenesCompra = new TFrmHistorialOrdenesCompra(principal, window());
    FrmHistorialOrdenesCompra->Padre = this;
    FrmHistorialOrdenesCompra->Preparar(1);
    FrmHistorialOrdenesCompra->exec();
}

void TFrmOrdenDeCompra::AcModificarComprobanteExecute() {
    const QList<TResumenOrden> l = ordenes_.Lista();
    // The designer gets the first order of the list as sample data, or asks for id 0 when none has
    // been saved.
    TFrmDisenador d(principal, TImpresion(principal).RutaPlantilla(kPlantilla),
                    ordenes_.DatosOrden(l.isEmpty() ? 0 : l.first().Id), this);
    d.exec();
}

// Replaces the lines without asking, so the caller has to confirm first. The header goes into the
// widgets only, and reaches orden_ when the user accepts.
void TFrmOrdenDeCompra::CargarOrden(const TOrdenCompra& o) {
    orden_.Lineas = o.Lineas;
    SeleccionaIdCombo(CmbProveedor, o.Proveedor);
    fechapedido->setDateTime(o.FechaPedido);
    fechaentrega->setDateTime(o.FechaEntrega);
    txtterminosentrega->setText(o.TerminosEntrega);
    txtterminospago->setText(o.TerminosPago);
    txtcostosextras->setText(QString::number(o.CostosExtras));
    txtlugardeentrega->setText(o.LugarEntrega);
    mostrar();
}

TFrmHistorialOrdenesCompra::TFrmHistorialOrdenesCompra(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmHistorialOrdenesCompra"));
    setWindowTitle(QStringLiteral("Historial Órdenes de Compra"));
    Ordenes = RejillaDeFilas(this, "Ordenes",
                             {QStringLiteral("Orden"), QStringLiteral("Fecha"), QStringLiteral("Proveedor")});
    Detalle = RejillaDeFilas(this, "Detalle",
                             {QStringLiteral("Cantidad"), QStringLiteral("Familia"), QStringLiteral("Nombre"),
                              QStringLiteral("CodigoInterno"), QStringLiteral("CodigoDeProveedor"),
                              QStringLiteral("Costo")});
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Reimprimir"), this);
    BitBtn2 = BotonSinDefecto("BitBtn2", QStringLiteral("Cargar"), this);
    BitBtn3 = BotonSinDefecto("BitBtn3", QStringLiteral("Borrar"), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        botones->addWidget(b);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Ordenes, 1);
    todo->addWidget(Detalle, 1);
    todo->addLayout(botones);
    resize(700, 500);
    // The detail follows the selected order. The signal also comes when moving between columns of
    // one row, and the order is then read again.
    connect(Ordenes, &QTableWidget::currentCellChanged, this, [this] { detalle(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmHistorialOrdenesCompra::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmHistorialOrdenesCompra::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmHistorialOrdenesCompra::BitBtn3Click);
}

// Call it before showing the dialog. Reprinting and deleting are offered only from the order
// window; a purchase can just load.
void TFrmHistorialOrdenesCompra::Preparar(int ventana) {
    Ventana = ventana;
    BitBtn1->setVisible(ventana == 1);
    BitBtn3->setVisible(ventana == 1);
    leer();
}

// Reads again on showing, so orders saved since the last time appear in the reused dialog.
void TFrmHistorialOrdenesCompra::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    leer();
}

void TFrmHistorialOrdenesCompra::leer() {
    ConMensajeDeError([this] {
        // lista_ has to be replaced before the grid is filled: filling can move the current cell,
        // and the detail then looks up the order in lista_ by row.
        lista_ = TOrdenesCompra(principal_).Lista();
        QList<QStringList> celdas;
        for (const TResumenOrden& o : lista_)
            celdas.append(
                {QString::number(o.Id), o.Fecha.toString(QStringLiteral("dd/MM/yyyy hh:mm")), o.Proveedor});
        LlenarRejilla(Ordenes, celdas);
        // Called directly too, since the current cell may not have changed and then no signal
        // comes.
        detalle();
    });
}

// Gives 0 when no row is selected, and callers take 0 as "no order".
int TFrmHistorialOrdenesCompra::elegida() const {
    const int f = Ordenes->currentRow();
    return f >= 0 && f < lista_.size() ? lista_.at(f).Id : 0;
}

void TFrmHistorialOrdenesCompra::detalle() {
    const int id = elegida();
    ConMensajeDeError([&] {
        // With nothing selected an empty order is used, which clears the detail grid instead of
        // leaving the previous order's lines.
        const TOrdenCompra o = id ? TOrdenesCompra(principal_).Cargar(id) : TOrdenCompra{};
        QList<QStringList> celdas;
        for (const TLineaOrden& l : o.Lineas)
            celdas.append({QString::number(l.Cantidad), l.FamiliaNom, l.Nombre,
                           QString::number(l.CodigoInterno), l.CodigoDeProveedor, TextoMoneda(l.Costo)});
        LlenarRejilla(Detalle, celdas);
    });
}

void TFrmHistorialOrdenesCompra::BitBtn1Click() {
    if (const int id = elegida())
        ImprimirOrdenDeCompra(principal_, id);
}

void TFrmHistorialOrdenesCompra::BitBtn3Click() {
    const int id = elegida();
    if (!id || !platform::ui::dialogs().ask(
                   QStringLiteral("Estas seguro de querer eliminar la orden de compra: %1?").arg(id)))
        return;
    // If Borrar throws, the reload and the success message are both skipped.
    ConMensajeDeError([&] {
        TOrdenesCompra(principal_).Borrar(id);
        leer();
        avisarOrden(QStringLiteral("Se ha borrado la orden de compra seleccionada!"));
    });
}

// Loads the chosen order into the window that opened the dialog. An order window is asked about
// only if it already has lines, and the dialog stays open afterwards; a purchase always asks, and
// the dialog closes once the lines are in.
void TFrmHistorialOrdenesCompra::BitBtn2Click() {
    const int id = elegida();
    if (!id)
        return;
    if (Ventana == 1) {
        // Padre turns null if the order window was closed, and there is then nowhere to load.
        if (!Padre)
            return;
        if (!Padre->Orden().Lineas.isEmpty() &&
            !platform::ui::dialogs().ask(
                QStringLiteral("Estas seguro de querer borrar la captura actual y cargar la seleccionada?")))
            return;
        ConMensajeDeError([&] { Padre->CargarOrden(TOrdenesCompra(principal_).Cargar(id)); });
        return;
    }
    if (!Padre2 ||
        !platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer cargar la orden de compra "
                                                    "seleccionada?, esto reemplazará la captura actual.")))
        return;
    ConMensajeDeError([&] {
        TOrdenesCompra o(principal_);
        // The order's lines are converted for the purchase using the configured VAT and whether
        // that purchase's prices include taxes, so its current state is read first. The dialog is
        // accepted last, and stays open if the conversion fails.
        const TCompra& c = Padre2->CompraActual();
        Padre2->CargarLineas(o.LineasCompra(o.Cargar(id), principal_.ConfIVA, c.PreciosConImpuestos));
        accept();
    });
}
