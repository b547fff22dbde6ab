/*
 * Works out a cash cut for one cashier's open shift or for a calendar day, compares it with the
 * money declared, prints it and closes the shift on request. ProcesarCorte drives it:
 * GuardarDeclarado stores the declared amounts, Calcular reads them back with the sales,
 * withdrawals, credits and layaway payments, and the result feeds both the report and the closing.
 * That result also carries the Ids of the rows counted and the accumulated cash read with them.
 * CerrarTurno works from those, so rows saved after the calculation stay open for the next cut.
 */
#include "cash/CorteDeCaja.h"

#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Dialogs.h"
#include "sales/LineasVenta.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"

#include <QSqlRecord>
#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// The tables whose rows a shift cut counts and closes.
const char* const kTablasTurno[] = {
    "Tbl_App_Saldos",        "Tbl_App_CorteDeCaja",      "Tbl_App_KardexRetiros",        "Tbl_App_Credito",
    "Tbl_App_KardexCredito", "Tbl_App_SaldosCanceladas", "Tbl_App_SaldosPagosApartados", "Tbl_App_Kardex"};

// Ids per closing statement; each one is a bound parameter.
constexpr int kLote = 500;

// Year-month-day text, the form in which column Dia is both written and compared. A different
// format in one place would make the upserts and lookups by day miss each other.
QString dia(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// An SQL null counts as zero, so a sum over no rows or an amount never filled in does not disturb
// the arithmetic.
double numero(const QVariant& v) {
    return isNull(v) ? 0.0 : v.toDouble();
}

// The period's condition on a table: the calendar day (and the cashier unless "Todos") or the
// cashier's open rows.
struct Filtro {
    // A bare condition without WHERE, its values as named placeholders held in `params`; the two
    // must be passed to the query together.
    QString sql;
    Params params;
};

// `alias` carries its own dot ("R.") or is empty, because it is glued straight onto the column
// names. Usuario 0 stands for every cashier and is meaningful only for a day, which is why
// Calcular rejects it for a shift.
Filtro filtro(const TParametrosCorte& p, const QString& alias, const QString& columnaFecha,
              bool conUsuario = true) {
    Filtro f;
    // A shift ignores the date column and `conUsuario`: its rows are those not closed yet,
    // whatever their day, so a shift that runs past midnight is counted whole.
    if (p.PorTurno) {
        f.sql = alias + QStringLiteral("Usuario = :usuario AND ") + alias + QStringLiteral("Corte = FALSE");
        f.params.insert(QStringLiteral("usuario"), p.Usuario);
        return f;
    }
    // Half-open range: a sale a fraction of a second before midnight belongs to this day and one
    // at midnight exactly to the next, with no gap or overlap between consecutive days.
    f.sql = alias + columnaFecha + QStringLiteral(" >= :desde AND ") + alias + columnaFecha +
            QStringLiteral(" < :hasta");
    f.params.insert(QStringLiteral("desde"), p.Dia.startOfDay());
    f.params.insert(QStringLiteral("hasta"), p.Dia.addDays(1).startOfDay());
    if (conUsuario && p.Usuario != 0) {
        f.sql += QStringLiteral(" AND ") + alias + QStringLiteral("Usuario = :usuario");
        f.params.insert(QStringLiteral("usuario"), p.Usuario);
    }
    return f;
}

Dataset consultaCorte(Connection& cnn, const QString& sql, const Params& p = {}) {
    QSqlQuery q = exec(cnn, sql, p);
    return Dataset::fromQuery(q);
}

// Adds a column over all the rows. A column that is not in the dataset gives 0 instead of an
// error, so a renamed field in a query would silently zero its figure.
double suma(const Dataset& d, const QString& campo) {
    double s = 0;
    const int c = d.fieldIndex(campo);
    if (c < 0)
        return 0;
    for (int r = 0; r < d.rowCount(); ++r)
        s += numero(d.value(r, c));
    return s;
}

// Reads the field from the first row only, or 0 without rows, so with several rows the query's
// ORDER BY decides which one counts.
double primero(const Dataset& d, const QString& campo) {
    return d.rowCount() > 0 ? numero(d.value(0, campo)) : 0.0;
}

// Appends the Ids of a comma-separated list, keeping `ids` in order: a group's list mostly comes
// in order already, so merging it in costs one pass where sorting all of them again cost more
// than every other step of the cut.
void agregarIds(std::vector<qint64>& ids, QStringView lista) {
    // Kept as an offset, not an iterator: push_back below may reallocate the vector and would
    // invalidate an iterator taken here.
    const auto previos = static_cast<std::ptrdiff_t>(ids.size());
    qint64 n = 0;
    bool hay = false, negativo = false;
    // Parses by hand, one character at a time: anything that is not a comma or a minus sign is
    // taken as a digit, so the list must come without spaces. An empty list appends nothing, and
    // so does an empty item between two commas.
    for (const QChar c : lista) {
        if (c == u',') {
            if (hay)
                ids.push_back(negativo ? -n : n);
            n = 0;
            hay = negativo = false;
        } else if (c == u'-') {
            negativo = true;
        } else {
            n = n * 10 + (c.unicode() - u'0');
            hay = true;
        }
    }
    // The last Id has no comma after it, so it is appended here.
    if (hay)
        ids.push_back(negativo ? -n : n);
    // Both halves must be sorted before inplace_merge. With 3,7 already held and "9,5" arriving,
    // the new part is sorted to 5,9 and the merge leaves 3,5,7,9.
    const auto inicio = ids.begin() + previos;
    if (!std::is_sorted(inicio, ids.end()))
        std::sort(inicio, ids.end());
    std::inplace_merge(ids.begin(), inicio, ids.end());
}

// A breakdown's row: the rate as read, and its sums (empty while every value summed is).
struct TasaCorte {
    QVariant tasa;
    std::optional<double> venta, impuesto;
};

// Nulls are skipped as SQL's SUM does: null, 5, null, 3 gives 8, while nulls alone leave the total
// empty instead of turning it into 0.
void sumarCorte(std::optional<double>& a, const QVariant& v) {
    if (!isNull(v))
        a = a.value_or(0.0) + v.toDouble();
}

// An empty total goes back to the report as null, not as 0.
QVariant valorCorte(const std::optional<double>& a) {
    return a ? QVariant(*a) : QVariant();
}

// The rates in the engine's order of "ORDER BY <rate>": ascending, empty first on SQLite and last
// on the server.
Dataset tasasCorte(std::vector<TasaCorte> t, bool nulosAlFinal, const QStringList& campos) {
    // When exactly one rate is null, it goes first unless `nulosAlFinal`. Two nulls compare as
    // equal, which the sort needs for a consistent order.
    std::stable_sort(t.begin(), t.end(), [nulosAlFinal](const TasaCorte& a, const TasaCorte& b) {
        const bool na = isNull(a.tasa), nb = isNull(b.tasa);
        if (na || nb)
            return na != nb && (na != nulosAlFinal);
        return a.tasa.toDouble() < b.tasa.toDouble();
    });
    // Values are added by position, so `campos` must name the rate, the sale and the tax in that
    // order.
    Dataset r(campos);
    for (const TasaCorte& x : t)
        r.addRow({x.tasa, valorCorte(x.venta), valorCorte(x.impuesto)});
    return r;
}

// "DSDesgloceIVA" and "DSDesgloceIEPS" from one statement grouped by both rates (an excluded
// section gets its single row of zeros); on a shift on the server, the Ids of every line read,
// aggregated per group so the lines' rows are visited once. SQLite reads the Ids from the
// cashier's index alone, which costs less than aggregating them.
std::optional<std::vector<qint64>> desgloseCorte(Connection& cnn, const Filtro& f, const TParametrosCorte& p,
                                                 ReportData& d) {
    const QStringList camposIva{QStringLiteral("IVA"), QStringLiteral("venta"),
                                QStringLiteral("totaldesiva")};
    const QStringList camposIeps{QStringLiteral("IEPS"), QStringLiteral("venta"),
                                 QStringLiteral("totaldesieps")};
    // Stays without a value when the Ids were not gathered here, which tells Calcular to read them
    // with its own query. An empty vector means something else: they were gathered and there were
    // none.
    std::optional<std::vector<qint64>> ids;
    if (p.PorTurno && cnn.dialect().groupsByHashing())
        ids.emplace();
    std::vector<TasaCorte> iva, ieps;
    // With both breakdowns excluded the lines are still read if their Ids are needed; otherwise
    // the closing would have no lines to mark.
    const bool leer = !p.SinIva || !p.SinIeps || ids;
    if (leer) {
        // NULL keeps the statement at six columns when no Ids are wanted, so the positions read
        // below hold in both cases.
        const QString lista =
            ids ? cnn.dialect().textAggregate(QStringLiteral("Id")) : QStringLiteral("NULL");
        // What each line charged as stored: a line sold by amount is not its price times its quantity.
        QSqlQuery q = exec(cnn,
                           QStringLiteral("SELECT IVA, IEPS, SUM(") + ImporteSinImpuestos({}) +
                               QStringLiteral("), SUM(TotalIVA), SUM(TotalIEPS), ") + lista +
                               QStringLiteral(" FROM Tbl_App_Kardex WHERE ") + f.sql +
                               QStringLiteral(" GROUP BY IVA, IEPS"),
                           f.params);
        // Finds the row of a rate or adds it, with null as a rate of its own. The reference
        // returned is good only until the next addition to the same vector; the loop below may
        // hold two at once because they belong to different vectors.
        const auto tasa = [](std::vector<TasaCorte>& t, const QVariant& v) -> TasaCorte& {
            for (TasaCorte& x : t)
                if (isNull(x.tasa) ? isNull(v) : !isNull(v) && x.tasa.toDouble() == v.toDouble())
                    return x;
            t.push_back({v, {}, {}});
            return t.back();
        };
        // Each group is added once to its IVA rate and once to its IEPS rate. For example, groups
        // (16, 0) selling 100 and (16, 8) selling 50 give one IVA row of 150 and two IEPS rows of
        // 100 and 50. Each breakdown therefore covers the whole sale, and the two must not be
        // added together.
        while (q.next()) {
            TasaCorte& a = tasa(iva, q.value(0));
            sumarCorte(a.venta, q.value(2));
            sumarCorte(a.impuesto, q.value(3));
            TasaCorte& b = tasa(ieps, q.value(1));
            sumarCorte(b.venta, q.value(2));
            sumarCorte(b.impuesto, q.value(4));
            if (ids)
                agregarIds(*ids, q.value(5).toString());
        }
        d.setDataset(QStringLiteral("DSDesgloceIVA"),
                     tasasCorte(iva, cnn.dialect().nullsSortLast(), camposIva));
        d.setDataset(QStringLiteral("DSDesgloceIEPS"),
                     tasasCorte(ieps, cnn.dialect().nullsSortLast(), camposIeps));
    }
    // Comes after the real breakdown so that it replaces it: the lines may have been read only for
    // the other tax or for their Ids.
    if (p.SinIva || !leer)
        d.setDataset(QStringLiteral("DSDesgloceIVA"), Dataset(camposIva, {{0.0, 0.0, 0.0}}));
    if (p.SinIeps || !leer)
        d.setDataset(QStringLiteral("DSDesgloceIEPS"), Dataset(camposIeps, {{0.0, 0.0, 0.0}}));
    return ids;
}

} // namespace

// Without a row for that cashier and day, the default TFilaCorte is returned.
TFilaCorte TCorteDeCaja::Fila(int usuario, const QDate& d) const {
    TFilaCorte f;
    const auto r =
        first(ctx_.cnn,
              QStringLiteral("SELECT Fecha, SaldoInicial, Efectivo, Tarjeta, Cheques, Dolares, "
                             "TipoDeCambio, Procesado, Corte FROM Tbl_App_CorteDeCaja WHERE Usuario = "
                             ":usuario AND Dia = :dia"),
              {{QStringLiteral("usuario"), usuario}, {QStringLiteral("dia"), dia(d)}});
    if (!r)
        return f;
    f.Fecha = r->value(0).toDateTime();
    f.Declarado = {numero(r->value(1)), numero(r->value(2)), numero(r->value(3)), numero(r->value(4)),
                   numero(r->value(5))};
    f.TipoDeCambio = numero(r->value(6));
    // Corte is looked at first because closing sets it and leaves Procesado true; the other way
    // round, a closed cut would show as merely processed.
    f.Estado = r->value(8).toBool()   ? TEstadoCorte::Cerrado
               : r->value(7).toBool() ? TEstadoCorte::Procesado
                                      : TEstadoCorte::Abierto;
    return f;
}

// There is one row per cashier and day, so registering the fund again replaces it, sets the
// declared amounts back to zero and returns the row to open. Fecha is not in the update and keeps
// the value of the first insert.
void TCorteDeCaja::RegistrarFondo(int usuario, const QDateTime& fecha, double saldoInicial) {
    exec(ctx_.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_CorteDeCaja (Fecha, Dia, Usuario, SaldoInicial, Efectivo, Tarjeta, "
             "Cheques, Dolares, TipoDeCambio, Corte, Procesado) VALUES (:fecha, :dia, :usuario, :saldo, "
             "0, 0, 0, 0, 0, FALSE, FALSE) ON CONFLICT (Usuario, Dia) DO UPDATE SET SaldoInicial = "
             "excluded.SaldoInicial, Efectivo = 0, Tarjeta = 0, Cheques = 0, Dolares = 0, "
             "TipoDeCambio = 0, Corte = FALSE, Procesado = FALSE"),
         {{QStringLiteral("fecha"), fecha},
          {QStringLiteral("dia"), dia(fecha.date())},
          {QStringLiteral("usuario"), usuario},
          {QStringLiteral("saldo"), saldoInicial}});
}

// Uses the same row as RegistrarFondo and marks it processed but not closed, even if it had been
// closed before. The exchange rate in force is stored with the amounts, and Calcular takes it from
// the row, so a later change of the setting does not alter this cut's dollars.
void TCorteDeCaja::GuardarDeclarado(int usuario, const QDateTime& fecha, const TDeclaradoCorte& d) {
    exec(ctx_.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_CorteDeCaja (Fecha, Dia, Usuario, SaldoInicial, Efectivo, Tarjeta, "
             "Cheques, Dolares, TipoDeCambio, Corte, Procesado) VALUES (:fecha, :dia, :usuario, :saldo, "
             ":efectivo, :tarjeta, :cheques, :dolares, :tc, FALSE, TRUE) ON CONFLICT (Usuario, Dia) DO "
             "UPDATE SET SaldoInicial = excluded.SaldoInicial, Efectivo = excluded.Efectivo, Tarjeta = "
             "excluded.Tarjeta, Cheques = excluded.Cheques, Dolares = excluded.Dolares, TipoDeCambio = "
             "excluded.TipoDeCambio, Corte = FALSE, Procesado = TRUE"),
         {{QStringLiteral("fecha"), fecha},
          {QStringLiteral("dia"), dia(fecha.date())},
          {QStringLiteral("usuario"), usuario},
          {QStringLiteral("saldo"), d.SaldoInicial},
          {QStringLiteral("efectivo"), d.Efectivo},
          {QStringLiteral("tarjeta"), d.Tarjeta},
          {QStringLiteral("cheques"), d.Cheques},
          {QStringLiteral("dolares"), d.Dolares},
          {QStringLiteral("tc"), ctx_.ConfTipoCambio}});
}

// Reads everything first, in one transaction, and does the arithmetic after it ends. The result
// holds the report's datasets, the figures, the Ids counted per table (shift only) and the
// accumulated cash per cashier.
TResultadoCorte TCorteDeCaja::Calcular(const TParametrosCorte& p) const {
    // User 0 would be taken literally by the shift's condition, Usuario = 0, and not as all the
    // cashiers.
    if (p.PorTurno && p.Usuario == 0)
        throw std::invalid_argument("el corte por turno es de un cajero");
    Connection& cnn = ctx_.cnn;
    TResultadoCorte res;
    res.Parametros = p;
    TFigurasCorte& g = res.Figuras;
    ReportData& d = res.Datos;
    // One transaction, so the figures, the counted rows and the accumulated cash are the same
    // rows; it writes nothing. SQLite's transaction already is one snapshot; on the server every
    // statement would see the sales committed by then: one snapshot for all.
    Transaction lectura(cnn);
    // Only when this transaction is the outermost one: inside a caller's, the setting would apply
    // to the caller's work as well.
    if (const QString instantanea = cnn.dialect().snapshotReadOnly();
        !instantanea.isEmpty() && cnn.transactionDepth() == 1)
        exec(cnn, instantanea);
    const auto de = [&](const QString& alias, const QString& fecha = QStringLiteral("Fecha"),
                        bool usuario = true) { return filtro(p, alias, fecha, usuario); };

    Filtro f = de({});
    // A shift's notes, their range and their Ids are the same rows as its sales: on the server one
    // statement reads them all, where SQLite reads the range and the Ids from indexes alone.
    const bool notasConVentas = p.PorTurno && cnn.dialect().groupsByHashing();
    std::optional<Dataset> notas;
    Dataset ventas = consultaCorte(
        cnn,
        QStringLiteral(
            "SELECT Tipo, COALESCE(SUM(Total), 0) AS total1, COALESCE(SUM(EfectivoPagado), 0) AS "
            "efectivo1, COALESCE(SUM(Tarjeta), 0) AS tarjeta1, COALESCE(SUM(Cheque), 0) AS cheque1, "
            "COALESCE(SUM(Monedero), 0) AS monedero1, SUM(CASE WHEN Apartado = TRUE THEN Total END) "
            "AS apartados1") +
            (notasConVentas ? QStringLiteral(", MIN(Id) AS PrimerNota, MAX(Id) AS UltimaNota, ") +
                                  cnn.dialect().textAggregate(QStringLiteral("Id"))
                            : QString()) +
            QStringLiteral(" FROM Tbl_App_Saldos WHERE ") + f.sql +
            QStringLiteral(" GROUP BY Tipo ORDER BY Tipo"),
        f.params);
    // Splits the combined rows: the first seven columns are the sales figures the report expects,
    // followed by the lowest Id, the highest Id and the list of Ids. `kSumas` must follow any
    // change to the SELECT's columns.
    if (notasConVentas) {
        constexpr int kSumas = 7;
        Dataset sumas(ventas.fields().mid(0, kSumas));
        // Typed nulls, so that a shift without sales still yields a note range row, with both ends
        // empty.
        QVariant primera(QMetaType::fromType<int>()), ultima(QMetaType::fromType<int>());
        // Creates the entry even when there are no sales, which is how the loop over kTablasTurno
        // knows that this table has been read.
        std::vector<qint64>& ids = res.Contadas[QStringLiteral("Tbl_App_Saldos")];
        for (int r = 0; r < ventas.rowCount(); ++r) {
            QVariantList fila;
            for (int c = 0; c < kSumas; ++c)
                fila << ventas.value(r, c);
            sumas.addRow(fila);
            // Widens the range over the sale types: groups of 10 to 40 and 12 to 55 give notes 10
            // to 55.
            const QVariant a = ventas.value(r, kSumas), b = ventas.value(r, kSumas + 1);
            if (isNull(primera) || a.toLongLong() < primera.toLongLong())
                primera = a;
            if (isNull(ultima) || b.toLongLong() > ultima.toLongLong())
                ultima = b;
            agregarIds(ids, ventas.value(r, kSumas + 2).toString());
        }
        notas = Dataset(ventas.fields().mid(kSumas, 2), {{primera, ultima}});
        ventas = std::move(sumas);
    }
    // A period without sales still prints its figures, as zeros.
    if (ventas.rowCount() == 0) {
        QVariantList ceros{QStringLiteral("Venta")};
        for (int c = 1; c < ventas.fields().size(); ++c)
            ceros << 0.0;
        ventas.addRow(ceros);
    }
    d.setDataset(QStringLiteral("frxDBDataset2"), ventas);
    // The layaways' total from the same rows: empty while no layaway was read, as SUM gives.
    std::optional<double> apartados;
    for (int r = 0; r < ventas.rowCount(); ++r)
        sumarCorte(apartados, ventas.value(r, QStringLiteral("apartados1")));
    g.Total = primero(ventas, QStringLiteral("total1"));
    g.Efectivo = primero(ventas, QStringLiteral("efectivo1"));
    g.Tarjeta = primero(ventas, QStringLiteral("tarjeta1"));
    g.Cheque = primero(ventas, QStringLiteral("cheque1"));
    g.Monedero = primero(ventas, QStringLiteral("monedero1"));

    Dataset capturados;
    // A shift may have open rows of several days. The one of the cut's day goes first and then the
    // newest, because the figures come from the first row. For a day with all the cashiers the row
    // is the one stored under user 0, as ProcesarCorte saves it.
    if (p.PorTurno)
        capturados = consultaCorte(
            cnn,
            QStringLiteral("SELECT *, Efectivo + SaldoInicial AS totalefe FROM Tbl_App_CorteDeCaja "
                           "WHERE Usuario = :usuario AND Corte = FALSE ORDER BY CASE WHEN Dia = :dia THEN 0 "
                           "ELSE 1 END, Fecha DESC, Id DESC"),
            {{QStringLiteral("usuario"), p.Usuario}, {QStringLiteral("dia"), dia(p.Dia)}});
    else
        capturados = consultaCorte(
            cnn,
            QStringLiteral("SELECT *, Efectivo + SaldoInicial AS totalefe FROM Tbl_App_CorteDeCaja "
                           "WHERE Usuario = :usuario AND Dia = :dia"),
            {{QStringLiteral("usuario"), p.Usuario}, {QStringLiteral("dia"), dia(p.Dia)}});
    d.setDataset(QStringLiteral("FDCapturados"), capturados);
    g.Declarado = {
        primero(capturados, QStringLiteral("SaldoInicial")), primero(capturados, QStringLiteral("Efectivo")),
        primero(capturados, QStringLiteral("Tarjeta")), primero(capturados, QStringLiteral("Cheques")),
        primero(capturados, QStringLiteral("Dolares"))};
    g.TipoDeCambio = primero(capturados, QStringLiteral("TipoDeCambio"));

    f = de(QStringLiteral("R."));
    // The LEFT JOIN keeps withdrawals whose category no longer matches; an inner join would drop
    // them from the list and from the cash taken out.
    const Dataset retiros = consultaCorte(
        cnn,
        QStringLiteral(
            "SELECT R.Id, R.Fecha, R.Cantidad, R.Responsable, R.Motivo, R.Usuario, R.Corte, C.Id AS "
            "IdCategorias, C.Categoria FROM Tbl_App_KardexRetiros R LEFT JOIN Tbl_App_CategoriasFinanzas "
            "C ON C.Id = R.Motivo WHERE ") +
            f.sql + QStringLiteral(" ORDER BY R.Fecha, R.Id"),
        f.params);
    d.setDataset(QStringLiteral("FDRetiros"), retiros);
    g.Retirado = suma(retiros, QStringLiteral("Cantidad"));

    f = de(QStringLiteral("C."));
    const Dataset creditos = consultaCorte(
        cnn,
        QStringLiteral("SELECT C.*, L.* FROM Tbl_App_Credito C LEFT JOIN Tbl_App_Clientes L ON L.Id = "
                       "C.Cliente WHERE ") +
            f.sql + QStringLiteral(" ORDER BY C.Id"),
        f.params);
    d.setDataset(QStringLiteral("FDCreditos"), creditos);
    g.TotalCreditos = suma(creditos, QStringLiteral("Cantidad"));
    d.setDataset(QStringLiteral("FDTotalCredito"),
                 Dataset({QStringLiteral("totalcreditos")}, {{g.TotalCreditos}}));

    f = de(QStringLiteral("K."));
    const Dataset pagos = consultaCorte(
        cnn,
        QStringLiteral("SELECT K.*, L.* FROM Tbl_App_KardexCredito K LEFT JOIN Tbl_App_Clientes L ON L.Id = "
                       "K.Cliente WHERE ") +
            f.sql + QStringLiteral(" ORDER BY K.Id"),
        f.params);
    d.setDataset(QStringLiteral("FDPagos"), pagos);
    g.PagosCreditoEfectivo = suma(pagos, QStringLiteral("Efectivo"));
    g.PagosCreditoTarjeta = suma(pagos, QStringLiteral("Tarjeta"));
    g.PagosCreditoCheque = suma(pagos, QStringLiteral("Cheque"));
    d.setDataset(
        QStringLiteral("FDTotalesPagoCredito"),
        Dataset({QStringLiteral("totefectivo"), QStringLiteral("tottarjeta"), QStringLiteral("totcheque")},
                {{g.PagosCreditoEfectivo, g.PagosCreditoTarjeta, g.PagosCreditoCheque}}));

    // For a day, cancellations are chosen by when they were cancelled, not by the date of the
    // sale.
    f = de({}, QStringLiteral("FechaCancelacion"));
    d.setDataset(QStringLiteral("FdCancelaciones"),
                 consultaCorte(cnn,
                               QStringLiteral("SELECT * FROM Tbl_App_SaldosCanceladas WHERE ") + f.sql +
                                   QStringLiteral(" ORDER BY Id"),
                               f.params));
    // The returns of the sales counted here: their refund already lowered those sales.
    f = de(QStringLiteral("S."));
    // The condition falls on the sale, not on the return: on a day's cut, a return made today of
    // yesterday's sale is listed under yesterday.
    d.setDataset(
        QStringLiteral("FdDevoluciones"),
        consultaCorte(cnn,
                      QStringLiteral("SELECT D.Id, D.Saldo, D.Codigo, D.Nombre, D.Cantidad, D.Subtotal AS "
                                     "Total, D.Fecha FROM Tbl_App_KardexDevolucionesInv D JOIN "
                                     "Tbl_App_Saldos S ON S.Id = D.Saldo WHERE ") +
                          f.sql + QStringLiteral(" ORDER BY D.Id"),
                      f.params));

    d.setDataset(QStringLiteral("DSTotalApartados"),
                 Dataset({QStringLiteral("totalapartados")}, {{apartados.value_or(0.0)}}));
    g.TotalApartados = apartados.value_or(0.0);

    // Back to bare column names for the two readers that follow, the layaway payments and
    // desgloseCorte; both query a single table without an alias.
    f = de({});

    // A payment whose Cancelado is null counts as not cancelled. Without GROUP BY the query gives
    // one row even when there are no payments, with zeros.
    const Dataset pagosApartados = consultaCorte(
        cnn,
        QStringLiteral(
            "SELECT COALESCE(SUM(Efectivo), 0) AS totefectivo, COALESCE(SUM(Tarjeta), 0) AS "
            "tottarjeta, COALESCE(SUM(Cheque), 0) AS totcheque, COALESCE(SUM(Transferencia), 0) AS "
            "tottransferencia FROM Tbl_App_SaldosPagosApartados WHERE COALESCE(Cancelado, FALSE) = "
            "FALSE AND ") +
            f.sql,
        f.params);
    d.setDataset(QStringLiteral("DSSumaPagosApar"), pagosApartados);
    g.PagosApartadoEfectivo = primero(pagosApartados, QStringLiteral("totefectivo"));
    g.PagosApartadoTarjeta = primero(pagosApartados, QStringLiteral("tottarjeta"));
    g.PagosApartadoCheque = primero(pagosApartados, QStringLiteral("totcheque"));
    g.PagosApartadoTransferencia = primero(pagosApartados, QStringLiteral("tottransferencia"));

    if (p.SinNotas) {
        d.setDataset(QStringLiteral("DSNotas"),
                     Dataset({QStringLiteral("PrimerNota"), QStringLiteral("UltimaNota")}, {{0, 0}}));
    } else if (notas) {
        d.setDataset(QStringLiteral("DSNotas"), *notas);
    } else {
        // The day's note range covers every cashier. Over the bare key the server would walk its
        // index from the first note ever looking for the day; "Id + 0" leaves the date's index
        // to find the day's notes first.
        const Filtro n = de({}, QStringLiteral("Fecha"), false);
        d.setDataset(
            QStringLiteral("DSNotas"),
            consultaCorte(
                cnn,
                QStringLiteral(
                    "SELECT MIN(Id + 0) AS PrimerNota, MAX(Id + 0) AS UltimaNota FROM Tbl_App_Saldos "
                    "WHERE ") +
                    n.sql,
                n.params));
    }
    // The IVA and IEPS breakdowns and, on a shift, the Ids of the lines it counts: one pass over
    // the period's lines (the largest rows a cut reads), grouped by both rates.
    if (auto lineas = desgloseCorte(cnn, f, p, d))
        res.Contadas[QStringLiteral("Tbl_App_Kardex")] = std::move(*lineas);
    d.setDataset(QStringLiteral("frxDBDataset1"),
                 consultaCorte(cnn, QStringLiteral("SELECT * FROM View_App_Datos")));

    // Collects the open rows of the remaining tables, in the same snapshot as the figures.
    // Cancelled layaway payments are included although they add nothing to the sums, so they are
    // closed with the shift.
    if (p.PorTurno)
        for (const char* tabla : kTablasTurno) {
            // Tests that the entry exists, not that it has Ids: the sales and the lines may
            // already have been read and found empty.
            if (res.Contadas.count(QString::fromLatin1(tabla)))
                continue;
            QSqlQuery q = exec(cnn,
                               QStringLiteral("SELECT Id FROM %1 WHERE Usuario = :usuario AND Corte = FALSE")
                                   .arg(QString::fromLatin1(tabla)),
                               {{QStringLiteral("usuario"), p.Usuario}});
            auto& ids = res.Contadas[QString::fromLatin1(tabla)];
            while (q.next())
                ids.push_back(q.value(0).toLongLong());
            // A covering index hands them in its own order.
            std::sort(ids.begin(), ids.end());
        }
    // Kept as read, because the clearing later subtracts exactly these amounts. With user 0 there
    // is one entry for each cashier in the table.
    const QString acumulados =
        QStringLiteral("SELECT Usuario, CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado") +
        (p.Usuario == 0 ? QString() : QStringLiteral(" WHERE Usuario = :usuario"));
    for (const QSqlRecord& f :
         rows(cnn, acumulados, p.Usuario == 0 ? Params{} : Params{{QStringLiteral("usuario"), p.Usuario}}))
        res.Acumulado[f.value(0).toInt()] = numero(f.value(1));
    // Nothing was written, so a rollback is enough to end the snapshot.
    lectura.rollback();

    // Sales 1000, less 200 withdrawn, plus 150 of credit payments, a fund of 500 and 50 of layaway
    // payments make 1500 expected.
    g.EsperadoEfectivo =
        g.Efectivo - g.Retirado + g.PagosCreditoEfectivo + g.Declarado.SaldoInicial + g.PagosApartadoEfectivo;
    g.EsperadoTarjetas = g.Tarjeta + g.PagosCreditoTarjeta + g.PagosApartadoTarjeta;
    // Layaway payments by transfer have no line of their own in the cut and are counted with the
    // cheques.
    g.EsperadoCheques =
        g.Cheque + g.PagosCreditoCheque + g.PagosApartadoCheque + g.PagosApartadoTransferencia;
    // Declared minus expected, so a surplus is positive and a shortage negative. Against 1500
    // expected, 1400 in cash and 10 dollars at 18 make 1580, a difference of 80.
    g.DifEfectivo = g.Declarado.Efectivo + g.Declarado.Dolares * g.TipoDeCambio - g.EsperadoEfectivo;
    g.DifTarjetas = g.Declarado.Tarjeta - g.EsperadoTarjetas;
    g.DifCheques = g.Declarado.Cheques - g.EsperadoCheques;
    d.setVariable(QStringLiteral("difefectivo"), g.DifEfectivo);
    d.setVariable(QStringLiteral("diftarjetas"), g.DifTarjetas);
    d.setVariable(QStringLiteral("difcheques"), g.DifCheques);
    d.setVariable(QStringLiteral("totalefectivo"), g.EsperadoEfectivo);
    d.setVariable(QStringLiteral("totaltarjetas"), g.EsperadoTarjetas);
    d.setVariable(QStringLiteral("totalcheques"), g.EsperadoCheques);
    d.setVariable(QStringLiteral("Cajero"), p.Cajero);
    return res;
}

// Marking the rows and lowering the accumulated cash belong to the same unit of work. Marking
// twice changes nothing, but lowering twice would subtract the amount again, so the two must
// succeed or fail together.
void TCorteDeCaja::CerrarTurno(const TResultadoCorte& r) {
    enDocumento(ctx_.cnn, [&] { cerrarTurno(r); });
}

void TCorteDeCaja::cerrarTurno(const TResultadoCorte& r) {
    Connection& cnn = ctx_.cnn;
    // The keys go into the SQL text as table names, so Contadas may hold only names fixed in the
    // code, as Calcular fills it. Empty lists are skipped; they would also produce an invalid "IN
    // ()".
    for (const auto& [tabla, ids] : r.Contadas) {
        if (ids.empty())
            continue;
        // The server takes a table's Ids as one bound array: a long shift is one statement, not
        // one per block of Ids.
        if (cnn.dialect().bindsArrays()) {
            exec(cnn,
                 QStringLiteral("UPDATE %1 SET Corte = TRUE WHERE Corte = FALSE AND Id = ANY(CAST(:ids AS "
                                "BIGINT[]))")
                     .arg(tabla),
                 {{QStringLiteral("ids"), Dialect::idArray(ids)}});
            continue;
        }
        // Without arrays each Id takes a parameter, so they go in blocks: 1200 Ids make three
        // statements of 500, 500 and 200. The names restart at i0 in each block because each has
        // its own Params.
        for (size_t i = 0; i < ids.size(); i += kLote) {
            const size_t fin = std::min(ids.size(), i + kLote);
            QStringList marcas;
            Params p;
            for (size_t k = i; k < fin; ++k) {
                const QString nombre = QStringLiteral("i%1").arg(k - i);
                marcas << QStringLiteral(":") + nombre;
                p.insert(nombre, ids[k]);
            }
            exec(cnn,
                 QStringLiteral("UPDATE %1 SET Corte = TRUE WHERE Corte = FALSE AND Id IN (%2)")
                     .arg(tabla, marcas.join(u',')),
                 p);
        }
    }
    limpiarEfectivoAcumulado(r);
}

// If 350 was read and a sale then added 40, the row goes from 390 to 40. Rounding to two decimals
// removes the residue of subtracting floating-point amounts, which would otherwise build up from
// cut to cut.
void TCorteDeCaja::limpiarEfectivoAcumulado(const TResultadoCorte& r) {
    // Lowered by the amount read with the figures, never set: a sale saved since then keeps its
    // cash for the next cut.
    for (const auto& [usuario, cantidad] : r.Acumulado)
        exec(ctx_.cnn,
             QStringLiteral(
                 "UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = ROUND(CAST(CantidadAcumulada - "
                 ":cantidad AS NUMERIC), 2) WHERE Usuario = :usuario"),
             {{QStringLiteral("cantidad"), cantidad}, {QStringLiteral("usuario"), usuario}});
}

// For a cut that does not close its rows. It must not follow CerrarTurno with the same result,
// since the amounts would be subtracted a second time.
void TCorteDeCaja::LimpiarEfectivoAcumulado(const TResultadoCorte& r) {
    enDocumento(ctx_.cnn, [&] { limpiarEfectivoAcumulado(r); });
}

// Returns false only when saving or calculating fails. A report that cannot be printed, or a shift
// left open, still returns true, because the declared amounts are stored and the figures are
// available in `resultado`. For a day's cut `fecha` must fall on p.Dia: the declared row is saved
// under the first and looked up under the second.
bool TCorteDeCaja::ProcesarCorte(const TParametrosCorte& p, const QDateTime& fecha, const TDeclaradoCorte& dc,
                                 TResultadoCorte* resultado) {
    auto& dlg = platform::ui::dialogs();
    TResultadoCorte r;
    try {
        // Must come before Calcular, which reads the declared amounts and the exchange rate from
        // the table and not from `dc`.
        GuardarDeclarado(p.Usuario, fecha, dc);
        r = Calcular(p);
    } catch (const std::exception& e) {
        // Calcular can also throw std::invalid_argument, so the general exception is caught and
        // the database's own message is used when there is one.
        QString detalle = QString::fromUtf8(e.what());
        if (const auto* db = dynamic_cast<const DbError*>(&e))
            detalle = db->message();
        platform::logWarning(QStringLiteral("CorteDeCaja"), detalle);
        dlg.message(QStringLiteral("No se pudo procesar el corte de caja: ") + detalle,
                    platform::ui::Icon::Error);
        return false;
    }
    // Turns true only after CerrarTurno has returned; a refused question or a failed closing
    // leaves it false, and the accumulated cash is then lowered separately below.
    bool cerrado = false;
    // Asks only for a shift, since a day's cut has no counted Ids to close. Database errors are
    // handled here because the call may come from inside Imprimir, where the handler around the
    // printing catches only report errors.
    const auto cerrar = [&] {
        if (!p.PorTurno || !dlg.ask(QStringLiteral("Deseas cerrar este corte?")))
            return;
        try {
            CerrarTurno(r);
            cerrado = true;
        } catch (const DbError& e) {
            dlg.message(QStringLiteral("No se pudo cerrar el corte, no se guardó ningún cambio: ") +
                            e.message(),
                        platform::ui::Icon::Error);
        }
    };
    // The question about closing is tied to the output. With another Modo, or with Modo 1 and no
    // copies, nothing is output, the question is not asked and the shift stays open.
    TAjustesImpresion a = AjustesImpresion(ctx_, TDocumentoImpresion::Corte);
    try {
        if (a.Modo == 1 && a.Copias > 0)
            TImpresion(ctx_).Imprimir(QStringLiteral("CorteDeCaja"), a, r.Datos, [&](int) { cerrar(); });
        else if (a.Modo == 2) {
            // If this throws, `cerrar` is not reached, so a shift whose report failed here is not
            // closed.
            TImpresion(ctx_).Imprimir(QStringLiteral("CorteDeCaja"), a, r.Datos);
            cerrar();
        }
    } catch (const platform::report::ReportError& e) {
        dlg.message(e.message(), platform::ui::Icon::Error);
    }
    // A failure here is only logged: the cut is already calculated and its output attempted, so it
    // does not change what is returned.
    try {
        // A closed shift already cleared it with its rows.
        if (!cerrado)
            LimpiarEfectivoAcumulado(r);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("CorteDeCaja"), e.message());
    }
    // Moved out last, because the printing, `cerrar` and the clearing above all read `r`.
    if (resultado)
        *resultado = std::move(r);
    return true;
}
