#include "invoicing/EmisionFactura.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/ValidacionCfdi.h"
#include "platform/core/Clock.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <type_traits>

using platform::db::first;
using platform::db::text;

namespace {

// Notes per statement when reading them: a global invoice may gather thousands.
constexpr qsizetype kNotasPorLectura = 512;

TLineaFactura lineaFactura(const QVariantList& q) {
    TLineaFactura l;
    l.Codigo = q.at(1).toInt();
    l.Nombre = text(q.at(2));
    l.Precio = q.at(3).toDouble();
    l.PrecioSIVA = q.at(4).toDouble();
    l.Cantidad = q.at(5).toDouble();
    l.Iva = q.at(6).toDouble();
    l.TotalIVA = q.at(7).toDouble();
    l.IEPS = q.at(8).toDouble();
    l.TotalIEPS = q.at(9).toDouble();
    l.ISH = q.at(10).toDouble();
    l.TotalISH = q.at(11).toDouble();
    l.UnidadSAT = text(q.at(12));
    l.ClaveSAT = text(q.at(13));
    l.CodigoDeBarras = text(q.at(14));
    l.TipoIEPS = q.at(15).toInt();
    l.TasaCero = q.at(16).toBool();
    l.Base = q.at(17).toDouble();
    l.Importe = q.at(18).toDouble();
    l.Unidad = text(q.at(19));
    l.CuotaProducto = l.TipoIEPS != 0 ? q.at(20).toDouble() : 0;
    return l;
}

} // namespace

std::vector<TNotaFactura> LeeNotasFactura(TContexto& ctx, const std::vector<int>& ids) {
    // The notes, their lines and the lines' units each in one statement (per block of notes),
    // instead of two per note and one per line.
    QVariantList distintas;
    QSet<int> vistas;
    for (int id : ids)
        if (!vistas.contains(id)) {
            vistas.insert(id);
            distintas << id;
        }
    QHash<int, QSqlRecord> saldos;
    QHash<int, std::vector<TLineaFactura>> lineas;
    for (qsizetype desde = 0; desde < distintas.size(); desde += kNotasPorLectura) {
        platform::db::Params p;
        const QString lista = platform::db::inList(distintas.mid(desde, kNotasPorLectura), p);
        for (const QSqlRecord& h :
             platform::db::rows(ctx.cnn, "SELECT * FROM Tbl_App_Saldos WHERE Id IN " + lista, p)) {
            const int id = h.value(QStringLiteral("Id")).toInt();
            if (!saldos.contains(id))
                saldos.insert(id, h);
        }
        // Ordered by Id so the concepts follow the lines as the sale wrote them.
        for (const QVariantList& q : platform::db::rowValues(
                 ctx.cnn,
                 "SELECT A.Saldo, A.Codigo, A.Nombre, A.Precio, A.PrecioSIVA, A.Cantidad, A.Iva, A.TotalIVA, "
                 "A.IEPS, A.TotalIEPS, A.ISH, A.TotalISH, B.UnidadSAT, B.ClaveSAT, B.CodigoDeBarras, "
                 "B.TipoIEPS, B.TasaCero, A.SubTotalIVA, A.Subtotal, A.Unidad, B.IEPS FROM Tbl_App_Kardex A "
                 "LEFT JOIN Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Saldo IN " +
                     lista + " ORDER BY A.Id",
                 p))
            lineas[q.at(0).toInt()].push_back(lineaFactura(q));
    }

    std::vector<TNotaFactura> notas;
    QSet<QString> claves;
    for (int id : ids) {
        const auto h = saldos.constFind(id);
        if (h == saldos.cend())
            continue;
        TNotaFactura n;
        n.Id = id;
        n.Total = h->value(QStringLiteral("Total")).toDouble();
        // An income invoice cannot carry a negative amount: leaving the note out would declare
        // more than the notes charged.
        if (RedondeaMoneda(n.Total) < 0)
            throw EFactura(
                QStringLiteral("La nota %1 devuelve más de lo que vende (su total es %2): no puede ir "
                               "en una factura de ingreso. Lo devuelto se factura con una nota de "
                               "crédito; quita la nota de la factura.")
                    .arg(id)
                    .arg(TextoMoneda(n.Total)));
        n.SubTotal = h->value(QStringLiteral("SubTotal")).toDouble();
        n.Iva = h->value(QStringLiteral("Iva")).toDouble();
        n.TotalIVA = h->value(QStringLiteral("TotalIVA")).toDouble();
        n.TotalIEPS = h->value(QStringLiteral("TotalIEPS")).toDouble();
        n.MetodoPago = text(h->value(QStringLiteral("MetodoPago")));
        n.Cuenta = text(h->value(QStringLiteral("Cuenta")));
        n.InfoDescuento = text(h->value(QStringLiteral("InfoDescuento")));
        n.Credito = h->value(QStringLiteral("Credito")).toBool();
        n.Lineas = lineas.value(id);
        for (const TLineaFactura& l : n.Lineas)
            if (!l.UnidadSAT.trimmed().isEmpty())
                claves.insert(l.UnidadSAT.trimmed());
        notas.push_back(std::move(n));
    }

    struct Unidad {
        QString Simbolo, Nombre;
    };
    QHash<QString, Unidad> unidades;
    const QVariantList listaClaves(claves.cbegin(), claves.cend());
    for (qsizetype desde = 0; desde < listaClaves.size(); desde += kNotasPorLectura) {
        platform::db::Params p;
        const QString lista =
            platform::db::inList(listaClaves.mid(desde, kNotasPorLectura), p, QStringLiteral("u"));
        for (const QVariantList& u : platform::db::rowValues(
                 ctx.CnnAne,
                 "SELECT ClaveUnidad, Simbolo, Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad IN " + lista,
                 p))
            if (!unidades.contains(text(u.at(0))))
                unidades.insert(text(u.at(0)), {text(u.at(1)), text(u.at(2))});
    }
    for (TNotaFactura& n : notas)
        for (TLineaFactura& l : n.Lineas) {
            if (l.UnidadSAT.trimmed().isEmpty())
                continue;
            const auto u = unidades.constFind(l.UnidadSAT.trimmed());
            l.UnidadEnCatalogo = u != unidades.cend();
            if (l.UnidadEnCatalogo) {
                l.UnidadSimbolo = u->Simbolo;
                l.UnidadNombre = u->Nombre;
            }
        }
    return notas;
}

namespace {

// Each field of the request by its name in the text, with the member it is.
template <typename F> void camposSolicitud(TSolicitudFactura& s, F&& f) {
    f("Cliente", s.Cliente);
    f("Global", s.Opciones.Global);
    f("Desglosar", s.Opciones.Desglosar);
    f("NoDesglosar", s.Opciones.NoDesglosar);
    f("NoIEPS", s.Opciones.NoIEPS);
    f("Retencion", s.Opciones.Retencion);
    f("RetencionISR", s.Opciones.RetencionISR);
    f("TasaRetencionIVA", s.Opciones.TasaRetencionIVA);
    f("TasaRetencionISR", s.Opciones.TasaRetencionISR);
    f("ISRConIEPS", s.Opciones.ISRConIEPS);
    f("Parcialidades", s.Parcialidades);
    f("Credito", s.Credito);
    f("UsoCFDI", s.UsoCFDI);
    f("Periodicidad", s.Periodicidad);
    f("Meses", s.Meses);
    f("Ano", s.Ano);
    f("TipoProceso", s.INE.TipoProceso);
    f("TipoComite", s.INE.TipoComite);
    f("IdContabilidadNacional", s.INE.IdContabilidadNacional);
    f("ClaveEntidad", s.INE.ClaveEntidad);
    f("Ambito", s.INE.Ambito);
    f("IdContabilidadEstatal", s.INE.IdContabilidadEstatal);
    f("Comentarios", s.Comentarios);
    f("CondicionesComoLista", s.CondicionesComoLista);
}

} // namespace

QString SolicitudComoTexto(const TSolicitudFactura& solicitud) {
    TSolicitudFactura s = solicitud;
    QJsonObject o;
    QJsonArray notas;
    for (int n : s.Notas)
        notas.append(n);
    o.insert(QStringLiteral("Notas"), notas);
    camposSolicitud(s, [&](const char* nombre, const auto& valor) {
        o.insert(QString::fromLatin1(nombre), QJsonValue(valor));
    });
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<TSolicitudFactura> SolicitudDeTexto(const QString& texto) {
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
    if (!d.isObject())
        return std::nullopt;
    const QJsonObject o = d.object();
    TSolicitudFactura s;
    for (const QJsonValue n : o.value(QStringLiteral("Notas")).toArray())
        s.Notas.push_back(n.toInt());
    camposSolicitud(s, [&](const char* nombre, auto& valor) {
        const QJsonValue v = o.value(QString::fromLatin1(nombre));
        using T = std::decay_t<decltype(valor)>;
        if constexpr (std::is_same_v<T, QString>)
            valor = v.toString();
        else if constexpr (std::is_same_v<T, bool>)
            valor = v.toBool();
        else if constexpr (std::is_same_v<T, int>)
            valor = v.toInt();
        else
            valor = v.toDouble();
    });
    return s;
}

QString CondicionesDePago(const TSolicitudFactura& s) {
    if (s.CondicionesComoLista)
        return s.Credito ? QString::fromUtf8("Crédito") : QStringLiteral("Contado");
    return s.Credito ? QStringLiteral("CREDITO") : QStringLiteral("CONTADO");
}

QDateTime FechaFactura() {
    return platform::Clock::now().addSecs(-60);
}

TFacturaConstruida ConstruyeFactura(TContexto& ctx, const TSolicitudFactura& s, const QString& serie,
                                    qint64 folio, bool sellar) {
    TFacturaConstruida f;
    f.Solicitud = s;
    f.Notas = LeeNotasFactura(ctx, s.Notas);
    TCalculoFactura calculo = CalculaFactura(f.Notas, s.Opciones);
    const bool global = s.Opciones.Global;

    const auto datos =
        first(ctx.cnn, QStringLiteral("SELECT RFC, RazonSocial, CodigoPostal, Regimen FROM View_App_Datos"));
    TEncabezadoFactura e;
    e.Serie = serie;
    e.Folio = folio;
    e.Fecha = FechaFactura().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    e.Global = global;

    // The payment form: the first note's, or for a global invoice the largest note's.
    const TNotaFactura* pago = &f.Notas[static_cast<size_t>(calculo.PrimeraNota)];
    if (global)
        for (const TNotaFactura& n : f.Notas)
            if (n.Total > pago->Total)
                pago = &n;
    f.MetodoPagoNota = pago->MetodoPago;
    e.FormaPago = pago->MetodoPago.isEmpty() ? QStringLiteral("99") : pago->MetodoPago.left(2);
    e.CondicionesDePago = global ? QString() : CondicionesDePago(s);
    e.MetodoPago = s.Parcialidades && !global ? QStringLiteral("PPD") : QStringLiteral("PUE");
    f.CodigoPostalEmpresa = datos ? text(datos->value(2)).trimmed() : QString();
    e.LugarExpedicion =
        !ctx.ConfSuc_CP.trimmed().isEmpty() ? ctx.ConfSuc_CP.trimmed() : f.CodigoPostalEmpresa;
    if (datos) {
        e.EmisorRfc = text(datos->value(0)).trimmed();
        e.EmisorNombre = text(datos->value(1)).trimmed();
        e.EmisorRegimenFiscal = text(datos->value(3)).left(3);
    }
    if (global) {
        e.Periodicidad = s.Periodicidad.trimmed();
        e.Meses = s.Meses.trimmed();
        e.Ano = s.Ano;
        e.ReceptorRfc = QStringLiteral("XAXX010101000");
        e.ReceptorNombre = QStringLiteral("PUBLICO EN GENERAL");
        e.UsoCFDI = QStringLiteral("S01");
        e.RegimenFiscalReceptor = QStringLiteral("616");
        e.DomicilioFiscalReceptor = e.LugarExpedicion;
        f.ClienteRFC = e.ReceptorRfc;
    } else {
        const auto c = first(
            ctx.cnn,
            QStringLiteral("SELECT RFC, RazonSocial, CP, RegimenFiscal FROM Tbl_App_Clientes WHERE Id = :id"),
            {{QStringLiteral("id"), s.Cliente}});
        if (!c)
            throw EFactura(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
        if (s.UsoCFDI.trimmed().isEmpty())
            throw EFactura(QStringLiteral("Por favor selecciona el uso del CFDi, gracias!"));
        e.ReceptorRfc = text(c->value(0)).trimmed();
        e.ReceptorNombre = text(c->value(1)).trimmed();
        e.DomicilioFiscalReceptor = text(c->value(2)).trimmed();
        f.ClienteRegimenFiscal = text(c->value(3));
        e.RegimenFiscalReceptor = f.ClienteRegimenFiscal.left(3);
        e.UsoCFDI = s.UsoCFDI.trimmed();
        f.ClienteRFC = text(c->value(0));
    }
    e.INE = s.INE;

    if (!sellar) {
        f.Comprobante.emplace(std::move(e), std::move(calculo));
        return f;
    }
    ValidaEncabezadoFactura(e);
    const QStringList llaves =
        LeeConfiguracionIds(ctx, {IdConf::Certificado, IdConf::LlavePrivada, IdConf::ClaveLlavePrivada});
    const TCertificadoEmisor cer = LeeCertificadoEmisor(llaves.at(0));
    e.NoCertificado = cer.NoCertificado;
    e.Certificado = cer.Certificado;

    f.Comprobante.emplace(std::move(e), std::move(calculo));
    f.CadenaOriginal = f.Comprobante->CadenaOriginal();
    TOpenSSL sellador;
    sellador.AsignarLlavePrivada(llaves.at(1), llaves.at(2));
    f.Sello = sellador.HacerDigestion(f.CadenaOriginal.toUtf8(), TMetodoDigestion::tdSHA256);
    f.Xml = f.Comprobante->Xml(f.Sello);
    return f;
}
