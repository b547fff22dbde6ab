#pragma once

namespace platform::db {

// Makes SQLite write each transaction's log frames in one system call instead of two per page.
// A sale changes some thirty pages; their 24-byte headers and 4 KB pages went out as sixty-odd
// writes, which cost more than the flush that follows them. The frames now gather in memory and
// reach the file before anything can depend on them: the flush of the commit, any read, size or
// truncation of the log, and any step that would show them to another connection (the barrier and
// locks of the shared index). Installed as the default file system layer of the process, so
// every SQLite connection, Qt's and our own handles alike, goes through it. Safe to call again.
void installSqliteWalBuffer();

// From now on, this thread's writes to database files (in WAL mode only checkpoints write them)
// are flushed every `bytes` (0: only when SQLite asks). A checkpoint's copy then reaches the disk
// in slices; in one burst of megabytes, every commit flushed meanwhile waited behind all of it.
void paceDataWritesOnThisThread(int bytes);
// Flushes made so far by that pacing, in the whole process (tests watch it).
int pacedSyncs();

// The name the layer gives itself; a connection's file control VFSNAME reports it.
inline constexpr const char* kSqliteWalBufferName = "quvo-wal";

} // namespace platform::db
