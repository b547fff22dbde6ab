/*
 * Shows sales over a chosen period as a line and, beside it, their spread over the hours of the
 * day as horizontal bars. The constructor adds its options and the two charts to the frame made by
 * TFrmGraficaBase and then calls Iniciar(), which sets the dates and draws for the first time.
 * From then on the base calls Dibujar() on each Aceptar or Actualizar, and Dibujar() reads dates
 * and options straight from the controls.
 */
#include "reports/FrmGrafica.h"

#include "reports/Graficas.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>

// Static because the constructor passes its result to the base class before this object's own
// members exist. The pointer to member tells the base which settings of the current user hold the
// saved period.
TDescripcionReporte TFrmGrafica::Descripcion() {
    return {QStringLiteral("Gráfica de Ventas"),
            QStringLiteral("Gráfica de Ventas"),
            QStringLiteral("Configuración Gráfica de Ventas"),
            &TUsuario::ConfRepGraficaVentas,
            TTipoReporte::Grafica,
            {},
            false,
            false};
}

TFrmGrafica::TFrmGrafica(TContexto& ctx)
    : TFrmGraficaBase(ctx, Descripcion(), TGraficaPorOmision::AnoActual,
                      QStringLiteral("GraficaDeVentas.bmp")) {
    // These options are not connected to a redraw; a change shows the next time Dibujar() runs.
    auto* grupo = new QGroupBox(QStringLiteral("Mostrar datos Por:"), SVParametros);
    auto* g = new QVBoxLayout(grupo);
    RbPorMes = new QRadioButton(QStringLiteral("Por Mes"), grupo);
    RbPorMes->setObjectName(QStringLiteral("RbPorMes"));
    RbPorDia = new QRadioButton(QStringLiteral("Por día"), grupo);
    RbPorDia->setObjectName(QStringLiteral("RbPorDia"));
    RbPorMes->setChecked(true);
    g->addWidget(RbPorMes);
    g->addWidget(RbPorDia);
    SVParametros->Parametros->addWidget(grupo);
    ChkMostrarCant = new QCheckBox(QStringLiteral("Mostrar Cantidades"), SVParametros);
    ChkMostrarCant->setObjectName(QStringLiteral("ChkMostrarCant"));
    ChkMostrarCant->setChecked(true);
    SVParametros->Parametros->addWidget(ChkMostrarCant);

    auto* division = new QSplitter(this);
    Chart1 = new QChartView(new QChart, division);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->chart()->setTitle(QStringLiteral("Gráfica de Ventas"));
    Chart2 = new QChartView(new QChart, division);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->chart()->setTitle(QStringLiteral("Ventas por Hora"));
    Chart2->chart()->legend()->hide();
    // ConBotones() creates the two buttons, stores them in the members passed by reference and
    // moves the chart from the splitter into its own box.
    division->addWidget(ConBotones(Chart1, Button1, Button8, "Button1", "Button8", division));
    auto* derecha = ConBotones(Chart2, Button4, Button5, "Button4", "Button5", division);
    derecha->setMinimumWidth(256);
    division->addWidget(derecha);
    // Index 0 is the box of Chart1, since by now both charts have left the splitter for their
    // boxes. It takes the extra width when the window grows.
    division->setStretchFactor(0, 1);
    Contenido->addWidget(division, 1);
    // Must stay last: it ends in Dibujar(), which uses the options and both charts created above.
    // The base constructor could not do this, as a virtual call from there would not reach this
    // class.
    Iniciar();
}

// Runs both queries before touching either chart, so a database error, caught in
// AcAceptarExecute(), leaves the two previous drawings whole.
void TFrmGrafica::Dibujar() {
    const QDate desde = Fecha1->selectedDate(), hasta = Fecha2->selectedDate();
    const QList<TPuntoGrafica> ventas = VentasPorPeriodo(principal, desde, hasta, RbPorMes->isChecked());
    const QList<TPuntoGrafica> horas = VentasPorHora(principal, desde, hasta);

    QChart* c1 = Chart1->chart();
    c1->removeAllSeries();
    // A removed axis is handed back to us, not deleted.
    for (QAbstractAxis* eje : c1->axes()) {
        c1->removeAxis(eje);
        delete eje;
    }
    auto* linea = new QLineSeries;
    linea->setName(QStringLiteral("Ventas"));
    QStringList etiquetas;
    double maximo = 0;
    for (int i = 0; i < ventas.size(); ++i) {
        // The x value is the position in the list, because a category axis centres its label
        // number i on the value i: the third point, at x = 2, stands over the third label.
        linea->append(i, ventas[i].Valor);
        etiquetas << ventas[i].Etiqueta;
        maximo = std::max(maximo, ventas[i].Valor);
    }
    linea->setPointsVisible(true);
    linea->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // The check box is read only here, so switching the amounts on or off also needs a redraw.
    linea->setPointLabelsVisible(ChkMostrarCant->isChecked());
    c1->addSeries(linea);
    auto* ejeX = new QBarCategoryAxis;
    ejeX->append(etiquetas);
    auto* ejeY = new QValueAxis;
    // Leaves a tenth of headroom: a best period of 500 gives 0 to 550. With no sales the range is
    // 0 to 1, since 0 to 0 would be no scale at all.
    ejeY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
    c1->addAxis(ejeX, Qt::AlignBottom);
    c1->addAxis(ejeY, Qt::AlignLeft);
    // Both axes are already in the chart at this point, which attachAxis() requires.
    linea->attachAxis(ejeX);
    linea->attachAxis(ejeY);

    QChart* c2 = Chart2->chart();
    c2->removeAllSeries();
    // A removed axis is handed back to us, not deleted.
    for (QAbstractAxis* eje : c2->axes()) {
        c2->removeAxis(eje);
        delete eje;
    }
    auto* conjunto = new QBarSet(QStringLiteral("Ventas por Hora"));
    QStringList horasTexto;
    double maxHora = 0;
    // Value and hour are added in the same pass, so bar and label share a position.
    for (const TPuntoGrafica& p : horas) {
        *conjunto << p.Valor;
        horasTexto << QString::number(p.Hora);
        maxHora = std::max(maxHora, p.Valor);
    }
    auto* barras = new QHorizontalBarSeries;
    barras->append(conjunto);
    barras->setLabelsVisible(true);
    c2->addSeries(barras);
    auto* ejeHoras = new QBarCategoryAxis;
    ejeHoras->append(horasTexto);
    auto* ejeTotal = new QValueAxis;
    ejeTotal->setRange(0, maxHora > 0 ? maxHora * 1.1 : 1);
    // Horizontal bars swap the usual sides: the categories go on the left and the amounts along
    // the bottom.
    c2->addAxis(ejeHoras, Qt::AlignLeft);
    c2->addAxis(ejeTotal, Qt::AlignBottom);
    barras->attachAxis(ejeHoras);
    barras->attachAxis(ejeTotal);
}
