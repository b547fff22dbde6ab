/*
 * Passes the product search's calls on to the sales screen and keeps nothing but a reference to
 * it, so the screen must outlive this object.
 */
#include "sales/BuscadorVentas.h"

#include "sales/FrmVentas.h"

TBuscadorVentas::TBuscadorVentas(TFrmVentas& v) : v_(v) {}

double TBuscadorVentas::IVAConf() const {
    return v_.Ticket.IVAConf;
}

QLineEdit* TBuscadorVentas::TxtCodigo() {
    return v_.TxtCodigo;
}

QLineEdit* TBuscadorVentas::TxtCantidad() {
    return v_.TxtCantidad;
}

void TBuscadorVentas::setCodBusqueda(bool valor) {
    v_.Captura().CodBusqueda = valor;
}

std::optional<int> TBuscadorVentas::AlmacenElegido() const {
    // Zero or a negative number means no warehouse chosen, which the search receives as an empty
    // optional.
    const int almacen = v_.AlmacenElegido();
    return almacen > 0 ? std::optional<int>(almacen) : std::nullopt;
}

void TBuscadorVentas::ProcesarCodigo(const QString& codigo, double cantidad) {
    v_.ProcesarCodigo(codigo, cantidad);
}
