#pragma once

#include "purchasing/HistorialCompras.h"
#include "reports/EleccionEtiqueta.h"
#include "reports/FrmReporteSinPeriodo.h"
#include "shell/ModeloFilas.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

// The label queue as its grid shows it: only the number of labels is edited, straight into the
// queue's row.
class TModeloColaEtiquetas : public TModeloFilas {
    Q_OBJECT
public:
    TModeloColaEtiquetas(TContexto& ctx, QObject* parent);
    void Recargar();
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    TContexto& ctx_;
};

// "Reporte de Etiquetas de Código de Barras": the queue of products to label (by code, family,
// supplier or purchase) and the run that prints one label per unit wanted with the chosen code
// and price. Each window's run has its own key, so two workstations never print each other's
// labels.
class TFrmRepEtiquetasCB : public TFrmReporteSinPeriodo, public TReceptorEtiquetas, public TEleccionEtiqueta {
    Q_OBJECT
public:
    explicit TFrmRepEtiquetasCB(TContexto& ctx);
    ~TFrmRepEtiquetasCB() override;
    static TDescripcionReporte Descripcion();

    QTabWidget* PageControl1;
    QLineEdit *Edit1, *Edit2;
    QLabel* LblProd;
    QAction *AcBuscar, *AcAgregar, *AcEliminar, *AcLimpiar, *AcImportarCompras;
    QPushButton *BtnBuscar, *BtnAgregar, *BtnEliminar, *BtnLimpiar, *BtnImportarCompras;
    QTableView* DBGrid1;
    TModeloColaEtiquetas* QTmpEtiquetas;
    QComboBox *LstFamilias, *LstProveedores;
    QRadioButton *RBProductos, *RBCabezera, *R30, *R80;

    void BuscaProducto();
    void AcBuscarExecute();
    void AcAgregarExecute();
    void AcEliminarExecute();
    void AcLimpiarExecute();
    void AcImportarComprasExecute();
    void LstFamiliasClick(int indice);
    void LstProveedoresClick(int indice);
    void AgregarEtiquetas(const std::vector<TEtiquetaCompra>& etiquetas) override;

    TOpcionesEtiquetas Opciones() const;
    // "Configuración": the parameters dialog on the template of the layout and sheet chosen, made
    // but not shown.
    TFrmReporteConf* CrearConfiguracion();
    // The key of this window's runs.
    const QString& Corrida() const { return corrida_; }

protected:
    bool Preparar(platform::report::Report& reporte) override;
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    QWidget* crearPaginaProductos();
    QWidget* crearPaginaParametros();
    void agregar(const std::vector<TFilaColaEtiquetas>& filas);
    // One label of each product.
    void agregarUno(const std::vector<TProductoEtiqueta>& productos);
    void vaciarCaptura();
    void layoutCambiado();
    // 0 "30 Etiquetas x Hoja", 1 "80 Etiquetas x Hoja", 2 "Cabezera": the templates in that order.
    int plantillaElegida() const;
    std::optional<TProductoEtiqueta> encontrado_;
    QString corrida_;
    int filaSiguiente_ = -1; // where the grid goes once the number typed is read back
};
