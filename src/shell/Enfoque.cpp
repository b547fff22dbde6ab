#include "shell/Enfoque.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {
// The box's palette before it took the focus, so leaving gives back exactly what it had.
constexpr char kPaletaSinEnfoque[] = "quvoPaletaSinEnfoque";
} // namespace

void ColorEnfoque(QWidget* control) {
    if (!control->property(kPaletaSinEnfoque).isValid())
        control->setProperty(kPaletaSinEnfoque, QVariant::fromValue(control->palette()));
    QPalette p = control->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 0));
    control->setPalette(p);
}

void ColorSinEnfoque(QWidget* control) {
    const QVariant antes = control->property(kPaletaSinEnfoque);
    if (antes.isValid()) {
        // A box with no colours of its own goes back to following the current style's palette,
        // so a dark style never leaves it with a light background behind light text.
        control->setPalette(antes.value<QPalette>());
        control->setProperty(kPaletaSinEnfoque, QVariant());
        return;
    }
    QPalette p = control->palette();
    const QWidget* padre = control->parentWidget();
    p.setColor(QPalette::Base,
               (padre ? padre->palette() : QApplication::palette(control)).color(QPalette::Base));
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
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->installEventFilter(filtro);
}
