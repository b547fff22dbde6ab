#pragma once

#include "platform/db/Connection.h"

#include <QSqlRecord>
#include <QString>

class TContexto;

// The three levels of the vehicle catalogue that fitments point to.
enum class TNivelVehiculo { Marca, Modelo, Motor };

// Makes, models and engines of vehicles (TblCat_Marcas, TblCat_Modelos, TblCat_Motores). Each new
// row takes its Id from its counter (35, 36, 37) in the transaction that stores it. Failures
// raise platform::db::DbError with nothing of the call kept.
class TMarcas {
public:
    // Store a row and give its Id; Id 0 stores a new one. A model keeps the make it is filed
    // under, an engine its make and model.
    static qint64 GuardarMarca(TContexto& ctx, qint64 Id, const QString& Marca);
    static qint64 GuardarModelo(TContexto& ctx, qint64 Id, qint64 Marca, const QString& Modelo);
    static qint64 GuardarMotor(TContexto& ctx, qint64 Id, qint64 Marca, qint64 Modelo, const QString& Motor);

    // Whether a fitment refers to the row.
    static bool EnUso(TContexto& ctx, TNivelVehiculo nivel, qint64 Id);
    // Deletes the row unless a fitment refers to it (checked in the same statement, so a fitment
    // written meanwhile still wins); false, with nothing deleted, when one does. The rows below
    // it stay.
    static bool Borrar(TContexto& ctx, TNivelVehiculo nivel, qint64 Id);

    // The grids' rows: every make by name; the models of `marca`; the engines of `modelo`.
    static QList<QSqlRecord> FilasMarcas(TContexto& ctx);
    static QList<QSqlRecord> FilasModelos(TContexto& ctx, const QVariant& marca);
    static QList<QSqlRecord> FilasMotores(TContexto& ctx, const QVariant& modelo);

private:
    static QString ConsultaMarcas();
    static QString ConsultaModelos(); // :marca
    static QString ConsultaMotores(); // :modelo
};
