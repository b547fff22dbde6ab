#include "products/RegistrarProductos.h"
#include "sales/RegistroVentas.h"
#include "shell/Programa.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return EjecutarPrograma([](TFrmPrincipal& principal) {
        RegistrarProductos(principal);
        RegistrarVentas(principal);
    });
}
