#pragma once

#include "products/Ofertas.h"
#include "shell/FrmModulo.h"

#include <QPointer>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// The offers catalogue: the offers still in force or to come, their products, and the entry
// panel where a new one is typed.
class TFrmOfertas : public TFrmModulo {
    Q_OBJECT
public:
    // Reads the offers (throws DbError) and opens as an MDI child with its tab.
    explicit TFrmOfertas(TContexto& principal);
    ~TFrmOfertas() override;

    // The offer list and the current offer's products.
    QTableWidget* DBGrid1;
    QTableWidget* DBGrid2;
    // The entry panel.
    QWidget* PnAgregar;
    QDateEdit* DtpInicio;
    QDateEdit* DtpFinal;
    QLineEdit* Edit7; // product code
    QLabel* Label24;  // product name
    QLineEdit* Edit1; // quantity
    QTableWidget* StringGrid1;
    QLineEdit* Edit2; // "Cantidad General"
    QLineEdit* Edit3; // "Descuento"
    QLineEdit* Edit4; // "Prioridad"
    QPushButton* BtnAgregar;
    QPushButton* BtnAgregarProducto;
    QPushButton* BtnBuscar;
    QPushButton* BtnLimpiar;
    QPushButton* BtnGuardar;
    // The side panel beside the list: its "||||" label opens and closes it; open, it shows
    // "Borrar".
    QFrame* SVTools;
    QLabel* LblSVTools;
    QPushButton* BtnBorrar;

    void BtnAgregarClick();
    // Enter in the code box: looks the product up, or opens the picker when it is blank.
    void Edit7Enter();
    void BuscarProducto();
    void AgregarProducto();
    void LimpiarProductos();
    void GuardarClick();
    void BorrarClick();
    // Re-reads the offer list, keeping offer `id` current when it is still listed.
    void AbrirOfertas(qint64 id = 0);
    // The Id of the current offer; 0 when none.
    qint64 OfertaActual() const;
    bool SVToolsAbierto() const;
    void AbrirSVTools(bool abrir);

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void crearControles();
    void cargarDetalles();
    // The entry panel back to empty, with both dates today.
    void limpiarCaptura();
    std::vector<TRenglonOferta> productos_;
};

extern QPointer<TFrmOfertas> FrmOfertas;
