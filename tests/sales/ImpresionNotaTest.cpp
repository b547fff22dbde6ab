// Tickets and delivery notes printed from saved rows through the factory templates.
#include "sales/ImpresionNota.h"

#include "PdfPrueba.h"
#include "platform/db/Sql.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportExport.h"
#include "report/SalidaFalsa.h"
#include "sales/CapturaVenta.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"
#include "shell/Sistema.h"
#include "support/CarpetaSalida.h"
#include "support/Instalacion.h"
#include "support/RutaDeCompilacion.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;
using namespace platform::report;

namespace {

// The prompt text expected in dialogos.shown between two printed copies. Three copies give it
// twice, because the last copy is not followed by a prompt.
const QString kSiguiente = QStringLiteral("Imprimir la siguiente copia");

// One sold line. Its amount is not stored but worked out as cantidad * precio wherever it is
// needed, so a fractional quantity such as 1.25 kg at 32.40 gives 40.50. A codigo of 0 is used
// where the product code does not matter to the test.
struct Linea {
    const char* nombre;
    double cantidad, precio;
    int codigo = 0;
};

// The sale the fixture saves as number 15: 123.45 paid with 200.00 cash.
const Linea kLineas[] = {
    {"Refresco de cola 600 ml", 2, 18.50, 750},
    {"Pan blanco grande", 1, 45.95, 751},
    {"Huevo blanco kg", 1.25, 32.40, 752},
};

// Where the tests leave files for a reviewer.
QString carpetaSalida() {
    return prueba::carpetaSalidaDePrueba(prueba::rutaDeCompilacion(QUVO_TEST_OUTPUT_DEFAULT));
}

// Shared setup for the printing tests, which run once per database engine. Each test saves rows
// with venta() or remision(), prints through TImpresionNota, and then reads what came out: printed
// documents and previews in salida, user prompts in dialogos.
class ImpresionNota : public prueba::PruebaBase {
protected:
    // The base setup has to run first, because the code after it writes through ctx and its
    // connection.
    void SetUp() override {
        PruebaBase::SetUp();
        // Store details by configuration id; the first test looks for several of them on the
        // ticket. Street and number are separate rows (3 and 4) that the ticket joins as "Av.
        // Juárez 214".
        const std::pair<int, const char*> tienda[] = {
            {2, "Abarrotes La Esperanza"},
            {15, "María Hernández Ruiz"},
            {16, "HERM800101AB1"},
            {3, "Av. Juárez"},
            {4, "214"},
            {141, "Centro"},
            {144, "58000"},
            {145, "Morelia"},
            {143, "Michoacán"},
            {5, "443 312 0000"},
            {17, "¡Gracias por su compra!"},
            {36, "Vuelva pronto"},
        };
        // These are updates, not inserts, so the rows must already exist. An id missing from the
        // table would change nothing here and would show up later as text absent from the ticket.
        for (const auto& [id, valor] : tienda)
            exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id"),
                 {{QStringLiteral("v"), QString::fromUtf8(valor)}, {QStringLiteral("id"), id}});
        // Customer 7 is the one the delivery notes and the credit sales refer to. Sales saved with
        // the default customer 0 print as "PUBLICO EN GENERAL" instead.
        exec(ctx->cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Clientes (Id, Nombre, Direccion, Numeroext, Colonia, Ciudad, Telefono) "
                 "VALUES (7, :n, 'Calle Pino', '12', 'Las Flores', 'Morelia', '443 100 2000')"),
             {{QStringLiteral("n"), QStringLiteral("Juana Pérez")}});
        // For each document kind, ConfImp is the format (1 roll, 2 sheet), ConfN the printer name,
        // ConfC the number of copies and ConfH the mode (0 nothing, 1 print, 2 preview). The
        // starting point is one printed roll copy, and each kind has its own printer name so a
        // test can tell which settings were used.
        ctx->ConfImpVenta = 1;
        ctx->ConfNImpVenta = QStringLiteral("Ticket80");
        ctx->ConfCImpVenta = 1;
        ctx->ConfHImpVenta = 1;
        ctx->ConfImpVentaCredito = 1;
        ctx->ConfNImpVentaCredito = QStringLiteral("TicketCredito");
        ctx->ConfCImpVentaCredito = 1;
        ctx->ConfHImpVentaCredito = 1;
        ctx->ConfImpRemision = 1;
        ctx->ConfNImpRemision = QStringLiteral("TicketRemision");
        ctx->ConfCImpRemision = 1;
        ctx->ConfHImpRemision = 1;
        // Printer names used when a sale ticket is sent to the second printer. They differ from
        // the main names so a mix-up between cash and credit shows in the result.
        ctx->Conf2daopcionnombre = QStringLiteral("Laser");
        ctx->Conf2daopcionnombrecredito = QStringLiteral("LaserCredito");
        salida = std::make_unique<prueba::SalidaFalsa>();
    }
    // Releases in the reverse order of SetUp: the captured output goes before the base class takes
    // down what it built.
    void TearDown() override {
        salida.reset();
        PruebaBase::TearDown();
    }

    // Header and lines as the sale save writes them; the line total is each row's Subtotal and
    // the sale's total is repeated on every row.
    void venta(int nota, const std::vector<Linea>& lineas, const QVariantMap& cabecera = {}) {
        // The total has to be known before any insert, since the header and each line row carry
        // it. For the usual lines it is 37.00 + 45.95 + 40.50 = 123.45.
        double total = 0;
        for (const Linea& l : lineas)
            total += l.cantidad * l.precio;
        // Default header values for a cash sale paid with 200.00, so the change for the usual sale
        // is 200.00 - 123.45 = 76.55. The voucher is a null typed as a string, while the wallet
        // balance is a null without a type.
        QVariantMap c{{QStringLiteral("id"), nota},
                      {QStringLiteral("total"), total},
                      {QStringLiteral("fecha"), QDateTime(QDate(2026, 12, 11), QTime(17, 42))},
                      {QStringLiteral("efectivo"), 200.0},
                      {QStringLiteral("cambio"), 200.0 - total},
                      {QStringLiteral("tarjeta"), 0.0},
                      {QStringLiteral("credito"), false},
                      {QStringLiteral("cliente"), 0},
                      {QStringLiteral("anterior"), 0.0},
                      {QStringLiteral("actual"), 0.0},
                      {QStringLiteral("saldomonedero"), QVariant()},
                      {QStringLiteral("boucher"), QVariant(QMetaType(QMetaType::QString))}};
        // Values from the caller replace the defaults by bind name. Nothing is recomputed
        // afterwards: a test that changes efectivo must also pass the matching cambio. Overriding
        // total would change the header alone, because the line rows use the local sum.
        for (auto it = cabecera.cbegin(); it != cabecera.cend(); ++it)
            c[it.key()] = it.value();
        // The note number is the header's Id. The efectivo value is bound to two columns, Efectivo
        // and EfectivoPagado, so both hold the same amount unless the SQL is changed.
        exec(
            ctx->cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, Descuento, Efectivo, Cambio, Factura, "
                "Iva, "
                "Credito, Cliente, Vendedor, Tarjeta, Cheque, EfectivoPagado, Usuario, Corte, InfoDescuento, "
                "InfoExtra, Dolares, TipoDeCambio, MetodoPago, Apartado, SaldoActual, SaldoAnterior, "
                "Almacen, "
                "Monedero, SaldoMonedero, Sincronizado, BoucherEVO) VALUES (:id, :total, :fecha, 'Venta', 0, "
                ":efectivo, :cambio, '0', 16, :credito, :cliente, 0, :tarjeta, 0, :efectivo, 1, FALSE, '0', "
                "'', "
                "0, 1, '01-Efectivo', FALSE, :actual, :anterior, 0, 0, :saldomonedero, FALSE, :boucher)"),
            c);
        // Prices include 16% tax, so net amounts come from dividing by 1.16. The cola line of
        // 37.00 splits into a base of about 31.90 and a tax of about 5.10, and the two parts add
        // up to the line amount again.
        for (const Linea& l : lineas) {
            const double importe = l.cantidad * l.precio;
            // The Saldo column holds the note number and is what ties a line to its header. The
            // date is taken from the merged header values, so an overridden fecha reaches the
            // lines too.
            exec(
                ctx->cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, "
                    "Tipo, "
                    "Saldo, Costo, PrecioEspecial, Vendedor, Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, "
                    "Corte, "
                    "Unidad, Almacen, IEPS, TotalIEPS, ISH, TotalISH, SubTotalIVA, Descuento, "
                    "PrecioEspecialSIVA, "
                    "Sincronizado) VALUES (:codigo, :nombre, :precio, :cantidad, :importe, :total, :fecha, "
                    "'Venta', "
                    ":nota, 1, :precio, 0, 0, 16, :sinIva, :iva, 1, FALSE, 'Pieza', 0, 0, 0, 0, 0, :base, 0, "
                    ":sinIva, FALSE)"),
                {{QStringLiteral("codigo"), l.codigo},
                 {QStringLiteral("nombre"), QString::fromUtf8(l.nombre)},
                 {QStringLiteral("precio"), l.precio},
                 {QStringLiteral("cantidad"), l.cantidad},
                 {QStringLiteral("importe"), importe},
                 {QStringLiteral("total"), total},
                 {QStringLiteral("fecha"), c.value(QStringLiteral("fecha"))},
                 {QStringLiteral("nota"), nota},
                 {QStringLiteral("sinIva"), l.precio / 1.16},
                 {QStringLiteral("iva"), importe - importe / 1.16},
                 {QStringLiteral("base"), importe / 1.16}});
        }
    }
    // Saves the usual three lines as note 15. Passing header values changes payments, customer or
    // balances while the lines and the 123.45 total stay the same.
    void ventaDeSiempre(const QVariantMap& cabecera = {}) {
        venta(15, std::vector<Linea>(std::begin(kLineas), std::end(kLineas)), cabecera);
    }

    // A delivery note numbered like the sale, with payments of its own.
    void remision(int numero) {
        // The amounts are chosen to be told apart from the sale's: total 60.50 and change 3.25,
        // against 123.45 and 76.55. The total is written as a literal, so it must be kept equal to
        // the sum of the lines below.
        exec(ctx->cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosRemisiones (Id, Total, Fecha, Tipo, Efectivo, Cambio, "
                 "Tarjeta, Cheque, Cliente, Vendedor, Usuario, Corte, Activa, InfoExtra) VALUES (:id, "
                 "60.5, :fecha, 'Remision', 0, 3.25, 0, 0, 7, 0, 1, FALSE, TRUE, 'Entregar por la tarde')"),
             {{QStringLiteral("id"), numero},
              {QStringLiteral("fecha"), QDateTime(QDate(2026, 12, 11), QTime(9, 5))}});
        // At 24.20 each, 2 units make 48.40 and 0.5 units make 12.10, which gives the 60.50 stored
        // in the header. Changing a quantity here means changing that literal in both inserts.
        const std::pair<const char*, double> lineas[] = {{"Cemento gris 50 kg", 2}, {"Varilla 3/8", 0.5}};
        for (const auto& [nombre, cantidad] : lineas)
            exec(ctx->cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexRemisiones (Codigo, Nombre, Precio, Cantidad, Subtotal, "
                     "Total, Fecha, Tipo, Saldo, Usuario, Corte, TotalIVA, SubTotalIVA, PrecioSIVA) "
                     "VALUES (0, :nombre, 24.2, :cantidad, :importe, 60.5, :fecha, 'Remision', :saldo, 1, "
                     "FALSE, 0, :importe, 24.2)"),
                 {{QStringLiteral("nombre"), QString::fromUtf8(nombre)},
                  {QStringLiteral("cantidad"), cantidad},
                  {QStringLiteral("importe"), cantidad * 24.2},
                  {QStringLiteral("fecha"), QDateTime(QDate(2026, 12, 11), QTime(9, 5))},
                  {QStringLiteral("saldo"), numero}});
    }

    // Held by pointer so that its life is bounded by SetUp and TearDown and not by the fixture's
    // construction.
    std::unique_ptr<prueba::SalidaFalsa> salida;
    prueba::ScriptedDialogs dialogos;
    // Receives the PDF files the tests write; the folder and its contents are removed with the
    // fixture.
    QTemporaryDir dir;
};

// Follows one plain cash sale from saved rows to the text of the exported PDF, with default
// options and one copy on the roll printer.
TEST_P(ImpresionNota, ElPdfDeLaNotaLlevaTiendaRenglonesTotalYLetra) {
    ventaDeSiempre();
    TImpresionNota(*ctx).ImprimeNota(15, {});
    ASSERT_EQ(salida->impresiones.size(), 1u);
    // A reference into the captured list, so the list must not be cleared or grown while r is in
    // use.
    const PreparedReport& r = salida->impresiones[0].reporte;
    EXPECT_EQ(r.name, QStringLiteral("NotaMini"));
    EXPECT_EQ(salida->impresiones[0].impresora, QStringLiteral("Ticket80"));
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.pages[0].width, 80);

    // The expected amounts are computed ones: $40.50 is 1.25 x 32.40, and the change is 200.00 -
    // 123.45. The total is also spelled out, with the cents as a fraction of 100. Each missing
    // text is reported along with the whole PDF text.
    const QString pdf = prueba::TextoPdf(r, dir.filePath(QStringLiteral("nota.pdf")));
    for (const char* esperado : {"Abarrotes La Esperanza",
                                 "RFC: HERM800101AB1",
                                 "Av. Juárez 214",
                                 "NOTA DE VENTA",
                                 "Folio 15",
                                 "Fecha: 11/12/2026 17:42",
                                 "Refresco de cola 600 ml",
                                 "Pan blanco grande",
                                 "Huevo blanco kg",
                                 "$37.00",
                                 "$45.95",
                                 "$40.50",
                                 "$18.50 c/u Pieza",
                                 "TOTAL: $123.45",
                                 "CIENTO VEINTITRES PESOS 45/100 M.N.",
                                 "Efectivo: $200.00",
                                 "Cambio: $76.55",
                                 "Cliente: PUBLICO EN GENERAL",
                                 "¡Gracias por su compra!",
                                 "Vuelva pronto"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();
    // Payments the sale did not take are left out.
    EXPECT_FALSE(pdf.contains(QStringLiteral("Tarjeta:")));
    // The sale is saved with 0 in Dolares, so a line for dollars would mean that zero payments are
    // being printed.
    EXPECT_FALSE(pdf.contains(QStringLiteral("Dólares")));
    // A single copy has no next copy to wait for, so no prompt may appear.
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

// Compares a ticket of 3 lines with one of 30 to show that the roll stays a single page and gets
// longer instead of breaking. The 27 extra lines at 7.2 mm or more must add at least 194.4 mm; the
// 0.01 allows for floating point rounding.
TEST_P(ImpresionNota, ElRolloCreceConLosRenglones) {
    std::vector<Linea> pocas(std::begin(kLineas), std::end(kLineas));
    std::vector<Linea> muchas;
    // Identical lines make the later count exact: 30 lines of 1 x 10.00 also give a round total of
    // 300.00 to check in words.
    for (int i = 0; i < 30; ++i)
        muchas.push_back({"Artículo de prueba", 1, 10, 0});
    venta(20, pocas);
    venta(21, muchas);
    TImpresionNota imp(*ctx);
    imp.ImprimeNota(20, {});
    imp.ImprimeNota(21, {});
    ASSERT_EQ(salida->impresiones.size(), 2u);
    const PreparedReport& corta = salida->impresiones[0].reporte;
    const PreparedReport& larga = salida->impresiones[1].reporte;
    ASSERT_EQ(corta.pageCount(), 1);
    ASSERT_EQ(larga.pageCount(), 1);
    // Each line band is at least 7.2 mm tall.
    EXPECT_GE(larga.pages[0].height - corta.pages[0].height, 27 * 7.2 - 0.01);
    // Name and unit price form one text item with a line break inside, so the match is on the
    // whole item. A count of 30 shows that no line was dropped or printed twice.
    EXPECT_EQ(larga.texts().count(QStringLiteral("Artículo de prueba\n$10.00 c/u Pieza")), 30);
    EXPECT_TRUE(larga.texts().contains(QStringLiteral("TRESCIENTOS PESOS 00/100 M.N.")));
}

// A row of the settings table. The first fields after the name are the input (credit, second
// printer, format, copies, mode); the rest are the expected numbers of prints and previews and the
// template and printer names. The names are left empty where nothing comes out, since they are not
// compared then.
struct CasoModo {
    const char* caso;
    bool credito, segunda;
    int formato, copias, modo;
    int impresiones, vistas;
    const char* plantilla;
    const char* impresora;
};

TEST_P(ImpresionNota, ModosCopiasImpresorasYPlantillas) {
    ventaDeSiempre();
    // The table fixes some rules that are easy to break. An unknown format prints nothing but
    // still previews, using the sheet template. A preview appears once even with 3 or 4 copies. An
    // unknown mode does nothing. The second printer turns a roll format into the sheet template,
    // for cash and credit alike.
    const CasoModo casos[] = {
        {"sin impresión", false, false, 1, 3, 0, 0, 0, "", ""},
        {"tres copias", false, false, 1, 3, 1, 3, 0, "NotaMini", "Ticket80"},
        {"cero copias", false, false, 1, 0, 1, 0, 0, "", ""},
        {"hoja", false, false, 2, 1, 1, 1, 0, "NotaLaser", "Ticket80"},
        {"formato desconocido", false, false, 3, 2, 1, 0, 0, "", ""},
        {"vista previa", false, false, 1, 3, 2, 0, 1, "NotaMini", "Ticket80"},
        {"vista previa en hoja", false, false, 3, 1, 2, 0, 1, "NotaLaser", "Ticket80"},
        {"modo desconocido", false, false, 1, 1, 5, 0, 0, "", ""},
        {"segunda impresora", false, true, 1, 2, 1, 2, 0, "NotaLaser", "Laser"},
        {"crédito", true, false, 1, 2, 1, 2, 0, "NotaCreditoMini", "TicketCredito"},
        {"crédito en hoja", true, false, 2, 1, 1, 1, 0, "NotaCreditoLaser", "TicketCredito"},
        {"crédito en segunda impresora", true, true, 1, 1, 1, 1, 0, "NotaCreditoLaser", "LaserCredito"},
        {"crédito en vista previa", true, false, 1, 4, 2, 0, 1, "NotaCreditoMini", "TicketCredito"},
        {"crédito sin impresión", true, false, 1, 4, 0, 0, 0, "", ""},
    };
    // The cases share one saved sale, because printing depends here on the settings and options
    // and not on different rows.
    for (const CasoModo& c : casos) {
        SCOPED_TRACE(c.caso);
        // Output and prompts pile up in the fixture, so they are emptied before each case;
        // otherwise the counts would include the previous cases.
        salida->impresiones.clear();
        salida->vistas.clear();
        dialogos.shown.clear();
        // References to the settings of the chosen kind of sale. Writing through them changes ctx
        // itself, and reading them again after printing shows whether the call altered the
        // settings.
        int& formato = c.credito ? ctx->ConfImpVentaCredito : ctx->ConfImpVenta;
        int& copias = c.credito ? ctx->ConfCImpVentaCredito : ctx->ConfCImpVenta;
        int& modo = c.credito ? ctx->ConfHImpVentaCredito : ctx->ConfHImpVenta;
        formato = c.formato;
        copias = c.copias;
        modo = c.modo;
        // Credit comes from the options and not from the saved row: note 15 is stored as a cash
        // sale and still prints with the credit templates when Credito is set.
        TOpcionesNota op;
        op.Credito = c.credito;
        op.SegundaImpresora = c.segunda;
        TImpresionNota(*ctx).ImprimeNota(15, op);

        // Fatal checks, since the loops below would pass without comparing anything if the lists
        // were empty. A failure here ends the whole test, including the remaining cases.
        ASSERT_EQ(static_cast<int>(salida->impresiones.size()), c.impresiones);
        ASSERT_EQ(static_cast<int>(salida->vistas.size()), c.vistas);
        // Between printed copies, never after the last one nor around a preview.
        EXPECT_EQ(dialogos.shown, QStringList(std::max(0, c.impresiones - 1), kSiguiente));
        // Prints and previews are captured in separate lists. They are joined here so that
        // template, printer name and total in words are checked in the same way for both.
        std::vector<PreparedReport> salidas;
        for (const auto& i : salida->impresiones) {
            EXPECT_EQ(i.impresora, QString::fromUtf8(c.impresora));
            salidas.push_back(i.reporte);
        }
        // A captured preview is the report alone, without a separate printer, so its printer is
        // checked through printerName in the report.
        for (const auto& v : salida->vistas)
            salidas.push_back(v);
        for (const PreparedReport& r : salidas) {
            EXPECT_EQ(r.name, QString::fromUtf8(c.plantilla));
            EXPECT_EQ(r.printerName, QString::fromUtf8(c.impresora));
            EXPECT_TRUE(
                r.texts().join(u'\n').contains(QStringLiteral("CIENTO VEINTITRES PESOS 45/100 M.N.")));
        }
        // The second printer serves one ticket: the workstation's settings stay as they were.
        EXPECT_EQ(formato, c.formato);
        // With the second printer the ticket goes to "Laser" or "LaserCredito", yet the main
        // printer names must still be in place for the next ticket.
        EXPECT_EQ(ctx->ConfNImpVenta, QStringLiteral("Ticket80"));
        EXPECT_EQ(ctx->ConfNImpVentaCredito, QStringLiteral("TicketCredito"));
    }
}

// The payments are consistent: 123.45 - 20.00 cash - 50.00 card leaves 53.45 owed, which moves the
// customer's balance from 100.00 to 153.45. On this sale cambio holds the amount owed, and the
// credit ticket prints it as the debt of the note.
TEST_P(ImpresionNota, VariablesYDatosDelTicket) {
    // A credit sale of a known customer, part paid by card with the terminal's voucher, a wallet
    // balance and two instalments.
    ventaDeSiempre({{QStringLiteral("cliente"), 7},
                    {QStringLiteral("credito"), true},
                    {QStringLiteral("efectivo"), 20.0},
                    {QStringLiteral("tarjeta"), 50.0},
                    {QStringLiteral("cambio"), 53.45},
                    {QStringLiteral("anterior"), 100.0},
                    {QStringLiteral("actual"), 153.45},
                    {QStringLiteral("saldomonedero"), 12.5},
                    {QStringLiteral("boucher"), QStringLiteral("APROBADA\r\nAUT 123456")}});
    // Two unpaid instalments of 26.725 add up to the 53.45 owed. They fall due on 11 January and
    // 11 February 2027, so a test can tell which date the ticket picks.
    for (int i = 1; i <= 2; ++i)
        exec(ctx->cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Credito (Id, Cliente, Cantidad, Documento, Fecha, Pagado, "
                 "FechaVencimiento, Saldo, Status, Usuario, Corte) VALUES (:id, 7, 26.725, 15, :hoy, "
                 "FALSE, :vence, 26.725, 'Sin Pago', 1, FALSE)"),
             {{QStringLiteral("id"), 40 + i},
              {QStringLiteral("hoy"), QDateTime(QDate(2026, 12, 11), QTime(17, 42))},
              {QStringLiteral("vence"), QDateTime(QDate(2027, i, 11), QTime(17, 42))}});
    TOpcionesNota op;
    op.MensajeRPM = QStringLiteral("Folio 998 Autorización 4411 Recarga exitosa");
    TImpresionNota imp(*ctx);

    // The data is built without printing, so variables and datasets can be checked by the names
    // the templates use.
    ReportData d = imp.DatosNota(15, op);
    EXPECT_EQ(d.variable(QStringLiteral("MensajeRPM")).toString(), op.MensajeRPM);
    EXPECT_DOUBLE_EQ(d.variable(QStringLiteral("Monedero")).toDouble(), 12.5);
    // The voucher shows only when the station prints it.
    EXPECT_EQ(d.variable(QStringLiteral("EVO")).toString(), QString());
    // The saved voucher text is not enough to show it: the EVO setting must be "1". The data is
    // built again afterwards because the first ReportData keeps the values it was built with.
    ctx->Configuracion->GuardarConf(QStringLiteral("EVO"), QStringLiteral("1"), QVLocal);
    d = imp.DatosNota(15, op);
    EXPECT_EQ(d.variable(QStringLiteral("EVO")).toString(), QStringLiteral("APROBADA\r\nAUT 123456"));
    // The dataset names checked here are looked up as plain text, so renaming one in the code
    // breaks the lookup at run time and not at compile time.
    for (const char* ds : {"Fdata", "FDataReitras", "frxDBDataset2", "FDDatosPrincipal", "FDCliente",
                           "FDAdeudo", "DSDatosExtrasNotas", "FDConLetraenprincipal"})
        EXPECT_NE(d.dataset(QString::fromLatin1(ds)), nullptr) << ds;
    EXPECT_EQ(d.dataset(QStringLiteral("FDCliente"))->value(0, QStringLiteral("Nombre")).toString(),
              QStringLiteral("Juana Pérez"));
    // The sum of the customer's instalments still to be paid, 2 x 26.725.
    EXPECT_DOUBLE_EQ(d.dataset(QStringLiteral("FDAdeudo"))->value(0, QStringLiteral("total")).toDouble(),
                     53.45);
    EXPECT_EQ(
        d.dataset(QStringLiteral("frxDBDataset2"))->value(0, QStringLiteral("NombreEmpresa")).toString(),
        QStringLiteral("Abarrotes La Esperanza"));
    // Refers to data owned by d, so d must not be assigned again while f is in use.
    const Dataset& f = *d.dataset(QStringLiteral("Fdata"));
    ASSERT_EQ(f.rowCount(), 3);
    // A sale's barcode is the letter R followed by the note number. A delivery note uses RR
    // instead.
    EXPECT_EQ(f.value(0, QStringLiteral("Barcode")).toString(), QStringLiteral("R15"));
    // Payments are repeated on the lines: the third row also carries the card amount from the
    // header.
    EXPECT_DOUBLE_EQ(f.value(2, QStringLiteral("tarjeta")).toDouble(), 50);
    // With two instalments pending, the date given is the earlier one. It is formatted day first,
    // following the report's locale.
    EXPECT_EQ(formatValue(f.value(0, QStringLiteral("FechaVen")), QStringLiteral("date"), d.locale),
              QStringLiteral("11/01/2027"));

    // The cash ticket shows voucher and top-up; the credit ticket the account and no voucher.
    imp.ImprimeNotaVenta(15, op);
    // Builds the credit options from a copy, so op keeps Credito unset and both tickets share the
    // same top-up message. This second ticket is the one found at index 1 below.
    imp.ImprimeNota(15, [&] {
        TOpcionesNota c = op;
        c.Credito = true;
        return c;
    }());
    ASSERT_EQ(salida->impresiones.size(), 2u);
    // The sale is stored as credit, yet this first ticket uses the cash layout because its options
    // do not ask for credit.
    const QString contado =
        prueba::TextoPdf(salida->impresiones[0].reporte, dir.filePath(QStringLiteral("contado.pdf")));
    for (const char* esperado : {"APROBADA", "AUT 123456", "Folio 998 Autorización 4411", "Tarjeta: $50.00",
                                 "Saldo en su monedero: $12.50", "Cliente: Juana Pérez"})
        EXPECT_TRUE(contado.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                   << contado.toStdString();
    const QString credito =
        prueba::TextoPdf(salida->impresiones[1].reporte, dir.filePath(QStringLiteral("credito.pdf")));
    // The debt of the note and the total debt of the customer are both $53.45 here, since these
    // two instalments are the only ones saved for customer 7. The separate captions tell them
    // apart.
    for (const char* esperado :
         {"VENTA A CRÉDITO", "Adeudo de esta nota: $53.45", "Saldo anterior: $100.00",
          "Saldo actual: $153.45", "Adeudo total del cliente: $53.45", "Fecha de vencimiento: 11/01/2027",
          "Calle Pino 12", "Firma del cliente", "Folio 998 Autorización 4411"})
        EXPECT_TRUE(credito.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                   << credito.toStdString();
    EXPECT_FALSE(credito.contains(QStringLiteral("APROBADA")));
}

// Checks the order of the lines under both values of the setting, using the same printing object
// throughout.
TEST_P(ImpresionNota, RenglonesEnOrdenAlfabeticoOComoSeVendieron) {
    ventaDeSiempre();
    TImpresionNota imp(*ctx);
    // Loads the data anew on each call, so a change to the setting between two calls is seen
    // without creating another TImpresionNota.
    auto nombres = [&] {
        const ReportData d = imp.DatosNota(15, {});
        const Dataset& f = *d.dataset(QStringLiteral("Fdata"));
        QStringList n;
        for (int i = 0; i < f.rowCount(); ++i)
            n << f.value(i, QStringLiteral("Nombre")).toString();
        return n;
    };
    EXPECT_EQ(nombres(),
              QStringList({QStringLiteral("Refresco de cola 600 ml"), QStringLiteral("Pan blanco grande"),
                           QStringLiteral("Huevo blanco kg")}));
    // The sale was entered as cola, bread, egg, which is the exact reverse of alphabetical order,
    // so a sort that does nothing cannot pass.
    ctx->ConfOrdenAlfabetico = 1;
    EXPECT_EQ(nombres(), QStringList({QStringLiteral("Huevo blanco kg"), QStringLiteral("Pan blanco grande"),
                                      QStringLiteral("Refresco de cola 600 ml")}));
}

// Covers the delivery note's own rows, numbering, printer and settings, then the second-printer
// switch and the preview and no-output modes.
TEST_P(ImpresionNota, RemisionConSusPropiosDatos) {
    // A sale with the same number must not lend the delivery note its payments.
    ventaDeSiempre();
    remision(15);
    // Two copies are the smallest number that produces a prompt, so exactly one is expected below.
    ctx->ConfCImpRemision = 2;
    TImpresionNota imp(*ctx);
    imp.ImprimeRemision(15);
    ASSERT_EQ(salida->impresiones.size(), 2u);
    EXPECT_EQ(dialogos.shown, QStringList{kSiguiente});
    EXPECT_EQ(salida->impresiones[0].reporte.name, QStringLiteral("RemisionMini"));
    EXPECT_EQ(salida->impresiones[0].impresora, QStringLiteral("TicketRemision"));
    const QString pdf =
        prueba::TextoPdf(salida->impresiones[0].reporte, dir.filePath(QStringLiteral("remision.pdf")));
    // The folio carries the RR prefix before the number, which keeps delivery note 15 apart from
    // sale 15 on paper.
    for (const char* esperado :
         {"REMISIÓN", "Folio RR15", "Cemento gris 50 kg", "Varilla 3/8", "TOTAL: $60.50",
          "SESENTA PESOS 50/100 M.N.", "Juana Pérez", "Entregar por la tarde", "Recibí de conformidad"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();

    const ReportData d = imp.DatosRemision(15);
    EXPECT_EQ(d.variable(QStringLiteral("pfx")).toString(), QStringLiteral("RR"));
    const Dataset& f = *d.dataset(QStringLiteral("Fdata"));
    ASSERT_EQ(f.rowCount(), 2);
    // 3.25 is the delivery note's own change. Reading the sale with the same number would give
    // 76.55 here.
    EXPECT_DOUBLE_EQ(f.value(0, QStringLiteral("cambio")).toDouble(), 3.25);
    // A delivery note has no account balance or due date. The fields still exist as nulls, and the
    // extra-data dataset exists with no rows, so templates shared with these names can be filled.
    EXPECT_TRUE(isNull(f.value(0, QStringLiteral("SaldoActual"))));
    EXPECT_TRUE(isNull(f.value(0, QStringLiteral("FechaVen"))));
    EXPECT_EQ(d.dataset(QStringLiteral("DSDatosExtrasNotas"))->rowCount(), 0);

    // "2da. Imp." swaps roll and sheet; preview shows once whatever the copies.
    salida->impresiones.clear();
    // Only the prints and prompts are cleared. No preview has been made so far, so the preview
    // list is still empty.
    dialogos.shown.clear();
    imp.ImprimeRemision(15, true);
    ASSERT_EQ(salida->impresiones.size(), 2u);
    EXPECT_EQ(salida->impresiones[1].reporte.name, QStringLiteral("RemisionLaser"));
    // Mode 2 previews and format 2 is the sheet. With the second-printer switch the sheet becomes
    // the roll template, and the copy count of 2 still gives one preview.
    ctx->ConfHImpRemision = 2;
    ctx->ConfImpRemision = 2;
    imp.ImprimeRemision(15, true);
    ASSERT_EQ(salida->vistas.size(), 1u);
    EXPECT_EQ(salida->vistas[0].name, QStringLiteral("RemisionMini"));
    // Mode 0 produces nothing, so the two prints and the one preview from the earlier steps must
    // be unchanged.
    ctx->ConfHImpRemision = 0;
    imp.ImprimeRemision(15);
    EXPECT_EQ(salida->impresiones.size(), 2u);
    EXPECT_EQ(salida->vistas.size(), 1u);
}

// Ties printing to scanning: the text taken from the printed barcode is fed to the sales screen
// logic, which must recognise delivery note 16. Changing the format on one side alone breaks this
// test.
TEST_P(ImpresionNota, ElCodigoDeBarrasDeLaRemisionLaCargaEnLaPantallaDeVentas) {
    remision(16);
    TImpresionNota imp(*ctx);
    // Runs the roll template first and then the sheet, because each template has its own barcode
    // item that could be set up differently.
    for (const bool hoja : {false, true}) {
        salida->impresiones.clear();
        imp.ImprimeRemision(16, hoja);
        ASSERT_EQ(salida->impresiones.size(), 1u);
        // Stays empty if no barcode is found on any page, and the comparison below then fails. If
        // there were several, the last one would be kept.
        QString codigo;
        for (const PreparedPage& pagina : salida->impresiones[0].reporte.pages)
            for (const PageItem& i : pagina.items)
                if (i.kind == PageItem::Kind::Barcode)
                    codigo = i.barcode.text;
        // The prefix is repeated after the number, giving RR + 16 + RR.
        EXPECT_EQ(codigo, QStringLiteral("RR16RR")) << salida->impresiones[0].reporte.name.toStdString();
        // A new ticket for each layout, so the second scan does not start from what the first one
        // left.
        TTicket ticket;
        TEntradaCodigo e;
        e.Codigo = codigo;
        e.Cantidad = 1;
        const TResultadoCodigo r = TCapturaVenta(*ctx, ticket).ProcesarCodigo(e);
        EXPECT_EQ(r.accion, TResultadoCodigo::Accion::Remision);
        EXPECT_EQ(r.Remision, 16);
    }
}

// The drawer is opened by sending a document with no text to the sale printer. The setting is a
// string: "0" returns false and sends nothing, "1" returns true and sends one document named
// Dummy.
TEST_P(ImpresionNota, ElCajonSeAbreConUnDocumentoVacio) {
    ctx->ConfCajonSImpresion = QStringLiteral("0");
    EXPECT_FALSE(TImpresionNota(*ctx).ImprimeCajon());
    EXPECT_TRUE(salida->impresiones.empty());
    ctx->ConfCajonSImpresion = QStringLiteral("1");
    EXPECT_TRUE(TImpresionNota(*ctx).ImprimeCajon());
    ASSERT_EQ(salida->impresiones.size(), 1u);
    EXPECT_EQ(salida->impresiones[0].impresora, QStringLiteral("Ticket80"));
    EXPECT_EQ(salida->impresiones[0].reporte.name, QStringLiteral("Dummy"));
    EXPECT_TRUE(salida->impresiones[0].reporte.texts().isEmpty());
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

// Every factory template lays out with the data its document gives it; a reviewer finds the
// pictures in the test output folder.
TEST_P(ImpresionNota, LasPlantillasDeFabricaSeLlenanConSusDatos) {
    // Three documents feed six templates: cash sale 15, credit sale 17 and delivery note 16, each
    // used for a roll and a sheet layout. For the credit sale the full 123.45 is owed, so the
    // balance goes from 100.00 to 223.45.
    ventaDeSiempre({{QStringLiteral("cliente"), 7}});
    // The credit tickets are drawn from a credit sale: nothing paid, all of it owed.
    venta(17, std::vector<Linea>(std::begin(kLineas), std::end(kLineas)),
          {{QStringLiteral("cliente"), 7},
           {QStringLiteral("credito"), true},
           {QStringLiteral("efectivo"), 0.0},
           {QStringLiteral("cambio"), 123.45},
           {QStringLiteral("anterior"), 100.0},
           {QStringLiteral("actual"), 223.45}});
    remision(16);
    TImpresionNota imp(*ctx);
    // The table below keeps pointers to these three objects, so they must live until the loop
    // ends.
    const ReportData nota = imp.DatosNota(15, {});
    TOpcionesNota aCredito;
    aCredito.Credito = true;
    const ReportData credito = imp.DatosNota(17, aCredito);
    const ReportData remisionDatos = imp.DatosRemision(16);
    // The pictures go to the lasting output folder and not to dir, which is deleted when the test
    // ends.
    const QString carpeta = carpetaSalida();
    // Pairs each template with the data it is meant for. A new factory template has to be added
    // here to be covered.
    const std::pair<const char*, const ReportData*> plantillas[] = {{"NotaMini", &nota},
                                                                    {"NotaLaser", &nota},
                                                                    {"NotaCreditoMini", &credito},
                                                                    {"NotaCreditoLaser", &credito},
                                                                    {"RemisionMini", &remisionDatos},
                                                                    {"RemisionLaser", &remisionDatos}};
    for (const auto& [nombre, datos] : plantillas) {
        SCOPED_TRACE(nombre);
        Report r(TImpresion(*ctx).RutaPlantilla(QString::fromLatin1(nombre)));
        // Each report gets its own copy, because the same data serves two templates.
        r.data() = *datos;
        // A fixed preparation time keeps the output from depending on when the test runs.
        const PreparedReport p = r.prepare(QDateTime(QDate(2026, 12, 11), QTime(17, 45)));
        ASSERT_GE(p.pageCount(), 1);
        EXPECT_TRUE(p.texts().contains(QStringLiteral("Abarrotes La Esperanza")));
        // The layout checks run on each engine, but the file names do not include the engine, so a
        // single engine writes the pictures and the runs do not overwrite each other.
        if (GetParam() == Engine::SQLite) {
            const QString png =
                carpeta + QLatin1Char('/') + QString::fromLatin1(nombre) + QStringLiteral(".png");
            // The first path returned must be the one asked for. Loading the picture again then
            // shows that the file holds a readable image and not just that it was created.
            EXPECT_EQ(exportReport(p, ExportFormat::Png, png).first(), png);
            EXPECT_FALSE(QImage(png).isNull());
        }
    }
}

// Supplies the engines as parameters for the tests above. Without it the TEST_P bodies would have
// no instances to run.
QUVO_MOTORES(ImpresionNota);

// Needs no database, so it is a plain test on a temporary folder. Installing twice checks both
// that a first run creates the files and that a second run respects an edited one.
TEST(PlantillasDeFabrica, UnaInstalacionNuevaLasTraeYLasEditadasSeConservan) {
    QTemporaryDir dir;
    // Paths are built by joining text, so the root must end in a slash.
    const QString raiz = dir.path() + QLatin1Char('/');
    InstalarPlantillasDeFabrica(raiz);
    const QStringList nombres = {QStringLiteral("NotaMini.xml"),
                                 QStringLiteral("NotaLaser.xml"),
                                 QStringLiteral("NotaCreditoMini.xml"),
                                 QStringLiteral("NotaCreditoLaser.xml"),
                                 QStringLiteral("RemisionMini.xml"),
                                 QStringLiteral("RemisionLaser.xml"),
                                 QStringLiteral("Dummy.xml")};
    for (const QString& n : nombres) {
        // Each template is installed twice: the working copy in Reportes, which can be edited, and
        // the original in Compartido/RestoreReports.
        const QFileInfo trabajo(raiz + QStringLiteral("Reportes/") + n);
        const QFileInfo original(raiz + QStringLiteral("Compartido/RestoreReports/") + n);
        ASSERT_TRUE(trabajo.exists()) << n.toStdString();
        ASSERT_TRUE(original.exists()) << n.toStdString();
        // The designer saves over the working copy.
        EXPECT_TRUE(trabajo.isWritable()) << n.toStdString();
    }
    QFile editada(raiz + QStringLiteral("Reportes/NotaMini.xml"));
    // Opening with WriteOnly empties the file first, so the short text replaces the whole
    // template.
    ASSERT_TRUE(editada.open(QIODevice::WriteOnly));
    editada.write("<report name=\"Mia\"/>");
    // Closing writes out the buffered text before the installer runs, and lets the same QFile be
    // opened again for reading afterwards.
    editada.close();
    InstalarPlantillasDeFabrica(raiz);
    ASSERT_TRUE(editada.open(QIODevice::ReadOnly));
    EXPECT_EQ(editada.readAll(), QByteArray("<report name=\"Mia\"/>"));
}

// A new version's template reaches an installation: its original always, its working copy while
// the shop never changed it.
TEST(PlantillasDeFabrica, UnaNuevaVersionLlegaSalvoALasEditadas) {
    // The template comes from the resources built into the program, so its current content is what
    // an update is expected to deliver.
    const QString nombre = QStringLiteral("CFDI33.xml");
    QFile recurso(QStringLiteral(":/RestoreReports/") + nombre);
    ASSERT_TRUE(recurso.open(QIODevice::ReadOnly));
    const QByteArray nueva = recurso.readAll();
    const QByteArray vieja("<report name=\"CFDI33\"/>"), mia("<report name=\"Mia\"/>");
    // The original on disk is the old text in both cases. A working copy equal to it counts as
    // unchanged and is replaced by the new template; one with different text counts as edited and
    // is kept.
    const struct {
        const char* caso;
        QByteArray trabajo, trabajoDespues;
    } casos[] = {{"sin cambios", vieja, nueva}, {"editada", mia, mia}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new folder for each case, so neither case sees the files installed by the other.
        QTemporaryDir dir;
        const QString raiz = dir.path() + QLatin1Char('/');
        // Creates the folders first, since opening a file for writing does not create missing
        // ones. The file is closed when the function ends, so its content is on disk before the
        // installer runs. A failed open leaves only this function, not the test.
        const auto escribe = [](const QString& ruta, const QByteArray& texto) {
            QDir().mkpath(QFileInfo(ruta).path());
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto);
        };
        // A file that cannot be opened reads as empty, which differs from the expected texts and
        // so makes the comparison fail.
        const auto lee = [](const QString& ruta) {
            QFile f(ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QString original = raiz + QStringLiteral("Compartido/RestoreReports/") + nombre;
        const QString trabajo = raiz + QStringLiteral("Reportes/") + nombre;
        // Both files must be in place before installing, because together they represent an
        // installation made with the previous template.
        escribe(original, vieja);
        escribe(trabajo, c.trabajo);
        InstalarPlantillasDeFabrica(raiz);
        EXPECT_EQ(QString::fromUtf8(lee(original)), QString::fromUtf8(nueva));
        EXPECT_EQ(QString::fromUtf8(lee(trabajo)), QString::fromUtf8(c.trabajoDespues));
    }
}

} // namespace
