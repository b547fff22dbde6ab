#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Selección de Unidad de Medida": chooses a product's SAT unit of measure. Made once at
// start-up and reused; its search box and list stay as the last use left them. The caller sets
// `Padre` (the window it is centred on) and `AlElegir` before showing it.
class TFrmSeleccionUnidad : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSeleccionUnidad(TContexto& principal, QWidget* parent = nullptr);

    // Shows it modally, centred on `Padre` (on its own parent without one).
    int Mostrar();

    QPointer<QWidget> Padre;
    // Receives the chosen unit's key and name.
    std::function<void(const QString& clave, const QString& nombre)> AlElegir;
    // Set at the first showing, which lists the whole catalogue.
    bool PrimeraVez = false;

    QLineEdit* TxtNombre;
    QTableView* DBGrid2;
    QPushButton* BtnSeleccionar;
    TModeloFilas* QUnidades;

    void FormActivate();
    // Lists the units whose name holds the search box's text.
    void Buscar();
    // Hands the current unit to `AlElegir` and closes; without a unit listed it does nothing.
    void Elegir();

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    TContexto& principal;
};

extern QPointer<TFrmSeleccionUnidad> FrmSeleccionUnidad;
