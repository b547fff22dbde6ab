#pragma once

#include "shell/FrmModulo.h"

#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TRecargas;

// "Configuración Recargas y Servicios": the owner's window for top-ups: the switch, the
// provider credentials and clerk code, the catalogue reload, balances and payment notices, the
// movement log with its retry, the provider's own movement list and the service addresses.
class TFrmConfRecargasyServicios : public TFrmModulo {
    Q_OBJECT
public:
    // `recargas` hosts the provider calls; `alCargar` runs after a catalogue reload (the capture
    // window refills its list).
    TFrmConfRecargasyServicios(TContexto& principal, TRecargas& recargas,
                               std::function<void()> alCargar = {});

    void FormActivate() override;

    void ChkActivarClick(bool activo);
    // "Guardar y Validar" of slot `servicio` (2 shown, 1 hidden).
    void GuardarYValidar(int servicio);
    void CambiarCodigo(int servicio);
    void BtnCargarClick();
    void BtnObtenerSaldosClick();
    void BtnObtenerBancosClick();
    void BtnEnviarClick();
    void BtnActualizarClick();
    void BtnReintentarClick();
    void BtnObtenerClick();
    void BtnGuardarExtrasClick();
    void BtnCancelarExtrasClick();

    QTabWidget* PageControl1;
    QWidget *TabGeneral, *TabSaldos, *TabHistorial, *TabConsultas, *TabExtras;
    // Boxes per slot: [0] slot 1 (hidden), [1] slot 2.
    QLineEdit* TxtClienteId[2];
    QLineEdit* TxtTiendaId[2];
    QLineEdit* TxtPDVId[2];
    QLineEdit* TxtCajeroCodigo[2];
    QPushButton* BtnGuardarValidar[2];
    QPushButton* BtnCambiarCodigo[2];
    QGroupBox* GrpServ1;
    QCheckBox* ChkActivar;
    QPushButton* BtnCargar;

    QTableWidget* GrdSaldos;
    QPushButton* BtnObtenerSaldos;
    QLabel* LblInstrucciones;
    QLineEdit* TxtMontoPago;
    QComboBox* CmbBanco;
    QLineEdit* TxtFolio;
    QDateEdit* DtpFecha;
    QLineEdit* TxtCuenta;
    QComboBox* CmbMetodo;
    QComboBox* CmbProveedor;
    QPushButton* BtnObtenerBancos;
    QPushButton* BtnEnviar;
    QTableWidget* GrdPagos;

    QTableWidget* GrdHistorial;
    QPushButton* BtnActualizar;
    QPushButton* BtnReintentar;

    QDateEdit* DtpDe;
    QDateEdit* DtpA;
    QComboBox* CmbProveedorConsulta;
    QPushButton* BtnObtener;
    QTableWidget* GrdConsultas;

    QPushButton* BtnMostrar;
    QWidget* PnlExtras;
    QLineEdit* TxtUrl[2];
    QLineEdit* TxtTimeOut[2];
    QLineEdit* TxtWSDL[2];
    QPushButton* BtnGuardarExtras;
    QPushButton* BtnCancelarExtras;

    // Each row of the two carrier lists → that carrier's slot.
    QList<int> IndiceProveedores;

private:
    void crearGeneral();
    void crearSaldos();
    void crearHistorial();
    void crearConsultas();
    void crearExtras();
    void llenarExtras();
    void llenarPagos();
    void paginasActivas(bool activas);

    TRecargas& recargas_;
    std::function<void()> alCargar_;
};
