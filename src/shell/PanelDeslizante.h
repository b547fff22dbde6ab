#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QBoxLayout;
class QToolButton;

// A side bar that slides open and closed from its "||||" handle: the handle stays, the body with
// the bar's buttons shows beside it. Neither takes the focus, so the list beside the bar keeps
// its current row while a button runs.
class TPanelDeslizante : public QWidget {
    Q_OBJECT
public:
    // `asa` and `cuerpo` name the handle and the body; with `asaALaDerecha` the body opens to the
    // left of the handle (a bar at the right edge of its window).
    TPanelDeslizante(const QString& asa, const QString& cuerpo, QWidget* parent, bool asaALaDerecha = false);

    QToolButton* Asa;
    QWidget* Cuerpo;
    // Where the body's buttons go, top to bottom.
    QBoxLayout* Botones;

    // A button of the body for `accion`, named after it ("AcReimprimir": "BtnReimprimir").
    QToolButton* AgregarAccion(QAction* accion);

    // Another control of the body (a window's own button), below those already there.
    void AgregarControl(QWidget* control);

    // Laid under a list instead of beside it: the handle at the left, the buttons in a row after
    // it, so that opening the bar takes no width from the lists.
    void PonerEnFranja();

    bool Abierto() const;
    void Abrir() { setAbierto(true); }
    void Cerrar() { setAbierto(false); }
    void setAbierto(bool abierto);
    // What a click on the handle does; by default it opens a closed bar and closes an open one.
    std::function<void()> AlPulsarAsa;
};
