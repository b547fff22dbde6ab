// What each engine gets for each database is kept under tests/schema/ddl/<engine>/<database>.sql:
// the schema's statements in the order they run, then the first rows a new installation holds.
// A schema change shows there as a diff. After a deliberate change, write the files again with
//   QUVO_REGENERA_DDL=1 ./build/tests/schema_tests --gtest_filter='Ddl*'
// (with QUVO_TEST_PG=1 for the PostgreSQL ones) and review the diff.
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/RutaDeCompilacion.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

struct Base {
    schema::Database db;
    const char* archivo;
    Connection TContexto::*cnn;
};

const Base kBases[] = {{schema::Database::Main, "main", &TContexto::cnn},
                       {schema::Database::Com, "com", &TContexto::CnnCom},
                       {schema::Database::Ane, "ane", &TContexto::CnnAne},
                       {schema::Database::Config, "config", &TContexto::cnn2}};

// Values written at installation time that differ on every run.
bool cambiante(const QString& tabla, const QString& columna) {
    return tabla == QLatin1String("Tbl_App_Usuarios") &&
           (columna == QLatin1String("Password") || columna == QLatin1String("Fecha"));
}

QString literal(const QVariant& v) {
    if (isNull(v))
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + u'\'';
    default:
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

// The rows of each table as INSERT statements, sorted so neither engine's order nor its collation
// shows.
QString filas(Connection& cnn, schema::Database db) {
    QString out;
    for (const schema::Table& t : schema::tablesOf(db)) {
        if (!t.viewSql.isEmpty())
            continue;
        QStringList columnas;
        for (const schema::Column& c : t.columns)
            columnas << c.name;
        QStringList inserts;
        for (const QVariantList& fila :
             rowValues(cnn, "SELECT " + columnas.join(QStringLiteral(", ")) + " FROM " + t.name)) {
            QStringList valores;
            for (int i = 0; i < columnas.size(); ++i)
                valores << (cambiante(t.name, columnas.at(i)) ? QStringLiteral("'…'")
                                                              : literal(fila.value(i)));
            inserts << "INSERT INTO " + t.name + " (" + columnas.join(QStringLiteral(", ")) + ") VALUES (" +
                           valores.join(QStringLiteral(", ")) + ");\n";
        }
        inserts.sort();
        out += inserts.join(QString());
    }
    return out;
}

QString carpetaDdl() {
    return prueba::rutaDeCompilacion(QUVO_DDL_DIR);
}

class Ddl : public prueba::PruebaPorMotor {};

TEST_P(Ddl, EachDatabaseGetsTheCheckedInStatementsAndRows) {
    prueba::InstalacionPrueba inst(GetParam());
    TContexto ctx;
    inst.preparar(ctx);
    AbrirConexiones(ctx);
    const bool pg = GetParam() == Engine::PostgreSQL;
    const QString carpeta = carpetaDdl() + (pg ? QStringLiteral("/postgres/") : QStringLiteral("/sqlite/"));
    const bool regenerar = qEnvironmentVariable("QUVO_REGENERA_DDL") == QLatin1String("1");
    for (const Base& b : kBases) {
        // The configuration database is a SQLite file on both engines.
        if (pg && b.db == schema::Database::Config)
            continue;
        const Connection& cnn = ctx.*b.cnn;
        QString texto = QStringLiteral("-- Statements, in the order they run.\n\n");
        for (const QString& s : schema::createStatements(b.db, cnn.dialect()))
            texto += s + QStringLiteral(";\n\n");
        texto += QStringLiteral("-- First rows.\n\n") + filas(ctx.*b.cnn, b.db);
        const QString ruta = carpeta + QString::fromLatin1(b.archivo) + QStringLiteral(".sql");
        if (regenerar) {
            QDir().mkpath(carpeta);
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
            f.write(texto.toUtf8());
            continue;
        }
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly))
            << ruta.toStdString() << ": write it with QUVO_REGENERA_DDL=1";
        const QStringList esperado = QString::fromUtf8(f.readAll()).split(u'\n');
        const QStringList real = texto.split(u'\n');
        // The first line that differs, rather than two files of thousands of lines.
        for (qsizetype i = 0; i < std::max(esperado.size(), real.size()); ++i) {
            if (esperado.value(i) != real.value(i)) {
                ADD_FAILURE() << ruta.toStdString() << ':' << i + 1
                              << "\n  checked in: " << esperado.value(i).toStdString()
                              << "\n  now:        " << real.value(i).toStdString()
                              << "\nIf the change is meant, write the files again with QUVO_REGENERA_DDL=1 "
                                 "and review the diff.";
                break;
            }
        }
    }
}

QUVO_MOTORES(Ddl);

} // namespace
