#pragma once

#include "shell/FrmModulo.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TCatalogoRapido;
class TRejillaEdicion;

// "Catálogo Rápido de Productos": products found by code or by name and corrected straight in a
// grid (name, main stock, prices, cost, codes). A changed stock is logged as an adjustment and a
// changed price or cost in the price history. An MDI child without a tab: while maximised it shows
// its own buttons to close and to restore it. Closing it stores the row still in edit and takes the
// day's stock-value snapshot.
class TFrmQuickPRod : public TFrmModulo {
    Q_OBJECT
public:
    // Reads the catalogue and shows the window maximised; throws DbError when it cannot be read.
    explicit TFrmQuickPRod(TContexto& principal);

    // The search boxes: typing in one empties the other and searches again.
    void Edit1Change();
    void Edit2Change();
    // Reads the grid again for the boxes (the row in edit is stored first).
    void Buscar();
    // A click on a column title: every product again, ordered by that column.
    void Ordenar(int columna);
    // The current product's stock in each further warehouse, editable.
    void BtnExistenciasClick();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BtnExistencias;
    TRejillaEdicion* DBGrid1;
    TCatalogoRapido* ADOQuery1;
    // Shown only while the window is maximised.
    QWidget* PanelMaximizada;
    QToolButton* ImgCerrar;
    QToolButton* ImgRestaurar;

protected:
    void closeEvent(QCloseEvent* ev) override;

private:
    void actualizarBarra();
    // Runs a reading of the grid: the row in edit is stored first (a failure is shown and nothing is
    // read), a database error is shown.
    void releer(const std::function<void()>& leer);
};
