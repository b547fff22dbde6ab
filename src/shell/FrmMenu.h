#pragma once

#include "shell/Avisos.h"
#include "shell/DeclaracionAccion.h"

#include <QList>
#include <QPoint>
#include <QSplitter>
#include <QToolButton>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QTabBar;
class QTextBrowser;
class QThread;
class TFraMensaje;
class TFrmInicio;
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
    // Puts a button at `indice` among the others.
    void InsertarBoton(int indice, TBotonMenu* b);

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
    ~TFrmMenu() override;

    void AbrirMenu();
    void CerrarMenu();
    // The start area, its badge and Ctrl+Enter: open when closed, closed when open, whether or not
    // a window lies behind it.
    void Conmutar();
    // The button of an action declared after the menu was made, at its place in its panel.
    void AgregarAccion(const TDeclaracionAccion& d);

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

    // ---- Notices.
    QTabBar* TabsAvisos;
    QScrollArea* ScrollAvisos;
    QPushButton* BtnMasMensajes; // "Mostrar mas mensajes"
    QPushButton* BtnNoLeido;     // "Marcar como no leido"
    QToolButton* BtnConfAvisos;  // the gear: the notice settings
    QTextBrowser* Navegador;     // the selected notice's page
    QWidget* PnlInventarios;     // the bars over the viewer, one per kind that has actions
    QWidget* PnlTraspasos;
    QWidget* PnlCompras;
    QPushButton* BtnVerProductos;
    QPushButton* BtnAutorizarTraspaso;
    QPushButton* BtnAutorizarCompra;
    QWidget* AutorizadoTraspaso; // picture and "Autorizado!"
    QWidget* AutorizadoCompra;

    // The rows in load order.
    QList<TFraMensaje*> Mensajes;
    int ContadorMensajes = 0;
    int MensajeSeleccionado = -1;
    int IdPrimerAviso = 0;     // the newest ordinary notice listed
    int IndicePrimerAviso = 0; // the row shown topmost
    int IdMensajeBienvenida = 0;
    // Links of a shown notice open in the desktop's browser.
    bool AbrirEnVentana = false;

    // Appends up to `Cantidad` older notices (and the unread welcome notice) and shows the
    // selected one.
    void CargarAvisos(int Cantidad);
    // Puts the notices that arrived since the newest listed on top.
    void CargarAvisosNuevos();
    // Empties the list, for another user.
    void LimpiarAvisos();
    // The list of the user now logged in.
    void RecargarAvisos();
    void MostrarAviso();
    void SeleccionarMensaje(TFraMensaje* fila);
    TFraMensaje* Seleccionado() const;
    void TabsAvisosChange(int indice);
    void BtnNoLeidoClick();
    void BtnMasMensajesClick();
    void BtnVerProductosClick();
    void BtnAutorizarTraspasoClick();
    void BtnAutorizarCompraClick();

    // ---- The unread count.
    // The start area's badge.
    TFrmInicio* frmInicio;
    // Starts a count of the user's unread notices on a worker with its own connection; its
    // result reaches the badge on this thread. Counts may overlap.
    void BuscaAvisosNuevos();
    // A count is running.
    bool BusquedaEnProceso() const { return *enCurso_ > 0; }
    // Where the counts connect: the Com database the main window uses.
    void ObtenerRutaServer();
    platform::db::Target SPRutaDeServer;
    // Lets every running count end (events still flow, user input does not) and joins them.
    void EsperarBusquedas();
    // What a worker counts; replaceable so a test can hold a count open.
    using TContarAvisos = std::function<int(const platform::db::Target& com, int usuario)>;
    TContarAvisos ContarAvisos;
    // A count's result, on this thread: the badge shows it.
    void AvisosContados(int total);

Q_SIGNALS:
    void ArrastreIniciado(const QString& accion);
    // A count ended, whatever its result.
    void BusquedaTerminada();

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    class TBuscar;
    // Each opening: the user's notice-panel width.
    void FormActivate();
    void Acordeon(TPanelCategoria* expandido);
    void PonerOpacidad(int valor);
    void CrearPanelAvisos();
    void CrearVisor();
    TFraMensaje* AgregarFila(const TAvisoLista& aviso, int posicion);
    bool FiltroMuestra(int tipo) const;
    // Runs a step of the notices; a database error is logged, the menu goes on.
    void PasoAvisos(const char* paso, const std::function<void()>& f);

    TFrmPrincipal& principal_;
    QGraphicsOpacityEffect* efecto_ = nullptr; // only while fading
    int opacidad_ = 0;
    QWidget* listaAvisos_ = nullptr;
    QVBoxLayout* layLista_ = nullptr;
    // Counts running, shared with their workers.
    std::shared_ptr<std::atomic<int>> enCurso_ = std::make_shared<std::atomic<int>>(0);
    QList<QThread*> busquedas_;
};
