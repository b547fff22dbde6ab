// Opens dialogs on a real X server with a window manager (on an Xvfb the test starts, the window manager's
// program as its argument) and checks where the manager put them, which the offscreen platform
// cannot show: a dialog of almost the screen's height opened three times stays whole inside the
// screen at the same place, and a message nobody's active window asks opens over the window shown
// last. Exit 0 when all is well, 1 when not, 2 when it cannot run.
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kEspera = 20000;

bool enmarcada(const QWidget& w) {
    return w.windowHandle() && !w.windowHandle()->frameMargins().isNull();
}

// Whether `caja` is centred over `ventana`: its centre in the middle half of the window.
bool sobre(const QRect& caja, const QRect& ventana) {
    const QPoint d = caja.center() - ventana.center();
    return std::abs(d.x()) < ventana.width() / 4 && std::abs(d.y()) < ventana.height() / 4;
}

QString texto(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: ventanas_x11 <gestor de ventanas>\n");
        return 2;
    }
    QProcess gestor;
    gestor.start(QString::fromLocal8Bit(argv[1]), {});
    if (!gestor.waitForStarted()) {
        std::fprintf(stderr, "no arrancó el gestor de ventanas\n");
        return 2;
    }
    platform::ui::QtDialogs dialogos(QStringLiteral("Prueba"));
    platform::ui::setDialogs(&dialogos);
    platform::ScreenFitter ajuste;
    app.installEventFilter(&ajuste);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    int fallas = 0;

    QWidget principal;
    principal.setWindowTitle(QStringLiteral("Principal"));
    principal.resize(area.width() / 2, area.height() / 2);
    principal.show();
    // The manager is up once it frames a window, and has placed it once its frame lies inside the
    // area (the frame's margins come before the place: a dialog centred then sat off by them).
    if (!QTest::qWaitFor([&] { return enmarcada(principal) && area.contains(principal.frameGeometry()); },
                         kEspera)) {
        std::fprintf(stderr, "el gestor de ventanas no enmarcó la ventana\n");
        return 2;
    }

    // The program's first dialog, small, opened three times over its window: each time at the same
    // place, over the window (Qt guesses a frame for a dialog's first opening and left it
    // 40 px higher and 10 px to the left of its later ones).
    {
        QDialog pequeno(&principal);
        pequeno.setWindowTitle(QStringLiteral("Cobrar"));
        pequeno.resize(300, 200);
        QList<QRect> sitios;
        for (int vez = 1; vez <= 3; ++vez) {
            pequeno.show();
            if (!QTest::qWaitFor([&] { return enmarcada(pequeno) && pequeno.windowHandle()->isExposed(); },
                                 kEspera)) {
                std::printf("pequeno-sin-marco: vez %d\n", vez);
                ++fallas;
            }
            // What the manager asked of the server before this round trip is taken in before the
            // place is read. The place is the dialog's own: its frame reads 1x1 now and then on a
            // first opening, although the manager drew it whole.
            QApplication::sync();
            QCoreApplication::processEvents();
            sitios << pequeno.geometry();
            if (qEnvironmentVariableIsSet("QUVO_X11_DEPURA"))
                std::printf("vez %d cliente %s marco %s\n", vez, qPrintable(texto(pequeno.geometry())),
                            qPrintable(texto(pequeno.frameGeometry())));
            pequeno.reject();
            if (!QTest::qWaitFor([&] { return !pequeno.windowHandle()->isExposed(); }, kEspera)) {
                std::printf("pequeno-no-se-cierra: vez %d\n", vez);
                ++fallas;
            }
        }
        if (sitios.count(sitios.first()) != sitios.size() ||
            !sobre(sitios.first(), principal.frameGeometry())) {
            std::printf("pequeno-se-mueve: ventana %s, dialogo",
                        qPrintable(texto(principal.frameGeometry())));
            for (const QRect& r : sitios)
                std::printf(" %s", qPrintable(texto(r)));
            std::printf("\n");
            ++fallas;
        }
    }

    // Almost the screen's height, as "Buscar Orden de Trabajo" is: opened and closed three times.
    QDialog dialogo(&principal);
    dialogo.setWindowTitle(QStringLiteral("Buscar Orden de Trabajo"));
    dialogo.resize(qMin(1000, area.width() - 24), area.height() - 148);
    QList<QPoint> lugares;
    for (int vez = 1; vez <= 3; ++vez) {
        dialogo.show();
        const bool dentro = QTest::qWaitFor(
            [&] {
                return enmarcada(dialogo) && dialogo.isVisible() && area.contains(dialogo.frameGeometry());
            },
            kEspera);
        if (!dentro) {
            std::printf("dialogo-fuera: vez %d, marco %s en %s\n", vez,
                        qPrintable(texto(dialogo.frameGeometry())), qPrintable(texto(area)));
            ++fallas;
        }
        lugares << dialogo.geometry().topLeft();
        dialogo.reject();
        if (!QTest::qWaitFor([&] { return !dialogo.windowHandle()->isExposed(); }, kEspera)) {
            std::printf("dialogo-no-se-cierra: vez %d\n", vez);
            ++fallas;
        }
    }
    if (lugares.count(lugares.first()) != lugares.size()) {
        std::printf("dialogo-se-mueve:");
        for (const QPoint& p : lugares)
            std::printf(" %d,%d", p.x(), p.y());
        std::printf("\n");
        ++fallas;
    }
    principal.hide();

    // The splash at start, off the screen's centre, is the only window: the notice shown then opens
    // over it.
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.setGeometry(area.x() + 40, area.y() + area.height() / 2 - 40, area.width() / 3, area.height() / 3);
    splash.show();
    if (!QTest::qWaitForWindowExposed(&splash)) {
        std::fprintf(stderr, "el splash no se mostró\n");
        return 2;
    }
    QRect caja;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        if (!box) {
            std::printf("sin-aviso\n");
            return;
        }
        // Given up on after a while: the place it was left in is then said below.
        if (!QTest::qWaitFor([&] { return enmarcada(*box) && sobre(box->geometry(), splash.geometry()); },
                             kEspera))
            std::printf("aviso-no-llega: padre %s movida %d marco %s\n",
                        box->parentWidget() ? box->parentWidget()->metaObject()->className() : "ninguno",
                        int(box->testAttribute(Qt::WA_Moved)), qPrintable(texto(box->frameGeometry())));
        caja = box->geometry();
        box->button(QMessageBox::Ok)->click();
    });
    platform::ui::dialogs().message(QStringLiteral("El catálogo de claves no está cargado."),
                                    platform::ui::Icon::Warning);
    if (!sobre(caja, splash.geometry())) {
        std::printf("aviso-lejos: aviso %s, splash %s\n", qPrintable(texto(caja)),
                    qPrintable(texto(splash.geometry())));
        ++fallas;
    }
    gestor.terminate();
    gestor.waitForFinished();
    return fallas == 0 ? 0 : 1;
}
