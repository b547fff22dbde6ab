/*
 * Turns dataset rows into plain strings that tests compare with expected tables, evening out how
 * each database engine delivers numbers.
 */
#include "DatosPrueba.h"

namespace prueba {

namespace {
QString texto(const QVariant& v) {
    // Tested first, so NULL and an empty text stay different.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 2);
    default:
        break;
    }
    // PostgreSQL numeric aggregates arrive as text.
    bool ok = false;
    const QString s = v.toString();
    // Text without a point stays as it is: "12" remains "12", while "11.6" becomes "11.60".
    if (s.contains(u'.')) {
        const double d = s.toDouble(&ok);
        if (ok)
            return QString::number(d, 'f', 2);
    }
    return s;
}
} // namespace

QStringList filas(const platform::report::Dataset& d, const QStringList& campos) {
    QStringList r;
    for (int i = 0; i < d.rowCount(); ++i) {
        QStringList celdas;
        // An unknown field shows as "?name" instead of failing.
        for (const QString& c : campos)
            celdas << (d.fieldIndex(c) < 0 ? QStringLiteral("?") + c : texto(d.value(i, c)));
        r << celdas.join(u'|');
    }
    return r;
}

QStringList filas(const platform::report::ReportData& datos, const QString& dataset,
                  const QStringList& campos) {
    // A missing dataset yields one telling row.
    const platform::report::Dataset* d = datos.dataset(dataset);
    return d ? filas(*d, campos) : QStringList{QStringLiteral("sin dataset ") + dataset};
}

} // namespace prueba
