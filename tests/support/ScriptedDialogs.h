#pragma once

#include "platform/ui/Dialogs.h"

#include <QQueue>
#include <QStringList>
#include <QVariant>

namespace prueba {

// The dialogs double: records every text shown and answers from a queue the test fills.
// A question without a queued answer fails the test and answers No/cancel; any dialog opened
// while a transaction is open on the thread fails the test.
class ScriptedDialogs final : public platform::ui::Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue answers, consumed in order by ask/askCancel/input/file/printer calls.
    void queueYes() { answers_.enqueue(QVariant(true)); }
    void queueNo() { answers_.enqueue(QVariant(false)); }
    void queueAnswer(platform::ui::Answer a) { answers_.enqueue(QVariant::fromValue(static_cast<int>(a))); }
    void queueText(const QString& text) { answers_.enqueue(QVariant(text)); }
    void queueCancel() { answers_.enqueue(QVariant()); }

    // Every text shown, messages and questions alike, in order.
    QStringList shown;
    QStringList messages() const { return messages_; }
    QString lastMessage() const { return messages_.isEmpty() ? QString() : messages_.last(); }
    bool pendingAnswers() const { return !answers_.isEmpty(); }
    // Drops the answers nobody asked for.
    void clearAnswers() { answers_.clear(); }

    void message(const QString& text, platform::ui::Icon icon, const QString& title) override;
    bool ask(const QString& text, const QString& title) override;
    platform::ui::Answer askCancel(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial,
                                 bool password) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& suggested, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString choosePrinter(const QString& title, const QStringList& printers, const QString& current) override;
    QString chooseColor(const QString& title, const QString& initial) override;

private:
    void mostrar(const QString& text);
    QVariant take(const QString& what);
    QQueue<QVariant> answers_;
    QStringList messages_;
    platform::ui::Dialogs* previous_;
};

} // namespace prueba
