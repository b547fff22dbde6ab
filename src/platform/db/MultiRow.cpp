#include "platform/db/MultiRow.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>

namespace platform::db {

namespace {

// Under SQLite's 32766 host parameters (Debian's build) and PostgreSQL's 65535.
constexpr qsizetype kMultiRowMaxParams = 32000;
constexpr qsizetype kMultiRowMaxRows = 1024;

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

// Past the last block's rows, `pad` repeats the last row up to the block's power of two.
int multiRowRun(Connection& cnn, const QString& head, const QString& row, const QString& tail,
                const std::vector<Params>& rows, bool pad) {
    const MultiRowTemplate t = multiRowParse(row);
    const qsizetype perRow = std::max<qsizetype>(1, t.names.size());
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
        QString sql = head;
        sql += u' ';
        Params params;
        int n = 0;
        for (qsizetype r = 0; r < block; ++r) {
            if (r > 0)
                sql += QStringLiteral(", ");
            const Params& values = rows[static_cast<size_t>(std::min(done + r, total - 1))];
            for (qsizetype k = 0; k < t.names.size(); ++k) {
                const QString name = u'p' + QString::number(n++);
                sql += t.pieces[k];
                sql += u':' + name;
                params.insert(name, values.value(t.names[k]));
            }
            sql += t.pieces.last();
        }
        if (!tail.isEmpty())
            sql += u' ' + tail;
        affected += execCount(cnn, sql, params);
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
