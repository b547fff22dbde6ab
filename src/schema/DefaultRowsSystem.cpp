#include "platform/core/Clock.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Sql.h"
#include "schema/DefaultRows.h"
#include "schema/SatCatalogues.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace schema {

using namespace platform::db;

namespace {

constexpr int kAdministrador = 1;
// Module numbers run to 415; the updater counts the catalogue's rows against that number.
constexpr int kUltimoModulo = 415;
// Parent of a placeholder row: no module has that number, so the rights tree never shows it.
constexpr int kSinPadre = 99999;
// Holding this module refuses the generic product codes: it is a restriction, not a right.
constexpr int kBloquearGenerico = 402;

struct ModuloInicial {
    int id;
    QString nombre;
    int padre;
};

struct Nombrado {
    int id;
    const char* nombre;
    int padre;
};

// Captions of the rights tree. Top entries have parent 0; each option hangs under the module
// whose window or menu holds it.
constexpr Nombrado kNombrados[] = {
    // Sales screen and the counter's other windows.
    {1, "Pantalla de Ventas", 0},
    {2, "Reimpresión", 1},
    {3, "Cancelaciones", 1},
    {4, "Descuentos", 1},
    {5, "Modificar precio de venta", 1},
    {6, "Corte de Caja", 1},
    {7, "Desbloquear Corte", 1},
    {8, "Venta a Crédito", 1},
    {9, "Cotizaciones", 1},
    {10, "Retiro de Efectivo", 1},
    {78, "Apartados", 1},
    {79, "Cambios de Mercancía", 1},
    {84, "Traspaso Sucursales", 1},
    {91, "Cobrar", 1},
    {92, "Historial Traspasos", 1},
    {93, "Seguimiento a Cotizaciones", 1},
    {94, "Cotizaciones: cambiar status", 1},
    {95, "Cotizaciones: editar comentarios", 1},
    {96, "Cotizaciones: borrar comentario", 1},
    {97, "Cotizaciones: agregar comentario", 1},
    {98, "Pago en efectivo y dólares", 1},
    {99, "Pago con tarjeta", 1},
    {100, "Pago con cheque y transferencia", 1},
    {101, "Vender abajo del Precio 1", 1},
    {102, "Vender abajo del costo", 1},
    {103, "Cambiar lista de precios", 1},
    {104, "Vender desde almacén", 1},
    {137, "Cobrar ventas en cero", 1},
    {139, "Devolver producto", 1},
    {140, "Corte de otros usuarios", 1},
    {141, "Remisiones", 1},
    {142, "Elegir Cliente", 1},
    {143, "Borrar Producto", 1},
    {150, "Apartados: abonar", 1},
    {151, "Apartados: pagar totalmente", 1},
    {152, "Apartados: cancelar", 1},
    {153, "Apartados: cancelar pago", 1},
    {154, "Reasignar Vendedor/Cliente de nota", 1},
    {155, "Reasignar Forma de Pago", 1},
    {158, "Venta sin nota", 1},
    {159, "Ver existencias", 1},
    {161, "Cambiar impuesto", 1},
    {166, "Aplicar permisos por almacén", 1},
    {187, "Vender de Principal", 1},
    {191, "Cancelar toda la venta", 1},
    {192, "Cancelar Remisión", 1},
    {193, "Apartados: eliminar producto", 1},
    {195, "Saldo sin costo en monedero", 1},
    {196, "Buscar Producto", 1},
    {197, "Cancelar Venta", 1},
    {198, "Cerrar con productos capturados", 1},
    {199, "Elegir Vendedor", 1},
    {222, "Precio 1 en Principal", 1},
    {244, "Precio 2 en Principal", 1},
    {265, "Precio 3 en Principal", 1},
    {286, "Precio 4 en Principal", 1},
    {307, "Precio 5 en Principal", 1},
    {319, "Venta por Precio", 1},
    {334, "Recargas y Servicios", 1},
    {335, "Entrega de Mercancía", 1},
    {336, "Entregar mercancía", 1},
    {337, "Historial de entregas", 1},
    {338, "Reimprimir entregas", 1},
    {339, "Borrar registro de cancelación", 1},
    {340, "Órdenes de Trabajo", 1},
    {342, "Órdenes de Trabajo: nueva", 1},
    {343, "Órdenes de Trabajo: abrir", 1},
    {344, "Órdenes de Trabajo: imprimir", 1},
    {345, "Órdenes de Trabajo: cambiar status", 1},
    {346, "Órdenes de Trabajo: guardar", 1},
    {347, "Órdenes de Trabajo: agregar comentario", 1},
    {348, "Órdenes de Trabajo: borrar concepto", 1},
    {349, "Asignar Orden de Trabajo", 1},
    {350, "Abrir Orden de Trabajo", 1},
    {358, "Modificar Cantidad en capturados", 1},
    {402, "Bloquear Producto Genérico", 1},
    {403, "Pagos por definir", 1},
    {405, "Reimpresión Remisiones", 1},
    {406, "Reimpresión Traspasos", 1},
    {407, "Reimpresión Retiros Efectivo", 1},
    {408, "Ventas con entrega pendiente", 1},
    // Invoicing.
    {11, "Facturación", 0},
    {12, "Generar y reimprimir facturas", 11},
    {13, "Cancelar facturas", 11},
    // Customer credit.
    {14, "Control de Crédito", 0},
    {15, "Estado de Cuenta", 14},
    {16, "Historial de Pagos", 14},
    {17, "Abonar por cantidad", 14},
    {18, "Pagar por nota", 14},
    {19, "Cancelaciones de pagos", 14},
    {85, "Catálogo de Plazos", 14},
    {355, "Modificar fecha de pago", 14},
    // Customers.
    {20, "Catálogo de Clientes", 0},
    {21, "Agregar cliente", 20},
    {22, "Modificar cliente", 20},
    {23, "Borrar cliente", 20},
    {80, "Catálogo de Vendedores/Repartidores", 20},
    {194, "Asignar monederos", 20},
    // Sales reports.
    {24, "Reportes de Ventas", 0},
    {25, "Ventas", 24},
    {26, "Ganancias", 24},
    {27, "Gráfica de Ventas", 24},
    {28, "Ventas por Cliente", 24},
    {29, "Gráfica de Ventas Vs Cobranza", 24},
    {30, "Ventas por Vendedor", 24},
    {31, "Movimientos por Producto (KARDEX)", 24},
    {32, "Corte de Caja Simplificado", 24},
    {86, "Pagos a Créditos", 24},
    {88, "Detalle de Notas y Facturas", 24},
    {89, "Traspasos", 24},
    {119, "Comisiones por Vendedor", 24},
    {121, "Ventas/Cotizaciones por Proveedor", 24},
    {144, "Cambios de Mercancía (reporte)", 24},
    {189, "Remisiones (reporte)", 24},
    {190, "Reporte Diario", 24},
    {201, "Top Ventas", 24},
    {308, "Ventas y Ganancias Respecto a Cobranza", 24},
    {315, "Datos Extras", 24},
    {318, "Seguimiento a Créditos", 24},
    {354, "Apartados (reporte)", 24},
    // Purchases.
    {41, "Compras", 0},
    {42, "Reimpresiones", 41},
    {43, "Cancelaciones de compras", 41},
    {108, "Órdenes de Compra", 41},
    {145, "Devoluciones a Compras", 41},
    // Products and stock.
    {45, "Catálogo de Productos", 0},
    {44, "Ajustes", 45},
    {46, "Agregar producto", 45},
    {47, "Borrar producto", 45},
    {48, "Modificar producto", 45},
    {49, "Catálogo de Familias", 45},
    {50, "Catálogo de Proveedores", 45},
    {109, "Cambio Masivo de Precios", 45},
    {146, "Ver Precio 2", 45},
    {147, "Ver Precio 3", 45},
    {148, "Ver Precio 4", 45},
    {149, "Ver Precio 5", 45},
    {157, "Modificar existencia", 45},
    {160, "Ofertas", 45},
    {163, "Inventario Físico", 45},
    {165, "Catálogo de Motivos Mermas", 45},
    {200, "Traspaso entre Productos", 45},
    {309, "Inventario Físico: ver diferencias", 45},
    {310, "Inventario Físico: aplicar", 45},
    {311, "Inventario Físico: guardar", 45},
    {312, "Inventario Físico: abrir", 45},
    {314, "Inventario Físico: historial", 45},
    // Finance.
    {51, "Finanzas", 0},
    {52, "Egresos y Otros Ingresos", 51},
    {53, "Categorías", 51},
    {54, "Catálogo de Cuentas", 51},
    {55, "Movimientos en Cuentas", 51},
    {56, "Catálogo de Activos", 51},
    {57, "Pasivos", 51},
    {58, "Control de Pasivos", 51},
    {59, "Cuentas por Pagar", 51},
    {60, "Cuentas por Pagar: estado de cuenta", 51},
    {61, "Cuentas por Pagar: abonar", 51},
    {62, "Cuentas por Pagar: pagar totalmente", 51},
    {63, "Cuentas por Pagar: historial", 51},
    {105, "Control de Cheques Prefechados", 51},
    // Settings.
    {64, "Configuraciones", 0},
    {65, "Configuración de Facturación", 64},
    {66, "Configuración General", 64},
    {69, "Configuración Sucursales", 64},
    {76, "Configuración Almacenes", 64},
    {77, "Configuración Multiempresa", 64},
    {90, "Modificar formatos de reportes", 64},
    {106, "Configuración Monedero Electrónico", 64},
    {138, "Configuración Tipo de Cambio", 64},
    {162, "Configuración Mercadotecnia", 64},
    {188, "Configuración Datos Extras", 64},
    {321, "Configuración Recargas y Servicios", 64},
    {322, "Recargas: general", 64},
    {323, "Recargas: activar", 64},
    {324, "Recargas: guardar y validar", 64},
    {325, "Recargas: cambiar código de cajero", 64},
    {326, "Recargas: cargar proveedores y productos", 64},
    {327, "Recargas: saldos y pagos", 64},
    {328, "Recargas: obtener saldos", 64},
    {329, "Recargas: enviar pago", 64},
    {330, "Recargas: historial", 64},
    {331, "Recargas: reintentar", 64},
    {332, "Recargas: consultas RPM", 64},
    {333, "Recargas: configuraciones extras", 64},
    {341, "Configuración Campos Órdenes de Trabajo", 64},
    {356, "Configuración de Avisos", 64},
    {357, "Configuración pago tarjetas", 64},
    // Tools.
    {67, "Herramientas", 0},
    {68, "Etiquetas de Código de Barras", 67},
    {70, "Restaurar Base de Datos QUVO", 67},
    {71, "Importar Datos desde Excel", 67},
    {156, "Reinicializar Datos", 67},
    {313, "Correo Masivo", 67},
    {353, "Exportar Ventas", 67},
    // Appearance, help and the catalogue exchange.
    {72, "Personalización", 0},
    {73, "Apariencia", 72},
    {74, "Seleccionar fondo de pantalla", 72},
    {75, "Ayuda y Soporte", 0},
    {81, "Catálogo en Línea", 0},
    {82, "Actualizar Catálogo", 81},
    {83, "Exportar Catálogo", 81},
    // Warehouse transfers (359 to 400 are generated below).
    {107, "Traspasos entre Almacenes", 0},
    {401, "Cancelaciones Traspasos", 107},
    // Production.
    {110, "Producción", 0},
    {111, "Órdenes de Producción", 110},
    {112, "Asignación de Materiales", 110},
    {113, "Catálogo de Materiales", 110},
    {114, "Categorías Materiales", 110},
    // Report groups.
    {115, "Reportes de Inventarios", 0},
    {33, "Catálogo de Productos (reporte)", 115},
    {34, "Existencias", 115},
    {35, "Resurtido de Mercancía", 115},
    {36, "Compras (reporte)", 115},
    {122, "Productos para Exportación", 115},
    {164, "Mermas", 115},
    {351, "Ajustes por Fecha", 115},
    {352, "Caducidades", 115},
    {116, "Reportes de Finanzas", 0},
    {37, "Gráfica de Diagnóstico", 116},
    {38, "Flujo de Efectivo", 116},
    {39, "Saldos de Clientes", 116},
    {40, "Balance General", 116},
    {117, "Reportes de Producción", 0},
    {118, "Reportes de Catálogos", 0},
    {87, "Catálogo de Clientes (reporte)", 118},
    {120, "Seguimiento a Cotizaciones (reporte)", 118},
    {414, "Reportes IA", 0},
    {415, "Reporte de Diagnóstico", 414},
};

QString ordinal(int n) {
    static const char* const primeros[] = {"1er", "2do", "3er", "4to", "5to",
                                           "6to", "7mo", "8vo", "9no", "10mo"};
    return n <= 10 ? QString::fromLatin1(primeros[n - 1]) : QString::number(n) + QStringLiteral("vo");
}

// Every module number from 1 to 415, in order; numbers without a caption are placeholders.
const QList<ModuloInicial>& modulosIniciales() {
    static const QList<ModuloInicial> lista = [] {
        QHash<int, ModuloInicial> porId;
        for (const Nombrado& n : kNombrados)
            porId.insert(n.id, {n.id, QString::fromUtf8(n.nombre), n.padre});
        for (int i = 1; i <= 20; ++i) {
            const QString o = ordinal(i);
            // Per-warehouse rights of the counter: selling from warehouse i, and price level p
            // there. Module 223 is left out of the price blocks.
            porId.insert(166 + i, {166 + i, "Vender de " + o + " Almacen", 1});
            const int inicios[] = {201, 223, 244, 265, 286};
            for (int p = 0; p < 5; ++p)
                porId.insert(
                    inicios[p] + i,
                    {inicios[p] + i, QStringLiteral("Precio %1 en %2 Almacen").arg(p + 1).arg(o), 1});
            porId.insert(358 + i, {358 + i, "Realizar Traspasos de " + o + " Almacen", 107});
            porId.insert(379 + i, {379 + i, "Realizar Traspasos a " + o + " Almacen", 107});
        }
        porId.insert(379, {379, QStringLiteral("Realizar Traspasos de Principal"), 107});
        porId.insert(400, {400, QStringLiteral("Realizar Traspasos a Principal"), 107});
        QList<ModuloInicial> out;
        for (int id = 1; id <= kUltimoModulo; ++id)
            out << porId.value(id, {id, QStringLiteral("0"), kSinPadre});
        return out;
    }();
    return lista;
}

bool seConcedeAlAdministrador(const ModuloInicial& m) {
    return m.padre != kSinPadre && m.id != kBloquearGenerico;
}

struct ConsecutivoInicial {
    int id;
    const char* descripcion;
    int consecutivo;
};

// Counter rows; each holds the Id the next record of its kind takes. Row 3 is not used.
constexpr ConsecutivoInicial kConsecutivos[] = {
    {1, "Familias", 1},
    {2, "Proveedores", 1},
    {4, "Descuentos", 1},
    {5, "Vendedores", 1},
    {6, "Categorias Clientes", 1},
    {7, "Usuarios", 2}, // user 1 is the administrator
    {8, "Almacenes", 1},
    {9, "Categorias Finanzas", 1},
    {10, "Categorias Materiales", 1},
    {11, "Creditos", 1},
    {12, "Cuentas Bancos", 1},
    {13, "Materiales", 1},
    {14, "Ordenes de Trabajo", 1},
    {15, "Pasivos", 1},
    {16, "Ordenes de Compra", 1},
    {17, "Apartados", 1},
    {18, "Cambios", 1},
    {19, "Compras", 1},
    {20, "Cotizaciones", 1},
    {21, "Pagos Creditos", 1},
    {22, "Entrega Mercancia", 1},
    {23, "Inventario Fisico", 1},
    {24, "Ofertas", 1},
    {25, "Pagos Apartados", 1},
    {26, "Traspasos", 1},
    {27, "Traspasos Almacenes", 1},
    {28, "Cuentas por Pagar", 1},
    {29, "Facturas Pagos", 1},
    {30, "SaldosCFDIPAgos", 1},
    {31, "Codigos de Barra", 1},
    {32, "SubProductos", 1},
    {33, "Componentes", 1},
    {34, "Perfiles Usuarios", 1},
    {35, "Marcas", 1},
    {36, "Modelos", 1},
    {37, "Motores", 1},
};

struct ClaveSatInicial {
    const char* clave;
    const char* descripcion;
    const char* incluirIva;
    const char* incluirIeps;
    bool estimulo;
};

// The generic key every line without a key of its own is invoiced under. Its stimulus flag is
// set so the shop's configured IVA rate applies to it.
constexpr ClaveSatInicial kClavesSat[] = {
    {"01010101", "No existe en el catálogo", "Opcional", "Opcional", true},
};

struct UnidadSatInicial {
    int id;
    const char* clave;
    const char* nombre;
    const char* descripcion;
    const char* simbolo;
};

// The units a sale line needs: the default piece, unit and kit, and the common measures.
constexpr UnidadSatInicial kUnidadesSat[] = {
    {1, "H87", "Pieza", "Número de objetos.", ""},
    {2, "XUN", "Unidad", "Tipo de empaque: unidad.", ""},
    {3, "XKI", "Kit", "Tipo de empaque: kit (conjunto de piezas).", ""},
    {4, "KGM", "Kilogramo", "Unidad de masa igual a mil gramos.", "kg"},
    {5, "LTR", "Litro", "Unidad de volumen igual a un decímetro cúbico.", "l"},
    {6, "MTR", "Metro", "Unidad de longitud del sistema internacional.", "m"},
    {7, "E48", "Unidad de servicio", "Unidad de medida de un servicio.", ""},
};

QSet<int> ids(Connection& cnn, const QString& sql, const Params& params = {}) {
    QSet<int> out;
    QSqlQuery q = exec(cnn, sql, params);
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

bool isEmpty(Connection& cnn, const QString& table) {
    // `table` is an identifier fixed in this file.
    return !first(cnn, "SELECT 1 FROM " + table + " LIMIT 1");
}

void insertPrincipalCompany(Connection& cnn) {
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Empresas (Id, Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada) "
             "VALUES (1, :empresa, :base, FALSE, FALSE) ON CONFLICT (Id) DO NOTHING"),
         {{QStringLiteral("empresa"), QStringLiteral("Principal")},
          {QStringLiteral("base"), QStringLiteral("QUVO_Tendalo.db")}});
}

// Adds the catalogue rows the file lacks and returns the grantable modules among them.
QList<int> insertModules(Connection& cnn) {
    const QSet<int> present = ids(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Modulos"));
    QList<int> added;
    for (const ModuloInicial& m : modulosIniciales()) {
        if (present.contains(m.id))
            continue;
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (:id, :nombre, :padre) "
                            "ON CONFLICT (Id) DO NOTHING"),
             {{QStringLiteral("id"), m.id},
              {QStringLiteral("nombre"), m.nombre},
              {QStringLiteral("padre"), m.padre}});
        if (seConcedeAlAdministrador(m))
            added << m.id;
    }
    return added;
}

// True when the administrator's row was written now.
bool insertAdministrator(Connection& cnn) {
    if (first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Usuarios WHERE Id = :id"),
              {{QStringLiteral("id"), kAdministrador}}))
        return false;
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo, Fecha) "
             "VALUES (:id, :nombre, :usuario, :password, TRUE, :fecha) ON CONFLICT (Id) DO NOTHING"),
         {{QStringLiteral("id"), kAdministrador},
          {QStringLiteral("nombre"), QStringLiteral("Administrador")},
          {QStringLiteral("usuario"), QStringLiteral("admin")},
          // Never kept in plain text, not even the first one everybody knows.
          {QStringLiteral("password"), platform::hashPassword(QStringLiteral("admin"))},
          {QStringLiteral("fecha"), platform::Clock::now()}});
    return true;
}

void grantToAdministrator(Connection& cnn, const QList<int>& modulos) {
    if (modulos.isEmpty())
        return;
    if (!first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Usuarios WHERE Id = :id"),
               {{QStringLiteral("id"), kAdministrador}}))
        return;
    const QSet<int> held =
        ids(cnn, QStringLiteral("SELECT Modulo FROM Tbl_App_Permisos WHERE Usuario = :usuario"),
            {{QStringLiteral("usuario"), kAdministrador}});
    for (int modulo : modulos) {
        if (held.contains(modulo))
            continue;
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (:usuario, :modulo, 0)"),
             {{QStringLiteral("usuario"), kAdministrador}, {QStringLiteral("modulo"), modulo}});
    }
}

void insertCounters(Connection& cnn) {
    for (const ConsecutivoInicial& c : kConsecutivos)
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) "
                            "VALUES (:id, :descripcion, :consecutivo) ON CONFLICT (Id) DO NOTHING"),
             {{QStringLiteral("id"), c.id},
              {QStringLiteral("descripcion"), QString::fromUtf8(c.descripcion)},
              {QStringLiteral("consecutivo"), c.consecutivo}});
    if (isEmpty(cnn, QStringLiteral("Tbl_App_Consecutivos"))) {
        // FacturaConsecutivo and Vales hold the last number used, so the first invoice and the
        // first voucher get number 1; FechaActual stays empty so the first snapshot is taken.
        exec(cnn, QStringLiteral("INSERT INTO Tbl_App_Consecutivos (Notas, Remisiones, Clientes, Productos, "
                                 "OrdenesProduccion, FacturaConsecutivo, FacturaSerie, Vales, Monederos) "
                                 "VALUES (1, 1, 1, 1, 1, 0, '', 0, 1)"));
    }
}

// Single-row tables whose windows edit "the first row": the row must exist.
void insertSingleRows(Connection& cnn) {
    if (isEmpty(cnn, QStringLiteral("Tbl_Hist_ImportacionExcel")))
        exec(cnn, QStringLiteral("INSERT INTO Tbl_Hist_ImportacionExcel DEFAULT VALUES"));
    if (isEmpty(cnn, QStringLiteral("Tbl_App_SaldosDatosExtras_Descripciones")))
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosDatosExtras_Descripciones (MostrarSiempre, CantidadAMostrar) "
                 "VALUES (FALSE, 1)"));
}

void insertSatCatalogues(Connection& cnn) {
    const QDateTime inicio(QDate(2017, 1, 1), QTime(0, 0));
    for (const ClaveSatInicial& c : kClavesSat)
        exec(
            cnn,
            QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion, "
                           "FechaDeInicioVigencia, IncluirIVATrasladado, IncluirIEPSTrasladado, Complemento, "
                           "Estimulo, PalabrasSimilares) "
                           "VALUES (:clave, :descripcion, :inicio, :iva, :ieps, '', :estimulo, '') "
                           "ON CONFLICT (ClaveProdServ) DO NOTHING"),
            {{QStringLiteral("clave"), QString::fromUtf8(c.clave)},
             {QStringLiteral("descripcion"), QString::fromUtf8(c.descripcion)},
             {QStringLiteral("inicio"), inicio},
             {QStringLiteral("iva"), QString::fromUtf8(c.incluirIva)},
             {QStringLiteral("ieps"), QString::fromUtf8(c.incluirIeps)},
             {QStringLiteral("estimulo"), c.estimulo}});

    // A full catalogue may already hold a key under another Id: look the key up first.
    for (const UnidadSatInicial& u : kUnidadesSat) {
        if (first(cnn, QStringLiteral("SELECT Id FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :clave"),
                  {{QStringLiteral("clave"), QString::fromUtf8(u.clave)}}))
            continue;
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, "
                            "FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) "
                            "VALUES (:id, :clave, :nombre, :descripcion, '', :inicio, '', :simbolo) "
                            "ON CONFLICT (Id) DO NOTHING"),
             {{QStringLiteral("id"), u.id},
              {QStringLiteral("clave"), QString::fromUtf8(u.clave)},
              {QStringLiteral("nombre"), QString::fromUtf8(u.nombre)},
              {QStringLiteral("descripcion"), QString::fromUtf8(u.descripcion)},
              {QStringLiteral("inicio"), QStringLiteral("2017-01-01")},
              {QStringLiteral("simbolo"), QString::fromUtf8(u.simbolo)}});
    }

    exec(cnn,
         QStringLiteral("INSERT INTO tbl_App_Paises (Codigo, Pais) VALUES (:codigo, :pais) ON CONFLICT "
                        "(Codigo) DO NOTHING"),
         {{QStringLiteral("codigo"), QStringLiteral("MEX")},
          {QStringLiteral("pais"), QStringLiteral("México")}});
}

} // namespace

void insertDefaultSystemRows(Connection& cnn, Database db) {
    switch (db) {
    case Database::Main: {
        insertPrincipalCompany(cnn);
        const QList<int> nuevos = insertModules(cnn);
        // A new administrator gets every module; on an older file only the modules this run
        // added are granted, so a right the shop took away stays away.
        if (insertAdministrator(cnn)) {
            QList<int> todos;
            for (const ModuloInicial& m : modulosIniciales())
                if (seConcedeAlAdministrador(m))
                    todos << m.id;
            grantToAdministrator(cnn, todos);
        } else {
            grantToAdministrator(cnn, nuevos);
        }
        insertCounters(cnn);
        insertSingleRows(cnn);
        insertSearchFunctions(cnn);
        break;
    }
    case Database::Config:
        // The workstation file names the companies and carries the catalogue the updater
        // counts; on a single machine it is the main file and these inserts find their rows.
        insertPrincipalCompany(cnn);
        insertModules(cnn);
        break;
    case Database::Ane:
        insertSatCatalogues(cnn);
        loadSatCatalogues(cnn);
        break;
    case Database::Com:
        break;
    }
}

} // namespace schema
