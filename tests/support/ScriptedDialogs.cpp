#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace prueba {

using platform::ui::Answer;

ScriptedDialogs::ScriptedDialogs() : previous_(platform::ui::setDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    platform::ui::setDialogs(previous_);
}

QVariant ScriptedDialogs::take(const QString& what) {
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected dialog: " << what.toStdString();
        return {};
    }
    return answers_.dequeue();
}

void ScriptedDialogs::message(const QString& text, platform::ui::Icon, const QString&) {
    shown << text;
    messages_ << text;
}

bool ScriptedDialogs::ask(const QString& text, const QString&) {
    shown << text;
    const QVariant v = take(text);
    return v.typeId() == QMetaType::Bool && v.toBool();
}

Answer ScriptedDialogs::askCancel(const QString& text, const QString&) {
    shown << text;
    const QVariant v = take(text);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? Answer::Yes : Answer::No;
    if (v.typeId() == QMetaType::Int)
        return static_cast<Answer>(v.toInt());
    return Answer::Cancel;
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt, const QString&,
                                              bool) {
    shown << prompt;
    const QVariant v = take(title + ": " + prompt);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

QString ScriptedDialogs::openFile(const QString& title, const QString&, const QString&) {
    shown << title;
    return take(title).toString();
}

QString ScriptedDialogs::saveFile(const QString& title, const QString&, const QString&) {
    shown << title;
    return take(title).toString();
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString&) {
    shown << title;
    return take(title).toString();
}

QString ScriptedDialogs::choosePrinter(const QString& title, const QStringList&, const QString&) {
    shown << title;
    return take(title).toString();
}

QString ScriptedDialogs::chooseColor(const QString& title, const QString&) {
    shown << title;
    return take(title).toString();
}

} // namespace prueba
