#pragma once

#include "VentanasReportes.h"

class QListWidget;

namespace prueba {

// The report windows over the month of ExistenciasMes, with the clock at 30/11/2026 18:00.
class VentanaExistenciasPrueba : public VentanaReportePrueba {
protected:
    void SetUp() override;

    // The texts of `esperados` that `texto` does not hold (empty when it holds them all).
    static QStringList faltan(const QString& texto, const QStringList& esperados);
    // The texts of the ticked entries of a check list.
    static QStringList marcadas(const QListWidget* l);
    // Ticks the entry of `l` whose text is `texto` with the space bar, as a user does.
    static void marcar(QListWidget* l, const QString& texto);
};

} // namespace prueba
