/*
 * Tests the storing and deleting of extra barcodes, first directly and then through the product
 * editor's dialogs, together with the unit search and the cost history. The first fixture calls
 * TCodigosBarrasExtra and looks at the code rows, the Id counter and the queue of deletions, which
 * must change together or not at all. The second drives the dialogs with real key and mouse events
 * while they are modal: its helper modal schedules the test's steps, then makes the blocking call
 * that shows the window. Both fixtures create products 10 and 20, with 10 owning the main barcode
 * that 20 must not take.
 */
#include "CatalogosPrueba.h"
#include "ProductosPrueba.h"

#include "platform/db/Transaction.h"
#include "products/CodigosBarrasExtra.h"
#include "products/FrmCodigosDeBarraExtras.h"
#include "products/FrmHistCostos.h"
#include "products/FrmSeleccionUnidad.h"
#include "shell/Contexto.h"
#include "shell/RejillaCatalogo.h"
#include "support/Filas.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <thread>

using namespace platform::db;
using prueba::insertar;
using prueba::insertarProducto;

namespace {

// One text serves for each kind of collision, so the tests can tell a refusal from success but not
// which kind of code it hit.
const QString kRepetido = QStringLiteral(
    "Ya existe un código de barras, o un Id, o un código de proveedor igual al código de barras "
    "seleccionado, por favor selecciona uno diferente, Gracias!");
const QString kVacio = QStringLiteral("Por favor captura el código de barras, Gracias!");
const QString kBorrar = QStringLiteral("Estas seguro de querer borrar el código?");

// Extra barcodes stored without a window.
class CodigosExtra : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before using what it prepares.
        if (HasFatalFailure())
            return;
        // Product 10 holds a main barcode, a supplier code and an extra code, so product 20 has
        // one of each kind to collide with.
        alta(10, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501000000017")},
                  {QStringLiteral("CodigoProveedor"), QStringLiteral("PROV-10")}});
        alta(20);
        codigoExtra(10, QStringLiteral("EXTRA-A"));
        codigoExtra(20, QStringLiteral("PROPIO"));
    }
    // Row 31 holds the next Id to hand out, not the last one used: at 7, two new codes get 7 and 8
    // and leave it at 9.
    qint64 contador() {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 31"))
            .toLongLong();
    }
    // The product's codes, sorted.
    QStringList codigos(int producto) {
        QStringList l;
        for (const QSqlRecord& r :
             rows(ctx->cnn, QStringLiteral("SELECT Codigo FROM Tbl_App_CodigosDeBarras WHERE Producto = :p"),
                  {{QStringLiteral("p"), producto}}))
            l << r.value(0).toString();
        // Sorting frees the expected lists from the order in which the engine returns rows.
        l.sort();
        return l;
    }
    // The refusal's text, or empty when the code was stored.
    QString guardar(qint64 Id, const QString& codigo) {
        // Saves for product 20 each time; an Id of 0 adds a code and any other Id changes that
        // row. Only the refusal is turned into text: a DbError passes through, so the tests that
        // expect one call the class directly.
        try {
            TCodigosBarrasExtra(*ctx).Guardar(Id, 20, codigo);
            return {};
        } catch (const TCodigoRechazado& e) {
            return e.message();
        }
    }
};

TEST_P(CodigosExtra, ACodeAnyProductAlreadyAnswersToIsRefusedAndNothingIsWritten) {
    const qint64 antes = contador();
    // The refusal texts are held by reference, which is fine because the constants at the top
    // outlive the table.
    const struct {
        const char* caso;
        const char* codigo;
        const QString& rechazo;
    } casos[] = {
        {"another product's extra code", "EXTRA-A", kRepetido},
        {"an extra code in other case", "extra-a", kRepetido},
        {"the product's own extra code", "PROPIO", kRepetido},
        {"a main barcode", "7501000000017", kRepetido},
        {"a product's Id", "10", kRepetido},
        {"a supplier code", "PROV-10", kRepetido},
        {"blank", "   ", kVacio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(guardar(0, QString::fromUtf8(c.codigo)), c.rechazo);
        EXPECT_EQ(codigos(20), QStringList{QStringLiteral("PROPIO")});
        // A refusal must not use up a number either, so the counter is compared after each case.
        EXPECT_EQ(contador(), antes);
    }

    // A free code, and one whose leading zero keeps it from being an Id, are stored with the next
    // numbers of the counter; the spaces a scanner adds are not kept.
    EXPECT_EQ(guardar(0, QStringLiteral(" 7509999999999 ")), QString());
    EXPECT_EQ(guardar(0, QStringLiteral("010")), QString());
    // In the sorted list digits come before letters, and the scanned code has lost the spaces
    // around it.
    EXPECT_EQ(codigos(20), (QStringList{QStringLiteral("010"), QStringLiteral("7509999999999"),
                                        QStringLiteral("PROPIO")}));
    // It was the second code stored, so it took the number after the first one's, and the counter
    // now stands one past it.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = '010'")).toLongLong(),
        antes + 1);
    EXPECT_EQ(contador(), antes + 2);
    // A new code starts as not yet synchronized.
    EXPECT_FALSE(
        valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_CodigosDeBarras WHERE Codigo = '010'"))
            .toBool());

    // With repeated codes allowed, as the editor honours the setting, the code is taken.
    ctx->ConfPermRep = 1;
    EXPECT_EQ(guardar(0, QStringLiteral("7501000000017")), QString());
    // The setting lifts the check for repeated codes but not the one for blank text.
    EXPECT_EQ(guardar(0, QStringLiteral(" ")), kVacio);
}

// Passing the row's own Id is what leaves that row out of the collision check; with 0 the same
// text would be refused.
TEST_P(CodigosExtra, ChangingACodeKeepsItsRowAndIsCheckedAgainstTheOthers) {
    const qint64 propio =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'PROPIO'")).toLongLong();
    // Its own old value is no collision.
    EXPECT_EQ(guardar(propio, QStringLiteral("propio")), QString());
    EXPECT_EQ(guardar(propio, QStringLiteral("EXTRA-A")), kRepetido);
    // The lower case text shows that the first change was written and that the refused one left it
    // alone.
    EXPECT_EQ(codigos(20), QStringList{QStringLiteral("propio")});
    EXPECT_EQ(guardar(propio, QStringLiteral("NUEVO")), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo FROM Tbl_App_CodigosDeBarras WHERE Id = :id"),
                    {{QStringLiteral("id"), propio}})
                  .toString(),
              QStringLiteral("NUEVO"));
    // A row deleted meanwhile is not written back.
    sql(QStringLiteral("DELETE FROM Tbl_App_CodigosDeBarras WHERE Id = :id"),
        {{QStringLiteral("id"), propio}});
    // With a non-zero Id there is no falling back to an insert: the missing row raises a DbError
    // and the product ends up without codes.
    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Guardar(propio, 20, QStringLiteral("OTRO")), DbError);
    EXPECT_TRUE(codigos(20).isEmpty());
}

TEST_P(CodigosExtra, AFailedWriteGivesItsNumberBackAndAGoneProductTakesNoCode) {
    // A stale counter points at a taken Id: the insert fails and the number is not spent.
    const qint64 tomado = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_CodigosDeBarras")).toLongLong();
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = :c WHERE Id = 31"),
        {{QStringLiteral("c"), tomado}});
    // The next Id equals the highest one in use, so the insert breaks on the key. Taking the
    // number and inserting the row share one transaction, and the rollback restores both.
    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Guardar(0, 20, QStringLiteral("LIBRE")), DbError);
    EXPECT_EQ(contador(), tomado);
    EXPECT_EQ(codigos(20), QStringList{QStringLiteral("PROPIO")});

    // Product 99 does not exist. The save fails with a DbError, not with the refusal a user can
    // correct, and leaves the counter as it was.
    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Guardar(0, 99, QStringLiteral("HUERFANO")), DbError);
    EXPECT_EQ(contador(), tomado);
    EXPECT_TRUE(codigos(99).isEmpty());
}

// A deletion leaves a queue row naming the table, with action B, status N and the deleted Id. The
// last step takes the queue away to show that neither write stands without the other.
TEST_P(CodigosExtra, DeletingQueuesTheDeletionInTheSameTransaction) {
    const qint64 propio =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'PROPIO'")).toLongLong();
    const qint64 otro =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'EXTRA-A'")).toLongLong();
    TCodigosBarrasExtra(*ctx).Borrar(propio);
    EXPECT_TRUE(codigos(20).isEmpty());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'CodigosDeBarras' AND "
                             "Accion = 'B' AND Status = 'N' AND Registro = :id"),
              {{QStringLiteral("id"), propio}})
            .toInt(),
        1);
    // A row already gone queues nothing more.
    TCodigosBarrasExtra(*ctx).Borrar(propio);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones")).toInt(), 1);

    // Without the queue the deletion does not happen either.
    sql(QStringLiteral("DROP TABLE Tbl_Web_Acciones"));
    // The queue insert fails once its table is gone, and that must undo the deletion, so product
    // 10 keeps its code.
    EXPECT_THROW(TCodigosBarrasExtra(*ctx).Borrar(otro), DbError);
    EXPECT_EQ(codigos(10), QStringList{QStringLiteral("EXTRA-A")});
}

// The same code stored from two workstations at once: the second waits for the first and is
// refused.
TEST_P(CodigosExtra, TwoSessionsStoringTheSameCodeAtOnceStoreItOnce) {
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    // Held through a pointer so it can be committed and released while the thread is still
    // running. Until then the code saved inside it is invisible to other sessions, yet its locks
    // are held.
    auto suya = std::make_unique<Transaction>(otra->cnn);
    TCodigosBarrasExtra(*otra).Guardar(0, 10, QStringLiteral("NUEVO"));

    QString rechazo;
    // The thread opens its own context because a Qt SQL connection may be used only in the thread
    // that created it.
    std::thread nuestra([this, &rechazo] {
        try {
            const std::unique_ptr<TContexto> propia = instalacion->abrir();
            TCodigosBarrasExtra(*propia).Guardar(0, 20, QStringLiteral("NUEVO"));
        } catch (const TCodigoRechazado& e) {
            rechazo = e.message();
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the whole process, so other
            // errors are reported as a test failure.
            ADD_FAILURE() << e.what();
        }
    });
    // The other session commits only once ours waits on the row it holds.
    esperarSesionBloqueada();
    // Committing before the other session is waiting would let it simply find the code already
    // stored, and the race would go untested.
    suya->commit();
    suya.reset();
    // The thread writes the refusal text, so it may be read only after the join.
    nuestra.join();
    EXPECT_FALSE(rechazo.isEmpty());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'NUEVO'")).toInt(),
        1);
}

QUVO_MOTORES(CodigosExtra);

// The three windows as the product editor shows them, on the main window.
class Companeros : public prueba::CatalogosPrueba {
protected:
    void SetUp() override {
        CatalogosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        insertarProducto(p->cnn, 10, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501000000017")}});
        insertarProducto(p->cnn, 20);
    }
    // Shows `d` with `mostrar` and runs `dentro` while it is up modally; a dialog left open is
    // closed. Gives what `mostrar` returned.
    int modal(QDialog* d, const std::function<int()>& mostrar, const std::function<void()>& dentro) {
        // Tells whether the steps ran at all. If the showing call returned without an event loop,
        // the timer would never fire and the checks inside would be skipped silently.
        bool visto = false;
        QTimer cuando;
        cuando.setSingleShot(true);
        // The showing call blocks, so the steps are put on a timer first and run inside the
        // dialog's own event loop. Capturing locals by reference works because that call returns
        // before they go out of scope.
        QObject::connect(&cuando, &QTimer::timeout, [&] {
            visto = true;
            EXPECT_EQ(QApplication::activeModalWidget(), d);
            // A dialog's window counts as active while its owner is: wait until the keys are its.
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
            // The steps may close or even destroy the dialog; the guarded pointer turns null in
            // that case.
            QPointer<QDialog> vivo(d);
            dentro();
            // Without this a dialog left open would keep the showing call from returning and hang
            // the test.
            if (vivo && vivo->isVisible())
                vivo->reject();
        });
        cuando.start(0);
        const int r = mostrar();
        EXPECT_TRUE(visto);
        return r;
    }
    // Types into the focused control, as a user's keys arrive: the first key on a grid opens the
    // cell, the rest go into it; Enter at the end.
    static void capturar(const QString& texto) {
        // The focused widget is asked for again at each key, because the first one opens an editor
        // in the cell and the focus moves there. The text must be Latin-1.
        for (const QChar c : texto)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Lets events posted by the Enter key be handled before the caller looks at the grid.
        QCoreApplication::processEvents();
    }
    QStringList codigos(int producto) {
        return lista("SELECT Codigo FROM Tbl_App_CodigosDeBarras WHERE Producto = " +
                     QString::number(producto));
    }
    // The units are on the CnnAne connection, apart from the products on cnn.
    void unidad(int id, const QString& clave, const QString& nombre) {
        exec(p->CnnAne,
             QStringLiteral("INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Simbolo, Descripcion) "
                            "VALUES (:id, :clave, :nombre, '', '')"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("clave"), clave},
              {QStringLiteral("nombre"), nombre}});
    }
    // What a column of a grid shows, top to bottom.
    static QStringList enOrden(const QTableView* g, int col) {
        // Left unsorted, unlike the lists of codes, since the order on screen is part of what is
        // tested.
        QStringList l;
        for (int fila = 0; fila < g->model()->rowCount(); ++fila)
            l << celda(g, fila, col);
        return l;
    }
};

TEST_P(Companeros, TheWindowsAreMadeOnceAtStartUpHidden) {
    const QList<std::pair<QDialog*, QString>> ventanas{
        {FrmSeleccionUnidad, QStringLiteral("Selección de Unidad de Medida")},
        {FrmCodigosDeBarraExtras, QStringLiteral("Códigos de Barras Extra")},
        {FrmHistCostos, QStringLiteral("Historial de Costos")}};
    for (const auto& [d, titulo] : ventanas) {
        ASSERT_NE(d, nullptr) << titulo.toStdString();
        EXPECT_EQ(d->windowTitle(), titulo);
        // Having the main window as parent also means Qt deletes the dialogs along with it.
        EXPECT_EQ(d->parentWidget(), p.get());
        EXPECT_FALSE(d->isVisible());
        EXPECT_NE(d->findChild<QPushButton*>(QStringLiteral("BtnCerrarDialogo")), nullptr);
    }
}

TEST_P(Companeros, CodesTypedWithEnterOneAfterAnotherTakeConsecutiveIds) {
    const qint64 antes = consecutivo(31);
    TFrmCodigosDeBarraExtras* d = FrmCodigosDeBarraExtras;
    // The product is set before the window is shown; the grid lists the codes of the product given
    // here.
    d->Abrir(20);
    EXPECT_EQ(d->Prod, 20);
    modal(
        d, [d] { return d->Mostrar(); },
        [&] {
            QTest::mouseClick(d->BtnAgregar, Qt::LeftButton);
            // The typing helper sends keys to whatever has the focus, so there is no use going on
            // if the grid lacks it. This only leaves the lambda, after which the helper still
            // closes the dialog.
            ASSERT_TRUE(d->DBGrid1->hasFocus());
            capturar(QStringLiteral("111"));
            capturar(QStringLiteral("222"));
            // Both stored, and an empty row waits for the next code.
            EXPECT_EQ(enOrden(d->DBGrid1, 0),
                      (QStringList{QStringLiteral("111"), QStringLiteral("222"), QString()}));
            EXPECT_TRUE(d->DBGrid1->FilaNueva());
            // Enter on the empty row stores nothing and opens no other.
            QTest::keyClick(d->DBGrid1, Qt::Key_Return);
            // Still the two stored codes and the one empty row.
            EXPECT_EQ(d->DBGrid1->model()->rowCount(), 3);
            EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
            // Escape closes the window with the empty row still pending, and the rows read below
            // show that it was not stored.
            QTest::keyClick(d->DBGrid1, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        });
    // With the counter at 7 this expects 7:20:111 and 8:20:222, and the counter at 9 afterwards.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT Id || ':' || Producto || ':' || Codigo FROM Tbl_App_CodigosDeBarras")),
        (QStringList{QStringLiteral("%1:20:111").arg(antes), QStringLiteral("%1:20:222").arg(antes + 1)}));
    EXPECT_EQ(consecutivo(31), antes + 2);

    // Shown again for another product, it lists that product's codes only.
    insertar(p->cnn, QStringLiteral("Tbl_App_CodigosDeBarras"),
             {{QStringLiteral("Id"), 900},
              {QStringLiteral("Producto"), 10},
              {QStringLiteral("Codigo"), QStringLiteral("333")},
              {QStringLiteral("Sincronizado"), false}});
    d->Abrir(10);
    modal(
        d, [d] { return d->Mostrar(); },
        [&] { EXPECT_EQ(enOrden(d->DBGrid1, 0), QStringList{QStringLiteral("333")}); });
}

TEST_P(Companeros, ARepeatedCodeIsRefusedAndStaysToBeCorrected) {
    const qint64 antes = consecutivo(31);
    TFrmCodigosDeBarraExtras* d = FrmCodigosDeBarraExtras;
    d->Abrir(20);
    modal(
        d, [d] { return d->Mostrar(); },
        [&] {
            QTest::mouseClick(d->BtnAgregar, Qt::LeftButton);
            capturar(QStringLiteral("7501000000017"));
            EXPECT_EQ(dialogos.messages(), QStringList{kRepetido});
            // The rejected row stays in the grid as new, with its text, so the user can edit it
            // instead of typing it all again.
            EXPECT_EQ(d->DBGrid1->model()->rowCount(), 1);
            EXPECT_TRUE(d->DBGrid1->FilaNueva());
            EXPECT_EQ(celda(d->DBGrid1, 0, 0), QStringLiteral("7501000000017"));
            // Corrected, it is stored and the next row opens.
            d->DBGrid1->setFocus();
            // F2 opens the cell with its present text; selecting all and erasing leaves the editor
            // open and empty, so the next code replaces the old one instead of being added to it.
            QTest::keyClick(d->DBGrid1, Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            capturar(QStringLiteral("7501000000024"));
            // The stored code and the new empty row.
            EXPECT_EQ(d->DBGrid1->model()->rowCount(), 2);
            EXPECT_EQ(dialogos.messages().size(), 1) << dialogos.messages().join(u'\n').toStdString();
        });
    EXPECT_EQ(codigos(20), QStringList{QStringLiteral("7501000000024")});
    // Only the accepted code spent a number; the refused attempt cost none.
    EXPECT_EQ(consecutivo(31), antes + 1);
}

TEST_P(Companeros, BothWaysOfDeletingAskAndQueueTheDeletion) {
    // Each code is ten times its Id, so the survivor, 504, shows as 5040.
    for (int id : {501, 502, 503, 504})
        insertar(p->cnn, QStringLiteral("Tbl_App_CodigosDeBarras"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Producto"), 20},
                  {QStringLiteral("Codigo"), QString::number(id * 10)},
                  {QStringLiteral("Sincronizado"), false}});
    TFrmCodigosDeBarraExtras* d = FrmCodigosDeBarraExtras;
    d->Abrir(20);
    // The button and both keys must behave alike; the last case answers No and has to leave
    // everything as it was.
    const struct {
        const char* camino;
        std::function<void()> borrar;
        bool si;
    } casos[] = {
        {"Borrar", [d] { QTest::mouseClick(d->BtnBorrar, Qt::LeftButton); }, true},
        {"Delete", [d] { QTest::keyClick(d->DBGrid1, Qt::Key_Delete); }, true},
        {"Backspace", [d] { QTest::keyClick(d->DBGrid1, Qt::Key_Backspace); }, true},
        {"Delete answered No", [d] { QTest::keyClick(d->DBGrid1, Qt::Key_Delete); }, false},
    };
    modal(
        d, [d] { return d->Mostrar(); },
        [&] {
            for (const auto& c : casos) {
                SCOPED_TRACE(c.camino);
                d->DBGrid1->setFocus();
                // Each pass works on the first row, and a confirmed deletion brings the next code
                // up into that place.
                d->DBGrid1->setCurrentIndex(d->DBGrid1->model()->index(0, 0));
                // Read before deleting, because afterwards the first row shows another code.
                const QString codigo = celda(d->DBGrid1, 0, 0);
                const int filas = d->DBGrid1->model()->rowCount();
                dialogos.shown.clear();
                // The answer has to be queued first, since the question is asked while the click
                // or key is still being handled.
                c.si ? dialogos.queueYes() : dialogos.queueNo();
                c.borrar();
                EXPECT_EQ(dialogos.shown, QStringList{kBorrar});
                EXPECT_EQ(d->DBGrid1->model()->rowCount(), c.si ? filas - 1 : filas);
                // The table is checked as well as the grid, so a row that merely vanished from the
                // screen would be noticed.
                EXPECT_EQ(codigos(20).contains(codigo), !c.si);
            }
        });
    EXPECT_EQ(codigos(20), QStringList{QStringLiteral("5040")});
    // Three confirmed deletions give three entries; the one answered No adds none.
    EXPECT_EQ(accionesWeb(), (QStringList{QStringLiteral("CodigosDeBarras/B/N/501"),
                                          QStringLiteral("CodigosDeBarras/B/N/502"),
                                          QStringLiteral("CodigosDeBarras/B/N/503")}));
}

TEST_P(Companeros, TheUnitSearchListsByNameAndChoosingHandsTheUnitBack) {
    // The first units of an installation without the rest of the authority's catalogue, and four more.
    exec(p->CnnAne, QStringLiteral("DELETE FROM Tbl_SAT_Unidades WHERE Id > 7"));
    // The new Ids start at 90, clear of the ones up to 7 that were kept.
    for (const auto& [id, clave, nombre] :
         {std::tuple{90, "KWH", "Kilowatt hora"}, std::tuple{91, "K6", "Kilolitro"},
          std::tuple{92, "KMT", "Kilometro"}, std::tuple{93, "MLT", "Mililitro"},
          std::tuple{94, "INQ", "Pulgada cúbica"}})
        unidad(id, QString::fromLatin1(clave), QString::fromUtf8(nombre));
    TFrmSeleccionUnidad* d = FrmSeleccionUnidad;
    QWidget editor(p.get());
    d->Padre = &editor;
    QStringList elegidas;
    // The choice reaches the owner through this callback; collecting the calls shows both what was
    // chosen and how often.
    d->AlElegir = [&](const QString& clave, const QString& nombre) { elegidas << clave + '|' + nombre; };
    const int r = modal(
        d, [d] { return d->Mostrar(); },
        [&] {
            EXPECT_TRUE(d->PrimeraVez);
            // With no search text yet, the whole table of units is listed.
            EXPECT_EQ(d->DBGrid2->model()->rowCount(),
                      scalar(p->CnnAne, QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_Unidades")).toInt());
            // Typed without its accent, in capitals.
            teclear(d->TxtNombre, QStringLiteral("CUBICA"));
            EXPECT_EQ(enOrden(d->DBGrid2, 1), QStringList{QStringLiteral("Pulgada cúbica")});
            teclear(d->TxtNombre, QStringLiteral("kilo"));
            EXPECT_EQ(enOrden(d->DBGrid2, 1),
                      (QStringList{QStringLiteral("Kilogramo"), QStringLiteral("Kilolitro"),
                                   QStringLiteral("Kilometro"), QStringLiteral("Kilowatt hora")}));
            // The keys follow the order of the names: K6 comes second because Kilolitro does,
            // although it would sort before KGM.
            EXPECT_EQ(enOrden(d->DBGrid2, 0), (QStringList{QStringLiteral("KGM"), QStringLiteral("K6"),
                                                           QStringLiteral("KMT"), QStringLiteral("KWH")}));
            // Of the two Down keys only one advances a row: the first goes from the search box to
            // the grid, the second moves from Kilogramo to Kilolitro, which Enter then chooses.
            tecla(d->TxtNombre, Qt::Key_Down);
            tecla(d->DBGrid2, Qt::Key_Down);
            tecla(d->DBGrid2, Qt::Key_Return);
        });
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_EQ(elegidas, QStringList{QStringLiteral("K6|Kilolitro")});
    EXPECT_FALSE(d->isVisible());

    // Shown again it keeps the last search; Esc closes without choosing, the button chooses.
    modal(
        d, [d] { return d->Mostrar(); },
        [&] {
            EXPECT_EQ(d->TxtNombre->text(), QStringLiteral("kilo"));
            // The four matches of the earlier search are still listed, so the filter was kept
            // along with the text.
            EXPECT_EQ(d->DBGrid2->model()->rowCount(), 4);
            tecla(d->DBGrid2, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        });
    // Still the single choice from the first showing, as Escape must not call back.
    EXPECT_EQ(elegidas.size(), 1);
    modal(
        d, [d] { return d->Mostrar(); },
        [&] {
            teclear(d->TxtNombre, QStringLiteral("kilog"));
            // The longer text leaves one match, and the button takes it without a row being picked
            // first.
            QTest::mouseClick(d->BtnSeleccionar, Qt::LeftButton);
        });
    EXPECT_EQ(elegidas.last(), QStringLiteral("KGM|Kilogramo"));
}

TEST_P(Companeros, TheCostHistoryListsTheProductsPurchasesNewestFirst) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre) VALUES (4, 'Abarrotera del Centro')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre) VALUES (5, 'La Norteña')"));
    // The dates are out of order and one purchase belongs to product 10, so neither the sorting
    // nor the filter can pass by accident.
    const struct {
        int producto;
        const char* fecha;
        double costo;
        int compra, proveedor;
    } compras[] = {{20, "2024-03-01T09:30:00", 11.5, 7, 4},
                   {20, "2024-05-02T17:05:00", 12.75, 9, 5},
                   {10, "2024-06-01T10:00:00", 99, 11, 4},
                   {20, "2023-12-24T08:00:00", 1234.5, 3, 4}};
    for (const auto& c : compras)
        insertar(p->cnn, QStringLiteral("Tbl_App_HistorialCostos"),
                 {{QStringLiteral("Producto"), c.producto},
                  {QStringLiteral("Fecha"), QDateTime::fromString(QString::fromLatin1(c.fecha), Qt::ISODate)},
                  {QStringLiteral("Costo"), c.costo},
                  {QStringLiteral("Compra"), c.compra},
                  {QStringLiteral("Proveedor"), c.proveedor}});
    TFrmHistCostos* d = FrmHistCostos;
    QWidget editor(p.get());
    qint64 actual = 20;
    d->Padre = &editor;
    // The window asks for the product through this function, and the reference lets the test
    // change the answer between showings.
    d->ProductoDePadre = [&actual] { return actual; };
    modal(
        d, [d] { return d->Mostrar(); },
        [&] {
            const QTableView* g = d->DBGrid7;
            // Product 10's purchase is left out; the count must be right before cells are read by
            // position.
            ASSERT_EQ(g->model()->rowCount(), 3);
            QStringList filas;
            for (int i = 0; i < 3; ++i)
                filas << QStringList{celda(g, i, 0), celda(g, i, 1), celda(g, i, 2), celda(g, i, 3)}.join(
                    u'|');
            // Cost 1234.5 is shown as $1,234.50, and dates as day, month and year with the time.
            // The newest purchase, 9, comes first although it was inserted second.
            EXPECT_EQ(filas,
                      (QStringList{QStringLiteral("9|$12.75|02/05/2024 17:05|La Norteña"),
                                   QStringLiteral("7|$11.50|01/03/2024 09:30|Abarrotera del Centro"),
                                   QStringLiteral("3|$1,234.50|24/12/2023 08:00|Abarrotera del Centro")}));
            tecla(d->DBGrid7, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        });
    // Every showing asks the editor for its product again.
    actual = 30;
    // A product without purchases must empty the grid, not leave the previous product's rows in
    // it.
    insertarProducto(p->cnn, 30);
    modal(
        d, [d] { return d->Mostrar(); }, [&] { EXPECT_EQ(d->DBGrid7->model()->rowCount(), 0); });
    // Product 10 has a single purchase, number 11, the one missing from the first list.
    actual = 10;
    modal(
        d, [d] { return d->Mostrar(); }, [&] { EXPECT_EQ(celda(d->DBGrid7, 0, 0), QStringLiteral("11")); });
}

QUVO_MOTORES(Companeros);

} // namespace
