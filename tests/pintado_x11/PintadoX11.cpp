// Opens the main window and its menu on a real X server (the test starts it) and compares what
// reached the screen with what the widgets paint, after opening the menu and after expanding a
// category. Offscreen pictures cannot catch a window the X server was never told to redraw.
// Every button of the shown windows must lie inside the screen's available area.
// Arguments: the folder for the pictures, then "--boton-fuera" to show a window whose button hangs
// below the screen. Exit 0 when all is well, 1 when not, 2 when it cannot run.
#include "platform/ui/ApplicationFont.h"
#include "shell/FrmMenu.h"
#include "shell/FrmPrincipal.h"
#include "shell/Instalacion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Share of the pixels of `zona` that differ by more than a small tolerance between both images.
double diferencia(const QImage& a, const QImage& b, const QRect& zona) {
    qint64 distintos = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                24)
                ++distintos;
        }
    return double(distintos) / (double(zona.width()) * zona.height());
}

// Waits for the menu's fade to end (each of its steps repaints the whole menu, which a loaded
// machine or a sanitized build takes seconds for), then compares the screen with the widgets. A
// loaded machine may draw the last frame late, so it looks again until they agree or ten seconds
// pass; a menu that never reaches the screen still fails.
bool comparar(TFrmPrincipal& p, const QString& carpeta, const char* paso) {
    TFrmMenu* menu = p.FrmMenu();
    if (!QTest::qWaitFor([menu] { return !menu->TMuestra->isActive() && !menu->TOculta->isActive(); },
                         120000)) {
        std::fprintf(stderr, "%s: el fundido del menú no terminó\n", paso);
        return false;
    }
    QImage pantalla, widgets;
    double d = 1;
    const bool igual = QTest::qWaitFor(
        [&] {
            QApplication::sync();
            pantalla = p.screen()->grabWindow(p.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            widgets = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
            d = pantalla.size() == widgets.size() ? diferencia(pantalla, widgets, p.FrmMenu()->geometry())
                                                  : 1;
            return d < 0.01;
        },
        10000);
    pantalla.save(carpeta + QStringLiteral("/pintado_x11_%1_pantalla.png").arg(QLatin1String(paso)));
    widgets.save(carpeta + QStringLiteral("/pintado_x11_%1_widgets.png").arg(QLatin1String(paso)));
    if (pantalla.size() != widgets.size()) {
        std::fprintf(stderr, "%s: pantalla %dx%d, ventana %dx%d\n", paso, pantalla.width(), pantalla.height(),
                     widgets.width(), widgets.height());
        return false;
    }
    std::printf("%s: %.2f%% del menú difiere entre la pantalla y lo pintado\n", paso, d * 100);
    return igual;
}

// The buttons of the shown windows that do not lie whole inside the screen's available area (the
// screen less the window manager's panels): a user cannot reach them.
QStringList botonesFuera() {
    QStringList fuera;
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        if (!ventana->isVisible())
            continue;
        const QRect area = ventana->screen()->availableGeometry();
        for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
            // A button scrolled out of its area is reached by scrolling, not by the screen.
            const QRect visible = b->visibleRegion().boundingRect();
            if (!b->isVisibleTo(ventana) || visible.isEmpty())
                continue;
            const QRect r(b->mapToGlobal(visible.topLeft()), visible.size());
            if (!area.contains(r))
                fuera << QStringLiteral("%1 \"%2\" en %3,%4 %5x%6 fuera de %7,%8 %9x%10")
                             .arg(b->objectName(), b->text())
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(area.x())
                             .arg(area.y())
                             .arg(area.width())
                             .arg(area.height());
        }
    }
    return fuera;
}

bool botonesEnPantalla(const char* paso) {
    const QStringList fuera = botonesFuera();
    for (const QString& b : fuera)
        std::fprintf(stderr, "%s: botón %s\n", paso, qPrintable(b));
    return fuera.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "hace falta un servidor X (QT_QPA_PLATFORM=xcb)\n");
        return 2;
    }
    // The program's own font, as its start sets it.
    platform::ui::useApplicationFont();
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(carpeta);
    QTemporaryDir dir;
    TOpcionesInstalacion op;
    op.raiz = dir.path() + u'/';
    CrearInstalacion(op);

    TFrmPrincipal p;
    FrmPrincipal = &p;
    p.AplicarEstilo(QStringLiteral("Light"));
    p.RutaInstalacion = p.RutaSistema = op.raiz;
    if (!p.FormCreate(nullptr))
        return 2;
    p.EstablecerUsuario(1, QStringLiteral("Administrador"));
    p.setGeometry(0, 0, 1200, 900);
    p.show();
    if (!QTest::qWaitForWindowExposed(&p))
        return 2;
    QTest::qWait(300);

    // As a user: a click on the start area opens the menu, a click on a header expands it.
    QTest::mouseClick(p.Panel4, Qt::LeftButton, {}, p.Panel4->rect().center());
    bool bien = comparar(p, carpeta, "menu");
    bien = botonesEnPantalla("menu") && bien;
    TPanelCategoria* inventarios = p.FrmMenu()->Paneles.value(1);
    QTest::mouseClick(inventarios->Encabezado, Qt::LeftButton, {}, inventarios->Encabezado->rect().center());
    bien = comparar(p, carpeta, "inventarios") && bien;
    bien = botonesEnPantalla("inventarios") && bien;
    // "--boton-fuera": a window whose button hangs below the screen, which the check must refuse.
    if (argc > 2 && QByteArray(argv[2]) == "--boton-fuera") {
        QWidget caida;
        auto* boton = new QPushButton(QStringLiteral("Aceptar"), &caida);
        boton->setObjectName(QStringLiteral("BtnAceptar"));
        const QRect area = p.screen()->availableGeometry();
        caida.setGeometry(area.left() + 20, area.bottom() - 20, 200, 80);
        boton->setGeometry(10, 40, 120, 30);
        caida.show();
        if (!QTest::qWaitForWindowExposed(&caida))
            return 2;
        bien = botonesEnPantalla("boton-fuera") && bien;
    }
    return bien ? 0 : 1;
}
