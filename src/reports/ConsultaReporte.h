#pragma once

#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"
#include "reports/Periodo.h"

#include <QStringList>
#include <functional>

class TContexto;

// What the report statements share: the period bound as date-times (so SQLite's ISO text and
// PostgreSQL's timestamps compare alike), the optional filters as bound parameters, and the
// condition that empties a dataset the user excluded.
namespace reportes {

// " AND 1 = 0": an excluded dataset keeps its columns and holds no row, whatever its dates.
inline const QString kNinguna = QStringLiteral(" AND 1 = 0");

// Parameters fecha1 and fecha2 of a period.
platform::db::Params ParametrosPeriodo(const TLimites& limites);

// Runs a statement into a dataset (its columns even when it has no row).
platform::report::Dataset Consultar(platform::db::Connection& cnn, const QString& sql,
                                    const platform::db::Params& params);

// Runs a statement and hands its columns under `nombres`, in the statement's order: names that an
// unquoted alias cannot give, such as the alias-qualified "B.Total".
platform::report::Dataset ConsultarComo(platform::db::Connection& cnn, const QString& sql,
                                        const platform::db::Params& params, const QStringList& nombres);

// "<day> AS dia, <month> AS mes, <year> AS ano" of a date column, and the three parts to group by.
QString DiaMesAno(const platform::db::Dialect& d, const QString& fecha);
QString PartesDelDia(const platform::db::Dialect& d, const QString& fecha);

// " AND <columna> = :<parametro>" when `valor` is given, and binds it; nothing otherwise.
QString Filtro(const QString& columna, const QString& parametro, const std::optional<int>& valor,
               platform::db::Params& params);

// A sale note's tax total (`columna`: SubTotal, TotalIVA, TotalIEPS or TotalISH) as its header
// holds it; a settled layaway's note an older version stored without them (all four 0) has them
// added up from its lines in `kardex`, so its report rows add up.
QString TotalDeNota(const QString& alias, const QString& columna,
                    const QString& kardex = QStringLiteral("Tbl_App_Kardex"));

// `columnas` as "P.a, P.b" (prefix "P.") or "P.a AS alias" where an alias is given ("a=alias").
QString Columnas(const QString& prefijo, const QStringList& columnas);

// A date-time read from either engine (SQLite gives ISO text).
QDateTime ComoFecha(const QVariant& v);

// "<columna> IN (:<prefijo>0, :<prefijo>1, ...)" with every id bound. `ids` must not be empty:
// the window checks the selection first and tells the user.
QString EnLista(const QString& columna, const QString& prefijo, const QList<qint64>& ids,
                platform::db::Params& params);
// The same with texts (names the rows keep, statuses), each bound.
QString EnListaTextos(const QString& columna, const QString& prefijo, const QStringList& textos,
                      platform::db::Params& params);

// Order terms for `expresion` with empty values first, as the shops' reports always sorted them
// (PostgreSQL would put them last).
QString NulosPrimero(const QString& expresion);

// Runs `leer` inside one read-only transaction on the main store, so every dataset of a report
// is read from the same moment.
void EnLectura(TContexto& ctx, const std::function<void()>& leer);

} // namespace reportes
