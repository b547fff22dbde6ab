#pragma once

#include "platform/db/Sql.h"
#include "sales/GuardaVenta.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <optional>

namespace prueba {

// A fresh installation with a cashier, products and the sale save wired to recording hooks.
class VentasPrueba : public PruebaBase {
protected:
    void SetUp() override;

    // A row of `tabla` with the test's own column names and values.
    void insertar(const QString& tabla, const QVariantMap& campos) {
        prueba::insertar(ctx->cnn, tabla, campos);
    }
    // A unit product with 100 in stock, taxable, active; `campos` overrides.
    void producto(int id, const QVariantMap& campos = {});
    static TLineaTicket renglon(const QString& codigo, double cantidad, double precio, double descuento = 0,
                                int movimiento = 0);
    // A cash sale of `renglones` paid exactly.
    static TDatosVenta venta(const std::vector<TLineaTicket>& renglones, double total);

    std::optional<TVentaGuardada> guardar(const TDatosVenta& v);

    QSqlRecord cabecera(int nota);
    std::vector<QSqlRecord> filas(const QString& sql, const platform::db::Params& p = {});
    double numero(const QString& sql, const platform::db::Params& p = {});
    double existencia(int producto);
    int siguienteNota();

    ScriptedDialogs dialogos;
    TAccionesVenta acciones;
    // Calls of the hooks, in order: "AlGuardar", "CapturaDatosExtras", "RefrescarFinanzas",
    // "AbrirCajon", "AbrirFacturacion", "ImprimirTicket", "ReiniciarVentas".
    QStringList llamadas;
    std::function<void(const QString&)> alMarcar;
    // Pauses asked for by the save and the reconnection.
    QList<int> esperas;
    std::function<void(int)> alEsperar;
};

QDateTime comoFecha(const QVariant& v);

} // namespace prueba
