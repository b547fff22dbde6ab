#pragma once

#include "sales/Clientes.h"
#include "shell/FichaRegistros.h"
#include "shell/FrmModulo.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TModeloFilas;

// "Catálogo de Clientes": the list of customers and the card of the current one, where the
// owner adds, edits and deletes them, gives them a wallet card, opening balances and a history.
class TFrmClientes : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmClientes(TContexto& principal);
    ~TFrmClientes() override;

    // ---- Actions.
    void AcAgregarExecute();
    void AcModificarExecute();
    void AcBorrarExecute();
    // Saves the card; false when the save was refused or failed (the card stays in editing).
    bool AcAceptarExecute();
    void AcCancelarExecute();
    void AcBuscarExecute();
    void AcHistorialExecute();
    void AcDatosExtrasExecute();
    void AcAgregarSaldosInicialesExecute();
    void AcAsignarMonederoExecute();
    void AcCategoriasExecute();
    void Mover(int fila);

    // Moves to the customer `id`, reading the list again when it is not in it; false when no
    // such customer exists.
    bool Localizar(qint64 id);
    // The current customer's number, 0 when none.
    qint64 IdActual() const;
    bool Editando() const { return ficha_.Editando(); }

    void FormActivate() override;

    // The window was opened by the customer search's "&Alta Cliente": the saved customer goes
    // to the search's caller and the window closes.
    bool AltaAuto = false;
    bool ClienteNuevo = false;
    int TabActual = 0;

    // ---- Controls.
    QTabWidget* PageControl1;
    QTableView* DBGrid1;
    TModeloFilas* QClientes;
    QAction *AcAgregar, *AcModificar, *AcBorrar, *AcAceptar, *AcCancelar, *AcBuscar, *AcInicio, *AcAnterior,
        *AcSiguiente, *AcFinal, *AcHistorial, *AcDatosExtras, *AcAgregarSaldosIniciales, *AcAsignarMonedero,
        *AcCategorias;
    QLineEdit *TxtId, *TxtNombre, *TxtRazonSocial, *TxtRFC, *TxtDireccion, *TxtNumeroExt, *TxtNumeroInt,
        *TxtCP, *TxtTelefono, *TxtCorreo, *TxtCorreo2, *TxtLimiteCredito, *TxtDiasCredito, *TxtCuentaPago,
        *TxtNoIdentificacion, *TxtGiro, *TxtDescuentoCostoPorcentaje, *TxtCodigoContable, *TxtIdNomina,
        *TxtCodigoSegmento, *TxtMonedero;
    QPlainTextEdit* TxtReferencia;
    QCheckBox *ChkCredito, *ChkDescuentoCosto;
    QComboBox *CmbPais, *CmbEstado, *CmbMunicipio, *CmbLocalidad, *CmbColonia, *CmbTipoPago, *CmbPrecio,
        *CmbDescuento, *CmbCategoria, *CmbVendedores, *CmbUsoCFDI, *CmbRegimen;
    QPushButton *BtnRemoverDesc, *Button1;

private:
    void crearControles();
    void abrirListas();
    void llenarCategorias();
    void leerLista(qint64 irA);
    void mostrarFicha();
    void ActivaTxt(bool activa);
    void ActivarBotones(bool activa);
    void llenarEstados();
    void llenarMunicipios();
    void llenarLocalidades();
    void llenarColonias();
    TCliente deLaFicha() const;

    TClientes clientes_;
    TFichaRegistros ficha_;
    QList<QWidget*> editables_;
};

extern QPointer<TFrmClientes> FrmClientes;
