#include "platform/db/MultiRow.h"

#include "platform/db/SqlBound.h"
#include "platform/db/StatementCache.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>

namespace platform::db {

namespace {

// Under SQLite's 32766 host parameters (Debian's build) and PostgreSQL's 65535.
constexpr qsizetype kMultiRowMaxParams = 32000;
constexpr qsizetype kMultiRowMaxRows = 1024;
// Up to this many rows left go as one block of their own size: a document's usual few lines take
// one statement, at the price of a few more texts kept prepared.
constexpr qsizetype kMultiRowExactRows = 16;

// The row template cut at its placeholders: text pieces around the names, in order.
struct MultiRowTemplate {
    QStringList pieces; // one more than names
    QStringList names;
};

MultiRowTemplate multiRowParse(const QString& row) {
    static const QRegularExpression placeholder(QStringLiteral("(?<!:):([A-Za-z_][A-Za-z0-9_]*)"));
    MultiRowTemplate t;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(row); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        t.pieces << row.mid(from, m.capturedStart() - from);
        t.names << m.captured(1);
        from = m.capturedEnd();
    }
    t.pieces << row.mid(from);
    return t;
}

qsizetype multiRowLargestPowerOfTwo(qsizetype n) {
    return static_cast<qsizetype>(std::bit_floor(static_cast<size_t>(n)));
}

} // namespace

namespace {

// The statement text of a block of `block` rows and its placeholders' names, built once per session.
StatementCache::Text multiRowText(Connection& cnn, const QString& head, const QString& row,
                                  const QString& tail, qsizetype block) {
    QString key = head;
    key += u'\x1f';
    key += row;
    key += u'\x1f';
    key += tail;
    key += u'\x1f';
    key += QString::number(block);
    StatementCache& cache = cnn.statements();
    if (const StatementCache::Text* t = cache.findText(key))
        return *t;
    const MultiRowTemplate t = multiRowParse(row);
    StatementCache::Text text;
    text.fields = t.names;
    QStringList sorted = t.names;
    std::sort(sorted.begin(), sorted.end());
    for (const QString& name : sorted)
        text.placeOfSorted.push_back(t.names.indexOf(name));
    QString& sql = text.sql;
    sql = head;
    sql += u' ';
    int n = 0;
    for (qsizetype r = 0; r < block; ++r) {
        if (r > 0)
            sql += QStringLiteral(", ");
        for (qsizetype k = 0; k < t.names.size(); ++k) {
            const QString name = u'p' + QString::number(n++);
            sql += t.pieces[k];
            sql += u':' + name;
            text.names << name;
        }
        sql += t.pieces.last();
    }
    if (!tail.isEmpty())
        sql += u' ' + tail;
    return cache.insertText(key, std::move(text));
}

// Appends one row's values in the template's order: in one pass over its map when it holds
// exactly the template's names, by name otherwise (a missing one binds NULL).
void multiRowValues(const StatementCache::Text& t, const Params& row, QVariantList& values) {
    const qsizetype base = values.size();
    const qsizetype fields = t.fields.size();
    if (row.size() == fields) {
        values.resize(base + fields);
        qsizetype i = 0;
        bool same = true;
        for (auto it = row.cbegin(); it != row.cend(); ++it, ++i) {
            const qsizetype place = t.placeOfSorted[static_cast<size_t>(i)];
            if (it.key() != t.fields[place]) {
                same = false;
                break;
            }
            values[base + place] = it.value();
        }
        if (same)
            return;
        values.resize(base);
    }
    for (const QString& name : t.fields)
        values << row.value(name);
}

// A row given as its values in the template's order.
void multiRowValues(const StatementCache::Text& t, const QVariantList& row, QVariantList& values) {
    if (row.size() != t.fields.size())
        throw DbError(QStringLiteral("Una fila trae %1 valores y la plantilla pide %2")
                          .arg(row.size())
                          .arg(t.fields.size()));
    values.append(row);
}

// Past the last block's rows, `pad` repeats the last row up to the block's power of two.
template <typename Row>
int multiRowRun(Connection& cnn, const QString& head, const QString& row, const QString& tail,
                const std::vector<Row>& rows, bool pad) {
    const qsizetype perRow = std::max<qsizetype>(1, multiRowText(cnn, head, row, tail, 1).fields.size());
    const qsizetype cap =
        multiRowLargestPowerOfTwo(std::clamp<qsizetype>(kMultiRowMaxParams / perRow, 1, kMultiRowMaxRows));
    int affected = 0;
    qsizetype done = 0;
    const auto total = static_cast<qsizetype>(rows.size());
    while (done < total) {
        const qsizetype left = std::min(cap, total - done);
        qsizetype block = multiRowLargestPowerOfTwo(left);
        if (pad && block < left)
            block *= 2;
        else if (left <= kMultiRowExactRows)
            block = left;
        const StatementCache::Text text = multiRowText(cnn, head, row, tail, block);
        QVariantList values;
        values.reserve(text.names.size());
        for (qsizetype r = 0; r < block; ++r)
            multiRowValues(text, rows[static_cast<size_t>(std::min(done + r, total - 1))], values);
        affected += execCountBound(cnn, text.sql, text.names, values);
        done += block;
    }
    return affected;
}

} // namespace

int execRows(Connection& cnn, const QString& head, const QString& row, const QString& tail,
             const std::vector<Params>& rows) {
    return multiRowRun(cnn, head, row, tail, rows, false);
}

int updateRows(Connection& cnn, const QString& head, const QString& row, const QString& tail,
               const std::vector<Params>& rows) {
    return multiRowRun(cnn, head, row, tail, rows, true);
}

int execRowValues(Connection& cnn, const QString& head, const QString& row, const QString& tail,
                  const std::vector<QVariantList>& rows) {
    return multiRowRun(cnn, head, row, tail, rows, false);
}

int updateRowValues(Connection& cnn, const QString& head, const QString& row, const QString& tail,
                    const std::vector<QVariantList>& rows) {
    return multiRowRun(cnn, head, row, tail, rows, true);
}

QString inList(const QVariantList& values, Params& params, const QString& prefix) {
    const qsizetype n = values.size();
    const auto holes = static_cast<qsizetype>(std::bit_ceil(static_cast<size_t>(n)));
    QString list = QStringLiteral("(");
    for (qsizetype k = 0; k < holes; ++k) {
        const QString name = prefix + QString::number(k);
        if (k > 0)
            list += QStringLiteral(", ");
        list += u':' + name;
        params.insert(name, values.at(std::min(k, n - 1)));
    }
    return list + u')';
}

} // namespace platform::db
