// Goods left pending on sale notes handed over later: the delivery and its voucher, the lists,
// and the windows driven as a cashier would.
#include "VentasPrueba.h"

#include "PantallaPrueba.h"
#include "PdfPrueba.h"
#include "cash/Cancelaciones.h"
#include "cash/EntregaMercancia.h"
#include "cash/FrmEntregaMercancia.h"
#include "cash/FrmHistorialEntregas.h"
#include "cash/RegistrarCaja.h"
#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"
#include "report/SalidaFalsa.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/RegistrarVentas.h"
#include "shell/FrmDisenador.h"
#include "shell/Instalacion.h"
#include "shell/ModeloFilas.h"
#include "support/Principal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::db;

namespace {

// These tests follow goods that were sold but left in the shop until they are handed over. Plain
// objects cover the choice in progress, TEntregaMercancia runs against a real database, and the
// delivery and history windows are driven by mouse and keyboard. Each database fixture pins the
// clock to this moment, so dates and day filters are predictable, and clears it on teardown. A
// typical test creates a note with pending quantities, delivers some of them, then compares four
// things that must move together: the line's PendientesEntrega, the product's stock, the voucher
// tables and the voucher counter.
const QDateTime kAhoraEntregas(QDate(2025, 3, 10), QTime(12, 0));

// ---- The delivery being prepared, without a database ---------------------------------------------

TEST(EntregaEnCurso, QuantitiesAreChosenAgainstWhatIsLeftAndGivenBack) {
    // The object works on a copy of the pending lines held in memory: Agregar moves quantity from
    // Pendientes to Elegidos and BorrarLinea moves it back. No database is involved at this stage.
    TEntregaEnCurso e;
    e.Cargar(10, {{1, QStringLiteral("Silla"), 5}, {2, QStringLiteral("Tela"), 0.3}});
    // The steps run in order on the same object, so each `queda` depends on the steps before it: 5
    // - 2 = 3, 3 - 3 = 0, and then 1 more is refused. A quantity of zero or below, or a row that
    // does not exist, is ignored rather than reported as an excess. The Tela steps check rounding:
    // in doubles 0.3 - 0.1 is slightly under 0.2, yet taking 0.2 must be accepted and must leave
    // 0.
    const struct {
        int fila;
        double cantidad;
        TResultadoAgregar resultado;
        double queda;
    } pasos[] = {
        {0, 2, TResultadoAgregar::Agregado, 3},   {0, 3, TResultadoAgregar::Agregado, 0},
        {0, 1, TResultadoAgregar::Excede, 0},     {0, 0, TResultadoAgregar::Ignorado, 0},
        {2, 1, TResultadoAgregar::Ignorado, 0},   {1, 0.1, TResultadoAgregar::Agregado, 0.2},
        {1, 0.2, TResultadoAgregar::Agregado, 0}, {1, -1, TResultadoAgregar::Ignorado, 0},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(testing::Message() << p.fila << " " << p.cantidad);
        EXPECT_EQ(e.Agregar(p.fila, p.cantidad), p.resultado);
        // Row 2 is past the end of the two loaded lines, so indexing Pendientes with it would be
        // undefined behaviour. Its `queda` in the table is a filler that is not compared.
        if (p.fila < 2) {
            EXPECT_DOUBLE_EQ(e.Pendientes()[static_cast<size_t>(p.fila)].Pendiente, p.queda);
        }
    }
    // Four steps were accepted, so there are four chosen lines. Choosing the same goods twice adds
    // a second line instead of merging, which is why Silla appears as 2 and then as 3.
    ASSERT_EQ(e.Elegidos().size(), 4u);
    EXPECT_EQ(e.Elegidos()[1].Id, 1);
    EXPECT_DOUBLE_EQ(e.Elegidos()[1].Cantidad, 3);

    // A row given back returns to its own line; the rows below move up.
    EXPECT_TRUE(e.BorrarLinea(1));
    // The deleted line held 3 Silla, so row 0 goes from 0 back to 3 while Tela stays at 0. The 0.1
    // of Tela then moves up to index 1.
    EXPECT_DOUBLE_EQ(e.Pendientes()[0].Pendiente, 3);
    EXPECT_DOUBLE_EQ(e.Pendientes()[1].Pendiente, 0);
    ASSERT_EQ(e.Elegidos().size(), 3u);
    EXPECT_EQ(e.Elegidos()[1].Nombre, QStringLiteral("Tela"));
    // Three lines remain, so index 3 is one past the last. It must return false and change
    // nothing.
    EXPECT_FALSE(e.BorrarLinea(3));
    e.Vaciar();
    EXPECT_TRUE(e.Pendientes().empty() && e.Elegidos().empty());
    // Vaciar drops both lists but keeps the note number given to Cargar.
    EXPECT_EQ(e.Nota(), 10);
}

// ---- The delivery and its lists, on the database ---------------------------------------------------

class EntregaMercancia : public prueba::VentasPrueba {
protected:
    // The base SetUp has to run first, because the products, the customer and the setting below
    // need the `ctx` it prepares.
    void SetUp() override {
        VentasPrueba::SetUp();
        platform::Clock::set(kAhoraEntregas);
        producto(1, {{QStringLiteral("Grabable"), false}});
        producto(2, {{QStringLiteral("Grabable"), false}});
        prueba::insertarCliente(ctx->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")}});
        // The sale leaves the stock to the delivery.
        ctx->ConfDescontarPendiente = QStringLiteral("1");
    }
    void TearDown() override {
        // The clock is set through a static call and outlives the fixture, so the pinned date is
        // cleared here to keep it from reaching the next test.
        platform::Clock::set({});
        VentasPrueba::TearDown();
    }
    // A sale to `cliente` whose goods all stay in the shop.
    int notaPendiente(const std::vector<TLineaTicket>& renglones, double total, int cliente = 7) {
        // Customer 0 stands for a sale without a customer, so Elegido is set only for a real id. A
        // failed sale is recorded by EXPECT_TRUE, which does not stop the test, and the helper
        // then returns 0 as the note number.
        TDatosVenta v = venta(renglones, total);
        v.Ticket.Cliente.Id = cliente;
        v.Ticket.Cliente.Elegido = cliente != 0;
        v.Cobro.parcialidades = true;
        const auto g = guardar(v);
        EXPECT_TRUE(g) << dialogos.lastMessage().toStdString();
        return g ? g->Nota : 0;
    }
    // Finds a line's id by note and product code. This identifies one row only while a note has a
    // single line per product, so notes built in these tests must not repeat a code. Code 0 finds
    // the generic line.
    int linea(int nota, int codigo) {
        return static_cast<int>(numero(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :n AND "
                                                      "Codigo = :c"),
                                       {{QStringLiteral("n"), nota}, {QStringLiteral("c"), codigo}}));
    }
    double pendiente(int linea) {
        return numero(QStringLiteral("SELECT PendientesEntrega FROM Tbl_App_Kardex WHERE Id = :id"),
                      {{QStringLiteral("id"), linea}});
    }
    // The counter holds the number the next voucher will take, not the last one used: the
    // two-visit test reads it before delivering and expects the first voucher to carry that same
    // value.
    int siguienteComprobante() {
        return static_cast<int>(
            numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 22")));
    }
    static QList<qint64> notas(const TListaIds& l) {
        QList<qint64> v;
        for (const TElementoId& e : l)
            v << e.Id;
        return v;
    }
    // Each voucher line as "voucher/line/quantity/name/product/customer/user", in order.
    QStringList renglonesComprobantes() {
        QStringList l;
        // Ordering by Id gives the lines in the order they were written. Whole quantities print
        // without decimals, so a stored 2.0 reads as "2" in the expected strings.
        for (const QSqlRecord& r :
             filas(QStringLiteral("SELECT Saldo, KardexId, Cantidad, Producto, IdProd, Cliente, Usuario FROM "
                                  "Tbl_App_KardexEntregaMercancia ORDER BY Id")))
            l << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                     .arg(r.value(0).toInt())
                     .arg(r.value(1).toInt())
                     .arg(r.value(2).toDouble())
                     .arg(r.value(3).toString())
                     .arg(r.value(4).toInt())
                     .arg(r.value(5).toInt())
                     .arg(r.value(6).toInt());
        return l;
    }
    // Everything a refused delivery must leave as it was.
    QList<double> huella() {
        // Six numbers are taken: voucher headers, voucher lines, total pending over all notes, the
        // voucher counter and the stock of both products. COALESCE is needed because SUM over no
        // rows is NULL. Lists taken before and after an attempt are compared whole, so a change in
        // one of these numbers is enough to fail the test.
        QList<double> h;
        for (const char* q : {"SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia",
                              "SELECT COUNT(*) FROM Tbl_App_KardexEntregaMercancia",
                              "SELECT COALESCE(SUM(PendientesEntrega), 0) FROM Tbl_App_Kardex",
                              "SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 22"})
            h << numero(QString::fromLatin1(q));
        h << existencia(1) << existencia(2);
        return h;
    }
};

// A note handed over in two visits: after each, what is pending, the vouchers and the stock; the
// note leaves the list once nothing of it is pending.
TEST_P(EntregaMercancia, PartOfANoteThenTheRest) {
    // The total has to match the lines: 5 x 10 + 3 x 20 = 110. The second note, without a
    // customer, is never delivered and shows that handing over one note leaves the others listed.
    const int nota =
        notaPendiente({renglon(QStringLiteral("1"), 5, 10), renglon(QStringLiteral("2"), 3, 20)}, 110);
    const int otra = notaPendiente({renglon(QStringLiteral("1"), 1, 10)}, 10, 0);
    const int a = linea(nota, 1), b = linea(nota, 2);
    EXPECT_DOUBLE_EQ(existencia(1), 100) << "the sale left the stock to the delivery";
    // Read before any delivery, so the voucher numbers expected below are relative to whatever the
    // counter already held.
    const int primero = siguienteComprobante();
    TEntregaMercancia e(*ctx);
    const std::vector<TRenglonPendiente> pendientes = e.Pendientes(nota);
    ASSERT_EQ(pendientes.size(), 2u);
    EXPECT_EQ(pendientes[0].Id, a);
    EXPECT_EQ(pendientes[0].Nombre, QStringLiteral("Renglón 1"));
    EXPECT_DOUBLE_EQ(pendientes[0].Pendiente, 5);
    const TListaIds lista = e.NotasPendientes();
    // Notes come in the order they were sold, including the one without a customer. The text of
    // each entry joins the note number, the sale date in Mexican Spanish and the total.
    ASSERT_EQ(notas(lista), (QList<qint64>{nota, otra}));
    EXPECT_EQ(lista[0].Nombre, QStringLiteral("%1 - %2 - $110.00")
                                   .arg(nota)
                                   .arg(QLocale(QLocale::Spanish, QLocale::Mexico)
                                            .toString(kAhoraEntregas.date(), QStringLiteral("dd/MMM/yyyy"))));

    const QString uno = QStringLiteral("Renglón 1"), dos = QStringLiteral("Renglón 2");
    // Stock and pending are the values after each visit. In the first, line a is chosen as 2 and
    // again as 1, so its pending goes 5 - 3 = 2 and the stock 100 - 3 = 97. Both choices are
    // written as separate voucher lines. The second visit takes the last 2, under the next voucher
    // number.
    const struct {
        const char* visita;
        std::vector<TRenglonEntrega> renglones;
        double pendienteA, pendienteB, existencia1, existencia2;
        QStringList renglonesNuevos;
        bool listada;
    } visitas[] = {
        {"part, one line chosen twice",
         {{a, uno, 2}, {b, dos, 3}, {a, uno, 1}},
         2,
         0,
         97,
         97,
         {QStringLiteral("%1/%2/2/Renglón 1/1/7/1").arg(primero).arg(a),
          QStringLiteral("%1/%2/3/Renglón 2/2/7/1").arg(primero).arg(b),
          QStringLiteral("%1/%2/1/Renglón 1/1/7/1").arg(primero).arg(a)},
         true},
        {"the rest",
         {{a, uno, 2}},
         0,
         0,
         95,
         97,
         {QStringLiteral("%1/%2/2/Renglón 1/1/7/1").arg(primero + 1).arg(a)},
         false},
    };
    // Accumulates across visits because renglonesComprobantes reads the whole table: three lines
    // after the first visit and four after the second. This also proves that the second visit
    // leaves the earlier voucher untouched.
    QStringList escritos;
    int comprobante = primero;
    for (const auto& v : visitas) {
        SCOPED_TRACE(v.visita);
        const TEntregaHecha hecha = e.Entregar(nota, v.renglones);
        ASSERT_TRUE(hecha) << hecha.Mensaje.toStdString();
        // The increment checks that vouchers are numbered consecutively, with no gap between the
        // two visits.
        EXPECT_EQ(hecha.Comprobante, comprobante++);
        const auto cabecera =
            filas(QStringLiteral("SELECT Nota, Fecha FROM Tbl_App_SaldosEntregaMercancia WHERE "
                                 "Id = :id"),
                  {{QStringLiteral("id"), hecha.Comprobante}});
        ASSERT_EQ(cabecera.size(), 1u);
        EXPECT_EQ(cabecera[0].value(0).toInt(), nota);
        EXPECT_EQ(prueba::comoFecha(cabecera[0].value(1)), kAhoraEntregas);
        EXPECT_DOUBLE_EQ(pendiente(a), v.pendienteA);
        EXPECT_DOUBLE_EQ(pendiente(b), v.pendienteB);
        EXPECT_DOUBLE_EQ(existencia(1), v.existencia1);
        EXPECT_DOUBLE_EQ(existencia(2), v.existencia2);
        escritos << v.renglonesNuevos;
        EXPECT_EQ(renglonesComprobantes(), escritos);
        // Line b is finished after the first visit, but the note stays listed because line a still
        // has 2 pending.
        EXPECT_EQ(notas(e.NotasPendientes()).contains(nota), v.listada);
    }
    EXPECT_EQ(notas(e.NotasPendientes()), QList<qint64>{otra});
    EXPECT_TRUE(e.Pendientes(nota).empty());
    TModeloFilas entregados({{QStringLiteral("CantidadEntregada")}, {QStringLiteral("Nombre")}});
    e.CargarEntregados(entregados, nota);
    // This list groups by sale line, not by voucher line. The three entries for line a add up to 2
    // + 1 + 2 = 5 in a single row, so four voucher lines give two rows.
    ASSERT_EQ(entregados.rowCount(), 2);
    EXPECT_DOUBLE_EQ(entregados.valor(0, QStringLiteral("CantidadEntregada")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(entregados.valor(1, QStringLiteral("CantidadEntregada")).toDouble(), 3);
}

// Stock leaves once: at the delivery when the sale left it, never again when the sale took it.
// A line sold at a negative price brings goods back; a generic line moves none.
TEST_P(EntregaMercancia, StockMovesOnceWhetherTheSaleOrTheDeliveryTakesIt) {
    // With "1" the sale leaves the stock at 100 and the delivery moves it by 2; with "0" the sale
    // has already moved it and the delivery must not. The sign of the price sets the direction: 2
    // units at -10 raise the stock to 102 instead of lowering it to 98.
    const struct {
        const char* descontarPendiente;
        double precio, trasVenta, trasEntrega;
    } casos[] = {{"1", 10, 100, 98}, {"1", -10, 100, 102}, {"0", 10, 98, 98}, {"0", -10, 102, 102}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.descontarPendiente << " " << c.precio);
        // The cases share one database, so stock is put back to 100 before each; otherwise the
        // expected values would depend on the case before.
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 100"));
        ctx->ConfDescontarPendiente = QString::fromLatin1(c.descontarPendiente);
        // The other two lines keep the total positive even at a negative price: 50 + 5 - 20 = 35.
        const int nota =
            notaPendiente({renglon(QStringLiteral("1"), 1, 50), renglon(QStringLiteral("2"), 2, c.precio),
                           renglon(QStringLiteral("0"), 1, 5)},
                          55 + 2 * c.precio);
        EXPECT_DOUBLE_EQ(existencia(2), c.trasVenta);
        // Product 1 is on the note but not in the delivery. Its stock differs by setting after the
        // sale, 100 or 99, so it is read here and only required not to change when the other lines
        // are handed over.
        const double antes1 = existencia(1);
        const TEntregaHecha hecha =
            TEntregaMercancia(*ctx).Entregar(nota, {{linea(nota, 2), QStringLiteral("Renglón 2"), 2},
                                                    {linea(nota, 0), QStringLiteral("Renglón 0"), 1}});
        ASSERT_TRUE(hecha) << hecha.Mensaje.toStdString();
        EXPECT_DOUBLE_EQ(existencia(2), c.trasEntrega);
        EXPECT_DOUBLE_EQ(existencia(1), antes1);
    }
}

// The setting may change between the sale and its delivery: the delivery moves the stock the
// sale left, by what each line records, never twice and never not at all. A line older than the
// record follows the setting of the delivery's day.
TEST_P(EntregaMercancia, TheDeliveryFollowsTheSaleNotTodaysSetting) {
    // The first four cases follow the setting at the sale. Sold under "1" and delivered under "0",
    // the stock still drops from 100 to 98 at the delivery; the reverse order leaves it at 98,
    // where the sale put it. With the record erased only the delivery setting counts, so a sale
    // that already took 2 is followed by a delivery that takes 2 more, 98 to 96, and in the
    // opposite case no stock moves at all.
    const struct {
        const char *alVender, *alEntregar;
        double precio;
        bool sinRegistro;
        double trasVenta, trasEntrega;
    } casos[] = {
        {"1", "0", 10, false, 100, 98},   {"0", "1", 10, false, 98, 98}, {"1", "0", -10, false, 100, 102},
        {"0", "1", -10, false, 102, 102}, {"0", "1", 10, true, 98, 96},  {"1", "0", 10, true, 100, 100},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.alVender << " > " << c.alEntregar << " " << c.precio
                                        << (c.sinRegistro ? " sin registro" : ""));
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 100"));
        ctx->ConfDescontarPendiente = QString::fromLatin1(c.alVender);
        // A line at a negative price goes beside one that keeps the note's total above zero, as the
        // counter asks of every note.
        std::vector<TLineaTicket> renglones{renglon(QStringLiteral("2"), 2, c.precio)};
        if (c.precio < 0)
            renglones.push_back(renglon(QStringLiteral("1"), 2, 15));
        // For a negative price the total is 2 x -10 + 2 x 15 = 10; for a positive one the single
        // line gives 20.
        const int nota = notaPendiente(renglones, 2 * c.precio + (c.precio < 0 ? 30 : 0));
        EXPECT_DOUBLE_EQ(existencia(2), c.trasVenta);
        // ExistenciaMovida is the line's own record of whether its stock has moved. It is erased
        // after the sale and before the delivery, so that the delivery finds a line without one.
        if (c.sinRegistro)
            sql(QStringLiteral("UPDATE Tbl_App_Kardex SET ExistenciaMovida = NULL WHERE Saldo = :n"),
                {{QStringLiteral("n"), nota}});
        // The setting changes only once the sale is stored. Changing it sooner would make the sale
        // and the delivery agree, and the case would test nothing.
        ctx->ConfDescontarPendiente = QString::fromLatin1(c.alEntregar);
        const TEntregaHecha hecha =
            TEntregaMercancia(*ctx).Entregar(nota, {{linea(nota, 2), QStringLiteral("Renglón 2"), 2}});
        ASSERT_TRUE(hecha) << hecha.Mensaje.toStdString();
        EXPECT_DOUBLE_EQ(existencia(2), c.trasEntrega);
    }
}

// Cancelling the sale or returning goods gives the stock back only what left it: goods still
// waiting for a delivery that moves the stock never did. A return takes the goods not yet
// delivered first, so fewer remain to deliver.
TEST_P(EntregaMercancia, CancellationsAndReturnsGiveBackOnlyTheStockThatLeft) {
    // The line sells 2 units. Under "1" with 1 delivered, stock is 99: returning 1 uses up the
    // unit still waiting, so stock stays at 99 and nothing is pending, while returning 2 also
    // brings back the delivered one and gives 100. Under "0" the sale took both, leaving 98, so a
    // return of 1 gives 99 whether or not anything was delivered. A cancelled sale ends at 100 in
    // every case.
    const struct {
        const char* descontarPendiente;
        double entregado; // delivered before
        double devuelto;  // of the line; 0: the whole sale cancelled
        double existencia;
        double pendiente; // left on the line after a return
    } casos[] = {
        {"1", 0, 0, 100, 0}, {"1", 1, 0, 100, 0}, {"0", 0, 0, 100, 0},
        {"0", 1, 0, 100, 0}, {"1", 0, 1, 100, 1}, {"1", 1, 1, 99, 0},
        {"1", 1, 2, 100, 0}, {"0", 0, 1, 99, 1},  {"0", 1, 1, 99, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << c.descontarPendiente << " entregado " << c.entregado << " devuelto " << c.devuelto);
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 100"));
        ctx->ConfDescontarPendiente = QString::fromLatin1(c.descontarPendiente);
        const int nota =
            notaPendiente({renglon(QStringLiteral("2"), 2, 10), renglon(QStringLiteral("1"), 1, 50)}, 70);
        const int l = linea(nota, 2);
        if (c.entregado > 0) {
            const TEntregaHecha hecha =
                TEntregaMercancia(*ctx).Entregar(nota, {{l, QStringLiteral("Renglón 2"), c.entregado}});
            ASSERT_TRUE(hecha) << hecha.Mensaje.toStdString();
        }
        TCancelaciones cancelaciones(*ctx);
        // The confirmation has to be answered in advance, because the call that asks for it does
        // not return until it has an answer.
        dialogos.queueYes();
        if (c.devuelto == 0) {
            ASSERT_TRUE(cancelaciones.CancelarVenta(nota, QStringLiteral("prueba")))
                << dialogos.lastMessage().toStdString();
            // The note also sold one unit of product 1, which was never delivered. Cancelling must
            // bring it to exactly 100 under both settings, not to 101 when the sale had left the
            // stock alone.
            EXPECT_DOUBLE_EQ(existencia(1), 100);
        } else {
            ASSERT_TRUE(cancelaciones.DevolverProducto(l, c.devuelto))
                << dialogos.lastMessage().toStdString();
            // Pending is compared only when part of the line is returned. Returning both units
            // leaves nothing of the line to deliver, and that case is judged by its stock alone.
            if (c.devuelto < 2) {
                EXPECT_DOUBLE_EQ(pendiente(l), c.pendiente);
            }
        }
        EXPECT_DOUBLE_EQ(existencia(2), c.existencia);
    }
}

// A delivery refused writes nothing at all: not its number, not the lines before the one refused,
// not their stock. Each line is checked again inside the delivery, against what another till
// delivered after this one read it.
TEST_P(EntregaMercancia, ARefusedDeliveryWritesNothing) {
    const int nota =
        notaPendiente({renglon(QStringLiteral("1"), 5, 10), renglon(QStringLiteral("2"), 3, 20)}, 110);
    // This note has 1 unit of product 2 pending, so the "another note's line" case below fails
    // because the line belongs to a different note and not because it is exhausted.
    const int ajena = notaPendiente({renglon(QStringLiteral("2"), 1, 20)}, 20);
    const int a = linea(nota, 1), b = linea(nota, 2);
    TEntregaMercancia e(*ctx);
    ASSERT_EQ(e.Pendientes(nota).size(), 2u);
    // Another till hands over 4 of line a after this one listed it.
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    otra->ConfUsuario = 1;
    otra->ConfDescontarPendiente = QStringLiteral("1");
    ASSERT_TRUE(TEntregaMercancia(*otra).Entregar(nota, {{a, QStringLiteral("Renglón 1"), 4}}));

    const QString agotado = QStringLiteral("ya no tiene pendiente de entrega");
    // Line a has 5 - 4 = 1 left, so asking for 2 fails after line b was accepted, and b has to be
    // undone. Choosing b twice asks for 2 + 2 against 3: the first fits and the second finds only
    // 1, so quantities are checked as they accumulate and not each against the original pending
    // amount.
    const struct {
        const char* caso;
        std::vector<TRenglonEntrega> renglones;
        QString mensaje;
    } casos[] = {
        {"nothing chosen", {}, TEntregaMercancia::MensajeSinProductos()},
        {"nothing to move", {{b, QStringLiteral("Renglón 2"), 0}}, QStringLiteral("debe ser mayor a 0")},
        {"more than another till left",
         {{b, QStringLiteral("Renglón 2"), 1}, {a, QStringLiteral("Renglón 1"), 2}},
         QStringLiteral("\"Renglón 1\" ") + agotado},
        {"a line chosen twice past what it has",
         {{b, QStringLiteral("Renglón 2"), 2}, {b, QStringLiteral("Renglón 2"), 2}},
         agotado},
        {"another note's line", {{linea(ajena, 2), QStringLiteral("Renglón 2"), 1}}, agotado},
    };
    // Taken after the other till's delivery, so its voucher and its 4 units are part of the state
    // that must be preserved.
    const QList<double> antes = huella();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const TEntregaHecha hecha = e.Entregar(nota, c.renglones);
        EXPECT_FALSE(hecha);
        EXPECT_TRUE(hecha.Mensaje.contains(c.mensaje)) << hecha.Mensaje.toStdString();
        // Each refusal is compared with the same starting state, so something left behind by an
        // early case would also make the later ones fail.
        EXPECT_EQ(huella(), antes);
    }
}

// A failure at any step of the delivery, even after lines and stock were written, leaves nothing of
// it; the user is told.
TEST_P(EntregaMercancia, AFailureAtAnyStepWritesNothing) {
    const int nota =
        notaPendiente({renglon(QStringLiteral("1"), 5, 10), renglon(QStringLiteral("2"), 3, 20)}, 110);
    const std::vector<TRenglonEntrega> renglones = {{linea(nota, 1), QStringLiteral("Renglón 1"), 2},
                                                    {linea(nota, 2), QStringLiteral("Renglón 2"), 3}};
    const QList<double> antes = huella();
    // The steps that repeat for each line fail on their second pass, when the first line has
    // already been written. This shows that earlier work is rolled back too, not merely that the
    // failing step wrote nothing. "Commit" fails when everything but the commit is done.
    const struct {
        const char* paso;
        int vez; // which time the step is passed
    } fallas[] = {{"Comprobante", 1}, {"Pendiente", 2}, {"Renglon", 2}, {"Existencia", 2}, {"Commit", 1}};
    for (const auto& f : fallas) {
        SCOPED_TRACE(testing::Message() << f.paso << " " << f.vez);
        TEntregaMercancia e(*ctx);
        int veces = 0;
        // Entregar calls AlMarcar with the name of each step it passes. The counter goes up only
        // for the step under test, because the name is compared first, and it starts at zero for
        // every case. The DbError thrown here must not escape: Entregar turns it into a failed
        // result whose message ends with the error's text.
        e.AlMarcar = [&](const QString& paso) {
            if (paso == QLatin1String(f.paso) && ++veces == f.vez)
                throw DbError(QStringLiteral("falla inyectada"));
        };
        const TEntregaHecha hecha = e.Entregar(nota, renglones);
        EXPECT_FALSE(hecha);
        EXPECT_EQ(hecha.Mensaje,
                  QStringLiteral("No se pudo guardar la entrega, no se guardó nada: falla inyectada"));
        EXPECT_EQ(huella(), antes);
    }
    // The failed attempts must leave no lock, used-up pending quantity or half-open transaction
    // that would block a good delivery. All 3 units of product 2 go out, 100 - 3 = 97.
    ASSERT_TRUE(TEntregaMercancia(*ctx).Entregar(nota, renglones)) << "the same delivery, untouched";
    EXPECT_DOUBLE_EQ(existencia(2), 97);
}

// Two tills hand over the same goods at once: the second waits for the first, finds nothing left
// pending and writes nothing.
TEST_P(EntregaMercancia, TwoTillsDeliveringTheSameLineOnlyTheFirstWrites) {
    const int nota = notaPendiente({renglon(QStringLiteral("1"), 5, 10)}, 50);
    const std::vector<TRenglonEntrega> todo = {{linea(nota, 1), QStringLiteral("Renglón 1"), 5}};
    // Gives each till its own context, and with it a separate database session. Two sessions are
    // needed for one to wait on rows locked by the other.
    const auto abrirCaja = [this] {
        std::unique_ptr<TContexto> c = instalacion->abrir();
        c->ConfUsuario = 1;
        c->ConfDescontarPendiente = QStringLiteral("1");
        return c;
    };
    const std::unique_ptr<TContexto> otra = abrirCaja();
    // This outer transaction stays open after Entregar returns, so the first delivery is written
    // but not committed and its rows stay locked. Without it the first till would finish before
    // the second began, and the two would never meet.
    auto suya = std::make_unique<Transaction>(otra->cnn);
    ASSERT_TRUE(TEntregaMercancia(*otra).Entregar(nota, todo));

    TEntregaHecha nuestra;
    // The context is opened inside the thread because a Qt SQL connection may be used only from
    // the thread that created it.
    std::thread caja([&] {
        // An exception that left the thread function would end the whole test program through
        // std::terminate, so it is turned into a test failure.
        try {
            const std::unique_ptr<TContexto> propia = abrirCaja();
            nuestra = TEntregaMercancia(*propia).Entregar(nota, todo);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    // The other till commits only once ours waits on the rows it holds.
    esperarSesionBloqueada();
    suya->commit();
    suya.reset();
    // The join must come before `nuestra` is read: the thread writes it without a lock, and only
    // the join guarantees that the write is finished and visible here.
    caja.join();
    EXPECT_FALSE(nuestra);
    EXPECT_TRUE(nuestra.Mensaje.contains(QStringLiteral("ya no tiene pendiente de entrega")))
        << nuestra.Mensaje.toStdString();
    // One voucher with one line means the second till's attempt was rolled back in full. The stock
    // was taken once, 100 - 5 = 95, rather than twice.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexEntregaMercancia")), 1);
    EXPECT_DOUBLE_EQ(pendiente(linea(nota, 1)), 0);
    EXPECT_DOUBLE_EQ(existencia(1), 95);
}

// The three listings take the note or the customer as values.
TEST_P(EntregaMercancia, NotesAreListedByNoteOrCustomer) {
    prueba::insertarCliente(ctx->cnn, 8);
    const int deJuana = notaPendiente({renglon(QStringLiteral("1"), 1, 10)}, 10, 7);
    const int sinCliente = notaPendiente({renglon(QStringLiteral("1"), 1, 10)}, 10, 0);
    const int deOtro = notaPendiente({renglon(QStringLiteral("2"), 2, 10)}, 20, 8);
    const int entregada = notaPendiente({renglon(QStringLiteral("1"), 1, 10)}, 10, 7);
    TEntregaMercancia e(*ctx);
    // Delivered in full before the lists below are built, so this note must be missing both from
    // the general list and from the list of customer 7.
    ASSERT_TRUE(e.Entregar(entregada, {{linea(entregada, 1), QStringLiteral("Renglón 1"), 1}}));
    const struct {
        const char* caso;
        TListaIds lista;
        QList<qint64> esperadas;
    } casos[] = {
        {"all", e.NotasPendientes(), {deJuana, sinCliente, deOtro}},
        {"one note", e.NotaPendiente(deOtro), {deOtro}},
        {"a note with nothing pending", e.NotaPendiente(entregada), {}},
        {"a customer", e.NotasPendientesDeCliente(7), {deJuana}},
        {"no customer", e.NotasPendientesDeCliente(0), {sinCliente}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(notas(c.lista), c.esperadas) << c.caso;
}

// Past vouchers by note and by period, and the voucher as printed.
TEST_P(EntregaMercancia, HistoryListsVouchersAndTheVoucherPrints) {
    // Printing reads its template from the system folder, so the factory templates must be there
    // before ImprimirComprobante runs.
    InstalarPlantillasDeFabrica(ctx->RutaSistema);
    const int nota =
        notaPendiente({renglon(QStringLiteral("1"), 5, 10), renglon(QStringLiteral("2"), 3, 20)}, 110);
    const int otra = notaPendiente({renglon(QStringLiteral("2"), 1, 20)}, 20);
    TEntregaMercancia e(*ctx);
    // Each delivery hands over one unit at a different age, 400, 40 and 10 days before the pinned
    // date. Voucher numbers therefore grow as the dates get newer, and the expected lists can be
    // read as newest first.
    const struct {
        int nota, linea, diasAtras;
    } entregas[] = {{nota, linea(nota, 1), 400}, {nota, linea(nota, 2), 40}, {otra, linea(otra, 2), 10}};
    QList<int> comprobantes;
    for (const auto& x : entregas) {
        // A voucher takes its date from this clock, so moving it back before each delivery is what
        // makes the voucher old.
        platform::Clock::set(kAhoraEntregas.addDays(-x.diasAtras));
        const TEntregaHecha h = e.Entregar(x.nota, {{x.linea, QStringLiteral("Renglón"), 1}});
        ASSERT_TRUE(h) << h.Mensaje.toStdString();
        comprobantes << h.Comprobante;
    }
    // The period filter counts back from the current clock, so it must return to the reference
    // date before the lists are loaded.
    platform::Clock::set(kAhoraEntregas);
    // An empty optional means that filter is not applied. With 31 days only the 10-day voucher
    // remains, with 365 the 40-day one joins it, and the 400-day one needs no period at all. The
    // note filter ignores age and returns both vouchers of that note.
    const struct {
        std::optional<int> nota, dias;
        QList<int> esperados;
    } filtros[] = {{nota, std::nullopt, {comprobantes[1], comprobantes[0]}},
                   {std::nullopt, 31, {comprobantes[2]}},
                   {std::nullopt, 365, {comprobantes[2], comprobantes[1]}},
                   {std::nullopt, std::nullopt, {comprobantes[2], comprobantes[1], comprobantes[0]}}};
    // One model serves every filter, so each load has to replace the rows of the one before; if it
    // appended, the later lists would come out too long.
    TModeloFilas lista({TModeloFilas::Columna{QStringLiteral("Id")}});
    for (const auto& f : filtros) {
        e.CargarComprobantes(lista, f.nota, f.dias);
        QList<int> ids;
        for (int i = 0; i < lista.rowCount(); ++i)
            ids << lista.valor(i, QStringLiteral("Id")).toInt();
        EXPECT_EQ(ids, f.esperados) << f.nota.value_or(0) << " " << f.dias.value_or(0);
    }
    TModeloFilas renglones({TModeloFilas::Columna{QStringLiteral("KardexId")}});
    e.CargarRenglones(renglones, comprobantes[0]);
    ASSERT_EQ(renglones.rowCount(), 1);
    EXPECT_EQ(renglones.valor(0, QStringLiteral("KardexId")).toInt(), linea(nota, 1));
    EXPECT_EQ(e.UltimoComprobante(), comprobantes[2]);

    // Must exist before the voucher is printed, because it captures the output that would
    // otherwise be shown or sent to a printer.
    prueba::SalidaFalsa salida;
    e.ImprimirComprobante(comprobantes[1]);
    ASSERT_EQ(salida.vistas.size(), 1u);
    EXPECT_EQ(salida.vistas[0].name, QStringLiteral("ComprobanteEntrega"));
    QTemporaryDir dir;
    // The captured voucher is written to a PDF and its text read back, so the checks cover what
    // ends up on paper: voucher number, note, customer, goods and the line for the signature.
    const QString texto = prueba::TextoPdf(salida.vistas[0], dir.filePath(QStringLiteral("entrega.pdf")));
    for (const QString& parte : {QStringLiteral("Comprobante de Entrega No. %1").arg(comprobantes[1]),
                                 QStringLiteral("Nota No. %1").arg(nota), QStringLiteral("Juana Pérez"),
                                 QStringLiteral("Renglón"), QStringLiteral("Recibí de conformidad")})
        EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();
}

// The bodies of TEST_P run only once their suite is instantiated, and nothing else here does that
// for this fixture.
QUVO_MOTORES(EntregaMercancia);

// ---- The windows ---------------------------------------------------------------------------------

void RegistrarVentasYCaja(TFrmPrincipal& p) {
    // Both modules are needed: the delivery windows belong to the cash side, but their customer
    // picker comes from the sales side.
    RegistrarVentas(p);
    RegistrarCaja(p);
}

class VentanasEntrega : public prueba::PrincipalPrueba {
protected:
    VentanasEntrega() : PrincipalPrueba(RegistrarVentasYCaja) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, and control comes
        // back here. Without this check the lines below would use a main window that may not be
        // ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(kAhoraEntregas);
        InstalarPlantillasDeFabrica(p->RutaSistema);
        p->ConfDescontarPendiente = QStringLiteral("1");
        prueba::insertarProducto(p->cnn, 1, {{QStringLiteral("Existencia"), 100}});
        prueba::insertarProducto(p->cnn, 2, {{QStringLiteral("Existencia"), 100}});
        prueba::insertarCliente(p->cnn, 7);
        prueba::insertarCliente(p->cnn, 8);
    }
    void TearDown() override {
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    // Sale note `id` of `cliente` with lines (product, name, quantity, price, pending).
    struct Linea {
        int producto;
        const char* nombre;
        double cantidad, precio, pendiente;
    };
    // Writes the note straight into the tables instead of making a sale, so a test can choose the
    // note number and any pending quantity, including 0. No value is given for ExistenciaMovida,
    // and the tests expect these deliveries to take stock under the "1" set in SetUp.
    void nota(int id, int cliente, const std::vector<Linea>& lineas) {
        double total = 0;
        // The total is added up before anything is inserted, because the header and each line both
        // store the total of the whole note; a line's own amount goes into Subtotal.
        for (const Linea& l : lineas)
            total += l.cantidad * l.precio;
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Saldos"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Total"), total},
                          {QStringLiteral("Fecha"), kAhoraEntregas.addDays(-2)},
                          {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                          {QStringLiteral("Cliente"), cliente},
                          {QStringLiteral("Usuario"), 1},
                          {QStringLiteral("Corte"), false}});
        for (const Linea& l : lineas)
            prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Kardex"),
                             {{QStringLiteral("Codigo"), l.producto},
                              {QStringLiteral("Nombre"), QString::fromUtf8(l.nombre)},
                              {QStringLiteral("Cantidad"), l.cantidad},
                              {QStringLiteral("Precio"), l.precio},
                              {QStringLiteral("Subtotal"), l.cantidad * l.precio},
                              {QStringLiteral("Total"), total},
                              {QStringLiteral("Saldo"), id},
                              {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                              {QStringLiteral("Fecha"), kAhoraEntregas.addDays(-2)},
                              {QStringLiteral("Almacen"), 0},
                              {QStringLiteral("PendientesEntrega"), l.pendiente},
                              {QStringLiteral("Usuario"), 1},
                              {QStringLiteral("Corte"), false},
                              {QStringLiteral("Sincronizado"), false}});
    }
    TFrmEntregaMercancia* abrir() {
        mostrarSinMenu();
        ejecutar("AcEntregaMercancia");
        auto* w = p->findChild<TFrmEntregaMercancia*>();
        // EXPECT_TRUE does not stop the test and a null pointer may be returned, so callers assert
        // on the result before using the window.
        EXPECT_TRUE(w);
        return w;
    }
    static void clicNota(TFrmEntregaMercancia* w, int fila) {
        QListWidget* l = w->LstNotas;
        // Item rectangles are relative to the viewport, which is also the widget that receives
        // mouse events in a Qt item view, so the click is sent there and not to the list.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila)).center());
    }
    static QPoint centro(QTableView* g, int fila) {
        // Aims at column 1, which is visible in the goods grids. A hidden column such as 3 has no
        // area to click.
        return g->visualRect(g->model()->index(fila, 1)).center();
    }
    static void clicFila(QTableView* g, int fila) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila));
    }
    // A user's double click: the press and release of the first click, then the second.
    static void dobleClic(QTableView* g, int fila) {
        // The first click also runs whatever a single click triggers, such as filling the quantity
        // box, so both behaviours must work in sequence.
        clicFila(g, fila);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila));
    }
    // The rows of a grid of goods as "quantity name", the empty last row as "".
    static QStringList renglones(QTableView* g) {
        QStringList l;
        // Columns 1 and 2 hold the quantity and the name. An empty row gives a single space, which
        // the trim reduces to "".
        for (int i = 0; i < g->model()->rowCount(); ++i)
            l << QString(celda(g, i, 1) + QLatin1Char(' ') + celda(g, i, 2)).trimmed();
        return l;
    }
    double pendiente(int nota, int producto) {
        return valor(QStringLiteral(
                         "SELECT PendientesEntrega FROM Tbl_App_Kardex WHERE Saldo = :n AND Codigo = :p"),
                     {{QStringLiteral("n"), nota}, {QStringLiteral("p"), producto}})
            .toDouble();
    }
    double existencia(int producto) {
        return valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id"),
                     {{QStringLiteral("id"), producto}})
            .toDouble();
    }
    void foto(QWidget* w, const char* nombre) {
        // The image is kept for a person to look at. Nothing is compared with it; the test fails
        // only if it cannot be saved.
        const QString archivo = carpetaSalida() + QStringLiteral("/%1.png").arg(QString::fromLatin1(nombre));
        EXPECT_TRUE(w->grab().save(archivo)) << archivo.toStdString();
    }
};

// A cashier chooses part of a note, corrects the choice, cancels it, then delivers part of the note
// and later the rest, until the note leaves the list.
TEST_P(VentanasEntrega, ChoosingAndDeliveringANoteInTwoVisits) {
    prueba::SalidaFalsa salida;
    // Note 10 is worth 5 x 100 + 500 = 1,000, the amount shown in its list entry. Note 12 has
    // nothing pending and must not be listed.
    nota(10, 7, {{1, "Silla", 5, 100, 5}, {2, "Mesa", 1, 500, 1}});
    nota(11, 0, {{1, "Silla", 2, 100, 2}});
    nota(12, 7, {{1, "Silla", 1, 100, 0}});
    TFrmEntregaMercancia* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Entrega de Mercancía"));
    EXPECT_TRUE(w->subVentana()->isMaximized());
    ASSERT_EQ(w->IndiceNotas(), (QList<int>{10, 11}));
    EXPECT_EQ(w->LstNotas->item(0)->text(),
              QStringLiteral("10 - %1 - $1,000.00")
                  .arg(QLocale(QLocale::Spanish, QLocale::Mexico)
                           .toString(kAhoraEntregas.addDays(-2).date(), QStringLiteral("dd/MMM/yyyy"))));
    // With no note chosen the grids still show one blank row. They always end with it, which is
    // why every expected list below finishes with an empty string.
    EXPECT_EQ(renglones(w->GridPendientes), QStringList{QString()});
    EXPECT_TRUE(w->GridPendientes->isColumnHidden(3));
    EXPECT_GE(w->GridPendientes->columnWidth(2), 250);

    clicNota(w, 0);
    EXPECT_EQ(renglones(w->GridPendientes),
              (QStringList{QStringLiteral("5 Silla"), QStringLiteral("1 Mesa"), QString()}));
    EXPECT_EQ(renglones(w->GridEntregar), QStringList{QString()});
    EXPECT_EQ(w->QEntregados->rowCount(), 0);

    // 2 and then 3 of the chairs leave none; one more is refused.
    clicFila(w->GridPendientes, 0);
    // Selecting a row offers everything still pending and puts the focus in the box, so the
    // cashier can accept the amount or type over it.
    EXPECT_EQ(w->TxtCantidad->text(), QStringLiteral("5"));
    EXPECT_TRUE(w->TxtCantidad->hasFocus());
    teclear(w->TxtCantidad, QStringLiteral("2"));
    tecla(w->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(renglones(w->GridEntregar), (QStringList{QStringLiteral("2 Silla"), QString()}));
    EXPECT_EQ(w->GridEntregar->currentIndex().row(), 1) << "the new empty row is current";
    EXPECT_TRUE(w->TxtCantidad->text().isEmpty());
    clicFila(w->GridPendientes, 0);
    // The amount offered is what remains after the earlier choice, 5 - 2 = 3, and not what the
    // database still holds. The button then adds it just as Return does.
    EXPECT_EQ(w->TxtCantidad->text(), QStringLiteral("3"));
    QTest::mouseClick(w->BtnAgregar, Qt::LeftButton);
    // A line with nothing left stays in the grid as 0 while the choice is open. Its row does not
    // disappear, so the goods below keep their positions and a deleted choice has a line to return
    // to.
    EXPECT_EQ(renglones(w->GridPendientes),
              (QStringList{QStringLiteral("0 Silla"), QStringLiteral("1 Mesa"), QString()}));
    clicFila(w->GridPendientes, 0);
    teclear(w->TxtCantidad, QStringLiteral("1"));
    tecla(w->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cantidad capturada es mayor a la disponible!"));
    EXPECT_TRUE(w->GridPendientes->hasFocus());
    EXPECT_EQ(renglones(w->GridEntregar),
              (QStringList{QStringLiteral("2 Silla"), QStringLiteral("3 Silla"), QString()}));

    // "Borrar Linea" shows on a filled row only, and gives the quantity back.
    clicFila(w->GridEntregar, 2);
    EXPECT_FALSE(w->SvTools->isVisible());
    clicFila(w->GridEntregar, 0);
    ASSERT_TRUE(w->SvTools->isVisible());
    foto(w, "FrmEntregaMercancia");
    dialogos.queueYes();
    QTest::mouseClick(w->BtnBorrarLinea, Qt::LeftButton);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer eliminar la linea?"));
    // Deleting the line of 2 returns only those 2, 0 + 2. The separate line of 3 chairs stays
    // chosen.
    EXPECT_EQ(renglones(w->GridPendientes),
              (QStringList{QStringLiteral("2 Silla"), QStringLiteral("1 Mesa"), QString()}));
    EXPECT_EQ(renglones(w->GridEntregar), (QStringList{QStringLiteral("3 Silla"), QString()}));
    w->TxtNota->setFocus();
    EXPECT_FALSE(w->SvTools->isVisible()) << "hidden once the focus leaves the grid";

    // "Cancelar" drops the choice; the note comes back whole from the database.
    dialogos.queueYes();
    QTest::mouseClick(w->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de cancelar la entrega?"));
    EXPECT_EQ(renglones(w->GridPendientes), QStringList{QString()});
    EXPECT_EQ(renglones(w->GridEntregar), QStringList{QString()});
    // Choosing had not touched the database, so reading the note again shows 5 chairs and 1 table
    // as at the start.
    clicNota(w, 0);
    EXPECT_EQ(renglones(w->GridPendientes),
              (QStringList{QStringLiteral("5 Silla"), QStringLiteral("1 Mesa"), QString()}));

    // First visit: the table by a double click and 2 chairs.
    dobleClic(w->GridPendientes, 1);
    clicFila(w->GridPendientes, 0);
    teclear(w->TxtCantidad, QStringLiteral("2"));
    tecla(w->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(renglones(w->GridEntregar),
              (QStringList{QStringLiteral("1 Mesa"), QStringLiteral("2 Silla"), QString()}));
    // Answering No writes nothing but keeps the choice, so the second press of the button can
    // deliver the same goods without choosing again.
    dialogos.queueNo();
    QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de entregar la mercancía?"));
    EXPECT_DOUBLE_EQ(pendiente(10, 1), 5) << "answered No";
    dialogos.queueYes();
    QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
    // The visit hands over 2 chairs and 1 table: 5 - 2 = 3 and 1 - 1 = 0 pending, with stock at
    // 100 - 2 = 98 and 100 - 1 = 99.
    EXPECT_DOUBLE_EQ(pendiente(10, 1), 3);
    EXPECT_DOUBLE_EQ(pendiente(10, 2), 0);
    EXPECT_DOUBLE_EQ(existencia(1), 98);
    EXPECT_DOUBLE_EQ(existencia(2), 99);
    // The voucher is printed by the delivery itself, with no further action from the cashier.
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    EXPECT_EQ(salida.vistas[0].name, QStringLiteral("ComprobanteEntrega"));
    EXPECT_EQ(renglones(w->GridPendientes), QStringList{QString()});
    EXPECT_EQ(renglones(w->GridEntregar), QStringList{QString()});
    EXPECT_EQ(w->IndiceNotas(), (QList<int>{10, 11}));

    // Second visit: what is left, and what went before.
    clicNota(w, 0);
    // Read again from the database, the finished table line is left out. That differs from a
    // choice in progress, where a used-up line remains as 0.
    EXPECT_EQ(renglones(w->GridPendientes), (QStringList{QStringLiteral("3 Silla"), QString()}));
    ASSERT_EQ(w->QEntregados->rowCount(), 2);
    EXPECT_EQ(celda(w->GridEntregados, 0, 1), QStringLiteral("Silla"));
    EXPECT_DOUBLE_EQ(celda(w->GridEntregados, 0, 0).toDouble(), 2);
    EXPECT_DOUBLE_EQ(celda(w->GridEntregados, 1, 0).toDouble(), 1);
    dobleClic(w->GridPendientes, 0);
    dialogos.queueYes();
    QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(pendiente(10, 1), 0);
    // The last 3 chairs leave, 98 - 3 = 95, and note 10 drops off the list because nothing of it
    // is pending.
    EXPECT_DOUBLE_EQ(existencia(1), 95);
    EXPECT_EQ(w->IndiceNotas(), QList<int>{11});
    // Each visit has a voucher of its own; the second does not extend the first.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia WHERE Nota = 10")).toInt(),
        2);

    // After a delivery the choice is empty, so pressing the button again gives a message and asks
    // for no confirmation. No answer is queued here for that reason.
    QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No hay productos seleccionados para entrega!"));
}

// The list by typed note, by customer from the shared picker, and all again.
TEST_P(VentanasEntrega, NotesListedByNoteCustomerAndAgainAll) {
    nota(10, 7, {{1, "Silla", 1, 100, 1}});
    nota(11, 0, {{1, "Silla", 1, 100, 1}});
    nota(12, 8, {{2, "Mesa", 1, 500, 1}});
    nota(13, 7, {{2, "Mesa", 1, 500, 0}});
    TFrmEntregaMercancia* w = abrir();
    ASSERT_TRUE(w);
    // The picker is reached through a global pointer set up outside this test. It is checked first
    // because the steps below use it directly.
    ASSERT_TRUE(FrmBuscaClientes);
    TFrmBuscaClientes* b = FrmBuscaClientes;
    EXPECT_EQ(w->IndiceNotas(), (QList<int>{10, 11, 12}));
    teclear(w->TxtNota, QStringLiteral("1x2"));
    EXPECT_EQ(w->TxtNota->text(), QStringLiteral("12")) << "digits only";
    tecla(w->TxtNota, Qt::Key_Return);
    EXPECT_EQ(w->IndiceNotas(), QList<int>{12});
    // Note 13 exists but has nothing pending, so the search empties the list instead of leaving
    // note 12 on show. This search uses the button and the one before used Return, so both routes
    // are covered.
    teclear(w->TxtNota, QStringLiteral("13"));
    QTest::mouseClick(w->BtnBuscar, Qt::LeftButton);
    EXPECT_TRUE(w->IndiceNotas().isEmpty()) << "nothing pending";

    // The first function acts on the picker once it is showing, and the second is the click that
    // opens it. The steps are handed over beforehand because the click does not return until the
    // picker closes.
    EXPECT_TRUE(prueba::alMostrarse<TFrmBuscaClientes>(
        [&](TFrmBuscaClientes*) {
            b->txtid->setText(QStringLiteral("7"));
            b->Buscar();
            b->DBGrid1->setFocus();
            b->DBGrid1->setCurrentIndex(b->QClientes->index(0, 0));
            QTest::keyClick(b->DBGrid1, Qt::Key_Return);
        },
        [&] { QTest::mouseClick(w->BtnSeleccionarCliente, Qt::LeftButton); }));
    EXPECT_EQ(w->ClienteId, 7);
    EXPECT_EQ(w->LblCliente->text(), QStringLiteral("Cliente 7"));
    EXPECT_EQ(w->IndiceNotas(), QList<int>{10});
    // Choosing a customer clears the typed note, so the two filters are not combined.
    EXPECT_TRUE(w->TxtNota->text().isEmpty());
    // Closed without a choice: still the customer chosen before.
    EXPECT_TRUE(prueba::alMostrarse<TFrmBuscaClientes>(
        [](TFrmBuscaClientes*) {}, [&] { QTest::mouseClick(w->BtnSeleccionarCliente, Qt::LeftButton); }));
    EXPECT_EQ(w->IndiceNotas(), QList<int>{10});

    // The note is put back only to give the reset something to clear. The reset must also forget
    // the customer, which the last step relies on.
    w->TxtNota->setText(QStringLiteral("12"));
    QTest::mouseClick(w->BtnReiniciar, Qt::LeftButton);
    EXPECT_EQ(w->IndiceNotas(), (QList<int>{10, 11, 12}));
    EXPECT_TRUE(w->TxtNota->text().isEmpty());
    EXPECT_TRUE(w->LblCliente->text().isEmpty());
    // With no customer chosen, the picker closed without a choice lists the sales without one.
    EXPECT_TRUE(prueba::alMostrarse<TFrmBuscaClientes>(
        [](TFrmBuscaClientes*) {}, [&] { QTest::mouseClick(w->BtnSeleccionarCliente, Qt::LeftButton); }));
    // Here a closed picker means customer 0, so only note 11 is listed. Before the reset the same
    // action kept customer 7.
    EXPECT_EQ(w->IndiceNotas(), QList<int>{11});
}

// The history: made once with the last 30 days, filtered by period and note, reprinting a voucher;
// and the side menu's template designer.
TEST_P(VentanasEntrega, HistoryFiltersAndReprints) {
    prueba::SalidaFalsa salida;
    nota(10, 7, {{1, "Silla", 5, 100, 5}});
    nota(11, 8, {{2, "Mesa", 1, 500, 1}});
    // Two deliveries of note 10 lie on either side of the 30-day limit, at 45 and 3 days, with one
    // of note 11 between them at 5. The order and the number of rows therefore reveal which period
    // is applied.
    const struct { int nota, producto, diasAtras; } entregas[] = {{10, 1, 45}, {11, 2, 5}, {10, 1, 3}};
    for (const auto& x : entregas) {
        platform::Clock::set(kAhoraEntregas.addDays(-x.diasAtras));
        // The note alone is enough to find the line, because each note in this test has just one.
        const int linea = valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :n"),
                                {{QStringLiteral("n"), x.nota}})
                              .toInt();
        // The main window is itself the context the delivery needs, so these deliveries use the
        // same connection and settings as the windows opened afterwards.
        ASSERT_TRUE(TEntregaMercancia(*p).Entregar(x.nota, {{linea, QStringLiteral("Artículo"), 1}}));
    }
    platform::Clock::set(kAhoraEntregas);
    TFrmEntregaMercancia* w = abrir();
    ASSERT_TRUE(w);
    // Reads the note of each voucher in the order shown. A note appears once per voucher, so note
    // 10 may be listed twice.
    const auto notas = [](TFrmHistorialEntregas* h) {
        QList<int> l;
        for (int i = 0; i < h->QComprobantes->rowCount(); ++i)
            l << h->QComprobantes->valor(i, QStringLiteral("Nota")).toInt();
        return l;
    };
    EXPECT_TRUE(prueba::alMostrarse<TFrmHistorialEntregas>(
        [&](TFrmHistorialEntregas* h) {
            EXPECT_EQ(h->windowTitle(), QStringLiteral("Historial de Entregas"));
            EXPECT_EQ(notas(h), (QList<int>{10, 11})) << "the last 30 days, newest first";
            EXPECT_EQ(h->QRenglones->rowCount(), 1) << "the current voucher's lines";
            h->CmbMostrar->setFocus();
            // The arrow key moves to the next period and the list reloads at once, without a
            // search button. The 45-day voucher now fits and appears last as the oldest.
            QTest::keyClick(h->CmbMostrar, Qt::Key_Down);
            EXPECT_EQ(h->CmbMostrar->currentText(), QStringLiteral("Últimos 2 Meses"));
            EXPECT_EQ(notas(h), (QList<int>{10, 11, 10}));
            h->TxtNota->setText(QStringLiteral("11"));
            tecla(h->TxtNota, Qt::Key_Return);
            EXPECT_EQ(notas(h), QList<int>{11});
            // A fatal assertion inside the lambda leaves only the lambda. The test goes on after
            // it, and the check on the number of printed vouchers below would then fail too.
            ASSERT_TRUE(h->BtnReimprimir->isEnabled());
            QTest::mouseClick(h->BtnReimprimir, Qt::LeftButton);
        },
        [&] { QTest::mouseClick(w->BtnHistorial, Qt::LeftButton); }));
    // Only the reprint is captured, since the deliveries above were made through TEntregaMercancia
    // and not through the window that prints on accepting.
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(salida.vistas[0].texts().join(u'\n').contains(QStringLiteral("Nota No. 11")))
        << salida.vistas[0].texts().join(u'\n').toStdString();
    // Shown again, it keeps what it listed.
    EXPECT_TRUE(prueba::alMostrarse<TFrmHistorialEntregas>(
        [&](TFrmHistorialEntregas* h) { EXPECT_EQ(notas(h), QList<int>{11}); },
        [&] { QTest::mouseClick(w->BtnHistorial, Qt::LeftButton); }));

    // Filled in while the designer is open and checked after it closes, so the checks do not
    // depend on the window still being there.
    QString ruta, error;
    EXPECT_TRUE(prueba::alMostrarse<TFrmDisenador>(
        [&](TFrmDisenador* d) {
            ruta = d->Ruta();
            // Redraws the preview from the template file, so an empty error label shows that the
            // factory voucher can be read and laid out as installed.
            EXPECT_TRUE(d->ActualizarVista());
            error = d->LblError->text();
        },
        [&] { QTest::mouseClick(w->BtnModificarComprobante, Qt::LeftButton); }));
    EXPECT_TRUE(ruta.endsWith(QStringLiteral("Reportes/ComprobanteEntrega.xml"))) << ruta.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// Delivering, the history, its reprint and the template each need their own right.
TEST_P(VentanasEntrega, RightsOfTheDeliveryWindows) {
    nota(10, 7, {{1, "Silla", 5, 100, 5}});
    // The user may open the delivery window and the history but has none of the rights to deliver,
    // reprint or edit the template. The windows therefore open normally and only the buttons for
    // those actions are disabled.
    entrarComo(5, {ModEntregaDeMercancia, ModHistorialDeEntregas});
    TFrmEntregaMercancia* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->BtnAceptar->isEnabled());
    EXPECT_TRUE(w->BtnHistorial->isEnabled());
    EXPECT_FALSE(w->BtnModificarComprobante->isEnabled());
    // Reprinting is checked inside the history window, because opening that window and printing
    // from it depend on different rights.
    EXPECT_TRUE(prueba::alMostrarse<TFrmHistorialEntregas>(
        [&](TFrmHistorialEntregas* h) { EXPECT_FALSE(h->BtnReimprimir->isEnabled()); },
        [&] { QTest::mouseClick(w->BtnHistorial, Qt::LeftButton); }));
}

// Does for the window tests what the earlier use does for the database ones: without it none of
// the TEST_P bodies of this fixture would run.
QUVO_MOTORES(VentanasEntrega);

} // namespace
