/*
 * Runs the finance, credit and document reports as a user would: open the window by its action,
 * change a control, accept, print to PDF and search the text. The first test walks a table of
 * reports and forms; the others follow single windows through their opening state, the choice
 * stored by the configuration dialog and the way the next window starts from it. Stored choices
 * are read back with opcion, and warnings are collected in dialogos, where a test can require none
 * or an exact one.
 */
#include "BalanceMes.h"
#include "VentanasReportes.h"
#include "reports/FrmRepBalanceGeneral.h"
#include "reports/FrmRepDiario.h"
#include "reports/FrmRepFlujoEfectivo.h"
#include "reports/FrmRepSaldosClientes.h"
#include "reports/FrmReporteConf.h"
#include "shell/FraReportePers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

namespace {

// The report windows of the finance, credit and document reports over the month of purchases
// and sales with the rows of BalanceMes.h, on 30/11/2026 at 18:00, the administrator logged in.
class FrmRepBalanceCreditosTest : public prueba::VentanaReportePrueba {
protected:
    // The extra rows go through the connection that the base SetUp provides, so they can only be
    // written after it.
    void SetUp() override {
        VentanaReportePrueba::SetUp();
        prueba::escribirBalanceMes(p->cnn);
    }
    // Clicks instead of setting the state, so the handlers of a real click run too. On a check box
    // this toggles: ChkPorVencimiento starts checked, so the SaldosClientes case prints with it
    // off. A wrong control name gives a null pointer here.
    static void elegir(TFrmReporte* w, const char* control) {
        w->findChild<QAbstractButton*>(QString::fromLatin1(control))->click();
    }
    // Reads the table directly, so a test sees what was really stored and not what the dialog
    // displays. The tests use 24 for the cash flow, 25 for the balance sheet and 26 for the
    // customer balances.
    QString opcion(int numero) {
        return valor(QStringLiteral(
                         "SELECT Valor1 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = :o"),
                     {{QStringLiteral("o"), numero}})
            .toString();
    }
};

// Every report of these windows, in each of its forms, run as the user leaves it and printed.
TEST_P(FrmRepBalanceCreditosTest, CadaReporteSeImprimeConSusCifras) {
    // One row per report and form. Each text in textos must be printed and none in ausentes may
    // be; pdf differs in every row, so forms of the same report do not overwrite each other's
    // file.
    const struct {
        const char* accion;
        std::function<void(TFrmReporte*)> preparar;
        const char* pdf;
        QStringList textos, ausentes;
    } casos[] = {
        {"AcRepRemisiones",
         {},
         "Remisiones",
         {"Reporte de Remisiones", "Dulcería Mar", "Beatriz", "23.20", "Remisiones Canceladas",
          "Papelería Río", "15.00"},
         {}},
        // The daily report opens on the logged-in user's own operations.
        {"AcRepDiario",
         {},
         "DiarioAdministrador",
         {"Reporte Diario", "Del 01/nov/2026 al 30/nov/2026", "Nota 20", "Dulcería Mar", "36.40", "Bebidas"},
         {"Papelería Río"}},
        {"AcRepDiario",
         [](TFrmReporte* w) { static_cast<TFrmRepDiario*>(w)->CmbUsuarios->setCurrentIndex(0); },
         "DiarioTodos",
         {"Papelería Río", "Abono", "41.40", "Cancelaciones"},
         {}},
        {"AcFlujoDeEfectivo",
         {},
         "FlujoDeEfectivo",
         {"Flujo de Efectivo", "Del 01/11/2026 al 30/11/2026", "Renta local", "Otros ingresos", "41.40",
          "150.00", "Sin categoría"},
         {}},
        {"AcFlujoDeEfectivo",
         [](TFrmReporte* w) { elegir(w, "RbAntesIva"); },
         "EgrIngIVA",
         {"Egresos/Ingresos con IVA", "Luz", "Venta de cajas", "-$116.00", "Sin categoría"},
         {}},
        // The balance sheet waits for "Aceptar" until the user chooses otherwise.
        {"AcBalanceGeneral",
         {},
         "BalanceGeneral",
         {"Balance General", "Al 30/nov/2026", "Camioneta", "Computadora", "Banorte", "Préstamo", "450.50",
          "18.60"},
         {"Refrigerador"}},
        {"AcSaldosClientes",
         [](TFrmReporte* w) { elegir(w, "ChkPorVencimiento"); },
         "SaldosClientes",
         {"Saldos de Clientes", "Dulcería Mar", "Elena Vega", "11.60", "18.60"},
         {}},
        {"ReportePagosCreditos",
         {},
         "PagosCreditos",
         {"Pagos a Créditos", "Recibo 4", "Anticipo", "Transferencia", "41.40"},
         {}},
        {"AcRepSeguimientoCred",
         {},
         "SeguimientoCredito",
         {"Seguimiento a Créditos", "Nota 20", "Nota 21", "11.60"},
         {"Nota 22"}},
        {"AcRepSeguimientoCred",
         [](TFrmReporte* w) { elegir(w, "Rbxvencimiento"); },
         "SeguimientoCreditoLiquidacion",
         {"Nota 20", "Nota 22", "24.80"},
         {"Nota 21"}},
        {"AcRepApartados",
         {},
         "Apartados",
         {"Reporte de Apartados", "Apartado 1", "Dulcería Mar", "555-0101", "Bebidas"},
         {"Apartado 2"}},
        {"AcRepApartados",
         [](TFrmReporte* w) { elegir(w, "Rbxvencimiento"); },
         "ApartadosVencimiento",
         {"Apartado 2", "Papelería Río"},
         {"Apartado 1"}},
        {"AcRepCambiosMercancia",
         {},
         "CambiosMercancia",
         {"Cambios de Mercancía", "Cambio 1", "Entrada", "Salida", "Galletas", "Beatriz"},
         {}},
        {"AcRepDatosExtras",
         {},
         "DatosExtras",
         {"Reporte de Datos Extras", "Placas ABC-123", "Rojo"},
         {"Diciembre"}},
    };
    for (const auto& c : casos) {
        TFrmReporte* w = abrir<TFrmReporte>(c.accion);
        ASSERT_TRUE(w) << c.accion;
        // An empty std::function throws when called, so rows with {} skip this step and use the
        // window as it opened.
        if (c.preparar)
            c.preparar(w);
        // Needed even for reports that already ran on opening: it applies what preparar changed,
        // and it is what starts the balance sheet, which waits.
        w->AcAceptar->trigger();
        const QString texto = textoPdf(w, QString::fromLatin1(c.pdf));
        for (const QString& esperado : c.textos)
            EXPECT_TRUE(texto.contains(esperado)) << c.pdf << ": " << esperado.toStdString() << "\n"
                                                  << texto.toStdString();
        for (const QString& ausente : c.ausentes)
            EXPECT_FALSE(texto.contains(ausente)) << c.pdf << ": " << ausente.toStdString();
        // Closing here keeps a repeated action, such as AcRepDiario, from meeting the window that
        // the previous row changed.
        EXPECT_TRUE(w->Cerrar());
    }
    // Checked once after the loop, so a warning from any row fails the test, and just the last
    // message is printed.
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
}

TEST_P(FrmRepBalanceCreditosTest, ElBalanceEsperaHastaElegirHoyYSinCuentasSoloAvisa) {
    auto* w = abrir<TFrmRepBalanceGeneral>("AcBalanceGeneral");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Balance General"));
    EXPECT_TRUE(w->PanelAbierto());
    // No prepared pages means that the report has not run, which goes with the panel being open
    // for the user to choose.
    EXPECT_TRUE(w->FraReportePers1->Preparado().pages.empty());
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 30));
    // A balance sheet is taken at a single date, so the second calendar is hidden and the label
    // names one date.
    EXPECT_TRUE(w->Fecha2->isHidden());
    EXPECT_EQ(w->LblDe->text(), QStringLiteral("Fecha:"));

    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración Balance General"));
    ASSERT_EQ(d->Presets.size(), 2);
    auto* hoy = d->findChild<QRadioButton*>(QStringLiteral("RadioButton1"));
    auto* enBlanco = d->findChild<QRadioButton*>(QStringLiteral("RadioButton6"));
    // With nothing stored yet this window starts from the blank choice, unlike the customer
    // balances below, which start from RadioButton1.
    EXPECT_TRUE(enBlanco->isChecked());
    hoy->click();
    // Checked before the dialog closes: the click itself stores the choice.
    EXPECT_EQ(opcion(25), QStringLiteral("Hoy"));
    d->close();
    EXPECT_TRUE(w->Cerrar());

    // The next window runs at once; without the payables table it warns and still reports.
    sql(QStringLiteral("ALTER TABLE TblCtrl_CuentasxPagar RENAME TO TblCtrl_CuentasxPagarFuera"));
    // The user is set again between storing the choice and opening the second window, as a new
    // login would do.
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    auto* otra = abrir<TFrmRepBalanceGeneral>("AcBalanceGeneral");
    ASSERT_TRUE(otra);
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("Atención! No hay cuentas por pagar ni por cobrar")});
    // The stored "Hoy" makes this window run on opening, so its panel is closed and the warning
    // has already been shown.
    EXPECT_FALSE(otra->PanelAbierto());
    const QString texto = textoPdf(otra, QStringLiteral("BalanceGeneralSinCuentas"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Camioneta"))) << texto.toStdString();
    // The comparison is on the full date and time, so only rows stamped exactly 30/11/2026
    // 18:00:00 count, which works because the clock stands still.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Mercancias WHERE Fecha = :f"),
                    {{QStringLiteral("f"), QDateTime(QDate(2026, 11, 30), QTime(18, 0))}})
                  .toInt(),
              4);
}

TEST_P(FrmRepBalanceCreditosTest, LosSaldosCorrenAlAbrirYSinVencimientoNoUsanLaFecha) {
    auto* w = abrir<TFrmRepSaldosClientes>("AcSaldosClientes");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->FraReportePers1->Preparado().pages.empty());
    EXPECT_EQ(w->LblDe->text(), QStringLiteral("Vencidas a la fecha:"));
    EXPECT_TRUE(w->ChkPorVencimiento->isChecked());
    EXPECT_FALSE(w->ChkVendedor->isChecked());
    w->AbrirPanel(true);
    // The date matters only for overdue balances, so the calendar follows the box: the first click
    // disables it, the second enables it again.
    w->ChkPorVencimiento->click();
    EXPECT_FALSE(w->Fecha1->isEnabled());
    w->ChkPorVencimiento->click();
    EXPECT_TRUE(w->Fecha1->isEnabled());

    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->isChecked());
    d->findChild<QRadioButton*>(QStringLiteral("RadioButton6"))->click();
    EXPECT_EQ(opcion(26), QStringLiteral("En Blanco"));
    d->close();

    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    auto* otra = abrir<TFrmRepSaldosClientes>("AcSaldosClientes");
    ASSERT_TRUE(otra);
    EXPECT_TRUE(otra->PanelAbierto());
    // The stored "En Blanco" overrides the default of running on opening, so the panel stays open
    // and there are no pages.
    EXPECT_TRUE(otra->FraReportePers1->Preparado().pages.empty());
    // Reopening its dialog shows the stored choice.
    TFrmReporteConf* d2 = otra->CrearDialogo();
    d2->show();
    EXPECT_TRUE(d2->findChild<QRadioButton*>(QStringLiteral("RadioButton6"))->isChecked());
    d2->close();
}

// A period without sales, credit payments or payments to suppliers shows each of them as zero,
// not as a blank or a lone sign.
TEST_P(FrmRepBalanceCreditosTest, ElFlujoDeUnPeriodoSinMovimientosMuestraCeros) {
    auto* w = abrir<TFrmRepFlujoEfectivo>("AcFlujoDeEfectivo");
    ASSERT_TRUE(w);
    w->Fecha1->setSelectedDate(QDate(2026, 9, 1));
    w->Fecha2->setSelectedDate(QDate(2026, 9, 30));
    w->AcAceptar->trigger();
    const QStringList textos = w->FraReportePers1->Preparado().texts();
    for (const char* t : {"Ventas de contado", "Pagos de créditos recibidos", "Pagos a proveedores"}) {
        // Looks for a text equal to the whole label, not one containing it, and takes the text
        // right after it as its figure. This relies on the template printing each amount directly
        // after its label.
        const auto i = textos.indexOf(QString::fromUtf8(t));
        ASSERT_GE(i, 0) << t;
        // Guards the at(i + 1) below, which would be out of range if the label were the last text.
        ASSERT_LT(i + 1, textos.size()) << t;
        EXPECT_EQ(textos.at(i + 1), QStringLiteral("$0.00")) << t << "\n" << textos.join(u'|').toStdString();
    }
}

TEST_P(FrmRepBalanceCreditosTest, ElDialogoDelFlujoGuardaElPeriodoYEligeEntreSusDosPlantillas) {
    auto* w = abrir<TFrmRepFlujoEfectivo>("AcFlujoDeEfectivo");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FraReportePers1->NombreReporte, QStringLiteral("Reporte de Fujo de Efectivo"));
    EXPECT_TRUE(w->RbFlujo->isChecked());
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración Reporte Flujo de Efectivo"));
    // Unit and quantity are set before the click on "Personalizado", because that click is what
    // stores the period.
    d->CmbTipoCantidadInicial->setCurrentText(QStringLiteral("Semanas"));
    d->SECantidadInicial->setValue(2);
    d->findChild<QRadioButton*>(QStringLiteral("RadioButton5"))->click(); // "Personalizado"
    EXPECT_EQ(opcion(24), QStringLiteral("Personalizado"));

    ASSERT_EQ(d->Plantillas.size(), 2);
    EXPECT_EQ(d->Plantillas[1]->text(), QStringLiteral("Egresos/Ingresos con IVA"));
    d->Plantillas[1]->click();
    // The chosen template is identified by its file name, not by the caption checked above.
    EXPECT_EQ(d->PlantillaElegida(), QStringLiteral("EgrIngIVA"));
    d->close();

    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    auto* otra = abrir<TFrmRepFlujoEfectivo>("AcFlujoDeEfectivo");
    ASSERT_TRUE(otra);
    // Two weeks back from 30/11/2026: 30 - 14 = 16.
    EXPECT_EQ(otra->Fecha1->selectedDate(), QDate(2026, 11, 16));
    EXPECT_FALSE(otra->FraReportePers1->Preparado().pages.empty());
}

QUVO_MOTORES(FrmRepBalanceCreditosTest);

} // namespace
