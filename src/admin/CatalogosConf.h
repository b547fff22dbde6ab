#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

class TContexto;

// The small catalogues the settings window edits in the main database: discounts, the layouts of
// weighed-product barcodes, and which families the graphic sales screen shows.
namespace CatalogosConf {

// The grids' statements: discounts by name, barcode layouts by number.
QString ConsultaDescuentos();
QString ConsultaEAN13();
QList<QSqlRecord> FilasDescuentos(TContexto& ctx);
QList<QSqlRecord> FilasEAN13(TContexto& ctx);

// A row of a grid (fields in lower case, Id 0 for a new one); returns the Id stored. A new
// discount takes its number from counter 4. Throws DbError for a percentage that is no number.
qint64 GuardarDescuento(TContexto& ctx, const QVariantMap& v);
void BorrarDescuento(TContexto& ctx, qint64 id);
qint64 GuardarEAN13(TContexto& ctx, const QVariantMap& v);
void BorrarEAN13(TContexto& ctx, qint64 id);

struct TFamilia {
    int Id = 0;
    QString Nombre;
    bool Mostrar = false;
};
QList<TFamilia> Familias(TContexto& ctx);
void MostrarFamilia(TContexto& ctx, int id, bool mostrar);

} // namespace CatalogosConf
