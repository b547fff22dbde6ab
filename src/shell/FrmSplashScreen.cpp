#include "shell/FrmSplashScreen.h"
#include "platform/ui/PendingEvents.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TFrmSplashScreen::TFrmSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmSplashScreen"));
    setFixedSize(600, 344);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    ImgMX = new QLabel(this);
    ImgMX->setObjectName(QStringLiteral("ImgMX"));
    ImgMX->setAlignment(Qt::AlignCenter);
    ImgMX->setText(QStringLiteral("QUVO Punto de Venta 8"));
    ImgMX->setStyleSheet(QStringLiteral("background:#0b5394;color:white;font-size:30px;font-weight:bold;"));
    ImgCL = new QLabel(this);
    ImgCL->setObjectName(QStringLiteral("ImgCL"));
    ImgCL->hide();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("background:#0b5394;color:white;padding:0 8px;"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("background:#0b5394;color:white;padding:8px;"));
    lay->addWidget(ImgMX, 1);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void TFrmSplashScreen::Avance(const QString& texto) {
    Label2->setText(texto);
    repaint();
    platform::ui::processPendingEvents();
}

QString TFrmSplashScreen::texto() const {
    return Label2->text();
}

QString TFrmSplashScreen::puntos() const {
    return Label1->text();
}

void TFrmSplashScreen::Punto() {
    // A long catalogue starts the row again rather than running off the window.
    if (Label1->text().size() > 50)
        Label1->clear();
    Label1->setText(Label1->text() + QLatin1Char('.'));
    repaint();
    platform::ui::processPendingEvents();
}
