/*
 * Moves products between two warehouses of the branch under a numbered header, and can list, print
 * or undo the transfer. Revisar judges the choice of sides, and PuedeSacar, PuedeMeter and
 * PuedeCancelar the user's rights; Traspasar and Cancelar call none of them, so those questions
 * belong before the call. Both writers work in one transaction and lock the stock of both sides
 * before changing it. The header's Id is stored as Saldo in each line, and cancelling, the history
 * and the voucher all find the lines through it.
 */
#include "products/TraspasosAlmacenes.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Almacenes.h"
#include "products/CatalogoProductos.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Numeros.h"

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

const QString TTraspasosAlmacenes::kPrincipal = QStringLiteral("Principal");

namespace {

constexpr int kConsecutivoTraspasos = 27;
// Both families of rights, taking out and putting in, need this many values in TModulo, counted on
// from the first warehouse's.
constexpr int kAlmacenesConDerechos = 20;

// Gives a row per line with the header repeated on each. The line's AlmacenOrigen and
// AlmacenDestino hold names while the header's hold numbers, so the header's are renamed to keep
// both. Product name and quantity are those stored with the transfer; the barcode and supplier
// code are looked up in today's catalogue and come out null for a product since deleted.
constexpr const char* kValeTraspasoAlmacenes = R"(
SELECT A.Id, A.AlmacenOrigen, A.AlmacenDestino, A.Codigo, A.Cantidad, A.Producto, A.Fecha, A.Saldo,
 A.ExAct, A.Usuario, B.Id AS IdSaldos, B.AlmacenOrigen AS AlmacenOrigenSaldos,
 B.AlmacenDestino AS AlmacenDestinoSaldos, B.AlmacenOrigenNom, B.AlmacenDestinoNom,
 B.Fecha AS FechaSaldos, B.Usuario AS UsuarioSaldos,
 (SELECT P.CodigoDeBarras FROM Tbl_App_Productos P WHERE P.Id = A.Codigo) AS CodBarrasProd,
 (SELECT P.CodigoProveedor FROM Tbl_App_Productos P WHERE P.Id = A.Codigo) AS CodProveedorProd
FROM Tbl_App_KardexTraspasosAlmacenes A
LEFT JOIN Tbl_App_SaldosTraspasosAlmacenes B ON A.Saldo = B.Id
WHERE A.Saldo = :saldo
ORDER BY A.Id
)";

// Position 1 gives `primero` itself and position 3 the value two above it, so the enumerators of a
// family must stay consecutive and in position order.
TModulo moduloEn(TModulo primero, int posicion) {
    return TModulo(static_cast<int>(primero) + posicion - 1);
}

} // namespace

// Trimming serves only the test for a blank code; the search gets the text as it was typed.
std::optional<TProductoTraspaso> TTraspasosAlmacenes::BuscarProducto(const QString& codigo) const {
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    const QString como = QStringLiteral(" ") + ctx_.cnn.dialect().ilike() + QStringLiteral(" ");
    // An Id match comes first: typing 12 finds product 12 even when product 3 has 12 as its
    // barcode. Without an Id match, the lowest Id among the code matches is taken.
    const auto r = firstValues(
        ctx_.cnn,
        QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Productos WHERE Id = :numero OR CodigoDeBarras") +
            como + QStringLiteral(":numero3 ESCAPE '\\' OR CodigoProveedor") + como +
            QStringLiteral(":codigoprov ESCAPE '\\' ORDER BY CASE WHEN Id = :numero2 THEN 0 ELSE 1 END, Id"),
        {{QStringLiteral("numero"), IsStrANumber(codigo) ? IdCandidato(codigo) : 0},
         {QStringLiteral("numero3"), likePattern(codigo, false)},
         {QStringLiteral("codigoprov"), likePattern(codigo, false)},
         {QStringLiteral("numero2"), IsStrANumber(codigo) ? IdCandidato(codigo) : 0}});
    if (!r)
        return std::nullopt;
    return TProductoTraspaso{r->value(0).toInt(), text(r->value(1))};
}

// With Centro (Id 7) and Norte (Id 2), warehouse 2 is at position 2: the place in the list counts,
// not the Id. The 0 for a warehouse not listed is also the position that the two right functions
// read as the main stock.
int TTraspasosAlmacenes::Posicion(int almacen) const {
    // Rights were granted by position in this order, so it must stay the order by name.
    const TListaIds lista = TAlmacenes::Lista(ctx_.cnn);
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (lista[i].Id == almacen)
            return static_cast<int>(i) + 1;
    return 0;
}

std::optional<TModulo> TTraspasosAlmacenes::DerechoSalida(int posicion) {
    if (posicion == 0)
        return TModulo::ModRealizarTraspasosDePrincipal;
    // A position outside 1 to 20 has no right to ask for, which the callers read as unrestricted.
    if (posicion < 0 || posicion > kAlmacenesConDerechos)
        return std::nullopt;
    return moduloEn(TModulo::ModRealizarTraspasosDe1erAlmacen, posicion);
}

std::optional<TModulo> TTraspasosAlmacenes::DerechoEntrada(int posicion) {
    if (posicion == 0)
        return TModulo::ModRealizarTraspasosAPrincipal;
    if (posicion < 0 || posicion > kAlmacenesConDerechos)
        return std::nullopt;
    return moduloEn(TModulo::ModRealizarTraspasosA1erAlmacen, posicion);
}

// The main stock is not in the list of warehouses, so its position 0 is given directly rather than
// looked up. A warehouse at position 21 has no right and is therefore open to everyone.
bool TTraspasosAlmacenes::PuedeSacar(int almacen) const {
    const auto m = DerechoSalida(almacen == 0 ? 0 : Posicion(almacen));
    return !m || ctx_.Activado(*m);
}

bool TTraspasosAlmacenes::PuedeMeter(int almacen) const {
    const auto m = DerechoEntrada(almacen == 0 ? 0 : Posicion(almacen));
    return !m || ctx_.Activado(*m);
}

// The comparison needs both sides chosen, so it never hides a missing one. When neither is chosen,
// the origin is the one asked for.
TRechazoTraspaso TTraspasosAlmacenes::Revisar(const std::optional<TLugarTraspaso>& origen,
                                              const std::optional<TLugarTraspaso>& destino) {
    if (origen && destino && origen->Almacen == destino->Almacen)
        return TRechazoTraspaso::MismoAlmacen;
    if (!origen)
        return TRechazoTraspaso::SinOrigen;
    if (!destino)
        return TRechazoTraspaso::SinDestino;
    return TRechazoTraspaso::Ninguno;
}

QString TTraspasosAlmacenes::Mensaje(TRechazoTraspaso r) {
    switch (r) {
    case TRechazoTraspaso::MismoAlmacen:
        return QStringLiteral("No se pueden hacer transferencias entre el mismo almacen, gracias!");
    case TRechazoTraspaso::SinOrigen:
        return QString::fromUtf8("Por favor selecciona un almacén de origen gracias!");
    case TRechazoTraspaso::SinDestino:
        return QString::fromUtf8("Por favor selecciona un almacén de destino gracias!");
    case TRechazoTraspaso::Ninguno:
        break;
    }
    return {};
}

// Each row stands alone: one short of stock is named in the result and skipped while the others go
// on. Only when none moves is the whole transfer abandoned.
TResultadoTraspaso TTraspasosAlmacenes::Traspasar(const TLugarTraspaso& origen, const TLugarTraspaso& destino,
                                                  const std::vector<TRenglonTraspaso>& renglones) {
    TResultadoTraspaso res;
    // A transfer in which nothing moved is undone whole, the number with it.
    struct SinMovimientos {};
    try {
        res = enDocumentoCon(ctx_.cnn, [&] {
            // Built inside the block, so a repeated attempt starts with no names left over from
            // the one before.
            TResultadoTraspaso r;
            std::vector<std::pair<int, int>> filas;
            // Both sides of every row are locked before any stock is read; otherwise another till
            // could sell the goods between the check and the movement.
            for (const TRenglonTraspaso& l : renglones) {
                filas.emplace_back(l.Producto, origen.Almacen);
                filas.emplace_back(l.Producto, destino.Almacen);
            }
            TExistencias::Bloquear(ctx_.cnn, std::move(filas));
            const int id = static_cast<int>(SiguienteConsecutivo(ctx_.cnn, kConsecutivoTraspasos));
            const QDateTime ahora = platform::Clock::now();
            // The header keeps each side's number and name: Cancelar and PuedeCancelar work from
            // the numbers, while the names stay as they were on the day of the transfer.
            exec(ctx_.cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_SaldosTraspasosAlmacenes (Id, AlmacenOrigen, AlmacenDestino, "
                     "AlmacenOrigenNom, AlmacenDestinoNom, Fecha, Usuario) VALUES (:id, :origen, "
                     ":destino, :origennom, :destinonom, :fecha, :usuario)"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("origen"), origen.Almacen},
                  {QStringLiteral("destino"), destino.Almacen},
                  {QStringLiteral("origennom"), origen.Nombre},
                  {QStringLiteral("destinonom"), destino.Nombre},
                  {QStringLiteral("fecha"), ahora},
                  {QStringLiteral("usuario"), ctx_.ConfUsuario}});
            int movidos = 0;
            const bool conPrincipal = origen.Almacen == 0 || destino.Almacen == 0;
            for (const TRenglonTraspaso& l : renglones) {
                // Rows without a product or without a positive quantity are passed over silently;
                // they do not count as lacking stock.
                if (l.Producto <= 0 || !(l.Cantidad > 0))
                    continue;
                // Read again for each row, so earlier rows count. With 5 in stock and the same
                // product listed twice for 3, the first row moves and leaves 2, and the second is
                // reported as short.
                const double existencia = TExistencias::DeAlmacen(ctx_.cnn, l.Producto, origen.Almacen);
                // Stock is kept to four decimals; a hair's difference is no shortage.
                if (l.Cantidad - existencia > 1e-9) {
                    // Asking 5.0001 of 5 lands here; asking 5.0000000001 does not, as the excess
                    // of 1e-10 is under the tolerance.
                    r.SinExistencia << l.Nombre;
                    continue;
                }
                TProducto sale(ctx_);
                sale.SelProductoParaGuardarVenta(QString::number(l.Producto));
                sale.ModExistencia(QVVenta, origen.Almacen, -l.Cantidad, id);
                // Loaded anew once the exit is written, so the entry does not work from data read
                // before it.
                TProducto entra(ctx_);
                entra.SelProductoParaGuardarVenta(QString::number(l.Producto));
                // As the second of the two movements, its result is the stock with both already
                // applied.
                const double total = entra.ModExistencia(QVVenta, destino.Almacen, l.Cantidad, id);
                exec(ctx_.cnn,
                     QStringLiteral(
                         "INSERT INTO Tbl_App_KardexTraspasosAlmacenes (Saldo, AlmacenOrigen, "
                         "AlmacenDestino, Codigo, Producto, Cantidad, Fecha, Usuario, ExAct) VALUES "
                         "(:saldo, :origen, :destino, :codigo, :producto, :cantidad, :fecha, "
                         ":usuario, :exact)"),
                     {{QStringLiteral("saldo"), id},
                      {QStringLiteral("origen"), origen.Nombre},
                      {QStringLiteral("destino"), destino.Nombre},
                      {QStringLiteral("codigo"), l.Producto},
                      {QStringLiteral("producto"), l.Nombre},
                      {QStringLiteral("cantidad"), l.Cantidad},
                      {QStringLiteral("fecha"), ahora},
                      {QStringLiteral("usuario"), ctx_.ConfUsuario},
                      {QStringLiteral("exact"),
                       conPrincipal ? QVariant(total) : QVariant(QMetaType::fromType<double>())}});
                ++movidos;
            }
            if (movidos == 0) {
                // The names are copied to the outer result first, because r is lost when the
                // exception leaves the block and the window still has to tell what was short.
                res.SinExistencia = r.SinExistencia;
                throw SinMovimientos{};
            }
            r.Id = id;
            return r;
        });
    } catch (const SinMovimientos&) {
        res.Id.reset();
    }
    return res;
}

// A transfer from the main stock to the warehouse at position 3 needs two rights: the main stock's
// and that warehouse's. Lacking either is enough to refuse.
bool TTraspasosAlmacenes::PuedeCancelar(const QSqlRecord& cabecera) const {
    const int origen = cabecera.value(QStringLiteral("AlmacenOrigen")).toInt();
    const int destino = cabecera.value(QStringLiteral("AlmacenDestino")).toInt();
    if ((origen == 0 || destino == 0) && !ctx_.Activado(TModulo::ModRealizarTraspasosDePrincipal))
        return false;
    // Both sides answer to the taking-out right of their warehouse.
    for (const int almacen : {origen, destino})
        if (almacen > 0) {
            // A warehouse no longer in the list has position 0, so here the main stock's
            // taking-out right decides for it.
            const auto m = DerechoSalida(Posicion(almacen));
            if (m && !ctx_.Activado(*m))
                return false;
        }
    return true;
}

bool TTraspasosAlmacenes::Cancelar(int id) {
    return enDocumentoCon(ctx_.cnn, [&] {
        // Deleting the header first makes it the claim on the transfer: a second workstation finds
        // no row and leaves before touching any stock. The warehouse numbers have to come back
        // through RETURNING, since the lines hold only names.
        const auto cabecera = firstValues(
            ctx_.cnn,
            QStringLiteral(
                "DELETE FROM Tbl_App_SaldosTraspasosAlmacenes WHERE Id = :id RETURNING AlmacenOrigen, "
                "AlmacenDestino"),
            {{QStringLiteral("id"), id}});
        if (!cabecera)
            return false;
        const int origen = cabecera->value(0).toInt();
        const int destino = cabecera->value(1).toInt();
        const QList<QVariantList> lineas = rowValues(
            ctx_.cnn,
            QStringLiteral("SELECT Codigo, Cantidad FROM Tbl_App_KardexTraspasosAlmacenes WHERE Saldo = "
                           ":saldo ORDER BY Id"),
            {{QStringLiteral("saldo"), id}});
        // Both warehouses of every line are locked before the first movement, as in Traspasar.
        std::vector<std::pair<int, int>> filas;
        for (const QVariantList& l : lineas) {
            filas.emplace_back(l.value(0).toInt(), origen);
            filas.emplace_back(l.value(0).toInt(), destino);
        }
        TExistencias::Bloquear(ctx_.cnn, std::move(filas));
        for (const QVariantList& l : lineas) {
            const int producto = l.value(0).toInt();
            const double cantidad = l.value(1).toDouble();
            // A product deleted since has no stock to give back.
            if (!scalar(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Id = :id"),
                        {{QStringLiteral("id"), producto}})
                     .isValid())
                continue;
            // The transfer in reverse: 5 moved from warehouse 0 to 2 become +5 in 0 and -5 in 2.
            TExistencias::Mover(ctx_.cnn, producto, origen, cantidad);
            TExistencias::Mover(ctx_.cnn, producto, destino, -cantidad);
        }
        // Removes every line of the transfer, including those of deleted products that the loop
        // passed over.
        exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_KardexTraspasosAlmacenes WHERE Saldo = :saldo"),
             {{QStringLiteral("saldo"), id}});
        return true;
    });
}

QString TTraspasosAlmacenes::ConsultaHistorial() {
    // Id breaks the tie between transfers with the same moment, keeping the higher number on top.
    return QStringLiteral("SELECT * FROM Tbl_App_SaldosTraspasosAlmacenes ORDER BY Fecha DESC, Id DESC");
}

QString TTraspasosAlmacenes::ConsultaRenglones() {
    return QStringLiteral("SELECT Id, Cantidad, SUBSTR(Producto, 1, 255) AS Producto, Codigo FROM "
                          "Tbl_App_KardexTraspasosAlmacenes WHERE Saldo = :saldo ORDER BY Id");
}

// An id without lines still gives a voucher's data, with the first dataset empty; the second does
// not depend on the id.
ReportData TTraspasosAlmacenes::DatosVale(int id) const {
    ReportData d;
    QSqlQuery q = exec(ctx_.cnn, QString::fromUtf8(kValeTraspasoAlmacenes), {{QStringLiteral("saldo"), id}});
    d.setDataset(QStringLiteral("Fdatatrasalm"), Dataset::fromQuery(q));
    QSqlQuery t = exec(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos"));
    d.setDataset(QStringLiteral("FDDatosPrincipal"), Dataset::fromQuery(t));
    return d;
}

ReportData TTraspasosAlmacenes::DatosUltimoVale() const {
    // Newest means the highest number. With no transfers MAX gives null, which toInt turns into 0,
    // so the voucher is built for transfer 0.
    const QVariant ultimo =
        scalar(ctx_.cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosTraspasosAlmacenes"));
    return DatosVale(ultimo.toInt());
}

void TTraspasosAlmacenes::ImprimirVale(int id) const {
    TImpresion(ctx_).Previsualizar(kPlantillaTraspasoAlmacenes, DatosVale(id));
}

QList<QSqlRecord> TTraspasosAlmacenes::FilasHistorial(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, ConsultaHistorial());
}

// `saldo` is bound as it comes; a null one equals nothing in SQL and gives no lines.
QList<QSqlRecord> TTraspasosAlmacenes::FilasRenglones(TContexto& ctx, const QVariant& saldo) {
    return platform::db::rows(ctx.cnn, ConsultaRenglones(), {{QStringLiteral("saldo"), saldo}});
}
