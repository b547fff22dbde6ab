#pragma once

#include "sales/FrmVentas.h"
#include "support/Principal.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QVariantMap>
#include <functional>

namespace prueba {

// The weight-label layout of the examples: "20", five digits of product, weight 99.999.
void PLUDeEjemplo(TConfCampos& conf);
// The wallet cards of the examples: eight characters starting "MO".
void MonederoDeEjemplo(TConfCampos& conf);

// Runs `accion`; when it shows a modal window of type W, runs `usar` on it and then closes it if
// it is still open, so the test never hangs on it. False when no such window was shown.
template <class W>
bool alMostrarse(const std::function<void(W*)>& usar, const std::function<void()>& accion) {
    bool mostrada = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        vigia.stop();
        mostrada = true;
        usar(w);
        if (w->isVisible())
            w->done(QDialog::Rejected);
    });
    vigia.start(5);
    accion();
    vigia.stop();
    return mostrada;
}

// The main window with the sales screen wired to its action, shown, and a small catalogue to
// sell from.
class PantallaPrueba : public PrincipalPrueba {
protected:
    PantallaPrueba();
    // With more modules wired beside the sales screen.
    explicit PantallaPrueba(Registro registrar);
    void SetUp() override;

    // "Pantalla de Ventas" from the menu: a new sales window.
    TFrmVentas* abrir();
    // A product row; `campos` overrides the defaults (unit, taxable, active, stock 100).
    void producto(int id, const QVariantMap& campos = {});
    void quitarModulo(TModulo modulo);
    // Types a code into TxtCodigo and presses Enter, as a cashier does.
    static void escanear(TFrmVentas* v, const QString& codigo);
    // The cell of grid line `fila` (1 = first line), as the screen shows it.
    static QString celda(TFrmVentas* v, int fila, int col) { return v->Celda(col, fila); }
};

} // namespace prueba
