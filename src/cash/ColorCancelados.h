#pragma once

#include "shell/ModeloFilas.h"

#include <QColor>
#include <QIdentityProxyModel>

// Cash lists draw cancelled rows on this red.
inline const QColor kColorCancelado(255, 119, 122);

// Shows a row list with the rows whose boolean `campo` is true on the cancelled colour.
class TColorCancelados : public QIdentityProxyModel {
public:
    TColorCancelados(TModeloFilas* filas, QString campo, QObject* parent)
        : QIdentityProxyModel(parent), filas_(filas), campo_(std::move(campo)) {
        setSourceModel(filas);
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role == Qt::BackgroundRole && filas_->valor(i.row(), campo_).toBool())
            return kColorCancelado;
        return QIdentityProxyModel::data(i, role);
    }

private:
    TModeloFilas* filas_;
    QString campo_;
};
