/*
 * Builds the select list of a joined report together with the names its columns are handed out
 * under. The constructor expands each table from the schema, and Agregar and Plano then change the
 * same list. Select and Nombres both walk that list in order, which lets Consultar match result
 * and name by position, so changes must come before it runs.
 */
#include "reports/ColumnasUnidas.h"

#include "reports/ConsultaReporte.h"
#include "schema/Schema.h"

#include <stdexcept>

TColumnasUnidas::TColumnasUnidas(const QList<TTabla>& tablas) {
    QList<const schema::Table*> esquemas;
    for (const TTabla& t : tablas) {
        const schema::Table* e = schema::findTable(t.Nombre);
        if (!e)
            throw std::logic_error("tabla desconocida: " + t.Nombre.toStdString());
        esquemas << e;
    }
    // Tables are told apart by position, so one joined to itself under two aliases gets all its
    // columns qualified.
    const auto enOtra = [&](qsizetype propia, const QString& columna) {
        for (qsizetype i = 0; i < esquemas.size(); ++i)
            if (i != propia && esquemas[i]->column(columna))
                return true;
        return false;
    };
    for (qsizetype i = 0; i < tablas.size(); ++i)
        for (const schema::Column& c : esquemas[i]->columns) {
            const QString calificado = tablas[i].Alias + u'.' + c.name;
            columnas_ << TColumna{calificado, enOtra(i, c.name) ? calificado : c.name};
        }
}

TColumnasUnidas& TColumnasUnidas::Agregar(const QString& expresion, const QString& nombre) {
    columnas_ << TColumna{expresion, nombre};
    return *this;
}

TColumnasUnidas& TColumnasUnidas::Plano(const QString& alias, const QString& columna) {
    const QString calificado = alias + u'.' + columna;
    // The plain name is cut from the stored expression and so keeps the schema's spelling. When
    // nothing matches, the list stays as it was.
    for (TColumna& c : columnas_)
        if (c.Expresion.compare(calificado, Qt::CaseInsensitive) == 0)
            c.Nombre = c.Expresion.mid(alias.size() + 1);
    return *this;
}

QString TColumnasUnidas::Select() const {
    QStringList partes;
    for (qsizetype i = 0; i < columnas_.size(); ++i)
        partes << columnas_[i].Expresion + QStringLiteral(" AS c") + QString::number(i);
    return partes.join(QStringLiteral(", "));
}

QStringList TColumnasUnidas::Nombres() const {
    QStringList r;
    for (const TColumna& c : columnas_)
        r << c.Nombre;
    return r;
}

platform::report::Dataset TColumnasUnidas::Consultar(platform::db::Connection& cnn, const QString& resto,
                                                     const platform::db::Params& params) const {
    return reportes::ConsultarComo(cnn, QStringLiteral("SELECT ") + Select() + u' ' + resto, params,
                                   Nombres());
}

namespace reportes {

// MAX makes the subquery yield a single value. `clave` is inserted as SQL text, so it must be an
// expression such as a column of the outer statement.
QString Buscado(const QString& tabla, const QString& columna, const QString& clave) {
    return QStringLiteral("(SELECT MAX(X.") + columna + QStringLiteral(") FROM ") + tabla +
           QStringLiteral(" X WHERE X.Id = ") + clave + u')';
}

} // namespace reportes
