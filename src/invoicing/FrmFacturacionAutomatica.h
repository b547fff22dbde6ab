#pragma once

#include "invoicing/FacturacionAutomatica.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <vector>

class QCalendarWidget;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TContexto;
class TFrmFacturacion;

// Batch invoicing: the customers listed get, one by one, an invoice of their un-invoiced notes
// of the date range, with the invoicing window's options, wait panel and printing.
class TFrmFacturacionAutomatica : public QDialog {
    Q_OBJECT
public:
    TFrmFacturacionAutomatica(TContexto& principal, TFrmFacturacion& facturacion, QWidget* parent);
    ~TFrmFacturacionAutomatica() override;

    QCalendarWidget *fecha1, *fecha2;
    QLineEdit* TxtCliente;
    QPushButton *BtnBuscar, *BtnAgregar, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5;
    QTableWidget* Grid;
    QProgressBar* PB;

    // The customers listed, in the grid's order; the grid shows them and one empty row after.
    std::vector<TClienteLote> Clientes;
    // One line per customer of the last run: its invoice or why it has none.
    QStringList Informe;

    void IniciaGrid();
    // Asks, and empties the list on Yes; false when the user declined.
    bool LimpiarGrid();
    void BtnAgregarClick();
    void BitBtn2Click(); // "Agregar Todos"
    void BitBtn3Click(); // "Eliminar"
    void BtnBuscarClick();
    void BitBtn5Click(); // "Facturar"

private:
    void mostrar();
    void agregar(const TClienteLote& c);
    bool listado(qint64 cliente) const;

    TContexto& principal_;
    TFrmFacturacion& facturacion_;
};

extern QPointer<TFrmFacturacionAutomatica> FrmFacturacionAutomatica;
