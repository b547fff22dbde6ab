/*
 * Fixes the clock around each test, fills the database with a known month of purchases and turns a
 * report's preview into text.
 */
#include "VentanasReportes.h"

#include "../sales/PdfPrueba.h"
#include "ComprasMes.h"
#include "platform/core/Clock.h"
#include "reports/FrmReporte.h"
#include "reports/RegistrarReportes.h"
#include "shell/FraReportePers.h"

#include <QDir>

namespace prueba {

VentanaReportePrueba::VentanaReportePrueba() : PrincipalPrueba(RegistrarReportes) {}

void VentanaReportePrueba::SetUp() {
    // Set before the base SetUp, so whatever that builds already reads the fixed time.
    platform::Clock::set(QDateTime(QDate(2026, 11, 30), QTime(18, 0)));
    PrincipalPrueba::SetUp();
    escribirComprasMes(p->cnn);
}

void VentanaReportePrueba::TearDown() {
    liberarCerradas();
    PrincipalPrueba::TearDown();
    // Comes last, so the base teardown still runs under the fixed clock.
    platform::Clock::set({});
}

// With engine value 1 and `nombre` "x" the file is 1_x.pdf.
QString VentanaReportePrueba::textoPdf(TFrmReporte* w, const QString& nombre) {
    QDir().mkpath(carpetaSalida());
    // One file per engine: both cases may run at once.
    const QString ruta = QDir(carpetaSalida())
                             .filePath(QString::number(static_cast<int>(GetParam())) + QStringLiteral("_") +
                                       nombre + QStringLiteral(".pdf"));
    return TextoPdf(w->FraReportePers1->Preparado(), ruta);
}

} // namespace prueba
