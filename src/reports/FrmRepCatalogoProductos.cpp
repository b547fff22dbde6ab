/*
 * Lists products by family with the price levels, cost and tax treatment the user ticks. The
 * constructor builds three groups of controls (columns, order, families), Filtro copies their
 * state into one filter object, and Preparar passes that to DatosCatalogoProductos. Only the
 * family choice is mandatory.
 */
#include "reports/FrmRepCatalogoProductos.h"

#include "platform/ui/Dialogs.h"
#include "products/Familias.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepCatalogoProductos::Descripcion() {
    return {QStringLiteral("Reporte de Catálogo de Productos"),
            QStringLiteral("Reporte de Catálogo de Productos"),
            QStringLiteral("FrmRepCatalogoProductosConf"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QString(), QStringLiteral("CatalogoDeProductos")}}};
}

TFrmRepCatalogoProductos::TFrmRepCatalogoProductos(TContexto& ctx)
    : TFrmReporteSinPeriodo(ctx, Descripcion()) {
    QList<QWidget*> columnas;
    // The array counts from 0 and the captions from 1: RbPrecio[0] reads "Precio 1" and is named
    // RbPrecio1, and RbPrecio[4] is "Precio 5". Filtro uses the same index for Precios.
    for (int i = 0; i < 5; ++i) {
        RbPrecio[i] = new QCheckBox(QStringLiteral("Precio %1").arg(i + 1), SVParametros);
        RbPrecio[i]->setObjectName(QStringLiteral("RbPrecio%1").arg(i + 1));
        columnas << RbPrecio[i];
    }
    RbCosto = Nombrado<QCheckBox>("RbCosto", SVParametros, QStringLiteral("Costo"));
    // Worded as a negative: ticked means leave the tax out, which is why it maps to SinIVA without
    // being inverted.
    ChkIVA = Nombrado<QCheckBox>("ChkIVA", SVParametros, QStringLiteral("NO Incluir IVA"));
    columnas << RbCosto << ChkIVA;
    // These are check boxes, so the columns combine freely; having none ticked is also accepted.
    Parametros->addWidget(GrupoParametros(QStringLiteral("Mostrar"), columnas, SVParametros));

    RBOrdenNombre = Nombrado<QRadioButton>("RBOrdenNombre", SVParametros, QStringLiteral("Nombre"));
    RbOrdenId = Nombrado<QRadioButton>("RbOrdenId", SVParametros, QStringLiteral("Id"));
    RbOrdenCodBar = Nombrado<QRadioButton>("RbOrdenCodBar", SVParametros, QStringLiteral("Código de Barras"));
    RbOrdenCodProv =
        Nombrado<QRadioButton>("RbOrdenCodProv", SVParametros, QStringLiteral("Código de Proveedor"));
    RBOrdenNombre->setChecked(true);
    Parametros->addWidget(GrupoParametros(QStringLiteral("Ordenar por"),
                                          {RBOrdenNombre, RbOrdenId, RbOrdenCodBar, RbOrdenCodProv},
                                          SVParametros));

    Familias =
        new TListaSinMarcar(QStringLiteral("Familias"), "LstFamilias", "CheckBox1",
                            QStringLiteral("Seleccionar Todas"), TFamilias::Lista(principal), SVParametros);
    // Shortcuts to the widgets inside Familias; Filtro asks Familias itself for the ticked ones.
    LstFamilias = Familias->Lista;
    CheckBox1 = Familias->Todos;
    Parametros->addWidget(Familias, 1);
    IniciarSinPeriodo();
}

TFiltroCatalogoProductos TFrmRepCatalogoProductos::Filtro() const {
    TFiltroCatalogoProductos f;
    for (int i = 0; i < 5; ++i)
        f.Precios[i] = RbPrecio[i]->isChecked();
    f.Costo = RbCosto->isChecked();
    f.SinIVA = ChkIVA->isChecked();
    using O = TFiltroCatalogoProductos::TOrden;
    // The first ticked button wins and "Nombre" is what remains. With RbOrdenCodBar ticked, the Id
    // test fails and the second one gives CodigoDeBarras.
    f.Orden = RbOrdenId->isChecked()        ? O::Id
              : RbOrdenCodBar->isChecked()  ? O::CodigoDeBarras
              : RbOrdenCodProv->isChecked() ? O::CodigoProveedor
                                            : O::Nombre;
    f.Familias = Familias->Marcados();
    // Taken from the context on each call, so a changed setting reaches the next run.
    f.IVA = principal.ConfIVA;
    return f;
}

bool TFrmRepCatalogoProductos::Preparar(platform::report::Report& reporte) {
    const TFiltroCatalogoProductos f = Filtro();
    // Stops before the query, leaving the report untouched.
    if (f.Familias.isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona las familias que deseas mostrar, gracias!"));
        return false;
    }
    DatosCatalogoProductos(principal, f, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("CatalogoDeProductos")));
    return true;
}
