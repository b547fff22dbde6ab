/*
 * Runs the general sales report and the two IVA breakdowns over a known month and compares their
 * datasets with figures that can be worked out by hand. A test builds a TFiltroVentas, usually
 * from mes(), narrows it, has general() fill a ReportData, and reads columns back as text through
 * filas. The datasets are different cuts of the same notes and lines, so their totals tie
 * together, and a change to one query should keep them tied. Some tests write further sales, a
 * return or a renamed family through a connection before reading again, which is why those steps
 * must stay in order.
 */
#include "reports/RepVentas.h"
#include "DatosPrueba.h"
#include "VentasMes.h"
#include "cash/Cancelaciones.h"
#include "platform/db/Sql.h"
#include "reports/ConsultaReporte.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

const QDate kDesde(2026, 11, 1);
const QDate kHasta(2026, 11, 30);

class RepVentasTest : public prueba::PruebaBase {
protected:
    // The month is written through ctx->cnn, so the base SetUp has to run first.
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirMes(ctx->cnn);
    }
    // The filter is taken by value and the ReportData is new on each call, so one run leaves
    // nothing behind for the next.
    ReportData general(TFiltroVentas f) {
        ReportData d;
        DatosVentasGeneral(*ctx, f, d);
        return d;
    }
    // Sets just the two dates. User, warehouse and the exclusion flags keep the defaults of
    // TFiltroVentas, and a test that depends on one of them sets it itself.
    static TFiltroVentas mes() {
        TFiltroVentas f;
        f.Desde = kDesde;
        f.Hasta = kHasta;
        return f;
    }
};

// Subtotal, IVA and IEPS add up to venta: 45.00 + 6.40 + 1.60 = 53.00 on day 1. The cash, card and
// cheque columns add up to it too in the base month, 23.20 + 29.80 + 0.00, but not once a layaway
// is settled.
const QStringList kDia{"dia",        "mes",       "ano",         "venta",  "numeroclientes", "TotEfectivo",
                       "TotTarjeta", "TotCheque", "TotSubTotal", "TotIVA", "TotIEPS"};

// The month holds four notes worth 53.00 + 34.80 + 20.00 = 107.80, and the tests below reuse these
// figures.
TEST_P(RepVentasTest, ElMesDaSusCifrasPorDiaFamiliaProductoYMedio) {
    TFiltroVentas f = mes();
    f.ExcluirPromedioProductos = false;
    const ReportData d = general(f);
    // The sales stamped at 00:00:00 of the first day and at 23:59:59 of the last are in; the
    // ones a second outside are not.
    EXPECT_EQ(filas(d, "FDVVentasDia", kDia),
              QStringList({"1|11|2026|53.00|2|23.20|29.80|0.00|45.00|6.40|1.60",
                           "2|11|2026|34.80|1|34.80|0.00|0.00|30.00|4.80|0.00",
                           "30|11|2026|20.00|1|0.00|0.00|20.00|20.00|0.00|0.00"}));
    // The families add up to the same 107.80 as the days. Galletas has no family, so its 24.80
    // comes under an empty name instead of being dropped.
    EXPECT_EQ(filas(d, "FDVentas", {"nombre", "total"}),
              QStringList({"Bebidas|58.00", "Panadería|25.00", "|24.80"}));
    EXPECT_EQ(filas(d, "FDTop20", {"codigo", "producto", "total", "Fam"}),
              QStringList({"1|Refresco|5.00|1", "2|Pan|5.00|2", "3|Galletas|1.00|0"}));
    // The average is taken over notes, not days: 107.80 / 4 = 26.95.
    EXPECT_EQ(filas(d, "FDPromedioCliente", {"promedio"}), QStringList({"26.95"}));
    // Units sold over notes: (5 + 5 + 1) / 4 = 2.75.
    EXPECT_EQ(filas(d, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"2.75"}));
    EXPECT_EQ(filas(d, "FDPromedioClientes", {"fecha2", "compras"}),
              QStringList({"01/11/2026|2", "02/11/2026|1", "30/11/2026|1"}));
    // The counts are of notes, and three of the four show up here. The 29.80 note appears under
    // neither medium, so the amounts below reach 78.00 and not 107.80.
    EXPECT_EQ(filas(d, "FDMercadotecnia", {"mercadotecnia", "totalventas"}),
              QStringList({"Facebook|1", "Radio|2"}));
    EXPECT_EQ(filas(d, "FDMercadotecniaxcantidad", {"mercadotecnia", "totalventas"}),
              QStringList({"Facebook|20.00", "Radio|58.00"}));
}

TEST_P(RepVentasTest, UnReporteLeeTodosSusDatosDelMismoMomento) {
    // Another workstation renames a family while the report is being read: the report's later
    // datasets still see the name its first ones saw, and the next run sees the new one.
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    const QStringList kAntes{"Bebidas|58.00", "Panadería|25.00", "|24.80"};
    QStringList primera, segunda;
    // Both runs have to sit inside one EnLectura call with the update executed between them; that
    // is what shows the second run still reading the old name. The lists are carried out of the
    // lambda and compared afterwards.
    reportes::EnLectura(*ctx, [&] {
        primera = filas(general(mes()), "FDVentas", {"nombre", "total"});
        platform::db::exec(
            otra->cnn, QStringLiteral("UPDATE Tbl_App_Familias SET Nombre = :nuevo WHERE Nombre = :viejo"),
            {{QStringLiteral("nuevo"), QStringLiteral("Refrescos")},
             {QStringLiteral("viejo"), QStringLiteral("Bebidas")}});
        segunda = filas(general(mes()), "FDVentas", {"nombre", "total"});
    });
    EXPECT_EQ(primera, kAntes);
    EXPECT_EQ(segunda, kAntes);
    // Read after EnLectura has returned, so the rename is now visible. The totals stay the same
    // because only the family's name changed.
    EXPECT_EQ(filas(general(mes()), "FDVentas", {"nombre", "total"}),
              QStringList({"Refrescos|58.00", "Panadería|25.00", "|24.80"}));
}

// An unset filter means no restriction, which differs from 0: warehouse 0 is a real one. The
// expected average is that of the notes left in, such as (29.80 + 20.00) / 2 = 24.90 for user 2
// and (34.80 + 20.00) / 2 = 27.40 for warehouse 1.
TEST_P(RepVentasTest, LosFiltrosDeUsuarioYAlmacenAcotanLasVentas) {
    struct Caso {
        std::optional<int> usuario, almacen;
        QStringList dias;
        QString promedio;
    };
    const Caso casos[] = {
        {2, std::nullopt, {"1|29.80", "30|20.00"}, "24.90"},
        {std::nullopt, 0, {"1|53.00"}, "26.50"}, // "Principal" is warehouse 0
        {std::nullopt, 1, {"2|34.80", "30|20.00"}, "27.40"},
        {1, 1, {"2|34.80"}, "34.80"},
    };
    for (const Caso& c : casos) {
        TFiltroVentas f = mes();
        f.Usuario = c.usuario;
        f.Almacen = c.almacen;
        const ReportData d = general(f);
        EXPECT_EQ(filas(d, "FDVVentasDia", {"dia", "venta"}), c.dias);
        EXPECT_EQ(filas(d, "FDPromedioCliente", {"promedio"}), QStringList{c.promedio});
    }
}

// The user filter does not reach every dataset. User 2 sold 5 Pan and 1 Galletas over two notes,
// which would average 3.00, yet 2.75 is expected because that average still covers all four notes.
// The media likewise keep the Radio notes, although user 2 made neither of them.
TEST_P(RepVentasTest, ElUsuarioAcotaProductosYFamiliasPeroNoElPromedioDeProductosNiLosMedios) {
    TFiltroVentas f = mes();
    f.Usuario = 2;
    f.ExcluirPromedioProductos = false;
    const ReportData d = general(f);
    EXPECT_EQ(filas(d, "FDTop20", {"codigo", "producto", "total", "Fam"}),
              QStringList({"2|Pan|5.00|2", "3|Galletas|1.00|0"}));
    EXPECT_EQ(filas(d, "FDVentas", {"nombre", "total"}), QStringList({"Panadería|25.00", "|24.80"}));
    EXPECT_EQ(filas(d, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"2.75"}));
    EXPECT_EQ(filas(d, "FDMercadotecnia", {"mercadotecnia", "totalventas"}),
              QStringList({"Facebook|1", "Radio|2"}));
    EXPECT_EQ(filas(d, "FDMercadotecniaxcantidad", {"mercadotecnia", "totalventas"}),
              QStringList({"Facebook|20.00", "Radio|58.00"}));
    EXPECT_EQ(filas(d, "FDPromedioClientes", {"fecha2", "compras"}),
              QStringList({"01/11/2026|1", "30/11/2026|1"}));
    // A user without sales that period still gets the average of every note.
    f.Usuario = 9;
    // With no notes left, the average per client is a single row holding null, not an empty
    // dataset and not zero.
    const ReportData vacio = general(f);
    EXPECT_TRUE(filas(vacio, "FDTop20", {"codigo"}).isEmpty());
    EXPECT_TRUE(filas(vacio, "FDVentas", {"nombre"}).isEmpty());
    EXPECT_EQ(filas(vacio, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"2.75"}));
    EXPECT_EQ(filas(vacio, "FDPromedioCliente", {"promedio"}), QStringList({"null"}));
}

// An excluded dataset takes one of two shapes. Families, top products and the products average
// give one placeholder row of zeros and blanks, while the two media datasets have no rows at all.
TEST_P(RepVentasTest, LasExclusionesDejanCerosOVacioAunConVentasALaMedianoche) {
    TFiltroVentas f = mes();
    f.ExcluirFamilia = f.ExcluirTop = f.ExcluirMercadotecnia = f.ExcluirPromedioProductos = true;
    // Only the first second of the period: the sale stamped exactly at 00:00:00 carries a medium.
    f.Hasta = kDesde;
    const ReportData d = general(f);
    EXPECT_EQ(filas(d, "FDVentas", {"nombre", "total"}), QStringList({"|0.00"}));
    EXPECT_EQ(filas(d, "FDTop20", {"codigo", "producto", "total", "Fam"}), QStringList({"0||0.00|0"}));
    // The placeholder is a plain 0, unlike the null that the same field gives when it is computed
    // over a period without sales.
    EXPECT_EQ(filas(d, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"0"}));
    EXPECT_TRUE(filas(d, "FDMercadotecnia", {"mercadotecnia"}).isEmpty());
    EXPECT_TRUE(filas(d, "FDMercadotecniaxcantidad", {"mercadotecnia"}).isEmpty());
    // The days are never excluded.
    EXPECT_EQ(filas(d, "FDVVentasDia", {"dia", "venta"}), QStringList({"1|53.00"}));
}

// Lists and averages behave differently here: the lists have no rows, but each average still gives
// one row with null in it. The products average is switched on explicitly, since excluding it
// would give 0 instead.
TEST_P(RepVentasTest, UnPeriodoSinVentasDaUnReporteVacio) {
    TFiltroVentas f;
    f.Desde = f.Hasta = QDate(2026, 6, 15);
    f.ExcluirPromedioProductos = false;
    const ReportData d = general(f);
    for (const char* vacio : {"FDVVentasDia", "FDVentas", "FDTop20", "FDMercadotecnia", "FDPromedioClientes"})
        EXPECT_TRUE(d.dataset(QString::fromLatin1(vacio))->rowCount() == 0) << vacio;
    EXPECT_EQ(filas(d, "FDPromedioCliente", {"promedio"}), QStringList({"null"}));
    EXPECT_EQ(filas(d, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"null"}));
}

// The dates come out as day/month/year text, and sorting that text would put 01/11/2026 ahead of
// 31/10/2026. The range starts in October to bring in a sale from the other side of the month's
// end.
TEST_P(RepVentasTest, LosDiasSeOrdenanPorFechaAunqueCrucenDeMes) {
    TFiltroVentas f = mes();
    f.Desde = QDate(2026, 10, 1);
    f.Hasta = QDate(2026, 11, 2);
    EXPECT_EQ(filas(general(f), "FDPromedioClientes", {"fecha2", "compras"}),
              QStringList({"31/10/2026|1", "01/11/2026|2", "02/11/2026|1"}));
}

// A day has one row per IVA rate, and venta is the amount before taxes. Day 1 gives 5.00 at 0% and
// 40.00 at 16%, whose IVA is 6.40; the 1.60 still needed to reach that day's 53.00 is IEPS, which
// this breakdown does not show.
TEST_P(RepVentasTest, DesgloseDeIvaPorDiaYTasaYPorProducto) {
    TFiltroVentas f = mes();
    ReportData d;
    DatosDesgloseIVA(*ctx, f, d);
    EXPECT_EQ(filas(d, "DSDesglose", {"dia", "mes", "IVA", "venta", "totaldesiva"}),
              QStringList({"1|11|0.00|5.00|0.00", "1|11|16.00|40.00|6.40", "2|11|16.00|30.00|4.80",
                           "30|11|0.00|20.00|0.00"}));
    // Rows go by product name. The importe is the subtotal plus both taxes, 20.00 + 3.20 + 1.60 =
    // 24.80 for Galletas, and the average price is importe over quantity, 58.00 / 5 = 11.60 for
    // Refresco.
    DatosIVAPorProducto(*ctx, f, d);
    EXPECT_EQ(
        filas(d, "DSIVAPorP",
              {"Codigo", "Producto", "PrecioPromedio", "CantidadTotal", "SumaSubtotal", "SumaIVA", "SumaIEPS",
               "SumaImporte"}),
        QStringList({"3|Galletas|24.80|1.00|20.00|3.20|1.60|24.80", "2|Pan|5.00|5.00|25.00|0.00|0.00|25.00",
                     "1|Refresco|11.60|5.00|50.00|8.00|0.00|58.00"}));
    // The user filter applies to both breakdowns.
    f.Usuario = 2;
    // The same ReportData is filled again, and the expected rows are those of the second call
    // alone, so the new DSIVAPorP has to replace the earlier one and not add to it.
    DatosIVAPorProducto(*ctx, f, d);
    EXPECT_EQ(filas(d, "DSIVAPorP", {"Producto", "CantidadTotal"}),
              QStringList({"Galletas|1.00", "Pan|5.00"}));
}

TEST_P(RepVentasTest, UnaDevolucionParcialBajaElSubtotalDelDia) {
    prueba::ScriptedDialogs dialogos;
    // Note 3: three Refresco of 11.60; one goes back.
    const int linea =
        platform::db::scalar(ctx->cnn, QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = 3"))
            .toInt();
    // The answer has to be queued before DevolverProducto runs, because the scripted dialogs reply
    // from what is already waiting.
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).DevolverProducto(linea, 1)) << dialogos.lastMessage().toStdString();
    // The second row is day 2. One unit of 11.60 takes 10.00 off the subtotal and 1.60 off the
    // IVA, so 34.80 becomes 23.20 in the sale and in the cash alike, while the note still counts
    // as one client. If the row were missing, value(1) would give an empty string and the
    // comparison would fail without reading past the end.
    EXPECT_EQ(filas(general(mes()), "FDVVentasDia", kDia).value(1),
              QStringLiteral("2|11|2026|23.20|1|23.20|0.00|0.00|20.00|3.20|0.00"));
}

// Lines a day of December: products of tied families, of a family without its row, one not in
// the catalogue, more than twenty products, and lines without a note or a quantity.
TEST_P(RepVentasTest, ProductosYFamiliasSeOrdenanIgualEnAmbosMotores) {
    const QDateTime dia(QDate(2026, 12, 15), QTime(10, 0));
    for (const auto& [id, nombre] : {std::pair{3, "Lácteos"}, {4, "Carnes"}, {5, "Varios"}})
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Familias"),
                         {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    // Products 10 and 11 share family 3, so their lines must be added together. Product 13 points
    // to family 9, which has no row, and code 99 used below is never added to the catalogue.
    for (const auto& [id, familia] : {std::pair{10, 3}, {11, 3}, {12, 4}, {13, 9}})
        prueba::insertarProducto(ctx->cnn, id,
                                 {{QStringLiteral("Nombre"), QStringLiteral("P%1").arg(id)},
                                  {QStringLiteral("Familia"), familia}});
    // Note, quantity and subtotal are QVariant so that a line can carry null in them; a plain
    // number could not tell null from 0.
    struct Linea {
        QVariant nota;
        int codigo;
        QVariant cantidad, subtotal;
        int usuario;
    };
    QList<Linea> lineas{{100, 10, 2.0, 30.0, 1}, {100, 12, 1.0, 50.0, 1}, {101, 11, 1.0, 20.0, 1},
                        {102, 13, 5.0, 10.0, 1}, {103, 99, 3.0, 15.0, 1}, {{}, 11, {}, {}, 1},
                        {{}, 10, 4.0, 60.0, 2}};
    // Twenty-one products tied at 0.50 units cannot all fit in a list of twenty, so the cut itself
    // depends on how ties are broken.
    for (int id = 200; id <= 220; ++id) {
        prueba::insertarProducto(
            ctx->cnn, id,
            {{QStringLiteral("Nombre"), QStringLiteral("P%1").arg(id)}, {QStringLiteral("Familia"), 5}});
        lineas << Linea{104, id, 0.5, 1.0, 1};
    }
    for (const Linea& l : lineas)
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Kardex"),
                         {{QStringLiteral("Codigo"), l.codigo},
                          {QStringLiteral("Cantidad"), l.cantidad},
                          {QStringLiteral("Subtotal"), l.subtotal},
                          {QStringLiteral("Fecha"), dia},
                          {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                          {QStringLiteral("Saldo"), l.nota},
                          {QStringLiteral("Usuario"), l.usuario},
                          {QStringLiteral("Almacen"), 0},
                          {QStringLiteral("Corte"), false},
                          {QStringLiteral("Sincronizado"), false}});

    // Five products sell more than these, which leaves fifteen places of the twenty. Ties go by
    // code, so 200 to 214 stay and 215 to 220 fall off.
    QStringList varios;
    for (int id = 200; id <= 214; ++id)
        varios << QStringLiteral("%1|P%1|0.50|5").arg(id);
    struct Caso {
        std::optional<int> usuario;
        QStringList top, familias;
    };
    // Families go by amount, largest first: Lácteos has 30 + 20 + 60 = 110.00, and without user
    // 2's line of 60 it drops to 50.00 and ties with Carnes. The two blank names remain separate
    // rows, 15.00 for code 99 and 10.00 for the product of family 9. P11 and P12, both at 1.00, go
    // by code.
    const Caso casos[] = {
        {std::nullopt,
         QStringList{"10|P10|6.00|3", "13|P13|5.00|9", "99|null|3.00|null", "11|P11|1.00|3",
                     "12|P12|1.00|4"} +
             varios,
         {"Lácteos|110.00", "Carnes|50.00", "Varios|21.00", "|15.00", "|10.00"}},
        // The user's lines only: Carnes and Lácteos tie and go by name.
        {1,
         QStringList{"13|P13|5.00|9", "99|null|3.00|null", "10|P10|2.00|3", "11|P11|1.00|3",
                     "12|P12|1.00|4"} +
             varios,
         {"Carnes|50.00", "Lácteos|50.00", "Varios|21.00", "|15.00", "|10.00"}},
    };
    for (const Caso& c : casos) {
        TFiltroVentas f;
        f.Desde = f.Hasta = dia.date();
        f.Usuario = c.usuario;
        f.ExcluirPromedioProductos = false;
        // The average comes to 26.5 / 6 = 4.42 in both cases, since the user filter does not touch
        // it.
        const ReportData d = general(f);
        EXPECT_EQ(filas(d, "FDTop20", {"codigo", "producto", "total", "Fam"}), c.top);
        EXPECT_EQ(filas(d, "FDVentas", {"nombre", "total"}), c.familias);
        // Every line counts, by note: 4 (no note), 3, 1, 5, 3 and 10.5 over six notes.
        EXPECT_EQ(filas(d, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"4.42"}));
    }
}

// A settled layaway's note that an older version stored without its tax totals (left at 0) has
// them read from its lines: the day's row adds up. One that holds them is read as stored.
TEST_P(RepVentasTest, UnApartadoLiquidadoSinSusImpuestosLosTomaDeSusLineas) {
    platform::db::Connection& cnn = ctx->cnn;
    const QDateTime cuando(QDate(2026, 11, 2), QTime(12, 0));
    // 60 with IVA and 40 with IEPS, each line's parts to the centavo.
    const struct { double subtotal, iva, ieps; } lineas[] = {{51.72, 8.28, 0}, {34.48, 0, 5.52}};
    // Total carries the note's 100.00 on both lines, so adding it up would double the sale. What
    // belongs to a line is its subtotal plus its taxes: 51.72 + 8.28 = 60.00 and 34.48 + 5.52 =
    // 40.00.
    for (const auto& l : lineas)
        prueba::insertar(cnn, QStringLiteral("Tbl_App_Kardex"),
                         {{QStringLiteral("Codigo"), 0},
                          {QStringLiteral("Nombre"), QStringLiteral("Genérico")},
                          {QStringLiteral("Cantidad"), 1.0},
                          {QStringLiteral("Precio"), l.subtotal + l.iva + l.ieps},
                          {QStringLiteral("Subtotal"), l.subtotal},
                          {QStringLiteral("TotalIVA"), l.iva},
                          {QStringLiteral("TotalIEPS"), l.ieps},
                          {QStringLiteral("TotalISH"), 0.0},
                          {QStringLiteral("Total"), 100.0},
                          {QStringLiteral("Saldo"), 900},
                          {QStringLiteral("Fecha"), cuando},
                          {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                          {QStringLiteral("Usuario"), 1}});
    // SubTotal and the tax totals are not given here, which leaves the note in the state under
    // test. With Apartado set and EfectivoPagado at 0, the 100.00 in Efectivo is not expected in
    // the day's cash, which stays at 34.80 while the sale rises to 134.80.
    prueba::insertar(cnn, QStringLiteral("Tbl_App_Saldos"),
                     {{QStringLiteral("Id"), 900},
                      {QStringLiteral("Total"), 100.0},
                      {QStringLiteral("Efectivo"), 100.0},
                      {QStringLiteral("EfectivoPagado"), 0.0},
                      {QStringLiteral("Fecha"), cuando},
                      {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                      {QStringLiteral("Factura"), QStringLiteral("0")},
                      {QStringLiteral("Credito"), false},
                      {QStringLiteral("Apartado"), true},
                      {QStringLiteral("Usuario"), 1},
                      {QStringLiteral("Corte"), false}});
    // Day 2 held one sale of 34.80 (30.00 + 4.80 IVA) before.
    EXPECT_EQ(filas(general(mes()), "FDVVentasDia", kDia).value(1),
              QStringLiteral("2|11|2026|134.80|2|34.80|0.00|0.00|116.20|13.08|5.52"));
    // 80, 10 and 10 also add up to 100 but differ from the sums of the lines, so the result shows
    // which source was read: the subtotal becomes 30.00 + 80.00 = 110.00 where the lines gave
    // 30.00 + 86.20 = 116.20.
    platform::db::exec(
        cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET SubTotal = 80, TotalIVA = 10, TotalIEPS = 10, "
                            "TotalISH = 0 WHERE Id = 900"));
    EXPECT_EQ(filas(general(mes()), "FDVVentasDia", kDia).value(1),
              QStringLiteral("2|11|2026|134.80|2|34.80|0.00|0.00|110.00|14.80|10.00"));
}

// A TEST_P suite has no runs until it is instantiated, so the fixture needs this line for its
// tests to execute.
QUVO_MOTORES(RepVentasTest);

} // namespace
