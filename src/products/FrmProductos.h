#pragma once

#include "products/FichaProducto.h"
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

// "Catálogo de Productos": the product list, one product's record page, and adding, modifying,
// saving and deleting products.
class TFrmProductos : public TFrmModulo, public TCajasProducto {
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
    QLabel* Titulo;
    QLabel* LblProd;
    TFichaProducto* Ficha; // the record page's boxes
    TPaginaComponentes* PaginaComponentes;
    TPaginaSubProductos* PaginaSubProductos;
    TPaginaVehiculos* PaginaVehiculos;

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

private:
    void crearControles();
    QWidget* crearFiltros();
    void filtroCambiado(QLineEdit* caja);
    void lanzar(const QString& accion);
    // Closes the list's and the record's side panels.
    void cerrarPanelesIzquierdos();
    // Opens the list for `filtro`, kept for the refresh; false when a set of Ids was malformed.
    bool abrirCon(const TFiltroListado& filtro);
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
    void moverA(int fila);
    // Whether the save may go on; shows the refusal otherwise.
    bool validar();
    void pintarTitulo(int color);

    Modo modo_ = Modo::Navegando;
    TFiltroListado filtro_;
    QSqlRecord actual_;
    TValoresAnteriores anterior_;
};

extern QPointer<TFrmProductos> FrmProductos;
