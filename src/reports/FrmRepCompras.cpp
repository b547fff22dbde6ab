/*
 * Builds the purchases report in a general or a detailed form for the ticked families. The
 * constructor loads the families with all of them ticked, Filtro collects the dates and the ids
 * still ticked, and Preparar picks both the fill function and the template from the form button.
 */
#include "reports/FrmRepCompras.h"

#include "platform/ui/Dialogs.h"
#include "products/Familias.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

// Preparar repeats these template names as literals, so renaming a template means changing it in
// both places.
TDescripcionReporte TFrmRepCompras::Descripcion() {
    return {QStringLiteral("Reporte de Compras"),
            QStringLiteral("Reporte de Compras"),
            QStringLiteral("Configuración Reporte de Compras"),
            &TUsuario::ConfRepCompras,
            TTipoReporte::Periodo,
            {{QStringLiteral("General"), QStringLiteral("Compras")},
             {QStringLiteral("Detallado"), QStringLiteral("ComprasDetallado")}},
            true};
}

TFrmRepCompras::TFrmRepCompras(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // A parent of their own keeps the two form buttons an exclusive pair, apart from other radio
    // buttons in the panel.
    auto* formas = new QWidget(SVParametros);
    auto* f = new QVBoxLayout(formas);
    f->setContentsMargins(0, 0, 0, 0);
    RbGeneral = Nombrado<QRadioButton>("RbGeneral", formas, QStringLiteral("General"));
    RbDetallado = Nombrado<QRadioButton>("RbDetallado", formas, QStringLiteral("Detallado"));
    RbGeneral->setChecked(true);
    f->addWidget(RbGeneral);
    f->addWidget(RbDetallado);
    // Position 0 puts the form choice above whatever the panel already holds.
    Parametros->insertWidget(0, formas);

    Parametros->addWidget(new QLabel(QStringLiteral("Familias"), SVParametros));
    CheckBox1 = Nombrado<QCheckBox>("CheckBox1", SVParametros, QStringLiteral("Seleccionar Todas"));
    Parametros->addWidget(CheckBox1);
    LstFamilias = Nombrado<QListWidget>("LstFamilias", SVParametros);
    Parametros->addWidget(LstFamilias, 1);
    // clicked fires on user action but not on setChecked, so the setChecked(true) further down
    // does not run the handler.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    LlenaLista(LstFamilias, TFamilias::Lista(principal));
    for (int i = 0; i < LstFamilias->count(); ++i) {
        QListWidgetItem* item = LstFamilias->item(i);
        // The flag lets the user toggle the box; the state set next is what makes it appear.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    CheckBox1->setChecked(true);
    Iniciar();
}

void TFrmRepCompras::CheckBox1Click() {
    const Qt::CheckState estado = CheckBox1->isChecked() ? Qt::Checked : Qt::Unchecked;
    // Repainting is held back so that a long list is redrawn once and not for each item.
    LstFamilias->setUpdatesEnabled(false);
    for (int i = 0; i < LstFamilias->count(); ++i)
        LstFamilias->item(i)->setCheckState(estado);
    LstFamilias->setUpdatesEnabled(true);
}

TFiltroCompras TFrmRepCompras::Filtro() const {
    TFiltroCompras f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    // Ids are gathered in list order: with the second and fifth families ticked, Familias holds
    // those two ids. With nothing ticked it stays empty, which Preparar rejects.
    for (int i = 0; i < LstFamilias->count(); ++i)
        if (LstFamilias->item(i)->checkState() == Qt::Checked)
            f.Familias << IdElemento(LstFamilias->item(i));
    return f;
}

bool TFrmRepCompras::Preparar(platform::report::Report& reporte) {
    const TFiltroCompras f = Filtro();
    if (f.Familias.isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona una familia, gracias!"));
        return false;
    }
    // Data and template must change together, because each template is paired with its own fill
    // function.
    if (RbGeneral->isChecked()) {
        DatosComprasGeneral(principal, f, reporte.data());
        reporte.setTemplatePath(RutaPlantilla(QStringLiteral("Compras")));
    } else {
        DatosComprasDetallado(principal, f, reporte.data());
        reporte.setTemplatePath(RutaPlantilla(QStringLiteral("ComprasDetallado")));
    }
    return true;
}
