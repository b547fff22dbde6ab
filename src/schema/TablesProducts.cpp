#include "schema/Tables.h"

namespace schema {

const char* tablesProducts() {
    return R"(
-- The product catalogue. Id comes from the Productos column of Tbl_App_Consecutivos (or is typed).
-- Codes are text so leading zeros and 13-digit barcodes survive.
table Tbl_App_Productos main
  Id int key
  Nombre text(250)
  Descripcion text(255)
  Costo money nonneg               -- unit cost including the product's taxes
  Precio1 money nonneg             -- price levels, before taxes
  Precio2 money nonneg
  Precio3 money nonneg
  Precio4 money nonneg
  Precio5 money nonneg
  Proveedor int
  Existencia double                -- stock of the main warehouse (warehouse 0)
  CodigoDeBarras text(255)
  Familia int
  Minimo double                    -- edited as whole numbers, read as doubles; double keeps both
  Maximo double
  Fraccional bool
  Categoria int
  TipoProducto int default 1       -- 1 unit, 2 fractional, 3 composite, 4 input, 5 service
  Unidad int default 1             -- unit 1 is the piece, as imports and older databases assume
  TiempoResurtido int              -- minimum sale quantity
  Grabable bool                    -- bears IVA
  CodigoProveedor text(255)
  ComisionTipo int                 -- 1 percent, 2 amount
  ComisionCant double
  Sellado bool                     -- bill of materials sealed
  Pesado bool                      -- weighed when sold
  Monedero double
  MonederoTipo int                 -- 1 percent, 2 amount
  UnidadesPaquete double
  Caducidad bool
  DatosExtras bool
  PorcentajeGananciaP1 double
  PorcentajeGananciaP2 double
  PorcentajeGananciaP3 double
  PorcentajeGananciaP4 double
  PorcentajeGananciaP5 double
  PorcentajeGananciaP6 double
  PorcentajeGananciaP7 double
  PorcentajeGananciaP8 double
  PorcentajeGananciaP9 double
  PorcentajeGananciaP10 double
  Ganancia double                  -- read by the quick product grid
  IEPS double                      -- rate in percent, or amount per unit when TipoIEPS <> 0
  PrecioManual bool
  Inactivo bool
  ISH double
  Marca text(255)
  MayoreoP2 bool
  MayoreoP3 bool
  MayoreoP4 bool
  MayoreoP5 bool
  MayoreoP6 bool
  MayoreoP7 bool
  MayoreoP8 bool
  MayoreoP9 bool
  MayoreoP10 bool
  MayoreoP2Cantidad double
  MayoreoP3Cantidad double
  MayoreoP4Cantidad double
  MayoreoP5Cantidad double
  MayoreoP6Cantidad double
  MayoreoP7Cantidad double
  MayoreoP8Cantidad double
  MayoreoP9Cantidad double
  MayoreoP10Cantidad double
  BasculaCompras bool              -- weighed when bought
  Dolares bool                     -- prices in US dollars
  UnidadSAT text(255)
  ClaveSAT text(255)
  TasaCero bool notnull
  Sincronizado bool
  ExSincronizado bool              -- false once Existencia changes
  Precio6 money nonneg
  Precio7 money nonneg
  Precio8 money nonneg
  Precio9 money nonneg
  Precio10 money nonneg
  CodigoParte text(255)
  Medidas text(255)
  Equivalencia text(255)
  Bodega text(255)
  Pasillo text(255)
  Nivel text(255)
  Color int                        -- colour of the row and title, 0 none
  CodigoOriginal text(255)
  BloquearDescuentos bool
  TipoIEPS int                     -- 0 rate, 1 amount per unit
  NombreBusqueda text(250)         -- the name lowered and without its accents, kept by triggers
  index CodigoDeBarras
  index CodigoProveedor
  index Nombre, Id, NombreBusqueda -- the search windows walk the names in order on the index alone
  index Familia
  index CodigoParte
  foldindex CodigoDeBarras
  foldindex CodigoProveedor
  search Nombre, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte
  foldsearch Nombre into NombreBusqueda -- names are typed without their accents as often as with them
  shorttext Nombre, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte
  firstholders NombreBusqueda -- where the walk of the names for a text many of them hold may start
  -- Half of each page kept free: a purchase or a sale rewriting the prices, cost or stock of every
  -- row of a page keeps each new version on its page, without an entry in each of the fourteen
  -- indexes (six of them trigram ones).
  fillfactor 50

-- Stock of the warehouses other than the main one; stock moves by insert-or-update on the key.
table Tbl_App_Existencias main
  Id autoid
  Producto int
  Almacen int
  Existencia double
  Sincronizado bool notnull
  unique Producto, Almacen

-- Warehouse 0, the main one ("Principal"), has no row.
table Tbl_App_Almacenes main
  Id int key                       -- counter 8
  Almacen text(255)
  Sincronizado bool notnull

table Tbl_App_Familias main
  Id int key                       -- counter 1
  Nombre text(50)
  Porcentaje int                   -- profit percentage of price 1
  PorcentajeMonedero double
  MostrarVenGra int                -- 1 shown on the graphic sales screen; written and compared as 1/0
  Sincronizado bool
  index Nombre

-- Components of composite products: Cantidad units of Componente per unit of Producto.
table Tbl_App_Componentes main
  Id int key                       -- counter 33
  Producto int
  Componente int
  Cantidad double
  Sincronizado bool notnull
  index Producto

table Tbl_App_SubProductos main
  Id int key                       -- counter 32
  Producto int
  FamiliaSubProductos int
  CantidadMinima int
  CantidadMaxima int
  Sincronizado bool notnull
  index Producto

-- Extra barcodes of a product.
table Tbl_App_CodigosDeBarras main
  Id int key                       -- counter 31
  Producto int
  Codigo text(255)
  Sincronizado bool notnull
  index Codigo
  index Producto

-- Cost of each purchase of a product.
table Tbl_App_HistorialCostos main
  Id autoid
  Producto int
  Fecha datetime
  Costo money
  Compra int
  Proveedor int
  index Producto

-- One row per change of a price or the cost.
table Tbl_Hist_PreciosyCostos main
  Id autoid
  Producto int
  Fecha datetime
  Tipo text(255)                   -- "Precio 1" … "Precio 5" or "Costo"
  Valor money
  Usuario int
  Modulo text(255)                 -- "Ajustes", "Catálogo de Productos"
  index Producto

-- Stock adjustment lines, shared by every adjustment writer.
table Tbl_App_KardexAjustes main
  Id autoid
  Codigo int
  Nombre text(250)                 -- as long as a product name, so no name is refused
  Precio double
  Cantidad double                  -- signed adjustment
  Subtotal double
  Total double
  Fecha datetime
  Tipo text(50)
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
  ExAct double                     -- total stock after the movement
  index Codigo
  index Fecha

table Tbl_App_MotivosAjustes main
  Id autoid
  Motivo text(255)

-- Units of measure; the SAT key of each is what invoices print.
table Tbl_App_Unidades main
  Id int key
  Unidad text(255)
  Abreviatura text(50)
  ClaveSAT text(255)

-- Auto-parts catalogue: makes, models, engines and the fitments of products to them.
table TblCat_Marcas main
  Id int key                       -- counter 35
  Marca text(255)

table TblCat_Modelos main
  Id int key                       -- counter 36
  Marca int
  Modelo text(255)
  index Marca

table TblCat_Motores main
  Id int key                       -- counter 37
  Marca int
  Modelo int
  Motor text(255)
  index Modelo

table TblCat_Semejantes main
  Id autoid
  Producto int
  Marca int
  Modelo int
  Ano text(50)                     -- the years as typed
  AnoDesplegado text(1000)         -- every year of the span, comma-separated (51 need 254)
  Motor int
  index Producto
  index Marca
  index Modelo
  index Motor

-- Offers: a discount when the listed products are bought together.
table Tbl_App_SaldosOfertas main
  Id int key                       -- counter 24
  FechaInicio datetime
  FechaFinal datetime
  TipoDescuento int null           -- never written
  Descuento double
  Cantidad double                  -- 0: per-product offer
  Prioridad int

table Tbl_App_KardexOfertas main
  Id autoid
  Saldo int
  Producto int
  Cantidad double
  index Saldo
  index Producto

-- Transfers between warehouses of this branch.
table Tbl_App_SaldosTraspasosAlmacenes main
  Id int key                       -- counter 27
  AlmacenOrigen int                -- 0 = main stock
  AlmacenDestino int
  AlmacenOrigenNom text(255)
  AlmacenDestinoNom text(255)
  Fecha datetime
  Usuario int

table Tbl_App_KardexTraspasosAlmacenes main
  Id autoid
  Saldo int
  AlmacenOrigen text(255)          -- names here, "Principal" for the main stock
  AlmacenDestino text(255)
  Codigo int
  Producto memo
  Cantidad double
  Fecha datetime
  Usuario int
  ExAct double null                -- empty for a transfer between two other warehouses
  index Saldo
  index Codigo

-- Transfers between branches announced through the cloud copy.
table Tbl_App_Traspasos com
  Id int key
  SucOrigen text(255)
  SucDestino text(255)
  AlmOrigen text(255)
  AlmDestino text(255)
  Aviso bool
  Aceptado bool
  Tipo text(255)                   -- "S": the other branch requests goods

table Tbl_App_TraspasosDetalle com
  Id autoid
  Traspaso int
  Producto int
  Cantidad double
  index Traspaso

-- Production orders; Id from the OrdenesProduccion column of Tbl_App_Consecutivos.
table Tbl_App_SaldosOrdenesDeProduccion main
  Id int key
  FechaInicio datetime
  FechaFinal datetime
  Lote text(255)
  QuienFabrico text(255)
  NoCajaFabrico text(255)
  QuienLibero text(255)
  NoCajaLibero text(255)
  QuienRecibio text(255)
  FechaRecibido datetime
  EspecificacionesResguardo text(255)
  DatosExtras memo
  Liberado bool

table Tbl_App_KardexOrdenesDeProduccion main
  Id autoid
  Saldo int
  Producto int
  Cantidad double
  Conforme double
  Inconforme double
  Entregados double
  NomProducto text(255)
  index Saldo

-- Physical counts.
table Tbl_App_SaldosInventarioFisico main
  Id int key                       -- counter 23
  Fecha datetime
  Usuario int
  Total money
  Almacen text(255)                -- "Principal" or the warehouse's name

table Tbl_App_KardexInventarioFisico main
  Id autoid
  Saldo int
  Codigo int
  CBarras text(255)
  CProveedor text(255)
  Nombre text(255)
  Cantidad double
  Existencia double
  Diferencia double
  Costo money
  Total money
  Motivo text(255)
  Fecha datetime
  index Saldo
  index Codigo

-- Unfinished counts saved under a name.
table Tbl_App_InvFisGuardado main
  Id autoid
  Nombre text(255)
  Almacen int                      -- 0 = main stock
  Codigo int
  Cantidad double
  Motivo text(255)
  index Nombre

-- Production materials and the bills of materials of products.
table Tbl_App_CategoriasMateriales main
  Id autoid                        -- appended without an Id; restores copy theirs (counter 10)
  Categoria text(255)

table Tbl_App_Materiales main
  Id int key                       -- counter 13
  Nombre text(255)
  Categoria int
  Costo money
  CodigoDeBarras text(255)
  CodigoInterno text(255)
  CampoExtra1 text(255)
  CampoExtra2 text(255)
  CampoExtra3 text(255)

table Tbl_App_MaterialesProductos main
  Id autoid
  Producto int
  Material int
  Cantidad double
  NomMaterial text(255)
  index Producto

-- Tax rates offered at the counter.
table Tbl_App_Impuestos main
  Id autoid
  Nombre text(255)
  Porcentaje double

-- Weighed-product barcode layouts.
table Tbl_App_EAN13 main
  Id autoid
  Nombre text(255)
  Longitud int
  IdentificadorLong int
  Identificador text(255)
  PLUPosicion int
  PLULongitud int
  PesoPosicion int
  PesoEnteros int
  PesoLongitud int
  IncluirCeros bool

table Tbl_App_Vendedores main
  Id int key                       -- counter 5
  Nombre text(255)
  Direccion text(255)
  TelCasa text(255)
  TelCelular text(255)
  Correo text(255)
  TelAlterno1 text(255)
  TelAlterno2 text(255)
  CampoExtra1 text(255)
  CampoExtra2 text(255)
  CampoExtra3 text(255)
  Sobrecomision double             -- extra commission in percent

-- Labels: the queue shared by every workstation, and one row per label of each run.
table Tbl_Tmp_Etiquetas main
  Identificador autoid
  Id int                           -- product
  Nombre text(255)
  Cantidad int
  Familia text(255)
  Proveedor text(255)
  CodigoBarras text(255)
  CodigoProveedor text(255)

table Tbl_App_Etiquetas main
  Id autoid                        -- keeps the labels in the order they were written
  Codigo text(50)
  Nombre text(250)                 -- as long as a product name
  Precio text(255)                 -- finished money texts
  CodigoB text(255)                -- the printed code; a barcode may take 255
  Precio2 text(255)
  Precio3 text(255)
  Precio4 text(255)
  Precio5 text(255)
  CodigoProveedor text(255)
  Corrida text(40)                 -- the run that wrote the label: runs of several workstations never mix
  index Corrida

-- Parts search: one row per fitment with its product.
view View_Partes2 main
  SELECT C.Costo, C.Existencia, C.CodigoDeBarras, C.CodigoParte, C.CodigoProveedor, C.CodigoOriginal,
  C.Precio1, C.Familia, B.Producto AS Id, C.Nombre,
  (SELECT M.Marca FROM TblCat_Marcas M WHERE M.Id = B.Marca) AS MarcaAuto,
  (SELECT D.Modelo FROM TblCat_Modelos D WHERE D.Id = B.Modelo) AS Modelo,
  (SELECT E.Motor FROM TblCat_Motores E WHERE E.Id = B.Motor) AS Motor,
  B.Modelo AS ModeloId, B.Motor AS MotorId, B.Ano, B.AnoDesplegado,
  C.Bodega, C.Pasillo, C.Nivel, C.Dolares,
  (SELECT MIN(F.Nombre) FROM Tbl_App_Familias F WHERE F.Id = C.Familia) AS FamNom,
  C.Descripcion, C.Marca,
  COALESCE(C.CodigoDeBarras, '') || ' ' || COALESCE(C.CodigoParte, '') || ' ' || COALESCE(C.Nombre, '')
  || ' ' || COALESCE((SELECT M.Marca FROM TblCat_Marcas M WHERE M.Id = B.Marca), '')
  || ' ' || COALESCE((SELECT D.Modelo FROM TblCat_Modelos D WHERE D.Id = B.Modelo), '')
  || ' ' || COALESCE(B.AnoDesplegado, '') || ' ' || COALESCE(C.Descripcion, '')
  || ' ' || COALESCE(C.Marca, '') || ' ' || COALESCE(C.CodigoProveedor, '') AS Datos,
  C.Precio2, C.Precio3, C.Precio4, C.Precio5, C.Grabable, C.Color, C.Equivalencia
  FROM TblCat_Semejantes B LEFT JOIN Tbl_App_Productos C ON B.Producto = C.Id
  ORDER BY C.Nombre
end

-- Merchandise value per family, snapshotted once a day. Composite products and services hold
-- no stock of their own, so they add nothing.
view View_App_Mercancias main
  SELECT F.Id AS Familia,
  COALESCE((SELECT SUM(P.Costo * (P.Existencia + COALESCE((SELECT SUM(E.Existencia)
  FROM Tbl_App_Existencias E WHERE E.Producto = P.Id), 0)))
  FROM Tbl_App_Productos P WHERE P.Familia = F.Id AND P.TipoProducto NOT IN (3, 5)), 0) AS Total
  FROM Tbl_App_Familias F
end
)";
}

} // namespace schema
