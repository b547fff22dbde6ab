#pragma once

#include <QDialog>
#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QToolButton;
class TConfigAvisos;
class TSistema;
class TFrmPrincipal;

// The notice settings window: the menu's polling intervals, the low-stock notice options and
// who receives stock, transfer and purchase notices. Every change is stored at once; closing
// gives the menu's notice timers their new intervals. Made once and shown modally.
class TFrmConfAvisos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfAvisos(TFrmPrincipal& principal, QWidget* parent = nullptr);

    static const QStringList& Frecuencias();

    QAction* AcGeneral;
    QAction* AcInventarios;
    QAction* AcTraspasos;
    QAction* AcCompras;
    QStackedWidget* Paginas;
    QWidget* PnlGeneral;
    QWidget* PnlInventarios;
    QWidget* PnlTraspasos;
    QWidget* PnlCompras;

    QLineEdit* TxtBuscar;
    QComboBox* CmbBuscar;
    QLineEdit* TxtCargar;
    QComboBox* CmbCargar;
    QCheckBox* TSActivarInventarios;
    QCheckBox* TSMinimo;
    QCheckBox* TSAgotado;
    QComboBox* CmbFrecuenciaAvisosInventarios;
    QListWidget* LstUsuariosAvisosInventarios;
    QListWidget* LstUsuariosAvisosTraspasos;
    QListWidget* LstUsuariosCompras;

    // The user Id at each position of the three lists.
    QList<int> IndiceUsuarios;
    QList<int> IndiceUsuariosTraspasos;
    QList<int> IndiceUsuariosCompras;

    // Shows the stored settings again (every time the window is shown).
    void FormActivate();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    QWidget* crearPagina(const char* nombre, QAction*& accion, const char* accionNombre,
                         const QString& texto);
    void mostrarPagina(QWidget* pagina);
    void ponerIntervalo(QLineEdit* caja, int dato, const QString& porDefecto);
    void ponerUnidad(QComboBox* combo, int dato);
    void ponerSwitch(QCheckBox* sw, int dato);
    // The groups are reached through the configuration object each time: a new company's
    // settings replace it.
    using TGrupoAvisos = TConfigAvisos TSistema::*;
    void llenarUsuarios(QListWidget* lista, QList<int>& indice, TGrupoAvisos grupo);
    void conectarUsuarios(QListWidget* lista, QList<int>& indice, TGrupoAvisos grupo);
    TConfigAvisos& grupo(TGrupoAvisos g);
    TConfigAvisos& general();
    TConfigAvisos& inventarios();

    TFrmPrincipal& principal_;
    bool llenando_ = false;
};
