#pragma once

#include "purchasing/CapturaCompra.h"
#include "purchasing/Compra.h"
#include "purchasing/ComprasGuardadas.h"
#include "purchasing/GuardaCompra.h"
#include "purchasing/ModeloCompra.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class TFrmBarra;

// The purchase window: the header of a supplier's invoice or delivery note and its lines. It
// shows the purchase being captured (`Compra`) through its model and hands it to the save.
class TFrmCompras : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCompras(TContexto& principal);
    ~TFrmCompras() override;

    TCompra Compra;
    TModeloCompra* Modelo;

    // ---- Operations.
    // Looks the code of "Clave" up and prepares quantity, unit choice and cost; blank opens the
    // product search. True when a product was found.
    bool ProcesarCodigo();
    void AcAgregarExecute();
    void CalcTot();
    void AcBuscarExecute();
    void AcBorrarExecute();
    void AcCancelarExecute();
    void AcAceptarExecute();
    void AcImportarTextoExecute();
    // Imports a text file without asking for it; false when it stopped on an error.
    bool ImportarTexto(const QString& archivo);
    void AcGuardarExecute();
    void AcAbrirExecute();
    void AcReimpresionExecute();
    void AcHistorialExecute();
    void AcModificarComprobanteExecute();
    // Rights of the side menu's reprint, history and receipt design.
    void FormActivate() override;
    // Reads the quantity from the scale into "Cantidad"; true when a weight came.
    bool LeerBascula();
    // The header boxes read into the purchase, as the save and the saved captures take it.
    TCompra& CompraActual();
    // Replaces the capture with a saved one.
    void CargarGuardada(const TComprasGuardadas::Cargada& g);
    // After concepts of a supplier's invoice were added to `Compra`: shows them and clears the
    // line entry, as "Agregar" leaves it.
    void ConceptosAgregados();
    void AcImportarXMLExecute();
    // The history of purchase orders, to load one as the lines of this purchase.
    void AcOrdenesCompraExecute();
    // Replaces the lines (and their totals) with `lineas`; the header stays.
    void CargarLineas(const QList<TLineaCompra>& lineas);

    // The lot capture of a line (the lot dialog unless a caller puts another).
    std::function<std::vector<TLote>(const TLineaCompra&)> CapturaLotes;

    // Header.
    QComboBox* ComboBox1; // "Proveedor"
    QLineEdit *Edit8, *TxtSerie, *TxtUuid;
    QDateTimeEdit* cmbfecha;
    QCheckBox* TSCredito;
    QLineEdit *Edit1, *Edit2, *Edit7; // freight, other costs, discount
    QRadioButton *RbPrincipal, *RbAlmacen;
    QComboBox* CmbAlmacenes;
    QComboBox* CmbCate;
    QComboBox* CmbImpuestos;
    QCheckBox *TSCostoCImpuestos, *TSPreciosCImpuestos, *TS4Decimales, *TSPreciosAut;
    // Line entry.
    QLineEdit *Edit3, *Edit6, *Edit5; // code, quantity, cost without taxes
    QLabel *Label8, *LblExistencia;
    QRadioButton *RbUnidades, *RbPaquetes;
    // Totals.
    QLabel *Label12, *Label23, *Label18, *Label25, *Label14, *Label16;
    // Under the grid: which figures carry taxes. A line's "Total Factura" is before taxes and the
    // purchase's "Total Factura" with them, and the prices follow "Precio con Imptos.".
    QLabel* LblBaseImportes;
    QTableView* grid;
    QTimer* Timer1;
    QAction *AcAgregar, *AcBuscar, *AcBorrar, *AcCancelar, *AcAceptar, *AcImportarTexto, *AcGuardar, *AcAbrir;
    QAction *AcImportarXML, *AcOrdenesCompra;
    QAction *AcReimpresion, *AcHistorial, *AcModificarComprobante;
    // The grid's side panel with "Borrar Producto": shown while the current row is a line.
    QWidget* SvProdTools;
    TFrmBarra* Barra; // "Calculando..."

protected:
    // Esc does not close the purchase window: an unsaved purchase would be lost.
    void TeclaEsc() override {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void crearControles();
    void llenarListas();
    bool buscar(const QString& codigo);
    void agregar(bool paquetes);
    void limpiarEntrada();
    void mostrarTotales();
    void limpiarTotales();
    void avisoDuplicado();
    void numeroProductos();
    void panelProducto();

    TCapturaCompra captura_;
    std::optional<TProductoHallado> hallado_;
    QString codigoBuscado_; // the code of the last lookup
};

extern QPointer<TFrmCompras> FrmCompras;
