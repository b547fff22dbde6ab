#include "restore/FuenteMdb.h"
#include "restore/Restauracion.h"
#include "support/RutaDeCompilacion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray mdbHuella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

TLectorMdb lectorCompilado() {
    TLectorMdb l;
    l.programa = prueba::rutaDeCompilacion(QUVO_LECTOR_MDB_COMPILADO);
    l.esperaMs = 20000;
    return l;
}

// A stand-in for the reader: a shell script of `cuerpo`, in `dir`.
QString lectorSustituto(const QTemporaryDir& dir, const char* nombre, const QByteArray& cuerpo) {
    const QString ruta = dir.filePath(QString::fromLatin1(nombre));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + cuerpo + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return ruta;
}

} // namespace

// A file that is no Access database, and readers that hang, balloon or break down: each is
// answered "no es una base de datos legible" and the program goes on. The limits are the
// reader's, not the file's: a stand-in shows what the real reader would do on a file that loops
// or grows inside the library.
TEST(FuenteMdb, AFileTheReaderCannotReadInTimeAndMemoryIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archivo = dir.filePath(QStringLiteral("Danada.mdb"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(8192, '\xEE'));
    }
    const QString ilegible = archivo + QStringLiteral(" no es una base de datos legible");
    TLectorMdb colgado = lectorCompilado();
    colgado.programa = lectorSustituto(dir, "colgado.sh", "exec sleep 60");
    colgado.esperaMs = 500;
    TLectorMdb goloso = lectorCompilado();
    goloso.programa = lectorSustituto(dir, "goloso.sh", "exec python3 -c 'x = bytearray(1 << 31)'");
    goloso.memoria = 256LL << 20;
    TLectorMdb corto = lectorCompilado();
    corto.programa = lectorSustituto(dir, "corto.sh", "printf '\\000\\000'");
    // Zeros read as an empty table list: only the cap tells this output from a good one.
    TLectorMdb locuaz = lectorCompilado();
    locuaz.programa = lectorSustituto(dir, "locuaz.sh", "exec head -c 8388608 /dev/zero");
    locuaz.salida = 1 << 20;
    const struct {
        const char* caso;
        TLectorMdb lector;
    } casos[] = {{"no database", lectorCompilado()},
                 {"hangs", colgado},
                 {"grows", goloso},
                 {"output cut short", corto},
                 {"writes past the cap", locuaz}};
    for (const auto& c : casos) {
        try {
            AbrirFuenteMdb(archivo, c.lector);
            ADD_FAILURE() << c.caso << ": opened";
        } catch (const TErrorRestauracion& e) {
            EXPECT_EQ(e.mensaje(), ilegible) << c.caso;
        }
    }
}

// Access files cannot be written here, so the reader is tried on a real older database when
// QUVO_MDB_PRUEBA names one (a version-6 file), and skipped otherwise.
TEST(FuenteMdb, ReadsARealOlderDatabaseWithoutChangingIt) {
    const QString archivo = qEnvironmentVariable("QUVO_MDB_PRUEBA");
    if (archivo.isEmpty())
        GTEST_SKIP() << "QUVO_MDB_PRUEBA names no older Access database";
    const QByteArray antes = mdbHuella(archivo);
    {
        const std::unique_ptr<TFuenteRestauracion> fuente = AbrirFuenteMdb(archivo, lectorCompilado());
        ASSERT_TRUE(fuente->TieneTabla(QStringLiteral("tbl_app_configuracion")));
        EXPECT_FALSE(VersionFuente(*fuente).isEmpty());
        const TTablaFuente usuarios = fuente->Consultar(QStringLiteral("Tbl_App_Usuarios"));
        ASSERT_GT(usuarios.Cantidad(), 0);
        EXPECT_EQ(TFilaFuente(usuarios, 0).Valor(QStringLiteral("Id")).metaType().id(), QMetaType::LongLong);
    }
    EXPECT_EQ(mdbHuella(archivo), antes);
}

// A SQLite source damaged inside (its header intact) is refused when it is opened, in Spanish,
// instead of opening and failing half-way through a run with the engine's English words.
TEST(FuenteSqlite, ADamagedFileIsRefusedWhenOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archivo = dir.filePath(QStringLiteral("anterior.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("danada"));
        db.setDatabaseName(archivo);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Tbl_App_Clientes (Id INTEGER, Nombre TEXT)")));
        ASSERT_TRUE(db.transaction());
        for (int i = 0; i < 3000; ++i)
            ASSERT_TRUE(q.exec(
                QStringLiteral("INSERT INTO Tbl_App_Clientes VALUES (%1, 'Cliente número %1')").arg(i)));
        ASSERT_TRUE(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("danada"));
    {
        const std::unique_ptr<TFuenteRestauracion> sana = AbrirFuente(archivo);
        EXPECT_EQ(sana->Leer(QStringLiteral("Tbl_App_Clientes")).Cantidad(), 3000);
    }
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 8 * 4096);
    // Pages in the middle of the table's tree, the first pages (header, catalogue) left whole.
    ASSERT_TRUE(f.seek(5 * 4096));
    f.write(QByteArray(2 * 4096, '\xA5'));
    f.close();
    try {
        AbrirFuente(archivo);
        FAIL() << "a damaged file opened";
    } catch (const TErrorRestauracion& e) {
        EXPECT_EQ(e.mensaje(), archivo + QStringLiteral(" no es una base de datos legible"));
    }
}
