#include "platform/report/ReportOutput.h"

namespace platform::report {

namespace {

class NoOutput final : public ReportOutput {
public:
    void print(const PreparedReport&, const QString&) override { fail(); }
    void preview(const PreparedReport&) override { fail(); }
    QStringList printerNames() const override { return {}; }

private:
    [[noreturn]] static void fail() {
        throw ReportError(QStringLiteral("No hay impresora ni vista previa disponible."));
    }
};

NoOutput noOutput;
ReportOutput* current = nullptr;

} // namespace

ReportOutput& reportOutput() {
    return current ? *current : noOutput;
}

ReportOutput* setReportOutput(ReportOutput* output) {
    ReportOutput* previous = current;
    current = output;
    return previous;
}

} // namespace platform::report
