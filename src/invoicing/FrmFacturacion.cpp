#include "invoicing/FrmFacturacion.h"

#include "invoicing/CancelacionFactura.h"
#include "invoicing/CatalogosFactura.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/CorreoFactura.h"
#include "invoicing/FacElectronica.h"
#include "invoicing/FrmCancelacionFactura.h"
#include "invoicing/FrmComplementoINE.h"
#include "invoicing/FrmFacturacionAutomatica.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/ReimpresionFactura.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbradoPagos.h"
#include "platform/core/Clock.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/CajasCifras.h"
#include "shell/Controles.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Login.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

QPointer<TFrmFacturacion> FrmFacturacion;

namespace {

// What issuing needs from the invoicing settings, as a message naming each missing piece and
// where it is set; empty when nothing is missing.
QString FaltaParaFacturar(TContexto& ctx) {
    const TConfigFactura c = LeeConfigFactura(ctx);
    // Without the 4.0 mode the invoice kind chooses: 3 the provider's remote generation, 5 the 3.2
    // invoice sealed here.
    const bool remota = !c.Facturacion40 && ctx.ConfTipoFactura == 3;
    const bool fel32 = !c.Facturacion40 && ctx.ConfTipoFactura == 5;
    const QString donde =
        remota
            ? QStringLiteral("Configuraciones, \"Configuración de Facturación\", \"CFDi Conexión Remota FEL "
                             "(Sólo versión 3.2)\"")
            : QStringLiteral("Configuraciones, \"Configuración de Facturación\", \"CFDi Timbrado FEL\", "
                             "\"Configuración...\"");
    if (!c.Facturacion40 && !remota && !fel32)
        return QStringLiteral("La facturación está desactivada: actívala con \"Facturación 4.0\" en ") +
               donde + QStringLiteral(", gracias!");
    QStringList faltan;
    const auto archivo = [](const QString& ruta) {
        return !ruta.trimmed().isEmpty() && QFileInfo(ruta).isFile();
    };
    if (remota) {
        if (c.RFC.trimmed().isEmpty() || c.Cuenta.trimmed().isEmpty() || c.Password.isEmpty())
            faltan << QStringLiteral("el RFC, la cuenta y el password de la conexión remota");
        if (c.DireccionFEL.trimmed().isEmpty())
            faltan << QStringLiteral("la dirección del servicio del proveedor");
    } else {
        if (!archivo(c.Certificado))
            faltan << QStringLiteral("el certificado (.cer) del emisor");
        if (!archivo(c.Llave))
            faltan << QStringLiteral("la llave privada (.key)");
        if (c.ClaveLlave.isEmpty())
            faltan << QStringLiteral("la clave de la llave privada");
        // The 3.2 invoice is stamped by the provider's 3.2 service, never by the cloud.
        const bool nube = c.Nube && !fel32;
        if (nube ? c.Token.trimmed().isEmpty() : c.Cuenta.trimmed().isEmpty() || c.Password.isEmpty())
            faltan << (nube ? QStringLiteral("el token de la nube del proveedor de timbrado")
                            : QStringLiteral("el usuario y el password del proveedor de timbrado"));
    }
    if (faltan.isEmpty())
        return {};
    return QStringLiteral("Para timbrar falta ") + faltan.join(QStringLiteral(", ")) +
           QStringLiteral(". Se captura en ") + donde + QStringLiteral(", gracias!");
}

QString fechaCorta(const QDateTime& v) {
    return QLocale(QLocale::Spanish, QLocale::Mexico).toString(v, QStringLiteral("dd-MMM-yy HH:mm"));
}

const char* const kCorreoFallido =
    "No se pudo enviar el correo electrónico automáticamente, favor de checar su configuraciónde correo "
    "electrónico o consulte su proveedor de correo electrónico";

// What each entry of the invoice lists keeps besides its text.
constexpr int kFolio = Qt::UserRole, kCancelada = Qt::UserRole + 1, kSerie = Qt::UserRole + 2;

// The notes an entry of each list stands for, in the list's order.
std::vector<int> notasDe(const QListWidget* l) {
    std::vector<int> r;
    for (int i = 0; i < l->count(); ++i)
        r.push_back(static_cast<int>(IdElemento(l->item(i))));
    return r;
}

void llenaClaves(QComboBox* c, const TListaClaves& lista) {
    for (const TOpcionClave& o : lista)
        c->addItem(o.Texto, o.Clave);
}

QDateTime haceDias(int dias) {
    return dias > 0 ? platform::Clock::now().addDays(-dias) : QDateTime();
}

} // namespace

TFrmFacturacion::TFrmFacturacion(TContexto& p) : TFrmModulo(p) {
    setWindowTitle(QStringLiteral("Facturación"));
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = Nombrado<QTabWidget>("PageControl1", this);
    PageControl1->setTabPosition(QTabWidget::West);
    raiz->addWidget(PageControl1);
    auto* notas = new QWidget;
    auto* pagos = new QWidget;
    // The pages are taller than a 768-line screen: they scroll rather than run off its foot.
    const auto desplazable = [](QWidget* pagina) {
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(pagina);
        return area;
    };
    PageControl1->addTab(desplazable(notas), QStringLiteral("      Notas      "));
    PageControl1->addTab(desplazable(pagos), QStringLiteral("      Pagos      "));
    PageControl1->addTab(new QWidget, QStringLiteral("      Egreso      "));
    auto* cartaPorte = new QWidget;
    PageControl1->addTab(desplazable(cartaPorte), QStringLiteral("    Carta Porte    "));
    crearNotas(notas);
    crearPagos(pagos);

    const QDate hoy = platform::Clock::today();
    Sano->setValue(hoy.year());
    CmbMeses->setCurrentIndex(hoy.month() - 1);
    for (QDateEdit* d : {FechaNotasDe, FechaNotasA, FechaFac, FechaFacturasDe, FechaFacturasA})
        d->setDate(hoy);
    LlenaCombo(CmbUsuarios, TLogin::UsuariosPorNombre(principal.cnn), QStringLiteral("Todos"));
    CmbUsuarios->setCurrentIndex(0);
    TxtRetencionIVA->setText(LeeConfiguracionId(principal, 211));
    TxtRetencionISR->setText(LeeConfiguracionId(principal, 212));
    mostrarOpciones();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FormActivate(); });
    crearHerramientas();
    crearCancelacionYLotes();
    crearCartaPorte(cartaPorte);
}

TFrmFacturacion::~TFrmFacturacion() = default;

std::vector<int> TFrmFacturacion::NotasListadas() const {
    return notasDe(ChkNotas);
}

std::vector<int> TFrmFacturacion::NotasAFacturar() const {
    return notasDe(LstNotas);
}

QStringList TFrmFacturacion::FoliosFacturas() const {
    QStringList r;
    for (int i = 0; i < LstFacturas->count(); ++i)
        r << LstFacturas->item(i)->data(kFolio).toString();
    return r;
}

QStringList TFrmFacturacion::FoliosPagos() const {
    QStringList r;
    for (int i = 0; i < LstFacturasPagos->topLevelItemCount(); ++i)
        r << LstFacturasPagos->topLevelItem(i)->data(0, kFolio).toString();
    return r;
}

void TFrmFacturacion::crearNotas(QWidget* pagina) {
    auto* fila = new QHBoxLayout(pagina);
    auto* izq = new QVBoxLayout;
    auto* der = new QVBoxLayout;
    fila->addLayout(izq, 1);
    fila->addLayout(der, 2);

    auto* filtros = new QFormLayout;
    TxtNota = Nombrado<QLineEdit>("TxtNota", nullptr);
    TxtCliente = Nombrado<QLineEdit>("TxtCliente", nullptr);
    FechaNotasDe = Nombrado<QDateEdit>("FechaNotasDe", nullptr);
    FechaNotasA = Nombrado<QDateEdit>("FechaNotasA", nullptr);
    CmbUsuarios = Nombrado<QComboBox>("CmbUsuarios", nullptr);
    CmbMetodosPAgo = Nombrado<QComboBox>("CmbMetodosPAgo", nullptr);
    // Each entry keeps the payment as the notes store it; "Todos" keeps none.
    CmbMetodosPAgo->addItem(QStringLiteral("Todos"), QString());
    for (const QString& m : {QStringLiteral("01-Efectivo"), QStringLiteral("28-Tarjeta de Débito"),
                             QStringLiteral("04-Tarjeta de Crédito"), QStringLiteral("02-Cheque Nominativo"),
                             QStringLiteral("03-Transferencia electrónica de fondos"),
                             QStringLiteral("99-Por Definir"), QStringLiteral("NA")})
        CmbMetodosPAgo->addItem(m, m);
    chkcontado = Nombrado<QCheckBox>("chkcontado", nullptr, QStringLiteral("Contado"));
    chkcredito = Nombrado<QCheckBox>("chkcredito", nullptr, QStringLiteral("Crédito"));
    chkcontado->setChecked(true);
    chkcredito->setChecked(true);
    filtros->addRow(QStringLiteral("Nota: "), TxtNota);
    filtros->addRow(QStringLiteral("Cliente:"), TxtCliente);
    filtros->addRow(QStringLiteral("De: "), FechaNotasDe);
    filtros->addRow(QStringLiteral("A:"), FechaNotasA);
    filtros->addRow(QStringLiteral("Usuario:"), CmbUsuarios);
    filtros->addRow(QStringLiteral("Método de pago:"), CmbMetodosPAgo);
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(chkcontado);
    tipos->addWidget(chkcredito);
    filtros->addRow(tipos);
    izq->addLayout(filtros);
    auto* botones = new QHBoxLayout;
    const auto boton = [&](const char* nombre, const QString& texto, auto handler) {
        auto* b = Boton(nombre, texto, nullptr);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    botones->addWidget(
        boton("BtnBuscarNotas", QStringLiteral("Buscar Cliente"), [this] { AcBuscarClienteExecute(); }));
    botones->addWidget(
        boton("BtnAgregarNota", QStringLiteral("Agregar Nota"), [this] { AcAgregarNotaExecute(); }));
    botones->addWidget(
        boton("BtnFiltrarNotas", QStringLiteral("Filtrar"), [this] { AcFiltrarNotasExecute(); }));
    botones->addWidget(
        boton("BtnReiniciarNotas", QStringLiteral("Reiniciar"), [this] { AcReiniciarNotasExecute(); }));
    izq->addLayout(botones);
    ChkTodo = Nombrado<QCheckBox>("ChkTodo", nullptr, QStringLiteral("Seleccionar Todas"));
    izq->addWidget(new QLabel(QStringLiteral("Notas sin Factura")));
    izq->addWidget(ChkTodo);
    ChkNotas = Nombrado<QListWidget>("ChkNotas", nullptr);
    izq->addWidget(ChkNotas, 1);
    pbf2 = Nombrado<QProgressBar>("pbf2", nullptr);
    pbf2->hide();
    izq->addWidget(pbf2);
    BtnAgregarNotas =
        boton("BtnAgregarNotas", QStringLiteral("Agregar a notas a facturar"), [this] { AgregarANotas(); });
    izq->addWidget(BtnAgregarNotas);
    izq->addWidget(new QLabel(QStringLiteral("Notas a Facturar")));
    LstNotas = Nombrado<QListWidget>("LstNotas", nullptr);
    izq->addWidget(LstNotas, 1);
    BtnLimpiar = boton("BtnLimpiar", QStringLiteral("Limpiar"), [this] { LstNotas->clear(); });
    izq->addWidget(BtnLimpiar);

    auto* cliente = new QFormLayout;
    txtnocliente = Nombrado<QLineEdit>("txtnocliente", nullptr);
    lblnombre = EtiquetaDato("lblnombre", {}, nullptr);
    lbldireccion = EtiquetaDato("lbldireccion", {}, nullptr);
    FechaFac = Nombrado<QDateEdit>("FechaFac", nullptr);
    TxtComentarios = Nombrado<QLineEdit>("TxtComentarios", nullptr);
    CmbCondiciones = Nombrado<QComboBox>("CmbCondiciones", nullptr);
    CmbCondiciones->addItems({QStringLiteral("Contado"), QStringLiteral("Crédito")});
    ChkParcialidades =
        Nombrado<QCheckBox>("ChkParcialidades", nullptr, QStringLiteral("Pago en parcialidades"));
    ChkRetencion = Nombrado<QCheckBox>("ChkRetencion", nullptr, QStringLiteral("Retención de IVA:"));
    TxtRetencionIVA = Nombrado<QLineEdit>("TxtRetencionIVA", nullptr);
    ChkRetencionISR = Nombrado<QCheckBox>("ChkRetencionISR", nullptr, QStringLiteral("Retención de ISR:"));
    TxtRetencionISR = Nombrado<QLineEdit>("TxtRetencionISR", nullptr);
    ChkNoDesglosar = Nombrado<QCheckBox>("ChkNoDesglosar", nullptr, QStringLiteral("No Desglosar IVA"));
    ChkNoIEPS = Nombrado<QCheckBox>("ChkNoIEPS", nullptr, QStringLiteral("No Desglosar IEPS"));
    ChkGlobal = Nombrado<QCheckBox>("ChkGlobal", nullptr, QStringLiteral("Factura Global"));
    CmbPeriodicidad = Nombrado<QComboBox>("CmbPeriodicidad", nullptr);
    llenaClaves(CmbPeriodicidad, PeriodicidadesGlobal());
    CmbPeriodicidad->setCurrentIndex(3);
    CmbMeses = Nombrado<QComboBox>("CmbMeses", nullptr);
    llenaClaves(CmbMeses, MesesGlobal());
    Sano = Nombrado<QSpinBox>("Sano", nullptr);
    Sano->setRange(2000, 2999);
    ChkDesglosar = Nombrado<QCheckBox>("ChkDesglosar", nullptr, QStringLiteral("Desglosar Productos"));
    CmbUsoCFDI = Nombrado<QComboBox>("CmbUsoCFDI", nullptr);
    llenaClaves(CmbUsoCFDI, UsosCFDIFactura());
    CmbUsoCFDI->setCurrentIndex(-1);
    BtnIne = boton("BtnIne", QStringLiteral("INE"), [this] {
        if (FrmComplementoINE)
            FrmComplementoINE->exec();
    });
    cliente->addRow(QStringLiteral("No. de Cliente"), txtnocliente);
    cliente->addRow(lblnombre);
    cliente->addRow(lbldireccion);
    cliente->addRow(QStringLiteral("Fecha de Factura:"), FechaFac);
    cliente->addRow(QStringLiteral("Comentarios:"), TxtComentarios);
    cliente->addRow(QStringLiteral("Condiciones:"), CmbCondiciones);
    cliente->addRow(ChkParcialidades);
    cliente->addRow(ChkRetencion, TxtRetencionIVA);
    cliente->addRow(ChkRetencionISR, TxtRetencionISR);
    cliente->addRow(ChkNoDesglosar, ChkNoIEPS);
    cliente->addRow(ChkGlobal, ChkDesglosar);
    cliente->addRow(QStringLiteral("Periodicidad:"), CmbPeriodicidad);
    cliente->addRow(QStringLiteral("Meses:"), CmbMeses);
    cliente->addRow(QStringLiteral("Año:"), Sano);
    cliente->addRow(QStringLiteral("Uso del CFDi:"), CmbUsoCFDI);
    cliente->addRow(BtnIne);
    der->addLayout(cliente);
    Button1 = boton("Button1", QStringLiteral("Generar Factura"), [this] { AcGenerarFacturaExecute(); });
    der->addWidget(Button1);

    auto* facturas = new QFormLayout;
    CmbDias = Nombrado<QComboBox>("CmbDias", nullptr);
    LlenaPeriodos(CmbDias);
    FechaFacturasDe = Nombrado<QDateEdit>("FechaFacturasDe", nullptr);
    FechaFacturasA = Nombrado<QDateEdit>("FechaFacturasA", nullptr);
    Edit1 = Nombrado<QLineEdit>("Edit1", nullptr);
    facturas->addRow(QStringLiteral("Mostrar:"), CmbDias);
    facturas->addRow(QStringLiteral("De: "), FechaFacturasDe);
    facturas->addRow(QStringLiteral("A:"), FechaFacturasA);
    facturas->addRow(QStringLiteral("Factura: "), Edit1);
    der->addLayout(facturas);
    auto* bf = new QHBoxLayout;
    bf->addWidget(
        boton("BtnFiltrarFacturas", QStringLiteral("Filtrar"), [this] { AcFiltrarFacturasExecute(); }));
    bf->addWidget(
        boton("BtnReiniciarFacturas", QStringLiteral("Reiniciar"), [this] { AcReiniciarFacturasExecute(); }));
    der->addLayout(bf);
    LstFacturas = Nombrado<QListWidget>("LstFacturas", nullptr);
    der->addWidget(LstFacturas, 1);
    PBf = Nombrado<QProgressBar>("PBf", nullptr);
    PBf->hide();
    der->addWidget(PBf);

    connect(TxtNota, &QLineEdit::returnPressed, this, [this] { AcAgregarNotaExecute(); });
    connect(TxtCliente, &QLineEdit::returnPressed, this, [this] { AcBuscarClienteExecute(); });
    connect(TxtCliente, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty())
            notasSinFactura(3);
    });
    connect(txtnocliente, &QLineEdit::returnPressed, this, [this] { BuscaCliente(); });
    connect(ChkTodo, &QCheckBox::toggled, this, [this](bool si) {
        for (int i = 0; i < ChkNotas->count(); ++i)
            ChkNotas->item(i)->setCheckState(si ? Qt::Checked : Qt::Unchecked);
    });
    connect(ChkGlobal, &QCheckBox::toggled, this, [this](bool global) {
        for (QCheckBox* c : {ChkRetencion, ChkRetencionISR}) {
            if (global)
                c->setChecked(false);
            c->setEnabled(!global);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{CmbPeriodicidad, CmbMeses, Sano})
            w->setEnabled(global);
    });
    for (QWidget* w : std::initializer_list<QWidget*>{CmbPeriodicidad, CmbMeses, Sano})
        w->setEnabled(false);
    // The rates are stored as typed, bound, as soon as the box is left.
    for (auto [caja, id] : {std::pair{TxtRetencionIVA, 211}, std::pair{TxtRetencionISR, 212}})
        connect(caja, &QLineEdit::editingFinished, this, [this, caja, id] {
            // What is no rate is not kept: the invoice refuses it, naming the box.
            if (!LeeCifraCaja(caja->text(), {}, TTipoCifra::Porcentaje, true).Mensaje.isEmpty())
                return;
            if (LeeConfiguracionId(principal, id) != caja->text())
                GuardaConfiguracionId(principal, id, caja->text());
        });
    connect(CmbDias, &QComboBox::activated, this,
            [this] { ListaFacturas(DiasPeriodo(CmbDias).value_or(0)); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { ListaFacturas(-1); });
}

void TFrmFacturacion::crearPagos(QWidget* pagina) {
    auto* fila = new QHBoxLayout(pagina);
    auto* izq = new QVBoxLayout;
    auto* der = new QVBoxLayout;
    fila->addLayout(izq, 1);
    fila->addLayout(der, 1);
    CmbMostarPAgos = Nombrado<QComboBox>("CmbMostarPAgos", nullptr);
    LlenaPeriodos(CmbMostarPAgos);
    LstPagos = Nombrado<QTreeWidget>("LstPagos", nullptr);
    LstPagos->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Cantidad"),
                               QStringLiteral("Fecha y Hora"), QStringLiteral("Información Extra")});
    LstPagos->setRootIsDecorated(false);
    izq->addWidget(CmbMostarPAgos);
    izq->addWidget(LstPagos, 1);
    TxtNoclientePagos = Nombrado<QLineEdit>("TxtNoclientePagos", nullptr);
    LblNombrePagos = EtiquetaDato("LblNombrePagos", {}, nullptr);
    LblDireccionpagos = EtiquetaDato("LblDireccionpagos", {}, nullptr);
    BtnGenerarPagos = Nombrado<QPushButton>("BtnGenerarPagos", nullptr, QStringLiteral("Generar Factura"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("No. de Cliente"), TxtNoclientePagos);
    form->addRow(LblNombrePagos);
    form->addRow(LblDireccionpagos);
    der->addLayout(form);
    der->addWidget(BtnGenerarPagos);
    CmbMostrarPagosConFactura = Nombrado<QComboBox>("CmbMostrarPagosConFactura", nullptr);
    LlenaPeriodos(CmbMostrarPagosConFactura);
    LstFacturasPagos = Nombrado<QTreeWidget>("LstFacturasPagos", nullptr);
    LstFacturasPagos->setHeaderLabels({QStringLiteral("Factura"), QStringLiteral("Cliente"),
                                       QStringLiteral("Fecha y Hora"), QStringLiteral("Fecha Cancelación"),
                                       QStringLiteral("Usuario Cancelación")});
    LstFacturasPagos->setRootIsDecorated(false);
    der->addWidget(CmbMostrarPagosConFactura);
    der->addWidget(LstFacturasPagos, 1);
    connect(CmbMostarPAgos, &QComboBox::activated, this, [this] { LlenaPagos(); });
    connect(CmbMostrarPagosConFactura, &QComboBox::activated, this, [this] { LlenaPagosConFactura(); });
    connect(LstPagos, &QTreeWidget::itemClicked, this, [this] { LstPagosClick(); });
    connect(TxtNoclientePagos, &QLineEdit::returnPressed, this, [this] { BuscaClientePagos(); });
    connect(BtnGenerarPagos, &QPushButton::clicked, this, [this] { AcGenerarFacturaPagosExecute(); });
}

void TFrmFacturacion::mostrarOpciones() {
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    const bool fel = cfdi40 || principal.ConfTipoFactura == 5;
    const bool remota = !cfdi40 && principal.ConfTipoFactura == 3;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ChkParcialidades, ChkRetencion, TxtRetencionIVA, ChkRetencionISR,
                                         TxtRetencionISR, ChkNoDesglosar, ChkGlobal})
        w->setVisible(fel || remota);
    BtnIne->setVisible(fel);
    // A hidden box takes its caption with it.
    const auto conEtiqueta = [](QWidget* campo, bool visible) {
        campo->setVisible(visible);
        for (QFormLayout* f : campo->parentWidget()->findChildren<QFormLayout*>())
            if (QWidget* etiqueta = f->labelForField(campo))
                etiqueta->setVisible(visible);
    };
    conEtiqueta(CmbUsoCFDI, cfdi40);
    conEtiqueta(FechaFac, !cfdi40);
}

void TFrmFacturacion::closeEvent(QCloseEvent* ev) {
    if (Cargando) {
        ev->ignore();
        return;
    }
    TFrmModulo::closeEvent(ev);
}

void TFrmFacturacion::FormActivate() {
    if (BtnCancelarFactura)
        BtnCancelarFactura->setEnabled(principal.Activado(ModCancelarFacturas));
    if (Facturando)
        return;
    // Without an account of the shop's own there is no mail: no account is built in.
    ConfCuenta = principal.ConfCuenta;
    ConfCuentacopia = principal.ConfCuentacopia;
    ConfSMTPServer = principal.ConfSMTPServer;
    ConfSMPTUser = principal.ConfSMPTUser;
    ConfSMTPPass = principal.ConfSMTPPass;
    ConfSMTPPuerto = principal.ConfSMTPPuerto;
    Cargando = true;
    try {
        switch (PageControl1->currentIndex()) {
        case 0:
            notasSinFactura(1);
            CmbDias->setCurrentIndex(0);
            ListaFacturas(1);
            break;
        case 1:
            LlenaPagos();
            LlenaPagosConFactura();
            break;
        case 3:
            LlenaNotasCartaPorte();
            break;
        default:
            break;
        }
        Button1->setEnabled(principal.Activado(ModGenerarYReimprimirFacturas));
        BtnGenerarCartaPorte->setEnabled(Button1->isEnabled());
        // The counter's own note, by number: another till may have saved a newer one meanwhile.
        if (const int nota = std::exchange(NotaDesdeVentas, 0); nota > 0) {
            TomaNotaDeVenta(nota);
            activateWindow();
        }
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    Cargando = false;
}

std::optional<TClienteFactura> TFrmFacturacion::cliente(const QString& numero) {
    bool ok = false;
    const qint64 id = numero.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return LeeClienteFactura(principal, id);
}

bool TFrmFacturacion::cargaCliente(QLineEdit* caja, std::optional<TClienteFactura>& fila, QLabel* nombre,
                                   QLabel* direccion) {
    const auto c = cliente(caja->text());
    if (!c) {
        platform::ui::dialogs().message(QStringLiteral("El cliente no fue encontrado, gracias"));
        return false;
    }
    fila = c;
    nombre->setText(c->Nombre);
    direccion->setText(c->Direccion);
    return true;
}

void TFrmFacturacion::BuscaCliente() {
    if (!cargaCliente(txtnocliente, QClientes, lblnombre, lbldireccion))
        return;
    // A stored use that is not on the list leaves the one chosen.
    if (const int i = CmbUsoCFDI->findData(UsoCFDIDeCliente(QClientes->UsoCFDi)); i >= 0)
        CmbUsoCFDI->setCurrentIndex(i);
}

void TFrmFacturacion::BuscaClientePagos() {
    cargaCliente(TxtNoclientePagos, QClientesPagos, LblNombrePagos, LblDireccionpagos);
}

void TFrmFacturacion::notas(const TFiltroNotas& filtro, QListWidget* lista, QProgressBar* avance) {
    const std::vector<TNotaSinFactura> halladas = NotasSinFactura(principal, filtro);
    lista->clear();
    avance->show();
    for (const TNotaSinFactura& n : halladas) {
        const QString texto = QStringLiteral("Nota: ") + QString::number(n.Id) + QStringLiteral(" - ") +
                              (n.Credito ? QStringLiteral("Credito") : QStringLiteral("Contado")) +
                              (n.Cliente != 0 ? QStringLiteral(" Cliente No. ") + QString::number(n.Cliente)
                                              : QStringLiteral(" Público en General")) +
                              QStringLiteral(" Importe: ") + FormatoMoneda(n.Total);
        auto* item = new QListWidgetItem(texto, lista);
        item->setData(Qt::UserRole, n.Id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    avance->hide();
}

void TFrmFacturacion::LLenaNotas() {
    notasSinFactura(3);
}

void TFrmFacturacion::notasSinFactura(int meses) {
    TFiltroNotas f;
    f.Desde = platform::Clock::now().addMonths(-meses);
    notas(f);
}

void TFrmFacturacion::AcBuscarClienteExecute() {
    bool ok = false;
    if (!TxtNota->text().trimmed().isEmpty()) {
        const int nota = TxtNota->text().trimmed().toInt(&ok);
        if (!ok) {
            platform::ui::dialogs().message(
                QStringLiteral("'%1' no es un valor entero válido").arg(TxtNota->text()),
                platform::ui::Icon::Error);
            return;
        }
        TFiltroNotas f;
        f.Nota = nota;
        notas(f);
        if (ChkNotas->count() == 0)
            platform::ui::dialogs().message(
                QStringLiteral("La nota no existe o ya se encuentra facturada, por lo tanto no se puede "
                               "facturar. Gracias!"));
    } else if (!TxtCliente->text().trimmed().isEmpty()) {
        const qint64 cliente = TxtCliente->text().trimmed().toLongLong(&ok);
        if (!ok) {
            platform::ui::dialogs().message(
                QStringLiteral("'%1' no es un valor entero válido").arg(TxtCliente->text()),
                platform::ui::Icon::Error);
            return;
        }
        TFiltroNotas f;
        f.Cliente = cliente;
        notas(f);
    } else {
        notasSinFactura(3);
    }
}

void TFrmFacturacion::AcReiniciarNotasExecute() {
    notasSinFactura(3);
}

void TFrmFacturacion::AcFiltrarNotasExecute() {
    TFiltroNotas f;
    f.Desde = QDateTime(FechaNotasDe->date(), QTime(0, 0, 0));
    f.Hasta = QDateTime(FechaNotasA->date(), QTime(23, 59, 59));
    f.Usuario = IdCombo(CmbUsuarios);
    if (chkcontado->isChecked() != chkcredito->isChecked())
        f.Credito = chkcredito->isChecked();
    f.MetodoPago = CmbMetodosPAgo->currentData().toString();
    notas(f);
}

void TFrmFacturacion::AcAgregarNotaExecute() {
    if (TxtNota->text().trimmed().isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor teclea la nota que deseas agregar, gracias!"));
        return;
    }
    bool ok = false;
    const int nota = TxtNota->text().trimmed().toInt(&ok);
    if (ok)
        TxtNota->setText(QString::number(nota));
    AcBuscarClienteExecute();
    if (ok && ChkNotas->count() > 0) {
        ChkNotas->item(0)->setCheckState(Qt::Checked);
        AgregarANotas();
    }
}

void TFrmFacturacion::TomaNotaDeVenta(int nota) {
    const auto marcar = [this, nota] {
        bool hay = false;
        for (int i = 0; i < ChkNotas->count(); ++i) {
            const bool esta = IdElemento(ChkNotas->item(i)) == nota;
            ChkNotas->item(i)->setCheckState(esta ? Qt::Checked : Qt::Unchecked);
            hay = hay || esta;
        }
        return hay;
    };
    if (!marcar()) {
        TFiltroNotas f;
        f.Nota = nota;
        notas(f);
        if (!marcar())
            return;
    }
    AgregarANotas();
}

void TFrmFacturacion::AgregarANotas() {
    const bool bloquear =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(2) == QLatin1String("1");
    for (int i = 0; i < ChkNotas->count(); ++i) {
        QListWidgetItem* item = ChkNotas->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const int nota = static_cast<int>(IdElemento(item));
        const std::vector<int> elegidas = NotasAFacturar();
        if (std::find(elegidas.begin(), elegidas.end(), nota) != elegidas.end()) {
            platform::ui::dialogs().message(
                QStringLiteral("Ya existe la nota en el listado de notas a factura, gracias!"));
            continue;
        }
        auto* elegida = new QListWidgetItem(item->text(), LstNotas);
        elegida->setData(Qt::UserRole, nota);
        item->setCheckState(Qt::Unchecked);
        const auto fila = LeeNotaVenta(principal, nota);
        if (!fila)
            continue;
        CmbCondiciones->setCurrentIndex(fila->Credito ? 1 : 0);
        ChkParcialidades->setChecked(fila->Credito);
        if (fila->Cliente != 0) {
            txtnocliente->setText(QString::number(fila->Cliente));
            BuscaCliente();
            txtnocliente->setEnabled(!bloquear);
        } else {
            txtnocliente->setEnabled(true);
        }
    }
    TxtCliente->blockSignals(true);
    TxtCliente->clear();
    TxtCliente->blockSignals(false);
    TxtNota->clear();
    ChkTodo->blockSignals(true);
    ChkTodo->setChecked(false);
    ChkTodo->blockSignals(false);
}

void TFrmFacturacion::ListaFacturas(int dias) {
    TFiltroFacturas f;
    if (dias == -1)
        f.Folio = Edit1->text().trimmed();
    else if (dias == -2)
        f.Rango = std::pair{FechaFacturasDe->date(), FechaFacturasA->date()};
    else
        f.Desde = haceDias(dias);
    const std::vector<TFacturaListada> facturas = FacturasConNotas(principal, f);
    LstFacturas->clear();
    for (const TFacturaListada& fa : facturas) {
        QStringList notas;
        for (int n : fa.Notas)
            notas << QString::number(n);
        const QString fecha =
            QLocale(QLocale::Spanish, QLocale::Mexico).toString(fa.Fecha, QStringLiteral("dd/MMM/yyyy"));
        const QString cancelacion = fa.Cancelada ? QStringLiteral(" ***CANCELADA Usuario: ") +
                                                       fa.UsuarioCancelacion + QStringLiteral(" Fecha: ") +
                                                       fa.FechaCancelacion + QStringLiteral("***")
                                                 : QString();
        QString texto = QStringLiteral("Factura: ") + fa.Serie.value_or(QString()) + fa.Factura + u' ' +
                        fecha + cancelacion + QStringLiteral(" que contiene las notas: ") +
                        notas.join(QStringLiteral(", "));
        if (texto.size() > 6000)
            texto = texto.left(6000) + QStringLiteral("...");
        auto* item = new QListWidgetItem(texto, LstFacturas);
        item->setData(kFolio, fa.Factura);
        item->setData(kCancelada, fa.Cancelada);
        if (fa.Serie)
            item->setData(kSerie, *fa.Serie);
    }
}

void TFrmFacturacion::LlenaNotasConFactura() {
    ListaFacturas(DiasPeriodo(CmbDias).value_or(0));
}

void TFrmFacturacion::AcReiniciarFacturasExecute() {
    CmbDias->setCurrentIndex(0);
    ListaFacturas(1);
}

void TFrmFacturacion::AcFiltrarFacturasExecute() {
    ListaFacturas(-2);
}

void TFrmFacturacion::LlenaPagos() {
    LstPagos->clear();
    for (const TPagoSinFactura& pg :
         PagosSinFactura(principal, haceDias(DiasPeriodo(CmbMostarPAgos).value_or(0))))
        new QTreeWidgetItem(LstPagos, {QString::number(pg.Id), pg.Cliente,
                                       QStringLiteral("$") + TextoImporte(pg.Cantidad), fechaCorta(pg.Fecha),
                                       pg.InfoExtra});
}

void TFrmFacturacion::LlenaPagosConFactura() {
    LstFacturasPagos->clear();
    for (const TFacturaPago& f :
         FacturasDePagos(principal, haceDias(DiasPeriodo(CmbMostrarPagosConFactura).value_or(0)))) {
        QStringList columnas{f.Factura + (f.Cancelada ? QStringLiteral(" ***CANCELADA") : QString()),
                             f.Cliente, fechaCorta(f.Fecha)};
        if (f.Cancelada)
            columnas << fechaCorta(f.FechaCancelacion) << f.UsuarioCancelacion;
        auto* item = new QTreeWidgetItem(LstFacturasPagos, columnas);
        item->setData(0, kFolio, f.Factura);
        item->setData(0, kCancelada, f.Cancelada);
    }
}

void TFrmFacturacion::LstPagosClick() {
    QTreeWidgetItem* item = LstPagos->currentItem();
    if (!item)
        return;
    if (const qint64 c = ClienteDePago(principal, item->text(0).toInt()); c > 0)
        TxtNoclientePagos->setText(QString::number(c));
    BuscaClientePagos();
}

TSolicitudFactura TFrmFacturacion::Solicitud() const {
    TSolicitudFactura s;
    s.Notas = NotasAFacturar();
    s.Cliente = QClientes ? static_cast<int>(QClientes->Id) : 0;
    s.Opciones.Global = ChkGlobal->isChecked();
    s.Opciones.Desglosar = ChkDesglosar->isChecked();
    s.Opciones.NoDesglosar = ChkNoDesglosar->isChecked();
    s.Opciones.NoIEPS = ChkNoIEPS->isChecked();
    s.Opciones.Retencion = ChkRetencion->isChecked();
    s.Opciones.RetencionISR = ChkRetencionISR->isChecked();
    s.Opciones.TasaRetencionIVA = LeeMoneda(TxtRetencionIVA->text()).value_or(0);
    s.Opciones.TasaRetencionISR = LeeMoneda(TxtRetencionISR->text()).value_or(0);
    s.Parcialidades = ChkParcialidades->isChecked();
    s.Credito = CmbCondiciones->currentIndex() == 1;
    s.UsoCFDI = CmbUsoCFDI->currentData().toString();
    s.Periodicidad = CmbPeriodicidad->currentData().toString();
    s.Meses = CmbMeses->currentData().toString();
    s.Ano = QString::number(Sano->value());
    if (FrmComplementoINE)
        s.INE = FrmComplementoINE->Datos();
    s.Comentarios = TxtComentarios->text();
    return s;
}

void TFrmFacturacion::AcGenerarFacturaExecute() {
    Previsualizar = false;
    auto& d = platform::ui::dialogs();
    // Said before anything is cleared: the notes and the customer stay for the next try.
    if (const QString falta = FaltaParaFacturar(principal); !falta.isEmpty()) {
        d.message(falta);
        return;
    }
    if (!QClientes && !ChkGlobal->isChecked()) {
        d.message(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
        return;
    }
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    if (cfdi40 && CmbUsoCFDI->currentData().toString().isEmpty() && !ChkGlobal->isChecked()) {
        d.message(QStringLiteral("Por favor selecciona el uso del CFDi, gracias!"));
        return;
    }
    Button1->setEnabled(false);
    if (cfdi40)
        TimbradoFel3_3();
    else if (principal.ConfTipoFactura == 3)
        FacElectronica();
    else if (principal.ConfTipoFactura == 5)
        TimbradoFel();
    LstNotas->clear();
    FormActivate();
    txtnocliente->clear();
    txtnocliente->setEnabled(true);
    lbldireccion->clear();
    lblnombre->clear();
    QClientes.reset();
    if (FrmComplementoINE)
        FrmComplementoINE->Limpiar();
    Button1->setEnabled(principal.Activado(ModGenerarYReimprimirFacturas));
}

void TFrmFacturacion::AcGenerarFacturaPagosExecute() {
    Previsualizar = false;
    if (!QClientesPagos) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
        return;
    }
    BtnGenerarPagos->setEnabled(false);
    TimbradoFelPagos();
    FormActivate();
    TxtNoclientePagos->clear();
    LblNombrePagos->clear();
    LblDireccionpagos->clear();
    QClientesPagos.reset();
    BtnGenerarPagos->setEnabled(true);
}

void TFrmFacturacion::TimbradoFelPagos() {
    // The activation handler leaves the lists alone while the receipt's windows come and go.
    struct Guardia {
        TFrmFacturacion& v;
        ~Guardia() { v.Facturando = false; }
    } guardia{*this};
    Facturando = true;
    const QTreeWidgetItem* item = LstPagos->currentItem();
    const TCuentaCorreo cuenta = CuentaCorreo();
    ::TimbradoFelPagos(principal, item ? item->text(0).toInt() : 0, TxtComentarios->text(), FrmTimbrado,
                       &cuenta);
}

TEmisionFactura TFrmFacturacion::Emision(std::shared_ptr<const TVersionFactura> version) {
    TEmisionFactura emision(principal, FrmTimbrado.data(), std::move(version));
    if (FrmTimbrado)
        emision.ArchivoCA = FrmTimbrado->ArchivoCA;
    return emision;
}

void TFrmFacturacion::TimbradoFel3_3() {
    if (EmiteFactura(Solicitud()) && !DesdeFacAutomatica)
        LimpiaOpciones();
}

TFrmFacturacion::TFacturando::~TFacturando() {
    v_.Facturando = false;
    if (FrmTimbrado)
        FrmTimbrado->hide();
}

bool TFrmFacturacion::EmiteFactura(const TSolicitudFactura& solicitud,
                                   std::shared_ptr<const TVersionFactura> version) {
    auto& d = platform::ui::dialogs();
    // A rate that is no percentage would be read as no retention at all.
    std::vector<TCajaCifra> tasas;
    if (ChkRetencion->isChecked())
        tasas.push_back({TxtRetencionIVA, QStringLiteral("Retención de IVA"), TTipoCifra::Porcentaje});
    if (ChkRetencionISR->isChecked())
        tasas.push_back({TxtRetencionISR, QStringLiteral("Retención de ISR"), TTipoCifra::Porcentaje});
    if (!CajasCifrasValidas(tasas))
        return false;
    const TFacturando facturando(*this);
    TEmisionFactura emision = Emision(std::move(version));
    TResultadoEmision r;
    try {
        r = emision.Emitir(solicitud);
    } catch (const std::exception& e) {
        d.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return false;
    }
    TerminaEmision(emision, r, QClientes.value_or(TClienteFactura{}));
    txtnocliente->clear();
    lblnombre->clear();
    lbldireccion->clear();
    return true;
}

void TFrmFacturacion::LimpiaOpciones() {
    for (QCheckBox* c : {ChkParcialidades, ChkRetencion, ChkRetencionISR, ChkNoDesglosar, ChkGlobal})
        c->setChecked(false);
    TxtComentarios->clear();
}

void TFrmFacturacion::limpiarOpciones() {
    txtnocliente->clear();
    lblnombre->clear();
    lbldireccion->clear();
    if (!DesdeFacAutomatica)
        LimpiaOpciones();
}

void TFrmFacturacion::TerminaEmision(TEmisionFactura& emision, TResultadoEmision& r,
                                     const TClienteFactura& cliente) {
    auto& d = platform::ui::dialogs();
    if (FrmTimbrado)
        FrmTimbrado->hide();
    while (r.Fin == TFinEmision::Incompleta) {
        if (!d.ask(r.Mensaje + QStringLiteral("\n¿Deseas reintentar guardarla?")))
            break;
        if (emision.Completar(r))
            break;
    }
    if (r.Fin == TFinEmision::SinEmitir)
        d.message(r.Mensaje, platform::ui::Icon::Error);
    if (r.Fin != TFinEmision::Emitida)
        return;
    if (!r.Aviso.isEmpty())
        d.message(r.Aviso, platform::ui::Icon::Warning);
    if (principal.ConfCorreoAut == QLatin1String("1") && r.Aviso.isEmpty() &&
        EnviarCorreoFactura(r.ArchivoXml, r.ArchivoPdf, r.Carpeta, cliente.Correo, cliente.Correo2,
                            ConfCuentacopia, r.Folio.Referencia()) == QLatin1String("False"))
        d.message(r.AvisoCorreo.isEmpty() ? QString::fromUtf8(kCorreoFallido) : r.AvisoCorreo,
                  platform::ui::Icon::Error);
    Facturando = false;
    try {
        imprimir(r);
    } catch (const std::exception& e) {
        d.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
}

void TFrmFacturacion::imprimir(const TResultadoEmision& r) {
    if (ImprimirFactura) {
        ImprimirFactura(r);
        return;
    }
    if (r.ArchivoPdf.isEmpty() || !r.Aviso.isEmpty())
        return;
    platform::report::ReportData datos = DatosFactura(
        principal, r.Folio.Serie, QString::number(r.Folio.Folio), Previsualizar ? QString() : r.ArchivoQR);
    if (r.Factura.Solicitud.Opciones.Global)
        datos.setVariable(QStringLiteral("Global"), QStringLiteral("Factura Global"));
    if (!DesdeFacAutomatica) {
        TImpresion(principal).Previsualizar(r.Plantilla, datos);
        return;
    }
    // A batch prints each invoice straight away; the printer is asked for once, at the first.
    if (ContadorImpresiones < 1) {
        ImpresoraLote = platform::ui::dialogs().choosePrinter(
            QStringLiteral("Imprimir"), platform::report::reportOutput().printerNames(), QString());
        if (ImpresoraLote.isEmpty())
            ImpresoraLote = QStringLiteral("-");
    }
    ++ContadorImpresiones;
    if (ImpresoraLote == QLatin1String("-"))
        return;
    TImpresion(principal).ImprimirEn(r.Plantilla, ImpresoraLote, datos);
}

QString TFrmFacturacion::EnviarCorreoFactura(const QString& ArchivoXml, const QString& ArchivoPdf,
                                             const QString& RutaArchivos, const QString& Correo,
                                             const QString& Correo2, const QString& CopiaCorreo,
                                             const QString& Folio) {
    return ::EnviarCorreoFactura(principal, CuentaCorreo(),
                                 {ArchivoXml, ArchivoPdf, RutaArchivos, Correo, Correo2, CopiaCorreo, Folio},
                                 ArchivoCA, FrmTimbrado);
}

TCuentaCorreo TFrmFacturacion::CuentaCorreo() const {
    return {ConfCuenta, ConfCuentacopia, ConfSMTPServer, ConfSMPTUser, ConfSMTPPass, ConfSMTPPuerto};
}

TFrmFacturacion* AbrirFacturacion(TContexto& principal, int nota) {
    if (FrmFacturacion) {
        FrmFacturacion->NotaDesdeVentas = nota;
        FrmFacturacion->AlFrente();
        FrmFacturacion->FormActivate();
        return FrmFacturacion;
    }
    auto* v = new TFrmFacturacion(principal);
    FrmFacturacion = v;
    v->NotaDesdeVentas = nota;
    v->Mostrar();
    v->FormActivate();
    return v;
}

namespace {

// The layout that holds `w` among those of `raiz`, with its place in it.
std::pair<QBoxLayout*, int> lugarEn(QLayout* raiz, QWidget* w) {
    if (!raiz)
        return {nullptr, -1};
    if (auto* b = qobject_cast<QBoxLayout*>(raiz); b && b->indexOf(w) >= 0)
        return {b, b->indexOf(w)};
    for (int i = 0; i < raiz->count(); ++i)
        if (auto l = lugarEn(raiz->itemAt(i)->layout(), w); l.first)
            return l;
    return {nullptr, -1};
}

std::pair<QBoxLayout*, int> lugarDe(QWidget* w) {
    return lugarEn(w->parentWidget() ? w->parentWidget()->layout() : nullptr, w);
}

QWidget* panel(const char* nombre, const QList<QAction*>& acciones) {
    auto* p = Nombrado<QWidget>(nombre, nullptr);
    auto* fila = new QHBoxLayout(p);
    fila->setContentsMargins(0, 0, 0, 0);
    for (QAction* a : acciones) {
        auto* b = new QToolButton(p);
        b->setDefaultAction(a);
        b->setObjectName(QStringLiteral("Btn") + a->objectName());
        fila->addWidget(b);
    }
    fila->addStretch();
    return p;
}

} // namespace

void TFrmFacturacion::crearHerramientas() {
    const auto accion = [this](const char* nombre, const QString& texto, void (TFrmFacturacion::*h)()) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
        addAction(a);
        return a;
    };
    AcPrevisualizar =
        accion("AcPrevisualizar", QStringLiteral("Previsualizar"), &TFrmFacturacion::AcPrevisualizarExecute);
    AcReimprimirFactura = accion("AcReimprimirFactura", QStringLiteral("Reimprimir Factura"),
                                 &TFrmFacturacion::AcReimprimirFacturaExecute);
    AcReimprimirFacturaPagos = accion("AcReimprimirFacturaPagos", QStringLiteral("Reimprimir Factura"),
                                      &TFrmFacturacion::AcReimprimirFacturaPagosExecute);
    AcGuardarXML =
        accion("AcGuardarXML", QStringLiteral("Guardar XML"), &TFrmFacturacion::AcGuardarXMLExecute);
    AcGuardarXMLPagos = accion("AcGuardarXMLPagos", QStringLiteral("Guardar XML"),
                               &TFrmFacturacion::AcGuardarXMLPagosExecute);
    ACReenviarCorreo = accion("ACReenviarCorreo", QStringLiteral("Reenviar Correo Electrónico"),
                              &TFrmFacturacion::ACReenviarCorreoExecute);
    AcReenviarCorreoPago = accion("AcReenviarCorreoPago", QStringLiteral("Reenviar Correo"),
                                  &TFrmFacturacion::AcReenviarCorreoPagoExecute);
    AcConsultarTimbres = accion("AcConsultarTimbres", QStringLiteral("Consultar Timbres"),
                                &TFrmFacturacion::AcConsultarTimbresExecute);

    if (auto [l, i] = lugarDe(Button1); l)
        l->insertWidget(i, panel("PnlPrevisualizar", {AcPrevisualizar}));
    SvProdTools = panel("SvProdTools", {AcReimprimirFactura, ACReenviarCorreo, AcGuardarXML});
    if (auto [l, i] = lugarDe(LstFacturas); l)
        l->insertWidget(i + 1, SvProdTools);
    SvProdTools2 = panel("SvProdTools2", {AcReimprimirFacturaPagos, AcReenviarCorreoPago, AcGuardarXMLPagos});
    if (auto [l, i] = lugarDe(LstFacturasPagos); l)
        l->insertWidget(i + 1, SvProdTools2);
    // Placed in the window's bottom row with the batch button.
    SVTools = panel("SVTools", {AcConsultarTimbres});
    SvProdTools->hide();
    SvProdTools2->hide();
    connect(LstFacturas, &QListWidget::itemSelectionChanged, this,
            [this] { SvProdTools->setVisible(LstFacturas->currentRow() >= 0); });
    connect(LstFacturasPagos, &QTreeWidget::itemSelectionChanged, this,
            [this] { SvProdTools2->setVisible(LstFacturasPagos->currentItem() != nullptr); });
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    AcPrevisualizar->setVisible(cfdi40 || principal.ConfTipoFactura == 5 || principal.ConfTipoFactura == 3);
}

void TFrmFacturacion::mostrar(const QString& plantilla, const platform::report::ReportData& datos) {
    if (MostrarReporte) {
        MostrarReporte(plantilla, datos);
        return;
    }
    try {
        TImpresion(principal).Previsualizar(plantilla, datos);
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
}

void TFrmFacturacion::AcPrevisualizarExecute() {
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    if (!cfdi40 && principal.ConfTipoFactura != 5 && principal.ConfTipoFactura != 3)
        return;
    Previsualizar = true;
    try {
        if (cfdi40)
            mostrar(QStringLiteral("CFDI33"), DatosPrevisualizacion(principal, Solicitud()));
        else if (principal.ConfTipoFactura == 5)
            mostrar(QStringLiteral("CFDi"), DatosPrevisualizacion32(principal, Solicitud()));
        else
            mostrar(QStringLiteral("CFDi"), DatosPrevisualizacionRemota(principal, Solicitud()));
    } catch (const EFactura& e) {
        platform::ui::dialogs().message(e.Mensaje);
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    // A reprint after the preview prints its QR again.
    Previsualizar = false;
}

std::optional<std::pair<QString, QString>> TFrmFacturacion::facturaElegida(const QString& titulo) {
    auto& d = platform::ui::dialogs();
    const QListWidgetItem* item = LstFacturas->currentItem();
    if (!item) {
        d.message(QStringLiteral("Por favor selecciona una factura, gracias!"));
        return std::nullopt;
    }
    const QString folio = item->data(kFolio).toString();
    if (const QVariant serie = item->data(kSerie); serie.isValid())
        return std::pair{serie.toString(), folio};
    // Notes invoiced before they kept their series: the stored stamps say which series hold the
    // folio, and the user picks when there are two.
    const QStringList series = SeriesDeFolio(principal, folio);
    if (series.size() <= 1)
        return std::pair{series.value(0), folio};
    const auto r = d.input(titulo,
                           QStringLiteral("La factura ") + folio + QStringLiteral(" existe en las series ") +
                               series.join(QStringLiteral(", ")) + QStringLiteral(". ¿De qué serie es?"),
                           series.front());
    if (!r)
        return std::nullopt;
    if (!series.contains(r->trimmed())) {
        d.message(QStringLiteral("La serie no corresponde a la factura, gracias!"));
        return std::nullopt;
    }
    return std::pair{r->trimmed(), folio};
}

QString TFrmFacturacion::folioPago(bool* cancelada) {
    const QTreeWidgetItem* item = LstFacturasPagos->currentItem();
    if (!item) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona una factura, gracias!"));
        return {};
    }
    if (cancelada)
        *cancelada = item->data(0, kCancelada).toBool();
    return item->data(0, kFolio).toString();
}

QString TFrmFacturacion::archivoQR(const QString& uuid) {
    if (Previsualizar)
        return {};
    const QString archivo =
        EnCarpeta(principal.RutaServerArchivos, QStringLiteral("CBBs/") + uuid + QStringLiteral(".bmp"));
    if (uuid.isEmpty() || !QFileInfo(archivo).isFile()) {
        platform::ui::dialogs().message(QStringLiteral("Error con el CBB, favor de revisar archivos."),
                                        platform::ui::Icon::Error);
        return {};
    }
    return archivo;
}

std::optional<TFacturaGuardada> TFrmFacturacion::seleccionada(bool pago, const QString& titulo,
                                                              bool* cancelada) {
    // Receipts have one numbering and no series.
    QString serie = QStringLiteral(""), folio;
    if (pago) {
        folio = folioPago(cancelada);
    } else if (const auto e = facturaElegida(titulo)) {
        serie = e->first;
        folio = e->second;
    }
    if (folio.isEmpty())
        return std::nullopt;
    auto f = LeeFacturaGuardada(principal, serie, folio);
    if (!f)
        platform::ui::dialogs().message(QStringLiteral("No se encontró la factura ") + serie + folio +
                                        QStringLiteral(", gracias!"));
    return f;
}

QString TFrmFacturacion::plantillaDe(const TFacturaGuardada& f) const {
    // An invoice is printed on its own version's template, whatever the shop issues today.
    if (!f.Version.isEmpty())
        return f.Es32() ? QStringLiteral("CFDi") : QStringLiteral("CFDI33");
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    return cfdi40 ? QStringLiteral("CFDI33") : QStringLiteral("CFDi");
}

void TFrmFacturacion::AcReimprimirFacturaExecute() {
    if (principal.ConfTipoFactura != 3 && principal.ConfTipoFactura != 5)
        return;
    SvProdTools->hide();
    const auto f = seleccionada(false, AcReimprimirFactura->text());
    if (!f)
        return;
    platform::report::ReportData datos = DatosFactura(principal, f->Serie, f->Folio, archivoQR(f->UUID));
    if (const QListWidgetItem* item = LstFacturas->currentItem(); item && item->data(kCancelada).toBool())
        datos.setVariable(QStringLiteral("cancelada"), QStringLiteral("Cancelada"));
    if (EsFacturaGlobal(principal, *f))
        datos.setVariable(QStringLiteral("Global"), QStringLiteral("Factura Global"));
    mostrar(plantillaDe(*f), datos);
}

void TFrmFacturacion::AcReimprimirFacturaPagosExecute() {
    SvProdTools2->hide();
    bool cancelada = false;
    const auto f = seleccionada(true, AcReimprimirFacturaPagos->text(), &cancelada);
    if (!f)
        return;
    try {
        mostrar(QStringLiteral("CFDI33Pagos"),
                DatosReciboPagos(principal, f->Folio, archivoQR(f->UUID),
                                 cancelada ? QStringLiteral("Cancelada") : QString()));
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
}

void TFrmFacturacion::guardarXml(const std::optional<TFacturaGuardada>& f) {
    auto& d = platform::ui::dialogs();
    if (!f)
        return;
    if (f->CFDI.trimmed().isEmpty()) {
        d.message(QStringLiteral("No se encontró el XML timbrado de la factura ") + f->Folio +
                      QStringLiteral(", no se guardó ningún archivo."),
                  platform::ui::Icon::Warning);
        return;
    }
    const QString archivo = d.saveFile(QStringLiteral("Guardar XML"), f->UUID + QStringLiteral(".xml"),
                                       QStringLiteral("XML (*.xml)"));
    if (archivo.isEmpty())
        return;
    try {
        EscribeXmlTimbrado(archivo, f->CFDI);
    } catch (const EFactura& e) {
        d.message(e.Mensaje, platform::ui::Icon::Error);
    }
}

void TFrmFacturacion::AcGuardarXMLExecute() {
    SvProdTools->hide();
    guardarXml(seleccionada(false, AcGuardarXML->text()));
}

void TFrmFacturacion::AcGuardarXMLPagosExecute() {
    SvProdTools2->hide();
    guardarXml(seleccionada(true, AcGuardarXMLPagos->text()));
}

void TFrmFacturacion::reenviar(const std::optional<TFacturaGuardada>& f, bool pago) {
    auto& d = platform::ui::dialogs();
    if (!f)
        return;
    if (f->CFDI.trimmed().isEmpty()) {
        d.message(QStringLiteral("No se encontró el XML timbrado de la factura ") + f->Folio +
                      QStringLiteral(", no se envió el correo."),
                  platform::ui::Icon::Warning);
        return;
    }
    // The customer is read apart: the notes page keeps the one it was given.
    const TClienteFactura c = cliente(ClienteDeFactura(principal, *f, pago)).value_or(TClienteFactura{});
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    // A 3.2 invoice of the remote generation is mailed again by the provider that generated it.
    if (!pago && !cfdi40 && principal.ConfTipoFactura == 3 && (f->Es32() || f->Version.isEmpty())) {
        TFacElectronica fac(principal, FrmTimbrado.data());
        fac.ArchivoCA = FrmTimbrado ? FrmTimbrado->ArchivoCA : ArchivoCA;
        d.message(fac.Reenviar(f->UUID, c.Correo));
        return;
    }
    const QString carpeta = EnCarpeta(principal.RutaServerArchivos, QStringLiteral("XML/"));
    const QString base = f->Referencia() + u'_' + f->UUID;
    const QString pdf = base + QStringLiteral(".pdf"), xml = base + QStringLiteral(".xml");
    try {
        const QString plantilla = pago ? QStringLiteral("CFDI33Pagos") : plantillaDe(*f);
        platform::report::Report rep(TImpresion(principal).RutaPlantilla(plantilla));
        const QString qr = EnCarpeta(principal.RutaServerArchivos,
                                     QStringLiteral("CBBs/") + f->UUID + QStringLiteral(".bmp"));
        const QString conQR = QFileInfo(qr).isFile() ? qr : QString();
        rep.data() = pago ? DatosReciboPagos(principal, f->Folio, conQR, QString())
                          : DatosFactura(principal, f->Serie, f->Folio, conQR);
        QDir().mkpath(carpeta);
        platform::report::exportReport(rep.prepare(), platform::report::ExportFormat::Pdf, carpeta + pdf);
        EscribeXmlTimbrado(carpeta + xml, f->CFDI);
    } catch (const EFactura& e) {
        d.message(e.Mensaje, platform::ui::Icon::Error);
        return;
    } catch (const std::exception& e) {
        d.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return;
    }
    if (EnviarCorreoFactura(xml, pdf, carpeta, c.Correo, c.Correo2, ConfCuentacopia, f->Referencia()) ==
        QLatin1String("False"))
        d.message(QString::fromUtf8(kCorreoFallido), platform::ui::Icon::Error);
}

void TFrmFacturacion::ACReenviarCorreoExecute() {
    SvProdTools->hide();
    reenviar(seleccionada(false, ACReenviarCorreo->text()), false);
}

void TFrmFacturacion::AcReenviarCorreoPagoExecute() {
    SvProdTools2->hide();
    reenviar(seleccionada(true, AcReenviarCorreoPago->text()), true);
}

void TFrmFacturacion::AcConsultarTimbresExecute() {
    if (!FrmTimbrado)
        return;
    struct Guardia {
        TFrmFacturacion& v;
        ~Guardia() { v.Facturando = false; }
    } guardia{*this};
    Facturando = true;
    FrmTimbrado->show();
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    TClienteTimbrado cliente(principal, FrmTimbrado.data());
    cliente.ArchivoCA = FrmTimbrado->ArchivoCA;
    cliente.ConsultarCreditos(cfdi40 ? TServicioFEL::WSCFDI33 : TServicioFEL::WSTFD);
}

void TFrmFacturacion::crearCancelacionYLotes() {
    // Each cancel button joins the tools of its list's selected entry, keeping the window short.
    const auto junto = [](QWidget* herramientas, QPushButton* b) {
        if (auto* fila = qobject_cast<QBoxLayout*>(herramientas->layout()))
            fila->insertWidget(fila->count() - 1, b);
    };
    BtnCancelarFactura =
        Nombrado<QPushButton>("AcCancelarFactura", nullptr, QStringLiteral("Cancelar Factura"));
    junto(SvProdTools, BtnCancelarFactura);
    BtnCancelarFactura->setEnabled(principal.Activado(ModCancelarFacturas));
    BtnCancelarPago = Nombrado<QPushButton>("AcCancelarPago", nullptr, QStringLiteral("Cancelar Pago"));
    junto(SvProdTools2, BtnCancelarPago);
    BtnFacturacionAuto =
        Nombrado<QPushButton>("AcFacturacionAuto", nullptr, QStringLiteral("Facturación Automática"));
    auto* herramientas = new QHBoxLayout;
    herramientas->addWidget(SVTools);
    herramientas->addStretch();
    herramientas->addWidget(BtnFacturacionAuto);
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout()))
        raiz->addLayout(herramientas);
    connect(BtnCancelarFactura, &QPushButton::clicked, this, [this] { AcCancelarFacturaExecute(); });
    connect(BtnCancelarPago, &QPushButton::clicked, this, [this] { AcCancelarPagoExecute(); });
    connect(BtnFacturacionAuto, &QPushButton::clicked, this, [this] { AcFacturacionAutoExecute(); });
}

void TFrmFacturacion::AcCancelarFacturaExecute() {
    auto& d = platform::ui::dialogs();
    if (!principal.Activado(ModCancelarFacturas)) {
        d.message(QStringLiteral("No tienes el permiso de cancelar facturas, gracias!"));
        return;
    }
    const QListWidgetItem* item = LstFacturas->currentItem();
    if (!item) {
        d.message(QStringLiteral("Por favor selecciona una factura, gracias!"));
        return;
    }
    const QString folio = item->data(kFolio).toString();
    QStringList series;
    try {
        series = SeriesDeFactura(principal, folio);
    } catch (const platform::db::DbError& e) {
        d.message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // The entry names its series; the others holding the number are other invoices.
    if (const QVariant conocida = item->data(kSerie); conocida.isValid())
        series = series.contains(conocida.toString()) ? QStringList{conocida.toString()} : QStringList{};
    if (series.isEmpty()) {
        d.message(QStringLiteral("La factura ") + folio + QStringLiteral(" ya está cancelada, gracias!"));
        return;
    }
    // The list shows folios; one number in two series is cancelled only in the one the user names.
    QString serie = series.front();
    if (series.size() > 1) {
        const auto r =
            d.input(QStringLiteral("Cancelar Factura"),
                    QStringLiteral("La factura ") + folio + QStringLiteral(" existe en las series ") +
                        series.join(QStringLiteral(", ")) + QStringLiteral(". ¿Qué serie deseas cancelar?"),
                    series.front());
        if (!r)
            return;
        if (!series.contains(r->trimmed())) {
            d.message(QStringLiteral("La serie no corresponde a la factura, gracias!"));
            return;
        }
        serie = r->trimmed();
    }
    if (!FrmCancelacionFactura)
        FrmCancelacionFactura = new TFrmCancelacionFactura(principal, this);
    FrmCancelacionFactura->FacturaaCancelar = folio;
    FrmCancelacionFactura->SerieaCancelar = serie;
    FrmCancelacionFactura->Pago = false;
    FrmCancelacionFactura->exec();
    FormActivate();
}

void TFrmFacturacion::AcCancelarPagoExecute() {
    auto& d = platform::ui::dialogs();
    const QTreeWidgetItem* item = LstFacturasPagos->currentItem();
    if (!item) {
        d.message(QStringLiteral("Por favor selecciona una factura de pago, gracias!"));
        return;
    }
    const QString folio = item->data(0, kFolio).toString();
    if (item->data(0, kCancelada).toBool()) {
        d.message(QStringLiteral("La factura de pago ") + folio +
                  QStringLiteral(" ya está cancelada, gracias!"));
        return;
    }
    if (!d.ask(QStringLiteral("Eliminar la factura de pago No. ") + folio + QStringLiteral("?")))
        return;
    // The receipts stay linked until the authority confirms the cancellation.
    if (!FrmCancelacionFactura)
        FrmCancelacionFactura = new TFrmCancelacionFactura(principal, this);
    FrmCancelacionFactura->FacturaaCancelar = folio;
    FrmCancelacionFactura->SerieaCancelar.clear();
    FrmCancelacionFactura->Pago = true;
    FrmCancelacionFactura->exec();
    FormActivate();
}

void TFrmFacturacion::AcFacturacionAutoExecute() {
    if (!FrmFacturacionAutomatica)
        FrmFacturacionAutomatica = new TFrmFacturacionAutomatica(principal, *this, this);
    FrmFacturacionAutomatica->exec();
    FormActivate();
}
