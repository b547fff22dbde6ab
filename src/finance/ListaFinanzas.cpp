/*
 * Builds the shared parts of the finance list windows: a model that formats dates and colours
 * rows, a grid that tracks the current row, and functions that create the actions, panels and
 * layout around it. A window makes its actions first, hands the side panel they bring to the grid,
 * and then passes both to the layout function. Header clicks leave the grid as a field name and a
 * direction, and the window does the sorting through its callback. Handlers that may fail run
 * inside one wrapper that turns exceptions into dialogs.
 */
#include "finance/ListaFinanzas.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/Modulos.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TModeloFinanzas::TModeloFinanzas(const QList<Columna>& columnas, const QStringList& fechas, QObject* parent)
    : TModeloFilas(columnas, parent), fechas_(fechas) {
    // Kept in the order of the columns, so that a column number finds its field by position.
    for (const Columna& c : columnas)
        campos_ << c.campo;
}

QVariant TModeloFinanzas::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The window's rule decides the background from the whole record. An invalid colour becomes an
    // empty QVariant, which leaves the view its normal background.
    if (role == Qt::BackgroundRole && Color) {
        const QColor c = Color(fila(index.row()));
        return c.isValid() ? QVariant(c) : QVariant();
    }
    // A date may arrive as ISO text or as a real date value, so both are brought to QDateTime
    // before formatting: "2024-03-05T14:30:00" shows as "05/03/2024 14:30". A NULL or unreadable
    // date shows an empty cell. Other roles and fields fall through to the base model.
    if (role == Qt::DisplayRole && fechas_.contains(Campo(index.column()), Qt::CaseInsensitive)) {
        const QVariant v = valor(index.row(), Campo(index.column()));
        const QDateTime f = v.typeId() == QMetaType::QString
                                ? QDateTime::fromString(v.toString(), Qt::ISODate)
                                : v.toDateTime();
        return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    }
    return TModeloFilas::data(index, role);
}

TRejillaFinanzas::TRejillaFinanzas(TModeloFinanzas* modelo, QWidget* panel, QWidget* parent)
    : QTableView(parent), modelo_(modelo), panel_(panel) {
    setModel(modelo);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    if (panel_)
        panel_->hide();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        if (!AlOrdenar)
            return;
        // order_ holds 1 after a descending click and 0 after an ascending one. It starts at 0, so
        // clicks give descending, ascending, descending. It is shared by the columns: a click on
        // another title continues the sequence and does not restart it.
        const bool descendente = order_ != 1;
        order_ = descendente ? 1 : 0;
        AlOrdenar(modelo_->Campo(columna), descendente);
    });
}

// An Id that is NULL or not a number also gives 0, so callers need a single test for "no usable
// row".
qint64 TRejillaFinanzas::IdActual() const {
    return currentIndex().isValid() ? Valor(QStringLiteral("Id")).toLongLong() : 0;
}

QVariant TRejillaFinanzas::Valor(const QString& campo) const {
    return currentIndex().isValid() ? modelo_->valor(currentIndex().row(), campo) : QVariant();
}

// Only ever shows the panel. Moving to a row without an Id does not hide it again, so handlers
// must still check IdActual.
void TRejillaFinanzas::mostrarPanel() {
    if (panel_ && IdActual() > 0)
        panel_->show();
}

void TRejillaFinanzas::keyReleaseEvent(QKeyEvent* ev) {
    // The base class handles the event first, so that the panel is decided by the row that is
    // current afterwards.
    QTableView::keyReleaseEvent(ev);
    mostrarPanel();
}

void TRejillaFinanzas::mouseReleaseEvent(QMouseEvent* ev) {
    QTableView::mouseReleaseEvent(ev);
    mostrarPanel();
}

// A NULL or missing Tipo reads as 0 and therefore gets the green.
QColor ColorPorTipo(const QSqlRecord& fila) {
    return fila.value(QStringLiteral("Tipo")).toInt() == 1 ? QColor(255, 119, 122) : QColor(155, 198, 26);
}

// Handlers are tried from top to bottom, so the report and database errors stand before the
// general runtime_error. That last one carries the texts thrown by the save methods, which are
// UTF-8 from toStdString, and is shown as a warning without a log entry. Other exception types
// pass through to the caller.
bool Intentar(const std::function<void()>& orden) {
    try {
        orden();
        return true;
    } catch (const platform::report::ReportError& e) {
        platform::logWarning(QStringLiteral("Finanzas"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Finanzas"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const std::runtime_error& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Warning);
    }
    return false;
}

QString TextoMonto(double valor) {
    // The 'f' format avoids exponents and the shortest precision avoids padding: 1500.5 gives
    // "1500.5" and 20.0 gives "20". The decimal mark is a point whatever the locale.
    return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

TAccionesLista CrearAccionesLista(QWidget* ventana, const std::function<void()>& agregar,
                                  const std::function<void()>& modificar,
                                  const std::function<void()>& borrar) {
    TAccionesLista a;
    a.barra = new QToolBar(ventana);
    const auto accion = [ventana](const char* nombre, const QString& texto, const std::function<void()>& f) {
        auto* ac = Nombrado<QAction>(nombre, ventana, texto);
        // The window is the context object, so the connection ends with it. The handler is copied
        // into the connection and may outlive the caller's variable, but it must not be empty,
        // since triggering an empty std::function throws.
        QObject::connect(ac, &QAction::triggered, ventana, f);
        return ac;
    };
    a.AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), agregar);
    a.barra->addAction(a.AcAgregar);
    a.AcModificar = accion("AcModificar", QStringLiteral("Modificar"), modificar);
    a.AcBorrar = accion("AcBorrar", QStringLiteral("Borrar"), borrar);
    a.panel = new QWidget(ventana);
    a.panel->setObjectName(QStringLiteral("PanelLateral"));
    auto* lateral = new QVBoxLayout(a.panel);
    for (QAction* ac : {a.AcModificar, a.AcBorrar}) {
        auto* b = new QToolButton(a.panel);
        // The button takes its text and enabled state from the action, so disabling the action is
        // enough to disable the button.
        b->setDefaultAction(ac);
        lateral->addWidget(b);
    }
    lateral->addStretch();
    return a;
}

void DisponerLista(QWidget* ventana, const TAccionesLista& acciones, QWidget* rejilla,
                   const QList<QWidget*>& derecha) {
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(acciones.panel);
    // Stretch 1 gives the spare width to the grid, while the panels keep their own size.
    cuerpo->addWidget(rejilla, 1);
    for (QWidget* w : derecha)
        cuerpo->addWidget(w);
    // Installs the layout on the window, which must not have one yet, because a widget holds a
    // single layout.
    auto* lay = new QVBoxLayout(ventana);
    lay->addWidget(acciones.barra);
    lay->addLayout(cuerpo, 1);
}

void VistaPrevia(TContexto& ctx, const QString& nombre,
                 const std::function<platform::report::ReportData()>& datos) {
    // `datos` is called inside the wrapper, so a failing query is reported the same way as a
    // failing template.
    Intentar([&] { TImpresion(ctx).Previsualizar(nombre, datos()); });
}

TAccionesReporte CrearAccionesReporte(QWidget* ventana, TContexto& ctx, QToolBar* barra,
                                      const QString& nombre,
                                      const std::function<platform::report::ReportData()>& datos,
                                      const QList<QAction*>& otras) {
    TAccionesReporte r;
    // The name and the data function are captured by value because the action fires long after
    // this function returns. The context is captured by reference and must outlive the actions.
    r.AcImprimir = barra->addAction(QStringLiteral("Imprimir"), ventana,
                                    [&ctx, nombre, datos] { VistaPrevia(ctx, nombre, datos); });
    r.AcImprimir->setObjectName(QStringLiteral("AcImprimir"));
    r.AcModificarReporte = new QAction(QStringLiteral("Modificar Reporte"), ventana);
    r.AcModificarReporte->setObjectName(QStringLiteral("AcModificarReporte"));
    // The right is read once, when the action is created.
    r.AcModificarReporte->setEnabled(ctx.Activado(ModModificarFormatosDeReportes));
    QObject::connect(r.AcModificarReporte, &QAction::triggered, ventana, [&ctx, ventana, nombre, datos] {
        Intentar([&] {
            // Template path and data are asked for at each click, so the designer opens with the
            // data of that moment.
            TFrmDisenador d(ctx, TImpresion(ctx).RutaPlantilla(nombre), datos(), ventana);
            d.exec();
        });
    });

    r.panel = new QWidget(ventana);
    r.panel->setObjectName(QStringLiteral("PanelDerecho"));
    auto* lay = new QHBoxLayout(r.panel);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* abrir = new QToolButton(r.panel);
    abrir->setObjectName(QStringLiteral("BtnPanelDerecho"));
    abrir->setText(QStringLiteral("||||"));
    abrir->setCheckable(true);
    auto* botones = new QWidget(r.panel);
    auto* columna = new QVBoxLayout(botones);
    QList<QAction*> acciones{r.AcModificarReporte};
    // "Modificar Reporte" comes first and the window's own actions follow in the order given.
    acciones += otras;
    for (QAction* ac : acciones) {
        auto* b = new QToolButton(botones);
        b->setDefaultAction(ac);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        columna->addWidget(b);
    }
    columna->addStretch();
    // Hidden to match the unchecked toggle button. From here on, the toggled signal keeps both in
    // step.
    botones->hide();
    QObject::connect(abrir, &QToolButton::toggled, botones, &QWidget::setVisible);
    lay->addWidget(abrir, 0, Qt::AlignTop);
    lay->addWidget(botones);
    return r;
}
