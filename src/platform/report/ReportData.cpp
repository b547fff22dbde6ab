#include "platform/report/ReportData.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace platform::report {

Dataset::Dataset(QStringList fields, QList<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

Dataset Dataset::fromQuery(QSqlQuery& query) {
    Dataset d;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        d.fields_ << rec.fieldName(i);
    while (query.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << query.value(i);
        d.rows_ << row;
    }
    return d;
}

Dataset Dataset::fromRecords(const QList<QVariantMap>& records) {
    Dataset d;
    for (const QVariantMap& r : records)
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            if (d.fieldIndex(it.key()) < 0)
                d.fields_ << it.key();
    for (const QVariantMap& r : records) {
        QVariantList row;
        for (const QString& f : d.fields_)
            row << r.value(f);
        d.rows_ << row;
    }
    return d;
}

int Dataset::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Dataset::value(int row, int field) const {
    if (row < 0 || row >= rows_.size() || field < 0)
        return {};
    const QVariantList& r = rows_[row];
    return field < r.size() ? r[field] : QVariant();
}

QVariant Dataset::value(int row, const QString& field) const {
    return value(row, fieldIndex(field));
}

void Dataset::addRow(const QVariantList& row) {
    rows_ << row;
}

void ReportData::setDataset(const QString& name, const Dataset& data) {
    const QString key = name.toLower();
    if (!datasets_.contains(key))
        names_ << name;
    datasets_.insert(key, data);
}

void ReportData::setVariable(const QString& name, const QVariant& value) {
    variables_.insert(name.toLower(), value);
}

const Dataset* ReportData::dataset(const QString& name) const {
    auto it = datasets_.constFind(name.toLower());
    return it == datasets_.cend() ? nullptr : &it.value();
}

bool ReportData::hasVariable(const QString& name) const {
    return variables_.contains(name.toLower());
}

QVariant ReportData::variable(const QString& name) const {
    return variables_.value(name.toLower());
}

QStringList ReportData::datasetNames() const {
    return names_;
}

} // namespace platform::report
