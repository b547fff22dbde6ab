#pragma once

#include "products/InventarioFisico.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class TModeloInvFisico;

// "Inventario Físico": the count of one warehouse taken product by product, by text file or by
// whole families, saved unfinished under a name, and applied with its voucher. The count lives in
// `Inventario`; the grid shows it through its model.
class TFrmInventarioFisico : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmInventarioFisico(TContexto& principal);
    ~TFrmInventarioFisico() override;

    TInventarioFisico Inventario;

    // ---- Operations.
    // Enter in "Clave": looks the code up; a blank code opens the product search.
    void ProcesarCodigo();
    void AcAgregarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcHistorialExecute();
    void AcGuardarExecute();
    void AcAbrirExecute();
    void AcImportarExecute();
    // Imports a text file without asking for it.
    void ImportarArchivo(const QString& archivo);
    void AcModificarComprobanteExecute();
    void AcRemoverLineaExecute();
    void AcFaltantesExecute();
    void AcBuscarExecute();
    // The families panel's "Agregar".
    void AgregarFaltantes();
    void CerrarFamilias();
    // After any change of rows: the grid, the total and whether the warehouse may change.
    void CalcularTotales();
    // The rights of the actions and of the stock columns.
    void FormActivate() override;
    // Puts a main-window action (the shrinkage reasons' catalogue) in the right panel.
    void AgregarAccionPanel(QAction* accion);

    QRadioButton *RbPrincipal, *RbAlmacen;
    QComboBox* CmbAlmacenes;
    QCheckBox *TSRepetidos, *TSMarcar1;
    QLineEdit *Edit3, *Edit6;
    QLabel* LblProducto;
    QTableView* grid;
    TModeloInvFisico* Modelo;
    QComboBox* CmbMotivos; // the reasons drop-down laid over a row's "Motivo"
    QLabel *LblTituloTotal, *LblTotal;
    QProgressBar* Barra;
    QPushButton *BtnAceptar, *BtnCancelar;
    // The grid's left panel (shown while the current row is a counted one) and the right one.
    QWidget* PnlLinea;
    QFrame* SVTools;
    QToolButton* BtnSVTools;
    // The families panel.
    QFrame* PnlFamilias;
    QListWidget* LstFamilias;
    QCheckBox* TSTodas;
    QPushButton *BtnAgregarFamilias, *BtnCancelarFamilias;
    QList<int> IndiceFamilias;

    QAction *AcAceptar, *AcCancelar, *AcHistorial, *AcGuardar, *AcAbrir, *AcImportar, *AcModificarComprobante;
    QAction *AcRemoverLinea, *AcFaltantes, *AcBuscar, *AcAgregar;

protected:
    // Esc does not close the window: the count would be lost.
    void TeclaEsc() override {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void crearControles();
    void llenarListas();
    void limpiarEntrada();
    void vaciar();
    void panelLinea();
    void motivoDeFila(const QModelIndex& indice);
    void ocultarMotivos();
    bool leerAlmacen();
    bool buscar(const QString& codigo);

    QWidget* contenido_; // everything but the families panel
    std::optional<TProductoContado> hallado_;
    QString codigoBuscado_; // the code of the last lookup
};

extern QPointer<TFrmInventarioFisico> FrmInventarioFisico;
