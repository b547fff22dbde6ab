#pragma once

#include "support/Principal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

class TFrmReporte;

namespace prueba {

// The report windows on the fixed month of purchases and sales, with the clock at 30/11/2026
// 18:00 (so a window that opens on the current month shows November).
class VentanaReportePrueba : public PrincipalPrueba {
protected:
    VentanaReportePrueba();
    void SetUp() override;
    void TearDown() override;

    // Runs a main-window action and gives the report window it opened.
    template <typename T> T* abrir(const char* accion) {
        ejecutar(accion);
        QMdiSubWindow* sub = p->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    // The preview printed to a PDF file of this engine (`nombre`.pdf) and read back.
    QString textoPdf(TFrmReporte* w, const QString& nombre);
};

} // namespace prueba
