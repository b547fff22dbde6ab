#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/DefaultRows.h"

#include <span>

namespace schema {

namespace {

struct Ajuste {
    int Id;
    const char* Nombre; // a label (at most 50 characters), never read by the program
    const char* Valor;  // a value the loader converts
};

// Shared settings, read from the company's main database. Switches start off ("0").
const Ajuste kCompartidos[] = {
    {2, "Nombre de la Empresa", "Mi Tienda"},
    {3, "Calle", ""},
    {4, "Número Ext.", ""},
    {5, "Teléfono", ""},
    {6, "Correo Electrónico", ""},
    {7, "Contacto 3", ""},
    {8, "Contacto 4", ""},
    {9, "Lugar de Expedición:", ""},
    // No background picture: the empty values leave the main window as it is.
    {11, "Imagen de Fondo", ""},
    {13, "Imagen de Fondo Izquierda", ""},
    {14, "Imagen de Fondo Transparente", ""},
    {15, "Razón Social", ""},
    {16, "RFC", ""},
    {17, "Mensajes Ticket de Venta", "Gracias por su compra"},
    {18, "No bloquear si no hay existencias", "0"},
    {23, "Tipo de Impresora", "1"},
    {24, "Pedir cantidad después de leer código", "0"},
    {34, "Sucursal", ""},
    {35, "Puerto de Impresora", ""},
    {36, "Mensaje Ticket de Venta 2", ""},
    {37, "Mensaje Ticket de Venta 3", ""},
    {38, "Mensajes Cotización", ""},
    {40, "Mensaje Cotización 2", ""},
    // Invoices built, sealed and stamped by the program itself.
    {69, "Tipo de Factura", "5"},
    {70, "IVA", "16"},
    {74, "Forzar captura de pago.", "0"},
    // The usual weight label: "20", five digits of article, five of weight (two whole), check digit.
    {75, "PLU Longitud del Código", "13"},
    {76, "PLU Longitud Identificador", "2"},
    {77, "PLU Identificador", "20"},
    {78, "PLU Posición", "3"},
    {79, "PLU Longitud", "5"},
    {80, "PLU Posición Peso", "8"},
    {81, "PLU Longitud Peso", "5"},
    {82, "PLU Enteros Peso", "2"},
    {83, "Activar PLU", "0"},
    {84, "Activar Monedero Electrónico", "0"},
    {85, "Monedero Longitud Código", "0"},
    {86, "Monedero Longitud Identificador", "0"},
    {87, "Monedero Posición Identificador", "0"},
    {88, "Monedero Identificador", ""},
    {89, "Monedero Fecha", ""},
    {90, "Servidor FTP", ""},
    {91, "Usuario FTP", ""},
    {92, "Contraseña FTP", ""},
    {100, "Fijar Vendedor", "0"},
    {101, "Fijar Precios", "0"},
    {111, "Tipo de Cambio:", "1"},
    {119, "Forzar afectación a bancos", "0"},
    {121, "Mostrar Total en Dólares", "0"},
    {122, "Enviar a crédito automáticamente.", "0"},
    {123, "Notas en Orden Alfabético", "0"},
    // 0: no cash limit in the drawer.
    {125, "Límite de Efectivo en Caja:", "0"},
    {126, "Decimales", "2"},
    {131, "NO descontar existencias en apartados", "0"},
    {132, "Forzar Selección en Ventas:", "0"},
    {133, "Realizar Ajustes Automáticamente", "0"},
    {134, "Incluir ceros (0) en el PLU", "0"},
    {135, "Hacer ponderación de costos", "0"},
    {136, "Permitir asignar manualmente el ID", "0"},
    {137, "Permitir asignar manualmente Id de remisiones", "0"},
    {138, "Activar consecutivo automático", "0"},
    {139, "Permitir códigos repetidos", "0"},
    {140, "Número Int.", ""},
    {141, "Colonia", ""},
    {142, "Localidad", ""},
    {143, "Estado", ""},
    {144, "C.P.", ""},
    {145, "Municipio", ""},
    {146, "Regimen Fiscal", ""},
    // The issuer's certificate, private key and its password: the invoicing settings fill them.
    {147, "Certificado", ""},
    {148, "Llave Privada", ""},
    {149, "Clave Llave Privada", ""},
    {151, "Cobro y asignación de Remisiones automáticas", "0"},
    {152, "Cuenta de Correo de envío", ""},
    {153, "Enviar copia a:", ""},
    {154, "Servidor SMTP", ""},
    {155, "Usuario SMTP", ""},
    {156, "Contraseña SMTP", ""},
    // Mail submission with STARTTLS, what today's providers expect.
    {157, "Puerto SMTP", "587"},
    {158, "Enviar correo automáticamente.", "0"},
    {159, "Guardar XML y PDF en disco", "0"},
    {160, "Código de barras prioritario en búsqueda", "0"},
    {161, "Forzar selección de Vendedor", "0"},
    {162, "Motivos obligatorios", "0"},
    // 0: no limit. 9999 is only what an unreadable value falls back to.
    {165, "Límite de días de crédito vencido:", "0"},
    {166, "Compras Override", "0"},
    {168, "Ventas en la Nube", "0"},
    {170, "Productos en la Nube", "0"},
    {171, "Existencias en la Nube", "0"},
    {173, "Solicitar Fecha de Vencimiento en Apartados", "0"},
    {174, "Activar Múltiples PLU's", "0"},
    {175, "Mensaje Correo Electrónico", ""},
    {176, "Imprimir Vale", "0"},
    {177, "Pedir al facturar", "0"},
    // Minutes between refreshes of the notices panel.
    {178, "Tiempo de Actualización:", "10"},
    {179, "Id Manual", "0"},
    {180, "Imágenes en base a Cod. de Barras", "0"},
    {181, "Conexión 2015", "0"},
    {182, "Activar Recargas y Pagos de Servicios", "0"},
    {183, "Recargas Cliente Id 1", ""},
    {184, "Recargas Cliente Id 2", ""},
    {185, "Recargas Tienda Id 1", ""},
    {186, "Recargas Tienda Id 2", ""},
    {187, "Recargas PDV Id 1", ""},
    {188, "Recargas PDV Id 2", ""},
    {189, "Recargas Código Cajero 1", ""},
    {190, "Recargas Código Cajero 2", ""},
    {191, "Recargas URL 1", ""},
    {192, "Recargas URL 2", ""},
    {193, "Recargas TimeOut 1", ""},
    {194, "Recargas TimeOut 2", ""},
    {195, "Recargas WSDL 1", ""},
    {196, "Recargas WSDL 2", ""},
    {197, "Sumar productos repetidos en captura", "0"},
    {198, "Sucursal Calle", ""},
    {199, "Sucursal Número Ext.", ""},
    {200, "Sucursal Número Int.", ""},
    {201, "Sucursal Colonia", ""},
    {202, "Sucursal Localidad", ""},
    {204, "Sucursal Municipio", ""},
    {205, "Sucursal Estado", ""},
    {207, "Sucursal C.P.", ""},
    {209, "No descontar existencias en entrega parcial", "0"},
    {210, "Descontar existencias desde orden de trabajo", "0"},
    {213, "TLS", "1"},
    {214, "Precios SIN IVA en precios manuales", "0"},
    {215, "Retiros de Efectivo a Egresos", "0"},
    {217, "País", "México"},
    {222, "Giro:", ""},
    {223, "Actividad Económica (Código):", ""},
};

// Workstation settings, read from its configuration database.
const Ajuste kLocales[] = {
    {1, "Llave", ""},
    // Sales grid, in pixels and points.
    {25, "Tamaño Cantidad", "80"},
    {26, "Tamaño Producto", "300"},
    {27, "Tamaño Precio", "90"},
    {28, "Tamaño Total", "100"},
    {29, "Tamaño Código", "120"},
    {30, "Tamaño Existencias", "80"},
    {31, "Altura Renglones", "24"},
    {32, "Tamaño Letra", "10"},
    {93, "Activar Ventas Gráficas", "0"},
    {94, "Ancho Panel Familias:", "150"},
    {95, "Alto Botón Familias:", "50"},
    {96, "Ancho Panel Productos:", "500"},
    {97, "Nombre del Producto", "1"},
    {98, "Ancho Botón Producto:", "100"},
    {99, "Alto Botón Producto:", "80"},
    {102, "Usar Impresión Dual", "0"},
    {103, "2da. Opción Impresora Laser de nombre:", ""},
    {104, "Usar Impresión Dual Crédito", "0"},
    {105, "2da. Opción Impresora Crédito", ""},
    // Scale off; the line settings of the "Genérica" model, as the settings window fills them.
    {106, "Activar Báscula", "0"},
    {107, "Puerto", "Com1"},
    {108, "Parity", "N"},
    {109, "Byte Size", "8"},
    {110, "Stop Bit", "1"},
    {163, "BPS", "9600"},
    {164, "Data Send", "P"},
    {167, "Modelo de Báscula", "2"},
    {1107, "Dispositivo del Puerto de Báscula", ""},
    {114, "Activar Sub-productos", "0"},
    {120, "Mostrar Teclado Numérico", "0"},
    // "2": the graphic panel on the right, as the window stores that choice.
    {124, "Posición:", "2"},
    {208, "Abrir Cajón aún sin imprimir", "0"},
    {218, "Imagen de producto en pantalla de ventas", "0"},
    {219, "Imagen de producto en búsqueda", "0"},
};

// Each printed document has four workstation settings: kind, printer, copies and print.
struct Documento {
    int tipo, impresora, copias, imprimir;
    const char* nombre;
};

const Documento kDocumentos[] = {
    {41, 42, 53, 54, "Venta"},           {43, 44, 55, 56, "Cotización"},   {45, 46, 57, 58, "Pago Crédito"},
    {47, 48, 59, 60, "Retiro"},          {49, 50, 61, 62, "Corte"},        {51, 52, 63, 64, "Apartado"},
    {65, 66, 67, 68, "Venta a Crédito"}, {115, 116, 117, 118, "Remisión"}, {127, 128, 129, 130, "Traspaso"},
};

void insertar(platform::db::Connection& cnn, int id, const QString& nombre, QString valor) {
    // A null text would be bound as NULL; the rows hold "" like the ones the settings window writes.
    if (valor.isNull())
        valor = QStringLiteral("");
    platform::db::exec(
        cnn,
        QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) "
                       "VALUES (:id, :nombre, :valor) ON CONFLICT (Id) DO NOTHING"),
        {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}, {QStringLiteral("valor"), valor}});
}

void insertar(platform::db::Connection& cnn, std::span<const Ajuste> filas) {
    for (const Ajuste& a : filas)
        insertar(cnn, a.Id, QString::fromUtf8(a.Nombre), QString::fromUtf8(a.Valor));
}

} // namespace

void insertDefaultSettings(platform::db::Connection& cnn, Database db) {
    if (db != Database::Main && db != Database::Config)
        return;
    platform::db::Transaction tx(cnn);
    if (db == Database::Main) {
        insertar(cnn, kCompartidos);
    } else {
        insertar(cnn, kLocales);
        // Every document prints one copy on the ticket printer; no printer is named yet.
        for (const Documento& d : kDocumentos) {
            const QString n = QString::fromUtf8(d.nombre);
            insertar(cnn, d.tipo, QStringLiteral("Tipo Impresión ") + n, QStringLiteral("1"));
            insertar(cnn, d.impresora, QStringLiteral("Impresora ") + n, QString());
            insertar(cnn, d.copias, QStringLiteral("Copias ") + n, QStringLiteral("1"));
            insertar(cnn, d.imprimir, QStringLiteral("Imprimir ") + n, QStringLiteral("1"));
        }
    }
    tx.commit();
}

} // namespace schema
