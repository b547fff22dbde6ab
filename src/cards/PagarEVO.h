#pragma once

#include "cards/TramaEVO.h"

#include <QString>
#include <functional>

class TSistema;

// Where the station reaches its card terminal's service (named station settings).
struct TAjustesEVO {
    QString host;        // EVOSocketIP
    QString puerto;      // EVOSocketPort, as typed
    int timeoutSeg = 60; // EVOPOSTimeOut, for each wait of a sale; 60 when not a positive number
};
TAjustesEVO LeeAjustesEVO(TSistema& conf);

// The port typed in the settings; throws std::invalid_argument when it is not a port number.
quint16 PuertoEVO(const QString& texto);

// One sale on the card terminal: the amount, the customer's card, the confirmation.
class TPagoEVO {
public:
    explicit TPagoEVO(TAjustesEVO ajustes) : ajustes_(std::move(ajustes)) {}

    // The answer's fields when the sale and its confirmation were both answered and the
    // confirmation accepted; empty otherwise. Throws when the port is not a number.
    TResultadoEVO PagarEVO(double Cantidad);

    // The request and the first answer, joined by " --- ".
    QString TmpTramasEVO;
    // When the sale was not approved and the host gave no message: what happened, for the
    // cashier (empty when it was already said).
    QString Falla;
    // The trace list of the sales screen, one line per step.
    std::function<void(const QString&)> Traza;
    // The sale log: the request and the answer.
    std::function<void(const QString&)> Log;
    // The quiet gap that ends an answer without a length, in ms.
    int Silencio = 300;

private:
    TAjustesEVO ajustes_;
};

// The frame of a sale of `cantidad` pesos: two decimals, a decimal point, no thousands separator.
QString TramaVentaEVO(double cantidad);
