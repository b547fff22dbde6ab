#pragma once

#include "shell/ModeloFilas.h"

#include <QStringList>
#include <optional>

class TContexto;

// The year a typed text searches for: two characters yy are 2000 + yy up to 30 and 1900 + yy
// beyond; four are taken as typed; any other length (or two characters that are no number) set
// no year.
std::optional<QString> AnoBusqueda(const QString& texto);

// The words of the multi-word box: single quotes become "-" in `texto` (the box shows the text
// so changed), then the trimmed text is cut at every blank (two blanks in a row give an empty
// word, which every row holds). Only the first nine words count; none when the text is blank.
QStringList PalabrasBusqueda(QString& texto);

// What the filter search of the auto-parts page asks for; a filter not set adds no condition.
struct TFiltroRefacciones {
    std::optional<qint64> Modelo;
    std::optional<qint64> Motor;
    QString Ano;                   // as typed (AnoBusqueda reads it)
    std::optional<qint64> Familia; // the "--" entry stands for family 0
    QString Descripcion;           // anywhere in the name or the description
};

// The auto-parts list: one row per fitment of a product to a vehicle (View_Partes2) with its
// storage place `Ubi`. Typed texts are bound and match literally, without regard to case.
class TBusquedaRefacciones : public TModeloFilas {
    Q_OBJECT
public:
    explicit TBusquedaRefacciones(QObject* parent = nullptr);

    // Throw DbError, the list left empty.
    void Buscar(TContexto& ctx, const TFiltroRefacciones& f);
    // The rows whose Datos hold every word, in any order.
    void BuscarPalabras(TContexto& ctx, const QStringList& palabras);
    // The rows of products in the same equivalence group as `equivalencia`; a product in no group
    // has no equivalents, and the list is left as it is.
    void Equivalencias(TContexto& ctx, const QString& equivalencia);

    // The product names fitted to that model and engine in that year, for the description box.
    static QStringList Nombres(TContexto& ctx, qint64 modelo, qint64 motor, const QString& ano);
    // The grid's columns: statement column and caption.
    static QList<TModeloFilas::Columna> Columnas();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
