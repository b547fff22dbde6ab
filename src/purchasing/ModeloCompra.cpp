#include "purchasing/ModeloCompra.h"

#include "shell/Redondeo.h"

#include <QColor>

TModeloCompra::TModeloCompra(TCompra& compra, QObject* parent)
    : QAbstractTableModel(parent), compra_(compra) {}

int TModeloCompra::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(compra_.Lineas.size()) + 1;
}

int TModeloCompra::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnas;
}

bool TModeloCompra::Editable(int c) {
    return c == ColCantidad || c == ColCostoFactura || c == ColPrecio1 ||
           (c >= ColPrecio2 && c <= ColPrecio5);
}

QString TModeloCompra::Texto(int fila, int c) const {
    if (fila < 0 || fila >= static_cast<int>(compra_.Lineas.size()))
        return {};
    const TLineaCompra& l = compra_.Lineas.at(static_cast<size_t>(fila));
    const int dec = compra_.Decimales();
    const auto dinero = [dec](std::optional<double> v) { return v ? TextoMonedaCompra(*v, dec) : QString(); };
    switch (c) {
    case ColCodigo:
        return QString::number(l.Codigo);
    case ColProducto:
        return l.Producto;
    case ColCantidad:
        return TextoNumeroCompra(l.Cantidad);
    case ColCostoFactura:
        return dinero(l.CostoFactura);
    case ColTotalFactura:
        return dinero(l.TotalFactura);
    case ColCostoReal:
        return dinero(l.CostoReal);
    case ColPrecio1:
        return dinero(l.Precios[0]);
    case ColSugerido:
        return dinero(l.Precio1Sugerido);
    case ColCodigoDeBarras:
        return l.CodigoDeBarras;
    case ColCodigoProveedor:
        return l.CodigoProveedor;
    default:
        if (c >= ColPrecio2 && c <= ColPrecio5)
            return dinero(l.Precios[static_cast<size_t>(c - ColPrecio2 + 1)]);
        return {};
    }
}

std::optional<double> TModeloCompra::Cifra(int fila, int c) const {
    if (fila < 0 || fila >= static_cast<int>(compra_.Lineas.size()))
        return std::nullopt;
    const TLineaCompra& l = compra_.Lineas.at(static_cast<size_t>(fila));
    switch (c) {
    case ColCantidad:
        return l.Cantidad;
    case ColCostoFactura:
        return l.CostoFactura;
    case ColPrecio1:
        return l.Precios[0];
    default:
        if (c >= ColPrecio2 && c <= ColPrecio5)
            return l.Precios[static_cast<size_t>(c - ColPrecio2 + 1)];
        return std::nullopt;
    }
}

QVariant TModeloCompra::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int fila = index.row();
    const bool esLinea = fila < static_cast<int>(compra_.Lineas.size());
    switch (role) {
    case Qt::DisplayRole:
        return Texto(fila, index.column());
    case Qt::EditRole: {
        // The editor starts from the number, without sign nor separators, nor the rounding shown.
        const std::optional<double> cifra = Cifra(fila, index.column());
        return cifra ? TextoNumeroCompra(*cifra) : Texto(fila, index.column());
    }
    case Qt::BackgroundRole:
        if (esLinea && compra_.Lineas.at(static_cast<size_t>(fila)).BajoSugerido())
            return QColor(Qt::red);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() >= ColCantidad && index.column() <= ColPrecio5)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

bool TModeloCompra::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int fila = index.row(), c = index.column();
    if (role != Qt::EditRole || !Editable(c) || fila < 0 || fila >= static_cast<int>(compra_.Lineas.size()))
        return false;
    const QString texto = value.toString();
    // An emptied cell, or one left as it was, keeps what it held.
    if (texto.trimmed().isEmpty() || texto == data(index, Qt::EditRole).toString())
        return false;
    const TMonedaCaja leida =
        c == ColCantidad ? LeeCantidadCompra(texto)
                         : LeeMonedaCaja(texto, headerData(c, Qt::Horizontal).toString().replace(u'\n', u' '),
                                         TMinimoMoneda::Cero,
                                         c == ColCostoFactura ? DecimalesCostoCompra : compra_.Decimales());
    if (!leida.Cantidad) {
        Q_EMIT Rechazado(leida.Mensaje);
        return false;
    }
    const double v = *leida.Cantidad;
    TLineaCompra& l = compra_.Lineas.at(static_cast<size_t>(fila));
    const QString excedido = c == ColCantidad       ? TotalLineaExcedido(v, l.CostoFactura)
                             : c == ColCostoFactura ? TotalLineaExcedido(l.Cantidad, v)
                                                    : QString();
    if (!excedido.isEmpty()) {
        Q_EMIT Rechazado(excedido);
        return false;
    }
    if (c == ColCantidad)
        l.Cantidad = v;
    else if (c == ColCostoFactura)
        l.CostoFactura = v;
    else if (c == ColPrecio1)
        l.Precios[0] = v;
    else
        l.Precios[static_cast<size_t>(c - ColPrecio2 + 1)] = v;
    Q_EMIT dataChanged(this->index(fila, 0), this->index(fila, kColumnas - 1));
    if (c == ColCantidad || c == ColCostoFactura)
        Q_EMIT CantidadOCostoEditado();
    return true;
}

Qt::ItemFlags TModeloCompra::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && Editable(index.column()) && index.row() < static_cast<int>(compra_.Lineas.size()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TModeloCompra::headerData(int section, Qt::Orientation orientation, int role) const {
    // The titles are the purchase's own; the tip says on which basis each figure is.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
        if (section == ColCostoFactura)
            return QStringLiteral("Costo por unidad de la factura, sin impuestos");
        if (section == ColTotalFactura)
            return QStringLiteral("Cantidad por Costo Factura, sin impuestos");
        if (section == ColPrecio1 || section == ColSugerido ||
            (section >= ColPrecio2 && section <= ColPrecio5))
            return compra_.PreciosConImpuestos ? QStringLiteral("Con impuestos")
                                               : QStringLiteral("Sin impuestos");
        return {};
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Fifteen columns share a 1024-pixel screen: every title of two words takes two lines, so that
    // the figures' columns are as wide as their amounts and the product's name has the room left.
    static const char* const titulos[kColumnas] = {"",
                                                   "Codigo",
                                                   "Producto",
                                                   "Cantidad",
                                                   "Costo\nFactura",
                                                   "Total\nFactura",
                                                   "Costo\nReal",
                                                   "Precio\n1",
                                                   "Precio1\nSugerido",
                                                   "Precio\n2",
                                                   "Precio\n3",
                                                   "Precio\n4",
                                                   "Precio\n5",
                                                   "Código de\nBarras",
                                                   "Código\nProveedor"};
    return QString::fromUtf8(titulos[section]);
}

void TModeloCompra::Actualizar() {
    beginResetModel();
    endResetModel();
}
