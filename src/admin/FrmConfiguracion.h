#pragma once

#include "admin/ModeloConfiguracion.h"
#include "admin/UsuariosConf.h"
#include "shell/FrmModulo.h"

#include <QList>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class TRejillaCatalogo;

// The controls of one document kind on the "Tickets" page.
struct TTabImpresion {
    int IdFormato = 0, IdImpresora = 0, IdCopias = 0, IdModo = 0;
    QCheckBox* Imprimir = nullptr;
    QCheckBox* Previsualizar = nullptr;
    QRadioButton* Mini = nullptr;
    QRadioButton* Laser = nullptr;
    QRadioButton* Texto = nullptr; // the cash-sale ticket only
    QComboBox* Impresora = nullptr;
    QComboBox* Copias = nullptr;
    QPushButton* Disenar = nullptr;
    QList<QWidget*> Mensajes;       // enabled with the print box
    bool QuitaPrevisualizar = true; // unchecking the print box also unchecks the preview
    QString Base;                   // template base name ("Nota", "Cotizacion"…)
    int ValorLaser = 2;             // the credit-sale ticket stores its sheet template as 0
};

// "Configuración General": the owner's settings of the company and of this workstation, the
// users and their rights. The values and their save live in TModeloConfiguracion and
// TUsuariosConf; the window shows them and hands over what the user types.
class TFrmConfiguracion : public TFrmModulo {
    Q_OBJECT
public:
    // `aplicarPermisos` re-applies the logged-in user's rights to the main window.
    TFrmConfiguracion(TContexto& principal, std::function<void()> aplicarPermisos = {});

    TModeloConfiguracion& Modelo() { return modelo_; }

    // Navigator and buttons.
    QAction *AcDatosGenerales, *AcPantallas, *AcEtiquetasEAN, *AcUsuarios, *AcTickets, *AcInventarios,
        *AcDescuentos, *AcBascula, *AcAceptar, *AcCancelar;
    QStackedWidget* Paginas;
    QWidget *PnDatosEmpresa, *PnCaja, *PnEAN, *PnUsuarios, *PnTicket, *PnInventarios, *PnOfertas, *PnBascula;

    // Datos Generales.
    QComboBox *CmbPais, *CmbEstado, *CmbMunicipio, *CmbColonia, *CmbLocalidad, *CmbSuc_Estado, *Edit34;
    QLineEdit* Edit32;
    // The authority's catalogue workbook: product keys, postal codes and colonias.
    QPushButton *BtnCatalogosSat, *BtnCancelarCatalogosSat;
    QProgressBar* PbCatalogosSat;
    void CargarCatalogosSat();

    // Pantallas.
    QLineEdit* TxtCantDefault;
    QCheckBox *ChkVenGra, *ChkPLU;
    QList<QWidget*> CajasVenGra, CajasPLU;
    // Families shown by the graphic sales screen, written at each click.
    QListWidget* LstFamilias;
    // Weighed-product layouts and discounts, stored row by row.
    TRejillaCatalogo *ean13grid, *DBGrid1;
    QPushButton *BitBtn15, *BitBtn14, *BitBtn4, *BitBtn5;

    // Tickets.
    QTabWidget* PageControl1;
    QList<TTabImpresion> Impresiones;
    QCheckBox *Chk2daopcion, *Chk2daopcioncredito;
    QLineEdit *Txt2daopcion, *Txt2daopcioncredito;

    // Usuarios.
    QTableWidget* GridUsuarios;
    QPushButton *BitBtn2, *BitBtn3, *Button1, *Button2, *Button3;
    QLabel* Label25;
    QWidget* Panel3;
    QListWidget *ChkModulos, *ChkOpciones, *LstPerfiles;
    // Posts the users row being edited (Enter in the grid).
    bool PostUsuario();

    // Báscula.
    QCheckBox* ChkBasAct;
    QComboBox* CmbBasModelo;
    QLineEdit *TxtBasPue, *TxtBasPar, *TxtBasByt, *TxtBasSto, *TxtBasDS, *TxtResultado;
    QComboBox* TxtBasBPS;
    QPushButton* BitBtn17;
    QPlainTextEdit* Memo1;

    void AcAceptarExecute();

private:
    bool cancelarCatalogosSat_ = false;
    QWidget* crearDatosEmpresa();
    QWidget* crearPantallas();
    QWidget* crearEAN();
    QWidget* crearInventarios();
    QWidget* crearBascula();
    QWidget* crearDescuentos();
    QWidget* crearFamilias();
    QWidget* crearTickets();
    QWidget* crearUsuarios();

    // Boxes bound to a setting of the model.
    QLineEdit* texto(const char* nombre, TBaseConf base, int id);
    QCheckBox* bandera(const char* nombre, const QString& caption, TBaseConf base, int id);
    // A list whose stored value may be missing from it: then nothing is selected and the value
    // stays as it is until the user picks another.
    void lista(QComboBox* c, const QStringList& items, TBaseConf base, int id);
    // The immediate check boxes of a page.
    void casillas(QVBoxLayout* l, const std::function<bool(const TCasillaConf&)>& aqui);

    // Tickets.
    void llenarImpresion(TTabImpresion& t);
    void guardarImpresion(const TTabImpresion& t);
    void imprimirClick(const TTabImpresion& t);
    void disenar(const TTabImpresion& t);

    // Usuarios.
    void llenarUsuarios();
    static void AgregarMarcable(QListWidget* lista, const QString& texto, int id, bool marcada);
    void llenarDerechos(QListWidget* lista, int padre);
    void llenarModulos();
    void llenarOpciones();
    void llenarPerfiles();
    int usuarioActual() const;
    void derechoClick(QListWidget* lista, int fila);
    void nuevoUsuario();
    void borrarUsuario();
    void guardarPerfil();
    void aplicarPerfil();
    void borrarPerfil();

    // Datos Generales.
    void llenarEstados();
    void llenarMunicipios();

    void probarBascula();
    void modeloBascula(int indice);

    TModeloConfiguracion modelo_;
    TUsuariosConf usuarios_;
    std::function<void()> aplicarPermisos_;
    bool llenando_ = false;
};
