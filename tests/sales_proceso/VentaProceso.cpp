// A cash register in a process of its own: it saves sales of products 1, 2 and 3 on an existing
// installation until it has saved the number asked for (0 = until it is killed). It prints
// "m <mark>" at each step of a save (when asked), "ok <note>" after each saved sale and
// "aviso <text>" for every message the save shows. Arguments: root, PostgreSQL prefix, user,
// sales, marks (1 or 0).

#include "sales/GuardaVenta.h"
#include "support/DialogosProceso.h"

#include <QCoreApplication>

using prueba::salida;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return prueba::correrProceso(app.arguments(), 6, "venta_proceso raiz prefijo usuario ventas marcas",
                                 prueba::Preguntas::No, [&](TContexto& ctx) {
                                     const int ventas = app.arguments()[4].toInt();
                                     TGuardaVenta guarda(ctx);
                                     if (app.arguments()[5] == QLatin1String("1"))
                                         guarda.AlMarcar = [](const QString& m) { salida("m " + m); };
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
                                         salida(QStringLiteral("ok %1").arg(g->Nota));
                                     }
                                     return 0;
                                 });
}
