#pragma once

#include "sales/Ticket.h"

#include <QAbstractTableModel>

// The ticket as the sales grid shows it: one row per line and, last, the empty row where the
// next line goes. Texts are made from the line's numbers; nothing is read back from them.
class TModeloTicket : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna : int {
        ColNumero = 0,      // line number
        ColCantidad = 1,    // "Cant."
        ColProducto = 2,    // "Producto"
        ColPrecio = 3,      // "Precio": unit price with taxes
        ColTotal = 4,       // "Total": line total with taxes
        ColCodigo = 5,      // "Código/Externo": Id + "/" + barcode, "0" on special lines
        ColExistencia = 6,  // "Exist.": stock when the line was added
        ColPrecioBruto = 7, // hidden: unit price before taxes
        ColClave = 8,       // hidden: product Id or special code
        ColOferta = 9,      // hidden: offer evaluation that consumed the line
        ColDescuento = 10,  // "% Desc."
        ColMovimiento = 11, // hidden: top-up movement
        kColumnas = 12
    };

    explicit TModeloTicket(const TTicket& ticket, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell; empty past the lines.
    QString Texto(int fila, int columna) const;
    // The ticket changed: the view shows it again.
    void Actualizar();

private:
    const TTicket& ticket_;
};
