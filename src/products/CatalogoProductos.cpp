#include "products/CatalogoProductos.h"

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/db/KeysetModel.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlBound.h"
#include "schema/Schema.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

using namespace platform::db;

namespace {

// Matches no stored code: a blank box must not find the products without one.
const QString kSinCodigo = QStringLiteral("\x01sin codigo\x01");

bool distinto(double a, double b) {
    return RedondeaDecimales(a, 4) != RedondeaDecimales(b, 4);
}

const QString kTipoPrecio[] = {QStringLiteral("Precio 1"), QStringLiteral("Precio 2"),
                               QStringLiteral("Precio 3"), QStringLiteral("Precio 4"),
                               QStringLiteral("Precio 5")};

} // namespace

TCatalogoProductos::TCatalogoProductos(TContexto& ctx, TTransaccionGuardado guardado)
    : ctx_(ctx), guardado_(guardado) {}

const QStringList& TCatalogoProductos::Columnas() {
    static const QStringList c = [] {
        QStringList l;
        for (int k = 0; k < columnasProducto::C_Total; ++k) {
            const auto columna = static_cast<columnasProducto::Columna>(k);
            if (columna != columnasProducto::C_Id && columnasProducto::Escribe(columna))
                l << columnasProducto::Nombre(columna);
        }
        return l;
    }();
    return c;
}

qsizetype TCatalogoProductos::Lugar(const QString& columna) {
    if (columna == QLatin1String("Id"))
        return 0;
    const qsizetype i = Columnas().indexOf(columna);
    return i < 0 ? -1 : i + 1;
}

TFilaProducto TCatalogoProductos::FilaDeValores(const QVariantList& valores) {
    const QStringList& columnas = Columnas();
    TFilaProducto fila{{QStringLiteral("Id"), valores.value(0)}};
    for (qsizetype i = 0; i < columnas.size(); ++i)
        fila.insert(columnas.at(i), valores.value(i + 1));
    return fila;
}

QVariantList TCatalogoProductos::ValoresDeFila(const TFilaProducto& fila) {
    const QStringList& columnas = Columnas();
    QVariantList valores;
    valores.reserve(columnas.size() + 1);
    valores << fila.value(QStringLiteral("Id"));
    for (const QString& c : columnas)
        valores << fila.value(c);
    return valores;
}

namespace {

// The places in a row of values of the columns the save itself reads.
struct TLugaresProducto {
    qsizetype nombre, costo, existencia, sellado, fraccional;
    std::array<qsizetype, 5> precio;
};

constexpr TLugaresProducto kLugaresProducto = [] {
    using namespace columnasProducto;
    TLugaresProducto r{};
    r.nombre = Lugar(C_Nombre);
    r.costo = Lugar(C_Costo);
    r.existencia = Lugar(C_Existencia);
    r.sellado = Lugar(C_Sellado);
    r.fraccional = Lugar(C_Fraccional);
    for (int n = 0; n < 5; ++n)
        r.precio[size_t(n)] = Lugar(static_cast<Columna>(C_Precio1 + n));
    return r;
}();

// The places of the short texts, as the schema lists them.
const std::vector<qsizetype>& lugaresPiezas() {
    static const std::vector<qsizetype> l = [] {
        std::vector<qsizetype> r;
        for (const QString& c : schema::findTable(QStringLiteral("Tbl_App_Productos"))->shortTexts)
            r.push_back(TCatalogoProductos::Lugar(c));
        return r;
    }();
    return l;
}

// The condition that `columna` holds `codigo` with case ignored, as every code check compares;
// binds its values into `p` under `param` and `paramPatron`. A blank code matches nothing.
QString codigoIgual(const Dialect& d, const QString& columna, const QString& codigo, const QString& param,
                    const QString& paramPatron, Params& p) {
    const bool blanco = codigo.trimmed().isEmpty();
    p.insert(paramPatron, blanco ? kSinCodigo : likePattern(codigo, false));
    const QString like = columna + ' ' + d.ilike() + " :" + paramPatron + " ESCAPE '\\'";
    // The case-folded equality finds the candidates through its index; the LIKE keeps the
    // comparison the rest of the house makes (case ignored in every alphabet). SQLite's lower()
    // folds ASCII letters only, so a code with other letters is compared by the LIKE alone.
    const bool ascii =
        std::all_of(codigo.cbegin(), codigo.cend(), [](QChar ch) { return ch.unicode() < 128; });
    if (!ascii)
        return '(' + like + ')';
    p.insert(param, blanco ? kSinCodigo : codigo);
    return '(' + d.foldCase(columna) + " = " + d.foldCase(':' + param) + " AND " + like + ')';
}

const QString kBarrasRepetido = QStringLiteral(
    "Ya existe un código de barras, o un Id, o un código de proveedor igual al código de barras "
    "seleccionado, por favor selecciona uno diferente, Gracias!");

} // namespace

bool TCatalogoProductos::CodigoRepetido(const QString& codigo, qint64 excluir, bool esBarras) {
    QString numero = IsStrANumber(codigo) ? codigo : QStringLiteral("0");
    // A barcode with leading zeros is not an Id: 00123 must not collide with product 123.
    if (esBarras && codigo.startsWith(QLatin1Char('0')))
        numero = QStringLiteral("9999999999");
    const Dialect& d = ctx_.cnn.dialect();
    Params p{{QStringLiteral("numero"), IdCandidato(numero)}, {QStringLiteral("numero5"), excluir}};
    const QString barras = codigoIgual(d, QStringLiteral("CodigoDeBarras"), codigo, QStringLiteral("codigo1"),
                                       QStringLiteral("numero3"), p);
    const QString proveedor = codigoIgual(d, QStringLiteral("CodigoProveedor"), codigo,
                                          QStringLiteral("codigo2"), QStringLiteral("numero4"), p);
    return first(ctx_.cnn,
                 "SELECT Id FROM Tbl_App_Productos WHERE (Id = :numero OR " + barras + " OR " + proveedor +
                     ") AND Id <> :numero5",
                 p)
        .has_value();
}

bool TCatalogoProductos::CodigoExtraRepetido(const QString& codigo, qint64 excluirFila) {
    Params p{{QStringLiteral("fila"), excluirFila}};
    const QString igual = codigoIgual(ctx_.cnn.dialect(), QStringLiteral("Codigo"), codigo,
                                      QStringLiteral("codigo"), QStringLiteral("patron"), p);
    return first(ctx_.cnn, "SELECT Id FROM Tbl_App_CodigosDeBarras WHERE " + igual + " AND Id <> :fila", p)
        .has_value();
}

QString TCatalogoProductos::RechazoCodigoExtra(const QString& codigo, qint64 fila) {
    if (ctx_.ConfPermRep != 0)
        return {};
    // No product is excluded: an extra code equal to its own product's codes adds nothing.
    if (CodigoRepetido(codigo, -1, true) || CodigoExtraRepetido(codigo, fila))
        return kBarrasRepetido;
    return {};
}

TValoresAnteriores ValoresAnteriores(const QSqlRecord& producto) {
    TValoresAnteriores a;
    a.Existencia = producto.value(QStringLiteral("Existencia")).toDouble();
    for (int n = 0; n < 5; ++n)
        a.Precio[static_cast<size_t>(n)] = producto.value(QStringLiteral("Precio%1").arg(n + 1)).toDouble();
    a.Costo = producto.value(QStringLiteral("Costo")).toDouble();
    return a;
}

int IdCandidato(const QString& codigo) {
    bool ok = false;
    const qint64 v = codigo.toLongLong(&ok);
    return ok && v >= 0 && v <= std::numeric_limits<qint32>::max() ? static_cast<int>(v) : -1;
}

bool TCatalogoProductos::IdExiste(qint64 id) {
    if (id < 0 || id > std::numeric_limits<qint32>::max())
        return false;
    return first(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Id = :numero"),
                 {{QStringLiteral("numero"), id}})
        .has_value();
}

QString TCatalogoProductos::RechazoCodigos(const TFilaProducto& fila, bool agregando, qint64 actual) {
    if (ctx_.ConfPermRep != 0)
        return {};
    // A new product is compared with every other: no product has this Id.
    const qint64 excluir = agregando ? 1316134911 : actual;
    if (CodigoRepetido(fila.value(QStringLiteral("CodigoDeBarras")).toString(), excluir, true))
        return kBarrasRepetido;
    if (CodigoRepetido(fila.value(QStringLiteral("CodigoProveedor")).toString(), excluir, false))
        return QStringLiteral("Ya existe un código de barras, o un Id, o un código de proveedor "
                              "igual al código de proveedor "
                              "seleccionado, por favor selecciona uno diferente, Gracias!");
    if (agregando && ctx_.ConfIdManual == 1 && IdExiste(fila.value(QStringLiteral("Id")).toLongLong()))
        return QStringLiteral(
            "Ya existe un id igual al capturado, por favor selecciona uno diferente, Gracias!");
    return {};
}

std::optional<QList<qint64>> IdsDeConjunto(const QString& texto) {
    QList<qint64> ids;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = parte.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        ids << id;
    }
    return ids;
}

bool TCatalogoProductos::AbrirListado(KeysetModel& modelo, const TFiltroListado& filtro) {
    using Tipo = TFiltroListado::Tipo;
    KeysetModel::Query q;
    q.columns = QStringLiteral(
        "A.Id, A.Nombre, A.Existencia, A.Precio1, A.Precio2, A.Precio3, A.Precio4, A.Precio5, "
        "B.Nombre AS NombreFamilia, (SELECT Z.Nombre FROM Tbl_App_Proveedores Z WHERE Z.Id = A.Proveedor) "
        "AS Prov, A.Costo, A.CodigoDeBarras, A.CodigoProveedor, A.Descripcion, A.Inactivo, A.Color");
    q.from = QStringLiteral("Tbl_App_Productos A LEFT JOIN Tbl_App_Familias B ON A.Familia = B.Id");
    q.key = QStringLiteral("A.Id");
    // The server edition lists its searches by name, the file edition by family.
    const QString porNombre =
        ctx_.cnn.dialect().servesOverNetwork() ? QStringLiteral("A.Nombre") : QStringLiteral("B.Nombre");
    bool valido = true;
    switch (filtro.tipo) {
    case Tipo::Inicial:
        break;
    case Tipo::Todos:
        q.order = porNombre;
        break;
    case Tipo::Codigo: {
        const QString codigo = filtro.texto;
        q.where =
            QStringLiteral("A.Id = :numero OR A.CodigoDeBarras = :codigo OR A.CodigoProveedor = :codigo");
        q.params = {
            {QStringLiteral("numero"), IdCandidato(IsStrANumber(codigo) ? codigo : QStringLiteral("0"))},
            {QStringLiteral("codigo"), codigo}};
        q.order = porNombre;
        if (!first(ctx_.cnn, "SELECT A.Id FROM Tbl_App_Productos A WHERE " + q.where, q.params)) {
            // Not among the products' own codes: perhaps one of their extra barcodes.
            const auto extra =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Producto FROM Tbl_App_CodigosDeBarras WHERE Codigo = :codigo"),
                      {{QStringLiteral("codigo"), codigo}});
            if (extra) {
                q.where = QStringLiteral("A.Id = :producto");
                q.params = {{QStringLiteral("producto"), extra->value(0)}};
            }
        }
        break;
    }
    case Tipo::Nombre:
        q.where = ctx_.cnn.dialect().likeFolded(QStringLiteral("A.NombreBusqueda"), QStringLiteral("patron"));
        // A control character pasted in (a NUL) is no part of any name: it is left out, not sent.
        q.params = {
            {QStringLiteral("patron"), likePattern(platform::withoutControlCharacters(filtro.texto), true)}};
        q.order = porNombre;
        break;
    case Tipo::Conjunto: {
        const auto ids = IdsDeConjunto(filtro.texto);
        QStringList marcas;
        if (ids) {
            for (int i = 0; i < ids->size(); ++i) {
                marcas << QStringLiteral(":id%1").arg(i);
                q.params.insert(QStringLiteral("id%1").arg(i), ids->at(i));
            }
            q.where = "A.Id IN (" + marcas.join(QLatin1Char(',')) + ")";
        } else {
            valido = false;
            q.where = QStringLiteral("1 = 0");
        }
        break;
    }
    case Tipo::Columna: {
        // The sort ignores the filters. Expressions by grid column; the Id is the key itself.
        static const struct {
            const char* expr;
            bool numero;
        } orden[] = {{"", false},
                     {"A.Nombre", false},
                     {"A.Existencia", true},
                     {"A.Precio1", true},
                     {"A.Precio2", true},
                     {"A.Precio3", true},
                     {"A.Precio4", true},
                     {"A.Precio5", true},
                     {"B.Nombre", false},
                     {"A.Proveedor", true},
                     {"A.Costo", true},
                     {"A.CodigoDeBarras", false},
                     {"A.CodigoProveedor", false},
                     {"A.Descripcion", false}};
        if (filtro.columna > 0 && filtro.columna < static_cast<int>(std::size(orden))) {
            q.order = QString::fromLatin1(orden[filtro.columna].expr);
            q.numericOrder = orden[filtro.columna].numero;
        }
        break;
    }
    }
    modelo.setQuery(q);
    return valido;
}

void TCatalogoProductos::GuardarCelda(qint64 id, const QString& columna, const QVariant& valor) {
    enDocumento(ctx_.cnn, [&] {
        const auto guardado =
            first(ctx_.cnn, "SELECT * FROM Tbl_App_Productos WHERE Id = :id" + ctx_.cnn.dialect().forUpdate(),
                  {{QStringLiteral("id"), id}});
        if (!guardado)
            throw DbError(QStringLiteral("El producto %1 ya no existe").arg(id));
        TFilaProducto fila;
        fila.insert(QStringLiteral("Id"), id);
        for (const QString& c : Columnas())
            fila.insert(c, guardado->value(c));
        fila.insert(columna, valor);
        if (columna == QLatin1String("CodigoDeBarras") || columna == QLatin1String("CodigoProveedor")) {
            const QString rechazo = RechazoCodigos(fila, false, id);
            if (!rechazo.isEmpty())
                throw DbError(rechazo);
        }
        Guardar(fila, ValoresAnteriores(*guardado), false);
    });
}

QSqlRecord TCatalogoProductos::Ficha(qint64 id) {
    return first(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_Productos WHERE Id = :id"),
                 {{QStringLiteral("id"), id}})
        .value_or(QSqlRecord());
}

std::optional<QString> TCatalogoProductos::DescripcionClaveSAT(const QString& clave) {
    const auto r = first(ctx_.CnnAne,
                         QStringLiteral("SELECT Descripcion FROM Tbl_SAT_ClavesProductosYServicios "
                                        "WHERE ClaveProdServ = :clave"),
                         {{QStringLiteral("clave"), clave}});
    return r ? std::optional(r->value(0).toString()) : std::nullopt;
}

std::optional<QString> TCatalogoProductos::NombreUnidadSAT(const QString& clave) {
    const auto r =
        first(ctx_.CnnAne, QStringLiteral("SELECT Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :clave"),
              {{QStringLiteral("clave"), clave}});
    return r ? std::optional(r->value(0).toString()) : std::nullopt;
}

TListaIds TCatalogoProductos::Proveedores() {
    return LeeListaIds(ctx_.cnn,
                       QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Proveedores ORDER BY Nombre"));
}

QString TCatalogoProductos::ErrorIEPS(double ieps, bool cuota) {
    if (cuota) {
        if (ieps >= 0 && ieps <= 66.5062)
            return {};
        return QStringLiteral(
            "El IEPS capturado no es correcto, el rango permitido para cuota de IEPS es de 0 a 66.5062");
    }
    for (double tasa : {26.5, 30.0, 53.0, 50.0, 160.0, 30.4, 25.0, 9.0, 8.0, 7.0, 6.0, 3.0, 0.0})
        if (ieps == tasa)
            return {};
    return QStringLiteral(
        "El IEPS capturado no es correcto, los únicos valores válidos para Tasa de IEPS son "
        "los siguientes: 26.5% 30% 53% 50% 160% 30.4% 25% 9% 8% 7% 6% 3% 0%");
}

namespace {

// The save's statements and parameter names, built once: a bulk import saves thousands of rows.
// Column names come from Columnas(), never from the user.
struct TSentenciasGuardadoProducto {
    QStringList parametros; // Columnas() in lower case
    int existencia = 0;     // the stock's place in Columnas()
    QString insertar, actualizar, actualizarSinExistencia;
    // The bulk save's multi-row INSERT and UPDATE … FROM (VALUES …) (see MultiRow.h).
    QString insertarVarios, filaInsertar, actualizarVarios, colaActualizar;
    // PostgreSQL's tail: a row that would stay as it is is not written (see GuardarVarios).
    QString colaActualizarServidor;
};

const TSentenciasGuardadoProducto& sentenciasGuardadoProducto() {
    static const TSentenciasGuardadoProducto s = [] {
        TSentenciasGuardadoProducto r;
        const QStringList& columnas = TCatalogoProductos::Columnas();
        r.existencia = columnasProducto::Lugar(columnasProducto::C_Existencia) - 1;
        QStringList marcas, asignaciones, asignacionesSinExistencia;
        for (const QString& c : columnas) {
            const QString parametro = c.toLower();
            r.parametros << parametro;
            marcas << u':' + parametro;
            asignaciones << c + " = :" + parametro;
            if (c != QLatin1String("Existencia"))
                asignacionesSinExistencia << asignaciones.last();
        }
        const QString coma = QStringLiteral(", ");
        r.insertar = "INSERT INTO Tbl_App_Productos (Id, " + columnas.join(coma) +
                     ", Sincronizado, ExSincronizado) VALUES (:id, " + marcas.join(coma) + ", FALSE, FALSE)";
        const auto actualizar = [&coma](const QStringList& a) -> QString {
            return "UPDATE Tbl_App_Productos SET " + a.join(coma) +
                   ", Sincronizado = FALSE, ExSincronizado = FALSE WHERE Id = :id";
        };
        r.actualizar = actualizar(asignaciones);
        r.actualizarSinExistencia = actualizar(asignacionesSinExistencia);
        r.insertarVarios = "INSERT INTO Tbl_App_Productos (Id, " + columnas.join(coma) +
                           ", Sincronizado, ExSincronizado) VALUES";
        r.filaInsertar = "(:id, " + marcas.join(coma) + ", FALSE, FALSE)";
        // Column k + 2 of the values is Columnas()[k]; a null stock keeps the stored one.
        QStringList desdeValores, guardados, nuevos;
        for (int i = 0; i < columnas.size(); ++i) {
            const QString v = QStringLiteral("v.column%1").arg(i + 2);
            const QString valor = i == r.existencia ? "COALESCE(" + v + ", Tbl_App_Productos.Existencia)" : v;
            desdeValores << columnas.at(i) + " = " + valor;
            guardados << "Tbl_App_Productos." + columnas.at(i);
            nuevos << valor;
        }
        r.actualizarVarios = "UPDATE Tbl_App_Productos SET " + desdeValores.join(coma) +
                             ", Sincronizado = FALSE, ExSincronizado = FALSE FROM (VALUES";
        r.colaActualizar = QStringLiteral(") AS v WHERE Tbl_App_Productos.Id = v.column1");
        r.colaActualizarServidor =
            r.colaActualizar +
            " AND (Tbl_App_Productos.Sincronizado IS DISTINCT FROM FALSE OR Tbl_App_Productos.ExSincronizado "
            "IS DISTINCT FROM FALSE OR (" +
            guardados.join(coma) + ") IS DISTINCT FROM (" + nuevos.join(coma) + "))";
        return r;
    }();
    return s;
}

// A row of the bulk UPDATE's values. The server types a value list by its contents, so each value
// is cast to its column's type there; SQLite converts on storing, as it does a bound value.
const QString& filaActualizarProductos(const Dialect& d) {
    static const auto fila = [](const Dialect& dialecto) -> QString {
        const schema::Table* t = schema::findTable(QStringLiteral("Tbl_App_Productos"));
        const bool servidor = dialecto.typesValueLists();
        QStringList valores{servidor ? QStringLiteral("CAST(:id AS INTEGER)") : QStringLiteral(":id")};
        for (const QString& c : TCatalogoProductos::Columnas()) {
            const QString marca = u':' + c.toLower();
            if (!servidor) {
                valores << marca;
                continue;
            }
            const schema::Column* col = t->column(c);
            const bool texto = col->type == ColumnType::Text || col->type == ColumnType::Memo;
            // Text goes as TEXT: the column's own length is checked on storing, not cut by a cast.
            valores << "CAST(" + marca + " AS " +
                           (texto ? QStringLiteral("TEXT") : dialecto.columnType(col->type)) + ')';
        }
        return '(' + valores.join(QStringLiteral(", ")) + ')';
    };
    // Built once for each of the two kinds of value list.
    if (d.typesValueLists()) {
        static const QString conTipos = fila(d);
        return conTipos;
    }
    static const QString sinTipos = fila(d);
    return sinTipos;
}

// What every save does to a row first: blank stock, prices and cost are 0, and the bill of
// materials and the fractional flag are not kept.
void guardadoProductoNormaliza(TFilaProducto& fila);
void guardadoProductoNormaliza(QVariantList& valores);

const QString kInsertaHistorialProducto = QStringLiteral(
    "INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Fecha, Tipo, Valor, Usuario, Modulo) VALUES");
const QString kFilaHistorialProducto =
    QStringLiteral("(:producto, :fecha, :tipo, :valor, :usuario, :modulo)");

// The history rows of a stored product (its values) whose levels or cost changed: one per module
// each, in the order of kFilaHistorialProducto.
void guardadoProductoHistorial(std::vector<QVariantList>& filas, qint64 id, const QVariantList& valores,
                               const TValoresAnteriores& anterior, int usuario, const QDateTime& ahora) {
    static const QString modulos[] = {QStringLiteral("Ajustes"), QStringLiteral("Catálogo de Productos")};
    const TLugaresProducto& l = kLugaresProducto;
    const auto anotar = [&](const QString& tipo, double valor) {
        for (const QString& modulo : modulos)
            filas.push_back({id, ahora, tipo, valor, usuario, modulo});
    };
    for (size_t n = 0; n < 5; ++n) {
        const double v = valores.at(l.precio[n]).toDouble();
        if (distinto(v, anterior.Precio[n]))
            anotar(kTipoPrecio[n], v);
    }
    const double costo = valores.at(l.costo).toDouble();
    if (distinto(costo, anterior.Costo))
        anotar(QStringLiteral("Costo"), costo);
}

const QString kInsertaAjusteProducto = QStringLiteral(
    "INSERT INTO Tbl_App_KardexAjustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, Costo, "
    "Subtotal, ExAct, Corte) VALUES");
const QString kFilaAjusteProducto = QStringLiteral(
    "(:codigo, :nombre, :cantidad, :fecha, :tipo, :usuario, :costo, :subtotal, :exact, FALSE)");

// The adjustment row, in the order of kFilaAjusteProducto, of a stock changed by `cantidad` of a
// product (its values); `almacenes` is the other warehouses' stock.
QVariantList guardadoProductoAjuste(qint64 id, const QVariantList& valores, double cantidad, double almacenes,
                                    int usuario, const QDateTime& ahora) {
    const TLugaresProducto& l = kLugaresProducto;
    const double existencia = valores.at(l.existencia).toDouble();
    const double costo = valores.at(l.costo).toDouble();
    return {id,
            valores.at(l.nombre),
            cantidad,
            ahora,
            QStringLiteral("Módulo de Ajustes"),
            usuario,
            costo,
            cantidad * costo,
            existencia + almacenes};
}

// Null or blank text: a number is never blank, so it is not written out to be looked at.
bool guardadoProductoEnBlanco(const QVariant& v) {
    if (isNull(v))
        return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return false;
    default:
        return v.toString().trimmed().isEmpty();
    }
}

void guardadoProductoNormaliza(TFilaProducto& fila) {
    for (const char* c : {"Existencia", "Precio1", "Precio2", "Precio3", "Precio4", "Precio5", "Costo"}) {
        const QString col = QString::fromLatin1(c);
        if (guardadoProductoEnBlanco(fila.value(col)))
            fila.insert(col, 0.0);
    }
    fila.insert(QStringLiteral("Sellado"), false);
    fila.insert(QStringLiteral("Fraccional"), false);
}

void guardadoProductoNormaliza(QVariantList& valores) {
    const TLugaresProducto& l = kLugaresProducto;
    for (const qsizetype i :
         {l.existencia, l.precio[0], l.precio[1], l.precio[2], l.precio[3], l.precio[4], l.costo})
        if (guardadoProductoEnBlanco(valores.at(i)))
            valores[i] = 0.0;
    valores[l.sellado] = false;
    valores[l.fraccional] = false;
}

} // namespace

qint64 TCatalogoProductos::Guardar(TFilaProducto fila, const std::optional<TValoresAnteriores>& anterior,
                                   bool idAutomatico) {
    guardadoProductoNormaliza(fila);

    // Joining the caller's transaction outside of one would write each statement on its own.
    if (guardado_ == TTransaccionGuardado::DelLlamador && ctx_.cnn.transactionDepth() == 0)
        throw DbError(QStringLiteral("El guardado del producto espera una transacción abierta"));
    const auto escribir = [&] {
        qint64 id = fila.value(QStringLiteral("Id")).toLongLong();
        const bool nuevo = !anterior.has_value();
        // On a server the row goes first under an Id of its own and takes the counter's after: its
        // short-text pieces may wait on another session adding the same ones (an import), and the
        // counter's row, which every till's sale writes, is never held during that wait.
        const bool idDespues = nuevo && idAutomatico && !ctx_.cnn.dialect().takeTurns().isEmpty();
        if (idDespues)
            id = -qint64(QRandomGenerator::global()->bounded(1, std::numeric_limits<qint32>::max()));
        else if (nuevo && idAutomatico)
            id = nextCounter(ctx_.cnn, QStringLiteral("Tbl_App_Consecutivos"), QStringLiteral("Productos"));

        const TSentenciasGuardadoProducto& s = sentenciasGuardadoProducto();
        const QStringList& columnas = Columnas();
        Params p{{QStringLiteral("id"), id}};
        const double existencia = fila.value(QStringLiteral("Existencia")).toDouble();
        const bool cambiaExistencia = nuevo ? existencia != 0 : distinto(existencia, anterior->Existencia);
        // An unchanged stock is not written back: sales may have moved it since the edit began.
        const bool sinExistencia = !nuevo && !cambiaExistencia;
        for (int i = 0; i < columnas.size(); ++i)
            if (!(sinExistencia && i == s.existencia))
                p.insert(s.parametros.at(i), fila.value(columnas.at(i)));
        if (nuevo) {
            execCount(ctx_.cnn, s.insertar, p);
            if (idDespues) {
                const qint64 provisional = id;
                id = nextCounter(ctx_.cnn, QStringLiteral("Tbl_App_Consecutivos"),
                                 QStringLiteral("Productos"));
                exec(ctx_.cnn,
                     QStringLiteral("UPDATE Tbl_App_Productos SET Id = :id WHERE Id = :provisional"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("provisional"), provisional}});
            }
            if (!disparadoresApartados_.isEmpty())
                anotarPiezas(id, ValoresDeFila(fila));
        } else if (execCount(ctx_.cnn, sinExistencia ? s.actualizarSinExistencia : s.actualizar, p) != 1) {
            throw DbError(QStringLiteral("El producto %1 ya no existe").arg(id));
        }

        if (cambiaExistencia)
            ajuste(id, fila, existencia - (nuevo ? 0 : anterior->Existencia));
        if (!nuevo) {
            // Each changed level or cost gets a row per module, in a statement or two: an import
            // that changes every price writes a dozen rows per product.
            std::vector<QVariantList> filas;
            guardadoProductoHistorial(filas, id, ValoresDeFila(fila), *anterior, ctx_.ConfUsuario,
                                      platform::Clock::now());
            if (!filas.empty())
                execRowValues(ctx_.cnn, kInsertaHistorialProducto, kFilaHistorialProducto, {}, filas);
        }
        return id;
    };
    // Only the window's own transaction is written again: a caller's is retried by the caller.
    if (guardado_ == TTransaccionGuardado::Propia)
        return enDocumentoCon(ctx_.cnn, escribir);
    return escribir();
}

namespace {

// SQLite finds a named value by walking the statement's list of names, so a statement of thousands
// of values costs their square; its statements cost no round trip, so a few rows each will do.
template <typename Fila, typename Escribir>
int guardadoProductoPorPartes(const Connection& cnn, const std::vector<Fila>& filas, Escribir escribir) {
    const size_t parte = cnn.dialect().namesBoundLinearly() ? 8 : filas.size();
    if (parte >= filas.size())
        return escribir(filas);
    int escritas = 0;
    for (size_t desde = 0; desde < filas.size(); desde += parte) {
        const auto inicio = filas.begin() + static_cast<std::ptrdiff_t>(desde);
        escritas += escribir(std::vector<Fila>(
            inicio, inicio + static_cast<std::ptrdiff_t>(std::min(parte, filas.size() - desde))));
    }
    return escritas;
}

} // namespace

void TCatalogoProductos::GuardarVarios(std::vector<TGuardadoProducto> productos) {
    if (guardado_ != TTransaccionGuardado::DelLlamador || ctx_.cnn.transactionDepth() == 0)
        throw DbError(QStringLiteral("El guardado del producto espera una transacción abierta"));
    const TSentenciasGuardadoProducto& s = sentenciasGuardadoProducto();
    const TLugaresProducto& l = kLugaresProducto;
    // Rows of values in their statements' order: thousands of rows build no map of names each.
    std::vector<QVariantList> nuevos, cambiados, historial;
    struct Ajuste {
        QVariantList valores;
        qint64 id;
        double cantidad;
    };
    std::vector<Ajuste> ajustes;
    // One time for the block's rows, written by one statement each.
    const QDateTime ahora = platform::Clock::now();
    for (TGuardadoProducto& g : productos) {
        QVariantList valores = g.Valores.isEmpty() ? ValoresDeFila(g.Fila) : std::move(g.Valores);
        guardadoProductoNormaliza(valores);
        const qint64 id = valores.at(0).toLongLong();
        const bool nuevo = !g.Anterior.has_value();
        const double existencia = valores.at(l.existencia).toDouble();
        const bool cambiaExistencia = nuevo ? existencia != 0 : distinto(existencia, g.Anterior->Existencia);
        if (cambiaExistencia)
            ajustes.push_back({valores, id, existencia - (nuevo ? 0 : g.Anterior->Existencia)});
        if (nuevo) {
            anotarPiezas(id, valores);
            nuevos.push_back(std::move(valores));
        } else {
            guardadoProductoHistorial(historial, id, valores, *g.Anterior, ctx_.ConfUsuario, ahora);
            // An unchanged stock is not written back: sales may have moved it since the read.
            if (!cambiaExistencia)
                valores[l.existencia] = QVariant(QMetaType::fromType<double>());
            cambiados.push_back(std::move(valores));
        }
    }
    const auto insertar = [this](const QString& cabeza, const QString& fila,
                                 const std::vector<QVariantList>& filas) {
        guardadoProductoPorPartes(ctx_.cnn, filas, [&](const std::vector<QVariantList>& parte) {
            return execRowValues(ctx_.cnn, cabeza, fila, {}, parte);
        });
    };
    if (!nuevos.empty())
        insertar(s.insertarVarios, s.filaInsertar, nuevos);
    // The server skips a row that would stay as it is: rewriting it would still write a new
    // version of it, with an entry in every index when its page is full.
    const bool servidor = ctx_.cnn.dialect().rewritesUnchangedRows();
    if (!cambiados.empty() &&
        guardadoProductoPorPartes(ctx_.cnn, cambiados, [&](const std::vector<QVariantList>& parte) {
            return updateRowValues(ctx_.cnn, s.actualizarVarios, filaActualizarProductos(ctx_.cnn.dialect()),
                                   servidor ? s.colaActualizarServidor : s.colaActualizar, parte);
        }) != int(cambiados.size())) {
        // Fewer rows written: some were gone, or (on the server) unchanged.
        QSet<qint64> existen;
        constexpr size_t kBloque = 512;
        for (size_t desde = 0; desde < cambiados.size(); desde += kBloque) {
            QVariantList ids;
            for (size_t i = desde; i < std::min(cambiados.size(), desde + kBloque); ++i)
                ids << cambiados[i].at(0);
            Params p;
            const QString lista = inList(ids, p);
            for (const QVariantList& f :
                 rowValues(ctx_.cnn, "SELECT Id FROM Tbl_App_Productos WHERE Id IN " + lista, p))
                existen.insert(f.at(0).toLongLong());
        }
        for (const QVariantList& v : cambiados)
            if (!existen.contains(v.at(0).toLongLong()))
                throw DbError(QStringLiteral("El producto %1 ya no existe").arg(v.at(0).toLongLong()));
        if (!servidor)
            throw DbError(QStringLiteral("Un producto ya no existe"));
    }
    if (!ajustes.empty()) {
        // The other warehouses' stock of every adjusted product, a block of Ids per statement.
        QHash<qint64, double> almacenes;
        constexpr size_t kBloque = 512;
        for (size_t desde = 0; desde < ajustes.size(); desde += kBloque) {
            QVariantList ids;
            for (size_t i = desde; i < std::min(ajustes.size(), desde + kBloque); ++i)
                ids << ajustes[i].id;
            Params p;
            const QString lista = inList(ids, p);
            for (const QVariantList& f :
                 rowValues(ctx_.cnn,
                           "SELECT Producto, SUM(Existencia) FROM Tbl_App_Existencias WHERE Producto IN " +
                               lista + " GROUP BY Producto",
                           p))
                almacenes.insert(f.at(0).toLongLong(), f.at(1).toDouble());
        }
        std::vector<QVariantList> filas;
        filas.reserve(ajustes.size());
        for (const Ajuste& a : ajustes)
            filas.push_back(guardadoProductoAjuste(a.id, a.valores, a.cantidad, almacenes.value(a.id),
                                                   ctx_.ConfUsuario, ahora));
        insertar(kInsertaAjusteProducto, kFilaAjusteProducto, filas);
    }
    if (!historial.empty())
        insertar(kInsertaHistorialProducto, kFilaHistorialProducto, historial);
}

void TCatalogoProductos::ApartarPiezasCortas() {
    // Only per-row triggers are set aside: a statement's trigger sorts out a bulk save's rows at once.
    if (ctx_.cnn.dialect().statementTriggers() || !disparadoresApartados_.isEmpty())
        return;
    // Dropped inside the caller's transaction, so no other writer ever sees the table without it.
    if (ctx_.cnn.transactionDepth() == 0)
        throw DbError(QStringLiteral("El guardado del producto espera una transacción abierta"));
    const QString tabla = QStringLiteral("Tbl_App_Productos");
    // The first holders' trigger stays: keeping each row as it goes in costs less than working out
    // every added row's pieces again at the end.
    for (const QString& nombre : {schema::shortTextInsertTrigger(tabla)}) {
        const QVariant sql =
            scalar(ctx_.cnn,
                   QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = :nombre"),
                   {{QStringLiteral("nombre"), nombre}});
        if (isNull(sql))
            continue;
        exec(ctx_.cnn, "DROP TRIGGER " + nombre);
        disparadoresApartados_ << sql.toString();
    }
}

void TCatalogoProductos::anotarPiezas(qint64 id, const QVariantList& valores) {
    if (disparadoresApartados_.isEmpty())
        return;
    const QStringList& columnas = schema::findTable(QStringLiteral("Tbl_App_Productos"))->shortTexts;
    const std::vector<qsizetype>& lugares = lugaresPiezas();
    for (size_t k = 0; k < lugares.size(); ++k) {
        const QVariant& v = valores.at(lugares[k]);
        if (isNull(v))
            continue;
        if (v.typeId() != QMetaType::QString ||
            !schema::shortTextPieces(v.toString(), piezas_[columnas.at(qsizetype(k))])) {
            piezasEnLaBase_ << id;
            return;
        }
    }
}

void TCatalogoProductos::TerminarPiezasCortas() {
    if (disparadoresApartados_.isEmpty())
        return;
    const schema::Table& t = *schema::findTable(QStringLiteral("Tbl_App_Productos"));
    std::vector<Params> filas;
    for (auto c = piezas_.cbegin(); c != piezas_.cend(); ++c)
        for (const quint64 pieza : *c)
            filas.push_back({{QStringLiteral("texto"), schema::shortTextPiece(pieza)},
                             {QStringLiteral("columna"), c.key()}});
    if (!filas.empty())
        execRows(ctx_.cnn,
                 "INSERT OR IGNORE INTO " + schema::shortTextTable(t.name) + " (Texto, Columna) VALUES",
                 QStringLiteral("(:texto, :columna)"), {}, filas);
    for (const qint64 id : piezasEnLaBase_)
        exec(ctx_.cnn, schema::shortTextRowStatement(t), {{QStringLiteral("id"), id}});
    for (const QString& sql : disparadoresApartados_)
        exec(ctx_.cnn, sql);
    disparadoresApartados_.clear();
    piezas_.clear();
    piezasEnLaBase_.clear();
}

double TCatalogoProductos::FijarCosto(qint64 id, double nuevo) {
    const Params p{{QStringLiteral("id"), id}};
    return enDocumentoCon(ctx_.cnn, [&] {
        // Marking the row first takes it, so the cost compared below is the one being replaced.
        if (execCount(ctx_.cnn,
                      QStringLiteral("UPDATE Tbl_App_Productos SET Sincronizado = FALSE, ExSincronizado = "
                                     "FALSE WHERE Id = :id"),
                      p) != 1)
            throw DbError(QStringLiteral("El producto %1 ya no existe").arg(id));
        const double antes =
            scalar(ctx_.cnn, QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = :id"), p)
                .toDouble();
        const double costo = RedondeaDecimales(nuevo, 4);
        if (distinto(costo, antes)) {
            exec(ctx_.cnn, QStringLiteral("UPDATE Tbl_App_Productos SET Costo = :costo WHERE Id = :id"),
                 {{QStringLiteral("id"), id}, {QStringLiteral("costo"), costo}});
            historial(id, QStringLiteral("Costo"), costo, QStringLiteral("Ajustes"));
        }
        return costo;
    });
}

void TCatalogoProductos::historial(qint64 id, const QString& tipo, double valor, const QString& modulo) {
    execCount(
        ctx_.cnn,
        QStringLiteral("INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Fecha, Tipo, Valor, Usuario, Modulo) "
                       "VALUES (:producto, :fecha, :tipo, :valor, :usuario, :modulo)"),
        {{QStringLiteral("producto"), id},
         {QStringLiteral("fecha"), platform::Clock::now()},
         {QStringLiteral("tipo"), tipo},
         {QStringLiteral("valor"), valor},
         {QStringLiteral("usuario"), ctx_.ConfUsuario},
         {QStringLiteral("modulo"), modulo}});
}

void TCatalogoProductos::ajuste(qint64 id, const TFilaProducto& fila, double cantidad) {
    const double almacenes =
        scalar(ctx_.cnn,
               QStringLiteral("SELECT SUM(Existencia) AS ExistenciaTotal FROM Tbl_App_Existencias "
                              "WHERE Producto = :producto"),
               {{QStringLiteral("producto"), id}})
            .toDouble();
    execRowValues(ctx_.cnn, kInsertaAjusteProducto, kFilaAjusteProducto, {},
                  {guardadoProductoAjuste(id, ValoresDeFila(fila), cantidad, almacenes, ctx_.ConfUsuario,
                                          platform::Clock::now())});
}

void TCatalogoProductos::Borrar(qint64 id) {
    const Params p{{QStringLiteral("id"), id}};
    enDocumento(ctx_.cnn, [&] {
        const struct {
            const char* tabla;
            const char* cola; // the change-queue name; null when the cloud copy does not hold the table
        } dependientes[] = {{"Tbl_App_Componentes", "Componentes"},
                            {"Tbl_App_SubProductos", "SubProductos"},
                            {"Tbl_App_CodigosDeBarras", "CodigosDeBarras"},
                            {"TblCat_Semejantes", nullptr}};
        for (const auto& d : dependientes) {
            const QString tabla = QString::fromLatin1(d.tabla);
            if (d.cola) {
                QList<QVariant> ids;
                QSqlQuery q =
                    exec(ctx_.cnn, "SELECT Id FROM " + tabla + " WHERE Producto = :id ORDER BY Id", p);
                while (q.next())
                    ids << q.value(0);
                for (const QVariant& r : ids)
                    RegistrarAccionWeb(ctx_.cnn, QString::fromLatin1(d.cola), QStringLiteral("B"), r);
            }
            exec(ctx_.cnn, "DELETE FROM " + tabla + " WHERE Producto = :id", p);
        }
        exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = :id"), p);
        RegistrarAccionWeb(ctx_.cnn, QStringLiteral("Productos"), QStringLiteral("B"), id);
        exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_Existencias WHERE Producto = :id"), p);
    });
}
