/*
 * Runs the update steps of earlier versions and lists their release notes, checking when they act,
 * when they stay idle and what they leave behind. The guard and note tests need no database: a
 * context whose callbacks write into a Registro is enough to see whether a step worked. The
 * database tests fill a temporary package folder, point a context and a FuentesAnteriores at it
 * and at the fixture's connections, run one step or the whole chain, then read tables and files
 * back. Contexts hold references and pointers, so the Registro and the fixture must outlive them.
 */
#include "updater/PasosAnteriores.h"

#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace actualizador;
using namespace platform::db;

namespace {

// What one run wrote to its log and how often it moved the progress bar.
struct Registro {
    QStringList lineas;
    int avances = 0;
    // Error lines are recognised by the text " - " alone, wherever it stands in the line. A
    // progress line that happened to contain it would be counted as an error too, and an error
    // logged without it would go unnoticed here.
    QStringList errores() const { return lineas.filter(QStringLiteral(" - ")); }
};

// Both callbacks capture the Registro by reference, so it has to be declared before the context
// and stay alive while a step may log. The connections and folders are left at their defaults;
// tests that need a database set them afterwards.
ContextoActualizacion contexto(const QString& version, Registro& r) {
    ContextoActualizacion c;
    c.versionSistema = version;
    c.addLog = [&r](const QString& l) { r.lineas << l; };
    c.avanzar = [&r] { ++r.avances; };
    return c;
}

// Guards compare versions as numbers. Compared as texts, "7.5.10" sorts before "7.5.9" and
// "10.2" before "6.4", so a newer database would have been taken for an older one.
TEST(PasosAnterioresGuarda, StepsRunOnlyOnOlderDatabases) {
    struct Caso {
        const char* paso;
        const char* versionSistema;
        bool trabaja;
    };
    // A step works when the database version is lower than its own. Equal versions are skipped,
    // and an empty version counts as older than 6.1. For 6.1.2 against 6.1.10 the third parts
    // compare as 2 < 10, so the step stays idle, although a text comparison would find "6.1.1"
    // first and run it.
    const Caso casos[] = {
        {"6.1", "6.0", true},       {"6.1", "6.1", false},      {"6.1", "", true},
        {"6.1.2", "6.1.10", false}, {"6.4", "10.2", false},     {"7.5", "7.4.9", true},
        {"7.5.9", "7.5.8", true},   {"7.5.9", "7.5.10", false}, {"7.5.9", "8.1", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.paso) + " on " + caso.versionSistema);
        // The step is looked up by its version text, so a version missing from the table leaves
        // this null and the assertion below stops the test before the pointer is used.
        const PasoVersion* paso = nullptr;
        for (const PasoVersion& p : PasosAnteriores())
            if (QLatin1String(p.version) == QLatin1String(caso.paso))
                paso = &p;
        ASSERT_NE(paso, nullptr);
        Registro r;
        ContextoActualizacion ctx = contexto(QString::fromLatin1(caso.versionSistema), r);
        // No connection: a step that works would reach for it; its guard alone is being tested.
        paso->paso(ctx, {});
        // A log line is taken as the sign that the step got past its guard; a skipped step must
        // leave the log empty.
        EXPECT_EQ(!r.lineas.isEmpty(), caso.trabaja) << r.lineas.join(u'|').toStdString();
        // The bar moves once whether or not the step worked, which lets a run's total be known in
        // advance from the number of steps.
        EXPECT_EQ(r.avances, 1);
    }
}

// Covers the boundary for the whole table: with the database at exactly the step's version, the
// comparison has to be strict. A step added later is included without editing this test.
TEST(PasosAnterioresGuarda, EveryStepSkipsItsOwnVersionButStillAdvances) {
    for (const PasoVersion& p : PasosAnteriores()) {
        Registro r;
        ContextoActualizacion ctx = contexto(QString::fromLatin1(p.version), r);
        p.paso(ctx, {});
        EXPECT_TRUE(r.lineas.isEmpty()) << p.version;
        EXPECT_EQ(r.avances, 1) << p.version;
    }
}

// Holds the four arguments of one callback call, so that rows can be inspected after the listing
// has ended.
struct Nota {
    QString resumen, mensaje, infoAct;
    TTipoDescripcion tipo;
};

// The rows keep the order in which the callback received them; the tests on newest-first order and
// on a version row preceding its notes depend on that.
QList<Nota> notasDe(const QString& versionSistema) {
    QList<Nota> notas;
    MostrarDescripcionesAnteriores(
        versionSistema, [&](const QString& r, const QString& m, const QString& i, TTipoDescripcion t) {
            notas << Nota{r, m, i, t};
        });
    return notas;
}

// Picks the rows that open a version and cuts their text at the first space: "7.6 19/Marzo/2025"
// gives "7.6". The order of the notes is kept, so the result can be compared directly with an
// expected list.
QStringList versionesListadas(const QList<Nota>& notas) {
    QStringList v;
    for (const Nota& n : notas)
        if (n.tipo == TTipoDescripcion::QVD_InicioVersion)
            v << n.infoAct.section(u' ', 0, 0);
    return v;
}

// Only the versions newer than the database's are listed, newest first. Compared as texts, a
// database at 7.5.9 would have missed the notes of 7.5.10 to 7.5.13.
TEST(DescripcionesAnteriores, ListOnlyVersionsNewerThanTheDatabase) {
    struct Caso {
        const char* versionSistema;
        QStringList versiones;
    };
    // The database's own version is left out: at 7.5.12 the list ends with 7.5.13, and at 7.6 or
    // later it is empty. From 6.3.1 it reaches down to 6.4, the next version that has notes.
    const Caso casos[] = {
        {"7.5.9", {"7.6", "7.5.13", "7.5.12", "7.5.11", "7.5.10"}},
        {"7.5.12", {"7.6", "7.5.13"}},
        {"7.6", {}},
        {"8.1", {}},
        {"6.3.1",
         {"7.6", "7.5.13", "7.5.12", "7.5.11", "7.5.10", "7.5.9", "7.5.8", "7.5.7", "7.5.6", "7.5.5", "7.5.4",
          "7.5.3", "7.5.2", "7.5.1", "7.5", "7.4", "6.4"}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(versionesListadas(notasDe(QString::fromLatin1(caso.versionSistema))), caso.versiones)
            << caso.versionSistema;
}

TEST(DescripcionesAnteriores, EachVersionOpensWithItsRowAndHasNotes) {
    const QList<Nota> notas = notasDe(QStringLiteral("6.0"));
    // With the database at 6.0, older than the oldest notes at 6.1, nothing is filtered out, so
    // the number of version rows must equal the number of table entries.
    ASSERT_EQ(versionesListadas(notas).size(), static_cast<qsizetype>(DescripcionesAnteriores().size()));
    // The first and last rows pin both ends of the newest-first order. The last one is a note
    // rather than a version row, and it can be checked this way because notes repeat the text of
    // the version they belong to.
    EXPECT_EQ(notas.first().infoAct, QStringLiteral("7.6 19/Marzo/2025"));
    EXPECT_EQ(notas.last().infoAct, QStringLiteral("6.1 14/10/2017"));
    for (qsizetype i = 0; i < notas.size(); ++i) {
        if (notas[i].tipo != TTipoDescripcion::QVD_InicioVersion)
            continue;
        // A version row is followed by at least one note of that version.
        ASSERT_LT(i + 1, notas.size());
        EXPECT_NE(notas[i + 1].tipo, TTipoDescripcion::QVD_InicioVersion) << notas[i].infoAct.toStdString();
        // A note carries the same version and date text as the row that opens its version, which
        // ties the two together.
        EXPECT_EQ(notas[i + 1].infoAct, notas[i].infoAct);
    }
    // One provider per version, each with a "version date" row.
    for (const DescripcionVersion& d : DescripcionesAnteriores()) {
        // Calling the provider directly, without the listing around it, shows which table entry
        // produced the rows. An entry paired with another version's provider would pass the count
        // above but fail here.
        QList<Nota> propias;
        d.proveedor(QStringLiteral("6.0"),
                    [&](const QString& r, const QString& m, const QString& i, TTipoDescripcion t) {
                        propias << Nota{r, m, i, t};
                    });
        ASSERT_FALSE(propias.isEmpty()) << d.version;
        EXPECT_EQ(propias.first().infoAct.section(u' ', 0, 0), QLatin1String(d.version));
    }
}

// --- Steps on a company's databases, on each engine ---

class PasosAnterioresTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        // The base class goes first because the tests rely on what it prepares, such as the
        // context with its connections and the installation folder.
        PruebaBase::SetUp();
        ASSERT_TRUE(paquete.isValid());
        // The package's catalogue database is a file in the package, whatever the engine.
        plantilla.create(Target::sqlite(paquete.filePath(QStringLiteral("Catalogos.db"))));
        schema::createDatabase(plantilla, schema::Database::Ane);
        // The package names its packet unit by a number of its own.
        exec(plantilla, QStringLiteral("DELETE FROM Tbl_SAT_Unidades WHERE Id = 90 OR ClaveUnidad = 'XPK'"));
        // Row 90 with key XPK serves as a marker: finding it later in the company's catalogue
        // proves that the rows came from this package. The deletion before it matches by Id or by
        // key, so neither can clash with a row the schema already loaded.
        exec(plantilla,
             QStringLiteral("INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre) VALUES (90, 'XPK', "
                            "'Paquete')"));
        exec(plantilla,
             QStringLiteral("INSERT INTO Tbl_SAT_Clasif_ClavesProductosYServicios (ID, Tipo, Clase) "
                            "VALUES (5, 'Producto', 'Abarrotes')"));
        // The contents are a plain marker text, not real reports or images. The tests compare
        // bytes, so "del paquete" means the package's copy is in place and "editado" means the
        // shop's copy was kept.
        for (const char* n : {"CFDI33.xml", "CFDI33Pagos.xml", "DetallesNotasConProductos.xml",
                              "BusquedaOrdenesTrabajo.xml", "HeaderTraspasos.png", "HeaderCompras.png"})
            escribir(paquete.filePath(QString::fromLatin1(n)), "del paquete");
    }

    // Binds the context to the fixture's company connections and installation root. The company
    // folder is relative to that root and is written with its trailing slash, as in "Sucursal2/";
    // when omitted it is empty.
    ContextoActualizacion contextoEmpresa(const QString& version, Registro& r, const QString& empresa = {}) {
        ContextoActualizacion c = contexto(version, r);
        c.cnn = &ctx->cnn;
        c.cnnCom = &ctx->CnnCom;
        c.raizInstalacion = instalacion->raiz();
        c.carpetaEmpresa = empresa;
        return c;
    }

    // Gathers what the steps read from, the package folder and its catalogue, along with the
    // company's catalogue connection that receives the copied rows. The pointers refer to objects
    // owned by the fixture, so the result must not be kept beyond the test.
    FuentesAnteriores fuentes() {
        FuentesAnteriores f;
        f.carpetaPaquete = paquete.path();
        f.plantilla = &plantilla;
        f.cnnAne = &ctx->CnnAne;
        return f;
    }

    // Creates the parent folders first, since opening a file for writing does not make them. An
    // ASSERT leaves only this function when it fails; the caller goes on, with the failure
    // recorded.
    static void escribir(const QString& ruta, const QByteArray& texto) {
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    // A missing or unreadable file gives an empty array, which fails the comparison with either
    // marker text instead of ending the test.
    static QByteArray leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The impossible condition returns no rows but the result still describes its columns, which
    // works without asking each engine's own catalogue. Names are lowered and sorted because
    // engines may fold case differently and a column added again moves to the end. Callers must
    // therefore look for lower-case names such as "sellopago".
    static QStringList columnasDe(Connection& c, const QString& tabla) {
        const QSqlRecord r = exec(c, "SELECT * FROM " + tabla + " WHERE 1 = 0").record();
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.fieldName(i).toLower();
        out.sort();
        return out;
    }

    // Renders a result as text, with a bar between values and a line break between rows. NULL is
    // written as <null> so that it differs from an empty text. The row order is the query's, so
    // queries returning several rows need an ORDER BY to be comparable.
    static QString filas(Connection& c, const QString& sql) {
        QStringList out;
        for (const QVariantList& fila : rowValues(c, sql)) {
            QStringList valores;
            for (const QVariant& v : fila)
                valores << (isNull(v) ? QStringLiteral("<null>") : v.toString());
            out << valores.join(u'|');
        }
        return out.join(u'\n');
    }

    // Everything the earlier steps write, read back in a fixed order.
    QString foto() {
        QStringList partes;
        for (const char* t :
             {"Tbl_App_Clientes", "Tbl_App_Productos", "Tbl_App_Etiquetas", "Tbl_Hist_ImportacionExcel",
              "Tbl_App_KardexCFDIPagos", "Tbl_App_SaldosPagosApartados", "Tbl_App_CFDIs", "Tbl_App_Saldos"})
            partes << QString::fromLatin1(t) + ": " + columnasDe(ctx->cnn, QString::fromLatin1(t)).join(u',');
        partes << "Compras: " + columnasDe(ctx->CnnCom, QStringLiteral("Tbl_App_Compras")).join(u',');
        partes << filas(ctx->cnn,
                        QStringLiteral("SELECT Id, Nombre, Padre FROM Tbl_App_Modulos ORDER BY Id"));
        // Grouping with a count exposes a permission granted twice: a second run that inserted it
        // again would turn 1 into 2.
        partes << filas(ctx->cnn,
                        QStringLiteral("SELECT Usuario, Modulo, COUNT(*) FROM Tbl_App_Permisos GROUP BY "
                                       "Usuario, Modulo ORDER BY Usuario, Modulo"));
        partes << filas(
            ctx->cnn,
            QStringLiteral("SELECT Id, Descripcion, Consecutivo FROM Tbl_App_Consecutivos2 ORDER BY Id"));
        partes << filas(ctx->cnn,
                        QStringLiteral("SELECT Id, Nombre, Valor FROM Tbl_App_Configuracion WHERE Id IN "
                                       "(217, 218, 219) ORDER BY Id"));
        partes << filas(
            ctx->cnn,
            QStringLiteral("SELECT Id, Nombre, RazonSocial, RFC FROM Tbl_App_Clientes ORDER BY Id"));
        partes << filas(ctx->cnn,
                        QStringLiteral("SELECT Id, UnidadSAT, TasaCero FROM Tbl_App_Productos ORDER BY Id"));
        partes << filas(ctx->cnn,
                        QStringLiteral("SELECT Nombre, Porcentaje FROM Tbl_App_Impuestos ORDER BY Nombre"));
        partes << filas(ctx->CnnAne,
                        QStringLiteral("SELECT Id, ClaveUnidad FROM Tbl_SAT_Unidades ORDER BY Id"));
        partes << filas(
            ctx->CnnAne,
            QStringLiteral("SELECT ID, Clase FROM Tbl_SAT_Clasif_ClavesProductosYServicios ORDER BY ID"));
        partes << filas(ctx->CnnAne,
                        QStringLiteral("SELECT ClaveProdServ, Estimulo FROM "
                                       "Tbl_SAT_ClavesProductosYServicios ORDER BY ClaveProdServ"));
        return partes.join(QStringLiteral("\n--\n"));
    }

    // Despite the name it reads any single number, such as a counter or a parent module. A null
    // value converts to 0, so an expected 0 does not tell null from zero.
    int cuenta(const QString& sql, const Params& p = {}) { return valor(sql, p).toInt(); }

    // The folder and its contents are deleted when this member is destroyed. The catalogue
    // connection is declared after it and so is destroyed first, before the folder holding its
    // database file goes away.
    QTemporaryDir paquete;
    Connection plantilla{QStringLiteral("plantillaPaquete")};
};

// A database that looks as it did before the earlier versions: columns, tables, modules,
// counters, settings and customer 0 of those versions missing.
void envejecer(TContexto& c) {
    // Module 402 is removed here but absent from the permissions statement, so grants on it are
    // not touched. The statements run on the company's main connection; the purchases table is
    // dropped separately because it lives on another one.
    for (const char* s :
         {"ALTER TABLE Tbl_App_Clientes DROP COLUMN Giro",
          "ALTER TABLE Tbl_App_Clientes DROP COLUMN DescuentoCosto",
          "ALTER TABLE Tbl_App_Productos DROP COLUMN TasaCero",
          "ALTER TABLE Tbl_App_Etiquetas DROP COLUMN CodigoProveedor",
          "ALTER TABLE Tbl_Hist_ImportacionExcel DROP COLUMN TxtDolares",
          "ALTER TABLE Tbl_App_SaldosPagosApartados DROP COLUMN Transferencia",
          "DROP TABLE Tbl_App_KardexCFDIPagos",
          "DELETE FROM Tbl_App_Modulos WHERE Id IN (356, 357, 358, 380, 400, 402, 403, 405, 408)",
          "DELETE FROM Tbl_App_Permisos WHERE Modulo IN (356, 357, 358, 380, 400, 403, 405, 408)",
          "DELETE FROM Tbl_App_Consecutivos2 WHERE Id IN (29, 30, 31, 32, 33)",
          "DELETE FROM Tbl_App_Configuracion WHERE Id IN (217, 218, 219)",
          "DELETE FROM Tbl_App_Clientes WHERE Id = 0"})
        exec(c.cnn, QString::fromLatin1(s));
    exec(c.CnnCom, QStringLiteral("DROP TABLE Tbl_App_Compras"));
}

TEST_P(PasosAnterioresTest, FromSixBringsAnOldDatabaseUpAndASecondRunChangesNothing) {
    // Product 1 has no SAT unit and is not taxable, so the run must give it both a unit key and
    // the zero rate. Product 2 already has a key, which must stay as it is.
    prueba::insertarProducto(ctx->cnn, 1,
                             {{QStringLiteral("Unidad"), 4},
                              {QStringLiteral("UnidadSAT"), QString()},
                              {QStringLiteral("Grabable"), false}});
    prueba::insertarProducto(
        ctx->cnn, 2, {{QStringLiteral("Unidad"), 2}, {QStringLiteral("UnidadSAT"), QStringLiteral("XPK")}});
    // The barcode row is numbered 7 so that the counter created for it has a known start, 7 + 1 =
    // 8, which could not be mistaken for the start of an empty series.
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo) VALUES (7, 1, '750')"));
    // Ageing comes after the rows are inserted, while the tables still have their full set of
    // columns.
    envejecer(*ctx);

    Registro r;
    // Version 6.0 lies below the guards of the steps, so the whole chain has work to do.
    ContextoActualizacion c = contextoEmpresa(QStringLiteral("6.0"), r);
    LlamarActualizacionesAnteriores(c, fuentes());
    EXPECT_TRUE(r.errores().isEmpty()) << r.errores().join(u'\n').toStdString();
    EXPECT_FALSE(c.fallo);
    // Skipped or working, a step advances once, so the total has to match the size of the table; a
    // step that returned early without advancing would show here.
    EXPECT_EQ(r.avances, static_cast<int>(PasosAnteriores().size()));

    // Columns and tables back, typed as the schema declares them.
    EXPECT_TRUE(columnasDe(ctx->cnn, QStringLiteral("Tbl_App_Clientes")).contains(QStringLiteral("giro")));
    EXPECT_TRUE(columnasDe(ctx->cnn, QStringLiteral("Tbl_App_KardexCFDIPagos"))
                    .contains(QStringLiteral("sellopago")));
    EXPECT_TRUE(
        columnasDe(ctx->CnnCom, QStringLiteral("Tbl_App_Compras")).contains(QStringLiteral("aceptado")));
    // Modules by their own numbers, the administrator granted each but the generic-product lock.
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Modulos WHERE Id = 380")).toString(),
              QStringLiteral("Realizar Traspasos a 1er Almacen"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Modulos WHERE Id = 356")).toString(),
              QStringLiteral("Configuración de Avisos"));
    // Eight module numbers are listed and eight rows expected. 402 is left out of the list because
    // its lock is granted to nobody.
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo IN (356, "
                              "357, 358, 380, 400, 403, 405, 408)")),
        8);
    // A new series starts past the highest row in use.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 31")), 8);
    // Counter 32 starts at 1, in contrast with counter 31, which continues after barcode row 7.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 32")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 218")).toString(),
              QStringLiteral("0"));
    // Unit keys fill the empty ones only; a product without IVA starts at rate zero.
    EXPECT_EQ(valor(QStringLiteral("SELECT UnidadSAT FROM Tbl_App_Productos WHERE Id = 1")).toString(),
              QStringLiteral("MTR"));
    EXPECT_EQ(valor(QStringLiteral("SELECT UnidadSAT FROM Tbl_App_Productos WHERE Id = 2")).toString(),
              QStringLiteral("XPK"));
    // The value derives from Grabable being false on product 1 when the column is added back.
    EXPECT_TRUE(valor(QStringLiteral("SELECT TasaCero FROM Tbl_App_Productos WHERE Id = 1")).toBool());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Impuestos WHERE Nombre = 'Iva 8%'")), 1);
    // The SAT catalogues are the package's.
    EXPECT_EQ(
        scalar(ctx->CnnAne, QStringLiteral("SELECT Nombre FROM Tbl_SAT_Unidades WHERE Id = 90")).toString(),
        QStringLiteral("Paquete"));
    // Equal counts show that the catalogue was taken over as a whole, not just the marker row 90
    // added to it.
    EXPECT_EQ(scalar(ctx->CnnAne, QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_Unidades")).toInt(),
              scalar(plantilla, QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_Unidades")).toInt());

    // The shop's own choices after the update survive a forced run.
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Productos SET TasaCero = FALSE WHERE Id = 1"));
    // Taken after TasaCero is switched off for product 1. If a second run derived the value again
    // from Grabable, it would return to true and the two snapshots would differ.
    const QString antes = foto();
    Registro r2;
    // The version is passed in by the test rather than read from the database, so giving 6.0 again
    // opens the guards although the changes are already in place.
    ContextoActualizacion c2 = contextoEmpresa(QStringLiteral("6.0"), r2);
    LlamarActualizacionesAnteriores(c2, fuentes());
    EXPECT_TRUE(r2.errores().isEmpty()) << r2.errores().join(u'\n').toStdString();
    EXPECT_FALSE(c2.fallo);
    EXPECT_EQ(foto().toStdString(), antes.toStdString());
}

// Modules are named by their own numbers. Counting placeholder rows against the package's
// template put the names wherever the numbering had drifted, and added nothing when the template
// had no more rows; now a gap neither shifts the names nor adds placeholders.
TEST_P(PasosAnterioresTest, ModulesGoToTheirNumbersWithoutPlaceholders) {
    sql(QStringLiteral("DELETE FROM Tbl_App_Modulos WHERE Id IN (200, 356)"));
    // Counted after two modules are deleted. The step brings back 356 and must leave the gap at
    // 200, hence exactly one row more. This local hides the fixture's function of the same name
    // for the rest of the test.
    const int filas = cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos"));
    Registro r;
    ContextoActualizacion c = contextoEmpresa(QStringLiteral("6.0"), r);
    // The step is called on its own so that the row count reflects its work and not that of later
    // steps.
    Act_6_1(c, fuentes());
    EXPECT_TRUE(r.errores().isEmpty()) << r.errores().join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos")), filas + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Modulos WHERE Id = 356")).toString(),
              QStringLiteral("Configuración de Avisos"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Padre FROM Tbl_App_Modulos WHERE Id = 356")), 64);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos WHERE Id = 200")), 0);
    // The table keeps numbering past the highest module.
    const qint64 nuevo = insertReturningId(
        ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Modulos (Nombre, Padre) VALUES ('x', 0) RETURNING Id"));
    // The insert gives no Id, so the engine chooses it. A number of 415 or lower could collide
    // with one that belongs to a module.
    EXPECT_GT(nuevo, 415);
}

TEST_P(PasosAnterioresTest, CustomerZeroIsInsertedOrOverwritten) {
    struct Caso {
        bool existe;
    };
    for (const Caso caso : {Caso{false}, Caso{true}}) {
        SCOPED_TRACE(caso.existe ? "existing" : "missing");
        // Both cases share one database, so the row is removed first; otherwise the customer
        // written by the first case would still be there in the second.
        sql(QStringLiteral("DELETE FROM Tbl_App_Clientes WHERE Id = 0"));
        if (caso.existe)
            prueba::insertarCliente(ctx->cnn, 0,
                                    {{QStringLiteral("Nombre"), QStringLiteral("MOSTRADOR")},
                                     {QStringLiteral("RazonSocial"), QStringLiteral("Tienda")},
                                     {QStringLiteral("RFC"), QStringLiteral("AAA010101AAA")},
                                     {QStringLiteral("Telefono"), QStringLiteral("555")}});
        Registro r;
        ContextoActualizacion c = contextoEmpresa(QStringLiteral("7.4"), r);
        Act_7_5(c, fuentes());
        EXPECT_EQ(
            filas(ctx->cnn,
                  QStringLiteral("SELECT Id, Nombre, RazonSocial, RFC FROM Tbl_App_Clientes WHERE Id = 0")),
            QStringLiteral("0|PUBLICO EN GENERAL|PUBLICO EN GENERAL|XAXX010101000"));
        // A telephone that survives shows that an existing customer is updated in place: deleting
        // and inserting it again would give the right names but lose the other columns.
        if (caso.existe) {
            EXPECT_EQ(valor(QStringLiteral("SELECT Telefono FROM Tbl_App_Clientes WHERE Id = 0")).toString(),
                      QStringLiteral("555"));
        }
    }
}

TEST_P(PasosAnterioresTest, GenericProductLockIsLeftToNobody) {
    sql(QStringLiteral("DELETE FROM Tbl_App_Modulos WHERE Id = 402"));
    // The grants exist before the module does, as if users had been given it earlier. The step has
    // to remove them as well as avoid adding its own.
    for (int usuario : {1, 2})
        sql(QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo) VALUES (:u, 402)"),
            {{QStringLiteral("u"), usuario}});
    Registro r;
    ContextoActualizacion c = contextoEmpresa(QStringLiteral("6.3.1"), r);
    Act_6_4(c, fuentes());
    EXPECT_TRUE(r.errores().isEmpty()) << r.errores().join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Modulo = 402")), 0);
    EXPECT_EQ(filas(ctx->cnn, QStringLiteral("SELECT Nombre, Padre FROM Tbl_App_Modulos WHERE Id = 402")),
              QStringLiteral("Bloquear Producto Genérico|1"));
}

// Files land below the installation root, in the company's folder; a copy the shop may have
// edited stays unless the step replaces it.
TEST_P(PasosAnterioresTest, FilesKeepTheShopsCopiesUnlessReplaced) {
    const QString raiz = instalacion->raiz();
    // The trailing slash is kept by filePath, and the paths below are built by plain
    // concatenation, so without it "Sucursal2Reportes" would result.
    const QString empresa = QDir(raiz).filePath(QStringLiteral("Sucursal2/"));
    escribir(empresa + QStringLiteral("Reportes/CFDI33.xml"), "editado");
    escribir(empresa + QStringLiteral("Reportes/DetallesNotasConProductos.xml"), "editado");
    // The same report also has a shared copy. Editing that one and leaving the company's absent
    // shows that each destination is decided separately: the shared copy stays while the company
    // receives the package's.
    escribir(QDir(raiz).filePath(QStringLiteral("Compartido/RestoreReports/CFDI33Pagos.xml")), "editado");

    Registro r;
    ContextoActualizacion c = contextoEmpresa(QStringLiteral("6.0"), r, QStringLiteral("Sucursal2/"));
    LlamarActualizacionesAnteriores(c, fuentes());
    EXPECT_TRUE(r.errores().isEmpty()) << r.errores().join(u'\n').toStdString();

    struct Caso {
        QString ruta;
        QByteArray texto;
    };
    // Three outcomes appear: an edited file that stays, an edited file that is replaced, and a
    // missing file that is copied from the package.
    const Caso casos[] = {
        {empresa + QStringLiteral("Reportes/CFDI33.xml"), "editado"},
        {empresa + QStringLiteral("Reportes/DetallesNotasConProductos.xml"), "del paquete"},
        {empresa + QStringLiteral("Reportes/CFDI33Pagos.xml"), "del paquete"},
        {QDir(raiz).filePath(QStringLiteral("Compartido/RestoreReports/CFDI33Pagos.xml")), "editado"},
        {empresa + QStringLiteral("Reportes/BusquedaOrdenesTrabajo.xml"), "del paquete"},
        {empresa + QStringLiteral("ImgSistema/HeaderTraspasos.png"), "del paquete"},
        {empresa + QStringLiteral("ImgSistema/HeaderCompras.png"), "del paquete"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(leer(caso.ruta), caso.texto) << caso.ruta.toStdString();
}

// A failing group writes its error line and the step goes on with the next one; the run learns
// that something failed so it does not stamp the version.
TEST_P(PasosAnterioresTest, AFailingGroupIsLoggedAndTheStepGoesOn) {
    // Dropping the labels table makes the group that alters it fail. The second dropped table is
    // one the step can create, so its return shows that the work went on.
    sql(QStringLiteral("DROP TABLE Tbl_App_Etiquetas"));
    sql(QStringLiteral("DROP TABLE Tbl_App_SaldosCreditoFacturasCanceladas"));
    Registro r;
    ContextoActualizacion c = contextoEmpresa(QStringLiteral("6.1.4"), r);
    Act_6_1_8(c, fuentes());
    // The full list is compared, so the closing line has to be written after the error and no
    // further error may appear.
    EXPECT_EQ(r.lineas,
              (QStringList{QStringLiteral("Actualizando Tablas"),
                           QStringLiteral(" - Error en el proceso 5; No se pudieron crear variables en "
                                          "la tabla Tbl_App_Etiquetas"),
                           QStringLiteral("Finalización de actualización de Tablas")}));
    EXPECT_TRUE(c.fallo);
    // A failure does not hold back the progress bar.
    EXPECT_EQ(r.avances, 1);
    EXPECT_TRUE(columnasDe(ctx->cnn, QStringLiteral("Tbl_App_SaldosCreditoFacturasCanceladas"))
                    .contains(QStringLiteral("usuariocancelacion")));
}

// A workstation's configuration database holds only a few of the company's tables: the steps
// bring those up and pass over the rest without an error.
TEST_P(PasosAnterioresTest, AWorkstationDatabaseGetsItsOwnTablesOnly) {
    exec(ctx->cnn2, QStringLiteral("DELETE FROM Tbl_App_Modulos WHERE Id = 356"));
    exec(ctx->cnn2, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 218"));
    Registro r;
    // Built from the plain context, so the purchases connection stays at its default, and the
    // sources below get neither a template nor a catalogue connection. The steps have to manage
    // without them on a workstation.
    ContextoActualizacion c = contexto(QStringLiteral("6.0"), r);
    c.cnn = &ctx->cnn2;
    c.estacionCliente = true;
    c.raizInstalacion = instalacion->raiz();
    FuentesAnteriores f;
    f.carpetaPaquete = paquete.path();
    LlamarActualizacionesAnteriores(c, f);
    EXPECT_TRUE(r.errores().isEmpty()) << r.errores().join(u'\n').toStdString();
    EXPECT_FALSE(c.fallo);
    EXPECT_EQ(
        scalar(ctx->cnn2, QStringLiteral("SELECT Nombre FROM Tbl_App_Modulos WHERE Id = 356")).toString(),
        QStringLiteral("Configuración de Avisos"));
    EXPECT_EQ(scalar(ctx->cnn2, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 218"))
                  .toString(),
              QStringLiteral("0"));
    // Where the workstation has a database of its own, no company table is made in it.
    if (!(ctx->cnn2.target() == ctx->cnn.target())) {
        // When both connections have the same target, the company's table is rightly present, so
        // absence is checked only when they differ. The search ignores case because engines may
        // report table names differently.
        const QStringList tablas = ctx->cnn2.database().tables();
        EXPECT_FALSE(tablas.contains(QStringLiteral("tbl_app_kardexcfdipagos"), Qt::CaseInsensitive));
    }
}

// Parameterised tests need an instantiation with their engines before they can run, and it has to
// be able to see the fixture, which is local to this namespace.
QUVO_MOTORES(PasosAnterioresTest);

} // namespace
