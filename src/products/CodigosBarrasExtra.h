#pragma once

#include "platform/db/Connection.h"

#include <QSqlRecord>
#include <QString>

class TContexto;

// An extra barcode refused before anything was written: blank, or already some product's code.
// Its message is the text the user reads.
class TCodigoRechazado : public platform::db::DbError {
public:
    using DbError::DbError;
};

// The further barcodes of a product (Tbl_App_CodigosDeBarras), which the code searches accept as
// the product's own. Every write is one transaction on cnn.
class TCodigosBarrasExtra {
public:
    explicit TCodigosBarrasExtra(TContexto& ctx);

    // The codes of product `codigo` (its Id), by Id.
    static QList<QSqlRecord> Filas(TContexto& ctx, const QVariant& codigo);

    // Stores the code, trimmed, as one of product `prod`'s. Id 0 is a new row, which takes its Id
    // from counter 31 in the same transaction. Gives the Id stored. Throws TCodigoRechazado for a
    // blank code or one TCatalogoProductos::RechazoCodigoExtra refuses, DbError when the product or
    // the row is gone or the write fails; nothing of the call is kept then.
    qint64 Guardar(qint64 Id, qint64 prod, const QString& codigo);

    // Deletes the row and queues its deletion for the cloud copy, together; a row already gone
    // queues nothing.
    void Borrar(qint64 Id);

private:
    static QString Consulta(); // :codigo
    TContexto& ctx_;
};
