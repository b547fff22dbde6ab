#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QTableView;
class TContexto;
class TFrmCatVendedores;
class TModeloFilas;

// What the salesperson search needs of the sales screen (caller code 2); the sales screen
// implements it and sets itself as `PadreVentas` before it shows the search.
class TVentasVendedor {
public:
    virtual ~TVentasVendedor() = default;
    // Selects the first salesperson of the sale's list named `nombre`.
    virtual void VendedorElegido(const QString& nombre) = 0;
};

// "Buscar Vendedores": made once at start-up and reused; its caller fields, box and last list
// stay between uses.
class TFrmBuscaVendedores : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscaVendedores(TContexto& principal, QWidget* parent = nullptr);

    int Mostrar();

    int Ventana = 0;
    TVentasVendedor* PadreVentas = nullptr; // code 2
    QPointer<TFrmCatVendedores> Padre;      // code 1

    QLineEdit* TxtNombre;
    QTableView* DBGrid1;
    TModeloFilas* QVendedores;

    // Lists the salespeople whose name holds the box's text.
    void Buscar();
    // Chooses the current row (double click or Enter) and closes.
    void Elegir();

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    TContexto& principal;
};

extern QPointer<TFrmBuscaVendedores> FrmBuscaVendedores;
