#include "products/BusquedaProductos.h"

#include "products/CatalogoProductos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

using namespace platform::db;

namespace {

const char* const kColumnas =
    "A.Id, A.Nombre, A.Descripcion, A.Costo, A.Precio1, A.Precio2, A.Proveedor, %1 AS Existencia, "
    "A.CodigoDeBarras, A.Familia, A.Minimo, A.Maximo, A.Fraccional, A.Categoria, A.TipoProducto, A.Unidad, "
    "A.TiempoResurtido, A.Grabable, A.CodigoProveedor, A.Precio3, A.Precio4, A.Precio5, A.ComisionTipo, "
    "A.ComisionCant, A.Sellado, A.Pesado, A.Monedero, A.MonederoTipo, A.UnidadesPaquete, A.Caducidad, "
    "A.DatosExtras, A.IEPS, A.TipoIEPS, A.PrecioManual, A.Inactivo, A.ISH, A.Marca, A.MayoreoP2, "
    "A.MayoreoP3, "
    "A.MayoreoP4, A.MayoreoP5, A.MayoreoP2Cantidad, A.MayoreoP3Cantidad, A.MayoreoP4Cantidad, "
    "A.MayoreoP5Cantidad, A.BasculaCompras, A.Dolares, B.Id AS IdFamilias, B.Nombre AS NombreFamilia, "
    "B.Porcentaje, B.PorcentajeMonedero, B.MostrarVenGra, A.PorcentajeGananciaP1, A.PorcentajeGananciaP2, "
    "A.PorcentajeGananciaP3, A.PorcentajeGananciaP4, A.PorcentajeGananciaP5, A.UnidadSAT, A.ClaveSAT";

QString miles(double v) {
    // "#,##0.00": thousands by commas, two decimals, halves away from zero.
    QString t = FormatoMoneda(v);
    const qsizetype inicio = t.startsWith(u'-') ? 1 : 0;
    for (qsizetype k = t.indexOf(u'.') - 3; k > inicio; k -= 3)
        t.insert(k, u',');
    return t;
}

} // namespace

TBusquedaProductos::TBusquedaProductos(TContexto& ctx, QObject* parent)
    : QAbstractTableModel(parent), ctx_(ctx) {}

const QList<QPair<QString, QString>>& TBusquedaProductos::Columnas() {
    static const QList<QPair<QString, QString>> c{
        {QStringLiteral("Id"), QStringLiteral("Código")},
        {QStringLiteral("Nombre"), QStringLiteral("Producto")},
        {QStringLiteral("Precio1CIVA"), QStringLiteral("Precio 1")},
        {QStringLiteral("Existencia"), QStringLiteral("Exs.")},
        {QStringLiteral("Precio2CIVA"), QStringLiteral("Precio 2")},
        {QStringLiteral("Precio3CIVA"), QStringLiteral("Precio 3")},
        {QStringLiteral("Precio4CIVA"), QStringLiteral("Precio 4")},
        {QStringLiteral("Precio5CIVA"), QStringLiteral("Precio 5")},
        {QStringLiteral("NombreFamilia"), QStringLiteral("Familia")},
        {QStringLiteral("CodigoDeBarras"), QStringLiteral("Cod. Barras")},
        {QStringLiteral("CodigoProveedor"), QStringLiteral("Cod. Proveedor")},
        {QStringLiteral("Descripcion"), QStringLiteral("Información Extra")}};
    return c;
}

double TBusquedaProductos::PrecioConIVA(double p, double ieps, int tipoIEPS, bool grabable, double iva) {
    const double e = ieps > 0 ? (tipoIEPS == 0 ? p * ieps / 100 : ieps) : 0;
    return grabable ? (p + e) * (1 + iva / 100) : p + e;
}

QString TBusquedaProductos::filtroTrigramas(const QStringList& columnas, const QString& texto, Params& p) {
    const Dialect& d = ctx_.cnn.dialect();
    if (texto.size() < Dialect::kTrigramMinimo)
        return {};
    const QString filtro = d.trigramFilter(QStringLiteral("Tbl_App_Productos"), QStringLiteral("A.Id"),
                                           QStringLiteral("trigramas"));
    if (filtro.isEmpty())
        return {};
    const QString consulta = Dialect::trigramQuery(columnas, texto);
    // A text most products hold shows its first page sooner along the list's order than through
    // every candidate: count them only up to that point, in the text table itself, so the limit
    // stops the index walk early.
    const QString fts = Dialect::trigramTable(QStringLiteral("Tbl_App_Productos"));
    const int candidatos = scalar(ctx_.cnn,
                                  "SELECT COUNT(*) FROM (SELECT rowid FROM " + fts + " WHERE " + fts +
                                      " MATCH :trigramas LIMIT " + QString::number(kCandidatosMaximo) + ") X",
                                  {{QStringLiteral("trigramas"), consulta}})
                               .toInt();
    if (candidatos >= kCandidatosMaximo)
        return {};
    p.insert(QStringLiteral("trigramas"), consulta);
    return filtro;
}

void TBusquedaProductos::BuscarPorNombre(const TCriterioBusqueda& c) {
    const QString op = ctx_.cnn.dialect().ilike();
    QString cond = "A.Nombre " + op + " :nombre ESCAPE '\\'";
    Params p{{QStringLiteral("nombre"), likePattern(c.Nombre, true)}};
    const QString filtro = filtroTrigramas({QStringLiteral("Nombre")}, c.Nombre, p);
    if (!filtro.isEmpty())
        cond = filtro + " AND " + cond;
    if (!c.Descripcion.trimmed().isEmpty()) {
        cond += " AND A.Descripcion " + op + " :descripcion ESCAPE '\\'";
        p.insert(QStringLiteral("descripcion"), likePattern(c.Descripcion, true));
    }
    if (c.Familia != 0) {
        cond += QStringLiteral(" AND A.Familia = :familia");
        p.insert(QStringLiteral("familia"), c.Familia);
    }
    if (c.SoloActivos)
        cond += QStringLiteral(" AND A.Inactivo IS NOT TRUE");
    QString existencia;
    if (c.Almacen) {
        existencia = QStringLiteral("(SELECT E.Existencia FROM Tbl_App_Existencias E WHERE E.Producto = A.Id "
                                    "AND E.Almacen = :almacen)");
        p.insert(QStringLiteral("almacen"), *c.Almacen);
    }
    consultar(cond, p, Orden::Nombre, existencia);
}

bool TBusquedaProductos::BuscarPorCodigo(const QString& codigo, bool barrasPrioritario, bool soloActivos) {
    const QString activos = soloActivos ? QStringLiteral(" AND A.Inactivo IS NOT TRUE") : QString();
    const int k = IsStrANumber(codigo) ? IdCandidato(codigo) : 0;
    const QString patron = likePattern(codigo, true);
    const QString op = ctx_.cnn.dialect().ilike();
    // One condition over `columnas`, each with its own parameter: the drivers do not all accept a
    // name twice.
    auto condicion = [&](bool conId, std::initializer_list<const char*> columnas, Params& p) -> QString {
        QStringList partes, nombres;
        for (const char* c : columnas) {
            const QString nombre = QStringLiteral("texto%1").arg(p.size());
            p.insert(nombre, patron);
            nombres << QString::fromLatin1(c);
            partes << "A." + nombres.last() + ' ' + op + " :" + nombre + " ESCAPE '\\'";
        }
        QString cond = '(' + partes.join(QStringLiteral(" OR ")) + ')';
        const QString filtro = filtroTrigramas(nombres, codigo, p);
        if (!filtro.isEmpty())
            cond = '(' + filtro + " AND " + cond + ')';
        if (conId) {
            cond = "(A.Id = :numero OR " + cond + ')';
            p.insert(QStringLiteral("numero"), k);
        }
        return cond + activos;
    };
    auto porExtra = [&] {
        const QVariant producto = scalar(
            ctx_.cnn, QStringLiteral("SELECT Producto FROM Tbl_App_CodigosDeBarras WHERE Codigo = :codigo"),
            {{QStringLiteral("codigo"), codigo}});
        if (!producto.isValid())
            return false;
        consultar("A.Id = :id" + activos, {{QStringLiteral("id"), producto}}, Orden::Id);
        return rowCount() > 0;
    };
    Params p;
    if (barrasPrioritario) {
        consultar(condicion(false, {"CodigoDeBarras"}, p), p, Orden::Id);
        if (rowCount() > 0 || porExtra())
            return true;
        p.clear();
        consultar(condicion(true, {"CodigoDeBarras", "CodigoProveedor"}, p), p, Orden::Id);
        return rowCount() > 0;
    }
    consultar(condicion(true, {"CodigoDeBarras", "CodigoProveedor", "CodigoOriginal", "CodigoParte"}, p), p,
              Orden::Id);
    return rowCount() > 0 || porExtra();
}

void TBusquedaProductos::BuscarId(qint64 id) {
    consultar(QStringLiteral("A.Id = :id"), {{QStringLiteral("id"), id}}, Orden::Id);
}

void TBusquedaProductos::consultar(const QString& condicion, const Params& params, Orden orden,
                                   const QString& existencia) {
    beginResetModel();
    filas_.clear();
    condicion_ = condicion;
    params_ = params;
    orden_ = orden;
    existencia_ = existencia.isEmpty() ? QStringLiteral("A.Existencia") : existencia;
    hayMas_ = true;
    try {
        filas_ = leerPagina();
    } catch (...) {
        hayMas_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

QList<QSqlRecord> TBusquedaProductos::leerPagina() {
    // Keyset paging: the next page starts after the last row read, so every page is an index
    // walk from where the previous one stopped.
    QString cond = condicion_;
    Params p = params_;
    if (!filas_.isEmpty()) {
        const QSqlRecord& u = filas_.last();
        p.insert(QStringLiteral("ultimoid"), u.value(QStringLiteral("Id")));
        if (orden_ == Orden::Nombre) {
            cond += QStringLiteral(
                " AND (A.Nombre > :ultimonombre OR (A.Nombre = :ultimonombre2 AND A.Id > :ultimoid))");
            p.insert(QStringLiteral("ultimonombre"), u.value(QStringLiteral("Nombre")));
            p.insert(QStringLiteral("ultimonombre2"), u.value(QStringLiteral("Nombre")));
        } else {
            cond += QStringLiteral(" AND A.Id > :ultimoid");
        }
    }
    const QString orden = orden_ == Orden::Nombre ? QStringLiteral("A.Nombre, A.Id") : QStringLiteral("A.Id");
    // The select list and conditions are fixed texts; every typed value is a parameter.
    QSqlQuery q =
        exec(ctx_.cnn,
             "SELECT " + QString::fromLatin1(kColumnas).arg(existencia_) +
                 " FROM Tbl_App_Productos A LEFT JOIN Tbl_App_Familias B ON A.Familia = B.Id WHERE " + cond +
                 " ORDER BY " + orden + " LIMIT " + QString::number(kPagina),
             p);
    QList<QSqlRecord> nuevas;
    while (q.next())
        nuevas << q.record();
    hayMas_ = nuevas.size() == kPagina;
    return nuevas;
}

int TBusquedaProductos::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TBusquedaProductos::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Columnas().size());
}

QVariant TBusquedaProductos::valor(int fila, const QString& columna) const {
    if (fila < 0 || fila >= filas_.size())
        return {};
    const QSqlRecord& r = filas_.at(fila);
    if (columna.size() == 11 && columna.startsWith(QLatin1String("Precio")) &&
        columna.endsWith(QLatin1String("CIVA"))) {
        const QString nivel = QStringLiteral("Precio") + columna.at(6);
        return miles(PrecioConIVA(r.value(nivel).toDouble(), r.value(QStringLiteral("IEPS")).toDouble(),
                                  r.value(QStringLiteral("TipoIEPS")).toInt(),
                                  r.value(QStringLiteral("Grabable")).toBool(), iva_));
    }
    return r.value(columna);
}

QVariant TBusquedaProductos::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return valor(index.row(), Columnas().at(index.column()).first);
}

QVariant TBusquedaProductos::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columnas().size())
        return Columnas().at(section).second;
    return QAbstractTableModel::headerData(section, o, role);
}

bool TBusquedaProductos::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && hayMas_;
}

void TBusquedaProductos::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !hayMas_)
        return;
    QList<QSqlRecord> nuevas;
    try {
        nuevas = leerPagina();
    } catch (const DbError&) {
        // The rows shown stay; the list simply ends here.
        hayMas_ = false;
        return;
    }
    if (nuevas.isEmpty())
        return;
    const int antes = static_cast<int>(filas_.size());
    beginInsertRows({}, antes, antes + static_cast<int>(nuevas.size()) - 1);
    filas_ += nuevas;
    endInsertRows();
}
