#include "sales/FrmVentas.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Almacenes.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmBuscaVendedores.h"
#include "products/FrmFotografia.h"
#include "sales/Bascula.h"
#include "sales/Clientes.h"
#include "sales/Cobro.h"
#include "sales/CodigoVenta.h"
#include "sales/DatosExtras.h"
#include "sales/DocumentosVentas.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmCapturaDatosExtras.h"
#include "sales/FrmDescuentos.h"
#include "sales/GuardaVenta.h"
#include "sales/ImpresionNota.h"
#include "sales/LogVentas.h"
#include "sales/NivelesVenta.h"
#include "sales/PanelCobro.h"
#include "sales/PanelVentasGraficas.h"
#include "sales/PantallaVentas.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmEspera.h"
#include "shell/ListasVentana.h"
#include "shell/MarcoMdi.h"
#include "shell/Mercancias.h"
#include "shell/Modulos.h"
#include "shell/Numeros.h"
#include "shell/PanelDeslizante.h"
#include "shell/Permisos.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <map>

using platform::db::DbError;
using platform::db::exec;
using platform::db::first;
using platform::db::Params;
using platform::ui::dialogs;

QPointer<TFrmVentas> FrmVentas;

namespace {

const QString kCodigo = QStringLiteral("codigo");
const QString kCantidad = QStringLiteral("cantidad");
const QString kProductoGenerico = QStringLiteral("Producto Genérico");

// The platform's conversion error of a text that had to be a number.
QString errorConversion(const QString& texto) {
    return QStringLiteral("'%1' no es un valor numérico válido").arg(texto);
}

int preferencia(TUsuarioSettings& reg, int n, int porDefecto) {
    bool ok = false;
    const int v = reg.ObtenerValor(n).trimmed().toInt(&ok);
    return ok && v > 0 ? v : porDefecto;
}

// The in-grid editor takes digits, "-", Backspace and one decimal point; false eats the key.
bool teclaEditor(QLineEdit* editor, QKeyEvent* ev) {
    const QString t = ev->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return true;
    const QChar c = t.at(0);
    if (c.isDigit() || c == u'-')
        return true;
    if (c == u'.')
        return !editor->text().remove(editor->selectedText()).contains(u'.');
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

namespace {
// The sales window as the product search's caller: its choice becomes a scanned code.
class BuscadorVentas : public TVentasBuscador {
public:
    explicit BuscadorVentas(TFrmVentas& v) : v_(v) {}
    double IVAConf() const override { return v_.Ticket.IVAConf; }
    QLineEdit* TxtCodigo() override { return v_.TxtCodigo; }
    QLineEdit* TxtCantidad() override { return v_.TxtCantidad; }
    void setCodBusqueda(bool valor) override { v_.Captura().CodBusqueda = valor; }
    std::optional<int> AlmacenElegido() const override {
        const int almacen = v_.AlmacenElegido();
        return almacen > 0 ? std::optional<int>(almacen) : std::nullopt;
    }
    void ProcesarCodigo(const QString& codigo, double cantidad) override {
        v_.ProcesarCodigo(codigo, cantidad);
    }

private:
    TFrmVentas& v_;
};
} // namespace

TFrmVentas::TFrmVentas(TContexto& p) : TFrmModulo(p) {
    setWindowTitle(QStringLiteral("Ventas"));
    setObjectName(QStringLiteral("FrmVentas"));
    captura_ = std::make_unique<TCapturaVenta>(principal, Ticket);
    edicion_ = std::make_unique<TEdicionTicket>(principal, Ticket);
    captura_->LeerBascula = [this]() -> std::optional<double> {
        TxtCodigo->setEnabled(false);
        TxtCantidad->setEnabled(false);
        ErrorEnBascula = false;
        // A model the exchange does not know leaves the quantity as typed.
        double peso = LeeNumero(TxtCantidad->text()).value_or(0);
        ProtocoloBascula(peso);
        TxtCodigo->setEnabled(true);
        TxtCantidad->setEnabled(true);
        if (ErrorEnBascula)
            return std::nullopt;
        return peso;
    };
    crearControles();
    FormCreate();
    buscador_ = std::make_unique<BuscadorVentas>(*this);
    if (FrmBuscaProductos)
        FrmBuscaProductos->Padre = buscador_.get();
    connect(caja->BtnBuscar, &QPushButton::clicked, this, [this] { BtnBuscarClick(); });
}

void TFrmVentas::ClienteElegido(const QSqlRecord& c) {
    Ticket.Cliente = ClienteDeTicket(c);
    muestraCliente();
    caja->TxtCuenta->setText(platform::db::text(c.value(QStringLiteral("CuentaPago"))));
    if (PagoVisible())
        caja->TxtCantidadCobro->setFocus();
    else
        TxtCodigo->setFocus();
    // A credit already switched on is checked again for the new customer.
    if (caja->Cobro().credito && !chkcreditoClick(true, caja->Cobro().cambio))
        caja->chkcredito->setChecked(false);
    aplicarCliente();
}

TFrmVentas::~TFrmVentas() {
    if (FrmBuscaProductos && FrmBuscaProductos->Padre == buscador_.get())
        FrmBuscaProductos->Padre = nullptr;
}

void TFrmVentas::crearControles() {
    // The payment box floats over the panels; the panels sit in one widget so the charge can
    // disable them together.
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    paneles_ = new QWidget(this);
    paneles_->setObjectName(QStringLiteral("Paneles"));
    exterior->addWidget(paneles_);
    auto* raiz = new QVBoxLayout(paneles_);

    auto* arriba = new QHBoxLayout;
    Label31 = EtiquetaDato("Label31", QString(), this);
    LblIdCliente = Etiqueta("LblIdCliente", QString(), this);
    Label21 = EtiquetaDato("Label21", QStringLiteral("Público en General"), this);
    LblClienteNombre = EtiquetaDato("LblClienteNombre", QString(), this);
    LblDomicilioCliente = EtiquetaDato("LblDomicilioCliente", QString(), this);
    LblColoniaTel = EtiquetaDato("LblColoniaTel", QString(), this);
    LblMonLabel = Etiqueta("LblMonLabel", QStringLiteral("Monedero Electrónico:"), this);
    LblMonCant = Etiqueta("LblMonCant", QString(), this);
    LblMonLabel->hide();
    LblMonCant->hide();
    // Label21 shows the name; this twin only holds it, and left unplaced it lay over the toolbar's
    // "Aceptar" and took its clicks.
    LblClienteNombre->hide();
    for (QLabel* l :
         {Label31, LblIdCliente, Label21, LblDomicilioCliente, LblColoniaTel, LblMonLabel, LblMonCant})
        arriba->addWidget(l);
    arriba->addStretch();
    auto* ultima = new QGroupBox(QStringLiteral("Última Venta"), this);
    ultima->setObjectName(QStringLiteral("GbUltimaVenta"));
    GbUltimaVenta = ultima;
    auto* ultimaFilas = new QVBoxLayout(ultima);
    LblUlttotal = Etiqueta("LblUlttotal", QString(), ultima);
    LblUltPagado = Etiqueta("LblUltPagado", QString(), ultima);
    LblUltCambio = Etiqueta("LblUltCambio", QString(), ultima);
    for (QLabel* l : {LblUlttotal, LblUltPagado, LblUltCambio})
        ultimaFilas->addWidget(l);
    arriba->addWidget(ultima);
    raiz->addLayout(arriba);

    auto* opciones = new QHBoxLayout;
    CmbPrecio = new QComboBox(this);
    CmbPrecio->setObjectName(QStringLiteral("CmbPrecio"));
    for (int i = 1; i <= 5; ++i)
        CmbPrecio->addItem(QStringLiteral("Precio %1").arg(i));
    ChkAlmacen = new QCheckBox(QStringLiteral("Almacén"), this);
    ChkAlmacen->setObjectName(QStringLiteral("ChkAlmacen"));
    CmbAlmacen = new QComboBox(this);
    CmbAlmacen->setObjectName(QStringLiteral("CmbAlmacen"));
    CmbImpuestos = new QComboBox(this);
    CmbImpuestos->setObjectName(QStringLiteral("CmbImpuestos"));
    ChkPorPrecio = new QCheckBox(QStringLiteral("Por Precio (F3)"), this);
    ChkPorPrecio->setObjectName(QStringLiteral("ChkPorPrecio"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{CmbPrecio, ChkAlmacen, CmbAlmacen, CmbImpuestos, ChkPorPrecio})
        opciones->addWidget(w);
    opciones->addStretch();
    raiz->addLayout(opciones);

    auto* entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Código:"), this));
    TxtCodigo = new QLineEdit(this);
    TxtCodigo->setObjectName(QStringLiteral("TxtCodigo"));
    entrada->addWidget(TxtCodigo, 3);
    entrada->addWidget(new QLabel(QStringLiteral("Cantidad:"), this));
    TxtCantidad = new QLineEdit(this);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    TxtCantidad->setMaximumWidth(160);
    entrada->addWidget(TxtCantidad);
    raiz->addLayout(entrada);

    auto* centro = new QHBoxLayout;
    grid = new QTableView(this);
    // Tab leaves the ticket for the next control; the arrows move between lines.
    grid->setTabKeyNavigation(false);
    grid->setObjectName(QStringLiteral("grid"));
    modelo_ = new TModeloTicket(Ticket, this);
    grid->setModel(modelo_);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    centro->addWidget(grid, 1);
    Edit4 = new QLineEdit(paneles_);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->hide();
    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* foto = new QVBoxLayout(Panel5);
    ImgProducto = Etiqueta("ImgProducto", QString(), Panel5);
    ImgProducto->setAlignment(Qt::AlignCenter);
    ImgProducto->setScaledContents(false);
    foto->addWidget(ImgProducto);
    Panel5->hide();
    centro->addWidget(Panel5);
    raiz->addLayout(centro, 1);
    crearEdicion(entrada, centro);
    centro_ = centro;

    Pb1 = new QProgressBar(this);
    Pb1->setObjectName(QStringLiteral("Pb1"));
    Pb1->hide();
    raiz->addWidget(Pb1);

    auto* totales = new QHBoxLayout;
    LblCantidadArticulos = Etiqueta("LblCantidadArtículos", QStringLiteral("0"), this);
    totales->addWidget(new QLabel(QStringLiteral("Total de Artículos:"), this));
    totales->addWidget(LblCantidadArticulos);
    totales->addStretch();
    Label10 = Etiqueta("Label10", QStringLiteral("Descuento"), this);
    Label8 = Etiqueta("Label8", QString(), this);
    Label10->hide();
    Label8->hide();
    totales->addWidget(Label10);
    totales->addWidget(Label8);
    totales->addWidget(new QLabel(QStringLiteral("IVA:"), this));
    LblIVA = Etiqueta("LblIVA", QString(), this);
    totales->addWidget(LblIVA);
    totales->addWidget(new QLabel(QStringLiteral("IEPS:"), this));
    LblIEPS = Etiqueta("LblIEPS", QString(), this);
    totales->addWidget(LblIEPS);
    Label27 = Etiqueta("Label27", QStringLiteral("Total en Dólares:"), this);
    Label28 = Etiqueta("Label28", QString(), this);
    Label29 = Etiqueta("Label29", QString(), this);
    for (QLabel* l : {Label27, Label28, Label29})
        totales->addWidget(l);
    totales->addWidget(new QLabel(QStringLiteral("Total:"), this));
    Label3 = Etiqueta("Label3", QString(), this);
    QFont grande = Label3->font();
    grande.setPointSize(28);
    grande.setBold(true);
    Label3->setFont(grande);
    Label3->setMinimumWidth(QFontMetrics(grande).horizontalAdvance(QStringLiteral("$0,000,000.00")));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totales->addWidget(Label3);
    raiz->addLayout(totales);

    crearCobro();
    entrada->addWidget(caja->BtnAceptar);
    AcCancelar = new QAction(QStringLiteral("Cancelar Venta"), this);
    AcCancelar->setObjectName(QStringLiteral("AcCancelar"));
    AcCancelar->setToolTip(QStringLiteral("(Esc)"));
    connect(AcCancelar, &QAction::triggered, this, [this] { AcCancelarExecute(); });
    AcBuscar = new QAction(QStringLiteral("Buscar"), this);
    AcBuscar->setObjectName(QStringLiteral("AcBuscar"));
    AcBuscar->setToolTip(QStringLiteral("(F4)"));
    connect(AcBuscar, &QAction::triggered, this, [this] { AcBuscarExecute(); });
    AcArchivoDeTexto = new QAction(QStringLiteral("Archivo de Texto"), this);
    AcArchivoDeTexto->setObjectName(QStringLiteral("AcArchivoDeTexto"));
    connect(AcArchivoDeTexto, &QAction::triggered, this, [this] { AcArchivoDeTextoExecute(); });
    AcVerImagen = new QAction(QStringLiteral("Ver Imagen"), this);
    AcVerImagen->setObjectName(QStringLiteral("AcVerImagen"));
    // F6 comes through keyPressEvent: the payment box has its own F6.
    AcVerImagen->setToolTip(QStringLiteral("(F6)"));
    connect(AcVerImagen, &QAction::triggered, this, [this] { AcVerImagenExecute(); });
    addAction(AcVerImagen);
    crearHerramientas(opciones, centro);
    AcSeleccionarCliente = new QAction(QStringLiteral("Elegir Cliente"), this);
    AcSeleccionarCliente->setObjectName(QStringLiteral("AcSeleccionarCliente"));
    AcSeleccionarCliente->setToolTip(QStringLiteral("(F2)"));
    connect(AcSeleccionarCliente, &QAction::triggered, this, [this] { AcSeleccionarClienteExecute(); });
    addActions({AcCobrar, AcCancelar, AcBuscar, AcArchivoDeTexto, AcSeleccionarCliente});
    auto* herramientas = new QToolBar(this);
    herramientas->setObjectName(QStringLiteral("BarraVentas"));
    herramientas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    herramientas->setFocusPolicy(Qt::NoFocus);
    // The product search joins the bar when it is built.
    herramientas->addActions({AcCobrar, AcCancelar, AcArchivoDeTexto, AcSeleccionarCliente});
    documentos_ = std::make_unique<TDocumentosVentas>(*this);
    documentos_->crearDocumentos(herramientas);
    raiz->insertWidget(0, herramientas);
    raiz->insertWidget(1, findChild<QWidget*>(QStringLiteral("SVTools"), Qt::FindDirectChildrenOnly));

    connect(TxtCodigo, &QLineEdit::returnPressed, this, [this] { TxtCodigoEnter(); });
    connect(TxtCantidad, &QLineEdit::returnPressed, this, [this] { TxtCantidadEnter(); });
    connect(CmbImpuestos, &QComboBox::currentIndexChanged, this, [this](int i) { CmbImpuestosChange(i); });
    connect(ChkPorPrecio, &QCheckBox::toggled, this, [this](bool activo) {
        if (!activo)
            return;
        if (TxtCodigo->text().trimmed().isEmpty())
            TxtCodigo->setFocus();
        else
            pideImporte();
    });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (!i.isValid() || i.row() >= Ticket.Cuenta()) {
            fotoPorDefecto();
            return;
        }
        const TLineaTicket& l = Ticket.Linea(i.row());
        if (l.EsProducto())
            muestraFoto(l.Clave, l.CodigoDeBarras);
    });
    connect(grid, &QTableView::clicked, this, [this] { gridClick(); });
    for (QScrollBar* barra : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] { CerrarHerramientas(); });
    TxtCodigo->installEventFilter(this);
    TxtCantidad->installEventFilter(this);
    grid->installEventFilter(this);
    ColorearEnfoques(this);
}

void TFrmVentas::crearCobro() {
    TPantallaCobro h;
    h.Total = [this] { return Ticket.Total; };
    h.Lineas = [this] {
        QList<TLineaCobro> l;
        for (const TLineaTicket& linea : Ticket.Lineas())
            l.push_back({linea.Clave, linea.Cantidad, linea.PrecioBruto});
        return l;
    };
    h.IVAConf = [this] { return Ticket.IVAConf; };
    h.Cliente = [this] { return Ticket.Cliente.Id; };
    h.IdentificadorMonedero = [this] { return Ticket.IdentificadorMonedero; };
    h.Activado = [this](TModulo m) { return principal.Activado(m); };
    h.GuardarLog = [this](const QString& m) { GuardarLog(m); };
    h.HabilitarPantalla = [this](bool b) { HabilitarPantalla(b); };
    h.EnfocarCodigo = [this] { TxtCodigo->setFocus(); };
    h.MostrarTeclado = [this](bool b) { MostrarTeclado(b); };
    h.GuardaVenta = [this](const TCobro& c) { return GuardaVenta(QStringLiteral("Efectivo"), c); };
    h.chkcreditoClick = [this](bool encendido, double cambio) { return chkcreditoClick(encendido, cambio); };
    h.SaveMercancias = [this] { ::SaveMercancias(principal); };
    h.AlAprobarEVO = [this](const QString& mensaje, const QString& datos) {
        MensajeEVO = mensaje;
        DatosEVO = datos;
    };
    caja = new TPanelCobro(principal, std::move(h), this);
    // It lies over the ticket: the lines must not show through it.
    caja->setAutoFillBackground(true);
    GroupBox1 = caja;
    BtnAceptar = caja->BtnAceptar;
    AcCobrar = caja->AcCobrar;
    LstVendedores = caja->LstVendedores;
    caja->Chk2daopcion->setVisible(principal.Conf2daopcion == 1);
}

void TFrmVentas::MostrarTeclado(bool mostrar) {
    if (TMarcoMdi* marco = principal.MarcoMdi())
        marco->MostrarTeclado(mostrar);
}

void TFrmVentas::HabilitarPantalla(bool habilitar) {
    if (!habilitar)
        Edit4->hide();
    paneles_->setEnabled(habilitar);
}

void TFrmVentas::FormCreate() {
    Ticket.IVAConf = principal.ConfIVA;
    DatosExtrasSiempre = LeerDefinicionDatosExtras(principal.cnn).MostrarSiempre;
    AplicarPreferencias();
    Remision = 0;
    LlenaImpuestos();
    for (QLabel* l : {Label27, Label28, Label29})
        l->setVisible(principal.ConfMuestraDolares == 1);
    Label31->setText(principal.NombreUsuario);
    Contador = 0;
    LlenaAlmacenes();
    formatgrid();
    Panel5->setVisible(principal.ConfImagenVentas == 1);
    if (principal.ConfVenGraAct == 1)
        crearVentasGraficas();
    TxtCantidad->setText(CantidadDefault());
    muestraTotales();
}

void TFrmVentas::AplicarPreferencias() {
    if (!principal.UsuarioActual)
        return;
    TUsuarioSettings& pref = principal.UsuarioActual->ConfPantallaVentasPreferencias;
    TUsuarioSettings& pref2 = principal.UsuarioActual->ConfPantallaVentasPreferencias2;
    QFont f = grid->font();
    f.setPointSize(preferencia(pref, 1, 12));
    grid->setFont(f);
    grid->verticalHeader()->setDefaultSectionSize(preferencia(pref, 2, 26));
    grid->setColumnWidth(ColNumero, 38);
    const int anchos[] = {70, 500, 120, 150, 250};
    for (int c = ColCantidad; c <= ColCodigo; ++c)
        grid->setColumnWidth(c, preferencia(pref, c + 2, anchos[c - 1]));
    grid->setColumnWidth(ColExistencia, preferencia(pref, 8, 70));
    for (int c : {ColPrecioBruto, ColClave, ColOferta, ColMovimiento})
        grid->setColumnHidden(c, true);
    grid->setColumnWidth(ColDescuento, preferencia(pref2, 2, 70));
    Panel5->setFixedWidth(preferencia(pref2, 8, 464));
}

void TFrmVentas::GuardarPreferencias() {
    if (!principal.UsuarioActual)
        return;
    try {
        TUsuarioSettings& pref = principal.UsuarioActual->ConfPantallaVentasPreferencias;
        TUsuarioSettings& pref2 = principal.UsuarioActual->ConfPantallaVentasPreferencias2;
        pref.GuardarValor1(QString::number(grid->font().pointSize()));
        pref.GuardarValor2(QString::number(grid->verticalHeader()->defaultSectionSize()));
        for (int c = ColCantidad; c <= ColClave; ++c)
            pref.GuardarValor(c + 2, QString::number(grid->columnWidth(c)));
        for (int c = ColOferta; c <= ColMovimiento; ++c)
            pref2.GuardarValor(c - ColOferta + 1, QString::number(grid->columnWidth(c)));
        pref2.GuardarValor8(QString::number(Panel5->width()));
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmVentas"),
                             QStringLiteral("Preferencias de la pantalla de ventas: %1").arg(e.what()));
    }
}

void TFrmVentas::LlenaImpuestos() {
    CmbImpuestos->blockSignals(true);
    CmbImpuestos->clear();
    int elegido = -1;
    for (const TImpuestoVenta& i : ImpuestosVenta(principal.cnn)) {
        // The percentage is what the ticket takes from the row.
        CmbImpuestos->addItem(i.Nombre, i.Porcentaje);
        if (elegido < 0 && std::abs(i.Porcentaje - principal.ConfIVA) < 1e-9)
            elegido = CmbImpuestos->count() - 1;
    }
    CmbImpuestos->setCurrentIndex(elegido);
    CmbImpuestos->blockSignals(false);
}

void TFrmVentas::LlenaAlmacenes() {
    LlenaCombo(CmbAlmacen, TAlmacenes::Lista(principal.cnn));
    CmbAlmacen->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------------------------
// The grid in the old numbering

int TFrmVentas::RowCount() const {
    return Ticket.Cuenta() + 2;
}

QString TFrmVentas::Celda(int col, int fila) const {
    return modelo_->Texto(fila - 1, col);
}

int TFrmVentas::FilaActual() const {
    return grid->currentIndex().isValid() ? grid->currentIndex().row() + 1 : 0;
}

void TFrmVentas::SeleccionaFila(int fila) {
    grid->setCurrentIndex(modelo_->index(fila - 1, ColProducto));
}

void TFrmVentas::formatgrid() {
    modelo_->Actualizar();
    fotoPorDefecto();
    if (principal.ConfBloPrecios != 1)
        CmbPrecio->setCurrentIndex(0);
}

void TFrmVentas::ticketCambiado() {
    modelo_->Actualizar();
    {
        // The cursor waits on the empty row without taking away the photo just shown, and without
        // highlighting a row that holds nothing.
        const QSignalBlocker sinFoto(grid->selectionModel());
        grid->selectionModel()->setCurrentIndex(modelo_->index(Ticket.Cuenta(), ColProducto),
                                                QItemSelectionModel::Clear);
    }
    // With its signals blocked the selection does not scroll the view: the empty row, just below
    // the last line, is brought into sight by hand.
    grid->scrollTo(modelo_->index(Ticket.Cuenta(), ColProducto));
    muestraTotales();
    ActualizaSumaCantidadProds();
}

// ---------------------------------------------------------------------------------------------
// Totals

void TFrmVentas::muestraTotales() {
    Label3->setText(TextoMoneda(Ticket.Total));
    LblIVA->setText(TextoMoneda(Ticket.IVA));
    LblIEPS->setText(TextoMoneda(Ticket.IEPS));
    const double cambio = principal.ConfTipoCambio > 0 ? principal.ConfTipoCambio : 1;
    Label29->setText(TextoMoneda(Ticket.Total / cambio + 0.005) + QStringLiteral(" Dólares"));
    const bool conDescuento = Ticket.DescuentoCant > 0;
    if (conDescuento)
        Label8->setText(u'-' + TextoMoneda(Ticket.DescuentoCant));
    Label8->setVisible(conDescuento);
    Label10->setVisible(conDescuento);
}

void TFrmVentas::ActualizaSuma(int IdProdCambia, double NuevoPrecio) {
    Ticket.Recalcular(IdProdCambia, NuevoPrecio);
    modelo_->Actualizar();
    muestraTotales();
    ActualizaSumaCantidadProds();
}

void TFrmVentas::ActualizaSumaCantidadProds() {
    LblCantidadArticulos->setText(TextoDecimal(Ticket.CantidadArticulos()));
}

void TFrmVentas::CmbImpuestosChange(int indice) {
    if (indice < 0)
        return;
    Ticket.IVAConf = CmbImpuestos->itemData(indice).toDouble();
    ActualizaSuma(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Reset, activation, rights

void TFrmVentas::ReiniciarVentas() {
    ExistenRecargas = false;
    CurrCot = 0;
    // An opened quote's date goes with its number: a later sale is not printed as that quote.
    CurrCotFecha = {};
    FechaDesdeCot = false;
    OrdenId = 0;
    Ticket.Vaciar();
    Descuento(99999);
    LblMonLabel->hide();
    LblMonCant->hide();
    for (QLabel* l : {LblIdCliente, LblClienteNombre, LblDomicilioCliente, LblColoniaTel, Label28})
        l->clear();
    Label21->setText(QStringLiteral("Público en General"));
    caja->Reiniciar();
    Remision = 0;
    MensajeEVO.clear();
    DatosEVO.clear();
    formatgrid();
    grid->clearSelection();
    // The empty ticket's totals read $0.00, so the line never shows captions without amounts.
    muestraTotales();
    Q_EMIT Reiniciada();
    ActualizaSumaCantidadProds();
    FormActivate();
}

void TFrmVentas::FormActivate() {
    if (!PagoVisible())
        TxtCodigo->setFocus();
    aplicaPermisos();
    eligeNivelYAlmacen();
    caja->AplicarPermisos();
    ChecaEfectivo();
    Label31->setText(principal.NombreUsuario);
}

void TFrmVentas::aplicaPermisos() {
    try {
        modulos_ = TPermisos::ModulosDelUsuario(principal.cnn, principal.ConfUsuario);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmVentas"),
                             QStringLiteral("Permisos de la pantalla de ventas: %1").arg(e.message()));
        modulos_.clear();
    }
    const auto tiene = [this](TModulo m) { return modulos_.contains(m); };
    PrecioEspecial = tiene(ModModificarPrecioDeVenta);
    AcBuscar->setEnabled(tiene(ModBuscarProducto));
    AcSeleccionarCliente->setEnabled(tiene(ModElegirCliente));
    AcCancelar->setEnabled(tiene(ModCancelarVenta));
    CmbPrecio->setEnabled(tiene(ModCambiarListaDePrecios));
    ChkAlmacen->setEnabled(tiene(ModVenderDesdeAlmacen));
    CmbImpuestos->setEnabled(tiene(ModCambiarImpuesto));
    ChkPorPrecio->setEnabled(tiene(ModVentaPorPrecio));
    grid->setColumnHidden(ColExistencia, !tiene(ModVerExistencias));
    for (QAction* a : {AcAumentar, AcDisminuir, AcCantidadManual})
        a->setEnabled(tiene(ModModificarCantidadEnCapturados));
    AcRemover->setEnabled(tiene(ModBorrarProductoDeVenta));
    documentos_->permisosDocumentos();
}

bool TFrmVentas::PagoVisible() const {
    return GroupBox1 && !GroupBox1->isHidden();
}

QString TFrmVentas::CantidadDefault() {
    QString v;
    if (principal.Configuracion)
        v = principal.Configuracion->LeerConf(QStringLiteral("CantidadDefaultVentas"), QVLocal);
    return v.isEmpty() ? QStringLiteral("1") : v;
}

void TFrmVentas::ReiniciaCantidad() {
    TxtCantidad->setText(CantidadDefault());
}

int TFrmVentas::AlmacenElegido() const {
    if (!ChkAlmacen->isChecked())
        return 0;
    return static_cast<int>(IdCombo(CmbAlmacen, -1));
}

// ---------------------------------------------------------------------------------------------
// Keys and closing

void TFrmVentas::pideImporte() {
    // By price the quantity box holds money: the cashier types it before the line is added.
    TxtCantidad->setFocus();
    TxtCantidad->selectAll();
}

void TFrmVentas::TxtCodigoEnter() {
    if (ChkPorPrecio->isChecked() && !TxtCodigo->text().trimmed().isEmpty()) {
        pideImporte();
        return;
    }
    captura_->selmon = false;
    if (TxtCantidad->text().trimmed().isEmpty())
        ReiniciaCantidad();
    const std::optional<double> cantidad = LeeNumero(TxtCantidad->text());
    if (!cantidad) {
        dialogs().message(errorConversion(TxtCantidad->text()), platform::ui::Icon::Error);
        return;
    }
    EnviaCodigo = kCodigo;
    ProcesarCodigo(TxtCodigo->text(), *cantidad);
}

void TFrmVentas::TxtCantidadEnter() {
    if (TxtCodigo->text().trimmed().isEmpty()) {
        TxtCodigo->setFocus();
        return;
    }
    if (TxtCantidad->text().trimmed().isEmpty())
        return;
    const std::optional<double> cantidad = LeeNumero(TxtCantidad->text());
    if (!cantidad) {
        dialogs().message(errorConversion(TxtCantidad->text()), platform::ui::Icon::Error);
        return;
    }
    EnviaCodigo = kCantidad;
    ProcesarCodigo(TxtCodigo->text(), *cantidad);
}

bool TFrmVentas::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == TxtCantidad && ev->type() == QEvent::FocusIn) {
        TxtCantidad->selectAll();
        if (principal.ConfTeclado == 1)
            MostrarTeclado(true);
    }
    // A message or a menu over the screen takes the focus only for a moment: the pad stays.
    if (obj == TxtCantidad && ev->type() == QEvent::FocusOut && principal.ConfTeclado == 1) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            MostrarTeclado(false);
    }
    if (obj == TxtCodigo && ev->type() == QEvent::FocusIn)
        TxtCodigoFoco();
    if (obj == grid && ev->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        static const QSet<int> movimientos{Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                           Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        if (!k->isAutoRepeat() && movimientos.contains(k->key()) && focusWidget() == grid)
            gridClick();
    }
    if (ev->type() != QEvent::KeyPress)
        return TFrmModulo::eventFilter(obj, ev);
    const int tecla = static_cast<QKeyEvent*>(ev)->key();
    if (obj == TxtCodigo && tecla == Qt::Key_Right) {
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
        return true;
    }
    if (obj == TxtCodigo && tecla == Qt::Key_Down) {
        if (RowCount() > 2) {
            SeleccionaFila(1);
            grid->setFocus();
        }
        return true;
    }
    if (obj == TxtCantidad && tecla == Qt::Key_Left) {
        TxtCodigo->setFocus();
        return true;
    }
    if (obj == grid && tecla == Qt::Key_Up && FilaActual() == 1) {
        TxtCodigo->setFocus();
        return true;
    }
    if (obj == grid && teclaDeLinea(static_cast<QKeyEvent*>(ev)))
        return true;
    if (obj == Edit4 && !teclaEditor(Edit4, static_cast<QKeyEvent*>(ev)))
        return true;
    if (obj == Edit4 && tecla == Qt::Key_Escape) {
        restauraEditor();
        return true;
    }
    if (obj == Edit7 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        Edit4->setFocus();
        Edit4->selectAll();
        return true;
    }
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F12) {
        keyPressEvent(static_cast<QKeyEvent*>(ev));
        return true;
    }
    return TFrmModulo::eventFilter(obj, ev);
}

void TFrmVentas::keyPressEvent(QKeyEvent* ev) {
    // The customer is chosen with the payment box open or closed.
    if (ev->key() == Qt::Key_F2 && ev->modifiers() == Qt::NoModifier) {
        if (AcSeleccionarCliente->isEnabled())
            AcSeleccionarClienteExecute();
        return;
    }
    if (ev->modifiers() == Qt::NoModifier && documentos_->teclaDocumento(ev->key()))
        return;
    if (PagoVisible() && ev->modifiers() == Qt::NoModifier && caja->TeclaFuncion(ev->key()))
        return;
    if (PagoVisible() || ev->modifiers() != Qt::NoModifier) {
        TFrmModulo::keyPressEvent(ev);
        return;
    }
    switch (ev->key()) {
    case Qt::Key_F3:
        if (ChkPorPrecio->isEnabled())
            ConmutaPorPrecio();
        return;
    case Qt::Key_F4:
        if (AcBuscar->isEnabled())
            AcBuscarExecute();
        return;
    case Qt::Key_F8:
        if (CmbPrecio->isEnabled())
            SiguientePrecio();
        return;
    case Qt::Key_F6:
        AcVerImagen->trigger();
        return;
    default:
        TFrmModulo::keyPressEvent(ev);
    }
}

void TFrmVentas::ConmutaPorPrecio() {
    ChkPorPrecio->setChecked(!ChkPorPrecio->isChecked());
}

void TFrmVentas::SiguientePrecio() {
    CmbPrecio->setCurrentIndex((CmbPrecio->currentIndex() + 1) % CmbPrecio->count());
    CmbPrecioChange();
}

void TFrmVentas::TeclaEsc() {
    if (Edit4->isVisible())
        restauraEditor();
    else if (PagoVisible())
        caja->AcCancelar2Execute();
    else if (AcCancelar->isEnabled())
        AcCancelarExecute();
}

void TFrmVentas::AcCancelarExecute() {
    GuardarLog(QStringLiteral("Presione Cancelar Venta"));
    caja->logPagos();
    if (principal.Activado(ModCancelarVenta)) {
        if (dialogs().ask(QStringLiteral("En verdad quieres cancelar los productos?")))
            ReiniciarVentas();
    } else {
        dialogs().message(
            QStringLiteral("No tienes los permisos suficientes para cancelar la venta, gracias!"));
    }
    TxtCodigo->setFocus();
}

void TFrmVentas::closeEvent(QCloseEvent* ev) {
    if (EnProceso || caja->EnProceso) {
        ev->ignore();
        return;
    }
    if (RowCount() >= 3) {
        if (!principal.Activado(ModCerrarConProductosCapturados)) {
            dialogs().message(QStringLiteral(
                "No tienes permisos para cerrar la ventana con productos capturados, gracias!"));
            ev->ignore();
            return;
        }
        if (!dialogs().ask(
                QStringLiteral("Tienes productos capturados, estas seguro de querer cerrar la ventana?"))) {
            ev->ignore();
            return;
        }
    }
    MostrarTeclado(false);
    GuardarPreferencias();
    ev->accept();
}

// ---------------------------------------------------------------------------------------------
// Code processing

void TFrmVentas::limpiaCodigo() {
    ReiniciaCantidad();
    TxtCodigo->clear();
    TxtCodigo->setFocus();
}

void TFrmVentas::ProcesarCodigo(const QString& Codigo, double Cantidad) {
    try {
        procesar(Codigo, Cantidad);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmVentas::procesar(const QString& Codigo, double Cantidad) {
    if (Codigo.trimmed().isEmpty()) {
        if (principal.Activado(ModCobrar) && (!BtnAceptar || !BtnAceptar->isHidden()))
            AcCobrarExecute();
        return;
    }
    TEntradaCodigo e;
    e.Codigo = Codigo;
    e.Cantidad = Cantidad;
    e.CantidadConfirmada = EnviaCodigo == kCantidad;
    e.NivelPrecio = CmbPrecio->currentIndex();
    e.Almacen = AlmacenElegido();
    e.PorPrecio = ChkPorPrecio->isChecked();
    e.PagoVisible = PagoVisible();
    aplicar(captura_->ProcesarCodigo(e));
}

void TFrmVentas::muestraCliente() {
    const TClienteTicket& c = Ticket.Cliente;
    LblIdCliente->setText(c.Elegido ? QString::number(c.Id) : QString());
    Label21->setText(c.Elegido ? c.Nombre : QStringLiteral("Público en General"));
    LblClienteNombre->setText(c.Elegido ? c.Nombre : QString());
    LblDomicilioCliente->setText(c.Domicilio);
    LblColoniaTel->setText(c.ColoniaTelefono);
}

void TFrmVentas::muestraMonedero() {
    LblMonCant->setText(Ticket.HayMonedero() ? TextoMoneda(Ticket.SaldoMonedero) : QString());
    LblMonLabel->setVisible(Ticket.HayMonedero());
    LblMonCant->setVisible(Ticket.HayMonedero());
}

void TFrmVentas::aplicar(const TResultadoCodigo& r) {
    using A = TResultadoCodigo::Accion;
    if (r.FotoPorDefecto)
        fotoPorDefecto();
    if (r.Foto)
        muestraFoto(r.Foto->first, r.Foto->second);
    if (r.ApagarPorPrecio)
        ChkPorPrecio->setChecked(false);
    if (!r.Mensaje.isEmpty())
        dialogs().message(r.Mensaje,
                          r.MensajeError ? platform::ui::Icon::Error : platform::ui::Icon::Information);
    switch (r.accion) {
    case A::Cliente: {
        if (r.DescuentoCliente != 0)
            Descuento(r.DescuentoCliente);
        const int nivel = Ticket.Cliente.Precio;
        if (nivel > 0 && nivel <= CmbPrecio->count()) {
            const QSignalBlocker sinCambio(CmbPrecio);
            CmbPrecio->setCurrentIndex(nivel - 1);
        }
        muestraCliente();
        muestraMonedero();
        break;
    }
    case A::Monedero:
        muestraMonedero();
        break;
    case A::Remision:
        documentos_->CargarRemision(r.Remision);
        if (principal.ConfRemAut == 1)
            AcCobrarExecute();
        else
            limpiaCodigo();
        return;
    case A::Linea:
        ticketCambiado();
        // A quantity merged into an earlier line: that line is the one the cashier looks for.
        if (r.Linea >= 0)
            grid->scrollTo(modelo_->index(r.Linea, ColProducto));
        if (r.FamiliaSubProductos != 0)
            MostrarProds(r.FamiliaSubProductos);
        if (!r.Fusionada && Ticket.Linea(r.Linea).EsProducto())
            Ofertas(Ticket.Linea(r.Linea).Producto());
        break;
    case A::Nada:
        break;
    }
    if (r.ReiniciarCantidad)
        ReiniciaCantidad();
    if (r.LimpiarCodigo)
        TxtCodigo->clear();
    switch (r.Foco) {
    case TFocoCodigo::Codigo:
        TxtCodigo->setFocus();
        if (r.SeleccionarTexto)
            TxtCodigo->selectAll();
        break;
    case TFocoCodigo::Cantidad:
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
        break;
    case TFocoCodigo::Precio:
        CmbPrecio->setFocus();
        break;
    case TFocoCodigo::Almacen:
        CmbAlmacen->setFocus();
        break;
    case TFocoCodigo::Lineas:
        grid->setFocus();
        SeleccionaFila(r.Linea + 1);
        break;
    case TFocoCodigo::Ninguno:
        break;
    }
    if (r.EditarPrecio) {
        PrecioManual = true;
        AcPrecioManualExecute();
    }
    if (r.EditarAbono)
        AbonoMonedero();
    if (r.EditarGenerico)
        ProdGenerico();
}

// ---------------------------------------------------------------------------------------------
// Pictures

void TFrmVentas::fotoPorDefecto() {
    ImgProducto->setPixmap(QPixmap());
    ImgProducto->setText(QStringLiteral("Sin imagen"));
}

void TFrmVentas::muestraFoto(const QString& producto, const QString& barras) {
    if (principal.ConfImagenBusqueda != 1)
        return;
    QString base = principal.RutaServerMultiEmpresa;
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    const QString nombre = principal.ConfImagenesCodBarras == QLatin1String("1") ? barras : producto;
    const QPixmap foto(base + QStringLiteral("Imagenes/") + nombre + QStringLiteral(".jpg"));
    if (foto.isNull()) {
        fotoPorDefecto();
        return;
    }
    ImgProducto->setPixmap(foto.scaled(Panel5->width() - 20, Panel5->width() - 20, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------------------------
// Text-file import

void TFrmVentas::AcArchivoDeTextoExecute() {
    const QString archivo =
        dialogs().openFile(QStringLiteral("Archivo de Texto"), QString(), QStringLiteral("Texto (*.txt)"));
    if (!archivo.isEmpty())
        CargaArchivoDeTexto(archivo);
}

bool TFrmVentas::CargaArchivoDeTexto(const QString& archivo) {
    const QString kError =
        QStringLiteral("Hubo en error al momento de la carga, por favor verifica la estructura "
                       "de tu archivo de texto, gracias!");
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().message(kError + u'\n' + f.errorString());
        return false;
    }
    // The whole file is checked before anything is added, and its lines go on the ticket all
    // or none.
    const TArchivoVenta leido = LeeArchivoVenta(f.readAll());
    if (!leido.error.isEmpty()) {
        dialogs().message(kError + u'\n' + leido.error);
        return false;
    }
    const TTicket antes = Ticket;
    QString error;
    Pb1->setRange(0, std::max<int>(0, static_cast<int>(leido.lineas.size()) - 1));
    Pb1->setValue(0);
    Pb1->show();
    for (size_t i = 0; i < leido.lineas.size() && error.isEmpty(); ++i) {
        const TLineaArchivo& l = leido.lineas[i];
        captura_->CodArchivoTexto = true;
        captura_->ProdPorImportacion = true;
        TEntradaCodigo e;
        e.Codigo = l.codigo;
        e.Cantidad = l.cantidad;
        e.CantidadConfirmada = true;
        e.NivelPrecio = CmbPrecio->currentIndex();
        e.Almacen = AlmacenElegido();
        e.PagoVisible = PagoVisible();
        try {
            const TResultadoCodigo r = captura_->ProcesarCodigo(e);
            using A = TResultadoCodigo::Accion;
            if (r.accion != A::Linea && r.accion != A::Cliente && r.accion != A::Monedero)
                error = QStringLiteral("Línea %1 (%2): %3")
                            .arg(l.numero)
                            .arg(l.codigo,
                                 r.Mensaje.isEmpty() ? QStringLiteral("no se pudo agregar.") : r.Mensaje);
        } catch (const DbError& ex) {
            platform::logWarning(QStringLiteral("FrmVentas"),
                                 QStringLiteral("Carga de archivo de texto: %1").arg(ex.message()));
            error = QStringLiteral("Línea %1 (%2): %3").arg(l.numero).arg(l.codigo, ex.message());
        }
        Pb1->setValue(static_cast<int>(i));
        QCoreApplication::processEvents();
    }
    Pb1->hide();
    if (!error.isEmpty())
        Ticket = antes;
    ticketCambiado();
    muestraCliente();
    muestraMonedero();
    limpiaCodigo();
    if (!error.isEmpty()) {
        dialogs().message(kError + u'\n' + error);
        return false;
    }
    return true;
}

void TFrmVentas::resizeEvent(QResizeEvent* ev) {
    TFrmModulo::resizeEvent(ev);
    GbUltimaVenta->setVisible(width() >= 990);
    // The touch pad beside the screen narrows it while the box is open: the box stays inside.
    if (caja && caja->isVisible())
        caja->Colocar();
}

// ---------------------------------------------------------------------------------------------
// The charge and the sale save

void TFrmVentas::AcCobrarExecute() {
    caja->AcCobrarExecute();
}

void TFrmVentas::ChecaEfectivo() {
    caja->ChecaEfectivo();
}

void TFrmVentas::AbonoMonedero() {
    filaEditada_ = FilaActual() - 1;
    if (filaEditada_ >= 0 && filaEditada_ < Ticket.Cuenta())
        precioAnterior_ = Ticket.Linea(filaEditada_).PrecioBruto;
    ::AbonoMonedero(grid, Edit4, Modificando);
}

void TFrmVentas::GuardarLog(const QString& Mensaje) {
    ::GuardarLog(principal, Mensaje);
}

void TFrmVentas::alGuardar(const TVentaGuardada& g) {
    LblUlttotal->setText(g.LblUlttotal);
    LblUltPagado->setText(g.LblUltPagado);
    // A credit sale leaves its balance owed, not change to hand back.
    LblUltCambio->setText(QStringLiteral("Cambio: ") + TextoMoneda(caja->Cobro().credito ? 0 : g.Cambio));
    if (g.LimpiarRemision)
        Remision = 0;
    if (g.ApagarParcialidades)
        caja->ChkParcialidades->setChecked(false);
    if (g.ApagarBancos) {
        caja->ChkBancos->setChecked(false);
        caja->CmbCuentas->setEnabled(false);
    }
}

bool TFrmVentas::GuardaVenta(const QString& Tipo, const TCobro& c) {
    Ticket.Vendedor = c.vendedor;
    Ticket.Almacen = ChkAlmacen->isChecked() ? static_cast<int>(IdCombo(CmbAlmacen)) : 0;
    TDatosVenta v;
    v.Tipo = Tipo;
    v.Ticket = Ticket;
    v.Cobro = c;
    v.Iva = CmbImpuestos->currentData().toDouble();
    if (c.credito && c.plazo > 0)
        if (const auto meses = MesesPlazo(principal.cnn, c.plazo))
            v.MesesPlazo = *meses;
    v.Remision = Remision;
    v.OrdenId = OrdenId;
    v.ExistenRecargas = ExistenRecargas;
    v.DatosEVO = DatosEVO;
    v.MensajeEVO = MensajeEVO;
    v.DatosExtrasSiempre = DatosExtrasSiempre;

    TAccionesVenta a;
    a.AlGuardar = [this](const TVentaGuardada& g) { alGuardar(g); };
    a.AbrirCajon = [this] { TImpresionNota(principal).ImprimeCajon(); };
    a.CapturaDatosExtras = [this](const TVentaGuardada& g) {
        TFrmCapturaDatosExtras captura(principal, this);
        captura.Capturar(g);
    };
    a.ImprimirTicket = [this, credito = c.credito, segunda = c.segundaOpcion](const TVentaGuardada& g) {
        MostrarTeclado(false);
        TOpcionesNota op;
        op.Credito = credito;
        op.SegundaImpresora = segunda;
        op.MensajeRPM = g.TextoRecarga;
        TImpresionNota(principal).ImprimeNota(g.Nota, op);
    };
    // With invoicing there for this user, an invoice-marked sale goes there instead of its ticket.
    if (principal.FacturarNota.Disponible && principal.FacturarNota.Disponible())
        a.AbrirFacturacion = [this](const TVentaGuardada& g) {
            MostrarTeclado(false);
            principal.FacturarNota.Abrir(g.Nota);
        };
    a.ReiniciarVentas = [this] {
        ReiniciarVentas();
        TxtCodigo->setFocus();
        caja->Chk2daopcion->setChecked(false);
    };
    TGuardaVenta guarda(principal, std::move(a));
    if (PreparaGuardado)
        PreparaGuardado(guarda);
    EnProceso = true;
    const bool guardada = guarda.GuardaVenta(v).has_value();
    EnProceso = false;
    return guardada;
}

// ---------------------------------------------------------------------------------------------
// Points where other parts of the counter plug in.

// ---------------------------------------------------------------------------------------------
// Line editing, offers and discounts

void TFrmVentas::crearEdicion(QBoxLayout* entrada, QBoxLayout* centro) {
    Edit7 = new QLineEdit(paneles_);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    // Never empty until a cashier clears it, so leaving the editors names no line by mistake.
    Edit7->setText(kProductoGenerico);
    Edit7->hide();
    Edit4->installEventFilter(this);
    Edit7->installEventFilter(this);
    connect(Edit4, &QLineEdit::textEdited, this, [this] { Edit4Change(); });
    connect(Edit4, &QLineEdit::returnPressed, this, [this] { Edit4Enter(); });
    connect(Edit7, &QLineEdit::textEdited, this, [this] { Edit7Change(); });

    const auto accion = [this](const char* nombre, const QString& texto, const QString& tecla,
                               void (TFrmVentas::*handler)()) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setToolTip(tecla);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    AcAumentar = accion("AcAumentar", QStringLiteral("Aumentar 1"), QStringLiteral("(+)"),
                        &TFrmVentas::AcAumentarExecute);
    AcDisminuir = accion("AcDisminuir", QStringLiteral("Disminuir 1"), QStringLiteral("(-)"),
                         &TFrmVentas::AcDisminuirExecute);
    AcCantidadManual = accion("AcCantidadManual", QStringLiteral("Cantidad Manual"), QStringLiteral("(*)"),
                              &TFrmVentas::AcCantidadManualExecute);
    AcPrecioManual = accion("AcPrecioManual", QStringLiteral("Precio Manual"), QStringLiteral("(Enter)"),
                            &TFrmVentas::AcPrecioManualExecute);
    AcRemover = accion("AcRemover", QStringLiteral("Remover Producto"), QStringLiteral("(Supr)"),
                       &TFrmVentas::BorrarProducto1Click);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* borrar = new QAction(QStringLiteral("Borrar Producto"), grid);
    borrar->setObjectName(QStringLiteral("BorrarProducto1"));
    connect(borrar, &QAction::triggered, this, [this] {
        if (AcRemover->isEnabled())
            AcRemover->trigger();
    });
    grid->addAction(borrar);

    Button39 = new QPushButton(QStringLiteral("Actualizar Precios"), this);
    Button39->setObjectName(QStringLiteral("Button39"));
    Button39->setFocusPolicy(Qt::NoFocus);
    connect(Button39, &QPushButton::clicked, this, [this] { Button39Click(); });
    entrada->addWidget(Button39);
    auto* zoom = new QVBoxLayout;
    Button28 = new QPushButton(QStringLiteral("+"), this);
    Button28->setObjectName(QStringLiteral("Button28"));
    Button29 = new QPushButton(QStringLiteral("-"), this);
    Button29->setObjectName(QStringLiteral("Button29"));
    for (QPushButton* b : {Button28, Button29}) {
        b->setFixedWidth(28);
        b->setFocusPolicy(Qt::NoFocus);
        zoom->addWidget(b);
    }
    zoom->addStretch();
    connect(Button28, &QPushButton::clicked, this, [this] { Button28Click(); });
    connect(Button29, &QPushButton::clicked, this, [this] { Button29Click(); });
    centro->insertLayout(1, zoom);

    connect(ChkAlmacen, &QCheckBox::clicked, this, [this] { ChkAlmacenClick(); });
    connect(CmbAlmacen, &QComboBox::activated, this, [this] { CmbAlmacenClick(); });
    connect(CmbPrecio, &QComboBox::activated, this, [this] { CmbPrecioChange(); });
}

bool TFrmVentas::teclaDeLinea(QKeyEvent* ev) {
    if (PagoVisible())
        return false;
    const bool numerico = ev->modifiers().testFlag(Qt::KeypadModifier);
    QAction* a = nullptr;
    switch (ev->key()) {
    // The grid edits nothing by typing: + and - of the main keyboard act as the keypad's.
    case Qt::Key_Plus:
        a = AcAumentar;
        break;
    case Qt::Key_Minus:
        a = AcDisminuir;
        break;
    case Qt::Key_Asterisk:
        a = numerico ? AcCantidadManual : nullptr;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        a = PrecioEspecial ? AcPrecioManual : nullptr;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        a = AcRemover;
        break;
    default:
        break;
    }
    if (!a)
        return false;
    if (a->isEnabled())
        a->trigger();
    return true;
}

void TFrmVentas::sincronizaEdicion() {
    edicion_->NivelPrecio = CmbPrecio->currentIndex();
    edicion_->Almacen = std::max(0, AlmacenElegido());
}

void TFrmVentas::lineaEditada(int fila) {
    ActualizaSuma(0, 0);
    if (fila >= 0 && fila < Ticket.Cuenta()) {
        const QSignalBlocker sinFoto(grid->selectionModel());
        SeleccionaFila(fila + 1);
    }
}

void TFrmVentas::colocaEditor(QLineEdit* editor, int col) {
    const QRect celda = grid->visualRect(modelo_->index(filaEditada_, col));
    editor->setGeometry(
        QRect(grid->viewport()->mapTo(editor->parentWidget(), celda.topLeft()), celda.size()));
    QFont f = editor->font();
    f.setPointSize(grid->font().pointSize());
    editor->setFont(f);
    editor->show();
    editor->raise();
}

void TFrmVentas::cierraEditores() {
    Edit4->hide();
    Edit7->hide();
    TxtCodigo->setFocus();
}

void TFrmVentas::restauraEditor() {
    if (filaEditada_ >= 0 && filaEditada_ < Ticket.Cuenta()) {
        TLineaTicket& l = Ticket.Linea(filaEditada_);
        if (Modificando == QLatin1String("Cantidad"))
            l.Cantidad = cantidadAnterior_;
        l.PrecioBruto = precioAnterior_;
    }
    cierraEditores();
    lineaEditada(filaEditada_);
}

void TFrmVentas::AcAumentarExecute() {
    CerrarHerramientas();
    const int i = FilaActual() - 1;
    if (i < 0 || i >= Ticket.Cuenta())
        return;
    sincronizaEdicion();
    if (const auto falta = edicion_->Aumentar(i)) {
        dialogs().message(falta->Mensaje);
        ReiniciaCantidad();
        (falta->Insumo ? TxtCodigo : TxtCantidad)->setFocus();
        return;
    }
    lineaEditada(i);
}

void TFrmVentas::AcDisminuirExecute() {
    CerrarHerramientas();
    const int i = FilaActual() - 1;
    if (i < 0 || i >= Ticket.Cuenta())
        return;
    sincronizaEdicion();
    edicion_->Disminuir(i);
    lineaEditada(i);
}

void TFrmVentas::AcCantidadManualExecute() {
    CerrarHerramientas();
    const int i = FilaActual() - 1;
    if (i < 0 || i >= Ticket.Cuenta() || TEdicionTicket::CantidadFija(Ticket.Linea(i)))
        return;
    Modificando = QStringLiteral("Cantidad");
    filaEditada_ = i;
    cantidadAnterior_ = Ticket.Linea(i).Cantidad;
    precioAnterior_ = Ticket.Linea(i).PrecioBruto;
    DatoManualAnterior = Celda(ColCantidad, i + 1);
    DatoPrecioAnterior = Celda(ColPrecioBruto, i + 1);
    colocaEditor(Edit4, ColCantidad);
    Edit4->setText(TextoDecimal(Ticket.Linea(i).Cantidad));
    Edit4->setFocus();
    Edit4->selectAll();
}

void TFrmVentas::AcPrecioManualExecute() {
    CerrarHerramientas();
    const int i = FilaActual() - 1;
    if (i < 0 || i >= Ticket.Cuenta() || TEdicionTicket::PrecioFijo(Ticket.Linea(i)))
        return;
    // Without the right only generic and wallet lines, or a product asking for its price.
    if (!PrecioEspecial && Ticket.Linea(i).EsProducto() && !PrecioManual)
        return;
    PrecioManual = false;
    Modificando = QStringLiteral("Precio");
    filaEditada_ = i;
    precioAnterior_ = Ticket.Linea(i).PrecioBruto;
    DatoManualAnterior = Celda(ColPrecioBruto, i + 1);
    colocaEditor(Edit4, ColPrecio);
    Edit4->setText(Celda(ColPrecio, i + 1).mid(1).remove(SeparadorDeMiles));
    Edit4->setFocus();
    Edit4->selectAll();
}

void TFrmVentas::ProdGenerico() {
    const int i = FilaActual() - 1;
    if (i < 0 || i >= Ticket.Cuenta())
        return;
    Modificando = QStringLiteral("Precio");
    filaEditada_ = i;
    precioAnterior_ = Ticket.Linea(i).PrecioBruto;
    colocaEditor(Edit4, ColPrecio);
    Edit4->setText(Celda(ColPrecioBruto, i + 1));
    colocaEditor(Edit7, ColProducto);
    Edit7->setText(Ticket.Linea(i).Nombre);
    Edit7->setFocus();
    Edit7->selectAll();
}

void TFrmVentas::Edit4Change() {
    const std::optional<double> n = LeeNumero(Edit4->text());
    // An unfinished number ("-", "") waits for more keys.
    if (!n || filaEditada_ < 0 || filaEditada_ >= Ticket.Cuenta())
        return;
    sincronizaEdicion();
    if (Modificando == QLatin1String("Cantidad")) {
        if (const auto falta = edicion_->CambiarCantidad(filaEditada_, *n)) {
            dialogs().message(falta->Mensaje);
            Edit4->setFocus();
            Edit4->selectAll();
            return;
        }
    } else {
        edicion_->CambiarPrecio(filaEditada_, *n, principal.ConfPrecioEspecialSIVA == QLatin1String("1"));
    }
    lineaEditada(filaEditada_);
}

void TFrmVentas::Edit4Enter() {
    if (Modificando != QLatin1String("Precio")) {
        cierraEditores();
        return;
    }
    TCapturaVenta& c = *captura_;
    if (c.genericosiva) {
        // The price typed for "00s" excluded IVA: the editor shows it with IVA and the line keeps
        // it as typed.
        c.genericosiva = false;
        if (const auto n = LeeNumero(Edit4->text())) {
            Edit4->setText(QString::number(*n * (Ticket.IVAConf / 100 + 1), 'f', 2));
            Edit4Change();
        }
    }
    cierraEditores();
    if (c.Monederoscosto) {
        c.Monederoscosto = false;
        if (const auto n = LeeNumero(Edit4->text())) {
            const int fila = edicion_->AgregarCortesia(*n);
            lineaEditada(fila);
            TxtCodigo->clear();
            ReiniciaCantidad();
            TxtCodigo->setFocus();
        }
    }
}

void TFrmVentas::Edit7Change() {
    if (Modificando != QLatin1String("Precio") || Edit4->text().isEmpty() || filaEditada_ < 0 ||
        filaEditada_ >= Ticket.Cuenta())
        return;
    Ticket.Linea(filaEditada_).Nombre = Edit7->text();
    modelo_->Actualizar();
    const QSignalBlocker sinFoto(grid->selectionModel());
    SeleccionaFila(filaEditada_ + 1);
}

void TFrmVentas::BorrarProducto1Click() {
    const int i = FilaActual() - 1;
    if (i < 0 || i >= Ticket.Cuenta())
        return;
    sincronizaEdicion();
    edicion_->Remover(i);
    ActualizaSuma(0, 0);
    TxtCodigo->setFocus();
}

void TFrmVentas::Button39Click() {
    QString error;
    {
        TEsperaVisible espera(this, QStringLiteral("Recalculando Precios..."));
        Edit4->hide();
        sincronizaEdicion();
        try {
            edicion_->ActualizarPrecios();
        } catch (const DbError& e) {
            error = e.message();
        }
        ActualizaSuma(0, 0);
    }
    // Told once the wait window is gone, or it would stand over the message.
    if (!error.isEmpty())
        dialogs().message(error, platform::ui::Icon::Error);
}

void TFrmVentas::Button28Click() {
    QFont f = grid->font();
    f.setPointSize(f.pointSize() + 1);
    grid->setFont(f);
}

void TFrmVentas::Button29Click() {
    QFont f = grid->font();
    f.setPointSize(std::max(1, f.pointSize() - 1));
    grid->setFont(f);
}

void TFrmVentas::Ofertas(int Producto) {
    try {
        edicion_->Ofertas(Producto);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmVentas"), QStringLiteral("Ofertas: %1").arg(e.message()));
    }
    ContadorOfertas = edicion_->ContadorOfertas;
    ActualizaSuma(0, 0);
}

void TFrmVentas::Descuento(int Id) {
    const bool soloLinea = ChkProdUni && ChkProdUni->isChecked();
    const bool sigue = edicion_->Descuento(Id, soloLinea, FilaActual() - 1);
    if (ChkProdUni && soloLinea && !sigue)
        ChkProdUni->setChecked(false);
    ActualizaSuma(0, 0);
}

void TFrmVentas::AcDescuentosExecute() {
    if (!FrmDescuentos)
        FrmDescuentos = new TFrmDescuentos(principal, window());
    // The picker's per-line box is the one `Descuento` reads, also at each reset.
    FrmDescuentos->OfrecerSoloProducto = true;
    ChkProdUni = FrmDescuentos->ChkProducto;
    FrmDescuentos->Aplicar = [yo = QPointer<TFrmVentas>(this)](int id, bool) {
        if (!yo)
            return;
        try {
            yo->Descuento(id);
        } catch (const DbError& e) {
            dialogs().message(e.message(), platform::ui::Icon::Error);
        }
        yo->TxtCodigo->setFocus();
    };
    FrmDescuentos->exec();
}

// ---------------------------------------------------------------------------------------------
// Line tools

void TFrmVentas::crearHerramientas(QBoxLayout* opciones, QBoxLayout* centro) {
    auto* panel = new TPanelDeslizante(QStringLiteral("BtnProdTools"), QStringLiteral("SvProdTools"), this);
    SvProdTools = panel->Cuerpo;
    BtnProdTools = panel->Asa;
    // The grid keeps the focus and its current line while a tool runs (the bar's buttons take
    // no focus).
    const auto boton = [panel](const char* nombre, QAction* a) {
        QToolButton* b = panel->AgregarAccion(a);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    BtnAumentar = boton("BtnAumentar", AcAumentar);
    BtnDisminuir = boton("BtnDisminuir", AcDisminuir);
    BtnRemover = boton("BtnRemover", AcRemover);
    BtnPrecioManual = boton("BtnPrecioManual", AcPrecioManual);
    BtnVerImagen = boton("BtnVerImagen", AcVerImagen);
    BtnCantidadManual = boton("BtnCantidadManual", AcCantidadManual);
    panel->AlPulsarAsa = [this] {
        if (SvProdTools->isVisible())
            CerrarHerramientas();
        else
            gridClick();
    };

    BtnTools = new QToolButton(this);
    BtnTools->setObjectName(QStringLiteral("BtnTools"));
    BtnTools->setText(QStringLiteral("||||"));
    BtnTools->setFocusPolicy(Qt::NoFocus);
    BtnTools->setAutoRaise(true);
    connect(BtnTools, &QToolButton::clicked, this, [this] {
        if (auto* menu = findChild<QWidget*>(QStringLiteral("SVTools")))
            menu->setVisible(menu->isHidden());
    });
    // Left of the grid, so an editor laid over a cell moves with it.
    centro->insertWidget(0, panel);
    opciones->insertWidget(0, BtnTools);
}

void TFrmVentas::gridClick() {
    const int fila = grid->currentIndex().row();
    if (fila < 0 || fila >= Ticket.Cuenta()) {
        CerrarHerramientas();
        fotoPorDefecto();
        return;
    }
    Edit4->hide();
    Edit7->hide();
    SvProdTools->show();
}

void TFrmVentas::CerrarHerramientas() {
    if (!SvProdTools || SvProdTools->isHidden())
        return;
    SvProdTools->hide();
    // The grid takes its place at once: an editor placed next lands on the right cell.
    centro_->invalidate();
    centro_->activate();
}

void TFrmVentas::TxtCodigoFoco() {
    CerrarHerramientas();
    Edit4->hide();
    Edit7->hide();
    if (Edit7->text().isEmpty()) {
        Edit7->setText(kProductoGenerico);
        Edit7Change();
    }
}

// ---------------------------------------------------------------------------------------------
// Price levels and warehouses

int TFrmVentas::PosicionAlmacen() const {
    return CmbAlmacen->currentIndex() + 1;
}

void TFrmVentas::eligeNivelYAlmacen() {
    const auto tiene = [this](TModulo m) { return modulos_.contains(m); };
    const bool marcado = ChkAlmacen->isChecked();
    const TEleccionNivel e = EleccionAlActivar(tiene, CmbAlmacen->count(), marcado,
                                               marcado ? PosicionAlmacen() : 0, CmbPrecio->currentIndex());
    if (e.BorrarPermiso) {
        try {
            QuitarPermisoPorAlmacen(principal);
        } catch (const DbError& ex) {
            dialogs().message(ex.message(), platform::ui::Icon::Error);
        }
        modulos_.remove(ModAplicarPermisosPorAlmacen);
    }
    if (e.CambiaAlmacen) {
        ChkAlmacen->setChecked(e.Almacen);
        CmbAlmacen->setCurrentIndex(e.Posicion - 1);
        CmbAlmacen->setEnabled(e.Almacen);
    }
    if (e.Nivel != CmbPrecio->currentIndex()) {
        const QSignalBlocker sinRevision(CmbPrecio);
        CmbPrecio->setCurrentIndex(e.Nivel);
    }
}

void TFrmVentas::ChkAlmacenClick() {
    const auto tiene = [this](TModulo m) { return principal.Activado(m); };
    const bool marcado = ChkAlmacen->isChecked();
    if (const auto rechazo = RevisaMarcaAlmacen(tiene, marcado)) {
        dialogs().message(*rechazo);
        ChkAlmacen->setChecked(!marcado);
        return;
    }
    if (!marcado) {
        CmbAlmacen->setEnabled(false);
        return;
    }
    if (!Ticket.Vacio()) {
        if (!dialogs().ask(
                QStringLiteral("Para vender en un almacén diferente, debes de empezar todo de nuevo, "
                               "deseas eliminar lo capturado?"))) {
            ChkAlmacen->setChecked(false);
            return;
        }
        ReiniciarVentas();
        cierraEditores();
        CerrarHerramientas();
    }
    CmbAlmacen->setEnabled(true);
}

void TFrmVentas::CmbAlmacenClick() {
    const auto tiene = [this](TModulo m) { return principal.Activado(m); };
    if (const auto rechazo = RevisaAlmacen(tiene, PosicionAlmacen())) {
        dialogs().message(*rechazo);
        CmbAlmacen->setCurrentIndex(-1);
    }
}

void TFrmVentas::CmbPrecioChange() {
    const auto tiene = [this](TModulo m) { return principal.Activado(m); };
    // A checked box without a warehouse chosen tests nothing yet.
    const int posicion = !ChkAlmacen->isChecked() ? 0 : (PosicionAlmacen() > 0 ? PosicionAlmacen() : -1);
    if (const auto rechazo = RevisaNivel(tiene, CmbPrecio->currentIndex(), posicion)) {
        dialogs().message(*rechazo);
        CmbPrecio->setCurrentIndex(-1);
    }
}

void TFrmVentas::MostrarProds(int Familia) {
    if (PnVentasGraficas)
        PnVentasGraficas->MostrarProds(Familia);
}
void TFrmVentas::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    CerrarHerramientas();
    Edit4->hide();
    FrmBuscaProductos->Padre = buscador_.get();
    FrmBuscaProductos->ventana = 1;
    FrmBuscaProductos->Mostrar();
}

void TFrmVentas::AcSeleccionarClienteExecute() {
    GuardarLog(QStringLiteral("Presione Buscar cliente"));
    caja->logPagos();
    if (!FrmBuscaClientes)
        return;
    Edit4->hide();
    FrmBuscaClientes->AlElegir = [yo = QPointer<TFrmVentas>(this)](const TEleccionCliente& e) {
        if (!yo)
            return false;
        yo->ClienteElegido(e.Cliente);
        return true;
    };
    // A choice applies the customer at once; closing without one applies the current customer again.
    if (FrmBuscaClientes->Mostrar() != QDialog::Accepted && Ticket.Cliente.Elegido)
        aplicarCliente();
}

void TFrmVentas::BtnBuscarClick() {
    if (!FrmBuscaVendedores)
        return;
    // The first salesperson of the list with the chosen name.
    FrmBuscaVendedores->AlElegir = [yo = QPointer<TFrmVentas>(this)](const QSqlRecord& v) {
        if (!yo)
            return;
        const int i = yo->LstVendedores->findText(platform::db::text(v.value(QStringLiteral("Nombre"))),
                                                  Qt::MatchExactly);
        if (i >= 0)
            yo->LstVendedores->setCurrentIndex(i);
    };
    FrmBuscaVendedores->Mostrar();
    caja->TxtCantidadCobro->setFocus();
}

void TFrmVentas::aplicarCliente() {
    try {
        const auto c = TClientes(principal).Leer(Ticket.Cliente.Id);
        if (!c)
            return;
        const int descuento = c->value(QStringLiteral("Descuento")).toInt();
        if (descuento != 0)
            Descuento(descuento);
        const int nivel = c->value(QStringLiteral("Precio")).toInt();
        if (nivel > 0 && nivel <= CmbPrecio->count())
            CmbPrecio->setCurrentIndex(nivel - 1);
        Ticket.IdentificadorMonedero.clear();
        Ticket.SaldoMonedero = 0;
        muestraMonedero();
        const QString monedero = platform::db::text(c->value(QStringLiteral("Monedero"))).trimmed();
        // The card goes through the code processing as if scanned, which shows its balance.
        if (!monedero.isEmpty() && principal.MonAct == 1) {
            captura_->selmon = false;
            ProcesarCodigo(monedero, 1);
        }
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

bool TFrmVentas::chkcreditoClick(bool encendido, double cambio) {
    if (!encendido)
        return true;
    const auto rechazo =
        RevisarCredito(principal, principal.Activado(ModVentaACredito), Ticket.Cliente, Ticket.Total, cambio);
    if (rechazo)
        dialogs().message(*rechazo, platform::ui::Icon::Information);
    return !rechazo;
}

void TFrmVentas::crearVentasGraficas() {
    PnVentasGraficas = new TPanelVentasGraficas(
        principal, [this](int id) { ClickProducto(id); }, this);
    // Setting 124: 1 puts the panel on the left.
    centro_->insertWidget(principal.ConfPosicion == 1 ? 0 : centro_->count(), PnVentasGraficas);
}

void TFrmVentas::ClickProducto(int Id) {
    const QString codigo = QString::number(Id);
    TxtCodigo->setText(codigo);
    EnviaCodigo = QStringLiteral("ventasgraficas");
    const std::optional<double> cantidad = LeeNumero(TxtCantidad->text());
    if (!cantidad) {
        dialogs().message(errorConversion(TxtCantidad->text()), platform::ui::Icon::Error);
        return;
    }
    ProcesarCodigo(codigo, *cantidad);
}

void TFrmVentas::AcVerImagenExecute() {
    const int fila = grid->currentIndex().row();
    if (fila < 0 || fila >= Ticket.Cuenta() || Ticket.Linea(fila).Clave.trimmed().isEmpty())
        return;
    const TLineaTicket& l = Ticket.Linea(fila);
    QString nombre = l.Clave.trimmed();
    if (principal.ConfImagenesCodBarras == QLatin1String("1") && l.EsProducto()) {
        if (const auto barras = CodigoDeBarrasProducto(principal.cnn, l.Producto()))
            nombre = barras->trimmed();
    }
    auto* foto = new TFrmFotografia(principal);
    foto->Cargar(nombre);
    foto->Mostrar(true);
}

void TFrmVentas::ProtocoloBascula(double& peso) {
    const TPesada r = ::ProtocoloBascula(principal, [] { QCoreApplication::processEvents(); });
    if (r.SinModelo)
        return;
    if (!r.Peso) {
        dialogs().message(r.Mensaje, platform::ui::Icon::Warning);
        ErrorEnBascula = true;
        return;
    }
    peso = *r.Peso;
}
