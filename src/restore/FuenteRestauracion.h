#pragma once

// The older database a restore reads, always read-only: the restore never writes the user's
// file. A group never opens a file itself; it names source tables and columns in its table
// table descriptions (CopiaTabla.h) and reads rows through TFilaFuente, or through TIndiceFuente
// for a per-row lookup (for instance a product by its code).
//
// Table and column names are found regardless of case, as the older engine finds them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// A failure of the restore that is not one row's: a missing table, an unreadable file, a failed
// backup. Its message is shown to the user as it is.
class TErrorRestauracion : public std::runtime_error {
public:
    explicit TErrorRestauracion(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
    QString mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// The rows of one source table (or of a query over it) with their column names.
class TTablaFuente {
public:
    QString nombre;
    QStringList columnas;
    QList<QVariantList> filas;
    // Per row, the positions of the values the file holds but that could not be read (they read
    // as null); empty when no row has any.
    QList<QList<int>> ilegibles;

    QList<int> Ilegibles(int fila) const { return fila < ilegibles.size() ? ilegibles[fila] : QList<int>(); }
    // Position of a column, -1 when the table has none of that name (any case).
    int Columna(const QString& columna) const;
    int Cantidad() const { return static_cast<int>(filas.size()); }

private:
    // Names folded to positions, made on first use: a copy asks for every column of every row.
    mutable QHash<QString, int> posiciones_;
    mutable qsizetype indexadas_ = -1;
};

// One row of a source table. Reading a column the table lacks throws TErrorRestauracion, which
// the table copy counts as that row's failure.
class TFilaFuente {
public:
    TFilaFuente(const TTablaFuente& tabla, int fila) : tabla_(&tabla), fila_(fila) {}

    bool Tiene(const QString& columna) const { return tabla_->Columna(columna) >= 0; }
    // The value as read: an integer, a double, text, a date time, a boolean or null.
    QVariant Valor(const QString& columna) const;
    // The value as an integer; null and text that is not a number throw.
    qint64 Entero(const QString& columna) const;
    // The value as text; null reads as empty text.
    QString Texto(const QString& columna) const;
    int Posicion() const { return fila_; }

private:
    const TTablaFuente* tabla_;
    int fila_;
};

// Rows of a source table found by the value of one column; built once per table and reused
// for every row that looks up. Text keys compare regardless of case, as the older engine does.
class TIndiceFuente {
public:
    TIndiceFuente() = default;
    TIndiceFuente(TTablaFuente tabla, const QString& columna);
    // The first row (in table order) whose column holds `valor`.
    std::optional<TFilaFuente> Buscar(const QVariant& valor) const;

private:
    static QString clave(const QVariant& valor);
    TTablaFuente tabla_;
    QHash<QString, int> filas_;
};

// The older database, read-only.
class TFuenteRestauracion {
public:
    virtual ~TFuenteRestauracion() = default;

    // Names of its tables, as the file spells them.
    virtual QStringList Tablas() const = 0;
    // Every row of `tabla`, in the file's order. Throws TErrorRestauracion when it is missing.
    virtual TTablaFuente Leer(const QString& tabla) const = 0;

    bool TieneTabla(const QString& tabla) const;
    // The rows of `tabla` ascending by `orden` (nulls first; numbers by value, text regardless of
    // case; rows of equal keys keep the file's order), less those `filtro` refuses.
    TTablaFuente Consultar(const QString& tabla, const QString& orden = QStringLiteral("Id"),
                           const std::function<bool(const TFilaFuente&)>& filtro = {}) const;
    TIndiceFuente Indexar(const QString& tabla, const QString& columna) const;
};

// Whether a value read from a source is a number (a yes/no counts as one, as the older engine had it).
bool EsNumeroFuente(const QVariant& v);

// Opens `archivo` read-only: an SQLite file through SQLite, anything else as an older Access
// database through mdbtools (a database password does not stop it). Throws TErrorRestauracion
// when the file cannot be read as a database.
std::unique_ptr<TFuenteRestauracion> AbrirFuente(const QString& archivo);
