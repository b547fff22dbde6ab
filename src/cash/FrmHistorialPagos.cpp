/*
 * Lets the user pick two days and turns one customer's payments between them into a report. Both
 * buttons take the days from the calendars when clicked and fetch the data through TCredito. One
 * sends it to the preview, the other opens the designer on the same template, so a changed layout
 * can be tried on the same payments.
 */
#include "cash/FrmHistorialPagos.h"

#include "cash/Credito.h"
#include "platform/core/Clock.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Builds the window for one customer; Cliente is what both report calls pass on.
TFrmHistorialPagos::TFrmHistorialPagos(TContexto& principal, int cliente, QWidget* parent)
    : QDialog(parent), Cliente(cliente), principal_(principal) {
    setObjectName(QStringLiteral("FrmHistorialPagos"));
    setWindowTitle(QStringLiteral("Historial de Pagos"));
    // Read once, so both calendars start on the same day even if midnight passes meanwhile. Left
    // untouched, they ask for today to today.
    const QDate hoy = platform::Clock::today();
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setSelectedDate(hoy);
    MonthCalendar2 = new QCalendarWidget(this);
    MonthCalendar2->setObjectName(QStringLiteral("MonthCalendar2"));
    MonthCalendar2->setSelectedDate(hoy);
    BtnGenerar = new QPushButton(QStringLiteral("Generar Reporte"), this);
    BtnGenerar->setObjectName(QStringLiteral("BtnGenerar"));
    BtnModificar = new QPushButton(QStringLiteral("Modificar Reporte"), this);
    BtnModificar->setObjectName(QStringLiteral("BtnModificar"));
    auto* lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("De:"), this), 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("A:"), this), 0, 1);
    lay->addWidget(MonthCalendar1, 1, 0);
    lay->addWidget(MonthCalendar2, 1, 1);
    lay->addWidget(BtnGenerar, 2, 0);
    lay->addWidget(BtnModificar, 2, 1);
    connect(BtnGenerar, &QPushButton::clicked, this, [this] { BtnGenerarClick(); });
    // The designer gets the path of the template that BtnGenerarClick previews, with real data of
    // the chosen days. It lives on the stack, so it is gone once exec returns.
    connect(BtnModificar, &QPushButton::clicked, this, [this] {
        TFrmDisenador disenador(
            principal_, TImpresion(principal_).RutaPlantilla(QStringLiteral("HistorialDePagos")),
            TCredito(principal_)
                .DatosHistorialPagos(Cliente, MonthCalendar1->selectedDate(), MonthCalendar2->selectedDate()),
            this);
        disenador.exec();
    });
    // Applies the right to modify reports before the window is first shown.
    FormActivate();
    AgregarBotonCerrar(this);
}

void TFrmHistorialPagos::FormActivate() {
    BtnModificar->setEnabled(principal_.Activado(ModModificarFormatosDeReportes));
}

void TFrmHistorialPagos::BtnGenerarClick() {
    try {
        TImpresion(principal_)
            .Previsualizar(QStringLiteral("HistorialDePagos"),
                           TCredito(principal_)
                               .DatosHistorialPagos(Cliente, MonthCalendar1->selectedDate(),
                                                    MonthCalendar2->selectedDate()));
    } catch (const platform::report::ReportError& e) {
        // A report that can't be made ends in a message, and the window stays open for another
        // choice of days.
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
