#pragma once

#include "platform/db/Sql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>

namespace platform::db {

// A list over a large table, read a page at a time as the view scrolls. The rows are ordered by
// an integer key and each page starts after the last key read, so every page is an index walk
// however far down the list is; nothing is read twice and the server never sorts the whole table.
class KeysetModel : public QAbstractTableModel {
public:
    explicit KeysetModel(Connection& cnn, QObject* parent = nullptr);

    // `select` is "SELECT <columns> FROM <tables>" without WHERE or ORDER BY; `key` is the integer
    // key's expression in it ("A.Id"), the order of the list. Reads the first page; throws DbError.
    void setQuery(const QString& select, const QString& key, int pageSize = 200);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    QSqlRecord record(int row) const { return rows_.value(row); }

private:
    QList<QSqlRecord> nextPage();

    Connection& cnn_;
    QString sql_;
    int pageSize_ = 200;
    int columns_ = 0;
    QList<QSqlRecord> rows_;
    QVariant last_;
    bool more_ = false;
    QHash<int, QVariant> headers_;
};

} // namespace platform::db
