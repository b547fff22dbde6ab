#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QTableView>
#include <QVariantMap>
#include <functional>

// Runs a command of a catalogue window; a database error reaches the user as the program's
// default error message, and the log.
void ConMensajeDeError(const std::function<void()>& orden);

// A column of a catalogue grid.
struct TColumnaCatalogo {
    QString campo;
    QString titulo;      // empty: the field's name
    int ancho = 0;       // 0: the column fills the rest of the grid
    int longitud = 0;    // most characters of a text column; 0 makes it an integer column
    bool moneda = false; // shown as money and never edited (a balance other rows keep)
};

// How a catalogue deletes its current row.
struct TBorradoCatalogo {
    QString pregunta;                   // Yes/No asked before deleting
    QString mensajeEnUso;               // shown instead when the row is in use
    std::function<bool(qint64)> enUso;  // may be empty: the row is never in use
    std::function<bool(qint64)> borrar; // deletes the stored row; false when it was in use after all
};

// The rows of a catalogue statement, edited in memory and stored one row at a time. Field names
// are kept in lower case, so both engines' spellings read alike.
class TModeloCatalogo : public QAbstractTableModel {
    Q_OBJECT
public:
    TModeloCatalogo(const QList<TColumnaCatalogo>& columnas, QObject* parent);

    // The rows the core reads (`leer` may throw DbError: the list is then left empty).
    void Cargar(const std::function<QList<QSqlRecord>()>& leer);
    int Agregar();
    void Quitar(int fila);
    QVariantMap Valores(int fila) const { return filas_.at(fila).valores; }
    QVariant Valor(int fila, const QString& campo) const;
    // Not stored yet (its Id is still 0).
    bool Nueva(int fila) const { return filas_.at(fila).nueva; }
    // Being edited: changed since it was read or stored, or new.
    bool EnEdicion(int fila) const { return filas_.at(fila).nueva || filas_.at(fila).cambiada; }
    bool Tocada(int fila) const { return filas_.at(fila).cambiada; }
    void Guardada(int fila, qint64 Id);
    const TColumnaCatalogo& columna(int c) const { return columnas_.at(c); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Fila {
        QVariantMap valores;
        bool nueva = false;
        bool cambiada = false;
    };
    QList<TColumnaCatalogo> columnas_;
    QList<Fila> filas_;
};

// A grid that edits a catalogue as a data grid does: "Agregar" appends an empty row, Enter
// stores the row being edited (a failure leaves it in edit and is only logged), and leaving an
// edited row for another stores it too (a failure there is shown and the cursor stays on it).
// A new row left untouched goes, so the grid holds no row the table lacks.
class TRejillaCatalogo : public QTableView {
    Q_OBJECT
public:
    // Stores a row's values (Id 0 for a new row) and gives the Id stored; throws DbError.
    using Guardar = std::function<qint64(const QVariantMap&)>;

    TRejillaCatalogo(const QList<TColumnaCatalogo>& columnas, Guardar guardar, QWidget* parent);

    // Reads the rows again through the core's `leer`; edits not stored are dropped. Throws DbError.
    void Cargar(const std::function<QList<QSqlRecord>()>& leer);
    // Appends an empty row (an untouched new row is reused), makes it current and takes the focus.
    void Agregar();
    // Stores the current row when it is being edited. Throws DbError; the row stays in edit.
    void Postear();

    bool HayFila() const { return currentIndex().isValid(); }
    // Of the current row (which must exist).
    QVariant Valor(const QString& campo) const;
    bool FilaNueva() const;
    // Deletes the current row: one in use is refused with its message; otherwise, after Yes to the
    // question, it is deleted and leaves the grid. A row never stored only leaves the grid.
    void BorrarFilaActual(const TBorradoCatalogo& borrado);
    TModeloCatalogo* modelo() const { return modelo_; }

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* ev) override;

private:
    void postearFila(int fila);
    void QuitarFilaActual();
    void QuitarFila(int fila);
    void PostearConEnter();
    void ajustarColumnas();

    TModeloCatalogo* modelo_;
    Guardar guardar_;
    bool sinPostear_ = false; // rows are being reset or removed: the old current row is no row to store
    bool retenida_ = false;   // the cursor went back to a row that could not be stored
};
