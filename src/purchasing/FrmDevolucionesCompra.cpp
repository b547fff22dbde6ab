/*
 * Sends products of a saved purchase back to the supplier. Choosing a purchase in DBGrid1 loads
 * its lines into DBGrid2; a line and the quantity in Edit1 become a row of grid, and accepting
 * passes those rows to devolucion_. The lower grid is the only store of pending rows: row 0 holds
 * the titles and the last row is an empty entry row, so two rows mean an empty list. While
 * products are listed the purchase cannot be changed, which keeps a return to a single purchase.
 */
#include "purchasing/FrmDevolucionesCompra.h"

#include "platform/ui/Dialogs.h"
#include "purchasing/Rejillas.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/Redondeo.h"
#include "shell/RejillaCatalogo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<TFrmDevolucionesCompra> FrmDevolucionesCompra;

namespace {

// Column order of the lower grid. AcAgregarExecute writes its values by position, so its array
// must follow this order.
enum Columna { Indicador, ColCompra, ColCodigo, ColProducto, ColCantidad, ColLinea };

// A cell that was never filled has no item, and is read as empty text.
QString celda(const QTableWidget* g, int fila, int col) {
    const QTableWidgetItem* i = g->item(fila, col);
    return i ? i->text() : QString();
}

} // namespace

TFrmDevolucionesCompra::TFrmDevolucionesCompra(TContexto& principal)
    : TFrmModulo(principal), devolucion_(principal) {
    setObjectName(QStringLiteral("FrmDevolucionesCompra"));
    setWindowTitle(QStringLiteral("Devoluciones a Compras"));
    DBGrid1 = RejillaDeFilas(this, "DBGrid1",
                             {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total")});
    DBGrid2 = RejillaDeFilas(this, "DBGrid2",
                             {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"),
                              QStringLiteral("Precio")});
    grid = Nombrado<QTableWidget>("grid", this);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    Edit1 = Nombrado<QLineEdit>("Edit1", this);

    auto accion = [this](const char* nombre, const QString& texto, void (TFrmDevolucionesCompra::*f)()) {
        auto* a = Nombrado<QAction>(nombre, this, texto);
        connect(a, &QAction::triggered, this, f);
        addAction(a);
        return a;
    };
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), &TFrmDevolucionesCompra::AcAgregarExecute);
    acRemoverProducto = accion("acRemoverProducto", QStringLiteral("Remover Producto"),
                               &TFrmDevolucionesCompra::acRemoverProductoExecute);
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), &TFrmDevolucionesCompra::AcCancelarExecute);
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), &TFrmDevolucionesCompra::AcAceptarExecute);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(DBGrid1, 1);
    auto* productos = new QVBoxLayout;
    productos->addWidget(new QLabel(QStringLiteral("Productos"), this));
    productos->addWidget(DBGrid2, 1);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Cantidad:"), this));
    entrada->addWidget(Edit1);
    entrada->addWidget(BotonDeAccion(this, AcAgregar));
    entrada->addStretch();
    productos->addLayout(entrada);
    arriba->addLayout(productos, 2);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BotonDeAccion(this, acRemoverProducto));
    botones->addStretch();
    botones->addWidget(BotonDeAccion(this, AcCancelar));
    botones->addWidget(BotonDeAccion(this, AcAceptar));
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addWidget(grid, 1);
    todo->addLayout(botones);
    ColorearEnfoques(this);

    // This signal also fires when code moves the selection or fills the grid, which is why
    // compraElegida checks regresando_.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { compraElegida(); });
    connect(DBGrid2, &QTableWidget::cellClicked, this, [this] { lineaElegida(); });
    connect(Edit1, &QLineEdit::returnPressed, AcAgregar, &QAction::trigger);

    FormatGrid();
    leerCompras();
    Mostrar();
}

// Empties the list by going back to the title row and the entry row. clear() drops the cells but
// not the dimensions, hence the explicit row count.
void TFrmDevolucionesCompra::FormatGrid() {
    grid->clear();
    grid->setColumnCount(6);
    grid->setRowCount(2);
    const int anchos[] = {30, 100, 100, 250, 100, 0};
    for (int c = 0; c < 6; ++c)
        grid->setColumnWidth(c, anchos[c]);
    // The hidden column carries the id of the purchase line, which Renglones needs to tell lines
    // apart.
    grid->setColumnHidden(ColLinea, true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    QFont f = grid->font();
    f.setPointSize(12);
    grid->setFont(f);
    const QStringList titulos{{},
                              QStringLiteral("Compra"),
                              QStringLiteral("Código"),
                              QStringLiteral("Producto"),
                              QStringLiteral("Cantidad")};
    for (int c = 0; c < titulos.size(); ++c)
        grid->setItem(0, c, new QTableWidgetItem(titulos.at(c)));
}

// Reads the purchases again and then shows the lines of the current one. The lower grid should be
// emptied first, or compraElegida will take this for an attempt to change purchase.
void TFrmDevolucionesCompra::leerCompras() {
    ConMensajeDeError([this] {
        compras_ = devolucion_.Compras();
        // Silences compraElegida while the rows are replaced; it is then called once by hand. The
        // flag goes up after the query, so a failed read does not leave it set.
        regresando_ = true;
        QList<QStringList> celdas;
        for (const TCompraDevolvible& c : compras_)
            celdas.append({QString::number(c.Id), c.Fecha.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                           TextoMoneda(c.Total)});
        LlenarRejilla(DBGrid1, celdas);
        regresando_ = false;
        RecordActual = -1;
        compraElegida();
    });
}

// Accepts or undoes a change of purchase. RecordActual holds the accepted row of DBGrid1, not a
// purchase id.
void TFrmDevolucionesCompra::compraElegida() {
    if (regresando_)
        return;
    const int fila = DBGrid1->currentRow();
    // More than two rows means something is listed: titles, one product and the entry row make 3.
    // Moving between columns of the same purchase is let through without a message.
    if (grid->rowCount() > 2) {
        if (fila == RecordActual)
            return;
        platform::ui::dialogs().message(
            QStringLiteral("Para seleccionar una compra diferente, por favor limpia el listado, gracias!"));
        // Going back to the old row fires the signal again, and the flag keeps that from being
        // handled as another change.
        regresando_ = true;
        DBGrid1->setCurrentCell(RecordActual, 0);
        regresando_ = false;
        return;
    }
    RecordActual = fila;
    mostrarLineas(fila >= 0 && fila < compras_.size() ? compras_.at(fila).Id : 0);
}

// A purchase of 0 stands for none and empties the lines without a query.
void TFrmDevolucionesCompra::mostrarLineas(int compra) {
    ConMensajeDeError([&] {
        lineas_ = compra ? devolucion_.Lineas(compra) : QList<TLineaCompraGuardada>{};
        QList<QStringList> celdas;
        for (const TLineaCompraGuardada& l : lineas_)
            celdas.append(
                {QString::number(l.Codigo), l.Nombre, QString::number(l.Cantidad), TextoMoneda(l.Precio)});
        LlenarRejilla(DBGrid2, celdas);
    });
}

// Proposes the full quantity of the line, selected so that typing replaces it.
void TFrmDevolucionesCompra::lineaElegida() {
    const int fila = DBGrid2->currentRow();
    if (fila < 0 || fila >= lineas_.size())
        return;
    Edit1->setText(QString::number(lineas_.at(fila).Cantidad));
    Edit1->setFocus();
    Edit1->selectAll();
}

// Adds the current line to the list if the quantity is accepted; otherwise it tells why and leaves
// the text selected for correction.
void TFrmDevolucionesCompra::AcAgregarExecute() {
    const int fila = DBGrid2->currentRow();
    if (fila < 0 || fila >= lineas_.size())
        return;
    const TLineaCompraGuardada& l = lineas_.at(fila);
    const std::optional<double> cantidad =
        LeeCifraCaja(Edit1->text(), {}, TTipoCifra::CantidadMayorACero).Cantidad;
    // A line may be listed in several rows. With rows of 4 and 3 already there, listado is 7 and
    // Rechazo weighs the new quantity together with it.
    double listado = 0;
    for (const TRenglonDevolucion& r : Renglones())
        if (r.Linea == l.Id)
            listado += r.Cantidad;
    const auto rechazo =
        cantidad ? TDevolucionCompra::Rechazo(l, *cantidad, listado)
                 : std::optional<QString>(QStringLiteral("La cantidad debe de ser mayor a cero, gracias."));
    if (rechazo) {
        platform::ui::dialogs().message(*rechazo);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    // The entry row becomes the new product row and another empty one is added below. On an empty
    // list rowCount is 2, so n is 1, the grid grows to 3 rows and row 2 becomes the entry row.
    const int n = grid->rowCount() - 1;
    const QString valores[] = {{},
                               QString::number(compras_.value(RecordActual).Id),
                               QString::number(l.Codigo),
                               l.Nombre,
                               Edit1->text().trimmed(),
                               QString::number(l.Id)};
    for (int c = 0; c < 6; ++c)
        grid->setItem(n, c, new QTableWidgetItem(valores[c]));
    grid->setRowCount(n + 2);
    grid->setCurrentCell(n + 1, ColCompra);
    Edit1->clear();
    DBGrid2->setFocus();
}

// Rebuilds the pending rows from the grid's text, skipping the first and last rows: with 4 rows it
// reads 1 and 2. The values are given by position, so they must match the field order of
// TRenglonDevolucion.
QList<TRenglonDevolucion> TFrmDevolucionesCompra::Renglones() const {
    QList<TRenglonDevolucion> r;
    for (int f = 1; f < grid->rowCount() - 1; ++f)
        r.append({celda(grid, f, ColCompra).toInt(), celda(grid, f, ColCodigo).toInt(),
                  celda(grid, f, ColProducto),
                  LeeCifraCaja(celda(grid, f, ColCantidad), {}, TTipoCifra::Cantidad).Cantidad.value_or(0),
                  celda(grid, f, ColLinea).toInt()});
    return r;
}

void TFrmDevolucionesCompra::acRemoverProductoExecute() {
    const int fila = grid->currentRow();
    // The title row and the entry row must stay, as the other methods count on both.
    if (fila < 1 || fila >= grid->rowCount() - 1)
        return;
    if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer eliminar la linea?")))
        return;
    grid->removeRow(fila);
}

// Clears only the pending rows; the purchase and its lines stay in view, and another purchase can
// then be chosen.
void TFrmDevolucionesCompra::AcCancelarExecute() {
    if (platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer limpiar el listado?")))
        FormatGrid();
}

void TFrmDevolucionesCompra::AcAceptarExecute() {
    const QList<TRenglonDevolucion> r = Renglones();
    // When Devolver returns false the list is kept, so the user can correct it and try again.
    if (r.isEmpty() || !devolucion_.Devolver(r))
        return;
    FormatGrid();
    // leerCompras resets RecordActual, so the row is saved first and selected again if the new
    // list still reaches it.
    const int antes = RecordActual;
    leerCompras();
    if (antes >= 0 && antes < compras_.size())
        DBGrid1->setCurrentCell(antes, 0);
}
