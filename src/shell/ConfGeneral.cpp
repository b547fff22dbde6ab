#include "shell/ConfGeneral.h"

#include "platform/db/Sql.h"

#include <stdexcept>

using namespace platform::db;

namespace grupos {

QString columna(int n) {
    if (n < 1 || n > 20)
        throw std::out_of_range("setting group value out of range");
    return QStringLiteral("Dato%1").arg(n);
}

void escribir(Connection& cnn, const QString& tabla, int id, int n, const QString& valor) {
    // One statement: the row is created with only this value, or just this value is changed.
    const QString col = columna(n);
    exec(cnn,
         "INSERT INTO " + tabla + " (Id, " + col + ") VALUES (:id, :valor) ON CONFLICT (Id) DO UPDATE SET " +
             col + " = excluded." + col,
         {{QStringLiteral("id"), id}, {QStringLiteral("valor"), valor}});
}

} // namespace grupos

TConfGeneral::TConfGeneral(Connection& cnn, int registroId, std::initializer_list<QString> defaults)
    : Id(registroId), cnn_(cnn) {
    Dato_.fill(QStringLiteral("nil"));
    int i = 0;
    for (const QString& d : defaults) {
        if (i >= 20)
            break;
        Dato_[i++] = d;
    }
}

QString TConfGeneral::Dat(int n) {
    const QString col = grupos::columna(n);
    if (!DbDato_[n - 1]) {
        const auto row = first(cnn_, "SELECT Id, " + col + " FROM tbl_app_ConfiguracionV2 WHERE Id = :id",
                               {{QStringLiteral("id"), Id}});
        if (row)
            Dato_[n - 1] = text(row->value(1));
        DbDato_[n - 1] = true;
    }
    return Dato_[n - 1];
}

void TConfGeneral::SetDat(int n, const QString& valor) {
    grupos::columna(n);
    Dato_[n - 1] = valor;
    grupos::escribir(cnn_, QStringLiteral("tbl_app_ConfiguracionV2"), Id, n, valor);
}
