#pragma once

#include "invoicing/ConfigFactura.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;
class TContexto;

// "Configuración de Facturación": the invoicing path, the provider's account, the issuer's
// certificate and key, the stamping addresses, the invoice mail, the series and folio.
// Modal, created once; Esc closes it.
class TFrmConfigFactura : public QDialog {
    Q_OBJECT
public:
    TFrmConfigFactura(TContexto& principal, QWidget* parent);

    void FormCreate();
    void RBIClick();
    void RBTClick();
    void AcConfiguracionExecute();
    // Validates the shown panel, then writes it in one transaction.
    void AcAceptarExecute();
    void AcCancelarExecute();
    void BitBtn9Click();
    void BitBtn10Click();
    // "Modificar Formato" and "Mod. Formato Pagos": the invoice and payment templates in the designer.
    void BitBtn6Click();
    void BitBtn1Click();
    void ChkTimbradoQUVOClick();
    void Chk33Click();
    void ChkTLSClick();
    void ChkMensajeSiempreClick();

    QRadioButton *RBI = nullptr, *RBT = nullptr;
    QPushButton *BtnConfiguracion = nullptr, *BtnAceptar = nullptr, *BtnCancelar = nullptr;
    QWidget *PnFEL = nullptr, *PnTimbrado = nullptr;
    // Holds PnTimbrado, so the dialog fits a small screen and scrolls the rest.
    QScrollArea* ScrTimbrado = nullptr;
    QLineEdit *txtrfc = nullptr, *txtcuenta = nullptr, *txtpass = nullptr, *txtiva = nullptr;
    QGroupBox* GrpAcceso = nullptr;
    QLineEdit *TxtUsuarioTim = nullptr, *TxtPassTim = nullptr, *TxtIVAtim = nullptr;
    QLabel *LblUsuarioTim = nullptr, *LblPassTim = nullptr;
    QLineEdit *TxtCer = nullptr, *TxtKey = nullptr, *TxtClaveLlave = nullptr;
    QPushButton *BitBtn9 = nullptr, *BitBtn10 = nullptr;
    QPushButton *BitBtn6 = nullptr, *BitBtn1 = nullptr;
    QLineEdit *TxtDireccionFEL = nullptr, *TxtDireccionNubeTimbrado = nullptr,
              *TxtDireccionNubeCreditos = nullptr, *TxtDireccionNubeCancelacion = nullptr,
              *TxtTokenNube = nullptr;
    QLineEdit *TxtCorreo = nullptr, *TxtSMTPCopia = nullptr, *TxtSMTPServer = nullptr, *TxtSMTPUser = nullptr,
              *TxtSMTPPAss = nullptr, *TxtSMTPPuerto = nullptr, *TxtMensaje = nullptr;
    QLineEdit *TxtSerieSuc = nullptr, *TxtFolio = nullptr;
    QCheckBox *ChkTimbradoQUVO = nullptr, *ChkPrueba = nullptr, *Chk33 = nullptr,
              *ChkBloquearCliente = nullptr, *ChkCorreoaut = nullptr, *ChkXmlAut = nullptr,
              *ChkMensajeSiempre = nullptr, *ChkTLS = nullptr;

private:
    // Shows or hides the stamping panel with its scroll area, and fits the dialog to the screen.
    void mostrarTimbrado(bool visible);
    void cerrarPaneles(int alto);
    void disenar(const QString& plantilla);
    TConfigFactura leerControles() const;
    TContexto& principal_;
};

extern QPointer<TFrmConfigFactura> FrmConfigFactura;
