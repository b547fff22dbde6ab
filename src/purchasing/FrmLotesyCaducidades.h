#pragma once

#include "purchasing/GuardaCompra.h"

#include <QDialog>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Captura de Lotes y Caducidades": the lots and expiry dates received of one product. It
// closes only with at least one lot; the purchase save writes them with the purchase.
class TFrmLotesyCaducidades : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLotesyCaducidades(QWidget* parent = nullptr);

    // Shows the dialog for the line's product and gives the lots captured.
    std::vector<TLote> Capturar(const TLineaCompra& linea);
    // Empties the lot grid.
    void IniciaGrid();
    void BitBtn1Click(); // "Agregar"
    void BitBtn2Click(); // "Guardar"

    std::vector<TLote> Lotes;
    QLabel *TxtId, *TxtProducto, *TxtCodBarras;
    QLineEdit* TxtLote;
    QDateEdit* CmbFecha;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QTableWidget* Grid;

    // No way out but "Guardar".
    void reject() override {}
};
