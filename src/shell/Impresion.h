#pragma once

#include "platform/report/Report.h"
#include "shell/ConfCampos.h"

#include <functional>

class TContexto;

// Document kinds with their four print settings (template choice, printer, copies, mode).
enum class TDocumentoImpresion {
    Venta,
    VentaCredito,
    Cotizacion,
    Credito,
    Retiro,
    Corte,
    Apartado,
    Remision,
    Traspaso
};

struct TAjustesImpresion {
    int Formato = 1;   // 1 = roll ticket ("Mini"), otherwise sheet ("Laser")
    QString Impresora; // printer name
    int Copias = 1;
    int Modo = 0; // 0 = nothing, 1 = print, 2 = preview
};

// The print settings of a kind, from the loaded settings.
TAjustesImpresion AjustesImpresion(const TConfCampos& conf, TDocumentoImpresion tipo);

// A path inside a folder that may or may not end with a separator.
QString EnCarpeta(const QString& carpeta, const QString& resto);

// The printing convention every printing site follows: the template is loaded from the
// system folder at every print; mode 1 prints the copies on the kind's printer, asking
// between copies; mode 2 shows the preview once; mode 0 prints nothing. Printers and preview
// are reached through platform::report::reportOutput().
class TImpresion {
public:
    explicit TImpresion(const TContexto& ctx) : ctx_(ctx) {}

    // RutaSistema + "Reportes/" + nombre + ".xml": the working copy.
    QString RutaPlantilla(const QString& nombre) const;
    // RutaServerArchivos + "RestoreReports/" + nombre + ".xml": the factory copy.
    QString RutaOriginal(const QString& nombre) const;
    // base + "Mini" for format 1, base + "Laser" otherwise.
    static QString NombrePlantilla(const QString& base, int formato);

    // Prints or previews a document of a kind with print settings. `despuesDeCopia` runs after
    // each printed copy (1-based), before the question for the next one. Template and printer
    // errors reach the caller as platform::report::ReportError.
    void Imprimir(const QString& base, const TAjustesImpresion& ajustes,
                  const platform::report::ReportData& datos,
                  const std::function<void(int)>& despuesDeCopia = {}) const;
    void Imprimir(const QString& base, TDocumentoImpresion tipo,
                  const platform::report::ReportData& datos) const;
    // Documents without print settings: always the preview of template `nombre`.
    void Previsualizar(const QString& nombre, const platform::report::ReportData& datos) const;
    // Documents without print settings printed once on a chosen printer.
    void ImprimirEn(const QString& nombre, const QString& impresora,
                    const platform::report::ReportData& datos) const;

    // "Restaurar Reporte": asks, copies the factory template over the working one and checks
    // the copy. True when the working copy now equals the factory copy.
    bool RestaurarReporte(const QString& nombre) const;

private:
    // Prints one copy; false when no printer is named and the system has none to default to
    // (the cashier is told so once per session, and the document is not printed).
    bool imprimirEn(const platform::report::PreparedReport& r, const QString& impresora) const;
    platform::report::Report reporte(const QString& nombre, const platform::report::ReportData& datos) const;
    const TContexto& ctx_;
};
