#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepVentasXProducto.h"

#include <QPointer>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// "Reporte de Movimientos Por Producto (KARDEX)": the sales, stock movements, sales per
// salesperson or price and cost changes of the products the user lists (or of all of them).
// It keeps no period of its own and runs only when asked.
class TFrmRepVentasXProducto : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepVentasXProducto(TContexto& ctx);
    ~TFrmRepVentasXProducto() override;
    static TDescripcionReporte Descripcion();
    // The product search's caller code for this window.
    static constexpr int kVentanaBusqueda = 4;

    QRadioButton *chktodos, *Chkmov, *ChkVentasVendedor, *ChkCambios;
    QLineEdit* Edit7;
    QLabel* Label24;
    QTableWidget* prodsgrid;
    QCheckBox* CheckBox1; // "Mostrar todos los productos en la base"
    QAction *AcBuscar, *AcAgregar, *AcLimpiar;

    // Looks up the typed code and adds its product to the list.
    void BuscarCodigo();
    void AcBuscarExecute();
    void AcAgregarExecute();
    void AcLimpiarExecute();
    // The products listed, in order.
    QList<qint64> ProductosDeLista() const;
    TFiltroPorProducto Filtro() const;
    TReportePorProducto Elegido() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void crearControles();
    void formaInicial();
    void agregar(const TProductoReporte& p);
    std::optional<QList<TProductoReporte>> buscar(const QString& codigo);
};

// The per-product window the product search writes its choice into.
extern QPointer<TFrmRepVentasXProducto> FrmRepVentasXProducto;
