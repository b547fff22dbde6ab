#include "products/Productos.h"

#include "products/FrmBuscaProductos.h"
#include "products/FrmProductos.h"
#include "shell/FrmPrincipal.h"

#include <QAction>

void RegistrarProductos(TFrmPrincipal& p) {
    if (QAction* a = p.Accion(QStringLiteral("AcProductos")))
        QObject::connect(a, &QAction::triggered, &p, [&p] { AcProductosExecute(p); });
    FrmBuscaProductos = new TFrmBuscaProductos(p, &p);
}

void AcProductosExecute(TFrmPrincipal& p) {
    if (FrmProductos) {
        FrmProductos->AlFrente();
        return;
    }
    if (TFrmModulo* v = p.AperturaMdi([&p] { return new TFrmProductos(p); }))
        FrmProductos = static_cast<TFrmProductos*>(v);
}
