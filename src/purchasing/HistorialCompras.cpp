/*
 * Reads stored purchases back for the history, reprint, cancellation and label lists, without
 * writing anything. The history query is built from its filter as text plus bound parameters and
 * then run, while the other queries have fixed text. The Id that the purchase lists give is the
 * key for fetching a purchase's lines, which hold it in Saldo.
 */
#include "purchasing/HistorialCompras.h"

#include <QSqlRecord>
#include <cmath>

using namespace platform::db;

namespace {

struct TConsultaHistorial {
    QString Sql;
    Params Parametros;
};

// Each condition adds its text and its parameter together, so the placeholders and the bound
// values stay matched.
TConsultaHistorial consultaHistorialCompras(const TFiltroHistorialCompras& f, const QDateTime& ahora) {
    TConsultaHistorial c;
    QStringList donde;
    if (!f.Documento.isEmpty()) {
        donde << QStringLiteral("S.Documento = :documento");
        c.Parametros.insert(QStringLiteral("documento"), f.Documento);
    }
    if (f.Proveedor != 0) {
        donde << QStringLiteral("S.Proveedor = :proveedor");
        c.Parametros.insert(QStringLiteral("proveedor"), f.Proveedor);
    }
    // A document or supplier switches the period off: Proveedor 7 with the default 31 days lists
    // that supplier's purchases of any age.
    if (f.Documento.isEmpty() && f.Proveedor == 0 && f.Dias) {
        donde << QStringLiteral("S.Fecha >= :desde");
        // Keeps the time of day: 7 days back from 10 May 15:00 leaves out a purchase of 3 May
        // 14:59.
        c.Parametros.insert(QStringLiteral("desde"), ahora.addDays(-*f.Dias));
    }
    // The LEFT JOIN keeps a purchase whose supplier row is missing, with a null name.
    c.Sql = QStringLiteral("SELECT S.Id, S.Total, S.Fecha, P.Nombre, S.Serie, S.Documento, S.UUID FROM "
                           "Tbl_App_SaldosCompras S LEFT JOIN Tbl_App_Proveedores P ON P.Id = S.Proveedor");
    if (!donde.isEmpty())
        c.Sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    c.Sql += QStringLiteral(" ORDER BY S.Id DESC");
    return c;
}

} // namespace

QList<QSqlRecord> ListaHistorialCompras(TContexto& ctx, const TFiltroHistorialCompras& f,
                                        const QDateTime& ahora) {
    const TConsultaHistorial c = consultaHistorialCompras(f, ahora);
    return rows(ctx.cnn, c.Sql, c.Parametros);
}

QList<QSqlRecord> LineasCompra(TContexto& ctx, int compra) {
    return rows(ctx.cnn,
                QStringLiteral("SELECT Codigo, Nombre, Cantidad, Precio, Subtotal FROM Tbl_App_KardexCompras "
                               "WHERE Saldo = :saldo ORDER BY Id"),
                {{QStringLiteral("saldo"), compra}});
}

// Unlike the history, this filters on Tipo.
QList<QSqlRecord> ComprasCancelables(TContexto& ctx) {
    return rows(ctx.cnn, QStringLiteral("SELECT Id, Fecha, Total, Serie, Documento, UUID FROM "
                                        "Tbl_App_SaldosCompras WHERE Tipo = 'Compra' ORDER BY Id DESC"));
}

std::vector<TEtiquetaCompra> EtiquetasDeCompra(TContexto& ctx, int compra) {
    platform::db::Connection& cnn = ctx.cnn;
    std::vector<TEtiquetaCompra> r;
    // Fields are read by position because three columns are called Nombre, so a change to the
    // SELECT order must be matched below. The supplier is the product's, not the purchase's.
    for (const QSqlRecord& f :
         rows(cnn,
              QStringLiteral("SELECT K.Codigo, K.Nombre, K.Cantidad, F.Nombre, V.Nombre, P.CodigoDeBarras, "
                             "P.CodigoProveedor FROM Tbl_App_KardexCompras K LEFT JOIN Tbl_App_Productos P "
                             "ON P.Id = K.Codigo LEFT JOIN Tbl_App_Familias F ON F.Id = P.Familia LEFT JOIN "
                             "Tbl_App_Proveedores V ON V.Id = P.Proveedor WHERE K.Saldo = :compra ORDER BY "
                             "K.Id"),
              {{QStringLiteral("compra"), compra}})) {
        TEtiquetaCompra e;
        e.Id = f.value(0).toInt();
        e.Nombre = text(f.value(1));
        // rint rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4.
        e.Cantidad = static_cast<int>(std::rint(f.value(2).toDouble()));
        e.Familia = text(f.value(3));
        e.Proveedor = text(f.value(4));
        e.CodigoBarras = text(f.value(5));
        e.CodigoProveedor = text(f.value(6));
        // A quantity of 0.4 still gets its row, with Cantidad 0.
        r.push_back(std::move(e));
    }
    return r;
}
