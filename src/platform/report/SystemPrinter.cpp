#include "platform/report/SystemPrinter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::report {

QStringList SystemPrinter::printerNames() { return QPrinterInfo::availablePrinterNames(); }

QString SystemPrinter::defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

void SystemPrinter::print(const PreparedReport& report, const QString& printerName) {
    if (report.pages.empty())
        return;
    const QString name = printerName.isEmpty() ? defaultPrinterName() : printerName;
    if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
        throw ReportError(QStringLiteral("La impresora \"%1\" no existe.").arg(name));
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setDocName(report.name);
    printer.setFullPage(true);
    auto sizeOf = [](const PreparedPage& p) {
        return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    printer.setPageSize(sizeOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("No se pudo imprimir en \"%1\".").arg(name));
    const double k = printer.resolution() / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) {
            printer.setPageSize(sizeOf(report.pages[i]));
            printer.newPage();
        }
        paintPage(painter, report.pages[i], k);
    }
    painter.end();
}

} // namespace platform::report
