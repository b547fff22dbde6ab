/*
 * Gives a SQLite connection a LIKE that ignores case beyond A to Z, and a function that strips
 * Spanish accents. SQLite calls likeFunction for each value; it folds the pattern once, keeps it
 * with the statement, and hands pattern and text to matchSeq, either as raw bytes when all is
 * ASCII or as case-folded UTF-16. likeMatches reaches the same matcher from C++. The functions
 * belong to the connection they are installed on, so each new connection needs installSqliteLike
 * again.
 */
#include "platform/db/SqliteLike.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace platform::db {

namespace {

// LIKE over already folded sequences: % any run, _ one element, `esc` makes the next literal.
template <typename Seq, typename Elem, typename Fold>
bool matchSeq(const Seq& p, qsizetype np, const Seq& t, qsizetype nt, Elem esc, bool hasEsc, Fold fold) {
    // i walks the pattern and j the text; starP is the place just after the last % met, starT
    // where the text after its run begins. With "a%bc" on "abxbc", % leaves starP 2 and starT 1; b
    // matches, x fails against c, so the match resumes at i 2 with j 2, then j 3, where "bc"
    // reaches the end.
    qsizetype i = 0, j = 0;
    qsizetype starP = -1, starT = 0;
    while (j < nt) {
        if (i < np) {
            const Elem c = p[i];
            if (c == Elem(u'%')) {
                starP = ++i;
                starT = j;
                continue;
            }
            // A pair is consumed whole or not at all, so an escaped % or _ matches only itself. An
            // escape that ends the pattern has nothing to escape and is compared as an ordinary
            // character.
            if (hasEsc && c == esc && i + 1 < np) {
                if (p[i + 1] == fold(t[j])) {
                    i += 2;
                    ++j;
                    continue;
                }
            } else if (c == Elem(u'_') || c == fold(t[j])) {
                ++i;
                ++j;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // Lets the last % take one more element and tries again. Earlier ones need no retry: what
        // stands between two % was matched at its earliest place, which leaves the most text for
        // the rest.
        i = starP;
        j = ++starT;
    }
    // The text is used up; only % can still match nothing, as in "a%" on "a".
    while (i < np && p[i] == Elem(u'%'))
        ++i;
    return i == np;
}

bool matchFolded(const QString& p, const QString& t, QChar esc) {
    return matchSeq(p, p.size(), t, t.size(), esc, !esc.isNull(), [](QChar c) { return c; });
}

bool isAscii(const char* s, int n) {
    for (int k = 0; k < n; ++k)
        if (static_cast<unsigned char>(s[k]) >= 0x80)
            return false;
    return true;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// A statement's pattern, folded once: as text, and as bytes when it is plain ASCII so that
// ASCII values are matched without converting them.
struct Pattern {
    QString folded;
    QByteArray ascii;
    bool isAscii = false;
};

QString argText(sqlite3_value* v) {
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(s, sqlite3_value_bytes(v));
}

void deletePattern(void* p) {
    delete static_cast<Pattern*>(p);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // X LIKE Y arrives as like(Y, X): argv[0] is the pattern, argv[1] the text. A NULL in any
    // argument makes the result NULL.
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new Pattern;
        const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        pattern->folded = QString::fromUtf8(s, n).toCaseFolded();
        pattern->isAscii = isAscii(s, n);
        if (pattern->isAscii)
            pattern->ascii = pattern->folded.toLatin1();
        sqlite3_set_auxdata(ctx, 0, pattern, deletePattern);
        // SQLite owns the pattern from here on and may already have deleted it if it could not
        // store it, so the pointer is fetched again instead of reused.
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern)
            return sqlite3_result_error_nomem(ctx);
    }
    QChar esc;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        // Folded like the pattern, or a letter used as escape would no longer be found in it.
        esc = e[0].toCaseFolded();
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int n = sqlite3_value_bytes(argv[1]);
    bool match;
    if (pattern->isAscii && esc.unicode() < 0x80 && isAscii(text, n))
        match = matchSeq(pattern->ascii.constData(), pattern->ascii.size(), text, n,
                         static_cast<char>(esc.unicode()), !esc.isNull(), lowerAscii);
    else
        match = matchFolded(pattern->folded, QString::fromUtf8(text, n).toCaseFolded(), esc);
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// Spanish's accented vowels, ü and ñ (either case) to their plain letters, as Dialect::foldAccents
// does on PostgreSQL. Each is two bytes of UTF-8 (0xC3 and one of these) that become one ASCII
// byte; a text without them comes back as it is, without a copy.
void foldAccentsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* s = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    const auto llana = [](unsigned char b) -> char {
        switch (b) {
        case 0xA1:
            return 'a';
        case 0xA9:
            return 'e';
        case 0xAD:
            return 'i';
        case 0xB3:
            return 'o';
        case 0xBA:
        case 0xBC:
            return 'u';
        case 0xB1:
            return 'n';
        case 0x81:
            return 'A';
        case 0x89:
            return 'E';
        case 0x8D:
            return 'I';
        case 0x93:
            return 'O';
        case 0x9A:
        case 0x9C:
            return 'U';
        case 0x91:
            return 'N';
        default:
            return 0;
        }
    };
    // Finds the first accented pair. In "café" k stops at 3, on 0xC3 0xA9; "caf" is copied as it
    // stands and the pair becomes "e". Other letters led by 0xC3, such as ç, give 0 from llana and
    // keep both bytes.
    int k = 0;
    while (k + 1 < n && !(s[k] == 0xC3 && llana(s[k + 1])))
        ++k;
    if (k + 1 >= n)
        return sqlite3_result_text(ctx, reinterpret_cast<const char*>(s), n, SQLITE_TRANSIENT);
    QByteArray out(reinterpret_cast<const char*>(s), k);
    out.reserve(n);
    for (; k < n; ++k) {
        if (s[k] == 0xC3 && k + 1 < n) {
            if (const char c = llana(s[k + 1])) {
                out += c;
                ++k;
                continue;
            }
        }
        out += static_cast<char>(s[k]);
    }
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

} // namespace

bool likeMatches(const QString& pattern, const QString& text, QChar escape) {
    return matchFolded(pattern.toCaseFolded(), text.toCaseFolded(), escape.toCaseFolded());
}

void installSqliteLike(QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    // The variant holds a pointer to the driver's sqlite3*, so the type name is checked before the
    // cast; another driver's connection is left as it is.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    if (!handle)
        return;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // SQLite picks a function by its number of arguments: two for plain LIKE, three with ESCAPE.
    // Both are replaced, or the two forms would compare differently.
    sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "fold_accents", 1, flags, nullptr, foldAccentsFunction, nullptr,
                               nullptr, nullptr);
}

} // namespace platform::db
