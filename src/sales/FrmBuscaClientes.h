#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSqlRecord>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TContexto;
class TFrmClientes;
class TModeloFilas;
struct TFiltroClientes;

// What the customer search needs of the sales screen (caller code 4). The sales screen
// implements it and sets itself as the search's `Padre` before it shows it.
class TVentasCliente {
public:
    virtual ~TVentasCliente() = default;
    // Makes the chosen customer the sale's customer.
    virtual void ClienteElegido(const QSqlRecord& cliente) = 0;
};

// The customer the user chose, as the callers of the other codes receive it.
struct TEleccionCliente {
    int Ventana = 0;
    int Opcion = 0;
    QSqlRecord Cliente; // every column of Tbl_App_Clientes
};

// The one customer search window, made at start-up and reused: a caller sets `Ventana` (and
// `Opcion`, and its own reference) and shows it; choosing a customer hands it to that caller and
// closes the search. Its boxes and last result stay between uses.
class TFrmBuscaClientes : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscaClientes(TContexto& principal, QWidget* parent = nullptr);
    ~TFrmBuscaClientes() override;

    // Shows the search modally for the caller set in the fields.
    int Mostrar();

    int Ventana = 0;
    int Opcion = 0;
    TVentasCliente* Padre = nullptr; // code 4
    QPointer<TFrmClientes> Padre4;   // code 5
    // Windows of the other codes (2, 3, 6 to 11) register what choosing does for them, by code,
    // and remove it when they are destroyed. A handler returns false to keep the search open.
    QHash<int, std::function<bool(const TEleccionCliente&)>> Receptores;

    QLineEdit *TxtNombre, *TxtRfc, *TxtDomicilio, *TxtNo, *txtcorreo, *txtid, *TxtExtras;
    QPushButton *BtnDatosExtras, *BtnAltaCliente;
    QTableView* DBGrid1;
    QTimer* Timer1;
    TModeloFilas* QClientes;

    // Runs the search of the boxes now.
    void Buscar();
    // Chooses the current row (Enter or double click in the list).
    void GuardarCredito();
    // Hands a customer to the caller by `Ventana`; false when nobody takes it (the search stays
    // open).
    bool Entregar(const QSqlRecord& cliente);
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
