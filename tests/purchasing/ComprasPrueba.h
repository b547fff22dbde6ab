#pragma once

#include "purchasing/CapturaCompra.h"
#include "purchasing/Compra.h"
#include "purchasing/GuardaCompra.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace prueba {

// The lines of a purchase as "code xquantity @unit cost = total", to compare at a glance.
QStringList lineasCompra(const TCompra& c);

// A fresh installation with a logged-in user, a supplier with 30 days of credit (Id 1,
// "Abarrotes D'Leon") and the purchase save.
class ComprasPrueba : public PruebaBase {
protected:
    void SetUp() override;

    void insertar(const QString& tabla, const QVariantMap& campos) {
        prueba::insertar(ctx->cnn, tabla, campos);
    }
    // A unit product, taxable, cost 10, prices 20…60, 5 in the main stock; `campos` overrides.
    void producto(int id, const QVariantMap& campos = {});
    // A purchase from supplier 1, document "123", with `lineas` (quantity, cost) of products
    // added through the capture and its totals computed.
    TCompra compra(const QList<QPair<int, QPair<double, double>>>& lineas);
    // Saves, answering Yes to the confirmation (and No to the freight question when there is freight).
    std::optional<TCompraGuardada> guardar(const TCompra& c);
    double numero(const QString& sql, const platform::db::Params& p = {});
    // The counts and sums a purchase touches, to compare before and after.
    QString foto();

    ScriptedDialogs dialogos;
    TAccionesCompra acciones;
    std::function<void(const QString&)> alMarcar;
};

} // namespace prueba
