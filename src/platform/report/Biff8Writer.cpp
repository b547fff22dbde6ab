#include "platform/report/Biff8Writer.h"

#include "platform/report/ReportData.h"

#include <QtEndian>
#include <cstring>

namespace platform::report {

namespace biff {

constexpr int kMaxRows = 65536, kMaxColumns = 256;
constexpr int kMaxLabel = 255; // characters of a LABEL cell
constexpr quint32 kEndOfChain = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
constexpr int kSector = 512;
constexpr int kMinStream = 4096; // smaller streams would go to the mini stream, which we do not write

void u8(QByteArray& b, quint8 v) {
    b.append(static_cast<char>(v));
}
void u16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
void u32(QByteArray& b, quint32 v) {
    u16(b, static_cast<quint16>(v & 0xFFFF));
    u16(b, static_cast<quint16>(v >> 16));
}
void f64(QByteArray& b, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(b, static_cast<quint32>(bits & 0xFFFFFFFF));
    u32(b, static_cast<quint32>(bits >> 32));
}
void utf16(QByteArray& b, const QString& s) {
    for (QChar c : s)
        u16(b, c.unicode());
}

void record(QByteArray& stream, quint16 type, const QByteArray& data) {
    u16(stream, type);
    u16(stream, static_cast<quint16>(data.size()));
    stream += data;
}

QByteArray bof(quint16 kind) {
    QByteArray d;
    u16(d, 0x0600); // BIFF8
    u16(d, kind);
    u16(d, 0x0DBB);
    u16(d, 0x07CC);
    u32(d, 0);
    u32(d, 0x06);
    return d;
}

QByteArray font(bool bold) {
    QByteArray d;
    u16(d, 200); // 10 points, in twentieths
    u16(d, 0);
    u16(d, 0x7FFF);
    u16(d, bold ? 700 : 400);
    u16(d, 0);
    u8(d, 0);
    u8(d, 0);
    u8(d, 0);
    u8(d, 0);
    const QString name = QStringLiteral("Arial");
    u8(d, static_cast<quint8>(name.size()));
    u8(d, 1);
    utf16(d, name);
    return d;
}

QByteArray xf(bool style, quint16 format) {
    QByteArray d;
    u16(d, 0);                       // font
    u16(d, format);                  // number format
    u16(d, style ? 0xFFF5 : 0x0001); // style XF / cell XF of the Normal style, locked
    u8(d, 0x20);                     // bottom aligned
    u8(d, 0);
    u8(d, 0);
    u8(d, style ? 0x00 : (format ? 0x04 : 0x00)); // a cell XF that sets its own number format
    u32(d, 0);
    u32(d, 0);
    u16(d, 0x20C0);
    return d;
}

QByteArray unicodeString16(const QString& s) {
    QByteArray d;
    u16(d, static_cast<quint16>(s.size()));
    u8(d, 1);
    utf16(d, s);
    return d;
}

QByteArray globals(const QString& sheet, const QString& moneyFormat, qsizetype* boundSheetPatch) {
    QByteArray s;
    record(s, 0x0809, bof(0x0005));
    QByteArray cp;
    u16(cp, 1200); // UTF-16
    record(s, 0x0042, cp);
    QByteArray w1;
    for (quint16 v : {0, 0, 0x4000, 0x2000, 0x38, 0, 0, 1, 0x258})
        u16(w1, v);
    record(s, 0x003D, w1);
    // Font 4 does not exist in this format: five records are fonts 0-3 and 5.
    for (int i = 0; i < 5; ++i)
        record(s, 0x0031, font(false));
    QByteArray fmt;
    u16(fmt, 164);
    fmt += unicodeString16(moneyFormat);
    record(s, 0x041E, fmt);
    for (int i = 0; i < 15; ++i)
        record(s, 0x00E0, xf(true, 0));
    record(s, 0x00E0, xf(false, 0));   // 15: plain cells
    record(s, 0x00E0, xf(false, 164)); // 16: money
    QByteArray style;
    u16(style, 0x8000);
    u8(style, 0);
    u8(style, 0xFF);
    record(s, 0x0293, style);
    QByteArray bs;
    u32(bs, 0); // the sheet's offset, known once the globals are done
    u16(bs, 0);
    u8(bs, static_cast<quint8>(sheet.size()));
    u8(bs, 1);
    utf16(bs, sheet);
    *boundSheetPatch = s.size() + 4;
    record(s, 0x0085, bs);
    record(s, 0x000A, {});
    return s;
}

// The compound file around one stream named "Workbook".
QByteArray compoundFile(QByteArray stream) {
    if (stream.size() < kMinStream)
        stream.append(QByteArray(kMinStream - stream.size(), '\0'));
    const quint32 size = static_cast<quint32>(stream.size());
    stream.append(QByteArray((kSector - stream.size() % kSector) % kSector, '\0'));
    const quint32 dataSectors = static_cast<quint32>(stream.size() / kSector);
    quint32 fatSectors = 1;
    while (fatSectors * (kSector / 4) < dataSectors + fatSectors + 1)
        ++fatSectors;
    if (fatSectors > 109)
        throw ReportError(QStringLiteral("El reporte es demasiado grande para un libro de Excel 97-2003."));
    const quint32 dirSector = dataSectors + fatSectors;

    QByteArray header;
    header += QByteArray::fromHex("D0CF11E0A1B11AE1");
    header += QByteArray(16, '\0');
    u16(header, 0x003E);
    u16(header, 0x0003);
    u16(header, 0xFFFE);
    u16(header, 9); // 512-byte sectors
    u16(header, 6); // 64-byte mini sectors
    header += QByteArray(6, '\0');
    u32(header, 0);
    u32(header, fatSectors);
    u32(header, dirSector);
    u32(header, 0);
    u32(header, kMinStream);
    u32(header, kEndOfChain);
    u32(header, 0);
    u32(header, kEndOfChain);
    u32(header, 0);
    for (quint32 i = 0; i < 109; ++i)
        u32(header, i < fatSectors ? dataSectors + i : kFree);

    QByteArray fat;
    for (quint32 i = 0; i < dataSectors; ++i)
        u32(fat, i + 1 < dataSectors ? i + 1 : kEndOfChain);
    for (quint32 i = 0; i < fatSectors; ++i)
        u32(fat, kFatSector);
    u32(fat, kEndOfChain);
    while (fat.size() < static_cast<qsizetype>(fatSectors) * kSector)
        u32(fat, kFree);

    auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 length) {
        QByteArray e;
        utf16(e, name);
        e.append(QByteArray(64 - e.size(), '\0'));
        u16(e, static_cast<quint16>((name.size() + 1) * 2));
        u8(e, type);
        u8(e, 1); // black
        u32(e, kFree);
        u32(e, kFree);
        u32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        u32(e, start);
        u32(e, length);
        u32(e, 0);
        return e;
    };
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0) +
                     entry(QStringLiteral("Workbook"), 2, kFree, 0, size);
    while (dir.size() < kSector)
        dir += entry(QString(), 0, kFree, 0, 0);
    return header + stream + fat + dir;
}

} // namespace biff

QByteArray biff8Workbook(const QString& sheet, const std::vector<std::vector<Biff8Cell>>& rows,
                         const QString& moneyFormat) {
    using namespace biff;
    if (rows.size() > static_cast<size_t>(kMaxRows))
        throw ReportError(
            QStringLiteral("El reporte tiene %1 renglones; un libro de Excel 97-2003 admite %2.")
                .arg(rows.size())
                .arg(kMaxRows));
    size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    if (columns > static_cast<size_t>(kMaxColumns))
        throw ReportError(QStringLiteral("El reporte tiene %1 columnas; un libro de Excel 97-2003 admite %2.")
                              .arg(columns)
                              .arg(kMaxColumns));
    qsizetype patch = 0;
    QByteArray stream = globals(sheet.left(31), moneyFormat, &patch);
    qToLittleEndian<quint32>(static_cast<quint32>(stream.size()), stream.data() + patch);

    record(stream, 0x0809, bof(0x0010));
    QByteArray dim;
    u32(dim, 0);
    u32(dim, static_cast<quint32>(rows.size()));
    u16(dim, 0);
    u16(dim, static_cast<quint16>(columns));
    u16(dim, 0);
    record(stream, 0x0200, dim);
    QByteArray w2;
    for (quint16 v : {0x06B6, 0, 0, 64, 0, 0})
        u16(w2, v);
    u32(w2, 0);
    record(stream, 0x023E, w2);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Biff8Cell& cell = rows[r][c];
            QByteArray d;
            u16(d, static_cast<quint16>(r));
            u16(d, static_cast<quint16>(c));
            const QMetaType::Type t = static_cast<QMetaType::Type>(cell.value.typeId());
            if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong) {
                u16(d, cell.money ? 16 : 15);
                f64(d, cell.value.toDouble());
                record(stream, 0x0203, d);
            } else {
                const QString text = cell.value.toString();
                if (text.isEmpty())
                    continue;
                u16(d, 15);
                d += unicodeString16(text.left(kMaxLabel));
                record(stream, 0x0204, d);
            }
        }
    record(stream, 0x000A, {});
    return compoundFile(stream);
}

} // namespace platform::report
