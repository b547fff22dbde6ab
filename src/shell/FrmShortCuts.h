#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QAction;
class QLabel;
class QMimeData;
class TFrmPrincipal;
class TFrmShortCuts;

// One slot of the shortcut panel: a 36 × 36 button that runs the main window's action it holds,
// showing only its picture with the action's caption as hint. It takes modules dragged from the
// menu and, while the panel is being edited, offers to take its own away on a press.
class TRanuraAtajo : public QToolButton {
    Q_OBJECT
public:
    TRanuraAtajo(int numero, TFrmShortCuts& panel, QWidget* parent);

    // Its place in the user's row: column S<Numero>.
    const int Numero;
    QAction* Accion() const { return accion_; }
    // Holds `a` (nullptr for none), with its picture and its caption as the hint; no caption of
    // its own. Enabled while the action is.
    void PonerAccion(QAction* a);
    // Holds `a` with no picture and no hint: what a slot emptied by the user shows.
    void PonerAccionVacia(QAction* a);

protected:
    void dragEnterEvent(QDragEnterEvent* ev) override;
    void dragMoveEvent(QDragMoveEvent* ev) override;
    void dropEvent(QDropEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;

private:
    void Seguir(QAction* a);
    // The action a drag carries from the menu; empty when it carries none we know.
    QString AccionArrastrada(const QMimeData* datos) const;

    TFrmShortCuts& panel_;
    QPointer<QAction> accion_;
};

// The shortcut panel: a narrow always-on-top strip of 24 slots that opens under the start area
// while the pointer is over it or over the strip (the main window's Timer3 decides). Each user
// fills his slots by dragging buttons from the menu; they follow him across a change of cashier.
// Made once.
class TFrmShortCuts : public QWidget {
    Q_OBJECT
public:
    explicit TFrmShortCuts(TFrmPrincipal& principal);

    static constexpr int kAncho = 79;
    static constexpr int kAlto = 531;

    // The logged-in user's slots, read again.
    void CargarShortcuts();
    // Every slot back to the empty action, with no hint.
    void LimpiarShortcuts();
    // Right under the start area, and shown.
    void MostrarShortcuts();
    // Hidden, unless the user is editing the slots.
    void OcultarShortcuts();
    // The gear: enters edit mode (menu open, help page "Shortcuts2") or leaves it.
    void ImgConfNorClick();

    // Slot `n`, 1 to 24.
    TRanuraAtajo* Ranura(int n) const { return ranuras_.value(n - 1); }

    bool Editando = false;
    bool CancelarApertura = false;

    QLabel* LblTitulo;
    QLabel* ImgConfNor; // the gear, or the accept picture while editing
    QPixmap DibujoConfNor, DibujoConfHot, DibujoAceNor, DibujoAceHot;

    // What the slots ask of the panel.
    QAction* AccionPorNombre(const QString& nombre) const;
    void Asignar(TRanuraAtajo* ranura, const QString& accion);
    void Eliminar(TRanuraAtajo* ranura);
    void Pulsar(TRanuraAtajo* ranura);

protected:
    void enterEvent(QEnterEvent* ev) override;
    void leaveEvent(QEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Guardar(int ranura, const QString& accion);
    void PonerDibujoEngrane(bool encima);

    TFrmPrincipal& principal_;
    QList<TRanuraAtajo*> ranuras_;
};
