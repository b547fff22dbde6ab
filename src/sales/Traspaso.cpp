#include "sales/Traspaso.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Existencias.h"
#include "sales/DocumentoMostrador.h"
#include "sales/ImpresionNota.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// The voucher's lines with the sale-ticket columns a transfer has no value for left empty; the
// salesperson column names the destination branch.
constexpr const char* kValeTraspaso = R"(
SELECT A.Id, A.Codigo, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, A.Total, A.Fecha, A.Tipo, A.Saldo,
 A.Costo, A.TotalIVA, A.PrecioSIVA * A.Cantidad AS SubTotalIVA, A.PrecioSIVA, A.PrecioEspecial,
 S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, S.Cheque AS cheque,
 S.InfoDescuento AS InfoDesc, P.CodigoProveedor AS CodProveedor,
 COALESCE(NULLIF(P.CodigoDeBarras, ''), CAST(A.Codigo AS VARCHAR(20))) AS CodBarras,
 P.Descripcion AS DescripcionProd,
 (SELECT G.Nombre FROM Tbl_App_Familias G WHERE G.Id = P.Familia) AS NomFamilia,
 (SELECT D.Abreviatura FROM Tbl_App_Unidades D WHERE D.Id = P.Unidad) AS Unidad,
 (SELECT T.Nombre FROM Tbl_App_Usuarios T WHERE T.Id = A.Usuario) AS NomUsuario,
 (SELECT B.Sucursal FROM Tbl_App_Sucursales B WHERE B.Id = A.Vendedor) AS Vendedor,
 'R' || A.Saldo AS Barcode,
 0.0001 AS IEPS, 0.0001 AS TotalIEPS, 0.0001 AS ISH, 0.0001 AS TotalISH, 0.0001 AS DescuentoProd,
 0.0001 AS PrecioEspecialSIVA,
 CAST(NULL AS DOUBLE PRECISION) AS Dolares, CAST(NULL AS DOUBLE PRECISION) AS TC,
 CAST(NULL AS DOUBLE PRECISION) AS SaldoAnt, CAST(NULL AS DOUBLE PRECISION) AS SaldoActual,
 S.Descuento AS Descuento, CAST(NULL AS VARCHAR(255)) AS InformacionExtra,
 CAST(NULL AS DOUBLE PRECISION) AS PagoMonedero, CAST(NULL AS TIMESTAMP) AS FechaVen
FROM Tbl_App_KardexTraspasos A
LEFT JOIN Tbl_App_SaldosTraspasos S ON S.Id = A.Saldo
LEFT JOIN Tbl_App_Productos P ON P.Id = A.Codigo
WHERE A.Saldo = :id
)";

} // namespace

std::vector<TSucursal> Sucursales(TContexto& ctx) {
    std::vector<TSucursal> v;
    QSqlQuery q = exec(ctx.cnn, QStringLiteral("SELECT Id, Sucursal FROM Tbl_App_Sucursales ORDER BY Id"));
    while (q.next())
        v.push_back({q.value(0).toInt(), text(q.value(1))});
    return v;
}

void TTraspaso::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

std::optional<int> TTraspaso::Guardar(const TTicket& t, const TSucursal& destino) {
    if (!TotalDocumentoAdmitido(t.Total, QStringLiteral("del traspaso")))
        return std::nullopt;
    int id = 0;
    // A discount shown on the screen lowers each line's price by its percent.
    const double descuento =
        RedondeaMoneda(t.DescuentoCant) > 0 && t.DescuentoElegido ? *t.DescuentoElegido : 0.0;
    // Written again whole when another till's document meets it on the same rows.
    const bool ok = GuardarDocumento(QStringLiteral("Traspaso"), [&] {
        id = enDocumentoCon(ctx_.cnn, [&] { return guardarUnaVez(t, destino, descuento); });
    });
    if (!ok)
        return std::nullopt;
    return id;
}

int TTraspaso::guardarUnaVez(const TTicket& t, const TSucursal& destino, double descuento) {
    int id = 0;
    {
        const QDateTime ahora = platform::Clock::now();
        std::vector<std::pair<int, int>> existencias;
        for (const TLineaTicket& l : t.Lineas())
            existencias.emplace_back(l.Producto(), t.Almacen);
        TExistencias::Bloquear(ctx_.cnn, std::move(existencias));
        marcar("Consecutivo");
        id = static_cast<int>(SiguienteConsecutivo(ctx_.cnn, 26));
        marcar("Cabecera");
        execCount(
            ctx_.cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_SaldosTraspasos (Id, Total, Fecha, Tipo, Descuento, Efectivo, "
                "Cambio, Tarjeta, Cheque, Factura, Credito, Cliente, AlmacenOrigen) VALUES (:id, :total, "
                ":fecha, 'Venta', :descuento, 0, 0, 0, 0, '0', FALSE, :cliente, :almacen)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("total"), t.Total},
             {QStringLiteral("fecha"), ahora},
             {QStringLiteral("descuento"), descuento},
             {QStringLiteral("cliente"), destino.Id},
             // Where the goods left from, so a cancellation puts them back there.
             {QStringLiteral("almacen"), QString::number(t.Almacen)}});
        for (const TLineaTicket& l : t.Lineas()) {
            const TRenglonDocumento r = RenglonDocumento(ctx_, l, t.IVAConf);
            TProducto& prod = *r.Producto;
            QVariant exAct(QMetaType::fromType<double>());
            if (r.Id != 0) {
                marcar("Existencia");
                exAct = prod.ModExistencia(QVVenta, t.Almacen, -l.Cantidad, id);
            }
            marcar("Renglon");
            execCount(
                ctx_.cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_KardexTraspasos (Codigo, Nombre, Vendedor, Cantidad, Precio, "
                    "Subtotal, "
                    "Total, Fecha, Tipo, Saldo, Costo, Proveedor, Usuario, ExAct, PrecioSIVA, Iva, TotalIVA) "
                    "VALUES (:codigo, :nombre, :vendedor, :cantidad, :precio, :subtotal, :total, :fecha, "
                    "'Venta', "
                    ":saldo, :costo, :proveedor, :usuario, :exact, :preciosiva, :iva, :totaliva)"),
                {{QStringLiteral("codigo"), r.Id},
                 {QStringLiteral("nombre"), r.ConFicha ? prod.Nombre() : l.Nombre},
                 {QStringLiteral("vendedor"), destino.Id},
                 {QStringLiteral("cantidad"), l.Cantidad},
                 {QStringLiteral("precio"), l.PrecioBruto - l.PrecioBruto * descuento / 100},
                 {QStringLiteral("subtotal"), r.Partida.Total},
                 {QStringLiteral("total"), t.Total},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("saldo"), id},
                 {QStringLiteral("costo"), r.Costo},
                 {QStringLiteral("proveedor"), r.ConFicha ? prod.Proveedor() : 0},
                 {QStringLiteral("usuario"), ctx_.ConfUsuario},
                 {QStringLiteral("exact"), exAct},
                 {QStringLiteral("preciosiva"), r.Partida.PrecioBruto},
                 {QStringLiteral("iva"), r.Partida.IVAPorcentaje},
                 {QStringLiteral("totaliva"), r.Partida.IVACantidad}});
        }
        marcar("Commit");
    }
    return id;
}

ReportData TTraspaso::DatosVale(int Id, const QString& NombreSucursal) const {
    ReportData d;
    const QString orden = OrdenRenglones(ctx_);
    QSqlQuery q = exec(ctx_.cnn, QString::fromUtf8(kValeTraspaso) + orden, {{QStringLiteral("id"), Id}});
    TImpresionNota(ctx_).comunes(d, Dataset::fromQuery(q), QVariant(0));
    d.setVariable(QStringLiteral("NombreSucursal"), NombreSucursal);
    return d;
}

void TTraspaso::ImprimeTraspaso(int Id, const QString& NombreSucursal) const {
    const TAjustesImpresion a = AjustesImpresion(ctx_, TDocumentoImpresion::Traspaso);
    if (!HayImpresion(a))
        return;
    TImpresion(ctx_).Imprimir(QStringLiteral("Traspaso"), a, DatosVale(Id, NombreSucursal));
}
