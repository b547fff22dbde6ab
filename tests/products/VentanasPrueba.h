#pragma once

#include "support/Principal.h"

#include <QVariantMap>

namespace prueba {

// The main window with the product windows wired to its actions, shown, a supplier and two
// families.
class VentanasPrueba : public PrincipalPrueba {
protected:
    VentanasPrueba();
    void SetUp() override;

    // A product row; `campos` add to or override the name, price, cost, family and supplier.
    void producto(int id, const QString& nombre, const QVariantMap& campos = {});
};

} // namespace prueba
