#include "restore/FuenteMdb.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

const QString kLectorMdbLog = QStringLiteral("LectorMdb");

class TFuenteMdb final : public TFuenteRestauracion {
public:
    TFuenteMdb(const QString& archivo, TLectorMdb lector) : archivo_(archivo), lector_(std::move(lector)) {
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
        QProcess p;
#ifdef Q_OS_UNIX
        const qint64 memoria = lector_.memoria;
        p.setChildProcessModifier([memoria] {
            const rlimit limite{static_cast<rlim_t>(memoria), static_cast<rlim_t>(memoria)};
            setrlimit(RLIMIT_AS, &limite);
        });
#endif
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(lector_.programa, argumentos, QIODevice::ReadOnly);
        if (!p.waitForStarted(lector_.esperaMs))
            throw ilegible(
                QStringLiteral("no se pudo iniciar %1: %2").arg(lector_.programa, p.errorString()));
        if (!p.waitForFinished(lector_.esperaMs)) {
            p.kill();
            p.waitForFinished(-1);
            throw ilegible(QStringLiteral("no terminó en %1 s").arg(lector_.esperaMs / 1000));
        }
        if (p.exitStatus() != QProcess::NormalExit)
            throw ilegible(QStringLiteral("el lector terminó por la señal %1").arg(p.exitCode()));
        if (p.exitCode() == 3)
            throw TErrorRestauracion(QStringLiteral("No se pudo leer la tabla %1").arg(argumentos.value(2)));
        if (p.exitCode() != 0)
            throw ilegible(QStringLiteral("el lector terminó con %1: %2")
                               .arg(p.exitCode())
                               .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
        return p.readAllStandardOutput();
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
