#include "ConceptosImpresos.h"

#include "invoicing/EmiteFactura.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Instalacion.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace prueba {

namespace {

qint64 aCentavos(QString monto) {
    return qRound64(monto.remove(u',').remove(u'$').toDouble() * 100);
}

// A text as the paper may wrap it: without its spaces.
QString sinEspacios(QString t) {
    static const QRegularExpression espacios(QStringLiteral("\\s+"));
    return t.remove(espacios);
}

struct ConceptoXml {
    double cantidad = 0, unitario = 0;
    qint64 importe = 0, descuento = 0;
    QString texto; // unit, key and description as the document's form prints them
};

// The document's concepts, and whether it is a 3.2 one.
std::vector<ConceptoXml> conceptosXml(const QByteArray& xml, bool& v32) {
    std::vector<ConceptoXml> r;
    QXmlStreamReader x(xml);
    int profundidad = 0;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::EndElement)
            --profundidad;
        if (t != QXmlStreamReader::StartElement)
            continue;
        ++profundidad;
        const QXmlStreamAttributes a = x.attributes();
        if (profundidad == 1)
            v32 = !a.hasAttribute(QLatin1String("Version"));
        if (profundidad != 3 || x.name() != QLatin1String("Concepto"))
            continue;
        const auto valor = [&](const char* nombre) {
            QString n = QString::fromLatin1(nombre);
            if (v32)
                n[0] = n[0].toLower();
            return a.value(n).toString();
        };
        ConceptoXml k;
        k.cantidad = valor("Cantidad").toDouble();
        k.unitario = valor("ValorUnitario").toDouble();
        k.importe = aCentavos(valor("Importe"));
        k.descuento = v32 ? 0 : aCentavos(valor("Descuento"));
        k.texto = v32 ? QString(valor("Unidad") + valor("Descripcion"))
                      : QString(valor("ClaveUnidad") + valor("ClaveProdServ") + valor("Descripcion"));
        r.push_back(k);
    }
    return r;
}

} // namespace

std::vector<RenglonImpreso> LeeRenglonesImpresos(const QString& texto) {
    static const QRegularExpression renglonRe(QStringLiteral(
        "^\\s*(-?[\\d,]*\\.?\\d+)\\s+(.*?)\\s+(?:(-?\\$[\\d,]+\\.\\d\\d)\\s+)?(-?\\$[\\d,]+\\.\\d\\d)"
        "\\s+(-?\\$[\\d,]+\\.\\d\\d)\\s*$"));
    std::vector<RenglonImpreso> r;
    for (const QString& pagina : texto.split(u'\f')) {
        // Between the column titles and the subtotal; a page's header and footer are no rows, and
        // the pages after the subtotal repeat the titles over the stamp.
        bool enConceptos = false;
        for (const QString& linea : pagina.split(u'\n')) {
            if (linea.contains(QStringLiteral("Descripci")) && linea.contains(QStringLiteral("Importe"))) {
                enConceptos = true;
                continue;
            }
            if (linea.contains(QStringLiteral("Subtotal:")))
                return r;
            if (linea.contains(QStringLiteral("representación impresa")))
                enConceptos = false;
            if (!enConceptos || linea.trimmed().isEmpty())
                continue;
            if (const QRegularExpressionMatch m = renglonRe.match(linea); m.hasMatch()) {
                RenglonImpreso k;
                k.cantidad = m.captured(1).remove(u',').toDouble();
                k.texto = m.captured(2);
                if (m.hasCaptured(3) && !m.captured(3).isEmpty())
                    k.descuento = aCentavos(m.captured(3));
                k.unitario = aCentavos(m.captured(4));
                k.importe = aCentavos(m.captured(5));
                r.push_back(k);
            } else if (!r.empty()) {
                // A description the column wrapped.
                r.back().texto += u' ' + linea.trimmed();
            }
        }
    }
    return r;
}

QStringList RevisaRenglonesImpresos(const QString& texto, const QByteArray& xml) {
    bool v32 = false;
    const std::vector<ConceptoXml> conceptos = conceptosXml(xml, v32);
    const std::vector<RenglonImpreso> renglones = LeeRenglonesImpresos(texto);
    QStringList fallas;
    if (renglones.size() != conceptos.size())
        fallas << QStringLiteral("impreso: %1 renglones impresos, el XML declara %2 conceptos")
                      .arg(renglones.size())
                      .arg(conceptos.size());
    for (size_t i = 0; i < std::min(renglones.size(), conceptos.size()); ++i) {
        const RenglonImpreso& p = renglones[i];
        const ConceptoXml& k = conceptos[i];
        QStringList difiere;
        if (std::fabs(p.cantidad - k.cantidad) > 1e-9)
            difiere << QStringLiteral("cantidad %1 y no %2").arg(p.cantidad).arg(k.cantidad);
        if (sinEspacios(p.texto) != sinEspacios(k.texto))
            difiere << QStringLiteral("\"%1\" y no \"%2\"").arg(p.texto, k.texto);
        // The unit value printed to the centavo: either neighbour of a half.
        if (std::fabs(static_cast<double>(p.unitario) - k.unitario * 100) > 0.5 + 1e-6)
            difiere << QStringLiteral("valor unitario %1 y no %2").arg(p.unitario / 100.0).arg(k.unitario);
        if (p.importe != k.importe)
            difiere << QStringLiteral("importe %1 y no %2").arg(p.importe / 100.0).arg(k.importe / 100.0);
        if (p.descuento.value_or(0) != k.descuento)
            difiere << QStringLiteral("descuento %1 y no %2")
                           .arg(p.descuento.value_or(0) / 100.0)
                           .arg(k.descuento / 100.0);
        if (!difiere.isEmpty())
            fallas << QStringLiteral("impreso: el renglón %1 dice ").arg(i + 1) +
                          difiere.join(QStringLiteral(", "));
    }
    if (!fallas.isEmpty())
        fallas << QStringLiteral("  ") + texto.section(QStringLiteral("Subtotal:"), 0, 0).right(3000);
    return fallas;
}

QStringList RevisaReimpresion(TContexto& ctx, const TResultadoEmision& r) {
    const QString plantilla = TImpresion(ctx).RutaPlantilla(r.Plantilla);
    if (!QFileInfo::exists(plantilla))
        InstalarPlantillasDeFabrica(ctx.RutaInstalacion);
    platform::report::Report rep(plantilla);
    rep.data() = DatosFactura(ctx, r.Folio.Serie, QString::number(r.Folio.Folio), QString());
    return RevisaRenglonesImpresos(platform::report::reportText(rep.prepare()), r.Factura.Xml);
}

} // namespace prueba
