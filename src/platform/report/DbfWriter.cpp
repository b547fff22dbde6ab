#include "platform/report/DbfWriter.h"

#include "platform/core/Ansi.h"

#include <QDateTime>
#include <QSet>
#include <cctype>
#include <cmath>

namespace platform::report {

namespace dbf {

constexpr int kMaxText = 254, kMaxNumber = 19, kMaxDecimals = 8, kMaxNameLength = 10;

struct Field {
    QByteArray name;
    char type = 'C';
    int length = 1, decimals = 0;
};

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The fewest decimals that write the value as it is, up to the format's limit.
int decimalsOf(double v) {
    for (int d = 0; d < kMaxDecimals; ++d) {
        const double scaled = v * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, std::abs(scaled)))
            return d;
    }
    return kMaxDecimals;
}

QByteArray fieldName(const QString& column, QSet<QByteArray>& used) {
    QByteArray base;
    for (QChar c : column.normalized(QString::NormalizationForm_D))
        if (c.unicode() < 0x80)
            base += c.isLetterOrNumber() ? c.toUpper().toLatin1() : '_';
    if (base.isEmpty() || !std::isalpha(static_cast<unsigned char>(base[0])))
        base.prepend('F');
    base = base.left(kMaxNameLength);
    QByteArray name = base;
    for (int n = 2; used.contains(name); ++n) {
        const QByteArray suffix = QByteArray::number(n);
        name = base.left(kMaxNameLength - suffix.size()) + suffix;
    }
    used.insert(name);
    return name;
}

Field describe(const Dataset& data, int column, QSet<QByteArray>& used) {
    Field f;
    f.name = fieldName(data.fields()[column], used);
    bool numbers = true, bools = true, dates = true, any = false;
    for (int r = 0; r < data.rowCount(); ++r) {
        const QVariant v = data.value(r, column);
        if (v.isNull() || !v.isValid())
            continue;
        any = true;
        numbers = numbers && isNumber(v);
        bools = bools && v.typeId() == QMetaType::Bool;
        dates = dates && (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime);
    }
    if (any && bools) {
        f.type = 'L';
        f.length = 1;
    } else if (any && dates) {
        f.type = 'D';
        f.length = 8;
    } else if (any && numbers) {
        f.type = 'N';
        int whole = 1;
        for (int r = 0; r < data.rowCount(); ++r) {
            const QVariant v = data.value(r, column);
            if (v.isNull())
                continue;
            f.decimals = std::max(f.decimals, decimalsOf(v.toDouble()));
            whole =
                std::max(whole, static_cast<int>(QString::number(std::trunc(v.toDouble()), 'f', 0).size()));
        }
        f.length = std::min(kMaxNumber, whole + (f.decimals ? f.decimals + 1 : 0));
        f.decimals = std::min(f.decimals, std::max(0, f.length - whole - 1));
    } else {
        f.type = 'C';
        for (int r = 0; r < data.rowCount(); ++r)
            f.length = std::max(f.length,
                                static_cast<int>(platform::toAnsi(data.value(r, column).toString()).size()));
        f.length = std::min(f.length, kMaxText);
    }
    return f;
}

QByteArray cell(const Field& f, const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QByteArray(f.length, f.type == 'L' ? '?' : ' ');
    switch (f.type) {
    case 'L':
        return v.toBool() ? "T" : "F";
    case 'D':
        return v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    case 'N': {
        const QByteArray n = QByteArray::number(v.toDouble(), 'f', f.decimals);
        // A value too wide for its field is marked as the format does: all asterisks.
        return n.size() > f.length ? QByteArray(f.length, '*') : n.rightJustified(f.length, ' ');
    }
    default:
        return platform::toAnsi(v.toString()).left(f.length).leftJustified(f.length, ' ');
    }
}

void u16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace dbf

QByteArray dbfTable(const Dataset& data, const QDate& updated) {
    using namespace dbf;
    if (data.fields().size() > 128)
        throw ReportError(QStringLiteral("La tabla tiene %1 columnas; un archivo DBF admite 128.")
                              .arg(data.fields().size()));
    std::vector<Field> fields;
    QSet<QByteArray> used;
    int recordLength = 1;
    for (int c = 0; c < data.fields().size(); ++c) {
        fields.push_back(describe(data, c, used));
        recordLength += fields.back().length;
    }
    QByteArray out;
    out += char(0x03); // dBase III, no memo
    out += char(updated.year() - 1900);
    out += char(updated.month());
    out += char(updated.day());
    const quint32 rows = static_cast<quint32>(data.rowCount());
    u16(out, static_cast<int>(rows & 0xFFFF));
    u16(out, static_cast<int>(rows >> 16));
    u16(out, 32 + 32 * static_cast<int>(fields.size()) + 1);
    u16(out, recordLength);
    out += QByteArray(17, '\0');
    out += char(0x03); // language driver: Windows ANSI (code page 1252)
    out += QByteArray(2, '\0');
    for (const Field& f : fields) {
        QByteArray d = f.name.leftJustified(11, '\0', true);
        d += f.type;
        d += QByteArray(4, '\0');
        d += char(f.length);
        d += char(f.decimals);
        d += QByteArray(14, '\0');
        out += d;
    }
    out += char(0x0D);
    for (int r = 0; r < data.rowCount(); ++r) {
        out += ' ';
        for (size_t c = 0; c < fields.size(); ++c)
            out += cell(fields[c], data.value(r, static_cast<int>(c)));
    }
    out += char(0x1A);
    return out;
}

} // namespace platform::report
