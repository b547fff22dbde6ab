#pragma once

// What the products, purchases, finance and sales-history groups share: column lists written
// as text, counters that pass every number already in use, the old → new Ids of the tables the
// restore renumbers, and the numbers the sibling edition's products are restored under.

#include "restore/CopiaTabla.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// Columns from a list such as "Id, Nombre=Familia, Total": each entry is a target column
// copied from the source column of the same name, or "target=source" where the names differ.
std::vector<TColumnaCopia> ColumnasLista(const QString& lista);

// A table under the same name in both databases, copied with the columns of `lista`.
TTablaCopia TablaIgual(const QString& tabla, const QString& marcador, const QString& proceso,
                       const QString& lista);

// A table of the sibling edition read from `fuente`: no marker line, the silent variant.
TTablaCopia TablaHermana(const QString& tabla, const QString& fuente, const QString& proceso,
                         const QString& lista);

// A counter that ends past every number already in use, so the next document never takes the
// number of a restored one: past the source's last Id, past the highest Id that `tablas` (the
// live table and its archives, e.g. the cancelled notes) hold in the target, and, from a
// version-6 source, past the source's own counter. A row of Tbl_app_Consecutivos2 ...
TContadorCopia ContadorLibreFila(int fila, const QStringList& tablas);
// ... or a column of Tbl_app_Consecutivos.
TContadorCopia ContadorLibreColumna(const QString& columna, const QStringList& tablas);
// Set after an archive table: raises the counter past the archive's Ids, never lowers it.
TContadorCopia ContadorArchivoFila(int fila, const QString& archivo);
TContadorCopia ContadorArchivoColumna(const QString& columna, const QString& archivo);

// Rows restored from the sibling edition belong to cash cuts made there: every table whose target
// keeps the cut flag `Corte` gets it set, so the next cash cut counts none of them.
void MarcarCortadas(std::vector<TTablaCopia>& tablas);

// Old → new Ids of a table copied without its Id, for the columns of other tables that point
// at its rows. Filled by `copiada` of that table (IdsNuevos gives the hook).
std::function<void(TCorridaRestauracion&, const TFilaFuente&, qint64)> IdsNuevos(const QString& tabla);
// A pointing value translated through the map of `tabla`: null and 0 (no row) stay as they are,
// a row that was not restored gives null.
QVariant IdTraducido(TCorridaRestauracion& corrida, const QString& tabla, const QVariant& viejo);
// A column computed as the source's column `columna` translated through the map of `tabla`.
TColumnaCopia ColumnaTraducida(const QString& columna, const QString& tabla);
// Translates `columna` of the rows that `apuntadora` already holds through the map of `tabla`
// (for tables copied before the table they point at).
void TraducirColumna(TCorridaRestauracion& corrida, const QString& apuntadora, const QString& columna,
                     const QString& tabla);

// The row of source table `tabla` whose column `columna` holds `valor`, the index built once per
// run; nothing for a null or empty value.
std::optional<TFilaFuente> BuscarFuente(TCorridaRestauracion& corrida, const QString& tabla,
                                        const QString& columna, const QVariant& valor);

// The sibling edition keys its products by text. Each is restored under a number: the file's
// `IdUnico` column when it has one (older restores added it), else its position in the order of
// the text keys, so the same file always gives the same numbers. The map is built once per run,
// by whichever group needs it first.
struct TProductoHermana {
    qint64 numero = 0;
    QVariant parte; // the name the product is restored with
};
// The product of text key `clave`; nothing for an empty or unknown key.
std::optional<TProductoHermana> ProductoHermana(TCorridaRestauracion& corrida, const QVariant& clave);
// The highest number given; 0 when the source has no products.
qint64 UltimoProductoHermana(TCorridaRestauracion& corrida);
// The text key of the products table's row `fila` with its number.
qint64 NumeroProductoHermana(TCorridaRestauracion& corrida, const TFilaFuente& fila);

// `Codigo` and `Nombre` of a document line: the number and name of the product whose text key
// the source column `clave` holds; both null when the key is empty or names no product.
std::vector<TColumnaCopia> ColumnasProductoHermana(const QString& clave);

extern const char* const kProductosHermana;

// The invoice tables, the same for both kinds of source (GrupoHistorialVentas.cpp); the first
// also takes the invoice folio counters from the source's own.
TTablaCopia TablaFacturasCFDI();
TTablaCopia TablaSaldosCFDI();
TTablaCopia TablaKardexCFDI();
// The sales history of the sibling edition (GrupoHistorialVentasHermana.cpp).
std::vector<TTablaCopia> TablasHistorialVentasHermana();
// What the user is told before a sibling-edition run that restores the sales history.
QString AvisoHistorialVentasHermana(); // "TblCat_Productos"
