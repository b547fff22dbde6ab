// The products import from a workbook written as a spreadsheet program saves it: its three
// modes, names of families and suppliers, the counter, and a failed run keeping nothing.
#include "admin/ImportaProductos.h"
#include "LibroXlsPrueba.h"
#include "platform/db/Sql.h"
#include "products/BusquedaProductos.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/ProxyCorte.h"

#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

namespace {

using prueba::HojaXlsPrueba;

class ImportaProductos : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje) VALUES (3, 'Lácteos', 30), "
                           "(4, '50 y más', 30)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre) VALUES (7, 'Lala')"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras, Costo, Precio1, Existencia, "
            "Familia, Proveedor, Minimo, Maximo, UnidadSAT, Grabable) VALUES "
            "(40, 'Leche entera', 'ABC-1', 12.5, 20, 8, 3, 7, 2, 30, 'XBX', TRUE)"));
    }
    // The sheet every case reads: an unmapped "Costo" column beside the mapped ones.
    THojaXls hoja(const QList<QVariantList>& filas) {
        QList<QVariantList> todas{{QStringLiteral("Nombre"), QStringLiteral("Codigo"),
                                   QStringLiteral("Precio"), QStringLiteral("Familia"),
                                   QStringLiteral("Costo"), QStringLiteral("Tipo"), QStringLiteral("Unidad"),
                                   QStringLiteral("Id")}};
        todas += filas;
        return prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("productos.xls")),
                                     {QStringLiteral("Catálogo"), todas});
    }
    static TMapeoImportacion mapeo(bool conId = false) {
        TMapeoImportacion m{{QStringLiteral("TxtProducto"), 0}, {QStringLiteral("txtcodigobarras"), 1},
                            {QStringLiteral("txtprecio"), 2},   {QStringLiteral("txtfamilia"), 3},
                            {QStringLiteral("TxtTipo"), 5},     {QStringLiteral("TxtUnidad"), 6}};
        if (conId)
            m.insert(QStringLiteral("TxtId"), 7);
        return m;
    }
    std::string producto(qint64 id) {
        const auto r = platform::db::first(
            ctx->cnn,
            QStringLiteral("SELECT P.Nombre, P.CodigoDeBarras, P.Precio1, P.Costo, P.Existencia, F.Nombre, "
                           "P.Proveedor, P.Minimo, P.Maximo, P.TipoProducto, P.UnidadSAT, P.Grabable "
                           "FROM Tbl_App_Productos P LEFT JOIN Tbl_App_Familias F ON F.Id = P.Familia "
                           "WHERE P.Id = :id"),
            {{QStringLiteral("id"), id}});
        if (!r)
            return "-";
        // Numbers as numbers and yes/no as 1/0, whatever the engine hands back.
        QStringList v;
        for (int i = 0; i < r->count(); ++i) {
            const QVariant x = r->value(i);
            if (i == 11)
                v << QString::number(x.toBool());
            else if (QList<int>{2, 3, 4, 6, 7, 8, 9}.contains(i))
                v << QString::number(x.toDouble());
            else
                v << x.toString();
        }
        return v.join(u'|').toStdString();
    }
    qint64 consecutivoFamilias() {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 1"))
            .toLongLong();
    }
    qint64 contador() {
        return valor(QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toLongLong();
    }
    QStringList nombres(const char* tabla) {
        QStringList r;
        for (const QVariantList& f :
             platform::db::rowValues(ctx->cnn, QStringLiteral("SELECT Nombre FROM ") + QLatin1String(tabla) +
                                                   QStringLiteral(" ORDER BY Id")))
            r << f.at(0).toString();
        return r;
    }
    // The statement of the schema that fills `tabla` (a table of the products' pieces) when empty.
    QString llenado(const QString& tabla) {
        const schema::Table& t = *schema::findTable(QStringLiteral("Tbl_App_Productos"));
        for (const QString& s : schema::tableStatements(t, ctx->cnn.dialect()))
            if (s.startsWith(QLatin1String("INSERT")) && s.contains(" INTO " + tabla + " ("))
                return s;
        ADD_FAILURE() << "no statement fills " << tabla.toStdString();
        return {};
    }
    QTemporaryDir dir;
};

// A stored product found by its barcode (whole, case ignored) takes the mapped columns only:
// its cost, which is in the sheet but not chosen, its name and its stock stay.
// Two workstations import at once: the second waits until the first is stored and numbers its new
// products after it, so both complete.
TEST_P(ImportaProductos, DosImportacionesALaVezTerminanAmbas) {
    using namespace platform::db;
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file takes one writer at a time already";
    const THojaXls primera = prueba::hojaXlsPrueba(
        dir.filePath(QStringLiteral("a.xls")),
        {QStringLiteral("Catálogo"),
         {{QStringLiteral("Nombre")}, {QStringLiteral("Pan")}, {QStringLiteral("Sal")}}});
    const THojaXls segunda = prueba::hojaXlsPrueba(
        dir.filePath(QStringLiteral("b.xls")),
        {QStringLiteral("Catálogo"),
         {{QStringLiteral("Nombre")}, {QStringLiteral("Té")}, {QStringLiteral("Miel")}}});
    const TMapeoImportacion soloNombre{{QStringLiteral("TxtProducto"), 0}};
    std::promise<qint64> pid;
    std::atomic<bool> terminada{false};
    TResultadoImportaExcel otra;
    std::thread estacion;
    // The other workstation starts while the first import is under way, and goes on until it waits
    // on the first or is done.
    const auto avance = [&](int) {
        if (estacion.joinable())
            return;
        estacion = std::thread([&] {
            TContexto suyo;
            suyo.cnn.open(ctx->cnn.target());
            suyo.CnnCom.open(ctx->CnnCom.target());
            suyo.CnnAne.open(ctx->CnnAne.target());
            pid.set_value(scalar(suyo.cnn, QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
            otra = TImportaProductos(suyo).Importar(segunda, soloNombre, TModoImportacion::AgregarTodo);
            terminada = true;
        });
        const qint64 suyo = pid.get_future().get();
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        while (!terminada &&
               !first(admin,
                      QStringLiteral(
                          "SELECT 1 FROM pg_stat_activity WHERE pid = :pid AND wait_event_type = 'Lock'"),
                      {{QStringLiteral("pid"), suyo}}))
            QThread::yieldCurrentThread();
    };
    const TResultadoImportaExcel una =
        TImportaProductos(*ctx).Importar(primera, soloNombre, TModoImportacion::AgregarTodo, avance);
    ASSERT_TRUE(estacion.joinable());
    estacion.join();
    EXPECT_TRUE(una.Completo) << una.Mensaje.toStdString();
    EXPECT_TRUE(otra.Completo) << otra.Mensaje.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT Id) FROM Tbl_App_Productos WHERE Nombre IN ('Pan', "
                                   "'Sal', 'Té', 'Miel')"))
                  .toInt(),
              4);
}

// The server goes away in the middle of an import: no line of the sheet is blamed; the user reads
// that the connection was lost, that nothing was stored, and to run it again.
TEST_P(ImportaProductos, UnaImportacionSinServidorDiceQueNoSeGuardoNada) {
    const THojaXls h = hoja({{QStringLiteral("Pan"), QStringLiteral("7501"), 10},
                             {QStringLiteral("Sal"), QStringLiteral("7502"), 12}});
    std::unique_ptr<prueba::BaseFuera> fuera;
    const TResultadoImportaExcel r =
        TImportaProductos(*ctx).Importar(h, mapeo(), TModoImportacion::AgregarTodo, [&](int) {
            if (!fuera)
                fuera = std::make_unique<prueba::BaseFuera>(ctx->cnn);
        });
    fuera.reset();
    EXPECT_FALSE(r.Completo);
    EXPECT_EQ(r.Mensaje, QStringLiteral("Se perdió la conexión con la base de datos durante la importación y "
                                        "no se guardó ningún dato de ella. Revisa la red y el servidor, y "
                                        "vuelve a ejecutar la importación."));
    ctx->cnn.reopen();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
}

TEST_P(ImportaProductos, ActualizarCambiaSoloLasColumnasElegidasYAgregaLasNuevas) {
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Productos = 3"));
    const THojaXls h = hoja({
        {QStringLiteral("Leche light"), QStringLiteral("abc-1"), 22.5, QStringLiteral("LÁCTEOS"), 99,
         QVariant(), QVariant(), QVariant()},
        {QStringLiteral("Crema ácida"), QStringLiteral("ABC"), 31, QStringLiteral("50%"), 99,
         QStringLiteral(" F "), QStringLiteral("KGM"), QVariant()},
        {QStringLiteral("Sin código"), QVariant(), 5, QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant()},
        {QVariant(), QStringLiteral("XYZ"), 5, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    });
    const qint64 familia = consecutivoFamilias();
    const TResultadoImportaExcel r =
        TImportaProductos(*ctx).Importar(h, mapeo(), TModoImportacion::Actualizar);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Agregados, 1);
    EXPECT_EQ(producto(40), "Leche entera|abc-1|22.5|12.5|8|Lácteos|7|2|30|1|XBX|1");
    // "50%" is a name of its own, not a pattern that finds "50 y más".
    EXPECT_EQ(producto(41), "Crema ácida|ABC|31|0|0|50%|7|5|10|2|KGM|0");
    EXPECT_EQ(valor(QStringLiteral("SELECT Id FROM Tbl_App_Familias WHERE Nombre = '50%'")).toLongLong(),
              familia);
    EXPECT_EQ(contador(), 42);
    // The price change is in the product's history, as an edit in the catalogue leaves it.
    EXPECT_TRUE(valor(QStringLiteral("SELECT Id FROM Tbl_Hist_PreciosyCostos WHERE Producto = 40 AND "
                                     "Tipo = 'Precio 1' AND Valor = 22.5"))
                    .isValid());
}

// Delete all empties the catalogue in the run's transaction and numbers the new products after
// the old ones, so the old ones' history names nobody new; an Id column still gives the Id.
TEST_P(ImportaProductos, BorrarTodoNumeraDespuesDeLosAnterioresYPreparaProveedorYFamilia) {
    TMapeoImportacion m = mapeo(true);
    m.remove(QStringLiteral("txtfamilia"));
    const THojaXls h = hoja({
        {QStringLiteral("Queso"), QStringLiteral("Q1"), 50, QVariant(), QVariant(), QStringLiteral("f"),
         QStringLiteral("NOEXISTE"), QVariant()},
        {QStringLiteral("Yogur"), QStringLiteral("Y1"), 15, QVariant(), QVariant(), QVariant(), QVariant(),
         500},
    });
    const TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(h, m, TModoImportacion::BorrarTodo);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Agregados, 2);
    EXPECT_EQ(producto(40), "-");
    EXPECT_EQ(producto(41), QStringLiteral("Queso|Q1|50|0|0|Familia 1|%1|5|10|1|H87|1")
                                .arg(valor(QStringLiteral("SELECT Id FROM Tbl_App_Proveedores")).toString())
                                .toStdString());
    EXPECT_EQ(producto(500).substr(0, 6), "Yogur|");
    EXPECT_EQ(nombres("Tbl_App_Proveedores"), QStringList{QStringLiteral("Proveedor 1")});
    EXPECT_EQ(nombres("Tbl_App_Familias"), QStringList{QStringLiteral("Familia 1")});
    EXPECT_EQ(contador(), 501);
}

// Add all ignores the Id column and numbers after the highest of the counter and the catalogue.
TEST_P(ImportaProductos, AgregarTodoIgnoraLaColumnaIdYToleraElMismoCodigo) {
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Productos = 60"));
    const THojaXls h = hoja({
        {QStringLiteral("Leche entera"), QStringLiteral("ABC-1"), 21, QStringLiteral("lácteos"), QVariant(),
         QStringLiteral("I"), QVariant(), 40},
    });
    const TResultadoImportaExcel r =
        TImportaProductos(*ctx).Importar(h, mapeo(true), TModoImportacion::AgregarTodo);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(producto(40), "Leche entera|ABC-1|20|12.5|8|Lácteos|7|2|30|1|XBX|1");
    EXPECT_EQ(producto(60), "Leche entera|ABC-1|21|0|0|Lácteos|7|5|10|4|H87|1");
    EXPECT_EQ(contador(), 61);
}

// A new product's price level the sheet leaves empty gets what the product card gives it: the
// cost before taxes raised by the level's margin, or level 1's price without a cost; never 0,
// which the counter would sell at. A stored product keeps its levels.
TEST_P(ImportaProductos, LosNivelesQueLaHojaNoDaTomanLoQueLesDaLaFicha) {
    ctx->ConfIVA = 16;
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio2 = 18, Precio3 = 17 WHERE Id = 40"));
    TMapeoImportacion m = mapeo();
    m.insert(QStringLiteral("TxtCosto"), 4);
    m.insert(QStringLiteral("txtprecio3"), 7);
    const THojaXls h = hoja({
        {QStringLiteral("Queso"), QStringLiteral("Q1"), 50, QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant()},
        // A new product of an update is not taxable: its cost is its cost before taxes.
        {QStringLiteral("Yogur"), QStringLiteral("Y1"), 15, QVariant(), 10, QVariant(), QVariant(), 13},
        {QStringLiteral("Leche entera"), QStringLiteral("ABC-1"), 21, QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant()},
    });
    const TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(h, m, TModoImportacion::Actualizar);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    const auto niveles = [this](const QString& nombre) {
        QStringList v;
        for (const QVariant& x :
             platform::db::rowValues(ctx->cnn,
                                     QStringLiteral("SELECT Precio1, Precio2, Precio3, Precio4, Precio5 FROM "
                                                    "Tbl_App_Productos WHERE Nombre = :n"),
                                     {{QStringLiteral("n"), nombre}})
                 .value(0))
            v << QString::number(x.toDouble());
        return v.join(u'|').toStdString();
    };
    EXPECT_EQ(niveles(QStringLiteral("Queso")), "50|50|50|50|50");
    // No margin: level 1's price, never the bare cost.
    EXPECT_EQ(niveles(QStringLiteral("Yogur")), "15|15|13|15|15");
    EXPECT_EQ(niveles(QStringLiteral("Leche entera")), "21|18|17|0|0");
}

// A cell that is not a number stops the run at its line and column; nothing of the run stays,
// not even the deletions, and the counter is as it was: it never goes back.
TEST_P(ImportaProductos, UnaCeldaMalaDetieneTodoYNoDejaNada) {
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Productos = 999"));
    const THojaXls h = hoja({
        {QStringLiteral("Queso"), QStringLiteral("Q1"), 50, QStringLiteral("Quesos"), QVariant(), QVariant(),
         QVariant(), QVariant()},
        {QStringLiteral("Yogur"), QStringLiteral("Y1"), QStringLiteral("quince"), QVariant(), QVariant(),
         QVariant(), QVariant(), QVariant()},
    });
    for (TModoImportacion modo : {TModoImportacion::BorrarTodo, TModoImportacion::AgregarTodo}) {
        const TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(h, mapeo(), modo);
        EXPECT_FALSE(r.Completo);
        EXPECT_EQ(r.Mensaje.toStdString(),
                  std::string("Proceso interrumpido por error provocado en linea: 3\n"
                              "La columna \"Precio\" tiene \"quince\", que no es un número."));
        EXPECT_EQ(producto(40), "Leche entera|ABC-1|20|12.5|8|Lácteos|7|2|30|1|XBX|1");
        EXPECT_EQ(nombres("Tbl_App_Familias"),
                  (QStringList{QStringLiteral("Lácteos"), QStringLiteral("50 y más")}));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
        EXPECT_EQ(contador(), 999);
    }
}

// A row the database refuses (an Id the run already gave) stops the run at its line, and the rows
// saved before it go with the rest of the run: the saves are part of the run's one transaction.
TEST_P(ImportaProductos, UnGuardadoRechazadoDetieneTodoYNoDejaNada) {
    const THojaXls h = hoja({
        {QStringLiteral("Queso"), QStringLiteral("Q1"), 50, QStringLiteral("Quesos"), QVariant(), QVariant(),
         QVariant(), 500},
        {QStringLiteral("Yogur"), QStringLiteral("Y1"), 15, QVariant(), QVariant(), QVariant(), QVariant(),
         500},
    });
    const TResultadoImportaExcel r =
        TImportaProductos(*ctx).Importar(h, mapeo(true), TModoImportacion::BorrarTodo);
    EXPECT_FALSE(r.Completo);
    EXPECT_EQ(r.Agregados, 0);
    EXPECT_TRUE(
        r.Mensaje.startsWith(QStringLiteral("Proceso interrumpido por error provocado en linea: 3\n")))
        << r.Mensaje.toStdString();
    EXPECT_EQ(producto(40), "Leche entera|ABC-1|20|12.5|8|Lácteos|7|2|30|1|XBX|1");
    EXPECT_EQ(producto(500), "-");
    EXPECT_EQ(nombres("Tbl_App_Familias"),
              (QStringList{QStringLiteral("Lácteos"), QStringLiteral("50 y más")}));
    // Past every stored Id, and where it was: the run's one claim is given back whole.
    EXPECT_EQ(contador(), 41);
}

// A sheet of several blocks of rows finds each stored product as a row at a time would: one added
// a block before, one added just before in the same block, one found again in a later block, the
// barcode's case ignored; the last row for a product wins and each change leaves its history.
TEST_P(ImportaProductos, UnaHojaDeVariosBloquesEncuentraLoQueLasFilasAnterioresDejaron) {
    constexpr int kNuevos = 600; // a block of 512 and part of another
    QList<QVariantList> filas;
    const auto fila = [](const QString& nombre, const QString& barras, double precio) {
        return QVariantList{nombre,     barras,     precio,     QVariant(),
                            QVariant(), QVariant(), QVariant(), QVariant()};
    };
    for (int i = 1; i <= kNuevos; ++i)
        filas << fila(QStringLiteral("P %1").arg(i), QStringLiteral("B-%1").arg(i), i);
    filas[2] = fila(QStringLiteral("Leche light"), QStringLiteral("abc-1"), 22.5); // stored
    filas[529] = fila(QStringLiteral("Cinco"), QStringLiteral("b-5"), 99);         // a block before
    filas[541] = fila(QStringLiteral("Otro"), QStringLiteral("B-541"), 7);         // just before
    filas << fila(QStringLiteral("Leche"), QStringLiteral("ABC-1"), 23);           // found again
    const TResultadoImportaExcel r =
        TImportaProductos(*ctx).Importar(hoja(filas), mapeo(), TModoImportacion::Actualizar);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Agregados, kNuevos - 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), kNuevos - 2);
    const auto porBarras = [&](const char* barras) {
        return valor(QStringLiteral("SELECT Nombre || '|' || CAST(Precio1 AS VARCHAR(20)) FROM "
                                    "Tbl_App_Productos WHERE CodigoDeBarras = :b"),
                     {{QStringLiteral("b"), QString::fromLatin1(barras)}})
            .toString();
    };
    // A stored product keeps its name; its barcode takes the sheet's spelling.
    EXPECT_TRUE(porBarras("ABC-1").startsWith(QStringLiteral("Leche entera|23")))
        << porBarras("ABC-1").toStdString();
    EXPECT_TRUE(porBarras("b-5").startsWith(QStringLiteral("P 5|99"))) << porBarras("b-5").toStdString();
    EXPECT_TRUE(porBarras("B-541").startsWith(QStringLiteral("P 541|7"))) << porBarras("B-541").toStdString();
    const auto historia = [&](const QString& donde) {
        QList<double> v;
        for (const QVariantList& f :
             platform::db::rowValues(ctx->cnn, "SELECT H.Valor FROM Tbl_Hist_PreciosyCostos H JOIN "
                                               "Tbl_App_Productos P ON P.Id = H.Producto "
                                               "WHERE H.Tipo = 'Precio 1' AND " +
                                                   donde + " ORDER BY H.Id"))
            v << f.at(0).toDouble();
        return v;
    };
    EXPECT_EQ(historia(QStringLiteral("P.Id = 40")), (QList<double>{22.5, 22.5, 23, 23}));
    EXPECT_EQ(historia(QStringLiteral("P.CodigoDeBarras = 'b-5'")), (QList<double>{99, 99}));
    EXPECT_EQ(historia(QStringLiteral("P.CodigoDeBarras = 'B-541'")), (QList<double>{7, 7}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos")).toInt(), 8);
    EXPECT_EQ(contador(), 41 + kNuevos - 3);
}

// A row the database refuses in a later block is named by its own line, also when a bad cell
// follows it in the rows kept with it; nothing of the run stays.
TEST_P(ImportaProductos, UnGuardadoRechazadoEnOtroBloqueDiceSuLinea) {
    const struct {
        const char* caso;
        int celdaMala; // sheet row index with a price that is no number, or -1
    } casos[] = {{"alone", -1}, {"before a bad cell", 650}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<QVariantList> filas;
        for (int i = 0; i < 700; ++i)
            filas << QVariantList{QStringLiteral("P %1").arg(i),
                                  QStringLiteral("B-%1").arg(i),
                                  10,
                                  QVariant(),
                                  QVariant(),
                                  QVariant(),
                                  QVariant(),
                                  1000 + i};
        filas[600][7] = 1003; // the Id of a row written with the first block
        if (c.celdaMala >= 0)
            filas[c.celdaMala][2] = QStringLiteral("quince");
        const TResultadoImportaExcel r =
            TImportaProductos(*ctx).Importar(hoja(filas), mapeo(true), TModoImportacion::BorrarTodo);
        EXPECT_FALSE(r.Completo);
        EXPECT_TRUE(
            r.Mensaje.startsWith(QStringLiteral("Proceso interrumpido por error provocado en linea: 602\n")))
            << r.Mensaje.toStdString();
        EXPECT_EQ(producto(40), "Leche entera|ABC-1|20|12.5|8|Lácteos|7|2|30|1|XBX|1");
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
    }
}

// Every money, quantity, margin and stock-limit cell is held to the range the windows hold their
// boxes to; a number out of it stops the run at its line and column, and nothing of the run stays.
TEST_P(ImportaProductos, UnaCifraFueraDeRangoDetieneTodo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QString fuera = QStringLiteral("que no está entre 0.00 y 9,999,999,999.99.");
    const struct {
        int columna; // of the sheet below
        QVariant valor;
        QString detalle;
    } casos[] = {
        {2, -5.0, QStringLiteral("La columna \"Precio\" tiene \"-5\", ") + fuera},
        {2, 99999999999.0, QStringLiteral("La columna \"Precio\" tiene \"99999999999\", ") + fuera},
        {2, 1e300, QStringLiteral("La columna \"Precio\" tiene \"1e+300\", ") + fuera},
        {2, nan, QStringLiteral("La columna \"Precio\" tiene \"nan\", que no es un número.")},
        {2, inf, QStringLiteral("La columna \"Precio\" tiene \"inf\", que no es un número.")},
        {2, QStringLiteral("NaN"),
         QStringLiteral("La columna \"Precio\" tiene \"NaN\", que no es un número.")},
        {3, -100.0, QStringLiteral("La columna \"Costo\" tiene \"-100\", ") + fuera},
        {4, -5.0, QStringLiteral("La columna \"Existencia\" tiene \"-5\", ") + fuera},
        {5, 1e300,
         QStringLiteral("La columna \"Minimo\" tiene \"1e+300\", que no está entre 0 y 9999999999.")},
        {5, 2.5, QStringLiteral("La columna \"Minimo\" tiene \"2.5\", que no es un número entero.")},
        {6, -inf, QStringLiteral("La columna \"Ganancia\" tiene \"-inf\", que no es un número.")},
        {7, 0.0, QStringLiteral("La columna \"Id\" tiene \"0\", que no está entre 1 y 2147483647.")},
        {7, 99999999999.0,
         QStringLiteral("La columna \"Id\" tiene \"99999999999\", que no está entre 1 y 2147483647.")},
    };
    const QStringList titulos{QStringLiteral("Nombre"),     QStringLiteral("Codigo"),
                              QStringLiteral("Precio"),     QStringLiteral("Costo"),
                              QStringLiteral("Existencia"), QStringLiteral("Minimo"),
                              QStringLiteral("Ganancia"),   QStringLiteral("Id")};
    const TMapeoImportacion m{{QStringLiteral("TxtProducto"), 0},   {QStringLiteral("txtcodigobarras"), 1},
                              {QStringLiteral("txtprecio"), 2},     {QStringLiteral("TxtCosto"), 3},
                              {QStringLiteral("txtexistencia"), 4}, {QStringLiteral("TxtMinimo"), 5},
                              {QStringLiteral("TxtGananciaP1"), 6}, {QStringLiteral("TxtId"), 7}};
    for (const auto& c : casos) {
        QVariantList bien{QStringLiteral("Queso"), QStringLiteral("Q1"), 50, 30, 4, 2, 10, 500};
        QVariantList mal{QStringLiteral("Yogur"), QStringLiteral("Y1"), 15, 10, 3, 1, 10, 501};
        mal[c.columna] = c.valor;
        const THojaXls h = prueba::hojaXlsPrueba(
            dir.filePath(QStringLiteral("cifras.xls")),
            {QStringLiteral("Hoja"), {QVariantList(titulos.begin(), titulos.end()), bien, mal}});
        for (TModoImportacion modo : {TModoImportacion::BorrarTodo, TModoImportacion::Actualizar}) {
            const TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(h, m, modo);
            EXPECT_FALSE(r.Completo) << c.detalle.toStdString();
            EXPECT_EQ(r.Mensaje,
                      QStringLiteral("Proceso interrumpido por error provocado en linea: 3\n") + c.detalle);
            EXPECT_EQ(producto(40), "Leche entera|ABC-1|20|12.5|8|Lácteos|7|2|30|1|XBX|1");
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
        }
    }
}

// A text is stored whole without its control characters: a NUL inside it cuts nothing.
TEST_P(ImportaProductos, LosTextosSeGuardanEnterosSinCaracteresDeControl) {
    const QString conNul = QString(QStringLiteral("Crema") + QChar(0) + QStringLiteral(" ácida"));
    const THojaXls h = hoja({
        {QStringLiteral("Queso\x01 fresco\x1b"), QString(QStringLiteral("Q\x02") + u'1'), 50, QVariant(),
         QVariant(), QVariant(), QVariant(), QVariant()},
        {conNul, QStringLiteral("C1"), 30, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    });
    const TResultadoImportaExcel r =
        TImportaProductos(*ctx).Importar(h, mapeo(), TModoImportacion::AgregarTodo);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(producto(41).substr(0, 17), "Queso fresco|Q1|5");
    EXPECT_EQ(producto(42).substr(0, 19), "Crema ácida|C1|30|");
}

// The short-text pieces an import leaves are the ones the per-row triggers give for every text it
// writes, new or stored: letters outside ASCII, the two the searches fold and, on SQLite, a text
// past the pieces kept and one with a NUL, which only the database can tell. A failed run leaves none of
// its own, and the triggers work again after either.
TEST_P(ImportaProductos, LasPiezasCortasSonLasQueDanLosDisparadores) {
    const bool lite = GetParam() == platform::db::Engine::SQLite;
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET CodigoParte = :parte, CodigoOriginal = :original WHERE "
                       "Id = 40"),
        {{QStringLiteral("parte"), QString(QString(lite ? 300 : 200, u'Q') + QStringLiteral("Ǆz"))},
         {QStringLiteral("original"), QString::fromUtf8("Bolsa 2\u212A")}});
    if (lite)
        sql(QStringLiteral(
            "UPDATE Tbl_App_Productos SET CodigoProveedor = 'Nu' || char(0) || 'LO' WHERE Id = 40"));
    const auto piezas = [&] {
        QStringList r;
        for (const QVariantList& f : platform::db::rowValues(
                 ctx->cnn, QStringLiteral("SELECT Columna, Texto FROM Tbl_App_Productos_Cortos")))
            r << f.at(0).toString() + u'|' + f.at(1).toString();
        r.sort();
        return r.join(u'\n').toStdString();
    };
    // What the triggers give for the rows stored now, from an empty table.
    const auto deLosDisparadores = [&] {
        sql(QStringLiteral("DELETE FROM Tbl_App_Productos_Cortos"));
        sql(llenado(schema::shortTextTable(QStringLiteral("Tbl_App_Productos"))));
        return piezas();
    };
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos_Cortos"));
    const auto fila = [](const QString& nombre, const QString& barras) {
        return QVariantList{nombre, barras, 10, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    };
    TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(
        hoja({fila(QStringLiteral("Leche"), QStringLiteral("abc-1")),
              fila(QStringLiteral("Ñandú ÁBACO"), QStringLiteral("xY-9")),
              fila(QString::fromUtf8("Termo 5\u212A"), QStringLiteral("T5")),
              fila(QString::fromUtf8("Ca\u017Fq de té 😀x"), QStringLiteral("C\u017F"))}),
        mapeo(), TModoImportacion::Actualizar);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    const std::string importadas = piezas();
    EXPECT_EQ(importadas.find("CodigoParte|\n") != std::string::npos, lite); // no marker there
    EXPECT_NE(importadas.find("Nombre|5k\n"), std::string::npos);
    EXPECT_EQ(importadas, deLosDisparadores());

    r = TImportaProductos(*ctx).Importar(
        hoja({fila(QStringLiteral("Wj"), QStringLiteral("W1")),
              fila(QStringLiteral("Vv"), QStringLiteral("V1")),
              {QStringLiteral("Mala"), QStringLiteral("M1"), QStringLiteral("x"), QVariant(), QVariant(),
               QVariant(), QVariant(), QVariant()}}),
        mapeo(), TModoImportacion::Actualizar);
    EXPECT_FALSE(r.Completo);
    EXPECT_EQ(piezas(), importadas);
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (900, 'Zq')"));
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET CodigoDeBarras = 'Jh' WHERE Id = 900"));
    const std::string despues = piezas();
    EXPECT_NE(despues.find("Nombre|zq\n"), std::string::npos);
    EXPECT_NE(despues.find("CodigoDeBarras|jh"), std::string::npos);
    EXPECT_EQ(despues, deLosDisparadores());
}

// The first holder kept for each three-character piece of the names after an import is the one
// the schema's fill gives for the rows stored, whatever order the sheet brings them in and whichever
// of them (or of the products already stored) sorts first; the name searches then list what a plain
// walk of the names in order does. A failed run leaves none of its own, and the triggers work again.
TEST_P(ImportaProductos, LosPrimerosDeCadaPiezaSonLosQueDaElLlenado) {
    const QString primeros = schema::firstHoldersTable(QStringLiteral("Tbl_App_Productos"));
    const auto tabla = [&] {
        QStringList r;
        for (const QVariantList& f : platform::db::rowValues(ctx->cnn, "SELECT Texto, Nombre, Id FROM " +
                                                                           primeros + " ORDER BY Texto"))
            r << f.at(0).toString() + u'|' + f.at(1).toString() + u'|' + f.at(2).toString();
        return r.join(u'\n').toStdString();
    };
    const auto delLlenado = [&] {
        sql("DELETE FROM " + primeros);
        schema::fillFirstHolders(ctx->cnn, *schema::findTable(QStringLiteral("Tbl_App_Productos")));
        return tabla();
    };
    const auto enOrden = [&](const QString& texto) {
        QList<qint64> out;
        for (const QVariantList& f : platform::db::rowValues(
                 ctx->cnn,
                 QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE NombreBusqueda LIKE :p ORDER BY "
                                "Nombre, Id"),
                 {{QStringLiteral("p"), QString('%' + texto + '%')}}))
            out << f.at(0).toLongLong();
        return out;
    };
    const auto buscados = [&](const QString& texto) {
        TBusquedaProductos m(*ctx);
        m.setVentana(3);
        TCriterioBusqueda c;
        c.Nombre = texto;
        m.BuscarPorNombre(c);
        while (m.canFetchMore({}))
            m.fetchMore({});
        QList<qint64> out;
        for (int f = 0; f < m.rowCount(); ++f)
            out << m.valor(f, QStringLiteral("Id")).toLongLong();
        return out;
    };
    const auto fila = [](const char* nombre, const char* barras) {
        return QVariantList{QString::fromUtf8(nombre),
                            QString::fromLatin1(barras),
                            10,
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant()};
    };
    // Later rows sort first; some share pieces with the stored "Leche entera", before and after it.
    const struct {
        TModoImportacion modo;
        QList<QVariantList> filas;
        const char* orn; // the first holder of "orn" after the run
    } corridas[] = {
        {TModoImportacion::Actualizar,
         {fila("Tornillo zeta", "T1"), fila("Zapato entero", "Z1"), fila("Tornillo alfa", "T2"),
          fila("Crema entera", "C1"), fila("Arandela de TORNILLO", "A1"), fila("Jabón ÁCIDO", "J1"),
          fila("Termo 5\u212A", "K1")},
         "orn|Arandela de TORNILLO|"},
        {TModoImportacion::AgregarTodo,
         {fila("Ñandú tornillo", "N1"), fila("Ácido bórico", "B1"),
          fila("Abrazadera de tornillo entera", "A2"), fila("Tornillo alfa", "T3")},
         "orn|Abrazadera de tornillo entera|"},
    };
    for (const auto& c : corridas) {
        const TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(hoja(c.filas), mapeo(), c.modo);
        ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
        const std::string importados = tabla();
        EXPECT_NE(importados.find(c.orn), std::string::npos) << importados;
        EXPECT_EQ(importados, delLlenado());
        for (const char* texto : {"tornillo", "entera", "acido", "ent", "nand"})
            EXPECT_EQ(buscados(QString::fromUtf8(texto)), enOrden(QString::fromUtf8(texto))) << texto;
    }
    const std::string antes = tabla();
    const TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(
        hoja({fila("Aaa tornillo", "X1"),
              {QStringLiteral("Mala"), QStringLiteral("M1"), QStringLiteral("x"), QVariant(), QVariant(),
               QVariant(), QVariant(), QVariant()}}),
        mapeo(), TModoImportacion::Actualizar);
    EXPECT_FALSE(r.Completo);
    EXPECT_EQ(tabla(), antes);
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (900, 'Aaa tornillo')"));
    EXPECT_NE(tabla().find("orn|Aaa tornillo|900"), std::string::npos);
    EXPECT_EQ(tabla(), delLlenado());
}

// A formula cell is the value the spreadsheet program saved with it; one saved without a value
// stops the run at its line instead of giving a price of 0.
TEST_P(ImportaProductos, UnaFormulaValeLoQueGuardoLaHoja) {
    const auto formula = [](const char* f, std::optional<double> v = std::nullopt) {
        QVariantMap m{{QStringLiteral("formula"), QString::fromLatin1(f)}};
        if (v)
            m.insert(QStringLiteral("valor"), *v);
        return QVariant(m);
    };
    THojaXls h = hoja({
        {QStringLiteral("Queso"), QStringLiteral("Q1"), formula("20+22.5", 42.5), QVariant(), QVariant(),
         QVariant(), QVariant(), QVariant()},
    });
    TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(h, mapeo(), TModoImportacion::AgregarTodo);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(producto(41).substr(0, 14), "Queso|Q1|42.5|");

    h = hoja({
        {QStringLiteral("Yogur"), QStringLiteral("Y1"), 15, QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant()},
        {QStringLiteral("Crema"), QStringLiteral("C1"), formula("10*3"), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant()},
    });
    r = TImportaProductos(*ctx).Importar(h, mapeo(), TModoImportacion::AgregarTodo);
    EXPECT_FALSE(r.Completo);
    EXPECT_EQ(r.Mensaje, QStringLiteral("Proceso interrumpido por error provocado en linea: 3\n"
                                        "La columna \"Precio\" tiene una fórmula sin valor guardado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 2);
}

// Texts with a NUL are read whole from the workbook's shared strings, also where a string runs
// over into the next record, in one-byte and in two-byte characters.
TEST(LectorXlsTextos, LosTextosConNulSeLeenEnterosAunqueCrucenRegistros) {
    QTemporaryDir dir;
    QList<QVariantList> filas{{QStringLiteral("Texto"), QStringLiteral("Numero")}};
    QStringList textos;
    for (int i = 0; i < 400; ++i) {
        QString t = QStringLiteral("fila %1 ").arg(i) + QChar(0) + QString(150, u'x');
        if (i % 2)
            t += QStringLiteral("€");
        textos << t;
        filas << QVariantList{t, i};
    }
    const THojaXls h =
        prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("largo.xls")), {QStringLiteral("Hoja"), filas});
    ASSERT_EQ(h.Filas.size(), textos.size());
    for (int i = 0; i < textos.size(); ++i) {
        EXPECT_EQ(h.Filas.at(i).at(0).toString(), textos.at(i)) << i;
        EXPECT_EQ(h.Filas.at(i).at(1).toDouble(), i);
    }
}

TEST(ImportaProductosReglas, ColumnasObligatoriasPorModo) {
    const TMapeoImportacion completo{{QStringLiteral("TxtProducto"), 0},
                                     {QStringLiteral("txtcodigobarras"), 1},
                                     {QStringLiteral("txtprecio"), 2}};
    TMapeoImportacion sinPrecio = completo, sinBarras = completo;
    sinPrecio.remove(QStringLiteral("txtprecio"));
    sinBarras.remove(QStringLiteral("txtcodigobarras"));
    sinBarras.insert(QStringLiteral("TxtId"), 7);
    const struct {
        TMapeoImportacion m;
        TModoImportacion modo;
        bool acepta;
    } casos[] = {{completo, TModoImportacion::Actualizar, true},
                 {sinPrecio, TModoImportacion::AgregarTodo, false},
                 {sinBarras, TModoImportacion::Actualizar, false},
                 {sinBarras, TModoImportacion::BorrarTodo, true}};
    for (const auto& c : casos)
        EXPECT_EQ(TImportaProductos::Rechazo(c.m, c.modo).isEmpty(), c.acepta);
}

// The remembered mapping is the column names, read back for the page's own selectors only.
TEST_P(ImportaProductos, ElMapeoSeRecuerdaPorNombre) {
    const auto& campos = TImportaProductos::Campos();
    GuardarMapeoImportacion(*ctx, campos,
                            {{QStringLiteral("TxtProducto"), QStringLiteral("Nombre")},
                             {QStringLiteral("txtprecio"), QStringLiteral("Precio 'público'")}});
    const QMap<QString, QString> m = LeerMapeoImportacion(*ctx, campos);
    EXPECT_EQ(m.value(QStringLiteral("TxtProducto")), QStringLiteral("Nombre"));
    EXPECT_EQ(m.value(QStringLiteral("txtprecio")), QStringLiteral("Precio 'público'"));
    EXPECT_EQ(m.value(QStringLiteral("TxtCosto")), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_Hist_ImportacionExcel")).toString(),
              QStringLiteral("Precio 'público'"));
}

QUVO_MOTORES(ImportaProductos);

} // namespace
