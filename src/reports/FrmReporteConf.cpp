/*
 * Builds up to two tabs from a report's description: radio buttons for the opening period, with a
 * count and a unit for the custom one, and the buttons that edit or restore a template.
 * FormActivate reloads the stored values on each show, and the change handlers write straight to
 * the record that desc_.Opcion selects in the logged-in user. Loading and saving go through the
 * same controls, so cargando_ silences the handlers while the count and the unit are being filled.
 * Without a record or a user no setting is read or written.
 */
#include "reports/FrmReporteConf.h"

#include "reports/FrmReporte.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One radio button of the period page. `valor` is compared with the stored text letter by letter,
// so changing it leaves records already saved without a match; `caption` is only shown.
struct TPreset {
    const char* nombre; // objectName
    const char* caption;
    const char* valor; // stored value 1
};

// Top to bottom as the dialogs show them.
const TPreset kPresetsPeriodo[] = {
    {"RadioButton6", "En Blanco", "En Blanco"},         {"RadioButton1", "Hoy", "Hoy"},
    {"RadioButton2", "Semana Actual", "Semana Actual"}, {"RadioButton3", "Mes Actual", "Mes Actual"},
    {"RadioButton4", "Año Actual", "Año Actual"},       {"RadioButton5", "Personalizado", "Personalizado"}};
// Caption and stored text differ in the second entry: the screen reads "6 meses" and the record
// holds "6 Meses". The order matters too, since the default is picked by position.
const TPreset kPresetsGrafica[] = {{"RadioButton2", "3 Meses", "3 Meses"},
                                   {"RadioButton1", "6 meses", "6 Meses"},
                                   {"RadioButton3", "Año Actual", "Año Actual"},
                                   {"RadioButton4", "5 Años", "5 Años"},
                                   {"RadioButton5", "Personalizado", "Personalizado"}};
// The default is picked by position here as well: 0 is today, 1 is blank.
const TPreset kPresetsUnaFecha[] = {{"RadioButton1", "Hoy", "Hoy"},
                                    {"RadioButton6", "En Blanco", "En Blanco"}};

} // namespace

TFrmReporteConf::TFrmReporteConf(TContexto& ctx, const TDescripcionReporte& descripcion, TFrmReporte* padre,
                                 QWidget* parent)
    : QDialog(parent), Padre(padre), ctx_(ctx), desc_(descripcion) {
    setWindowTitle(desc_.TituloConf);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(PageControl1);
    // A report of type Plantillas gets no period page, so Presets stays empty and the spin box
    // null; a chart gets no template page, so Button1 and Button2 stay null. Code that uses these
    // members has to allow for both.
    if (desc_.Tipo != TTipoReporte::Plantillas)
        crearPreferencias();
    if (desc_.Tipo != TTipoReporte::Grafica)
        crearModificacion();
    PageControl1->setCurrentIndex(0);
    AgregarBotonCerrar(this);
    // Fixed last, when the size hint already counts the pages and the close button.
    setFixedSize(sizeHint().expandedTo(QSize(360, 300)));
}

void TFrmReporteConf::crearPreferencias() {
    auto* pagina = new QWidget(PageControl1);
    auto* capas = new QVBoxLayout(pagina);
    capas->addWidget(new QLabel(QStringLiteral("Al abrir el reporte mostrar:"), pagina));
    const bool grafica = desc_.Tipo == TTipoReporte::Grafica;
    const auto agregar = [&](const TPreset& p) {
        auto* rb = Nombrado<QRadioButton>(p.nombre, pagina, QString::fromUtf8(p.caption));
        // The stored text travels with the button, so loading and saving need no lookup back into
        // the preset table.
        rb->setProperty("valor", QString::fromUtf8(p.valor));
        // `clicked` fires for the user's clicks but not for setChecked, so checking the default
        // below writes nothing.
        connect(rb, &QRadioButton::clicked, this, [this, rb] { guardarPreset(rb); });
        capas->addWidget(rb);
        Presets << rb;
    };
    if (desc_.Tipo == TTipoReporte::UnaFecha) {
        for (const TPreset& p : kPresetsUnaFecha)
            agregar(p);
        // This choice stands when FormActivate finds no button for the stored value.
        Presets[desc_.VacioEsEnBlanco ? 1 : 0]->setChecked(true);
        capas->addStretch();
        PageControl1->addTab(pagina, QStringLiteral("Preferencias"));
        return;
    }
    if (grafica)
        for (const TPreset& p : kPresetsGrafica)
            agregar(p);
    else
        for (const TPreset& p : kPresetsPeriodo)
            agregar(p);
    // The design's selection: "5 Años" for the charts, "Mes Actual" for the others.
    Presets[3]->setChecked(true);
    auto* fila = new QHBoxLayout;
    SECantidadInicial = new QSpinBox(pagina);
    SECantidadInicial->setObjectName(QStringLiteral("SECantidadInicial"));
    SECantidadInicial->setRange(1, 36500);
    SECantidadInicial->setValue(1);
    CmbTipoCantidadInicial = new QComboBox(pagina);
    CmbTipoCantidadInicial->setObjectName(QStringLiteral("CmbTipoCantidadInicial"));
    if (grafica)
        CmbTipoCantidadInicial->addItems({QStringLiteral("Meses"), QStringLiteral("Años")});
    else
        CmbTipoCantidadInicial->addItems({QStringLiteral("Días"), QStringLiteral("Semanas"),
                                          QStringLiteral("Meses"), QStringLiteral("Años")});
    // Set before the signals are connected, so the starting limits store nothing: a chart starts
    // on Meses with 1200, the other period reports on Días with 36500.
    SECantidadInicial->setMaximum(MaximoDe(CmbTipoCantidadInicial->currentText()));
    fila->addWidget(SECantidadInicial);
    fila->addWidget(CmbTipoCantidadInicial);
    capas->addLayout(fila);
    capas->addStretch();
    connect(SECantidadInicial, &QSpinBox::valueChanged, this, [this] { cambioCantidad(); });
    connect(CmbTipoCantidadInicial, &QComboBox::currentIndexChanged, this, [this] { cambioUnidad(); });
    PageControl1->addTab(pagina, QStringLiteral("Preferencias"));
}

void TFrmReporteConf::crearModificacion() {
    auto* pagina = new QWidget(PageControl1);
    auto* capas = new QVBoxLayout(pagina);
    // A single template needs no chooser. With several, the buttons follow the order of
    // desc_.Plantillas, because PlantillaElegida uses the position of the checked button as the
    // index of the template.
    if (desc_.Plantillas.size() > 1) {
        auto* grupo = new QGroupBox(pagina);
        auto* g = new QVBoxLayout(grupo);
        for (int i = 0; i < desc_.Plantillas.size(); ++i) {
            auto* rb = new QRadioButton(desc_.Plantillas[i].Caption, grupo);
            rb->setObjectName(QStringLiteral("RbPlantilla%1").arg(i + 1));
            g->addWidget(rb);
            Plantillas << rb;
        }
        Plantillas.first()->setChecked(true);
        capas->addWidget(grupo);
    }
    Button1 = new QPushButton(QStringLiteral("Modificar Reporte"), pagina);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Restaurar Reporte"), pagina);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    capas->addWidget(Button1);
    capas->addWidget(Button2);
    capas->addStretch();
    PageControl1->addTab(pagina, QStringLiteral("Modificación"));
}

// Días and any unrecognised text, the empty one included, get the largest limit. Weeks are counted
// as 52 to the year, hence 5200.
int TFrmReporteConf::MaximoDe(const QString& unidad) {
    if (unidad == QStringLiteral("Semanas"))
        return 5200;
    if (unidad == QStringLiteral("Meses"))
        return 1200;
    if (unidad == QStringLiteral("Años"))
        return 100;
    return 36500;
}

void TFrmReporteConf::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

// QDialog rejects on Esc; taking the key here keeps the dialog open when the description does not
// let Esc close it.
void TFrmReporteConf::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape && !desc_.EscCierraConf) {
        ev->accept();
        return;
    }
    QDialog::keyPressEvent(ev);
}

// For period reports the count and the unit are loaded before the preset is matched, because
// saving "Personalizado" writes whatever those two controls hold at that moment. A stored preset
// that matches no button leaves the selection as it was.
void TFrmReporteConf::FormActivate() {
    if (!desc_.Opcion || !ctx_.UsuarioActual)
        return;
    TUsuarioSettings& s = (*ctx_.UsuarioActual).*desc_.Opcion;
    if (desc_.Tipo == TTipoReporte::UnaFecha) {
        const QString v1 = s.ObtenerValor1();
        for (QRadioButton* rb : Presets)
            if (rb->property("valor").toString() == v1)
                rb->setChecked(true);
        return;
    }
    if (!SECantidadInicial)
        return;
    cargando_ = true;
    const QString v2 = s.ObtenerValor2();
    const QString v3 = s.ObtenerValor3();
    // Shown as stored; the maximum only applies once the user changes something.
    SECantidadInicial->setMaximum(36500);
    if (const std::optional<int> n = LeeEnteroCaja(v2))
        SECantidadInicial->setValue(*n);
    // Charts offer two units, so a stored unit other than Meses, such as Semanas, shows as Años,
    // and an empty one leaves the list alone. The other reports ignore a unit their list does not
    // have.
    if (desc_.Tipo == TTipoReporte::Grafica) {
        if (!v3.isEmpty())
            CmbTipoCantidadInicial->setCurrentText(v3 == QStringLiteral("Meses") ? v3
                                                                                 : QStringLiteral("Años"));
    } else if (CmbTipoCantidadInicial->findText(v3) >= 0) {
        CmbTipoCantidadInicial->setCurrentText(v3);
    }
    const int valor = SECantidadInicial->value();
    SECantidadInicial->setMaximum(MaximoDe(CmbTipoCantidadInicial->currentText()));
    SECantidadInicial->blockSignals(true);
    SECantidadInicial->setValue(valor);
    SECantidadInicial->blockSignals(false);
    cargando_ = false;
    const QString v1 = s.ObtenerValor1();
    for (QRadioButton* rb : Presets)
        if (rb->property("valor").toString() == v1) {
            rb->setChecked(true);
            // setChecked emits no `clicked`, so the save is called by hand, after cargando_ has
            // been cleared.
            guardarPreset(rb);
        }
}

// Only "Personalizado" writes the count and the unit: with 3 and Meses on screen it stores
// "Personalizado", "3" and "Meses". Choosing "Hoy" afterwards replaces the first value and keeps
// the other two for later.
void TFrmReporteConf::guardarPreset(QRadioButton* rb) {
    if (cargando_ || !rb->isChecked() || !desc_.Opcion || !ctx_.UsuarioActual)
        return;
    TUsuarioSettings& s = (*ctx_.UsuarioActual).*desc_.Opcion;
    const QString valor = rb->property("valor").toString();
    s.GuardarValor1(valor);
    if (valor == QStringLiteral("Personalizado")) {
        s.GuardarValor2(SECantidadInicial->text());
        s.GuardarValor3(CmbTipoCantidadInicial->currentText());
    }
}

// Going from 500 Días to Años sets the maximum to 100; the spin box drops to 100 and
// cambioCantidad stores "100" before "Años" is stored here. A count within the new limit does not
// change and emits nothing.
void TFrmReporteConf::cambioUnidad() {
    if (cargando_ || !desc_.Opcion || !ctx_.UsuarioActual)
        return;
    // Lowering the maximum lowers the count with it, which stores it.
    SECantidadInicial->setMaximum(MaximoDe(CmbTipoCantidadInicial->currentText()));
    ((*ctx_.UsuarioActual).*desc_.Opcion).GuardarValor3(CmbTipoCantidadInicial->currentText());
}

void TFrmReporteConf::cambioCantidad() {
    if (cargando_ || !desc_.Opcion || !ctx_.UsuarioActual)
        return;
    ((*ctx_.UsuarioActual).*desc_.Opcion).GuardarValor2(SECantidadInicial->text());
}

// Empty only when the description lists no templates or names one with an empty text; both button
// handlers then do nothing. Without a chooser the loop finds no buttons and the first template is
// returned.
QString TFrmReporteConf::PlantillaElegida() const {
    if (desc_.Plantillas.isEmpty())
        return {};
    for (int i = 0; i < Plantillas.size(); ++i)
        if (Plantillas[i]->isChecked())
            return desc_.Plantillas[i].Nombre;
    return desc_.Plantillas.first().Nombre;
}

void TFrmReporteConf::Button1Click() {
    const QString nombre = PlantillaElegida();
    if (nombre.isEmpty())
        return;
    // The designer is modal and lives on the stack, so it is gone when this method returns.
    // Without a report window there is no last run, and it gets an empty data set.
    TFrmDisenador disenador(ctx_, TImpresion(ctx_).RutaPlantilla(nombre),
                            Padre ? Padre->UltimosDatos() : platform::report::ReportData(), this);
    disenador.exec();
}

void TFrmReporteConf::Button2Click() {
    const QString nombre = PlantillaElegida();
    if (!nombre.isEmpty())
        TImpresion(ctx_).RestaurarReporte(nombre);
}
