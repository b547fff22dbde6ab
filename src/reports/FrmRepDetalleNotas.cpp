/*
 * Lets the user pick a period, a level of detail and kinds of records to leave out, then fills the
 * matching report on notes and invoices. The constructor adds its controls to those of the
 * TFrmReporte base and calls Iniciar once they exist. Preparar takes a snapshot of the controls
 * through Filtro, hands it to one of two data functions and sets the template that goes with it.
 */
#include "reports/FrmRepDetalleNotas.h"

#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

// The second name in each pair is a template that Preparar also names, so a template renamed here
// must be renamed there too.
TDescripcionReporte TFrmRepDetalleNotas::Descripcion() {
    return {QStringLiteral("Reporte de Detalle de Notas y Facturas"),
            QStringLiteral("Reporte de Detalle de Notas"),
            QStringLiteral("Configuración Reporte Detalles Notas"),
            &TUsuario::ConfRepDetalleNotas,
            TTipoReporte::Periodo,
            {{QStringLiteral("General"), QStringLiteral("DetallesNotas")},
             {QStringLiteral("Detallado"), QStringLiteral("DetallesNotasConProductos")}},
            false};
}

TFrmRepDetalleNotas::TFrmRepDetalleNotas(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // Qt makes radio buttons exclude each other by parent, so the pair gets a widget of its own;
    // index 0 puts it ahead of what the layout already holds.
    auto* modos = new QWidget(SVParametros);
    auto* m = new QVBoxLayout(modos);
    m->setContentsMargins(0, 0, 0, 0);
    RbGeneral = new QRadioButton(QStringLiteral("General"), modos);
    RbGeneral->setObjectName(QStringLiteral("RbGeneral"));
    RbDetallado = new QRadioButton(QStringLiteral("Detallado"), modos);
    RbDetallado->setObjectName(QStringLiteral("RbDetallado"));
    RbGeneral->setChecked(true);
    m->addWidget(RbGeneral);
    m->addWidget(RbDetallado);
    Parametros->insertWidget(0, modos);

    Parametros->addWidget(new QLabel(QStringLiteral("Excluir los siguientes datos:"), SVParametros));
    // Takes the member pointer by reference, so one call sets the member, lays the box out and
    // lists it in casillas_ for the two mode handlers.
    const auto casilla = [&](QCheckBox*& c, const char* nombre, const char* caption) {
        c = Nombrado<QCheckBox>(nombre, SVParametros, QString::fromUtf8(caption));
        Parametros->addWidget(c);
        casillas_ << c;
    };
    casilla(ChkNotas, "ChkNotas", "Notas");
    casilla(ChkCanceladas, "ChkCanceladas", "Facturas Canceladas");
    casilla(ChkSinFactura, "ChkSinFactura", "Notas sin Factura");
    casilla(ChkConFactura, "ChkConFactura", "Notas con Factura");
    casilla(ChkNotasCanceladas, "ChkNotasCanceladas", "Canceladas");
    casilla(ChkDevoluciones, "ChkDevoluciones", "Devoluciones");
    casilla(ChkDescuentos, "ChkDescuentos", "Descuentos");
    connect(RbGeneral, &QRadioButton::clicked, this, [this] {
        for (QCheckBox* c : casillas_)
            c->setVisible(true);
    });
    // Hiding a box leaves its tick as it was, so the choice is still there when General is clicked
    // again.
    connect(RbDetallado, &QRadioButton::clicked, this, [this] {
        for (QCheckBox* c : casillas_)
            c->setVisible(false);
    });
    Iniciar();
}

TFiltroDetalleNotas TFrmRepDetalleNotas::Filtro() const {
    TFiltroDetalleNotas f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    f.ExcluirNotas = ChkNotas->isChecked();
    f.ExcluirFacturasCanceladas = ChkCanceladas->isChecked();
    f.ExcluirSinFactura = ChkSinFactura->isChecked();
    f.ExcluirConFactura = ChkConFactura->isChecked();
    f.ExcluirCanceladas = ChkNotasCanceladas->isChecked();
    f.ExcluirDevoluciones = ChkDevoluciones->isChecked();
    f.ExcluirDescuentos = ChkDescuentos->isChecked();
    return f;
}

bool TFrmRepDetalleNotas::Preparar(platform::report::Report& reporte) {
    const TFiltroDetalleNotas f = Filtro();
    if (RbGeneral->isChecked()) {
        DatosDetalleNotasGeneral(principal, f, reporte.data());
        reporte.setTemplatePath(RutaPlantilla(QStringLiteral("DetallesNotas")));
    } else {
        DatosDetalleNotasDetallado(principal, f, reporte.data());
        reporte.setTemplatePath(RutaPlantilla(QStringLiteral("DetallesNotasConProductos")));
    }
    return true;
}
