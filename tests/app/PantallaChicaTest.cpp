// Every window of the program on a 1024 x 768 screen: each action of the main window is run with
// every module wired, and each window it opens, module window or dialog, and the dialogs those
// open in turn, must lie inside the screen (or, for a module window, inside the main window's
// client area), so that every button can be reached, a dialog with a margin around it; none
// scrolls sideways or cuts a caption, and each dialog has a button of its own to leave by and
// closes with Esc.
#include "CerrarVentanas.h"
#include "app/Subsistemas.h"
#include "platform/core/Clock.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/ScreenFit.h"
#include "shell/SalidaReportes.h"
#include "shell/Sistema.h"
#include "shell/TiendaDemo.h"
#include "support/Filas.h"
#include "support/Principal.h"
#include "support/TextosCortados.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

const QRect kPantalla(0, 0, 1024, 768);
// What a dialog leaves free on each side of the screen at least.
constexpr int kMargen = 10;

// Before main: the offscreen screen is made 1024 x 768 (the test main keeps an offscreen
// platform it is given). Each run has a file of its own: runs side by side would otherwise read
// one another's half-written file.
const bool kPantallaChica = [] {
    static QTemporaryFile f(QDir::temp().filePath(QStringLiteral("quvo-pantalla-1024x768-XXXXXX.json")));
    if (f.open()) {
        f.write(R"({"screens": [{"name": "1024x768", "x": 0, "y": 0, "width": 1024, "height": 768,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.flush();
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(f.fileName()));
    return true;
}();

// Dialogs that open another one from a button, and that button.
const std::pair<const char*, const char*> kAnidados[] = {
    {"FrmConfigFactura", "BtnConfiguracion"},
};

// Actions that leave the program, or start another one.
const QStringList kFuera = {QStringLiteral("AcSalir"), QStringLiteral("AcCambiarUsuario"),
                            QStringLiteral("AcSoporteRemoto"), QStringLiteral("CustomizeActionBars1")};

// Forms that show whole, without scrolling down either (the others may scroll a long list down).
const QStringList kSinDesplazar = {QStringLiteral("Facturación")};
// Windows whose way out is not a button: the help panel's close picture on its own title band, the
// wait while data is sent (it closes itself when done) and the search drop-down under the main
// window's search box.
const QStringList kSinBoton = {QStringLiteral("FrmAyuda"), QStringLiteral("FrmEsperaSubiendoDatos"),
                               QStringLiteral("FrmBuscar")};

// Where a form is cut at 1024 x 768 with a row chosen in each of its lists: a scroll area that must
// scroll sideways to show all of it (a page preview aside), or a caption, a column title, a value
// or a list cut (see textosCortados).
QStringList cortes(QWidget* ventana, const QString& titulo) {
    QStringList r;
    prueba::elegirFilas(ventana);
    for (QScrollArea* a : ventana->findChildren<QScrollArea*>()) {
        if (!a->isVisibleTo(ventana) || !a->widget() || a->inherits("platform::report::ReportView"))
            continue;
        if (a->horizontalScrollBar()->maximum() > 0)
            r << a->widget()->objectName() + QStringLiteral(" scrolls sideways by ") +
                     QString::number(a->horizontalScrollBar()->maximum());
        if (kSinDesplazar.contains(titulo) && a->verticalScrollBar()->maximum() > 0)
            r << a->widget()->objectName() + QStringLiteral(" scrolls down by ") +
                     QString::number(a->verticalScrollBar()->maximum());
    }
    r << prueba::textosCortados(ventana);
    return r;
}

// A form's own way out: a button that closes it.
bool tieneSalida(const QWidget* ventana) {
    for (const QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        const QString t = QString(b->text()).remove(u'&').trimmed();
        if (b->isVisibleTo(ventana) &&
            (t.startsWith(QLatin1String("Cerrar")) || t.startsWith(QLatin1String("Cancelar")) ||
             t.startsWith(QLatin1String("Salir"))))
            return true;
    }
    return false;
}

// Watches every window that is shown: once it is placed, writes down where it lies, opens what
// its nested dialogs open, and closes a modal one so that the action that showed it goes on.
class Vigia : public QObject {
public:
    explicit Vigia(QWidget* principal) : principal_(principal) {}
    QStringList fuera; // "name: geometry" of each window found outside the screen
    QStringList vistas;
    QStringList otraFuente; // "window/control: family" of each control shown in another font
    QStringList cortadas;   // "name: what" of each window cut or scrolled at this size
    QStringList sinSalida;  // windows without a button of their own to close them
    QStringList sinEsc;     // modal windows that Esc leaves open
    QStringList sinMargen;  // dialogs that, with their frame, leave no margin on the screen

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType())
            return false;
        // Where the program asks for a window, which a window manager obeys; the offscreen
        // platform may put it elsewhere afterwards (its answers are spontaneous events).
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !e->spontaneous()) {
            if (auto* w = static_cast<QWidget*>(o); w->isWindow())
                pedidas_[w] = w->geometry();
            return false;
        }
        if (e->type() != QEvent::Show)
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || w == principal_ || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip || w->inherits("QMenu"))
            return false;
        QTimer::singleShot(0, w, [this, w = QPointer<QWidget>(w)] {
            if (w && w->isVisible())
                revisar(w);
        });
        return false;
    }

private:
    void revisar(QPointer<QWidget> w) {
        const QString nombre = w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
        vistas << nombre;
        anotar(w, nombre);
        fuentes(w, nombre);
        for (const auto& [dialogo, boton] : kAnidados)
            if (w->objectName() == QLatin1String(dialogo))
                if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(boton));
                    b && b->isEnabled()) {
                    b->click();
                    QCoreApplication::processEvents();
                    vistas << nombre + QStringLiteral(" > ") + QString::fromLatin1(boton);
                    anotar(w, vistas.last());
                }
        for (const QString& c : cortes(w, nombre))
            cortadas << nombre + QStringLiteral(": ") + c;
        if (!tieneSalida(w) && !kSinBoton.contains(nombre))
            sinSalida << nombre;
        if (w->isModal() || QApplication::activeModalWidget() == w) {
            if (!kSinBoton.contains(nombre)) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w.get(), &esc);
                QCoreApplication::processEvents();
                if (w && w->isVisible())
                    sinEsc << nombre;
            }
            if (w && w->isVisible()) {
                if (auto* d = qobject_cast<QDialog*>(w.get()))
                    d->reject();
                else
                    w->close();
            }
        }
    }
    void anotar(QWidget* w, const QString& nombre) {
        // The frame around the place asked for: the one known, else a title bar and a border.
        if (pedidas_.contains(w)) {
            QMargins marco = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
            if (marco.isNull() && !(w->windowFlags() & Qt::FramelessWindowHint))
                marco = QMargins(1, 24, 1, 1);
            const QRect pedida = pedidas_.value(w).marginsAdded(marco);
            if (!kPantalla.contains(pedida))
                fuera << nombre + QStringLiteral(" (pedida): ") + QString::number(pedida.x()) + u',' +
                             QString::number(pedida.y()) + u' ' + QString::number(pedida.width()) + u'x' +
                             QString::number(pedida.height());
        }
        // A dialog leaves a margin around it: one sized to the whole screen reaches its edges
        // wherever it opens, and hides the window it speaks for.
        if (qobject_cast<QDialog*>(w)) {
            QMargins marco = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
            if (marco.isNull())
                marco = QMargins(1, 24, 1, 1);
            const QSize conMarco = w->size().grownBy(marco);
            if (conMarco.width() > kPantalla.width() - 2 * kMargen ||
                conMarco.height() > kPantalla.height() - 2 * kMargen)
                sinMargen << nombre + QStringLiteral(": ") + QString::number(conMarco.width()) + u'x' +
                                 QString::number(conMarco.height());
        }
        if (!kPantalla.contains(w->frameGeometry()))
            fuera << nombre + QStringLiteral(": ") + QString::number(w->frameGeometry().x()) + u',' +
                         QString::number(w->frameGeometry().y()) + u' ' +
                         QString::number(w->frameGeometry().width()) + u'x' +
                         QString::number(w->frameGeometry().height());
    }
    // Every window was laid out in the program's fonts: a control that names a family of its own
    // shows whatever the machine has in its place.
    void fuentes(QWidget* w, const QString& nombre) {
        QList<QWidget*> controles = w->findChildren<QWidget*>();
        controles.prepend(w);
        for (QWidget* c : controles) {
            const QString familia = QFontInfo(c->font()).family();
            if (familia != QLatin1String(platform::ui::kUiFontFamily) &&
                familia != QLatin1String(platform::ui::kUiFixedFontFamily))
                otraFuente << nombre + u'/' + c->objectName() + QStringLiteral(": ") + familia;
        }
    }
    QWidget* principal_;
    QHash<QWidget*, QRect> pedidas_;
};

class PantallaChica : public prueba::PrincipalPrueba {
protected:
    PantallaChica()
        : PrincipalPrueba([](TFrmPrincipal& p) {
              // Invoicing on before its windows are made, so that its settings show their panel.
              p.ConfTipoFactura = 5;
              RegistrarSubsistemas(p);
          }) {}
    // The demo shop, with what a day at its counter leaves in the lists: five notes of today and
    // a layaway, so that every list is checked with its rows and their longest values.
    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (HasFatalFailure())
            return;
        CrearTiendaDemo(p->cnn, p->cnn2, inst->raiz() + QStringLiteral("Certificados/"));
        p->CargarConf();
        const QDateTime ahora = platform::Clock::now();
        for (int i = 0; i < 5; ++i) {
            const double total = 1574.5 + 7 * i;
            prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Saldos"),
                             {{QStringLiteral("Id"), 9001 + i},
                              {QStringLiteral("Total"), total},
                              {QStringLiteral("Fecha"), ahora.addSecs(-60 * i)},
                              {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                              {QStringLiteral("Factura"), QStringLiteral("0")},
                              {QStringLiteral("Efectivo"), total},
                              {QStringLiteral("EfectivoPagado"), 10000.0},
                              {QStringLiteral("Cambio"), 10000.0 - total},
                              {QStringLiteral("Cliente"), 1},
                              {QStringLiteral("Vendedor"), 1},
                              {QStringLiteral("Usuario"), 1},
                              {QStringLiteral("Corte"), false},
                              {QStringLiteral("Credito"), false},
                              {QStringLiteral("Apartado"), false},
                              {QStringLiteral("MetodoPago"), QStringLiteral("01-Efectivo")},
                              {QStringLiteral("Sincronizado"), false}});
        }
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_SaldosApartados"),
                         {{QStringLiteral("Id"), 1},
                          {QStringLiteral("Total"), 7450.5},
                          {QStringLiteral("Fecha"), ahora},
                          {QStringLiteral("Tipo"), QStringLiteral("Apartado")},
                          {QStringLiteral("Abonado"), 2000.0},
                          {QStringLiteral("Cambio"), -5450.5},
                          {QStringLiteral("Cliente"), 1},
                          {QStringLiteral("Vendedor"), 1},
                          {QStringLiteral("Usuario"), 1}});
    }
};

TEST_P(PantallaChica, EveryWindowFitsA1024By768Screen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kPantalla);
    prueba::Escritorio escritorio;
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);
    Vigia vigia(p.get());
    qApp->installEventFilter(&vigia);
    CrearVentanasDeReporte(*p, p.get());
    p->showMaximized();
    QCoreApplication::processEvents();
    QMdiArea* mdi = p->mdiArea();
    int corridas = 0;
    QStringList cortadas;
    // Each module window open lies inside the main window's client area, and is whole on each of
    // its pages: nothing to scroll to, no caption cut.
    const auto revisarModulos = [&] {
        const QRect area(QPoint(0, 0), mdi->viewport()->size());
        for (QMdiSubWindow* sw : mdi->subWindowList()) {
            EXPECT_TRUE(area.contains(sw->geometry()))
                << sw->windowTitle().toStdString() << " at " << sw->x() << "," << sw->y() << " "
                << sw->width() << "x" << sw->height() << " in " << area.width() << "x" << area.height();
            QWidget* v = sw->widget();
            for (QTabWidget* t : v->findChildren<QTabWidget*>())
                for (int i = 0; i < t->count(); ++i)
                    if (t->isVisibleTo(v) && t->isTabVisible(i) && t->isTabEnabled(i)) {
                        t->setCurrentIndex(i);
                        QCoreApplication::processEvents();
                        for (const QString& c : cortes(v, sw->windowTitle()))
                            cortadas << sw->windowTitle() + u'/' + t->tabText(i).trimmed() +
                                            QStringLiteral(": ") + c;
                    }
            for (const QString& c : cortes(v, sw->windowTitle()))
                cortadas << sw->windowTitle() + QStringLiteral(": ") + c;
        }
    };
    // What a module window opens by its function keys (the counter's quotes, top-ups, search,
    // discounts...) is a window of the program too: each key once, on a window just opened.
    const auto teclasDeFuncion = [&] {
        const QList<QMdiSubWindow*> abiertas = mdi->subWindowList();
        for (QMdiSubWindow* sw : abiertas)
            for (int tecla = Qt::Key_F1; tecla <= Qt::Key_F11; ++tecla) {
                QPointer<QWidget> v = sw->widget();
                if (!v)
                    break;
                for (int i = 0; i < 4; ++i)
                    dialogos.queueNo();
                QKeyEvent ev(QEvent::KeyPress, tecla, Qt::NoModifier);
                QApplication::sendEvent(v, &ev);
                QCoreApplication::processEvents();
                dialogos.clearAnswers();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != p.get() && w->isVisible() && w->windowType() != Qt::Popup)
                        w->close();
                QCoreApplication::processEvents();
            }
    };
    for (const TDeclaracionAccion& d : p->Declaraciones()) {
        QAction* a = p->Accion(d.nombre);
        if (!a || !a->isEnabled() || kFuera.contains(d.nombre))
            continue;
        SCOPED_TRACE(d.nombre.toStdString());
        ++corridas;
        // Twice: a window opened again is placed again.
        for (int vez = 0; vez < 2; ++vez) {
            // Whatever an action asks before it opens, the answer is no.
            for (int i = 0; i < 4; ++i)
                dialogos.queueNo();
            a->trigger();
            QCoreApplication::processEvents();
            revisarModulos();
            if (vez == 0)
                teclasDeFuncion();
            prueba::cerrarVentanasAbiertas(p.get(), mdi);
            liberarCerradas();
            dialogos.clearAnswers();
        }
    }
    // The 4.0 invoice shows boxes of its own, the use of the invoice with its long catalogue among
    // them.
    p->Configuracion->ConfFacturacion33.SetDat(1, QStringLiteral("1"));
    p->Accion(QStringLiteral("AcFacturacion"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    revisarModulos();
    prueba::cerrarVentanasAbiertas(p.get(), mdi);
    liberarCerradas();
    qApp->removeEventFilter(&vigia);
    qApp->removeEventFilter(&ajuste);
    EXPECT_GT(corridas, 60);
    EXPECT_TRUE(vigia.vistas.contains(QStringLiteral("FrmConfigFactura > BtnConfiguracion")))
        << vigia.vistas.join(u' ').toStdString();
    // The counter's own dialogs were reached by their keys.
    for (const char* dialogo : {"FrmCotizaciones", "FrmPublicidadRecargas"})
        EXPECT_TRUE(vigia.vistas.contains(QString::fromLatin1(dialogo)))
            << dialogo << ": " << vigia.vistas.join(u' ').toStdString();
    EXPECT_TRUE(vigia.fuera.isEmpty()) << vigia.fuera.join(u'\n').toStdString();
    vigia.sinMargen.removeDuplicates();
    EXPECT_TRUE(vigia.sinMargen.isEmpty()) << vigia.sinMargen.join(u'\n').toStdString();
    EXPECT_TRUE(vigia.otraFuente.isEmpty()) << vigia.otraFuente.join(u'\n').toStdString();
    cortadas << vigia.cortadas;
    cortadas.removeDuplicates();
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u'\n').toStdString();
    vigia.sinSalida.removeDuplicates();
    EXPECT_TRUE(vigia.sinSalida.isEmpty()) << vigia.sinSalida.join(u'\n').toStdString();
    vigia.sinEsc.removeDuplicates();
    EXPECT_TRUE(vigia.sinEsc.isEmpty()) << vigia.sinEsc.join(u'\n').toStdString();
}

// The whole program's declarations, every subsystem's included: what one subsystem declares
// must not collide with another's.
TEST_P(PantallaChica, TheProgramsActionsHaveTheirOwnNamesPicturesPlacesAndFunctions) {
    QSet<QString> nombres;
    QSet<int> imagenes, funciones;
    QSet<std::pair<QString, int>> lugares;
    for (const TDeclaracionAccion& d : p->Declaraciones()) {
        SCOPED_TRACE(d.nombre.toStdString());
        EXPECT_FALSE(nombres.contains(d.nombre));
        nombres.insert(d.nombre);
        EXPECT_NE(p->Accion(d.nombre), nullptr);
        EXPECT_FALSE(imagenes.contains(d.imagen));
        imagenes.insert(d.imagen);
        if (!d.panel.isEmpty()) {
            EXPECT_FALSE(lugares.contains({d.panel, d.lugar}));
            lugares.insert({d.panel, d.lugar});
        }
        if (d.funcion > 0) {
            EXPECT_FALSE(funciones.contains(d.funcion));
            funciones.insert(d.funcion);
            EXPECT_EQ(p->AccionDeFuncion(d.funcion), d.nombre);
        }
        // What the menu shows or the search runs can be enabled for some user.
        if (!d.panel.isEmpty() || d.funcion > 0) {
            EXPECT_TRUE(d.alInicio || !d.modulos.isEmpty());
        }
    }
    // The searchable functions a new installation holds each run a declared action, and the
    // search runs nothing for a number no action declares.
    const QStringList ids = lista(QStringLiteral("SELECT Id FROM Tbl_App_Funciones"));
    ASSERT_FALSE(ids.isEmpty());
    for (const QString& id : ids)
        EXPECT_TRUE(funciones.contains(id.toInt())) << id.toStdString();
    EXPECT_EQ(p->AccionDeFuncion(0), QString());
    EXPECT_EQ(p->AccionDeFuncion(100000), QString());
}

QUVO_MOTORES(PantallaChica);

} // namespace
