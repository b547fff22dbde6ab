#pragma once

#include "platform/db/Sql.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <functional>

// A read-only list of the rows of one statement, for the grids that only show and choose rows.
class TModeloFilas : public QAbstractTableModel {
    Q_OBJECT
public:
    // FechaHora: "dd/MM/yyyy HH:mm", from either engine's spelling of a date-time.
    enum class Formato { Texto, Moneda, SiNo, FechaHora };
    struct Columna {
        Columna(QString c, QString t = {}, Formato f = Formato::Texto)
            : campo(std::move(c)), titulo(std::move(t)), formato(f) {}
        QString campo;
        QString titulo; // empty: the field's name
        Formato formato;
    };

    explicit TModeloFilas(QList<Columna> columnas, QObject* parent = nullptr);

    // Reads the rows of the statement; throws DbError, leaving the list empty.
    void Cargar(platform::db::Connection& cnn, const QString& sql, const platform::db::Params& params = {});
    // Shows the rows the core reads (`leer`, which may throw DbError: the list is then left empty).
    void Cargar(const std::function<QList<QSqlRecord>()>& leer);
    void Vaciar();
    QSqlRecord fila(int i) const { return filas_.value(i); }
    QVariant valor(int i, const QString& campo) const { return filas_.value(i).value(campo); }
    // The row whose `campo` holds `valor`, or -1.
    int Buscar(const QString& campo, const QVariant& valor) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QList<Columna> columnas_;
    QList<QSqlRecord> filas_;
};
