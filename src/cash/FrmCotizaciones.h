#pragma once

#include "sales/DocumentosVentas.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TContexto;
class TFrmVentas;

// "Cotizaciones": made once with the main window and shown modally from the sales screen. It
// prints or saves the screen's sale as a quote, lists earlier quotes, opens one back onto the
// screen, deletes them and opens the follow-up. Closing hides it; its fields keep their values.
class TFrmCotizaciones : public QDialog, public TEnlaceCotizaciones {
    Q_OBJECT
public:
    TFrmCotizaciones(TContexto& principal, QWidget* parent);
    ~TFrmCotizaciones() override;

    // What the sales screen's links run.
    void MostrarCotizaciones(TFrmVentas& ventas) override;
    void AbrirSeguimiento() override;

    // The sales screen whose sale is quoted and into which quotes are opened.
    QPointer<TFrmVentas> Padre;
    // Opens a follow-up window as an MDI child; set by the registration (the main window's
    // AbreVentana).
    std::function<void()> AbreVentana;
    // The customer of the quote being saved; 0 = none.
    int Cliente = 0;
    // Set between a save and the print that follows it, so the print carries the saved number.
    bool Guardada = false;
    // The quote Id of a row of the list.
    int IndiceCotizaciones(int fila) const;

    // Every activation: rights, the first period and the list, which takes the focus.
    void FormActivate();
    // The previous quotes of the chosen period.
    void Listar();
    // "Imprimir Cotización Actual".
    void ImprimirCotizacion();
    // "Guardar Cotización": the save panel, when the screen has something to quote.
    void GuardarCotizacionClick();
    // "Buscar" (F4): the customer search.
    void BuscarCliente();
    // "Guardar": stores the quote, prints it and closes.
    void Guardar();
    void AbrirCotizacion();
    void BorrarCotizacion();
    // "Seguimiento de Cotizaciones": closes and opens the follow-up window.
    void SeguimientoClick();

    QPushButton* BtnImprimir;
    QPushButton* BtnGuardarCotizacion;
    QWidget* PnlGuardar;
    QLineEdit* TxtNombre;
    QLabel* lblcliente;
    QComboBox* CmbVendedor;
    QPushButton* BtnBuscar;
    QPushButton* BtnCancelar;
    QPushButton* BtnGuardar;
    QComboBox* CmbMostrar;
    QListWidget* LstCotizaciones;
    QPushButton* BtnAbrir;
    QPushButton* BtnBorrar;
    QPushButton* BitBtn8;
    QPushButton* BtnCerrar;

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // The screen's sale printed as a quote; the screen is emptied after it. False when it could
    // not be printed (the user was told).
    bool imprimir();
    // The selected row's quote; 0 when none.
    int seleccionada() const;

    TContexto& principal_;
    // The number the last save gave, which the print after it carries.
    int numeroGuardado_ = 0;
};

extern QPointer<TFrmCotizaciones> FrmCotizaciones;
