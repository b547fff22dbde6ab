/*
 * Saves a ticket as a remission note and loads one back. Guardar writes one header row in
 * Tbl_App_SaldosRemisiones and one row per ticket line in Tbl_App_KardexRemisiones, tied by the
 * note number in Saldo. Cargar follows the same tie the other way, but returns only what is needed
 * to build the ticket lines again, not the stored taxes and totals. All the writes of a save run
 * inside one enDocumento call.
 */
#include "sales/Remision.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "sales/Clientes.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>

using namespace platform::db;

// Reports the name of the step about to run to the AlMarcar callback; without one it does nothing.
void TRemision::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

std::optional<int> TRemision::Guardar(const TDatosRemision& d) {
    const TTicket& t = d.Ticket;
    // Checked before the database is touched, so a refused total uses up no number and deletes
    // nothing.
    if (!TotalDocumentoAdmitido(t.Total, QStringLiteral("de la remisión")))
        return std::nullopt;
    // Lives outside the lambdas because it is set inside them and returned after the save.
    int numero = 0;
    const bool ok = GuardarDocumento(QStringLiteral("Remision"), [&] {
        // One time is taken for the header and all its rows, so that they carry the same Fecha.
        const QDateTime ahora = platform::Clock::now();
        enDocumento(ctx_.cnn, [&] {
            // Picks the note number, with Reemplaza ahead of Numero. Reemplaza 15 deletes note 15
            // and writes it again as 15; with Reemplaza 0, Numero 20 is used as given; with both
            // at 0 the Remisiones counter supplies the next one.
            if (d.Reemplaza > 0) {
                // The old note goes only together with the new one being written.
                marcar("Borrar");
                // Header and rows both have to go, since the same number is inserted again below
                // and old rows left behind would load as part of the new note.
                const Params n{{QStringLiteral("id"), d.Reemplaza}};
                execCount(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosRemisiones WHERE Id = :id"), n);
                execCount(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_KardexRemisiones WHERE Saldo = :id"),
                          n);
                numero = d.Reemplaza;
            } else if (d.Numero > 0) {
                numero = d.Numero;
            } else {
                marcar("Consecutivo");
                numero = static_cast<int>(nextCounter(ctx_.cnn, QStringLiteral("Tbl_App_Consecutivos"),
                                                      QStringLiteral("Remisiones")));
            }
            marcar("Cabecera");
            // Activa is written as TRUE, which Cargar requires to find the note. The two discount
            // fields depend on the rounded DescuentoCant being above 0: an amount of 12 stores -12
            // in Efectivo, and Descuento takes DescuentoElegido if one was chosen; otherwise both
            // are 0.
            execCount(
                ctx_.cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_SaldosRemisiones (Id, Fecha, Cliente, Total, Tipo, Usuario, "
                    "Vendedor, "
                    "Descuento, Activa, InfoDescuento, InfoExtra, Efectivo, Credito, Corte) VALUES (:id, "
                    ":fecha, "
                    ":cliente, :total, 'Activa', :usuario, :vendedor, :descuento, TRUE, :infodescuento, "
                    ":infoextra, :efectivo, FALSE, FALSE)"),
                {{QStringLiteral("id"), numero},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("cliente"), t.Cliente.Id},
                 {QStringLiteral("total"), t.Total},
                 {QStringLiteral("usuario"), ctx_.ConfUsuario},
                 {QStringLiteral("vendedor"), t.Vendedor},
                 {QStringLiteral("descuento"),
                  RedondeaMoneda(t.DescuentoCant) > 0 && t.DescuentoElegido ? *t.DescuentoElegido : 0.0},
                 {QStringLiteral("infodescuento"), t.IdentificadorMonedero},
                 {QStringLiteral("infoextra"), d.InfoExtra},
                 // The discount shown on the screen, as a negative amount.
                 {QStringLiteral("efectivo"),
                  RedondeaMoneda(t.DescuentoCant) > 0 ? -RedondeaMoneda(t.DescuentoCant) : 0.0}});
            for (const TLineaTicket& l : t.Lineas()) {
                const TRenglonDocumento r = RenglonDocumento(ctx_, l, t.IVAConf);
                // Producto is read only when ConFicha is true; a line without it is saved with
                // price 0 here and supplier 0 below.
                const double precio1 = r.ConFicha ? r.Producto->Precio1() : 0;
                marcar("Renglon");
                // The total is the whole note's, repeated on each row; the line's own amounts come
                // from its Partida.
                Params params{{QStringLiteral("codigo"), l.Clave},
                              {QStringLiteral("cantidad"), l.Cantidad},
                              {QStringLiteral("nombre"), l.Nombre},
                              {QStringLiteral("descuento"), l.Descuento},
                              {QStringLiteral("fecha"), ahora},
                              {QStringLiteral("total"), t.Total},
                              {QStringLiteral("saldo"), numero},
                              {QStringLiteral("usuario"), ctx_.ConfUsuario},
                              {QStringLiteral("costo"), r.Costo},
                              {QStringLiteral("proveedor"), r.ConFicha ? r.Producto->Proveedor() : 0},
                              {QStringLiteral("vendedor"), t.Vendedor}};
                // Supplies the values the INSERT names but the list above lacks: tax rates, tax
                // totals, prices, subtotals and especial. A placeholder added to the statement
                // needs its value in one of these two places.
                params.insert(ParametrosPartida(r.Partida, precio1));
                execCount(
                    ctx_.cnn,
                    QStringLiteral(
                        "INSERT INTO Tbl_App_KardexRemisiones (Codigo, Cantidad, Nombre, Descuento, Iva, "
                        "IEPS, "
                        "ISH, "
                        "TotalIVA, TotalIEPS, TotalISH, PrecioSIVA, Precio, Subtotal, SubTotalIVA, "
                        "PrecioEspecial, "
                        "Fecha, Total, Saldo, Corte, Tipo, Usuario, Costo, Proveedor, Vendedor) VALUES "
                        "(:codigo, "
                        ":cantidad, :nombre, :descuento, :iva, :ieps, :ish, :totaliva, :totalieps, "
                        ":totalish, "
                        ":preciosiva, :precio, :subtotal, :subtotaliva, :especial, :fecha, :total, :saldo, "
                        "FALSE, "
                        "'Remision', :usuario, :costo, :proveedor, :vendedor)"),
                    params);
            }
            // Announced while still inside enDocumento, so this mark does not mean that the save
            // has succeeded.
            marcar("Commit");
        });
    });
    // A failed save returns nothing even if numero was already set, so callers never get the
    // number of a note that was not saved.
    if (!ok)
        return std::nullopt;
    return numero;
}

std::optional<TRemisionCargada> TRemision::Cargar(int RemNo, double ivaConf) {
    const auto h = first(ctx_.cnn,
                         QStringLiteral("SELECT Cliente, Vendedor, InfoExtra, InfoDescuento FROM "
                                        "Tbl_App_SaldosRemisiones WHERE Id = :saldo AND Activa = TRUE"),
                         {{QStringLiteral("saldo"), RemNo}});
    // A number that does not exist and a note that is no longer active look the same to the
    // caller.
    if (!h)
        return std::nullopt;
    TRemisionCargada r;
    r.Id = RemNo;
    const int cliente = h->value(0).toInt();
    // Customer 0 means none and skips the lookup. If the customer's row is gone, the note still
    // loads, with r.Cliente left at its default.
    if (cliente != 0) {
        if (const auto c =
                first(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :cliente"),
                      {{QStringLiteral("cliente"), cliente}}))
            r.Cliente = ClienteDeTicket(*c);
    }
    r.Vendedor = h->value(1).toInt();
    r.InfoExtra = text(h->value(2));
    r.InfoDescuento = text(h->value(3));
    QSqlQuery q =
        exec(ctx_.cnn,
             QStringLiteral("SELECT Codigo, Nombre, Cantidad, PrecioSIVA FROM Tbl_App_KardexRemisiones "
                            "WHERE Saldo = :saldo ORDER BY Id"),
             {{QStringLiteral("saldo"), RemNo}});
    // Every row is read before the lines look their products up: one connection holds one
    // result at a time.
    std::vector<QSqlRecord> filas;
    // record() copies the current row, so the values outlast the query's move to the next one.
    while (q.next())
        filas.push_back(q.record());
    // The price before taxes is the only amount read back; LineaCargada gets it with ivaConf, the
    // rate passed by the caller, and not with the rate saved on the row.
    for (const QSqlRecord& f : filas)
        r.Lineas.push_back(LineaCargada(ctx_, text(f.value(0)), text(f.value(1)), f.value(2).toDouble(),
                                        f.value(3).toDouble(), ivaConf));

    return r;
}
