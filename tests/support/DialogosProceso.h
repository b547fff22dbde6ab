// Dialogs for the tests' helper processes: each one becomes a line on standard output.
#pragma once

#include "platform/ui/Dialogs.h"

namespace prueba {

// "aviso <text>" for every message, question or prompt; questions get the answer given here.
class DialogosProceso final : public platform::ui::Dialogs {
public:
    explicit DialogosProceso(bool respuesta) : respuesta_(respuesta) {}

    // One line, flushed at once: the test reads it while the process runs.
    static void salida(const QString& linea);

    void message(const QString& text, platform::ui::Icon, const QString&) override;
    bool ask(const QString& text, const QString&) override;
    platform::ui::Answer askCancel(const QString& text, const QString&) override;
    std::optional<QString> input(const QString&, const QString& prompt, const QString&, bool) override;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&, const QStringList&, const QString&) override { return {}; }

private:
    bool respuesta_;
};

} // namespace prueba
