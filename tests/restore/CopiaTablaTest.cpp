#include "RestauracionPrueba.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Respaldo.h"

#include "restore/FuenteMdb.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace prueba;
using platform::db::Engine;

namespace {

const QStringList kVendedor{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Sobrecomision")};

TTablaCopia copiaVendedores() {
    TTablaCopia t;
    t.tabla = QStringLiteral("Tbl_App_Vendedores");
    t.marcador = QStringLiteral("--------Vendedores");
    t.proceso = QStringLiteral("Importación de vendedores");
    t.columnas = Columnas(kVendedor);
    t.saltarIdRepetido = true;
    t.contador = ContadorFila(5);
    return t;
}

} // namespace

class CopiaTabla : public RestauracionPrueba {
protected:
    // One table copied outside a group run, logged variant.
    bool copiar(const TTablaCopia& t, TTipoFuente tipo = TTipoFuente::Version6) {
        abierta = AbrirFuente(fuente->archivo());
        bitacora.Iniciar(instalacion->raiz() + QStringLiteral("bitacora.txt"));
        run = std::make_unique<TCorridaRestauracion>(ctx->cnn, *abierta, tipo, avance, bitacora);
        run->maximo = 1;
        return CopiarTabla(*run, t);
    }
    TBitacoraRestauracion bitacora;
    std::unique_ptr<TCorridaRestauracion> run;
};

// The source comes out of order, starts with Id 0, repeats an Id and has a row the target
// refuses, which is its last one.
TEST_P(CopiaTabla, CopiesInIdOrderFromIdZeroSkipsRepeatsAndCountsTheRowThatFails) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (40, 'Antes')"));
    fuente->tabla(
        QStringLiteral("Tbl_App_Vendedores"), kVendedor,
        {{3, "Tres", 1.5}, {0, "Cero", 0}, {1, "Uno", 2}, {1, "Uno repetido", 2}, {7, "Siete", "mucha"}});

    EXPECT_TRUE(copiar(copiaVendedores()));

    EXPECT_EQ(columna(QStringLiteral("SELECT Nombre FROM Tbl_App_Vendedores ORDER BY Id")),
              QStringList({"Cero", "Uno", "Tres"}));
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Sobrecomision FROM Tbl_App_Vendedores WHERE Id = 3")).toDouble(), 1.5);
    // The failed last row still sets the counter from its Id.
    EXPECT_EQ(consecutivo(5), 8);
    ASSERT_EQ(avance.actividades.size(), 1);
    EXPECT_EQ(avance.actividades[0].status, QStringLiteral("5 de 5"));
    EXPECT_EQ(avance.actividades[0].comentarios, QStringLiteral("Terminado con 1 errores."));
    EXPECT_EQ(avance.posicion, 1);
    const QStringList log = bitacora.Lineas();
    ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
    EXPECT_EQ(log[0], QStringLiteral("--------Vendedores"));
    EXPECT_TRUE(log[1].contains(QStringLiteral("Id 1 repetido"))) << log[1].toStdString();
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("Exception class name = TErrorRestauracion -- ")))
        << log[2].toStdString();
    EXPECT_TRUE(QFile::exists(bitacora.Archivo()));
}

// An Id the target cannot hold as it is (none, not whole, beyond 32 bits) is a row that fails:
// counted and logged, never renumbered, and the counter follows the last Id that could be held.
TEST_P(CopiaTabla, IdsThatAreNotWholeOrOutOfRangeAreRowsThatFail) {
    fuente->tabla(QStringLiteral("Tbl_App_Vendedores"), kVendedor,
                  {{QVariant(), "Sin Id", 0},
                   {1.5, "Uno y medio", 0},
                   {2, "Dos", 0},
                   {-99999999999.0, "Muy negativo", 0},
                   {qint64(99999999999), "Enorme", 0}});

    EXPECT_TRUE(copiar(copiaVendedores()));

    EXPECT_EQ(columna(QStringLiteral("SELECT Id || ':' || Nombre FROM Tbl_App_Vendedores ORDER BY Id")),
              QStringList{"2:Dos"});
    EXPECT_EQ(consecutivo(5), 3);
    EXPECT_EQ(avance.actividades.value(0).comentarios, QStringLiteral("Terminado con 4 errores."));
    const QStringList log = bitacora.Lineas();
    ASSERT_EQ(log.size(), 5) << log.join(u'\n').toStdString();
    for (const QString& linea : log.mid(1))
        EXPECT_TRUE(linea.startsWith(QStringLiteral("Exception class name = TErrorRestauracion -- ")))
            << linea.toStdString();
}

// An amount an older build stored outside the range its column now holds: the row is copied with
// that value empty, as an unreadable one, and the log names the table, the row, the column and the
// value, so nothing is lost without a word and what points at the row still finds it.
TEST_P(CopiaTabla, AmountsOutsideTheirRangeAreCopiedEmptyAndLogged) {
    fuente->tabla(QStringLiteral("Tbl_App_Vendedores"), kVendedor,
                  {{1, "Uno", 20000000000.0}, {2, "Dos", 9999999999.99}, {3, "Tres", -10000000000.0}});

    EXPECT_TRUE(copiar(copiaVendedores()));

    EXPECT_EQ(
        columna(QStringLiteral("SELECT Id || ':' || COALESCE(CAST(Sobrecomision AS VARCHAR(30)), 'vacío') "
                               "FROM Tbl_App_Vendedores WHERE Id <> 2 ORDER BY Id")),
        (QStringList{"1:vacío", "3:vacío"}));
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Sobrecomision FROM Tbl_App_Vendedores WHERE Id = 2")).toDouble(),
        9999999999.99);
    EXPECT_EQ(run->ValoresIlegibles, 2);
    EXPECT_EQ(avance.actividades.value(0).comentarios,
              QStringLiteral("Terminado con 0 errores. 2 valores ilegibles copiados vacíos."));
    EXPECT_EQ(
        bitacora.Lineas().mid(1).join(u'\n').toStdString(),
        (QStringList{QStringLiteral("Valor fuera del rango permitido en la tabla Tbl_App_Vendedores, "
                                    "registro 1 (Id 1), columna Sobrecomision: 20000000000; se copia vacío"),
                     QStringLiteral("Valor fuera del rango permitido en la tabla Tbl_App_Vendedores, "
                                    "registro 3 (Id 3), columna Sobrecomision: -10000000000; se copia "
                                    "vacío")})
            .join(u'\n')
            .toStdString());
}

// An amount an older file kept as text is read as the imports read a cell: "," separates the
// thousands and "." the decimals.
TEST_P(CopiaTabla, AnAmountKeptAsTextIsReadAsTheImportsReadIt) {
    fuente->tabla(QStringLiteral("Tbl_App_Vendedores"), kVendedor,
                  {{1, "Uno", "1,500"}, {2, "Dos", " 2.5 "}, {3, "Tres", "12,345.75"}});

    EXPECT_TRUE(copiar(copiaVendedores()));

    const std::pair<int, double> esperados[] = {{1, 1500}, {2, 2.5}, {3, 12345.75}};
    for (const auto& [id, cantidad] : esperados)
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Sobrecomision FROM Tbl_App_Vendedores WHERE Id = :id"),
                               {{QStringLiteral("id"), id}})
                             .toDouble(),
                         cantidad)
            << id;
    EXPECT_EQ(run->ValoresIlegibles, 0);
}

TEST_P(CopiaTabla, AnEmptySourceEmptiesTheTargetAndLeavesTheCounter) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (40, 'Antes')"));
    const qint64 antes = consecutivo(5);
    fuente->tabla(QStringLiteral("Tbl_App_Vendedores"), kVendedor);

    EXPECT_TRUE(copiar(copiaVendedores(), TTipoFuente::Pelmora));

    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Vendedores")).toInt(), 0);
    EXPECT_EQ(consecutivo(5), antes);
    EXPECT_EQ(avance.actividades.value(0).status, QStringLiteral("0 de 0"));
    EXPECT_EQ(avance.actividades.value(0).comentarios, QStringLiteral("Terminado con 0 errores."));
    // The silent variant writes no log.
    EXPECT_TRUE(bitacora.Lineas().isEmpty());
}

// The Access reader's stream, as a stand-in reader gives it back: rows of the first kind (all an
// older reader writes) and rows naming the values the file holds but could not be read. Those are
// counted and logged with their table, row and column, and each row is copied with a null there.
TEST_P(CopiaTabla, ValuesTheReaderCouldNotReadAreCountedLoggedAndTheRestCopied) {
    const QString dir = instalacion->raiz();
    const auto escribir = [&dir](const QString& nombre, const std::function<void(QDataStream&)>& llenar) {
        QFile f(dir + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream d(&f);
        d.setVersion(QDataStream::Qt_6_0);
        llenar(d);
    };
    const QStringList columnas{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Precio"),
                               QStringLiteral("Fecha")};
    const QVariant fechaNula(QMetaType(QMetaType::QDateTime));
    const QVariant dobleNulo(QMetaType(QMetaType::Double));
    const QDateTime fecha(QDate(2019, 5, 3), QTime(10, 0));
    escribir(QStringLiteral("tablas.bin"), [](QDataStream& d) {
        d << QStringList{"Tbl_App_Activos", "Danada"};
    });
    escribir(QStringLiteral("Tbl_App_Activos.bin"), [&](QDataStream& d) {
        d << columnas;
        d << quint8(1) << QVariantList{qint64(1), QStringLiteral("Mostrador"), 1200.0, QVariant(fecha)};
        d << quint8(2) << QVariantList{qint64(2), QStringLiteral("Báscula"), 800.0, fechaNula}
          << QList<qint32>{3};
        d << quint8(2) << QVariantList{qint64(3), QStringLiteral("Vitrina"), dobleNulo, fechaNula}
          << QList<qint32>{2, 3};
        d << quint8(1) << QVariantList{qint64(4), QStringLiteral("Anaquel"), 300.0, fechaNula};
        d << quint8(0);
    });
    // A position outside its row: a damaged stream, never a log naming another column.
    escribir(QStringLiteral("Danada.bin"), [&](QDataStream& d) {
        d << columnas << quint8(2) << QVariantList{qint64(1), QString(), 0.0, fechaNula} << QList<qint32>{9}
          << quint8(0);
    });
    const QString lector = dir + QStringLiteral("lector.sh");
    {
        QFile f(lector);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ncd '" + dir.toUtf8() +
                "' || exit 1\ncase \"$1\" in\n  tablas) exec cat tablas.bin ;;\n"
                "  tabla) exec cat \"$3.bin\" ;;\nesac\nexit 1\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    TLectorMdb l;
    l.programa = lector;
    l.esperaMs = 20000;
    abierta = AbrirFuenteMdb(dir + QStringLiteral("Anterior.mdb"), l);
    bitacora.Iniciar(dir + QStringLiteral("bitacora.txt"));
    run = std::make_unique<TCorridaRestauracion>(ctx->cnn, *abierta, TTipoFuente::Version6, avance, bitacora);
    run->maximo = 1;
    TTablaCopia t;
    t.tabla = QStringLiteral("Tbl_App_Activos");
    t.proceso = QStringLiteral("Importación de activos");
    t.columnas = Columnas(columnas);

    EXPECT_TRUE(CopiarTabla(*run, t));

    EXPECT_EQ(columna(QStringLiteral("SELECT Nombre FROM Tbl_App_Activos ORDER BY Id")),
              (QStringList{"Mostrador", "Báscula", "Vitrina", "Anaquel"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Activos WHERE Fecha IS NULL")).toInt(), 3);
    EXPECT_TRUE(valor(QStringLiteral("SELECT Precio FROM Tbl_App_Activos WHERE Id = 3")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT Fecha FROM Tbl_App_Activos WHERE Id = 1")).toDateTime(), fecha);
    EXPECT_EQ(run->ValoresIlegibles, 3);
    EXPECT_EQ(avance.actividades.value(0).comentarios,
              QStringLiteral("Terminado con 0 errores. 3 valores ilegibles copiados vacíos."));
    EXPECT_EQ(
        bitacora.Lineas(),
        (QStringList{
            QStringLiteral("Valor ilegible en la tabla Tbl_App_Activos, registro 2 (Id 2), columna Fecha: "
                           "se copia vacío"),
            QStringLiteral("Valor ilegible en la tabla Tbl_App_Activos, registro 3 (Id 3), columna "
                           "Precio: se copia vacío"),
            QStringLiteral("Valor ilegible en la tabla Tbl_App_Activos, registro 3 (Id 3), columna Fecha: "
                           "se copia vacío"),
        }));
    EXPECT_TRUE(
        TextoValoresIlegibles(run->ValoresIlegibles)
            .startsWith(QStringLiteral("3 valores de la base de datos de origen no se pudieron leer")));
    EXPECT_TRUE(TextoValoresIlegibles(0).isEmpty());

    try {
        abierta->Leer(QStringLiteral("Danada"));
        ADD_FAILURE() << "a damaged stream was read";
    } catch (const TErrorRestauracion& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("No se pudo leer la tabla Danada"));
    }
}

QUVO_MOTORES(CopiaTabla);

class CorridaRestauracion : public RestauracionPrueba {
protected:
    // A version-6 source with every table of the production group, one row in each.
    void fuenteProduccion() {
        fuente->configuracion({{12, "6.5"}});
        fuente->vacias(static_cast<int>(TGrupo::General), static_cast<int>(TTipoFuente::Version6));
        fuente->vacias(static_cast<int>(TGrupo::Produccion), static_cast<int>(TTipoFuente::Version6));
        fuente->filas(QStringLiteral("Tbl_App_CategoriasMateriales"), {"Id", "Categoria"}, {{4, "Telas"}});
        fuente->filas(QStringLiteral("Tbl_App_Materiales"), {"Id", "Nombre", "Categoria"},
                      {{6, "Algodón", 4}});
        fuente->filas(QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion"), {"Id", "Lote"},
                      {{5, "L5"}, {8, "L8"}});
        fuente->filas(QStringLiteral("Tbl_App_KardexOrdenesDeProduccion"), {"Id", "Saldo", "Producto"},
                      {{1, 5, 1}});
    }
    void ordenesAntes() {
        sql(QStringLiteral("INSERT INTO Tbl_App_SaldosOrdenesDeProduccion (Id, Lote) VALUES (70, 'Vieja')"));
        sql(QStringLiteral("INSERT INTO Tbl_App_KardexOrdenesDeProduccion (Saldo, Producto) VALUES (70, 9)"));
    }
};

// Whatever is missing, the run stops before its first delete and changes nothing.
TEST_P(CorridaRestauracion, AMissingPieceStopsTheRunBeforeAnythingIsDeleted) {
    struct Caso {
        const char* nombre;
        std::function<void()> quitar;
        const char* dice;
    };
    const Caso casos[] = {
        {"tabla de origen", [this] { fuente->quitar(QStringLiteral("Tbl_App_KardexOrdenesDeProduccion")); },
         "Tbl_App_KardexOrdenesDeProduccion"},
        {"consecutivo", [this] { sql(QStringLiteral("DELETE FROM Tbl_app_Consecutivos2 WHERE Id = 13")); },
         "consecutivo 13"},
        {"carpeta de la bitácora", [] {}, "bitácora"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fuenteProduccion();
        ordenesAntes();
        c.quitar();
        abierta = AbrirFuente(fuente->archivo());
        TOpcionesRestauracion o;
        o.grupos = {TGrupo::Produccion};
        o.carpetaBitacora = std::string(c.dice) == "bitácora"
                                ? instalacion->raiz() + QStringLiteral("no/existe")
                                : instalacion->raiz();
        TRestauracion r(*ctx, *abierta, o, avance);
        try {
            r.Ejecutar();
            ADD_FAILURE() << "the run went on";
        } catch (const TErrorRestauracion& e) {
            EXPECT_TRUE(e.mensaje().contains(QString::fromUtf8(c.dice))) << e.mensaje().toStdString();
        }
        EXPECT_EQ(columna(QStringLiteral("SELECT Lote FROM Tbl_App_SaldosOrdenesDeProduccion")),
                  QStringList{"Vieja"});
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexOrdenesDeProduccion")).toInt(), 1);
        EXPECT_TRUE(avance.actividades.isEmpty());
        EXPECT_TRUE(r.Respaldo().location.isEmpty());
        // Back as it was for the next case.
        sql(QStringLiteral("DELETE FROM Tbl_App_SaldosOrdenesDeProduccion"));
        sql(QStringLiteral("DELETE FROM Tbl_App_KardexOrdenesDeProduccion"));
        sql(QStringLiteral("INSERT INTO Tbl_app_Consecutivos2 (Id, Descripcion, Consecutivo) "
                           "SELECT 13, 'Materiales', 1 WHERE NOT EXISTS "
                           "(SELECT 1 FROM Tbl_app_Consecutivos2 WHERE Id = 13)"));
    }
}

// Cancelled in the production orders: the tables before them stay restored with their counters,
// the orders keep the rows copied so far, the order lines are untouched, and the backup holds
// the database as it was.
TEST_P(CorridaRestauracion, CancelKeepsFinishedTablesAndTheBackup) {
    fuenteProduccion();
    ordenesAntes();
    const qint64 ordenesAntesDe = consecutivoColumna(QStringLiteral("OrdenesProduccion"));
    avance.alProcesar = [this] {
        if (avance.actividades.last().proceso == QStringLiteral("Importación de órdenes de producción"))
            corrida->Corrida().CancelarProceso = true;
    };

    EXPECT_EQ(restaurar(TTipoFuente::Version6, {TGrupo::Produccion}), TFinRestauracion::Cancelada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Categoria FROM Tbl_App_CategoriasMateriales")),
              QStringList{"Telas"});
    EXPECT_EQ(consecutivo(10), 5);
    EXPECT_EQ(consecutivo(13), 7);
    EXPECT_EQ(columna(QStringLiteral("SELECT Lote FROM Tbl_App_SaldosOrdenesDeProduccion")),
              QStringList{"L5"});
    EXPECT_EQ(consecutivoColumna(QStringLiteral("OrdenesProduccion")), ordenesAntesDe);
    EXPECT_EQ(columna(QStringLiteral("SELECT Saldo FROM Tbl_App_KardexOrdenesDeProduccion")),
              QStringList{"70"});
    EXPECT_EQ(avance.actividades.size(), 8 + 4);
    EXPECT_EQ(avance.actividades.last().comentarios, QString::fromUtf8(kTextoCancelado));
    EXPECT_TRUE(QFile::exists(corrida->Bitacora().Archivo()));

    const platform::db::Target respaldo = corrida->Respaldo();
    ASSERT_FALSE(respaldo.location.isEmpty());
    platform::db::Connection copia(QStringLiteral("respaldo_prueba"));
    copia.open(respaldo);
    EXPECT_EQ(
        platform::db::scalar(copia, QStringLiteral("SELECT Lote FROM Tbl_App_SaldosOrdenesDeProduccion"))
            .toString(),
        QStringLiteral("Vieja"));
}

// The log could be written when the run started; when it no longer can (here its name has become a
// folder), the run goes on and only the program's log hears of it.
TEST_P(CorridaRestauracion, ALogThatCannotBeSavedMidRunDoesNotStopTheRun) {
    fuenteProduccion();
    bool tapada = false;
    avance.alProcesar = [&] {
        if (tapada)
            return;
        const QString archivo = corrida->Bitacora().Archivo();
        tapada = QFile::remove(archivo) && QDir().mkdir(archivo);
    };

    EXPECT_EQ(restaurar(TTipoFuente::Version6, {TGrupo::Produccion}), TFinRestauracion::Terminada);

    EXPECT_TRUE(tapada);
    EXPECT_EQ(columna(QStringLiteral("SELECT Lote FROM Tbl_App_SaldosOrdenesDeProduccion ORDER BY Id")),
              QStringList({"L5", "L8"}));
    EXPECT_EQ(consecutivoColumna(QStringLiteral("OrdenesProduccion")), 9);
}

QUVO_MOTORES(CorridaRestauracion);

// Only the last two schema versions of version 6 are restored, compared as text.
TEST(VersionRestauracion, AcceptsOnlyTheLastTwoVersion6Schemas) {
    const std::pair<const char*, bool> casos[] = {{"6.5", true},   {"6.4", true},   {"6.3", false},
                                                  {"6.50", false}, {"6.5 ", false}, {"", false}};
    for (const auto& [version, aceptada] : casos)
        EXPECT_EQ(VersionAceptada(QString::fromLatin1(version)), aceptada) << version;
}
