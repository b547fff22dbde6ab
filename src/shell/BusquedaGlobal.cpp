#include "shell/BusquedaGlobal.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>
#include <array>

using namespace platform::db;

namespace busqueda {

namespace {

// The function numbers the searchable functions table uses, in order from 1.
constexpr std::array<const char*, 85> kBusquedaAcciones = {"AcVentas",
                                                           "AcEntregaMercancia",
                                                           "AcOrdenesDeTrabajo",
                                                           "Cambios",
                                                           "AcCorteCaja",
                                                           "AcHistTraspasos",
                                                           "AcFacturacion",
                                                           "AcControlDeCredito",
                                                           "AcApartados",
                                                           "Plazos",
                                                           "AcClientes",
                                                           "Action1",
                                                           "AcProductos",
                                                           "AcCompras",
                                                           "ActOrdenCompra",
                                                           "AcInventarioFisico",
                                                           "AcTraspasoAlmacenes",
                                                           "AcDevoluciones",
                                                           "AcProveedores",
                                                           "AcEgresos",
                                                           "AcMovimientosCuentas",
                                                           "AcChequesPre",
                                                           "AcCuentas",
                                                           "AcPasivos",
                                                           "AcCuentasXPagar",
                                                           "AcOrdenProduccion",
                                                           "AcAsignacionMateriales",
                                                           "AcMateriales",
                                                           "AcVentasDia",
                                                           "AcVentasFamilia",
                                                           "AcGraficaVentas",
                                                           "AcVentasCliente",
                                                           "AcReporteVentasCobranza",
                                                           "AcVentasVendedor",
                                                           "AcCorteSimplificado",
                                                           "AcVentasxProveedor",
                                                           "ActRepComisionesVendedores",
                                                           "ActDetalleNotas",
                                                           "AcSegCot",
                                                           "AcRepCambiosMercancia",
                                                           "AcRepRemisiones",
                                                           "AcRepDiario",
                                                           "AcRepApartados",
                                                           "AcRepTopVentas",
                                                           "AcRepVentasGananciasCob",
                                                           "AcRepDatosExtras",
                                                           "AcInventarios",
                                                           "AcVentasProducto",
                                                           "AcEtCodigosBarras",
                                                           "AcResurtido",
                                                           "AcRepCompras",
                                                           "AcReporteTraspasos",
                                                           "AcRepMermas",
                                                           "AcRepCaducidades",
                                                           "AcFlujoDeEfectivo",
                                                           "AcBalanceGeneral",
                                                           "AcSaldosClientes",
                                                           "ReportePagosCreditos",
                                                           "AcRepSeguimientoCred",
                                                           "AcCatProductos",
                                                           "ReporteClientes",
                                                           "AcCompletoProds",
                                                           "AcCorreoMasivo",
                                                           "AcOfertas",
                                                           "PreciosMasivos",
                                                           "AcImportarDatosExcel",
                                                           "ImpDB",
                                                           "AcReinicializar",
                                                           "AcExportarVentas",
                                                           "AcConfigGeneral",
                                                           "AcConfFacturacion",
                                                           "AcConfRecargasyServicios",
                                                           "AcSucursales",
                                                           "AcMultiempresa",
                                                           "AcMonedero",
                                                           "AcMercadotecnia",
                                                           "AcTipoDeCambio",
                                                           "AcCamposOrdenes",
                                                           "AcConfDatosExtras",
                                                           "AcAlmacenes",
                                                           "AcConfAvisos",
                                                           "AcConfPagosTarjetas",
                                                           "AcAyudaysoporte",
                                                           "AcMSClientes",
                                                           "AcFamiliasyCategorias"};

} // namespace

QString NombreCategoria(TCategoriaBusqueda categoria) {
    switch (categoria) {
    case TCategoriaBusqueda::Funciones:
        return QStringLiteral("Funciones");
    case TCategoriaBusqueda::Clientes:
        return QStringLiteral("Clientes");
    case TCategoriaBusqueda::Notas:
        return QStringLiteral("Notas");
    case TCategoriaBusqueda::Productos:
        return QStringLiteral("Productos");
    }
    return {};
}

void Buscar(Connection& cnn, TCategoriaBusqueda categoria, const QString& texto,
            const std::function<bool(const TEncontrado&)>& fila) {
    const QString como = ' ' + cnn.dialect().ilike() + ' ';
    // The typed text is bound as a pattern that holds it literally: a "%" or an apostrophe is
    // searched for, not obeyed.
    Params p{{QStringLiteral("patron"), likePattern(texto, true)}};
    QString sql;
    switch (categoria) {
    case TCategoriaBusqueda::Funciones:
        sql = "SELECT Id, Nombre, Seccion FROM Tbl_App_Funciones WHERE Nombre" + como +
              ":patron ESCAPE '\\' OR tags" + como + ":patron2 ESCAPE '\\' ORDER BY Id";
        p.insert(QStringLiteral("patron2"), likePattern(texto, true));
        break;
    case TCategoriaBusqueda::Clientes:
        sql = "SELECT Id, Nombre FROM Tbl_App_Clientes WHERE Nombre" + como +
              ":patron ESCAPE '\\' ORDER BY Nombre, Id";
        break;
    case TCategoriaBusqueda::Notas:
        sql = "SELECT Id, Saldo, Nombre FROM Tbl_App_Kardex WHERE Nombre" + como +
              ":patron ESCAPE '\\' ORDER BY Saldo DESC, Id";
        break;
    case TCategoriaBusqueda::Productos:
        sql = "SELECT Id, Nombre FROM Tbl_App_Productos WHERE Nombre" + como +
              ":patron ESCAPE '\\' ORDER BY Nombre, Id";
        break;
    }
    QSqlQuery q = exec(cnn, sql, p);
    while (q.next()) {
        TEncontrado e;
        switch (categoria) {
        case TCategoriaBusqueda::Funciones:
            e = {text(q.value(1)) + u'(' + text(q.value(2)) + u')', QVEncFuncion, q.value(0).toLongLong()};
            break;
        case TCategoriaBusqueda::Clientes:
            e = {text(q.value(1)), QVEncCliente, q.value(0).toLongLong()};
            break;
        case TCategoriaBusqueda::Notas:
            e = {QStringLiteral("No. ") + text(q.value(0)) + QStringLiteral(" Nota ") + text(q.value(1)) +
                     QStringLiteral("->") + text(q.value(2)),
                 QVEncNota, q.value(1).toLongLong()};
            break;
        case TCategoriaBusqueda::Productos:
            e = {text(q.value(1)), QVEncProducto, q.value(0).toLongLong()};
            break;
        }
        if (!fila(e))
            return;
    }
}

QString AccionDeFuncion(qint64 numero) {
    if (numero < 1 || numero > qint64(kBusquedaAcciones.size()))
        return {};
    return QString::fromLatin1(kBusquedaAcciones[size_t(numero - 1)]);
}

} // namespace busqueda
