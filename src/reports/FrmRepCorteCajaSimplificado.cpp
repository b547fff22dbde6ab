/*
 * Builds the simplified cash report for one user or for all, between two moments and not two whole
 * days. The moments join the calendar days with a time of day captured when the window is built.
 * Filtro assembles them with the user, order and totals options, and Preparar fills the report.
 */
#include "reports/FrmRepCorteCajaSimplificado.h"

#include "platform/core/Clock.h"
#include "shell/ListasVentana.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepCorteCajaSimplificado::Descripcion() {
    return {QStringLiteral("Reporte de Corte de Caja Simplificado"),
            QStringLiteral("Reporte de Corte de Caja Simplificado"),
            QStringLiteral("Conf. Corte de Caja Simplificado"),
            &TUsuario::ConfRepCorteCajaSimplificado,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("CorteDeCajaSimplificado")}},
            false};
}

TFrmRepCorteCajaSimplificado::TFrmRepCorteCajaSimplificado(TContexto& ctx)
    : TFrmReporte(ctx, Descripcion()), hora_(platform::Clock::now().time()) {
    CmbUsuarios = CrearUsuarios();
    Parametros->addWidget(new QLabel(QStringLiteral("Ordenar datos por:"), SVParametros));
    RBCant = new QRadioButton(QStringLiteral("Cant. Vendida"), SVParametros);
    RBCant->setObjectName(QStringLiteral("RBCant"));
    RBNombre = new QRadioButton(QStringLiteral("Nombre"), SVParametros);
    RBNombre->setObjectName(QStringLiteral("RBNombre"));
    RBCant->setChecked(true);
    Parametros->addWidget(RBCant);
    Parametros->addWidget(RBNombre);
    ChkUsuarios = new QCheckBox(QStringLiteral("Excluir Totales por Usuario"), SVParametros);
    ChkUsuarios->setObjectName(QStringLiteral("ChkUsuarios"));
    Parametros->addWidget(ChkUsuarios);

    Iniciar();
}

TFiltroCorteSimplificado TFrmRepCorteCajaSimplificado::Filtro() const {
    TFiltroCorteSimplificado f;
    // Both ends use the same stored time: a window opened at 14:30 with days 3 and 5 selected
    // covers day 3 at 14:30 to day 5 at 14:30. Running it again later in the same window does not
    // move that time.
    f.Desde = QDateTime(Fecha1->selectedDate(), hora_);
    f.Hasta = QDateTime(Fecha2->selectedDate(), hora_);
    const int i = CmbUsuarios->currentIndex();
    // Index 0 and the -1 of an empty combo leave the user fields at their defaults, so no single
    // user is chosen.
    if (i > 0) {
        f.Usuario = static_cast<int>(IdCombo(CmbUsuarios));
        f.NombreUsuario = CmbUsuarios->currentText();
    }
    // False means order by name, the only other button.
    f.OrdenarPorCantidad = RBCant->isChecked();
    f.ExcluirTotalesUsuario = ChkUsuarios->isChecked();
    return f;
}

bool TFrmRepCorteCajaSimplificado::Preparar(platform::report::Report& reporte) {
    DatosCorteCajaSimplificado(principal, Filtro(), reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("CorteDeCajaSimplificado")));
    return true;
}
