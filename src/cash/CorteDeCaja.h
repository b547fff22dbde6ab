#pragma once

#include "platform/report/ReportData.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

class TContexto;

// What the cashier declares at the end of the day or shift.
struct TDeclaradoCorte {
    double SaldoInicial = 0, Efectivo = 0, Tarjeta = 0, Cheques = 0, Dolares = 0;
};

// A cashier's cut row for one day.
enum class TEstadoCorte { Ninguno, Abierto, Procesado, Cerrado };
struct TFilaCorte {
    TEstadoCorte Estado = TEstadoCorte::Ninguno;
    QDateTime Fecha;
    TDeclaradoCorte Declarado;
    double TipoDeCambio = 0;
};

struct TParametrosCorte {
    int Usuario = 0; // 0 = "Todos" (day cuts only)
    QDate Dia;
    bool PorTurno = false;
    // The report sections left out ("Conteo de notas", "Desglose de IVA", "Desglose de IEPS").
    bool SinNotas = false, SinIva = false, SinIeps = false;
    QString Cajero; // the user list's text, for the report
};

// The cut's figures. Declared amounts are those of the cut row the period reads.
struct TFigurasCorte {
    double Total = 0, Efectivo = 0, Tarjeta = 0, Cheque = 0, Monedero = 0; // the sales
    double Retirado = 0;
    double PagosCreditoEfectivo = 0, PagosCreditoTarjeta = 0, PagosCreditoCheque = 0;
    double PagosApartadoEfectivo = 0, PagosApartadoTarjeta = 0, PagosApartadoCheque = 0,
           PagosApartadoTransferencia = 0;
    double TotalCreditos = 0, TotalApartados = 0;
    TDeclaradoCorte Declarado;
    double TipoDeCambio = 0;
    double EsperadoEfectivo = 0, EsperadoTarjetas = 0, EsperadoCheques = 0;
    double DifEfectivo = 0, DifTarjetas = 0, DifCheques = 0;
};

// A computed cut: its figures, its report data, for a shift cut the rows it counted, which are
// exactly the ones its closing marks, and the accumulated cash of the cashiers it covers, read
// with the figures.
struct TResultadoCorte {
    TParametrosCorte Parametros;
    TFigurasCorte Figuras;
    platform::report::ReportData Datos;
    std::map<QString, std::vector<qint64>> Contadas; // table -> Ids
    std::map<int, double> Acumulado;                 // user -> accumulated cash
};

// The cash cut: the cashier's opening balance and declared amounts (one row per cashier and
// day), the expected figures of the day or of the open shift, the report and the shift close.
class TCorteDeCaja {
public:
    explicit TCorteDeCaja(TContexto& ctx) : ctx_(ctx) {}

    TFilaCorte Fila(int usuario, const QDate& dia) const;
    // Records the opening balance; over a processed cut it turns the row back to opened.
    void RegistrarFondo(int usuario, const QDateTime& fecha, double saldoInicial);
    // Stores the declared amounts with the exchange rate in force; a row keeps its first Fecha.
    void GuardarDeclarado(int usuario, const QDateTime& fecha, const TDeclaradoCorte& d);

    // Reads every figure of the period. A shift cut of "Todos" is refused (std::invalid_argument):
    // it would count only the rows stored under user 0.
    TResultadoCorte Calcular(const TParametrosCorte& p) const;
    // Closes the shift: marks exactly the rows the cut counted and clears the cashier's
    // accumulated cash, in one transaction.
    void CerrarTurno(const TResultadoCorte& r);
    // Clears the accumulated cash of the cut's cashier, or of every cashier for "Todos": lowers
    // each by what the cut read, so cash saved after that reading stays.
    void LimpiarEfectivoAcumulado(const TResultadoCorte& r);

    // "Procesar Corte de Caja": stores the declared row, computes, outputs the report as the
    // cut's print settings say, offers the shift close, clears the accumulated cash. False (and
    // told) when something could not be stored.
    bool ProcesarCorte(const TParametrosCorte& p, const QDateTime& fecha, const TDeclaradoCorte& d,
                       TResultadoCorte* resultado = nullptr);

private:
    void cerrarTurno(const TResultadoCorte& r);
    void limpiarEfectivoAcumulado(const TResultadoCorte& r);
    TContexto& ctx_;
};
