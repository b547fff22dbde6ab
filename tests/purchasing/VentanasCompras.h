#pragma once

#include "support/Filas.h"
#include "support/Principal.h"

#include <QTableView>

namespace prueba {

// The main window with the purchase windows wired to its actions, shown and its menu closed.
class VentanasCompras : public PrincipalPrueba {
protected:
    VentanasCompras();
    void SetUp() override;
    void insertar(const QString& tabla, const QVariantMap& campos) {
        prueba::insertar(p->cnn, tabla, campos);
    }
    void proveedor(int id, const QString& nombre, int dias = 0);
    // Types into a grid cell as a user does: F2, the old text replaced, Enter.
    static void escribir(QTableView* g, int fila, int col, const QString& texto);
};

} // namespace prueba
