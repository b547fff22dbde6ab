#pragma once

#include "products/TraspasosAlmacenes.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TModeloTraspaso;

// "Traspasos entre Almacenes": a list of products moved from one place (the main stock or a
// warehouse) to another, with a right per place and side.
class TFrmTraspasoAlmacenes : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmTraspasoAlmacenes(TContexto& principal);
    ~TFrmTraspasoAlmacenes() override;

    void FormActivate() override;

    // The handlers.
    void ChkOrigenClick();
    void ChkDestinoClick();
    void CmbOrigenElegido(int indice);
    void CmbDestinoElegido(int indice);
    // Looks the code up; false when there is nothing to look up or no product.
    bool BuscarCodigo();
    void AcAgregarExecute();
    void AcBuscarExecute();
    void AcRemoverExecute();
    void AcCancelarExecute();
    void AcAceptarExecute();
    void AcHistorialExecute();
    void AcModificarComprobanteExecute();

    // The rows to transfer, in grid order.
    const std::vector<TRenglonTraspaso>& Renglones() const { return renglones_; }

    QCheckBox* ChkOrigenPrincipal;
    QComboBox* CmbOrigen;
    QCheckBox* ChkDestinoPrincipal;
    QComboBox* CmbDestino;
    QLineEdit* Edit7; // code
    QLabel* LblProducto;
    QLineEdit* Edit1; // quantity
    QTableView* prodsgrid;
    QWidget* PanelRemover;
    QPushButton *BtnAgregar, *BtnBuscar, *BtnRemover, *BtnCancelar, *BtnAceptar, *BtnHistorial,
        *BtnModificarComprobante;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void crearControles();
    void cargarAlmacenes();
    void limpiar();
    void filaCambiada();
    std::optional<TLugarTraspaso> lugar(const QCheckBox* principal, const QComboBox* almacenes) const;

    TTraspasosAlmacenes traspasos_;
    std::vector<TRenglonTraspaso> renglones_;
    TModeloTraspaso* modelo_;
    std::optional<TProductoTraspaso> producto_; // the one the code box shows, looked up
    QString codigoBuscado_;
};

extern QPointer<TFrmTraspasoAlmacenes> FrmTraspasoAlmacenes;
