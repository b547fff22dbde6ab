#include "restore/ValorMdb.h"

#include <QDateTime>
#include <QString>
#include <cmath>

namespace {

const QString kFormatoFechaMdb = QStringLiteral("yyyy-MM-dd HH:mm:ss");

TValorMdb ilegible(QMetaType tipo) {
    return {QVariant(tipo), true};
}

} // namespace

TValorMdb ValorMdb(TClaseMdb clase, const QByteArray& texto, int largoCrudo) {
    const QString s = QString::fromUtf8(texto);
    switch (clase) {
    case TClaseMdb::Logico:
        // Held in the row's null bits: never null, never unreadable.
        return {
            QVariant(s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)};
    case TClaseMdb::Entero: {
        const QMetaType tipo(QMetaType::LongLong);
        if (largoCrudo <= 0)
            return {QVariant(tipo)};
        bool ok = false;
        const qint64 n = s.trimmed().toLongLong(&ok);
        return ok ? TValorMdb{QVariant(n)} : ilegible(tipo);
    }
    case TClaseMdb::Decimal: {
        const QMetaType tipo(QMetaType::Double);
        if (largoCrudo <= 0)
            return {QVariant(tipo)};
        QString n = s.trimmed();
        n.replace(u',', u'.');
        bool ok = false;
        const double d = n.toDouble(&ok);
        return ok && std::isfinite(d) ? TValorMdb{QVariant(d)} : ilegible(tipo);
    }
    case TClaseMdb::Fecha: {
        const QMetaType tipo(QMetaType::QDateTime);
        if (largoCrudo <= 0)
            return {QVariant(tipo)};
        const QDateTime f = QDateTime::fromString(s, kFormatoFechaMdb);
        return f.isValid() ? TValorMdb{QVariant(f)} : ilegible(tipo);
    }
    case TClaseMdb::Texto:
        return {QVariant(s)};
    case TClaseMdb::Otra:
        break;
    }
    // Pictures and other objects the library gives no text for were never copied: a null, as ever.
    return {s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s)};
}

QByteArray TextoFechaMdb(double dias) {
    // Access keeps 100-01-01 to 9999-12-31; the library itself formats only up to 4637.
    if (!std::isfinite(dias) || dias < -657434.0 || dias >= 2958466.0)
        return {};
    qint64 dia = static_cast<qint64>(std::trunc(dias));
    // Before 1899-12-30 the day counts down but the fraction still runs forward through the day.
    qint64 segundos = std::llround(std::fabs(dias - static_cast<double>(dia)) * 86400.0);
    if (segundos >= 86400) {
        segundos -= 86400;
        ++dia;
    }
    const QDate fecha = QDate(1899, 12, 30).addDays(dia);
    if (!fecha.isValid() || fecha.year() < 100 || fecha.year() > 9999)
        return {};
    // Date and time apart: the clock's time zone has no say in a value the file holds as it is.
    return (fecha.toString(QStringLiteral("yyyy-MM-dd ")) +
            QTime(0, 0).addSecs(static_cast<int>(segundos)).toString(QStringLiteral("HH:mm:ss")))
        .toLatin1();
}
