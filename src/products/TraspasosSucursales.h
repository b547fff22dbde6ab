#pragma once

#include <QSqlRecord>
#include <QString>

class TContexto;

// The transfers to other branches this branch recorded (Tbl_App_SaldosTraspasos and its lines):
// listed and cancelled here.
class TTraspasosSucursales {
public:
    explicit TTraspasosSucursales(TContexto& ctx) : ctx_(ctx) {}

    enum class TCancelacion { Cancelado, DeLaNube, NoExiste };

    // Puts every line's quantity back where the transfer took it from (the warehouse its header
    // names, the main stock for a header that names none or a warehouse since deleted) and deletes
    // the transfer, in one transaction. A transfer accepted from the cloud (total 0) is refused.
    // Raises DbError.
    TCancelacion Cancelar(int id);

    // The transfers, and the lines of transfer `saldo`.
    static QList<QSqlRecord> FilasTraspasos(TContexto& ctx);
    static QList<QSqlRecord> FilasRenglones(TContexto& ctx, const QVariant& saldo);

private:
    static QString ConsultaTraspasos();
    static QString ConsultaRenglones(); // :saldo
    TContexto& ctx_;
};
