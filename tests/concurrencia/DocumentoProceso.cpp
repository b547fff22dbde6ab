// A till in a process of its own that saves documents moving the stock of products 1, 2 and 3 on
// an existing installation, so tests and benchmarks can run several at once. It prints "ok <id>"
// for each document stored, "no <id>" for a cancellation that found nothing to cancel, and
// "aviso <text>" for every message shown to the user; questions are answered Yes. Arguments:
// root, PostgreSQL prefix, user, kind, count, then the Ids to cancel. Each line ends with the
// document's time in microseconds. Kinds:
//   venta          sales of products 1, 2 and 3, one of each
//   compra         cash purchases of products 3, 2 and 1, one of each, at cost 10
//   compradoc      the same, with the supplier's documents D-1, D-2... that every such till uses
//   traspaso       transfers of products 2, 3 and 1, one of each
//   cambio         exchanges: product 3 comes back, 1 and 2 leave
//   cancelacompra  cancels the purchases given (count is ignored)
//   cancelaventa   cancels the sales given (count is ignored)

#include "cash/Cambios.h"
#include "cash/Cancelaciones.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/CancelaCompra.h"
#include "purchasing/CapturaCompra.h"
#include "purchasing/GuardaCompra.h"
#include "sales/GuardaVenta.h"
#include "sales/Traspaso.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

void salida(const QString& linea) {
    const QByteArray b = linea.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

class DialogosProceso final : public platform::ui::Dialogs {
public:
    void message(const QString& text, platform::ui::Icon, const QString&) override {
        salida("aviso " + text);
    }
    bool ask(const QString&, const QString&) override { return true; }
    platform::ui::Answer askCancel(const QString&, const QString&) override {
        return platform::ui::Answer::Yes;
    }
    std::optional<QString> input(const QString&, const QString& prompt, const QString&, bool) override {
        salida("aviso " + prompt);
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&, const QStringList&, const QString&) override { return {}; }
};

// Restarted before each document.
QElapsedTimer reloj;

void resultado(bool ok, int id) {
    salida(QStringLiteral("%1 %2 %3")
               .arg(ok ? QStringLiteral("ok") : QStringLiteral("no"))
               .arg(id)
               .arg(reloj.nsecsElapsed() / 1000));
}

TTicket ticket(std::initializer_list<int> productos) {
    TTicket t;
    for (const int p : productos) {
        TLineaTicket l;
        l.Clave = QString::number(p);
        l.Nombre = QStringLiteral("Producto %1").arg(p);
        l.Cantidad = 1;
        l.PrecioBruto = 10;
        t.Agregar(l);
    }
    t.Total = 10.0 * static_cast<double>(productos.size());
    return t;
}

void ventas(TContexto& ctx, int cuantas) {
    TGuardaVenta guarda(ctx);
    TDatosVenta v;
    v.Ticket = ticket({1, 2, 3});
    v.Cobro.totalconintereses = v.Ticket.Total;
    v.Cobro.pagos = {{TMetodoPago::QVEfectivo, v.Ticket.Total}};
    for (int i = 0; i < cuantas; ++i)
        if (reloj.start(); const auto g = guarda.GuardaVenta(v))
            resultado(true, g->Nota);
}

void compras(TContexto& ctx, int cuantas, bool compartidos) {
    for (int i = 0; i < cuantas; ++i) {
        reloj.start();
        TCompra c;
        c.IVAConf = ctx.ConfIVA;
        c.Proveedor = 1;
        c.Documento = compartidos
                          ? QStringLiteral("D-%1").arg(i + 1)
                          : QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(i + 1);
        c.Fecha = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        TCapturaCompra captura(ctx, c);
        for (const int p : {3, 2, 1})
            if (const auto hallado = captura.Producto(p))
                captura.Agregar(*hallado, 1, 10, false);
        if (const auto g = TGuardaCompra(ctx).Guardar(c))
            resultado(true, g->Id);
    }
}

void traspasos(TContexto& ctx, int cuantos) {
    const TTicket t = ticket({2, 3, 1});
    for (int i = 0; i < cuantos; ++i)
        if (reloj.start(); const auto id = TTraspaso(ctx).Guardar(t, {1, QStringLiteral("Sucursal")}))
            resultado(true, *id);
}

void cambios(TContexto& ctx, int cuantos) {
    const std::vector<TRenglonCambio> devueltos{{3, QStringLiteral("Producto 3"), 1, 10}};
    const std::vector<TRenglonCambio> llevados{{1, QStringLiteral("Producto 1"), 1, 10},
                                               {2, QStringLiteral("Producto 2"), 1, 10}};
    for (int i = 0; i < cuantos; ++i)
        if (reloj.start(); const auto g = TCambios(ctx).Registrar(devueltos, llevados))
            resultado(true, g->Id);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) {
        std::fprintf(stderr, "uso: documento_proceso raiz prefijo usuario tipo cantidad [ids...]\n");
        return 2;
    }
    DialogosProceso dialogos;
    platform::ui::setDialogs(&dialogos);
    try {
        TContexto ctx;
        ctx.RutaInstalacion = ctx.RutaSistema = a[1];
        ctx.PrefijoPostgres = a[2];
        AbrirConexiones(ctx);
        // The documents read only the fields set here.
        ctx.ConfTipoCambio = 1;
        ctx.ConfIVA = 16;
        ctx.ConfUsuario = a[3].toInt();
        ctx.ConfLimiteEfectivo = 100000;
        const QString tipo = a[4];
        const int cuantos = a[5].toInt();
        std::vector<int> ids;
        for (qsizetype i = 6; i < a.size(); ++i)
            ids.push_back(a[i].toInt());

        if (tipo == QLatin1String("venta"))
            ventas(ctx, cuantos);
        else if (tipo == QLatin1String("compra"))
            compras(ctx, cuantos, false);
        else if (tipo == QLatin1String("compradoc"))
            compras(ctx, cuantos, true);
        else if (tipo == QLatin1String("traspaso"))
            traspasos(ctx, cuantos);
        else if (tipo == QLatin1String("cambio"))
            cambios(ctx, cuantos);
        else if (tipo == QLatin1String("cancelacompra"))
            for (const int id : ids) {
                reloj.start();
                resultado(TCancelaCompra(ctx).Cancelar(id), id);
            }
        else if (tipo == QLatin1String("cancelaventa"))
            for (const int id : ids) {
                reloj.start();
                resultado(TCancelaciones(ctx).CancelarVenta(id, QStringLiteral("Prueba")), id);
            }
        else {
            std::fprintf(stderr, "tipo desconocido\n");
            return 2;
        }
    } catch (const std::exception& e) {
        salida(QStringLiteral("aviso ") + QString::fromUtf8(e.what()));
        return 1;
    } catch (const TErrorArranque& e) {
        salida("aviso " + e.mensaje);
        return 1;
    }
    return 0;
}
