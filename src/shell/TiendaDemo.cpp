#include "shell/TiendaDemo.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/ConfGeneral.h"
#include "shell/IdsConfiguracion.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace platform::db;

namespace {

struct ProductoDemo {
    int id;
    const char* codigo;
    const char* nombre;
    int familia;
    double costo, precio, existencia;
    bool iva;
    double ieps;
    int tipo;   // 1 unit, 2 fractional, 3 composite
    int unidad; // 1 piece, 2 kilogram
};

// Prices are before taxes, as the catalogue keeps them: the taxed ones end in round amounts
// at the counter.
constexpr ProductoDemo kProductos[] = {
    {1, "7501000000011", "Arroz súper extra 1 kg", 1, 22.00, 28.50, 40, false, 0, 1, 1},
    {2, "7501000000028", "Frijol negro 1 kg", 1, 30.00, 38.00, 35, false, 0, 1, 1},
    {3, "7501000000035", "Azúcar estándar 1 kg", 1, 26.00, 33.00, 30, false, 0, 1, 1},
    {4, "7501000000042", "Aceite vegetal 1 L", 1, 38.00, 47.50, 24, false, 0, 1, 1},
    {5, "7501000000059", "Sal de mesa 1 kg", 1, 9.00, 12.00, 20, false, 0, 1, 1},
    {6, "7501000000066", "Café soluble 100 g", 1, 55.00, 69.00, 18, false, 0, 1, 1},
    {7, "7501000000073", "Atún en agua 140 g", 1, 16.00, 21.00, 48, false, 0, 1, 1},
    {8, "7501000000080", "Refresco de cola 600 ml", 2, 12.50, 15.95, 72, true, 0, 1, 1},
    {9, "7501000000097", "Agua purificada 1 L", 2, 7.00, 10.00, 60, false, 0, 1, 1},
    {10, "7501000000103", "Jugo de naranja 1 L", 2, 20.00, 25.00, 24, false, 0, 1, 1},
    {11, "7501000000110", "Papas fritas sal 45 g", 3, 11.00, 14.01, 50, true, 8, 1, 1},
    {12, "7501000000127", "Galletas marías 170 g", 3, 12.00, 16.00, 30, false, 0, 1, 1},
    {13, "2000013", "Jitomate saladet (kg)", 4, 18.00, 26.00, 25.5, false, 0, 2, 2},
    {14, "2000014", "Aguacate hass pieza", 4, 8.00, 12.00, 30, false, 0, 1, 1},
    {15, "7501000000158", "Leche entera 1 L", 5, 22.00, 27.50, 36, false, 0, 1, 1},
    {16, "7501000000165", "Yogur natural 1 kg", 5, 32.00, 42.00, 12, false, 0, 1, 1},
    {17, "7501000000172", "Pan de caja blanco", 5, 38.00, 49.00, 15, false, 0, 1, 1},
    {18, "7501000000189", "Huevo blanco 12 piezas", 5, 32.00, 42.00, 20, false, 0, 1, 1},
    {19, "7501000000196", "Jabón de tocador 150 g", 1, 12.00, 14.66, 40, true, 0, 1, 1},
    {20, "7501000000202", "Papel higiénico 4 rollos", 1, 22.00, 25.86, 28, true, 0, 1, 1},
    {21, "2000021", "Paquete desayuno", 5, 92.00, 110.00, 0, false, 0, 3, 1},
};

struct ComponenteDemo {
    int id, producto, componente;
    double cantidad;
};
// The breakfast pack: milk, bread and eggs.
constexpr ComponenteDemo kComponentes[] = {{1, 21, 15, 1}, {2, 21, 17, 1}, {3, 21, 18, 1}};

constexpr const char* kFamilias[] = {"Abarrotes", "Bebidas", "Botanas y Dulces", "Frutas y Verduras",
                                     "Lácteos y Panadería"};

// What a withdrawal or an expense is booked under.
constexpr const char* kCategoriasFinanzas[] = {"Pago a proveedores", "Servicios (luz, agua, teléfono)",
                                               "Sueldos", "Limpieza y papelería", "Gastos varios"};

// The invoicing test issuer of the tax authority: its certificate travels with the program only
// for the demo, and its key's password is public.
const QString kNumeroCertificado = QStringLiteral("30001000000500003416");
const QString kClaveLlave = QStringLiteral("12345678a");

// The "print" setting of every document kind of the workstation; 2 is the preview.
constexpr int kImprimir[] = {54, 56, 58, 60, 62, 64, 68, 118, 130};

void contador(Connection& cnn, int id, int siguiente) {
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = :siguiente WHERE Id = :id"),
         {{QStringLiteral("siguiente"), siguiente}, {QStringLiteral("id"), id}});
}

void insertarProducto(Connection& cnn, const ProductoDemo& p) {
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Productos (Id, Nombre, Descripcion, Costo, Precio1, Precio2, Precio3, "
             "Precio4, Precio5, Proveedor, Existencia, CodigoDeBarras, Familia, Minimo, Maximo, Fraccional, "
             "Categoria, TipoProducto, Unidad, TiempoResurtido, Grabable, CodigoProveedor, Sellado, Pesado, "
             "IEPS, TipoIEPS, PrecioManual, Inactivo, PorcentajeGananciaP1, UnidadSAT, ClaveSAT, TasaCero, "
             "Dolares, BloquearDescuentos, Sincronizado, ExSincronizado) "
             "VALUES (:id, :nombre, :nombre, :costo, :precio, :precio, :precio, :precio, :precio, 1, "
             ":existencia, :codigo, :familia, 5, 50, :fraccional, 0, :tipo, :unidad, 0, :iva, '', :sellado, "
             ":pesado, :ieps, 0, FALSE, FALSE, :ganancia, :unidadsat, '01010101', FALSE, FALSE, FALSE, "
             "FALSE, FALSE)"),
         {{QStringLiteral("id"), p.id},
          {QStringLiteral("nombre"), QString::fromUtf8(p.nombre)},
          {QStringLiteral("costo"), p.costo},
          {QStringLiteral("precio"), p.precio},
          {QStringLiteral("existencia"), p.existencia},
          {QStringLiteral("codigo"), QString::fromLatin1(p.codigo)},
          {QStringLiteral("familia"), p.familia},
          {QStringLiteral("fraccional"), p.tipo == 2},
          {QStringLiteral("tipo"), p.tipo},
          {QStringLiteral("unidad"), p.unidad},
          {QStringLiteral("iva"), p.iva},
          {QStringLiteral("sellado"), p.tipo == 3},
          {QStringLiteral("pesado"), p.unidad == 2},
          {QStringLiteral("ieps"), p.ieps},
          {QStringLiteral("ganancia"), (p.precio / p.costo - 1) * 100},
          {QStringLiteral("unidadsat"), p.unidad == 2 ? QStringLiteral("KGM") : QStringLiteral("H87")}});
}

void configuracion(Connection& cnn, int id, const QString& valor) {
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (:id, '', :valor) "
                        "ON CONFLICT (Id) DO UPDATE SET Valor = excluded.Valor"),
         {{QStringLiteral("id"), id}, {QStringLiteral("valor"), valor}});
}

// Copies a file the program carries to `destino`, written so it can be replaced later.
void escribirArchivo(const QString& origen, const QString& destino) {
    QFile o(origen);
    if (!o.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + origen.toStdString());
    const QByteArray datos = o.readAll();
    QFile d(destino);
    if (!d.open(QIODevice::WriteOnly) || d.write(datos) != datos.size())
        throw std::runtime_error("cannot write " + destino.toStdString());
}

void finanzasDemo(Connection& cnn) {
    int id = 0;
    for (const char* c : kCategoriasFinanzas)
        exec(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_CategoriasFinanzas (Id, Categoria) VALUES (:id, :categoria)"),
            {{QStringLiteral("id"), ++id}, {QStringLiteral("categoria"), QString::fromUtf8(c)}});
    contador(cnn, 9, id + 1);
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_CuentasBancos (Id, Cuenta, Banco, Saldo, RFC) "
                        "VALUES (1, :cuenta, :banco, 0, :rfc)"),
         {{QStringLiteral("cuenta"), QStringLiteral("0123456789")},
          {QStringLiteral("banco"), QStringLiteral("Banco de Demostración")},
          {QStringLiteral("rfc"), QString()}});
    contador(cnn, 12, 2);
}

void facturacionDemo(Connection& cnn, const QString& carpeta) {
    if (!QDir().mkpath(carpeta))
        throw std::runtime_error("cannot create folder " + carpeta.toStdString());
    const QString base = QDir(carpeta).filePath(kNumeroCertificado);
    escribirArchivo(QStringLiteral(":/demo/") + kNumeroCertificado + QStringLiteral(".cer"),
                    base + QStringLiteral(".cer"));
    escribirArchivo(QStringLiteral(":/demo/") + kNumeroCertificado + QStringLiteral(".key"),
                    base + QStringLiteral(".key"));
    const QList<QPair<int, QString>> ajustes = {
        {IdConf::Certificado, base + QStringLiteral(".cer")},
        {IdConf::LlavePrivada, base + QStringLiteral(".key")},
        {IdConf::ClaveLlavePrivada, kClaveLlave},
        {IdConf::TipoDeFactura, QStringLiteral("5")},
        {15, QStringLiteral("ESCUELA KEMPER URGATE")},
        {16, QStringLiteral("EKU9003173C9")},
        {144, QStringLiteral("42501")},
        {146, QStringLiteral("601 General de Ley Personas Morales")},
    };
    for (const auto& [id, valor] : ajustes)
        configuracion(cnn, id, valor);
    // "Facturación 4.0": the invoicing window issues and previews.
    grupos::escribir(cnn, QStringLiteral("tbl_app_ConfiguracionV2"), 0, 1, QStringLiteral("1"));
    // A customer with the tax data an invoice asks for (a test taxpayer of the authority).
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, RazonSocial, RFC, CP, RegimenFiscal, "
                        "Ciudad, Estado, Credito, LimiteCredito, DiasCredito, Descuento, Vendedor, Precio) "
                        "VALUES (2, :nombre, :nombre, :rfc, :cp, :regimen, :ciudad, :estado, FALSE, 0, 0, 0, "
                        "0, 1)"),
         {{QStringLiteral("nombre"), QStringLiteral("XOCHILT CASAS CHAVEZ")},
          {QStringLiteral("rfc"), QStringLiteral("CACX7605101P8")},
          {QStringLiteral("cp"), QStringLiteral("10740")},
          {QStringLiteral("regimen"), QStringLiteral("612 Personas Físicas con Actividades Empresariales")},
          {QStringLiteral("ciudad"), QStringLiteral("Ciudad de México")},
          {QStringLiteral("estado"), QStringLiteral("CDMX")}});
}

// What a first week needs at hand: a discount for F11, a second warehouse to transfer to, the
// count posting its differences, and the journal's summary accounts the firm leaves to the owner.
void inventarioDemo(Connection& cnn) {
    exec(cnn, QStringLiteral("INSERT INTO Tbl_App_Descuentos (Id, Nombre, Descuento) VALUES (1, :nombre, 5)"),
         {{QStringLiteral("nombre"), QStringLiteral("Cliente frecuente")}});
    contador(cnn, 4, 2);
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Almacenes (Id, Almacen, Sincronizado) VALUES (1, :nombre, FALSE)"),
         {{QStringLiteral("nombre"), QStringLiteral("Bodega")}});
    contador(cnn, 8, 2);
    configuracion(cnn, 133, QStringLiteral("1"));
    const QList<QPair<int, QString>> cuentas = {{161, QStringLiteral("41010100")},
                                                {162, QStringLiteral("21070100")},
                                                {201, QStringLiteral("51050300")},
                                                {251, QStringLiteral("11030300")}};
    for (const auto& [id, cuenta] : cuentas)
        exec(cnn, QStringLiteral("INSERT INTO Tbl_App_CuentasPoliza (Id, Cuenta) VALUES (:id, :cuenta)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("cuenta"), cuenta}});
}

} // namespace

void CrearTiendaDemo(Connection& cnn, Connection& cfg, const QString& carpetaCertificado) {
    Transaction t(cnn);
    if (scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toLongLong() > 0)
        return;
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre, Telefono, Ciudad, Estado, "
                        "Contacto_Nombre, Dias_Credito, Sincronizado) "
                        "VALUES (1, :nombre, :telefono, :ciudad, :estado, :contacto, 15, FALSE)"),
         {{QStringLiteral("nombre"), QStringLiteral("Distribuidora del Centro")},
          {QStringLiteral("telefono"), QStringLiteral("55 5555 0101")},
          {QStringLiteral("ciudad"), QStringLiteral("Ciudad de México")},
          {QStringLiteral("estado"), QStringLiteral("CDMX")},
          {QStringLiteral("contacto"), QStringLiteral("Jorge Ramírez")}});
    contador(cnn, 2, 2);
    int id = 0;
    for (const char* f : kFamilias)
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, PorcentajeMonedero, "
                            "MostrarVenGra, Sincronizado) VALUES (:id, :nombre, 0, 0, 1, FALSE)"),
             {{QStringLiteral("id"), ++id}, {QStringLiteral("nombre"), QString::fromUtf8(f)}});
    contador(cnn, 1, id + 1);
    for (const ProductoDemo& p : kProductos)
        insertarProducto(cnn, p);
    for (const ComponenteDemo& c : kComponentes)
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Componentes (Id, Producto, Componente, Cantidad, Sincronizado) "
                 "VALUES (:id, :producto, :componente, :cantidad, FALSE)"),
             {{QStringLiteral("id"), c.id},
              {QStringLiteral("producto"), c.producto},
              {QStringLiteral("componente"), c.componente},
              {QStringLiteral("cantidad"), c.cantidad}});
    contador(cnn, 33, static_cast<int>(std::size(kComponentes)) + 1);
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Clientes (Id, Nombre, Telefono, Direccion, Colonia, Ciudad, Estado, "
             "CP, Credito, LimiteCredito, DiasCredito, Descuento, Vendedor, Precio) "
             "VALUES (1, :nombre, :telefono, :direccion, :colonia, :ciudad, :estado, :cp, TRUE, "
             ":limite, 30, 0, 0, 1)"),
         {{QStringLiteral("nombre"), QStringLiteral("María López Hernández")},
          {QStringLiteral("telefono"), QStringLiteral("55 5555 0202")},
          {QStringLiteral("direccion"), QStringLiteral("Av. Juárez 120")},
          {QStringLiteral("colonia"), QStringLiteral("Centro")},
          {QStringLiteral("ciudad"), QStringLiteral("Ciudad de México")},
          {QStringLiteral("estado"), QStringLiteral("CDMX")},
          {QStringLiteral("cp"), QStringLiteral("06000")},
          {QStringLiteral("limite"), 5000.0}});
    finanzasDemo(cnn);
    inventarioDemo(cnn);
    facturacionDemo(cnn, carpetaCertificado);
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos SET Productos = :productos, Clientes = :clientes"),
         {{QStringLiteral("productos"), static_cast<int>(std::size(kProductos)) + 1},
          {QStringLiteral("clientes"), 3}});
    t.commit();

    Transaction tc(cfg);
    for (int ajuste : kImprimir)
        exec(cfg, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id"),
             {{QStringLiteral("valor"), QStringLiteral("2")}, {QStringLiteral("id"), ajuste}});
    tc.commit();
}
