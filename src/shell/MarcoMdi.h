#pragma once

class QMdiArea;
class QWidget;

// What a module window needs of the frame that holds it: the MDI area and the tab bar that
// names each child. The main window is the one frame; module windows reach it through their
// context, so they never see the main window itself.
class TMarcoMdi {
public:
    virtual QMdiArea* mdiArea() const = 0;
    virtual void MdiChildCreado(QWidget* hija) = 0;
    virtual void MdiChildDestruido(QWidget* hija) = 0;
    // A child became active: select its tab without the tab change activating it again.
    virtual void SeleccionarPestana(QWidget* hija) = 0;
    // Shows or hides the touch number pad beside the windows; a frame without one ignores it.
    virtual void MostrarTeclado(bool /*mostrar*/) {}

protected:
    ~TMarcoMdi() = default;
};
