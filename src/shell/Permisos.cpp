#include "shell/Permisos.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"

using namespace platform::db;

const QList<TReglaPermiso>& TPermisos::Reglas() {
    // Action, modules that must all be held; the last flag keeps the action to the principal
    // company.
    static const QList<TReglaPermiso> reglas = {
        {QStringLiteral("AcVentas"), {ModPantallaDeVentas}},
        {QStringLiteral("AcCancelacionventas"), {ModCancelaciones}},
        {QStringLiteral("AcRetiroEfectivo"), {ModRetiroDeEfectivo}},
        {QStringLiteral("AcReimpresionVentas"), {ModReimpresion}},
        {QStringLiteral("AcCorteCaja"), {ModCorteDeCaja}},
        {QStringLiteral("AcFacturacion"), {ModFacturacion}},
        {QStringLiteral("AcControlDeCredito"), {ModControlDeCredito}},
        {QStringLiteral("AcCancelacionPagos"), {ModCancelacionesDePagos, ModControlDeCredito}},
        {QStringLiteral("Plazos"), {ModCatalogoDePlazos, ModControlDeCredito}},
        {QStringLiteral("AcApartados"), {ModApartados}},
        {QStringLiteral("AcClientes"), {ModCatalogoDeClientes}},
        {QStringLiteral("Action1"), {ModCatalogoDeVendedoresRepartidores}},
        {QStringLiteral("AcVentasDia"), {ModVentasReporte}},
        {QStringLiteral("AcVentasFamilia"), {ModGanancias}},
        {QStringLiteral("AcGraficaVentas"), {ModGraficaDeVentas}},
        {QStringLiteral("AcVentasCliente"), {ModVentasPorCliente}},
        {QStringLiteral("AcReporteVentasCobranza"), {ModGraficaDeVentasVsCobranza}},
        {QStringLiteral("AcVentasVendedor"), {ModVentasPorVendedor}},
        {QStringLiteral("AcVentasProducto"), {ModMovimientosPorProductoKARDEX}},
        {QStringLiteral("AcCorteSimplificado"), {ModCorteDeCajaSimplificado}},
        {QStringLiteral("AcReportesVentas"), {ModReportesDeVentas}},
        {QStringLiteral("AcCatProductos"), {ModCatalogoDeProductosReporte}},
        {QStringLiteral("AcInventarios"), {ModExistencias}},
        {QStringLiteral("AcResurtido"), {ModResurtidoDeMercancia}},
        {QStringLiteral("AcRepCompras"), {ModComprasReporte}},
        {QStringLiteral("AcDiagnostico"), {ModGraficaDeDiagnostico}},
        {QStringLiteral("AcFlujoDeEfectivo"), {ModFlujoDeEfectivo}},
        {QStringLiteral("AcSaldosClientes"), {ModSaldosDeClientes}},
        {QStringLiteral("AcBalanceGeneral"), {ModBalanceGeneral}},
        {QStringLiteral("AcCompras"), {ModCompras}},
        {QStringLiteral("AcReimpresionCompras"), {ModReimpresiones}},
        {QStringLiteral("AcCancelacionesCompras"), {ModCancelacionesDeCompras}},
        {QStringLiteral("AcAjustes"), {ModAjustes}},
        {QStringLiteral("AcProductos"), {ModCatalogoDeProductos}},
        {QStringLiteral("AcFamiliasyCategorias"), {ModCatalogoDeFamilias}},
        {QStringLiteral("AcProveedores"), {ModCatalogoDeProveedores}},
        {QStringLiteral("AcEgresos"), {ModFinanzas, ModEgresosYOtrosIngresos}},
        {QStringLiteral("AcCategoriasfinanzas"), {ModFinanzas, ModCategorias}},
        {QStringLiteral("AcCuentas"), {ModFinanzas, ModCatalogoDeCuentas}},
        {QStringLiteral("AcMovimientosCuentas"), {ModFinanzas, ModMovimientosEnCuentas}},
        {QStringLiteral("AcCatalogoActivos"), {ModFinanzas, ModCatalogoDeActivos}},
        {QStringLiteral("AcPasivos"), {ModFinanzas, ModControlDePasivos}},
        {QStringLiteral("AcChequesPre"), {ModFinanzas, ModControlDeChequesPrefechados}},
        {QStringLiteral("AcCuentasXPagar"), {ModFinanzas, ModCuentasPorPagar}},
        {QStringLiteral("AcConfiguraciones"), {ModConfiguraciones}},
        {QStringLiteral("AcConfFacturacion"), {ModConfiguracionDeFacturacion}},
        {QStringLiteral("AcConfigGeneral"), {ModConfiguracionGeneral}},
        {QStringLiteral("AcHerramientas"), {ModHerramientas}},
        {QStringLiteral("AcEtCodigosBarras"), {ModEtiquetasDeCodigoDeBarras}},
        // The older report screen's label and chart actions follow the rights of their modules.
        {QStringLiteral("AcEtiquetasCabezeras"), {ModEtiquetasDeCodigoDeBarras}},
        {QStringLiteral("AcEtPrecioycodigo"), {ModEtiquetasDeCodigoDeBarras}},
        {QStringLiteral("AcGraficaDiagnostico"), {ModGraficaDeDiagnostico}},
        {QStringLiteral("AcSucursales"), {ModConfiguracionSucursales}},
        {QStringLiteral("ImpDB"), {ModRestaurarBaseDeDatosQUVO}},
        {QStringLiteral("AcImportarDatosExcel"), {ModImportarDatosDesdeExcel}},
        {QStringLiteral("AcApariencia"), {ModPersonalizacion, ModApariencia}},
        {QStringLiteral("AcSeleccionar"), {ModPersonalizacion, ModSeleccionarFondoDePantalla}},
        {QStringLiteral("AcAyudaysoporte"), {ModAyudaYSoporte}},
        {QStringLiteral("AcAlmacenes"), {ModConfiguracionAlmacenes}},
        {QStringLiteral("AcMultiempresa"), {ModConfiguracionMultiempresa}, true},
        {QStringLiteral("Cambios"), {ModCambiosDeMercancia}},
        {QStringLiteral("AcExportarProds"), {ModExportarCatalogo, ModCatalogoEnLinea}},
        {QStringLiteral("AcActualizarProds"), {ModActualizarCatalogo, ModCatalogoEnLinea}},
        {QStringLiteral("ReportePagosCreditos"), {ModPagosACreditos}},
        {QStringLiteral("ReporteClientes"), {ModCatalogoDeClientesReporte}},
        {QStringLiteral("ActDetalleNotas"), {ModDetalleDeNotasYFacturas}},
        {QStringLiteral("AcReporteTraspasos"), {ModTraspasosReporte}},
        {QStringLiteral("AcHistTraspasos"), {ModHistorialTraspasos}},
        {QStringLiteral("AcMonedero"), {ModConfiguracionMonederoElectronico}},
        {QStringLiteral("AcTraspasoAlmacenes"), {ModTraspasosEntreAlmacenes}},
        {QStringLiteral("ActOrdenCompra"), {ModOrdenesDeCompra}},
        {QStringLiteral("PreciosMasivos"), {ModCambioMasivoDePrecios}},
        {QStringLiteral("AcOrdenProduccion"), {ModProduccion, ModOrdenesDeProduccion}},
        {QStringLiteral("AcAsignacionMateriales"), {ModProduccion, ModAsignacionDeMateriales}},
        {QStringLiteral("AcMateriales"), {ModProduccion, ModCatalogoDeMateriales}},
        {QStringLiteral("AcCatCategoriasMateriales"), {ModProduccion, ModCategoriasMateriales}},
        {QStringLiteral("ActRepComisionesVendedores"), {ModComisionesPorVendedor}},
        {QStringLiteral("AcSegCot"), {ModSeguimientoACotizacionesReporte}},
        {QStringLiteral("AcVentasxProveedor"), {ModVentasCotizacionesPorProveedor}},
        {QStringLiteral("AcReportesInventarios"), {ModReportesDeInventarios}},
        {QStringLiteral("AcReportesFinanzas"), {ModReportesDeFinanzas}},
        {QStringLiteral("Action2"), {ModReportesDeProduccion}},
        {QStringLiteral("AcCompletoProds"), {ModProductosParaExportacion}},
        {QStringLiteral("AcReportesCatalogos"), {ModReportesDeCatalogos}},
        {QStringLiteral("AcTipoDeCambio"), {ModConfiguracionTipoDeCambio}},
        {QStringLiteral("AcRepCambiosMercancia"), {ModCambiosDeMercanciaReporte}},
        {QStringLiteral("AcDevoluciones"), {ModDevolucionesACompras}},
        {QStringLiteral("AcReinicializar"), {ModReinicializarDatos}},
        {QStringLiteral("AcOfertas"), {ModOfertas}},
        {QStringLiteral("AcMercadotecnia"), {ModConfiguracionMercadotecnia}},
        {QStringLiteral("AcInventarioFisico"), {ModInventarioFisico}},
        {QStringLiteral("AcRepMermas"), {ModMermas}},
        {QStringLiteral("AcCatMermas"), {ModCatalogoDeMotivosMermas}},
        {QStringLiteral("AcConfDatosExtras"), {ModConfiguracionDatosExtras}},
        {QStringLiteral("AcRepRemisiones"), {ModRemisionesReporte}},
        {QStringLiteral("AcRepDiario"), {ModReporteDiario}},
        {QStringLiteral("AcTraspasosProds"), {ModTraspasoEntreProductos}},
        {QStringLiteral("AcRepTopVentas"), {ModTopVentas}},
        {QStringLiteral("AcRepVentasGananciasCob"), {ModVentasYGananciasRespectoACobranza}},
        {QStringLiteral("AcCorreoMasivo"), {ModCorreoMasivo}},
        {QStringLiteral("AcRepDatosExtras"), {ModDatosExtras}},
        {QStringLiteral("AcRepSeguimientoCred"), {ModSeguimientoACreditos}},
        {QStringLiteral("AcConfRecargasyServicios"), {ModConfiguracionRecargasYServicios}},
        {QStringLiteral("AcEntregaMercancia"), {ModEntregaDeMercancia}},
        {QStringLiteral("AcOrdenesDeTrabajo"), {ModOrdenesDeTrabajo}},
        {QStringLiteral("AcCamposOrdenes"), {ModConfiguracionCamposOrdenesDeTrabajo}},
        {QStringLiteral("AcRepAjustesPorFecha"), {ModAjustesPorFecha}},
        {QStringLiteral("AcRepCaducidades"), {ModCaducidades}},
        {QStringLiteral("AcExportarVentas"), {ModExportarVentas}},
        {QStringLiteral("AcRepApartados"), {ModApartadosReporte}},
        {QStringLiteral("AcConfAvisos"), {ModConfiguracionDeAvisos}},
        {QStringLiteral("AcConfPagosTarjetas"), {ModConfiguracionPagoTarjetas}},
        {QStringLiteral("AcDiagnosticoIA"), {ModReporteDeDiagnostico}},
    };
    return reglas;
}

bool TPermisos::Activado(Connection& cnn, int usuario, TModulo modulo) {
    return first(
               cnn,
               QStringLiteral("SELECT 1 FROM tbl_app_permisos WHERE Usuario = :usuario AND Modulo = :modulo"),
               {{QStringLiteral("usuario"), usuario}, {QStringLiteral("modulo"), static_cast<int>(modulo)}})
        .has_value();
}

QSet<TModulo> TPermisos::ModulosDelUsuario(Connection& cnn, int usuario) {
    QSet<TModulo> modulos;
    QSqlQuery q =
        exec(cnn, QStringLiteral("SELECT DISTINCT Modulo FROM tbl_app_permisos WHERE Usuario = :usuario"),
             {{QStringLiteral("usuario"), usuario}});
    while (q.next())
        modulos.insert(TModulo(q.value(0).toInt()));
    return modulos;
}

QSet<TModulo> TPermisos::ModulosDelUsuario(TContexto& ctx, int usuario) {
    return ModulosDelUsuario(ctx.cnn, usuario);
}

bool TPermisos::Cumple(const TReglaPermiso& regla, const std::function<bool(TModulo)>& activado,
                       bool multiempresa) {
    for (TModulo m : regla.modulos)
        if (!activado(m))
            return false;
    return !(regla.soloPrincipal && multiempresa);
}
