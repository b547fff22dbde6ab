#include "ProductosPrueba.h"

#include "platform/core/Text.h"
#include "platform/db/KeysetModel.h"
#include "platform/db/Transaction.h"
#include "products/BusquedaProductos.h"
#include "products/CatalogoProductos.h"
#include "products/CatalogoRapido.h"
#include "schema/Schema.h"
#include "shell/BusquedaGlobal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QSignalSpy>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace platform::db;

namespace {

// The product searches go through the text index where it helps; what they find must not depend
// on the engine, the index or the length of the text.
class BusquedaTexto : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        const std::pair<int, const char*> nombres[] = {
            {1, "Chile JALAPEÑO en lata"}, {2, "jalapeño rojo"},
            {3, "Jalapeno sin tilde"},     {4, "Galletas D'Gari"},
            {5, "Descuento 50% jabón"},    {6, "Jabón 50 g"},
            {7, "Dulce_de_leche"},         {8, "Dulce de leche"},
            {9, "Tubo 1/2\" cobre"},       {10, "Pinzas NEAR(x) tipo * OR"},
            {11, "ÑAME blanco"},           {12, "año nuevo 100%_extra"}};
        Transaction t(ctx->cnn);
        for (const auto& [id, nombre] : nombres)
            alta(id, {{QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
        alta(20, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501200")},
                  {QStringLiteral("CodigoProveedor"), QStringLiteral("Prv-%_1")}});
        alta(21, {{QStringLiteral("CodigoOriginal"), QStringLiteral("orig-ÑU-9")},
                  {QStringLiteral("CodigoParte"), QStringLiteral("P120")}});
        t.commit();
    }

    QList<qint64> porNombre(const QString& texto, int ventana = TBusquedaProductos::kVentana) {
        TBusquedaProductos m(*ctx);
        m.setVentana(ventana);
        TCriterioBusqueda c;
        c.Nombre = texto;
        m.BuscarPorNombre(c);
        return ids(m);
    }
    QList<qint64> porCodigo(const QString& codigo) {
        TBusquedaProductos m(*ctx);
        m.BuscarPorCodigo(codigo, false, false);
        return ids(m);
    }
    // The products whose name holds `texto` (regardless of case and accents), by name and Id.
    QList<qint64> enOrden(const QString& texto) {
        QList<qint64> out;
        for (const QSqlRecord& r :
             rows(ctx->cnn,
                  QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE NombreBusqueda LIKE "
                                 ":p ORDER BY Nombre, Id"),
                  {{QStringLiteral("p"), QString('%' + Dialect::foldedText(texto).toLower() + '%')}}))
            out << r.value(0).toLongLong();
        return out;
    }
    static QList<qint64> ids(TBusquedaProductos& m) {
        while (m.canFetchMore({}))
            m.fetchMore({});
        QList<qint64> out;
        for (int f = 0; f < m.rowCount(); ++f)
            out << m.valor(f, QStringLiteral("Id")).toLongLong();
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(BusquedaTexto, NamesMatchLiterallyIgnoringCaseAndAccents) {
    alta(30, {{QStringLiteral("Nombre"), QStringLiteral("María Luisa galletas")}});
    alta(31, {{QStringLiteral("Nombre"), QStringLiteral("MARÍA bolillo")}});
    alta(32, {{QStringLiteral("Nombre"), QStringLiteral("Maria sin tilde")}});
    alta(33, {{QStringLiteral("Nombre"), QStringLiteral("LIMÓN persa")}});
    alta(34, {{QStringLiteral("Nombre"), QStringLiteral("limon agrio")}});
    alta(35, {{QStringLiteral("Nombre"), QStringLiteral("Mañanitas pan")}});
    alta(36, {{QStringLiteral("Nombre"), QStringLiteral("Té 100% limón")}});
    alta(37, {{QStringLiteral("Nombre"), QStringLiteral("Tuerca 3/8 x 1_2")}});
    // Its accented letter in capitals only, as no other name holds it.
    alta(38, {{QStringLiteral("Nombre"), QStringLiteral("ATÚN en agua")}});
    const std::pair<const char*, QList<qint64>> casos[] = {
        {"JALAPEÑO", {1, 2, 3}},
        {"jalapeno", {1, 2, 3}},
        {"lapeñ", {1, 2, 3}},
        {"ÑAME", {11}},
        {"ñame bl", {11}},
        {"D'Gari", {4}},
        {"d'g", {4}},
        {"'", {4}},
        {"50%", {5}},
        {"0%_", {12}},
        {"e_d", {7}},
        {"e d", {8}},
        {"1/2\"", {9}},
        {"\"", {9}},
        {"near(x)", {10}},
        {"* or", {10}},
        {"AÑO NUEVO", {12}},
        {"ñ", {1, 2, 3, 5, 6, 10, 11, 12, 32, 33, 34, 35, 36, 38}},
        {"%", {5, 12, 36}},
        {"_", {7, 12, 37}},
        {"Ja", {1, 2, 3, 5, 6}},
        {"tornillo", {}},
        {"jabon", {5, 6}},
        {"JABÓN", {5, 6}},
        {"maria", {30, 31, 32}},
        {"María", {30, 31, 32}},
        {"MARÍA", {30, 31, 32}},
        {"maría", {30, 31, 32}},
        {"ma", {30, 31, 32, 35}},
        {"mañ", {35}},
        {"ño", {1, 2, 3, 12}},
        {"limon", {33, 34, 36}},
        {"LIMÓN", {33, 34, 36}},
        {"3/8", {37}},
        {"atun", {38}},
        {"tu", {9, 37, 38}},
        {"1_2", {37}},
        // Longer than the end the index is asked for first.
        {"maria luisa", {30}},
        {"MARÍA BOLILLO", {31}},
        {"te 100% limon", {36}},
        {"tuerca 3/8 x 1_2", {37}},
        {"tuerca 3/8 x 1/2", {}},
        {"limón agrio", {34}}};
    // Texts the index cannot serve walk windows of the name order: any width finds the same rows.
    for (const int ventana : {TBusquedaProductos::kVentana, 3, 1})
        for (const auto& [texto, esperado] : casos)
            EXPECT_EQ(porNombre(QString::fromUtf8(texto), ventana), esperado)
                << texto << " ventana " << ventana;
}

// The extra information narrows the names found, regardless of its accents as well.
TEST_P(BusquedaTexto, TheExtraInformationIgnoresAccentsToo) {
    alta(30, {{QStringLiteral("Nombre"), QStringLiteral("Refresco")},
              {QStringLiteral("Descripcion"), QStringLiteral("Sabor LIMÓN")}});
    alta(31, {{QStringLiteral("Nombre"), QStringLiteral("Refresco de cola")},
              {QStringLiteral("Descripcion"), QStringLiteral("sabor cola 3/4")}});
    const struct {
        const char* nombre;
        const char* descripcion;
        QList<qint64> esperado;
    } casos[] = {{"", "limon", {30}},         {"refresco", "limón", {30}}, {"fresco", "SABOR", {30, 31}},
                 {"ref", "3/4", {31}},        {"refresco", "3_4", {}},     {"", "sabór lim", {30}},
                 {"refresco de", "limon", {}}};
    for (const auto& c : casos) {
        TBusquedaProductos m(*ctx);
        TCriterioBusqueda criterio;
        criterio.Nombre = QString::fromUtf8(c.nombre);
        criterio.Descripcion = QString::fromUtf8(c.descripcion);
        m.BuscarPorNombre(criterio);
        EXPECT_EQ(ids(m), c.esperado) << c.nombre << " / " << c.descripcion;
    }
}

TEST_P(BusquedaTexto, AShortTextIsReadInNameOrderAndAnEmptyWindowAsksForTheNext) {
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = NULL WHERE Id = 21"));
    // The whole list for a short text, window after window, in name order on both engines.
    TBusquedaProductos todos(*ctx);
    todos.setVentana(2);
    TCriterioBusqueda c;
    c.Nombre = QStringLiteral("e");
    todos.BuscarPorNombre(c);
    while (todos.canFetchMore({}))
        todos.fetchMore({});
    QStringList nombres;
    for (int f = 0; f < todos.rowCount(); ++f)
        nombres << todos.valor(f, QStringLiteral("Nombre")).toString();
    EXPECT_EQ(nombres.join(u'|'),
              QString::fromUtf8("Chile JALAPEÑO en lata|Descuento 50% jabón|Dulce de leche|"
                                "Dulce_de_leche|Galletas D'Gari|Jalapeno sin tilde|Pinzas NEAR(x) tipo * OR|"
                                "Tubo 1/2\" cobre|año nuevo 100%_extra|jalapeño rojo|ÑAME blanco"));

    // The first window starts at the first name holding "_", an inactive product the active-only
    // search skips: nobody asks, yet the next match arrives from the event loop, and the model
    // stops there until a view wants more.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Inactivo = TRUE WHERE Id = 7"));
    TBusquedaProductos m(*ctx);
    m.setVentana(2);
    QSignalSpy llegadas(&m, &QAbstractItemModel::rowsInserted);
    c.Nombre = QStringLiteral("_");
    c.SoloActivos = true;
    m.BuscarPorNombre(c);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_TRUE(m.canFetchMore({}));
    ASSERT_TRUE(llegadas.wait(60000));
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.valor(0, QStringLiteral("Id")).toLongLong(), 12);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.rowCount(), 1);

    // A newer search drops the windows the older one still had to read; one no name holds ends at
    // once, and so does a search paged past its last match.
    c.Nombre = QStringLiteral("_");
    m.BuscarPorNombre(c);
    c.Nombre = QStringLiteral("zz");
    m.BuscarPorNombre(c);
    EXPECT_FALSE(m.canFetchMore({}));
    llegadas.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_TRUE(llegadas.isEmpty());

    // One product per window: each page is the next match, and the one after the last ends it.
    c.Nombre = QString::fromUtf8("ñ");
    c.SoloActivos = false;
    m.setVentana(1);
    m.BuscarPorNombre(c);
    for (int n = 1; n <= 8; ++n) {
        ASSERT_EQ(m.rowCount(), n);
        ASSERT_TRUE(m.canFetchMore({}));
        m.fetchMore({});
    }
    EXPECT_EQ(m.rowCount(), 8);
    EXPECT_FALSE(m.canFetchMore({}));
}

// A name whose stored bytes are no valid UTF-8 reads back with U+FFFD, which sorts elsewhere: every
// list paged by name still starts its next page right after that product, hiding none.
TEST_P(BusquedaTexto, ANameStoredAsInvalidTextHidesNoNameFromTheNextPage) {
    alta(40, {{QStringLiteral("Nombre"), QString::fromUtf8("Niño Dios")}});
    alta(41, {{QStringLiteral("Nombre"), QString::fromUtf8("NIÑO grande")}});
    alta(42);
    // The server refuses such bytes: it keeps the text they read back as.
    if (ctx->cnn.engine() == Engine::SQLite)
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = CAST(X'4E49C34F20C3FF2061' AS TEXT) "
                           "WHERE Id = 42"));
    else
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = :nombre WHERE Id = 42"),
            {{QStringLiteral("nombre"), QString::fromUtf8("NI\uFFFDO \uFFFD\uFFFD a")}});
    const std::pair<const char*, QList<qint64>> casos[] = {
        {"ni", {40, 41, 42}}, {"NI", {40, 41, 42}}, {"ñi", {40, 41, 42}}, {"niño", {40, 41}}};
    for (const auto& [texto, esperado] : casos)
        for (const int ventana : {TBusquedaProductos::kVentana, 2, 1})
            EXPECT_EQ(porNombre(QString::fromUtf8(texto), ventana), esperado)
                << texto << " ventana " << ventana;

    // The catalogue lists, one product a page against all of them in one.
    const auto listado = [this](int pagina) {
        KeysetModel m(ctx->cnn);
        KeysetModel::Query q;
        q.columns = QStringLiteral("A.Id");
        q.from = QStringLiteral("Tbl_App_Productos A");
        q.key = QStringLiteral("A.Id");
        q.order = QStringLiteral("A.Nombre");
        m.setQuery(q, pagina);
        while (m.canFetchMore())
            m.fetchMore();
        QList<qint64> out;
        for (int f = 0; f < m.rowCount(); ++f)
            out << m.record(f).value(0).toLongLong();
        return out;
    };
    const auto rapido = [this](int pagina) {
        TCatalogoRapido m(*ctx);
        m.setPagina(pagina);
        m.Ordenar(TCatalogoRapido::C_Nombre);
        while (m.canFetchMore({}))
            m.fetchMore({});
        QList<qint64> out;
        for (int f = 0; f < m.rowCount(); ++f)
            out << m.Id(f);
        return out;
    };
    EXPECT_EQ(listado(1), listado(200));
    EXPECT_EQ(listado(200).size(), valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt());
    EXPECT_EQ(rapido(1), rapido(200));
    EXPECT_EQ(rapido(200).size(), valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt());
}

TEST_P(BusquedaTexto, CodesMatchAnywhereInEachCodeColumn) {
    // Short codes: found in the columns that hold them, by the Id alone ("11") or not at all.
    const std::pair<const char*, QList<qint64>> casos[] = {
        {"120", {20, 21}}, {"7501200", {20}}, {"prv-%_1", {20}}, {"%_", {20}},
        {"ÑU-9", {21}},    {"ñu", {21}},      {"p120", {21}},    {"x%y", {}},
        {"zz", {}},        {"9", {9, 21}},    {"11", {11}},      {"P1", {21}}};
    for (const auto& [codigo, esperado] : casos)
        EXPECT_EQ(porCodigo(QString::fromUtf8(codigo)), esperado) << codigo;
    // A whole code is narrowed by its end first: products sharing only the end are not found.
    alta(24, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7509991234567")}});
    alta(25, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7400001234567")}});
    alta(26, {{QStringLiteral("CodigoProveedor"), QStringLiteral("ABC-12%_4567")}});
    const std::pair<const char*, QList<qint64>> largos[] = {
        {"7509991234567", {24}}, {"400001234567", {25}}, {"1234567", {24, 25}}, {"87509991234567", {}},
        {"c-12%_4567", {26}},    {"c-12x_4567", {}},     {"abc-12%_4567", {26}}};
    for (const auto& [codigo, esperado] : largos)
        EXPECT_EQ(porCodigo(QString::fromUtf8(codigo)), esperado) << codigo;
}

TEST_P(BusquedaTexto, TheIndexFollowsEveryChangeOfTheTable) {
    // SQLite's text table holds exactly what its rows hold (their folded names included), checked
    // against the table itself.
    const auto indiceIntegro = [this] {
        if (GetParam() == Engine::SQLite) {
            EXPECT_NO_THROW(
                sql(QStringLiteral("INSERT INTO Tbl_App_Productos_Texto (Tbl_App_Productos_Texto, "
                                   "rank) VALUES ('integrity-check', 1)")));
        }
    };
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = 'Chile serrano' WHERE Id = 1"));
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Id = 30 WHERE Id = 2"));
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 3"));
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET CodigoDeBarras = '999120' WHERE Id = 4"));
    EXPECT_EQ(porNombre(QStringLiteral("jalape")), QList<qint64>{30});
    EXPECT_EQ(porNombre(QStringLiteral("serrano")), QList<qint64>{1});
    EXPECT_EQ(porCodigo(QStringLiteral("99912")), QList<qint64>{4});
    // The stock and prices change on every sale: the text index is left alone, and still right.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 5, Precio1 = 9 WHERE Id = 30"));
    EXPECT_EQ(porNombre(QStringLiteral("jalape")), QList<qint64>{30});
    // A copy that brings its own folded name, right or not, is searched by its name.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET NombreBusqueda = 'otro' WHERE Id = 1"));
    EXPECT_EQ(porNombre(QStringLiteral("serrano")), QList<qint64>{1});
    EXPECT_EQ(porNombre(QStringLiteral("otro")), QList<qint64>{});
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = 'Piña ÁCIDA' WHERE Id = 4"));
    EXPECT_EQ(porNombre(QStringLiteral("pina acida")), QList<qint64>{4});
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (40, 'Jamón añejo')"));
    EXPECT_EQ(porNombre(QStringLiteral("JAMON ANE")), QList<qint64>{40});
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 40"));
    EXPECT_EQ(porNombre(QStringLiteral("jamon")), QList<qint64>{});
    indiceIntegro();
    // Creating the schema again (as the updater does on an older file) keeps or rebuilds the index,
    // and fills the short pieces and the folded names an older file lacks.
    if (GetParam() == Engine::SQLite) {
        sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_NombreBusqueda_ai"));
        sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_NombreBusqueda_au"));
    } else {
        sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_NombreBusqueda ON Tbl_App_Productos"));
    }
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET NombreBusqueda = NULL"));
    EXPECT_EQ(porNombre(QStringLiteral("serrano")), QList<qint64>{});
    if (GetParam() == Engine::SQLite)
        sql(QStringLiteral("DROP TABLE Tbl_App_Productos_Texto"));
    sql(QStringLiteral("DROP TABLE Tbl_App_Productos_Cortos"));
    for (const QString& s : schema::createStatements(schema::Database::Main, ctx->cnn.dialect()))
        exec(ctx->cnn, s);
    EXPECT_EQ(porNombre(QStringLiteral("serrano")), QList<qint64>{1});
    EXPECT_EQ(porNombre(QStringLiteral("rr")), QList<qint64>{1});
    EXPECT_EQ(porCodigo(QStringLiteral("99")), QList<qint64>{4});
    EXPECT_EQ(porNombre(QStringLiteral("pina acida")), QList<qint64>{4});
    indiceIntegro();
}

TEST_P(BusquedaTexto, AShortTextIsFoundOnceAProductHoldsIt) {
    EXPECT_EQ(porNombre(QStringLiteral("zq")), QList<qint64>{});
    EXPECT_EQ(porCodigo(QStringLiteral("zq")), QList<qint64>{});
    alta(30, {{QStringLiteral("Nombre"), QStringLiteral("Zqueso")}});
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET CodigoParte = 'A-ZQ' WHERE Id = 1"));
    EXPECT_EQ(porNombre(QStringLiteral("zq")), QList<qint64>{30});
    EXPECT_EQ(porCodigo(QStringLiteral("Zq")), QList<qint64>{1});
    // Pieces a product no longer holds stay behind: the walk then decides.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = 'Queso' WHERE Id = 30"));
    EXPECT_EQ(porNombre(QStringLiteral("zq")), QList<qint64>{});
    // Letters outside ASCII that the engine's LIKE folds to an ASCII one: the Kelvin sign (k on
    // both) and the long s (s on SQLite alone).
    alta(31, {{QStringLiteral("Nombre"), QString::fromUtf8("Termo 5\u212A")}});
    alta(32, {{QStringLiteral("Nombre"), QString::fromUtf8("Ca\u017Fq")}});
    EXPECT_EQ(porNombre(QStringLiteral("k")), QList<qint64>{31});
    EXPECT_EQ(porNombre(QStringLiteral("SQ")),
              GetParam() == Engine::SQLite ? QList<qint64>{32} : QList<qint64>{});
    // SQLite keeps no length: a value longer than the pieces are kept for may hold anything.
    if (GetParam() == Engine::SQLite) {
        alta(33, {{QStringLiteral("Nombre"), QString(QString(300, u'a') + u"wq")}});
        EXPECT_EQ(porNombre(QStringLiteral("wq")), QList<qint64>{33});
    }
}

// The pieces of a text worked out without the database (for a bulk save) are, text by text, the
// ones SQLite's trigger keeps; a text whose stored form could differ is left to the database.
TEST_P(BusquedaTexto, ThePiecesOfATextAreTheOnesTheTriggerKeeps) {
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "the pieces are worked out by hand for SQLite only";
    const QString textos[] = {QStringLiteral("a"),
                              QStringLiteral("AbC-z9"),
                              QStringLiteral("Ñandú ÁBACO"),
                              QString::fromUtf8("Termo 5\u212A y \u017F"),
                              QString::fromUtf8("té 😀X 😀"),
                              QString(254, u'A') + QStringLiteral("Bc"),
                              QString(255, u'X'),
                              QString(254, u'x') + QString::fromUtf8("😀Zw")};
    const auto lista = [](const QSet<QString>& piezas) {
        QStringList l(piezas.cbegin(), piezas.cend());
        l.sort();
        return l.join(u'|').toStdString();
    };
    qint64 id = 100;
    for (const QString& texto : textos) {
        sql(QStringLiteral("DELETE FROM Tbl_App_Productos_Cortos"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (:id, :nombre)"),
            {{QStringLiteral("id"), ++id}, {QStringLiteral("nombre"), texto}});
        QSet<QString> delDisparador, aMano;
        QSet<quint64> piezas;
        for (const QVariantList& f :
             rowValues(ctx->cnn, QStringLiteral("SELECT Texto FROM Tbl_App_Productos_Cortos WHERE Columna = "
                                                "'Nombre'")))
            delDisparador.insert(f.at(0).toString());
        EXPECT_TRUE(schema::shortTextPieces(texto, piezas));
        for (const quint64 p : piezas)
            aMano.insert(schema::shortTextPiece(p));
        EXPECT_EQ(lista(aMano), lista(delDisparador))
            << texto.left(20).toStdString() << " (" << texto.size() << ')';
    }
    QSet<quint64> ninguna;
    EXPECT_FALSE(schema::shortTextPieces(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), ninguna));
    EXPECT_FALSE(schema::shortTextPieces(QStringLiteral("ab") + QChar(0xD800), ninguna));
    EXPECT_TRUE(ninguna.isEmpty());
}

TEST_P(BusquedaTexto, ATextMostProductsHoldShowsTheSameFirstPage) {
    // Past the candidates' limit the list is read along its order instead of through the index
    // (past a thousand on SQLite, past 2,500 on PostgreSQL).
    Transaction t(ctx->cnn);
    for (int id = 100; id < 2700; ++id)
        alta(id, {{QStringLiteral("Nombre"), QStringLiteral("Tornillo %1").arg(5000 - id)}});
    t.commit();
    const struct {
        const char* texto;
        int filas;
        const char* primero;
        const char* ultimo;
    } casos[] = {{"tornillo", 2600, "Tornillo 2301", "Tornillo 2400"},
                 {"tornillo 4", 901, "Tornillo 4000", "Tornillo 4099"},
                 {"TORNILLO 3", 1000, "Tornillo 3000", "Tornillo 3099"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        TBusquedaProductos m(*ctx);
        TCriterioBusqueda criterio;
        criterio.Nombre = QString::fromUtf8(c.texto);
        m.BuscarPorNombre(criterio);
        ASSERT_EQ(m.rowCount(), TBusquedaProductos::kPagina);
        EXPECT_EQ(m.valor(0, QStringLiteral("Nombre")).toString(), QString::fromUtf8(c.primero));
        EXPECT_EQ(m.valor(99, QStringLiteral("Nombre")).toString(), QString::fromUtf8(c.ultimo));
        EXPECT_EQ(ids(m).size(), c.filas);
    }
}

// A text many names hold whose names sort late: the walk of the name order starts where the first
// of them may be, from the first holders kept for each piece of three characters. Whatever is added,
// renamed or taken out, no holder sorts before where it starts, and the list is the one a plain
// search in name order gives.
TEST_P(BusquedaTexto, ATextWhoseManyNamesSortLateStartsWhereTheFirstMayBe) {
    Transaction t(ctx->cnn);
    for (int id = 100; id < 400; ++id)
        alta(id, {{QStringLiteral("Nombre"), QStringLiteral("Arandela %1").arg(id)}});
    for (int id = 1000; id < 3700; ++id)
        alta(id, {{QStringLiteral("Nombre"), QStringLiteral("Tornillo %1").arg(id)}});
    // Names of one and two letters, and letters with a case outside ASCII, before and among them.
    const std::pair<int, const char*> otros[] = {{60, "Ñu"},        {61, "Té"},        {62, "Ça va tornillo"},
                                                 {63, "ÇA VA"},     {64, "x"},         {65, "Bœuf tornillo"},
                                                 {66, "BŒUF À LA"}, {67, "Zz \u212Aa"}};
    for (const auto& [id, nombre] : otros)
        alta(id, {{QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    t.commit();
    const QString piezas = schema::firstHoldersTable(QStringLiteral("Tbl_App_Productos"));
    const QString contiene = GetParam() == Engine::SQLite
                                 ? QStringLiteral("instr(A.NombreBusqueda, P.Texto) > 0")
                                 : QStringLiteral("strpos(A.NombreBusqueda, P.Texto) > 0");
    const auto sinAdelantados = [&] {
        EXPECT_GT(valor("SELECT COUNT(*) FROM " + piezas).toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM " + piezas + " P JOIN Tbl_App_Productos A ON " + contiene +
                        " AND (A.Nombre < P.Nombre OR (A.Nombre = P.Nombre AND A.Id < P.Id)) WHERE "
                        "length(P.Texto) = 3")
                      .toInt(),
                  0);
        // A name of one or two letters keeps its whole text.
        EXPECT_EQ(
            valor("SELECT COUNT(*) FROM " + piezas +
                  " P JOIN Tbl_App_Productos A ON A.NombreBusqueda = P.Texto AND (A.Nombre < P.Nombre OR "
                  "(A.Nombre = P.Nombre AND A.Id < P.Id)) WHERE length(P.Texto) < 3")
                .toInt(),
            0);
    };
    const auto lista = [this](const QString& texto, int ventana) {
        TBusquedaProductos m(*ctx);
        m.setVentana(ventana);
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
    const auto igualQueEnOrden = [&](const char* paso) {
        SCOPED_TRACE(paso);
        sinAdelantados();
        for (const int ventana : {TBusquedaProductos::kVentana, 7})
            for (const char* texto : {"tornillo", "TORNILLO 1", "ornil", "arandela", "to", "ñ", "NU", "x",
                                      "ÇA VA", "œuf", "BŒUF t", "ka"}) {
                EXPECT_EQ(lista(QString::fromUtf8(texto), ventana), enOrden(QString::fromUtf8(texto)))
                    << texto << " ventana " << ventana;
            }
    };
    igualQueEnOrden("alta");
    // A name that sorts first comes to hold the text, then no longer does; another is taken out.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = 'Abrazadera de tornillo' WHERE Id = 150"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (90, 'Ancla TORNILLO 7')"));
    igualQueEnOrden("renombrado y alta");
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = 'Abrazadera' WHERE Id = 150"));
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id IN (90, 1000)"));
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Id = 50 WHERE Id = 1001"));
    igualQueEnOrden("renombrado, baja y cambio de Id");
    // An older file gets the pieces of the rows it holds when the schema is made again.
    sql("DROP TABLE " + piezas);
    for (const QString& s : schema::createStatements(schema::Database::Main, ctx->cnn.dialect()))
        exec(ctx->cnn, s);
    EXPECT_TRUE(schema::fillFirstHolders(ctx->cnn, *schema::findTable(QStringLiteral("Tbl_App_Productos"))));
    igualQueEnOrden("esquema hecho de nuevo");
}

// Texts of several words, whether few names hold them or many from where the first may be: every
// page in the order a plain search by name and Id gives, names held twice by their Ids.
TEST_P(BusquedaTexto, ATextOfSeveralWordsListsItsNamesInNameOrder) {
    Transaction t(ctx->cnn);
    for (int id = 100; id < 1600; ++id) {
        const char* const nombres[] = {"Café molido %1", "Piña en almíbar %1", "Producto de prueba %1"};
        alta(id, {{QStringLiteral("Nombre"), QString::fromUtf8(nombres[id / 500 % 3]).arg(id)}});
    }
    for (int id = 1600; id < 1620; ++id)
        alta(id, {{QStringLiteral("Nombre"), QString::fromUtf8("Piña en almíbar 7")}});
    t.commit();
    for (const int ventana : {TBusquedaProductos::kVentana, 7})
        for (const char* texto : {"almibar 1", "piña en almíbar 7", "café molido", "cafe MOLIDO 1",
                                  "producto de", "o de prueba 15", "en almíbar 10", "a en a", "zz molido"}) {
            SCOPED_TRACE(std::string(texto) + " ventana " + std::to_string(ventana));
            const QList<qint64> esperado = enOrden(QString::fromUtf8(texto));
            TBusquedaProductos m(*ctx);
            m.setVentana(ventana);
            TCriterioBusqueda c;
            c.Nombre = QString::fromUtf8(texto);
            m.BuscarPorNombre(c);
            // The first page at once, unless a window found nothing.
            if (ventana == TBusquedaProductos::kVentana) {
                EXPECT_EQ(m.rowCount(), std::min<qsizetype>(esperado.size(), TBusquedaProductos::kPagina));
            }
            while (m.canFetchMore({}))
                m.fetchMore({});
            QList<qint64> leidos;
            for (int f = 0; f < m.rowCount(); ++f)
                leidos << m.valor(f, QStringLiteral("Id")).toLongLong();
            EXPECT_EQ(leidos, esperado);
        }
}

// The first holders an older file is filled with are the ones the triggers keep as its rows are
// added: the same pieces, cut from the same characters, with the same first row of each.
TEST_P(BusquedaTexto, TheFirstHoldersFilledFromTheRowsAreTheOnesTheTriggersKeep) {
    // Past the pieces SQLite's triggers cut, where the server's column allows it.
    const QString largo = QStringLiteral("Cinta ") + QString(GetParam() == Engine::SQLite ? 300 : 200, u'x') +
                          QStringLiteral(" fin");
    const std::pair<int, QString> nombres[] = {{100, QString::fromUtf8("\u212Aelvin y \u017Fal")},
                                               {101, QString::fromUtf8("Taza \U0001F600 feliz")},
                                               {102, largo},
                                               {103, QString::fromUtf8("Café de olla")},
                                               {104, QString::fromUtf8("Café de olla")},
                                               {99, QString::fromUtf8("Café de olla")},
                                               {105, QStringLiteral("ab")},
                                               {106, QString::fromUtf8("PIÑA ÜBER")}};
    Transaction t(ctx->cnn);
    for (const auto& [id, nombre] : nombres)
        alta(id, {{QStringLiteral("Nombre"), nombre}});
    alta(107, {{QStringLiteral("Nombre"), QVariant(QMetaType(QMetaType::QString))}});
    t.commit();
    const QString piezas = schema::firstHoldersTable(QStringLiteral("Tbl_App_Productos"));
    const QString todas = "SELECT Texto, Nombre, Id FROM " + piezas + " ORDER BY Texto";
    const QList<QVariantList> deLosDisparadores = rowValues(ctx->cnn, todas);
    ASSERT_FALSE(deLosDisparadores.isEmpty());
    const schema::Table& productos = *schema::findTable(QStringLiteral("Tbl_App_Productos"));
    EXPECT_FALSE(schema::fillFirstHolders(ctx->cnn, productos)) << "kept ones stay";
    sql("DELETE FROM " + piezas);
    QList<qint64> avance;
    EXPECT_TRUE(schema::fillFirstHolders(ctx->cnn, productos, [&](qint64 leidas, qint64 total) {
        avance << leidas;
        EXPECT_GT(total, 0);
    }));
    EXPECT_EQ(rowValues(ctx->cnn, todas), deLosDisparadores);
    ASSERT_GE(avance.size(), 2);
    EXPECT_EQ(avance.front(), 0);
}

TEST_P(BusquedaTexto, ACodeSearchShowsTheFirstAlternativeThatFinds) {
    Transaction t(ctx->cnn);
    alta(40, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7509990001234")}});
    alta(41, {{QStringLiteral("CodigoProveedor"), QStringLiteral("7509990001234")}});
    alta(42, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7400000000042")},
              {QStringLiteral("CodigoProveedor"), QStringLiteral("ZX-42")},
              {QStringLiteral("Inactivo"), true}});
    alta(43);
    alta(44, {{QStringLiteral("CodigoProveedor"), QStringLiteral("EXT-77")}});
    sql(QStringLiteral("INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo, Sincronizado) VALUES "
                       "(1, 43, '7400000000042', FALSE), (2, 42, 'EXT-77', FALSE)"));
    t.commit();
    const struct {
        const char* codigo;
        bool barrasPrimero;
        bool soloActivos;
        QList<qint64> ids;
    } casos[] = {
        // The barcode before the supplier code that holds it too, or both in one list.
        {"7509990001234", true, true, {40}},
        {"7509990001234", false, true, {40, 41}},
        // An inactive product's barcode gives way to the extra barcode naming another product.
        {"7400000000042", true, true, {43}},
        {"7400000000042", false, true, {43}},
        {"7400000000042", true, false, {42}},
        // An extra barcode naming an inactive product gives way to the supplier code.
        {"EXT-77", true, true, {44}},
        {"EXT-77", false, true, {44}},
        {"ZX-42", true, true, {}},
        {"ZX-42", true, false, {42}},
        {"43", true, true, {43}},
        {"nadie-123456", true, true, {}},
        {"nadie-123456", false, false, {}},
    };
    for (const auto& c : casos) {
        TBusquedaProductos m(*ctx);
        EXPECT_EQ(m.BuscarPorCodigo(QString::fromUtf8(c.codigo), c.barrasPrimero, c.soloActivos),
                  !c.ids.isEmpty())
            << c.codigo << ' ' << c.barrasPrimero << ' ' << c.soloActivos;
        EXPECT_EQ(ids(m), c.ids) << c.codigo << ' ' << c.barrasPrimero << ' ' << c.soloActivos;
    }

    // Past its first page a code search goes on with the alternative that found, in Id order.
    Transaction t2(ctx->cnn);
    QList<qint64> barras, todos;
    for (int id = 100; id < 260; ++id) {
        const bool deBarras = id % 16 != 0;
        alta(id, {{deBarras ? QStringLiteral("CodigoDeBarras") : QStringLiteral("CodigoProveedor"),
                   QStringLiteral("PAG-%1").arg(id)}});
        (deBarras ? barras : todos) << id;
    }
    t2.commit();
    todos += barras;
    std::sort(todos.begin(), todos.end());
    for (const bool barrasPrimero : {true, false}) {
        TBusquedaProductos m(*ctx);
        ASSERT_TRUE(m.BuscarPorCodigo(QStringLiteral("pag-"), barrasPrimero, true));
        ASSERT_EQ(m.rowCount(), TBusquedaProductos::kPagina);
        QList<qint64> leidos;
        while (m.canFetchMore({}))
            m.fetchMore({});
        for (int f = 0; f < m.rowCount(); ++f)
            leidos << m.valor(f, QStringLiteral("Id")).toLongLong();
        EXPECT_EQ(leidos, barrasPrimero ? barras : todos) << barrasPrimero;
    }
}

TEST_P(BusquedaTexto, ALongTextFindsWhatItsWholeTextHoldsHoweverCommonItsEnd) {
    // Every name shares its start; the ends tell them apart, a few of them or a thousand at once.
    Transaction t(ctx->cnn);
    QMap<qint64, QString> nombres;
    for (int id = 100; id < 1300; ++id) {
        const QString nombre = id % 50 == 0 ? QStringLiteral("Tuerca de prueba %1").arg(id)
                                            : QStringLiteral("Producto de prueba %1").arg(id);
        alta(id, {{QStringLiteral("Nombre"), nombre}, {QStringLiteral("Familia"), id % 3}});
        nombres.insert(id, nombre);
    }
    t.commit();
    const char* const textos[] = {"prueba 1234",   "de prueba 12",       "PRODUCTO DE PRUEBA",
                                  "ca de prueba",  "o de prueba 1",      "producto de prueba 1299",
                                  "e prueba 2000", "Tuerca de prueba 1", "de prueba 1%"};
    for (const char* texto : textos) {
        QList<qint64> esperado;
        for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
            if (it.value().contains(QString::fromUtf8(texto), Qt::CaseInsensitive))
                esperado << it.key();
        TBusquedaProductos m(*ctx);
        TCriterioBusqueda c;
        c.Nombre = QString::fromUtf8(texto);
        m.BuscarPorNombre(c);
        EXPECT_EQ(m.rowCount(), std::min<qsizetype>(esperado.size(), TBusquedaProductos::kPagina)) << texto;
        EXPECT_EQ(ids(m), esperado) << texto;
    }
    // The other criteria still apply to the rows a window's names bring.
    TBusquedaProductos m(*ctx);
    TCriterioBusqueda c;
    c.Nombre = QStringLiteral("99");
    c.Familia = 2;
    m.setVentana(7);
    m.BuscarPorNombre(c);
    QList<qint64> esperado;
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        if (it.key() % 3 == 2 && it.value().contains(QStringLiteral("99")))
            esperado << it.key();
    EXPECT_EQ(ids(m), esperado);
}

TEST_P(BusquedaTexto, DuplicateCodesIgnoreCaseAndMatchLiterally) {
    alta(22, {{QStringLiteral("CodigoProveedor"), QString::fromUtf8("Ñandú-7")}});
    TCatalogoProductos catalogo(*ctx);
    struct Caso {
        const char* codigo;
        qint64 excluir;
        bool esBarras;
        bool repetido;
    } casos[] = {{"7501200", 0, true, true},    {"7501200", 20, true, false}, {"750120", 0, true, false},
                 {"PRV-%_1", 0, false, true},   {"prv-%_1", 0, true, true},   {"prv-%%1", 0, false, false},
                 {"%", 0, false, false},        {"", 0, true, false},         {"21", 0, false, true},
                 {"021", 0, true, false},       {"0", 0, true, false},        {"ÑANDÚ-7", 0, false, true},
                 {"ñandú-7", 22, false, false}, {"ñandu-7", 0, false, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(catalogo.CodigoRepetido(QString::fromUtf8(c.codigo), c.excluir, c.esBarras), c.repetido)
            << c.codigo << " sin " << c.excluir;
}

// Whatever is typed or pasted into a product name box (half an emoji, characters beyond the first
// 65,536, NULs) reaches no database as an error, and each engine finds what the other finds.
TEST_P(BusquedaTexto, AnyTypedTextFindsTheSameOnEveryEngineInEveryNameBox) {
    alta(50, {{QStringLiteral("Nombre"), QString::fromUtf8("Café de olla")}});
    alta(51, {{QStringLiteral("Nombre"), QString::fromUtf8("\U0001D538lgebra cuaderno")}});
    alta(52, {{QStringLiteral("Nombre"), QString::fromUtf8("Taza \U0001F600 feliz")}});
    const QChar alto(0xD83D), bajo(0xDE00), nulo(0);
    // No value: the box's whole list, what it finds for a text with nothing in it.
    const std::pair<QString, std::optional<QList<qint64>>> casos[] = {
        {QStringLiteral("caf") + alto, QList<qint64>{}},
        {QStringLiteral("caf") + alto + u'"', QList<qint64>{}},
        {QStringLiteral("caf") + alto + u'%', QList<qint64>{}},
        {QString(alto), QList<qint64>{}},
        {bajo + QStringLiteral("caf"), QList<qint64>{}},
        {QString::fromUtf8("\U0001D538l"), QList<qint64>{51}},
        {QString::fromUtf8("\U0001D538"), QList<qint64>{51}},
        {QString::fromUtf8("\U0001D538LGEBRA"), QList<qint64>{51}},
        {QString::fromUtf8("\U0001F600"), QList<qint64>{52}},
        {QString::fromUtf8("a \U0001F600 f"), QList<qint64>{52}},
        {QString(3, nulo), std::nullopt},
        {QStringLiteral("caf") + nulo + QString::fromUtf8("é de"), QList<qint64>{50}},
        {QStringLiteral("\"caf"), QList<qint64>{}}};
    using Caja = std::function<QList<qint64>(const QString&)>;
    const std::pair<const char*, Caja> cajas[] = {
        {"selector", [this](const QString& t) { return porNombre(t); }},
        {"selector de una ventana de 1", [this](const QString& t) { return porNombre(t, 1); }},
        {"catálogo",
         [this](const QString& t) {
             TCatalogoProductos catalogo(*ctx);
             KeysetModel m(ctx->cnn);
             catalogo.AbrirListado(m, {TFiltroListado::Tipo::Nombre, t});
             while (m.canFetchMore())
                 m.fetchMore();
             QList<qint64> out;
             for (int f = 0; f < m.rowCount(); ++f)
                 out << m.record(f).value(QStringLiteral("Id")).toLongLong();
             std::sort(out.begin(), out.end());
             return out;
         }},
        {"catálogo rápido",
         [this](const QString& t) {
             TCatalogoRapido m(*ctx);
             m.Buscar({}, t);
             while (m.canFetchMore({}))
                 m.fetchMore({});
             QList<qint64> out;
             for (int f = 0; f < m.rowCount(); ++f)
                 out << m.Id(f);
             std::sort(out.begin(), out.end());
             return out;
         }},
        // The global search's box leaves control characters out before it asks.
        {"búsqueda global", [this](const QString& t) {
             QList<qint64> out;
             busqueda::Buscar(ctx->cnn, TCategoriaBusqueda::Productos, platform::withoutControlCharacters(t),
                              [&out](const TEncontrado& e) {
                                  out << e.Numero;
                                  return true;
                              });
             std::sort(out.begin(), out.end());
             return out;
         }}};
    for (const auto& [caja, buscar] : cajas) {
        const QList<qint64> vacio = buscar(QString());
        ASSERT_FALSE(vacio.isEmpty()) << caja;
        for (const auto& [texto, esperado] : casos) {
            // NULs shown as "0", each half of a pair as "?".
            const std::string visto = QString(texto).replace(nulo, u'0').toStdString();
            QList<qint64> hallados;
            ASSERT_NO_THROW(hallados = buscar(texto)) << caja << ": " << visto;
            EXPECT_EQ(hallados, esperado.value_or(vacio)) << caja << ": " << visto;
        }
    }
}

QUVO_MOTORES(BusquedaTexto);

} // namespace
