#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::ui {

enum class Icon { Information, Warning, Error, Question };
enum class Answer { Yes, No, Cancel };

// Every message box, question, input box, file and printer dialog of the program goes through
// this seam: the program shows real dialogs, tests install a scripted double.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void message(const QString& text, Icon icon = Icon::Information, const QString& title = {}) = 0;
    // Yes/No question; true for Yes.
    virtual bool ask(const QString& text, const QString& title = {}) = 0;
    // Yes/No/Cancel question.
    virtual Answer askCancel(const QString& text, const QString& title = {}) = 0;
    // Input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                         const QString& initial = {}, bool password = false) = 0;
    // File dialogs; empty text when cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& suggested, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
    // Printer choice among `printers`; empty text when cancelled.
    virtual QString choosePrinter(const QString& title, const QStringList& printers,
                                  const QString& current) = 0;
    // Colour choice, starting at `initial`; its "#rrggbb" name, empty when cancelled.
    virtual QString chooseColor(const QString& title, const QString& initial) {
        Q_UNUSED(title);
        Q_UNUSED(initial);
        return {};
    }
};

// The dialogs in force. Never null once the program or a test has installed one.
Dialogs& dialogs();
// Installs `d` (not owned) and gives back the previous one.
Dialogs* setDialogs(Dialogs* d);

// Where a file dialog opens for `given` (a folder or a suggested file, either may be empty or
// relative): the user's documents folder unless `given` names an absolute place, never the
// program's own folder.
QString startPath(const QString& given);

} // namespace platform::ui
