/*
 * Prints the stock of the main store or of one warehouse, grouped by family or supplier, for the
 * families ticked. The constructor builds the choices and ends with IniciarSinPeriodo, while
 * filtrosCambiados keeps the four quantity boxes from contradicting each other. Preparar takes the
 * choices from Filtro, stops with a message when a needed warehouse or family is not chosen, and
 * otherwise loads the data and sets the template.
 */
#include "reports/FrmRepInventarios.h"

#include "platform/ui/Dialogs.h"
#include "products/Almacenes.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepInventarios::Descripcion() {
    return {QStringLiteral("Reporte de Existencias"),
            QStringLiteral("Reporte de Existencias"),
            QStringLiteral("Configuración Reporte de Existencias"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QStringLiteral("Por Familia"), QStringLiteral("Inventarios")},
             {QStringLiteral("Por Proveedor"), QStringLiteral("ExistenciasXProveedor")}}};
}

TFrmRepInventarios::TFrmRepInventarios(TContexto& ctx) : TFrmReporteSinPeriodo(ctx, Descripcion()) {
    RbPrincipal = Nombrado<QRadioButton>("RbPrincipal", SVParametros, QStringLiteral("Principal"));
    RbAlmacen = Nombrado<QRadioButton>("RbAlmacen", SVParametros, QStringLiteral("Almacén"));
    CmbAlmacenes = Nombrado<QComboBox>("CmbAlmacenes", SVParametros);
    LlenaCombo(CmbAlmacenes, TAlmacenes::Lista(principal));
    CmbAlmacenes->setCurrentIndex(-1);
    // The list starts disabled to match RbPrincipal. The toggled connection then enables it with
    // RbAlmacen and disables it again afterwards, keeping the entry chosen, which Filtro ignores
    // while Principal is checked.
    CmbAlmacenes->setEnabled(false);
    RbPrincipal->setChecked(true);
    connect(RbAlmacen, &QRadioButton::toggled, CmbAlmacenes, &QComboBox::setEnabled);
    Parametros->addWidget(
        GrupoParametros(QStringLiteral("Almacén"), {RbPrincipal, RbAlmacen, CmbAlmacenes}, SVParametros));

    RbPorFamilia = Nombrado<QRadioButton>("RbPorFamilia", SVParametros, QStringLiteral("Por Familia"));
    RbPorProveedor = Nombrado<QRadioButton>("RbPorProveedor", SVParametros, QStringLiteral("Por Proveedor"));
    RbPorFamilia->setChecked(true);
    Parametros->addWidget(
        GrupoParametros(QStringLiteral("Agrupar"), {RbPorFamilia, RbPorProveedor}, SVParametros));

    RbId = Nombrado<QRadioButton>("RbId", SVParametros, QStringLiteral("Id"));
    RadioButton2 = Nombrado<QRadioButton>("RadioButton2", SVParametros, QStringLiteral("Nombre"));
    RbCodParte = Nombrado<QRadioButton>("RbCodParte", SVParametros, QStringLiteral("Código Parte"));
    RbId->setChecked(true);
    Parametros->addWidget(
        GrupoParametros(QStringLiteral("Ordenar por"), {RbId, RadioButton2, RbCodParte}, SVParametros));

    Familias = new TListaSinMarcar(QStringLiteral("Familias"), "LstFamilias", "CheckBox1",
                                   QStringLiteral("Seleccionar Todas"), FamiliasExistencias(principal),
                                   SVParametros);
    LstFamilias = Familias->Lista;
    CheckBox1 = Familias->Todos;
    Parametros->addWidget(Familias, 1);

    Chk0 = Nombrado<QCheckBox>("Chk0", SVParametros, QStringLiteral("No mostrar productos en '0'"));
    ChkNegativo =
        Nombrado<QCheckBox>("ChkNegativo", SVParametros, QStringLiteral("No mostrar productos en Negativo"));
    ChkSolo0 = Nombrado<QCheckBox>("ChkSolo0", SVParametros, QStringLiteral("Mostrar SOLO productos en '0'"));
    ChkSoloNeg =
        Nombrado<QCheckBox>("ChkSoloNeg", SVParametros, QStringLiteral("Mostrar SOLO productos en NEGATIVO"));
    for (QCheckBox* c : {Chk0, ChkNegativo, ChkSolo0, ChkSoloNeg}) {
        Parametros->addWidget(c);
        // clicked is not emitted by setChecked, so the boxes that filtrosCambiados unticks do not
        // start it again.
        connect(c, &QCheckBox::clicked, this, [this] { filtrosCambiados(); });
    }
    // No family is ticked and nothing runs until the user asks.
    IniciarSinPeriodo();
}

// The two hiding boxes can be combined, but each SOLO box excludes the other three. An excluded
// box is unticked as well as disabled, so no tick reaches Filtro from a box the user cannot
// change.
void TFrmRepInventarios::filtrosCambiados() {
    const auto poner = [](QCheckBox* c, bool habilitado) {
        if (!habilitado)
            c->setChecked(false);
        c->setEnabled(habilitado);
    };
    // The three states are read before poner changes a box, so all four calls judge the same
    // choice. Ticking Chk0 makes ocultar true: both SOLO boxes are disabled while ChkNegativo
    // stays available. Ticking ChkSolo0 disables the other three and leaves itself enabled, so it
    // can be unticked.
    const bool ocultar = Chk0->isChecked() || ChkNegativo->isChecked();
    const bool solo0 = ChkSolo0->isChecked();
    const bool soloNeg = ChkSoloNeg->isChecked();
    poner(Chk0, !solo0 && !soloNeg);
    poner(ChkNegativo, !solo0 && !soloNeg);
    poner(ChkSolo0, !ocultar && !soloNeg);
    poner(ChkSoloNeg, !ocultar && !solo0);
}

TFiltroExistencias TFrmRepInventarios::Filtro() const {
    TFiltroExistencias f;
    // With Almacén checked but no entry chosen, Almacen stays unset, as it does for Principal;
    // Preparar tells the two cases apart by looking at RbAlmacen.
    if (RbAlmacen->isChecked() && CmbAlmacenes->currentIndex() >= 0) {
        f.Almacen = CmbAlmacenes->currentData().toLongLong();
        f.NombreAlmacen = CmbAlmacenes->currentText();
    }
    f.PorProveedor = RbPorProveedor->isChecked();
    using O = TFiltroExistencias::TOrden;
    // Id is the fallback and applies when neither of the other two buttons is checked.
    f.Orden = RadioButton2->isChecked() ? O::Nombre : RbCodParte->isChecked() ? O::CodigoParte : O::Id;
    f.Familias = Familias->Marcados();
    f.Sin0 = Chk0->isChecked();
    f.SinNegativo = ChkNegativo->isChecked();
    f.Solo0 = ChkSolo0->isChecked();
    f.SoloNegativo = ChkSoloNeg->isChecked();
    f.IVA = principal.ConfIVA;
    return f;
}

bool TFrmRepInventarios::Preparar(platform::report::Report& reporte) {
    const TFiltroExistencias f = Filtro();
    if (RbAlmacen->isChecked() && !f.Almacen) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona un almacén. Gracias!"));
        return false;
    }
    // An empty selection is refused, not read as all families. Like the warehouse check, this
    // returns before data is loaded or a template set.
    if (f.Familias.isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona una familia, gracias!"));
        return false;
    }
    DatosExistencias(principal, f, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(f.PorProveedor ? QStringLiteral("ExistenciasXProveedor")
                                                         : QStringLiteral("Inventarios")));
    return true;
}
