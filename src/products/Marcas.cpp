/*
 * Stores, deletes and lists the makes, models and engines of vehicles. The three Guardar methods
 * share one path: inside one transaction, Id 0 draws a number from the level's counter and
 * inserts, and another Id updates that row. Deleting and the check for use work on whichever level
 * they are given, with table and column names taken from marcasNivel. The lists run the fixed
 * queries of the Consulta methods, the lower levels narrowed by the Id of their parent.
 */
#include "products/Marcas.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

using namespace platform::db;

namespace {

// Each level draws from its own counter, so the same Id may exist as a make, a model and an
// engine; an Id means something only together with its level.
const int kConsecutivoMarcas = 35;
const int kConsecutivoModelos = 36;
const int kConsecutivoMotores = 37;

// Table and fitment column of each level: identifiers fixed here, never typed text.
struct MarcasNivel {
    const char* tabla;
    // The column of TblCat_Semejantes that holds this level's Id.
    const char* columna;
};

// Motor leaves the switch for the last return, so the function gives a value on every path. With
// no default, a compiler that checks switches over enums can point out a level added later.
MarcasNivel marcasNivel(TNivelVehiculo nivel) {
    switch (nivel) {
    case TNivelVehiculo::Marca:
        return {"TblCat_Marcas", "Marca"};
    case TNivelVehiculo::Modelo:
        return {"TblCat_Modelos", "Modelo"};
    case TNivelVehiculo::Motor:
        break;
    }
    return {"TblCat_Motores", "Motor"};
}

} // namespace

qint64 TMarcas::GuardarMarca(TContexto& ctx, qint64 IdDado, const QString& Marca) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        // Copied inside the lambda, so each run of it starts from the Id the caller gave and not
        // from a number drawn before.
        qint64 Id = IdDado;
        Params p{{QStringLiteral("marca"), Marca}};
        if (Id == 0) {
            Id = SiguienteConsecutivo(cnn, kConsecutivoMarcas);
            p.insert(QStringLiteral("id"), Id);
            exec(cnn, QStringLiteral("INSERT INTO TblCat_Marcas (Id, Marca) VALUES (:id, :marca)"), p);
        } else {
            p.insert(QStringLiteral("id"), Id);
            registro::Actualizar(cnn,
                                 QStringLiteral("UPDATE TblCat_Marcas SET Marca = :marca WHERE Id = :id"), p);
        }
        return Id;
    });
}

// The update writes the make as well, so saving a model under another make moves it there. Engines
// hold a make of their own, which this does not touch.
qint64 TMarcas::GuardarModelo(TContexto& ctx, qint64 IdDado, qint64 Marca, const QString& Modelo) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        qint64 Id = IdDado;
        Params p{{QStringLiteral("marca"), Marca}, {QStringLiteral("modelo"), Modelo}};
        if (Id == 0) {
            Id = SiguienteConsecutivo(cnn, kConsecutivoModelos);
            p.insert(QStringLiteral("id"), Id);
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (:id, :marca, :modelo)"),
                 p);
        } else {
            p.insert(QStringLiteral("id"), Id);
            registro::Actualizar(
                cnn,
                QStringLiteral("UPDATE TblCat_Modelos SET Marca = :marca, Modelo = :modelo WHERE Id = :id"),
                p);
        }
        return Id;
    });
}

// Make and model are both stored as given, with no look at TblCat_Modelos, so the caller passes a
// model together with its own make.
qint64 TMarcas::GuardarMotor(TContexto& ctx, qint64 IdDado, qint64 Marca, qint64 Modelo,
                             const QString& Motor) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        qint64 Id = IdDado;
        Params p{{QStringLiteral("marca"), Marca},
                 {QStringLiteral("modelo"), Modelo},
                 {QStringLiteral("motor"), Motor}};
        if (Id == 0) {
            Id = SiguienteConsecutivo(cnn, kConsecutivoMotores);
            p.insert(QStringLiteral("id"), Id);
            exec(cnn,
                 QStringLiteral("INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) "
                                "VALUES (:id, :marca, :modelo, :motor)"),
                 p);
        } else {
            p.insert(QStringLiteral("id"), Id);
            registro::Actualizar(cnn,
                                 QStringLiteral("UPDATE TblCat_Motores SET Marca = :marca, Modelo = :modelo, "
                                                "Motor = :motor WHERE Id = :id"),
                                 p);
        }
        return Id;
    });
}

// The column name is put into the text because a placeholder cannot stand for an identifier; the
// Id is bound. The answer holds for the moment of the query, which is why Borrar repeats the
// condition inside its DELETE.
bool TMarcas::EnUso(TContexto& ctx, TNivelVehiculo nivel, qint64 Id) {
    Connection& cnn = ctx.cnn;
    const MarcasNivel n = marcasNivel(nivel);
    return first(cnn,
                 QStringLiteral("SELECT Id FROM TblCat_Semejantes WHERE %1 = :id LIMIT 1")
                     .arg(QString::fromLatin1(n.columna)),
                 {{QStringLiteral("id"), Id}})
        .has_value();
}

bool TMarcas::Borrar(TContexto& ctx, TNivelVehiculo nivel, qint64 Id) {
    Connection& cnn = ctx.cnn;
    const MarcasNivel n = marcasNivel(nivel);
    // The Id is bound twice, as the row's key and as the fitment's value. For model 12 it deletes
    // from TblCat_Modelos where Id is 12 unless some fitment has Modelo 12. With such a fitment 0
    // rows go and the result is false; with no row 12 and no fitment 0 rows go too, but the result
    // is true.
    const int borradas = execCount(cnn,
                                   QStringLiteral("DELETE FROM %1 WHERE Id = :id AND NOT EXISTS "
                                                  "(SELECT 1 FROM TblCat_Semejantes WHERE %2 = :uso)")
                                       .arg(QString::fromLatin1(n.tabla), QString::fromLatin1(n.columna)),
                                   {{QStringLiteral("id"), Id}, {QStringLiteral("uso"), Id}});
    // Nothing deleted is a refusal only when a fitment holds the row; a row already gone is gone.
    return borradas > 0 || !EnUso(ctx, nivel, Id);
}

QString TMarcas::ConsultaMarcas() {
    return QStringLiteral("SELECT Id, Marca FROM TblCat_Marcas ORDER BY Marca");
}

QString TMarcas::ConsultaModelos() {
    return QStringLiteral(
        "SELECT Id, Marca, Modelo FROM TblCat_Modelos WHERE Marca = :marca ORDER BY Modelo");
}

// The model alone is enough to filter by: new models of every make are numbered from one counter.
QString TMarcas::ConsultaMotores() {
    return QStringLiteral("SELECT Id, Marca, Modelo, Motor FROM TblCat_Motores WHERE Modelo = :modelo "
                          "ORDER BY Motor");
}

QList<QSqlRecord> TMarcas::FilasMarcas(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, ConsultaMarcas());
}

// A make bound as NULL equals no row in SQL, so the list then comes back empty.
QList<QSqlRecord> TMarcas::FilasModelos(TContexto& ctx, const QVariant& marca) {
    return platform::db::rows(ctx.cnn, ConsultaModelos(), {{QStringLiteral("marca"), marca}});
}

QList<QSqlRecord> TMarcas::FilasMotores(TContexto& ctx, const QVariant& modelo) {
    return platform::db::rows(ctx.cnn, ConsultaMotores(), {{QStringLiteral("modelo"), modelo}});
}
