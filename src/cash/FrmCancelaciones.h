#pragma once

#include "cash/Cancelaciones.h"

#include "cards/ReversoTarjeta.h"

#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TContexto;

// "Cancelaciones": sales (whole cancellation, erasure, returns), delivery notes and cash
// withdrawals. Made anew and shown modally each time.
class TFrmCancelaciones : public QDialog {
    Q_OBJECT
public:
    TFrmCancelaciones(TContexto& principal, QWidget* parent, TReversoTarjeta* reverso = nullptr);

    void FormActivate();
    void ListarNotas();
    void ListarLineas();
    void ListarRemisiones(bool todas = false);
    void ListarRetiros();
    void BitBtn1Click(); // "Cancelar toda la venta"
    void BitBtn8Click(); // "Borrar Registro"
    void BitBtn2Click(); // "Devolver el Producto"
    void BitBtn3Click(); // "Imprimir Comprobante"
    void BitBtn6Click(); // "Modificar Reporte": the cancellation receipt in the designer
    void BitBtn7Click(); // "Cancelar la Remisión"
    void BitBtn9Click(); // "Cancelar" a withdrawal

    QTabWidget* Paginas;
    QLineEdit* Edit1;
    QComboBox* CmbDias;
    QTableWidget* DBGrid2; // sales
    QTableWidget* DBGrid1; // the sale's lines
    QLineEdit* TxtMotivo;
    QLineEdit* TxtCantidad; // "Cantidad a Cancelar:"
    QPushButton* BitBtn1;
    QPushButton* BitBtn8;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn6;
    QLabel* ShpApartados;  // the layaway colour's key, beside its caption
    QTableWidget* CGrid;   // the returns made since the window opened or the last receipt
    QLabel* LblDevolucion; // what the last return or cancellation hands back to the customer
    QLineEdit* TxtRemision;
    QComboBox* CmbDiasRemisiones;
    QTableWidget* DBGrid4;
    QPushButton* BitBtn7;
    QTableWidget* DBGrid7;
    QPushButton* BitBtn9;

    std::vector<TDevolucion> Devoluciones;
    // Set just before the wait window of a card reversal shows: coming back from it keeps the
    // lists and their selection instead of loading them again.
    bool Cancelando = false;

protected:
    // Every activation after the first loads the lists again (FormActivate), except a return
    // from the reversal's wait or from a message over the window.
    void changeEvent(QEvent* ev) override;

private:
    // The terminal's reversal behind the shared wait window: the exchange blocks the window
    // while the terminal answers.
    class TReversoConEspera final : public TReversoTarjeta {
    public:
        TReversoConEspera(TReversoTarjeta& terminal, TFrmCancelaciones* ventana)
            : terminal_(terminal), ventana_(ventana) {}
        std::optional<QString> Revertir(const QString& datosEVO) override;

    private:
        TReversoTarjeta& terminal_;
        TFrmCancelaciones* ventana_;
    };

    int idSeleccionado(QTableWidget* t) const;
    TContexto& principal_;
    std::unique_ptr<TReversoConEspera> reverso_;
    TCancelaciones cancelaciones_;
    bool activada_ = false;
    // The last window that took the focus from this one was a message or a question.
    bool trasMensaje_ = false;
};
