#include "invoicing/EmisionFactura.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/EmisionCfdi.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/ValidacionCfdi.h"
#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <type_traits>

using platform::db::text;

namespace {

// Notes per statement when reading them: a global invoice may gather thousands.
constexpr qsizetype kNotasPorLectura = 512;

// The note's columns lead each row of the notes' statement; its line's follow.
constexpr qsizetype kColumnasNota = 10;

TLineaFactura lineaFactura(const QVariantList& f) {
    const auto q = [&f](qsizetype k) -> const QVariant& { return f.at(kColumnasNota + k); };
    TLineaFactura l;
    l.Codigo = q(1).toInt();
    l.Nombre = text(q(2));
    l.Precio = q(3).toDouble();
    l.PrecioSIVA = q(4).toDouble();
    l.Cantidad = q(5).toDouble();
    l.Iva = q(6).toDouble();
    l.TotalIVA = q(7).toDouble();
    l.IEPS = q(8).toDouble();
    l.TotalIEPS = q(9).toDouble();
    l.ISH = q(10).toDouble();
    l.TotalISH = q(11).toDouble();
    l.UnidadSAT = text(q(12));
    l.ClaveSAT = text(q(13));
    l.CodigoDeBarras = text(q(14));
    l.TipoIEPS = q(15).toInt();
    l.TasaCero = q(16).toBool();
    l.Base = q(17).toDouble();
    l.Importe = q(18).toDouble();
    l.Unidad = text(q(19));
    l.CuotaProducto = l.TipoIEPS != 0 ? q(20).toDouble() : 0;
    l.Grabable = q(21).toBool();
    l.Descuento = q(22).toDouble();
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
    QHash<int, QVariantList> saldos;
    // Each note's lines with their Ids, put in the order the sale wrote them once all are read.
    QHash<int, std::vector<std::pair<qint64, TLineaFactura>>> lineas;
    // Each note with its lines in one statement, its own columns repeated on each line; a note
    // without lines comes once with empty line columns. Each row is made a line as it is read, so
    // a note of thousands of lines is never held twice, as rows and as lines; a block read again
    // on a new session first forgets what it gave.
    const auto lee = [&](const QString& condicion, const platform::db::Params& p) {
        QSet<int> delBloque;
        platform::db::forEachRow(
            ctx.cnn,
            "SELECT S.Id, S.Total, S.SubTotal, S.Iva, S.TotalIVA, S.TotalIEPS, S.MetodoPago, S.Cuenta, "
            "S.InfoDescuento, S.Credito, A.Id, A.Codigo, A.Nombre, A.Precio, A.PrecioSIVA, A.Cantidad, "
            "A.Iva, A.TotalIVA, A.IEPS, A.TotalIEPS, A.ISH, A.TotalISH, B.UnidadSAT, B.ClaveSAT, "
            "B.CodigoDeBarras, B.TipoIEPS, B.TasaCero, A.SubTotalIVA, A.Subtotal, A.Unidad, B.IEPS, "
            "B.Grabable, A.Descuento FROM Tbl_App_Saldos S LEFT JOIN Tbl_App_Kardex A ON A.Saldo = S.Id "
            "LEFT JOIN Tbl_App_Productos B ON A.Codigo = B.Id WHERE S.Id " +
                condicion,
            p,
            [&] {
                for (int id : delBloque) {
                    saldos.remove(id);
                    lineas.remove(id);
                }
                delBloque.clear();
            },
            [&](const QVariantList& q) {
                const int id = q.at(0).toInt();
                if (!saldos.contains(id)) {
                    saldos.insert(id, q.mid(0, kColumnasNota));
                    delBloque.insert(id);
                }
                if (!q.at(kColumnasNota).isNull())
                    lineas[id].emplace_back(q.at(kColumnasNota).toLongLong(), lineaFactura(q));
            });
    };
    // The server takes the notes as one bound array: in blocks, a block's statement may read the
    // whole table of lines when the planner finds that cheaper, and a global invoice of many
    // notes would read it once per block.
    if (ctx.cnn.dialect().bindsArrays()) {
        std::vector<qint64> todas;
        todas.reserve(static_cast<size_t>(distintas.size()));
        for (const QVariant& id : distintas)
            todas.push_back(id.toLongLong());
        lee(QStringLiteral("= ANY(CAST(:ids AS BIGINT[]))"),
            {{QStringLiteral("ids"), platform::db::Dialect::idArray(todas)}});
    } else {
        for (qsizetype desde = 0; desde < distintas.size(); desde += kNotasPorLectura) {
            platform::db::Params p;
            lee(QStringLiteral("IN ") + platform::db::inList(distintas.mid(desde, kNotasPorLectura), p), p);
        }
    }
    // The concepts follow the lines as the sale wrote them, by the line's Id: sorted here, note by
    // note, rather than by the statement over every line read. They mostly come in that order.
    const auto porId = [](const auto& a, const auto& b) { return a.first < b.first; };
    for (auto it = lineas.begin(); it != lineas.end(); ++it)
        if (!std::is_sorted(it->begin(), it->end(), porId))
            std::sort(it->begin(), it->end(), porId);
    // A note named twice in the request comes twice: its lines are moved out only when none is.
    const bool repetidas = distintas.size() != static_cast<qsizetype>(ids.size());

    std::vector<TNotaFactura> notas;
    QSet<QString> claves;
    for (int id : ids) {
        const auto h = saldos.constFind(id);
        if (h == saldos.cend())
            continue;
        TNotaFactura n;
        n.Id = id;
        n.Total = h->at(1).toDouble();
        // An income invoice cannot carry a negative amount: leaving the note out would declare
        // more than the notes charged.
        if (RedondeaMoneda(n.Total) < 0)
            throw EFactura(
                QStringLiteral("La nota %1 devuelve más de lo que vende (su total es %2): no puede ir "
                               "en una factura de ingreso. Lo devuelto se factura con una nota de "
                               "crédito; quita la nota de la factura.")
                    .arg(id)
                    .arg(TextoMoneda(n.Total)));
        n.SubTotal = h->at(2).toDouble();
        n.Iva = h->at(3).toDouble();
        n.TotalIVA = h->at(4).toDouble();
        n.TotalIEPS = h->at(5).toDouble();
        n.MetodoPago = text(h->at(6));
        n.Cuenta = text(h->at(7));
        n.InfoDescuento = text(h->at(8));
        n.Credito = h->at(9).toBool();
        if (const auto l = lineas.find(id); l != lineas.end()) {
            n.Lineas.reserve(l->size());
            for (auto& [lineaId, linea] : *l)
                if (repetidas)
                    n.Lineas.push_back(linea);
                else
                    n.Lineas.push_back(std::move(linea));
        }
        for (const TLineaFactura& l : n.Lineas)
            if (!l.UnidadSAT.trimmed().isEmpty())
                claves.insert(l.UnidadSAT.trimmed());
        notas.push_back(std::move(n));
    }

    struct Unidad {
        QString Simbolo, Nombre;
    };
    // The SAT's catalogue changes only with an update of the program: a unit is read once per
    // session, kept as its symbol and name, or as null when the catalogue lacks it.
    QHash<QString, QVariant>& memo = ctx.CnnAne.memo();
    const auto llave = [](const QString& clave) -> QString {
        return QStringLiteral("UnidadFactura\x1f") + clave;
    };
    QVariantList listaClaves;
    for (const QString& c : claves)
        if (!memo.contains(llave(c)))
            listaClaves << c;
    for (qsizetype desde = 0; desde < listaClaves.size(); desde += kNotasPorLectura) {
        platform::db::Params p;
        const QString lista =
            platform::db::inList(listaClaves.mid(desde, kNotasPorLectura), p, QStringLiteral("u"));
        for (const QVariantList& u : platform::db::rowValues(
                 ctx.CnnAne,
                 "SELECT ClaveUnidad, Simbolo, Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad IN " + lista,
                 p))
            if (!memo.contains(llave(text(u.at(0)))))
                memo.insert(llave(text(u.at(0))), QStringList{text(u.at(1)), text(u.at(2))});
    }
    for (const QVariant& c : listaClaves)
        if (!memo.contains(llave(c.toString())))
            memo.insert(llave(c.toString()), QVariant());
    QHash<QString, Unidad> unidades;
    for (const QString& c : claves)
        if (const QVariant u = memo.value(llave(c)); u.isValid()) {
            const QStringList sn = u.toStringList();
            unidades.insert(c, {sn.at(0), sn.at(1)});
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
    f.Solicitud.Opciones = OpcionesAplicadas(s.Opciones);
    f.Notas = LeeNotasFactura(ctx, s.Notas);
    TCalculoFactura calculo = CalculaFactura(f.Notas, f.Solicitud.Opciones);
    const bool global = s.Opciones.Global;

    // The issuer, the customer and the issuer's key files in one statement: the heading's view
    // always gives one row, and the customer's columns are empty when there is no such customer.
    const auto datos = platform::db::firstValues(
        ctx.cnn,
        QStringLiteral("SELECT D.RFC, D.RazonSocial, D.CodigoPostal, D.Regimen, C.Id, C.RFC, C.RazonSocial, "
                       "C.CP, C.RegimenFiscal, (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :cer), "
                       "(SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :llave), (SELECT Valor FROM "
                       "Tbl_App_Configuracion WHERE Id = :clave) FROM View_App_Datos D LEFT JOIN "
                       "Tbl_App_Clientes C ON C.Id = :cliente"),
        {{QStringLiteral("cer"), IdConf::Certificado},
         {QStringLiteral("llave"), IdConf::LlavePrivada},
         {QStringLiteral("clave"), IdConf::ClaveLlavePrivada},
         {QStringLiteral("cliente"), s.Cliente}});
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
    f.CodigoPostalEmpresa = datos ? text(datos->at(2)).trimmed() : QString();
    e.LugarExpedicion =
        !ctx.ConfSuc_CP.trimmed().isEmpty() ? ctx.ConfSuc_CP.trimmed() : f.CodigoPostalEmpresa;
    if (datos) {
        e.EmisorRfc = text(datos->at(0)).trimmed();
        e.EmisorNombre = text(datos->at(1)).trimmed();
        e.EmisorRegimenFiscal = text(datos->at(3)).left(3);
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
        if (!datos || datos->at(4).isNull())
            throw EFactura(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
        if (s.UsoCFDI.trimmed().isEmpty())
            throw EFactura(QStringLiteral("Por favor selecciona el uso del CFDi, gracias!"));
        e.ReceptorRfc = text(datos->at(5)).trimmed();
        e.ReceptorNombre = text(datos->at(6)).trimmed();
        e.DomicilioFiscalReceptor = text(datos->at(7)).trimmed();
        f.ClienteRegimenFiscal = text(datos->at(8));
        e.RegimenFiscalReceptor = f.ClienteRegimenFiscal.left(3);
        e.UsoCFDI = s.UsoCFDI.trimmed();
        f.ClienteRFC = text(datos->at(5));
    }
    e.INE = s.INE;

    if (!sellar) {
        f.Comprobante.emplace(std::move(e), std::move(calculo));
        return f;
    }
    ValidaEncabezadoFactura(e);
    QStringList llaves{QString(), QString(), QString()};
    if (datos)
        llaves = {text(datos->at(9)), text(datos->at(10)), text(datos->at(11))};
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

QString FaltaEnFactura(TContexto& ctx, const TSolicitudFactura& solicitud) {
    try {
        const TFacturaConstruida f = ConstruyeFactura(ctx, solicitud, QString(), 0, false);
        ValidaEncabezadoFactura(f.Comprobante->Encabezado());
    } catch (const std::exception& e) {
        return MensajeDe(e);
    }
    return {};
}
