/*
 * Asks for a date in a modal calendar and writes the answer through two references taken in the
 * constructor, so the caller's variables must outlive the dialog. Accepting demands a day after
 * today; cancelling records the selected date without that check.
 */
#include "sales/FrmVencimiento.h"

#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmVencimiento::TFrmVencimiento(QDate& FechaVenTemp, bool& FechaVenCancelar, QWidget* parent)
    : QDialog(parent), fecha_(FechaVenTemp), cancelar_(FechaVenCancelar) {
    setObjectName(QStringLiteral("FrmVencimiento"));
    setWindowTitle(QStringLiteral("Fecha de Vencimiento"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    fechaVen = new QCalendarWidget(this);
    fechaVen->setObjectName(QStringLiteral("fechaVen"));
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BitBtn1"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BitBtn2"));
    connect(aceptar, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Enter in the calendar accepts.
    connect(fechaVen, &QCalendarWidget::activated, this, [this] { BitBtn1Click(); });
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(fechaVen);
    raiz->addLayout(botones);
}

void TFrmVencimiento::showEvent(QShowEvent* ev) {
    // Each showing starts on today, which BitBtn1Click refuses, so the user has to choose another
    // day before accepting.
    fechaVen->setSelectedDate(platform::Clock::now().date());
    QDialog::showEvent(ev);
}

void TFrmVencimiento::keyPressEvent(QKeyEvent* ev) {
    // No close button: Esc does not close it either.
    if (ev->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(ev);
}

void TFrmVencimiento::BitBtn1Click() {
    // Dates are compared without the time: if today is the 10th, the 10th is refused and the 11th
    // passes. A refusal leaves the caller's variables untouched.
    if (fechaVen->selectedDate() <= platform::Clock::now().date()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona una fecha posterior al día de hoy, gracias!"));
        return;
    }
    fecha_ = fechaVen->selectedDate();
    cancelar_ = false;
    accept();
}

void TFrmVencimiento::BitBtn2Click() {
    // The date is written on cancelling too, so the caller has to look at the flag before using
    // it.
    fecha_ = fechaVen->selectedDate();
    cancelar_ = true;
    reject();
}
