#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct TConfCampos;

// The pieces a code typed or scanned at the counter may carry, cut as plain text so they can be
// checked without the sales screen. Positions are 1-based; the first n characters of a shorter
// text are the whole text. A code stays text from end to end: leading zeros are kept.

// `n` characters of `texto` from the 1-based position `pos`.
QString CopiaTexto(const QString& texto, int pos, int n);

// A decimal number as typed ("1.5", "-2", "  3 "); nothing for any other text.
std::optional<double> LeeNumero(const QString& texto);
// A number as the grid writes it: up to three decimals, no trailing zeros ("1.5", "2").
QString TextoDecimal(double valor);

// "n*code": the quantity text and the code; nothing when the code has no "*".
struct TCodigoConCantidad {
    QString cantidad;
    QString codigo;
};
std::optional<TCodigoConCantidad> SeparaCantidad(const QString& codigo);

// The single weight-label layout of the company settings.
struct TConfPLU {
    int PLUAct = 0, PLULong = 0, PLUIdLong = 0, PLUIdId = 0, PLUPLUPos = 0, PLUPLULong = 0, PLUPesoPos = 0,
        PLUPesoLong = 0, PLUPesoEnt = 0;
};
// One of the stored layouts (Tbl_App_EAN13).
struct TFormatoEAN13 {
    int Longitud = 0, IdentificadorLong = 0;
    QString Identificador;
    int PesoPosicion = 0, PesoEnteros = 0, PesoLongitud = 0, PLUPosicion = 0, PLULongitud = 0;
};
// The company's single layout, as loaded into the settings fields.
TConfPLU ConfPLUDe(const TConfCampos& conf);

// A decoded label: the product code and the weight text ("01.500"), which the caller reads as
// a number and refuses when it is none.
struct TEtiquetaPeso {
    QString codigo;
    QString peso;
};
// With PLUAct 1, a code of PLULong characters whose first PLUIdLong characters are the number
// PLUIdId. A prefix that is not a number means the code is not a label, so such a code can
// still be sold as a barcode.
std::optional<TEtiquetaPeso> EtiquetaPLU(const QString& codigo, const TConfPLU& conf);
// A code of the layout's length whose first characters are its identifier, compared as text.
std::optional<TEtiquetaPeso> EtiquetaEAN13(const QString& codigo, const TFormatoEAN13& formato);

// The wallet card test: MonAct 1, the code's length and its identifier at its position.
struct TConfMonedero {
    int MonAct = 0, MonLonCod = 0, MonLonIde = 0, MonPosIde = 0;
    QString MonIde;
};
TConfMonedero ConfMonederoDe(const TConfCampos& conf);
bool EsTarjetaMonedero(const QString& codigo, const TConfMonedero& conf);

// "RR15RR" → "15" with marca "RR"; nothing when the code does not start and end with the mark.
std::optional<QString> CodigoEntreMarcas(const QString& codigo, const QString& marca);

// The largest quantity one line of an imported file may carry.
inline constexpr double kCantidadMaximaArchivo = 100000;

// A counter's text file: one "code TAB quantity" per line, UTF-8 or the shops' ANSI. Lines
// without a code and a quantity after a tab are skipped; every quantity must be a number above 0
// and up to the ceiling.
struct TLineaArchivo {
    int numero = 0; // 1-based line of the file
    QString codigo;
    double cantidad = 0;
};
struct TArchivoVenta {
    std::vector<TLineaArchivo> lineas;
    // The first bad line and why ("Línea 3: …"); empty when the whole file is good.
    QString error;
};
TArchivoVenta LeeArchivoVenta(const QByteArray& bytes);
