#pragma once

#include <QFrame>
#include <QList>
#include <QMargins>

class QAction;
class QCalendarWidget;
class QBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The parameters panel of the report and chart windows, docked left: the "||||" handle and the
// two small buttons stay visible when it is collapsed to a strip; open, it shows the period
// calendars, the window's own controls (in `Parametros`) and "Aceptar".
class TPanelParametros : public QFrame {
    Q_OBJECT
public:
    TPanelParametros(QAction* aceptar, QAction* actualizar, QAction* configuracion, QWidget* parent);

    QLabel* RzLabel2;
    QToolButton *BtnActualizar, *BtnConfiguracion;
    QLabel *LblDe, *LblA;
    QCalendarWidget *Fecha1, *Fecha2;
    QVBoxLayout* Parametros;
    QPushButton* BtnAceptar;

    bool Abierto() const { return abierto_; }
    void Abrir(bool abrir);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool abierto_ = true;
    QList<QWidget*> plegables_;
    QBoxLayout* cabeza_;
    QMargins margenes_;
};
