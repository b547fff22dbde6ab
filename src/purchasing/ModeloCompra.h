#pragma once

#include "purchasing/Compra.h"

#include <QAbstractTableModel>
#include <optional>

// The purchase as its grid shows it: one row per line and, last, the empty row where the next
// line goes. Texts are made from the lines' numbers; an edited cell writes its number into the
// line.
class TModeloCompra : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna : int {
        ColIndicador = 0,
        ColCodigo = 1,
        ColProducto = 2,
        ColCantidad = 3,
        ColCostoFactura = 4,
        ColTotalFactura = 5,
        ColCostoReal = 6,
        ColPrecio1 = 7,
        ColSugerido = 8,
        ColPrecio2 = 9,
        ColPrecio5 = 12,
        ColCodigoDeBarras = 13,
        ColCodigoProveedor = 14,
        kColumnas = 15
    };

    explicit TModeloCompra(TCompra& compra, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static bool Editable(int columna);
    // The text of a cell; empty past the lines.
    QString Texto(int fila, int columna) const;
    // The number an editable cell holds, whole; none past the lines or for another column.
    std::optional<double> Cifra(int fila, int columna) const;
    // The purchase changed: the view shows it again.
    void Actualizar();

Q_SIGNALS:
    // A quantity or an invoice cost was edited: the totals are due.
    void CantidadOCostoEditado();
    // An edited cell was refused and keeps what it held; the message says why.
    void Rechazado(const QString& mensaje);

private:
    TCompra& compra_;
};
