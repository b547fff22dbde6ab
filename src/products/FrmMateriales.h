#pragma once

#include "products/Materiales.h"
#include "shell/FrmModulo.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TModeloFilas;
class TModeloMaterialesProducto;
class TRejillaCatalogo;

// The material categories, edited in a grid. Made once with the main window and shown modally;
// it reads the categories again every time it is shown.
class TFrmCategMateriales : public QDialog {
    Q_OBJECT
public:
    TFrmCategMateriales(TContexto& principal, QWidget* parent);

    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
    TRejillaCatalogo* DBGrid1;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern QPointer<TFrmCategMateriales> FrmCategMateriales;

// The material search: by name and category as the user types, or by code on Enter. A new one
// is made for each opening; choosing a material hands its Id to the window that opened it.
class TFrmBuscaMateriales : public QDialog {
    Q_OBJECT
public:
    // `elegir` gets the chosen material's Id and name and says whether the search may close.
    TFrmBuscaMateriales(TContexto& principal, int ventana, std::function<bool(qint64, const QString&)> elegir,
                        QWidget* parent);

    void BuscarNombre();
    void BuscarCodigo();
    void Elegir();

    int Ventana; // 1: the catalogue, 2: the assignment window
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* LstCategorias;
    QTableView* DBGrid1;
    TModeloFilas* QMateriales;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void cargar(const std::function<QList<QSqlRecord>()>& leer);

    TContexto& principal;
    std::function<bool(qint64, const QString&)> elegir_;
};

// The materials catalogue: a list tab and a card tab with navigation; adding or changing a
// material happens on the card and ends with "Aceptar" or "Cancelar".
class TFrmCatMateriales : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCatMateriales(TContexto& principal);

    void AcAgregarExecute();
    void AcModificarExecute();
    void AcBorrarExecute();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcBuscarExecute();
    // The list's row `fila` becomes the current material (navigation and the search).
    void Mover(int fila);
    // Moves to the material; false when the list does not hold it.
    bool IrA(qint64 Id);
    // Puts the main window's categories action in the right-hand panel.
    void AgregarAccionPanel(QAction* accion);

    int TabActual = 0;
    bool Editando() const { return editando_; }

    QTabWidget* PageControl1;
    QTableView* DBGrid1;
    QLineEdit* TxtNombre;
    QLineEdit* TxtId;
    QComboBox* CmbCategoria;
    QLineEdit* TxtCosto;
    QLineEdit* TxtCodigoDeBarras;
    QLineEdit* TxtCodigoInterno;
    QLineEdit* TxtCampoExtra1;
    QLineEdit* TxtCampoExtra2;
    QLineEdit* TxtCampoExtra3;
    QLabel* ImgModo;
    QAction* AcInicio;
    QAction* AcAnterior;
    QAction* AcSiguiente;
    QAction* AcFinal;
    QAction* AcAgregar;
    QAction* AcModificar;
    QAction* AcBorrar;
    QAction* AcBuscar;
    QAction* AcAceptar;
    QAction* AcCancelar;
    TModeloFilas* QMateriales;

private:
    void cargar(qint64 actual);
    void mostrarFicha();
    void modoEdicion(bool editando, bool nuevo);

    QWidget* panel_;
    bool editando_ = false;
    bool nuevo_ = false;
};

// A product's bill of materials: chosen with the product picker, materials added from the
// material search with quantity 0 and their quantities typed in place, until it is sealed.
class TFrmAsignacionMateriales : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmAsignacionMateriales(TContexto& principal);
    ~TFrmAsignacionMateriales() override;

    // Caller code of the product picker.
    static constexpr int kVentanaAsignacion = 9;

    void AcSeleccionarProductoExecute();
    void AcSellarExecute();
    void AcAgregarExecute();
    void AcBorrarExecute();
    // The picker's choice: shows the product and its bill, editable unless sealed.
    void MostrarProducto(qint64 producto);
    // The material search's choice.
    void AgregarMaterial(qint64 material);

    qint64 Producto() const { return producto_; }

    QLabel* LblId;
    QLabel* LblNombre;
    QLabel* LblFamilia;
    QLabel* LblCodigoDeBarras;
    QLabel* LblCodigoProveedor;
    QTableView* DBGrid1;
    QWidget* PnlMateriales;
    QAction* AcSeleccionarProducto;
    QAction* AcSellar;
    QAction* AcAgregar;
    QAction* AcBorrar;

private:
    void recargar();
    void habilitar(bool abierta);

    TModeloMaterialesProducto* lineas_;
    qint64 producto_ = 0;
};
