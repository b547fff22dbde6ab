#include "shell/Enfoque.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

void ColorEnfoque(QWidget* control) {
    QPalette p = control->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 0));
    control->setPalette(p);
}

void ColorSinEnfoque(QWidget* control) {
    // Back to whatever the style's window background is, not a fixed colour.
    QPalette p = control->palette();
    p.setColor(QPalette::Base, control->style() ? control->style()->standardPalette().color(QPalette::Base)
                                                : QPalette().color(QPalette::Base));
    control->setPalette(p);
}

namespace {
class FiltroEnfoque final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (auto* w = qobject_cast<QWidget*>(obj)) {
            if (ev->type() == QEvent::FocusIn)
                ColorEnfoque(w);
            else if (ev->type() == QEvent::FocusOut)
                ColorSinEnfoque(w);
        }
        return false;
    }
};
} // namespace

void ColorearEnfoques(QWidget* ventana) {
    auto* filtro = new FiltroEnfoque(ventana);
    const auto hijos = ventana->findChildren<QWidget*>();
    for (QWidget* w : hijos)
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->installEventFilter(filtro);
}
