#pragma once

#include "shell/Contexto.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QToolButton;
class TFrmAcercaDe;
class TFrmCambiaUsuario;
class TFrmEstilo;
class TFrmModulo;
class TFrmSplashScreen;

// The main window: an MDI frame that is also the application context.
class TFrmPrincipal : public QMainWindow, public TContexto {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The caption without any company suffix.
    static const QString kTitulo;

    // The creation steps: connections, configuration object, settings. False when start-up
    // failed; the message has been shown and the program must end.
    bool FormCreate(TFrmSplashScreen* splash);
    // The settings of the company in use, again (after a company switch).
    void CargarConf();
    // Loads a picture file as the background picture; false (and nothing changed) when it
    // cannot be read.
    bool CargarFondo(const QString& archivo);
    // The first activation's steps (background picture, rights); later activations do nothing.
    void FormActivate();

    // Whether the logged-in user holds the module; asks the database every time.
    bool Activado(int Modulo);
    // Enables each action of the rights rules by the logged-in user's modules.
    void AplicarPermisos();
    // The action of that name, or nullptr.
    QAction* Accion(const QString& nombre) const;

    // Applies a visual style by its stored name; false when the name is not one of ours.
    bool AplicarEstilo(const QString& Tema);
    QString EstiloActual() const { return estilo_; }

    // Tab bar of the MDI children.
    void MdiChildCreado(QWidget* hija);
    void MdiChildDestruido(QWidget* hija);
    // A child became active: select its tab without the tab change activating it again.
    void SeleccionarPestana(QWidget* hija);
    // The tab's icon index for a caption; -1 when no rule matches.
    static int IndiceIcono(const QString& caption);
    // A tab's text after the user names it `nombre`: the name replaces an earlier one; an
    // empty name takes it away.
    static QString NombreDePestana(const QString& actual, const QString& nombre);

    QMdiArea* mdiArea() const { return MdiArea; }
    QTabBar* mdiChildrenTabs = nullptr;
    int TagPestanas = 0; // -1 while a child selects its own tab
    QToolButton* BtnCerrar = nullptr;
    QToolButton* BtnRestaurar = nullptr;
    QToolButton* BtnRenombrar = nullptr;

    // Opens a module window as an MDI child: the area is not repainted while `crear` makes and
    // shows it, and is repainted once afterwards. An error while making it is shown to the user;
    // the window is then nullptr.
    TFrmModulo* AperturaMdi(const std::function<TFrmModulo*()>& crear);

    // Action handlers that exist so far.
    void AcCambiarUsuarioExecute();
    void AcAcercaExecute();
    void AcAparienciaExecute();
    void AcSalirExecute();
    // The modal windows, made once and reused.
    TFrmCambiaUsuario* FrmCambiaUsuario();
    TFrmAcercaDe* FrmAcercaDe();
    TFrmEstilo* FrmEstilo();

protected:
    void closeEvent(QCloseEvent* ev) override;
    bool event(QEvent* ev) override;

private:
    void CrearAcciones();
    QWidget* CrearBarraPestanas(QWidget* padre);
    void mdiChildrenTabsChange(int indice);
    void RenombrarPestana();
    QWidget* hijaDePestana(int indice) const;
    int pestanaDe(const QWidget* hija) const;
    QMdiSubWindow* subVentanaDe(const QWidget* hija) const;
    // The closing snapshot of payables and receivables; errors only logged.
    void GuardarSaldosAlCerrar();
    // The company's logo as the background picture (settings 11, 13 and 14), when it has one.
    void AplicarFondoConfiguracion();

    QMdiArea* MdiArea;
    // The background picture, under every child window.
    QLabel* Image10;
    QHash<QString, QAction*> acciones_;
    QString estilo_;
    QPointer<TFrmCambiaUsuario> cambiaUsuario_;
    QPointer<TFrmAcercaDe> acercaDe_;
    QPointer<TFrmEstilo> estiloVentana_;
};

extern TFrmPrincipal* FrmPrincipal;
