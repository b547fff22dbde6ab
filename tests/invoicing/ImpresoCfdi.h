#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

namespace prueba {

// The amounts of a printed invoice, in centavos, as its text reads: the concepts' amounts (the
// last amount of each line under the column titles), the subtotal, the discount, each tax row by
// its name ("IVA 16%", withholdings negative) and the total.
struct Impreso {
    std::vector<qint64> lineas;
    qint64 subtotal = 0, descuento = 0, total = 0;
    QMap<QString, qint64> impuestos;
};
Impreso LeeImpreso(const QString& texto);

// The same amounts as a 3.2 or 4.0 document holds them.
struct ImportesXml {
    std::vector<qint64> conceptos;
    qint64 subtotal = 0, descuento = 0, total = 0, trasladados = 0, retenidos = 0;
};
ImportesXml LeeImportesXml(const QByteArray& xml);

// The paper adds up and says what the document says.
void RevisaImpreso(const Impreso& papel, const ImportesXml& xml, const QString& texto);

} // namespace prueba
