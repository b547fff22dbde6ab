/*
 * Checks the cash flow, the profit and tax figures, the depreciation of assets and the general
 * balance with its stored snapshots. The balance of a date is read from history tables, which
 * GuardarInstantaneasBalance feeds with rows stamped with the current time. Tests that save
 * snapshots therefore fix platform::Clock first and then look the rows up by that exact time. The
 * rest read the PruebaBalance data, or write a day of their own outside its month.
 */
#include "BalanceMes.h"
#include "DatosPrueba.h"
#include "VentasMes.h"
#include "cash/Retiros.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "reports/ConsultaReporte.h"
#include "reports/RepBalanceGeneral.h"
#include "reports/RepFlujoEfectivo.h"
#include "reports/RepVentasXFamilia.h"
#include "shell/Contexto.h"
#include "support/Filas.h"

using platform::report::ReportData;

namespace {

// The value drops by (price - resale) / life for each month: 120000 less 10 x 90000 / 60 leaves
// 105000. It never goes under the resale price, and a negative number of months counts as none.
TEST(ValorActivo, BajaEnLineaRectaHastaElPrecioDeReventa) {
    const struct {
        double precio, reventa;
        int vida, meses;
        double valor;
    } casos[] = {
        {120000, 30000, 60, 10, 105000},
        {5000, 1000, 12, 0, 5000},
        {1000, 0, 3, 1, 666.67},
        // Past its life the value stays at the resale price; a life of 0 keeps the price.
        {12000, 2000, 24, 24, 2000},
        {12000, 2000, 24, 41, 2000},
        {3000, 500, 0, 5, 3000},
        {3000, 500, 12, -2, 3000},
    };
    // EXPECT_DOUBLE_EQ allows almost no difference, so the function has to round to cents: 1000
    // less a third is expected as 666.67 and not as 666.666...
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ValorActivo(c.precio, c.reventa, c.vida, c.meses), c.valor)
            << c.vida << " " << c.meses;
    // Counts changes of calendar month, not full months: one day from 31 March to 1 April gives 1,
    // thirty days within March give 0, and June 2023 to November 2026 gives 3 x 12 + 5 = 41.
    EXPECT_EQ(MesesEntre(QDate(2026, 3, 31), QDate(2026, 4, 1)), 1);
    EXPECT_EQ(MesesEntre(QDate(2026, 3, 1), QDate(2026, 3, 31)), 0);
    EXPECT_EQ(MesesEntre(QDate(2023, 6, 15), QDate(2026, 11, 15)), 41);
}

class RepFlujoBalanceTest : public prueba::PruebaBalance {
protected:
    // The clock is set through a static call and would outlive the fixture, so it is put back here
    // to keep a fixed time from reaching the next test.
    void TearDown() override {
        platform::Clock::set({});
        PruebaBalance::TearDown();
    }
    // Runs a query whose :f is bound to `cuando`. The queries compare Fecha for equality, so they
    // find only the rows of a run made with the clock at that very moment.
    QStringList instantaneas(const QString& sql, const QDateTime& cuando, const QStringList& campos) {
        QSqlQuery q = platform::db::exec(ctx->cnn, sql, {{QStringLiteral("f"), cuando}});
        return prueba::filas(platform::report::Dataset::fromQuery(q), campos);
    }
    // Merchandise rows and payables/receivables rows stamped `cuando`.
    QStringList mercancias(const QDateTime& cuando) {
        return instantaneas(
            QStringLiteral("SELECT Familia, Total FROM Tbl_Hist_Mercancias WHERE Fecha = :f ORDER BY Id"),
            cuando, {"Familia", "Total"});
    }
    QStringList saldos(const QDateTime& cuando) {
        return instantaneas(
            QStringLiteral("SELECT SaldoXPagar, SaldoXCobrar FROM Tbl_Hist_CuentasXPagarXCobrar "
                           "WHERE Fecha = :f ORDER BY Id"),
            cuando, {"SaldoXPagar", "SaldoXCobrar"});
    }
};

TEST_P(RepFlujoBalanceTest, FlujoDeEfectivoPorPeriodo) {
    const struct {
        QDate desde, hasta;
        QStringList grafica, ventas, movimientos, pagos, proveedores;
    } casos[] = {
        // The movement of a category that no longer exists counts under an empty name.
        {kDesde,
         kHasta,
         {"Renta|1|500.00", "Servicios|2|174.00", "Otros ingresos|3|200.00", "null|9|10.00"},
         {"87.80"},
         {"null|9|Varios|-10.00", "Otros ingresos|3|Venta de cajas|200.00", "Renta|1|Renta local|-500.00",
          "Servicios|2|Luz|-116.00", "Servicios|2|Agua|-58.00"},
         {"41.40"},
         {"150.00"}},
        // A period without movements: empty lists and one row of empty sums.
        {QDate(2026, 9, 1), QDate(2026, 9, 30), {}, {"null"}, {}, {"null"}, {"null"}},
    };
    // The chart shows amounts without sign and groups what the movements list apart: Luz -116.00
    // and Agua -58.00 become 174.00 for Servicios.
    for (const auto& c : casos) {
        ReportData d;
        DatosFlujoEfectivo(*ctx, c.desde, c.hasta, d);
        EXPECT_EQ(prueba::filas(d, "FDGrafica", {"Categoria", "IdCategoria", "total"}), c.grafica);
        EXPECT_EQ(prueba::filas(d, "FDFlujoVentas", {"totalventas"}), c.ventas);
        EXPECT_EQ(
            prueba::filas(d, "FDFlujoMovimientos", {"B.Categoria", "A.Categoria", "Titulo", "Cantidad"}),
            c.movimientos);
        // The sum of what was applied to credits in the period, 24.80 + 11.60 + 5.00 = 41.40. A
        // receipt that applied nothing, such as the one of 50.00, does not count.
        EXPECT_EQ(prueba::filas(d, "FDPagosCredito", {"total"}), c.pagos);
        EXPECT_EQ(prueba::filas(d, "FDKardexCXP", {"total"}), c.proveedores);
        EXPECT_EQ(d.variable(QStringLiteral("fecha1")).toString(),
                  c.desde.toString(QStringLiteral("dd/MM/yyyy")));
    }
}

// A day of a shop: a cash sale, a card sale, two withdrawals (one while withdrawals go to the
// expenses, one while they do not) and a layaway deposit. The cash flow counts both sales as sales
// not on credit and the withdrawal only as the expense it was written as; the layaway deposit is
// none of its figures. The profit is the price with taxes less the cost, or both before IVA.
TEST_P(RepFlujoBalanceTest, UnDiaDeVentasRetirosYAbonoEnElFlujoYLaGanancia) {
    // A day well after the fixture month, so that the figures come only from the rows written
    // below.
    const QDate dia(2027, 1, 15);
    // The withdrawals are registered without a date, so the clock must already stand on this day
    // for them to fall in the report.
    platform::Clock::set(QDateTime(dia, QTime(12, 0)));
    prueba::escribirVenta(
        ctx->cnn, {90, QDateTime(dia, QTime(10, 0)), 1, 0, {{1, 2}}, prueba::VentaMes::Efectivo, {}, false});
    prueba::escribirVenta(
        ctx->cnn, {91, QDateTime(dia, QTime(11, 0)), 1, 0, {{3, 1}}, prueba::VentaMes::Tarjeta, {}, false});
    // The setting is read when a withdrawal is registered, so it has to change between the two
    // calls: the 200 is also written as an expense, the 50 is not.
    ctx->ConfRetirosAEgresos = QStringLiteral("1");
    TRetiros(*ctx).RegistrarRetiro({200, false, QStringLiteral("Ana"), 1});
    ctx->ConfRetirosAEgresos = QStringLiteral("0");
    TRetiros(*ctx).RegistrarRetiro({50, false, QStringLiteral("Ana"), 2});
    // The layaway deposit as the layaway window writes it.
    prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_SaldosPagosApartados"),
                     {{QStringLiteral("Id"), 90},
                      {QStringLiteral("Apartado"), 1},
                      {QStringLiteral("Cliente"), 20},
                      {QStringLiteral("Usuario"), 1},
                      {QStringLiteral("Tipo"), QStringLiteral("Abono")},
                      {QStringLiteral("Total"), 5.0},
                      {QStringLiteral("Fecha"), QDateTime(dia, QTime(12, 30))}});
    // Both withdrawals are recorded whatever the setting says; it decides only about the expense.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRetiros")).toInt(), 2);

    ReportData flujo;
    DatosFlujoEfectivo(*ctx, dia, dia, flujo);
    // 23.20 in cash plus 24.80 by card. The deposit of 5.00 is left out.
    EXPECT_EQ(prueba::filas(flujo, "FDFlujoVentas", {"totalventas"}), QStringList{"48.00"});
    EXPECT_EQ(prueba::filas(flujo, "FDFlujoMovimientos", {"B.Categoria", "Titulo", "Cantidad"}),
              QStringList{"Renta|Retiro de Efectivo en Caja|-200.00"});
    EXPECT_EQ(prueba::filas(flujo, "FDGrafica", {"Categoria", "total"}), QStringList{"Renta|200.00"});
    EXPECT_EQ(prueba::filas(flujo, "FDPagosCredito", {"total"}), QStringList{"null"});
    EXPECT_EQ(prueba::filas(flujo, "FDKardexCXP", {"total"}), QStringList{"null"});

    // With taxes, Refresco sells for 23.20 and costs 2 x 5.00, a profit of 13.20. Before IVA both
    // sides are divided by 1.16: 20.00 less 8.62 gives 11.38.
    const struct {
        TGananciasPor por;
        QStringList filas;
    } casos[] = {
        {TGananciasPor::Familia, {"Galletas|24.80|14.80", "Refresco|23.20|13.20"}},
        {TGananciasPor::FamiliaAntesIVA, {"Galletas|20.00|11.38", "Refresco|20.00|11.38"}},
    };
    for (const auto& c : casos) {
        ReportData ganancias;
        DatosGanancias(*ctx, {dia, dia, std::nullopt, false, c.por}, ganancias);
        EXPECT_EQ(prueba::filas(ganancias, "FDVentasFamilia", {"producto", "total", "ganancia"}), c.filas);
    }
}

TEST_P(RepFlujoBalanceTest, ImpuestosDeLasVentasJuntoALosMovimientos) {
    ReportData d;
    DatosEgresosIVA(*ctx, kDesde, kHasta, d);
    // The columns must add up: 130.00 + 14.40 + 1.60 = 146.00.
    EXPECT_EQ(prueba::filas(d, "DsVentasIVA", {"SubTotalK", "totalIvaK", "TotalIEPSK", "Total"}),
              QStringList{"130.00|14.40|1.60|146.00"});
    EXPECT_EQ(prueba::filas(d, "FDFlujoMovimientos", {"Titulo", "SubTotal", "IVA"}).first(),
              QStringLiteral("Varios|-10.00|0.00"));
}

TEST_P(RepFlujoBalanceTest, BalanceDeUnaFechaLeeLaUltimaFilaDeCadaHistoria) {
    const struct {
        QDate fecha;
        QStringList mercancias, activos, bancos, pasivos, cuentas;
        QString fechaRep;
    } casos[] = {
        // The asset bought in the same month keeps its price; the one bought later is not listed.
        {QDate(2026, 11, 15),
         {"Bebidas|120.00", "Panadería|50.00"},
         {"Camioneta|105000.00", "Computadora|2000.00", "Báscula|3000.00", "Vitrina|5000.00"},
         {"Banorte|0123|1500.00", "Inbursa|9876|null"},
         {"Préstamo|48000.00", "Tarjeta empresarial|null"},
         {"400.00|60.00"},
         "15/nov/2026"},
        // A day without merchandise snapshot shows no value for any family.
        {QDate(2026, 10, 31),
         {"Bebidas|null", "Panadería|null"},
         {"Camioneta|106500.00", "Computadora|2000.00"},
         {"Banorte|0123|null", "Inbursa|9876|null"},
         {"Préstamo|50000.00", "Tarjeta empresarial|null"},
         {},
         "31/oct/2026"},
    };
    // Camioneta loses 1500 between the two dates, one month of its straight line, while
    // Computadora stays at 2000.00. Banks and debts take their latest row up to the date, so the
    // loan goes from 50000.00 to 48000.00, and those with no row yet are listed with null.
    for (const auto& c : casos) {
        ReportData d;
        DatosBalanceGeneral(*ctx, c.fecha, d);
        EXPECT_EQ(prueba::filas(d, "FDMercancias", {"Nombre", "ValorM"}), c.mercancias);
        EXPECT_EQ(prueba::filas(d, "FDActivos", {"Nombre", "Valor"}), c.activos);
        EXPECT_EQ(prueba::filas(d, "FDBancos", {"Banco", "Cuenta", "SaldoM"}), c.bancos);
        EXPECT_EQ(prueba::filas(d, "FDPasivos", {"Nombre", "SaldoM"}), c.pasivos);
        // Unlike the banks, a date without a payables snapshot gives no row at all, not a row of
        // nulls.
        EXPECT_EQ(prueba::filas(d, "FDCuentasXPagarXCobrar", {"SaldoXPagar", "SaldoXCobrar"}), c.cuentas);
        EXPECT_EQ(d.variable(QStringLiteral("FechaRep")).toString(), c.fechaRep);
    }
}

TEST_P(RepFlujoBalanceTest, CadaCorridaGuardaSusInstantaneasYElBalanceDeHoyLasLee) {
    const QDateTime ahora(kHasta, QTime(18, 0));
    platform::Clock::set(ahora);
    // The run's merchandise value, then the day's first snapshot, then only the run's.
    EXPECT_TRUE(GuardarInstantaneasBalance(*ctx));
    // The first run of a day writes the two families twice, four rows with the same time; the
    // payables get a single row.
    EXPECT_EQ(mercancias(ahora), QStringList({"1|50.00", "2|50.00", "1|50.00", "2|50.00"}));
    // The receivable is what the customers owe, 11.60 + 7.00 = 18.60.
    EXPECT_EQ(saldos(ahora), QStringList{"450.50|18.60"});
    // A minute later is still the same day but another Fecha, so the second run can be looked up
    // on its own and must show just its two rows.
    const QDateTime despues = ahora.addSecs(60);
    platform::Clock::set(despues);
    EXPECT_TRUE(GuardarInstantaneasBalance(*ctx));
    EXPECT_EQ(mercancias(despues), QStringList({"1|50.00", "2|50.00"}));

    ReportData d;
    // By now each family has three rows on this day. The balance must take one of them, since
    // adding them would show 150.00 instead of 50.00.
    DatosBalanceGeneral(*ctx, kHasta, d);
    EXPECT_EQ(prueba::filas(d, "FDMercancias", {"Nombre", "ValorM"}),
              QStringList({"Bebidas|50.00", "Panadería|50.00"}));
    EXPECT_EQ(prueba::filas(d, "FDCuentasXPagarXCobrar", {"SaldoXPagar", "SaldoXCobrar"}),
              QStringList{"450.50|18.60"});
}

// A server restart (or a closed file) just before the run: its snapshots are written once.
TEST_P(RepFlujoBalanceTest, LasInstantaneasSeGuardanUnaVezTrasPerderLaSesion) {
    const QDateTime ahora(kHasta, QTime(18, 0));
    platform::Clock::set(ahora);
    // Lost before the run starts, so saving has to recover the session by itself. Four rows and
    // one payables row are those of a normal first run; more would mean that the retry had written
    // twice.
    prueba::perderSesion(ctx->cnn);
    EXPECT_TRUE(GuardarInstantaneasBalance(*ctx));
    EXPECT_EQ(mercancias(ahora), QStringList({"1|50.00", "2|50.00", "1|50.00", "2|50.00"}));
    EXPECT_EQ(saldos(ahora), QStringList{"450.50|18.60"});
}

TEST_P(RepFlujoBalanceTest, UnaFallaDeLasCuentasSoloAvisaYCualquierOtraNoGuardaNada) {
    const QDateTime ahora(kHasta, QTime(18, 0));
    platform::Clock::set(ahora);
    // The first table affects only the payables: the call returns false and the merchandise stays
    // saved. The second makes the call throw, and nothing it wrote may remain.
    const struct {
        const char* tabla;
        bool lanza, saldosGuardados;
        QStringList mercancias, saldos;
    } casos[] = {
        {"TblCtrl_CuentasxPagar", false, false, {"1|50.00", "2|50.00", "1|50.00", "2|50.00"}, {}},
        {"Tbl_App_Consecutivos", true, false, {}, {}},
    };
    for (const auto& c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        // Renaming the table makes the database itself fail, and the data survives to be used
        // again.
        sql(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" RENAME TO Tbl_Fuera"));
        bool guardados = true;
        bool lanzo = false;
        // Only DbError is expected; an exception of another type leaves the loop and fails the
        // test.
        try {
            guardados = GuardarInstantaneasBalance(*ctx);
        } catch (const platform::db::DbError&) {
            lanzo = true;
        }
        // The name goes back before the checks, and before the next case, which uses the same
        // temporary name.
        sql(QStringLiteral("ALTER TABLE Tbl_Fuera RENAME TO ") + tabla);
        EXPECT_EQ(lanzo, c.lanza) << c.tabla;
        // After an exception there is no returned value, and guardados still holds its initial
        // true.
        if (!lanzo) {
            EXPECT_EQ(guardados, c.saldosGuardados) << c.tabla;
        }
        EXPECT_EQ(mercancias(ahora), c.mercancias) << c.tabla;
        EXPECT_EQ(saldos(ahora), c.saldos) << c.tabla;
        // Both cases use the same time, so the rows of this one must go, and the stored date with
        // them, for the next case to start as the first run of the day.
        sql(QStringLiteral("DELETE FROM Tbl_Hist_Mercancias WHERE Fecha = :f"),
            {{QStringLiteral("f"), ahora}});
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FechaActual = NULL"));
    }
}

QUVO_MOTORES(RepFlujoBalanceTest);

} // namespace
