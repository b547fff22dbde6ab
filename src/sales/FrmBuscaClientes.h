#pragma once

#include <QDialog>
#include <QPointer>
#include <QSqlRecord>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TContexto;
class TModeloFilas;
struct TFiltroClientes;

// The customer the user chose, as the search's caller receives it.
struct TEleccionCliente {
    QSqlRecord Cliente; // every column of Tbl_App_Clientes
};

// The one customer search window, made at start-up and reused: a caller sets `AlElegir` and
// shows it; choosing a customer hands it to that caller and closes the search. Its boxes and last
// result stay between uses.
class TFrmBuscaClientes : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscaClientes(TContexto& principal, QWidget* parent = nullptr);
    ~TFrmBuscaClientes() override;

    // Shows the search modally for the caller set in the fields.
    int Mostrar();

    // What choosing does for the caller that showed the search last; false keeps the search
    // open. A caller that may be gone by then guards itself.
    std::function<bool(const TEleccionCliente&)> AlElegir;

    QLineEdit *TxtNombre, *TxtRfc, *TxtDomicilio, *TxtNo, *txtcorreo, *txtid, *TxtExtras;
    QPushButton *BtnDatosExtras, *BtnAltaCliente;
    QTableView* DBGrid1;
    QTimer* Timer1;
    TModeloFilas* QClientes;

    // Runs the search of the boxes now.
    void Buscar();
    // Chooses the current row (Enter or double click in the list).
    void GuardarCredito();
    // Hands a customer to the caller; false when nobody takes it (the search stays open).
    bool Entregar(const QSqlRecord& cliente);
    // "&Ver Datos Extras": the current customer's extra data, in a window of its own.
    void VerDatosExtras();
    // "&Alta Cliente": closes the search and opens a catalogue adding a customer that, once
    // saved, goes to this search's caller.
    void AltaCliente();
    // The boxes as a filter.
    TFiltroClientes Filtro() const;

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void cambio(QLineEdit* caja);

    TContexto& principal;
    QList<QLineEdit*> anillo_;
};

extern QPointer<TFrmBuscaClientes> FrmBuscaClientes;
