#include "VentasPrueba.h"
#include "platform/db/Transaction.h"
#include "support/ProcesoPrueba.h"

#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

constexpr double kApertura = 100000;

// Sale saves run by other processes on the test's installation: killed at random points, or
// two at once as two workstations.
class ProcesoVenta : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        for (int p = 1; p <= 3; ++p)
            producto(p, {{QStringLiteral("Existencia"), kApertura}, {QStringLiteral("Grabable"), false}});
    }

    prueba::ProcesoPrueba iniciar(int usuario, int ventas, bool marcas) {
        return {QUVO_VENTA_PROCESO,
                *instalacion,
                {QString::number(usuario), QString::number(ventas),
                 marcas ? QStringLiteral("1") : QStringLiteral("0")}};
    }

    // The lines the process wrote: counts marks and keeps saved notes.
    static void leer(const QStringList& lineas, int& marcas, QList<int>& notas) {
        for (const QString& linea : lineas) {
            if (linea.startsWith(QLatin1String("m ")))
                ++marcas;
            else if (linea.startsWith(QLatin1String("ok ")))
                notas << linea.mid(3).toInt();
            else
                ADD_FAILURE() << linea.toStdString();
        }
    }

    // The server sessions on this installation's databases (none for files).
    QSet<qint64> sesiones() {
        QSet<qint64> s;
        if (instalacion->motor() != Engine::PostgreSQL)
            return s;
        for (const QVariantList& r : rowValues(
                 ctx->cnn, QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname IN (:a, :b, :c)"),
                 {{QStringLiteral("a"), ctx->cnn.target().location},
                  {QStringLiteral("b"), ctx->CnnCom.target().location},
                  {QStringLiteral("c"), ctx->CnnAne.target().location}}))
            s.insert(r.value(0).toLongLong());
        return s;
    }

    // A killed till's server sessions outlive it until the server notices, and the last may still
    // be committing a sale: what is read is read once they are gone.
    void esperarFin(const QSet<qint64>& propias) {
        while (!(sesiones() - propias).isEmpty())
            QThread::yieldCurrentThread();
    }

    // The database holds whole sales only: integrity, numbers without gaps or repeats, three
    // lines per header and none without one, stock and cash that add up. All of it read in one
    // snapshot, so the counter and the notes it numbers are seen as one commit left them.
    void verificar(int minimo, int maximo) {
        const Transaction lectura(ctx->cnn, Transaction::Modo::Lectura);
        if (instalacion->motor() == Engine::SQLite) {
            EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        const auto r =
            first(ctx->cnn, QStringLiteral("SELECT COUNT(*), COALESCE(MIN(Id), 1), COALESCE(MAX(Id), 0) "
                                           "FROM Tbl_App_Saldos"));
        const int n = r->value(0).toInt();
        EXPECT_GE(n, minimo);
        EXPECT_LE(n, maximo);
        EXPECT_EQ(r->value(1).toInt(), 1);
        EXPECT_EQ(r->value(2).toInt(), n);
        EXPECT_EQ(siguienteNota(), n + 1);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos S WHERE (SELECT COUNT(*) FROM "
                                        "Tbl_App_Kardex K WHERE K.Saldo = S.Id) <> 3")),
                  0);
        EXPECT_EQ(
            numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex K WHERE NOT EXISTS (SELECT 1 FROM "
                                  "Tbl_App_Saldos S WHERE S.Id = K.Saldo)")),
            0);
        for (int p = 1; p <= 3; ++p)
            EXPECT_DOUBLE_EQ(existencia(p) + numero(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM "
                                                                   "Tbl_App_Kardex WHERE Codigo = :p"),
                                                    {{QStringLiteral("p"), p}}),
                             kApertura)
                << "producto " << p;
        EXPECT_DOUBLE_EQ(
            numero(QStringLiteral("SELECT COALESCE(SUM(EfectivoPagado), 0) FROM Tbl_App_Saldos")),
            numero(QStringLiteral("SELECT COALESCE(SUM(CantidadAcumulada), 0) FROM "
                                  "Tbl_Tmp_EfectivoAcumulado")));
    }
};

TEST_P(ProcesoVenta, KilledAtRandomPointsLeavesOnlyWholeSales) {
    const quint32 semilla = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "semilla " << semilla);
    QRandomGenerator azar(semilla);
    QList<int> guardadas;
    // A restart on the server opens three connections: fewer rounds keep both runs short.
    const int muertes = instalacion->motor() == Engine::SQLite ? 25 : 12;
    const QSet<qint64> propias = sesiones();
    for (int k = 1; k <= muertes; ++k) {
        prueba::ProcesoPrueba p = iniciar(1, 0, true);
        // A sale passes about eight marks: kill anywhere in the first few sales.
        const int objetivo = static_cast<int>(azar.bounded(1, 30));
        p.esperar([&] { return p.resto(QLatin1String("m ")).size() >= objetivo; });
        ASSERT_TRUE(p.corriendo()) << p.errores().toStdString();
        ASSERT_TRUE(p.matar());
        esperarFin(propias);
        int marcas = 0;
        leer(p.lineas(), marcas, guardadas);
        // A sale may have been stored just before its "ok" was written.
        verificar(int(guardadas.size()), int(guardadas.size()) + k);
    }
    EXPECT_EQ(QSet<int>(guardadas.begin(), guardadas.end()).size(), guardadas.size());
}

TEST_P(ProcesoVenta, TwoStationsSavingAtOnceGetTheirOwnNumbers) {
    constexpr int kVentas = 20;
    prueba::ProcesoPrueba a = iniciar(1, kVentas, false), b = iniciar(2, kVentas, false);
    int marcas = 0;
    QList<int> notasA, notasB;
    leer(a.terminar(), marcas, notasA);
    leer(b.terminar(), marcas, notasB);
    EXPECT_EQ(notasA.size(), kVentas);
    EXPECT_EQ(notasB.size(), kVentas);
    QSet<int> todas(notasA.begin(), notasA.end());
    todas.unite(QSet<int>(notasB.begin(), notasB.end()));
    EXPECT_EQ(todas.size(), 2 * kVentas);
    verificar(2 * kVentas, 2 * kVentas);
    EXPECT_DOUBLE_EQ(existencia(2), kApertura - 2 * 2 * kVentas);
}

QUVO_MOTORES(ProcesoVenta);

} // namespace
