#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace platform::db {
class Connection;
}

// The small catalogues the settings window edits in the main database: discounts, the layouts of
// weighed-product barcodes, and which families the graphic sales screen shows.
namespace CatalogosConf {

// The grids' statements: discounts by name, barcode layouts by number.
QString ConsultaDescuentos();
QString ConsultaEAN13();

// A row of a grid (fields in lower case, Id 0 for a new one); returns the Id stored. A new
// discount takes its number from counter 4. Throws DbError for a percentage that is no number.
qint64 GuardarDescuento(platform::db::Connection& cnn, const QVariantMap& v);
void BorrarDescuento(platform::db::Connection& cnn, qint64 id);
qint64 GuardarEAN13(platform::db::Connection& cnn, const QVariantMap& v);
void BorrarEAN13(platform::db::Connection& cnn, qint64 id);

struct TFamilia {
    int Id = 0;
    QString Nombre;
    bool Mostrar = false;
};
QList<TFamilia> Familias(platform::db::Connection& cnn);
void MostrarFamilia(platform::db::Connection& cnn, int id, bool mostrar);

} // namespace CatalogosConf
