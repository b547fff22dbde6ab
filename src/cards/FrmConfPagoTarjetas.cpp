#include "cards/FrmConfPagoTarjetas.h"

#include "cards/ConexionEVO.h"
#include "cards/PagarEVO.h"
#include "cards/PagoTarjetas.h"
#include "cards/TramaEVO.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"
#include "shell/Sistema.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

QPointer<TFrmConfPagoTarjetas> FrmConfPagoTarjetas;

namespace {

const QString kMascara = QStringLiteral("****");
constexpr int kPlazoConexion = 8000;

QLineEdit* caja(QWidget* padre, const char* nombre, bool oculta = false) {
    auto* e = Nombrado<QLineEdit>(nombre, padre);
    if (oculta)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QString unoCero(const QCheckBox* c) {
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TFrmConfPagoTarjetas::TFrmConfPagoTarjetas(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmConfPagoTarjetas"));
    setWindowTitle(QStringLiteral("Configuración Pago Tarjetas"));
    crearControles();
    FormCreate();
}

void TFrmConfPagoTarjetas::crearControles() {
    setMinimumSize(760, 520);
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = Nombrado<QTabWidget>("PageControl1", this);
    raiz->addWidget(PageControl1);

    auto* movimientos = new QWidget(PageControl1);
    auto* lm = new QVBoxLayout(movimientos);
    using C = TModeloFilas::Columna;
    QList<C> columnas;
    for (const char* campo : {"Referencia", "Folio", "Terminal", "Status", "Descripcion", "Corte", "Tarjeta",
                              "Aprobacion", "CausaDenegada", "Parcializacion", "TipoPlan", "Diferimiento",
                              "StatusComentario", "Importe", "Fecha", "Usuario"})
        columnas << C{QString::fromLatin1(campo)};
    QMovimientos = new TModeloFilas(columnas, this);
    DBGrid1 = Nombrado<QTableView>("DBGrid1", movimientos);
    DBGrid1->setModel(QMovimientos);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Sixteen columns: the description gives way, the references, the terminal, the card and the
    // approval read whole, and every title shows.
    RepartirAncho(DBGrid1, 4, {0, 1, 2, 6, 7});
    Button3 = BotonSinDefecto("Button3", QStringLiteral("Actualizar"), movimientos);
    lm->addWidget(DBGrid1);
    lm->addWidget(Button3, 0, Qt::AlignRight);
    PageControl1->addTab(movimientos, QStringLiteral("Movimientos"));

    auto* conf = new QWidget(PageControl1);
    auto* lc = new QFormLayout(conf);
    ChkActivar =
        Nombrado<QCheckBox>("ChkActivar", conf, QStringLiteral("Activar Pago con Tarjetas Bancarias"));
    ChkForzar = Nombrado<QCheckBox>("ChkForzar", conf, QStringLiteral("No forzar el pago exacto en ventas"));
    TxtTerminal = caja(conf, "TxtTerminal");
    TxtContrasena = caja(conf, "TxtContrasena", true);
    TxtDireccion = caja(conf, "TxtDireccion");
    TxtDireccion->setPlaceholderText(QStringLiteral("https://"));
    Button1 = BotonSinDefecto("Button1", QStringLiteral("Guardar"), conf);
    lc->addRow(ChkActivar);
    lc->addRow(ChkForzar);
    lc->addRow(QStringLiteral("Terminal/Usuario:"), TxtTerminal);
    lc->addRow(QStringLiteral("Contraseña:"), TxtContrasena);
    lc->addRow(QStringLiteral("Dirección del servicio:"), TxtDireccion);
    lc->addRow(Button1);
    PageControl1->addTab(conf, QStringLiteral("Configuración"));

    auto* evo = new QWidget(PageControl1);
    auto* le = new QGridLayout(evo);
    ChkEvo = Nombrado<QCheckBox>("ChkEvo", evo, QStringLiteral("Activar Pagos EVO"));
    le->addWidget(ChkEvo, 0, 0, 1, 4);
    const auto fila = [evo, le](int f, int c, const QString& texto, QLineEdit* e) {
        le->addWidget(new QLabel(texto, evo), f, c * 2);
        le->addWidget(e, f, c * 2 + 1);
    };
    txthost = caja(evo, "txthost");
    txtpass = caja(evo, "txtpass", true);
    txttimeout = caja(evo, "txttimeout");
    txtnegociopesos = caja(evo, "txtnegociopesos");
    txtnegociodolares = caja(evo, "txtnegociodolares");
    txtsoketip = caja(evo, "txtsoketip");
    txthttpaddress = caja(evo, "txthttpaddress");
    txtpuertocom = caja(evo, "txtpuertocom");
    txtcompania = caja(evo, "txtcompania");
    txtterminalpesos = caja(evo, "txtterminalpesos");
    txtterminaldolares = caja(evo, "txtterminaldolares");
    txtsocketport = caja(evo, "txtsocketport");
    txthttpport = caja(evo, "txthttpport");
    TxtPOSTimeOut = caja(evo, "TxtPOSTimeOut");
    fila(1, 0, QStringLiteral("Host"), txthost);
    fila(1, 1, QStringLiteral("Contraseña"), txtpass);
    fila(2, 0, QStringLiteral("Timeout"), txttimeout);
    fila(2, 1, QStringLiteral("Compañía"), txtcompania);
    fila(3, 0, QStringLiteral("Negocio Pesos(484)"), txtnegociopesos);
    fila(3, 1, QStringLiteral("Negocio Dólares(840)"), txtnegociodolares);
    fila(4, 0, QStringLiteral("Terminal Pesos(484)"), txtterminalpesos);
    fila(4, 1, QStringLiteral("Terminal Dólares(840)"), txtterminaldolares);
    fila(5, 0, QStringLiteral("Socket IP"), txtsoketip);
    fila(5, 1, QStringLiteral("Socket Port"), txtsocketport);
    fila(6, 0, QStringLiteral("HTTP Address"), txthttpaddress);
    fila(6, 1, QStringLiteral("HTTP Port"), txthttpport);
    fila(7, 0, QStringLiteral("Puerto COM"), txtpuertocom);
    fila(7, 1, QStringLiteral("POS-Timeout"), TxtPOSTimeOut);
    le->addWidget(new QLabel(QStringLiteral("Segundos"), evo), 7, 4);
    ChkTLV = Nombrado<QCheckBox>("ChkTLV", evo, QStringLiteral("Habilitar TLV"));
    le->addWidget(ChkTLV, 8, 0, 1, 2);
    Button2 = BotonSinDefecto("Button2", QStringLiteral("Mostrar Configuración Pinpad"), evo);
    Button5 = BotonSinDefecto("Button5", QStringLiteral("Inicializar Llaves"), evo);
    Button4 = BotonSinDefecto("Button4", QStringLiteral("Guardar Configuración"), evo);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Button2, Button5, Button4})
        botones->addWidget(b);
    le->addLayout(botones, 9, 0, 1, 5);
    Memo1 = Nombrado<QPlainTextEdit>("Memo1", evo);
    Memo1->setReadOnly(true);
    le->addWidget(Memo1, 10, 0, 1, 5);
    PageControl1->addTab(evo, QStringLiteral("Configuración EVO"));
    AgregarBotonCerrar(this);

    connect(Button1, &QPushButton::clicked, this, &TFrmConfPagoTarjetas::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmConfPagoTarjetas::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmConfPagoTarjetas::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmConfPagoTarjetas::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFrmConfPagoTarjetas::Button5Click);
}

QString TFrmConfPagoTarjetas::leer(const QString& nombre) const {
    return principal_.Configuracion->LeerConf(nombre, QVLocal);
}

void TFrmConfPagoTarjetas::guardar(const QString& nombre, const QString& valor) {
    principal_.Configuracion->GuardarConf(nombre, valor, QVLocal);
}

void TFrmConfPagoTarjetas::FormCreate() {
    Button3Click();
    ChkActivar->setChecked(leer(QStringLiteral("PagoTarjetasActivo")) == QLatin1String("1"));
    ChkForzar->setChecked(leer(QStringLiteral("PagoNoExactoTarjetas")) == QLatin1String("1"));
    TxtTerminal->setText(leer(QStringLiteral("TerminalPagoTarjeta")));
    TxtContrasena->setText(leer(QStringLiteral("PassPagoTarjeta")));
    TxtDireccion->setText(leer(QStringLiteral("DireccionPagoTarjetas")));
    PageControl1->setCurrentIndex(0);
}

void TFrmConfPagoTarjetas::FormActivate() {
    Button3Click();
    ChkEvo->setChecked(leer(QStringLiteral("EVO")) == QLatin1String("1"));
    txthost->setText(leer(QStringLiteral("EVOHost")));
    txtpass->setText(leer(QStringLiteral("EVOPass")));
    txttimeout->setText(leer(QStringLiteral("EVOTimeout")));
    txtnegociopesos->setText(leer(QStringLiteral("EVONegocioPesos")));
    txtnegociodolares->setText(leer(QStringLiteral("EVONegocioDolares")));
    txtsoketip->setText(leer(QStringLiteral("EVOSocketIP")));
    txthttpaddress->setText(leer(QStringLiteral("EVOHttpAddress")));
    txtpuertocom->setText(leer(QStringLiteral("EVOPuertoCOM")));
    txtcompania->setText(leer(QStringLiteral("EVOCompania")));
    txtterminalpesos->setText(leer(QStringLiteral("EVOTerminalPesos")));
    txtterminaldolares->setText(leer(QStringLiteral("EVOTerminalDolares")));
    txtsocketport->setText(leer(QStringLiteral("EVOSocketPort")));
    txthttpport->setText(leer(QStringLiteral("EVOHttpPort")));
    TxtPOSTimeOut->setText(leer(QStringLiteral("EVOPOSTimeOut")));
    ChkTLV->setChecked(leer(QStringLiteral("EVOTLV")) == QLatin1String("1"));
}

void TFrmConfPagoTarjetas::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmConfPagoTarjetas::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(ev);
}

void TFrmConfPagoTarjetas::Button1Click() {
    guardar(QStringLiteral("PagoTarjetasActivo"), unoCero(ChkActivar));
    guardar(QStringLiteral("PagoNoExactoTarjetas"), unoCero(ChkForzar));
    guardar(QStringLiteral("TerminalPagoTarjeta"), TxtTerminal->text());
    guardar(QStringLiteral("PassPagoTarjeta"), TxtContrasena->text());
    guardar(QStringLiteral("DireccionPagoTarjetas"), TxtDireccion->text().trimmed());
    platform::ui::dialogs().message(QStringLiteral("Datos guardados correctamente!"));
}

void TFrmConfPagoTarjetas::Button3Click() {
    try {
        CargaMovimientosTarjetas(principal_, *QMovimientos);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmConfPagoTarjetas"), QString::fromUtf8(e.what()));
    }
}

QString TFrmConfPagoTarjetas::TramaActualizar() const {
    return TramaEVO(QStringLiteral("UPDATECONF"),
                    {{QStringLiteral("HOST"), txthost->text()},
                     {QStringLiteral("TIMEOUT"), txttimeout->text()},
                     {QStringLiteral("mer_id"), txtnegociopesos->text()},
                     {QStringLiteral("ter_id"), txtterminalpesos->text()},
                     {QStringLiteral("merUSD_id"), txtnegociodolares->text()},
                     {QStringLiteral("terUSD_id"), txtterminaldolares->text()},
                     {QStringLiteral("puertoCom"), QStringLiteral("COM") + txtpuertocom->text()},
                     {QStringLiteral("socketIp"), txtsoketip->text()},
                     {QStringLiteral("socketPort"), txtsocketport->text()},
                     {QStringLiteral("http_address"), txthttpaddress->text()},
                     {QStringLiteral("http_port"), txthttpport->text()},
                     {QStringLiteral("PwdCertificado"), txtpass->text()},
                     {QStringLiteral("Hab_TLV"), unoCero(ChkTLV)},
                     {QStringLiteral("Company"), txtcompania->text()}});
}

void TFrmConfPagoTarjetas::Button4Click() {
    guardar(QStringLiteral("EVO"), unoCero(ChkEvo));
    guardar(QStringLiteral("EVOHost"), txthost->text());
    guardar(QStringLiteral("EVOPass"), txtpass->text());
    guardar(QStringLiteral("EVOTimeout"), txttimeout->text());
    guardar(QStringLiteral("EVONegocioPesos"), txtnegociopesos->text());
    guardar(QStringLiteral("EVONegocioDolares"), txtnegociodolares->text());
    guardar(QStringLiteral("EVOSocketIP"), txtsoketip->text());
    guardar(QStringLiteral("EVOHttpAddress"), txthttpaddress->text());
    guardar(QStringLiteral("EVOPuertoCOM"), txtpuertocom->text());
    guardar(QStringLiteral("EVOCompania"), txtcompania->text());
    guardar(QStringLiteral("EVOTerminalPesos"), txtterminalpesos->text());
    guardar(QStringLiteral("EVOTerminalDolares"), txtterminaldolares->text());
    guardar(QStringLiteral("EVOSocketPort"), txtsocketport->text());
    guardar(QStringLiteral("EVOHttpPort"), txthttpport->text());
    guardar(QStringLiteral("EVOPOSTimeOut"), TxtPOSTimeOut->text());
    guardar(QStringLiteral("EVOTLV"), unoCero(ChkTLV));
    const QString trama = TramaActualizar();
    // The log is on screen: the certificate's password is not shown there.
    QString mostrar = trama;
    if (!txtpass->text().isEmpty())
        mostrar.replace(QStringLiteral("|PwdCertificado=") + txtpass->text() + QLatin1Char('|'),
                        QStringLiteral("|PwdCertificado=") + kMascara + QLatin1Char('|'));
    enviar(trama, mostrar);
}

void TFrmConfPagoTarjetas::Button2Click() {
    const QString trama = TramaEVO(QStringLiteral("SHOWCONF"));
    enviar(trama, trama);
}

void TFrmConfPagoTarjetas::Button5Click() {
    const QString trama = TramaEVO(QStringLiteral("INIKEY"));
    enviar(trama, trama);
}

void TFrmConfPagoTarjetas::log(const QString& linea) {
    Memo1->appendPlainText(linea);
}

void TFrmConfPagoTarjetas::enviar(const QString& trama, const QString& mostrar) {
    if (enviando_)
        return;
    quint16 puerto = 0;
    try {
        puerto = PuertoEVO(txtsocketport->text());
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return;
    }
    enviando_ = true;
    for (QPushButton* b : {Button2, Button4, Button5})
        b->setEnabled(false);
    TConexionEVO c([this](const QString& t) { log(t); });
    if (c.Conectar(txtsoketip->text().trimmed(), puerto, kPlazoConexion)) {
        if (c.Enviar(trama, mostrar)) {
            // A slow terminal gets a few more chances; every read shows in the log, empty or not.
            for (int lectura = 1; lectura <= Lecturas; ++lectura) {
                const QString respuesta = c.Leer(Plazo);
                log(QStringLiteral("Recibido: ") + respuesta);
                if (!respuesta.isEmpty())
                    break;
            }
        }
        c.Cerrar();
    }
    for (QPushButton* b : {Button2, Button4, Button5})
        b->setEnabled(true);
    enviando_ = false;
}
