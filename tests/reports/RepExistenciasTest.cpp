/*
 * Checks the stock report in its views by family, by supplier and by warehouse, and the restocking
 * report built on the same products. The tests go through tables of cases: each case becomes a
 * filter, the report function fills a ReportData, and the rows are compared in order. The dataset
 * and its column names change with the view, so the tests choose them from the same flags that
 * build the filter.
 */
#include "reports/RepExistencias.h"
#include "DatosPrueba.h"
#include "ExistenciasMes.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepExistenciasTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirExistenciasMes(ctx->cnn);
    }
};

TEST_P(RepExistenciasTest, CadaVistaListaLasExistenciasActivasConSusFiltros) {
    using O = TFiltroExistencias::TOrden;
    struct Caso {
        const char* que;
        // Without a value the stock is that of the main store, reported as "Principal"; with one
        // it is that of the given warehouse.
        std::optional<qint64> almacen;
        bool porProveedor;
        O orden;
        QList<qint64> familias;
        std::array<bool, 4> filtros; // sin 0, sin negativos, solo 0, solo negativos
        QStringList productos;       // group|Id|stock|cost without IVA
    };
    // An empty filtros turns the four flags off. The combined filters only remove rows: from the
    // five products of the first case, dropping zeros and negatives leaves the three with 28, 5
    // and 3.
    const Caso casos[] = {
        // Composite (Canasta) and inactive (Jalapeño) products never appear; the raw material and
        // the service do. Cost without IVA only for taxable products: 5 / 1.16, 58 / 1.16.
        {"todo",
         {},
         false,
         O::Id,
         {1, 2},
         {},
         {"Bebidas|1|28.00|4.31", "Bebidas|4|5.00|50.00", "Panadería|2|0.00|2.50", "Panadería|5|3.00|4.00",
          "Panadería|7|-1.00|null"}},
        {"sin ceros ni negativos",
         {},
         false,
         O::Id,
         {1, 2},
         {true, true, false, false},
         {"Bebidas|1|28.00|4.31", "Bebidas|4|5.00|50.00", "Panadería|5|3.00|4.00"}},
        {"solo ceros", {}, false, O::Id, {1, 2}, {false, false, true, false}, {"Panadería|2|0.00|2.50"}},
        {"solo negativos", {}, false, O::Id, {2}, {false, false, false, true}, {"Panadería|7|-1.00|null"}},
        // An empty part number comes first.
        {"por código parte",
         {},
         false,
         O::CodigoParte,
         {1, 2},
         {},
         {"Bebidas|4|5.00|50.00", "Bebidas|1|28.00|4.31", "Panadería|5|3.00|4.00", "Panadería|7|-1.00|null",
          "Panadería|2|0.00|2.50"}},
        // Another warehouse: its stock, and only the products with a row there (a row of 0 counts).
        {"bodega",
         1,
         false,
         O::Nombre,
         {1, 2},
         {},
         {"Bebidas|4|-1.00|50.00", "Bebidas|1|7.00|4.31", "Panadería|2|0.00|2.50"}},
        {"bodega sin ceros",
         1,
         false,
         O::Nombre,
         {1, 2},
         {true, false, false, false},
         {"Bebidas|4|-1.00|50.00", "Bebidas|1|7.00|4.31"}},
        {"por proveedor",
         {},
         true,
         O::Id,
         {1, 2},
         {},
         {"Abarrotes Sur|2|0.00|2.50", "Abarrotes Sur|5|3.00|4.00", "Abarrotes Sur|7|-1.00|null",
          "Distribuidora Norte|1|28.00|4.31", "Distribuidora Norte|4|5.00|50.00"}},
        {"por proveedor en otro almacén", 2, true, O::Id, {1, 2}, {}, {"Abarrotes Sur|2|3.00|2.50"}},
    };
    for (const Caso& c : casos) {
        TFiltroExistencias f;
        f.Almacen = c.almacen;
        // Set in every case, even without a warehouse, so that the check for "Principal" below
        // also shows that this name is ignored when Almacen is empty.
        f.NombreAlmacen = QStringLiteral("Bodega");
        f.PorProveedor = c.porProveedor;
        f.Orden = c.orden;
        f.Familias = c.familias;
        f.Sin0 = c.filtros[0];
        f.SinNegativo = c.filtros[1];
        f.Solo0 = c.filtros[2];
        f.SoloNegativo = c.filtros[3];
        // A percentage, not a factor: 16 makes the report divide a taxable cost by 1.16.
        f.IVA = 16;
        ReportData d;
        DatosExistencias(*ctx, f, d);
        const QString grupo = c.porProveedor ? QStringLiteral("provnom") : QStringLiteral("B.Nombre");
        // Only the family view of the main store qualifies the product id; the other views deliver
        // it as plain Id. Reading the wrong name would not find the column.
        const QString id = c.porProveedor || c.almacen ? QStringLiteral("Id") : QStringLiteral("A.Id");
        EXPECT_EQ(
            filas(d, c.porProveedor ? "DSXProveedor" : "FDInventarios", {grupo, id, "Existencia", "SinIVA"}),
            c.productos)
            << c.que;
        EXPECT_EQ(d.variable(QStringLiteral("almacen")).toString(),
                  c.almacen ? QStringLiteral("Bodega") : QStringLiteral("Principal"))
            << c.que;
    }
}

TEST_P(RepExistenciasTest, LaVistaPorFamiliaEntregaAmbasTablasConSusAlias) {
    // Runs with and without a warehouse because both variants fill FDInventarios and must offer
    // the same names. The product id is left out of the list below since its name differs between
    // them.
    for (const std::optional<qint64> almacen : {std::optional<qint64>(), std::optional<qint64>(1)}) {
        TFiltroExistencias f;
        f.Almacen = almacen;
        f.Familias = {1};
        ReportData datos;
        DatosExistencias(*ctx, f, datos);
        const platform::report::Dataset* d = datos.dataset(QStringLiteral("FDInventarios"));
        ASSERT_TRUE(d);
        for (const char* campo : {"A.Nombre", "B.Nombre", "famnom", "Porcentaje", "MostrarVenGra",
                                  "CodigoDeBarras", "Minimo", "Maximo", "Existencia", "SinIVA"})
            EXPECT_GE(d->fieldIndex(QString::fromLatin1(campo)), 0) << campo;
        // Product and family both have a Nombre, so the unqualified name must not exist.
        EXPECT_LT(d->fieldIndex(QStringLiteral("Nombre")), 0);
        // Despite its name, famnom holds the id of the family, here the 1 asked for in the filter.
        EXPECT_EQ(d->value(0, QStringLiteral("famnom")).toInt(), 1);
    }
}

TEST_P(RepExistenciasTest, ElResurtidoSugiereHastaElMaximoOElMinimoYCuentaLasVentas) {
    struct Caso {
        const char* que;
        bool porProveedor;
        // Supplier ids when porProveedor is set, family ids otherwise.
        QList<qint64> ids;
        // minimo fills up to the minimum instead of the maximum. With estadisticas off the sales
        // columns are 0.00; with it on, a product without sales shows null, so the two cases can
        // be told apart.
        bool minimo, estadisticas;
        QStringList productos; // nombreprov|Id|CompraSug|Ventas7d|Ventas30d|Ventas90d
    };
    // Canasta (composite), Entrega (service), Jalapeño (inactive) and Galletas (maximum 0) never
    // appear. Aceite, at its minimum, gets 5 up to the maximum and 0 up to the minimum.
    const Caso casos[] = {
        {"máximo por familia",
         false,
         {1, 2},
         false,
         false,
         {"Bebidas|4|5.00|0.00|0.00|0.00", "Bebidas|1|22.00|0.00|0.00|0.00",
          "Panadería|5|17.00|0.00|0.00|0.00", "Panadería|2|10.00|0.00|0.00|0.00"}},
        {"mínimo por familia",
         false,
         {1, 2},
         true,
         false,
         {"Bebidas|4|0.00|0.00|0.00|0.00", "Bebidas|1|2.00|0.00|0.00|0.00", "Panadería|5|2.00|0.00|0.00|0.00",
          "Panadería|2|5.00|0.00|0.00|0.00"}},
        // Sales after now minus 7, 30 and 90 days, later ones included; none gives nothing.
        {"un proveedor con estadísticas",
         true,
         {2},
         false,
         true,
         {"Abarrotes Sur|5|17.00|null|null|null", "Abarrotes Sur|2|10.00|5.00|7.00|7.00"}},
        {"otro proveedor con estadísticas",
         true,
         {1},
         false,
         true,
         {"Distribuidora Norte|4|5.00|null|null|null", "Distribuidora Norte|1|22.00|1.00|7.00|7.00"}},
    };
    // The suggestion is the target less the stock. Refresco has 28 in stock and gets 22.00 up to a
    // maximum of 50, or 2.00 up to a minimum of 30.
    for (const Caso& c : casos) {
        ReportData d;
        // The reference moment is passed in, so the result does not depend on the day of the run.
        // From 30 November at 18:00 the three windows open on 23 November, 31 October and 1
        // September at that same hour. They are nested, so a sale of the last week counts in all
        // three columns.
        DatosResurtido(
            *ctx,
            {c.porProveedor, c.ids, c.minimo, c.estadisticas, QDateTime(QDate(2026, 11, 30), QTime(18, 0))},
            d);
        // nombreprov carries the family name when the report goes by family, so one set of columns
        // serves both groupings.
        EXPECT_EQ(
            filas(d, "FDResurtido", {"nombreprov", "Id", "CompraSug", "Ventas7d", "Ventas30d", "Ventas90d"}),
            c.productos)
            << c.que;
    }
}

QUVO_MOTORES(RepExistenciasTest);

} // namespace
