#include "reports/RepVentas.h"

#include "reports/ConsultaReporte.h"

using platform::db::Params;
using platform::report::Dataset;
using platform::report::ReportData;
using namespace reportes;

namespace {

struct TConsulta {
    QString filtros;
    Params params;
};

// Period, and the user and warehouse filters on the columns of `alias`.
TConsulta filtros(const TFiltroVentas& f, const QString& alias, bool conAlmacen) {
    TConsulta c{{}, ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta))};
    c.filtros = Filtro(alias + QStringLiteral("Usuario"), QStringLiteral("usuario"), f.Usuario, c.params);
    if (conAlmacen)
        c.filtros +=
            Filtro(alias + QStringLiteral("Almacen"), QStringLiteral("almacen"), f.Almacen, c.params);
    return c;
}

Dataset ventasPorFamilia(platform::db::Connection& cnn, const TFiltroVentas& f) {
    if (f.ExcluirFamilia)
        return Dataset({QStringLiteral("nombre"), QStringLiteral("total")}, {{QString(), 0.0}});
    TConsulta c = filtros(f, QStringLiteral("A."), true);
    return Consultar(
        cnn,
        QStringLiteral("SELECT COALESCE(F.Nombre, '') AS nombre, T.total FROM (SELECT B.Familia AS "
                       "familia, SUM(A.Subtotal) AS total FROM Tbl_App_Kardex A LEFT JOIN "
                       "Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND "
                       ":fecha2 AND A.Tipo = 'Venta'") +
            c.filtros +
            QStringLiteral(" GROUP BY B.Familia) T LEFT JOIN Tbl_App_Familias F ON F.Id = "
                           "T.familia ORDER BY T.total DESC, F.Nombre"),
        c.params);
}

Dataset promedioProductos(platform::db::Connection& cnn, const TFiltroVentas& f) {
    if (f.ExcluirPromedioProductos)
        return Dataset({QStringLiteral("PromedioProductosPorNota")}, {{0}});
    // The average counts every sale of the period: the user and warehouse do not narrow it.
    return Consultar(cnn,
                     QStringLiteral("SELECT AVG(T.TotalProductos) AS PromedioProductosPorNota FROM (SELECT "
                                    "Saldo, SUM(Cantidad) AS TotalProductos FROM Tbl_App_Kardex WHERE Fecha "
                                    "BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta' GROUP BY Saldo) T"),
                     ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta)));
}

Dataset ventasPorDia(platform::db::Connection& cnn, const TFiltroVentas& f) {
    const auto& d = cnn.dialect();
    TConsulta c = filtros(f, {}, true);
    return Consultar(
        cnn,
        QStringLiteral("SELECT ") + DiaMesAno(d, QStringLiteral("Fecha")) +
            QStringLiteral(", SUM(Total) AS venta, COUNT(Id) AS numeroclientes, SUM(Tarjeta) AS "
                           "TotTarjeta, SUM(Cheque) AS TotCheque, SUM(EfectivoPagado) AS "
                           "TotEfectivo, SUM(Dolares) AS TotDolares, SUM(SubTotal) AS TotSubTotal, "
                           "SUM(TotalIVA) AS TotIVA, SUM(TotalIEPS) AS TotIEPS, SUM(TotalISH) AS "
                           "TotISH, SUM(Monedero) AS TotMonedero FROM Tbl_App_Saldos WHERE Fecha "
                           "BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta'") +
            c.filtros + QStringLiteral(" GROUP BY ") + PartesDelDia(d, QStringLiteral("Fecha")) +
            QStringLiteral(" ORDER BY ano, mes, dia"),
        c.params);
}

Dataset top20(platform::db::Connection& cnn, const TFiltroVentas& f) {
    if (f.ExcluirTop)
        return Dataset({QStringLiteral("codigo"), QStringLiteral("producto"), QStringLiteral("total"),
                        QStringLiteral("Fam")},
                       {{0, QString(), 0.0, 0}});
    TConsulta c = filtros(f, QStringLiteral("A."), true);
    return Consultar(
        cnn,
        QStringLiteral("SELECT A.Codigo AS codigo, MAX(B.Nombre) AS producto, SUM(A.Cantidad) AS "
                       "total, MAX(B.Familia) AS Fam FROM Tbl_App_Kardex A LEFT JOIN "
                       "Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND "
                       ":fecha2 AND A.Tipo = 'Venta'") +
            c.filtros + QStringLiteral(" GROUP BY A.Codigo ORDER BY SUM(A.Cantidad) DESC, A.Codigo LIMIT 20"),
        c.params);
}

Dataset promedioCliente(platform::db::Connection& cnn, const TFiltroVentas& f) {
    TConsulta c = filtros(f, {}, true);
    return Consultar(cnn,
                     QStringLiteral("SELECT AVG(Total) AS promedio FROM Tbl_App_Saldos WHERE Fecha BETWEEN "
                                    ":fecha1 AND :fecha2 AND Tipo = 'Venta'") +
                         c.filtros,
                     c.params);
}

// Sales counted per day, in calendar order; the day is handed over as dd/mm/yyyy text.
Dataset ventasPorDiaCuenta(platform::db::Connection& cnn, const TFiltroVentas& f) {
    const QString dia = cnn.dialect().dateOf(QStringLiteral("Fecha"));
    TConsulta c = filtros(f, {}, true);
    const Dataset filas =
        Consultar(cnn,
                  QStringLiteral("SELECT ") + dia +
                      QStringLiteral(" AS dia, COUNT(Id) AS compras FROM Tbl_App_Saldos WHERE "
                                     "Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta'") +
                      c.filtros + QStringLiteral(" GROUP BY ") + dia + QStringLiteral(" ORDER BY ") + dia,
                  c.params);
    Dataset r({QStringLiteral("compras"), QStringLiteral("fecha2")});
    for (int i = 0; i < filas.rowCount(); ++i) {
        const QVariant v = filas.value(i, 0);
        const QDate fecha =
            v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
        r.addRow({filas.value(i, 1), fecha.toString(QStringLiteral("dd/MM/yyyy"))});
    }
    return r;
}

Dataset mercadotecnia(platform::db::Connection& cnn, const TFiltroVentas& f, const QString& agregado) {
    return Consultar(cnn,
                     QStringLiteral("SELECT Mercadotecnia AS mercadotecnia, ") + agregado +
                         QStringLiteral(" AS totalventas FROM Tbl_App_Saldos WHERE Fecha BETWEEN :fecha1 AND "
                                        ":fecha2 AND Tipo = 'Venta' AND Mercadotecnia IS NOT NULL") +
                         (f.ExcluirMercadotecnia ? kNinguna : QString()) +
                         QStringLiteral(" GROUP BY Mercadotecnia ORDER BY Mercadotecnia"),
                     ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta)));
}

} // namespace

void DatosVentasGeneral(platform::db::Connection& cnn, const TFiltroVentas& f, ReportData& datos) {
    datos.setDataset(QStringLiteral("FDVentas"), ventasPorFamilia(cnn, f));
    datos.setDataset(QStringLiteral("FDPRomedioProds"), promedioProductos(cnn, f));
    datos.setDataset(QStringLiteral("FDVVentasDia"), ventasPorDia(cnn, f));
    datos.setDataset(QStringLiteral("FDTop20"), top20(cnn, f));
    datos.setDataset(QStringLiteral("FDPromedioCliente"), promedioCliente(cnn, f));
    datos.setDataset(QStringLiteral("FDPromedioClientes"), ventasPorDiaCuenta(cnn, f));
    datos.setDataset(QStringLiteral("FDMercadotecnia"), mercadotecnia(cnn, f, QStringLiteral("COUNT(Id)")));
    datos.setDataset(QStringLiteral("FDMercadotecniaxcantidad"),
                     mercadotecnia(cnn, f, QStringLiteral("SUM(Total)")));
}

void DatosDesgloseIVA(platform::db::Connection& cnn, const TFiltroVentas& f, ReportData& datos) {
    const auto& d = cnn.dialect();
    TConsulta c = filtros(f, {}, false);
    datos.setDataset(
        QStringLiteral("DSDesglose"),
        Consultar(
            cnn,
            QStringLiteral("SELECT ") + DiaMesAno(d, QStringLiteral("Fecha")) +
                QStringLiteral(", IVA, SUM(PrecioSIVA * Cantidad) AS venta, SUM(TotalIVA) AS totaldesiva "
                               "FROM Tbl_App_Kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = "
                               "'Venta'") +
                c.filtros + QStringLiteral(" GROUP BY IVA, ") + PartesDelDia(d, QStringLiteral("Fecha")) +
                QStringLiteral(" ORDER BY ano, mes, dia, IVA"),
            c.params));
}

void DatosIVAPorProducto(platform::db::Connection& cnn, const TFiltroVentas& f, ReportData& datos) {
    TConsulta c = filtros(f, {}, false);
    datos.setDataset(
        QStringLiteral("DSIVAPorP"),
        Consultar(
            cnn,
            QStringLiteral("SELECT Codigo, Nombre AS Producto, AVG(Precio) AS PrecioPromedio, "
                           "SUM(Cantidad) AS CantidadTotal, SUM(Cantidad * PrecioSIVA) AS SumaSubtotal, "
                           "SUM(TotalIVA) AS SumaIVA, SUM(TotalIEPS) AS SumaIEPS, SUM(Subtotal) AS "
                           "SumaImporte FROM Tbl_App_Kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND "
                           "Tipo = 'Venta'") +
                c.filtros + QStringLiteral(" GROUP BY Codigo, Nombre ORDER BY Nombre, Codigo"),
            c.params));
}
