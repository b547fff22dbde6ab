/*
 * Follows production orders from being saved to entering stock, first through calls to
 * TOrdenesProduccion and then through the window that uses it. Saving takes a number from a
 * counter and writes header and product lines; releasing adds the delivered quantities to stock
 * and marks the order, so a second release finds the mark and does nothing. Some tests hold a
 * transaction open in one session while a thread releases the order in another, to fix the order
 * in which locks are taken. The fixtures share the same materials and a counter that starts at 7,
 * the number that the first saved order is expected to get.
 */
#include "../report/SalidaFalsa.h"
#include "../sales/PdfPrueba.h"
#include "ProductosPrueba.h"
#include "VentanasPrueba.h"

#include "platform/db/Transaction.h"
#include "products/Existencias.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmOrdenProduccion.h"
#include "products/OrdenesProduccion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <future>

using namespace platform::db;

namespace {

// Flour goes into bread (2 per unit) and into cookies (1 per unit); soap needs no material.
void ordenesMateriales(const std::function<void(const QString&)>& sql) {
    // Bread uses one material and cookies use two, so flour has to be added up over both products
    // while sugar comes from one alone. The text goes through fromUtf8 because "Azúcar" is not
    // plain ASCII.
    for (const char* s : {"INSERT INTO Tbl_App_Materiales (Id, Nombre, Costo) VALUES (50, 'Harina', 12)",
                          "INSERT INTO Tbl_App_Materiales (Id, Nombre, Costo) VALUES (51, 'Azúcar', 20)",
                          "INSERT INTO Tbl_App_MaterialesProductos (Producto, Material, Cantidad, "
                          "NomMaterial) VALUES (1, 50, 2, 'Harina')",
                          "INSERT INTO Tbl_App_MaterialesProductos (Producto, Material, Cantidad, "
                          "NomMaterial) VALUES (2, 50, 1, 'Harina')",
                          "INSERT INTO Tbl_App_MaterialesProductos (Producto, Material, Cantidad, "
                          "NomMaterial) VALUES (2, 51, 0.5, 'Azúcar')",
                          "UPDATE Tbl_App_Consecutivos SET OrdenesProduccion = 7"})
        sql(QString::fromUtf8(s));
}

// An order not yet saved, with no Id. Bread has 10 made but 9 in Conforme, so a test can tell the
// two figures apart; its last figure, the delivered quantity, is 10 again.
TOrdenProduccion ordenPan() {
    TOrdenProduccion o;
    o.Lote = QStringLiteral("L-15");
    o.QuienFabrico = QStringLiteral("Rosa");
    o.FechaInicio = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    o.FechaFinal = QDateTime(QDate(2026, 3, 4), QTime(18, 30));
    o.FechaRecibido = QDateTime(QDate(2026, 3, 5), QTime(9, 15));
    o.Lineas = {{1, QStringLiteral("Pan"), 10, 9, 1, 10}, {2, QStringLiteral("Galletas"), 5, 5, 0, 5}};
    return o;
}

class OrdenesProduccion : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        // Bread starts with 3 in stock, so releasing the 10 delivered gives 13 and a stock that
        // was overwritten instead of added to would show as 10.
        alta(1, {{QStringLiteral("Nombre"), QStringLiteral("Pan")}, {QStringLiteral("Existencia"), 3}});
        alta(2, {{QStringLiteral("Nombre"), QStringLiteral("Galletas")}});
        alta(3, {{QStringLiteral("Nombre"), QStringLiteral("Jabón")}});
        // The materials helper is shared with the window tests, whose fixture has another base
        // class, so it gets the means to run SQL as a function.
        ordenesMateriales([this](const QString& s) { sql(s); });
    }
    // Writes each material as "id|name|total". A null material becomes empty text, so a product
    // without materials reads "||0".
    QStringList materiales(qint64 orden) {
        QStringList r;
        for (const TMaterialNecesario& m : TOrdenesProduccion::Materiales(ctx->cnn, orden))
            r << QStringLiteral("%1|%2|%3").arg(m.Material.toString(), m.NomMaterial).arg(m.TotalNecesitado);
        return r;
    }
};

TEST_P(OrdenesProduccion, SavingTakesTheNumberAndWritesHeaderAndProductsTogether) {
    TOrdenProduccion o = ordenPan();
    // Only looks at the number: the save that follows still gets 7, and the counter moves to 8
    // then and not before.
    EXPECT_EQ(TOrdenesProduccion::NumeroSiguiente(*ctx), 7);
    EXPECT_EQ(TOrdenesProduccion::Guardar(*ctx, o), 7);
    // The save writes the number back into the order, which is how a second save knows that it is
    // changing order 7 and not adding another.
    EXPECT_EQ(o.Id, 7);
    EXPECT_EQ(valor(QStringLiteral("SELECT OrdenesProduccion FROM Tbl_App_Consecutivos")).toInt(), 8);
    const auto leida = TOrdenesProduccion::Cargar(*ctx, 7);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->Lote, QStringLiteral("L-15"));
    EXPECT_EQ(leida->FechaFinal, o.FechaFinal);
    EXPECT_EQ(leida->FechaRecibido, o.FechaRecibido);
    EXPECT_FALSE(leida->Liberado);
    ASSERT_EQ(leida->Lineas.size(), 2);
    EXPECT_EQ(leida->Lineas[1].NomProducto, QStringLiteral("Galletas"));
    EXPECT_DOUBLE_EQ(leida->Lineas[0].Conforme, 9);

    // Saved again: same number, the products as edited, a released mark kept.
    sql(QStringLiteral("UPDATE Tbl_App_SaldosOrdenesDeProduccion SET Liberado = TRUE"));
    // The edited order no longer has bread. One line left in the table means that a second save
    // replaces the stored lines instead of adding to them.
    o.Lineas.removeFirst();
    o.Lote = QStringLiteral("L-16");
    EXPECT_EQ(TOrdenesProduccion::Guardar(*ctx, o), 7);
    EXPECT_EQ(valor(QStringLiteral("SELECT OrdenesProduccion FROM Tbl_App_Consecutivos")).toInt(), 8);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexOrdenesDeProduccion")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT NomProducto FROM Tbl_App_KardexOrdenesDeProduccion")).toString(),
              QStringLiteral("Galletas"));
    // The mark was set directly in the table and `o` knows nothing of it, so the second save must
    // not write its own unreleased state over it.
    EXPECT_TRUE(TOrdenesProduccion::Cargar(*ctx, 7)->Liberado);
}

TEST_P(OrdenesProduccion, TheSheetAddsUpEachMaterialOverTheProducts) {
    TOrdenProduccion o = ordenPan();
    TOrdenesProduccion::Guardar(*ctx, o);
    // Flour is 10 breads × 2 + 5 cookies × 1 = 25 and sugar is 5 × 0.5 = 2.5. The totals use the
    // 10 made, not the 9 in Conforme, which would give 23. Sugar comes first although its id is
    // higher, so the rows are not in order of id.
    EXPECT_EQ(materiales(o.Id),
              (QStringList{QStringLiteral("51|Azúcar|2.5"), QStringLiteral("50|Harina|25")}));
    // A product without materials adds one empty line.
    o.Lineas << TLineaOrdenProduccion{3, QStringLiteral("Jabón"), 4, 0, 0, 0};
    TOrdenesProduccion::Guardar(*ctx, o);
    EXPECT_EQ(materiales(o.Id), (QStringList{QStringLiteral("51|Azúcar|2.5"), QStringLiteral("50|Harina|25"),
                                             QStringLiteral("||0")}));
}

TEST_P(OrdenesProduccion, AnOrderIsReleasedIntoStockOnce) {
    TOrdenProduccion o = ordenPan();
    TOrdenesProduccion::Guardar(*ctx, o);
    EXPECT_TRUE(TOrdenesProduccion::Liberar(*ctx, o.Id));
    // 3 already there plus 10 delivered; the cookies had none, so their 5 are all from this order.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 5);
    // A repeated release answers false without an error, and the stock below has to stay at 13.
    EXPECT_FALSE(TOrdenesProduccion::Liberar(*ctx, o.Id));
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
    EXPECT_TRUE(TOrdenesProduccion::Cargar(*ctx, o.Id)->Liberado);

    // An order without products is released (and marked) too; one that is gone is not.
    TOrdenProduccion vacia;
    TOrdenesProduccion::Guardar(*ctx, vacia);
    EXPECT_TRUE(TOrdenesProduccion::Liberar(*ctx, vacia.Id));
    EXPECT_FALSE(TOrdenesProduccion::Liberar(*ctx, vacia.Id));
    // No order has this number. The answer is the same false as for an order already released, so
    // callers cannot tell the two apart by it.
    EXPECT_FALSE(TOrdenesProduccion::Liberar(*ctx, 999));
}

TEST_P(OrdenesProduccion, DeletingAnOrderTakesItsProductsAndLeavesReleasedStock) {
    TOrdenProduccion o = ordenPan();
    TOrdenesProduccion::Guardar(*ctx, o);
    TOrdenesProduccion::Liberar(*ctx, o.Id);
    TOrdenesProduccion::Borrar(*ctx, o.Id);
    EXPECT_FALSE(TOrdenesProduccion::Cargar(*ctx, o.Id));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexOrdenesDeProduccion")).toInt(), 0);
    // Deleting does not undo the release: the 10 breads stay in stock without the order that
    // brought them.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
}

QUVO_MOTORES(OrdenesProduccion);

// Adds nothing to the fixture. Its tests open further sessions on the same installation and make
// them wait for each other's locks.
class OrdenesProduccionDosSesiones : public OrdenesProduccion {};

// Two tills releasing one order at once: the later waits for the earlier's claim and then finds
// it released, so the stock goes in once.
TEST_P(OrdenesProduccionDosSesiones, OneOfTwoTillsReleasesTheOrder) {
    TOrdenProduccion o = ordenPan();
    TOrdenesProduccion::Guardar(*ctx, o);
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    // An outer transaction, so that what Liberar does in this session stays uncommitted and its
    // claim on the order is held until the commit below.
    auto suya = std::make_unique<Transaction>(otra->cnn);
    ASSERT_TRUE(TOrdenesProduccion::Liberar(*otra, o.Id));
    // The thread opens a context of its own, because the two releases must run in separate
    // sessions to block one another.
    std::future<bool> nuestra = std::async(std::launch::async, [this, &o] {
        const std::unique_ptr<TContexto> propia = instalacion->abrir();
        return TOrdenesProduccion::Liberar(*propia, o.Id);
    });
    // Committing before the other session is seen waiting would let it arrive late and pass
    // without ever meeting the lock.
    esperarSesionBloqueada();
    // This has to come before get(): the thread waits for this commit, so asking for its result
    // first would wait forever.
    suya->commit();
    suya.reset();
    EXPECT_FALSE(nuestra.get());
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 5);
}

// A sale holds the first product's row and then asks for the second while the release runs, its
// lines in the other order: the release takes the rows as every document does (waiting behind the
// sale instead of meeting it in a circle), and after a server restart it is written again whole.
TEST_P(OrdenesProduccionDosSesiones, TheReleaseWaitsBehindASaleAndSurvivesALostSession) {
    TOrdenProduccion o = ordenPan();
    // The lines are now cookies, then bread. Locking in that order would take product 2 and wait
    // for 1, while the sale holds 1 and asks for 2: a deadlock.
    std::swap(o.Lineas[0], o.Lineas[1]);
    TOrdenesProduccion::Guardar(*ctx, o);
    const std::unique_ptr<TContexto> venta = instalacion->abrir();
    auto suya = std::make_unique<Transaction>(venta->cnn);
    // The sale takes only bread for now. The release stops behind this row, and must not already
    // hold the cookies when it does.
    TExistencias::Bloquear(venta->cnn, {{1, 0}});
    std::future<bool> nuestra = std::async(std::launch::async, [this, &o] {
        const std::unique_ptr<TContexto> propia = instalacion->abrir();
        return TOrdenesProduccion::Liberar(*propia, o.Id);
    });
    esperarSesionBloqueada();
    // Bread is already locked by this same transaction, so only the cookies are new. In a deadlock
    // one of the two sessions would be ended with an error, which would surface here or in get().
    EXPECT_NO_THROW(TExistencias::Bloquear(venta->cnn, {{1, 0}, {2, 0}}));
    TExistencias::Mover(venta->cnn, 2, 0, -1);
    suya->commit();
    suya.reset();
    EXPECT_TRUE(nuestra.get());
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
    // The cookies start at 0, the sale takes 1 and the release adds 5, so neither movement
    // overwrote the other.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 4);

    TOrdenProduccion otra = ordenPan();
    TOrdenesProduccion::Guardar(*ctx, otra);
    // Cuts the connection just before the release, which has to recover and still do all its work.
    prueba::perderSesion(ctx->cnn);
    EXPECT_TRUE(TOrdenesProduccion::Liberar(*ctx, otra.Id));
    // One more delivery of 10 and 5 on top of 13 and 4. A release lost with the session would
    // leave the old figures, and one applied twice would give 33 and 14.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 23);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 9);
}

QUVO_MOTORES(OrdenesProduccionDosSesiones);

class FrmOrdenesProduccion : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        if (HasFatalFailure())
            return;
        producto(1, QStringLiteral("Pan"));
        producto(2, QStringLiteral("Galletas"));
        ordenesMateriales([this](const QString& s) { sql(s); });
    }
    // Gives null when the action opened no window, so callers must test the result before using
    // it.
    TFrmOrdenProduccion* abrir() {
        ejecutar("AcOrdenProduccion");
        return p->findChildren<TFrmOrdenProduccion*>().value(0);
    }
    // Chooses the product of that code in the picker the action opens.
    void agregarProducto(TFrmOrdenProduccion* v, const QString& codigo) {
        TFrmBuscaProductos* b = FrmBuscaProductos;
        ASSERT_TRUE(b);
        // The picker runs its own event loop inside trigger(), which does not return until it
        // closes. The steps must therefore be scheduled first, and the zero timer fires once that
        // loop is running.
        QTimer::singleShot(0, b, [b, codigo] {
            EXPECT_EQ(b->ventana, TFrmOrdenProduccion::kVentanaOrdenProduccion);
            b->Edit2->setText(codigo);
            b->BuscarCodigo();
            b->DBGrid1->setFocus();
            tecla(b->DBGrid1, Qt::Key_Return);
        });
        v->AcAgregarProducto->trigger();
    }
    // Types a figure into a cell of the products grid: F2 opens it, Enter commits it.
    void escribir(TFrmOrdenProduccion* v, int fila, int columna, const QString& cifra) {
        // Makes the cell current first, because F2 edits the current cell and not a given one.
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(fila, columna));
        tecla(v->DBGrid1, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // An editor that was closed can remain a child of the viewport until Qt deletes it, so
        // only the visible one is the cell now open.
        for (QLineEdit* e : v->DBGrid1->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_TRUE(editor);
        // The typed digits replace the old figure; otherwise they could be added to it, turning 1
        // into 110.
        editor->selectAll();
        QTest::keyClicks(editor, cifra);
        tecla(editor, Qt::Key_Return);
        // The editor commits and closes on the next turn of the loop.
        QCoreApplication::processEvents();
    }
    // "Buscar", then "Abrir" on the newest order.
    void abrirGuardada(TFrmOrdenProduccion* v) {
        ASSERT_TRUE(FrmBuscaOrdenesProd);
        // Scheduled before the trigger for the same reason as in agregarProducto: the search
        // dialog holds the call until it closes.
        QTimer::singleShot(0, FrmBuscaOrdenesProd, [] {
            EXPECT_EQ(FrmBuscaOrdenesProd->QOrdenes->rowCount(), 1);
            FrmBuscaOrdenesProd->BtnAbrir->click();
        });
        v->AcBuscar->trigger();
    }
    int cuenta(const char* tabla) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabla))).toInt();
    }
};

TEST_P(FrmOrdenesProduccion, ACancelledNewOrderLeavesNothing) {
    TFrmOrdenProduccion* v = abrir();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Órdenes de Producción"));
    EXPECT_FALSE(v->AcGuardar->isEnabled());
    v->AcAgregar->trigger();
    EXPECT_TRUE(v->AcGuardar->isEnabled());
    EXPECT_FALSE(v->AcBuscar->isEnabled());
    // The number is shown but not yet taken. After the cancel the counter is still 7, so the next
    // order shows it again.
    EXPECT_EQ(v->TxtNoOrden->text(), QStringLiteral("7"));
    teclear(v->TxtLote, QStringLiteral("L-1"));
    agregarProducto(v, QStringLiteral("1"));
    EXPECT_EQ(celda(v->DBGrid1, 0, 2), QStringLiteral("Pan"));
    // A product just added starts with a quantity of 1.
    EXPECT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("1"));
    v->AcCancelar->trigger();
    EXPECT_EQ(cuenta("Tbl_App_SaldosOrdenesDeProduccion"), 0);
    EXPECT_EQ(cuenta("Tbl_App_KardexOrdenesDeProduccion"), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT OrdenesProduccion FROM Tbl_App_Consecutivos")).toInt(), 7);
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(v->AcAgregar->isEnabled());
}

TEST_P(FrmOrdenesProduccion, ASavedOrderOpensWithItsDatesAndPrintsItsMaterials) {
    // Must exist before anything prints, since it collects the previews that the test examines at
    // the end.
    prueba::SalidaFalsa salida;
    TFrmOrdenProduccion* v = abrir();
    ASSERT_TRUE(v);
    v->AcAgregar->trigger();
    teclear(v->TxtLote, QStringLiteral("L-15"));
    const QDateTime inicio(QDate(2026, 3, 2), QTime(8, 0));
    const QDateTime final_(QDate(2026, 3, 4), QTime(18, 30));
    v->DTFechaInicio->setDateTime(inicio);
    v->DTFechaFinal->setDateTime(final_);
    agregarProducto(v, QStringLiteral("1"));
    agregarProducto(v, QStringLiteral("2"));
    escribir(v, 0, 0, QStringLiteral("10"));
    // The second figure is left in its open cell: saving takes it too.
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(1, 0));
    // Opens the editor and never presses Enter, so the 5 exists only in the editor until the save
    // commits it.
    tecla(v->DBGrid1, Qt::Key_F2);
    auto* abierta = v->DBGrid1->indexWidget(v->DBGrid1->currentIndex());
    ASSERT_TRUE(qobject_cast<QLineEdit*>(abierta));
    qobject_cast<QLineEdit*>(abierta)->setText(QStringLiteral("5"));
    // Asked for while the order is unsaved: it gets only the message, and the open cell must
    // survive it for the save below.
    v->AcImprimir->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor primero guarda la orden, gracias!"));
    v->AcGuardar->trigger();
    EXPECT_FALSE(v->AcGuardar->isEnabled());
    EXPECT_EQ(v->TxtNoOrden->text(), QStringLiteral("7"));
    EXPECT_EQ(lista(QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexOrdenesDeProduccion WHERE Saldo = 7")),
              (QStringList{QStringLiteral("10"), QStringLiteral("5")}));

    // Another order on screen, then the saved one opened: its own dates come back.
    v->AcAgregar->trigger();
    // Leaves a different date in the picker. Without it the first order's dates would still be on
    // screen, and opening it would seem to work even if it loaded none.
    v->DTFechaInicio->setDateTime(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    v->AcCancelar->trigger();
    abrirGuardada(v);
    EXPECT_TRUE(v->Editando());
    EXPECT_EQ(v->TxtLote->text(), QStringLiteral("L-15"));
    EXPECT_EQ(v->DTFechaInicio->dateTime(), inicio);
    EXPECT_EQ(v->DTFechaFinal->dateTime(), final_);
    EXPECT_TRUE(v->AcLiberar->isEnabled());
    // Saved without a change, to show that opening and saving again keeps the stored start date.
    v->AcGuardar->trigger();
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaInicio FROM Tbl_App_SaldosOrdenesDeProduccion")).toDateTime(),
              inicio);

    v->AcImprimir->trigger();
    // Fatal, because the next statement reads vistas[0].
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    const QString pdf =
        prueba::TextoPdf(salida.vistas[0], carpetaSalida() + QStringLiteral("/OrdenDeProduccion.pdf"));
    // The material totals are those of 10 breads and 5 cookies, 25 and 2.5, printed with two
    // decimals. The sugar depends on the 5 that was left in the open cell.
    for (const char* t : {"Orden de Fabricación", "No. 7", "Lote: L-15", "Materiales a Utilizar:", "Pan",
                          "Galletas", "Harina 25.00", "Azúcar 2.50", "1 de 1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();
}

TEST_P(FrmOrdenesProduccion, ReleasingAsksForEmptyDeliveriesAndHappensOnce) {
    TFrmOrdenProduccion* v = abrir();
    ASSERT_TRUE(v);
    v->AcAgregar->trigger();
    agregarProducto(v, QStringLiteral("1"));
    agregarProducto(v, QStringLiteral("2"));
    v->AcGuardar->trigger();
    // A save closes the order on screen, so it has to be opened again before it can be released.
    EXPECT_FALSE(v->AcLiberar->isEnabled());
    abrirGuardada(v);
    // Column 5 is the delivered quantity. Only bread gets one, so the question that follows can
    // name only the cookies. It is not saved by hand before the release.
    escribir(v, 0, 5, QStringLiteral("10"));

    // Galletas delivered none: No stops the release.
    dialogos.queueNo();
    v->AcLiberar->trigger();
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("El producto: Galletas cuenta con 0 productos entregados, "
                             "deseas continuar?"));
    EXPECT_TRUE(v->AcLiberar->isEnabled());
    EXPECT_FALSE(valor(QStringLiteral("SELECT Liberado FROM Tbl_App_SaldosOrdenesDeProduccion")).toBool());

    // Two answers this time, since the release goes on past the question about the cookies; the
    // earlier No had stopped it there.
    dialogos.queueYes();
    dialogos.queueYes();
    v->AcLiberar->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La orden de producción ha sido liberada, y los productos se encuentran ya en "
                             "existencia!"));
    EXPECT_FALSE(v->AcLiberar->isEnabled());
    // The 10 typed into the grid reached stock without a separate save, so the release works with
    // the figures on screen.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")).toDouble(), 10);
    v->AcGuardar->trigger();
    // Opened afresh, so the disabled action now comes from the stored mark and not from what the
    // window remembered.
    abrirGuardada(v);
    EXPECT_FALSE(v->AcLiberar->isEnabled());
}

QUVO_MOTORES(FrmOrdenesProduccion);

} // namespace
