#pragma once

#include <memory>
#include <optional>

#include "products/Producto.h"
#include "sales/CapturaVenta.h"
#include "sales/DocumentoMostrador.h"
#include "sales/EdicionTicket.h"
#include "sales/ModeloTicket.h"
#include "sales/Ticket.h"
#include "shell/FrmModulo.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QBoxLayout;
class QPushButton;
class QSqlRecord;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;
class TContexto;
class TArchivoTextoVentas;
class TCobroVentas;
class TDocumentosVentas;
class TEditoresVentas;
class TGuardaVenta;
class TPanelCobro;
struct TCobro;
class TPanelVentasGraficas;
class QBoxLayout;
struct TVentaGuardada;
class TVentasBuscador;
namespace Ui {
class FrmVentas;
}

// The counter-sales window: shows the ticket being built (`Ticket`) through its model and hands
// the cashier's codes to the code processing. The grid's last row is the empty one where the
// next line goes.
class TFrmVentas : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmVentas(TContexto& principal);
    ~TFrmVentas() override;

    // Grid columns.
    using Columna = TModeloTicket::Columna;
    static constexpr int ColNumero = TModeloTicket::ColNumero, ColCantidad = TModeloTicket::ColCantidad,
                         ColProducto = TModeloTicket::ColProducto, ColPrecio = TModeloTicket::ColPrecio,
                         ColTotal = TModeloTicket::ColTotal, ColCodigo = TModeloTicket::ColCodigo,
                         ColExistencia = TModeloTicket::ColExistencia,
                         ColPrecioBruto = TModeloTicket::ColPrecioBruto, ColClave = TModeloTicket::ColClave,
                         ColOferta = TModeloTicket::ColOferta, ColDescuento = TModeloTicket::ColDescuento,
                         ColMovimiento = TModeloTicket::ColMovimiento, kColumnas = TModeloTicket::kColumnas;

    // The ticket being sold.
    TTicket Ticket;

    // ---- The grid in the old row numbering: row 0 is the header, lines are 1..RowCount()-2,
    // row RowCount()-1 is the empty one.
    int RowCount() const;
    // The text the grid shows in a cell.
    QString Celda(int col, int fila) const;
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
    // Shows the product buttons of a family.
    void MostrarProds(int Familia);
    // The sale log.
    void GuardarLog(const QString& Mensaje);
    // The product search picker.
    void AcBuscarExecute();
    // "Elegir Cliente": the customer search for the sale, then the customer's discount, price
    // level and wallet.
    void AcSeleccionarClienteExecute();
    // The payment box's salesperson search "(F3)".
    void BtnBuscarClick();
    // The credit switch of the payment box: the checks that allow a credit sale with `cambio`
    // still owed (negative). False (with its message shown) refuses it.
    bool chkcreditoClick(bool encendido, double cambio);
    // Saves the sale from the ticket, the charge the payment box handed over and the screen's
    // state; the kind is the payment text ("Efectivo"…). False when the save stopped: nothing was
    // written and the ticket stays on the screen.
    bool GuardaVenta(const QString& Tipo, const TCobro& c);
    // Test seam: adjusts each sale save before it runs (step hooks, pauses).
    std::function<void(TGuardaVenta&)> PreparaGuardado;
    // Reads the scale into `peso`; sets ErrorEnBascula on failure.
    void ProtocoloBascula(double& peso);
    // A product button of the graphic panel: sells the product as if its Id had been typed.
    void ClickProducto(int Id);
    // "Ver Imagen": the current line's product picture in its own window.
    void AcVerImagenExecute();
    // "Descuentos" (F11): the discount picker for this window; its choice goes to `Descuento`.
    void AcDescuentosExecute();

    // Whether the payment box is on screen (charge mode).
    bool PagoVisible() const;

    // ---- Controls.
    QTableView* grid = nullptr;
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
    QAction* AcVerImagen = nullptr;
    // The touch panel of families and products, when the workstation uses it.
    TPanelVentasGraficas* PnVentasGraficas = nullptr;
    QAction* AcSeleccionarCliente = nullptr;

    // ---- State read and written by the parts of the sale.
    bool PrecioEspecial = false;
    bool PrecioManual = false;
    QString EnviaCodigo;
    QString Modificando;
    QString DatoManualAnterior, DatoPrecioAnterior;
    int ContadorOfertas = 0;
    bool DatosExtrasSiempre = false;
    bool EnProceso = false;
    bool ExistenRecargas = false;
    // Set by the scale protocol when the scale could not be read.
    bool ErrorEnBascula = false;
    QString SeparadorDeMiles = QStringLiteral(",");
    int Contador = 0, Remision = 0, OrdenId = 0, CurrCot = 0;
    // The date of the quote the sale was opened from: its quote print carries it while
    // FechaDesdeCot is set.
    QDateTime CurrCotFecha;
    bool FechaDesdeCot = false;
    QString MensajeEVO, DatosEVO;
    // The code processing and its state between codes (search, import, scale).
    TCapturaVenta& Captura() { return *captura_; }

    // The quantity box's default: the workstation's CantidadDefaultVentas, or "1".
    QString CantidadDefault();
    // Sets the quantity box to its default.
    void ReiniciaCantidad();
    // The quantity box through the one check; nothing, with the message said, when it is refused.
    std::optional<double> cantidadTecleada();
    // The warehouse the next line takes stock from (0 = main stock).
    int AlmacenElegido() const;

    // ---- Line editing, offers, levels and warehouses.
    // The rules that change lines already on the ticket.
    TEdicionTicket& Edicion() { return *edicion_; }
    // The description editor of a generic line (over column 2); hidden when not in use.
    QLineEdit* Edit7 = nullptr;
    // The discount picker's "Aplicar a producto seleccionado únicamente", set by the picker when
    // it opens for this window; none means every line.
    QPointer<QCheckBox> ChkProdUni;
    QAction* AcAumentar = nullptr;
    QAction* AcDisminuir = nullptr;
    QAction* AcCantidadManual = nullptr;
    QAction* AcPrecioManual = nullptr;
    QAction* AcRemover = nullptr;
    // The line tools beside the grid: shown when the cashier moves onto a line, closed by each
    // tool, by the code box and by scrolling.
    QWidget* SvProdTools = nullptr;
    QToolButton* BtnAumentar = nullptr;
    QToolButton* BtnDisminuir = nullptr;
    QToolButton* BtnRemover = nullptr;
    QToolButton* BtnPrecioManual = nullptr;
    QToolButton* BtnVerImagen = nullptr;
    QToolButton* BtnCantidadManual = nullptr;
    // The "||||" handles that open and close the line tools and the tools menu.
    QToolButton* BtnProdTools = nullptr;
    QToolButton* BtnTools = nullptr;
    // A click or a move with the keys onto a grid row: the line tools for a line, none (and the
    // default picture) on the empty row.
    void gridClick();
    void CerrarHerramientas();
    QPushButton* Button39 = nullptr; // "Actualizar Precios"
    QPushButton* Button28 = nullptr; // grid font larger
    QPushButton* Button29 = nullptr; // grid font smaller
    void CmbAlmacenClick();
    void CmbPrecioChange();

    // ---- Counter documents (layaway, delivery note, branch transfer, work orders) and the links
    // to other modules' windows.
    TDocumentosVentas& Documentos() { return *documentos_; }

    // The main window's action of a name when something is wired to it, else null; set by the
    // registration that opens this window.
    std::function<QAction*(const QString&)> AccionPrincipal;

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
    std::unique_ptr<Ui::FrmVentas> ui_;
    void crearControles();
    // Disables (false) or re-enables (true) everything but the payment box.
    void HabilitarPantalla(bool habilitar);
    // The main window's touch number pad (Herramientas).
    void MostrarTeclado(bool mostrar);
    void FormCreate();
    void LlenaImpuestos();
    void LlenaAlmacenes();
    void CmbImpuestosChange(int indice);
    // By price: the focus goes to the quantity box, which then takes the amount of money.
    void pideImporte();
    void TxtCodigoEnter();
    void TxtCantidadEnter();
    void AcCancelarExecute();
    void SiguientePrecio();
    void ConmutaPorPrecio();
    // The whole processing of one code; the public entry only guards against database errors.
    void procesar(const QString& Codigo, double Cantidad);
    // Shows what a code did to the ticket and moves the cursor as it says.
    void aplicar(const TResultadoCodigo& r);
    void muestraTotales();
    void muestraCliente();
    void muestraMonedero();
    // The ticket changed: the grid and the totals show it, the cursor waits on the empty row.
    void ticketCambiado();
    // Brings the grid's row `fila` (0-based) into sight.
    void verFila(int fila);
    void limpiaCodigo();
    void muestraFoto(const QString& producto, const QString& barras);
    void fotoPorDefecto();
    // Enables the controls by the user's rights.
    void aplicaPermisos();

    QSet<TModulo> modulos_;
    std::unique_ptr<TEdicionTicket> edicion_;
    TModeloTicket* modelo_ = nullptr;
    std::unique_ptr<TCapturaVenta> captura_;
    // Everything but the payment box, so the charge can disable it at once.
    QWidget* paneles_ = nullptr;
    // The row of the grid and the photo panel, where the graphic panel joins them.
    QBoxLayout* centro_ = nullptr;
    void crearVentasGraficas();
    // The parts of the screen's behaviour kept in their own classes drive its ticket, controls
    // and payment box: the in-grid editors and line tools, the charge and the customer, the
    // text-file import and the counter documents.
    friend class TEditoresVentas;
    friend class TCobroVentas;
    friend class TArchivoTextoVentas;
    friend class TDocumentosVentas;
    std::unique_ptr<TEditoresVentas> editores_;
    std::unique_ptr<TCobroVentas> cobro_;
    std::unique_ptr<TArchivoTextoVentas> archivo_;
    std::unique_ptr<TDocumentosVentas> documentos_;
};

extern QPointer<TFrmVentas> FrmVentas;
