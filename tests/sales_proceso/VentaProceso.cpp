// A cash register in a process of its own: it saves sales of products 1, 2 and 3 on an existing
// installation until it has saved the number asked for (0 = until it is killed). It prints
// "m <mark>" at each step of a save (when asked), "ok <note>" after each saved sale and
// "aviso <text>" for every message the save shows. Arguments: root, PostgreSQL prefix, user,
// sales, marks (1 or 0).

#include "platform/ui/Dialogs.h"
#include "sales/GuardaVenta.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "support/DialogosProceso.h"

#include <QCoreApplication>
#include <cstdio>

using prueba::DialogosProceso;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) {
        std::fprintf(stderr, "uso: venta_proceso raiz prefijo usuario ventas marcas\n");
        return 2;
    }
    DialogosProceso dialogos(false);
    platform::ui::setDialogs(&dialogos);
    try {
        TContexto ctx;
        ctx.RutaInstalacion = ctx.RutaSistema = a[1];
        ctx.PrefijoPostgres = a[2];
        AbrirConexiones(ctx);
        // The save reads only the fields set here; loading every setting would only slow the restarts.
        ctx.ConfTipoCambio = 1;
        ctx.ConfUsuario = a[3].toInt();
        ctx.ConfLimiteEfectivo = 100000;
        const int ventas = a[4].toInt();

        TGuardaVenta guarda(ctx);
        if (a[5] == QLatin1String("1"))
            guarda.AlMarcar = [](const QString& m) { DialogosProceso::salida("m " + m); };
        TDatosVenta v;
        for (int p = 1; p <= 3; ++p) {
            TLineaTicket l;
            l.Clave = QString::number(p);
            l.Nombre = QStringLiteral("Producto %1").arg(p);
            l.Cantidad = p;
            l.PrecioBruto = 10;
            v.Ticket.Agregar(l);
        }
        v.Ticket.Total = v.Cobro.totalconintereses = 60;
        v.Cobro.pagos = {{TMetodoPago::QVEfectivo, 60}};
        for (int i = 0; ventas == 0 || i < ventas; ++i) {
            const auto g = guarda.GuardaVenta(v);
            if (!g)
                return 1;
            DialogosProceso::salida(QStringLiteral("ok %1").arg(g->Nota));
        }
    } catch (const std::exception& e) {
        DialogosProceso::salida(QStringLiteral("aviso ") + QString::fromUtf8(e.what()));
        return 1;
    } catch (const TErrorArranque& e) {
        DialogosProceso::salida("aviso " + e.mensaje);
        return 1;
    }
    return 0;
}
