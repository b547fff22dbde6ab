/*
 * Moves ticket lines into the concepts of a work order and reads them back for charging. Asignar
 * does its writes in one transaction: it locks the order's row, inserts a concept per line and,
 * when the shop is set so, takes the stock. Cargar reads the concepts first and only then builds
 * lines and customer, on the same connection. The stored price before taxes is what Cargar
 * reprices from.
 */
#include "sales/OrdenTrabajo.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "sales/Clientes.h"
#include "shell/Contexto.h"

#include <QSqlRecord>

using namespace platform::db;

namespace {
const QString kOrdenTerminada = QStringLiteral("Terminada");
} // namespace

void TOrdenTrabajo::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

bool TOrdenTrabajo::Asignar(int Orden, const TTicket& t) {
    // Checked before any database work, so a total that is not admitted leaves the order
    // untouched.
    if (!TotalDocumentoAdmitido(t.Total, QStringLiteral("de la orden de trabajo")))
        return false;
    const bool descontar = ctx_.ConfDescontarOrden == QLatin1String("1");
    // Assigned inside the transaction and read after it, to tell a finished order, where nothing
    // was written, from a save that went through.
    bool cerrada = false;
    const bool guardado = GuardarDocumento(QStringLiteral("AsignarOrdenDeTrabajo"), [&] {
        enDocumento(ctx_.cnn, [&] {
            // Another till may have finished the order since it was chosen: the touch locks its row
            // until the concepts are in, and finds nothing once it is finished.
            cerrada =
                execCount(
                    ctx_.cnn,
                    QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo SET Status = Status WHERE Id = :orden "
                                   "AND (Status IS NULL OR Status <> :terminada)"),
                    {{QStringLiteral("orden"), Orden}, {QStringLiteral("terminada"), kOrdenTerminada}}) != 1;
            if (cerrada)
                return;
            for (const TLineaTicket& l : t.Lineas()) {
                // Computed here with the ticket's own tax setting; its Id is 0 for a line that
                // moves no stock.
                const TRenglonDocumento r = RenglonDocumento(ctx_, l, t.IVAConf);
                marcar("Concepto");
                // Saldo holds the order's Id. Subtotal is this line's total while Total is the
                // whole ticket's, the same in each row: adding Total over the rows would count the
                // ticket once per line.
                execCount(
                    ctx_.cnn,
                    QStringLiteral("INSERT INTO Tbl_App_OrdenesDeTrabajo_Conceptos (Saldo, Codigo, Nombre, "
                                   "Cantidad, Precio, Subtotal, PrecioSIVA, Descuento, Total, Almacen, "
                                   "ExistenciaMovida) VALUES (:saldo, :codigo, :nombre, :cantidad, :precio, "
                                   ":subtotal, :preciosiva, :descuento, :total, :almacen, :movida)"),
                    {{QStringLiteral("saldo"), Orden},
                     {QStringLiteral("codigo"), l.Clave},
                     {QStringLiteral("nombre"), l.Nombre},
                     {QStringLiteral("cantidad"), l.Cantidad},
                     {QStringLiteral("precio"), r.Partida.PrecioNeto},
                     {QStringLiteral("subtotal"), r.Partida.Total},
                     {QStringLiteral("preciosiva"), r.Partida.PrecioBruto},
                     {QStringLiteral("descuento"), l.Descuento},
                     {QStringLiteral("total"), t.Total},
                     {QStringLiteral("almacen"), t.Almacen},
                     // The order's sale and the concept's deletion follow this, not a later setting.
                     {QStringLiteral("movida"), descontar && r.Id != 0}});
                // The same condition as ExistenciaMovida above. The two must change together, or
                // the stored flag would no longer say whether the stock was taken.
                if (descontar && r.Id != 0) {
                    marcar("Existencia");
                    r.Producto->ModExistencia(QVVenta, t.Almacen, -l.Cantidad, 0);
                }
            }
            marcar("Commit");
        });
    });
    // The message waits until the transaction has ended, so the order's row is not held while the
    // cashier reads it.
    if (guardado && cerrada) {
        platform::ui::dialogs().message(QStringLiteral(
            "No puedes asignar conceptos a una orden que ya ha sido marcada como \"Terminada\", gracias!"));
        return false;
    }
    return guardado;
}

TOrdenCargada TOrdenTrabajo::Cargar(int Orden, double ivaConf) {
    TOrdenCargada o;
    o.Id = Orden;
    const Params n{{QStringLiteral("orden"), Orden}};
    // A null customer, or an order that does not exist, reads as 0, which below means no customer.
    const int cliente =
        scalar(ctx_.cnn, QStringLiteral("SELECT Cliente FROM Tbl_App_OrdenesDeTrabajo WHERE Id = :orden"), n)
            .toInt();
    QSqlQuery q = exec(ctx_.cnn,
                       QStringLiteral("SELECT Codigo, Nombre, Cantidad, PrecioSIVA FROM "
                                      "Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Saldo = :orden ORDER BY Id"),
                       n);
    // Every row is read before the lines look their products up: one connection holds one
    // result at a time.
    std::vector<QSqlRecord> filas;
    while (q.next())
        filas.push_back(q.record());
    // The query sorts by Id, so the lines come back in the order their concepts were added.
    for (const QSqlRecord& f : filas)
        o.Lineas.push_back(LineaCargada(ctx_, text(f.value(0)), text(f.value(1)), f.value(2).toDouble(),
                                        f.value(3).toDouble(), ivaConf));

    // An order without concepts sets no customer.
    if (cliente != 0 && !o.Lineas.empty()) {
        // A customer no longer in the table leaves Cliente unset; the lines are still returned.
        if (const auto c =
                first(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :cliente"),
                      {{QStringLiteral("cliente"), cliente}}))
            o.Cliente = ClienteDeTicket(*c);
    }
    return o;
}
