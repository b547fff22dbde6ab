#pragma once

#include "restore/CopiaTabla.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TContexto;
class TRestauracion;

// "Restaurar datos desde base de datos QUVO": replaces the current company's data, group by
// group, with that of an older database the user picks. Made once and shown modally; the run
// itself lives in restore_core (TRestauracion), the window shows its progress and takes
// "Cancelar" between rows.
class TFrmImportarBaseQUVO : public QDialog, private TAvanceRestauracion {
    Q_OBJECT
public:
    TFrmImportarBaseQUVO(TContexto& contexto, QWidget* parent);
    ~TFrmImportarBaseQUVO() override;

    // The three source buttons: one run each from a version-6, sibling-edition or version-7 file.
    void Button1Click();
    void Button3Click();
    void Button4Click();
    // "Cancelar": the run stops after the row in progress.
    void Button2Click();
    void TSUsuariosClick();
    // Every toggle off, as the main window's action leaves them before showing the window.
    void ApagarOpciones();
    bool Ejecutando() const { return ejecutando_; }

    QFrame* Panel1;
    QLabel* Panel2;
    QCheckBox* TSProductos;
    QCheckBox* TSClientes;
    QCheckBox* TSHistorialVentas;
    QCheckBox* TSUsuarios;
    QCheckBox* TSFinanzas;
    QCheckBox* TSProduccion;
    QCheckBox* TSCompras;
    QCheckBox* TSHistorialFinanzas;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;
    QTreeWidget* LstActividad;
    QFrame* Panel3;
    QProgressBar* PB1;
    QPushButton* Button2;
    QPlainTextEdit* Memo1;

    // Esc or the close button during a run: the window closes once the run has ended.
    void reject() override;

private:
    void Restaurar(TTipoFuente tipo);
    void Correr(TTipoFuente tipo, const class TFuenteRestauracion& fuente);
    void Terminar();

    void ActividadAgregada(const TActividad& a) override;
    void ActividadCambiada(int indice, const TActividad& a) override;
    void MedidorCambiado(int posicion, int maximo) override;
    void ProcesarEventos() override;

    TContexto& ctx_;
    QString ultimoArchivo_;
    bool ejecutando_ = false;
    bool cancelar_ = false;
    bool cerrarAlTerminar_ = false;
    TRestauracion* corrida_ = nullptr;
};

extern TFrmImportarBaseQUVO* FrmImportarBaseQUVO;
