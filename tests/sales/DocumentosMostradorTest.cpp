// Layaways, delivery notes, branch transfers and work orders made from the counter's ticket.
#include "VentasPrueba.h"

#include "PdfPrueba.h"
#include "report/SalidaFalsa.h"
#include "sales/Apartado.h"
#include "sales/Clientes.h"
#include "sales/DatosExtras.h"
#include "sales/DocumentoMostrador.h"
#include "sales/OrdenTrabajo.h"
#include "sales/Remision.h"
#include "sales/Traspaso.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;
using M = TMetodoPago;

namespace {

// Drives the layaway, delivery note, branch transfer and work order classes through real saves and
// then reads the tables back with plain SQL, so the stored figures are checked and not just the
// return values. A test builds a priced ticket with the fixture's helper, hands it to the document
// class, and compares rows, counters, wallet and stock. Failures are provoked through the AlMarcar
// hook, which the documents call with the name of each step, and a fingerprint of the tables shows
// whether anything stayed behind. Printed vouchers are caught by a fake output and searched as
// text. The last test also covers customers and the extra data of a sale, cutting the session
// before every save.
class DocumentosMostrador : public prueba::VentasPrueba {
protected:
    // The base must run first, since the products and the customer are written through its ctx.
    // Product 1 is taxed and has a cost of 60; product 2 has Grabable false, so its price of 50 is
    // also its total, which keeps the sums of several tests free of IVA.
    void SetUp() override {
        VentasPrueba::SetUp();
        producto(1, {{QStringLiteral("Precio1"), 100}, {QStringLiteral("Costo"), 60}});
        producto(2, {{QStringLiteral("Grabable"), false}, {QStringLiteral("Precio1"), 50}});
        prueba::insertarCliente(ctx->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")}});
        salida = std::make_unique<prueba::SalidaFalsa>();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the fake output goes while the base is still
        // standing.
        salida.reset();
        VentasPrueba::TearDown();
    }

    // A ticket at IVA 16 with its lines priced as the sales screen prices them.
    TTicket ticket(const std::vector<TLineaTicket>& renglones) {
        TTicket t;
        t.IVAConf = 16;
        for (const TLineaTicket& r : renglones) {
            // The price and quantity come from the test's own line, not from the product row,
            // which is why a test can sell product 2 at 500 though its Precio1 is 50.
            TLineaCargada c = LineaCargada(*ctx, r.Clave, r.Nombre, r.Cantidad, r.PrecioBruto, 16);
            // The discount is put on the loaded line before it joins the ticket, so that
            // Recalcular counts it. Two pieces at 100 with 10 percent off give 90 net each, 104.40
            // with IVA, and 208.80 for the line.
            c.Linea.Descuento = r.Descuento;
            t.Agregar(c.Linea, c.Producto);
        }
        // Needed before the ticket is returned, as tests compare stored totals with t.Total. A
        // test that wants another total overwrites it afterwards, and the lines keep their own
        // amounts.
        t.Recalcular();
        // This is the customer SetUp inserted, so documents that load their customer back find a
        // matching row.
        t.Cliente.Id = 7;
        t.Cliente.Nombre = QStringLiteral("Juana Pérez");
        t.Cliente.Elegido = true;
        return t;
    }
    int contar(const QString& tabla) {
        // The table name is joined into the SQL text, so pass only fixed names written in the
        // tests.
        return static_cast<int>(numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla));
    }
    // Fails every document at step `marca`.
    std::function<void(const QString&)> fallarEn(const QString& marca) {
        // The mark is captured by value because the returned function outlives this call. Steps
        // with another name pass untouched; the first one that matches throws, in the middle of
        // the document's save.
        return [marca](const QString& m) {
            if (m == marca)
                throw DbError(QStringLiteral("falla de prueba en ") + marca);
        };
    }
    // The rows a failed document must leave as they were.
    QList<double> huella() {
        // Row counts alone would miss an update of an existing row, so the counters, the wallet's
        // amount and the stock of product 1 are in the list too. Summing Consecutivo catches a
        // move in any single counter of that table. A new document type must add its tables here,
        // or the failure tests will not notice what it leaves.
        return {numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosApartados")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartados")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosPagosApartados")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosRemisiones")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRemisiones")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasos")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexTraspasos")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_OrdenesDeTrabajo_Conceptos")),
                numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexMonedero")),
                numero(QStringLiteral("SELECT SUM(Consecutivo) FROM Tbl_App_Consecutivos2")),
                numero(QStringLiteral("SELECT Remisiones FROM Tbl_App_Consecutivos")),
                numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = 'M1'")),
                existencia(1)};
    }
    QString pdf(const char* archivo) {
        // A fatal ASSERT cannot be used in a function that returns a value, so the check is
        // recorded here and the early return below keeps back() from being called on an empty
        // list.
        EXPECT_FALSE(salida->impresiones.empty());
        if (salida->impresiones.empty())
            return {};
        // Takes the latest print only. The PDF is written to the temporary folder, which
        // QTemporaryDir removes with the fixture.
        return prueba::TextoPdf(salida->impresiones.back().reporte,
                                dir.filePath(QString::fromLatin1(archivo)));
    }

    std::unique_ptr<prueba::SalidaFalsa> salida;
    QTemporaryDir dir;
};

// ---- Layaways ---------------------------------------------------------------------------------------

TEST_P(DocumentosMostrador, LayawayLinesHeaderPaymentAndStock) {
    TDatosApartado d;
    // The line really adds up to 208.80; the total is then set by hand to 1,000.00, so the header
    // figures below can only come from the ticket's Total and the row figures only from the line.
    d.Ticket = ticket({renglon(QStringLiteral("1"), 2, 100, 10)});
    // The figures of a layaway of 1,000.00 with 300.00 paid.
    d.Ticket.Total = 1000;
    d.Cobro.pagos = {{M::QVEfectivo, 300}};
    d.Cobro.infoExtra = QStringLiteral("Entregar en diciembre");
    const auto g = TApartado(*ctx).Guardar(d);
    ASSERT_TRUE(g.has_value()) << dialogos.messages().join(u'\n').toStdString();

    const auto h = filas(QStringLiteral("SELECT * FROM Tbl_App_SaldosApartados"));
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].value(QStringLiteral("Id")).toInt(), g->Id);
    EXPECT_DOUBLE_EQ(h[0].value(QStringLiteral("Abonado")).toDouble(), 300);
    EXPECT_DOUBLE_EQ(h[0].value(QStringLiteral("Efectivo")).toDouble(), 300);
    // Cambio is signed: what was paid less the total, 300 - 1000 = -700. A negative value is
    // therefore the balance still owed.
    EXPECT_DOUBLE_EQ(h[0].value(QStringLiteral("Cambio")).toDouble(), -700);
    EXPECT_EQ(h[0].value(QStringLiteral("Cliente")).toInt(), 7);
    // No due date was given, and the column then holds 1899-12-30, the zero day of OLE dates,
    // instead of a null. Code that reads it must take that day as "no date".
    EXPECT_EQ(prueba::comoFecha(h[0].value(QStringLiteral("FechaVencimiento"))).date(), QDate(1899, 12, 30));
    const auto pago = filas(QStringLiteral("SELECT Total, Apartado FROM Tbl_App_SaldosPagosApartados"));
    ASSERT_EQ(pago.size(), 1u);
    EXPECT_DOUBLE_EQ(pago[0].value(0).toDouble(), 300);
    // The payment row is tied to the layaway by its Id, apart from the Abonado total in the
    // header, so both places have to agree on the 300.
    EXPECT_EQ(pago[0].value(1).toInt(), g->Id);

    const auto l = filas(QStringLiteral("SELECT * FROM Tbl_App_KardexApartados"));
    ASSERT_EQ(l.size(), 1u);
    // 100 less 10 percent is 90.00 before tax, and 90 x 1.16 = 104.40. For the two pieces that
    // makes 180.00 before tax, 28.80 of IVA and 208.80 in all. Despite its name, SubTotalIVA holds
    // the amount without the tax.
    EXPECT_NEAR(l[0].value(QStringLiteral("PrecioSIVA")).toDouble(), 90.00, 1e-9);
    EXPECT_NEAR(l[0].value(QStringLiteral("Precio")).toDouble(), 104.40, 1e-9);
    EXPECT_NEAR(l[0].value(QStringLiteral("SubTotalIVA")).toDouble(), 180.00, 1e-9);
    EXPECT_NEAR(l[0].value(QStringLiteral("Subtotal")).toDouble(), 208.80, 1e-9);
    EXPECT_NEAR(l[0].value(QStringLiteral("TotalIVA")).toDouble(), 28.80, 1e-9);
    EXPECT_DOUBLE_EQ(l[0].value(QStringLiteral("Costo")).toDouble(), 60);
    EXPECT_EQ(l[0].value(QStringLiteral("Unidad")).toString(), QStringLiteral("Pza"));
    EXPECT_EQ(l[0].value(QStringLiteral("Tipo")).toString(), QStringLiteral("Apartado"));
    // ExAct is the stock left after the line: 100 on hand less 2 set aside. It must match what the
    // product itself shows.
    EXPECT_DOUBLE_EQ(l[0].value(QStringLiteral("ExAct")).toDouble(), 98);
    EXPECT_DOUBLE_EQ(existencia(1), 98);
}

TEST_P(DocumentosMostrador, LayawayPaymentsByMedium) {
    insertar(QStringLiteral("Tbl_App_Monedero"),
             {{QStringLiteral("CodigoMonedero"), QStringLiteral("M1")}, {QStringLiteral("Cantidad"), 100.0}});
    // With 20 pesos to the dollar, the first case's 10 dollars are stored as 200 in Efectivo.
    ctx->ConfTipoCambio = 20;
    const struct {
        // Each case gives the payments, then the expected columns of the header, and last what
        // remains in the wallet. The wallet is shared by the cases and not refilled, so their
        // order matters: it stays at 100 through the first two and drops to 60 in the third. A
        // transfer is stored in the Cheque column, and a debit card in Tarjeta.
        QList<TPagoCobro> pagos;
        double efectivo, tarjeta, cheque, abonado, monedero;
    } casos[] = {
        {{{M::QVDolares, 10}}, 200, 0, 0, 200, 100},
        {{{M::QVTransferencia, 50}, {M::QVTarjetaDebito, 20}}, 0, 20, 50, 70, 100},
        // A wallet payment counts only in what was paid, and leaves the wallet.
        {{{M::QVMonedero, 40}, {M::QVEfectivo, 10}}, 10, 0, 0, 50, 60},
    };
    for (const auto& c : casos) {
        TDatosApartado d;
        // Product 2 has no taxes, so the total is exactly 500 and Cambio is simply the paid amount
        // less 500, such as 70 - 500 = -430 in the second case.
        d.Ticket = ticket({renglon(QStringLiteral("2"), 1, 500)});
        d.Ticket.IdentificadorMonedero = QStringLiteral("M1");
        d.Cobro.pagos = c.pagos;
        const auto g = TApartado(*ctx).Guardar(d);
        ASSERT_TRUE(g.has_value());
        // The layaways of earlier cases are still in the table, so the header has to be looked up
        // by its Id.
        const auto h = filas(QStringLiteral("SELECT Efectivo, Tarjeta, Cheque, Abonado, Cambio FROM "
                                            "Tbl_App_SaldosApartados WHERE Id = :id"),
                             {{QStringLiteral("id"), g->Id}});
        EXPECT_DOUBLE_EQ(h[0].value(0).toDouble(), c.efectivo);
        EXPECT_DOUBLE_EQ(h[0].value(1).toDouble(), c.tarjeta);
        EXPECT_DOUBLE_EQ(h[0].value(2).toDouble(), c.cheque);
        EXPECT_DOUBLE_EQ(h[0].value(3).toDouble(), c.abonado);
        EXPECT_DOUBLE_EQ(h[0].value(4).toDouble(), c.abonado - 500);
        EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero")), c.monedero);
    }
}

TEST_P(DocumentosMostrador, LayawayWithoutStockMovementAndAddedLines) {
    // With 1 the layaway leaves the stock alone, and its line stores a null ExAct because there is
    // no new stock figure to record. The same setting goes back to 0 further down, where the added
    // lines do take stock.
    ctx->ConfExistenciaApartados = 1;
    TDatosApartado d;
    d.Ticket = ticket({renglon(QStringLiteral("1"), 1, 100)});
    d.Cobro.pagos = {{M::QVEfectivo, 50}};
    d.FechaVencimiento = QDate(2027, 1, 15);
    TApartado apartado(*ctx);
    const auto g = apartado.Guardar(d);
    ASSERT_TRUE(g.has_value());
    EXPECT_DOUBLE_EQ(existencia(1), 100);
    EXPECT_TRUE(isNull(scalar(ctx->cnn, QStringLiteral("SELECT ExAct FROM Tbl_App_KardexApartados"))));
    // One piece at 100 plus IVA is 116, and 50 was paid: 50 - 116 = -66.
    EXPECT_DOUBLE_EQ(g->Cambio, -66);

    // Lines added later raise the total and the balance; what was paid stays.
    ctx->ConfExistenciaApartados = 0;
    const auto a = apartado.Agregar(
        g->Id, ticket({renglon(QStringLiteral("2"), 2, 50), renglon(QStringLiteral("00"), 1, 10)}));
    ASSERT_TRUE(a.has_value());
    // The 116 already there, plus two untaxed pieces at 50, plus the generic line at 10 with its
    // 16 percent: 227.60. Cambio moves with it to 50 - 227.60 = -177.60, while Abonado stays at
    // 50.
    EXPECT_DOUBLE_EQ(a->Total, 116 + 100 + 11.6);
    EXPECT_DOUBLE_EQ(a->Abonado, 50);
    EXPECT_DOUBLE_EQ(a->Cambio, 50 - a->Total);
    // Every line carries the total of the whole layaway, so adding lines must also rewrite the
    // older ones. Finding all 3 with the new total proves the first line was updated; otherwise
    // only 2 would match.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartados WHERE Total = :t"),
                     {{QStringLiteral("t"), a->Total}}),
              3);
    // Only the new lines move stock, under the setting in force when they are added: 100 - 2 = 98.
    EXPECT_DOUBLE_EQ(existencia(2), 98);

    // A layaway already charged takes no more lines.
    sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Factura = 15"));
    // Any refusal must come before the lines are written, hence the count of rows is checked next
    // and must still be 3.
    EXPECT_FALSE(apartado.Agregar(g->Id, ticket({renglon(QStringLiteral("1"), 1, 100)})).has_value());
    EXPECT_EQ(contar(QStringLiteral("Tbl_App_KardexApartados")), 3);
}

TEST_P(DocumentosMostrador, LayawayReceiptShowsItsOwnFigures) {
    // The value 1 yields the ApartadoMini report. The transfer test sets 2 in its own setting and
    // gets the Laser form instead.
    ctx->ConfImpApartado = 1;
    ctx->ConfNImpApartado = QStringLiteral("Ticket80");
    ctx->ConfCImpApartado = 1;
    ctx->ConfHImpApartado = 1;
    TDatosApartado d;
    d.Ticket = ticket({renglon(QStringLiteral("1"), 2, 100, 10)});
    // As in the first test, the total differs from the line's 208.80, so the receipt can be seen
    // to print the line amount and the header total each from its own place.
    d.Ticket.Total = 1000;
    d.Cobro.pagos = {{M::QVEfectivo, 300}};
    TApartado apartado(*ctx);
    const auto g = apartado.Guardar(d);
    ASSERT_TRUE(g.has_value());
    // A sale note that happens to share the layaway's number lends it nothing.
    insertar(QStringLiteral("Tbl_App_Saldos"), {{QStringLiteral("Id"), g->Id},
                                                {QStringLiteral("Total"), 5.0},
                                                {QStringLiteral("Dolares"), 77.0},
                                                {QStringLiteral("Monedero"), 999.0},
                                                {QStringLiteral("Sincronizado"), false}});
    apartado.ImprimeApartado(g->Id);
    ASSERT_EQ(salida->impresiones.size(), 1u);
    EXPECT_EQ(salida->impresiones[0].reporte.name, QStringLiteral("ApartadoMini"));
    const QString texto = pdf("apartado.pdf");
    // The expected strings hold accents, so they go through fromUtf8 before being compared. The
    // balance printed is 1,000.00 - 300.00 = 700.00, shown as a positive amount although Cambio is
    // stored as -700.
    for (const char* esperado : {"APARTADO", "Juana Pérez", "Renglón 1", "$208.80", "$1,000.00", "Abonado:",
                                 "$300.00", "Saldo pendiente:", "$700.00", "MIL PESOS 00/100 M.N."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // 999 is the Monedero amount of the sale note inserted above; finding it would mean the
    // receipt had read Tbl_App_Saldos by the shared number.
    EXPECT_FALSE(texto.contains(QStringLiteral("999"))) << texto.toStdString();
    // Without a due date the receipt must leave the whole label out, not print the zero day kept
    // in the column.
    EXPECT_FALSE(texto.contains(QStringLiteral("vencimiento"))) << texto.toStdString();
}

// ---- Delivery notes -------------------------------------------------------------------------------

TEST_P(DocumentosMostrador, DeliveryNoteKeepsGenericCodesAndTheirIva) {
    TDatosRemision d;
    d.Ticket = ticket({renglon(QStringLiteral("1"), 1, 100), renglon(QStringLiteral("00"), 2, 10),
                       renglon(QStringLiteral("00s"), 1, 5)});
    d.InfoExtra = QStringLiteral("Pasa a las 5");
    // The counter holds the number the next note will take, not the last one used: the note gets
    // this value and the counter then moves up by one.
    const int antes = static_cast<int>(numero(QStringLiteral("SELECT Remisiones FROM Tbl_App_Consecutivos")));
    TRemision remision(*ctx);
    const auto n = remision.Guardar(d);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, antes);
    EXPECT_EQ(numero(QStringLiteral("SELECT Remisiones FROM Tbl_App_Consecutivos")), antes + 1);
    // A delivery note on its own takes nothing out of stock, unlike a layaway or a transfer.
    EXPECT_DOUBLE_EQ(existencia(1), 100);
    const auto l =
        filas(QStringLiteral("SELECT Codigo, TotalIVA, Subtotal FROM Tbl_App_KardexRemisiones ORDER BY Id"));
    ASSERT_EQ(l.size(), 3u);
    // Codes are compared as text on purpose: read as numbers, "00" would become 0 and "00s" would
    // lose its letter, and the two generic codes could no longer be told apart.
    EXPECT_EQ(text(l[1].value(0)), QStringLiteral("00"));
    EXPECT_EQ(text(l[2].value(0)), QStringLiteral("00s"));
    // Two pieces at 10 make 20, with 3.20 of IVA and 23.20 in all.
    EXPECT_NEAR(l[1].value(1).toDouble(), 3.20, 1e-9);
    EXPECT_NEAR(l[1].value(2).toDouble(), 23.20, 1e-9);

    // Loaded back the codes and the IVA come back as they went.
    const auto c = remision.Cargar(*n, 16);
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->Lineas.size(), 3u);
    EXPECT_EQ(c->Lineas[1].Linea.Clave, QStringLiteral("00"));
    EXPECT_EQ(c->Lineas[2].Linea.Clave, QStringLiteral("00s"));
    EXPECT_NEAR(c->Lineas[1].Linea.Partida.IVACantidad, 3.20, 1e-9);
    EXPECT_EQ(c->Lineas[0].Linea.Existencia, 100);
    ASSERT_TRUE(c->Cliente.has_value());
    EXPECT_EQ(c->Cliente->Nombre, QStringLiteral("Juana Pérez"));
    EXPECT_EQ(c->InfoExtra, QStringLiteral("Pasa a las 5"));

    // Charged as a sale, the note is closed and cannot be loaded again.
    TDatosVenta v = venta({}, 0);
    // The sale is built from the lines as Cargar returned them, so this also proves that a loaded
    // note can be charged without pricing it again.
    for (const TLineaCargada& x : c->Lineas)
        v.Ticket.Agregar(x.Linea, x.Producto);
    // The total is rounded to currency before the payment copies it, so that both are equal: 116 +
    // 23.20 + 5.80 = 145.00. The payment line has to stay after this one.
    v.Ticket.Total = v.Cobro.totalconintereses = RedondeaMoneda(v.Ticket.Total);
    v.Cobro.pagos = {{M::QVEfectivo, v.Ticket.Total}};
    v.Ticket.IVAConf = 16;
    // This is what links the sale to the note. The sale then writes its own number in the note's
    // Nota column, and that mark closes it.
    v.Remision = *n;
    const auto nota = guardar(v);
    ASSERT_TRUE(nota.has_value());
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_App_SaldosRemisiones WHERE Id = :id"),
                     {{QStringLiteral("id"), *n}}),
              nota->Nota);
    EXPECT_FALSE(remision.Cargar(*n, 16).has_value());
    // The tax is the same the note had: 16 of the first line, 3.20 of the "00" line and 0.80 of
    // the "00s" line.
    EXPECT_NEAR(numero(QStringLiteral("SELECT SUM(TotalIVA) FROM Tbl_App_Kardex WHERE Saldo = :n"),
                       {{QStringLiteral("n"), nota->Nota}}),
                16 + 3.20 + 0.80, 1e-9);
}

TEST_P(DocumentosMostrador, ReplacingADeliveryNoteIsOneStep) {
    TRemision remision(*ctx);
    TDatosRemision d;
    d.Ticket = ticket({renglon(QStringLiteral("1"), 1, 100)});
    const auto n = remision.Guardar(d);
    ASSERT_TRUE(n.has_value());

    // A failure while the new lines are written keeps the old note whole.
    d.Reemplaza = *n;
    d.Ticket = ticket({renglon(QStringLiteral("2"), 3, 50), renglon(QStringLiteral("1"), 1, 100)});
    remision.AlMarcar = fallarEn(QStringLiteral("Renglon"));
    EXPECT_FALSE(remision.Guardar(d).has_value());
    // The one line left is the old one, since the replacement has two. The removal of the old
    // lines and the writing of the new ones must share a transaction for this to hold.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRemisiones WHERE Saldo = :n"),
                     {{QStringLiteral("n"), *n}}),
              1);
    // One failed save shows two messages, and the successful save before it showed none. The
    // failure test further down counts on the same pair.
    EXPECT_EQ(dialogos.messages().size(), 2);

    // The same TRemision is used again, so the hook has to be taken off or the next save would
    // fail too.
    remision.AlMarcar = nullptr;
    const auto otra = remision.Guardar(d);
    ASSERT_TRUE(otra.has_value());
    EXPECT_EQ(*otra, *n);
    EXPECT_EQ(contar(QStringLiteral("Tbl_App_SaldosRemisiones")), 1);
    // Two lines and not three: the old line was removed, not joined by the new ones.
    EXPECT_EQ(contar(QStringLiteral("Tbl_App_KardexRemisiones")), 2);

    // A manual number already taken stores nothing.
    TDatosRemision manual;
    manual.Ticket = ticket({renglon(QStringLiteral("2"), 1, 50)});
    // A number given by hand is only for a new note. Without Reemplaza an existing number is
    // refused, never overwritten.
    manual.Numero = *n;
    EXPECT_FALSE(remision.Guardar(manual).has_value());
    EXPECT_EQ(contar(QStringLiteral("Tbl_App_KardexRemisiones")), 2);
}

// ---- Branch transfers -----------------------------------------------------------------------------

TEST_P(DocumentosMostrador, TransferTakesStockOutAndPrintsItsVoucher) {
    insertar(QStringLiteral("Tbl_App_Sucursales"),
             {{QStringLiteral("Sucursal"), QStringLiteral("Sucursal Centro")},
              {QStringLiteral("NomCarpeta"), QStringLiteral("centro")}});
    // The branch is read back to get the Id the database gave it, which the stored rows are
    // compared with below.
    const std::vector<TSucursal> sucursales = Sucursales(*ctx);
    ASSERT_EQ(sucursales.size(), 1u);
    ctx->ConfImpTraspaso = 2;
    ctx->ConfNImpTraspaso = QStringLiteral("Laser");
    ctx->ConfCImpTraspaso = 1;
    ctx->ConfHImpTraspaso = 1;
    TTicket t = ticket({renglon(QStringLiteral("1"), 3, 100), renglon(QStringLiteral("00"), 1, 10)});
    // The discount is set on the ticket after its lines were added, so it has to reach the rows
    // from here: 10 in the header, and 100 less 10 percent = 90 as the line's price, without IVA.
    t.DescuentoElegido = 10;
    t.DescuentoCant = 1; // a discount shows on the screen
    TTraspaso traspaso(*ctx);
    const auto id = traspaso.Guardar(t, sucursales[0]);
    ASSERT_TRUE(id.has_value());
    EXPECT_DOUBLE_EQ(existencia(1), 97);
    const auto h =
        filas(QStringLiteral("SELECT Cliente, Descuento, Tipo, AlmacenOrigen FROM Tbl_App_SaldosTraspasos"));
    ASSERT_EQ(h.size(), 1u);
    // For a transfer, the Cliente column of the header and the Vendedor column of each line hold
    // the Id of the destination branch, not a customer or a seller. Queries that join on them must
    // know the kind of document.
    EXPECT_EQ(h[0].value(0).toInt(), sucursales[0].Id);
    EXPECT_DOUBLE_EQ(h[0].value(1).toDouble(), 10);
    EXPECT_EQ(text(h[0].value(3)), QStringLiteral("0")) << "the stock left the main stock";
    const auto l = filas(QStringLiteral("SELECT Codigo, Nombre, Precio, ExAct, Vendedor, Costo FROM "
                                        "Tbl_App_KardexTraspasos ORDER BY Id"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(text(l[0].value(1)), QStringLiteral("Producto 1"));
    EXPECT_DOUBLE_EQ(l[0].value(2).toDouble(), 90);
    // 100 on hand less the 3 pieces sent, the same figure the product shows.
    EXPECT_DOUBLE_EQ(l[0].value(3).toDouble(), 97);
    EXPECT_EQ(l[0].value(4).toInt(), sucursales[0].Id);
    EXPECT_DOUBLE_EQ(l[0].value(5).toDouble(), 60);
    EXPECT_EQ(l[1].value(0).toInt(), 0);

    traspaso.ImprimeTraspaso(*id, sucursales[0].Sucursal);
    ASSERT_EQ(salida->impresiones.size(), 1u);
    EXPECT_EQ(salida->impresiones[0].reporte.name, QStringLiteral("TraspasoLaser"));
    EXPECT_EQ(salida->impresiones[0].impresora, QStringLiteral("Laser"));
    const QString texto = pdf("traspaso.pdf");
    for (const char* esperado :
         {"TRASPASO", "Sucursal destino: Sucursal Centro", "Producto 1", "Recibí la mercancía"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// ---- Work orders ----------------------------------------------------------------------------------

TEST_P(DocumentosMostrador, WorkOrderConceptsAndLoadingBack) {
    insertar(QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
             {{QStringLiteral("Id"), 5},
              {QStringLiteral("Cliente"), 7},
              {QStringLiteral("Status"), QStringLiteral("Abierta")},
              {QStringLiteral("Nota"), 0}});
    for (const char* descontar : {"0", "1"}) {
        // Concepts of the previous round are cleared, so each round starts empty and the count of
        // 2 below holds.
        sql(QStringLiteral("DELETE FROM Tbl_App_OrdenesDeTrabajo_Conceptos"));
        ctx->ConfDescontarOrden = QString::fromLatin1(descontar);
        // Read again in each round, because the stock is taken only when the setting is "1".
        const double antes = existencia(1);
        TTicket t = ticket({renglon(QStringLiteral("1"), 1, 100, 10), renglon(QStringLiteral("00"), 1, 10)});
        ASSERT_TRUE(TOrdenTrabajo(*ctx).Asignar(5, t));
        EXPECT_DOUBLE_EQ(existencia(1), antes - (ctx->ConfDescontarOrden == QLatin1String("1") ? 1 : 0));
        const auto c =
            filas(QStringLiteral("SELECT Codigo, Precio, Subtotal, PrecioSIVA, Descuento, Total FROM "
                                 "Tbl_App_OrdenesDeTrabajo_Conceptos ORDER BY Id"));
        ASSERT_EQ(c.size(), 2u);
        EXPECT_NEAR(c[0].value(1).toDouble(), 104.4, 1e-9);
        EXPECT_NEAR(c[0].value(2).toDouble(), 104.4, 1e-9);
        EXPECT_NEAR(c[0].value(3).toDouble(), 90, 1e-9);
        EXPECT_DOUBLE_EQ(c[0].value(4).toDouble(), 10);
        // Total is that of the whole ticket repeated on each row, 104.40 + 11.60 = 116.00, while
        // Subtotal belongs to the line.
        EXPECT_NEAR(c[0].value(5).toDouble(), t.Total, 1e-9);
        // The generic "00" line carries IVA though no product stands behind it.
        EXPECT_EQ(text(c[1].value(0)), QStringLiteral("00"));
        EXPECT_NEAR(c[1].value(2).toDouble(), 11.6, 1e-9);
    }

    const TOrdenCargada o = TOrdenTrabajo(*ctx).Cargar(5, 16);
    ASSERT_EQ(o.Lineas.size(), 2u);
    ASSERT_TRUE(o.Cliente.has_value());
    EXPECT_EQ(o.Cliente->Id, 7);
    // Back at their discounted net price without a line discount, the amounts are the assigned ones.
    EXPECT_NEAR(o.Lineas[0].Linea.Partida.Total, 104.4, 1e-9);
    // The stored price already has the 10 percent off. Bringing the discount back as well would
    // apply it twice and turn 104.40 into 93.96.
    EXPECT_DOUBLE_EQ(o.Lineas[0].Linea.Descuento, 0);
    EXPECT_NEAR(o.Lineas[1].Linea.Partida.Total, 11.6, 1e-9);
    // Order 6 does not exist. Cargar answers with an order without a customer, so callers have to
    // check Cliente before using it.
    EXPECT_FALSE(TOrdenTrabajo(*ctx).Cargar(6, 16).Cliente.has_value());
}

TEST_P(DocumentosMostrador, AnOrderFinishedSinceItWasChosenTakesNoConcepts) {
    // With the stock setting on, a refused order that still took its lines would show up in the
    // stock check at the end.
    ctx->ConfDescontarOrden = QStringLiteral("1");
    insertar(QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
             {{QStringLiteral("Id"), 5}, {QStringLiteral("Status"), QStringLiteral("Terminada")}});
    const double antes = existencia(1);
    // Finished on another till, and an order that is gone: neither takes the lines nor the stock.
    for (const int orden : {5, 6}) {
        EXPECT_FALSE(TOrdenTrabajo(*ctx).Asignar(orden, ticket({renglon(QStringLiteral("1"), 1, 100)})));
        // Only the start of the message is compared. Both the finished order and the missing one
        // are refused with this opening.
        EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("No puedes asignar conceptos")));
    }
    EXPECT_TRUE(filas(QStringLiteral("SELECT Id FROM Tbl_App_OrdenesDeTrabajo_Conceptos")).empty());
    EXPECT_DOUBLE_EQ(existencia(1), antes);
}

// Lines each within the cap may sum past it: no counter document stores such a total.
TEST_P(DocumentosMostrador, NoDocumentStoresAWholeTotalPastTheCap) {
    insertar(QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
             {{QStringLiteral("Id"), 5},
              {QStringLiteral("Cliente"), 7},
              {QStringLiteral("Status"), QStringLiteral("Abierta")}});
    TDatosApartado abierto;
    // This small layaway, 50 in total, must exist before the fingerprint is taken: the second case
    // adds lines to it.
    abierto.Ticket = ticket({renglon(QStringLiteral("2"), 1, 50)});
    abierto.Cobro.pagos = {{M::QVEfectivo, 10}};
    const auto apartado = TApartado(*ctx).Guardar(abierto);
    ASSERT_TRUE(apartado.has_value()) << dialogos.messages().join(u'\n').toStdString();
    // Three pieces of a product without taxes at 5,000,000,000.00.
    const TTicket t = ticket({renglon(QStringLiteral("2"), 3, 5000000000)});
    ASSERT_DOUBLE_EQ(t.Total, 15000000000);
    // At the cap, with what the layaway already holds.
    const TTicket alTope = ticket({renglon(QStringLiteral("2"), 1, 9999999999.99)});
    struct Caso {
        // The text is more than a label: it is the piece put in place of %1 in the expected
        // message.
        const char* documento;
        std::function<bool()> guardar;
    };
    const std::vector<Caso> casos{
        {"del apartado",
         [&] {
             TDatosApartado d;
             d.Ticket = t;
             d.Cobro.pagos = {{M::QVEfectivo, 100}};
             return TApartado(*ctx).Guardar(d).has_value();
         }},
        {"del apartado", [&] { return TApartado(*ctx).Agregar(apartado->Id, alTope).has_value(); }},
        {"de la remisión",
         [&] {
             TDatosRemision d;
             d.Ticket = t;
             return TRemision(*ctx).Guardar(d).has_value();
         }},
        {"del traspaso",
         [&] {
             return TTraspaso(*ctx).Guardar(t, {1, QStringLiteral("Centro")}).has_value();
         }},
        {"de la orden de trabajo", [&] { return TOrdenTrabajo(*ctx).Asignar(5, t); }},
    };
    // Taken after the layaway was opened and before the first case, and compared once after the
    // last, so a trace left by any of the refused saves would show.
    const QList<double> antes = huella();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        EXPECT_FALSE(c.guardar());
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral("El total %1 no puede pasar de $9,999,999,999.99, gracias!")
                      .arg(QString::fromUtf8(c.documento)));
    }
    EXPECT_EQ(huella(), antes);
}

// ---- Failures ---------------------------------------------------------------------------------------

TEST_P(DocumentosMostrador, AFailureAtAnyStepLeavesNothing) {
    insertar(QStringLiteral("Tbl_App_Monedero"),
             {{QStringLiteral("CodigoMonedero"), QStringLiteral("M1")}, {QStringLiteral("Cantidad"), 100.0}});
    insertar(QStringLiteral("Tbl_App_Sucursales"), {{QStringLiteral("Sucursal"), QStringLiteral("Norte")}});
    insertar(QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
             {{QStringLiteral("Id"), 3}, {QStringLiteral("Status"), QStringLiteral("Pendiente")}});
    // Makes the work order take stock as well, so its failures have a stock movement to undo.
    ctx->ConfDescontarOrden = QStringLiteral("1");
    const auto lineas = [this] {
        return ticket({renglon(QStringLiteral("1"), 2, 100), renglon(QStringLiteral("00"), 1, 10)});
    };
    // Each entry makes a fresh document, hangs the given hook on it and tells whether the save
    // succeeded. One function thus serves both the run that records the steps and the runs that
    // fail.
    const std::vector<std::pair<QString, std::function<bool(const std::function<void(const QString&)>&)>>>
        documentos{
            {QStringLiteral("Apartado"),
             [&](const auto& f) {
                 TDatosApartado d;
                 d.Ticket = lineas();
                 d.Ticket.IdentificadorMonedero = QStringLiteral("M1");
                 // Paying partly from the wallet brings its balance into the test: the good run
                 // leaves 80 of the 100, and a failed one must leave those 80 alone.
                 d.Cobro.pagos = {{M::QVMonedero, 20}, {M::QVEfectivo, 30}};
                 TApartado a(*ctx);
                 a.AlMarcar = f;
                 return a.Guardar(d).has_value();
             }},
            {QStringLiteral("Remision"),
             [&](const auto& f) {
                 TDatosRemision d;
                 d.Ticket = lineas();
                 TRemision r(*ctx);
                 r.AlMarcar = f;
                 return r.Guardar(d).has_value();
             }},
            {QStringLiteral("Traspaso"),
             [&](const auto& f) {
                 TTraspaso t(*ctx);
                 t.AlMarcar = f;
                 return t.Guardar(lineas(), Sucursales(*ctx).at(0)).has_value();
             }},
            {QStringLiteral("Orden"),
             [&](const auto& f) {
                 TOrdenTrabajo o(*ctx);
                 o.AlMarcar = f;
                 return o.Asignar(3, lineas());
             }},
        };
    for (const auto& [nombre, guardar] : documentos) {
        // The steps the document passes, as it tells them on a good run.
        QStringList pasos;
        const QList<double> limpia = huella();
        // The good run lists the step names by itself, so a step added to a document is tested
        // without touching this code. Names are kept once, since a step may be reported again for
        // each line.
        ASSERT_TRUE(guardar([&pasos](const QString& m) {
            if (!pasos.contains(m))
                pasos << m;
        })) << nombre.toStdString();
        // Proves that the list reaches the commit step, so the runs below also include a failure
        // at that very point.
        EXPECT_TRUE(pasos.contains(QStringLiteral("Commit"))) << nombre.toStdString();
        const QList<double> hecha = huella();
        // If the fingerprint did not change after a good save, the equality checks below would
        // pass without proving anything.
        EXPECT_NE(hecha, limpia) << nombre.toStdString();
        for (const QString& paso : pasos) {
            const int mensajes = static_cast<int>(dialogos.messages().size());
            // Each failure starts from the state the good run left, so the expected fingerprint is
            // always that one and not the empty start.
            EXPECT_FALSE(guardar(fallarEn(paso))) << nombre.toStdString() << " en " << paso.toStdString();
            EXPECT_EQ(huella(), hecha) << nombre.toStdString() << " en " << paso.toStdString();
            // Messages pile up through the test, so the pair is counted from the number there was
            // just before the save.
            EXPECT_EQ(dialogos.messages().size(), mensajes + 2);
        }
    }
}

// ---- A session lost before the save -----------------------------------------------------------------

// The server dropped the session (or the file was closed) just before each save: it reconnects
// and writes its whole document once, the counters moved by one.
TEST_P(DocumentosMostrador, EachSaveReconnectsAndWritesItsDocumentOnce) {
    // A query that gives one number and how much the save must change it. Changes are used instead
    // of final values because the cases run one after another on the same data.
    struct Cifra {
        QString sql;
        double cambio;
    };
    const auto filasDe = [](const char* tabla, double cambio) {
        return Cifra{QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla), cambio};
    };
    const auto contador = [](int id) {
        return Cifra{QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = %1").arg(id),
                     1};
    };
    struct Guardado {
        const char* nombre;
        std::function<void()> guardar;
        std::vector<Cifra> cifras;
    };
    insertar(QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
             {{QStringLiteral("Id"), 5},
              {QStringLiteral("Cliente"), 7},
              {QStringLiteral("Status"), QStringLiteral("Abierta")},
              {QStringLiteral("Nota"), 0}});
    // Needed for the expected change of -2 in the stock: the work order case assigns two pieces.
    ctx->ConfDescontarOrden = QStringLiteral("1");
    ctx->ConfIdClientesManual = QStringLiteral("0");
    // The tickets are made before any session is dropped, as pricing a line works through ctx.
    // Within each case the save is then the one that meets the lost session.
    const TTicket dos = ticket({renglon(QStringLiteral("1"), 2, 100)});
    const TTicket uno = ticket({renglon(QStringLiteral("1"), 1, 100)});
    // Filled in by the layaway and customer cases and read by later ones through the reference
    // captures. The order of the cases is therefore fixed: adding a line, assigning the wallet and
    // deleting the customer need an earlier case to have run.
    int apartado = 0;
    qint64 cliente = 0;
    TClientes clientes(*ctx);
    const std::vector<Guardado> casos{
        {"layaway",
         [&] {
             TDatosApartado d;
             d.Ticket = dos;
             d.Cobro.pagos = {{M::QVEfectivo, 50}};
             const auto g = TApartado(*ctx).Guardar(d);
             // A failed ASSERT leaves only this lambda, not the test, so the later cases still
             // run, with the layaway's number at 0.
             ASSERT_TRUE(g.has_value()) << dialogos.messages().join(u'\n').toStdString();
             apartado = g->Id;
         },
         {filasDe("Tbl_App_SaldosApartados", 1), filasDe("Tbl_App_KardexApartados", 1),
          filasDe("Tbl_App_SaldosPagosApartados", 1), contador(17), contador(25)}},
        {"layaway line added",
         [&] { EXPECT_TRUE(TApartado(*ctx).Agregar(apartado, uno).has_value()); },
         {filasDe("Tbl_App_KardexApartados", 1)}},
        {"delivery note",
         [&] {
             TDatosRemision d;
             d.Ticket = dos;
             EXPECT_TRUE(TRemision(*ctx).Guardar(d).has_value());
         },
         {filasDe("Tbl_App_SaldosRemisiones", 1),
          filasDe("Tbl_App_KardexRemisiones", 1),
          {QStringLiteral("SELECT Remisiones FROM Tbl_App_Consecutivos"), 1}}},
        {"work order concepts",
         [&] { EXPECT_TRUE(TOrdenTrabajo(*ctx).Asignar(5, dos)); },
         {filasDe("Tbl_App_OrdenesDeTrabajo_Conceptos", 1),
          {QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1"), -2}}},
        {"extra data of a sale",
         [&] {
             TVentaGuardada g;
             g.Nota = 9;
             GuardarDatosExtras(*ctx, g, {QStringLiteral("Placas ABC")});
         },
         {filasDe("Tbl_App_SaldosDatosExtras", 1)}},
        {"customer",
         [&] {
             const TClientes::Resultado r =
                 clientes.Guardar({0, {{QStringLiteral("Nombre"), QStringLiteral("Luis Gómez")}}}, true);
             EXPECT_TRUE(r.Rechazo.isEmpty()) << r.Rechazo.toStdString();
             cliente = r.Id;
         },
         {filasDe("Tbl_App_Clientes", 1), {QStringLiteral("SELECT Clientes FROM Tbl_App_Consecutivos"), 1}}},
        {"customer wallet",
         [&] { clientes.AsignarMonedero(cliente); },
         {{QStringLiteral("SELECT Monederos FROM Tbl_App_Consecutivos"), 1}}},
        {"opening balance",
         [&] {
             // A false result means success here, as the added credit row confirms; the deletion
             // case reads its answer the same way.
             EXPECT_FALSE(clientes.AgregarSaldoInicial(7, QStringLiteral("12"), QStringLiteral("150"),
                                                       QDateTime(QDate(2026, 1, 5), QTime(0, 0)),
                                                       QDateTime(QDate(2026, 2, 5), QTime(0, 0))));
         },
         {filasDe("Tbl_App_Credito", 1)}},
        {"customer category",
         [&] { EXPECT_GT(clientes.GuardarCategoria(0, QStringLiteral("Mayoristas")), 0); },
         {filasDe("Tbl_App_CategoriasClientes", 1)}},
        {"customer deleted",
         [&] { EXPECT_FALSE(clientes.Borrar(cliente)); },
         {filasDe("Tbl_App_Clientes", -1)}},
    };
    for (const Guardado& g : casos) {
        SCOPED_TRACE(g.nombre);
        std::vector<double> antes;
        // Read before the session is dropped, so that these queries do not bring the connection
        // back and leave the save nothing to recover.
        for (const Cifra& c : g.cifras)
            antes.push_back(numero(c.sql));
        prueba::perderSesion(ctx->cnn);
        EXPECT_NO_THROW(g.guardar());
        // Recovering must be silent: a save that goes through after reconnecting shows the cashier
        // no message.
        EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
        // The exact change matters in both directions: 0 would mean the document was lost with the
        // session, and twice the figure that it was written again on the retry.
        for (size_t i = 0; i < g.cifras.size(); ++i)
            EXPECT_NEAR(numero(g.cifras[i].sql) - antes[i], g.cifras[i].cambio, 1e-9)
                << g.cifras[i].sql.toStdString();
    }
}

QUVO_MOTORES(DocumentosMostrador);

} // namespace
