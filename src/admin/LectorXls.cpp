/*
 * Reads a workbook by running a separate reader program and decoding the bytes it writes.
 * Construction asks that program for the sheet names and row counts; Leer then asks for the
 * contents of chosen sheets, and Hoja is Leer for one. Both requests go through correr, which
 * feeds the caller's progress callback while the program runs and turns its way of ending into an
 * exception or its raw output. Each request starts a new run, so only the names and row counts are
 * kept between calls.
 */
#include "admin/LectorXls.h"

#include "platform/core/HelperProcess.h"
#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <filesystem>

TProgramaXls LectorXlsInstalado() {
    TProgramaXls l;
    l.programa = qEnvironmentVariable("QUVO_LECTOR_XLS");
    if (l.programa.isEmpty())
        l.programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quvo_lector_xls"));
    return l;
}

// The English locale groups digits with commas whatever the system's settings: 1500000 is shown as
// 1,500,000.
TLibroXlsDemasiadoGrande::TLibroXlsDemasiadoGrande(const QString& archivo, qint64 celdas, qint64 tope)
    : TLibroXlsNoLeido(QStringLiteral("La hoja de %1 es demasiado grande: tiene %2 celdas y se leen hasta %3 "
                                      "a la vez. Divídela en hojas más pequeñas.")
                           .arg(archivo, QLocale(QLocale::English).toString(celdas),
                                QLocale(QLocale::English).toString(tope))),
      celdas_(celdas), tope_(tope) {}

TLectorXls::TLectorXls(const QString& archivo, TProgramaXls programa, const TAvanceXls& avance)
    : archivo_(archivo), programa_(std::move(programa)) {
    // A pipe or a device would keep the reader waiting on it for its whole time.
    std::error_code error;
    // With an error_code the call does not throw: a missing path simply has another type and ends
    // in the TErrorXls below.
    if (std::filesystem::status(QFile::encodeName(archivo_).toStdString(), error).type() !=
        std::filesystem::file_type::regular)
        throw TErrorXls("not a regular file");
    QDataStream datos(correr({QStringLiteral("hojas"), archivo_}, avance));
    datos.setVersion(QDataStream::Qt_6_0);
    datos >> hojas_ >> filas_;
    // Output cut short leaves the stream's status bad. The two lists must also match in length,
    // since a sheet's index serves for both.
    if (datos.status() != QDataStream::Ok || filas_.size() != hojas_.size())
        throw TLibroXlsIlegible(archivo_);
}

THojaXls TLectorXls::Hoja(int indice) const {
    return Leer({indice}).value(0);
}

QList<THojaXls> TLectorXls::Leer(const QList<int>& indices, const TAvanceXls& avance) const {
    QStringList argumentos{QStringLiteral("leer"), archivo_};
    for (int i : indices) {
        // Checked before the reader is started, so a bad index costs no run.
        if (i < 0 || i >= hojas_.size())
            throw TErrorXls("no such sheet");
        argumentos << QString::number(i);
    }
    QDataStream datos(correr(argumentos, avance));
    datos.setVersion(QDataStream::Qt_6_0);
    QList<THojaXls> r;
    // The sheets are decoded back to back in the order of `indices`; one that fails discards those
    // already decoded.
    for (qsizetype i = 0; i < indices.size(); ++i) {
        THojaXls h;
        datos >> h.Columnas >> h.Filas >> h.SinValor;
        if (datos.status() != QDataStream::Ok)
            throw TLibroXlsIlegible(archivo_);
        r << h;
    }
    return r;
}

QByteArray TLectorXls::correr(const QStringList& argumentos, const TAvanceXls& avance) const {
    bool detenida = false;
    qint64 filas = 0;
    const platform::HelperRun r = platform::runHelper(
        programa_.programa, argumentos,
        {programa_.esperaMs, programa_.memoria, programa_.salida, avance ? programa_.latidoMs : 0},
        [&](const QByteArray& linea) {
            // An empty line is the beat heard while the reader says nothing.
            bool numero = false;
            // Only a numeric line changes the count: after "500", an empty line reports 500 again,
            // while other text reports nothing.
            const qint64 n = linea.trimmed().toLongLong(&numero);
            if (numero)
                filas = n;
            if ((numero || linea.isEmpty()) && avance && !avance(filas))
                detenida = true;
            return !detenida;
        });
    // Tested before finished(), so that a read the caller stopped is not taken for a damaged
    // workbook.
    if (detenida)
        throw TLecturaXlsDetenida();
    // The reason goes to the log only; the exception's text names just the file.
    const auto ilegible = [&](const QString& porQue) {
        platform::logWarning(QStringLiteral("LectorXls"), archivo_ + QStringLiteral(": ") + porQue);
        return TLibroXlsIlegible(archivo_);
    };
    if (!r.finished())
        throw ilegible(r.detail);
    if (r.exitCode == 2)
        throw TErrorXls("not an Excel 97-2003 workbook");
    if (r.exitCode == kSalidaDemasiadasCeldas) {
        // The reader says how many cells the sheets hold and how many one read takes.
        const QList<QByteArray> cifras = r.errors.trimmed().split(' ');
        throw TLibroXlsDemasiadoGrande(archivo_, cifras.value(0).toLongLong(), cifras.value(1).toLongLong());
    }
    // Comes after the codes with a meaning of their own; any other nonzero exit counts as
    // unreadable.
    if (r.exitCode != 0)
        throw ilegible(QStringLiteral("the reader ended with %1: %2")
                           .arg(r.exitCode)
                           .arg(QString::fromLocal8Bit(r.errors).trimmed()));
    return r.output;
}
