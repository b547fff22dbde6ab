#pragma once

#include "platform/net/HttpClient.h"
#include "shell/AccionesAvisos.h"
#include "shell/BarraPestanas.h"
#include "shell/Contexto.h"
#include "shell/DeclaracionAccion.h"
#include "shell/FrmBuscarAcciones.h"
#include "shell/MarcoMdi.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QThread;
class QTimer;
class QToolButton;
class TFrmAcercaDe;
class TFrmAyuda;
class TFrmBuscar;
class TFrmCambiaUsuario;
class TFrmConfAvisos;
class TFrmEstilo;
class TFrmMenu;
class TFrmModulo;
class TFrmShortCuts;
class TFrmSplashScreen;

// The main window: an MDI frame that is also the application context.
class TFrmPrincipal : public QMainWindow, public TContexto, public TMarcoMdi {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The caption without any company suffix.
    static const QString kTitulo;

    // The creation steps: connections, configuration object, settings. False when start-up
    // failed; the message has been shown and the program must end.
    bool FormCreate(TFrmSplashScreen* splash);
    // The maker's notices, asked for on a thread of their own (started by FormCreate) so that
    // a slow or flooding service never holds the start; the menu's badge is counted again when
    // they are stored. `RedAvisosQUVO` names the certificates to trust (tests).
    platform::net::HttpSettings RedAvisosQUVO;
    void IniciarAvisosQUVO();
    // Waits for a download still running (closing, tests).
    void EsperarAvisosQUVO();
    // The settings of the company in use, again (after a company switch).
    void CargarConf();
    // Says which stored settings the last loading refused (each then holds a new installation's value).
    void AvisarConfRechazada();
    // Loads a picture file as the background picture; false (and nothing changed) when it
    // cannot be read.
    bool CargarFondo(const QString& archivo);
    // The first activation's steps (background picture, rights); later activations do nothing.
    void FormActivate();

    // Sets every action of the rights rules by the logged-in user's modules: enabled when the
    // user holds them and something has wired the action (see Conectar).
    void AplicarPermisos();
    // After a change of user, every open module window answers to the new user's rights: a
    // window opened from an action the user may not run is disabled (and enabled again for a
    // user who may), and every other one re-applies its own rights (FormActivate).
    void AplicarPermisosVentanas();
    // The action of that name, or nullptr.
    QAction* Accion(const QString& nombre) const;
    // Whether the logged-in user's rights allow the action, as the last AplicarPermisos found
    // (wired or not); an action without rules as its declaration starts.
    bool Permitida(const QString& accion) const;
    // The declarations the actions were made from, the program's first, in order.
    const QList<TDeclaracionAccion>& Declaraciones() const { return declaraciones_; }
    const TDeclaracionAccion* Declaracion(const QString& nombre) const;
    // Makes one more action from its declaration and wires what it runs; its button, search
    // function and rights follow the declaration (the menu takes it when it is first made, the
    // rights at their next application). nullptr (logged) for a name already taken.
    QAction* Declarar(const TDeclaracionAccion& d);
    // The action the search's function `numero` runs; empty when no declaration has it.
    QString AccionDeFuncion(qint64 numero) const;

    // Wiring the modules to the actions.
    //
    // The shell's own actions exist from the start; each module library declares its own from
    // its Registrar…(TFrmPrincipal&) function, which the program calls before anyone logs in.
    // An action is enabled only once something has wired it: AplicarPermisos enables a wired
    // action when the user's rights allow it, and an action nobody has wired stays disabled, so
    // no user reaches a module that is not there. A declaration wires its window or handler itself:
    //
    //   p.Declarar({.nombre = "AcConfigGeneral", …,
    //               .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmConfiguracion(p); },
    //               .abierta = &TContexto::ConfOpen});
    //
    // Conectar and RegistrarVentana wire a declared action by its name (tests use them to stand in
    // for a module).
    //
    // Connecting to Accion(...)'s triggered signal directly still runs the handler, but leaves
    // the action disabled.
    using TFabricaVentana = std::function<TFrmModulo*()>;
    // Wires `accion` to `ejecutar`, replacing an earlier wiring; the action is enabled at once
    // when it starts enabled or the rights already applied allow it. Returns the action, or
    // nullptr (logged) for a name that is not one of ours.
    QAction* Conectar(const QString& accion, const std::function<void()>& ejecutar);
    // Wires `accion` to the MDI opening of the window `crear` makes and shows (a TFrmModulo that
    // calls Mostrar): the menu closes and every run opens one more window. With `abierta`, one of
    // the context's single-instance flags (&TContexto::ConfOpen, ConfRecOpen, FamiliasOpen,
    // ComprasOpen, ReportesOpen), a window of this action still open is brought to the front
    // instead; the flag is set when the window is made and cleared when it is destroyed.
    QAction* RegistrarVentana(const QString& accion, TFabricaVentana crear,
                              bool TContexto::*abierta = nullptr);
    // Runs the opening registered for `accion` whatever the action's state, for a handler that
    // needs another module's window first (the sales reprint opens a sales window). The window,
    // or nullptr when nothing is registered or it could not be made.
    TFrmModulo* AbrirRegistrada(const QString& accion);
    bool Conectada(const QString& accion) const { return conectadas_.contains(accion); }
    // The quotes follow-up window that AbreVentana opens; until it is registered AbreVentana
    // does nothing.
    void RegistrarAbreVentana(TFabricaVentana crear);
    // The MDI opening of the quotes follow-up window (the quotes window calls it).
    void AbreVentana();

    // Applies a visual style by its stored name; false when the name is not one of ours.
    bool AplicarEstilo(const QString& Tema);
    QString EstiloActual() const { return estilo_; }

    // Tab bar of the MDI children.
    TMarcoMdi* MarcoMdi() override { return this; }
    void MdiChildCreado(QWidget* hija) override;
    void MdiChildDestruido(QWidget* hija) override;
    void SeleccionarPestana(QWidget* hija) override;
    void MostrarTeclado(bool mostrar) override;
    // The picture of a module window and its tab: its tab rule's, else its action's; none when
    // neither is known.
    QIcon IconoDeVentana(const QString& caption) const;

    QMdiArea* mdiArea() const override { return MdiArea; }
    // The side panel with the touch number pad, right of the windows; hidden until a sales box
    // asks for it (setting ConfTeclado).
    QWidget* Herramientas = nullptr;
    TBarraPestanas* mdiChildrenTabs = nullptr;
    int TagPestanas = 0; // -1 while a child selects its own tab
    QToolButton* BtnCerrar = nullptr;
    QToolButton* BtnRestaurar = nullptr;
    QToolButton* BtnRenombrar = nullptr;

    // Opens a module window as an MDI child: closes the menu (unless told not to), and the area
    // is not repainted while `crear` makes and shows it, and is repainted once afterwards. An
    // error while making it is shown to the user; the window is then nullptr.
    TFrmModulo* AperturaMdi(const std::function<TFrmModulo*()>& crear, bool cerrarMenu = true);

    // The main window's own action handlers.
    void AcCambiarUsuarioExecute();
    void AcAcercaExecute();
    void AcAparienciaExecute();
    // Closes every module window (each may refuse) and then, when none is left, the program.
    void AcSalirExecute();
    void AcMenuAplicacionExecute();
    void AcAyudaysoporteExecute();
    void AcSoporteRemotoExecute();
    void AcMSClientesExecute();
    void AcSeleccionarExecute();
    void AcLunaExecute();
    void AcObsidianaExecute();
    void AcConfAvisosExecute();
    // "Buscar" (Ctrl+Space): the global search, modally.
    void AcBuscarExecute();
    // The windows made once and reused.
    TFrmCambiaUsuario* FrmCambiaUsuario();
    TFrmAcercaDe* FrmAcercaDe();
    TFrmEstilo* FrmEstilo();
    TFrmMenu* FrmMenu();
    TFrmAyuda* FrmAyuda();
    TFrmShortCuts* FrmShortCuts();
    // Every 100 ms from the first activation: shows the shortcut panel while the pointer is
    // over the start area or the panel, and hides it once it is over neither.
    QTimer* Timer3 = nullptr;
    void Timer3Timer();
    // Hides the shortcut panel (unless its slots are being edited) as the menu closes; it shows
    // again once the pointer comes back to the start area.
    void OcultarAtajos();
    TFrmConfAvisos* FrmConfAvisos();
    TFrmBuscar* FrmBuscar();

    // The start area at the left of the top bar: a click opens or closes the menu.
    QLabel* Panel4 = nullptr;
    // What the menu's notices do with a transfer, a purchase or a product list (products fills it).
    TAccionesAvisos AccionesAvisos;
    // What the global search opens for a product, a customer or a note (their subsystems fill it).
    TAccionesBuscar AccionesBuscar;
    // Gives the focus back to the main window after the menu: to the active module window's
    // last focused control, or to the main window when none is open.
    void TomarFoco();

protected:
    void closeEvent(QCloseEvent* ev) override;
    bool event(QEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;

private:
    struct TApertura {
        TFabricaVentana crear;
        bool TContexto::*abierta = nullptr;
    };
    void CrearAcciones();
    QAction* CrearAccion(const TDeclaracionAccion& d);
    // Enabled when wired and allowed: by the last rights applied, or by its state at start.
    void ActualizarAccion(QAction* a);
    // Stores the user's style number (Luna 3, Obsidiana 2) after the rights are applied again.
    void GuardarEstiloUsuario(int estilo);
    QWidget* CrearBarraPestanas(QWidget* padre);
    void mdiChildrenTabsChange(int indice);
    void RenombrarPestana();
    QWidget* hijaDePestana(int indice) const;
    int pestanaDe(const QWidget* hija) const;
    QMdiSubWindow* subVentanaDe(const QWidget* hija) const;
    // The company's logo as the background picture (settings 11, 13 and 14), when it has one.
    void AplicarFondoConfiguracion();

    QMdiArea* MdiArea;
    // The background picture, under every child window.
    QLabel* Image10;
    QList<TDeclaracionAccion> declaraciones_;
    QHash<QString, QAction*> acciones_;
    QSet<QString> conectadas_;
    // The receiver of each wired action's handler; deleting it unwires the handler.
    QHash<QString, QObject*> receptores_;
    // What the last AplicarPermisos said of each action of the rules.
    QHash<QString, bool> permitidas_;
    QHash<QString, TApertura> aperturas_;
    QHash<QString, QPointer<TFrmModulo>> unicas_;
    // The action being run: a child window made meanwhile keeps its name (see MdiChildCreado).
    QString accionEnCurso_;
    TFabricaVentana abreVentana_;
    QWidget* espacioInicio_ = nullptr;    // where Panel4 sits in the top bar
    QPixmap inicioQuieto_, inicioEncima_; // Panel4's picture, and with the pointer over it
    QString estilo_;
    QPointer<TFrmCambiaUsuario> cambiaUsuario_;
    QPointer<TFrmAcercaDe> acercaDe_;
    QPointer<TFrmEstilo> estiloVentana_;
    QPointer<TFrmMenu> menu_;
    QPointer<TFrmAyuda> ayuda_;
    QPointer<TFrmShortCuts> atajos_;
    QPointer<TFrmConfAvisos> confAvisos_;
    QPointer<TFrmBuscar> buscar_;
    QPointer<QMdiSubWindow> duenoTeclado_; // the window the pad is shown for
    QThread* avisosQuvo_ = nullptr;
};

extern TFrmPrincipal* FrmPrincipal;
