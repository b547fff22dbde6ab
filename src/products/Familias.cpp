/*
 * Stores, deletes and lists product families. Writes run as documents on the context's connection
 * and mark the row for the cloud copy, while a deletion first asks whether a product still uses
 * the family. The two Lista forms share one statement, and Filas runs the one that Consulta gives,
 * so a grid built on either sees the same columns and order.
 */
#include "products/Familias.h"

#include "platform/db/Reintentos.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

using namespace platform::db;

namespace {
const int kConsecutivoFamilias = 1;
}

qint64 TFamilias::Guardar(TContexto& ctx, qint64 IdDado, const QString& Nombre, const QVariant& Porcentaje) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        // The Id is local to the lambda, so each run of the body starts from the caller's value
        // and a new family is still seen as new.
        qint64 Id = IdDado;
        // Sincronizado goes false with every change so the cloud copy takes the row again.
        if (Id == 0) {
            // Taken inside the document, so a failed insert also undoes the step of the counter.
            Id = SiguienteConsecutivo(cnn, kConsecutivoFamilias);
            exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) "
                                "VALUES (:id, :nombre, :porcentaje, FALSE)"),
                 {{QStringLiteral("id"), Id},
                  {QStringLiteral("nombre"), Nombre},
                  {QStringLiteral("porcentaje"), Porcentaje}});
        } else {
            registro::Actualizar(
                cnn,
                QStringLiteral("UPDATE Tbl_App_Familias SET Nombre = :nombre, Porcentaje = :porcentaje, "
                               "Sincronizado = FALSE WHERE Id = :id"),
                {{QStringLiteral("id"), Id},
                 {QStringLiteral("nombre"), Nombre},
                 {QStringLiteral("porcentaje"), Porcentaje}});
        }
        return Id;
    });
}

bool TFamilias::ConProductos(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    // One row is enough to answer, so LIMIT 1 spares reading a large family.
    return first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Familia = :familia LIMIT 1"),
                 {{QStringLiteral("familia"), Id}})
        .has_value();
}

bool TFamilias::Borrar(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    // The check goes in as a callback, so BorrarSiLibre runs it itself instead of relying on an
    // answer got earlier.
    return registro::BorrarSiLibre(cnn, QStringLiteral("Tbl_App_Familias"), QStringLiteral("Familias"), Id,
                                   [&ctx, Id] { return ConProductos(ctx, Id); });
}

TListaIds TFamilias::Lista(Connection& cnn) {
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Familias ORDER BY Nombre"));
}

TListaIds TFamilias::Lista(TContexto& ctx) {
    return Lista(ctx.cnn);
}

QString TFamilias::Consulta() {
    return QStringLiteral("SELECT Id, Nombre, Porcentaje FROM Tbl_App_Familias ORDER BY Nombre");
}

QList<QSqlRecord> TFamilias::Filas(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, Consulta());
}
