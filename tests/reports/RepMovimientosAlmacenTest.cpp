/*
 * Checks the reports on warehouse movements: transfers between branches and into marked
 * warehouses, shrinkage, expiries and adjustments. The tests start from the rows SetUp writes, let
 * the Datos functions fill an empty ReportData, and compare chosen columns through filas, which
 * gives one string per row with the fields joined by bars. Row order is part of the comparison, so
 * a change in a report's sorting fails here as well as a change in its figures.
 */
#include "reports/RepMovimientosAlmacen.h"
#include "DatosPrueba.h"
#include "ExistenciasMes.h"
#include "reports/ConsultaReporte.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepMovimientosAlmacenTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirExistenciasMes(ctx->cnn);
    }
    const QDate desde{2026, 11, 1};
    const QDate hasta{2026, 11, 30};
};

TEST_P(RepMovimientosAlmacenTest, LosTraspasosDelPeriodoEntreSucursalesYHaciaLosAlmacenesMarcados) {
    ReportData sucursales;
    DatosTraspasosSucursales(*ctx, desde, hasta, sucursales);
    // The line at 23:59:59 of the last day is in; the one at midnight of the next day is not.
    EXPECT_EQ(filas(sucursales, "DSTraspasos",
                    {"Saldo", "Codigo", "Nombre", "Cantidad", "NomSucursal", "A.Id", "B.Id"}),
              QStringList({"1|1|Refresco|4.00|Sucursal Centro|1|1", "1|2|Pan|2.00|Sucursal Centro|2|1",
                           "2|4|Aceite|1.00|Sucursal Centro|3|2"}));
    const platform::report::Dataset* d = sucursales.dataset(QStringLiteral("DSTraspasos"));
    ASSERT_TRUE(d);
    EXPECT_EQ(reportes::ComoFecha(d->value(2, QStringLiteral("B.Fecha"))),
              QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)));

    struct Caso {
        // Names of the destination warehouses to list. The origin does not count: with only
        // Principal marked, the two lines that leave Principal for other warehouses drop out.
        QStringList destinos;
        QStringList lineas; // destination|origin|product|quantity|user
    };
    // Matched by the warehouse's name as the lines keep it; a quote in the name is just a letter.
    const Caso casos[] = {
        {{"Principal", "Bodega", "Almacén D'Angelo"},
         {"Almacén D'Angelo|Principal|Aceite|1.00|Administrador", "Bodega|Principal|Refresco|5.00|Beatriz",
          "Principal|Bodega|Pan|2.00|Administrador"}},
        {{"Principal"}, {"Principal|Bodega|Pan|2.00|Administrador"}},
        {{"Almacén D'Angelo"}, {"Almacén D'Angelo|Principal|Aceite|1.00|Administrador"}},
        {{"' OR 1=1 --"}, {}},
    };
    // The last case expects no rows: its text is taken as one whole warehouse name, and no line
    // has that name. The case with three names also shows that rows do not follow the order of the
    // list.
    for (const Caso& c : casos) {
        ReportData almacenes;
        DatosTraspasosAlmacenes(*ctx, desde, hasta, c.destinos, almacenes);
        EXPECT_EQ(filas(almacenes, "DSTraspasosAlmacenes",
                        {"AlmacenDestino", "AlmacenOrigen", "Producto", "Cantidad", "NomUsuario"}),
                  c.lineas)
            << c.destinos.join(u',').toStdString();
    }
}

TEST_P(RepMovimientosAlmacenTest, MermasYCaducidadesPorFamiliaConLoBorradoPrimero) {
    ReportData mermas;
    // Total is the difference times the cost, sign included: Refresco gives -2.00 x 5.00 = -10.00,
    // while Pan has a positive difference and gives 2.50. Product 99 still has its name in
    // A.Nombre, but B.Nombre is null.
    DatosMermas(*ctx, desde, hasta, mermas);
    // Product 99 is gone: no family, first.
    EXPECT_EQ(
        filas(mermas, "FDMermas",
              {"NomFamilia", "Codigo", "A.Nombre", "B.Nombre", "Diferencia", "A.Costo", "Total"}),
        QStringList({"null|99|Borrado|null|-1.00|4.00|-4.00", "Bebidas|1|Refresco|Refresco|-2.00|5.00|-10.00",
                     "Panadería|2|Pan|Pan|1.00|2.50|2.50"}));
    const platform::report::Dataset* m = mermas.dataset(QStringLiteral("FDMermas"));
    ASSERT_TRUE(m);
    for (const char* campo : {"A.Id", "B.Id", "A.Existencia", "B.Existencia", "B.Costo", "Saldo", "Familia"})
        EXPECT_GE(m->fieldIndex(QString::fromLatin1(campo)), 0) << campo;

    // The period is the expiry date itself.
    ReportData caducidades;
    DatosCaducidades(*ctx, desde, hasta, caducidades);
    EXPECT_EQ(
        filas(caducidades, "DSCaducidades", {"NomFamilia", "B.Id", "Nombre", "Lote", "NomProveedor"}),
        QStringList({"Bebidas|1|Refresco|L-01|Distribuidora Norte", "Panadería|2|Pan|L-02|Abarrotes Sur"}));
    const platform::report::Dataset* c = caducidades.dataset(QStringLiteral("DSCaducidades"));
    ASSERT_TRUE(c);
    EXPECT_EQ(reportes::ComoFecha(c->value(1, QStringLiteral("A.Caducidad"))).date(), QDate(2026, 11, 30));
    EXPECT_GE(c->fieldIndex(QStringLiteral("B.Caducidad")), 0);
}

TEST_P(RepMovimientosAlmacenTest, LosAjustesSeTotalizanPorProductoYNombre) {
    ReportData d;
    // The average cost is the plain (10 + 12) / 2, not weighted by quantity, while the money is
    // summed line by line: 5 x 10 - 2 x 12 = 26. Multiplying the two totals would give 3 x 11 = 33
    // instead.
    DatosAjustesPorFecha(*ctx, desde, hasta, d);
    // Aceite: +5 at 10 and -2 at 12 give 3, an average cost of 11 and 26 in money. Refresco's
    // adjustment was written at cost 0. Pan adjusted under two names gives two rows.
    EXPECT_EQ(
        filas(d, "DSAjustes",
              {"NomFamilia2", "Codigo", "Nombre", "TotalAjustes", "PromedioCosto", "TotalAjustadoDinero"}),
        QStringList({"Bebidas|1|Refresco|3.00|0.00|0.00", "Bebidas|4|Aceite|3.00|11.00|26.00",
                     "Panadería|2|Pan|1.00|2.50|2.50", "Panadería|2|Pan blanco|-1.00|2.50|-2.50"}));
    // The variables carry the period with its times, from the first second to the last, though the
    // caller passes dates only.
    EXPECT_EQ(d.variable(QStringLiteral("Fecha1")).toString(), QStringLiteral("01/11/2026 00:00:00"));
    EXPECT_EQ(d.variable(QStringLiteral("Fecha2")).toString(), QStringLiteral("30/11/2026 23:59:59"));
}

QUVO_MOTORES(RepMovimientosAlmacenTest);

} // namespace
