#pragma once

#include "platform/db/Connection.h"
#include "platform/net/HttpClient.h"
#include "shell/Contexto.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The cloud business diagnosis: the figures of the six months before the current one, the
// request's JSON, the exchange with the service while it prepares the report, and the history
// of the reports kept in the "Com" database.

struct TCifrasMes {
    QString Mes; // "julio 2026", in the workstation's language
    double VentasTotales = 0, TotalCosto = 0, Utilidad = 0, Margen = 0, VentasCredito = 0, TotalPagos = 0,
           TotalInventario = 0;
    qint64 CantidadClientes = 0;
    double TicketPromedio = 0, TicketPromedioClientes = 0, PctEfectivo = 0, PctTarjeta = 0;
    QByteArray Familias = "[  ]";
};

// The first days of the six months before `hoy`'s, the oldest first.
QList<QDate> MesesDiagnostico(const QDate& hoy);

// The figures of the month starting on `primerDia`; `estado` hears each group before it runs.
TCifrasMes CifrasDelMes(TContexto& ctx, const QDate& primerDia,
                        const std::function<void(const QString&)>& estado = {});
// The figures of each of the six months before `hoy`'s, the oldest first (the diagnosis chart).
QList<TCifrasMes> CifrasDeLosMeses(TContexto& ctx, const QDate& hoy);
// The families array of a period: sales as the sum of the lines' amounts, share of all lines,
// and the stock value of the period's last snapshot; highest sales first.
QByteArray ObtenerJsonFamilias(platform::db::Connection& cnn, const QDate& inicio, const QDate& fin);

// A text as a JSON string, quotes included.
QByteArray JsonTexto(const QString& s);
QByteArray ObjetoMes(const TCifrasMes& c);
QByteArray CuerpoSolicitud(const QString& contexto, const QList<QByteArray>& meses);
QByteArray CuerpoSondeo(const QString& contexto, const QString& licencia);

// How the service answered in the end.
struct TRespuestaDiagnostico {
    enum class TEstado { Listo, SinRespuesta, Limite, ErrorServidor, Otro };
    TEstado Estado = TEstado::Otro;
    int Status = 0;
    QString StatusText;
    QByteArray Cuerpo;
};

// The service of the maker's cloud. Posts the request and, while it answers 202, up to ten polls;
// `esperar` runs before each poll with its number (the window waits there; tests do not).
class TServicioDiagnostico {
public:
    static inline const QString kRuta = QStringLiteral("/default/ReporteDiagnosticoEmpresa1");
    static inline const QString kServidor = QStringLiteral("https://nube.quvo.example");
    static constexpr int kSondeos = 10;

    explicit TServicioDiagnostico(QString url = kServidor + kRuta, platform::net::HttpSettings ajustes = {});

    std::function<void(int sondeo)> esperar;

    // Throws platform::net::HttpError when an exchange gets no answer.
    TRespuestaDiagnostico Solicitar(const QByteArray& cuerpo,
                                    const std::function<QByteArray()>& sondeo) const;

private:
    platform::net::HttpResponse post(const QByteArray& cuerpo) const;
    QString url_;
    platform::net::HttpClient cliente_;
};

// A ready report read from the answer's body. Throws std::runtime_error with the reason when the
// body is not JSON, not an object, lacks a member or names no month "YYYYMM".
struct TReporteDiagnostico {
    QString Mes; // YYYYMM
    QString Resultado;
};
TReporteDiagnostico LeerReporteDiagnostico(const QByteArray& cuerpo);

// Stores a report as the next attempt of its month and returns the attempt.
int GuardarDiagnostico(TContexto& ctx, const TReporteDiagnostico& r, const QString& contexto);

struct TDiagnosticoGuardado {
    QString Mes;
    int Intento = 0;
    QString Resultado, Contexto;
};
// Every stored report, by month and attempt.
QList<TDiagnosticoGuardado> HistorialDiagnosticos(TContexto& ctx);
std::optional<TDiagnosticoGuardado> DiagnosticoGuardado(TContexto& ctx, const QString& mes, int intento);
// The history list's item: "Marzo 2025(2)"; "Mes desconocido" for a month outside 1 to 12.
QString TextoHistorial(const TDiagnosticoGuardado& d);
// The month key ("202503") and attempt of an item; nothing when its month is not one of the twelve.
std::optional<std::pair<QString, int>> ClaveHistorial(const QString& item);

// Writes the report to "diagnostico.html" in the temporary folder (UTF-8 with a byte-order mark)
// and returns the file's path. Throws std::runtime_error when it cannot be written.
QString EscribirDiagnosticoHtml(const QString& html);
