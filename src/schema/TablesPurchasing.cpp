#include "schema/TableBlocks.h"
#include "schema/Tables.h"

namespace schema {

namespace {

constexpr const char* kKardexComprasColumns = R"(
  Codigo int
  Nombre text(250)                -- product names hold 250 characters
  Precio money
  Cantidad double
  Subtotal money
  Total money
  Fecha datetime
  Tipo text(50)
  Saldo int
  Usuario int
  Corte bool
  ExAct double
)";

// A cancelled purchase's header, kept with when and by whom it was cancelled.
constexpr const char* kSaldosComprasCanceladas = R"(
table Tbl_App_SaldosComprasCanceladas main
  Id int
  Total money
  Fecha datetime
  Tipo text(50)
  Proveedor int
  Documento text(50)
  TipoPago text(255)
  Almacen int
  Usuario int
  Flete money
  OtrosGastos money
  Descuento double
  IVA double
  IVATot double
  Subtotal double
  IEPS money
  Serie text(255)
  UUID text(255)
  FechaCancelacion datetime
  UsuarioCancelacion int
  index Id
)";

// Suppliers, purchases, purchase orders and payables.
constexpr const char* kCompras = R"(
table Tbl_App_Proveedores main
  Id int key                      -- from counter 2
  Nombre text(250)
  Telefono text(50)
  Correo text(50)
  Direccion text(255)
  Ciudad text(50)
  Estado text(50)
  Contacto_Nombre text(250)
  Contacto_Telefono text(50)
  Contacto_Celular text(50)
  Dias_Credito int
  Sincronizado bool
  index Nombre

table Tbl_App_SaldosCompras main
  Id int key                      -- from counter 19
  Total money
  Fecha datetime
  Tipo text(50)
  Proveedor int
  Documento text(50)
  TipoPago text(255)
  Almacen int
  Usuario int
  Flete money
  OtrosGastos money
  Descuento double
  IVA double
  IVATot double
  Subtotal double
  IEPS money
  Serie text(255)
  UUID text(255)
  index Fecha
  index Proveedor, Documento

-- Lots and expiry dates captured with a purchase; a lot refers to the product only.
table Tbl_App_Caducidades main
  Id autoid
  Producto int
  Lote text(255)
  Caducidad datetime
  index Producto
  index Caducidad

table Tbl_App_ComprasGuardadas main
  Id autoid
  Nombre text(255)
  Fecha datetime
  Flete text(255)                 -- the boxes' texts as typed
  OtrosGastos text(255)
  Descuento text(255)
  IVA text(255)
  Proveedor int
  Documento text(255)
  Credito bool
  FechaCompra datetime
  Almacen int
  CategoriaEgresos int
  PreciosConImpuestos bool
  Utilizar4decimales bool

table Tbl_App_ComprasGuardadasDetalle main
  Id autoid
  Saldo int
  Codigo text(255)                -- the purchase grid's cells as displayed
  Producto text(255)
  Cantidad text(255)
  CostoFactura text(255)
  TotalFactura text(255)
  CostoReal text(255)
  Precio1 text(255)
  Precio1Sugerido text(255)
  Precio2 text(255)
  Precio3 text(255)
  Precio4 text(255)
  Precio5 text(255)
  index Saldo

table Tbl_App_Saldos_OrdenesDeCompra main
  Id int key                      -- from counter 16
  Total money
  Fecha datetime
  Tipo text(255)                  -- the supplier's name
  Descuento double
  Efectivo money
  Cambio money
  Factura int
  Iva int
  Credito bool
  TipoIva int
  Cliente int                     -- the supplier
  Vendedor int
  Tarjeta money
  Cheque money
  EfectivoPagado money
  FechaPedido datetime
  FechaEntrega datetime
  TerminosEntrega text(255)
  TerminosPago text(255)
  LugarEntrega text(255)
  CostosExtras money

table Tbl_App_Kardex_OrdenesDeCompra main
  Id autoid
  Cantidad double
  CodigoInterno int
  CodigoDeBarras text(255)
  CodigoDeProveedor text(255)
  Nombre text(255)
  Costo money
  Saldo int
  index Saldo

table Tbl_Tmp_OrdenesDeCompra main
  Id autoid
  Cantidad double
  CodigoInterno int
  CodigoDeBarras text(255)
  CodigoDeProveedor text(255)
  Nombre text(255)
  Costo money
  Existencia double
  Maximo double

table TblCtrl_CuentasxPagar main
  Id int key                      -- from counter 28
  Proveedor int
  Cantidad money
  Documento int
  Fecha datetime
  Pagado bool
  FechaVencimiento datetime
  Saldo money
  Status text(250)
  Compra int
  index Proveedor
  index Compra

table TblCtrl_KardexCuentasxPagar main
  Id autoid
  Cuenta int                      -- TblCtrl_CuentasxPagar row
  Cantidad money
  Fecha datetime
  Proveedor int
  ProveedorNom text(250)
  index Cuenta
  index Fecha

-- Purchases sent between branches through the cloud copy.
table Tbl_App_Compras com
  Id int key
  SucDestino text(255)
  AlmDestino text(255)
  Aviso bool
  Aceptado bool

table Tbl_App_ComprasDetalle com
  Id autoid
  Compra int
  Producto int
  Cantidad double
  index Compra
)";

std::string sourcePurchasing() {
    std::string s;
    s += kCompras;
    s += table(
        "\ntable Tbl_App_KardexCompras main\n  Id autoid\n",
        {kKardexComprasColumns, "  CostoFactura money\n  index Saldo\n  index Fecha\n  index Codigo\n"});
    s += table("\ntable Tbl_App_KardexComprasCanceladas main\n  Id autoid\n",
               {kKardexComprasColumns, "  CostoFactura money\n  index Saldo\n"});
    s += table("\ntable Tbl_App_KardexComprasCanceladasInv main\n  Id autoid\n",
               {kKardexComprasColumns, "  index Saldo\n"});
    s += kSaldosComprasCanceladas;
    return s;
}

} // namespace

const char* tablesPurchasing() {
    static const std::string text = sourcePurchasing();
    return text.c_str();
}

} // namespace schema
