#pragma once

#include "invoicing/EmiteFactura.h"
#include "invoicing/ListasFacturacion.h"
#include "invoicing/ReimpresionFactura.h"
#include "shell/CuentaCorreo.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The invoicing window: gathers sale notes and issues their income invoice; its "Pagos" page
// lists the credit payments still without receipt and the receipts made.
class TFrmFacturacion : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmFacturacion(TContexto& principal);
    ~TFrmFacturacion() override;

    void FormActivate() override;

    // Notes page.
    QTabWidget* PageControl1;
    QLineEdit *TxtNota, *TxtCliente, *txtnocliente, *TxtComentarios, *TxtRetencionIVA, *TxtRetencionISR,
        *Edit1;
    QDateEdit *FechaNotasDe, *FechaNotasA, *FechaFac, *FechaFacturasDe, *FechaFacturasA;
    QComboBox *CmbUsuarios, *CmbMetodosPAgo, *CmbCondiciones, *CmbPeriodicidad, *CmbMeses, *CmbUsoCFDI,
        *CmbDias;
    QSpinBox* Sano;
    QCheckBox *chkcontado, *chkcredito, *ChkTodo, *ChkParcialidades, *ChkRetencion, *ChkRetencionISR,
        *ChkNoDesglosar, *ChkNoIEPS, *ChkGlobal, *ChkDesglosar;
    QListWidget *ChkNotas, *LstNotas, *LstFacturas;
    QLabel *lblnombre, *lbldireccion;
    QPushButton *BtnAgregarNotas, *BtnLimpiar, *Button1, *BtnIne;
    QProgressBar *pbf2, *PBf;
    // Payments page.
    QTreeWidget *LstPagos, *LstFacturasPagos;
    QComboBox *CmbMostarPAgos, *CmbMostrarPagosConFactura;
    QLineEdit* TxtNoclientePagos;
    QLabel *LblNombrePagos, *LblDireccionpagos;
    QPushButton* BtnGenerarPagos;

    bool Cargando = false, Previsualizar = false, DesdeFacAutomatica = false, Facturando = false;
    // The notes listed and those to invoice, in their lists' order (each entry keeps its note).
    std::vector<int> NotasListadas() const;
    std::vector<int> NotasAFacturar() const;
    // The folios of the invoices and payment receipts listed.
    QStringList FoliosFacturas() const;
    QStringList FoliosPagos() const;
    int ContadorImpresiones = 0;
    // The printer chosen at a batch's first invoice; "-" when the user chose none.
    QString ImpresoraLote;
    QString ConfCuenta, ConfCuentacopia, ConfSMTPServer, ConfSMPTUser, ConfSMTPPass, ConfSMTPPuerto;
    // The customer rows the last lookups loaded.
    std::optional<TClienteFactura> QClientes, QClientesPagos;

    // Mail peers checked against these certificates when not the system's (tests).
    QString ArchivoCA;

    void BuscaCliente();
    void BuscaClientePagos();
    void LLenaNotas();
    void LlenaNotasConFactura();
    void LlenaPagos();
    void LlenaPagosConFactura();
    void LstPagosClick();
    // Issues the payment receipt of the payment selected in LstPagos.
    void TimbradoFelPagos();
    void AgregarANotas();
    // Puts the note a sale at the counter handed over on the list to invoice.
    void TomaNotaDeVenta(int nota);
    void AcAgregarNotaExecute();
    void AcBuscarClienteExecute();
    void AcFiltrarNotasExecute();
    void AcReiniciarNotasExecute();
    void AcFiltrarFacturasExecute();
    void AcReiniciarFacturasExecute();
    void ListaFacturas(int dias); // 0: every invoice
    void AcGenerarFacturaExecute();
    void AcGenerarFacturaPagosExecute();
    void TimbradoFel3_3();
    // Issues `solicitud`'s invoice with the wait panel, then mails and prints it as
    // TerminaEmision does and clears the customer's boxes; false when it could not be tried.
    bool EmiteFactura(const TSolicitudFactura& solicitud);
    // Unchecks the invoice options and clears the comment.
    void LimpiaOpciones();
    // The issue, with the stamping window's wait panel and stamping.
    TEmisionFactura Emision();
    // After an issue: offers to store again the records left unstored, says what went wrong,
    // mails the invoice to `cliente` when the shop mails them and prints it.
    void TerminaEmision(TEmisionFactura& emision, TResultadoEmision& r, const TClienteFactura& cliente);
    // "False" when the mail could not be handed to the server.
    QString EnviarCorreoFactura(const QString& ArchivoXml, const QString& ArchivoPdf,
                                const QString& RutaArchivos, const QString& Correo, const QString& Correo2,
                                const QString& CopiaCorreo, const QString& Folio);
    // The window's copy of the mail account.
    TCuentaCorreo CuentaCorreo() const;
    // The request the issue takes from the window's lists and options.
    TSolicitudFactura Solicitud() const;

    // Prints or previews an issued invoice; the test replaces it.
    std::function<void(const TResultadoEmision&)> ImprimirFactura;

protected:
    void TeclaEsc() override {}
    void closeEvent(QCloseEvent* ev) override;

private:
    void crearNotas(QWidget* pagina);
    void crearPagos(QWidget* pagina);
    void notas(const TFiltroNotas& filtro) { notas(filtro, ChkNotas, pbf2); }
    void notas(const TFiltroNotas& filtro, QListWidget* lista, QProgressBar* avance);
    void notasSinFactura(int meses);
    std::optional<TClienteFactura> cliente(const QString& numero);
    // The customer whose number the box holds into `fila` and its labels; false (and said) when
    // there is none.
    bool cargaCliente(QLineEdit* caja, std::optional<TClienteFactura>& fila, QLabel* nombre,
                      QLabel* direccion);
    void mostrarOpciones();
    void imprimir(const TResultadoEmision& r);

public:
    // The tools of the invoices and payment receipts already issued.
    QAction *AcPrevisualizar, *AcReimprimirFactura, *AcReimprimirFacturaPagos, *AcGuardarXML,
        *AcGuardarXMLPagos, *ACReenviarCorreo, *AcReenviarCorreoPago, *AcConsultarTimbres;
    QWidget *SvProdTools, *SvProdTools2, *SVTools;

    void AcPrevisualizarExecute();
    void AcReimprimirFacturaExecute();
    void AcReimprimirFacturaPagosExecute();
    void AcGuardarXMLExecute();
    void AcGuardarXMLPagosExecute();
    void ACReenviarCorreoExecute();
    void AcReenviarCorreoPagoExecute();
    void AcConsultarTimbresExecute();

    // Shows a report on screen; the test replaces it.
    std::function<void(const QString& plantilla, const platform::report::ReportData&)> MostrarReporte;

private:
    void crearHerramientas();
    void mostrar(const QString& plantilla, const platform::report::ReportData& datos);
    // The folio of the selected invoice or receipt; empty (and said) when none is selected.
    QString folioFactura();
    QString folioPago(bool* cancelada = nullptr);
    // The QR picture of a stored invoice; empty (and said) when it is not there.
    QString archivoQR(const QString& uuid);
    // The stored record of the selected invoice or receipt; none (and said) when not found.
    std::optional<TFacturaGuardada> seleccionada(bool pago, bool* cancelada = nullptr);
    void guardarXml(const std::optional<TFacturaGuardada>& f);
    void reenviar(const std::optional<TFacturaGuardada>& f, bool pago);

public:
    // Cancellation of the selected invoice or payment invoice, and batch invoicing.
    QPushButton *BtnCancelarFactura = nullptr, *BtnCancelarPago = nullptr, *BtnFacturacionAuto = nullptr;
    void AcCancelarFacturaExecute();
    void AcCancelarPagoExecute();
    void AcFacturacionAutoExecute();

private:
    void crearCancelacionYLotes();

public:
    // The "Carta Porte" page. Its invoice is that of the notes page's list of notes to invoice,
    // customer and options; its own lists and boxes stand beside them, and most of its buttons
    // run the notes and payments pages' handlers on those pages' own controls.
    QLineEdit *TxtClientePorte, *TxtDistancia;
    QDateEdit* FechaLlegada;
    QTimeEdit* HoraLlegada;
    QTreeWidget *ListView1, *ListView2, *ListView3; // destinations, invoices, transfers
    QListWidget *ChkNotasPorte, *LstNotasPorte, *LstTraspasosPorte;
    QComboBox *CmbMostrarNotasPorte, *CmbMostrarTraspasos, *CmbMostrarFacturasPorte;
    QProgressBar* Pbporte1;
    QPushButton *BtnGenerarCartaPorte, *BtnAgregarDestino;
    // Every note of the last month, invoiced or not.
    void LlenaNotasCartaPorte();
    void AcGenerarFacturaCartaPorteExecute();
    // The payments page's customer: its picker, and Enter in and leaving its box.
    void AcBuscarClientePagosExecute();
    void ClientePagosEnter();
    void ClientePagosSalida();

private:
    void crearCartaPorte(QWidget* pagina);
};

extern QPointer<TFrmFacturacion> FrmFacturacion;

// Opens the invoicing window, or brings the open one to the front and runs its activation.
TFrmFacturacion* AbrirFacturacion(TContexto& principal);
