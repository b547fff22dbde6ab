#pragma once

#include <QDialog>

class QCalendarWidget;
class QPushButton;
class TContexto;

// "Historial de Pagos": a customer's credit payments between two days, as a report.
class TFrmHistorialPagos : public QDialog {
    Q_OBJECT
public:
    TFrmHistorialPagos(TContexto& principal, int cliente, QWidget* parent);

    // Prepares the report of the chosen days into the preview.
    void BtnGenerarClick();
    void FormActivate();

    int Cliente = 0;
    QCalendarWidget *MonthCalendar1, *MonthCalendar2;
    QPushButton *BtnGenerar, *BtnModificar;

private:
    TContexto& principal_;
};
