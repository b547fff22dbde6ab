#pragma once

#include "shell/FrmEspera.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace prueba {

// Watches the program's shared wait window of a main window: what it showed each time it came
// up ("title|step") and whether it is still up.
class VigiaEspera : public QObject {
public:
    explicit VigiaEspera(QWidget* principal) : espera_(&TFrmEspera::De(principal)) {
        espera_->installEventFilter(this);
    }
    QStringList mostradas;
    bool visible() const { return espera_ && espera_->isVisible(); }
    TFrmEspera* ventana() const { return espera_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == espera_ && e->type() == QEvent::Show)
            mostradas << espera_->Label1->text() + u'|' + espera_->LblInfo->text();
        return false;
    }

private:
    QPointer<TFrmEspera> espera_;
};

} // namespace prueba
