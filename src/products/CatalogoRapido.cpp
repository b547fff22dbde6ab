/*
 * Backs an editable table of products with keyset-paged SELECTs and writes edited rows back in one
 * transaction. A search or a new order goes through consultar, which resets the paging state and
 * reads the first page with leerPagina; fetchMore later continues from the cursor that page left.
 * Each row keeps two copies of its values, as read and as typed, and setData changes only the
 * typed one. EnEdicion, Postear and guardar work from the difference between the two, so nothing
 * reaches the database before Postear. The row numbers in tocadas_ stay valid because rows are
 * only appended between resets.
 */
#include "products/CatalogoRapido.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/db/Reintentos.h"
#include "products/CatalogoProductos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <algorithm>

using namespace platform::db;

namespace {

using Clase = TCatalogoRapido::Clase;

// The expression each column is read and ordered by.
const char* const kExpresionRapida[TCatalogoRapido::C_Columnas] = {
    "A.Id",      "A.Nombre",         "A.Existencia",      "A.Precio1",    "A.Precio2",
    "A.Precio3", "A.Precio4",        "A.Precio5",         "B.Nombre",     "C.Nombre",
    "A.Costo",   "A.CodigoDeBarras", "A.CodigoProveedor", "A.Descripcion"};

// The rows the list reads, with their family and supplier.
const char* const kDesdeRapido = "Tbl_App_Productos A LEFT JOIN Tbl_App_Familias B ON A.Familia = B.Id "
                                 "LEFT JOIN Tbl_App_Proveedores C ON A.Proveedor = C.Id";

// The expression a column orders by: the supplier's column by the supplier's number, as the list
// it came from did.
QString ordenRapido(int columna) {
    // The same text serves the ORDER BY, the Orden column and the cursor's conditions, so the
    // point where a page starts always agrees with the order it is read in.
    return columna == TCatalogoRapido::C_Proveedor ? QStringLiteral("A.Proveedor")
                                                   : QString::fromLatin1(kExpresionRapida[columna]);
}

// The Id is Entero and so not numeric here: it is compared as text and never goes through the
// rounding or the figure parsing of the editable amounts.
bool numericaRapida(int columna) {
    const Clase c = TCatalogoRapido::Columna(columna).clase;
    return c == Clase::Cifra || c == Clase::Importe;
}

// Amounts are equal when they agree to four decimals, so 10.00001 over 10 is no change. An empty
// amount counts as 0 here, which is why setData also compares whether each side is null.
bool igualRapido(int columna, const QVariant& a, const QVariant& b) {
    if (numericaRapida(columna))
        return RedondeaDigitos(a.toDouble(), 4) == RedondeaDigitos(b.toDouble(), 4);
    return text(a) == text(b);
}

// The columns whose change leaves a history row. Their header titles are stored as the type of
// that row, so changing a title in Columna() also changes what new history rows say.
const int kPreciosRapidos[] = {TCatalogoRapido::C_Precio1, TCatalogoRapido::C_Precio2,
                               TCatalogoRapido::C_Precio3, TCatalogoRapido::C_Precio4,
                               TCatalogoRapido::C_Precio5, TCatalogoRapido::C_Costo};

} // namespace

// The entries must follow the order of the C_ enum, since the column number is the index and is
// not checked here. For an editable column, campo is also the real column name in guardar's
// UPDATE; those of the family and the supplier are only aliases of joined names.
const TCatalogoRapido::TColumnaRapida& TCatalogoRapido::Columna(int columna) {
    static const TColumnaRapida c[C_Columnas] = {
        {QStringLiteral("Id"), QStringLiteral("Código"), Clase::Entero, 0, false},
        {QStringLiteral("Nombre"), QStringLiteral("Producto"), Clase::Texto, 250, true},
        {QStringLiteral("Existencia"), QStringLiteral("Existencia"), Clase::Cifra, 0, true},
        {QStringLiteral("Precio1"), QStringLiteral("Precio 1"), Clase::Importe, 0, true},
        {QStringLiteral("Precio2"), QStringLiteral("Precio 2"), Clase::Importe, 0, true},
        {QStringLiteral("Precio3"), QStringLiteral("Precio 3"), Clase::Importe, 0, true},
        {QStringLiteral("Precio4"), QStringLiteral("Precio 4"), Clase::Importe, 0, true},
        {QStringLiteral("Precio5"), QStringLiteral("Precio 5"), Clase::Importe, 0, true},
        {QStringLiteral("NombreFamilia"), QStringLiteral("Familia"), Clase::Texto, 0, false},
        {QStringLiteral("Prov"), QStringLiteral("Proveedor"), Clase::Texto, 0, false},
        {QStringLiteral("Costo"), QStringLiteral("Costo"), Clase::Importe, 0, true},
        {QStringLiteral("CodigoDeBarras"), QStringLiteral("Codigo De Barras"), Clase::Texto, 255, true},
        {QStringLiteral("CodigoProveedor"), QStringLiteral("Codigo de Proveedor"), Clase::Texto, 255, true},
        {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), Clase::Texto, 255, true}};
    return c[columna];
}

TCatalogoRapido::TCatalogoRapido(TContexto& ctx, QObject* parent) : QAbstractTableModel(parent), ctx_(ctx) {}

// A code takes precedence over a name, and a name over the whole list. Each search replaces the
// rows and with them any change not posted.
void TCatalogoRapido::Buscar(const QString& codigo, const QString& nombre) {
    if (!codigo.isEmpty()) {
        // The parameter is bound even for a code that is not a number, because the condition names
        // it either way; such a code, "AB12" for example, is sent with 0 and can then match
        // through its barcode or supplier code.
        const int numero = IsStrANumber(codigo) ? IdCandidato(codigo) : 0;
        consultar(
            QStringLiteral("(A.Id = :numero OR A.CodigoDeBarras = :codigo OR A.CodigoProveedor = :codigo2)"),
            {{QStringLiteral("numero"), numero},
             {QStringLiteral("codigo"), codigo},
             {QStringLiteral("codigo2"), codigo}},
            C_Nombre, true);
        // The extra barcodes are looked up only when no product matched by itself, so a product's
        // own code wins over an extra barcode with the same text.
        if (!filas_.isEmpty())
            return;
        const QVariant producto = scalar(
            ctx_.cnn, QStringLiteral("SELECT Producto FROM Tbl_App_CodigosDeBarras WHERE Codigo = :codigo"),
            {{QStringLiteral("codigo"), codigo}});
        if (producto.isValid() && !producto.isNull())
            consultar(QStringLiteral("A.Id = :id"), {{QStringLiteral("id"), producto}}, C_Nombre, true);
        // The name is not tried after a code that found nothing: the grid stays empty, as the
        // first query left it.
        return;
    }
    // A control character pasted in (a NUL) is no part of any name: it is left out, not sent.
    if (const QString texto = platform::withoutControlCharacters(nombre); !texto.isEmpty()) {
        consultar(ctx_.cnn.dialect().likeFolded(QStringLiteral("A.NombreBusqueda"), QStringLiteral("nombre")),
                  {{QStringLiteral("nombre"), likePattern(texto, true)}}, C_Nombre);
        return;
    }
    consultar({}, {}, C_Nombre);
}

// The condition of an earlier search is dropped, so the whole catalogue is read in the new order.
// The range check must come first, because the column indexes fixed arrays further on.
bool TCatalogoRapido::Ordenar(int columna) {
    if (columna < 0 || columna >= C_Columnas)
        return false;
    consultar({}, {}, columna);
    return true;
}

// Everything leerPagina depends on is set before it runs. ids_ must be emptied with the rows, or
// products already shown would be skipped as repeats, and tocadas_ too, as its row numbers would
// point at other products.
void TCatalogoRapido::consultar(const QString& condicion, const Params& params, int orden, bool porCodigo) {
    beginResetModel();
    filas_.clear();
    ids_.clear();
    tocadas_.clear();
    condicion_ = condicion;
    params_ = params;
    orden_ = orden;
    porCodigo_ = porCodigo;
    // An order by Id has no rows without a value, so that phase is skipped.
    vacios_ = orden != C_Id;
    hayCursor_ = false;
    hayMas_ = true;
    // The reset has to be closed on failure too, or the views would stay waiting for its end. The
    // model is then left empty and hayMas_ false, so the view does not ask for the same failing
    // page again.
    try {
        filas_ = leerPagina();
    } catch (...) {
        hayMas_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

// The order's value is read as one more column after the grid's, at position C_Columnas, where
// leerPagina takes the cursor from. Conditions are joined with AND, so one with an OR must bring
// its own parentheses, as those of Buscar and of the cursor do.
QSqlQuery TCatalogoRapido::leer(const QStringList& condiciones, const Params& params, const QString& orden,
                                int limite) {
    QStringList columnas;
    for (int c = 0; c < C_Columnas; ++c)
        columnas << QString::fromLatin1(kExpresionRapida[c]) + " AS " + Columna(c).campo;
    // Column list, joins and order come from this file; every typed value is a parameter.
    // Planned for its values each time: a plan made once for any code would walk the whole name
    // order instead of the code's index.
    return exec(
        ctx_.cnn,
        "SELECT " + columnas.join(QStringLiteral(", ")) + ", " + ordenRapido(orden_) + " AS Orden FROM " +
            QString::fromLatin1(kDesdeRapido) +
            (condiciones.isEmpty() ? QString() : " WHERE " + condiciones.join(QStringLiteral(" AND "))) +
            " ORDER BY " + orden + (limite > 0 ? " LIMIT " + QString::number(limite) : QString()),
        params);
}

QList<TCatalogoRapido::Fila> TCatalogoRapido::leerPagina() {
    QList<Fila> nuevas;
    const QString e = ordenRapido(orden_);
    // Each row read once; the last one's order and Id, where the next page starts.
    const auto tomar = [&](QSqlQuery& q) {
        int leidas = 0;
        QVariantList ultima;
        while (q.next()) {
            // Repeated rows are counted as well: the caller compares this number with the limit to
            // know whether the range is used up, and rows skipped as already shown must not look
            // like its end.
            ++leidas;
            ultima.clear();
            for (int c = 0; c <= C_Columnas; ++c)
                ultima << q.value(c);
            const qint64 id = ultima.value(C_Id).toLongLong();
            if (ids_.contains(id))
                continue;
            ids_.insert(id);
            const QVariantList valores = ultima.mid(0, C_Columnas);
            nuevas << Fila{valores, valores};
        }
        q.finish();
        // After a query without rows the cursor is left invalid. That does no harm, as a count of
        // 0 is below the limit and ends the range instead of continuing from it.
        cursorValor_ = ultima.value(C_Columnas);
        cursorId_ = ultima.value(C_Id);
        return leidas;
    };
    if (porCodigo_) {
        // A code names a handful of products: all of them at once, without a value first.
        QSqlQuery q =
            leer({condicion_}, params_, "CASE WHEN " + e + " IS NULL THEN 0 ELSE 1 END, " + e + ", A.Id", 0);
        tomar(q);
        hayMas_ = false;
        return nuevas;
    }
    // One page may take several queries. With pages of 200 and 3 rows without a value, the first
    // query reads 3, the phase changes, and the next asks for the 197 still needed. Skipped
    // repeats are made up for in the same way.
    while (nuevas.size() < pagina_ && hayMas_) {
        // Keyset paging: each page starts after the last row read, so a page far down the list
        // costs what the first one does. Rows without a value in the order come first, by Id, as
        // a range of their own; the others follow along the order's index where it has one.
        QStringList condiciones;
        if (!condicion_.isEmpty())
            condiciones << condicion_;
        // A fresh copy each time round, so the cursor's parameters never stay in params_ for a
        // statement that does not name them.
        Params p = params_;
        QString orden = QStringLiteral("A.Id");
        if (vacios_)
            condiciones << e + " IS NULL";
        else if (orden_ != C_Id)
            condiciones << e + " IS NOT NULL";
        if (hayCursor_)
            p.insert(QStringLiteral("cursorid"), cursorId_);
        // In both cases the Id alone settles the order: rows without a value have nothing else to
        // tell them apart, so the cursor needs only the Id.
        if (vacios_ || orden_ == C_Id) {
            if (hayCursor_)
                condiciones << QStringLiteral("A.Id > :cursorid");
        } else {
            orden = e + ", A.Id";
            // Written so both engines start the range in the index at the cursor.
            // A text is compared as the cursor's row stores it (see storedValue).
            const auto valor = [&](const QString& nombre) -> QString {
                if (numericaRapida(orden_)) {
                    p.insert(nombre, cursorValor_);
                    return ':' + nombre;
                }
                return storedValue(e, QString::fromLatin1(kDesdeRapido), QStringLiteral("A.Id"), cursorId_,
                                   cursorValor_, p, nombre);
            };
            // With the cursor at value 10 and Id 5, a row (10, 4) is left out as already read,
            // while (10, 6) and (12, 1) come in. The Id breaks ties, without which rows sharing a
            // value across a page's end would be lost or read again.
            if (hayCursor_)
                condiciones << e + " >= " + valor(QStringLiteral("cursorvalor")) + " AND (" + e + " > " +
                                   valor(QStringLiteral("cursorvalor2")) + " OR A.Id > :cursorid)";
        }
        const int limite = pagina_ - static_cast<int>(nuevas.size());
        QSqlQuery q = leer(condiciones, p, orden, limite);
        // A full read may have more behind it, so the cursor is kept. A short one ends its range:
        // the rows without a value give way to the others, which start without a cursor, and the
        // end of those ends the list.
        if (tomar(q) == limite) {
            hayCursor_ = true;
        } else if (vacios_) {
            vacios_ = false;
            hayCursor_ = false;
        } else {
            hayMas_ = false;
        }
    }
    return nuevas;
}

qint64 TCatalogoRapido::Id(int fila) const {
    return fila >= 0 && fila < filas_.size() ? filas_.at(fila).leidos.value(C_Id).toLongLong() : 0;
}

// A row typed back to its original values is not in edit, although it stays in tocadas_. Nor is
// one where an amount stored as 0 was merely emptied, since both compare as 0.
bool TCatalogoRapido::EnEdicion(int fila) const {
    // Only rows typed into are compared: the grid asks about every row it holds.
    if (!tocadas_.contains(fila) || fila >= filas_.size())
        return false;
    const Fila& f = filas_.at(fila);
    for (int c = 0; c < C_Columnas; ++c)
        if (Columna(c).editable && !igualRapido(c, f.leidos.value(c), f.valores.value(c)))
            return true;
    return false;
}

// The set of touched rows has no order of its own, hence the sort.
QList<int> TCatalogoRapido::FilasEnEdicion() const {
    QList<int> l;
    for (int fila : tocadas_)
        if (EnEdicion(fila))
            l << fila;
    std::sort(l.begin(), l.end());
    return l;
}

// The work is done on a copy that replaces the row only after guardar returns, so an exception
// leaves the typed values and the row's mark untouched. The stored values then become the base for
// the next edit.
void TCatalogoRapido::Postear(int fila) {
    if (!EnEdicion(fila))
        return;
    Fila f = filas_.at(fila);
    for (int c = 0; c < C_Columnas; ++c)
        if (Columna(c).editable && numericaRapida(c) && isNull(f.valores.value(c)))
            f.valores[c] = 0.0;
    guardar(f);
    f.leidos = f.valores;
    filas_[fila] = f;
    tocadas_.remove(fila);
    emit dataChanged(index(fila, 0), index(fila, C_Columnas - 1));
}

// No query is made: the row goes back to the values it was read with or last posted, not to what
// the database holds now.
void TCatalogoRapido::Cancelar(int fila) {
    if (fila < 0 || fila >= filas_.size())
        return;
    filas_[fila].valores = filas_.at(fila).leidos;
    tocadas_.remove(fila);
    emit dataChanged(index(fila, 0), index(fila, C_Columnas - 1));
}

// Only columns that differ from what was read are assigned, so a change made elsewhere to another
// column of the product is not overwritten.
void TCatalogoRapido::guardar(const Fila& f) {
    const qint64 id = f.leidos.value(C_Id).toLongLong();
    QStringList asignaciones;
    Params p{{QStringLiteral("id"), id}};
    for (int c = 0; c < C_Columnas; ++c) {
        if (!Columna(c).editable || igualRapido(c, f.leidos.value(c), f.valores.value(c)))
            continue;
        // Column names come from Columna(), never from the user.
        const QString campo = Columna(c).campo;
        // The parameter is the column's name in lower case, Precio1 = :precio1; the Id is not
        // editable, so none clashes with the :id of the WHERE.
        asignaciones << campo + " = :" + campo.toLower();
        p.insert(campo.toLower(), f.valores.value(c));
    }
    if (asignaciones.isEmpty())
        return;
    const bool cambiaExistencia =
        !igualRapido(C_Existencia, f.leidos.value(C_Existencia), f.valores.value(C_Existencia));

    enDocumento(ctx_.cnn, [&] {
        // Marking the row first locks it: the stock read is the one this post replaces, so a sale
        // made since the grid was read is neither undone nor counted twice.
        const auto antes =
            first(ctx_.cnn,
                  QStringLiteral("UPDATE Tbl_App_Productos SET Sincronizado = FALSE") +
                      (cambiaExistencia ? QStringLiteral(", ExSincronizado = FALSE") : QString()) +
                      QStringLiteral(" WHERE Id = :id RETURNING Existencia"),
                  {{QStringLiteral("id"), id}});
        // No row returned means the product was deleted after the grid read it; throwing here
        // leaves the transaction without effect.
        if (!antes)
            throw DbError(QStringLiteral("El producto %1 ya no existe").arg(id));
        // The typed stock is written as it stands, while the adjustment is measured from the
        // stored one. If the grid read 10, a sale left 8 and 15 was typed, the stock becomes 15
        // and the adjustment is 7, not 5.
        exec(ctx_.cnn,
             "UPDATE Tbl_App_Productos SET " + asignaciones.join(QStringLiteral(", ")) + " WHERE Id = :id",
             p);

        const double costo = f.valores.value(C_Costo).toDouble();
        if (cambiaExistencia) {
            const double existencia = f.valores.value(C_Existencia).toDouble();
            const double cantidad = RedondeaDigitos(existencia - antes->value(0).toDouble(), 4);
            // The stored stock may already equal the typed one through a change made elsewhere;
            // then there is nothing to adjust.
            if (cantidad != 0) {
                // For a product without warehouse rows the SUM is null and reads as 0, so ExAct is
                // then just the typed stock.
                const double almacenes =
                    scalar(ctx_.cnn,
                           QStringLiteral(
                               "SELECT SUM(Existencia) FROM Tbl_App_Existencias WHERE Producto = :producto"),
                           {{QStringLiteral("producto"), id}})
                        .toDouble();
                // The quantity keeps its sign: going from 8 to 6 at a cost of 10 records -2 and a
                // subtotal of -20. The cost is the one on the row being posted, even if it was
                // changed in the same edit.
                exec(ctx_.cnn,
                     QStringLiteral(
                         "INSERT INTO Tbl_App_KardexAjustes (Codigo, Nombre, Cantidad, Fecha, Tipo, "
                         "Usuario, Costo, Subtotal, ExAct, Corte) VALUES (:codigo, :nombre, :cantidad, "
                         ":fecha, :tipo, :usuario, :costo, :subtotal, :exact, FALSE)"),
                     {{QStringLiteral("codigo"), id},
                      {QStringLiteral("nombre"), f.valores.value(C_Nombre)},
                      {QStringLiteral("cantidad"), cantidad},
                      {QStringLiteral("fecha"), platform::Clock::now()},
                      {QStringLiteral("tipo"), QStringLiteral("Módulo de Ajustes")},
                      {QStringLiteral("usuario"), ctx_.ConfUsuario},
                      {QStringLiteral("costo"), costo},
                      {QStringLiteral("subtotal"), cantidad * costo},
                      {QStringLiteral("exact"), RedondeaDigitos(almacenes + existencia, 4)}});
            }
        }
        // Runs inside the same transaction as the update, with the change measured from what the
        // grid read, as the assignments above are.
        for (int c : kPreciosRapidos)
            if (!igualRapido(c, f.leidos.value(c), f.valores.value(c)))
                TCatalogoProductos(ctx_).historial(id, Columna(c).titulo, f.valores.value(c).toDouble(),
                                                   QStringLiteral("Ajustes"));
    });
}

int TCatalogoRapido::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TCatalogoRapido::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : C_Columnas;
}

// Gives the typed values, so changes not yet posted are what the grid shows.
QVariant TCatalogoRapido::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= filas_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = filas_.at(index.row()).valores.value(index.column());
    return isNull(v) ? QVariant() : v;
}

// Changes the row in memory only. Returning false refuses the input and leaves the cell as it was.
bool TCatalogoRapido::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= filas_.size() ||
        !Columna(index.column()).editable)
        return false;
    QVariant nuevo = value;
    if (numericaRapida(index.column())) {
        // Stock may fall below zero; prices and the cost are amounts the money columns hold.
        const TMonedaCaja r =
            LeeCifraCaja(value.toString(), Columna(index.column()).titulo,
                         index.column() == C_Existencia ? TTipoCifra::Existencia : TTipoCifra::Importe, true);
        if (!r.Mensaje.isEmpty())
            return false;
        if (!r.Cantidad) {
            // A null of type double: the cell shows blank while the row is in edit, and Postear
            // turns it into 0 before writing.
            nuevo = QVariant(QMetaType::fromType<double>());
        } else {
            // Stock is kept to four decimals.
            nuevo = index.column() == C_Existencia ? RedondeaDigitos(*r.Cantidad, 4) : *r.Cantidad;
        }
    } else {
        nuevo = value.toString();
    }
    QVariant& celda = filas_[index.row()].valores[index.column()];
    // Typing 0 over an empty amount does change the cell, because one side is null, though
    // igualRapido calls them equal. Retyping the same value is accepted without marking the row.
    if (isNull(celda) == isNull(nuevo) && igualRapido(index.column(), celda, nuevo))
        return true;
    celda = nuevo;
    // Marked before the signal, so a view that asks EnEdicion while handling it gets the new
    // answer.
    tocadas_.insert(index.row());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TCatalogoRapido::flags(const QModelIndex& index) const {
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    return index.isValid() && Columna(index.column()).editable ? f | Qt::ItemIsEditable : f;
}

QVariant TCatalogoRapido::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < C_Columnas)
        return Columna(section).titulo;
    return QAbstractTableModel::headerData(section, o, role);
}

bool TCatalogoRapido::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && hayMas_;
}

// Called by the view as it scrolls, so a database error is logged here and not thrown into Qt's
// event handling, unlike in consultar.
void TCatalogoRapido::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !hayMas_)
        return;
    QList<Fila> nuevas;
    try {
        nuevas = leerPagina();
    } catch (const DbError& e) {
        // The rows shown stay; the list simply ends here.
        platform::logWarning(QStringLiteral("CatalogoRapido"), e.message());
        hayMas_ = false;
        return;
    }
    // beginInsertRows needs a last row that is not before the first, so an empty page must not
    // reach it.
    if (nuevas.isEmpty())
        return;
    // The page is read before the insertion is announced because its size is part of the
    // announcement: 150 rows after 200 are rows 200 to 349.
    const int antes = static_cast<int>(filas_.size());
    beginInsertRows({}, antes, antes + static_cast<int>(nuevas.size()) - 1);
    filas_ += nuevas;
    endInsertRows();
}
