/*
 * Lets the user pick suppliers or families on two tab pages, choose the basis of the suggested
 * purchase and ask for sales statistics, then builds the restocking report from those choices. The
 * constructor creates the controls and calls IniciarSinPeriodo() last. Preparar() takes one
 * snapshot through Filtro(), refuses an empty selection, and otherwise fills the report data and
 * sets the template.
 */
#include "reports/FrmRepResurtido.h"

#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "products/CatalogoProductos.h"
#include "products/Familias.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

TDescripcionReporte TFrmRepResurtido::Descripcion() {
    // The null fourth field means that no TUsuario member is named for this report, unlike the
    // descriptors of type Periodo.
    return {QStringLiteral("Reporte de Resurtido de Mercancía"),
            QStringLiteral("Reporte de Resurtido de Mercancía"),
            QStringLiteral("Configuración Reporte de Resurtido"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QString(), QStringLiteral("Resurtido")}}};
}

TFrmRepResurtido::TFrmRepResurtido(TContexto& ctx) : TFrmReporteSinPeriodo(ctx, Descripcion()) {
    opciones = Nombrado<QTabWidget>("opciones", SVParametros);
    Proveedores = new TListaSinMarcar(QStringLiteral("Proveedores"), "LstProveedores", "CheckBox2",
                                      QStringLiteral("Seleccionar Todos"),
                                      TCatalogoProductos(principal).Proveedores(), opciones);
    LstProveedores = Proveedores->Lista;
    CheckBox2 = Proveedores->Todos;
    Familias =
        new TListaSinMarcar(QStringLiteral("Familias"), "LstFamilias", "CheckBox1",
                            QStringLiteral("Seleccionar Todas"), TFamilias::Lista(principal), opciones);
    LstFamilias = Familias->Lista;
    CheckBox1 = Familias->Todos;
    opciones->addTab(Proveedores, QStringLiteral("Por Proveedor"));
    opciones->addTab(Familias, QStringLiteral("Por Familia"));
    // Families is the second tab added, so it has to be made current explicitly to be the page
    // shown at first.
    opciones->setCurrentWidget(Familias);
    Parametros->addWidget(opciones, 1);

    RbMAximo = Nombrado<QRadioButton>("RbMAximo", SVParametros, QStringLiteral("Sugerir en base al máximo"));
    RbMinimo = Nombrado<QRadioButton>("RbMinimo", SVParametros, QStringLiteral("Sugerir en base al mínimo"));
    RbMAximo->setChecked(true);
    Parametros->addWidget(
        GrupoParametros(QStringLiteral("Compra sugerida"), {RbMAximo, RbMinimo}, SVParametros));
    ChkEstadisticas =
        Nombrado<QCheckBox>("ChkEstadisticas", SVParametros,
                            QStringLiteral("Mostrar estadísticas de ventas (Puede tardar varios minutos)"));
    Parametros->addWidget(ChkEstadisticas);
    IniciarSinPeriodo();
}

TFiltroResurtido TFrmRepResurtido::Filtro() const {
    TFiltroResurtido f;
    // The page shown decides which list counts, and ticks on the other page are ignored. With
    // three suppliers ticked but "Por Familia" in front, PorProveedor is false and Ids holds the
    // ticked families only.
    f.PorProveedor = opciones->currentWidget() == Proveedores;
    f.Ids = f.PorProveedor ? Proveedores->Marcados() : Familias->Marcados();
    f.BaseMinimo = RbMinimo->isChecked();
    f.Estadisticas = ChkEstadisticas->isChecked();
    f.Ahora = platform::Clock::now();
    return f;
}

bool TFrmRepResurtido::Preparar(platform::report::Report& reporte) {
    const TFiltroResurtido f = Filtro();
    // Both pages share this check because Ids already comes from the page shown. Returning false
    // here leaves reporte untouched.
    if (f.Ids.isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona los proveedores o familias que deseas mostrar. Gracias!"));
        return false;
    }
    DatosResurtido(principal, f, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("Resurtido")));
    return true;
}
