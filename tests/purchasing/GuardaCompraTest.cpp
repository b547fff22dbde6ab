/*
 * Checks the saving of a purchase end to end: a TCompra is built, its amounts are worked out by
 * CalcTot, TGuardaCompra's Guardar is run, and the tables are read back with SQL. Questions are
 * answered from a queue filled beforehand, in the order the save asks them. Refused, declined and
 * interrupted saves are judged by comparing foto() before and after. Two hooks steer the save from
 * inside: alMarcar runs at named steps, and acciones supplies lots and receives the print request.
 * Purchases kept in the same database need different documents or series, since a repeated one is
 * refused.
 */
#include "ComprasPrueba.h"
#include "purchasing/ComprobanteCompra.h"
#include "report/SalidaFalsa.h"
#include "shell/Redondeo.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "support/ProxyCorte.h"

#include <QSqlRecord>

using namespace platform::db;

namespace {

class GuardaCompra : public prueba::ComprasPrueba {
protected:
    void SetUp() override {
        ComprasPrueba::SetUp();
        if (IsSkipped())
            return;
        // Product 2 starts at a cost of 11.60, which is what a purchase at 10 plus 16 % IVA gives,
        // so buying it at 10 changes no cost. Product 1 keeps the helper's own cost, which such a
        // purchase does change.
        producto(1);
        producto(2, {{QStringLiteral("Costo"), 11.6}});
    }
    // Reads one row for tests that compare several columns. With no row it records a failure and
    // returns an empty record, whose values read as zero or empty text, so the test can go on.
    QSqlRecord fila(const QString& sql, const Params& p = {}) {
        const auto r = first(ctx->cnn, sql, p);
        EXPECT_TRUE(r) << sql.toStdString();
        return r.value_or(QSqlRecord());
    }
};

// The same purchase is saved twice, and the answer about the freight decides only whether its 10
// enters the total: 100 + 16 + 10 = 126 with it, 116 without.
TEST_P(GuardaCompra, ACashPurchaseStoresItsTotalWithOrWithoutTheFreight) {
    for (const auto& [incluir, total, documento] :
         {std::tuple{true, 126.0, "A1"}, std::tuple{false, 116.0, "A2"}}) {
        SCOPED_TRACE(documento);
        TCompra c = compra({{1, {10, 10}}});
        c.Documento = QString::fromLatin1(documento);
        c.Flete = 10;
        c.CalcTot({});
        // The first answer confirms the save and the second says whether the freight is included;
        // swapping them would decline the save in the second round.
        dialogos.queueYes();
        incluir ? dialogos.queueYes() : dialogos.queueNo();
        const auto g = TGuardaCompra(*ctx).Guardar(c);
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(g->Total, total);
        EXPECT_FALSE(g->Cuenta);
        const QSqlRecord h =
            fila(QStringLiteral("SELECT Total, Subtotal, IVATot, IVA, TipoPago, Almacen, Usuario, "
                                "Flete FROM Tbl_App_SaldosCompras WHERE Id = :id"),
                 {{QStringLiteral("id"), g->Id}});
        EXPECT_DOUBLE_EQ(h.value(0).toDouble(), total);
        EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 100);
        EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 16);
        EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 16);
        EXPECT_EQ(h.value(4).toString(), QStringLiteral("Contado"));
        EXPECT_EQ(h.value(5).toInt(), 0);
        EXPECT_EQ(h.value(6).toInt(), 1);
        EXPECT_DOUBLE_EQ(h.value(7).toDouble(), 10);
        // The real cost carries the freight: 10 + 1.60 IVA + 10 / 10.
        const QSqlRecord l =
            fila(QStringLiteral("SELECT Total, Precio, Subtotal, CostoFactura, Cantidad, Tipo, "
                                "Corte FROM Tbl_App_KardexCompras WHERE Saldo = :id"),
                 {{QStringLiteral("id"), g->Id}});
        // The line's Total column repeats the purchase's total, so it follows the answer, while
        // the line's Subtotal is 12.6 × 10 = 126 either way.
        EXPECT_DOUBLE_EQ(l.value(0).toDouble(), total);
        EXPECT_DOUBLE_EQ(l.value(1).toDouble(), 12.6);
        EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 126);
        EXPECT_DOUBLE_EQ(l.value(3).toDouble(), 10);
        EXPECT_DOUBLE_EQ(l.value(4).toDouble(), 10);
        EXPECT_EQ(l.value(5).toString(), QStringLiteral("Compra"));
        EXPECT_FALSE(l.value(6).toBool());
        // The newest movement is taken because the first round's is still in the table. Money
        // going out is stored negative, in the amount as well as in its IVA and subtotal.
        const QSqlRecord m =
            fila(QStringLiteral("SELECT Cantidad, IVA, SubTotal, Tipo, Titulo, Descripcion FROM "
                                "Tbl_App_MovimientosFinanzas ORDER BY Id DESC LIMIT 1"));
        EXPECT_DOUBLE_EQ(m.value(0).toDouble(), -total);
        EXPECT_DOUBLE_EQ(m.value(1).toDouble(), -16);
        EXPECT_DOUBLE_EQ(m.value(2).toDouble(), -100);
        EXPECT_EQ(m.value(3).toInt(), 1);
        EXPECT_EQ(m.value(4).toString(), QStringLiteral("Compra de Mercancía"));
        EXPECT_EQ(m.value(5).toString(), QStringLiteral("Abarrotes D'Leon - Documento: ") + c.Documento);
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar")), 0);
}

// Each line is stored to the centavo as it is shown, and the purchase's amounts are their sums; the
// other costs are shared out to the centavo, whole.
TEST_P(GuardaCompra, TheStoredLinesAddUpToTheStoredTotals) {
    producto(3, {{QStringLiteral("Grabable"), false}});
    // Lines are given as product, quantity and unit cost. S1 rounds before adding: 0.125 and 0.275
    // become 0.13 and 0.28, which make 0.41, while the raw sum is 0.40. S2: 3 × 4.29 = 12.87, its
    // IVA of 2.0592 is stored as 2.06, together 14.93. S3 shares 10 over three lines as 3.33, 3.33
    // and 3.34, so the last one takes the centavo left over.
    const struct {
        const char* documento;
        QList<QPair<int, QPair<double, double>>> lineas;
        double otros;
        std::vector<double> subtotales;
        double subtotal, iva, total;
    } casos[] = {
        {"S1", {{3, {1, 0.125}}, {3, {1, 0.275}}}, 0, {0.13, 0.28}, 0.41, 0, 0.41},
        {"S2", {{1, {3, 4.29}}}, 0, {14.93}, 12.87, 2.06, 14.93},
        {"S3", {{3, {1, 10}}, {3, {1, 10}}, {3, {1, 10}}}, 10, {13.33, 13.33, 13.34}, 30, 0, 30},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.documento);
        TCompra c = compra(k.lineas);
        c.Documento = QString::fromLatin1(k.documento);
        c.OtrosGastos = k.otros;
        c.CalcTot({});
        const auto g = guardar(c);
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        const QSqlRecord h = fila(QStringLiteral("SELECT Subtotal, IVATot, Total FROM Tbl_App_SaldosCompras "
                                                 "WHERE Id = :id"),
                                  {{QStringLiteral("id"), g->Id}});
        // In S3 the lines add up to 40 while the purchase's total stays at 30: the other costs
        // raise what the goods cost, not the total of the purchase.
        EXPECT_DOUBLE_EQ(h.value(0).toDouble(), k.subtotal);
        EXPECT_DOUBLE_EQ(h.value(1).toDouble(), k.iva);
        EXPECT_DOUBLE_EQ(h.value(2).toDouble(), k.total);
        std::vector<double> subtotales;
        for (const QSqlRecord& r :
             rows(ctx->cnn,
                  QStringLiteral("SELECT Subtotal FROM Tbl_App_KardexCompras WHERE Saldo = :id ORDER BY Id"),
                  {{QStringLiteral("id"), g->Id}}))
            subtotales.push_back(r.value(0).toDouble());
        // The vectors are compared exactly, with no tolerance, so each stored subtotal has to read
        // back as the very double written in the table of cases.
        EXPECT_EQ(subtotales, k.subtotales);
    }
}

TEST_P(GuardaCompra, ACreditPurchaseOwesItsTotalUntilTheSuppliersCreditDays) {
    TCompra c = compra({{1, {10, 10}}});
    c.Credito = true;
    const auto g = guardar(c);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    ASSERT_TRUE(g->Cuenta);
    const QSqlRecord r =
        fila(QStringLiteral("SELECT Proveedor, Cantidad, Documento, Fecha, Pagado, FechaVencimiento, "
                            "Saldo, Status, Compra FROM TblCtrl_CuentasxPagar WHERE Id = :id"),
             {{QStringLiteral("id"), *g->Cuenta}});
    EXPECT_EQ(r.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 116);
    // The document, a text in the purchase, reaches the debt as an integer, which is why a credit
    // purchase needs a whole number there.
    EXPECT_EQ(r.value(2).toInt(), 123);
    EXPECT_EQ(r.value(3).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    EXPECT_FALSE(r.value(4).toBool());
    EXPECT_EQ(r.value(5).toDateTime(), QDateTime(QDate(2026, 3, 31), QTime(10, 0)));
    EXPECT_DOUBLE_EQ(r.value(6).toDouble(), 116);
    EXPECT_EQ(r.value(7).toString(), QStringLiteral("Nota sin pago"));
    EXPECT_EQ(r.value(8).toInt(), g->Id);
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT TipoPago FROM Tbl_App_SaldosCompras")).toString(),
              QStringLiteral("Crédito"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas")), 0);
    // Both numbers came from their counters.
    EXPECT_EQ(numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 19")),
              g->Id + 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 28")),
              *g->Cuenta + 1);
}

TEST_P(GuardaCompra, RefusesBeforeWritingAnything) {
    const QString kProveedor = QStringLiteral("Por favor selecciona un proveedor, gracias");
    const QString kFolio =
        QStringLiteral("Por favor teclea el número de factura, remisión o alguna descripción");
    const QString kEntero =
        QStringLiteral("Una compra a crédito necesita un folio numérico entero para su cuenta "
                       "por pagar, por favor verifícalo, gracias!");
    const QString kTope =
        QStringLiteral("El total de la compra no puede pasar de $9,999,999,999.99, gracias!");
    // Each case alters a good purchase and lists, in order, the messages it must produce. confirma
    // separates the refusals that come before the save's question from those that come after it,
    // which fixes the order of the checks as well as their texts.
    const struct {
        const char* caso;
        std::function<void(TCompra&)> cambio;
        bool confirma; // whether the save asks "Estas seguro…" before refusing
        QStringList mensajes;
    } casos[] = {
        {"no lines",
         [](TCompra& c) { c.Lineas.clear(); },
         false,
         {QStringLiteral("La compra no tiene productos, por favor agrega al menos uno, gracias!")}},
        {"warehouse not chosen",
         [](TCompra& c) { c.EnAlmacen = true; },
         false,
         {QStringLiteral("Por favor selecciona un almacén, gracias!")}},
        {"negative quantity",
         [](TCompra& c) { c.Lineas[0].Cantidad = -2; },
         false,
         {QStringLiteral("La cantidad o el costo de Producto 1 están fuera de medida, por favor corrígelos, "
                         "gracias!")}},
        {"a trillion units",
         [](TCompra& c) { c.Lineas[0].Cantidad = 1e12; },
         false,
         {QStringLiteral("La cantidad o el costo de Producto 1 están fuera de medida, por favor corrígelos, "
                         "gracias!")}},
        {"negative cost",
         [](TCompra& c) { c.Lineas[0].CostoFactura = -1; },
         false,
         {QStringLiteral("La cantidad o el costo de Producto 1 están fuera de medida, por favor corrígelos, "
                         "gracias!")}},
        {"freight of 300 nines",
         [](TCompra& c) { c.Flete = 1e300; },
         false,
         {QStringLiteral(
             "El flete y los otros gastos van de $0.00 a $9,999,999,999.99, por favor corrígelos, "
             "gracias!")}},
        {"a unit cost past the cap on a few grams (taxes in it)",
         [](TCompra& c) {
             // The amount is small, 0.001 × 100,000,000,000 = 100,000,000, well under the cap. The
             // unit cost with 16 % IVA is 116,000,000,000, and that is what gets refused.
             c.Lineas[0].Cantidad = 0.001;
             c.Lineas[0].CostoFactura = 100000000000;
             c.CalcTot({});
         },
         false,
         {QStringLiteral(
             "El costo de \"Producto 1\" quedaría en $116,000,000,000.00 y debe estar entre $0.00 y "
             "$9,999,999,999.99; no se guardó nada, gracias!")}},
        {"three lines at 5,000,000,000",
         [](TCompra& c) {
             // Each line is within the cap, 5,800,000,000 with IVA, so only their sum of
             // 17,400,000,000 can cause the refusal. CalcTot runs after the change so that the
             // total reflects the added lines.
             c.Lineas[0].Cantidad = 1;
             c.Lineas[0].CostoFactura = 5000000000;
             c.Lineas.push_back(c.Lineas[0]);
             c.Lineas.push_back(c.Lineas[0]);
             c.CalcTot({});
         },
         false,
         {kTope}},
        {"a line and the freight at the cap",
         [](TCompra& c) {
             // Cost and freight each stand at the cap, so the range checks on the typed figures
             // let them through. With IVA the unit cost passes the cap as well, yet only the
             // total's message is expected: the total is checked before the unit costs.
             c.Lineas[0].Cantidad = 1;
             c.Lineas[0].CostoFactura = MonedaMaxima;
             c.Flete = MonedaMaxima;
             c.CalcTot({});
         },
         false,
         {kTope}},
        {"no supplier", [](TCompra& c) { c.Proveedor = 0; }, true, {kProveedor}},
        {"no document", [](TCompra& c) { c.Documento = QStringLiteral("  "); }, true, {kFolio}},
        {"neither",
         [](TCompra& c) {
             // Supplier and document are both checked before giving up, so two messages come out,
             // the supplier's first.
             c.Proveedor = 0;
             c.Documento.clear();
         },
         true,
         {kProveedor, kFolio}},
        {"credit with a decimal document",
         [](TCompra& c) {
             c.Credito = true;
             c.Documento = QStringLiteral("12.5");
         },
         true,
         {kEntero}},
        {"credit with a text document",
         [](TCompra& c) {
             c.Credito = true;
             c.Documento = QStringLiteral("F-77");
         },
         true,
         {kEntero}},
        {"credit with a document too long",
         [](TCompra& c) {
             // These are all digits, yet 99,999,999,999 is past the 2,147,483,647 that a 32-bit
             // integer holds.
             c.Credito = true;
             c.Documento = QStringLiteral("99999999999");
         },
         true,
         {kEntero}},
    };
    const QString antes = foto();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        TCompra c = compra({{1, {10, 10}}});
        caso.cambio(c);
        if (caso.confirma)
            dialogos.queueYes();
        // The messages seen so far are counted first so that only this case's are compared. With
        // pendingAnswers() false, a queued Yes was used up, which proves that the question was
        // asked.
        const qsizetype vistos = dialogos.messages().size();
        EXPECT_FALSE(TGuardaCompra(*ctx).Guardar(c));
        EXPECT_EQ(dialogos.messages().mid(vistos), caso.mensajes);
        EXPECT_FALSE(dialogos.pendingAnswers());
        EXPECT_EQ(foto(), antes);
    }
}

TEST_P(GuardaCompra, ADuplicateOrAnAnswerNoStops) {
    ASSERT_TRUE(guardar(compra({{1, {1, 10}}})));
    const QString antes = foto();
    // The helper gives both purchases the same document. No answer is queued, because the refusal
    // comes before the save's question.
    EXPECT_FALSE(TGuardaCompra(*ctx).Guardar(compra({{1, {1, 10}}})));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La compra ya existe, por favor verifícalo, gracias!"));
    // Another series of the same document is another purchase; No to the question writes nothing.
    TCompra otra = compra({{1, {1, 10}}});
    otra.Serie = QStringLiteral("B");
    dialogos.queueNo();
    EXPECT_FALSE(TGuardaCompra(*ctx).Guardar(otra));
    EXPECT_EQ(foto(), antes);
}

// The answer to the purchase's COMMIT is lost: found stored and told as stored; with no server to
// ask, the buyer reads that it may be stored, never that nothing was. Either way it is stored once.
TEST_P(GuardaCompra, ALostCommitAnswerNeverSaysAStoredPurchaseWasNotSaved) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    using Corte = prueba::ProxyCorte::Corte;
    // Respuesta loses the answer but lets the save reconnect and look, SinRegreso leaves it nobody
    // to ask, and EnCamino cuts the line while the server is still committing. Only the second may
    // end as uncertain.
    for (const auto& [corte, documento] :
         {std::pair{Corte::Respuesta, "C1"}, std::pair{Corte::SinRegreso, "C2"},
          std::pair{Corte::EnCamino, "C3"}}) {
        SCOPED_TRACE(documento);
        auto proxy = std::make_unique<prueba::ProxyCorte>();
        proxy->desviar(ctx->cnn);
        // The third is still being stored by a server slow to commit when its connection drops.
        std::unique_ptr<prueba::CommitLento> lento;
        if (corte == Corte::EnCamino)
            lento = std::make_unique<prueba::CommitLento>(ctx->cnn, 500);
        TCompra c = compra({{1, {2, 10}}});
        c.Documento = QString::fromLatin1(documento);
        const qsizetype mostrados = dialogos.messages().size();
        // The cut is armed last, once the purchase is built, so that it falls on the save's
        // traffic and not on the queries that prepare it.
        proxy->armar(corte);
        const auto g = guardar(c);
        // Without this count, a save that never met the cut would pass for the wrong reason.
        EXPECT_EQ(proxy->cortes(), 1);
        proxy.reset(); // sessions go straight to the server again
        if (corte != Corte::SinRegreso) {
            ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
            EXPECT_EQ(dialogos.messages().size(), mostrados);
        } else {
            EXPECT_FALSE(g);
            EXPECT_EQ(dialogos.lastMessage(), textoDeFalla(Falla::Incierta));
        }
        // A separate connection, straight to the server, reads what is really committed, whatever
        // state the save left ctx->cnn in. Exactly one row rules out both a lost purchase and a
        // second copy made by a retry.
        Connection otra(QStringLiteral("otra"));
        otra.open(Target::postgres(ctx->cnn.target().location));
        EXPECT_EQ(scalar(otra,
                         QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras WHERE Documento = :d"),
                         {{QStringLiteral("d"), c.Documento}})
                      .toInt(),
                  1);
    }
}

TEST_P(GuardaCompra, NewPricesAndCostsWriteTheirHistoryOnlyWhenTheyChange) {
    producto(3, {{QStringLiteral("ClaveSAT"), QStringLiteral("99999999")}});
    TCompra c = compra({{1, {1, 10}}, {2, {1, 10}}});
    // Price 1 shown with taxes: 116 is 100 before them.
    c.Lineas[0].Precios[0] = 116;
    dialogos.queueYes(); // the new price, after the confirmation
    const auto g = guardar(c);
    ASSERT_TRUE(g);
    const QSqlRecord p1 =
        fila(QStringLiteral("SELECT Costo, Precio1, Precio2, Precio5 FROM Tbl_App_Productos WHERE "
                            "Id = 1"));
    // 10 plus 16 % IVA gives the new cost of 11.60, and of the prices read here only the first
    // moves; 2 and 5 keep their 30 and 60.
    EXPECT_DOUBLE_EQ(p1.value(0).toDouble(), 11.6);
    EXPECT_DOUBLE_EQ(p1.value(1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(p1.value(2).toDouble(), 30);
    EXPECT_DOUBLE_EQ(p1.value(3).toDouble(), 60);
    const QSqlRecord h =
        fila(QStringLiteral("SELECT Producto, Costo, Compra, Proveedor FROM Tbl_App_HistorialCostos"));
    EXPECT_EQ(h.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 11.6);
    EXPECT_EQ(h.value(2).toInt(), g->Id);
    EXPECT_EQ(h.value(3).toInt(), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_HistorialCostos")), 1);
    QStringList tipos;
    QSqlQuery q = exec(ctx->cnn, QStringLiteral("SELECT Producto, Tipo, Valor, Usuario, Modulo FROM "
                                                "Tbl_Hist_PreciosyCostos ORDER BY Tipo"));
    while (q.next())
        tipos << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString())
                     .arg(q.value(2).toDouble())
                     .arg(q.value(3).toInt())
                     .arg(q.value(4).toString());
    // Product 2 already cost 11.60 and kept its prices: no rows.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("1 Costo 11.6 1 Captura de Compras"),
                                  QStringLiteral("1 Precio 1 100 1 Captura de Compras")}));

    // At 8 %, an untouched price of a product whose SAT key has no stimulus comes back unchanged.
    TCompra ocho = compra({{3, {1, 10}}});
    ocho.Documento = QStringLiteral("124");
    ocho.IVAConf = 8;
    ocho.CalcTot({});
    // The product still carries 16 % although the purchase is set to 8 %: 20 × 1.16 = 23.20.
    // Taking taxes off at 8 % would give 21.48 and look like a new price, so showing and storing
    // have to use the same rate for the product.
    EXPECT_DOUBLE_EQ(ocho.Lineas[0].Precios[0], 23.2);
    ASSERT_TRUE(guardar(ocho));
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 3")), 20);
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE Producto = 3 AND Tipo <> "
                              "'Costo'")),
        0);
}

TEST_P(GuardaCompra, SellingPricesChangeOnlyWhenTypedAndTheUserAgrees) {
    // 15.95 shows as 18.50 with taxes; 18.50 taken back would be 15.9483.
    producto(3, {{QStringLiteral("Precio1"), 15.95}, {QStringLiteral("Precio2"), 13.755}});
    const QString pregunta = QStringLiteral(
        "La compra cambiará estos precios de venta:\n3-Producto 3, Precio 1: $18.50 → $20.00\n\n¿Quieres "
        "guardar los precios nuevos? Si respondes No, la compra se guarda sin cambiar los precios.");
    // respuesta says both whether the price question is expected and how it is answered. Typing
    // 20.00 gives 20 / 1.16 = 17.2414, stored as 17.24 in P3, while P2 declines and keeps 15.95
    // yet still saves the purchase.
    const struct {
        const char* documento;
        double precio1Mostrado;
        std::optional<bool> respuesta; // nothing: no question expected
        double precio1;
        int historiaPrecios;
    } casos[] = {
        {"P1", 18.50, std::nullopt, 15.95, 0},
        {"P2", 20.00, false, 15.95, 0},
        {"P3", 20.00, true, 17.24, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.documento);
        // The rounds share one product, so its prices, cost and history are set back first;
        // otherwise the cost would already be 13.92 and the history count would include earlier
        // rounds.
        exec(ctx->cnn, QStringLiteral(
                           "UPDATE Tbl_App_Productos SET Precio1 = 15.95, Precio2 = 13.755, Costo = 10 WHERE "
                           "Id = 3"));
        exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_Hist_PreciosyCostos"));
        TCompra c = compra({{3, {1, 12}}});
        c.Documento = QString::fromLatin1(caso.documento);
        ASSERT_DOUBLE_EQ(c.Lineas[0].Precios[0], 18.5);
        c.Lineas[0].Precios[0] = caso.precio1Mostrado;
        // Only dialogs shown from here on are searched for the question. The answers are queued in
        // the order asked: the save first, then the prices.
        const qsizetype antes = dialogos.shown.size();
        dialogos.queueYes();
        if (caso.respuesta)
            *caso.respuesta ? dialogos.queueYes() : dialogos.queueNo();
        ASSERT_TRUE(TGuardaCompra(*ctx).Guardar(c)) << dialogos.lastMessage().toStdString();
        EXPECT_FALSE(dialogos.pendingAnswers());
        EXPECT_EQ(dialogos.shown.mid(antes).contains(pregunta), caso.respuesta.has_value());
        const QSqlRecord p = fila(QStringLiteral("SELECT Precio1, Precio2, Costo FROM Tbl_App_Productos "
                                                 "WHERE Id = 3"));
        EXPECT_DOUBLE_EQ(p.value(0).toDouble(), caso.precio1);
        EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 13.755) << "an untouched price stays as stored";
        // The purchase's cost is stored whatever the answer: 12 plus IVA.
        EXPECT_DOUBLE_EQ(p.value(2).toDouble(), 13.92);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE Tipo LIKE "
                                        "'Precio%'")),
                  caso.historiaPrecios);
    }
}

TEST_P(GuardaCompra, StockRisesInTheChosenDestination) {
    insertar(QStringLiteral("Tbl_App_Almacenes"), {{QStringLiteral("Id"), 2},
                                                   {QStringLiteral("Almacen"), QStringLiteral("Bodega")},
                                                   {QStringLiteral("Sincronizado"), true}});
    const auto principal = guardar(compra({{1, {4, 10}}}));
    ASSERT_TRUE(principal);
    EXPECT_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")), 9);
    EXPECT_EQ(numero(QStringLiteral("SELECT ExAct FROM Tbl_App_KardexCompras WHERE Saldo = :id"),
                     {{QStringLiteral("id"), principal->Id}}),
              9);

    TCompra c = compra({{1, {3, 10}}});
    c.Documento = QStringLiteral("124");
    // EnAlmacen and Almacen go together, as the flag without a chosen warehouse is refused. The
    // stock then goes to that warehouse's own row and the product's Existencia stays at 9.
    c.EnAlmacen = true;
    c.Almacen = 2;
    const auto bodega = guardar(c);
    ASSERT_TRUE(bodega);
    EXPECT_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")), 9);
    EXPECT_EQ(numero(QStringLiteral(
                  "SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = 1 AND Almacen = 2")),
              3);
    EXPECT_EQ(numero(QStringLiteral("SELECT Almacen FROM Tbl_App_SaldosCompras WHERE Id = :id"),
                     {{QStringLiteral("id"), bodega->Id}}),
              2);
    // ExAct is the product's stock over every warehouse.
    EXPECT_EQ(numero(QStringLiteral("SELECT ExAct FROM Tbl_App_KardexCompras WHERE Saldo = :id"),
                     {{QStringLiteral("id"), bodega->Id}}),
              12);
}

// A product on two lines of one purchase takes them in turn: the second line's stock figure and
// cost history start from what the first gave it, and the product ends with the last line's cost.
TEST_P(GuardaCompra, AProductOnTwoLinesTakesThemInTurn) {
    const double inicial = numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1"));
    TCompra c = compra({{1, {4, 10}}, {2, {1, 10}}});
    // The copy gets its quantity and real cost by hand, and CalcTot is not run again, so the test
    // itself sets the 13.92. Product 2 sits between the two lines of product 1, so they are not
    // neighbours.
    TLineaCompra otra = c.Lineas[0];
    otra.Cantidad = 2;
    otra.CostoReal = 13.92;
    c.Lineas.push_back(otra);
    const auto g = guardar(c);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")),
                     inicial + 6);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = 1")), 13.92);
    EXPECT_FALSE(first(ctx->cnn, QStringLiteral("SELECT ExSincronizado FROM Tbl_App_Productos WHERE Id = 1"))
                     ->value(0)
                     .toBool());
    QList<double> exAct, costos;
    for (const QVariantList& r :
         rowValues(ctx->cnn,
                   QStringLiteral("SELECT ExAct FROM Tbl_App_KardexCompras WHERE Codigo = 1 ORDER BY Id")))
        exAct << r.value(0).toDouble();
    for (const QVariantList& r : rowValues(
             ctx->cnn,
             QStringLiteral("SELECT Costo FROM Tbl_App_HistorialCostos WHERE Producto = 1 ORDER BY Id")))
        costos << r.value(0).toDouble();
    // The stock figure grows by 4 and then by 2 more. If both lines started from the stock before
    // the purchase, the second would record inicial + 2.
    EXPECT_EQ(exAct, (QList<double>{inicial + 4, inicial + 6}));
    EXPECT_EQ(costos, (QList<double>{11.6, 13.92}));
}

// Each line's texts and figures reach its row as the line holds them, whatever characters its
// name has, in the order of the lines.
TEST_P(GuardaCompra, EachLineIsStoredAsItHoldsIt) {
    // The names try characters that quoting, escaping or a list format could trip over, plus the
    // word NULL as plain text. An empty name and a null one are both here because they must stay
    // different in the database.
    const QString nombres[] = {QStringLiteral("Caja \"grande\""),
                               QStringLiteral("C:\\ruta\\ñ"),
                               QStringLiteral("uno, dos"),
                               QStringLiteral("{llaves}"),
                               QStringLiteral("NULL"),
                               QStringLiteral(""),
                               QStringLiteral("  espacios  "),
                               QString()};
    TCompra c = compra({{1, {1, 10}}});
    const TLineaCompra base = c.Lineas[0];
    c.Lineas.clear();
    int n = 0;
    for (const QString& nombre : nombres) {
        TLineaCompra l = base;
        // Codes alternate between products 1 and 2 while quantity and cost rise with the position,
        // so a swapped or shifted row is noticed: index 3 has product 2, 3.125 units and a cost of
        // 13.5.
        l.Codigo = n % 2 + 1;
        l.Producto = nombre;
        l.Cantidad = 0.125 + n;
        l.CostoFactura = 10.5 + n;
        c.Lineas.push_back(l);
        ++n;
    }
    c.CalcTot({});
    const auto g = guardar(c);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    const auto filas = rowValues(ctx->cnn,
                                 QStringLiteral("SELECT Codigo, Nombre, Cantidad, CostoFactura FROM "
                                                "Tbl_App_KardexCompras WHERE Saldo = :id ORDER BY Id"),
                                 {{QStringLiteral("id"), g->Id}});
    ASSERT_EQ(filas.size(), qsizetype(std::size(nombres)));
    for (qsizetype i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariantList& f = filas[i];
        EXPECT_EQ(f.value(0).toInt(), int(i % 2 + 1));
        // Qt holds a null QString equal to an empty one, so the text comparison below cannot tell
        // them apart and nullness is checked separately.
        EXPECT_EQ(isNull(f.value(1)), nombres[i].isNull());
        EXPECT_EQ(f.value(1).toString(), nombres[i]);
        EXPECT_DOUBLE_EQ(f.value(2).toDouble(), 0.125 + double(i));
        EXPECT_DOUBLE_EQ(f.value(3).toDouble(), 10.5 + double(i));
    }
}

TEST_P(GuardaCompra, PricesUnderTheSuggestionAskExceptForSupplies) {
    // A gain of 900 % pushes the suggested price over the stored one. Products 4 and 5 are set up
    // alike except for TipoProducto, so the question's absence for the first comes from that type.
    producto(4, {{QStringLiteral("TipoProducto"), 4}, {QStringLiteral("PorcentajeGananciaP1"), 900}});
    producto(5, {{QStringLiteral("PorcentajeGananciaP1"), 900}});
    TCompra insumo = compra({{4, {1, 10}}});
    ASSERT_TRUE(insumo.Lineas[0].BajoSugerido());
    ASSERT_TRUE(guardar(insumo));
    EXPECT_EQ(dialogos.shown.filter(QStringLiteral("precio inferior")).size(), 0);

    TCompra c = compra({{5, {1, 10}}, {1, {1, 10}}});
    c.Documento = QStringLiteral("124");
    const QString antes = foto();
    // Yes confirms the save and No answers the warning about low prices, which must leave nothing
    // written. Product 1 is in the purchase too, but the warning does not name it.
    dialogos.queueYes();
    dialogos.queueNo();
    EXPECT_FALSE(TGuardaCompra(*ctx).Guardar(c));
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("Hay 1 productos con el precio inferior al sugerido, aun asi "
                             "quieres guardar la compra? Productos: 5-Producto 5, "));
    EXPECT_EQ(foto(), antes);
}

TEST_P(GuardaCompra, LotsAreAskedPerLineAndWrittenWithThePurchase) {
    producto(
        6, {{QStringLiteral("Caducidad"), true}, {QStringLiteral("CodigoDeBarras"), QStringLiteral("750")}});
    QStringList pedidos;
    int vez = 0;
    // Takes the place of asking the user for lots. The first call gives two lots, one of them
    // without a name, and the second gives one; names and dates carry the call number, so the
    // stored rows show which call they came from.
    acciones.CapturaLotes = [&](const TLineaCompra& l) {
        pedidos << QString::number(l.Codigo) + u'/' + l.CodigoDeBarras;
        ++vez;
        std::vector<TLote> r{{QStringLiteral("L%1").arg(vez), QDate(2027, 1, vez)}};
        if (vez == 1)
            r.push_back({QString(), QDate(2027, 6, 30)});
        return r;
    };
    ASSERT_TRUE(guardar(compra({{6, {1, 10}}, {1, {1, 10}}, {6, {2, 10}}})));
    // Three lines bring two requests: product 1 is not asked about, and product 6 is asked once
    // per line, not once per product.
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("6/750"), QStringLiteral("6/750")}));
    QStringList lotes;
    QSqlQuery q = exec(
        ctx->cnn, QStringLiteral("SELECT Producto, Lote, Caducidad FROM Tbl_App_Caducidades ORDER BY Id"));
    while (q.next())
        lotes << QStringLiteral("%1 %2 %3")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString(), q.value(2).toDateTime().date().toString(Qt::ISODate));
    EXPECT_EQ(lotes, (QStringList{QStringLiteral("6 L1 2027-01-01"), QStringLiteral("6  2027-06-30"),
                                  QStringLiteral("6 L2 2027-01-02")}));

    // Without lots the purchase is not saved, and no lot stays behind.
    acciones.CapturaLotes = [](const TLineaCompra&) { return std::vector<TLote>{}; };
    TCompra c = compra({{6, {1, 10}}});
    c.Documento = QStringLiteral("124");
    const QString antes = foto();
    EXPECT_FALSE(guardar(c));
    EXPECT_EQ(foto(), antes);
}

TEST_P(GuardaCompra, AFailureAtAnyStepLeavesNothing) {
    producto(6, {{QStringLiteral("Caducidad"), true}});
    // Product 6 needs lots, and a save without them is refused, so one is supplied here to let the
    // save reach the later steps.
    acciones.CapturaLotes = [](const TLineaCompra&) {
        return std::vector<TLote>{{QStringLiteral("L"), QDate(2027, 1, 1)}};
    };
    int impresos = 0;
    acciones.ImprimirComprobante = [&](int) { ++impresos; };
    // Both forms of payment go through the same seven steps, 14 interrupted saves in all, with one
    // product on two lines so that repeated products are covered too.
    for (const bool credito : {true, false})
        for (const char* marca :
             {"Lotes", "Encabezado", "Linea", "Producto", "Existencia", "Cargo", "Commit"}) {
            SCOPED_TRACE(std::string(marca) + (credito ? " crédito" : " contado"));
            TCompra c = compra({{6, {1, 10}}, {2, {3, 10}}});
            c.Lineas.push_back(c.Lineas[1]);
            c.Credito = credito;
            const QString antes = foto();
            // Throws when the save reaches the chosen step. The lambda keeps its own copy of the
            // step's name. A step that was not reached would let the save succeed, and the check
            // on guardar() below would notice.
            alMarcar = [m = QString::fromLatin1(marca)](const QString& paso) {
                if (paso == m)
                    throw DbError(QStringLiteral("falla de prueba"));
            };
            EXPECT_FALSE(guardar(c));
            EXPECT_EQ(foto(), antes);
            EXPECT_TRUE(dialogos.lastMessage().endsWith(QStringLiteral("falla de prueba")));
            EXPECT_EQ(impresos, 0);
        }
    // With the hook cleared, the same document is saved once more. It would be refused as a
    // duplicate if an interrupted attempt had stayed stored, and the receipt is printed for this
    // save alone.
    alMarcar = {};
    ASSERT_TRUE(guardar(compra({{6, {1, 10}}})));
    EXPECT_EQ(impresos, 1);
}

// On the server a purchase rewrites the prices, cost and stock of its products where they lie,
// each new version on its row's page and none in the product table's indexes, even when it
// touches every row of a page: the table keeps room on its pages for it.
TEST_P(GuardaCompra, OnTheServerItsProductsChangeOnTheirOwnPages) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a SQLite file keeps no room on its pages for updates";
    QList<QPair<int, QPair<double, double>>> lineas;
    for (int id = 1; id <= 120; ++id) {
        if (id > 2)
            producto(id);
        lineas.append({id, {2, 12.5}});
    }
    const TCompra c = compra(lineas);
    // The server counts the save's updates until its transaction ends: read at its last step.
    std::optional<QVariantList> n;
    // pg_stat_xact_user_tables covers only the current transaction of the session that reads it,
    // so the query has to run on ctx->cnn from inside the save. The table's name is in lower case
    // because PostgreSQL folds unquoted names.
    alMarcar = [&](const QString& m) {
        if (m == QLatin1String("Commit"))
            n = firstValues(ctx->cnn, QStringLiteral("SELECT n_tup_upd, n_tup_hot_upd FROM "
                                                     "pg_stat_xact_user_tables WHERE relname = "
                                                     "'tbl_app_productos'"));
    };
    ASSERT_TRUE(guardar(c)) << dialogos.lastMessage().toStdString();
    ASSERT_TRUE(n);
    // At least one update per product is expected. Equal counts mean that the updates were
    // heap-only, which PostgreSQL manages only when no indexed column changes and the row's page
    // has room for the new version.
    EXPECT_GE(n->at(0).toInt(), 120);
    EXPECT_EQ(n->at(1).toInt(), n->at(0).toInt());
}

// During a restart of the server (or with the file gone) the buyer reads what happened and what to
// do, in the shop's words: no connection's internal name, no driver text.
TEST_P(GuardaCompra, AServerOutOfReachIsToldInTheShopsWords) {
    // Built while the database is still reachable, so that the outage falls on the save itself.
    TCompra c = compra({{1, {2, 10}}});
    c.Documento = QStringLiteral("F1");
    const QString sinConexion = textoSinConexion(ctx->cnn.dialect());
    {
        prueba::BaseFuera fuera(ctx->cnn);
        EXPECT_FALSE(guardar(c));
    }
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No se pudo guardar la compra, no se guardó ningún dato de ella. Error: ") +
                  sinConexion);
    // The connection that met the outage is opened again before it is asked for the count.
    ctx->cnn.reopen();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")), 0);
}

// The purchase receipt labels each figure as what it is: the lines' real costs with the taxes the
// purchase put on them (or without, when it typed its costs without), the catalogue's prices
// before taxes, and the purchase's subtotal, IVA, IEPS and total as its window's footer shows them.
TEST_P(GuardaCompra, TheReceiptSaysWhatEachFigureIs) {
    // Rice without IVA, a soft drink with it and chips with 8 % IEPS too, their costs stored with
    // their taxes.
    producto(3, {{QStringLiteral("Costo"), 22.0},
                 {QStringLiteral("Precio1"), 28.5},
                 {QStringLiteral("Grabable"), false}});
    producto(8, {{QStringLiteral("Costo"), 12.5}, {QStringLiteral("Precio1"), 15.95}});
    producto(
        11,
        {{QStringLiteral("Costo"), 11.0}, {QStringLiteral("Precio1"), 14.01}, {QStringLiteral("IEPS"), 8.0}});
    // R1 by hand: rice 10 × 22 = 220; drinks 24 × 12.50 = 300, or 258.62 before IVA; chips 12 × 11
    // = 132, which divided by 1.16 × 1.08 leaves 105.36. Those make the subtotal of 583.98. IEPS
    // is 8 % of 105.36, 8.43. IVA is 41.38 on the drinks plus 18.21 on the chips, where it is
    // charged over the IEPS too, 59.59. Together they give 652.00, the same as 220 + 300 + 132.
    const struct {
        bool conImpuestos;
        const char* documento;
        std::vector<const char*> textos;
    } casos[] = {
        {true,
         "R1",
         {"Costos reales con impuestos", "Precios sin impuestos", "Costo real", "$22.00", "$12.50", "$11.00",
          "Subtotal:", "$583.98", "IVA:", "$59.59", "IEPS:", "$8.43", "Total:", "$652.00"}},
        {false,
         "R2",
         {"Costos reales sin impuestos", "Precios sin impuestos", "Costo real", "Subtotal:", "IVA:", "$0.00",
          "IEPS:", "Total:"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.documento);
        // The costs the capture proposes, as the window prefills them.
        TCompra c;
        c.IVAConf = 16;
        c.Proveedor = 1;
        c.Documento = QString::fromLatin1(k.documento);
        c.Fecha = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        c.CostosConImpuestos = k.conImpuestos;
        TCapturaCompra captura(*ctx, c);
        for (const auto& [id, cantidad] : {std::pair{3, 10.0}, {8, 24.0}, {11, 12.0}}) {
            const auto p = captura.Producto(id);
            ASSERT_TRUE(p) << id;
            // The capture adds its lines to c itself, which is why CalcTot and the save below can
            // work on c.
            captura.Agregar(*p, cantidad, captura.CostoPropuesto(*p), false);
        }
        c.CalcTot({});
        // These figures hold only for costs typed with taxes. Total is the amount before taxes,
        // and TotalFactura() is the one that includes IVA and IEPS.
        if (k.conImpuestos) {
            // What the window's footer shows.
            EXPECT_EQ(TextoMoneda(c.Total), QStringLiteral("$583.98"));
            EXPECT_EQ(TextoMoneda(c.Iva), QStringLiteral("$59.59"));
            EXPECT_EQ(TextoMoneda(c.IEPS), QStringLiteral("$8.43"));
            EXPECT_EQ(TextoMoneda(c.TotalFactura()), QStringLiteral("$652.00"));
        }
        const auto g = guardar(c);
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        prueba::SalidaFalsa salida;
        ImprimirComprobanteCompra(*ctx, g->Id);
        ASSERT_EQ(salida.vistas.size(), 1u);
        const QStringList textos = salida.vistas[0].texts();
        for (const char* t : k.textos)
            EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n"
                                                               << textos.join(u'|').toStdString();
        // The total follows its label.
        EXPECT_EQ(textos.value(textos.indexOf(QStringLiteral("Total:")) + 1), TextoMoneda(g->Total));
        for (const QString& t : textos)
            EXPECT_FALSE(t.contains(QStringLiteral("total sin impuestos"), Qt::CaseInsensitive))
                << t.toStdString();
    }
}

// The suite's parameter is the database engine, as the GetParam() comparisons show, so a change to
// the save has to hold on each engine the suite runs with.
QUVO_MOTORES(GuardaCompra);

} // namespace
