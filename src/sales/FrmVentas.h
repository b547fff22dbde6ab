#pragma once

#include <memory>

#include "products/Producto.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QWidget;
class TFrmPrincipal;
class TGuardaVenta;
class TPanelCobro;
struct TVentaGuardada;
class TVentasBuscador;

// The counter-sales window: the ticket being built. Its grid holds the lines as text, as every
// part of the sale workflow reads and writes them (columns below); the last row is always the
// empty one where the next line goes.
class TFrmVentas : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmVentas(TFrmPrincipal& principal);
    ~TFrmVentas() override;

    // Grid columns.
    enum Columna : int {
        ColNumero = 0,      // line number
        ColCantidad = 1,    // "Cant."
        ColProducto = 2,    // "Producto"
        ColPrecio = 3,      // "Precio": unit price with taxes, money text
        ColTotal = 4,       // "Total": line total with taxes, money text
        ColCodigo = 5,      // "Código/Externo": Id + "/" + barcode, "0" on special lines
        ColExistencia = 6,  // "Exist.": stock when the line was added
        ColPrecioBruto = 7, // hidden: unit price before taxes, the price of record
        ColClave = 8,       // hidden: product Id, or "0", "00", "000", "-1"
        ColOferta = 9,      // hidden: offer evaluation that consumed the line
        ColDescuento = 10,  // "% Desc."
        ColMovimiento = 11, // hidden: top-up movement Id
        kColumnas = 12
    };

    // ---- The grid in the old row numbering: row 0 is the header, lines are 1..RowCount()-2,
    // row RowCount()-1 is the empty one.
    int RowCount() const;
    // Sets the number of rows (header included, at least 2); new rows are empty.
    void SetRowCount(int n);
    QString Celda(int col, int fila) const;
    void AsignaCelda(int col, int fila, const QString& texto);
    // The current row in the same numbering (0 when none).
    int FilaActual() const;
    void SeleccionaFila(int fila);

    // ---- Operations other parts call.
    void ActualizaSuma(int IdProdCambia, double NuevoPrecio);
    void ActualizaSumaCantidadProds();
    void ReiniciarVentas();
    void formatgrid();
    void ProcesarCodigo(const QString& Codigo, double Cantidad);
    // Reads the codes and quantities of a text file (code TAB quantity per line) into the ticket.
    void AcArchivoDeTextoExecute();
    // Loads lines from a file without asking for it; false when the file failed (message shown).
    bool CargaArchivoDeTexto(const QString& archivo);
    void FormActivate() override;

    // ---- Points where the other parts of the sale plug in; those not built yet do nothing.
    // The charge: opens the payment box.
    void AcCobrarExecute();
    // The cash-limit check of the payment box.
    void ChecaEfectivo();
    // Applies a discount entry (99999 = none).
    void Descuento(int Id);
    // Evaluates the offers of a product just added.
    void Ofertas(int Producto);
    // Inline editors: generic line, manual price, wallet load (Edit4 over the price cell).
    void ProdGenerico();
    void AcPrecioManualExecute();
    void AbonoMonedero();
    // Loads a delivery note into the ticket.
    void CargarRemision(int RemNo);
    // Shows the product buttons of a family.
    void MostrarProds(int Familia);
    // The sale log.
    void GuardarLog(const QString& Mensaje);
    // The product search picker.
    void AcBuscarExecute();
    // The credit switch of the payment box: the checks that allow a credit sale. False (with
    // its message shown) refuses it.
    bool chkcreditoClick(bool encendido);
    // A plan other than "Un Solo Pago" was chosen: its interest and suggested down payment.
    void CmbPlazosChange(int indice);
    // Saves the sale from the grid, the payment box and the screen's state; the kind is the
    // payment text ("Efectivo"…). False when the save stopped: nothing was written and the
    // ticket stays on the screen.
    bool GuardaVenta(const QString& Tipo);
    // Test seam: adjusts each sale save before it runs (step hooks, pauses).
    std::function<void(TGuardaVenta&)> PreparaGuardado;
    // Reads the scale into `peso`; sets ErrorEnBascula on failure.
    void ProtocoloBascula(double& peso);

    // Whether the payment box is on screen (charge mode).
    bool PagoVisible() const;

    // ---- Controls.
    QTableWidget* grid = nullptr;
    QLineEdit* TxtCodigo = nullptr;
    QLineEdit* TxtCantidad = nullptr;
    QComboBox* CmbPrecio = nullptr;
    QCheckBox* ChkAlmacen = nullptr;
    QComboBox* CmbAlmacen = nullptr;
    QComboBox* CmbImpuestos = nullptr;
    QCheckBox* ChkPorPrecio = nullptr;
    // The payment box's salesperson list: one list for the screen and the charge.
    QComboBox* LstVendedores = nullptr;
    QLabel* Label3 = nullptr; // total
    QLabel* LblIVA = nullptr;
    QLabel* LblIEPS = nullptr;
    QLabel* Label8 = nullptr;  // discount amount
    QLabel* Label10 = nullptr; // "Descuento"
    QLabel* Label27 = nullptr; // dollar total caption
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr; // total in dollars
    QLabel* LblCantidadArticulos = nullptr;
    QLabel* LblMonLabel = nullptr;
    QLabel* LblMonCant = nullptr;
    QLabel* Label21 = nullptr; // customer name ("Público en General")
    QLabel* Label31 = nullptr; // cashier
    QLabel* LblIdCliente = nullptr;
    QLabel* LblClienteNombre = nullptr;
    QLabel* LblDomicilioCliente = nullptr;
    QLabel* LblColoniaTel = nullptr;
    QWidget* Panel5 = nullptr; // photo panel
    QLabel* ImgProducto = nullptr;
    QProgressBar* Pb1 = nullptr;
    // The in-grid editor of a quantity or price; hidden when not in use.
    QLineEdit* Edit4 = nullptr;
    // "Última Venta": the last saved sale's total, amount paid and change.
    QWidget* GbUltimaVenta = nullptr;
    QLabel* LblUlttotal = nullptr;
    QLabel* LblUltPagado = nullptr;
    QLabel* LblUltCambio = nullptr;
    // The payment box (GroupBox1) and its accept button. While the box is hidden the screen is
    // in capture mode.
    TPanelCobro* caja = nullptr;
    QPointer<QWidget> GroupBox1;
    QPointer<QWidget> BtnAceptar;
    // The payment box's "Aceptar" action.
    QAction* AcCobrar = nullptr;
    QAction* AcCancelar = nullptr;
    QAction* AcBuscar = nullptr;
    QAction* AcArchivoDeTexto = nullptr;

    // ---- State read and written by the parts of the sale.
    double Total = 0;
    double PartidasSubTotal = 0, PartidasIVA = 0, PartidasIEPS = 0, PartidasISH = 0;
    double DescuentoCant = 0;
    double CantDescuentoT = 0;
    double IVAConf = 0;
    QVector<double> IndiceImpuestos;
    QVector<int> IndiceVendedores, indiceplazos;
    QVector<int> IndiceAlmacenes; // warehouse Id behind each entry of CmbAlmacen
    QString DescuentoGeneral = QStringLiteral("0");
    double DescuentoPProducto = 0;
    int Cliente = 0;
    QString IdentificadorMonedero;
    QString TipoPagoCliente;
    bool PrecioEspecial = false;
    bool PrecioManual = false;
    bool CodBusqueda = false;
    bool EAN = false;
    bool selmon = false;
    bool genericosiva = false, Monederoscosto = false;
    bool CodArchivoTexto = false, ProdPorImportacion = false;
    bool ErrorEnBascula = false;
    QString EnviaCodigo;
    QString Modificando;
    QString DatoManualAnterior, DatoPrecioAnterior;
    int ContadorOfertas = 0;
    bool DatosExtrasSiempre = false;
    bool EnProceso = false;
    bool ExistenRecargas = false;
    std::vector<std::array<double, 4>> FamCan;
    int ConFamilias = 0;
    QString SeparadorDeMiles = QStringLiteral(",");
    int Contador = 0, Remision = 0, OrdenId = 0, CurrCot = 0;
    QString MensajeEVO, DatosEVO;
    // The loaded customer's price rules (0 / false for the general public).
    int ClientePrecio = 0;
    bool ClienteDescuentoCosto = false;
    double ClienteDescuentoCostoPorcentaje = 0;

    // The quantity box's default: the workstation's CantidadDefaultVentas, or "1".
    QString CantidadDefault();
    // Sets the quantity box to its default.
    void ReiniciaCantidad();
    // The warehouse the next line takes stock from (0 = main stock).
    int AlmacenElegido() const;

Q_SIGNALS:
    // The ticket was emptied: the payment list, amount and option boxes of the charge go back
    // to their initial state.
    void Reiniciada();

protected:
    void TeclaEsc() override;
    void keyPressEvent(QKeyEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // What the shared product search sees of this window while it is its sales parent.
    std::unique_ptr<TVentasBuscador> buscador_;
    void crearControles();
    void crearCobro();
    // Disables (false) or re-enables (true) everything but the payment box.
    void HabilitarPantalla(bool habilitar);
    void alGuardar(const TVentaGuardada& g);
    void FormCreate();
    void AplicarPreferencias();
    void GuardarPreferencias();
    void LlenaImpuestos();
    void LlenaAlmacenes();
    void LlenaPlazosYVendedores();
    void CmbImpuestosChange(int indice);
    void TxtCodigoEnter();
    void TxtCantidadEnter();
    void AcCancelarExecute();
    void SiguientePrecio();
    void ConmutaPorPrecio();
    // The whole processing of one code; the public entry only guards against database errors.
    void procesar(const QString& Codigo, double Cantidad);
    bool monedero(const QString& codigo);
    bool tarjetaCliente(const QString& codigo);
    void abonoMonedero(const QString& codigo);
    // Module 402 refuses the generic codes: says so and answers true.
    bool genericoNegado();
    void lineaGenerica(const QString& codigo);
    void producto(const QString& codigo, double qty, int almacen, int nivel);
    bool hayExistencia(TProducto& p, double total, int almacen);
    // Adds a computed line to the sums as ActualizaSuma does.
    void sumaPartida(const TPartida& partida);
    void muestraTotales();
    // Writes a special line (generic, wallet) into the empty row and leaves it selected.
    void agregaLineaEspecial(const QStringList& columnas1a8, const QString& descuento);
    void nuevaFila();
    void refusa(const QString& mensaje, QWidget* foco, bool seleccionar = true);
    void limpiaCodigo();
    void muestraFoto(const QString& producto, const QString& barras);
    void fotoPorDefecto();
    // Enables the controls by the user's rights.
    void aplicaPermisos();

    QSet<int> modulos_;
    // Everything but the payment box, so the charge can disable it at once.
    QWidget* paneles_ = nullptr;
};

extern QPointer<TFrmVentas> FrmVentas;
