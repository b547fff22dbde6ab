/*
 * Fills a test database with fixed rows for one month, November 2026, plus neighbours in other
 * months that a November date range leaves out. The fixture's SetUp runs the base setup, then a
 * general month of data, then the rows defined here: people first, then credit sales, then other
 * documents, then finances. Rows are tied together only by hand-written ids, such as client 20 or
 * note 20, that recur across the tables. Changing an id, amount or date in one table therefore
 * means checking the tables that refer to it.
 */
#include "BalanceMes.h"

#include "VentasMes.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Filas.h"

namespace prueba {

namespace {

// Month comes first and year last, unlike QDate, because nearly every row shares the year:
// balanceEn(11, 5, 10) is 5 November 2026 at 10:00. Leaving out the hour gives noon, which keeps a
// row well away from day boundaries.
QDateTime balanceEn(int mes, int dia, int hora = 12, int minuto = 0, int segundo = 0, int ano = 2026) {
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo));
}

// The table name goes through fromLatin1, so it must stay plain ASCII or Latin-1. Columns absent
// from the map are not passed on to the insert.
void balanceFila(platform::db::Connection& cnn, const char* tabla, const QVariantMap& campos) {
    insertar(cnn, QString::fromLatin1(tabla), campos);
}

// Builds each credit sale as a chain: sale, credit, receipt, then the payment that links receipt
// to credit. The ids in the four tables below must agree for the chain to hold.
void balanceCreditos(platform::db::Connection& cnn) {
    const QList<VentaMes> ventas = {
        {20, balanceEn(11, 5, 10), 1, 0, {{1, 2}}, VentaMes::Efectivo, {}, true},
        {21, balanceEn(11, 10, 11), 2, 0, {{2, 3}}, VentaMes::Efectivo, {}, true},
        {22, balanceEn(10, 15), 1, 0, {{3, 1}}, VentaMes::Efectivo, {}, true},
        {23, balanceEn(11, 20), 1, 0, {}, VentaMes::Efectivo, {}},
    };
    // The sales have to be written before the UPDATE below, which looks them up by Id and would
    // change nothing if the rows were not there yet. Sale 23 gets neither that update nor a
    // credit.
    for (const VentaMes& v : ventas)
        escribirVenta(cnn, v);
    // What was paid at the counter of each credit sale; the rest is owed.
    const struct {
        int nota, cliente, vendedor;
        double pagado;
    } notas[] = {{20, 20, 20, 0.0}, {21, 21, 0, 3.0}, {22, 20, 0, 0.0}};
    // The single value p fills both cash columns and is subtracted from the stored Total. With p =
    // 3.00 on note 21, Cambio ends 3.00 below Total; with p = 0 on notes 20 and 22 it equals the
    // whole Total.
    for (const auto& n : notas)
        platform::db::exec(
            cnn,
            QStringLiteral("UPDATE Tbl_App_Saldos SET Cliente = :c, Vendedor = :v, Efectivo = :p, "
                           "EfectivoPagado = :p, Cambio = Total - :p WHERE Id = :id"),
            {{QStringLiteral("c"), n.cliente},
             {QStringLiteral("v"), n.vendedor},
             {QStringLiteral("p"), n.pagado},
             {QStringLiteral("id"), n.nota}});

    // Note 20 is split into two credits of 11.60, one settled and one open. Credit 22 owes 12.00 -
    // 5.00 = 7.00 after its payment and falls due in the last second of November, so an upper
    // bound that stops short of 23:59:59 misses it. Credit 23 dates from October but is settled on
    // 3 November, after its due date.
    const struct {
        int id, nota, cliente;
        double cantidad, saldo;
        QDateTime fecha, vence, liquidacion;
    } creditos[] = {
        {20, 20, 20, 11.60, 0.0, balanceEn(11, 5, 10), balanceEn(11, 20), balanceEn(11, 12, 9)},
        {21, 20, 20, 11.60, 11.60, balanceEn(11, 5, 10), balanceEn(12, 5), {}},
        {22, 21, 21, 12.00, 7.00, balanceEn(11, 10, 11), balanceEn(11, 30, 23, 59, 59), {}},
        {23, 22, 20, 24.80, 0.0, balanceEn(10, 15), balanceEn(10, 30), balanceEn(11, 3, 8)},
    };
    // The settlement date decides two columns: a valid one sets Pagado and is stored, an empty one
    // leaves Pagado false and passes a null value instead of an invalid date. Saldo is not
    // derived, so a settled credit needs its 0.0 typed in the table above.
    for (const auto& c : creditos)
        balanceFila(cnn, "Tbl_App_Credito",
                    {{QStringLiteral("Id"), c.id},
                     {QStringLiteral("Documento"), c.nota},
                     {QStringLiteral("Cliente"), c.cliente},
                     {QStringLiteral("Cantidad"), c.cantidad},
                     {QStringLiteral("Saldo"), c.saldo},
                     {QStringLiteral("Pagado"), c.liquidacion.isValid()},
                     {QStringLiteral("Fecha"), c.fecha},
                     {QStringLiteral("FechaVencimiento"), c.vence},
                     {QStringLiteral("FechaLiquidacion"),
                      c.liquidacion.isValid() ? QVariant(c.liquidacion) : QVariant()}});

    // Receipts 1 to 3 are each matched by a payment of the same amount below. Receipt 4, 50.00
    // from client 21, has no payment row, so it is money received that no credit has absorbed.
    const struct {
        int id, cliente, usuario;
        double cantidad;
        QDateTime fecha;
        const char* info;
    } recibos[] = {{1, 20, 1, 11.60, balanceEn(11, 12, 9), "Transferencia"},
                   {2, 21, 2, 5.00, balanceEn(11, 25, 17), "Abono"},
                   {3, 20, 1, 24.80, balanceEn(11, 3, 8), ""},
                   {4, 21, 2, 50.00, balanceEn(11, 28), "Anticipo"}};
    for (const auto& r : recibos)
        balanceFila(cnn, "Tbl_App_SaldosCredito",
                    {{QStringLiteral("Id"), r.id},
                     {QStringLiteral("Cliente"), r.cliente},
                     {QStringLiteral("Usuario"), r.usuario},
                     {QStringLiteral("Cantidad"), r.cantidad},
                     {QStringLiteral("Fecha"), r.fecha},
                     {QStringLiteral("InfoExtra"), QString::fromUtf8(r.info)}});
    // Each row ties a credit to the receipt that paid it. The receipt id is written to the Saldo
    // column, which in this table is a reference and not an amount as it is in Tbl_App_Credito.
    // Credit 21 has no row because it is still fully owed.
    const struct {
        int credito, recibo, nota, cliente, usuario;
        double efectivo, tarjeta;
        QDateTime fecha;
    } pagos[] = {{20, 1, 20, 20, 1, 11.60, 0.0, balanceEn(11, 12, 9)},
                 {22, 2, 21, 21, 2, 5.00, 0.0, balanceEn(11, 25, 17)},
                 {23, 3, 22, 20, 1, 0.0, 24.80, balanceEn(11, 3, 8)}};
    // Cantidad is computed from the cash and card parts so that it cannot drift from them: 0.0 +
    // 24.80 = 24.80 for credit 23.
    for (const auto& p : pagos)
        balanceFila(cnn, "Tbl_App_KardexCredito",
                    {{QStringLiteral("Credito"), p.credito},
                     {QStringLiteral("Saldo"), p.recibo},
                     {QStringLiteral("Documento"), p.nota},
                     {QStringLiteral("Cliente"), p.cliente},
                     {QStringLiteral("Usuario"), p.usuario},
                     {QStringLiteral("Cantidad"), p.efectivo + p.tarjeta},
                     {QStringLiteral("Efectivo"), p.efectivo},
                     {QStringLiteral("Tarjeta"), p.tarjeta},
                     {QStringLiteral("Cheque"), 0.0},
                     {QStringLiteral("Fecha"), p.fecha}});
}

void balanceDocumentos(platform::db::Connection& cnn) {
    // The two documents straddle the month in opposite ways: 24 is issued in October and cancelled
    // in November, 25 is issued in November and cancelled in December. Selecting November by Fecha
    // finds 25, by FechaCancelacion finds 24. Only the first element names std::tuple; the braces
    // after it take their type from it.
    for (const auto& [id, fecha, cancelada, usuario, total] :
         {std::tuple{24, balanceEn(10, 28), balanceEn(11, 2, 10), 2, 11.60},
          {25, balanceEn(11, 28), balanceEn(12, 1, 9), 1, 5.00}})
        balanceFila(cnn, "Tbl_App_SaldosCanceladas",
                    {{QStringLiteral("Id"), id},
                     {QStringLiteral("Fecha"), fecha},
                     {QStringLiteral("FechaCancelacion"), cancelada},
                     {QStringLiteral("Usuario"), usuario},
                     {QStringLiteral("Cliente"), 21},
                     {QStringLiteral("Total"), total},
                     {QStringLiteral("Credito"), false}});

    // Remission 1 totals 23.20, the same as the two credits of note 20 together. Client 99 of
    // remission 2 is not among the clients inserted here, and remission 3 falls on 1 December,
    // just past the month.
    const struct {
        int id, cliente, usuario;
        double total;
        QDateTime fecha;
        bool activa;
    } remisiones[] = {{1, 20, 1, 23.20, balanceEn(11, 3, 10), false},
                      {2, 99, 2, 5.00, balanceEn(11, 15), true},
                      {3, 20, 1, 10.00, balanceEn(12, 1, 9), true}};
    // An inactive remission points at note 20, an active one carries 0. The 20 is fixed, so a
    // second inactive row would be tied to that same note.
    for (const auto& r : remisiones)
        balanceFila(cnn, "Tbl_App_SaldosRemisiones",
                    {{QStringLiteral("Id"), r.id},
                     {QStringLiteral("Cliente"), r.cliente},
                     {QStringLiteral("Usuario"), r.usuario},
                     {QStringLiteral("Total"), r.total},
                     {QStringLiteral("Fecha"), r.fecha},
                     {QStringLiteral("Activa"), r.activa},
                     {QStringLiteral("Nota"), r.activa ? 0 : 20}});
    // The dates cross the month as in the cancelled notes above. Usuario and UsuarioCancelacion
    // differ on purpose of the data: swapping them in a query gives 1 where 2 is stored.
    for (const auto& [id, emitida, cancelada] : {std::tuple{4, balanceEn(10, 20), balanceEn(11, 10, 16)},
                                                 {5, balanceEn(11, 5), balanceEn(12, 1, 9)}})
        balanceFila(cnn, "Tbl_App_SaldosRemisionesCanceladas",
                    {{QStringLiteral("Id"), id},
                     {QStringLiteral("Cliente"), 21},
                     {QStringLiteral("Usuario"), 1},
                     {QStringLiteral("UsuarioCancelacion"), 2},
                     {QStringLiteral("Total"), 15.00},
                     {QStringLiteral("Fecha"), emitida},
                     {QStringLiteral("FechaCancelacion"), cancelada},
                     {QStringLiteral("Activa"), true}});

    // Apartado 1 starts in November and expires in December; apartado 2 starts in October and
    // expires within November. That makes start and expiry dates select different rows.
    const struct {
        int id, cliente, usuario;
        QDateTime fecha, vence;
        double total, efectivo, tarjeta;
    } apartados[] = {{1, 20, 1, balanceEn(11, 8, 10), balanceEn(12, 8), 46.40, 10.00, 0.0},
                     {2, 21, 2, balanceEn(10, 20, 16), balanceEn(11, 19), 10.00, 0.0, 5.00}};
    for (const auto& a : apartados)
        balanceFila(cnn, "Tbl_App_SaldosApartados",
                    {{QStringLiteral("Id"), a.id},
                     {QStringLiteral("Cliente"), a.cliente},
                     {QStringLiteral("Usuario"), a.usuario},
                     {QStringLiteral("Fecha"), a.fecha},
                     {QStringLiteral("FechaVencimiento"), a.vence},
                     {QStringLiteral("Total"), a.total},
                     {QStringLiteral("Efectivo"), a.efectivo},
                     {QStringLiteral("Tarjeta"), a.tarjeta},
                     {QStringLiteral("Cheque"), 0.0}});
    const struct {
        int apartado, codigo;
        const char* nombre;
        double cantidad, subtotal;
        QDateTime fecha;
    } lineas[] = {{1, 1, "Refresco", 4, 46.40, balanceEn(11, 8, 10)},
                  {2, 2, "Pan", 2, 10.00, balanceEn(10, 20, 16)},
                  {99, 3, "Galletas", 1, 24.80, balanceEn(11, 15)}};
    for (const auto& l : lineas)
        balanceFila(cnn, "Tbl_App_KardexApartados",
                    {{QStringLiteral("Saldo"), l.apartado},
                     {QStringLiteral("Codigo"), l.codigo},
                     {QStringLiteral("Nombre"), QString::fromUtf8(l.nombre)},
                     {QStringLiteral("Cantidad"), l.cantidad},
                     {QStringLiteral("Subtotal"), l.subtotal},
                     {QStringLiteral("Fecha"), l.fecha}});
    // The first payment of apartado 1 is the same 10.00 already held in its Efectivo column, so
    // adding header and payments would count it twice. Its payments come to 10.00 + 20.00 = 30.00,
    // leaving 16.40 of 46.40.
    const struct {
        int apartado, cliente, usuario;
        const char* tipo;
        double total;
        QDateTime fecha;
    } abonos[] = {{1, 20, 1, "Apartado", 10.00, balanceEn(11, 8, 10)},
                  {1, 20, 1, "Abono", 20.00, balanceEn(11, 18)},
                  {2, 21, 2, "Abono", 5.00, balanceEn(11, 5, 9)}};
    // The payments carry no id of their own, so they are numbered 1 to 3 in table order;
    // reordering the rows changes their ids.
    int idAbono = 1;
    for (const auto& a : abonos)
        balanceFila(cnn, "Tbl_App_SaldosPagosApartados",
                    {{QStringLiteral("Id"), idAbono++},
                     {QStringLiteral("Apartado"), a.apartado},
                     {QStringLiteral("Cliente"), a.cliente},
                     {QStringLiteral("Usuario"), a.usuario},
                     {QStringLiteral("Tipo"), QString::fromLatin1(a.tipo)},
                     {QStringLiteral("Total"), a.total},
                     {QStringLiteral("Fecha"), a.fecha}});

    for (const auto& [id, fecha] : {std::pair{1, balanceEn(11, 6)}, {2, balanceEn(12, 2)}})
        balanceFila(cnn, "Tbl_App_SaldosCambios",
                    {{QStringLiteral("Id"), id},
                     {QStringLiteral("Fecha"), fecha},
                     {QStringLiteral("Total"), 19.80},
                     {QStringLiteral("Usuario"), 2}});
    // For change 1 the header Total is what went out less what came in: 24.80 - 5.00 = 19.80. The
    // cambio id is stored in the Saldo column, and change 2 lies in December.
    const struct {
        int cambio;
        const char *tipo, *nombre;
        double precio;
        QDateTime fecha;
    } cambios[] = {{1, "Entrada", "Pan", 5.00, balanceEn(11, 6)},
                   {1, "Salida", "Galletas", 24.80, balanceEn(11, 6)},
                   {2, "Entrada", "Refresco", 11.60, balanceEn(12, 2)}};
    for (const auto& c : cambios)
        balanceFila(cnn, "Tbl_App_KardexCambios",
                    {{QStringLiteral("Saldo"), c.cambio},
                     {QStringLiteral("Tipo"), QString::fromLatin1(c.tipo)},
                     {QStringLiteral("Nombre"), QString::fromLatin1(c.nombre)},
                     {QStringLiteral("Cantidad"), 1.0},
                     {QStringLiteral("Precio"), c.precio},
                     {QStringLiteral("Fecha"), c.fecha}});

    // Note 1 receives two rows that fill different columns, so reading just one row per note loses
    // either Campo1 or Campo25. The notes used here, 1, 2, 3 and 6, are outside the 20 to 23 range
    // of the credit sales.
    balanceFila(cnn, "Tbl_App_SaldosDatosExtras",
                {{QStringLiteral("Nota"), 1},
                 {QStringLiteral("Campo1"), QStringLiteral("Placas ABC-123")},
                 {QStringLiteral("ProductoNom"), QStringLiteral("Refresco")},
                 {QStringLiteral("ProductoCant"), 2.0}});
    balanceFila(cnn, "Tbl_App_SaldosDatosExtras",
                {{QStringLiteral("Nota"), 1}, {QStringLiteral("Campo25"), QStringLiteral("Rojo")}});
    balanceFila(cnn, "Tbl_App_SaldosDatosExtras",
                {{QStringLiteral("Nota"), 2}, {QStringLiteral("ProductoNom"), QStringLiteral("Pan")}});
    balanceFila(cnn, "Tbl_App_SaldosDatosExtras",
                {{QStringLiteral("Nota"), 3}, {QStringLiteral("Campo5"), QString("")}});
    balanceFila(cnn, "Tbl_App_SaldosDatosExtras",
                {{QStringLiteral("Nota"), 6}, {QStringLiteral("Campo1"), QStringLiteral("Diciembre")}});
}

void balanceFinanzas(platform::db::Connection& cnn) {
    // Names go through fromUtf8 here and in the other tables that may hold accents; fromLatin1
    // would turn each accented UTF-8 letter into two characters.
    for (const auto& [id, nombre] : {std::pair{1, "Renta"}, {2, "Servicios"}, {3, "Otros ingresos"}})
        balanceFila(cnn, "Tbl_App_CategoriasFinanzas",
                    {{QStringLiteral("Id"), id}, {QStringLiteral("Categoria"), QString::fromUtf8(nombre)}});
    // Expenses are negative and income positive, and Cantidad is SubTotal plus IVA: -431.03 -
    // 68.97 = -500.00. Category 9 does not exist in the list above, so an inner join loses its
    // -10.00. The November rows sum to -484.00; the last row belongs to December.
    const struct {
        int categoria;
        const char* titulo;
        double cantidad, subtotal, iva;
        QDateTime fecha;
    } movimientos[] = {{1, "Renta local", -500.00, -431.03, -68.97, balanceEn(11, 5)},
                       {9, "Varios", -10.00, -10.00, 0.0, balanceEn(11, 10)},
                       {2, "Luz", -116.00, -100.00, -16.00, balanceEn(11, 12)},
                       {3, "Venta de cajas", 200.00, 200.00, 0.0, balanceEn(11, 20)},
                       {2, "Agua", -58.00, -50.00, -8.00, balanceEn(11, 25)},
                       {1, "Renta diciembre", -500.00, -431.03, -68.97, balanceEn(12, 2)}};
    for (const auto& m : movimientos)
        balanceFila(cnn, "Tbl_App_MovimientosFinanzas",
                    {{QStringLiteral("Categoria"), m.categoria},
                     {QStringLiteral("Titulo"), QString::fromUtf8(m.titulo)},
                     {QStringLiteral("Cantidad"), m.cantidad},
                     {QStringLiteral("SubTotal"), m.subtotal},
                     {QStringLiteral("IVA"), m.iva},
                     {QStringLiteral("Fecha"), m.fecha}});
    for (const auto& [id, saldo] : {std::pair{1, 300.00}, {2, 150.50}})
        balanceFila(cnn, "TblCtrl_CuentasxPagar",
                    {{QStringLiteral("Id"), id}, {QStringLiteral("Saldo"), saldo}});
    // All three payments go to account 1. The 50.00 at 23:00 on the 30th still counts for
    // November, giving 150.00, while the 20.00 at noon the next day does not.
    for (const auto& [cantidad, fecha] :
         {std::pair{100.00, balanceEn(11, 7)}, {50.00, balanceEn(11, 30, 23)}, {20.00, balanceEn(12, 1)}})
        balanceFila(cnn, "TblCtrl_KardexCuentasxPagar",
                    {{QStringLiteral("Cuenta"), 1},
                     {QStringLiteral("Cantidad"), cantidad},
                     {QStringLiteral("Fecha"), fecha}});

    // These updates need products 1 and 2 to exist already, since no product is inserted here.
    // Each ends up worth 50.00 at cost: 10 x 5 and 20 x 2.5.
    platform::db::exec(
        cnn, QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 10, Costo = 5 WHERE Id = 1"));
    platform::db::exec(
        cnn, QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 20, Costo = 2.5 WHERE Id = 2"));
    // Family 1 has two snapshots on the same day. Taking the latest of each family gives 120.00 +
    // 50.00 = 170.00, whereas summing every row gives 270.00.
    for (const auto& [familia, total, fecha] : {std::tuple{1, 100.00, balanceEn(11, 15, 10)},
                                                {1, 120.00, balanceEn(11, 15, 12)},
                                                {2, 50.00, balanceEn(11, 15, 10)}})
        balanceFila(cnn, "Tbl_Hist_Mercancias",
                    {{QStringLiteral("Familia"), familia},
                     {QStringLiteral("Total"), total},
                     {QStringLiteral("Fecha"), fecha}});

    // Spreading price less resale over TiempoVida gives (120000 - 30000) / 60 = 1500 for the first
    // asset, but the third has a TiempoVida of 0 and cannot be divided that way. The purchase
    // dates run from 2023 to 1 December 2026, the last one after the month ends.
    const struct {
        const char* nombre;
        double precio, reventa;
        int vida;
        QDateTime fecha;
    } activos[] = {{"Camioneta", 120000, 30000, 60, balanceEn(1, 10)},
                   {"Computadora", 12000, 2000, 24, balanceEn(6, 15, 12, 0, 0, 2023)},
                   {"Báscula", 3000, 500, 0, balanceEn(11, 1)},
                   {"Vitrina", 5000, 1000, 12, balanceEn(11, 3)},
                   {"Refrigerador", 8000, 800, 36, balanceEn(12, 1)}};
    for (const auto& a : activos)
        balanceFila(cnn, "Tbl_App_Activos",
                    {{QStringLiteral("Nombre"), QString::fromUtf8(a.nombre)},
                     {QStringLiteral("Precio"), a.precio},
                     {QStringLiteral("PrecioReventa"), a.reventa},
                     {QStringLiteral("TiempoVida"), a.vida},
                     {QStringLiteral("Fecha"), a.fecha}});

    for (const auto& [id, cuenta, banco] : {std::tuple{1, "0123", "Banorte"}, {2, "9876", "Inbursa"}})
        balanceFila(cnn, "Tbl_App_CuentasBancos",
                    {{QStringLiteral("Id"), id},
                     {QStringLiteral("Cuenta"), QString::fromLatin1(cuenta)},
                     {QStringLiteral("Banco"), QString::fromLatin1(banco)}});
    // These are balances at a date, not movements, so they must not be added up over time. At the
    // end of November the latest ones are 900 and 300, or 1200 in all; on the 15th account 1
    // stands at 1500 and account 2 has no row yet.
    for (const auto& [cuenta, saldo, fecha] : {std::tuple{1, 1000.0, balanceEn(11, 1)},
                                               {1, 1500.0, balanceEn(11, 14)},
                                               {1, 900.0, balanceEn(11, 20)},
                                               {2, 300.0, balanceEn(11, 25)}})
        balanceFila(cnn, "Tbl_Hist_Bancos",
                    {{QStringLiteral("Cuenta"), cuenta},
                     {QStringLiteral("Saldo"), saldo},
                     {QStringLiteral("Fecha"), fecha}});
    for (const auto& [id, nombre] : {std::pair{1, "Préstamo"}, {2, "Tarjeta empresarial"}})
        balanceFila(cnn, "Tbl_App_Pasivos",
                    {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    // Liability 1 has an October balance that its 1 November row replaces, and liability 2 first
    // appears on the 16th. The latest balances together make 55000.
    for (const auto& [pasivo, saldo, fecha] : {std::tuple{1, 50000.0, balanceEn(10, 1)},
                                               {1, 48000.0, balanceEn(11, 1)},
                                               {2, 7000.0, balanceEn(11, 16)}})
        balanceFila(cnn, "Tbl_Hist_Pasivos",
                    {{QStringLiteral("Pasivo"), pasivo},
                     {QStringLiteral("Saldo"), saldo},
                     {QStringLiteral("Fecha"), fecha}});
    for (const auto& [pagar, cobrar, fecha] :
         {std::tuple{400.0, 60.0, balanceEn(11, 10)}, {300.0, 30.0, balanceEn(11, 20)}})
        balanceFila(cnn, "Tbl_Hist_CuentasXPagarXCobrar",
                    {{QStringLiteral("SaldoXPagar"), pagar},
                     {QStringLiteral("SaldoXCobrar"), cobrar},
                     {QStringLiteral("Fecha"), fecha}});
}

} // namespace

// The seller and both clients go in first because the later rows refer to them by id.
// balanceCreditos precedes balanceDocumentos, whose inactive remission points at note 20. Ids are
// fixed, so a second call on the same database would insert the same ones again.
void escribirBalanceMes(platform::db::Connection& cnn) {
    balanceFila(cnn, "Tbl_App_Vendedores",
                {{QStringLiteral("Id"), 20}, {QStringLiteral("Nombre"), QStringLiteral("Elena Vega")}});
    insertarCliente(cnn, 20,
                    {{QStringLiteral("Nombre"), QStringLiteral("Dulcería Mar")},
                     {QStringLiteral("Telefono"), QStringLiteral("555-0101")},
                     {QStringLiteral("Referencia"), QStringLiteral("Frente al parque")}});
    insertarCliente(cnn, 21, {{QStringLiteral("Nombre"), QStringLiteral("Papelería Río")}});
    balanceCreditos(cnn);
    balanceDocumentos(cnn);
    balanceFinanzas(cnn);
}

// The order matters: ctx is used only after the base setup, and escribirMes runs before
// escribirBalanceMes, which updates product rows that it does not create.
void PruebaBalance::SetUp() {
    PruebaBase::SetUp();
    escribirMes(ctx->cnn);
    escribirBalanceMes(ctx->cnn);
}

} // namespace prueba
