// A till in a process of its own, for the tests that run several against one installation.
// Arguments: root, PostgreSQL prefix, user, then what it does:
//   ventas N          saves N cash sales of 60 ("ok <note>")
//   abonos N SEMILLA  N cash payments on customer 7's notes, 1 to 40 pesos ("ok <receipt>")
//   notas N           pays the whole balance of credit notes 1 to N ("ok <receipt>")
//   apartados N       settles layaways 1 to N ("ok <sale note>")
// (these two write "listo" before each document and start it when the test sends a line)
//   devoluciones N    returns one of product 1 from the sale of each credit note 1 to N ("ok <note>"
//                     or "no <note>"); its question writes "listo" and is answered Yes when the
//                     test sends a line, so the test decides what happens between its checks and
//                     its writing
//   cortes ARCHIVO    until ARCHIVO exists: a shift cut of its user, closed ("corte <cash> <sales>"),
//                     then one not closed and a day cut ("sin cerrar <cash>" each)
//   cortesdia ARCHIVO until ARCHIVO exists: day cuts of its user ("sin cerrar <cash>")
// A refusal or failure the user would be told is written "aviso <text>".

#include "cash/Apartados.h"
#include "cash/Cancelaciones.h"
#include "cash/CorteDeCaja.h"
#include "cash/Credito.h"
#include "platform/core/Clock.h"
#include "sales/GuardaVenta.h"
#include "shell/Contexto.h"
#include "support/DialogosProceso.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

using prueba::listo;
using prueba::salida;

TDatosVenta ventaDeSesenta() {
    TDatosVenta v;
    TLineaTicket l;
    l.Clave = QStringLiteral("1");
    l.Nombre = QStringLiteral("Producto 1");
    l.Cantidad = 6;
    l.PrecioBruto = 10;
    v.Ticket.Agregar(l);
    v.Ticket.Total = v.Cobro.totalconintereses = 60;
    v.Cobro.pagos = {{TMetodoPago::QVEfectivo, 60}};
    return v;
}

TDatosPagoCredito pagoEnEfectivo(double cantidad) {
    TDatosPagoCredito d;
    d.Cantidad = cantidad;
    d.Fecha = platform::Clock::now().addSecs(-1);
    return d;
}

void credito(const std::function<int()>& pagar) {
    try {
        salida(QStringLiteral("ok %1").arg(pagar()));
    } catch (const TRechazoCredito& e) {
        salida("aviso " + e.Mensaje);
    }
}

int ejecutar(TContexto& ctx, const QString& accion, const QString& argumento, quint32 semilla) {
    const int n = argumento.toInt();
    if (accion == QLatin1String("ventas")) {
        TGuardaVenta guarda(ctx);
        const TDatosVenta v = ventaDeSesenta();
        for (int i = 0; i < n; ++i) {
            const auto g = guarda.GuardaVenta(v);
            if (!g)
                return 1;
            salida(QStringLiteral("ok %1").arg(g->Nota));
        }
    } else if (accion == QLatin1String("abonos")) {
        TCredito c(ctx);
        QRandomGenerator azar(semilla);
        for (int i = 0; i < n; ++i) {
            const double cantidad = static_cast<double>(azar.bounded(100, 4001)) / 100.0;
            credito([&] { return c.Abonar(pagoEnEfectivo(cantidad), 7); });
        }
    } else if (accion == QLatin1String("notas")) {
        TCredito c(ctx);
        for (int nota = 1; nota <= n && listo(); ++nota)
            credito([&] { return c.PagarNota(pagoEnEfectivo(0), nota); });
    } else if (accion == QLatin1String("apartados")) {
        TApartados apartados(ctx);
        for (int apartado = 1; apartado <= n && listo(); ++apartado)
            if (const auto l = apartados.PagarTotalmente(apartado, TMedioAbono::Efectivo, std::nullopt))
                salida(QStringLiteral("ok %1").arg(l->Nota));
    } else if (accion == QLatin1String("devoluciones")) {
        for (int credito = 1; credito <= n; ++credito) {
            const QVariant nota = platform::db::scalar(
                ctx.cnn, QStringLiteral("SELECT Documento FROM Tbl_App_Credito WHERE Id = :id"),
                {{QStringLiteral("id"), credito}});
            const QVariant linea = platform::db::scalar(
                ctx.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :nota AND Codigo = 1"),
                {{QStringLiteral("nota"), nota}});
            const bool hecha = TCancelaciones(ctx).DevolverProducto(linea.toInt(), 1).has_value();
            salida(QStringLiteral("%1 %2").arg(hecha ? "ok" : "no").arg(credito));
        }
    } else if (accion == QLatin1String("cortes") || accion == QLatin1String("cortesdia")) {
        const bool turnos = accion == QLatin1String("cortes");
        TCorteDeCaja corte(ctx);
        TParametrosCorte p;
        p.Usuario = ctx.ConfUsuario;
        p.Dia = platform::Clock::now().date();
        do {
            if (turnos) {
                p.PorTurno = true;
                const TResultadoCorte r = corte.Calcular(p);
                corte.CerrarTurno(r);
                const auto ventas = r.Contadas.find(QStringLiteral("Tbl_App_Saldos"));
                salida(QStringLiteral("corte %1 %2")
                           .arg(r.Figuras.Efectivo)
                           .arg(ventas == r.Contadas.end() ? 0 : ventas->second.size()));
            }
            // With nothing to print the shift is not offered for closing; then the day's cut.
            for (const bool turno : {true, false}) {
                if (turno && !turnos)
                    continue;
                p.PorTurno = turno;
                TResultadoCorte r;
                if (!corte.ProcesarCorte(p, platform::Clock::now(), {}, &r))
                    return 1;
                salida(QStringLiteral("sin cerrar %1").arg(r.Figuras.Efectivo, 0, 'f', 2));
            }
        } while (!QFileInfo::exists(argumento));
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // A return's question waits for the test, which decides what happens before its answer.
    const auto preguntas =
        a.value(4) == QLatin1String("devoluciones") ? prueba::Preguntas::EnPausa : prueba::Preguntas::Si;
    return prueba::correrProceso(
        a, 6, "caja_proceso raiz prefijo usuario accion argumento [semilla]", preguntas,
        [&](TContexto& ctx) { return ejecutar(ctx, a[4], a[5], a.size() > 6 ? a[6].toUInt() : 1); });
}
