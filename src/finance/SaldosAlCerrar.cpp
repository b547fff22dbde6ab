#include "finance/SaldosAlCerrar.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"

using namespace platform::db;

void GuardarSaldos(Connection& cnn, const QDateTime& fecha) {
    const QVariant pagar =
        scalar(cnn, QStringLiteral("SELECT SUM(Saldo) AS TotalPagar FROM TblCtrl_CuentasxPagar"));
    const QVariant cobrar =
        scalar(cnn, QStringLiteral("SELECT SUM(Saldo) AS TotalCobrar FROM Tbl_App_Credito"));
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_Hist_CuentasXPagarXCobrar (Fecha, SaldoXPagar, SaldoXCobrar) "
                        "VALUES (:fecha, :pagar, :cobrar)"),
         {{QStringLiteral("fecha"), fecha},
          {QStringLiteral("pagar"), pagar.toDouble()},
          {QStringLiteral("cobrar"), cobrar.toDouble()}});
}

void GuardarSaldosAlCerrar(TContexto& ctx) {
    if (ctx.cnn.isOpen())
        GuardarSaldos(ctx.cnn, platform::Clock::now());
}
