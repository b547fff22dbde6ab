/*
 * Gathers monthly business figures, exchanges them as JSON with a diagnosis service, and stores
 * and lists the answers. CifrasDelMes reads a month from ctx.cnn, ObjetoMes writes it as JSON and
 * CuerpoSolicitud joins the months into one body. TServicioDiagnostico posts that body and polls
 * while the service is still working. LeerReporteDiagnostico then checks the answer, and
 * GuardarDiagnostico stores it through ctx.CnnCom, where the history functions read it. The caller
 * passes each result on to the next step.
 */
#include "reports/Diagnostico.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "reports/ConsultaReporte.h"
#include "shell/Redondeo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlRecord>
#include <stdexcept>

using namespace platform::db;

namespace {

// Indexed by month minus 1. TextoHistorial writes these names and ClaveHistorial recognises them
// by their beginning, so no name may be the start of another.
const char* const kDiagMeses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                  "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// One row's first value as a number; 0 when the aggregate had no rows to work on.
double diagNumero(Connection& cnn, const QString& sql, const Params& params) {
    return scalar(cnn, sql, params).toDouble();
}

// "%.2f": two decimals, a point, no thousands separator; halves away from zero as money rounds.
QByteArray diagDosDecimales(double v) {
    return FormatoMoneda(v).toUtf8();
}

// "0.##" (up to two decimals) or, with `minimo` 1, "0.0#".
QByteArray diagHastaDos(double v, int minimo) {
    QString s = FormatoMoneda(v);
    const int punto = s.indexOf(u'.');
    int fin = s.size();
    // Drops trailing zeros but keeps `minimo` decimals. "12.50" becomes "12.5"; "12.00" becomes
    // "12.0" with `minimo` 1 and "12." with 0.
    while (fin > punto + 1 + minimo && s[fin - 1] == u'0')
        --fin;
    // Removes a point left with no digits after it, which JSON does not allow: "12." becomes "12".
    if (fin == punto + 1)
        fin = punto;
    return s.left(fin).toUtf8();
}

Params diagPeriodo(const QDate& inicio, const QDate& fin) {
    return reportes::ParametrosPeriodo(LimitesDelPeriodo(inicio, fin));
}

// The value of the last stock snapshot inside the period: only the rows of that instant.
QString diagInventario(const QString& familia) {
    // `familia` is either empty or a condition ending in "AND ". It is not applied to the inner
    // MAX, so a family absent from the last snapshot counts as 0 and does not fall back to an
    // older one.
    return QStringLiteral("SELECT SUM(Total) FROM Tbl_Hist_Mercancias WHERE ") + familia +
           QStringLiteral(
               "Fecha = (SELECT MAX(Fecha) FROM Tbl_Hist_Mercancias WHERE Fecha BETWEEN :fecha1 AND "
               ":fecha2)");
}

} // namespace

QList<QDate> MesesDiagnostico(const QDate& hoy) {
    QList<QDate> r;
    // The six full months before the current one, oldest first: in March, September to February.
    // addMonths shortens the day where a month lacks it, so a 31st skips no month, and the day is
    // then set to 1.
    for (int n = 6; n >= 1; --n) {
        const QDate d = hoy.addMonths(-n);
        r << QDate(d.year(), d.month(), 1);
    }
    return r;
}

TCifrasMes CifrasDelMes(TContexto& ctx, const QDate& primerDia,
                        const std::function<void(const QString&)>& estado) {
    platform::db::Connection& cnn = ctx.cnn;
    // `estado` may be empty, as when CifrasDeLosMeses calls; progress then goes unreported.
    const auto avisar = [&](const char* texto) {
        if (estado)
            estado(QString::fromUtf8(texto));
    };
    // Relies on `primerDia` being the first of a month: one month on and one day back is its last
    // day, whatever its length. Another day would give a period across two months.
    const QDate ultimo = primerDia.addMonths(1).addDays(-1);
    const Params p = diagPeriodo(primerDia, ultimo);
    const QString saldos = QStringLiteral(" FROM Tbl_App_Saldos WHERE Fecha BETWEEN :fecha1 AND :fecha2");
    TCifrasMes c;
    // The month's name is in the application's default locale.
    c.Mes = QLocale().toString(primerDia, QStringLiteral("MMMM yyyy"));

    avisar("Recopilando datos de ventas...");
    if (const auto v = firstValues(
            cnn,
            QStringLiteral("SELECT SUM(Total), SUM(CASE WHEN Credito = TRUE THEN Total ELSE 0 END)") + saldos,
            p)) {
        c.VentasTotales = (*v)[0].toDouble();
        c.VentasCredito = (*v)[1].toDouble();
    }
    // The cost of a line is its quantity times the unit cost.
    c.TotalCosto = diagNumero(
        cnn,
        QStringLiteral(
            "SELECT SUM(Cantidad * Costo) FROM Tbl_App_Kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2"),
        p);
    // Sales come from the note totals and cost from the lines. With sales of 1000 and a cost of
    // 600 the profit is 400 and the margin 40, a percentage.
    c.Utilidad = c.VentasTotales - c.TotalCosto;
    // The test uses the rounded amount, so sales that come to zero as money do not become a
    // divisor.
    c.Margen = RedondeaMoneda(c.VentasTotales) != 0 ? c.Utilidad / c.VentasTotales * 100 : 0;

    avisar("Recopilando datos de inventarios...");
    try {
        // Only this query's DbError is caught; an error in another one leaves the function and the
        // month gives no figures.
        c.TotalInventario = diagNumero(cnn, diagInventario({}), p);
    } catch (const DbError&) {
        c.TotalInventario = 0; // the stock figure alone may be missing
    }

    avisar("Recopilando datos de Clientes...");
    // Counting the rows of a DISTINCT subquery makes all sales with a NULL client count together
    // as one, where COUNT(DISTINCT) would leave them out.
    c.CantidadClientes = scalar(cnn,
                                QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Cliente") + saldos +
                                    QStringLiteral(") X"),
                                p)
                             .toLongLong();
    c.TicketPromedio = diagNumero(cnn, QStringLiteral("SELECT AVG(Total)") + saldos, p);
    // An average of each client's own average, so a frequent buyer weighs no more than others.
    // Tickets of 100 and 300 from one client and 50 from another give 150 per ticket, but (200 +
    // 50) / 2 = 125 here.
    c.TicketPromedioClientes =
        diagNumero(cnn,
                   QStringLiteral("SELECT AVG(ClientePromedio) FROM (SELECT AVG(Total) AS "
                                  "ClientePromedio") +
                       saldos + QStringLiteral(" GROUP BY Cliente) X"),
                   p);

    avisar("Recopilando datos de pagos...");
    if (const auto v = firstValues(
            cnn, QStringLiteral("SELECT SUM(Total), SUM(EfectivoPagado), SUM(Tarjeta)") + saldos, p)) {
        const double total = (*v)[0].toDouble();
        // With a total of 1000, of which 600 is cash and 300 card, the shares are 60 and 30. When
        // the total rounds to zero both keep their initial values.
        if (RedondeaMoneda(total) != 0) {
            c.PctEfectivo = (*v)[1].toDouble() / total * 100;
            c.PctTarjeta = (*v)[2].toDouble() / total * 100;
        }
    }

    avisar("Recopilando datos de credito...");
    c.TotalPagos = diagNumero(
        cnn,
        QStringLiteral(
            "SELECT SUM(Cantidad) FROM Tbl_App_SaldosCredito WHERE Fecha BETWEEN :fecha1 AND :fecha2"),
        p);

    avisar("Recopilando datos de familias...");
    c.Familias = ObtenerJsonFamilias(cnn, primerDia, ultimo);
    return c;
}

QList<TCifrasMes> CifrasDeLosMeses(TContexto& ctx, const QDate& hoy) {
    QList<TCifrasMes> r;
    for (const QDate& mes : MesesDiagnostico(hoy))
        r << CifrasDelMes(ctx, mes);
    return r;
}

QByteArray ObtenerJsonFamilias(Connection& cnn, const QDate& inicio, const QDate& fin) {
    // The whole covers all lines of the period, while the families come through inner joins, so
    // lines whose product or family is missing lower the sum of the shares below 100. A family
    // with 250 out of 1000 gets 25, written "25.0". The CASE replaces a whole of 0 by 1 to avoid
    // dividing by zero.
    const Params p = diagPeriodo(inicio, fin);
    // A family's sales and the whole are both sums of the lines' amounts.
    const QList<QVariantList> familias =
        rowValues(cnn,
                  QStringLiteral(
                      "SELECT A.IdFamilia, A.NombreFamilia, A.VentasFamilia, A.VentasFamilia / CASE WHEN "
                      "B.TotalGlobal = 0 THEN 1 ELSE B.TotalGlobal END * 100 FROM (SELECT F.Id AS IdFamilia, "
                      "F.Nombre AS NombreFamilia, SUM(K.Subtotal) AS VentasFamilia FROM Tbl_App_Familias F "
                      "INNER JOIN Tbl_App_Productos P ON P.Familia = F.Id INNER JOIN Tbl_App_Kardex K ON "
                      "K.Codigo = P.Id WHERE K.Fecha BETWEEN :fecha1 AND :fecha2 GROUP BY F.Id, F.Nombre) A, "
                      "(SELECT SUM(K.Subtotal) AS TotalGlobal FROM Tbl_App_Kardex K WHERE K.Fecha BETWEEN "
                      ":fecha1 AND :fecha2) B ORDER BY A.VentasFamilia DESC, A.IdFamilia"),
                  p);
    QByteArray r = "[ ";
    bool primero = true;
    for (const QVariantList& f : familias) {
        // Works on a copy, so the shared period parameters stay free of the family's id.
        Params pf = p;
        pf.insert(QStringLiteral("familia"), f[0]);
        const double inventario =
            diagNumero(cnn, diagInventario(QStringLiteral("Familia = :familia AND ")), pf);
        if (!primero)
            r += ", ";
        primero = false;
        r += "{\"nombre\":" + JsonTexto(text(f[1])) + ",\"ventas\":" + diagHastaDos(f[2].toDouble(), 0) +
             ",\"participacionPct\":" + diagHastaDos(f[3].toDouble(), 1) +
             ",\"ValorInventario\":" + diagHastaDos(inventario, 0) + "}";
    }
    return r + " ]";
}

QByteArray JsonTexto(const QString& s) {
    // QJsonDocument takes only an array or an object at the top, so the text is wrapped in an
    // array and the outer brackets are cut off again. What remains is the quoted, escaped string.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

QByteArray ObjetoMes(const TCifrasMes& c) {
    // `Familias` goes in as it is, so it must already be a JSON array such as ObtenerJsonFamilias
    // returns. The other texts go through JsonTexto and the amounts through a format with a
    // decimal point, whatever the locale.
    return "{ \"mes\":" + JsonTexto(c.Mes) + ",\"ventasTotales\":" + diagDosDecimales(c.VentasTotales) +
           ",\"costoTotal\":" + diagDosDecimales(c.TotalCosto) +
           ",\"utilidad\":" + diagDosDecimales(c.Utilidad) + ",\"margenPct\":" + diagDosDecimales(c.Margen) +
           ", \"VentasACredito\":" + diagDosDecimales(c.VentasCredito) +
           ", \"PagosCreditos\":" + diagDosDecimales(c.TotalPagos) +
           ",\"inventario\":" + diagDosDecimales(c.TotalInventario) +
           ",\"clientesTotales\":" + QByteArray::number(c.CantidadClientes) +
           ",\"ticketPromedio\":" + diagDosDecimales(c.TicketPromedio) +
           ",\"ventaPromedioPorCliente\":" + diagDosDecimales(c.TicketPromedioClientes) +
           ",\"pctEfectivo\":" + diagDosDecimales(c.PctEfectivo) +
           ",\"pctTarjeta\":" + diagDosDecimales(c.PctTarjeta) + ",\"familias\":" + c.Familias + " }";
}

QByteArray CuerpoSolicitud(const QString& contexto, const QList<QByteArray>& meses) {
    QByteArray r = "{\"ContextoEmpresa\":" + JsonTexto(contexto) + ",\"reintentar\":\"True\",\"meses\":[";
    // The months are joined unescaped, so each must be a complete JSON object, as ObjetoMes gives.
    // No months leave an empty array.
    for (qsizetype i = 0; i < meses.size(); ++i)
        r += (i ? "," : "") + meses[i];
    return r + "]}";
}

QByteArray CuerpoSondeo(const QString& contexto, const QString& licencia) {
    return "{\"ContextoEmpresa\":" + JsonTexto(contexto) + ",\"Licencia\":" + JsonTexto(licencia) + "}";
}

TServicioDiagnostico::TServicioDiagnostico(QString url, platform::net::HttpSettings ajustes)
    : url_(std::move(url)), cliente_(std::move(ajustes)) {}

platform::net::HttpResponse TServicioDiagnostico::post(const QByteArray& cuerpo) const {
    platform::net::HttpRequest r;
    r.url = url_;
    r.headers = {{"Content-Type", "application/json"}};
    r.body = cuerpo;
    return cliente_.send(r);
}

TRespuestaDiagnostico TServicioDiagnostico::Solicitar(const QByteArray& cuerpo,
                                                      const std::function<QByteArray()>& sondeo) const {
    using E = TRespuestaDiagnostico::TEstado;
    platform::net::HttpResponse a = post(cuerpo);
    int sondeos = 0;
    // Status 202 means the service has accepted the work but has not finished it. After the first
    // post come at most kSondeos polls; if the last one still gets 202, the result is SinRespuesta
    // with that answer's status and body.
    while (a.status == 202) {
        if (sondeos == kSondeos)
            return {E::SinRespuesta, a.status, a.statusText, a.body};
        ++sondeos;
        // `esperar` gets the poll's number, starting at 1, and is where a pause belongs; if it is
        // not set, the polls follow each other at once.
        if (esperar)
            esperar(sondeos);
        // `sondeo` is called anew for each poll, so its body may change between them.
        a = post(sondeo());
    }
    // A status without its own case stays Otro; the caller still gets the code, its text and the
    // body.
    E e = E::Otro;
    if (a.status == 200)
        e = E::Listo;
    else if (a.status == 429)
        e = E::Limite;
    else if (a.status == 500)
        e = E::ErrorServidor;
    return {e, a.status, a.statusText, a.body};
}

TReporteDiagnostico LeerReporteDiagnostico(const QByteArray& cuerpo) {
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(cuerpo, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(QStringLiteral("la respuesta del servicio no es JSON válido (%1)")
                                     .arg(error.errorString())
                                     .toStdString());
    if (!d.isObject())
        throw std::runtime_error("la respuesta del servicio no es un objeto JSON");
    const QJsonObject o = d.object();
    // Both fields must be strings: a month sent as a JSON number is refused like a missing one.
    for (const char* m : {"mes", "resultado"})
        if (!o.value(QLatin1String(m)).isString())
            throw std::runtime_error(std::string("falta el dato \"") + m + "\" en la respuesta del servicio");
    TReporteDiagnostico r;
    r.Mes = o.value(QLatin1String("mes")).toString();
    // Four digits of year and a month from 01 to 12: "202611" passes, "202613" does not.
    // TextoHistorial cuts the stored value at these fixed positions.
    static const QRegularExpression kMes(QStringLiteral("^\\d{4}(0[1-9]|1[0-2])$"));
    if (!kMes.match(r.Mes).hasMatch())
        throw std::runtime_error(QStringLiteral("el mes de la respuesta del servicio no es válido: %1")
                                     .arg(r.Mes.left(20))
                                     .toStdString());
    r.Resultado = o.value(QLatin1String("resultado")).toString();
    // Parsing the JSON has already undone one level of escaping. These calls handle sequences
    // still written out in the text: a backslash and n become a line break, and escaped quotes and
    // backslashes become the plain characters.
    r.Resultado.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"))
        .replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return r;
}

int GuardarDiagnostico(TContexto& ctx, const TReporteDiagnostico& r, const QString& contexto) {
    platform::db::Connection& com = ctx.CnnCom;
    return enDocumentoCon(com, [&] {
        // MAX over no rows is NULL and reads as 0, so a month's first diagnosis gets 1; after
        // attempts 1 and 2 the next gets 3. Keep this read and the insert inside the same lambda,
        // since the number depends on what is stored at that moment.
        const int intento =
            scalar(com, QStringLiteral("SELECT MAX(Intento) FROM Tbl_IA_Diagnostico WHERE Mes = :mes"),
                   {{QStringLiteral("mes"), r.Mes}})
                .toInt() +
            1;
        exec(
            com,
            QStringLiteral("INSERT INTO Tbl_IA_Diagnostico (Mes, Resultado, Intento, Contexto) VALUES (:mes, "
                           ":resultado, :intento, :contexto)"),
            {{QStringLiteral("mes"), r.Mes},
             {QStringLiteral("resultado"), r.Resultado},
             {QStringLiteral("intento"), intento},
             {QStringLiteral("contexto"), contexto}});
        return intento;
    });
}

namespace {

// Reads by position: both statements that feed it must select Mes, Intento, Resultado and Contexto
// in this order.
TDiagnosticoGuardado diagGuardado(const QSqlRecord& f) {
    return {text(f.value(0)), f.value(1).toInt(), text(f.value(2)), text(f.value(3))};
}

} // namespace

QList<TDiagnosticoGuardado> HistorialDiagnosticos(TContexto& ctx) {
    platform::db::Connection& com = ctx.CnnCom;
    QList<TDiagnosticoGuardado> r;
    // With the year before the month in Mes, this order is also chronological, and attempts follow
    // within each month.
    for (const QSqlRecord& f : rows(com, QStringLiteral("SELECT Mes, Intento, Resultado, Contexto FROM "
                                                        "Tbl_IA_Diagnostico ORDER BY Mes, Intento")))
        r << diagGuardado(f);
    return r;
}

std::optional<TDiagnosticoGuardado> DiagnosticoGuardado(TContexto& ctx, const QString& mes, int intento) {
    platform::db::Connection& com = ctx.CnnCom;
    const auto f =
        first(com,
              QStringLiteral("SELECT Mes, Intento, Resultado, Contexto FROM Tbl_IA_Diagnostico WHERE "
                             "Mes = :mes AND Intento = :intento"),
              {{QStringLiteral("mes"), mes}, {QStringLiteral("intento"), intento}});
    if (!f)
        return std::nullopt;
    return diagGuardado(*f);
}

QString TextoHistorial(const TDiagnosticoGuardado& d) {
    bool ok = false;
    // "202611" with attempt 2 gives "Noviembre 2026(2)". ClaveHistorial takes this text apart
    // again, so a change of format must be made in both.
    int anio = d.Mes.left(4).toInt(&ok);
    if (!ok)
        anio = 0;
    int mes = d.Mes.mid(4, 2).toInt(&ok);
    if (!ok)
        mes = 0;
    // The range check guards the array index. A text that starts with "Mes desconocido" matches no
    // month in ClaveHistorial, which then returns nothing.
    const QString nombre =
        mes >= 1 && mes <= 12 ? QString::fromUtf8(kDiagMeses[mes - 1]) : QStringLiteral("Mes desconocido");
    return QStringLiteral("%1 %2(%3)").arg(nombre).arg(anio).arg(d.Intento);
}

std::optional<std::pair<QString, int>> ClaveHistorial(const QString& item) {
    for (int m = 0; m < 12; ++m) {
        const QString nombre = QString::fromUtf8(kDiagMeses[m]);
        if (!item.startsWith(nombre))
            continue;
        // Expects the form TextoHistorial writes. In "Noviembre 2026(2)" the name has 9 letters
        // and the parenthesis is at 14, so the year is the 4 characters from position 10.
        const qsizetype abre = item.indexOf(u'('), cierra = item.indexOf(u')');
        const QString anio = item.mid(nombre.size() + 1, abre - nombre.size() - 1).trimmed();
        const int intento = item.mid(abre + 1, cierra - abre - 1).toInt();
        // The month is padded to two digits to match the stored key: "Mayo 2026(1)" gives "202605"
        // and 1.
        return std::pair{anio + QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')), intento};
    }
    return std::nullopt;
}

QString EscribirDiagnosticoHtml(const QString& html) {
    const QString carpeta = qEnvironmentVariable("TEMP", QDir::tempPath());
    // The name is fixed, so each report replaces the one before it.
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("diagnostico.html"));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier report untouched.
    QSaveFile f(ruta);
    // The leading byte order mark tells the browser that the text is UTF-8.
    const QByteArray bytes = "\xEF\xBB\xBF" + html.toUtf8();
    // The order matters: commit is reached only after a successful open and a complete write.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("No se pudo escribir %1: %2")
                                     .arg(QDir::toNativeSeparators(ruta), f.errorString())
                                     .toStdString());
    return ruta;
}
