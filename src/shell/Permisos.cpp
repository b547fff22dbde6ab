#include "shell/Permisos.h"

#include "platform/db/Sql.h"

using namespace platform::db;

const QList<TReglaPermiso>& TPermisos::Reglas() {
    // Action, modules that must all be held; the last flag keeps the action to the principal
    // company.
    static const QList<TReglaPermiso> reglas = {
        {QStringLiteral("AcVentas"), {1}},
        {QStringLiteral("AcCancelacionventas"), {3}},
        {QStringLiteral("AcRetiroEfectivo"), {10}},
        {QStringLiteral("AcReimpresionVentas"), {2}},
        {QStringLiteral("AcCorteCaja"), {6}},
        {QStringLiteral("AcFacturacion"), {11}},
        {QStringLiteral("AcControlDeCredito"), {14}},
        {QStringLiteral("AcCancelacionPagos"), {19, 14}},
        {QStringLiteral("Plazos"), {85, 14}},
        {QStringLiteral("AcApartados"), {78}},
        {QStringLiteral("AcClientes"), {20}},
        {QStringLiteral("Action1"), {80}},
        {QStringLiteral("AcVentasDia"), {25}},
        {QStringLiteral("AcVentasFamilia"), {26}},
        {QStringLiteral("AcGraficaVentas"), {27}},
        {QStringLiteral("AcVentasCliente"), {28}},
        {QStringLiteral("AcReporteVentasCobranza"), {29}},
        {QStringLiteral("AcVentasVendedor"), {30}},
        {QStringLiteral("AcVentasProducto"), {31}},
        {QStringLiteral("AcCorteSimplificado"), {32}},
        {QStringLiteral("AcReportesVentas"), {24}},
        {QStringLiteral("AcCatProductos"), {33}},
        {QStringLiteral("AcInventarios"), {34}},
        {QStringLiteral("AcResurtido"), {35}},
        {QStringLiteral("AcRepCompras"), {36}},
        {QStringLiteral("AcDiagnostico"), {37}},
        {QStringLiteral("AcFlujoDeEfectivo"), {38}},
        {QStringLiteral("AcSaldosClientes"), {39}},
        {QStringLiteral("AcBalanceGeneral"), {40}},
        {QStringLiteral("AcCompras"), {41}},
        {QStringLiteral("AcReimpresionCompras"), {42}},
        {QStringLiteral("AcCancelacionesCompras"), {43}},
        {QStringLiteral("AcAjustes"), {44}},
        {QStringLiteral("AcProductos"), {45}},
        {QStringLiteral("AcFamiliasyCategorias"), {49}},
        {QStringLiteral("AcProveedores"), {50}},
        {QStringLiteral("AcEgresos"), {51, 52}},
        {QStringLiteral("AcCategoriasfinanzas"), {51, 53}},
        {QStringLiteral("AcCuentas"), {51, 54}},
        {QStringLiteral("AcMovimientosCuentas"), {51, 55}},
        {QStringLiteral("AcCatalogoActivos"), {51, 56}},
        {QStringLiteral("AcPasivos"), {51, 58}},
        {QStringLiteral("AcChequesPre"), {51, 105}},
        {QStringLiteral("AcCuentasXPagar"), {51, 59}},
        {QStringLiteral("AcConfiguraciones"), {64}},
        {QStringLiteral("AcConfFacturacion"), {65}},
        {QStringLiteral("AcConfigGeneral"), {66}},
        {QStringLiteral("AcHerramientas"), {67}},
        {QStringLiteral("AcEtCodigosBarras"), {68}},
        {QStringLiteral("AcSucursales"), {69}},
        {QStringLiteral("ImpDB"), {70}},
        {QStringLiteral("AcImportarDatosExcel"), {71}},
        {QStringLiteral("AcApariencia"), {72, 73}},
        {QStringLiteral("AcSeleccionar"), {72, 74}},
        {QStringLiteral("AcAyudaysoporte"), {75}},
        {QStringLiteral("AcAlmacenes"), {76}},
        {QStringLiteral("AcMultiempresa"), {77}, true},
        {QStringLiteral("Cambios"), {79}},
        {QStringLiteral("AcExportarProds"), {83, 81}},
        {QStringLiteral("AcActualizarProds"), {82, 81}},
        {QStringLiteral("ReportePagosCreditos"), {86}},
        {QStringLiteral("ReporteClientes"), {87}},
        {QStringLiteral("ActDetalleNotas"), {88}},
        {QStringLiteral("AcReporteTraspasos"), {89}},
        {QStringLiteral("AcHistTraspasos"), {92}},
        {QStringLiteral("AcMonedero"), {106}},
        {QStringLiteral("AcTraspasoAlmacenes"), {107}},
        {QStringLiteral("ActOrdenCompra"), {108}},
        {QStringLiteral("PreciosMasivos"), {109}},
        {QStringLiteral("AcOrdenProduccion"), {110, 111}},
        {QStringLiteral("AcAsignacionMateriales"), {110, 112}},
        {QStringLiteral("AcMateriales"), {110, 113}},
        {QStringLiteral("AcCatCategoriasMateriales"), {110, 114}},
        {QStringLiteral("ActRepComisionesVendedores"), {119}},
        {QStringLiteral("AcSegCot"), {120}},
        {QStringLiteral("AcVentasxProveedor"), {121}},
        {QStringLiteral("AcReportesInventarios"), {115}},
        {QStringLiteral("AcReportesFinanzas"), {116}},
        {QStringLiteral("Action2"), {117}},
        {QStringLiteral("AcCompletoProds"), {122}},
        {QStringLiteral("AcReportesCatalogos"), {118}},
        {QStringLiteral("AcTipoDeCambio"), {138}},
        {QStringLiteral("AcRepCambiosMercancia"), {144}},
        {QStringLiteral("AcDevoluciones"), {145}},
        {QStringLiteral("AcReinicializar"), {156}},
        {QStringLiteral("AcOfertas"), {160}},
        {QStringLiteral("AcMercadotecnia"), {162}},
        {QStringLiteral("AcInventarioFisico"), {163}},
        {QStringLiteral("AcRepMermas"), {164}},
        {QStringLiteral("AcCatMermas"), {165}},
        {QStringLiteral("AcConfDatosExtras"), {188}},
        {QStringLiteral("AcRepRemisiones"), {189}},
        {QStringLiteral("AcRepDiario"), {190}},
        {QStringLiteral("AcTraspasosProds"), {200}},
        {QStringLiteral("AcRepTopVentas"), {201}},
        {QStringLiteral("AcRepVentasGananciasCob"), {308}},
        {QStringLiteral("AcCorreoMasivo"), {313}},
        {QStringLiteral("AcRepDatosExtras"), {315}},
        {QStringLiteral("AcRepSeguimientoCred"), {318}},
        {QStringLiteral("AcConfRecargasyServicios"), {321}},
        {QStringLiteral("AcEntregaMercancia"), {335}},
        {QStringLiteral("AcOrdenesDeTrabajo"), {340}},
        {QStringLiteral("AcCamposOrdenes"), {341}},
        {QStringLiteral("AcRepAjustesPorFecha"), {351}},
        {QStringLiteral("AcRepCaducidades"), {352}},
        {QStringLiteral("AcExportarVentas"), {353}},
        {QStringLiteral("AcRepApartados"), {354}},
        {QStringLiteral("AcConfAvisos"), {356}},
        {QStringLiteral("AcConfPagosTarjetas"), {357}},
        {QStringLiteral("AcDiagnosticoIA"), {415}},
    };
    return reglas;
}

bool TPermisos::Activado(Connection& cnn, int usuario, int modulo) {
    return first(
               cnn,
               QStringLiteral("SELECT 1 FROM tbl_app_permisos WHERE Usuario = :usuario AND Modulo = :modulo"),
               {{QStringLiteral("usuario"), usuario}, {QStringLiteral("modulo"), modulo}})
        .has_value();
}

QSet<int> TPermisos::ModulosDelUsuario(Connection& cnn, int usuario) {
    QSet<int> modulos;
    QSqlQuery q =
        exec(cnn, QStringLiteral("SELECT DISTINCT Modulo FROM tbl_app_permisos WHERE Usuario = :usuario"),
             {{QStringLiteral("usuario"), usuario}});
    while (q.next())
        modulos.insert(q.value(0).toInt());
    return modulos;
}

bool TPermisos::Cumple(const TReglaPermiso& regla, const std::function<bool(int)>& activado,
                       bool multiempresa) {
    for (int m : regla.modulos)
        if (!activado(m))
            return false;
    return !(regla.soloPrincipal && multiempresa);
}
