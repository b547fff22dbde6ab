#pragma once

#include "products/ClavesSAT.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QAbstractTableModel;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;
class QTimer;
class QWidget;
class TContexto;

// "Seleccionar Clave SAT": finds a key of the SAT catalogue by kind, division, group, class and
// words of its description. Made once at start-up and reused; the caller sets `Ventana` (and
// `Padre`, `AlElegir`) and shows it modally. In "Productos" mode "Asignar" hands the key to
// `AlElegir` and closes; in "Masivo" mode it gives the key to every product of a family or of the
// product list, and the window stays open. Levels, name, product list and families stay between
// uses.
class TFrmSeleccionClaveSAT : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSeleccionClaveSAT(TContexto& principal, QWidget* parent = nullptr);
    ~TFrmSeleccionClaveSAT() override;

    int Mostrar();

    QString Ventana = QStringLiteral("Productos"); // or "Masivo"
    QPointer<QWidget> Padre;                       // the editor that opened it
    // Receives the chosen key in "Productos" mode.
    std::function<void(const QString& clave, const QString& descripcion)> AlElegir;
    bool PrimeraVez = false; // the family list has been loaded

    QPushButton* BtnProductos;
    QPushButton* BtnServicios;
    QComboBox* LstDivision;
    QComboBox* LstGrupo;
    QComboBox* LstClase;
    QLineEdit* TxtNombre;
    QPushButton* BtnLimpiarBusqueda;
    QTableView* DBGrid1;    // the keys
    QTimer* Timer1;         // typing pause of the name box
    QLabel* LblSinCatalogo; // shown while the catalogue holds only the generic key
    QWidget* PnMasivo;
    QRadioButton* RbFamilia;
    QRadioButton* RbProductos;
    QComboBox* LstFamilias;
    QLineEdit* Edit7;    // product code
    QLabel* LblProducto; // its name
    QPushButton* BtnBuscar;
    QPushButton* BtnAgregar;
    QPushButton* BtnLimpiar;
    QTableWidget* StringGrid1; // the product list
    QLabel* LblObligatorio;
    QLabel* LblOpcional;
    QPushButton* BtnAsignar;

    void FormActivate();
    // Rebuilds the key list for the kind, levels and name chosen.
    void Buscar();
    // Adds the product `Producto` names (Id, barcode or supplier code) to the product list.
    void AgregarProducto(const QString& Producto);
    // "Asignar", double click or Enter in the key list.
    void Asignar();
    // "Productos" / "Servicios": levels cleared, divisions of the kind, keys rebuilt.
    void TipoClick(const QString& tipo);
    void LimpiarBusqueda();
    // "Limpiar": the product list back to one empty row.
    void LimpiarProductos();
    void Edit7Enter();
    // Opens the product search; each chosen product joins the list.
    void BuscarProducto();

    // The key of the current row of the key list; an empty key when there is none.
    TClaveSAT ClaveActual() const;
    // The Ids of the listed products, in list order.
    const QList<qint64>& ProductosListados() const { return listados_; }

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void crearControles();
    void DivisionChange();
    void GrupoChange();
    TFiltroClavesSAT filtro() const;
    // Looks the typed code up: not found it says so and selects the text; found it names the
    // product and adds it.
    void revisarCodigo();
    // The product `codigo` names; when there is none the user is told and the box's text selected.
    std::optional<TProductoClaveSAT> productoDe(const QString& codigo);
    void agregar(const TProductoClaveSAT& producto);
    void asignarMasivo(const TClaveSAT& clave);

    TContexto& principal_;
    TClavesSAT claves_;
    QAbstractTableModel* modeloClaves_;
    QButtonGroup* grupoTipo_;
    QButtonGroup* grupoForma_;
    QString tipo_ = QStringLiteral("Producto");
    QList<qint64> listados_;
    bool revisando_ = false;
};

extern QPointer<TFrmSeleccionClaveSAT> FrmSeleccionClaveSAT;
