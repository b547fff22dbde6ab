#include "invoicing/FrmConfigFactura.h"

#include "invoicing/ConfiguracionId.h"
#include "invoicing/Factura.h"
#include "invoicing/Timbrado.h"
#include "platform/ui/Dialogs.h"
#include "shell/CajasCifras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/Sistema.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

QPointer<TFrmConfigFactura> FrmConfigFactura;

using platform::ui::dialogs;

namespace {

QLineEdit* campo(QWidget* padre, const char* nombre, bool oculto = false) {
    auto* e = Nombrado<QLineEdit>(nombre, padre);
    if (oculto)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QString bandera(const QCheckBox* c) {
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TFrmConfigFactura::TFrmConfigFactura(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmConfigFactura"));
    setWindowTitle(QStringLiteral("Configuración de Facturación"));
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    RBI = new QRadioButton(QStringLiteral("CFDi Conexión Remota FEL (Sólo versión 3.2)"), this);
    RBI->setObjectName(QStringLiteral("RBI"));
    RBT = new QRadioButton(QStringLiteral("CFDi Timbrado FEL"), this);
    RBT->setObjectName(QStringLiteral("RBT"));
    BtnConfiguracion = new QPushButton(QStringLiteral("Configuración..."), this);
    BtnConfiguracion->setObjectName(QStringLiteral("BtnConfiguracion"));
    arriba->addWidget(RBI);
    arriba->addWidget(RBT);
    arriba->addStretch();
    arriba->addWidget(BtnConfiguracion);
    raiz->addLayout(arriba);

    PnFEL = new QWidget(this);
    PnFEL->setObjectName(QStringLiteral("PnFEL"));
    auto* fel = new QFormLayout(PnFEL);
    txtrfc = campo(PnFEL, "txtrfc");
    txtcuenta = campo(PnFEL, "txtcuenta");
    txtpass = campo(PnFEL, "txtpass", true);
    txtiva = campo(PnFEL, "txtiva");
    fel->addRow(QStringLiteral("RFC"), txtrfc);
    fel->addRow(QStringLiteral("Cuenta"), txtcuenta);
    fel->addRow(QStringLiteral("Password"), txtpass);
    fel->addRow(QStringLiteral("IVA"), txtiva);
    raiz->addWidget(PnFEL);

    ScrTimbrado = new QScrollArea(this);
    ScrTimbrado->setObjectName(QStringLiteral("ScrTimbrado"));
    ScrTimbrado->setWidgetResizable(true);
    ScrTimbrado->setFrameShape(QFrame::NoFrame);
    ScrTimbrado->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PnTimbrado = new QWidget(ScrTimbrado);
    PnTimbrado->setObjectName(QStringLiteral("PnTimbrado"));
    auto* tim = new QHBoxLayout(PnTimbrado);
    GrpAcceso = new QGroupBox(QStringLiteral("Datos de Acceso"), PnTimbrado);
    auto* acceso = new QFormLayout(GrpAcceso);
    ChkTimbradoQUVO =
        Nombrado<QCheckBox>("ChkTimbradoQUVO", GrpAcceso, QStringLiteral("Usar Timbrado QUVO Vozeda BETA"));
    acceso->addRow(ChkTimbradoQUVO);
    TxtUsuarioTim = campo(GrpAcceso, "TxtUsuarioTim");
    TxtPassTim = campo(GrpAcceso, "TxtPassTim", true);
    LblUsuarioTim = new QLabel(QStringLiteral("Usuario"), GrpAcceso);
    LblPassTim = new QLabel(QStringLiteral("Password"), GrpAcceso);
    acceso->addRow(LblUsuarioTim, TxtUsuarioTim);
    acceso->addRow(LblPassTim, TxtPassTim);
    TxtDireccionFEL = campo(GrpAcceso, "TxtDireccionFEL");
    TxtDireccionFEL->setPlaceholderText(QStringLiteral("https://"));
    acceso->addRow(QStringLiteral("Dirección del servicio de timbrado"), TxtDireccionFEL);
    TxtDireccionNubeTimbrado = campo(GrpAcceso, "TxtDireccionNubeTimbrado");
    TxtDireccionNubeCreditos = campo(GrpAcceso, "TxtDireccionNubeCreditos");
    TxtDireccionNubeCancelacion = campo(GrpAcceso, "TxtDireccionNubeCancelacion");
    TxtTokenNube = campo(GrpAcceso, "TxtTokenNube", true);
    acceso->addRow(QStringLiteral("Timbrado en la nube"), TxtDireccionNubeTimbrado);
    acceso->addRow(QStringLiteral("Créditos en la nube"), TxtDireccionNubeCreditos);
    acceso->addRow(QStringLiteral("Cancelación en la nube"), TxtDireccionNubeCancelacion);
    acceso->addRow(QStringLiteral("Token de la nube"), TxtTokenNube);
    TxtIVAtim = campo(GrpAcceso, "TxtIVAtim");
    acceso->addRow(QStringLiteral("IVA"), TxtIVAtim);
    auto* cer = new QHBoxLayout;
    TxtCer = campo(GrpAcceso, "TxtCer");
    BitBtn9 = new QPushButton(QStringLiteral("Seleccionar..."), GrpAcceso);
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    cer->addWidget(TxtCer);
    cer->addWidget(BitBtn9);
    acceso->addRow(QStringLiteral("Certificado"), cer);
    auto* key = new QHBoxLayout;
    TxtKey = campo(GrpAcceso, "TxtKey");
    BitBtn10 = new QPushButton(QStringLiteral("Seleccionar..."), GrpAcceso);
    BitBtn10->setObjectName(QStringLiteral("BitBtn10"));
    key->addWidget(TxtKey);
    key->addWidget(BitBtn10);
    acceso->addRow(QStringLiteral("Llave Privada"), key);
    TxtClaveLlave = campo(GrpAcceso, "TxtClaveLlave", true);
    acceso->addRow(QStringLiteral("Clave Llave Privada"), TxtClaveLlave);
    ChkPrueba = Nombrado<QCheckBox>("ChkPrueba", GrpAcceso, QStringLiteral("Modo Prueba"));
    ChkPrueba->setVisible(false);
    Chk33 = Nombrado<QCheckBox>("Chk33", GrpAcceso, QStringLiteral("Facturación 4.0"));
    ChkBloquearCliente = Nombrado<QCheckBox>("ChkBloquearCliente", GrpAcceso,
                                             QStringLiteral("Bloquear cliente en facturación"));
    acceso->addRow(Chk33);
    acceso->addRow(ChkBloquearCliente);
    TxtSerieSuc = campo(GrpAcceso, "TxtSerieSuc");
    TxtFolio = campo(GrpAcceso, "TxtFolio");
    TxtFolio->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TxtFolio));
    acceso->addRow(QStringLiteral("Serie"), TxtSerieSuc);
    acceso->addRow(QStringLiteral("Folio"), TxtFolio);
    tim->addWidget(GrpAcceso);

    auto* correo = new QGroupBox(QStringLiteral("Correo Electrónico"), PnTimbrado);
    auto* fc = new QFormLayout(correo);
    TxtCorreo = campo(correo, "TxtCorreo");
    TxtSMTPCopia = campo(correo, "TxtSMTPCopia");
    TxtSMTPServer = campo(correo, "TxtSMTPServer");
    TxtSMTPUser = campo(correo, "TxtSMTPUser");
    TxtSMTPPAss = campo(correo, "TxtSMTPPAss", true);
    TxtSMTPPuerto = campo(correo, "TxtSMTPPuerto");
    TxtMensaje = campo(correo, "TxtMensaje");
    TxtMensaje->setMaxLength(250);
    fc->addRow(QStringLiteral("Cuenta de Correo de envío"), TxtCorreo);
    fc->addRow(QStringLiteral("Enviar copia a:"), TxtSMTPCopia);
    fc->addRow(QStringLiteral("Servidor SMTP"), TxtSMTPServer);
    fc->addRow(QStringLiteral("Usuario SMTP"), TxtSMTPUser);
    fc->addRow(QStringLiteral("Contraseña SMTP"), TxtSMTPPAss);
    fc->addRow(QStringLiteral("Puerto SMTP"), TxtSMTPPuerto);
    fc->addRow(QStringLiteral("Mensaje Correo Electrónico"), TxtMensaje);
    ChkCorreoaut =
        Nombrado<QCheckBox>("ChkCorreoaut", correo, QStringLiteral("Enviar correo automáticamente."));
    ChkXmlAut = Nombrado<QCheckBox>("ChkXmlAut", correo, QStringLiteral("Guarar XML y PDF en disco."));
    ChkXmlAut->setVisible(false);
    ChkMensajeSiempre = Nombrado<QCheckBox>("ChkMensajeSiempre", correo, QStringLiteral("Pedir al facturar"));
    ChkTLS = Nombrado<QCheckBox>("ChkTLS", correo, QStringLiteral("TLS"));
    fc->addRow(ChkCorreoaut);
    fc->addRow(ChkMensajeSiempre);
    fc->addRow(ChkTLS);
    tim->addWidget(correo);
    ScrTimbrado->setWidget(PnTimbrado);
    raiz->addWidget(ScrTimbrado);

    auto* botones = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BitBtn6 = new QPushButton(QStringLiteral("Modificar Formato"), this);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn1 = new QPushButton(QStringLiteral("Mod. Formato Pagos"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    botones->addWidget(BitBtn6);
    botones->addWidget(BitBtn1);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    raiz->addLayout(botones);

    connect(RBI, &QRadioButton::clicked, this, [this] { RBIClick(); });
    connect(RBT, &QRadioButton::clicked, this, [this] { RBTClick(); });
    connect(BtnConfiguracion, &QPushButton::clicked, this, [this] { AcConfiguracionExecute(); });
    MarcarCajaCifra(txtiva, QStringLiteral("IVA"), TTipoCifra::Porcentaje, false, BtnAceptar);
    MarcarCajaCifra(TxtIVAtim, QStringLiteral("IVA"), TTipoCifra::Porcentaje, false, BtnAceptar);
    MarcarCajaCifra(TxtFolio, QStringLiteral("Folio"), TTipoCifra::Entero, false, BtnAceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { AcAceptarExecute(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { AcCancelarExecute(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ChkTimbradoQUVO, &QCheckBox::toggled, this, [this] { ChkTimbradoQUVOClick(); });
    connect(Chk33, &QCheckBox::toggled, this, [this] { Chk33Click(); });
    connect(ChkTLS, &QCheckBox::toggled, this, [this] { ChkTLSClick(); });
    connect(ChkMensajeSiempre, &QCheckBox::toggled, this, [this] { ChkMensajeSiempreClick(); });
    FormCreate();
}

void TFrmConfigFactura::cerrarPaneles(int alto) {
    PnFEL->setVisible(false);
    mostrarTimbrado(false);
    BtnAceptar->setVisible(false);
    BtnCancelar->setVisible(false);
    adjustSize();
    resize(width(), alto);
}

void TFrmConfigFactura::FormCreate() {
    cerrarPaneles(114);
    RBI->setChecked(principal_.ConfTipoFactura == 3);
    RBT->setChecked(principal_.ConfTipoFactura == 5);
}

void TFrmConfigFactura::RBIClick() {
    if (!RBI->isChecked())
        return;
    GuardaConfiguracionId(principal_, IdConf::TipoDeFactura, QStringLiteral("3"));
    principal_.ConfTipoFactura = 3;
}

void TFrmConfigFactura::RBTClick() {
    if (!RBT->isChecked())
        return;
    GuardaConfiguracionId(principal_, IdConf::TipoDeFactura, QStringLiteral("5"));
    principal_.ConfTipoFactura = 5;
}

void TFrmConfigFactura::AcConfiguracionExecute() {
    const TConfigFactura c = LeeConfigFactura(principal_);
    if (RBI->isChecked()) {
        txtrfc->setText(c.RFC);
        txtcuenta->setText(c.Cuenta);
        txtpass->setText(c.Password);
        txtiva->setText(c.IVA);
        mostrarTimbrado(false);
        PnFEL->setVisible(true);
    } else if (RBT->isChecked()) {
        // Filling the boxes writes nothing back: only the user's changes are saved at once.
        const QSignalBlocker b1(ChkTimbradoQUVO), b2(Chk33), b3(ChkTLS), b4(ChkMensajeSiempre);
        ChkTimbradoQUVO->setChecked(c.Nube);
        TxtUsuarioTim->setText(c.Cuenta);
        TxtPassTim->setText(c.Password);
        TxtIVAtim->setText(c.IVA);
        TxtCer->setText(c.Certificado);
        TxtKey->setText(c.Llave);
        TxtClaveLlave->setText(c.ClaveLlave);
        TxtDireccionFEL->setText(c.DireccionFEL);
        TxtDireccionNubeTimbrado->setText(c.DireccionNubeTimbrado);
        TxtDireccionNubeCreditos->setText(c.DireccionNubeCreditos);
        TxtDireccionNubeCancelacion->setText(c.DireccionNubeCancelacion);
        TxtTokenNube->setText(c.Token);
        TxtCorreo->setText(c.Correo);
        TxtSMTPServer->setText(c.SMTPServer);
        TxtSMTPUser->setText(c.SMTPUser);
        TxtSMTPPAss->setText(c.SMTPPass);
        TxtSMTPPuerto->setText(c.SMTPPuerto);
        TxtSMTPCopia->setText(c.CorreoCopia);
        TxtMensaje->setText(c.MensajeCorreo);
        TxtSerieSuc->setText(c.Serie);
        TxtFolio->setText(c.Folio);
        ChkCorreoaut->setChecked(c.CorreoAut);
        ChkXmlAut->setChecked(c.XmlAut);
        ChkPrueba->setChecked(c.Prueba);
        ChkMensajeSiempre->setChecked(c.MensajeSiempre);
        ChkTLS->setChecked(c.TLS);
        Chk33->setChecked(c.Facturacion40);
        ChkBloquearCliente->setChecked(c.BloquearCliente);
        for (QWidget* w :
             std::initializer_list<QWidget*>{TxtUsuarioTim, TxtPassTim, LblUsuarioTim, LblPassTim})
            w->setVisible(!c.Nube);
        PnFEL->setVisible(false);
        BtnAceptar->setVisible(true);
        BtnCancelar->setVisible(true);
        mostrarTimbrado(true);
        return;
    } else {
        return;
    }
    BtnAceptar->setVisible(true);
    BtnCancelar->setVisible(true);
    adjustSize();
}

void TFrmConfigFactura::mostrarTimbrado(bool visible) {
    ScrTimbrado->setVisible(visible);
    PnTimbrado->setVisible(visible);
    if (!visible)
        return;
    // The panel is taller than a 768-line screen: the scroll area takes what the screen leaves
    // once the rest of the dialog and a title bar are counted.
    constexpr int kBarraTitulo = 40;
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
    ScrTimbrado->setMinimumWidth(PnTimbrado->sizeHint().width() +
                                 ScrTimbrado->verticalScrollBar()->sizeHint().width());
    ScrTimbrado->setMinimumHeight(0);
    ScrTimbrado->setMaximumHeight(QWIDGETSIZE_MAX);
    const int resto = sizeHint().height() - ScrTimbrado->sizeHint().height();
    ScrTimbrado->setFixedHeight(
        std::max(100, std::min(PnTimbrado->sizeHint().height(), disponible.height() - kBarraTitulo - resto)));
    adjustSize();
    resize(std::min(width(), disponible.width()), std::min(height(), disponible.height() - kBarraTitulo));
}

TConfigFactura TFrmConfigFactura::leerControles() const {
    TConfigFactura c;
    if (PnFEL->isVisibleTo(this)) {
        c.RFC = txtrfc->text();
        c.Cuenta = txtcuenta->text();
        c.Password = txtpass->text();
        c.IVA = txtiva->text();
        return c;
    }
    c.Cuenta = TxtUsuarioTim->text();
    c.Password = TxtPassTim->text();
    c.IVA = TxtIVAtim->text();
    c.Certificado = TxtCer->text();
    c.Llave = TxtKey->text();
    c.ClaveLlave = TxtClaveLlave->text();
    c.Prueba = ChkPrueba->isChecked();
    c.Correo = TxtCorreo->text();
    c.CorreoCopia = TxtSMTPCopia->text();
    c.SMTPServer = TxtSMTPServer->text();
    c.SMTPUser = TxtSMTPUser->text();
    c.SMTPPass = TxtSMTPPAss->text();
    c.SMTPPuerto = TxtSMTPPuerto->text();
    c.MensajeCorreo = TxtMensaje->text();
    c.CorreoAut = ChkCorreoaut->isChecked();
    c.XmlAut = ChkXmlAut->isChecked();
    c.BloquearCliente = ChkBloquearCliente->isChecked();
    c.DireccionFEL = TxtDireccionFEL->text();
    c.DireccionNubeTimbrado = TxtDireccionNubeTimbrado->text();
    c.DireccionNubeCreditos = TxtDireccionNubeCreditos->text();
    c.DireccionNubeCancelacion = TxtDireccionNubeCancelacion->text();
    c.Token = TxtTokenNube->text();
    c.Serie = TxtSerieSuc->text();
    c.Folio = TxtFolio->text();
    return c;
}

void TFrmConfigFactura::AcAceptarExecute() {
    const bool timbrado = PnTimbrado->isVisibleTo(this);
    if (!timbrado && !PnFEL->isVisibleTo(this))
        return;
    if (!CajasCifrasValidas(timbrado ? PnTimbrado : PnFEL, BtnAceptar))
        return;
    const TConfigFactura c = leerControles();
    const QString falta = ValidaConfigFactura(c, timbrado);
    if (!falta.isEmpty()) {
        dialogs().message(falta, platform::ui::Icon::Warning);
        return;
    }
    try {
        GuardaConfigFactura(principal_, c, timbrado);
    } catch (const EFactura& e) {
        dialogs().message(e.Mensaje, platform::ui::Icon::Warning);
        return;
    } catch (const platform::db::DbError& e) {
        dialogs().message(QStringLiteral("No se guardaron los datos: ") + e.message(),
                          platform::ui::Icon::Error);
        return;
    }
    dialogs().message(QStringLiteral("Datos Guardados"));
    cerrarPaneles(114);
}

void TFrmConfigFactura::AcCancelarExecute() {
    cerrarPaneles(164);
}

void TFrmConfigFactura::BitBtn9Click() {
    const QString ruta =
        dialogs().openFile(QStringLiteral("Certificado"), {}, QStringLiteral("Certificados (*.cer)"));
    if (!ruta.isEmpty())
        TxtCer->setText(ruta);
}

void TFrmConfigFactura::BitBtn10Click() {
    const QString ruta =
        dialogs().openFile(QStringLiteral("Llave Privada"), {}, QStringLiteral("Llaves Privadas (*.key)"));
    if (!ruta.isEmpty())
        TxtKey->setText(ruta);
}

void TFrmConfigFactura::BitBtn6Click() {
    disenar(QStringLiteral("CFDI33"));
}

void TFrmConfigFactura::BitBtn1Click() {
    disenar(QStringLiteral("CFDI33Pagos"));
}

void TFrmConfigFactura::disenar(const QString& plantilla) {
    const QString ruta = TImpresion(principal_).RutaPlantilla(plantilla);
    if (!QFile::exists(ruta)) {
        dialogs().message(QStringLiteral("No se encontró la plantilla %1.").arg(ruta),
                          platform::ui::Icon::Error);
        return;
    }
    platform::report::ReportData datos;
    datos.setVariable(QStringLiteral("cancelada"), QString());
    TFrmDisenador disenador(principal_, ruta, datos, this);
    disenador.exec();
}

void TFrmConfigFactura::ChkTimbradoQUVOClick() {
    if (principal_.Configuracion)
        principal_.Configuracion->GuardarConf(ajustes_timbrado::kNube, bandera(ChkTimbradoQUVO), QVGlobal);
    const bool nube = ChkTimbradoQUVO->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{TxtUsuarioTim, TxtPassTim, LblUsuarioTim, LblPassTim})
        w->setVisible(!nube);
}

void TFrmConfigFactura::Chk33Click() {
    if (principal_.Configuracion)
        principal_.Configuracion->ConfFacturacion33.SetDat(1, bandera(Chk33));
}

void TFrmConfigFactura::ChkTLSClick() {
    GuardaConfiguracionId(principal_, IdConf::TLS, bandera(ChkTLS));
    principal_.ConfUsarTLS = bandera(ChkTLS);
}

void TFrmConfigFactura::ChkMensajeSiempreClick() {
    GuardaConfiguracionId(principal_, IdConf::PedirAlFacturar, bandera(ChkMensajeSiempre));
    principal_.ConfMensajeSiempre = bandera(ChkMensajeSiempre);
}
