#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>
#include <QVariant>
#include <functional>

// The rows a page of the product editor lists, some of whose columns are typed into. A typed
// value stays pending until its row is written.
class TModeloPagina : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Tipo { Texto, Entero, Numero };
    struct Columna {
        QString titulo;
        Tipo tipo = Tipo::Texto;
        bool editable = false;
    };
    struct Fila {
        qint64 Id = 0;
        QVariantList valores; // by column
    };

    explicit TModeloPagina(QList<Columna> columnas, QObject* parent = nullptr);

    // Replaces the rows; pending values go.
    void Cargar(QList<Fila> filas);
    const Fila& fila(int i) const { return filas_.at(i); }
    bool Pendiente(int i) const { return pendientes_.contains(i); }
    void Escrita(int i) { pendientes_.removeAll(i); }
    const Columna& columna(int c) const { return columnas_.at(c); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QList<Columna> columnas_;
    QList<Fila> filas_;
    QList<int> pendientes_;
};

// The grid of a page: Enter, or leaving the row, writes the row's pending values through
// `Escribir` (a failure is logged and the values stay pending, to be corrected and written
// again); Delete and Backspace ask for the current row's deletion.
class TRejillaPagina : public QTableView {
    Q_OBJECT
public:
    // Writes a row's values; throws when it cannot.
    using Escritura = std::function<void(const TModeloPagina::Fila&)>;

    TRejillaPagina(const char* nombre, const QList<TModeloPagina::Columna>& columnas, QWidget* parent);

    void Cargar(QList<TModeloPagina::Fila> filas);
    // The current row's key; 0 when there is none.
    qint64 IdActual() const;
    TModeloPagina* modelo() const { return modelo_; }
    // A grid without it writes nothing.
    Escritura Escribir;

signals:
    void borrarPedido();

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void escribirActual();
    void escribirFila(int fila);

    TModeloPagina* modelo_;
};
