/*
 * Builds the page statements of a keyset-paged table and holds the rows read so far as records in
 * memory. Either setQuery composes the SQL, resets the position and reads the first page; the view
 * then asks canFetchMore and calls fetchMore for the rest. Both paths go through nextPage, which
 * picks the statement, binds it with pageParams and moves the shared position (last_, lastOrder_,
 * more_). Until a setQuery has run, more_ is false and the model is empty. Headers are kept apart
 * from the query, so they outlast a change of it.
 */
#include "platform/db/KeysetModel.h"

#include <limits>

namespace platform::db {

KeysetModel::KeysetModel(Connection& cnn, QObject* parent) : QAbstractTableModel(parent), cnn_(cnn) {}

void KeysetModel::setQuery(const QString& select, const QString& key, int pageSize) {
    beginResetModel();
    // One statement text for every page, so it stays prepared.
    sql_ = select + " WHERE " + key + " > :ultimo ORDER BY " + key + " LIMIT " + QString::number(pageSize);
    first_ = sql_;
    params_.clear();
    ordered_ = false;
    pageSize_ = pageSize;
    rows_.clear();
    // Being a valid value, it also makes nextPage bind it through pageParams instead of running
    // first_ with no position.
    last_ = std::numeric_limits<qint32>::min(); // below any key an INTEGER column holds
    more_ = true;
    try {
        rows_ = nextPage();
        // nextPage learns the column count from a row, so with none the statement runs again just
        // for its record's shape.
        if (rows_.isEmpty()) // the grid still shows its columns
            columns_ = exec(cnn_, sql_, pageParams()).record().count();
    } catch (...) {
        more_ = false;
        // Closes the reset before the error leaves, or attached views would stay in the middle of
        // it; the model is left empty.
        endResetModel();
        throw;
    }
    endResetModel();
}

void KeysetModel::setQuery(const Query& q, int pageSize) {
    beginResetModel();
    ordered_ = !q.order.isEmpty();
    // Nulls ordered as a plain value, so the page condition compares what ORDER BY sorted.
    const QString orden = ordered_
                              ? QStringLiteral("COALESCE(%1, %2)")
                                    .arg(q.order, q.numericOrder ? QStringLiteral("0") : QStringLiteral("''"))
                              : QString();
    const QString select =
        "SELECT " + q.columns + (ordered_ ? ", " + orden + " AS ks_orden" : QString()) + " FROM " + q.from;
    // The parentheses keep an OR inside the caller's condition from escaping the AND with the page
    // condition.
    const QString filtro = q.where.isEmpty() ? QString() : "(" + q.where + ") AND ";
    // A text read back otherwise than stored is compared with the last row's value as stored (see
    // storedValue): a statement of its own, for those pages alone.
    const auto despues = [&](bool guardado) -> QString {
        if (!ordered_)
            return q.key + " > :ultimo";
        const auto previo = [&](const QString& nombre) -> QString {
            return guardado ? storedValueExpr(orden, q.from, q.key, nombre) : ':' + nombre;
        };
        // After a last row ("Ana", 7), the next page takes values above "Ana", then "Ana" again
        // with keys above 7, so equal values split across pages are neither lost nor repeated.
        return "(" + orden + " > " + previo(QStringLiteral("ks_orden")) + " OR (" + orden + " = " +
               previo(QStringLiteral("ks_orden2")) + " AND " + q.key + " > :ultimo))";
    };
    const QString cola =
        " ORDER BY " + (ordered_ ? orden + ", " : QString()) + q.key + " LIMIT " + QString::number(pageSize);
    first_ = select + (q.where.isEmpty() ? QString() : " WHERE " + q.where) + cola;
    sql_ = select + " WHERE " + filtro + despues(false) + cola;
    sqlGuardado_ = select + " WHERE " + filtro + despues(true) + cola;
    params_ = q.params;
    pageSize_ = pageSize;
    rows_.clear();
    // An invalid last_ is what makes nextPage run first_, which has no :ultimo to bind.
    last_ = QVariant();
    lastOrder_ = QVariant();
    more_ = true;
    try {
        rows_ = nextPage();
        if (rows_.isEmpty()) // the grid still shows its columns
            columns_ = exec(cnn_, first_, params_).record().count() - (ordered_ ? 1 : 0);
    } catch (...) {
        more_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

Params KeysetModel::pageParams() const {
    Params p = params_;
    p.insert(QStringLiteral("ultimo"), last_);
    // Must be the same test nextPage uses to choose sqlGuardado_, so that the names bound here fit
    // the statement run.
    if (ordered_ && storedValueOnly(lastOrder_)) {
        for (const QString& n : {QStringLiteral("ks_orden"), QStringLiteral("ks_orden2")}) {
            p.insert(n + QStringLiteral("fila"), last_);
            p.insert(n + QStringLiteral("previo"), lastOrder_);
        }
    } else if (ordered_) {
        p.insert(QStringLiteral("ks_orden"), lastOrder_);
        p.insert(QStringLiteral("ks_orden2"), lastOrder_);
    }
    return p;
}

QList<QSqlRecord> KeysetModel::nextPage() {
    // Before any row is read, a query of its own walks from the start.
    const bool primera = !last_.isValid();
    QList<QSqlRecord> page =
        primera ? rows(cnn_, first_, params_)
                : rows(cnn_, ordered_ && storedValueOnly(lastOrder_) ? sqlGuardado_ : sql_, pageParams());
    // A full page only suggests more: with 400 rows and pages of 200, a third, empty read ends the
    // list.
    more_ = page.size() == pageSize_;
    if (!page.isEmpty()) {
        const QSqlRecord& ultima = page.last();
        columns_ = ultima.count() - (ordered_ ? 1 : 0);
        // Relies on the key being the first column and, below, on ks_orden being the last.
        last_ = ultima.value(0);
        if (ordered_)
            lastOrder_ = ultima.value(ultima.count() - 1);
    }
    return page;
}

void KeysetModel::setRecord(int row, const QSqlRecord& record) {
    if (row < 0 || row >= rows_.size())
        return;
    // Only the columns the list shows; its own ordering column keeps the row where it was read.
    QSqlRecord& r = rows_[row];
    // Stopping at columns_ leaves ks_orden alone; a column the record lacks keeps its old value.
    for (int c = 0; c < columns_; ++c) {
        const int i = record.indexOf(r.fieldName(c));
        if (i >= 0)
            r.setValue(c, record.value(i));
    }
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

int KeysetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int KeysetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant KeysetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_.at(index.row()).value(index.column());
}

QVariant KeysetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && headers_.contains(section))
        return headers_.value(section);
    return QAbstractTableModel::headerData(section, o, role);
}

bool KeysetModel::setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role) {
    if (o != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // One value per section whichever role set it; headerData returns it for display.
    headers_.insert(section, value);
    emit headerDataChanged(o, section, section);
    return true;
}

bool KeysetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void KeysetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_)
        return;
    QList<QSqlRecord> page;
    try {
        // Read before beginInsertRows, so a failure leaves no insertion open. With 200 rows held
        // and 35 read, rows 200 to 234 are announced.
        page = nextPage();
    } catch (const DbError&) {
        more_ = false; // the rows shown stay; the list simply ends here
        return;
    }
    if (page.isEmpty())
        return;
    const int before = static_cast<int>(rows_.size());
    beginInsertRows({}, before, before + static_cast<int>(page.size()) - 1);
    rows_ += page;
    endInsertRows();
}

} // namespace platform::db
