// What the tests' helper processes share: their dialogs become lines on standard output, and one
// start-up opens the installation their command line names.
#pragma once

#include "platform/ui/Dialogs.h"

#include <QStringList>
#include <functional>

class TContexto;

namespace prueba {

// One line, flushed at once: the test reads it while the process runs.
void salida(const QString& linea);

// Writes "listo" and waits for the test's line, so that several processes start one document
// together. False when the test closed the process's input.
bool listo();

// How a helper process answers questions.
enum class Preguntas {
    No,           // "aviso <text>", answered No (Cancel for three-way ones)
    Si,           // "aviso <text>", answered Yes (Cancel for three-way ones)
    SiEnSilencio, // answered Yes without a line, three-way ones too
    EnPausa,      // a yes/no question says "listo" and is answered Yes on the test's line
};

// "aviso <text>" for every message and prompt; questions as `preguntas` says.
class DialogosProceso final : public platform::ui::Dialogs {
public:
    explicit DialogosProceso(Preguntas preguntas) : preguntas_(preguntas) {}

    void message(const QString& text, platform::ui::Icon, const QString&) override;
    bool ask(const QString& text, const QString&) override;
    platform::ui::Answer askCancel(const QString& text, const QString&) override;
    std::optional<QString> input(const QString&, const QString& prompt, const QString&, bool) override;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&, const QStringList&, const QString&) override { return {}; }

private:
    Preguntas preguntas_;
};

// The start of every helper process. With fewer than `minimo` arguments it writes `uso` to
// standard error and returns 2. Otherwise it installs the dialogs, opens a context on the
// installation of arguments 1 and 2 (root, PostgreSQL prefix) with the only settings a till's
// documents read (exchange rate 1, the user of argument 3, a cash limit no test reaches) and
// returns what `cuerpo` returns. A failure is written "aviso <text>" and returns 1.
int correrProceso(const QStringList& a, qsizetype minimo, const char* uso, Preguntas preguntas,
                  const std::function<int(TContexto&)>& cuerpo);

} // namespace prueba
