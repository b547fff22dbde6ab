// The settings window driven as the owner would: pages, the save, the printing choices up to the
// ticket's printing, the users page and the scale test.
#include "admin/FrmConfiguracion.h"
#include "admin/RegistrarAdmin.h"
#include "platform/core/Clock.h"
#include "platform/crypto/PasswordHash.h"
#include "report/SalidaFalsa.h"
#include "sales/BasculaFalsa.h"
#include "sales/ImpresionNota.h"
#include "sales/PantallaPrueba.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The tests open the settings window from the main window or build it directly, change its
// controls as a user would and accept. They then look in two places: the running context and a
// second one loaded afresh from the database, so a value that only reached memory is caught.
// Printing, dialogs and the scale are replaced by fakes that record what they were given. Answers
// and replies for those fakes are queued before the click that needs them, because the click does
// not return until the work is done.
class FrmConfiguracion : public prueba::PrincipalPrueba {
protected:
    // Passing the registration to the base makes the admin actions, such as AcConfigGeneral,
    // available in the main window.
    FrmConfiguracion() : PrincipalPrueba(RegistrarAdmin) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        // The fake output exists from here until just before the base's TearDown. Its two names
        // are the only printers the window can offer, so "Laser" can be chosen and "Epson Oficina"
        // cannot.
        salida = std::make_unique<prueba::SalidaFalsa>();
        salida->impresoras = {QStringLiteral("Ticket80"), QStringLiteral("Laser")};
    }
    void TearDown() override {
        salida.reset();
        PrincipalPrueba::TearDown();
    }
    // Opens the window through its menu action. The result is null if no window appeared, so
    // callers assert it before use.
    TFrmConfiguracion* abrir() {
        mostrarActiva();
        ejecutar("AcConfigGeneral");
        auto* v = p->findChild<TFrmConfiguracion*>();
        EXPECT_TRUE(v);
        return v;
    }
    // Shows a page as its navigator entry does, laid out before it is clicked.
    static void pagina(QAction* a) {
        a->trigger();
        // Qt posts layout work for later; delivering it now, for all objects, gives the page its
        // real positions before a click is aimed at one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // A box is clicked on its mark: a wide box does not answer beyond its caption.
    static void marcar(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
    template <class T> static T* control(QWidget* v, const char* nombre) {
        auto* c = v->findChild<T*>(QString::fromLatin1(nombre));
        // This is an EXPECT because an ASSERT returns without a value and so cannot be used in a
        // function that returns one. Callers still get null for a missing control.
        EXPECT_TRUE(c) << nombre;
        return c;
    }
    // Saves a picture for people to look at. Only the saving is checked, not what the picture
    // shows.
    void foto(QWidget* w, const char* nombre) {
        w->resize(1000, 720);
        const QString archivo = carpetaSalida() + QStringLiteral("/%1.png").arg(QString::fromLatin1(nombre));
        EXPECT_TRUE(w->grab().save(archivo)) << archivo.toStdString();
    }
    std::unique_ptr<prueba::SalidaFalsa> salida;
};

TEST_P(FrmConfiguracion, UnaSolaVentanaYCadaPaginaSeGuarda) {
    // The starting values are kept because the boxes below are toggled: the expected result is 1
    // minus what was there.
    const int inventarios = p->ConfInventarios, grafica = p->ConfVenGraAct;
    TFrmConfiguracion* v = abrir();
    ASSERT_TRUE(v);
    // Running the action a second time has to bring back the open window and not make another.
    ejecutar("AcConfigGeneral");
    EXPECT_EQ(p->findChildren<TFrmConfiguracion*>().size(), 1);
    EXPECT_TRUE(p->ConfOpen);

    pagina(v->AcDatosGenerales);
    teclear(control<QLineEdit>(v, "Edit1"), QStringLiteral("Tlapalería El Tornillo"));
    teclear(control<QLineEdit>(v, "TxtActEco"), QStringLiteral("4661"));
    foto(v, "FrmConfiguracionDatos");
    pagina(v->AcPantallas);
    teclear(control<QLineEdit>(v, "TxtLimiteEfe"), QStringLiteral("2500"));
    // An empty quantity box must not stop the save further down.
    v->TxtCantDefault->clear();
    marcar(control<QCheckBox>(v, "ChkVenGra"));
    // Summing repeated products is written at once and also sets the flag that no loading reads.
    auto* sumar = control<QCheckBox>(v, "Chksumar");
    // Two clicks go through both states and leave the box as it was found.
    for (int vez = 0; vez < 2; ++vez) {
        marcar(sumar);
        EXPECT_EQ(p->ConfSumaAgregados, sumar->isChecked() ? 1 : 0);
        EXPECT_EQ(p->ConfSumarProductos, sumar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    pagina(v->AcInventarios);
    marcar(control<QCheckBox>(v, "ChkInventarios"));
    // An immediate box writes at once, even if the window is cancelled later.
    marcar(control<QCheckBox>(v, "ChkCodRep"));
    // The context has changed before Accept is pressed, unlike the values of the other boxes on
    // the page.
    EXPECT_EQ(p->ConfPermRep, 1);
    pagina(v->AcBascula);
    v->CmbBasModelo->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it to make the model fill in its parameters.
    emit v->CmbBasModelo->activated(1);
    EXPECT_EQ(v->TxtBasByt->text(), QStringLiteral("7"));
    EXPECT_EQ(v->TxtBasDS->text(), QStringLiteral("W"));

    v->AcAceptar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Datos guardados correctamente, gracias!"));
    // A second context read from the database shows what was really stored.
    auto cargado = inst->abrir();
    // The two pointers have different types, and a braced list needs a single one, hence the casts
    // to the common base.
    for (const TContexto* c :
         {static_cast<const TContexto*>(p.get()), static_cast<const TContexto*>(cargado.get())}) {
        EXPECT_EQ(c->ConfNombreEmpresa, QStringLiteral("Tlapalería El Tornillo"));
        EXPECT_EQ(c->ConfActEco, QStringLiteral("4661"));
        EXPECT_DOUBLE_EQ(c->ConfLimiteEfectivo, 2500);
        // The click inverted the flag, so the test holds whether the installation starts with it
        // on or off.
        EXPECT_EQ(c->ConfVenGraAct, 1 - grafica);
        EXPECT_EQ(c->ConfInventarios, 1 - inventarios);
        EXPECT_EQ(c->ConfPermRep, 1);
        EXPECT_EQ(c->ConfBasModelo, QStringLiteral("1"));
        EXPECT_EQ(c->ConfBasByt, QStringLiteral("7"));
    }

    // A bad number on one page: nothing is written and the user is told which.
    pagina(v->AcEtiquetasEAN);
    // The validator is removed so that the check made by the save itself is the one that meets
    // "13x".
    control<QLineEdit>(v, "PLULong")->setValidator(nullptr);
    control<QLineEdit>(v, "PLULong")->setText(QStringLiteral("13x"));
    // A good change on another page goes along with the bad number, to show that the save is all
    // or nothing.
    teclear(control<QLineEdit>(v, "Edit1"), QStringLiteral("No debe guardarse"));
    v->AcAceptar->trigger();
    // The message must quote the caption of the box, so the user can find it among the pages.
    EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("\"Logitud del Código\"")))
        << dialogos.lastMessage().toStdString();
    // The fresh context still has the earlier company name, so the good change was not written
    // either.
    EXPECT_EQ(inst->abrir()->ConfNombreEmpresa, QStringLiteral("Tlapalería El Tornillo"));
    v->AcCancelar->trigger();
    // The closed window is released here, before checking that the flag that marks it as open has
    // been cleared.
    liberarCerradas();
    EXPECT_FALSE(p->ConfOpen);
}

TEST_P(FrmConfiguracion, LaImpresionElegidaLlegaAlTicket) {
    // A printer that this workstation does not have: shown unchosen and kept.
    platform::db::exec(
        p->cnn2, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'Epson Oficina' WHERE Id = 66"));
    // The row and the context are both set, so the running program and the stored settings agree
    // on the missing printer when the window opens.
    p->ConfNImpVentaCredito = QStringLiteral("Epson Oficina");
    // The same for a tax regime no longer in the list.
    p->ConfRegimen = QStringLiteral("999 Régimen antiguo");
    TFrmConfiguracion* v = abrir();
    ASSERT_TRUE(v);
    // Index -1 is a combo box with nothing chosen. The save must not take it for an empty choice,
    // as the checks after it show.
    EXPECT_EQ(v->Edit34->currentIndex(), -1);
    pagina(v->AcTickets);
    foto(v, "FrmConfiguracionTickets");
    auto* credito = control<QComboBox>(v, "TxtImpVentaCredito");
    EXPECT_EQ(credito->currentIndex(), -1);

    auto* imprimir = control<QCheckBox>(v, "ChkHVenta");
    // A click toggles, so it is made only when the box is off.
    if (!imprimir->isChecked())
        marcar(imprimir);
    ASSERT_TRUE(imprimir->isChecked());
    control<QRadioButton>(v, "ChkLaserventa")->setChecked(true);
    auto* impresora = control<QComboBox>(v, "txtimpventa");
    impresora->setCurrentIndex(impresora->findText(QStringLiteral("Laser")));
    // As with the scale's model, activated has to be emitted by hand after the index is set.
    emit impresora->activated(impresora->currentIndex());
    auto* copias = control<QComboBox>(v, "CmbCVenta");
    // The list starts at one copy, so index 1 is the two copies expected below.
    copias->setCurrentIndex(1);
    emit copias->activated(1);
    control<QCheckBox>(v, "ChkEfectivoPre")->setChecked(false);
    // The credit-sale ticket on sheets is stored as 0.
    control<QRadioButton>(v, "ChkLaserVentaCredito")->setChecked(true);
    v->AcAceptar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Datos guardados correctamente, gracias!"));

    auto cargado = inst->abrir();
    // Neither old value could be shown, and both have to come through the save untouched.
    EXPECT_EQ(p->ConfRegimen, QStringLiteral("999 Régimen antiguo"));
    EXPECT_EQ(cargado->ConfNImpVentaCredito, QStringLiteral("Epson Oficina"));
    EXPECT_EQ(cargado->ConfImpVentaCredito, 0);
    // The settings come from the reloaded context, so this covers the whole way from the box
    // through the database to the printing.
    const TAjustesImpresion a = TImpresionNota(*cargado).AjustesNotaVenta({});
    // Format 2 is the sheet, chosen above with the radio button.
    EXPECT_EQ(a.Formato, 2);
    EXPECT_EQ(a.Impresora, QStringLiteral("Laser"));
    EXPECT_EQ(a.Copias, 2);
    EXPECT_EQ(a.Modo, 1);
    // Printed: two copies on the chosen printer, from the sheet template.
    dialogos.queueYes();
    // The answer is queued first because any question is asked inside this call.
    TImpresionNota(*cargado).ImprimeNotaVenta(1, {});
    // Each copy reaches the output as a print job of its own, so two copies are two entries.
    ASSERT_EQ(salida->impresiones.size(), 2u);
    for (const auto& i : salida->impresiones) {
        EXPECT_EQ(i.impresora, QStringLiteral("Laser"));
        EXPECT_EQ(i.reporte.name, QStringLiteral("NotaLaser"));
    }
}

// The notice of a workstation without a printer names the settings page where the owner
// really chooses each document's printer.
TEST_P(FrmConfiguracion, ElAvisoSinImpresoraNombraLaPaginaDeLasImpresoras) {
    // There is no default printer and the sale's printer name is cleared below, so the ticket has
    // nowhere to go, although printing is switched on with one copy.
    salida->sinPredeterminada = true;
    p->ConfImpVenta = 1;
    p->ConfNImpVenta.clear();
    p->ConfCImpVenta = 1;
    p->ConfHImpVenta = 1;
    TImpresionNota(*p).ImprimeNotaVenta(1, {});
    EXPECT_TRUE(salida->impresiones.empty());
    // There must be exactly one notice; the next line takes the first without looking for it.
    ASSERT_EQ(dialogos.messages().size(), 1);
    const QString aviso = dialogos.messages().first();
    const QString menu = QStringLiteral("Configuración General > ");
    const qsizetype desde = aviso.indexOf(menu);
    // indexOf gives -1 when the menu path is missing, and the name cut out below would then be
    // meaningless.
    ASSERT_GE(desde, 0) << aviso.toStdString();
    // The page name is what stands between "Configuración General > " and the next full stop.
    const QString nombre = aviso.mid(desde + menu.size()).section(QLatin1Char('.'), 0, 0);

    TFrmConfiguracion* v = abrir();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Configuración General"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QToolButton* entrada = nullptr;
    // The entry is looked up by the text the user reads, so renaming the page without changing the
    // notice fails here.
    for (QToolButton* b : v->findChild<QWidget*>(QStringLiteral("Panel50"))->findChildren<QToolButton*>())
        if (b->text() == nombre)
            entrada = b;
    ASSERT_NE(entrada, nullptr) << "no settings page is called " << nombre.toStdString();
    QTest::mouseClick(entrada, Qt::LeftButton);
    // It is not enough that the page exists: the printer boxes of four documents have to be on the
    // page that the click brought up.
    for (const char* caja : {"txtimpventa", "TxtImpVentaCredito", "txtimpcorte", "TxtImpTraspaso"})
        EXPECT_TRUE(v->Paginas->currentWidget()->isAncestorOf(control<QComboBox>(v, caja))) << caja;
}

// Each "Modificar …" button opens the designer on the template its document prints with, in
// both formats.
TEST_P(FrmConfiguracion, CadaBotonDeDisenoAbreSuPlantilla) {
    TFrmConfiguracion* v = abrir();
    ASSERT_TRUE(v);
    pagina(v->AcTickets);
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(v->Impresiones.isEmpty());
    for (const TTabImpresion& t : v->Impresiones) {
        // Each document is tried once per format. A missing format button is null, and the
        // template then has the bare base name.
        for (QRadioButton* formato : {t.Mini, t.Laser}) {
            if (!t.Imprimir->isChecked())
                t.Imprimir->click(); // the button answers only while the document prints
            if (formato)
                formato->setChecked(true);
            QString ruta, error;
            // The inner function reads the designer while it is on screen and copies out what is
            // needed, so nothing is asked of the window after the click returns.
            EXPECT_TRUE(prueba::alMostrarse<TFrmDisenador>(
                [&](TFrmDisenador* d) {
                    ruta = d->Ruta();
                    error = d->LblError->text();
                },
                [&] { t.Disenar->click(); }))
                << t.Base.toStdString() << " " << dialogos.lastMessage().toStdString();
            // The file name is the base plus the format: with the sheet button, a base of Nota
            // gives NotaLaser.xml.
            const QString esperado = formato ? t.Base + (formato == t.Mini ? "Mini" : "Laser") : t.Base;
            // The slash before the name stops a longer name with the same ending from matching.
            EXPECT_TRUE(ruta.endsWith(QStringLiteral("/%1.xml").arg(esperado))) << ruta.toStdString();
            // A shop with no documents yet still gets every dataset and field its template names.
            EXPECT_TRUE(error.isEmpty()) << esperado.toStdString() << ": " << error.toStdString();
        }
    }
}

// The designer shows each document with the first stored one of its kind, under the names its
// printing uses, so fields are placed against real rows.
TEST_P(FrmConfiguracion, ElDisenadorRecibeLosDatosDeSuDocumento) {
    using prueba::insertar;
    // One moment is used for all the rows, so they also fall within the current day that the cut
    // reports on.
    const QDateTime hoy = platform::Clock::now();
    auto& cnn = p->cnn;
    // Turns the literal table name into a QString and leaves the rows below short.
    const auto fila = [&](const char* tabla, QVariantMap campos) {
        insertar(cnn, QString::fromLatin1(tabla), campos);
    };
    // The lines of the sale, the layaway and the transfer refer to code 1, so the product is
    // stored before them.
    prueba::insertarProducto(cnn, 1);
    // Two sales: the first one stored is the sample.
    for (const auto& [nota, nombre] : {std::pair{5, "Martillo de uña"}, std::pair{9, "No es la primera"}}) {
        fila("Tbl_App_Saldos", {{"Id", nota}, {"Fecha", hoy}, {"Total", 150.0}, {"Tipo", "Venta"}});
        fila("Tbl_App_Kardex", {{"Saldo", nota},
                                {"Codigo", 1},
                                {"Nombre", QString::fromUtf8(nombre)},
                                {"Cantidad", 1.0},
                                {"Total", 150.0},
                                {"Fecha", hoy},
                                {"Tipo", "Venta"}});
    }
    fila("Tbl_App_SaldosCredito", {{"Id", 3}, {"Cantidad", 80.0}, {"Fecha", hoy}});
    fila("Tbl_App_KardexRetiros", {{"Responsable", "Doña Lupe"}, {"Cantidad", 50.0}, {"Fecha", hoy}});
    fila("Tbl_App_SaldosApartados", {{"Id", 4}, {"Total", 300.0}, {"Fecha", hoy}});
    fila("Tbl_App_KardexApartados",
         {{"Saldo", 4}, {"Codigo", 1}, {"Nombre", "Pala cuadrada"}, {"Cantidad", 1.0}, {"Fecha", hoy}});
    fila("Tbl_App_SaldosRemisiones", {{"Id", 6}, {"Fecha", hoy}});
    fila("Tbl_App_KardexRemisiones",
         {{"Saldo", 6}, {"Codigo", "1"}, {"Nombre", "Clavo 2 pulgadas"}, {"Cantidad", 1.0}, {"Fecha", hoy}});
    // The transfer below names branch 2 as its destination, so the branch is stored first.
    fila("Tbl_App_Sucursales", {{"Id", 2}, {"Sucursal", "Sucursal Centro"}});
    fila("Tbl_App_SaldosTraspasos", {{"Id", 7}, {"Fecha", hoy}, {"Cliente", 2}});
    fila("Tbl_App_KardexTraspasos", {{"Saldo", 7},
                                     {"Codigo", 1},
                                     {"Nombre", "Serrucho"},
                                     {"Cantidad", 1.0},
                                     {"Fecha", hoy},
                                     {"Vendedor", 2}});
    // A quote takes its lines from the ticket in progress, so this row has no sale or balance of
    // its own.
    fila("Tbl_Tmp_Ticket", {{"Codigo", 1}, {"Nombre", "Lija del 80"}, {"Cantidad", 3.0}, {"Fecha", hoy}});
    // A quote template of the shop's own, and one for exchange vouchers, which have no factory
    // template.
    for (const auto& [nombre, variable] :
         {std::pair{"CotizacionMini", "Usuario"}, std::pair{"ValeCambio", "Id"}}) {
        // The path comes from the printing code itself, so the designer opens the very file
        // written here.
        QFile f(TImpresion(*p).RutaPlantilla(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The marker is replaced by the variable, which puts [Usuario] in one template and [Id] in
        // the other.
        f.write(QStringLiteral(R"(<report><page size="A4" margin="10"/><band kind="title" height="8">)"
                               R"(<text x="0" y="0" width="190" height="6">[%1]</text></band></report>)")
                    .arg(QString::fromLatin1(variable))
                    .toUtf8());
    }

    // When campo is null the case checks only that the dataset is there, without reading a row
    // from it.
    struct Caso {
        const char *boton, *dataset, *campo;
        QString esperado;
    };
    // Some buttons share a sample: BitBtn6 and BitBtn11 both show the first sale, and Editar and
    // BitBtn8 the same withdrawal. The other expected texts are distinct, so a button given
    // another document's data does not pass.
    const Caso casos[] = {
        {"BitBtn6", "Fdata", "Nombre", QStringLiteral("Martillo de uña")},
        {"BitBtn11", "Fdata", "Nombre", QStringLiteral("Martillo de uña")},
        {"BitBtn7", "FDDatosCot", "Nombre", QStringLiteral("Lija del 80")},
        {"BitBtn9", "FdSaldosCredito", "Id", QStringLiteral("3")},
        {"Editar", "FDRetiros", "Responsable", QStringLiteral("Doña Lupe")},
        {"BitBtn8", "FDRetiros", "Responsable", QStringLiteral("Doña Lupe")}, // today's cut
        {"BitBtn10", "Fdata", "Nombre", QStringLiteral("Pala cuadrada")},
        {"BitBtn12", "Fdata", "Nombre", QStringLiteral("Clavo 2 pulgadas")},
        {"BitBtn13", "Fdata", "Nombre", QStringLiteral("Serrucho")},
        {"BitBtn16", "FDDatosEmpresa", nullptr, {}},
    };
    TFrmConfiguracion* v = abrir();
    ASSERT_TRUE(v);
    pagina(v->AcTickets);
    // All tabs are prepared before any button is pressed: the document must be set to print for
    // its button to answer, and the small format is the one for which a quote template was
    // written.
    for (const TTabImpresion& t : v->Impresiones) {
        if (!t.Imprimir->isChecked())
            t.Imprimir->click();
        t.Mini->setChecked(true);
    }
    for (const Caso& c : casos) {
        // Declared inside the loop, so data left by one button cannot satisfy the next.
        platform::report::ReportData datos;
        QString error;
        auto* boton = control<QPushButton>(v, c.boton);
        ASSERT_TRUE(boton);
        EXPECT_TRUE(prueba::alMostrarse<TFrmDisenador>(
            [&](TFrmDisenador* d) {
                // The datasets are copied while the designer exists, because they are examined
                // after it has closed.
                datos = d->Datos();
                error = d->LblError->text();
            },
            [&] { boton->click(); }))
            << c.boton << " " << dialogos.lastMessage().toStdString();
        EXPECT_TRUE(error.isEmpty()) << c.boton << ": " << error.toStdString();
        const platform::report::Dataset* d = datos.dataset(QString::fromLatin1(c.dataset));
        // A missing dataset ends the test here, since the lines below dereference it.
        ASSERT_TRUE(d) << c.boton << " " << c.dataset;
        if (c.campo) {
            // Row 0 is read only once it is known to exist.
            ASSERT_GT(d->rowCount(), 0) << c.boton;
            EXPECT_EQ(d->value(0, QString::fromLatin1(c.campo)).toString(), c.esperado) << c.boton;
        }
    }
}

TEST_P(FrmConfiguracion, UsuariosDerechosYPerfiles) {
    int aplicados = 0;
    // The window is built directly with a callback that counts how often the main window would be
    // told to apply the rights again.
    TFrmConfiguracion v(*p, [&aplicados] { ++aplicados; });
    v.AcUsuarios->trigger();
    foto(&v, "FrmConfiguracionUsuarios");
    QTest::mouseClick(v.BitBtn2, Qt::LeftButton);
    // While a new user is being typed the label is shown and the rights panel hidden, because
    // there is no stored user yet to give rights to.
    EXPECT_TRUE(v.Label25->isVisibleTo(&v));
    EXPECT_FALSE(v.Panel3->isVisibleTo(&v));
    // The new row is the current one after the click, and its number is kept because the selection
    // moves later.
    const int fila = v.GridUsuarios->currentRow();
    v.GridUsuarios->item(fila, 0)->setText(QStringLiteral("Pedro Cajero"));
    v.GridUsuarios->item(fila, 1)->setText(QStringLiteral("pedro"));
    v.GridUsuarios->item(fila, 2)->setText(QStringLiteral("clave1"));
    // Return is what stores the row; filling in the cells alone does not finish the entry.
    tecla(v.GridUsuarios, Qt::Key_Return);
    EXPECT_FALSE(v.Label25->isVisibleTo(&v));
    EXPECT_TRUE(v.GridUsuarios->item(fila, 2)->text().isEmpty()) << "the password is never shown";
    const int id = valor(QStringLiteral("SELECT Id FROM Tbl_App_Usuarios WHERE Usuario = 'pedro'")).toInt();
    // Id 1 is the owner, so a new user must have a higher one. A user that was not found would
    // read as 0 and stop here too.
    ASSERT_GT(id, 1);
    // The column must hold a hash of the typed password and not the text itself.
    EXPECT_TRUE(
        platform::isPasswordHash(valor(QStringLiteral("SELECT Password FROM Tbl_App_Usuarios WHERE Id = :id"),
                                       {{QStringLiteral("id"), id}})
                                     .toString()));

    // A top-level module checked for the new user is a right, and the main window re-applies.
    ASSERT_GT(v.ChkModulos->count(), 0);
    QListWidgetItem* modulo = v.ChkModulos->item(0);
    // Ticking the module writes the right at once, without Accept. The count of exactly 1 also
    // shows that storing the user had not called the callback.
    modulo->setCheckState(Qt::Checked);
    EXPECT_EQ(aplicados, 1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = :u AND Modulo = :m"),
              {{QStringLiteral("u"), id}, {QStringLiteral("m"), modulo->data(Qt::UserRole)}})
            .toInt(),
        1);

    // A profile from this user, applied to the owner's rights page; the owner cannot be deleted.
    dialogos.queueText(QStringLiteral("Cajeros"));
    QTest::mouseClick(v.Button1, Qt::LeftButton);
    ASSERT_EQ(v.LstPerfiles->count(), 1);
    v.GridUsuarios->setCurrentCell(0, 0);
    // The same order by name tells which user is in the first row. The refusal to delete is tried
    // only when that user is the owner, since anyone else could be deleted.
    const int dueno = valor(QStringLiteral("SELECT Id FROM Tbl_App_Usuarios ORDER BY Nombre, Id")).toInt();
    if (dueno == 1) {
        QTest::mouseClick(v.BitBtn3, Qt::LeftButton);
        EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("¡No puedes borrar este usuario!"));
    }
    // A profile exists but none is selected, so the button must ask for one and not take the only
    // entry.
    QTest::mouseClick(v.Button2, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un perfil, gracias!"));
}

TEST_P(FrmConfiguracion, UnUsuarioSinPasswordOConElNombreDeOtroNoSeGuarda) {
    TFrmConfiguracion v(*p, [] {});
    v.AcUsuarios->trigger();
    QTest::mouseClick(v.BitBtn2, Qt::LeftButton);
    const int fila = v.GridUsuarios->currentRow();
    // Counted after the new row was opened in the grid, so the stored row adds exactly one.
    const int usuarios = valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Usuarios")).toInt();
    const QString loginDueno =
        valor(QStringLiteral("SELECT Usuario FROM Tbl_App_Usuarios WHERE Id = 1")).toString();
    // The refusals come first because a stored user ends the editing that all three cases share.
    const struct {
        QString usuario;
        QString password;
        QString mensaje; // empty: stored
    } casos[] = {
        {QStringLiteral("pedro"), QString(),
         QStringLiteral("Por favor captura el password del usuario, gracias!")},
        {loginDueno.toUpper(), QStringLiteral("clave1"),
         QStringLiteral("El nombre de usuario ya existe (sin importar mayúsculas y minúsculas), por favor "
                        "selecciona otro, gracias!")},
        {QStringLiteral("pedro"), QStringLiteral("clave1"), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario.toStdString());
        // The log is emptied for each case, so the comparison with a single message also rules out
        // a second one.
        dialogos.shown.clear();
        // All three cells are typed again for each case, so none depends on what a refusal left in
        // the row.
        v.GridUsuarios->item(fila, 0)->setText(QStringLiteral("Pedro Cajero"));
        v.GridUsuarios->item(fila, 1)->setText(c.usuario);
        v.GridUsuarios->item(fila, 2)->setText(c.password);
        tecla(v.GridUsuarios, Qt::Key_Return);
        if (c.mensaje.isEmpty()) {
            // A successful save shows no message at all.
            EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'|').toStdString();
            EXPECT_FALSE(v.Label25->isVisibleTo(&v));
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Usuarios")).toInt(), usuarios + 1);
        } else {
            EXPECT_EQ(dialogos.shown, QStringList{c.mensaje});
            EXPECT_TRUE(v.Label25->isVisibleTo(&v)) << "the row is still being typed";
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Usuarios")).toInt(), usuarios);
        }
    }
}

TEST_P(FrmConfiguracion, PruebaDeBasculaConLoGuardado) {
    prueba::BasculaFalsa bascula;
    // The parameters are put straight into the context, the place the scale test must read them
    // from.
    p->ConfBasModelo = QStringLiteral("0");
    p->ConfBasPue = QStringLiteral("Com1");
    p->ConfBasDispositivo = bascula.dispositivo();
    p->ConfBasBPS = QStringLiteral("9600");
    p->ConfBasByt = QStringLiteral("8");
    p->ConfBasSto = QStringLiteral("1");
    p->ConfBasPar = QStringLiteral("N");
    p->ConfBasDS = QStringLiteral("P");
    TFrmConfiguracion v(*p);
    v.AcBascula->trigger();
    // Boxes changed but not saved do not count.
    v.TxtBasDS->setText(QStringLiteral("Q"));
    // The reply is prepared before the click, because the window waits for it during the reading.
    bascula.responder({QByteArrayLiteral("WTST +  1.250 kg\r\n")});
    QTest::mouseClick(v.BitBtn17, Qt::LeftButton);
    EXPECT_EQ(bascula.solicitud(), QByteArrayLiteral("P"));
    EXPECT_TRUE(v.Memo1->toPlainText().startsWith(QStringLiteral("WTST +  1.250 kg")))
        << v.Memo1->toPlainText().toStdString();
    // The reply "WTST +  1.250 kg" is shown whole in the memo, while the result keeps only 1.250,
    // without the status, the sign and the unit.
    EXPECT_EQ(v.TxtResultado->text(), QStringLiteral("1.250"));

    // A device that does not exist must end in a message and not in a result or a wait without
    // end.
    p->ConfBasDispositivo = QStringLiteral("/dev/no-existe-quvo");
    QTest::mouseClick(v.BitBtn17, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No se puede accesar a la báscula"));
}

// Every test of the window runs on the engines the macro lists, so settings are stored and read
// back on each.
QUVO_MOTORES(FrmConfiguracion);

} // namespace
