/*
 * Fills the datasets of five stock movement reports for a period: transfers between branches,
 * transfers between warehouses, physical counts, lots by expiry date and adjustments. Each
 * function takes its bounds from movimientosPeriodo and reads a line table left-joined to the
 * header or product it refers to, so a line stays listed when that record is gone. The two
 * transfer reports then inspect the dataset they have just stored to set Aviso, so that step has
 * to come after setDataset.
 */
#include "reports/RepMovimientosAlmacen.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

#include "platform/db/Sql.h"

using platform::db::Params;
using platform::report::ReportData;
using namespace reportes;

namespace {

// Supplies :fecha1 and :fecha2 to the queries below. Each call returns a new Params, so a report
// can add its own values without touching another's.
Params movimientosPeriodo(const QDate& desde, const QDate& hasta) {
    return ParametrosPeriodo(LimitesDelPeriodo(desde, hasta));
}

// Every column of a line table (A) and of the product it names (B), with the product's family.
TColumnasUnidas movimientosConProducto(const QString& lineas) {
    // The caller's FROM must use these same aliases, the line table as A and the products as B,
    // because the family lookup reads B.Familia.
    TColumnasUnidas c(
        {{QStringLiteral("A"), lineas}, {QStringLiteral("B"), QStringLiteral("Tbl_App_Productos")}});
    c.Agregar(
        Buscado(QStringLiteral("Tbl_App_Familias"), QStringLiteral("Nombre"), QStringLiteral("B.Familia")),
        QStringLiteral("NomFamilia"));
    // Returned by value, so a caller can go on adding columns for its own report, as
    // DatosCaducidades does.
    return c;
}

// Under "Aviso", what the report says when the period holds none of its transfers.
void avisoSinTraspasos(ReportData& datos, const QString& dataset, const QString& aviso) {
    // A dataset that is not found counts as an empty one. Aviso is set in both cases, with no text
    // when there are rows, so the template can count on the variable.
    const platform::report::Dataset* d = datos.dataset(dataset);
    datos.setVariable(QStringLiteral("Aviso"), d && d->rowCount() > 0 ? QString() : aviso);
}

} // namespace

void DatosTraspasosSucursales(TContexto& ctx, const QDate& desde, const QDate& hasta, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_KardexTraspasos")},
                       {QStringLiteral("B"), QStringLiteral("Tbl_App_SaldosTraspasos")}});
    // The branch is looked up through the header's Cliente, so a line without its header is listed
    // without a branch name.
    c.Agregar(Buscado(QStringLiteral("Tbl_App_Sucursales"), QStringLiteral("Sucursal"),
                      QStringLiteral("B.Cliente")),
              QStringLiteral("NomSucursal"));
    datos.setDataset(
        QStringLiteral("DSTraspasos"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_KardexTraspasos A LEFT JOIN Tbl_App_SaldosTraspasos B ON "
                                   "A.Saldo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY "
                                   "A.Fecha, A.Saldo, A.Id"),
                    movimientosPeriodo(desde, hasta)));
    QString aviso = QStringLiteral("No hay información para mostrar: no hubo traspasos entre sucursales "
                                   "en el periodo.");
    // A transfer between warehouses is the shop's usual one and is not listed here: say where it is.
    const bool hayEntreAlmacenes =
        platform::db::scalar(cnn,
                             QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexTraspasosAlmacenes WHERE "
                                            "Fecha BETWEEN :fecha1 AND :fecha2"),
                             movimientosPeriodo(desde, hasta))
            .toInt() > 0;
    // The count runs and the text is completed even when there are transfers between branches;
    // avisoSinTraspasos then leaves it out.
    if (hayEntreAlmacenes)
        aviso += QStringLiteral(" Los traspasos entre almacenes del periodo se ven eligiendo "
                                "“Entre Almacenes”.");
    avisoSinTraspasos(datos, QStringLiteral("DSTraspasos"), aviso);
}

void DatosTraspasosAlmacenes(TContexto& ctx, const QDate& desde, const QDate& hasta,
                             const QStringList& destinos, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // Not const, because the destination list is built with these same params: its values have to
    // travel with the period's bounds.
    Params params = movimientosPeriodo(desde, hasta);
    // Only the line's columns are listed; the header is joined just to reach the user's name
    // through B.Usuario.
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_KardexTraspasosAlmacenes")}});
    c.Agregar(
        Buscado(QStringLiteral("Tbl_App_Usuarios"), QStringLiteral("Nombre"), QStringLiteral("B.Usuario")),
        QStringLiteral("NomUsuario"));
    // The destination is matched by the warehouse's name, as the lines keep it.
    datos.setDataset(
        QStringLiteral("DSTraspasosAlmacenes"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_KardexTraspasosAlmacenes A LEFT JOIN "
                                   "Tbl_App_SaldosTraspasosAlmacenes B ON B.Id = A.Saldo WHERE A.Fecha "
                                   "BETWEEN :fecha1 AND :fecha2 AND ") +
                        EnListaTextos(QStringLiteral("A.AlmacenDestino"), QStringLiteral("destino"), destinos,
                                      params) +
                        QStringLiteral(" ORDER BY A.AlmacenDestino, A.Fecha, A.Codigo, A.Id"),
                    params));
    // The notice speaks of the chosen warehouses only: it also appears when the period's transfers
    // all went to others.
    avisoSinTraspasos(datos, QStringLiteral("DSTraspasosAlmacenes"),
                      QStringLiteral("No hay información para mostrar: no hubo traspasos hacia los almacenes "
                                     "elegidos en el periodo."));
}

void DatosMermas(TContexto& ctx, const QDate& desde, const QDate& hasta, ReportData& datos) {
    // The period is the only filter: count lines are listed whatever their quantities, not just
    // those with a loss.
    platform::db::Connection& cnn = ctx.cnn;
    // A count line whose product is gone has no family and comes first.
    datos.setDataset(
        QStringLiteral("FDMermas"),
        movimientosConProducto(QStringLiteral("Tbl_App_KardexInventarioFisico"))
            .Consultar(cnn,
                       QStringLiteral("FROM Tbl_App_KardexInventarioFisico A LEFT JOIN Tbl_App_Productos "
                                      "B ON A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 "
                                      "ORDER BY ") +
                           NulosPrimero(QStringLiteral("B.Familia")) + QStringLiteral(", B.Nombre, A.Id"),
                       movimientosPeriodo(desde, hasta)));
}

void DatosCaducidades(TContexto& ctx, const QDate& desde, const QDate& hasta, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // Starts from the shared columns, which already bring NomFamilia, and adds the supplier to
    // this copy alone.
    TColumnasUnidas c = movimientosConProducto(QStringLiteral("Tbl_App_Caducidades"));
    c.Agregar(Buscado(QStringLiteral("Tbl_App_Proveedores"), QStringLiteral("Nombre"),
                      QStringLiteral("B.Proveedor")),
              QStringLiteral("NomProveedor"));
    // The period is the lot's expiry date, whatever the day it was bought.
    datos.setDataset(
        QStringLiteral("DSCaducidades"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_Caducidades A LEFT JOIN Tbl_App_Productos B ON A.Producto "
                                   "= B.Id WHERE A.Caducidad BETWEEN :fecha1 AND :fecha2 ORDER BY ") +
                        NulosPrimero(QStringLiteral("B.Familia")) + QStringLiteral(", A.Caducidad, A.Id"),
                    movimientosPeriodo(desde, hasta)));
}

void DatosAjustesPorFecha(TContexto& ctx, const QDate& desde, const QDate& hasta, ReportData& datos) {
    // The inner query finds each line's family and the outer one adds up. MAX is there because
    // NomFamilia is not a grouping key; lines with the same Codigo share a family, so it just
    // picks that name. Adjustments of 5 at cost 10 and -2 at cost 20 give TotalAjustes 3,
    // PromedioCosto 15 and TotalAjustadoDinero 10: the average is not weighted by quantity, so the
    // money can't be worked out from the other two.
    platform::db::Connection& cnn = ctx.cnn;
    // One row per product and name: a product adjusted under two names gives two rows.
    datos.setDataset(
        QStringLiteral("DSAjustes"),
        Consultar(
            cnn,
            QStringLiteral("SELECT MAX(C.NomFamilia) AS NomFamilia2, C.Codigo, C.Nombre, SUM(C.Cantidad) AS "
                           "TotalAjustes, AVG(C.Costo) AS PromedioCosto, SUM(C.Cantidad * C.Costo) AS "
                           "TotalAjustadoDinero FROM (SELECT A.Codigo, A.Nombre, A.Cantidad, A.Costo, ") +
                Buscado(QStringLiteral("Tbl_App_Familias"), QStringLiteral("Nombre"),
                        QStringLiteral("B.Familia")) +
                QStringLiteral(
                    " AS NomFamilia FROM Tbl_App_KardexAjustes A LEFT JOIN Tbl_App_Productos B ON "
                    "A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2) C GROUP BY C.Codigo, "
                    "C.Nombre ORDER BY ") +
                NulosPrimero(QStringLiteral("MAX(C.NomFamilia)")) + QStringLiteral(", C.Codigo, C.Nombre"),
            movimientosPeriodo(desde, hasta)));
    // Texts to print, with the hours as fixed words. The query takes its bounds from
    // movimientosPeriodo, so changing these does not change which adjustments are counted.
    datos.setVariable(QStringLiteral("Fecha1"),
                      QString(desde.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00")));
    datos.setVariable(QStringLiteral("Fecha2"),
                      QString(hasta.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 23:59:59")));
}
