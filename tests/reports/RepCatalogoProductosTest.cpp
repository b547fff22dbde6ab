/*
 * Checks the product catalogue report, the product export and the text file made from that export
 * for scales. The tests share one set of eight products that mixes families, kinds, tax settings,
 * missing barcodes and missing prices. The catalogue is checked through its dataset and its report
 * variables, the export through its columns and order, and the scale file byte by byte. Tax rules
 * differ between the catalogue and the scale file, so the same product can carry two prices.
 */
#include "reports/RepCatalogoProductos.h"
#include "DatosPrueba.h"
#include "ExistenciasMes.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepCatalogoProductosTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirExistenciasMes(ctx->cnn);
    }
};

// A column that was not asked for holds 0.01, which keeps it apart from a requested level without
// a price, 0.00, and from a requested cost that is unknown, null. Refresco shows the tax at work:
// 10.00 × 1.16 = 11.60. With SinIVA the IEPS goes too, so Aceite reads 100.00 and not 108.00.
TEST_P(RepCatalogoProductosTest, LosPreciosLlevanLosImpuestosPedidosYLosNoPedidosValenUnCentavo) {
    using O = TFiltroCatalogoProductos::TOrden;
    struct Caso {
        const char* que;
        // Index 0 stands for Precio1, so each position is one less than the level it asks for.
        std::array<bool, 5> precios;
        bool costo, sinIva;
        O orden;
        QList<qint64> familias;
        QStringList productos;
        QStringList variables; // Costo, Precio1 … Precio5
    };
    // Only the first three price levels are compared as columns; levels 4 and 5 are covered just
    // by the variables.
    const QStringList campos{"Fam", "Id", "Nombre", "precioreal", "precioreal2", "precioreal3", "costoreal"};
    const Caso casos[] = {
        // Raw materials (Levadura) never appear; inactive products and composites do.
        {"nada pedido",
         {},
         false,
         false,
         O::Nombre,
         {1, 2},
         {"Bebidas|4|Aceite|0.01|0.01|0.01|0.01", "Bebidas|6|Canasta|0.01|0.01|0.01|0.01",
          "Bebidas|8|Jalapeño|0.01|0.01|0.01|0.01", "Bebidas|1|Refresco|0.01|0.01|0.01|0.01",
          "Panadería|7|Entrega|0.01|0.01|0.01|0.01", "Panadería|2|Pan|0.01|0.01|0.01|0.01"},
         {"0", "0", "0", "0", "0", "0"}},
        // IEPS and, for a taxable product, IVA on top: 100 × 1.08 × 1.16 = 125.28; Canasta bears
        // IEPS only and Pan nothing. A level never priced holds 0. The cost never carries
        // taxes.
        {"precios 1 y 2 con impuestos y costo",
         {true, true, false, false, false},
         true,
         false,
         O::Nombre,
         {1, 2},
         {"Bebidas|4|Aceite|125.28|0.00|0.01|58.00", "Bebidas|6|Canasta|54.00|0.00|0.01|null",
          "Bebidas|8|Jalapeño|14.50|0.00|0.01|null", "Bebidas|1|Refresco|11.60|10.44|0.01|5.00",
          "Panadería|7|Entrega|34.80|0.00|0.01|null", "Panadería|2|Pan|5.00|0.00|0.01|2.50"},
         {"1", "1", "1", "0", "0", "0"}},
        {"sin IVA",
         {true, false, false, false, false},
         false,
         true,
         O::Nombre,
         {1},
         {"Bebidas|4|Aceite|100.00|0.01|0.01|0.01", "Bebidas|6|Canasta|50.00|0.01|0.01|0.01",
          "Bebidas|8|Jalapeño|12.50|0.01|0.01|0.01", "Bebidas|1|Refresco|10.00|0.01|0.01|0.01"},
         {"0", "1", "0", "0", "0", "0"}},
        {"una familia por Id",
         {},
         false,
         false,
         O::Id,
         {2},
         {"Panadería|2|Pan|0.01|0.01|0.01|0.01", "Panadería|7|Entrega|0.01|0.01|0.01|0.01"},
         {"0", "0", "0", "0", "0", "0"}},
        // A product without barcode comes first.
        {"por código de barras",
         {},
         false,
         false,
         O::CodigoDeBarras,
         {1},
         {"Bebidas|6|Canasta|0.01|0.01|0.01|0.01", "Bebidas|1|Refresco|0.01|0.01|0.01|0.01",
          "Bebidas|4|Aceite|0.01|0.01|0.01|0.01", "Bebidas|8|Jalapeño|0.01|0.01|0.01|0.01"},
         {"0", "0", "0", "0", "0", "0"}},
    };
    for (const Caso& c : casos) {
        TFiltroCatalogoProductos f;
        f.Precios = c.precios;
        f.Costo = c.costo;
        f.SinIVA = c.sinIva;
        f.Orden = c.orden;
        f.Familias = c.familias;
        // A percentage, not a factor: 16 makes the 1.16 behind the expected prices.
        f.IVA = 16;
        ReportData d;
        DatosCatalogoProductos(*ctx, f, d);
        EXPECT_EQ(filas(d, "FDProductos", campos), c.productos) << c.que;
        QStringList variables;
        // The order of these names must match the order of the values in each case, since the two
        // lists are compared position by position.
        for (const char* v : {"Costo", "Precio1", "Precio2", "Precio3", "Precio4", "Precio5"})
            variables << d.variable(QString::fromLatin1(v)).toString();
        EXPECT_EQ(variables, c.variables) << c.que;
        // Stops the test when the dataset is missing, because the next check dereferences the
        // pointer.
        ASSERT_TRUE(d.dataset(QStringLiteral("FDDatosEmpresa")));
        EXPECT_GE(d.dataset(QStringLiteral("FDDatosEmpresa"))->fieldIndex(QStringLiteral("NombreEmpresa")),
                  0);
    }
}

// The export keeps rows the catalogue leaves out: Levadura, a raw material, and Galletas, which
// has neither family nor supplier and so shows null in both columns.
TEST_P(RepCatalogoProductosTest, LaExportacionListaTodoConSuTipoYSuOrden) {
    const QStringList campos{"Id", "TipoprodSI", "GravSINO", "NomFam", "NomProv"};
    // Every product, inactive ones and raw materials included; services and any other kind are "I".
    EXPECT_EQ(filas(ProductosExportacion(*ctx, TOrdenExportacion::Id), campos),
              QStringList({"1|U|Si|Bebidas|Distribuidora Norte", "2|U|No|Panadería|Abarrotes Sur",
                           "3|U|Si|null|null", "4|U|Si|Bebidas|Distribuidora Norte",
                           "5|I|No|Panadería|Abarrotes Sur", "6|C|No|Bebidas|Distribuidora Norte",
                           "7|I|Si|Panadería|Abarrotes Sur", "8|F|Si|Bebidas|Abarrotes Sur"}));
    // By family, the product without one comes first, then Bebidas and Panadería, with Ids
    // ascending inside each: 1, 4, 6, 8 and 2, 5, 7.
    const std::pair<TOrdenExportacion, QStringList> ordenes[] = {
        {TOrdenExportacion::Nombre, {"4", "6", "7", "3", "8", "5", "2", "1"}},
        {TOrdenExportacion::Familia, {"3", "1", "4", "6", "8", "2", "5", "7"}}};
    for (const auto& [orden, ids] : ordenes)
        EXPECT_EQ(filas(ProductosExportacion(*ctx, orden), {"Id"}), ids);
}

TEST_P(RepCatalogoProductosTest, ElArchivoDeBasculasEsAnsiConCrLfYPreciosConIvaEnNumeroGeneral) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("exportacion.txt"));
    // Keeps the last count the callback reported, which must end at the number of products.
    int avance = 0;
    // A workstation that writes decimals with a comma still gives the scales a point.
    const QLocale antes;
    // The default locale belongs to the whole process, so it is put back right after the file is
    // written and before any check. The lines have to be built while it is German, or the test
    // would not prove that the decimal point is kept.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EscribirArchivoBascula(ruta, LineasBascula(ProductosExportacion(*ctx, TOrdenExportacion::Id), 16,
                                               [&avance](int hechos) { avance = hechos; }));
    QLocale::setDefault(antes);
    EXPECT_EQ(avance, 8);
    // IVA on every product, taxable or not; no barcode leaves its field empty between its tabs.
    const QByteArray esperado = "\tPLU\t1\t1\t7501000000011\tRefresco\t11.6\t1\t10\r\n"
                                "\tPLU\t2\t2\t7501000000028\tPan\t5.8\t1\t10\r\n"
                                "\tPLU\t3\t3\t1\tGalletas\t23.2\t1\t10\r\n"
                                "\tPLU\t4\t4\t7501000000042\tAceite\t116\t1\t10\r\n"
                                "\tPLU\t5\t5\t7501000000059\tLevadura\t9.28\t1\t10\r\n"
                                "\tPLU\t6\t6\t\tCanasta\t58\t1\t10\r\n"
                                "\tPLU\t7\t7\t7501000000073\tEntrega\t34.8\t1\t10\r\n"
                                "\tPLU\t8\t8\t7501000000080\tJalape\xF1o\t14.5\t1\t10\r\n";
    // Opened without text mode, so Qt leaves the line ends alone and the comparison sees the real
    // CR LF pairs, as well as the single byte F1 for the ñ.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), esperado);

    // A folder that does not exist is an error the user reads, never a silent success.
    EXPECT_THROW(EscribirArchivoBascula(dir.filePath(QStringLiteral("no/existe.txt")), {QStringLiteral("x")}),
                 platform::report::ReportError);
}

QUVO_MOTORES(RepCatalogoProductosTest);

} // namespace
