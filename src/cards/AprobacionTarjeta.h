#pragma once

#include <QString>
#include <optional>

class TResultadoEVO;
struct TResultadoPagoTarjeta;

// A card approval pays the sale only when it is the charge asked: the web service's for the
// reference sent and the amount asked, the terminal's for the amount asked and with the
// transaction number that reverses it. Otherwise it is for the cashier to resolve: what they are
// told, or nothing when the approval is the charge asked.
std::optional<QString> DiscrepanciaPagoTarjeta(const TResultadoPagoTarjeta& r, const QString& referencia,
                                               const QString& importe);
std::optional<QString> DiscrepanciaEVO(const TResultadoEVO& r, double cantidad);
