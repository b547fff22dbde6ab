/*
 * Runs the general and detailed purchase reports against one fixture month and compares what they
 * return. Each test builds its filter from mes(), hands it to general() or detallado(), and gets
 * back a fresh ReportData that the report function has filled. The datasets are then read by name
 * and, in most checks, flattened into one "|"-joined string per row, so row order and number
 * format are part of what is tested.
 */
#include "reports/RepCompras.h"
#include "ComprasMes.h"
#include "DatosPrueba.h"
#include "reports/ConsultaReporte.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepComprasTest : public prueba::PruebaBase {
protected:
    // The base SetUp has to run first, because the purchases are written through ctx->cnn, which
    // the base class provides.
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirComprasMes(ctx->cnn);
    }
    static TFiltroCompras mes(QList<qint64> familias = {1, 2}) {
        return {QDate(2026, 11, 1), QDate(2026, 11, 30), std::move(familias)};
    }
    ReportData general(const TFiltroCompras& f) {
        ReportData d;
        DatosComprasGeneral(*ctx, f, d);
        return d;
    }
    ReportData detallado(const TFiltroCompras& f) {
        ReportData d;
        DatosComprasDetallado(*ctx, f, d);
        return d;
    }
};

const QStringList kLinea{"Saldo",  "Codigo",  "Nombre",       "Cantidad",
                         "Precio", "B.Total", "NomProveedor", "usuarionom"};

TEST_P(RepComprasTest, LosDiasYProveedoresCuentanTodoYLaListaSoloLasFamiliasMarcadas) {
    struct Caso {
        QList<qint64> familias;
        QStringList lineas;
    };
    // The purchases stamped at 00:00:00 of the day after and a second before the first are out;
    // the one at 23:59:59 of the last day is in. Galletas has no family and product 77 is gone:
    // neither is listed.
    const Caso casos[] = {
        {{1, 2},
         {"1|1|Refresco|1.00|10.00|16.00|Distribuidora Norte|Administrador",
          "1|2|Pan|2.00|3.00|16.00|Distribuidora Norte|Administrador",
          "2|1|Refresco|9.00|20.00|180.00|Abarrotes Sur|Beatriz"}},
        {{2}, {"1|2|Pan|2.00|3.00|16.00|Distribuidora Norte|Administrador"}},
    };
    for (const Caso& c : casos) {
        const ReportData d = general(mes(c.familias));
        // The day and supplier totals are the same in both cases, so the family filter must not
        // reach them: 196.00 on the 3rd is 16.00 + 180.00, whichever families are marked. The
        // suppliers add up to the same 260.00 as the days.
        EXPECT_EQ(filas(d, "FDComprasDia", {"dia", "mes", "ano", "venta"}),
                  QStringList({"3|11|2026|196.00", "30|11|2026|64.00"}));
        // A purchase whose supplier is gone counts under an empty name.
        EXPECT_EQ(filas(d, "FDComprasProveedortot", {"nombre", "total"}),
                  QStringList({"Abarrotes Sur|180.00", "|64.00", "Distribuidora Norte|16.00"}));
        EXPECT_EQ(filas(d, "FDComrasProveedor", kLinea), c.lineas);
    }
}

TEST_P(RepComprasTest, LasColumnasQueAmbasTablasTienenLlevanSuAlias) {
    const ReportData datos = general(mes());
    const platform::report::Dataset* d = datos.dataset(QStringLiteral("FDComrasProveedor"));
    ASSERT_TRUE(d);
    for (const char* campo :
         {"A.Id", "B.Id", "A.Fecha", "B.Fecha", "A.Total", "B.Total", "A.Usuario", "B.Usuario", "A.Subtotal",
          "B.Subtotal", "Codigo", "Saldo", "Proveedor", "Documento", "NomProveedor", "usuarionom"})
        EXPECT_GE(d->fieldIndex(QString::fromLatin1(campo)), 0) << campo;
    // The bare name must not resolve, since both tables have a Fecha and a layout could otherwise
    // read the wrong one.
    EXPECT_LT(d->fieldIndex(QStringLiteral("Fecha")), 0);
    EXPECT_EQ(reportes::ComoFecha(d->value(2, QStringLiteral("B.Fecha"))),
              QDateTime(QDate(2026, 11, 3), QTime(16, 0)));
    EXPECT_EQ(d->value(2, QStringLiteral("Documento")).toString(), QStringLiteral("F-2"));
}

// The average cost is taken over lines, not units: (10.00 + 20.00) / 2 = 15.00, where weighting by
// quantity would give 190.00 / 10 = 19.00.
TEST_P(RepComprasTest, ElDetalladoPromediaElCostoPorRenglonYNoPorCantidad) {
    struct Caso {
        QList<qint64> familias;
        QStringList productos;
    };
    const QStringList campos{"NomFamilia", "IdProd", "NProducto", "CantComprada", "PromCosto", "SumTotal"};
    const Caso casos[] = {
        // 1 at 10.00 and 9 at 20.00: the average is 15.00 and the amount 190.00.
        {{1, 2}, {"Bebidas|1|Refresco|10.00|15.00|190.00", "Panadería|2|Pan|2.00|3.00|6.00"}},
        {{2}, {"Panadería|2|Pan|2.00|3.00|6.00"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(filas(detallado(mes(c.familias)), "DSDetallado", campos), c.productos);
}

TEST_P(RepComprasTest, UnPeriodoSinComprasDaSeccionesVacias) {
    TFiltroCompras f = mes();
    f.Desde = f.Hasta = QDate(2026, 6, 15);
    const ReportData d = general(f);
    // A period without purchases still has to deliver each dataset under its name, with zero rows.
    for (const char* vacio : {"FDComprasDia", "FDComprasProveedortot", "FDComrasProveedor"})
        EXPECT_EQ(d.dataset(QString::fromLatin1(vacio))->rowCount(), 0) << vacio;
    EXPECT_EQ(detallado(f).dataset(QStringLiteral("DSDetallado"))->rowCount(), 0);
}

QUVO_MOTORES(RepComprasTest);

} // namespace
