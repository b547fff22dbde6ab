/*
 * Reads an older Access database by running an external reader program and decoding what it prints
 * as a QDataStream. Opening a source runs the reader once for the table list; each later table
 * read runs it again, so no process or file stays open between calls. A reader that does not
 * finish, a non-zero exit code and a truncated or damaged stream all become TErrorRestauracion,
 * with the technical detail of an unreadable file going to the log.
 */
#include "restore/FuenteMdb.h"

#include "platform/core/HelperProcess.h"
#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>

namespace {

const QString kLectorMdbLog = QStringLiteral("LectorMdb");

class TFuenteMdb final : public TFuenteRestauracion {
public:
    TFuenteMdb(const QString& archivo, TLectorMdb lector) : archivo_(archivo), lector_(std::move(lector)) {
        // The list is fetched here so that an unreadable file fails on opening, before a caller
        // holds a source. The stream version must match the one the reader writes with.
        QDataStream datos(leer({QStringLiteral("tablas"), archivo_}));
        datos.setVersion(QDataStream::Qt_6_0);
        datos >> tablas_;
        if (datos.status() != QDataStream::Ok)
            throw ilegible(QStringLiteral("lista de tablas incompleta"));
    }

    QStringList Tablas() const override { return tablas_; }

    TTablaFuente Leer(const QString& tabla) const override {
        QString nombre;
        for (const QString& t : tablas_)
            if (t.compare(tabla, Qt::CaseInsensitive) == 0)
                nombre = t;
        if (nombre.isEmpty())
            throw TErrorRestauracion(
                QStringLiteral("La base de datos de origen no tiene la tabla %1").arg(tabla));
        const QByteArray bytes = leer({QStringLiteral("tabla"), archivo_, nombre});
        QDataStream datos(bytes);
        datos.setVersion(QDataStream::Qt_6_0);
        TTablaFuente t;
        t.nombre = nombre;
        datos >> t.columnas;
        quint8 otra = 0;
        // A marker byte precedes each row: 1 is a plain row, 2 a row followed by the positions of
        // its unreadable values, 0 the end. Reading past the end also leaves 0 in the marker, so
        // the status check after the loop is what tells a cut stream from a finished one.
        for (datos >> otra; (otra == 1 || otra == 2) && datos.status() == QDataStream::Ok; datos >> otra) {
            QVariantList fila;
            datos >> fila;
            QList<qint32> ilegibles;
            if (otra == 2)
                datos >> ilegibles;
            // Positions outside the row would point the log at another column: the stream is damaged.
            for (qint32 c : ilegibles)
                if (c < 0 || c >= fila.size())
                    datos.setStatus(QDataStream::ReadCorruptData);
            // The first row with unreadable values pads the list for the rows before it. If rows 0
            // and 1 are clean and row 2 is not, it grows to two empty entries and row 2's
            // positions land at index 2; later rows then append even an empty list, keeping both
            // lists parallel.
            if (!ilegibles.isEmpty() && t.ilegibles.isEmpty())
                t.ilegibles.resize(t.filas.size());
            if (!t.ilegibles.isEmpty())
                t.ilegibles << QList<int>(ilegibles.begin(), ilegibles.end());
            t.filas << fila;
        }
        // A stream cut short is a table read in part: never passed off as the whole.
        if (datos.status() != QDataStream::Ok || otra != 0)
            throw TErrorRestauracion(QStringLiteral("No se pudo leer la tabla %1").arg(tabla));
        return t;
    }

private:
    TErrorRestauracion ilegible(const QString& porQue) const {
        platform::logWarning(kLectorMdbLog, archivo_ + QStringLiteral(": ") + porQue);
        return TErrorRestauracion(QStringLiteral("%1 no es una base de datos legible").arg(archivo_));
    }

    // Runs the reader once; its output, or the failure to read.
    QByteArray leer(const QStringList& argumentos) const {
        using platform::HelperRun;
        const HelperRun r = platform::runHelper(lector_.programa, argumentos,
                                                {lector_.esperaMs, lector_.memoria, lector_.salida});
        if (!r.finished())
            throw ilegible(r.detail);
        // Exit code 3 blames one table, not the whole file. The table name is the third argument,
        // which the table list call does not pass, hence value() and not an index.
        if (r.exitCode == 3)
            throw TErrorRestauracion(QStringLiteral("No se pudo leer la tabla %1").arg(argumentos.value(2)));
        if (r.exitCode != 0)
            throw ilegible(QStringLiteral("el lector terminó con %1: %2")
                               .arg(r.exitCode)
                               .arg(QString::fromLocal8Bit(r.errors).trimmed()));
        return r.output;
    }

    QString archivo_;
    TLectorMdb lector_;
    QStringList tablas_;
};

} // namespace

TLectorMdb LectorMdbInstalado() {
    TLectorMdb l;
    l.programa = qEnvironmentVariable("QUVO_LECTOR_MDB");
    if (l.programa.isEmpty())
        l.programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quvo_lector_mdb"));
    return l;
}

std::unique_ptr<TFuenteRestauracion> AbrirFuenteMdb(const QString& archivo, const TLectorMdb& lector) {
    return std::make_unique<TFuenteMdb>(archivo, lector);
}
