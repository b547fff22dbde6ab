/*
 * Holds, as one block of plain text, the description of the application's system tables: settings,
 * document counters, users and their rights, audit and history, notices, and the SAT catalogues.
 * Each block opens with a table line that gives the name and then the databases the table belongs
 * to (main, com, ane or cfg), and goes on with its columns, keys, indexes and unique rules.
 * Nothing here parses the text or touches a database; the single function only hands it out, so
 * the layout of the lines is itself the contract with whoever reads it. There is no shared state
 * and no required order of calls.
 */
#include "schema/Tables.h"

namespace schema {

// Returns a pointer to a string literal, so the text lives for the whole run of the program: the
// caller must neither free nor modify it, and repeated calls cost nothing, as no copy is built.
// The result is never null. It starts with a line break, because the literal opens right before
// one, and it contains blank lines and the notes after "--", so a reader has to skip those to
// reach the first table line. Column sizes, "null" and "notnull" are likewise just characters
// here; the compiler checks none of them, and a misspelt type still builds.
const char* tablesSystem() {
    return R"(
table Tbl_App_Configuracion main cfg
  Id autoid
  Nombre text(50)
  Valor text(250)

-- Named settings; the unique key lets a save be one insert-or-update.
table Tbl_App_ConfiguracionV3 main cfg
  Nombre text(255)
  Valor text(255)
  unique Nombre

table tbl_app_ConfiguracionV2 main
  Id int key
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

table tbl_app_ConfAvisos main
  Id int key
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

table Tbl_App_ConfAvisosUsuarios main
  Id autoid
  Aviso int
  Usuario int
  unique Aviso, Usuario

-- Document counters of the older kinds: a single row, one column per kind. Each holds the
-- number the next document takes, except FacturaConsecutivo and Vales, which hold the last
-- number used (the document adds one and takes the sum).
table Tbl_App_Consecutivos main
  Notas int
  Remisiones int
  Clientes int
  Productos int
  OrdenesProduccion int
  FacturaConsecutivo int
  FacturaSerie text(255)
  Vales int                        -- type not stated: exchange vouchers are numbered
  Monederos int                    -- type not stated: the next wallet number
  FechaActual datetime null        -- moment of the last merchandise snapshot; empty = never

-- One counter per document or catalogue kind; Consecutivo is the Id the next record takes.
table Tbl_App_Consecutivos2 main
  Id int key
  Descripcion text(255)
  Consecutivo int

-- Users of the company. Id comes from counter 7; user 1 is the administrator.
table Tbl_App_Usuarios main
  Id int key
  Nombre text(250)
  Usuario text(50)                 -- login name; not unique in older data
  Password text(255)               -- salted hash with its parameters; older rows plain
  Activo bool
  Fecha datetime null
  Estilo text(255)                 -- type not stated: a visual style name
  FondoPantalla text(255)          -- picture file of the main window's background
  AnchoPAvisos int                 -- type not stated: width of the notice panel
  AutoEAvisos bool                 -- type not stated: a switch of the notice panel
  index Usuario

-- One row grants the module to the user; duplicates count as one grant.
table Tbl_App_Permisos main cfg
  Id autoid
  Usuario int
  Modulo int
  Opcion int
  index Usuario, Modulo
  index Modulo

-- The rights tree. Placeholder rows (Nombre '0', Padre 99999) keep the numbering of modules
-- that have no caption. The updater also runs against the workstation file, hence cfg.
table Tbl_App_Modulos main cfg
  Id autoid
  Nombre text(50)
  Padre int
  index Padre

table Tbl_App_PerfilesUsuarios main
  Id int key                       -- from counter 34
  Nombre text(255)

table Tbl_App_PerfilesUsuariosDetalle main
  Id autoid                        -- key not stated
  Perfil int
  Permiso int                      -- module number
  index Perfil

-- Functions offered by the global search.
table Tbl_App_Funciones main
  Id int key
  Nombre text(255)
  Seccion text(255)
  tags memo

-- Failed logins in a row per user name as typed (lowered), so that a restart of the program does
-- not lift the growing wait. A successful login removes its row. Only the workstation's file is
-- used; the main database has it too, as the updater brings both to one schema.
table Tbl_App_IntentosLogin main cfg
  Usuario text(255) key
  Fallos int
  UltimoFallo datetime null

-- Each value the updater found outside its column's range, as it was, and what it put in its place
-- (0), so the owner can read and correct it; Corregido once the row holds another value (or the
-- owner marks it so). Fila holds the row's key values, tab-separated, in the key columns' order.
table Tbl_App_ValoresFueraDeRango main com ane cfg
  Id autoid
  Tabla text(64)
  Fila text(255)
  Nombre text(255)
  Columna text(64)
  Valor text(64)
  Puesto text(64)
  Fecha datetime null
  Corregido bool

-- One row per document written through the retry door, by a key of its own, so a COMMIT whose
-- answer was lost can be told stored or not by looking; rows older than a few days are pruned.
table Tbl_App_DocumentosGuardados main com ane cfg
  Clave text(36) key
  Fecha datetime notnull
  index Fecha

-- Companies side by side; Id 1 is the principal one. The updater reads it from the
-- workstation file.
table Tbl_App_Empresas main cfg
  Id autoid
  Empresa text(255)
  BaseDeDatos text(255)
  Sincronizar bool
  ConfiguracionSeparada bool

table Tbl_App_Sucursales main
  Id autoid
  Sucursal text(255)
  NomCarpeta text(255)

-- A user's visual style and shortcut slots (component names of the main window's actions).
table Tbl_App_ConfApariencia main
  Usuario int key
  Tema text(255)
  S1 text(255)
  S2 text(255)
  S3 text(255)
  S4 text(255)
  S5 text(255)
  S6 text(255)
  S7 text(255)
  S8 text(255)
  S9 text(255)
  S10 text(255)
  S11 text(255)
  S12 text(255)
  S13 text(255)
  S14 text(255)
  S15 text(255)
  S16 text(255)
  S17 text(255)
  S18 text(255)
  S19 text(255)
  S20 text(255)
  S21 text(255)
  S22 text(255)
  S23 text(255)
  S24 text(255)

-- Per-user preference records: up to ten values per option.
table tbl_app_personalizacion main
  Usuario int key
  Opcion int key
  Valor1 text(255)
  Valor2 text(255)
  Valor3 text(255)
  Valor4 text(255)
  Valor5 text(255)
  Valor6 text(255)
  Valor7 text(255)
  Valor8 text(255)
  Valor9 text(255)
  Valor10 text(255)

-- Change queue for the cloud copy. Status holds a login name when a user is deleted.
table Tbl_Web_Acciones main
  Id autoid
  Tabla text(255)
  Accion text(255)
  Status text(255)
  Registro int

-- Audit trail; the date is kept as the text the trail writes ("yyyy-mm-dd HH:MM").
table tbl_app_RastreoDeMovimientos main
  Id autoid                        -- not stated: a key for the trail's rows
  Usuario text(255)
  Fecha text(16)
  Movimiento memo

-- Balances of payables and credit, one row per closing of the program.
table Tbl_Hist_CuentasXPagarXCobrar main
  Id autoid
  Fecha datetime null
  SaldoXPagar money
  SaldoXCobrar money

-- Daily snapshot of the merchandise value per family.
table Tbl_Hist_Mercancias main
  Id autoid
  Familia int
  Total money
  Fecha datetime null
  index Fecha
  index Familia, Fecha

-- Sender accounts (Prueba false) and test addresses (Prueba true) of the mass mail.
table Tbl_App_CorreosCorreoMasivo main
  Id autoid
  Correo text(255)
  Relays int
  Prueba bool
  Host text(255)
  Usuario text(255)
  Pass text(255)
  Puerto text(10)                  -- an integer kept as text

-- Remembered column mapping of the spreadsheet imports: one row, one column per selector.
table Tbl_Hist_ImportacionExcel main
  Id autoid
  NombreProducto text(255)
  Costo text(255)
  CodigoProveedor text(255)
  CodigoBarras text(255)
  Precio1 text(255)
  Precio2 text(255)
  Precio3 text(255)
  Precio4 text(255)
  Precio5 text(255)
  Familia text(255)
  Proveedor text(255)
  Minimo text(255)
  Maximo text(255)
  Existencia text(255)
  Gravable text(255)
  TipoProducto text(255)
  UnidadMedida text(255)
  IDInterno text(255)
  InformacionExtra text(255)
  IEPS text(255)
  ISH text(255)
  Ganancia text(255)
  Marca text(255)
  UnidadesPaquete text(255)
  TxtCReferencia text(255)
  TxtCId text(255)
  TxtCColonia text(255)
  TxtCCP text(255)
  TxtCEstado text(255)
  TxtCRazonSocial text(255)
  TxtCTelefono text(255)
  TxtCNombre text(255)
  TxtCRFC text(255)
  TxtCCalle text(255)
  TxtCNumeroExt text(255)
  TxtCNumeroInt text(255)
  TxtCMunicipio text(255)
  TxtCLocalidad text(255)
  TxtCLimiteCredito text(255)
  TxtCCredito text(255)
  TxtCDescuento text(255)
  TxtCPrecio text(255)
  TxtCDiasCredito text(255)
  TxtCTipoPagoPlazos text(255)
  TxtCCategoria text(255)
  TxtCCorreo2 text(255)
  TxtCCorreo text(255)
  TxtCVendedor text(255)
  TxtGananciaP1 text(255)
  TxtGananciaP2 text(255)
  TxtGananciaP3 text(255)
  TxtGananciaP4 text(255)
  TxtGananciaP5 text(255)
  TxtMayoreoP2 text(255)
  TxtMayoreoP3 text(255)
  TxtMayoreoP4 text(255)
  TxtMayoreoP5 text(255)
  TxtClaveSAT text(255)
  TxtDolares text(255)

-- Accounts of the sales journal's summary lines that the owner changed; a line without a row
-- posts to its built-in account.
table Tbl_App_CuentasPoliza main
  Id int key                       -- entry number * 10 + line
  Cuenta text(50)

-- Labels of the extra data of a sale note: one row, edited in place.
table Tbl_App_SaldosDatosExtras_Descripciones main
  Id autoid
  MostrarSiempre bool
  CantidadAMostrar int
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

-- "Com" database: notices and what the cloud copy announces.

-- One row per notice and recipient. Tipo: 1 maker's notice, 2 stock, 3 transfer, 4 purchase,
-- 800 welcome notice.
table Tbl_App_Avisos com
  Id autoid
  Tipo int
  Titulo text(255)
  Remitente text(255)
  Fecha datetime null
  Resumen text(255)
  Mensaje memo                     -- the notice as an HTML page
  Status text(50)                  -- "Sin Leer" or "Leido"
  Usuario int
  IdNube int
  IdGeneral int                    -- the maker's notice number; other kinds keep 0
  Importante bool
  Sincronizado bool
  StatusSincronizado bool
  Tag1 text(255)
  Tag2 text(255)
  Tag3 text(255)
  Tag4 text(255)
  Tag5 text(255)
  index Usuario, Status
  index Usuario, Tipo

-- Notices the users deleted, kept for the cloud copy. Layout not stated: the notice's number,
-- its recipient and when it went.
table Tbl_App_Avisos_Eliminados com
  Id autoid
  Aviso int
  Usuario int
  IdNube int
  Fecha datetime null

-- Low-stock rows waiting to go into a notice.
table Tbl_App_AvisosInventarios com
  Id autoid
  Producto int
  Fecha datetime null
  Enviado bool
  StatusProducto text(255)         -- "Agotado" or "En o por debajo del Mínimo"
  Resurtido bool
  Existencia double
  Nombre text(255)
  CodigoDeBarras text(255)
  CodigoProveedor text(255)
  index Producto
  index Enviado

-- Only these two columns are named; the cloud service owns the rest.
table Tbl_App_ConfiguracionCentroDeDatos com
  Id int
  Empresa text(255)

-- History of the cloud business diagnosis, one row per attempt of a month.
table Tbl_IA_Diagnostico com
  Id autoid
  Mes text(50)
  Resultado memo
  Intento int
  Contexto memo
  index Mes

-- "Ane" database: the SAT catalogues and countries, read only by the program.

table Tbl_SAT_Unidades ane
  Id int key
  ClaveUnidad text(255)
  Nombre text(255)
  Descripcion memo                 -- the catalogue's descriptions run past 255
  Nota text(255)
  FechaDeInicioDeVigencia text(255) -- kept as text, as the catalogue delivers it
  FechaDeFinDeVigencia text(255)
  Simbolo text(255)
  index ClaveUnidad
  index Nombre

-- Estimulo: the configured IVA rate applies to the key; without it the rate is 16.
table Tbl_SAT_ClavesProductosYServicios ane
  ClaveProdServ text(255) key
  Descripcion text(255)
  FechaDeInicioVigencia datetime null
  FechaDeFinalVigencia datetime null
  IncluirIVATrasladado text(255)
  IncluirIEPSTrasladado text(255)
  Complemento text(255)
  Estimulo bool notnull
  PalabrasSimilares memo           -- stated as text; the catalogue's word lists run past 255

table Tbl_SAT_Clasif_ClavesProductosYServicios ane
  ID autoid
  Tipo text(255)                   -- 'Producto' or 'Servicio'
  cve_division text(255)
  Division text(255)
  cve_grupo text(255)
  Grupo text(255)
  cve_clase text(255)
  Clase text(255)
  index Tipo
  index Division
  index Grupo
  index Clase

table tbl_App_Paises ane
  Codigo text(255) key             -- SAT country key
  Pais text(255)

table Tbl_SAT_Estados ane
  c_Estado text(255)
  c_Pais text(255)
  NombreEstado text(255)
  index c_Pais
  index NombreEstado

table Tbl_SAT_Municipios ane
  ClaveUnica text(255) key
  c_Estado text(255)
  Descripcion text(255)
  index c_Estado

table Tbl_SAT_Localidades ane
  c_Estado text(255)
  c_Descripcion text(255)
  index c_Estado

-- The authority's postal codes; Estimulo: the code lies in the border region.
table Tbl_SAT_CodigosPostales ane
  c_CodigoPostal text(255) key
  c_Estado text(255)
  c_Municipio text(255)
  c_Localidad text(255)
  Estimulo bool notnull
  index c_Estado

table Tbl_SAT_Colonias ane
  c_CodigoPostal text(255)
  Nombre text(255)
  index c_CodigoPostal
)";
}

} // namespace schema
