#include "PdfPrueba.h"

#include "platform/report/ReportExport.h"

#include <poppler-qt6.h>

#include <memory>

namespace prueba {

QString TextoPdf(const platform::report::PreparedReport& r, const QString& ruta) {
    platform::report::exportReport(r, platform::report::ExportFormat::Pdf, ruta);
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(ruta);
    if (!pdf)
        return {};
    QString texto;
    for (int i = 0; i < pdf->numPages(); ++i)
        texto += pdf->page(i)->text(QRectF()) + QLatin1Char('\n');
    return texto.simplified();
}

} // namespace prueba
