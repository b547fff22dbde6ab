// The authority's catalogue workbook loaded as a shop would: chosen from the settings window's
// button, its sheets checked, its keys, postal codes and colonias written to the Ane database.
#include "LibroXlsPrueba.h"
#include "admin/CargaCatalogosSat.h"
#include "admin/FrmConfiguracion.h"
#include "admin/RegistrarAdmin.h"
#include "platform/db/Sql.h"
#include "products/FrmSeleccionClaveSAT.h"
#include "products/Producto.h"
#include "support/Filas.h"
#include "support/Principal.h"
#include "support/ProxyCorte.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform::db;
using prueba::HojaXlsPrueba;

namespace {

// An invalid QVariant, which the sheets below use as a cell with nothing in it; that differs from
// a cell holding an empty text.
const QVariant kVacia;

// Four rows, indexes 0 to 3, so in the sheets built on them the header is filas[4] and the first
// record filas[5]. The load's messages count rows from 1: filas[6] is told as "fila 7".
QList<QVariantList> titulos() {
    return {{QStringLiteral("Catálogo de productos / servicios.")},
            {kVacia},
            {QStringLiteral("Versión"), QStringLiteral("Revisión")},
            {QStringLiteral("1.0"), 3}};
}

// The order matters to the tests, which reach cells by position: 0 is the key, 1 the description
// and 7 the border stimulus. The load looks for these titles, so the accent in "Estímulo" counts.
QVariantList encabezadoClaves() {
    return {QStringLiteral("c_ClaveProdServ"),
            QStringLiteral("Descripción"),
            QStringLiteral("Incluir IVA trasladado"),
            QStringLiteral("Incluir IEPS trasladado"),
            QStringLiteral("Complemento que debe incluir"),
            QStringLiteral("FechaInicioVigencia"),
            QStringLiteral("FechaFinVigencia"),
            QStringLiteral("Estímulo Franja Fronteriza"),
            QStringLiteral("Palabras similares")};
}

QVariantList encabezadoCp() {
    return {QStringLiteral("c_CodigoPostal"),
            QStringLiteral("c_Estado"),
            QStringLiteral("c_Municipio"),
            QStringLiteral("c_Localidad"),
            QStringLiteral("Estímulo Franja Fronteriza"),
            QStringLiteral("FechaInicioVigencia"),
            QStringLiteral("FechaFinVigencia"),
            QStringLiteral("Descripción del Huso Horario")};
}

// The key is a QVariant so that a row can hold it as a number or as text; both forms must load as
// the same 8 digits. The end of validity stays empty, while missing similar words become an empty
// text.
QVariantList clave(const QVariant& c, const char* descripcion, int estimulo, const char* palabras = "") {
    return {c,
            QString::fromUtf8(descripcion),
            QStringLiteral("Opcional"),
            QStringLiteral("Opcional"),
            QString(),
            QStringLiteral("2022-01-01"),
            kVacia,
            estimulo,
            QString::fromUtf8(palabras)};
}

// A small workbook in the authority's layout: title rows above each header, codes kept as numbers
// where a spreadsheet would (their leading zeros lost), the long catalogues in several sheets, and
// a sheet of another catalogue between them.
QList<HojaXlsPrueba> libroSat() {
    // The tests change these rows by index: filas[5] to filas[9] are the five keys and filas[10]
    // is a blank row, which the load must not count. Inserting a row here shifts those indexes and
    // the row numbers expected in the messages.
    QList<QVariantList> claves = titulos();
    claves << encabezadoClaves() << clave(10101500, "Animales vivos de granja", 0)
           << clave(10101501, "Gatos vivos", 1, "gato mascota")
           << clave(QStringLiteral("10101502"), "Perros", 0) << clave(50202301, "Agua embotellada", 1)
           << clave(84111506, "Servicios de facturación", 1) << QVariantList{kVacia};
    // Postal code 1000, municipality 10 and locality 1 have lost their zeros and must be stored as
    // "01000", "010" and "01". The second record gives its codes as text with the zeros kept, so
    // both forms are covered.
    QList<QVariantList> cp1 = titulos();
    cp1 << encabezadoCp()
        << QVariantList{1000, QStringLiteral("CMX"),        10,     1,
                        0,    QStringLiteral("2022-01-01"), kVacia, QStringLiteral("Tiempo del Centro")}
        << QVariantList{QStringLiteral("22000"),
                        QStringLiteral("BCN"),
                        QStringLiteral("004"),
                        QStringLiteral("07"),
                        1,
                        QStringLiteral("2022-01-01"),
                        kVacia,
                        QStringLiteral("Tiempo del Pacífico")};
    // The second part repeats the titles and the header, as each part must; one test removes this
    // header and expects a refusal. Its locality is empty, and municipality 39 must be stored as
    // "039".
    QList<QVariantList> cp2 = titulos();
    cp2 << encabezadoCp()
        << QVariantList{44100, QStringLiteral("JAL"),        39,     kVacia,
                        0,     QStringLiteral("2022-01-01"), kVacia, QStringLiteral("Tiempo del Centro")};
    const QVariantList encCol{QStringLiteral("c_Colonia"), QStringLiteral("c_CodigoPostal"),
                              QStringLiteral("Nombre del asentamiento")};
    // The colonias point to postal codes of both parts, again as numbers and as text, so 1000 here
    // has to be padded to "01000" just like the code it refers to.
    QList<QVariantList> col1 = titulos();
    col1 << encCol << QVariantList{1, 1000, QStringLiteral("San Ángel")}
         << QVariantList{QStringLiteral("0002"), QStringLiteral("22000"), QStringLiteral("Zona Centro")};
    QList<QVariantList> col2 = titulos();
    col2 << encCol << QVariantList{3, 44100, QStringLiteral("Centro")}
         << QVariantList{4, 44100, QStringLiteral("Americana")};
    // The order of the sheets is part of the fixture: 1 holds the keys, 2 and 3 the postal codes,
    // 4 and 5 the colonias. The two colonia sheets come last so that a test can drop them with two
    // calls to removeLast().
    return {{QStringLiteral("c_FormaPago"), {{QStringLiteral("c_FormaPago")}, {QStringLiteral("01")}}},
            {QStringLiteral("c_ClaveProdServ"), claves},
            {QStringLiteral("c_CodigoPostal_Parte_1"), cp1},
            {QStringLiteral("c_CodigoPostal_Parte_2"), cp2},
            {QStringLiteral("c_Colonia_1"), col1},
            {QStringLiteral("c_Colonia_2"), col2}};
}

// Qt's warnings while it lives, passed on to the handler before it too.
class AvisosQt {
public:
    // The handler is installed in the initializer, before actual_ is set in the body; a message
    // arriving between the two finds a null actual_ and is dropped by oir.
    AvisosQt() : previo_(qInstallMessageHandler(&AvisosQt::oir)) { actual_ = this; }
    // The earlier handler goes back before actual_ is cleared, so later messages no longer reach
    // an object that is gone.
    ~AvisosQt() {
        qInstallMessageHandler(previo_);
        actual_ = nullptr;
    }
    // A copy would put the earlier handler back a second time when destroyed and clear actual_
    // under the object still listening.
    AvisosQt(const AvisosQt&) = delete;
    AvisosQt& operator=(const AvisosQt&) = delete;
    QStringList avisos;

private:
    // Qt takes a plain function pointer with no user data, so this has to be static and finds its
    // object through actual_.
    static void oir(QtMsgType tipo, const QMessageLogContext& donde, const QString& texto) {
        if (actual_ && tipo >= QtWarningMsg)
            actual_->avisos << texto;
        if (actual_ && actual_->previo_)
            actual_->previo_(tipo, donde, texto);
    }
    // One pointer for the whole program: only one listener can live at a time, which holds because
    // the test makes it inside its loop and it dies at the end of each round.
    inline static AvisosQt* actual_ = nullptr;
    QtMessageHandler previo_;
};

// The tests run against a real Ane database through p->CnnAne, with workbooks written to a
// temporary folder that goes away with the fixture. GetParam() tells which database engine a run
// uses.
class CatalogosSat : public prueba::PrincipalPrueba {
protected:
    CatalogosSat() : PrincipalPrueba(RegistrarAdmin) {}

    // Returns the full path, which a test either queues as the answer to the file dialog or hands
    // straight to CargarCatalogosSat.
    QString escribir(const char* nombre, const QList<HojaXlsPrueba>& hojas) {
        const QString ruta = dir.filePath(QString::fromLatin1(nombre));
        prueba::escribirLibroXls(ruta, hojas);
        return ruta;
    }
    // Reads the first value of a query on the Ane database as text, so counts and joined columns
    // can be compared with one kind of expected value.
    QString texto(const QString& sql, const Params& params = {}) {
        return text(scalar(p->CnnAne, sql, params));
    }
    // Everything a load may write, as one comparable text.
    QString foto() {
        QStringList s;
        // Each query sorts its rows, so two pictures differ only when the content they select
        // differs, not because the engine returned it in another order. A refused or cancelled
        // load is checked by comparing the picture before with the one after.
        for (const char* sql :
             {"SELECT ClaveProdServ || '|' || Descripcion || '|' || CAST(Estimulo AS INTEGER) FROM "
              "Tbl_SAT_ClavesProductosYServicios ORDER BY 1",
              "SELECT c_CodigoPostal || '|' || c_Estado FROM Tbl_SAT_CodigosPostales ORDER BY 1",
              "SELECT c_CodigoPostal || '|' || Nombre FROM Tbl_SAT_Colonias ORDER BY 1",
              "SELECT cve_clase || '|' || Clase FROM Tbl_SAT_Clasif_ClavesProductosYServicios ORDER BY 1"})
            for (const QVariantList& f : rowValues(p->CnnAne, QString::fromLatin1(sql)))
                s << text(f.value(0));
        return s.join(u'\n');
    }
    // The settings window on its page of general data, where the load's button and bar are.
    TFrmConfiguracion* paginaCatalogos() {
        mostrarActiva();
        ejecutar("AcConfigGeneral");
        auto* v = p->findChild<TFrmConfiguracion*>();
        // ASSERT cannot be used in a function that returns a value, so a missing window is
        // recorded here and null returned; the callers assert on the result.
        EXPECT_TRUE(v);
        if (v)
            v->AcDatosGenerales->trigger();
        return v;
    }
    // A workbook in the authority's layout with `claves` keys more.
    QString libroLargo(int claves) {
        // The extra keys are 20000000, 20000010 and so on: always 8 digits and apart from the five
        // of libroSat(). They follow its blank row, so the expected total of `claves` + 5 also
        // shows that a blank row does not end the reading.
        QList<HojaXlsPrueba> libro = libroSat();
        for (int i = 0; i < claves; ++i)
            libro[1].filas << clave(QString::number(20000000 + i * 10), "Clave de prueba", 0);
        return escribir("largo.xls", libro);
    }
    // A product of the key sold at the shop's border rate of 8 %: the IVA it is charged.
    double ivaFronterizo(int id) {
        // A new TProducto is selected on every call, so the result follows the catalogue as it
        // stands now. On an amount of 100 the IVA reads as its rate: 8 when the product's key has
        // the border stimulus, 16 when it does not or is unknown.
        TProducto producto(*p);
        EXPECT_TRUE(producto.SelProducto(QString::number(id), QVT_Id, QVP_AgregarProductoVenta));
        return producto.CalcularPartida(1, 100, 8, 0).IVACantidad;
    }
    QTemporaryDir dir;
};

TEST_P(CatalogosSat, TheButtonLoadsTheWorkbookAndABorderShopIsChargedItsRate) {
    // "Centro" is also in the workbook under 44100 and must not be doubled; "La del Dueño" is not
    // in it and must survive the load.
    exec(p->CnnAne, QStringLiteral("INSERT INTO Tbl_SAT_Colonias (c_CodigoPostal, Nombre) VALUES ('44100', "
                                   "'Centro'), ('44100', 'La del Dueño')"));
    // Product 1 has a key the workbook marks with the stimulus and product 2 one it does not, so
    // the same load must change the IVA of the first and leave the second alone.
    prueba::insertarProducto(
        p->cnn, 1,
        {{QStringLiteral("Grabable"), true}, {QStringLiteral("ClaveSAT"), QStringLiteral("10101501")}});
    prueba::insertarProducto(
        p->cnn, 2,
        {{QStringLiteral("Grabable"), true}, {QStringLiteral("ClaveSAT"), QStringLiteral("10101502")}});
    // Before the keys are loaded the catalogue does not know them: 16 % on both.
    EXPECT_DOUBLE_EQ(ivaFronterizo(1), 16);
    EXPECT_DOUBLE_EQ(ivaFronterizo(2), 16);

    mostrarActiva();
    ejecutar("AcConfigGeneral");
    auto* v = p->findChild<TFrmConfiguracion*>();
    ASSERT_TRUE(v);
    v->AcDatosGenerales->trigger();
    auto* boton = v->findChild<QPushButton*>(QStringLiteral("BtnCatalogosSat"));
    auto* barra = v->findChild<QProgressBar*>(QStringLiteral("PbCatalogosSat"));
    ASSERT_TRUE(boton && barra);
    EXPECT_EQ(boton->text(), QStringLiteral("Cargar catálogos del SAT"));

    // A workbook that is not the authority's is refused and changes nothing.
    QList<HojaXlsPrueba> otro = libroSat();
    // Both parts of the colonias are removed, since the catalogue may come in several sheets and
    // one remaining part would still count as present.
    otro.removeLast();
    otro.removeLast();
    const QString antes = foto();
    // The answer is queued before the click because the click opens the file dialog and returns
    // only when the load has ended; the checks after it can therefore read the result at once.
    dialogos.queueText(escribir("otro.xls", otro));
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El libro no tiene la hoja c_Colonia: no es el libro de catálogos del SAT."));
    EXPECT_EQ(barra->value(), 0);
    EXPECT_EQ(foto(), antes);

    // Choosing no file does nothing.
    const qsizetype mensajes = dialogos.messages().size();
    dialogos.queueText(QString());
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(dialogos.messages().size(), mensajes);

    dialogos.queueText(escribir("catCFDI.xls", libroSat()));
    QTest::mouseClick(boton, Qt::LeftButton);
    // The workbook has four colonias, but "Centro" of 44100 was already there, so three are added
    // and told.
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "Se cargaron 5 claves de productos y servicios, 3 códigos postales y 3 colonias del SAT."));
    EXPECT_EQ(barra->value(), 100);
    EXPECT_TRUE(boton->isEnabled());

    // The totals follow from the data: 6 keys are the five loaded plus 01010101, which the
    // workbook does not bring; 3 colonias for 44100 are "Centro", "La del Dueño" and "Americana";
    // 3 classes are 10101500, 50202300 and 84111500, since the three 101015 keys share one.
    const struct {
        const char* sql;
        const char* esperado;
    } casos[] = {
        {"SELECT Descripcion || '|' || CAST(Estimulo AS INTEGER) || '|' || IncluirIVATrasladado || '|' || "
         "PalabrasSimilares FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = '10101501'",
         "Gatos vivos|1|Opcional|gato mascota"},
        {"SELECT COUNT(*) FROM Tbl_SAT_ClavesProductosYServicios", "6"},
        {"SELECT CAST(Estimulo AS INTEGER) FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = "
         "'01010101'",
         "1"},
        {"SELECT c_Estado || '|' || c_Municipio || '|' || c_Localidad || '|' || CAST(Estimulo AS INTEGER) "
         "FROM "
         "Tbl_SAT_CodigosPostales WHERE c_CodigoPostal = '01000'",
         "CMX|010|01|0"},
        {"SELECT c_Estado || '|' || CAST(Estimulo AS INTEGER) FROM Tbl_SAT_CodigosPostales WHERE "
         "c_CodigoPostal = "
         "'22000'",
         "BCN|1"},
        {"SELECT c_Municipio FROM Tbl_SAT_CodigosPostales WHERE c_CodigoPostal = '44100'", "039"},
        {"SELECT Nombre FROM Tbl_SAT_Colonias WHERE c_CodigoPostal = '01000'", "San Ángel"},
        {"SELECT COUNT(*) FROM Tbl_SAT_Colonias WHERE c_CodigoPostal = '44100'", "3"},
        // The picker's levels for the new keys: goods below division 70, services above.
        {"SELECT Tipo || '|' || Division || '|' || Grupo || '|' || Clase FROM "
         "Tbl_SAT_Clasif_ClavesProductosYServicios WHERE cve_clase = '10101500'",
         "Producto|10|1010|101015 Animales vivos de granja"},
        {"SELECT Tipo || '|' || cve_division || '|' || cve_grupo FROM "
         "Tbl_SAT_Clasif_ClavesProductosYServicios "
         "WHERE cve_clase = '84111500'",
         "Servicio|84000000|84110000"},
        {"SELECT COUNT(*) FROM Tbl_SAT_Clasif_ClavesProductosYServicios", "3"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(QString::fromLatin1(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;

    // Only the key with the stimulus gets the 8 % rate; 10101502 is now known too, but its
    // stimulus is 0 and it stays at 16.
    EXPECT_DOUBLE_EQ(ivaFronterizo(1), 8);
    EXPECT_DOUBLE_EQ(ivaFronterizo(2), 16);

    // A newer workbook changes what the authority changed and adds no colonia twice.
    QList<HojaXlsPrueba> nuevo = libroSat();
    // filas[7] is 10101502, held as text in the first workbook and as a number here. Both must
    // come to the same key, so the row is updated and not added beside the old one.
    nuevo[1].filas[7] = clave(10101502, "Perros vivos", 1);
    dialogos.queueText(escribir("catCFDI2.xls", nuevo));
    QTest::mouseClick(boton, Qt::LeftButton);
    // Keys and postal codes are counted again although they were there, while colonias count only
    // when new, hence 0.
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "Se cargaron 5 claves de productos y servicios, 3 códigos postales y 0 colonias del SAT."));
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT Descripcion FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = "
                  "'10101502'")),
              QStringLiteral("Perros vivos"));
    // The two colonias inserted at the start plus the three the first load added; the second load
    // leaves the total as it was.
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_Colonias")), QStringLiteral("5"));
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_Clasif_ClavesProductosYServicios")),
              QStringLiteral("3"));
    // The changed stimulus reaches the sale without a restart: product 2 goes from 16 to 8.
    EXPECT_DOUBLE_EQ(ivaFronterizo(2), 8);
}

// Whatever is wrong with a workbook, it is refused before anything is written.
TEST_P(CatalogosSat, AWorkbookThatIsNotTheAuthoritysIsRefusedWithNothingChanged) {
    // Each case spoils one thing in a fresh workbook and names the exact message expected. The
    // indexes are those of libroSat(): l[1].filas[6] is the second key, told as c_ClaveProdServ,
    // "fila 7", and l[5].filas[5] the first colonia of the second part, "fila 6".
    const struct {
        const char* nombre;
        std::function<void(QList<HojaXlsPrueba>&)> cambio;
        // The negative keys are chosen to pass a check of length alone: "-5020230" has 8
        // characters and "-1234" has 5, yet neither is all digits. Likewise -1 must not be padded
        // into a key, nor 1010150.5 cut to a whole number. The long texts exceed the 255
        // characters that fit, one of them by a single character.
        const char* mensaje;
    } casos[] = {
        {"sinColonias",
         [](QList<HojaXlsPrueba>& l) {
             l.removeLast();
             l.removeLast();
         },
         "El libro no tiene la hoja c_Colonia: no es el libro de catálogos del SAT."},
        {"sinClaves", [](QList<HojaXlsPrueba>& l) { l.removeAt(1); },
         "El libro no tiene la hoja c_ClaveProdServ: no es el libro de catálogos del SAT."},
        {"columnaDeOtroNombre",
         [](QList<HojaXlsPrueba>& l) { l[1].filas[4][7] = QStringLiteral("Estimulo"); },
         "La hoja c_ClaveProdServ no tiene la columna \"Estímulo Franja Fronteriza\" del catálogo del SAT."},
        {"segundaParteSinEncabezado", [](QList<HojaXlsPrueba>& l) { l[3].filas.removeAt(4); },
         "La hoja c_CodigoPostal_Parte_2 no tiene el encabezado del catálogo del SAT (\"c_CodigoPostal\")."},
        {"claveQueNoEsNumero", [](QList<HojaXlsPrueba>& l) { l[1].filas[6][0] = QStringLiteral("1010150A"); },
         "La hoja c_ClaveProdServ, fila 7, tiene la clave \"1010150A\", que no es de 8 dígitos."},
        {"coloniaLarga", [](QList<HojaXlsPrueba>& l) { l[5].filas[5][0] = 12345; },
         "La hoja c_Colonia_2, fila 6, tiene la clave \"12345\", que no es de 4 dígitos."},
        // Keys the authority never issues, kept as numbers a spreadsheet would keep.
        {"claveNegativa", [](QList<HojaXlsPrueba>& l) { l[1].filas[6][0] = -5020230; },
         "La hoja c_ClaveProdServ, fila 7, tiene la clave \"-5020230\", que no es de 8 dígitos."},
        {"claveMenosUno", [](QList<HojaXlsPrueba>& l) { l[1].filas[8][0] = -1; },
         "La hoja c_ClaveProdServ, fila 9, tiene la clave \"-1\", que no es de 8 dígitos."},
        {"claveConDecimales", [](QList<HojaXlsPrueba>& l) { l[1].filas[6][0] = 1010150.5; },
         "La hoja c_ClaveProdServ, fila 7, tiene la clave \"1010150.5\", que no es de 8 dígitos."},
        {"codigoPostalNegativo", [](QList<HojaXlsPrueba>& l) { l[3].filas[5][0] = -1234; },
         "La hoja c_CodigoPostal_Parte_2, fila 6, tiene la clave \"-1234\", que no es de 5 dígitos."},
        {"estadoQueNoExiste", [](QList<HojaXlsPrueba>& l) { l[2].filas[6][1] = QStringLiteral("ZZZ"); },
         "La hoja c_CodigoPostal_Parte_1, fila 7, tiene el estado \"ZZZ\", que no está en el catálogo "
         "c_Estado."},
        // Texts longer than their columns: the last sheet's, so nothing before it may stay written.
        {"nombreDeColoniaLargo", [](QList<HojaXlsPrueba>& l) { l[5].filas[6][2] = QString(256, u'a'); },
         "La hoja c_Colonia_2, fila 7, columna \"Nombre del asentamiento\", tiene un texto de 256 "
         "caracteres; caben 255."},
        {"descripcionLarga", [](QList<HojaXlsPrueba>& l) { l[1].filas[5][1] = QString(300, u'd'); },
         "La hoja c_ClaveProdServ, fila 6, columna \"Descripción\", tiene un texto de 300 caracteres; "
         "caben 255."},
    };
    // Taken once for all the cases: as none may write, each is compared with the same starting
    // point, and a case that leaves something behind also makes the later ones fail.
    const QString antes = foto();
    for (const auto& c : casos) {
        QList<HojaXlsPrueba> libro = libroSat();
        c.cambio(libro);
        const QString ruta = escribir((std::string(c.nombre) + ".xls").c_str(), libro);
        try {
            // Called without the window, so the error itself is checked and not the dialog that
            // shows it.
            CargarCatalogosSat(*p, ruta);
            ADD_FAILURE() << c.nombre << ": loaded";
        } catch (const TErrorCatalogosSat& e) {
            EXPECT_EQ(e.Mensaje(), QString::fromUtf8(c.mensaje)) << c.nombre;
        }
        EXPECT_EQ(foto(), antes) << c.nombre;
    }
    // Not a workbook at all.
    QFile texto(dir.filePath(QStringLiteral("texto.xls")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("c_ClaveProdServ;Descripción\n");
    // Closing writes out what is still buffered, so the load finds the whole line in the file.
    texto.close();
    EXPECT_THROW(CargarCatalogosSat(*p, texto.fileName()), TErrorCatalogosSat);
    EXPECT_EQ(foto(), antes);
}

// Every row is checked and made ready before the load takes the database for its writes: a refused
// workbook is told at once by its row, never after waiting on another program that holds the file.
TEST_P(CatalogosSat, AWorkbookIsCheckedBeforeTheLoadTakesTheDatabase) {
    // The test depends on BEGIN IMMEDIATE, with which SQLite takes the write lock of the whole
    // file at once.
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "a server takes no lock when a transaction begins";
    QList<HojaXlsPrueba> libro = libroSat();
    libro[2].filas[6][1] = QStringLiteral("ZZZ");
    const QString ruta = escribir("estado.xls", libro);
    const QString antes = foto();
    // If the load did try to write, it would give up after 20 milliseconds with a DbError instead
    // of keeping the test waiting.
    exec(p->CnnAne, QStringLiteral("PRAGMA busy_timeout = 20"));
    // A second connection to the same file plays the other program. Its lock keeps other writers
    // out but lets the load read what it needs for its checks.
    Connection otro(QStringLiteral("otro"));
    otro.open(p->CnnAne.target());
    exec(otro, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        CargarCatalogosSat(*p, ruta);
        ADD_FAILURE() << "loaded";
    } catch (const TErrorCatalogosSat& e) {
        EXPECT_EQ(e.Mensaje(),
                  QStringLiteral("La hoja c_CodigoPostal_Parte_1, fila 7, tiene el estado \"ZZZ\", "
                                 "que no está en el catálogo c_Estado."));
    } catch (const DbError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    // Releases the lock; the other connection wrote nothing, so the picture must equal the one
    // taken before.
    exec(otro, QStringLiteral("ROLLBACK"));
    EXPECT_EQ(foto(), antes);
}

// A long workbook moves the bar while it is read and while it is written, and "Cancelar" stops the
// load at either with nothing changed; the next load goes to its end.
TEST_P(CatalogosSat, TheBarMovesWithTheRowsAndCancelStopsTheLoad) {
    // Enough rows for the bar to stop at several values in each half, which the checks on `vistos`
    // need.
    constexpr int kClaves = 6000;
    const QString ruta = libroLargo(kClaves);
    auto* v = paginaCatalogos();
    ASSERT_TRUE(v);
    auto* boton = v->findChild<QPushButton*>(QStringLiteral("BtnCatalogosSat"));
    auto* cancelar = v->findChild<QPushButton*>(QStringLiteral("BtnCancelarCatalogosSat"));
    auto* barra = v->findChild<QProgressBar*>(QStringLiteral("PbCatalogosSat"));
    ASSERT_TRUE(boton && cancelar && barra);
    EXPECT_FALSE(cancelar->isEnabled());
    // The window's own "Cancelar" is found by the action its button carries, to tell it from the
    // button that stops the load.
    QToolButton* cerrar = nullptr;
    for (auto* b : v->findChildren<QToolButton*>())
        if (b->defaultAction() == v->AcCancelar)
            cerrar = b;
    ASSERT_TRUE(cerrar);
    const QString antes = foto();

    // The bar's share where the user presses "Cancelar": reading is the first half, writing the rest.
    const struct {
        const char* caso;
        int desde;
    } casos[] = {{"while reading", 1}, {"while writing", 60}, {"never", 101}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<int> vistos;
        // The lambda runs inside the load, each time the bar changes, which is how the test
        // presses buttons while the click on the load's button has not yet returned.
        const QMetaObject::Connection mira =
            QObject::connect(barra, &QProgressBar::valueChanged, barra, [&](int n) {
                vistos << n;
                // The button is enabled only while a load can be stopped, so changes of the bar
                // outside that time press nothing.
                if (n >= c.desde && cancelar->isEnabled()) {
                    // The window's own "Cancelar" would close the window the load runs in: not taken.
                    QTest::mouseClick(cerrar, Qt::LeftButton);
                    QTest::mouseClick(cancelar, Qt::LeftButton);
                }
            });
        dialogos.queueText(ruta);
        const AvisosQt avisos;
        QTest::mouseClick(boton, Qt::LeftButton);
        // The lambda holds references to `vistos` and `c`, which belong to this round; left
        // connected, it would use them after their end and press buttons in the next load.
        QObject::disconnect(mira);
        // The reader is stopped by its own path: nothing is thrown through Qt's event loop.
        for (const QString& a : avisos.avisos)
            EXPECT_FALSE(a.contains(QStringLiteral("exception"))) << a.toStdString();
        // The window is still there although its own "Cancelar" was pressed in the middle of the
        // load.
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(boton->isEnabled());
        EXPECT_FALSE(cancelar->isEnabled());
        if (c.desde > 100) {
            // Here all four colonias are new, unlike in the first test, where one was already in
            // the database.
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral("Se cargaron %1 claves de productos y servicios, 3 "
                                     "códigos postales y 4 colonias del SAT.")
                          .arg(kClaves + 5));
            // Steps on the way to the end, while reading and while writing.
            EXPECT_GE(std::count_if(vistos.begin(), vistos.end(), [](int n) { return n > 0 && n < 50; }), 2);
            EXPECT_GE(std::count_if(vistos.begin(), vistos.end(), [](int n) { return n > 50 && n < 100; }),
                      1);
            EXPECT_EQ(barra->value(), 100);
            // The loaded keys, `kClaves` + 5, and 01010101, which was there before them.
            EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_ClavesProductosYServicios")),
                      QString::number(kClaves + 6));
        } else {
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral("Se canceló la carga de los catálogos del SAT; no se cambió nada."));
            // A stopped load takes the bar back to 0, even when it had passed half.
            EXPECT_EQ(barra->value(), 0);
            EXPECT_EQ(foto(), antes);
        }
    }
}

// The database goes away while the load writes: the shop reads that the connection was lost and
// nothing changed, never the driver's own text.
TEST_P(CatalogosSat, AServerLostWhileLoadingIsToldInTheShopsWords) {
    const QString ruta = libroLargo(3000);
    auto* v = paginaCatalogos();
    ASSERT_TRUE(v);
    auto* boton = v->findChild<QPushButton*>(QStringLiteral("BtnCatalogosSat"));
    auto* barra = v->findChild<QProgressBar*>(QStringLiteral("PbCatalogosSat"));
    ASSERT_TRUE(boton && barra);
    const QString antes = foto();
    // Empty until the lambda creates it, and it outlives the lambda so that the database stays
    // away until the load has given up.
    std::unique_ptr<prueba::BaseFuera> fuera;
    // Past half the bar the workbook is read and being written.
    const QMetaObject::Connection mira =
        QObject::connect(barra, &QProgressBar::valueChanged, barra, [&](int n) {
            // Created once only: the values after 50 belong to the writing, and later changes of
            // the bar find `fuera` already set.
            if (n > 50 && n < 100 && !fuera)
                fuera = std::make_unique<prueba::BaseFuera>(p->CnnAne);
        });
    dialogos.queueText(ruta);
    QTest::mouseClick(boton, Qt::LeftButton);
    QObject::disconnect(mira);
    // Without this check a load too quick to be caught would end well and the failure would point
    // at the message instead of the cause.
    ASSERT_TRUE(fuera);
    // The database has to be back before the connection is reopened below.
    fuera.reset();
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("No se pudieron cargar los catálogos del SAT: se perdió la conexión con la base de "
                       "datos y no se cambió nada. Revisa la red y el servidor, y vuelve a intentarlo."));
    EXPECT_TRUE(boton->isEnabled());
    // The connection was lost with the database, so it is opened again before the tables can be
    // read and compared.
    p->CnnAne.reopen();
    EXPECT_EQ(foto(), antes);
}

// The key picker lists the loaded keys by division, group and class: their first 2, 4 and 6 digits.
TEST_P(CatalogosSat, ThePickerListsTheLoadedKeysByDivisionGroupAndClass) {
    CargarCatalogosSat(*p, escribir("catCFDI.xls", libroSat()));
    TFrmSeleccionClaveSAT v(*p);
    v.Ventana = QStringLiteral("Productos");
    v.show();
    const auto elementos = [](const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    // Reads the first column of the grid's model, so the keys are compared in the order the user
    // sees them.
    const auto claves = [&] {
        QStringList l;
        for (int r = 0; r < v.DBGrid1->model()->rowCount(); ++r)
            l << v.DBGrid1->model()->index(r, 0).data().toString();
        return l;
    };
    // A missing text ends only this lambda, not the test: the failure is recorded and the checks
    // after it still run with the old choice.
    const auto elegir = [](QComboBox* c, const QString& t) {
        const int i = c->findText(t);
        ASSERT_GE(i, 0) << t.toStdString();
        c->setCurrentIndex(i);
    };
    // Only the goods are offered at first: 84 is missing because divisions from 70 up are
    // services.
    EXPECT_EQ(elementos(v.LstDivision), (QStringList{QStringLiteral("10"), QStringLiteral("50")}));
    // 01010101 is listed although its division 01 is not offered; it disappears once a division is
    // chosen, as the next checks show.
    EXPECT_EQ(claves(),
              (QStringList{QStringLiteral("01010101"), QStringLiteral("10101500"), QStringLiteral("10101501"),
                           QStringLiteral("10101502"), QStringLiteral("50202301")}));
    elegir(v.LstDivision, QStringLiteral("50"));
    EXPECT_EQ(elementos(v.LstGrupo), QStringList{QStringLiteral("5020")});
    EXPECT_EQ(claves(), QStringList{QStringLiteral("50202301")});
    // The division goes first because it decides which groups are offered: "1010" is not in the
    // list while 50 is chosen.
    elegir(v.LstDivision, QStringLiteral("10"));
    elegir(v.LstGrupo, QStringLiteral("1010"));
    EXPECT_EQ(elementos(v.LstClase), QStringList{QStringLiteral("101015 Animales vivos de granja")});
    elegir(v.LstClase, QStringLiteral("101015 Animales vivos de granja"));
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("10101500"), QStringLiteral("10101501"),
                                     QStringLiteral("10101502")}));

    // Changing to services drops the division, group and class chosen for the goods: the list
    // shows 84 and its key, with 01010101 present here too.
    QTest::mouseClick(v.BtnServicios, Qt::LeftButton);
    EXPECT_EQ(elementos(v.LstDivision), QStringList{QStringLiteral("84")});
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("01010101"), QStringLiteral("84111506")}));
}

// Supplies the engines the TEST_P cases above run with, the value they read through GetParam().
QUVO_MOTORES(CatalogosSat);

} // namespace
