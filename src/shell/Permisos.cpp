#include "shell/Permisos.h"

#include "platform/db/Sql.h"

using namespace platform::db;

const QList<TReglaPermiso>& TPermisos::Reglas() {
    // Action, caption, modules that must all be held; the last flag keeps the action to the
    // principal company.
    static const QList<TReglaPermiso> reglas = {
        {QStringLiteral("AcVentas"), QStringLiteral("Pantalla de Ventas"), {1}},
        {QStringLiteral("AcCancelacionventas"), QStringLiteral("Cancelaciones"), {3}},
        {QStringLiteral("AcRetiroEfectivo"), QStringLiteral("Retiro de Efectivo"), {10}},
        {QStringLiteral("AcReimpresionVentas"), QStringLiteral("Reimpresión"), {2}},
        {QStringLiteral("AcCorteCaja"), QStringLiteral("Corte de Caja"), {6}},
        {QStringLiteral("AcFacturacion"), QStringLiteral("Facturación"), {11}},
        {QStringLiteral("AcControlDeCredito"), QStringLiteral("Control de Crédito"), {14}},
        {QStringLiteral("AcCancelacionPagos"), QStringLiteral("Cancelaciones"), {19, 14}},
        {QStringLiteral("Plazos"), QStringLiteral("Catálogo de Plazos"), {85, 14}},
        {QStringLiteral("AcApartados"), QStringLiteral("Apartados"), {78}},
        {QStringLiteral("AcClientes"), QStringLiteral("Catálogo de Clientes"), {20}},
        {QStringLiteral("Action1"), QStringLiteral("Catálogo de Vendedores/Repartidores"), {80}},
        {QStringLiteral("AcVentasDia"), QStringLiteral("Ventas"), {25}},
        {QStringLiteral("AcVentasFamilia"), QStringLiteral("Ganancias"), {26}},
        {QStringLiteral("AcGraficaVentas"), QStringLiteral("Gráfica de Ventas"), {27}},
        {QStringLiteral("AcVentasCliente"), QStringLiteral("Ventas por Cliente"), {28}},
        {QStringLiteral("AcReporteVentasCobranza"), QStringLiteral("Gráfica de Ventas Vs Cobranza"), {29}},
        {QStringLiteral("AcVentasVendedor"), QStringLiteral("Ventas por Vendedor"), {30}},
        {QStringLiteral("AcVentasProducto"), QStringLiteral("Movimientos por Producto (KARDEX)"), {31}},
        {QStringLiteral("AcCorteSimplificado"), QStringLiteral("Corte de Caja Simplificado"), {32}},
        {QStringLiteral("AcReportesVentas"), QStringLiteral("Ventas"), {24}},
        {QStringLiteral("AcCatProductos"), QStringLiteral("Catálogo de Productos"), {33}},
        {QStringLiteral("AcInventarios"), QStringLiteral("Existencias"), {34}},
        {QStringLiteral("AcResurtido"), QStringLiteral("Resurtido de Mercancía"), {35}},
        {QStringLiteral("AcRepCompras"), QStringLiteral("Compras"), {36}},
        {QStringLiteral("AcDiagnostico"), QStringLiteral("Gráfica de Diagnóstico"), {37}},
        {QStringLiteral("AcFlujoDeEfectivo"), QStringLiteral("Flujo de Efectivo"), {38}},
        {QStringLiteral("AcSaldosClientes"), QStringLiteral("Saldos de Clientes"), {39}},
        {QStringLiteral("AcBalanceGeneral"), QStringLiteral("Balance General"), {40}},
        {QStringLiteral("AcCompras"), QStringLiteral("Compras"), {41}},
        {QStringLiteral("AcReimpresionCompras"), QStringLiteral("Reimpresiones"), {42}},
        {QStringLiteral("AcCancelacionesCompras"), QStringLiteral("Cancelaciones"), {43}},
        {QStringLiteral("AcAjustes"), QStringLiteral("Ajustes"), {44}},
        {QStringLiteral("AcProductos"), QStringLiteral("Catálogo de Productos"), {45}},
        {QStringLiteral("AcFamiliasyCategorias"), QStringLiteral("Catálogo de Familias"), {49}},
        {QStringLiteral("AcProveedores"), QStringLiteral("Catálogo de Proveedores"), {50}},
        {QStringLiteral("AcEgresos"), QStringLiteral("Egresos y Otros Ingresos"), {51, 52}},
        {QStringLiteral("AcCategoriasfinanzas"), QStringLiteral("Categorías"), {51, 53}},
        {QStringLiteral("AcCuentas"), QStringLiteral("Catálogo de Cuentas"), {51, 54}},
        {QStringLiteral("AcMovimientosCuentas"), QStringLiteral("Movimientos en Cuentas"), {51, 55}},
        {QStringLiteral("AcCatalogoActivos"), QStringLiteral("Catálogo de Activos"), {51, 56}},
        {QStringLiteral("AcPasivos"), QStringLiteral("Control de Pasivos"), {51, 58}},
        {QStringLiteral("AcChequesPre"), QStringLiteral("Control de Cheques Prefechados"), {51, 105}},
        {QStringLiteral("AcCuentasXPagar"), QStringLiteral("Cuentas por Pagar"), {51, 59}},
        {QStringLiteral("AcConfiguraciones"), QStringLiteral("Configuraciones"), {64}},
        {QStringLiteral("AcConfFacturacion"), QStringLiteral("Configuración de Facturación"), {65}},
        {QStringLiteral("AcConfigGeneral"), QStringLiteral("Configuración General"), {66}},
        {QStringLiteral("AcHerramientas"), QStringLiteral("Herramientas"), {67}},
        {QStringLiteral("AcEtCodigosBarras"), QStringLiteral("Etiquetas de Código de Barras"), {68}},
        {QStringLiteral("AcSucursales"), QStringLiteral("Configuración Sucursales"), {69}},
        {QStringLiteral("ImpDB"), QStringLiteral("Restaurar Base de Datos QUVO"), {70}},
        {QStringLiteral("AcImportarDatosExcel"), QStringLiteral("Importar Datos desde Excel"), {71}},
        {QStringLiteral("AcApariencia"), QStringLiteral("Apariencia"), {72, 73}},
        {QStringLiteral("AcSeleccionar"), QStringLiteral("Seleccionar"), {72, 74}},
        {QStringLiteral("AcAyudaysoporte"), QStringLiteral("Ayuda y Soporte"), {75}},
        {QStringLiteral("AcAlmacenes"), QStringLiteral("Configuración Almacenes"), {76}},
        {QStringLiteral("AcMultiempresa"), QStringLiteral("Configuración Multiempresa"), {77}, true},
        {QStringLiteral("Cambios"), QStringLiteral("Cambios de Mercancía"), {79}},
        {QStringLiteral("AcExportarProds"), QStringLiteral("Exportar Catálogo"), {83, 81}},
        {QStringLiteral("AcActualizarProds"), QStringLiteral("Actualizar Catálogo"), {82, 81}},
        {QStringLiteral("ReportePagosCreditos"), QStringLiteral("Pagos a Créditos"), {86}},
        {QStringLiteral("ReporteClientes"), QStringLiteral("Catálogo de Clientes"), {87}},
        {QStringLiteral("ActDetalleNotas"), QStringLiteral("Detalle de Notas y Facturas"), {88}},
        {QStringLiteral("AcReporteTraspasos"), QStringLiteral("Traspasos"), {89}},
        {QStringLiteral("AcHistTraspasos"), QStringLiteral("Historial Traspasos"), {92}},
        {QStringLiteral("AcMonedero"), QStringLiteral("Configuración Monedero Electrónico"), {106}},
        {QStringLiteral("AcTraspasoAlmacenes"), QStringLiteral("Traspasos entre Almacenes"), {107}},
        {QStringLiteral("ActOrdenCompra"), QStringLiteral("Órdenes de Compra"), {108}},
        {QStringLiteral("PreciosMasivos"), QStringLiteral("Cambio Masivo de Precios"), {109}},
        {QStringLiteral("AcOrdenProduccion"), QStringLiteral("Órdenes de Producción"), {110, 111}},
        {QStringLiteral("AcAsignacionMateriales"), QStringLiteral("Asignación de Materiales"), {110, 112}},
        {QStringLiteral("AcMateriales"), QStringLiteral("Catálogo de Materiales"), {110, 113}},
        {QStringLiteral("AcCatCategoriasMateriales"), QStringLiteral("Categorías Materiales"), {110, 114}},
        {QStringLiteral("ActRepComisionesVendedores"), QStringLiteral("Comisiones por Vendedor"), {119}},
        {QStringLiteral("AcSegCot"), QStringLiteral("Seguimiento a Cotizaciones"), {120}},
        {QStringLiteral("AcVentasxProveedor"), QStringLiteral("Ventas/Cotizaciones por Proveedor"), {121}},
        {QStringLiteral("AcReportesInventarios"), QStringLiteral("Inventarios"), {115}},
        {QStringLiteral("AcReportesFinanzas"), QStringLiteral("Finanzas"), {116}},
        {QStringLiteral("Action2"), QStringLiteral("Producción"), {117}},
        {QStringLiteral("AcCompletoProds"), QStringLiteral("Productos para Exportación"), {122}},
        {QStringLiteral("AcReportesCatalogos"), QStringLiteral("Catálogos"), {118}},
        {QStringLiteral("AcTipoDeCambio"), QStringLiteral("Configuración Tipo de Cambio"), {138}},
        {QStringLiteral("AcRepCambiosMercancia"), QStringLiteral("Cambios de Mercancía"), {144}},
        {QStringLiteral("AcDevoluciones"), QStringLiteral("Devoluciones a Compras"), {145}},
        {QStringLiteral("AcReinicializar"), QStringLiteral("Reinicializar Datos"), {156}},
        {QStringLiteral("AcOfertas"), QStringLiteral("Ofertas"), {160}},
        {QStringLiteral("AcMercadotecnia"), QStringLiteral("Configuración Mercadotecnia"), {162}},
        {QStringLiteral("AcInventarioFisico"), QStringLiteral("Inventario Físico"), {163}},
        {QStringLiteral("AcRepMermas"), QStringLiteral("Mermas"), {164}},
        {QStringLiteral("AcCatMermas"), QStringLiteral("Catálogo de Motivos Mermas"), {165}},
        {QStringLiteral("AcConfDatosExtras"), QStringLiteral("Configuración Datos Extras"), {188}},
        {QStringLiteral("AcRepRemisiones"), QStringLiteral("Remisiones"), {189}},
        {QStringLiteral("AcRepDiario"), QStringLiteral("Reporte Diario"), {190}},
        {QStringLiteral("AcTraspasosProds"), QStringLiteral("Traspaso entre Productos"), {200}},
        {QStringLiteral("AcRepTopVentas"), QStringLiteral("Top Ventas"), {201}},
        {QStringLiteral("AcRepVentasGananciasCob"),
         QStringLiteral("Ventas y Ganancias Respecto a Cobranza"),
         {308}},
        {QStringLiteral("AcCorreoMasivo"), QStringLiteral("Correo Masivo"), {313}},
        {QStringLiteral("AcRepDatosExtras"), QStringLiteral("Datos Extras"), {315}},
        {QStringLiteral("AcRepSeguimientoCred"), QStringLiteral("Seguimiento a Créditos"), {318}},
        {QStringLiteral("AcConfRecargasyServicios"),
         QStringLiteral("Configuración Recargas y Servicios"),
         {321}},
        {QStringLiteral("AcEntregaMercancia"), QStringLiteral("Entrega de Mercancía"), {335}},
        {QStringLiteral("AcOrdenesDeTrabajo"), QStringLiteral("Órdenes de Trabajo"), {340}},
        {QStringLiteral("AcCamposOrdenes"), QStringLiteral("Configuración Campos Órdenes de Trabajo"), {341}},
        {QStringLiteral("AcRepAjustesPorFecha"), QStringLiteral("Ajustes por Fecha"), {351}},
        {QStringLiteral("AcRepCaducidades"), QStringLiteral("Caducidades"), {352}},
        {QStringLiteral("AcExportarVentas"), QStringLiteral("Exportar Ventas"), {353}},
        {QStringLiteral("AcRepApartados"), QStringLiteral("Apartados"), {354}},
        {QStringLiteral("AcConfAvisos"), QStringLiteral("Configuración Avisos"), {356}},
        {QStringLiteral("AcConfPagosTarjetas"), QStringLiteral("Configuración Pago Tarjetas"), {357}},
        {QStringLiteral("AcDiagnosticoIA"), QStringLiteral("Diagnóstico Empresarial"), {415}},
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
