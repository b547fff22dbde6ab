#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform::ui {

// While it lives, the user's input (keys, clicks, the wheel, a window closed) reaches only
// `allowed` and the widgets inside it; elsewhere it is dropped. A long run that lets events go on
// between its steps, to repaint and to take its own "Cancelar", starts nothing else meanwhile: no
// other window, and no question that would hold the run's open transaction while it waits on a
// person. Null `allowed` lets no input through.
class InputOnlyFor : public QObject {
public:
    explicit InputOnlyFor(QWidget* allowed);
    ~InputOnlyFor() override;
    InputOnlyFor(const InputOnlyFor&) = delete;
    InputOnlyFor& operator=(const InputOnlyFor&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* e) override;

private:
    QPointer<QWidget> allowed_;
};

} // namespace platform::ui
