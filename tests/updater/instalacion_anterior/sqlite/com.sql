-- Statements, in the order they run.

CREATE TABLE IF NOT EXISTS Tbl_App_DocumentosGuardados (
  Clave VARCHAR(36) PRIMARY KEY,
  Fecha TEXT NOT NULL
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_documentosguardados_fecha ON Tbl_App_DocumentosGuardados (Fecha);

CREATE TABLE IF NOT EXISTS Tbl_App_Avisos (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Tipo INTEGER DEFAULT 0,
  Titulo VARCHAR(255),
  Remitente VARCHAR(255),
  Fecha TEXT,
  Resumen VARCHAR(255),
  Mensaje TEXT,
  Status VARCHAR(50),
  Usuario INTEGER DEFAULT 0,
  IdNube INTEGER DEFAULT 0,
  IdGeneral INTEGER DEFAULT 0,
  Importante BOOLEAN DEFAULT FALSE,
  Sincronizado BOOLEAN DEFAULT FALSE,
  StatusSincronizado BOOLEAN DEFAULT FALSE,
  Tag1 VARCHAR(255),
  Tag2 VARCHAR(255),
  Tag3 VARCHAR(255),
  Tag4 VARCHAR(255),
  Tag5 VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_avisos_usuario_status ON Tbl_App_Avisos (Usuario, Status);

CREATE INDEX IF NOT EXISTS ix_tbl_app_avisos_usuario_tipo ON Tbl_App_Avisos (Usuario, Tipo);

CREATE TABLE IF NOT EXISTS Tbl_App_Avisos_Eliminados (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Aviso INTEGER DEFAULT 0,
  Usuario INTEGER DEFAULT 0,
  IdNube INTEGER DEFAULT 0,
  Fecha TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_App_AvisosInventarios (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Producto INTEGER DEFAULT 0,
  Fecha TEXT,
  Enviado BOOLEAN DEFAULT FALSE,
  StatusProducto VARCHAR(255),
  Resurtido BOOLEAN DEFAULT FALSE,
  Existencia REAL DEFAULT 0,
  Nombre VARCHAR(255),
  CodigoDeBarras VARCHAR(255),
  CodigoProveedor VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_avisosinventarios_producto ON Tbl_App_AvisosInventarios (Producto);

CREATE INDEX IF NOT EXISTS ix_tbl_app_avisosinventarios_enviado ON Tbl_App_AvisosInventarios (Enviado);

CREATE TABLE IF NOT EXISTS Tbl_App_ConfiguracionCentroDeDatos (
  Id INTEGER DEFAULT 0,
  Empresa VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_IA_Diagnostico (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Mes VARCHAR(50),
  Resultado TEXT,
  Intento INTEGER DEFAULT 0,
  Contexto TEXT
);

CREATE INDEX IF NOT EXISTS ix_tbl_ia_diagnostico_mes ON Tbl_IA_Diagnostico (Mes);

CREATE TABLE IF NOT EXISTS Tbl_App_Traspasos (
  Id INTEGER PRIMARY KEY,
  SucOrigen VARCHAR(255),
  SucDestino VARCHAR(255),
  AlmOrigen VARCHAR(255),
  AlmDestino VARCHAR(255),
  Aviso BOOLEAN DEFAULT FALSE,
  Aceptado BOOLEAN DEFAULT FALSE,
  Tipo VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_App_TraspasosDetalle (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Traspaso INTEGER DEFAULT 0,
  Producto INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_traspasosdetalle_traspaso ON Tbl_App_TraspasosDetalle (Traspaso);

CREATE TABLE IF NOT EXISTS Tbl_App_Compras (
  Id INTEGER PRIMARY KEY,
  SucDestino VARCHAR(255),
  AlmDestino VARCHAR(255),
  Aviso BOOLEAN DEFAULT FALSE,
  Aceptado BOOLEAN DEFAULT FALSE
);

CREATE TABLE IF NOT EXISTS Tbl_App_ComprasDetalle (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Compra INTEGER DEFAULT 0,
  Producto INTEGER DEFAULT 0,
  Cantidad REAL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_tbl_app_comprasdetalle_compra ON Tbl_App_ComprasDetalle (Compra);

-- First rows.

