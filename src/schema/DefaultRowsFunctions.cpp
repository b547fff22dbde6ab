#include "schema/DefaultRows.h"

#include "platform/db/Sql.h"

using namespace platform::db;

namespace schema {

namespace {

// The program's functions the global search offers: its number is the one the search runs
// (1 the sales screen … 85 the families), its name the menu's caption, its section the menu's
// group, and its tags the words a user may type instead (accents left out, synonyms).
struct FuncionBuscable {
    int id;
    const char* nombre;
    const char* seccion;
    const char* tags;
};

constexpr FuncionBuscable kFuncionesBuscables[] = {
    {1, "Pantalla de Ventas", "Ventas", "pantalla de ventas vender cobrar caja ticket punto venta"},
    {2, "Entrega de Mercancía", "Ventas", "entrega de mercancia entregas pedidos"},
    {3, "Órdenes de Trabajo", "Ventas", "ordenes de trabajo servicio taller reparaciones"},
    {4, "Cambios de Mercancía", "Ventas", "cambios de mercancia devoluciones clientes cambio"},
    {5, "Corte de Caja", "Ventas", "corte de caja cierre turno"},
    {6, "Historial Traspasos", "Inventarios", "historial traspasos"},
    {7, "Facturación", "Facturación", "facturacion factura cfdi sat timbrar"},
    {8, "Control de Crédito", "Ventas", "control de credito creditos abonos cobranza deudas"},
    {9, "Apartados", "Ventas", "apartados apartado abonos"},
    {10, "Catálogo de Plazos", "Ventas", "catalogo de plazos"},
    {11, "Catálogo de Clientes", "Ventas", "catalogo de clientes"},
    {12, "Catálogo de Vendedores/Repartidores", "Ventas",
     "catalogo de vendedores/repartidores vendedores repartidores"},
    {13, "Catálogo de Productos", "Inventarios", "catalogo de productos articulos inventario precios"},
    {14, "Compras", "Compras", "compras entradas mercancia proveedores"},
    {15, "Órdenes de Compra", "Compras", "ordenes de compra"},
    {16, "Inventario Físico", "Inventarios", "inventario fisico conteo"},
    {17, "Traspasos entre Almacenes", "Inventarios", "traspasos entre almacenes"},
    {18, "Devoluciones a Compras", "Compras", "devoluciones a compras"},
    {19, "Catálogo de Proveedores", "Compras", "catalogo de proveedores"},
    {20, "Egresos y Otros Ingresos", "Finanzas", "egresos y otros ingresos gastos"},
    {21, "Movimientos en Cuentas", "Finanzas", "movimientos en cuentas"},
    {22, "Control de Cheques Prefechados", "Finanzas", "control de cheques prefechados"},
    {23, "Catálogo de Cuentas", "Finanzas", "catalogo de cuentas"},
    {24, "Control de Pasivos", "Finanzas", "control de pasivos"},
    {25, "Cuentas por Pagar", "Finanzas", "cuentas por pagar proveedores deudas"},
    {26, "Órdenes de Producción", "Producción", "ordenes de produccion"},
    {27, "Asignación de Materiales", "Producción", "asignacion de materiales"},
    {28, "Catálogo de Materiales", "Producción", "catalogo de materiales"},
    {29, "Ventas", "Reportes de Ventas", "ventas del dia reporte"},
    {30, "Ganancias", "Reportes de Ventas", "ganancias"},
    {31, "Gráfica de Ventas", "Reportes de Ventas", "grafica de ventas"},
    {32, "Ventas por Cliente", "Reportes de Ventas", "ventas por cliente"},
    {33, "Gráfica de Ventas Vs Cobranza", "Reportes de Ventas", "grafica de ventas vs cobranza"},
    {34, "Ventas por Vendedor", "Reportes de Ventas", "ventas por vendedor"},
    {35, "Corte de Caja Simplificado", "Reportes de Ventas", "corte de caja simplificado"},
    {36, "Ventas/Cotizaciones por Proveedor", "Reportes de Ventas", "ventas/cotizaciones por proveedor"},
    {37, "Comisiones por Vendedor", "Reportes de Ventas", "comisiones por vendedor"},
    {38, "Detalle de Notas y Facturas", "Reportes de Ventas", "detalle de notas y facturas"},
    {39, "Seguimiento a Cotizaciones", "Reportes de Ventas", "seguimiento a cotizaciones"},
    {40, "Cambios de Mercancía", "Reportes de Ventas", "cambios de mercancia"},
    {41, "Remisiones", "Reportes de Ventas", "remisiones"},
    {42, "Reporte Diario", "Reportes de Ventas", "reporte diario"},
    {43, "Apartados", "Reportes de Ventas", "apartados"},
    {44, "Top Ventas", "Reportes de Ventas", "top ventas mas vendidos"},
    {45, "Ventas y Ganancias Respecto a Cobranza", "Reportes de Ventas",
     "ventas y ganancias respecto a cobranza"},
    {46, "Datos Extras", "Reportes de Ventas", "datos extras"},
    {47, "Existencias", "Reportes de Inventarios", "existencias inventario stock"},
    {48, "Movimientos por Producto (KARDEX)", "Reportes de Inventarios",
     "movimientos por producto (kardex) kardex"},
    {49, "Etiquetas de Código de Barras", "Reportes de Inventarios",
     "etiquetas de codigo barras codigos imprimir"},
    {50, "Resurtido de Mercancía", "Reportes de Inventarios", "resurtido de mercancia pedidos minimos"},
    {51, "Compras", "Reportes de Inventarios", "compras"},
    {52, "Traspasos", "Reportes de Inventarios", "traspasos"},
    {53, "Mermas", "Reportes de Inventarios", "mermas"},
    {54, "Caducidades", "Reportes de Inventarios", "caducidades"},
    {55, "Flujo de Efectivo", "Reportes de Finanzas", "flujo de efectivo"},
    {56, "Balance General", "Reportes de Finanzas", "balance general"},
    {57, "Saldos de Clientes", "Reportes de Finanzas", "saldos de clientes"},
    {58, "Pagos a Créditos", "Reportes de Finanzas", "pagos a creditos"},
    {59, "Seguimiento a Créditos", "Reportes de Finanzas", "seguimiento a creditos"},
    {60, "Catálogo de Productos", "Reportes de Catálogos", "catalogo de productos"},
    {61, "Catálogo de Clientes", "Reportes de Catálogos", "catalogo de clientes"},
    {62, "Productos para Exportación", "Reportes de Catálogos", "productos para exportacion"},
    {63, "Correo Masivo", "Herramientas", "correo masivo email mailing"},
    {64, "Ofertas", "Herramientas", "ofertas promociones descuentos"},
    {65, "Cambio Masivo de Precios", "Herramientas", "cambio masivo de precios masivos"},
    {66, "Importar Datos desde Excel", "Herramientas", "importar datos desde excel"},
    {67, "Restaurar Base de Datos QUVO", "Herramientas", "restaurar base de datos quvo respaldo"},
    {68, "Reinicializar Datos", "Herramientas", "reinicializar datos borrar"},
    {69, "Exportar Ventas", "Herramientas", "exportar ventas"},
    {70, "Configuración General", "Configuraciones", "configuracion general ajustes impresora ticket"},
    {71, "Configuración de Facturación", "Configuraciones", "configuracion de facturacion"},
    {72, "Configuración Recargas y Servicios", "Configuraciones", "configuracion recargas y servicios"},
    {73, "Configuración Sucursales", "Configuraciones", "configuracion sucursales"},
    {74, "Configuración Multiempresa", "Configuraciones", "configuracion multiempresa"},
    {75, "Configuración Monedero Electrónico", "Configuraciones", "configuracion monedero electronico"},
    {76, "Configuración Mercadotecnia", "Configuraciones", "configuracion mercadotecnia"},
    {77, "Configuración Tipo de Cambio", "Configuraciones", "configuracion tipo de cambio"},
    {78, "Configuración Campos Órdenes de Trabajo", "Configuraciones",
     "configuracion campos ordenes de trabajo"},
    {79, "Configuración Datos Extras", "Configuraciones", "configuracion datos extras"},
    {80, "Configuración Almacenes", "Configuraciones", "configuracion almacenes"},
    {81, "Configuración Avisos", "Configuraciones", "configuracion avisos"},
    {82, "Configuración Pago Tarjetas", "Configuraciones", "configuracion pago tarjetas"},
    {83, "Ayuda y Soporte", "Ayuda y Soporte", "ayuda y soporte"},
    {84, "Micrositio Clientes QUVO Vozeda", "Remoto", "micrositio clientes quvo vozeda"},
    {85, "Catálogo de Familias", "Inventarios", "catalogo de familias categorias"},
};

} // namespace

void insertSearchFunctions(Connection& cnn) {
    for (const FuncionBuscable& f : kFuncionesBuscables)
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (:id, :nombre, "
                            ":seccion, :tags) ON CONFLICT (Id) DO NOTHING"),
             {{QStringLiteral("id"), f.id},
              {QStringLiteral("nombre"), QString::fromUtf8(f.nombre)},
              {QStringLiteral("seccion"), QString::fromUtf8(f.seccion)},
              {QStringLiteral("tags"), QString::fromUtf8(f.tags)}});
}

} // namespace schema
