#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class TContexto;
class TRejillaCatalogo;

// "Códigos de Barras Extra": the further barcodes of product `Prod`, typed one after another in a
// grid (Enter stores the code and opens the next row). Made once at start-up and reused; the
// opener calls Abrir with its product and shows it.
class TFrmCodigosDeBarraExtras : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCodigosDeBarraExtras(TContexto& principal, QWidget* parent = nullptr);

    // Reads product `prod`'s codes into the grid (rows not stored are dropped) and keeps `prod` as
    // `Prod`.
    void Abrir(qint64 prod);
    // Shows it modally, centred on its parent.
    int Mostrar();

    qint64 Prod = 0;

    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
    TRejillaCatalogo* DBGrid1;

    void BtnAgregarClick();
    void BtnBorrarClick();

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    qint64 guardar(const QVariantMap& fila);
    // Enter in the grid: the row is stored (or refused), then a new row follows a stored one.
    void PostearYAgregar();
    void trasEnter();

    TContexto& principal;
    // Why the last store failed, until Enter shows it; a refused code is a warning, not an error.
    QString fallo_;
    bool rechazado_ = false;
};

extern QPointer<TFrmCodigosDeBarraExtras> FrmCodigosDeBarraExtras;
