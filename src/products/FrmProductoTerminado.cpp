/*
 * Builds a window holding a single Buscar button, kept at its natural size in the top left corner,
 * and then shows it.
 */
#include "products/FrmProductoTerminado.h"

#include "shell/Controles.h"

#include <QVBoxLayout>

TFrmProductoTerminado::TFrmProductoTerminado(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmProductoTerminado"));
    setWindowTitle(QStringLiteral("Producto Terminado"));
    auto* lay = new QVBoxLayout(this);
    BtnBuscar = Boton("BtnBuscar", QStringLiteral("Buscar"), this);
    lay->addWidget(BtnBuscar, 0, Qt::AlignLeft | Qt::AlignTop);
    Mostrar(true);
}
