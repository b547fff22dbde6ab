// Work orders: their numbers, edits, concepts, comments and the search's lists; the work-order
// window, the search and the sales screen driven as a shop uses them; two tills at once.
#include "cash/OrdenesDeTrabajo.h"
#include "cash/FrmBuscarOrdenDeTrabajo.h"
#include "cash/FrmOrdenesDeTrabajo.h"
#include "cash/RegistrarCaja.h"

#include "PantallaPrueba.h"
#include "PdfPrueba.h"
#include "VentasPrueba.h"
#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"
#include "products/Producto.h"
#include "report/SalidaFalsa.h"
#include "sales/DocumentosVentas.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/OrdenTrabajo.h"
#include "sales/PanelCobro.h"
#include "shell/ModeloFilas.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::db;

namespace {

// The moment carries 300 milliseconds on purpose. A new order must come back as 12:00:05 exactly,
// so a store that kept the fraction would fail the comparison with `alSegundo`. Both fixtures fix
// the clock here, and the dates and periods expected below are counted from it.
const QDateTime kAhoraOrdenes(QDate(2025, 3, 10), QTime(12, 0, 5, 300));

// The tests compare these texts with the dialogs word for word, so rewording a message in the
// program means changing it here too.
const QString kYaTerminada =
    QStringLiteral("Esta orden ya fue marcada como \"Terminada\", ya no se guardaron los cambios, gracias!");
const QString kYaCobrada = QStringLiteral("La orden ya esta cobrada!, gracias!");
const QString kCobrarSinTerminar =
    QStringLiteral("No puedes cobrar una orden que no esta marcada como \"Terminada\", gracias!");
const QString kAsignarTerminada = QStringLiteral(
    "No puedes asignar conceptos a una orden que ya ha sido marcada como \"Terminada\", gracias!");

// An order row as another workstation or an older version left it.
void ordenDePrueba(Connection& cnn, int id, const QVariantMap& campos = {}) {
    // Without `campos` the row is a pending order created the day before, with no customer (0) and
    // no sale (Nota 0); an entry in `campos` replaces the default of the same name. The insert
    // goes straight to the table with an id chosen by the test, so neither `Nueva` nor the orders'
    // counter takes part.
    prueba::insertar(cnn, QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
                     prueba::con({{QStringLiteral("Id"), id},
                                  {QStringLiteral("Fecha"), kAhoraOrdenes.addDays(-1)},
                                  {QStringLiteral("FechaVencimiento"), kAhoraOrdenes},
                                  {QStringLiteral("Cliente"), 0},
                                  {QStringLiteral("Status"), QStringLiteral("Pendiente")},
                                  {QStringLiteral("Nota"), 0},
                                  {QStringLiteral("Usuario"), 1}},
                                 campos));
}

// Writes a concept straight to its table, so no stock is taken for it and the product keeps its
// full existence. No column given here says whether stock was taken; for such rows the delete test
// expects the current setting to decide. `cantidad` must not be zero, as the unit price is divided
// by it.
void conceptoDePrueba(Connection& cnn, int orden, const QString& codigo, double cantidad, double subtotal,
                      int almacen = 0) {
    // The column `Saldo` holds the order's id. The unit price is derived: 2 pieces with a subtotal
    // of 2320 give a price of 1160, and 1160 / 1.16 = 1000 without IVA. With no discount the total
    // equals the subtotal.
    prueba::insertar(cnn, QStringLiteral("Tbl_App_OrdenesDeTrabajo_Conceptos"),
                     QVariantMap{{QStringLiteral("Saldo"), orden},
                                 {QStringLiteral("Codigo"), codigo},
                                 {QStringLiteral("Nombre"), QString(QStringLiteral("Concepto ") + codigo)},
                                 {QStringLiteral("Cantidad"), cantidad},
                                 {QStringLiteral("Precio"), subtotal / cantidad},
                                 {QStringLiteral("Subtotal"), subtotal},
                                 {QStringLiteral("PrecioSIVA"), subtotal / cantidad / 1.16},
                                 {QStringLiteral("Descuento"), 0.0},
                                 {QStringLiteral("Total"), subtotal},
                                 {QStringLiteral("Almacen"), almacen}});
}

// ---- The orders' rules and storage --------------------------------------------------------------

class OrdenesTrabajo : public prueba::VentasPrueba {
protected:
    // A skip raised in the base SetUp returns from that function alone, so it has to be asked for
    // here before `ctx` is used. The clock is fixed after the base has run and before any row of
    // the test is written.
    void SetUp() override {
        VentasPrueba::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(kAhoraOrdenes);
        producto(10);
        // The accent in the name matters: the search cases look for this customer as "juana" and
        // as "JUANA PEREZ" and must find her both ways.
        prueba::insertarCliente(ctx->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")}});
    }
    void TearDown() override {
        // The clock belongs to the whole process, not to the fixture. Left fixed, it would carry
        // this moment into whatever test runs next.
        platform::Clock::set({});
        VentasPrueba::TearDown();
    }
    // Reads product 10 anew on each call, so the figure is what the database holds now and not a
    // copy from before the delete. The cases with concept "00" also measure product 10, to show
    // that its stock did not move.
    double existenciaEn(int almacen) {
        TProducto p(*ctx);
        EXPECT_TRUE(p.SelProductoParaVenta(QStringLiteral("10"), QVT_Id));
        return p.Existencia(almacen);
    }
    // Counts by `Saldo`, the column that links a concept to its order. `numero` gives a floating
    // value, hence the cast.
    int conceptos(int orden) {
        return static_cast<int>(
            numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Saldo = :o"),
                   {{QStringLiteral("o"), orden}}));
    }
    // A context of another workstation, set up as this one.
    std::unique_ptr<TContexto> otraEstacion() {
        // Opens a further context on the same installation, with its own connection. The settings
        // are copied at this moment, so a test has to set `ConfDescontarOrden` before it calls
        // `dosEstaciones`; a later change in `ctx` does not reach the other tills.
        std::unique_ptr<TContexto> c = instalacion->abrir();
        c->ConfUsuario = ctx->ConfUsuario;
        c->ConfTipoCambio = ctx->ConfTipoCambio;
        c->ConfLimiteEfectivo = 0;
        c->ConfDescontarOrden = ctx->ConfDescontarOrden;
        return c;
    }
    // Two more tills: `primera` writes inside a transaction it keeps open while `segunda` works on
    // the same rows; the first commits once the second waits on it.
    void dosEstaciones(const std::function<void(TContexto&)>& primera,
                       const std::function<void(TContexto&)>& segunda) {
        const std::unique_ptr<TContexto> otra = otraEstacion();
        // The transaction is opened before `primera` runs, so the rows it writes stay locked after
        // its own work has returned. It is held by pointer so that it can be ended at a chosen
        // point, while the thread is still running.
        auto suya = std::make_unique<Transaction>(otra->cnn);
        primera(*otra);
        // The second till opens its context inside the thread that uses it, so the two tills share
        // no connection. The captures by reference stay valid because the thread is joined before
        // this function returns.
        std::thread estacion([&] {
            try {
                const std::unique_ptr<TContexto> propia = otraEstacion();
                segunda(*propia);
            } catch (const std::exception& e) {
                // An exception that leaves a thread's function ends the whole process. Caught
                // here, it becomes a failure of this test and the thread can still be joined.
                ADD_FAILURE() << e.what();
            }
        });
        // The order of these steps is the point of the helper. Committing before the second till
        // waits would let it simply run afterwards and prove nothing about the lock; joining
        // before the commit would hang, since the thread waits for the rows this transaction
        // holds. After the join the test may read what `segunda` wrote.
        esperarSesionBloqueada();
        suya->commit();
        suya.reset();
        estacion.join();
    }
};

// Follows one order through create, failed create and save. Two orders come first, so the counter
// has a known state when the third creation is made to fail, and the first order is then the one
// edited.
TEST_P(OrdenesTrabajo, NewOrdersTakeTheirCounterAndSaveWhatTheWindowEdits) {
    TOrdenesDeTrabajo o(*ctx);
    const auto a = o.Nueva();
    const auto b = o.Nueva();
    ASSERT_TRUE(a && b) << dialogos.lastMessage().toStdString();
    EXPECT_EQ(*b, *a + 1);
    const auto nueva = o.Leer(*a);
    ASSERT_TRUE(nueva);
    EXPECT_EQ(nueva->Status, QStringLiteral("Pendiente")) << "the catalogue's first status";
    // The same moment as the clock without its milliseconds. Both the creation and the due date of
    // a new order start at it.
    const QDateTime alSegundo(kAhoraOrdenes.date(), QTime(12, 0, 5));
    EXPECT_EQ(nueva->Fecha, alSegundo);
    EXPECT_EQ(nueva->FechaVencimiento, alSegundo);
    EXPECT_EQ(nueva->Cliente, 0);
    EXPECT_TRUE(nueva->NombreCliente.isEmpty()) << "customer 0 is none, not the general public";
    EXPECT_EQ(nueva->Nota, 0);
    EXPECT_EQ(nueva->Usuario, 1);

    // A store that fails gives its number back.
    const double siguiente =
        numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 14"));
    // `AlMarcar` is called with the name of each step while the order is being created. Throwing
    // at "Orden" breaks the operation partway, and then the counter must read what it read before
    // and the table must still hold two orders: number and row are stored together or not at all.
    o.AlMarcar = [](const QString& paso) {
        if (paso == QLatin1String("Orden"))
            throw std::runtime_error("disco lleno");
    };
    EXPECT_FALSE(o.Nueva());
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("No se pudo crear la orden")));
    EXPECT_EQ(numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 14")),
              siguiente);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_OrdenesDeTrabajo")), 2);
    // The same object is used for the save below, so the failing hook has to go first.
    o.AlMarcar = {};

    // The save writes the status, the due moment to the second, the customer and the thirteen boxes;
    // the other fields stay as they were.
    sql(QStringLiteral(
            "UPDATE Tbl_App_OrdenesDeTrabajo SET Dato14 = 'de otra ventana', Nota = 0 WHERE Id = :id"),
        {{QStringLiteral("id"), *a}});
    // The copy comes from `nueva`, read before the update above, so it does not know the new
    // Dato14. If the save wrote that field, "de otra ventana" would be lost.
    TOrdenDeTrabajo e = *nueva;
    e.Status = QStringLiteral("En Proceso");
    e.FechaVencimiento = QDateTime(QDate(2025, 3, 20), QTime(17, 45, 30));
    e.Cliente = 7;
    // The array counts from zero and the columns from one: `Dato[12]` is Dato13, the last one the
    // save writes, and `Dato[13]` is Dato14, the first it must leave alone.
    for (int i = 0; i < kDatosOrden; ++i)
        e.Dato[i] = QStringLiteral("dato %1").arg(i + 1);
    // A changed creation date must be ignored by the save; the order read back still has the
    // original moment.
    e.Fecha = kAhoraOrdenes.addDays(5);
    ASSERT_TRUE(o.Guardar(e));
    const auto guardada = o.Leer(*a);
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->Status, QStringLiteral("En Proceso"));
    EXPECT_EQ(guardada->FechaVencimiento, e.FechaVencimiento);
    EXPECT_EQ(guardada->NombreCliente, QStringLiteral("Juana Pérez"));
    EXPECT_EQ(guardada->Dato[0], QStringLiteral("dato 1"));
    EXPECT_EQ(guardada->Dato[12], QStringLiteral("dato 13"));
    EXPECT_EQ(guardada->Dato[13], QStringLiteral("de otra ventana"));
    EXPECT_TRUE(guardada->Dato[19].isEmpty());
    EXPECT_EQ(guardada->Fecha, alSegundo);
    EXPECT_FALSE(guardada->Terminada());
}

// A till saves an order that another one is finishing: the save waits and is refused, and the
// finished order stays as it was finished.
TEST_P(OrdenesTrabajo, SavingAnOrderAnotherTillFinishedIsRefused) {
    ordenDePrueba(ctx->cnn, 5);
    // Our copy is read while the order is still pending, so nothing in it tells that the other
    // till has finished the order. The refusal can come only from looking at the stored status at
    // the time of the save.
    TOrdenDeTrabajo nuestra = *TOrdenesDeTrabajo(*ctx).Leer(5);
    nuestra.Status = QStringLiteral("En Proceso");
    nuestra.Dato[0] = QStringLiteral("cambio tardío");

    // Starts as true, the opposite of what is expected, so the test also fails if the second till
    // never gets as far as assigning it.
    bool guardada = true;
    dosEstaciones(
        [](TContexto& otra) {
            // The first till finishes the order by the normal save, but its change is not
            // committed until the other save is waiting. An ASSERT in here leaves just the lambda,
            // which is why the outcome is checked again from outside.
            TOrdenDeTrabajo terminada = *TOrdenesDeTrabajo(otra).Leer(5);
            terminada.Status = kStatusTerminada;
            ASSERT_TRUE(TOrdenesDeTrabajo(otra).Guardar(terminada));
        },
        [&](TContexto& propia) { guardada = TOrdenesDeTrabajo(propia).Guardar(nuestra); });
    EXPECT_FALSE(guardada);
    EXPECT_TRUE(dialogos.messages().contains(kYaTerminada));
    const auto o = TOrdenesDeTrabajo(*ctx).Leer(5);
    EXPECT_TRUE(o->Terminada());
    EXPECT_TRUE(o->Dato[0].isEmpty());
}

// Runs the delete under several settings, warehouses and kinds of concept, then breaks it halfway,
// and last tries it on a finished order. The concept left by the broken delete is the one the
// finished order must keep.
TEST_P(OrdenesTrabajo, DeletingAConceptGivesItsStockBackOnlyWhenOrdersTakeStock) {
    // `devuelto` is what product 10 must gain. With the setting "1" a concept of 2 pieces gives 2
    // back, into warehouse 0 or 3 according to the row. With "0" or an empty setting it gives
    // nothing back, and neither does the concept "00", whose code is not that of product 10.
    const struct {
        const char* descontar;
        const char* codigo;
        int almacen;
        double devuelto;
    } casos[] = {
        {"1", "10", 0, 2}, {"1", "10", 3, 2}, {"0", "10", 0, 0}, {"", "10", 0, 0}, {"1", "00", 0, 0},
    };
    ordenDePrueba(ctx->cnn, 5);
    TOrdenesDeTrabajo o(*ctx);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.descontar) + "/" + c.codigo + "/" + std::to_string(c.almacen));
        // `o` was built before the loop, so these cases pass only if the setting is read from the
        // context at each delete and not kept from construction.
        ctx->ConfDescontarOrden = QString::fromLatin1(c.descontar);
        conceptoDePrueba(ctx->cnn, 5, QString::fromLatin1(c.codigo), 2, 50, c.almacen);
        // The concept was just inserted, so the highest id is its own. The earlier cases deleted
        // theirs, which leaves the order with this single one.
        const int id = static_cast<int>(
            numero(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_OrdenesDeTrabajo_Conceptos")));
        const double antes = existenciaEn(c.almacen);
        ASSERT_TRUE(o.BorrarConcepto(5, id)) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(conceptos(5), 0);
        EXPECT_DOUBLE_EQ(existenciaEn(c.almacen), antes + c.devuelto);
    }

    // The stock goes back in the delete's own transaction: a failure in between keeps both.
    ctx->ConfDescontarOrden = QStringLiteral("1");
    conceptoDePrueba(ctx->cnn, 5, QStringLiteral("10"), 2, 50);
    const int id =
        static_cast<int>(numero(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_OrdenesDeTrabajo_Conceptos")));
    const double antes = existenciaEn(0);
    // The exception comes at the step named "Existencia", within the delete. Afterwards both the
    // concept and the stock figure must be as before; one without the other would mean that they
    // are not stored as a unit.
    o.AlMarcar = [](const QString& paso) {
        if (paso == QLatin1String("Existencia"))
            throw DbError(QStringLiteral("sin conexión"));
    };
    EXPECT_FALSE(o.BorrarConcepto(5, id));
    EXPECT_EQ(conceptos(5), 1);
    EXPECT_DOUBLE_EQ(existenciaEn(0), antes);
    o.AlMarcar = {};

    // A finished order keeps its concepts.
    sql(QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo SET Status = 'Terminada' WHERE Id = 5"));
    EXPECT_FALSE(o.BorrarConcepto(5, id));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No puedes borrar conceptos de una orden que ya ha sido "
                                                     "marcada como \"Terminada\", gracias!"));
    EXPECT_EQ(conceptos(5), 1);
    EXPECT_DOUBLE_EQ(existenciaEn(0), antes);
}

// The same concept deleted from two tills at once gives its stock back once.
TEST_P(OrdenesTrabajo, TwoTillsDeletingTheSameConceptGiveItsStockBackOnce) {
    // Set before `dosEstaciones`, because each till copies the setting when it is opened.
    ctx->ConfDescontarOrden = QStringLiteral("1");
    ordenDePrueba(ctx->cnn, 5);
    conceptoDePrueba(ctx->cnn, 5, QStringLiteral("10"), 3, 30);
    const int id =
        static_cast<int>(numero(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_OrdenesDeTrabajo_Conceptos")));
    const double antes = existenciaEn(0);

    bool borrado = true;
    // Both tills are given the same id. The first deletes the row and gives 3 pieces back; the
    // second waits for it, finds no row and must return false without touching the stock. Two
    // returns would show as `antes` + 6.
    dosEstaciones([id](TContexto& otra) { ASSERT_TRUE(TOrdenesDeTrabajo(otra).BorrarConcepto(5, id)); },
                  [&](TContexto& propia) { borrado = TOrdenesDeTrabajo(propia).BorrarConcepto(5, id); });
    EXPECT_FALSE(borrado);
    EXPECT_TRUE(dialogos.messages().contains(QStringLiteral("El concepto ya no existe, gracias!")));
    EXPECT_DOUBLE_EQ(existenciaEn(0), antes + 3);
}

TEST_P(OrdenesTrabajo, CommentsSkipBlankTextAndListNewestFirst) {
    ordenDePrueba(ctx->cnn, 5);
    TOrdenesDeTrabajo o(*ctx);
    // Text made up of nothing but spaces, tabs and line breaks is refused and no row is written.
    EXPECT_FALSE(o.AgregarComentario(5, QStringLiteral("  \n\t ")));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_OrdenesDeTrabajo_Comentarios")), 0);
    ASSERT_TRUE(o.AgregarComentario(5, QStringLiteral("Llegó sin cargador")));
    // Seven minutes past midnight of the next day checks two things at once: this comment is the
    // newer one and must come first, and hour 0 has to read as 12 AM, while the first comment's
    // noon reads as 12 PM.
    platform::Clock::set(QDateTime(QDate(2025, 3, 11), QTime(0, 7, 9)));
    ASSERT_TRUE(o.AgregarComentario(5, QStringLiteral("  Se cambió la pantalla  ")));

    const QString dobles(69, u'='), sencillas(69, u'-');
    // An entry is a double rule, the user, the moment, a single rule, the text and a double rule.
    // The two empty pieces at its end come from the line breaks after the closing rule: two at the
    // end of the log and three between entries. The spaces around the second text are expected
    // back, so the blank check does not trim what is stored.
    const QStringList esperado{dobles,
                               QStringLiteral("Administrador"),
                               QStringLiteral("11/marzo/2025 12:07:09 AM"),
                               sencillas,
                               QStringLiteral("  Se cambió la pantalla  "),
                               dobles,
                               QString(),
                               QString(),
                               dobles,
                               QStringLiteral("Administrador"),
                               QStringLiteral("10/marzo/2025 12:00:05 PM"),
                               sencillas,
                               QStringLiteral("Llegó sin cargador"),
                               dobles,
                               QString(),
                               QString()};
    EXPECT_EQ(o.Bitacora(5).split(u'\n'), esperado);
    // An order without comments gives an empty log, with no rules or headings.
    EXPECT_TRUE(o.Bitacora(6).isEmpty());
}

TEST_P(OrdenesTrabajo, TheSearchListsByEachKindWithEveryValueBound) {
    // The name holds both wildcards of LIKE, a percent sign and an underscore, so the cases below
    // can tell a literal match from a pattern.
    prueba::insertarCliente(ctx->cnn, 8, {{QStringLiteral("Nombre"), QStringLiteral("Tienda 50%_Off")}});
    const QDateTime vence(QDate(2025, 3, 12), QTime(18, 0));
    // The ages are chosen around the periods: 40 days, 2 days, 3 hours and 2000 days. One day
    // lists order 3 alone, 31 days adds order 2, 1460 days adds order 1, and only the list without
    // a limit reaches order 4. That list also proves the order by date, since by id it would begin
    // or end differently.
    ordenDePrueba(ctx->cnn, 1,
                  {{QStringLiteral("Fecha"), kAhoraOrdenes.addDays(-40)},
                   {QStringLiteral("Cliente"), 7},
                   {QStringLiteral("Dato2"), QStringLiteral("Pantalla rota")}});
    ordenDePrueba(ctx->cnn, 2,
                  {{QStringLiteral("Fecha"), kAhoraOrdenes.addDays(-2)},
                   {QStringLiteral("FechaVencimiento"), vence},
                   {QStringLiteral("Cliente"), 8},
                   {QStringLiteral("Status"), kStatusTerminada},
                   {QStringLiteral("Dato1"), QStringLiteral("Reloj")},
                   {QStringLiteral("Dato2"), QStringLiteral("Cambio de PILA")}});
    // Due at 00:00 on the day order 2 is due at 18:00. A search for that single day must find
    // both, so its range has to take in midnight at the start and run on past the given date's own
    // midnight.
    ordenDePrueba(ctx->cnn, 3,
                  {{QStringLiteral("Fecha"), kAhoraOrdenes.addSecs(-3 * 3600)},
                   {QStringLiteral("FechaVencimiento"), QDateTime(vence.date(), QTime(0, 0))},
                   {QStringLiteral("Status"), QStringLiteral("En Proceso")},
                   {QStringLiteral("Dato1"), QStringLiteral("Reloj de pared")}});
    ordenDePrueba(ctx->cnn, 4,
                  {{QStringLiteral("Fecha"), kAhoraOrdenes.addDays(-2000)},
                   {QStringLiteral("Cliente"), 7},
                   {QStringLiteral("Status"), kStatusTerminada}});
    conceptoDePrueba(ctx->cnn, 2, QStringLiteral("10"), 1, 10);
    conceptoDePrueba(ctx->cnn, 2, QStringLiteral("00"), 1, 5.5);

    using B = TBusquedaOrdenes;
    // `Dias` 0 stands for no limit, which is how the case that lists everything is written.
    const auto filtro = [](B tipo, const QString& texto = {}, int dias = 0) {
        TFiltroOrdenes f;
        f.Tipo = tipo;
        f.Texto = texto;
        f.Dias = dias;
        return f;
    };
    const auto fechas = [](B tipo, QDate de, QDate a) {
        TFiltroOrdenes f;
        f.Tipo = tipo;
        f.De = de;
        f.A = a;
        return f;
    };
    // Takes the field numbers as the shop sees them, from 1, and stores them from 0: {2, "pila"}
    // goes to `Datos[1]`, which is searched in Dato2.
    const auto campos = [](std::initializer_list<std::pair<int, const char*>> datos) {
        TFiltroOrdenes f;
        f.Tipo = B::Campos;
        for (const auto& [i, texto] : datos)
            f.Datos[i - 1] = QString::fromUtf8(texto);
        return f;
    };
    // The odd texts must act as plain values. "%" finds only customer 8, whose name contains that
    // sign, where a wildcard would list each named customer; "_" finds nothing; and the pieces of
    // SQL match no row. Several fields narrow the result together: "reloj" alone gives 3 and 2,
    // with "pila" only 2. Letter case makes no difference.
    const struct {
        const char* que;
        TFiltroOrdenes filtro;
        QStringList ids;
    } casos[] = {
        {"último día", filtro(B::Periodo, {}, 1), {"3"}},
        {"último mes", filtro(B::Periodo, {}, 31), {"3", "2"}},
        {"cuatro años", filtro(B::Periodo, {}, 1460), {"3", "2", "1"}},
        {"todo, lo nuevo primero", filtro(B::Periodo), {"3", "2", "1", "4"}},
        {"número", filtro(B::Numero, QStringLiteral("2")), {"2"}},
        {"número que no existe", filtro(B::Numero, QStringLiteral("99")), {}},
        {"número con texto", filtro(B::Numero, QStringLiteral("2 OR 1=1")), {}},
        {"cliente sin mayúsculas", filtro(B::Cliente, QStringLiteral("juana")), {"1", "4"}},
        {"cliente sin acentos", filtro(B::Cliente, QStringLiteral("JUANA PEREZ")), {"1", "4"}},
        {"cliente con comodines", filtro(B::Cliente, QStringLiteral("50%_")), {"2"}},
        {"cliente por porcentaje", filtro(B::Cliente, QStringLiteral("%")), {"2"}},
        {"cliente con comilla", filtro(B::Cliente, QStringLiteral("' OR ''='")), {}},
        {"creación",
         fechas(B::FechaCreacion, kAhoraOrdenes.date().addDays(-2), kAhoraOrdenes.date().addDays(-2)),
         {"2"}},
        {"vencimiento, el día entero", fechas(B::FechaVencimiento, vence.date(), vence.date()), {"3", "2"}},
        {"status", filtro(B::Status, kStatusTerminada), {"2", "4"}},
        {"status con comilla", filtro(B::Status, QStringLiteral("Terminada' OR 'a'='a")), {}},
        {"un campo", campos({{2, "pila"}}), {"2"}},
        {"dos campos", campos({{1, "reloj"}, {2, "pila"}}), {"2"}},
        {"campo en varias", campos({{1, "RELOJ"}}), {"3", "2"}},
        {"campo con comodín", campos({{1, "_"}}), {}},
    };
    TOrdenesDeTrabajo o(*ctx);
    // The model declares just the Id column, yet the checks after the loop read `TotalOrden` and
    // `Nombre` from it, so the rows carry the other values of the query too. One model serves all
    // the cases, and each search must replace the rows of the one before.
    TModeloFilas lista({TModeloFilas::Columna(QStringLiteral("Id"))});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        o.Buscar(lista, c.filtro);
        QStringList ids;
        for (int i = 0; i < lista.rowCount(); ++i)
            ids << text(lista.valor(i, QStringLiteral("Id")));
        EXPECT_EQ(ids, c.ids);
    }
    // Order 2 adds up its two concepts, 10 + 5.5 = 15.5. Order 3 has neither concepts nor a
    // customer, and both values must be null there, not zero or the name of some general customer.
    o.Buscar(lista, filtro(B::Periodo));
    EXPECT_DOUBLE_EQ(
        lista.valor(lista.Buscar(QStringLiteral("Id"), 2), QStringLiteral("TotalOrden")).toDouble(), 15.5);
    EXPECT_TRUE(isNull(lista.valor(lista.Buscar(QStringLiteral("Id"), 3), QStringLiteral("TotalOrden"))));
    EXPECT_TRUE(isNull(lista.valor(lista.Buscar(QStringLiteral("Id"), 3), QStringLiteral("Nombre"))));
    EXPECT_EQ(text(lista.valor(lista.Buscar(QStringLiteral("Id"), 2), QStringLiteral("Nombre"))),
              QStringLiteral("Tienda 50%_Off"));
}

// Two tills charge the same finished order at once: one sale is stored and takes the order, the
// other waits, is refused and leaves nothing behind.
TEST_P(OrdenesTrabajo, TwoTillsChargingTheSameOrderStoreOneSale) {
    producto(1);
    ordenDePrueba(ctx->cnn, 8, {{QStringLiteral("Status"), kStatusTerminada}});
    ctx->ConfDescontarOrden = QStringLiteral("0");
    // The sale points to the order through `OrdenId`; without it both sales would be stored as
    // ordinary ones and nothing would make the second till wait for the order.
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 1, 10)}, 10);
    v.OrdenId = 8;

    std::optional<TVentaGuardada> primera, segunda;
    // The second sale runs on the other thread with actions of its own, so the fixture's
    // `acciones` are used by this thread alone.
    dosEstaciones(
        [&](TContexto& otra) { primera = TGuardaVenta(otra, acciones).GuardaVenta(v); },
        [&](TContexto& propia) { segunda = TGuardaVenta(propia, TAccionesVenta{}).GuardaVenta(v); });
    ASSERT_TRUE(primera);
    EXPECT_FALSE(segunda);
    EXPECT_TRUE(dialogos.messages().contains(kYaCobrada)) << dialogos.messages().join(u'\n').toStdString();
    // The refused sale must leave no trace: one sale row, one stock movement, and one piece less
    // of product 1, from 100 to 99. The order keeps the number of the first sale.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_App_OrdenesDeTrabajo WHERE Id = 8")),
              primera->Nota);
    EXPECT_DOUBLE_EQ(existencia(1), 99);
    EXPECT_EQ(siguienteNota(), primera->Nota + 1) << "the refused sale gave its number back";
}

// The setting may change between assigning a concept and charging or deleting it: the charge
// takes from stock only what the concepts did not, and a deleted concept gives back only what it
// took. Each step follows what the concept recorded, never today's setting.
TEST_P(OrdenesTrabajo, AnOrderFollowsWhatItsConceptsDidNotTodaysSetting) {
    // Each assignment is 2 pieces out of 100. From "1" to "0", assigning leaves 98; charging then
    // takes nothing more (98), while deleting gives the 2 back (100). From "0" to "1", assigning
    // leaves 100; charging takes the 2 that were still due (98), while deleting has nothing to
    // return (100).
    const struct {
        const char *alAsignar, *despues;
        bool cobrar; // else the concept is deleted
        double trasAsignar, alFinal;
    } casos[] = {
        {"1", "0", true, 98, 98},
        {"0", "1", true, 100, 98},
        {"1", "0", false, 98, 100},
        {"0", "1", false, 100, 100},
    };
    int orden = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << c.alAsignar << " > " << c.despues << (c.cobrar ? " cobro" : " borrado"));
        // Stock goes back to 100 and the order number moves on for each case, from 31 to 34, so no
        // case inherits stock or concepts from the one before.
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 100"));
        ++orden;
        ordenDePrueba(ctx->cnn, orden);
        ctx->ConfDescontarOrden = QString::fromLatin1(c.alAsignar);
        TTicket t;
        t.Agregar(renglon(QStringLiteral("10"), 2, 50));
        // The total is given by hand and has to agree with the line: 2 pieces at 50.
        t.Total = 100;
        ASSERT_TRUE(TOrdenTrabajo(*ctx).Asignar(orden, t)) << dialogos.lastMessage().toStdString();
        EXPECT_DOUBLE_EQ(existencia(10), c.trasAsignar);
        ctx->ConfDescontarOrden = QString::fromLatin1(c.despues);
        if (c.cobrar) {
            // An order must be finished before it can be charged. The status is set by SQL because
            // only the stock is under test here. The sale then repeats the line that was assigned.
            sql(QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo SET Status = :s WHERE Id = :o"),
                {{QStringLiteral("s"), kStatusTerminada}, {QStringLiteral("o"), orden}});
            TDatosVenta v = venta({renglon(QStringLiteral("10"), 2, 50)}, 100);
            v.OrdenId = orden;
            ASSERT_TRUE(guardar(v)) << dialogos.lastMessage().toStdString();
        } else {
            const int id = static_cast<int>(numero(
                QStringLiteral("SELECT MAX(Id) FROM Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Saldo = :o"),
                {{QStringLiteral("o"), orden}}));
            ASSERT_TRUE(TOrdenesDeTrabajo(*ctx).BorrarConcepto(orden, id))
                << dialogos.lastMessage().toStdString();
        }
        EXPECT_DOUBLE_EQ(existencia(10), c.alFinal);
    }
}

// The tests of this suite are written with TEST_P, so they need an instantiation that supplies
// their parameter; GoogleTest has nothing to run for them without one.
QUVO_MOTORES(OrdenesTrabajo);

// ---- The windows ------------------------------------------------------------------------------

// The main window with the sales screen and the cash windows wired, shown, and a product to sell
// (750, "Refresco de cola", $11.60 with IVA).
class VentanasOrdenes : public prueba::PantallaPrueba {
protected:
    // A skip or a fatal failure in the base SetUp ends just that function, so both are asked for
    // before `p` is touched. The cash windows are registered first and the permissions applied
    // after, so that the rights reach the new entries as well. Three fields are in use unless a
    // test calls `campos` with another number.
    void SetUp() override {
        PantallaPrueba::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegistrarCaja(*p);
        p->AplicarPermisos();
        platform::Clock::set(kAhoraOrdenes);
        p->ConfDescontarOrden = QStringLiteral("0");
        p->ConfHImpVenta = 0;
        prueba::insertarCliente(p->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")}});
        campos(3);
        salida = std::make_unique<prueba::SalidaFalsa>();
    }
    void TearDown() override {
        // The false output goes before the base takes the main window down, the reverse of the
        // order in which they were set up.
        salida.reset();
        platform::Clock::set({});
        PantallaPrueba::TearDown();
    }
    // The shop's captions "Equipo", "Falla", "Accesorios" … and how many fields are in use.
    void campos(int mostrar) {
        // The update has no WHERE, as the captions and the count apply to the shop as a whole.
        // Captions 13 and 20 are filled even when fewer fields are shown, so a test can tell a
        // hidden field from one that was not loaded.
        sql(QStringLiteral(
                "UPDATE Tbl_App_OrdenesDeTrabajo_Campos SET CamposAMostrar = :n, Campo1 = 'Equipo', "
                "Campo2 = 'Falla', Campo3 = 'Accesorios', Campo13 = 'Técnico', Campo20 = 'Garantía'"),
            {{QStringLiteral("n"), mostrar}});
    }
    // Opens the window through the main window's action, as the menu would, and then looks it up
    // among the children. The result is null when the action opened nothing, so callers assert it
    // before use.
    TFrmOrdenesDeTrabajo* abrirOrdenes() {
        ejecutar("AcOrdenesDeTrabajo");
        return p->findChild<TFrmOrdenesDeTrabajo*>();
    }
    // A simulated click on a disabled button does nothing and reports nothing. The check names the
    // button, so the failure appears here and not some lines later as a missing result.
    static void click(QAbstractButton* b) {
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Shows the search with `abrir` and uses it with `usar`; false when it did not come up.
    bool enBusqueda(const std::function<void(TFrmBuscarOrdenDeTrabajo*)>& usar,
                    const std::function<void()>& abrir) {
        return prueba::alMostrarse<TFrmBuscarOrdenDeTrabajo>(
            [&](TFrmBuscarOrdenDeTrabajo* b) {
                // A dialog counts as active while its owner still is: the keys go to it once it is.
                ASSERT_TRUE(QTest::qWaitFor([b] { return QApplication::activeWindow() == b; }));
                usar(b);
            },
            abrir);
    }
    // Types an order number into the search and presses Enter, as a cashier does.
    static void elegirNumero(TFrmBuscarOrdenDeTrabajo* b, int orden) {
        // Enter chooses the order when the number leaves one in the list. If the caller may not
        // use that order, the search shows a message and stays open, so a test can type another
        // number in the same dialog.
        teclear(b->TxtNumero, QString::number(orden));
        tecla(b->TxtNumero, Qt::Key_Return);
    }
    // Reads the ids in the order of the rows, so comparing the result also checks the sorting.
    static QStringList ids(const TFrmBuscarOrdenDeTrabajo* b) {
        QStringList l;
        for (int i = 0; i < b->QOrdenes->rowCount(); ++i)
            l << text(b->QOrdenes->valor(i, QStringLiteral("Id")));
        return l;
    }
    // `isVisibleTo` tells whether a box would show if `en` were shown. That makes the count valid
    // for a window that is not on screen, where `isVisible` would be false for each box.
    static int visibles(const auto& cajas, const QWidget* en) {
        int n = 0;
        for (const QWidget* c : cajas)
            n += c->isVisibleTo(en) ? 1 : 0;
        return n;
    }
    std::unique_ptr<prueba::SalidaFalsa> salida;
    QTemporaryDir dir;
};

// Takes one order from creation through editing, comments and finishing to its print. The steps
// build on each other: the print at the end looks for the texts typed and the comment added on the
// way.
TEST_P(VentanasOrdenes, AnOrderGoesThroughItsStatusesAndIsReadOnlyOnceFinished) {
    mostrarActiva();
    TFrmOrdenesDeTrabajo* w = abrirOrdenes();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Órdenes de Trabajo"));
    EXPECT_TRUE(w->subVentana()->isMaximized());
    EXPECT_FALSE(w->PanelOrden->isVisibleTo(w));

    click(w->BtnNueva);
    ASSERT_EQ(w->TabOrdenes->count(), 1);
    EXPECT_EQ(w->TabOrdenes->tabText(0), QStringLiteral("#1"));
    EXPECT_EQ(w->OrdenId, 1);
    EXPECT_TRUE(w->PanelOrden->isVisibleTo(w));
    EXPECT_EQ(w->CmbStatus->currentText(), QStringLiteral("Pendiente"));
    EXPECT_TRUE(w->LblCliente->text().isEmpty());
    EXPECT_EQ(w->LblFecha->text(), QStringLiteral("10/03/2025 12:00:05"));
    EXPECT_EQ(w->DtpFechaVencimiento->date(), kAhoraOrdenes.date());
    EXPECT_EQ(w->DtpHoraVencimiento->time(), QTime(12, 0, 5));
    EXPECT_EQ(w->LblTotal->text(), QStringLiteral("Total: $0.00"));
    EXPECT_FALSE(w->LblPagada->isVisibleTo(w));
    EXPECT_EQ(w->LblCampo[1]->text(), QStringLiteral("Falla"));

    teclear(w->TxtDato[0], QStringLiteral("Laptop"));
    teclear(w->TxtDato[1], QStringLiteral("No enciende"));
    // The click does not return until the customer dialog is closed, so what is done inside the
    // dialog is handed over before the click is made.
    EXPECT_TRUE(prueba::alMostrarse<TFrmBuscaClientes>(
        [](TFrmBuscaClientes* b) {
            b->TxtNombre->setText(QStringLiteral("Juana"));
            // `setText` does not emit `textEdited`, the signal for typing, so it is emitted by
            // hand. The timer's `timeout` is a private signal of Qt and can't be emitted from
            // outside; it is invoked by name, which also saves waiting for the pause.
            Q_EMIT b->TxtNombre->textEdited(b->TxtNombre->text());
            QMetaObject::invokeMethod(b->Timer1, "timeout");
            ASSERT_EQ(b->QClientes->rowCount(), 1);
            tecla(b->DBGrid1, Qt::Key_Return);
        },
        [&] { click(w->BtnBuscarCliente); }));
    EXPECT_EQ(w->LblCliente->text(), QStringLiteral("Juana Pérez"));
    w->DtpFechaVencimiento->setDate(QDate(2025, 3, 15));
    w->DtpHoraVencimiento->setTime(QTime(18, 30, 45));
    w->CmbStatus->setFocus();
    QTest::keyClick(w->CmbStatus, Qt::Key_Down);
    EXPECT_EQ(w->CmbStatus->currentText(), QStringLiteral("En Proceso"));
    click(w->BtnGuardar);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La orden ha sido guardada, gracias!"));
    // The row is read with plain SQL, so the check does not depend on the same reading code that
    // the window uses.
    const auto fila = first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_OrdenesDeTrabajo WHERE Id = 1"));
    ASSERT_TRUE(fila);
    EXPECT_EQ(text(fila->value(QStringLiteral("Status"))), QStringLiteral("En Proceso"));
    EXPECT_EQ(prueba::comoFecha(fila->value(QStringLiteral("FechaVencimiento"))),
              QDateTime(QDate(2025, 3, 15), QTime(18, 30, 45)));
    EXPECT_EQ(fila->value(QStringLiteral("Cliente")).toInt(), 7);
    EXPECT_EQ(text(fila->value(QStringLiteral("Dato1"))), QStringLiteral("Laptop"));
    EXPECT_EQ(text(fila->value(QStringLiteral("Dato2"))), QStringLiteral("No enciende"));

    // An afternoon comment reads on the 12-hour clock in the log; the print keeps its 24-hour time.
    platform::Clock::set(QDateTime(QDate(2025, 3, 10), QTime(15, 22, 56)));
    teclas(w->TxtComentario, QStringLiteral("Se pidió la pantalla"));
    click(w->BtnAgregarComentario);
    EXPECT_TRUE(w->TxtComentario->toPlainText().isEmpty());
    EXPECT_TRUE(w->MemoComentarios->toPlainText().contains(QStringLiteral("Se pidió la pantalla")));
    EXPECT_TRUE(w->MemoComentarios->toPlainText().contains(QStringLiteral("10/marzo/2025 03:22:56 PM")))
        << w->MemoComentarios->toPlainText().toStdString();
    // The log lists the newest comment first, so a cursor at position 0 keeps the comment just
    // added in view.
    EXPECT_EQ(w->MemoComentarios->textCursor().position(), 0);

    w->CmbStatus->setCurrentIndex(w->CmbStatus->findText(kStatusTerminada));
    click(w->BtnGuardar);
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Tbl_App_OrdenesDeTrabajo WHERE Id = 1")).toString(),
              kStatusTerminada);
    // Finished: nothing of it can change any more, also after the window is activated again.
    for (int vez = 0; vez < 2; ++vez) {
        for (QWidget* c :
             std::initializer_list<QWidget*>{w->BtnGuardar, w->CmbStatus, w->BtnBuscarCliente,
                                             w->DtpFechaVencimiento, w->DtpHoraVencimiento, w->TxtDato[0],
                                             w->TxtComentario, w->BtnAgregarComentario, w->BtnBorrarConcepto})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        w->FormActivate();
    }
    EXPECT_TRUE(w->BtnNueva->isEnabled());

    // Its print shows the order, its fields and its comments.
    click(w->BtnMenu);
    click(w->BtnImprimir);
    ASSERT_EQ(salida->vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    const QString pdf = prueba::TextoPdf(salida->vistas[0], dir.filePath(QStringLiteral("orden.pdf")));
    for (const char* esperado : {"ORDEN DE TRABAJO", "No. 1", "Juana Pérez", "Equipo:", "Laptop",
                                 "No enciende", "Se pidió la pantalla", "Terminada", "10/03/2025 15:22:56"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();
    EXPECT_TRUE(w->grab().save(carpetaSalida() + QStringLiteral("/ordenes-de-trabajo.png")));
}

// Each right guards its control, and the window asks again on every activation.
TEST_P(VentanasOrdenes, RightsAreAppliedOnEveryActivation) {
    ordenDePrueba(p->cnn, 5);
    conceptoDePrueba(p->cnn, 5, QStringLiteral("750"), 1, 1160);
    TFrmOrdenesDeTrabajo* w = abrirOrdenes();
    ASSERT_TRUE(w);
    w->SeleccionarOrden(5);
    // The rights are replaced while the order is open, and `FormActivate` is then called by hand
    // in place of the user coming back to the window. Only opening is granted, so `BtnAbrir` is
    // the one button of the list left enabled; the first box stays enabled too, as it hangs on no
    // right.
    entrarComo(9, {ModOrdenesDeTrabajo, ModOrdenesDeTrabajoAbrir});
    w->FormActivate();
    const std::pair<QWidget*, bool> controles[] = {
        {w->BtnNueva, false},          {w->BtnAbrir, true},
        {w->BtnImprimir, false},       {w->CmbStatus, false},
        {w->BtnGuardar, false},        {w->BtnAgregarComentario, false},
        {w->BtnBorrarConcepto, false}, {w->BtnModificarComprobante, false},
        {w->TxtDato[0], true},
    };
    for (const auto& [c, activo] : controles)
        EXPECT_EQ(c->isEnabled(), activo) << c->objectName().toStdString();

    // Now saving and deleting are granted and opening is not. `BtnAbrir` must go from enabled to
    // disabled, which shows that an activation also takes away what an earlier one gave.
    entrarComo(10, {ModOrdenesDeTrabajo, ModOrdenesDeTrabajoGuardar, ModOrdenesDeTrabajoBorrarConcepto,
                    ModAsignarOrdenDeTrabajo, ModPantallaDeVentas});
    w->FormActivate();
    EXPECT_TRUE(w->BtnGuardar->isEnabled());
    EXPECT_TRUE(w->BtnBorrarConcepto->isEnabled());
    EXPECT_FALSE(w->BtnAbrir->isEnabled());

    // The sales screen's two entries follow their own rights.
    TFrmVentas* v = abrir();
    ASSERT_TRUE(v);
    v->FormActivate();
    EXPECT_TRUE(v->Documentos().AcAsignarOrdenDeTrabajo->isEnabled());
    EXPECT_FALSE(v->Documentos().AcAbrirOrdenDeTrabajo->isEnabled());
}

TEST_P(VentanasOrdenes, ConceptsAreDeletedFromTheirSideToolWithTheirStock) {
    p->ConfDescontarOrden = QStringLiteral("1");
    ordenDePrueba(p->cnn, 5);
    // The subtotals 2320 and 150.5 add up to the 2,470.50 expected in the label, and the grid
    // shows 2320 / 2 = 1160 as the unit price.
    conceptoDePrueba(p->cnn, 5, QStringLiteral("750"), 2, 2320);
    conceptoDePrueba(p->cnn, 5, QStringLiteral("00"), 1, 150.5);
    mostrarActiva();
    TFrmOrdenesDeTrabajo* w = abrirOrdenes();
    ASSERT_TRUE(w);
    w->SeleccionarOrden(5);
    ASSERT_EQ(w->QConceptos->rowCount(), 2);
    EXPECT_EQ(PrincipalPrueba::celda(w->DBGridConceptos, 0, QStringLiteral("Precio")),
              QStringLiteral("$1,160.00"));
    EXPECT_EQ(w->LblTotal->text(), QStringLiteral("Total: $2,470.50"));
    EXPECT_FALSE(w->SvConceptos->isVisibleTo(w));

    // A click in the grid brings the tool; entering a box puts it away.
    const QRect primera = w->DBGridConceptos->visualRect(w->QConceptos->index(0, 0));
    QTest::mouseClick(w->DBGridConceptos->viewport(), Qt::LeftButton, {}, primera.center());
    EXPECT_TRUE(w->SvConceptos->isVisibleTo(w));
    w->TxtDato[0]->setFocus();
    EXPECT_FALSE(w->SvConceptos->isVisibleTo(w));
    // Entering the box hid the tool, so the row is clicked again to bring back the delete button
    // used next.
    QTest::mouseClick(w->DBGridConceptos->viewport(), Qt::LeftButton, {}, primera.center());

    // The question appears during the click, so its answer must be queued first. Answering no has
    // to leave both rows in place; the yes that follows deletes the first one.
    dialogos.queueNo();
    click(w->BtnBorrarConcepto);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer eliminar el concepto?"));
    EXPECT_EQ(w->QConceptos->rowCount(), 2);
    dialogos.queueYes();
    click(w->BtnBorrarConcepto);
    ASSERT_EQ(w->QConceptos->rowCount(), 1);
    EXPECT_EQ(w->LblTotal->text(), QStringLiteral("Total: $150.50"));
    // The concept was inserted without taking stock, so returning its 2 pieces lifts the product
    // from 100 to 102.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 750")).toDouble(), 102);
}

TEST_P(VentanasOrdenes, OpeningAnOrderAlreadyInATabSelectsItAndClosingShowsTheNext) {
    ordenDePrueba(p->cnn, 5, {{QStringLiteral("Dato1"), QStringLiteral("Laptop")}});
    ordenDePrueba(p->cnn, 6, {{QStringLiteral("Dato1"), QStringLiteral("Impresora")}});
    mostrarActiva();
    TFrmOrdenesDeTrabajo* w = abrirOrdenes();
    ASSERT_TRUE(w);
    // The third opening repeats order 5, so it must select the first tab and not add another: two
    // tabs remain for three openings.
    for (int orden : {5, 6, 5}) {
        EXPECT_TRUE(enBusqueda(
            [&](TFrmBuscarOrdenDeTrabajo* b) {
                EXPECT_EQ(b->ventana, 1);
                elegirNumero(b, orden);
                EXPECT_FALSE(b->isVisible()) << "Enter on a single order chooses it";
            },
            [&] { click(w->BtnAbrir); }));
        EXPECT_EQ(w->OrdenId, orden);
    }
    ASSERT_EQ(w->TabOrdenes->count(), 2);
    EXPECT_EQ(w->TabOrdenes->currentIndex(), 0);
    EXPECT_EQ(w->TxtDato[0]->text(), QStringLiteral("Laptop"));

    QTest::mouseClick(w->TabOrdenes, Qt::LeftButton, {}, w->TabOrdenes->tabRect(1).center());
    EXPECT_EQ(w->OrdenId, 6);
    EXPECT_EQ(w->TxtDato[0]->text(), QStringLiteral("Impresora"));

    click(w->BtnCerrar);
    ASSERT_EQ(w->TabOrdenes->count(), 1);
    EXPECT_EQ(w->OrdenId, 5);
    // `IndiceTabs` holds the order ids in step with the tabs, so closing a tab has to remove its
    // entry too, or the remaining tab would lead to another order.
    EXPECT_EQ(w->IndiceTabs, QList<int>{5});
    EXPECT_EQ(w->TxtDato[0]->text(), QStringLiteral("Laptop"));
    click(w->BtnCerrar);
    EXPECT_EQ(w->TabOrdenes->count(), 0);
    EXPECT_EQ(w->OrdenId, 0);
    EXPECT_FALSE(w->PanelOrden->isVisibleTo(w));
    // With no tab left the button can still be pressed, and it must do nothing.
    click(w->BtnCerrar);
    EXPECT_EQ(w->TabOrdenes->count(), 0);

    // A hundred orders fit; the next one is refused and the shown one stays.
    {
        Transaction tx(p->cnn);
        // The `<=` makes 101 orders, 1000 to 1100, one more than fits. The loop below opens 1000
        // to 1099, and 1100 is the one refused, so the order shown stays 1099. Inserting them in
        // one transaction spares a commit for each row.
        for (int id = 1000; id <= TFrmOrdenesDeTrabajo::kMaxTabs + 1000; ++id)
            ordenDePrueba(p->cnn, id);
        tx.commit();
    }
    for (int id = 1000; id < TFrmOrdenesDeTrabajo::kMaxTabs + 1000; ++id)
        w->SeleccionarOrden(id);
    ASSERT_EQ(w->TabOrdenes->count(), TFrmOrdenesDeTrabajo::kMaxTabs);
    w->SeleccionarOrden(TFrmOrdenesDeTrabajo::kMaxTabs + 1000);
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("Ya tienes abiertas 100 órdenes")));
    EXPECT_EQ(w->TabOrdenes->count(), TFrmOrdenesDeTrabajo::kMaxTabs);
    EXPECT_EQ(w->OrdenId, TFrmOrdenesDeTrabajo::kMaxTabs + 999);
    EXPECT_EQ(w->TabOrdenes->tabText(w->TabOrdenes->currentIndex()), QStringLiteral("#1099"));
}

TEST_P(VentanasOrdenes, TheFieldsInUseAreTheBoxesAndColumnsShown) {
    // The work-order window has 13 boxes, so 20 fields in use still show 13 there, while the
    // search shows all 20, both as filters and as columns.
    const struct {
        int mostrar, cajas, filtros;
    } casos[] = {{0, 0, 0}, {3, 3, 3}, {13, 13, 13}, {20, 13, 20}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostrar);
        campos(c.mostrar);
        // A new window is built for each case so that the number of fields is read again. It is
        // not deleted here: `Cerrar` closes it and `liberarCerradas` frees it before the next
        // case. An order has to be open, as the panel with the boxes is hidden without one.
        auto* w = new TFrmOrdenesDeTrabajo(*p);
        click(w->BtnNueva);
        EXPECT_EQ(visibles(w->TxtDato, w), c.cajas);
        EXPECT_EQ(visibles(w->LblCampo, w), c.cajas);
        w->Cerrar();
        liberarCerradas();

        // The search reads them once, at its first activation.
        TFrmBuscarOrdenDeTrabajo b(*p, p.get());
        b.show();
        EXPECT_EQ(visibles(b.TxtDato, &b), c.filtros);
        int columnas = 0;
        // Columns 0 to 5 are the fixed ones and field N sits in column N + 5: column 6 is
        // "Equipo", the first field.
        for (int col = 6; col < TFrmBuscarOrdenDeTrabajo::kColumnas; ++col)
            columnas += b.DBGrid1->isColumnHidden(col) ? 0 : 1;
        EXPECT_EQ(columnas, c.filtros);
        EXPECT_EQ(b.QOrdenes->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Equipo"));
        // The caption of the last field is there in each case, also when no field is shown: hiding
        // a field does not stop its caption from being loaded.
        EXPECT_EQ(b.LblDato[19]->text(), QStringLiteral("Garantía"));
        b.reject();
    }
}

// A server restart (or a closed file) while the search is open: closing it keeps its size, written
// once on a new session.
TEST_P(VentanasOrdenes, TheSearchKeepsItsSizeAfterALostSession) {
    TFrmBuscarOrdenDeTrabajo b(*p, p.get());
    b.show();
    // The size is changed and then read back from the window, so the row looked for below can come
    // only from this closing and not from a default.
    b.resize(b.width() + 40, b.height() + 30);
    const QString ancho = QString::number(b.width()), alto = QString::number(b.height());
    // The session is lost after the window has loaded its layout and before it stores it, so the
    // write in `reject` is the first to meet the dead connection. A count of 1 covers both a lost
    // write and one made twice.
    prueba::perderSesion(p->cnn);
    b.reject();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_personalizacion WHERE Usuario = :u AND Valor1 = "
                             ":ancho AND Valor2 = :alto"),
              {{QStringLiteral("u"), p->ConfUsuario},
               {QStringLiteral("ancho"), ancho},
               {QStringLiteral("alto"), alto}})
            .toInt(),
        1);
}

// The sales screen assigns its lines to an open order and charges a finished one; the search
// refuses what each caller may not do.
TEST_P(VentanasOrdenes, TheCounterAssignsLinesAndChargesTheFinishedOrderOnce) {
    // One order for each answer: 20 is pending, 21 finished but not charged, 22 finished and
    // already linked to sale 57. Assigning must refuse 21, and charging must refuse 20 and 22.
    ordenDePrueba(p->cnn, 20, {{QStringLiteral("Cliente"), 7}});
    ordenDePrueba(p->cnn, 21, {{QStringLiteral("Status"), kStatusTerminada}});
    ordenDePrueba(p->cnn, 22, {{QStringLiteral("Status"), kStatusTerminada}, {QStringLiteral("Nota"), 57}});
    mostrarActiva();
    TFrmVentas* v = abrir();
    ASSERT_TRUE(v);
    escanear(v, QStringLiteral("750"));
    ASSERT_EQ(v->Ticket.Cuenta(), 1);

    EXPECT_TRUE(enBusqueda(
        [&](TFrmBuscarOrdenDeTrabajo* b) {
            // `ventana` tells the search who opened it: 1 is the work-order window, 2 the
            // assignment with F10 and 3 the charge with F9. The same order may be accepted for one
            // and refused for another.
            EXPECT_EQ(b->ventana, 2);
            elegirNumero(b, 21);
            EXPECT_EQ(dialogos.lastMessage(), kAsignarTerminada);
            EXPECT_TRUE(b->isVisible());
            elegirNumero(b, 20);
            EXPECT_FALSE(b->isVisible());
        },
        [&] { QTest::keyClick(v->TxtCodigo, Qt::Key_F10); }));
    // The lines now belong to the order, so the ticket must be empty; otherwise they could be
    // charged a second time as an ordinary sale.
    EXPECT_TRUE(v->Ticket.Vacio());
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo FROM Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Saldo = 20"))
                  .toString(),
              QStringLiteral("750"));

    EXPECT_TRUE(enBusqueda(
        [&](TFrmBuscarOrdenDeTrabajo* b) {
            EXPECT_EQ(b->ventana, 3);
            elegirNumero(b, 20);
            EXPECT_EQ(dialogos.lastMessage(), kCobrarSinTerminar);
            elegirNumero(b, 22);
            EXPECT_EQ(dialogos.lastMessage(), kYaCobrada);
            EXPECT_TRUE(b->isVisible());
        },
        [&] { QTest::keyClick(v->TxtCodigo, Qt::Key_F9); }));
    EXPECT_TRUE(v->Ticket.Vacio());

    // Finished in the work-order window, it comes back to the counter with its customer.
    TFrmOrdenesDeTrabajo* w = abrirOrdenes();
    ASSERT_TRUE(w);
    w->SeleccionarOrden(20);
    w->CmbStatus->setCurrentIndex(w->CmbStatus->findText(kStatusTerminada));
    click(w->BtnGuardar);
    // F9 is sent to the sales screen, so it has to be brought back in front of the work-order
    // window first.
    v->AlFrente();
    EXPECT_TRUE(enBusqueda([&](TFrmBuscarOrdenDeTrabajo* b) { elegirNumero(b, 20); },
                           [&] { QTest::keyClick(v->TxtCodigo, Qt::Key_F9); }));
    ASSERT_EQ(v->Ticket.Cuenta(), 1);
    EXPECT_EQ(v->Ticket.Linea(0).Clave, QStringLiteral("750"));
    // The ticket has taken over the order's concept and customer, and `OrdenId` is what ties the
    // coming sale to the order.
    EXPECT_EQ(v->OrdenId, 20);
    EXPECT_EQ(v->Ticket.Cliente.Id, 7);

    // Scanning an empty code on a ticket with lines opens the payment. The 20 typed next covers
    // the $11.60 of the product.
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("20E"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    const int nota = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Saldos")).toInt();
    ASSERT_GT(nota, 0) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT Nota FROM Tbl_App_OrdenesDeTrabajo WHERE Id = 20")).toInt(), nota);

    w->AlFrente();
    // The window still shows the order as it was before the sale; the activation reads it again
    // and brings up the paid label with the sale's number.
    w->FormActivate();
    EXPECT_TRUE(w->LblPagada->isVisibleTo(w));
    EXPECT_EQ(w->LblPagada->text(), QStringLiteral("PAGADA... Nota: %1").arg(nota));

    v->AlFrente();
    EXPECT_TRUE(enBusqueda(
        [&](TFrmBuscarOrdenDeTrabajo* b) {
            elegirNumero(b, 20);
            EXPECT_EQ(dialogos.lastMessage(), kYaCobrada);
        },
        [&] { QTest::keyClick(v->TxtCodigo, Qt::Key_F9); }));
    EXPECT_TRUE(v->Ticket.Vacio());
}

// Goes through the search's filters one after another in the same dialog. The order of the steps
// matters, as each part starts from the boxes and the list that the previous one left.
TEST_P(VentanasOrdenes, TheSearchListsAsTheUserTypesAndPrintsItsList) {
    prueba::insertarCliente(p->cnn, 8, {{QStringLiteral("Nombre"), QStringLiteral("Pedro Gómez")}});
    ordenDePrueba(p->cnn, 1,
                  {{QStringLiteral("Fecha"), kAhoraOrdenes.addDays(-40)}, {QStringLiteral("Cliente"), 7}});
    ordenDePrueba(p->cnn, 2,
                  {{QStringLiteral("Fecha"), kAhoraOrdenes.addDays(-2)},
                   {QStringLiteral("Cliente"), 8},
                   {QStringLiteral("Status"), kStatusTerminada},
                   {QStringLiteral("Dato2"), QStringLiteral("Cambio de pila")}});
    ordenDePrueba(p->cnn, 3,
                  {{QStringLiteral("Fecha"), kAhoraOrdenes.addSecs(-3600)},
                   {QStringLiteral("Cliente"), 7},
                   {QStringLiteral("Dato2"), QStringLiteral("Pantalla")}});
    mostrarActiva();
    TFrmOrdenesDeTrabajo* w = abrirOrdenes();
    ASSERT_TRUE(w);
    EXPECT_TRUE(enBusqueda(
        [&](TFrmBuscarOrdenDeTrabajo* b) {
            EXPECT_EQ(b->windowTitle(), QStringLiteral("Buscar Orden de Trabajo"));
            EXPECT_EQ(b->CmbMostrar->currentText(), QStringLiteral("Último Mes"));
            EXPECT_EQ(ids(b), (QStringList{"3", "2"}));
            // With rows listed each title shows whole ("Fecha Vencimiento" among them).
            const QHeaderView* h = b->DBGrid1->horizontalHeader();
            for (int c = 0; c < h->count(); ++c) {
                if (!h->isSectionHidden(c)) {
                    EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c))
                        << b->QOrdenes->headerData(c, Qt::Horizontal).toString().toStdString();
                }
            }
            EXPECT_TRUE(b->TxtNumero->hasFocus());
            // An index of -1 means that no status is chosen, so the first list comes from the
            // period alone: the last month, without the order of 40 days ago.
            EXPECT_EQ(b->CmbStatus->currentIndex(), -1);
            EXPECT_EQ(PrincipalPrueba::celda(b->DBGrid1, 1, QStringLiteral("Falla")),
                      QStringLiteral("Cambio de pila"));

            EXPECT_TRUE(b->grab().save(carpetaSalida() + QStringLiteral("/buscar-orden-de-trabajo.png")));

            b->CmbMostrar->setFocus();
            QTest::keyClick(b->CmbMostrar, Qt::Key_End);
            EXPECT_EQ(b->CmbMostrar->currentText(), QStringLiteral("Todo"));
            EXPECT_EQ(ids(b), (QStringList{"3", "2", "1"}));

            teclear(b->TxtCliente, QStringLiteral("juana"));
            EXPECT_EQ(ids(b), (QStringList{"3", "1"}));
            tecla(b->TxtCliente, Qt::Key_Left);
            EXPECT_TRUE(b->TxtNumero->hasFocus());
            EXPECT_TRUE(b->TxtCliente->text().isEmpty()) << "entering one box empties the other";

            // The field filters search once typing pauses, and empty the number and customer boxes.
            teclear(b->TxtNumero, QStringLiteral("2"));
            EXPECT_EQ(ids(b), QStringList{"2"});
            // The spy is set up before anything is typed, so the timeout can't pass unnoticed. The
            // 60 seconds are an upper limit for a slow machine; `wait` returns as soon as the
            // signal arrives.
            QSignalSpy pausa(b->Timer1, &QTimer::timeout);
            teclear(b->TxtDato[1], QStringLiteral("PANT"));
            EXPECT_TRUE(b->TxtNumero->text().isEmpty());
            ASSERT_TRUE(pausa.wait(60000));
            EXPECT_EQ(ids(b), QStringList{"3"});
            teclear(b->TxtDato[1], QString());
            ASSERT_TRUE(pausa.wait(60000));
            EXPECT_EQ(ids(b), (QStringList{"3", "2", "1"})) << "no filter left: the period again";

            // A status clears the field filters.
            teclear(b->TxtDato[1], QStringLiteral("pila"));
            b->CmbStatus->setFocus();
            QTest::keyClick(b->CmbStatus, Qt::Key_End);
            EXPECT_TRUE(b->TxtDato[1]->text().isEmpty());
            EXPECT_EQ(ids(b), QStringList{"2"});

            // The range runs from 40 days ago to 2 days ago with both ends included, so orders 2
            // and 1 are listed and today's order 3 is not.
            b->DtpDe->setDate(kAhoraOrdenes.date().addDays(-40));
            b->DtpA->setDate(kAhoraOrdenes.date().addDays(-2));
            click(b->BtnFechaCreacion);
            EXPECT_EQ(ids(b), (QStringList{"2", "1"}));

            click(b->BtnImprimir);
            ASSERT_EQ(salida->vistas.size(), 1u) << dialogos.lastMessage().toStdString();
            const QString pdf =
                prueba::TextoPdf(salida->vistas[0], dir.filePath(QStringLiteral("busqueda.pdf")));
            for (const char* esperado :
                 {"Órdenes de Trabajo", "Pedro Gómez", "Juana Pérez", "Cambio de pila"})
                EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                       << pdf.toStdString();

            // Enter on the grid chooses its current row.
            b->DBGrid1->setFocus();
            // The list holds 2 and 1 at this point, so row 1 is order 1, the one the work-order
            // window must then show.
            b->DBGrid1->setCurrentIndex(b->QOrdenes->index(1, 0));
            tecla(b->DBGrid1, Qt::Key_Return);
            EXPECT_FALSE(b->isVisible());
        },
        [&] { click(w->BtnAbrir); }));
    EXPECT_EQ(w->OrdenId, 1);
    // A later opening starts again from the period list, its status unselected.
    EXPECT_TRUE(enBusqueda(
        [&](TFrmBuscarOrdenDeTrabajo* b) {
            EXPECT_EQ(ids(b), (QStringList{"3", "2", "1"}));
            EXPECT_EQ(b->CmbStatus->currentIndex(), -1);
            QTest::keyClick(b, Qt::Key_Escape);
        },
        [&] { click(w->BtnAbrir); }));
    EXPECT_EQ(w->OrdenId, 1);
}

TEST_P(VentanasOrdenes, TheLayoutIsRememberedPerUser) {
    // The column number is put into the text of the query because a column name can't be bound as
    // a value; user and option are bound.
    const auto guardado = [this](int usuario, int opcion, int n) {
        return valor(QStringLiteral("SELECT Valor%1 FROM tbl_app_personalizacion WHERE Usuario = :u AND "
                                    "Opcion = :o")
                         .arg(n),
                     {{QStringLiteral("u"), usuario}, {QStringLiteral("o"), opcion}})
            .toString();
    };
    mostrarActiva();
    {
        // Each block destroys its window at the end, so the next one must get its layout from the
        // database. `reject` is what writes it.
        TFrmBuscarOrdenDeTrabajo b(*p, p.get());
        b.show();
        EXPECT_EQ(b.size(), QSize(1000, 620)) << "a user who never closed it gets the design size";
        b.resize(900, 500);
        b.DBGrid1->setColumnWidth(1, 333);
        b.DBGrid1->setColumnWidth(8, 88);
        b.reject();
    }
    // The layout is spread over several options. Option 33 begins with width and height and has
    // column 1 in its Valor4; column 8 is already the first value of option 34. Adding or moving a
    // column shifts these places.
    EXPECT_EQ(guardado(1, 33, 1), QStringLiteral("900"));
    EXPECT_EQ(guardado(1, 33, 2), QStringLiteral("500"));
    EXPECT_EQ(guardado(1, 33, 4), QStringLiteral("333"));
    EXPECT_EQ(guardado(1, 34, 1), QStringLiteral("88"));
    EXPECT_EQ(guardado(1, 35, 7), QStringLiteral("120")) << "a hidden column keeps its width";
    {
        // The next start: the same user finds the window as he left it.
        TFrmBuscarOrdenDeTrabajo b(*p, p.get());
        b.show();
        EXPECT_EQ(b.size(), QSize(900, 500));
        EXPECT_EQ(b.DBGrid1->columnWidth(1), 333);
        EXPECT_EQ(b.DBGrid1->columnWidth(8), 88);
        b.reject();
    }
    // The layout belongs to the user: 9 starts from the design size and the default width of 220,
    // and what 9 stores must leave the 900 of user 1 alone.
    entrarComo(9, {ModOrdenesDeTrabajo});
    {
        TFrmBuscarOrdenDeTrabajo b(*p, p.get());
        b.show();
        EXPECT_EQ(b.size(), QSize(1000, 620));
        EXPECT_EQ(b.DBGrid1->columnWidth(1), 220);
        b.resize(700, 450);
        b.reject();
    }
    EXPECT_EQ(guardado(9, 33, 1), QStringLiteral("700"));
    EXPECT_EQ(guardado(1, 33, 1), QStringLiteral("900"));
    // The one search of the program follows the cashier who opens it.
    FrmBuscarOrdenDeTrabajo->show();
    // This window is the program's own and was not built for the test, so its size must come from
    // the user who is in when it is shown, not from the moment it was created.
    EXPECT_EQ(FrmBuscarOrdenDeTrabajo->size(), QSize(700, 450));
    FrmBuscarOrdenDeTrabajo->reject();
    // A stored size that is not a number is left out.
    sql(QStringLiteral(
        "UPDATE tbl_app_personalizacion SET Valor1 = 'ancho' WHERE Usuario = 1 AND Opcion = 33"));
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    FrmBuscarOrdenDeTrabajo->show();
    // Just the bad value falls back to the design: the width becomes 1000, while the stored height
    // of 500 is still used.
    EXPECT_EQ(FrmBuscarOrdenDeTrabajo->size(), QSize(1000, 500));
    FrmBuscarOrdenDeTrabajo->reject();
}

QUVO_MOTORES(VentanasOrdenes);

} // namespace
