/*
 * Implements the Dialogs interface with Qt's own modal dialogs, each call blocking until the user
 * answers. The overrides repeat no default arguments, so callers can leave out a title or icon
 * only when calling through a Dialogs reference.
 */
#pragma once

#include "platform/ui/Dialogs.h"

namespace platform::ui {

// The real dialogs, shown over the active window.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}
    void message(const QString& text, Icon icon, const QString& title) override;
    bool ask(const QString& text, const QString& title) override;
    Answer askCancel(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial,
                                 bool password) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& suggested, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString choosePrinter(const QString& title, const QStringList& printers, const QString& current) override;
    QString chooseColor(const QString& title, const QString& initial) override;

private:
    // An empty title falls back to the application's, so a message box called without one still
    // shows a caption.
    QString titleOr(const QString& t) const { return t.isEmpty() ? title_ : t; }
    QString title_;
};

} // namespace platform::ui
