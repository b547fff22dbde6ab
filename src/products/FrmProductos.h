#pragma once

#include "products/CatalogoProductos.h"
#include "shell/CajasCifras.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <QSqlRecord>
#include <QVector>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimer;
class TModeloListaProductos;
class TPaginaComponentes;
class TPaginaSubProductos;
class TPaginaVehiculos;
class TPreciosProducto;

// "Catálogo de Productos": the product list, one product's record page, and adding, modifying,
// saving and deleting products.
class TFrmProductos : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmProductos(TContexto& principal);
    ~TFrmProductos() override;

    enum class Modo { Navegando, Agregando, Modificando };
    Modo modo() const { return modo_; }

    void FormActivate() override;

    // The actions' handlers.
    void AcAgregarExecute();
    void AcModificarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcBorrarExecute();
    void AcActualizarExecute();
    void AcBuscarExecute();
    void AcProductoSimilarExecute();
    void AcVerFotografiaExecute();

    // The list's filters: a change in a box empties the other two and restarts the typing timer,
    // which runs Buscar when it fires.
    void Timer1Timer();
    void Buscar();
    // A click on a list column title: the whole catalogue in that column's order.
    void OrdenarPor(int columna);
    // The in-grid edit switch.
    void TSEditarGridChange();
    // The SAT names of the record page's key and unit boxes.
    void TxtClaveSATChange();
    void LblClaveUnidadChange();
    // Puts a unit key in the record page, with its name.
    void PonerUnidadSAT(const QString& clave);
    // The current product's Id; 0 when there is none.
    qint64 ProductoActual() const;

    // Shows the current product in the record page.
    void ActualizarCampos();
    // The picker's write-backs: move to a product (recomputing its derived price boxes), put a
    // component code, copy a similar product into the one being edited.
    void MostrarProducto(qint64 id);
    void ComponenteElegido(qint64 id);
    void CopiarSimilar(const QSqlRecord& producto);
    // The components page wrote a composite's new cost.
    void costoRecalculado(qint64 producto, double costo);

    // The price boxes' handlers (levels 1 to 5) and the tax options' one.
    void txtprecioChange(int nivel);
    void TxtPrecioCivaChange(int nivel);
    void TxtPrecioPChange(int nivel);
    void TxtCostoSIVAChange();
    void txtcostoChange();
    void ActualizarPrecios2();
    void ActualizarPrecios();

    bool Guardando = false;
    int Envia = 0;
    int TabActual = 0;
    bool Primeravez = false;

    QTabWidget* PageControl1;
    QTableView* DBGrid3;
    TModeloListaProductos* QProductos;
    QWidget* PanelFiltros; // the filter boxes, shown on the list page only
    QLineEdit *TxtFiltroCodigo, *TxtFiltroNombre, *TxtFiltroConjunto;
    QTimer* Timer1;
    QCheckBox* TSEditarGrid;
    QLabel* LblEditarGrid;
    QLabel* LblClaveSAT;
    QLabel* LblNombreUnidad;
    QLabel* Titulo;
    QLabel* LblProd;
    QLabel* LblInactivo;
    QLabel* LblClaveUnidad;
    QLabel* LblSignoIEPS;  // "%" with "Tasa"
    QLabel* LblSignoCuota; // "$" with "Cuota"
    QLabel* LblSignoComision;
    QLabel* LblSignoMonedero;
    QWidget* Ficha; // the record page's boxes
    TPaginaComponentes* PaginaComponentes;
    TPaginaSubProductos* PaginaSubProductos;
    TPaginaVehiculos* PaginaVehiculos;

    QLineEdit *DBEdit1, *txtnombre, *DBEdit3, *txtcosto, *TxtCostoSIVA, *TxtExistencia, *txtminimo,
        *txtmaximo, *txtcodigobarras, *txtcodigoproveedor, *TxtMarca, *TxtIEPS, *TxtISH, *TxtDescuento,
        *txtmonedero, *txtresurtido, *Txtunidadespaquete, *TxtClaveSAT, *txtbodega, *txtpasillo, *txtnivel,
        *TxtCodigoParte, *TxtEquivalencia, *TxtCodOriginal;
    QLineEdit* Precio[5];          // txtprecio, txtprecio2 … txtprecio5
    QLineEdit* PrecioCIVA[5];      // TxtPreciociva … TxtPreciociva5
    QLineEdit* Margen[5];          // TxtPrecio1P … TxtPrecio5P
    QLineEdit* MayoreoCantidad[4]; // TxtMayoreoP2Cantidad … TxtMayoreoP5Cantidad
    QCheckBox* ChkMayoreo[4];      // ChkMayoreoP2 … ChkMayoreoP5
    QCheckBox *ChkDolares, *ChkGrabable, *ChkTasaCero, *ChkPesado, *ChkPesadoCompras, *ChkCaducidad,
        *ChkDatosExtras, *ChkPManual, *ChkInactivo, *ChkBloquearDescuentos;
    QRadioButton *RBUnitario, *RBFraccional, *RBCompuesto, *RBInsumo, *RBServicio, *RBTasa, *RBCuota,
        *RBComPor, *RbComCan, *RbMonPor, *RbMonCan;
    QComboBox *cmbproveedores, *CmbFamilias, *CB1;

    QAction *AcAceptar, *AcCancelar, *AcAgregar, *AcBorrar, *AcModificar, *AcBuscar, *AcActualizar, *AcIncio,
        *AcAnterior, *AcSiguiente, *AcFinal, *AcExistenciaAlmacenes, *AcProductoSimilar,
        *AcCodigosAdicionales, *AcVerFotografia, *AcHistorialCostos, *AcImprimirCodigos, *AcMasivoSAT,
        *AcFamiliasyCategorias, *AcTraspasosProds;
    // Runs a main window's module action by name (the right panel's catalogue and transfers).
    std::function<void(const QString& accion)> EjecutarModulo;
    // "Imprimir Códigos": the quick-label window of the subsystem that prints labels, given the
    // product and the copies; the action stays disabled while nobody sets it.
    static inline std::function<void(qint64 producto, int cantidad)> ImprimirCodigosRapidos;

protected:
    void TeclaEsc() override;
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void crearControles();
    QWidget* crearFiltros();
    // A side panel of `botones` that a click on its "||||" strip opens and closes.
    QWidget* panelLateral(const char* nombre, const QList<QAction*>& botones, int ancho);
    void filtroCambiado(QLineEdit* caja);
    void lanzar(const QString& accion);
    // Closes the list's and the record's side panels.
    void cerrarPanelesIzquierdos();
    // Opens the list for `filtro`, kept for the refresh; false when a set of Ids was malformed.
    bool abrirCon(const TFiltroListado& filtro);
    QWidget* crearFicha();
    void cargarListas();
    void abrirLista();
    // The product `id` made the current row of the list and the record page; false when the list
    // does not hold it.
    bool localizar(qint64 id);
    // The same, emptying the filters first when the filtered list does not hold it.
    bool localizarSinFiltro(qint64 id);
    void filaCambiada();
    void habilitarFicha(bool si);
    void accionesNavegacion(bool si);
    void terminarEdicion();
    void limpiarFicha();
    void moverA(int fila);
    // Whether the save may go on; shows the refusal otherwise.
    bool validar();
    TFilaProducto filaDeCajas() const;
    // The record page's number boxes, checked before a save.
    std::vector<TCajaCifra> cajasCifras() const;
    TPreciosProducto impuestos() const;
    // The margin of a price over the cost boxes; throws std::exception when they do not allow it.
    double margenDe(double precio) const;
    void preciosDesdeCosto(double costoSinImpuestos);
    void pintarTitulo(int color);
    void avisoCosto();
    // A price of level `n` (0 to 4) typed before or with taxes: the other box and the margin follow.
    void precioTecleado(int n, bool conImpuestos);
    // Leaving `caja`, a price box of level `n`: a typed price without a cost to take its margin on
    // is told then.
    void precioDejado(int n, QLineEdit* caja);

    Modo modo_ = Modo::Navegando;
    TFiltroListado filtro_;
    QSqlRecord actual_;
    TValoresAnteriores anterior_;
};

extern QPointer<TFrmProductos> FrmProductos;
