#pragma once

#include "platform/report/ReportData.h"
#include "platform/report/ReportRenderer.h"

namespace platform::report {

// A report as a printing site uses it: a template file, read again at every preparation so an
// edited or restored template takes effect at once, and the data it is filled with.
class Report {
public:
    explicit Report(QString templatePath = {}) : path_(std::move(templatePath)) {}

    void setTemplatePath(const QString& path) { path_ = path; }
    const QString& templatePath() const { return path_; }
    void setDataset(const QString& name, const Dataset& rows) { data_.setDataset(name, rows); }
    void setVariable(const QString& name, const QVariant& value) { data_.setVariable(name, value); }
    ReportData& data() { return data_; }
    const ReportData& data() const { return data_; }

    // The printer the prepared report is meant for (empty: the default one).
    QString printerName;

    // Loads the template file and lays it out; throws ReportError.
    PreparedReport prepare(const QDateTime& now = QDateTime::currentDateTime()) const;

private:
    QString path_;
    ReportData data_;
};

} // namespace platform::report
