#include "support/DialogosProceso.h"

#include <cstdio>

namespace prueba {

void DialogosProceso::salida(const QString& linea) {
    const QByteArray b = linea.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

void DialogosProceso::message(const QString& text, platform::ui::Icon, const QString&) {
    salida("aviso " + text);
}

bool DialogosProceso::ask(const QString& text, const QString&) {
    salida("aviso " + text);
    return respuesta_;
}

platform::ui::Answer DialogosProceso::askCancel(const QString& text, const QString&) {
    salida("aviso " + text);
    return platform::ui::Answer::Cancel;
}

std::optional<QString> DialogosProceso::input(const QString&, const QString& prompt, const QString&, bool) {
    salida("aviso " + prompt);
    return std::nullopt;
}

} // namespace prueba
