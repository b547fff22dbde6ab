/*
 * Supplies the table source for income and expenses, bank accounts, cheques, assets and
 * liabilities, as one fixed text for the schema parser. Accounts and liabilities each keep a
 * current Saldo, with one table for their movements and another for balances by date. Movements
 * point to their account or liability by a plain int column, and no foreign key is declared, so
 * the code that writes them must keep those numbers valid.
 */
#include "schema/Tables.h"

namespace schema {

// Finance, banks, assets and liabilities.
const char* tablesFinance() {
    // Amounts carry their sign, so Cantidad must not become nonneg: a withdrawal of 500 is stored
    // as -500 with Tipo 1, and adding it to a Saldo of 3000 gives 2500. Retiro, Compra,
    // ReciboCredito and Venta are `null` to drop the usual default of 0, so a movement that names
    // no such document holds null, not document 0.
    return R"(
table Tbl_App_CategoriasFinanzas main
  Id int key                      -- from counter 9
  Categoria text(50)

table Tbl_App_MovimientosFinanzas main
  Id autoid
  Titulo text(250)
  Categoria int
  Cantidad money                  -- signed: expenses negative
  Tipo int                        -- 1 expense, 2 income
  Descripcion memo                -- its writers join a name of up to 250 characters with more text
  Fecha datetime
  IVA money
  SubTotal money
  Retiro int null                 -- the cash withdrawal that booked this expense
  Compra int null                 -- the cash purchase that booked this expense
  index Fecha
  index Retiro
  index Compra

table Tbl_App_CuentasBancos main
  Id int key                      -- from counter 12
  Cuenta text(50)
  Banco text(50)
  Saldo money default 0           -- every change adds to it, so a new account starts at 0
  RFC text(255)

table Tbl_App_Bancos main
  Id autoid
  Cuenta int
  Cantidad money                  -- signed: withdrawals negative
  Concepto memo                   -- built from a customer or title name of up to 250 characters plus text
  Fecha datetime
  Saldo money
  Tipo int                        -- 1 withdrawal, 2 deposit
  ReciboCredito int null          -- the credit payment receipt that made this deposit
  Venta int null                  -- the sale that made this deposit
  index Cuenta
  index Fecha
  index ReciboCredito
  index Venta

table Tbl_Hist_Bancos main
  Id autoid
  Cuenta int
  Saldo money
  Fecha datetime
  index Cuenta, Fecha

table Tbl_App_Cheques main
  Id autoid
  NoCheque text(255)
  Cuenta int
  Cantidad money
  Proveedor text(255)             -- the payee as typed
  FechaEmision datetime
  FechaVencimiento datetime
  Status text(255)
  index Cuenta

table Tbl_App_Activos main
  Id autoid
  Nombre text(250)
  Precio money
  PrecioReVenta money
  TiempoVida int                  -- months
  Fecha datetime

table Tbl_App_Pasivos main
  Id int key                      -- from counter 15
  Nombre text(250)
  Cantidad money
  Fecha datetime
  Saldo money

table Tbl_App_MovimientosPasivos main
  Id autoid
  Pasivo int
  Cantidad money
  Fecha datetime
  Tipo text(250)
  Saldo money
  index Pasivo

table Tbl_Hist_Pasivos main
  Id autoid
  Pasivo int
  Saldo money
  Fecha datetime
  index Pasivo, Fecha
)";
}

} // namespace schema
