/*
 * Holds the pieces the reports build their SQL from, and runs the finished statements into
 * datasets. The text helpers return fragments to be joined into a statement; those that take
 * `params` also bind their values there, so fragment and parameters must go to the same query.
 * Consultar and ConsultarComo run the result, and EnLectura can wrap several of these reads.
 */
#include "reports/ConsultaReporte.h"

#include "platform/db/Transaction.h"
#include "shell/Contexto.h"

namespace reportes {

platform::db::Params ParametrosPeriodo(const TLimites& limites) {
    return {{QStringLiteral("fecha1"), limites.Desde}, {QStringLiteral("fecha2"), limites.Hasta}};
}

platform::report::Dataset Consultar(platform::db::Connection& cnn, const QString& sql,
                                    const platform::db::Params& params) {
    QSqlQuery q = platform::db::exec(cnn, sql, params);
    return platform::report::Dataset::fromQuery(q);
}

platform::report::Dataset ConsultarComo(platform::db::Connection& cnn, const QString& sql,
                                        const platform::db::Params& params, const QStringList& nombres) {
    // The names of the first dataset are ignored and its values copied by position, so `nombres`
    // must match the statement's columns in number and order.
    const platform::report::Dataset leido = Consultar(cnn, sql, params);
    platform::report::Dataset r(nombres);
    for (int i = 0; i < leido.rowCount(); ++i) {
        QVariantList fila;
        for (int c = 0; c < nombres.size(); ++c)
            fila << leido.value(i, c);
        r.addRow(fila);
    }
    return r;
}

QString DiaMesAno(const platform::db::Dialect& d, const QString& fecha) {
    return d.datePart(QStringLiteral("day"), fecha) + QStringLiteral(" AS dia, ") +
           d.datePart(QStringLiteral("month"), fecha) + QStringLiteral(" AS mes, ") +
           d.datePart(QStringLiteral("year"), fecha) + QStringLiteral(" AS ano");
}

// Repeats the expressions of DiaMesAno without aliases, so that a GROUP BY matches the selected
// columns; change both together.
QString PartesDelDia(const platform::db::Dialect& d, const QString& fecha) {
    return d.datePart(QStringLiteral("day"), fecha) + QStringLiteral(", ") +
           d.datePart(QStringLiteral("month"), fecha) + QStringLiteral(", ") +
           d.datePart(QStringLiteral("year"), fecha);
}

QString Filtro(const QString& columna, const QString& parametro, const std::optional<int>& valor,
               platform::db::Params& params) {
    // Only a missing value drops the condition; a 0 that is given still filters for 0.
    if (!valor)
        return {};
    params.insert(parametro, *valor);
    return QStringLiteral(" AND ") + columna + QStringLiteral(" = :") + parametro;
}

QString TotalDeNota(const QString& alias, const QString& columna, const QString& kardex) {
    // An older settlement left all four at their default, 0. CASE stops at the first branch that
    // holds on both engines: the lines are read only for such notes.
    QString sinTotales = alias + QStringLiteral(".Apartado");
    // COALESCE makes a NULL total count as 0. One total other than 0 is enough to keep the
    // header's figures: with SubTotal 100 and the other three at 0 the ELSE branch is taken.
    for (const char* c : {"SubTotal", "TotalIVA", "TotalIEPS", "TotalISH"})
        sinTotales +=
            QStringLiteral(" AND COALESCE(") + alias + u'.' + QLatin1String(c) + QStringLiteral(", 0) = 0");
    return QStringLiteral("CASE WHEN ") + sinTotales + QStringLiteral(" THEN (SELECT SUM(L.") + columna +
           QStringLiteral(") FROM ") + kardex + QStringLiteral(" L WHERE L.Saldo = ") + alias +
           QStringLiteral(".Id) ELSE ") + alias + u'.' + columna + QStringLiteral(" END");
}

QString Columnas(const QString& prefijo, const QStringList& columnas) {
    QStringList partes;
    for (const QString& c : columnas) {
        // Only the first "=" splits the entry: "Total=importe" with prefix "P." gives "P.Total AS
        // importe".
        const qsizetype igual = c.indexOf(u'=');
        if (igual < 0)
            partes << prefijo + c;
        else
            partes << prefijo + c.left(igual) + QStringLiteral(" AS ") + c.mid(igual + 1);
    }
    return partes.join(QStringLiteral(", "));
}

QDateTime ComoFecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString();
    QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
    // Text the ISO reading rejects gets a second try in this form. NULL or unreadable text ends as
    // an invalid QDateTime, which the caller has to check for.
    if (!d.isValid())
        d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d;
}

namespace {

// "<columna> IN (:<prefijo>0, ...)" with each value bound under its own name.
template <typename T>
QString consultaEnLista(const QString& columna, const QString& prefijo, const QList<T>& valores,
                        platform::db::Params& params) {
    QStringList marcas;
    // With prefix "proveedor" and ids 7 and 12, the marks are :proveedor0 and :proveedor1.
    // Numbering starts at 0 for every list, so two lists in one statement need different prefixes.
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QString nombre = prefijo + QString::number(i);
        marcas << u':' + nombre;
        params.insert(nombre, valores.at(i));
    }
    return columna + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + u')';
}

} // namespace

QString EnLista(const QString& columna, const QString& prefijo, const QList<qint64>& ids,
                platform::db::Params& params) {
    return consultaEnLista(columna, prefijo, ids, params);
}

QString EnListaTextos(const QString& columna, const QString& prefijo, const QStringList& textos,
                      platform::db::Params& params) {
    return consultaEnLista(columna, prefijo, textos, params);
}

QString NulosPrimero(const QString& expresion) {
    // The first term sorts NULL (0) before the rest (1), the second sorts the values. A DESC
    // written after the result affects only the second term, so the NULLs stay first.
    return QStringLiteral("CASE WHEN ") + expresion + QStringLiteral(" IS NULL THEN 0 ELSE 1 END, ") +
           expresion;
}

void EnLectura(TContexto& ctx, const std::function<void()>& leer) {
    platform::db::Transaction lectura(ctx.cnn, platform::db::Transaction::Modo::Lectura);
    // Only reads through ctx.cnn belong to this transaction. If `leer` throws, the commit is
    // skipped and the exception goes on to the caller.
    leer();
    lectura.commit();
}

} // namespace reportes
