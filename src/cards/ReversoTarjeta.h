#pragma once

#include <QString>
#include <optional>

// The card terminal's reversal of a sale's card payment. Cards define and implement it; the
// cancellation of a sale (in cash) only asks it.
class TReversoTarjeta {
public:
    virtual ~TReversoTarjeta() = default;
    // Reverses the card transaction `datosEVO` (the sale's DatosEVO). The voucher text when the
    // terminal approved it, nothing when it refused; throws when it cannot reach the terminal.
    virtual std::optional<QString> Revertir(const QString& datosEVO) = 0;
};
