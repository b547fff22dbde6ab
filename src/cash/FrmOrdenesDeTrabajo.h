#pragma once

#include "cash/OrdenesDeTrabajo.h"
#include "shell/FrmModulo.h"

#include <QList>
#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableView;
class QTimeEdit;
class QToolButton;
class TModeloFilas;

// "Órdenes de Trabajo": creates work orders and keeps several open side by side in tabs; edits
// an order while it is not finished, deletes its concepts, adds comments and prints it.
class TFrmOrdenesDeTrabajo : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmOrdenesDeTrabajo(TContexto& principal);
    ~TFrmOrdenesDeTrabajo() override;

    // How many orders the window keeps open at once.
    static constexpr int kMaxTabs = 100;

    // Shows order `Id`: its tab becomes current (a new tab when none holds it yet).
    void SeleccionarOrden(int Id);

    void BtnNuevaClick();
    void BtnAbrirClick();
    void BtnGuardarClick();
    void BtnCerrarClick();
    void BtnBuscarClienteClick();
    void BtnBorrarConceptoClick();
    void BtnAgregarComentarioClick();
    void BtnImprimirClick();
    void BtnModificarComprobanteClick();

    void FormActivate() override;

    // The order shown; 0 before the first one and after the last tab is closed.
    int OrdenId = 0;
    // Tab index → order shown in it.
    QList<int> IndiceTabs;

    TOrdenesDeTrabajo Ordenes;
    TModeloFilas* QConceptos;

    QPushButton *BtnNueva, *BtnAbrir, *BtnGuardar, *BtnCerrar;
    QTabBar* TabOrdenes;
    QWidget* PanelOrden;
    QLabel *LblFecha, *LblCliente, *LblTotal, *LblPagada;
    QDateEdit* DtpFechaVencimiento;
    QTimeEdit* DtpHoraVencimiento;
    QComboBox* CmbStatus;
    QPushButton* BtnBuscarCliente;
    std::array<QLabel*, kDatosEditables> LblCampo;
    std::array<QLineEdit*, kDatosEditables> TxtDato;
    QTableView* DBGridConceptos;
    // The grid's side tool.
    QWidget* SvConceptos;
    QPushButton* BtnBorrarConcepto;
    QPlainTextEdit *TxtComentario, *MemoComentarios;
    QPushButton* BtnAgregarComentario;
    // The side menu and the handle that opens and closes it.
    QToolButton* BtnMenu;
    QWidget* SvMenu;
    QPushButton *BtnImprimir, *BtnModificarComprobante;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void crearControles();
    // Reads the shown order again and puts it on screen with its editing state.
    void mostrarOrden();
    void mostrarConceptos();
    void mostrarComentarios();
    void editable(bool terminada);
    void permisos();
    QWidget* panelOrden();
    bool cambiandoTab_ = false;
    // The customer shown, 0 when none.
    int cliente_ = 0;
};
