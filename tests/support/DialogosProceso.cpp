#include "support/DialogosProceso.h"

#include "shell/Arranque.h"
#include "shell/Contexto.h"

#include <cstdio>

namespace prueba {

void salida(const QString& linea) {
    const QByteArray b = linea.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

bool listo() {
    salida(QStringLiteral("listo"));
    char linea[16];
    return std::fgets(linea, sizeof linea, stdin) != nullptr;
}

void DialogosProceso::message(const QString& text, platform::ui::Icon, const QString&) {
    salida("aviso " + text);
}

bool DialogosProceso::ask(const QString& text, const QString&) {
    switch (preguntas_) {
    case Preguntas::SiEnSilencio:
        return true;
    case Preguntas::EnPausa:
        return listo();
    case Preguntas::No:
    case Preguntas::Si:
        break;
    }
    salida("aviso " + text);
    return preguntas_ == Preguntas::Si;
}

platform::ui::Answer DialogosProceso::askCancel(const QString& text, const QString&) {
    if (preguntas_ == Preguntas::SiEnSilencio)
        return platform::ui::Answer::Yes;
    salida("aviso " + text);
    return platform::ui::Answer::Cancel;
}

std::optional<QString> DialogosProceso::input(const QString&, const QString& prompt, const QString&, bool) {
    salida("aviso " + prompt);
    return std::nullopt;
}

int correrProceso(const QStringList& a, qsizetype minimo, const char* uso, Preguntas preguntas,
                  const std::function<int(TContexto&)>& cuerpo) {
    if (a.size() < minimo) {
        std::fprintf(stderr, "uso: %s\n", uso);
        return 2;
    }
    DialogosProceso dialogos(preguntas);
    platform::ui::setDialogs(&dialogos);
    try {
        TContexto ctx;
        ctx.RutaInstalacion = ctx.RutaSistema = a[1];
        ctx.PrefijoPostgres = a[2];
        AbrirConexiones(ctx);
        // Loading every setting would only slow the start of each process.
        ctx.ConfTipoCambio = 1;
        ctx.ConfUsuario = a.size() > 3 ? a[3].toInt() : 0;
        ctx.ConfLimiteEfectivo = 100000;
        return cuerpo(ctx);
    } catch (const std::exception& e) {
        salida(QStringLiteral("aviso ") + QString::fromUtf8(e.what()));
        return 1;
    } catch (const TErrorArranque& e) {
        salida("aviso " + e.mensaje);
        return 1;
    }
}

} // namespace prueba
