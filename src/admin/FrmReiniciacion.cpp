/*
 * Resets the company's data except for the groups whose boxes are checked. The boxes are built
 * from ReinicioDatos::Grupos and kept in cajas_ by group number, which is also the number the
 * reset receives. Checking or clearing a parent box passes the same state to its dependents. After
 * two confirmations, the checked numbers go to ReinicioDatos::Reiniciar, which reports progress
 * through a callback.
 */
#include "admin/FrmReiniciacion.h"

#include "admin/ReinicioDatos.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/InputOnlyFor.h"
#include "platform/ui/PendingEvents.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmReiniciacion* FrmReiniciacion = nullptr;

namespace {
const QString kAvisoRespaldoReinicio = QStringLiteral(
    "ATENCION!! ES ALTAMENTE RECOMENDABLE QUE ANTES DE REALIZAR ESTA ACCION RESPALDE SU BASE DE DATOS!!");
}

TFrmReiniciacion::TFrmReiniciacion(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmReiniciacion"));
    setWindowTitle(QStringLiteral("Reiniciación de Datos"));
    auto* lay = new QVBoxLayout(this);
    auto* grupo =
        Nombrado<QGroupBox>("GroupBox1", this, QStringLiteral("Selecciona los datos que deseas CONSERVAR"));
    auto* rejilla = new QGridLayout(grupo);
    QMap<QString, QVBoxLayout*> secciones;
    int columna = 0;
    for (const ReinicioDatos::TGrupoDatos& g : ReinicioDatos::Grupos()) {
        // A section not met before gives a null pointer, and its box is created then; later groups
        // of the same section join it even if they are not consecutive in the list.
        QVBoxLayout* seccion = secciones.value(g.Seccion);
        if (!seccion) {
            auto* caja = new QGroupBox(g.Seccion, grupo);
            seccion = new QVBoxLayout(caja);
            secciones.insert(g.Seccion, seccion);
            // Four sections per row: the sixth one, with columna at 5, lands in row 1, column 1.
            rejilla->addWidget(caja, columna / 4, columna % 4, Qt::AlignTop);
            ++columna;
        }
        auto* c = new QCheckBox(g.Caja, seccion->parentWidget());
        c->setObjectName(QStringLiteral("CheckBox%1").arg(g.Numero));
        // A dependent box is usable only while its parent is kept.
        c->setEnabled(g.Padre == 0);
        seccion->addWidget(c);
        cajas_.insert(g.Numero, c);
        // The number is captured by value because g lasts for one turn of the loop. The toggled
        // signal also fires on setChecked, which lets changes made by code reach the dependents.
        connect(c, &QCheckBox::toggled, this, [this, n = g.Numero](bool m) { cajaCambiada(n, m); });
    }
    lay->addWidget(grupo);
    CbTodos = Nombrado<QCheckBox>("CbTodos", this, QStringLiteral("Seleccionar Todos"));
    connect(CbTodos, &QCheckBox::toggled, this, &TFrmReiniciacion::SeleccionarTodos);
    lay->addWidget(CbTodos);
    ProgressBar1 = Nombrado<QProgressBar>("ProgressBar1", this);
    lay->addWidget(ProgressBar1);
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Reinicializar"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmReiniciacion::BitBtn1Click);
    lay->addWidget(BitBtn1, 0, Qt::AlignRight);
    AgregarBotonCerrar(this);
}

void TFrmReiniciacion::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    platform::ui::dialogs().ask(kAvisoRespaldoReinicio);
}

// Gives the dependents the parent's state: they become usable and checked with it, or disabled and
// cleared. A dependent that changes emits toggled in turn, so deeper levels follow. Each number
// from Dependientes must have a box in cajas_, since the pointer is used without a test.
void TFrmReiniciacion::cajaCambiada(int grupo, bool marcada) {
    for (int d : ReinicioDatos::Dependientes(grupo)) {
        QCheckBox* c = cajas_.value(d);
        c->setEnabled(marcada);
        c->setChecked(marcada);
    }
}

void TFrmReiniciacion::SeleccionarTodos(bool marcar) {
    // When checking, disabled boxes are included, and their parents enable them on being checked.
    // When clearing, disabled boxes are skipped, as clearing a parent already clears its
    // dependents.
    for (QCheckBox* c : std::as_const(cajas_))
        if (c->isEnabled() || marcar)
            c->setChecked(marcar);
}

void TFrmReiniciacion::BitBtn1Click() {
    auto& d = platform::ui::dialogs();
    if (!d.ask(QStringLiteral("Estas seguro de querer reiniciar los datos????")) ||
        !d.ask(QStringLiteral("SEGUNDA CONFIRMACION!!! ESTAS SEGURO????")))
        return;
    // Holds the groups to keep, not those to erase; with no box checked, the set is empty.
    QSet<int> conservar;
    for (auto i = cajas_.cbegin(); i != cajas_.cend(); ++i)
        if (i.value()->isChecked())
            conservar << i.key();
    ProgressBar1->setRange(0, int(ReinicioDatos::Grupos().size()));
    ProgressBar1->setValue(0);
    try {
        // The bar repaints between groups inside the reset's transaction: no click may start
        // anything there, least of all a question.
        const platform::ui::InputOnlyFor ninguna(nullptr);
        ReinicioDatos::Reiniciar(principal_, conservar, platform::Clock::now(), [this](int grupo) {
            ProgressBar1->setValue(grupo);
            platform::ui::processPendingEvents();
        });
    } catch (const ReinicioDatos::TRespaldoFallido& e) {
        platform::logWarning(QStringLiteral("FrmReiniciacion"), QString::fromUtf8(e.what()));
        d.message(e.Mensaje(), platform::ui::Icon::Error);
        return;
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmReiniciacion"), e.message());
        d.message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // Fills the bar on success; after a failure it stays where the reset stopped, until the next
    // attempt sets it to 0.
    ProgressBar1->setValue(ProgressBar1->maximum());
    d.message(QStringLiteral("Proceso Terminado!!!"));
}
