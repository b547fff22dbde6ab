#include "platform/db/ServerBound.h"

#include "platform/db/ServerWait.h"
#include "platform/db/SqlBound.h"
#include "platform/db/StatementCache.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSqlDriver>
#include <QTimeZone>
#include <cmath>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

namespace {

PGconn* serverHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // Qt names the handle's type by libpq's struct.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// `sql` with each ":name" made "$n" by its place in `names`; empty when a placeholder is not
// among them or a name is never used. Quoted texts and "::" casts stay as they are.
QByteArray positional(const QString& sql, const QStringList& names) {
    QHash<QStringView, int> place;
    place.reserve(names.size());
    for (qsizetype k = 0; k < names.size(); ++k)
        place.insert(names[k], int(k) + 1);
    std::vector<bool> used(static_cast<size_t>(names.size()) + 1, false);
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside is two quoted pieces back to back.
            qsizetype j = i + 1;
            while (j < n && sql[j] != c)
                ++j;
            out += QStringView(sql).mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += QStringLiteral("::");
            i += 2;
            continue;
        }
        if (c == u':') {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            if (j > i + 1) {
                const auto it = place.constFind(QStringView(sql).mid(i + 1, j - i - 1));
                if (it == place.constEnd())
                    return {};
                used[static_cast<size_t>(*it)] = true;
                out += u'$' + QString::number(*it);
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    for (size_t k = 1; k < used.size(); ++k)
        if (!used[k])
            return {};
    return out.toUtf8();
}

// The values as the texts the server reads, one after another with a NUL after each, and where
// each starts (-1 for NULL).
struct Texts {
    QByteArray data;
    std::vector<qsizetype> at;
    // The session's zone, read at the first moment, and the last moment written in it: a block
    // binds one moment on many rows.
    PGconn* conn = nullptr;
    std::optional<QTimeZone> zone;
    QDateTime moment;
    QByteArray momentText;
};

// A moment as the wall time and offset of the session's zone: a TIMESTAMP column takes the wall
// time, as Qt's driver's literal with zone cast to it does, and one with zone the same instant.
bool appendMoment(Texts& t, const QDateTime& m) {
    if (m != t.moment || t.momentText.isEmpty()) {
        if (!t.zone) {
            const char* name = PQparameterStatus(t.conn, "TimeZone");
            t.zone = name ? QTimeZone(QByteArray(name)) : QTimeZone();
        }
        if (!t.zone->isValid())
            return false;
        const QDateTime local = m.toTimeZone(*t.zone);
        const int offset = local.offsetFromUtc();
        const int minutes = std::abs(offset) / 60;
        t.momentText = QLocale::c().toString(local, u"yyyy-MM-dd hh:mm:ss.zzz").toLatin1();
        t.momentText += offset < 0 ? '-' : '+';
        t.momentText += QByteArray::number(minutes / 60).rightJustified(2, '0') + ':' +
                        QByteArray::number(minutes % 60).rightJustified(2, '0');
        t.moment = m;
    }
    t.data += t.momentText;
    return true;
}

// Appends `v` as the text Qt's driver would have written for it; false for a kind not sent so.
bool append(Texts& t, const QVariant& v) {
    const auto null = [&t] {
        t.at.push_back(-1);
        return true;
    };
    if (!v.isValid() || v.isNull())
        return null();
    const qsizetype start = t.data.size();
    switch (v.typeId()) {
    case QMetaType::QString: {
        if (static_cast<const QString*>(v.constData())->isNull())
            return null();
        t.data += withoutNul(v).toString().toUtf8();
        break;
    }
    case QMetaType::Bool:
        t.data += v.toBool() ? "true" : "false";
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        t.data += QByteArray::number(v.toLongLong());
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        t.data += QByteArray::number(v.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.typeId() == QMetaType::Float ? double(v.value<float>()) : v.toDouble();
        if (std::isnan(d))
            t.data += "NaN";
        else if (std::isinf(d))
            t.data += d > 0 ? "Infinity" : "-Infinity";
        else
            t.data += QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime& m = *static_cast<const QDateTime*>(v.constData());
        if (!m.isValid())
            return null();
        if (!appendMoment(t, m))
            return false;
        break;
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return null();
        t.data += d.toString(Qt::ISODate).toLatin1();
        break;
    }
    case QMetaType::QTime: {
        const QTime h = v.toTime();
        if (!h.isValid())
            return null();
        t.data += h.toString(u"hh:mm:ss.zzz").toLatin1();
        break;
    }
    default:
        return false;
    }
    t.data += '\0';
    t.at.push_back(start);
    return true;
}

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Throws the failure `r` reports (or the session's own, without a result).
[[noreturn]] void fail(PGconn* conn, const PGresult* r, const QString& sql) {
    const bool lost = PQstatus(conn) == CONNECTION_BAD;
    const char* code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
    throw engineError(message, sql,
                      lost ? Falla::Perdida : fallaPostgres(QString::fromLatin1(code ? code : "")));
}

bool succeeded(const PGresult* r) {
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

} // namespace

namespace {

// Reads off what the driver left unread of its last statement (or the rows nobody reads any more),
// as it does before its own next one; false when the session is still busy.
bool settle(PGconn* conn) {
    if (PQtransactionStatus(conn) == PQTRANS_ACTIVE)
        while (PGresult* r = PQgetResult(conn))
            PQclear(r);
    return PQtransactionStatus(conn) != PQTRANS_ACTIVE;
}

// A write ready to go to the session: its values as the texts the server reads, the pointers libpq
// takes, and the statement this session keeps for it (or, when none yet, its positional text).
struct Envio {
    PGconn* conn = nullptr;
    Texts t;
    const StatementCache::ServerStatement* st = nullptr;
    QByteArray text;

    // Made once the texts stay where they are.
    std::vector<const char*> pointers() const {
        std::vector<const char*> p(t.at.size());
        for (size_t k = 0; k < t.at.size(); ++k)
            p[k] = t.at[k] < 0 ? nullptr : t.data.constData() + t.at[k];
        return p;
    }
};

// nullopt when the write cannot go this way: not a server, no handle, a session still busy, a
// value of a kind not sent so, a placeholder not among `names`.
std::optional<Envio> envio(Connection& cnn, const QString& sql, const QStringList& names,
                           const QVariantList& values) {
    if (cnn.engine() != Engine::PostgreSQL || names.size() != values.size() || names.isEmpty())
        return std::nullopt;
    std::optional<Envio> e(std::in_place);
    e->conn = serverHandle(cnn.database());
    if (!e->conn || !settle(e->conn))
        return std::nullopt;
    e->t.conn = e->conn;
    e->t.at.reserve(static_cast<size_t>(values.size()));
    for (const QVariant& v : values)
        if (!append(e->t, v))
            return std::nullopt;
    e->st = cnn.statements().findServer(sql);
    if (e->st && e->st->names != names)
        e->st = nullptr;
    if (!e->st && (e->text = positional(sql, names)).isEmpty())
        return std::nullopt;
    return e;
}

// The next result of a pipeline with the end of its query's results read off (a sync has none).
Result nextInPipeline(PGconn* conn) {
    Result r(PQgetResult(conn));
    if (r && PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC)
        if (PGresult* end = PQgetResult(conn))
            PQclear(end);
    return r;
}

} // namespace

std::optional<int> execCountOnServer(Connection& cnn, const QString& sql, const QStringList& names,
                                     const QVariantList& values) {
    const ServerWait wait(cnn.database(), cnn.answerWaitMs());
    std::optional<Envio> e = envio(cnn, sql, names, values);
    if (!e)
        return std::nullopt;
    PGconn* conn = e->conn;
    StatementCache& cache = cnn.statements();
    const StatementCache::ServerStatement* st = e->st;
    if (!st) {
        const StatementCache::ServerStatement& nuevo = cache.insertServer(sql, names);
        const Result r(
            PQprepare(conn, nuevo.name.constData(), e->text.constData(), int(names.size()), nullptr));
        if (!succeeded(r.get())) {
            cache.removeServer(sql);
            fail(conn, r.get(), sql);
        }
        st = &nuevo;
    }
    const std::vector<const char*> pointers = e->pointers();
    const Result r(PQexecPrepared(conn, st->name.constData(), int(pointers.size()), pointers.data(), nullptr,
                                  nullptr, 0));
    if (!succeeded(r.get()))
        fail(conn, r.get(), sql);
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

std::optional<int> beginWithOnServer(Connection& cnn, const QString& sql, const QStringList& names,
                                     const QVariantList& values) {
    const ServerWait wait(cnn.database(), cnn.answerWaitMs());
    std::optional<Envio> e = envio(cnn, sql, names, values);
    if (!e || PQstatus(e->conn) != CONNECTION_OK || PQtransactionStatus(e->conn) != PQTRANS_IDLE)
        return std::nullopt;
    PGconn* conn = e->conn;
    StatementCache& cache = cnn.statements();
    const StatementCache::ServerStatement* st = e->st;
    if (!PQenterPipelineMode(conn))
        return std::nullopt;

    // BEGIN, the statement's preparing when this session has not prepared it yet, the statement and
    // the sync leave together; their answers come back together.
    const bool prepara = !st;
    const std::vector<const char*> pointers = e->pointers();
    if (prepara)
        st = &cache.insertServer(sql, names);
    const bool enviado = PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                         (!prepara || PQsendPrepare(conn, st->name.constData(), e->text.constData(),
                                                    int(names.size()), nullptr)) &&
                         PQsendQueryPrepared(conn, st->name.constData(), int(pointers.size()),
                                             pointers.data(), nullptr, nullptr, 0) &&
                         PQpipelineSync(conn);
    Result begin, preparado, r;
    std::optional<int> filas;
    if (enviado) {
        begin = nextInPipeline(conn);
        if (prepara)
            preparado = nextInPipeline(conn);
        r = nextInPipeline(conn);
        if (prepara && !succeeded(preparado.get()))
            cache.removeServer(sql);
        if (succeeded(begin.get()) && succeeded(r.get()))
            filas = QByteArray(PQcmdTuples(r.get())).toInt();
        // The sync's own answer ends the pipeline.
        if (PQstatus(conn) == CONNECTION_OK)
            (void)nextInPipeline(conn);
    } else if (prepara) {
        cache.removeServer(sql);
    }
    PQexitPipelineMode(conn);
    if (filas)
        return filas;
    // A failed statement leaves the transaction it opened to be rolled back; a lost session took it.
    if (PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) != PQTRANS_IDLE)
        PQclear(PQexec(conn, "ROLLBACK"));
    const PGresult* fallo = nullptr;
    for (const Result* paso : {&begin, &preparado, &r})
        if (!fallo && *paso && PQresultStatus(paso->get()) == PGRES_FATAL_ERROR)
            fallo = paso->get();
    fail(conn, fallo, sql);
}

} // namespace platform::db
