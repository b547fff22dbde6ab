/*
 * Runs a helper program under QProcess and turns its standard output into whole lines a test can
 * filter, count and wait for. Reading goes through lineas(), which drains the pipe into a byte
 * buffer and moves finished lines to a list that only grows; the filters scan that list from the
 * start on each call. esperar() alternates a condition with blocking reads, so the condition has
 * to call lineas() or a filter to see any progress. aLaPar() builds rounds in step over several
 * helpers from these pieces.
 */
#include "support/ProcesoPrueba.h"

#include "support/Instalacion.h"
#include "support/RutaDeCompilacion.h"

#include <gtest/gtest.h>

namespace prueba {

namespace {
// In milliseconds, so four minutes. esperar() starts it afresh for each read, so a helper that
// keeps writing may take longer in all.
constexpr int kSilencio = 240000;
}

ProcesoPrueba::ProcesoPrueba(const char* programa, const InstalacionPrueba& instalacion,
                             const QStringList& argumentos, const QProcessEnvironment& entorno)
    : p_(std::make_unique<QProcess>()) {
    p_->setProcessEnvironment(entorno);
    p_->setProgram(rutaDeCompilacion(programa));
    p_->setArguments(QStringList{instalacion.raiz(), instalacion.prefijo()} + argumentos);
    p_->start();
    EXPECT_TRUE(p_->waitForStarted()) << p_->errorString().toStdString();
}

ProcesoPrueba::~ProcesoPrueba() {
    // p_ is null once the object has been moved from, as when a vector of them grows; corriendo()
    // would dereference it.
    if (p_ && corriendo())
        matar();
}

const QStringList& ProcesoPrueba::lineas() {
    // Bytes are decoded only once their newline is there, so a UTF-8 character split between two
    // reads stays whole. "listo\nli" yields the line "listo" and leaves "li" for the next call.
    pendiente_ += p_->readAllStandardOutput();
    qsizetype fin;
    while ((fin = pendiente_.indexOf('\n')) >= 0) {
        lineas_ << QString::fromUtf8(pendiente_.left(fin));
        pendiente_.remove(0, fin + 1);
    }
    return lineas_;
}

QStringList ProcesoPrueba::resto(QLatin1String inicio) {
    QStringList r;
    for (const QString& l : lineas())
        if (l.startsWith(inicio))
            r << l.mid(inicio.size());
    return r;
}

QList<int> ProcesoPrueba::numeros(QLatin1String inicio) {
    QList<int> r;
    // `inicio` has to include the separating space: from "docs 12 ms", "docs " gives 12, while
    // "docs" leaves an empty first section, which reads as 0.
    for (const QString& l : resto(inicio))
        r << l.section(u' ', 0, 0).toInt();
    return r;
}

bool ProcesoPrueba::esperar(const std::function<bool()>& hecho) {
    while (!hecho())
        if (!p_->waitForReadyRead(kSilencio))
            return hecho();
    return true;
}

QString ProcesoPrueba::respuesta(QLatin1String inicio) {
    if (esperar([&] { return !resto(inicio).isEmpty(); }))
        return resto(inicio).constFirst();
    return QStringLiteral("(sin respuesta) ") + errores();
}

void ProcesoPrueba::enviar() {
    p_->write("\n");
    p_->waitForBytesWritten(kSilencio);
}

bool ProcesoPrueba::matar() {
    p_->kill();
    return p_->waitForFinished(kSilencio);
}

const QStringList& ProcesoPrueba::terminar() {
    EXPECT_TRUE(p_->waitForFinished(kSilencio));
    EXPECT_EQ(p_->exitCode(), 0) << errores().toStdString();
    return lineas();
}

void aLaPar(std::vector<ProcesoPrueba>& procesos, qsizetype documentos) {
    for (qsizetype k = 1; k <= documentos; ++k) {
        for (ProcesoPrueba& p : procesos) {
            // Lines are never removed, so the count is cumulative: round 3 waits for three
            // "listo". The equality after it also catches a helper that went ahead without being
            // let go.
            p.esperar([&] { return p.resto(QLatin1String("listo")).size() >= k; });
            EXPECT_EQ(p.resto(QLatin1String("listo")).size(), k) << "documento " << k;
        }
        for (ProcesoPrueba& p : procesos)
            p.enviar();
    }
}

} // namespace prueba
