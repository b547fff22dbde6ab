#include "VentasPrueba.h"

#include "platform/core/Clock.h"
#include "support/ProxyCorte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>

using namespace platform::db;

namespace {

using M = TMetodoPago;

const char* const kGeneral =
    "Error ocurrido en el proceso, por favor, reinicia la ventana de ventas, recaptura la venta y si el "
    "problema persiste, envía a soporte técnico QUVO una impresión de pantalla sobre este error, Gracias! "
    "Error: ";
const char* const kEfectivo = "Posible error con la base de datos en el post de EfectivoAcumulado, por favor "
                              "reporta este error a soporte QUVO Vozeda, Gracias!";
const char* const kConsecutivo =
    "Posible error con la base de datos en el post de consecutivo de saldos, por "
    "favor reporta este error a soporte QUVO Vozeda, Gracias!";
const char* const kSaldos = "Posible error con la base de datos en el post de saldos, por favor reporta este "
                            "error a soporte QUVO Vozeda, Gracias!";
const char* const kNoGuardada = "La venta no se guardó y sigue en pantalla. ";
const char* const kBloqueo =
    "La venta no se guardó y sigue en pantalla. La base de datos está ocupada: otro programa u otra caja la "
    "tuvo tomada más tiempo del que se puede esperar. Espera a que termine (o cierra ese programa) y vuelve "
    "a "
    "intentarlo.";

class FallasVenta : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        ctx->ConfLimiteEfectivo = 1000;
        ctx->ConfNubeVentas = QStringLiteral("1");
        producto(1);
        producto(2, {{QStringLiteral("TipoProducto"), 3}});
        producto(3);
        insertar(QStringLiteral("Tbl_App_Componentes"), {{QStringLiteral("Id"), 1},
                                                         {QStringLiteral("Producto"), 2},
                                                         {QStringLiteral("Componente"), 3},
                                                         {QStringLiteral("Cantidad"), 2},
                                                         {QStringLiteral("Sincronizado"), false}});
        insertar(QStringLiteral("Tbl_App_Clientes"),
                 {{QStringLiteral("Id"), 7}, {QStringLiteral("Nombre"), QStringLiteral("Ana")}});
        insertar(
            QStringLiteral("Tbl_App_Monedero"),
            {{QStringLiteral("CodigoMonedero"), QStringLiteral("M1")}, {QStringLiteral("Cantidad"), 500}});
        insertar(QStringLiteral("Tbl_App_CuentasBancos"),
                 {{QStringLiteral("Id"), 2}, {QStringLiteral("Saldo"), 1000}});
        insertar(QStringLiteral("Tbl_App_SaldosRemisiones"),
                 {{QStringLiteral("Id"), 5}, {QStringLiteral("Activa"), true}});
        insertar(QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
                 {{QStringLiteral("Id"), 8}, {QStringLiteral("Nota"), 0}});
        insertar(QStringLiteral("Tbl_Rec_Movimientos"),
                 {{QStringLiteral("Id"), 31}, {QStringLiteral("Monto"), 20}});
        // The provider approves every top-up it is sent.
        acciones.AplicaRecargasServicios = [this](int m) {
            llamadas << QStringLiteral("Recarga %1").arg(m);
            insertar(
                QStringLiteral("Tbl_Rec_Respuestas"),
                {{QStringLiteral("Movimiento"), m}, {QStringLiteral("ResponseCode"), QStringLiteral("000")}});
        };
    }

    // A sale that passes every step: cash limit, links, credit, a wallet deposit and payment,
    // stock of a simple and a composite product, a top-up and a bank deposit.
    TDatosVenta completa(bool conPlan) {
        TDatosVenta v =
            venta({renglon(QStringLiteral("1"), 2, 10), renglon(QStringLiteral("2"), 1, 30),
                   renglon(QStringLiteral("000"), 1, 25), renglon(QStringLiteral("-1"), 1, 20, 0, 31)},
                  100);
        v.Cobro.pagos = {{M::QVEfectivo, 40}, {M::QVMonedero, 10}};
        v.Cobro.cambio = -50;
        v.Cobro.credito = true;
        v.Ticket.Cliente.Id = 7;
        v.Ticket.Cliente.Elegido = true;
        if (conPlan) {
            v.MesesPlazo = 2;
            v.Ticket.Cliente.TipoPagoPlazos = QStringLiteral("Quincenal");
        }
        v.Ticket.IdentificadorMonedero = QStringLiteral("M1");
        v.Cobro.bancos = true;
        v.Cobro.cuenta = 2;
        v.Remision = 5;
        v.OrdenId = 8;
        v.ExistenRecargas = true;
        return v;
    }

    // After a sale that met a server gone now: its sessions are opened again, and the sale was
    // stored under `nota`, or the cashier was told `mensaje` with nothing written.
    void comprobarDespues(const std::optional<TVentaGuardada>& g, int nota, const QString& mensaje) {
        for (Connection* c : {&ctx->cnn, &ctx->CnnCom, &ctx->CnnAne})
            c->reopen();
        if (mensaje.isEmpty()) {
            ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
            EXPECT_EQ(g->Nota, nota);
            EXPECT_EQ(siguienteNota(), nota + 1);
            return;
        }
        EXPECT_FALSE(g);
        EXPECT_EQ(dialogos.lastMessage(), mensaje);
        EXPECT_EQ(siguienteNota(), nota);
    }

    // Everything a sale can touch, as text, to compare before and after.
    QString foto() {
        QStringList partes;
        for (const char* sql : {
                 "SELECT Notas FROM Tbl_App_Consecutivos",
                 "SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 11",
                 "SELECT COUNT(*) FROM Tbl_App_Saldos",
                 "SELECT COUNT(*) FROM Tbl_App_Kardex",
                 "SELECT COUNT(*) FROM Tbl_App_Credito",
                 "SELECT COUNT(*) FROM Tbl_App_KardexMonedero",
                 "SELECT Cantidad FROM Tbl_App_Monedero",
                 "SELECT COUNT(*) FROM Tbl_Web_Acciones",
                 "SELECT COUNT(*) FROM Tbl_App_Bancos",
                 "SELECT COUNT(*) FROM Tbl_Hist_Bancos",
                 "SELECT Saldo FROM Tbl_App_CuentasBancos",
                 "SELECT COUNT(*) FROM Tbl_Tmp_EfectivoAcumulado",
                 "SELECT SUM(Existencia) FROM Tbl_App_Productos",
                 "SELECT COUNT(*) FROM Tbl_App_SaldosRemisiones WHERE Activa = TRUE",
                 "SELECT Nota FROM Tbl_App_OrdenesDeTrabajo",
                 "SELECT COALESCE(Nota, -1) FROM Tbl_Rec_Movimientos",
             })
            partes << QString::fromLatin1(sql) + " = " + QString::number(numero(QString::fromLatin1(sql)));
        return partes.join(u'\n');
    }

    QString nombreBase() const { return ctx->cnn.target().location; }
};

TEST_P(FallasVenta, TheCompleteSaleSavesWhole) {
    for (bool plan : {true, false}) {
        // A work order and a top-up movement are charged once: each sale charges them afresh.
        exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo SET Nota = 0 WHERE Id = 8"));
        exec(ctx->cnn, QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = NULL WHERE Id = 31"));
        const auto g = guardar(completa(plan));
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Saldo = :n"),
                         {{QStringLiteral("n"), g->Nota}}),
                  4);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Credito WHERE Documento = :n"),
                         {{QStringLiteral("n"), g->Nota}}),
                  plan ? 4 : 1);
    }
}

TEST_P(FallasVenta, AFailureAtAnyStepWritesNothing) {
    const struct {
        const char* marca;
        bool plan;
        bool transitoria;    // a lock or deadlock, which another try may clear
        const char* mensaje; // nullptr: the general error with the mark, after one try
        int pausas;          // half-second pauses between the tries
    } casos[] = {
        {"3752", true, true, kEfectivo, 0},    {"3759", true, true, kEfectivo, 0},
        {"3923", true, true, kConsecutivo, 9}, {"3925", true, true, kSaldos, 9},
        {"3925", true, false, nullptr, 0},     {"3926", true, false, nullptr, 0},
        {"3927", true, false, nullptr, 0},     {"3928", true, false, nullptr, 0},
        {"4020", true, false, nullptr, 0},     {"3964", false, false, nullptr, 0},
        {"4205", true, false, nullptr, 0},     {"4219", true, false, nullptr, 0},
        {"4346", true, false, nullptr, 0},     {"4346", true, true, kBloqueo, 9},
        {"4358", true, false, nullptr, 0},     {"4393", true, false, nullptr, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marca);
        const QString antes = foto();
        const QString marca = QString::fromLatin1(c.marca);
        int veces = 0;
        alMarcar = [&](const QString& m) {
            if (m == marca) {
                ++veces;
                throw DbError(QStringLiteral("falla de prueba"), false, c.transitoria);
            }
        };
        esperas.clear();
        llamadas.clear();
        const qsizetype mostrados = dialogos.messages().size();
        EXPECT_FALSE(guardar(completa(c.plan)));
        EXPECT_EQ(foto(), antes);
        // The top-up approved by the first charge is not sent again; no ending runs.
        EXPECT_EQ(llamadas, QStringList(&c == &casos[0] ? 1 : 0, QStringLiteral("Recarga 31")));
        const QStringList nuevos = dialogos.messages().mid(mostrados);
        if (c.mensaje) {
            EXPECT_EQ(veces, 10);
            EXPECT_EQ(nuevos, QStringList{QString::fromUtf8(c.mensaje)});
        } else {
            EXPECT_EQ(veces, 1);
            EXPECT_EQ(nuevos,
                      (QStringList{QString::fromUtf8(kGeneral) + marca,
                                   QStringLiteral("DbError Error generado en el proceso de venta. Mensaje: "
                                                  "falla de prueba")}));
        }
        // As vectors: Qt's comparison of an emptied list with a new empty one hands memcmp a null.
        EXPECT_EQ(std::vector<int>(esperas.cbegin(), esperas.cend()),
                  std::vector<int>(size_t(c.pausas), 500));
    }
    alMarcar = {};
    ASSERT_TRUE(guardar(completa(true)));
}

TEST_P(FallasVenta, ALostConnectionIsReopenedAndTheSaleWrittenOnce) {
    for (const char* m : {"3923", "4346", "4393"}) {
        SCOPED_TRACE(m);
        const int nota = siguienteNota();
        const double acumulado = numero(
            QStringLiteral("SELECT COALESCE(SUM(CantidadAcumulada), 0) FROM Tbl_Tmp_EfectivoAcumulado"));
        bool cortada = false;
        alMarcar = [&](const QString& marca) {
            if (marca != QLatin1String(m) || cortada)
                return;
            cortada = true;
            if (instalacion->motor() == Engine::SQLite) {
                ctx->cnn.close();
                return;
            }
            const qint64 pid = scalar(ctx->cnn, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            Connection admin(QStringLiteral("admin"));
            admin.open(Target::postgres(QStringLiteral("postgres")));
            exec(admin, QStringLiteral("SELECT pg_terminate_backend(:pid)"), {{QStringLiteral("pid"), pid}});
        };
        esperas.clear();
        llamadas.clear();
        exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo SET Nota = 0 WHERE Id = 8"));
        exec(ctx->cnn, QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = NULL WHERE Id = 31"));
        const auto g = guardar(completa(true));
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        EXPECT_TRUE(cortada);
        EXPECT_TRUE(esperas.isEmpty());
        EXPECT_EQ(g->Nota, nota);
        EXPECT_EQ(siguienteNota(), nota + 1);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Saldo = :n"),
                         {{QStringLiteral("n"), nota}}),
                  4);
        EXPECT_DOUBLE_EQ(
            numero(QStringLiteral("SELECT SUM(CantidadAcumulada) FROM Tbl_Tmp_EfectivoAcumulado")),
            acumulado + 40);
        EXPECT_EQ(llamadas.filter(QStringLiteral("AlGuardar")).size(), 1);
    }
}

// A server restart drops every connection: the save reopens all it uses (the SAT units are read
// on CnnAne) and the sales after it go through too.
TEST_P(FallasVenta, AServerRestartMidRunReopensEveryConnection) {
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Productos SET UnidadSAT = 'H87'"));
    bool cortada = false;
    alMarcar = [&](const QString& marca) {
        if (marca != QLatin1String("3923") || cortada)
            return;
        cortada = true;
        if (instalacion->motor() == Engine::SQLite) {
            for (Connection* c : {&ctx->cnn, &ctx->CnnCom, &ctx->CnnAne})
                c->close();
            return;
        }
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        exec(admin,
             QStringLiteral(
                 "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname IN (:a, :b, :c) "
                 "AND pid <> pg_backend_pid()"),
             {{QStringLiteral("a"), ctx->cnn.target().location},
              {QStringLiteral("b"), ctx->CnnCom.target().location},
              {QStringLiteral("c"), ctx->CnnAne.target().location}});
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto g = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(text(scalar(ctx->cnn, QStringLiteral("SELECT Unidad FROM Tbl_App_Kardex WHERE Saldo = :n"),
                              {{QStringLiteral("n"), g->Nota}})),
                  QStringLiteral("Pieza"));
    }
    EXPECT_TRUE(cortada);
}

TEST_P(FallasVenta, ALostCommitAnswerDoesNotSaveTheSaleTwice) {
    const int nota = siguienteNota();
    bool cortada = false;
    alMarcar = [&](const QString& marca) {
        if (marca == QLatin1String("Commit") && !cortada) {
            cortada = true;
            ctx->cnn.close();
            throw DbError(QStringLiteral("se perdió la respuesta"), true);
        }
    };
    const auto g = guardar(completa(true));
    ASSERT_TRUE(g);
    EXPECT_TRUE(cortada);
    EXPECT_EQ(g->Nota, nota);
    EXPECT_EQ(siguienteNota(), nota + 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 1);
    EXPECT_TRUE(llamadas.contains(QStringLiteral("ImprimirTicket")));
}

// The server stored the sale and its answer was lost on the way: the sale is found stored and goes
// on to its ticket; with no server to ask, the cashier reads that it may be stored. A server slow
// to commit is still storing it when the connection drops: the sale waits for it, and is found.
TEST_P(FallasVenta, ASaleWhoseCommitAnswerIsLostIsFoundStored) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    using Corte = prueba::ProxyCorte::Corte;
    for (const Corte corte : {Corte::Respuesta, Corte::SinRegreso, Corte::EnCamino}) {
        SCOPED_TRACE(static_cast<int>(corte));
        auto proxy = std::make_unique<prueba::ProxyCorte>();
        proxy->desviar(ctx->cnn);
        std::unique_ptr<prueba::CommitLento> lento;
        if (corte == Corte::EnCamino)
            lento = std::make_unique<prueba::CommitLento>(ctx->cnn, 500);
        const int nota = siguienteNota();
        llamadas.clear();
        proxy->armar(corte);
        const auto g = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
        EXPECT_EQ(proxy->cortes(), 1);
        proxy.reset(); // sessions go straight to the server again
        if (corte != Corte::SinRegreso) {
            ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
            EXPECT_EQ(g->Nota, nota);
            EXPECT_TRUE(llamadas.contains(QStringLiteral("ImprimirTicket")));
        } else {
            EXPECT_FALSE(g);
            EXPECT_EQ(dialogos.lastMessage(), textoDeFalla(Falla::Incierta));
            EXPECT_FALSE(llamadas.contains(QStringLiteral("ImprimirTicket")));
        }
        Connection otra(QStringLiteral("otra"));
        otra.open(Target::postgres(nombreBase()));
        EXPECT_EQ(scalar(otra, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Id = :n"),
                         {{QStringLiteral("n"), nota}})
                      .toInt(),
                  1);
        EXPECT_EQ(scalar(otra, QStringLiteral("SELECT Notas FROM Tbl_App_Consecutivos")).toInt(), nota + 1);
    }
}

TEST_P(FallasVenta, AConnectionThatDoesNotComeBackStopsTheSaleWithNothingWritten) {
    const QString antes = foto();
    const bool lite = instalacion->motor() == Engine::SQLite;
    const QString archivo = nombreBase();
    auto devolver = [&] {
        if (lite) {
            QFile::rename(archivo + ".fuera", archivo);
            return;
        }
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        exec(admin, "ALTER DATABASE " + archivo + " ALLOW_CONNECTIONS true");
    };
    // Out of reach for good: the cashier is told so and keeps the ticket to charge it again.
    const QString mensaje =
        QString::fromUtf8(kNoGuardada) +
        (lite ? QStringLiteral("No se pudo abrir la base de datos. Revisa que su archivo y su carpeta estén "
                               "disponibles, y vuelve a cobrar la venta.")
              : QStringLiteral("No se pudo conectar con el servidor de la base de datos. Revisa la red y el "
                               "servidor, y vuelve a cobrar la venta."));
    for (const char* m : {"3925", "4346"}) {
        SCOPED_TRACE(m);
        alMarcar = [&, m = QString::fromLatin1(m)](const QString& marca) {
            if (marca != m)
                return;
            if (lite) {
                ctx->cnn.close();
                ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
                return;
            }
            Connection admin(QStringLiteral("admin"));
            admin.open(Target::postgres(QStringLiteral("postgres")));
            exec(admin, "ALTER DATABASE " + archivo + " ALLOW_CONNECTIONS false");
            exec(admin,
                 QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = :d"),
                 {{QStringLiteral("d"), archivo}});
        };
        esperas.clear();
        llamadas.clear();
        EXPECT_FALSE(guardar(completa(true)));
        devolver();
        EXPECT_EQ(dialogos.lastMessage(), mensaje);
        EXPECT_EQ(esperas, (QList<int>{1000, 2000, 3000, 4000, 5000, 6000}));
        EXPECT_EQ(llamadas.filter(QStringLiteral("Recarga")), llamadas); // no ending
        ctx->cnn.reopen();
        ctx->CnnCom.reopen();
        EXPECT_EQ(foto(), antes);
    }
}

// A server that freezes in the middle of a sale (it accepted, and never answers) is taken as a pulled
// cable once the session's limit for an answer has passed: the sale reconnects and is stored once; when
// every session opened again freezes too, the cashier is told the server cannot be reached, with nothing
// written.
TEST_P(FallasVenta, AServerThatFreezesMidSaleIsTakenAsAPulledCable) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no server";
    using Corte = prueba::ProxyCorte::Corte;
    const QString sinServidor =
        QString::fromUtf8(kNoGuardada) +
        QStringLiteral("No se pudo conectar con el servidor de la base de datos. Revisa "
                       "la red y el servidor, y vuelve a cobrar la venta.");
    for (const bool vuelve : {true, false}) {
        SCOPED_TRACE(vuelve ? "vuelve" : "no vuelve");
        const prueba::LimitesServidor limites(ctx->cnn, 10000, 60000, 0, 1500);
        auto proxy = std::make_unique<prueba::ProxyCorte>();
        proxy->desviar(ctx->cnn);
        const int nota = siguienteNota();
        alMarcar = [&](const QString& m) {
            if (m != QLatin1String("3923") || proxy->cortes() > 0)
                return;
            proxy->armar(Corte::Callado, &ctx->cnn);
            if (!vuelve)
                proxy->armar(Corte::CalladoAlAbrir);
        };
        esperas.clear();
        const auto g = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
        alMarcar = {};
        proxy.reset();
        comprobarDespues(g, nota, vuelve ? QString() : sinServidor);
        if (!vuelve) {
            EXPECT_EQ(esperas, (QList<int>{1000, 2000, 3000, 4000, 5000, 6000}));
        }
    }
}

// A server that freezes whole in the middle of a sale, every session the till holds: whatever the
// sessions opened again do (answer, never answer, open and then freeze), the cashier learns what
// became of the sale within one bound (the limit for an answer and one round of reconnection), and
// the till sells again afterwards. Closing the frozen sessions waits for nothing.
TEST_P(FallasVenta, AServerThatFreezesWholeMidSaleIsToldWithinOneBound) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no server";
    using Nuevas = prueba::ProxyCorte::Nuevas;
    // The round leaves a loaded machine room to open the sessions again and store the sale once
    // when the server answers them; the bound still tells a wait of minutes from one of seconds.
    constexpr int kRespuestaMs = 1500, kRondaMs = 6000;
    const QString sinServidor =
        QString::fromUtf8(kNoGuardada) +
        QStringLiteral("No se pudo conectar con el servidor de la base de datos. Revisa "
                       "la red y el servidor, y vuelve a cobrar la venta.");
    for (const Nuevas nuevas : {Nuevas::Atendidas, Nuevas::Sordas, Nuevas::Calladas}) {
        SCOPED_TRACE(static_cast<int>(nuevas));
        const prueba::LimitesServidor limites(ctx->cnn, 10000, 60000, 0, kRespuestaMs, kRondaMs);
        auto proxy = std::make_unique<prueba::ProxyCorte>();
        proxy->desviar(ctx->cnn);
        for (Connection* c : {&ctx->CnnCom, &ctx->CnnAne}) {
            c->reopen();
            // A statement kept prepared, which the driver would release on the frozen session.
            (void)scalar(*c, QStringLiteral("SELECT 1"));
        }
        // The round trips a session's own opening takes, which the server answers in the third case.
        const int antes = proxy->idas();
        Connection(QStringLiteral("medida")).open(ctx->cnn.target());
        const int idasAlAbrir = proxy->idas() - antes;
        const int nota = siguienteNota();
        std::optional<QElapsedTimer> desde;
        alMarcar = [&](const QString& m) {
            if (m != QLatin1String("3923") || desde)
                return;
            desde.emplace().start();
            proxy->armar(prueba::ProxyCorte::Corte::Congelado);
            proxy->alAbrir(nuevas, idasAlAbrir);
        };
        const auto g = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
        ASSERT_TRUE(desde);
        const qint64 tardo = desde->elapsed();
        alMarcar = {};
        EXPECT_LT(tardo, kRespuestaMs + kRondaMs + 5000) << "the cashier waited beyond the round's bound";
        proxy.reset();
        comprobarDespues(g, nota, nuevas == Nuevas::Atendidas ? QString() : sinServidor);
        // The till goes on selling.
        const auto otra = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
        ASSERT_TRUE(otra) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(otra->Nota, siguienteNota() - 1);
    }
}

// A refused row, a full disk or a read-only database fails the same way every time: one try, no
// reconnection, the fault named, nothing written.
TEST_P(FallasVenta, AStorageFaultIsToldAtOnceByName) {
    const QString antes = foto();
    QStringList marcas;
    alMarcar = [&](const QString& m) { marcas << m; };
    const auto intentarCon = [&](const std::function<void(bool)>& falla, Falla tipo) {
        marcas.clear();
        esperas.clear();
        falla(true);
        EXPECT_FALSE(guardar(completa(true)));
        falla(false);
        ASSERT_FALSE(marcas.isEmpty());
        EXPECT_EQ(marcas.count(marcas.front()), 1) << marcas.join(u' ').toStdString();
        EXPECT_TRUE(esperas.isEmpty());
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(kNoGuardada) + textoDeFalla(tipo));
        EXPECT_EQ(foto(), antes);
    };
    {
        SCOPED_TRACE("a sale number already stored");
        const int nota = siguienteNota();
        intentarCon(
            [&](bool poner) {
                if (poner)
                    insertar(QStringLiteral("Tbl_App_Saldos"), {{QStringLiteral("Id"), nota}});
                else
                    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Saldos WHERE Id = :n"),
                         {{QStringLiteral("n"), nota}});
            },
            Falla::Restriccion);
    }
    // The other kinds come from the engine's code (see the database layer's tests); here the save's
    // answer to each, on a step past the header.
    for (const Falla tipo : {Falla::DiscoLleno, Falla::SoloLectura, Falla::EntradaSalida}) {
        SCOPED_TRACE(textoDeFalla(tipo).toStdString());
        intentarCon(
            [&](bool poner) {
                alMarcar = [&, poner](const QString& m) {
                    marcas << m;
                    if (poner && m == QLatin1String("4346"))
                        throw DbError(QStringLiteral("falla de prueba"), tipo);
                };
            },
            tipo);
    }
}

// A value the storage refuses is told by its field, and a stock by its product too: the engine's own
// refusal, tried once, nothing written.
TEST_P(FallasVenta, ARefusedAmountIsToldByItsFieldAndProduct) {
    const struct {
        const char* caso;
        const char* poner;
        const char* quitar;
        const char* mensaje;
    } casos[] = {
        {"the cashier's accumulated cash past the cap",
         "INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (:u, 9999999999)",
         "DELETE FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = :u",
         "El valor de CantidadAcumulada está fuera del rango permitido (de -9,999,999,999.99 a "
         "9,999,999,999.99)."},
        {"a stock past the cap", "UPDATE Tbl_App_Productos SET Existencia = -9999999999.5 WHERE Id = 1",
         "UPDATE Tbl_App_Productos SET Existencia = 100 WHERE Id = 1",
         "Producto \"Producto 1\": El valor de Existencia está fuera del rango permitido (de "
         "-9,999,999,999.99 a 9,999,999,999.99)."},
    };
    const auto escribir = [&](const char* sql) {
        const QString texto = QString::fromUtf8(sql);
        exec(ctx->cnn, texto,
             texto.contains(QStringLiteral(":u")) ? Params{{QStringLiteral("u"), ctx->ConfUsuario}}
                                                  : Params{});
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escribir(c.poner);
        const QString antes = foto();
        QStringList marcas;
        alMarcar = [&](const QString& m) { marcas << m; };
        esperas.clear();
        EXPECT_FALSE(guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
        alMarcar = {};
        EXPECT_EQ(marcas.count(marcas.value(0)), 1) << marcas.join(u' ').toStdString();
        EXPECT_TRUE(esperas.isEmpty());
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(kNoGuardada) + QString::fromUtf8(c.mensaje));
        EXPECT_EQ(foto(), antes);
        escribir(c.quitar);
    }
}

TEST_P(FallasVenta, ReconnectionWaitsOneSecondMoreEachTime) {
    const bool lite = instalacion->motor() == Engine::SQLite;
    if (!lite)
        GTEST_SKIP() << "the file stands for the unreachable server";
    const QString archivo = nombreBase();
    ctx->cnn.close();
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
    QList<int> vistas;
    // The database comes back during the third wait.
    EXPECT_TRUE(IntentarReconexion(*ctx, [&](int ms) {
        vistas << ms;
        if (vistas.size() == 3)
            QFile::rename(archivo + ".fuera", archivo);
    }));
    EXPECT_EQ(vistas, (QList<int>{1000, 2000, 3000}));
    EXPECT_TRUE(ctx->cnn.isOpen() && ctx->CnnCom.isOpen());
}

// Another program holds the file's write lock past every try: the cashier reads that the database
// is busy, not that the connection failed, and nothing of the sale is stored.
TEST_P(FallasVenta, ASaleBehindAnotherProgramHoldingTheFileIsToldItIsALock) {
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "a server's lock waits are not bounded by a busy timeout";
    const QString antes = foto();
    exec(ctx->cnn, QStringLiteral("PRAGMA busy_timeout = 20"));
    Connection otro(QStringLiteral("otro"));
    otro.open(ctx->cnn.target());
    exec(otro, QStringLiteral("BEGIN IMMEDIATE"));
    esperas.clear();
    EXPECT_FALSE(guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
    exec(otro, QStringLiteral("ROLLBACK"));
    EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(kBloqueo));
    EXPECT_EQ(esperas, QList<int>(9, 500));
    EXPECT_EQ(foto(), antes);
}

// A till cut off the network at its COMMIT leaves its session on the server, holding the sale's
// rows (the notes' counter among them), with nobody to end it. The server ends it at its limit for a
// session idle in a transaction, and another till's sale, which waited on those rows a try at a
// time, is stored; the cut till's sale is stored once, or told it may be.
TEST_P(FallasVenta, ATillCutOffAtItsCommitStopsNoOtherTill) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no session the server keeps for a workstation gone";
    const prueba::LimitesServidor limites(ctx->cnn, 200, 1000);
    prueba::ProxyCorte proxy;
    proxy.desviar(ctx->cnn);
    std::optional<TVentaGuardada> otraVenta;
    QString error;
    std::thread otraCaja([&] {
        try {
            const std::unique_ptr<TContexto> otra = instalacion->abrir();
            otra->ConfUsuario = ctx->ConfUsuario;
            otra->ConfTipoCambio = ctx->ConfTipoCambio;
            otra->ConfLimiteEfectivo = 0;
            // Sells once the first till is gone.
            while (proxy.cortes() == 0)
                QThread::yieldCurrentThread();
            otraVenta = TGuardaVenta(*otra, TAccionesVenta{})
                            .GuardaVenta(venta({renglon(QStringLiteral("3"), 1, 10)}, 10));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    });
    proxy.armar(prueba::ProxyCorte::Corte::Desaparece);
    const auto cortada = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
    otraCaja.join();
    EXPECT_EQ(proxy.cortes(), 1);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(otraVenta) << "the other till's sale was not stored";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Id = :n"),
                     {{QStringLiteral("n"), otraVenta->Nota}}),
              1);
    if (cortada)
        EXPECT_NE(cortada->Nota, otraVenta->Nota);
    else
        EXPECT_EQ(dialogos.lastMessage(), textoDeFalla(Falla::Incierta));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), cortada ? 2 : 1);
}

// Another session holds one of the sale's rows past every try: on a server each try waits up to the
// lock-wait limit, the cashier reads the counter step's own message only when the counter was the row
// held, the busy database otherwise, never the server's words, and nothing of the sale is stored.
TEST_P(FallasVenta, ASaleBehindASessionHoldingItsRowsIsToldItIsALock) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's lock is the next test's";
    const prueba::LimitesServidor limites(ctx->cnn, 50, 60000);
    const struct {
        const char* tomada;
        const char* mensaje;
    } casos[] = {
        {"SELECT Notas FROM Tbl_App_Consecutivos FOR UPDATE", kConsecutivo},
        {"SELECT Id FROM Tbl_App_Productos WHERE Id = 1 FOR UPDATE", kBloqueo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tomada);
        const QString antes = foto();
        Connection otro(QStringLiteral("otro"));
        otro.open(ctx->cnn.target());
        exec(otro, QStringLiteral("BEGIN"));
        exec(otro, QString::fromLatin1(c.tomada));
        esperas.clear();
        EXPECT_FALSE(guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
        exec(otro, QStringLiteral("ROLLBACK"));
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(esperas, QList<int>(9, 500));
        EXPECT_EQ(foto(), antes);
    }
}

// The log cannot be written once the sale's transaction is open (a disk that fills, a folder that
// drops): the sale is stored all the same, and the cashier is told once, after its transaction ended,
// also when a try of it was rolled back.
TEST_P(FallasVenta, ALogThatFailsMidSaleIsToldAfterTheSaleIsStored) {
    const struct {
        const char* fallaUnaVez; // a step whose first try fails on a lock; nullptr: none
    } casos[] = {{nullptr}, {"3926"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fallaUnaVez ? c.fallaUnaVez : "sin falla");
        const QString ruta = instalacion->raiz() + QStringLiteral("log%1/").arg(&c - casos);
        ASSERT_TRUE(QDir().mkpath(ruta));
        ctx->RutaInstalacion = ruta;
        bool fallo = false;
        alMarcar = [&](const QString& m) {
            if (m == QLatin1String("3923")) { // a folder where the log was
                QFile::remove(RutaLogVentas(*ctx));
                ASSERT_TRUE(QDir().mkpath(RutaLogVentas(*ctx)));
            }
            if (c.fallaUnaVez && m == QLatin1String(c.fallaUnaVez) && !std::exchange(fallo, true))
                throw DbError(QStringLiteral("falla de prueba"), false, true);
        };
        const qsizetype mostrados = dialogos.messages().size();
        const auto g = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
        ASSERT_TRUE(g);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Id = :n"),
                         {{QStringLiteral("n"), g->Nota}}),
                  1);
        const QStringList nuevos = dialogos.messages().mid(mostrados);
        ASSERT_EQ(nuevos.size(), 1) << nuevos.join(u'\n').toStdString();
        EXPECT_TRUE(nuevos[0].startsWith(QStringLiteral("Error al escribir en el log: ")));
        EXPECT_TRUE(nuevos[0].contains(QStringLiteral(". La venta se guardó; "))) << nuevos[0].toStdString();
    }
    alMarcar = {};
}

// The log's box follows a sale that was not stored: it says so, never that sales go on being stored.
TEST_P(FallasVenta, ALogThatFailsBeforeASaleNotStoredSaysItWasNot) {
    ctx->RutaInstalacion = instalacion->raiz() + QStringLiteral("sin/log/");
    alMarcar = [&](const QString& m) {
        if (m == QLatin1String("3926"))
            throw DbError(QStringLiteral("falla de prueba"));
    };
    const qsizetype mostrados = dialogos.messages().size();
    const double notas = numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos"));
    EXPECT_FALSE(guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
    alMarcar = {};
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), notas);
    const QStringList nuevos = dialogos.messages().mid(mostrados);
    const auto delLog = std::find_if(nuevos.begin(), nuevos.end(), [](const QString& m) {
        return m.startsWith(QStringLiteral("Error al escribir en el log: "));
    });
    ASSERT_NE(delLog, nuevos.end()) << nuevos.join(u'\n').toStdString();
    EXPECT_TRUE(delLog->contains(QStringLiteral(". La venta no se guardó; "))) << delLog->toStdString();
    EXPECT_FALSE(delLog->contains(QStringLiteral("se siguen guardando")));
    // Told after the sale's own failure, not before it.
    EXPECT_EQ(delLog, nuevos.end() - 1) << nuevos.join(u'\n').toStdString();
}

QUVO_MOTORES(FallasVenta);

class LogVentas : public prueba::VentasPrueba {};

TEST_P(LogVentas, LinesAreAppendedWithTheirTimeInAnsi) {
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "the log does not depend on the engine";
    QFile::remove(RutaLogVentas(*ctx));
    platform::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(7, 8, 9)));
    GuardarLog(*ctx, QString::fromUtf8("Terminó proceso de venta."));
    GuardarLog(*ctx, QString());
    platform::Clock::set({});
    QFile f(RutaLogVentas(*ctx));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("2026-05-04 07:08:09 - Termin\xf3 proceso de venta.\r\n"
                                      "2026-05-04 07:08:09 - \r\n"));
    EXPECT_TRUE(dialogos.messages().isEmpty());

    // A log that cannot be written says so and the caller goes on.
    ctx->RutaInstalacion = instalacion->raiz() + QStringLiteral("no/existe/");
    GuardarLog(*ctx, QStringLiteral("x"));
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("Error al escribir en el log: ")));
    // Said once: a full disk fails every line of every sale.
    for (int i = 0; i < 3; ++i)
        GuardarLog(*ctx, QStringLiteral("y"));
    EXPECT_EQ(dialogos.messages().size(), 1);
}

// The log stays open between writes: one moved away or deleted meanwhile is made again, and the
// moved one keeps only what was written before.
TEST_P(LogVentas, ALogMovedOrDeletedBetweenWritesIsMadeAgain) {
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "the log does not depend on the engine";
    const QString ruta = RutaLogVentas(*ctx);
    const QString movido = ruta + QStringLiteral(".anterior");
    QFile::remove(ruta);
    const QDateTime hora(QDate(2026, 5, 4), QTime(7, 8, 9));
    const auto leer = [](const QString& r) {
        QFile f(r);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
    };
    GuardarLog(*ctx, {QStringLiteral("uno")}, hora);
    ASSERT_TRUE(QFile::rename(ruta, movido));
    GuardarLog(*ctx, {QStringLiteral("dos")}, hora);
    EXPECT_EQ(leer(movido), QByteArray("2026-05-04 07:08:09 - uno\r\n"));
    EXPECT_EQ(leer(ruta), QByteArray("2026-05-04 07:08:09 - dos\r\n"));
    ASSERT_TRUE(QFile::remove(ruta));
    GuardarLog(*ctx, {QStringLiteral("tres"), QStringLiteral("cuatro")}, hora.addSecs(1));
    EXPECT_EQ(leer(ruta), QByteArray("2026-05-04 07:08:10 - tres\r\n2026-05-04 07:08:10 - cuatro\r\n"));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

QUVO_MOTORES(LogVentas);

} // namespace
