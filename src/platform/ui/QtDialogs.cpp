#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QWindow>

namespace platform::ui {

namespace {
// The window a dialog speaks for: the modal one in front, else the active one, else the window
// shown last (the splash at start, the main window when nothing else is open). A dialog with a
// parent opens centred over it; without one it would open wherever the screen fitter or the
// window manager puts it. A window just hidden stays the active one until the window manager
// says otherwise: a dialog over it would open over nothing.
QWidget* parentWindow() {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible())
        return w;
    if (QWidget* w = QApplication::activeWindow(); w && w->isVisible())
        return w;
    QWidget* ultima = nullptr;
    const QList<QWindow*> ventanas = QGuiApplication::topLevelWindows();
    for (QWindow* v : ventanas) {
        const Qt::WindowType tipo = v->type();
        if (!v->isVisible() || tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop)
            continue;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == v && w->isVisible())
                ultima = w;
    }
    return ultima;
}
} // namespace

namespace {
// Messages carry names typed by users: a name holding markup is shown as typed, never rendered.
QMessageBox::StandardButton pregunta(QMessageBox::Icon icono, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons botones,
                                     QMessageBox::StandardButton porDefecto) {
    QMessageBox box(icono, title, text, botones, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(porDefecto);
    const int r = box.exec();
    return static_cast<QMessageBox::StandardButton>(r);
}
} // namespace

void QtDialogs::message(const QString& text, Icon icon, const QString& title) {
    QMessageBox::Icon i = QMessageBox::Information;
    if (icon == Icon::Warning)
        i = QMessageBox::Warning;
    else if (icon == Icon::Error)
        i = QMessageBox::Critical;
    else if (icon == Icon::Question)
        i = QMessageBox::Question;
    pregunta(i, titleOr(title), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::ask(const QString& text, const QString& title) {
    return pregunta(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No) == QMessageBox::Yes;
}

Answer QtDialogs::askCancel(const QString& text, const QString& title) {
    const auto r = pregunta(QMessageBox::Question, titleOr(title), text,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<QString> QtDialogs::input(const QString& title, const QString& prompt, const QString& initial,
                                        bool password) {
    bool ok = false;
    const QString v = QInputDialog::getText(parentWindow(), titleOr(title), prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString QtDialogs::openFile(const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parentWindow(), titleOr(title), startPath(folder), filter);
}

QString QtDialogs::saveFile(const QString& title, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parentWindow(), titleOr(title), startPath(suggested), filter);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parentWindow(), titleOr(title), startPath(folder));
}

QString QtDialogs::choosePrinter(const QString& title, const QStringList& printers, const QString& current) {
    bool ok = false;
    const int idx = std::max<qsizetype>(0, printers.indexOf(current));
    const QString v = QInputDialog::getItem(parentWindow(), titleOr(title), QStringLiteral("Impresora:"),
                                            printers, static_cast<int>(idx), false, &ok);
    return ok ? v : QString();
}

QString QtDialogs::chooseColor(const QString& title, const QString& initial) {
    const QColor c = QColorDialog::getColor(QColor::fromString(initial), parentWindow(), titleOr(title));
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

} // namespace platform::ui
