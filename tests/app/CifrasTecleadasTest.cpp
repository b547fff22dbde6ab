// Every number box of every window, found by its mark: each action of the main window is run with
// every module wired, and in each window it opens (module window or dialog, and the panels and
// dialogs those open in turn) every box marked as a number box gets each text its kind must refuse
// while its neighbours hold good numbers. Its save button must then name the box, keep what was
// typed and store nothing.
#include "CerrarVentanas.h"
#include "app/Subsistemas.h"
#include "sales/FrmAgregarSaldos.h"
#include "shell/CajasCifras.h"
#include "shell/SalidaReportes.h"
#include "support/Principal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlDatabase>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Panels that a button of their window shows, and that button.
const std::pair<const char*, const char*> kPaneles[] = {
    {"FrmConfigFactura", "BtnConfiguracion"},
    {"FrmOfertas", "BtnAgregar"},
};

// Actions that leave the program, or start another one.
const QStringList kFueraDeLaPrueba = {QStringLiteral("AcSalir"), QStringLiteral("AcCambiarUsuario"),
                                      QStringLiteral("AcSoporteRemoto"),
                                      QStringLiteral("CustomizeActionBars1")};

// What a box of each kind must refuse.
QStringList malos(TTipoCifra tipo) {
    QStringList r = {QStringLiteral("abc"),
                     QStringLiteral("nan"),
                     QStringLiteral("inf"),
                     QStringLiteral("1e300"),
                     QStringLiteral("1,2"),
                     QStringLiteral("99999999999"),
                     QStringLiteral("99,999,999,999.999")};
    switch (tipo) {
    case TTipoCifra::Existencia:
    case TTipoCifra::Margen:
        break;
    case TTipoCifra::Entero:
        r << QStringLiteral("-5") << QStringLiteral("1.5") << QStringLiteral("2147483648");
        break;
    case TTipoCifra::Porcentaje:
        r << QStringLiteral("-5") << QStringLiteral("100.5");
        break;
    case TTipoCifra::TipoCambio:
        r << QStringLiteral("-5") << QStringLiteral("0") << QStringLiteral("1000.5");
        break;
    case TTipoCifra::MonedaMayorACero:
    case TTipoCifra::CantidadMayorACero:
        r << QStringLiteral("-5") << QStringLiteral("0");
        break;
    case TTipoCifra::Moneda:
    case TTipoCifra::Importe:
    case TTipoCifra::Cantidad:
    case TTipoCifra::Recargo:
        r << QStringLiteral("-5");
        break;
    }
    return r;
}

class CifrasTecleadas : public prueba::PrincipalPrueba {
protected:
    CifrasTecleadas()
        : PrincipalPrueba([](TFrmPrincipal& p) {
              // Invoicing on before its windows are made, so that its settings show their panel.
              p.ConfTipoFactura = 5;
              RegistrarSubsistemas(p);
          }) {}

    // Every table's row count and every setting of both databases: what a save would change.
    QStringList estado() {
        QStringList r;
        for (platform::db::Connection* c : {&p->cnn, &p->cnn2}) {
            QStringList tablas = c->database().tables(QSql::Tables);
            tablas.sort();
            for (const QString& t : tablas)
                if (!t.startsWith(QLatin1String("sqlite_")))
                    r << t + u'=' +
                             platform::db::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ") + t).toString();
            QSqlQuery q = platform::db::exec(
                *c, QStringLiteral("SELECT Id, Valor FROM Tbl_App_Configuracion ORDER BY Id"));
            while (q.next())
                r << q.value(0).toString() + u':' + platform::db::text(q.value(1));
        }
        return r;
    }

    // Tries every bad text on every marked box `ventana` shows.
    void probar(QWidget* ventana) {
        const QString nombre = ventana->objectName();
        for (const auto& [v, boton] : kPaneles)
            if (nombre == QLatin1String(v))
                if (auto* b = ventana->findChild<QAbstractButton*>(QString::fromLatin1(boton));
                    b && b->isEnabled()) {
                    b->click();
                    QCoreApplication::processEvents();
                }
        for (const TCajaCifra& c : CajasCifrasDe(ventana)) {
            QAbstractButton* guardar = GuardarDeCajaCifra(c.caja);
            if (!guardar || !c.caja->isVisibleTo(ventana) || !guardar->isVisibleTo(ventana))
                continue;
            SCOPED_TRACE(QString(nombre + QStringLiteral(": ") + c.titulo).toStdString());
            probadas << nombre + QStringLiteral(": ") + c.titulo;
            for (const QString& malo : malos(c.tipo)) {
                SCOPED_TRACE(malo.toStdString());
                for (const TCajaCifra& o : CajasCifrasDe(ventana, guardar))
                    o.caja->setText(QStringLiteral("1"));
                c.caja->setText(malo);
                const QStringList antes = estado();
                dialogos.shown.clear();
                for (int i = 0; i < 4; ++i)
                    dialogos.queueNo();
                guardar->click();
                QCoreApplication::processEvents();
                ASSERT_FALSE(dialogos.shown.isEmpty());
                EXPECT_TRUE(dialogos.shown.first().contains(u'"' + c.titulo + u'"'))
                    << dialogos.shown.first().toStdString();
                EXPECT_EQ(c.caja->text(), malo) << "the form is kept";
                EXPECT_EQ(estado(), antes) << "nothing stored";
                dialogos.clearAnswers();
            }
        }
    }

    QStringList probadas;
};

// Probes each window as it is shown, a modal one before it is closed so that the action that showed
// it goes on.
class VigiaCifras : public QObject {
public:
    VigiaCifras(QWidget* principal, std::function<void(QWidget*)> probar)
        : principal_(principal), probar_(std::move(probar)) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || w == principal_ || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip || w->inherits("QMenu"))
            return false;
        QTimer::singleShot(0, w, [this, w = QPointer<QWidget>(w)] {
            if (!w || !w->isVisible())
                return;
            probar_(w);
            if (w && (w->isModal() || QApplication::activeModalWidget() == w)) {
                if (auto* d = qobject_cast<QDialog*>(w.data()))
                    d->reject();
                else
                    w->close();
            }
        });
        return false;
    }

private:
    QWidget* principal_;
    std::function<void(QWidget*)> probar_;
};

TEST_P(CifrasTecleadas, EveryNumberBoxOfEveryWindowRefusesWhatItsKindDoesNotTake) {
    prueba::Escritorio escritorio;
    VigiaCifras vigia(p.get(), [this](QWidget* w) { probar(w); });
    qApp->installEventFilter(&vigia);
    CrearVentanasDeReporte(*p, p.get());
    p->showMaximized();
    QCoreApplication::processEvents();
    QMdiArea* mdi = p->mdiArea();
    for (const TDeclaracionAccion& d : p->Declaraciones()) {
        QAction* a = p->Accion(d.nombre);
        if (!a || !a->isEnabled() || kFueraDeLaPrueba.contains(d.nombre))
            continue;
        SCOPED_TRACE(d.nombre.toStdString());
        for (int i = 0; i < 4; ++i)
            dialogos.queueNo();
        a->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow* sw : mdi->subWindowList())
            if (sw->widget())
                probar(sw->widget());
        prueba::cerrarVentanasAbiertas(p.get(), mdi);
        liberarCerradas();
        dialogos.clearAnswers();
    }
    qApp->removeEventFilter(&vigia);

    // A dialog no action opens: a customer's opening balance, from the customers window (every probe
    // is refused before the customer is looked at).
    TFrmAgregarSaldos saldos(*p, p.get());
    saldos.Cliente = 900;
    probar(&saldos);

    // The boxes whose faults were found by hand, among those the walk found by their marks.
    for (const char* caja :
         {"FrmOfertas: Descuento $", "FrmOfertas: Cantidad General", "FrmOfertas: Cantidad",
          "FrmTipoDeCambio: Tipo de Cambio", "FrmConfigFactura: IVA", "FrmConfigFactura: Folio",
          "FrmTraspasoAlmacenes: Cantidad", "FrmAgregarSaldos: Cantidad", "FrmAgregarSaldos: Documento"})
        EXPECT_TRUE(probadas.contains(QString::fromUtf8(caja))) << caja << "\n"
                                                                << probadas.join(u'\n').toStdString();
}

QUVO_MOTORES(CifrasTecleadas);

} // namespace
