#pragma once

#include "shell/Redondeo.h"

#include <QHash>
#include <QTableView>
#include <functional>
#include <optional>

// A grid that edits stored rows in place as a data grid does: Enter stores the row being edited
// (a failure leaves it in edit and is only logged), leaving an edited row for another stores it
// too (a failure there is shown and the cursor stays on it), and Esc on a row in edit drops its
// changes; Esc on a row without changes is left to the window. The model says which rows are in
// edit and stores them through the functions given.
class TRejillaEdicion : public QTableView {
    Q_OBJECT
public:
    struct TFilas {
        std::function<bool(int)> EnEdicion;
        std::function<QList<int>()> Pendientes; // every row in edit
        std::function<void(int)> Postear;       // throws platform::db::DbError, the row left in edit
        std::function<void(int)> Cancelar;
    };
    // How a column shows and takes its values.
    enum class Tipo { Texto, Cifra, CifraConSigno, Importe };

    explicit TRejillaEdicion(QWidget* parent = nullptr);

    void setFilas(TFilas filas) { filas_ = std::move(filas); }
    // A text column takes at most `longitud` characters (0: no limit); a figure only digits and
    // one decimal point (and a leading minus when signed); an amount is shown with two decimals.
    void setTipo(int columna, Tipo tipo, int longitud = 0);
    // The check a column's typed figure passes (shell/Redondeo.h); nothing for a text column.
    static std::optional<TTipoCifra> TipoCifra(Tipo tipo);
    // Whether Enter also moves to the next row once the row is stored.
    void setAvanzarConEnter(bool avanzar) { avanzar_ = avanzar; }

    // Stores the current row when it is in edit. A failure is logged and, when `mostrar`, shown;
    // false then. True when nothing was left to store.
    bool PostearActual(bool mostrar);
    // Stores the row in edit wherever it is (none left behind when the grid is read again or
    // closes); false, shown, when it could not be stored.
    bool PostearPendiente();

    Tipo tipo(int columna) const { return tipos_.value(columna, Tipo::Texto); }
    int longitud(int columna) const { return longitudes_.value(columna, 0); }

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* ev) override;

private:
    bool postear(int fila, bool mostrar);
    void PostearConEnter();

    TFilas filas_;
    QHash<int, Tipo> tipos_;
    QHash<int, int> longitudes_;
    bool avanzar_ = false;
    bool volviendo_ = false; // the cursor is being put back on a row that could not be stored
    bool retenida_ = false;  // the cursor went back to a row that could not be stored
};
