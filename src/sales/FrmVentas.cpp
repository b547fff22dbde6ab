#include "sales/FrmVentas.h"

#include "platform/core/Ansi.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "sales/CodigoVenta.h"
#include "sales/GuardaVenta.h"
#include "sales/ImpresionNota.h"
#include "sales/LogVentas.h"
#include "sales/PanelCobro.h"
#include "shell/Enfoque.h"
#include "shell/FrmPrincipal.h"
#include "shell/Numeros.h"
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
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <map>

using platform::db::DbError;
using platform::db::Params;
using platform::db::exec;
using platform::db::first;
using platform::ui::dialogs;

QPointer<TFrmVentas> FrmVentas;

namespace {

const QString kCodigo = QStringLiteral("codigo");
const QString kCantidad = QStringLiteral("cantidad");

// The price of record keeps every digit, so repricing a line gives the same total again.
QString textoPrecio(double v) {
    return QString::number(v, 'g', 15);
}

double numeroCelda(const QString& t) {
    return LeeNumero(t).value_or(0);
}

// The platform's conversion error of a text that had to be a number.
QString errorConversion(const QString& texto) {
    return QStringLiteral("'%1' no es un valor numérico válido").arg(texto);
}

int preferencia(TUsuarioSettings& reg, int n, int porDefecto) {
    bool ok = false;
    const int v = reg.ObtenerValor(n).trimmed().toInt(&ok);
    return ok && v > 0 ? v : porDefecto;
}

QLabel* etiqueta(const char* nombre, const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromUtf8(nombre));
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

namespace {
// The sales window as the product search's caller: its choice becomes a scanned code.
class BuscadorVentas : public TVentasBuscador {
public:
    explicit BuscadorVentas(TFrmVentas& v) : v_(v) {}
    double IVAConf() const override { return v_.IVAConf; }
    QLineEdit* TxtCodigo() override { return v_.TxtCodigo; }
    QLineEdit* TxtCantidad() override { return v_.TxtCantidad; }
    void setCodBusqueda(bool valor) override { v_.CodBusqueda = valor; }
    std::optional<int> AlmacenElegido() const override {
        const int almacen = v_.AlmacenElegido();
        return almacen > 0 ? std::optional<int>(almacen) : std::nullopt;
    }
    void ProcesarCodigo(const QString& codigo, double cantidad) override { v_.ProcesarCodigo(codigo, cantidad); }

private:
    TFrmVentas& v_;
};
} // namespace

TFrmVentas::TFrmVentas(TFrmPrincipal& p) : TFrmModulo(p) {
    setWindowTitle(QStringLiteral("Ventas"));
    setObjectName(QStringLiteral("FrmVentas"));
    crearControles();
    FormCreate();
    buscador_ = std::make_unique<BuscadorVentas>(*this);
    if (FrmBuscaProductos)
        FrmBuscaProductos->Padre = buscador_.get();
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
    Label31 = etiqueta("Label31", QString(), this);
    LblIdCliente = etiqueta("LblIdCliente", QString(), this);
    Label21 = etiqueta("Label21", QStringLiteral("Público en General"), this);
    LblClienteNombre = etiqueta("LblClienteNombre", QString(), this);
    LblDomicilioCliente = etiqueta("LblDomicilioCliente", QString(), this);
    LblColoniaTel = etiqueta("LblColoniaTel", QString(), this);
    LblMonLabel = etiqueta("LblMonLabel", QStringLiteral("Monedero Electrónico:"), this);
    LblMonCant = etiqueta("LblMonCant", QString(), this);
    LblMonLabel->hide();
    LblMonCant->hide();
    for (QLabel* l :
         {Label31, LblIdCliente, Label21, LblDomicilioCliente, LblColoniaTel, LblMonLabel, LblMonCant})
        arriba->addWidget(l);
    arriba->addStretch();
    auto* ultima = new QGroupBox(QStringLiteral("Última Venta"), this);
    ultima->setObjectName(QStringLiteral("GbUltimaVenta"));
    GbUltimaVenta = ultima;
    auto* ultimaFilas = new QVBoxLayout(ultima);
    LblUlttotal = etiqueta("LblUlttotal", QString(), ultima);
    LblUltPagado = etiqueta("LblUltPagado", QString(), ultima);
    LblUltCambio = etiqueta("LblUltCambio", QString(), ultima);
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
    grid = new QTableWidget(1, kColumnas, this);
    grid->setObjectName(QStringLiteral("grid"));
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
    ImgProducto = etiqueta("ImgProducto", QString(), Panel5);
    ImgProducto->setAlignment(Qt::AlignCenter);
    ImgProducto->setScaledContents(false);
    foto->addWidget(ImgProducto);
    Panel5->hide();
    centro->addWidget(Panel5);
    raiz->addLayout(centro, 1);

    Pb1 = new QProgressBar(this);
    Pb1->setObjectName(QStringLiteral("Pb1"));
    Pb1->hide();
    raiz->addWidget(Pb1);

    auto* totales = new QHBoxLayout;
    LblCantidadArticulos = etiqueta("LblCantidadArtículos", QStringLiteral("0"), this);
    totales->addWidget(new QLabel(QStringLiteral("Total de Artículos:"), this));
    totales->addWidget(LblCantidadArticulos);
    totales->addStretch();
    Label10 = etiqueta("Label10", QStringLiteral("Descuento"), this);
    Label8 = etiqueta("Label8", QString(), this);
    Label10->hide();
    Label8->hide();
    totales->addWidget(Label10);
    totales->addWidget(Label8);
    totales->addWidget(new QLabel(QStringLiteral("IVA:"), this));
    LblIVA = etiqueta("LblIVA", QString(), this);
    totales->addWidget(LblIVA);
    totales->addWidget(new QLabel(QStringLiteral("IEPS:"), this));
    LblIEPS = etiqueta("LblIEPS", QString(), this);
    totales->addWidget(LblIEPS);
    Label27 = etiqueta("Label27", QStringLiteral("Total en Dólares:"), this);
    Label28 = etiqueta("Label28", QString(), this);
    Label29 = etiqueta("Label29", QString(), this);
    for (QLabel* l : {Label27, Label28, Label29})
        totales->addWidget(l);
    totales->addWidget(new QLabel(QStringLiteral("Total:"), this));
    Label3 = etiqueta("Label3", QString(), this);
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
    addActions({AcCobrar, AcCancelar, AcBuscar, AcArchivoDeTexto});
    auto* herramientas = new QToolBar(this);
    herramientas->setObjectName(QStringLiteral("BarraVentas"));
    herramientas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    herramientas->setFocusPolicy(Qt::NoFocus);
    // The product search joins the bar when it is built.
    herramientas->addActions({AcCobrar, AcCancelar, AcArchivoDeTexto});
    raiz->insertWidget(0, herramientas);

    connect(TxtCodigo, &QLineEdit::returnPressed, this, [this] { TxtCodigoEnter(); });
    connect(TxtCantidad, &QLineEdit::returnPressed, this, [this] { TxtCantidadEnter(); });
    connect(CmbImpuestos, &QComboBox::currentIndexChanged, this, [this](int i) { CmbImpuestosChange(i); });
    connect(ChkPorPrecio, &QCheckBox::toggled, this, [this](bool activo) {
        if (!activo)
            return;
        if (TxtCodigo->text().trimmed().isEmpty()) {
            TxtCodigo->setFocus();
            return;
        }
        const std::optional<double> cantidad = LeeNumero(TxtCantidad->text());
        if (!cantidad) {
            dialogs().message(errorConversion(TxtCantidad->text()), platform::ui::Icon::Error);
            return;
        }
        ProcesarCodigo(TxtCodigo->text(), *cantidad);
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int fila) {
        const int f = fila + 1;
        if (f < 1 || f >= RowCount() - 1) {
            fotoPorDefecto();
            return;
        }
        const QString clave = Celda(ColClave, f);
        const QString codigo = Celda(ColCodigo, f);
        if (IsStrANumber(clave) && !EsCodigoGenerico(clave) && clave != QLatin1String("-1"))
            muestraFoto(clave, codigo.section(u'/', 1));
    });
    TxtCodigo->installEventFilter(this);
    TxtCantidad->installEventFilter(this);
    grid->installEventFilter(this);
    ColorearEnfoques(this);
}

void TFrmVentas::crearCobro() {
    TPantallaCobro h;
    h.Total = [this] { return Total; };
    h.Lineas = [this] {
        QList<TLineaCobro> l;
        for (int f = 1; f <= RowCount() - 2; ++f)
            l.push_back({Celda(ColClave, f), numeroCelda(Celda(ColCantidad, f)),
                         numeroCelda(Celda(ColPrecioBruto, f))});
        return l;
    };
    h.IVAConf = [this] { return IVAConf; };
    h.Cliente = [this] { return Cliente; };
    h.IdentificadorMonedero = [this] { return IdentificadorMonedero; };
    h.Activado = [this](int m) { return principal.Activado(m); };
    h.GuardarLog = [this](const QString& m) { GuardarLog(m); };
    h.HabilitarPantalla = [this](bool b) { HabilitarPantalla(b); };
    h.EnfocarCodigo = [this] { TxtCodigo->setFocus(); };
    h.GuardaVenta = [this](const TCobro&) { return GuardaVenta(QStringLiteral("Efectivo")); };
    h.chkcreditoClick = [this](bool encendido) { return chkcreditoClick(encendido); };
    h.CmbPlazosChange = [this](int indice) { CmbPlazosChange(indice); };
    caja = new TPanelCobro(principal, std::move(h), this);
    // It lies over the ticket: the lines must not show through it.
    caja->setAutoFillBackground(true);
    GroupBox1 = caja;
    BtnAceptar = caja->BtnAceptar;
    AcCobrar = caja->AcCobrar;
    LstVendedores = caja->LstVendedores;
    caja->Chk2daopcion->setVisible(principal.Conf2daopcion == 1);
}

void TFrmVentas::HabilitarPantalla(bool habilitar) {
    if (!habilitar)
        Edit4->hide();
    paneles_->setEnabled(habilitar);
}

void TFrmVentas::FormCreate() {
    IVAConf = principal.ConfIVA;
    const auto extras = first(
        principal.cnn, QStringLiteral("SELECT MostrarSiempre FROM Tbl_App_SaldosDatosExtras_Descripciones "
                                      "ORDER BY Id LIMIT 1"));
    DatosExtrasSiempre = extras && extras->value(0).toBool();
    AplicarPreferencias();
    DescuentoGeneral = QStringLiteral("0");
    Remision = 0;
    LlenaImpuestos();
    for (QLabel* l : {Label27, Label28, Label29})
        l->setVisible(principal.ConfMuestraDolares == 1);
    Label31->setText(principal.NombreUsuario);
    Contador = 0;
    LlenaAlmacenes();
    LlenaPlazosYVendedores();
    Total = PartidasSubTotal = PartidasIVA = PartidasIEPS = PartidasISH = 0;
    formatgrid();
    Panel5->setVisible(principal.ConfImagenVentas == 1);
    if (principal.ConfVenGraAct == 1 && principal.ConfVenGraSubProds == 1) {
        QSqlQuery q = exec(principal.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Familias ORDER BY Nombre"));
        while (q.next())
            FamCan.push_back({q.value(0).toDouble(), 0, 0, 0});
        ConFamilias = static_cast<int>(FamCan.size());
    }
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
    IndiceImpuestos.clear();
    QSqlQuery q =
        exec(principal.cnn, QStringLiteral("SELECT Nombre, Porcentaje FROM Tbl_App_Impuestos ORDER BY Id"));
    int elegido = -1;
    while (q.next()) {
        CmbImpuestos->addItem(platform::db::text(q.value(0)));
        IndiceImpuestos << q.value(1).toDouble();
        if (elegido < 0 && std::abs(q.value(1).toDouble() - principal.ConfIVA) < 1e-9)
            elegido = static_cast<int>(IndiceImpuestos.size()) - 1;
    }
    CmbImpuestos->setCurrentIndex(elegido);
    CmbImpuestos->blockSignals(false);
}

void TFrmVentas::LlenaAlmacenes() {
    CmbAlmacen->clear();
    IndiceAlmacenes.clear();
    QSqlQuery q =
        exec(principal.cnn, QStringLiteral("SELECT Id, Almacen FROM Tbl_App_Almacenes ORDER BY Almacen"));
    while (q.next()) {
        IndiceAlmacenes << q.value(0).toInt();
        CmbAlmacen->addItem(platform::db::text(q.value(1)));
    }
    CmbAlmacen->setCurrentIndex(-1);
}

void TFrmVentas::LlenaPlazosYVendedores() {
    // The payment box filled both lists, "Un Solo Pago" (Id 0) first; the Ids stay at hand here.
    indiceplazos.clear();
    for (int i = 0; i < caja->CmbPlazos->count(); ++i)
        indiceplazos << caja->CmbPlazos->itemData(i).toInt();
    IndiceVendedores.clear();
    for (int i = 0; i < LstVendedores->count(); ++i)
        IndiceVendedores << LstVendedores->itemData(i).toInt();
}

// ---------------------------------------------------------------------------------------------
// The grid in the old numbering

int TFrmVentas::RowCount() const {
    return grid->rowCount() + 1;
}

void TFrmVentas::SetRowCount(int n) {
    grid->setRowCount(std::max(n, 2) - 1);
}

QString TFrmVentas::Celda(int col, int fila) const {
    const QTableWidgetItem* it = grid->item(fila - 1, col);
    return it ? it->text() : QString();
}

void TFrmVentas::AsignaCelda(int col, int fila, const QString& texto) {
    QTableWidgetItem* it = grid->item(fila - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        if (col == ColCantidad || col == ColPrecio || col == ColTotal || col == ColExistencia ||
            col == ColDescuento)
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(fila - 1, col, it);
    }
    it->setText(texto);
}

int TFrmVentas::FilaActual() const {
    return grid->currentRow() + 1;
}

void TFrmVentas::SeleccionaFila(int fila) {
    grid->setCurrentCell(fila - 1, ColProducto);
}

void TFrmVentas::formatgrid() {
    for (int f = 1; f < RowCount(); ++f)
        for (int c = ColCantidad; c < kColumnas; ++c)
            if (QTableWidgetItem* it = grid->item(f - 1, c))
                it->setText(QString());
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Cant."), QStringLiteral("Producto"),
                                     QStringLiteral("Precio"), QStringLiteral("Total"),
                                     QStringLiteral("Código/Externo"), QStringLiteral("Exist."), QString(),
                                     QString(), QString(), QStringLiteral("% Desc."), QString()});
    SetRowCount(2);
    fotoPorDefecto();
    if (principal.ConfBloPrecios != 1)
        CmbPrecio->setCurrentIndex(0);
}

void TFrmVentas::nuevaFila() {
    const int fila = RowCount() - 1;
    AsignaCelda(ColNumero, fila, QString::number(RowCount() - 1));
    SetRowCount(RowCount() + 1);
    // The cursor waits on the empty row without taking away the photo just shown.
    const QSignalBlocker sinFoto(grid);
    grid->setCurrentCell(RowCount() - 2, ColProducto);
}

// ---------------------------------------------------------------------------------------------
// Totals

void TFrmVentas::sumaPartida(const TPartida& p) {
    PartidasSubTotal += p.Subtotal;
    PartidasIVA += RedondeaMoneda(p.IVACantidad);
    PartidasIEPS += RedondeaMoneda(p.IEPSCantidad);
    PartidasISH += RedondeaMoneda(p.ISHCantidad);
    DescuentoCant += p.DescuentoCantidad;
    Total = RedondeaMoneda(PartidasIVA) + PartidasSubTotal + RedondeaMoneda(PartidasIEPS) +
            RedondeaMoneda(PartidasISH);
}

void TFrmVentas::muestraTotales() {
    Label3->setText(TextoMoneda(Total));
    LblIVA->setText(TextoMoneda(PartidasIVA));
    LblIEPS->setText(TextoMoneda(PartidasIEPS));
    const double cambio = principal.ConfTipoCambio > 0 ? principal.ConfTipoCambio : 1;
    Label29->setText(TextoMoneda(Total / cambio + 0.005) + QStringLiteral(" Dólares"));
    const bool conDescuento = DescuentoCant > 0;
    if (conDescuento)
        Label8->setText(u'-' + TextoMoneda(DescuentoCant));
    Label8->setVisible(conDescuento);
    Label10->setVisible(conDescuento);
}

void TFrmVentas::ActualizaSuma(int IdProdCambia, double NuevoPrecio) {
    Total = DescuentoCant = CantDescuentoT = 0;
    PartidasSubTotal = PartidasIVA = PartidasIEPS = PartidasISH = 0;
    // Lines of one product share its object, so its taxes are read once per recomputation.
    std::map<QString, std::unique_ptr<TProducto>> productos;
    const QString cambia = QString::number(IdProdCambia);
    for (int f = 1; f <= RowCount() - 2; ++f) {
        const QString clave = Celda(ColClave, f);
        auto& p = productos[clave];
        if (!p) {
            p = std::make_unique<TProducto>(principal);
            p->SelProducto(clave, QVT_Id, QVP_AgregarProductoVenta);
        }
        // Only a product's lines take the new price: 0 is the generic line's code, not a product.
        const double precio =
            IdProdCambia != 0 && clave == cambia ? NuevoPrecio : numeroCelda(Celda(ColPrecioBruto, f));
        const TPartida partida = p->CalcularPartida(numeroCelda(Celda(ColCantidad, f)), precio, IVAConf,
                                                    numeroCelda(Celda(ColDescuento, f)));
        AsignaCelda(ColPrecio, f, TextoMoneda(partida.PrecioNeto));
        AsignaCelda(ColTotal, f, TextoMoneda(partida.Total));
        AsignaCelda(ColPrecioBruto, f, textoPrecio(precio));
        sumaPartida(partida);
    }
    muestraTotales();
    ActualizaSumaCantidadProds();
}

void TFrmVentas::ActualizaSumaCantidadProds() {
    double suma = 0;
    for (int f = 1; f <= RowCount() - 2; ++f)
        suma += numeroCelda(Celda(ColCantidad, f));
    LblCantidadArticulos->setText(TextoDecimal(suma));
}

void TFrmVentas::CmbImpuestosChange(int indice) {
    if (indice < 0 || indice >= IndiceImpuestos.size())
        return;
    IVAConf = IndiceImpuestos[indice];
    ActualizaSuma(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Reset, activation, rights

void TFrmVentas::ReiniciarVentas() {
    ExistenRecargas = false;
    DescuentoPProducto = 0;
    DescuentoGeneral = QStringLiteral("0");
    CurrCot = 0;
    OrdenId = 0;
    Descuento(99999);
    Total = PartidasSubTotal = PartidasIVA = PartidasIEPS = PartidasISH = DescuentoCant = 0;
    Cliente = 0;
    ClientePrecio = 0;
    ClienteDescuentoCosto = false;
    ClienteDescuentoCostoPorcentaje = 0;
    TipoPagoCliente.clear();
    IdentificadorMonedero.clear();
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
    muestraTotales();
    Label3->clear();
    LblIVA->clear();
    LblIEPS->clear();
    Label29->clear();
    Q_EMIT Reiniciada();
    ActualizaSumaCantidadProds();
    FormActivate();
}

void TFrmVentas::FormActivate() {
    if (!PagoVisible())
        TxtCodigo->setFocus();
    aplicaPermisos();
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
    const auto tiene = [this](int m) { return modulos_.contains(m); };
    PrecioEspecial = tiene(5);
    AcBuscar->setEnabled(tiene(196));
    AcCancelar->setEnabled(tiene(197));
    CmbPrecio->setEnabled(tiene(103));
    ChkAlmacen->setEnabled(tiene(104));
    CmbImpuestos->setEnabled(tiene(161));
    ChkPorPrecio->setEnabled(tiene(319));
    grid->setColumnHidden(ColExistencia, !tiene(159));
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
    const int i = CmbAlmacen->currentIndex();
    return i >= 0 && i < IndiceAlmacenes.size() ? IndiceAlmacenes[i] : -1;
}

// ---------------------------------------------------------------------------------------------
// Keys and closing

void TFrmVentas::TxtCodigoEnter() {
    selmon = false;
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
    if (obj == TxtCantidad && ev->type() == QEvent::FocusIn)
        TxtCantidad->selectAll();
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
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F12) {
        keyPressEvent(static_cast<QKeyEvent*>(ev));
        return true;
    }
    return TFrmModulo::eventFilter(obj, ev);
}

void TFrmVentas::keyPressEvent(QKeyEvent* ev) {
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
    default:
        TFrmModulo::keyPressEvent(ev);
    }
}

void TFrmVentas::ConmutaPorPrecio() {
    ChkPorPrecio->setChecked(!ChkPorPrecio->isChecked());
}

void TFrmVentas::SiguientePrecio() {
    CmbPrecio->setCurrentIndex((CmbPrecio->currentIndex() + 1) % CmbPrecio->count());
}

void TFrmVentas::TeclaEsc() {
    if (PagoVisible())
        caja->AcCancelar2Execute();
    else if (AcCancelar->isEnabled())
        AcCancelarExecute();
}

void TFrmVentas::AcCancelarExecute() {
    GuardarLog(QStringLiteral("Presione Cancelar Venta"));
    for (const TPagoCobro& pago : caja->Pagos())
        GuardarLog(pago.caption);
    if (principal.Activado(197)) {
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
        if (!principal.Activado(198)) {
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
    GuardarPreferencias();
    ev->accept();
}

// ---------------------------------------------------------------------------------------------
// Code processing

void TFrmVentas::refusa(const QString& mensaje, QWidget* foco, bool seleccionar) {
    dialogs().message(mensaje);
    if (!foco)
        return;
    foco->setFocus();
    if (auto* caja = qobject_cast<QLineEdit*>(foco); caja && seleccionar)
        caja->selectAll();
}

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
    QString codigo = Codigo.trimmed();
    if ((codigo == QLatin1String("0") || codigo == QLatin1String("00")) && genericoNegado())
        return;
    double qty = RedondeaDigitos(Cantidad, 3);
    const int almacen = AlmacenElegido();
    if (codigo.isEmpty()) {
        if (principal.Activado(91) && (!BtnAceptar || !BtnAceptar->isHidden()))
            AcCobrarExecute();
        return;
    }
    const int nivel = CmbPrecio->currentIndex();
    if (nivel < 0) {
        refusa(QStringLiteral("Por favor selecciona un precio, gracias!"), CmbPrecio);
        return;
    }
    if (almacen < 0) {
        refusa(QStringLiteral("Por favor selecciona un almacen! Gracias!"), CmbAlmacen);
        return;
    }
    if (const auto partes = SeparaCantidad(codigo)) {
        const std::optional<double> n = LeeNumero(partes->cantidad);
        if (!n) {
            dialogs().message(errorConversion(partes->cantidad), platform::ui::Icon::Error);
            return;
        }
        qty = RedondeaDigitos(*n, 3);
        codigo = partes->codigo;
        EnviaCodigo = kCantidad;
    }
    EAN = false;

    // Weight labels: the single layout of the settings, then the stored ones.
    const auto tomaEtiqueta = [&](const TEtiquetaPeso& e) {
        const std::optional<double> peso = LeeNumero(e.peso);
        if (!peso) {
            dialogs().message(errorConversion(e.peso), platform::ui::Icon::Error);
            return false;
        }
        qty = RedondeaDigitos(*peso, 3);
        codigo = e.codigo;
        EAN = true;
        return true;
    };
    if (const auto e = EtiquetaPLU(codigo, ConfPLUDe(principal))) {
        if (!tomaEtiqueta(*e))
            return;
    } else if (principal.ConfEAN13 == QLatin1String("1")) {
        QSqlQuery q =
            exec(principal.cnn,
                 QStringLiteral("SELECT Longitud, IdentificadorLong, Identificador, PesoPosicion, "
                                "PesoEnteros, PesoLongitud, PLUPosicion, PLULongitud FROM Tbl_App_EAN13 "
                                "ORDER BY Id"));
        while (q.next()) {
            const TFormatoEAN13 f{q.value(0).toInt(), q.value(1).toInt(), platform::db::text(q.value(2)),
                                  q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(),
                                  q.value(6).toInt(), q.value(7).toInt()};
            if (const auto e = EtiquetaEAN13(codigo, f))
                if (!tomaEtiqueta(*e))
                    return;
        }
    }

    if (monedero(codigo))
        return;
    if (const auto nota = CodigoEntreMarcas(codigo, QStringLiteral("RR"))) {
        bool ok = false;
        const int numero = IsStrANumber(*nota) ? nota->toInt(&ok) : 0;
        if (!ok) {
            dialogs().message(errorConversion(*nota), platform::ui::Icon::Error);
            return;
        }
        CargarRemision(numero);
        if (principal.ConfRemAut == 1)
            AcCobrarExecute();
        else
            limpiaCodigo();
        return;
    }
    if (tarjetaCliente(codigo))
        return;
    if (codigo == QLatin1String("000") || codigo == QLatin1String("000s")) {
        abonoMonedero(codigo);
        return;
    }
    if (codigo == QLatin1String("0") || codigo == QLatin1String("00") || codigo == QLatin1String("00s")) {
        lineaGenerica(codigo);
        return;
    }
    producto(codigo, qty, almacen, nivel);
}

bool TFrmVentas::monedero(const QString& codigo) {
    if (!EsTarjetaMonedero(codigo, ConfMonederoDe(principal)))
        return false;
    const platform::db::Params p{{QStringLiteral("codigo"), codigo}};
    auto fila =
        first(principal.cnn,
              QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo"), p);
    if (!fila)
        exec(principal.cnn,
             QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cantidad) VALUES (:codigo, 0)"),
             p);
    LblMonCant->setText(TextoMoneda(fila ? fila->value(0).toDouble() : 0));
    LblMonLabel->show();
    LblMonCant->show();
    IdentificadorMonedero = codigo;
    if (!PagoVisible())
        limpiaCodigo();
    return true;
}

bool TFrmVentas::tarjetaCliente(const QString& codigo) {
    const auto id = CodigoEntreMarcas(codigo, QStringLiteral("CC"));
    if (!id)
        return false;
    std::optional<QSqlRecord> c;
    bool numero = false;
    const int cliente = IsStrANumber(*id) ? id->toInt(&numero) : 0;
    if (numero)
        c = first(principal.cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :cliente"),
                  {{QStringLiteral("cliente"), cliente}});
    if (!c) {
        refusa(QStringLiteral("No se encontró al cliente, lo siento! Intenta de nuevo"), TxtCodigo);
        return true;
    }
    const auto campo = [&c](const char* nombre) { return c->value(QString::fromLatin1(nombre)); };
    if (const int descuento = campo("Descuento").toInt(); descuento != 0)
        Descuento(descuento);
    ClientePrecio = campo("Precio").toInt();
    if (ClientePrecio > 0 && ClientePrecio <= CmbPrecio->count()) {
        const QSignalBlocker sinCambio(CmbPrecio);
        CmbPrecio->setCurrentIndex(ClientePrecio - 1);
    }
    ClienteDescuentoCosto = campo("DescuentoCosto").toBool();
    ClienteDescuentoCostoPorcentaje = campo("DescuentoCostoPorcentaje").toDouble();
    LblMonLabel->hide();
    LblMonCant->hide();
    const QString monederoCliente = platform::db::text(campo("Monedero")).trimmed();
    if (!monederoCliente.isEmpty() && !selmon) {
        TxtCodigo->setText(monederoCliente);
        selmon = true;
        procesar(monederoCliente, 1);
    }
    Cliente = campo("Id").toInt();
    LblIdCliente->setText(QString::number(Cliente));
    Label21->setText(platform::db::text(campo("Nombre")));
    LblClienteNombre->setText(Label21->text());
    LblDomicilioCliente->setText(platform::db::text(campo("Direccion")) + QStringLiteral(" #") +
                                 platform::db::text(campo("Numeroext")) + u'-' +
                                 platform::db::text(campo("Numeroint")) + QStringLiteral(" Col. ") +
                                 platform::db::text(campo("Colonia")));
    LblColoniaTel->setText(platform::db::text(campo("Colonia")) + QStringLiteral(" Tel.") +
                           platform::db::text(campo("Telefono")));
    TipoPagoCliente = platform::db::text(campo("TipoDePagoPlazos"));
    TxtCodigo->clear();
    TxtCodigo->setFocus();
    return true;
}

void TFrmVentas::agregaLineaEspecial(const QStringList& columnas1a8, const QString& descuento) {
    const int fila = RowCount() - 1;
    for (int c = ColCantidad; c <= ColClave; ++c)
        AsignaCelda(c, fila, columnas1a8.value(c - 1));
    AsignaCelda(ColDescuento, fila, descuento);
    nuevaFila();
    SeleccionaFila(fila);
    grid->setFocus();
    TxtCodigo->clear();
    ReiniciaCantidad();
}

void TFrmVentas::abonoMonedero(const QString& codigo) {
    const bool sinCosto = codigo == QLatin1String("000s");
    if (sinCosto && !principal.Activado(195)) {
        dialogs().message(QStringLiteral("No tienes el permiso para dar saldo sin costo, gracias!"));
        TxtCodigo->clear();
        ReiniciaCantidad();
        return;
    }
    if (LblMonLabel->isHidden()) {
        dialogs().message(QStringLiteral("No hay ningún monedero seleccionado!"));
        limpiaCodigo();
        return;
    }
    Monederoscosto = sinCosto;
    agregaLineaEspecial({QStringLiteral("1"), QStringLiteral("Abono Monedero Electrónico"),
                         QStringLiteral("$0"), TextoMoneda(0), QStringLiteral("0"), QStringLiteral("0"),
                         QStringLiteral("0"), QStringLiteral("000")},
                        QStringLiteral("0"));
    AbonoMonedero();
}

bool TFrmVentas::genericoNegado() {
    if (!principal.Activado(402))
        return false;
    refusa(QStringLiteral("No tienes el permiso de utilizar el código del producto genérico!"), TxtCodigo);
    return true;
}

void TFrmVentas::lineaGenerica(const QString& codigo) {
    // The right refuses every generic code, also "00s" and one behind a quantity ("3*0").
    if (genericoNegado())
        return;
    if (principal.ConfCategorias == 1 && EnviaCodigo != kCantidad) {
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
        return;
    }
    const bool sinIVA = codigo == QLatin1String("0");
    if (!sinIVA)
        genericosiva = TxtCodigo->text().trimmed() == QLatin1String("00s");
    // Without an applied discount entry the line takes none.
    agregaLineaEspecial(
        {TxtCantidad->text(),
         sinIVA ? QStringLiteral("Producto Genérico sin IVA") : QStringLiteral("Producto Genérico con IVA"),
         QStringLiteral("$0"), TextoMoneda(0), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
         sinIVA ? QStringLiteral("0") : QStringLiteral("00")},
        QStringLiteral("0"));
    ProdGenerico();
}

bool TFrmVentas::hayExistencia(TProducto& p, double total, int almacen) {
    if (p.EsCompuesto()) {
        QSqlQuery q =
            exec(principal.cnn,
                 QStringLiteral("SELECT Componente, Cantidad FROM Tbl_App_Componentes WHERE Producto = :p "
                                "ORDER BY Id"),
                 {{QStringLiteral("p"), p.Id()}});
        while (q.next()) {
            TProducto componente(principal);
            componente.SelProducto(QString::number(q.value(0).toInt()), QVT_Id, QVP_AgregarProductoVenta);
            if (componente.Existencia(almacen) < q.value(1).toDouble() * total) {
                dialogs().message(QStringLiteral("No hay existencias suficientes del insumo: ") +
                                  componente.Nombre());
                ReiniciaCantidad();
                TxtCodigo->setFocus();
                return false;
            }
        }
        return true;
    }
    if (p.EsServicio() || p.Existencia(almacen) - total >= 0)
        return true;
    dialogs().message(
        almacen != 0
            ? QStringLiteral("No hay suficientes productos en existencia en el almacen seleccionado, "
                             "gracias!")
            : QStringLiteral("No hay suficientes productos en existencia, gracias!"));
    ChkPorPrecio->setChecked(false);
    ReiniciaCantidad();
    TxtCodigo->setFocus();
    return false;
}

void TFrmVentas::producto(const QString& codigo, double qty, int almacen, int nivel) {
    TTipoSeleccion clave = QVT_BusquedaIdPrioritario;
    if (CodBusqueda) {
        CodBusqueda = false;
        clave = QVT_Id;
    } else if (EAN && principal.ConfUtilizaCeros == 1) {
        EAN = false;
        clave = QVT_BusquedaCodDeBarrasPrioritario;
    } else if (principal.ConfBarrasPrioritario == 1) {
        clave = QVT_BusquedaCodDeBarrasPrioritario;
    }
    TProducto p(principal);
    if (!p.SelProductoParaVenta(codigo, clave, QVP_AgregarProductoVenta)) {
        refusa(QStringLiteral("El producto no existe!, Gracias!"), TxtCodigo);
        fotoPorDefecto();
        return;
    }
    if (p.Inactivo()) {
        refusa(QStringLiteral("El producto esta inactivo!, Gracias!"), TxtCodigo);
        return;
    }
    if (p.EsInsumo()) {
        refusa(QStringLiteral("El producto es un insumo y por lo tanto no puede venderse!, Gracias!"),
               TxtCodigo);
        return;
    }
    const double descuentoGeneral = numeroCelda(DescuentoGeneral);
    if (ChkPorPrecio->isChecked()) {
        const double neto = p.PrecioNeto(static_cast<TPrecios>(nivel), descuentoGeneral, IVAConf);
        if (neto > 0)
            qty = RedondeaDigitos(qty / neto, 3);
    }
    if ((p.EsUnitario() || p.EsInsumo()) && qty != std::floor(qty)) {
        refusa(QStringLiteral("Este producto no se puede vender en fracciones, gracias"), TxtCodigo);
        return;
    }
    if (p.TiempoResurtido() > qty) {
        refusa(QStringLiteral("Este producto cuenta con mínimo de compra, por favor introducir mínimo: ") +
                   QString::number(p.TiempoResurtido()),
               TxtCantidad);
        return;
    }
    if (principal.ConfImagenBusqueda == 1)
        muestraFoto(QString::number(p.Id()), p.CodigoDeBarras());

    if (p.Pesado() && !ProdPorImportacion && !ChkPorPrecio->isChecked() && !ErrorEnBascula) {
        if (principal.ConfBasAct != QLatin1String("1")) {
            if (EnviaCodigo != kCantidad) {
                TxtCantidad->setFocus();
                TxtCantidad->selectAll();
                return;
            }
        } else {
            TxtCodigo->setEnabled(false);
            TxtCantidad->setEnabled(false);
            double peso = 0;
            ProtocoloBascula(peso);
            TxtCodigo->setEnabled(true);
            TxtCantidad->setEnabled(true);
            if (ErrorEnBascula) {
                TxtCantidad->setFocus();
                TxtCantidad->selectAll();
                return;
            }
            qty = peso;
        }
    } else {
        ProdPorImportacion = false;
        if (principal.ConfCategorias == 1 && !CodArchivoTexto && EnviaCodigo != kCantidad && !EAN) {
            TxtCantidad->setFocus();
            TxtCantidad->selectAll();
            return;
        }
        ErrorEnBascula = false;
    }

    const QString id = QString::number(p.Id());
    double total = qty;
    int filaExistente = 0;
    for (int f = 1; f <= RowCount() - 2; ++f)
        if (Celda(ColClave, f) == id) {
            total += numeroCelda(Celda(ColCantidad, f));
            filaExistente = f;
        }
    if (principal.ConfInventarios == 0 && !hayExistencia(p, total, almacen))
        return;
    if (ChkPorPrecio->isChecked()) {
        const bool sePuede = p.EsFraccional() || p.EsCompuesto();
        ChkPorPrecio->setChecked(false);
        if (!sePuede) {
            dialogs().message(
                QStringLiteral("Este producto no se puede vender por precio, ya que no es fraccional"));
            return;
        }
    }

    double precio = p.Precio(static_cast<TPrecios>(nivel));
    bool mayoreo = false;
    if (!(Cliente != 0 && ClientePrecio > 0))
        for (int k = 2; k <= 5; ++k)
            if (p.Mayoreo(k) && total >= p.MayoreoCantidad(k)) {
                precio = p.Precio(static_cast<TPrecios>(k - 1));
                mayoreo = true;
            }
    if (p.Dolares())
        precio *= principal.ConfTipoCambio;

    if (principal.ConfSumarProductos == QLatin1String("1") && filaExistente > 0) {
        AsignaCelda(ColCantidad, filaExistente,
                    TextoDecimal(numeroCelda(Celda(ColCantidad, filaExistente)) + qty));
        AsignaCelda(ColPrecioBruto, filaExistente, textoPrecio(precio));
        ActualizaSuma(0, 0);
        limpiaCodigo();
        return;
    }

    const int fila = RowCount() - 1;
    AsignaCelda(ColCantidad, fila, TextoDecimal(qty));
    AsignaCelda(ColProducto, fila, p.Nombre());
    AsignaCelda(ColExistencia, fila, TextoDecimal(p.Existencia(almacen)));
    const double descuento = p.BloquearDescuentos() ? 0 : descuentoGeneral;
    double netoLista = 0;
    const bool costoMas = !p.BloquearDescuentos() && Cliente != 0 && ClienteDescuentoCosto;
    if (costoMas) {
        netoLista = p.CalcularPartida(qty, precio, IVAConf, descuentoGeneral).PrecioNeto;
        // The cost already bears 16 % IVA for a taxable product, whatever rate the screen uses.
        const double factor = ClienteDescuentoCostoPorcentaje / 100 + 1;
        precio = p.Gravable() ? factor * (p.Costo() / 1.16) : factor * p.Costo();
    }
    AsignaCelda(ColPrecioBruto, fila, textoPrecio(precio));
    AsignaCelda(ColClave, fila, id);
    AsignaCelda(ColDescuento, fila,
                DescuentoGeneral == QLatin1String("0") || p.BloquearDescuentos() ? QStringLiteral("0")
                                                                                 : DescuentoGeneral);
    const TPartida partida = p.CalcularPartida(qty, precio, IVAConf, descuento);
    AsignaCelda(ColPrecio, fila, TextoMoneda(partida.PrecioNeto));
    AsignaCelda(ColTotal, fila, TextoMoneda(partida.Total));
    if (costoMas && netoLista - partida.PrecioNeto > 0)
        DescuentoCant += netoLista - partida.PrecioNeto;
    sumaPartida(partida);
    AsignaCelda(ColCodigo, fila, id + u'/' + p.CodigoDeBarras());
    nuevaFila();
    muestraTotales();
    if (mayoreo)
        ActualizaSuma(p.Id(), precio);
    if (principal.ConfVenGraAct == 1) {
        const QVariant familia = platform::db::scalar(
            principal.cnn,
            QStringLiteral(
                "SELECT FamiliaSubProductos FROM Tbl_App_SubProductos WHERE Producto = :p ORDER BY Id"),
            {{QStringLiteral("p"), p.Id()}});
        if (!platform::db::isNull(familia))
            MostrarProds(familia.toInt());
    }
    Ofertas(p.Id());
    ActualizaSumaCantidadProds();
    limpiaCodigo();
    if (p.PrecioManual()) {
        grid->setFocus();
        SeleccionaFila(fila);
        PrecioManual = true;
        AcPrecioManualExecute();
    }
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
        dialogs().message(kError);
        return false;
    }
    const QByteArray bytes = f.readAll();
    // Files come from other programs: UTF-8 when they are, the shops' ANSI otherwise.
    QString texto = QString::fromUtf8(bytes);
    if (texto.contains(QChar::ReplacementCharacter))
        texto = platform::fromAnsi(bytes);
    QStringList lineas = texto.split(u'\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    Pb1->setRange(0, std::max<int>(0, static_cast<int>(lineas.size()) - 1));
    Pb1->setValue(0);
    Pb1->show();
    bool bien = true;
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas[i];
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        const qsizetype tab = linea.indexOf(u'\t');
        if (tab >= 0) {
            const QString codigo = linea.left(tab).trimmed();
            const QString resto = linea.mid(tab + 1);
            const QString cantidad = resto.section(u'\t', 0, 0).trimmed();
            if (!codigo.isEmpty() && !cantidad.isEmpty()) {
                const std::optional<double> n = LeeNumero(cantidad);
                if (!n) {
                    bien = false;
                    break;
                }
                CodArchivoTexto = true;
                ProdPorImportacion = true;
                try {
                    procesar(codigo, *n);
                } catch (const DbError& e) {
                    platform::logWarning(QStringLiteral("FrmVentas"),
                                         QStringLiteral("Carga de archivo de texto: %1").arg(e.message()));
                    bien = false;
                    break;
                }
            }
        }
        Pb1->setValue(i);
        QCoreApplication::processEvents();
    }
    Pb1->hide();
    if (!bien)
        dialogs().message(kError);
    return bien;
}

void TFrmVentas::resizeEvent(QResizeEvent* ev) {
    TFrmModulo::resizeEvent(ev);
    GbUltimaVenta->setVisible(width() >= 990);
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
    ::AbonoMonedero(grid, Edit4, Modificando);
}

void TFrmVentas::GuardarLog(const QString& Mensaje) {
    ::GuardarLog(principal, Mensaje);
}

void TFrmVentas::alGuardar(const TVentaGuardada& g) {
    LblUlttotal->setText(g.LblUlttotal);
    LblUltPagado->setText(g.LblUltPagado);
    LblUltCambio->setText(g.LblUltCambio);
    if (g.LimpiarRemision)
        Remision = 0;
    if (g.ApagarParcialidades)
        caja->ChkParcialidades->setChecked(false);
    if (g.ApagarBancos) {
        caja->ChkBancos->setChecked(false);
        caja->CmbCuentas->setEnabled(false);
    }
}

bool TFrmVentas::GuardaVenta(const QString& Tipo) {
    const TCobro c = caja->Cobro();
    TDatosVenta v;
    v.Tipo = Tipo;
    for (int f = 1; f <= RowCount() - 2; ++f) {
        QStringList columnas;
        for (int col = 0; col < kColumnas; ++col)
            columnas << Celda(col, f);
        v.Renglones.push_back(TRenglonVenta::DeColumnas(columnas));
    }
    for (const TPagoCobro& p : c.pagos)
        v.Pagos.push_back({p.caption, p.cantidad});
    v.Total = Total;
    v.totalconintereses = c.totalconintereses;
    v.cambio = c.cambio;
    v.Cliente = Cliente;
    // The customer's own salesperson is chosen for the sale when the customer has one.
    if (Cliente > 0) {
        const auto fila =
            first(principal.cnn, QStringLiteral("SELECT Vendedor FROM Tbl_App_Clientes WHERE Id = :cliente"),
                  {{QStringLiteral("cliente"), Cliente}});
        const int vendedor = fila ? fila->value(0).toInt() : 0;
        const int i = vendedor > 0 ? LstVendedores->findData(vendedor) : -1;
        if (i >= 0)
            LstVendedores->setCurrentIndex(i);
    }
    v.Vendedor = LstVendedores->currentIndex() >= 0 ? LstVendedores->currentData().toInt() : 0;
    const int impuesto = CmbImpuestos->currentIndex();
    v.Iva = impuesto >= 0 && impuesto < IndiceImpuestos.size() ? IndiceImpuestos[impuesto] : 0;
    v.IVAConf = IVAConf;
    v.ChkAlmacen = ChkAlmacen->isChecked();
    const int almacen = CmbAlmacen->currentIndex();
    v.Almacen = almacen >= 0 && almacen < IndiceAlmacenes.size() ? IndiceAlmacenes[almacen] : 0;
    v.Label10Visible = !Label10->isHidden();
    v.Label8Visible = !Label8->isHidden();
    v.Label8 = Label8->text();
    v.DescuentoPProducto = DescuentoPProducto;
    v.TxtInfoExtra = c.infoExtra;
    v.TxtCuenta = c.digitosCuenta;
    v.CmbMedios = c.mercadotecnia;
    v.chkcredito = c.credito;
    if (c.plazo > 0) {
        const auto plazo =
            first(principal.cnn, QStringLiteral("SELECT Meses FROM Tbl_App_Plazos WHERE Id = :plazo"),
                  {{QStringLiteral("plazo"), c.plazo}});
        if (plazo)
            v.MesesPlazo = plazo->value(0).toInt();
    }
    v.TipoPagoCliente = TipoPagoCliente;
    v.ChkParcialidades = c.parcialidades;
    v.ChkBancos = c.bancos;
    v.CmbCuentas = c.cuenta;
    v.ChkSinNota = c.sinNota;
    v.ChkFactura = c.factura;
    v.Chk2daopcion = c.segundaOpcion;
    v.Remision = Remision;
    v.OrdenId = OrdenId;
    v.ExistenRecargas = ExistenRecargas;
    v.LblMonLabelVisible = !LblMonLabel->isHidden();
    v.IdentificadorMonedero = IdentificadorMonedero;
    v.DatosEVO = DatosEVO;
    v.MensajeEVO = MensajeEVO;
    v.DatosExtrasSiempre = DatosExtrasSiempre;

    TAccionesVenta a;
    a.AlGuardar = [this](const TVentaGuardada& g) { alGuardar(g); };
    a.AbrirCajon = [this] { TImpresionNota(principal).ImprimeCajon(); };
    a.ImprimirTicket = [this, credito = c.credito, segunda = c.segundaOpcion](const TVentaGuardada& g) {
        TOpcionesNota op;
        op.Credito = credito;
        op.SegundaImpresora = segunda;
        op.MensajeRPM = g.TextoRecarga;
        TImpresionNota(principal).ImprimeNota(g.Nota, op);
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

void TFrmVentas::Descuento(int) {}
void TFrmVentas::Ofertas(int) {}
void TFrmVentas::ProdGenerico() {}
void TFrmVentas::AcPrecioManualExecute() {}
void TFrmVentas::CargarRemision(int) {}
void TFrmVentas::MostrarProds(int) {}
void TFrmVentas::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    Edit4->hide();
    FrmBuscaProductos->Padre = buscador_.get();
    FrmBuscaProductos->ventana = 1;
    FrmBuscaProductos->Mostrar();
}

bool TFrmVentas::chkcreditoClick(bool encendido) {
    if (!encendido)
        return true;
    auto rehusar = [this](const char* texto) {
        dialogs().message(QString::fromUtf8(texto), platform::ui::Icon::Information);
        return false;
    };
    if (!principal.Activado(8))
        return rehusar("NO tienes el permiso de vender a crédito, gracias!");
    if (LblIdCliente->text().isEmpty()) {
        rehusar("Por favor, selecciona un cliente! Gracias!");
        return false;
    }
    const Params cliente{{QStringLiteral("cliente"), Cliente}};
    const auto deuda = first(principal.cnn,
                             QStringLiteral("SELECT SUM(Saldo) FROM Tbl_App_Credito WHERE Saldo > 0 AND Cliente = :cliente"),
                             cliente);
    const double adeudo = deuda ? deuda->value(0).toDouble() : 0;
    const auto fila = first(principal.cnn,
                            QStringLiteral("SELECT Credito, LimiteCredito FROM Tbl_App_Clientes WHERE Id = :cliente"),
                            cliente);
    const bool conCredito = fila && fila->value(0).toBool();
    const double limite = fila ? fila->value(1).toDouble() : 0;
    // What this sale leaves owed (cambio is negative while money is owed) joins the open debt.
    if (limite < adeudo + Total - (Total + caja->cambio))
        return rehusar("Con el total de esta nota, el cliente excede su límite de crédito, Gracias!");
    if (!conCredito)
        return rehusar("El cliente seleccionado, no cuenta con crédito! Gracias!");
    if (principal.ConfDiasCreditoV != 0) {
        const auto vencida = first(principal.cnn,
                                   QStringLiteral("SELECT FechaVencimiento FROM Tbl_App_Credito WHERE Cliente = :cliente "
                                                  "AND Pagado = :pagado ORDER BY FechaVencimiento LIMIT 1"),
                                   {{QStringLiteral("cliente"), Cliente}, {QStringLiteral("pagado"), false}});
        if (vencida && !vencida->value(0).isNull()) {
            const QVariant valor = vencida->value(0);
            const QDateTime vence = valor.typeId() == QMetaType::QDateTime
                                        ? valor.toDateTime()
                                        : QDateTime::fromString(valor.toString(), Qt::ISODateWithMs);
            const QDateTime ahora = platform::Clock::now();
            const qint64 dias = vence > ahora ? 0 : vence.secsTo(ahora) / 86400;
            if (dias > principal.ConfDiasCreditoV)
                return rehusar(
                    "El cliente tiene una nota vencida mas de lo permitido, no es posible venderle a crédito, Gracias!");
        }
    }
    if (caja->cambio > 0)
        return rehusar("Por favor asegurate de que has seleccionado un cliente y que hay saldo a deber, gracias!");
    return true;
}

void TFrmVentas::CmbPlazosChange(int indice) {
    const int plazo = caja->CmbPlazos->itemData(indice).toInt();
    const auto fila = first(principal.cnn,
                            QStringLiteral("SELECT Intereses, Enganche FROM Tbl_App_Plazos WHERE Id = :plazo"),
                            {{QStringLiteral("plazo"), plazo}});
    if (!fila)
        return;
    caja->totalconintereses = Total + fila->value(0).toDouble() / 100 * Total;
    caja->enganche = RedondeaDigitos(fila->value(1).toDouble() / 100 * caja->totalconintereses, 0);
    caja->TxtCantidadCobro->setText(QString::number(caja->enganche, 'f', 0));
    caja->BtnAceptar->setEnabled(true);
}

void TFrmVentas::ProtocoloBascula(double& peso) {
    // No scale reading yet: the cashier types the weight and the next entry takes it.
    peso = 0;
    ErrorEnBascula = true;
}
