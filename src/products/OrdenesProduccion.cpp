/*
 * Keeps production orders: a header with its product lines, the release that moves their stock,
 * and the materials needed according to the products' bills. Guardar() writes header and lines
 * together, Cargar() reads them back, and Liberar() marks the order once and passes the delivered
 * quantities to TProducto. A new order starts with Liberado false, an update leaves it alone and
 * Liberar() sets it. The lists, the release and the report data share the same line query.
 */
#include "products/OrdenesProduccion.h"

#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "products/Registro.h"
#include "shell/Contexto.h"

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// Multiplies each line's quantity by the amount one unit needs and adds up by material: 10 units
// needing 2 and 5 units needing 3 give 35. Products without a bill still yield a row through the
// LEFT JOIN, one for all of them, with null material and total. The CASE puts unnamed rows last,
// since databases differ on where nulls sort.
const char* const kOrdenesMateriales =
    "SELECT B.Material, MAX(B.NomMaterial) AS NomMaterial, SUM(A.Cantidad * B.Cantidad) AS TotalNecesitado "
    "FROM Tbl_App_KardexOrdenesDeProduccion A LEFT JOIN Tbl_App_MaterialesProductos B ON B.Producto = "
    "A.Producto "
    "WHERE A.Saldo = :orden GROUP BY B.Material "
    "ORDER BY CASE WHEN MAX(B.NomMaterial) IS NULL THEN 1 ELSE 0 END, MAX(B.NomMaterial)";

// Serves both the INSERT and the UPDATE of Guardar(), so a key here needs its placeholder in both.
// Liberado is not among them, which keeps a save from changing the release mark of a stored order.
Params ordenesEncabezado(const TOrdenProduccion& o) {
    return {{QStringLiteral("id"), o.Id},
            {QStringLiteral("inicio"), o.FechaInicio},
            {QStringLiteral("final"), o.FechaFinal},
            {QStringLiteral("recibido"), o.FechaRecibido},
            {QStringLiteral("lote"), o.Lote},
            {QStringLiteral("fabrico"), o.QuienFabrico},
            {QStringLiteral("cajafabrico"), o.NoCajaFabrico},
            {QStringLiteral("libero"), o.QuienLibero},
            {QStringLiteral("cajalibero"), o.NoCajaLibero},
            {QStringLiteral("recibio"), o.QuienRecibio},
            {QStringLiteral("resguardo"), o.EspecificacionesResguardo},
            {QStringLiteral("extras"), o.DatosExtras}};
}

} // namespace

qint64 TOrdenesProduccion::NumeroSiguiente(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    // Looks at the counter without advancing it, so the number is only a preview: another save can
    // take it before this order is stored.
    return scalar(cnn, QStringLiteral("SELECT COALESCE(OrdenesProduccion, 0) FROM Tbl_App_Consecutivos"))
        .toLongLong();
}

qint64 TOrdenesProduccion::Guardar(TContexto& ctx, TOrdenProduccion& orden) {
    Connection& cnn = ctx.cnn;
    // The work is done on a copy, so a failed save leaves the caller's order as it was, Id 0
    // included.
    TOrdenProduccion o;
    enDocumento(cnn, [&] {
        // Copied anew on each run: if the body is repeated, a new order must start from Id 0 again
        // and not take the UPDATE branch with a number that was rolled back.
        o = orden;
        if (o.Id == 0) {
            o.Id =
                nextCounter(cnn, QStringLiteral("Tbl_App_Consecutivos"), QStringLiteral("OrdenesProduccion"));
            o.Liberado = false;
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_SaldosOrdenesDeProduccion (Id, FechaInicio, FechaFinal, "
                     "FechaRecibido, Lote, QuienFabrico, NoCajaFabrico, QuienLibero, NoCajaLibero, "
                     "QuienRecibio, EspecificacionesResguardo, DatosExtras, Liberado) VALUES (:id, :inicio, "
                     ":final, :recibido, :lote, :fabrico, :cajafabrico, :libero, :cajalibero, :recibio, "
                     ":resguardo, :extras, FALSE)"),
                 ordenesEncabezado(o));
        } else {
            // Raises when the order no longer exists, before any line is replaced.
            registro::Actualizar(
                cnn,
                QStringLiteral(
                    "UPDATE Tbl_App_SaldosOrdenesDeProduccion SET FechaInicio = :inicio, FechaFinal = "
                    ":final, FechaRecibido = :recibido, Lote = :lote, QuienFabrico = :fabrico, "
                    "NoCajaFabrico = :cajafabrico, QuienLibero = :libero, NoCajaLibero = :cajalibero, "
                    "QuienRecibio = :recibio, EspecificacionesResguardo = :resguardo, DatosExtras = "
                    ":extras WHERE Id = :id"),
                ordenesEncabezado(o));
            // The lines are replaced whole, so their row Ids change with each save; they are
            // inserted in the order of Lineas, which ConsultaLineas() gives back by sorting on Id.
            exec(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexOrdenesDeProduccion WHERE Saldo = :saldo"),
                 {{QStringLiteral("saldo"), o.Id}});
        }
        for (const TLineaOrdenProduccion& l : o.Lineas)
            execCount(cnn,
                      QStringLiteral(
                          "INSERT INTO Tbl_App_KardexOrdenesDeProduccion (Saldo, Producto, NomProducto, "
                          "Cantidad, Conforme, Inconforme, Entregados) VALUES (:saldo, :producto, :nombre, "
                          ":cantidad, :conforme, :inconforme, :entregados)"),
                      {{QStringLiteral("saldo"), o.Id},
                       {QStringLiteral("producto"), l.Producto},
                       {QStringLiteral("nombre"), l.NomProducto},
                       {QStringLiteral("cantidad"), l.Cantidad},
                       {QStringLiteral("conforme"), l.Conforme},
                       {QStringLiteral("inconforme"), l.Inconforme},
                       {QStringLiteral("entregados"), l.Entregados}});
    });
    orden = o;
    return o.Id;
}

std::optional<TOrdenProduccion> TOrdenesProduccion::Cargar(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    const auto r =
        first(cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :id"),
              {{QStringLiteral("id"), Id}});
    if (!r)
        return std::nullopt;
    // Some drivers, SQLite's among them, give dates as text, which is parsed as ISO; a null gives
    // an invalid QDateTime.
    const auto fecha = [&r](const char* campo) {
        const QVariant v = r->value(QString::fromLatin1(campo));
        return v.typeId() == QMetaType::QString ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs)
                                                : v.toDateTime();
    };
    const auto texto = [&r](const char* campo) { return text(r->value(QString::fromLatin1(campo))); };
    TOrdenProduccion o;
    o.Id = Id;
    o.FechaInicio = fecha("FechaInicio");
    o.FechaFinal = fecha("FechaFinal");
    o.FechaRecibido = fecha("FechaRecibido");
    o.Lote = texto("Lote");
    o.QuienFabrico = texto("QuienFabrico");
    o.NoCajaFabrico = texto("NoCajaFabrico");
    o.QuienLibero = texto("QuienLibero");
    o.NoCajaLibero = texto("NoCajaLibero");
    o.QuienRecibio = texto("QuienRecibio");
    o.EspecificacionesResguardo = texto("EspecificacionesResguardo");
    o.DatosExtras = texto("DatosExtras");
    // A null reads as false, in line with the IS NOT TRUE test in Liberar().
    o.Liberado = r->value(QStringLiteral("Liberado")).toBool();
    for (const QSqlRecord& f : rows(cnn, ConsultaLineas(), {{QStringLiteral("orden"), Id}}))
        o.Lineas << TLineaOrdenProduccion{f.value(QStringLiteral("Producto")).toLongLong(),
                                          text(f.value(QStringLiteral("NomProducto"))),
                                          f.value(QStringLiteral("Cantidad")).toDouble(),
                                          f.value(QStringLiteral("Conforme")).toDouble(),
                                          f.value(QStringLiteral("Inconforme")).toDouble(),
                                          f.value(QStringLiteral("Entregados")).toDouble()};
    return o;
}

void TOrdenesProduccion::Borrar(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    enDocumento(cnn, [&] {
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexOrdenesDeProduccion WHERE Saldo = :id"),
             {{QStringLiteral("id"), Id}});
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :id"),
             {{QStringLiteral("id"), Id}});
    });
}

// Gives false, with no stock moved, when the order is already released or does not exist. A raised
// error undoes the mark together with the stock changes, so the order can still be released later.
bool TOrdenesProduccion::Liberar(TContexto& ctx, qint64 Id) {
    // One document like a sale: its stock rows taken in the order every document takes them, and
    // the whole of it written again when it meets another till's.
    return enDocumentoCon(ctx.cnn, [&] {
        // Claimed first: a second till waits here and then finds it released.
        if (execCount(
                ctx.cnn,
                QStringLiteral("UPDATE Tbl_App_SaldosOrdenesDeProduccion SET Liberado = TRUE WHERE Id = :id "
                               "AND Liberado IS NOT TRUE"),
                {{QStringLiteral("id"), Id}}) != 1)
            return false;
        const QList<QSqlRecord> lineas = rows(ctx.cnn, ConsultaLineas(), {{QStringLiteral("orden"), Id}});
        std::vector<std::pair<int, int>> filas;
        for (const QSqlRecord& f : lineas)
            if (f.value(QStringLiteral("Entregados")).toDouble() != 0)
                filas.emplace_back(f.value(QStringLiteral("Producto")).toInt(), 0);
        // Locks the rows before the first one changes. Taken line by line, an order listing
        // products 7 and 3 and a sale listing 3 and 7 could each hold what the other waits for.
        TExistencias::Bloquear(ctx.cnn, std::move(filas));
        for (const QSqlRecord& f : lineas) {
            const double entregados = f.value(QStringLiteral("Entregados")).toDouble();
            // Entregados decides, not Cantidad: with 10 ordered and 8 delivered, 8 go to
            // ModExistencia(). A line with none delivered is skipped, as in the locking above.
            if (entregados == 0)
                continue;
            TProducto p(ctx);
            const QString producto = f.value(QStringLiteral("Producto")).toString();
            // A deleted product does not stop the release: its line is logged and the others go
            // on.
            if (!p.SelProductoParaGuardarVenta(producto) || p.Id() == 0) {
                platform::logWarning(
                    QStringLiteral("OrdenesProduccion"),
                    QStringLiteral("orden %1: el producto %2 ya no existe").arg(Id).arg(producto));
                continue;
            }
            p.ModExistencia(QVVenta, 0, entregados, static_cast<int>(Id));
        }
        return true;
    });
}

// A null Material stands for lines whose product has no bill; the null total reads as 0.
QList<TMaterialNecesario> TOrdenesProduccion::Materiales(Connection& cnn, qint64 Id) {
    QList<TMaterialNecesario> r;
    for (const QSqlRecord& f :
         rows(cnn, QString::fromLatin1(kOrdenesMateriales), {{QStringLiteral("orden"), Id}}))
        r << TMaterialNecesario{isNull(f.value(0)) ? QVariant() : f.value(0), text(f.value(1)),
                                f.value(2).toDouble()};
    return r;
}

QString TOrdenesProduccion::ConsultaOrdenes() {
    return QStringLiteral("SELECT Id, Lote, FechaInicio, QuienFabrico, Liberado FROM "
                          "Tbl_App_SaldosOrdenesDeProduccion ORDER BY Id DESC");
}

// Whoever runs it must bind the order under the name orden.
QString TOrdenesProduccion::ConsultaLineas() {
    return QStringLiteral(
        "SELECT Id, Saldo, Producto, NomProducto, Cantidad, Conforme, Inconforme, Entregados "
        "FROM Tbl_App_KardexOrdenesDeProduccion WHERE Saldo = :orden ORDER BY Id");
}

ReportData TOrdenesProduccion::DatosHoja(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    ReportData d;
    const Params p{{QStringLiteral("orden"), Id}};
    // Each result read whole before the next statement runs: the server's driver keeps one.
    const auto dataset = [&](const char* nombre, const QString& sql) {
        QSqlQuery q = exec(cnn, sql, p);
        d.setDataset(QString::fromLatin1(nombre), Dataset::fromQuery(q));
    };
    // The three statements share p, so each one must name its parameter :orden.
    dataset("DSSaldosOrdenes",
            QStringLiteral("SELECT * FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :orden"));
    dataset("DsProductosOrdenes", ConsultaLineas());
    dataset("DSMateriales", QString::fromLatin1(kOrdenesMateriales));
    return d;
}

QList<QSqlRecord> TOrdenesProduccion::FilasOrdenes(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, ConsultaOrdenes());
}

// A null orden gives an empty list, since a comparison with NULL is never true in SQL.
QList<QSqlRecord> TOrdenesProduccion::FilasLineas(TContexto& ctx, const QVariant& orden) {
    return platform::db::rows(ctx.cnn, ConsultaLineas(), {{QStringLiteral("orden"), orden}});
}
