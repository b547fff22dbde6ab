#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSqlRecord>
#include <QVector>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;
class TBusquedaProductos;
class TContexto;
class TFrmProductos;

// What the picker needs of the sales screen (caller code 1). The sales screen implements it and
// sets itself as the picker's `Padre` while it exists.
class TVentasBuscador {
public:
    virtual ~TVentasBuscador() = default;
    // The sales screen's own VAT rate.
    virtual double IVAConf() const = 0;
    virtual QLineEdit* TxtCodigo() = 0;
    virtual QLineEdit* TxtCantidad() = 0;
    // The next code is looked up as a product Id.
    virtual void setCodBusqueda(bool valor) = 0;
    // The warehouse whose stock the list shows (its "Almacén" box ticked), or none for the main one.
    virtual std::optional<int> AlmacenElegido() const = 0;
    // Adds the line of product `codigo` with `cantidad`.
    virtual void ProcesarCodigo(const QString& codigo, double cantidad) = 0;
};

// The product the user chose, as callers other than the sales screen and the editor receive it.
struct TEleccionProducto {
    int ventana = 0;
    int Opcion = 0;
    QSqlRecord Producto; // the current row (every column of the result list)
    QVector<qint64> Ids; // every selected row's Id, or the current one's
};

// The one product search window, made at start-up and reused: a caller sets `ventana` (and
// `Opcion`, and its own reference) and shows it; choosing a product writes it back into the
// caller and closes the picker.
class TFrmBuscaProductos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscaProductos(TContexto& principal, QWidget* parent = nullptr);
    ~TFrmBuscaProductos() override;

    // Shows the picker modally for the caller set in the fields.
    int Mostrar();

    int ventana = 0;
    int Opcion = 0;
    TVentasBuscador* Padre = nullptr; // code 1
    QPointer<TFrmProductos> Padre2;   // codes 3, 6 and 8
    // Callers of the other codes register what choosing writes into them, by code; a window
    // removes its entry when it is destroyed.
    QHash<int, std::function<void(const TEleccionProducto&)>> Receptores;
    double IVAConf = 0;
    bool PrimeraVez = false;

    QTabWidget* PageControl1;
    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // code
    QLineEdit* Edit3; // extra information
    QComboBox* LstFamilias;
    QTableView* DBGrid1;
    QTimer* Timer1;
    QWidget* Panel4;
    QLabel* ImgProducto;
    QLabel* LblSinImagen;
    TBusquedaProductos* QBusqueda;

    // The handlers.
    void FormActivate();
    void Timer1Timer();
    void BuscarCodigo();
    // Choosing the current product (double-click or Enter in the list).
    void Elegir();

protected:
    void showEvent(QShowEvent* ev) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void cambioBusqueda();
    void mostrarImagen();
    void elegirVentas(const QVector<int>& seleccion);
    void cargarFamilias();

    TContexto& principal;
};

extern QPointer<TFrmBuscaProductos> FrmBuscaProductos;
