// The invoicing window's tools of the invoices and payment receipts already issued (preview,
// reprint, XML, mail again, stamps left, cancellation) and its batch invoicing.

#include "invoicing/FrmFacturacion.h"

#include "invoicing/CancelacionFactura.h"
#include "invoicing/EmisionPagos.h"
#include "invoicing/FacElectronica.h"
#include "invoicing/FrmCancelacionFactura.h"
#include "invoicing/FrmFacturacionAutomatica.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/ReimpresionFactura.h"
#include "invoicing/Timbrado.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/Controles.h"
#include "shell/Impresion.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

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
    if (!ClienteAlDia())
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
