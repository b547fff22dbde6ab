#pragma once

#include <QByteArray>
#include <QString>

namespace platform::report {

// A zip package written member by member (minizip), for the OpenXML and OpenDocument exports.
// Throws ReportError when the file cannot be written.
class ZipWriter {
public:
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // `stored`: without compression (an OpenDocument's "mimetype" must be).
    void add(const QString& name, const QByteArray& bytes, bool stored = false);
    void close();

private:
    QString path_;
    void* zip_ = nullptr;
};

// Writes a file whole or not at all: the writer fills `temp` (beside the target), commit()
// puts it in the target's place; a file not committed is removed.
class PartFile {
public:
    explicit PartFile(QString path);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const QString& temp() const { return temp_; }
    void commit();

private:
    QString path_, temp_;
    bool done_ = false;
};

} // namespace platform::report
