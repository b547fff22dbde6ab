#pragma once

#include "products/CatalogoProductos.h"
#include "shell/CajasCifras.h"

#include <QSqlRecord>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TContexto;
class TPreciosProducto;
namespace Ui {
class FichaProducto;
}

// The controls of a product's record page, by the names its window and the tests reach them.
struct TCajasProducto {
    QLineEdit *DBEdit1, *txtnombre, *DBEdit3, *txtcosto, *TxtCostoSIVA, *TxtExistencia, *txtminimo,
        *txtmaximo, *txtcodigobarras, *txtcodigoproveedor, *TxtMarca, *TxtIEPS, *TxtISH, *TxtDescuento,
        *txtmonedero, *txtresurtido, *Txtunidadespaquete, *TxtClaveSAT, *txtbodega, *txtpasillo, *txtnivel,
        *TxtCodigoParte, *TxtEquivalencia, *TxtCodOriginal;
    QLineEdit* Precio[5];          // txtprecio, txtprecio2 … txtprecio5
    QLineEdit* PrecioCIVA[5];      // TxtPreciociva … TxtPreciociva5
    QLineEdit* Margen[5];          // TxtPrecio1P … TxtPrecio5P
    QLineEdit* MayoreoCantidad[4]; // TxtMayoreoP2Cantidad … TxtMayoreoP5Cantidad
    QCheckBox* ChkMayoreo[4];      // ChkMayoreoP2 … ChkMayoreoP5
    QCheckBox *ChkDolares, *ChkGrabable, *ChkTasaCero, *ChkPesado, *ChkPesadoCompras, *ChkCaducidad,
        *ChkDatosExtras, *ChkPManual, *ChkInactivo, *ChkBloquearDescuentos;
    QRadioButton *RBUnitario, *RBFraccional, *RBCompuesto, *RBInsumo, *RBServicio, *RBTasa, *RBCuota,
        *RBComPor, *RbComCan, *RbMonPor, *RbMonCan;
    QComboBox *cmbproveedores, *CmbFamilias, *CB1;
    QLabel* LblClaveSAT;
    QLabel* LblNombreUnidad;
    QLabel* LblInactivo;
    QLabel* LblClaveUnidad;
    QLabel* LblSignoIEPS;  // "%" with "Tasa"
    QLabel* LblSignoCuota; // "$" with "Cuota"
    QLabel* LblSignoComision;
    QLabel* LblSignoMonedero;
};

// "Ficha Individual": one product's boxes. Shows a stored product, gives the row the boxes hold,
// and keeps each price, its price with taxes and its margin following one another as the user
// types in one of them.
class TFichaProducto : public QWidget, public TCajasProducto {
    Q_OBJECT
public:
    explicit TFichaProducto(TContexto& principal, QWidget* parent = nullptr);
    ~TFichaProducto() override;

    // The box the user entered: only its own handler acts on a change (0: none of them).
    int Envia = 0;
    // While a product is saved or put in the boxes: no price asks for a cost then.
    bool Guardando = false;
    // A product is being added or modified: the tax options recompute the prices with taxes.
    bool Editando = false;

    // Shows the stored row `r` (SELECT * of the product) in the boxes.
    void Mostrar(const QSqlRecord& r);
    // Copies a similar product's data into the boxes of the one being edited.
    void CopiarSimilar(const QSqlRecord& r);
    // Empties every box.
    void Limpiar();
    // The product row the boxes hold.
    TFilaProducto Fila() const;
    // The number boxes, checked before a save.
    std::vector<TCajaCifra> Cifras() const;

    // Puts a unit key in the page, with its name.
    void PonerUnidadSAT(const QString& clave);
    // The SAT names of the key and unit boxes.
    void TxtClaveSATChange();
    void LblClaveUnidadChange();

    // The price boxes' handlers (levels 1 to 5) and the tax options' one.
    void txtprecioChange(int nivel);
    void TxtPrecioCivaChange(int nivel);
    void TxtPrecioPChange(int nivel);
    void TxtCostoSIVAChange();
    void txtcostoChange();
    void ActualizarPrecios2();

signals:
    // A "Buscar" button: the unit's ("BuscarUnidad") or the SAT key's ("BuscarClaveSAT") picker.
    void buscar(const QString& accion);

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void conectar();
    TPreciosProducto impuestos() const;
    // The margin of a price over the cost boxes; throws std::exception when they do not allow it.
    double margenDe(double precio) const;
    void preciosDesdeCosto(double costoSinImpuestos);
    // The prices with taxes of the stored prices, and the cost before taxes of `costo`.
    void actualizarPrecios(double costo);
    void avisoCosto();
    // A price of level `n` (0 to 4) typed before or with taxes: the other box and the margin follow.
    void precioTecleado(int n, bool conImpuestos);
    // Leaving `caja`, a price box of level `n`: a typed price without a cost to take its margin on
    // is told then.
    void precioDejado(int n, QLineEdit* caja);

    TContexto& principal_;
    std::unique_ptr<Ui::FichaProducto> ui_;
};
