/*
 * Turns an offer typed as text into stored rows and reads offers back for the offers window.
 * leeCifras() converts the figures for both RevisaOferta() and GuardaOferta(), so the check and
 * the save refuse the same input. A header in Tbl_App_SaldosOfertas has its products in
 * Tbl_App_KardexOfertas, tied by Saldo = the header's Id, and saving or deleting handles both
 * tables in one transaction.
 */
#include "products/Ofertas.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <QDateTime>

using namespace platform::db;

namespace {

constexpr int kConsecutivoOfertas = 24;

// The offer's numbers as the counter reads them, each box held to its range.
struct Cifras {
    double Descuento = 0, CantidadGeneral = 0;
    int Prioridad = 0;
    std::vector<double> Cantidades;
    QString Error;
};

// Reads the boxes in a fixed order and keeps the first error: once Error is set, lee() returns 0
// without reading, so the figures count only while Error is empty. Cantidades gets one entry per
// product, in the order of Productos.
Cifras leeCifras(const TCapturaOferta& o) {
    Cifras c;
    const auto lee = [&c](const QString& texto, const QString& caja, TTipoCifra tipo, bool opcional = false) {
        if (!c.Error.isEmpty())
            return 0.0;
        const TMonedaCaja r = LeeCifraCaja(texto, caja, tipo, opcional);
        c.Error = r.Mensaje;
        return r.Cantidad.value_or(0);
    };
    c.Descuento = lee(o.Descuento, QStringLiteral("Descuento $"), TTipoCifra::MonedaMayorACero);
    c.CantidadGeneral =
        lee(o.CantidadGeneral, QStringLiteral("Cantidad General"), TTipoCifra::CantidadMayorACero, true);
    c.Prioridad = int(lee(o.Prioridad, QStringLiteral("Prioridad"), TTipoCifra::Entero));
    for (const TRenglonOferta& r : o.Productos)
        c.Cantidades.push_back(
            lee(r.Cantidad, QStringLiteral("Cantidad (%1)").arg(r.Nombre), TTipoCifra::CantidadMayorACero));
    return c;
}

} // namespace

std::optional<QString> RevisaOferta(const TCapturaOferta& o) {
    Cifras c = leeCifras(o);
    return c.Error.isEmpty() ? std::nullopt : std::optional<QString>(c.Error);
}

TOfertaGuardada GuardaOferta(TContexto& ctx, const TCapturaOferta& o) {
    Connection& cnn = ctx.cnn;
    TOfertaGuardada g;
    // Checked before the transaction opens, so a refused offer draws no number from the counter.
    const Cifras c = leeCifras(o);
    if (!c.Error.isEmpty()) {
        g.Error = c.Error;
        return g;
    }
    // The body may run again after a lost session, so it changes no captured variable; g.Id is set
    // from the run that went through.
    g.Id = enDocumentoCon(cnn, [&] {
        const qint64 id = SiguienteConsecutivo(cnn, kConsecutivoOfertas);
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosOfertas (Id, FechaInicio, FechaFinal, Descuento, Cantidad, "
                 "Prioridad) VALUES (:id, :inicio, :final, :descuento, :cantidad, :prioridad)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("inicio"), QDateTime(o.FechaInicio, QTime(0, 0))},
              {QStringLiteral("final"), QDateTime(o.FechaFinal, QTime(0, 0))},
              {QStringLiteral("descuento"), c.Descuento},
              {QStringLiteral("cantidad"), c.CantidadGeneral},
              {QStringLiteral("prioridad"), c.Prioridad}});
        // Productos[i] and Cantidades[i] belong together because leeCifras() adds one quantity per
        // product without skipping.
        for (std::size_t i = 0; i < o.Productos.size(); ++i)
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexOfertas (Saldo, Producto, Cantidad) VALUES (:saldo, "
                     ":producto, :cantidad)"),
                 {{QStringLiteral("saldo"), id},
                  {QStringLiteral("producto"), o.Productos[i].Producto},
                  {QStringLiteral("cantidad"), c.Cantidades[i]}});
        return id;
    });
    return g;
}

void BorraOferta(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const Params p{{QStringLiteral("id"), id}};
    // Both deletes stand or fall together; an id with no offer deletes nothing.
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
    // A 13-digit barcode such as 1234567890123 does not fit an int: ok ends up false and Id 0 is
    // searched, which leaves the match to the two code columns. For 123 the Id and both codes are
    // tried, and the lowest Id wins if several products match.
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
    // Only FechaFinal is compared, so offers that have not begun are included. The fields are
    // filled by position: a change in the SELECT order must be made below too.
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
    // The LEFT JOIN keeps rows whose product was deleted; an inner join would drop them from the
    // offer.
    for (const QVariantList& f :
         rowValues(cnn,
                   QStringLiteral("SELECT A.Producto, B.Nombre, A.Cantidad FROM Tbl_App_KardexOfertas A LEFT "
                                  "JOIN Tbl_App_Productos B ON A.Producto = B.Id WHERE A.Saldo = :saldo "
                                  "ORDER BY A.Id"),
                   {{QStringLiteral("saldo"), oferta}}))
        productos.push_back({f.value(0).toInt(), text(f.value(1)), f.value(2).toDouble()});
    return productos;
}
