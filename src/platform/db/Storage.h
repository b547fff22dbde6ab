#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <memory>

class QLockFile;

namespace platform::db {

// Operations on a whole database, which lives as a file of this machine (SQLite) or as a
// database of the server: the callers name a target and never ask which kind it is.

// Whether the database at `target` exists.
bool databaseExists(const Target& target);

// Removes the database at `target` (a file with its journal files; a server database, whose
// sessions are ended). Throws DbError.
void dropDatabase(const Target& target);

// A target beside `target`: the server's database gets `databaseTail` after its name; a file
// gets `fileTail` after its base name, then `fileExtension` (with its dot), or its own extension
// when that is null.
Target renamedTarget(const Target& target, const QString& databaseTail, const QString& fileTail,
                     const QString& fileExtension = QString());

// `target`, or the first of "<name>_2", "<name>_3"… that does not exist yet (a file's number goes
// before its extension).
Target firstFreeTarget(const Target& target);

// Copies the database at `from`, which may be open and in use by this and other workstations,
// to `to` and checks the copy. A file is copied through SQLite itself (a consistent snapshot
// even while another process writes) and the copy must pass an integrity check; an existing
// file at `to` is replaced. A server database is dumped by the server's own pg_dump in one
// snapshot and restored with pg_restore into the new database `to`, which must not exist. Either
// is written under a name of its own and takes `to`'s name only once checked whole (it opens, it
// holds the original's tables): a failed or killed copy leaves nothing under `to`. Throws DbError.
void copyDatabase(const Target& from, const Target& to);

// Removes what copies killed midway left beside the databases `cnn` is open on (their partial files
// and journals in its folder, or their partial databases on its server) and the server's dumps in
// the temporary folder; never what a copy still running writes. Logs what it cannot remove.
void removeStalePartials(Connection& cnn);

// A claim on `name` among the databases listed at `list`, held while this object lives and let go
// with its process when that dies: a session lock of class `lockClass` when the list lives on the
// server, else the lock file `lockFileName` beside the list's file.
class NameClaim {
public:
    NameClaim(const Target& list, const QString& name, int lockClass, const QString& lockFileName);
    ~NameClaim();
    NameClaim(const NameClaim&) = delete;
    NameClaim& operator=(const NameClaim&) = delete;

    bool taken() const { return taken_; }

private:
    Connection session_; // the server lock lives as long as this session
    std::unique_ptr<QLockFile> file_;
    bool taken_ = false;
};

} // namespace platform::db
