// Printing past documents again, and correcting a sale note after the fact.
#include "VentasPrueba.h"

#include "PantallaPrueba.h"
#include "PdfPrueba.h"
#include "cash/ColorCancelados.h"
#include "cash/FrmReimpresion.h"
#include "cash/RegistrarCaja.h"
#include "cash/Reimpresion.h"
#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportOutput.h"
#include "report/SalidaFalsa.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmHistorialClientes.h"
#include "sales/FrmMostrarDatosExtras.h"
#include "sales/FrmVentas.h"
#include "sales/ImpresionNota.h"
#include "sales/RegistrarVentas.h"
#include "shell/FrmBuscar.h"
#include "shell/ModeloFilas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::db;

namespace {

// Fixture dates are counted from this instant and the fixtures pin the clock to it, so "last day"
// or "40 days ago" means the same on any run. Noon leaves room on both sides: adding a minute or
// so to it stays on the same day.
const QDateTime kReimpAhora(QDate(2025, 6, 15), QTime(12, 0));

// Note `id` of 100 paid in cash, with one line of product 1, sold `dias` days before the pinned
// now to customer 7 by salesperson 3; `campos` overrides header columns.
void reimpNota(Connection& cnn, int id, const QVariantMap& campos = {}, int dias = 0) {
    // Whole days are taken off, so the hour stays at noon: `dias` 0 is 15 June and 40 is 6 May.
    // The header and its line share this date.
    const QDateTime fecha = kReimpAhora.addDays(-dias);
    // The defaults describe a plain cash sale: neither credit nor layaway, no change, and the
    // whole total in `Efectivo`. An override replaces just the columns it names, so a test that
    // wants the 100 on a card has to set `Tarjeta` and also bring `Efectivo` down to 0.
    prueba::insertar(cnn, QStringLiteral("Tbl_App_Saldos"),
                     prueba::con({{QStringLiteral("Id"), id},
                                  {QStringLiteral("Total"), 100.0},
                                  {QStringLiteral("Fecha"), fecha},
                                  {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                                  {QStringLiteral("Factura"), QStringLiteral("0")},
                                  {QStringLiteral("Efectivo"), 100.0},
                                  {QStringLiteral("EfectivoPagado"), 100.0},
                                  {QStringLiteral("Cambio"), 0.0},
                                  {QStringLiteral("Tarjeta"), 0.0},
                                  {QStringLiteral("Cheque"), 0.0},
                                  {QStringLiteral("Cliente"), 7},
                                  {QStringLiteral("Vendedor"), 3},
                                  {QStringLiteral("Usuario"), 1},
                                  {QStringLiteral("Corte"), false},
                                  {QStringLiteral("Credito"), false},
                                  {QStringLiteral("Apartado"), false},
                                  {QStringLiteral("Almacen"), 0},
                                  {QStringLiteral("MetodoPago"), QStringLiteral("01-Efectivo")},
                                  {QStringLiteral("Sincronizado"), false}},
                                 campos));
    // The line adds up to the default header, 2 x 50 = 100, and `campos` does not reach it. The
    // name carries the note's number, "Martillo 10" for note 10, which lets a test tell from a
    // printed page or a grid whose lines it is looking at.
    prueba::insertar(cnn, QStringLiteral("Tbl_App_Kardex"),
                     {{QStringLiteral("Codigo"), 1},
                      {QStringLiteral("Nombre"), QStringLiteral("Martillo %1").arg(id)},
                      {QStringLiteral("Cantidad"), 2.0},
                      {QStringLiteral("Precio"), 50.0},
                      {QStringLiteral("PrecioSIVA"), 50.0},
                      {QStringLiteral("Subtotal"), 100.0},
                      {QStringLiteral("Total"), 100.0},
                      {QStringLiteral("Saldo"), id},
                      {QStringLiteral("Fecha"), fecha},
                      {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                      {QStringLiteral("Vendedor"), 3},
                      {QStringLiteral("Usuario"), 1},
                      {QStringLiteral("Corte"), false},
                      {QStringLiteral("Sincronizado"), false}});
}

// Moves note `id` into the cancellation archives, as a cancellation leaves it.
void reimpCancelar(Connection& cnn, int id) {
    // Shared by the three statements that bind nothing but the id; the header copy also binds the
    // cancellation date, so it builds its own map.
    const Params n{{QStringLiteral("id"), id}};
    // The copy has to come before the deletes because it selects from the live row. The
    // cancellation is dated at the pinned now whatever the age of the sale. Tenders, salesperson
    // and extra text are not among the copied columns, so an archived note cannot be checked for
    // them.
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_SaldosCanceladas (Id, Total, Fecha, Tipo, Factura, Cliente, Usuario, "
             "Credito, Apartado, Sincronizado, FechaCancelacion, UsuarioCancelacion, Motivo) SELECT Id, "
             "Total, Fecha, Tipo, Factura, Cliente, Usuario, Credito, Apartado, Sincronizado, :cuando, "
             "1, 'Se equivocó' FROM Tbl_App_Saldos WHERE Id = :id"),
         {{QStringLiteral("id"), id}, {QStringLiteral("cuando"), kReimpAhora}});
    // `Saldo` is copied as it is, so the archived lines still point to the archived header by the
    // note's number.
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_KardexCanceladas (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, "
             "Saldo, Fecha, Sincronizado) SELECT Codigo, Nombre, Cantidad, Precio, Subtotal, Total, "
             "Saldo, Fecha, Sincronizado FROM Tbl_App_Kardex WHERE Saldo = :id"),
         n);
    // From here on the note exists only in the archives. Tests use that to stand for a note that
    // was cancelled after it had been listed on screen.
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Kardex WHERE Saldo = :id"), n);
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Saldos WHERE Id = :id"), n);
}

// Product 1, customers 7 and 8, salespeople 3 and 4, and every document printed directly, one
// copy on the roll template; sales, credit notes and layaways each on a printer of their own.
void reimpTienda(TContexto& ctx) {
    // A note's line stores the product's code 1 and not this barcode, so a barcode seen next to a
    // line must have been looked up from the product.
    prueba::insertarProducto(ctx.cnn, 1,
                             {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501234567890")},
                              {QStringLiteral("Existencia"), 100},
                              {QStringLiteral("Precio1"), 50}});
    // Customer 7 is the one `reimpNota` writes by default; customer 8 exists so that a
    // reassignment has somewhere to go.
    prueba::insertarCliente(ctx.cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")}});
    prueba::insertarCliente(ctx.cnn, 8, {{QStringLiteral("Nombre"), QStringLiteral("Pedro Ruiz")}});
    // Salesperson 3 is the default of the notes and 4 is the one they are moved to. The names are
    // narrow literals holding UTF-8, hence the conversion.
    for (const auto& [id, nombre] : {std::pair{3, "Luis Repartidor"}, std::pair{4, "Ana Vendedora"}})
        prueba::insertar(ctx.cnn, QStringLiteral("Tbl_App_Vendedores"),
                         {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    // The format value, which helps choose the template. For a direct sale 1 gives the roll ticket
    // and 2 the sheet one, as the table in `ModesCopiesAndTemplateValues` shows.
    ctx.ConfImpVenta = ctx.ConfImpVentaCredito = ctx.ConfImpApartado = ctx.ConfImpRemision =
        ctx.ConfImpTraspaso = ctx.ConfImpRetiro = 1;
    // The mode: 1 prints directly. With 2 the report would land among the previews and the tests
    // that count prints would find none.
    ctx.ConfHImpVenta = ctx.ConfHImpVentaCredito = ctx.ConfHImpApartado = ctx.ConfHImpRemision =
        ctx.ConfHImpTraspaso = ctx.ConfHImpRetiro = 1;
    // One copy each, so no question about a next copy comes up and a test that expects no messages
    // can say so.
    ctx.ConfCImpVenta = ctx.ConfCImpVentaCredito = ctx.ConfCImpApartado = ctx.ConfCImpRemision =
        ctx.ConfCImpTraspaso = ctx.ConfCImpRetiro = 1;
    // Three different names, so a document sent to the wrong printer shows up as a failed
    // comparison. The other kinds of document get no printer name here.
    ctx.ConfNImpVenta = QStringLiteral("Ticket80");
    ctx.ConfNImpVentaCredito = QStringLiteral("Credito80");
    ctx.ConfNImpApartado = QStringLiteral("Apartados80");
}

// A delivery note 40 to customer 8 (and 41, cancelled), transfers 50 and 51 to "Sucursal Norte",
// and a withdrawal, whose Id it answers.
int reimpOtrosDocumentos(Connection& cnn) {
    // Both rows carry the same columns and the same instant, and only the table differs: 40 is
    // live and 41 is written straight into the archive. With equal dates, the order 41, 40 that
    // the window test expects has to come from the number.
    for (int id : {40, 41})
        prueba::insertar(cnn,
                         id == 40 ? QStringLiteral("Tbl_App_SaldosRemisiones")
                                  : QStringLiteral("Tbl_App_SaldosRemisionesCanceladas"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Total"), 30.0},
                          {QStringLiteral("Fecha"), kReimpAhora},
                          {QStringLiteral("Tipo"), QStringLiteral("Remision")},
                          {QStringLiteral("Cliente"), 8},
                          {QStringLiteral("Activa"), true},
                          {QStringLiteral("Usuario"), 1}});
    // No WHERE is needed because 41 is the single row these fixtures put in that table.
    exec(cnn,
         QStringLiteral("UPDATE Tbl_App_SaldosRemisionesCanceladas SET FechaCancelacion = :f, "
                        "UsuarioCancelacion = 1"),
         {{QStringLiteral("f"), kReimpAhora}});
    // Only the live delivery note gets a line, 3 x 10 = 30 to match its total. The product code is
    // written as text here, while the lines of sales and transfers use a number.
    prueba::insertar(cnn, QStringLiteral("Tbl_App_KardexRemisiones"),
                     {{QStringLiteral("Codigo"), QStringLiteral("1")},
                      {QStringLiteral("Nombre"), QStringLiteral("Clavos a granel")},
                      {QStringLiteral("Cantidad"), 3.0},
                      {QStringLiteral("Precio"), 10.0},
                      {QStringLiteral("Subtotal"), 30.0},
                      {QStringLiteral("Total"), 30.0},
                      {QStringLiteral("Saldo"), 40},
                      {QStringLiteral("Usuario"), 1}});
    // On a transfer, `Cliente` holds the number of the receiving branch, so this Id 2 must match
    // the `Cliente` 2 of the transfers below.
    prueba::insertar(
        cnn, QStringLiteral("Tbl_App_Sucursales"),
        {{QStringLiteral("Id"), 2}, {QStringLiteral("Sucursal"), QStringLiteral("Sucursal Norte")}});
    for (const auto& [id, producto] : {std::pair{50, "Pintura roja"}, std::pair{51, "Brocha ancha"}}) {
        // The number doubles as an offset in seconds: 50 is dated 12:00:50 and 51 is dated
        // 12:00:51. Transfer 51 is therefore the newer one and leads a newest-first list.
        prueba::insertar(cnn, QStringLiteral("Tbl_App_SaldosTraspasos"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Total"), 20.0},
                          {QStringLiteral("Fecha"), kReimpAhora.addSecs(id)},
                          {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                          {QStringLiteral("Cliente"), 2}});
        // Each transfer has one line of 1 x 20 with a product name of its own, so a lines grid
        // that failed to follow the chosen transfer would show the wrong name.
        prueba::insertar(cnn, QStringLiteral("Tbl_App_KardexTraspasos"),
                         {{QStringLiteral("Codigo"), 1},
                          {QStringLiteral("Nombre"), QString::fromUtf8(producto)},
                          {QStringLiteral("Cantidad"), 1.0},
                          {QStringLiteral("Precio"), 20.0},
                          {QStringLiteral("PrecioSIVA"), 20.0},
                          {QStringLiteral("Subtotal"), 20.0},
                          {QStringLiteral("Total"), 20.0},
                          {QStringLiteral("Saldo"), id},
                          {QStringLiteral("Vendedor"), 2},
                          {QStringLiteral("Usuario"), 1}});
    }
    // The withdrawal stores this category's number in `Motivo`; the window is expected to show the
    // category's text in its place.
    prueba::insertar(
        cnn, QStringLiteral("Tbl_App_CategoriasFinanzas"),
        {{QStringLiteral("Id"), 4}, {QStringLiteral("Categoria"), QStringLiteral("Gastos de caja")}});
    prueba::insertar(cnn, QStringLiteral("Tbl_App_KardexRetiros"),
                     {{QStringLiteral("Fecha"), kReimpAhora},
                      {QStringLiteral("Cantidad"), 75.0},
                      {QStringLiteral("Responsable"), QStringLiteral("Don Chuy")},
                      {QStringLiteral("Motivo"), 4},
                      {QStringLiteral("Usuario"), 1},
                      {QStringLiteral("Corte"), false}});
    // The insert gives no Id, so the number is read back afterwards. The highest one is the right
    // one because no other session adds withdrawals in these tests.
    return scalar(cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_KardexRetiros")).toInt();
}

// The shop above, and notes written as the counter writes them.
class ReimpresionNotas : public prueba::VentasPrueba {
protected:
    // The clock is pinned before the base fixture runs, so whatever takes the time during its
    // setup already sees the fixed date. The shop needs the context that the base creates, so it
    // comes after.
    void SetUp() override {
        platform::Clock::set(kReimpAhora);
        VentasPrueba::SetUp();
        reimpTienda(*ctx);
        salida = std::make_unique<prueba::SalidaFalsa>();
    }
    // Undone in the opposite order: the fake output goes while the context is still there, and the
    // clock is given an empty value last so the pinned date does not reach the tests that follow.
    void TearDown() override {
        salida.reset();
        VentasPrueba::TearDown();
        platform::Clock::set({});
    }

    void nota(int id, const QVariantMap& campos = {}, int dias = 0) { reimpNota(ctx->cnn, id, campos, dias); }
    void cancelar(int id) { reimpCancelar(ctx->cnn, id); }
    // Prints the report to a PDF and answers the text read back from it. Each call takes a new
    // file name, r1.pdf, r2.pdf and so on, so a test that reads several reports never reads an
    // earlier one by mistake.
    QString pdf(const platform::report::PreparedReport& r) {
        return prueba::TextoPdf(r, dir.filePath(QStringLiteral("r%1.pdf").arg(++pdfs)));
    }
    // A column name cannot be a bound parameter, so it is put into the statement and must be a
    // literal from the test; the id is bound. It reads the live table, so a cancelled note answers
    // an invalid value, which turns into 0 or an empty text.
    QVariant campo(int id, const char* columna) {
        return scalar(
            ctx->cnn,
            QStringLiteral("SELECT %1 FROM Tbl_App_Saldos WHERE Id = :id").arg(QLatin1String(columna)),
            {{QStringLiteral("id"), id}});
    }
    // Keeps the model's row order, so comparing the result checks the sorting as well as which
    // notes were found.
    QStringList ids(const TModeloFilas& m) {
        QStringList l;
        for (int i = 0; i < m.rowCount(); ++i)
            l << m.valor(i, QStringLiteral("Id")).toString();
        return l;
    }

    std::unique_ptr<prueba::SalidaFalsa> salida;
    QTemporaryDir dir;
    int pdfs = 0;
};

// ---- Reprints -------------------------------------------------------------------------------------

// The note's two flags choose the kind; each kind prints on its own printer with its own template.
TEST_P(ReimpresionNotas, EachKindOfNotePrintsWithItsTemplateAndPrinter) {
    // The flags are read together: credit alone is a credit sale, credit with layaway is a
    // layaway, and layaway without credit counts as a plain sale. The four rows cover the four
    // combinations.
    const struct {
        int nota;
        bool credito, apartado;
        const char* plantilla;
        const char* impresora;
        QStringList textos;
    } casos[] = {
        {10,
         false,
         false,
         "NotaMini",
         "Ticket80",
         {"NOTA DE VENTA", "Martillo 10", "CIEN PESOS 00/100 M.N."}},
        // A settled layaway's sale is sold in cash: it prints as a sale.
        {11, false, true, "NotaMini", "Ticket80", {"NOTA DE VENTA", "Martillo 11"}},
        {12, true, false, "NotaCreditoMini", "Credito80", {"VENTA A CRÉDITO", "Martillo 12", "Juana Pérez"}},
        {13, true, true, "ApartadoMini", "Apartados80", {"APARTADO", "Martillo 13", "7 - Juana Pérez"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        nota(c.nota, {{QStringLiteral("Credito"), c.credito}, {QStringLiteral("Apartado"), c.apartado}});
        // The recorded prints pile up across cases, so they are emptied first; the size of 1 below
        // then speaks for this note alone.
        salida->impresiones.clear();
        TReimpresion(*ctx).ReimprimirNota(c.nota);
        ASSERT_EQ(salida->impresiones.size(), 1u);
        EXPECT_EQ(salida->impresiones[0].reporte.name, QString::fromUtf8(c.plantilla));
        EXPECT_EQ(salida->impresiones[0].impresora, QString::fromUtf8(c.impresora));
        // The template's name does not prove the data reached it. The text does, since "Martillo
        // 12" can only come from the line of note 12.
        const QString texto = pdf(salida->impresiones[0].reporte);
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
    // With one copy set for each kind, no question between copies and no error message should have
    // come up.
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

// Mode 1 prints the copies asking between them, mode 2 previews once, any other mode nothing; a
// sale printed directly needs the sheet value 2 for its sheet template.
TEST_P(ReimpresionNotas, ModesCopiesAndTemplateValues) {
    nota(20);
    // With mode 1, three copies mean three prints and two questions, one before each further copy.
    // Format 3 prints nothing in mode 1, yet in mode 2 it previews with the sheet template, and
    // the 4 copies set there still give a single preview.
    const struct {
        int modo, copias, formato;
        size_t impresas, vistas;
        int preguntas;
        const char* plantilla;
    } casos[] = {
        {1, 3, 1, 3, 0, 2, "NotaMini"},  {1, 1, 2, 1, 0, 0, "NotaLaser"}, {1, 2, 3, 0, 0, 0, ""},
        {2, 4, 3, 0, 1, 0, "NotaLaser"}, {0, 1, 1, 0, 0, 0, ""},          {3, 1, 1, 0, 0, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("modo %1 copias %2 formato %3")
                         .arg(c.modo)
                         .arg(c.copias)
                         .arg(c.formato)
                         .toStdString());
        // The three settings are written before the `TReimpresion` of this case is built, and
        // every case writes all three, so nothing carries over from the one before.
        ctx->ConfHImpVenta = c.modo;
        ctx->ConfCImpVenta = c.copias;
        ctx->ConfImpVenta = c.formato;
        salida->impresiones.clear();
        salida->vistas.clear();
        // The dialog log is not emptied between cases. Remembering its length lets `mid` below
        // pick out the messages of this case.
        const auto antes = dialogos.messages().size();
        TReimpresion(*ctx).ReimprimirNota(20);
        EXPECT_EQ(salida->impresiones.size(), c.impresas);
        EXPECT_EQ(salida->vistas.size(), c.vistas);
        const QStringList vistos = dialogos.messages().mid(antes);
        // Builds a list with the same question repeated: 2 gives two equal entries and 0 an empty
        // list. The comparison fails on a missing question, an extra one or a different text.
        EXPECT_EQ(vistos, QStringList(c.preguntas, QStringLiteral("Imprimir la siguiente copia")));
        // When a case prints nothing this loop has no turns, so the empty template names in the
        // table are never compared.
        for (const auto& i : salida->impresiones)
            EXPECT_EQ(i.reporte.name, QString::fromUtf8(c.plantilla));
        for (const auto& v : salida->vistas)
            EXPECT_EQ(v.name, QString::fromUtf8(c.plantilla));
    }
}

TEST_P(ReimpresionNotas, TheCardVoucherIsMarkedAsAReprint) {
    // The first "VENTA" found gets the mark in front of it and later ones are left alone, as the
    // third row shows. Without that word the mark goes at the start of the text, and an empty
    // voucher stays empty so that no mark is printed for a cash sale.
    const struct {
        const char* voucher;
        const char* marcado;
    } casos[] = {
        {"", ""},
        {"BANCO X\nVENTA\nAPROBADA", "BANCO X\nREIMPRESION VENTA\nAPROBADA"},
        {"DEVOLUCION VENTA VENTA", "DEVOLUCION REIMPRESION VENTA VENTA"},
        {"PAGO CON TARJETA", "REIMPRESION PAGO CON TARJETA"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VoucherReimpresion(QString::fromUtf8(c.voucher)), QString::fromUtf8(c.marcado));

    // The ticket shows it whatever the station's voucher setting, and the wallet left after the sale.
    nota(30, {{QStringLiteral("BoucherEVO"), QStringLiteral("TARJETA 4321 APROBADA")},
              {QStringLiteral("Tarjeta"), 100.0},
              {QStringLiteral("Efectivo"), 0.0},
              {QStringLiteral("SaldoMonedero"), 12.5}});
    // This voucher has no "VENTA" in it, so the ticket must show the mark in front of the whole
    // text. The wallet's 12.5 is expected with two decimals, as $12.50.
    TReimpresion(*ctx).ReimprimirNota(30);
    ASSERT_EQ(salida->impresiones.size(), 1u);
    const QString texto = pdf(salida->impresiones[0].reporte);
    EXPECT_TRUE(texto.contains(QStringLiteral("REIMPRESION TARJETA 4321 APROBADA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo en su monedero: $12.50"))) << texto.toStdString();
}

// The delivery note, the transfer and the withdrawal print through their own documents.
TEST_P(ReimpresionNotas, DeliveryNoteTransferAndWithdrawalPrintWithTheirTemplates) {
    // The withdrawal's number is assigned by the database, so it has to be kept here for the call
    // that reprints it.
    const int retiro = reimpOtrosDocumentos(ctx->cnn);
    TReimpresion r(*ctx);
    // The three documents have separate entry points, so each row carries its call. The lambdas
    // hold references to `r` and `retiro`, which are declared before the table and so outlive it.
    const struct {
        std::function<void()> imprimir;
        const char* plantilla;
        QStringList textos;
    } casos[] = {
        {[&] { r.ReimprimirRemision(40); }, "RemisionMini", {"REMISIÓN", "Clavos a granel", "Pedro Ruiz"}},
        {[&] { r.ReimprimirTraspaso(50); }, "TraspasoMini", {"TRASPASO", "Pintura roja", "Sucursal Norte"}},
        {[&] { r.ReimprimirRetiro(retiro); },
         "RetiroEfectivoMini",
         {"Retiro de Efectivo", "Don Chuy", "$75.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.plantilla);
        salida->impresiones.clear();
        c.imprimir();
        ASSERT_EQ(salida->impresiones.size(), 1u);
        EXPECT_EQ(salida->impresiones[0].reporte.name, QString::fromUtf8(c.plantilla));
        const QString texto = pdf(salida->impresiones[0].reporte);
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// ---- Lists ----------------------------------------------------------------------------------------

// A number finds its note whatever its age; the extra text is matched literally anywhere in it;
// otherwise the period decides. Cancelled notes are listed and marked.
TEST_P(ReimpresionNotas, NotesByNumberTextOrPeriodLiveAndCancelled) {
    // The pair 60 and 61 tells a literal search from a pattern: were the percent sign a wildcard,
    // "50%" would also find "Pedido 500 piezas".
    nota(60, {{QStringLiteral("InfoExtra"), QStringLiteral("Pedido 50% anticipo")}});
    nota(61, {{QStringLiteral("InfoExtra"), QStringLiteral("Pedido 500 piezas")}}, 3);
    nota(62, {}, 40);
    // Today's note, but of another `Tipo`. It is missing from every expected list below, so a load
    // that stopped filtering by type would fail the period cases.
    nota(63, {{QStringLiteral("Tipo"), QStringLiteral("Cambio")}});
    nota(64);
    cancelar(64);
    // Only `Id` is declared as a column, yet the checks below read `Cancelada` and `Motivo` by
    // name: `valor` reaches the fields of the loaded rows, not just the declared columns.
    TModeloFilas m({TModeloFilas::Columna(QStringLiteral("Id"))});
    // The filter is number, text, days. Note 62 is 40 days old and still found by number with a
    // period of 1, and "pedido 5" finds the three-day-old 61 in any letter case. With neither
    // given, 1 day leaves 64 and 60, 31 days add 61, and 0 sets no limit and adds 62. Quotes in
    // the text are searched for like any other character.
    const struct {
        TFiltroNotas filtro;
        QStringList esperadas;
    } casos[] = {
        {{62, {}, 1}, {QStringLiteral("62")}},
        {{std::nullopt, QStringLiteral("50%"), 1}, {QStringLiteral("60")}},
        {{std::nullopt, QStringLiteral("pedido 5"), 1}, {QStringLiteral("60"), QStringLiteral("61")}},
        {{std::nullopt, QStringLiteral("' OR 1=1 --"), 1}, {}},
        {{std::nullopt, {}, 1}, {QStringLiteral("64"), QStringLiteral("60")}},
        {{std::nullopt, {}, 31}, {QStringLiteral("64"), QStringLiteral("60"), QStringLiteral("61")}},
        {{std::nullopt, {}, 0},
         {QStringLiteral("64"), QStringLiteral("60"), QStringLiteral("61"), QStringLiteral("62")}},
    };
    TReimpresion r(*ctx);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperadas.join(u',').toStdString());
        // The same model is loaded again for each case, so each load must replace the rows of the
        // last one and not add to them.
        r.CargarNotas(m, c.filtro);
        EXPECT_EQ(ids(m), c.esperadas);
    }
    // Finding 64 by number shows that this search looks in the archive too, and the row brings the
    // reason given when it was cancelled.
    r.CargarNotas(m, {64, {}, 1});
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_TRUE(m.valor(0, QStringLiteral("Cancelada")).toBool());
    EXPECT_EQ(m.valor(0, QStringLiteral("Motivo")).toString(), QStringLiteral("Se equivocó"));
    r.CargarNotas(m, {60, {}, 1});
    EXPECT_FALSE(m.valor(0, QStringLiteral("Cancelada")).toBool());
    // A cancelled note's lines are still shown.
    TModeloFilas lineas({TModeloFilas::Columna(QStringLiteral("Nombre"))});
    r.CargarLineasNota(lineas, 64);
    ASSERT_EQ(lineas.rowCount(), 1);
    EXPECT_EQ(lineas.valor(0, QStringLiteral("Nombre")).toString(), QStringLiteral("Martillo 64"));
    // The archived line was copied without a barcode, so this one comes from the product through
    // the line's code.
    EXPECT_EQ(lineas.valor(0, QStringLiteral("CodigoDeBarras")).toString(), QStringLiteral("7501234567890"));
    // And it prints nothing: it is no longer among the live notes.
    EXPECT_FALSE(TImpresionNota(*ctx).ReimprimeNota(64));
    // Together with the false answer above, this shows that nothing was printed before the note
    // was found to be missing.
    EXPECT_TRUE(salida->impresiones.empty());
}

// ---- Corrections ----------------------------------------------------------------------------------

class CorreccionesNota : public ReimpresionNotas {
protected:
    // Note 70 has a row in each table a correction might touch: the header, its line, the credit
    // row tied by `Documento`, and the invoice tied by the folio in `Factura`. It starts with
    // customer 7 and salesperson 3.
    void SetUp() override {
        ReimpresionNotas::SetUp();
        nota(70, {{QStringLiteral("Credito"), true}, {QStringLiteral("Factura"), QStringLiteral("A-15")}});
        insertar(QStringLiteral("Tbl_App_Credito"), {{QStringLiteral("Id"), 1},
                                                     {QStringLiteral("Documento"), 70},
                                                     {QStringLiteral("Cliente"), 7},
                                                     {QStringLiteral("Cantidad"), 100.0},
                                                     {QStringLiteral("Saldo"), 100.0},
                                                     {QStringLiteral("Usuario"), 1},
                                                     {QStringLiteral("Corte"), false}});
        // The invoice's method and account differ from those the tests write to the note, so a
        // correction that spilled over to it would be noticed.
        insertar(QStringLiteral("Tbl_App_CFDIs"), {{QStringLiteral("Folio"), QStringLiteral("A-15")},
                                                   {QStringLiteral("MetodoPago"), QStringLiteral("PPD")},
                                                   {QStringLiteral("Cuenta"), QStringLiteral("1234")}});
    }
    // Customer and salesperson of the note, its credit rows and its lines.
    QString asignados(int id) {
        // Puts the three tables in one text, "7/3 credito 7 lineas 3" for the note as set up, so
        // one comparison shows whether they moved together. `MAX` brings the rows down to one
        // value, and a note without credit rows would read as 0.
        const Params n{{QStringLiteral("id"), id}};
        return QStringLiteral("%1/%2 credito %3 lineas %4")
            .arg(campo(id, "Cliente").toInt())
            .arg(campo(id, "Vendedor").toInt())
            .arg(scalar(ctx->cnn,
                        QStringLiteral("SELECT MAX(Cliente) FROM Tbl_App_Credito WHERE Documento = :id"), n)
                     .toInt())
            .arg(scalar(ctx->cnn,
                        QStringLiteral("SELECT MAX(Vendedor) FROM Tbl_App_Kardex WHERE Saldo = :id"), n)
                     .toInt());
    }
};

// What is not chosen in this opening keeps the note's own value.
TEST_P(CorreccionesNota, CustomerAndSalespersonOnlyWhereChosen) {
    // The cases run in a row on the same note, so each starts from what the last one left. From
    // 8/4, choosing salesperson 3 alone gives 8/3, and then choosing customer 7 alone gives 7/3.
    // The credit rows must follow the customer and the lines the salesperson.
    const struct {
        std::optional<int> cliente, vendedor;
        const char* esperado;
    } casos[] = {
        {8, 4, "8/4 credito 8 lineas 4"},
        {std::nullopt, 3, "8/3 credito 8 lineas 3"},
        {7, std::nullopt, "7/3 credito 7 lineas 3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        // The answer is queued before the call because the question is asked and answered inside
        // it.
        dialogos.queueYes();
        EXPECT_TRUE(TReimpresion(*ctx).ReasignarClienteVendedor(70, c.cliente, c.vendedor));
        EXPECT_EQ(asignados(70), QString::fromUtf8(c.esperado));
    }
    EXPECT_EQ(dialogos.shown.count(QStringLiteral("¿Estas seguro de querer reasignar los datos?")), 3);

    // Nothing chosen, a No, and a note gone since it was listed: nothing is written.
    EXPECT_FALSE(TReimpresion(*ctx).ReasignarClienteVendedor(70, std::nullopt, std::nullopt));
    // The answer No must leave the note as the last case left it, which the comparison after these
    // refusals confirms.
    dialogos.queueNo();
    EXPECT_FALSE(TReimpresion(*ctx).ReasignarClienteVendedor(70, 8, 4));
    nota(71);
    cancelar(71);
    // A Yes is needed even though the note is gone: the question comes first and the missing note
    // is noticed afterwards, when writing.
    dialogos.queueYes();
    EXPECT_FALSE(TReimpresion(*ctx).ReasignarClienteVendedor(71, 8, 4));
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("La nota ya no está entre las vigentes")));
    EXPECT_EQ(asignados(70), QStringLiteral("7/3 credito 7 lineas 3"));
    // No answer left over means that the No and the Yes were both used, so both calls did get as
    // far as asking.
    EXPECT_FALSE(dialogos.pendingAnswers());
}

// A server restart (or a closed file) just before each correction: it is written on a new session,
// and a note gone meanwhile is told once.
TEST_P(CorreccionesNota, CorrectionsSurviveALostSession) {
    // Written and cancelled at once, note 71 plays the one that disappears; the corrections that
    // succeed are made on 70.
    nota(71);
    cancelar(71);
    // Both expected columns describe note 70 after each step and build up: the second step changes
    // the method and keeps 8/4, and the third, aimed at 71, must leave all of it untouched.
    const struct {
        const char* nombre;
        std::function<bool()> hacer;
        bool hecha;
        const char* asignados;
        const char* metodo;
    } casos[] = {
        {"cliente y vendedor", [&] { return TReimpresion(*ctx).ReasignarClienteVendedor(70, 8, 4); }, true,
         "8/4 credito 8 lineas 4", "01-Efectivo"},
        {"método de pago",
         [&] {
             return TReimpresion(*ctx).ReasignarMetodo(
                 70, {{TFormaReasignable::Cheque}, false, QStringLiteral("9876")});
         },
         true, "8/4 credito 8 lineas 4", "02-Cheque Nominativo"},
        {"nota ida", [&] { return TReimpresion(*ctx).ReasignarClienteVendedor(71, 8, 4); }, false,
         "8/4 credito 8 lineas 4", "02-Cheque Nominativo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.queueYes();
        // Counted before the session is dropped, so a message about the lost connection would be
        // counted too.
        const qsizetype mensajes = dialogos.messages().size();
        // The session is lost after the answer is queued and just before the call, so the
        // correction is the first thing to meet the dead connection.
        prueba::perderSesion(ctx->cnn);
        EXPECT_EQ(c.hecha, c.hacer());
        EXPECT_EQ(asignados(70), QString::fromUtf8(c.asignados));
        EXPECT_EQ(campo(70, "MetodoPago").toString(), QString::fromUtf8(c.metodo));
        // A correction that succeeds adds no message, so the reconnection goes unannounced. The
        // missing note adds exactly one: starting again on the new session must not repeat it.
        EXPECT_EQ(dialogos.messages().size(), mensajes + (c.hecha ? 0 : 1));
    }
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("La nota ya no está entre las vigentes")));
}

// The codes in the order ticked; the total in the first method's tender; a credit note keeps its
// tenders; the stamped invoice keeps what it says.
TEST_P(CorreccionesNota, PaymentMethodInTickOrderAndTheTotalInTheFirstTender) {
    using FR = TFormaReasignable;
    // The change of 20 gives the last check of the loop something to clear; with the default of 0
    // it would pass without any work being done.
    nota(80, {{QStringLiteral("Cambio"), 20.0}, {QStringLiteral("Factura"), QStringLiteral("A-16")}});
    insertar(QStringLiteral("Tbl_App_CFDIs"), {{QStringLiteral("Folio"), QStringLiteral("A-16")},
                                               {QStringLiteral("MetodoPago"), QStringLiteral("PUE")},
                                               {QStringLiteral("Cuenta"), QStringLiteral("1234")}});
    // The codes are joined by commas in the order ticked, and the first one decides where the 100
    // goes: debit card then cash puts it in `Tarjeta`, cash then service card in `Efectivo`. A
    // transfer lands in `Cheque`. "Por definir" wins over a ticked method and leaves the three
    // tenders at 0.
    const struct {
        int nota;
        QList<FR> formas;
        bool porDefinir;
        const char* metodo;
        double efectivo, tarjeta, cheque;
    } casos[] = {
        {80, {FR::TarjetaDebito, FR::Efectivo}, false, "28-Tarjeta de Débito,01-Efectivo", 0, 100, 0},
        {80, {FR::Cheque}, false, "02-Cheque Nominativo", 0, 0, 100},
        {80, {FR::Transferencia}, false, "03-Transferencia electrónica de fondos", 0, 0, 100},
        {80, {FR::Efectivo, FR::TarjetaServicios}, false, "01-Efectivo,29-Tarjeta Servicios", 100, 0, 0},
        {80, {FR::TarjetaCredito}, true, "99-Por definir", 0, 0, 0},
        // The credit note keeps the tenders it was written with.
        {70, {FR::TarjetaCredito}, false, "04-Tarjeta de Crédito", 100, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.metodo);
        dialogos.queueYes();
        // Each case writes over the last one's result on note 80, so the tender used before must
        // be brought back to 0 and not just the new one filled.
        EXPECT_TRUE(
            TReimpresion(*ctx).ReasignarMetodo(c.nota, {c.formas, c.porDefinir, QStringLiteral("9876")}));
        EXPECT_EQ(campo(c.nota, "MetodoPago").toString(), QString::fromUtf8(c.metodo));
        EXPECT_EQ(campo(c.nota, "Cuenta").toString(), QStringLiteral("9876"));
        EXPECT_DOUBLE_EQ(campo(c.nota, "Efectivo").toDouble(), c.efectivo);
        // The cash handed over has to follow the cash charged, or the note would still show a
        // payment in cash after moving to a card.
        EXPECT_DOUBLE_EQ(campo(c.nota, "EfectivoPagado").toDouble(), c.efectivo);
        EXPECT_DOUBLE_EQ(campo(c.nota, "Tarjeta").toDouble(), c.tarjeta);
        EXPECT_DOUBLE_EQ(campo(c.nota, "Cheque").toDouble(), c.cheque);
        EXPECT_DOUBLE_EQ(campo(c.nota, "Cambio").toDouble(), 0);
    }
    // Both invoices still have their own method and the account 1234, although the notes were
    // given 9876, so two rows are expected.
    EXPECT_EQ(rows(ctx->cnn,
                   QStringLiteral("SELECT Folio FROM Tbl_App_CFDIs WHERE MetodoPago IN ('PPD', 'PUE') AND "
                                  "Cuenta = '1234'"))
                  .size(),
              2)
        << "the invoices were left as stamped";

    // Nothing ticked: refused before asking.
    EXPECT_FALSE(TReimpresion(*ctx).ReasignarMetodo(80, {{}, false, {}}));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un método de pago, gracias!"));
    // Still the value of the last case that wrote to note 80. The credit note's case came later
    // but touched only note 70.
    EXPECT_EQ(campo(80, "MetodoPago").toString(), QStringLiteral("99-Por definir"));
    EXPECT_FALSE(dialogos.pendingAnswers());
}

// A return made on another till while this one reassigns: this one waits and puts the total as
// the return left it.
TEST_P(CorreccionesNota, TwoSessionsTheReassignedTenderTakesTheTotalAfterAReturn) {
    // Starts at 100 in cash. The other session takes it down to 60, so the final figure tells
    // which total was used.
    nota(90);
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    // Keeping this transaction open after the update holds the note's row, which is what makes the
    // reassignment on the other thread wait.
    auto suya = std::make_unique<Transaction>(otra->cnn);
    exec(otra->cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET Total = 60, Efectivo = 60 WHERE Id = 90"));

    // Written by the thread and read only after `join`, so it needs no lock.
    bool hecho = false;
    dialogos.queueYes();
    // The thread opens a context of its own because the wait has to happen between two database
    // sessions; the fixture's connection is not shared with it.
    std::thread nuestra([this, &hecho] {
        // An exception that left the thread's function would end the whole test program, so it is
        // turned into an ordinary test failure here.
        try {
            const std::unique_ptr<TContexto> propia = instalacion->abrir();
            hecho =
                TReimpresion(*propia).ReasignarMetodo(90, {{TFormaReasignable::TarjetaDebito}, false, {}});
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    // The commit must not come before the other session is really waiting. Otherwise the
    // reassignment could simply run after the return, and the test would pass without the two ever
    // meeting.
    esperarSesionBloqueada();
    suya->commit();
    suya.reset();
    // The results are read after this point, once the reassignment has finished and its own
    // context is closed.
    nuestra.join();
    EXPECT_TRUE(hecho);
    // 60 and not 100: the total has to be read after the wait. A figure taken before it would have
    // put back the amount from before the return.
    EXPECT_DOUBLE_EQ(campo(90, "Tarjeta").toDouble(), 60);
    EXPECT_DOUBLE_EQ(campo(90, "Efectivo").toDouble(), 0);
}

// GoogleTest runs a `TEST_P` suite only once it has been instantiated, and a derived fixture does
// not inherit that from its base, so each one is named separately.
QUVO_MOTORES(ReimpresionNotas);
QUVO_MOTORES(CorreccionesNota);

// ---- The window, as a cashier drives it -----------------------------------------------------------

class VentanaReimpresion : public prueba::PrincipalPrueba {
protected:
    // The window under test belongs to the cash module but works beside the sales screen, so the
    // main window needs both modules registered.
    VentanaReimpresion()
        : PrincipalPrueba([](TFrmPrincipal& p) {
              RegistrarVentas(p);
              RegistrarCaja(p);
          }) {}
    void SetUp() override {
        platform::Clock::set(kReimpAhora);
        PrincipalPrueba::SetUp();
        // A fatal failure inside the base setup returns from that function alone. Without this
        // check the next line would go on to use a main window that may not exist.
        if (HasFatalFailure())
            return;
        // The main window itself is passed as the context here, so the settings written by the
        // helper are the ones the open windows read.
        reimpTienda(*p);
        salida = std::make_unique<prueba::SalidaFalsa>();
    }
    void TearDown() override {
        // The window holds a reference to the main window and was given the sales screen, so it
        // has to go before the base fixture takes those down.
        w.reset();
        salida.reset();
        PrincipalPrueba::TearDown();
        platform::Clock::set({});
    }
    // The window beside an open sales screen, shown and active, as the counter opens it.
    TFrmReimpresion& abrir() {
        // The main window is shown first, then a sales screen is opened unless there is one
        // already, so a test can call this more than once. Assigning `w` destroys the window of an
        // earlier call, and a reference kept from that call must not be used afterwards.
        mostrarSinMenu();
        if (!FrmVentas)
            AcVentasExecute(*p);
        w = std::make_unique<TFrmReimpresion>(*p, FrmVentas, p.get());
        w->show();
        activar();
        return *w;
    }
    // Back in front, as after a dialog of its own closes.
    void activar() {
        // Focus checks and key presses depend on this window being the active one, so the wait is
        // part of the step; a test that went on at once could press keys with no window listening.
        w->activateWindow();
        // The widget layer learns of the activation a turn after the window does.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w.get(); }));
    }
    static QStringList columna(const QTableView* g, int col = 0) {
        QStringList l;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            l << celda(g, i, col);
        return l;
    }
    static void fila(QTableView* g, int i) { g->setCurrentIndex(g->model()->index(i, 0)); }
    // The names in printing order, since the start of the test: the window tests do not empty the
    // record, so an expected list includes the earlier prints.
    std::vector<QString> impresas() const {
        std::vector<QString> v;
        for (const auto& i : salida->impresiones)
            v.push_back(i.reporte.name);
        return v;
    }
    // Same reading of one header column as in the notes fixture, through the base fixture's own
    // query helper. The column name must again be a literal.
    QVariant campo(int id, const char* columna) {
        return valor(
            QStringLiteral("SELECT %1 FROM Tbl_App_Saldos WHERE Id = :id").arg(QLatin1String(columna)),
            {{QStringLiteral("id"), id}});
    }

    std::unique_ptr<prueba::SalidaFalsa> salida;
    std::unique_ptr<TFrmReimpresion> w;
};

// The notes tab: the day's notes on opening, a cancelled one in red that Enter does not print,
// the lines on demand or always, the searches by number and by extra text, the periods, and Esc
// back to the counter's code box.
TEST_P(VentanaReimpresion, NotesTabByKeys) {
    // The four kinds of row the test needs are set up before the window opens, because opening it
    // is what loads the list: a live note with change and extra text, a cancelled one, and one 40
    // days old that the first period must leave out.
    reimpNota(p->cnn, 10,
              {{QStringLiteral("InfoExtra"), QStringLiteral("Entregar en bodega")},
               {QStringLiteral("Cambio"), 5.0}});
    reimpNota(p->cnn, 11);
    reimpCancelar(p->cnn, 11);
    reimpNota(p->cnn, 12, {}, 40);
    TFrmReimpresion& r = abrir();
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Reimpresión"));
    EXPECT_TRUE(r.Edit1->hasFocus());
    EXPECT_EQ(r.CmbDias->currentText(), QStringLiteral("Último Día"));
    // Both notes have the same date, so the higher number comes first. The cancelled one is
    // therefore the current row on opening, and the steps below rely on that.
    ASSERT_EQ(columna(r.DBGrid1), (QStringList{QStringLiteral("11"), QStringLiteral("10")}));
    EXPECT_EQ(r.DBGrid1->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), kColorCancelado);
    EXPECT_FALSE(r.DBGrid1->model()->index(1, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(celda(r.DBGrid1, 0, QStringLiteral("Motivo Cancelación")), QStringLiteral("Se equivocó"));
    EXPECT_EQ(celda(r.DBGrid1, 1, QStringLiteral("Cambio")), QStringLiteral("$5.00"));

    // The cancelled note is chosen: its lines can be seen, but Enter prints nothing.
    EXPECT_FALSE(r.BitBtn3->isEnabled());
    EXPECT_FALSE(r.DBGrid2->isVisible());
    // This button shows the lines for the current note once; the check box used further down keeps
    // them shown.
    QTest::mouseClick(r.BtnDetalle, Qt::LeftButton);
    EXPECT_TRUE(r.DBGrid2->isVisible());
    EXPECT_EQ(columna(r.DBGrid2, 1), QStringList{QStringLiteral("Martillo 11")});
    r.DBGrid1->setFocus();
    tecla(r.DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(salida->impresiones.empty());
    // Down to the live one: the lines asked for once go away, and Enter reprints.
    tecla(r.DBGrid1, Qt::Key_Down);
    // Moving to another note hides lines that were asked for once, so lines of note 11 cannot stay
    // on screen under note 10.
    EXPECT_FALSE(r.DBGrid2->isVisible());
    EXPECT_TRUE(r.BitBtn3->isEnabled());
    // The sale in progress at the counter keeps its own customer.
    ASSERT_TRUE(FrmVentas);
    // The note about to be reprinted belongs to customer 7. Giving the open ticket customer 8
    // shows that loading the note for printing does not overwrite the sale in progress.
    FrmVentas->Ticket.Cliente.Id = 8;
    FrmVentas->Ticket.Cliente.Elegido = true;
    tecla(r.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(impresas(), std::vector<QString>{QStringLiteral("NotaMini")});
    EXPECT_EQ(FrmVentas->Ticket.Cliente.Id, 8);
    // Always shown, the lines follow every move.
    QTest::mouseClick(r.ChkDetalle, Qt::LeftButton);
    EXPECT_EQ(columna(r.DBGrid2, 1), QStringList{QStringLiteral("Martillo 10")});
    tecla(r.DBGrid1, Qt::Key_Up);
    EXPECT_EQ(columna(r.DBGrid2, 1), QStringList{QStringLiteral("Martillo 11")});

    // A number finds its note however old; typing in one box empties the other.
    teclear(r.TxtInfoExtra, QStringLiteral("bodega"));
    // The other box was filled just before, so there is something for this typing to empty. The
    // two searches exclude each other, and text left in the wrong box would make it unclear which
    // one applies.
    teclear(r.Edit1, QStringLiteral("12"));
    EXPECT_TRUE(r.TxtInfoExtra->text().isEmpty());
    tecla(r.Edit1, Qt::Key_Return);
    // Found although the period still says last day, and its lines follow because the check box is
    // on.
    EXPECT_EQ(columna(r.DBGrid1), QStringList{QStringLiteral("12")});
    EXPECT_EQ(columna(r.DBGrid2, 1), QStringList{QStringLiteral("Martillo 12")});
    // The note holds "bodega" in small letters, so this also checks that the search ignores case.
    teclear(r.TxtInfoExtra, QStringLiteral("BODEGA"));
    EXPECT_TRUE(r.Edit1->text().isEmpty());
    tecla(r.TxtInfoExtra, Qt::Key_Return);
    EXPECT_EQ(columna(r.DBGrid1), QStringList{QStringLiteral("10")});
    // Nothing typed: the last day again.
    r.CmbDias->setCurrentIndex(8);
    // Choosing a period loads the list at once and sets aside the text still in the box: note 12
    // has no extra text and still appears.
    EXPECT_EQ(columna(r.DBGrid1),
              (QStringList{QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("12")}));
    r.TxtInfoExtra->clear();
    QTest::mouseClick(r.BtnBuscar, Qt::LeftButton);
    // Searching with both boxes empty also puts the period back to the first entry, so the combo
    // agrees with the list shown.
    EXPECT_EQ(r.CmbDias->currentIndex(), 0);
    EXPECT_EQ(columna(r.DBGrid1), (QStringList{QStringLiteral("11"), QStringLiteral("10")}));

    // On credit, `Cambio` holds what is owed: the list shows no change for it.
    reimpNota(p->cnn, 13, {{QStringLiteral("Credito"), true}, {QStringLiteral("Cambio"), 100.0}});
    teclear(r.Edit1, QStringLiteral("13"));
    tecla(r.Edit1, Qt::Key_Return);
    ASSERT_EQ(columna(r.DBGrid1), QStringList{QStringLiteral("13")});
    // Blank and not $100.00: on a credit note the same column means a debt, and showing it would
    // read as money handed back.
    EXPECT_EQ(celda(r.DBGrid1, 0, QStringLiteral("Cambio")), QString());

    // Esc on the list closes the window and hands the focus to the counter's code box.
    r.DBGrid1->setFocus();
    tecla(r.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(r.isVisible());
    // `r` can still be read after closing because the fixture owns the window; Esc hides it and
    // does not destroy it.
    EXPECT_EQ(r.result(), QDialog::Rejected);
    ASSERT_TRUE(FrmVentas);
    // The window's own focus widget is asked, not `hasFocus`, so the check does not depend on the
    // sales window being active at that moment.
    EXPECT_EQ(FrmVentas->window()->focusWidget(), FrmVentas->TxtCodigo);
}

// Each tab lists its documents and Enter on its list reprints the chosen one; a tab without its
// right sends the user back to the notes, and the correction boxes follow their rights.
TEST_P(VentanaReimpresion, TabsByRightsAndEnterOnEachList) {
    reimpNota(p->cnn, 10);
    reimpOtrosDocumentos(p->cnn);
    TFrmReimpresion& r = abrir();
    EXPECT_TRUE(r.GbVendedor->isEnabled());
    EXPECT_TRUE(r.GbFormaPago->isEnabled());

    r.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(r.TxtRemision->hasFocus());
    // Changing tab empties the list of the one left behind, so a search or a reprint cannot act on
    // rows that are out of sight.
    EXPECT_EQ(r.QSaldos->rowCount(), 0) << "the other tabs' lists are closed";
    ASSERT_EQ(columna(r.DBGrid3), (QStringList{QStringLiteral("41"), QStringLiteral("40")}));
    EXPECT_EQ(celda(r.DBGrid3, 1, QStringLiteral("Cliente")), QStringLiteral("Pedro Ruiz"));
    EXPECT_EQ(r.DBGrid3->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), kColorCancelado);
    // The cancelled delivery note is the current row on opening the tab, so its button starts
    // disabled. The Down key below is what moves to the live one before Enter prints it.
    EXPECT_FALSE(r.BtnReimprimirRemision->isEnabled());
    r.DBGrid3->setFocus();
    tecla(r.DBGrid3, Qt::Key_Down);
    tecla(r.DBGrid3, Qt::Key_Return);
    teclear(r.TxtRemision, QStringLiteral("40"));
    tecla(r.TxtRemision, Qt::Key_Return);
    EXPECT_EQ(columna(r.DBGrid3), QStringList{QStringLiteral("40")});
    QTest::mouseClick(r.BtnDetalleRemision, Qt::LeftButton);
    EXPECT_EQ(columna(r.DBGrid4, 1), QStringList{QStringLiteral("Clavos a granel")});

    r.PageControl1->setCurrentIndex(2);
    ASSERT_EQ(columna(r.DBGrid5), (QStringList{QStringLiteral("51"), QStringLiteral("50")}));
    EXPECT_EQ(celda(r.DBGrid5, 0, QStringLiteral("Sucursal")), QStringLiteral("Sucursal Norte"));
    // No click on a details button was needed here, unlike on the notes and the delivery notes.
    EXPECT_EQ(columna(r.DBGrid6, 1), QStringList{QStringLiteral("Brocha ancha")})
        << "the lines always follow";
    teclear(r.TxtTraspaso, QStringLiteral("50"));
    // The transfers are filtered while typing, with no Enter, and the lines grid moves to the one
    // that is left.
    EXPECT_EQ(columna(r.DBGrid5), QStringList{QStringLiteral("50")});
    EXPECT_EQ(columna(r.DBGrid6, 1), QStringList{QStringLiteral("Pintura roja")});
    r.DBGrid5->setFocus();
    tecla(r.DBGrid5, Qt::Key_Return);

    r.PageControl1->setCurrentIndex(3);
    ASSERT_EQ(r.QRetiros->rowCount(), 1);
    EXPECT_EQ(celda(r.DBGrid7, 0, QStringLiteral("Motivo")), QStringLiteral("Gastos de caja"));
    r.DBGrid7->setFocus();
    tecla(r.DBGrid7, Qt::Key_Return);
    // One print from each list, in the order of the tabs. The steps on cancelled rows, searches
    // and details must not have added any.
    EXPECT_EQ(impresas(),
              (std::vector<QString>{QStringLiteral("RemisionMini"), QStringLiteral("TraspasoMini"),
                                    QStringLiteral("RetiroEfectivoMini")}));

    // Back on the notes: the day's list again.
    r.PageControl1->setCurrentIndex(0);
    // Coming back reloads the notes, which had been emptied when the tab was left, and empties the
    // withdrawals in turn.
    EXPECT_EQ(columna(r.DBGrid1), QStringList{QStringLiteral("10")});
    EXPECT_EQ(r.QRetiros->rowCount(), 0);
    r.close();

    // A cashier with the transfers' right only, and neither correction right.
    entrarComo(5, {ModReimpresion, ModReimpresionTraspasos});
    TFrmReimpresion& c = abrir();
    EXPECT_FALSE(c.GbVendedor->isEnabled());
    EXPECT_FALSE(c.GbFormaPago->isEnabled());
    // The page is asked for and then refused, so the index ends back at 0. The notes list must be
    // loaded again by then and not left empty by the brief change of tab.
    for (int pagina : {1, 3}) {
        c.PageControl1->setCurrentIndex(pagina);
        EXPECT_EQ(c.PageControl1->currentIndex(), 0) << pagina;
        EXPECT_EQ(columna(c.DBGrid1), QStringList{QStringLiteral("10")});
    }
    c.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(c.PageControl1->currentIndex(), 2);
    // The one right given is enough to stay on the tab and see both transfers.
    EXPECT_EQ(c.QTraspasos->rowCount(), 2);
}

// The corrections below the notes, as the user ticks, picks and confirms them.
TEST_P(VentanaReimpresion, CorrectionsOfTheChosenNote) {
    // A cash note with an invoice, so the steps below can check that the tender moves on the note
    // while the invoice keeps its text.
    reimpNota(p->cnn, 70, {{QStringLiteral("Factura"), QStringLiteral("A-15")}});
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_CFDIs (Folio, MetodoPago, Cuenta) VALUES ('A-15', 'PUE', '1111')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_SaldosDatosExtras (Nota, Campo1) VALUES (70, 'Placas ABC-123')"));
    TFrmReimpresion& r = abrir();
    ASSERT_EQ(columna(r.DBGrid1), QStringList{QStringLiteral("70")});
    // The list shows names, and this index turns a position into a number. Position 1 is
    // salesperson 4, which the click below depends on.
    ASSERT_EQ(r.IndiceVendedores(), (QList<qint64>{3, 4}));
    // With nothing selected on opening, reassigning only the customer cannot change the
    // salesperson by accident.
    EXPECT_EQ(r.LstVendedores->currentItem(), nullptr) << "no salesperson chosen yet";

    // Only a salesperson chosen: the customer stays.
    QListWidgetItem* ana = r.LstVendedores->item(1);
    // A list widget receives its mouse clicks in the viewport, so the click goes there, at the
    // centre of the item's rectangle.
    QTest::mouseClick(r.LstVendedores->viewport(), Qt::LeftButton, {},
                      r.LstVendedores->visualItemRect(ana).center());
    dialogos.queueYes();
    QTest::mouseClick(r.BtnReasignar, Qt::LeftButton);
    // No customer has been picked in this window yet, so the note keeps its own while both the
    // header and the line take the new salesperson.
    EXPECT_EQ(campo(70, "Cliente").toInt(), 7);
    EXPECT_EQ(campo(70, "Vendedor").toInt(), 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT Vendedor FROM Tbl_App_Kardex WHERE Saldo = 70")).toInt(), 4);

    // The customer from the shared search.
    ASSERT_TRUE(FrmBuscaClientes);
    TFrmBuscaClientes* b = FrmBuscaClientes;
    // The second lambda opens the search and the first one works it while it is showing, so
    // whatever must happen inside the dialog belongs in the first.
    EXPECT_TRUE(prueba::alMostrarse<TFrmBuscaClientes>(
        [&](TFrmBuscaClientes*) {
            b->txtid->setFocus();
            // `setText` does not emit `textEdited`, so the signal is sent by hand to look like
            // typing. The timer's timeout is then fired directly, which runs the delayed search
            // without waiting for it.
            b->txtid->setText(QStringLiteral("8"));
            Q_EMIT b->txtid->textEdited(QStringLiteral("8"));
            QMetaObject::invokeMethod(b->Timer1, "timeout");
            b->DBGrid1->setFocus();
            QTest::keyClick(b->DBGrid1, Qt::Key_Return);
        },
        [&] { QTest::mouseClick(r.BtnBuscarCliente, Qt::LeftButton); }));
    // The dialog took the activation with it, and the clicks and typing that follow expect this
    // window to be in front again.
    activar();
    // Picking a customer only remembers the choice and shows the name. The note is not written
    // until the button below is confirmed.
    EXPECT_EQ(r.clienteId, 8);
    EXPECT_EQ(r.LblNombre->text(), QStringLiteral("Pedro Ruiz"));
    dialogos.queueYes();
    QTest::mouseClick(r.BtnReasignar, Qt::LeftButton);
    EXPECT_EQ(campo(70, "Cliente").toInt(), 8);
    // The grid shows the new name, so the list was loaded again after the write.
    EXPECT_EQ(celda(r.DBGrid1, 0, QStringLiteral("NomCliente")), QStringLiteral("Pedro Ruiz"));

    // The methods list follows the ticks, in their order.
    const auto metodos = [&r] {
        QStringList l;
        for (int i = 0; i < r.LstMetodos->count(); ++i)
            l << r.LstMetodos->item(i)->text();
        return l;
    };
    // Traced: debit gives one entry, cash adds a second, debit again removes the first, and a last
    // click puts debit at the end. The result is cash then debit, the order of the ticks and not
    // that of the boxes.
    for (QCheckBox* c : {r.ChkTarjetaDebito, r.ChkEfectivo, r.ChkTarjetaDebito, r.ChkTarjetaDebito})
        QTest::mouseClick(c, Qt::LeftButton);
    EXPECT_EQ(metodos(), (QStringList{QStringLiteral("Efectivo"), QStringLiteral("Tarjeta Débito")}));
    // "Por definir" excludes the methods: ticking it clears the list and the boxes, and ticking a
    // method further down clears it in turn.
    QTest::mouseClick(r.ChkPorDefinir, Qt::LeftButton);
    EXPECT_TRUE(metodos().isEmpty());
    EXPECT_FALSE(r.ChkEfectivo->isChecked());
    EXPECT_FALSE(r.ChkTarjetaDebito->isChecked());
    // Unticked again with no method left, the form has nothing to write, so the button must refuse
    // without asking; no answer is queued for it.
    QTest::mouseClick(r.ChkPorDefinir, Qt::LeftButton);
    QTest::mouseClick(r.BtnReasignarMetodo, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un método de pago, gracias!"));
    QTest::mouseClick(r.ChkPorDefinir, Qt::LeftButton);
    QTest::mouseClick(r.ChkTarjetaDebito, Qt::LeftButton);
    EXPECT_FALSE(r.ChkPorDefinir->isChecked());
    // Cash goes second on purpose: the total has to land on the card and the codes read 28 before
    // 01.
    QTest::mouseClick(r.ChkEfectivo, Qt::LeftButton);
    teclear(r.TxtCuenta, QStringLiteral("4321"));
    dialogos.queueYes();
    QTest::mouseClick(r.BtnReasignarMetodo, Qt::LeftButton);
    EXPECT_EQ(campo(70, "MetodoPago").toString(), QStringLiteral("28-Tarjeta de Débito,01-Efectivo"));
    EXPECT_DOUBLE_EQ(campo(70, "Tarjeta").toDouble(), 100);
    EXPECT_DOUBLE_EQ(campo(70, "Efectivo").toDouble(), 0);
    EXPECT_EQ(celda(r.DBGrid1, 0, QStringLiteral("Cuenta")), QStringLiteral("4321"));
    EXPECT_TRUE(r.grab().save(carpetaSalida() + QStringLiteral("/FrmReimpresion.png")));
    // The reload after saving keeps the corrected note as the current row, so a further correction
    // applies to the same one.
    EXPECT_EQ(r.DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT MetodoPago || '/' || Cuenta FROM Tbl_App_CFDIs")).toString(),
              QStringLiteral("PUE/1111"));

    // The note's extra data.
    QString dato;
    EXPECT_TRUE(prueba::alMostrarse<TFrmMostrarDatosExtras>(
        [&](TFrmMostrarDatosExtras* d) {
            // A table cell without an item answers null. Checking first leaves `dato` empty, so a
            // missing row fails the comparison below and does not crash the test.
            if (d->Grid->rowCount() > 0 && d->Grid->item(0, 2))
                dato = d->Grid->item(0, 2)->text();
        },
        [&] { QTest::mouseClick(r.BtnDatosExtras, Qt::LeftButton); }));
    EXPECT_EQ(dato, QStringLiteral("Placas ABC-123"));
    EXPECT_FALSE(dialogos.pendingAnswers());
}

// The main window's action opens the sales screen first and the window beside it; the global
// search's note stays listed on opening.
TEST_P(VentanaReimpresion, TheMainActionOpensItBesideTheSalesScreen) {
    reimpNota(p->cnn, 12, {}, 40);
    mostrarSinMenu();
    ASSERT_FALSE(FrmVentas);
    // A guarded pointer, because the value is kept after the window it was read from has closed;
    // it turns null if the sales screen is destroyed meanwhile.
    QPointer<TFrmVentas> padre;
    EXPECT_TRUE(prueba::alMostrarse<TFrmReimpresion>(
        [&](TFrmReimpresion* r) {
            padre = r->Padre;
            // The one note is 40 days old, so opening from the main action, with its last-day
            // period, finds nothing. The second half of the test opens on that same note by
            // number.
            EXPECT_EQ(r->QSaldos->rowCount(), 0);
        },
        [&] { ejecutar("AcReimpresionVentas"); }));
    ASSERT_TRUE(FrmVentas);
    EXPECT_EQ(padre, FrmVentas);

    TFrmReimpresion r(*p, FrmVentas, p.get());
    // Must come before `show`: opening normally loads the last day's notes, which would replace
    // this one.
    r.MostrarNota(12);
    r.show();
    // The flag has done its work once the window has opened. Left on, it would keep a later load
    // from behaving normally.
    EXPECT_FALSE(r.DesdeBusqueda);
    EXPECT_EQ(columna(r.DBGrid1), QStringList{QStringLiteral("12")});
    EXPECT_EQ(r.CmbDias->currentIndex(), 0);
    EXPECT_TRUE(r.BitBtn3->isEnabled());
}

// The customer's history reprints a note by its kind too: a layaway's note as a layaway note.
TEST_P(VentanaReimpresion, TheCustomerHistoryReprintsByKind) {
    // Both flags are set, so the note must go out as a layaway. Looking at the credit flag alone
    // would choose the credit template and its printer.
    reimpNota(p->cnn, 13, {{QStringLiteral("Credito"), true}, {QStringLiteral("Apartado"), true}});
    mostrarSinMenu();
    auto* h = new TFrmHistorialClientes(*p, 7, QStringLiteral("Juana Pérez"));
    ASSERT_EQ(h->QNotas->rowCount(), 1);
    h->DBGrid1->setCurrentIndex(h->QNotas->index(0, 0));
    QTest::mouseClick(h->BtnReimprimir, Qt::LeftButton);
    EXPECT_EQ(impresas(), std::vector<QString>{QStringLiteral("ApartadoMini")});
    EXPECT_EQ(salida->impresiones[0].impresora, QStringLiteral("Apartados80"));
    h->close();
}

// "Reimprimir Nota" in the customer's history goes through the reprint window: beside a sales
// screen opened for it and closed again, or beside the one already open, which stays; the touch
// pad is put away before the ticket prints.
TEST_P(VentanaReimpresion, TheCustomerHistoryReprintsBesideTheSalesScreen) {
    // Stands in for the report output while it lives and notes how the screen looked at the moment
    // of printing, which cannot be told once the call has returned.
    class Vigia final : public platform::report::ReportOutput {
    public:
        explicit Vigia(QWidget* teclado)
            : teclado_(teclado), previa_(platform::report::setReportOutput(this)) {}
        // The output is global and this object lives on the test's stack, so the former one has to
        // be put back before it goes. That also happens before the fixture removes its own fake
        // output.
        ~Vigia() override { platform::report::setReportOutput(previa_); }
        // Builds one word per fact, so "ApartadoMini ventas" means that a sales screen existed and
        // the touch pad was hidden when the ticket went out. The print is not passed on to the
        // fixture's fake, which therefore records nothing here.
        void print(const platform::report::PreparedReport& r, const QString&) override {
            vistas << r.name + (FrmVentas ? QStringLiteral(" ventas") : QString()) +
                          (teclado_->isVisible() ? QStringLiteral(" teclado") : QString());
        }
        void preview(const platform::report::PreparedReport&) override {}
        QStringList printerNames() const override { return previa_->printerNames(); }
        QStringList vistas;

    private:
        QWidget* teclado_;
        // Borrowed, not owned: the fixture keeps the former output alive for the whole test.
        platform::report::ReportOutput* previa_;
    } vigia(p->Herramientas);
    reimpNota(p->cnn, 13, {{QStringLiteral("Credito"), true}, {QStringLiteral("Apartado"), true}});
    mostrarSinMenu();
    auto* h = new TFrmHistorialClientes(*p, 7, QStringLiteral("Juana Pérez"));
    ASSERT_EQ(h->QNotas->rowCount(), 1);
    // The case without a sales screen has to go first, as the other one opens a screen that stays.
    for (const bool abierta : {false, true}) {
        SCOPED_TRACE(abierta);
        if (abierta)
            AcVentasExecute(*p);
        // Null in the first turn and the open screen in the second. The comparison after the
        // reprint uses it for both outcomes: closed again, or the very same screen still there.
        const QPointer<TFrmVentas> antes = FrmVentas;
        ASSERT_EQ(bool(antes), abierta);
        // Shown again in each turn, since the reprint is expected to have hidden it in the one
        // before.
        p->MostrarTeclado(true);
        h->AlFrente();
        h->DBGrid1->setCurrentIndex(h->QNotas->index(0, 0));
        vigia.vistas.clear();
        QTest::mouseClick(h->BtnReimprimir, Qt::LeftButton);
        // The same text for both turns: even when no sales screen was open, one exists by the time
        // the ticket prints.
        EXPECT_EQ(vigia.vistas, QStringList{QStringLiteral("ApartadoMini ventas")});
        // Closed windows are released here so that the screen opened just for the reprint is
        // really gone before `FrmVentas` is compared.
        liberarCerradas();
        EXPECT_EQ(FrmVentas, antes);
        EXPECT_FALSE(p->Herramientas->isVisible());
    }
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
    h->close();
}

// The global search finds a note by a product it sold and opens the reprint window on that note
// alone, beside the sales screen.
TEST_P(VentanaReimpresion, TheGlobalSearchOpensTheFoundNote) {
    // Both notes are from today, so the plain last-day list would show the two. Seeing 12 alone
    // later on proves the window opened on the note that was found.
    reimpNota(p->cnn, 10);
    reimpNota(p->cnn, 12);
    TFrmBuscar* b = p->FrmBuscar();
    b->show();
    // Set up before typing, so the signal cannot be missed however soon the search ends.
    QSignalSpy fin(b, &TFrmBuscar::BusquedaTerminada);
    teclear(b->SearchBox1, QStringLiteral("martillo 12"));
    // A generous limit, not a delay: the wait ends as soon as the search reports that it has
    // finished.
    ASSERT_TRUE(fin.wait(60000));
    // The results form a tree and the wanted text is the end of an entry, so the match is
    // recursive and looks at the ending.
    const auto notas = b->Resultados->findItems(QStringLiteral("Nota 12->Martillo 12"),
                                                Qt::MatchEndsWith | Qt::MatchRecursive);
    ASSERT_EQ(notas.size(), 1);
    b->Resultados->setCurrentItem(notas.first());
    QStringList lista;
    // The list is copied while the window is showing, because the pointer is only good inside this
    // callback.
    EXPECT_TRUE(prueba::alMostrarse<TFrmReimpresion>([&](TFrmReimpresion* r) { lista = columna(r->DBGrid1); },
                                                     [&] { tecla(b->Resultados, Qt::Key_Return); }));
    EXPECT_EQ(lista, QStringList{QStringLiteral("12")});
    EXPECT_TRUE(FrmVentas);
    // The search window steps aside once a result is opened, leaving the sales screen in place.
    EXPECT_FALSE(b->isVisible());
}

QUVO_MOTORES(VentanaReimpresion);

} // namespace
