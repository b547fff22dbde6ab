// A till in a process of its own that saves a cash sale holding one top-up movement, charged
// by the top-up module against the provider's address the test gives.
// Arguments: root, PostgreSQL prefix, user, movement, provider base address, CA file.
// Writes "ok <note>" when the sale is stored and "aviso <text>" for what the cashier is told.

#include "sales/GuardaVenta.h"
#include "shell/Contexto.h"
#include "support/DialogosProceso.h"
#include "topups/Recargas.h"

#include <QCoreApplication>

namespace {

TDatosVenta ventaConRecarga(int movimiento) {
    TDatosVenta v;
    TLineaTicket p;
    p.Clave = QStringLiteral("1");
    p.Nombre = QStringLiteral("Producto 1");
    p.Cantidad = 1;
    p.PrecioBruto = 10;
    v.Ticket.Agregar(p);
    TLineaTicket r;
    r.Clave = QStringLiteral("-1");
    r.Nombre = QStringLiteral("TELCEL 100");
    r.Cantidad = 1;
    r.PrecioBruto = 100;
    r.Movimiento = movimiento;
    v.Ticket.Agregar(r);
    v.ExistenRecargas = true;
    v.Ticket.Total = v.Cobro.totalconintereses = 127.6;
    v.Cobro.pagos = {{TMetodoPago::QVEfectivo, 127.6}};
    return v;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    return prueba::correrProceso(a, 7, "recarga_proceso raiz prefijo usuario movimiento direccion ca",
                                 prueba::Preguntas::No, [&](TContexto& ctx) {
                                     ctx.ConfRecargas = QStringLiteral("1");
                                     ctx.Rec_ClienteIdServ2 = QStringLiteral("21");
                                     ctx.Rec_TiendaIdServ2 = QStringLiteral("22");
                                     ctx.Rec_PDVIdServ2 = QStringLiteral("23");
                                     ctx.Rec_CajeroCodigoServ2 = QStringLiteral("cajero2");
                                     ctx.Rec_UrlServ2 = a[5] + QStringLiteral("/dos/Service.asmx");
                                     ctx.Rec_WSDLServ2 = a[5] + QStringLiteral("/dos/Service.asmx?WSDL");
                                     // The test holds the first charge for as long as it needs: no time-out
                                     // cuts it short.
                                     ctx.Rec_TimeOutServ2 = QStringLiteral("600");
                                     TRecargasVenta recargas;
                                     recargas.Red.ArchivoCA = a[6];
                                     recargas.Red.EsperaConsulta = 5;
                                     TGuardaVenta guarda(ctx);
                                     guarda.Esperar = [](int) {};
                                     if (const auto g = guarda.GuardaVenta(ventaConRecarga(a[4].toInt())))
                                         prueba::salida(QStringLiteral("ok %1").arg(g->Nota));
                                     return 0;
                                 });
}
