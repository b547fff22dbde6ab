/*
 * Runs a query with its parameters and copies the rows into a dataset, keeping report code free of
 * query handling.
 */
#include "purchasing/ConsultaReporte.h"

#include <QSqlQuery>

platform::report::Dataset ConsultaReporte(platform::db::Connection& cnn, const QString& sql,
                                          const platform::db::Params& p) {
    QSqlQuery q = platform::db::exec(cnn, sql, p);
    return platform::report::Dataset::fromQuery(q);
}
