#include "purchasing/FrmCompras.h"

#include "finance/MovimientosFinanzas.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "products/Almacenes.h"
#include "products/FrmBuscaProductos.h"
#include "purchasing/BasculaCompras.h"
#include "purchasing/ComprobanteCompra.h"
#include "purchasing/FrmBarra.h"
#include "purchasing/FrmCancelCompras2.h"
#include "purchasing/FrmCargarXMLCompras.h"
#include "purchasing/FrmComprasGuardadas.h"
#include "purchasing/FrmLotesyCaducidades.h"
#include "purchasing/FrmOrdenDeCompra.h"
#include "purchasing/FrmReimpresionCompras.h"
#include "purchasing/ListasCompras.h"
#include "shell/CajasCifras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/FrmEspera.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Mercancias.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform::db;

QPointer<TFrmCompras> FrmCompras;

namespace {

constexpr int kVentanaCompras = 5; // the product picker's caller code

void avisar(const QString& texto) {
    platform::ui::dialogs().message(texto);
}

// Digits and one decimal point.
void numerica(QLineEdit* e) {
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
}

// A box AcAceptarExecute has checked; an empty one is 0.
double leerCaja(const QLineEdit* e, TTipoCifra tipo) {
    return LeeCifraCaja(e->text(), {}, tipo, true).Cantidad.value_or(0);
}

} // namespace

TFrmCompras::TFrmCompras(TContexto& p) : TFrmModulo(p), captura_(p, Compra) {
    setObjectName(QStringLiteral("FrmCompras"));
    setWindowTitle(QStringLiteral("Compras"));
    setMinimumSize(1000, 700);
    Compra.IVAConf = p.ConfIVA;
    Compra.Fecha = platform::Clock::now();
    crearControles();
    llenarListas();
    ColorearEnfoques(this);
    CapturaLotes = [this](const TLineaCompra& l) {
        TFrmLotesyCaducidades dialogo(this);
        return dialogo.Capturar(l);
    };
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kVentanaCompras, [this](const TEleccionProducto& e) {
            Edit3->setText(e.Producto.value(QStringLiteral("Id")).toString());
            Edit3->setFocus();
        });
    Mostrar(true);
}

TFrmCompras::~TFrmCompras() {
    principal.ComprasOpen = false;
    if (FrmBuscaProductos && FrmCompras == this)
        FrmBuscaProductos->Receptores.remove(kVentanaCompras);
}

void TFrmCompras::crearControles() {
    auto* raiz = new QVBoxLayout(this);

    // ---- Header.
    auto* enc = new QGroupBox(this);
    auto* g = new QGridLayout(enc);
    ComboBox1 = Nombrado<QComboBox>("ComboBox1", enc);
    Edit8 = Nombrado<QLineEdit>("Edit8", enc);
    numerica(Edit8);
    TxtSerie = Nombrado<QLineEdit>("TxtSerie", enc);
    TxtUuid = Nombrado<QLineEdit>("TxtUuid", enc);
    cmbfecha = Nombrado<QDateTimeEdit>("cmbfecha", enc, Compra.Fecha);
    cmbfecha->setCalendarPopup(true);
    TSCredito = Nombrado<QCheckBox>("TSCredito", enc, QStringLiteral("Crédito"));
    Edit1 = Nombrado<QLineEdit>("Edit1", enc, QStringLiteral("0"));
    Edit2 = Nombrado<QLineEdit>("Edit2", enc, QStringLiteral("0"));
    Edit7 = Nombrado<QLineEdit>("Edit7", enc, QStringLiteral("0"));
    for (QLineEdit* e : {Edit1, Edit2, Edit7})
        numerica(e);
    RbPrincipal = Nombrado<QRadioButton>("RbPrincipal", enc, QStringLiteral("Principal"));
    RbPrincipal->setChecked(true);
    RbAlmacen = Nombrado<QRadioButton>("RbAlmacen", enc, QStringLiteral("Almacén"));
    CmbAlmacenes = Nombrado<QComboBox>("CmbAlmacenes", enc);
    CmbAlmacenes->setEnabled(false);
    CmbCate = Nombrado<QComboBox>("CmbCate", enc);
    CmbImpuestos = Nombrado<QComboBox>("CmbImpuestos", enc);
    TSCostoCImpuestos = Nombrado<QCheckBox>("TSCostoCImpuestos", enc, QStringLiteral("Costos con imptos."));
    TSPreciosCImpuestos =
        Nombrado<QCheckBox>("TSPreciosCImpuestos", enc, QStringLiteral("Precio con Imptos."));
    TS4Decimales = Nombrado<QCheckBox>("TS4Decimales", enc, QStringLiteral("4 Decimales"));
    TSPreciosAut = Nombrado<QCheckBox>("TSPreciosAut", enc, QStringLiteral("Precios Automáticos"));
    for (QCheckBox* c : {TSCostoCImpuestos, TSPreciosCImpuestos})
        c->setChecked(true);

    int f = 0;
    auto fila = [&](const QString& titulo, QWidget* w, int col) {
        g->addWidget(new QLabel(titulo, enc), f, col * 2);
        g->addWidget(w, f, col * 2 + 1);
    };
    fila(QStringLiteral("Proveedor"), ComboBox1, 0);
    fila(QStringLiteral("Folio"), Edit8, 1);
    fila(QStringLiteral("Serie"), TxtSerie, 2);
    fila(QStringLiteral("UUID"), TxtUuid, 3);
    ++f;
    fila(QStringLiteral("Fecha de Compra:"), cmbfecha, 0);
    fila(QStringLiteral("Flete"), Edit1, 1);
    fila(QStringLiteral("Otros Gastos"), Edit2, 2);
    fila(QStringLiteral("Descuento (%)"), Edit7, 3);
    ++f;
    g->addWidget(new QLabel(QStringLiteral("Enviar Compra A:"), enc), f, 0);
    auto* destino = new QHBoxLayout;
    destino->addWidget(RbPrincipal);
    destino->addWidget(RbAlmacen);
    destino->addWidget(CmbAlmacenes, 1);
    g->addLayout(destino, f, 1, 1, 3);
    fila(QStringLiteral("Categoría Egresos"), CmbCate, 2);
    fila(QStringLiteral("Impuestos"), CmbImpuestos, 3);
    ++f;
    auto* switches = new QHBoxLayout;
    for (QCheckBox* c : {TSCredito, TSCostoCImpuestos, TSPreciosCImpuestos, TS4Decimales, TSPreciosAut})
        switches->addWidget(c);
    switches->addStretch();
    g->addLayout(switches, f, 0, 1, 8);
    raiz->addWidget(enc);

    // ---- Line entry.
    auto* entrada = new QHBoxLayout;
    Edit3 = Nombrado<QLineEdit>("Edit3", this);
    Label8 = EtiquetaDato("Label8", {}, this);
    Edit6 = Nombrado<QLineEdit>("Edit6", this);
    numerica(Edit6);
    Edit5 = Nombrado<QLineEdit>("Edit5", this);
    numerica(Edit5);
    LblExistencia = Etiqueta("LblExistencia", {}, this);
    RbUnidades = Nombrado<QRadioButton>("RbUnidades", this, QStringLiteral("Unidades"));
    RbUnidades->setChecked(true);
    RbPaquetes = Nombrado<QRadioButton>("RbPaquetes", this, QStringLiteral("Paquetes"));
    RbPaquetes->setVisible(false);
    auto* unidades = new QButtonGroup(this);
    unidades->addButton(RbUnidades);
    unidades->addButton(RbPaquetes);
    entrada->addWidget(new QLabel(QStringLiteral("Clave"), this));
    entrada->addWidget(Edit3);
    entrada->addWidget(Label8, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Cantidad"), this));
    entrada->addWidget(Edit6);
    entrada->addWidget(RbUnidades);
    entrada->addWidget(RbPaquetes);
    entrada->addWidget(new QLabel(QStringLiteral("Costo S/Impuestos"), this));
    entrada->addWidget(Edit5);
    entrada->addWidget(new QLabel(QStringLiteral("Ex. Gral."), this));
    entrada->addWidget(LblExistencia);
    raiz->addLayout(entrada);

    // ---- Actions.
    auto accion = [this](const char* nombre, const QString& texto, void (TFrmCompras::*slot)()) {
        auto* a = Nombrado<QAction>(nombre, this, texto);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), &TFrmCompras::AcAgregarExecute);
    AcBuscar = accion("AcBuscar", QStringLiteral("Buscar"), &TFrmCompras::AcBuscarExecute);
    AcBuscar->setShortcut(Qt::Key_F4);
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    AcBorrar = accion("AcBorrar", QStringLiteral("Borrar Producto"), &TFrmCompras::AcBorrarExecute);
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), &TFrmCompras::AcCancelarExecute);
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), &TFrmCompras::AcAceptarExecute);
    AcImportarTexto = accion("AcImportarTexto", QStringLiteral("Importar Archivo de Texto"),
                             &TFrmCompras::AcImportarTextoExecute);
    AcGuardar =
        accion("AcGuardar", QStringLiteral("Guardar Captura de Compra"), &TFrmCompras::AcGuardarExecute);
    AcAbrir = accion("AcAbrir", QStringLiteral("Abrir Captura de Compra"), &TFrmCompras::AcAbrirExecute);
    AcImportarXML =
        accion("AcImportarXML", QStringLiteral("Importar XML"), &TFrmCompras::AcImportarXMLExecute);
    AcOrdenesCompra =
        accion("AcOrdenesCompra", QStringLiteral("Órdenes de Compra"), &TFrmCompras::AcOrdenesCompraExecute);
    AcReimpresion =
        accion("AcReimpresion", QStringLiteral("Reimpresión"), &TFrmCompras::AcReimpresionExecute);
    AcHistorial = accion("AcHistorial", QStringLiteral("Historial"), &TFrmCompras::AcHistorialExecute);
    AcModificarComprobante = accion("AcModificarComprobante", QStringLiteral("Modificar Comprobante"),
                                    &TFrmCompras::AcModificarComprobanteExecute);

    auto* botones = new QHBoxLayout;
    for (QAction* a : {AcAgregar, AcBuscar}) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        botones->addWidget(b);
    }
    auto* herramientas = Nombrado<QToolButton>("SVTools", this);
    herramientas->setText(QStringLiteral("Herramientas"));
    herramientas->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(herramientas);
    menu->addActions({AcImportarTexto, AcGuardar, AcAbrir});
    menu->addActions({AcImportarXML, AcOrdenesCompra});
    menu->addSeparator();
    menu->addActions({AcReimpresion, AcHistorial, AcModificarComprobante});
    herramientas->setMenu(menu);
    botones->addWidget(herramientas);
    botones->addStretch();
    raiz->addLayout(botones);

    // ---- Grid.
    Modelo = new TModeloCompra(Compra, this);
    grid = Nombrado<QTableView>("grid", this);
    grid->setModel(Modelo);
    grid->verticalHeader()->setDefaultSectionSize(15 + 6);
    grid->verticalHeader()->hide();
    // The product's name gives way; the codes read whole.
    RepartirAncho(
        grid, TModeloCompra::ColProducto,
        {TModeloCompra::ColCodigo, TModeloCompra::ColCodigoDeBarras, TModeloCompra::ColCodigoProveedor});
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* borrarLinea = Nombrado<QAction>("BorrarLinea", grid, QStringLiteral("Borrar Linea"));
    connect(borrarLinea, &QAction::triggered, this, &TFrmCompras::AcBorrarExecute);
    grid->addAction(borrarLinea);
    // The line's tools sit under the grid: shown beside it they took the width its codes and
    // figures need, and the grid scrolled sideways whenever a line was chosen. Under it, the rows
    // stay where the user clicked them.
    SvProdTools = Nombrado<QWidget>("SvProdTools", this);
    auto* panel = new QHBoxLayout(SvProdTools);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* borrar = Nombrado<QToolButton>("BtnBorrarProducto", SvProdTools);
    borrar->setDefaultAction(AcBorrar);
    borrar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    panel->addWidget(borrar);
    panel->addStretch();
    SvProdTools->setVisible(false);
    auto* lineas = new QVBoxLayout;
    lineas->addWidget(grid, 1);
    lineas->addWidget(SvProdTools);
    raiz->addLayout(lineas, 1);
    LblBaseImportes = Etiqueta("LblBaseImportes", {}, this);
    LblBaseImportes->setWordWrap(true);
    raiz->addWidget(LblBaseImportes);

    // ---- Totals.
    auto* totales = new QHBoxLayout;
    Label12 = Etiqueta("Label12", {}, this);
    Label23 = Etiqueta("Label23", {}, this);
    Label18 = Etiqueta("Label18", {}, this);
    Label25 = Etiqueta("Label25", {}, this);
    Label14 = Etiqueta("Label14", {}, this);
    Label16 = Etiqueta("Label16", {}, this);
    Label16->setVisible(false);
    const std::pair<const char*, QLabel*> etiquetas[] = {{"Número Productos", Label12},
                                                         {"Subtotal", Label23},
                                                         {"IVA", Label18},
                                                         {"IEPS", Label25},
                                                         {"Total Factura", Label14}};
    for (const auto& [titulo, l] : etiquetas) {
        totales->addWidget(new QLabel(QString::fromUtf8(titulo), this));
        totales->addWidget(l);
    }
    totales->addStretch();
    for (QAction* a : {AcCancelar, AcAceptar}) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(a == AcAceptar ? QStringLiteral("BtnAceptar") : QStringLiteral("BtnCancelar"));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        totales->addWidget(b);
    }
    raiz->addLayout(totales);

    Barra = new TFrmBarra(this);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmCompras::panelProducto);
    connect(Modelo, &QAbstractItemModel::modelReset, this, &TFrmCompras::panelProducto);
    // The side panel belongs to the grid: any header or entry box that takes the focus hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (ahora && isAncestorOf(ahora) && ahora != grid && !grid->isAncestorOf(ahora) &&
            !SvProdTools->isAncestorOf(ahora))
            SvProdTools->setVisible(false);
    });

    Timer1 = Nombrado<QTimer>("Timer1", this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TFrmCompras::CalcTot);
    for (QLineEdit* e : {Edit1, Edit2, Edit7})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!Timer1->isActive())
                Timer1->start();
        });

    connect(Edit3, &QLineEdit::returnPressed, this, [this] { ProcesarCodigo(); });
    // Leaving "Clave" with a code not yet looked up looks it up, as Enter does.
    connect(Edit3, &QLineEdit::editingFinished, this, [this] {
        const QString codigo = Edit3->text().trimmed();
        if (!codigo.isEmpty() && codigo != codigoBuscado_)
            buscar(codigo);
    });
    connect(Edit6, &QLineEdit::returnPressed, this, [this] {
        if (hallado_ && RbPaquetes->isChecked())
            Edit5->setText(TextoCostoPropuesto(captura_.CostoPaquete(*hallado_)));
        Edit5->setFocus();
        Edit5->selectAll();
    });
    connect(Edit5, &QLineEdit::returnPressed, this, &TFrmCompras::AcAgregarExecute);
    for (QLineEdit* e : {Edit8, TxtSerie, TxtUuid})
        connect(e, &QLineEdit::editingFinished, this, &TFrmCompras::avisoDuplicado);
    connect(RbAlmacen, &QRadioButton::toggled, CmbAlmacenes, &QComboBox::setEnabled);
    connect(TSCredito, &QCheckBox::toggled, CmbCate, [this](bool on) { CmbCate->setEnabled(!on); });
    connect(CmbImpuestos, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Compra.IVAConf = CmbImpuestos->itemData(i).toDouble();
    });
    CmbImpuestos->installEventFilter(this);
    for (QCheckBox* c : {TSCostoCImpuestos, TSPreciosCImpuestos, TS4Decimales, TSPreciosAut})
        connect(c, &QCheckBox::toggled, this, &TFrmCompras::CalcTot);
    const auto base = [this] {
        LblBaseImportes->setText(
            QStringLiteral("En las líneas, Costo Factura y Total Factura van sin impuestos y los precios %1 "
                           "impuestos; el Total Factura de la compra lleva impuestos.")
                .arg(TSPreciosCImpuestos->isChecked() ? QStringLiteral("con") : QStringLiteral("sin")));
    };
    connect(TSPreciosCImpuestos, &QCheckBox::toggled, this, base);
    base();
    connect(Modelo, &TModeloCompra::CantidadOCostoEditado, this, &TFrmCompras::CalcTot);
    connect(Modelo, &TModeloCompra::Rechazado, this, [](const QString& mensaje) { avisar(mensaje); });
}

void TFrmCompras::llenarListas() {
    LlenaCombo(ComboBox1, ListaProveedores(principal));
    LlenaCombo(CmbAlmacenes, TAlmacenes::Lista(principal));
    LlenaCombo(CmbCate, TMovimientosFinanzas::Categorias(principal));
    CmbImpuestos->clear();
    // A tax is known by its rate: the saved captures and the settings keep the rate.
    for (const TImpuestoCompra& i : ImpuestosCompra(principal))
        CmbImpuestos->addItem(i.Nombre, i.Porcentaje);
    for (QComboBox* c : {ComboBox1, CmbAlmacenes, CmbCate, CmbImpuestos})
        c->setCurrentIndex(-1);
    CmbImpuestos->setCurrentIndex(CmbImpuestos->findData(principal.ConfIVA));
    Compra.IVAConf = principal.ConfIVA;
}

bool TFrmCompras::eventFilter(QObject* o, QEvent* e) {
    // The taxes are fixed once the first line is in.
    if (o == CmbImpuestos && (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) &&
        !Compra.Lineas.empty()) {
        avisar(QStringLiteral(
            "No puedes cambiar los impuestos después de haber comenzado a capturar la compra, gracias!"));
        Edit3->setFocus();
        return e->type() == QEvent::MouseButtonPress;
    }
    return TFrmModulo::eventFilter(o, e);
}

TCompra& TFrmCompras::CompraActual() {
    TCompra& c = Compra;
    c.Proveedor = static_cast<int>(IdCombo(ComboBox1));
    c.Documento = Edit8->text();
    c.Serie = TxtSerie->text();
    c.UUID = TxtUuid->text();
    c.Fecha = cmbfecha->dateTime();
    c.Credito = TSCredito->isChecked();
    for (QLineEdit* e : {Edit1, Edit2, Edit7})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    c.Flete = leerCaja(Edit1, TTipoCifra::Moneda);
    c.OtrosGastos = leerCaja(Edit2, TTipoCifra::Moneda);
    c.DescuentoPorcentaje = leerCaja(Edit7, TTipoCifra::Porcentaje);
    c.EnAlmacen = RbAlmacen->isChecked();
    c.Almacen = c.EnAlmacen ? static_cast<int>(IdCombo(CmbAlmacenes)) : 0;
    c.Categoria =
        CmbCate->currentIndex() >= 0 ? std::optional<int>(static_cast<int>(IdCombo(CmbCate))) : std::nullopt;
    c.CostosConImpuestos = TSCostoCImpuestos->isChecked();
    c.PreciosConImpuestos = TSPreciosCImpuestos->isChecked();
    c.Decimales4 = TS4Decimales->isChecked();
    c.PreciosAutomaticos = TSPreciosAut->isChecked();
    return c;
}

bool TFrmCompras::buscar(const QString& codigo) {
    codigoBuscado_ = codigo.trimmed();
    hallado_ = codigo.trimmed().isEmpty() ? std::nullopt : captura_.Buscar(codigo.trimmed());
    if (!hallado_) {
        avisar(QStringLiteral("No existe el producto"));
        Edit3->setFocus();
        Edit3->selectAll();
        return false;
    }
    CompraActual();
    Label8->setText(hallado_->Nombre);
    LblExistencia->setText(TextoNumeroCompra(hallado_->ExistenciaGeneral));
    RbPaquetes->setVisible(hallado_->ConPaquetes());
    (hallado_->ConPaquetes() ? RbPaquetes : RbUnidades)->setChecked(true);
    Edit6->setEnabled(true);
    Edit5->setText(TextoCostoPropuesto(captura_.CostoPropuesto(*hallado_)));
    if (principal.ConfBasAct == QLatin1String("1") && hallado_->BasculaCompras && LeerBascula())
        return true;
    Edit6->setFocus();
    return true;
}

bool TFrmCompras::LeerBascula() {
    Edit6->setEnabled(false);
    const TPesada r = PesadaCompra(principal, [] { platform::ui::processPendingEvents(); });
    if (r.SinModelo) {
        Edit6->setEnabled(true);
        return false;
    }
    if (!r.Peso) {
        avisar(r.Mensaje);
        Edit6->setEnabled(true);
        Edit6->setFocus();
        return false;
    }
    // A good weight stays as read: the cost is next.
    Edit6->setText(TextoNumeroCompra(*r.Peso));
    Edit5->setFocus();
    Edit5->selectAll();
    return true;
}

bool TFrmCompras::ProcesarCodigo() {
    if (Edit3->text().trimmed().isEmpty()) {
        AcBuscarExecute();
        return false;
    }
    return buscar(Edit3->text());
}

void TFrmCompras::AcAgregarExecute() {
    agregar(RbPaquetes->isChecked());
}

void TFrmCompras::agregar(bool paquetes) {
    // A line needs a product found by the last lookup.
    if (!hallado_) {
        avisar(QStringLiteral("No hay un producto que agregar, por favor teclea su clave y presiona Enter, "
                              "gracias!"));
        Edit3->setFocus();
        Edit3->selectAll();
        return;
    }
    const TMonedaCaja cantidad = LeeCantidadCompra(Edit6->text());
    if (!cantidad.Cantidad) {
        avisar(cantidad.Mensaje);
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    CompraActual();
    const TMonedaCaja costo = LeeMonedaCaja(Edit5->text(), QStringLiteral("Costo S/Impuestos"),
                                            TMinimoMoneda::Cero, DecimalesCostoCompra);
    if (!costo.Cantidad) {
        avisar(costo.Mensaje);
        Edit5->setFocus();
        Edit5->selectAll();
        return;
    }
    if (const QString excedido = TotalLineaExcedido(*cantidad.Cantidad, *costo.Cantidad);
        !excedido.isEmpty()) {
        avisar(excedido);
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    captura_.Agregar(*hallado_, *cantidad.Cantidad, *costo.Cantidad, paquetes);
    hallado_.reset();
    CalcTot();
    limpiarEntrada();
    grid->setCurrentIndex(Modelo->index(Modelo->rowCount() - 1, 0));
    Edit3->setFocus();
}

void TFrmCompras::ConceptosAgregados() {
    hallado_.reset();
    CalcTot();
    limpiarEntrada();
    grid->setCurrentIndex(Modelo->index(Modelo->rowCount() - 1, 0));
    Edit3->setFocus();
}

void TFrmCompras::AcImportarXMLExecute() {
    if (!FrmCargarXMLCompras)
        FrmCargarXMLCompras = new TFrmCargarXMLCompras(principal, window());
    FrmCargarXMLCompras->Padre = this;
    FrmCargarXMLCompras->exec();
}

void TFrmCompras::AcOrdenesCompraExecute() {
    if (!FrmHistorialOrdenesCompra)
        FrmHistorialOrdenesCompra = new TFrmHistorialOrdenesCompra(principal, window());
    FrmHistorialOrdenesCompra->Padre2 = this;
    FrmHistorialOrdenesCompra->Preparar(2);
    FrmHistorialOrdenesCompra->exec();
}

void TFrmCompras::CargarLineas(const QList<TLineaCompra>& lineas) {
    limpiarTotales();
    Compra.Lineas.clear();
    for (TLineaCompra l : lineas) {
        if (const auto p = captura_.Producto(l.Codigo)) {
            l.CodigoDeBarras = p->CodigoDeBarras;
            l.CodigoProveedor = p->CodigoProveedor;
            l.Datos = p->Datos;
        }
        Compra.Lineas.push_back(l);
    }
    CalcTot();
    limpiarEntrada();
    Edit3->setFocus();
}

void TFrmCompras::limpiarEntrada() {
    for (QLineEdit* e : {Edit3, Edit6, Edit5})
        e->clear();
    codigoBuscado_.clear();
    Label8->clear();
    LblExistencia->clear();
    RbPaquetes->setVisible(false);
    RbUnidades->setChecked(true);
    Edit6->setEnabled(true);
    numeroProductos();
}

void TFrmCompras::numeroProductos() {
    Label12->setText(QString::number(Compra.Lineas.size()));
}

void TFrmCompras::CalcTot() {
    Timer1->stop();
    TEsperaCalculo espera(*Barra);
    grid->setUpdatesEnabled(false);
    const auto pintar = qScopeGuard([this] { grid->setUpdatesEnabled(true); });
    CompraActual();
    const double antes = Compra.DescuentoPorcentaje;
    captura_.CalcTot();
    if (Compra.DescuentoPorcentaje != antes)
        Edit7->setText(QStringLiteral("0"));
    Modelo->Actualizar();
    mostrarTotales();
}

void TFrmCompras::mostrarTotales() {
    const int dec = Compra.Decimales();
    Label16->setText(TextoMonedaCompra(Compra.Descuento, dec));
    Label18->setText(TextoMonedaCompra(Compra.Iva, dec));
    Label25->setText(TextoMonedaCompra(Compra.IEPS, dec));
    Label23->setText(TextoMonedaCompra(Compra.Total, dec));
    Label14->setText(TextoMonedaCompra(Compra.TotalFactura(), dec));
    numeroProductos();
}

void TFrmCompras::limpiarTotales() {
    Compra.Vaciar();
    Modelo->Actualizar();
    for (QLabel* l : {Label16, Label18, Label14, Label12, Label23, Label25})
        l->clear();
}

void TFrmCompras::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    FrmBuscaProductos->ventana = kVentanaCompras;
    FrmBuscaProductos->Receptores.insert(kVentanaCompras, [this](const TEleccionProducto& e) {
        Edit3->setText(e.Producto.value(QStringLiteral("Id")).toString());
        Edit3->setFocus();
    });
    FrmBuscaProductos->Mostrar();
}

void TFrmCompras::AcBorrarExecute() {
    const int fila = grid->currentIndex().row();
    if (fila < 0 || fila >= static_cast<int>(Compra.Lineas.size()))
        return;
    if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer borrar la linea?")))
        return;
    Compra.Lineas.erase(Compra.Lineas.begin() + fila);
    CalcTot();
    Edit3->setFocus();
}

void TFrmCompras::AcCancelarExecute() {
    if (!platform::ui::dialogs().ask(QStringLiteral("¿Estas seguro de querer cancelar la compra?")))
        return;
    limpiarTotales();
}

void TFrmCompras::AcAceptarExecute() {
    // The box's filter lets "." or a pasted amount past the cap through: such a text is named and
    // kept, never bought as 0 or as an amount nobody can pay.
    if (!CajasCifrasValidas({{Edit1, QStringLiteral("Flete"), TTipoCifra::Moneda, true},
                             {Edit2, QStringLiteral("Otros Gastos"), TTipoCifra::Moneda, true},
                             {Edit7, QStringLiteral("Descuento (%)"), TTipoCifra::Porcentaje, true}}))
        return;
    CalcTot();
    TGuardaCompra guarda(
        principal, {CapturaLotes, [this](int compra) { ImprimirComprobanteCompra(principal, compra); }});
    const auto g = guarda.Guardar(CompraActual());
    if (!g)
        return;
    // Ready for the next purchase; the other header boxes keep their values.
    limpiarTotales();
    ComboBox1->setCurrentIndex(-1);
    Edit8->clear();
    Edit3->setFocus();
    SaveMercanciasTrasOperacion(principal);
}

void TFrmCompras::avisoDuplicado() {
    CompraActual();
    if (!ExisteCompra(principal, Compra.Proveedor, Compra.Documento, Compra.Serie, !Compra.Serie.isEmpty()))
        return;
    avisar(QStringLiteral("La compra ya existe, por favor verifícalo, gracias!"));
    Edit8->setFocus();
    Edit8->selectAll();
}

void TFrmCompras::AcImportarTextoExecute() {
    const QString archivo = platform::ui::dialogs().openFile(QStringLiteral("Importar Archivo de Texto"), {},
                                                             QStringLiteral("Texto (*.txt)"));
    if (!archivo.isEmpty())
        ImportarTexto(archivo);
}

bool TFrmCompras::ImportarTexto(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        avisar(QStringLiteral("No se pudo abrir el archivo: ") + archivo);
        return false;
    }
    CompraActual();
    TImportacionTexto r;
    {
        TEsperaVisible espera(this, QStringLiteral("Importar Archivo de Texto"));
        int mostrado = -1;
        r = ImportarTextoCompra(
            captura_, f, [this](const QString& m) { avisar(m); },
            [&](qint64 leidos, qint64 total) {
                const int parte = total > 0 ? static_cast<int>(leidos * 100 / total) : 100;
                if (parte != mostrado) {
                    mostrado = parte;
                    espera.Estado(QStringLiteral("%1 % del archivo leído").arg(parte));
                }
            });
    }
    ConceptosAgregados();
    if (r.EstructuraErronea) {
        avisar(
            QStringLiteral("El archivo de texto tiene un error en su estructura, por favor chécalo, gracias! "
                           "Línea %1: %2.")
                .arg(r.Linea)
                .arg(r.Motivo));
        return false;
    }
    return true;
}

void TFrmCompras::AcGuardarExecute() {
    TFrmComprasGuardadas dialogo(principal, this);
    dialogo.Preparar(true);
    dialogo.exec();
}

void TFrmCompras::AcAbrirExecute() {
    TFrmComprasGuardadas dialogo(principal, this);
    dialogo.Preparar(false);
    dialogo.exec();
}

void TFrmCompras::CargarGuardada(const TComprasGuardadas::Cargada& g) {
    limpiarTotales();
    const TCompra& c = g.Compra;
    TSCostoCImpuestos->blockSignals(true);
    TSCostoCImpuestos->setChecked(g.IVA > 0);
    TSCostoCImpuestos->blockSignals(false);
    if (g.IVA > 0) {
        const int i = CmbImpuestos->findData(g.IVA);
        if (i >= 0) {
            CmbImpuestos->setCurrentIndex(i);
            Compra.IVAConf = g.IVA;
        }
    }
    Compra.Lineas = c.Lineas;
    Edit1->setText(TextoNumeroCompra(c.Flete));
    Edit2->setText(TextoNumeroCompra(c.OtrosGastos));
    Edit7->setText(TextoNumeroCompra(c.DescuentoPorcentaje));
    // A supplier deleted since leaves the choice as it was.
    SeleccionaIdCombo(ComboBox1, c.Proveedor);
    Edit8->setText(c.Documento);
    TSCredito->setChecked(c.Credito);
    if (c.Fecha.isValid())
        cmbfecha->setDateTime(c.Fecha);
    // A warehouse deleted since sends the purchase to the main stock.
    const bool almacen = c.EnAlmacen && SeleccionaIdCombo(CmbAlmacenes, c.Almacen);
    (almacen ? RbAlmacen : RbPrincipal)->setChecked(true);
    if (!c.Categoria || !SeleccionaIdCombo(CmbCate, *c.Categoria))
        CmbCate->setCurrentIndex(-1);
    for (auto [caja, valor] :
         {std::pair{TSPreciosCImpuestos, c.PreciosConImpuestos}, {TS4Decimales, c.Decimales4}}) {
        caja->blockSignals(true);
        caja->setChecked(valor);
        caja->blockSignals(false);
    }
    CalcTot();
}

void TFrmCompras::panelProducto() {
    const int fila = grid->currentIndex().row();
    SvProdTools->setVisible(fila >= 0 && fila < static_cast<int>(Compra.Lineas.size()));
}

void TFrmCompras::FormActivate() {
    AcReimpresion->setEnabled(principal.Activado(ModReimpresiones));
    AcHistorial->setEnabled(principal.Activado(ModCancelacionesDeCompras));
    AcModificarComprobante->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
}

void TFrmCompras::AcReimpresionExecute() {
    TFrmReimpresionCompras* h = ReimpresionCompras(principal, window());
    h->Listar();
    h->exec();
}

void TFrmCompras::AcHistorialExecute() {
    CancelCompras2(principal, window())->exec();
}

void TFrmCompras::AcModificarComprobanteExecute() {
    // The designer previews the newest purchase, when there is one.
    platform::report::ReportData datos;
    try {
        datos = DatosUltimoComprobanteCompra(principal);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("ComprobanteCompra"), e.message());
    }
    TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(kPlantillaComprobanteCompra),
                            datos, this);
    disenador.exec();
}
