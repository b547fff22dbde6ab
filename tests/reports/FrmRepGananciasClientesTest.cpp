/*
 * Runs the profit window and the sales-by-customer window in each form listed in a table and
 * checks the printed figures. One loop opens the window, picks the form, runs it, reads the PDF
 * and closes the window, while a second test narrows the profit report by user and credit sales.
 * The expected amounts are totals of shared sample sales from November 2026, so a change to that
 * data changes them.
 */
#include "VentanasReportes.h"
#include "reports/FrmRepVentasPorCliente.h"
#include "reports/FrmRepVentasXFamilia.h"
#include "shell/FraReportePers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

// Adds nothing to its base; a type of its own gives these tests a separate suite name to
// instantiate for the engines.
class FrmRepGananciasClientesTest : public prueba::VentanaReportePrueba {};

// Every form of both windows, run on the month they open with and printed.
TEST_P(FrmRepGananciasClientesTest, CadaFormaSeImprimeConSusCifras) {
    // radio holds the button's object name, not its caption, and pdf is the name given to
    // textoPdf(). Each row lists only a few telling texts, not the whole report.
    const struct {
        const char* accion;
        const char* radio;
        const char* pdf;
        QStringList textos;
    } casos[] = {
        {"AcVentasFamilia",
         "Rbxfamilia",
         "VentasXFamilia",
         {"Ganancias por Familia", "Bebidas", "Refresco", "33.00", "60.30"}},
        {"AcVentasFamilia",
         "RbAntesIva",
         "VentasXFamiliaAntesIVA",
         {"Ganancias por Familia", "28.45", "95.00"}},
        {"AcVentasFamilia",
         "RbProveedor",
         "GananciasXProveedor",
         {"Ganancias por Proveedor", "Abarrotes Sur", "Distribuidora Norte", "Resumen por Proveedor",
          "107.80"}},
        {"AcVentasFamilia",
         "RbVendedor",
         "GananciasXVendedor",
         {"Ganancias por Vendedor", "Carlos Méndez", "Diana Ruiz"}},
        {"AcVentasCliente",
         "ChkGeneral",
         "VentasXCliente",
         {"Ventas por Cliente", "Mayoristas", "Ana López", "87.80"}},
        {"AcVentasCliente",
         "ChkMensual",
         "VentasxClientexMes",
         {"Ventas por Cliente por Mes", "Carmen Ruiz", "2026"}},
        {"AcVentasCliente",
         "ChkFamilia",
         "VentasxClientexFamilia",
         {"Ventas por Cliente por Familia", "Del 01/nov/2026 Al 30/nov/2026", "Panadería", "107.80"}},
        {"AcVentasCliente",
         "ChkDetallado",
         "VentasxClienteDetallado",
         {"Ventas por Cliente Detallado", "Bruno Díaz", "Galletas", "107.80"}},
    };
    for (const auto& c : casos) {
        // Two window classes pass through this loop, so it uses the base type and finds what is
        // specific to each by name.
        TFrmReporte* w = abrir<TFrmReporte>(c.accion);
        ASSERT_TRUE(w) << c.accion;
        // Both open on the current month and run at once.
        EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 1));
        // findChild() matches the object name exactly, so the table has to follow the forms'
        // spelling, capitals included, as in Rbxfamilia and RbProveedor.
        w->findChild<QRadioButton*>(QString::fromLatin1(c.radio))->click();
        w->AcAceptar->trigger();
        const QString texto = textoPdf(w, QString::fromLatin1(c.pdf));
        for (const QString& esperado : c.textos)
            EXPECT_TRUE(texto.contains(esperado)) << c.pdf << ": " << esperado.toStdString() << "\n"
                                                  << texto.toStdString();
        // The window must agree to close, so that the next row does not start with this one still
        // open.
        EXPECT_TRUE(w->Cerrar());
    }
    // One check after the loop covers all the rows: none of the forms may have raised a dialog.
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
}

TEST_P(FrmRepGananciasClientesTest, LasGananciasSeAcotanPorUsuarioYSinVentasACredito) {
    auto* w = abrir<TFrmRepVentasXFamilia>("AcVentasFamilia");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Ganancias"));
    EXPECT_EQ(w->FraReportePers1->NombreReporte, QStringLiteral("Reporte de Ganancias"));
    EXPECT_TRUE(w->Rbxfamilia->isChecked());
    EXPECT_EQ(w->CmbUsuarios->currentText(), QStringLiteral("Todos"));
    w->CmbUsuarios->setCurrentText(QStringLiteral("Beatriz"));
    // Both filters are set before a single run, so the figure below must satisfy the user filter
    // and the credit filter together.
    w->CBVentasCredito->click();
    w->AcAceptar->trigger();
    // Beatriz sold Galletas (14.80) and, besides the credit note, one Pan (2.50).
    const QString texto = textoPdf(w, QStringLiteral("VentasXFamiliaBeatriz"));
    // 14.80 + 2.50 = 17.30. Refresco, which the family report shows for all users, has to drop
    // out.
    EXPECT_TRUE(texto.contains(QStringLiteral("17.30"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Refresco")));
}

QUVO_MOTORES(FrmRepGananciasClientesTest);

} // namespace
