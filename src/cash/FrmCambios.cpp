/*
 * Captures a merchandise exchange as two lists, what the customer returns and what he takes, and
 * records both together. A code looked up by buscar leaves its product in producto_; agregar turns
 * it into a line of Devueltos or Llevados, a grid row and part of that side's total. That one
 * pending product serves both sides, so a lookup has to be followed by the add of the same side.
 * Nothing is recorded until AcAceptarExecute passes both lists to Cambios, after which the window
 * is cleared and the ticket printed. A second dialog lists recorded exchanges with their detail
 * and reprints them.
 */
#include "cash/FrmCambios.h"

#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "shell/CajasCifras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;

namespace {

// The picker's caller code of this window.
constexpr int kCallerCambios = 7;

// Starts with one blank row, and agregar keeps one blank row after the last line. The row count is
// therefore the number of lines plus one.
QTableWidget* rejillaCambios(QWidget* parent, const char* nombre) {
    auto* g = new QTableWidget(1, 9, parent);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setHorizontalHeaderLabels({QString(), QStringLiteral("Cant."), QStringLiteral("Producto"),
                                  QStringLiteral("Precio"), QStringLiteral("Total"),
                                  QStringLiteral("Código/Externo"), QStringLiteral("Exist."), QString(),
                                  QString()});
    // The two hidden columns carry the price as plain text and the product's Id, beside the
    // formatted price and the combined code that are shown.
    g->setColumnHidden(7, true);
    g->setColumnHidden(8, true);
    g->verticalHeader()->setDefaultSectionSize(20);
    QFont f = g->font();
    f.setPointSize(12);
    g->setFont(f);
    // Half the window each: the product's name gives way, its code reads whole.
    RepartirAncho(g, 2, {5});
    // Editing is off because the recorded lines come from the Devueltos and Llevados lists. A
    // changed cell would show something that is not what gets recorded.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

QLineEdit* caja(QWidget* parent, const char* nombre, bool numero) {
    auto* e = Nombrado<QLineEdit>(nombre, parent);
    // The pattern lets a number be typed bit by bit, so it accepts an empty text, "." and "12."
    // but no sign or comma. It is not proof of a usable number; agregar checks the values before
    // using them. The code boxes take any text.
    if (numero)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), e));
    return e;
}

} // namespace

// The controls are made before the receiver is registered, because the receiver writes into the
// code boxes.
TFrmCambios::TFrmCambios(TContexto& principal) : TFrmModulo(principal), Cambios(principal) {
    setWindowTitle(QStringLiteral("Cambios de Mercancía"));
    crearControles();
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kCallerCambios, [this](const TEleccionProducto& e) {
            // A picked product is put in the code box and looked up like a typed one, so both ways
            // share the same checks and filling. Option 2 is the side the customer takes; any
            // other value goes to the returned side.
            const QString id = e.Producto.value(QStringLiteral("Id")).toString();
            if (e.Opcion == 2) {
                Edit2->setText(id);
                BuscaProducto2();
            } else {
                Edit1->setText(id);
                BuscaProducto();
            }
        });
    Mostrar();
}

// The registered receiver holds `this`, so it must not outlive the window. The picker is tested
// first because it may already have been destroyed.
TFrmCambios::~TFrmCambios() {
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kCallerCambios);
}

void TFrmCambios::crearControles() {
    grid = rejillaCambios(this, "grid");
    grid2 = rejillaCambios(this, "grid2");
    // The box numbers do not follow the screen. On the returned side Edit4 is the price and Edit3
    // the quantity; on the taken side Edit6 is the quantity and Edit5 the price.
    Edit1 = caja(this, "Edit1", false);
    Edit4 = caja(this, "Edit4", true);
    Edit3 = caja(this, "Edit3", true);
    Edit2 = caja(this, "Edit2", false);
    Edit6 = caja(this, "Edit6", true);
    Edit5 = caja(this, "Edit5", true);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->installEventFilter(this);
    LblProducto1 = EtiquetaDato("LblProducto1", {}, this);
    LblProducto2 = EtiquetaDato("LblProducto2", {}, this);
    LblTotal1 = Etiqueta("LblTotal1", {}, this);
    LblTotal2 = Etiqueta("LblTotal2", {}, this);
    LblDif = Etiqueta("LblDif", {}, this);
    // Wide enough for the amounts they show.
    LblTotal1->setMinimumWidth(120);
    LblTotal2->setMinimumWidth(120);
    LblDif->setMinimumWidth(160);
    // A label does not paint its own background by default; without this the colour mostrarDif
    // sets in the palette would not be seen.
    LblDif->setAutoFillBackground(true);
    QFont grande = LblDif->font();
    grande.setPointSize(14);
    grande.setBold(true);
    LblDif->setFont(grande);

    auto* buscar1 = Boton("BtnBuscar1", QStringLiteral("Buscar"), this);
    auto* buscar2 = Boton("BtnBuscar2", QStringLiteral("Buscar"), this);
    BtnAgregar1 = Boton("BtnAgregar1", QStringLiteral("Agregar"), this);
    BtnAgregar2 = Boton("BtnAgregar2", QStringLiteral("Agregar"), this);
    BtnAceptar = Boton("BtnAceptar", QStringLiteral("Aceptar"), this);
    BtnCancelar = Boton("BtnCancelar", QStringLiteral("Cancelar"), this);
    BtnHistorial = Boton("BtnHistorial", QStringLiteral("Historial"), this);
    BtnModificarReporte = Boton("BtnModificarReporte", QStringLiteral("Modificar Comprobante"), this);
    connect(buscar1, &QPushButton::clicked, this, &TFrmCambios::AcBuscaracambiarExecute);
    connect(buscar2, &QPushButton::clicked, this, &TFrmCambios::AcBuscarAllevarExecute);
    connect(BtnAgregar1, &QPushButton::clicked, this, &TFrmCambios::AcAgregaracambiarExecute);
    connect(BtnAgregar2, &QPushButton::clicked, this, &TFrmCambios::AcAgregarsellevaExecute);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFrmCambios::AcAceptarExecute);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmCambios::AcCancelarExecute);
    connect(BtnHistorial, &QPushButton::clicked, this, &TFrmCambios::AcHistorialExecute);
    connect(BtnModificarReporte, &QPushButton::clicked, this, &TFrmCambios::AcModificarReporteExecute);

    // Builds one side of the window. The two number boxes come as first and second with their
    // captions, because the sides place price and quantity in opposite order. The controls were
    // created as children of the window, and the group's layout takes them over.
    const auto lado = [this](const QString& titulo, QTableWidget* g, QLineEdit* codigo, QPushButton* buscar,
                             QLineEdit* primero, const QString& tituloPrimero, QLineEdit* segundo,
                             const QString& tituloSegundo, QLabel* producto, QPushButton* agregar,
                             QLabel* total) {
        auto* caja = new QGroupBox(titulo, this);
        auto* l = new QGridLayout(caja);
        l->addWidget(new QLabel(QStringLiteral("Código:"), caja), 0, 0);
        l->addWidget(codigo, 0, 1);
        l->addWidget(buscar, 0, 2);
        l->addWidget(new QLabel(tituloPrimero, caja), 1, 0);
        l->addWidget(primero, 1, 1);
        l->addWidget(new QLabel(tituloSegundo, caja), 2, 0);
        l->addWidget(segundo, 2, 1);
        l->addWidget(agregar, 2, 2);
        l->addWidget(producto, 3, 0, 1, 3);
        l->addWidget(g, 4, 0, 1, 3);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(new QLabel(QStringLiteral("Total:"), caja));
        pie->addWidget(total);
        l->addLayout(pie, 5, 0, 1, 3);
        return caja;
    };
    auto* lados = new QHBoxLayout;
    lados->addWidget(lado(QStringLiteral("Producto a cambiar"), grid, Edit1, buscar1, Edit4,
                          QStringLiteral("Precio:"), Edit3, QStringLiteral("Cantidad:"), LblProducto1,
                          BtnAgregar1, LblTotal1));
    // Quantity comes first here, matching buscar, which leaves the focus in it with the price
    // already filled in.
    lados->addWidget(lado(QStringLiteral("Producto que se lleva el cliente"), grid2, Edit2, buscar2, Edit6,
                          QStringLiteral("Cantidad:"), Edit5, QStringLiteral("Precio:"), LblProducto2,
                          BtnAgregar2, LblTotal2));
    auto* pie = new QHBoxLayout;
    pie->addWidget(BtnHistorial);
    pie->addWidget(BtnModificarReporte);
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("Diferencia en Dinero:"), this));
    pie->addWidget(LblDif);
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(lados, 1);
    lay->addLayout(pie);
    ColorearEnfoques(this);
    resize(1100, 600);
}

// Makes the capture possible with Enter alone. Returned side: code, price, quantity, add. Taken
// side: code, quantity, add, with the price box as a detour that leads back to the quantity. After
// an add the focus is in the code box again, ready for the next product.
bool TFrmCambios::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress)
        return TFrmModulo::eventFilter(o, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (k == Qt::Key_F4 && (o == Edit1 || o == Edit2)) {
        abrirBuscador(o == Edit1 ? 1 : 2);
        return true;
    }
    if (!enter)
        return TFrmModulo::eventFilter(o, ev);
    // Enter on a blank code opens the picker, as F4 does; with a text it looks that code up.
    if (o == Edit1 || o == Edit2) {
        const auto* e = static_cast<QLineEdit*>(o);
        if (e->text().trimmed().isEmpty())
            abrirBuscador(o == Edit1 ? 1 : 2);
        else
            buscar(o == Edit1);
    } else if (o == Edit4) {
        Edit3->setFocus();
    } else if (o == Edit5) {
        Edit6->setFocus();
    } else if (o == Edit3) {
        AcAgregaracambiarExecute();
    } else if (o == Edit6) {
        AcAgregarsellevaExecute();
    }
    // Enter is consumed after being handled, so the box does not process it a second time.
    return true;
}

void TFrmCambios::abrirBuscador(int opcion) {
    if (!FrmBuscaProductos)
        return;
    // The picker is shared between windows: `ventana` tells it which receiver gets the choice, and
    // the option comes back in the choice to tell the side. Both must be set before it is shown.
    FrmBuscaProductos->ventana = kCallerCambios;
    FrmBuscaProductos->Opcion = opcion;
    FrmBuscaProductos->Mostrar();
}

void TFrmCambios::AcBuscaracambiarExecute() {
    abrirBuscador(1);
}

void TFrmCambios::AcBuscarAllevarExecute() {
    abrirBuscador(2);
}

void TFrmCambios::BuscaProducto() {
    buscar(true);
}

void TFrmCambios::BuscaProducto2() {
    buscar(false);
}

// Looks up the code of one side, `true` being the returned one, and prepares that side's boxes for
// the add. A blank code does nothing and leaves any pending product in place.
void TFrmCambios::buscar(bool devuelto) {
    QLineEdit* codigo = devuelto ? Edit1 : Edit2;
    if (codigo->text().trimmed().isEmpty())
        return;
    try {
        producto_ = Cambios.BuscarProducto(codigo->text());
    } catch (const DbError& e) {
        // Drops the product of an earlier lookup, which could otherwise be added under the code
        // that has just failed. A code that is not found empties it too, through the assignment
        // above.
        producto_.reset();
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!producto_) {
        dialogs().message(QStringLiteral("No existe el producto"));
        // The wrong code is left selected, so the next one typed or scanned replaces it.
        codigo->setFocus();
        codigo->selectAll();
        return;
    }
    (devuelto ? Precio1 : Precio2) = producto_->Precio1;
    (devuelto ? LblProducto1 : LblProducto2)->setText(producto_->Nombre);
    // Up to 15 significant digits and no trailing zeros: 12.5 gives "12.5". The default of 6
    // digits would turn 1234.567 into 1234.57 and change the price.
    const QString precio = QString::number(producto_->PrecioNeto, 'g', 15);
    // A returned product stops at its price, so it can be adjusted; a taken one goes straight to
    // the quantity.
    if (devuelto) {
        Edit4->setText(precio);
        Edit4->setFocus();
    } else {
        Edit5->setText(precio);
        Edit6->setFocus();
    }
}

void TFrmCambios::AcAgregaracambiarExecute() {
    agregar(true);
}

void TFrmCambios::AcAgregarsellevaExecute() {
    agregar(false);
}

// Turns the pending product and the two boxes of one side into a line. The list, the grid row and
// the side's total have to change together, since the list is what gets recorded and the others
// are what the user sees. Each amount is rounded as money before it joins the total.
void TFrmCambios::agregar(bool devuelto) {
    QLineEdit* codigo = devuelto ? Edit1 : Edit2;
    QLineEdit* cantidadCaja = devuelto ? Edit3 : Edit6;
    QLineEdit* precioCaja = devuelto ? Edit4 : Edit5;
    // A line without a product could never be recorded.
    if (!producto_) {
        dialogs().message(QStringLiteral("Primero busca el producto. Gracias!"));
        codigo->setFocus();
        return;
    }
    // Both boxes are checked before anything changes, so a refusal leaves the capture as it was.
    // The reads below take their values without a test and rely on this check.
    if (!CajasCifrasValidas({{cantidadCaja, QStringLiteral("Cantidad"), TTipoCifra::CantidadMayorACero},
                             {precioCaja, QStringLiteral("Precio"), TTipoCifra::Importe}}))
        return;
    // As the counter sells it, to three decimals: the line shows and moves what the exchange stores.
    const double tecleada = *LeeCifraCaja(cantidadCaja->text(), {}, TTipoCifra::CantidadMayorACero).Cantidad;
    // A typed 1.2347 becomes 1.235, and the amount is worked out from the rounded quantity. The
    // price is used as it was read.
    const double cantidad = RedondeaDigitos(tecleada, 3);
    const double precio = *LeeCifraCaja(precioCaja->text(), {}, TTipoCifra::Importe).Cantidad;
    QTableWidget* g = devuelto ? grid : grid2;
    std::vector<TRenglonCambio>& lineas = devuelto ? Devueltos : Llevados;
    lineas.push_back({producto_->Id, producto_->Nombre, cantidad, precio});
    // The blank last row receives the line: in an empty grid with 1 row that is row 0.
    const int fila = g->rowCount() - 1;
    // The cells follow the column order of rejillaCambios. The quantity keeps the user's own
    // writing, such as "2.50", unless rounding changed its value; then the rounded number is
    // shown.
    const QStringList celdas = {QString(),
                                cantidad == tecleada ? cantidadCaja->text() : QString::number(cantidad),
                                producto_->Nombre,
                                TextoMoneda(precio),
                                TextoMoneda(cantidad * precio),
                                QStringLiteral("%1/%2").arg(producto_->Id).arg(producto_->CodigoDeBarras),
                                QString::number(producto_->Existencia),
                                devuelto ? precioCaja->text() : QString::number(precio, 'g', 15),
                                QString::number(producto_->Id)};
    for (int c = 0; c < celdas.size(); ++c)
        g->setItem(fila, c, new QTableWidgetItem(celdas[c]));
    (devuelto ? totaldev : totalcom) += RedondeaMoneda(cantidad * precio);
    (devuelto ? LblTotal1 : LblTotal2)->setText(TextoMoneda(devuelto ? totaldev : totalcom));
    // Adds the next blank row: after a line in row 0 the grid has 2 rows.
    g->setRowCount(fila + 2);
    for (QLineEdit* e : {codigo, cantidadCaja, precioCaja})
        e->clear();
    (devuelto ? LblProducto1 : LblProducto2)->clear();
    // The product is used up, so pressing add again asks for a new lookup instead of repeating the
    // line.
    producto_.reset();
    mostrarDif();
    g->setCurrentCell(fila, 1);
    codigo->setFocus();
}

// Returned minus taken: 150 returned against 200 taken gives -50, a difference for the customer to
// pay, on a red background. Zero or more shows green. The subtraction is rounded again so that
// tiny floating-point remainders cannot turn an even exchange negative.
void TFrmCambios::mostrarDif() {
    Dif = RedondeaMoneda(totaldev - totalcom);
    LblDif->setText(TextoMoneda(Dif));
    QPalette pal = LblDif->palette();
    pal.setColor(QPalette::Window, Dif < 0 ? QColor(255, 151, 151) : QColor(192, 220, 192));
    LblDif->setPalette(pal);
}

// Grids, lists and totals are emptied together. A list that kept its lines while its grid looked
// empty would record them with the next exchange. The pending product goes too, so nothing can be
// added without a new lookup.
void TFrmCambios::limpiar() {
    for (QTableWidget* g : {grid, grid2}) {
        g->clearContents();
        g->setRowCount(1);
    }
    Devueltos.clear();
    Llevados.clear();
    totaldev = totalcom = Dif = 0;
    for (QLabel* l : {LblTotal1, LblTotal2, LblDif, LblProducto1, LblProducto2})
        l->clear();
    producto_.reset();
}

void TFrmCambios::AcAceptarExecute() {
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer realizar el cambio?")))
        return;
    // With no result the method stops before clearing, so the captured lines stay on screen.
    const auto g = Cambios.Registrar(Devueltos, Llevados);
    if (!g)
        return;
    // Cleared before printing, so a printing failure cannot leave an exchange on screen that is
    // already recorded and could be accepted again.
    limpiar();
    // Recorded: a printer that fails is told, never undoes it.
    try {
        Cambios.ImprimirTicket(g->Id);
        // Printed just when the recording returned a Vale, and after the ticket.
        if (g->Vale)
            Cambios.ImprimirVale(g->Id, *g->Vale);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmCambios::AcCancelarExecute() {
    // Until it is accepted the capture lives in this window alone, so dropping it needs no change
    // in the database.
    if (dialogs().ask(QStringLiteral("Estas seguro de querer eliminar todo lo capturado?")))
        limpiar();
}

void TFrmCambios::AcHistorialExecute() {
    // Made anew at each opening, so it shows the exchanges recorded up to that moment. It is
    // filled before it is shown, and if loading fails it still opens after the message.
    TFrmHistorialCambios historial(principal, this);
    historial.Cargar();
    historial.exec();
}

void TFrmCambios::AcModificarReporteExecute() {
    // The template follows the configured sales printer type: 1 opens CambioMini and 2 opens
    // CambioLaser. With any other value there is no template to edit here and nothing opens.
    if (principal.ConfImpVenta != 1 && principal.ConfImpVenta != 2)
        return;
    const QString nombre =
        principal.ConfImpVenta == 1 ? QStringLiteral("CambioMini") : QStringLiteral("CambioLaser");
    // The latest exchange supplies the data the designer works with.
    const int ultimo = Cambios.UltimoCambio();
    TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(nombre),
                            Cambios.DatosTicket(ultimo), this);
    disenador.exec();
}

// ---- History -------------------------------------------------------------------------------------

TFrmHistorialCambios::TFrmHistorialCambios(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    using C = TModeloFilas::Columna;
    setWindowTitle(QStringLiteral("Historial Cambios de Mercancía"));
    // The "Id" column is read by name to load the detail and to reprint, so it has to keep that
    // name.
    QCambios = new TModeloFilas({C{QStringLiteral("Id")}, C{QStringLiteral("Fecha")},
                                 C{QStringLiteral("Total"), {}, TModeloFilas::Formato::Moneda}},
                                this);
    QDetalle = new TModeloFilas({C{QStringLiteral("Codigo")}, C{QStringLiteral("Nombre")},
                                 C{QStringLiteral("Cantidad")},
                                 C{QStringLiteral("Precio"), {}, TModeloFilas::Formato::Moneda}},
                                this);
    const auto rejillaLista = [this](const char* nombre, TModeloFilas* m) {
        auto* g = new QTableView(this);
        g->setObjectName(QString::fromLatin1(nombre));
        g->setModel(m);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    DBGrid1 = rejillaLista("DBGrid1", QCambios);
    DBGrid2 = rejillaLista("DBGrid2", QDetalle);
    // The selection model exists once the view has its model, so this comes after rejillaLista.
    // Giving DBGrid1 another model later would create a new selection model and lose this
    // connection.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { detalle(); });
    BtnReimprimir = Boton("BtnReimprimir", QStringLiteral("Reimprimir"), this);
    connect(BtnReimprimir, &QPushButton::clicked, this, &TFrmHistorialCambios::BtnReimprimirClick);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(DBGrid1, 1);
    lay->addWidget(new QLabel(QStringLiteral("Detalle"), this));
    lay->addWidget(DBGrid2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnReimprimir);
    lay->addLayout(botones);
    resize(640, 520);
}

void TFrmHistorialCambios::Cargar() {
    try {
        TCambios(principal_).CargarHistorial(*QCambios);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Choosing the first row normally loads its detail through the signal.
    if (QCambios->rowCount() > 0)
        DBGrid1->setCurrentIndex(QCambios->index(0, 0));
    // Covers the cases without a signal: an empty list, or a current row that did not change. The
    // detail is then brought into line with the list all the same.
    detalle();
}

void TFrmHistorialCambios::detalle() {
    const QModelIndex i = DBGrid1->currentIndex();
    // Emptied before anything can return or fail, so the lines of another exchange never stay
    // under the current one.
    QDetalle->Vaciar();
    if (!i.isValid())
        return;
    try {
        TCambios(principal_).CargarDetalle(*QDetalle, QCambios->valor(i.row(), QStringLiteral("Id")).toInt());
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// Prints the ticket of the list's current exchange and nothing else; a Vale that came with it is
// not printed from here. Without a current row it does nothing.
void TFrmHistorialCambios::BtnReimprimirClick() {
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    try {
        TCambios(principal_).ImprimirTicket(QCambios->valor(i.row(), QStringLiteral("Id")).toInt());
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
