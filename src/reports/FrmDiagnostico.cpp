/*
 * Draws monthly sales, cost and profit as grouped bars and offers the chart in a module window and
 * in a modal dialog. Both get their view from diagnosticoVista() and fill it through
 * diagnosticoDibujar(), which reads the figures and passes them to DibujarDiagnostico(). The
 * module draws when it is built and on its button, the dialog each time Mostrar() is called.
 */
#include "reports/FrmDiagnostico.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "reports/Diagnostico.h"
#include "shell/Controles.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

// Starts null and returns to null by itself when the dialog it points to is destroyed, so test it
// before use.
QPointer<TFrmGraficaDiagnostico> FrmGraficaDiagnostico;

namespace {

const QString kDiagTitulo = QStringLiteral("Gráfica de Diagnóstico");

// The view owns the new QChart, and padre owns the view.
QChartView* diagnosticoVista(QWidget* padre) {
    auto* v = new QChartView(new QChart, padre);
    v->setObjectName(QStringLiteral("Chart1"));
    v->setRenderHint(QPainter::Antialiasing);
    v->chart()->setTitle(kDiagTitulo);
    v->setMinimumSize(480, 320);
    return v;
}

// Draws the chart from the database; an error is shown and logged, and the chart stays as it was.
void diagnosticoDibujar(TContexto& ctx, QChartView* vista) {
    try {
        // The date is read once, so labels and figures refer to the same months even if midnight
        // of a month's last day passes in between.
        const QDate hoy = platform::Clock::now().date();
        // The figures are an argument, so they are read before DibujarDiagnostico() starts to
        // clear the chart. This is what preserves the old drawing when the read throws.
        DibujarDiagnostico(vista->chart(), MesesDiagnostico(hoy), CifrasDeLosMeses(ctx, hoy));
    } catch (const platform::db::DbError& e) {
        platform::logWarning(kDiagTitulo, e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

} // namespace

void DibujarDiagnostico(QChart* c, const QList<QDate>& meses, const QList<TCifrasMes>& cifras) {
    // Deletes the old series along with their bar sets, so the chart can be redrawn any number of
    // times.
    c->removeAllSeries();
    // A removed axis is handed back to us, not deleted.
    for (QAbstractAxis* eje : c->axes()) {
        c->removeAxis(eje);
        delete eje;
    }
    auto* ventas = new QBarSet(QStringLiteral("Ventas"));
    auto* costo = new QBarSet(QStringLiteral("Costo"));
    auto* utilidad = new QBarSet(QStringLiteral("Utilidad"));
    QStringList categorias;
    // Starting both at 0 keeps the zero line inside the scale even if every value lies on one side
    // of it.
    double minimo = 0, maximo = 0;
    for (qsizetype i = 0; i < cifras.size(); ++i) {
        // Each month adds one value to each set and one label, which keeps bars and categories
        // aligned. An entry without a matching date uses its own Mes as the label.
        const TCifrasMes& m = cifras[i];
        *ventas << m.VentasTotales;
        *costo << m.TotalCosto;
        *utilidad << m.Utilidad;
        // The short month name keeps six months readable side by side.
        categorias << (i < meses.size() ? QLocale().toString(meses[i], QStringLiteral("MMM yyyy")) : m.Mes);
        minimo = std::min({minimo, m.Utilidad, m.VentasTotales, m.TotalCosto});
        maximo = std::max({maximo, m.Utilidad, m.VentasTotales, m.TotalCosto});
    }
    auto* serie = new QBarSeries;
    serie->append({ventas, costo, utilidad});
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(QStringLiteral("@value"));
    c->addSeries(serie);
    auto* x = new QBarCategoryAxis;
    x->append(categorias);
    // The series and the axis must both belong to the chart before attachAxis() can join them.
    c->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    auto* y = new QValueAxis;
    // A month at a loss shows its profit below the line; six empty months still get a scale.
    y->setRange(minimo, maximo > minimo ? maximo * 1.1 : minimo + 100);
    // Rounds the range just set to even steps, so it has to follow setRange().
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("$%.0f"));
    c->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
    c->legend()->setAlignment(Qt::AlignBottom);
}

TFrmDiagnostico::TFrmDiagnostico(TContexto& ctx) : TFrmModulo(ctx) {
    setObjectName(QStringLiteral("FrmDiagnostico"));
    setWindowTitle(kDiagTitulo);
    auto* l = new QVBoxLayout(this);
    Chart1 = diagnosticoVista(this);
    BtnActualizar = Boton("BtnActualizar", QStringLiteral("Actualizar"), this);
    connect(BtnActualizar, &QPushButton::clicked, this, [this] { Actualizar(); });
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnActualizar);
    l->addWidget(Chart1, 1);
    l->addLayout(botones);
    Actualizar();
    Mostrar();
}

void TFrmDiagnostico::Actualizar() {
    diagnosticoDibujar(principal, Chart1);
}

// Leaves the chart empty; the figures are first read in Mostrar().
TFrmGraficaDiagnostico::TFrmGraficaDiagnostico(TContexto& ctx, QWidget* parent)
    : QDialog(parent), principal_(ctx) {
    setObjectName(QStringLiteral("FrmGraficaDiagnostico"));
    setWindowTitle(kDiagTitulo);
    setModal(true);
    auto* l = new QVBoxLayout(this);
    Chart1 = diagnosticoVista(this);
    l->addWidget(Chart1, 1);
    BtnCerrar = AgregarBotonCerrar(this);
    resize(1000, 560);
}

// Draws first because exec() blocks until the dialog closes. After a database error the message
// comes first, and the dialog then opens with its previous chart. Returns the dialog's result
// code.
int TFrmGraficaDiagnostico::Mostrar() {
    diagnosticoDibujar(principal_, Chart1);
    return exec();
}
