#include "platform/core/Text.h"

namespace platform {

QString elided(const QString& text, int limit) {
    if (text.size() <= limit)
        return text;
    return text.left(limit) + QChar(0x2026);
}

QString withoutControlCharacters(const QString& text, bool keepTabs) {
    QString r;
    r.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control || (keepTabs && c == u'\t'))
            r.append(c);
    return r;
}

QString withWholeCharacters(const QString& text) {
    QString r = text;
    for (qsizetype k = 0; k < r.size(); ++k) {
        if (r.at(k).isHighSurrogate() && k + 1 < r.size() && r.at(k + 1).isLowSurrogate())
            ++k;
        else if (r.at(k).isSurrogate())
            r[k] = QChar::ReplacementCharacter;
    }
    return r;
}

qsizetype characterCount(const QString& text) {
    qsizetype n = 0;
    for (qsizetype k = 0; k < text.size(); ++k, ++n)
        if (text.at(k).isHighSurrogate() && k + 1 < text.size() && text.at(k + 1).isLowSurrogate())
            ++k;
    return n;
}

} // namespace platform
