// Cancelling and returning sales saved by the sale save: stock, wallet, top-ups, credit, the
// archives and the accumulated cash, and nothing half written when a step fails.
#include "cash/Cancelaciones.h"
#include "cards/ReversoTarjeta.h"

#include "PdfPrueba.h"
#include "VentasPrueba.h"
#include "report/SalidaFalsa.h"
#include "shell/Instalacion.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace platform::db;

namespace {

using M = TMetodoPago;

// Answers through the scripted dialogs and, once the user has confirmed, loses the session as a
// server restart does: the next thing the program does is the save.
class PierdeAlConfirmar final : public platform::ui::Dialogs {
public:
    // Installs itself as the current dialogs and keeps the ones it replaces, which setDialogs
    // returns. Answers queued on the scripted dialogs still reach the code under test, because the
    // calls here are forwarded to them.
    explicit PierdeAlConfirmar(Connection& cnn) : cnn_(cnn), base_(platform::ui::setDialogs(this)) {}
    // Puts the scripted dialogs back, so the object must live exactly as long as the step it
    // disturbs. Left installed, it would be a dangling pointer for the next question asked.
    ~PierdeAlConfirmar() override { platform::ui::setDialogs(base_); }
    // Forwarded untouched, like the other overrides except ask, so messages are still recorded by
    // the scripted dialogs and lastMessage() keeps working in the tests.
    void message(const QString& t, platform::ui::Icon i, const QString& ti) override {
        base_->message(t, i, ti);
    }
    // The answer is taken first and the session dropped afterwards, so what was read before the
    // question used the old session and what is written after it finds that session gone. The drop
    // happens for a yes and for a no.
    bool ask(const QString& text, const QString& title) override {
        const bool si = base_->ask(text, title);
        prueba::perderSesion(cnn_);
        return si;
    }
    platform::ui::Answer askCancel(const QString& t, const QString& ti) override {
        return base_->askCancel(t, ti);
    }
    std::optional<QString> input(const QString& t, const QString& p, const QString& i, bool c) override {
        return base_->input(t, p, i, c);
    }
    QString openFile(const QString& t, const QString& d, const QString& f) override {
        return base_->openFile(t, d, f);
    }
    QString saveFile(const QString& t, const QString& s, const QString& f) override {
        return base_->saveFile(t, s, f);
    }
    QString chooseFolder(const QString& t, const QString& d) override { return base_->chooseFolder(t, d); }
    QString choosePrinter(const QString& t, const QStringList& l, const QString& c) override {
        return base_->choosePrinter(t, l, c);
    }

private:
    // Held by reference: the connection must outlive this object, and it has to be the one the
    // code under test writes through, or the loss would go unnoticed.
    Connection& cnn_;
    platform::ui::Dialogs* base_;
};

// Stands in for the card terminal with three outcomes: a voucher text when it approves, an empty
// optional when it refuses and an exception when it can't be reached. The caller has to treat the
// last two as a charge that was not reversed.
class ReversoFalso : public TReversoTarjeta {
public:
    enum { Aprueba, Rechaza, SinConexion } modo = Aprueba;
    // The charge data of each request, in order, noted before the outcome is decided. Refused and
    // failed requests count too, which lets a test prove how often the terminal was asked.
    QStringList pedidos;
    // What happens elsewhere while the terminal answers.
    std::function<void()> mientras;
    // The hook is swapped for null before it runs. It may start another cancellation that comes
    // back into this same method, and without the swap that inner call would run the hook again
    // and recurse without end.
    std::optional<QString> Revertir(const QString& datosEVO) override {
        pedidos << datosEVO;
        if (const auto m = std::exchange(mientras, nullptr))
            m();
        if (modo == SinConexion)
            throw std::runtime_error("connection refused");
        if (modo == Rechaza)
            return std::nullopt;
        return QStringLiteral("CANCELACIÓN AUT: 123");
    }
};

// Each test gets a fresh fixture, so wallet M1 starts at 100 points, customer 7 exists, and the
// terminal starts out approving with no requests noted. Tests sell through vender, act through
// TCancelaciones and then compare single values or the whole of foto().
class Cancelaciones : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        ctx->ConfLimiteEfectivo = 1000;
        // Product 1 earns points and product 2 does not, so the points of a sale come from product
        // 1's line alone: 10 % of 3 x 10 is 3, which takes the wallet from 100 to 103.
        producto(1, {{QStringLiteral("Monedero"), 10}, {QStringLiteral("MonederoTipo"), 1}});
        producto(2);
        insertar(
            QStringLiteral("Tbl_App_Monedero"),
            {{QStringLiteral("CodigoMonedero"), QStringLiteral("M1")}, {QStringLiteral("Cantidad"), 100}});
        insertar(QStringLiteral("Tbl_App_Clientes"),
                 {{QStringLiteral("Id"), 7}, {QStringLiteral("Nombre"), QStringLiteral("Ana")}});
    }
    // A cash sale: 3 of product 1 at 10 (earning 10 % for wallet M1) and 2 of product 2 at 20.
    int vender(const std::function<void(TDatosVenta&)>& ajuste = {}) {
        // The total must match the lines: 3 x 10 + 2 x 20 = 70. An adjustment that adds a line has
        // to raise the total and the payments as well, as the top-up tests do with 90.
        TDatosVenta v = venta({renglon(QStringLiteral("1"), 3, 10), renglon(QStringLiteral("2"), 2, 20)}, 70);
        v.Ticket.IdentificadorMonedero = QStringLiteral("M1");
        // Runs after the defaults are set and before the save, so the adjustment can replace the
        // payment, the customer or the totals and its values are the ones stored.
        if (ajuste)
            ajuste(v);
        const auto g = guardar(v);
        EXPECT_TRUE(g) << dialogos.lastMessage().toStdString();
        // A failed save is reported as a test failure and gives 0 instead of stopping the test.
        // The assertions that follow then fail too, and the first message is the one to read.
        return g ? g->Nota : 0;
    }
    // Has no WHERE because SetUp inserts a single wallet. A test that adds a second one would need
    // a filter here.
    double monedero() { return numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero")); }
    double acumulado() {
        return numero(
            QStringLiteral("SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = 1"));
    }
    // Binds the note as :n, so the query passed in must use that name. The result is cut to an
    // int, which suits counts and ids but not amounts.
    int cuenta(const QString& sql, int nota) {
        return static_cast<int>(numero(sql, {{QStringLiteral("n"), nota}}));
    }
    // Finds the id of a saved line from its note and product code, so it expects the product once
    // per note. Declaring it here hides the inherited renglon that builds ticket lines, and the
    // using-declaration that follows brings that one back as an overload.
    int renglon(int nota, int codigo) {
        return static_cast<int>(
            numero(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :n AND Codigo = :c"),
                   {{QStringLiteral("n"), nota}, {QStringLiteral("c"), codigo}}));
    }
    using VentasPrueba::renglon;
    // Every row of the tables these actions touch, as text.
    QString foto() {
        // Two snapshots are compared as text to show that a refused or failed action changed
        // nothing. Sorting by Id keeps the order stable, and the separators stop neighbouring
        // values from running together. The bank tables are not in the list, so the deposit test
        // takes its own snapshot.
        QString t;
        for (const char* tabla :
             {"Tbl_App_Saldos", "Tbl_App_Kardex", "Tbl_App_SaldosCanceladas", "Tbl_App_KardexCanceladas",
              "Tbl_App_KardexCanceladasInv", "Tbl_App_KardexDevoluciones", "Tbl_App_KardexDevolucionesInv",
              "Tbl_App_Productos", "Tbl_App_Monedero", "Tbl_App_KardexMonedero", "Tbl_Tmp_EfectivoAcumulado",
              "Tbl_App_Credito", "Tbl_Rec_Movimientos", "Tbl_Web_Acciones"}) {
            for (const QSqlRecord& r :
                 filas(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(QString::fromLatin1(tabla)))) {
                for (int c = 0; c < r.count(); ++c)
                    t += r.value(c).toString() + u'|';
                t += u'\n';
            }
        }
        return t;
    }
    // Handed to TCancelaciones by pointer and only where a test wants a terminal. Without it a
    // card sale can't be cancelled, which one test relies on.
    ReversoFalso reverso;
};

TEST_P(Cancelaciones, VentaEnEfectivoDevuelveTodoYArchiva) {
    const int nota = vender();
    // These three values prove the sale had its effects, so that the return to the starting
    // figures below means something: stock 100 - 3 = 97, wallet 100 + 3 = 103, and 70 in cash.
    ASSERT_DOUBLE_EQ(existencia(1), 97);
    ASSERT_DOUBLE_EQ(monedero(), 103);
    ASSERT_DOUBLE_EQ(acumulado(), 70);
    dialogos.queueYes();
    // The quotes and the semicolon are there on purpose. The reason must come out of the archive
    // exactly as typed, which would fail if it were pasted into the SQL text.
    const QString motivo = QStringLiteral("Cliente se arrepintió; dijo 'no'");
    ASSERT_TRUE(TCancelaciones(*ctx).CancelarVenta(nota, motivo)) << dialogos.lastMessage().toStdString();
    EXPECT_EQ(dialogos.shown.value(0),
              QStringLiteral("Estas seguro de querer eliminar toda la venta de la nota No. %1???").arg(nota));
    EXPECT_DOUBLE_EQ(existencia(1), 100);
    EXPECT_DOUBLE_EQ(existencia(2), 100);
    EXPECT_DOUBLE_EQ(monedero(), 100);
    EXPECT_DOUBLE_EQ(acumulado(), 0);
    // The note leaves the live tables altogether, header and lines. What remains of it is read
    // from the archive tables next.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Id = :n"), nota), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Saldo = :n"), nota), 0);
    const auto h =
        filas(QStringLiteral("SELECT Motivo, UsuarioCancelacion, Total, Corte FROM Tbl_App_SaldosCanceladas "
                             "WHERE Id = :n"),
              {{QStringLiteral("n"), nota}});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].value(0).toString(), motivo);
    EXPECT_DOUBLE_EQ(h[0].value(2).toDouble(), 70);
    const auto l =
        filas(QStringLiteral("SELECT Codigo, ExAct, Cantidad FROM Tbl_App_KardexCanceladas WHERE Saldo = :n "
                             "ORDER BY Id"),
              {{QStringLiteral("n"), nota}});
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[0].value(1).toDouble(), 100) << "the line's stock after the sale plus its quantity";
    // The stock archive keeps its own row per line, with the type of movement. The first one
    // belongs to product 1 and shows a stock of 97 + 3 = 100, the level after the goods came back.
    const auto inv =
        filas(QStringLiteral("SELECT Tipo, ExAct, Cantidad FROM Tbl_App_KardexCanceladasInv WHERE Saldo = "
                             ":n ORDER BY Id"),
              {{QStringLiteral("n"), nota}});
    ASSERT_EQ(inv.size(), 2u);
    EXPECT_EQ(inv[0].value(0).toString(), QString::fromUtf8("Cancelación"));
    EXPECT_DOUBLE_EQ(inv[0].value(1).toDouble(), 100);
    // The wallet's history gets a row of its own for the cancellation instead of losing the one
    // from the sale: -3 points, leaving a balance of 100. The filter on Tipo leaves the sale's row
    // out.
    const auto w = filas(
        QStringLiteral("SELECT CantidadAbonada, Saldo, Tipo FROM Tbl_App_KardexMonedero WHERE Nota = :n "
                       "AND Tipo = 'Cancelación'"),
        {{QStringLiteral("n"), nota}});
    ASSERT_EQ(w.size(), 1u);
    EXPECT_DOUBLE_EQ(w[0].value(0).toDouble(), -3);
    EXPECT_DOUBLE_EQ(w[0].value(1).toDouble(), 100);
    // Exactly one pending web action must carry the note's id with action C. The live row is gone
    // by now, so this row is what still names the cancelled sale.
    EXPECT_EQ(cuenta(QStringLiteral(
                         "SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'Tbl_App_Saldos' AND Accion = "
                         "'C' AND Registro = :n"),
                     nota),
              1);
}

TEST_P(Cancelaciones, PuntosGastadosRegresanAlMonedero) {
    const int nota = vender([](TDatosVenta& v) {
        // Part of the sale is paid with points: 50 in cash and 20 from the wallet add up to the 70
        // owed.
        v.Cobro.pagos = {{M::QVEfectivo, 50}, {M::QVMonedero, 20}};
    });
    const double antes = 100;
    // Makes sure points really were spent. The cancellation then has two movements to undo, the
    // points used and any points earned, and they must net out to exactly 100.
    ASSERT_LT(monedero(), antes);
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).CancelarVenta(nota, {}));
    EXPECT_DOUBLE_EQ(monedero(), antes);
}

TEST_P(Cancelaciones, CreditoConPagosSeRechazaSinPagosSeBorra) {
    // What makes a sale a credit sale here: a payment of 0, a change of -70 that is the amount
    // still owed, the credit flag and a chosen customer. Changing the total means changing the
    // negative change with it.
    const auto credito = [](TDatosVenta& v) {
        v.Cobro.pagos = {{M::QVNoIdentificado, 0}};
        v.Cobro.cambio = -70;
        v.Cobro.credito = true;
        v.Ticket.Cliente.Id = 7;
        v.Ticket.Cliente.Elegido = true;
    };
    const int pagada = vender(credito);
    const int libre = vender(credito);
    // Gives the first sale's credit a payment of 10, looked up through the note number. The second
    // sale is identical except that it has no payment, so the payment is what decides between
    // refusal and cancellation.
    insertar(QStringLiteral("Tbl_App_KardexCredito"),
             {{QStringLiteral("Credito"),
               numero(QStringLiteral("SELECT Id FROM Tbl_App_Credito WHERE Documento = :n"),
                      {{QStringLiteral("n"), pagada}})},
              {QStringLiteral("Cantidad"), 10}});
    const QString antes = foto();
    // No yes is queued for these two calls. The single one queued after them is for the sale
    // without payments, further down.
    EXPECT_FALSE(TCancelaciones(*ctx).CancelarVenta(pagada, {}));
    EXPECT_FALSE(TCancelaciones(*ctx).BorrarVenta(pagada)) << "erasing would orphan the payment";
    dialogos.queueYes();
    // Counting the message shows that cancelling and erasing were both refused for the same
    // reason, which the two false results alone would not tell.
    EXPECT_EQ(dialogos.messages().count(
                  QString::fromUtf8("No puedes cancelar una nota a crédito que ya tiene un pago, o "
                                    "primero debes de cancelar los pagos. Gracias!")),
              2);
    EXPECT_EQ(foto(), antes);
    ASSERT_TRUE(TCancelaciones(*ctx).CancelarVenta(libre, {}));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Credito WHERE Documento = :n"), libre), 0);
    EXPECT_DOUBLE_EQ(acumulado(), 0) << "nothing was paid in cash";
}

// A server restart (or a closed file) once erasing a note or cancelling a delivery note is confirmed:
// each is written once on a new session, the delivery note archived once.
TEST_P(Cancelaciones, BorrarYCancelarRemisionSobrevivenUnaSesionPerdida) {
    const int nota = vender();
    insertar(QStringLiteral("Tbl_App_SaldosRemisiones"),
             {{QStringLiteral("Id"), 9}, {QStringLiteral("Total"), 20}, {QStringLiteral("Activa"), true}});
    insertar(QStringLiteral("Tbl_App_KardexRemisiones"), {{QStringLiteral("Saldo"), 9},
                                                          {QStringLiteral("Codigo"), 2},
                                                          {QStringLiteral("Cantidad"), 1},
                                                          {QStringLiteral("Subtotal"), 20}});
    // Packs three states into one row, each as headers + 10 x lines. A note with its two lines
    // would read 21, a delivery note with one line reads 11, and 0 means that neither header nor
    // lines remain.
    const QString estado = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Id = :n) + 10 * (SELECT COUNT(*) FROM "
        "Tbl_App_Kardex WHERE Saldo = :n), (SELECT COUNT(*) FROM Tbl_App_SaldosRemisiones) + 10 * (SELECT "
        "COUNT(*) FROM Tbl_App_KardexRemisiones), (SELECT COUNT(*) FROM Tbl_App_SaldosRemisionesCanceladas) "
        "+ "
        "10 * (SELECT COUNT(*) FROM Tbl_App_KardexRemisionesCanceladas)");
    struct Paso {
        const char* nombre;
        std::function<bool()> hacer;
        QList<int> esperado; // the note, the delivery note, its archive: header + 10 x lines
    };
    // The order matters: the expected values of the second step assume that the first has already
    // erased the note. An archive written twice would read 22 instead of 11.
    const Paso pasos[] = {
        {"borrar la nota", [&] { return TCancelaciones(*ctx).BorrarVenta(nota); }, {0, 11, 0}},
        {"cancelar la remisión", [&] { return TCancelaciones(*ctx).CancelarRemision(9); }, {0, 0, 11}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        dialogos.queueYes();
        // Built inside the loop, so each step loses its own session and the scripted dialogs are
        // restored before the next yes is queued.
        const PierdeAlConfirmar pierde(ctx->cnn);
        EXPECT_TRUE(p.hacer()) << dialogos.lastMessage().toStdString();
        const auto r = filas(estado, {{QStringLiteral("n"), nota}});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ((QList<int>{r[0].value(0).toInt(), r[0].value(1).toInt(), r[0].value(2).toInt()}),
                  p.esperado);
    }
}

TEST_P(Cancelaciones, RecargaAplicadaSeRechazaLaOtraSeLibera) {
    // The movement and its response are put in place before the sale, because the sale line refers
    // to movement 31. Response 000 is the one that counts as an applied top-up and blocks the
    // cancellation.
    insertar(QStringLiteral("Tbl_Rec_Movimientos"),
             {{QStringLiteral("Id"), 31}, {QStringLiteral("Monto"), 20}});
    insertar(QStringLiteral("Tbl_Rec_Respuestas"),
             {{QStringLiteral("Movimiento"), 31}, {QStringLiteral("ResponseCode"), QStringLiteral("000")}});
    const int nota = vender([this](TDatosVenta& v) {
        v.Ticket.Agregar(renglon(QStringLiteral("-1"), 1, 20, 0, 31));
        // The extra line costs 20, so the total, the total with interest and the payment all go
        // from 70 to 90 together.
        v.Ticket.Total = v.Cobro.totalconintereses = 90;
        v.Cobro.pagos = {{M::QVEfectivo, 90}};
        v.ExistenRecargas = true;
    });
    dialogos.queueYes();
    EXPECT_FALSE(TCancelaciones(*ctx).CancelarVenta(nota, {}));
    EXPECT_EQ(dialogos.lastMessage(),
              QString::fromUtf8(
                  "No puedes cancelar la venta por que existe una recarga o pago de servicio generado!"));
    // The provider reversed it: the sale can go and the movement is freed.
    sql(QStringLiteral("UPDATE Tbl_Rec_Respuestas SET ResponseCode = '05'"));
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).CancelarVenta(nota, {}));
    // A freed movement has note 0, so it no longer points to a sale that has left the live tables.
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = 31")), 0);
}

TEST_P(Cancelaciones, VentaConTarjetaPideElReverso) {
    const int nota = vender([](TDatosVenta& v) {
        v.Cobro.pagos = {{M::QVTarjetaCredito, 70}};
        v.DatosEVO = QStringLiteral("TRX-9");
    });
    const QString antes = foto();
    dialogos.queueYes();
    // No terminal is passed in this call. It must end like a lost connection, with the note
    // untouched, and not cancel the sale while the charge stands.
    EXPECT_FALSE(TCancelaciones(*ctx).CancelarVenta(nota, {})) << "no terminal to reverse the charge";
    EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8("No hay conexión con el servidor!"));
    // An exception and a refusal must give the same result for the database: the call returns
    // false and the snapshot taken before the first attempt still matches.
    for (auto modo : {ReversoFalso::SinConexion, ReversoFalso::Rechaza}) {
        reverso.modo = modo;
        dialogos.queueYes();
        EXPECT_FALSE(TCancelaciones(*ctx, &reverso).CancelarVenta(nota, {}));
    }
    EXPECT_EQ(foto(), antes);
    reverso.modo = ReversoFalso::Aprueba;
    dialogos.queueYes();
    QString evo;
    // The optional last argument receives the terminal's text, which the caller needs later to
    // print it on the voucher.
    ASSERT_TRUE(TCancelaciones(*ctx, &reverso).CancelarVenta(nota, {}, &evo));
    EXPECT_EQ(evo, QString::fromUtf8("CANCELACIÓN AUT: 123"));
    // Three requests: no connection, refused and approved. The first attempt of the test had no
    // terminal and so adds none. Each retry sends the same charge data stored with the sale.
    EXPECT_EQ(reverso.pedidos, QStringList(3, QStringLiteral("TRX-9")));
}

// A second till cancelling the same card sale while the first waits on the terminal is told and
// never asks for the charge back again; the archive keeps the charge's data.
TEST_P(Cancelaciones, LaVentaConTarjetaSeRevierteUnaSolaVez) {
    const int nota = vender([](TDatosVenta& v) {
        v.Cobro.pagos = {{M::QVTarjetaCredito, 70}};
        v.DatosEVO = QStringLiteral("TRX-9");
    });
    // Starts as true so that the test fails if the hook never runs: the check below expects the
    // second cancellation to have set it to false.
    bool segunda = true;
    // Runs inside Revertir, while the first cancellation is still waiting. For the second to be
    // refused, the note must already read as taken before the terminal is asked. The tests above
    // add the other half of the rule: a refusal has to give the note back unchanged.
    reverso.mientras = [&] {
        dialogos.queueYes();
        segunda = TCancelaciones(*ctx, &reverso).CancelarVenta(nota, {});
    };
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx, &reverso).CancelarVenta(nota, {}))
        << dialogos.lastMessage().toStdString();
    EXPECT_FALSE(segunda);
    // A single entry proves the second till was stopped before it reached the terminal, not merely
    // refused afterwards.
    EXPECT_EQ(reverso.pedidos, QStringList{QStringLiteral("TRX-9")});
    EXPECT_TRUE(
        dialogos.shown.contains(QStringLiteral("La nota ya fue cancelada o borrada en otra caja, gracias!")));
    EXPECT_EQ(valor(QStringLiteral("SELECT DatosEVO FROM Tbl_App_SaldosCanceladas WHERE Id = :n"),
                    {{QStringLiteral("n"), nota}})
                  .toString(),
              QStringLiteral("TRX-9"));
}

TEST_P(Cancelaciones, UnaFallaEnCualquierPasoNoDejaNada) {
    const int nota = vender();
    const int linea = renglon(nota, 1);
    // One sale serves for both loops, since each injected failure must leave it whole for the
    // next. The same snapshot is therefore valid to the end of the test.
    const QString antes = foto();
    for (const char* paso : {"Existencia", "Inventario", "Monedero", "Archivo", "Borrado", "Commit"}) {
        SCOPED_TRACE(paso);
        TCancelaciones c(*ctx);
        // AlMarcar is called with the name of each step, and throwing from it makes that step
        // fail. If a name in the list were no longer marked, nothing would be thrown, the action
        // would succeed and the check for false would report it.
        c.AlMarcar = [paso](const QString& p) {
            if (p == QLatin1String(paso))
                throw DbError(QStringLiteral("falla inyectada"), false);
        };
        dialogos.queueYes();
        EXPECT_FALSE(c.CancelarVenta(nota, {}));
        EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("falla inyectada")));
        EXPECT_EQ(foto(), antes);
    }
    // Returns go through their own set of steps, with Importes for the amounts. Commit is in both
    // lists: a failure at that mark must still undo what the earlier steps wrote.
    for (const char* paso : {"Monedero", "Importes", "Existencia", "Archivo", "Commit"}) {
        SCOPED_TRACE(paso);
        TCancelaciones c(*ctx);
        c.AlMarcar = [paso](const QString& p) {
            if (p == QLatin1String(paso))
                throw DbError(QStringLiteral("falla inyectada"), false);
        };
        dialogos.queueYes();
        EXPECT_FALSE(c.DevolverProducto(linea, 1));
        EXPECT_EQ(foto(), antes);
    }
}

// A lock or conflict met while writing a return writes it again whole, without asking again; the
// line, the stock and the archive take the return once.
TEST_P(Cancelaciones, UnaDevolucionTrasUnConflictoSeEscribeUnaVez) {
    for (const char* paso : {"Monedero", "Importes", "Existencia", "Archivo", "Commit"}) {
        SCOPED_TRACE(paso);
        // Each step gets a new sale, because the return goes through this time. Stock therefore
        // drifts from round to round (97 to 98, then 95 to 96), which is why the checks are
        // relative to values read after the sale.
        const int nota = vender();
        const int linea = renglon(nota, 1);
        const Params id{{QStringLiteral("id"), linea}};
        const double antes = existencia(1);
        const double cantidad =
            numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Kardex WHERE Id = :id"), id);
        TCancelaciones c(*ctx);
        bool fallo = false;
        c.AlMarcar = [&](const QString& p) {
            // Throws at the first visit to the step and lets the second attempt through. Without
            // the flag each attempt would meet the conflict again.
            if (!fallo && p == QLatin1String(paso)) {
                fallo = true;
                // The third argument is what sets this error apart from the injected failures of
                // the previous test: with it the write is repeated, without it the action ends and
                // returns false.
                throw DbError(QStringLiteral("bloqueada"), false, true);
            }
        };
        dialogos.queueYes();
        ASSERT_TRUE(c.DevolverProducto(linea, 1)) << dialogos.lastMessage().toStdString();
        // Shows that the conflict really happened, so a successful return can't come from a step
        // name that is never marked.
        EXPECT_TRUE(fallo);
        EXPECT_DOUBLE_EQ(existencia(1), antes + 1);
        EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Kardex WHERE Id = :id"), id),
                         cantidad - 1);
        // One row, not two: the archive row of the failed attempt must have been undone before the
        // second attempt wrote its own.
        EXPECT_EQ(
            numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexDevoluciones WHERE Renglon = :id"), id),
            1);
    }
}

TEST_P(Cancelaciones, LaVentaDepositadaSaleDelBancoConLaCancelacion) {
    insertar(QStringLiteral("Tbl_App_CuentasBancos"),
             {{QStringLiteral("Id"), 2}, {QStringLiteral("Saldo"), 1000}});
    const auto enBanco = [](TDatosVenta& v) {
        v.Cobro.bancos = true;
        v.Cobro.cuenta = 2;
    };
    const int nota = vender(enBanco);
    const int otra = vender(enBanco);
    // Both sales are deposited in account 2: 1000 + 70 + 70 = 1140. Having a second deposit shows
    // that the cancellation takes out its own and leaves the other.
    ASSERT_DOUBLE_EQ(numero(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), 1140);
    // Covers what foto() does not: the account balance, the number of history rows and which sales
    // have a deposit. A failure that restored the balance but kept an extra history row would
    // still change this text.
    const auto banco = [&] {
        QString t;
        for (const char* sql :
             {"SELECT Saldo FROM Tbl_App_CuentasBancos", "SELECT COUNT(*) FROM Tbl_Hist_Bancos",
              "SELECT Venta FROM Tbl_App_Bancos ORDER BY Id"})
            for (const QSqlRecord& r : filas(QString::fromLatin1(sql)))
                t += r.value(0).toString() + u'|';
        return t;
    };
    const QString antes = banco();
    for (const char* paso : {"Bancos", "Borrado", "Commit"}) {
        SCOPED_TRACE(paso);
        TCancelaciones c(*ctx);
        c.AlMarcar = [paso](const QString& p) {
            if (p == QLatin1String(paso))
                throw DbError(QStringLiteral("falla inyectada"), false);
        };
        dialogos.queueYes();
        EXPECT_FALSE(c.CancelarVenta(nota, {}));
        EXPECT_EQ(banco(), antes);
    }
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).CancelarVenta(nota, {})) << dialogos.lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), 1070);
    const auto quedan = filas(QStringLiteral("SELECT Venta, Cantidad FROM Tbl_App_Bancos"));
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_EQ(quedan[0].value(0).toInt(), otra);
    // The newest history row must carry the balance after the withdrawal, 1140 - 70 = 1070, the
    // same as the account itself.
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Saldo FROM Tbl_Hist_Bancos ORDER BY Id DESC LIMIT 1")),
                     1070);
}

TEST_P(Cancelaciones, DevolucionesParcialesYDeLineaCompleta) {
    const int nota = vender();
    const int l1 = renglon(nota, 1), l2 = renglon(nota, 2);
    TCancelaciones c(*ctx);
    // Two returns of one piece each from a line of three. The second has to start from what the
    // first one left, both in the line and in its points.
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.queueYes();
        const auto d = c.DevolverProducto(l1, 1);
        ASSERT_TRUE(d) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(d->Nota, nota);
        EXPECT_DOUBLE_EQ(d->Cantidad, 1);
    }
    const auto l =
        filas(QStringLiteral("SELECT Cantidad, Subtotal, SubTotalIVA, TotalIVA, Monedero, Total FROM "
                             "Tbl_App_Kardex WHERE Id = :id"),
              {{QStringLiteral("id"), l1}});
    ASSERT_EQ(l.size(), 1u);
    // One piece is left of three, so the amounts of the line are those of one piece: subtotal 10
    // and 1 point. The line's Total is the note's total, 70 - 20 = 50, not the line's own.
    EXPECT_DOUBLE_EQ(l[0].value(0).toDouble(), 1);
    EXPECT_NEAR(l[0].value(1).toDouble(), 10, 1e-9);
    const double precioSIVA = numero(QStringLiteral("SELECT PrecioSIVA FROM Tbl_App_Kardex WHERE Id = :id"),
                                     {{QStringLiteral("id"), l1}});
    EXPECT_NEAR(l[0].value(2).toDouble(), precioSIVA, 1e-9) << "taxes follow the remaining quantity";
    EXPECT_NEAR(l[0].value(4).toDouble(), 1, 1e-9) << "the points of two units went back";
    EXPECT_NEAR(l[0].value(5).toDouble(), 50, 1e-9);
    // The wallet had 103 after the sale and gives back one point per returned piece, which leaves
    // 101. Stock goes the other way, from 97 to 99.
    EXPECT_NEAR(monedero(), 101, 1e-9);
    EXPECT_DOUBLE_EQ(existencia(1), 99);
    const QSqlRecord h = cabecera(nota);
    // The header, the cash paid and the cash accumulated for the user must all drop by the same
    // 20. If one of them lagged behind, the till would not match the sale.
    EXPECT_NEAR(h.value(QStringLiteral("Total")).toDouble(), 50, 1e-9);
    EXPECT_NEAR(h.value(QStringLiteral("EfectivoPagado")).toDouble(), 50, 1e-9);
    EXPECT_NEAR(acumulado(), 50, 1e-9);
    const auto a =
        filas(QStringLiteral("SELECT Renglon, Cantidad, Subtotal FROM Tbl_App_KardexDevoluciones WHERE "
                             "Saldo = :n ORDER BY Id"),
              {{QStringLiteral("n"), nota}});
    ASSERT_EQ(a.size(), 2u) << "two returns of one line, two archive rows";
    for (const QSqlRecord& r : a) {
        EXPECT_EQ(r.value(0).toInt(), l1);
        EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 1);
        EXPECT_NEAR(r.value(2).toDouble(), 10, 1e-9);
    }

    dialogos.queueYes();
    // Returning both pieces of product 2 empties the line, so it is deleted rather than left with
    // quantity 0. Its id is then found in the pending web actions and in the archive of returns,
    // with its 40.
    ASSERT_TRUE(c.DevolverProducto(l2, 2));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Saldo = :n"), nota), 1);
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'Tbl_App_Kardex' AND "
                              "Registro = :r"),
               {{QStringLiteral("r"), l2}}),
        1);
    EXPECT_NEAR(numero(QStringLiteral("SELECT Subtotal FROM Tbl_App_KardexDevoluciones WHERE Renglon = :r"),
                       {{QStringLiteral("r"), l2}}),
                40, 1e-9);

    // The last line whole is a cancellation; nothing, too much, or nothing at all are refused.
    const QString antes = foto();
    struct Caso {
        double q;
        const char* mensaje;
    };
    const Caso rechazos[] = {
        {1, "Por favor cancela toda la venta!"},
        {0, "La cantidad a devolver debe ser mayor a 0, por favor revisa la cantidad. Gracias!"},
        {-2, "La cantidad a devolver debe ser mayor a 0, por favor revisa la cantidad. Gracias!"},
        {5,
         "No puedes devolver mas productos de los capturados en la compra!, por favor revisa la cantidad e "
         "inténtalo de nuevo. Gracias!"}};
    for (const Caso& k : rechazos) {
        EXPECT_FALSE(c.DevolverProducto(l1, k.q));
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(k.mensaje));
    }
    EXPECT_EQ(foto(), antes);
}

// A return takes back what the counter sells: whole pieces of a product sold by the piece, and more
// than nothing once rounded to three decimals, whatever the window let through.
TEST_P(Cancelaciones, LasDevolucionesSiguenLaUnidadDelProductoYLosRangosDelMostrador) {
    // Makes product 2 one that is sold by weight or measure, while product 1 stays sold by the
    // piece. The same quantities can then be tried against both kinds.
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Productos SET TipoProducto = 2 WHERE Id = 2"));
    const int nota = vender();
    const int porPieza = renglon(nota, 1), aGranel = renglon(nota, 2);
    TCancelaciones c(*ctx);
    const QString antes = foto();
    const char* const fraccion = "Este producto no se puede devolver en fracciones, gracias";
    const char* const decimales = "La cantidad a devolver se redondea a tres decimales, como se vende, y así "
                                  "debe ser mayor a cero, por favor revisa la cantidad. Gracias!";
    struct Caso {
        int linea;
        double q;
        const char* mensaje;
    };
    // The rounding rule comes before the rule on whole pieces: 0.0001 of product 1 is also a
    // fraction, yet the message is the one about decimals. 0.0004 is greater than zero but becomes
    // 0.000, so it is refused as well.
    const Caso rechazos[] = {{porPieza, 0.5, fraccion},     {porPieza, 2.5, fraccion},
                             {porPieza, 0.0001, decimales}, {porPieza, 1e-9, decimales},
                             {aGranel, 0.0001, decimales},  {aGranel, 1e-9, decimales},
                             {aGranel, 0.0004, decimales}};
    for (const Caso& k : rechazos) {
        SCOPED_TRACE(k.q);
        EXPECT_FALSE(c.DevolverProducto(k.linea, k.q));
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(k.mensaje));
    }
    EXPECT_EQ(foto(), antes);

    // Sold by weight or measure, a fraction goes back.
    dialogos.queueYes();
    const auto d = c.DevolverProducto(aGranel, 0.5);
    ASSERT_TRUE(d) << dialogos.lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Kardex WHERE Id = :id"),
                            {{QStringLiteral("id"), aGranel}}),
                     1.5);
    // After the sale of 2 the stock was 98, and the half unit that came back makes it 98.5.
    EXPECT_DOUBLE_EQ(existencia(2), 98.5);
}

// Bulk goods go back as the counter sells them: each quantity to three decimals and each amount to
// the centavo, so what a line is left with is what it shows, a later return of all of it is the
// whole line, and the note lands on exact pesos.
TEST_P(Cancelaciones, LasDevolucionesAGranelDejanCantidadesYPesosExactos) {
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Productos SET TipoProducto = 2 WHERE Id = 2"));
    struct Devolucion {
        double q;
        double cantidad; // what goes back, as taken
        double importe;  // what the cashier hands back
        double linea;    // what the line holds after it; 0: the line is gone
        double total;    // the note's total after it
    };
    const struct {
        const char* caso;
        double vendido, precio; // product 2's line, beside one piece of product 1 at 10
        std::vector<Devolucion> devoluciones;
    } casos[] = {
        {"0.3 less 0.1 leaves the 0.2 that goes back whole",
         0.3,
         33.33,
         {{0.1, 0.1, 3.33, 0.2, 16.67}, {0.2, 0.2, 6.67, 0, 10}}},
        {"1.1 less 0.7 and 0.4 leaves nothing", 1.1, 10, {{0.7, 0.7, 7, 0.4, 14}, {0.4, 0.4, 4, 0, 10}}},
        {"a fraction of a gram goes back as the counter sells it",
         2.5,
         33.33,
         {{0.0015, 0.002, 0.07, 2.498, 93.26}, {2.498, 2.498, 83.26, 0, 10}}},
        {"a whole line gives back its amount in centavos", 2.5, 33.33, {{2.5, 2.5, 83.33, 0, 10}}},
    };
    TCancelaciones c(*ctx);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // The line is rounded to the centavo before it is added, as the expected totals assume:
        // 2.5 x 33.33 = 83.325 becomes 83.33, and the note 93.33.
        const double total = 10 + RedondeaMoneda(k.vendido * k.precio);
        const auto g = guardar(venta(
            {renglon(QStringLiteral("1"), 1, 10), renglon(QStringLiteral("2"), k.vendido, k.precio)}, total));
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        const int nota = g->Nota, l2 = renglon(nota, 2);
        // Read after the sale, because the cases share product 2 and its stock carries over from
        // one to the next.
        const double existencia2 = existencia(2);
        double devuelto = 0;
        for (const Devolucion& d : k.devoluciones) {
            SCOPED_TRACE(d.q);
            dialogos.queueYes();
            const auto hecha = c.DevolverProducto(l2, d.q);
            ASSERT_TRUE(hecha) << dialogos.lastMessage().toStdString();
            devuelto += d.cantidad;
            // Compared exactly, not within a tolerance, here and in the amounts below: the point
            // is that the values are rounded ones. For 0.0015 the quantity taken is 0.002, which
            // at 33.33 gives 0.07.
            EXPECT_EQ(hecha->Cantidad, d.cantidad);
            EXPECT_EQ(hecha->Importe, d.importe);
            const auto linea = filas(QStringLiteral("SELECT Cantidad FROM Tbl_App_Kardex WHERE Id = :id"),
                                     {{QStringLiteral("id"), l2}});
            // An expected 0 means that the row itself must be gone. A line left with a tiny
            // remainder would still be there and fail this check.
            if (d.linea == 0) {
                EXPECT_TRUE(linea.empty());
            } else if (!linea.empty()) {
                EXPECT_EQ(linea[0].value(0).toDouble(), d.linea);
            } else {
                // Reports the missing line without reading the first element of an empty result,
                // and lets the remaining checks of this return run.
                ADD_FAILURE() << "the line is gone";
            }
            const QSqlRecord h = cabecera(nota);
            for (const char* columna : {"Total", "Efectivo", "EfectivoPagado"})
                EXPECT_EQ(h.value(QString::fromLatin1(columna)).toDouble(), d.total) << columna;
            // Product 1's line is never returned, yet its Total must change too, because lines
            // carry the total of the whole note.
            EXPECT_EQ(
                numero(QStringLiteral("SELECT Total FROM Tbl_App_Kardex WHERE Saldo = :n AND Codigo = 1"),
                       {{QStringLiteral("n"), nota}}),
                d.total);
            // IdInventario names the row this return wrote in the stock archive, which tells apart
            // several returns of one line. Its amount must equal what was handed back.
            EXPECT_EQ(
                numero(QStringLiteral("SELECT Subtotal FROM Tbl_App_KardexDevolucionesInv WHERE Id = :id"),
                       {{QStringLiteral("id"), hecha->IdInventario}}),
                d.importe);
            // The stock does get a tolerance: it is compared with a running sum of decimals, which
            // is not exact in binary.
            EXPECT_NEAR(existencia(2), existencia2 + devuelto, 1e-9);
        }
    }
}

// After every return the header's stored sums are those of the lines that remain.
TEST_P(Cancelaciones, LaCabeceraSigueALasLineasQueQuedanTrasCadaDevolucion) {
    const int nota = vender();
    TCancelaciones c(*ctx);
    // Checks the header in two ways: against the sums of the lines still saved, and against a
    // fixed subtotal. The second check catches header and lines that are wrong by the same amount.
    const auto cuadra = [&](const char* paso, double subtotal) {
        SCOPED_TRACE(paso);
        const QSqlRecord h = cabecera(nota);
        const auto s =
            filas(QStringLiteral("SELECT SUM(SubTotalIVA), SUM(TotalIVA), SUM(TotalIEPS), "
                                 "SUM(TotalISH), SUM(Subtotal) FROM Tbl_App_Kardex WHERE Saldo = :n"),
                  {{QStringLiteral("n"), nota}});
        ASSERT_EQ(s.size(), 1u);
        // Must stay in the order of the SUM columns in the query, as they are paired by position.
        // The names differ for the first and last pairs: the header's SubTotal goes with
        // SubTotalIVA, and its Total with the lines' Subtotal.
        const char* columnas[] = {"SubTotal", "TotalIVA", "TotalIEPS", "TotalISH", "Total"};
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(h.value(QString::fromLatin1(columnas[k])).toDouble(), s[0].value(k).toDouble(), 0.005)
                << columnas[k];
        EXPECT_NEAR(h.value(QStringLiteral("SubTotal")).toDouble(), subtotal, 0.005);
    };
    // Checked once before any return, so that a mismatch already present in the saved sale is not
    // blamed on the returns. The subtotal then goes 70, 60 and 20 as 10 and 40 are taken off.
    cuadra("la venta", 70);
    dialogos.queueYes();
    ASSERT_TRUE(c.DevolverProducto(renglon(nota, 1), 1)) << dialogos.lastMessage().toStdString();
    cuadra("una parte de una línea", 60);
    dialogos.queueYes();
    ASSERT_TRUE(c.DevolverProducto(renglon(nota, 2), 2)) << dialogos.lastMessage().toStdString();
    cuadra("una línea completa", 20);
}

TEST_P(Cancelaciones, DevolucionDeCreditoDeUnPagoYRecargaLiberadaDespuesDeConfirmar) {
    insertar(QStringLiteral("Tbl_Rec_Movimientos"),
             {{QStringLiteral("Id"), 32}, {QStringLiteral("Monto"), 20}});
    insertar(QStringLiteral("Tbl_Rec_Respuestas"),
             {{QStringLiteral("Movimiento"), 32}, {QStringLiteral("ResponseCode"), QStringLiteral("000")}});
    const int nota = vender([this](TDatosVenta& v) {
        v.Ticket.Agregar(renglon(QStringLiteral("-1"), 1, 20, 0, 32));
        v.Ticket.Total = v.Cobro.totalconintereses = 90;
        v.Cobro.pagos = {{M::QVNoIdentificado, 0}};
        v.Cobro.cambio = -90;
        v.Cobro.credito = true;
        v.Ticket.Cliente.Id = 7;
        v.Ticket.Cliente.Elegido = true;
        v.ExistenRecargas = true;
    });
    // The sale is saved with response 000 and the code changes afterwards to the one that let the
    // cancellation of a top-up go through. Otherwise the top-up's line would still count as
    // applied.
    sql(QStringLiteral("UPDATE Tbl_Rec_Respuestas SET ResponseCode = '05'"));
    const int recarga = static_cast<int>(
        numero(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :n AND Movimiento = 32"),
               {{QStringLiteral("n"), nota}}));
    TCancelaciones c(*ctx);
    // The movement may be freed only once the user has confirmed. If it were freed before the
    // question, a no would leave the line on the note with its movement detached.
    dialogos.queueNo();
    EXPECT_FALSE(c.DevolverProducto(recarga, 1));
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = 32")), nota)
        << "a declined return frees nothing";
    dialogos.queueYes();
    const auto d = c.DevolverProducto(renglon(nota, 2), 1);
    ASSERT_TRUE(d);
    // Nothing is handed back: the amount comes off the customer's debt.
    EXPECT_TRUE(d->Credito);
    EXPECT_DOUBLE_EQ(d->Importe, 20);
    // The debt was 90 for the whole sale. The returned piece of 20 lowers both the amount of the
    // credit and its outstanding balance to 70.
    const auto cr = filas(QStringLiteral("SELECT Cantidad, Saldo FROM Tbl_App_Credito WHERE Documento = :n"),
                          {{QStringLiteral("n"), nota}});
    ASSERT_EQ(cr.size(), 1u);
    EXPECT_NEAR(cr[0].value(0).toDouble(), 70, 1e-9);
    EXPECT_NEAR(cr[0].value(1).toDouble(), 70, 1e-9);
    const QSqlRecord h = cabecera(nota);
    EXPECT_NEAR(h.value(QStringLiteral("Total")).toDouble(), 70, 1e-9);
    EXPECT_NEAR(h.value(QStringLiteral("EfectivoPagado")).toDouble(), 0, 1e-9) << "cash columns untouched";
    dialogos.queueYes();
    ASSERT_TRUE(c.DevolverProducto(recarga, 1));
    // The top-up is returned as a line of its own and ends as in a full cancellation, with the
    // movement's note at 0, while the rest of the sale stays.
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = 32")), 0);
}

TEST_P(Cancelaciones, ComprobantesEnPdf) {
    // The templates have to be in place before anything is printed, since the vouchers checked
    // below are built from them.
    InstalarPlantillasDeFabrica(ctx->RutaSistema);
    ctx->ConfImpVenta = 1;
    ctx->ConfCImpVenta = 1;
    ctx->ConfHImpVenta = 2;
    prueba::SalidaFalsa salida;
    const int nota = vender();
    const int otra = vender();
    TCancelaciones c(*ctx, &reverso);
    dialogos.queueYes();
    ASSERT_TRUE(c.CancelarVenta(nota, QStringLiteral("Equivocación")));
    // Printed after the sale has left the live tables, so the number, reason and total of 70.00
    // have to come from the archive. The terminal's text is passed in by the caller and must
    // appear as given.
    c.ImprimirCancelacion(nota, QStringLiteral("VOUCHER EVO"));
    ASSERT_EQ(salida.vistas.size(), 1u);
    QString texto = prueba::TextoPdf(salida.vistas[0], instalacion->raiz() + QStringLiteral("/c.pdf"));
    for (const QString& parte : {QString::fromUtf8("CANCELACIÓN"), QStringLiteral("Nota No. %1").arg(nota),
                                 QStringLiteral("Motivo: Equivocación"), QStringLiteral("Total: $70.00"),
                                 QStringLiteral("VOUCHER EVO")})
        EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << " en: " << texto.toStdString();

    std::vector<int> ids;
    // Both line ids are looked up before the first return, because the list is built before the
    // loop starts. Each return takes one piece and leaves something on its line.
    for (const int linea : {renglon(otra, 1), renglon(otra, 2)}) {
        dialogos.queueYes();
        ids.push_back(c.DevolverProducto(linea, 1)->IdInventario);
    }
    // Several returns share one voucher: one piece at 10 and one at 20 give the total of 30.00. It
    // takes the stock archive ids collected above, not the ids of the lines.
    c.ImprimirDevoluciones(ids);
    ASSERT_EQ(salida.vistas.size(), 2u);
    texto = prueba::TextoPdf(salida.vistas[1], instalacion->raiz() + QStringLiteral("/d.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: $30.00"))) << texto.toStdString();
}

// A sale by amount cancelled: the voucher's lines carry what each one charged (tomatoes at 26.00
// a kilo, $20.00 asked, 0.769 kg), not the price times the weighed quantity (19.99).
TEST_P(Cancelaciones, ElComprobanteDaLoQueCobroCadaRenglon) {
    producto(13, {{QStringLiteral("Grabable"), false}, {QStringLiteral("Precio1"), 26.0}});
    TLineaTicket l = renglon(QStringLiteral("13"), 0.769, 26);
    // Sets the amount charged apart from price times quantity, which would be 0.769 x 26 = 19.994.
    // The sale's total of 20 has to agree with this amount.
    l.Importe = 20;
    const auto g = guardar(venta({l}, 20));
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    TCancelaciones c(*ctx, &reverso);
    dialogos.queueYes();
    ASSERT_TRUE(c.CancelarVenta(g->Nota, QStringLiteral("Equivocación")));
    // Asks for the voucher's data after the cancellation, so the charged amount must have been
    // carried into the archive with the line. If it were worked out again from price and quantity,
    // the check would see 19.99.
    const platform::report::ReportData d = c.DatosCancelacion(g->Nota, QString());
    const auto* lineas = d.dataset(QStringLiteral("Fdata"));
    ASSERT_TRUE(lineas);
    ASSERT_EQ(lineas->rowCount(), 1);
    EXPECT_DOUBLE_EQ(lineas->value(0, QStringLiteral("SubtotalIVA")).toDouble(), 20);
}

QUVO_MOTORES(Cancelaciones);

} // namespace
