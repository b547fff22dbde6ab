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

    void print(const platform::report::PreparedReport& r, const QString& impresora) override {
        impresiones.push_back({r, impresora});
    }
    void preview(const platform::report::PreparedReport& r) override { vistas.push_back(r); }
    QStringList printerNames() const override { return impresoras; }

private:
    platform::report::ReportOutput* previa_;
};

} // namespace prueba
