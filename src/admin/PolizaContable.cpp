/*
 * Turns the sales of a date range into the fixed-width text lines of an accounting voucher.
 * Generar walks the grouped sales in date order, adds them into one set of sums for cash and one
 * for credit, and at the end of each day writes the summary lines that kEntradasPoliza describes.
 * An account's id comes from its position in that table, and the default list, the shop's saved
 * accounts and Generar all rely on it. Reordering the table would therefore attach saved accounts
 * to other lines. Archivo turns the finished lines into bytes.
 */
#include "admin/PolizaContable.h"

#include "platform/core/Ansi.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QHash>
#include <array>

using namespace platform::db;

namespace {

// The day sums of one group (cash or credit).
enum SumaPoliza {
    SpTotal, // cash total (cash group only)
    SpVentasIVA,
    SpIVA,
    SpCostoIVA,
    SpVentasIEPS,
    SpIEPS,
    SpCostoIEPS,
    SpVentasExentas,
    SpCostoExento,
    SpSinMargenGravado,
    SpSinMargenNoGravado,
    // Stays last: its value, 11, is the number of sums and the size of SumasPoliza.
    // polizaNombreSuma has its names in this same order, so a new sum needs a name at the same
    // place.
    SpSumas
};
using SumasPoliza = std::array<double, SpSumas>;

struct LineaResumenPoliza {
    const char* cuenta; // the built-in account
    char lado;          // '1' or '0'
    SumaPoliza suma;
};

// A summary entry: written when `condicion` is above zero, one or two lines.
struct EntradaResumenPoliza {
    // Chooses which of the day's two sets of sums the entry reads, credit or cash.
    bool credito;
    SumaPoliza condicion;
    LineaResumenPoliza lineas[2];
    // With 1, the second slot is an empty filler whose cuenta is null, so loops over lineas must
    // stop here.
    int cuantas;
};

// The accounts are the shop's accounting firm's; the credit and cash groups differ on purpose
// where the firm asked (IEPS and the no-margin sales), and the X accounts are for the owner
// to fill in.
const EntradaResumenPoliza kEntradasPoliza[] = {
    {true, SpVentasIVA, {{"41010101", '1', SpVentasIVA}, {"21050100", '1', SpIVA}}, 2},
    {true, SpVentasIEPS, {{"41010100", '1', SpVentasIEPS}, {"21070100", '1', SpIEPS}}, 2},
    {true,
     SpSinMargenNoGravado,
     {{"41010200", '1', SpSinMargenNoGravado}, {"51050200", '0', SpSinMargenNoGravado}},
     2},
    {true, SpVentasExentas, {{"41010200", '1', SpVentasExentas}, {}}, 1},
    {true, SpCostoIVA, {{"51050100", '0', SpCostoIVA}, {}}, 1},
    {true, SpCostoIEPS, {{"41010400", '0', SpCostoIEPS}, {}}, 1},
    {true, SpCostoExento, {{"51050200", '0', SpCostoExento}, {}}, 1},
    {true, SpSinMargenGravado, {{"51050100", '0', SpSinMargenGravado}, {}}, 1},
    {true, SpSinMargenNoGravado, {{"51050100", '0', SpSinMargenNoGravado}, {}}, 1},
    {true, SpCostoIVA, {{"11030100", '1', SpCostoIVA}, {"21070100", '1', SpCostoIEPS}}, 2},
    {true, SpCostoExento, {{"11030200", '1', SpCostoExento}, {}}, 1},
    {true, SpSinMargenGravado, {{"11030100", '1', SpSinMargenGravado}, {}}, 1},
    {true, SpSinMargenNoGravado, {{"11030100", '1', SpSinMargenNoGravado}, {}}, 1},
    {false, SpTotal, {{"11020200", '0', SpTotal}, {}}, 1},
    {false, SpVentasIVA, {{"41010101", '1', SpVentasIVA}, {"21050100", '1', SpIVA}}, 2},
    {false, SpVentasIEPS, {{"XXXXXXXX", '1', SpVentasIEPS}, {"XXXXXXX", '1', SpIEPS}}, 2},
    {false,
     SpSinMargenNoGravado,
     {{"41010200", '1', SpSinMargenNoGravado}, {"51050200", '0', SpSinMargenNoGravado}},
     2},
    {false, SpVentasExentas, {{"41010200", '1', SpVentasExentas}, {}}, 1},
    {false, SpCostoIVA, {{"51050100", '0', SpCostoIVA}, {}}, 1},
    {false, SpCostoIEPS, {{"XXXXXXX", '0', SpCostoIEPS}, {}}, 1},
    {false, SpCostoExento, {{"51050200", '0', SpCostoExento}, {}}, 1},
    {false, SpSinMargenGravado, {{"51050100", '0', SpSinMargenGravado}, {}}, 1},
    {false, SpSinMargenNoGravado, {{"51050200", '0', SpSinMargenNoGravado}, {}}, 1},
    {false, SpCostoIVA, {{"11030100", '1', SpCostoIVA}, {}}, 1},
    {false, SpCostoIEPS, {{"XXXXXXXX", '1', SpCostoIEPS}, {}}, 1},
    {false, SpCostoExento, {{"11030200", '1', SpCostoExento}, {}}, 1},
    {false, SpSinMargenGravado, {{"11030100", '1', SpSinMargenGravado}, {}}, 1},
    {false, SpSinMargenNoGravado, {{"11030200", '1', SpSinMargenNoGravado}, {}}, 1},
};

// The enum value is the index into the names, so SpSumas itself must not be passed.
QString polizaNombreSuma(SumaPoliza s) {
    static const char* const nombres[] = {
        "Total de contado",         "Ventas con IVA",          "IVA",
        "Costo de ventas con IVA",  "Ventas con IEPS",         "IEPS",
        "Costo de ventas con IEPS", "Ventas exentas",          "Costo de ventas exentas",
        "Costo sin margen con IVA", "Costo sin margen sin IVA"};
    return QString::fromUtf8(nombres[s]);
}

// A negative count gives no blanks. A text longer than its field is therefore written whole and
// pushes the later columns to the right.
QString polizaBlancos(qsizetype n) {
    return n > 0 ? QString(n, u' ') : QString();
}

QString polizaImporte(double v) {
    return FormatoMoneda(v).trimmed();
}

} // namespace

// Flattens the table into one editable account per line, built once. The id is entry * 10 + line,
// both counted from 1: the second line of the third entry is 3 * 10 + 1 + 1 = 32. With at most two
// lines per entry the ids do not clash.
const QList<TCuentaPoliza>& TPolizaContable::CuentasPorOmision() {
    static const QList<TCuentaPoliza> l = [] {
        QList<TCuentaPoliza> r;
        int n = 0;
        for (const EntradaResumenPoliza& e : kEntradasPoliza) {
            ++n;
            for (int i = 0; i < e.cuantas; ++i)
                r << TCuentaPoliza{n * 10 + i + 1,
                                   QStringLiteral("%1 %2: %3")
                                       .arg(e.credito ? QStringLiteral("Crédito") : QStringLiteral("Contado"))
                                       .arg(n)
                                       .arg(polizaNombreSuma(e.lineas[i].suma)),
                                   QString::fromLatin1(e.lineas[i].cuenta)};
        }
        return r;
    }();
    return l;
}

// Starts from the built-in list, so order, names and ids come from there and a saved row replaces
// only the account. Rows whose id is not in the list are ignored; an account saved as blank stays
// blank.
QList<TCuentaPoliza> TPolizaContable::Cuentas() {
    QHash<int, QString> propias;
    for (const QVariantList& f :
         rowValues(ctx_.cnn, QStringLiteral("SELECT Id, Cuenta FROM Tbl_App_CuentasPoliza ORDER BY Id")))
        propias.insert(f.at(0).toInt(), text(f.at(1)));
    QList<TCuentaPoliza> r = CuentasPorOmision();
    for (TCuentaPoliza& c : r)
        c.Cuenta = propias.value(c.Id, c.Cuenta);
    return r;
}

// Saves only what differs from the built-in accounts, so an untouched account keeps following the
// table if that changes. Ids missing from the given list keep the row they had.
void TPolizaContable::GuardarCuentas(const QList<TCuentaPoliza>& cuentas) {
    QHash<int, QString> omision;
    for (const TCuentaPoliza& c : CuentasPorOmision())
        omision.insert(c.Id, c.Cuenta);
    enDocumento(ctx_.cnn, [&] {
        for (const TCuentaPoliza& c : cuentas) {
            // An id outside the built-in list has no line to print on, so it is not stored.
            if (!omision.contains(c.Id))
                continue;
            const Params p{{QStringLiteral("id"), c.Id},
                           {QStringLiteral("cuenta"), c.Cuenta.trimmed().left(50)}};
            // Deleting first covers both cases: a changed account is replaced, and one set back to
            // its default ends up with no row.
            exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_CuentasPoliza WHERE Id = :id"),
                 {{QStringLiteral("id"), c.Id}});
            if (c.Cuenta.trimmed() != omision.value(c.Id))
                exec(ctx_.cnn,
                     QStringLiteral("INSERT INTO Tbl_App_CuentasPoliza (Id, Cuenta) VALUES (:id, :cuenta)"),
                     p);
        }
    });
}

QByteArray TPolizaContable::Archivo(const QStringList& lineas) {
    return platform::ansiLines(lineas);
}

// Returns the lines day by day: a P header, an M line for each credit row, then the summary. A
// range without sales gives an empty list.
QStringList TPolizaContable::Generar(const QDate& desde, const QDate& hasta,
                                     const std::function<void(int, int)>& avance) {
    QHash<int, QString> cuentas;
    for (const TCuentaPoliza& c : Cuentas())
        cuentas.insert(c.Id, c.Cuenta);
    // dateOf cuts the time off within the query, so sales at different hours of a day fall into
    // one group.
    const Dialect& d = ctx_.cnn.dialect();
    // One row per customer, payment kind and calendar day (the year included, so the same day
    // of two years stays two days).
    const QList<QVariantList> filas = rowValues(
        ctx_.cnn,
        "SELECT " + d.dateOf(QStringLiteral("MAX(A.Fecha)")) +
            " AS Dia, A.Cliente, SUM(A.Total) AS TotalConImpuestos, MAX(B.CodigoContable) AS CodContable, "
            "MAX(B.IdNomina) AS IdNom, MAX(B.CodigoSegmentoNegocio) AS CodSegmento, SUM(A.CostoNota) AS "
            "Costo, "
            "SUM(A.TotalIVA) AS IVA, SUM(A.TotalIEPS) AS IEPS, SUM(A.SubTotal) AS TotalSinImpuestos, "
            "A.Credito FROM View_App_SaldosConCosto A LEFT JOIN Tbl_App_Clientes B ON A.Cliente = B.Id "
            "WHERE A.Fecha >= :fecha1 AND A.Fecha <= :fecha2 AND A.Tipo = 'Venta' GROUP BY " +
            d.dateOf(QStringLiteral("A.Fecha")) +
            ", A.Cliente, A.Credito ORDER BY MAX(A.Fecha), A.Cliente, A.Credito",
        {{QStringLiteral("fecha1"), QDateTime(desde, QTime(0, 0, 0))},
         {QStringLiteral("fecha2"), QDateTime(hasta, QTime(23, 59, 59))}});

    const QString concepto = QStringLiteral("POL.CONS.ALMACEN ") + ctx_.ConfNombreEmpresa;
    QStringList out;
    SumasPoliza contado{}, credito{};
    int encabezado = 1;
    QDate dia;
    // Writes the summary of the day held in contado and credito. It does not reset them; the
    // caller does that.
    const auto resumen = [&] {
        int n = 0;
        for (const EntradaResumenPoliza& e : kEntradasPoliza) {
            // Counted before the check below so that skipped entries advance it too; n has to
            // match the numbering in CuentasPorOmision for the lookup to find the right account.
            ++n;
            const SumasPoliza& s = e.credito ? credito : contado;
            // Only this sum decides. Once it is above zero, all the entry's lines are written,
            // even one whose own sum is 0.
            if (!(s[e.condicion] > 0))
                continue;
            for (int i = 0; i < e.cuantas; ++i) {
                // The field is 45 columns wide: "M  41010101" has 11 characters and gets 34
                // blanks, so the side mark always follows at the same place unless the account is
                // too long.
                const QString campo = QStringLiteral("M  ") + cuentas.value(n * 10 + i + 1);
                const QString importe = polizaImporte(s[e.lineas[i].suma]);
                out << campo + polizaBlancos(45 - campo.size()) + QLatin1Char(e.lineas[i].lado) + u' ' +
                           importe + polizaBlancos(20 - importe.size()) + QStringLiteral(" 0 ") +
                           QStringLiteral("         0.0");
            }
        }
    };
    for (int i = 0; i < filas.size(); ++i) {
        const QVariantList& f = filas.at(i);
        const QDate fecha = f.at(0).toDate();
        // Comparing with the previous row is enough because the query sorts by the group's latest
        // time, which keeps the rows of a day together. On the first row dia is still invalid, so
        // no summary is written.
        if (fecha != dia) {
            if (dia.isValid()) {
                // The order counts: the finished day's summary goes out before its sums are zeroed
                // and before the next header.
                resumen();
                contado = {};
                credito = {};
            }
            dia = fecha;
            // The header number is right-aligned in four columns, so 7 becomes three blanks and a
            // 7. From 10000 on only the last four digits are kept.
            out << QStringLiteral("P  ") + fecha.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(" ") +
                       QStringLiteral("   3") + QStringLiteral("      ") +
                       QStringLiteral("%1").arg(encabezado, 4).right(4) + QStringLiteral(" 1") +
                       polizaBlancos(12) + concepto + polizaBlancos(101 - concepto.trimmed().size()) +
                       QStringLiteral("11 0 0");
            ++encabezado;
        }
        const double total = f.at(2).toDouble();
        const double costo = f.at(6).toDouble();
        const double iva = f.at(7).toDouble();
        const double ieps = f.at(8).toDouble();
        const double subtotal = f.at(9).toDouble();
        const bool esCredito = f.at(10).toBool();
        if (esCredito) {
            // The left join keeps sales whose customer has no record; their three codes arrive as
            // null.
            const QString cod = text(f.at(3));
            const QString idNom = text(f.at(4));
            const QString seg = text(f.at(5));
            const QString importe = polizaImporte(total);
            // idNom appears twice: without its first character near the start, and whole near the
            // end. seg is aligned to the right, with the blanks placed before it.
            out << QStringLiteral("M  ") + cod + polizaBlancos(29 - cod.trimmed().size()) +
                       QStringLiteral("   ") + idNom.mid(1) + polizaBlancos(10 - idNom.trimmed().size()) +
                       QStringLiteral(" 0 ") + importe + polizaBlancos(21 - importe.size()) +
                       QStringLiteral("0          ") + QStringLiteral("0.0") + polizaBlancos(18) + idNom +
                       polizaBlancos(98 - seg.size()) + seg;
        }
        SumasPoliza& s = esCredito ? credito : contado;
        // Cash sales are gathered into one total for the summary, while credit totals were already
        // written above, one line per row.
        if (!esCredito)
            s[SpTotal] += total;
        // Rounding keeps tiny differences from counting as margin: 100.00004 against 100 rounds to
        // 0 and goes to the no-margin sums. With total 116, IVA 16, subtotal 100 and cost 80, the
        // difference is 36, and 100, 16 and 80 go to the IVA sums.
        if (RedondeaDecimales(total - costo, 4) > 0) {
            if (iva > 0) {
                s[SpVentasIVA] += subtotal;
                s[SpIVA] += iva;
                s[SpCostoIVA] += costo;
            }
            if (ieps > 0) {
                s[SpVentasIEPS] += subtotal;
                s[SpIEPS] += ieps;
                s[SpCostoIEPS] += costo;
            }
            if (iva <= 0 && ieps <= 0) {
                s[SpVentasExentas] += subtotal;
                s[SpCostoExento] += costo;
            }
        } else if (iva > 0) {
            // Without margin only the cost is recorded, with no sale or tax, and IVA alone decides
            // which sum takes it.
            s[SpSinMargenGravado] += costo;
        } else if (iva == 0) {
            s[SpSinMargenNoGravado] += costo;
        }
        // The callback is optional, and calling an empty std::function would throw. It receives
        // the rows done, from 1 up to the total.
        if (avance)
            avance(i + 1, static_cast<int>(filas.size()));
    }
    // The loop writes a summary only when a new day begins, so the last day has to be closed here.
    if (dia.isValid())
        resumen();
    return out;
}
