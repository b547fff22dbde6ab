#pragma once

#include "sales/Traspaso.h"

#include <QDialog>
#include <vector>

class QListWidget;
class TContexto;

// "Seleccionar Sucursal": the branch a transfer goes to. A double click or Enter chooses the
// row; Esc closes without choosing.
class TFrmSelSucursal : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelSucursal(TContexto& ctx, QWidget* parent = nullptr);

    // Lists the branches again and shows the picker modally; the chosen branch, or nothing.
    std::optional<TSucursal> Elegir();

    QListWidget* LstSucursales = nullptr;

private:
    void elegir();
    TContexto& ctx_;
    std::vector<TSucursal> sucursales_;
    std::optional<TSucursal> elegida_;
};
