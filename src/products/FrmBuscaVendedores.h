#pragma once

#include <QDialog>
#include <QPointer>
#include <QSqlRecord>
#include <functional>

class QLineEdit;
class QTableView;
class TContexto;
class TModeloFilas;

// "Buscar Vendedores": made once at start-up and reused; its box and last list stay between uses.
// The caller sets `AlElegir` before it shows the search.
class TFrmBuscaVendedores : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscaVendedores(TContexto& principal, QWidget* parent = nullptr);

    int Mostrar();

    // Receives the chosen salesperson's row; a caller that may be gone by then guards itself.
    std::function<void(const QSqlRecord& vendedor)> AlElegir;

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
