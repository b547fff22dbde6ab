// The customers import: the Id rules of each mode, categories, discounts and salespeople found
// or added by name, and the counter after a run that failed.
#include "admin/ImportaClientes.h"
#include "LibroXlsPrueba.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

class ImportaClientes : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 5 WHERE Id IN (5, 6)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (2, 'Mayoreo')"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (4, 'Ana Pérez')"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Clientes (Id, Nombre, RFC, Telefono, Categoria, Descuento, Vendedor, "
            "TipoDePagoPlazos, Precio) VALUES (10, 'Abarrotes Luz', 'AAL010101AAA', '555-1', 2, 0, 4, "
            "'Mensual', 2)"));
    }
    THojaXls hoja(const QList<QVariantList>& filas) {
        QList<QVariantList> todas{{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Telefono"),
                                   QStringLiteral("Descuento"), QStringLiteral("Vendedor"),
                                   QStringLiteral("Categoria"), QStringLiteral("Plazos"),
                                   QStringLiteral("Precio")}};
        todas += filas;
        return prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("clientes.xls")),
                                     {QStringLiteral("Clientes"), todas});
    }
    static TMapeoImportacion mapeo(bool conCategoria = true) {
        TMapeoImportacion m{{QStringLiteral("TxtCId"), 0},       {QStringLiteral("TxtCNombre"), 1},
                            {QStringLiteral("TxtCTelefono"), 2}, {QStringLiteral("TxtCDescuento"), 3},
                            {QStringLiteral("TxtCVendedor"), 4}, {QStringLiteral("TxtCTipoPagoPlazos"), 6},
                            {QStringLiteral("TxtCPrecio"), 7}};
        if (conCategoria)
            m.insert(QStringLiteral("TxtCCategoria"), 5);
        return m;
    }
    // Id, name, RFC, telephone, discount %, salesperson, category, payment period, price level.
    std::string clientes() {
        QStringList r;
        for (const QVariantList& f : platform::db::rowValues(
                 ctx->cnn,
                 QStringLiteral("SELECT C.Id, C.Nombre, C.RFC, C.Telefono, D.Descuento, V.Nombre, K.Nombre, "
                                "C.TipoDePagoPlazos, C.Precio FROM Tbl_App_Clientes C "
                                "LEFT JOIN Tbl_App_Descuentos D ON D.Id = C.Descuento "
                                "LEFT JOIN Tbl_App_Vendedores V ON V.Id = C.Vendedor "
                                "LEFT JOIN Tbl_App_CategoriasClientes K ON K.Id = C.Categoria "
                                "WHERE C.Id <> 0 ORDER BY C.Id"))) {
            QStringList v;
            for (int i = 0; i < f.size(); ++i)
                v << (i == 4 && f.at(i).isValid() && !f.at(i).isNull() ? QString::number(f.at(i).toDouble())
                                                                       : platform::db::text(f.at(i)));
            r << v.join(u'|');
        }
        return r.join(u'\n').toStdString();
    }
    qint64 contador() {
        return valor(QStringLiteral("SELECT Clientes FROM Tbl_App_Consecutivos")).toLongLong();
    }
    QTemporaryDir dir;
};

// Id "0" or an Id nobody has makes a new customer after the highest; a known Id is updated in
// the chosen columns only. One discount row serves two customers; names match whole, case
// ignored; the category is taken as typed, blanks and all; "s" is no payment period.
TEST_P(ImportaClientes, ActualizarSigueLasReglasDelId) {
    const THojaXls h = hoja({
        {10, QStringLiteral(" Abarrotes La Luz "), QStringLiteral("555-2"), 15, QStringLiteral("ana pérez"),
         QStringLiteral("MAYOREO"), QStringLiteral("s"), QVariant()},
        {0, QStringLiteral("Café O'Higgins"), QVariant(), 15, QVariant(), QStringLiteral(" VIP "),
         QStringLiteral("Q"), 3},
        {77, QStringLiteral("Tortillería 50%"), QVariant(), 0, QStringLiteral("Luis"), QVariant(), QVariant(),
         QVariant()},
    });
    const TResultadoImportaExcel r =
        TImportaClientes(*ctx).Importar(h, mapeo(), TModoImportacion::Actualizar);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(clientes(), std::string("10|Abarrotes La Luz|AAL010101AAA|555-2|15|Ana Pérez|Mayoreo|Mensual|2"
                                      "\n"
                                      "11|Café O'Higgins|||15|| VIP |Quincenal|3"
                                      "\n"
                                      "12|Tortillería 50%||||Luis|General||1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Id FROM Tbl_App_Descuentos WHERE Descuento = 15")).toLongLong(),
              valor(QStringLiteral("SELECT Descuento FROM Tbl_App_Clientes WHERE Id = 11")).toLongLong());
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Vendedores WHERE Id = "
                                   "(SELECT Vendedor FROM Tbl_App_Clientes WHERE Id = 12)"))
                  .toString(),
              QStringLiteral("Luis"));
    EXPECT_EQ(contador(), 13);
}

// In add all a taken sheet Id gives way to the highest + 1 and a free one is kept; delete all
// without a category column leaves "General" alone, and the general public customer stays.
TEST_P(ImportaClientes, AgregarYBorrarTodo) {
    const THojaXls h = hoja({
        {10, QStringLiteral("Repetido"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant()},
        {40, QStringLiteral("Libre"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    });
    ASSERT_TRUE(TImportaClientes(*ctx).Importar(h, mapeo(false), TModoImportacion::AgregarTodo).Completo);
    EXPECT_EQ(clientes(), std::string("10|Abarrotes Luz|AAL010101AAA|555-1||Ana Pérez|Mayoreo|Mensual|2"
                                      "\n"
                                      "11|Repetido|||||General||1"
                                      "\n"
                                      "40|Libre|||||General||1"));

    TMapeoImportacion sinId = mapeo(false);
    sinId.remove(QStringLiteral("TxtCId"));
    ASSERT_TRUE(TImportaClientes(*ctx).Importar(h, sinId, TModoImportacion::BorrarTodo).Completo);
    EXPECT_EQ(clientes(), std::string("41|Repetido|||||General||1"
                                      "\n"
                                      "42|Libre|||||General||1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = 0")).toString(),
              QStringLiteral("PUBLICO EN GENERAL"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CategoriasClientes")).toInt(), 1);
    EXPECT_EQ(contador(), 43);
}

// A price level that is not a whole number stops the run: nothing stays, and the counter is as it
// was: it never goes back.
TEST_P(ImportaClientes, UnaCeldaMalaNoDejaNadaYElContadorSeReescribe) {
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Clientes = 500"));
    const std::string antes = clientes();
    const THojaXls h = hoja({
        {QVariant(), QStringLiteral("Nuevo"), QVariant(), 5, QStringLiteral("Beto"), QVariant(), QVariant(),
         2},
        {QVariant(), QStringLiteral("Malo"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QStringLiteral("dos")},
    });
    const TResultadoImportaExcel r =
        TImportaClientes(*ctx).Importar(h, mapeo(), TModoImportacion::BorrarTodo);
    EXPECT_FALSE(r.Completo);
    EXPECT_EQ(r.Mensaje.toStdString(),
              std::string("Proceso interrumpido por error provocado en linea: 3\n"
                          "La columna \"Precio\" tiene \"dos\", que no es un número."));
    EXPECT_EQ(clientes(), antes);
    EXPECT_FALSE(valor(QStringLiteral("SELECT Id FROM Tbl_App_Vendedores WHERE Nombre = 'Beto'")).isValid());
    EXPECT_EQ(contador(), 500);
}

// A discount above 100 %, a credit limit out of the money range or not a number, and a price
// level other than 1 to 5 stop the run at their line; nothing of the run stays.
TEST_P(ImportaClientes, UnaCifraFueraDeRangoDetieneTodo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString fuera = QStringLiteral("que no está entre 0.00 y 9,999,999,999.99.");
    const struct {
        int columna;
        QVariant valor;
        QString detalle;
    } casos[] = {
        {3, 150, QStringLiteral("La columna \"Descuento\" tiene \"150\", que no está entre 0.00 y 100.00.")},
        {3, nan, QStringLiteral("La columna \"Descuento\" tiene \"nan\", que no es un número.")},
        {7, 9, QStringLiteral("La columna \"Precio\" tiene \"9\", que no está entre 1 y 5.")},
        {7, -1, QStringLiteral("La columna \"Precio\" tiene \"-1\", que no está entre 1 y 5.")},
        {8, -5, QStringLiteral("La columna \"Limite\" tiene \"-5\", ") + fuera},
        {8, nan, QStringLiteral("La columna \"Limite\" tiene \"nan\", que no es un número.")},
        {0, -3, QStringLiteral("La columna \"Id\" tiene \"-3\", que no está entre 0 y 2147483647.")},
    };
    TMapeoImportacion m = mapeo();
    m.insert(QStringLiteral("TxtCLimiteCredito"), 8);
    const std::string antes = clientes();
    for (const auto& c : casos) {
        QVariantList bien{QVariant(),
                          QStringLiteral("Nuevo"),
                          QVariant(),
                          5,
                          QStringLiteral("Beto"),
                          QVariant(),
                          QVariant(),
                          2,
                          1000};
        QVariantList mal{
            QVariant(), QStringLiteral("Malo"), QVariant(), 5, QVariant(), QVariant(), QVariant(), 2, 1000};
        mal[c.columna] = c.valor;
        QVariantList titulos{
            QStringLiteral("Id"),        QStringLiteral("Nombre"),   QStringLiteral("Telefono"),
            QStringLiteral("Descuento"), QStringLiteral("Vendedor"), QStringLiteral("Categoria"),
            QStringLiteral("Plazos"),    QStringLiteral("Precio"),   QStringLiteral("Limite")};
        const THojaXls h = prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("cifras.xls")),
                                                 {QStringLiteral("Clientes"), {titulos, bien, mal}});
        for (TModoImportacion modo : {TModoImportacion::BorrarTodo, TModoImportacion::AgregarTodo}) {
            const TResultadoImportaExcel r = TImportaClientes(*ctx).Importar(h, m, modo);
            EXPECT_FALSE(r.Completo);
            EXPECT_EQ(r.Mensaje,
                      QStringLiteral("Proceso interrumpido por error provocado en linea: 3\n") + c.detalle);
            EXPECT_EQ(clientes(), antes);
            EXPECT_FALSE(
                valor(QStringLiteral("SELECT Id FROM Tbl_App_Descuentos WHERE Descuento = 5")).isValid());
        }
    }
}

// New customers are written in blocks: a row refused for an Id an earlier row of the run took
// names its own line, in the block written already or the one still kept, whatever bad cell
// follows it; and a row updating a customer the run added or changed a few rows before finds it
// as that row left it.
TEST_P(ImportaClientes, LasFilasNuevasEnBloquesDicenSuLineaYSeEncuentran) {
    const struct {
        const char* caso;
        int repite;    // the earlier sheet row whose Id row 600 gives again
        int celdaMala; // sheet row index with a price that is no number, or -1
    } casos[] = {{"written block", 3, -1}, {"kept block", 590, -1}, {"before a bad cell", 3, 650}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string antes = clientes();
        QList<QVariantList> filas;
        for (int i = 0; i < 700; ++i)
            filas << QVariantList{1000 + i,   QStringLiteral("C %1").arg(i),
                                  QVariant(), QVariant(),
                                  QVariant(), QVariant(),
                                  QVariant(), 1};
        filas[600][0] = 1000 + c.repite;
        if (c.celdaMala >= 0)
            filas[c.celdaMala][7] = QStringLiteral("dos");
        const TResultadoImportaExcel r =
            TImportaClientes(*ctx).Importar(hoja(filas), mapeo(false), TModoImportacion::BorrarTodo);
        EXPECT_FALSE(r.Completo);
        EXPECT_EQ(r.Mensaje, QStringLiteral("Proceso interrumpido por error provocado en linea: 602\n"
                                            "Ya existe un cliente con el número %1, por favor usa otro, "
                                            "gracias!")
                                 .arg(1000 + c.repite));
        EXPECT_EQ(clientes(), antes);
    }

    const THojaXls h = hoja({
        {10, QStringLiteral("Luz A"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 4},
        {10, QStringLiteral("Luz B"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {0, QStringLiteral("Uno"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {0, QStringLiteral("Dos"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {11, QStringLiteral("Uno bis"), QStringLiteral("555-9"), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant()},
    });
    const TResultadoImportaExcel r =
        TImportaClientes(*ctx).Importar(h, mapeo(false), TModoImportacion::Actualizar);
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Agregados, 2);
    EXPECT_EQ(clientes(), std::string("10|Luz B|AAL010101AAA||||General|Mensual|4"
                                      "\n"
                                      "11|Uno bis||555-9|||General||1"
                                      "\n"
                                      "12|Dos|||||General||1"));
}

TEST(ImportaClientesReglas, SinIdNoSeActualiza) {
    const TMapeoImportacion nombre{{QStringLiteral("TxtCNombre"), 0}};
    EXPECT_EQ(TImportaClientes::Rechazo(nombre, TModoImportacion::Actualizar), kImportaClientesSinId);
    EXPECT_EQ(TImportaClientes::Rechazo(nombre, TModoImportacion::AgregarTodo), QString());
    EXPECT_EQ(TImportaClientes::Rechazo({}, TModoImportacion::AgregarTodo), kColumnasObligatorias);
}

QUVO_MOTORES(ImportaClientes);

} // namespace
