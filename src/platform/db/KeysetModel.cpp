#include "platform/db/KeysetModel.h"

#include <limits>

namespace platform::db {

KeysetModel::KeysetModel(Connection& cnn, QObject* parent) : QAbstractTableModel(parent), cnn_(cnn) {}

void KeysetModel::setQuery(const QString& select, const QString& key, int pageSize) {
    beginResetModel();
    // One statement text for every page, so it stays prepared.
    sql_ = select + " WHERE " + key + " > :ultimo ORDER BY " + key + " LIMIT " + QString::number(pageSize);
    pageSize_ = pageSize;
    rows_.clear();
    last_ = std::numeric_limits<qint32>::min(); // below any key an INTEGER column holds
    more_ = true;
    try {
        rows_ = nextPage();
        if (rows_.isEmpty()) // the grid still shows its columns
            columns_ = exec(cnn_, sql_, {{QStringLiteral("ultimo"), last_}}).record().count();
    } catch (...) {
        more_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

QList<QSqlRecord> KeysetModel::nextPage() {
    QList<QSqlRecord> page = rows(cnn_, sql_, {{QStringLiteral("ultimo"), last_}});
    more_ = page.size() == pageSize_;
    if (!page.isEmpty()) {
        columns_ = page.first().count();
        last_ = page.last().value(0);
    }
    return page;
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
