#pragma once

#include "platform/db/Sql.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QVariantList>

class TContexto;

// The quick product grid: products found by code or by name (or all of them), read a page at a
// time as the view scrolls, with their name, main stock, prices, cost and codes edited in place.
// Posting a row writes its changed columns, the stock adjustment of a changed stock and the price
// history of every changed price or cost in one transaction.
class TCatalogoRapido : public QAbstractTableModel {
    Q_OBJECT
public:
    enum {
        C_Id,
        C_Nombre,
        C_Existencia,
        C_Precio1,
        C_Precio2,
        C_Precio3,
        C_Precio4,
        C_Precio5,
        C_Familia,
        C_Proveedor,
        C_Costo,
        C_CodigoDeBarras,
        C_CodigoProveedor,
        C_Descripcion,
        C_Columnas
    };
    enum class Clase { Entero, Texto, Cifra, Importe };
    struct TColumnaRapida {
        QString campo;  // the statement's column
        QString titulo; // the grid's header
        Clase clase;
        int longitud; // most characters of an editable text; 0 otherwise
        bool editable;
    };
    static const TColumnaRapida& Columna(int columna);

    explicit TCatalogoRapido(TContexto& ctx, QObject* parent = nullptr);

    // Rows read per page.
    static constexpr int kPagina = 200;
    void setPagina(int filas) { pagina_ = filas; }

    // A code (the Id when it is a whole number, the barcode or the supplier code; an extra barcode
    // when none of those matches), else a text anywhere in the name, else every product; by name.
    // Typed texts are bound and match literally. Throws DbError.
    void Buscar(const QString& codigo, const QString& nombre);
    // Every product ordered by a column (those without a value first, then by Id); false, and
    // nothing read, for a column that does not sort. Throws DbError.
    bool Ordenar(int columna);
    // The column the rows are ordered by.
    int Orden() const { return orden_; }

    qint64 Id(int fila) const;
    // Whether the row holds changes not stored yet.
    bool EnEdicion(int fila) const;
    // The rows holding changes, in order.
    QList<int> FilasEnEdicion() const;
    // Stores the row's changes (an empty stock, price or cost is 0). Throws DbError, leaving the
    // row as it was typed; nothing of the post is kept.
    void Postear(int fila);
    // Drops the row's changes.
    void Cancelar(int fila);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    struct Fila {
        QVariantList leidos;  // as read or last stored: the values an edit is measured from
        QVariantList valores; // as typed
    };
    // `porCodigo`: the condition names a few products, read at once.
    void consultar(const QString& condicion, const platform::db::Params& params, int orden,
                   bool porCodigo = false);
    // The statement of the grid's rows; no limit when `limite` is 0.
    QSqlQuery leer(const QStringList& condiciones, const platform::db::Params& params, const QString& orden,
                   int limite);
    // The next page's rows that are not on the grid already.
    QList<Fila> leerPagina();
    void guardar(const Fila& f);

    TContexto& ctx_;
    int pagina_ = kPagina;
    QString condicion_;
    platform::db::Params params_;
    int orden_ = C_Nombre;
    bool hayMas_ = false;
    bool porCodigo_ = false;
    // Reading the rows without a value in the order, which come first.
    bool vacios_ = false;
    // Where the next page starts: after this value of the order and this Id.
    bool hayCursor_ = false;
    QVariant cursorValor_;
    QVariant cursorId_;
    QList<Fila> filas_;
    // A row edited here may sort again further down: it is shown once.
    QSet<qint64> ids_;
    // The rows typed into since they were read or stored.
    QSet<int> tocadas_;
};
