/*
 * Builds the ordered list of table copies that restores the sales history from the sibling
 * edition: sale notes, cancelled notes, their lines, invoices, quotations, credits and payments.
 * Nothing is read or written while the list is built; the calculated columns hold lambdas that
 * receive the run and a source row later. Two builders give live and cancelled sales the same
 * shape, and each detail table is listed after the table of its notes. A separate function
 * supplies the question put to the user about what the restore leaves as it is.
 */
#include "restore/GrupoComun.h"

#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

namespace {

const char* const kHvhSaldos = "Id, Total, Fecha";
// Kept apart from the first three columns so that the constant Tipo can go between them. It ends
// without a comma, so any text joined to it must bring its own.
const char* const kHvhSaldosCola =
    "Efectivo, Cambio, Factura, Iva, Credito, TipoIva, Cliente, Vendedor, Tarjeta, "
    "Cheque, EfectivoPagado, Usuario, FechaFactura, ClienteFactura, SubTotal, TotalIVA";

// Takes `b` by value, so its columns can be moved out one by one; they land after those already in
// `a`, in the same order.
void hvhAgregar(std::vector<TColumnaCopia>& a, std::vector<TColumnaCopia> b) {
    for (TColumnaCopia& c : b)
        a.push_back(std::move(c));
}

// A sale note, or a cancelled one with when and by whom.
TTablaCopia hvhNotas(const char* tabla, const char* fuente, const char* proceso, const char* cancelacion) {
    // The process name is read as UTF-8 because it carries accents, as in "Importación"; the table
    // and column names are plain ASCII, for which Latin-1 is enough.
    TTablaCopia t = TablaHermana(QString::fromLatin1(tabla), QString::fromLatin1(fuente),
                                 QString::fromUtf8(proceso), QString::fromLatin1(kHvhSaldos));
    t.columnas.push_back(Constante(QStringLiteral("Tipo"), QStringLiteral("Venta")));
    // `cancelacion` is pasted on as raw text: empty for live notes, or ", FechaCancelacion,
    // UsuarioCancelacion", whose leading comma keeps TotalIVA and FechaCancelacion two separate
    // names.
    hvhAgregar(t.columnas,
               ColumnasLista(QString::fromLatin1(kHvhSaldosCola) + QString::fromLatin1(cancelacion)));
    t.saltarIdRepetido = true;
    return t;
}

// A sale line: the product by its number, the amount rounded as money, and the total of its
// note, looked up in the notes' table `notas` (cancelled lines in the cancelled notes').
TTablaCopia hvhLineas(const char* tabla, const char* fuente, const char* proceso, const QString& notas) {
    TTablaCopia t =
        TablaHermana(QString::fromLatin1(tabla), QString::fromLatin1(fuente), QString::fromUtf8(proceso), {});
    // This assignment replaces the whole column list, so it has to come before the columns
    // appended below.
    t.columnas = ColumnasProductoHermana(QStringLiteral("Producto"));
    hvhAgregar(t.columnas, ColumnasLista(QStringLiteral("Precio, Cantidad")));
    t.columnas.push_back(
        Calculada(QStringLiteral("Subtotal"), [](TCorridaRestauracion&, const TFilaFuente& fila) {
            // Price times quantity, rounded once on the product: 10.50 by 3 gives 31.50. A null
            // price or quantity converts to 0, and so does the subtotal.
            return QVariant(RedondeaMoneda(fila.Valor(QStringLiteral("Precio")).toDouble() *
                                           fila.Valor(QStringLiteral("Cantidad")).toDouble()));
        }));
    // `notas` is captured by value because the lambda runs after this function has returned, when
    // a reference to the caller's string could be dangling.
    t.columnas.push_back(
        Calculada(QStringLiteral("Total"), [notas](TCorridaRestauracion& corrida, const TFilaFuente& fila) {
            // The line's Saldo is matched with the Id of its note, so a line with Saldo 7 takes
            // the Total of note 7.
            const auto nota =
                BuscarFuente(corrida, notas, QStringLiteral("Id"), fila.Valor(QStringLiteral("Saldo")));
            // A line whose note is not found gets a null of type double, which stays distinct from
            // a real total of 0.
            return nota ? nota->Valor(QStringLiteral("Total")) : QVariant(QMetaType::fromType<double>());
        }));
    t.columnas.push_back(Col(QStringLiteral("Fecha")));
    t.columnas.push_back(Constante(QStringLiteral("Tipo"), QStringLiteral("Venta")));
    hvhAgregar(t.columnas, ColumnasLista(QStringLiteral(
                               "Saldo, Costo, Vendedor, Iva, PrecioSIVA, TotalIVA, Usuario, Comision, "
                               "SubTotalIVA")));
    // Names the source tables consulted besides the lines' own: the products and the notes. A new
    // lookup in a column above needs its table added here.
    t.tablasConsultadas = {QString::fromLatin1(kProductosHermana), notas};
    return t;
}

} // namespace

std::vector<TTablaCopia> TablasHistorialVentasHermana() {
    // These names must equal the sources given to hvhNotas below, since the lines look up their
    // totals in them.
    const QString notasVentas = QStringLiteral("TblCtrl_SaldosVentas");
    const QString notasCanceladas = QStringLiteral("TblCtrl_SaldosVentasCancelaciones");

    TTablaCopia notas = hvhNotas("Tbl_App_Saldos", "TblCtrl_SaldosVentas", "Importación de ventas", "");
    // The archives the current database keeps (invoiced then cancelled notes) hold numbers too.
    notas.contador =
        ContadorLibreColumna(QStringLiteral("Notas"),
                             {QStringLiteral("Tbl_App_Saldos"), QStringLiteral("Tbl_App_SaldosCanceladas"),
                              QStringLiteral("Tbl_App_SaldosFacturasCanceladas")});
    TTablaCopia canceladas =
        hvhNotas("Tbl_App_SaldosCanceladas", "TblCtrl_SaldosVentasCancelaciones",
                 "Importación de cancelaciones ventas", ", FechaCancelacion, UsuarioCancelacion");
    // Uses the same Notas counter as the live notes, but through the archive variant and with this
    // table alone.
    canceladas.contador = ContadorArchivoColumna(QStringLiteral("Notas"), canceladas.tabla);

    TTablaCopia facturas = TablaFacturasCFDI();
    facturas.marcador.clear();

    // Unlike the sale notes, quotations take Tipo from the source row instead of a constant.
    TTablaCopia cotizaciones = TablaHermana(
        QStringLiteral("Tbl_App_SaldosCotizaciones"), QStringLiteral("TblCtrl_SaldosCotizaciones"),
        QStringLiteral("Importación de cotizaciones"),
        QStringLiteral("Id, Total, Fecha, Tipo, Factura, Credito, Cliente, Nombre"));
    cotizaciones.contador = ContadorLibreFila(20, {cotizaciones.tabla});
    TTablaCopia lineasCotizaciones = TablaHermana(
        QStringLiteral("Tbl_App_KardexCotizaciones"), QStringLiteral("TblCtrl_KardexCotizaciones"),
        QStringLiteral("Importación de detalle de cotizaciones"), {});
    // Quotation lines carry no Subtotal or Total, so they need no lookup in their notes and
    // consult the products only.
    lineasCotizaciones.columnas = ColumnasProductoHermana(QStringLiteral("Producto"));
    hvhAgregar(lineasCotizaciones.columnas,
               ColumnasLista(QStringLiteral("Precio, Cantidad, Fecha, Saldo, Costo")));
    lineasCotizaciones.tablasConsultadas = {QString::fromLatin1(kProductosHermana)};

    TTablaCopia creditos = TablaHermana(
        QStringLiteral("Tbl_App_Credito"), QStringLiteral("TblCtrl_Credito"),
        QStringLiteral("Importación de creditos"),
        QStringLiteral("Id, Cliente, Cantidad, Documento, Fecha, Pagado, FechaVencimiento, Saldo, Status"));
    creditos.contador = ContadorLibreFila(11, {creditos.tabla});
    TTablaCopia pagos =
        TablaHermana(QStringLiteral("Tbl_App_SaldosCredito"), QStringLiteral("TblCtrl_SaldosCredito"),
                     QStringLiteral("Importación de detalle principal créditos"),
                     QStringLiteral("Id, Fecha, Cantidad, Cliente, Usuario"));
    // The numbers in the archive of cancelled invoices' payments count too, as with the notes'
    // archives above.
    pagos.contador =
        ContadorLibreFila(21, {pagos.tabla, QStringLiteral("Tbl_App_SaldosCreditoFacturasCanceladas")});

    // The braces copy each table into the vector, so every counter and column must be set before
    // this point; a later change to `notas` or `pagos` would not reach the list.
    std::vector<TTablaCopia> t{
        notas,
        hvhLineas("Tbl_App_Kardex", "TblCtrl_KardexVentas", "Importación de detalle de ventas", notasVentas),
        canceladas,
        hvhLineas("Tbl_App_KardexCanceladas", "TblCtrl_KardexVentasCancelaciones",
                  "Importación de detalle de ventas canceladas", notasCanceladas),
        facturas,
        TablaSaldosCFDI(),
        TablaKardexCFDI(),
        cotizaciones,
        lineasCotizaciones,
        creditos,
        pagos,
        TablaHermana(QStringLiteral("Tbl_App_KardexCredito"), QStringLiteral("TblCtrl_KardexCredito"),
                     QStringLiteral("Importación de detalle pagos creditos"),
                     QStringLiteral("Credito, Cantidad, Fecha, Saldo, Documento, Status, Cliente")),
    };
    // Runs by reference over the finished list, so it also clears the markers of tables that came
    // ready-made from shared builders.
    for (TTablaCopia& x : t)
        x.marcador.clear();
    MarcarCortadas(t);
    return t;
}

// The text closes with a question, so whoever shows it must offer a way to decline.
QString AvisoHistorialVentasHermana() {
    return QStringLiteral(
        "La base de datos de QUVO Pelmora no trae apartados, remisiones, cambios, devoluciones, entregas de "
        "mercancía, monederos, órdenes de trabajo, cortes de caja ni recargas. Esos registros de la base "
        "actual se "
        "conservan, pero los números de nota que guardan corresponderán a las notas restauradas, que son "
        "otras. "
        "¿Deseas continuar con la restauración?");
}
