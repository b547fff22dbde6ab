#include "products/Catalogos.h"
#include "products/Productos.h"
#include "sales/RegistrarVentas.h"
#include "shell/Programa.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return EjecutarPrograma([](TFrmPrincipal& principal) {
        RegistrarCatalogos(principal);
        RegistrarProductos(principal);
        RegistrarVentas(principal);
    });
}
