/*
 * Builds the radio buttons and check box with which a window chooses a label's code and price, and
 * turns their state into the options the label functions take. The constructor creates the
 * controls under the given parent, arranges them in two groups and sets the defaults; Opciones
 * then only reads them, so it can be called again before each print.
 */
#include "reports/EleccionEtiqueta.h"

#include "reports/FrmReporteSinPeriodo.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

TEleccionEtiqueta::TEleccionEtiqueta(QWidget* padre) {
    RBCodigoInterno = Nombrado<QRadioButton>("RBCodigoInterno", padre, QStringLiteral("Código Interno (Id)"));
    RBCodigoDeBarras = Nombrado<QRadioButton>("RBCodigoDeBarras", padre, QStringLiteral("Código de Barras"));
    RBCodigoProveedor =
        Nombrado<QRadioButton>("RBCodigoProveedor", padre, QStringLiteral("Código de Proveedor"));
    RBPrecio1 = Nombrado<QRadioButton>("RBPrecio1", padre, QStringLiteral("Precio 1"));
    RBPrecio2 = Nombrado<QRadioButton>("RBPrecio2", padre, QStringLiteral("Precio 2"));
    RBPrecio3 = Nombrado<QRadioButton>("RBPrecio3", padre, QStringLiteral("Precio 3"));
    RbPrecio4 = Nombrado<QRadioButton>("RbPrecio4", padre, QStringLiteral("Precio 4"));
    RbPrecio5 = Nombrado<QRadioButton>("RbPrecio5", padre, QStringLiteral("Precio 5"));
    ChkPrecio = Nombrado<QRadioButton>("ChkPrecio", padre, QStringLiteral("NINGUNO"));
    ChkIva = Nombrado<QCheckBox>("ChkIva", padre, QStringLiteral("NO Incluir Impuestos"));
    GrupoCodigo = GrupoParametros(QStringLiteral("Código a Imprimir"),
                                  {RBCodigoInterno, RBCodigoDeBarras, RBCodigoProveedor}, padre);
    GrupoPrecio =
        GrupoParametros(QStringLiteral("Precio a Imprimir"),
                        {RBPrecio1, RBPrecio2, RBPrecio3, RbPrecio4, RbPrecio5, ChkPrecio, ChkIva}, padre);
    // Checked once in their groups: radio buttons of one parent exclude each other.
    RBCodigoInterno->setChecked(true);
    RBPrecio1->setChecked(true);
}

TOpcionesEtiquetas TEleccionEtiqueta::Opciones(double iva) const {
    using C = TOpcionesEtiquetas::TCodigo;
    TOpcionesEtiquetas o;
    // The internal code is the fallback: it is chosen whenever neither of the other two buttons is
    // checked.
    o.Codigo = RBCodigoDeBarras->isChecked()    ? C::Barras
               : RBCodigoProveedor->isChecked() ? C::Proveedor
                                                : C::Interno;
    // The position in this array is the price level, so the order matters: ChkPrecio comes first
    // to give 0, and RBPrecio3 at index 3 gives level 3.
    const QRadioButton* precios[] = {ChkPrecio, RBPrecio1, RBPrecio2, RBPrecio3, RbPrecio4, RbPrecio5};
    for (int i = 0; i < 6; ++i)
        if (precios[i]->isChecked())
            o.Precio = i;
    o.SinImpuestos = ChkIva->isChecked();
    o.IVA = iva;
    return o;
}
