#include "reports/RepVentas.h"
#include "DatosPrueba.h"
#include "VentasMes.h"
#include "cash/Cancelaciones.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

const QDate kDesde(2026, 11, 1);
const QDate kHasta(2026, 11, 30);

class RepVentasTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirMes(ctx->cnn);
    }
    ReportData general(TFiltroVentas f) {
        ReportData d;
        DatosVentasGeneral(ctx->cnn, f, d);
        return d;
    }
    static TFiltroVentas mes() {
        TFiltroVentas f;
        f.Desde = kDesde;
        f.Hasta = kHasta;
        return f;
    }
};

const QStringList kDia{"dia",        "mes",       "ano",         "venta",  "numeroclientes", "TotEfectivo",
                       "TotTarjeta", "TotCheque", "TotSubTotal", "TotIVA", "TotIEPS"};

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
    EXPECT_EQ(filas(d, "FDVentas", {"nombre", "total"}),
              QStringList({"Bebidas|58.00", "Panadería|25.00", "|24.80"}));
    EXPECT_EQ(filas(d, "FDTop20", {"codigo", "producto", "total", "Fam"}),
              QStringList({"1|Refresco|5.00|1", "2|Pan|5.00|2", "3|Galletas|1.00|0"}));
    EXPECT_EQ(filas(d, "FDPromedioCliente", {"promedio"}), QStringList({"26.95"}));
    EXPECT_EQ(filas(d, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"2.75"}));
    EXPECT_EQ(filas(d, "FDPromedioClientes", {"fecha2", "compras"}),
              QStringList({"01/11/2026|2", "02/11/2026|1", "30/11/2026|1"}));
    EXPECT_EQ(filas(d, "FDMercadotecnia", {"mercadotecnia", "totalventas"}),
              QStringList({"Facebook|1", "Radio|2"}));
    EXPECT_EQ(filas(d, "FDMercadotecniaxcantidad", {"mercadotecnia", "totalventas"}),
              QStringList({"Facebook|20.00", "Radio|58.00"}));
}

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
    const ReportData vacio = general(f);
    EXPECT_TRUE(filas(vacio, "FDTop20", {"codigo"}).isEmpty());
    EXPECT_TRUE(filas(vacio, "FDVentas", {"nombre"}).isEmpty());
    EXPECT_EQ(filas(vacio, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"2.75"}));
    EXPECT_EQ(filas(vacio, "FDPromedioCliente", {"promedio"}), QStringList({"null"}));
}

TEST_P(RepVentasTest, LasExclusionesDejanCerosOVacioAunConVentasALaMedianoche) {
    TFiltroVentas f = mes();
    f.ExcluirFamilia = f.ExcluirTop = f.ExcluirMercadotecnia = f.ExcluirPromedioProductos = true;
    // Only the first second of the period: the sale stamped exactly at 00:00:00 carries a medium.
    f.Hasta = kDesde;
    const ReportData d = general(f);
    EXPECT_EQ(filas(d, "FDVentas", {"nombre", "total"}), QStringList({"|0.00"}));
    EXPECT_EQ(filas(d, "FDTop20", {"codigo", "producto", "total", "Fam"}), QStringList({"0||0.00|0"}));
    EXPECT_EQ(filas(d, "FDPRomedioProds", {"PromedioProductosPorNota"}), QStringList({"0"}));
    EXPECT_TRUE(filas(d, "FDMercadotecnia", {"mercadotecnia"}).isEmpty());
    EXPECT_TRUE(filas(d, "FDMercadotecniaxcantidad", {"mercadotecnia"}).isEmpty());
    // The days are never excluded.
    EXPECT_EQ(filas(d, "FDVVentasDia", {"dia", "venta"}), QStringList({"1|53.00"}));
}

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

TEST_P(RepVentasTest, LosDiasSeOrdenanPorFechaAunqueCrucenDeMes) {
    TFiltroVentas f = mes();
    f.Desde = QDate(2026, 10, 1);
    f.Hasta = QDate(2026, 11, 2);
    EXPECT_EQ(filas(general(f), "FDPromedioClientes", {"fecha2", "compras"}),
              QStringList({"31/10/2026|1", "01/11/2026|2", "02/11/2026|1"}));
}

TEST_P(RepVentasTest, DesgloseDeIvaPorDiaYTasaYPorProducto) {
    TFiltroVentas f = mes();
    ReportData d;
    DatosDesgloseIVA(ctx->cnn, f, d);
    EXPECT_EQ(filas(d, "DSDesglose", {"dia", "mes", "IVA", "venta", "totaldesiva"}),
              QStringList({"1|11|0.00|5.00|0.00", "1|11|16.00|40.00|6.40", "2|11|16.00|30.00|4.80",
                           "30|11|0.00|20.00|0.00"}));
    DatosIVAPorProducto(ctx->cnn, f, d);
    EXPECT_EQ(
        filas(d, "DSIVAPorP",
              {"Codigo", "Producto", "PrecioPromedio", "CantidadTotal", "SumaSubtotal", "SumaIVA", "SumaIEPS",
               "SumaImporte"}),
        QStringList({"3|Galletas|24.80|1.00|20.00|3.20|1.60|24.80", "2|Pan|5.00|5.00|25.00|0.00|0.00|25.00",
                     "1|Refresco|11.60|5.00|50.00|8.00|0.00|58.00"}));
    // The user filter applies to both breakdowns.
    f.Usuario = 2;
    DatosIVAPorProducto(ctx->cnn, f, d);
    EXPECT_EQ(filas(d, "DSIVAPorP", {"Producto", "CantidadTotal"}),
              QStringList({"Galletas|1.00", "Pan|5.00"}));
}

TEST_P(RepVentasTest, UnaDevolucionParcialBajaElSubtotalDelDia) {
    prueba::ScriptedDialogs dialogos;
    // Note 3: three Refresco of 11.60; one goes back.
    const int linea =
        platform::db::scalar(ctx->cnn, QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = 3"))
            .toInt();
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).DevolverProducto(linea, 1)) << dialogos.lastMessage().toStdString();
    EXPECT_EQ(filas(general(mes()), "FDVVentasDia", kDia).value(1),
              QStringLiteral("2|11|2026|23.20|1|23.20|0.00|0.00|20.00|3.20|0.00"));
}

QUVO_MOTORES(RepVentasTest);

} // namespace
