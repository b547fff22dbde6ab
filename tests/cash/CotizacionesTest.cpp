// Quotes from the sales screen and their follow-up, driven as a shop uses them: saved, replaced,
// printed, opened back onto the screen and charged, deleted, and followed up with status and
// comments.
#include "cash/Cotizaciones.h"
#include "cash/FrmCotizaciones.h"
#include "cash/FrmSeguimientoCot.h"
#include "cash/RegistrarCaja.h"

#include "PantallaPrueba.h"
#include "PdfPrueba.h"
#include "VentasPrueba.h"
#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportExport.h"
#include "report/SalidaFalsa.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/PanelCobro.h"
#include "sales/RegistrarVentas.h"
#include "shell/Contexto.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The fixed "now" of these tests. Dates in the cases are offsets from it, and expected texts are
// derived from it: three days back reads 07/03/2025 12:00, one hour back reads 10/03/2025 11:00.
const QDateTime kAhoraCot(QDate(2025, 3, 10), QTime(12, 0));

// "Obra Norte": a product line and a generic one, as the quotes window hands them over.
TDatosCotizacion cotObraNorte() {
    // Builds the quote as plain data, with no window involved, so the tests that call the save
    // directly can use it with any context.
    TDatosCotizacion d;
    d.Nombre = QStringLiteral("Obra Norte");
    d.Ticket.IVAConf = 16;
    for (const char* clave : {"750", "00"}) {
        TLineaTicket l;
        l.Clave = QString::fromLatin1(clave);
        l.Nombre = QStringLiteral("Renglón ") + l.Clave;
        l.Cantidad = 1;
        l.PrecioBruto = 10;
        d.Ticket.Agregar(l);
    }
    // Two lines of 10 before tax make 20, and 16 percent on top gives 23.20. The total is set by
    // hand and has to be changed along with the lines.
    d.Ticket.Total = 23.2;
    return d;
}

// One stored line for seeding a quote. The code is the product number, or -1 for a generic line;
// the price is before tax and the discount is a percentage. So 1 x 20 with 10 counts as 18 before
// tax.
struct LineaCot {
    int codigo;
    const char* nombre;
    double cantidad, precio, descuento;
};

// Fixture for the tests that need the main window. It seeds one small shop (three products, two
// customers, two salespersons, one discount) and offers two ways in: helpers that type on the
// screens as a cashier does, and helpers that write quotes straight into the tables. The tests
// usually seed through the second, act through the first, and then read the tables back.
class Cotizaciones : public prueba::PrincipalPrueba {
protected:
    Cotizaciones()
        : PrincipalPrueba([](TFrmPrincipal& p) {
              RegistrarVentas(p);
              RegistrarCaja(p);
          }) {}

    void SetUp() override {
        PrincipalPrueba::SetUp();
        // A skip or a fatal assertion in the base only returns from the base's own SetUp, so it
        // has to be checked here before the main window is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set before any window opens, because the suggested quote name, the saved date and the
        // periods of the list are all compared with this moment.
        platform::Clock::set(kAhoraCot);
        // The administrator holds every right; this one would refuse the generic codes.
        sql(QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo = :m"),
            {{QStringLiteral("m"), int(ModBloquearProductoGenerico)}});
        // Applied after the delete above, so the main window works with the rights as they now
        // stand in the table.
        p->AplicarPermisos();
        // The expected amounts assume this 16: 11.60 for one unit of product 750, 23.20 for two.
        p->ConfIVA = 16;
        p->ConfInventarios = 1;
        p->ConfSumarProductos = QStringLiteral("0");
        // Quotes print once on the roll printer.
        p->ConfImpCotizacion = 1;
        p->ConfNImpCotizacion = QStringLiteral("Ticket80");
        p->ConfCImpCotizacion = 1;
        p->ConfHImpCotizacion = 1;
        p->resize(1280, 800);
        // The tests ask about visibility and keyboard focus, and Qt reports neither for the
        // children of a window that is not shown.
        p->show();
        // Cost 7 and supplier 3 are checked in the saved line, and the stock of 100 is what a
        // charged sale is later subtracted from.
        prueba::insertarProducto(p->cnn, 750,
                                 {{QStringLiteral("Nombre"), QStringLiteral("Refresco de cola")},
                                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501055300075")},
                                  {QStringLiteral("Precio1"), 10.0},
                                  {QStringLiteral("Costo"), 7.0},
                                  {QStringLiteral("Proveedor"), 3},
                                  {QStringLiteral("UnidadSAT"), QStringLiteral("H87")},
                                  {QStringLiteral("Existencia"), 100.0}});
        prueba::insertarProducto(p->cnn, 751,
                                 {{QStringLiteral("Nombre"), QStringLiteral("Pan blanco")},
                                  {QStringLiteral("Precio1"), 20.0},
                                  {QStringLiteral("Existencia"), 100.0}});
        // Priced so that 10 percent off is already 2000 before tax, which takes the discount past
        // a thousand.
        prueba::insertarProducto(p->cnn, 760,
                                 {{QStringLiteral("Nombre"), QStringLiteral("Refrigerador")},
                                  {QStringLiteral("Precio1"), 20000.0},
                                  {QStringLiteral("Existencia"), 5.0}});
        prueba::insertarCliente(p->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")}});
        prueba::insertarCliente(p->cnn, 8, {{QStringLiteral("Nombre"), QStringLiteral("Pedro Gómez")}});
        // The ids run against the alphabet on purpose of the checks: Beto is 1 and Ana is 2, so a
        // list sorted by name shows Ana first and differs from one sorted by id.
        sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (1, 'Beto'), (2, 'Ana')"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Descuentos (Id, Nombre, Descuento) VALUES (1, 'Diez', 10)"));
        // The business name that the printed quote is expected to carry.
        sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 2"),
            {{QStringLiteral("v"), QStringLiteral("Abarrotes La Esperanza")}});
    }
    // GoogleTest calls this even when SetUp returned early. The clock is set through a static
    // call, so without the first line the fixed hour would outlive the test.
    void TearDown() override {
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }

    // Runs the sales action and returns the screen through its global pointer. Callers count on an
    // empty sale: among the refusals, a case without products follows one that left a product on
    // the screen, and still expects 0 lines.
    TFrmVentas* abrir() {
        ejecutar("AcVentas");
        return FrmVentas;
    }
    // Types a code and presses Enter, with the box cleared first so that leftovers do not join the
    // new code. Besides product codes the tests pass "CC7CC" to choose customer 7, "00" to start a
    // generic line, and an empty text to open the payment panel.
    static void escanear(TFrmVentas* v, const QString& codigo) {
        v->TxtCodigo->setFocus();
        v->TxtCodigo->clear();
        QTest::keyClicks(v->TxtCodigo, codigo);
        QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
    }
    // A generic line with IVA typed as the cashier does: name, then the price with IVA.
    static void generico(TFrmVentas* v, const QString& nombre, const QString& precio) {
        // The code "00" brings up the name box, and Enter there leads on to the price box. A price
        // of 58 is stored as 50, since 58 / 1.16 = 50. The assertion below returns from this
        // helper alone, not from the test that called it.
        escanear(v, QStringLiteral("00"));
        ASSERT_TRUE(v->Edit7->isVisible());
        QTest::keyClicks(v->Edit7, nombre);
        QTest::keyClick(v->Edit7, Qt::Key_Return);
        QTest::keyClicks(v->Edit4, precio);
        QTest::keyClick(v->Edit4, Qt::Key_Return);
    }
    // F5 on the sales screen; `usar` works the quotes window. False when it did not show.
    bool cotizar(TFrmVentas* v, const std::function<void(TFrmCotizaciones*)>& usar) {
        // The second function presses the key and the first one runs once the window has shown.
        // The work on the window therefore goes in the callback, and the checks on what it left
        // behind go after this call.
        return prueba::alMostrarse<TFrmCotizaciones>(
            [&](TFrmCotizaciones* w) {
                // Its keys and focus are the active window's.
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                // Reached only with the window active. If the assertion before it fails, just this
                // lambda returns and the caller's steps are not run.
                usar(w);
            },
            [&] { tecla(v, Qt::Key_F5); });
    }
    // The row of the list that shows quote `id`, selected as a click does.
    static void elegir(TFrmCotizaciones* c, int id) {
        // Rows are matched by the quote number kept for each one, not by their text, which also
        // holds the name, the date and the customer.
        for (int i = 0; i < c->LstCotizaciones->count(); ++i)
            if (c->IndiceCotizaciones(i) == id) {
                c->LstCotizaciones->setCurrentRow(i);
                return;
            }
        // Records the failure without stopping, so the caller carries on with whatever row was
        // current.
        ADD_FAILURE() << "quote " << id << " is not listed";
    }
    // Numbers in the order shown, so one comparison checks both which quotes are listed and how
    // they are sorted.
    static QList<int> listados(TFrmCotizaciones* c) {
        QList<int> ids;
        for (int i = 0; i < c->LstCotizaciones->count(); ++i)
            ids << c->IndiceCotizaciones(i);
        return ids;
    }

    void cotizacion(int id, const QString& nombre, const QDateTime& fecha, int cliente,
                    const QList<LineaCot>& lineas, const QString& tipo = QStringLiteral("Activa"),
                    int vendedor = 0) {
        // Written straight to the table, without the save and without moving the quote counter.
        // The total is left at 0, so an amount seen after opening such a quote has to come from
        // its lines.
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_SaldosCotizaciones"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Nombre"), nombre},
                          {QStringLiteral("Fecha"), fecha},
                          {QStringLiteral("Cliente"), cliente},
                          {QStringLiteral("Vendedor"), vendedor},
                          {QStringLiteral("Tipo"), tipo},
                          {QStringLiteral("Total"), 0.0}});
        // An empty list is fine and leaves a header without lines, which is enough for the tests
        // that look only at lists and follow-up.
        for (const LineaCot& l : lineas)
            prueba::insertar(p->cnn, QStringLiteral("Tbl_App_KardexCotizaciones"),
                             {{QStringLiteral("Saldo"), id},
                              {QStringLiteral("Codigo"), l.codigo},
                              {QStringLiteral("Nombre"), QString::fromUtf8(l.nombre)},
                              {QStringLiteral("Cantidad"), l.cantidad},
                              {QStringLiteral("Precio"), l.precio},
                              {QStringLiteral("Descuento"), l.descuento}});
    }
    void comentario(int cotizacion, const QString& texto) {
        // Dated a day before the fixed now and signed by user 1, whose name the follow-up grid
        // shows as "Administrador". The quote number is not checked here against an existing
        // quote.
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_ComentariosCot"),
                         {{QStringLiteral("Cotizacion"), cotizacion},
                          {QStringLiteral("Comentario"), texto},
                          {QStringLiteral("Fecha"), kAhoraCot.addDays(-1)},
                          {QStringLiteral("Usuario"), 1}});
    }
    int numero(const QString& consulta, const Params& params = {}) { return valor(consulta, params).toInt(); }
    int cuenta(const char* tabla) {
        // The table name goes into the SQL text because a bound parameter can stand for a value
        // but not for a table. The callers pass literals.
        return numero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabla)));
    }
    // Every quote header and line as text, to compare a database with its earlier self.
    QStringList foto() {
        // Headers come first and then lines, each set in a fixed order, so two snapshots can be
        // compared as plain lists. Line ids are left out of the text; only the quote, code and
        // quantity count.
        QStringList filas;
        for (const auto& r : rowValues(p->cnn, QStringLiteral("SELECT Id, Nombre, Total FROM "
                                                              "Tbl_App_SaldosCotizaciones ORDER BY Id")))
            filas << QStringLiteral("C %1 %2 %3")
                         .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        for (const auto& r : rowValues(p->cnn, QStringLiteral("SELECT Saldo, Codigo, Cantidad FROM "
                                                              "Tbl_App_KardexCotizaciones ORDER BY Id")))
            filas << QStringLiteral("L %1 %2 %3")
                         .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        // The counter closes the snapshot, so a refused or failed save that used up a number shows
        // as a difference even when no quote was written.
        filas << QStringLiteral("N %1").arg(consecutivo(20));
        return filas;
    }
    QDateTime fecha(const QString& consulta, const Params& params = {}) {
        return prueba::comoFecha(valor(consulta, params));
    }

    // Holds the PDF files whose text is read back. QTemporaryDir removes its folder when the
    // fixture is destroyed.
    QTemporaryDir dir;
};

// The screen's sale saved under a name with its customer and salesperson: header, lines (the
// generic one as -1), the general discount as a negative amount also past a thousand, the
// number from its counter; then printed with that number on every row and the screen emptied.
TEST_P(Cotizaciones, SeGuardaDesdeLaPantallaYSeImprimeConSuNumero) {
    // The two prices put the discount on either side of a thousand. Its amount is read back from a
    // label, where thousands are written differently from small figures.
    const struct {
        const char* caso;
        const char* producto;
        double precio; // before tax
    } casos[] = {
        {"descuento chico", "750", 10},
        {"descuento de miles", "760", 20000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Created anew in each round, before anything can print, so the single print expected
        // further down belongs to this case.
        prueba::SalidaFalsa salida;
        TFrmVentas* v = abrir();
        escanear(v, QStringLiteral("CC7CC"));
        escanear(v, QString::fromLatin1(c.producto));
        generico(v, QStringLiteral("Tornillos"), QStringLiteral("58"));
        // The discount picker's choice.
        v->Descuento(1);
        ASSERT_TRUE(v->Label8->isVisible());
        // Text that cannot be read as money becomes 0, which the next assertion rejects, so a
        // misread label cannot pass as a discount.
        const double descuento = LeeMoneda(v->Label8->text()).value_or(0);
        ASSERT_LT(descuento, 0);
        // A copy taken now, because the print at the end of the save empties the screen's ticket,
        // and the checks below still need its total and its line discounts.
        const TTicket ticket = v->Ticket;
        // The counter holds the number the next quote will take, so it is read before the save:
        // the new quote must be n and the counter must then stand at n + 1.
        const qint64 n = consecutivo(20);
        const QString nombre = QStringLiteral("Obra ") + QString::fromLatin1(c.caso);
        ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
            EXPECT_EQ(w->lblcliente->text(), QStringLiteral("Juana Pérez"));
            QTest::mouseClick(w->BtnGuardarCotizacion, Qt::LeftButton);
            ASSERT_TRUE(w->PnlGuardar->isVisible());
            // With a customer chosen the panel suggests a name: the customer followed by day,
            // month, year, hour and minute of the fixed clock.
            EXPECT_EQ(w->TxtNombre->text(), QStringLiteral("Juana Pérez_10_03_2025_12_00"));
            EXPECT_TRUE(w->TxtNombre->hasFocus());
            ASSERT_EQ(w->CmbVendedor->count(), 2);
            EXPECT_EQ(w->CmbVendedor->itemText(0), QStringLiteral("Ana")) << "by name";
            // Row 1 is Beto, as the list is sorted by name. The header is later expected to hold
            // his id, 1, and the print his name.
            w->CmbVendedor->setCurrentIndex(1);
            // Takes the place of the suggested name; the header is later compared with this text
            // alone.
            teclear(w->TxtNombre, nombre);
            // The window with its save panel, for a reviewer.
            EXPECT_TRUE(w->grab().save(carpetaSalida() + QStringLiteral("/cotizaciones.png")));
            // Enter in the name saves, as "Guardar" does (clicked in the next test).
            QTest::keyClick(w->TxtNombre, Qt::Key_Return);
            EXPECT_FALSE(w->isVisible());
        }));
        EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cotización ha sido guardada, gracias"));
        EXPECT_EQ(consecutivo(20), n + 1);

        // Read by the number noted before the save, so a header stored under another number fails
        // here.
        const auto h =
            first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosCotizaciones WHERE Id = :id"),
                  {{QStringLiteral("id"), n}});
        ASSERT_TRUE(h);
        EXPECT_EQ(text(h->value(QStringLiteral("Nombre"))), nombre);
        EXPECT_EQ(text(h->value(QStringLiteral("Tipo"))), QStringLiteral("Activa"));
        EXPECT_EQ(h->value(QStringLiteral("Cliente")).toInt(), 7);
        EXPECT_EQ(h->value(QStringLiteral("Vendedor")).toInt(), 1);
        EXPECT_NEAR(h->value(QStringLiteral("Total")).toDouble(), ticket.Total, 1e-9);
        // In a quote header this column keeps the general discount, with its negative sign, and
        // not cash received.
        EXPECT_NEAR(h->value(QStringLiteral("Efectivo")).toDouble(), descuento, 1e-9);
        EXPECT_FALSE(h->value(QStringLiteral("Credito")).toBool());
        EXPECT_EQ(prueba::comoFecha(h->value(QStringLiteral("Fecha"))), kAhoraCot);

        // Ordered by the line's own id, which gives the order in which the lines were scanned: the
        // product first, the generic one second.
        const QList<QVariantList> l = rowValues(
            p->cnn,
            QStringLiteral(
                "SELECT Codigo, Nombre, Cantidad, Precio, Subtotal, Descuento, Costo, Proveedor, Corte "
                "FROM Tbl_App_KardexCotizaciones WHERE Saldo = :id ORDER BY Id"),
            {{QStringLiteral("id"), n}});
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[0][0].toInt(), QString::fromLatin1(c.producto).toInt());
        EXPECT_EQ(l[1][0].toInt(), -1) << "the generic line";
        EXPECT_EQ(text(l[1][1]), QStringLiteral("Tornillos"));
        EXPECT_NEAR(l[0][3].toDouble(), c.precio, 1e-9);
        // Typed as 58 with IVA, stored as 58 / 1.16 = 50.
        EXPECT_NEAR(l[1][3].toDouble(), 50, 1e-9) << "the price typed with IVA, before it";
        EXPECT_NEAR(l[0][4].toDouble(), c.precio, 1e-9);
        // The general discount also goes down to the product line, as the 10 percent of the
        // discount chosen on the screen.
        EXPECT_NEAR(l[0][5].toDouble(), 10, 1e-9);
        // Compared with the ticket copied before the save instead of a fixed figure, so the stored
        // line has to match what the screen held.
        EXPECT_NEAR(l[1][5].toDouble(), ticket.Linea(1).Descuento, 1e-9);
        EXPECT_TRUE(isNull(l[1][6])) << "a generic line has no cost";
        EXPECT_TRUE(isNull(l[1][7]));
        EXPECT_FALSE(l[0][8].toBool());
        // Only product 750 was seeded with a cost and a supplier, so the case with product 760
        // skips these two checks.
        if (c.precio == 10) {
            EXPECT_NEAR(l[0][6].toDouble(), 7, 1e-9);
            EXPECT_EQ(l[0][7].toInt(), 3);
        }

        // Printed right after the save: the saved number on every row of the work table.
        ASSERT_EQ(salida.impresiones.size(), 1u);
        EXPECT_EQ(salida.impresiones[0].impresora, QStringLiteral("Ticket80"));
        // The work table holds a row for each ticket line, here two, and both must carry the
        // number just assigned.
        EXPECT_EQ(lista(QStringLiteral("SELECT Saldo FROM Tbl_Tmp_Ticket")),
                  (QStringList{QString::number(n), QString::number(n)}));
        // The report is turned into a PDF and its text extracted, so the checks look at what the
        // customer would read and not at the report's inputs.
        const QString pdf =
            prueba::TextoPdf(salida.impresiones[0].reporte, dir.filePath(QStringLiteral("cotizacion.pdf")));
        // The printed quote, for a reviewer.
        platform::report::exportReport(salida.impresiones[0].reporte, platform::report::ExportFormat::Png,
                                       carpetaSalida() + QStringLiteral("/cotizacion-mini.png"));
        // Amounts are formatted with the program's own money function, so the 2000-odd discount is
        // expected with the same separators as on the screen.
        for (const QString& esperado :
             QStringList{QStringLiteral("Abarrotes La Esperanza"), QStringLiteral("COTIZACIÓN"),
                         QStringLiteral("No. %1").arg(n), QStringLiteral("Cliente: Juana Pérez"),
                         QStringLiteral("Vendedor: Beto"), QStringLiteral("Tornillos"),
                         QString(QStringLiteral("TOTAL: ") + TextoMoneda(ticket.Total)),
                         TextoMoneda(descuento), QStringLiteral("Atendió: Administrador")})
            EXPECT_TRUE(pdf.contains(esperado)) << esperado.toStdString() << "\n" << pdf.toStdString();

        // A printed quote leaves an empty screen.
        EXPECT_TRUE(v->Ticket.Vacio());
        // The customer goes back to the general public along with the lines, so the next sale does
        // not inherit Juana.
        EXPECT_EQ(v->Label21->text(), QStringLiteral("Público en General"));
        EXPECT_FALSE(v->PagoVisible());
    }
}

// A name already used asks once: "No" writes nothing and leaves the counter, "Sí" replaces every
// quote of that name with its lines; other quotes and the comments stay.
TEST_P(Cotizaciones, GuardarConUnNombreUsadoReemplazaTodasLasDeEseNombre) {
    const QString pregunta = QStringLiteral("Ya existe la cotización, deseas reemplazarla?");
    // Both answers start from the same three quotes, which are seeded again in each round because
    // the database is shared between them.
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "Sí" : "No");
        for (const char* t :
             {"Tbl_App_SaldosCotizaciones", "Tbl_App_KardexCotizaciones", "Tbl_App_ComentariosCot"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // Two quotes share the name, with different customers and lines, so replacing just the
        // first match would leave one behind. The third quote has another name and must survive.
        cotizacion(3, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-2), 7,
                   {{750, "Refresco de cola", 2, 10, 0}});
        cotizacion(4, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-1), 0,
                   {{751, "Pan blanco", 1, 20, 0}, {-1, "Tornillos", 3, 5, 0}});
        cotizacion(5, QStringLiteral("Obra Sur"), kAhoraCot.addDays(-1), 0,
                   {{750, "Refresco de cola", 1, 10, 0}});
        comentario(3, QStringLiteral("Llamar el lunes"));
        // Taken after the seeding and before the sale, so it is the state that "No" has to
        // preserve.
        const QStringList antes = foto();
        const qint64 n = consecutivo(20);
        // The list of shown dialogs grows across the rounds, so the check is for one more than
        // before and not for a total of one.
        const qsizetype preguntas = dialogos.shown.count(pregunta);
        prueba::SalidaFalsa salida;

        TFrmVentas* v = abrir();
        escanear(v, QStringLiteral("751"));
        ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
            QTest::mouseClick(w->BtnGuardarCotizacion, Qt::LeftButton);
            teclear(w->TxtNombre, QStringLiteral("Obra Norte"));
            // The answer is queued before the click, because the question is asked and answered
            // while the click is being handled.
            si ? dialogos.queueYes() : dialogos.queueNo();
            QTest::mouseClick(w->BtnGuardar, Qt::LeftButton);
            // After "No" the window stays open so another name can be tried; after "Sí" the save
            // is done and it closes.
            EXPECT_EQ(w->isVisible(), !si);
        }));
        EXPECT_EQ(dialogos.shown.count(pregunta), preguntas + 1);
        if (!si) {
            EXPECT_EQ(foto(), antes);
            EXPECT_EQ(v->Ticket.Cuenta(), 1) << "the sale stays on the screen";
            continue;
        }
        // One quote of the name is left, and its number is a new one from the counter, not the 3
        // or 4 of the quotes it replaced.
        EXPECT_EQ(
            lista(QStringLiteral("SELECT Id FROM Tbl_App_SaldosCotizaciones WHERE Nombre = 'Obra Norte'")),
            QStringList{QString::number(n)});
        // The lines of both replaced quotes must go as well, or they would stay in the table with
        // no header.
        EXPECT_EQ(
            numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCotizaciones WHERE Saldo IN (3, 4)")),
            0);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCotizaciones WHERE Saldo = 5")),
                  1);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCotizaciones WHERE Saldo = :n"),
                         {{QStringLiteral("n"), n}}),
                  1);
        // The comment belonged to quote 3, which no longer exists, and its row is still kept.
        EXPECT_EQ(cuenta("Tbl_App_ComentariosCot"), 1);
        EXPECT_EQ(consecutivo(20), n + 1);
    }
}

// A failure at any step of the save undoes all of it: the replaced quotes, their lines and the
// counter are as they were.
TEST_P(Cotizaciones, UnaFallaAlGuardarDejaTodoComoEstaba) {
    // Two quotes of the same name again, so a replacement undone halfway would show as one of them
    // missing.
    cotizacion(3, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-2), 7,
               {{750, "Refresco de cola", 2, 10, 0}});
    cotizacion(4, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-1), 0, {{-1, "Tornillos", 3, 5, 0}});
    const TDatosCotizacion d = cotObraNorte();
    const QStringList antes = foto();
    // The names the save reports through its hook, from the replacement to the commit. A name the
    // save does not report would raise nothing, and the expected exception below would then be
    // missing.
    for (const char* paso : {"Reemplazo", "Consecutivo", "Cabecera", "Renglon", "Commit"}) {
        SCOPED_TRACE(paso);
        TCotizacion c(*p);
        // The hook throws at the chosen mark, which stands in for a database error at that point.
        // Even at "Commit" nothing may have been kept, so that mark has to come before the changes
        // are made permanent.
        c.AlMarcar = [paso](const QString& marca) {
            if (marca == QLatin1String(paso))
                throw DbError(QStringLiteral("falla en ") + marca);
        };
        EXPECT_THROW(c.Guardar(d, true), DbError);
        EXPECT_EQ(foto(), antes);
    }
    // The same save without the hook goes through after the five failures, which shows that they
    // left no open transaction or lock in its way. The table then holds just its two lines; those
    // of quotes 3 and 4 are gone.
    const int n = TCotizacion(*p).Guardar(d, true);
    EXPECT_EQ(lista(QStringLiteral("SELECT Saldo FROM Tbl_App_KardexCotizaciones")),
              (QStringList{QString::number(n), QString::number(n)}));
}

// A quote opened onto the sales screen: its lines, customer and number, then charged at the
// counter as any sale; the charged sale does not carry the quote into its next quote print.
TEST_P(Cotizaciones, AbiertaEnLaPantallaSeCobraComoUnaVenta) {
    p->ConfHImpVenta = 0;
    // One line of each kind that opening has to handle: a plain product, a generic one stored as
    // -1, and a product with its own discount.
    cotizacion(
        9, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-3), 7,
        {{750, "Refresco de cola", 2, 10, 0}, {-1, "Tornillos", 1, 50, 0}, {751, "Pan blanco", 1, 20, 10}});
    TFrmVentas* v = abrir();
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        ASSERT_EQ(listados(w), QList<int>{9});
        // Row text: number, name, date and, where there is one, the customer. Three days before 10
        // March is 7 March.
        EXPECT_EQ(w->LstCotizaciones->item(0)->text(),
                  QStringLiteral("9 - Obra Norte - 07/03/2025 12:00 Juana Pérez"));
        // The list has the focus as the window opens, so Enter and Delete act on a quote without a
        // click first.
        EXPECT_TRUE(w->LstCotizaciones->hasFocus());
        elegir(w, 9);
        tecla(w->LstCotizaciones, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    }));
    // Three lines give five rows. Row 0 is not a line, which is why the loop below reads rows 1 to
    // 3.
    ASSERT_EQ(v->RowCount(), 5);
    // The generic line is stored as -1 but must return as "00", the code the sales screen itself
    // uses for it.
    const struct {
        const char* clave;
        const char* nombre;
        const char* cantidad;
        const char* descuento;
    } renglones[] = {{"750", "Refresco de cola", "2", "0"},
                     {"00", "Tornillos", "1", "0"},
                     {"751", "Pan blanco", "1", "10"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v->Celda(TFrmVentas::ColClave, i + 1), QString::fromLatin1(renglones[i].clave));
        EXPECT_EQ(v->Celda(TFrmVentas::ColProducto, i + 1), QString::fromUtf8(renglones[i].nombre));
        EXPECT_EQ(v->Celda(TFrmVentas::ColCantidad, i + 1), QString::fromLatin1(renglones[i].cantidad));
        EXPECT_EQ(v->Celda(TFrmVentas::ColDescuento, i + 1), QString::fromLatin1(renglones[i].descuento));
    }
    // 2 x 10 + 50 + 20 less 10 percent = 88 before tax, and 88 x 1.16 = 102.08. The seeded header
    // says 0, so this is worked out from the lines.
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$102.08"));
    EXPECT_EQ(v->LblIdCliente->text(), QStringLiteral("7"));
    EXPECT_EQ(v->Label21->text(), QStringLiteral("Juana Pérez"));
    // The sale remembers the quote it came from. The number, the flag and the date go together,
    // and the next print of a quote uses them.
    EXPECT_EQ(v->CurrCot, 9);
    EXPECT_TRUE(v->FechaDesdeCot);
    EXPECT_EQ(v->CurrCotFecha, kAhoraCot.addDays(-3));

    // Charged in cash at the counter.
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("200"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    ASSERT_EQ(cuenta("Tbl_App_Saldos"), 1) << dialogos.lastMessage().toStdString();
    EXPECT_NEAR(valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos")).toDouble(), 102.08, 1e-9);
    EXPECT_EQ(numero(QStringLiteral("SELECT Cliente FROM Tbl_App_Saldos")), 7);
    EXPECT_EQ(cuenta("Tbl_App_Kardex"), 3);
    // The seeded stock of 100 less the 2 units sold. Neither saving nor opening a quote is what
    // lowers it; the charge does.
    EXPECT_NEAR(valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 750")).toDouble(),
                98, 1e-9);
    // Cleared by the charge. If they stayed, the next sale would print with the number and date of
    // quote 9.
    EXPECT_EQ(v->CurrCot, 0);
    EXPECT_FALSE(v->FechaDesdeCot);
    EXPECT_EQ(cuenta("Tbl_App_SaldosCotizaciones"), 1) << "the quote stays";
}

// What a quote print carries: the opened quote's number and date, or 0 and now for a sale that
// is not (also after an opened quote was charged); the mode decides the output, and every mode
// empties the screen.
TEST_P(Cotizaciones, LaImpresionLlevaElNumeroYLaFechaDeLaCotizacionAbierta) {
    p->ConfHImpVenta = 0;
    cotizacion(9, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-3), 0,
               {{750, "Refresco de cola", 2, 10, 0}});
    // In these rows mode 1 prints, 2 shows a preview and 3 gives no output. The number and date
    // columns are what the work table must hold, whatever the mode.
    const struct {
        const char* caso;
        bool abrir, cobrarAntes;
        int formato, modo;
        size_t impresas, vistas;
        int saldo;
        QDateTime fecha;
    } casos[] = {
        {"abierta, en rollo", true, false, 1, 1, 1, 0, 9, kAhoraCot.addDays(-3)},
        {"venta, vista previa en hoja", false, false, 2, 2, 0, 1, 0, kAhoraCot},
        {"venta, sin salida", false, false, 1, 3, 0, 0, 0, kAhoraCot},
        {"venta tras cobrar una abierta", false, true, 1, 1, 1, 0, 0, kAhoraCot},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        p->ConfImpCotizacion = c.formato;
        p->ConfHImpCotizacion = c.modo;
        TFrmVentas* v = abrir();
        // Defined inside the loop because it works on this round's sales screen. Two kinds of case
        // use it: to open the quote and charge it, or to open it and print it.
        const auto abrirLa9 = [&] {
            ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
                elegir(w, 9);
                QTest::mouseClick(w->BtnAbrir, Qt::LeftButton);
            }));
        };
        // Opens and charges quote 9 first, so that the print below is made by a new sale on a
        // screen that has held a quote. It comes to 23.20, which the 50 covers.
        if (c.cobrarAntes) {
            abrirLa9();
            escanear(v, QString());
            QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("50"));
            QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
            ASSERT_TRUE(v->Ticket.Vacio());
        }
        if (c.abrir)
            abrirLa9();
        else
            escanear(v, QStringLiteral("750"));
        // Created after the charge, so the counts below cover the quote's print and nothing that
        // came before it.
        prueba::SalidaFalsa salida;
        ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
            QTest::mouseClick(w->BtnImprimir, Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
        }));
        EXPECT_EQ(salida.impresiones.size(), c.impresas);
        EXPECT_EQ(salida.vistas.size(), c.vistas);
        // The work table is filled in each mode, also in the one without output, so it shows what
        // the print carries even where no report comes out.
        const QList<QVariantList> filas =
            rowValues(p->cnn, QStringLiteral("SELECT Saldo, Fecha, Tipo FROM Tbl_Tmp_Ticket ORDER BY Id"));
        ASSERT_EQ(filas.size(), 1);
        for (const QVariantList& f : filas) {
            EXPECT_EQ(f[0].toInt(), c.saldo);
            EXPECT_EQ(prueba::comoFecha(f[1]), c.fecha);
            EXPECT_EQ(text(f[2]), QStringLiteral("Venta"));
        }
        // The case without output has no report to read, and indexing either list there would go
        // past its end.
        if (c.impresas + c.vistas == 1) {
            const auto& r = c.impresas ? salida.impresiones[0].reporte : salida.vistas[0];
            const QString pdf = prueba::TextoPdf(r, dir.filePath(QStringLiteral("cotizacion.pdf")));
            // The opened quote has two units, 2 x 10 x 1.16 = 23.20. The other cases scan one, 1 x
            // 10 x 1.16 = 11.60, and that includes the sale made after the charge.
            const QString total = c.abrir ? QStringLiteral("VEINTITRES PESOS 20/100 M.N.")
                                          : QStringLiteral("ONCE PESOS 60/100 M.N.");
            for (const QString& esperado : QStringList{QStringLiteral("No. %1").arg(c.saldo), total})
                EXPECT_TRUE(pdf.contains(esperado)) << esperado.toStdString() << "\n" << pdf.toStdString();
        }
        EXPECT_TRUE(v->Ticket.Vacio());
        EXPECT_EQ(v->CurrCot, 0);
        EXPECT_FALSE(v->FechaDesdeCot);
        // The focus returns to the code box, ready for the next scan.
        EXPECT_EQ(p->focusWidget(), v->TxtCodigo);
    }
}

// Every refusal says why and writes nothing.
TEST_P(Cotizaciones, LasNegativasLoDicenYNoEscribenNada) {
    cotizacion(9, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-3), 0,
               {{750, "Refresco de cola", 2, 10, 0}});
    const QString sinProductos =
        QStringLiteral("No hay productos seleccionados en la pantalla de ventas, gracias");
    const QString sinSeleccion = QStringLiteral("Por favor selecciona una cotización de la lista, gracias");
    using Accion = std::function<void(TFrmCotizaciones*)>;
    // Takes a pointer to a member, not a button, because the table is built before the window is
    // shown. The button is looked up in the window given when the action runs.
    const auto clic = [](QPushButton* TFrmCotizaciones::*boton) {
        return [boton](TFrmCotizaciones* w) { QTest::mouseClick(w->*boton, Qt::LeftButton); };
    };
    // Each row says whether a product is scanned first, what is done in the window and which
    // message must follow. That flag decides which refusal comes: saving with no products stops
    // earlier than saving with no name.
    const struct {
        const char* caso;
        bool conProducto;
        Accion accion;
        QString mensaje;
    } casos[] = {
        {"guardar sin productos", false, clic(&TFrmCotizaciones::BtnGuardarCotizacion), sinProductos},
        {"imprimir sin productos", false, clic(&TFrmCotizaciones::BtnImprimir), sinProductos},
        {"guardar sin nombre", true,
         [](TFrmCotizaciones* w) {
             QTest::mouseClick(w->BtnGuardarCotizacion, Qt::LeftButton);
             // Blanks alone count as no name. The panel stays open so the name can be corrected.
             teclear(w->TxtNombre, QStringLiteral("   "));
             QTest::mouseClick(w->BtnGuardar, Qt::LeftButton);
             EXPECT_TRUE(w->PnlGuardar->isVisible());
         },
         QStringLiteral("Por favor introduce un nombre, gracias")},
        {"abrir sin elegir", false, clic(&TFrmCotizaciones::BtnAbrir), sinSeleccion},
        {"abrir con productos en la pantalla", true,
         [](TFrmCotizaciones* w) {
             // The quote is chosen properly here, so the refusal is due to the product waiting on
             // the screen, whose sale would otherwise be mixed with the quote's lines.
             elegir(w, 9);
             tecla(w->LstCotizaciones, Qt::Key_Return);
         },
         QStringLiteral(
             "Hay productos pendientes en la pantalla de ventas, por favor retiralos antes de abrir "
             "una cotización, gracias")},
        {"borrar sin elegir", false, [](TFrmCotizaciones* w) { tecla(w->LstCotizaciones, Qt::Key_Delete); },
         sinSeleccion},
    };
    // Taken once for the whole table: no case may write, so each one must leave the same state as
    // the first.
    const QStringList antes = foto();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        prueba::SalidaFalsa salida;
        TFrmVentas* v = abrir();
        if (c.conProducto)
            escanear(v, QStringLiteral("750"));
        ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
            c.accion(w);
            // A refusal keeps the window open, unlike a save, an opening or a print, which close
            // it.
            EXPECT_TRUE(w->isVisible());
        }));
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        EXPECT_EQ(foto(), antes);
        EXPECT_TRUE(salida.impresiones.empty());
        // The sale waiting on the screen is also untouched by the refusal.
        EXPECT_EQ(v->Ticket.Cuenta(), c.conProducto ? 1 : 0);
        EXPECT_EQ(v->CurrCot, 0);
    }
}

// A quote cannot keep what a top-up or a wallet deposit is, and charging such a line brought back
// as a plain one would take the money with nothing sent or credited: those lines are refused, by
// the save and by the window, and nothing is written.
TEST_P(Cotizaciones, RecargasYAbonosAlMonederoNoSeCotizan) {
    // The first line has the key -1, the same code the quote tables keep for a generic line. Once
    // stored, the code alone could not tell the two apart.
    const struct {
        const char* clave;
        const char* nombre;
        int movimiento;
    } casos[] = {{"-1", "TELCEL 100", 5}, {"000", "Abono a monedero", 0}};
    const QStringList antes = foto();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        TLineaTicket l;
        l.Clave = QString::fromLatin1(c.clave);
        l.Nombre = QString::fromUtf8(c.nombre);
        l.Cantidad = 1;
        l.PrecioBruto = 100;
        l.Movimiento = c.movimiento;
        // The message names the line to be removed, so it is built from each case's own name.
        const QString motivo =
            QStringLiteral(
                "Una cotización no puede llevar recargas, pagos de servicios ni abonos al monedero "
                "(\"%1\"): quítalos del ticket para guardarla y cóbralos desde su propia ventana, "
                "gracias!")
                .arg(l.Nombre);
        // Two acceptable lines and one that is not: the quote is refused whole, and the good lines
        // are not saved without the other.
        TDatosCotizacion d = cotObraNorte();
        d.Ticket.Agregar(l);
        // Caught by hand because the text is compared as well as the type. Reaching the line after
        // the save means nothing was thrown, and that is recorded as a failure.
        try {
            TCotizacion(*p).Guardar(d, false);
            ADD_FAILURE() << "guardada";
        } catch (const TRechazoCotizacion& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), motivo);
        }
        EXPECT_EQ(foto(), antes);

        prueba::SalidaFalsa salida;
        TFrmVentas* v = abrir();
        escanear(v, QStringLiteral("750"));
        // Put straight into the ticket next to a scanned product, without going through the
        // windows that sell such lines.
        v->Ticket.Agregar(l);
        ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
            QTest::mouseClick(w->BtnGuardarCotizacion, Qt::LeftButton);
            teclear(w->TxtNombre, QStringLiteral("Con recarga"));
            QTest::mouseClick(w->BtnGuardar, Qt::LeftButton);
            EXPECT_TRUE(w->isVisible());
        }));
        EXPECT_EQ(dialogos.lastMessage(), motivo);
        EXPECT_EQ(foto(), antes);
        EXPECT_TRUE(salida.impresiones.empty());
        // Empties the screen by hand, since a refused save leaves the sale there, with the line
        // that caused the refusal.
        v->ReiniciarVentas();
    }
}

// Lines each within the cap may sum past it; a quote is refused as the charge would refuse it.
TEST_P(Cotizaciones, UnTotalMasAllaDelTopeNoSeGuarda) {
    const QString motivo =
        QStringLiteral("El total de la cotización no puede pasar de $9,999,999,999.99, gracias!");
    const QStringList antes = foto();
    TDatosCotizacion d = cotObraNorte();
    // Three times the cap of 9,999,999,999.99. The two lines still add up to 23.20, so it is the
    // ticket's total that the save has to check.
    d.Ticket.Total = 29999999999.97;
    try {
        TCotizacion(*p).Guardar(d, false);
        ADD_FAILURE() << "guardada";
    } catch (const TRechazoCotizacion& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), motivo);
    }
    EXPECT_EQ(foto(), antes);

    prueba::SalidaFalsa salida;
    TFrmVentas* v = abrir();
    // One line exactly at the cap, which is still accepted; the quantity is what takes the total
    // past it.
    generico(v, QStringLiteral("Caja fuerte"), QStringLiteral("9999999999.99"));
    // The asterisk of the keypad acts on the selected row of the grid, so the focus and the row
    // come first. Row 1 is the first line.
    v->grid->setFocus();
    v->SeleccionaFila(1);
    QTest::keyClick(v->grid, Qt::Key_Asterisk, Qt::KeypadModifier);
    ASSERT_TRUE(v->Edit4->isVisible());
    // The box opens with a quantity in it, so it is selected for the 3 to replace it and not be
    // added to its digits.
    v->Edit4->selectAll();
    QTest::keyClicks(v->Edit4, QStringLiteral("3"));
    QTest::keyClick(v->Edit4, Qt::Key_Return);
    // Makes sure the sale did reach 3 x 9,999,999,999.99 on the screen, or the refusal below would
    // prove nothing.
    ASSERT_EQ(v->Label3->text(), QStringLiteral("$29,999,999,999.97"));
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        QTest::mouseClick(w->BtnGuardarCotizacion, Qt::LeftButton);
        teclear(w->TxtNombre, QStringLiteral("Bóveda"));
        QTest::mouseClick(w->BtnGuardar, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
    }));
    EXPECT_EQ(dialogos.lastMessage(), motivo);
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(salida.impresiones.empty());
}

// The list opens on "Último Mes" (31 days back, the same as choosing it) and each period adds
// the older quotes, newest first; the window's keys move to the list and close it.
TEST_P(Cotizaciones, ElPeriodoEligeLasCotizacionesDeLaLista) {
    // Ages chosen to fall between the periods. Quote 2 is 30 days and 12 hours old: a limit of 30
    // days would drop it and one of 31 keeps it.
    const struct {
        int id;
        int horas; // back from now
    } cots[] = {{1, 1}, {2, 30 * 24 + 12}, {3, 40 * 24}, {4, 300 * 24}, {5, 1000 * 24}, {6, 3650 * 24}};
    // Headers without lines are enough for the list. Quote 1 alone has a customer, which shows at
    // the end of its row.
    for (const auto& c : cots)
        cotizacion(c.id, QStringLiteral("Cotización %1").arg(c.id), kAhoraCot.addSecs(-3600LL * c.horas),
                   c.id == 1 ? 7 : 0, {});
    // One list for each choice of the box, from top to bottom. The 40-day quote enters at the
    // second choice, the 300-day one at the fifth, the 1000-day one at the seventh, and the
    // ten-year one at the last.
    const QList<QList<int>> porPeriodo = {{1, 2},       {1, 2, 3},    {1, 2, 3},       {1, 2, 3},
                                          {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}};
    TFrmVentas* v = abrir();
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        EXPECT_EQ(w->CmbMostrar->currentText(), QStringLiteral("Último Mes"));
        // Checked before the box is touched, so the period shown at the start is also the one
        // already applied.
        EXPECT_EQ(listados(w), porPeriodo.first());
        EXPECT_EQ(w->LstCotizaciones->item(0)->text(),
                  QStringLiteral("1 - Cotización 1 - 10/03/2025 11:00 Juana Pérez"));
        w->CmbMostrar->setFocus();
        for (int i = 1; i < porPeriodo.size(); ++i) {
            // Each press moves one period down, and the list must follow at once, without a button
            // to confirm.
            QTest::keyClick(w->CmbMostrar, Qt::Key_Down);
            SCOPED_TRACE(w->CmbMostrar->currentText().toStdString());
            EXPECT_EQ(listados(w), porPeriodo[i]);
        }
        // Seven presses from the first choice end on the last, so the table above covers the whole
        // box.
        EXPECT_EQ(w->CmbMostrar->currentText(), QStringLiteral("Todo"));
        // Left from the print or the follow-up button goes back to the list; Esc closes.
        for (QPushButton* b : {w->BtnImprimir, w->BitBtn8}) {
            b->setFocus();
            tecla(b, Qt::Key_Left);
            EXPECT_TRUE(w->LstCotizaciones->hasFocus()) << b->objectName().toStdString();
        }
        tecla(w->LstCotizaciones, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }));
}

// Deleting asks with the row's text; "Sí" takes the quote and its lines, and leaves its comments.
TEST_P(Cotizaciones, BorrarQuitaLaCotizacionYSusRenglonesPeroNoSusComentarios) {
    // Quote 3 is the newer of the two, so it comes first in the list although it has the lower
    // number.
    cotizacion(3, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-1), 0,
               {{750, "Refresco de cola", 2, 10, 0}, {751, "Pan blanco", 1, 20, 0}});
    cotizacion(4, QStringLiteral("Obra Sur"), kAhoraCot.addDays(-2), 0,
               {{750, "Refresco de cola", 1, 10, 0}});
    comentario(3, QStringLiteral("Llamar el lunes"));
    TFrmVentas* v = abrir();
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        elegir(w, 3);
        // Kept before the deletion, while the row still exists, to compare it with the question.
        const QString texto = w->LstCotizaciones->currentItem()->text();
        dialogos.queueNo();
        tecla(w->LstCotizaciones, Qt::Key_Delete);
        EXPECT_EQ(dialogos.shown.last(),
                  QStringLiteral("Estas seguro(a) de querer borrar la cotización: ") + texto + u'?');
        EXPECT_EQ(listados(w), (QList<int>{3, 4}));
        // Selected again, so the second attempt does not depend on the selection outlasting the
        // refused one.
        elegir(w, 3);
        dialogos.queueYes();
        QTest::mouseClick(w->BtnBorrar, Qt::LeftButton);
        // The list is refreshed while the window is still open, so the deleted quote cannot be
        // opened from it.
        EXPECT_EQ(listados(w), QList<int>{4});
    }));
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM Tbl_App_SaldosCotizaciones")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(lista(QStringLiteral("SELECT Saldo FROM Tbl_App_KardexCotizaciones")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(cuenta("Tbl_App_ComentariosCot"), 1);
}

// A server restart (or a closed file) just before "Borrar": the quote and its lines go on a new
// session.
TEST_P(Cotizaciones, BorrarTrasPerderLaSesion) {
    cotizacion(3, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-1), 0,
               {{750, "Refresco de cola", 2, 10, 0}, {751, "Pan blanco", 1, 20, 0}});
    cotizacion(4, QStringLiteral("Obra Sur"), kAhoraCot.addDays(-2), 0,
               {{750, "Refresco de cola", 1, 10, 0}});
    TFrmVentas* v = abrir();
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        elegir(w, 3);
        dialogos.queueYes();
        // Dropped last, with the row selected and the answer queued, so the deletion is the first
        // work to meet the lost session. The list read after it has to work too.
        prueba::perderSesion(p->cnn);
        QTest::mouseClick(w->BtnBorrar, Qt::LeftButton);
        EXPECT_EQ(listados(w), QList<int>{4});
    }));
    // Both tables are checked, because a retry that resumed halfway could delete the lines and
    // leave the header, or the reverse.
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM Tbl_App_SaldosCotizaciones")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(lista(QStringLiteral("SELECT Saldo FROM Tbl_App_KardexCotizaciones")),
              QStringList{QStringLiteral("4")});
}

// A sale without customer gets one from the search (F4 in the save panel); a quote without
// customer opens leaving the screen's customer as it was.
TEST_P(Cotizaciones, ElClienteDeLaCotizacion) {
    prueba::SalidaFalsa salida;
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        EXPECT_EQ(w->lblcliente->text(), QStringLiteral("Sin Cliente"));
        QTest::mouseClick(w->BtnGuardarCotizacion, Qt::LeftButton);
        // Without a customer no name is suggested, unlike the first test, where the customer's
        // name begins it.
        EXPECT_TRUE(w->TxtNombre->text().isEmpty());
        EXPECT_EQ(w->Cliente, 0);
        // The search opens on top of the quotes window, so one wait runs inside the other. F4 is
        // sent to the salesperson list, which shows that the key is not tied to the name box.
        const bool buscada = prueba::alMostrarse<TFrmBuscaClientes>(
            [&](TFrmBuscaClientes* b) {
                b->TxtNombre->setText(QStringLiteral("Pedro"));
                tecla(b->TxtNombre, Qt::Key_Return);
                // "Pedro" matches one of the two seeded customers, so Enter on the grid can only
                // choose number 8.
                ASSERT_EQ(b->QClientes->rowCount(), 1);
                tecla(b->DBGrid1, Qt::Key_Return);
                EXPECT_FALSE(b->isVisible());
            },
            [&] { tecla(w->CmbVendedor, Qt::Key_F4); });
        EXPECT_TRUE(buscada);
        // The name box has the focus again once the search has gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->TxtNombre->hasFocus(); }));
        EXPECT_EQ(w->lblcliente->text(), QStringLiteral("Pedro Gómez"));
        EXPECT_EQ(w->Cliente, 8);
        teclear(w->TxtNombre, QStringLiteral("Pedido de Pedro"));
        QTest::mouseClick(w->BtnGuardar, Qt::LeftButton);
    }));
    EXPECT_EQ(numero(QStringLiteral("SELECT Cliente FROM Tbl_App_SaldosCotizaciones")), 8);
    // No salesperson was chosen, and that is stored as 0.
    EXPECT_EQ(numero(QStringLiteral("SELECT Vendedor FROM Tbl_App_SaldosCotizaciones")), 0);

    cotizacion(5, QStringLiteral("Mostrador"), kAhoraCot.addDays(-1), 0, {{751, "Pan blanco", 1, 20, 0}});
    // Sets a customer on a screen without lines. That does not count as a pending sale, so opening
    // the quote is not refused, and its missing customer must not wipe this one.
    escanear(v, QStringLiteral("CC7CC"));
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        elegir(w, 5);
        QTest::mouseClick(w->BtnAbrir, Qt::LeftButton);
    }));
    EXPECT_EQ(v->Ticket.Cuenta(), 1);
    EXPECT_EQ(v->Label21->text(), QStringLiteral("Juana Pérez"));
    EXPECT_EQ(v->CurrCot, 5);
}

// The follow-up: status by the list, a status it does not know left alone, comments added with
// Enter, edited in the grid and deleted; opened from the quotes window and from the sales screen.
TEST_P(Cotizaciones, ElSeguimientoCambiaElStatusYLlevaLosComentarios) {
    // Neither quote needs lines here. The first has a status the box knows and a customer; the
    // second has neither, which gives the follow-up both situations.
    cotizacion(3, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-2), 7, {}, QStringLiteral("Activa"), 1);
    cotizacion(4, QStringLiteral("Obra Sur"), kAhoraCot.addDays(-1), 0, {}, QStringLiteral("Vieja"), 2);
    comentario(3, QStringLiteral("Llamar el lunes"));
    mostrarSinMenu();
    // A failed assertion inside the helper returns only from the helper, so it has to be looked
    // for here.
    ASSERT_FALSE(HasFatalFailure());
    TFrmVentas* v = abrir();
    ASSERT_TRUE(cotizar(v, [&](TFrmCotizaciones* w) {
        ASSERT_TRUE(w->BitBtn8->isEnabled());
        QTest::mouseClick(w->BitBtn8, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }));
    // The follow-up window is looked up among the main window's children, not through a global
    // pointer.
    auto* s = p->findChild<TFrmSeguimientoCot*>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Seguimiento de Cotizaciones"));
    // Row 0 is quote 3, the older one, while the list of the quotes window begins with the newest.
    ASSERT_EQ(s->QCotizaciones->rowCount(), 2);
    EXPECT_EQ(celda(s->DBGrid1, 0, QStringLiteral("Cotización")), QStringLiteral("Obra Norte"));
    EXPECT_EQ(celda(s->DBGrid1, 0, QStringLiteral("Vendedor")), QStringLiteral("Beto"));
    EXPECT_EQ(celda(s->DBGrid1, 0, QStringLiteral("Cliente")), QStringLiteral("Juana Pérez"));
    EXPECT_EQ(s->CmbStatus->currentText(), QStringLiteral("Activa"));
    // The second grid shows the comments of the quote selected in the first, here its single one.
    ASSERT_EQ(s->QComentarios->rowCount(), 1);
    EXPECT_EQ(celda(s->DBGrid2, 0, QStringLiteral("Comentario")), QStringLiteral("Llamar el lunes"));
    EXPECT_TRUE(s->grab().save(carpetaSalida() + QStringLiteral("/seguimiento-cotizaciones.png")));
    EXPECT_EQ(celda(s->DBGrid2, 0, QStringLiteral("Usuario")), QStringLiteral("Administrador"));

    // The status is written as it is chosen.
    s->CmbStatus->setFocus();
    // Two presses go from "Activa" to "Aceptada". The table is read right after them, with no save
    // button in between.
    tecla(s->CmbStatus, Qt::Key_Down);
    tecla(s->CmbStatus, Qt::Key_Down);
    EXPECT_EQ(text(valor(QStringLiteral("SELECT Tipo FROM Tbl_App_SaldosCotizaciones WHERE Id = 3"))),
              QStringLiteral("Aceptada"));
    EXPECT_EQ(celda(s->DBGrid1, 0, QStringLiteral("Status")), QStringLiteral("Aceptada"));

    // A status that is none of the four shows in the grid and leaves the list as it was.
    s->DBGrid1->setCurrentIndex(s->QCotizaciones->index(1, 0));
    EXPECT_EQ(celda(s->DBGrid1, 1, QStringLiteral("Status")), QStringLiteral("Vieja"));
    EXPECT_EQ(s->CmbStatus->currentText(), QStringLiteral("Aceptada"));
    EXPECT_EQ(s->QComentarios->rowCount(), 0);

    // The comment goes to the quote selected in the first grid, now number 4, and takes its user
    // and date from the session and the clock.
    teclear(s->TxtComentario, QStringLiteral("Pidió descuento"));
    tecla(s->TxtComentario, Qt::Key_Return);
    EXPECT_TRUE(s->TxtComentario->text().isEmpty());
    const auto c = first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_ComentariosCot WHERE Cotizacion = 4"));
    ASSERT_TRUE(c);
    EXPECT_EQ(text(c->value(QStringLiteral("Comentario"))), QStringLiteral("Pidió descuento"));
    EXPECT_EQ(c->value(QStringLiteral("Usuario")).toInt(), 1);
    EXPECT_EQ(prueba::comoFecha(c->value(QStringLiteral("Fecha"))), kAhoraCot);
    ASSERT_EQ(s->QComentarios->rowCount(), 1);

    // Edited in the grid and posted with Enter.
    s->DBGrid2->setFocus();
    // Column 2 is the comment's text, as the row read after the edit confirms.
    s->DBGrid2->setCurrentIndex(s->QComentarios->index(0, 2));
    tecla(s->DBGrid2, Qt::Key_F2);
    // The editor exists only while a cell is being edited, so it is looked for after F2.
    auto* editor = s->DBGrid2->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // Selects the old text so that what is typed replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    teclas(editor, QStringLiteral("Aceptó el precio"));
    // The grid hands the edit over once the key has been processed.
    QSignalSpy editado(s->QComentarios, &QStandardItemModel::itemChanged);
    QTest::keyClick(editor, Qt::Key_Return);
    // The wait counts signals from this point on, so it fits an edit that arrives after the key
    // press has returned. The 60000 ms are a limit, not a pause: it ends with the signal.
    ASSERT_TRUE(editado.wait(60000));
    EXPECT_EQ(
        text(valor(QStringLiteral("SELECT Comentario FROM Tbl_App_ComentariosCot WHERE Cotizacion = 4"))),
        QStringLiteral("Aceptó el precio"));

    dialogos.queueYes();
    QTest::mouseClick(s->BtnBorrarComentario, Qt::LeftButton);
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("Estas seguro de querer boirrar el comentario seleccionado?"));
    // Just the selected comment goes; the one on quote 3 stays.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComentariosCot WHERE Cotizacion = 4")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComentariosCot WHERE Cotizacion = 3")), 1);

    // By salesperson, and all again.
    s->CmbVendedores->setFocus();
    // One step down from the unfiltered list is the first salesperson by name, Ana, with id 2, who
    // has quote 4.
    tecla(s->CmbVendedores, Qt::Key_Down); // Ana
    ASSERT_EQ(s->QCotizaciones->rowCount(), 1);
    EXPECT_EQ(celda(s->DBGrid1, 0, QStringLiteral("Cotización")), QStringLiteral("Obra Sur"));
    QTest::mouseClick(s->BtnTodos, Qt::LeftButton);
    EXPECT_EQ(s->QCotizaciones->rowCount(), 2);

    // The sales screen's link opens another one.
    ASSERT_TRUE(v->Documentos().AcVentas_SeguimientoCotizaciones->isEnabled());
    v->Documentos().AcVentas_SeguimientoCotizaciones->trigger();
    // Two windows in total: the link does not reuse the one already open.
    EXPECT_EQ(p->findChildren<TFrmSeguimientoCot*>().size(), 2);
}

// Without its rights the follow-up shows but changes nothing, and the quotes window does not
// open it.
TEST_P(Cotizaciones, LosDerechosDelSeguimiento) {
    cotizacion(3, QStringLiteral("Obra Norte"), kAhoraCot.addDays(-2), 7, {});
    comentario(3, QStringLiteral("Llamar el lunes"));
    // Full rights, none, and one alone. The third case shows that the rights are separate: adding
    // a comment is allowed without the right to open the follow-up from the quotes window.
    const struct {
        int usuario;
        QList<TModulo> derechos;
        bool status, editar, borrar, agregar, abrir;
    } casos[] = {
        {20,
         {ModSeguimientoACotizaciones, ModCotizacionesCambiarStatus, ModCotizacionesEditarComentarios,
          ModCotizacionesBorrarComentario, ModCotizacionesAgregarComentario},
         true,
         true,
         true,
         true,
         true},
        {21, {}, false, false, false, false, false},
        {22, {ModCotizacionesAgregarComentario}, false, false, false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        entrarComo(c.usuario, c.derechos);
        p->AbreVentana();
        // Children are listed in the order they were added, so the last one is the window just
        // opened, even if an earlier one has not been destroyed yet.
        auto* s = p->findChildren<TFrmSeguimientoCot*>().last();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->CmbStatus->isEnabled(), c.status);
        EXPECT_EQ(s->DBGrid2->editTriggers() != QAbstractItemView::NoEditTriggers, c.editar);
        EXPECT_EQ(s->BtnBorrarComentario->isEnabled(), c.borrar);
        EXPECT_EQ(s->BtnAgregarComentario->isEnabled(), c.agregar);
        // Counted in each round, because the cases that may add a comment leave it in the table
        // for the next ones.
        const int antes = cuenta("Tbl_App_ComentariosCot");
        s->TxtComentario->setText(QStringLiteral("Otra llamada"));
        // Enter in the text box is a second way to add, next to the button, so it must respect the
        // same right even when the button is disabled.
        tecla(s->TxtComentario, Qt::Key_Return);
        EXPECT_EQ(cuenta("Tbl_App_ComentariosCot"), antes + (c.agregar ? 1 : 0));
        s->Cerrar();
        ASSERT_TRUE(FrmCotizaciones);
        EXPECT_TRUE(prueba::alMostrarse<TFrmCotizaciones>(
            [&](TFrmCotizaciones* w) { EXPECT_EQ(w->BitBtn8->isEnabled(), c.abrir); },
            [] { FrmCotizaciones->exec(); }));
    }
}

// Tests written with TEST_P run once their suite is instantiated, so the fixture depends on this
// line.
QUVO_MOTORES(Cotizaciones);

// Needs no main window: it works with contexts, each with its own connection, to play several
// tills on one installation.
class CotizacionesDosSesiones : public prueba::PruebaBase {};

// Two tills replacing one name at once: the later waits for the earlier's counter and then
// replaces its quote too, so one quote of the name is left, with the later number.
TEST_P(CotizacionesDosSesiones, DosCajasQueReemplazanUnNombreDejanUnaSolaCotizacion) {
    const TDatosCotizacion d = cotObraNorte();
    // Saved first without replacing, so both tills find a quote of that name to replace.
    TCotizacion(*ctx).Guardar(d, false);
    const int primera = valor(QStringLiteral("SELECT Id FROM Tbl_App_SaldosCotizaciones")).toInt();
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    // Opened around the other till's save, so that when the save returns its work is still
    // uncommitted and the counter is still held.
    auto suya = std::make_unique<Transaction>(otra->cnn);
    const int suyo = TCotizacion(*otra).Guardar(d, true);
    // Ours in a thread of its own; a failure there comes back through the future.
    std::future<int> nuestra = std::async(std::launch::async, [this, &d] {
        const std::unique_ptr<TContexto> propia = instalacion->abrir();
        return TCotizacion(*propia).Guardar(d, true);
    });
    // The other till commits only once ours waits on the counter it holds.
    esperarSesionBloqueada();
    suya->commit();
    suya.reset();
    // Waits for our save to finish and rethrows here whatever it threw.
    const int nuestro = nuestra.get();
    // With a first quote numbered 1, the other till takes 2 and ours 3: the blocked save reads the
    // counter after the commit, so no number is repeated or skipped.
    EXPECT_EQ(suyo, primera + 1);
    EXPECT_EQ(nuestro, primera + 2);
    const auto ids = [this](const char* sql) {
        QStringList l;
        for (const QVariantList& r : rowValues(ctx->cnn, QString::fromLatin1(sql)))
            l << r.at(0).toString();
        return l;
    };
    EXPECT_EQ(ids("SELECT Id FROM Tbl_App_SaldosCotizaciones"), QStringList{QString::number(nuestro)});
    // Each quote has two lines, hence DISTINCT. A single number here means the lines of the two
    // replaced quotes went with their headers.
    EXPECT_EQ(ids("SELECT DISTINCT Saldo FROM Tbl_App_KardexCotizaciones"),
              QStringList{QString::number(nuestro)});
}

QUVO_MOTORES(CotizacionesDosSesiones);

} // namespace
