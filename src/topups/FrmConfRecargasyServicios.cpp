/*
 * Builds and runs the settings window for top-ups and service payments: access data, balances and
 * payments, history, provider queries and extra connection settings. The constructor creates the
 * five tabs first, then fills them from recargas_ and from the two service slots held by
 * principal, and finally sets the activation box, which decides whether the tabs beyond the first
 * can be used. Button handlers pass their requests to recargas_ and show the outcome in a grid or
 * a dialog. Services are numbered 1 and 2, while the widget arrays use 0 and 1, so handlers
 * convert between them.
 */
#include "topups/FrmConfRecargasyServicios.h"

#include "platform/core/Clock.h"
#include "platform/net/NetError.h"
#include "platform/ui/Dialogs.h"
#include "shell/Enfoque.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "topups/Recargas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const kConfRecArticuloPagos = "https://www.quvo.example/ayuda/pagos-de-saldo-recargas";
// The text has accented letters in UTF-8, so it has to be decoded with fromUtf8; fromLatin1 would
// garble them.
const char* const kConfRecAviso =
    "NOTA IMPORTANTE: El servicio de pago de recargas electrónicas y servicios, son responsabilidad total de "
    "Tiempo Real Movil, y QUVO Vozeda NO tiene injerencia o responsabilidad alguna en cualquiera de las "
    "transacciones realizadas por medio de la función de Recargas y Servicios, ya que sólo somos el "
    "proveedor "
    "del medio de captura, envío y recepción de transacciones.";

// Setting Ids per slot: client, store, point of sale, clerk code.
constexpr int kConfRecIds[2][4] = {{183, 185, 187, 189}, {184, 186, 188, 190}};

QPushButton* confRecBoton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

// With digitos set, the pattern lets the user type digits or leave the box empty. It sets no
// length limit and does not filter setText, so code that turns the text into a number must still
// expect a failure.
QLineEdit* confRecCaja(QWidget* padre, const QString& nombre, bool digitos = false) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    if (digitos)
        t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), t));
    return t;
}

// Cells are read-only and one whole row is selected at a time, which lets BtnReintentarClick treat
// the current row as the chosen movement. The number of headings fixes the number of columns, and
// confRecFila fills them by position.
QTableWidget* confRecGrid(QWidget* padre, const char* nombre, const QStringList& columnas) {
    auto* g = new QTableWidget(0, static_cast<int>(columnas.size()), padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setHorizontalHeaderLabels(columnas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// Appends one row, matching values to columns by position. Surplus values are dropped; with too
// few, the remaining cells have no item and item() returns null for them. The table owns the items
// it is given.
void confRecFila(QTableWidget* g, const QStringList& valores) {
    const int f = g->rowCount();
    g->insertRow(f);
    for (int c = 0; c < valores.size() && c < g->columnCount(); ++c)
        g->setItem(f, c, new QTableWidgetItem(valores[c]));
}

} // namespace

// The form keeps a reference to recargas, which must outlive it. alCargar may be empty; it is
// called after the catalogue has been loaded.
TFrmConfRecargasyServicios::TFrmConfRecargasyServicios(TContexto& principal, TRecargas& recargas,
                                                       std::function<void()> alCargar)
    : TFrmModulo(principal), recargas_(recargas), alCargar_(std::move(alCargar)) {
    setObjectName(QStringLiteral("FrmConfRecargasyServicios"));
    setWindowTitle(QStringLiteral("Configuración Recargas y Servicios"));
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1);
    // The tabs are built before anything is filled, because the code below writes straight into
    // the widgets they create.
    crearGeneral();
    crearSaldos();
    crearHistorial();
    crearConsultas();
    crearExtras();
    ColorearEnfoques(this);

    // The carrier lists are filled once, with each row's slot.
    for (const TCarrierRecarga& c : recargas_.Carriers()) {
        CmbProveedor->addItem(c.Nombre);
        CmbProveedorConsulta->addItem(c.Nombre);
        IndiceProveedores << c.Service;
    }
    // Qt selects the first item added to an empty combo box, so the choice is cleared here. The
    // user then has to pick a provider, and the handlers test for an index below 0.
    CmbProveedor->setCurrentIndex(-1);
    CmbProveedorConsulta->setCurrentIndex(-1);
    const QDate hoy = platform::Clock::today();
    for (QDateEdit* d : {DtpFecha, DtpDe, DtpA})
        d->setDate(hoy);
    BtnActualizarClick();
    llenarPagos();
    llenarExtras();
    // Service numbers start at 1, so boxes at index 0 show slot 1 and those at index 1 show slot
    // 2. The hidden group of slot 1 is filled as well.
    for (int i = 0; i < 2; ++i) {
        const TRanuraRecargas r = RanuraRecargas(principal, i + 1);
        TxtClienteId[i]->setText(r.ClienteId);
        TxtTiendaId[i]->setText(r.TiendaId);
        TxtPDVId[i]->setText(r.PDVId);
        TxtCajeroCodigo[i]->setText(r.CajeroCodigo);
    }
    // Connected before setChecked below, so that a stored "1" passes through ChkActivarClick. A
    // box that stays unticked emits no toggled signal, which is why the pages are first switched
    // off explicitly.
    connect(ChkActivar, &QCheckBox::toggled, this, [this](bool b) { ChkActivarClick(b); });
    paginasActivas(false);
    // Ticking it runs the switch: the notice shows every time the window opens with it on.
    ChkActivar->setChecked(principal.ConfRecargas == QLatin1String("1"));
    PageControl1->setCurrentWidget(TabGeneral);
    Mostrar(false);
}

void TFrmConfRecargasyServicios::crearGeneral() {
    TabGeneral = new QWidget;
    TabGeneral->setObjectName(QStringLiteral("TabGeneral"));
    PageControl1->addTab(TabGeneral, QStringLiteral("General"));
    auto* l = new QVBoxLayout(TabGeneral);
    // Builds the access group of one slot; i is the array index, so i = 1 creates the boxes whose
    // names end in 2. The slot's four boxes and two buttons are stored in the member arrays for
    // the handlers to use.
    const auto grupo = [&](int i, const QString& titulo, const QString& guardar, const QString& cambiar) {
        auto* g = new QGroupBox(titulo, TabGeneral);
        auto* f = new QFormLayout(g);
        const QString n = QString::number(i + 1);
        TxtClienteId[i] = confRecCaja(g, QStringLiteral("TxtClienteIdServ") + n, true);
        TxtTiendaId[i] = confRecCaja(g, QStringLiteral("TxtTiendaIdServ") + n, true);
        TxtPDVId[i] = confRecCaja(g, QStringLiteral("TxtPDVIdServ") + n, true);
        TxtCajeroCodigo[i] = confRecCaja(g, QStringLiteral("TxtCajeroCodigoServ") + n);
        // The clerk code works as a password, so the typed characters are masked.
        TxtCajeroCodigo[i]->setEchoMode(QLineEdit::Password);
        f->addRow(QStringLiteral("Id de Cliente:"), TxtClienteId[i]);
        f->addRow(QStringLiteral("Id de Sucursal:"), TxtTiendaId[i]);
        f->addRow(QStringLiteral("Id de Caja:"), TxtPDVId[i]);
        f->addRow(QStringLiteral("Codigo Cajero:"), TxtCajeroCodigo[i]);
        BtnGuardarValidar[i] = new QPushButton(guardar, g);
        BtnGuardarValidar[i]->setObjectName(QStringLiteral("BtnGuardarValidarServ") + n);
        BtnCambiarCodigo[i] = new QPushButton(cambiar, g);
        BtnCambiarCodigo[i]->setObjectName(QStringLiteral("BtnCambiarCodigoServ") + n);
        f->addRow(BtnGuardarValidar[i]);
        f->addRow(BtnCambiarCodigo[i]);
        // The index is captured by value because the click comes long after this function has
        // returned, when its locals are gone. Adding 1 turns the index into the service number
        // that the handlers expect.
        connect(BtnGuardarValidar[i], &QPushButton::clicked, this, [this, i] { GuardarYValidar(i + 1); });
        connect(BtnCambiarCodigo[i], &QPushButton::clicked, this, [this, i] { CambiarCodigo(i + 1); });
        l->addWidget(g);
        return g;
    };
    // Slot 2 is built first and so stands on top. Slot 1 is built too and then hidden: its widgets
    // must exist, since the constructor and FormActivate go through both indexes.
    grupo(1, QStringLiteral("Datos de Acceso"), QStringLiteral("Guardar y Validar"),
          QStringLiteral("Cambiar Código de Cajero"));
    GrpServ1 = grupo(0, QStringLiteral("Tiempo Real Movil"), QStringLiteral("Guardar y validar"),
                     QStringLiteral("Cambiar Código Cajero"));
    GrpServ1->setObjectName(QStringLiteral("GrpServ1"));
    GrpServ1->hide();
    ChkActivar = new QCheckBox(QStringLiteral("Activar Recargas y Pagos de Servicios"), TabGeneral);
    ChkActivar->setObjectName(QStringLiteral("ChkActivar"));
    l->addWidget(ChkActivar);
    BtnCargar = confRecBoton(TabGeneral, "BtnCargar", QStringLiteral("Cargar Proveedores y Productos"));
    l->addWidget(BtnCargar);
    l->addStretch();
    connect(BtnCargar, &QPushButton::clicked, this, [this] { BtnCargarClick(); });
}

void TFrmConfRecargasyServicios::crearSaldos() {
    TabSaldos = new QWidget;
    TabSaldos->setObjectName(QStringLiteral("TabSaldos"));
    PageControl1->addTab(TabSaldos, QStringLiteral("Saldos y Pagos"));
    auto* l = new QVBoxLayout(TabSaldos);
    auto* saldos = new QGroupBox(QStringLiteral("Saldos"), TabSaldos);
    auto* ls = new QVBoxLayout(saldos);
    // The column order must match the row put together in BtnObtenerSaldosClick. Column 3 carries
    // the carrier's Id and is hidden from the user.
    GrdSaldos = confRecGrid(saldos, "GrdSaldos",
                            {QString(), QStringLiteral("Proveedor"), QStringLiteral("Saldo"),
                             QStringLiteral("Id"), QStringLiteral("Proveedores")});
    GrdSaldos->setColumnHidden(3, true);
    BtnObtenerSaldos = confRecBoton(saldos, "BtnObtenerSaldos", QStringLiteral("Obtener Saldos"));
    LblInstrucciones = new QLabel(
        QStringLiteral("<a href=\"%1\">IMPORTANTE: Instrucciones para realizar los pagos, DA CLICK AQUI</a>")
            .arg(QString::fromLatin1(kConfRecArticuloPagos)),
        saldos);
    LblInstrucciones->setObjectName(QStringLiteral("LblInstrucciones"));
    // A QLabel does not open links by itself unless told to; it emits linkActivated, and the
    // address is handed to the system's browser here.
    connect(LblInstrucciones, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    ls->addWidget(GrdSaldos);
    ls->addWidget(BtnObtenerSaldos);
    ls->addWidget(LblInstrucciones);
    l->addWidget(saldos);

    auto* pagos = new QGroupBox(QStringLiteral("Pagos"), TabSaldos);
    auto* f = new QFormLayout(pagos);
    TxtMontoPago = confRecCaja(pagos, QStringLiteral("TxtMontoPago"));
    CmbBanco = new QComboBox(pagos);
    CmbBanco->setObjectName(QStringLiteral("CmbBanco"));
    TxtFolio = confRecCaja(pagos, QStringLiteral("TxtFolio"));
    DtpFecha = new QDateEdit(pagos);
    DtpFecha->setObjectName(QStringLiteral("DtpFecha"));
    DtpFecha->setCalendarPopup(true);
    // Digits only, but the length is not limited to the four that the label asks for.
    TxtCuenta = confRecCaja(pagos, QStringLiteral("TxtCuenta"), true);
    CmbMetodo = new QComboBox(pagos);
    CmbMetodo->setObjectName(QStringLiteral("CmbMetodo"));
    CmbProveedor = new QComboBox(pagos);
    CmbProveedor->setObjectName(QStringLiteral("CmbProveedor"));
    f->addRow(QStringLiteral("Monto"), TxtMontoPago);
    f->addRow(QStringLiteral("Banco"), CmbBanco);
    f->addRow(QStringLiteral("Folio Referencia"), TxtFolio);
    f->addRow(QStringLiteral("Fecha"), DtpFecha);
    f->addRow(QStringLiteral("4 últimos numeros cuenta"), TxtCuenta);
    f->addRow(QStringLiteral("Método de Pago"), CmbMetodo);
    f->addRow(QStringLiteral("Proveedor al que se le esta haciendo el pago"), CmbProveedor);
    BtnObtenerBancos = confRecBoton(pagos, "BtnObtenerBancos",
                                    QStringLiteral("Obtener Bancos y Métodos de Pago Disponibles"));
    BtnEnviar = confRecBoton(pagos, "BtnEnviar", QStringLiteral("Enviar"));
    f->addRow(BtnObtenerBancos);
    f->addRow(BtnEnviar);
    l->addWidget(pagos);
    // Eight columns in the order that llenarPagos fills them; a column moved here has to move
    // there too.
    GrdPagos = confRecGrid(TabSaldos, "GrdPagos",
                           {QStringLiteral("Proveedor"), QStringLiteral("Monto"), QStringLiteral("Banco"),
                            QStringLiteral("Folio"), QStringLiteral("Fecha"), QStringLiteral("Cuenta"),
                            QStringLiteral("Método"), QStringLiteral("Mensaje Status")});
    l->addWidget(GrdPagos);
    connect(BtnObtenerSaldos, &QPushButton::clicked, this, [this] { BtnObtenerSaldosClick(); });
    connect(BtnObtenerBancos, &QPushButton::clicked, this, [this] { BtnObtenerBancosClick(); });
    connect(BtnEnviar, &QPushButton::clicked, this, [this] { BtnEnviarClick(); });
}

void TFrmConfRecargasyServicios::crearHistorial() {
    TabHistorial = new QWidget;
    TabHistorial->setObjectName(QStringLiteral("TabHistorial"));
    PageControl1->addTab(TabHistorial, QStringLiteral("Historial"));
    auto* l = new QVBoxLayout(TabHistorial);
    // The Id must stay in column 0, because BtnReintentarClick reads it back from that cell to
    // know which movement to retry.
    GrdHistorial =
        confRecGrid(TabHistorial, "GrdHistorial",
                    {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Referencia"),
                     QStringLiteral("Monto"), QStringLiteral("Usuario"), QStringLiteral("Nota"),
                     QStringLiteral("Respuesta RPM"), QStringLiteral("No. Autorización Proveedor"),
                     QStringLiteral("Fecha Transacción"), QStringLiteral("Id de Transacción RPM")});
    l->addWidget(GrdHistorial);
    auto* b = new QHBoxLayout;
    BtnActualizar = confRecBoton(TabHistorial, "BtnActualizar", QStringLiteral("Actualizar"));
    BtnReintentar = confRecBoton(TabHistorial, "BtnReintentar", QStringLiteral("Reintentar"));
    b->addWidget(BtnActualizar);
    b->addWidget(BtnReintentar);
    b->addStretch();
    l->addLayout(b);
    connect(BtnActualizar, &QPushButton::clicked, this, [this] { BtnActualizarClick(); });
    connect(BtnReintentar, &QPushButton::clicked, this, [this] { BtnReintentarClick(); });
}

void TFrmConfRecargasyServicios::crearConsultas() {
    TabConsultas = new QWidget;
    TabConsultas->setObjectName(QStringLiteral("TabConsultas"));
    PageControl1->addTab(TabConsultas, QStringLiteral("Consultas RPM"));
    auto* l = new QVBoxLayout(TabConsultas);
    auto* f = new QHBoxLayout;
    DtpDe = new QDateEdit(TabConsultas);
    DtpDe->setObjectName(QStringLiteral("DtpDe"));
    DtpA = new QDateEdit(TabConsultas);
    DtpA->setObjectName(QStringLiteral("DtpA"));
    CmbProveedorConsulta = new QComboBox(TabConsultas);
    CmbProveedorConsulta->setObjectName(QStringLiteral("CmbProveedorConsulta"));
    BtnObtener = confRecBoton(TabConsultas, "BtnObtener", QStringLiteral("Obtener"));
    f->addWidget(new QLabel(QStringLiteral("De:"), TabConsultas));
    f->addWidget(DtpDe);
    f->addWidget(new QLabel(QStringLiteral("A:"), TabConsultas));
    f->addWidget(DtpA);
    f->addWidget(new QLabel(QStringLiteral("Proveedor:"), TabConsultas));
    f->addWidget(CmbProveedorConsulta, 1);
    f->addWidget(BtnObtener);
    l->addLayout(f);
    // Eighteen columns, filled by position in BtnObtenerClick. The first has no heading and gets
    // an empty text in each row, so the transaction Id is in column 1.
    GrdConsultas = confRecGrid(
        TabConsultas, "GrdConsultas",
        {QString(), QStringLiteral("Id Transacción"), QStringLiteral("Id Cliente"), QStringLiteral("Id Caja"),
         QStringLiteral("Fecha"), QStringLiteral("Producto"), QStringLiteral("Proveedor"),
         QStringLiteral("Monto"), QStringLiteral("Autorización"), QStringLiteral("Código Respuesta"),
         QStringLiteral("Mensaje Respuesta"), QStringLiteral("Id Movimiento"), QStringLiteral("Referencia 1"),
         QStringLiteral("Referencia 2"), QStringLiteral("Referencia 3"), QStringLiteral("Nombre Sucursal"),
         QStringLiteral("Nombre Cajero"), QStringLiteral("Apellido Cajero")});
    l->addWidget(GrdConsultas);
    connect(BtnObtener, &QPushButton::clicked, this, [this] { BtnObtenerClick(); });
}

void TFrmConfRecargasyServicios::crearExtras() {
    TabExtras = new QWidget;
    TabExtras->setObjectName(QStringLiteral("TabExtras"));
    PageControl1->addTab(TabExtras, QStringLiteral("Configuraciones Extras"));
    auto* l = new QVBoxLayout(TabExtras);
    auto* nota = new QHBoxLayout;
    auto* negrita = new QLabel(QStringLiteral("NOTA IMPORTANTE: "), TabExtras);
    negrita->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* texto =
        new QLabel(QStringLiteral("Las configuraciones de esta sección, no deben de modificarse a menos "
                                  "que el personal de QUVO Vozeda o RPM lo indique."),
                   TabExtras);
    texto->setWordWrap(true);
    nota->addWidget(negrita);
    nota->addWidget(texto, 1);
    l->addLayout(nota);
    BtnMostrar = confRecBoton(TabExtras, "BtnMostrar", QStringLiteral("Mostrar Configuraciones..."));
    l->addWidget(BtnMostrar, 0, Qt::AlignLeft);
    PnlExtras = new QWidget(TabExtras);
    PnlExtras->setObjectName(QStringLiteral("PnlExtras"));
    auto* f = new QFormLayout(PnlExtras);
    const char* nombres[2] = {"Tiempo Real Movil", "Cedix Virtual"};
    // Counts down so that the rows of slot 2 come first in the form. The object names still follow
    // the service number: index 1 gives TxtUrlServ2.
    for (int i = 1; i >= 0; --i) {
        const QString n = QString::number(i + 1);
        TxtUrl[i] = confRecCaja(PnlExtras, QStringLiteral("TxtUrlServ") + n);
        TxtTimeOut[i] = confRecCaja(PnlExtras, QStringLiteral("TxtTimeOutServ") + n, true);
        TxtWSDL[i] = confRecCaja(PnlExtras, QStringLiteral("TxtWSDLServ") + n);
        f->addRow(QStringLiteral("URL ") + QString::fromLatin1(nombres[i]), TxtUrl[i]);
        f->addRow(QStringLiteral("Timeout"), TxtTimeOut[i]);
        f->addRow(QStringLiteral("WSDL ") + QString::fromLatin1(nombres[i]), TxtWSDL[i]);
    }
    // Hides the three rows of slot 1 together with their labels. The boxes keep working behind the
    // scenes: llenarExtras loads them and BtnGuardarExtrasClick writes them back.
    for (QLineEdit* t : {TxtUrl[0], TxtTimeOut[0], TxtWSDL[0]})
        f->setRowVisible(t, false);
    auto* b = new QHBoxLayout;
    BtnGuardarExtras = confRecBoton(PnlExtras, "BtnGuardarExtras", QStringLiteral("Guardar"));
    BtnCancelarExtras = confRecBoton(PnlExtras, "BtnCancelarExtras", QStringLiteral("Cancelar"));
    b->addWidget(BtnGuardarExtras);
    b->addWidget(BtnCancelarExtras);
    f->addRow(b);
    // The panel starts hidden and appears when BtnMostrar is pressed, so the note above is seen
    // before the settings are.
    PnlExtras->hide();
    l->addWidget(PnlExtras);
    l->addStretch();
    connect(BtnMostrar, &QPushButton::clicked, PnlExtras, &QWidget::show);
    connect(BtnGuardarExtras, &QPushButton::clicked, this, [this] { BtnGuardarExtrasClick(); });
    connect(BtnCancelarExtras, &QPushButton::clicked, this, [this] { BtnCancelarExtrasClick(); });
}

// Enables each of these controls according to the user's permission for its module, for both slots
// where there is a pair. The tabs are worked out again at the end, since they depend on
// permissions and on the activation box together.
void TFrmConfRecargasyServicios::FormActivate() {
    const auto permitir = [this](QWidget* w, TModulo m) { w->setEnabled(principal.Activado(m)); };
    permitir(ChkActivar, ModRecargasActivar);
    for (int i = 0; i < 2; ++i) {
        permitir(BtnGuardarValidar[i], ModRecargasGuardarYValidar);
        permitir(BtnCambiarCodigo[i], ModRecargasCambiarCodigoDeCajero);
    }
    permitir(BtnCargar, ModRecargasCargarProveedoresYProductos);
    permitir(BtnObtenerSaldos, ModRecargasObtenerSaldos);
    permitir(BtnEnviar, ModRecargasEnviarPago);
    permitir(BtnReintentar, ModRecargasReintentar);
    paginasActivas(ChkActivar->isChecked());
}

// A tab is enabled when its module is permitted and, except for the General tab, when the service
// is active. General is exempt because it holds the activation box: locking it with the others
// would leave no way to switch the service on.
void TFrmConfRecargasyServicios::paginasActivas(bool activas) {
    const std::pair<QWidget*, TModulo> paginas[] = {{TabGeneral, ModRecargasGeneral},
                                                    {TabSaldos, ModRecargasSaldosYPagos},
                                                    {TabHistorial, ModRecargasHistorial},
                                                    {TabConsultas, ModRecargasConsultasRPM},
                                                    {TabExtras, ModRecargasConfiguracionesExtras}};
    for (const auto& [pagina, modulo] : paginas)
        PageControl1->setTabEnabled(PageControl1->indexOf(pagina),
                                    principal.Activado(modulo) && (pagina == TabGeneral || activas));
}

void TFrmConfRecargasyServicios::ChkActivarClick(bool activo) {
    // Setting 182 holds the switch as "1" or "0". The constructor ticks the box only for exactly
    // "1".
    recargas_.GuardarConf(182, activo ? QStringLiteral("1") : QStringLiteral("0"));
    paginasActivas(activo);
    if (activo)
        platform::ui::dialogs().message(QString::fromUtf8(kConfRecAviso));
}

// Checks the typed access data with the provider and then stores it. A blank client Id means that
// the service is given up: the check is skipped and the boxes are stored as they stand. Leaving
// early, on refused data or a number that cannot be converted, stores nothing.
void TFrmConfRecargasyServicios::GuardarYValidar(int servicio) {
    auto& dlg = platform::ui::dialogs();
    const int i = servicio == 1 ? 0 : 1;
    const bool conCliente = !TxtClienteId[i]->text().trimmed().isEmpty();
    if (conCliente) {
        try {
            // Members in braces are evaluated from left to right, so if several numbers are wrong,
            // the message is about the first: client, then store, then point of sale.
            const Credentials c{EnteroRecargas(TxtClienteId[i]->text()),
                                EnteroRecargas(TxtTiendaId[i]->text()), EnteroRecargas(TxtPDVId[i]->text()),
                                TxtCajeroCodigo[i]->text()};
            if (!recargas_.ValidaCredenciales(c, servicio)) {
                dlg.message(QStringLiteral("Credenciales NO Válidas! No se guardó la información."),
                            platform::ui::Icon::Warning);
                return;
            }
        } catch (const TErrorConversion& e) {
            dlg.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
            return;
        }
    }
    // The order of the boxes must match the columns of kConfRecIds. For service 1 the client Id
    // goes to setting 183 and the clerk code to 189; for service 2 they go to 184 and 190.
    const QLineEdit* cajas[4] = {TxtClienteId[i], TxtTiendaId[i], TxtPDVId[i], TxtCajeroCodigo[i]};
    for (int k = 0; k < 4; ++k)
        recargas_.GuardarConf(kConfRecIds[i][k], cajas[k]->text());
    dlg.message(conCliente
                    ? QStringLiteral("Credenciales Válidas y Guardadas")
                    : QStringLiteral("Las credenciales han sido eliminadas y ya no se usará el servicio, "
                                     "gracias!"));
}

// Asks for the old code and twice for the new one, has the provider change it, and then stores it
// and validates the slot. The steps keep this order so that nothing is stored locally until the
// provider has accepted the change.
void TFrmConfRecargasyServicios::CambiarCodigo(int servicio) {
    auto& dlg = platform::ui::dialogs();
    const QString titulo = QStringLiteral("Cambio de contraseña");
    QStringList respuestas;
    for (const char* pregunta :
         {"Contraseña Anterior:", "Contraseña Nueva:", "Captura de nuevo la contraseña nueva:"}) {
        const auto r = dlg.input(titulo, QString::fromUtf8(pregunta), {}, true);
        // Cancelling or leaving an answer empty ends the change without a message. After the loop
        // there are exactly three answers: old, new and repeated new.
        if (!r || r->isEmpty())
            return;
        respuestas << *r;
    }
    if (respuestas[1] != respuestas[2]) {
        dlg.message(QStringLiteral("Las contraseñas no coinciden, intenta de nuevo por favor"));
        return;
    }
    const int i = servicio == 1 ? 0 : 1;
    // The client and store come from the slot's settings, not from the boxes, so edits not yet
    // saved on the form do not affect the change.
    const TRanuraRecargas r = RanuraRecargas(principal, servicio);
    bool cambiado = false;
    try {
        cambiado = recargas_.CambiaCodigo(EnteroRecargas(r.ClienteId), EnteroRecargas(r.TiendaId),
                                          respuestas[0], respuestas[1], servicio);
    } catch (const std::exception& e) {
        dlg.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return;
    }
    if (!cambiado) {
        dlg.message(
            QStringLiteral("El código NO se guardo correctamente, por favor inténtalo de nuevo, gracias!"));
        return;
    }
    // The box must hold the new code before GuardarYValidar runs, because that method reads its
    // credentials from the boxes and would otherwise validate the old code.
    TxtCajeroCodigo[i]->setText(respuestas[1]);
    // The provider already holds the new code: it is kept even if the validation below fails.
    recargas_.GuardarConf(kConfRecIds[i][3], respuestas[1]);
    dlg.message(QStringLiteral("El código ha sido cambiado correctamente"));
    GuardarYValidar(servicio);
}

void TFrmConfRecargasyServicios::BtnCargarClick() {
    recargas_.CargarCatalogo(2);
    // The callback runs after the catalogue call, so it can work with the new data. The test is
    // needed because calling an empty std::function throws.
    if (alCargar_)
        alCargar_();
}

void TFrmConfRecargasyServicios::BtnObtenerSaldosClick() {
    GrdSaldos->setRowCount(0);
    for (int servicio : {1, 2}) {
        // A slot without a client Id is not in use and is not asked for balances.
        if (RanuraRecargas(principal, servicio).ClienteId.isEmpty())
            continue;
        // Each service has its own try, so a failure in one still lets the balances of the other
        // appear. If both fail, the message is shown twice.
        try {
            for (const TSaldoRecarga& s : recargas_.ObtenerSaldos(servicio))
                confRecFila(GrdSaldos, {QString(), s.ProviderName, TextoMoneda(s.Balance),
                                        QString::number(s.CarrierId), s.Carriers});
        } catch (const std::exception&) {
            platform::ui::dialogs().message(
                QStringLiteral(
                    "Error al mosmento de obtener los saldos, favor de checar la conexión de red e "
                    "intentarlo de nuevo, gracias!"),
                platform::ui::Icon::Warning);
        }
    }
}

// Fetches the banks and payment methods that BtnEnviarClick requires, puts them in the combo boxes
// and shows them in a message. On an exception, or when the call returns false, the combo boxes
// keep their earlier entries.
void TFrmConfRecargasyServicios::BtnObtenerBancosClick() {
    QStringList bancos, metodos;
    try {
        if (recargas_.ObtenerBancosymetodospago(bancos, metodos)) {
            CmbBanco->clear();
            CmbBanco->addItems(bancos);
            CmbMetodo->clear();
            CmbMetodo->addItems(metodos);
        }
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return;
    }
    // Banks A and B with method X give "A, B,  -- X, ". With both lists empty the text would be
    // just the separator, so an empty message is passed instead.
    QString texto;
    for (const QString& b : bancos)
        texto += b + QStringLiteral(", ");
    texto += QStringLiteral(" -- ");
    for (const QString& m : metodos)
        texto += m + QStringLiteral(", ");
    platform::ui::dialogs().message(bancos.isEmpty() && metodos.isEmpty() ? QString() : texto);
}

void TFrmConfRecargasyServicios::BtnEnviarClick() {
    auto& dlg = platform::ui::dialogs();
    // An index of -1 gives an empty text, so this also catches combo boxes never filled or cleared
    // after an earlier payment. Amount, folio and account are not checked here.
    if (CmbBanco->currentText().trimmed().isEmpty() || CmbMetodo->currentText().trimmed().isEmpty() ||
        CmbProveedor->currentIndex() < 0 || CmbProveedor->currentText().trimmed().isEmpty()) {
        dlg.message(
            QStringLiteral("Por favor seleccionar un proveedor del listado superior con los saldos, además "
                           "el banco y método de pago, si el listado de estos últimos está en blanco, da "
                           "click en el botón Obtener Bancos y Métodos de pago, gracias!"));
        return;
    }
    TPagoRecarga p;
    // The amount travels as typed. If it cannot be read as a number, that surfaces as
    // TErrorConversion below, and the boxes keep their contents for the user to correct.
    p.Monto = TxtMontoPago->text();
    p.Banco = CmbBanco->currentText();
    p.Folio = TxtFolio->text();
    p.Fecha = DtpFecha->date().startOfDay();
    p.Cuenta = TxtCuenta->text();
    p.MetodoPago = CmbMetodo->currentText();
    p.Proveedor = CmbProveedor->currentText();
    // Translates the position in the list to a service number. Any value other than 1 counts as
    // service 2.
    p.Servicio = IndiceProveedores.value(CmbProveedor->currentIndex()) == 1 ? 1 : 2;
    try {
        recargas_.EnviarPago(p);
    } catch (const TErrorConversion& e) {
        dlg.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return;
    }
    // Reached only when the payment call did not throw. Clearing the combo boxes also means that a
    // second click on the button stops at the check above instead of sending the same payment
    // again.
    llenarPagos();
    TxtMontoPago->clear();
    TxtFolio->clear();
    TxtCuenta->clear();
    CmbBanco->setCurrentIndex(-1);
    CmbMetodo->setCurrentIndex(-1);
    CmbProveedor->setCurrentIndex(-1);
}

// Rebuilds the grid from the stored payments. Each row must bring at least eight values in the
// order of the headings: position 1 is read as a number for the amount and position 4 as a date,
// shown without its time.
void TFrmConfRecargasyServicios::llenarPagos() {
    GrdPagos->setRowCount(0);
    for (const QVariantList& r : recargas_.HistorialPagos())
        confRecFila(GrdPagos, {r[0].toString(), TextoMoneda(r[1].toDouble()), r[2].toString(),
                               r[3].toString(), r[4].toDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                               r[5].toString(), r[6].toString(), r[7].toString()});
}

// Reloads the whole history. An absent note leaves its cell blank, whereas a note of 0 is shown as
// "0"; a transaction Id of 0 is left blank.
void TFrmConfRecargasyServicios::BtnActualizarClick() {
    GrdHistorial->setRowCount(0);
    for (const TMovimientoLog& m : recargas_.Historial())
        confRecFila(GrdHistorial, {QString::number(m.Id), m.Nombre, m.ReferenciaCover, TextoMoneda(m.Monto),
                                   m.NomUsuario, m.Nota ? QString::number(*m.Nota) : QString(),
                                   m.ResponseMessage, m.ProviderAuthorization,
                                   m.TransactionDate.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                   m.TransactionId ? QString::number(m.TransactionId) : QString()});
}

void TFrmConfRecargasyServicios::BtnReintentarClick() {
    const int fila = GrdHistorial->currentRow();
    // Without a selected row, or with no item in the Id cell, there is nothing to retry.
    if (fila < 0 || !GrdHistorial->item(fila, 0))
        return;
    try {
        recargas_.Reintentar(LeeEnteroCaja(GrdHistorial->item(fila, 0)->text()).value_or(0));
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    // Refreshes after a failure as well, so the grid shows what is stored now and not what was
    // there before the attempt. The refresh empties the grid and loses the selection, which is
    // then restored by row position, not by Id, if that row still exists.
    BtnActualizarClick();
    if (fila < GrdHistorial->rowCount())
        GrdHistorial->selectRow(fila);
}

void TFrmConfRecargasyServicios::BtnObtenerClick() {
    const int i = CmbProveedorConsulta->currentIndex();
    if (i < 0)
        return;
    // Cleared before the query, so a failed one leaves an empty grid and not the results of an
    // earlier search.
    GrdConsultas->setRowCount(0);
    try {
        // The provider's position gives the service as in BtnEnviarClick: 1 stays 1, the rest
        // become 2. The amount is written with up to 15 significant digits and no padding, so
        // 100.50 appears as 100.5, unlike the money format of the other grids.
        for (const TransactionsSales& t : recargas_.ConsultarMovimientos(
                 DtpDe->date(), DtpA->date(), IndiceProveedores.value(i) == 1 ? 1 : 2))
            confRecFila(GrdConsultas,
                        {QString(), QString::number(t.TransactionId), QString::number(t.ClientId),
                         QString::number(t.PosId), t.TransactionDate, t.ProductName, t.CarrierName,
                         QString::number(t.Amount, 'g', 15), t.Authorization, t.ResponseCode,
                         t.InternalResponseMessage, QString::number(t.POSTransactionId), t.Reference1,
                         t.Reference2, t.Reference3, t.StoreName, t.CashierFirsName, t.CashierLastName});
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
}

// Loads URL, timeout and WSDL of both slots from the settings held by principal. It serves the
// first filling of the window and also the cancel button, which uses it to overwrite unsaved
// edits.
void TFrmConfRecargasyServicios::llenarExtras() {
    for (int i = 0; i < 2; ++i) {
        const TRanuraRecargas r = RanuraRecargas(principal, i + 1);
        TxtUrl[i]->setText(r.Url);
        TxtTimeOut[i]->setText(r.TimeOut);
        TxtWSDL[i]->setText(r.WSDL);
    }
}

void TFrmConfRecargasyServicios::BtnGuardarExtrasClick() {
    // For each kind of value the lower Id belongs to slot 1 and the next to slot 2: 191 and 192
    // are the URLs, 193 and 194 the timeouts, 195 and 196 the WSDLs. Slot 1 is written as well,
    // although its rows are hidden. The texts are stored as typed, with no check here.
    const std::pair<int, QLineEdit*> valores[] = {{191, TxtUrl[0]},     {192, TxtUrl[1]},
                                                  {193, TxtTimeOut[0]}, {194, TxtTimeOut[1]},
                                                  {195, TxtWSDL[0]},    {196, TxtWSDL[1]}};
    for (const auto& [id, caja] : valores)
        recargas_.GuardarConf(id, caja->text());
    platform::ui::dialogs().message(QStringLiteral("Datos Guardados correctamente!"));
}

void TFrmConfRecargasyServicios::BtnCancelarExtrasClick() {
    // Refilled before hiding, so the panel shows the settings in force, not the abandoned edits,
    // when it is opened again.
    llenarExtras();
    PnlExtras->hide();
    platform::ui::dialogs().message(QStringLiteral("Datos Restaurados!"));
}
