#include "platform/report/SystemPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform::report {

QStringList SystemPrinter::printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinter::defaultPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

void SystemPrinter::print(const PreparedReport& report, const QString& printerName) {
    if (report.pages.empty())
        return;
    const QString name = printerName.isEmpty() ? defaultPrinterName() : printerName;
    if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
        throw ReportError(QStringLiteral("La impresora \"%1\" no existe.").arg(name));
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setDocName(report.name);
    printer.setFullPage(true);
    if (!paintPages(printer, report))
        throw ReportError(QStringLiteral("No se pudo imprimir en \"%1\".").arg(name));
}

} // namespace platform::report
