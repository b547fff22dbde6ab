/*
 * Assembles the SQL for the note and invoice reports out of text fragments and stores each result
 * as a dataset. The helpers in the unnamed namespace only return strings; the two public functions
 * at the end choose tables, conditions and column counts, bind the period and run the statements.
 * Many fragments depend on fixed aliases, S for the note table and K for its lines, so a query
 * that uses them has to declare S. Factura '0' marks a note without an invoice and decides which
 * datasets the note enters.
 */
#include "reports/RepDetalleNotas.h"

#include "reports/ConsultaReporte.h"
#include "sales/LineasVenta.h"

using platform::report::ReportData;
using namespace reportes;

namespace {

// The note header's columns in the order the templates receive them.
const QStringList kCabecera{
    "Id",           "Total",         "Fecha",         "Tipo",           "Descuento",     "Efectivo",
    "Cambio",       "Factura",       "Iva",           "Credito",        "TipoIva",       "Cliente",
    "Vendedor",     "Tarjeta",       "Cheque",        "EfectivoPagado", "Usuario",       "Corte",
    "FechaFactura", "InfoDescuento", "InfoExtra",     "ClienteFactura", "Dolares",       "TipoDeCambio",
    "Cuenta",       "MetodoPago",    "Apartado",      "SaldoActual",    "SaldoAnterior", "Mercadotecnia",
    "Almacen",      "Monedero",      "SaldoMonedero", "SubTotal",       "TotalIVA",      "TotalIEPS",
    "TotalISH"};

// The returned line's columns.
const QStringList kDevolucion{"Id",
                              "Codigo",
                              "Precio",
                              "Cantidad",
                              "Subtotal",
                              "Total",
                              "Fecha",
                              "Tipo",
                              "Saldo",
                              "Costo",
                              "PrecioEspecial",
                              "Vendedor",
                              "Proveedor",
                              "Iva",
                              "PrecioSIVA",
                              "TotalIVA",
                              "Usuario",
                              "Corte",
                              "Comision",
                              "Unidad",
                              "FechaDevolucion",
                              "Nombre",
                              "ExAct",
                              "Almacen",
                              "IEPS",
                              "TotalIEPS",
                              "Monedero",
                              "MonederoId",
                              "ISH",
                              "TotalISH",
                              "SubTotalIVA",
                              "Movimiento",
                              "PendientesEntrega"};

// A cancelled note's columns.
const QStringList kCancelada{"Id",      "Total",    "Fecha",        "Tipo",          "Efectivo",
                             "Cambio",  "Factura",  "Iva",          "Credito",       "TipoIva",
                             "Cliente", "Vendedor", "Tarjeta",      "Cheque",        "EfectivoPagado",
                             "Usuario", "Corte",    "FechaFactura", "InfoDescuento", "FechaCancelacion"};
// Kept apart from kCancelada because NomCliente and TipoPago are selected between the two lists.
const QStringList kCanceladaResto{"Descuento",    "InfoExtra",    "ClienteFactura", "Dolares",
                                  "TipoDeCambio", "Cuenta",       "MetodoPago",     "Apartado",
                                  "SaldoActual",  "SaldoAnterior"};

// A sale line's columns, then its note's under the names the templates use where they clash.
const QStringList kLinea{"Id",         "Codigo",
                         "Nombre",     "Precio",
                         "Cantidad",   "Subtotal",
                         "Total",      "Fecha",
                         "Tipo",       "Saldo",
                         "Costo",      "PrecioEspecial",
                         "Vendedor",   "Proveedor",
                         "Iva",        "PrecioSIVA",
                         "TotalIVA",   "Usuario",
                         "Corte",      "Comision",
                         "Unidad",     "ExAct",
                         "Almacen",    "IEPS",
                         "TotalIEPS",  "Monedero",
                         "MonederoId", "ISH",
                         "TotalISH",   "SubTotalIVA",
                         "Movimiento", "PendientesEntrega",
                         "Descuento",  "PrecioEspecialSIVA"};
// An entry such as Id=IdSaldos reads the note's Id and returns it as IdSaldos. The renamed columns
// are the ones kLinea has as well; a new note column that shares its name with a line column needs
// an alias too, or the dataset gets that name twice.
const QStringList kNotaDeLinea{"Id=IdSaldos",
                               "Total=TotalSaldos",
                               "Fecha=FechaSaldos",
                               "Tipo=TipoSaldos",
                               "Descuento=DEscuentoSaldos",
                               "Efectivo",
                               "Cambio",
                               "Factura",
                               "Iva=IVaSaldos",
                               "Credito",
                               "TipoIva",
                               "Cliente",
                               "Vendedor=VendedorSaldos",
                               "Tarjeta",
                               "Cheque",
                               "EfectivoPagado",
                               "Usuario=UsuarioSaldos",
                               "Corte=CorteSaldos",
                               "FechaFactura",
                               "InfoDescuento",
                               "InfoExtra",
                               "ClienteFactura",
                               "Dolares",
                               "TipoDeCambio",
                               "Cuenta",
                               "MetodoPago",
                               "Apartado",
                               "SaldoActual",
                               "SaldoAnterior",
                               "Mercadotecnia",
                               "Almacen=AlmacenSaldos",
                               "Monedero=MonederoSaldos",
                               "SaldoMonedero"};
// The note's tax totals, read from its lines where the note lacks them.
const std::pair<const char*, const char*> kTotalesDeNota[] = {{"SubTotal", "SubTotalSaldos"},
                                                              {"TotalIVA", "TotalIvaSaldos"},
                                                              {"TotalIEPS", "TotalIepsSaldos"},
                                                              {"TotalISH", "TotalISHSaldos"}};

// `columna` is the column of S that holds the customer's key. MAX over no matching customer gives
// null and NULLIF turns an empty name into null, so both cases fall through to 'Publico En
// General'.
QString nombreCliente(const QString& columna) {
    return QStringLiteral("COALESCE(NULLIF((SELECT MAX(C.Nombre) FROM Tbl_App_Clientes C WHERE C.Id = S.") +
           columna + QStringLiteral("), ''), 'Publico En General')");
}
// A null Credito goes to the ELSE branch and reads 'Contado'.
const QString kTipoPago = QStringLiteral("CASE WHEN S.Credito THEN 'Crédito' ELSE 'Contado' END");
// Sums the note's lines in a subquery, not a join, so the note stays one row: joined to three
// lines, a note of 100 would add 300 to its invoice in facturas(). `expr` has to name its columns
// with K., and a note without lines gives null, not 0.
QString sumaLineas(const QString& expr) {
    return QStringLiteral("(SELECT SUM(") + expr +
           QStringLiteral(") FROM Tbl_App_Kardex K WHERE K.Saldo = S.Id)");
}
// Unlike the customer's name this has no fallback: an unknown user gives null.
const QString kNomUsuario =
    QStringLiteral("(SELECT MAX(U.Nombre) FROM Tbl_App_Usuarios U WHERE U.Id = S.Usuario)");
// The UUID of the note's invoice: the one the invoice wrote on the note, else the first CFDI
// stamped with the note's series and folio (two series may each have a folio 10).
const QString kUUID = QStringLiteral(
    "COALESCE(NULLIF(S.UUIDFactura, ''), (SELECT X.UUID FROM Tbl_App_CFDIs X WHERE X.Folio = S.Factura AND "
    "COALESCE(X.Serie, '') = COALESCE(S.SerieFactura, '') ORDER BY X.Id LIMIT 1))");

// The result goes after a condition in an open WHERE, before any GROUP BY or ORDER BY. The
// statement still runs, so the template finds the dataset with its columns.
QString excluida(bool excluir) {
    return excluir ? kNinguna : QString();
}

// One row per invoice (series and folio) over `tabla`'s invoiced notes whose `fechaColumna` is in
// the period.
QString facturas(const QString& tabla, const QString& fechaColumna, bool completas, bool excluir) {
    // The inner query gives one row per note and works out names and line sums there. A null
    // series is turned into an empty one so that both group together; left null, it would form a
    // group of its own.
    QString interna =
        QStringLiteral("SELECT S.Factura, S.Total, S.Efectivo, S.Cambio, S.Tarjeta, S.Cheque, "
                       "S.EfectivoPagado, S.Dolares, S.TipoDeCambio, S.Iva, S.Credito, S.Cliente, "
                       "S.Vendedor, S.Usuario, S.FechaFactura, S.Fecha, S.ClienteFactura, S.Tipo, "
                       "S.Cuenta, S.MetodoPago, S.Mercadotecnia, S.Almacen, S.Monedero, "
                       "COALESCE(S.SerieFactura, '') AS SerieFactura, ") +
        sumaLineas(QStringLiteral("K.TotalIVA")) + QStringLiteral(" AS TotIVA, ") +
        sumaLineas(ImporteSinImpuestos(QStringLiteral("K."))) + QStringLiteral(" AS Subtotal10, ") +
        sumaLineas(QStringLiteral("K.TotalIEPS")) + QStringLiteral(" AS TotIEPS, ") +
        nombreCliente(QStringLiteral("ClienteFactura")) + QStringLiteral(" AS NomCliente, ") + kTipoPago +
        QStringLiteral(" AS TipoPago, ") +
        QStringLiteral("(SELECT MAX(C.RFC) FROM Tbl_App_Clientes C WHERE C.Id = S.ClienteFactura) AS "
                       "RFCCliente, ") +
        kNomUsuario + QStringLiteral(" AS NomUsuario, ") + kUUID + QStringLiteral(" AS UUIDFactura FROM ") +
        tabla + QStringLiteral(" S WHERE S.Factura <> '0' AND S.") + fechaColumna +
        QStringLiteral(" BETWEEN :fecha1 AND :fecha2") + excluida(excluir);
    // Amounts are added up: notes of 100 and 50 on one invoice give Total1 150. The exchange rate
    // is averaged, so 18 and 20 give 19. For the other fields MAX keeps one value, the highest
    // where the notes differ, and Credito1 is 1 as soon as one note is on credit.
    QString r = QStringLiteral(
        "SELECT T.Factura, T.SerieFactura AS SerieFactura1, SUM(T.Total) AS Total1, SUM(T.Efectivo) AS "
        "Efectivo1, SUM(T.Cambio) AS Cambio1, "
        "SUM(T.Tarjeta) AS Tarjeta1, SUM(T.Cheque) AS Cheque1, SUM(T.EfectivoPagado) AS EfectivoPagado1, "
        "SUM(T.Dolares) AS dolares1, SUM(T.TotIVA) AS TotIVA1, SUM(T.Subtotal10) AS SubTotal1, "
        "SUM(T.TotIEPS) "
        "AS TotIEPS1, AVG(T.TipoDeCambio) AS TipoDeCambio1, MAX(T.Iva) AS IVA1, MAX(CASE WHEN T.Credito THEN "
        "1 "
        "ELSE 0 END) AS Credito1, MAX(T.Cliente) AS Cliente1, MAX(T.Vendedor) AS Vendedor1, MAX(T.Usuario) "
        "AS "
        "Usuario1, MAX(T.FechaFactura) AS FEchaFactura1, ");
    // `completas` adds five columns in three places, so the two invoice datasets differ in shape;
    // the inner query computes those values either way.
    if (completas)
        r += QStringLiteral("MAX(T.Fecha) AS Fecha1, MAX(T.Tipo) AS Tipo1, ");
    r += QStringLiteral(
        "MAX(T.ClienteFactura) AS ClienteFactura1, MAX(T.Cuenta) AS Cuenta1, MAX(T.MetodoPago) "
        "AS MetodoPAgo1, MAX(T.Mercadotecnia) AS Marcadotecnia1, MAX(T.Almacen) AS Almacen1, "
        "MAX(T.Monedero) AS Monedero1, MAX(T.NomCliente) AS NomCliente1, ");
    if (completas)
        r += QStringLiteral("MAX(T.RFCCliente) AS RFCCliente1, MAX(T.NomUsuario) AS NomUsuario1, ");
    // 'Crédito' sorts after 'Contado', so MAX shows 'Crédito' when at least one note is on credit,
    // in step with Credito1.
    r += QStringLiteral("MAX(T.TipoPago) AS TipoPago1");
    if (completas)
        r += QStringLiteral(", MAX(T.UUIDFactura) AS UUIDFactura1");
    // An invoice is placed by its latest note: with notes of 3 and 7 March it is ordered under 7
    // March.
    r += QStringLiteral(" FROM (") + interna +
         QStringLiteral(") T GROUP BY T.SerieFactura, T.Factura ORDER BY MAX(T.Fecha), T.SerieFactura, "
                        "T.Factura");
    return r;
}

// `columnas` takes that many names from the front of kCabecera, so a name inserted into that list
// shifts what the shorter counts select. `condicion` is empty or starts with AND, since it follows
// the period test.
QString notas(int columnas, const QString& computadas, const QString& condicion, bool excluir) {
    return QStringLiteral("SELECT ") + Columnas(QStringLiteral("S."), kCabecera.mid(0, columnas)) +
           QStringLiteral(", ") + computadas +
           QStringLiteral(" FROM Tbl_App_Saldos S WHERE S.Fecha BETWEEN :fecha1 AND :fecha2") + condicion +
           excluida(excluir) + QStringLiteral(" ORDER BY S.Fecha, S.Id");
}

// `subtotal` is only the alias of the line sum; the caller picks one that does not clash with the
// header columns it selects.
QString computadasNota(const QString& subtotal) {
    return nombreCliente(QStringLiteral("Cliente")) + QStringLiteral(" AS NomCliente, ") + kTipoPago +
           QStringLiteral(" AS TipoPago, ") + sumaLineas(QStringLiteral("K.TotalIVA")) +
           QStringLiteral(" AS TotIVA, ") + sumaLineas(ImporteSinImpuestos(QStringLiteral("K."))) +
           QStringLiteral(" AS ") + subtotal + QStringLiteral(", ") +
           sumaLineas(QStringLiteral("K.TotalIEPS")) + QStringLiteral(" AS TotIEPS, ") + kNomUsuario +
           QStringLiteral(" AS NomUsuario");
}

// Selected by the day of the return: a line sold in January and returned in March belongs to
// March.
QString devoluciones(bool excluir) {
    return QStringLiteral("SELECT ") + Columnas(QStringLiteral("D."), kDevolucion) +
           QStringLiteral(
               " FROM Tbl_App_KardexDevoluciones D WHERE D.FechaDevolucion BETWEEN :fecha1 AND :fecha2") +
           excluida(excluir) + QStringLiteral(" ORDER BY D.Id");
}

// Each total ends with a comma, so the caller must put another column after the result. `kardex`
// has to be the line table that belongs to S, which lets cancelled notes use the cancelled lines.
QString totalesDeNota(const QString& kardex) {
    QString r;
    for (const auto& [columna, nombre] : kTotalesDeNota)
        r += TotalDeNota(QStringLiteral("S"), QString::fromLatin1(columna), kardex) + QStringLiteral(" AS ") +
             QString::fromLatin1(nombre) + QStringLiteral(", ");
    return r;
}

// `kardex` and `saldos` must be a matching pair, since a line finds its note by K.Saldo = S.Id.
// The period is tested on the note, so a line whose note is missing has a null S.Fecha and drops
// out despite the LEFT JOIN. K.Id settles the order of lines with equal dates.
QString lineas(const QString& kardex, const QString& saldos, const QString& condicion, bool conUUID,
               const QString& orden) {
    return QStringLiteral("SELECT ") + Columnas(QStringLiteral("K."), kLinea) + QStringLiteral(", ") +
           Columnas(QStringLiteral("S."), kNotaDeLinea) + QStringLiteral(", ") + totalesDeNota(kardex) +
           nombreCliente(QStringLiteral("Cliente")) + QStringLiteral(" AS NomCliente, ") + kTipoPago +
           QStringLiteral(" AS TipoPago") +
           (conUUID ? QStringLiteral(", ") + kUUID + QStringLiteral(" AS UUIDFactura") : QString()) +
           QStringLiteral(" FROM ") + kardex + QStringLiteral(" K LEFT JOIN ") + saldos +
           QStringLiteral(" S ON K.Saldo = S.Id WHERE S.Fecha BETWEEN :fecha1 AND :fecha2") + condicion +
           QStringLiteral(" ORDER BY ") + orden + QStringLiteral(", K.Id");
}

} // namespace

void DatosDetalleNotasGeneral(TContexto& ctx, const TFiltroDetalleNotas& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // One set of parameters serves all the statements below, since each selects its period with
    // :fecha1 and :fecha2.
    const auto params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    const auto poner = [&](const char* nombre, const QString& sql) {
        datos.setDataset(QString::fromLatin1(nombre), Consultar(cnn, sql, params));
    };
    // The 32 columns end at Monedero, before the stored SubTotal, so the computed Subtotal has no
    // namesake.
    poner("DsNotasTodas", notas(32, computadasNota(QStringLiteral("Subtotal")), {}, f.ExcluirNotas));
    // Picked by the day the invoice was cancelled, with the shorter column set.
    poner("DsFacturasCanceladas",
          facturas(QStringLiteral("Tbl_App_SaldosFacturasCanceladas"), QStringLiteral("FechaCancelacion"),
                   false, f.ExcluirFacturasCanceladas));
    // All 37 columns include the stored SubTotal, and SQL column names ignore case, so the
    // computed sum is called Subtotal10 here.
    const QString sinFactura = notas(37, computadasNota(QStringLiteral("Subtotal10")),
                                     QStringLiteral(" AND S.Factura = '0'"), f.ExcluirSinFactura);
    // The same statement fills two names and runs once for each, so ExcluirSinFactura empties
    // both.
    poner("DSSFactura", sinFactura);
    poner("DSDetalleKardex", sinFactura);
    // The invoice's date counts here: a February note invoiced in March appears under March, while
    // DsNotasTodas lists it in February.
    poner("DSCFactura", facturas(QStringLiteral("Tbl_App_Saldos"), QStringLiteral("FechaFactura"), true,
                                 f.ExcluirConFactura));
    // The period is tested on the note's own date; FechaCancelacion is only shown.
    poner(
        "DSCanceladas",
        QStringLiteral("SELECT ") + Columnas(QStringLiteral("S."), kCancelada) + QStringLiteral(", ") +
            nombreCliente(QStringLiteral("Cliente")) + QStringLiteral(" AS NomCliente, ") + kTipoPago +
            QStringLiteral(" AS TipoPago, ") + Columnas(QStringLiteral("S."), kCanceladaResto) +
            QStringLiteral(", ") + kNomUsuario +
            QStringLiteral(" AS NomUsuario FROM Tbl_App_SaldosCanceladas S WHERE S.Fecha BETWEEN :fecha1 AND "
                           ":fecha2") +
            excluida(f.ExcluirCanceladas) + QStringLiteral(" ORDER BY S.Fecha, S.Id"));
    poner("DSDevoluciones", devoluciones(f.ExcluirDevoluciones));
    // The 31 columns end at Almacen. NomCliente is read directly, so a missing customer gives null
    // and not 'Publico En General'.
    poner(
        "DSDescuentos",
        QStringLiteral("SELECT ") + Columnas(QStringLiteral("S."), kCabecera.mid(0, 31)) +
            QStringLiteral(", ") + kNomUsuario +
            QStringLiteral(" AS NomUsuario, (SELECT MAX(C.Nombre) FROM Tbl_App_Clientes C WHERE C.Id = "
                           "S.Cliente) AS NomCliente FROM Tbl_App_Saldos S WHERE S.Fecha BETWEEN :fecha1 AND "
                           ":fecha2 AND S.Descuento > 0") +
            excluida(f.ExcluirDescuentos) + QStringLiteral(" ORDER BY S.Fecha, S.Id"));
}

void DatosDetalleNotasDetallado(TContexto& ctx, const TFiltroDetalleNotas& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const auto params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // Together with the next dataset this divides the lines by their note's Factura; only the
    // invoiced ones carry UUIDFactura.
    datos.setDataset(
        QStringLiteral("DSSFacturaDetalle"),
        Consultar(cnn,
                  lineas(QStringLiteral("Tbl_App_Kardex"), QStringLiteral("Tbl_App_Saldos"),
                         QStringLiteral(" AND S.Factura = '0'"), false, QStringLiteral("K.Fecha")),
                  params));
    datos.setDataset(
        QStringLiteral("DsCFacturaDetalle"),
        Consultar(cnn,
                  lineas(QStringLiteral("Tbl_App_Kardex"), QStringLiteral("Tbl_App_Saldos"),
                         QStringLiteral(" AND S.Factura <> '0'"), true, QStringLiteral("K.Fecha")),
                  params));
    // Both tables are the cancelled ones, so tax totals taken from lines come from the cancelled
    // lines. Rows follow the note's date here, not the line's.
    datos.setDataset(
        QStringLiteral("DSCanceladasDetalle"),
        Consultar(cnn,
                  lineas(QStringLiteral("Tbl_App_KardexCanceladas"),
                         QStringLiteral("Tbl_App_SaldosCanceladas"), {}, false, QStringLiteral("S.Fecha")),
                  params));
    datos.setDataset(QStringLiteral("DSDevoluciones"), Consultar(cnn, devoluciones(false), params));
}
