/*
 * Wraps the report frame in a window that fills the screen. Esc and the frame's own close request
 * both end in reject(), Ctrl+P prints through the frame, and wheel events on the report's viewport
 * are intercepted to scroll it in fixed steps.
 */
#include "shell/FrmPrevisualizacion.h"
#include <QPushButton>

#include "platform/report/ReportView.h"
#include "shell/FraReportePers.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

TFrmPrevisualizacion* FrmPrevisualizacion = nullptr;

TFrmPrevisualizacion::~TFrmPrevisualizacion() {
    // The global may point to another window by now, so it is cleared only when it names this one.
    if (FrmPrevisualizacion == this)
        FrmPrevisualizacion = nullptr;
}

namespace {
constexpr int kPasoRueda = 20; // pixels per wheel notch
}

TFrmPrevisualizacion::TFrmPrevisualizacion(TContexto& ctx, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPrevisualizacion"));
    setWindowTitle(QStringLiteral("Previsualización"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    FraReportePers1 = new TFraReportePers(ctx, this);
    FraReportePers1->setObjectName(QStringLiteral("FraReportePers1"));
    FraReportePers1->Button12->setVisible(true);
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(FraReportePers1);
    connect(FraReportePers1, &TFraReportePers::cerrarSolicitado, this, &QDialog::reject);
    FraReportePers1->Reporte->viewport()->installEventFilter(this);
    // The screen's working area even where no window manager maximises it (a kiosk session).
    if (QScreen* pantalla = screen())
        setGeometry(pantalla->availableGeometry());
}

void TFrmPrevisualizacion::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    // Adds the maximised flag at each show and keeps the other state bits.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmPrevisualizacion::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (ev->key() == Qt::Key_P && ev->modifiers() == Qt::ControlModifier) {
        FraReportePers1->Imprimir();
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool TFrmPrevisualizacion::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Wheel && objeto == FraReportePers1->Reporte->viewport()) {
        // Fine-grained wheels and touchpads send fractions of a notch: they add up to one.
        giroPendiente_ += static_cast<QWheelEvent*>(evento)->angleDelta().y();
        // A notch is 120 units. Three events of 50 give 0, 0 and then 1 notch at 150, leaving 30;
        // division truncates towards zero, so -150 gives -1 and leaves -30.
        const int muescas = giroPendiente_ / 120;
        giroPendiente_ -= muescas * 120;
        FraReportePers1->Reporte->scrollPages(-muescas * kPasoRueda);
        // Consumed even when no whole notch has gathered, or the viewport would also scroll by its
        // own amount.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
