#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

class TContexto;

// A workbook that is not the authority's catalogue workbook: the text says why, for the user.
class TErrorCatalogosSat : public std::runtime_error {
public:
    explicit TErrorCatalogosSat(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString Mensaje() const { return QString::fromStdString(what()); }
};

// How many rows each catalogue brought.
struct TCargaCatalogosSat {
    int Claves = 0;
    int CodigosPostales = 0;
    int Colonias = 0;
    bool Detenida = false; // stopped by the caller: nothing changed
};

// Hears (rows done, rows in all) as the load reads and writes; false stops it.
using TProgresoCatalogosSat = std::function<bool(qint64 hechas, qint64 total)>;

// Reads the authority's catalogue workbook (Excel 97-2003) into the Ane database: the product
// and service keys with their border-stimulus flag (sheets c_ClaveProdServ…), the postal codes
// (c_CodigoPostal…) and the colonias (c_Colonia…); a catalogue too long for one sheet comes in
// several whose names start alike. Every sheet, header, key and text is checked before anything is
// written, so a workbook that is not the authority's, or holds a key it never issues, raises
// TErrorCatalogosSat naming the sheet, row and value, and changes nothing. The workbook is then
// written in one transaction: keys and postal codes take the workbook's values, colonias missing
// are added; the classification gets the divisions, groups and classes of the new keys so the key
// picker lists them. Statement failures raise platform::db::DbError with nothing written.
TCargaCatalogosSat CargarCatalogosSat(TContexto& ctx, const QString& archivo,
                                      const TProgresoCatalogosSat& progreso = {});
