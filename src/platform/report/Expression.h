#pragma once

#include "platform/report/ReportData.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace platform::report {

// Where an expression is evaluated: the row each dataset stands on, the rows an aggregate
// covers (a group, or the whole dataset), and the page.
struct EvalContext {
    const ReportData* data = nullptr;
    QHash<QString, int> currentRow;            // lower-case dataset name → row (default 0)
    QHash<QString, std::pair<int, int>> scope; // lower-case dataset name → [begin, end)
    int page = 1;
    int totalPages = 1;
    int line = 0; // 1-based number of the data row being printed
    QDateTime now;
    // The totals of a field over rows [begin, end), kept while the datasets stay as they are: an
    // aggregate printed on every row of a band would otherwise read the band's rows again each time.
    struct Totals {
        double sum = 0, lo = 0, hi = 0;
        int count = 0;
    };
    mutable std::map<std::tuple<const Dataset*, int, int, int>, Totals> totals;
};

// Expressions inside [ ]:
//   Dataset."Field"  Dataset.Field   a field of the dataset's current row
//   Name             a variable
//   Page  TotalPages  Line  Date  Time
//   SUM(Dataset."Field")  AVG(..)  MIN(..)  MAX(..)  COUNT(Dataset)
// optionally followed by "|format": money, number:N, date:PATTERN, time:PATTERN,
// datetime:PATTERN, upper, lower, or:TEXT (TEXT where the value is empty), prefix:TEXT (TEXT and
// the value, nothing where the value is empty: parts of an address joined without empty ones),
// replace:OLD=NEW (every OLD of the value's text written NEW).
// A tab inside a value prints as a space. "[[" prints a bracket.
QString expandText(const QString& text, const EvalContext& ctx);
// The expression and the format of a text that is one bracketed expression alone
// ("[Lines."Total"|money]"); nothing for any other text.
std::optional<std::pair<QString, QString>> soleExpression(const QString& text);
// The number a value shown in `format` stands for: numbers, and anything shown as money or as a
// number; nothing for texts, dates, empty values and what is not finite.
std::optional<double> valueNumber(const QVariant& v, const QString& format);
// One expression, without brackets; throws ReportError when it names nothing known.
QVariant evaluate(const QString& expression, const EvalContext& ctx);
// Empty text, 0 (also a text such as "0.00") and false are false.
bool isTrue(const QVariant& v);
// Text of a value in one of the formats above (empty format: the plain text).
QString formatValue(const QVariant& v, const QString& format, const QLocale& locale);

} // namespace platform::report
