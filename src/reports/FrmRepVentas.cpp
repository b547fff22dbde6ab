/*
 * Offers three sales reports in one form: a general one and two IVA breakdowns, by day and by
 * product. The radio buttons drive both the controls and the output: their click handlers reset
 * the combos and show or hide the exclusion boxes, while Preparar() picks the matching data
 * function and template. Filtro() reads the controls for all three, and applies the warehouse only
 * to the general report. In both combos index 0 means that no filter is set.
 */
#include "reports/FrmRepVentas.h"

#include "products/Almacenes.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTodosAlmacenes = -9;
}

TDescripcionReporte TFrmRepVentas::Descripcion() {
    // The template names listed here appear again as literals in Preparar(); keep the two in step.
    return {QStringLiteral("Reporte de Ventas"),
            QStringLiteral("Reporte de Ventas por Día"),
            QStringLiteral("Configuración Reporte de Ventas"),
            &TUsuario::ConfRepVentas,
            TTipoReporte::Periodo,
            {{QStringLiteral("General"), QStringLiteral("Ventas")},
             {QStringLiteral("Desglose de IVA"), QStringLiteral("DesgloseIVA")},
             {QStringLiteral("Desglose de IVA por producto"), QStringLiteral("DesgloseIVAPorProducto")}},
            true};
}

TFrmRepVentas::TFrmRepVentas(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    Fecha1->setObjectName(QStringLiteral("ventasdate1"));
    Fecha2->setObjectName(QStringLiteral("ventasdate2"));
    BtnActualizar->setToolTip(QStringLiteral("Actualizar Reporte"));
    BtnConfiguracion->setToolTip(QStringLiteral("Personalización"));

    auto* variantes = new QWidget(SVParametros);
    auto* v = new QVBoxLayout(variantes);
    v->setContentsMargins(0, 0, 0, 0);
    rbgeneral = new QRadioButton(QStringLiteral("General"), variantes);
    rbgeneral->setObjectName(QStringLiteral("rbgeneral"));
    rbiva = new QRadioButton(QStringLiteral("Desglose de IVA"), variantes);
    rbiva->setObjectName(QStringLiteral("rbiva"));
    RbPorP = new QRadioButton(QStringLiteral("Desglose de IVA por producto"), variantes);
    RbPorP->setObjectName(QStringLiteral("RbPorP"));
    rbgeneral->setChecked(true);
    for (QRadioButton* rb : {rbgeneral, rbiva, RbPorP})
        v->addWidget(rb);
    // Position 0 puts the choice of report above the controls the base has already placed in
    // Parametros.
    Parametros->insertWidget(0, variantes);

    Parametros->addWidget(new QLabel(QStringLiteral("Usuario:"), SVParametros));
    CmbUsuarios = new QComboBox(SVParametros);
    CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
    Parametros->addWidget(CmbUsuarios);
    Parametros->addWidget(new QLabel(QStringLiteral("Almacen:"), SVParametros));
    CmbAlmacenes = new QComboBox(SVParametros);
    CmbAlmacenes->setObjectName(QStringLiteral("CmbAlmacenes"));
    Parametros->addWidget(CmbAlmacenes);

    Panel3 = new QWidget(SVParametros);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->addWidget(new QLabel(QStringLiteral("Excluir los siguientes datos:"), Panel3));
    // Takes the member pointer by reference, so one call creates the box, stores it in the form
    // and adds it to Panel3. The boxes must be children of Panel3 for hiding the panel to hide
    // them too.
    const auto casilla = [&](QCheckBox*& c, const char* nombre, const char* caption) {
        c = Nombrado<QCheckBox>(nombre, Panel3, QString::fromUtf8(caption));
        p3->addWidget(c);
    };
    casilla(ChkFamilia, "ChkFamilia", "Ventas x Familia");
    casilla(ChkTop, "ChkTop", "Top 20");
    casilla(ChkMerca, "ChkMerca", "Mercadotecnia");
    casilla(ChkPromedioProds, "ChkPromedioProds", "Promedio Productos");
    // A ticked box excludes its section, so the product averages are left out by default while the
    // other three sections are included.
    ChkPromedioProds->setChecked(true);
    Parametros->addWidget(Panel3);

    // clicked fires on user action only, so the setChecked() above does not run a handler. It also
    // fires when the chosen button is clicked again, and clicking "General" again therefore resets
    // both combos.
    connect(rbgeneral, &QRadioButton::clicked, this, [this] { rbgeneralClick(); });
    connect(rbiva, &QRadioButton::clicked, this, [this] { rbivaClick(); });
    connect(RbPorP, &QRadioButton::clicked, this, [this] { rbivaClick(); });

    LlenarUsuarios(CmbUsuarios);
    LlenaCombo(CmbAlmacenes,
               TListaIds{{kTodosAlmacenes, QStringLiteral("Todos")}, {0, QStringLiteral("Principal")}} +
                   TAlmacenes::Lista(principal));
    Iniciar();
}

// Undoes what rbivaClick() did: the warehouse combo is enabled again and the exclusion boxes
// reappear. Both combos go back to their first entry, so a user picked for a breakdown is not
// carried over.
void TFrmRepVentas::rbgeneralClick() {
    if (rbgeneral->isChecked()) {
        CmbUsuarios->setEnabled(true);
        CmbAlmacenes->setEnabled(true);
        CmbUsuarios->setCurrentIndex(0);
        CmbAlmacenes->setCurrentIndex(0);
    }
    Panel3->setVisible(true);
}

void TFrmRepVentas::rbivaClick() {
    if (rbiva->isChecked() || RbPorP->isChecked()) {
        CmbAlmacenes->setEnabled(false);
        CmbAlmacenes->setCurrentIndex(0);
    }
    Panel3->setVisible(false);
}

TFiltroVentas TFrmRepVentas::Filtro() const {
    TFiltroVentas f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    if (CmbUsuarios->currentIndex() > 0)
        f.Usuario = static_cast<int>(IdCombo(CmbUsuarios));
    // Tests the index and not the id, because 0 is a real id: index 1 is "Principal" and gives
    // Almacen 0, while index 0 leaves the field at its default.
    if (rbgeneral->isChecked() && CmbAlmacenes->currentIndex() > 0)
        f.Almacen = static_cast<int>(IdCombo(CmbAlmacenes));
    // These are read even while Panel3 is hidden, so a breakdown's filter carries whatever was
    // last ticked.
    f.ExcluirFamilia = ChkFamilia->isChecked();
    f.ExcluirTop = ChkTop->isChecked();
    f.ExcluirMercadotecnia = ChkMerca->isChecked();
    f.ExcluirPromedioProductos = ChkPromedioProds->isChecked();
    return f;
}

bool TFrmRepVentas::Preparar(platform::report::Report& reporte) {
    const TFiltroVentas f = Filtro();
    QString nombre;
    if (rbgeneral->isChecked()) {
        nombre = QStringLiteral("Ventas");
        DatosVentasGeneral(principal, f, reporte.data());
    } else {
        // Template and data function are chosen by the same test on rbiva, so they stay matched;
        // RbPorP is the remaining case.
        nombre =
            rbiva->isChecked() ? QStringLiteral("DesgloseIVA") : QStringLiteral("DesgloseIVAPorProducto");
        if (rbiva->isChecked())
            DatosDesgloseIVA(principal, f, reporte.data());
        else
            DatosIVAPorProducto(principal, f, reporte.data());
        // Gives the breakdown templates the user's displayed name, since the filter holds only an
        // id. The general report does not set this variable.
        reporte.setVariable(QStringLiteral("usuario"), CmbUsuarios->currentText());
    }
    reporte.setTemplatePath(RutaPlantilla(nombre));
    return true;
}
