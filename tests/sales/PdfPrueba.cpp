/*
 * Writes the report to disk as a PDF, opens it again and joins the text of its pages in order; a
 * file that cannot be opened gives an empty string.
 */
#include "PdfPrueba.h"

#include "platform/report/ReportExport.h"

#include "support/LectorPdf.h"

namespace prueba {

QString TextoPdf(const platform::report::PreparedReport& r, const QString& ruta) {
    platform::report::exportReport(r, platform::report::ExportFormat::Pdf, ruta);
    const std::unique_ptr<DocumentoPdf> pdf = AbrePdf(ruta);
    if (!pdf)
        return {};
    QString texto;
    for (int i = 0; i < pdf->paginas(); ++i)
        texto += pdf->texto(i) + QLatin1Char('\n');
    return texto.simplified();
}

} // namespace prueba
