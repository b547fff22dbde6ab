#pragma once

#include "cards/ReversoTarjeta.h"
#include "cards/TramaEVO.h"

#include <QStringList>

class TContexto;

// The reversal of a sale's card payment on the terminal: "T120S000" naming the sale's
// transaction, its answer and, when approved, the reversal voucher.
class TCancelarEVO : public TReversoTarjeta {
public:
    explicit TCancelarEVO(TContexto& ctx) : ctx_(ctx) {}

    // Connection and send failures are traced and leave `result` empty. Throws only when the
    // station's port is not a number.
    void CancelarEVO(const QString& Id, TResultadoEVO& result);
    std::optional<QString> Revertir(const QString& datosEVO) override;

    // The exchange log, one line per step.
    QStringList Bitacora;
    // How long the answer is awaited, in ms.
    int Plazo = 8000;
    int Silencio = 300;

private:
    TContexto& ctx_;
};

QString TramaCancelacionEVO(const QString& Id);
