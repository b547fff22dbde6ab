#include "sales/GuardaVenta.h"

#include "finance/Bancos.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "products/Existencias.h"
#include "sales/EdicionTicket.h"
#include "sales/LineasVenta.h"
#include "sales/MetodoPago.h"
#include "sales/RecargaVenta.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QDateTime>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

using namespace platform::db;

namespace {

const char* const kMsjRecarga =
    "La venta no se proceso, por que la recarga o pago de servicio no fue aprobado, puedes reintentar hacer "
    "la venta o cancelar el movimiento. Gracias!";
const char* const kMsjEfectivoAcumulado =
    "Posible error con la base de datos en el post de EfectivoAcumulado, por favor reporta este error a "
    "soporte QUVO Vozeda, Gracias!";
const char* const kMsjConsecutivo =
    "Posible error con la base de datos en el post de consecutivo de saldos, por favor reporta este error a "
    "soporte QUVO Vozeda, Gracias!";
const char* const kMsjSaldos =
    "Posible error con la base de datos en el post de saldos, por favor reporta este error a soporte QUVO "
    "Vozeda, Gracias!";
const char* const kMsjConexion = "Hubo un error en la conexión, y no se pudo recuperar";
const char* const kMsjNoGuardada = "La venta no se guardó y sigue en pantalla. ";
const char* const kMsjSinServidor =
    "No se pudo conectar con el servidor de la base de datos. Revisa la red y el servidor, y vuelve a "
    "cobrar la venta.";
const char* const kMsjSinArchivo =
    "No se pudo abrir la base de datos. Revisa que su archivo y su carpeta estén disponibles, y vuelve "
    "a cobrar la venta.";
const char* const kMsjGeneral =
    "Error ocurrido en el proceso, por favor, reinicia la ventana de ventas, recaptura la venta y si el "
    "problema persiste, envía a soporte técnico QUVO una impresión de pantalla sobre este error, Gracias! "
    "Error: ";
const char* const kMsjTermino = "Terminó proceso de venta.";
const char* const kMsjOrdenCobrada = "La orden ya esta cobrada!, gracias!";
const char* const kMsjMovimientoVendido =
    "El movimiento No. %1 de recargas y servicios ya está en la venta No. %2; esta venta no se guardó. "
    "Quita la recarga del ticket para cobrarla, gracias!";

// Tries of the whole sale before the cashier is told it could not be stored.
constexpr int kIntentos = 10;
constexpr int kPausaIntentoMs = 500;

const QString kSinPago = QStringLiteral("Sin Pago");

// The shortest number text: "150", "150.5".
QString corto(double v) {
    return QString::number(v, 'g', 15);
}

} // namespace

// Named, not anonymous: the save's state, a class of the header, holds one.
namespace guarda_venta {

// The work order of the sale was charged by another sale meanwhile.
struct OrdenYaCobrada {};
// The sale's top-up movement is held by another sale.
struct MovimientoVendido {
    int movimiento;
};
// The bank account cannot take the sale's deposit: its balance would leave its range.
struct DepositoRechazado {
    QString mensaje;
};

// The payment list summed by medium.
struct Pagos {
    double pesos = 0, dolares = 0, debito = 0, credito = 0, cheque = 0, transferencia = 0, porDefinir = 0,
           noAplica = 0, monedero = 0;
    double efectivo = 0; // pesos plus dollars at the exchange rate
};

Pagos sumarPagos(const TDatosVenta& v, double tipoCambio) {
    Pagos s;
    for (const TPagoCobro& p : v.Cobro.pagos) {
        const double a = p.cantidad;
        switch (p.medio) {
        case TMetodoPago::QVEfectivo:
            s.pesos += a;
            break;
        case TMetodoPago::QVDolares:
            s.dolares += a;
            break;
        case TMetodoPago::QVTarjetaDebito:
            s.debito += a;
            break;
        case TMetodoPago::QVTarjetaCredito:
            s.credito += a;
            break;
        case TMetodoPago::QVCheque:
            s.cheque += a;
            break;
        case TMetodoPago::QVTransferencia:
            s.transferencia += a;
            break;
        case TMetodoPago::QVNoIdentificado:
            s.porDefinir += a;
            break;
        case TMetodoPago::QVNoAplica:
            s.noAplica += a;
            break;
        case TMetodoPago::QVMonedero:
            s.monedero += a;
            break;
        case TMetodoPago::QVNil:
            break;
        }
    }
    s.efectivo = s.pesos + s.dolares * tipoCambio;
    if (v.Cobro.pagos.empty())
        s.porDefinir = v.Ticket.Total;
    return s;
}

} // namespace guarda_venta

using guarda_venta::Pagos;
using guarda_venta::sumarPagos;

namespace {

void avisar(const char* texto) {
    platform::ui::dialogs().message(QString::fromUtf8(texto));
}

} // namespace

QString MetodoPagoVenta(double efectivo, double debito, double credito, double cheque, double transferencia,
                        double porDefinir, double noAplica) {
    if (noAplica > 0)
        return QStringLiteral("NA");
    if (porDefinir > 0)
        return QStringLiteral("99-Por Definir");
    std::vector<std::pair<QString, double>> usados;
    const std::array<std::pair<const char*, double>, 5> medios{
        {{"01-Efectivo", efectivo},
         {"28-Tarjeta de Débito", debito},
         {"04-Tarjeta de Crédito", credito},
         {"02-Cheque Nominativo", cheque},
         {"03-Transferencia electrónica de fondos", transferencia}}};
    for (const auto& [codigo, cantidad] : medios)
        if (cantidad > 0)
            usados.emplace_back(QString::fromUtf8(codigo), cantidad);
    // Largest amount first; equal amounts keep the order above.
    std::stable_sort(usados.begin(), usados.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList codigos;
    for (const auto& u : usados)
        codigos << u.first;
    return codigos.join(u',');
}

std::vector<TParcialidad> ParcialidadesVenta(double adeudo, int n) {
    std::vector<TParcialidad> filas;
    n = std::max(n, 1);
    double restante = RedondeaMoneda(adeudo);
    double cuota = RedondeaDigitos(restante / n, 0);
    if (cuota == 0)
        cuota = 1;
    for (int k = 1; k <= n && restante > 0; ++k) {
        if (k == n || restante <= cuota) {
            filas.push_back({restante, k});
            break;
        }
        filas.push_back({cuota, k});
        restante = RedondeaMoneda(restante - cuota);
    }
    return filas;
}

// ---------------------------------------------------------------------------------------------

struct TGuardaVenta::Estado {
    TVentaGuardada g;
    Pagos pagos;
    double porcentajeMonedero = 0;
    QDateTime fecha;
    int movimientoRecarga = 0;
    // Where the try is: the last step mark and the step (4 cash, 5 number, 6 header, 7 the rest).
    QString marca;
    int paso = 0;
};

TGuardaVenta::TGuardaVenta(TContexto& ctx, TAccionesVenta acciones)
    : ctx_(ctx), acciones_(std::move(acciones)) {
    if (!acciones_.AplicaRecargasServicios)
        acciones_.AplicaRecargasServicios = [&ctx](int movimiento) {
            AplicaRecargasServicios(ctx, movimiento);
        };
}

void TGuardaVenta::marcar(Estado& e, const char* marca) {
    e.marca = QString::fromLatin1(marca);
    if (AlMarcar)
        AlMarcar(e.marca);
}

std::optional<TVentaGuardada> TGuardaVenta::GuardaVenta(const TDatosVenta& v) {
    // Read once for the log and the sale's rows: each reading looks the time zone up again.
    const QDateTime alEmpezar = platform::Clock::now();
    TAvisoLogVenta avisoLog;
    QStringList inicio{QStringLiteral("empiezo a guardar venta")};
    for (const TPagoCobro& p : v.Cobro.pagos)
        inicio << p.caption();
    GuardarLog(ctx_, inicio, alEmpezar);

    auto errorGeneral = [&](const QString& marca, const QString& clase, const QString& mensaje) {
        platform::logWarning(QStringLiteral("GuardaVenta"), marca + QStringLiteral(": ") + mensaje);
        platform::ui::dialogs().message(QString::fromUtf8(kMsjGeneral) + marca, platform::ui::Icon::Error);
        platform::ui::dialogs().message(
            clase + QStringLiteral(" Error generado en el proceso de venta. Mensaje: ") + mensaje,
            platform::ui::Icon::Error);
        GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
        return std::nullopt;
    };

    // Whatever brought the ticket here, a note below zero or past the money cap is never written.
    if (const QString motivo = MotivoTotalVenta(v.Ticket.Total); !motivo.isEmpty()) {
        platform::ui::dialogs().message(motivo);
        GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
        return std::nullopt;
    }

    Estado base;
    try {
        // A top-up goes to its provider before anything of the sale is written; only the first
        // top-up line is sent.
        if (v.ExistenRecargas) {
            for (const TLineaTicket& r : v.Ticket.Lineas()) {
                if (r.Movimiento == 0)
                    continue;
                const int movimiento = r.Movimiento;
                const auto respuestaRecarga = [&] {
                    return first(ctx_.cnn,
                                 QStringLiteral("SELECT ResponseCode, TransactionId, ProviderAuthorization, "
                                                "LegalInformation FROM Tbl_Rec_Respuestas WHERE Movimiento = "
                                                ":movimiento ORDER BY Id DESC LIMIT 1"),
                                 {{QStringLiteral("movimiento"), movimiento}});
                };
                const auto aprobada = [](const std::optional<QSqlRecord>& r) {
                    return r && text(r->value(0)) == QLatin1String("000");
                };
                // An approval from an earlier charge of this sale that could not be stored still
                // stands: sending the movement again would top the phone up twice.
                auto respuesta = respuestaRecarga();
                if (!aprobada(respuesta)) {
                    acciones_.AplicaRecargasServicios(movimiento);
                    respuesta = respuestaRecarga();
                }
                if (!aprobada(respuesta)) {
                    avisar(kMsjRecarga);
                    return std::nullopt;
                }
                base.g.TextoRecarga = QStringLiteral("Folio ") + text(respuesta->value(1)) +
                                      QStringLiteral(" Autorización ") + text(respuesta->value(2)) + u' ' +
                                      text(respuesta->value(3));
                base.movimientoRecarga = movimiento;
                break;
            }
        }

        // The header's figures.
        TVentaGuardada& g = base.g;
        const Pagos& s = base.pagos = sumarPagos(v, ctx_.ConfTipoCambio);
        const TCobro& c = v.Cobro;
        const bool conPlan = c.credito && v.MesesPlazo.has_value();
        const double total = conPlan ? c.totalconintereses : v.Ticket.Total;
        if (s.monedero > 0 && RedondeaMoneda(total) != 0)
            base.porcentajeMonedero = s.monedero / total;
        g.Total = QString::number(total - total * base.porcentajeMonedero, 'f', 6).toDouble();
        // The discount shows (and counts) only while the lines carry some.
        const bool conDescuento = RedondeaMoneda(v.Ticket.DescuentoCant) > 0;
        g.Descuento = conDescuento && v.Ticket.DescuentoElegido ? *v.Ticket.DescuentoElegido : 0;
        const bool hayEfectivo = RedondeaMoneda(s.efectivo) > 0;
        g.Efectivo = hayEfectivo ? s.pesos : 0;
        // What is still owed on a sale charged short is no cash received: only change comes off.
        g.EfectivoPagado = !hayEfectivo ? 0 : c.credito ? s.efectivo : s.efectivo - std::max(c.cambio, 0.0);
        g.Dolares = hayEfectivo ? s.dolares : 0;
        g.TipoDeCambio = ctx_.ConfTipoCambio;
        g.Cambio = RedondeaMoneda(c.cambio) < 0 && !c.credito ? 0 : std::abs(c.cambio);
        g.Tarjeta = s.debito + s.credito;
        g.Cheque = s.cheque + s.transferencia;
        g.Monedero = s.monedero;
        g.InfoDescuento = corto((conDescuento ? RedondeaMoneda(v.Ticket.DescuentoCant) : 0.0) -
                                v.Ticket.DescuentoPProducto);
        g.MetodoPago = MetodoPagoVenta(s.efectivo, s.debito, s.credito, s.cheque, s.transferencia,
                                       s.porDefinir, s.noAplica);
        g.Cliente = v.Ticket.Cliente.Id;
        g.LblUlttotal = QStringLiteral("Total: ") + TextoMoneda(g.Total);
        g.LblUltPagado = QStringLiteral("Pagado: ") +
                         TextoMoneda(g.Dolares * g.TipoDeCambio + g.Efectivo + g.Tarjeta + g.Cheque);
        g.LblUltCambio = TextoMoneda(g.Cambio);
    } catch (const DbError& err) {
        return errorGeneral({}, QStringLiteral("DbError"), err.message());
    } catch (const std::exception& err) {
        return errorGeneral({}, QStringLiteral("Error"), QString::fromUtf8(err.what()));
    }

    // The whole sale is one transaction through the documents' retry door, with the sale's own
    // policy: ten tries, every connection it uses reopened after a loss, half-second pauses.
    Estado e;
    int intento = 0;
    bool sinConexion = false;
    bool reconecto = false;
    PoliticaReintento politica;
    politica.intentos = kIntentos;
    politica.reconexiones = kIntentos;
    politica.reconectar = [&] {
        reconecto = true;
        sinConexion = !IntentarReconexion(ctx_, Esperar);
        return !sinConexion;
    };
    // The number and the header wait a moment between tries; the cash row does not.
    politica.pausar = [&](int) {
        if (e.paso != 4 && Esperar)
            Esperar(kPausaIntentoMs);
    };
    politica.trasCommit = [&] {
        if (AlMarcar)
            AlMarcar(QStringLiteral("Commit"));
    };
    try {
        enDocumento(
            ctx_.cnn,
            [&] {
                e = base;
                // A top-up waited on its provider and a retry on the database: their sale takes the
                // time it is written at.
                e.fecha = ++intento == 1 && !v.ExistenRecargas ? alEmpezar : platform::Clock::now();
                e.paso = ctx_.ConfLimiteEfectivo != 0 ? 4 : 5;
                try {
                    escribir(v, e);
                } catch (const DbError& err) {
                    platform::logWarning(
                        QStringLiteral("GuardaVenta"),
                        QStringLiteral("intento %1, marca %2: %3").arg(intento).arg(e.marca, err.message()));
                    throw;
                }
            },
            politica);
    } catch (const DbError& err) {
        // A database that stays out of reach is no fault of the sale's steps: the cashier keeps the
        // ticket and charges it again once it is back.
        // So is a session lost again after a reconnection, when the round that opened them has no
        // time left.
        if (err.connectionLost() && (sinConexion || reconecto)) {
            platform::ui::dialogs().message(QString::fromUtf8(kMsjNoGuardada) +
                                                QString::fromUtf8(ctx_.cnn.dialect().servesOverNetwork()
                                                                      ? kMsjSinServidor
                                                                      : kMsjSinArchivo),
                                            platform::ui::Icon::Error);
            GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
            return std::nullopt;
        }
        // Stored or not, nobody can tell until the server is back: the cashier looks before
        // charging again.
        if (err.falla() == Falla::Incierta) {
            avisoLog.Fin = TAvisoLogVenta::TFin::Incierta;
            platform::ui::dialogs().message(err.message(), platform::ui::Icon::Error);
            GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
            return std::nullopt;
        }
        // Only a lost connection or a lock, deadlock or conflict may clear on another try: an error
        // in the data fails the same way every time.
        if (!err.retryable()) {
            // A full disk, a read-only file, a disk error or a refused row: said at once, by name (an
            // amount outside its column's range by the column's).
            if (const QString disco = err.falla() == Falla::Rango ? err.message() : textoDeFalla(err.falla());
                !disco.isEmpty()) {
                platform::ui::dialogs().message(QString::fromUtf8(kMsjNoGuardada) + disco,
                                                platform::ui::Icon::Error);
                GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
                return std::nullopt;
            }
            return errorGeneral(e.marca, QStringLiteral("DbError"), err.message());
        }
        // A lock held past every try, by another program on the file or another till's long
        // document, is said as one: the connection never failed.
        if (err.transient() && e.paso != 4 && e.paso != 5 && e.paso != 6) {
            platform::ui::dialogs().message(QString::fromUtf8(kMsjNoGuardada) + textoDeFalla(Falla::Bloqueo),
                                            platform::ui::Icon::Error);
            GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
            return std::nullopt;
        }
        avisar(e.paso == 4   ? kMsjEfectivoAcumulado
               : e.paso == 5 ? kMsjConsecutivo
               : e.paso == 6 ? kMsjSaldos
                             : kMsjConexion);
        return std::nullopt;
    } catch (const guarda_venta::MovimientoVendido& m) {
        const QString nota =
            text(scalar(ctx_.cnn, QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :id"),
                        {{QStringLiteral("id"), m.movimiento}}));
        platform::logWarning(
            QStringLiteral("GuardaVenta"),
            QStringLiteral("el movimiento %1 ya estaba en la venta %2").arg(m.movimiento).arg(nota));
        platform::ui::dialogs().message(QString::fromUtf8(kMsjMovimientoVendido).arg(m.movimiento).arg(nota));
        GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
        return std::nullopt;
    } catch (const guarda_venta::DepositoRechazado& d) {
        platform::logWarning(QStringLiteral("GuardaVenta"), d.mensaje);
        platform::ui::dialogs().message(d.mensaje);
        GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
        return std::nullopt;
    } catch (const guarda_venta::OrdenYaCobrada&) {
        platform::logWarning(QStringLiteral("GuardaVenta"),
                             QStringLiteral("la orden %1 ya estaba cobrada").arg(v.OrdenId));
        avisar(kMsjOrdenCobrada);
        GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
        return std::nullopt;
    } catch (const std::exception& err) {
        return errorGeneral(e.marca, QStringLiteral("Error"), QString::fromUtf8(err.what()));
    }

    const TVentaGuardada& g = e.g;
    avisoLog.Fin = TAvisoLogVenta::TFin::Guardada;
    // The sale is stored: nothing that fails from here on may undo it nor stop its ticket.
    if (acciones_.AlGuardar) {
        try {
            acciones_.AlGuardar(g);
        } catch (const std::exception& err) {
            platform::logWarning(QStringLiteral("AlGuardar"), QString::fromUtf8(err.what()));
        }
    }
    if (v.Cobro.bancos && acciones_.RefrescarFinanzas) {
        try {
            acciones_.RefrescarFinanzas();
        } catch (const std::exception& err) {
            platform::logWarning(QStringLiteral("RefrescarFinanzas"), QString::fromUtf8(err.what()));
        }
    }
    if (g.DatosExtras && acciones_.CapturaDatosExtras) {
        try {
            acciones_.CapturaDatosExtras(g);
        } catch (const std::exception& err) {
            platform::logWarning(QStringLiteral("CapturaDatosExtras"), QString::fromUtf8(err.what()));
            platform::ui::dialogs().message(
                QStringLiteral(
                    "La venta No. %1 quedó guardada, pero no se pudieron guardar sus datos extras: ")
                        .arg(g.Nota) +
                    QString::fromUtf8(err.what()),
                platform::ui::Icon::Warning);
        }
    }
    terminar(v, g);
    GuardarLog(ctx_, QString::fromUtf8(kMsjTermino));
    return g;
}

void TGuardaVenta::escribir(const TDatosVenta& v, Estado& e) {
    Connection& cnn = ctx_.cnn;
    const TCobro& c = v.Cobro;
    const TTicket& t = v.Ticket;
    TVentaGuardada& g = e.g;
    const auto marca = [this, &e](const char* m) { marcar(e, m); };

    if (ctx_.ConfLimiteEfectivo != 0) {
        // One row per user, made or added to in one statement, so tills of the same user never
        // start a second row nor lose each other's cash. The sum is rounded to the centavo as an
        // exact number, so the column never keeps a running sum's binary residue.
        marca("3752");
        if (RedondeaMoneda(e.pagos.efectivo) > 0)
            marca("3759");
        execCount(
            cnn,
            QStringLiteral("INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES "
                           "(:usuario, :cantidad) ON CONFLICT (Usuario) DO UPDATE SET CantidadAcumulada = "
                           "ROUND(CAST(COALESCE(Tbl_Tmp_EfectivoAcumulado.CantidadAcumulada, 0) + "
                           "excluded.CantidadAcumulada AS NUMERIC), 2)"),
            {{QStringLiteral("usuario"), ctx_.ConfUsuario},
             {QStringLiteral("cantidad"), RedondeaMoneda(e.pagos.efectivo) > 0 ? g.EfectivoPagado : 0.0}});
    }

    // The stock rows before the number, in the one order every document takes them, so this sale and
    // a purchase, a transfer or an exchange never wait on each other. A wait on them past the tries is
    // no fault of the counter's: it is told as the lock it is.
    e.paso = 7;
    std::vector<std::pair<int, int>> existencias;
    for (const TLineaTicket& r : t.Lineas())
        existencias.emplace_back(r.Producto(), t.Almacen);
    TExistencias::Bloquear(cnn, std::move(existencias));
    e.paso = 5;
    marca("3923");
    // The number is drawn with the salesperson's extra commission, which the lines need: one
    // round trip for both.
    const auto numero = firstValues(
        cnn,
        QStringLiteral("UPDATE Tbl_App_Consecutivos SET Notas = COALESCE(Notas, 0) + 1 RETURNING Notas, "
                       "(SELECT Sobrecomision FROM Tbl_App_Vendedores WHERE Id = :vendedor)"),
        {{QStringLiteral("vendedor"), t.Vendedor}});
    if (!numero)
        throw DbError(QStringLiteral("No existe el consecutivo Tbl_App_Consecutivos.Notas"));
    g.Nota = static_cast<int>(numero->value(0).toLongLong() - 1);
    const double sobrecomision = numero->value(1).toDouble();

    e.paso = 6;
    GuardarLog(
        ctx_,
        {QStringLiteral("empiezo a guardar en saldos"), QStringLiteral("tmp_Efectivo:") + corto(g.Efectivo),
         QStringLiteral("tmp_Tarjeta:") + corto(g.Tarjeta), QStringLiteral("tmp_Cheque:") + corto(g.Cheque)},
        e.fecha);
    if (c.credito) {
        g.SaldoAnterior =
            scalar(cnn,
                   QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM Tbl_App_Credito WHERE Saldo > 0 "
                                  "AND Cliente = :cliente"),
                   {{QStringLiteral("cliente"), t.Cliente.Id}})
                .toDouble();
        g.SaldoActual = g.SaldoAnterior + g.Cambio;
    }
    marca("3925");
    e.paso = 7;
    if (ctx_.ConfNubeVentas == QLatin1String("1"))
        RegistrarAccionWeb(cnn, QStringLiteral("Tbl_App_Saldos"), QStringLiteral("N"), g.Nota);
    marca("3926");
    if (v.Remision > 0) {
        const Params remision{{QStringLiteral("remision"), v.Remision}};
        if (ctx_.ConfIdRem != 0) {
            execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosRemisiones WHERE Id = :remision"),
                      remision);
            execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexRemisiones WHERE Saldo = :remision"),
                      remision);
        } else {
            execCount(
                cnn,
                QStringLiteral(
                    "UPDATE Tbl_App_SaldosRemisiones SET Activa = FALSE, Nota = :nota WHERE Id = :remision"),
                {{QStringLiteral("nota"), g.Nota}, {QStringLiteral("remision"), v.Remision}});
        }
        g.LimpiarRemision = true;
    }
    marca("3927");
    bool parcialidades = c.parcialidades;
    if (v.OrdenId > 0) {
        // Only an order nobody has charged yet takes the note: a second till charging the same order
        // finds it taken and its sale is not stored.
        if (execCount(cnn,
                      QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo SET Nota = :nota WHERE Id = :orden AND "
                                     "(Nota IS NULL OR Nota = 0)"),
                      {{QStringLiteral("nota"), g.Nota}, {QStringLiteral("orden"), v.OrdenId}}) != 1)
            throw guarda_venta::OrdenYaCobrada();
        // A work order's goods are delivered with it: nothing stays pending.
        parcialidades = false;
        g.ApagarParcialidades = true;
    }
    marca("3928");

    if (c.credito) {
        const double adeudo = std::abs(c.cambio);
        const auto credito = [&](double cantidad, double saldo, const QDateTime& vence, const QString& status,
                                 const char* m) {
            const qint64 id = SiguienteConsecutivo(cnn, 11);
            marca(m);
            execCount(cnn,
                      QStringLiteral(
                          "INSERT INTO Tbl_App_Credito (Id, Cliente, Cantidad, Documento, Fecha, "
                          "FechaVencimiento, Pagado, Status, Saldo, Usuario, Corte) VALUES (:id, :cliente, "
                          ":cantidad, :documento, :fecha, :vence, FALSE, :status, :saldo, :usuario, FALSE)"),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("cliente"), t.Cliente.Id},
                       {QStringLiteral("cantidad"), cantidad},
                       {QStringLiteral("documento"), g.Nota},
                       {QStringLiteral("fecha"), e.fecha},
                       {QStringLiteral("vence"), vence},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("saldo"), saldo},
                       {QStringLiteral("usuario"), ctx_.ConfUsuario}});
        };
        if (v.MesesPlazo) {
            const int meses = *v.MesesPlazo;
            const int n = t.Cliente.TipoPagoPlazos == QLatin1String("Semanal")     ? meses * 4
                          : t.Cliente.TipoPagoPlazos == QLatin1String("Quincenal") ? meses * 2
                                                                                   : meses;
            for (const TParcialidad& p : ParcialidadesVenta(adeudo, n)) {
                const QDateTime vence = t.Cliente.TipoPagoPlazos == QLatin1String("Semanal")
                                            ? e.fecha.addSecs(qint64(p.Numero) * 168 * 3600)
                                        : t.Cliente.TipoPagoPlazos == QLatin1String("Quincenal")
                                            ? e.fecha.addSecs(qint64(p.Numero) * 360 * 3600)
                                            : e.fecha.addMonths(p.Numero);
                credito(p.Cantidad, p.Cantidad, vence, kSinPago, "4020");
            }
        } else {
            const int dias =
                scalar(cnn, QStringLiteral("SELECT DiasCredito FROM Tbl_App_Clientes WHERE Id = :id"),
                       {{QStringLiteral("id"), t.Cliente.Id}})
                    .toInt();
            const QString status =
                RedondeaMoneda(g.Total) == RedondeaMoneda(adeudo)
                    ? kSinPago
                    : QStringLiteral("Nota Parcialmente Pagada, Adeudo: ") + TextoMoneda(adeudo);
            credito(g.Total, adeudo, e.fecha.addSecs(qint64(dias) * 24 * 3600), status, "3964");
        }
    }

    TVentaEnCurso lineas;
    lineas.Nota = g.Nota;
    lineas.PorcentajeMonedero = e.porcentajeMonedero;
    lineas.Vendedor = t.Vendedor;
    lineas.Sobrecomision = sobrecomision;
    lineas.TotalCabecera = g.Total;
    lineas.IVAConf = t.IVAConf;
    lineas.Almacen = t.Almacen;
    lineas.Parcialidades = parcialidades;
    lineas.OrdenId = v.OrdenId;
    lineas.MonederoVisible = t.HayMonedero();
    lineas.IdentificadorMonedero = t.IdentificadorMonedero;
    lineas.Fecha = e.fecha;
    lineas.DatosExtras = v.DatosExtrasSiempre;
    GuardarRenglonesVenta(ctx_, t.Lineas(), lineas, marca);
    g.DatosExtras = lineas.DatosExtras;
    g.TmpPDEContador = lineas.TmpPDEContador;
    if (v.DatosExtrasSiempre && g.TmpPDEContador < 1)
        g.TmpPDEContador = 1;
    g.TmpPDECantidad = lineas.TmpPDECantidad;
    g.TmpPDEProducto = lineas.TmpPDEProducto;

    if (t.HayMonedero() && g.Monedero > 0)
        MoverMonedero(ctx_, t.IdentificadorMonedero, -g.Monedero, g.Nota, 0,
                      QStringLiteral("Aplicación de Puntos"), QStringLiteral("Retiro"), 0, "4358", marca);

    if (c.bancos) {
        const QString cliente =
            text(scalar(cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = :id"),
                        {{QStringLiteral("id"), t.Cliente.Id}}));
        marca("4393");
        // A deposit the account's balance cannot take refuses the sale with the bank's own message,
        // as a credit payment is refused; a database fault stays what it is.
        try {
            DepositarEnBanco(cnn, c.cuenta, g.Total,
                             QStringLiteral("Pago Nota No. %1 Cliente: ").arg(g.Nota) + cliente, e.fecha, {},
                             g.Nota);
        } catch (const DbError&) {
            throw;
        } catch (const std::runtime_error& rechazo) {
            throw guarda_venta::DepositoRechazado{QString::fromUtf8(rechazo.what())};
        }
        g.ApagarBancos = true;
    }

    g.SubTotal = RedondeaMoneda(lineas.SubTotal);
    g.TotalIVA = RedondeaMoneda(lineas.TotalIVA);
    g.TotalIEPS = RedondeaMoneda(lineas.TotalIEPS);
    g.TotalISH = RedondeaMoneda(lineas.TotalISH);
    // The header goes in last, with its lines' totals: nothing before reads it.
    const bool conEVO = !v.DatosEVO.isEmpty();
    e.paso = 6;
    execCount(
        cnn,
        QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Total, Descuento, Efectivo, EfectivoPagado, Dolares, "
            "TipoDeCambio, "
            "Cambio, Tarjeta, Cheque, Monedero, SaldoAnterior, SaldoActual, Iva, Tipo, InfoDescuento, "
            "InfoExtra, "
            "Cuenta, MetodoPago, Mercadotecnia, Factura, Credito, Corte, Apartado, Cliente, Vendedor, "
            "Usuario, "
            "Almacen, Fecha, Sincronizado, DatosEVO, BoucherEVO, SubTotal, TotalIVA, TotalIEPS, TotalISH) "
            "VALUES (:id, :total, :descuento, :efectivo, "
            ":efectivopagado, :dolares, :tipodecambio, :cambio, :tarjeta, :cheque, :monedero, "
            ":saldoanterior, "
            ":saldoactual, :iva, 'Venta', :infodescuento, :infoextra, :cuenta, :metodopago, :mercadotecnia, "
            "'0', "
            ":credito, FALSE, FALSE, :cliente, :vendedor, :usuario, :almacen, :fecha, FALSE, :datosevo, "
            ":boucherevo, :subtotal, :totaliva, :totalieps, :totalish)"),
        {{QStringLiteral("id"), g.Nota},
         {QStringLiteral("total"), g.Total},
         {QStringLiteral("descuento"), g.Descuento},
         {QStringLiteral("efectivo"), g.Efectivo},
         {QStringLiteral("efectivopagado"), g.EfectivoPagado},
         {QStringLiteral("dolares"), g.Dolares},
         {QStringLiteral("tipodecambio"), g.TipoDeCambio},
         {QStringLiteral("cambio"), g.Cambio},
         {QStringLiteral("tarjeta"), g.Tarjeta},
         {QStringLiteral("cheque"), g.Cheque},
         {QStringLiteral("monedero"), g.Monedero},
         {QStringLiteral("saldoanterior"), g.SaldoAnterior},
         {QStringLiteral("saldoactual"), g.SaldoActual},
         {QStringLiteral("iva"), v.Iva},
         {QStringLiteral("infodescuento"), g.InfoDescuento},
         {QStringLiteral("infoextra"), c.infoExtra},
         {QStringLiteral("cuenta"), c.digitosCuenta},
         {QStringLiteral("metodopago"), g.MetodoPago},
         {QStringLiteral("mercadotecnia"), c.mercadotecnia},
         {QStringLiteral("credito"), c.credito},
         {QStringLiteral("cliente"), t.Cliente.Id},
         {QStringLiteral("vendedor"), t.Vendedor},
         {QStringLiteral("usuario"), ctx_.ConfUsuario},
         {QStringLiteral("almacen"), t.Almacen},
         {QStringLiteral("fecha"), e.fecha},
         {QStringLiteral("datosevo"),
          conEVO ? QVariant(v.DatosEVO) : QVariant(QMetaType::fromType<QString>())},
         {QStringLiteral("boucherevo"),
          conEVO ? QVariant(v.MensajeEVO) : QVariant(QMetaType::fromType<QString>())},
         {QStringLiteral("subtotal"), g.SubTotal},
         {QStringLiteral("totaliva"), g.TotalIVA},
         {QStringLiteral("totalieps"), g.TotalIEPS},
         {QStringLiteral("totalish"), g.TotalISH}});
    e.paso = 7;

    if (t.HayMonedero()) {
        g.SaldoMonedero =
            scalar(cnn,
                   QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo "
                                  "ORDER BY Id LIMIT 1"),
                   {{QStringLiteral("codigo"), t.IdentificadorMonedero}})
                .toDouble();
        execCount(cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET SaldoMonedero = :saldo WHERE Id = :nota"),
                  {{QStringLiteral("saldo"), g.SaldoMonedero}, {QStringLiteral("nota"), g.Nota}});
    }

    // The provider charged the movement once: only one sale may hold it.
    if (e.movimientoRecarga != 0 &&
        execCount(
            cnn,
            QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = :nota WHERE Id = :id AND Nota IS NULL"),
            {{QStringLiteral("nota"), g.Nota}, {QStringLiteral("id"), e.movimientoRecarga}}) != 1)
        throw guarda_venta::MovimientoVendido{e.movimientoRecarga};
}

void TGuardaVenta::terminar(const TDatosVenta& v, const TVentaGuardada& g) {
    // The sale is stored: a device or window that fails from here on never undoes it, and the
    // cashier is never asked to charge it again.
    if (v.Cobro.sinNota) {
        if (ctx_.ConfCajonSImpresion == QLatin1String("1") && acciones_.AbrirCajon) {
            try {
                acciones_.AbrirCajon();
            } catch (const std::exception& err) {
                platform::logWarning(QStringLiteral("AbrirCajon"), QString::fromUtf8(err.what()));
            }
        }
    } else if (v.Cobro.factura && acciones_.AbrirFacturacion) { // else the sale still gets its ticket
        try {
            acciones_.AbrirFacturacion(g);
        } catch (const std::exception& err) {
            platform::ui::dialogs().message(
                QStringLiteral("La venta No. %1 quedó guardada, pero no se pudo abrir la facturación: ")
                        .arg(g.Nota) +
                    QString::fromUtf8(err.what()),
                platform::ui::Icon::Warning);
        }
    } else if (acciones_.ImprimirTicket) {
        for (;;) {
            try {
                acciones_.ImprimirTicket(g);
                break;
            } catch (const std::exception& err) {
                platform::logWarning(QStringLiteral("ImprimirTicket"), QString::fromUtf8(err.what()));
                if (!platform::ui::dialogs().ask(
                        QStringLiteral("La venta No. %1 quedó guardada, pero no se pudo imprimir el ticket: ")
                            .arg(g.Nota) +
                        QString::fromUtf8(err.what()) + QStringLiteral("\n¿Deseas reimprimir el ticket?")))
                    break;
            }
        }
    }
    if (acciones_.ReiniciarVentas)
        acciones_.ReiniciarVentas();
}
