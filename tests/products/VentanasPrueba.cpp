#include "VentanasPrueba.h"

#include "products/RegistrarProductos.h"
#include "support/Filas.h"

namespace prueba {

VentanasPrueba::VentanasPrueba() : PrincipalPrueba(RegistrarProductos) {}

void VentanasPrueba::SetUp() {
    PrincipalPrueba::SetUp();
    if (HasFatalFailure())
        return;
    p->ConfIVA = 16;
    p->show();
    p->activateWindow();
    sql(QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre) VALUES (4, 'Abarrotera del Centro')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) VALUES "
                       "(7, 'Limpieza', 10, TRUE)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) VALUES "
                       "(3, 'Abarrotes', 10, TRUE)"));
}

void VentanasPrueba::producto(int id, const QString& nombre, const QVariantMap& campos) {
    insertarProducto(p->cnn, id,
                     con({{QStringLiteral("Nombre"), nombre},
                          {QStringLiteral("Precio1"), 10.0},
                          {QStringLiteral("Costo"), 5.8},
                          {QStringLiteral("Familia"), 3},
                          {QStringLiteral("Proveedor"), 4},
                          {QStringLiteral("Minimo"), 1},
                          {QStringLiteral("Maximo"), 10}},
                         campos));
}

} // namespace prueba
