// A till in a process of its own that saves documents moving the stock of products 1, 2 and 3 on
// an existing installation, so tests and benchmarks can run several at once. It prints "ok <id>"
// for each document stored, "no <id>" for a cancellation that found nothing to cancel, and
// "aviso <text>" for every message shown to the user; questions are answered Yes. Arguments:
// root, PostgreSQL prefix, user, kind, count, then the Ids of the documents to act on. Each line ends with
// the document's time in microseconds. Kinds:
//   venta          sales of products 1, 2 and 3, one of each
//   compra         cash purchases of products 3, 2 and 1, one of each, at cost 10
//   compradoc      the same, with the supplier's documents D-1, D-2... that every such till uses
//   compracredito  purchases as compra, on credit: each with its payable and the supplier's
//                  document 1, 2...
//   traspaso       transfers of products 2, 3 and 1, one of each
//   cambio         exchanges: product 3 comes back, 1 and 2 leave
//   almacen        transfers of products 1, 2 and 3, one of each, from the main stock to warehouse 1
//   almacenregreso the same from warehouse 1 to the main stock, products 3, 2 and 1
//   cancelacompra  cancels the purchases given
//   pagacompra     pays the whole payable of each purchase given ("no <id>" when refused)
//   cancelaventa   cancels the sales given
//   liberar        releases the production orders given ("no <id>" for one released already)
//   etiquetas      label runs of the whole label queue, each of its own ("ok <n>" for the n-th)
//   factura        issues an invoice of each sale note given to customer <count> ("ok <folio>")
//   recibo         issues the payment receipt of each credit payment given ("ok <folio>", without
//                  its "P"); count is ignored
// (these two stamp at the provider the settings name, trusting the authority whose certificate
// QUVO_PRUEBA_CA names, with the clock at QUVO_PRUEBA_AHORA when it is set)
// For the kinds that take Ids, count 1 makes the till say "listo" before each one and start it
// when the test sends a line, so two tills take the same document together.

#include "cash/Cambios.h"
#include "cash/Cancelaciones.h"
#include "invoicing/EmisionPagos.h"
#include "invoicing/EmiteFactura.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "products/OrdenesProduccion.h"
#include "products/TraspasosAlmacenes.h"
#include "purchasing/CancelaCompra.h"
#include "purchasing/CapturaCompra.h"
#include "purchasing/CuentasxPagar.h"
#include "purchasing/GuardaCompra.h"
#include "reports/Etiquetas.h"
#include "sales/GuardaVenta.h"
#include "sales/Traspaso.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "support/DialogosProceso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using prueba::salida;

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

enum class Documentos { Propios, Compartidos, Credito };

void compras(TContexto& ctx, int cuantas, Documentos documentos) {
    for (int i = 0; i < cuantas; ++i) {
        reloj.start();
        TCompra c;
        c.IVAConf = ctx.ConfIVA;
        c.Proveedor = 1;
        c.Credito = documentos == Documentos::Credito;
        c.Documento = documentos == Documentos::Compartidos ? QStringLiteral("D-%1").arg(i + 1)
                      : c.Credito
                          ? QString::number(i + 1)
                          : QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(i + 1);
        c.Fecha = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        TCapturaCompra captura(ctx, c);
        for (const int p : {3, 2, 1})
            if (const auto hallado = captura.Producto(p))
                captura.Agregar(*hallado, 1, 10, false);
        // A payable is owed what the totals say.
        captura.CalcTot();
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

void traspasosAlmacen(TContexto& ctx, int cuantos, bool regreso) {
    const TLugarTraspaso principal{0, QStringLiteral("Principal")}, bodega{1, QStringLiteral("Bodega")};
    std::vector<TRenglonTraspaso> renglones;
    for (const int p : regreso ? std::vector<int>{3, 2, 1} : std::vector<int>{1, 2, 3})
        renglones.push_back({p, QStringLiteral("Producto %1").arg(p), 1});
    for (int i = 0; i < cuantos; ++i) {
        reloj.start();
        const TResultadoTraspaso r = TTraspasosAlmacenes(ctx).Traspasar(
            regreso ? bodega : principal, regreso ? principal : bodega, renglones);
        for (const QString& p : r.SinExistencia)
            salida("aviso sin existencia " + p);
        if (r.Id)
            resultado(true, *r.Id);
    }
}

void etiquetas(TContexto& ctx, int corridas) {
    for (int i = 1; i <= corridas; ++i) {
        reloj.start();
        GenerarEtiquetas(ctx, NuevaCorrida(), {TOpcionesEtiquetas::TCodigo::Interno, 1, false, 16});
        resultado(true, i);
    }
}

void pagarCompra(TContexto& ctx, int compra) {
    const QVariant cuenta = platform::db::scalar(
        ctx.cnn, QStringLiteral("SELECT Id FROM TblCtrl_CuentasxPagar WHERE Compra = :id"),
        {{QStringLiteral("id"), compra}});
    if (!cuenta.isValid()) {
        resultado(false, compra);
        return;
    }
    const TResultadoPago r =
        TCuentasxPagar(ctx).Pagar(cuenta.toInt(), std::nullopt, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    if (!r)
        salida("aviso " + r.Rechazo);
    resultado(bool(r), compra);
}

void facturas(TContexto& ctx, int cliente, const std::vector<int>& notas) {
    for (const int nota : notas) {
        reloj.start();
        TEmisionFactura emision(ctx);
        emision.ArchivoCA = qEnvironmentVariable("QUVO_PRUEBA_CA");
        TSolicitudFactura s;
        s.Notas = {nota};
        s.Cliente = cliente;
        s.UsoCFDI = QStringLiteral("G03");
        const TResultadoEmision r = emision.Emitir(s);
        if (r.Fin != TFinEmision::Emitida)
            salida("aviso " + r.Mensaje);
        resultado(r.Fin == TFinEmision::Emitida, r.Fin == TFinEmision::Emitida ? int(r.Folio.Folio) : nota);
    }
}

void recibos(TContexto& ctx, const std::vector<int>& pagos) {
    for (const int pago : pagos) {
        reloj.start();
        TEmisionPagos emision(ctx);
        emision.ArchivoCA = qEnvironmentVariable("QUVO_PRUEBA_CA");
        const TResultadoPagos r = emision.Emitir({pago, {}});
        if (!r.Timbrado)
            salida("aviso " + r.Mensaje);
        resultado(r.Timbrado, r.Timbrado ? r.Folio.chopped(1).toInt() : pago);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Invoices and receipts end in a PDF, which lays its text out with the GUI's fonts.
    const bool conPdf =
        argc > 4 && (std::strcmp(argv[4], "factura") == 0 || std::strcmp(argv[4], "recibo") == 0);
    const std::unique_ptr<QCoreApplication> app = conPdf ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList a = app->arguments();
    return prueba::correrProceso(
        a, 6, "documento_proceso raiz prefijo usuario tipo cantidad [ids...]",
        prueba::Preguntas::SiEnSilencio, [&](TContexto& ctx) {
            ctx.ConfIVA = 16;
            const QString tipo = a[4];
            const int cuantos = a[5].toInt();
            std::vector<int> ids;
            for (qsizetype i = 6; i < a.size(); ++i)
                ids.push_back(a[i].toInt());

            // One document of a kind that takes Ids.
            std::function<void(int)> porId;
            if (tipo == QLatin1String("cancelacompra"))
                porId = [&](int id) { resultado(TCancelaCompra(ctx).Cancelar(id), id); };
            else if (tipo == QLatin1String("pagacompra"))
                porId = [&](int id) { pagarCompra(ctx, id); };
            else if (tipo == QLatin1String("liberar"))
                porId = [&](int id) { resultado(TOrdenesProduccion::Liberar(ctx, id), id); };
            else if (tipo == QLatin1String("cancelaventa"))
                porId = [&](int id) {
                    resultado(TCancelaciones(ctx).CancelarVenta(id, QStringLiteral("Prueba")), id);
                };

            if (tipo == QLatin1String("factura") || tipo == QLatin1String("recibo")) {
                CargarContexto(ctx);
                if (const QString ahora = qEnvironmentVariable("QUVO_PRUEBA_AHORA"); !ahora.isEmpty())
                    platform::Clock::set(QDateTime::fromString(ahora, Qt::ISODate));
                if (tipo == QLatin1String("factura"))
                    facturas(ctx, cuantos, ids);
                else
                    recibos(ctx, ids);
            } else if (porId) {
                for (const int id : ids) {
                    if (cuantos == 1 && !prueba::listo())
                        break;
                    reloj.start();
                    porId(id);
                }
            } else if (tipo == QLatin1String("venta"))
                ventas(ctx, cuantos);
            else if (tipo == QLatin1String("compra"))
                compras(ctx, cuantos, Documentos::Propios);
            else if (tipo == QLatin1String("compradoc"))
                compras(ctx, cuantos, Documentos::Compartidos);
            else if (tipo == QLatin1String("compracredito"))
                compras(ctx, cuantos, Documentos::Credito);
            else if (tipo == QLatin1String("traspaso"))
                traspasos(ctx, cuantos);
            else if (tipo == QLatin1String("cambio"))
                cambios(ctx, cuantos);
            else if (tipo == QLatin1String("etiquetas"))
                etiquetas(ctx, cuantos);
            else if (tipo == QLatin1String("almacen") || tipo == QLatin1String("almacenregreso"))
                traspasosAlmacen(ctx, cuantos, tipo == QLatin1String("almacenregreso"));
            else {
                std::fprintf(stderr, "tipo desconocido\n");
                return 2;
            }
            return 0;
        });
}
