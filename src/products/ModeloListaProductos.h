#pragma once

#include "platform/db/KeysetModel.h"

#include <functional>

class TContexto;

// The product editor's list: rows coloured as the products ask (inactive ones light red, a
// product's own colour over that), and writable cell by cell while in-grid editing is on.
class TModeloListaProductos : public platform::db::KeysetModel {
public:
    TModeloListaProductos(TContexto& ctx, QObject* parent = nullptr);

    void setEditable(bool si);
    bool editable() const { return editable_; }
    // Told of a write the database refused; the cell keeps its stored value.
    std::function<void(const QString&)> AlFallar;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    TContexto& ctx_;
    bool editable_ = false;
};
