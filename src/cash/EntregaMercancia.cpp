/*
 * Delivers goods that were sold but left pending, in full or in parts, and lists what remains and
 * what was handed over. TEntregaEnCurso holds the choice in memory, moving amounts between the
 * pending lines of a note and the chosen ones, and writes nothing. Entregar takes chosen lines and
 * has entregar write the voucher, its lines, the lowered pending amounts and any stock still to
 * move as one document. The pending amounts in memory may be stale by then, so the database is
 * checked again at that point. The lists, history and voucher data are plain reads.
 */
#include "cash/EntregaMercancia.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "sales/LineasVenta.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>
#include <map>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// The counter of delivery vouchers in Tbl_App_Consecutivos2.
constexpr int kConsecutivoEntregas = 22;

// The listing of notes with pending goods; the filter goes between the two halves.
constexpr const char* kNotasPendientes = "SELECT A.Saldo, MAX(A.Total) AS FTotal, MAX(A.Fecha) AS FFecha "
                                         "FROM Tbl_App_Kardex A WHERE A.PendientesEntrega > 0 ";
// Grouping by Saldo gives one row per note however many of its lines are pending. The leading
// space keeps GROUP BY apart from a filter that ends in a parameter name.
constexpr const char* kNotasPendientesFin = " GROUP BY A.Saldo ORDER BY A.Saldo";

// The voucher's lines as its template reads them: each with its customer's data.
constexpr const char* kComprobanteEntrega = R"(
SELECT K.Id, K.Saldo, K.KardexId, K.Cantidad, K.Producto, K.Fecha, K.Usuario, K.IdProd, K.Cliente,
 S.Nota, C.Nombre, C.Correo, C.Id AS IdCliente, C.Telefono, C.RazonSocial, C.RFC, C.Direccion, C.Colonia,
 C.Ciudad, C.Estado, C.CP, C.Credito, C.LimiteCredito, C.NumeroExt, C.NumeroInt, C.Localidad,
 C.Referencia, C.Correo2
FROM Tbl_App_KardexEntregaMercancia K
LEFT JOIN Tbl_App_SaldosEntregaMercancia S ON S.Id = K.Saldo
LEFT JOIN Tbl_App_Clientes C ON C.Id = K.Cliente
WHERE K.Saldo = :id
ORDER BY K.Id
)";

// A chosen line that no longer has that much pending when the delivery is written.
struct EntregaSinPendiente {
    // Kept so the user's message can name the line that stopped the delivery.
    QString nombre;
};

// Accepts the date as a QDateTime or as ISO text, since an aggregate such as MAX(Fecha) may arrive
// without its column type. A null or unreadable value gives an invalid date.
QDateTime fechaEntrega(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

} // namespace

// ---- The delivery being prepared -------------------------------------------------------------

void TEntregaEnCurso::Cargar(int nota, std::vector<TRenglonPendiente> pendientes) {
    // Choices made for an earlier note must go with it: they point at lines by Id, and those Ids
    // belong to that note's pending list.
    nota_ = nota;
    pendientes_ = std::move(pendientes);
    elegidos_.clear();
}

// Empties both lists but leaves nota_ as it was.
void TEntregaEnCurso::Vaciar() {
    pendientes_.clear();
    elegidos_.clear();
}

// Moves `cantidad` from pending row `fila` to the chosen list. With 5 pending, choosing 2 leaves
// 3; asking then for 4 returns Excede and changes nothing.
TResultadoAgregar TEntregaEnCurso::Agregar(int fila, double cantidad) {
    // Written as !(cantidad > 0) so that NaN is refused too, as every comparison with NaN is
    // false; infinity needs the isfinite test.
    if (fila < 0 || fila >= static_cast<int>(pendientes_.size()) || !(cantidad > 0) ||
        !std::isfinite(cantidad))
        return TResultadoAgregar::Ignorado;
    TRenglonPendiente& p = pendientes_[static_cast<size_t>(fila)];
    // The tolerance lets through an amount that exceeds the pending one only by binary rounding,
    // as can happen after several fractional choices.
    if (cantidad > p.Pendiente + TEntregaMercancia::kTolerancia)
        return TResultadoAgregar::Excede;
    // What is left of a line chosen whole is none at all, not a binary remainder.
    p.Pendiente = p.Pendiente - cantidad > TEntregaMercancia::kTolerancia ? p.Pendiente - cantidad : 0;
    // Each choice is its own row, even for a line chosen before, so the same Id can appear more
    // than once and BorrarLinea can take back one choice alone.
    elegidos_.push_back({p.Id, p.Nombre, cantidad});
    return TResultadoAgregar::Agregado;
}

// Undoes one choice. If 2 and then 3 were chosen from 5 pending, deleting the first puts the
// pending amount back from 0 to 2 and keeps the 3. False when the row does not exist.
bool TEntregaEnCurso::BorrarLinea(int fila) {
    if (fila < 0 || fila >= static_cast<int>(elegidos_.size()))
        return false;
    const auto e = elegidos_.begin() + fila;
    for (TRenglonPendiente& p : pendientes_)
        if (p.Id == e->Id) {
            p.Pendiente += e->Cantidad;
            break;
        }
    // Erased last because `e` is read in the loop above and is no longer valid after this.
    elegidos_.erase(e);
    return true;
}

// ---- Lists ---------------------------------------------------------------------------------------

TListaIds TEntregaMercancia::notas(const QString& filtro, const Params& params) const {
    // Fixed locale, so month names come out in Spanish whatever the system's language.
    const QLocale local(QLocale::Spanish, QLocale::Mexico);
    TListaIds l;
    for (const QVariantList& r :
         rowValues(ctx_.cnn,
                   QString::fromLatin1(kNotasPendientes) + filtro + QString::fromLatin1(kNotasPendientesFin),
                   params)) {
        const int nota = r.value(0).toInt();
        l.append(
            {nota, QStringLiteral("%1 - %2 - %3")
                       .arg(nota)
                       .arg(local.toString(fechaEntrega(r.value(2)).date(), QStringLiteral("dd/MMM/yyyy")),
                            TextoMoneda(r.value(1).toDouble()))});
    }
    return l;
}

TListaIds TEntregaMercancia::NotasPendientes() const {
    return notas({}, {});
}

// Gives one entry, or an empty list when the note has nothing pending or does not exist.
TListaIds TEntregaMercancia::NotaPendiente(int nota) const {
    return notas(QStringLiteral("AND A.Saldo = :nota"), {{QStringLiteral("nota"), nota}});
}

// The customer is looked up in the note's header through a subquery, which keeps the filter a
// plain AND condition that fits between the two halves of the statement.
TListaIds TEntregaMercancia::NotasPendientesDeCliente(int cliente) const {
    return notas(
        QStringLiteral("AND (SELECT Z.Cliente FROM Tbl_App_Saldos Z WHERE Z.Id = A.Saldo) = :cliente"),
        {{QStringLiteral("cliente"), cliente}});
}

std::vector<TRenglonPendiente> TEntregaMercancia::Pendientes(int nota) const {
    std::vector<TRenglonPendiente> v;
    for (const QVariantList& r : rowValues(
             ctx_.cnn,
             QStringLiteral("SELECT Id, Nombre, PendientesEntrega FROM Tbl_App_Kardex WHERE Saldo = :saldo "
                            "AND PendientesEntrega > 0 ORDER BY Id"),
             {{QStringLiteral("saldo"), nota}}))
        v.push_back({r.value(0).toInt(), text(r.value(1)), r.value(2).toDouble()});
    return v;
}

// Shows what has left so far: a line of 10 with 4 pending appears as 6 delivered. Lines with
// nothing delivered yet are left out.
void TEntregaMercancia::CargarEntregados(TModeloFilas& modelo, int nota) const {
    modelo.Cargar(
        ctx_.cnn,
        QStringLiteral("SELECT Id, SUBSTR(Nombre, 1, 255) AS Nombre, Cantidad - PendientesEntrega AS "
                       "CantidadEntregada FROM Tbl_App_Kardex WHERE Saldo = :saldo AND "
                       "PendientesEntrega < Cantidad ORDER BY Id"),
        {{QStringLiteral("saldo"), nota}});
}

// ---- The delivery --------------------------------------------------------------------------------

QString TEntregaMercancia::MensajeSinProductos() {
    return QStringLiteral("No hay productos seleccionados para entrega!");
}

// Reports the step about to run to whoever set AlMarcar. It is called in the middle of the write,
// so an exception thrown there aborts the delivery, and a repeated attempt reports its steps
// again.
void TEntregaMercancia::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

// Returns the voucher number on success or a message on failure. Failures from the database or the
// rules come back as Mensaje rather than as exceptions.
TEntregaHecha TEntregaMercancia::Entregar(int nota, const std::vector<TRenglonEntrega>& renglones) {
    TEntregaHecha hecha;
    if (renglones.empty()) {
        hecha.Mensaje = MensajeSinProductos();
        return hecha;
    }
    // All amounts are checked before anything is opened. A negative one would otherwise raise the
    // pending amount instead of lowering it.
    for (const TRenglonEntrega& r : renglones)
        if (!(r.Cantidad > 0) || !std::isfinite(r.Cantidad)) {
            hecha.Mensaje =
                QStringLiteral("La cantidad a entregar de \"%1\" debe ser mayor a 0.").arg(r.Nombre);
            return hecha;
        }
    try {
        // Written again whole when another till's document meets it on the same rows.
        enDocumento(ctx_.cnn, [&] { entregar(nota, renglones, hecha); });
    } catch (const EntregaSinPendiente& e) {
        // entregar may have stored a voucher number before it threw; clearing the result keeps the
        // caller from using a number that was not saved.
        hecha = {};
        hecha.Mensaje =
            QStringLiteral("\"%1\" ya no tiene pendiente de entrega la cantidad elegida: se entregó "
                           "desde otra caja o la nota cambió. No se guardó la entrega; elige la "
                           "nota de nuevo.")
                .arg(e.nombre);
    } catch (const std::exception& e) {
        // A DbError carries its own message as a QString, preferred here over the text of what().
        QString detalle = QString::fromUtf8(e.what());
        if (const auto* db = dynamic_cast<const DbError*>(&e))
            detalle = db->message();
        platform::logWarning(QStringLiteral("EntregaMercancia"), detalle);
        hecha = {};
        hecha.Mensaje = QStringLiteral("No se pudo guardar la entrega, no se guardó nada: ") + detalle;
    }
    return hecha;
}

// Runs inside enDocumento and may run more than once, so it must keep no state between attempts:
// the line data is read afresh and the voucher number assigned again. It reads first, then locks
// stock, then writes.
void TEntregaMercancia::entregar(int nota, const std::vector<TRenglonEntrega>& renglones,
                                 TEntregaHecha& hecha) {
    Connection& cnn = ctx_.cnn;
    struct Linea {
        int codigo = 0, almacen = 0;
        double precio = 0;
        // True when this line's stock was left to move at delivery time.
        bool mueve = false;
    };
    // A sale with goods left pending took their stock already unless the shop had them wait for
    // the delivery.
    std::map<int, Linea> lineas;
    for (const TRenglonEntrega& r : renglones) {
        // A line chosen twice is read once here, yet the writing loop below still handles both of
        // its amounts.
        if (lineas.count(r.Id))
            continue;
        const auto f = firstValues(cnn,
                                   QStringLiteral("SELECT Codigo, Almacen, Precio, ExistenciaMovida FROM "
                                                  "Tbl_App_Kardex WHERE Id = :id AND Saldo = :nota"),
                                   {{QStringLiteral("id"), r.Id}, {QStringLiteral("nota"), nota}});
        // The query asks for Id and note together, so a line removed or belonging to another note
        // ends the delivery here.
        if (!f)
            throw EntregaSinPendiente{r.Nombre};
        lineas[r.Id] = {f->value(0).toInt(), f->value(1).toInt(), f->value(2).toDouble(),
                        LineaEsperaEntrega(ctx_, f->value(3))};
    }
    std::vector<std::pair<int, int>> existencias;
    for (const auto& [id, l] : lineas)
        if (l.mueve && l.codigo > 0)
            existencias.emplace_back(l.codigo, l.almacen);
    // Every stock row needed is requested in one call before the first write, rather than one by
    // one as the lines are written.
    if (!existencias.empty())
        TExistencias::Bloquear(cnn, std::move(existencias));
    const QVariant cliente =
        scalar(cnn, QStringLiteral("SELECT Cliente FROM Tbl_App_Saldos WHERE Id = :nota"),
               {{QStringLiteral("nota"), nota}});
    // One instant for the header and all its lines, so they carry the same date.
    const QDateTime ahora = platform::Clock::now();

    marcar("Comprobante");
    hecha.Comprobante = static_cast<int>(SiguienteConsecutivo(cnn, kConsecutivoEntregas));
    execCount(
        cnn,
        QStringLiteral("INSERT INTO Tbl_App_SaldosEntregaMercancia (Id, Nota, Fecha) VALUES (:id, :nota, "
                       ":fecha)"),
        {{QStringLiteral("id"), hecha.Comprobante},
         {QStringLiteral("nota"), nota},
         {QStringLiteral("fecha"), ahora}});
    for (const TRenglonEntrega& r : renglones) {
        marcar("Pendiente");
        // The check and the change are one statement, so a line another till delivered since it
        // was read stops here instead of going below zero.
        const int cambiados = execCount(
            cnn,
            QStringLiteral(
                "UPDATE Tbl_App_Kardex SET PendientesEntrega = CASE WHEN PendientesEntrega - :cantidad "
                "> :tolerancia THEN PendientesEntrega - :cantidad ELSE 0 END WHERE Id = :id AND Saldo = "
                ":nota AND PendientesEntrega >= :minimo"),
            {{QStringLiteral("cantidad"), r.Cantidad},
             {QStringLiteral("tolerancia"), kTolerancia},
             {QStringLiteral("minimo"), r.Cantidad - kTolerancia},
             {QStringLiteral("id"), r.Id},
             {QStringLiteral("nota"), nota}});
        // No row changed means too little was pending. With 3 left, an amount of 4 fails the
        // :minimo condition; the exception abandons the lines already written for this voucher
        // too.
        if (cambiados != 1)
            throw EntregaSinPendiente{r.Nombre};
        const Linea& l = lineas.at(r.Id);
        marcar("Renglon");
        execCount(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_KardexEntregaMercancia (Saldo, KardexId, Cantidad, Producto, "
                           "Fecha, Usuario, IdProd, Cliente) VALUES (:saldo, :kardex, :cantidad, :producto, "
                           ":fecha, :usuario, :idprod, :cliente)"),
            {{QStringLiteral("saldo"), hecha.Comprobante},
             {QStringLiteral("kardex"), r.Id},
             {QStringLiteral("cantidad"), r.Cantidad},
             {QStringLiteral("producto"), r.Nombre},
             {QStringLiteral("fecha"), ahora},
             {QStringLiteral("usuario"), ctx_.ConfUsuario},
             {QStringLiteral("idprod"), l.codigo},
             {QStringLiteral("cliente"), cliente.toInt()}});
        // Such a line still lowers its pending amount and appears on the voucher; only the stock
        // movement is skipped.
        if (!l.mueve || l.codigo <= 0)
            continue;
        TProducto p(ctx_);
        if (!p.SelProductoParaGuardarVenta(QString::number(l.codigo))) {
            platform::logWarning(
                QStringLiteral("EntregaMercancia"),
                QStringLiteral("producto %1 ya no existe; no se movió existencia").arg(l.codigo));
            // The delivery goes on without touching stock, because the goods are handed over even
            // if the product's record is gone.
            continue;
        }
        marcar("Existencia");
        // A line sold at a negative price was goods coming back.
        p.ModExistencia(QVVenta, l.almacen, l.precio < 0 ? r.Cantidad : -r.Cantidad, nota);
    }
    // Still inside the document: the work is complete, but control has yet to return to
    // enDocumento.
    marcar("Commit");
}

// ---- History and the voucher ---------------------------------------------------------------------

void TEntregaMercancia::CargarComprobantes(TModeloFilas& modelo, std::optional<int> nota,
                                           std::optional<int> dias) const {
    // The note takes precedence: when both filters are given, `dias` is ignored.
    if (nota) {
        modelo.Cargar(
            ctx_.cnn,
            QStringLiteral("SELECT * FROM Tbl_App_SaldosEntregaMercancia WHERE Nota = :nota ORDER BY "
                           "Fecha DESC, Id DESC"),
            {{QStringLiteral("nota"), *nota}});
    } else if (dias) {
        // Counts back from the current moment, not from midnight: 1 day at 15:00 starts at 15:00
        // yesterday.
        modelo.Cargar(
            ctx_.cnn,
            QStringLiteral("SELECT * FROM Tbl_App_SaldosEntregaMercancia WHERE Fecha >= :desde ORDER BY "
                           "Fecha DESC, Id DESC"),
            {{QStringLiteral("desde"), platform::Clock::now().addDays(-*dias)}});
    } else {
        modelo.Cargar(
            ctx_.cnn,
            QStringLiteral("SELECT * FROM Tbl_App_SaldosEntregaMercancia ORDER BY Fecha DESC, Id DESC"));
    }
}

void TEntregaMercancia::CargarRenglones(TModeloFilas& modelo, int comprobante) const {
    modelo.Cargar(
        ctx_.cnn,
        QStringLiteral("SELECT Id, Saldo, KardexId, Cantidad, SUBSTR(Producto, 1, 250) AS Producto, Fecha, "
                       "Usuario, IdProd, Cliente FROM Tbl_App_KardexEntregaMercancia WHERE Saldo = :saldo "
                       "ORDER BY Id"),
        {{QStringLiteral("saldo"), comprobante}});
}

// MAX over an empty table is null, which toInt turns into 0, so 0 means there are no vouchers.
int TEntregaMercancia::UltimoComprobante() const {
    return scalar(ctx_.cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosEntregaMercancia")).toInt();
}

// The dataset names are the ones the template binds to, so renaming one here requires the same
// change there. Lines whose customer is not found still appear, with the customer's fields empty.
ReportData TEntregaMercancia::DatosComprobante(int comprobante) const {
    ReportData d;
    QSqlQuery q =
        exec(ctx_.cnn, QString::fromUtf8(kComprobanteEntrega), {{QStringLiteral("id"), comprobante}});
    d.setDataset(QStringLiteral("DSComprobanteentrega"), Dataset::fromQuery(q));
    QSqlQuery t = exec(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos"));
    d.setDataset(QStringLiteral("FDDatosPrincipal"), Dataset::fromQuery(t));
    return d;
}

void TEntregaMercancia::ImprimirComprobante(int comprobante) const {
    TImpresion(ctx_).Previsualizar(QStringLiteral("ComprobanteEntrega"), DatosComprobante(comprobante));
}

QString TEntregaMercancia::RutaPlantilla() const {
    return TImpresion(ctx_).RutaPlantilla(QStringLiteral("ComprobanteEntrega"));
}
