/*
 * Adds row colours, editable text and single-cell writing to the keyset list. columnaDeLista()
 * decides which columns can be written, and both flags() and setData() ask it, so a cell that
 * opens for editing has a table column behind it. An accepted value goes to TCatalogoProductos
 * first, and the row is then replaced with what the catalogue reads back.
 */
#include "products/ModeloListaProductos.h"

#include "platform/core/Log.h"
#include "products/CatalogoProductos.h"
#include "shell/Contexto.h"

#include <QBrush>
#include <QColor>

using namespace platform::db;

namespace {

// Stored colours keep the old numbering: blue in the high byte.
QColor colorDeFila(int c) {
    // The low byte is red: 255 gives pure red, 65280 green and 16711680 blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The column of Tbl_App_Productos each editable list column writes.
QString columnaDeLista(int c) {
    switch (c) {
    case LisNombre:
        return QStringLiteral("Nombre");
    case LisExistencia:
        return QStringLiteral("Existencia");
    case LisCosto:
        return QStringLiteral("Costo");
    case LisCodigoBarras:
        return QStringLiteral("CodigoDeBarras");
    case LisCodigoProveedor:
        return QStringLiteral("CodigoProveedor");
    case LisDescripcion:
        return QStringLiteral("Descripcion");
    default:
        // Five price columns in a row: LisPrecio1 + 2 gives Precio3. setData() treats the same
        // five as figures, so both ranges must change together.
        if (c >= LisPrecio1 && c < LisPrecio1 + 5)
            return QStringLiteral("Precio%1").arg(c - LisPrecio1 + 1);
        return {}; // the Id, the family and the supplier are not written here
    }
}

} // namespace

TModeloListaProductos::TModeloListaProductos(TContexto& ctx, QObject* parent)
    : KeysetModel(ctx.cnn, parent), ctx_(ctx) {}

void TModeloListaProductos::setEditable(bool si) {
    editable_ = si;
    // With no rows the last index would be row -1, which is invalid, so nothing is announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant TModeloListaProductos::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole && index.isValid()) {
        const QSqlRecord r = record(index.row());
        const int color = r.value(LisColor).toInt();
        // Colour 0 means none, so a black stored as 0 falls through to the inactive test.
        if (color != 0)
            return QBrush(colorDeFila(color));
        if (r.value(LisInactivo).toBool())
            return QBrush(QColor(255, 119, 122));
        return {};
    }
    if (role == Qt::EditRole && index.isValid()) {
        // Edited as text, so a figure is typed whole: a spin box would cap it and round it.
        const QVariant v = KeysetModel::data(index, role);
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 opens as 0.3, not
        // 0.30000000000000004.
        if (!v.isNull() && v.typeId() != QMetaType::QString && v.canConvert<double>())
            return QString::number(v.toDouble(), 'g', 15);
        return v;
    }
    return KeysetModel::data(index, role);
}

Qt::ItemFlags TModeloListaProductos::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = KeysetModel::flags(index);
    if (editable_ && !columnaDeLista(index.column()).isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TModeloListaProductos::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !editable_ || !index.isValid())
        return false;
    const QString columna = columnaDeLista(index.column());
    if (columna.isEmpty())
        return false;
    QVariant valor = value;
    const bool numerica = index.column() == LisExistencia || index.column() == LisCosto ||
                          (index.column() >= LisPrecio1 && index.column() < LisPrecio1 + 5);
    if (numerica) {
        // An emptied figure is 0, as the editor's save writes it.
        const QString texto = value.toString().trimmed();
        bool ok = true;
        valor = texto.isEmpty() ? 0.0 : texto.toDouble(&ok);
        if (!ok)
            return false;
    }
    const qint64 id = record(index.row()).value(LisId).toLongLong();
    try {
        TCatalogoProductos catalogo(ctx_);
        catalogo.GuardarCelda(id, columna, valor);
        const QSqlRecord ficha = catalogo.Ficha(id);
        // An empty record would blank the row, so the old one stays when the product is not found.
        if (!ficha.isEmpty())
            setRecord(index.row(), ficha);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmProductos"), e.message());
        if (AlFallar)
            AlFallar(e.message());
        return false;
    }
    return true;
}
