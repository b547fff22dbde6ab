#include "products/Ofertas.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"

#include <QDateTime>
#include <cmath>

using namespace platform::db;

namespace {

constexpr int kConsecutivoOfertas = 24;

std::optional<double> numero(const QString& texto) {
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString errorConversion(const QString& texto) {
    return QStringLiteral("'%1' no es un valor numérico válido").arg(texto);
}

} // namespace

std::optional<QString> RevisaOferta(const TCapturaOferta& o) {
    if (!numero(o.Descuento))
        return errorConversion(o.Descuento);
    if (!o.CantidadGeneral.trimmed().isEmpty() && !numero(o.CantidadGeneral))
        return errorConversion(o.CantidadGeneral);
    bool entero = false;
    o.Prioridad.trimmed().toInt(&entero);
    if (!entero)
        return errorConversion(o.Prioridad);
    for (const TRenglonOferta& r : o.Productos)
        if (!numero(r.Cantidad))
            return errorConversion(r.Cantidad);
    return std::nullopt;
}

TOfertaGuardada GuardaOferta(TContexto& ctx, const TCapturaOferta& o) {
    Connection& cnn = ctx.cnn;
    TOfertaGuardada g;
    if (const auto error = RevisaOferta(o)) {
        g.Error = *error;
        return g;
    }
    g.Id = enDocumentoCon(cnn, [&] {
        const qint64 id = SiguienteConsecutivo(cnn, kConsecutivoOfertas);
        const QString general = o.CantidadGeneral.trimmed();
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosOfertas (Id, FechaInicio, FechaFinal, Descuento, Cantidad, "
                 "Prioridad) VALUES (:id, :inicio, :final, :descuento, :cantidad, :prioridad)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("inicio"), QDateTime(o.FechaInicio, QTime(0, 0))},
              {QStringLiteral("final"), QDateTime(o.FechaFinal, QTime(0, 0))},
              {QStringLiteral("descuento"), *numero(o.Descuento)},
              {QStringLiteral("cantidad"), general.isEmpty() ? 0.0 : *numero(general)},
              {QStringLiteral("prioridad"), o.Prioridad.trimmed().toInt()}});
        for (const TRenglonOferta& r : o.Productos)
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexOfertas (Saldo, Producto, Cantidad) VALUES (:saldo, "
                     ":producto, :cantidad)"),
                 {{QStringLiteral("saldo"), id},
                  {QStringLiteral("producto"), r.Producto},
                  {QStringLiteral("cantidad"), *numero(r.Cantidad)}});
        return id;
    });
    return g;
}

void BorraOferta(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const Params p{{QStringLiteral("id"), id}};
    enDocumento(cnn, [&] {
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexOfertas WHERE Saldo = :id"), p);
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosOfertas WHERE Id = :id"), p);
    });
}

std::optional<std::pair<int, QString>> BuscaProductoOferta(TContexto& ctx, const QString& texto) {
    Connection& cnn = ctx.cnn;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int id = IsStrANumber(t) ? t.toInt(&ok) : 0;
    const auto fila = first(
        cnn,
        QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Productos WHERE Id = :id OR "
                       "CodigoDeBarras = :codigo OR CodigoProveedor = :codigo2 ORDER BY Id"),
        {{QStringLiteral("id"), ok ? id : 0}, {QStringLiteral("codigo"), t}, {QStringLiteral("codigo2"), t}});
    if (!fila)
        return std::nullopt;
    return std::make_pair(fila->value(0).toInt(), text(fila->value(1)));
}

QList<TOfertaVigente> OfertasVigentes(TContexto& ctx, const QDateTime& ahora) {
    Connection& cnn = ctx.cnn;
    QList<TOfertaVigente> ofertas;
    for (const QVariantList& f : rowValues(
             cnn,
             QStringLiteral("SELECT Id, FechaInicio, FechaFinal, Descuento, Cantidad, Prioridad FROM "
                            "Tbl_App_SaldosOfertas WHERE FechaFinal >= :ahora ORDER BY FechaInicio, Id"),
             {{QStringLiteral("ahora"), ahora}}))
        ofertas.push_back({f.value(0).toLongLong(), f.value(1).toDateTime(), f.value(2).toDateTime(),
                           f.value(3).toDouble(), f.value(4).toDouble(), f.value(5).toInt()});
    return ofertas;
}

QList<TProductoOferta> ProductosOferta(TContexto& ctx, qint64 oferta) {
    Connection& cnn = ctx.cnn;
    QList<TProductoOferta> productos;
    for (const QVariantList& f :
         rowValues(cnn,
                   QStringLiteral("SELECT A.Producto, B.Nombre, A.Cantidad FROM Tbl_App_KardexOfertas A LEFT "
                                  "JOIN Tbl_App_Productos B ON A.Producto = B.Id WHERE A.Saldo = :saldo "
                                  "ORDER BY A.Id"),
                   {{QStringLiteral("saldo"), oferta}}))
        productos.push_back({f.value(0).toInt(), text(f.value(1)), f.value(2).toDouble()});
    return productos;
}
