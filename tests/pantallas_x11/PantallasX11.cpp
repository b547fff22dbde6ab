// Opens the windows a shop uses most on a real X server at 1024 x 768 with a window manager (run
// under xvfb-run, the window manager's program as its argument), in the program's own font, on a
// demo installation with five notes, a layaway and a purchase of three lines, and checks what the
// user reads there with a row chosen in each list: no caption, title, column title, amount, date
// or code cut, no list scrolling sideways where its columns could share the width, the sales
// report's page whole in its preview, from its left edge to its last column, with a whole zoom in
// its box, and the tabs of nine windows whole on the tab bar; the menu closed over the counter by Esc
// or by the start area takes its shortcut panel along and leaves the keyboard where the next scan
// adds its line; a layaway clicked leaves both lists whole in width; the purchase's names read whole
// beside its price levels, shown as money. The offscreen platform lays windows out with other fonts
// and sizes, and passed what a shop saw cut. With QUVO_X11_FOTOS naming a folder, the screen is
// saved there at the steps a person may want to look at.
// Prints one line per fault. Exit 0 when all is well, 1 when not, 2 when it cannot run.
#include "app/Subsistemas.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportView.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/ScreenFit.h"
#include "purchasing/FrmCompras.h"
#include "purchasing/ModeloCompra.h"
#include "reports/FrmReporte.h"
#include "sales/FrmVentas.h"
#include "sales/PanelCobro.h"
#include "shell/FraReportePers.h"
#include "shell/FrmMenu.h"
#include "shell/FrmPrincipal.h"
#include "shell/FrmShortCuts.h"
#include "shell/Instalacion.h"
#include "support/DialogosProceso.h"
#include "support/TextosCortados.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDataStream>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <tuple>

namespace {

constexpr int kEspera = 20000;
int fallas = 0;

// Where every widget of `ventana` sits and how far each list scrolls.
QByteArray disposicion(QWidget* ventana) {
    QByteArray d;
    QDataStream s(&d, QIODevice::WriteOnly);
    s << ventana->geometry();
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        s << w->isVisible() << w->geometry();
        if (const auto* a = qobject_cast<const QAbstractScrollArea*>(w))
            s << a->horizontalScrollBar()->maximum() << a->verticalScrollBar()->maximum();
    }
    return d;
}

// Lets `ventana` finish what the last steps set off: the window manager's answers (a focus that
// comes late hides a panel, which widens a list, which shares its width again), each of which posts
// the next layout pass. Done once a pass moves nothing.
void asentar(QWidget* ventana) {
    QByteArray antes;
    for (int pasada = 0; pasada < 100; ++pasada) {
        QApplication::sync();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QByteArray ahora = disposicion(ventana);
        if (ahora == antes)
            return;
        antes = std::move(ahora);
    }
}

// With QUVO_X11_FOTOS naming a folder, the whole screen as it stands, for a person to look at.
void foto(const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("QUVO_X11_FOTOS");
    if (carpeta.isEmpty())
        return;
    QApplication::sync();
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(carpeta + u'/' + nombre + QStringLiteral(".png"));
}

// Checks `ventana` as a user reads it with a row chosen in each of its lists.
void revisar(QWidget* ventana, const QString& paso) {
    asentar(ventana);
    prueba::elegirFilas(ventana);
    asentar(ventana);
    for (const QString& c : prueba::textosCortados(ventana)) {
        std::printf("%s: %s\n", qPrintable(paso), qPrintable(c));
        ++fallas;
    }
}

// The text `texto` shows whole in column `columna` of `rejilla` (a cell's text keeps three pixels
// aside on each side).
void columnaEntera(QTableView* rejilla, int columna, const QString& texto, const QString& paso) {
    const int ancho = rejilla->fontMetrics().horizontalAdvance(texto) + 6;
    const int visible = rejilla->viewport()->width() - rejilla->columnViewportPosition(columna);
    if (rejilla->columnWidth(columna) < ancho || visible < ancho) {
        std::printf("%s: \"%s\" is cut: %d of %d (%d in sight)\n", qPrintable(paso), qPrintable(texto),
                    rejilla->columnWidth(columna), ancho, visible);
        ++fallas;
    }
}

// The preview of `ventana`, a report window, shows its widest page whole from edge to edge (the
// page is fitted to the view's width, with room kept for the bar its rows bring), and the page
// holds `fila`, a text of one of its rows.
void paginaEntera(QWidget* ventana, const QString& fila, const QString& paso) {
    auto* reporte = qobject_cast<TFrmReporte*>(ventana);
    if (!reporte) {
        std::printf("%s: no report window\n", qPrintable(paso));
        ++fallas;
        return;
    }
    platform::report::ReportView* vista = reporte->FraReportePers1->Reporte;
    asentar(ventana);
    if (vista->pageCount() == 0 || !vista->report().pages.front().texts().contains(fila)) {
        std::printf("%s: no page with \"%s\"\n", qPrintable(paso), qPrintable(fila));
        ++fallas;
        return;
    }
    double mm = 0;
    for (const platform::report::PreparedPage& pagina : vista->report().pages)
        mm = std::max(mm, pagina.width);
    // Where the pages' strip centres the page, in the view's own coordinates.
    const int ancho = static_cast<int>(std::ceil(mm * vista->zoom() * vista->logicalDpiX() / 25.4));
    const int izquierda =
        vista->widget()->mapTo(vista->viewport(), QPoint((vista->widget()->width() - ancho) / 2, 0)).x();
    const int derecha = izquierda + ancho;
    if (izquierda < 0 || derecha > vista->viewport()->width()) {
        std::printf("%s: the page (%d to %d) is cut by the view (0 to %d), which scrolls sideways by %d\n",
                    qPrintable(paso), izquierda, derecha, vista->viewport()->width(),
                    vista->horizontalScrollBar()->maximum());
        ++fallas;
    }
}

// The zoom box of a preview reads a whole percentage, whole in its width.
void zoomEntero(QComboBox* zoom, const QString& paso) {
    asentar(zoom->window());
    const QString texto = zoom->currentText();
    QLineEdit* caja = zoom->lineEdit();
    static const QRegularExpression entero(QStringLiteral("^\\d+%$"));
    if (!entero.match(texto).hasMatch() || caja->fontMetrics().horizontalAdvance(texto) + 4 > caja->width()) {
        std::printf("%s: the zoom box reads \"%s\" in %d pixels\n", qPrintable(paso), qPrintable(texto),
                    caja->width());
        ++fallas;
    }
}

// Whichever tab is selected, every tab in sight on `barra` shows whole: inside the bar, clear of its
// buttons, as wide as its caption and picture.
void pestanasEnteras(QTabBar* barra) {
    if (barra->count() < 7) {
        std::printf("tabs: only %d windows opened\n", barra->count());
        ++fallas;
    }
    for (int actual = 0; actual < barra->count(); ++actual) {
        barra->setCurrentIndex(actual);
        asentar(barra->window());
        for (int i = 0; i < barra->count(); ++i) {
            const QRect t = barra->tabRect(i);
            if (!t.isValid() || !t.intersects(barra->rect()))
                continue;
            bool tapada = t.left() < 0 || t.right() >= barra->width();
            for (const QToolButton* b : barra->findChildren<QToolButton*>())
                tapada = tapada || (b->isVisible() && b->geometry().intersects(t));
            const int ancho =
                barra->fontMetrics().horizontalAdvance(barra->tabText(i)) + barra->iconSize().width();
            if (tapada || t.width() < ancho) {
                std::printf("tabs, %s selected: \"%s\" is cut (%d to %d of %d)\n",
                            qPrintable(barra->tabText(actual)), qPrintable(barra->tabText(i)), t.left(),
                            t.right(), barra->width());
                ++fallas;
            }
        }
    }
}

TFrmPrincipal* principal = nullptr;

// Charges the counter's sale in cash, without a ticket.
void cobrar(TFrmVentas* v) {
    v->caja->ChkSinNota->setChecked(true);
    v->caja->TxtCantidadCobro->setText(QStringLiteral("1000"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    if (v->PagoVisible()) {
        std::printf("AcVentas: the sale was not charged\n");
        ++fallas;
        QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Escape);
    }
}

QWidget* ventanaActiva() {
    QMdiSubWindow* sw = principal->mdiArea()->activeSubWindow();
    return sw ? sw->widget() : nullptr;
}

// Runs `accion` of the main window and checks the module window it opens.
QWidget* abrir(const char* accion) {
    QAction* a = principal->Accion(QString::fromLatin1(accion));
    if (!a || !a->isEnabled()) {
        std::printf("%s: no action\n", accion);
        ++fallas;
        return nullptr;
    }
    a->trigger();
    QCoreApplication::processEvents();
    QWidget* v = ventanaActiva();
    if (!v) {
        std::printf("%s: no window\n", accion);
        ++fallas;
        return nullptr;
    }
    if (!QTest::qWaitFor([v] { return v->isVisible(); }, kEspera)) {
        std::printf("%s: not shown\n", accion);
        ++fallas;
    }
    revisar(v, QString::fromLatin1(accion));
    return v;
}

// The cashier's pointer goes to the start area, which shows the shortcut panel under it, and opens
// the menu over the counter `v` with a click there; `cerrar` closes it again. Right after, the menu
// and the panel are gone, and a scan of `codigo`, typed wherever the keyboard then is, adds its line.
void escanearTrasMenu(TFrmVentas* v, const QString& via, const std::function<void()>& cerrar,
                      const QString& codigo) {
    TFrmMenu* menu = principal->FrmMenu();
    TFrmShortCuts* atajos = principal->FrmShortCuts();
    QCursor::setPos(principal->Panel4->mapToGlobal(principal->Panel4->rect().center()));
    if (!QTest::qWaitFor([atajos] { return atajos->isVisible(); }, kEspera)) {
        std::printf("%s: the pointer over the start area shows no shortcut panel\n", qPrintable(via));
        ++fallas;
    }
    QTest::mouseClick(principal->Panel4, Qt::LeftButton);
    if (!QTest::qWaitFor([menu] { return menu->isVisible() && menu->Opacidad() == 255; }, kEspera)) {
        std::printf("%s: the start area opens no menu (visible %d, opacity %d, open %d, closing %d, "
                    "fade in %d, fade out %d)\n",
                    qPrintable(via), menu->isVisible(), menu->Opacidad(), menu->Abierto, menu->Cerrando,
                    menu->TMuestra->isActive(), menu->TOculta->isActive());
        ++fallas;
    }
    foto(via + QStringLiteral(" 1 abierto"));
    const int lineas = v->RowCount();
    cerrar();
    asentar(principal);
    QWindow* teclado = QGuiApplication::focusWindow();
    if (!teclado) {
        std::printf("%s: no window has the keyboard\n", qPrintable(via));
        ++fallas;
        return;
    }
    for (const QChar c : codigo)
        QTest::keyClick(teclado, c.toLatin1());
    QTest::keyClick(teclado, Qt::Key_Return);
    asentar(principal);
    if (v->RowCount() != lineas + 1) {
        QWidget* foco = QApplication::focusWidget();
        std::printf("%s: the scan of %s added no line (the keyboard in %s/%s)\n", qPrintable(via),
                    qPrintable(codigo), foco ? foco->window()->metaObject()->className() : "nothing",
                    foco ? qPrintable(foco->objectName()) : "");
        ++fallas;
    }
    // A few turns of the timer that shows the shortcut panel while the pointer, which has not
    // moved, stays over the start area.
    int vueltas = 0;
    QObject guardia;
    QObject::connect(principal->Timer3, &QTimer::timeout, &guardia, [&vueltas] { ++vueltas; });
    if (!QTest::qWaitFor([&vueltas] { return vueltas >= 3; }, kEspera))
        std::printf("%s: the shortcut panel's timer stopped\n", qPrintable(via));
    if (menu->isVisible() || atajos->isVisible()) {
        std::printf("%s: after the scan%s%s still shown\n", qPrintable(via),
                    menu->isVisible() ? " the menu" : "", atajos->isVisible() ? " the shortcut panel" : "");
        ++fallas;
    }
    foto(via + QStringLiteral(" 2 escaneado"));
    // The pointer leaves the start area as a hand does: the program sees it go before it comes back.
    QCursor::setPos(v->mapToGlobal(v->rect().center()));
    if (!QTest::qWaitFor([] { return !principal->Panel4->underMouse(); }, kEspera)) {
        std::printf("%s: the pointer did not leave the start area\n", qPrintable(via));
        ++fallas;
    }
    asentar(principal);
}

// No list of `ventana` scrolls sideways, and `lista`'s columns fill its width.
void listasSinDesplazar(QWidget* ventana, QTableView* lista, const QString& paso) {
    for (QAbstractScrollArea* a : ventana->findChildren<QAbstractScrollArea*>())
        if (a->isVisible() && a->horizontalScrollBar()->maximum() > 0) {
            std::printf("%s: %s scrolls sideways by %d (view %d)\n", qPrintable(paso),
                        qPrintable(a->objectName()), a->horizontalScrollBar()->maximum(),
                        a->viewport()->width());
            ++fallas;
        }
    const int columnas = lista->horizontalHeader()->length();
    if (columnas < lista->viewport()->width() - 2) {
        std::printf("%s: %s's columns take %d of %d\n", qPrintable(paso), qPrintable(lista->objectName()),
                    columnas, lista->viewport()->width());
        ++fallas;
    }
}

// Runs `hacer`, which opens a modal window, and checks that window once it is shown, then
// leaves it as Esc does.
void alAbrirse(const std::function<void()>& hacer, const QString& paso,
               const std::function<void(QWidget*)>& ademas = {}) {
    bool visto = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = nullptr;
        const bool expuesta = QTest::qWaitFor(
            [&] {
                d = QApplication::activeModalWidget();
                return d && d->windowHandle() && d->windowHandle()->isExposed();
            },
            kEspera);
        if (!d)
            return;
        if (!expuesta) {
            std::printf("%s: not shown\n", qPrintable(paso));
            ++fallas;
        }
        visto = true;
        revisar(d, paso);
        if (ademas)
            ademas(d);
        if (auto* dialogo = qobject_cast<QDialog*>(d))
            dialogo->reject();
        else
            d->close();
    });
    hacer();
    // The check runs now even when nothing opened: it holds references to this call's values.
    QCoreApplication::processEvents();
    if (!visto) {
        std::printf("%s: nothing opened\n", qPrintable(paso));
        ++fallas;
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb") || argc < 2) {
        std::fprintf(stderr, "uso: pantallas_x11 <gestor de ventanas>, en un servidor X\n");
        return 2;
    }
    QProcess gestor;
    gestor.start(QString::fromLocal8Bit(argv[1]), {});
    if (!gestor.waitForStarted()) {
        std::fprintf(stderr, "no arrancó el gestor de ventanas\n");
        return 2;
    }
    platform::ui::useApplicationFont();
    prueba::DialogosProceso dialogos(prueba::Preguntas::No);
    platform::ui::setDialogs(&dialogos);
    platform::ScreenFitter ajuste;
    app.installEventFilter(&ajuste);

    QTemporaryDir dir;
    TOpcionesInstalacion op;
    op.raiz = dir.path() + u'/';
    op.demo = true;
    CrearInstalacion(op);
    TFrmPrincipal p;
    principal = &p;
    FrmPrincipal = &p;
    p.AplicarEstilo(QStringLiteral("Light"));
    p.RutaInstalacion = p.RutaSistema = op.raiz;
    RegistrarSubsistemas(p);
    if (!p.FormCreate(nullptr))
        return 2;
    p.EstablecerUsuario(1, QStringLiteral("Administrador"));
    p.AplicarPermisos();
    // The touch pad beside the sales screen, as "Mostrar Teclado Numérico" puts it.
    p.ConfTeclado = 1;
    p.showMaximized();
    if (!QTest::qWaitFor(
            [&] {
                return p.windowHandle() && !p.windowHandle()->frameMargins().isNull() &&
                       p.windowHandle()->isExposed();
            },
            kEspera)) {
        std::fprintf(stderr, "el gestor de ventanas no enmarcó la ventana\n");
        return 2;
    }
    // Its first activation opens the menu; a busy window manager gives it later than the frame,
    // and the menu would then open over the windows opened below.
    if (!QTest::qWaitFor([&p] { return p.isActiveWindow(); }, kEspera)) {
        std::fprintf(stderr, "el gestor de ventanas no activó la ventana\n");
        return 2;
    }
    p.FrmMenu()->CerrarMenu();
    p.FrmMenu()->TerminarFundido();

    // The counter: a sale of the demo's biscuits, its grid, the product search (F4) and the
    // payment box beside the pad.
    if (auto* v = qobject_cast<TFrmVentas*>(abrir("AcVentas"))) {
        const QString galletas = QStringLiteral("Galletas marías 170 g");
        v->TxtCodigo->setFocus();
        QTest::keyClicks(v->TxtCodigo, QStringLiteral("7501000000127"));
        QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
        revisar(v, QStringLiteral("AcVentas con una línea"));
        columnaEntera(v->grid, TFrmVentas::ColProducto, galletas, QStringLiteral("AcVentas"));
        columnaEntera(v->grid, TFrmVentas::ColCodigo, v->Celda(TFrmVentas::ColCodigo, 1),
                      QStringLiteral("AcVentas"));
        // The menu opened over the counter and closed by Esc, and by the start area clicked again.
        const auto tecla = [](Qt::Key k) {
            if (QWindow* w = QGuiApplication::focusWindow())
                QTest::keyClick(w, k);
        };
        escanearTrasMenu(
            v, QStringLiteral("AcVentas, the menu closed by Esc"), [&tecla] { tecla(Qt::Key_Escape); },
            QStringLiteral("7501000000103"));
        escanearTrasMenu(
            v, QStringLiteral("AcVentas, the menu closed by the start area"),
            [] { QTest::mouseClick(principal->Panel4, Qt::LeftButton); }, QStringLiteral("7501000000011"));
        alAbrirse([v] { QTest::keyClick(v->TxtCodigo, Qt::Key_F4); }, QStringLiteral("AcVentas F4"),
                  [&](QWidget* d) {
                      auto* busca = d->findChild<QLineEdit*>(QStringLiteral("Edit1"));
                      auto* g = d->findChild<QTableView*>(QStringLiteral("DBGrid1"));
                      if (!busca || !g)
                          return;
                      QTest::keyClicks(busca, QStringLiteral("maria"));
                      // The search runs once the typing pauses.
                      if (!QTest::qWaitFor(
                              [g, &galletas] {
                                  return g->model()->rowCount() == 1 &&
                                         g->model()->index(0, 1).data().toString() == galletas;
                              },
                              kEspera)) {
                          std::printf("AcVentas F4: the search did not find \"%s\"\n", qPrintable(galletas));
                          ++fallas;
                      }
                      QCoreApplication::processEvents();
                      columnaEntera(g, 1, galletas, QStringLiteral("AcVentas F4"));
                      revisar(d, QStringLiteral("AcVentas F4 con maria"));
                  });
        v->TxtCodigo->setFocus();
        QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
        if (!v->PagoVisible()) {
            std::printf("AcVentas: no payment box\n");
            ++fallas;
        }
        for (const char* pagado : {"", "5", "1000"}) {
            v->caja->TxtCantidadCobro->setText(QString::fromLatin1(pagado));
            revisar(v, QStringLiteral("AcVentas cobro ") + QString::fromLatin1(pagado));
        }
        // The sale is charged, without a ticket, so that the sales report has a row of this month,
        // and four more, so that the reprint lists five notes.
        cobrar(v);
        for (const char* codigo : {"7501000000011", "7501000000080", "7501000000110", "7501000000202"}) {
            v->TxtCodigo->setFocus();
            QTest::keyClicks(v->TxtCodigo, QString::fromLatin1(codigo));
            QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
            QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
            cobrar(v);
        }
        // The customer search (F2) with the demo's customers.
        v->TxtCodigo->setFocus();
        alAbrirse([v] { QTest::keyClick(v->TxtCodigo, Qt::Key_F2); }, QStringLiteral("AcVentas F2"));
    }
    // One layaway, as the counter leaves it.
    platform::db::exec(
        p.cnn,
        QStringLiteral("INSERT INTO Tbl_App_SaldosApartados (Id, Total, Fecha, Tipo, Abonado, "
                       "Cambio, Cliente, Vendedor, Usuario) VALUES (:id, :total, :fecha, :tipo, "
                       ":abonado, :cambio, 1, 1, 1)"),
        {{QStringLiteral("id"), 1},
         {QStringLiteral("total"), 7450.5},
         {QStringLiteral("fecha"), platform::Clock::now()},
         {QStringLiteral("tipo"), QStringLiteral("Apartado")},
         {QStringLiteral("abonado"), 2000.0},
         {QStringLiteral("cambio"), -5450.5}});
    // Its lines, the juice's name among them.
    for (const auto& [codigo, nombre, cantidad, precio] : {std::tuple{10, "Jugo de naranja 1 L", 2.0, 25.0},
                                                           {1, "Arroz súper extra 1 kg", 100.0, 28.5},
                                                           {8, "Refresco de cola 600 ml", 140.0, 15.95}})
        platform::db::exec(p.cnn,
                           QStringLiteral("INSERT INTO Tbl_App_KardexApartados (Codigo, Nombre, Cantidad, "
                                          "Precio, Subtotal, Total, Saldo) VALUES (:codigo, :nombre, "
                                          ":cantidad, :precio, :total, :total, 1)"),
                           {{QStringLiteral("codigo"), codigo},
                            {QStringLiteral("nombre"), QString::fromUtf8(nombre)},
                            {QStringLiteral("cantidad"), cantidad},
                            {QStringLiteral("precio"), precio},
                            {QStringLiteral("total"), cantidad * precio}});
    alAbrirse([&p] { p.Accion(QStringLiteral("AcReimpresionVentas"))->trigger(); },
              QStringLiteral("AcReimpresionVentas"));
    // The layaway clicked, which shows its tools: the lists keep their width.
    if (QWidget* a = abrir("AcApartados")) {
        auto* apartados = a->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        auto* renglones = a->findChild<QTableView*>(QStringLiteral("DBGrid2"));
        const QString paso = QStringLiteral("AcApartados con un apartado elegido");
        QTest::mouseClick(apartados->viewport(), Qt::LeftButton, {},
                          apartados->visualRect(apartados->model()->index(0, 1)).center());
        revisar(a, paso);
        foto(paso);
        if (!a->findChild<QWidget*>(QStringLiteral("SvApartado"))->isVisible()) {
            std::printf("%s: no tools shown\n", qPrintable(paso));
            ++fallas;
        }
        listasSinDesplazar(a, renglones, paso);
        columnaEntera(renglones, 1, QStringLiteral("Jugo de naranja 1 L"), paso);
    }
    abrir("AcProductos");
    abrir("AcClientes");
    // A purchase of three ordinary lines of the demo's products.
    if (auto* c = qobject_cast<TFrmCompras*>(abrir("AcCompras"))) {
        for (const auto& [codigo, cantidad] : {std::pair{"1", "10"}, {"8", "24"}, {"11", "12"}}) {
            c->Edit3->setFocus();
            c->Edit3->selectAll();
            QTest::keyClicks(c->Edit3, QString::fromLatin1(codigo));
            QTest::keyClick(c->Edit3, Qt::Key_Return);
            QTest::keyClicks(c->Edit6, QString::fromLatin1(cantidad));
            QTest::keyClick(c->Edit6, Qt::Key_Return);
            QTest::keyClick(c->Edit5, Qt::Key_Return);
        }
        // The grid keeps a row for the next line.
        if (c->Modelo->rowCount() != 4) {
            std::printf("AcCompras: %d lines instead of 3\n", c->Modelo->rowCount() - 1);
            ++fallas;
        }
        revisar(c, QStringLiteral("AcCompras con tres líneas"));
        foto(QStringLiteral("AcCompras con tres líneas"));
        // Its name gives way so that the figures and codes are in sight without scrolling, with
        // the empty row current and with a line chosen, which shows the line's tools.
        for (const int fila : {3, 0}) {
            QTest::mouseClick(
                c->grid->viewport(), Qt::LeftButton, {},
                c->grid->visualRect(c->Modelo->index(fila, TModeloCompra::ColProducto)).center());
            revisar(c, QStringLiteral("AcCompras en la fila %1").arg(fila + 1));
            if (c->grid->horizontalScrollBar()->maximum() > 0) {
                QString anchos;
                for (int col = 0; col < c->grid->horizontalHeader()->count(); ++col)
                    if (!c->grid->isColumnHidden(col))
                        anchos += QString::number(c->grid->columnWidth(col)) + u' ';
                const QMdiSubWindow* sw = principal->mdiArea()->activeSubWindow();
                const QWidget* teclado = principal->Herramientas;
                std::printf(
                    "AcCompras, row %d current: the grid scrolls sideways by %d (view %d of %d, window "
                    "%d, tools %s, columns %s; frame %d%s, area %d, touch pad %d, main window %d of %d)\n",
                    fila + 1, c->grid->horizontalScrollBar()->maximum(), c->grid->viewport()->width(),
                    c->grid->horizontalHeader()->length(), c->width(),
                    c->SvProdTools->isVisible() ? "shown" : "hidden", qPrintable(anchos.trimmed()),
                    sw ? sw->width() : -1, sw && sw->isMaximized() ? " maximized" : "",
                    principal->mdiArea()->viewport()->width(), teclado->isVisible() ? teclado->width() : 0,
                    principal->width(), principal->screen()->availableGeometry().width());
                ++fallas;
            }
        }
        if (!c->SvProdTools->isVisible()) {
            std::printf("AcCompras: a chosen line shows no tools\n");
            ++fallas;
        }
        // The names read whole beside the price levels, which read as money as the costs do.
        static const QRegularExpression dinero(QStringLiteral("^\\$\\d+\\.\\d\\d$"));
        for (int fila = 0; fila < 3; ++fila) {
            columnaEntera(c->grid, TModeloCompra::ColProducto,
                          c->Modelo->Texto(fila, TModeloCompra::ColProducto), QStringLiteral("AcCompras"));
            for (int col = TModeloCompra::ColPrecio1; col <= TModeloCompra::ColPrecio5; ++col) {
                if (col == TModeloCompra::ColSugerido)
                    continue;
                const QString precio = c->Modelo->Texto(fila, col);
                if (!dinero.match(precio).hasMatch()) {
                    std::printf("AcCompras, line %d: %s reads \"%s\"\n", fila + 1,
                                qPrintable(c->Modelo->headerData(col, Qt::Horizontal).toString()),
                                qPrintable(precio));
                    ++fallas;
                }
                columnaEntera(c->grid, col, precio, QStringLiteral("AcCompras"));
            }
        }
    }
    // The extra data's settings with all their names shown: a dialog that fits the screen with a
    // margin around it, placed inside it. A window manager short of CPU can answer the dialog's own
    // placing with stale places and leave it at the screen's corner: its place is waited for, its
    // size is what must leave the margin.
    alAbrirse([&p] { p.Accion(QStringLiteral("AcConfDatosExtras"))->trigger(); },
              QStringLiteral("AcConfDatosExtras"),
              [](QWidget* d) {
                  if (auto* cantidad = d->findChild<QSpinBox*>(QStringLiteral("SpCantidad")))
                      cantidad->setValue(cantidad->maximum());
                  revisar(d, QStringLiteral("AcConfDatosExtras con todos sus datos"));
                  const QRect pantalla = principal->screen()->availableGeometry();
                  const QRect dentro = pantalla.adjusted(10, 10, -10, -10);
                  const bool enMargen =
                      QTest::qWaitFor([d, &dentro] { return dentro.contains(d->frameGeometry()); }, kEspera);
                  const QRect marco = d->frameGeometry();
                  if (!enMargen && (marco.width() > dentro.width() || marco.height() > dentro.height() ||
                                    !pantalla.contains(marco))) {
                      std::printf("AcConfDatosExtras: %dx%d at %d,%d leaves no margin\n", marco.width(),
                                  marco.height(), marco.x(), marco.y());
                      ++fallas;
                  }
                  foto(QStringLiteral("AcConfDatosExtras"));
              });
    if (QWidget* ventas = abrir("AcVentasDia")) {
        paginaEntera(ventas, platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                     QStringLiteral("AcVentasDia"));
        if (auto* reporte = qobject_cast<TFrmReporte*>(ventas))
            zoomEntero(reporte->FraReportePers1->CmbZoom, QStringLiteral("AcVentasDia"));
    }
    // Nine windows open: more than the tab bar holds side by side.
    for (const char* accion : {"AcControlDeCredito", "AcOrdenesDeTrabajo", "AcCompras", "AcProductos",
                               "AcProveedores", "AcCuentas"}) {
        if (QAction* a = principal->Accion(QString::fromLatin1(accion)); a && a->isEnabled())
            a->trigger();
        QCoreApplication::processEvents();
    }
    pestanasEnteras(principal->mdiChildrenTabs);

    gestor.terminate();
    gestor.waitForFinished();
    return fallas == 0 ? 0 : 1;
}
