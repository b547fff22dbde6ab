#pragma once

#include "products/FrmBuscaProductos.h"

class TFrmVentas;

// The sales screen as the product search's caller: its choice becomes a scanned code.
class TBuscadorVentas : public TVentasBuscador {
public:
    explicit TBuscadorVentas(TFrmVentas& v);
    double IVAConf() const override;
    QLineEdit* TxtCodigo() override;
    QLineEdit* TxtCantidad() override;
    void setCodBusqueda(bool valor) override;
    std::optional<int> AlmacenElegido() const override;
    void ProcesarCodigo(const QString& codigo, double cantidad) override;

private:
    TFrmVentas& v_;
};
