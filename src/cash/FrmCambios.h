#pragma once

#include "cash/Cambios.h"
#include "shell/FrmModulo.h"

#include <QDialog>
#include <QPointer>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class TModeloFilas;

// "Cambios de Mercancía": goods a customer brings back (left grid) for goods taken instead
// (right grid), with the money difference between them.
class TFrmCambios : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCambios(TContexto& principal);
    ~TFrmCambios() override;

    // Look the side's code up; the product picker calls them after writing the code.
    void BuscaProducto();
    void BuscaProducto2();

    void AcBuscaracambiarExecute();
    void AcBuscarAllevarExecute();
    void AcAgregaracambiarExecute();
    void AcAgregarsellevaExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcHistorialExecute();
    void AcModificarReporteExecute();

    TCambios Cambios;
    // The captured lines of each side, as the grids show them.
    std::vector<TRenglonCambio> Devueltos, Llevados;
    double totaldev = 0, totalcom = 0, Dif = 0;
    double Precio1 = 0, Precio2 = 0;

    QTableWidget *grid, *grid2;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    QLabel *LblProducto1, *LblProducto2, *LblTotal1, *LblTotal2, *LblDif;
    QPushButton *BtnAgregar1, *BtnAgregar2, *BtnAceptar, *BtnCancelar, *BtnHistorial, *BtnModificarReporte;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void crearControles();
    void buscar(bool devuelto);
    void agregar(bool devuelto);
    void abrirBuscador(int opcion);
    void limpiar();
    void mostrarDif();
    // The product last looked up, on either side; one lookup serves both.
    std::optional<TProductoCambio> producto_;
};

// "Historial Cambios de Mercancía": past exchanges, newest first, with their lines and a reprint.
class TFrmHistorialCambios : public QDialog {
    Q_OBJECT
public:
    TFrmHistorialCambios(TContexto& principal, QWidget* parent);

    void Cargar();
    void BtnReimprimirClick();

    TModeloFilas *QCambios, *QDetalle;
    QTableView *DBGrid1, *DBGrid2;
    QPushButton* BtnReimprimir;

private:
    void detalle();
    TContexto& principal_;
};
