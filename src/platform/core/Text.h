#pragma once

#include <QString>

namespace platform {

// The longest piece of a stored or received text a message repeats: a message must stay readable
// whatever the text holds.
constexpr int kEchoedTextLimit = 60;

// `text` cut to `limit` characters with "…" at the end when it was longer.
QString elided(const QString& text, int limit = kEchoedTextLimit);

// `text` without control characters (NUL, line breaks, tabs unless `keepTabs`…): what a user types
// or pastes into a one-line box, or a file's field, where such a character would silently cut or
// change the text.
QString withoutControlCharacters(const QString& text, bool keepTabs = false);

// `text` with each half of a pair standing alone (half an emoji pasted) replaced by U+FFFD, as the
// UTF-8 it is sent in would carry it: SQLite reads UTF-16 bound to it taking whatever follows a
// first half as its second half, so the character after it (a quote, a "%") would vanish.
QString withWholeCharacters(const QString& text);

// How many characters `text` holds, a pair of halves counting once: what an engine counts.
qsizetype characterCount(const QString& text);

} // namespace platform
