#include "invoicing/FacturacionAutomatica.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QDateTime>

using platform::db::exec;
using platform::db::Params;
using platform::db::text;

namespace {

Params rango(const QDate& de, const QDate& a) {
    return {{QStringLiteral("fecha1"), QDateTime(de, QTime(0, 0, 0))},
            {QStringLiteral("fecha2"), QDateTime(a, QTime(23, 59, 59))}};
}

} // namespace

std::vector<TClienteLote> ResumenClientes(TContexto& ctx, const QDate& de, const QDate& a,
                                          std::optional<qint64> cliente) {
    Params p = rango(de, a);
    QString sql = QStringLiteral(
        "SELECT A.Cliente, MAX(B.Nombre), COUNT(A.Id), SUM(A.Total) FROM Tbl_App_Saldos A LEFT JOIN "
        "Tbl_App_Clientes B ON A.Cliente = B.Id WHERE A.Factura = '0' AND A.Fecha BETWEEN :fecha1 AND "
        ":fecha2");
    if (cliente) {
        sql += QStringLiteral(" AND A.Cliente = :cliente");
        p.insert(QStringLiteral("cliente"), *cliente);
    } else {
        sql += QStringLiteral(" AND A.Cliente > 0");
    }
    QSqlQuery q = exec(ctx.cnn, sql + QStringLiteral(" GROUP BY A.Cliente ORDER BY A.Cliente"), p);
    std::vector<TClienteLote> r;
    while (q.next())
        r.push_back({q.value(0).toLongLong(), text(q.value(1)), q.value(2).toInt(), q.value(3).toDouble()});
    return r;
}

std::vector<int> NotasPorFacturar(TContexto& ctx, qint64 cliente, const QDate& de, const QDate& a) {
    Params p = rango(de, a);
    p.insert(QStringLiteral("cliente"), cliente);
    QSqlQuery q = exec(ctx.cnn,
                       QStringLiteral("SELECT Id FROM Tbl_App_Saldos WHERE Fecha BETWEEN :fecha1 AND :fecha2 "
                                      "AND Factura = '0' AND Cliente = :cliente ORDER BY Id"),
                       p);
    std::vector<int> notas;
    while (q.next())
        notas.push_back(q.value(0).toInt());
    return notas;
}

QString FacturaDeNotas(TContexto& ctx, const std::vector<int>& notas) {
    QString factura;
    for (int id : notas) {
        const auto fila = platform::db::first(
            ctx.cnn, QStringLiteral("SELECT Factura, SerieFactura FROM Tbl_App_Saldos WHERE Id = :id"),
            {{QStringLiteral("id"), id}});
        const QString folio = fila ? text(fila->value(0)).trimmed() : QString();
        if (folio.isEmpty() || folio == QLatin1String("0"))
            return {};
        factura = text(fila->value(1)).trimmed() + folio;
    }
    return factura;
}
