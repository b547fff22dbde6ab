#pragma once

#include "platform/db/Connection.h"
#include "sales/GuardaVenta.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

class TContexto;

// What the line step uses of the sale being saved, and what it gives back.
struct TVentaEnCurso {
    int Nota = 0;
    double PorcentajeMonedero = 0; // the wallet's share of the total (0 to 1)
    int Vendedor = 0;
    double Sobrecomision = 0; // the salesperson's extra commission in percent
    double TotalCabecera = 0; // the header's stored Total, repeated on every line
    double IVAConf = 0;
    int Almacen = 0;            // 0 = main stock
    bool Parcialidades = false; // goods delivered later
    int OrdenId = 0;
    bool MonederoVisible = false;
    QString IdentificadorMonedero;
    QDateTime Fecha; // the sale's moment, on every line; invalid: now

    // Out: the extra-data flag and capture arrays, and the sums of the computed lines.
    bool DatosExtras = false;
    int TmpPDEContador = 0;
    QStringList TmpPDECantidad, TmpPDEProducto;
    double SubTotal = 0, TotalIVA = 0, TotalIEPS = 0, TotalISH = 0;
};

// Writes every ticket line of the sale into Tbl_App_Kardex with its computation, cost,
// commission and unit, its wallet movement and its stock movement, on cnn inside the caller's
// transaction. `marcar` is told each step mark as it is passed. Raises on the first failure.
void GuardarRenglonesVenta(TContexto& ctx, const std::vector<TLineaTicket>& lineas, TVentaEnCurso& venta,
                           const std::function<void(const char*)>& marcar);

// How much of each product (by Id) the concepts of work order `orden` took from stock when they
// were assigned: the part of the order's sale that must not leave the stock again.
std::map<int, double> ExistenciaTomadaPorOrden(TContexto& ctx, int orden);

// Whether a sale line's goods left pending wait for their delivery to leave the stock, as the
// line records it (`ExistenciaMovida` false); lines older than the record follow today's setting.
bool LineaEsperaEntrega(const TContexto& ctx, const QVariant& existenciaMovida);
// How much of a line's `cantidad` the stock has given so far: all of it, or, when the line waits
// for its delivery, what was delivered (all but the `pendientes`).
double ExistenciaTomadaPorLinea(const TContexto& ctx, const QVariant& existenciaMovida, double cantidad,
                                double pendientes);

// The SAT unit's symbol, else its name, read from the "Ane" database once per session of it;
// empty for a key the catalogue lacks.
QString UnidadSat(platform::db::Connection& ane, const QString& clave);

// The cost of a composite product: its components' costs times their quantities.
double CostoCompuesto(platform::db::Connection& cnn, int producto);

// Commission of a line: percent of the price (the salesperson's extra only, or the product's
// percent plus it) or a fixed amount raised by the salesperson's extra percent.
double ComisionRenglon(double precio, double cantidad, double comisionCant, int comisionTipo,
                       double sobrecomision);
// What a line earns for the wallet: the product's percent of the price, its fixed amount per
// unit, or the family's percent when the product has none.
double AbonoMonederoRenglon(double monedero, int monederoTipo, double monederoFamilia, double precio,
                            double cantidad);

// One wallet movement: the balance of the wallet row `codigo` changes by `cantidad` and a row of
// Tbl_App_KardexMonedero records it, both to the centavo (a balance with fractions of one kept from
// before is stored rounded). `marcaSaldo` is the step mark of the balance write.
struct TMovimientoMonedero {
    qint64 Id = 0;    // the wallet row
    double Saldo = 0; // balance after the movement
};
TMovimientoMonedero MoverMonedero(TContexto& ctx, const QString& codigo, double cantidad, int nota,
                                  double cantidadProducto, const QString& producto, const QString& tipo,
                                  double precioProducto, const char* marcaSaldo,
                                  const std::function<void(const char*)>& marcar);

// The amount before taxes a stored sale line of `alias` ("K." or empty) charged, as the counter
// charged it (a line sold by amount charges more or less than its price times its weighed
// quantity); lines kept without it fall back to price × quantity. For the SQL of every sum of
// lines.
QString ImporteSinImpuestos(const QString& alias);
