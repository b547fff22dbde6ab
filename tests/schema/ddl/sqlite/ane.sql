-- Statements, in the order they run.

CREATE TABLE IF NOT EXISTS Tbl_SAT_Unidades (
  Id INTEGER PRIMARY KEY,
  ClaveUnidad VARCHAR(255),
  Nombre VARCHAR(255),
  Descripcion VARCHAR(255),
  Nota VARCHAR(255),
  FechaDeInicioDeVigencia VARCHAR(255),
  FechaDeFinDeVigencia VARCHAR(255),
  Simbolo VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_unidades_claveunidad ON Tbl_SAT_Unidades (ClaveUnidad);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_unidades_nombre ON Tbl_SAT_Unidades (Nombre);

CREATE TABLE IF NOT EXISTS Tbl_SAT_ClavesProductosYServicios (
  ClaveProdServ VARCHAR(255) PRIMARY KEY,
  Descripcion VARCHAR(255),
  FechaDeInicioVigencia TEXT,
  FechaDeFinalVigencia TEXT,
  IncluirIVATrasladado VARCHAR(255),
  IncluirIEPSTrasladado VARCHAR(255),
  Complemento VARCHAR(255),
  Estimulo BOOLEAN NOT NULL DEFAULT FALSE,
  PalabrasSimilares TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_SAT_Clasif_ClavesProductosYServicios (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Tipo VARCHAR(255),
  cve_division VARCHAR(255),
  Division VARCHAR(255),
  cve_grupo VARCHAR(255),
  Grupo VARCHAR(255),
  cve_clase VARCHAR(255),
  Clase VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_clasif_clavesproductosyservicios_tipo ON Tbl_SAT_Clasif_ClavesProductosYServicios (Tipo);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_clasif_clavesproductosyservicios_division ON Tbl_SAT_Clasif_ClavesProductosYServicios (Division);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_clasif_clavesproductosyservicios_grupo ON Tbl_SAT_Clasif_ClavesProductosYServicios (Grupo);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_clasif_clavesproductosyservicios_clase ON Tbl_SAT_Clasif_ClavesProductosYServicios (Clase);

CREATE TABLE IF NOT EXISTS tbl_App_Paises (
  Codigo VARCHAR(255) PRIMARY KEY,
  Pais VARCHAR(255)
);

CREATE TABLE IF NOT EXISTS Tbl_SAT_Estados (
  c_Estado VARCHAR(255),
  c_Pais VARCHAR(255),
  NombreEstado VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_estados_c_pais ON Tbl_SAT_Estados (c_Pais);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_estados_nombreestado ON Tbl_SAT_Estados (NombreEstado);

CREATE TABLE IF NOT EXISTS Tbl_SAT_Municipios (
  ClaveUnica VARCHAR(255) PRIMARY KEY,
  c_Estado VARCHAR(255),
  Descripcion VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_municipios_c_estado ON Tbl_SAT_Municipios (c_Estado);

CREATE TABLE IF NOT EXISTS Tbl_SAT_Localidades (
  c_Estado VARCHAR(255),
  c_Descripcion VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_localidades_c_estado ON Tbl_SAT_Localidades (c_Estado);

CREATE TABLE IF NOT EXISTS Tbl_SAT_Colonias (
  c_CodigoPostal VARCHAR(255),
  Nombre VARCHAR(255)
);

CREATE INDEX IF NOT EXISTS ix_tbl_sat_colonias_c_codigopostal ON Tbl_SAT_Colonias (c_CodigoPostal);

-- First rows.

INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES (1, 'H87', 'Pieza', 'Número de objetos.', '', '2017-01-01', '', '');
INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES (2, 'XUN', 'Unidad', 'Tipo de empaque: unidad.', '', '2017-01-01', '', '');
INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES (3, 'XKI', 'Kit', 'Tipo de empaque: kit (conjunto de piezas).', '', '2017-01-01', '', '');
INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES (4, 'KGM', 'Kilogramo', 'Unidad de masa igual a mil gramos.', '', '2017-01-01', '', 'kg');
INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES (5, 'LTR', 'Litro', 'Unidad de volumen igual a un decímetro cúbico.', '', '2017-01-01', '', 'l');
INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES (6, 'MTR', 'Metro', 'Unidad de longitud del sistema internacional.', '', '2017-01-01', '', 'm');
INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES (7, 'E48', 'Unidad de servicio', 'Unidad de medida de un servicio.', '', '2017-01-01', '', '');
INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion, FechaDeInicioVigencia, FechaDeFinalVigencia, IncluirIVATrasladado, IncluirIEPSTrasladado, Complemento, Estimulo, PalabrasSimilares) VALUES ('01010101', 'No existe en el catálogo', '2017-01-01T00:00:00.000', NULL, 'Opcional', 'Opcional', '', 1, '');
INSERT INTO tbl_App_Paises (Codigo, Pais) VALUES ('MEX', 'México');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('AGU', 'MEX', 'Aguascalientes');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('BCN', 'MEX', 'Baja California');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('BCS', 'MEX', 'Baja California Sur');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('CAM', 'MEX', 'Campeche');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('CHH', 'MEX', 'Chihuahua');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('CHP', 'MEX', 'Chiapas');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('COA', 'MEX', 'Coahuila');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('COL', 'MEX', 'Colima');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('DIF', 'MEX', 'Ciudad de México');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('DUR', 'MEX', 'Durango');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('GRO', 'MEX', 'Guerrero');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('GUA', 'MEX', 'Guanajuato');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('HID', 'MEX', 'Hidalgo');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('JAL', 'MEX', 'Jalisco');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('MEX', 'MEX', 'Estado de México');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('MIC', 'MEX', 'Michoacán');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('MOR', 'MEX', 'Morelos');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('NAY', 'MEX', 'Nayarit');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('NLE', 'MEX', 'Nuevo León');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('OAX', 'MEX', 'Oaxaca');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('PUE', 'MEX', 'Puebla');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('QUE', 'MEX', 'Querétaro');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('ROO', 'MEX', 'Quintana Roo');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('SIN', 'MEX', 'Sinaloa');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('SLP', 'MEX', 'San Luis Potosí');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('SON', 'MEX', 'Sonora');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('TAB', 'MEX', 'Tabasco');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('TAM', 'MEX', 'Tamaulipas');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('TLA', 'MEX', 'Tlaxcala');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('VER', 'MEX', 'Veracruz');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('YUC', 'MEX', 'Yucatán');
INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('ZAC', 'MEX', 'Zacatecas');
