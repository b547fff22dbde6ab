#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
namespace Ui {
class PaginaPagosFactura;
}

// The controls of the invoicing window's "Pagos" page, by the names the window and the tests reach them.
struct TControlesPagosFactura {
    QTreeWidget *LstPagos, *LstFacturasPagos;
    QComboBox *CmbMostarPAgos, *CmbMostrarPagosConFactura;
    QLineEdit* TxtNoclientePagos;
    QLabel *LblNombrePagos, *LblDireccionpagos;
    QPushButton* BtnGenerarPagos;
};

// The "Pagos" page: the credit payments still without receipt, the customer of the receipt and the
// receipts made. Its window wires the behaviour.
class TPaginaPagosFactura : public QWidget, public TControlesPagosFactura {
    Q_OBJECT
public:
    explicit TPaginaPagosFactura(QWidget* parent = nullptr);
    ~TPaginaPagosFactura() override;

private:
    std::unique_ptr<Ui::PaginaPagosFactura> ui_;
};
