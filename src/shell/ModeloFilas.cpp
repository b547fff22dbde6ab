#include "shell/ModeloFilas.h"

#include <QDateTime>
#include <QRegularExpression>

#include "shell/Redondeo.h"

TModeloFilas::TModeloFilas(QList<Columna> columnas, QObject* parent)
    : QAbstractTableModel(parent), columnas_(std::move(columnas)) {}

void TModeloFilas::Cargar(platform::db::Connection& cnn, const QString& sql,
                          const platform::db::Params& params) {
    beginResetModel();
    filas_.clear();
    try {
        QSqlQuery q = platform::db::exec(cnn, sql, params);
        filas_ = platform::db::records(q);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void TModeloFilas::Cargar(const std::function<QList<QSqlRecord>()>& leer) {
    beginResetModel();
    filas_.clear();
    try {
        filas_ = leer();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void TModeloFilas::Vaciar() {
    beginResetModel();
    filas_.clear();
    endResetModel();
}

int TModeloFilas::Buscar(const QString& campo, const QVariant& valor) const {
    for (int i = 0; i < filas_.size(); ++i)
        if (filas_.at(i).value(campo) == valor || filas_.at(i).value(campo).toString() == valor.toString())
            return i;
    return -1;
}

int TModeloFilas::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TModeloFilas::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant TModeloFilas::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const Columna& c = columnas_.at(index.column());
    const QVariant v = filas_.at(index.row()).value(c.campo);
    switch (c.formato) {
    case Formato::Moneda:
        return platform::db::isNull(v) ? QString() : TextoMoneda(v.toDouble());
    case Formato::SiNo:
        return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case Formato::FechaHora: {
        const QDateTime f = v.typeId() == QMetaType::QString
                                ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs)
                                : v.toDateTime();
        return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    }
    case Formato::Texto:
        break;
    }
    // A date a list did not mark as one still reads as a date, not as the engine's ISO spelling.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (v.typeId() == QMetaType::QString) {
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}"));
        const QString t = v.toString();
        if (iso.match(t).hasMatch()) {
            const QDateTime f = QDateTime::fromString(t, Qt::ISODateWithMs);
            if (f.isValid())
                return f.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        }
    }
    return platform::db::text(v);
}

QVariant TModeloFilas::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnas_.size())
        return columnas_.at(section).titulo.isEmpty() ? columnas_.at(section).campo
                                                      : columnas_.at(section).titulo;
    return QAbstractTableModel::headerData(section, o, role);
}
