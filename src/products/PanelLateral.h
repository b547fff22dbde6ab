#pragma once

#include <QList>
#include <QWidget>

class QAction;

// A side panel of the product editor: a column of buttons for its actions that a click on its
// "||||" strip (named after the panel with "Tira") opens and closes. It opens at least `ancho`
// wide with the strip, wider when a caption needs it; `tiraPrimero` puts the strip on its left.
class TPanelLateral : public QWidget {
    Q_OBJECT
public:
    TPanelLateral(const char* nombre, const QList<QAction*>& botones, int ancho, bool tiraPrimero,
                  QWidget* parent);

    void Cerrar();

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    QWidget* cuerpo_;
    QWidget* tira_;
};
