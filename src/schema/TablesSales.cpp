#include "schema/TableBlocks.h"
#include "schema/Tables.h"

namespace schema {

// Stock logs of cancellations and returns share the first columns of a sale line.
const char* const kKardexInvColumns = R"(
  Codigo int
  Nombre memo
  Precio double
  Cantidad double
  Subtotal double
  Total double
  Fecha datetime
  Tipo text(255)
  Saldo int
  Costo double
  PrecioEspecial double
  Vendedor int
  Proveedor int
  Iva double
  PrecioSIVA double
  TotalIVA double
  Usuario int
  Corte bool
  Comision double
  Unidad text(255)
)";

std::string table(const char* head, std::initializer_list<const char*> blocks) {
    std::string t = head;
    for (const char* b : blocks)
        t += b;
    return t;
}

namespace {

// Columns shared by a live document table and its archive. The archive repeats them in the
// same order and appends its own, so a copy of a row keeps every value and "select *" lines
// up on both engines.

// Sale note header. Amounts are doubles: the sale computes them unrounded (the stored total
// keeps six decimals), and REAL and DOUBLE PRECISION keep the same figures on both engines.
constexpr const char* kSaldosColumns = R"(
  Total double
  Fecha datetime
  Tipo text(255)
  Descuento double                -- percentage of the discount row applied
  Efectivo double
  Cambio double
  Factura text(255) default '0'   -- invoice folio; '0' while the note is not invoiced
  Iva double
  Credito bool
  TipoIva int
  Cliente int
  Vendedor int
  Tarjeta double
  Cheque double
  EfectivoPagado double
  Usuario int
  Corte bool
  FechaFactura datetime
  InfoDescuento text(255)
  InfoExtra text(255)
  ClienteFactura int
  Dolares double
  TipoDeCambio double
  Cuenta text(255)
  MetodoPago text(255)
  Apartado bool
  SaldoActual double
  SaldoAnterior double
  Mercadotecnia text(255)          -- the medium's name, not its Id
  Almacen int
  Monedero double
  SaldoMonedero double
  SubTotal double
  TotalIVA double
  TotalIEPS double
  TotalISH double
  Sincronizado bool notnull
  DatosEVO text(255)
  BoucherEVO memo
  SerieFactura text(255)          -- series and UUID of the invoice named in Factura
  UUIDFactura text(255)
)";

// Sale line: `Saldo` is the note, `Codigo` the product Id; `Total` repeats the note's total.
constexpr const char* kKardexColumns = R"(
  Codigo int
  Nombre memo
  Precio double
  Cantidad double
  Subtotal double
  Total double
  Fecha datetime
  Tipo text(255)
  Saldo int
  Costo double
  PrecioEspecial double
  Vendedor int
  Proveedor int
  Iva double                      -- rates in percent
  PrecioSIVA double
  TotalIVA double
  Usuario int
  Corte bool
  Comision double
  Unidad text(255)
  ExAct double                    -- stock after the movement
  Almacen int
  IEPS double                     -- percent, or amount per unit for quota products
  TotalIEPS double
  Monedero double
  MonederoId int
  ISH double
  TotalISH double
  SubTotalIVA double
  Movimiento int                  -- top-up movement of the line, 0 for none
  PendientesEntrega double
  Descuento double
  PrecioEspecialSIVA double
  Sincronizado bool notnull
  ExistenciaMovida bool null      -- the sale took the line's stock; empty on lines older than the record
)";

constexpr const char* kRemisionesColumns = R"(
  Total double
  Fecha datetime
  Tipo text(255)
  Descuento double
  Efectivo double                 -- the discount amount shown at the counter (negative)
  Cambio double
  Factura text(255)
  Iva double
  Credito bool
  TipoIva int
  Cliente int
  Vendedor int
  Tarjeta double
  Cheque double
  EfectivoPagado double
  Usuario int
  Corte bool
  FechaFactura datetime
  InfoDescuento text(255)
  InfoExtra text(255)
  ClienteFactura int
  Dolares double
  TipoDeCambio double
  Activa bool                     -- true until the delivery note is charged
  Nota int                        -- the sale that settled it
)";

constexpr const char* kKardexRemisionesColumns = R"(
  Codigo text(255)                -- the line's code as typed: "00" and "00s" come back as they went
  Nombre memo
  Precio double
  Cantidad double
  Subtotal double
  Total double
  Fecha datetime
  Tipo text(255)
  Saldo int
  Costo double
  PrecioEspecial double
  Vendedor int
  Proveedor int
  Iva double
  PrecioSIVA double
  TotalIVA double
  Usuario int
  Corte bool
  Comision double
  IEPS double
  TotalIEPS double
  ISH double
  TotalISH double
  SubTotalIVA double
  Descuento double
)";

// Customers and their catalogues.
constexpr const char* kClientes = R"(
table Tbl_App_Clientes main
  Id int key                      -- 0 is the general public
  Nombre text(250)
  Correo text(250)
  Telefono text(250)
  RazonSocial text(255)
  RFC text(255)
  Direccion text(255)
  Colonia text(255)
  Ciudad text(255)
  Estado text(255)
  CP text(255)
  Credito bool
  LimiteCredito money nonneg
  DiasCredito int
  Numeroext text(255)
  Numeroint text(255)
  Localidad text(255)
  Referencia memo
  TipoDePagoPlazos text(255)
  Descuento int                   -- Tbl_App_Descuentos row, 0 for none
  Categoria int null              -- no category stays null
  Vendedor int
  Monedero text(255)              -- wallet card code
  Precio int                      -- price level 1 to 5, 0 none
  Correo2 text(255)
  CodigoContable text(255)
  IdNomina text(255)
  CodigoSegmentoNegocio text(255)
  RegimenFiscal text(255)
  UsoCFDi text(255)
  Sincronizado bool
  DescuentoCosto bool
  DescuentoCostoPorcentaje double
  Giro text(255)
  c_Pais text(255)
  Pais text(255)
  c_Estado text(255)
  c_Municipio text(255)
  Municipio text(255)
  c_Localidad text(255)
  c_Colonia text(255)
  CuentaPago text(255)
  NoIdentificacion text(255)
  index Nombre

table Tbl_App_CategoriasClientes main
  Id int key
  Nombre text(255)

table Tbl_App_ClientesDatosExtras main
  Id autoid
  Dato text(255)
  Cliente int
  Campo text(255)
  index Cliente

table Tbl_App_Descuentos main
  Id int key
  Nombre text(255)
  Descuento double                -- percentage

table Tbl_App_Plazos main
  Id autoid
  Nombre text(255)
  Meses int
  Intereses double
  Enganche double

table Tbl_App_Mercadotecnia main
  Id autoid
  Nombre text(255)

table Tbl_App_Monedero main
  Id autoid
  CodigoMonedero text(255)
  Cantidad double                 -- balance
  Cliente int
  index CodigoMonedero

table Tbl_App_KardexMonedero main
  Id autoid
  CodigoMonedero text(255)
  Nota int
  Familia text(255)
  CantidadProducto double
  Producto memo                   -- the line's name
  CantidadAbonada double
  Tipo text(255)
  Saldo double                    -- balance after the movement
  PrecioProducto double
  index CodigoMonedero
  index Nota
)";

// Sale notes, their lines, archives and extra data.
constexpr const char* kVentasHead = R"(
table Tbl_App_Saldos main
  Id int key                      -- the note number, from the sale counter
)";
constexpr const char* kVentasTail = R"(
  index Fecha
  index Cliente
  index Usuario, Corte
  index Factura
  index Usuario, Fecha
  index Almacen, Fecha
  index FechaFactura
)";

// Every other table of the sales area, after the ones assembled from the shared blocks.
constexpr const char* kVentasOtras = R"(
table Tbl_App_SaldosDatosExtras main
  Id autoid
  Nota int
  Campo1 text(255)
  Campo2 text(255)
  Campo3 text(255)
  Campo4 text(255)
  Campo5 text(255)
  Campo6 text(255)
  Campo7 text(255)
  Campo8 text(255)
  Campo9 text(255)
  Campo10 text(255)
  Campo11 text(255)
  Campo12 text(255)
  Campo13 text(255)
  Campo14 text(255)
  Campo15 text(255)
  Campo16 text(255)
  Campo17 text(255)
  Campo18 text(255)
  Campo19 text(255)
  Campo20 text(255)
  Campo21 text(255)
  Campo22 text(255)
  Campo23 text(255)
  Campo24 text(255)
  Campo25 text(255)
  ProductoNom text(255)
  ProductoCant double
  index Nota

table Tbl_App_Movimientos main
  Id autoid
  Tipo_Movimiento text(255)
  Cliente int
  Producto int
  Precio double
  Fecha datetime
  Remision int

table Tbl_App_SaldosCotizaciones main
  Id int key                      -- from counter 20
  Total money
  Fecha datetime
  Tipo text(50)                   -- follow-up status
  Efectivo money
  Cambio money
  Factura int
  Iva int
  TipoIva int
  Credito bool
  Cliente int
  Vendedor int
  Tarjeta money
  Cheque money
  EfectivoPagado money
  Nombre text(255)
  Descuento double
  index Nombre
  index Fecha

table Tbl_App_KardexCotizaciones main
  Id autoid
  Codigo int                      -- -1 for a generic line
  Precio money
  Cantidad double
  Subtotal money
  Total money
  Fecha datetime
  Tipo text(50)
  Saldo int
  Costo money
  PrecioEspecial money
  Vendedor int
  Proveedor int
  Iva double
  PrecioSIVA money
  TotalIVA money
  Usuario int
  Corte bool
  Comision money
  Descuento double
  Nombre memo
  index Saldo

table Tbl_App_ComentariosCot main
  Id autoid
  Cotizacion int
  Comentario text(255)
  Fecha datetime
  Usuario int
  index Cotizacion

table Tbl_App_OrdenesDeTrabajo main
  Id int key                      -- from counter 14
  Fecha datetime
  FechaVencimiento datetime
  Cliente int
  Status text(255)
  Dato1 text(255)
  Dato2 text(255)
  Dato3 text(255)
  Dato4 text(255)
  Dato5 text(255)
  Dato6 text(255)
  Dato7 text(255)
  Dato8 text(255)
  Dato9 text(255)
  Dato10 text(255)
  Dato11 text(255)
  Dato12 text(255)
  Dato13 text(255)
  Dato14 text(255)
  Dato15 text(255)
  Dato16 text(255)
  Dato17 text(255)
  Dato18 text(255)
  Dato19 text(255)
  Dato20 text(255)
  Nota int
  Usuario int
  index Cliente

table Tbl_App_OrdenesDeTrabajo_Campos main
  Id autoid
  Campo1 text(255)
  Campo2 text(255)
  Campo3 text(255)
  Campo4 text(255)
  Campo5 text(255)
  Campo6 text(255)
  Campo7 text(255)
  Campo8 text(255)
  Campo9 text(255)
  Campo10 text(255)
  Campo11 text(255)
  Campo12 text(255)
  Campo13 text(255)
  Campo14 text(255)
  Campo15 text(255)
  Campo16 text(255)
  Campo17 text(255)
  Campo18 text(255)
  Campo19 text(255)
  Campo20 text(255)
  CamposAMostrar int

table Tbl_App_OrdenesDeTrabajo_Status main
  Id autoid
  Nombre text(255)

table Tbl_App_OrdenesDeTrabajo_Comentarios main
  Id autoid
  Saldo int
  Comentario memo
  Fecha datetime
  Usuario int
  index Saldo

table Tbl_App_OrdenesDeTrabajo_Conceptos main
  Id autoid
  Saldo int
  Codigo text(255)                -- the product Id as the grid cell holds it
  Nombre memo
  Cantidad double
  Precio double
  Subtotal double
  PrecioSIVA double
  Descuento double
  Total double
  Almacen int
  ExistenciaMovida bool null      -- the concept took its stock; empty on concepts older than the record
  index Saldo

table Tbl_App_SaldosEntregaMercancia main
  Id int key                      -- from counter 22
  Nota int
  Fecha datetime
  index Nota

table Tbl_App_KardexEntregaMercancia main
  Id autoid
  Saldo int
  KardexId int                    -- Tbl_App_Kardex line
  Cantidad double
  Producto memo
  Fecha datetime
  Usuario int
  IdProd int
  Cliente int
  index Saldo
  index KardexId

table Tbl_App_KardexEntregaMercanciaInv main
  Id autoid
  Saldo int
  KardexId int
  Cantidad double
  Producto memo
  Fecha datetime
  Usuario int
  IdProd int
  ExAct double
  index Saldo

table Tbl_App_SaldosTraspasos main
  Id int key                      -- from counter 26
  Total double
  Fecha datetime
  Tipo text(255)
  Descuento double
  Efectivo double
  Cambio double
  Factura text(255)
  Iva double
  Credito bool
  TipoIva int
  Cliente int                     -- the other branch
  Vendedor int
  Tarjeta double
  Cheque double
  EfectivoPagado double
  InfoDescuento text(255)
  SucursalOrigen text(255)
  AlmacenOrigen text(255)
  SucursalDestino text(255)
  AlmacenDestino text(255)
  index Fecha

table Tbl_App_KardexTraspasos main
  Id autoid
  Codigo int
  Nombre memo
  Precio double
  Cantidad double
  Subtotal double
  Total double
  Fecha datetime
  Tipo text(255)
  Saldo int
  Costo double
  PrecioEspecial double
  Vendedor int                    -- the destination branch
  Proveedor int
  Iva double
  PrecioSIVA double
  TotalIVA double
  Usuario int
  ExAct double
  index Saldo

table Tbl_Tmp_Ticket main
  Id autoid
  Codigo int
  Nombre memo
  Precio double
  Cantidad double
  Subtotal double
  Total double
  Fecha datetime
  Tipo text(255)
  Saldo int
  Costo double
  PrecioEspecial double
  Vendedor text(255)              -- the salesperson's name
  Iva double
  PrecioSIVA double
  TotalIVA double
  Unidad text(255)
  IEPS double
  TotalIEPS double
  ISH double
  TotalISH double
  SubtotalIVA double
  Descuento double
  PrecioEspecialSIVA double
  Efectivo double
  CodBarras text(255)
  CodProveedor text(255)
)";

// Saved queries the reports and windows read. Each is plain SQL that both engines accept;
// dates become text by their ISO form, the same on both.
constexpr const char* kVistas = R"(
-- The company's print heading, one row from the settings by Id.
view View_App_Datos main
SELECT (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 2) AS NombreEmpresa,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 3) AS Direccion1,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 4) AS Direccion2,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 5) AS Contacto1,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 6) AS Contacto2,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 7) AS Contacto3,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 8) AS Contacto4,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 9) AS Contacto5,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 11) AS Logotipo,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 15) AS RazonSocial,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 16) AS RFC,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 17) AS Mensaje,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 36) AS Mensaje2,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 37) AS Mensaje3,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 38) AS Mensaje4,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 40) AS Mensaje5,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 140) AS NumeroInt,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 141) AS Colonia,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 142) AS Localidad,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 143) AS Estado,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 144) AS CodigoPostal,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 145) AS Municipio,
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 146) AS Regimen
end

-- Live and cancelled notes. fechacancelacion is text: '21/12/3000' marks a live note.
view View_App_NotasTodas main
SELECT S.Id, S.Total, S.Fecha, S.Tipo, S.Descuento, S.Efectivo, S.Cambio, S.Factura, S.Iva, S.Credito,
S.TipoIva, S.Cliente, S.Vendedor, S.Tarjeta, S.Cheque, S.EfectivoPagado, S.Usuario, S.Corte, S.FechaFactura,
S.InfoDescuento, S.InfoExtra, S.ClienteFactura, S.Dolares, S.TipoDeCambio, S.Cuenta, S.MetodoPago, S.Apartado,
S.SaldoActual, S.SaldoAnterior, S.Mercadotecnia, S.Almacen, S.Monedero, S.SaldoMonedero, S.SubTotal,
S.TotalIVA, S.TotalIEPS, S.TotalISH, S.DatosEVO, S.BoucherEVO,
(SELECT C.Nombre FROM Tbl_App_Clientes C WHERE C.Id = S.Cliente) AS NomCliente,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = S.Usuario) AS NomUsuario,
'' AS CancelacionUsuario, '' AS Motivo, '21/12/3000' AS fechacancelacion
FROM Tbl_App_Saldos S
UNION ALL
SELECT S.Id, S.Total, S.Fecha, S.Tipo, S.Descuento, S.Efectivo, S.Cambio, S.Factura, S.Iva, S.Credito,
S.TipoIva, S.Cliente, S.Vendedor, S.Tarjeta, S.Cheque, S.EfectivoPagado, S.Usuario, S.Corte, S.FechaFactura,
S.InfoDescuento, S.InfoExtra, S.ClienteFactura, S.Dolares, S.TipoDeCambio, S.Cuenta, S.MetodoPago, S.Apartado,
S.SaldoActual, S.SaldoAnterior, S.Mercadotecnia, S.Almacen, S.Monedero, S.SaldoMonedero, S.SubTotal,
S.TotalIVA, S.TotalIEPS, S.TotalISH, S.DatosEVO, S.BoucherEVO,
(SELECT C.Nombre FROM Tbl_App_Clientes C WHERE C.Id = S.Cliente) AS NomCliente,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = S.Usuario) AS NomUsuario,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = S.UsuarioCancelacion) AS CancelacionUsuario,
S.Motivo,
SUBSTR(CAST(S.FechaCancelacion AS TEXT), 9, 2) || '/' ||
SUBSTR(CAST(S.FechaCancelacion AS TEXT), 6, 2) || '/' ||
SUBSTR(CAST(S.FechaCancelacion AS TEXT), 1, 4) || ' ' ||
SUBSTR(CAST(S.FechaCancelacion AS TEXT), 12, 5) AS fechacancelacion
FROM Tbl_App_SaldosCanceladas S
end

view View_App_KardexTodas main
SELECT Id, Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial,
Vendedor,
Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, Corte, Comision, Unidad, ExAct, Almacen, IEPS, TotalIEPS,
Monedero,
MonederoId, ISH, TotalISH, SubTotalIVA, Movimiento, PendientesEntrega, Descuento, PrecioEspecialSIVA
FROM Tbl_App_Kardex
UNION ALL
SELECT Id, Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial,
Vendedor,
Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, Corte, Comision, Unidad, ExAct, Almacen, IEPS, TotalIEPS,
Monedero,
MonederoId, ISH, TotalISH, SubTotalIVA, Movimiento, PendientesEntrega, Descuento, PrecioEspecialSIVA
FROM Tbl_App_KardexCanceladas
end

view View_App_RemisionesTodas main
SELECT R.Id, R.Total, R.Fecha, R.Tipo, R.Descuento, R.Efectivo, R.Cambio, R.Factura, R.Iva, R.Credito,
R.TipoIva,
R.Cliente, R.Vendedor, R.Tarjeta, R.Cheque, R.EfectivoPagado, R.Usuario, R.Corte, R.FechaFactura,
R.InfoDescuento,
R.InfoExtra, R.ClienteFactura, R.Dolares, R.TipoDeCambio, R.Activa, R.Nota,
(SELECT C.Nombre FROM Tbl_App_Clientes C WHERE C.Id = R.Cliente) AS NomCliente,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = R.Usuario) AS NomUsuario,
'' AS CancelacionUsuario, '21/12/3000' AS fechacancelacion
FROM Tbl_App_SaldosRemisiones R
UNION ALL
SELECT R.Id, R.Total, R.Fecha, R.Tipo, R.Descuento, R.Efectivo, R.Cambio, R.Factura, R.Iva, R.Credito,
R.TipoIva,
R.Cliente, R.Vendedor, R.Tarjeta, R.Cheque, R.EfectivoPagado, R.Usuario, R.Corte, R.FechaFactura,
R.InfoDescuento,
R.InfoExtra, R.ClienteFactura, R.Dolares, R.TipoDeCambio, R.Activa, R.Nota,
(SELECT C.Nombre FROM Tbl_App_Clientes C WHERE C.Id = R.Cliente) AS NomCliente,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = R.Usuario) AS NomUsuario,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = R.UsuarioCancelacion) AS CancelacionUsuario,
SUBSTR(CAST(R.FechaCancelacion AS TEXT), 9, 2) || '/' ||
SUBSTR(CAST(R.FechaCancelacion AS TEXT), 6, 2) || '/' ||
SUBSTR(CAST(R.FechaCancelacion AS TEXT), 1, 4) || ' ' ||
SUBSTR(CAST(R.FechaCancelacion AS TEXT), 12, 5) AS fechacancelacion
FROM Tbl_App_SaldosRemisionesCanceladas R
end

view View_App_KardexRemisionesTodas main
SELECT Id, Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial,
Vendedor,
Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, Corte, Comision, IEPS, TotalIEPS, ISH, TotalISH,
SubTotalIVA, Descuento
FROM Tbl_App_KardexRemisiones
UNION ALL
SELECT Id, Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial,
Vendedor,
Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, Corte, Comision, IEPS, TotalIEPS, ISH, TotalISH,
SubTotalIVA, Descuento
FROM Tbl_App_KardexRemisionesCanceladas
end

-- Invoiced notes, live and from cancelled invoices; a live row has no cancellation date.
view View_App_FacturasTodas main
SELECT S.Id, S.Total, S.Fecha, S.Tipo, S.Descuento, S.Efectivo, S.Cambio, S.Factura, S.Iva, S.Credito,
S.TipoIva, S.Cliente, S.Vendedor, S.Tarjeta, S.Cheque, S.EfectivoPagado, S.Usuario, S.Corte, S.FechaFactura,
S.InfoDescuento, S.InfoExtra, S.ClienteFactura, S.Dolares, S.TipoDeCambio, S.Cuenta, S.MetodoPago, S.Apartado,
S.SaldoActual, S.SaldoAnterior, S.Mercadotecnia, S.Almacen, S.Monedero, S.SaldoMonedero, S.SubTotal,
S.TotalIVA, S.TotalIEPS, S.TotalISH,
NULL AS FechaCancelacion, NULL AS UsuarioCancelacion, '' AS NomUsuarioCancelacion, S.SerieFactura
FROM Tbl_App_Saldos S
UNION ALL
SELECT S.Id, S.Total, S.Fecha, S.Tipo, S.Descuento, S.Efectivo, S.Cambio, S.Factura, S.Iva, S.Credito,
S.TipoIva, S.Cliente, S.Vendedor, S.Tarjeta, S.Cheque, S.EfectivoPagado, S.Usuario, S.Corte, S.FechaFactura,
S.InfoDescuento, S.InfoExtra, S.ClienteFactura, S.Dolares, S.TipoDeCambio, S.Cuenta, S.MetodoPago, S.Apartado,
S.SaldoActual, S.SaldoAnterior, S.Mercadotecnia, S.Almacen, S.Monedero, S.SaldoMonedero, S.SubTotal,
S.TotalIVA, S.TotalIEPS, S.TotalISH,
S.FechaCancelacion, S.UsuarioCancelacion,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = S.UsuarioCancelacion) AS NomUsuarioCancelacion,
S.SerieFactura
FROM Tbl_App_SaldosFacturasCanceladas S
end

-- Sale headers with the cost of their lines, for the sales journal.
view View_App_SaldosConCosto main
SELECT S.Id, S.Fecha, S.Cliente, S.Total,
COALESCE((SELECT SUM(K.Costo * K.Cantidad) FROM Tbl_App_Kardex K WHERE K.Saldo = S.Id), 0) AS CostoNota,
S.TotalIVA, S.TotalIEPS, S.SubTotal, S.Credito, S.Tipo
FROM Tbl_App_Saldos S
end

-- Sale lines for the cash cut's tax breakdown.
view View_App_KardexPCorte main
SELECT Id, Saldo, Fecha, Tipo, Usuario, Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Subtotal, SubTotalIVA,
Iva, TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, Corte
FROM Tbl_App_Kardex
end

-- Stock movements of a product by the sales and purchase documents and the stock
-- adjustments; CantidadMov is signed (negative when stock leaves).
view View_App_KardexProducto main
SELECT K.Codigo AS CodProd, K.Fecha, K.Saldo AS NumMovimiento, K.Tipo AS TipoMovimiento,
K.ExAct AS SaldoExistencia,
-K.Cantidad AS CantidadMov, (SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario) AS NomUsuario,
K.Nombre AS NomProd
FROM Tbl_App_Kardex K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexCanceladasInv K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexDevolucionesInv K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexCambios K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, -K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexApartados K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexApartadosCanceladosInv K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, -K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexTraspasos K
UNION ALL
SELECT K.IdProd, K.Fecha, K.Saldo, 'Entrega', K.ExAct, -K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Producto
FROM Tbl_App_KardexEntregaMercanciaInv K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexCompras K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, -K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexComprasCanceladasInv K
UNION ALL
SELECT K.Codigo, K.Fecha, K.Saldo, K.Tipo, K.ExAct, K.Cantidad,
(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = K.Usuario), K.Nombre
FROM Tbl_App_KardexAjustes K
end
)";

std::string sourceSales() {
    std::string s;
    s += kClientes;

    s += table(kVentasHead, {kSaldosColumns, kVentasTail});
    // Archives can hold one number twice (a number reused after a restore, a note invoiced and
    // cancelled again), so their Id is indexed, not a key.
    s += table("\ntable Tbl_App_SaldosCanceladas main\n  Id int\n",
               {kSaldosColumns,
                "  FechaCancelacion datetime\n  UsuarioCancelacion int\n  Motivo text(255)\n"
                "  index Id\n  index Fecha\n  index FechaCancelacion\n  index Usuario, Corte\n"});
    s += table("\ntable Tbl_App_SaldosFacturasCanceladas main\n  Id int\n",
               {kSaldosColumns,
                "  FechaCancelacion datetime\n  UsuarioCancelacion int\n  index Id\n  index Factura\n"});

    s += table("\ntable Tbl_App_Kardex main\n  Id autoid\n",
               {kKardexColumns,
                // The sales report reads a period's lines from the date's index alone, and the
                // server by note from the note's index alone.
                "  index Saldo, Fecha, Tipo, Codigo, Cantidad, Subtotal, Usuario, Almacen\n"
                "  index Fecha, Tipo, Saldo, Codigo, Cantidad, Subtotal, Usuario, Almacen\n"
                "  index Codigo\n"
                // The cut's tax breakdown of a cashier's shift or day reads these indexes alone (the
                // stored amount, else price and quantity); the server's indexes do not carry the
                // key, so the shift's names the lines' Ids.
                "  index Usuario, Corte, IVA, IEPS, SubTotalIVA, PrecioSIVA, Cantidad, TotalIVA, "
                "TotalIEPS, Id\n"
                "  index Usuario, Fecha, IVA, IEPS, SubTotalIVA, PrecioSIVA, Cantidad, TotalIVA, "
                "TotalIEPS\n"
                "  index Almacen, Fecha\n"
                // The server's vacuum visits the day's lines as they come, not once the table grew by
                // a fifth: until then the cut's reads of its indexes also visit every line's row.
                "  vacuuminserts 10000\n"});
    s += table("\ntable Tbl_App_KardexCanceladas main\n  Id autoid\n", {kKardexColumns, "  index Saldo\n"});
    s += table("\ntable Tbl_App_KardexDevoluciones main\n  Id autoid\n",
               {kKardexColumns,
                "  FechaDevolucion datetime\n  Renglon int\n  index Saldo\n  index FechaDevolucion\n"});
    s += table("\ntable Tbl_App_KardexCanceladasInv main\n  Id autoid\n",
               {kKardexInvColumns,
                "  ExAct double\n  Almacen int\n  IEPS double\n  TotalIEPS double\n  Monedero double\n"
                "  MonederoId int\n  ISH double\n  TotalISH double\n  SubTotalIVA double\n  index Saldo\n"});
    s += table("\ntable Tbl_App_KardexDevolucionesInv main\n  Id autoid\n",
               {kKardexInvColumns, "  FechaDevolucion datetime\n  ExAct double\n  index Saldo\n"});

    s += table("\ntable Tbl_App_SaldosRemisiones main\n  Id int key\n",
               {kRemisionesColumns, "  index Fecha\n  index Cliente\n"});
    s += table("\ntable Tbl_App_SaldosRemisionesCanceladas main\n  Id int\n",
               {kRemisionesColumns, "  FechaCancelacion datetime\n  UsuarioCancelacion int\n  index Id\n"});
    s += table("\ntable Tbl_App_KardexRemisiones main\n  Id autoid\n",
               {kKardexRemisionesColumns, "  index Saldo\n"});
    s += table("\ntable Tbl_App_KardexRemisionesCanceladas main\n  Id autoid\n",
               {kKardexRemisionesColumns, "  index Saldo\n"});

    s += kVentasOtras;
    s += kVistas;
    return s;
}

} // namespace

const char* tablesSales() {
    static const std::string text = sourceSales();
    return text.c_str();
}

} // namespace schema
