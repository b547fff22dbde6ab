#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

// "Fecha de Vencimiento": the due date of a new layaway. A tool window without a close button;
// it leaves the date and whether it was cancelled in its caller's fields.
class TFrmVencimiento : public QDialog {
    Q_OBJECT
public:
    TFrmVencimiento(QDate& FechaVenTemp, bool& FechaVenCancelar, QWidget* parent = nullptr);

    QCalendarWidget* fechaVen = nullptr;
    // "Aceptar": a date after today closes the dialog; today or earlier is refused.
    void BitBtn1Click();
    // "Cancelar": keeps the calendar's date and marks the dialog cancelled.
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    QDate& fecha_;
    bool& cancelar_;
};
