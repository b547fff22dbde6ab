#pragma once

#include <QList>
#include <QLocale>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <stdexcept>

class QSqlQuery;

namespace platform::report {

// Any failure of the report layer: a template that cannot be read or parsed, an expression
// that names nothing, an export that cannot be written. The text is meant for the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// A table of rows handed to a template under a name. Field names are matched without regard
// to case, since PostgreSQL folds unquoted column names to lower case.
class Dataset {
public:
    Dataset() = default;
    Dataset(QStringList fields, QList<QVariantList> rows = {});

    // Reads every remaining row of an executed query.
    static Dataset fromQuery(QSqlQuery& query);
    // One row per record; the fields are the union of the records' keys, in first-seen order.
    static Dataset fromRecords(const QList<QVariantMap>& records);

    const QStringList& fields() const { return fields_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int fieldIndex(const QString& name) const;
    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& field) const;
    void addRow(const QVariantList& row);

private:
    QStringList fields_;
    QList<QVariantList> rows_;
};

// What a template is filled from: named datasets and named variables (both matched without
// regard to case), and the locale of the number, money and date formats.
class ReportData {
public:
    void setDataset(const QString& name, const Dataset& data);
    void setVariable(const QString& name, const QVariant& value);
    const Dataset* dataset(const QString& name) const;
    bool hasVariable(const QString& name) const;
    QVariant variable(const QString& name) const;
    QStringList datasetNames() const;

    QLocale locale{QLocale::Spanish, QLocale::Mexico};

private:
    QMap<QString, Dataset> datasets_;   // keyed by lower-case name
    QMap<QString, QVariant> variables_; // keyed by lower-case name
    QStringList names_;
};

} // namespace platform::report
