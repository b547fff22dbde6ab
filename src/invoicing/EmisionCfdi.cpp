/*
 * Gathers the steps that issuing an invoice and a payment receipt share: numbering, sealing, the
 * verification QR and the files on disk. A number is taken and committed before stamping, so a
 * failed stamping must go through LiberaFolio, which checks the stamping record before lowering
 * the counter. Invoices and receipts use separate counters, told apart by the folio's suffix. The
 * file writers create their folders and throw on failure.
 */
#include "invoicing/EmisionCfdi.h"

#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/Factura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/Timbrado.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QXmlStreamReader>

using platform::db::exec;
using platform::db::first;

namespace {

// The receipts' row of Tbl_App_Consecutivos2.
constexpr int kFolioPagos = 29;

} // namespace

// The program's own exceptions carry their text in a member, so they are tried by type first. Any
// other is read from what() as UTF-8.
QString MensajeDe(const std::exception& e) {
    if (const auto* f = dynamic_cast<const EFactura*>(&e))
        return f->Mensaje;
    if (const auto* l = dynamic_cast<const ELlaveException*>(&e))
        return l->Mensaje;
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// The key file and its password are read from the settings on each call, so a change applies to
// the next seal. The seal covers the UTF-8 bytes of the string, and the same text in another
// encoding would give a different seal.
QString SelloEmisor(TContexto& ctx, const QString& cadenaOriginal, TMetodoDigestion digestion) {
    TOpenSSL sellador;
    sellador.AsignarLlavePrivada(LeeConfiguracionId(ctx, IdConf::LlavePrivada),
                                 LeeConfiguracionId(ctx, IdConf::ClaveLlavePrivada));
    return sellador.HacerDigestion(cadenaOriginal.toUtf8(), digestion);
}

// The counter is raised before it is read, in one transaction: the update holds the row, so two
// workstations cannot read the same number. A counter at 15 becomes 16, and 16 is the number
// returned.
TFolioFactura TomaFolioFactura(TContexto& ctx) {
    return platform::db::enDocumentoCon(ctx.cnn, [&] {
        exec(ctx.cnn,
             QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = FacturaConsecutivo + 1"));
        const auto fila = first(
            ctx.cnn, QStringLiteral("SELECT FacturaConsecutivo, FacturaSerie FROM Tbl_App_Consecutivos"));
        if (!fila)
            throw std::runtime_error("Tbl_App_Consecutivos has no row");
        return TFolioFactura{platform::db::text(fila->value(1)).trimmed(), fila->value(0).toLongLong(), {}};
    });
}

TFolioFactura TomaFolioPagos(TContexto& ctx) {
    // The counter row keeps the next number to hand out, which is the last one used plus one.
    return {{}, SiguienteConsecutivo(ctx.cnn, kFolioPagos) + 1, QStringLiteral("P")};
}

// The condition on the current value makes this a compare-and-set. Giving back 16 sets the counter
// to 15 only while it still reads 16; if another workstation has taken 17, no row matches and the
// result is false.
bool DevuelveFolioFactura(TContexto& ctx, qint64 folio) {
    return platform::db::execCount(
               ctx.cnn,
               QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = :anterior "
                              "WHERE FacturaConsecutivo = :folio"),
               {{QStringLiteral("anterior"), folio - 1}, {QStringLiteral("folio"), folio}}) > 0;
}

// Same rule as for invoices, on the receipts' own counter row: it goes down by one only while it
// still equals `folio`.
bool DevuelveFolioPagos(TContexto& ctx, qint64 folio) {
    return platform::db::execCount(
               ctx.cnn,
               QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = Consecutivo - 1 "
                              "WHERE Id = :id AND Consecutivo = :numero"),
               {{QStringLiteral("id"), kFolioPagos}, {QStringLiteral("numero"), folio}}) > 0;
}

bool LiberaFolio(TContexto& ctx, const TFolioFactura& folio) {
    try {
        // Looked up by the number with its suffix, so receipt "16P" is not confused with invoice
        // 16. No record, or one in state Sellado or Fallido, lets the number go; any other state
        // keeps it taken.
        const auto r = LeeRegistroTimbrado(ctx, folio.Serie, folio.Numero());
        if (r && r->Estado != TEstadoTimbrado::Sellado && r->Estado != TEstadoTimbrado::Fallido)
            return false;
    } catch (const platform::db::DbError& e) {
        // Unable to look, the number stays taken: a gap is better than a number stamped twice.
        platform::logWarning(QStringLiteral("LiberaFolio"), e.message());
        return false;
    }
    // The result answers whether the document is unstamped, not whether the counter moved. A
    // number that could not be given back, because a later one was taken or the database failed,
    // just leaves a gap and still returns true.
    try {
        if (folio.Sufijo.isEmpty())
            DevuelveFolioFactura(ctx, folio.Folio);
        else
            DevuelveFolioPagos(ctx, folio.Folio);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("LiberaFolio"), e.message());
    }
    return true;
}

namespace {

// An RFC as the verification address takes it: an "&" goes as "&amp;", the way the authority
// writes it there, and that escape is percent-encoded so it cannot split the address.
QString rfcQR(const QString& rfc) {
    // Works on a copy because replace changes the string in place. "A&B" becomes "A%26amp%3BB",
    // which decodes to "A&amp;B".
    QString r = rfc;
    return r.replace(u'&', QStringLiteral("%26amp%3B"));
}

} // namespace

// Only the last eight characters of the seal travel in the address.
QString TextoQR(const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor, double total,
                const QString& sello) {
    return QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=") + uuid +
           QStringLiteral("&re=") + rfcQR(rfcEmisor) + QStringLiteral("&rr=") + rfcQR(rfcReceptor) +
           QStringLiteral("&tt=") + TextoNumero(total) + QStringLiteral("&fe=") + sello.right(8);
}

void EscribeQR(const QString& archivo, const QString& texto) {
    // An RFC may hold an "Ñ": the symbol says its bytes are UTF-8.
    const auto s =
        platform::report::encodeBarcode(QStringLiteral("qr"), texto, platform::report::BarcodeCharset::Utf8);
    constexpr int margen = 4, modulo = 3;
    // Each side is the symbol plus both margins, in pixels: a symbol 21 modules wide gives (21 +
    // 8) * 3 = 87.
    QImage img((s.width + 2 * margen) * modulo, (s.rows + 2 * margen) * modulo, QImage::Format_Mono);
    // A new QImage holds undefined pixels. In this two-colour format 1 is white and 0 black, so
    // the image starts white, margin included, and only dark modules are painted.
    img.fill(1);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.width; ++c)
            if (s.isDark(r, c))
                for (int y = 0; y < modulo; ++y)
                    for (int x = 0; x < modulo; ++x)
                        img.setPixel((c + margen) * modulo + x, (r + margen) * modulo + y, 0);
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    if (!img.save(archivo, "BMP"))
        throw platform::report::ReportError(QStringLiteral("No se pudo escribir %1").arg(archivo));
}

// Only builds names and touches no disk; the functions that write create the folders.
TArchivosCfdi ArchivosCfdi(const TContexto& ctx, const QString& referencia, const QString& uuid) {
    const QString base = referencia + u'_' + uuid;
    return {EnCarpeta(ctx.RutaServerArchivos, QStringLiteral("XML/")), base + QStringLiteral(".xml"),
            base + QStringLiteral(".pdf"),
            EnCarpeta(ctx.RutaServerArchivos, QStringLiteral("CBBs/") + uuid + QStringLiteral(".bmp"))};
}

// QSaveFile writes to a temporary file and replaces the target on commit. If opening, writing in
// full or committing fails, the temporary file is dropped and an earlier file stays intact.
void EscribeArchivo(const QString& archivo, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        throw EFactura(QStringLiteral("No se pudo escribir ") + archivo);
}

void EscribeXmlTimbrado(const QString& archivo, const QString& timbrado) {
    QString texto = timbrado;
    texto.remove(u'\n').remove(u'\r');
    // Reads the document to its end only to prove it well formed, before anything is written. That
    // also means a declaration found below has its closing "?>".
    QXmlStreamReader xml(texto);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError() || texto.trimmed().isEmpty())
        throw EFactura(QStringLiteral("El XML guardado de la factura no es válido: ") + xml.errorString());
    // The stored text loses its own declaration: the file always declares 1.0 and UTF-8.
    if (texto.startsWith(QLatin1String("<?xml")))
        texto = texto.mid(texto.indexOf(QLatin1String("?>")) + 2);
    // The encoding declared must match the bytes written, hence toUtf8 whatever the stored
    // declaration said.
    EscribeArchivo(archivo, QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + texto.toUtf8());
}

// The names are fixed, so each sealed document replaces the previous pair. The two writes are
// separate: if the second fails, Cadena.txt is already the new one.
void EscribeSellado(const TContexto& ctx, const QString& cadenaOriginal, const QByteArray& xml) {
    EscribeArchivo(EnCarpeta(ctx.RutaInstalacion, QStringLiteral("Cadena.txt")), cadenaOriginal.toUtf8());
    EscribeArchivo(EnCarpeta(ctx.RutaInstalacion, QStringLiteral("Factura.xml")), xml);
}
