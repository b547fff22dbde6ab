/*
 * Checks the exchange of the product catalogue between companies through two text files on an FTP
 * server, one for products and one for components. The first two tests need neither database nor
 * server and pin down the format: escaping, plain values and the bytes of a record. The fixture
 * then starts a server, and the tests publish with AcExportarProds or place files there
 * themselves, and download with AcActualizarProds or catalogo::Actualizar. Tables are compared as
 * text, which shows what a download changed and that a refused, failed or cancelled one left them
 * alone.
 */
#include "products/IntercambioCatalogo.h"

#include "ServidorFtp.h"
#include "VentanasPrueba.h"
#include "platform/core/Ansi.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/FrmEsperaSubiendoDatos.h"
#include "support/Filas.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// A field takes one line of the file, so characters that would end the tag or the line are written
// as references, and reading must undo them exactly. For text that already looks escaped, &lt;
// becomes &amp;lt; on writing, and reading has to stop at &lt; instead of going on to <.
TEST(IntercambioCatalogoFormato, EscapesWhatWouldBreakALine) {
    const struct {
        QString texto, escrito;
    } casos[] = {
        {QStringLiteral("Jabón <rosa> & más"), QStringLiteral("Jabón &lt;rosa&gt; &amp; más")},
        {QStringLiteral("línea 1\r\nlínea 2"), QStringLiteral("línea 1&#13;&#10;línea 2")},
        {QStringLiteral("&lt; ya escrito"), QStringLiteral("&amp;lt; ya escrito")},
        {QStringLiteral("sin nada"), QStringLiteral("sin nada")},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(catalogo::Escapar(c.texto), c.escrito) << c.texto.toStdString();
        EXPECT_EQ(catalogo::Desescapar(c.escrito), c.texto) << c.texto.toStdString();
    }
    // Files written before the escaping hold a bare "&": it reads as itself.
    EXPECT_EQ(catalogo::Desescapar(QStringLiteral("Pinturas & Co &x; &amp")),
              QStringLiteral("Pinturas & Co &x; &amp"));
}

TEST(IntercambioCatalogoFormato, WritesValuesInTheirPlainForm) {
    // booleano marks the value as a yes/no one, so the number 1 comes out as True; a value already
    // of type bool needs no such hint. 0.1 + 0.2 is stored as 0.30000000000000004 and must be
    // written as 0.3, and a null gives an empty text instead of 0.
    const struct {
        QVariant valor;
        bool booleano;
        const char* texto;
    } casos[] = {
        {12.5, false, "12.5"},
        {10.0, false, "10"},
        {0.1 + 0.2, false, "0.3"},
        {qint64(1234567), false, "1234567"},
        {1, true, "True"},
        {false, false, "False"},
        {QVariant(QMetaType::fromType<double>()), false, ""},
        {QDateTime(QDate(2024, 3, 9), QTime(17, 5, 2)), false, "2024-03-09 17:05:02"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(catalogo::Texto(c.valor, c.booleano), QString::fromUtf8(c.texto)) << c.texto;

    // The null Nombre gets no line at all, which is how an absent value travels. Text goes out
    // with one byte for é, E9, and the CRLF line ends and blank lines are part of the layout
    // compared.
    const QByteArray archivo =
        catalogo::Escribir({{{QStringLiteral("Id"), QStringLiteral("5")},
                             {QStringLiteral("Nombre"), QString()},
                             {QStringLiteral("Descripcion"), QStringLiteral("Café")}}});
    EXPECT_EQ(archivo,
              QByteArray("\t<registro>\r\n\t<Id>5</Id>\r\n\t<Descripcion>Caf\xe9</Descripcion>\r\n\r\n"
                         "\t</registro>\r\n\r\n"));
}

// Joins the expected rows with line breaks and puts none at the end, the same shape filas()
// returns, so a table compares as one text.
std::string lineas(std::initializer_list<const char*> l) {
    std::string r;
    for (const char* linea : l) {
        if (!r.empty())
            r += '\n';
        r += linea;
    }
    return r;
}

// The main window with the product windows, a real FTP server and its account in the settings.
class IntercambioCatalogo : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        prueba::VentanasPrueba::SetUp();
        if (HasFatalFailure())
            return;
        // Started after the base set-up, which provides p. The settings take host and port joined
        // by a colon, so the actions connect to this server without a fixed port number.
        servidor = std::make_unique<prueba::ServidorFtp>();
        const auto cuenta = servidor->cuenta();
        p->ConfFtpHost = cuenta.host + QStringLiteral(":%1").arg(cuenta.port);
        p->ConfFtpUsuario = cuenta.user;
        p->ConfFtpPassword = cuenta.password;
        // Writing an empty file is enough to have the catalogo folder on the server before the
        // first transfer.
        servidor->escribir(QStringLiteral("catalogo/.existe"), {});
    }
    // The rows as "a|b|c" lines, one text to compare.
    std::string filas(Connection& cnn, const QString& sql) {
        // A null is spelled out, because Texto() alone would give it the same empty text as an
        // empty string. The connection is a parameter so that the same query can be read from
        // either company.
        QStringList r;
        for (const QVariantList& f : rowValues(cnn, sql)) {
            QStringList campos;
            for (const QVariant& v : f)
                campos << (isNull(v) ? QStringLiteral("null") : catalogo::Texto(v));
            r << campos.join(u'|');
        }
        return r.join(u'\n').toStdString();
    }
    // Null until SetUp gets past the base. The actions find the server through the settings, so a
    // test can switch to another one without touching this member.
    std::unique_ptr<prueba::ServidorFtp> servidor;
};

// Family and supplier are read by name because their Ids belong to one database and need not agree
// with another's; the LEFT JOINs keep a product that has neither. The CASE turns booleans into 1
// or 0, so the text does not depend on how a database returns them.
const QString kIntercambioProductos = QStringLiteral(
    "SELECT P.Id, P.Nombre, P.Descripcion, P.Costo, P.Precio1, P.Precio5, P.CodigoDeBarras, P.Minimo, "
    "P.Maximo, "
    "P.Existencia, CASE WHEN P.Fraccional THEN 1 ELSE 0 END, CASE WHEN P.Grabable THEN 1 ELSE 0 END, "
    "P.TipoProducto, F.Nombre, F.Porcentaje, V.Nombre FROM "
    "Tbl_App_Productos P LEFT JOIN Tbl_App_Familias F ON F.Id = P.Familia LEFT JOIN Tbl_App_Proveedores V ON "
    "V.Id = P.Proveedor ORDER BY P.Id");

TEST_P(IntercambioCatalogo, PublishedCatalogueArrivesWholeInAnotherCompany) {
    // Product 1 carries what is hard to transport: markup characters, quotes, a line break, a
    // price with cents and a true flag. Its stock of 8.5 shows that stock does not travel, as the
    // other company ends with 0.
    producto(1, QStringLiteral("Jabón <rosa> & \"extra\""),
             {{QStringLiteral("Descripcion"), QStringLiteral("Primera línea\r\nSegunda línea")},
              {QStringLiteral("Precio5"), 12.75},
              {QStringLiteral("Existencia"), 8.5},
              {QStringLiteral("Fraccional"), true}});
    // No family, no supplier, no description: nulls leave their lines out.
    producto(2, QStringLiteral("Suelto"),
             {{QStringLiteral("Familia"), QVariant(QMetaType::fromType<int>())},
              {QStringLiteral("Proveedor"), QVariant(QMetaType::fromType<int>())},
              {QStringLiteral("Descripcion"), QVariant(QMetaType::fromType<QString>())}});
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Componentes"),
                     {{QStringLiteral("Id"), 1},
                      {QStringLiteral("Producto"), 1},
                      {QStringLiteral("Componente"), 2},
                      {QStringLiteral("Cantidad"), 1.5},
                      {QStringLiteral("Sincronizado"), true}});
    // An earlier file waits under the same name, so the upload has to replace it and not merely
    // create it.
    servidor->escribir(QStringLiteral("catalogo/productos.quvoxml"), "catálogo anterior");

    // The transfer's progress window, made once at start-up, shows each step and goes at the end.
    TFrmEsperaSubiendoDatos progreso;
    // The global pointer borrows a local window for the run and is set back to null straight
    // after, so nobody reaches the window through it once the test has ended.
    FrmEsperaSubiendoDatos = &progreso;
    ejecutar("AcExportarProds");
    FrmEsperaSubiendoDatos = nullptr;
    EXPECT_EQ(progreso.windowTitle(), QStringLiteral("Transportando Datos"));
    EXPECT_FALSE(progreso.LblStatus->text().isEmpty());
    EXPECT_EQ(progreso.Pb->value(), 2); // both files on the server
    EXPECT_EQ(progreso.Pb->maximum(), 2);
    EXPECT_FALSE(progreso.isVisible());

    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("¡Transmisión de Catálogo de Productos Exitoso!")});
    // The folder holds the two final names and no leftovers of the upload. On Unix .existe does
    // not show, since QDir::Files without QDir::Hidden skips dot files.
    EXPECT_EQ(QDir(servidor->ruta(QStringLiteral("catalogo"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("productos.quvoxml"), QStringLiteral("productoscomp.quvoxml")}));
    EXPECT_TRUE(servidor->leer(QStringLiteral("catalogo/productos.quvoxml"))
                    .contains("\t<Nombre>Jab\xf3n &lt;rosa&gt; &amp; \"extra\"</Nombre>\r\n"));

    // A second installation under the same parameter plays the receiving company. Actualizar() is
    // called directly with its context instead of through an action, which lets the test watch the
    // step and progress callbacks.
    prueba::InstalacionPrueba otra(GetParam());
    const auto sucursal = otra.abrir();
    QStringList pasos;
    std::pair<int, int> avance;
    const auto resultado = catalogo::Actualizar(
        *sucursal, platform::net::FtpClient(servidor->cuenta()), [&](const QString& paso) { pasos << paso; },
        [&](int hechos, int total) {
            avance = {hechos, total};
        });
    EXPECT_TRUE(resultado.rechazos.isEmpty());
    EXPECT_EQ(pasos.last(), QStringLiteral("Actualizando Datos Componentes"));
    EXPECT_EQ(avance, std::make_pair(1, 1)); // the one component line, last
    // Product 2 was published without family or supplier and arrives with Familia1 and Proveedor1,
    // so a new product lacking them gets defaults and not nulls. Its description stays null,
    // because the file had no line for it.
    EXPECT_EQ(
        filas(sucursal->cnn, kIntercambioProductos),
        lineas({"1|Jabón <rosa> & \"extra\"|Primera línea\r\nSegunda línea|5.8|10|12.75|null|1|10|0|1|1|1|"
                "Abarrotes|10|Abarrotera del Centro",
                "2|Suelto|null|5.8|10|0|null|1|10|0|0|1|1|Familia1|10|Proveedor1"}));
    EXPECT_EQ(filas(sucursal->cnn,
                    QStringLiteral("SELECT Producto, Componente, Cantidad FROM Tbl_App_Componentes")),
              "1|2|1.5");
}

TEST_P(IntercambioCatalogo, DownloadAppliesAllButARefusedNewProduct) {
    // Local values that the file must not overwrite: stock 4 and minimum 2, against 99 and 9 in
    // the file.
    producto(1, QStringLiteral("Local"),
             {{QStringLiteral("Existencia"), 4.0}, {QStringLiteral("Minimo"), 2}});
    // This product is not in the file and must still be there afterwards: a download updates and
    // adds products without deleting the rest. Its name is the one product 4 will clash with.
    producto(2, QStringLiteral("Con código"), {{QStringLiteral("CodigoDeBarras"), QStringLiteral("750")}});
    // This line must be gone at the end, because the components file replaces the local components
    // instead of adding to them.
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Componentes"),
                     {{QStringLiteral("Id"), 1},
                      {QStringLiteral("Producto"), 2},
                      {QStringLiteral("Componente"), 1},
                      {QStringLiteral("Cantidad"), 3.0},
                      {QStringLiteral("Sincronizado"), true}});
    // The name ends in a real %, to see whether families are matched by pattern. As a pattern
    // Limpieza_ would fit Limpieza%, since _ stands for one character, and product 3 would land in
    // this family with 10 instead of in its own with 25.
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) VALUES "
                       "(9, 'Limpieza%', 10, TRUE)"));
    // The database refuses a second product of the same name.
    sql(QStringLiteral("CREATE UNIQUE INDEX prueba_nombre_unico ON Tbl_App_Productos (Nombre)"));
    // The explicit parameter type lets the records below be written as nested braces of name and
    // value, which a generic parameter could not deduce.
    const auto registro = [](QList<QPair<QString, QString>> campos) { return catalogo::TRegistro(campos); };
    servidor->escribir(QStringLiteral("catalogo/productos.quvoxml"),
                       catalogo::Escribir({
                           // Existing: takes the file's fields but keeps its minimum, maximum and stock; the
                           // family goes by its whole name, case ignored.
                           registro({{"Id", "1"},
                                     {"Nombre", "Renombrado"},
                                     {"Precio1", "11.5"},
                                     {"Minimo", "9"},
                                     {"Existencia", "99"},
                                     {"NomFamilia", "LIMPIEZA%"},
                                     {"NomProveedor", "abarrotera del centro"}}),
                           // New, with a family that only a wildcard would match: a new family.
                           registro({{"Id", "3"},
                                     {"Nombre", "Nuevo"},
                                     {"Minimo", "5"},
                                     {"Existencia", "7"},
                                     {"NomFamilia", "Limpieza_"},
                                     {"PorFamilia", "25"}}),
                           // New and refused: its new family and supplier go with it.
                           registro({{"Id", "4"},
                                     {"Nombre", "Con código"},
                                     {"NomFamilia", "Solo del 4"},
                                     {"NomProveedor", "Solo del 4"}}),
                       }));
    servidor->escribir(QStringLiteral("catalogo/productoscomp.quvoxml"),
                       catalogo::Escribir({registro(
                           {{"Id", "77"}, {"Producto", "3"}, {"Componente", "1"}, {"Cantidad", "0.25"}})}));

    ejecutar("AcActualizarProds");

    // A new product the database refuses is reported by its Id and skipped, and the run goes on to
    // its end. The same refusal for an existing product stops the whole download, as a later test
    // shows.
    EXPECT_EQ(dialogos.messages(), (QStringList{QStringLiteral("Error en la carga del producto: 4!!"),
                                                QStringLiteral("Proceso Terminado!")}));
    // Product 1 also shows what happens to fields its record leaves out: the cost goes from the
    // helper's 5.8 to 0 and Grabable from 1 to 0. Product 3 takes its minimum of 5 from the file,
    // yet starts with stock 0 and not 7.
    EXPECT_EQ(filas(p->cnn, kIntercambioProductos),
              lineas({"1|Renombrado|null|0|11.5|0|null|2|10|4|0|0|1|Limpieza%|10|Abarrotera del Centro",
                      "2|Con código|null|5.8|10|0|750|1|10|0|0|1|1|Abarrotes|10|Abarrotera del Centro",
                      "3|Nuevo|null|0|0|0|null|5|0|0|0|0|1|Limpieza_|25|Proveedor1"}));
    // Refusing a product has to undo the inserts made for its sake too; otherwise a refused record
    // would leave behind a family and a supplier that no product uses.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Familias WHERE Nombre = 'Solo del 4'")).toInt(),
        0);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Proveedores WHERE Nombre = 'Solo del 4'")).toInt(),
        0);
    EXPECT_EQ(filas(p->cnn, QStringLiteral("SELECT Producto, Componente, Cantidad FROM Tbl_App_Componentes")),
              "3|1|0.25");
    EXPECT_EQ(valor(QStringLiteral("SELECT Movimiento FROM tbl_app_RastreoDeMovimientos")).toString(),
              QStringLiteral("Actualización de catálogo"));
}

TEST_P(IntercambioCatalogo, AFailureAfterTheConnectionAppliesNothing) {
    producto(1, QStringLiteral("Local"));
    // An existing product with a value that does not convert ends the run.
    servidor->escribir(QStringLiteral("catalogo/productos.quvoxml"),
                       catalogo::Escribir({{{QStringLiteral("Id"), QStringLiteral("2")},
                                            {QStringLiteral("Nombre"), QStringLiteral("Nuevo")}},
                                           {{QStringLiteral("Id"), QStringLiteral("1")},
                                            {QStringLiteral("Precio1"), QStringLiteral("12,5")}}}));
    servidor->escribir(QStringLiteral("catalogo/productoscomp.quvoxml"), {});

    ejecutar("AcActualizarProds");

    // The number in the message is the record's place in the file, counted from 1, and not the
    // product's Id: here record 2 holds product 1. The comma in 12,5 is what makes it no number,
    // as decimals are written with a point.
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("No se aplicó ningún cambio: el registro 2 de productos tiene en "
                                         "Precio1 \"12,5\", que no es un número válido.")});
    // Product 2 came first in the file and was good, so its absence shows that nothing before the
    // failing record was kept.
    EXPECT_EQ(filas(p->cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Productos ORDER BY Id")),
              "1|Local");
}

// Every record of both files is checked before anything is applied: one that does not pass
// refuses the download with its number and the reason, and the catalogue and its components
// stay as they were, the good records before it included.
TEST_P(IntercambioCatalogo, ARecordThatDoesNotPassRefusesTheWholeDownload) {
    producto(1, QStringLiteral("Local"));
    // The quantity tells whether the components were replaced: 3 here, 2 in the file the cases
    // use.
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Componentes"),
                     {{QStringLiteral("Id"), 1},
                      {QStringLiteral("Producto"), 1},
                      {QStringLiteral("Componente"), 1},
                      {QStringLiteral("Cantidad"), 3.0},
                      {QStringLiteral("Sincronizado"), true}});
    // Serves as record 1 in the cases below. It would rename product 1 and set its price to 11, so
    // a partial download would show in the comparison.
    const QByteArray bueno("\t<registro>\r\n\t<Id>1</Id>\r\n\t<Nombre>Renombrado</Nombre>\r\n"
                           "\t<Precio1>11</Precio1>\r\n\t</registro>\r\n");
    // The first two lines take 13 and 25 bytes, 38 in all, so left(40) in the cut case ends just
    // after the tab and the < of the third line and leaves a record opened but not closed.
    const QByteArray componente("\t<registro>\r\n\t<Producto>1</Producto>\r\n\t<Componente>1</Componente>\r\n"
                                "\t<Cantidad>2</Cantidad>\r\n\t</registro>\r\n");
    // Builds a second product record around one field. Id 2 and Nombre are written first, so a
    // case on Id or Nombre holds that field twice, and the messages show that the later value
    // counts.
    const auto campo = [](const char* nombre, const char* valor) -> QByteArray {
        return QByteArray("\t<registro>\r\n\t<Id>2</Id>\r\n\t<Nombre>Nuevo</Nombre>\r\n\t<") + nombre + ">" +
               valor + "</" + nombre + ">\r\n\t</registro>\r\n";
    };
    // Holds zero bytes and a field that lies outside a record. It is passed on with its size, less
    // the closing NUL, because a QByteArray built from the bare pointer would stop at the first
    // zero byte.
    static const char basura[] = "\x89PNG\r\n\x1a\n\0\0garbage <Producto>1</Producto>";
    const QString fuera = QStringLiteral("que no está entre 0.00 y 9,999,999,999.99.");
    // bueno takes the first place in the file, so the record refused in the products cases is
    // number 2.
    const QString prefijo = QStringLiteral("No se aplicó ningún cambio: el registro 2 de productos ");
    // The messages tell the reasons apart: NaN and inf are no valid numbers, while 1e300 is one
    // and fails on its range. An Id of 1.5 is refused as not whole, -1 and 0 as out of range, and
    // a name made of one blank counts as none. The later cases break the structure of a record, or
    // the components file, instead of a product's field.
    const struct {
        QByteArray productos, componentes;
        QString mensaje;
    } casos[] = {
        {bueno + campo("Precio1", "NaN"), componente,
         prefijo + QStringLiteral("tiene en Precio1 \"NaN\", que no es un número válido.")},
        {bueno + campo("Precio2", "inf"), componente,
         prefijo + QStringLiteral("tiene en Precio2 \"inf\", que no es un número válido.")},
        {bueno + campo("Precio1", "1e300"), componente,
         prefijo + QStringLiteral("tiene en Precio1 \"1e300\", ") + fuera},
        {bueno + campo("Costo", "-5"), componente,
         prefijo + QStringLiteral("tiene en Costo \"-5\", ") + fuera},
        {bueno + campo("Minimo", "1e300"), componente,
         prefijo + QStringLiteral("tiene en Minimo \"1e300\", ") + fuera},
        {bueno + campo("Id", "-1"), componente,
         prefijo + QStringLiteral("tiene en Id \"-1\", que no está entre 1 y 2147483647.")},
        {bueno + campo("Id", "0"), componente,
         prefijo + QStringLiteral("tiene en Id \"0\", que no está entre 1 y 2147483647.")},
        {bueno + campo("Id", "1.5"), componente,
         prefijo + QStringLiteral("tiene en Id \"1.5\", que no es un número entero válido.")},
        {bueno + campo("Nombre", " "), componente, prefijo + QStringLiteral("no tiene nombre.")},
        // A record opened inside another: the inner one would be a product with no name.
        {bueno + "\t<registro>\r\n\t<Id>2</Id>\r\n\t<registro>\r\n\t<Id>3</Id>\r\n\t</registro>\r\n"
                 "\t<Nombre>Exterior</Nombre>\r\n\t</registro>\r\n",
         componente, prefijo + QStringLiteral("empieza otro registro antes de cerrarse.")},
        {bueno + "\t<Id>2</Id>\r\n\t</registro>\r\n", componente,
         prefijo + QStringLiteral("se cierra sin haberse abierto.")},
        {bueno, componente + componente.left(40),
         QStringLiteral(
             "No se aplicó ningún cambio: el registro 2 de componentes está cortado antes de su cierre.")},
        {bueno,
         componente + QByteArray("\t<registro>\r\n\t<Producto>1</Producto>\r\n\t<Componente>-1</"
                                 "Componente>\r\n\t</registro>\r\n"),
         QStringLiteral(
             "No se aplicó ningún cambio: el registro 2 de componentes tiene en Componente \"-1\", que "
             "no está entre 1 y 2147483647.")},
        {bueno, QByteArray(basura, sizeof basura - 1),
         QStringLiteral(
             "No se aplicó ningún cambio: el archivo de componentes no tiene ningún registro legible.")},
    };
    // One snapshot serves the whole loop, because a refused download changes nothing and so leaves
    // the next case the same start.
    const std::string antes = filas(p->cnn, kIntercambioProductos);
    for (const auto& c : casos) {
        // dialogos keeps the messages of earlier runs. Skipping the first vistos of them leaves
        // those of this run, which must be the one refusal and no closing message after it.
        const qsizetype vistos = dialogos.messages().size();
        servidor->escribir(QStringLiteral("catalogo/productos.quvoxml"), c.productos);
        servidor->escribir(QStringLiteral("catalogo/productoscomp.quvoxml"), c.componentes);
        ejecutar("AcActualizarProds");
        EXPECT_EQ(dialogos.messages().mid(vistos), QStringList{c.mensaje});
        EXPECT_EQ(filas(p->cnn, kIntercambioProductos), antes) << c.mensaje.toStdString();
        EXPECT_EQ(
            filas(p->cnn, QStringLiteral("SELECT Producto, Componente, Cantidad FROM Tbl_App_Componentes")),
            "1|1|3");
    }
    // The same files whole are applied.
    servidor->escribir(QStringLiteral("catalogo/productos.quvoxml"), bueno + campo("Precio1", "12"));
    // With a proper price the same pair of files goes through, which shows that the refusals came
    // from the bad records and not from the set-up. Product 1 now takes the new name and the
    // component goes from 3 to 2.
    servidor->escribir(QStringLiteral("catalogo/productoscomp.quvoxml"), componente);
    const qsizetype vistos = dialogos.messages().size();
    ejecutar("AcActualizarProds");
    EXPECT_EQ(dialogos.messages().mid(vistos), QStringList{QStringLiteral("Proceso Terminado!")});
    EXPECT_EQ(filas(p->cnn, QStringLiteral("SELECT Id, Nombre, Precio1 FROM Tbl_App_Productos ORDER BY Id")),
              lineas({"1|Renombrado|11", "2|Nuevo|12"}));
    EXPECT_EQ(filas(p->cnn, QStringLiteral("SELECT Producto, Componente, Cantidad FROM Tbl_App_Componentes")),
              "1|1|2");
}

// An existing product the database refuses refuses the download, with its record and in words,
// not with the database's own message.
TEST_P(IntercambioCatalogo, AnExistingProductTheDatabaseRefusesRefusesTheDownload) {
    // Record 1 adds product 3 and is good; record 2 renames product 1 to Otro, which product 2
    // already holds under the unique index. The values themselves are well formed, so the clash
    // comes to light when storing, and product 3 must not remain either.
    producto(1, QStringLiteral("Local"));
    producto(2, QStringLiteral("Otro"));
    sql(QStringLiteral("CREATE UNIQUE INDEX prueba_nombre_unico ON Tbl_App_Productos (Nombre)"));
    servidor->escribir(QStringLiteral("catalogo/productos.quvoxml"),
                       catalogo::Escribir({{{QStringLiteral("Id"), QStringLiteral("3")},
                                            {QStringLiteral("Nombre"), QStringLiteral("Nuevo")}},
                                           {{QStringLiteral("Id"), QStringLiteral("1")},
                                            {QStringLiteral("Nombre"), QStringLiteral("Otro")}}}));
    // An empty components file does not stop the run by itself: the one message expected is about
    // the product.
    servidor->escribir(QStringLiteral("catalogo/productoscomp.quvoxml"), {});

    ejecutar("AcActualizarProds");

    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral(
                  "No se aplicó ningún cambio: el registro 2 de productos no se pudo guardar.")});
    EXPECT_EQ(filas(p->cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Productos ORDER BY Id")),
              lineas({"1|Local", "2|Otro"}));
}

// "Cancelar" on the progress window stops a download the server sends slowly: nothing is applied,
// the files of the last download stay, and the user reads that it was cancelled.
TEST_P(IntercambioCatalogo, CancelStopsASlowDownloadAndAppliesNothing) {
    producto(1, QStringLiteral("Local"));
    // Host and port are switched to this server while the user and password stored by SetUp stay,
    // so the test relies on both servers taking the same account.
    prueba::ServidorFtp lento(16 * 1024);
    const auto cuenta = lento.cuenta();
    p->ConfFtpHost = cuenta.host + QStringLiteral(":%1").arg(cuenta.port);
    // The record is followed by 1 MiB of blanks, 64 times the 16384 given to the server, so the
    // transfer is still going on when the timer looks. Had it been applied, product 1 would be
    // called Del servidor.
    lento.escribir(QStringLiteral("catalogo/productos.quvoxml"),
                   catalogo::Escribir({{{QStringLiteral("Id"), QStringLiteral("1")},
                                        {QStringLiteral("Nombre"), QStringLiteral("Del servidor")}}}) +
                       QByteArray(1024 * 1024, ' '));
    lento.escribir(QStringLiteral("catalogo/productoscomp.quvoxml"), {});
    TFrmEsperaSubiendoDatos progreso;
    FrmEsperaSubiendoDatos = &progreso;
    // The click comes once the download is under way: at the second look that finds its step.
    bool visible = false;
    // Counts only the ticks that find the download step, since || skips the increment while
    // another text shows. The first match makes it 1 and returns; the second makes it 2 and goes
    // on to the click.
    int vistas = 0;
    QTimer reloj;
    reloj.setInterval(20);
    QObject::connect(&reloj, &QTimer::timeout, &progreso, [&] {
        if (progreso.LblStatus->text() != QStringLiteral("Bajando Datos") || ++vistas < 2)
            return;
        // Stopped before the click so that a further tick cannot press again. Whether the button
        // shows is noted now, as the window may be hidden by the time the action returns.
        reloj.stop();
        visible = progreso.BtnCancelar->isVisible();
        QTest::mouseClick(progreso.BtnCancelar, Qt::LeftButton);
    });
    // Started before the action, which does not return until the download has ended; the ticks get
    // through because events are still handled during the transfer.
    reloj.start();
    ejecutar("AcActualizarProds");
    FrmEsperaSubiendoDatos = nullptr;
    EXPECT_TRUE(visible);
    EXPECT_GE(vistas, 2);
    EXPECT_TRUE(progreso.Cancelado);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Descarga cancelada por el usuario.")});
    EXPECT_EQ(filas(p->cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Productos ORDER BY Id")),
              "1|Local");
}

TEST_P(IntercambioCatalogo, AServerThatCannotBeUsedIsToldPlainly) {
    // Host and port are still right, so the wrong password alone must lead to this message.
    // Publishing and downloading say the same, once each, and no products file may appear on the
    // server.
    p->ConfFtpPassword = QStringLiteral("otra");
    ejecutar("AcExportarProds");
    ejecutar("AcActualizarProds");
    EXPECT_EQ(
        dialogos.messages(),
        (QStringList{QStringLiteral("No se pudo conectar al servidor FTP, por favor intenta de nuevo"),
                     QStringLiteral("No se pudo conectar al servidor FTP, por favor intenta de nuevo")}));
    EXPECT_FALSE(QFile::exists(servidor->ruta(QStringLiteral("catalogo/productos.quvoxml"))));
}

// The publishing test hands GetParam() on to its second installation, so both companies there run
// under the same parameter value.
QUVO_MOTORES(IntercambioCatalogo);

} // namespace
