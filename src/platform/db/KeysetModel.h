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
// A list may also be ordered by another expression first (a name, a price): pages then start after
// the last (value, key) pair read, so they still never overlap or skip a row.
class KeysetModel : public QAbstractTableModel {
public:
    explicit KeysetModel(Connection& cnn, QObject* parent = nullptr);

    // `select` is "SELECT <columns> FROM <tables>" without WHERE or ORDER BY; `key` is the integer
    // key's expression in it ("A.Id"), the order of the list. Reads the first page; throws DbError.
    void setQuery(const QString& select, const QString& key, int pageSize = 200);

    struct Query {
        QString columns;           // "A.Id, A.Nombre, …", the key's column first
        QString from;              // "Tbl_App_Productos A LEFT JOIN …"
        QString key;               // the integer key's expression ("A.Id")
        QString where;             // a condition with bound :names, or empty
        Params params;             // its values; no name may start with "ks_"
        QString order;             // an expression the list is ordered by before the key, or empty
        bool numericOrder = false; // whether `order` is a number (nulls then sort as 0, else as "")
    };
    void setQuery(const Query& query, int pageSize = 200);

    // Takes the values of `record`'s columns into row `row` (by column name), after its stored row
    // changed; the row keeps its place in the list.
    void setRecord(int row, const QSqlRecord& record);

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
    Params pageParams() const;

    Connection& cnn_;
    QString first_;       // the first page's statement
    QString sql_;         // every later page's
    QString sqlGuardado_; // a later page's after a text read back otherwise than stored
    Params params_;
    bool ordered_ = false;
    QVariant lastOrder_;
    int pageSize_ = 200;
    int columns_ = 0;
    QList<QSqlRecord> rows_;
    QVariant last_;
    bool more_ = false;
    QHash<int, QVariant> headers_;
};

} // namespace platform::db
