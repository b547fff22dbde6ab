#pragma once

#include "platform/report/ReportOutput.h"

#include <vector>

namespace prueba {

// The printer and preview double: records every report sent and installs itself while alive.
class SalidaFalsa final : public platform::report::ReportOutput {
public:
    SalidaFalsa() : previa_(platform::report::setReportOutput(this)) {}
    ~SalidaFalsa() override { platform::report::setReportOutput(previa_); }

    struct Impresion {
        platform::report::PreparedReport reporte;
        QString impresora;
    };
    std::vector<Impresion> impresiones;
    std::vector<platform::report::PreparedReport> vistas;
    QStringList impresoras{QStringLiteral("Ticket80"), QStringLiteral("Laser")};
    // A machine without a default printer: an empty name fails as the system printer does.
    bool sinPredeterminada = false;

    void print(const platform::report::PreparedReport& r, const QString& impresora) override {
        if (sinPredeterminada && impresora.isEmpty())
            throw platform::report::ReportError(QStringLiteral("La impresora \"\" no existe."));
        impresiones.push_back({r, impresora});
    }
    void preview(const platform::report::PreparedReport& r) override { vistas.push_back(r); }
    QStringList printerNames() const override { return impresoras; }

private:
    platform::report::ReportOutput* previa_;
};

} // namespace prueba
