#include "invoicing/CartaPorte.h"

TSolicitudFactura SolicitudCartaPorte(TSolicitudFactura s) {
    s.Opciones.Desglosar = false;
    s.Opciones.NoIEPS = false;
    s.Opciones.ISRConIEPS = true;
    s.CondicionesComoLista = true;
    return s;
}
