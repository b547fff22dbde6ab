#pragma once

#include <QList>
#include <QPoint>
#include <QSplitter>
#include <QToolButton>
#include <QWidget>

class QAction;
class QGraphicsOpacityEffect;
class QLabel;
class QMimeData;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TFrmMenu;
class TFrmPrincipal;

// A menu button bound to one of the main window's actions (caption, picture and enabled state
// follow the action; a click runs it). Dragging it carries the action's name to the shortcut
// panel instead of running it.
class TBotonMenu : public QToolButton {
    Q_OBJECT
public:
    TBotonMenu(QAction* accion, TFrmMenu& menu, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;

private:
    TFrmMenu& menu_;
    QPoint inicio_;
    bool arrastrado_ = false;
};

// One collapsible category of the menu: a header that expands or collapses it and its buttons,
// 40 pixels each, stacked from the top. A locked panel stays expanded.
class TPanelCategoria : public QWidget {
    Q_OBJECT
public:
    TPanelCategoria(const QString& nombre, const QString& caption, QWidget* parent);

    bool Collapsed() const { return collapsed_; }
    void SetCollapsed(bool c);
    bool Locked = false;
    QToolButton* Encabezado;
    QList<TBotonMenu*> Botones;
    void AgregarBoton(TBotonMenu* b);

Q_SIGNALS:
    void Expandido(TPanelCategoria* panel);

private:
    QWidget* cuerpo_;
    QVBoxLayout* botonesLay_;
    bool collapsed_ = false;
};

// The splitter of the notice panel: tells when the user lets go of its handle.
class TSplitterMenu : public QSplitter {
    Q_OBJECT
public:
    using QSplitter::QSplitter;

Q_SIGNALS:
    void Soltado();

protected:
    QSplitterHandle* createHandle() override;
};

// The menu: the start screen laid over the main window's client area, with the notice panel on
// the left and the category panels of module buttons on the right. Made once; shown and hidden
// with a fade. Every module action closes it before it opens its window.
class TFrmMenu : public QWidget {
    Q_OBJECT
public:
    explicit TFrmMenu(TFrmPrincipal& principal);

    void AbrirMenu();
    void CerrarMenu();

    // Whether the next press of the start area closes the menu.
    bool Abierto = false;
    // A fade-out is running.
    bool Cerrando = false;
    // Opacity, 0 to 255.
    int Opacidad() const { return opacidad_; }
    // Fade-in and fade-out, one step every 10 ms.
    QTimer* TMuestra;
    QTimer* TOculta;
    void TMuestraTimer();
    void TOcultaTimer();
    // Runs the steps of a fade in progress at once.
    void TerminarFundido();
    // The notice polls: an unread count and the load of new notices. Made disabled, their
    // intervals read from the general notice settings at creation and set again when the notice
    // settings window closes; nothing starts them.
    QTimer* TMBuscaAvisosNuevos;
    QTimer* TMCargaAvisosNuevos;

    QLabel* LblTitulo;
    QToolButton* BtnSalir = nullptr; // "Salir", at the right of the header

    QWidget* Panel5; // notice list
    QWidget* Visor;  // notice viewer
    TSplitterMenu* Splitter1;
    QScrollArea* MenuPrincipal;
    QList<TPanelCategoria*> Paneles;

    // The mime type of a dragged module: the action's name in UTF-8.
    static const QString kMimeAccion;
    // What a drag of that action carries.
    static QMimeData* DatosArrastre(const QString& accion);
    static constexpr int kAnchoMinimoAvisos = 50;

    // A drag of a menu button: the shortcut panel shows itself (ArrastreIniciado) and, when the
    // drop lands on no shortcut slot, the help panel explains how to finish editing.
    void ArrastrarAccion(TBotonMenu* boton);
    // The user let go of the splitter: the notice panel is at least 50 wide and its width is
    // kept for the user.
    void SplitterSoltado();

Q_SIGNALS:
    void ArrastreIniciado(const QString& accion);

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    // Each opening: the user's notice-panel width.
    void FormActivate();
    void Acordeon(TPanelCategoria* expandido);
    void PonerOpacidad(int valor);

    TFrmPrincipal& principal_;
    QGraphicsOpacityEffect* efecto_ = nullptr; // only while fading
    int opacidad_ = 0;
};
