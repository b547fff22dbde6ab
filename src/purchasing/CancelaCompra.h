#pragma once

#include <QString>
#include <functional>

class TContexto;

// Undoes a stored purchase: takes its stock back, archives its lines and its header, and removes
// the purchase with its payable or its cash expense, all in one transaction.
class TCancelaCompra {
public:
    explicit TCancelaCompra(TContexto& ctx) : ctx_(ctx) {}

    // Asks first; true when the purchase was cancelled. A payable with payments made is refused,
    // as the payments would be left pointing at nothing.
    bool Cancelar(int compra);

    // Test seam: called with each step mark inside the transaction, and with "Commit" before it.
    std::function<void(const QString& marca)> AlMarcar;

private:
    enum class Resultado { Cancelada, NoExiste, ConPagos };
    // NoExiste when another till cancelled it first.
    Resultado escribir(int compra);
    Resultado escribirUnaVez(int compra);
    void marcar(const char* marca);
    TContexto& ctx_;
};
