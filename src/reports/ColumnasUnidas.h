#pragma once

#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"

#include <QList>
#include <QString>
#include <QStringList>

// The select list of a report that hands its template every column of the tables it joins, in
// the tables' order, under the names the templates use: a name that two of the tables carry comes
// qualified by its table's alias ("A.Id", "B.Fecha"), the others keep their plain name. Columns
// are named by position in the statement, so neither engine has to quote a dotted name.
class TColumnasUnidas {
public:
    struct TTabla {
        QString Alias; // as the statement's FROM names it
        QString Nombre;
    };
    explicit TColumnasUnidas(const QList<TTabla>& tablas);

    // A computed column after the tables' own.
    TColumnasUnidas& Agregar(const QString& expresion, const QString& nombre);
    // Keeps `columna` of table `alias` under its plain name, though another table carries it too.
    TColumnasUnidas& Plano(const QString& alias, const QString& columna);

    // "A.Id AS c0, A.Fecha AS c1, …" for after SELECT.
    QString Select() const;
    QStringList Nombres() const;

    // Runs "SELECT <list> " + `resto` (FROM, WHERE, ORDER BY) into a dataset under these names.
    platform::report::Dataset Consultar(platform::db::Connection& cnn, const QString& resto,
                                        const platform::db::Params& params) const;

private:
    struct TColumna {
        QString Expresion;
        QString Nombre;
    };
    QList<TColumna> columnas_;
};

namespace reportes {

// "(SELECT MAX(X.<columna>) FROM <tabla> X WHERE X.Id = <clave>)": a name looked up by Id, empty
// (NULL) when the row is missing.
QString Buscado(const QString& tabla, const QString& columna, const QString& clave);

} // namespace reportes
