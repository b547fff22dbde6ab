#pragma once

#include <QString>

namespace platform::db {

// A handle taken from Qt's SQLite driver may be given to this program's own SQLite functions only
// when the driver runs that same library. Two copies of SQLite in one process do not know each
// other's locks on a file (closing a descriptor in one drops the locks of the other), and a handle
// of one copy given to the other is undefined behaviour.

// The source id of the SQLite this program links.
QString linkedSqliteSourceId();
// The source id of the SQLite that Qt's driver runs, asked through the driver on a database in
// memory; empty when the driver cannot open one.
QString driverSqliteSourceId();
// Whether two source ids name one library; an empty id names none.
bool sameSqlite(const QString& linked, const QString& driver);
// What the user reads when they differ.
QString sqliteMismatchMessage(const QString& linked, const QString& driver);

// The start-up check: false, after telling the user (dialogs) and the log, when the driver runs
// another SQLite than the one linked. Programs stop then, before any connection is opened.
bool checkSqliteDriver(const QString& linked, const QString& driver);
bool checkSqliteDriver();

// Whether this process may use the driver's handle: asked once, before the first use. Connections
// on a driver that runs another SQLite keep SQLite's own LIKE and checkpoints.
bool driverHandleUsable();

} // namespace platform::db
