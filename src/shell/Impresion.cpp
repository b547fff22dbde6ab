#include "shell/Impresion.h"

#include "platform/core/Log.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using platform::report::ReportData;
using platform::report::ReportError;

namespace {

constexpr const char* kSiguienteCopia = "Imprimir la siguiente copia";
constexpr const char* kSinImpresora =
    "No hay una impresora elegida para este equipo y el sistema no tiene una impresora "
    "predeterminada, así que los tickets no se imprimen.\n\nInstala una impresora predeterminada en "
    "el sistema o elige la impresora de cada documento en Configuración General > Tickets. "
    "Este aviso no se repetirá hasta que vuelvas a abrir el programa.";
constexpr const char* kPreguntaRestaurar =
    "¿Estas seguro de querer restaurar el reporte a su archivo original?";
constexpr const char* kRestaurado = "El reporte ha sido restaurado a su archivo original.";
constexpr const char* kErrorRestaurar =
    "Ocurrió un error en la restauración del archivo original, favor de contactar a soporte.";

} // namespace

TAjustesImpresion AjustesImpresion(const TConfCampos& c, TDocumentoImpresion tipo) {
    switch (tipo) {
    case TDocumentoImpresion::Venta:
        return {c.ConfImpVenta, c.ConfNImpVenta, c.ConfCImpVenta, c.ConfHImpVenta};
    case TDocumentoImpresion::VentaCredito:
        return {c.ConfImpVentaCredito, c.ConfNImpVentaCredito, c.ConfCImpVentaCredito,
                c.ConfHImpVentaCredito};
    case TDocumentoImpresion::Cotizacion:
        return {c.ConfImpCotizacion, c.ConfNImpCotizacion, c.ConfCImpCotizacion, c.ConfHImpCotizacion};
    case TDocumentoImpresion::Credito:
        return {c.ConfImpCredito, c.ConfNImpCredito, c.ConfCImpCredito, c.ConfHImpCredito};
    case TDocumentoImpresion::Retiro:
        return {c.ConfImpRetiro, c.ConfNImpRetiro, c.ConfCImpRetiro, c.ConfHImpRetiro};
    case TDocumentoImpresion::Corte:
        return {c.ConfImpCorte, c.ConfNImpCorte, c.ConfCImpCorte, c.ConfHImpCorte};
    case TDocumentoImpresion::Apartado:
        return {c.ConfImpApartado, c.ConfNImpApartado, c.ConfCImpApartado, c.ConfHImpApartado};
    case TDocumentoImpresion::Remision:
        return {c.ConfImpRemision, c.ConfNImpRemision, c.ConfCImpRemision, c.ConfHImpRemision};
    case TDocumentoImpresion::Traspaso:
        return {c.ConfImpTraspaso, c.ConfNImpTraspaso, c.ConfCImpTraspaso, c.ConfHImpTraspaso};
    }
    return {};
}

QString EnCarpeta(const QString& carpeta, const QString& resto) {
    if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\')))
        return carpeta + resto;
    return carpeta + QLatin1Char('/') + resto;
}

QString TImpresion::RutaPlantilla(const QString& nombre) const {
    return EnCarpeta(ctx_.RutaSistema, QStringLiteral("Reportes/") + nombre + QStringLiteral(".xml"));
}

QString TImpresion::RutaOriginal(const QString& nombre) const {
    return EnCarpeta(ctx_.RutaServerArchivos,
                     QStringLiteral("RestoreReports/") + nombre + QStringLiteral(".xml"));
}

QString TImpresion::NombrePlantilla(const QString& base, int formato) {
    return base + (formato == 1 ? QStringLiteral("Mini") : QStringLiteral("Laser"));
}

platform::report::Report TImpresion::reporte(const QString& nombre, const ReportData& datos) const {
    platform::report::Report r(RutaPlantilla(nombre));
    r.data() = datos;
    return r;
}

void TImpresion::Imprimir(const QString& base, const TAjustesImpresion& a, const ReportData& datos,
                          const std::function<void(int)>& despuesDeCopia) const {
    platform::report::Report r = reporte(NombrePlantilla(base, a.Formato), datos);
    r.printerName = a.Impresora;
    if (a.Modo == 1) {
        // Copies set to 0 print nothing, not one.
        const int copias = a.Copias;
        for (int copia = 1; copia <= copias; ++copia) {
            // Loaded again for every copy, as the template may have just been edited.
            const platform::report::PreparedReport preparado = r.prepare();
            if (!imprimirEn(preparado, a.Impresora))
                return;
            if (despuesDeCopia)
                despuesDeCopia(copia);
            if (copia < copias)
                platform::ui::dialogs().message(QString::fromUtf8(kSiguienteCopia));
        }
    } else if (a.Modo == 2) {
        platform::report::reportOutput().preview(r.prepare());
    }
}

bool TImpresion::imprimirEn(const platform::report::PreparedReport& r, const QString& impresora) const {
    try {
        platform::report::reportOutput().print(r, impresora);
        return true;
    } catch (const ReportError& e) {
        // A named printer that fails is the caller's error to show; no printer named on a
        // machine without a default one is a setting not made yet, told once.
        if (!impresora.isEmpty())
            throw;
        platform::logWarning(QStringLiteral("Impresion"), e.message());
        if (!ctx_.AvisoSinImpresora) {
            ctx_.AvisoSinImpresora = true;
            platform::ui::dialogs().message(QString::fromUtf8(kSinImpresora), platform::ui::Icon::Warning);
        }
        return false;
    }
}

void TImpresion::Imprimir(const QString& base, TDocumentoImpresion tipo, const ReportData& datos) const {
    Imprimir(base, AjustesImpresion(ctx_, tipo), datos);
}

void TImpresion::Previsualizar(const QString& nombre, const ReportData& datos) const {
    platform::report::reportOutput().preview(reporte(nombre, datos).prepare());
}

void TImpresion::ImprimirEn(const QString& nombre, const QString& impresora, const ReportData& datos) const {
    platform::report::Report r = reporte(nombre, datos);
    r.printerName = impresora;
    imprimirEn(r.prepare(), impresora);
}

bool TImpresion::RestaurarReporte(const QString& nombre) const {
    auto& d = platform::ui::dialogs();
    if (!d.ask(QString::fromUtf8(kPreguntaRestaurar)))
        return false;
    const QString origen = RutaOriginal(nombre);
    const QString destino = RutaPlantilla(nombre);
    QString falla;
    QFile o(origen);
    if (!o.open(QIODevice::ReadOnly)) {
        falla = origen + QStringLiteral(": ") + o.errorString();
    } else {
        const QByteArray original = o.readAll();
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QSaveFile w(destino);
        if (!w.open(QIODevice::WriteOnly) || w.write(original) != original.size() || !w.commit()) {
            falla = destino + QStringLiteral(": ") + w.errorString();
        } else {
            // The copy counts only when the working file reads back as the factory one.
            QFile c(destino);
            if (!c.open(QIODevice::ReadOnly) || c.readAll() != original)
                falla = destino + QStringLiteral(": la copia no coincide con el original");
        }
    }
    if (!falla.isEmpty()) {
        platform::logWarning(QStringLiteral("RestaurarReporte"), falla);
        d.message(QString::fromUtf8(kErrorRestaurar), platform::ui::Icon::Error);
        return false;
    }
    d.message(QString::fromUtf8(kRestaurado));
    return true;
}
