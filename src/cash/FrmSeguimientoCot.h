#pragma once

#include "shell/FrmModulo.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class TModeloFilas;

// "Seguimiento de Cotizaciones": the saved quotes with their status and dated comments. Made on
// demand as an MDI child; status and comment changes are written at once.
class TFrmSeguimientoCot : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmSeguimientoCot(TContexto& principal);

    // The rights, on every activation.
    void FormActivate() override;
    // The quotes of the chosen salesperson, or of all ("Todos").
    void FiltrarVendedor();
    void Todos();
    // Writes the chosen status into the current quote.
    void CambiarStatus(int indice);
    // "Agregar Comentario" / "Borrar Comentario".
    void AgregarComentario();
    void BorrarComentario();
    // The current quote's Id; 0 when none.
    int CotizacionActual() const;

    QComboBox* CmbVendedores;
    QPushButton* BtnTodos;
    TModeloFilas* QCotizaciones;
    QTableView* DBGrid1;
    QComboBox* CmbStatus;
    QStandardItemModel* QComentarios;
    QTableView* DBGrid2;
    QPushButton* BtnBorrarComentario;
    QLineEdit* TxtComentario;
    QPushButton* BtnAgregarComentario;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // Reads the quotes again, keeping the current one when it is still listed.
    void cargarCotizaciones();
    // The current quote changed: its status and comments.
    void cotizacionElegida();
    void cargarComentarios();
    // A comment edited in the grid is stored; a failure is only logged.
    void comentarioEditado(QStandardItem* item);

    std::optional<int> vendedor_;
    bool cargando_ = false;
};
