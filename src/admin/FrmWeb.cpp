/*
 * Builds a window around one centred label and starts a one-shot timer whose timeout opens the
 * page; label and launch both take the address from Portal(), so they agree.
 */
#include "admin/FrmWeb.h"

#include "shell/Contactos.h"
#include "shell/Controles.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

TFrmWeb::TFrmWeb(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmWeb"));
    setWindowTitle(QStringLiteral("Navegador QUVO"));
    auto* lay = new QVBoxLayout(this);
    WebBrowser1 = TextoPlano(Etiqueta(
        "WebBrowser1",
        QStringLiteral("Abriendo ") + Portal().toString() + QStringLiteral(" en el navegador…"), this));
    WebBrowser1->setAlignment(Qt::AlignCenter);
    lay->addWidget(WebBrowser1, 1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmWeb::Timer1Timer);
    Timer1->start();
    Mostrar(true);
}

QUrl TFrmWeb::Portal() {
    return QUrl(QString::fromLatin1(contactos::kPortal));
}

void TFrmWeb::Timer1Timer() {
    // A single-shot timer is already idle after its timeout; stopping matters when this is called
    // directly within the first second, which would otherwise open the page twice.
    Timer1->stop();
    QDesktopServices::openUrl(Portal());
}
