#include "reports/RepVentas.h"

#include "reports/ConsultaReporte.h"
#include "sales/LineasVenta.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <vector>

using platform::db::Params;
using platform::report::Dataset;
using platform::report::ReportData;
using namespace reportes;

namespace {

struct TConsulta {
    QString filtros;
    Params params;
};

// Period, and the user and warehouse filters on the columns of `alias`.
TConsulta filtros(const TFiltroVentas& f, const QString& alias, bool conAlmacen) {
    TConsulta c{{}, ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta))};
    c.filtros = Filtro(alias + QStringLiteral("Usuario"), QStringLiteral("usuario"), f.Usuario, c.params);
    if (conAlmacen)
        c.filtros +=
            Filtro(alias + QStringLiteral("Almacen"), QStringLiteral("almacen"), f.Almacen, c.params);
    return c;
}

// A sum that stays empty until a value comes, and whole while every value is whole: what the
// engine's SUM would have given over the same rows.
class TSumaVentas {
public:
    void sumar(const QVariant& v) {
        if (platform::db::isNull(v))
            return;
        const bool entero = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ||
                            v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::UInt;
        if (vacia_) {
            vacia_ = false;
            entero_ = entero;
        } else if (!entero) {
            entero_ = false;
        }
        if (entero_)
            entera_ += v.toLongLong();
        real_ += v.toDouble();
    }
    bool vacia() const { return vacia_; }
    double real() const { return real_; }
    QVariant valor() const {
        if (vacia_)
            return {};
        return entero_ ? QVariant(entera_) : QVariant(real_);
    }

private:
    bool vacia_ = true;
    bool entero_ = true;
    qint64 entera_ = 0;
    double real_ = 0;
};

// The user and warehouse filters as " AND ..." conditions (empty when none is set), and as a
// yes/no column for a statement that reads the rows beyond them ("1" when none is set).
struct TFiltroFila {
    QString condicion;
    QString columna;
};

TFiltroFila ventasEnFiltro(const TFiltroVentas& f, Params& params) {
    TFiltroFila r;
    r.condicion = Filtro(QStringLiteral("Usuario"), QStringLiteral("usuario"), f.Usuario, params) +
                  Filtro(QStringLiteral("Almacen"), QStringLiteral("almacen"), f.Almacen, params);
    r.columna = r.condicion.isEmpty()
                    ? QStringLiteral("1")
                    : QStringLiteral("CASE WHEN 1 = 1") + r.condicion + QStringLiteral(" THEN 1 ELSE 0 END");
    return r;
}

// The period's sale lines: per product its amount and quantity (within the user and warehouse
// filters), with its family's total and that family's place by total and name, in the order of
// the top twenty; and, when asked for, the average quantity per note of every line.
void renglonesDelPeriodo(platform::db::Connection& cnn, const TFiltroVentas& f, ReportData& datos) {
    const bool porProducto = !f.ExcluirFamilia || !f.ExcluirTop;
    const bool promedio = !f.ExcluirPromedioProductos;
    Dataset familias({QStringLiteral("nombre"), QStringLiteral("total")});
    Dataset top({QStringLiteral("codigo"), QStringLiteral("producto"), QStringLiteral("total"),
                 QStringLiteral("Fam")});
    QVariant promedioNota;
    Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    const QString periodo = QStringLiteral(" FROM Tbl_App_Kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2 "
                                           "AND Tipo = 'Venta'");
    // The average counts every line of the period: the user and warehouse do not narrow it. The
    // server reads the lines once, by note from the note's index, which carries every column the
    // report reads: the notes' sums stream in order while the products' are hashed beside them.
    // SQLite groups by sorting, and its copy of the lines costs more than reading them a second
    // time from the date's index, which carries them too.
    const bool unaLectura = promedio && cnn.dialect().groupsByHashing();
    if (promedio && !unaLectura)
        promedioNota = platform::db::scalar(
            cnn,
            QStringLiteral("SELECT AVG(T.TotalProductos) FROM (SELECT SUM(Cantidad) AS TotalProductos") +
                periodo + QStringLiteral(" GROUP BY Saldo) T"),
            params);
    if (porProducto || unaLectura) {
        const TFiltroFila enFiltro = ventasEnFiltro(f, params);
        const QString porCodigo =
            unaLectura ? QStringLiteral("SELECT codigo, total, cantidad FROM A WHERE n = 1 AND f = 1")
                       : QStringLiteral(
                             "SELECT Codigo AS codigo, SUM(Subtotal) AS total, SUM(Cantidad) AS cantidad") +
                             periodo + enFiltro.condicion + QStringLiteral(" GROUP BY Codigo");
        // Each product with its family's total and that family's place by total and name (the
        // order of the families' dataset); `hay` tells a product from the empty row the average
        // alone leaves. A family's total adds its products by code, so no plan changes its last
        // digits and both engines rank families alike.
        const QString productos =
            QStringLiteral(
                "SELECT 1 AS hay, codigo, producto, familia, nombre, total, cantidad, ftotal, DENSE_RANK() "
                "OVER (ORDER BY ftotal DESC, nombre) AS puesto FROM (SELECT T.codigo, B.Nombre AS "
                "producto, B.Familia AS familia, F.Nombre AS nombre, T.total, T.cantidad, SUM(T.total) "
                "OVER (PARTITION BY B.Familia ORDER BY T.codigo NULLS FIRST ROWS BETWEEN UNBOUNDED "
                "PRECEDING AND UNBOUNDED FOLLOWING) AS ftotal FROM (") +
            porCodigo +
            QStringLiteral(
                ") T LEFT JOIN Tbl_App_Productos B ON B.Id = T.codigo LEFT JOIN Tbl_App_Familias F ON "
                "F.Id = B.Familia) V");
        // A: the notes' sums folded to their average (n = 0), beside each product's sums within
        // the filters or beyond them (n = 1).
        const QString sql =
            unaLectura
                ? QString(QStringLiteral(
                              "WITH A AS (SELECT n, CASE WHEN n = 1 THEN codigo END AS codigo, CASE WHEN n = "
                              "1 THEN f END AS f, AVG(cantidad) AS promedio, SUM(cantidad) AS cantidad, "
                              "SUM(total) AS total FROM (SELECT GROUPING(Saldo) AS n, Codigo AS codigo, f, "
                              "SUM(Cantidad) AS cantidad, SUM(Subtotal) AS total FROM (SELECT Saldo, "
                              "Codigo, Cantidad, Subtotal, ") +
                          enFiltro.columna + QStringLiteral(" AS f") + periodo +
                          QStringLiteral(
                              ") L GROUP BY GROUPING SETS ((Saldo), (Codigo, f))) G GROUP BY 1, 2, 3) "
                              "SELECT U.*, P.promedio FROM (SELECT MAX(promedio) AS promedio FROM A WHERE "
                              "n = 0) P LEFT JOIN (") +
                          productos + QStringLiteral(") U ON 1 = 1 ORDER BY U.cantidad DESC, U.codigo"))
                : productos + QStringLiteral(" ORDER BY cantidad DESC, codigo");
        QSqlQuery q = platform::db::exec(cnn, sql, params);
        struct Familia {
            qint64 puesto;
            int orden;
            QVariant nombre, total;
        };
        std::map<std::pair<bool, qint64>, Familia> porFamilia;
        int leidas = 0;
        while (q.next()) {
            if (unaLectura)
                promedioNota = q.value(9);
            if (platform::db::isNull(q.value(0)))
                continue;
            if (top.rowCount() < 20)
                top.addRow({q.value(1), q.value(2), q.value(6), q.value(3)});
            const QVariant familia = q.value(3);
            const std::pair<bool, qint64> clave{platform::db::isNull(familia), familia.toLongLong()};
            if (!porFamilia.count(clave))
                porFamilia[clave] = {
                    q.value(8).toLongLong(), leidas,
                    platform::db::isNull(q.value(4)) ? QVariant(QStringLiteral("")) : q.value(4), q.value(7)};
            ++leidas;
        }
        std::vector<const Familia*> orden;
        for (const auto& [clave, fam] : porFamilia)
            orden.push_back(&fam);
        std::sort(orden.begin(), orden.end(), [](const Familia* a, const Familia* b) {
            return a->puesto != b->puesto ? a->puesto < b->puesto : a->orden < b->orden;
        });
        for (const Familia* fam : orden)
            familias.addRow({fam->nombre, fam->total});
    }
    datos.setDataset(QStringLiteral("FDVentas"),
                     f.ExcluirFamilia
                         ? Dataset({QStringLiteral("nombre"), QStringLiteral("total")}, {{QString(), 0.0}})
                         : familias);
    datos.setDataset(QStringLiteral("FDTop20"),
                     f.ExcluirTop ? Dataset({QStringLiteral("codigo"), QStringLiteral("producto"),
                                             QStringLiteral("total"), QStringLiteral("Fam")},
                                            {{0, QString(), 0.0, 0}})
                                  : top);
    datos.setDataset(QStringLiteral("FDPRomedioProds"), Dataset({QStringLiteral("PromedioProductosPorNota")},
                                                                {{promedio ? promedioNota : QVariant(0)}}));
}

// The period's sale notes, read once grouped by day and medium (and by the user and warehouse
// filters, which narrow the days and the average but not the media): the days' sums and counts,
// the average note, and the count and amount per medium in the engine's order of the media.
void notasDelPeriodo(platform::db::Connection& cnn, const TFiltroVentas& f, ReportData& datos) {
    Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    const TFiltroFila filtro = ventasEnFiltro(f, params);
    // Without the media every row read is within the filters.
    const bool soloFiltradas = f.ExcluirMercadotecnia;
    const QString enFiltro = soloFiltradas ? QStringLiteral("1") : filtro.columna;
    const QString dia = cnn.dialect().dateOf(QStringLiteral("Fecha"));
    // Columns 4 on: the days' sums, in the order of the days' dataset from "venta".
    const QStringList sumas{QStringLiteral("Total"),    QStringLiteral("Tarjeta"),
                            QStringLiteral("Cheque"),   QStringLiteral("EfectivoPagado"),
                            QStringLiteral("Dolares"),  QStringLiteral("SubTotal"),
                            QStringLiteral("TotalIVA"), QStringLiteral("TotalIEPS"),
                            QStringLiteral("TotalISH"), QStringLiteral("Monedero")};
    QString sql = QStringLiteral("SELECT dia, medio, f, COUNT(Id) AS notas, COUNT(Total) AS contados");
    for (const QString& c : sumas)
        sql += QStringLiteral(", SUM(") + c + QStringLiteral(")");
    // The tax totals of a note stored without them come from its lines.
    QStringList columnas;
    for (const QString& c : sumas)
        columnas << (QStringList{QStringLiteral("SubTotal"), QStringLiteral("TotalIVA"),
                                 QStringLiteral("TotalIEPS"), QStringLiteral("TotalISH")}
                             .contains(c)
                         ? TotalDeNota(QStringLiteral("N"), c) + QStringLiteral(" AS ") + c
                         : c);
    sql +=
        QStringLiteral(" FROM (SELECT ") + dia + QStringLiteral(" AS dia, Mercadotecnia AS medio, ") +
        enFiltro + QStringLiteral(" AS f, Id, ") + columnas.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM Tbl_App_Saldos N WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta'") +
        (soloFiltradas ? filtro.condicion : QString()) +
        // The server cannot tell how many days a period's times fall on and, expecting a group
        // per note, sorts them all on disk; behind the fence it hashes the few groups there are.
        cnn.dialect().optimizerFence() +
        // A medium's groups by day: its sums add in the same order on both engines.
        QStringLiteral(") S GROUP BY dia, medio, f ORDER BY medio, dia, f");

    struct Dia {
        TSumaVentas notas;
        std::vector<TSumaVentas> sumas;
    };
    struct Medio {
        QVariant nombre;
        TSumaVentas notas, total;
    };
    std::map<QDate, Dia> dias;
    std::vector<Medio> medios;
    TSumaVentas total, contados;
    QSqlQuery q = platform::db::exec(cnn, sql, params);
    while (q.next()) {
        if (!f.ExcluirMercadotecnia && !platform::db::isNull(q.value(1))) {
            // The statement's order: a medium's groups come together.
            if (medios.empty() || medios.back().nombre != q.value(1))
                medios.push_back({q.value(1), {}, {}});
            medios.back().notas.sumar(q.value(3));
            medios.back().total.sumar(q.value(5));
        }
        if (q.value(2).toInt() != 1)
            continue;
        const QVariant v = q.value(0);
        const QDate fecha =
            v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
        Dia& d = dias[fecha];
        d.sumas.resize(sumas.size());
        d.notas.sumar(q.value(3));
        for (qsizetype i = 0; i < sumas.size(); ++i)
            d.sumas[i].sumar(q.value(5 + int(i)));
        total.sumar(q.value(5));
        contados.sumar(q.value(4));
    }

    Dataset porDia({QStringLiteral("dia"), QStringLiteral("mes"), QStringLiteral("ano"),
                    QStringLiteral("venta"), QStringLiteral("numeroclientes"), QStringLiteral("TotTarjeta"),
                    QStringLiteral("TotCheque"), QStringLiteral("TotEfectivo"), QStringLiteral("TotDolares"),
                    QStringLiteral("TotSubTotal"), QStringLiteral("TotIVA"), QStringLiteral("TotIEPS"),
                    QStringLiteral("TotISH"), QStringLiteral("TotMonedero")});
    Dataset cuenta({QStringLiteral("compras"), QStringLiteral("fecha2")});
    for (const auto& [fecha, d] : dias) {
        QVariantList fila{fecha.day(), fecha.month(), fecha.year(), d.sumas[0].valor(), d.notas.valor()};
        for (size_t i = 1; i < d.sumas.size(); ++i)
            fila << d.sumas[i].valor();
        porDia.addRow(fila);
        cuenta.addRow({d.notas.valor(), fecha.toString(QStringLiteral("dd/MM/yyyy"))});
    }
    datos.setDataset(QStringLiteral("FDVVentasDia"), porDia);
    datos.setDataset(QStringLiteral("FDPromedioClientes"), cuenta);
    // AVG(Total): the mean of the amounts there are, none without any.
    datos.setDataset(QStringLiteral("FDPromedioCliente"),
                     Dataset({QStringLiteral("promedio")},
                             {{total.vacia() ? QVariant() : QVariant(total.real() / contados.real())}}));
    Dataset cantidad({QStringLiteral("mercadotecnia"), QStringLiteral("totalventas")});
    Dataset importe({QStringLiteral("mercadotecnia"), QStringLiteral("totalventas")});
    for (const Medio& m : medios) {
        cantidad.addRow({m.nombre, m.notas.valor()});
        importe.addRow({m.nombre, m.total.valor()});
    }
    datos.setDataset(QStringLiteral("FDMercadotecnia"), cantidad);
    datos.setDataset(QStringLiteral("FDMercadotecniaxcantidad"), importe);
}

} // namespace

void DatosVentasGeneral(TContexto& ctx, const TFiltroVentas& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    renglonesDelPeriodo(cnn, f, datos);
    notasDelPeriodo(cnn, f, datos);
}

void DatosDesgloseIVA(TContexto& ctx, const TFiltroVentas& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const auto& d = cnn.dialect();
    TConsulta c = filtros(f, {}, false);
    datos.setDataset(
        QStringLiteral("DSDesglose"),
        Consultar(cnn,
                  QStringLiteral("SELECT ") + DiaMesAno(d, QStringLiteral("Fecha")) +
                      QStringLiteral(", IVA, SUM(") + ImporteSinImpuestos({}) +
                      QStringLiteral(") AS venta, SUM(TotalIVA) AS totaldesiva FROM Tbl_App_Kardex WHERE "
                                     "Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = "
                                     "'Venta'") +
                      c.filtros + QStringLiteral(" GROUP BY IVA, ") +
                      PartesDelDia(d, QStringLiteral("Fecha")) +
                      QStringLiteral(" ORDER BY ano, mes, dia, IVA"),
                  c.params));
}

void DatosIVAPorProducto(TContexto& ctx, const TFiltroVentas& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    TConsulta c = filtros(f, {}, false);
    datos.setDataset(
        QStringLiteral("DSIVAPorP"),
        Consultar(
            cnn,
            QStringLiteral("SELECT Codigo, Nombre AS Producto, AVG(Precio) AS PrecioPromedio, "
                           "SUM(Cantidad) AS CantidadTotal, SUM(") +
                ImporteSinImpuestos({}) +
                QStringLiteral(") AS SumaSubtotal, "
                               "SUM(TotalIVA) AS SumaIVA, SUM(TotalIEPS) AS SumaIEPS, SUM(Subtotal) AS "
                               "SumaImporte FROM Tbl_App_Kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND "
                               "Tipo = 'Venta'") +
                c.filtros + QStringLiteral(" GROUP BY Codigo, Nombre ORDER BY Nombre, Codigo"),
            c.params));
}
