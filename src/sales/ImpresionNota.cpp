/*
 * Collects the rows and variables for a printed sale, credit, layaway or delivery note and hands
 * them to the report printer under the document's template name. Each note-printing method
 * resolves its print settings first and leaves before loading the lines when nothing would come
 * out. DatosNota and DatosRemision then build the report data, both passing through comunes for
 * the datasets they share. A reprint reads the stored flags of the note and goes through the same
 * printing methods with the reprint option set. The shown statements only read, on ctx_.cnn; the
 * cash drawer document needs no data at all.
 */
#include "sales/ImpresionNota.h"

#include "platform/db/Sql.h"
#include "platform/report/ReportOutput.h"
#include "shell/Contexto.h"
#include "shell/NumLetra.h"
#include "shell/Sistema.h"

using platform::db::Params;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// One row per line of the sale, the header's payments and balances repeated on each; `Abonado` is
// what the counter took for it, which a layaway's note shows. A product without a barcode is named
// on the ticket by its code, as the sales screen shows it. The layaway templates it also fills
// tell a payment receipt by its last two fields, which a note's lines leave empty.
constexpr const char* kTicketNota = R"(
SELECT A.Id, A.Codigo, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, A.Total, A.Fecha, A.Tipo, A.Saldo,
 A.Costo, A.TotalIVA, A.SubTotalIVA, A.PrecioSIVA, A.PrecioEspecial, A.IEPS, A.TotalIEPS,
 S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, S.Cheque AS cheque,
 S.InfoDescuento AS InfoDesc, P.CodigoProveedor AS CodProveedor,
 (SELECT T.Nombre FROM Tbl_App_Usuarios T WHERE T.Id = A.Usuario) AS NomUsuario,
 S.Dolares AS Dolares, S.TipoDeCambio AS TC, 'R' || A.Saldo AS Barcode,
 S.SaldoAnterior AS SaldoAnt, S.SaldoActual AS SaldoActual,
 COALESCE(NULLIF(P.CodigoDeBarras, ''), CAST(A.Codigo AS VARCHAR(20))) AS CodBarras,
 S.Descuento AS Descuento, S.InfoExtra AS InformacionExtra, S.Monedero AS PagoMonedero,
 COALESCE(S.EfectivoPagado, 0) + COALESCE(S.Tarjeta, 0) + COALESCE(S.Cheque, 0) + COALESCE(S.Monedero, 0)
  AS Abonado,
 (SELECT J.Nombre FROM Tbl_App_Vendedores J WHERE J.Id = S.Vendedor) AS Vendedor,
 (SELECT I.FechaVencimiento FROM Tbl_App_Credito I WHERE I.Documento = A.Saldo ORDER BY I.Id LIMIT 1)
  AS FechaVen,
 (SELECT G.Nombre FROM Tbl_App_Familias G WHERE G.Id = P.Familia) AS NomFamilia,
 A.ISH, A.TotalISH, P.Descripcion AS DescripcionProd,
 P.Bodega || '-' || P.Pasillo || '-' || P.Nivel AS Ubicacion,
 A.Descuento AS DescuentoProd, A.PrecioEspecialSIVA, A.Unidad,
 0 AS EsAbono, CAST(NULL AS DOUBLE PRECISION) AS AbonadoAntes
FROM Tbl_App_Kardex A
LEFT JOIN Tbl_App_Saldos S ON S.Id = A.Saldo
LEFT JOIN Tbl_App_Productos P ON P.Id = A.Codigo
WHERE A.Saldo = :nota
)";

// The same fields for a delivery note, each payment taken from the delivery note's own header.
// Cash, extra text and salesperson show only while the note is still open; a delivery note has
// no balances nor due date. Its barcode carries the mark on both ends, as the sales screen reads it.
constexpr const char* kTicketRemision = R"(
SELECT A.Id, A.Codigo, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, A.Total, A.Fecha, A.Tipo, A.Saldo,
 A.Costo, A.TotalIVA, A.SubTotalIVA, A.PrecioSIVA, A.PrecioEspecial, A.IEPS, A.TotalIEPS,
 CASE WHEN R.Activa THEN R.Efectivo END AS efectivo, R.Cambio AS cambio, R.Tarjeta AS tarjeta,
 R.Cheque AS cheque, R.InfoDescuento AS InfoDesc, P.CodigoProveedor AS CodProveedor,
 (SELECT T.Nombre FROM Tbl_App_Usuarios T WHERE T.Id = A.Usuario) AS NomUsuario,
 R.Dolares AS Dolares, R.TipoDeCambio AS TC, 'RR' || A.Saldo || 'RR' AS Barcode,
 CAST(NULL AS DOUBLE PRECISION) AS SaldoAnt, CAST(NULL AS DOUBLE PRECISION) AS SaldoActual,
 COALESCE(NULLIF(P.CodigoDeBarras, ''), CAST(A.Codigo AS VARCHAR(20))) AS CodBarras,
 R.Descuento AS Descuento,
 CASE WHEN R.Activa THEN R.InfoExtra END AS InformacionExtra,
 CAST(NULL AS DOUBLE PRECISION) AS PagoMonedero,
 CASE WHEN R.Activa THEN (SELECT J.Nombre FROM Tbl_App_Vendedores J WHERE J.Id = R.Vendedor) END
  AS Vendedor,
 CAST(NULL AS TIMESTAMP) AS FechaVen,
 (SELECT G.Nombre FROM Tbl_App_Familias G WHERE G.Id = P.Familia) AS NomFamilia,
 A.ISH, A.TotalISH, P.Descripcion AS DescripcionProd,
 0.0001 AS DescuentoProd, 0.0001 AS PrecioEspecialSIVA,
 (SELECT D.Abreviatura FROM Tbl_App_Unidades D WHERE D.Id = P.Unidad) AS Unidad
FROM Tbl_App_KardexRemisiones A
LEFT JOIN Tbl_App_SaldosRemisiones R ON R.Id = A.Saldo
LEFT JOIN Tbl_App_Productos P ON CAST(P.Id AS VARCHAR(20)) = A.Codigo
WHERE A.Saldo = :nota
)";

// Callers pass values as named parameters; the only text joined to a statement is the fixed ORDER
// BY from OrdenRenglones.
Dataset consulta(platform::db::Connection& cnn, const QString& sql, const Params& p = {}) {
    QSqlQuery q = platform::db::exec(cnn, sql, p);
    return Dataset::fromQuery(q);
}

// The second printer takes the sheet template.
TAjustesImpresion enSegunda(TAjustesImpresion a, const TOpcionesNota& op, const QString& impresora) {
    // Only the format and the printer change. Modo and Copias stay as configured, so a document
    // set not to print stays unprinted on the second printer too.
    if (op.SegundaImpresora) {
        a.Formato = 2;
        a.Impresora = impresora;
    }
    return a;
}

// Null counts as 0, so a header column never filled in or a document without lines gives a usable
// amount.
double numero(const QVariant& v) {
    return platform::db::isNull(v) ? 0.0 : v.toDouble();
}

} // namespace

// Both ticket queries append this text, so their line table must keep the alias A. In alphabetical
// order the Id settles lines with equal names, which keeps their order the same from one print to
// the next.
QString OrdenRenglones(const TContexto& ctx) {
    return ctx.ConfOrdenAlfabetico == 1 ? QStringLiteral(" ORDER BY A.Nombre, A.Id")
                                        : QStringLiteral(" ORDER BY A.Id");
}

// The number of copies matters only in mode 1: Modo 1 with Copias 0 gives false, Modo 2 with
// Copias 0 gives true, and other modes give false.
bool HayImpresion(const TAjustesImpresion& a) {
    return a.Modo == 2 || (a.Modo == 1 && a.Copias >= 1);
}

QString VoucherReimpresion(const QString& voucher) {
    // An empty voucher stays empty, so a note without one does not print the reprint mark alone.
    if (voucher.isEmpty())
        return voucher;
    const QString marca = QStringLiteral("REIMPRESION ");
    const qsizetype venta = voucher.indexOf(QLatin1String("VENTA"));
    QString v = voucher;
    // The mark goes before the first "VENTA", matched in capitals: "X VENTA 5" becomes "X
    // REIMPRESION VENTA 5". Without that word indexOf gives -1 and the mark goes at the very
    // start.
    return v.insert(venta < 0 ? 0 : venta, marca);
}

// The layaway flag counts only on a credit note; with credito false the result is Venta even if
// apartado is true.
TTipoNotaGuardada TipoNotaGuardada(bool credito, bool apartado) {
    if (!credito)
        return TTipoNotaGuardada::Venta;
    return apartado ? TTipoNotaGuardada::Apartado : TTipoNotaGuardada::Credito;
}

// Fills what sale notes and delivery notes have in common. The lines and the shop's data are each
// registered under two names. The extra-data dataset is left here without rows, so DatosNota must
// call this before it sets its own under the same name.
void TImpresionNota::comunes(ReportData& d, const Dataset& lineas, const QVariant& cliente) const {
    d.setDataset(QStringLiteral("Fdata"), lineas);
    d.setDataset(QStringLiteral("FDataReitras"), lineas);
    const Dataset tienda = consulta(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos"));
    d.setDataset(QStringLiteral("frxDBDataset2"), tienda);
    d.setDataset(QStringLiteral("FDDatosPrincipal"), tienda);
    // A missing header or a null customer is bound as 0, so both customer queries still receive a
    // number.
    const Params c{{QStringLiteral("cliente"), platform::db::isNull(cliente) ? QVariant(0) : cliente}};
    d.setDataset(QStringLiteral("FDCliente"),
                 consulta(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :cliente"), c));
    // Only positive balances are added up. SUM without grouping returns one row even when nothing
    // matches, so a customer who owes nothing gets a row with a null total.
    d.setDataset(QStringLiteral("FDAdeudo"),
                 consulta(ctx_.cnn,
                          QStringLiteral("SELECT SUM(Saldo) AS total FROM Tbl_App_Credito "
                                         "WHERE Saldo > 0 AND Cliente = :cliente"),
                          c));
    // The sale's total is repeated on every line; a document without lines spells zero.
    const double total = numero(lineas.value(0, QStringLiteral("Total")));
    d.setDataset(QStringLiteral("FDConLetraenprincipal"),
                 Dataset({QStringLiteral("totalletra")}, {{ImporteConLetra(total)}}));
    // Extra data belongs to sale notes: other documents offer the fields without rows.
    d.setDataset(QStringLiteral("DSDatosExtrasNotas"),
                 consulta(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras WHERE 1 = 0")));
}

ReportData TImpresionNota::DatosNota(int nota, const TOpcionesNota& op) const {
    ReportData d;
    const Params n{{QStringLiteral("nota"), nota}};
    const Dataset lineas = consulta(ctx_.cnn, QString::fromUtf8(kTicketNota) + OrdenRenglones(ctx_), n);
    // The columns are read by position further down: 0 customer, 1 card payment, 2 wallet balance,
    // 3 voucher. Changing the SELECT order means changing those reads. If the note has no header
    // the report is still built, with customer 0, wallet 0 and no voucher.
    const auto cabecera = platform::db::first(
        ctx_.cnn,
        QStringLiteral(
            "SELECT Cliente, Tarjeta, SaldoMonedero, BoucherEVO FROM Tbl_App_Saldos WHERE Id = :nota"),
        n);
    comunes(d, lineas, cabecera ? cabecera->value(0) : QVariant());
    d.setDataset(
        QStringLiteral("DSDatosExtrasNotas"),
        consulta(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras WHERE Nota = :nota"), n));
    d.setVariable(QStringLiteral("MensajeRPM"), op.MensajeRPM);
    // The wallet balance the save stored on the header after the sale; 0 when no wallet was used.
    d.setVariable(QStringLiteral("Monedero"), cabecera ? numero(cabecera->value(2)) : 0.0);
    // The card terminal's voucher, on cash tickets paid partly by card when the station prints it;
    // a reprint shows whatever voucher the note kept.
    QString evo;
    // A reprint depends neither on the card amount nor on the station's setting. A first print
    // needs a card payment above 0 and the local setting at "1", and Configuracion is tested
    // before it is used. Credit notes leave the text empty in both cases.
    if (op.Reimpresion) {
        if (!op.Credito && cabecera)
            evo = VoucherReimpresion(platform::db::text(cabecera->value(3)));
    } else if (!op.Credito && cabecera && numero(cabecera->value(1)) > 0 && ctx_.Configuracion &&
               ctx_.Configuracion->LeerConf(QStringLiteral("EVO"), QVLocal) == QLatin1String("1")) {
        evo = platform::db::text(cabecera->value(3));
    }
    // Set even when empty, so the variable is defined for every note.
    d.setVariable(QStringLiteral("EVO"), evo);
    return d;
}

ReportData TImpresionNota::DatosRemision(int RemNo) const {
    ReportData d;
    const Params n{{QStringLiteral("nota"), RemNo}};
    const Dataset lineas = consulta(ctx_.cnn, QString::fromUtf8(kTicketRemision) + OrdenRenglones(ctx_), n);
    const QVariant cliente = platform::db::scalar(
        ctx_.cnn, QStringLiteral("SELECT Cliente FROM Tbl_App_SaldosRemisiones WHERE Id = :nota"), n);
    comunes(d, lineas, cliente);
    // The same mark that the delivery-note query puts around the barcode number.
    d.setVariable(QStringLiteral("pfx"), QStringLiteral("RR"));
    return d;
}

TAjustesImpresion TImpresionNota::AjustesNotaVenta(const TOpcionesNota& op) const {
    return enSegunda(AjustesImpresion(ctx_, TDocumentoImpresion::Venta), op, ctx_.Conf2daopcionnombre);
}

// Credit notes have their own second printer name, separate from the one for cash sales.
TAjustesImpresion TImpresionNota::AjustesNotaCredito(const TOpcionesNota& op) const {
    return enSegunda(AjustesImpresion(ctx_, TDocumentoImpresion::VentaCredito), op,
                     ctx_.Conf2daopcionnombrecredito);
}

// Here the second option swaps the format and keeps the printer: format 1 becomes 2, and 2 or any
// other value becomes 1.
TAjustesImpresion TImpresionNota::AjustesRemision(bool Chk2daRem) const {
    TAjustesImpresion a = AjustesImpresion(ctx_, TDocumentoImpresion::Remision);
    if (Chk2daRem)
        a.Formato = a.Formato == 1 ? 2 : 1;
    return a;
}

// Follows the caller's option and does not look at the stored note; ReimprimeNota is the one that
// reads the flags from the database.
void TImpresionNota::ImprimeNota(int nota, const TOpcionesNota& op) const {
    if (op.Credito)
        ImprimeNotaCredito(nota, op);
    else
        ImprimeNotaVenta(nota, op);
}

void TImpresionNota::ImprimeNotaVenta(int nota, const TOpcionesNota& op) const {
    const TAjustesImpresion a = AjustesNotaVenta(op);
    // Mode 1 also requires format 1 or 2: with Modo 1, Copias 2 and Formato 3 nothing is printed.
    // Mode 2 skips the format check, and credit and layaway notes do not have it.
    if (!HayImpresion(a) || (a.Modo == 1 && a.Formato != 1 && a.Formato != 2))
        return;
    TImpresion(ctx_).Imprimir(QStringLiteral("Nota"), a, DatosNota(nota, op));
}

void TImpresionNota::ImprimeNotaCredito(int nota, const TOpcionesNota& op) const {
    const TAjustesImpresion a = AjustesNotaCredito(op);
    if (!HayImpresion(a))
        return;
    // The option is forced on a copy because ReimprimeNota arrives without setting it; otherwise
    // DatosNota would treat the note as a cash sale and could add the card voucher.
    TOpcionesNota credito = op;
    credito.Credito = true;
    TImpresion(ctx_).Imprimir(QStringLiteral("NotaCredito"), a, DatosNota(nota, credito));
}

// The second-printer option has no effect here, since the layaway settings are used as they come.
// The data is that of a credit note plus the customer's name.
void TImpresionNota::ImprimeNotaApartado(int nota, const TOpcionesNota& op) const {
    const TAjustesImpresion a = AjustesImpresion(ctx_, TDocumentoImpresion::Apartado);
    if (!HayImpresion(a))
        return;
    TOpcionesNota credito = op;
    credito.Credito = true;
    ReportData d = DatosNota(nota, credito);
    // This is the dataset comunes registered, so the customer is not queried again.
    const Dataset* cliente = d.dataset(QStringLiteral("FDCliente"));
    const QString nombre =
        cliente ? platform::db::text(cliente->value(0, QStringLiteral("Nombre"))) : QString();
    const QVariant id = cliente ? cliente->value(0, QStringLiteral("Id")) : QVariant();
    // In mode 1 the Id goes first: Id 15 and name "Ana" give "15 - Ana". In another mode, or
    // without a customer row, the name goes alone. Both values enter in a single arg call, so a
    // "%1" inside a name is not replaced.
    d.setVariable(QStringLiteral("nombrecliente"),
                  a.Modo == 1 && !platform::db::isNull(id)
                      ? QStringLiteral("%1 - %2").arg(platform::db::text(id), nombre)
                      : nombre);
    TImpresion(ctx_).Imprimir(QStringLiteral("Apartado"), a, d);
}

// False means that the note does not exist. True means it was found and routed, even if the print
// settings then produced no paper.
bool TImpresionNota::ReimprimeNota(int nota) const {
    const auto n = platform::db::first(
        ctx_.cnn, QStringLiteral("SELECT Credito, Apartado FROM Tbl_App_Saldos WHERE Id = :nota"),
        {{QStringLiteral("nota"), nota}});
    if (!n)
        return false;
    TOpcionesNota op;
    op.Reimpresion = true;
    // A null flag reads as false, so a note with neither flag filled in is reprinted as a cash
    // sale.
    switch (TipoNotaGuardada(n->value(0).toBool(), n->value(1).toBool())) {
    case TTipoNotaGuardada::Venta:
        ImprimeNotaVenta(nota, op);
        break;
    case TTipoNotaGuardada::Credito:
        ImprimeNotaCredito(nota, op);
        break;
    case TTipoNotaGuardada::Apartado:
        ImprimeNotaApartado(nota, op);
        break;
    }
    return true;
}

void TImpresionNota::ImprimeRemision(int RemNo, bool Chk2daRem) const {
    const TAjustesImpresion a = AjustesRemision(Chk2daRem);
    if (!HayImpresion(a))
        return;
    TImpresion(ctx_).Imprimir(QStringLiteral("Remision"), a, DatosRemision(RemNo));
}

// Prints the "Dummy" template on the sales printer, without looking at modes or copies. It returns
// false, printing nothing, unless the setting is exactly "1"; true says the document was handed to
// the printer output.
bool TImpresionNota::ImprimeCajon() const {
    if (ctx_.ConfCajonSImpresion != QLatin1String("1"))
        return false;
    platform::report::Report r(TImpresion(ctx_).RutaPlantilla(QStringLiteral("Dummy")));
    r.printerName = ctx_.ConfNImpVenta;
    platform::report::reportOutput().print(r.prepare(), ctx_.ConfNImpVenta);
    return true;
}
