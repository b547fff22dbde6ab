#pragma once

#include <QWidget>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QVBoxLayout;
class QFormLayout;

// The "Filtrado" panel the movement lists share: Id, dates with "Todas", amounts from and to,
// a text and the kind of movement. Every change asks the window to filter again.
class TFiltroPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFiltroPanel(QWidget* parent);
    // Where a window adds its own controls (title, categories or account).
    QVBoxLayout* extra;

    // "Todas" above a window's list of categories or accounts: ticked at start, it disables the
    // list; either change filters again. Both go where the window adds its controls.
    QCheckBox* AgregarTodas(QWidget* lista);

    std::optional<qint64> Id() const;
    bool conFechas() const;
    std::optional<double> De() const;
    std::optional<double> A() const;
    // 0 "Todos", 1 "Egreso", 2 "Ingreso".
    int Tipo() const;

    QLineEdit* TxtId;
    QDateEdit *Fecha1, *Fecha2;
    QCheckBox* Chktodasfechas;
    QLineEdit *txtcantidadde, *TxtCantidadA, *TxtDescripcion;
    QRadioButton *RbTodos, *RbEgreso, *RbIngreso;
    QPushButton* BtnActualizar;
    // The text box's row, whose label a window may rename.
    QFormLayout* descripcion;

Q_SIGNALS:
    void Cambio();
};
