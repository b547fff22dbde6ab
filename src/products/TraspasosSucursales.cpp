/*
 * Lists the transfers to other branches and undoes one by returning its goods to the warehouse
 * they left. Cancelar works in a single transaction: deleting the header claims the transfer and
 * tells the warehouse, then the stock is locked and given back, and the lines go last. The stock
 * of the receiving branch is not touched here.
 */
#include "products/TraspasosSucursales.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Existencias.h"
#include "shell/Contexto.h"

using namespace platform::db;

TTraspasosSucursales::TCancelacion TTraspasosSucursales::Cancelar(int id) {
    return enDocumentoCon(ctx_.cnn, [&] {
        // Taken first, so a second workstation cancelling it waits and then finds nothing.
        const auto cabecera = firstValues(
            ctx_.cnn,
            QStringLiteral("DELETE FROM Tbl_App_SaldosTraspasos WHERE Id = :id AND COALESCE(Total, 0) <> 0 "
                           "RETURNING AlmacenOrigen"),
            {{QStringLiteral("id"), id}});
        // Two cases delete nothing, and a second look tells them apart. A header still there has a
        // total of 0 or null, which COALESCE treats alike, and is reported as DeLaNube; otherwise
        // there is no such transfer, or it was cancelled meanwhile.
        if (!cabecera) {
            const bool existe =
                scalar(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_SaldosTraspasos WHERE Id = :id"),
                       {{QStringLiteral("id"), id}})
                    .isValid();
            return existe ? TCancelacion::DeLaNube : TCancelacion::NoExiste;
        }
        // The column is read as text: " 3 " gives 3, while an empty or non-numeric value gives 0,
        // the main stock. A warehouse since deleted and a negative number end there too.
        int almacen = text(cabecera->value(0)).trimmed().toInt();
        if (almacen > 0 &&
            !scalar(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Almacenes WHERE Id = :id"),
                    {{QStringLiteral("id"), almacen}})
                 .isValid())
            almacen = 0;
        if (almacen < 0)
            almacen = 0;
        // The inner join leaves out lines whose product no longer exists, as they have no stock to
        // return to.
        const QList<QVariantList> lineas = rowValues(
            ctx_.cnn,
            QStringLiteral(
                "SELECT K.Codigo, K.Cantidad FROM Tbl_App_KardexTraspasos K JOIN Tbl_App_Productos P ON "
                "P.Id = K.Codigo WHERE K.Saldo = :saldo ORDER BY K.Id"),
            {{QStringLiteral("saldo"), id}});
        std::vector<std::pair<int, int>> filas;
        for (const QVariantList& l : lineas)
            filas.emplace_back(l.value(0).toInt(), almacen);
        TExistencias::Bloquear(ctx_.cnn, std::move(filas));
        for (const QVariantList& l : lineas)
            TExistencias::Mover(ctx_.cnn, l.value(0).toInt(), almacen, l.value(1).toDouble());
        // Goes by the transfer alone, so the lines left out by the join are deleted as well.
        exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_KardexTraspasos WHERE Saldo = :saldo"),
             {{QStringLiteral("saldo"), id}});
        return TCancelacion::Cancelado;
    });
}

QString TTraspasosSucursales::ConsultaTraspasos() {
    return QStringLiteral("SELECT * FROM Tbl_App_SaldosTraspasos ORDER BY Id DESC");
}

// The left join keeps the lines of deleted products on show, with both codes null.
QString TTraspasosSucursales::ConsultaRenglones() {
    return QStringLiteral(
        "SELECT A.Id, A.Codigo, SUBSTR(A.Nombre, 1, 255) AS Nombre, A.Cantidad, A.Precio, "
        "A.Subtotal, B.CodigoDeBarras, B.CodigoProveedor FROM Tbl_App_KardexTraspasos A LEFT JOIN "
        "Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Saldo = :saldo ORDER BY A.Id");
}

QList<QSqlRecord> TTraspasosSucursales::FilasTraspasos(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, ConsultaTraspasos());
}

QList<QSqlRecord> TTraspasosSucursales::FilasRenglones(TContexto& ctx, const QVariant& saldo) {
    return platform::db::rows(ctx.cnn, ConsultaRenglones(), {{QStringLiteral("saldo"), saldo}});
}
