#include "invoicing/FacturacionAutomatica.h"

#include "invoicing/CatalogosFactura.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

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

TSolicitudFactura SolicitudDeCliente(const TSolicitudFactura& lote, const TClienteFactura& cliente,
                                     const std::vector<int>& notas) {
    TSolicitudFactura s = lote;
    s.Notas = notas;
    s.Cliente = static_cast<int>(cliente.Id);
    if (const QString uso = UsoCFDIDeCliente(cliente.UsoCFDi); !uso.isEmpty())
        s.UsoCFDI = uso;
    return s;
}

namespace {

QString mensajeDe(const std::exception& e) {
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QStringList FacturaLote(TContexto& ctx, TEmisionFactura& emision, TSolicitudFactura lote,
                        const std::vector<TClienteLote>& clientes, const QDate& de, const QDate& a,
                        const TSeguimientoLote& seguimiento) {
    const bool cfdi40 =
        ctx.Configuracion && ctx.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    // Only the 4.0 invoice is issued here: under any other setting nothing is.
    const auto facturar = [&](const TClienteLote& c) -> QString {
        const std::vector<int> notas = NotasPorFacturar(ctx, c.Cliente, de, a);
        if (notas.empty())
            return QStringLiteral("ya no tiene notas por facturar.");
        const auto cliente = LeeClienteFactura(ctx, c.Cliente);
        if (!cliente)
            return QStringLiteral("el cliente no fue encontrado, no se facturó.");
        const TSolicitudFactura s = SolicitudDeCliente(lote, *cliente, notas);
        if (!cfdi40)
            return QStringLiteral("no se facturó.");
        TResultadoEmision r;
        if (s.UsoCFDI.isEmpty() && !s.Opciones.Global) {
            r.Mensaje = QStringLiteral("Por favor selecciona el uso del CFDi, gracias!");
        } else {
            lote.INE = {};
            try {
                r = emision.Emitir(s);
            } catch (const std::exception& e) {
                r.Fin = TFinEmision::SinEmitir;
                r.Mensaje = QString::fromUtf8(e.what());
            }
        }
        if (seguimiento.Terminada)
            seguimiento.Terminada(emision, r, *cliente);
        const QString factura = FacturaDeNotas(ctx, notas);
        return factura.isEmpty() ? QStringLiteral("no se facturó.") : QStringLiteral("factura ") + factura;
    };
    QStringList informe;
    for (const TClienteLote& c : clientes) {
        QString linea = QStringLiteral("Cliente No. ") + QString::number(c.Cliente) + u' ' + c.Nombre +
                        QStringLiteral(": ");
        try {
            linea += facturar(c);
        } catch (const std::exception& e) {
            linea +=
                QStringLiteral("Error generado en el proceso de facturación automática con el cliente No. ") +
                QString::number(c.Cliente) + QStringLiteral(". Mensaje: ") + mensajeDe(e);
        }
        informe << linea;
        if (seguimiento.Avance)
            seguimiento.Avance(linea);
    }
    return informe;
}
