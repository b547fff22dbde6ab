/*
 * Puts a layer between SQLite and its unix file functions that gathers the writes to a write-ahead
 * log in memory and sends them on in large blocks. xOpen marks each file as log, main database or
 * other; xWrite gathers for a log, and operations that depend on the log's contents flush first.
 * Shared-memory locks and barriers flush the logs of the calling thread, found through a list
 * guarded by a mutex. Writes to the main database pass straight through, with a flush every so
 * many bytes on threads that ask for it. The layer must be installed before the connections that
 * are to use it are opened.
 */
#include "platform/db/SqliteWalBuffer.h"

#include "platform/core/Log.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <thread>
#include <utility>
#include <vector>

namespace platform::db {

namespace {

// Frames gathered before they go out anyway: a long import spills its pages in blocks this big.
constexpr size_t kLimit = 1 << 20;
// The unix layer writes at most 128 KB per call.
constexpr size_t kChunk = (128 - 4) * 1024;

// Set once by installSqliteWalBuffer, before the layer is registered; the functions below use it
// without a check.
sqlite3_vfs* base = nullptr;
sqlite3_vfs layer;

// Lives in memory that SQLite allocates and frees, szOsFile bytes per file. io must stay the first
// member: fileOf turns SQLite's pointer into a File by a plain cast.
struct File {
    sqlite3_file io;     // what SQLite sees; its methods are ours
    sqlite3_file* real;  // the base layer's file, stored right after this struct
    bool isLog = false;  // a write-ahead log, whose writes gather
    bool isData = false; // a main database file
    size_t unsynced = 0; // bytes written to it since its last flush
    std::vector<char> pending;
    sqlite3_int64 start = 0; // file offset of pending[0]
    // A gathered write that failed where no caller could be told: every later step of this log
    // fails with it, so no transaction builds on frames that never reached the file.
    int error = SQLITE_OK;
};

// Bytes of database-file writes after which this thread flushes them (0: never, as SQLite does).
thread_local size_t paceBytes = 0;
std::atomic<int> pacedSyncCount{0};

// Logs holding gathered frames, with the thread that wrote them. A transaction writes its frames
// and publishes them from one thread, so that thread's barrier sends its own logs' frames.
std::mutex pendingMutex;
// A file is listed from the write that starts a run until flush sends it, so it appears once at
// most.
std::vector<std::pair<struct File*, std::thread::id>> pendingFiles;

// Rounded up to a multiple of 16 so that the base layer's file, which starts at this offset, is
// aligned: a File of 100 bytes would give 112.
constexpr size_t kHeader = (sizeof(File) + 15) & ~size_t(15);

File* fileOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

void forget(File* a) {
    const std::lock_guard<std::mutex> l(pendingMutex);
    std::erase_if(pendingFiles, [a](const auto& p) { return p.first == a; });
}

// Stops at the first failed piece and returns its code. A run of 300 KB goes out as 124, 124 and
// 52 KB.
int writeAll(File* a, const char* bytes, size_t n, sqlite3_int64 off) {
    int rc = SQLITE_OK;
    for (size_t done = 0; done < n && rc == SQLITE_OK; done += kChunk)
        rc = a->real->pMethods->xWrite(a->real, bytes + done, int(std::min(kChunk, n - done)),
                                       off + sqlite3_int64(done));
    return rc;
}

// Writes what gathered; a failure goes back to the caller, whose transaction then rolls back.
int flush(File* a) {
    // Files that are not logs gather nothing and keep error at SQLITE_OK, so for them this does
    // nothing and the callers need not ask which kind they hold.
    if (a->error != SQLITE_OK || a->pending.empty())
        return a->error;
    forget(a);
    const int rc = writeAll(a, a->pending.data(), a->pending.size(), a->start);
    // Dropped even when the write failed: the caller has the error, and these bytes are not tried
    // again.
    a->pending.clear();
    return rc;
}

// Before the shared index can point at a log's frames, they must be in the file. With the full
// sync every connection here uses, the commit's flush has written them already.
void flushThreadLogs() {
    // Shared-memory calls come in on the database file, not on its log, so the list is what leads
    // to the log. The files are collected under the lock and flushed after it is released, because
    // flush calls forget, which takes the same mutex and erases from the list.
    std::vector<File*> mine;
    {
        const std::lock_guard<std::mutex> l(pendingMutex);
        if (pendingFiles.empty())
            return;
        for (const auto& [a, thread] : pendingFiles)
            if (thread == std::this_thread::get_id())
                mine.push_back(a);
    }
    for (File* a : mine) {
        if (const int rc = flush(a); rc != SQLITE_OK) {
            // A barrier returns nothing, so the error is kept here and comes back from the log's
            // next write, read or sync.
            a->error = rc;
            logWarning(QStringLiteral("SQLite"),
                       QStringLiteral("No se pudo escribir el registro de transacciones (%1)").arg(rc));
        }
    }
}

int xClose(sqlite3_file* f) {
    File* a = fileOf(f);
    const int pending = flush(a);
    const int rc = a->real->pMethods ? a->real->pMethods->xClose(a->real) : SQLITE_OK;
    // No entry may outlive the File, or flushThreadLogs would follow a dangling pointer. The
    // destructor is called by hand because the memory is SQLite's.
    forget(a);
    a->~File();
    return pending != SQLITE_OK ? pending : rc;
}

int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    File* a = fileOf(f);
    // Gathered frames are not in the file yet; a read that skipped this would miss them.
    if (const int rc = flush(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xRead(a->real, p, n, off);
}

int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    File* a = fileOf(f);
    if (!a->isLog) {
        const int rc = a->real->pMethods->xWrite(a->real, p, n, off);
        if (rc != SQLITE_OK || !a->isData || paceBytes == 0)
            return rc;
        // Counted only while the thread paces its writes. At 1 MB and pages of 4096 bytes, the
        // 256th write flushes and the count starts again. A failed flush is returned as the result
        // of the write.
        a->unsynced += size_t(n);
        if (a->unsynced < paceBytes)
            return rc;
        a->unsynced = 0;
        ++pacedSyncCount;
        return a->real->pMethods->xSync(a->real, SQLITE_SYNC_NORMAL);
    }
    if (a->error != SQLITE_OK)
        return a->error;
    const auto bytes = static_cast<const char*>(p);
    // A write joins the run only where it ends. 32 bytes at 0, then 24 at 32 and 4096 at 56 make
    // one run that ends at 4152; a write anywhere else, or one that would pass kLimit, sends the
    // run first and starts another.
    const sqlite3_int64 end = a->start + sqlite3_int64(a->pending.size());
    if (!a->pending.empty()) {
        if (off == end && a->pending.size() + size_t(n) <= kLimit) {
            a->pending.insert(a->pending.end(), bytes, bytes + n);
            return SQLITE_OK;
        }
        // A frame written again inside the same transaction, its checksums mended.
        if (off >= a->start && off + n <= end) {
            std::memcpy(a->pending.data() + (off - a->start), bytes, size_t(n));
            return SQLITE_OK;
        }
        if (const int rc = flush(a); rc != SQLITE_OK)
            return rc;
    }
    // Nothing is pending at this point, so a block this big goes straight out without being copied
    // and without breaking the order of writes.
    if (size_t(n) >= kLimit)
        return writeAll(a, bytes, size_t(n), off);
    a->start = off;
    a->pending.assign(bytes, bytes + n);
    const std::lock_guard<std::mutex> l(pendingMutex);
    pendingFiles.emplace_back(a, std::this_thread::get_id());
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    File* a = fileOf(f);
    // Frames sent after the cut would make the file grow again.
    if (const int rc = flush(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xTruncate(a->real, size);
}

int xSync(sqlite3_file* f, int flags) {
    File* a = fileOf(f);
    a->unsynced = 0;
    // The frames go out before the base layer's sync; the other way round, the commit would be
    // reported durable with its frames still in memory.
    if (const int rc = flush(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xSync(a->real, flags);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    File* a = fileOf(f);
    // The size has to count the gathered bytes too.
    if (const int rc = flush(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xFileSize(a->real, size);
}

int xLock(sqlite3_file* f, int level) {
    return fileOf(f)->real->pMethods->xLock(fileOf(f)->real, level);
}

int xUnlock(sqlite3_file* f, int level) {
    return fileOf(f)->real->pMethods->xUnlock(fileOf(f)->real, level);
}

int xCheckReservedLock(sqlite3_file* f, int* out) {
    return fileOf(f)->real->pMethods->xCheckReservedLock(fileOf(f)->real, out);
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    File* a = fileOf(f);
    if (const int rc = flush(a); rc != SQLITE_OK)
        return rc;
    const int rc = a->real->pMethods->xFileControl(a->real, op, arg);
    if (op == SQLITE_FCNTL_VFSNAME) {
        auto name = static_cast<char**>(arg);
        // Gives the name as this layer, a slash and the base layer's own. %z frees the base
        // layer's string once copied; the new one comes from SQLite's allocator, as the caller
        // expects to free it.
        char* named = *name && rc == SQLITE_OK ? sqlite3_mprintf("%s/%z", kSqliteWalBufferName, *name)
                                               : sqlite3_mprintf("%s", kSqliteWalBufferName);
        *name = named;
        return named ? SQLITE_OK : SQLITE_NOMEM;
    }
    return rc;
}

int xSectorSize(sqlite3_file* f) {
    return fileOf(f)->real->pMethods->xSectorSize(fileOf(f)->real);
}

int xDeviceCharacteristics(sqlite3_file* f) {
    return fileOf(f)->real->pMethods->xDeviceCharacteristics(fileOf(f)->real);
}

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // kMethods offers version 3 whatever the base file supports, so methods added in versions 2
    // and 3 check the real file's version before calling into it.
    if (fileOf(f)->real->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMMAP;
    return fileOf(f)->real->pMethods->xShmMap(fileOf(f)->real, region, size, extend, out);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Before the lock changes hands, so that a connection that gets it next finds this thread's
    // frames in the file.
    flushThreadLogs();
    return fileOf(f)->real->pMethods->xShmLock(fileOf(f)->real, offset, n, flags);
}

void xShmBarrier(sqlite3_file* f) {
    flushThreadLogs();
    fileOf(f)->real->pMethods->xShmBarrier(fileOf(f)->real);
}

int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return fileOf(f)->real->pMethods->xShmUnmap(fileOf(f)->real, deleteFlag);
}

int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    File* a = fileOf(f);
    *out = nullptr;
    // A null *out with SQLITE_OK tells SQLite that no mapping is available, and it reads with
    // xRead instead.
    if (a->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    if (const int rc = flush(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xFetch(a->real, off, n, out);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    if (fileOf(f)->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    return fileOf(f)->real->pMethods->xUnfetch(fileOf(f)->real, off, p);
}

// The entries are matched by position to the fields of sqlite3_io_methods, so their order is
// fixed.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto a = new (f) File;
    a->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHeader);
    // Cleared first, so that after the call it shows whether the base layer left a file that must
    // be closed.
    a->real->pMethods = nullptr;
    const int rc = base->xOpen(base, name, a->real, flags, outFlags);
    if (rc != SQLITE_OK || !a->real->pMethods) {
        if (a->real->pMethods)
            a->real->pMethods->xClose(a->real);
        a->~File();
        // SQLite calls xClose even after a failed open if pMethods is set; null keeps it away from
        // the File just destroyed.
        f->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    a->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    a->isData = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    f->pMethods = &kMethods;
    return SQLITE_OK;
}

// This and the functions below pass base in place of the layer's own pointer, since the base
// layer's functions expect their own sqlite3_vfs.
int xDelete(sqlite3_vfs*, const char* name, int sync) {
    return base->xDelete(base, name, sync);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return base->xFullPathname(base, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return base->xDlOpen(base, name);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    base->xDlError(base, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* name))(void) {
    return base->xDlSym(base, h, name);
}
void xDlClose(sqlite3_vfs*, void* h) {
    base->xDlClose(base, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return base->xRandomness(base, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return base->xSleep(base, us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return base->xGetLastError(base, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return base->xCurrentTimeInt64(base, out);
}
int xSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
    return base->xSetSystemCall(base, name, p);
}
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs*, const char* name) {
    return base->xGetSystemCall(base, name);
}
const char* xNextSystemCall(sqlite3_vfs*, const char* name) {
    return base->xNextSystemCall(base, name);
}

} // namespace

void paceDataWritesOnThisThread(int bytes) {
    // A negative value counts as 0, which turns pacing off; cast as it is, it would become a huge
    // threshold. Other threads keep their own setting.
    paceBytes = size_t(std::max(bytes, 0));
}

int pacedSyncs() {
    // The total over all threads and files since the program started, failed flushes included.
    return pacedSyncCount.load();
}

void installSqliteWalBuffer() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Registers SQLite's built-in layers, so that the search for the default one finds it even
        // before any connection was opened.
        sqlite3_initialize();
        base = sqlite3_vfs_find(nullptr);
        // Only over the unix layer, whose methods this one knows how to pass on.
        if (!base || base->iVersion < 3 || std::strcmp(base->zName, kSqliteWalBufferName) == 0)
            return;
        // szOsFile asks SQLite for room for both the File and the base layer's file behind it. The
        // two null fields are the list link, which SQLite fills in, and the application data,
        // unused here.
        layer = sqlite3_vfs{3,
                            int(kHeader) + base->szOsFile,
                            base->mxPathname,
                            nullptr,
                            kSqliteWalBufferName,
                            nullptr,
                            xOpen,
                            xDelete,
                            xAccess,
                            xFullPathname,
                            xDlOpen,
                            xDlError,
                            xDlSym,
                            xDlClose,
                            xRandomness,
                            xSleep,
                            xCurrentTime,
                            xGetLastError,
                            xCurrentTimeInt64,
                            xSetSystemCall,
                            xGetSystemCall,
                            xNextSystemCall};
        // The 1 makes this the default layer: connections opened from now on without naming one go
        // through it, while those already open keep theirs.
        sqlite3_vfs_register(&layer, 1);
    });
}

} // namespace platform::db
