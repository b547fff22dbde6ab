#pragma once

#include <QDialog>

class QTableWidget;
class TContexto;

// "Mostrar Datos Extras": the extra data captured with an earlier note, one row per field in
// use. Modal; Esc closes it.
class TFrmMostrarDatosExtras : public QDialog {
    Q_OBJECT
public:
    TFrmMostrarDatosExtras(TContexto& principal, QWidget* parent);

    // Fills the grid with the note's data.
    void Cargar(int nota);
    // Fills the grid and shows the window modally.
    void Mostrar(int nota);

    QTableWidget* Grid = nullptr;

private:
    TContexto& principal_;
};
