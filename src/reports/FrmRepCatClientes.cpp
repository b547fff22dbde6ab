/*
 * Lists customers by category without asking for a period. The constructor builds the category
 * list and the order buttons, Filtro turns their state into a query filter, and Preparar refuses
 * to run until at least one category is ticked.
 */
#include "reports/FrmRepCatClientes.h"

#include "platform/ui/Dialogs.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>

TDescripcionReporte TFrmRepCatClientes::Descripcion() {
    return {QStringLiteral("Reporte de Catálogo de Clientes"),
            QStringLiteral("Reporte de Catálogo de Clientes"),
            QStringLiteral("FrmRepCatClientesConf"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QString(), QStringLiteral("CatClientes")}}};
}

TFrmRepCatClientes::TFrmRepCatClientes(TContexto& ctx) : TFrmReporteSinPeriodo(ctx, Descripcion()) {
    Categorias = new TListaSinMarcar(QStringLiteral("Categorías"), "LstCategorias", "CheckBox1",
                                     QStringLiteral("Seleccionar todas"), CategoriasCatClientes(principal),
                                     SVParametros);
    // These two point at widgets inside Categorias, not at controls of their own, so they last
    // only as long as it does.
    LstCategorias = Categorias->Lista;
    CheckBox1 = Categorias->Todos;
    Parametros->addWidget(Categorias, 1);
    RBNOmbre = Nombrado<QRadioButton>("RBNOmbre", SVParametros, QStringLiteral("Nombre"));
    RadioButton2 = Nombrado<QRadioButton>("RadioButton2", SVParametros, QStringLiteral("Id"));
    RBNOmbre->setChecked(true);
    Parametros->addWidget(
        GrupoParametros(QStringLiteral("Ordenar por"), {RBNOmbre, RadioButton2}, SVParametros));
    IniciarSinPeriodo();
}

TFiltroCatClientes TFrmRepCatClientes::Filtro() const {
    // Filled by position: the ticked categories, then the order, true for "Id" and false for
    // "Nombre".
    return {Categorias->Marcados(), RadioButton2->isChecked()};
}

bool TFrmRepCatClientes::Preparar(platform::report::Report& reporte) {
    const TFiltroCatClientes f = Filtro();
    // Checked before anything is read; returning false leaves the report without data or template.
    if (f.Categorias.isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona las categorías a mostrar!"),
                                        platform::ui::Icon::Error);
        return false;
    }
    DatosCatClientes(principal, f, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("CatClientes")));
    return true;
}
