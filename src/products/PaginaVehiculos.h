#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class TContexto;
class TRejillaPagina;

// The product editor's "Datos Pelmora" page: the vehicles (brand, model, engine, years) an
// auto part fits.
class TPaginaVehiculos : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaVehiculos(TContexto& ctx, QWidget* parent = nullptr);

    // Lists the fitments of the editor's product (0: none).
    void MostrarProducto(qint64 id);
    qint64 Producto() const { return producto_; }

    // The actions' handlers.
    void AcAgregarAutoExecute();
    void AcRemoverAutoExecute();

    QComboBox* CmbMarca;
    QComboBox* CmbModelo;
    QComboBox* CmbMotor;
    QLineEdit* txtanos2;
    TRejillaPagina* DBGridSemejantes;
    QAction* AcAgregarAuto;
    QAction* AcRemoverAuto;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void cargarModelos();
    void cargarMotores();
    void recargar();

    TContexto& ctx_;
    qint64 producto_ = 0;
};
