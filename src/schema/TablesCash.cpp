/*
 * Builds the table source for cash withdrawals, the cash cut, layaways, exchanges and customer
 * credit. Tables with columns of their own stand whole in one constant; six more are put together
 * from a head line and column blocks, so that live rows and their archive, or several stock logs,
 * share one list of columns. sourceCash joins everything into one text, and tablesCash keeps that
 * text for the life of the program and hands out a pointer to it. A change to a shared block
 * therefore reaches each table built from it.
 */
#include "schema/TableBlocks.h"
#include "schema/Tables.h"

namespace schema {

namespace {

// Layaway lines and their archive.
constexpr const char* kKardexApartadosColumns = R"(
  Codigo int
  Nombre memo
  Precio double
  Cantidad double
  Subtotal double
  Total double
  Fecha datetime
  Tipo text(255)
  Saldo int
  Costo double
  PrecioEspecial double
  Vendedor int
  Proveedor int
  Iva double
  PrecioSIVA double
  TotalIVA double
  Usuario int
  Corte bool
  Comision double
  Unidad text(255)
  ExAct double
  IEPS double
  TotalIEPS double
  ISH double
  TotalISH double
  SubTotalIVA double
)";

// Credit payments and their archive.
constexpr const char* kSaldosCreditoColumns = R"(
  Fecha datetime
  Cantidad double
  Cliente int
  Usuario int
  Corte bool
  InfoExtra text(255)
  Factura text(255)               -- payment-receipt folio; '0' or empty = none
  FechaFactura datetime
  FormaDePago text(255)
  CuentaOrdenante text(255)
  RFCEmisorCuentaOrdenante text(255)
  NombreBancoOrdenante text(255)
  NoOperacion text(255)
  Referencia text(255)
  CuentaBeneficiaria text(255)
  RFCBancoCuentaBeneficiaria text(255)
)";

// Cash withdrawals, the cash cut, layaways, exchanges and customer credit.
constexpr const char* kCaja = R"(
table Tbl_App_KardexRetiros main
  Id autoid
  Fecha datetime
  Cantidad money
  Responsable text(255)
  Motivo int                      -- finance category
  Usuario int
  Corte bool
  index Fecha
  index Usuario, Corte

table Tbl_App_CorteDeCaja main
  Id autoid
  Fecha datetime
  Efectivo money                  -- -1 while only the opening balance is recorded
  Tarjeta money
  Cheques money
  SaldoInicial money
  Usuario int                     -- 0 for all cashiers
  Corte bool
  Dolares money
  TipoDeCambio money
  Dia text(10)                    -- yyyy-MM-dd of Fecha: one row per cashier and day
  Procesado bool                  -- the declared amounts were stored (else only the opening balance)
  index Fecha
  index Usuario, Corte
  unique Usuario, Dia

table Tbl_Tmp_EfectivoAcumulado main
  Id autoid
  Usuario int
  CantidadAcumulada double        -- type not stated: cash amounts as the sale stores them
  unique Usuario                  -- one row per cashier, however many tills they use

table Tbl_App_SaldosApartados main
  Id int key                      -- from counter 17
  Total double
  Fecha datetime
  Tipo text(255)
  Descuento double
  Efectivo double
  Cambio double                   -- paid minus total: negative while money is owed
  Factura int                     -- the sale note that settled the layaway
  Iva double
  Credito bool
  TipoIva int
  Cliente int
  Vendedor int
  Tarjeta double
  Cheque double
  EfectivoPagado double
  Usuario int
  Corte bool
  Abonado double
  Cancelado bool
  InfoDescuento text(255)
  InfoExtra text(255)
  ClienteFactura int
  Dolares double
  TipoDeCambio double
  Cuenta text(255)
  MetodoPago text(255)
  FechaVencimiento datetime
  Almacen int
  Monedero double                 -- paid from the customer's wallet
  index Fecha
  index Cliente

table Tbl_App_SaldosPagosApartados main
  Id int key                      -- from counter 25
  Total double
  Fecha datetime
  Tipo text(255)
  Descuento double
  Efectivo double
  Cambio double
  Apartado int
  Iva double
  Credito bool
  TipoIva int
  Cliente int
  Vendedor int
  Tarjeta double
  Cheque double
  EfectivoPagado double
  Usuario int
  Corte bool
  Abonado double
  Nota int
  Cancelado bool
  Transferencia double
  Monedero double                 -- paid from the customer's wallet, outside the drawer
  CodigoMonedero text(255)        -- the wallet it came from, to give it back on cancellation
  index Apartado
  index Fecha
  index Usuario, Corte

table Tbl_App_SaldosCambios main
  Id int key                      -- from counter 18
  Total double
  Fecha datetime
  Tipo text(255)
  Descuento double
  Efectivo double
  Cambio double
  Factura text(255)
  Iva double
  Credito bool
  TipoIva int
  Cliente int
  Vendedor int
  Tarjeta double
  Cheque double
  EfectivoPagado double
  Usuario int
  Corte bool
  FechaFactura datetime
  InfoDescuento text(255)
  InfoExtra text(255)
  ClienteFactura int
  Dolares double
  TipoDeCambio double
  Cuenta text(255)
  MetodoPago text(255)
  index Fecha

table Tbl_App_Credito main
  Id int key                      -- from counter 11
  Cliente int
  Cantidad money
  Documento int                   -- the sale note
  Fecha datetime
  Pagado bool
  FechaVencimiento datetime
  Saldo money
  Status text(255)
  Usuario int
  Corte bool
  FechaLiquidacion datetime
  CantidadFacturada money null    -- Cantidad when its note was invoiced; null on rows stored before
  index Cliente
  index Documento
  index Pagado, FechaVencimiento   -- the credit window's grids: paid or not, by due date
  index Fecha
  index Usuario, Corte

table Tbl_App_DescuentosCredito main
  Id autoid                       -- the server's order of the discounts
  Credito int                     -- Tbl_App_Credito row
  Documento int                   -- the sale note
  Cantidad money                  -- what it took off the credit's amount
  Porcentaje double
  Fecha datetime
  Usuario int
  index Documento
  index Credito

table Tbl_App_KardexCredito main
  Id autoid
  Credito int                     -- Tbl_App_Credito row
  Cantidad money
  Fecha datetime
  Saldo int                       -- the payment receipt
  Documento int                   -- the sale note
  Status text(255)
  Cliente int
  Efectivo money
  Tarjeta money
  Cheque money
  Usuario int
  Corte bool
  TipoPago text(255)
  Referencia text(255)
  SaldoAnterior double
  SaldoActual double
  index Saldo
  index Credito
  index Usuario, Corte
  index Documento
  index Fecha
)";

// Appends whole table sources one after another. Each head passed to table() opens with a line
// break, so the word `table` starts a line of its own whatever the text before it ends with; index
// lines come last, after the columns they name.
std::string sourceCash() {
    std::string s;
    // None of these money and double columns is declared nonneg, and some rows depend on that:
    // Efectivo holds -1 while a cash cut has only its opening balance, and a layaway of 500 with
    // 200 paid has a Cambio of 200 - 500 = -300. Declaring either one nonneg would make both
    // engines refuse such rows. Dia fits its text(10) exactly, as yyyy-MM-dd has ten characters.
    s += kCaja;

    // Id numbers the line, while Saldo groups lines and has a plain index, not a unique one: three
    // lines with Saldo 40 are three rows with different Ids.
    s += table("\ntable Tbl_App_KardexApartados main\n  Id autoid\n",
               {kKardexApartadosColumns, "  index Saldo\n"});
    // Takes the same block as the live lines, so both tables keep the same columns. The archive's
    // Id is an AutoNumber of its own and need not match the Id the line had in the live table.
    s += table("\ntable Tbl_App_KardexApartadosCancelados main\n  Id autoid\n",
               {kKardexApartadosColumns, "  index Saldo\n"});
    // Stock logs keep the line columns up to ExAct.
    s += table("\ntable Tbl_App_KardexApartadosCanceladosInv main\n  Id autoid\n",
               {kKardexInvColumns, "  ExAct double\n  index Saldo\n"});
    // Neither the head nor the last block declares Saldo, so the index relies on kKardexInvColumns
    // to bring that column. ExAct is added here because the shared block leaves it to each table
    // that uses it.
    s += table("\ntable Tbl_App_KardexCambios main\n  Id autoid\n",
               {kKardexInvColumns, "  ExAct double\n  index Saldo\n"});

    // The program assigns this Id, so a writer must have an unused number before it inserts; the
    // primary key refuses a repeated one. The index on Factura can't be unique, since all payments
    // without a receipt folio share '0' or the empty text.
    s += table("\ntable Tbl_App_SaldosCredito main\n  Id int key\n",
               {kSaldosCreditoColumns, "  index Cliente\n  index Fecha\n  index Factura\n"});
    // Id is a plain int here, without `key`, so the archive accepts the same number more than
    // once: payment 12 archived twice gives two rows with Id 12, which a primary key would refuse.
    // The index on Id keeps looking a payment up by its number quick despite that.
    s +=
        table("\ntable Tbl_App_SaldosCreditoFacturasCanceladas main\n  Id int\n",
              {kSaldosCreditoColumns, "  fechacancelacion datetime\n  UsuarioCancelacion int\n  index Id\n"});
    return s;
}

} // namespace

// The pointer returned belongs to the string kept here: callers read it and must not free it.
const char* tablesCash() {
    // Static, because the text is joined at run time: a plain local string would be destroyed on
    // return and leave the caller a dangling pointer. It is built once, on the first call, and
    // later calls reuse it.
    static const std::string text = sourceCash();
    return text.c_str();
}

} // namespace schema
