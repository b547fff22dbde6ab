#pragma once

#include <QString>

class TContexto;

// The day's value of the merchandise per family, stored once per calendar day by the first
// stock-changing operation of any workstation. Claiming the day and storing the rows are one
// transaction: a failure stores neither, and of two workstations at midnight only one stores.
// Database errors reach the caller.
void SaveMercancias(TContexto& ctx);
// The same after an operation that already stands (a cancellation, a purchase): a failure is
// logged and told, and the next operation tries again.
void SaveMercanciasTrasOperacion(TContexto& ctx);

// One line of the audit trail, under the logged-in user's name and the clock's minute.
void RastreoDeMovimiento(TContexto& ctx, const QString& Movimiento);
