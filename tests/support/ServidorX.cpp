#include "support/ServidorX.h"

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <csignal>
#include <sys/prctl.h>

namespace prueba {

namespace {

QString programaXvfb() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

// However busy the machine, a server that has not said its display in this time will not.
constexpr int kEsperaArranqueMs = 120000;

class ServidorX {
public:
    explicit ServidorX(QSize pantalla);
    ~ServidorX();
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    // Empty when the server runs; otherwise why it does not.
    const QString& falla() const { return falla_; }
    const QString& pantalla() const { return pantalla_; }
    QString dichoPorElServidor();

private:
    QTemporaryFile errores_; // what the server said on its error output, kept off its pipes
    QProcess xvfb_;
    QString pantalla_; // ":N"
    QString falla_;
};

ServidorX::ServidorX(QSize pantalla) {
    const QString programa = programaXvfb();
    if (programa.isEmpty()) {
        falla_ = QStringLiteral("no está Xvfb");
        return;
    }
    if (!errores_.open()) {
        falla_ = QStringLiteral("no se pudo crear %1").arg(errores_.fileName());
        return;
    }
    xvfb_.setStandardErrorFile(errores_.fileName());
    // A test ended at its time limit takes its server along rather than leaving it running.
    xvfb_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // It writes its display's number on its standard output once it takes connections.
    xvfb_.start(programa, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(pantalla.width()).arg(pantalla.height())});
    if (!xvfb_.waitForStarted(kEsperaArranqueMs)) {
        falla_ = QStringLiteral("Xvfb no arrancó: %1").arg(xvfb_.errorString());
        return;
    }
    QByteArray dicho;
    while (!dicho.contains('\n')) {
        if (!xvfb_.waitForReadyRead(kEsperaArranqueMs)) {
            falla_ = QStringLiteral("Xvfb no dijo su pantalla: %1").arg(dichoPorElServidor());
            return;
        }
        dicho += xvfb_.readAllStandardOutput();
    }
    bool numero = false;
    const int n = dicho.trimmed().toInt(&numero);
    if (!numero)
        falla_ = QStringLiteral("Xvfb dijo «%1» por pantalla").arg(QString::fromLocal8Bit(dicho.trimmed()));
    else
        pantalla_ = QStringLiteral(":%1").arg(n);
}

ServidorX::~ServidorX() {
    if (xvfb_.state() == QProcess::NotRunning)
        return;
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(30000)) {
        xvfb_.kill();
        xvfb_.waitForFinished(-1);
    }
}

QString ServidorX::dichoPorElServidor() {
    errores_.seek(0);
    return QString::fromLocal8Bit(errores_.readAll());
}

} // namespace

bool hayXvfb() {
    return !programaXvfb().isEmpty();
}

ResultadoX correrEnXvfb(QSize pantalla, const QString& programa, const QStringList& argumentos,
                        int esperaMs) {
    ResultadoX r;
    ServidorX servidor(pantalla);
    r.falla = servidor.falla();
    if (!r.falla.isEmpty())
        return r;
    QProcess ayudante;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), servidor.pantalla());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The server has no cookie; one of a desktop's would only be refused.
    env.remove(QStringLiteral("XAUTHORITY"));
    ayudante.setProcessEnvironment(env);
    ayudante.setProcessChannelMode(QProcess::MergedChannels);
    ayudante.start(programa, argumentos);
    r.termino = ayudante.waitForFinished(esperaMs);
    if (!r.termino) {
        ayudante.kill();
        ayudante.waitForFinished(-1);
    }
    r.estado = ayudante.exitStatus();
    r.codigo = ayudante.exitCode();
    r.texto = QString::fromLocal8Bit(ayudante.readAll());
    if (r.estado != QProcess::NormalExit || r.codigo != 0)
        r.texto += QStringLiteral("\nXvfb: ") + servidor.dichoPorElServidor();
    return r;
}

} // namespace prueba
