#pragma once

#include "topups/Recargas.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TContexto;
class TFrmVentas;

// "Recargas y Servicios": the cashier picks a carrier or biller, one of its products, types the
// references (reference 1 twice) and the amount, and the top-up becomes a line of the sale of
// `Padre`. Made once and shown modally by the sales screen; closing hides it.
class TFrmRecargasyServicios : public QDialog {
    Q_OBJECT
public:
    TFrmRecargasyServicios(TContexto& principal, TRecargas& recargas, QWidget* parent = nullptr);

    // Fills the list with the carriers (level 0), row 0 selected.
    void LlenarCarriers();
    // Double click or Enter in the list.
    void LstProductosActivar();
    // "Guardar": the references, the amount, the confirmation of reference 1, then the movement
    // and the sale line.
    void BtnGuardarClick();

    TFrmVentas* Padre = nullptr;
    int Nivel = 0;
    QList<int> IndiceCarriers, IndiceProductos;
    int TmpCarrier = 0, TmpService = 0;
    int ContadorCapturas = 0;
    QString TmpStrRef1, TmpStrRef2;

    QListWidget* LstProductos;
    QWidget* PnlCaptura;
    QLabel* LblNombre;
    QLabel *LblRef1, *LblRef2, *LblRef3;
    QLineEdit *TxtRef1, *TxtRef2, *TxtRef3;
    QLineEdit* TxtMonto;
    QLabel* LblCargoExtra;
    QLineEdit* TxtCargoExtra;
    QPlainTextEdit* TxtLegal;
    QLabel* LblConfirmar;
    QPushButton* BtnGuardar;
    QLabel *ImgTelcel, *ImgMovistar, *ImgUnefon, *ImgNextel, *ImgCfe, *ImgTelmex;

    // Closing by any means: back to the carriers, the capture cleared.
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void mostrarCaptura(bool ver);
    void abrirProducto(const TProductoRecarga& p);
    // The first reference box whose length is not the product's; none when all fit.
    bool referenciasValidas();
    void agregarLinea(int movimiento, double monto);

    TContexto& principal_;
    TRecargas& recargas_;
    std::optional<TProductoRecarga> producto_;
};

// The small advert shown instead when top-ups are off or the user may not sell them.
class TFrmPublicidadRecargas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPublicidadRecargas(QWidget* parent = nullptr);
    // Opens the article on selling top-ups in the browser.
    void Abrir();
    QLabel* Image1;
    QLabel* Label1;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;
};

// The top-up progress window: borderless, on top, a message and a progress line.
class TFrmSplashRecargas : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSplashRecargas(QWidget* parent = nullptr);
    // What the provider calls report to it.
    TAvanceRecargas Avance();
    QLabel* Label1;
    QLabel* Label2;
};
