#pragma once

#include <QObject>
#include <QString>

class QSqlRecord;
class TFrmVentas;
struct TCobro;
struct TVentaGuardada;

// The sales screen's side of the charge: the payment box built with the screen's hooks, the sale
// saved from the ticket and the box, and the customer the sale is made to. The screen owns it.
class TCobroVentas : public QObject {
    Q_OBJECT
public:
    explicit TCobroVentas(TFrmVentas& ventas);

    // Builds the payment box (GroupBox1) over the screen.
    void crearCobro();
    // Saves the sale; the kind is the payment text ("Efectivo"…). False when the save stopped.
    bool GuardaVenta(const QString& Tipo, const TCobro& c);
    // The checks that allow a credit sale with `cambio` still owed; false (message shown) refuses.
    bool chkcreditoClick(bool encendido, double cambio);
    // The payment box's salesperson search "(F3)".
    void BtnBuscarClick();
    // "Elegir Cliente": the customer search, then the customer's discount, level and wallet.
    void AcSeleccionarClienteExecute();

private:
    TFrmVentas& v_;
    void alGuardar(const TVentaGuardada& g);
    // The customer chosen in the customer search becomes the sale's customer.
    void ClienteElegido(const QSqlRecord& c);
    // Applies the sale's customer's discount, price level and wallet.
    void aplicarCliente();
};
