#pragma once

#include "purchasing/CapturaCompra.h"

#include <QDialog>
#include <QPointer>

class QProgressBar;
class QPushButton;
class QRadioButton;
class TContexto;
class TFrmCompras;

// "Cargar XML de factura de compra": a supplier's invoice turned into lines of the open purchase.
class TFrmCargarXMLCompras : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCargarXMLCompras(TContexto& principal, QWidget* parent = nullptr);

    void Button1Click();
    void BtnCancelarClick() { Detener = true; }
    // Imports a file without asking for it; gives how many concepts became lines, or nothing when
    // the file was refused (the user was told why) or its reading cancelled.
    std::optional<int> Importar(const QString& archivo);

    QPointer<TFrmCompras> Padre;
    bool Detener = false;
    QRadioButton *RBCodProveedor, *RBCodInterno, *RBCodBarras;
    QPushButton *Button1, *BtnCancelar;
    QProgressBar* PB;

private:
    // The gauge's steps while the file is read, before it counts concepts.
    static constexpr int kPasosLectura = 1000;
    TCodigoXML interpretacion() const;
    // Shows or hides the gauge and "Cancelar".
    void enCurso(bool si);
    // Tells what could not be added and leaves the purchase window ready for the next code.
    void informar(const TImportacionXML& r);
    TContexto& principal_;
};

extern QPointer<TFrmCargarXMLCompras> FrmCargarXMLCompras;
