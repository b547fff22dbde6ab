/*
 * Checks the windows for transfers, shrinkage, expiry dates, adjustments, the customer catalogue
 * and quote follow-up, from the filters they demand to the text they print. The windows with a
 * period are read straight after opening, while the catalogue and the follow-up first refuse an
 * incomplete selection with a message. Two tests change data through the application before
 * reopening or reading a report: one makes a warehouse transfer, the other saves a period in the
 * settings dialog. The clock and the list of dialog messages are shared state, so the order of the
 * steps matters.
 */
#include "VentanasExistencias.h"
#include "platform/core/Clock.h"
#include "products/TraspasosAlmacenes.h"
#include "reports/FrmRepAjustesPorFecha.h"
#include "reports/FrmRepCaducidades.h"
#include "reports/FrmRepCatClientes.h"
#include "reports/FrmRepMermas.h"
#include "reports/FrmRepSeguimientoCot.h"
#include "reports/FrmRepTraspasos.h"
#include "reports/FrmReporteConf.h"
#include "shell/FraReportePers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

class FrmRepMovimientosTest : public prueba::VentanaExistenciasPrueba {};

// Reads the branch view first and then moves the same window to the warehouses' view, which has
// its own destination list and its own refusal.
TEST_P(FrmRepMovimientosTest, LosTraspasosAbrenConElMesYEntreAlmacenesPidenDestinos) {
    auto* w = abrir<TFrmRepTraspasos>("AcReporteTraspasos");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 1));
    EXPECT_EQ(w->Fecha2->selectedDate(), QDate(2026, 11, 30));
    // Nothing has been clicked yet, so this is the text of the run the window made by itself on
    // opening.
    QString texto = textoPdf(w, QStringLiteral("Traspasos"));
    EXPECT_EQ(faltan(texto, {"Reporte de Traspasos", "Traspaso No. 1", "Traspaso No. 2",
                             "Sucursal: Sucursal Centro", "Refresco", "Aceite"}),
              QStringList())
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Traspaso No. 3")));

    // The warehouses are already ticked while the destination group is disabled; the group becomes
    // usable only with RbAlmacenes.
    EXPECT_FALSE(w->xdestino->isEnabled());
    EXPECT_EQ(marcadas(w->LstAlmacenes), QStringList({"Principal", "Almacén D'Angelo", "Bodega"}));
    w->RbAlmacenes->click();
    EXPECT_TRUE(w->xdestino->isEnabled());
    // The list starts fully ticked, so one click on its "all" box clears it and sets up the
    // refusal.
    w->CheckBox2->click();
    EXPECT_TRUE(marcadas(w->LstAlmacenes).isEmpty());
    w->BtnAceptar->click();
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral(
                  "Por favor selecciona el almacen o almacenes que deseas mostrar. Gracias!")});
    EXPECT_TRUE(w->PanelAbierto());

    marcar(w->LstAlmacenes, QStringLiteral("Almacén D'Angelo"));
    w->BtnAceptar->click();
    texto = textoPdf(w, QStringLiteral("TraspasosAlmacenes"));
    // The transfer at 23:59:59 on 30/11/2026 must be listed: the period ends on that day and
    // includes its last second.
    EXPECT_EQ(faltan(texto, {"Reporte de Traspasos entre Almacenes", "Almacén Destino: Almacén D'Angelo",
                             "Aceite", "30/11/2026 23:59:59", "Usuario: Administrador"}),
              QStringList())
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Refresco")));
    // Still the one message from the refusal, so the good run added none.
    EXPECT_EQ(dialogos.messages().size(), 1);
}

// A transfer between warehouses made today is not a transfer between branches, the view the report
// opens on: that view says it has nothing and where the transfer is; the warehouses' view lists it,
// and says so too when the ticked destinations received nothing.
TEST_P(FrmRepMovimientosTest, UnTraspasoEntreAlmacenesSeVeYLaVistaVaciaLoDice) {
    // The clock is moved before the transfer is made and before the window opens, so both work
    // with the same day and the window's month is January 2027.
    platform::Clock::set(QDateTime(QDate(2027, 1, 14), QTime(10, 30)));
    // The month's transfers were written without their counter: it goes on after them.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = (SELECT MAX(Id) + 1 FROM "
                       "Tbl_App_SaldosTraspasosAlmacenes) WHERE Id = 27"));
    // The first warehouse is the origin and the second the destination: two Pan go from "Almacén
    // D'Angelo" to Principal, and the report later prints "Almacén Destino: Principal". The
    // apostrophe in the origin's name has to reach the report intact.
    const TResultadoTraspaso hecho = TTraspasosAlmacenes(*p).Traspasar(
        {2, QStringLiteral("Almacén D'Angelo")}, {0, TTraspasosAlmacenes::kPrincipal},
        {{2, QStringLiteral("Pan"), 2}});
    // Without a stored transfer the branch view would be empty anyway, and the first check below
    // would prove nothing.
    ASSERT_TRUE(hecho.Id);

    auto* w = abrir<TFrmRepTraspasos>("AcReporteTraspasos");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2027, 1, 1));
    QString texto = textoPdf(w, QStringLiteral("TraspasosVacio"));
    EXPECT_EQ(faltan(texto, {"No hay información para mostrar", "Entre Almacenes"}), QStringList())
        << texto.toStdString();

    w->RbAlmacenes->click();
    w->BtnAceptar->click();
    texto = textoPdf(w, QStringLiteral("TraspasosHechos"));
    EXPECT_EQ(faltan(texto, {"Almacén Destino: Principal", "Almacén D'Angelo", "Pan", "14/01/2027 10:30:00"}),
              QStringList())
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("No hay información"))) << texto.toStdString();

    // Clears the destinations and ticks Bodega alone. The period and the view stay as they were,
    // so only the destination filter can empty the report.
    w->CheckBox2->click();
    marcar(w->LstAlmacenes, QStringLiteral("Bodega"));
    w->BtnAceptar->click();
    texto = textoPdf(w, QStringLiteral("TraspasosOtroDestino"));
    // The notice depends on the view: the branch view pointed to "Entre Almacenes", while this one
    // speaks of the chosen warehouses.
    EXPECT_EQ(faltan(texto, {"No hay información para mostrar", "almacenes elegidos"}), QStringList())
        << texto.toStdString();
    // An empty result is explained inside the report itself, so no dialog may have appeared in any
    // of the three runs.
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
}

// Follows one setting all the way: clicked in the dialog, stored in the database, and used by the
// next window that opens.
TEST_P(FrmRepMovimientosTest, ElDialogoDeTraspasosGuardaHoyParaLaSiguienteVentana) {
    auto* w = abrir<TFrmRepTraspasos>("AcReporteTraspasos");
    ASSERT_TRUE(w);
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración Reporte de Traspasos"));
    ASSERT_EQ(d->PageControl1->count(), 2);
    ASSERT_EQ(d->Plantillas.size(), 2);
    EXPECT_EQ(d->Plantillas[1]->text(), QStringLiteral("Entre Almacenes"));
    d->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->click(); // "Hoy"
    d->close();
    // The choice is looked up after the dialog has closed. It is stored per user and per option,
    // here user 1 and option 20, as the text "Hoy" and not as an index.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Valor1 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = 20"))
            .toString(),
        QStringLiteral("Hoy"));
    // The same user is set again between saving and reopening, so the second window has to start
    // from what was saved for user 1.
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    auto* otra = abrir<TFrmRepTraspasos>("AcReporteTraspasos");
    ASSERT_TRUE(otra);
    // Today is 30 November 2026 in this test, so "Hoy" moves the start from the 1st to the 30th.
    EXPECT_EQ(otra->Fecha1->selectedDate(), QDate(2026, 11, 30));
    // Today holds the transfer of 23:59:59.
    const QString texto = textoPdf(otra, QStringLiteral("TraspasosHoy"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Traspaso No. 2"))) << texto.toStdString();
    // Transfer 1 is in the report for the whole month, so its absence shows that the shorter
    // period was really applied.
    EXPECT_FALSE(texto.contains(QStringLiteral("Traspaso No. 1")));
}

// These three windows print without any selection from the user, so one loop can check title,
// report name and text for all of them.
TEST_P(FrmRepMovimientosTest, MermasCaducidadesYAjustesAbrenConElMes) {
    struct Caso {
        const char* accion;
        const char* titulo;
        QStringList textos;
    };
    const Caso casos[] = {
        {"AcRepMermas",
         "Reporte de Mermas",
         {"Reporte de Mermas", "Borrado", "Bebidas", "Refresco", "-$10.00", "Panadería", "$2.50",
          "Total General:", "-$11.50"}},
        {"AcRepCaducidades",
         "Reporte de Caducidades",
         {"Reporte de Caducidades", "L-01", "15 nov 2026", "L-02"}},
        {"AcRepAjustesPorFecha",
         "Reporte de Ajustes por Fecha",
         {"De 01/11/2026 00:00:00 A: 30/11/2026 23:59:59", "Aceite", "$11.00", "$26.00", "Pan blanco",
          "Total General:"}},
    };
    for (const Caso& c : casos) {
        auto* w = abrir<TFrmReporte>(c.accion);
        ASSERT_TRUE(w) << c.accion;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(w->FraReportePers1->NombreReporte, QString::fromUtf8(c.titulo));
        EXPECT_EQ(w->Descripcion().Opcion != nullptr, true);
        // The action's name also names the PDF, which gives each of the three rows a different
        // one.
        const QString texto = textoPdf(w, QString::fromLatin1(c.accion));
        EXPECT_EQ(faltan(texto, c.textos), QStringList()) << c.accion << "\n" << texto.toStdString();
    }
}

// The window opens with its panel open and no category ticked, so the first run is refused and the
// selection is made afterwards.
TEST_P(FrmRepMovimientosTest, ElCatalogoDeClientesPideCategoriasConUnError) {
    auto* w = abrir<TFrmRepCatClientes>("ReporteClientes");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->PanelAbierto());
    EXPECT_EQ(marcadas(w->LstCategorias), QStringList());
    w->BtnAceptar->click();
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("Por favor selecciona las categorías a mostrar!")});
    w->CheckBox1->click();
    // Switches the order to Id. By name Abel would come before Ana, so the last check can only
    // pass if this option took effect.
    w->RadioButton2->click();
    w->BtnAceptar->click();
    const QString texto = textoPdf(w, QStringLiteral("CatClientes"));
    EXPECT_EQ(faltan(texto, {"Catálogo de Clientes", "Mayoristas", "Ana López", "Abel Ríos", "Menudeo",
                             "Elena Vega", "Av. Juárez 10"}),
              QStringList())
        << texto.toStdString();
    // Bruno must stay out of this catalogue even after CheckBox1 has ticked the categories.
    EXPECT_FALSE(texto.contains(QStringLiteral("Bruno")));
    // By Id: Ana (1) before Abel (6).
    EXPECT_LT(texto.indexOf(QStringLiteral("Ana López")), texto.indexOf(QStringLiteral("Abel Ríos")));
}

// Two filters are needed, status and salesperson. The test leaves out each in turn and expects a
// different message, then checks that both narrow the report.
TEST_P(FrmRepMovimientosTest, ElSeguimientoPideEstadosYVendedoresYMuestraLosComentarios) {
    auto* w = abrir<TFrmRepSeguimientoCot>("AcSegCot");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ChkTodos->isChecked());
    EXPECT_EQ(marcadas(w->LstVendedores), QStringList({"Carlos Méndez", "Diana Ruiz"}));
    // All the salespeople are ticked at this point, so the missing part is the status.
    w->BtnAceptar->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona una opción"));

    // Unticking a salesperson by hand filters nothing while "Seleccionar Todos" stays ticked.
    w->ChkActivas->click();
    w->ChkCanceladas->click();
    // marcar() flips an entry, so Carlos, who started ticked, is now clear and only Diana remains.
    // ChkTodos is still on and overrides the list.
    marcar(w->LstVendedores, QStringLiteral("Carlos Méndez"));
    w->BtnAceptar->click();
    QString texto = textoPdf(w, QStringLiteral("SeguimientoCot"));
    EXPECT_EQ(faltan(texto, {"Seguimiento de Cotizaciones", "Cot. Fiesta", "Ana López", "Llamar el lunes",
                             "Pide descuento", "Enviada por correo", "Cot. Escuela", "Ya compró en otro lado",
                             "Comentarios"}),
              QStringList())
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Cot. Boda")));

    // With "Seleccionar Todos" unticked the list is the filter: none ticked is refused.
    w->ChkTodos->click();
    // Diana's tick was left over from the step above. The refusal shows that turning ChkTodos off
    // also cleared the list.
    w->BtnAceptar->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Por favor selecciona los vendedores que deseas mostrar, gracias!"));
    EXPECT_TRUE(w->AcAceptar->isEnabled());
    marcar(w->LstVendedores, QStringLiteral("Diana Ruiz"));
    // Adds a status to the two chosen earlier, which remain ticked; nothing in this test clears
    // them.
    w->ChkPostergadas->click();
    w->BtnAceptar->click();
    texto = textoPdf(w, QStringLiteral("SeguimientoDiana"));
    EXPECT_EQ(faltan(texto, {"Cot. Oficina", "Bruno Díaz", "Diana Ruiz"}), QStringList())
        << texto.toStdString();
    // "Cot. Fiesta" was printed under the statuses that are still on, so only the salesperson
    // filter can have removed it.
    EXPECT_FALSE(texto.contains(QStringLiteral("Cot. Fiesta")));
}

QUVO_MOTORES(FrmRepMovimientosTest);

} // namespace
