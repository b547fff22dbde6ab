// Hundreds of random tickets saved as the counter saves them, invoiced as the invoicing window
// invoices them and, on credit, paid in instalments with a receipt each; every document is
// checked against the authority's schema, transform and arithmetic. A failing case prints its
// seed and number: QUVO_ORACULO_SEMILLA and QUVO_ORACULO_CASO run it alone, and
// QUVO_ORACULO_CASOS sets how many run, QUVO_ORACULO_MUESTRA how many failing ones print and
// QUVO_ORACULO_XML=1 prints their documents too.

#include "OraculoCfdi.h"
#include "ConceptosImpresos.h"
#include "Factura32Prueba.h"
#include "FacturaPrueba.h"
#include "OraculoGenerador.h"
#include "cash/Cancelaciones.h"
#include "cash/Credito.h"
#include "invoicing/CancelacionFactura.h"
#include "invoicing/ComprobantePagos.h"
#include "invoicing/EmisionPagos.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/TimbradoFel.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "products/Producto.h"
#include "sales/GuardaVenta.h"
#include "sales/Ticket.h"
#include "shell/Contexto.h"
#include "shell/CreditosFacturados.h"
#include "shell/Redondeo.h"
#include "support/Filas.h"
#include "support/ScriptedDialogs.h"

#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>
#include <set>

using namespace prueba;
using platform::db::Engine;
using platform::db::Params;

namespace {

int entorno(const char* nombre, int siNo) {
    bool ok = false;
    const int v = qEnvironmentVariable(nombre).toInt(&ok);
    return ok ? v : siNo;
}

// A line with its own discount, percent.
RenglonOraculo conDescuento(RenglonOraculo r, double descuento) {
    r.Descuento = descuento;
    return r;
}

class OraculoCfdi : public FacturaPrueba {
protected:
    void SetUp() override {
        FacturaPrueba::SetUp();
        ctx->ConfUsuario = 1;
        ctx->ConfTipoCambio = 1;
        ctx->ConfLimiteEfectivo = 0;
        for (const auto& [clave, estimulo] :
             {std::pair{kClaveConEstimulo, true}, std::pair{kClaveSinEstimulo, false}})
            insertar(ctx->CnnAne, QStringLiteral("Tbl_SAT_ClavesProductosYServicios"),
                     {{QStringLiteral("ClaveProdServ"), QString::fromLatin1(clave)},
                      {QStringLiteral("Descripcion"), QStringLiteral("Clave de prueba")},
                      {QStringLiteral("FechaDeInicioVigencia"), QDateTime(QDate(2017, 1, 1), QTime(0, 0))},
                      {QStringLiteral("IncluirIVATrasladado"), QStringLiteral("Opcional")},
                      {QStringLiteral("IncluirIEPSTrasladado"), QStringLiteral("Opcional")},
                      {QStringLiteral("Complemento"), QString()},
                      {QStringLiteral("Estimulo"), estimulo},
                      {QStringLiteral("PalabrasSimilares"), QString()}});
        for (const ProductoOraculo& p : productos())
            insertarProducto(ctx->cnn, p.Id,
                             {{QStringLiteral("Nombre"), QString::fromUtf8(p.Nombre)},
                              {QStringLiteral("Grabable"), p.Grabable},
                              {QStringLiteral("TasaCero"), p.TasaCero},
                              {QStringLiteral("IEPS"), p.IEPS},
                              {QStringLiteral("TipoIEPS"), p.Cuota ? 1 : 0},
                              {QStringLiteral("ISH"), p.ISH},
                              {QStringLiteral("ClaveSAT"), QString::fromLatin1(p.ClaveSAT)},
                              {QStringLiteral("UnidadSAT"), QString::fromLatin1(p.UnidadSAT)},
                              {QStringLiteral("Existencia"), 1000000.0},
                              {QStringLiteral("Precio1"), 10.0}});
        for (const ClienteOraculo& c : ClientesOraculo())
            insertarCliente(ctx->cnn, c.Id,
                            {{QStringLiteral("RazonSocial"), QString::fromUtf8(c.RazonSocial)},
                             {QStringLiteral("RFC"), QString::fromUtf8(c.RFC)},
                             {QStringLiteral("CP"), QString::fromLatin1(c.CP)},
                             {QStringLiteral("RegimenFiscal"), QString::fromUtf8(c.Regimen)},
                             {QStringLiteral("DiasCredito"), 30}});
        certificado = LeeCertificadoEmisor(cer.cer);
        sellador.AsignarLlavePrivada(cer.key, cer.clave);
    }

    // The ticket as the sales screen builds it, saved by the counter's save. Its note.
    int vende(const CasoOraculo& c, const std::vector<RenglonOraculo>& renglones) {
        TDatosVenta v;
        v.Iva = c.IVAConf;
        v.Ticket.IVAConf = c.IVAConf;
        v.Ticket.Cliente.Id = c.Cliente;
        v.Ticket.Cliente.Elegido = c.Cliente != 0;
        for (const RenglonOraculo& r : renglones) {
            auto producto = std::make_shared<TProducto>(*ctx);
            producto->SelProductoParaVenta(r.Clave, QVT_Id);
            TLineaTicket l;
            l.Clave = r.Clave;
            l.Nombre = r.Nombre;
            l.Cantidad = r.Cantidad;
            l.PrecioBruto = r.Precio;
            l.Descuento = r.Descuento;
            l.Partida = PartidaMostrador(*producto, r.Cantidad, r.Precio, c.IVAConf, r.Descuento);
            v.Ticket.Agregar(l, producto);
        }
        const double total = RedondeaMoneda(v.Ticket.Total);
        v.Cobro.Total = v.Cobro.totalconintereses = total;
        if (c.Parcialidades) {
            v.Tipo = QStringLiteral("Credito");
            v.Cobro.credito = true;
            v.Cobro.cambio = -total;
        } else {
            v.Cobro.pagos = {{TMetodoPago::QVEfectivo, total}};
        }
        const auto g = TGuardaVenta(*ctx).GuardaVenta(v);
        // A ticket below zero is a return for the cancellations window: the counter refuses it.
        if (total < 0)
            return !g && dialogos.lastMessage().contains(QStringLiteral("no puede ser negativo")) ? kBajoCero
                                                                                                  : 0;
        return g ? g->Nota : 0;
    }
    static constexpr int kBajoCero = -1; // what vende() gives for a ticket the counter refused as it must

    // The note's split against its lines': each tax the sum of its lines', no line at a price
    // below zero beside a charged quota, no tax without its rate.
    QStringList revisaNota(int nota) {
        QStringList fallas;
        const Params id = {{QStringLiteral("id"), nota}};
        const auto cabecera = platform::db::first(
            ctx->cnn,
            QStringLiteral(
                "SELECT SubTotal, TotalIVA, TotalIEPS, TotalISH FROM Tbl_App_Saldos WHERE Id = :id"),
            id);
        const auto lineas = platform::db::first(
            ctx->cnn,
            QStringLiteral("SELECT SUM(SubTotalIVA), SUM(TotalIVA), SUM(TotalIEPS), SUM(TotalISH) FROM "
                           "Tbl_App_Kardex WHERE Saldo = :id"),
            id);
        if (!cabecera || !lineas)
            return {QStringLiteral("desglose: la nota %1 no está").arg(nota)};
        const char* nombres[] = {"SubTotal", "TotalIVA", "TotalIEPS", "TotalISH"};
        for (int i = 0; i < 4; ++i)
            if (RedondeaMoneda(cabecera->value(i).toDouble()) != RedondeaMoneda(lineas->value(i).toDouble()))
                fallas << QStringLiteral("desglose: nota %1 %2 %3, sus renglones suman %4")
                              .arg(nota)
                              .arg(QLatin1String(nombres[i]))
                              .arg(cabecera->value(i).toDouble())
                              .arg(lineas->value(i).toDouble());
        // A taxable product's line with a base of ten cents or more bears IVA, sold or given back.
        const QVariant malos = valor(
            QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex K LEFT JOIN Tbl_App_Productos P ON P.Id = "
                           "K.Codigo WHERE K.Saldo = :id AND ((K.PrecioSIVA < 0 AND K.TotalIEPS > 0) OR "
                           "(K.TotalIVA <> 0 AND K.Iva <= 0) OR (P.Grabable = TRUE AND K.Iva <= 0 AND "
                           "ABS(K.SubTotalIVA + K.TotalIEPS + K.TotalISH) >= 0.1))"),
            id);
        if (malos.toInt() > 0)
            fallas << QStringLiteral(
                          "renglones: nota %1 tiene %2 renglones con un impuesto sin su precio o su tasa")
                          .arg(nota)
                          .arg(malos.toInt());
        return fallas;
    }

    // The catalogue's products and those only the quota draws sell.
    static std::vector<ProductoOraculo> productos() {
        std::vector<ProductoOraculo> v = CatalogoOraculo();
        v.insert(v.end(), CuotasOraculo().begin(), CuotasOraculo().end());
        return v;
    }

    // The products that bear IVA, by the Id their concepts carry.
    static QStringList gravados() {
        QStringList g;
        for (const ProductoOraculo& p : productos())
            if (p.Grabable)
                g << QString::number(p.Id);
        return g;
    }

    // One invoice (or one per note) and its receipts; the rules they break.
    QStringList corre(const CasoOraculo& c) {
        QStringList fallas;
        std::vector<int> notas;
        std::vector<char> bajoCero; // each note's total below zero
        for (const auto& renglones : c.Notas) {
            const int nota = vende(c, renglones);
            if (nota == kBajoCero) {
                ++rechazadas;
                return fallas;
            }
            if (nota == 0)
                return {QStringLiteral("venta: el mostrador no guardó la nota")};
            notas.push_back(nota);
            fallas << revisaNota(nota);
            bajoCero.push_back(
                RedondeaMoneda(valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = :id"),
                                     {{QStringLiteral("id"), nota}})
                                   .toDouble()) < 0);
        }
        if (c.Parcialidades)
            fallas << descuenta(c.DescuentosAntesDeFactura, notas);
        tomado.clear();
        if (c.Parcialidades && c.DevolucionAntesDeFactura)
            previas += devuelveConDesfase(notas.front(), c.DesfaseDevolucion) ? 1 : 0;
        std::map<int, qint64> adeudoAntes;
        for (int nota : notas)
            adeudoAntes[nota] = saldoCredito(nota);
        if (c.FacturaPorNota) {
            for (size_t i = 0; i < notas.size(); ++i)
                if (!factura(c, {notas[i]}, bajoCero[i] != 0, fallas))
                    return fallas;
        } else if (!factura(c, notas, std::find(bajoCero.begin(), bajoCero.end(), 1) != bajoCero.end(),
                            fallas)) {
            return fallas;
        }
        // Issuing an invoice never raises what a customer owes.
        for (int nota : notas)
            if (saldoCredito(nota) > adeudoAntes[nota])
                fallas << QStringLiteral(
                              "adeudo: la factura subió el crédito de la nota %1 de %2 a %3 centavos")
                              .arg(nota)
                              .arg(adeudoAntes[nota])
                              .arg(saldoCredito(nota));
        facturado = c.Parcialidades ? creditosFacturados(notas) : std::map<QString, qint64>{};
        // Credits invoiced before the invoiced amount was kept get it as the update works it out.
        if (c.Parcialidades && c.SinCantidadFacturada)
            olvidaLoFacturado(notas);
        // Cancelled once issued: the discounts after it come before the next one.
        if (c.Parcialidades && c.Cancelacion == kCanceladaAlEmitir) {
            cancelaFacturas(c, notas);
            fallas << descuentaTrasFacturar(c, notas);
            if (!refactura(c, notas, fallas))
                return fallas;
        }
        if (c.Parcialidades && c.DevolucionTrasFactura)
            devueltas += devuelveConDesfase(notas.front(), c.DesfaseDevolucion, true) ? 1 : 0;
        if (c.Parcialidades && c.Cancelacion != kCanceladaAlEmitir)
            fallas << descuentaTrasFacturar(c, notas);
        if (c.Parcialidades)
            fallas << paga(c, notas);
        if (c.Parcialidades)
            fallas << revisaAbierto(notas, facturado);
        return fallas;
    }

    // The credits of `notas` lose their invoiced amount, as those invoiced before it was kept,
    // and the update works it out again.
    void olvidaLoFacturado(const std::vector<int>& notas) {
        for (int nota : notas)
            platform::db::exec(
                ctx->cnn,
                QStringLiteral("UPDATE Tbl_App_Credito SET CantidadFacturada = NULL WHERE Documento = :nota"),
                {{QStringLiteral("nota"), nota}});
        CompletaCantidadFacturada(ctx->cnn);
    }

    // The authority cancels the invoices of `notas`, and the notes are free to be invoiced again.
    // With the case's credits stored without their invoiced amount, the update runs meanwhile.
    void cancelaFacturas(const CasoOraculo& c, const std::vector<int>& notas) {
        std::set<std::pair<QString, QString>> hechas;
        for (int nota : notas) {
            const Params id{{QStringLiteral("nota"), nota}};
            const QString serie =
                valor(QStringLiteral("SELECT SerieFactura FROM Tbl_App_Saldos WHERE Id = :nota"), id)
                    .toString();
            const QString folio =
                valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = :nota"), id).toString();
            if (!hechas.insert({serie, folio}).second)
                continue;
            if (const auto f = LeeFacturaACancelar(*ctx, serie, folio))
                ArchivaCancelacion(*ctx, *f);
            ++canceladas;
        }
        if (c.SinCantidadFacturada)
            olvidaLoFacturado(notas);
    }

    // The notes invoiced again as the case invoices them: what their credits owe from then on is
    // in the new invoices' terms.
    bool refactura(const CasoOraculo& c, const std::vector<int>& notas, QStringList& fallas) {
        if (c.FacturaPorNota) {
            for (int nota : notas)
                if (!factura(c, {nota}, false, fallas))
                    return false;
        } else if (!factura(c, notas, false, fallas)) {
            return false;
        }
        facturado = creditosFacturados(notas);
        tomado.clear();
        return true;
    }

    // Goods of `nota` given back on a till whose clock runs `desfase` seconds ahead of the one
    // that invoices; once it is invoiced, what the return took off its credit is remembered.
    std::optional<TDevolucion> devuelveConDesfase(int nota, int desfase, bool facturada = false) {
        const QDateTime ahora = platform::Clock::now();
        const qint64 antes = saldoCredito(nota);
        platform::Clock::set(ahora.addSecs(desfase));
        const auto d = devuelveTrasFactura(nota);
        platform::Clock::set(ahora);
        if (facturada)
            tomado[nota] += antes - saldoCredito(nota);
        return d;
    }

    // What the credits of `nota` owe, in centavos.
    qint64 saldoCredito(int nota) {
        return std::llround(
            valor(
                QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM Tbl_App_Credito WHERE Documento = :nota"),
                {{QStringLiteral("nota"), nota}})
                .toDouble() *
            100);
    }

    // The invoice of each of `notas` with what their credits came to once it was issued, in
    // centavos.
    std::map<QString, qint64> creditosFacturados(const std::vector<int>& notas) {
        std::map<QString, qint64> r;
        for (int nota : notas)
            r[uuidDe(nota)] +=
                saldoCredito(nota) +
                std::llround(
                    valor(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexCredito "
                                         "WHERE Documento = :nota"),
                          {{QStringLiteral("nota"), nota}})
                        .toDouble() *
                    100);
        return r;
    }

    QString uuidDe(int nota) {
        return valor(QStringLiteral("SELECT UUIDFactura FROM Tbl_App_Saldos WHERE Id = :nota"),
                     {{QStringLiteral("nota"), nota}})
            .toString();
    }

    // The case's prompt-payment discounts on the invoiced notes' credits. A discount never raises
    // what is owed nor takes off more than the sale dropped, takes the sale's drop whole off a
    // credit that is what the sale charged, and is recorded with what it took.
    QStringList descuentaTrasFacturar(const CasoOraculo& c, const std::vector<int>& notas) {
        return descuenta(c.DescuentosTrasFactura, notas);
    }

    // Prompt-payment discounts of `porcentajes` on the credits of `notas`, invoiced or not, checked
    // as above.
    QStringList descuenta(const std::vector<double>& porcentajes, const std::vector<int>& notas) {
        QStringList fallas;
        for (size_t n = 0; n < notas.size() && n < porcentajes.size(); ++n) {
            const int nota = notas[n];
            const Params id{{QStringLiteral("nota"), nota}};
            const auto centavosDe = [&](const char* sql) {
                return std::llround(valor(QString::fromLatin1(sql), id).toDouble() * 100);
            };
            const char* venta = "SELECT Total FROM Tbl_App_Saldos WHERE Id = :nota";
            const char* cantidad =
                "SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_Credito WHERE Documento = :nota";
            const char* registrado =
                "SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_DescuentosCredito WHERE Documento = :nota";
            const qint64 ventaAntes = centavosDe(venta), creditoAntes = centavosDe(cantidad),
                         saldoAntes = saldoCredito(nota), registradoAntes = centavosDe(registrado);
            double pct = porcentajes[n];
            if (pct == kDescuentoCentavo)
                pct = ventaAntes > 0 ? 100.0 / static_cast<double>(ventaAntes) : 0;
            if (pct <= 0)
                continue;
            const int descuento = 900 + static_cast<int>(n);
            platform::db::exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Descuentos WHERE Id = :id"),
                               {{QStringLiteral("id"), descuento}});
            insertar(ctx->cnn, QStringLiteral("Tbl_App_Descuentos"),
                     {{QStringLiteral("Id"), descuento},
                      {QStringLiteral("Nombre"), QStringLiteral("Pronto pago")},
                      {QStringLiteral("Descuento"), pct}});
            TCredito(*ctx).Descuento(creditosDe(*ctx, {nota}).front(), descuento);
            ++descontadas;
            const qint64 bajaVenta = ventaAntes - centavosDe(venta);
            const qint64 bajaCredito = creditoAntes - centavosDe(cantidad);
            const qint64 baja = saldoAntes - saldoCredito(nota);
            centavo += bajaCredito == 1 ? 1 : 0;
            tomado[nota] += baja;
            const auto falla = [&](const QString& que) {
                fallas << QStringLiteral("descuento: nota %1 al %2 %: %3").arg(nota).arg(pct).arg(que);
            };
            if (baja < 0 || bajaCredito < 0)
                falla(QStringLiteral("el crédito subió %1 centavos").arg(-std::min(baja, bajaCredito)));
            if (bajaCredito > bajaVenta)
                falla(QStringLiteral("el crédito bajó %1 centavos, la venta %2")
                          .arg(bajaCredito)
                          .arg(bajaVenta));
            if (creditoAntes == ventaAntes && bajaCredito != bajaVenta)
                falla(QStringLiteral("el crédito de lo cobrado bajó %1 centavos, la venta %2")
                          .arg(bajaCredito)
                          .arg(bajaVenta));
            if (centavosDe(registrado) - registradoAntes != bajaCredito)
                falla(QStringLiteral("se registraron %1 centavos, el crédito bajó %2")
                          .arg(centavosDe(registrado) - registradoAntes)
                          .arg(bajaCredito));
        }
        return fallas;
    }

    // Once its notes are paid, an invoice owes by its receipts what discounts and returns took off
    // its credits after it was issued, in its terms (`facturado` is what its credits came to
    // then), for a credit note to settle: to the centavo, not a centavo more nor less.
    QStringList revisaAbierto(const std::vector<int>& notas, const std::map<QString, qint64>& facturado) {
        QStringList fallas;
        std::map<QString, qint64> tomados, pendientes, cuantas;
        for (int nota : notas) {
            tomados[uuidDe(nota)] += tomado[nota];
            pendientes[uuidDe(nota)] += saldoCredito(nota);
            ++cuantas[uuidDe(nota)];
        }
        for (const auto& [uuid, credito] : facturado) {
            const auto f = facturas.find(uuid);
            if (credito <= 0 || pendientes[uuid] != 0 || !saldos.count(uuid) || f == facturas.end())
                continue;
            // An invoice the authority's limits kept above what its notes charged, by more than
            // the centavo a note may round to, keeps that excess open too: its receipts state the
            // money received.
            const qint64 exceso = std::llround(f->second.Total * 100) - credito;
            const double abierto =
                exceso > cuantas[uuid]
                    ? RedondeaMoneda(static_cast<double>(tomados[uuid] + exceso) / 100)
                    : RedondeaMoneda(static_cast<double>(tomados[uuid]) / 100 * f->second.Total /
                                     (static_cast<double>(credito) / 100));
            if (std::llround(saldos[uuid] * 100) != std::llround(abierto * 100))
                fallas << QStringLiteral("abierto: la factura %1 pagada queda en %2, lo que se le quitó tras "
                                         "emitirla es %3")
                              .arg(uuid, TextoImporte(saldos[uuid]), TextoImporte(abierto));
        }
        return fallas;
    }

    // Goods given back at the counter from a note already invoiced: one unit (or what its line
    // holds, if less) of its first line of a product sold at a price, off its credit. A return the
    // counter refuses (the note's only line, more than the credit owes) leaves the note as it was.
    std::optional<TDevolucion> devuelveTrasFactura(int nota) {
        const auto l = platform::db::first(
            ctx->cnn,
            QStringLiteral("SELECT Id, Cantidad FROM Tbl_App_Kardex WHERE Saldo = :nota AND Codigo > 0 AND "
                           "Precio > 0 AND Cantidad > 0 ORDER BY Id"),
            {{QStringLiteral("nota"), nota}});
        if (!l)
            return std::nullopt;
        dialogos.queueYes();
        const auto d =
            TCancelaciones(*ctx).DevolverProducto(l->value(0).toInt(), std::min(1.0, l->value(1).toDouble()));
        dialogos.clearAnswers();
        return d;
    }

    // Invoices `notas`, in 4.0 or in 3.2 as the case says, and checks the invoice; false when it
    // was not issued (refused, as a note below zero must be).
    bool factura(const CasoOraculo& c, const std::vector<int>& notas, bool bajoCero, QStringList& fallas) {
        const TResultadoEmision r = c.Version32 ? emite32(c, notas) : emite40(c, notas);
        // A note that nets below zero calls for a credit note: the invoice is refused, saying why,
        // before it takes a number.
        if (bajoCero) {
            ++rechazadas;
            if (r.Fin == TFinEmision::Emitida || (!c.Version32 && r.Folio.Folio != 0) ||
                !r.Mensaje.contains(QStringLiteral("devuelve más de lo que vende")))
                fallas << QStringLiteral("rechazo: una nota bajo cero no se rechazó así: ") + r.Mensaje;
            return false;
        }
        if (r.Fin != TFinEmision::Emitida) {
            fallas << QStringLiteral("emision: ") + r.Mensaje;
            return false;
        }
        ++emitidas;

        // Each note charged its total to the centavo: goods given back by the litre before the
        // invoice leave the total with the fraction of their price.
        double cobrado = 0;
        for (int nota : notas)
            cobrado += RedondeaMoneda(valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = :id"),
                                            {{QStringLiteral("id"), nota}})
                                          .toDouble());
        documentos << QString::fromUtf8(r.Factura.Xml);
        xmls << r.Factura.Xml;
        FacturaRevisada revisada;
        if (c.Version32) {
            // Within the cent the 3.2 invoice's own rounding of the taxes' sums may take.
            ++revisadas32;
            fallas << revisaFactura32(r.Factura.Xml, r.Factura.CadenaOriginal, cobrado, 0.01);
            revisada.Total =
                atributo(r.Factura.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("total"))
                    .toDouble();
        } else {
            // The invoice charges what the counter did, to the centavo, wherever the authority's
            // limits on its taxes leave room for it.
            fallas << revisaFactura(r.Factura.Xml, r.Factura.CadenaOriginal, cobrado, 0, &revisada,
                                    gravados());
            if (!revisada.FueraDeLimites.isEmpty())
                fueraDeLimites << QStringLiteral("%1 (caso %2:%3)")
                                      .arg(revisada.FueraDeLimites)
                                      .arg(c.Numero)
                                      .arg(QString::fromStdString(DescribeCaso(c)).section(u'\n', 1, 1));
            fallas << RevisaReimpresion(*ctx, r);
        }
        facturas[r.UUID] = revisada;
        return true;
    }

    // The 4.0 invoice of `notas` as the case asks for it, stamped here.
    TResultadoEmision emite40(const CasoOraculo& c, const std::vector<int>& notas) {
        TSolicitudFactura s = solicitud(notas);
        s.Cliente = c.Cliente;
        s.Parcialidades = s.Credito = c.Parcialidades;
        s.Opciones.Global = c.Modo != ModoOraculo::Cliente;
        s.Opciones.Desglosar = c.Modo == ModoOraculo::GlobalDesglosada;
        s.Opciones.Retencion = c.RetencionIVA > 0;
        s.Opciones.TasaRetencionIVA = c.RetencionIVA;
        s.Opciones.RetencionISR = c.RetencionISR > 0;
        s.Opciones.TasaRetencionISR = c.RetencionISR;
        s.Opciones.NoDesglosar = c.NoDesglosar;
        s.Periodicidad = QStringLiteral("01");
        s.Meses = QStringLiteral("12");
        s.Ano = QStringLiteral("2026");
        const QString uuid =
            QStringLiteral("0A0C0010-0000-4000-8000-%1").arg(++timbres, 12, 10, QLatin1Char('0'));
        TEmisionFactura emision(*ctx);
        emision.Timbrar = [&uuid, this](const QString&, const QString&, const QByteArray& xml) {
            if (mientrasTimbra)
                mientrasTimbra();
            return QString::fromUtf8(timbra(xml, uuid));
        };
        return emision.Emitir(s);
    }

    // What the lines of one quota charged, over what their goods cost before taxes and before
    // their own discounts, which the invoice finds again to the cent per unit from what the
    // discount left: `holgura` bounds how far its base may be from `base`.
    struct CobradoCuota {
        double importe = 0, base = 0, holgura = 0;
    };

    // What a stored note charged of each tax at each rate, added to `cobrados`: its IVA at the
    // rate the note was sold at, or 16 % for a product whose key has no border-zone stimulus,
    // its IEPS at the product's rate, and the IEPS of quota products by quota in `cuotas`, which
    // the document states at the rate the amount is of the base. `renglones` are the note's
    // lines as sold.
    void impuestosDeNota(int nota, double iva, const std::vector<RenglonOraculo>& renglones,
                         std::vector<Traslado32>& cobrados, std::map<double, CobradoCuota>& cuotas) {
        const auto suma = [&](const QString& impuesto, double tasa, double importe) {
            auto f = std::find_if(cobrados.begin(), cobrados.end(), [&](const Traslado32& t) {
                return t.Impuesto == impuesto && std::fabs(t.Tasa - tasa) < 1e-9;
            });
            if (f == cobrados.end())
                f = cobrados.insert(cobrados.end(), Traslado32{impuesto, tasa, 0});
            f->Importe += importe;
        };
        size_t k = 0;
        for (const QVariantList& l : platform::db::rowValues(
                 ctx->cnn,
                 QStringLiteral("SELECT Codigo, TotalIVA, TotalIEPS, SubTotalIVA FROM Tbl_App_Kardex WHERE "
                                "Saldo = :nota ORDER BY Id"),
                 {{QStringLiteral("nota"), nota}})) {
            const RenglonOraculo& r = renglones.at(k++);
            const auto p = std::find_if(CatalogoOraculo().begin(), CatalogoOraculo().end(),
                                        [&](const ProductoOraculo& p) { return p.Id == l[0].toInt(); });
            const bool producto = p != CatalogoOraculo().end();
            const bool sinEstimulo = producto && QLatin1String(p->ClaveSAT) != QLatin1String("") &&
                                     QLatin1String(p->ClaveSAT) != QLatin1String(kClaveConEstimulo);
            if (l[1].toDouble() != 0)
                suma(QStringLiteral("IVA"), sinEstimulo ? 16 : iva, l[1].toDouble());
            if (l[2].toDouble() == 0 || !producto)
                continue;
            // The ticket charges a quota to the cent on each line; the line keeps it whole.
            if (p->Cuota) {
                CobradoCuota& c = cuotas[p->IEPS];
                c.importe += r2(l[2].toDouble());
                // A discount past the price leaves the line all quota, as one given away whole.
                if (r.Descuento > 0 && r.Descuento < 100 && l[3].toDouble() != 0) {
                    const double q = std::fabs(r.Cantidad);
                    c.base += (l[2].toDouble() < 0 ? -1 : 1) * r2(std::fabs(r.Precio) * q);
                    c.holgura += (0.005 / (1 - r.Descuento / 100) + 0.01) * q + 0.01;
                } else {
                    c.base += l[3].toDouble();
                }
            } else {
                suma(QStringLiteral("IEPS"), p->IEPS, l[2].toDouble());
            }
        }
    }

    // The case's tickets invoiced in 3.2, sealed here, as the shop does with the 4.0 mode off. A
    // second note is sold at the other IVA rate, so invoices of several notes mix both.
    // The 3.2 invoice of `notas` as the case asks for it.
    TResultadoEmision emite32(const CasoOraculo& c, const std::vector<int>& notas) {
        configuracion(9, QString::fromUtf8("Querétaro, Querétaro"));
        TSolicitudFactura s = solicitud(notas);
        s.Cliente = c.Cliente;
        s.Parcialidades = s.Credito = c.Parcialidades;
        s.Opciones.Global = c.Modo != ModoOraculo::Cliente;
        s.Opciones.Retencion = c.RetencionIVA > 0;
        s.Opciones.TasaRetencionIVA = c.RetencionIVA;
        s.Opciones.RetencionISR = c.RetencionISR > 0;
        s.Opciones.TasaRetencionISR = c.RetencionISR;
        const QString uuid =
            QStringLiteral("0A0C0032-0000-4000-8000-%1").arg(++timbres, 12, 10, QLatin1Char('0'));
        TEmisionFactura emision(*ctx, nullptr, Version32());
        emision.Timbrar = [&uuid](const QString&, const QString&, const QByteArray& xml) {
            return QString::fromUtf8(timbra32(xml, uuid));
        };
        return emision.Emitir(s);
    }

    QStringList corre32(const CasoOraculo& c) {
        std::vector<int> notas;
        std::vector<Traslado32> cobrados;
        std::map<double, CobradoCuota> cuotas;
        double cobrado = 0;
        bool bajoCero = false;
        for (size_t k = 0; k < c.Notas.size(); ++k) {
            CasoOraculo v = c;
            if (k % 2 == 1)
                v.IVAConf = c.IVAConf == 16 ? 8 : 16;
            const int nota = vende(v, c.Notas[k]);
            if (nota == kBajoCero)
                return {};
            if (nota == 0)
                return {QStringLiteral("venta: el mostrador no guardó la nota")};
            notas.push_back(nota);
            const double total = valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = :id"),
                                       {{QStringLiteral("id"), nota}})
                                     .toDouble();
            cobrado += total;
            bajoCero = bajoCero || RedondeaMoneda(total) < 0;
            impuestosDeNota(nota, v.IVAConf, c.Notas[k], cobrados, cuotas);
        }
        for (const auto& [cuota, suma] : cuotas) {
            const double importe = r2(suma.importe), base = r2(suma.base);
            // A base within its slack of nothing bounds no rate: the row needs only one.
            const double holgura = std::fabs(base) > suma.holgura
                                       ? std::fabs(importe) * suma.holgura /
                                                 (std::fabs(base) * (std::fabs(base) - suma.holgura)) * 100 +
                                             1e-4
                                       : 1e9;
            const double tasa = base != 0 ? RedondeaDecimales(importe / base * 100, 4) : 100;
            // Quotas that come to one rate (goods that are all quota) share the document's row.
            const auto misma = std::find_if(cobrados.begin(), cobrados.end(), [&](const Traslado32& t) {
                return t.Impuesto == QLatin1String("IEPS") && std::fabs(t.Tasa - tasa) < 1e-9;
            });
            if (misma != cobrados.end()) {
                misma->Importe += importe;
                misma->Holgura = std::max(misma->Holgura, holgura);
            } else {
                cobrados.push_back({QStringLiteral("IEPS"), tasa, importe, holgura});
            }
        }
        const TResultadoEmision r = emite32(c, notas);
        // A note below zero calls for a credit note, in 3.2 as in 4.0.
        if (bajoCero) {
            if (r.Fin == TFinEmision::Emitida ||
                !r.Mensaje.contains(QStringLiteral("devuelve más de lo que vende")))
                return {QStringLiteral("rechazo: una nota bajo cero no se rechazó así: ") + r.Mensaje};
            return {};
        }
        if (r.Fin != TFinEmision::Emitida)
            return {QStringLiteral("emision: ") + r.Mensaje};
        ++revisadas32;
        documentos << QString::fromUtf8(r.Factura.Xml);
        // What the notes charged, within the cent the invoice's own rounding of the taxes' sums may take.
        return revisaFactura32(r.Factura.Xml, r.Factura.CadenaOriginal, cobrado, 0.01, &cobrados) +
               RevisaReimpresion(*ctx, r);
    }

    // A receipt issued for one payment at the counter's credit window.
    struct Recibo {
        int Pago = 0;
        QString Folio;
        QByteArray Xml;
    };

    // Pays `cantidad` of the notes' credits and issues its receipt, checked by the oracle and
    // against the instalment numbers each invoice has used; adds the rules broken to `fallas`.
    std::optional<Recibo> abona(const CasoOraculo& c, const QList<int>& creditos, double cantidad,
                                QStringList& fallas) {
        TDatosPagoCredito d;
        d.Cantidad = cantidad;
        d.Fecha = platform::Clock::now();
        d.Forma = TFormaPagoCredito::Transferencia;
        d.NoOperacion = QStringLiteral("OP%1").arg(c.Numero);
        Recibo r;
        try {
            r.Pago = TCredito(*ctx).Abonar(d, c.Cliente, creditos);
        } catch (const TRechazoCredito& e) {
            fallas << QStringLiteral("abono: ") + e.Mensaje;
            return std::nullopt;
        }
        if (!recibe(r, cantidad, fallas))
            return std::nullopt;
        return r;
    }

    // The receipt of payment `r.Pago` of `cantidad`, checked by the oracle and against the
    // instalment numbers each invoice has used, and stored; false when it could not be made.
    bool recibe(Recibo& r, double cantidad, QStringList& fallas) {
        try {
            const TPagosConstruido recibo = construyeRecibo(r);
            fallas << revisaRecibo(recibo.Xml, recibo.CadenaOriginal, facturas, saldos);
            fallas << revisaRecibido(recibo.Xml, cantidad, r.Folio);
            // An instalment number is never given twice for one invoice, a cancelled receipt's
            // included.
            const QStringList uuids = atributos(recibo.Xml, QStringLiteral("pago20:DoctoRelacionado"),
                                                QStringLiteral("IdDocumento"));
            const QStringList numeros = atributos(recibo.Xml, QStringLiteral("pago20:DoctoRelacionado"),
                                                  QStringLiteral("NumParcialidad"));
            for (qsizetype i = 0; i < uuids.size() && i < numeros.size(); ++i)
                if (!parcialidades[uuids[i]].insert(numeros[i].toInt()).second)
                    fallas << QStringLiteral("parcialidad: el recibo %1 repite la parcialidad %2 de %3")
                                  .arg(r.Folio, numeros[i], uuids[i]);
            guardaRecibo(recibo);
        } catch (const EFactura& e) {
            fallas << QStringLiteral("recibo: ") + e.Mensaje;
            return false;
        }
        return true;
    }

    // The receipt of payment `r.Pago` under the next folio, kept among the documents checked.
    TPagosConstruido construyeRecibo(Recibo& r) {
        const TPagoRecibo pago = LeePagoRecibo(*ctx, r.Pago);
        r.Folio = QStringLiteral("%1P").arg(++recibos);
        const TPagosConstruido recibo = ConstruyeComprobantePagos(
            *ctx, pago, LeeDocumentosRelacionados(*ctx, r.Pago), r.Folio, certificado, sellador);
        r.Xml = recibo.Xml;
        documentos << QString::fromUtf8(recibo.Xml);
        xmls << recibo.Xml;
        ++pagados;
        return recibo;
    }

    // Stamps and stores a receipt as its issue does.
    void guardaRecibo(const TPagosConstruido& recibo) {
        const QString uuid =
            QStringLiteral("0B0C0010-0000-4000-8000-%1").arg(++timbres, 12, 10, QLatin1Char('0'));
        GuardaComprobantePagos(*ctx, recibo, QString::fromUtf8(timbra(recibo.Xml, uuid)), {});
    }

    // A receipt states the money received: never more than the payment `cantidad`, but for the
    // cent of an invoice that came to a cent more than its notes, which the payment that settles
    // them settles. What the customer withheld makes it less.
    static QStringList revisaRecibido(const QByteArray& xml, double cantidad, const QString& folio) {
        const QString monto = atributo(xml, QStringLiteral("pago20:Pago"), QStringLiteral("Monto"));
        const QStringList insolutos =
            atributos(xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpSaldoInsoluto"));
        const bool saldadas = std::all_of(insolutos.begin(), insolutos.end(), [](const QString& i) {
            return std::llround(i.toDouble() * 100) == 0;
        });
        const qint64 holgura = saldadas ? insolutos.size() : 0;
        if (std::llround(monto.toDouble() * 100) > std::llround(cantidad * 100) + holgura)
            return {QStringLiteral("recibido: el recibo %1 declara %2, se pagaron %3")
                        .arg(folio, monto, TextoImporte(cantidad))};
        return {};
    }

    // "Cancelar Pago" on receipt `r`: the receipt is archived, its payment kept and invoiced again.
    // The new receipt is the same instalment: its number and balances are the cancelled one's.
    std::optional<Recibo> reemplaza(const Recibo& r, QStringList& fallas) {
        ArchivaPagoCancelado(*ctx, r.Folio);
        Recibo nuevo;
        nuevo.Pago = r.Pago;
        try {
            const TPagosConstruido recibo = construyeRecibo(nuevo);
            const auto dr = [](const QByteArray& xml, const char* a) {
                return atributos(xml, QStringLiteral("pago20:DoctoRelacionado"), QString::fromLatin1(a));
            };
            for (const char* a :
                 {"IdDocumento", "NumParcialidad", "ImpSaldoAnt", "ImpPagado", "ImpSaldoInsoluto"})
                if (dr(nuevo.Xml, a) != dr(r.Xml, a))
                    fallas << QStringLiteral(
                                  "reemplazo: el recibo %1 que reemplaza al %2 dice %3 %4, aquel %5")
                                  .arg(nuevo.Folio, r.Folio, QLatin1String(a), dr(nuevo.Xml, a).join(u' '),
                                       dr(r.Xml, a).join(u' '));
            // Checked against the balances the cancelled receipt found; the running ones stay.
            std::map<QString, double> antes = saldos;
            const QStringList uuids = dr(r.Xml, "IdDocumento"), anteriores = dr(r.Xml, "ImpSaldoAnt");
            for (qsizetype i = 0; i < uuids.size() && i < anteriores.size(); ++i)
                saldos[uuids[i]] = anteriores[i].toDouble();
            fallas << revisaRecibo(recibo.Xml, recibo.CadenaOriginal, facturas, saldos);
            saldos = antes;
            fallas << revisaRecibido(recibo.Xml, LeePagoRecibo(*ctx, r.Pago).Monto.toDouble(), nuevo.Folio);
            guardaRecibo(recibo);
        } catch (const EFactura& e) {
            fallas << QStringLiteral("recibo: ") + e.Mensaje;
            return std::nullopt;
        }
        return nuevo;
    }

    // The authority cancels receipt `r`, and the counter undoes its payment: what it paid of each
    // invoice is owed again.
    void cancela(const Recibo& r) {
        ArchivaPagoCancelado(*ctx, r.Folio);
        TCredito(*ctx).CancelarRecibo(r.Pago);
        const QStringList uuids =
            atributos(r.Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("IdDocumento"));
        const QStringList pagados =
            atributos(r.Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpPagado"));
        for (qsizetype i = 0; i < uuids.size() && i < pagados.size(); ++i)
            saldos[uuids[i]] = r2(saldos[uuids[i]] + pagados[i].toDouble());
    }

    static QList<int> creditosDe(TContexto& ctx, const std::vector<int>& notas) {
        QList<int> creditos;
        for (int nota : notas)
            creditos << platform::db::scalar(
                            ctx.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Credito WHERE Documento = :nota"),
                            {{QStringLiteral("nota"), nota}})
                            .toInt();
        return creditos;
    }

    // The customer pays the invoice's notes in instalments at the counter's credit window; each
    // payment gets its receipt. A receipt the case cancels has its payment undone and made again.
    QStringList paga(const CasoOraculo& c, const std::vector<int>& notas) {
        QStringList fallas;
        const QList<int> creditos = creditosDe(*ctx, notas);
        TCredito credito(*ctx);
        std::vector<std::pair<double, bool>> pagos; // amount or share, and whether it is an amount
        for (double abono : c.Abonos)
            pagos.emplace_back(abono, true);
        for (double parte : c.Pagos)
            pagos.emplace_back(parte, false);
        std::vector<Recibo> hechos;
        for (const auto& [parte, enPesos] : pagos) {
            const double saldo = credito.SaldoNotas(creditos);
            const double cantidad = enPesos      ? std::min(parte, saldo)
                                    : parte >= 1 ? saldo
                                                 : RedondeaMoneda(saldo * parte);
            if (cantidad <= 0)
                break;
            const auto r = abona(c, creditos, cantidad, fallas);
            if (!r)
                return fallas;
            hechos.push_back(*r);
            if (c.Cancelacion == kCanceladaTrasPagar && hechos.size() == 1 &&
                !refacturaTrasPagar(c, notas, hechos, fallas))
                return fallas;
        }
        if (c.ReciboReemplazado > 0 && c.ReciboReemplazado <= static_cast<int>(hechos.size())) {
            Recibo& r = hechos[static_cast<size_t>(c.ReciboReemplazado - 1)];
            const auto nuevo = reemplaza(r, fallas);
            if (!nuevo)
                return fallas;
            r = *nuevo;
            ++reemplazados;
        }
        if (c.ReciboCancelado > 0 && c.ReciboCancelado <= static_cast<int>(hechos.size())) {
            cancela(hechos[static_cast<size_t>(c.ReciboCancelado - 1)]);
            ++cancelados;
            const double saldo = credito.SaldoNotas(creditos);
            if (saldo > 0)
                abona(c, creditos, saldo, fallas);
        }
        return fallas;
    }

    // The invoices of `notas` cancelled after the payments `hechos`, and issued again. The
    // authority cancels an invoice only once its receipts are: each is cancelled with its payment
    // kept. The program then relates those payments to the new invoices, a receipt each, in the
    // order they were paid: every invoice's chain of instalments starts at its own total.
    bool refacturaTrasPagar(const CasoOraculo& c, const std::vector<int>& notas, std::vector<Recibo>& hechos,
                            QStringList& fallas) {
        for (const Recibo& h : hechos)
            ArchivaPagoCancelado(*ctx, h.Folio);
        cancelaFacturas(c, notas);
        if (!refactura(c, notas, fallas))
            return false;
        std::set<QString> nuevas;
        for (int nota : notas)
            nuevas.insert(uuidDe(nota));
        for (const QString& uuid : nuevas)
            for (const int pago : PagosSinRelacionar(*ctx, uuid)) {
                Recibo r;
                r.Pago = pago;
                if (!recibe(r, LeePagoRecibo(*ctx, pago).Monto.toDouble(), fallas))
                    return false;
                ++relacionados;
                for (Recibo& h : hechos)
                    if (h.Pago == pago)
                        h = r;
            }
        for (const Recibo& h : hechos)
            if (!atributos(h.Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("IdDocumento"))
                     .contains(uuidDe(notas.front())))
                fallas << QStringLiteral("relacion: el pago %1 no se relacionó con la factura nueva %2")
                              .arg(h.Pago)
                              .arg(uuidDe(notas.front()));
        return true;
    }

    // Runs `casos` cases (or the one QUVO_ORACULO_CASO names) and fails with the first cases
    // that broke a rule, and how many broke each rule.
    void recorre(int casos, bool version32 = false, CasoOraculo (*genera)(unsigned, int) = GeneraCaso) {
        const unsigned semilla = SemillaOraculo();
        const int solo = entorno("QUVO_ORACULO_CASO", -1);
        const int muestra = entorno("QUVO_ORACULO_MUESTRA", 5);
        const bool conDocumentos = entorno("QUVO_ORACULO_XML", 0) != 0;
        std::map<QString, int> porRegla;
        int malos = 0;
        for (int n = solo >= 0 ? solo : 0; n < (solo >= 0 ? solo + 1 : casos); ++n) {
            const CasoOraculo c = genera(semilla, n);
            QStringList fallas;
            documentos.clear();
            try {
                fallas = version32 ? corre32(c) : corre(c);
            } catch (const std::exception& e) {
                fallas << QStringLiteral("excepcion: ") + QString::fromUtf8(e.what());
            }
            if (fallas.isEmpty())
                continue;
            QStringList reglas;
            for (const QString& f : fallas)
                if (const QString regla = f.section(u':', 0, 0);
                    !f.startsWith(u' ') && !reglas.contains(regla))
                    reglas << regla;
            for (const QString& regla : reglas)
                ++porRegla[regla];
            if (++malos <= muestra)
                ADD_FAILURE() << DescribeCaso(c) << "\n"
                              << fallas.join(u'\n').toStdString()
                              << (conDocumentos ? "\n" + documentos.join(u'\n').toStdString()
                                                : std::string());
        }
        std::cout << "[oraculo] " << (GetParam() == Engine::SQLite ? "SQLite" : "PostgreSQL") << ": "
                  << emitidas << " facturas, " << pagados << " recibos de pago (" << cancelados
                  << " cancelados y pagados de nuevo, " << reemplazados
                  << " reemplazados por otro del mismo pago), " << devueltas
                  << " devoluciones tras facturar a crédito, " << rechazadas
                  << " notas bajo cero que el mostrador rechazó; " << fueraDeLimites.size()
                  << " facturas que los límites del SAT dejan fuera de lo cobrado" << std::endl;
        for (const QString& f : fueraDeLimites)
            std::cout << "[oraculo]   fuera de límites: " << f.toStdString() << std::endl;
        std::cout << "[oraculo]   " << descontadas << " descuentos a créditos facturados (" << centavo
                  << " de un centavo), " << previas << " devoluciones justo antes de facturar, " << canceladas
                  << " facturas canceladas y emitidas de nuevo, " << relacionados
                  << " pagos relacionados con la factura nueva" << std::endl;
        if (malos > 0) {
            QStringList resumen;
            for (const auto& [regla, cuantos] : porRegla)
                resumen << QStringLiteral("%1: %2").arg(regla).arg(cuantos);
            ADD_FAILURE() << malos << " casos fallaron de " << casos << " (semilla " << semilla
                          << "); casos por regla:\n"
                          << resumen.join(u'\n').toStdString();
        }
    }

    TCertificadoEmisor certificado;
    TOpenSSL sellador;
    std::map<QString, FacturaRevisada> facturas;
    std::map<QString, double> saldos;
    std::map<QString, std::set<int>> parcialidades; // the instalment numbers each invoice used
    QStringList documentos;                         // of the case running
    QList<QByteArray> xmls;                         // every document the oracle checked
    QStringList fueraDeLimites; // invoices whose taxes' limits kept them off what was charged
    int timbres = 0, recibos = 0;
    int revisadas32 = 0;                           // 3.2 invoices the oracle checked
    int emitidas = 0, pagados = 0, rechazadas = 0; // documents the oracle checked
    int cancelados = 0;                            // receipts cancelled and paid again
    int reemplazados = 0;                 // receipts cancelled with their payment kept, and issued again
    int devueltas = 0;                    // returns made on invoiced notes on credit
    int previas = 0;                      // returns made on notes on credit just before invoicing them
    int descontadas = 0, centavo = 0;     // discounts on invoiced credits, and those of one centavo
    std::map<int, qint64> tomado;         // what the case's later documents took off each note's credit
    std::map<QString, qint64> facturado;  // what each invoice's credits came to once it was issued, centavos
    int canceladas = 0, relacionados = 0; // invoices cancelled and issued again; payments related anew
    std::function<void()> mientrasTimbra; // what another till does while an invoice is being stamped
    ScriptedDialogs dialogos;
};

// The big pass runs on SQLite; PostgreSQL gets a smaller one of the same cases.
TEST_P(OraculoCfdi, FacturasYRecibosDeTicketsAlAzarCumplenConElSat) {
    recorre(entorno("QUVO_ORACULO_CASOS", GetParam() == Engine::SQLite ? 300 : 40));
}

// Weighed litres at their quota per litre, discounted deep, in every income mode: every quota's
// amount the invoices write stays within its limits at the decimals it is written with.
TEST_P(OraculoCfdi, LitrosConCuotaEnCadaModo) {
    recorre(entorno("QUVO_ORACULO_CASOS", GetParam() == Engine::SQLite ? 150 : 45), false, GeneraCasoCuotas);
}

// Small tickets that each once broke one of the rules, checked by the same oracle.
TEST_P(OraculoCfdi, TicketsQueRompieronUnaRegla) {
    const auto renglon = [](const char* clave, double cantidad, double precio) {
        RenglonOraculo r;
        r.Clave = QString::fromLatin1(clave);
        r.Nombre = QStringLiteral("Renglón ") + r.Clave;
        r.Cantidad = cantidad;
        r.Precio = precio;
        r.Impuestos = 2;
        return r;
    };
    const auto caso = [](int cliente, std::vector<std::vector<RenglonOraculo>> notas) {
        CasoOraculo c;
        c.Cliente = cliente;
        c.Modo = cliente == 0 ? ModoOraculo::GlobalPorNota : ModoOraculo::Cliente;
        c.Notas = std::move(notas);
        return c;
    };
    // Goods given back at a negative quantity.
    const CasoOraculo devolucion = caso(21, {{renglon("101", 3, 10), renglon("101", -1, 10)}});
    // IEPS by quota in a note-by-note global invoice.
    const CasoOraculo cuota =
        caso(0, {{renglon("106", 2, 20), renglon("107", 1.5, 22.4), renglon("101", 1, 10)}});
    // A first payment that reaches only the first of the invoice's two notes.
    CasoOraculo dosNotas = caso(22, {{renglon("101", 1, 100)}, {renglon("105", 2, 50)}});
    dosNotas.Parcialidades = true;
    dosNotas.Pagos = {0.3, 1};
    // Instalments of an invoice whose customer withholds IVA and ISR.
    CasoOraculo retenida = caso(24, {{renglon("116", 1, 1000)}});
    retenida.Parcialidades = true;
    retenida.RetencionIVA = 10.6667;
    retenida.RetencionISR = 10;
    retenida.Pagos = {0.5, 1};
    // A discount that takes the whole amount of a line with ISH, note by note.
    const CasoOraculo hospedaje =
        caso(0, {{renglon("110", 2, 50), renglon("115", 2, 400), renglon("00", 1, -150)}});
    // The same on an invoice to a customer, line by line: the lodging tax still bears its IVA.
    const CasoOraculo hospedajeCliente =
        caso(21, {{renglon("110", 6, 6.76), renglon("105", 1, 100), renglon("00", 1, -50)}});
    // Nights given back take their lodging tax, and the IVA on it, off the nights sold.
    const CasoOraculo noches = caso(21, {{renglon("110", 10, 991.475), renglon("110", 4, -991.475)}});
    // A lodging line a discount took whole, its tax's IVA the invoice's only one at 8 %: the
    // instalments' shares of it round to nothing.
    CasoOraculo parteMinima =
        caso(25, {{renglon("110", 1, 0.81), renglon("107", 3.145, 11.12), renglon("00", 1, -3.97)}});
    parteMinima.IVAConf = 8;
    parteMinima.Parcialidades = true;
    parteMinima.Pagos = {0.49, 0.25, 1};
    // An invoice a cent above what its notes charged, paid off in one payment.
    CasoOraculo centavo = caso(21, {{renglon("104", 1, 1.38), renglon("119", 4.9, 79.54),
                                     renglon("113", 1, 906.47), renglon("00", 1, -22.41)},
                                    {renglon("111", 9, 80.43), renglon("119", 4.88, 2.81),
                                     renglon("104", 1, 0.61), renglon("118", 3.421, 4.24)}});
    centavo.Parcialidades = true;
    centavo.Pagos = {1};
    // Base 21908.14 at 16 % whose concepts' IVA rounds to 3505.29, a cent below what the
    // authority admits on the whole base: paid in instalments, and with another invoice in one
    // payment.
    const std::vector<RenglonOraculo> redondeoAbajo = {renglon("116", 1, 21608.08), renglon("101", 1, 100.03),
                                                       renglon("119", 1, 200.03)};
    CasoOraculo parcial = caso(21, {redondeoAbajo});
    parcial.Parcialidades = true;
    parcial.Pagos = {0.6, 1};
    CasoOraculo dosFacturas = caso(23, {redondeoAbajo, {renglon("105", 3, 41.38), renglon("101", 2, 17.99)}});
    dosFacturas.FacturaPorNota = true;
    dosFacturas.Parcialidades = true;
    dosFacturas.Pagos = {1};
    // Names longer than the 1,000 characters a concept's description takes: a product line's and
    // a typed generic line's.
    RenglonOraculo largo = renglon("101", 2, 15);
    largo.Nombre = QStringLiteral("Refresco de cola edición añeja ").repeated(50).left(1500);
    RenglonOraculo generico = renglon("00", 1, 120);
    generico.Nombre = QStringLiteral("Instalación y revisión técnica ").repeated(50).left(1500);
    const CasoOraculo nombreLargo = caso(22, {{largo, generico}});
    for (const auto& [nombre, c] : {std::pair{"nombre largo", nombreLargo}, std::pair{"parcialidad", parcial},
                                    std::pair{"dos facturas en un pago", dosFacturas}})
        EXPECT_EQ(corre(c).join(u'\n').toStdString(), "") << nombre << "\n" << DescribeCaso(c);
    // Petrol discounted past its price before taxes beside a taxed good: at 100 % it charges
    // nothing, at 80 % what is left of its quota; the invoice charges what the counter did.
    const auto descontado = [&](double descuento) {
        return conDescuento(renglon("107", 2, 13.37), descuento);
    };
    const CasoOraculo gasolinaRegalada = caso(21, {{renglon("119", 1, 100), descontado(100)}});
    const CasoOraculo gasolinaRegaladaGlobal = caso(0, {{renglon("119", 1, 100), descontado(100)}});
    const CasoOraculo gasolina80 = caso(21, {{renglon("119", 1, 100), descontado(80)}});
    const CasoOraculo gasolina80Global = caso(0, {{renglon("119", 1, 100), descontado(80)}});
    // Beers given back at a negative price keep their IVA on the note and on the invoice.
    const CasoOraculo cervezas = caso(21, {{renglon("105", 4, 27.53), renglon("105", 2, -27.53)}});
    const CasoOraculo cervezasGlobal = caso(0, {{renglon("105", 4, 27.53), renglon("105", 2, -27.53)}});
    CasoOraculo cervezasDesglosada = cervezasGlobal;
    cervezasDesglosada.Modo = ModoOraculo::GlobalDesglosada;
    // Petrol given back takes its quota back.
    const CasoOraculo gasolinaDevuelta = caso(21, {{renglon("107", 3, 13.37), renglon("107", 1, -13.37)}});
    // Nights given back beside other goods at their IVA rate take their lodging tax off the nights.
    const CasoOraculo nochesYMas =
        caso(25, {{renglon("101", 1, 38.68), renglon("109", 1, 461.3), renglon("103", 3.402, 722.01),
                   renglon("110", 7, 195.78), renglon("110", 2, -195.78)}});
    // Petrol left with part of its quota, to a customer who withholds ISR: nothing to withhold on it.
    CasoOraculo gasolinaRetenida = caso(24, {{renglon("116", 1, 1000), descontado(80)}});
    gasolinaRetenida.RetencionISR = 10;
    // A note that gives back more than it sells is refused, not left out of the global invoice.
    const CasoOraculo bajoCero =
        caso(0, {{renglon("101", 1, 100)}, {renglon("101", 1, 10), renglon("101", 3, -10)}});
    // A quota discounted to a fraction of a centavo beside a taxed good, in every income mode: the
    // counter charges the good alone, and the quota's concept is still valid and never exempt.
    const std::vector<RenglonOraculo> dulces = {renglon("101", 1, 50),
                                                conDescuento(renglon("106", 1.5, 15), 99.99)};
    const CasoOraculo refresco9999 = caso(21, {dulces});
    const CasoOraculo refresco9999Global = caso(0, {dulces});
    CasoOraculo refresco9999Desglosada = refresco9999Global;
    refresco9999Desglosada.Modo = ModoOraculo::GlobalDesglosada;
    const CasoOraculo gasolina9999 = caso(22, {{renglon("119", 1, 100), descontado(99.99)}});
    // Four centavos of quota left, and no centavo for their IVA in the line's total.
    const CasoOraculo cuotaSinIva =
        caso(25, {{renglon("101", 1, 100), conDescuento(renglon("107", 3.125, 132.06), 99.99)}});
    // One centavo, then the rest to the centavo, of invoices at 16 %, at the zero rate and exempt;
    // beside a quota; at both IVA rates with IEPS by rate and weighed litres; withheld.
    const std::vector<RenglonOraculo> tresTasas = {renglon("101", 1, 100), renglon("102", 4, 25),
                                                   renglon("104", 1, 100)};
    const auto enCentavos = [](CasoOraculo c, std::vector<double> abonos, std::vector<double> pagos) {
        c.Parcialidades = true;
        c.Abonos = std::move(abonos);
        c.Pagos = std::move(pagos);
        return c;
    };
    const CasoOraculo unCentavo = enCentavos(caso(22, {tresTasas}), {0.01}, {1});
    std::vector<RenglonOraculo> conCuota = tresTasas;
    conCuota.push_back(renglon("106", 2, 20));
    const CasoOraculo centavoYCuota = enCentavos(caso(23, {conCuota}), {0.01, 0.01}, {0.5, 1});
    CasoOraculo dosIvas = enCentavos(
        caso(25, {{renglon("116", 1, 100), renglon("101", 1, 100), renglon("113", 2, 30),
                   renglon("104", 1, 45), renglon("105", 3, 27.53), renglon("107", 3.145, 11.12)}}),
        {0.01}, {0.4, 1});
    dosIvas.IVAConf = 8;
    CasoOraculo centavoRetenido = enCentavos(caso(24, {{renglon("116", 1, 1000)}}), {0.01}, {1});
    centavoRetenido.RetencionIVA = 10.6667;
    centavoRetenido.RetencionISR = 10;
    // Litres by weight paid whole, two such invoices in one payment, and in parts.
    const CasoOraculo litros = enCentavos(caso(21, {{renglon("106", 0.465, 12.33)}}), {}, {1});
    CasoOraculo litrosDosFacturas =
        enCentavos(caso(22, {{renglon("106", 0.465, 12.33)},
                             {renglon("107", 1.234, 20.5), renglon("106", 0.701, 12.33)}}),
                   {}, {1});
    litrosDosFacturas.FacturaPorNota = true;
    const CasoOraculo litrosEnPartes =
        enCentavos(caso(25, {{renglon("107", 3.217, 21.87), renglon("101", 1, 35)}}), {}, {0.33, 0.5, 1});
    for (const auto& [nombre, c] :
         {std::pair{"refresco al 99.99 %", refresco9999},
          std::pair{"refresco al 99.99 % global", refresco9999Global},
          std::pair{"refresco al 99.99 % desglosada", refresco9999Desglosada},
          std::pair{"gasolina al 99.99 %", gasolina9999}, std::pair{"cuota sin centavo de IVA", cuotaSinIva},
          std::pair{"un centavo", unCentavo}, std::pair{"un centavo con cuota", centavoYCuota},
          std::pair{"un centavo a dos tasas", dosIvas}, std::pair{"un centavo retenido", centavoRetenido},
          std::pair{"litros", litros}, std::pair{"litros en dos facturas", litrosDosFacturas},
          std::pair{"litros en partes", litrosEnPartes}}) {
        documentos.clear();
        EXPECT_EQ(corre(c).join(u'\n').toStdString(), "") << nombre << "\n"
                                                          << DescribeCaso(c) << "\n"
                                                          << documentos.join(u'\n').toStdString();
    }
    for (const auto& [nombre, c] : {std::pair{"devolución", devolucion},
                                    std::pair{"cuota", cuota},
                                    std::pair{"dos notas", dosNotas},
                                    std::pair{"retenida", retenida},
                                    std::pair{"hospedaje", hospedaje},
                                    std::pair{"hospedaje al cliente", hospedajeCliente},
                                    std::pair{"centavo", centavo},
                                    std::pair{"noches devueltas", noches},
                                    std::pair{"parte mínima", parteMinima},
                                    std::pair{"gasolina regalada", gasolinaRegalada},
                                    std::pair{"gasolina regalada global", gasolinaRegaladaGlobal},
                                    std::pair{"gasolina al 80 %", gasolina80},
                                    std::pair{"gasolina al 80 % global", gasolina80Global},
                                    std::pair{"cervezas devueltas", cervezas},
                                    std::pair{"cervezas devueltas global", cervezasGlobal},
                                    std::pair{"cervezas devueltas desglosada", cervezasDesglosada},
                                    std::pair{"gasolina devuelta", gasolinaDevuelta},
                                    std::pair{"noches y más", nochesYMas},
                                    std::pair{"gasolina con retención", gasolinaRetenida},
                                    std::pair{"nota bajo cero", bajoCero}})
        EXPECT_EQ(corre(c).join(u'\n').toStdString(), "") << nombre << "\n" << DescribeCaso(c);
    // Only the note below zero was refused, by the counter that would have saved it.
    EXPECT_EQ(rechazadas, 1);
}

// A line of a hand-made ticket, and a ticket's case: to a customer, or global note by note.
RenglonOraculo renglonDe(const char* clave, double cantidad, double precio, double descuento = 0) {
    RenglonOraculo r;
    r.Clave = QString::fromLatin1(clave);
    r.Nombre = QStringLiteral("Renglón ") + r.Clave;
    r.Cantidad = cantidad;
    r.Precio = precio;
    r.Descuento = descuento;
    return r;
}

CasoOraculo casoDe(int cliente, std::vector<std::vector<RenglonOraculo>> notas) {
    CasoOraculo c;
    c.Cliente = cliente;
    c.Modo = cliente == 0 ? ModoOraculo::GlobalPorNota : ModoOraculo::Cliente;
    c.Notas = std::move(notas);
    return c;
}

// The case with IVA withheld at 10.6667 % and ISR at 10 %.
CasoOraculo conRetenciones(CasoOraculo c) {
    c.RetencionISR = 10;
    c.RetencionIVA = 10.6667;
    return c;
}

// Tickets whose invoice once charged other than the counter, or declared a taxed line untaxed:
// each invoice totals what its note charged to the centavo, with the attributes each case names.
TEST_P(OraculoCfdi, FacturasQueCobranLoQueCobroElMostrador) {
    struct Esperado {
        const char* elemento;
        const char* atributo;
        QStringList valores;
    };
    const auto conIva = [](CasoOraculo c, bool noDesglosar) {
        c.NoDesglosar = noDesglosar;
        return c;
    };
    const struct {
        const char* nombre;
        CasoOraculo caso;
        std::vector<Esperado> esperado;
    } casos[] = {
        // Lodging with its 3 % tax, its price shown with taxes: the tax is declared once.
        {"hospedaje sin desglosar IVA",
         conIva(casoDe(21, {{renglonDe("110", 1, 1000)}}), true),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("1194.80")}},
          {"implocal:TrasladosLocales", "Importe", {QStringLiteral("30")}}}},
        {"hospedaje",
         casoDe(21, {{renglonDe("110", 1, 1000)}}),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("1194.80")}}}},
        // Petrol whose discount left it only its quota, with taxes shown in the price: its
        // concept is the line's amount, not its rounded unit price times the litres.
        {"gasolina al 80 % sin desglosar IVA",
         conIva(casoDe(22, {{renglonDe("101", 1, 10), renglonDe("107", 3.798, 21.01, 80)}}), true),
         {}},
        // A discount line over a drink with its quota per litre, cable at 16 % and exempt books.
        {"descuento sobre refresco, cable y libro",
         casoDe(23, {{renglonDe("106", 2.426, 16.06), renglonDe("119", 2.716, 12.00),
                      renglonDe("104", 4, 249.25), renglonDe("00", 1, -6.26)}}),
         {}},
        // A service with ISR and IVA withheld, its price shown with taxes: the withholdings are
        // taken on the amount before IVA, which is broken out as without "No desglosar IVA".
        {"servicio con retenciones sin desglosar IVA",
         conRetenciones(conIva(casoDe(21, {{renglonDe("116", 1, 1000)}}), true)),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("953.33")}},
          {"cfdi:Concepto", "ObjetoImp", {QStringLiteral("02")}},
          {"cfdi:Traslado", "Importe", {QStringLiteral("160.00"), QStringLiteral("160.00")}},
          {"cfdi:Retencion",
           "Base",
           {QStringLiteral("1000.00"), QStringLiteral("1000.00"), QStringLiteral("<none>"),
            QStringLiteral("<none>")}},
          {"cfdi:Retencion",
           "Importe",
           {QStringLiteral("106.67"), QStringLiteral("100.00"), QStringLiteral("106.67"),
            QStringLiteral("100.00")}}}},
        {"servicio con retenciones",
         conRetenciones(casoDe(21, {{renglonDe("116", 1, 1000)}})),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("953.33")}}}},
        // A generic line with IVA of two centavos, whose IVA rounds to nothing: taxed at its rate,
        // not exempt.
        {"genérico con IVA de dos centavos",
         casoDe(25, {{renglonDe("101", 1, 10), renglonDe("00", 1, 0.02)}}),
         {{"cfdi:Concepto", "ObjetoImp", {QStringLiteral("02"), QStringLiteral("02")}},
          {"cfdi:Traslado",
           "TipoFactor",
           {QStringLiteral("Tasa"), QStringLiteral("Tasa"), QStringLiteral("Tasa")}},
          {"cfdi:Traslado",
           "TasaOCuota",
           {QStringLiteral("0.160000"), QStringLiteral("0.160000"), QStringLiteral("0.160000")}},
          {"cfdi:Traslado",
           "Importe",
           {QStringLiteral("1.60"), QStringLiteral("0.00"), QStringLiteral("1.60")}}}},
        // A taxed good discounted to a centavo bears IVA at its rate, whose amount is nothing.
        {"dulces al 99.99 %",
         casoDe(24, {{renglonDe("101", 1, 110.87, 99.99)}}),
         {{"cfdi:Concepto", "ObjetoImp", {QStringLiteral("02")}},
          {"cfdi:Traslado", "TasaOCuota", {QStringLiteral("0.160000"), QStringLiteral("0.160000")}},
          {"cfdi:Traslado", "Base", {QStringLiteral("0.01"), QStringLiteral("0.01")}},
          {"cfdi:Traslado", "Importe", {QStringLiteral("0.00"), QStringLiteral("0.00")}}}},
        // Note by note, where the IVA and the IEPS at a rate have no cent of room left, the quota's
        // amount closes the total within the limits of its units: one litre of a drink (known to
        // half a litre) a cent up, and petrol at five centilitres two cents down.
        {"cuota que cierra el centavo",
         casoDe(0, {{renglonDe("101", 1, 1.47), renglonDe("116", 3, 933.5), renglonDe("110", 9, 4.455),
                     renglonDe("106", 1, 31.4, 12.5), renglonDe("00", 1, -150.8)}}),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("3156.79")}}}},
        {"cuota que cierra dos centavos",
         casoDe(0, {{renglonDe("102", 3.66, 901.49), renglonDe("107", 0.05, 0.79), renglonDe("117", 1, 28.81),
                     renglonDe("104", 11, 61.23), renglonDe("0", 1, 1356.13), renglonDe("112", 1, 136.815),
                     renglonDe("107", 3.604, 229.24, 99.99)}}),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("5571.76")}}}},
        // Note by note, where no IVA within its limits reaches what the lines charged: the cent
        // goes to the note's amount.
        {"nota cuyo IVA no alcanza el centavo",
         casoDe(0, {{renglonDe("110", 1, 140.145), renglonDe("109", 1, 914.73), renglonDe("101", 12, 73.97),
                     renglonDe("116", 6, 670.61)}}),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("7010.61")}}}},
        {"nota con descuento cuyo IVA pasa el centavo",
         casoDe(0, {{renglonDe("108", 2, 102.46, 5), renglonDe("00", 1, -37.47)}}),
         {{"cfdi:Comprobante", "Total", {QStringLiteral("543.67")}}}},
    };
    for (const auto& k : casos) {
        documentos.clear();
        xmls.clear();
        fueraDeLimites.clear();
        EXPECT_EQ(corre(k.caso).join(u'\n').toStdString(), "") << k.nombre << "\n"
                                                               << DescribeCaso(k.caso) << "\n"
                                                               << documentos.join(u'\n').toStdString();
        EXPECT_EQ(fueraDeLimites.join(u'\n').toStdString(), "") << k.nombre;
        ASSERT_FALSE(xmls.isEmpty()) << k.nombre;
        for (const Esperado& e : k.esperado)
            EXPECT_EQ(
                atributos(xmls.front(), QString::fromLatin1(e.elemento), QString::fromLatin1(e.atributo)),
                e.valores)
                << k.nombre << ": " << e.elemento << " " << e.atributo << "\n"
                << documentos.join(u'\n').toStdString();
    }
}

// Weighed litres at their quota, discounted deep, whose invoice once closed its centavo on a quota
// amount outside the limits of its units at the decimals it was written with, or on an IVA below
// zero: every amount stays within its limits, the IVA base carries the quota as written, and the
// invoice still charges what the notes did wherever those limits leave room for it.
TEST_P(OraculoCfdi, CuotasQueCierranElCentavoDentroDeSusLimites) {
    const auto r = [](const char* clave, double cantidad, double precio, double descuento = 0) {
        return renglonDe(clave, cantidad, precio, descuento);
    };
    const auto modo = [](CasoOraculo c, ModoOraculo m) {
        c.Modo = m;
        return c;
    };
    const auto aCredito = [](CasoOraculo c) {
        c.Parcialidades = true;
        c.Pagos = {0.53, 1};
        return c;
    };
    const struct {
        const char* nombre;
        CasoOraculo caso;
    } casos[] = {
        // Three cash notes: the row's sum goes a centavo down; all of it on 50.464 litres at
        // 6.4555 would be 325.76262, where six decimals admit [325.76712, 325.77358].
        {"global por nota, un centavo abajo",
         casoDe(0, {{r("122", 3.862, 13.58, 99.99), r("119", 58.885, 23.35, 97.99),
                     r("122", 2.313, 12.84, 99.99), r("101", 1, 11.55), r("107", 15.827, 1.825, 99.99)},
                    {r("121", 50.464, 25.43), r("107", 17.512, 20.12, 67.43), r("107", 20.539, 22.23, 100),
                     r("122", 54.148, 1.36, 51.84), r("122", 21.538, 7.14, 58.97)},
                    {r("121", 25.146, 21.92, 96.91), r("121", 24.969, 27.83), r("121", 31.307, 11.83, 81.32),
                     r("119", 17.183, 9.07, 90.74), r("119", 3.03, 27.42, 99.99)}})},
        // A centavo up, past the upper limit of 0.761 litres.
        {"global por nota, un centavo arriba",
         casoDe(0,
                {{r("101", 3, 8.53), r("122", 32.267, 20.025, 83.89), r("107", 41.377, 16.825),
                  r("122", 0.761, 22.35), r("121", 25.301, 1.345)},
                 {r("122", 22.928, 10.58, 89.77), r("122", 31.254, 10.67, 99.99), r("122", 40.816, 20.67)}})},
        // Line by line, to a customer on credit.
        {"al cliente",
         aCredito(casoDe(24, {{r("121", 58.035, 18.59, 84.55), r("122", 6.966, 1.89, 66.95),
                               r("121", 50.222, 26.56), r("107", 44.659, 16.7)},
                              {r("107", 24.216, 8.885, 99.99), r("121", 9.351, 13.35), r("121", 25, 21.53),
                               r("122", 37.576, 18.915, 61.59), r("107", 36.213, 29.975, 55.89)},
                              {r("107", 53.181, 7.01, 68.42)}}))},
        // Global line by line.
        {"global desglosada", modo(casoDe(0, {{r("101", 2, 27.08, 99.99), r("107", 16.122, 0.77, 55.45)},
                                              {r("122", 53.491, 14.82, 53.2), r("121", 40.999, 25.99, 100),
                                               r("107", 1.115, 11.56, 78.68), r("122", 47.625, 26.37, 100),
                                               r("121", 41.464, 20.42, 100)},
                                              {r("101", 2, 3.9), r("122", 38.87, 6.405),
                                               r("121", 8.857, 29.3, 100), r("101", 3, 19.855, 47.84)}}),
                                   ModoOraculo::GlobalDesglosada)},
        // The IVA on a fraction of a centavo of quota, which the pass once took to -0.01.
        {"IVA de una fracción de centavo",
         modo(casoDe(0, {{r("122", 54.218, 6.93, 99.99), r("107", 58.673, 25.1, 84.15)},
                         {r("107", 1.215, 12.86, 99.99), r("121", 8.853, 9.74, 43.45),
                          r("107", 22.127, 0.9, 46.33)},
                         {r("122", 39.25, 9.44), r("107", 31.344, 5.585, 88.8),
                          r("107", 20.724, 14.09, 97.73)}}),
              ModoOraculo::GlobalDesglosada)},
        // A quota of under a centavo that could land on a whole 0.00, but for its IVA's base,
        // which may not be nothing.
        {"cuota que no lleva su base a cero",
         modo(casoDe(0, {{r("107", 6.246, 20.745, 72.84), r("121", 9.781, 3.17, 99.99),
                          r("122", 7.613, 23.9, 75.17), r("121", 12.461, 27.72, 93.57),
                          r("121", 2.811, 25.58, 54.38)},
                         {r("122", 10.562, 7.82, 56.64), r("101", 1, 12.665), r("101", 3, 10.36, 88.76),
                          r("122", 8.843, 2.3, 52.68), r("121", 28.148, 17.63, 68.14)}}),
              ModoOraculo::GlobalDesglosada)},
        // Litres discounted down to an IVA of less than half a cent, which has no row: their quota
        // may not move without it.
        {"cuota sin renglón de IVA", [&] {
             CasoOraculo c = casoDe(0, {{r("107", 32.659, 6.235, 51.9), r("107", 0.822, 12.82, 99.99)}});
             c.IVAConf = 8;
             return c;
         }()},
    };
    for (const auto& k : casos) {
        documentos.clear();
        EXPECT_EQ(corre(k.caso).join(u'\n').toStdString(), "") << k.nombre << "\n"
                                                               << DescribeCaso(k.caso) << "\n"
                                                               << documentos.join(u'\n').toStdString();
    }
}

// An invoice paid in three instalments whose second receipt the authority cancels and whose
// payment the counter undoes: the payment made again gets the next instalment number, not the
// third one a live receipt holds.
TEST_P(OraculoCfdi, ParcialidadNuevaTrasUnReciboCancelado) {
    CasoOraculo c = casoDe(22, {{renglonDe("104", 1, 475.03)}});
    c.Parcialidades = true;
    std::vector<int> notas = {vende(c, c.Notas.front())};
    ASSERT_NE(notas.front(), 0);
    QStringList fallas;
    ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
    const QList<int> creditos = creditosDe(*ctx, notas);
    std::vector<Recibo> hechos;
    for (double cantidad : {100.00, 50.55, 324.48}) {
        const auto r = abona(c, creditos, cantidad, fallas);
        ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
        hechos.push_back(*r);
    }
    EXPECT_EQ(
        atributo(hechos[2].Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("NumParcialidad")),
        QStringLiteral("3"));
    cancela(hechos[1]);
    EXPECT_DOUBLE_EQ(TCredito(*ctx).SaldoNotas(creditos), 50.55);
    const auto otra = abona(c, creditos, 50.55, fallas);
    ASSERT_TRUE(otra);
    EXPECT_EQ(
        atributo(otra->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("NumParcialidad")),
        QStringLiteral("4"));
    EXPECT_EQ(atributo(otra->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpSaldoAnt")),
              QStringLiteral("50.55"));
    EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
}

// A note on credit invoiced to be paid in instalments, one of its goods given back at the counter
// afterwards: the credit goes down, the invoice does not (its credit note settles that part). Each
// receipt states the money received, and the balances go down by it, on paper too.
TEST_P(OraculoCfdi, LosRecibosTrasUnaDevolucionDeclaranLoRecibido) {
    CasoOraculo c = casoDe(22, {{renglonDe("101", 2, 100), renglonDe("116", 1, 50)}});
    c.Parcialidades = true;
    const std::vector<int> notas = {vende(c, c.Notas.front())};
    ASSERT_NE(notas.front(), 0);
    QStringList fallas;
    ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
    const QList<int> creditos = creditosDe(*ctx, notas);
    TCredito credito(*ctx);
    EXPECT_DOUBLE_EQ(credito.SaldoNotas(creditos), 290.00);
    const auto renglon =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :nota AND Codigo = 116"),
              {{QStringLiteral("nota"), notas.front()}});
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).DevolverProducto(renglon.toInt(), 1));
    EXPECT_TRUE(
        dialogos.messages().join(u'\n').contains(QStringLiteral("no olvides hacer la factura de egreso")));
    EXPECT_DOUBLE_EQ(credito.SaldoNotas(creditos), 232.00);

    std::vector<Recibo> hechos;
    for (double cantidad : {100.00, 132.00}) {
        const auto r = abona(c, creditos, cantidad, fallas);
        ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
        hechos.push_back(*r);
    }
    EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
    const auto dr = [](const Recibo& r, const char* a) {
        return atributo(r.Xml, QStringLiteral("pago20:DoctoRelacionado"), QString::fromLatin1(a));
    };
    const struct {
        const char *monto, *anterior, *insoluto;
    } esperados[] = {{"100.00", "290.00", "190.00"}, {"132.00", "190.00", "58.00"}};
    for (size_t i = 0; i < hechos.size(); ++i) {
        const Recibo& r = hechos[i];
        EXPECT_EQ(atributo(r.Xml, QStringLiteral("pago20:Pago"), QStringLiteral("Monto")),
                  QLatin1String(esperados[i].monto));
        EXPECT_EQ(dr(r, "ImpPagado"), QLatin1String(esperados[i].monto));
        EXPECT_EQ(dr(r, "ImpSaldoAnt"), QLatin1String(esperados[i].anterior));
        EXPECT_EQ(dr(r, "ImpSaldoInsoluto"), QLatin1String(esperados[i].insoluto));
        EXPECT_EQ(dr(r, "NumParcialidad"), QString::number(i + 1));
        // The printed receipt reads the stored one.
        const platform::report::ReportData d = DatosReciboPagos(*ctx, r.Folio, {}, {});
        const platform::report::Dataset* k = d.dataset(QStringLiteral("DSKardexCFDIPagos"));
        ASSERT_TRUE(k) << r.Folio.toStdString();
        ASSERT_EQ(k->rowCount(), 1);
        EXPECT_EQ(TextoImporte(k->value(0, QStringLiteral("ImpPago")).toDouble()),
                  QLatin1String(esperados[i].monto));
        EXPECT_EQ(TextoImporte(k->value(0, QStringLiteral("ImpSaldoInsoluto")).toDouble()),
                  QLatin1String(esperados[i].insoluto));
    }
}

// A prompt-payment discount on the credit of notes invoiced to be paid in instalments: what the
// customer owes goes down by what the discount took in the invoice's terms, each receipt states
// the money received, and what the discount took stays open on the invoice for its credit note.
TEST_P(OraculoCfdi, LosRecibosTrasUnDescuentoDeclaranLoRecibido) {
    const struct {
        const char* nombre;
        CasoOraculo caso;
        std::vector<double> descuentos; // percent off each note's credit
        double adeudo;                  // what the credits owe after them
        std::vector<double> pagos;
        std::vector<const char*> montos, insolutos;
        bool sinFacturado = false; // its invoiced amount dropped and worked out as the update does
    } casos[] = {
        {"servicio con retenciones",
         conRetenciones(casoDe(21, {{renglonDe("116", 1, 1000)}})),
         {10},
         858.00,
         {400, 458},
         {"400.00", "458.00"},
         {"553.33", "95.33"}},
        {"dos servicios con retenciones",
         conRetenciones(casoDe(23, {{renglonDe("116", 1, 1000)}, {renglonDe("116", 1, 500)}})),
         {10, 0},
         1624.00,
         {600, 1024},
         {"493.10", "841.57"},
         {"936.90", "95.33"}},
        {"sin retenciones",
         casoDe(22, {{renglonDe("116", 1, 1000)}}),
         {10},
         1044.00,
         {500, 544},
         {"500.00", "544.00"},
         {"660.00", "116.00"}},
        {"servicio con retenciones, facturado antes de guardar lo facturado",
         conRetenciones(casoDe(21, {{renglonDe("116", 1, 1000)}})),
         {10},
         858.00,
         {400, 458},
         {"400.00", "458.00"},
         {"553.33", "95.33"},
         true},
        {"dos servicios con retenciones, facturados antes de guardar lo facturado",
         conRetenciones(casoDe(23, {{renglonDe("116", 1, 1000)}, {renglonDe("116", 1, 500)}})),
         {10, 0},
         1624.00,
         {600, 1024},
         {"493.10", "841.57"},
         {"936.90", "95.33"},
         true},
        {"un centavo", casoDe(24, {{renglonDe("101", 1, 1)}}), {1}, 1.15, {1.15}, {"1.15"}, {"0.01"}},
        {"un centavo en una de dos notas",
         casoDe(25, {{renglonDe("101", 1, 1)}, {renglonDe("101", 1, 1)}}),
         {1, 0},
         2.31,
         {2.31},
         {"2.31"},
         {"0.01"}},
        {"un centavo en cada una de dos notas",
         casoDe(25, {{renglonDe("101", 1, 1)}, {renglonDe("101", 1, 1)}}),
         {1, 1},
         2.30,
         {2.30},
         {"2.30"},
         {"0.02"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        CasoOraculo c = k.caso;
        c.Parcialidades = true;
        c.DescuentosTrasFactura = k.descuentos;
        c.SinCantidadFacturada = k.sinFacturado;
        std::vector<int> notas;
        for (const auto& renglones : c.Notas)
            notas.push_back(vende(c, renglones));
        QStringList fallas;
        ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
        if (k.sinFacturado) {
            for (int nota : notas)
                sql(QStringLiteral(
                        "UPDATE Tbl_App_Credito SET CantidadFacturada = NULL WHERE Documento = :nota"),
                    {{QStringLiteral("nota"), nota}});
            CompletaCantidadFacturada(ctx->cnn);
        }
        const std::map<QString, qint64> facturado = creditosFacturados(notas);
        tomado.clear();
        fallas << descuentaTrasFacturar(c, notas);
        const QList<int> creditos = creditosDe(*ctx, notas);
        EXPECT_EQ(TextoImporte(TCredito(*ctx).SaldoNotas(creditos)), TextoImporte(k.adeudo));
        std::vector<Recibo> hechos;
        for (double cantidad : k.pagos) {
            const auto r = abona(c, creditos, cantidad, fallas);
            ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
            hechos.push_back(*r);
        }
        fallas << revisaAbierto(notas, facturado);
        EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
        for (size_t i = 0; i < hechos.size(); ++i) {
            const QByteArray& xml = hechos[i].Xml;
            EXPECT_EQ(atributo(xml, QStringLiteral("pago20:Pago"), QStringLiteral("Monto")),
                      QLatin1String(k.montos[i]));
            EXPECT_EQ(atributo(xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpPagado")),
                      QLatin1String(k.montos[i]));
            EXPECT_EQ(
                atributo(xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpSaldoInsoluto")),
                QLatin1String(k.insolutos[i]));
        }
    }
}

// Goods given back just before their note is invoiced, at the same second as the invoice or on a
// till whose clock runs a minute ahead, are off the invoice, whose receipts settle it; goods given
// back after it on a till a minute behind stay open for its credit note. A credit stored before
// the invoiced amount was kept is read as it always was.
TEST_P(OraculoCfdi, LaDevolucionVaAntesODespuesDeLaFacturaComoSeGuardo) {
    const struct {
        const char* nombre;
        int desfase;
        bool antes;
        std::vector<double> pagos;
        std::vector<const char*> anteriores, insolutos;
        bool guardadoAntes = false;
    } casos[] = {
        {"guardado antes, después", 0, false, {100, 74}, {"290.00", "190.00"}, {"190.00", "116.00"}, true},
        {"en el mismo segundo, antes", 0, true, {100, 74}, {"174.00", "74.00"}, {"74.00", "0.00"}},
        {"con el reloj un minuto adelante, antes",
         60,
         true,
         {100, 74},
         {"174.00", "74.00"},
         {"74.00", "0.00"}},
        {"con el reloj un minuto atrás, después",
         -60,
         false,
         {100, 74},
         {"290.00", "190.00"},
         {"190.00", "116.00"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        CasoOraculo c = casoDe(22, {{renglonDe("101", 2, 100), renglonDe("116", 1, 50)}});
        c.Parcialidades = true;
        const std::vector<int> notas = {vende(c, c.Notas.front())};
        ASSERT_NE(notas.front(), 0);
        if (k.antes) {
            ASSERT_TRUE(devuelveConDesfase(notas.front(), k.desfase));
        }
        QStringList fallas;
        ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
        if (!k.antes) {
            ASSERT_TRUE(devuelveConDesfase(notas.front(), k.desfase, true));
        }
        if (k.guardadoAntes)
            platform::db::exec(ctx->cnn,
                               QStringLiteral("UPDATE Tbl_App_Credito SET CantidadFacturada = NULL WHERE "
                                              "Documento = :nota"),
                               {{QStringLiteral("nota"), notas.front()}});
        const QList<int> creditos = creditosDe(*ctx, notas);
        for (size_t i = 0; i < k.pagos.size(); ++i) {
            const auto r = abona(c, creditos, k.pagos[i], fallas);
            ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
            const auto dr = [&](const char* a) {
                return atributo(r->Xml, QStringLiteral("pago20:DoctoRelacionado"), QString::fromLatin1(a));
            };
            EXPECT_EQ(atributo(r->Xml, QStringLiteral("pago20:Pago"), QStringLiteral("Monto")),
                      TextoImporte(k.pagos[i]));
            EXPECT_EQ(dr("ImpSaldoAnt"), QLatin1String(k.anteriores[i]));
            EXPECT_EQ(dr("ImpSaldoInsoluto"), QLatin1String(k.insolutos[i]));
        }
        EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
    }
}

// "Cancelar Pago" on a receipt archives it and keeps its payment; the same payment invoiced again
// is the same instalment: number 1 again, with the same balances.
TEST_P(OraculoCfdi, UnReciboQueReemplazaAOtroConservaSuParcialidad) {
    CasoOraculo c = casoDe(22, {{renglonDe("104", 1, 475.03)}});
    c.Parcialidades = true;
    const std::vector<int> notas = {vende(c, c.Notas.front())};
    ASSERT_NE(notas.front(), 0);
    QStringList fallas;
    ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
    const auto r = abona(c, creditosDe(*ctx, notas), 100.00, fallas);
    ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
    EXPECT_EQ(atributo(r->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("NumParcialidad")),
              QStringLiteral("1"));
    const auto otro = reemplaza(*r, fallas);
    ASSERT_TRUE(otro) << fallas.join(u'\n').toStdString();
    EXPECT_NE(otro->Folio, r->Folio);
    EXPECT_EQ(
        atributo(otro->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("NumParcialidad")),
        QStringLiteral("1"));
    EXPECT_EQ(atributo(otro->Xml, QStringLiteral("pago20:Pago"), QStringLiteral("Monto")),
              QStringLiteral("100.00"));
    EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
    // The next payment is the second instalment.
    const auto siguiente = abona(c, creditosDe(*ctx, notas), 50.00, fallas);
    ASSERT_TRUE(siguiente) << fallas.join(u'\n').toStdString();
    EXPECT_EQ(
        atributo(siguiente->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("NumParcialidad")),
        QStringLiteral("2"));
}

// Credit stories of goods with IEPS at a rate, lodging and quotas, discounted before and after the
// invoice, given back in part, invoiced in 4.0 or 3.2, cancelled and invoiced again: every invoice
// charges what its notes did and every debt is the discounted charge.
TEST_P(OraculoCfdi, HistoriasDeCreditoConCadaImpuesto) {
    recorre(entorno("QUVO_ORACULO_CASOS", GetParam() == Engine::SQLite ? 200 : 40), false, GeneraCasoCredito);
}

// Credits that returns and discounts took down in their own terms, invoiced again (cancelled at
// issue or after a payment) to a total a cent away: the credit owes the new invoice, so its
// receipts state what was paid and it closes with the last one.
TEST_P(OraculoCfdi, UnCreditoFacturadoDeNuevoDebeLaFacturaAlCentavo) {
    for (const auto& [semilla, caso] : {std::pair{20261201u, 39}, std::pair{1u, 9}, std::pair{4242u, 40},
                                        std::pair{4242u, 101}, std::pair{31337u, 16}}) {
        documentos.clear();
        xmls.clear();
        fueraDeLimites.clear();
        const CasoOraculo c = GeneraCasoCredito(semilla, caso);
        EXPECT_EQ(corre(c).join(u'\n').toStdString(), "") << DescribeCaso(c) << "\n"
                                                          << documentos.join(u'\n').toStdString();
    }
}

// The same tickets invoiced in 3.2: taxes by rate and quota, totals that are what the notes charged.
TEST_P(OraculoCfdi, Facturas32DeTicketsAlAzarCumplenConElSat) {
    const int casos = entorno("QUVO_ORACULO_CASOS", GetParam() == Engine::SQLite ? 200 : 40);
    recorre(casos, true);
    std::cout << "Facturas 3.2 revisadas por el oráculo en "
              << (GetParam() == Engine::SQLite ? "SQLite" : "PostgreSQL") << ": " << revisadas32 << " de "
              << casos << " casos\n";
    EXPECT_GT(revisadas32, 0);
}

// 3.2 invoices of tickets with every kind of tax row: rates of one tax side by side, quotas,
// the lodging tax, discounts and goods given back.
TEST_P(OraculoCfdi, Tickets32DeCadaImpuesto) {
    const auto renglon = [](const char* clave, double cantidad, double precio) {
        RenglonOraculo r;
        r.Clave = QString::fromLatin1(clave);
        r.Nombre = QStringLiteral("Renglón ") + r.Clave;
        r.Cantidad = cantidad;
        r.Precio = precio;
        return r;
    };
    const auto caso = [](int cliente, std::vector<std::vector<RenglonOraculo>> notas) {
        CasoOraculo c;
        c.Cliente = cliente;
        c.Modo = cliente == 0 ? ModoOraculo::GlobalPorNota : ModoOraculo::Cliente;
        c.Notas = std::move(notas);
        return c;
    };
    // The second note is sold at IVA 8 %, which a key with the border-zone stimulus keeps.
    const CasoOraculo dosTasas =
        caso(21, {{renglon("116", 1, 100), renglon("101", 1, 10)}, {renglon("116", 1, 100)}});
    const CasoOraculo tequilaYCerveza = caso(22, {{renglon("111", 1, 100), renglon("105", 1, 100)}});
    const CasoOraculo gasolina = caso(23, {{renglon("101", 1, 100), renglon("107", 2, 23)}});
    CasoOraculo cuotasYTasas = caso(0, {{renglon("106", 2, 20), renglon("107", 1.5, 22.4)},
                                        {renglon("105", 3, 27.53), renglon("109", 1, 15.5)}});
    cuotasYTasas.IVAConf = 8;
    const CasoOraculo hospedaje =
        caso(24, {{renglon("110", 2, 50), renglon("115", 2, 400), renglon("00", 1, -150)}});
    const CasoOraculo devolucion =
        caso(25, {{renglon("105", 6, 27.53), renglon("105", 2, -27.53), renglon("111", -1, 80)}});
    // A discount of a few cents, whose IVA alone reads as 16.7 %.
    const CasoOraculo centavos =
        caso(0, {{renglon("102", 3.243, 2.255), renglon("101", 9, 1.92), renglon("00", 1, -0.3)}});
    // Litres by weight: the line keeps its quota whole, the ticket charges it to the cent.
    const CasoOraculo litros = caso(21, {{renglon("107", 0.971, 456.87), renglon("107", 2.686, 6),
                                          renglon("106", 1, 18.005), renglon("101", 1, 10)}});
    // At the border rate, goods without the stimulus and a discount at the note's rate.
    CasoOraculo frontera = caso(22, {{renglon("101", 1, 245.73), renglon("00", 1, -14.7)}});
    frontera.IVAConf = 8;
    // Petrol discounted past its price before taxes: its quota's row keeps a rate on the goods.
    const auto gasolinaDescontada = [&](double descuento) {
        return conDescuento(renglon("107", 2, 23), descuento);
    };
    const CasoOraculo gasolina80 = caso(23, {{renglon("101", 1, 100), gasolinaDescontada(80)}});
    const CasoOraculo gasolina9999 = caso(21, {{renglon("101", 1, 100), gasolinaDescontada(99.99)}});
    const CasoOraculo gasolina80Global =
        caso(0, {{renglon("101", 1, 100), gasolinaDescontada(80), renglon("107", 1.5, 22.4)}});
    // Two quotas both left alone by their discounts: one row at the rate of goods all quota.
    const CasoOraculo dosCuotasSolas = caso(
        0, {{renglon("101", 1, 100), gasolinaDescontada(99.99), conDescuento(renglon("106", 3, 20), 99.99)}});
    for (const auto& [nombre, c] :
         {std::pair{"gasolina al 80 %", gasolina80}, std::pair{"gasolina al 99.99 %", gasolina9999},
          std::pair{"gasolina al 80 % global", gasolina80Global},
          std::pair{"dos cuotas solas en global", dosCuotasSolas}, std::pair{"IVA al 16 y al 8", dosTasas},
          std::pair{"tequila y cerveza", tequilaYCerveza}, std::pair{"gasolina con cuota", gasolina},
          std::pair{"cuotas y tasas en global", cuotasYTasas},
          std::pair{"hospedaje con descuento", hospedaje}, std::pair{"devoluciones", devolucion},
          std::pair{"descuento de centavos", centavos}, std::pair{"litros por peso", litros},
          std::pair{"frontera", frontera}}) {
        documentos.clear();
        EXPECT_EQ(corre32(c).join(u'\n').toStdString(), "") << nombre << "\n"
                                                            << DescribeCaso(c) << "\n"
                                                            << documentos.join(u'\n').toStdString();
    }
}

// A prompt-payment discount on a credit before its note is invoiced, or between the cancellation
// of its invoice and the next one: the invoice charges the note as discounted, in 4.0 and in 3.2,
// and its credit never goes back up; the customer does not pay the discount back.
TEST_P(OraculoCfdi, UnDescuentoAntesDeFacturarLlegaALaFactura) {
    const CasoOraculo martillos = casoDe(22, {{renglonDe("101", 2, 100), renglonDe("116", 1, 50)}});
    const CasoOraculo servicio = conRetenciones(casoDe(21, {{renglonDe("116", 1, 1000)}}));
    const struct {
        const char* nombre;
        CasoOraculo caso;
        bool cancelada; // the discount comes between a cancelled invoice and the next one
        bool version32;
        double subtotal, total, adeudo;
    } casos[] = {
        {"sin retenciones", martillos, false, false, 225, 261, 261},
        {"con retenciones", servicio, false, false, 900, 858, 858},
        {"sin retenciones, tras cancelar la factura", martillos, true, false, 225, 261, 261},
        {"con retenciones, tras cancelar la factura", servicio, true, false, 900, 858, 858},
        {"sin retenciones en 3.2", martillos, false, true, 225, 261, 261},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        CasoOraculo c = k.caso;
        c.Parcialidades = true;
        const std::vector<int> notas = {vende(c, c.Notas.front())};
        ASSERT_GT(notas.front(), 0);
        QStringList fallas;
        if (k.cancelada) {
            ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
            cancelaFacturas(c, notas);
            ASSERT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = :nota"),
                            {{QStringLiteral("nota"), notas.front()}})
                          .toString(),
                      QStringLiteral("0"));
        }
        const qint64 adeudoAntes = saldoCredito(notas.front());
        fallas << descuenta({10}, notas);
        QByteArray xml;
        if (k.version32) {
            const TResultadoEmision r = emite32(c, notas);
            ASSERT_EQ(r.Fin, TFinEmision::Emitida) << r.Mensaje.toStdString();
            xml = r.Factura.Xml;
            EXPECT_DOUBLE_EQ(
                atributo(xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("subTotal")).toDouble(),
                k.subtotal);
            EXPECT_DOUBLE_EQ(
                atributo(xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("total")).toDouble(),
                k.total);
        } else {
            xmls.clear();
            ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
            xml = xmls.back();
            EXPECT_DOUBLE_EQ(
                atributo(xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("SubTotal")).toDouble(),
                k.subtotal);
            EXPECT_DOUBLE_EQ(
                atributo(xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Total")).toDouble(),
                k.total);
        }
        EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
        EXPECT_LE(saldoCredito(notas.front()), adeudoAntes);
        if (!k.cancelada) {
            EXPECT_EQ(saldoCredito(notas.front()), std::llround(k.adeudo * 100));
        }
    }
}

// Goods given back after a PPD invoice with withholdings take off the credit their part of the
// invoice, as a discount does: the rest of their price stays open on the invoice for its credit
// note, and the receipt that pays the credit settles what the customer owes, no more.
TEST_P(OraculoCfdi, UnaDevolucionTrasUnaFacturaConRetencionesBajaSuParte) {
    CasoOraculo c = conRetenciones(casoDe(21, {{renglonDe("101", 2, 100), renglonDe("116", 1, 50)}}));
    c.Parcialidades = true;
    const std::vector<int> notas = {vende(c, c.Notas.front())};
    ASSERT_GT(notas.front(), 0);
    QStringList fallas;
    ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
    EXPECT_EQ(saldoCredito(notas.front()), 23834);
    const auto renglon =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :nota AND Codigo = 116"),
              {{QStringLiteral("nota"), notas.front()}});
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).DevolverProducto(renglon.toInt(), 1));
    dialogos.clearAnswers();
    // 50.00 + 8.00 of IVA − 5.33 of IVA and 5.00 of ISR withheld.
    EXPECT_EQ(saldoCredito(notas.front()), 23834 - 4767);
    const QList<int> creditos = creditosDe(*ctx, notas);
    const auto r = abona(c, creditos, 190.67, fallas);
    ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
    EXPECT_EQ(atributo(r->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpPagado")),
              QStringLiteral("190.67"));
    EXPECT_EQ(atributo(r->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpSaldoInsoluto")),
              QStringLiteral("47.67"));
    EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
}

// A return or a discount another till makes while a note invoiced alone is being stamped stays
// once the invoice is stored: the credit owes what the note now charges, in the invoice's terms,
// and what the invoice charged of it stays open for a credit note.
TEST_P(OraculoCfdi, LoQueOtraCajaCambiaMientrasSeTimbraSeQueda) {
    const struct {
        const char* nombre;
        bool devolucion; // else a 10 % discount
        qint64 adeudo;
    } casos[] = {{"devolución de una pieza", true, 11600}, {"descuento del 10 %", false, 20880}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        CasoOraculo c = casoDe(22, {{renglonDe("116", 2, 100)}});
        c.Parcialidades = true;
        const std::vector<int> notas = {vende(c, c.Notas.front())};
        ASSERT_GT(notas.front(), 0);
        ASSERT_EQ(saldoCredito(notas.front()), 23200);
        // The other till works on its own session while the provider stamps.
        std::unique_ptr<TContexto> otra = instalacion->abrir();
        otra->ConfUsuario = 1;
        bool hecho = false;
        mientrasTimbra = [&] {
            if (hecho)
                return;
            hecho = true;
            if (k.devolucion) {
                const auto renglon =
                    valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :nota"),
                          {{QStringLiteral("nota"), notas.front()}});
                dialogos.queueYes();
                EXPECT_TRUE(TCancelaciones(*otra).DevolverProducto(renglon.toInt(), 1));
                dialogos.clearAnswers();
            } else {
                insertar(otra->cnn, QStringLiteral("Tbl_App_Descuentos"),
                         {{QStringLiteral("Id"), 950},
                          {QStringLiteral("Nombre"), QStringLiteral("Pronto pago")},
                          {QStringLiteral("Descuento"), 10.0}});
                TCredito(*otra).Descuento(creditosDe(*otra, notas).front(), 950);
            }
        };
        QStringList fallas;
        factura(c, notas, false, fallas);
        mientrasTimbra = nullptr;
        ASSERT_TRUE(hecho);
        EXPECT_EQ(saldoCredito(notas.front()), k.adeudo);
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CantidadFacturada FROM Tbl_App_Credito WHERE "
                                              "Documento = :nota"),
                               {{QStringLiteral("nota"), notas.front()}})
                             .toDouble(),
                         232.00);
        // Paid in full, the invoice keeps open what the other till took off its note.
        const auto r = abona(c, creditosDe(*ctx, notas), static_cast<double>(k.adeudo) / 100, fallas);
        ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
        EXPECT_EQ(
            atributo(r->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpSaldoInsoluto")),
            TextoImporte(232.00 - static_cast<double>(k.adeudo) / 100));
    }
}

// A credit whose invoiced amount was never kept (invoiced before it was, or restored) gets it
// from its invoice as the update and the restore work it out: a later discount takes its part of
// the invoice, and no receipt states a balance below zero whatever amount is stored.
TEST_P(OraculoCfdi, UnCreditoSinLoFacturadoLoTomaDeSuFactura) {
    CasoOraculo c = conRetenciones(casoDe(21, {{renglonDe("116", 1, 1000)}}));
    c.Parcialidades = true;
    const std::vector<int> notas = {vende(c, c.Notas.front())};
    QStringList fallas;
    ASSERT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
    const Params id{{QStringLiteral("nota"), notas.front()}};
    sql(QStringLiteral("UPDATE Tbl_App_Credito SET CantidadFacturada = NULL WHERE Documento = :nota"), id);
    CompletaCantidadFacturada(ctx->cnn);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT CantidadFacturada FROM Tbl_App_Credito WHERE Documento = :nota"), id)
            .toDouble(),
        953.33);
    fallas << descuenta({10}, notas);
    EXPECT_EQ(saldoCredito(notas.front()), 95333 - 9533);

    // Stored as nothing, the invoiced amount still gives no balance below zero.
    sql(QStringLiteral("UPDATE Tbl_App_Credito SET CantidadFacturada = 0 WHERE Documento = :nota"), id);
    const auto r = abona(c, creditosDe(*ctx, notas), 310.00, fallas);
    ASSERT_TRUE(r) << fallas.join(u'\n').toStdString();
    EXPECT_FALSE(
        atributo(r->Xml, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpSaldoInsoluto"))
            .startsWith(u'-'));
}

// A credit invoiced in 3.2 is kept as in 4.0: the credit owes the invoice's total, its
// withholdings off, and its payments get receipts stating that invoice's own total; one issued to be
// paid at once is refused a receipt, saying why.
TEST_P(OraculoCfdi, UnCreditoFacturadoEn32SeCobraComoEn40) {
    const CasoOraculo servicio = casoDe(21, {{renglonDe("116", 1, 1000)}});
    const struct {
        const char* nombre;
        CasoOraculo caso;
        bool parcialidades;
        qint64 adeudo;
        double abono;
        const char *anterior, *pagado, *insoluto; // the receipt's; null: refused
    } casos[] = {
        {"con retenciones", conRetenciones(servicio), true, 95333, 953.33, "953.33", "953.33", "0.00"},
        {"sin retenciones", servicio, true, 116000, 500, "1160.00", "500.00", "660.00"},
        {"en una sola exhibición", servicio, false, 116000, 500, nullptr, nullptr, nullptr},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        CasoOraculo c = k.caso;
        c.Parcialidades = true;
        const std::vector<int> notas = {vende(c, c.Notas.front())};
        ASSERT_GT(notas.front(), 0);
        CasoOraculo facturado = c;
        facturado.Parcialidades = k.parcialidades;
        const TResultadoEmision r = emite32(facturado, notas);
        ASSERT_EQ(r.Fin, TFinEmision::Emitida) << r.Mensaje.toStdString();
        FacturaRevisada revisada;
        revisada.Total =
            atributo(r.Factura.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("total")).toDouble();
        facturas[r.UUID] = revisada;
        EXPECT_EQ(saldoCredito(notas.front()), k.adeudo);
        QStringList fallas;
        const auto recibo = abona(c, creditosDe(*ctx, notas), k.abono, fallas);
        if (!k.anterior) {
            EXPECT_FALSE(recibo);
            EXPECT_TRUE(
                fallas.join(u'\n').contains(QString::fromUtf8("se emitió en una sola exhibición (PUE)")))
                << fallas.join(u'\n').toStdString();
            continue;
        }
        ASSERT_TRUE(recibo) << fallas.join(u'\n').toStdString();
        EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
        const auto dr = [&](const char* a) {
            return atributo(recibo->Xml, QStringLiteral("pago20:DoctoRelacionado"), QString::fromLatin1(a));
        };
        EXPECT_EQ(dr("IdDocumento"), r.UUID);
        EXPECT_EQ(dr("ImpSaldoAnt"), QString::fromLatin1(k.anterior));
        EXPECT_EQ(dr("ImpPagado"), QString::fromLatin1(k.pagado));
        EXPECT_EQ(dr("ImpSaldoInsoluto"), QString::fromLatin1(k.insoluto));
        EXPECT_EQ(atributo(recibo->Xml, QStringLiteral("pago20:Pago"), QStringLiteral("Monto")),
                  QString::fromLatin1(k.pagado));
    }
}

// A 3.2 invoice stored when the credit was left at the charge, withholdings on: the update's fill
// lowers it to the invoice's total as the store now does, beside the amount it keeps as invoiced.
TEST_P(OraculoCfdi, ElLlenadoBajaAlTotalUnCreditoQueUnaFactura32DejoEnLoCobrado) {
    CasoOraculo c = conRetenciones(casoDe(21, {{renglonDe("116", 1, 1000)}}));
    c.Parcialidades = true;
    const std::vector<int> notas = {vende(c, c.Notas.front())};
    ASSERT_GT(notas.front(), 0);
    const TResultadoEmision r = emite32(c, notas);
    ASSERT_EQ(r.Fin, TFinEmision::Emitida) << r.Mensaje.toStdString();
    const Params id{{QStringLiteral("nota"), notas.front()}};
    sql(QStringLiteral(
            "UPDATE Tbl_App_Credito SET Cantidad = 1160, Saldo = 1160, CantidadFacturada = NULL WHERE "
            "Documento = :nota"),
        id);
    CompletaCantidadFacturada(ctx->cnn);
    EXPECT_EQ(saldoCredito(notas.front()), 95333);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Credito WHERE Documento = :nota"), id).toDouble(),
        953.33);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT CantidadFacturada FROM Tbl_App_Credito WHERE Documento = :nota"), id)
            .toDouble(),
        953.33);
}

// Invoice, cancellation, a 10 % discount and a new invoice of a credit with withholdings: the
// discount takes its part in the terms of the cancelled invoice (95.33, not 116.00), whether the
// credit kept its invoiced amount or the update's fill worked it out after the cancellation, and
// the credit ends at the new invoice's total, in 4.0 and in 3.2.
TEST_P(OraculoCfdi, UnCreditoDeFacturaCanceladaSeDescuentaEnSusTerminos) {
    for (const bool version32 : {false, true})
        for (const bool sinFacturado : {false, true}) {
            SCOPED_TRACE(std::string(version32 ? "3.2" : "4.0") + (sinFacturado ? ", sin lo facturado" : ""));
            CasoOraculo c = conRetenciones(casoDe(21, {{renglonDe("116", 1, 1000)}}));
            c.Parcialidades = true;
            const std::vector<int> notas = {vende(c, c.Notas.front())};
            ASSERT_GT(notas.front(), 0);
            const Params id{{QStringLiteral("nota"), notas.front()}};
            const auto emite = [&]() -> double {
                QStringList fallas;
                if (version32) {
                    const TResultadoEmision r = emite32(c, notas);
                    EXPECT_EQ(r.Fin, TFinEmision::Emitida) << r.Mensaje.toStdString();
                    return atributo(r.Factura.Xml, QStringLiteral("cfdi:Comprobante"),
                                    QStringLiteral("total"))
                        .toDouble();
                }
                xmls.clear();
                EXPECT_TRUE(factura(c, notas, false, fallas)) << fallas.join(u'\n').toStdString();
                EXPECT_EQ(fallas.join(u'\n').toStdString(), "");
                return xmls.isEmpty() ? 0
                                      : atributo(xmls.back(), QStringLiteral("cfdi:Comprobante"),
                                                 QStringLiteral("Total"))
                                            .toDouble();
            };
            EXPECT_DOUBLE_EQ(emite(), 953.33);
            EXPECT_EQ(saldoCredito(notas.front()), 95333);
            // Without its invoiced amount, the update works it out while the invoice is cancelled.
            c.SinCantidadFacturada = sinFacturado;
            cancelaFacturas(c, notas);
            EXPECT_EQ(
                valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = :nota"), id).toString(),
                QStringLiteral("0"));
            EXPECT_EQ(descuenta({10}, notas).join(u'\n').toStdString(), "");
            EXPECT_EQ(saldoCredito(notas.front()), 95333 - 9533);
            EXPECT_DOUBLE_EQ(emite(), 858.00);
            EXPECT_EQ(saldoCredito(notas.front()), 85800);
        }
}

QUVO_MOTORES(OraculoCfdi);

} // namespace
