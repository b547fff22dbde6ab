/*
 * Draws sales and collections as paired bars, one pair of places per month, for the period chosen
 * in the two calendars. The constructor builds one chart that lives as long as the window, and
 * Dibujar empties it and fills it again with new series and axes on each call.
 */
#include "reports/FrmVentasVsCobranza.h"

#include "reports/Graficas.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

// The member pointer selects this chart's record inside the user, where the parameters dialog
// keeps the opening period. The template list is empty, as a chart has none to design.
TDescripcionReporte TFrmVentasVsCobranza::Descripcion() {
    return {QStringLiteral("Gráfica de Ventas Vs Cobranza"),
            QStringLiteral("Gráfica de Ventas Vs Cobranza"),
            QStringLiteral("Configuración Gráfica de Ventas VS Cobranza"),
            &TUsuario::ConfRepVentasContraCobranza,
            TTipoReporte::Grafica,
            {},
            false};
}

TFrmVentasVsCobranza::TFrmVentasVsCobranza(TContexto& ctx)
    : TFrmGraficaBase(ctx, Descripcion(), TGraficaPorOmision::TresMeses,
                      QStringLiteral("GraficaDeVentasVsCobranza.bmp")) {
    Chart1 = new QChartView(new QChart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->chart()->setTitle(QStringLiteral("Gráfica de Ventas Vs. Cobranza"));
    Chart1->chart()->legend()->setAlignment(Qt::AlignBottom);
    Contenido->addWidget(ConBotones(Chart1, Button1, Button8, "Button1", "Button8", this), 1);
    // Last, because drawing needs Chart1 to exist.
    Iniciar();
}

// Months are merged before any bar is filled, so both sets have the same length and position n
// means the same month in each. With sales in January (100) and March (300) and collections in
// February (50), the sets are 100, 0, 300 and 0, 50, 0.
void TFrmVentasVsCobranza::Dibujar() {
    const QDate desde = Fecha1->selectedDate(), hasta = Fecha2->selectedDate();
    const QList<TPuntoGrafica> ventas = VentasTotalesPorMes(principal, desde, hasta);
    const QList<TPuntoGrafica> cobranza = CobranzaPorMes(principal, desde, hasta);
    // One place per month that has either; a month without payments has no collections bar.
    QMap<QDate, QString> meses;
    // Reduces a point to the first day of its month, so points on different days meet under one
    // key.
    const auto mesDe = [](const TPuntoGrafica& p) {
        return QDate(p.Fecha.date().year(), p.Fecha.date().month(), 1);
    };
    for (const TPuntoGrafica& p : cobranza)
        meses.insert(mesDe(p), p.Etiqueta);
    // Sales go in second, so their label wins for a month that has both.
    for (const TPuntoGrafica& p : ventas)
        meses.insert(mesDe(p), p.Etiqueta);
    // QMap keeps its keys sorted, which puts the months in date order; meses.values() below
    // follows the same order, so labels and bars line up.
    const QList<QDate> orden = meses.keys();
    auto* setVentas = new QBarSet(QStringLiteral("Ventas Totales"));
    setVentas->setColor(Qt::darkGreen);
    auto* setCobranza = new QBarSet(QStringLiteral("Cobranza"));
    const auto llenar = [&](QBarSet* set, const QList<TPuntoGrafica>& puntos) {
        QList<qreal> valores(orden.size(), 0);
        for (const TPuntoGrafica& p : puntos)
            valores[orden.indexOf(mesDe(p))] = p.Valor;
        set->append(valores);
    };
    llenar(setVentas, ventas);
    llenar(setCobranza, cobranza);

    QChart* c = Chart1->chart();
    // This also deletes the old series along with their bar sets, so new ones are made on each
    // call.
    c->removeAllSeries();
    // A removed axis is handed back to us, not deleted.
    for (QAbstractAxis* eje : c->axes()) {
        c->removeAxis(eje);
        delete eje;
    }
    auto* barras = new QBarSeries;
    barras->append(setVentas);
    barras->append(setCobranza);
    barras->setLabelsVisible(true);
    c->addSeries(barras);
    auto* ejeX = new QBarCategoryAxis;
    ejeX->append(meses.values());
    double maximo = 0;
    for (const auto& p : ventas + cobranza)
        maximo = std::max(maximo, p.Valor);
    auto* ejeY = new QValueAxis;
    // Leaves a tenth of headroom above the tallest bar: a maximum of 300 gives an axis up to 330.
    // With nothing above zero the axis runs to 1, so its range is never empty.
    ejeY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
    c->addAxis(ejeX, Qt::AlignBottom);
    c->addAxis(ejeY, Qt::AlignLeft);
    // A series can be attached only to an axis of the same chart, so addSeries and addAxis come
    // first.
    barras->attachAxis(ejeX);
    barras->attachAxis(ejeY);
}
