#include "shell/Sistema.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

using namespace platform::db;

TSistema::TSistema(TContexto& ctx)
    : ConfAvisosGeneral(ctx.cnn, 1), ConfAvisosInventarios(ctx.cnn, 2), ConfAvisosTraspasos(ctx.cnn, 3),
      ConfAvisosCompras(ctx.cnn, 4), UltimaFechaDeInicio(ctx.cnn, 1),
      DecimalesSistema(ctx.cnn, 2, {QStringLiteral("2")}), ConfPagoTarjetas(ctx.cnn, 3),
      ConfFacturacion33(ctx.cnn, 0,
                        {QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                         QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                         QString(), QString(), QString(), QString(), QString(), QString()}),
      ctx_(ctx) {}

Connection& TSistema::conexion(TTipoConfiguracion tipo) {
    return tipo == QVLocal ? ctx_.cnn2 : ctx_.cnn;
}

QString TSistema::LeerConf(const QString& variable, TTipoConfiguracion tipo) {
    const auto row =
        first(conexion(tipo),
              QStringLiteral("SELECT Nombre, Valor FROM tbl_app_ConfiguracionV3 WHERE Nombre = :nombre"),
              {{QStringLiteral("nombre"), variable}});
    return row ? text(row->value(1)) : QString();
}

void TSistema::GuardarConf(const QString& variable, const QString& valor, TTipoConfiguracion tipo) {
    exec(conexion(tipo),
         QStringLiteral("INSERT INTO tbl_app_ConfiguracionV3 (Nombre, Valor) VALUES (:nombre, :valor) "
                        "ON CONFLICT (Nombre) DO UPDATE SET Valor = excluded.Valor"),
         {{QStringLiteral("nombre"), variable}, {QStringLiteral("valor"), valor}});
}
