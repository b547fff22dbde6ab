-- Statements, in the order they run.

CREATE TABLE IF NOT EXISTS Tbl_App_Configuracion (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(50),
  Valor VARCHAR(250)
);

CREATE TABLE IF NOT EXISTS Tbl_App_ConfiguracionV3 (
  Nombre VARCHAR(255),
  Valor VARCHAR(255)
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_app_configuracionv3_nombre ON Tbl_App_ConfiguracionV3 (Nombre);

CREATE TABLE IF NOT EXISTS tbl_app_ConfiguracionV2 (
  Id INTEGER PRIMARY KEY,
  Dato1 VARCHAR(255),
  Dato2 VARCHAR(255),
  Dato3 VARCHAR(255),
  Dato4 VARCHAR(255),
  Dato5 VARCHAR(255),
  Dato6 VARCHAR(255),
  Dato7 VARCHAR(255),
  Dato8 VARCHAR(255),
  Dato9 VARCHAR(255),
  Dato10 VARCHAR(255),
  Dato11 VARCHAR(255),
  Dato12 VARCHAR(255),
  Dato13 VARCHAR(255),
  Dato14 VARCHAR(255),
  Dato15 VARCHAR(255),
  Dato16 VARCHAR(255),
  Dato17 VARCHAR(255),
  Dato18 VARCHAR(255),
  Dato19 VARCHAR(255),
  Dato20 VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS tbl_app_ConfAvisos (
  Id INTEGER PRIMARY KEY,
  Dato1 VARCHAR(255),
  Dato2 VARCHAR(255),
  Dato3 VARCHAR(255),
  Dato4 VARCHAR(255),
  Dato5 VARCHAR(255),
  Dato6 VARCHAR(255),
  Dato7 VARCHAR(255),
  Dato8 VARCHAR(255),
  Dato9 VARCHAR(255),
  Dato10 VARCHAR(255),
  Dato11 VARCHAR(255),
  Dato12 VARCHAR(255),
  Dato13 VARCHAR(255),
  Dato14 VARCHAR(255),
  Dato15 VARCHAR(255),
  Dato16 VARCHAR(255),
  Dato17 VARCHAR(255),
  Dato18 VARCHAR(255),
  Dato19 VARCHAR(255),
  Dato20 VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_ConfAvisosUsuarios (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Aviso INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_app_confavisosusuarios_aviso_usuario ON Tbl_App_ConfAvisosUsuarios (Aviso, Usuario);

CREATE TABLE IF NOT EXISTS Tbl_App_Consecutivos (
  Notas INTEGER DEFAULT 0,
  Remisiones INTEGER DEFAULT 0,
  Clientes INTEGER DEFAULT 0,
  Productos INTEGER DEFAULT 0,
  OrdenesProduccion INTEGER DEFAULT 0,
  FacturaConsecutivo INTEGER DEFAULT 0,
  FacturaSerie VARCHAR(255),
  Vales INTEGER DEFAULT 0,
  Monederos INTEGER DEFAULT 0,
  FechaActual TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_App_Consecutivos2 (
  Id INTEGER PRIMARY KEY,
  Descripcion VARCHAR(255),
  Consecutivo INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Tbl_App_Usuarios (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(250),
  Usuario VARCHAR(50),
  Password VARCHAR(255),
  Activo BOOLEAN DEFAULT FALSE,
  Fecha TEXT,
  Estilo VARCHAR(255),
  FondoPantalla VARCHAR(255),
  AnchoPAvisos INTEGER DEFAULT 0,
  AutoEAvisos BOOLEAN DEFAULT FALSE
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_usuarios_usuario ON Tbl_App_Usuarios (Usuario);

CREATE TABLE IF NOT EXISTS Tbl_App_Permisos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Usuario INTEGER DEFAULT 0,
  Modulo INTEGER DEFAULT 0,
  Opcion INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_permisos_usuario_modulo ON Tbl_App_Permisos (Usuario, Modulo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_permisos_modulo ON Tbl_App_Permisos (Modulo);

CREATE TABLE IF NOT EXISTS Tbl_App_Modulos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(50),
  Padre INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_modulos_padre ON Tbl_App_Modulos (Padre);

CREATE TABLE IF NOT EXISTS Tbl_App_PerfilesUsuarios (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_PerfilesUsuariosDetalle (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Perfil INTEGER DEFAULT 0,
  Permiso INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_perfilesusuariosdetalle_perfil ON Tbl_App_PerfilesUsuariosDetalle (Perfil);

CREATE TABLE IF NOT EXISTS Tbl_App_Funciones (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(255),
  Seccion VARCHAR(255),
  tags TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_App_IntentosLogin (
  Usuario VARCHAR(255) PRIMARY KEY,
  Fallos INTEGER DEFAULT 0,
  UltimoFallo TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_App_ValoresFueraDeRango (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Tabla VARCHAR(64),
  Fila VARCHAR(255),
  Nombre VARCHAR(255),
  Columna VARCHAR(64),
  Valor VARCHAR(64),
  Puesto VARCHAR(64),
  Fecha TEXT,
  Corregido BOOLEAN DEFAULT FALSE
);

CREATE TABLE IF NOT EXISTS Tbl_App_DocumentosGuardados (
  Clave VARCHAR(36) PRIMARY KEY,
  Fecha TEXT NOT NULL
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_documentosguardados_fecha ON Tbl_App_DocumentosGuardados (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_Empresas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Empresa VARCHAR(255),
  BaseDeDatos VARCHAR(255),
  Sincronizar BOOLEAN DEFAULT FALSE,
  ConfiguracionSeparada BOOLEAN DEFAULT FALSE
);

CREATE TABLE IF NOT EXISTS Tbl_App_Sucursales (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Sucursal VARCHAR(255),
  NomCarpeta VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_ConfApariencia (
  Usuario INTEGER PRIMARY KEY,
  Tema VARCHAR(255),
  S1 VARCHAR(255),
  S2 VARCHAR(255),
  S3 VARCHAR(255),
  S4 VARCHAR(255),
  S5 VARCHAR(255),
  S6 VARCHAR(255),
  S7 VARCHAR(255),
  S8 VARCHAR(255),
  S9 VARCHAR(255),
  S10 VARCHAR(255),
  S11 VARCHAR(255),
  S12 VARCHAR(255),
  S13 VARCHAR(255),
  S14 VARCHAR(255),
  S15 VARCHAR(255),
  S16 VARCHAR(255),
  S17 VARCHAR(255),
  S18 VARCHAR(255),
  S19 VARCHAR(255),
  S20 VARCHAR(255),
  S21 VARCHAR(255),
  S22 VARCHAR(255),
  S23 VARCHAR(255),
  S24 VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS tbl_app_personalizacion (
  Usuario INTEGER,
  Opcion INTEGER,
  Valor1 VARCHAR(255),
  Valor2 VARCHAR(255),
  Valor3 VARCHAR(255),
  Valor4 VARCHAR(255),
  Valor5 VARCHAR(255),
  Valor6 VARCHAR(255),
  Valor7 VARCHAR(255),
  Valor8 VARCHAR(255),
  Valor9 VARCHAR(255),
  Valor10 VARCHAR(255),
  PRIMARY KEY (Usuario, Opcion)
);

CREATE TABLE IF NOT EXISTS Tbl_Web_Acciones (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Tabla VARCHAR(255),
  Accion VARCHAR(255),
  Status VARCHAR(255),
  Registro INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbl_app_RastreoDeMovimientos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Usuario VARCHAR(255),
  Fecha VARCHAR(16),
  Movimiento TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_Hist_CuentasXPagarXCobrar (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha TEXT,
  SaldoXPagar REAL DEFAULT 0 CONSTRAINT rg_tbl_hist_cuentasxpagarxcobrar_saldoxpagar CHECK (SaldoXPagar BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoXCobrar REAL DEFAULT 0 CONSTRAINT rg_tbl_hist_cuentasxpagarxcobrar_saldoxcobrar CHECK (SaldoXCobrar BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS Tbl_Hist_Mercancias (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Familia INTEGER DEFAULT 0,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_hist_mercancias_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_hist_mercancias_fecha ON Tbl_Hist_Mercancias (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_hist_mercancias_familia_fecha ON Tbl_Hist_Mercancias (Familia, Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_CorreosCorreoMasivo (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Correo VARCHAR(255),
  Relays INTEGER DEFAULT 0,
  Prueba BOOLEAN DEFAULT FALSE,
  Host VARCHAR(255),
  Usuario VARCHAR(255),
  Pass VARCHAR(255),
  Puerto VARCHAR(10)
);

CREATE TABLE IF NOT EXISTS Tbl_Hist_ImportacionExcel (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  NombreProducto VARCHAR(255),
  Costo VARCHAR(255),
  CodigoProveedor VARCHAR(255),
  CodigoBarras VARCHAR(255),
  Precio1 VARCHAR(255),
  Precio2 VARCHAR(255),
  Precio3 VARCHAR(255),
  Precio4 VARCHAR(255),
  Precio5 VARCHAR(255),
  Familia VARCHAR(255),
  Proveedor VARCHAR(255),
  Minimo VARCHAR(255),
  Maximo VARCHAR(255),
  Existencia VARCHAR(255),
  Gravable VARCHAR(255),
  TipoProducto VARCHAR(255),
  UnidadMedida VARCHAR(255),
  IDInterno VARCHAR(255),
  InformacionExtra VARCHAR(255),
  IEPS VARCHAR(255),
  ISH VARCHAR(255),
  Ganancia VARCHAR(255),
  Marca VARCHAR(255),
  UnidadesPaquete VARCHAR(255),
  TxtCReferencia VARCHAR(255),
  TxtCId VARCHAR(255),
  TxtCColonia VARCHAR(255),
  TxtCCP VARCHAR(255),
  TxtCEstado VARCHAR(255),
  TxtCRazonSocial VARCHAR(255),
  TxtCTelefono VARCHAR(255),
  TxtCNombre VARCHAR(255),
  TxtCRFC VARCHAR(255),
  TxtCCalle VARCHAR(255),
  TxtCNumeroExt VARCHAR(255),
  TxtCNumeroInt VARCHAR(255),
  TxtCMunicipio VARCHAR(255),
  TxtCLocalidad VARCHAR(255),
  TxtCLimiteCredito VARCHAR(255),
  TxtCCredito VARCHAR(255),
  TxtCDescuento VARCHAR(255),
  TxtCPrecio VARCHAR(255),
  TxtCDiasCredito VARCHAR(255),
  TxtCTipoPagoPlazos VARCHAR(255),
  TxtCCategoria VARCHAR(255),
  TxtCCorreo2 VARCHAR(255),
  TxtCCorreo VARCHAR(255),
  TxtCVendedor VARCHAR(255),
  TxtGananciaP1 VARCHAR(255),
  TxtGananciaP2 VARCHAR(255),
  TxtGananciaP3 VARCHAR(255),
  TxtGananciaP4 VARCHAR(255),
  TxtGananciaP5 VARCHAR(255),
  TxtMayoreoP2 VARCHAR(255),
  TxtMayoreoP3 VARCHAR(255),
  TxtMayoreoP4 VARCHAR(255),
  TxtMayoreoP5 VARCHAR(255),
  TxtClaveSAT VARCHAR(255),
  TxtDolares VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_CuentasPoliza (
  Id INTEGER PRIMARY KEY,
  Cuenta VARCHAR(50)
);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosDatosExtras_Descripciones (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  MostrarSiempre BOOLEAN DEFAULT FALSE,
  CantidadAMostrar INTEGER DEFAULT 0,
  Campo1 VARCHAR(255),
  Campo2 VARCHAR(255),
  Campo3 VARCHAR(255),
  Campo4 VARCHAR(255),
  Campo5 VARCHAR(255),
  Campo6 VARCHAR(255),
  Campo7 VARCHAR(255),
  Campo8 VARCHAR(255),
  Campo9 VARCHAR(255),
  Campo10 VARCHAR(255),
  Campo11 VARCHAR(255),
  Campo12 VARCHAR(255),
  Campo13 VARCHAR(255),
  Campo14 VARCHAR(255),
  Campo15 VARCHAR(255),
  Campo16 VARCHAR(255),
  Campo17 VARCHAR(255),
  Campo18 VARCHAR(255),
  Campo19 VARCHAR(255),
  Campo20 VARCHAR(255),
  Campo21 VARCHAR(255),
  Campo22 VARCHAR(255),
  Campo23 VARCHAR(255),
  Campo24 VARCHAR(255),
  Campo25 VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_Rec_Carriers (
  IdUnico INTEGER PRIMARY KEY AUTOINCREMENT,
  Id INTEGER DEFAULT 0,
  Nombre VARCHAR(255),
  Actualizado INTEGER DEFAULT 0,
  Service INTEGER DEFAULT 0
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_rec_carriers_id_service ON Tbl_Rec_Carriers (Id, Service);

CREATE TABLE IF NOT EXISTS Tbl_Rec_Productos (
  IdUnico INTEGER PRIMARY KEY AUTOINCREMENT,
  Id INTEGER DEFAULT 0,
  Nombre VARCHAR(255),
  Referencia1 VARCHAR(255),
  Referencia2 VARCHAR(255),
  Referencia3 VARCHAR(255),
  TamRef1 INTEGER DEFAULT 0,
  TamRef2 INTEGER DEFAULT 0,
  TamRef3 INTEGER DEFAULT 0,
  OrderDePrioridad INTEGER DEFAULT 0,
  CargosExtrasClientes REAL DEFAULT 0 CONSTRAINT rg_tbl_rec_productos_cargosextrasclientes CHECK (CargosExtrasClientes BETWEEN -9999999999.99 AND 9999999999.99),
  Monto REAL DEFAULT 0 CONSTRAINT rg_tbl_rec_productos_monto CHECK (Monto BETWEEN -9999999999.99 AND 9999999999.99),
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_rec_productos_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Categoria INTEGER DEFAULT 0,
  Legal TEXT,
  CarrierId INTEGER DEFAULT 0,
  CarrierNombre VARCHAR(255),
  Actualizado INTEGER DEFAULT 0,
  Service INTEGER DEFAULT 0,
  Info1 TEXT,
  Info2 TEXT,
  Info3 TEXT
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_rec_productos_id_carrierid_service ON Tbl_Rec_Productos (Id, CarrierId, Service);

CREATE TABLE IF NOT EXISTS Tbl_Rec_Movimientos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  IdProducto INTEGER DEFAULT 0,
  Servicio INTEGER DEFAULT 0,
  Monto REAL DEFAULT 0 CONSTRAINT rg_tbl_rec_movimientos_monto CHECK (Monto BETWEEN -9999999999.99 AND 9999999999.99),
  Referencia1 VARCHAR(255),
  Referencia2 VARCHAR(255),
  Referencia3 VARCHAR(255),
  Nota INTEGER,
  Nombre VARCHAR(255),
  Status VARCHAR(255),
  Usuario INTEGER DEFAULT 0,
  Envios INTEGER DEFAULT 0,
  EnvioHasta TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_Rec_Respuestas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Movimiento INTEGER DEFAULT 0,
  ResponseCode VARCHAR(255),
  ResponseMessage VARCHAR(255),
  TransactionId INTEGER DEFAULT 0,
  TransactionDate TEXT,
  ProviderAuthorization VARCHAR(255),
  LegalInformation TEXT,
  AditionalInfo1 TEXT,
  AditionalInfo2 TEXT,
  AditionalInfo3 TEXT,
  AditionalInfo4 TEXT,
  AditionalInfo5 TEXT,
  AditionalInfo6 TEXT
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_rec_respuestas_movimiento ON Tbl_Rec_Respuestas (Movimiento);

CREATE TABLE IF NOT EXISTS Tbl_Rec_HistorialPagos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Monto REAL DEFAULT 0 CONSTRAINT rg_tbl_rec_historialpagos_monto CHECK (Monto BETWEEN -9999999999.99 AND 9999999999.99),
  Banco VARCHAR(255),
  Folio VARCHAR(255),
  Fecha TEXT,
  MetodoPago VARCHAR(255),
  Cuenta VARCHAR(255),
  Proveedor VARCHAR(255),
  ProveedorDesc VARCHAR(255),
  Status VARCHAR(255),
  MensajeStatus VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_rec_historialpagos_fecha ON Tbl_Rec_HistorialPagos (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_Productos (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(250),
  Descripcion VARCHAR(255),
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_costo CHECK (Costo BETWEEN 0 AND 9999999999.99),
  Precio1 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio1 CHECK (Precio1 BETWEEN 0 AND 9999999999.99),
  Precio2 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio2 CHECK (Precio2 BETWEEN 0 AND 9999999999.99),
  Precio3 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio3 CHECK (Precio3 BETWEEN 0 AND 9999999999.99),
  Precio4 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio4 CHECK (Precio4 BETWEEN 0 AND 9999999999.99),
  Precio5 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio5 CHECK (Precio5 BETWEEN 0 AND 9999999999.99),
  Proveedor INTEGER DEFAULT 0,
  Existencia REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_existencia CHECK (Existencia BETWEEN -9999999999.99 AND 9999999999.99),
  CodigoDeBarras VARCHAR(255),
  Familia INTEGER DEFAULT 0,
  Minimo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_minimo CHECK (Minimo BETWEEN -9999999999.99 AND 9999999999.99),
  Maximo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_maximo CHECK (Maximo BETWEEN -9999999999.99 AND 9999999999.99),
  Fraccional BOOLEAN DEFAULT FALSE,
  Categoria INTEGER DEFAULT 0,
  TipoProducto INTEGER DEFAULT 1,
  Unidad INTEGER DEFAULT 1,
  TiempoResurtido INTEGER DEFAULT 0,
  Grabable BOOLEAN DEFAULT FALSE,
  CodigoProveedor VARCHAR(255),
  ComisionTipo INTEGER DEFAULT 0,
  ComisionCant REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_comisioncant CHECK (ComisionCant BETWEEN -9999999999.99 AND 9999999999.99),
  Sellado BOOLEAN DEFAULT FALSE,
  Pesado BOOLEAN DEFAULT FALSE,
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  MonederoTipo INTEGER DEFAULT 0,
  UnidadesPaquete REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_unidadespaquete CHECK (UnidadesPaquete BETWEEN -9999999999.99 AND 9999999999.99),
  Caducidad BOOLEAN DEFAULT FALSE,
  DatosExtras BOOLEAN DEFAULT FALSE,
  PorcentajeGananciaP1 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap1 CHECK (PorcentajeGananciaP1 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP2 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap2 CHECK (PorcentajeGananciaP2 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP3 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap3 CHECK (PorcentajeGananciaP3 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP4 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap4 CHECK (PorcentajeGananciaP4 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP5 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap5 CHECK (PorcentajeGananciaP5 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP6 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap6 CHECK (PorcentajeGananciaP6 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP7 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap7 CHECK (PorcentajeGananciaP7 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP8 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap8 CHECK (PorcentajeGananciaP8 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP9 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap9 CHECK (PorcentajeGananciaP9 BETWEEN -9999999999.99 AND 9999999999.99),
  PorcentajeGananciaP10 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_porcentajegananciap10 CHECK (PorcentajeGananciaP10 BETWEEN -9999999999.99 AND 9999999999.99),
  Ganancia REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_ganancia CHECK (Ganancia BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioManual BOOLEAN DEFAULT FALSE,
  Inactivo BOOLEAN DEFAULT FALSE,
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  Marca VARCHAR(255),
  MayoreoP2 BOOLEAN DEFAULT FALSE,
  MayoreoP3 BOOLEAN DEFAULT FALSE,
  MayoreoP4 BOOLEAN DEFAULT FALSE,
  MayoreoP5 BOOLEAN DEFAULT FALSE,
  MayoreoP6 BOOLEAN DEFAULT FALSE,
  MayoreoP7 BOOLEAN DEFAULT FALSE,
  MayoreoP8 BOOLEAN DEFAULT FALSE,
  MayoreoP9 BOOLEAN DEFAULT FALSE,
  MayoreoP10 BOOLEAN DEFAULT FALSE,
  MayoreoP2Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop2cantidad CHECK (MayoreoP2Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP3Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop3cantidad CHECK (MayoreoP3Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP4Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop4cantidad CHECK (MayoreoP4Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP5Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop5cantidad CHECK (MayoreoP5Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP6Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop6cantidad CHECK (MayoreoP6Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP7Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop7cantidad CHECK (MayoreoP7Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP8Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop8cantidad CHECK (MayoreoP8Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP9Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop9cantidad CHECK (MayoreoP9Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  MayoreoP10Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_mayoreop10cantidad CHECK (MayoreoP10Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  BasculaCompras BOOLEAN DEFAULT FALSE,
  Dolares BOOLEAN DEFAULT FALSE,
  UnidadSAT VARCHAR(255),
  ClaveSAT VARCHAR(255),
  TasaCero BOOLEAN NOT NULL DEFAULT FALSE,
  Sincronizado BOOLEAN DEFAULT FALSE,
  ExSincronizado BOOLEAN DEFAULT FALSE,
  Precio6 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio6 CHECK (Precio6 BETWEEN 0 AND 9999999999.99),
  Precio7 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio7 CHECK (Precio7 BETWEEN 0 AND 9999999999.99),
  Precio8 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio8 CHECK (Precio8 BETWEEN 0 AND 9999999999.99),
  Precio9 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio9 CHECK (Precio9 BETWEEN 0 AND 9999999999.99),
  Precio10 REAL DEFAULT 0 CONSTRAINT rg_tbl_app_productos_precio10 CHECK (Precio10 BETWEEN 0 AND 9999999999.99),
  CodigoParte VARCHAR(255),
  Medidas VARCHAR(255),
  Equivalencia VARCHAR(255),
  Bodega VARCHAR(255),
  Pasillo VARCHAR(255),
  Nivel VARCHAR(255),
  Color INTEGER DEFAULT 0,
  CodigoOriginal VARCHAR(255),
  BloquearDescuentos BOOLEAN DEFAULT FALSE,
  TipoIEPS INTEGER DEFAULT 0,
  NombreBusqueda VARCHAR(250)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_productos_codigodebarras ON Tbl_App_Productos (CodigoDeBarras);

CREATE INDEX IF NOT EXISTS ix_tbl_app_productos_codigoproveedor ON Tbl_App_Productos (CodigoProveedor);

CREATE INDEX IF NOT EXISTS ix_tbl_app_productos_nombre_id_nombrebusqueda ON Tbl_App_Productos (Nombre, Id, NombreBusqueda);

CREATE INDEX IF NOT EXISTS ix_tbl_app_productos_familia ON Tbl_App_Productos (Familia);

CREATE INDEX IF NOT EXISTS ix_tbl_app_productos_codigoparte ON Tbl_App_Productos (CodigoParte);

CREATE INDEX IF NOT EXISTS fx_tbl_app_productos_codigodebarras ON Tbl_App_Productos (lower(CodigoDeBarras));

CREATE INDEX IF NOT EXISTS fx_tbl_app_productos_codigoproveedor ON Tbl_App_Productos (lower(CodigoProveedor));

CREATE TRIGGER IF NOT EXISTS Tbl_App_Productos_NombreBusqueda_ai AFTER INSERT ON Tbl_App_Productos WHEN new.NombreBusqueda IS NOT lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) BEGIN UPDATE Tbl_App_Productos SET NombreBusqueda = lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) WHERE rowid = new.rowid; END;

CREATE TRIGGER IF NOT EXISTS Tbl_App_Productos_NombreBusqueda_au AFTER UPDATE OF Nombre, NombreBusqueda ON Tbl_App_Productos WHEN new.NombreBusqueda IS NOT lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) BEGIN UPDATE Tbl_App_Productos SET NombreBusqueda = lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) WHERE rowid = new.rowid; END;

UPDATE Tbl_App_Productos SET NombreBusqueda = lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) WHERE NombreBusqueda IS NULL AND Nombre IS NOT NULL;

CREATE VIRTUAL TABLE IF NOT EXISTS Tbl_App_Productos_Texto USING fts5(NombreBusqueda, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte, content='Tbl_App_Productos', content_rowid='Id', tokenize='trigram');

INSERT INTO Tbl_App_Productos_Texto (Tbl_App_Productos_Texto) SELECT 'rebuild' WHERE NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Texto_docsize) AND EXISTS (SELECT 1 FROM Tbl_App_Productos);

CREATE TRIGGER IF NOT EXISTS Tbl_App_Productos_Texto_ai AFTER INSERT ON Tbl_App_Productos BEGIN INSERT INTO Tbl_App_Productos_Texto (rowid, NombreBusqueda, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte) VALUES (new.Id, lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')), new.Descripcion, new.CodigoDeBarras, new.CodigoProveedor, new.CodigoOriginal, new.CodigoParte); END;

CREATE TRIGGER IF NOT EXISTS Tbl_App_Productos_Texto_ad AFTER DELETE ON Tbl_App_Productos BEGIN INSERT INTO Tbl_App_Productos_Texto (Tbl_App_Productos_Texto, rowid, NombreBusqueda, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte) VALUES ('delete', old.Id, lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(old.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')), old.Descripcion, old.CodigoDeBarras, old.CodigoProveedor, old.CodigoOriginal, old.CodigoParte); END;

DROP TRIGGER IF EXISTS Tbl_App_Productos_Texto_au;

CREATE TRIGGER IF NOT EXISTS Tbl_App_Productos_Texto_au AFTER UPDATE OF Id, Nombre, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte ON Tbl_App_Productos WHEN old.Id IS NOT new.Id OR old.Nombre IS NOT new.Nombre OR old.Descripcion IS NOT new.Descripcion OR old.CodigoDeBarras IS NOT new.CodigoDeBarras OR old.CodigoProveedor IS NOT new.CodigoProveedor OR old.CodigoOriginal IS NOT new.CodigoOriginal OR old.CodigoParte IS NOT new.CodigoParte BEGIN INSERT INTO Tbl_App_Productos_Texto (Tbl_App_Productos_Texto, rowid, NombreBusqueda, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte) VALUES ('delete', old.Id, lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(old.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')), old.Descripcion, old.CodigoDeBarras, old.CodigoProveedor, old.CodigoOriginal, old.CodigoParte); INSERT INTO Tbl_App_Productos_Texto (rowid, NombreBusqueda, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte) VALUES (new.Id, lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')), new.Descripcion, new.CodigoDeBarras, new.CodigoProveedor, new.CodigoOriginal, new.CodigoParte); END;

CREATE TABLE IF NOT EXISTS Tbl_App_Productos_Cortos (
  Texto VARCHAR(8) NOT NULL,
  Columna VARCHAR(40) NOT NULL,
  PRIMARY KEY (Texto, Columna)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS Tbl_App_Productos_Posiciones (N INTEGER PRIMARY KEY);

INSERT INTO Tbl_App_Productos_Posiciones (N) WITH RECURSIVE P (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM P WHERE N < 255) SELECT N FROM P WHERE NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Posiciones);

CREATE TRIGGER IF NOT EXISTS Tbl_App_Productos_Cortos_ai AFTER INSERT ON Tbl_App_Productos BEGIN INSERT OR IGNORE INTO Tbl_App_Productos_Cortos (Texto, Columna) SELECT replace(replace(lower(substr(new.Nombre, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'Nombre' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.Nombre) UNION ALL SELECT replace(replace(lower(substr(new.Nombre, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'Nombre' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.Nombre) UNION ALL SELECT '', 'Nombre' WHERE length(new.Nombre) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoDeBarras, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoDeBarras' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoDeBarras) UNION ALL SELECT replace(replace(lower(substr(new.CodigoDeBarras, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoDeBarras' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoDeBarras) UNION ALL SELECT '', 'CodigoDeBarras' WHERE length(new.CodigoDeBarras) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoProveedor, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoProveedor' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoProveedor) UNION ALL SELECT replace(replace(lower(substr(new.CodigoProveedor, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoProveedor' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoProveedor) UNION ALL SELECT '', 'CodigoProveedor' WHERE length(new.CodigoProveedor) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoOriginal, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoOriginal' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoOriginal) UNION ALL SELECT replace(replace(lower(substr(new.CodigoOriginal, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoOriginal' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoOriginal) UNION ALL SELECT '', 'CodigoOriginal' WHERE length(new.CodigoOriginal) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoParte, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoParte' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoParte) UNION ALL SELECT replace(replace(lower(substr(new.CodigoParte, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoParte' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoParte) UNION ALL SELECT '', 'CodigoParte' WHERE length(new.CodigoParte) > 255; END;

CREATE TRIGGER IF NOT EXISTS Tbl_App_Productos_Cortos_au AFTER UPDATE OF Nombre, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte ON Tbl_App_Productos WHEN old.Nombre IS NOT new.Nombre OR old.CodigoDeBarras IS NOT new.CodigoDeBarras OR old.CodigoProveedor IS NOT new.CodigoProveedor OR old.CodigoOriginal IS NOT new.CodigoOriginal OR old.CodigoParte IS NOT new.CodigoParte BEGIN INSERT OR IGNORE INTO Tbl_App_Productos_Cortos (Texto, Columna) SELECT replace(replace(lower(substr(new.Nombre, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'Nombre' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.Nombre) UNION ALL SELECT replace(replace(lower(substr(new.Nombre, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'Nombre' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.Nombre) UNION ALL SELECT '', 'Nombre' WHERE length(new.Nombre) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoDeBarras, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoDeBarras' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoDeBarras) UNION ALL SELECT replace(replace(lower(substr(new.CodigoDeBarras, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoDeBarras' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoDeBarras) UNION ALL SELECT '', 'CodigoDeBarras' WHERE length(new.CodigoDeBarras) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoProveedor, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoProveedor' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoProveedor) UNION ALL SELECT replace(replace(lower(substr(new.CodigoProveedor, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoProveedor' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoProveedor) UNION ALL SELECT '', 'CodigoProveedor' WHERE length(new.CodigoProveedor) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoOriginal, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoOriginal' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoOriginal) UNION ALL SELECT replace(replace(lower(substr(new.CodigoOriginal, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoOriginal' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoOriginal) UNION ALL SELECT '', 'CodigoOriginal' WHERE length(new.CodigoOriginal) > 255 UNION ALL SELECT replace(replace(lower(substr(new.CodigoParte, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoParte' FROM Tbl_App_Productos_Posiciones P WHERE P.N <= length(new.CodigoParte) UNION ALL SELECT replace(replace(lower(substr(new.CodigoParte, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoParte' FROM Tbl_App_Productos_Posiciones P WHERE P.N < length(new.CodigoParte) UNION ALL SELECT '', 'CodigoParte' WHERE length(new.CodigoParte) > 255; END;

INSERT OR IGNORE INTO Tbl_App_Productos_Cortos (Texto, Columna) SELECT replace(replace(lower(substr(R.Nombre, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'Nombre' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N <= length(R.Nombre) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.Nombre, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'Nombre' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N < length(R.Nombre) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT '', 'Nombre' FROM Tbl_App_Productos R WHERE length(R.Nombre) > 255 AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoDeBarras, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoDeBarras' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N <= length(R.CodigoDeBarras) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoDeBarras, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoDeBarras' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N < length(R.CodigoDeBarras) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT '', 'CodigoDeBarras' FROM Tbl_App_Productos R WHERE length(R.CodigoDeBarras) > 255 AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoProveedor, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoProveedor' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N <= length(R.CodigoProveedor) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoProveedor, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoProveedor' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N < length(R.CodigoProveedor) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT '', 'CodigoProveedor' FROM Tbl_App_Productos R WHERE length(R.CodigoProveedor) > 255 AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoOriginal, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoOriginal' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N <= length(R.CodigoOriginal) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoOriginal, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoOriginal' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N < length(R.CodigoOriginal) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT '', 'CodigoOriginal' FROM Tbl_App_Productos R WHERE length(R.CodigoOriginal) > 255 AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoParte, P.N, 1)), 'K', 'k'), 'ſ', 's'), 'CodigoParte' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N <= length(R.CodigoParte) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT replace(replace(lower(substr(R.CodigoParte, P.N, 2)), 'K', 'k'), 'ſ', 's'), 'CodigoParte' FROM Tbl_App_Productos R, Tbl_App_Productos_Posiciones P WHERE P.N < length(R.CodigoParte) AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos) UNION ALL SELECT '', 'CodigoParte' FROM Tbl_App_Productos R WHERE length(R.CodigoParte) > 255 AND NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Cortos);

CREATE TABLE IF NOT EXISTS Tbl_App_Productos_Primeros (
  Texto VARCHAR(12) NOT NULL PRIMARY KEY,
  Nombre VARCHAR(250),
  Id INTEGER NOT NULL
) WITHOUT ROWID;

DELETE FROM Tbl_App_Productos_Primeros WHERE NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Primeros WHERE Texto = 'cortos');

CREATE TABLE IF NOT EXISTS Tbl_App_Productos_Posiciones (N INTEGER PRIMARY KEY);

INSERT INTO Tbl_App_Productos_Posiciones (N) WITH RECURSIVE P (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM P WHERE N < 255) SELECT N FROM P WHERE NOT EXISTS (SELECT 1 FROM Tbl_App_Productos_Posiciones);

DROP TRIGGER IF EXISTS Tbl_App_Productos_Primeros_ai;

DROP TRIGGER IF EXISTS Tbl_App_Productos_Primeros_au;

CREATE TRIGGER Tbl_App_Productos_Primeros_ai AFTER INSERT ON Tbl_App_Productos BEGIN INSERT INTO Tbl_App_Productos_Primeros (Texto, Nombre, Id) SELECT DISTINCT Texto, Nombre, Id FROM (SELECT replace(replace(substr(R.F, P.N, 3), 'K', 'k'), 'ſ', 's') AS Texto, R.Nombre, R.Id FROM (SELECT lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) AS F, new.Nombre AS Nombre, new.Id AS Id) R CROSS JOIN Tbl_App_Productos_Posiciones P WHERE P.N <= max(length(new.Nombre) - 2, min(length(new.Nombre), 1)) UNION ALL SELECT '', R.Nombre, R.Id FROM (SELECT lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) AS F, new.Nombre AS Nombre, new.Id AS Id) R WHERE length(new.Nombre) > 257) WHERE TRUE ON CONFLICT (Texto) DO UPDATE SET Nombre = EXCLUDED.Nombre, Id = EXCLUDED.Id WHERE EXCLUDED.Nombre < Tbl_App_Productos_Primeros.Nombre OR (EXCLUDED.Nombre = Tbl_App_Productos_Primeros.Nombre AND EXCLUDED.Id < Tbl_App_Productos_Primeros.Id); END;

CREATE TRIGGER Tbl_App_Productos_Primeros_au AFTER UPDATE OF Nombre, Id ON Tbl_App_Productos WHEN old.Nombre IS NOT new.Nombre OR old.Id IS NOT new.Id BEGIN INSERT INTO Tbl_App_Productos_Primeros (Texto, Nombre, Id) SELECT DISTINCT Texto, Nombre, Id FROM (SELECT replace(replace(substr(R.F, P.N, 3), 'K', 'k'), 'ſ', 's') AS Texto, R.Nombre, R.Id FROM (SELECT lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) AS F, new.Nombre AS Nombre, new.Id AS Id) R CROSS JOIN Tbl_App_Productos_Posiciones P WHERE P.N <= max(length(new.Nombre) - 2, min(length(new.Nombre), 1)) UNION ALL SELECT '', R.Nombre, R.Id FROM (SELECT lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(new.Nombre, 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N')) AS F, new.Nombre AS Nombre, new.Id AS Id) R WHERE length(new.Nombre) > 257) WHERE TRUE ON CONFLICT (Texto) DO UPDATE SET Nombre = EXCLUDED.Nombre, Id = EXCLUDED.Id WHERE EXCLUDED.Nombre < Tbl_App_Productos_Primeros.Nombre OR (EXCLUDED.Nombre = Tbl_App_Productos_Primeros.Nombre AND EXCLUDED.Id < Tbl_App_Productos_Primeros.Id); END;

CREATE TABLE IF NOT EXISTS Tbl_App_Existencias (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Producto INTEGER DEFAULT 0,
  Almacen INTEGER DEFAULT 0,
  Existencia REAL DEFAULT 0 CONSTRAINT rg_tbl_app_existencias_existencia CHECK (Existencia BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_app_existencias_producto_almacen ON Tbl_App_Existencias (Producto, Almacen);

CREATE TABLE IF NOT EXISTS Tbl_App_Almacenes (
  Id INTEGER PRIMARY KEY,
  Almacen VARCHAR(255),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE
);

CREATE TABLE IF NOT EXISTS Tbl_App_Familias (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(50),
  Porcentaje INTEGER DEFAULT 0,
  PorcentajeMonedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_familias_porcentajemonedero CHECK (PorcentajeMonedero BETWEEN -9999999999.99 AND 9999999999.99),
  MostrarVenGra INTEGER DEFAULT 0,
  Sincronizado BOOLEAN DEFAULT FALSE
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_familias_nombre ON Tbl_App_Familias (Nombre);

CREATE TABLE IF NOT EXISTS Tbl_App_Componentes (
  Id INTEGER PRIMARY KEY,
  Producto INTEGER DEFAULT 0,
  Componente INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_componentes_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_componentes_producto ON Tbl_App_Componentes (Producto);

CREATE TABLE IF NOT EXISTS Tbl_App_SubProductos (
  Id INTEGER PRIMARY KEY,
  Producto INTEGER DEFAULT 0,
  FamiliaSubProductos INTEGER DEFAULT 0,
  CantidadMinima INTEGER DEFAULT 0,
  CantidadMaxima INTEGER DEFAULT 0,
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_subproductos_producto ON Tbl_App_SubProductos (Producto);

CREATE TABLE IF NOT EXISTS Tbl_App_CodigosDeBarras (
  Id INTEGER PRIMARY KEY,
  Producto INTEGER DEFAULT 0,
  Codigo VARCHAR(255),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_codigosdebarras_codigo ON Tbl_App_CodigosDeBarras (Codigo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_codigosdebarras_producto ON Tbl_App_CodigosDeBarras (Producto);

CREATE TABLE IF NOT EXISTS Tbl_App_HistorialCostos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Producto INTEGER DEFAULT 0,
  Fecha TEXT,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_historialcostos_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  Compra INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_historialcostos_producto ON Tbl_App_HistorialCostos (Producto);

CREATE TABLE IF NOT EXISTS Tbl_Hist_PreciosyCostos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Producto INTEGER DEFAULT 0,
  Fecha TEXT,
  Tipo VARCHAR(255),
  Valor REAL DEFAULT 0 CONSTRAINT rg_tbl_hist_preciosycostos_valor CHECK (Valor BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Modulo VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_hist_preciosycostos_producto ON Tbl_Hist_PreciosyCostos (Producto);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexAjustes (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre VARCHAR(250),
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexajustes_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexajustes_codigo ON Tbl_App_KardexAjustes (Codigo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexajustes_fecha ON Tbl_App_KardexAjustes (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_MotivosAjustes (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Motivo VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Unidades (
  Id INTEGER PRIMARY KEY,
  Unidad VARCHAR(255),
  Abreviatura VARCHAR(50),
  ClaveSAT VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS TblCat_Marcas (
  Id INTEGER PRIMARY KEY,
  Marca VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS TblCat_Modelos (
  Id INTEGER PRIMARY KEY,
  Marca INTEGER DEFAULT 0,
  Modelo VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tblcat_modelos_marca ON TblCat_Modelos (Marca);

CREATE TABLE IF NOT EXISTS TblCat_Motores (
  Id INTEGER PRIMARY KEY,
  Marca INTEGER DEFAULT 0,
  Modelo INTEGER DEFAULT 0,
  Motor VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tblcat_motores_modelo ON TblCat_Motores (Modelo);

CREATE TABLE IF NOT EXISTS TblCat_Semejantes (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Producto INTEGER DEFAULT 0,
  Marca INTEGER DEFAULT 0,
  Modelo INTEGER DEFAULT 0,
  Ano VARCHAR(50),
  AnoDesplegado VARCHAR(1000),
  Motor INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tblcat_semejantes_producto ON TblCat_Semejantes (Producto);

CREATE INDEX IF NOT EXISTS ix_tblcat_semejantes_marca ON TblCat_Semejantes (Marca);

CREATE INDEX IF NOT EXISTS ix_tblcat_semejantes_modelo ON TblCat_Semejantes (Modelo);

CREATE INDEX IF NOT EXISTS ix_tblcat_semejantes_motor ON TblCat_Semejantes (Motor);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosOfertas (
  Id INTEGER PRIMARY KEY,
  FechaInicio TEXT,
  FechaFinal TEXT,
  TipoDescuento INTEGER,
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosofertas_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosofertas_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Prioridad INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexOfertas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  Producto INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexofertas_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexofertas_saldo ON Tbl_App_KardexOfertas (Saldo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexofertas_producto ON Tbl_App_KardexOfertas (Producto);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosTraspasosAlmacenes (
  Id INTEGER PRIMARY KEY,
  AlmacenOrigen INTEGER DEFAULT 0,
  AlmacenDestino INTEGER DEFAULT 0,
  AlmacenOrigenNom VARCHAR(255),
  AlmacenDestinoNom VARCHAR(255),
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexTraspasosAlmacenes (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  AlmacenOrigen VARCHAR(255),
  AlmacenDestino VARCHAR(255),
  Codigo INTEGER DEFAULT 0,
  Producto TEXT,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasosalmacenes_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0,
  ExAct REAL CONSTRAINT rg_tbl_app_kardextraspasosalmacenes_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardextraspasosalmacenes_saldo ON Tbl_App_KardexTraspasosAlmacenes (Saldo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardextraspasosalmacenes_codigo ON Tbl_App_KardexTraspasosAlmacenes (Codigo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosOrdenesDeProduccion (
  Id INTEGER PRIMARY KEY,
  FechaInicio TEXT,
  FechaFinal TEXT,
  Lote VARCHAR(255),
  QuienFabrico VARCHAR(255),
  NoCajaFabrico VARCHAR(255),
  QuienLibero VARCHAR(255),
  NoCajaLibero VARCHAR(255),
  QuienRecibio VARCHAR(255),
  FechaRecibido TEXT,
  EspecificacionesResguardo VARCHAR(255),
  DatosExtras TEXT,
  Liberado BOOLEAN DEFAULT FALSE
);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexOrdenesDeProduccion (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  Producto INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexordenesdeproduccion_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Conforme REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexordenesdeproduccion_conforme CHECK (Conforme BETWEEN -9999999999.99 AND 9999999999.99),
  Inconforme REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexordenesdeproduccion_inconforme CHECK (Inconforme BETWEEN -9999999999.99 AND 9999999999.99),
  Entregados REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexordenesdeproduccion_entregados CHECK (Entregados BETWEEN -9999999999.99 AND 9999999999.99),
  NomProducto VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexordenesdeproduccion_saldo ON Tbl_App_KardexOrdenesDeProduccion (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosInventarioFisico (
  Id INTEGER PRIMARY KEY,
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosinventariofisico_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Almacen VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexInventarioFisico (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  Codigo INTEGER DEFAULT 0,
  CBarras VARCHAR(255),
  CProveedor VARCHAR(255),
  Nombre VARCHAR(255),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexinventariofisico_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Existencia REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexinventariofisico_existencia CHECK (Existencia BETWEEN -9999999999.99 AND 9999999999.99),
  Diferencia REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexinventariofisico_diferencia CHECK (Diferencia BETWEEN -9999999999.99 AND 9999999999.99),
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexinventariofisico_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexinventariofisico_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Motivo VARCHAR(255),
  Fecha TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexinventariofisico_saldo ON Tbl_App_KardexInventarioFisico (Saldo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexinventariofisico_codigo ON Tbl_App_KardexInventarioFisico (Codigo);

CREATE TABLE IF NOT EXISTS Tbl_App_InvFisGuardado (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(255),
  Almacen INTEGER DEFAULT 0,
  Codigo INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_invfisguardado_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Motivo VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_invfisguardado_nombre ON Tbl_App_InvFisGuardado (Nombre);

CREATE TABLE IF NOT EXISTS Tbl_App_CategoriasMateriales (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Categoria VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Materiales (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(255),
  Categoria INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_materiales_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  CodigoDeBarras VARCHAR(255),
  CodigoInterno VARCHAR(255),
  CampoExtra1 VARCHAR(255),
  CampoExtra2 VARCHAR(255),
  CampoExtra3 VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_MaterialesProductos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Producto INTEGER DEFAULT 0,
  Material INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_materialesproductos_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  NomMaterial VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_materialesproductos_producto ON Tbl_App_MaterialesProductos (Producto);

CREATE TABLE IF NOT EXISTS Tbl_App_Impuestos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(255),
  Porcentaje REAL DEFAULT 0 CONSTRAINT rg_tbl_app_impuestos_porcentaje CHECK (Porcentaje BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS Tbl_App_EAN13 (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(255),
  Longitud INTEGER DEFAULT 0,
  IdentificadorLong INTEGER DEFAULT 0,
  Identificador VARCHAR(255),
  PLUPosicion INTEGER DEFAULT 0,
  PLULongitud INTEGER DEFAULT 0,
  PesoPosicion INTEGER DEFAULT 0,
  PesoEnteros INTEGER DEFAULT 0,
  PesoLongitud INTEGER DEFAULT 0,
  IncluirCeros BOOLEAN DEFAULT FALSE
);

CREATE TABLE IF NOT EXISTS Tbl_App_Vendedores (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(255),
  Direccion VARCHAR(255),
  TelCasa VARCHAR(255),
  TelCelular VARCHAR(255),
  Correo VARCHAR(255),
  TelAlterno1 VARCHAR(255),
  TelAlterno2 VARCHAR(255),
  CampoExtra1 VARCHAR(255),
  CampoExtra2 VARCHAR(255),
  CampoExtra3 VARCHAR(255),
  Sobrecomision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_vendedores_sobrecomision CHECK (Sobrecomision BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS Tbl_Tmp_Etiquetas (
  Identificador INTEGER PRIMARY KEY AUTOINCREMENT,
  Id INTEGER DEFAULT 0,
  Nombre VARCHAR(255),
  Cantidad INTEGER DEFAULT 0,
  Familia VARCHAR(255),
  Proveedor VARCHAR(255),
  CodigoBarras VARCHAR(255),
  CodigoProveedor VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Etiquetas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo VARCHAR(50),
  Nombre VARCHAR(250),
  Precio VARCHAR(255),
  CodigoB VARCHAR(255),
  Precio2 VARCHAR(255),
  Precio3 VARCHAR(255),
  Precio4 VARCHAR(255),
  Precio5 VARCHAR(255),
  CodigoProveedor VARCHAR(255),
  Corrida VARCHAR(40)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_etiquetas_corrida ON Tbl_App_Etiquetas (Corrida);

CREATE TABLE IF NOT EXISTS Tbl_App_Clientes (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(250),
  Correo VARCHAR(250),
  Telefono VARCHAR(250),
  RazonSocial VARCHAR(255),
  RFC VARCHAR(255),
  Direccion VARCHAR(255),
  Colonia VARCHAR(255),
  Ciudad VARCHAR(255),
  Estado VARCHAR(255),
  CP VARCHAR(255),
  Credito BOOLEAN DEFAULT FALSE,
  LimiteCredito REAL DEFAULT 0 CONSTRAINT rg_tbl_app_clientes_limitecredito CHECK (LimiteCredito BETWEEN 0 AND 9999999999.99),
  DiasCredito INTEGER DEFAULT 0,
  Numeroext VARCHAR(255),
  Numeroint VARCHAR(255),
  Localidad VARCHAR(255),
  Referencia TEXT,
  TipoDePagoPlazos VARCHAR(255),
  Descuento INTEGER DEFAULT 0,
  Categoria INTEGER,
  Vendedor INTEGER DEFAULT 0,
  Monedero VARCHAR(255),
  Precio INTEGER DEFAULT 0,
  Correo2 VARCHAR(255),
  CodigoContable VARCHAR(255),
  IdNomina VARCHAR(255),
  CodigoSegmentoNegocio VARCHAR(255),
  RegimenFiscal VARCHAR(255),
  UsoCFDi VARCHAR(255),
  Sincronizado BOOLEAN DEFAULT FALSE,
  DescuentoCosto BOOLEAN DEFAULT FALSE,
  DescuentoCostoPorcentaje REAL DEFAULT 0 CONSTRAINT rg_tbl_app_clientes_descuentocostoporcentaje CHECK (DescuentoCostoPorcentaje BETWEEN -9999999999.99 AND 9999999999.99),
  Giro VARCHAR(255),
  c_Pais VARCHAR(255),
  Pais VARCHAR(255),
  c_Estado VARCHAR(255),
  c_Municipio VARCHAR(255),
  Municipio VARCHAR(255),
  c_Localidad VARCHAR(255),
  c_Colonia VARCHAR(255),
  CuentaPago VARCHAR(255),
  NoIdentificacion VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_clientes_nombre ON Tbl_App_Clientes (Nombre);

CREATE TABLE IF NOT EXISTS Tbl_App_CategoriasClientes (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_ClientesDatosExtras (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Dato VARCHAR(255),
  Cliente INTEGER DEFAULT 0,
  Campo VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_clientesdatosextras_cliente ON Tbl_App_ClientesDatosExtras (Cliente);

CREATE TABLE IF NOT EXISTS Tbl_App_Descuentos (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_descuentos_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Plazos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(255),
  Meses INTEGER DEFAULT 0,
  Intereses REAL DEFAULT 0 CONSTRAINT rg_tbl_app_plazos_intereses CHECK (Intereses BETWEEN -9999999999.99 AND 9999999999.99),
  Enganche REAL DEFAULT 0 CONSTRAINT rg_tbl_app_plazos_enganche CHECK (Enganche BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Mercadotecnia (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Monedero (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  CodigoMonedero VARCHAR(255),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_monedero_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Cliente INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_monedero_codigomonedero ON Tbl_App_Monedero (CodigoMonedero);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexMonedero (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  CodigoMonedero VARCHAR(255),
  Nota INTEGER DEFAULT 0,
  Familia VARCHAR(255),
  CantidadProducto REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexmonedero_cantidadproducto CHECK (CantidadProducto BETWEEN -9999999999.99 AND 9999999999.99),
  Producto TEXT,
  CantidadAbonada REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexmonedero_cantidadabonada CHECK (CantidadAbonada BETWEEN -9999999999.99 AND 9999999999.99),
  Tipo VARCHAR(255),
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexmonedero_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioProducto REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexmonedero_precioproducto CHECK (PrecioProducto BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexmonedero_codigomonedero ON Tbl_App_KardexMonedero (CodigoMonedero);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexmonedero_nota ON Tbl_App_KardexMonedero (Nota);

CREATE TABLE IF NOT EXISTS Tbl_App_Saldos (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura VARCHAR(255) DEFAULT '0',
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  FechaFactura TEXT,
  InfoDescuento VARCHAR(255),
  InfoExtra VARCHAR(255),
  ClienteFactura INTEGER DEFAULT 0,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Cuenta VARCHAR(255),
  MetodoPago VARCHAR(255),
  Apartado BOOLEAN DEFAULT FALSE,
  SaldoActual REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_saldoactual CHECK (SaldoActual BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoAnterior REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_saldoanterior CHECK (SaldoAnterior BETWEEN -9999999999.99 AND 9999999999.99),
  Mercadotecnia VARCHAR(255),
  Almacen INTEGER DEFAULT 0,
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoMonedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_saldomonedero CHECK (SaldoMonedero BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_subtotal CHECK (SubTotal BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE,
  DatosEVO VARCHAR(255),
  BoucherEVO TEXT,
  SerieFactura VARCHAR(255),
  UUIDFactura VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldos_fecha ON Tbl_App_Saldos (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldos_cliente ON Tbl_App_Saldos (Cliente);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldos_usuario_corte ON Tbl_App_Saldos (Usuario, Corte);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldos_factura ON Tbl_App_Saldos (Factura);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldos_usuario_fecha ON Tbl_App_Saldos (Usuario, Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldos_almacen_fecha ON Tbl_App_Saldos (Almacen, Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldos_fechafactura ON Tbl_App_Saldos (FechaFactura);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCanceladas (
  Id INTEGER DEFAULT 0,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura VARCHAR(255) DEFAULT '0',
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  FechaFactura TEXT,
  InfoDescuento VARCHAR(255),
  InfoExtra VARCHAR(255),
  ClienteFactura INTEGER DEFAULT 0,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Cuenta VARCHAR(255),
  MetodoPago VARCHAR(255),
  Apartado BOOLEAN DEFAULT FALSE,
  SaldoActual REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_saldoactual CHECK (SaldoActual BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoAnterior REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_saldoanterior CHECK (SaldoAnterior BETWEEN -9999999999.99 AND 9999999999.99),
  Mercadotecnia VARCHAR(255),
  Almacen INTEGER DEFAULT 0,
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoMonedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_saldomonedero CHECK (SaldoMonedero BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_subtotal CHECK (SubTotal BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscanceladas_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE,
  DatosEVO VARCHAR(255),
  BoucherEVO TEXT,
  SerieFactura VARCHAR(255),
  UUIDFactura VARCHAR(255),
  FechaCancelacion TEXT,
  UsuarioCancelacion INTEGER DEFAULT 0,
  Motivo VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscanceladas_id ON Tbl_App_SaldosCanceladas (Id);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscanceladas_fecha ON Tbl_App_SaldosCanceladas (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscanceladas_fechacancelacion ON Tbl_App_SaldosCanceladas (FechaCancelacion);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscanceladas_usuario_corte ON Tbl_App_SaldosCanceladas (Usuario, Corte);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosFacturasCanceladas (
  Id INTEGER DEFAULT 0,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura VARCHAR(255) DEFAULT '0',
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  FechaFactura TEXT,
  InfoDescuento VARCHAR(255),
  InfoExtra VARCHAR(255),
  ClienteFactura INTEGER DEFAULT 0,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Cuenta VARCHAR(255),
  MetodoPago VARCHAR(255),
  Apartado BOOLEAN DEFAULT FALSE,
  SaldoActual REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_saldoactual CHECK (SaldoActual BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoAnterior REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_saldoanterior CHECK (SaldoAnterior BETWEEN -9999999999.99 AND 9999999999.99),
  Mercadotecnia VARCHAR(255),
  Almacen INTEGER DEFAULT 0,
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoMonedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_saldomonedero CHECK (SaldoMonedero BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_subtotal CHECK (SubTotal BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosfacturascanceladas_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE,
  DatosEVO VARCHAR(255),
  BoucherEVO TEXT,
  SerieFactura VARCHAR(255),
  UUIDFactura VARCHAR(255),
  FechaCancelacion TEXT,
  UsuarioCancelacion INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosfacturascanceladas_id ON Tbl_App_SaldosFacturasCanceladas (Id);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosfacturascanceladas_factura ON Tbl_App_SaldosFacturasCanceladas (Factura);

CREATE TABLE IF NOT EXISTS Tbl_App_Kardex (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  Almacen INTEGER DEFAULT 0,
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  MonederoId INTEGER DEFAULT 0,
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Movimiento INTEGER DEFAULT 0,
  PendientesEntrega REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_pendientesentrega CHECK (PendientesEntrega BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecialSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_precioespecialsiva CHECK (PrecioEspecialSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE,
  ExistenciaMovida BOOLEAN
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardex_saldo_fecha_tipo_codigo_cantidad_75f760b3 ON Tbl_App_Kardex (Saldo, Fecha, Tipo, Codigo, Cantidad, Subtotal, Usuario, Almacen);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardex_fecha_tipo_saldo_codigo_cantidad_381c8b51 ON Tbl_App_Kardex (Fecha, Tipo, Saldo, Codigo, Cantidad, Subtotal, Usuario, Almacen);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardex_codigo ON Tbl_App_Kardex (Codigo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardex_usuario_corte_iva_ieps_subtotali_5f356ffe ON Tbl_App_Kardex (Usuario, Corte, IVA, IEPS, SubTotalIVA, PrecioSIVA, Cantidad, TotalIVA, TotalIEPS, Id);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardex_usuario_fecha_iva_ieps_subtotali_0425c1cc ON Tbl_App_Kardex (Usuario, Fecha, IVA, IEPS, SubTotalIVA, PrecioSIVA, Cantidad, TotalIVA, TotalIEPS);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardex_almacen_fecha ON Tbl_App_Kardex (Almacen, Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCanceladas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  Almacen INTEGER DEFAULT 0,
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  MonederoId INTEGER DEFAULT 0,
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Movimiento INTEGER DEFAULT 0,
  PendientesEntrega REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_pendientesentrega CHECK (PendientesEntrega BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecialSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladas_precioespecialsiva CHECK (PrecioEspecialSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE,
  ExistenciaMovida BOOLEAN
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcanceladas_saldo ON Tbl_App_KardexCanceladas (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexDevoluciones (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  Almacen INTEGER DEFAULT 0,
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  MonederoId INTEGER DEFAULT 0,
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Movimiento INTEGER DEFAULT 0,
  PendientesEntrega REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_pendientesentrega CHECK (PendientesEntrega BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecialSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevoluciones_precioespecialsiva CHECK (PrecioEspecialSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Sincronizado BOOLEAN NOT NULL DEFAULT FALSE,
  ExistenciaMovida BOOLEAN,
  FechaDevolucion TEXT,
  Renglon INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexdevoluciones_saldo ON Tbl_App_KardexDevoluciones (Saldo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexdevoluciones_fechadevolucion ON Tbl_App_KardexDevoluciones (FechaDevolucion);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCanceladasInv (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  Almacen INTEGER DEFAULT 0,
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  MonederoId INTEGER DEFAULT 0,
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcanceladasinv_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcanceladasinv_saldo ON Tbl_App_KardexCanceladasInv (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexDevolucionesInv (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  FechaDevolucion TEXT,
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexdevolucionesinv_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexdevolucionesinv_saldo ON Tbl_App_KardexDevolucionesInv (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosRemisiones (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura VARCHAR(255),
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  FechaFactura TEXT,
  InfoDescuento VARCHAR(255),
  InfoExtra VARCHAR(255),
  ClienteFactura INTEGER DEFAULT 0,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisiones_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Activa BOOLEAN DEFAULT FALSE,
  Nota INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosremisiones_fecha ON Tbl_App_SaldosRemisiones (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosremisiones_cliente ON Tbl_App_SaldosRemisiones (Cliente);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosRemisionesCanceladas (
  Id INTEGER DEFAULT 0,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura VARCHAR(255),
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  FechaFactura TEXT,
  InfoDescuento VARCHAR(255),
  InfoExtra VARCHAR(255),
  ClienteFactura INTEGER DEFAULT 0,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosremisionescanceladas_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Activa BOOLEAN DEFAULT FALSE,
  Nota INTEGER DEFAULT 0,
  FechaCancelacion TEXT,
  UsuarioCancelacion INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosremisionescanceladas_id ON Tbl_App_SaldosRemisionesCanceladas (Id);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexRemisiones (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo VARCHAR(255),
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisiones_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexremisiones_saldo ON Tbl_App_KardexRemisiones (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexRemisionesCanceladas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo VARCHAR(255),
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexremisionescanceladas_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexremisionescanceladas_saldo ON Tbl_App_KardexRemisionesCanceladas (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosDatosExtras (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nota INTEGER DEFAULT 0,
  Campo1 VARCHAR(255),
  Campo2 VARCHAR(255),
  Campo3 VARCHAR(255),
  Campo4 VARCHAR(255),
  Campo5 VARCHAR(255),
  Campo6 VARCHAR(255),
  Campo7 VARCHAR(255),
  Campo8 VARCHAR(255),
  Campo9 VARCHAR(255),
  Campo10 VARCHAR(255),
  Campo11 VARCHAR(255),
  Campo12 VARCHAR(255),
  Campo13 VARCHAR(255),
  Campo14 VARCHAR(255),
  Campo15 VARCHAR(255),
  Campo16 VARCHAR(255),
  Campo17 VARCHAR(255),
  Campo18 VARCHAR(255),
  Campo19 VARCHAR(255),
  Campo20 VARCHAR(255),
  Campo21 VARCHAR(255),
  Campo22 VARCHAR(255),
  Campo23 VARCHAR(255),
  Campo24 VARCHAR(255),
  Campo25 VARCHAR(255),
  ProductoNom VARCHAR(255),
  ProductoCant REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosdatosextras_productocant CHECK (ProductoCant BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosdatosextras_nota ON Tbl_App_SaldosDatosExtras (Nota);

CREATE TABLE IF NOT EXISTS Tbl_App_Movimientos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Tipo_Movimiento VARCHAR(255),
  Cliente INTEGER DEFAULT 0,
  Producto INTEGER DEFAULT 0,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_movimientos_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Remision INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCotizaciones (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscotizaciones_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscotizaciones_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscotizaciones_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura INTEGER DEFAULT 0,
  Iva INTEGER DEFAULT 0,
  TipoIva INTEGER DEFAULT 0,
  Credito BOOLEAN DEFAULT FALSE,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscotizaciones_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscotizaciones_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscotizaciones_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Nombre VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscotizaciones_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscotizaciones_nombre ON Tbl_App_SaldosCotizaciones (Nombre);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscotizaciones_fecha ON Tbl_App_SaldosCotizaciones (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCotizaciones (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcotizaciones_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Nombre TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcotizaciones_saldo ON Tbl_App_KardexCotizaciones (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_ComentariosCot (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cotizacion INTEGER DEFAULT 0,
  Comentario VARCHAR(255),
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_comentarioscot_cotizacion ON Tbl_App_ComentariosCot (Cotizacion);

CREATE TABLE IF NOT EXISTS Tbl_App_OrdenesDeTrabajo (
  Id INTEGER PRIMARY KEY,
  Fecha TEXT,
  FechaVencimiento TEXT,
  Cliente INTEGER DEFAULT 0,
  Status VARCHAR(255),
  Dato1 VARCHAR(255),
  Dato2 VARCHAR(255),
  Dato3 VARCHAR(255),
  Dato4 VARCHAR(255),
  Dato5 VARCHAR(255),
  Dato6 VARCHAR(255),
  Dato7 VARCHAR(255),
  Dato8 VARCHAR(255),
  Dato9 VARCHAR(255),
  Dato10 VARCHAR(255),
  Dato11 VARCHAR(255),
  Dato12 VARCHAR(255),
  Dato13 VARCHAR(255),
  Dato14 VARCHAR(255),
  Dato15 VARCHAR(255),
  Dato16 VARCHAR(255),
  Dato17 VARCHAR(255),
  Dato18 VARCHAR(255),
  Dato19 VARCHAR(255),
  Dato20 VARCHAR(255),
  Nota INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_ordenesdetrabajo_cliente ON Tbl_App_OrdenesDeTrabajo (Cliente);

CREATE TABLE IF NOT EXISTS Tbl_App_OrdenesDeTrabajo_Campos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Campo1 VARCHAR(255),
  Campo2 VARCHAR(255),
  Campo3 VARCHAR(255),
  Campo4 VARCHAR(255),
  Campo5 VARCHAR(255),
  Campo6 VARCHAR(255),
  Campo7 VARCHAR(255),
  Campo8 VARCHAR(255),
  Campo9 VARCHAR(255),
  Campo10 VARCHAR(255),
  Campo11 VARCHAR(255),
  Campo12 VARCHAR(255),
  Campo13 VARCHAR(255),
  Campo14 VARCHAR(255),
  Campo15 VARCHAR(255),
  Campo16 VARCHAR(255),
  Campo17 VARCHAR(255),
  Campo18 VARCHAR(255),
  Campo19 VARCHAR(255),
  Campo20 VARCHAR(255),
  CamposAMostrar INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Tbl_App_OrdenesDeTrabajo_Status (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_OrdenesDeTrabajo_Comentarios (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  Comentario TEXT,
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_ordenesdetrabajo_comentarios_saldo ON Tbl_App_OrdenesDeTrabajo_Comentarios (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_OrdenesDeTrabajo_Conceptos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  Codigo VARCHAR(255),
  Nombre TEXT,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_ordenesdetrabajo_conceptos_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_ordenesdetrabajo_conceptos_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_ordenesdetrabajo_conceptos_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_ordenesdetrabajo_conceptos_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_ordenesdetrabajo_conceptos_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_ordenesdetrabajo_conceptos_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Almacen INTEGER DEFAULT 0,
  ExistenciaMovida BOOLEAN
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_ordenesdetrabajo_conceptos_saldo ON Tbl_App_OrdenesDeTrabajo_Conceptos (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosEntregaMercancia (
  Id INTEGER PRIMARY KEY,
  Nota INTEGER DEFAULT 0,
  Fecha TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosentregamercancia_nota ON Tbl_App_SaldosEntregaMercancia (Nota);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexEntregaMercancia (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  KardexId INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexentregamercancia_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Producto TEXT,
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0,
  IdProd INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexentregamercancia_saldo ON Tbl_App_KardexEntregaMercancia (Saldo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexentregamercancia_kardexid ON Tbl_App_KardexEntregaMercancia (KardexId);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexEntregaMercanciaInv (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  KardexId INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexentregamercanciainv_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Producto TEXT,
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0,
  IdProd INTEGER DEFAULT 0,
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexentregamercanciainv_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexentregamercanciainv_saldo ON Tbl_App_KardexEntregaMercanciaInv (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosTraspasos (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura VARCHAR(255),
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldostraspasos_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  InfoDescuento VARCHAR(255),
  SucursalOrigen VARCHAR(255),
  AlmacenOrigen VARCHAR(255),
  SucursalDestino VARCHAR(255),
  AlmacenDestino VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldostraspasos_fecha ON Tbl_App_SaldosTraspasos (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexTraspasos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardextraspasos_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardextraspasos_saldo ON Tbl_App_KardexTraspasos (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_Tmp_Ticket (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor VARCHAR(255),
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubtotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_subtotaliva CHECK (SubtotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecialSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_precioespecialsiva CHECK (PrecioEspecialSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ticket_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  CodBarras VARCHAR(255),
  CodProveedor VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexRetiros (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha TEXT,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexretiros_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Responsable VARCHAR(255),
  Motivo INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexretiros_fecha ON Tbl_App_KardexRetiros (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexretiros_usuario_corte ON Tbl_App_KardexRetiros (Usuario, Corte);

CREATE TABLE IF NOT EXISTS Tbl_App_CorteDeCaja (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha TEXT,
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cortedecaja_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cortedecaja_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheques REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cortedecaja_cheques CHECK (Cheques BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoInicial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cortedecaja_saldoinicial CHECK (SaldoInicial BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cortedecaja_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cortedecaja_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Dia VARCHAR(10),
  Procesado BOOLEAN DEFAULT FALSE
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_app_cortedecaja_usuario_dia ON Tbl_App_CorteDeCaja (Usuario, Dia);

CREATE INDEX IF NOT EXISTS ix_tbl_app_cortedecaja_fecha ON Tbl_App_CorteDeCaja (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_cortedecaja_usuario_corte ON Tbl_App_CorteDeCaja (Usuario, Corte);

CREATE TABLE IF NOT EXISTS Tbl_Tmp_EfectivoAcumulado (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Usuario INTEGER DEFAULT 0,
  CantidadAcumulada REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_efectivoacumulado_cantidadacumulada CHECK (CantidadAcumulada BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_tmp_efectivoacumulado_usuario ON Tbl_Tmp_EfectivoAcumulado (Usuario);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosApartados (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Abonado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_abonado CHECK (Abonado BETWEEN -9999999999.99 AND 9999999999.99),
  Cancelado BOOLEAN DEFAULT FALSE,
  InfoDescuento VARCHAR(255),
  InfoExtra VARCHAR(255),
  ClienteFactura INTEGER DEFAULT 0,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Cuenta VARCHAR(255),
  MetodoPago VARCHAR(255),
  FechaVencimiento TEXT,
  Almacen INTEGER DEFAULT 0,
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldosapartados_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosapartados_fecha ON Tbl_App_SaldosApartados (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldosapartados_cliente ON Tbl_App_SaldosApartados (Cliente);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosPagosApartados (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Apartado INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Abonado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_abonado CHECK (Abonado BETWEEN -9999999999.99 AND 9999999999.99),
  Nota INTEGER DEFAULT 0,
  Cancelado BOOLEAN DEFAULT FALSE,
  Transferencia REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_transferencia CHECK (Transferencia BETWEEN -9999999999.99 AND 9999999999.99),
  Monedero REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldospagosapartados_monedero CHECK (Monedero BETWEEN -9999999999.99 AND 9999999999.99),
  CodigoMonedero VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldospagosapartados_apartado ON Tbl_App_SaldosPagosApartados (Apartado);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldospagosapartados_fecha ON Tbl_App_SaldosPagosApartados (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldospagosapartados_usuario_corte ON Tbl_App_SaldosPagosApartados (Usuario, Corte);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCambios (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura VARCHAR(255),
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  FechaFactura TEXT,
  InfoDescuento VARCHAR(255),
  InfoExtra VARCHAR(255),
  ClienteFactura INTEGER DEFAULT 0,
  Dolares REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_dolares CHECK (Dolares BETWEEN -9999999999.99 AND 9999999999.99),
  TipoDeCambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscambios_tipodecambio CHECK (TipoDeCambio BETWEEN -9999999999.99 AND 9999999999.99),
  Cuenta VARCHAR(255),
  MetodoPago VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscambios_fecha ON Tbl_App_SaldosCambios (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_Credito (
  Id INTEGER PRIMARY KEY,
  Cliente INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_credito_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Documento INTEGER DEFAULT 0,
  Fecha TEXT,
  Pagado BOOLEAN DEFAULT FALSE,
  FechaVencimiento TEXT,
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_credito_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99),
  Status VARCHAR(255),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  FechaLiquidacion TEXT,
  CantidadFacturada REAL CONSTRAINT rg_tbl_app_credito_cantidadfacturada CHECK (CantidadFacturada BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_credito_cliente ON Tbl_App_Credito (Cliente);

CREATE INDEX IF NOT EXISTS ix_tbl_app_credito_documento ON Tbl_App_Credito (Documento);

CREATE INDEX IF NOT EXISTS ix_tbl_app_credito_pagado_fechavencimiento ON Tbl_App_Credito (Pagado, FechaVencimiento);

CREATE INDEX IF NOT EXISTS ix_tbl_app_credito_fecha ON Tbl_App_Credito (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_credito_usuario_corte ON Tbl_App_Credito (Usuario, Corte);

CREATE TABLE IF NOT EXISTS Tbl_App_DescuentosCredito (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Credito INTEGER DEFAULT 0,
  Documento INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_descuentoscredito_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Porcentaje REAL DEFAULT 0 CONSTRAINT rg_tbl_app_descuentoscredito_porcentaje CHECK (Porcentaje BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_descuentoscredito_documento ON Tbl_App_DescuentosCredito (Documento);

CREATE INDEX IF NOT EXISTS ix_tbl_app_descuentoscredito_credito ON Tbl_App_DescuentosCredito (Credito);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCredito (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Credito INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcredito_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Saldo INTEGER DEFAULT 0,
  Documento INTEGER DEFAULT 0,
  Status VARCHAR(255),
  Cliente INTEGER DEFAULT 0,
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcredito_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcredito_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcredito_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  TipoPago VARCHAR(255),
  Referencia VARCHAR(255),
  SaldoAnterior REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcredito_saldoanterior CHECK (SaldoAnterior BETWEEN -9999999999.99 AND 9999999999.99),
  SaldoActual REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcredito_saldoactual CHECK (SaldoActual BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcredito_saldo ON Tbl_App_KardexCredito (Saldo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcredito_credito ON Tbl_App_KardexCredito (Credito);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcredito_usuario_corte ON Tbl_App_KardexCredito (Usuario, Corte);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcredito_documento ON Tbl_App_KardexCredito (Documento);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcredito_fecha ON Tbl_App_KardexCredito (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexApartados (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartados_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexapartados_saldo ON Tbl_App_KardexApartados (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexApartadosCancelados (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_totalieps CHECK (TotalIEPS BETWEEN -9999999999.99 AND 9999999999.99),
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TotalISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_totalish CHECK (TotalISH BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscancelados_subtotaliva CHECK (SubTotalIVA BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexapartadoscancelados_saldo ON Tbl_App_KardexApartadosCancelados (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexApartadosCanceladosInv (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexapartadoscanceladosinv_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexapartadoscanceladosinv_saldo ON Tbl_App_KardexApartadosCanceladosInv (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCambios (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre TEXT,
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Saldo INTEGER DEFAULT 0,
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioEspecial REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_precioespecial CHECK (PrecioEspecial BETWEEN -9999999999.99 AND 9999999999.99),
  Vendedor INTEGER DEFAULT 0,
  Proveedor INTEGER DEFAULT 0,
  Iva REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_iva CHECK (Iva BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioSIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_preciosiva CHECK (PrecioSIVA BETWEEN -9999999999.99 AND 9999999999.99),
  TotalIVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_totaliva CHECK (TotalIVA BETWEEN -9999999999.99 AND 9999999999.99),
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  Comision REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_comision CHECK (Comision BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcambios_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcambios_saldo ON Tbl_App_KardexCambios (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCredito (
  Id INTEGER PRIMARY KEY,
  Fecha TEXT,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscredito_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Cliente INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  InfoExtra VARCHAR(255),
  Factura VARCHAR(255),
  FechaFactura TEXT,
  FormaDePago VARCHAR(255),
  CuentaOrdenante VARCHAR(255),
  RFCEmisorCuentaOrdenante VARCHAR(255),
  NombreBancoOrdenante VARCHAR(255),
  NoOperacion VARCHAR(255),
  Referencia VARCHAR(255),
  CuentaBeneficiaria VARCHAR(255),
  RFCBancoCuentaBeneficiaria VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscredito_cliente ON Tbl_App_SaldosCredito (Cliente);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscredito_fecha ON Tbl_App_SaldosCredito (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscredito_factura ON Tbl_App_SaldosCredito (Factura);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCreditoFacturasCanceladas (
  Id INTEGER DEFAULT 0,
  Fecha TEXT,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscreditofacturascanceladas_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Cliente INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  InfoExtra VARCHAR(255),
  Factura VARCHAR(255),
  FechaFactura TEXT,
  FormaDePago VARCHAR(255),
  CuentaOrdenante VARCHAR(255),
  RFCEmisorCuentaOrdenante VARCHAR(255),
  NombreBancoOrdenante VARCHAR(255),
  NoOperacion VARCHAR(255),
  Referencia VARCHAR(255),
  CuentaBeneficiaria VARCHAR(255),
  RFCBancoCuentaBeneficiaria VARCHAR(255),
  fechacancelacion TEXT,
  UsuarioCancelacion INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscreditofacturascanceladas_id ON Tbl_App_SaldosCreditoFacturasCanceladas (Id);

CREATE TABLE IF NOT EXISTS Tbl_App_MovimientosTarjetas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Referencia VARCHAR(255),
  Folio VARCHAR(255),
  Terminal VARCHAR(255),
  Status VARCHAR(255),
  Descripcion VARCHAR(255),
  Corte VARCHAR(255),
  Tarjeta VARCHAR(255),
  Aprobacion VARCHAR(255),
  CausaDenegada VARCHAR(255),
  Parcializacion VARCHAR(255),
  TipoPlan VARCHAR(255),
  Diferimiento VARCHAR(255),
  StatusComentario VARCHAR(255),
  Importe VARCHAR(255),
  Fecha TEXT,
  Usuario INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_movimientostarjetas_fecha ON Tbl_App_MovimientosTarjetas (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_MovimientosTarjetasConsecutivos (
  Terminal VARCHAR(255) PRIMARY KEY,
  Consecutivo INTEGER
);

CREATE TABLE IF NOT EXISTS Tbl_App_CFDIs (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Resultado VARCHAR(255),
  MensajeError TEXT,
  Serie VARCHAR(255),
  Folio VARCHAR(255),
  Fecha VARCHAR(255),
  LeyendaImpresa VARCHAR(255),
  CreditosRestantes INTEGER DEFAULT 0,
  CFDI TEXT,
  VersionTimbrado VARCHAR(255),
  UUID VARCHAR(255),
  FechaTimbrado VARCHAR(255),
  SelloCFD TEXT,
  NumeroDeCertificadoSAT VARCHAR(255),
  SelloSAT TEXT,
  CadenaOriginalTimbre TEXT,
  CertificadoEmisor VARCHAR(255),
  LugarExpedicion VARCHAR(255),
  MetodoPago VARCHAR(255),
  Cuenta VARCHAR(255),
  Comentario TEXT,
  CondicionesDePago VARCHAR(255),
  TipoProceso VARCHAR(255),
  TipoComite VARCHAR(255),
  IdContabilidadNacional VARCHAR(255),
  ClaveEntidad VARCHAR(255),
  Ambito VARCHAR(255),
  IdContabilidadEstatal VARCHAR(255),
  UsoCFDI VARCHAR(255),
  CuentaOrdenante VARCHAR(255),
  RFCEmisorCuentaOrdenante VARCHAR(255),
  NombreBancoOrdenante VARCHAR(255),
  NoOperacion VARCHAR(255),
  Referencia VARCHAR(255),
  CuentaBeneficiaria VARCHAR(255),
  RFCBancoCuentaBeneficiaria VARCHAR(255),
  RegimenReceptor VARCHAR(255),
  GlobalPerodicidad VARCHAR(255),
  GlobalMeses VARCHAR(255),
  GlobalAno VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_cfdis_folio ON Tbl_App_CFDIs (Folio);

CREATE TABLE IF NOT EXISTS Tbl_App_PRE_CFDIs (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Resultado VARCHAR(255),
  MensajeError TEXT,
  Serie VARCHAR(255),
  Folio VARCHAR(255),
  Fecha VARCHAR(255),
  LeyendaImpresa VARCHAR(255),
  CreditosRestantes INTEGER DEFAULT 0,
  CFDI TEXT,
  VersionTimbrado VARCHAR(255),
  UUID VARCHAR(255),
  FechaTimbrado VARCHAR(255),
  SelloCFD TEXT,
  NumeroDeCertificadoSAT VARCHAR(255),
  SelloSAT TEXT,
  CadenaOriginalTimbre TEXT,
  CertificadoEmisor VARCHAR(255),
  LugarExpedicion VARCHAR(255),
  MetodoPago VARCHAR(255),
  Cuenta VARCHAR(255),
  Comentario TEXT,
  CondicionesDePago VARCHAR(255),
  TipoProceso VARCHAR(255),
  TipoComite VARCHAR(255),
  IdContabilidadNacional VARCHAR(255),
  ClaveEntidad VARCHAR(255),
  Ambito VARCHAR(255),
  IdContabilidadEstatal VARCHAR(255),
  UsoCFDI VARCHAR(255),
  CuentaOrdenante VARCHAR(255),
  RFCEmisorCuentaOrdenante VARCHAR(255),
  NombreBancoOrdenante VARCHAR(255),
  NoOperacion VARCHAR(255),
  Referencia VARCHAR(255),
  CuentaBeneficiaria VARCHAR(255),
  RFCBancoCuentaBeneficiaria VARCHAR(255),
  RegimenReceptor VARCHAR(255),
  GlobalPerodicidad VARCHAR(255),
  GlobalMeses VARCHAR(255),
  GlobalAno VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCFDI (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Folio INTEGER DEFAULT 0,
  Serie VARCHAR(255),
  Cliente INTEGER DEFAULT 0,
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  IVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_iva CHECK (IVA BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  TotalConLetra VARCHAR(255),
  ImpuestoNombre VARCHAR(255),
  DescuentoAplicado VARCHAR(255),
  IVARetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_ivaretenido CHECK (IVARetenido BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TasaISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_tasaish CHECK (TasaISH BETWEEN -9999999999.99 AND 9999999999.99),
  ISRRetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_isrretenido CHECK (ISRRetenido BETWEEN -9999999999.99 AND 9999999999.99),
  TasaISRRetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_tasaisrretenido CHECK (TasaISRRetenido BETWEEN -9999999999.99 AND 9999999999.99),
  TasaIVARetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscfdi_tasaivaretenido CHECK (TasaIVARetenido BETWEEN -9999999999.99 AND 9999999999.99),
  RFCCliente VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscfdi_folio ON Tbl_App_SaldosCFDI (Folio);

CREATE TABLE IF NOT EXISTS Tbl_App_PRE_SaldosCFDI (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Folio INTEGER DEFAULT 0,
  Serie VARCHAR(255),
  Cliente INTEGER DEFAULT 0,
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  IVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_iva CHECK (IVA BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  TotalConLetra VARCHAR(255),
  ImpuestoNombre VARCHAR(255),
  DescuentoAplicado VARCHAR(255),
  IVARetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_ivaretenido CHECK (IVARetenido BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  ISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_ish CHECK (ISH BETWEEN -9999999999.99 AND 9999999999.99),
  TasaISH REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_tasaish CHECK (TasaISH BETWEEN -9999999999.99 AND 9999999999.99),
  ISRRetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_isrretenido CHECK (ISRRetenido BETWEEN -9999999999.99 AND 9999999999.99),
  TasaISRRetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_tasaisrretenido CHECK (TasaISRRetenido BETWEEN -9999999999.99 AND 9999999999.99),
  TasaIVARetenido REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_saldoscfdi_tasaivaretenido CHECK (TasaIVARetenido BETWEEN -9999999999.99 AND 9999999999.99),
  RFCCliente VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCFDI (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Folio INTEGER DEFAULT 0,
  Serie VARCHAR(255),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcfdi_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Descripcion TEXT,
  PUnitario REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcfdi_punitario CHECK (PUnitario BETWEEN -9999999999.99 AND 9999999999.99),
  Importe REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcfdi_importe CHECK (Importe BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  Codigo INTEGER DEFAULT 0,
  ClaveUnidad VARCHAR(255),
  ClaveSAT VARCHAR(255),
  NoIdentificacion VARCHAR(255),
  IVA VARCHAR(255),
  IEPS VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcfdi_folio ON Tbl_App_KardexCFDI (Folio);

CREATE TABLE IF NOT EXISTS Tbl_App_PRE_KardexCFDI (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Folio INTEGER DEFAULT 0,
  Serie VARCHAR(255),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_kardexcfdi_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Descripcion TEXT,
  PUnitario REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_kardexcfdi_punitario CHECK (PUnitario BETWEEN -9999999999.99 AND 9999999999.99),
  Importe REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pre_kardexcfdi_importe CHECK (Importe BETWEEN -9999999999.99 AND 9999999999.99),
  Unidad VARCHAR(255),
  Codigo INTEGER DEFAULT 0,
  ClaveUnidad VARCHAR(255),
  ClaveSAT VARCHAR(255),
  NoIdentificacion VARCHAR(255),
  IVA VARCHAR(255),
  IEPS VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCFDIPagos (
  Id INTEGER PRIMARY KEY,
  Folio VARCHAR(255),
  Cliente INTEGER DEFAULT 0,
  RFCCliente VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscfdipagos_folio ON Tbl_App_SaldosCFDIPagos (Folio);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCFDIPagos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  IdDocumento VARCHAR(255),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcfdipagos_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Serie VARCHAR(255),
  Descripcion TEXT,
  Folio VARCHAR(255),
  MonedaDR VARCHAR(255),
  PUnitario REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcfdipagos_punitario CHECK (PUnitario BETWEEN -9999999999.99 AND 9999999999.99),
  Importe REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcfdipagos_importe CHECK (Importe BETWEEN -9999999999.99 AND 9999999999.99),
  TipoCambioDR VARCHAR(255),
  MetodoDePagoDR VARCHAR(255),
  Unidad VARCHAR(255),
  Codigo INTEGER DEFAULT 0,
  NumParcialidad VARCHAR(255),
  ClaveUnidad VARCHAR(255),
  ImpSaldoAnt VARCHAR(255),
  ClaveSAT VARCHAR(255),
  ImpPago VARCHAR(255),
  ImpSaldoInsoluto VARCHAR(255),
  NoIdentificacion VARCHAR(255),
  FechaPago VARCHAR(255),
  IVA VARCHAR(255),
  FormaDePagoP VARCHAR(255),
  IEPS VARCHAR(255),
  MonedaP VARCHAR(255),
  TipoCambioP VARCHAR(255),
  Monto VARCHAR(255),
  NumOperacion VARCHAR(255),
  RfcEmisorCtaOrd VARCHAR(255),
  NomBancoOrdExt VARCHAR(255),
  CtaOrdenante VARCHAR(255),
  RfcEmisorCtaBen VARCHAR(255),
  CtaBeneficiario VARCHAR(255),
  TipoCadPago VARCHAR(255),
  CertPago TEXT,
  CadPago TEXT,
  SelloPago TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcfdipagos_saldo ON Tbl_App_KardexCFDIPagos (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_Timbrados (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Referencia VARCHAR(255) NOT NULL,
  Serie VARCHAR(255),
  Folio VARCHAR(255),
  Servicio VARCHAR(20),
  Estado VARCHAR(20),
  XmlSellado TEXT,
  XmlTimbrado TEXT,
  UUID VARCHAR(255),
  Mensaje TEXT,
  Intentos INTEGER DEFAULT 0,
  FechaEstado TEXT,
  Solicitud TEXT
);

CREATE UNIQUE INDEX IF NOT EXISTS ux_tbl_app_timbrados_referencia ON Tbl_App_Timbrados (Referencia);

CREATE TABLE IF NOT EXISTS Tbl_App_Proveedores (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(250),
  Telefono VARCHAR(50),
  Correo VARCHAR(50),
  Direccion VARCHAR(255),
  Ciudad VARCHAR(50),
  Estado VARCHAR(50),
  Contacto_Nombre VARCHAR(250),
  Contacto_Telefono VARCHAR(50),
  Contacto_Celular VARCHAR(50),
  Dias_Credito INTEGER DEFAULT 0,
  Sincronizado BOOLEAN DEFAULT FALSE
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_proveedores_nombre ON Tbl_App_Proveedores (Nombre);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCompras (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Proveedor INTEGER DEFAULT 0,
  Documento VARCHAR(50),
  TipoPago VARCHAR(255),
  Almacen INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Flete REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_flete CHECK (Flete BETWEEN -9999999999.99 AND 9999999999.99),
  OtrosGastos REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_otrosgastos CHECK (OtrosGastos BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  IVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_iva CHECK (IVA BETWEEN -9999999999.99 AND 9999999999.99),
  IVATot REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_ivatot CHECK (IVATot BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscompras_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  Serie VARCHAR(255),
  UUID VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscompras_fecha ON Tbl_App_SaldosCompras (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscompras_proveedor_documento ON Tbl_App_SaldosCompras (Proveedor, Documento);

CREATE TABLE IF NOT EXISTS Tbl_App_Caducidades (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Producto INTEGER DEFAULT 0,
  Lote VARCHAR(255),
  Caducidad TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_caducidades_producto ON Tbl_App_Caducidades (Producto);

CREATE INDEX IF NOT EXISTS ix_tbl_app_caducidades_caducidad ON Tbl_App_Caducidades (Caducidad);

CREATE TABLE IF NOT EXISTS Tbl_App_ComprasGuardadas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(255),
  Fecha TEXT,
  Flete VARCHAR(255),
  OtrosGastos VARCHAR(255),
  Descuento VARCHAR(255),
  IVA VARCHAR(255),
  Proveedor INTEGER DEFAULT 0,
  Documento VARCHAR(255),
  Credito BOOLEAN DEFAULT FALSE,
  FechaCompra TEXT,
  Almacen INTEGER DEFAULT 0,
  CategoriaEgresos INTEGER DEFAULT 0,
  PreciosConImpuestos BOOLEAN DEFAULT FALSE,
  Utilizar4decimales BOOLEAN DEFAULT FALSE
);

CREATE TABLE IF NOT EXISTS Tbl_App_ComprasGuardadasDetalle (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Saldo INTEGER DEFAULT 0,
  Codigo VARCHAR(255),
  Producto VARCHAR(255),
  Cantidad VARCHAR(255),
  CostoFactura VARCHAR(255),
  TotalFactura VARCHAR(255),
  CostoReal VARCHAR(255),
  Precio1 VARCHAR(255),
  Precio1Sugerido VARCHAR(255),
  Precio2 VARCHAR(255),
  Precio3 VARCHAR(255),
  Precio4 VARCHAR(255),
  Precio5 VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_comprasguardadasdetalle_saldo ON Tbl_App_ComprasGuardadasDetalle (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_Saldos_OrdenesDeCompra (
  Id INTEGER PRIMARY KEY,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(255),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  Efectivo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_efectivo CHECK (Efectivo BETWEEN -9999999999.99 AND 9999999999.99),
  Cambio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_cambio CHECK (Cambio BETWEEN -9999999999.99 AND 9999999999.99),
  Factura INTEGER DEFAULT 0,
  Iva INTEGER DEFAULT 0,
  Credito BOOLEAN DEFAULT FALSE,
  TipoIva INTEGER DEFAULT 0,
  Cliente INTEGER DEFAULT 0,
  Vendedor INTEGER DEFAULT 0,
  Tarjeta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_tarjeta CHECK (Tarjeta BETWEEN -9999999999.99 AND 9999999999.99),
  Cheque REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_cheque CHECK (Cheque BETWEEN -9999999999.99 AND 9999999999.99),
  EfectivoPagado REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_efectivopagado CHECK (EfectivoPagado BETWEEN -9999999999.99 AND 9999999999.99),
  FechaPedido TEXT,
  FechaEntrega TEXT,
  TerminosEntrega VARCHAR(255),
  TerminosPago VARCHAR(255),
  LugarEntrega VARCHAR(255),
  CostosExtras REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldos_ordenesdecompra_costosextras CHECK (CostosExtras BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Kardex_OrdenesDeCompra (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_ordenesdecompra_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  CodigoInterno INTEGER DEFAULT 0,
  CodigoDeBarras VARCHAR(255),
  CodigoDeProveedor VARCHAR(255),
  Nombre VARCHAR(255),
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardex_ordenesdecompra_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  Saldo INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardex_ordenesdecompra_saldo ON Tbl_App_Kardex_OrdenesDeCompra (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_Tmp_OrdenesDeCompra (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ordenesdecompra_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  CodigoInterno INTEGER DEFAULT 0,
  CodigoDeBarras VARCHAR(255),
  CodigoDeProveedor VARCHAR(255),
  Nombre VARCHAR(255),
  Costo REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ordenesdecompra_costo CHECK (Costo BETWEEN -9999999999.99 AND 9999999999.99),
  Existencia REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ordenesdecompra_existencia CHECK (Existencia BETWEEN -9999999999.99 AND 9999999999.99),
  Maximo REAL DEFAULT 0 CONSTRAINT rg_tbl_tmp_ordenesdecompra_maximo CHECK (Maximo BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS TblCtrl_CuentasxPagar (
  Id INTEGER PRIMARY KEY,
  Proveedor INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tblctrl_cuentasxpagar_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Documento INTEGER DEFAULT 0,
  Fecha TEXT,
  Pagado BOOLEAN DEFAULT FALSE,
  FechaVencimiento TEXT,
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tblctrl_cuentasxpagar_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99),
  Status VARCHAR(250),
  Compra INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tblctrl_cuentasxpagar_proveedor ON TblCtrl_CuentasxPagar (Proveedor);

CREATE INDEX IF NOT EXISTS ix_tblctrl_cuentasxpagar_compra ON TblCtrl_CuentasxPagar (Compra);

CREATE TABLE IF NOT EXISTS TblCtrl_KardexCuentasxPagar (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cuenta INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tblctrl_kardexcuentasxpagar_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Proveedor INTEGER DEFAULT 0,
  ProveedorNom VARCHAR(250)
);

CREATE INDEX IF NOT EXISTS ix_tblctrl_kardexcuentasxpagar_cuenta ON TblCtrl_KardexCuentasxPagar (Cuenta);

CREATE INDEX IF NOT EXISTS ix_tblctrl_kardexcuentasxpagar_fecha ON TblCtrl_KardexCuentasxPagar (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexCompras (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre VARCHAR(250),
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcompras_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcompras_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcompras_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcompras_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Saldo INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcompras_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  CostoFactura REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcompras_costofactura CHECK (CostoFactura BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcompras_saldo ON Tbl_App_KardexCompras (Saldo);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcompras_fecha ON Tbl_App_KardexCompras (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcompras_codigo ON Tbl_App_KardexCompras (Codigo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexComprasCanceladas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre VARCHAR(250),
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladas_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladas_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladas_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladas_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Saldo INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladas_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99),
  CostoFactura REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladas_costofactura CHECK (CostoFactura BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcomprascanceladas_saldo ON Tbl_App_KardexComprasCanceladas (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_KardexComprasCanceladasInv (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER DEFAULT 0,
  Nombre VARCHAR(250),
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladasinv_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladasinv_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladasinv_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladasinv_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Saldo INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Corte BOOLEAN DEFAULT FALSE,
  ExAct REAL DEFAULT 0 CONSTRAINT rg_tbl_app_kardexcomprascanceladasinv_exact CHECK (ExAct BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_kardexcomprascanceladasinv_saldo ON Tbl_App_KardexComprasCanceladasInv (Saldo);

CREATE TABLE IF NOT EXISTS Tbl_App_SaldosComprasCanceladas (
  Id INTEGER DEFAULT 0,
  Total REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_total CHECK (Total BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(50),
  Proveedor INTEGER DEFAULT 0,
  Documento VARCHAR(50),
  TipoPago VARCHAR(255),
  Almacen INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  Flete REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_flete CHECK (Flete BETWEEN -9999999999.99 AND 9999999999.99),
  OtrosGastos REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_otrosgastos CHECK (OtrosGastos BETWEEN -9999999999.99 AND 9999999999.99),
  Descuento REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_descuento CHECK (Descuento BETWEEN -9999999999.99 AND 9999999999.99),
  IVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_iva CHECK (IVA BETWEEN -9999999999.99 AND 9999999999.99),
  IVATot REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_ivatot CHECK (IVATot BETWEEN -9999999999.99 AND 9999999999.99),
  Subtotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_subtotal CHECK (Subtotal BETWEEN -9999999999.99 AND 9999999999.99),
  IEPS REAL DEFAULT 0 CONSTRAINT rg_tbl_app_saldoscomprascanceladas_ieps CHECK (IEPS BETWEEN -9999999999.99 AND 9999999999.99),
  Serie VARCHAR(255),
  UUID VARCHAR(255),
  FechaCancelacion TEXT,
  UsuarioCancelacion INTEGER DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_saldoscomprascanceladas_id ON Tbl_App_SaldosComprasCanceladas (Id);

CREATE TABLE IF NOT EXISTS Tbl_App_CategoriasFinanzas (
  Id INTEGER PRIMARY KEY,
  Categoria VARCHAR(50)
);

CREATE TABLE IF NOT EXISTS Tbl_App_MovimientosFinanzas (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Titulo VARCHAR(250),
  Categoria INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_movimientosfinanzas_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Tipo INTEGER DEFAULT 0,
  Descripcion TEXT,
  Fecha TEXT,
  IVA REAL DEFAULT 0 CONSTRAINT rg_tbl_app_movimientosfinanzas_iva CHECK (IVA BETWEEN -9999999999.99 AND 9999999999.99),
  SubTotal REAL DEFAULT 0 CONSTRAINT rg_tbl_app_movimientosfinanzas_subtotal CHECK (SubTotal BETWEEN -9999999999.99 AND 9999999999.99),
  Retiro INTEGER,
  Compra INTEGER
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_movimientosfinanzas_fecha ON Tbl_App_MovimientosFinanzas (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_movimientosfinanzas_retiro ON Tbl_App_MovimientosFinanzas (Retiro);

CREATE INDEX IF NOT EXISTS ix_tbl_app_movimientosfinanzas_compra ON Tbl_App_MovimientosFinanzas (Compra);

CREATE TABLE IF NOT EXISTS Tbl_App_CuentasBancos (
  Id INTEGER PRIMARY KEY,
  Cuenta VARCHAR(50),
  Banco VARCHAR(50),
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cuentasbancos_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99),
  RFC VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_Bancos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cuenta INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_bancos_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Concepto TEXT,
  Fecha TEXT,
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_bancos_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99),
  Tipo INTEGER DEFAULT 0,
  ReciboCredito INTEGER,
  Venta INTEGER
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_bancos_cuenta ON Tbl_App_Bancos (Cuenta);

CREATE INDEX IF NOT EXISTS ix_tbl_app_bancos_fecha ON Tbl_App_Bancos (Fecha);

CREATE INDEX IF NOT EXISTS ix_tbl_app_bancos_recibocredito ON Tbl_App_Bancos (ReciboCredito);

CREATE INDEX IF NOT EXISTS ix_tbl_app_bancos_venta ON Tbl_App_Bancos (Venta);

CREATE TABLE IF NOT EXISTS Tbl_Hist_Bancos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cuenta INTEGER DEFAULT 0,
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_hist_bancos_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_hist_bancos_cuenta_fecha ON Tbl_Hist_Bancos (Cuenta, Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_Cheques (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  NoCheque VARCHAR(255),
  Cuenta INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_cheques_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Proveedor VARCHAR(255),
  FechaEmision TEXT,
  FechaVencimiento TEXT,
  Status VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_cheques_cuenta ON Tbl_App_Cheques (Cuenta);

CREATE TABLE IF NOT EXISTS Tbl_App_Activos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre VARCHAR(250),
  Precio REAL DEFAULT 0 CONSTRAINT rg_tbl_app_activos_precio CHECK (Precio BETWEEN -9999999999.99 AND 9999999999.99),
  PrecioReVenta REAL DEFAULT 0 CONSTRAINT rg_tbl_app_activos_precioreventa CHECK (PrecioReVenta BETWEEN -9999999999.99 AND 9999999999.99),
  TiempoVida INTEGER DEFAULT 0,
  Fecha TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_App_Pasivos (
  Id INTEGER PRIMARY KEY,
  Nombre VARCHAR(250),
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pasivos_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_pasivos_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE TABLE IF NOT EXISTS Tbl_App_MovimientosPasivos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Pasivo INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0 CONSTRAINT rg_tbl_app_movimientospasivos_cantidad CHECK (Cantidad BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT,
  Tipo VARCHAR(250),
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_app_movimientospasivos_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_movimientospasivos_pasivo ON Tbl_App_MovimientosPasivos (Pasivo);

CREATE TABLE IF NOT EXISTS Tbl_Hist_Pasivos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Pasivo INTEGER DEFAULT 0,
  Saldo REAL DEFAULT 0 CONSTRAINT rg_tbl_hist_pasivos_saldo CHECK (Saldo BETWEEN -9999999999.99 AND 9999999999.99),
  Fecha TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_hist_pasivos_pasivo_fecha ON Tbl_Hist_Pasivos (Pasivo, Fecha);

DROP VIEW IF EXISTS View_Partes2;

CREATE VIEW View_Partes2 AS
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
ORDER BY C.Nombre;

DROP VIEW IF EXISTS View_App_Mercancias;

CREATE VIEW View_App_Mercancias AS
SELECT F.Id AS Familia,
COALESCE((SELECT SUM(P.Costo * (P.Existencia + COALESCE((SELECT SUM(E.Existencia)
FROM Tbl_App_Existencias E WHERE E.Producto = P.Id), 0)))
FROM Tbl_App_Productos P WHERE P.Familia = F.Id AND P.TipoProducto NOT IN (3, 5)), 0) AS Total
FROM Tbl_App_Familias F;

DROP VIEW IF EXISTS View_App_Datos;

CREATE VIEW View_App_Datos AS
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
(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 146) AS Regimen;

DROP VIEW IF EXISTS View_App_NotasTodas;

CREATE VIEW View_App_NotasTodas AS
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
FROM Tbl_App_SaldosCanceladas S;

DROP VIEW IF EXISTS View_App_KardexTodas;

CREATE VIEW View_App_KardexTodas AS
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
FROM Tbl_App_KardexCanceladas;

DROP VIEW IF EXISTS View_App_RemisionesTodas;

CREATE VIEW View_App_RemisionesTodas AS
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
FROM Tbl_App_SaldosRemisionesCanceladas R;

DROP VIEW IF EXISTS View_App_KardexRemisionesTodas;

CREATE VIEW View_App_KardexRemisionesTodas AS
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
FROM Tbl_App_KardexRemisionesCanceladas;

DROP VIEW IF EXISTS View_App_FacturasTodas;

CREATE VIEW View_App_FacturasTodas AS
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
FROM Tbl_App_SaldosFacturasCanceladas S;

DROP VIEW IF EXISTS View_App_SaldosConCosto;

CREATE VIEW View_App_SaldosConCosto AS
SELECT S.Id, S.Fecha, S.Cliente, S.Total,
COALESCE((SELECT SUM(K.Costo * K.Cantidad) FROM Tbl_App_Kardex K WHERE K.Saldo = S.Id), 0) AS CostoNota,
S.TotalIVA, S.TotalIEPS, S.SubTotal, S.Credito, S.Tipo
FROM Tbl_App_Saldos S;

DROP VIEW IF EXISTS View_App_KardexPCorte;

CREATE VIEW View_App_KardexPCorte AS
SELECT Id, Saldo, Fecha, Tipo, Usuario, Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Subtotal, SubTotalIVA,
Iva, TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, Corte
FROM Tbl_App_Kardex;

DROP VIEW IF EXISTS View_App_KardexProducto;

CREATE VIEW View_App_KardexProducto AS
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
FROM Tbl_App_KardexAjustes K;

-- First rows.

INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (1, 'Llave', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (100, 'Fijar Vendedor', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (101, 'Fijar Precios', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (102, 'Usar Impresión Dual', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (103, '2da. Opción Impresora Laser de nombre:', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (104, 'Usar Impresión Dual Crédito', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (105, '2da. Opción Impresora Crédito', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (106, 'Activar Báscula', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (107, 'Puerto', 'Com1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (108, 'Parity', 'N');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (109, 'Byte Size', '8');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (11, 'Imagen de Fondo', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (110, 'Stop Bit', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (1107, 'Dispositivo del Puerto de Báscula', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (111, 'Tipo de Cambio:', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (114, 'Activar Sub-productos', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (115, 'Tipo Impresión Remisión', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (116, 'Impresora Remisión', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (117, 'Copias Remisión', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (118, 'Imprimir Remisión', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (119, 'Forzar afectación a bancos', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (12, 'Versión', '8.1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (120, 'Mostrar Teclado Numérico', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (121, 'Mostrar Total en Dólares', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (122, 'Enviar a crédito automáticamente.', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (123, 'Notas en Orden Alfabético', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (124, 'Posición:', '2');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (125, 'Límite de Efectivo en Caja:', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (126, 'Decimales', '2');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (127, 'Tipo Impresión Traspaso', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (128, 'Impresora Traspaso', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (129, 'Copias Traspaso', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (13, 'Imagen de Fondo Izquierda', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (130, 'Imprimir Traspaso', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (131, 'NO descontar existencias en apartados', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (132, 'Forzar Selección en Ventas:', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (133, 'Realizar Ajustes Automáticamente', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (134, 'Incluir ceros (0) en el PLU', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (135, 'Hacer ponderación de costos', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (136, 'Permitir asignar manualmente el ID', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (137, 'Permitir asignar manualmente Id de remisiones', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (138, 'Activar consecutivo automático', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (139, 'Permitir códigos repetidos', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (14, 'Imagen de Fondo Transparente', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (140, 'Número Int.', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (141, 'Colonia', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (142, 'Localidad', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (143, 'Estado', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (144, 'C.P.', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (145, 'Municipio', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (146, 'Regimen Fiscal', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (147, 'Certificado', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (148, 'Llave Privada', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (149, 'Clave Llave Privada', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (15, 'Razón Social', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (151, 'Cobro y asignación de Remisiones automáticas', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (152, 'Cuenta de Correo de envío', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (153, 'Enviar copia a:', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (154, 'Servidor SMTP', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (155, 'Usuario SMTP', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (156, 'Contraseña SMTP', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (157, 'Puerto SMTP', '587');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (158, 'Enviar correo automáticamente.', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (159, 'Guardar XML y PDF en disco', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (16, 'RFC', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (160, 'Código de barras prioritario en búsqueda', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (161, 'Forzar selección de Vendedor', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (162, 'Motivos obligatorios', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (163, 'BPS', '9600');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (164, 'Data Send', 'P');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (165, 'Límite de días de crédito vencido:', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (166, 'Compras Override', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (167, 'Modelo de Báscula', '2');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (168, 'Ventas en la Nube', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (17, 'Mensajes Ticket de Venta', 'Gracias por su compra');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (170, 'Productos en la Nube', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (171, 'Existencias en la Nube', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (173, 'Solicitar Fecha de Vencimiento en Apartados', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (174, 'Activar Múltiples PLU''s', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (175, 'Mensaje Correo Electrónico', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (176, 'Imprimir Vale', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (177, 'Pedir al facturar', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (178, 'Tiempo de Actualización:', '10');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (179, 'Id Manual', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (18, 'No bloquear si no hay existencias', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (180, 'Imágenes en base a Cod. de Barras', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (181, 'Conexión 2015', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (182, 'Activar Recargas y Pagos de Servicios', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (183, 'Recargas Cliente Id 1', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (184, 'Recargas Cliente Id 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (185, 'Recargas Tienda Id 1', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (186, 'Recargas Tienda Id 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (187, 'Recargas PDV Id 1', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (188, 'Recargas PDV Id 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (189, 'Recargas Código Cajero 1', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (190, 'Recargas Código Cajero 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (191, 'Recargas URL 1', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (192, 'Recargas URL 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (193, 'Recargas TimeOut 1', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (194, 'Recargas TimeOut 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (195, 'Recargas WSDL 1', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (196, 'Recargas WSDL 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (197, 'Sumar productos repetidos en captura', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (198, 'Sucursal Calle', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (199, 'Sucursal Número Ext.', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (2, 'Nombre de la Empresa', 'Mi Tienda');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (200, 'Sucursal Número Int.', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (201, 'Sucursal Colonia', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (202, 'Sucursal Localidad', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (204, 'Sucursal Municipio', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (205, 'Sucursal Estado', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (207, 'Sucursal C.P.', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (208, 'Abrir Cajón aún sin imprimir', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (209, 'No descontar existencias en entrega parcial', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (210, 'Descontar existencias desde orden de trabajo', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (213, 'TLS', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (214, 'Precios SIN IVA en precios manuales', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (215, 'Retiros de Efectivo a Egresos', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (217, 'País', 'México');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (218, 'Imagen de producto en pantalla de ventas', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (219, 'Imagen de producto en búsqueda', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (222, 'Giro:', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (223, 'Actividad Económica (Código):', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (23, 'Tipo de Impresora', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (24, 'Pedir cantidad después de leer código', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (25, 'Tamaño Cantidad', '80');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (26, 'Tamaño Producto', '300');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (27, 'Tamaño Precio', '90');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (28, 'Tamaño Total', '100');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (29, 'Tamaño Código', '120');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (3, 'Calle', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (30, 'Tamaño Existencias', '80');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (31, 'Altura Renglones', '24');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (32, 'Tamaño Letra', '10');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (34, 'Sucursal', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (35, 'Puerto de Impresora', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (36, 'Mensaje Ticket de Venta 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (37, 'Mensaje Ticket de Venta 3', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (38, 'Mensajes Cotización', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (4, 'Número Ext.', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (40, 'Mensaje Cotización 2', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (41, 'Tipo Impresión Venta', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (42, 'Impresora Venta', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (43, 'Tipo Impresión Cotización', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (44, 'Impresora Cotización', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (45, 'Tipo Impresión Pago Crédito', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (46, 'Impresora Pago Crédito', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (47, 'Tipo Impresión Retiro', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (48, 'Impresora Retiro', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (49, 'Tipo Impresión Corte', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (5, 'Teléfono', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (50, 'Impresora Corte', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (51, 'Tipo Impresión Apartado', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (52, 'Impresora Apartado', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (53, 'Copias Venta', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (54, 'Imprimir Venta', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (55, 'Copias Cotización', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (56, 'Imprimir Cotización', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (57, 'Copias Pago Crédito', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (58, 'Imprimir Pago Crédito', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (59, 'Copias Retiro', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (6, 'Correo Electrónico', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (60, 'Imprimir Retiro', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (61, 'Copias Corte', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (62, 'Imprimir Corte', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (63, 'Copias Apartado', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (64, 'Imprimir Apartado', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (65, 'Tipo Impresión Venta a Crédito', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (66, 'Impresora Venta a Crédito', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (67, 'Copias Venta a Crédito', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (68, 'Imprimir Venta a Crédito', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (69, 'Tipo de Factura', '5');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (7, 'Contacto 3', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (70, 'IVA', '16');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (74, 'Forzar captura de pago.', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (75, 'PLU Longitud del Código', '13');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (76, 'PLU Longitud Identificador', '2');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (77, 'PLU Identificador', '20');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (78, 'PLU Posición', '3');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (79, 'PLU Longitud', '5');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (8, 'Contacto 4', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (80, 'PLU Posición Peso', '8');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (81, 'PLU Longitud Peso', '5');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (82, 'PLU Enteros Peso', '2');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (83, 'Activar PLU', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (84, 'Activar Monedero Electrónico', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (85, 'Monedero Longitud Código', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (86, 'Monedero Longitud Identificador', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (87, 'Monedero Posición Identificador', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (88, 'Monedero Identificador', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (89, 'Monedero Fecha', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (9, 'Lugar de Expedición:', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (90, 'Servidor FTP', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (91, 'Usuario FTP', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (92, 'Contraseña FTP', '');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (93, 'Activar Ventas Gráficas', '0');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (94, 'Ancho Panel Familias:', '150');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (95, 'Alto Botón Familias:', '50');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (96, 'Ancho Panel Productos:', '500');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (97, 'Nombre del Producto', '1');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (98, 'Ancho Botón Producto:', '100');
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (99, 'Alto Botón Producto:', '80');
INSERT INTO Tbl_App_Consecutivos (Notas, Remisiones, Clientes, Productos, OrdenesProduccion, FacturaConsecutivo, FacturaSerie, Vales, Monederos, FechaActual) VALUES (1, 1, 1, 1, 1, 0, '', 0, 1, NULL);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (1, 'Familias', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (10, 'Categorias Materiales', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (11, 'Creditos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (12, 'Cuentas Bancos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (13, 'Materiales', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (14, 'Ordenes de Trabajo', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (15, 'Pasivos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (16, 'Ordenes de Compra', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (17, 'Apartados', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (18, 'Cambios', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (19, 'Compras', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (2, 'Proveedores', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (20, 'Cotizaciones', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (21, 'Pagos Creditos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (22, 'Entrega Mercancia', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (23, 'Inventario Fisico', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (24, 'Ofertas', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (25, 'Pagos Apartados', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (26, 'Traspasos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (27, 'Traspasos Almacenes', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (28, 'Cuentas por Pagar', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (29, 'Facturas Pagos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (30, 'SaldosCFDIPAgos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (31, 'Codigos de Barra', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (32, 'SubProductos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (33, 'Componentes', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (34, 'Perfiles Usuarios', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (35, 'Marcas', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (36, 'Modelos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (37, 'Motores', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (4, 'Descuentos', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (5, 'Vendedores', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (6, 'Categorias Clientes', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (7, 'Usuarios', 2);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (8, 'Almacenes', 1);
INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (9, 'Categorias Finanzas', 1);
INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo, Fecha, Estilo, FondoPantalla, AnchoPAvisos, AutoEAvisos) VALUES (1, 'Administrador', 'admin', '…', 1, '…', NULL, NULL, 0, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (1, 1, 1, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (10, 1, 10, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (100, 1, 100, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (101, 1, 101, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (102, 1, 102, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (103, 1, 103, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (104, 1, 104, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (105, 1, 105, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (106, 1, 106, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (107, 1, 107, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (108, 1, 108, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (109, 1, 109, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (11, 1, 11, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (110, 1, 110, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (111, 1, 111, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (112, 1, 112, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (113, 1, 113, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (114, 1, 114, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (115, 1, 115, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (116, 1, 116, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (117, 1, 117, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (118, 1, 118, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (119, 1, 119, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (12, 1, 12, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (120, 1, 120, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (121, 1, 121, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (122, 1, 122, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (123, 1, 137, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (124, 1, 138, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (125, 1, 139, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (126, 1, 140, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (127, 1, 141, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (128, 1, 142, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (129, 1, 143, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (13, 1, 13, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (130, 1, 144, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (131, 1, 145, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (132, 1, 146, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (133, 1, 147, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (134, 1, 148, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (135, 1, 149, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (136, 1, 150, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (137, 1, 151, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (138, 1, 152, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (139, 1, 153, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (14, 1, 14, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (140, 1, 154, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (141, 1, 155, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (142, 1, 156, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (143, 1, 157, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (144, 1, 158, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (145, 1, 159, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (146, 1, 160, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (147, 1, 161, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (148, 1, 162, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (149, 1, 163, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (15, 1, 15, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (150, 1, 164, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (151, 1, 165, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (152, 1, 166, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (153, 1, 167, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (154, 1, 168, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (155, 1, 169, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (156, 1, 170, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (157, 1, 171, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (158, 1, 172, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (159, 1, 173, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (16, 1, 16, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (160, 1, 174, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (161, 1, 175, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (162, 1, 176, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (163, 1, 177, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (164, 1, 178, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (165, 1, 179, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (166, 1, 180, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (167, 1, 181, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (168, 1, 182, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (169, 1, 183, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (17, 1, 17, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (170, 1, 184, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (171, 1, 185, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (172, 1, 186, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (173, 1, 187, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (174, 1, 188, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (175, 1, 189, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (176, 1, 190, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (177, 1, 191, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (178, 1, 192, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (179, 1, 193, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (18, 1, 18, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (180, 1, 194, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (181, 1, 195, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (182, 1, 196, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (183, 1, 197, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (184, 1, 198, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (185, 1, 199, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (186, 1, 200, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (187, 1, 201, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (188, 1, 202, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (189, 1, 203, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (19, 1, 19, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (190, 1, 204, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (191, 1, 205, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (192, 1, 206, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (193, 1, 207, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (194, 1, 208, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (195, 1, 209, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (196, 1, 210, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (197, 1, 211, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (198, 1, 212, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (199, 1, 213, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (2, 1, 2, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (20, 1, 20, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (200, 1, 214, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (201, 1, 215, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (202, 1, 216, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (203, 1, 217, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (204, 1, 218, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (205, 1, 219, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (206, 1, 220, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (207, 1, 221, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (208, 1, 222, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (209, 1, 224, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (21, 1, 21, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (210, 1, 225, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (211, 1, 226, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (212, 1, 227, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (213, 1, 228, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (214, 1, 229, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (215, 1, 230, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (216, 1, 231, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (217, 1, 232, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (218, 1, 233, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (219, 1, 234, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (22, 1, 22, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (220, 1, 235, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (221, 1, 236, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (222, 1, 237, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (223, 1, 238, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (224, 1, 239, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (225, 1, 240, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (226, 1, 241, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (227, 1, 242, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (228, 1, 243, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (229, 1, 244, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (23, 1, 23, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (230, 1, 245, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (231, 1, 246, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (232, 1, 247, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (233, 1, 248, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (234, 1, 249, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (235, 1, 250, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (236, 1, 251, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (237, 1, 252, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (238, 1, 253, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (239, 1, 254, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (24, 1, 24, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (240, 1, 255, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (241, 1, 256, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (242, 1, 257, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (243, 1, 258, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (244, 1, 259, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (245, 1, 260, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (246, 1, 261, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (247, 1, 262, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (248, 1, 263, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (249, 1, 264, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (25, 1, 25, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (250, 1, 265, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (251, 1, 266, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (252, 1, 267, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (253, 1, 268, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (254, 1, 269, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (255, 1, 270, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (256, 1, 271, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (257, 1, 272, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (258, 1, 273, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (259, 1, 274, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (26, 1, 26, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (260, 1, 275, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (261, 1, 276, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (262, 1, 277, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (263, 1, 278, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (264, 1, 279, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (265, 1, 280, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (266, 1, 281, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (267, 1, 282, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (268, 1, 283, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (269, 1, 284, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (27, 1, 27, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (270, 1, 285, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (271, 1, 286, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (272, 1, 287, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (273, 1, 288, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (274, 1, 289, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (275, 1, 290, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (276, 1, 291, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (277, 1, 292, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (278, 1, 293, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (279, 1, 294, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (28, 1, 28, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (280, 1, 295, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (281, 1, 296, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (282, 1, 297, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (283, 1, 298, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (284, 1, 299, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (285, 1, 300, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (286, 1, 301, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (287, 1, 302, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (288, 1, 303, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (289, 1, 304, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (29, 1, 29, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (290, 1, 305, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (291, 1, 306, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (292, 1, 307, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (293, 1, 308, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (294, 1, 309, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (295, 1, 310, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (296, 1, 311, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (297, 1, 312, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (298, 1, 313, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (299, 1, 314, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (3, 1, 3, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (30, 1, 30, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (300, 1, 315, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (301, 1, 318, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (302, 1, 319, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (303, 1, 321, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (304, 1, 322, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (305, 1, 323, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (306, 1, 324, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (307, 1, 325, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (308, 1, 326, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (309, 1, 327, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (31, 1, 31, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (310, 1, 328, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (311, 1, 329, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (312, 1, 330, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (313, 1, 331, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (314, 1, 332, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (315, 1, 333, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (316, 1, 334, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (317, 1, 335, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (318, 1, 336, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (319, 1, 337, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (32, 1, 32, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (320, 1, 338, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (321, 1, 339, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (322, 1, 340, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (323, 1, 341, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (324, 1, 342, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (325, 1, 343, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (326, 1, 344, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (327, 1, 345, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (328, 1, 346, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (329, 1, 347, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (33, 1, 33, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (330, 1, 348, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (331, 1, 349, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (332, 1, 350, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (333, 1, 351, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (334, 1, 352, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (335, 1, 353, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (336, 1, 354, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (337, 1, 355, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (338, 1, 356, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (339, 1, 357, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (34, 1, 34, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (340, 1, 358, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (341, 1, 359, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (342, 1, 360, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (343, 1, 361, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (344, 1, 362, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (345, 1, 363, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (346, 1, 364, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (347, 1, 365, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (348, 1, 366, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (349, 1, 367, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (35, 1, 35, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (350, 1, 368, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (351, 1, 369, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (352, 1, 370, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (353, 1, 371, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (354, 1, 372, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (355, 1, 373, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (356, 1, 374, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (357, 1, 375, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (358, 1, 376, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (359, 1, 377, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (36, 1, 36, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (360, 1, 378, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (361, 1, 379, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (362, 1, 380, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (363, 1, 381, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (364, 1, 382, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (365, 1, 383, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (366, 1, 384, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (367, 1, 385, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (368, 1, 386, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (369, 1, 387, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (37, 1, 37, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (370, 1, 388, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (371, 1, 389, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (372, 1, 390, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (373, 1, 391, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (374, 1, 392, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (375, 1, 393, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (376, 1, 394, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (377, 1, 395, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (378, 1, 396, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (379, 1, 397, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (38, 1, 38, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (380, 1, 398, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (381, 1, 399, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (382, 1, 400, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (383, 1, 401, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (384, 1, 403, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (385, 1, 405, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (386, 1, 406, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (387, 1, 407, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (388, 1, 408, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (389, 1, 414, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (39, 1, 39, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (390, 1, 415, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (4, 1, 4, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (40, 1, 40, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (41, 1, 41, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (42, 1, 42, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (43, 1, 43, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (44, 1, 44, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (45, 1, 45, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (46, 1, 46, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (47, 1, 47, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (48, 1, 48, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (49, 1, 49, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (5, 1, 5, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (50, 1, 50, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (51, 1, 51, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (52, 1, 52, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (53, 1, 53, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (54, 1, 54, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (55, 1, 55, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (56, 1, 56, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (57, 1, 57, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (58, 1, 58, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (59, 1, 59, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (6, 1, 6, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (60, 1, 60, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (61, 1, 61, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (62, 1, 62, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (63, 1, 63, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (64, 1, 64, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (65, 1, 65, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (66, 1, 66, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (67, 1, 67, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (68, 1, 68, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (69, 1, 69, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (7, 1, 7, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (70, 1, 70, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (71, 1, 71, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (72, 1, 72, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (73, 1, 73, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (74, 1, 74, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (75, 1, 75, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (76, 1, 76, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (77, 1, 77, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (78, 1, 78, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (79, 1, 79, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (8, 1, 8, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (80, 1, 80, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (81, 1, 81, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (82, 1, 82, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (83, 1, 83, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (84, 1, 84, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (85, 1, 85, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (86, 1, 86, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (87, 1, 87, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (88, 1, 88, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (89, 1, 89, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (9, 1, 9, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (90, 1, 90, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (91, 1, 91, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (92, 1, 92, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (93, 1, 93, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (94, 1, 94, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (95, 1, 95, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (96, 1, 96, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (97, 1, 97, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (98, 1, 98, 0);
INSERT INTO Tbl_App_Permisos (Id, Usuario, Modulo, Opcion) VALUES (99, 1, 99, 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (1, 'Pantalla de Ventas', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (10, 'Retiro de Efectivo', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (100, 'Pago con cheque y transferencia', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (101, 'Vender abajo del Precio 1', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (102, 'Vender abajo del costo', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (103, 'Cambiar lista de precios', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (104, 'Vender desde almacén', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (105, 'Control de Cheques Prefechados', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (106, 'Configuración Monedero Electrónico', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (107, 'Traspasos entre Almacenes', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (108, 'Órdenes de Compra', 41);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (109, 'Cambio Masivo de Precios', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (11, 'Facturación', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (110, 'Producción', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (111, 'Órdenes de Producción', 110);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (112, 'Asignación de Materiales', 110);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (113, 'Catálogo de Materiales', 110);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (114, 'Categorías Materiales', 110);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (115, 'Reportes de Inventarios', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (116, 'Reportes de Finanzas', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (117, 'Reportes de Producción', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (118, 'Reportes de Catálogos', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (119, 'Comisiones por Vendedor', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (12, 'Generar y reimprimir facturas', 11);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (120, 'Seguimiento a Cotizaciones (reporte)', 118);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (121, 'Ventas/Cotizaciones por Proveedor', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (122, 'Productos para Exportación', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (123, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (124, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (125, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (126, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (127, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (128, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (129, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (13, 'Cancelar facturas', 11);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (130, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (131, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (132, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (133, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (134, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (135, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (136, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (137, 'Cobrar ventas en cero', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (138, 'Configuración Tipo de Cambio', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (139, 'Devolver producto', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (14, 'Control de Crédito', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (140, 'Corte de otros usuarios', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (141, 'Remisiones', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (142, 'Elegir Cliente', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (143, 'Borrar Producto', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (144, 'Cambios de Mercancía (reporte)', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (145, 'Devoluciones a Compras', 41);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (146, 'Ver Precio 2', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (147, 'Ver Precio 3', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (148, 'Ver Precio 4', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (149, 'Ver Precio 5', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (15, 'Estado de Cuenta', 14);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (150, 'Apartados: abonar', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (151, 'Apartados: pagar totalmente', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (152, 'Apartados: cancelar', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (153, 'Apartados: cancelar pago', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (154, 'Reasignar Vendedor/Cliente de nota', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (155, 'Reasignar Forma de Pago', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (156, 'Reinicializar Datos', 67);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (157, 'Modificar existencia', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (158, 'Venta sin nota', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (159, 'Ver existencias', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (16, 'Historial de Pagos', 14);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (160, 'Ofertas', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (161, 'Cambiar impuesto', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (162, 'Configuración Mercadotecnia', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (163, 'Inventario Físico', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (164, 'Mermas', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (165, 'Catálogo de Motivos Mermas', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (166, 'Aplicar permisos por almacén', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (167, 'Vender de 1er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (168, 'Vender de 2do Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (169, 'Vender de 3er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (17, 'Abonar por cantidad', 14);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (170, 'Vender de 4to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (171, 'Vender de 5to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (172, 'Vender de 6to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (173, 'Vender de 7mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (174, 'Vender de 8vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (175, 'Vender de 9no Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (176, 'Vender de 10mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (177, 'Vender de 11vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (178, 'Vender de 12vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (179, 'Vender de 13vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (18, 'Pagar por nota', 14);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (180, 'Vender de 14vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (181, 'Vender de 15vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (182, 'Vender de 16vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (183, 'Vender de 17vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (184, 'Vender de 18vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (185, 'Vender de 19vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (186, 'Vender de 20vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (187, 'Vender de Principal', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (188, 'Configuración Datos Extras', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (189, 'Remisiones (reporte)', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (19, 'Cancelaciones de pagos', 14);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (190, 'Reporte Diario', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (191, 'Cancelar toda la venta', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (192, 'Cancelar Remisión', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (193, 'Apartados: eliminar producto', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (194, 'Asignar monederos', 20);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (195, 'Saldo sin costo en monedero', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (196, 'Buscar Producto', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (197, 'Cancelar Venta', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (198, 'Cerrar con productos capturados', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (199, 'Elegir Vendedor', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (2, 'Reimpresión', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (20, 'Catálogo de Clientes', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (200, 'Traspaso entre Productos', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (201, 'Top Ventas', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (202, 'Precio 1 en 1er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (203, 'Precio 1 en 2do Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (204, 'Precio 1 en 3er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (205, 'Precio 1 en 4to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (206, 'Precio 1 en 5to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (207, 'Precio 1 en 6to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (208, 'Precio 1 en 7mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (209, 'Precio 1 en 8vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (21, 'Agregar cliente', 20);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (210, 'Precio 1 en 9no Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (211, 'Precio 1 en 10mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (212, 'Precio 1 en 11vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (213, 'Precio 1 en 12vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (214, 'Precio 1 en 13vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (215, 'Precio 1 en 14vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (216, 'Precio 1 en 15vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (217, 'Precio 1 en 16vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (218, 'Precio 1 en 17vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (219, 'Precio 1 en 18vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (22, 'Modificar cliente', 20);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (220, 'Precio 1 en 19vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (221, 'Precio 1 en 20vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (222, 'Precio 1 en Principal', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (223, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (224, 'Precio 2 en 1er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (225, 'Precio 2 en 2do Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (226, 'Precio 2 en 3er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (227, 'Precio 2 en 4to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (228, 'Precio 2 en 5to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (229, 'Precio 2 en 6to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (23, 'Borrar cliente', 20);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (230, 'Precio 2 en 7mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (231, 'Precio 2 en 8vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (232, 'Precio 2 en 9no Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (233, 'Precio 2 en 10mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (234, 'Precio 2 en 11vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (235, 'Precio 2 en 12vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (236, 'Precio 2 en 13vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (237, 'Precio 2 en 14vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (238, 'Precio 2 en 15vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (239, 'Precio 2 en 16vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (24, 'Reportes de Ventas', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (240, 'Precio 2 en 17vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (241, 'Precio 2 en 18vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (242, 'Precio 2 en 19vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (243, 'Precio 2 en 20vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (244, 'Precio 2 en Principal', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (245, 'Precio 3 en 1er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (246, 'Precio 3 en 2do Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (247, 'Precio 3 en 3er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (248, 'Precio 3 en 4to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (249, 'Precio 3 en 5to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (25, 'Ventas', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (250, 'Precio 3 en 6to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (251, 'Precio 3 en 7mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (252, 'Precio 3 en 8vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (253, 'Precio 3 en 9no Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (254, 'Precio 3 en 10mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (255, 'Precio 3 en 11vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (256, 'Precio 3 en 12vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (257, 'Precio 3 en 13vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (258, 'Precio 3 en 14vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (259, 'Precio 3 en 15vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (26, 'Ganancias', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (260, 'Precio 3 en 16vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (261, 'Precio 3 en 17vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (262, 'Precio 3 en 18vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (263, 'Precio 3 en 19vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (264, 'Precio 3 en 20vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (265, 'Precio 3 en Principal', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (266, 'Precio 4 en 1er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (267, 'Precio 4 en 2do Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (268, 'Precio 4 en 3er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (269, 'Precio 4 en 4to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (27, 'Gráfica de Ventas', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (270, 'Precio 4 en 5to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (271, 'Precio 4 en 6to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (272, 'Precio 4 en 7mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (273, 'Precio 4 en 8vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (274, 'Precio 4 en 9no Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (275, 'Precio 4 en 10mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (276, 'Precio 4 en 11vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (277, 'Precio 4 en 12vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (278, 'Precio 4 en 13vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (279, 'Precio 4 en 14vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (28, 'Ventas por Cliente', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (280, 'Precio 4 en 15vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (281, 'Precio 4 en 16vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (282, 'Precio 4 en 17vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (283, 'Precio 4 en 18vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (284, 'Precio 4 en 19vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (285, 'Precio 4 en 20vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (286, 'Precio 4 en Principal', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (287, 'Precio 5 en 1er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (288, 'Precio 5 en 2do Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (289, 'Precio 5 en 3er Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (29, 'Gráfica de Ventas Vs Cobranza', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (290, 'Precio 5 en 4to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (291, 'Precio 5 en 5to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (292, 'Precio 5 en 6to Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (293, 'Precio 5 en 7mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (294, 'Precio 5 en 8vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (295, 'Precio 5 en 9no Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (296, 'Precio 5 en 10mo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (297, 'Precio 5 en 11vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (298, 'Precio 5 en 12vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (299, 'Precio 5 en 13vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (3, 'Cancelaciones', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (30, 'Ventas por Vendedor', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (300, 'Precio 5 en 14vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (301, 'Precio 5 en 15vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (302, 'Precio 5 en 16vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (303, 'Precio 5 en 17vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (304, 'Precio 5 en 18vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (305, 'Precio 5 en 19vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (306, 'Precio 5 en 20vo Almacen', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (307, 'Precio 5 en Principal', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (308, 'Ventas y Ganancias Respecto a Cobranza', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (309, 'Inventario Físico: ver diferencias', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (31, 'Movimientos por Producto (KARDEX)', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (310, 'Inventario Físico: aplicar', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (311, 'Inventario Físico: guardar', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (312, 'Inventario Físico: abrir', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (313, 'Correo Masivo', 67);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (314, 'Inventario Físico: historial', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (315, 'Datos Extras', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (316, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (317, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (318, 'Seguimiento a Créditos', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (319, 'Venta por Precio', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (32, 'Corte de Caja Simplificado', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (320, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (321, 'Configuración Recargas y Servicios', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (322, 'Recargas: general', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (323, 'Recargas: activar', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (324, 'Recargas: guardar y validar', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (325, 'Recargas: cambiar código de cajero', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (326, 'Recargas: cargar proveedores y productos', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (327, 'Recargas: saldos y pagos', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (328, 'Recargas: obtener saldos', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (329, 'Recargas: enviar pago', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (33, 'Catálogo de Productos (reporte)', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (330, 'Recargas: historial', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (331, 'Recargas: reintentar', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (332, 'Recargas: consultas RPM', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (333, 'Recargas: configuraciones extras', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (334, 'Recargas y Servicios', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (335, 'Entrega de Mercancía', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (336, 'Entregar mercancía', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (337, 'Historial de entregas', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (338, 'Reimprimir entregas', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (339, 'Borrar registro de cancelación', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (34, 'Existencias', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (340, 'Órdenes de Trabajo', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (341, 'Configuración Campos Órdenes de Trabajo', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (342, 'Órdenes de Trabajo: nueva', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (343, 'Órdenes de Trabajo: abrir', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (344, 'Órdenes de Trabajo: imprimir', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (345, 'Órdenes de Trabajo: cambiar status', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (346, 'Órdenes de Trabajo: guardar', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (347, 'Órdenes de Trabajo: agregar comentario', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (348, 'Órdenes de Trabajo: borrar concepto', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (349, 'Asignar Orden de Trabajo', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (35, 'Resurtido de Mercancía', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (350, 'Abrir Orden de Trabajo', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (351, 'Ajustes por Fecha', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (352, 'Caducidades', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (353, 'Exportar Ventas', 67);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (354, 'Apartados (reporte)', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (355, 'Modificar fecha de pago', 14);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (356, 'Configuración de Avisos', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (357, 'Configuración pago tarjetas', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (358, 'Modificar Cantidad en capturados', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (359, 'Realizar Traspasos de 1er Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (36, 'Compras (reporte)', 115);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (360, 'Realizar Traspasos de 2do Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (361, 'Realizar Traspasos de 3er Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (362, 'Realizar Traspasos de 4to Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (363, 'Realizar Traspasos de 5to Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (364, 'Realizar Traspasos de 6to Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (365, 'Realizar Traspasos de 7mo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (366, 'Realizar Traspasos de 8vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (367, 'Realizar Traspasos de 9no Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (368, 'Realizar Traspasos de 10mo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (369, 'Realizar Traspasos de 11vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (37, 'Gráfica de Diagnóstico', 116);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (370, 'Realizar Traspasos de 12vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (371, 'Realizar Traspasos de 13vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (372, 'Realizar Traspasos de 14vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (373, 'Realizar Traspasos de 15vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (374, 'Realizar Traspasos de 16vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (375, 'Realizar Traspasos de 17vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (376, 'Realizar Traspasos de 18vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (377, 'Realizar Traspasos de 19vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (378, 'Realizar Traspasos de 20vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (379, 'Realizar Traspasos de Principal', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (38, 'Flujo de Efectivo', 116);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (380, 'Realizar Traspasos a 1er Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (381, 'Realizar Traspasos a 2do Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (382, 'Realizar Traspasos a 3er Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (383, 'Realizar Traspasos a 4to Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (384, 'Realizar Traspasos a 5to Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (385, 'Realizar Traspasos a 6to Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (386, 'Realizar Traspasos a 7mo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (387, 'Realizar Traspasos a 8vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (388, 'Realizar Traspasos a 9no Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (389, 'Realizar Traspasos a 10mo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (39, 'Saldos de Clientes', 116);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (390, 'Realizar Traspasos a 11vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (391, 'Realizar Traspasos a 12vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (392, 'Realizar Traspasos a 13vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (393, 'Realizar Traspasos a 14vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (394, 'Realizar Traspasos a 15vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (395, 'Realizar Traspasos a 16vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (396, 'Realizar Traspasos a 17vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (397, 'Realizar Traspasos a 18vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (398, 'Realizar Traspasos a 19vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (399, 'Realizar Traspasos a 20vo Almacen', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (4, 'Descuentos', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (40, 'Balance General', 116);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (400, 'Realizar Traspasos a Principal', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (401, 'Cancelaciones Traspasos', 107);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (402, 'Bloquear Producto Genérico', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (403, 'Pagos por definir', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (404, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (405, 'Reimpresión Remisiones', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (406, 'Reimpresión Traspasos', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (407, 'Reimpresión Retiros Efectivo', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (408, 'Ventas con entrega pendiente', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (409, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (41, 'Compras', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (410, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (411, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (412, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (413, '0', 99999);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (414, 'Reportes IA', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (415, 'Reporte de Diagnóstico', 414);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (42, 'Reimpresiones', 41);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (43, 'Cancelaciones de compras', 41);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (44, 'Ajustes', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (45, 'Catálogo de Productos', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (46, 'Agregar producto', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (47, 'Borrar producto', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (48, 'Modificar producto', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (49, 'Catálogo de Familias', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (5, 'Modificar precio de venta', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (50, 'Catálogo de Proveedores', 45);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (51, 'Finanzas', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (52, 'Egresos y Otros Ingresos', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (53, 'Categorías', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (54, 'Catálogo de Cuentas', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (55, 'Movimientos en Cuentas', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (56, 'Catálogo de Activos', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (57, 'Pasivos', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (58, 'Control de Pasivos', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (59, 'Cuentas por Pagar', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (6, 'Corte de Caja', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (60, 'Cuentas por Pagar: estado de cuenta', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (61, 'Cuentas por Pagar: abonar', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (62, 'Cuentas por Pagar: pagar totalmente', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (63, 'Cuentas por Pagar: historial', 51);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (64, 'Configuraciones', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (65, 'Configuración de Facturación', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (66, 'Configuración General', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (67, 'Herramientas', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (68, 'Etiquetas de Código de Barras', 67);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (69, 'Configuración Sucursales', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (7, 'Desbloquear Corte', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (70, 'Restaurar Base de Datos QUVO', 67);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (71, 'Importar Datos desde Excel', 67);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (72, 'Personalización', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (73, 'Apariencia', 72);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (74, 'Seleccionar fondo de pantalla', 72);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (75, 'Ayuda y Soporte', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (76, 'Configuración Almacenes', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (77, 'Configuración Multiempresa', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (78, 'Apartados', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (79, 'Cambios de Mercancía', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (8, 'Venta a Crédito', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (80, 'Catálogo de Vendedores/Repartidores', 20);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (81, 'Catálogo en Línea', 0);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (82, 'Actualizar Catálogo', 81);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (83, 'Exportar Catálogo', 81);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (84, 'Traspaso Sucursales', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (85, 'Catálogo de Plazos', 14);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (86, 'Pagos a Créditos', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (87, 'Catálogo de Clientes (reporte)', 118);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (88, 'Detalle de Notas y Facturas', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (89, 'Traspasos', 24);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (9, 'Cotizaciones', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (90, 'Modificar formatos de reportes', 64);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (91, 'Cobrar', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (92, 'Historial Traspasos', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (93, 'Seguimiento a Cotizaciones', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (94, 'Cotizaciones: cambiar status', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (95, 'Cotizaciones: editar comentarios', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (96, 'Cotizaciones: borrar comentario', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (97, 'Cotizaciones: agregar comentario', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (98, 'Pago en efectivo y dólares', 1);
INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (99, 'Pago con tarjeta', 1);
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (1, 'Pantalla de Ventas', 'Ventas', 'pantalla de ventas vender cobrar caja ticket punto venta');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (10, 'Catálogo de Plazos', 'Ventas', 'catalogo de plazos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (11, 'Catálogo de Clientes', 'Ventas', 'catalogo de clientes');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (12, 'Catálogo de Vendedores/Repartidores', 'Ventas', 'catalogo de vendedores/repartidores vendedores repartidores');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (13, 'Catálogo de Productos', 'Inventarios', 'catalogo de productos articulos inventario precios');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (14, 'Compras', 'Compras', 'compras entradas mercancia proveedores');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (15, 'Órdenes de Compra', 'Compras', 'ordenes de compra');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (16, 'Inventario Físico', 'Inventarios', 'inventario fisico conteo');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (17, 'Traspasos entre Almacenes', 'Inventarios', 'traspasos entre almacenes');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (18, 'Devoluciones a Compras', 'Compras', 'devoluciones a compras');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (19, 'Catálogo de Proveedores', 'Compras', 'catalogo de proveedores');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (2, 'Entrega de Mercancía', 'Ventas', 'entrega de mercancia entregas pedidos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (20, 'Egresos y Otros Ingresos', 'Finanzas', 'egresos y otros ingresos gastos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (21, 'Movimientos en Cuentas', 'Finanzas', 'movimientos en cuentas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (22, 'Control de Cheques Prefechados', 'Finanzas', 'control de cheques prefechados');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (23, 'Catálogo de Cuentas', 'Finanzas', 'catalogo de cuentas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (24, 'Control de Pasivos', 'Finanzas', 'control de pasivos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (25, 'Cuentas por Pagar', 'Finanzas', 'cuentas por pagar proveedores deudas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (26, 'Órdenes de Producción', 'Producción', 'ordenes de produccion');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (27, 'Asignación de Materiales', 'Producción', 'asignacion de materiales');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (28, 'Catálogo de Materiales', 'Producción', 'catalogo de materiales');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (29, 'Ventas', 'Reportes de Ventas', 'ventas del dia reporte');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (3, 'Órdenes de Trabajo', 'Ventas', 'ordenes de trabajo servicio taller reparaciones');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (30, 'Ganancias', 'Reportes de Ventas', 'ganancias');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (31, 'Gráfica de Ventas', 'Reportes de Ventas', 'grafica de ventas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (32, 'Ventas por Cliente', 'Reportes de Ventas', 'ventas por cliente');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (33, 'Gráfica de Ventas Vs Cobranza', 'Reportes de Ventas', 'grafica de ventas vs cobranza');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (34, 'Ventas por Vendedor', 'Reportes de Ventas', 'ventas por vendedor');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (35, 'Corte de Caja Simplificado', 'Reportes de Ventas', 'corte de caja simplificado');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (36, 'Ventas/Cotizaciones por Proveedor', 'Reportes de Ventas', 'ventas/cotizaciones por proveedor');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (37, 'Comisiones por Vendedor', 'Reportes de Ventas', 'comisiones por vendedor');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (38, 'Detalle de Notas y Facturas', 'Reportes de Ventas', 'detalle de notas y facturas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (39, 'Seguimiento a Cotizaciones', 'Reportes de Ventas', 'seguimiento a cotizaciones');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (4, 'Cambios de Mercancía', 'Ventas', 'cambios de mercancia devoluciones clientes cambio');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (40, 'Cambios de Mercancía', 'Reportes de Ventas', 'cambios de mercancia');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (41, 'Remisiones', 'Reportes de Ventas', 'remisiones');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (42, 'Reporte Diario', 'Reportes de Ventas', 'reporte diario');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (43, 'Apartados', 'Reportes de Ventas', 'apartados');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (44, 'Top Ventas', 'Reportes de Ventas', 'top ventas mas vendidos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (45, 'Ventas y Ganancias Respecto a Cobranza', 'Reportes de Ventas', 'ventas y ganancias respecto a cobranza');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (46, 'Datos Extras', 'Reportes de Ventas', 'datos extras');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (47, 'Existencias', 'Reportes de Inventarios', 'existencias inventario stock');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (48, 'Movimientos por Producto (KARDEX)', 'Reportes de Inventarios', 'movimientos por producto (kardex) kardex');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (49, 'Etiquetas de Código de Barras', 'Reportes de Inventarios', 'etiquetas de codigo barras codigos imprimir');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (5, 'Corte de Caja', 'Ventas', 'corte de caja cierre turno');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (50, 'Resurtido de Mercancía', 'Reportes de Inventarios', 'resurtido de mercancia pedidos minimos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (51, 'Compras', 'Reportes de Inventarios', 'compras');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (52, 'Traspasos', 'Reportes de Inventarios', 'traspasos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (53, 'Mermas', 'Reportes de Inventarios', 'mermas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (54, 'Caducidades', 'Reportes de Inventarios', 'caducidades');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (55, 'Flujo de Efectivo', 'Reportes de Finanzas', 'flujo de efectivo');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (56, 'Balance General', 'Reportes de Finanzas', 'balance general');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (57, 'Saldos de Clientes', 'Reportes de Finanzas', 'saldos de clientes');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (58, 'Pagos a Créditos', 'Reportes de Finanzas', 'pagos a creditos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (59, 'Seguimiento a Créditos', 'Reportes de Finanzas', 'seguimiento a creditos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (6, 'Historial Traspasos', 'Inventarios', 'historial traspasos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (60, 'Catálogo de Productos', 'Reportes de Catálogos', 'catalogo de productos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (61, 'Catálogo de Clientes', 'Reportes de Catálogos', 'catalogo de clientes');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (62, 'Productos para Exportación', 'Reportes de Catálogos', 'productos para exportacion');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (63, 'Correo Masivo', 'Herramientas', 'correo masivo email mailing');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (64, 'Ofertas', 'Herramientas', 'ofertas promociones descuentos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (65, 'Cambio Masivo de Precios', 'Herramientas', 'cambio masivo de precios masivos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (66, 'Importar Datos desde Excel', 'Herramientas', 'importar datos desde excel');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (67, 'Restaurar Base de Datos QUVO', 'Herramientas', 'restaurar base de datos quvo respaldo');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (68, 'Reinicializar Datos', 'Herramientas', 'reinicializar datos borrar');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (69, 'Exportar Ventas', 'Herramientas', 'exportar ventas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (7, 'Facturación', 'Facturación', 'facturacion factura cfdi sat timbrar');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (70, 'Configuración General', 'Configuraciones', 'configuracion general ajustes impresora ticket');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (71, 'Configuración de Facturación', 'Configuraciones', 'configuracion de facturacion');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (72, 'Configuración Recargas y Servicios', 'Configuraciones', 'configuracion recargas y servicios');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (73, 'Configuración Sucursales', 'Configuraciones', 'configuracion sucursales');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (74, 'Configuración Multiempresa', 'Configuraciones', 'configuracion multiempresa');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (75, 'Configuración Monedero Electrónico', 'Configuraciones', 'configuracion monedero electronico');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (76, 'Configuración Mercadotecnia', 'Configuraciones', 'configuracion mercadotecnia');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (77, 'Configuración Tipo de Cambio', 'Configuraciones', 'configuracion tipo de cambio');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (78, 'Configuración Campos Órdenes de Trabajo', 'Configuraciones', 'configuracion campos ordenes de trabajo');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (79, 'Configuración Datos Extras', 'Configuraciones', 'configuracion datos extras');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (8, 'Control de Crédito', 'Ventas', 'control de credito creditos abonos cobranza deudas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (80, 'Configuración Almacenes', 'Configuraciones', 'configuracion almacenes');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (81, 'Configuración Avisos', 'Configuraciones', 'configuracion avisos');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (82, 'Configuración Pago Tarjetas', 'Configuraciones', 'configuracion pago tarjetas');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (83, 'Ayuda y Soporte', 'Ayuda y Soporte', 'ayuda y soporte');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (84, 'Micrositio Clientes QUVO Vozeda', 'Remoto', 'micrositio clientes quvo vozeda');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (85, 'Catálogo de Familias', 'Inventarios', 'catalogo de familias categorias');
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES (9, 'Apartados', 'Ventas', 'apartados apartado abonos');
INSERT INTO Tbl_App_Empresas (Id, Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada) VALUES (1, 'Principal', 'QUVO_Tendalo.db', 0, 0);
INSERT INTO Tbl_Hist_ImportacionExcel (Id, NombreProducto, Costo, CodigoProveedor, CodigoBarras, Precio1, Precio2, Precio3, Precio4, Precio5, Familia, Proveedor, Minimo, Maximo, Existencia, Gravable, TipoProducto, UnidadMedida, IDInterno, InformacionExtra, IEPS, ISH, Ganancia, Marca, UnidadesPaquete, TxtCReferencia, TxtCId, TxtCColonia, TxtCCP, TxtCEstado, TxtCRazonSocial, TxtCTelefono, TxtCNombre, TxtCRFC, TxtCCalle, TxtCNumeroExt, TxtCNumeroInt, TxtCMunicipio, TxtCLocalidad, TxtCLimiteCredito, TxtCCredito, TxtCDescuento, TxtCPrecio, TxtCDiasCredito, TxtCTipoPagoPlazos, TxtCCategoria, TxtCCorreo2, TxtCCorreo, TxtCVendedor, TxtGananciaP1, TxtGananciaP2, TxtGananciaP3, TxtGananciaP4, TxtGananciaP5, TxtMayoreoP2, TxtMayoreoP3, TxtMayoreoP4, TxtMayoreoP5, TxtClaveSAT, TxtDolares) VALUES (1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO Tbl_App_SaldosDatosExtras_Descripciones (Id, MostrarSiempre, CantidadAMostrar, Campo1, Campo2, Campo3, Campo4, Campo5, Campo6, Campo7, Campo8, Campo9, Campo10, Campo11, Campo12, Campo13, Campo14, Campo15, Campo16, Campo17, Campo18, Campo19, Campo20, Campo21, Campo22, Campo23, Campo24, Campo25) VALUES (1, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (1, 'Pieza', 'Pza', 'H87');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (10, 'Centímetro', 'Cm', 'CMT');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (11, 'Mililitro', 'Ml', 'MLT');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (12, 'Caja', 'Caja', 'XBX');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (13, 'Unidad', 'Unidad', 'XUN');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (14, 'Tonelada', 'Ton', 'A75');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (2, 'Kilogramo', 'Kg', 'KGM');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (3, 'Litro', 'Lt', 'LTR');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (4, 'Metro', 'Mt', 'MTR');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (5, 'Pie', 'Pie', 'FOT');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (6, 'Pulgada', 'Pulg', 'INH');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (7, 'Libra', 'Lb', 'LBR');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (8, 'Yarda', 'Yd', 'YRD');
INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) VALUES (9, 'Gramo', 'Gr', 'GRM');
INSERT INTO Tbl_App_Impuestos (Id, Nombre, Porcentaje) VALUES (1, 'Iva 16%', 16);
INSERT INTO Tbl_App_Impuestos (Id, Nombre, Porcentaje) VALUES (2, 'Iva 8%', 8);
INSERT INTO Tbl_App_Clientes (Id, Nombre, Correo, Telefono, RazonSocial, RFC, Direccion, Colonia, Ciudad, Estado, CP, Credito, LimiteCredito, DiasCredito, Numeroext, Numeroint, Localidad, Referencia, TipoDePagoPlazos, Descuento, Categoria, Vendedor, Monedero, Precio, Correo2, CodigoContable, IdNomina, CodigoSegmentoNegocio, RegimenFiscal, UsoCFDi, Sincronizado, DescuentoCosto, DescuentoCostoPorcentaje, Giro, c_Pais, Pais, c_Estado, c_Municipio, Municipio, c_Localidad, c_Colonia, CuentaPago, NoIdentificacion) VALUES (0, 'PUBLICO EN GENERAL', NULL, NULL, 'PUBLICO EN GENERAL', 'XAXX010101000', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO Tbl_App_OrdenesDeTrabajo_Campos (Id, Campo1, Campo2, Campo3, Campo4, Campo5, Campo6, Campo7, Campo8, Campo9, Campo10, Campo11, Campo12, Campo13, Campo14, Campo15, Campo16, Campo17, Campo18, Campo19, Campo20, CamposAMostrar) VALUES (1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0);
INSERT INTO Tbl_App_OrdenesDeTrabajo_Status (Id, Nombre) VALUES (1, 'Pendiente');
INSERT INTO Tbl_App_OrdenesDeTrabajo_Status (Id, Nombre) VALUES (2, 'En Proceso');
INSERT INTO Tbl_App_OrdenesDeTrabajo_Status (Id, Nombre) VALUES (3, 'Terminada');
