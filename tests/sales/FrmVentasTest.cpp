/*
 * Drives the sales window as a cashier would, by typing or scanning codes, pressing keys and
 * clicking, and compares the grid cells, the total labels, the focus and the dialogs with fixed
 * expectations. A test usually seeds products and customers and changes settings on the main
 * window, opens a sales window with abrir(), feeds it codes with escanear() and reads it back with
 * celda() and the label texts. Dialogs never wait for a person: answers are queued in dialogos
 * beforehand, and the messages shown are read from it afterwards. The main window and dialogos
 * last through a whole test, so loops over several cases reset the settings, clear the messages or
 * count them before acting.
 */
#include "PantallaPrueba.h"

#include "sales/PanelCobro.h"
#include "shell/Modulos.h"
#include "shell/Sistema.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>

using namespace platform::db;

namespace prueba {
namespace {

// Adds nothing to the screen fixture. It gives these tests a suite name of their own, which TEST_P
// and the instantiation at the end both need.
class FrmVentasTest : public PantallaPrueba {};

// One code entry and what the cashier sees afterwards on line 1.
struct CasoCodigo {
    // Printed through SCOPED_TRACE, so a failure inside the loop tells which case it came from.
    const char* nombre;
    // Runs after the settings are reset and before the window opens; may be empty when the case
    // needs no special setting.
    std::function<void(TFrmPrincipal&)> ajustes;
    QStringList codigos;
    // Product lines expected on the ticket, without the heading row and the empty last row: 1 here
    // means a RowCount() of 3.
    int lineas;
    // Must keep the order in which the loop gathers the cells: quantity, product, price, total,
    // key. Not compared when no line is expected.
    QStringList linea1; // columns 1 to 4 and 8
    // Total of the whole ticket, which differs from the total in linea1 when there are several
    // lines: two lines of $10.00 give $20.00.
    QString total;
    // An empty text is itself a check: it means that the codes must not bring up any dialog.
    QString mensaje;
};

// Runs a table of codes, each case in a fresh window. The products below exist to trigger one rule
// each; product 750, which several cases use, is not created here and sells at $11.60, tax
// included.
TEST_P(FrmVentasTest, CodigosComoLosEscaneaElCajero) {
    // With Grabable false the price reaches the line as it is: 1.5 of this product at 100.0 gives
    // $150.00. Products that leave Grabable out get 16% on top, as 771 does, going from 1.0 to
    // $1.16.
    producto(123, {{QStringLiteral("Nombre"), QStringLiteral("Queso")},
                   {QStringLiteral("TipoProducto"), 2},
                   {QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 100.0}});
    // A barcode as long as a weight label, with digits in the same places but letters in front.
    // Read as a label it would weigh 1.5; the case expects a plain barcode match with quantity 1.
    producto(124, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("AB00124015005")},
                   {QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 5.0}});
    producto(751, {{QStringLiteral("Inactivo"), true}, {QStringLiteral("Precio1"), 10.0}});
    // One unit in stock, so the first scan sells it and the second is refused. It is also the
    // component that product 770 lacks.
    producto(752, {{QStringLiteral("Existencia"), 1.0}, {QStringLiteral("Precio1"), 10.0}});
    // Priced in dollars: the 10.0 must appear as $200.00, which is an exchange rate of 20.
    producto(753, {{QStringLiteral("Dolares"), true},
                   {QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 10.0}});
    // Wholesale starts at 3 units: two of them cost 2 x 10.00 = $20.00, while three cost 3 x 8.00
    // = $24.00, and the lines already on the ticket are repriced as well.
    producto(754, {{QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 10.0},
                   {QStringLiteral("Precio2"), 8.0},
                   {QStringLiteral("MayoreoP2"), true},
                   {QStringLiteral("MayoreoP2Cantidad"), 3.0}});
    // This barcode is also the number 750 padded with zeros, so the code fits two products.
    // ConfBarrasPrioritario at 1 must make the barcode win and give product 760 at $7.00.
    producto(760, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("0000750")},
                   {QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 7.0}});
    producto(770, {{QStringLiteral("TipoProducto"), 3}, {QStringLiteral("Precio1"), 30.0}});
    // One unit of 770 uses two of product 752, which has a stock of 1, so even a single sale falls
    // short and the message names the component instead of the product.
    sql(QStringLiteral("INSERT INTO Tbl_App_Componentes (Id, Producto, Componente, Cantidad, Sincronizado) "
                       "VALUES (1, 770, 752, 2, FALSE)"));
    // TiempoResurtido carries the minimum purchase here: a single unit is refused with the number
    // 5 in the message, and "5*771" passes at 5 x $1.16 = $5.80.
    producto(771, {{QStringLiteral("TiempoResurtido"), 5}, {QStringLiteral("Precio1"), 1.0}});
    producto(772, {{QStringLiteral("TipoProducto"), 4}, {QStringLiteral("Precio1"), 1.0}});
    // Layout of a weight label, with positions counted from 1. In "0200123015005" the prefix is
    // 02, the five digits from position 3 are 00123, product 123, and the five from position 8 are
    // 01500, which with two whole digits read as 01.500, or 1.5.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_EAN13 (Nombre, Longitud, IdentificadorLong, Identificador, "
        "PLUPosicion, PLULongitud, PesoPosicion, PesoEnteros, PesoLongitud) VALUES ('Báscula 02', "
        "13, 2, '02', 3, 5, 8, 2, 5)"));
    // With ConfInventarios at 0 the cases below expect a sale without stock to be refused; the
    // loop sets it back to 1 for the others.
    const auto sinExistencias = [](TFrmPrincipal& c) { c.ConfInventarios = 0; };
    const auto plu = [](TFrmPrincipal& c) { PLUDeEjemplo(c); };
    const QString refresco = QStringLiteral("Refresco de cola");
    // The cases do not depend on one another, since settings and window are renewed for each.
    // Where several codes are listed they go on the same ticket, in order.
    const std::vector<CasoCodigo> casos{
        {"codigo de barras",
         {},
         {"7501055300075"},
         1,
         {"1", refresco, "$11.60", "$11.60", "750"},
         "$11.60",
         {}},
        {"Id con ceros", {}, {"000750"}, 1, {"1", refresco, "$11.60", "$11.60", "750"}, "$11.60", {}},
        {"cantidad por delante", {}, {"2*750"}, 1, {"2", refresco, "$11.60", "$23.20", "750"}, "$23.20", {}},
        {"etiqueta de peso",
         plu,
         {"2000123015005"},
         1,
         {"1.5", "Queso", "$100.00", "$150.00", "123"},
         "$150.00",
         {}},
        {"formato de etiqueta guardado",
         [](TFrmPrincipal& c) { c.ConfEAN13 = QStringLiteral("1"); },
         {"0200123015005"},
         1,
         {"1.5", "Queso", "$100.00", "$150.00", "123"},
         "$150.00",
         {}},
        {"prefijo no numérico con PLU",
         plu,
         {"AB00124015005"},
         1,
         {"1", "Artículo 124", "$5.00", "$5.00", "124"},
         "$5.00",
         {}},
        {"genérico sin IVA",
         {},
         {"0"},
         1,
         {"1", "Producto Genérico sin IVA", "$0.00", "$0.00", "0"},
         "$0.00",
         {}},
        {"genérico con IVA",
         {},
         {"00s"},
         1,
         {"1", "Producto Genérico con IVA", "$0.00", "$0.00", "00"},
         "$0.00",
         {}},
        {"código desconocido", {}, {"987654"}, 0, {}, "$0.00", "El producto no existe!, Gracias!"},
        {"inactivo", {}, {"751"}, 0, {}, "$0.00", "El producto esta inactivo!, Gracias!"},
        {"sin existencia",
         [](TFrmPrincipal& c) { c.ConfInventarios = 0; },
         {"752", "752"},
         1,
         {"1", "Artículo 752", "$11.60", "$11.60", "752"},
         "$11.60",
         "No hay suficientes productos en existencia, gracias!"},
        {"componente sin existencia",
         sinExistencias,
         {"770"},
         0,
         {},
         "$0.00",
         "No hay existencias suficientes del insumo: Artículo 752"},
        {"mínimo de compra",
         {},
         {"771"},
         0,
         {},
         "$0.00",
         "Este producto cuenta con mínimo de compra, por favor introducir mínimo: 5"},
        {"mínimo alcanzado", {}, {"5*771"}, 1, {"5", "Artículo 771", "$1.16", "$5.80", "771"}, "$5.80", {}},
        {"insumo",
         {},
         {"772"},
         0,
         {},
         "$0.00",
         "El producto es un insumo y por lo tanto no puede venderse!, Gracias!"},
        {"dólares", {}, {"753"}, 1, {"1", "Artículo 753", "$200.00", "$200.00", "753"}, "$200.00", {}},
        {"bajo el mayoreo",
         {},
         {"754", "754"},
         2,
         {"1", "Artículo 754", "$10.00", "$10.00", "754"},
         "$20.00",
         {}},
        {"mayoreo en líneas separadas",
         {},
         {"754", "754", "754"},
         3,
         {"1", "Artículo 754", "$8.00", "$8.00", "754"},
         "$24.00",
         {}},
        {"mayoreo sumado",
         [](TFrmPrincipal& c) { c.ConfSumarProductos = QStringLiteral("1"); },
         {"754", "754", "754"},
         1,
         {"3", "Artículo 754", "$8.00", "$24.00", "754"},
         "$24.00",
         {}},
        {"código de barras primero",
         [](TFrmPrincipal& c) { c.ConfBarrasPrioritario = 1; },
         {"0000750"},
         1,
         {"1", "Artículo 760", "$7.00", "$7.00", "760"},
         "$7.00",
         {}},
    };
    for (const CasoCodigo& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The main window outlives the case, so what a previous ajustes changed must be undone
        // here. A setting that a new case touches has to be added to this list, or it will leak
        // into the cases after it.
        p->PLUAct = 0;
        p->ConfInventarios = 1;
        p->ConfSumarProductos = QStringLiteral("0");
        p->ConfBarrasPrioritario = 0;
        p->ConfEAN13.clear();
        // Calling an empty std::function throws, and many cases leave this one empty.
        if (caso.ajustes)
            caso.ajustes(*p);
        // Opened after the settings are in place, and anew for each case, so that the ticket
        // starts empty.
        TFrmVentas* v = abrir();
        ASSERT_NE(v, nullptr);
        // The messages pile up over the cases, so silence can only be proved by comparing the
        // count before and after.
        const qsizetype antes = dialogos.messages().size();
        for (const QString& codigo : caso.codigos)
            escanear(v, codigo);
        // The two extra rows are the heading, counted as row 0, and the empty row that follows the
        // last product.
        EXPECT_EQ(v->RowCount(), caso.lineas + 2);
        // With no product on the ticket, row 1 is the empty last row and there is nothing to
        // compare.
        if (caso.lineas > 0) {
            const QStringList vista{celda(v, 1, TFrmVentas::ColCantidad),
                                    celda(v, 1, TFrmVentas::ColProducto), celda(v, 1, TFrmVentas::ColPrecio),
                                    celda(v, 1, TFrmVentas::ColTotal), celda(v, 1, TFrmVentas::ColClave)};
            EXPECT_EQ(vista, caso.linea1);
        }
        EXPECT_EQ(v->Label3->text(), caso.total);
        EXPECT_TRUE(celda(v, v->RowCount() - 1, TFrmVentas::ColClave).isEmpty()) << "la última fila va vacía";
        // For an expected message only the last one is compared, because earlier codes of the same
        // case may have been accepted, as the first 752 is.
        if (caso.mensaje.isEmpty())
            EXPECT_EQ(dialogos.messages().size(), antes) << dialogos.lastMessage().toStdString();
        else
            EXPECT_EQ(dialogos.lastMessage(), caso.mensaje);
    }
}

// Every quantity that reaches a line passes the quantity box's check, with its message, whatever
// brought it: the box, the part before "*", a merge into the product's line. A quantity below zero
// is told why (returns go through the cancellations window), and one that rounds to nothing adds
// no line of $0.00.
TEST_P(FrmVentasTest, CadaCantidadPasaLaRevisionDeSuCaja) {
    // Builds the full text from its reason, so the cases below differ only in the part that
    // matters. The reason has accented letters, hence fromUtf8.
    const auto no = [](const char* motivo) {
        return QStringLiteral("La cantidad de \"Cantidad\" %1, gracias!").arg(QString::fromUtf8(motivo));
    };
    const QString negativa =
        no("no puede ser negativa: una devolución se hace en la ventana de Cancelaciones");
    const QString nada = no("debe ser mayor a cero (se venden a lo más tres decimales)");
    const struct {
        // Text left in the quantity box before the code is entered; it counts when the code brings
        // no quantity of its own before "*".
        const char* caja;
        const char* codigo;
        // The one message expected. Several limits meet here: 0.00001 has too many decimals,
        // 0.0004 has an allowed four but rounds to 0.000 at three, and 9999999999 is a valid
        // quantity whose total at $11.60 goes past the limit for the sale.
        QString mensaje;
    } casos[] = {
        {"1", "1e15*750", no("no es válida, por favor corrígela")},
        {"1", "1e300*750", no("no es válida, por favor corrígela")},
        {"1", "10000000000*750", no("no puede pasar de 9,999,999,999.99")},
        {"1", "0.00001*750", no("lleva a lo más 4 decimales, por favor corrígela")},
        {"1", "0.0004*750", nada},
        {"1", "0.0004*0", nada},
        {"0", "750", nada},
        {"0", "00", nada},
        {"1", "-5*750", negativa},
        {"-5", "750", negativa},
        {"-5", "0", negativa},
        {"1", "9999999999*750",
         QStringLiteral("El total de la venta no puede pasar de $9,999,999,999.99, gracias!")},
    };
    // Set to the value that does not bring the stock refusals of the codes test, so that the
    // quantity check is what answers.
    p->ConfInventarios = 1;
    // One window serves all the cases, which works because a refused code leaves the ticket empty.
    TFrmVentas* v = abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " / " + c.codigo);
        // Written again for each case, so that nothing left by the refused code before it counts
        // as this case's quantity.
        v->TxtCantidad->setText(QString::fromLatin1(c.caja));
        // Cleared so that the comparison after the scan proves exactly one dialog, not merely that
        // the right one was among them.
        dialogos.shown.clear();
        escanear(v, QString::fromLatin1(c.codigo));
        EXPECT_EQ(dialogos.shown, QStringList{c.mensaje});
        EXPECT_EQ(v->Ticket.Cuenta(), 0);
        EXPECT_EQ(v->Label3->text(), QStringLiteral("$0.00"));
    }

    // Merged into the product's line, the sum is what is checked: the line keeps its unit.
    p->ConfSumarProductos = QStringLiteral("1");
    // From here on the ticket holds one unit, the starting point for the two merges that must
    // fail.
    v->TxtCantidad->setText(QStringLiteral("1"));
    escanear(v, QStringLiteral("750"));
    ASSERT_EQ(v->Ticket.Cuenta(), 1);
    dialogos.shown.clear();
    // This quantity is allowed by itself, but 1 + 9,999,999,999 = 10,000,000,000 is above
    // 9,999,999,999.99, so the refusal shows that the sum was checked.
    escanear(v, QStringLiteral("9999999999*750"));
    EXPECT_EQ(dialogos.shown, QStringList{no("no puede pasar de 9,999,999,999.99")});
    // Now the sum, 1,000,000,000, is a valid quantity, and it is the money that goes too far: at
    // $11.60 each it comes to $11,600,000,000.00.
    escanear(v, QStringLiteral("999999999*750"));
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("El total de la venta no puede pasar de $9,999,999,999.99, gracias!"));
    ASSERT_EQ(v->Ticket.Cuenta(), 1);
    // Both refused merges must leave the line as it was; a quantity written before the check would
    // show up here.
    EXPECT_DOUBLE_EQ(v->Ticket.Linea(0).Cantidad, 1);
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$11.60"));
}

TEST_P(FrmVentasTest, VentanaNuevaYUnaMasPorCadaApertura) {
    // Saved before either window opens, so that both start with 2 in the quantity box.
    p->Configuracion->GuardarConf(QStringLiteral("CantidadDefaultVentas"), QStringLiteral("2"), QVLocal);
    TFrmVentas* primera = abrir();
    TFrmVentas* segunda = abrir();
    ASSERT_NE(primera, nullptr);
    EXPECT_NE(primera, segunda);
    // The global pointer follows the window opened last; the first one stays alive but is no
    // longer reached through it.
    EXPECT_EQ(FrmVentas, segunda);
    // An empty ticket still has two rows: the heading and the blank one waiting for a product.
    EXPECT_EQ(segunda->RowCount(), 2);
    EXPECT_EQ(segunda->TxtCantidad->text(), QStringLiteral("2"));
    EXPECT_EQ(segunda->CmbPrecio->currentText(), QStringLiteral("Precio 1"));
    EXPECT_EQ(segunda->grid->model()->columnCount(), 12);
    EXPECT_EQ(segunda->grid->model()->headerData(TFrmVentas::ColProducto, Qt::Horizontal).toString(),
              QStringLiteral("Producto"));
    EXPECT_TRUE(segunda->grid->isColumnHidden(TFrmVentas::ColPrecioBruto));
    // A recalculation without products must give zero amounts and not blank labels.
    segunda->ActualizaSuma(0, 0);
    EXPECT_EQ(segunda->Label3->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(segunda->LblCantidadArticulos->text(), QStringLiteral("0"));
    escanear(segunda, QStringLiteral("750"));
    EXPECT_EQ(celda(segunda, 1, TFrmVentas::ColCantidad), QStringLiteral("2"));
    // After a sale the box goes back to the configured default, 2, and not to a fixed 1.
    EXPECT_EQ(segunda->TxtCantidad->text(), QStringLiteral("2"));
    EXPECT_EQ(celda(primera, 1, TFrmVentas::ColCantidad), QString()) << "cada ventana lleva su ticket";
}

TEST_P(FrmVentasTest, TotalesEnDolaresYConOtraTasa) {
    // Inserted before the window opens, because the tax box is searched for this name further
    // down.
    sql(QStringLiteral("INSERT INTO Tbl_App_Impuestos (Nombre, Porcentaje) VALUES ('Exento', 0)"));
    producto(100, {{QStringLiteral("Grabable"), false}, {QStringLiteral("Precio1"), 100.0}});
    p->ConfTipoCambio = 30;
    p->ConfMuestraDolares = 1;
    // The exchange rate and the dollar display are set by now, so the window opens with both in
    // force.
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("100"));
    escanear(v, QStringLiteral("750"));
    // 100.00 without tax plus 10.00 with 16% gives 100.00 + 11.60 = 111.60, and the tax label
    // shows just the 1.60 of the second line.
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$111.60"));
    EXPECT_EQ(v->LblIVA->text(), QStringLiteral("$1.60"));
    EXPECT_EQ(v->LblCantidadArticulos->text(), QStringLiteral("2"));
    EXPECT_EQ(v->Label29->text(), QStringLiteral("$3.73 Dólares"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColNumero), QStringLiteral("1"));
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColNumero), QStringLiteral("2"));
    // The column joins the product number and its barcode with a slash.
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColCodigo), QStringLiteral("750/7501055300075"));

    const int exento = v->CmbImpuestos->findText(QStringLiteral("Exento"));
    // findText gives -1 when the name is missing, and setting that index would clear the selection
    // instead of choosing a rate.
    ASSERT_GE(exento, 0);
    // Choosing another rate reprices what is already on the ticket: the second line drops from
    // $11.60 to $10.00, and the total becomes 100.00 + 10.00.
    v->CmbImpuestos->setCurrentIndex(exento);
    EXPECT_EQ(v->Ticket.IVAConf, 0);
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColPrecio), QStringLiteral("$10.00"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$110.00"));
}

// As the line editors leave a generic line: its price of record changed on the ticket.
TEST_P(FrmVentasTest, RecalculoConservaElPrecioDeLasLineasGenericas) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("0"));
    escanear(v, QStringLiteral("00"));
    escanear(v, QStringLiteral("2*750"));
    // Linea() counts from 0 while celda() counts product rows from 1, so Linea(0) is the line
    // shown in row 1.
    v->Ticket.Linea(0).PrecioBruto = 50;
    v->Ticket.Linea(1).PrecioBruto = 100;
    // The generic lines must keep the prices just written. The first has no tax and stays at
    // 50.00, the second becomes 100 x 1.16 = 116.00, and with 2 x 11.60 the total is 189.20.
    v->ActualizaSuma(0, 0);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColTotal), QStringLiteral("$50.00"));
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColTotal), QStringLiteral("$116.00"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$189.20"));
    // Touches the lines of product 750 alone. Its total goes from $23.20 to $11.60, that is $5.80
    // for each of its 2 units, or 5.00 plus 16%, while the generic line keeps its $50.00.
    v->ActualizaSuma(750, 5);
    EXPECT_EQ(celda(v, 3, TFrmVentas::ColTotal), QStringLiteral("$11.60"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColTotal), QStringLiteral("$50.00"));
    // Units and not lines are counted: 1 + 1 + 2.
    EXPECT_EQ(v->LblCantidadArticulos->text(), QStringLiteral("4"));
}

TEST_P(FrmVentasTest, CantidadDesdeSuCajaYProductoPesadoSinBascula) {
    producto(200, {{QStringLiteral("Pesado"), true},
                   {QStringLiteral("TipoProducto"), 2},
                   {QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 40.0}});
    TFrmVentas* v = abrir();
    // With no scale to give the weight, the code adds no line: it waits in its box while the focus
    // moves to the quantity.
    escanear(v, QStringLiteral("200"));
    EXPECT_EQ(v->RowCount(), 2) << "el peso se teclea";
    EXPECT_EQ(p->focusWidget(), v->TxtCantidad);
    // The box already holds a quantity; selecting it makes the typed weight replace it instead of
    // being added to its digits.
    v->TxtCantidad->selectAll();
    QTest::keyClicks(v->TxtCantidad, QStringLiteral("0.75"));
    // Enter in the quantity box finishes the pending code, at 0.75 x 40.00 = $30.00.
    QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(v->EnviaCodigo, QStringLiteral("cantidad"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("0.75"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColTotal), QStringLiteral("$30.00"));
    // Both boxes must be ready for the next product, or the old code or weight would carry over
    // into the next sale.
    EXPECT_TRUE(v->TxtCodigo->text().isEmpty());
    EXPECT_EQ(v->TxtCantidad->text(), QStringLiteral("1"));
}

TEST_P(FrmVentasTest, CantidadAntesDelProductoYAlmacen) {
    // With this setting even a product sold by the unit asks for its quantity first, so the scan
    // alone leaves the ticket empty.
    p->ConfCategorias = 1;
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    EXPECT_EQ(v->RowCount(), 2);
    EXPECT_EQ(p->focusWidget(), v->TxtCantidad);
    v->TxtCantidad->setText(QStringLiteral("4"));
    QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("4"));

    // Checking the warehouse box without choosing one must stop the next code, and the ticket
    // keeps the single line it had.
    v->ChkAlmacen->setChecked(true);
    escanear(v, QStringLiteral("4*750"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un almacen! Gracias!"));
    EXPECT_EQ(v->RowCount(), 3);
}

TEST_P(FrmVentasTest, SinPermisoNingunCodigoGenerico) {
    // A row with Opcion 0 takes the module away from user 1. It is written before the window
    // opens.
    sql(QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (1, :modulo, 0)"),
        {{QStringLiteral("modulo"), int(ModBloquearProductoGenerico)}});
    TFrmVentas* v = abrir();
    // The forms with a quantity in front are here because the permission must hold after "*" is
    // split off, not just for the bare codes.
    for (const char* codigo : {"0", "00", "00s", "3*0", "2*00s"}) {
        SCOPED_TRACE(codigo);
        const qsizetype antes = dialogos.messages().size();
        escanear(v, QString::fromLatin1(codigo));
        // Exactly one more message per code; comparing the text alone could be satisfied by the
        // message of the code before.
        EXPECT_EQ(dialogos.messages().size(), antes + 1);
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral("No tienes el permiso de utilizar el código del producto genérico!"));
        EXPECT_EQ(v->RowCount(), 2);
    }
}

TEST_P(FrmVentasTest, TarjetasDeClienteYMonedero) {
    MonederoDeEjemplo(*p);
    // The customer's price level is 2 and a wallet code is set, so that loading the card can be
    // seen to change both.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Clientes (Id, Nombre, Direccion, Numeroext, Numeroint, Colonia, "
        "Telefono, Precio, Monedero, Descuento) VALUES (7, 'Juana Pérez', 'Hidalgo', '12', 'B', "
        "'Centro', '555', 2, 'MO000007', 0)"));
    TFrmVentas* v = abrir();
    // The code for a wallet deposit means nothing until a wallet is chosen, so it is refused and
    // adds no line.
    escanear(v, QStringLiteral("000"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No hay ningún monedero seleccionado!"));
    EXPECT_EQ(v->RowCount(), 2);

    // A number between two "CC" marks is a customer card. It loads the customer, the address, the
    // price level and the wallet in one go.
    escanear(v, QStringLiteral("CC7CC"));
    EXPECT_EQ(v->Ticket.Cliente.Id, 7);
    EXPECT_EQ(v->Label21->text(), QStringLiteral("Juana Pérez"));
    EXPECT_EQ(v->LblDomicilioCliente->text(), QStringLiteral("Hidalgo #12-B Col. Centro"));
    // The index counts from 0, so 1 is the customer's price level 2.
    EXPECT_EQ(v->CmbPrecio->currentIndex(), 1);
    EXPECT_EQ(v->Ticket.IdentificadorMonedero, QStringLiteral("MO000007"));
    EXPECT_FALSE(v->LblMonLabel->isHidden());
    // One row exactly: the wallet must exist after the card is read and must not be registered
    // twice.
    EXPECT_EQ(scalar(p->cnn,
                     QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Monedero WHERE CodigoMonedero = "
                                    ":c"),
                     {{QStringLiteral("c"), QStringLiteral("MO000007")}})
                  .toInt(),
              1);
    // The code refused before is now accepted, since the card brought a wallet with it.
    escanear(v, QStringLiteral("000"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColProducto), QStringLiteral("Abono Monedero Electrónico"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColClave), QStringLiteral("000"));

    // An unknown card must not clear or replace the customer already on the ticket.
    escanear(v, QStringLiteral("CC99CC"));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No se encontró al cliente, lo siento! Intenta de nuevo"));
    EXPECT_EQ(v->Ticket.Cliente.Id, 7);
}

TEST_P(FrmVentasTest, TeclasDeNivelDePrecioYPorPrecio) {
    // The two prices differ on purpose: $50 buys 2.5 units at level 1 but 2 at level 2, so a price
    // level left in the wrong place would show in the quantity.
    producto(300, {{QStringLiteral("TipoProducto"), 2},
                   {QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 20.0},
                   {QStringLiteral("Precio2"), 25.0}});
    TFrmVentas* v = abrir();
    QTest::keyClick(v->TxtCodigo, Qt::Key_F8);
    EXPECT_EQ(v->CmbPrecio->currentText(), QStringLiteral("Precio 2"));
    // One press went from level 1 to 2 and four more must come round to 1, which makes a cycle of
    // five levels.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(v->TxtCodigo, Qt::Key_F8);
    EXPECT_EQ(v->CmbPrecio->currentText(), QStringLiteral("Precio 1"));

    // By price: F3 adds nothing yet; the quantity box takes the money, and Enter gives the line
    // what that money buys.
    QTest::keyClicks(v->TxtCodigo, QStringLiteral("300"));
    QTest::keyClick(v->TxtCodigo, Qt::Key_F3);
    EXPECT_TRUE(v->ChkPorPrecio->isChecked());
    EXPECT_EQ(v->RowCount(), 2);
    EXPECT_EQ(p->focusWidget(), v->TxtCantidad);
    // The old quantity is left selected, so the amount of money typed next replaces it.
    EXPECT_EQ(v->TxtCantidad->selectedText(), v->TxtCantidad->text());
    QTest::keyClicks(v->TxtCantidad, QStringLiteral("50"));
    QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
    // Selling by price lasts for one line; if it stayed on, the next quantity would be taken as
    // money.
    EXPECT_FALSE(v->ChkPorPrecio->isChecked());
    ASSERT_EQ(v->RowCount(), 3);
    // 50.00 / 20.00 = 2.5 units, and the line total is the money that was asked for.
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2.5"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColTotal), QStringLiteral("$50.00"));

    // F3 first and then the code: Enter on the code still asks for the money first.
    v->TxtCodigo->setFocus();
    QTest::keyClick(v->TxtCodigo, Qt::Key_F3);
    // With no code typed there is nothing to price yet, so the focus stays where the code has to
    // go.
    EXPECT_EQ(p->focusWidget(), v->TxtCodigo);
    escanear(v, QStringLiteral("300"));
    EXPECT_EQ(v->RowCount(), 3);
    EXPECT_EQ(p->focusWidget(), v->TxtCantidad);
    // $10 at $20.00 a unit is half a unit, on a line of its own with a total of $10.00.
    QTest::keyClicks(v->TxtCantidad, QStringLiteral("10"));
    QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
    ASSERT_EQ(v->RowCount(), 4);
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColTotal), QStringLiteral("$10.00"));

    // A unit product cannot be sold by price: the fraction is refused first.
    v->TxtCodigo->setFocus();
    QTest::keyClicks(v->TxtCodigo, QStringLiteral("750"));
    QTest::keyClick(v->TxtCodigo, Qt::Key_F3);
    // 50.00 / 11.60 is about 4.31 units, a fraction that product 750 does not allow, so the ticket
    // stays at its two lines.
    QTest::keyClicks(v->TxtCantidad, QStringLiteral("50"));
    QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Este producto no se puede vender en fracciones, gracias"));
    EXPECT_EQ(v->RowCount(), 4);
}

// The ticket's keys from the main keyboard: + and - change the line, Tab moves on.
TEST_P(FrmVentasTest, MasMenosYTabDesdeElTecladoPrincipal) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    v->grid->setFocus();
    v->SeleccionaFila(1);
    // On many layouts the main keyboard's plus needs Shift, so the key must work with that
    // modifier as well as without it, which the next press covers.
    QTest::keyClick(v->grid, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2"));
    QTest::keyClick(v->grid, Qt::Key_Plus);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("3"));
    QTest::keyClick(v->grid, Qt::Key_Minus);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$23.20"));

    v->grid->setFocus();
    // Without the focus on the grid to begin with, the check after Tab would pass without proving
    // anything.
    ASSERT_EQ(p->focusWidget(), v->grid);
    QTest::keyClick(v->grid, Qt::Key_Tab);
    EXPECT_NE(p->focusWidget(), v->grid);
    // The current index is a model row, counted from 0, so this is still the first product line:
    // Tab leaves the grid without moving down it.
    EXPECT_EQ(v->grid->currentIndex().row(), 0);
}

// Each switch of the payment box shows its function key, and that key toggles it.
TEST_P(FrmVentasTest, LasTeclasDelCobroSeVenEnSusSwitches) {
    p->Conf2daopcion = 1;
    p->ConfDiasCreditoV = 7;
    // Credit and the invoice switch need a customer who may buy on credit.
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, Credito, LimiteCredito) VALUES "
                       "(11, 'Al corriente', :si, 1000)"),
        {{QStringLiteral("si"), true}});
    TFrmVentas* v = abrir();
    // The customer has to be on the ticket before the payment box opens, because two of the
    // switches depend on the credit.
    escanear(v, QStringLiteral("CC11CC"));
    escanear(v, QStringLiteral("750"));
    // An empty code with products on the ticket opens the payment box.
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    for (Qt::Key k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) {
        // Qt numbers the function keys in sequence, so F4 gives 3 + 1 = 4 and the caption looked
        // for is "(F4)".
        const QString nombre = QStringLiteral("(F%1)").arg(k - Qt::Key_F1 + 1);
        SCOPED_TRACE(nombre.toStdString());
        QCheckBox* c = nullptr;
        // The switch is found by the key in its caption and not by its name, so a caption that
        // stops matching its key makes the test fail.
        for (QCheckBox* x : v->caja->findChildren<QCheckBox*>())
            if (x->text().endsWith(nombre))
                c = x;
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isVisible());
        // The toggle is proved as off, on, off, which needs it to start off. The second press also
        // leaves it clear for the keys that follow.
        ASSERT_FALSE(c->isChecked());
        // Sent to the amount box, because the keys must work while the cashier is typing there.
        QTest::keyClick(v->caja->TxtCantidadCobro, k);
        EXPECT_TRUE(c->isChecked());
        QTest::keyClick(v->caja->TxtCantidadCobro, k);
        EXPECT_FALSE(c->isChecked());
    }
}

// The customer's address line holds only the parts the customer has, each once.
TEST_P(FrmVentasTest, DomicilioDelClienteSinSeparadoresVacios) {
    // Each row leaves out different parts. The number is joined with "#" and the interior with
    // "-", but with no outer number the interior reads "Int. 4", and a missing phone gives an
    // empty line instead of a bare "Tel.".
    const struct {
        const char *direccion, *ext, *interior, *colonia, *telefono, *domicilio, *telefonoLinea;
    } casos[] = {
        {"Hidalgo", "12", "B", "Centro", "555", "Hidalgo #12-B Col. Centro", "Tel.555"},
        {"Hidalgo", "12", "", "Centro", "", "Hidalgo #12 Col. Centro", ""},
        {"Hidalgo", "", "", "Centro", "", "Hidalgo Col. Centro", ""},
        {"", "", "", "Centro", "", "Col. Centro", ""},
        {"Juárez", "", "4", "", "555", "Juárez Int. 4", "Tel.555"},
    };
    TFrmVentas* v = abrir();
    // Raised before use, so the customers get 21 to 25, one new Id per case in the same table.
    int id = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.domicilio);
        ++id;
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Clientes (Id, Nombre, Direccion, Numeroext, Numeroint, Colonia, "
                "Telefono) VALUES (:id, 'Cliente', :d, :e, :i, :c, :t)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("d"), QString::fromUtf8(c.direccion)},
             {QStringLiteral("e"), QString::fromUtf8(c.ext)},
             {QStringLiteral("i"), QString::fromUtf8(c.interior)},
             {QStringLiteral("c"), QString::fromUtf8(c.colonia)},
             {QStringLiteral("t"), QString::fromUtf8(c.telefono)}});
        escanear(v, QStringLiteral("CC%1CC").arg(id));
        // Stops here if the card was not read; otherwise the labels compared below would still
        // belong to the customer before.
        ASSERT_EQ(v->Ticket.Cliente.Id, id);
        EXPECT_EQ(v->LblDomicilioCliente->text(), QString::fromUtf8(c.domicilio));
        EXPECT_EQ(v->LblColoniaTel->text(), QString::fromUtf8(c.telefonoLinea));
    }
}

TEST_P(FrmVentasTest, CancelarYCerrarConProductos) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    // The permission is taken away with the product already on the ticket, the one condition under
    // which it matters for closing.
    quitarModulo(ModCerrarConProductosCapturados);
    EXPECT_FALSE(v->subVentana()->close());
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No tienes permisos para cerrar la ventana con productos capturados, gracias!"));

    // Queued before the key is pressed, because the question is asked and answered while the key
    // is being handled.
    dialogos.queueYes();
    v->TxtCodigo->setFocus();
    QTest::keyClick(v->TxtCodigo, Qt::Key_Escape);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("En verdad quieres cancelar los productos?"));
    EXPECT_EQ(v->RowCount(), 2);
    // An empty ticket's totals read zero, never captions without amounts.
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(v->LblIVA->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(v->Label21->text(), QStringLiteral("Público en General"));

    // The ticket is empty by now, so the refusal to close comes from this flag alone. Once it is
    // lowered, the same window closes.
    v->EnProceso = true;
    EXPECT_FALSE(v->subVentana()->close());
    v->EnProceso = false;
    EXPECT_TRUE(v->subVentana()->close());
}

TEST_P(FrmVentasTest, ReinicioConservaLoQueLosAjustesBloquean) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (1, 'Beto'), (2, 'Ana')"));
    const struct {
        int bloVendedor, bloPrecios;
        // Index expected after the ticket is cancelled; -1 is a box with nothing selected.
        int vendedor;
        QString precio;
    } casos[] = {{1, 0, 0, QStringLiteral("Precio 1")}, {0, 1, -1, QStringLiteral("Precio 3")}};
    for (const auto& c : casos) {
        p->ConfBloVendedor = c.bloVendedor;
        p->ConfBloPrecios = c.bloPrecios;
        TFrmVentas* v = abrir();
        // Inserted with the higher Id but expected first, so the list goes by name. The next line
        // relies on that position.
        EXPECT_EQ(v->LstVendedores->itemText(0), QStringLiteral("Ana"));
        v->LstVendedores->setCurrentIndex(0);
        // Moved away from level 1, because otherwise a price that was kept and one that was reset
        // would look the same.
        v->CmbPrecio->setCurrentIndex(2);
        escanear(v, QStringLiteral("750"));
        dialogos.queueYes();
        QTest::keyClick(v->TxtCodigo, Qt::Key_Escape);
        EXPECT_EQ(v->RowCount(), 2);
        EXPECT_EQ(v->LstVendedores->currentIndex(), c.vendedor);
        EXPECT_EQ(v->CmbPrecio->currentText(), c.precio);
    }
}

TEST_P(FrmVentasTest, AnchosDeLaRejillaDelUsuario) {
    // Valor3 holds the width of the quantity column, which is why 90 is expected there once the
    // window opens.
    p->UsuarioActual->ConfPantallaVentasPreferencias.GuardarValor3(QStringLiteral("90"));
    quitarModulo(ModVerExistencias);
    TFrmVentas* v = abrir();
    EXPECT_EQ(v->grid->columnWidth(TFrmVentas::ColCantidad), 90);
    // The description is as wide as the user left it (500 at first) where the grid has room for
    // it, and gives way before the grid scrolls sideways.
    EXPECT_LE(v->grid->columnWidth(TFrmVentas::ColProducto), 500);
    // A scroll bar whose maximum is 0 has nowhere to go, so the columns fit the width of the grid.
    EXPECT_EQ(v->grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(v->grid->isColumnHidden(TFrmVentas::ColExistencia)) << "sin el módulo 159";
    v->grid->setColumnWidth(TFrmVentas::ColProducto, 333);
    // Closing is what saves the widths, so the database is read after it.
    ASSERT_TRUE(v->subVentana()->close());
    EXPECT_EQ(
        scalar(p->cnn,
               QStringLiteral("SELECT Valor4 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = :o"),
               {{QStringLiteral("o"), p->UsuarioActual->ConfPantallaVentasPreferencias.Id}})
            .toString(),
        QStringLiteral("333"));
    // Every width up to the line-code column is kept, the hidden ones too.
    EXPECT_FALSE(isNull(scalar(
        p->cnn,
        QStringLiteral("SELECT Valor10 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = :o"),
        {{QStringLiteral("o"), p->UsuarioActual->ConfPantallaVentasPreferencias.Id}})));
}

TEST_P(FrmVentasTest, FotoDelProductoEscaneadoYDeLaLineaElegida) {
    QTemporaryDir empresa;
    QDir().mkpath(empresa.filePath(QStringLiteral("Imagenes")));
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::red);
    // The file is named after the barcode of product 750, to match the setting below that looks
    // photos up by barcode.
    ASSERT_TRUE(foto.save(empresa.filePath(QStringLiteral("Imagenes/7501055300075.jpg")), "JPG"));
    p->RutaServerMultiEmpresa = empresa.path() + u'/';
    p->ConfImagenVentas = 1;
    p->ConfImagenBusqueda = 1;
    p->ConfImagenesCodBarras = QStringLiteral("1");
    // This product has no image file, to see that the photo of the one before does not linger.
    producto(751, {{QStringLiteral("Precio1"), 1.0}});
    TFrmVentas* v = abrir();
    EXPECT_FALSE(v->Panel5->isHidden());
    EXPECT_EQ(v->Panel5->width(), 464);
    escanear(v, QStringLiteral("750"));
    EXPECT_FALSE(v->ImgProducto->pixmap().isNull());
    escanear(v, QStringLiteral("751"));
    EXPECT_TRUE(v->ImgProducto->pixmap().isNull()) << "sin archivo, la imagen por defecto";
    // Takes the row as celda() does, from 1, while the model counts from 0. The click goes to the
    // viewport because that is the widget of an item view that receives the mouse.
    const auto clic = [v](int fila) {
        QTest::mouseClick(
            v->grid->viewport(), Qt::LeftButton, Qt::NoModifier,
            v->grid->visualRect(v->grid->model()->index(fila - 1, TFrmVentas::ColProducto)).center());
    };
    // Brings the photo back from the line and not from a scan; it also gives the next click
    // something to clear.
    clic(1);
    EXPECT_FALSE(v->ImgProducto->pixmap().isNull());
    // Two products are on the ticket, so row 3 is the blank one and no photo belongs to it.
    clic(3);
    EXPECT_TRUE(v->ImgProducto->pixmap().isNull()) << "la fila vacía";
}

TEST_P(FrmVentasTest, ArchivoDeTexto) {
    QTemporaryDir dir;
    const QString bueno = dir.filePath(QStringLiteral("bueno.txt"));
    QFile f(bueno);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three things are tried at once: a line without a tab is skipped, a third column is ignored
    // and a padded number finds product 750. The ticket gets 3 + 2 units, 5 x $11.60 = $58.00.
    f.write("750\t3\r\nsin tabulador\r\n0000750\t2\textra\r\n");
    // Closing writes out the buffered bytes; read before that, the file could look empty.
    f.close();
    const QString malo = dir.filePath(QStringLiteral("malo.txt"));
    QFile m(malo);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("750\tuno\n");
    m.close();

    TFrmVentas* v = abrir();
    // The path answers the file question that the button is about to ask, so it has to be queued
    // before the click.
    dialogos.queueText(bueno);
    QToolButton* boton = nullptr;
    // The button is looked up by its action, since a click on the real button also proves that the
    // two are connected.
    for (QToolButton* b : v->findChildren<QToolButton*>())
        if (b->defaultAction() == v->AcArchivoDeTexto)
            boton = b;
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(v->RowCount(), 4);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("3"));
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$58.00"));
    EXPECT_TRUE(v->Pb1->isHidden());

    dialogos.queueText(malo);
    // The second load goes through the action directly; the failed file must leave the two lines
    // of the first in place.
    v->AcArchivoDeTexto->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Hubo en error al momento de la carga, por favor verifica la "
                             "estructura de tu archivo de texto, gracias!\nLínea 1: la cantidad \"uno\" debe "
                             "ser un número mayor a cero y hasta 100000."));
    EXPECT_EQ(v->RowCount(), 4);
}

// A file goes on the ticket whole or not at all, and the message names the line and why.
TEST_P(FrmVentasTest, UnArchivoConUnaLineaMalaNoAgregaNada) {
    QTemporaryDir dir;
    const struct {
        const char* contenido;
        // What follows the general text of the message; an empty one marks a file that must load.
        const char* detalle;
    } casos[] = {
        {"750\t1\n750\t0\n", "Línea 2: la cantidad \"0\" debe ser un número mayor a cero y hasta 100000."},
        {"750\t-2\n", "Línea 1: la cantidad \"-2\" debe ser un número mayor a cero y hasta 100000."},
        {"750\t1e12\n", "Línea 1: la cantidad \"1e12\" debe ser un número mayor a cero y hasta 100000."},
        // The quantity before "*" in the code column passes the quantity box's check too.
        {"1e15*750\t1\n",
         "Línea 1 (1e15*750): La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        {"0.0004*750\t1\n", "Línea 1 (0.0004*750): La cantidad de \"Cantidad\" debe ser mayor a cero (se "
                            "venden a lo más tres decimales), gracias!"},
        {"-5*750\t1\n", "Línea 1 (-5*750): La cantidad de \"Cantidad\" no puede ser negativa: una devolución "
                        "se hace en la ventana de Cancelaciones, gracias!"},
        {"750\t1\n\n999\t1\n", "Línea 3 (999): El producto no existe!, Gracias!"},
        {"750\t1\n75<NUL>0\t2\n", ""},
    };
    TFrmVentas* v = abrir();
    // One line is put on the ticket beforehand, so the checks can tell a file that adds nothing
    // from one that empties the ticket.
    escanear(v, QStringLiteral("750"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido);
        const QString ruta = dir.filePath(QStringLiteral("archivo.txt"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A C string ends at its first NUL, so the table writes a mark in its place and the real
        // byte goes in here.
        f.write(QByteArray(c.contenido).replace("<NUL>", QByteArray(1, '\0')));
        f.close();
        const qsizetype mostrados = dialogos.messages().size();
        const bool bien = v->CargaArchivoDeTexto(ruta);
        // The load must report success exactly when the case has no error detail.
        EXPECT_EQ(bien, *c.detalle == '\0');
        if (*c.detalle) {
            EXPECT_EQ(v->RowCount(), 3) << "queda solo la línea de antes";
            EXPECT_EQ(
                dialogos.messages().mid(mostrados),
                QStringList{QStringLiteral("Hubo en error al momento de la carga, por favor verifica la "
                                           "estructura de tu archivo de texto, gracias!\n") +
                            QString::fromUtf8(c.detalle)});
        } else {
            // A NUL inside a code is dropped at the edge: "75\0" "0" is product 750.
            EXPECT_EQ(v->RowCount(), 5);
            EXPECT_EQ(celda(v, 3, TFrmVentas::ColClave), QStringLiteral("750"));
        }
    }
}

TEST_P(FrmVentasTest, TotalDeArticulosSumaTambienLasLineasGenericas) {
    TFrmVentas* v = abrir();
    // The two entries of product 750 stay on separate lines, so the sum covers a repeated product
    // and a fraction of a generic one: 2 + 1.5 + 3 = 6.5.
    for (const char* codigo : {"2*750", "1.5*0", "3*750"})
        escanear(v, QString::fromLatin1(codigo));
    ASSERT_EQ(v->Ticket.Cuenta(), 3);
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("LblCantidadArtículos"))->text(), QStringLiteral("6.5"));
}

TEST_P(FrmVentasTest, AceptarDeLaBarraAbreElCobro) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    auto* barra = v->findChild<QToolBar*>(QStringLiteral("BarraVentas"));
    ASSERT_NE(barra, nullptr);
    auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(v->AcCobrar));
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(boton->isVisible() && boton->isEnabled());
    // The click lands where the user sees the button: nothing may lie over it.
    QWidget* ventana = boton->window();
    const QPoint centro = boton->mapTo(ventana, boton->rect().center());
    // childAt gives the topmost visible child at that point, so a panel lying over the button
    // would be returned instead, and its name is printed when the check fails.
    const QWidget* encima = ventana->childAt(centro);
    EXPECT_EQ(encima, boton) << (encima ? encima->objectName().toStdString() : std::string());
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(v->GroupBox1->isVisible());
    // Opening the payment box must not raise a warning along the way; if one appears, its text is
    // shown with the failure.
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();

    // Cash above the total: the change, its caption and the payment list, for a reviewer.
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("50e"));
    EXPECT_EQ(v->caja->Label9->text(), QStringLiteral("$38.40"));
    // The file name does not tell the engine, so the picture is taken for one engine and the
    // others do not write over it.
    if (GetParam() == platform::db::Engine::SQLite) {
        EXPECT_TRUE(p->grab().save(carpetaSalida() + QStringLiteral("/cobro.png")));
    }
}

TEST_P(FrmVentasTest, CapturaDePantallaConVariasLineas) {
    producto(123, {{QStringLiteral("Nombre"), QStringLiteral("Queso Oaxaca")},
                   {QStringLiteral("TipoProducto"), 2},
                   {QStringLiteral("Grabable"), false},
                   {QStringLiteral("Precio1"), 120.0}});
    PLUDeEjemplo(*p);
    // A fixed size keeps the pictures comparable between runs.
    p->resize(1280, 800);
    TFrmVentas* v = abrir();
    for (const char* codigo : {"7501055300075", "3*750", "2000123015005", "0"})
        escanear(v, QString::fromLatin1(codigo));
    // The four codes give a plain line, one with a quantity, a weighed one and a generic one; with
    // the heading and the blank row that makes 6.
    EXPECT_EQ(v->RowCount(), 6);
    // Carries the engine's name, so the runs for different engines do not overwrite each other's
    // picture.
    const QString archivo = carpetaSalida() + QStringLiteral("/pantalla-de-ventas-") +
                            QString::fromStdString(nombreMotor({GetParam(), 0})) + QStringLiteral(".png");
    ASSERT_TRUE(p->grab().save(archivo)) << archivo.toStdString();
}

// Fifty codes from a scanner: the line just scanned, or the one its quantity merged into, is in
// sight each time, far below the rows the grid has room for, once the screen has been drawn.
TEST_P(FrmVentasTest, LaLineaEscaneadaQuedaALaVista) {
    for (int id = 801; id <= 850; ++id)
        producto(id, {{QStringLiteral("Grabable"), false}, {QStringLiteral("Precio1"), 1.0}});
    // Pending events are processed first, because scrolling and layout may finish after the scan.
    // The cell has to lie wholly inside the viewport: one cut off at the edge does not count as in
    // sight.
    const auto aLaVista = [](TFrmVentas* v, int fila) {
        QCoreApplication::processEvents();
        const QRect celda = v->grid->visualRect(v->grid->model()->index(fila - 1, TFrmVentas::ColProducto));
        return !celda.isEmpty() && v->grid->viewport()->rect().contains(celda);
    };
    // "0" gives each scan its own line and "1" merges a repeated product into its line, so the
    // last scan lands at opposite ends of the ticket.
    for (const char* sumar : {"0", "1"}) {
        SCOPED_TRACE(sumar);
        p->ConfSumarProductos = QString::fromLatin1(sumar);
        TFrmVentas* v = abrir();
        ASSERT_NE(v, nullptr);
        for (int id = 801; id <= 850; ++id) {
            escanear(v, QString::number(id));
            ASSERT_TRUE(aLaVista(v, id - 800)) << "línea " << id - 800;
        }
        // Fifty different products make fifty lines in both modes, as there is nothing to merge
        // yet.
        EXPECT_EQ(v->RowCount(), 52);
        escanear(v, QStringLiteral("801"));
        const int linea = p->ConfSumarProductos == QLatin1String("1") ? 1 : 51;
        EXPECT_EQ(celda(v, linea, TFrmVentas::ColClave), QStringLiteral("801"));
        EXPECT_TRUE(aLaVista(v, linea));
    }
}

// Tests written with TEST_P do not run until their suite is instantiated with parameters. The
// parameter is the database engine, which GetParam() returns in the tests above.
QUVO_MOTORES(FrmVentasTest);

} // namespace
} // namespace prueba
