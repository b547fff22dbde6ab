#include "finance/SaldoFinanzas.h"

#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

using namespace platform::db;

void MoverSaldoFinanzas(Connection& cnn, const QString& tabla, const QString& nombre, const QString& que,
                        const QVariant& id, double cantidad) {
    const Params clave{{QStringLiteral("id"), id}};
    // An account created before its balance had a default still counts from 0.
    const auto fila = first(cnn,
                            "SELECT COALESCE(Saldo, 0), " + nombre + " FROM " + tabla + " WHERE Id = :id" +
                                cnn.dialect().forUpdate(),
                            clave);
    if (!fila)
        return;
    const double saldo =
        MontoValido(fila->value(0).toDouble() + cantidad,
                    que + QStringLiteral(" \"%1\"").arg(text(fila->value(1))), TRangoMonto::ConSigno);
    Params p = clave;
    p.insert(QStringLiteral("saldo"), saldo);
    execCount(cnn, "UPDATE " + tabla + " SET Saldo = :saldo WHERE Id = :id", p);
}
