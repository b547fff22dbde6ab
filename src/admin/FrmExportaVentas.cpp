/*
 * Turns a date range into journal lines with TPolizaContable and keeps them in lineas_, which
 * feeds both the text on screen and the saved file. Generar must therefore run before GuardarComo
 * has lines to write, and changing the dates afterwards does not alter what is saved until it runs
 * again. The accounts page is separate: it loads its table at construction, writes the whole table
 * back at once and then reads it again.
 */
#include "admin/FrmExportaVentas.h"

#include "admin/PolizaContable.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caption and click both come from the action, so the connections are made on the actions and not
// on the buttons.
QToolButton* exportaVentasBoton(QWidget* padre, QAction* a) {
    auto* b = new QToolButton(padre);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TFrmExportaVentas::TFrmExportaVentas(TContexto& principal) : TFrmModulo(principal) {
    setObjectName(QStringLiteral("FrmExportaVentas"));
    setWindowTitle(QStringLiteral("Exportar Ventas"));
    auto* acGenerar = new QAction(QStringLiteral("Generar"), this);
    acGenerar->setObjectName(QStringLiteral("AcGenerar"));
    auto* acGuardar = new QAction(QStringLiteral("Guardar Como..."), this);
    acGuardar->setObjectName(QStringLiteral("AcGuardarComo"));
    auto* acCuentas = new QAction(QStringLiteral("Guardar Cuentas"), this);
    acCuentas->setObjectName(QStringLiteral("AcGuardarCuentas"));
    addActions({acGenerar, acGuardar, acCuentas});

    fecha1_ = new QCalendarWidget(this);
    fecha1_->setObjectName(QStringLiteral("fecha1"));
    fecha2_ = new QCalendarWidget(this);
    fecha2_->setObjectName(QStringLiteral("fecha2"));
    // Both ends start on today, so a first run without touching the calendars covers a single day.
    for (QCalendarWidget* c : {fecha1_, fecha2_})
        c->setSelectedDate(platform::Clock::today());
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    // GuardarComo writes lineas_ and not this text, so anything typed here would be missing from
    // the file.
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    avance_ = new QProgressBar(this);
    avance_->hide();

    auto* pagina = new QWidget(this);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new QLabel(QStringLiteral("De:"), pagina));
    fechas->addWidget(fecha1_);
    fechas->addWidget(new QLabel(QStringLiteral("A:"), pagina));
    fechas->addWidget(fecha2_);
    fechas->addWidget(exportaVentasBoton(pagina, acGenerar));
    fechas->addWidget(exportaVentasBoton(pagina, acGuardar));
    fechas->addStretch();
    auto* lp = new QVBoxLayout(pagina);
    lp->addLayout(fechas);
    lp->addWidget(memo_, 1);
    lp->addWidget(avance_);

    auto* paginaCuentas = new QWidget(this);
    cuentas_ = new QTableWidget(paginaCuentas);
    cuentas_->setObjectName(QStringLiteral("TblCuentas"));
    cuentas_->setColumnCount(2);
    cuentas_->setHorizontalHeaderLabels({QStringLiteral("Movimiento"), QStringLiteral("Cuenta")});
    cuentas_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* lc = new QVBoxLayout(paginaCuentas);
    lc->addWidget(cuentas_, 1);
    lc->addWidget(exportaVentasBoton(paginaCuentas, acCuentas), 0, Qt::AlignLeft);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(pagina, QStringLiteral("Ventas"));
    tabs->addTab(paginaCuentas, QStringLiteral("Cuentas"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(tabs);

    connect(acGenerar, &QAction::triggered, this, &TFrmExportaVentas::Generar);
    connect(acGuardar, &QAction::triggered, this, &TFrmExportaVentas::GuardarComo);
    connect(acCuentas, &QAction::triggered, this, &TFrmExportaVentas::GuardarCuentas);
    // Needs cuentas_ with its two columns already set up, so it comes after the layout work.
    CargarCuentas();
    Mostrar(true);
}

void TFrmExportaVentas::Generar() {
    memo_->clear();
    // Emptied before the run: if Generar throws, the assignment below does not happen, and lines
    // from an earlier range would otherwise stay ready to be saved under the new dates.
    lineas_.clear();
    avance_->setValue(0);
    avance_->show();
    try {
        lineas_ = TPolizaContable(principal).Generar(fecha1_->selectedDate(), fecha2_->selectedDate(),
                                                     [this](int hechas, int todas) {
                                                         // The total arrives with each report, so the maximum
                                                         // is set first; a value above the old maximum would
                                                         // be ignored by the bar.
                                                         avance_->setMaximum(todas);
                                                         avance_->setValue(hechas);
                                                     });
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Placed after the catch so that the bar goes away on a database error as well; the text is
    // then set from an empty list.
    avance_->hide();
    memo_->setPlainText(lineas_.join(u'\n'));
}

void TFrmExportaVentas::GuardarComo() {
    const QString archivo = platform::ui::dialogs().saveFile(
        QStringLiteral("Guardar Como"), QStringLiteral("PolizaExterna"), QStringLiteral("TXT (*.txt)"));
    // An empty name means the user cancelled.
    if (archivo.isEmpty())
        return;
    const QByteArray bytes = TPolizaContable::Archivo(lineas_);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
    // leaves an existing file as it was.
    QSaveFile f(archivo);
    // The order matters: open, then write, then commit. A short write counts as a failure and
    // skips the commit, and the destructor then discards the temporary file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        platform::ui::dialogs().message(QStringLiteral("No se pudo guardar el archivo ") + archivo,
                                        platform::ui::Icon::Error);
    }
}

void TFrmExportaVentas::CargarCuentas() {
    const QList<TCuentaPoliza> cuentas = TPolizaContable(principal).Cuentas();
    cuentas_->setRowCount(static_cast<int>(cuentas.size()));
    for (int i = 0; i < cuentas.size(); ++i) {
        auto* d = new QTableWidgetItem(cuentas.at(i).Descripcion);
        // The description is just a label for the account beside it, and GuardarCuentas reads it
        // back from this cell, so it is locked against editing.
        d->setFlags(d->flags() & ~Qt::ItemIsEditable);
        // The id travels hidden in the description cell. GuardarCuentas takes it from there to
        // tell which record a row belongs to, whatever its position.
        d->setData(Qt::UserRole, cuentas.at(i).Id);
        cuentas_->setItem(i, 0, d);
        cuentas_->setItem(i, 1, new QTableWidgetItem(cuentas.at(i).Cuenta));
    }
}

void TFrmExportaVentas::GuardarCuentas() {
    QList<TCuentaPoliza> cuentas;
    // Goes over all rows, changed or not. Column 0 must have an item, which CargarCuentas
    // provides; a missing item in column 1 is read as an empty account.
    for (int i = 0; i < cuentas_->rowCount(); ++i)
        cuentas << TCuentaPoliza{cuentas_->item(i, 0)->data(Qt::UserRole).toInt(),
                                 cuentas_->item(i, 0)->text(),
                                 cuentas_->item(i, 1) ? cuentas_->item(i, 1)->text() : QString()};
    try {
        TPolizaContable(principal).GuardarCuentas(cuentas);
        platform::ui::dialogs().message(QStringLiteral("Datos guardados correctamente, gracias!"));
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Runs after success and after a database error alike, so the table shows what is stored;
    // after an error the typed changes are replaced by the stored accounts.
    CargarCuentas();
}
