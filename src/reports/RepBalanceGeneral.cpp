/*
 * Records the current balances as history rows and, separately, fills the balance sheet's datasets
 * from those history tables for one date. The two entry points share nothing in memory: what
 * GuardarInstantaneasBalance inserts is what DatosBalanceGeneral can later find, so a sheet for
 * today shows current figures only when the snapshots are taken first. Fixed assets are the
 * exception, as their value is not stored but worked out per row from price, resale value and age
 * in months.
 */
#include "reports/RepBalanceGeneral.h"

#include "finance/SaldosAlCerrar.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Transaction.h"
#include "reports/ConsultaReporte.h"
#include "shell/Contexto.h"
#include "shell/Mercancias.h"
#include "shell/Redondeo.h"

#include <QLocale>
#include <algorithm>

using platform::report::Dataset;
using platform::report::ReportData;
using namespace reportes;

// With a price of 12000, a resale value of 2400 and a life of 48 months, each month takes off 9600
// / 48 = 200, so 10 months leave 10000.
double ValorActivo(double precio, double reventa, int vida, int meses) {
    if (vida <= 0)
        return precio;
    // Clamping keeps the result between price and resale value: months below 0 count as 0, and
    // months past the life count as the whole life.
    const int transcurridos = std::clamp(meses, 0, vida);
    // Rounding comes last; rounding the monthly share first would multiply its error by the months
    // passed.
    return RedondeaMoneda(precio - (precio - reventa) / vida * transcurridos);
}

// Days are ignored. November 2023 to February 2024 gives 12 + 2 - 11 = 3, and a `hasta` in an
// earlier month gives a negative number.
int MesesEntre(const QDate& desde, const QDate& hasta) {
    return (hasta.year() - desde.year()) * 12 + hasta.month() - desde.month();
}

bool GuardarInstantaneasBalance(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    // Read once, outside the transaction body, so the merchandise rows and the row of
    // GuardarSaldos carry the same instant.
    const QDateTime ahora = platform::Clock::now();
    return platform::db::enDocumentoCon(cnn, [&] {
        platform::db::exec(
            cnn,
            QStringLiteral("INSERT INTO Tbl_Hist_Mercancias (Familia, Total, Fecha) SELECT Familia, "
                           "Total, :ahora FROM View_App_Mercancias"),
            {{QStringLiteral("ahora"), ahora}});
        bool saldos = true;
        try {
            platform::db::Transaction punto(cnn); // a savepoint: its failure leaves the rest standing
            GuardarSaldos(cnn, ahora);
            punto.commit();
        } catch (const platform::db::DbError& e) {
            // With the connection gone the surrounding transaction cannot go on either, so this
            // must not be reduced to a warning.
            if (e.connectionLost())
                throw;
            platform::logWarning(QStringLiteral("Balance General"), e.message());
            saldos = false;
        }
        // Runs after the handler, so it takes place even when the balances row was skipped.
        SaveMercancias(ctx);
        return saldos;
    });
}

void DatosBalanceGeneral(TContexto& ctx, const QDate& fecha, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const TLimites dia = LimitesDelPeriodo(fecha, fecha);
    const platform::db::Params hasta{{QStringLiteral("fecha"), dia.Hasta}};
    // A family without a snapshot on that day still gets its row, with a null ValorM. Among
    // several snapshots of the day the highest Id wins, which is the last one inserted.
    datos.setDataset(
        QStringLiteral("FDMercancias"),
        Consultar(cnn,
                  QStringLiteral("SELECT F.Id, F.Nombre, (SELECT H.Total FROM Tbl_Hist_Mercancias H "
                                 "WHERE H.Familia = F.Id AND H.Fecha BETWEEN :fecha1 AND :fecha2 "
                                 "ORDER BY H.Id DESC LIMIT 1) AS ValorM FROM Tbl_App_Familias F "
                                 "ORDER BY F.Nombre, F.Id"),
                  ParametrosPeriodo(dia)));

    // The first six names follow the column order of the SELECT below, and Valor is the one
    // appended by hand; change them together.
    Dataset activos({QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Precio"),
                     QStringLiteral("Precioreventa"), QStringLiteral("TiempoVida"), QStringLiteral("fecha"),
                     QStringLiteral("Valor")});
    const QList<QVariantList> filas = platform::db::rowValues(
        cnn,
        QStringLiteral(
            "SELECT Id, Nombre, Precio, PrecioReventa, TiempoVida, Fecha FROM Tbl_App_Activos WHERE "
            "Fecha <= :fecha ORDER BY Id"),
        hasta);
    // Iterates over copies, since each row is extended with its computed value.
    for (QVariantList fila : filas) {
        // Positions 2 to 5 are Precio, PrecioReventa, TiempoVida and Fecha. A null TiempoVida
        // converts to 0, so that asset keeps its price.
        const double valor = ValorActivo(fila[2].toDouble(), fila[3].toDouble(), fila[4].toInt(),
                                         MesesEntre(ComoFecha(fila[5]).date(), fecha));
        fila << valor;
        activos.addRow(fila);
    }
    datos.setDataset(QStringLiteral("FDActivos"), activos);

    const auto poner = [&](const char* nombre, const QString& sql) {
        datos.setDataset(QString::fromLatin1(nombre), Consultar(cnn, sql, hasta));
    };
    poner("FDBancos",
          QStringLiteral("SELECT C.Id, C.Cuenta, C.Banco, (SELECT H.Saldo FROM Tbl_Hist_Bancos H WHERE "
                         "H.Cuenta = C.Id AND H.Fecha <= :fecha ORDER BY H.Id DESC LIMIT 1) AS SaldoM "
                         "FROM Tbl_App_CuentasBancos C ORDER BY C.Banco, C.Cuenta, C.Id"));
    poner("FDPasivos",
          QStringLiteral("SELECT P.Id, P.Nombre, (SELECT H.Saldo FROM Tbl_Hist_Pasivos H WHERE "
                         "H.Pasivo = P.Id AND H.Fecha <= :fecha ORDER BY H.Id DESC LIMIT 1) AS SaldoM "
                         "FROM Tbl_App_Pasivos P ORDER BY P.Nombre, P.Id"));
    // One row at most, and none when no history exists up to that date.
    poner(
        "FDCuentasXPagarXCobrar",
        QStringLiteral("SELECT Id, Fecha, SaldoXPagar, SaldoXCobrar FROM Tbl_Hist_CuentasXPagarXCobrar WHERE "
                       "Fecha <= :fecha ORDER BY Id DESC LIMIT 1"));

    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    datos.setVariable(QStringLiteral("FechaRep"), es.toString(fecha, QStringLiteral("dd/MMM/yyyy")));
}
