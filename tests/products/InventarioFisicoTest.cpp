/*
 * Tests the physical stock count both through TInventarioFisico and through its window, then reads
 * the resulting rows back from the database. SetUp loads a small catalogue with stock in two
 * places and fixes the clock, so amounts, dates and numbers can be compared exactly. The window
 * tests type codes as a scanner would, queue the dialog answers before triggering the action that
 * asks for them, and check the grid and the tables. Applying a count writes a header and its lines
 * and, with automatic adjustments on, also an adjustment row and the new stock. The suite is
 * parameterised and is instantiated by the last statement.
 */
#include "../sales/PdfPrueba.h"
#include "VentanasPrueba.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "products/FrmHistorialInvFisicos.h"
#include "products/FrmInventarioFisico.h"
#include "products/InventarioFisico.h"
#include "report/SalidaFalsa.h"
#include "shell/FrmDisenador.h"
#include "shell/ModeloFilas.h"
#include "shell/Modulos.h"
#include "support/Filas.h"
#include "support/ProxyCorte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <thread>

using namespace platform::db;

namespace {

// Must match the Id written literally in the warehouse INSERT of SetUp. Warehouse 0 stands for the
// main one, which has no row of its own among those inserted here.
constexpr int kBodega = 2;

class InventarioFisico : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the inserts below would run on a half-built environment and hide the first error.
        if (HasFatalFailure())
            return;
        // The tests expect this moment in the header's Fecha and as "04/05/2026 18:45" on the
        // voucher and in the history.
        platform::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(18, 45)));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Almacenes (Id, Almacen, Sincronizado) VALUES (2, 'Bodega', TRUE)"));
        // Anexo gets no stock rows, which gives the tests a warehouse where each product reads as
        // zero.
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Almacenes (Id, Almacen, Sincronizado) VALUES (5, 'Anexo', TRUE)"));
        // Leche holds 5 in the main warehouse and, further down, 8 in Bodega. The different
        // figures show which warehouse a count has read, and the cost of 10 makes the amounts easy
        // to check.
        producto(1, QStringLiteral("Leche"),
                 {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")},
                  {QStringLiteral("CodigoProveedor"), QStringLiteral("LE-1")},
                  {QStringLiteral("Existencia"), 5},
                  {QStringLiteral("Costo"), 10.0}});
        // The stock of 4.9 has no exact binary form, so it exercises the rounding of differences
        // and totals.
        producto(2, QStringLiteral("Pan"),
                 {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7502")},
                  {QStringLiteral("Existencia"), 4.9}});
        // TipoProducto 3 is the kind that the search reports as Compuesto and that a count
        // refuses.
        producto(3, QStringLiteral("Despensa"),
                 {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7503")},
                  {QStringLiteral("TipoProducto"), 3}});
        producto(4, QStringLiteral("Jabón"),
                 {{QStringLiteral("Familia"), 7}, {QStringLiteral("Existencia"), 2}});
        // The barcode repeats the product's own Id, so "12" matches the same product by two keys
        // and must still give one result.
        producto(12, QStringLiteral("Azúcar"),
                 {{QStringLiteral("CodigoDeBarras"), QStringLiteral("12")}, {QStringLiteral("Familia"), 7}});
        // Product 4 is the one whose supplier code is "1": the Id of Leche wins.
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET CodigoProveedor = '1' WHERE Id = 4"));
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_CodigosDeBarras"),
                         {{QStringLiteral("Id"), 1},
                          {QStringLiteral("Producto"), 2},
                          {QStringLiteral("Codigo"), QStringLiteral("PAN-EXTRA")},
                          {QStringLiteral("Sincronizado"), true}});
        // Stock of the other warehouses lives in this table, while that of the main one is the
        // Existencia column of the product itself. Pan gets no row here, so in Bodega it counts as
        // zero.
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Existencias"),
                         {{QStringLiteral("Producto"), 1},
                          {QStringLiteral("Almacen"), kBodega},
                          {QStringLiteral("Existencia"), 8},
                          {QStringLiteral("Sincronizado"), true}});
        // Inserted with Merma first, so that order by Id and order by name differ. The reason list
        // is expected by name, with Caducidad at the top.
        sql(QStringLiteral("INSERT INTO Tbl_App_MotivosAjustes (Id, Motivo) VALUES (1, 'Merma')"));
        sql(QStringLiteral("INSERT INTO Tbl_App_MotivosAjustes (Id, Motivo) VALUES (2, 'Caducidad')"));
    }
    void TearDown() override {
        // The clock is set through a static call, so the fixed time would outlive this test unless
        // it is cleared here.
        platform::Clock::set({});
        VentanasPrueba::TearDown();
    }

    TFrmInventarioFisico* abrir() {
        // The action opens the window, which is then reached through its global pointer. A
        // function that returns a value cannot use ASSERT, so the check here is not fatal and the
        // callers assert the pointer before using it.
        ejecutar("AcInventarioFisico");
        TFrmInventarioFisico* v = FrmInventarioFisico;
        EXPECT_TRUE(v);
        return v;
    }
    // Scans a code and types its quantity, as at the counter.
    void contar(TFrmInventarioFisico* v, const QString& codigo, const std::optional<QString>& cantidad) {
        teclear(v->Edit3, codigo);
        tecla(v->Edit3, Qt::Key_Return);
        // Focus reaches the quantity field only when the code was accepted and a quantity is
        // awaited. After a refused code, or when each scan adds one, the focus is elsewhere and
        // typing the quantity would land in the wrong place.
        if (v->Edit6->hasFocus() && cantidad) {
            teclas(v->Edit6, *cantidad);
            tecla(v->Edit6, Qt::Key_Return);
        }
    }
    QString archivo(const QByteArray& texto) {
        // The path is fixed, so a second call in the same test replaces the first file. The QFile
        // goes out of scope on return, which closes and flushes it before the window reads it.
        const QString ruta = inst->raiz() + QStringLiteral("/conteo.txt");
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
        return ruta;
    }
    double existencia(int producto, int almacen = 0) {
        // Warehouse 0 reads the product row and another one sums its rows in Tbl_App_Existencias.
        // COALESCE turns the null sum of a product without rows into 0.
        return almacen == 0
                   ? valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :p"),
                           {{QStringLiteral("p"), producto}})
                         .toDouble()
                   : valor(QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM Tbl_App_Existencias "
                                          "WHERE Producto = :p AND Almacen = :a"),
                           {{QStringLiteral("p"), producto}, {QStringLiteral("a"), almacen}})
                         .toDouble();
    }
    // Lines of a count as "product/counted/difference/reason".
    QStringList lineas(int saldo) {
        // The rows come in the order they were stored. Doubles print without trailing zeros, so a
        // line reads "1/7/2/Merma", and a line without a reason ends in a slash, as in "2/4.9/0/".
        QStringList r;
        for (const QSqlRecord& f :
             rows(p->cnn,
                  QStringLiteral(
                      "SELECT Codigo, Cantidad, Diferencia, Motivo FROM Tbl_App_KardexInventarioFisico "
                      "WHERE Saldo = :s ORDER BY Id"),
                  {{QStringLiteral("s"), saldo}}))
            r << QStringLiteral("%1/%2/%3/%4")
                     .arg(f.value(0).toInt())
                     .arg(f.value(1).toDouble())
                     .arg(f.value(2).toDouble())
                     .arg(f.value(3).toString());
        return r;
    }
    int cuenta(const char* tabla) {
        // A table name cannot be a bound parameter, so it is put into the text. The callers here
        // pass literals.
        return valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt();
    }
};

TEST_P(InventarioFisico, ACodeFindsItsProductByEveryKeyAndCompositesAreRefused) {
    TInventarioFisico inv(*p);
    using B = TInventarioFisico::TBusqueda;
    // The second "found" outcome is Compuesto: the product is recognised and returned, but cannot
    // be counted. "99999999999" does not fit in a 32-bit Id and must come out as not found, not as
    // an error or a wrapped number.
    const struct {
        const char* codigo;
        B resultado;
        int id;
    } casos[] = {
        {"1", B::Hallado, 1},         // Id, before another product's supplier code "1"
        {"7502", B::Hallado, 2},      // barcode
        {"LE-1", B::Hallado, 1},      // supplier code
        {"PAN-EXTRA", B::Hallado, 2}, // extra barcode only
        {"12", B::Hallado, 12},       // Id and its own barcode
        {"7503", B::Compuesto, 3},    // composite
        {"3", B::Compuesto, 3},       // composite by Id
        {"le-%", B::NoExiste, 0},     // no wildcard ever matches
        {"99999999999", B::NoExiste, 0},
        {"", B::NoExiste, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto r = inv.Buscar(QString::fromUtf8(c.codigo));
        EXPECT_EQ(r.Resultado, c.resultado);
        // With NoExiste there is no product to compare. A composite does carry its Id, which lets
        // the caller name it in the message.
        if (c.resultado != B::NoExiste) {
            EXPECT_EQ(r.Producto.Id, c.id);
        }
    }
}

TEST_P(InventarioFisico, RowsReadTheCountedWarehouseAndRepeatsAddOnlyWhenAllowed) {
    // Expected stock of Leche and Pan in the main warehouse, in Bodega and in Anexo. A product
    // without a row in the warehouse reads 0, not the main warehouse's figure.
    const struct {
        int almacen;
        double existencia1, existencia2;
    } casos[] = {{0, 5, 4.9}, {kBodega, 8, 0}, {5, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.almacen);
        TInventarioFisico inv(*p);
        // Set before adding products, because each line records the stock of the warehouse being
        // counted.
        inv.Almacen = c.almacen;
        const auto leche = inv.Buscar(QStringLiteral("1")).Producto;
        const auto pan = inv.Buscar(QStringLiteral("7502")).Producto;
        EXPECT_EQ(inv.Agregar(leche, 6), TInventarioFisico::TAgregado::Nueva);
        EXPECT_EQ(inv.Agregar(pan, 4.9), TInventarioFisico::TAgregado::Nueva);
        // A refused repeat must leave the line alone. The quantity checked below is 6 + 1.5 = 7.5,
        // which would be 8.5 if this 1 had been added as well.
        EXPECT_EQ(inv.Agregar(leche, 1), TInventarioFisico::TAgregado::Repetida);
        inv.PermitirRepetidos = true;
        EXPECT_EQ(inv.Agregar(leche, 1.5), TInventarioFisico::TAgregado::Sumada);
        ASSERT_EQ(inv.Lineas.size(), 2u);
        EXPECT_DOUBLE_EQ(inv.Lineas[0].Cantidad, 7.5);
        EXPECT_DOUBLE_EQ(inv.Lineas[0].Existencia, c.existencia1);
        EXPECT_DOUBLE_EQ(inv.Lineas[1].Existencia, c.existencia2);
        // The difference is counted minus held: 2.5 in the main warehouse, -0.5 in Bodega and 7.5
        // in Anexo.
        EXPECT_DOUBLE_EQ(inv.Lineas[0].Diferencia(), 7.5 - c.existencia1);
        // The total adds difference times cost over the lines, with 5.8 as the cost of Pan. In
        // Bodega that is -0.5 * 10 + 4.9 * 5.8 = 23.42.
        EXPECT_DOUBLE_EQ(inv.Total(), (7.5 - c.existencia1) * 10 + (4.9 - c.existencia2) * 5.8);
    }
    // 4.9 counted against 4.9 held is exactly no difference, whatever the binary sum says.
    TLineaInventario l;
    // In binary this sum is slightly above 0.3. The comparison is exact on purpose: a residue left
    // in the difference would make a matching count look like one that needs a reason or an
    // adjustment.
    l.Cantidad = 0.1 + 0.2;
    l.Existencia = 0.3;
    EXPECT_EQ(l.Diferencia(), 0);
}

TEST_P(InventarioFisico, CountsAddedUpLandOnTheirDecimalsNotOnABinaryResidue) {
    // Each row: two counts of the same product, added on the screen and then saved twice under
    // one name; the sum is what was typed, on screen and in the saved row.
    const struct {
        // Also the name the count is saved under. A different one per row keeps the sums apart,
        // since saving under an existing name adds to it.
        const char* nombre;
        double primera, segunda, suma;
    } casos[] = {{"decimos", 0.1, 0.2, 0.3}, {"granel", 1.1, 2.2, 3.3}, {"gramos", 0.0001, 0.0002, 0.0003}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TInventarioFisico inv(*p);
        inv.PermitirRepetidos = true;
        const auto leche = inv.Buscar(QStringLiteral("1")).Producto;
        inv.Agregar(leche, c.primera);
        inv.Agregar(leche, c.segunda);
        ASSERT_EQ(inv.Lineas.size(), 1u);
        // Compared exactly, because EXPECT_DOUBLE_EQ would accept the residue this test is about:
        // 1.1 + 2.2 in plain doubles is not equal to 3.3.
        EXPECT_EQ(inv.Lineas[0].Cantidad, c.suma);
        // The same line is saved twice with its quantity replaced in between, so the second
        // Guardar has to add to the row already stored under that name. Guardar leaves Lineas in
        // place, which is what allows its reuse here.
        for (double cantidad : {c.primera, c.segunda}) {
            inv.Lineas[0].Cantidad = cantidad;
            inv.Guardar(QString::fromLatin1(c.nombre));
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_InvFisGuardado WHERE Nombre = :n"),
                        {{QStringLiteral("n"), QString::fromLatin1(c.nombre)}})
                      .toDouble(),
                  c.suma);
    }
}

TEST_P(InventarioFisico, AppliedCountsRecordEverythingInOneGoAndMoveStockOnlyWithAutomaticAdjustments) {
    // The three cases cover the main warehouse and Bodega with adjustments on, and the main one
    // with them off. The last case expects the same lines as the first but an unchanged stock of
    // 5.
    const struct {
        const char* caso;
        int ajustes;
        int almacen;
        const char* nombre;
        double leche; // its stock in the counted warehouse afterwards
        QStringList lineas;
    } casos[] = {
        {"principal con ajustes", 1, 0, "Principal", 7, {"1/7/2/Merma", "2/4.9/0/"}},
        {"bodega con ajustes", 1, kBodega, "Bodega", 10, {"1/10/2/Merma", "2/0/0/"}},
        {"sin ajustes", 0, 0, "Principal", 5, {"1/7/2/Merma", "2/4.9/0/"}},
    };
    // The tables are not emptied between cases, so this carries the number of lines the earlier
    // ones left.
    int anteriores = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The previous case may have moved the stock. Resetting to 5 and 8 makes each case start
        // from 13 units of Leche in all.
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 5 WHERE Id = 1"));
        sql(QStringLiteral("UPDATE Tbl_App_Existencias SET Existencia = 8 WHERE Producto = 1"));
        p->ConfAjustesAuto = c.ajustes;
        // The next number of this counter, read beforehand. Aplicar must return exactly this one
        // and advance the counter by one.
        const qint64 numero = consecutivo(23);
        TInventarioFisico inv(*p);
        inv.Almacen = c.almacen;
        inv.Agregar(inv.Buscar(QStringLiteral("1")).Producto, c.almacen == 0 ? 7 : 10); // +2 either way
        // Pan is counted at what the warehouse holds, 4.9 in the main one and 0 in Bodega. It
        // gives a line with no difference, which must be stored but not adjusted.
        inv.Agregar(inv.Buscar(QStringLiteral("7502")).Producto, inv.ExistenciaDe(2));
        inv.Lineas[0].Motivo = QStringLiteral("Merma");
        const int saldo = inv.Aplicar();
        EXPECT_EQ(saldo, numero);
        EXPECT_EQ(consecutivo(23), numero + 1);
        const auto h = first(p->cnn,
                             QStringLiteral("SELECT Fecha, Usuario, Total, Almacen FROM "
                                            "Tbl_App_SaldosInventarioFisico WHERE Id = :id"),
                             {{QStringLiteral("id"), saldo}});
        ASSERT_TRUE(h);
        EXPECT_EQ(h->value(0).toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(18, 45)));
        EXPECT_EQ(h->value(1).toInt(), p->ConfUsuario);
        // Leche contributes 2 * 10 and Pan nothing, so the total is 20 in the three cases.
        EXPECT_DOUBLE_EQ(h->value(2).toDouble(), 20);
        EXPECT_EQ(h->value(3).toString(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(lineas(saldo), c.lineas);
        // With adjustments the stock becomes 5 + 2 = 7 or 8 + 2 = 10 in the counted warehouse.
        // Without them it stays at 5.
        EXPECT_DOUBLE_EQ(existencia(1, c.almacen), c.leche);
        EXPECT_DOUBLE_EQ(existencia(2), 4.9);
        const auto ajustes =
            rows(p->cnn,
                 QStringLiteral("SELECT Codigo, Cantidad, Tipo, ExAct, Corte, Usuario, Fecha FROM "
                                "Tbl_App_KardexAjustes WHERE Saldo = :s"),
                 {{QStringLiteral("s"), saldo}});
        // Fatal, because the checks below index the first row.
        ASSERT_EQ(ajustes.size(), c.ajustes ? 1 : 0) << "only a difference is adjusted";
        if (c.ajustes) {
            EXPECT_EQ(ajustes[0].value(0).toInt(), 1);
            EXPECT_DOUBLE_EQ(ajustes[0].value(1).toDouble(), 2);
            EXPECT_EQ(ajustes[0].value(2).toString(), QStringLiteral("Ajuste por Inventario Físico"));
            // The two main figures plus the movement: 5 + 8 + 2 = 15, whether the count was of the
            // main warehouse or of Bodega.
            EXPECT_DOUBLE_EQ(ajustes[0].value(3).toDouble(), 15) << "every warehouse together";
            EXPECT_EQ(ajustes[0].value(5).toInt(), p->ConfUsuario);
            EXPECT_FALSE(ajustes[0].value(4).toBool());
        }
        anteriores += 2;
        // Two lines per count, including the one without a difference.
        EXPECT_EQ(cuenta("Tbl_App_KardexInventarioFisico"), anteriores);
    }
}

TEST_P(InventarioFisico, AFailedApplyWritesNothingAndGivesTheNumberBack) {
    // Adjustments have to be on, or the apply would not reach the table that is dropped below and
    // nothing would fail.
    p->ConfAjustesAuto = 1;
    const qint64 numero = consecutivo(23);
    TInventarioFisico inv(*p);
    // The search and the line come before the table is dropped, so the failure falls inside
    // Aplicar. The difference of 9 - 5 = 4 is what makes it write an adjustment.
    inv.Agregar(inv.Buscar(QStringLiteral("1")).Producto, 9);
    // The adjustment, the last statement of a line, fails.
    sql(inst->motor() == Engine::PostgreSQL ? QStringLiteral("DROP TABLE Tbl_App_KardexAjustes CASCADE")
                                            : QStringLiteral("DROP TABLE Tbl_App_KardexAjustes"));
    EXPECT_THROW(inv.Aplicar(), DbError);
    // The counter reads as before, so a failed count leaves no gap in the numbering. Header, lines
    // and stock are checked for the same reason: the apply is stored whole or not at all.
    EXPECT_EQ(consecutivo(23), numero);
    EXPECT_EQ(cuenta("Tbl_App_SaldosInventarioFisico"), 0);
    EXPECT_EQ(cuenta("Tbl_App_KardexInventarioFisico"), 0);
    EXPECT_DOUBLE_EQ(existencia(1), 5);
}

TEST_P(InventarioFisico, TheWindowCountsByScanAddsOnesAndRefusesBadQuantitiesAndRepeats) {
    p->ConfAjustesAuto = 1;
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Inventario Físico"));
    // The grid shows one blank row after the counted ones, so its row count is the number of lines
    // plus one.
    EXPECT_EQ(v->grid->model()->rowCount(), 1) << "only the blank row";
    EXPECT_EQ(v->grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Cantidad"));

    // A null quantity marks the codes that are refused before a quantity is asked for. The last
    // three rows get past the code and are refused for being negative, blank or not a number.
    const struct {
        const char* codigo;
        const char* cantidad;
        const char* mensaje;
    } rechazos[] = {
        {"9999", nullptr, "No existe el producto"},
        {"7503", nullptr, "El producto es compuesto, por favor da de alta los insumos"},
        {"1", "-1", "La cantidad debe de ser cero o mayor, gracias."},
        {"1", " ", "La cantidad debe de ser cero o mayor, gracias."},
        {"1", "abc", "La cantidad debe de ser cero o mayor, gracias."},
    };
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.codigo);
        contar(v, QString::fromUtf8(r.codigo),
               r.cantidad ? std::optional<QString>(QString::fromUtf8(r.cantidad)) : std::nullopt);
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(r.mensaje));
        EXPECT_TRUE(v->Inventario.Lineas.empty());
        // Both fields are emptied so that the next row starts clean, whatever the refusal left in
        // them.
        v->Edit3->clear();
        v->Edit6->clear();
    }

    contar(v, QStringLiteral("7501"), QStringLiteral("3"));
    ASSERT_EQ(v->Inventario.Lineas.size(), 1u);
    EXPECT_EQ(celda(v->grid, 0, 4), QStringLiteral("Leche"));
    // 3 counted against 5 held is -2, and at a cost of 10 the amount is -$20.00. With a single
    // line the total below shows the same figure.
    EXPECT_EQ(celda(v->grid, 0, 7), QStringLiteral("-2"));
    EXPECT_EQ(celda(v->grid, 0, 9), QStringLiteral("-$20.00"));
    EXPECT_EQ(v->LblTotal->text(), QStringLiteral("-$20.00"));
    EXPECT_TRUE(v->Edit3->hasFocus());
    EXPECT_TRUE(v->LblProducto->text().isEmpty());
    EXPECT_FALSE(v->RbAlmacen->isEnabled()) << "the warehouse is fixed once a product is counted";

    // Off, a second scan is refused; on, it adds.
    contar(v, QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Ya existe el código en el listado!"));
    // The refused scan of 1 has not touched the 3 already counted.
    EXPECT_EQ(celda(v->grid, 0, 5), QStringLiteral("3"));
    v->TSRepetidos->setChecked(true);
    // With this switch on, a scan adds one unit without asking for a quantity, hence the empty
    // quantities below. Leche goes from 3 to 4, and two scans of Pan open a line and raise it to
    // 2, a difference of 2 - 4.9 = -2.9.
    v->TSMarcar1->setChecked(true);
    contar(v, QStringLiteral("1"), std::nullopt);
    contar(v, QStringLiteral("PAN-EXTRA"), std::nullopt);
    contar(v, QStringLiteral("PAN-EXTRA"), std::nullopt);
    ASSERT_EQ(v->Inventario.Lineas.size(), 2u);
    EXPECT_EQ(celda(v->grid, 0, 5), QStringLiteral("4"));
    EXPECT_EQ(celda(v->grid, 1, 5), QStringLiteral("2"));
    EXPECT_EQ(celda(v->grid, 1, 7), QStringLiteral("-2.9"));
    EXPECT_EQ(v->grid->model()->rowCount(), 3);

    // "Remover Linea" sits beside a counted row only.
    v->grid->setFocus();
    // Row 2 is the blank one after the two counted lines, so the panel for removing a line must
    // stay hidden there.
    v->grid->setCurrentIndex(v->grid->model()->index(2, 1));
    EXPECT_FALSE(v->PnlLinea->isVisible());
    v->grid->setCurrentIndex(v->grid->model()->index(0, 1));
    EXPECT_TRUE(v->PnlLinea->isVisible());
    // The question opens inside trigger(), so its answer has to be queued first.
    dialogos.queueYes();
    v->AcRemoverLinea->trigger();
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("Estas seguro de querer eliminar la linea seleccionada?"));
    ASSERT_EQ(v->Inventario.Lineas.size(), 1u);
    EXPECT_EQ(celda(v->grid, 0, 4), QStringLiteral("Pan"));
    v->Edit3->setFocus();
    EXPECT_FALSE(v->PnlLinea->isVisible());

    // Answering No keeps the count. Yes empties it, which also clears the total and lets the
    // warehouse be chosen again.
    dialogos.queueNo();
    v->AcCancelar->trigger();
    EXPECT_EQ(v->Inventario.Lineas.size(), 1u);
    dialogos.queueYes();
    v->AcCancelar->trigger();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de eliminar todo lo capturado?"));
    EXPECT_TRUE(v->Inventario.Lineas.empty());
    EXPECT_TRUE(v->RbAlmacen->isEnabled());
    EXPECT_TRUE(v->LblTotal->text().isEmpty());
    // An answer still queued would mean that an expected question was not asked.
    EXPECT_FALSE(dialogos.pendingAnswers());
}

TEST_P(InventarioFisico, ReasonsAreChosenOverTheRowAndRequiredForDifferencesWhenTheSettingSaysSo) {
    // Makes a reason compulsory for the lines that have a difference.
    p->ConfMotOpc = 1;
    prueba::SalidaFalsa salida;
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    contar(v, QStringLiteral("1"), QStringLiteral("5"));    // no difference
    contar(v, QStringLiteral("7502"), QStringLiteral("3")); // a difference
    // Clicks on the name column, not on the reason column, to show that the list of reasons opens
    // for the row wherever it is clicked. The geometry check below expects it over column 11 of
    // that row.
    const auto clic = [&](int fila) {
        const QRect r = v->grid->visualRect(v->grid->model()->index(fila, 4));
        QTest::mouseClick(v->grid->viewport(), Qt::LeftButton, {}, r.center());
    };
    clic(0);
    EXPECT_FALSE(v->CmbMotivos->isVisible()) << "a row without difference takes no reason";
    // Row 2 is the blank one, where there is no line to give a reason to.
    clic(2);
    EXPECT_FALSE(v->CmbMotivos->isVisible());

    // No answer is queued here: the missing reason for Pan must stop the apply before it asks for
    // confirmation.
    v->AcAceptar->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Te falta capturar algunos motivos, por favor checa de nuevo!, Gracias!"));
    EXPECT_EQ(cuenta("Tbl_App_SaldosInventarioFisico"), 0);

    clic(1);
    ASSERT_TRUE(v->CmbMotivos->isVisible());
    EXPECT_EQ(v->CmbMotivos->geometry(), v->grid->visualRect(v->grid->model()->index(1, 11)));
    EXPECT_EQ(v->CmbMotivos->itemText(0), QStringLiteral("Caducidad")) << "by name";
    // Index 1 is Merma, as the list is sorted by name.
    v->CmbMotivos->setCurrentIndex(1);
    // Qt emits activated only when the user picks an item, not when the index is set from code, so
    // the signal that stores the reason is sent by hand.
    Q_EMIT v->CmbMotivos->activated(1);
    EXPECT_EQ(celda(v->grid, 1, 11), QStringLiteral("Merma"));
    clic(0);
    EXPECT_FALSE(v->CmbMotivos->isVisible());

    dialogos.queueYes();
    v->AcAceptar->trigger();
    EXPECT_EQ(cuenta("Tbl_App_SaldosInventarioFisico"), 1) << dialogos.lastMessage().toStdString();
    // Codigo = 2 is Pan, the one line with a difference.
    EXPECT_EQ(valor(QStringLiteral("SELECT Motivo FROM Tbl_App_KardexInventarioFisico WHERE Codigo = 2"))
                  .toString(),
              QStringLiteral("Merma"));
    EXPECT_EQ(salida.vistas.size(), 1u);
    EXPECT_TRUE(v->Inventario.Lineas.empty());
    EXPECT_TRUE(v->AcAceptar->isEnabled());
}

// A count saved without automatic adjustments leaves the stock as it was: the user is told so, and
// how to post it, instead of finding the stock unchanged later.
TEST_P(InventarioFisico, ACountSavedWithoutAdjustingSaysTheStockWasNotAdjusted) {
    prueba::SalidaFalsa salida;
    for (int ajustes : {0, 1}) {
        SCOPED_TRACE(ajustes);
        p->ConfAjustesAuto = ajustes;
        // Both passes start from 5, so counting 7 is a difference of +2 in each.
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 5 WHERE Id = 1"));
        TFrmInventarioFisico* v = abrir();
        ASSERT_TRUE(v);
        contar(v, QStringLiteral("1"), QStringLiteral("7"));
        // The message list keeps growing across both passes. Only the messages after this position
        // belong to the accept that follows.
        const qsizetype antes = dialogos.messages().size();
        dialogos.queueYes();
        v->AcAceptar->trigger();
        const bool avisado =
            dialogos.messages().mid(antes).join(u'|').contains(QStringLiteral("no se ajustaron"));
        // The notice appears with adjustments off, where the stock stays at 5. With them on the
        // stock becomes 7 and there is nothing to tell.
        EXPECT_EQ(avisado, ajustes == 0);
        EXPECT_DOUBLE_EQ(existencia(1), ajustes ? 7 : 5);
    }
}

TEST_P(InventarioFisico, ATextFileIsCountedLineByLineAndStopsAtARepeatOrABadQuantity) {
    p->ConfMotOpc = 1;
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    // A line holds the code and the quantity separated by a tab, with spaces around them trimmed
    // and further columns ignored. Unknown and composite products are reported and skipped. The
    // line "1" is Leche again, already read as LE-1, so the import stops there and "12" is not
    // reached.
    const QString ruta = archivo("7502\t12.5\tbodega norte\n"
                                 "sin tabulador\n"
                                 "\n"
                                 "7503\t1\n"
                                 "LE-1 \t 5 \n"
                                 "noexiste\t3\n"
                                 "1\t2\n"
                                 "12\t9\n");
    dialogos.queueText(ruta);
    v->AcImportar->trigger();
    // The two lines without a tab leave a single message between them, the one with an empty code.
    EXPECT_EQ(
        dialogos.messages(),
        (QStringList{
            "No existe el producto: ", "El producto: 7503 es compuesto, por favor da de alta los insumos",
            "No existe el producto: noexiste",
            "Se encontró un código repetido! Por favor checa tu lectura, el proceso se ha cancelado!"}));
    ASSERT_EQ(v->Inventario.Lineas.size(), 2u) << "the rows before the repeat stay";
    EXPECT_EQ(celda(v->grid, 0, 5), QStringLiteral("12.5"));
    EXPECT_EQ(celda(v->grid, 1, 4), QStringLiteral("Leche"));
    EXPECT_EQ(celda(v->grid, 1, 7), QStringLiteral("0"));

    // With repeats allowed the same file adds up; a bad quantity then stops it.
    v->TSRepetidos->setChecked(true);
    // Leche goes from 5 to 7 before "doce" stops the import. Product 12 comes after the bad line
    // and must not appear, so there are still two lines.
    dialogos.queueText(archivo("1\t2\n7502\tdoce\n12\t9\n"));
    v->AcImportar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("\"doce\" no es un número válido."));
    ASSERT_EQ(v->Inventario.Lineas.size(), 2u);
    EXPECT_EQ(celda(v->grid, 1, 5), QStringLiteral("7"));

    // The reason rule: Pan (+7.6) needs one, Leche (+2) too; once both have one it applies.
    v->AcAceptar->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Te falta capturar algunos motivos, por favor checa de nuevo!, Gracias!"));
    EXPECT_EQ(cuenta("Tbl_App_SaldosInventarioFisico"), 0);
    // The reasons are set straight on the lines, as the list that picks them has its own test.
    for (TLineaInventario& l : v->Inventario.Lineas)
        l.Motivo = QStringLiteral("Merma");
    prueba::SalidaFalsa salida;
    dialogos.queueYes();
    v->AcAceptar->trigger();
    EXPECT_EQ(cuenta("Tbl_App_KardexInventarioFisico"), 2);
    EXPECT_FALSE(dialogos.pendingAnswers());
}

TEST_P(InventarioFisico, SavedCountsAddUpUnderTheirNameAndReopenInTheirWarehouse) {
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    // A warehouse count: its Id goes with the saved rows.
    v->RbAlmacen->setChecked(true);
    // The warehouse has to be chosen before the first product is counted, because from then on it
    // cannot be changed.
    v->CmbAlmacenes->setCurrentIndex(v->CmbAlmacenes->findText(QStringLiteral("Bodega")));
    contar(v, QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_EQ(celda(v->grid, 0, 6), QStringLiteral("8"));
    // An empty name and a cancelled dialog both abandon the save. Together with the name made of
    // spaces, they must leave the table empty.
    for (const char* cancelado : std::initializer_list<const char*>{"", nullptr}) {
        if (cancelado)
            dialogos.queueText(QString::fromUtf8(cancelado));
        else
            dialogos.queueCancel();
        v->AcGuardar->trigger();
    }
    dialogos.queueText(QStringLiteral("   "));
    v->AcGuardar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor captura un nombre, gracias!"));
    EXPECT_EQ(cuenta("Tbl_App_InvFisGuardado"), 0);
    dialogos.queueText(QStringLiteral("Bodega mayo"));
    v->AcGuardar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El archivo ha sido guardado correctamente, gracias!"));
    // Saving empties the window and releases the warehouse choice, yet the warehouse stays on
    // Bodega: the next lines are stored with its Id without choosing it again.
    EXPECT_TRUE(v->Inventario.Lineas.empty());
    EXPECT_TRUE(v->RbPrincipal->isEnabled());

    // Saved again under the name: No keeps it, Yes adds Leche and appends Pan.
    contar(v, QStringLiteral("1"), QStringLiteral("2"));
    contar(v, QStringLiteral("7502"), QStringLiteral("1"));
    dialogos.queueText(QStringLiteral("Bodega mayo"));
    dialogos.queueNo();
    v->AcGuardar->trigger();
    EXPECT_EQ(
        dialogos.shown.last(),
        QStringLiteral("Ya existe otro archivo con el mismo nombre, deseas agregarle esta información?"));
    EXPECT_EQ(v->Inventario.Lineas.size(), 2u);
    // The trailing space is trimmed, so this name meets the saved one and the question comes up
    // again.
    dialogos.queueText(QStringLiteral("Bodega mayo "));
    dialogos.queueYes();
    v->AcGuardar->trigger();
    QStringList guardadas;
    for (const QSqlRecord& f : rows(p->cnn, QStringLiteral("SELECT Nombre, Almacen, Codigo, Cantidad FROM "
                                                           "Tbl_App_InvFisGuardado ORDER BY Id")))
        guardadas << QStringLiteral("%1/%2/%3/%4")
                         .arg(f.value(0).toString())
                         .arg(f.value(1).toInt())
                         .arg(f.value(2).toInt())
                         .arg(f.value(3).toDouble());
    // Each entry is name/warehouse/product/quantity. Leche is 3 + 2 = 5 in its existing row and
    // Pan is a new row.
    EXPECT_EQ(guardadas, (QStringList{"Bodega mayo/2/1/5", "Bodega mayo/2/2/1"}));

    // Reopened: the warehouse comes back with the saved quantities and today's stock.
    v->RbPrincipal->setChecked(true);
    // A line in the main warehouse, so that opening a saved count first has to ask whether to drop
    // what is captured.
    contar(v, QStringLiteral("12"), QStringLiteral("1"));
    dialogos.queueNo();
    v->AcAbrir->trigger();
    EXPECT_EQ(v->Inventario.Lineas.size(), 1u);
    // Answered in this order: Yes drops the captured line, then the name is asked. The line is
    // gone even though the name turns out not to exist.
    dialogos.queueYes();
    dialogos.queueText(QStringLiteral("Otro"));
    v->AcAbrir->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No existe el archivo, por favor inténtalo de nuevo, gracias!"));
    EXPECT_TRUE(v->Inventario.Lineas.empty());
    // Nothing is captured now, so the name is asked directly and no Yes is queued.
    dialogos.queueText(QStringLiteral("Bodega mayo"));
    v->AcAbrir->trigger();
    EXPECT_TRUE(v->RbAlmacen->isChecked());
    EXPECT_EQ(v->CmbAlmacenes->currentText(), QStringLiteral("Bodega"));
    EXPECT_FALSE(v->RbPrincipal->isEnabled());
    ASSERT_EQ(v->Inventario.Lineas.size(), 2u);
    EXPECT_EQ(celda(v->grid, 0, 5), QStringLiteral("5"));
    EXPECT_EQ(celda(v->grid, 0, 6), QStringLiteral("8"));
    // The stock is read again for Bodega, where Pan has no row.
    EXPECT_EQ(celda(v->grid, 1, 6), QStringLiteral("0"));
    EXPECT_EQ(cuenta("Tbl_App_InvFisGuardado"), 2) << "the saved rows remain";

    // Applied, the header names the warehouse.
    prueba::SalidaFalsa salida;
    dialogos.queueYes();
    v->AcAceptar->trigger();
    EXPECT_EQ(valor(QStringLiteral("SELECT Almacen FROM Tbl_App_SaldosInventarioFisico")).toString(),
              QStringLiteral("Bodega"));
    EXPECT_FALSE(dialogos.pendingAnswers());
}

TEST_P(InventarioFisico, MissingProductsOfTheTickedFamiliesComeInAtZero) {
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    // A composite of the same family as Jabón and Azúcar, there to show that composites are left
    // out of the missing products.
    producto(20, QStringLiteral("Cloro compuesto"),
             {{QStringLiteral("Familia"), 7}, {QStringLiteral("TipoProducto"), 3}});
    contar(v, QStringLiteral("12"), QStringLiteral("1"));
    v->grid->setFocus();
    v->grid->setCurrentIndex(v->grid->model()->index(0, 1));
    v->AcFaltantes->trigger();
    ASSERT_TRUE(v->PnlFamilias->isVisible());
    // The grid is locked while the families panel is open and must come back once the families are
    // added.
    EXPECT_FALSE(v->grid->isEnabled());
    ASSERT_EQ(v->LstFamilias->count(), 2);
    EXPECT_EQ(v->LstFamilias->item(0)->text(), QStringLiteral("Abarrotes"));
    v->BtnAgregarFamilias->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona una familia, gracias!"));
    EXPECT_TRUE(v->PnlFamilias->isVisible());
    // Ticking and clearing the switch must leave no family ticked. Otherwise the products of
    // Abarrotes would come in too and there would be more than two lines.
    v->TSTodas->setChecked(true);
    v->TSTodas->setChecked(false);
    v->LstFamilias->item(1)->setCheckState(Qt::Checked); // Limpieza
    v->BtnAgregarFamilias->click();
    EXPECT_FALSE(v->PnlFamilias->isVisible());
    EXPECT_TRUE(v->grid->isEnabled());
    ASSERT_EQ(v->Inventario.Lineas.size(), 2u) << "the counted one and the composite are left out";
    // Jabón is the one product of the family still missing, as Azúcar is already counted. It
    // enters as 0 against a stock of 2, hence the difference of -2.
    EXPECT_EQ(celda(v->grid, 1, 4), QStringLiteral("Jabón"));
    EXPECT_EQ(celda(v->grid, 1, 5), QStringLiteral("0"));
    EXPECT_EQ(celda(v->grid, 1, 7), QStringLiteral("-2"));

    // Every family, nothing counted: all but composites.
    dialogos.queueYes();
    v->AcCancelar->trigger();
    v->AcFaltantes->trigger();
    v->TSTodas->setChecked(true);
    v->BtnAgregarFamilias->click();
    QStringList ids;
    for (const TLineaInventario& l : v->Inventario.Lineas)
        ids << QString::number(l.Id);
    // Products 3 and 20 are the composites and are absent.
    EXPECT_EQ(ids, (QStringList{"1", "2", "4", "12"}));
}

// Long names and amounts of nine figures, negative too: every column of the letter voucher holds
// its text whole, the totals too (the total column once spilled over the cost).
TEST_P(InventarioFisico, TheVoucherColumnsHoldLongNamesAndBigAmounts) {
    p->ConfAjustesAuto = 1;
    const QString largo = QStringLiteral("Aceite vegetal comestible de girasol en botella de vidrio "
                                         "retornable de 946 ml, caja con 12 piezas");
    // Counting 1 of 91 gives -90 units, and at 1,234,567.89 each that is -$111,111,110.10.
    producto(20, largo,
             {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501234567890")},
              {QStringLiteral("CodigoProveedor"), QStringLiteral("ACE-0946-12")},
              {QStringLiteral("Existencia"), 91},
              {QStringLiteral("Costo"), 1234567.89}});
    // Its difference is 1 - 0 = +1, worth $1,234,567.89. Added to the other line the total is
    // -$109,876,542.21.
    producto(21, largo + QStringLiteral(" surtidas"),
             {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501234567891")},
              {QStringLiteral("Existencia"), 0},
              {QStringLiteral("Costo"), 1234567.89}});
    prueba::SalidaFalsa salida;
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    contar(v, QStringLiteral("7501234567890"), QStringLiteral("1"));
    contar(v, QStringLiteral("7501234567891"), QStringLiteral("1"));
    dialogos.queueYes();
    v->AcAceptar->trigger();
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    const platform::report::PreparedReport& r = salida.vistas[0];
    const QStringList textos = r.texts();
    for (const char* t : {"-$111,111,110.10", "$1,234,567.89", "-$109,876,542.21", "-90"})
        EXPECT_TRUE(textos.contains(QString::fromLatin1(t))) << t << "\n" << textos.join(u'|').toStdString();
    for (const platform::report::PreparedPage& pagina : r.pages) {
        EXPECT_EQ(platform::report::clippedTexts(pagina), QStringList());
        // The column titles keep off the edges of their shaded frame, where a screen's rounding
        // cuts the last letter.
        for (const platform::report::PageItem& marco : pagina.items) {
            if (marco.kind != platform::report::PageItem::Kind::Frame)
                continue;
            // The report does not link a title to its frame, so a text belongs to a frame when its
            // centre lies inside it.
            for (const platform::report::PageItem& t : pagina.items) {
                if (t.kind == platform::report::PageItem::Kind::Text &&
                    marco.rect.contains(t.rect.center())) {
                    // The frame is narrowed by half a unit on the left and right only. The text
                    // has to fit in what remains, while its height may use the whole frame.
                    EXPECT_TRUE(marco.rect.adjusted(0.5, 0, -0.5, 0).contains(t.rect))
                        << t.text.toStdString();
                }
            }
        }
    }
    prueba::TextoPdf(r, carpetaSalida() + QStringLiteral("/ComInvFisico-millones.pdf"));
}

TEST_P(InventarioFisico, TheVoucherAndTheHistoryShowTheCount) {
    p->ConfAjustesAuto = 1;
    prueba::SalidaFalsa salida;
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    contar(v, QStringLiteral("1"), QStringLiteral("7"));
    contar(v, QStringLiteral("7502"), QStringLiteral("2"));
    dialogos.queueYes();
    v->AcAceptar->trigger();
    // This is the first count stored in the test, so the single header gives its number.
    const int saldo = valor(QStringLiteral("SELECT Id FROM Tbl_App_SaldosInventarioFisico")).toInt();
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    const QStringList textos = salida.vistas[0].texts();
    // $20.00 is the +2 of Leche at 10 each, and -2.9 is Pan counted at 2 against 4.9.
    for (const QString& t : {QStringLiteral("Inventario Físico"), QStringLiteral("ID: %1").arg(saldo),
                             QStringLiteral("Almacén: Principal"), QStringLiteral("Leche"),
                             QStringLiteral("$20.00"), QStringLiteral("-2.9"), QStringLiteral("Totales:")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(u'|').toStdString();
    // The same report is also read back from a PDF, so its accented title and the date are checked
    // in the rendered document and not just in the prepared items.
    const QString pdf =
        prueba::TextoPdf(salida.vistas[0], carpetaSalida() + QStringLiteral("/ComInvFisico.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Inventario Físico"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("04/05/2026 18:45"))) << pdf.toStdString();
    EXPECT_DOUBLE_EQ(existencia(1), 7);
    EXPECT_DOUBLE_EQ(existencia(2), 2);

    // A second count, then the history lists both newest first and reprints the chosen one.
    contar(v, QStringLiteral("12"), QStringLiteral("1"));
    dialogos.queueYes();
    v->AcAceptar->trigger();
    // The history window already exists before its action is triggered, which lets the timer below
    // use it as context.
    TFrmHistorialInvFisicos* h = FrmHistorialInvFisicos;
    ASSERT_TRUE(h);
    // The history blocks inside trigger() until it is closed. The checks are therefore posted
    // beforehand and run in its event loop, and the final Escape hands control back to the test.
    QTimer::singleShot(0, h, [&] {
        EXPECT_EQ(h->windowTitle(), QStringLiteral("Historial Inventarios Físicos"));
        ASSERT_EQ(h->QSaldos->rowCount(), 2);
        // The newest count is the current row on opening, with its single line.
        EXPECT_EQ(h->SaldoActual(), saldo + 1);
        EXPECT_EQ(h->QLineas->rowCount(), 1);
        // Moving to the older count must reload the lines grid, from one line to two.
        h->DBGrid1->setCurrentIndex(h->QSaldos->index(1, 0));
        EXPECT_EQ(h->QLineas->rowCount(), 2);
        EXPECT_EQ(celda(h->DBGrid2, 0, QStringLiteral("Nombre")), QStringLiteral("Leche"));
        EXPECT_EQ(celda(h->DBGrid2, 0, QStringLiteral("Total")), QStringLiteral("$20.00"));
        EXPECT_EQ(celda(h->DBGrid1, 1, QStringLiteral("Fecha")), QStringLiteral("04/05/2026 18:45"));
        h->BtnReimprimir->click();
        QTest::keyClick(h, Qt::Key_Escape);
    });
    v->AcHistorial->trigger();
    EXPECT_FALSE(h->isVisible());
    // Two vouchers from the applied counts plus the reprint, which must carry the number of the
    // older one.
    ASSERT_EQ(salida.vistas.size(), 3u);
    EXPECT_TRUE(salida.vistas[2].texts().contains(QStringLiteral("ID: %1").arg(saldo)));

    // "Modificar Comprobante" opens the designer on the working copy.
    QString ruta;
    // The designer blocks in the same way. Its path is copied out before reject() closes it,
    // because the check runs afterwards.
    QTimer::singleShot(0, v, [&] {
        auto* d = v->findChild<TFrmDisenador*>();
        ASSERT_TRUE(d);
        ruta = d->Ruta();
        d->reject();
    });
    v->AcModificarComprobante->trigger();
    EXPECT_TRUE(ruta.endsWith(QStringLiteral("Reportes/ComInvFisico.xml"))) << ruta.toStdString();
}

TEST_P(InventarioFisico, RightsDisableActionsAndHideTheStockColumns) {
    // The flags say whether the stock columns, the apply action and the save action are open to a
    // user with those modules.
    const struct {
        const char* caso;
        QList<TModulo> modulos;
        bool diferencias, aceptar, guardar;
    } casos[] = {
        {"solo contar", {ModInventarioFisico}, false, false, false},
        {"ver y aplicar",
         {ModInventarioFisico, ModInventarioFisicoVerDiferencias, ModInventarioFisicoAplicar},
         true,
         true,
         false},
        {"guardar", {ModInventarioFisico, ModInventarioFisicoGuardar}, false, false, true},
    };
    // A new user per case keeps the rights given in one from carrying over to the next.
    int usuario = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        entrarComo(usuario++, c.modulos);
        TFrmInventarioFisico* v = abrir();
        ASSERT_TRUE(v);
        v->FormActivate();
        EXPECT_EQ(v->AcAceptar->isEnabled(), c.aceptar);
        EXPECT_EQ(v->BtnAceptar->isEnabled(), c.aceptar);
        EXPECT_EQ(v->AcGuardar->isEnabled(), c.guardar);
        EXPECT_FALSE(v->AcAbrir->isEnabled());
        EXPECT_FALSE(v->AcHistorial->isEnabled());
        EXPECT_FALSE(v->AcModificarComprobante->isEnabled());
        // Columns 6 to 9 include the stock, the difference and its amount, which would tell the
        // person counting what result is expected. Column 10 is hidden in the three cases and the
        // reason in column 11 is shown in them.
        for (int col : {6, 7, 8, 9})
            EXPECT_EQ(v->grid->isColumnHidden(col), !c.diferencias) << col;
        EXPECT_TRUE(v->grid->isColumnHidden(10));
        EXPECT_FALSE(v->grid->isColumnHidden(11));
        EXPECT_EQ(v->LblTotal->isVisible(), c.diferencias);
        // The window is closed and released so that the next case opens it under its own user.
        v->Cerrar();
        liberarCerradas();
    }
}

// Two tills applying counts over the same products at once, in opposite orders: every count is
// stored with a number of its own and every difference reaches the stock.
TEST_P(InventarioFisico, CountsAppliedAtTwoTillsAtOnceLoseNoMovement) {
    // Equal and large stock for both products, far from zero whatever order the two tills run in.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 1000 WHERE Id IN (1, 2)"));
    constexpr int kVeces = 25;
    // One vector per thread, so no lock is needed. They are read after both threads have been
    // joined.
    std::vector<int> numeros[2];
    auto caja = [&](int k, double diferencia) {
        // An exception that left the thread function would end the whole program, so it is turned
        // into a failure of this test.
        try {
            // A Qt database connection may be used only from the thread that created it, so each
            // till opens a context of its own here.
            const std::unique_ptr<TContexto> propio = inst->abrir();
            propio->ConfAjustesAuto = 1;
            for (int i = 0; i < kVeces; ++i) {
                TInventarioFisico inv(*propio);
                // Opposite orders make the two tills reach for the same two products crosswise,
                // the situation in which row locks can end in a deadlock.
                for (const int id : k == 0 ? std::vector<int>{1, 2} : std::vector<int>{2, 1}) {
                    TLineaInventario l;
                    l.Id = id;
                    l.Nombre = QStringLiteral("P%1").arg(id);
                    // The held stock is fixed at 1000 even though the other till is moving it. The
                    // difference is therefore constant, and the final figures hold only if the
                    // apply adds it to the current stock instead of writing the counted quantity.
                    l.Existencia = 1000;
                    l.Cantidad = 1000 + diferencia;
                    inv.Lineas.push_back(l);
                }
                numeros[k].push_back(inv.Aplicar());
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a(caja, 0, 1.0);
    std::thread b(caja, 1, -0.5);
    a.join();
    b.join();
    for (int id : {1, 2})
        EXPECT_DOUBLE_EQ(existencia(id), 1000 + kVeces * 0.5) << id;
    std::set<int> todos(numeros[0].begin(), numeros[0].end());
    todos.insert(numeros[1].begin(), numeros[1].end());
    // Duplicates collapse in the set, so its size is 50 only if no number was given twice.
    EXPECT_EQ(todos.size(), 2u * kVeces);
    // Two tills, two products and 25 counts make 100 adjustments, whose quantities add up to 2 *
    // 12.5 = 25.
    EXPECT_EQ(cuenta("Tbl_App_KardexAjustes"), 4 * kVeces);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_KardexAjustes")).toDouble(),
                     kVeces * 2 * 0.5);
}

// During a restart of the server (or with the file gone) the count is not stored, and the user
// reads so in the shop's words: no connection's internal name, no driver text.
TEST_P(InventarioFisico, AServerOutOfReachIsToldInTheShopsWords) {
    TFrmInventarioFisico* v = abrir();
    ASSERT_TRUE(v);
    contar(v, QStringLiteral("1"), QStringLiteral("7"));
    const QString nada =
        QStringLiteral("No se pudo guardar el inventario físico, no se guardó ningún dato de él. Error: ");
    {
        // The connection is out of reach only within this block, so the confirmation and the
        // attempt to save both happen while it lasts.
        prueba::BaseFuera fuera(p->cnn);
        dialogos.queueYes();
        v->AcAceptar->trigger();
    }
    const QString mostrado = dialogos.lastMessage();
    EXPECT_TRUE(mostrado.startsWith(nada)) << mostrado.toStdString();
    // The message ends by asking the user to try again, and the check below makes sure that the
    // connection's internal name is not in it.
    EXPECT_TRUE(mostrado.endsWith(QStringLiteral("vuelve a intentarlo."))) << mostrado.toStdString();
    EXPECT_FALSE(mostrado.contains(p->cnn.role())) << mostrado.toStdString();
    // The connection has to be opened again before the table can be queried. The header count of 0
    // then confirms that the message told the truth.
    p->cnn.reopen();
    EXPECT_EQ(cuenta("Tbl_App_SaldosInventarioFisico"), 0);
}

// TEST_P only defines the cases. They run once the suite is instantiated with its parameters,
// which has to happen where the fixture is visible, inside the unnamed namespace.
QUVO_MOTORES(InventarioFisico);

} // namespace
