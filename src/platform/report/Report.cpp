#include "platform/report/Report.h"

namespace platform::report {

PreparedReport Report::prepare(const QDateTime& now) const {
    PreparedReport r = prepareReport(ReportTemplate::load(path_), data_, now);
    r.printerName = printerName;
    r.templatePath = path_;
    r.data = data_;
    return r;
}

} // namespace platform::report
