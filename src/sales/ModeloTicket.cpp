/*
 * Presents a TTicket to a Qt view as a read-only grid, computing each text when the view asks for
 * it. The model keeps a reference and no copy, so the ticket must outlive it and a changed number
 * shows in the next text read. Row counts come from the same live ticket, which is why Actualizar
 * has to follow a change of the lines: until then the view works with the old count.
 */
#include "sales/ModeloTicket.h"

#include "sales/CodigoVenta.h"
#include "shell/Redondeo.h"

TModeloTicket::TModeloTicket(const TTicket& ticket, QObject* parent)
    : QAbstractTableModel(parent), ticket_(ticket) {}

int TModeloTicket::rowCount(const QModelIndex& parent) const {
    // A table has no children, so a valid parent gets 0 rows. A ticket of 3 lines gives 4 rows,
    // the last one empty.
    return parent.isValid() ? 0 : ticket_.Cuenta() + 1;
}

int TModeloTicket::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnas;
}

QString TModeloTicket::Texto(int fila, int columna) const {
    // The extra row has index Cuenta(), which is past the last line: it must stop here, before
    // Linea() is asked for it.
    if (fila < 0 || fila >= ticket_.Cuenta())
        return {};
    const TLineaTicket& l = ticket_.Linea(fila);
    switch (columna) {
    case ColNumero:
        return QString::number(fila + 1);
    case ColCantidad:
        return TextoDecimal(l.Cantidad);
    case ColProducto:
        return l.Nombre;
    case ColPrecio:
        return TextoMoneda(l.Partida.PrecioNeto);
    case ColTotal:
        return TextoMoneda(l.Partida.Total);
    case ColCodigo:
        return l.TextoCodigo();
    case ColExistencia:
        // An unset stock shows as an empty cell, while a stock of 0 is still written as a number.
        return l.Existencia ? TextoDecimal(*l.Existencia) : QString();
    case ColPrecioBruto:
        // Every digit of the price of record, so the in-grid editor starts from it.
        return QString::number(l.PrecioBruto, 'g', 15);
    case ColClave:
        return l.Clave;
    case ColOferta:
        return l.Oferta;
    case ColDescuento:
        return TextoDecimal(l.Descuento);
    case ColMovimiento:
        return l.Movimiento != 0 ? QString::number(l.Movimiento) : QString();
    default:
        return {};
    }
}

QVariant TModeloTicket::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Texto(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case ColCantidad:
        case ColPrecio:
        case ColTotal:
        case ColExistencia:
        case ColDescuento:
            // Figures are aligned right so that their decimals line up; other columns keep the
            // view's default.
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        default:
            return {};
        }
    }
    return {};
}

QVariant TModeloTicket::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColCantidad:
        return QStringLiteral("Cant.");
    case ColProducto:
        return QStringLiteral("Producto");
    case ColPrecio:
        return QStringLiteral("Precio");
    case ColTotal:
        return QStringLiteral("Total");
    case ColCodigo:
        return QStringLiteral("Código/Externo");
    case ColExistencia:
        return QStringLiteral("Exist.");
    case ColDescuento:
        return QStringLiteral("% Desc.");
    default:
        return QString();
    }
}

// A full reset makes attached views read the row count again, but it also drops their selection
// and current cell, which the caller has to restore if it needs them.
void TModeloTicket::Actualizar() {
    beginResetModel();
    endResetModel();
}
