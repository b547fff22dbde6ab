/*
 * Ties the AcVentas action, if it exists, to AcVentasExecute, which opens a sales window through
 * AperturaMdi and updates FrmVentas only when a window comes back.
 */
#include "sales/RegistroVentas.h"

#include "sales/FrmVentas.h"
#include "shell/FrmPrincipal.h"

#include <QAction>

void RegistrarVentas(TFrmPrincipal& p) {
    if (QAction* a = p.Accion(QStringLiteral("AcVentas")))
        QObject::connect(a, &QAction::triggered, &p, [&p] { AcVentasExecute(p); });
}

void AcVentasExecute(TFrmPrincipal& p) {
    if (TFrmModulo* v = p.AperturaMdi([&p] {
            auto* ventas = new TFrmVentas(p);
            ventas->Mostrar();
            return ventas;
        }))
        FrmVentas = static_cast<TFrmVentas*>(v);
}
