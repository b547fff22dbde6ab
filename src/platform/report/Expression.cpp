/*
 * Replaces the bracketed expressions of a template text with their printed values. expandText
 * finds each bracket and splits it at the "|"; evaluate then finds the value as an aggregate, a
 * dataset field, a variable or a built-in name, in that order, and formatValue turns it into text.
 * An unknown dataset, field, name or format ends in a ReportError that quotes the faulty part. The
 * evaluation context is shared by all calls and also keeps the aggregate totals already computed.
 */
#include "platform/report/Expression.h"

#include "platform/core/Decimal.h"

#include <QRegularExpression>
#include <cmath>

namespace platform::report {

namespace {

// Spaces outside the quotes go, those inside stay. A lone quote is left as it is, because two
// characters are needed for a pair.
QString unquote(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// A context without data is treated like a missing dataset. The expression is passed along just
// for the message.
const Dataset& needDataset(const EvalContext& ctx, const QString& name, const QString& expr) {
    const Dataset* d = ctx.data ? ctx.data->dataset(name) : nullptr;
    if (!d)
        throw ReportError(QStringLiteral("No se entregó el dataset \"%1\" (en [%2])").arg(name, expr));
    return *d;
}

int fieldOf(const Dataset& d, const QString& field, const QString& expr) {
    const int i = d.fieldIndex(field);
    if (i < 0)
        throw ReportError(QStringLiteral("El campo \"%1\" no existe (en [%2])").arg(field, expr));
    return i;
}

// Without an entry in the scope, the aggregate covers the whole dataset, rows 0 to rowCount. The
// keys are in lower case, so the name is lowered before the search.
std::pair<int, int> scopeOf(const EvalContext& ctx, const QString& dataset, const Dataset& d) {
    auto it = ctx.scope.constFind(dataset.toLower());
    return it == ctx.scope.cend() ? std::pair<int, int>{0, d.rowCount()} : it.value();
}

// Text is read in the C locale whatever the report's locale: " 12.5 " gives 12.5, while "1,234.5"
// or a word gives 0 without an error.
double toNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

QVariant aggregate(const QString& fn, const QString& arg, const EvalContext& ctx, const QString& expr) {
    const int dot = arg.indexOf(QLatin1Char('.'));
    const QString dsName = (dot < 0 ? arg : arg.left(dot)).trimmed();
    const Dataset& d = needDataset(ctx, dsName, expr);
    const auto [begin, end] = scopeOf(ctx, dsName, d);
    // COUNT counts rows, not values: null fields count too, and a field written after the dot is
    // ignored without being checked. A reversed range gives 0.
    if (fn == QLatin1String("COUNT"))
        return std::max(0, end - begin);
    if (dot < 0)
        throw ReportError(QStringLiteral("%1 necesita un campo (en [%2])").arg(fn, expr));
    const int f = fieldOf(d, unquote(arg.mid(dot + 1)), expr);
    // One pass serves SUM, AVG, MIN and MAX of the same field and rows: the first of them fills
    // the entry and the others read it. The key holds the dataset's address and the row range, so
    // each group gets totals of its own.
    const auto [it, nuevo] = ctx.totals.try_emplace({&d, f, begin, end});
    EvalContext::Totals& t = it->second;
    if (nuevo)
        for (int r = begin; r < end; ++r) {
            const QVariant v = d.value(r, f);
            if (v.isNull())
                continue;
            const double x = toNumber(v);
            // The first value sets both limits; starting from 0 would make 0 the minimum of
            // positive amounts. For 5, null and 3 the result is low 3, high 5, sum 8 and count 2,
            // so the average is 4.
            t.lo = t.count == 0 ? x : std::min(t.lo, x);
            t.hi = t.count == 0 ? x : std::max(t.hi, x);
            t.sum += x;
            ++t.count;
        }
    // With no values at all the four functions give 0, and the test on the count keeps AVG from
    // dividing by zero.
    const auto [sum, lo, hi, n] = t;
    if (fn == QLatin1String("SUM"))
        return sum;
    if (fn == QLatin1String("AVG"))
        return n ? sum / n : 0.0;
    if (fn == QLatin1String("MIN"))
        return lo;
    if (fn == QLatin1String("MAX"))
        return hi;
    throw ReportError(QStringLiteral("Función desconocida %1 (en [%2])").arg(fn, expr));
}

// Tries the stored type first, then ISO text, then date and time with a space, and last the first
// ten characters alone as a day at its start. The result is invalid when none fits, so callers
// must check it.
QDateTime asDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QString groupDigits(const QString& digits, const QLocale& locale) {
    QString out;
    const int n = static_cast<int>(digits.size());
    // A separator goes in wherever the digits left are a multiple of three: for "1234567" before
    // the 2 and the 5, giving 1,234,567 with a comma. Expects digits only.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += locale.groupSeparator();
        out += digits[i];
    }
    return out;
}

QString localNumber(double v, int digits, const QLocale& locale) {
    QString t = roundedDecimalText(v, digits, Ties::AwayFromZero);
    const bool negative = t.startsWith(QLatin1Char('-'));
    // The sign is set aside while grouping, or -123456 would come out as "-,123,456". With a comma
    // and a point, -1234.56 to two digits becomes "-1,234.56".
    if (negative)
        t.remove(0, 1);
    const int dot = static_cast<int>(t.indexOf(QLatin1Char('.')));
    QString whole = dot < 0 ? t : t.left(dot);
    QString out = groupDigits(whole, locale);
    if (dot >= 0)
        out += locale.decimalPoint() + t.mid(dot + 1);
    return negative ? QStringLiteral("-") + out : out;
}

} // namespace

bool isTrue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty() || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // A zero written as a number ("0.00", an amount that rounds to no centavo) is false too.
        bool isNumber = false;
        const double n = s.toDouble(&isNumber);
        // Text that is no number is true, so "no" counts as true.
        return !isNumber || n != 0;
    }
    // Other types go by their number; a value with none, such as a date, is true because it is
    // there.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d != 0 : true;
}

QString formatValue(const QVariant& v, const QString& format, const QLocale& locale) {
    const QString f = format.trimmed();
    // Only the first colon splits, so "time:HH:mm" keeps the pattern "HH:mm". The kind ignores
    // case, the argument keeps it.
    const int colon = static_cast<int>(f.indexOf(QLatin1Char(':')));
    const QString kind = (colon < 0 ? f : f.left(colon)).toLower();
    const QString arg = colon < 0 ? QString() : f.mid(colon + 1);
    if (kind.isEmpty()) {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3.
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case QMetaType::QString: {
            // SQLite hands dates back as ISO text where PostgreSQL gives dates: both print alike.
            static const QRegularExpression iso(
                QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?)?$"));
            const QString s = v.toString();
            // Text shaped like a date but naming no real day, such as "2024-13-45", fails the
            // validity test and prints unchanged.
            if (iso.match(s).hasMatch()) {
                const QDateTime dt = asDateTime(s);
                if (dt.isValid())
                    return s.size() == 10 ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                          : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            }
            return s;
        }
        default:
            return v.toString();
        }
    }
    if (kind == QLatin1String("money")) {
        if (v.isNull())
            return {};
        const QString n = localNumber(toNumber(v), 2, locale);
        const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
        // The minus goes before the symbol: -1234.56 prints as "-$1,234.56" where the symbol is
        // "$".
        return n.startsWith(QLatin1Char('-')) ? QString(QStringLiteral("-") + symbol + n.mid(1))
                                              : QString(symbol + n);
    }
    if (kind == QLatin1String("number")) {
        if (v.isNull())
            return {};
        // Two decimals by default; an argument that is not a whole number is read as 0 decimals.
        return localNumber(toNumber(v), arg.isEmpty() ? 2 : arg.toInt(), locale);
    }
    if (kind == QLatin1String("date") || kind == QLatin1String("time") || kind == QLatin1String("datetime")) {
        const QDateTime dt = asDateTime(v);
        // A value that cannot be read as a date prints as its own text instead of raising an
        // error.
        if (!dt.isValid())
            return v.toString();
        const QString pattern = !arg.isEmpty()                  ? arg
                                : kind == QLatin1String("date") ? QStringLiteral("dd/MM/yyyy")
                                : kind == QLatin1String("time") ? QStringLiteral("HH:mm")
                                                                : QStringLiteral("dd/MM/yyyy HH:mm");
        return locale.toString(dt, pattern);
    }
    if (kind == QLatin1String("prefix")) {
        // The text is taken as written, its spaces included: ", Col. " before a colonia.
        const QString s = v.isNull() ? QString() : formatValue(v, QString(), locale);
        // Cut from the untrimmed format, as the trimmed copy would lose a space at the end of the
        // prefix. A value of spaces alone counts as empty.
        return s.trimmed().isEmpty() ? QString() : format.mid(format.indexOf(QLatin1Char(':')) + 1) + s;
    }
    if (kind == QLatin1String("replace")) {
        // "replace:(= (": every "(" of the value becomes " ("; the texts are taken as written.
        const QString s = v.isNull() ? QString() : formatValue(v, QString(), locale);
        const QString cambio = format.mid(format.indexOf(QLatin1Char(':')) + 1);
        const qsizetype igual = cambio.indexOf(QLatin1Char('='));
        // Throws both when "=" is missing and when nothing stands before it. Nothing after it is
        // allowed: "replace:-=" removes every hyphen.
        if (igual <= 0)
            throw ReportError(QStringLiteral("Formato desconocido \"%1\"").arg(format));
        return QString(s).replace(cambio.left(igual), cambio.mid(igual + 1));
    }
    if (kind == QLatin1String("or")) {
        const QString s = v.isNull() ? QString() : formatValue(v, QString(), locale);
        // The substitute comes from the trimmed format, so spaces at its end are lost.
        return s.trimmed().isEmpty() ? arg : s;
    }
    if (kind == QLatin1String("upper"))
        return v.toString().toUpper();
    if (kind == QLatin1String("lower"))
        return v.toString().toLower();
    throw ReportError(QStringLiteral("Formato desconocido \"%1\"").arg(format));
}

QVariant evaluate(const QString& expression, const EvalContext& ctx) {
    const QString e = expression.trimmed();
    // Aggregates are tested first because their argument holds a dot too, and the field branch
    // below would split it there.
    static const QRegularExpression call(QStringLiteral("^(SUM|AVG|MIN|MAX|COUNT)\\s*\\((.*)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = call.match(e); m.hasMatch())
        return aggregate(m.captured(1).toUpper(), m.captured(2).trimmed(), ctx, e);
    const int dot = static_cast<int>(e.indexOf(QLatin1Char('.')));
    if (dot > 0) {
        const QString dsName = e.left(dot).trimmed();
        const Dataset& d = needDataset(ctx, dsName, e);
        // Split at the first dot: a quoted field may contain dots, a dataset name may not. A
        // dataset with no current row is read at row 0.
        const int f = fieldOf(d, unquote(e.mid(dot + 1)), e);
        return d.value(ctx.currentRow.value(dsName.toLower(), 0), f);
    }
    // A "#" at the end is dropped, so "Page#" means the same as "Page".
    const QString name = e.endsWith(QLatin1Char('#')) ? e.left(e.size() - 1) : e;
    // Variables come before the built-in names, so a variable with one of those names hides it.
    if (ctx.data && ctx.data->hasVariable(name))
        return ctx.data->variable(name);
    const QString lower = name.toLower();
    if (lower == QLatin1String("page"))
        return ctx.page;
    if (lower == QLatin1String("totalpages"))
        return ctx.totalPages;
    if (lower == QLatin1String("line"))
        return ctx.line;
    if (lower == QLatin1String("date"))
        return ctx.now.date();
    if (lower == QLatin1String("time"))
        return ctx.now.time().toString(QStringLiteral("HH:mm:ss"));
    throw ReportError(QStringLiteral("No se conoce \"%1\" en la expresión").arg(e));
}

namespace {

// The index of the "]" closing the bracket opened at `open`, skipping quoted field names; -1 when
// none does.
qsizetype closingBracket(const QString& text, qsizetype open) {
    // Quotes are counted over the whole bracket, format included, so a format needs its quotes in
    // pairs as well.
    bool quoted = false;
    for (qsizetype j = open + 1; j < text.size(); ++j) {
        if (text[j] == QLatin1Char('"'))
            quoted = !quoted;
        else if (text[j] == QLatin1Char(']') && !quoted)
            return j;
    }
    return -1;
}

// The expression and the format of what stands inside brackets.
std::pair<QString, QString> expressionAndFormat(const QString& inner) {
    // The first "|" outside quotes divides the two; later ones belong to the format.
    // Lines."a|b"|money gives Lines."a|b" and money; without a "|" the format is empty.
    bool quoted = false;
    for (qsizetype k = 0; k < inner.size(); ++k) {
        if (inner[k] == QLatin1Char('"'))
            quoted = !quoted;
        else if (inner[k] == QLatin1Char('|') && !quoted)
            return {inner.left(k), inner.mid(k + 1)};
    }
    return {inner, {}};
}

} // namespace

QString expandText(const QString& text, const EvalContext& ctx) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A doubled bracket prints one "[" and opens nothing. A "]" outside an expression is
        // copied like any other character.
        if (c == QLatin1Char('[') && i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            out += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('[')) {
            out += c;
            continue;
        }
        const qsizetype j = closingBracket(text, i);
        if (j < 0)
            throw ReportError(QStringLiteral("Falta \"]\" en \"%1\"").arg(text));
        const auto [expr, format] = expressionAndFormat(text.mid(i + 1, j - i - 1));
        const QLocale locale = ctx.data ? ctx.data->locale : QLocale();
        // A page has no tab stops: a tab inside a value would push the rest of the text far away.
        out += formatValue(evaluate(expr, ctx), format, locale).replace(QLatin1Char('\t'), QLatin1Char(' '));
        // Goes on after the closing bracket. The value went straight to the output, so brackets
        // inside it are not expanded.
        i = j;
    }
    return out;
}

std::optional<std::pair<QString, QString>> soleExpression(const QString& text) {
    // The first bracket must close at the very last character: "[a] [b]" closes at index 2 and
    // gives nothing.
    if (!text.startsWith(QLatin1Char('[')) || text.startsWith(QStringLiteral("[[")) ||
        closingBracket(text, 0) != text.size() - 1)
        return std::nullopt;
    return expressionAndFormat(text.mid(1, text.size() - 2));
}

std::optional<double> valueNumber(const QVariant& v, const QString& format) {
    if (v.isNull())
        return std::nullopt;
    // The kind is read the way formatValue reads it, so both agree on what is shown as a number.
    // The text "12" gives 12 under money but nothing under an empty format.
    const QString kind = format.trimmed().section(QLatin1Char(':'), 0, 0).toLower();
    double n = 0;
    if (kind == QLatin1String("money") || kind == QLatin1String("number")) {
        n = toNumber(v);
    } else if (kind.isEmpty()) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            n = v.toDouble();
            break;
        default:
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

} // namespace platform::report
