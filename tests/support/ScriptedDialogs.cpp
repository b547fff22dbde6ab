/*
 * Stands in for the program's dialogs during a test. Each override passes its text through
 * mostrar, and those that need an answer then take the next QVariant from one queue. The variant's
 * type carries the meaning: bool for yes or no, int for an Answer, string for text or a path,
 * invalid for cancel. The object installs itself on construction and puts the earlier dialogs back
 * on destruction, so nested instances must end in reverse order.
 */
#include "support/ScriptedDialogs.h"

#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace prueba {

using platform::ui::Answer;

ScriptedDialogs::ScriptedDialogs() : previous_(platform::ui::setDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    platform::ui::setDialogs(previous_);
}

void ScriptedDialogs::mostrar(const QString& text) {
    shown << text;
    // A box open inside a transaction holds its rows, and every till waiting on them, until someone
    // reads it.
    if (platform::db::Transaction::openCount() > 0)
        ADD_FAILURE() << "dialog while a transaction is open: " << text.toStdString();
}

QVariant ScriptedDialogs::take(const QString& what) {
    // ADD_FAILURE does not stop the test, so the caller still needs a value: the invalid variant,
    // the same one queueCancel puts in.
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected dialog: " << what.toStdString();
        return {};
    }
    return answers_.dequeue();
}

void ScriptedDialogs::message(const QString& text, platform::ui::Icon, const QString&) {
    mostrar(text);
    messages_ << text;
}

bool ScriptedDialogs::ask(const QString& text, const QString&) {
    mostrar(text);
    const QVariant v = take(text);
    // Without the type check a queued text such as "abc" would convert to true and count as a yes.
    return v.typeId() == QMetaType::Bool && v.toBool();
}

Answer ScriptedDialogs::askCancel(const QString& text, const QString&) {
    mostrar(text);
    const QVariant v = take(text);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? Answer::Yes : Answer::No;
    if (v.typeId() == QMetaType::Int)
        return static_cast<Answer>(v.toInt());
    return Answer::Cancel;
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt, const QString&,
                                              bool) {
    mostrar(prompt);
    const QVariant v = take(title + ": " + prompt);
    // Only an invalid variant is a cancel; queueText("") comes back as an accepted, empty text.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

QString ScriptedDialogs::openFile(const QString& title, const QString&, const QString&) {
    mostrar(title);
    return take(title).toString();
}

QString ScriptedDialogs::saveFile(const QString& title, const QString&, const QString&) {
    mostrar(title);
    return take(title).toString();
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString&) {
    mostrar(title);
    return take(title).toString();
}

QString ScriptedDialogs::choosePrinter(const QString& title, const QStringList&, const QString&) {
    mostrar(title);
    return take(title).toString();
}

QString ScriptedDialogs::chooseColor(const QString& title, const QString&) {
    mostrar(title);
    return take(title).toString();
}

} // namespace prueba
