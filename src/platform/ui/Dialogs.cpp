#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/core/Log.h"

namespace platform::ui {

namespace {
// Used before anyone installs dialogs (headless tools): logs and answers "no".
class LoggingDialogs final : public Dialogs {
public:
    void message(const QString& text, Icon, const QString&) override {
        logWarning(QStringLiteral("Mensaje"), text);
    }
    bool ask(const QString& text, const QString&) override {
        logWarning(QStringLiteral("Pregunta"), text);
        return false;
    }
    Answer askCancel(const QString& text, const QString&) override {
        logWarning(QStringLiteral("Pregunta"), text);
        return Answer::Cancel;
    }
    std::optional<QString> input(const QString&, const QString& prompt, const QString&, bool) override {
        logWarning(QStringLiteral("Captura"), prompt);
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&, const QStringList&, const QString&) override { return {}; }
};

LoggingDialogs& fallback() {
    static LoggingDialogs d;
    return d;
}
// Returned by reference so that setDialogs() can assign through it; the pointed-to object is not
// owned and must outlive its installation.
Dialogs*& current() {
    static Dialogs* d = nullptr;
    return d;
}
} // namespace

Dialogs& dialogs() {
    return current() ? *current() : fallback();
}

Dialogs* setDialogs(Dialogs* d) {
    // Returned so that a caller can put it back later; null means the logging fallback was in
    // force.
    Dialogs* previous = current();
    current() = d;
    return previous;
}

QString startPath(const QString& given) {
    if (!given.isEmpty() && QDir::isAbsolutePath(given))
        return given;
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty test is needed because QDir("") means the current directory, which would pass
    // exists().
    if (base.isEmpty() || !QDir(base).exists())
        base = QDir::homePath();
    // A relative "informes/a.pdf" becomes that path under the base folder.
    return given.isEmpty() ? base : QDir(base).filePath(given);
}

} // namespace platform::ui
