#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A fixed month of sales (November 2026) for the report tests, written as the sale save writes
// its header and lines. Products: 1 "Refresco" (family 1 "Bebidas", 10.00 + 16 % IVA), 2 "Pan"
// (family 2 "Panadería", 5.00 without IVA), 3 "Galletas" (no family, 20.00 + 8 % IEPS + 16 % IVA
// on the base). Users 1 "Administrador" and 2 "Beatriz"; warehouse 1 "Bodega" beside the main one.
//
//   note  stamped               user wh  lines           total   paid        medium
//   1     01/11/2026 00:00:00   1    0   2 Refresco      23.20   cash        Radio
//   2     01/11/2026 13:30:00   2    0   Pan, Galletas   29.80   card        -
//   3     02/11/2026 09:15:00   1    1   3 Refresco      34.80   cash        Radio
//   4     30/11/2026 23:59:59   2    1   4 Pan           20.00   cheque      Facebook (credit)
//   5     31/10/2026 23:59:59   1    0   Refresco        11.60   cash        -  (month before)
//   6     01/12/2026 00:00:00   1    0   Pan              5.00   cash        -  (month after)
namespace prueba {

struct LineaMes {
    int codigo;
    double cantidad;
};

struct VentaMes {
    int id;
    QDateTime fecha;
    int usuario;
    int almacen;
    QList<LineaMes> lineas;
    enum Pago { Efectivo, Tarjeta, Cheque } pago = Efectivo;
    QString mercadotecnia;
    bool credito = false;
};

QList<VentaMes> ventasDelMes();
// Writes the catalogue rows and every sale of the month.
void escribirMes(platform::db::Connection& cnn);
// Writes one more sale (its products must exist).
void escribirVenta(platform::db::Connection& cnn, const VentaMes& v);

} // namespace prueba
