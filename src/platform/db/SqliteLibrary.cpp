/*
 * Finds out at run time whether Qt's SQLite driver and this program run one and the same SQLite,
 * by comparing a source id from each side. The driver's id is read with a query on a throwaway
 * in-memory connection, the program's from the linked function. Both checks rest on that
 * comparison: checkSqliteDriver asks again on each call and shows a mismatch to the user, while
 * driverHandleUsable asks once, keeps the answer and reports a mismatch to the log alone.
 */
#include "platform/db/SqliteLibrary.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <mutex>
#include <sqlite3.h>

namespace platform::db {

QString linkedSqliteSourceId() {
    return QString::fromLatin1(sqlite3_sourceid());
}

QString driverSqliteSourceId() {
    // A number per call keeps the connection names apart: addDatabase under a name in use would
    // replace that connection.
    static QAtomicInteger<quint64> counter;
    const QString name = QStringLiteral("quvo_sqlite_id_%1").arg(++counter);
    QString id;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT sqlite_source_id()")) && q.next())
                id = q.value(0).toString();
        }
        db.close();
    }
    // Only after the block above has destroyed db and q: Qt warns when a connection is removed
    // while something still uses it.
    QSqlDatabase::removeDatabase(name);
    return id;
}

bool sameSqlite(const QString& linked, const QString& driver) {
    return !linked.trimmed().isEmpty() && linked.trimmed() == driver.trimmed();
}

QString sqliteMismatchMessage(const QString& linked, const QString& driver) {
    return QStringLiteral("La biblioteca SQLite del programa no es la que usa Qt para abrir las bases de "
                          "datos.\nPrograma: %1\nQt: %2\nEl programa no puede continuar con dos versiones "
                          "de SQLite; reinstálelo o instale la misma versión de SQLite para ambos.")
        .arg(linked,
             driver.isEmpty() ? QStringLiteral("(no se pudo abrir el controlador de SQLite de Qt)") : driver);
}

bool checkSqliteDriver(const QString& linked, const QString& driver) {
    if (sameSqlite(linked, driver))
        return true;
    const QString text = sqliteMismatchMessage(linked, driver);
    logWarning(QStringLiteral("SQLite"), text);
    ui::dialogs().message(text, ui::Icon::Error);
    return false;
}

bool checkSqliteDriver() {
    return checkSqliteDriver(linkedSqliteSourceId(), driverSqliteSourceId());
}

bool driverHandleUsable() {
    static std::once_flag once;
    static bool usable = false;
    std::call_once(once, [] {
        const QString linked = linkedSqliteSourceId(), driver = driverSqliteSourceId();
        usable = sameSqlite(linked, driver);
        if (!usable)
            logWarning(QStringLiteral("SQLite"), sqliteMismatchMessage(linked, driver));
    });
    return usable;
}

} // namespace platform::db
