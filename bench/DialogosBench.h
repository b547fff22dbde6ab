#pragma once

#include "platform/ui/Dialogs.h"

// Dialogs for the benchmarks: nothing is shown; every question is answered "no" or "cancel" (or
// "yes" with `responderSi`, for a run whose save asks to confirm), and the messages are counted
// and the last text asked or shown is kept, so a run can tell it was refused.
class DialogosBench final : public platform::ui::Dialogs {
public:
    int mensajes = 0;
    QString ultimo;
    bool responderSi = false;
    void message(const QString& text, platform::ui::Icon, const QString&) override {
        ++mensajes;
        anotar(text);
    }
    bool ask(const QString& text, const QString&) override {
        anotar(text);
        return responderSi;
    }
    platform::ui::Answer askCancel(const QString& text, const QString&) override {
        anotar(text);
        return responderSi ? platform::ui::Answer::Yes : platform::ui::Answer::Cancel;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&, const QStringList&, const QString&) override { return {}; }

private:
    void anotar(const QString& text) { ultimo = text; }
};
