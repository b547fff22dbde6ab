#pragma once

#include "shell/FrmModulo.h"

class QLabel;
class QTimer;

// The maker's portal. The program embeds no web engine: a second after it opens, the window hands
// the page to the system browser and says so.
class TFrmWeb : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmWeb(TContexto& principal);

    void Timer1Timer();
    static QUrl Portal();

    QLabel* WebBrowser1;
    QTimer* Timer1;
};
