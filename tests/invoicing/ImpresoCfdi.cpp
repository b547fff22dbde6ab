#include "ImpresoCfdi.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>

namespace prueba {

namespace {

qint64 centavos(const QString& monto) {
    return qRound64(monto.toDouble() * 100);
}

} // namespace

Impreso LeeImpreso(const QString& texto) {
    static const QRegularExpression montoRe(QStringLiteral("(-?)\\$([\\d,]+\\.\\d\\d)"));
    static const QRegularExpression impuestoRe(
        QStringLiteral("((?:IVA|IEPS|ISH|ISR)[^:$]*):\\s+(-?\\$[\\d,]+\\.\\d\\d)"));
    const auto ultimo = [](const QString& linea) -> std::optional<qint64> {
        std::optional<qint64> r;
        for (auto it = montoRe.globalMatch(linea); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qint64 v = centavos(m.captured(2).remove(u','));
            r = m.captured(1).isEmpty() ? v : -v;
        }
        return r;
    };
    Impreso p;
    enum { Antes, Conceptos, Totales, Despues } donde = Antes;
    for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("[\\n\\f]")))) {
        if (linea.contains(QStringLiteral("Descripci")) && linea.contains(QStringLiteral("Importe"))) {
            donde = Conceptos;
        } else if (linea.contains(QStringLiteral("Subtotal:"))) {
            p.subtotal = ultimo(linea).value_or(0);
            donde = Totales;
        } else if (linea.contains(QStringLiteral("TOTAL:"))) {
            p.total = ultimo(linea).value_or(0);
            donde = Despues;
        } else if (donde == Totales && linea.contains(QStringLiteral("Descuento:"))) {
            p.descuento = -ultimo(linea).value_or(0);
        } else if (donde == Totales) {
            if (const QRegularExpressionMatch m = impuestoRe.match(linea); m.hasMatch())
                p.impuestos[m.captured(1).trimmed()] += ultimo(m.captured(2)).value_or(0);
        } else if (donde == Conceptos) {
            if (const auto v = ultimo(linea))
                p.lineas.push_back(*v);
        }
    }
    return p;
}

ImportesXml LeeImportesXml(const QByteArray& xml) {
    ImportesXml r;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        // 3.2 writes its attributes in lower camel case.
        const auto valor = [&](const char* nombre) {
            const QString n = QString::fromLatin1(nombre);
            const QString menor = n.left(1).toLower() + n.mid(1);
            return centavos(a.hasAttribute(n) ? a.value(n).toString() : a.value(menor).toString());
        };
        const QStringView e = x.name();
        if (e == QLatin1String("Comprobante")) {
            r.subtotal = valor("SubTotal");
            r.descuento = valor("Descuento");
            r.total = valor("Total");
        } else if (e == QLatin1String("Concepto")) {
            r.conceptos.push_back(valor("Importe"));
        } else if (e == QLatin1String("Impuestos")) {
            r.trasladados += valor("TotalImpuestosTrasladados");
            r.retenidos += valor("TotalImpuestosRetenidos");
        } else if (e == QLatin1String("ImpuestosLocales")) {
            r.trasladados += valor("TotaldeTraslados");
            r.retenidos += valor("TotaldeRetenciones");
        }
    }
    return r;
}

void RevisaImpreso(const Impreso& papel, const ImportesXml& xml, const QString& texto) {
    const std::string t = texto.toStdString();
    EXPECT_EQ(papel.lineas, xml.conceptos) << t;
    EXPECT_EQ(std::accumulate(papel.lineas.begin(), papel.lineas.end(), qint64{0}), papel.subtotal) << t;
    EXPECT_EQ(papel.subtotal, xml.subtotal) << t;
    EXPECT_EQ(papel.descuento, xml.descuento) << t;
    qint64 trasladados = 0, retenidos = 0, impuestos = 0;
    for (const qint64 v : papel.impuestos) {
        (v < 0 ? retenidos : trasladados) += v;
        impuestos += v;
    }
    EXPECT_EQ(trasladados, xml.trasladados) << t;
    EXPECT_EQ(-retenidos, xml.retenidos) << t;
    EXPECT_EQ(papel.subtotal - papel.descuento + impuestos, papel.total) << t;
    EXPECT_EQ(papel.total, xml.total) << t;
}

} // namespace prueba
