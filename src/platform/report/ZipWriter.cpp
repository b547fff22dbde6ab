/*
 * Writes zip archives through minizip and puts finished files in place by renaming them. A
 * ZipWriter is filled with add() and ended with close(), which reports a failed finish; the
 * destructor also ends an open archive, but silently. PartFile hands out a temporary path and
 * moves it over the target on commit(), so a ZipWriter working on that path has to be closed
 * first.
 */
#include "platform/report/ZipWriter.h"

#include "platform/report/ReportData.h"

#include <QDateTime>
#include <QFile>
#include <filesystem>
#include <minizip/zip.h>

namespace platform::report {

ZipWriter::ZipWriter(const QString& path) : path_(path) {
    zip_ = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip_)
        throw ReportError(QStringLiteral("No se pudo escribir %1").arg(path));
}

ZipWriter::~ZipWriter() {
    if (zip_)
        zipClose(static_cast<zipFile>(zip_), nullptr);
}

void ZipWriter::add(const QString& name, const QByteArray& bytes, bool stored) {
    zip_fileinfo info{};
    const QDateTime now = QDateTime::currentDateTime();
    // minizip counts months from 0, so December goes in as 11, while the year is given in full.
    info.tmz_date = {static_cast<uInt>(now.time().second()),    static_cast<uInt>(now.time().minute()),
                     static_cast<uInt>(now.time().hour()),      static_cast<uInt>(now.date().day()),
                     static_cast<uInt>(now.date().month() - 1), static_cast<uInt>(now.date().year())};
    auto* z = static_cast<zipFile>(zip_);
    if (zipOpenNewFileInZip64(z, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                              stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
        zipWriteInFileInZip(z, bytes.constData(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(z) != ZIP_OK)
        throw ReportError(QStringLiteral("No se pudo escribir %1").arg(path_));
}

void ZipWriter::close() {
    auto* z = static_cast<zipFile>(zip_);
    // Cleared before the result is checked, so the destructor does not close the handle again when
    // this throws.
    zip_ = nullptr;
    if (zipClose(z, nullptr) != ZIP_OK)
        throw ReportError(QStringLiteral("No se pudo escribir %1").arg(path_));
}

PartFile::PartFile(QString path) : path_(std::move(path)), temp_(path_ + QStringLiteral(".part")) {}

PartFile::~PartFile() {
    if (!done_)
        QFile::remove(temp_);
}

void PartFile::commit() {
    // A rename within one folder replaces the old file in one step.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temp_.toStdU16String()),
                            std::filesystem::path(path_.toStdU16String()), ec);
    if (ec)
        throw ReportError(
            QStringLiteral("No se pudo escribir %1: %2").arg(path_, QString::fromLocal8Bit(ec.message())));
    // Reached only after a successful rename; otherwise done_ stays false and the destructor
    // removes the temporary file.
    done_ = true;
}

} // namespace platform::report
