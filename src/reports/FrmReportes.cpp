/*
 * Prints labels for one product at a time, through two groups of controls that share one run path.
 * reporte_ says which group is on screen, and the small accessors turn it into the matching code
 * box, number box and name label, so searching and printing are written once. A code arrives by
 * typing or from the shared product picker; Enter looks it up and moves to the number, and Enter
 * there starts the run. Preparar then stores the labels as rows under corrida_, reads them back
 * into the report and deletes them.
 */
#include "reports/FrmReportes.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "reports/FrmDiagnostico.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FraReportePers.h"
#include "shell/Redondeo.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>

// A QPointer, so it turns null by itself when the screen is destroyed.
QPointer<TFrmReportes> FrmReportes;

namespace {

// The product picker's caller code of this screen; the sub-code names the group's code box.
constexpr int kReportesVentanaPicker = 4;
// These go to the picker in Opcion and are compared again when a product comes back, so the code
// lands in the box of the group that asked even if another group is on screen by then.
constexpr int kReportesOpcionPreciosCodigos = 2;
constexpr int kReportesOpcionCabeceras = 3;

const QString kReportesCabeceras = QStringLiteral("Etiquetas de Precios para Cabeceras");
const QString kReportesPreciosCodigos = QStringLiteral("Etiquetas con Precios y Códigos de Barras");

} // namespace

// The null option means no settings record, and the type Plantillas leaves the parameters dialog
// with its template page alone. Preparar picks the template by position: 0 for the header cards, 1
// for the barcode labels.
TDescripcionReporte TFrmReportes::Descripcion() {
    return {QStringLiteral("Reportes"),
            kReportesCabeceras,
            QStringLiteral("Configuración Reportes"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QStringLiteral("Cabezera"), QStringLiteral("EtiquetasCabezeras")},
             {QStringLiteral("Precios y Códigos de Barras"), QStringLiteral("EtiquetasCB")}}};
}

// PaginasReportes must exist before crearGrupo, which parents the groups to it, and the controls
// must be in place before IniciarSinPeriodo shows the window. Reporte comes last because it sets
// the preview name again and focuses a code box. corrida_ is drawn once and serves each run of
// this window.
TFrmReportes::TFrmReportes(TContexto& ctx)
    : TFrmReporteSinPeriodo(ctx, Descripcion()), TEleccionEtiqueta(this), corrida_(NuevaCorrida()) {
    setObjectName(QStringLiteral("FrmReportes"));
    PaginasReportes = Nombrado<QStackedWidget>("PaginasReportes", SVParametros);
    GbEtiquetasCabeceras =
        crearGrupo(kReportesCabeceras, "GbEtiquetasCabeceras", Edit3, "Edit3", Edit4, "Edit4",
                   LblProdCabeceras, "LblProdCabeceras", BtnBuscarCabeceras, "BtnBuscarCabeceras");
    GbEtiquetasPreciosCodigos = crearGrupo(
        kReportesPreciosCodigos, "GbEtiquetasPreciosCodigos", Edit5, "Edit5", Edit6, "Edit6",
        LblProdPreciosCodigos, "LblProdPreciosCodigos", BtnBuscarPreciosCodigos, "BtnBuscarPreciosCodigos");
    PaginasReportes->addWidget(GbEtiquetasCabeceras);
    PaginasReportes->addWidget(GbEtiquetasPreciosCodigos);
    Parametros->addWidget(PaginasReportes);
    Parametros->addWidget(GrupoCodigo);
    Parametros->addWidget(GrupoPrecio);
    Parametros->addStretch(1);
    ColorearEnfoques(this);
    IniciarSinPeriodo();
    principal.ReportesOpen = true;
    FrmReportes = this;
    Reporte(kEtiquetasCabeceras);
}

TFrmReportes::~TFrmReportes() {
    principal.ReportesOpen = false;
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kReportesVentanaPicker);
}

// The reference parameters set the member pointers of the group being built, so one routine makes
// both groups.
QGroupBox* TFrmReportes::crearGrupo(const QString& titulo, const char* nombre, QLineEdit*& codigo,
                                    const char* nCodigo, QLineEdit*& cantidad, const char* nCantidad,
                                    QLabel*& producto, const char* nProducto, QPushButton*& buscar,
                                    const char* nBuscar) {
    auto* g = Nombrado<QGroupBox>(nombre, PaginasReportes, titulo);
    auto* l = new QGridLayout(g);
    codigo = Nombrado<QLineEdit>(nCodigo, g);
    cantidad = Nombrado<QLineEdit>(nCantidad, g);
    // One to four digits, so at most 9999. A validator does not stop the user from clearing the
    // box, and Preparar deals with the empty text.
    cantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,4}")), cantidad));
    cantidad->setText(QStringLiteral("1"));
    producto = EtiquetaDato(nProducto, {}, g);
    producto->setWordWrap(true);
    buscar = Boton(nBuscar, QStringLiteral("Buscar"), g);
    connect(buscar, &QPushButton::clicked, this, [this] { BuscarProducto(); });
    for (QLineEdit* e : {codigo, cantidad})
        e->installEventFilter(this);
    l->addWidget(new QLabel(QStringLiteral("Código:"), g), 0, 0);
    l->addWidget(codigo, 0, 1);
    l->addWidget(buscar, 0, 2);
    l->addWidget(producto, 1, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Cantidad:"), g), 2, 0);
    l->addWidget(cantidad, 2, 1);
    return g;
}

// reporte_ is set before codigoActual is asked for the box to focus, since that depends on it. The
// diagnosis chart leaves reporte_ alone and closes this screen even when there is no chart window
// to show; an unknown number is logged and changes nothing.
void TFrmReportes::Reporte(int reporteid) {
    switch (reporteid) {
    case kEtiquetasCabeceras:
    case kEtiquetasPreciosCodigos: {
        reporte_ = reporteid;
        const bool cabeceras = reporteid == kEtiquetasCabeceras;
        PaginasReportes->setCurrentWidget(cabeceras ? GbEtiquetasCabeceras : GbEtiquetasPreciosCodigos);
        // A header card shows the name and the price only.
        GrupoCodigo->setVisible(!cabeceras);
        FraReportePers1->NombreReporte = cabeceras ? kReportesCabeceras : kReportesPreciosCodigos;
        AbrirPanel(true);
        codigoActual()->setFocus();
        break;
    }
    case kGraficaDiagnostico:
        if (FrmGraficaDiagnostico)
            FrmGraficaDiagnostico->Mostrar();
        Cerrar();
        break;
    default:
        platform::logWarning(QStringLiteral("Reportes"), QStringLiteral("no report %1").arg(reporteid));
        break;
    }
}

QLineEdit* TFrmReportes::codigoActual() const {
    return reporte_ == kEtiquetasCabeceras ? Edit3 : Edit5;
}

QLineEdit* TFrmReportes::cantidadActual() const {
    return reporte_ == kEtiquetasCabeceras ? Edit4 : Edit6;
}

QLabel* TFrmReportes::productoActual() const {
    return reporte_ == kEtiquetasCabeceras ? LblProdCabeceras : LblProdPreciosCodigos;
}

void TFrmReportes::BuscarProducto() {
    if (!FrmBuscaProductos)
        return;
    // The receiver stays registered after this call returns, so it holds a guarded pointer and
    // does nothing once the screen is gone. It fills in the code without looking it up; the name
    // appears on Enter or when the report runs.
    QPointer<TFrmReportes> yo(this);
    FrmBuscaProductos->Receptores.insert(kReportesVentanaPicker, [yo](const TEleccionProducto& e) {
        if (!yo)
            return;
        QLineEdit* caja = e.Opcion == kReportesOpcionCabeceras ? yo->Edit3 : yo->Edit5;
        caja->setText(e.Producto.value(QStringLiteral("Id")).toString());
        caja->setFocus();
    });
    FrmBuscaProductos->ventana = kReportesVentanaPicker;
    FrmBuscaProductos->Opcion =
        reporte_ == kEtiquetasCabeceras ? kReportesOpcionCabeceras : kReportesOpcionPreciosCodigos;
    FrmBuscaProductos->Mostrar();
}

// Called from key handling, outside the run, so a database error is caught and shown here; in
// Preparar it is left to escape to the run, which reports it. An unknown code clears the name and
// selects the text for retyping, while a database error leaves both as they were.
bool TFrmReportes::BuscaProducto() {
    QLineEdit* caja = codigoActual();
    std::optional<TProductoEtiqueta> p;
    try {
        p = BuscaProductoEtiqueta(principal, caja->text().trimmed());
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Reportes"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    if (!p) {
        productoActual()->clear();
        platform::ui::dialogs().message(QStringLiteral("No existe el producto"));
        caja->setFocus();
        caja->selectAll();
        return false;
    }
    productoActual()->setText(p->Nombre);
    cantidadActual()->setFocus();
    return true;
}

// The code is looked up again because it may have been edited, or filled by the picker, without
// pressing Enter.
bool TFrmReportes::Preparar(platform::report::Report& reporte) {
    QLineEdit* caja = codigoActual();
    const auto p = BuscaProductoEtiqueta(principal, caja->text().trimmed());
    if (!p) {
        productoActual()->clear();
        platform::ui::dialogs().message(QStringLiteral("No existe el producto"));
        caja->setFocus();
        return false;
    }
    productoActual()->setText(p->Nombre);
    // An empty number box asks for one label.
    const QString cantidad = cantidadActual()->text();
    // An empty box passes 1, "12" passes 12, and text that cannot be read as a number passes 0.
    GenerarEtiquetasProducto(principal, corrida_, p->Id,
                             cantidad.isEmpty() ? 1 : LeeEnteroCaja(cantidad).value_or(0),
                             TEleccionEtiqueta::Opciones(principal.ConfIVA));
    // Read back before BorrarCorrida below, which removes the rows this data comes from. These
    // writes are why EscribeAlPreparar returns true.
    reporte.data().setDataset(QStringLiteral("FDEtiquetas"), EtiquetasDeCorrida(principal, corrida_));
    // The report holds its labels now; the rows would only linger.
    BorrarCorrida(principal, corrida_);
    reporte.setTemplatePath(
        RutaPlantilla(Descripcion().Plantillas[reporte_ == kEtiquetasCabeceras ? 0 : 1].Nombre));
    return true;
}

// Enter in an empty code box opens the picker; with text it looks the code up. Returning true
// keeps the key from reaching the box or its parents. Other keys and other objects go on to the
// base class.
bool TFrmReportes::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == Edit3 || o == Edit5) {
                if (static_cast<QLineEdit*>(o)->text().trimmed().isEmpty())
                    BuscarProducto();
                else
                    BuscaProducto();
                return true;
            }
            if (o == Edit4 || o == Edit6) {
                AcAceptar->trigger();
                return true;
            }
        }
    }
    return TFrmReporteSinPeriodo::eventFilter(o, ev);
}

// The base class decides first, as it refuses to close during a run; the flag must stay up in that
// case because the screen is still in use.
void TFrmReportes::closeEvent(QCloseEvent* ev) {
    TFrmReporteSinPeriodo::closeEvent(ev);
    // Closed, not yet freed: the next action makes a new screen.
    if (ev->isAccepted())
        principal.ReportesOpen = false;
}

// F4 works from the edit boxes too, since a line edit passes on keys it does not use.
void TFrmReportes::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_F4) {
        BuscarProducto();
        return;
    }
    TFrmReporteSinPeriodo::keyPressEvent(ev);
}
