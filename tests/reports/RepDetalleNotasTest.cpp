/*
 * Checks the report of notes and invoices in its general and detailed modes. SetUp starts from the
 * fixture month and then gives its notes different fates, such as invoiced, discounted, cancelled
 * or returned, so that each section has something to list and something to leave out. Tests take
 * the filter from mes(), run one or both modes into a ReportData and compare the sections by
 * dataset name. The sections do not share one date rule: some go by the sale, others by the
 * invoice or the cancellation.
 */
#include "reports/RepDetalleNotas.h"
#include "DatosPrueba.h"
#include "VentasMes.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;
using prueba::insertar;

namespace {

// Noon by default keeps a row well inside its day, so these rows do not depend on how the period
// treats midnight.
QDateTime enDetalle(int a, int m, int d, int h = 12) {
    return QDateTime(QDate(a, m, d), QTime(h, 0));
}

// The month, with what became of its notes: notes 1 and 3 invoiced together as A10, note 5 (sold
// the month before) invoiced as B20 within the month, a discount on note 2 and a negative one on
// note 4, note 2 sold to a customer that no longer exists, note 9 sold in the month and cancelled after it,
// invoice C30 of October cancelled in the month, and one line of note 3 returned.
class RepDetalleNotasTest : public prueba::PruebaBase {
protected:
    // The month must be written before the rest, because the updates below change notes that
    // escribirMes creates and would otherwise match no row.
    void SetUp() override {
        PruebaBase::SetUp();
        auto& cnn = ctx->cnn;
        prueba::escribirMes(cnn);
        prueba::insertarCliente(cnn, 7,
                                {{"Nombre", QStringLiteral("Ferretería Sol")}, {"RFC", "SOL010101AB1"}});
        // Sets the folio, date and customer but leaves SerieFactura untouched, which is why A10
        // and B20 later appear with an empty series.
        const auto facturar = [&](int nota, const QString& folio, const QDateTime& cuando) {
            sql(QStringLiteral(
                    "UPDATE Tbl_App_Saldos SET Factura = :f, FechaFactura = :c, ClienteFactura = 7 "
                    "WHERE Id = :id"),
                {{"f", folio}, {"c", cuando}, {"id", nota}});
        };
        facturar(1, QStringLiteral("A10"), enDetalle(2026, 11, 5));
        facturar(3, QStringLiteral("A10"), enDetalle(2026, 11, 5));
        facturar(5, QStringLiteral("B20"), enDetalle(2026, 11, 3));
        // A10 gets two CFDI rows on purpose: the report must take one UUID, UUID-1, and not repeat
        // the invoice or its lines for the second. B20 gets none, so its UUID comes out null.
        insertar(cnn, "Tbl_App_CFDIs", {{"Folio", "A10"}, {"UUID", "UUID-1"}});
        insertar(cnn, "Tbl_App_CFDIs", {{"Folio", "A10"}, {"UUID", "UUID-2"}});
        // Customer 99 has no row. The list of notes then falls back to a general public name,
        // while the list of discounts shows null for the same note.
        sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Descuento = 10, InfoDescuento = '10 %', Cliente = 99 "
                           "WHERE Id = 2"));
        sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Descuento = -5 WHERE Id = 4"));
        // Sold in November and cancelled in December, yet expected in the November report:
        // cancelled notes are chosen by the date of sale.
        insertar(cnn, "Tbl_App_SaldosCanceladas",
                 {{"Id", 9},
                  {"Fecha", enDetalle(2026, 11, 10)},
                  {"FechaCancelacion", enDetalle(2026, 12, 3)},
                  {"Total", 11.6},
                  {"Factura", "0"},
                  {"Cliente", 0},
                  {"Credito", false},
                  {"Sincronizado", false}});
        // The line of cancelled note 9, which the detailed mode lists in DSCanceladasDetalle.
        insertar(cnn, "Tbl_App_KardexCanceladas",
                 {{"Saldo", 9},
                  {"Codigo", 1},
                  {"Nombre", "Refresco"},
                  {"Cantidad", 1.0},
                  {"Subtotal", 11.6},
                  {"Fecha", enDetalle(2026, 11, 10)},
                  {"Tipo", "Venta"},
                  {"Sincronizado", false}});
        // The opposite of note 9: the sale is of October and the cancellation of November, and the
        // row is expected in November, so cancelled invoices are chosen by the date of
        // cancellation.
        insertar(cnn, "Tbl_App_SaldosFacturasCanceladas",
                 {{"Id", 8},
                  {"Fecha", enDetalle(2026, 10, 15)},
                  {"FechaCancelacion", enDetalle(2026, 11, 20)},
                  {"Total", 50.0},
                  {"Factura", "C30"},
                  {"ClienteFactura", 7},
                  {"Credito", true},
                  {"Sincronizado", false}});
        // The return is stored apart from the sale, so note 3 keeps its full total of 34.80 in the
        // list of notes while the 11.60 shows under returns.
        insertar(cnn, "Tbl_App_KardexDevoluciones",
                 {{"Saldo", 3},
                  {"Codigo", 1},
                  {"Nombre", "Refresco"},
                  {"Cantidad", 1.0},
                  {"Subtotal", 11.6},
                  {"Fecha", enDetalle(2026, 11, 2)},
                  {"FechaDevolucion", enDetalle(2026, 11, 3)},
                  {"Tipo", "Venta"},
                  {"Sincronizado", false}});
    }
    // The exclusion flags stay at their defaults, which leave every section filled.
    TFiltroDetalleNotas mes() const {
        TFiltroDetalleNotas f;
        f.Desde = QDate(2026, 11, 1);
        f.Hasta = QDate(2026, 11, 30);
        return f;
    }
};

TEST_P(RepDetalleNotasTest, ElModoGeneralDaCadaNotaYCadaFactura) {
    ReportData d;
    DatosDetalleNotasGeneral(*ctx, mes(), d);
    EXPECT_EQ(filas(d, "DsNotasTodas",
                    {"Id", "NomCliente", "TipoPago", "Factura", "Subtotal", "TotIVA", "TotIEPS", "Total",
                     "NomUsuario"}),
              QStringList({"1|PUBLICO EN GENERAL|Contado|A10|20.00|3.20|0.00|23.20|Administrador",
                           "2|Publico En General|Contado|0|25.00|3.20|1.60|29.80|Beatriz",
                           "3|PUBLICO EN GENERAL|Contado|A10|30.00|4.80|0.00|34.80|Administrador",
                           "4|PUBLICO EN GENERAL|Crédito|0|20.00|0.00|0.00|20.00|Beatriz"}));
    // A Factura of 0 means not invoiced, which leaves notes 2 and 4 here. The discount of 10 on
    // note 2 does not change its figures.
    EXPECT_EQ(filas(d, "DSSFactura", {"Id", "Subtotal10", "TotalISH"}),
              QStringList({"2|25.00|0.00", "4|20.00|0.00"}));
    // A10 covers two notes and is one row; B20's note was sold the month before, but the
    // invoice is of this month.
    EXPECT_EQ(filas(d, "DSCFactura",
                    {"Factura", "Total1", "SubTotal1", "TotIVA1", "NomCliente1", "RFCCliente1",
                     "UUIDFactura1", "Credito1"}),
              QStringList({"B20|11.60|10.00|1.60|Ferretería Sol|SOL010101AB1|null|0",
                           "A10|58.00|50.00|8.00|Ferretería Sol|SOL010101AB1|UUID-1|0"}));
    // A10 adds up its two notes: 23.20 + 34.80 = 58.00 in total, 20.00 + 30.00 = 50.00 before
    // taxes and 3.20 + 4.80 = 8.00 of IVA. Neither the second note nor the second CFDI row may add
    // a row.
    EXPECT_EQ(prueba::filas(d, "DSCFactura", {"Fecha1"}).size(), 2);
    EXPECT_EQ(filas(d, "DsFacturasCanceladas", {"Factura", "Total1", "NomCliente1", "Credito1"}),
              QStringList({"C30|50.00|Ferretería Sol|1"}));
    EXPECT_EQ(filas(d, "DSCanceladas", {"Id", "Total", "NomCliente", "TipoPago"}),
              QStringList({"9|11.60|PUBLICO EN GENERAL|Contado"}));
    EXPECT_EQ(filas(d, "DSDevoluciones", {"Saldo", "Nombre", "Subtotal"}), QStringList({"3|Refresco|11.60"}));
    // Only a positive discount lists a note; its customer's name is plain (none: it was deleted).
    EXPECT_EQ(filas(d, "DSDescuentos", {"Id", "InfoDescuento", "NomUsuario", "NomCliente"}),
              QStringList({"2|10 %|Beatriz|null"}));
}

// Two series each with a folio 10: every invoice is its own row with its own UUID, found by its
// series and folio.
TEST_P(RepDetalleNotasTest, DosSeriesConElMismoFolioNoSeMezclan) {
    // Series B goes in before A, so a lookup by folio alone that took the first match would give
    // UUID-B10 to both invoices.
    insertar(ctx->cnn, "Tbl_App_CFDIs", {{"Serie", "B"}, {"Folio", "10"}, {"UUID", "UUID-B10"}});
    insertar(ctx->cnn, "Tbl_App_CFDIs", {{"Serie", "A"}, {"Folio", "10"}, {"UUID", "UUID-A10"}});
    // Using the sale date as invoice date keeps the invoice inside November, so it passes the
    // period in both modes.
    sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Factura = '10', SerieFactura = 'A', FechaFactura = Fecha, "
                       "ClienteFactura = 7 WHERE Id = 2"));
    sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Factura = '10', SerieFactura = 'B', FechaFactura = Fecha, "
                       "ClienteFactura = 7 WHERE Id = 4"));
    ReportData d;
    DatosDetalleNotasGeneral(*ctx, mes(), d);
    QStringList facturas = filas(d, "DSCFactura", {"SerieFactura1", "Factura", "Total1", "UUIDFactura1"});
    // Sorting makes the check independent of the order of the rows. The character "|" sorts after
    // the letters, so invoices without series come last.
    facturas.sort();
    EXPECT_EQ(facturas, QStringList({"A|10|29.80|UUID-A10", "B|10|20.00|UUID-B10", "|A10|58.00|UUID-1",
                                     "|B20|11.60|null"}));

    DatosDetalleNotasDetallado(*ctx, mes(), d);
    // Note 2 has two lines, and both must carry the UUID of their own series. B20 is absent
    // because this mode goes by the date of sale.
    QStringList lineas = filas(d, "DsCFacturaDetalle", {"IdSaldos", "Nombre", "Factura", "UUIDFactura"});
    lineas.sort();
    EXPECT_EQ(lineas, QStringList({"1|Refresco|A10|UUID-1", "2|Galletas|10|UUID-A10", "2|Pan|10|UUID-A10",
                                   "3|Refresco|A10|UUID-1", "4|Pan|10|UUID-B10"}));
}

// Note 1 also gets a discount and an invoice date inside the period, so without the flags it would
// qualify for several sections at the very edge of the range.
TEST_P(RepDetalleNotasTest, LosDatosExcluidosQuedanVaciosAunALaMedianoche) {
    TFiltroDetalleNotas f = mes();
    f.ExcluirNotas = f.ExcluirFacturasCanceladas = f.ExcluirSinFactura = f.ExcluirConFactura =
        f.ExcluirCanceladas = f.ExcluirDevoluciones = f.ExcluirDescuentos = true;
    // Note 1 is stamped exactly at 00:00:00 of the first day.
    sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Descuento = 3, FechaFactura = Fecha WHERE Id = 1"));
    ReportData d;
    DatosDetalleNotasGeneral(*ctx, f, d);
    for (const char* nombre : {"DsNotasTodas", "DsFacturasCanceladas", "DSSFactura", "DSCFactura",
                               "DSCanceladas", "DSDevoluciones", "DSDescuentos"}) {
        const auto* ds = d.dataset(QString::fromLatin1(nombre));
        ASSERT_TRUE(ds) << nombre;
        EXPECT_EQ(ds->rowCount(), 0) << nombre;
        // An excluded section must still bring its columns, so that whatever reads it by field
        // name finds them even with no rows.
        EXPECT_GT(ds->fields().size(), 0) << nombre;
    }
}

TEST_P(RepDetalleNotasTest, ElModoDetalladoDaLasLineasPorFechaDeVenta) {
    ReportData d;
    TFiltroDetalleNotas f = mes();
    f.ExcluirSinFactura = f.ExcluirDevoluciones = true; // not consulted in this mode
    DatosDetalleNotasDetallado(*ctx, f, d);
    // TotalSaldos is the total of the note and not of the line: Pan at 5.00 and Galletas at 24.80
    // both show 29.80, so the column must not be added up.
    EXPECT_EQ(filas(d, "DSSFacturaDetalle",
                    {"IdSaldos", "Nombre", "Cantidad", "TotalSaldos", "TipoPago", "UsuarioSaldos"}),
              QStringList({"2|Pan|1.00|29.80|Contado|2", "2|Galletas|1.00|29.80|Contado|2",
                           "4|Pan|4.00|20.00|Crédito|2"}));
    // B20's note was sold in October: its lines stay out although the invoice is of November.
    EXPECT_EQ(filas(d, "DsCFacturaDetalle", {"IdSaldos", "Nombre", "Factura", "UUIDFactura"}),
              QStringList({"1|Refresco|A10|UUID-1", "3|Refresco|A10|UUID-1"}));
    EXPECT_EQ(filas(d, "DSCanceladasDetalle", {"IdSaldos", "Nombre", "Subtotal"}),
              QStringList({"9|Refresco|11.60"}));
    EXPECT_EQ(filas(d, "DSDevoluciones", {"Saldo", "Cantidad"}), QStringList({"3|1.00"}));
}

QUVO_MOTORES(RepDetalleNotasTest);

} // namespace
