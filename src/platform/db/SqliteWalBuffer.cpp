#include "platform/db/SqliteWalBuffer.h"

#include "platform/core/Log.h"

#include <QString>
#include <algorithm>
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
constexpr size_t kTope = 1 << 20;
// The unix layer writes at most 128 KB per call.
constexpr size_t kTrozo = (128 - 4) * 1024;

sqlite3_vfs* base = nullptr;
sqlite3_vfs capa;

struct Archivo {
    sqlite3_file io;    // what SQLite sees; its methods are ours
    sqlite3_file* real; // the base layer's file, stored right after this struct
    bool log = false;   // a write-ahead log, whose writes gather
    std::vector<char> pendiente;
    sqlite3_int64 desde = 0; // file offset of pendiente[0]
    // A gathered write that failed where no caller could be told: every later step of this log
    // fails with it, so no transaction builds on frames that never reached the file.
    int error = SQLITE_OK;
};

// Logs holding gathered frames, with the thread that wrote them. A transaction writes its frames
// and publishes them from one thread, so that thread's barrier sends its own logs' frames.
std::mutex mPendientes;
std::vector<std::pair<struct Archivo*, std::thread::id>> pendientes;

constexpr size_t kCabecera = (sizeof(Archivo) + 15) & ~size_t(15);

Archivo* de(sqlite3_file* f) {
    return reinterpret_cast<Archivo*>(f);
}

void olvidar(Archivo* a) {
    const std::lock_guard<std::mutex> l(mPendientes);
    std::erase_if(pendientes, [a](const auto& p) { return p.first == a; });
}

int escribir(Archivo* a, const char* bytes, size_t n, sqlite3_int64 off) {
    int rc = SQLITE_OK;
    for (size_t hecho = 0; hecho < n && rc == SQLITE_OK; hecho += kTrozo)
        rc = a->real->pMethods->xWrite(a->real, bytes + hecho, int(std::min(kTrozo, n - hecho)),
                                       off + sqlite3_int64(hecho));
    return rc;
}

// Writes what gathered; a failure goes back to the caller, whose transaction then rolls back.
int vaciar(Archivo* a) {
    if (a->error != SQLITE_OK || a->pendiente.empty())
        return a->error;
    olvidar(a);
    const int rc = escribir(a, a->pendiente.data(), a->pendiente.size(), a->desde);
    a->pendiente.clear();
    return rc;
}

// Before the shared index can point at a log's frames, they must be in the file. With the full
// sync every connection here uses, the commit's flush has written them already.
void vaciarDelHilo() {
    std::vector<Archivo*> mios;
    {
        const std::lock_guard<std::mutex> l(mPendientes);
        if (pendientes.empty())
            return;
        for (const auto& [a, hilo] : pendientes)
            if (hilo == std::this_thread::get_id())
                mios.push_back(a);
    }
    for (Archivo* a : mios) {
        if (const int rc = vaciar(a); rc != SQLITE_OK) {
            a->error = rc;
            logWarning(QStringLiteral("SQLite"),
                       QStringLiteral("No se pudo escribir el registro de transacciones (%1)").arg(rc));
        }
    }
}

int xClose(sqlite3_file* f) {
    Archivo* a = de(f);
    const int pendiente = vaciar(a);
    const int rc = a->real->pMethods ? a->real->pMethods->xClose(a->real) : SQLITE_OK;
    olvidar(a);
    a->~Archivo();
    return pendiente != SQLITE_OK ? pendiente : rc;
}

int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    Archivo* a = de(f);
    if (const int rc = vaciar(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xRead(a->real, p, n, off);
}

int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    Archivo* a = de(f);
    if (!a->log)
        return a->real->pMethods->xWrite(a->real, p, n, off);
    if (a->error != SQLITE_OK)
        return a->error;
    const auto bytes = static_cast<const char*>(p);
    const sqlite3_int64 fin = a->desde + sqlite3_int64(a->pendiente.size());
    if (!a->pendiente.empty()) {
        if (off == fin && a->pendiente.size() + size_t(n) <= kTope) {
            a->pendiente.insert(a->pendiente.end(), bytes, bytes + n);
            return SQLITE_OK;
        }
        // A frame written again inside the same transaction, its checksums mended.
        if (off >= a->desde && off + n <= fin) {
            std::memcpy(a->pendiente.data() + (off - a->desde), bytes, size_t(n));
            return SQLITE_OK;
        }
        if (const int rc = vaciar(a); rc != SQLITE_OK)
            return rc;
    }
    if (size_t(n) >= kTope)
        return escribir(a, bytes, size_t(n), off);
    a->desde = off;
    a->pendiente.assign(bytes, bytes + n);
    const std::lock_guard<std::mutex> l(mPendientes);
    pendientes.emplace_back(a, std::this_thread::get_id());
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    Archivo* a = de(f);
    if (const int rc = vaciar(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xTruncate(a->real, size);
}

int xSync(sqlite3_file* f, int flags) {
    Archivo* a = de(f);
    if (const int rc = vaciar(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xSync(a->real, flags);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    Archivo* a = de(f);
    if (const int rc = vaciar(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xFileSize(a->real, size);
}

int xLock(sqlite3_file* f, int level) {
    return de(f)->real->pMethods->xLock(de(f)->real, level);
}

int xUnlock(sqlite3_file* f, int level) {
    return de(f)->real->pMethods->xUnlock(de(f)->real, level);
}

int xCheckReservedLock(sqlite3_file* f, int* out) {
    return de(f)->real->pMethods->xCheckReservedLock(de(f)->real, out);
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    Archivo* a = de(f);
    if (const int rc = vaciar(a); rc != SQLITE_OK)
        return rc;
    const int rc = a->real->pMethods->xFileControl(a->real, op, arg);
    if (op == SQLITE_FCNTL_VFSNAME) {
        auto nombre = static_cast<char**>(arg);
        char* nuevo = *nombre && rc == SQLITE_OK ? sqlite3_mprintf("%s/%z", kSqliteWalBufferName, *nombre)
                                                 : sqlite3_mprintf("%s", kSqliteWalBufferName);
        *nombre = nuevo;
        return nuevo ? SQLITE_OK : SQLITE_NOMEM;
    }
    return rc;
}

int xSectorSize(sqlite3_file* f) {
    return de(f)->real->pMethods->xSectorSize(de(f)->real);
}

int xDeviceCharacteristics(sqlite3_file* f) {
    return de(f)->real->pMethods->xDeviceCharacteristics(de(f)->real);
}

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (de(f)->real->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMMAP;
    return de(f)->real->pMethods->xShmMap(de(f)->real, region, size, extend, out);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    vaciarDelHilo();
    return de(f)->real->pMethods->xShmLock(de(f)->real, offset, n, flags);
}

void xShmBarrier(sqlite3_file* f) {
    vaciarDelHilo();
    de(f)->real->pMethods->xShmBarrier(de(f)->real);
}

int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return de(f)->real->pMethods->xShmUnmap(de(f)->real, deleteFlag);
}

int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    Archivo* a = de(f);
    *out = nullptr;
    if (a->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    if (const int rc = vaciar(a); rc != SQLITE_OK)
        return rc;
    return a->real->pMethods->xFetch(a->real, off, n, out);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    if (de(f)->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    return de(f)->real->pMethods->xUnfetch(de(f)->real, off, p);
}

const sqlite3_io_methods kMetodos = {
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

int xOpen(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int flags, int* outFlags) {
    auto a = new (f) Archivo;
    a->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kCabecera);
    a->real->pMethods = nullptr;
    const int rc = base->xOpen(base, nombre, a->real, flags, outFlags);
    if (rc != SQLITE_OK || !a->real->pMethods) {
        if (a->real->pMethods)
            a->real->pMethods->xClose(a->real);
        a->~Archivo();
        f->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    a->log = (flags & SQLITE_OPEN_WAL) != 0;
    f->pMethods = &kMetodos;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* nombre, int sync) {
    return base->xDelete(base, nombre, sync);
}
int xAccess(sqlite3_vfs*, const char* nombre, int flags, int* out) {
    return base->xAccess(base, nombre, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* nombre, int n, char* out) {
    return base->xFullPathname(base, nombre, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* nombre) {
    return base->xDlOpen(base, nombre);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    base->xDlError(base, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* nombre))(void) {
    return base->xDlSym(base, h, nombre);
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
int xSetSystemCall(sqlite3_vfs*, const char* nombre, sqlite3_syscall_ptr p) {
    return base->xSetSystemCall(base, nombre, p);
}
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs*, const char* nombre) {
    return base->xGetSystemCall(base, nombre);
}
const char* xNextSystemCall(sqlite3_vfs*, const char* nombre) {
    return base->xNextSystemCall(base, nombre);
}

} // namespace

void installSqliteWalBuffer() {
    static std::once_flag una;
    std::call_once(una, [] {
        sqlite3_initialize();
        base = sqlite3_vfs_find(nullptr);
        // Only over the unix layer, whose methods this one knows how to pass on.
        if (!base || base->iVersion < 3 || std::strcmp(base->zName, kSqliteWalBufferName) == 0)
            return;
        capa = sqlite3_vfs{3,
                           int(kCabecera) + base->szOsFile,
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
        sqlite3_vfs_register(&capa, 1);
    });
}

} // namespace platform::db
