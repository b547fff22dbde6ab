/*
 * Loads a product by one of several keys, computes sale lines with their taxes and moves its
 * stock. Each lookup picks a list of columns, and asignar puts every value in its field and marks
 * the column as loaded; later steps test those marks, so a field outside the list must not be
 * relied on. Generic codes bypass the database and set a few fields directly. Stock moves need the
 * product type loaded, and once they succeed they queue a low-stock notice that runs after the
 * commit.
 */
#include "products/Producto.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "products/AvisosInventarios.h"
#include "products/Existencias.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

using namespace platform::db;

namespace {

using Col = TProducto::Columna;

// Replaces the database's own message for stock failures other than a value out of range; the
// original text goes to the log.
const char* const kMsjPostExistencias =
    "Posible error con la base de datos en el post de existencias, por favor "
    "reporta este error a soporte QUVO Vozeda, Gracias!";

// The names of the columns, made once: every lookup builds its statement from them.
const std::array<QString, TProducto::C_Total>& nombresColumnas() {
    static const auto nombres = [] {
        std::array<QString, TProducto::C_Total> n;
        for (int c = 0; c < TProducto::C_Total; ++c)
            n[size_t(c)] = columnasProducto::Nombre(static_cast<Col>(c));
        return n;
    }();
    return nombres;
}

// Both ends are included. It relies on the enum declaring the columns of a family one after
// another, as asignar does when it turns a column into an array position.
void agregarRango(std::vector<Col>& v, int desde, int hasta) {
    for (int c = desde; c <= hasta; ++c)
        v.push_back(static_cast<Col>(c));
}

// Every lookup also loads these three.
void agregarSiempre(std::vector<Col>& v) {
    v.insert(v.end(), {TProducto::C_ClaveSAT, TProducto::C_BloquearDescuentos, TProducto::C_TipoIEPS});
}

// The lists are indexed by the profile's numeric value and built once. A value outside the four
// makes at() throw, so SelProducto checks the range before calling.
const std::vector<Col>& columnasPerfil(TPerfilesDeCampos perfil) {
    static const auto perfiles = [] {
        std::array<std::vector<Col>, 4> p;
        p[QVP_GuardarVenta] = {TProducto::C_Id,           TProducto::C_Nombre,       TProducto::C_Costo,
                               TProducto::C_Precio1,      TProducto::C_Unidad,       TProducto::C_Grabable,
                               TProducto::C_ComisionTipo, TProducto::C_ComisionCant, TProducto::C_IEPS,
                               TProducto::C_ISH,          TProducto::C_TasaCero};
        auto& a = p[QVP_AgregarProductoVenta];
        a = {TProducto::C_Id, TProducto::C_Nombre};
        agregarRango(a, TProducto::C_Precio1, TProducto::C_Precio10);
        a.insert(a.end(), {TProducto::C_Grabable, TProducto::C_Pesado, TProducto::C_IEPS, TProducto::C_ISH});
        agregarRango(a, TProducto::C_MayoreoP2, TProducto::C_MayoreoP10Cantidad);
        a.insert(a.end(), {TProducto::C_Dolares, TProducto::C_TasaCero});
        p[QVP_AvisosInventarios] = {
            TProducto::C_Id,       TProducto::C_Nombre,          TProducto::C_CodigoDeBarras,
            TProducto::C_Minimo,   TProducto::C_Maximo,          TProducto::C_TipoProducto,
            TProducto::C_Grabable, TProducto::C_CodigoProveedor, TProducto::C_TasaCero};
        p[QVP_GuardarTraspaso] = {TProducto::C_Id,       TProducto::C_Nombre,       TProducto::C_Costo,
                                  TProducto::C_Precio1,  TProducto::C_Proveedor,    TProducto::C_Unidad,
                                  TProducto::C_Grabable, TProducto::C_ComisionTipo, TProducto::C_ComisionCant,
                                  TProducto::C_IEPS,     TProducto::C_ISH,          TProducto::C_TasaCero};
        for (auto& cols : p)
            agregarSiempre(cols);
        return p;
    }();
    return perfiles.at(static_cast<size_t>(perfil));
}

// What the sales screen needs: the first five prices, and the flag and threshold quantity of
// wholesale levels 2 to 5, added in pairs. Including the type and the stock lets the same object
// move stock afterwards.
const std::vector<Col>& columnasVenta() {
    static const auto cols = [] {
        std::vector<Col> v{TProducto::C_Id, TProducto::C_Nombre};
        agregarRango(v, TProducto::C_Precio1, TProducto::C_Precio1 + 4);
        v.insert(v.end(), {TProducto::C_Costo, TProducto::C_Grabable, TProducto::C_IEPS, TProducto::C_ISH,
                           TProducto::C_Dolares});
        for (int k = 0; k < 4; ++k) {
            v.push_back(static_cast<Col>(TProducto::C_MayoreoP2 + k));
            v.push_back(static_cast<Col>(TProducto::C_MayoreoP2Cantidad + k));
        }
        v.insert(v.end(), {TProducto::C_Pesado, TProducto::C_Existencia, TProducto::C_CodigoDeBarras,
                           TProducto::C_Fraccional, TProducto::C_TipoProducto, TProducto::C_PrecioManual,
                           TProducto::C_Inactivo, TProducto::C_TiempoResurtido, TProducto::C_TasaCero});
        agregarSiempre(v);
        return v;
    }();
    return cols;
}

// The Id must stay first, because CargarParaGuardarVenta matches rows to products by position 0.
// TipoProducto is required by PorMover, and Existencia enables the one-statement path in moverUno.
const std::vector<Col>& columnasGuardarVenta() {
    static const std::vector<Col> cols{TProducto::C_Id,
                                       TProducto::C_Nombre,
                                       TProducto::C_CodigoDeBarras,
                                       TProducto::C_CodigoProveedor,
                                       TProducto::C_Minimo,
                                       TProducto::C_TipoProducto,
                                       TProducto::C_Costo,
                                       TProducto::C_Precio1,
                                       TProducto::C_Proveedor,
                                       TProducto::C_Existencia,
                                       TProducto::C_Familia,
                                       TProducto::C_Grabable,
                                       TProducto::C_ComisionTipo,
                                       TProducto::C_ComisionCant,
                                       TProducto::C_Monedero,
                                       TProducto::C_MonederoTipo,
                                       TProducto::C_DatosExtras,
                                       TProducto::C_IEPS,
                                       TProducto::C_ISH,
                                       TProducto::C_TasaCero,
                                       TProducto::C_Inactivo,
                                       TProducto::C_UnidadSAT,
                                       TProducto::C_ClaveSAT,
                                       TProducto::C_BloquearDescuentos,
                                       TProducto::C_TipoIEPS};
    return cols;
}

// A whole number that can be a product Id. Longer numbers (13-digit barcodes) stay codes only:
// no Id can equal them.
std::optional<int> comoId(const QString& criterio) {
    if (!IsStrANumber(criterio))
        return std::nullopt;
    // The conversion can fail for a very long run of digits, and a value that fits 64 bits may
    // still exceed an int: 1234567890123 is above 2147483647, so it yields no Id.
    bool ok = false;
    const qlonglong n = criterio.toLongLong(&ok);
    if (!ok || n < INT_MIN || n > INT_MAX)
        return std::nullopt;
    return static_cast<int>(n);
}

// Accepts booleans that arrive as text as well as native ones. In text, just "1", "-1", "true" and
// "verdadero" are true, whatever the case of the words and the blanks around them; other text and
// null are false.
bool valorLogico(const QVariant& v) {
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s == QLatin1String("1") || s == QLatin1String("-1") ||
               s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               s.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

} // namespace

// A wider set than the lookups treat as generic: "0", "000" and "000s" are recognised here but are
// searched like ordinary codes by generico(), which in turn also takes "-1". The comparison is
// exact, so "00S" is not in the set.
bool EsCodigoGenerico(const QString& codigo) {
    static const QStringList genericos{QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("00s"),
                                       QStringLiteral("000"), QStringLiteral("000s")};
    return genericos.contains(codigo);
}

TProducto::TProducto(TContexto& ctx) : ctx_(ctx) {}

// ---------------------------------------------------------------------------------------------
// Lookups

void TProducto::asignarTipo(int tipo) {
    // At most one flag ends up true. A type outside 1 to 5, including the 0 that a null gives,
    // leaves them all false, and PorMover then moves no stock.
    TP_EsUnitario = tipo == 1;
    TP_EsFraccional = tipo == 2;
    TP_EsCompuesto = tipo == 3;
    TP_EsInsumo = tipo == 4;
    TP_EsServicio = tipo == 5;
}

void TProducto::asignar(Columna c, const QVariant& v) {
    // Marked even when the value is null, since the mark means the column was read, not that it
    // holds something. A null then gives 0, false or an empty text.
    cargados_.set(static_cast<size_t>(c));
    // The four families go to arrays by their distance from the first column: C_Precio1 + 2 lands
    // in TP_Precio[2]. Wholesale arrays start at level 2, so their position 0 is level 2.
    if (c >= C_Precio1 && c <= C_Precio10) {
        TP_Precio[c - C_Precio1] = v.toDouble();
        return;
    }
    if (c >= C_PorcentajeGananciaP1 && c <= C_PorcentajeGananciaP10) {
        TP_PorcentajeGanancia[c - C_PorcentajeGananciaP1] = v.toDouble();
        return;
    }
    if (c >= C_MayoreoP2 && c <= C_MayoreoP10) {
        TP_Mayoreo[c - C_MayoreoP2] = valorLogico(v);
        return;
    }
    if (c >= C_MayoreoP2Cantidad && c <= C_MayoreoP10Cantidad) {
        TP_MayoreoCantidad[c - C_MayoreoP2Cantidad] = v.toDouble();
        return;
    }
    switch (c) {
    case C_Id:
        TP_Id = v.toInt();
        break;
    case C_Nombre:
        TP_Nombre = text(v);
        break;
    case C_Descripcion:
        TP_Descripcion = text(v);
        break;
    case C_Costo:
        TP_Costo = v.toDouble();
        break;
    case C_Proveedor:
        TP_Proveedor = v.toInt();
        break;
    case C_Existencia:
        TP_Existencia = v.toDouble();
        break;
    case C_CodigoDeBarras:
        TP_CodigoDeBarras = text(v);
        break;
    case C_Familia:
        TP_Familia = v.toInt();
        break;
    case C_Minimo:
        TP_Minimo = v.toDouble();
        break;
    case C_Maximo:
        TP_Maximo = v.toDouble();
        break;
    case C_Fraccional:
        TP_Fraccional = valorLogico(v);
        break;
    case C_Categoria:
        TP_Categoria = v.toInt();
        break;
    case C_TipoProducto:
        asignarTipo(v.toInt());
        break;
    case C_Unidad:
        TP_Unidad = v.toInt();
        break;
    case C_TiempoResurtido:
        TP_TiempoResurtido = v.toInt();
        break;
    case C_Grabable:
        TP_Gravable = valorLogico(v);
        break;
    case C_CodigoProveedor:
        TP_CodigoProveedor = text(v);
        break;
    case C_ComisionTipo:
        TP_ComisionTipo = v.toInt();
        break;
    case C_ComisionCant:
        TP_ComisionCant = v.toDouble();
        break;
    case C_Sellado:
        TP_Sellado = valorLogico(v);
        break;
    case C_Pesado:
        TP_Pesado = valorLogico(v);
        break;
    case C_Monedero:
        TP_Monedero = v.toDouble();
        break;
    case C_MonederoTipo:
        TP_MonederoTipo = v.toInt();
        break;
    case C_UnidadesPaquete:
        TP_UnidadesPaquete = v.toDouble();
        break;
    case C_Caducidad:
        TP_Caducidad = valorLogico(v);
        break;
    case C_DatosExtras:
        TP_DatosExtras = valorLogico(v);
        break;
    case C_IEPS:
        TP_IEPS = v.toDouble();
        break;
    case C_PrecioManual:
        TP_PrecioManual = valorLogico(v);
        break;
    case C_Inactivo:
        TP_Inactivo = valorLogico(v);
        break;
    case C_ISH:
        TP_ISH = v.toDouble();
        break;
    case C_Marca:
        TP_Marca = text(v);
        break;
    case C_BasculaCompras:
        TP_BasculaCompras = valorLogico(v);
        break;
    case C_Dolares:
        TP_Dolares = valorLogico(v);
        break;
    case C_TasaCero:
        TP_TasaCero = valorLogico(v);
        break;
    // Trimmed so that a key of blanks becomes empty, which CalcularPartida reads as having no key
    // and so skips the stimulus check.
    case C_ClaveSAT:
        TP_ClaveSAT = text(v).trimmed();
        break;
    case C_BloquearDescuentos:
        TP_BloquearDescuentos = valorLogico(v);
        break;
    case C_TipoIEPS:
        TP_TipoIEPS = v.toInt();
        break;
    case C_UnidadSAT:
        TP_UnidadSAT = platform::db::text(v).trimmed();
        break;
    default:
        break;
    }
}

// Runs one lookup and loads the row found. Column names and conditions are built from the class's
// own texts while the values searched for are bound. When no row matches, the fields and loaded
// marks stay as they were.
bool TProducto::consultar(const Columnas& columnas, const QString& condicion, const QVariantMap& params) {
    const auto& nombres = nombresColumnas();
    QString sql = QStringLiteral("SELECT ");
    for (size_t i = 0; i < columnas.size(); ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += nombres[columnas[i]];
    }
    sql += QStringLiteral(" FROM Tbl_App_Productos WHERE ") + condicion + QStringLiteral(" LIMIT 1");
    const auto fila = firstValues(ctx_.cnn, sql, params);
    if (!fila)
        return false;
    cargarFila(columnas, *fila);
    return true;
}

// The row's values must come in the order of `columnas`, since they are paired by position. Marks
// add up: loading a second list keeps the columns marked by an earlier one.
void TProducto::cargarFila(const Columnas& columnas, const QVariantList& fila) {
    for (size_t i = 0; i < columnas.size(); ++i)
        asignar(columnas[i], fila.value(static_cast<qsizetype>(i)));
    TP_Activo = true;
}

// Additional barcodes live in their own table and give just the product's Id; the caller still has
// to load the product with a second query.
std::optional<int> TProducto::productoDeCodigoExtra(const QString& codigo) {
    const QVariant v =
        scalar(ctx_.cnn,
               QStringLiteral("SELECT Producto FROM Tbl_App_CodigosDeBarras WHERE Codigo = :codigo LIMIT 1"),
               {{QStringLiteral("codigo"), codigo}});
    if (isNull(v))
        return std::nullopt;
    return v.toInt();
}

// Shared search behind the lookups by criterion. The type decides which keys are compared and in
// what order, and the table of additional barcodes is tried after the product's own barcode fails.
// A false result means that no key matched.
bool TProducto::buscar(const QString& criterio, TTipoSeleccion tipo, const Columnas& columnas,
                       bool soloActivos) {
    const bool numerico = IsStrANumber(criterio);
    const std::optional<int> id = comoId(criterio);
    // Only the first alternative of a condition filters inactive products, so the sales screen
    // still sees an inactive product found by another key and tells the cashier why it refuses it.
    const QString activo = soloActivos ? QStringLiteral("Inactivo = FALSE AND ") : QString();
    // The 0 used when there is no Id is never searched for: the branches that bind :id first check
    // that `id` has a value.
    const QVariantMap pId{{QStringLiteral("id"), id.value_or(0)}};
    const QVariantMap pCb{{QStringLiteral("cb"), criterio}};
    const QVariantMap pCp{{QStringLiteral("cp"), criterio}};
    // Separate maps, so that each statement is given values for just the placeholders it contains.
    QVariantMap pCodigos = pCb;
    pCodigos.insert(pCp);
    QVariantMap pTodos = pCodigos;
    pTodos.insert(pId);

    auto porCodigoExtra = [&] {
        const std::optional<int> producto = productoDeCodigoExtra(criterio);
        return producto &&
               consultar(columnas, activo + QStringLiteral("Id = :id"), {{QStringLiteral("id"), *producto}});
    };

    switch (tipo) {
    case QVT_Id:
        // No filter on inactive products here, even when soloActivos is set.
        return id && consultar(columnas, QStringLiteral("Id = :id"), pId);
    case QVT_CodigoDeBarras:
        return consultar(columnas, activo + QStringLiteral("CodigoDeBarras = :cb"), pCb) || porCodigoExtra();
    case QVT_CodigoDeProveedor:
        return consultar(columnas, activo + QStringLiteral("CodigoProveedor = :cp"), pCp);
    case QVT_BusquedaIdPrioritario: {
        bool hallado;
        // Three cases. "123" compares Id, barcode and supplier code; a number too long for an Id
        // compares the two codes; text with letters compares the codes too, but with the inactive
        // filter on the barcode. The parentheses keep that filter from reaching the supplier code.
        if (numerico && id)
            hallado = consultar(columnas,
                                QStringLiteral("Id = :id OR CodigoDeBarras = :cb OR CodigoProveedor = :cp"),
                                pTodos);
        else if (numerico)
            hallado = consultar(columnas, QStringLiteral("CodigoDeBarras = :cb OR CodigoProveedor = :cp"),
                                pCodigos);
        else
            hallado = consultar(
                columnas, '(' + activo + QStringLiteral("CodigoDeBarras = :cb) OR CodigoProveedor = :cp"),
                pCodigos);
        return hallado || porCodigoExtra();
    }
    case QVT_BusquedaCodDeBarrasPrioritario:
        // Done in separate steps, so a barcode match, main or additional, wins over another
        // product whose Id or supplier code is the same text.
        if (consultar(columnas, activo + QStringLiteral("CodigoDeBarras = :cb"), pCb) || porCodigoExtra())
            return true;
        if (id) {
            QVariantMap p = pCp;
            p.insert(pId);
            return consultar(columnas, '(' + activo + QStringLiteral("Id = :id) OR CodigoProveedor = :cp"),
                             p);
        }
        // A number too long to be an Id leaves the supplier code as the only, unfiltered, alternative.
        return consultar(columnas, (numerico ? QString() : activo) + QStringLiteral("CodigoProveedor = :cp"),
                         pCp);
    case QVT_BusquedaCodProveedorPrioritario: {
        bool hallado;
        if (id)
            hallado = consultar(
                columnas,
                '(' + activo + QStringLiteral("CodigoProveedor = :cp) OR Id = :id OR CodigoDeBarras = :cb"),
                pTodos);
        else
            hallado = consultar(
                columnas, '(' + activo + QStringLiteral("CodigoProveedor = :cp) OR CodigoDeBarras = :cb"),
                pCodigos);
        return hallado || porCodigoExtra();
    }
    }
    // Reached only with a type outside the cases above.
    return false;
}

// Fills a product that has no row in the table. It is marked active so that it counts as loaded,
// and inactive as a catalogue product. TipoProducto is not marked, and that is how PorMover
// recognises that a generic line has no stock. The price is left for the caller to pass.
void TProducto::cargarGenerico(Generico g, bool gravableMenos1) {
    generico_ = true;
    TP_Costo = 0;
    TP_IEPS = 0;
    TP_ISH = 0;
    TP_Dolares = false;
    TP_Inactivo = true;
    TP_Activo = true;
    for (Columna c : {C_Costo, C_IEPS, C_ISH, C_Dolares, C_Inactivo})
        cargados_.set(static_cast<size_t>(c));
    // "00" is always taxed; "-1" is taxed through SelProducto, which passes true, and not through
    // the two sale lookups, which pass false.
    if (g == Generico::ConIVA || gravableMenos1) {
        TP_Gravable = true;
        cargados_.set(C_Grabable);
    }
}

namespace {
// Codes that stand for a generic product in the lookups themselves.
std::optional<int> generico(const QString& criterio) {
    // 1 is the generic with IVA and 2 the "-1" code; the callers translate them to the Generico
    // values.
    if (criterio == QLatin1String("00") || criterio == QLatin1String("00s"))
        return 1;
    if (criterio == QLatin1String("-1"))
        return 2;
    return std::nullopt;
}
} // namespace

bool TProducto::SelProducto(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                            TPerfilesDeCampos PerfilCampos) {
    // Generic codes are resolved before the profile is checked, so they succeed with any profile.
    if (const auto g = generico(CriterioDeSeleccion)) {
        cargarGenerico(*g == 1 ? Generico::ConIVA : Generico::Menos1, true);
        return true;
    }
    if (PerfilCampos < QVP_GuardarVenta || PerfilCampos > QVP_GuardarTraspaso)
        return false;
    return buscar(CriterioDeSeleccion, TipoSeleccion, columnasPerfil(PerfilCampos), false);
}

bool TProducto::SelProducto(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                            const QString& CamposAConsultar) {
    // A set of columns rather than a list: repeated names collapse, order does not matter, and
    // names that are unknown or not allowed in a list are ignored without an error. "nombre,
    // Nombre, xyz" asks for one column.
    std::bitset<C_Total> pedidos;
    const auto& nombres = nombresColumnas();
    for (const QString& campo : CamposAConsultar.split(u',')) {
        const QString nombre = campo.trimmed();
        for (int c = 0; c < C_Total; ++c)
            if (columnasProducto::SePideEnLista(static_cast<Columna>(c)) &&
                nombres[size_t(c)].compare(nombre, Qt::CaseInsensitive) == 0)
                pedidos.set(static_cast<size_t>(c));
    }
    Columnas columnas;
    for (int c = 0; c < C_Total; ++c)
        if (pedidos.test(static_cast<size_t>(c)))
            columnas.push_back(static_cast<Columna>(c));
    // Even a list with no valid name leaves columns to select, so the statement is never built
    // without any.
    agregarSiempre(columnas);
    return buscar(CriterioDeSeleccion, TipoSeleccion, columnas, false);
}

// The profile argument is ignored: the columns are fixed, and soloActivos is on so that an active
// product is preferred.
bool TProducto::SelProductoParaVenta(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                                     TPerfilesDeCampos) {
    if (const auto g = generico(CriterioDeSeleccion)) {
        cargarGenerico(*g == 1 ? Generico::ConIVA : Generico::Menos1, false);
        return true;
    }
    return buscar(CriterioDeSeleccion, TipoSeleccion, columnasVenta(), true);
}

// Accepts a generic code or an Id, nothing else; the selection type and the profile are ignored. A
// criterion that cannot be an Id throws, while a valid Id without a row returns false, so callers
// must tell the two apart.
bool TProducto::SelProductoParaGuardarVenta(const QString& CriterioDeSeleccion, TTipoSeleccion,
                                            TPerfilesDeCampos) {
    if (const auto g = generico(CriterioDeSeleccion)) {
        cargarGenerico(*g == 1 ? Generico::ConIVA : Generico::Menos1, false);
        return true;
    }
    const std::optional<int> id = comoId(CriterioDeSeleccion);
    if (!id)
        throw DbError(QStringLiteral("'%1' no es un número de producto válido").arg(CriterioDeSeleccion));
    return consultar(columnasGuardarVenta(), QStringLiteral("Id = :id"), {{QStringLiteral("id"), *id}});
}

// Loads the products of a whole ticket in few queries. The result has one entry per distinct Id,
// even for an Id with no row: that entry stays as constructed, without loaded columns, so callers
// must check it before use.
std::map<int, std::unique_ptr<TProducto>> TProducto::CargarParaGuardarVenta(TContexto& ctx,
                                                                            const std::vector<int>& ids) {
    std::map<int, std::unique_ptr<TProducto>> productos;
    for (const int id : ids)
        if (!productos.count(id))
            productos.emplace(id, std::make_unique<TProducto>(ctx));
    const Columnas& columnas = columnasGuardarVenta(); // the Id first
    const auto& nombres = nombresColumnas();
    QStringList lista;
    for (const Columna c : columnas)
        lista << nombres[c];
    std::vector<int> pendientes;
    for (const auto& [id, producto] : productos)
        pendientes.push_back(id);
    // Blocks of up to 64 Ids, each list padded to a power of two with its last Id, so a few
    // statement texts stay prepared whatever the ticket's length.
    constexpr size_t kBloque = 64;
    for (size_t desde = 0; desde < pendientes.size(); desde += kBloque) {
        const size_t n = std::min(kBloque, pendientes.size() - desde);
        // With 70 Ids the first block takes 64 and the second 6, padded to 8 by repeating its last
        // Id twice. Sizes can only be 1, 2, 4, 8, 16, 32 or 64, so there are seven statement texts
        // at most, and a repeated Id inside IN does not return its row twice.
        size_t huecos = 1;
        while (huecos < n)
            huecos *= 2;
        QStringList marcas;
        QVariantMap params;
        for (size_t k = 0; k < huecos; ++k) {
            const QString nombre = QStringLiteral("id%1").arg(k);
            marcas << u':' + nombre;
            params.insert(nombre, pendientes[desde + std::min(k, n - 1)]);
        }
        for (const QVariantList& fila :
             rowValues(ctx.cnn,
                       "SELECT " + lista.join(QStringLiteral(", ")) +
                           " FROM Tbl_App_Productos WHERE Id IN (" + marcas.join(QStringLiteral(", ")) + ')',
                       params)) {
            // Searched with find, because operator[] would add an empty pointer for an Id that was
            // not asked for.
            const auto p = productos.find(fila.value(0).toInt());
            if (p != productos.end())
                p->second->cargarFila(columnas, fila);
        }
    }
    return productos;
}

// ---------------------------------------------------------------------------------------------
// Prices

double TProducto::precioNivel(TPrecios nivel) const {
    // Prices of a product marked in dollars are converted here at the configured exchange rate.
    // The overloads that take a price as a number do not convert, so they must be given the
    // converted one.
    const double p = TP_Precio.at(static_cast<size_t>(nivel));
    return TP_Dolares ? p * ctx_.ConfTipoCambio : p;
}

double TProducto::PrecioNeto(TPrecios PrecioBruto, double Descuento, double IVA) const {
    return PrecioNeto(precioNivel(PrecioBruto), Descuento, IVA);
}

// Nothing is rounded here. With a price of 100, IEPS at 8 %, IVA at 16 % and a 10 % discount: 100
// + 8 + 17.28 = 125.28, less 12.528, gives 112.752. The discount is taken from the total with
// taxes, and IVA is charged on the other taxes too.
double TProducto::PrecioNeto(double PrecioBruto, double Descuento, double IVA) const {
    const double p = PrecioBruto;
    const double e = TP_IEPS > 0 ? (TP_TipoIEPS == 0 ? p * TP_IEPS / 100 : TP_IEPS) : 0;
    const double h = TP_ISH > 0 ? p * TP_ISH / 100 : 0;
    const double i = TP_Gravable ? (p + e + h) * IVA / 100 : 0;
    const double t = p + i + e + h;
    return t - t * Descuento / 100;
}

// Takes the taxes off in the reverse order: IVA, then the rates together, then the quota per unit.
// With the same rates, 112.752 / 1.16 = 97.2 and 97.2 / 1.08 = 90, the price of 100 after its 10 %
// discount.
double TProducto::PrecioBruto(double PrecioNeto, double IVA) const {
    double r = 0;
    if (TP_IEPS > 0 && TP_TipoIEPS == 0)
        r += TP_IEPS / 100;
    if (TP_ISH > 0)
        r += TP_ISH / 100;
    const double k = TP_IEPS > 0 && TP_TipoIEPS != 0 ? TP_IEPS : 0;
    double x = PrecioNeto;
    if (TP_Gravable)
        x = x / (1 + IVA / 100);
    if (r > 0)
        x = x / (1 + r);
    if (k > 0)
        x = x - k;
    return x;
}

// ---------------------------------------------------------------------------------------------
// Line computation

bool TProducto::conEstimulo() {
    // The answer is kept with the key it belongs to, so a ticket line asks the catalogue once and
    // a product loaded with another key asks again. A key missing from the catalogue is remembered
    // as without stimulus.
    if (!estimulo_ || estimulo_->first != TP_ClaveSAT) {
        const auto fila =
            first(ctx_.CnnAne,
                  QStringLiteral(
                      "SELECT Estimulo FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :clave"),
                  {{QStringLiteral("clave"), TP_ClaveSAT}});
        estimulo_ = std::make_pair(TP_ClaveSAT, fila && valorLogico(fila->value(0)));
    }
    return estimulo_->second;
}

double TProducto::precioDescontado(double b, double d, double v) const {
    if (d <= 0)
        return b;
    // The discount is applied to the price with taxes and then carried back to the price before
    // them. Price 10, quota 2, IVA 16 % and 50 % off: 13.92 becomes 6.96, then 6, and less the
    // quota leaves 4. At 90 % off the result would be -0.8, hence the floor at zero.
    const double p = PrecioBruto(PrecioNeto(b, d, v), v);
    // A quota per unit is a tax on what was sold, not part of its price: a discount deeper than
    // the price before taxes leaves the price at zero and the quota whole, as the invoice must
    // declare it for those units.
    return TP_IEPS > 0 && TP_TipoIEPS != 0 ? std::max(p, 0.0) : p;
}

TPartida TProducto::CalcularPartida(double Cantidad, double APrecioBruto, double IVAPorcentaje,
                                    double DescuentoPorcentaje) {
    // Goods given back at a negative price are the line sold with every amount negative, so a
    // quota per unit goes back with them as the rates do.
    if (APrecioBruto < 0) {
        // Quantity and percentages keep their sign; the loop below turns just the amounts.
        // Skipping zeros avoids a negative zero, which could be shown as "-0.00".
        TPartida r = CalcularPartida(Cantidad, -APrecioBruto, IVAPorcentaje, DescuentoPorcentaje);
        for (double* x : {&r.DescuentoCantidad, &r.Subtotal, &r.IVACantidad, &r.IEPSCantidad, &r.ISHCantidad,
                          &r.Total, &r.PrecioBruto, &r.PrecioNeto})
            if (*x != 0)
                *x = -*x;
        return r;
    }
    const double q = RedondeaDigitos(Cantidad, 3);
    const double b = APrecioBruto;
    const double d = DescuentoPorcentaje;
    double v = IVAPorcentaje;

    // The line before discount, with taxes at the rate the caller gave. It serves only to work out
    // DescuentoCantidad.
    const double bruto = PrecioNeto(b, 0, v) * q;
    const double cuota = TP_IEPS > 0 && TP_TipoIEPS != 0 ? TP_IEPS : 0;
    // The unit price is rounded before it is multiplied, so the subtotal agrees with the price
    // shown. For 3 units at 100 with 10 % off, IEPS 8 % and IVA 16 %: p = 90, subtotal 270, IEPS
    // 21.60, IVA 46.66, total 338.26.
    const double p = RedondeaMoneda(precioDescontado(b, d, v));

    TPartida r;
    r.Cantidad = q;
    r.DescuentoPorcentaje = d;
    r.Subtotal = RedondeaDigitos(q * p, 2);
    r.IEPSPorcentaje = TP_IEPS;
    r.ISHPorcentaje = TP_ISH;
    r.PrecioBruto = p;

    // Unit taxes are computed and rounded apart from the line's, since they feed PrecioNeto alone.
    // In the example above the unit gives 90 + 7.20 + 15.55 = 112.75, and three times that is not
    // exactly the line total.
    double iepsUnidad = 0, ishUnidad = 0, ivaUnidad = 0;
    if (TP_IEPS > 0) {
        if (TP_TipoIEPS != 0) {
            // A quota depends on the units and not on the price: 3 units at a quota of 2 pay 6
            // whatever the discount.
            r.IEPSCantidad = q * cuota;
            iepsUnidad = cuota;
        } else {
            r.IEPSCantidad = RedondeaMoneda(r.Subtotal * TP_IEPS / 100);
            iepsUnidad = RedondeaMoneda(p * TP_IEPS / 100);
        }
    }
    if (TP_ISH > 0) {
        r.ISHCantidad = RedondeaMoneda(r.Subtotal * TP_ISH / 100);
        ishUnidad = RedondeaMoneda(p * TP_ISH / 100);
    }
    if (TP_Gravable && v > 0) {
        // Only keys with the border-zone stimulus keep a reduced rate.
        if (!TP_ClaveSAT.isEmpty() && !conEstimulo())
            v = 16;
        // IVA is charged on the subtotal plus the other two taxes, so both must be computed before
        // this point.
        r.IVACantidad = RedondeaMoneda((r.Subtotal + r.IEPSCantidad + r.ISHCantidad) * v / 100);
        ivaUnidad = RedondeaMoneda((p + iepsUnidad + ishUnidad) * v / 100);
    }
    // Goods given back at a negative quantity keep their rate beside their negative IVA; a generic
    // line with IVA keeps it too where its IVA rounds to nothing, so it is not taken for exempt.
    r.IVAPorcentaje =
        r.IVACantidad != 0 || (generico_ && TP_Gravable && v > 0 && RedondeaMoneda(r.Subtotal) != 0) ? v : 0;
    r.Total = r.Subtotal + r.IEPSCantidad + r.ISHCantidad + r.IVACantidad;
    r.PrecioNeto = p + iepsUnidad + ishUnidad + ivaUnidad;
    // In the example, 375.84 × 10 % gives 37.58. When a quota is left on a price of zero, the
    // discount is capped: price 10, quota 2, IVA 16 % and 90 % off would give 12.53, but 2.32 is
    // still charged on 13.92, so it becomes 11.60.
    r.DescuentoCantidad = d > 0 ? RedondeaDigitos(RedondeaDigitos(bruto, 2) * d / 100, 2) : 0;
    // Past the price only the price went: the quota and its IVA are still charged.
    if (cuota > 0 && d > 0 && p == 0)
        r.DescuentoCantidad = std::min(
            r.DescuentoCantidad, RedondeaDigitos(RedondeaDigitos(bruto, 2) - RedondeaMoneda(r.Total), 2));
    return r;
}

// Computes the line from a stored price level, converted if it is in dollars. Unlike the overload
// above, it rounds just the quantity and the subtotal, leaves the unit price and the taxes
// unrounded, and does not fill PrecioBruto or PrecioNeto.
TPartida TProducto::CalcularPartida(double Cantidad, TPrecios APrecioBruto, double IVAPorcentaje,
                                    double DescuentoPorcentaje) {
    const double q = RedondeaDigitos(Cantidad, 3);
    const double b = precioNivel(APrecioBruto);
    const double d = DescuentoPorcentaje;

    const double bruto = PrecioNeto(b, 0, IVAPorcentaje) * q;
    const double cuota = TP_IEPS > 0 && TP_TipoIEPS != 0 ? TP_IEPS : 0;
    const double p = precioDescontado(b, d, IVAPorcentaje);

    TPartida r;
    r.Cantidad = q;
    r.DescuentoPorcentaje = d;
    r.Subtotal = RedondeaDigitos(q * p, 2);
    r.IVAPorcentaje = IVAPorcentaje;
    r.IEPSPorcentaje = TP_IEPS;
    r.ISHPorcentaje = TP_ISH;
    if (TP_IEPS > 0)
        r.IEPSCantidad = TP_TipoIEPS != 0 ? q * cuota : r.Subtotal * TP_IEPS / 100;
    if (TP_ISH > 0)
        r.ISHCantidad = r.Subtotal * TP_ISH / 100;
    if (TP_Gravable && IVAPorcentaje > 0) {
        double v = IVAPorcentaje;
        if (!TP_ClaveSAT.isEmpty() && !conEstimulo())
            v = 16;
        r.IVACantidad = (r.Subtotal + r.IEPSCantidad + r.ISHCantidad) * v / 100;
    }
    r.Total = r.Subtotal + r.IEPSCantidad + r.ISHCantidad + r.IVACantidad;
    // The discount is what separates the gross line from the total, not a percentage of it. With
    // the figures used above, 375.84 - 338.256 = 37.584.
    r.DescuentoCantidad = bruto - r.Total;
    return r;
}

// Replaces the product's taxes with those a line was already charged, so that computing it again
// gives them back even if the catalogue has changed since. Call it after loading, as a lookup that
// reads these columns would overwrite them.
void TProducto::ImpuestosCobrados(double IVAPorcentaje, double IEPS, int TipoIEPS, double ISH) {
    TP_Gravable = IVAPorcentaje > 0;
    TP_IEPS = IEPS;
    TP_TipoIEPS = TipoIEPS;
    TP_ISH = ISH;
    // The rate the line charged is already the one its key allowed.
    TP_ClaveSAT.clear();
    estimulo_.reset();
    // Cleared so that precioNivel does not apply the exchange rate.
    TP_Dolares = false;
    generico_ = false;
}

// ---------------------------------------------------------------------------------------------
// Stock

double TProducto::Existencia(int Almacen) {
    // Warehouse 0 is the main stock, kept in the product's own row. If it was loaded, that value
    // is returned without a query and may be older than the database's; the overload without
    // arguments always asks for the total.
    if (Almacen == 0 && Cargado(C_Existencia))
        return TP_Existencia;
    return TExistencias::DeAlmacen(ctx_.cnn, TP_Id, Almacen);
}

double TProducto::Existencia() {
    return TExistencias::Total(ctx_.cnn, TP_Id);
}

double TProducto::moverUno(int producto, int almacen, double cantidad) {
    const bool propia = almacen == 0 && producto == TP_Id && Cargado(C_Existencia);
    // The product's own main stock, loaded with it, is written in one statement while the row still
    // holds what was loaded; anything that moved it since takes the locked path.
    if (propia) {
        // With 10 loaded and a quantity of -3, 7 is written only if the row still holds 10. The
        // result is rounded to four decimals so that repeated moves do not build up binary
        // residue.
        const double nueva = RedondeaDigitos(TP_Existencia + cantidad, 4);
        if (const auto total =
                TExistencias::CambiarPrincipalSiIgual(ctx_.cnn, producto, TP_Existencia, nueva)) {
            // Kept in step with the row, so that a second move with the same object can take the
            // short path again.
            TP_Existencia = nueva;
            return *total;
        }
    }
    // Used for other warehouses, for components, when the stock was not loaded and when the row no
    // longer matched. The refreshed value below lets later moves compare against the current
    // stock.
    const TExistencias::TMovida m = TExistencias::Mover(ctx_.cnn, producto, almacen, cantidad);
    if (propia)
        TP_Existencia = m.Existencia;
    return m.Total;
}

// Lists which products a move touches and by how much. No value means there is nothing to move for
// this kind of product; an empty list means a composite without components. The generic test comes
// first because a generic counts as active yet has no type loaded, and would otherwise reach the
// throw below.
std::optional<std::vector<std::pair<int, double>>> TProducto::PorMover(double Cantidad) {
    if (generico_ && !Cargado(C_TipoProducto))
        return std::nullopt; // a generic code holds no stock
    if (!TP_Activo) {
        // Deleted by another workstation after it was sold: there is no stock left to move.
        platform::logWarning(QStringLiteral("ModExistencia"),
                             QStringLiteral("sin producto cargado; no se movió existencia"));
        return std::nullopt;
    }
    // A programming error, not a database one: ModExistencia catches only DbError, so this passes
    // through it instead of becoming the stock message.
    if (!Cargado(C_TipoProducto))
        throw std::logic_error("ModExistencia sobre un producto cargado sin TipoProducto");
    if (!(TP_EsUnitario || TP_EsFraccional || TP_EsInsumo || TP_EsCompuesto))
        return std::nullopt; // services and unknown kinds hold no stock
    std::vector<std::pair<int, double>> filas;
    if (!TP_EsCompuesto) {
        filas.emplace_back(TP_Id, Cantidad);
        return filas;
    }
    // Each component moves by the quantity sold times its share: -2 composites with 3 of a
    // component give -6. Just one level is expanded; a component that is itself a composite is
    // moved as a plain product.
    for (const QSqlRecord& r :
         rows(ctx_.cnn,
              QStringLiteral("SELECT Componente, Cantidad FROM Tbl_App_Componentes WHERE Producto = "
                             ":producto ORDER BY Id"),
              {{QStringLiteral("producto"), TP_Id}}))
        filas.emplace_back(r.value(0).toInt(), Cantidad * r.value(1).toDouble());
    return filas;
}

// Logs the failure and always throws, so code after a call to it does not run. An out-of-range
// value keeps its own message with the product's name in front, since the user can act on it.
void TProducto::FallaDeExistencias(int Producto, const QString& Nombre, int Almacen, const DbError& e) {
    platform::logWarning(
        QStringLiteral("ModExistencia"),
        QStringLiteral("producto %1, almacén %2: %3").arg(Producto).arg(Almacen).arg(e.message()));
    if (e.falla() == Falla::Rango)
        throw DbError(QStringLiteral("Producto \"%1\": %2").arg(Nombre, e.message()), Falla::Rango);
    // The failure keeps its kind: a lock is written again, a full disk is told as one.
    throw DbError(QString::fromUtf8(kMsjPostExistencias), e.falla());
}

// A negative quantity takes stock out and a positive one puts it in. Returns the total after the
// last move, or 0 when there is nothing to move, so a 0 does not by itself prove that the stock
// ran out.
double TProducto::ModExistencia(TTipoMovimiento TipoMovimiento, int IdAlmacen, double Cantidad,
                                int Documento) {
    double total = 0;
    bool movio = false;
    try {
        // Inside the try, so that a failure reading the components is reported like a failure
        // moving them.
        const auto filas = PorMover(Cantidad);
        if (!filas)
            return 0;
        // A composite moves all its components or none: inside the caller's document it gets a
        // savepoint. One row moved inside a document needs none, as its failure fails the document.
        std::optional<Transaction> t;
        // Outside any document a transaction is opened even for a single row.
        if (TP_EsCompuesto || ctx_.cnn.transactionDepth() == 0)
            t.emplace(ctx_.cnn);
        // The last component's stock, read after every move.
        for (const auto& [producto, cantidad] : *filas)
            total = moverUno(producto, IdAlmacen, cantidad);
        movio = !filas->empty();
        if (t)
            t->commit();
    } catch (const DbError& e) {
        FallaDeExistencias(TP_Id, TP_Nombre, IdAlmacen, e);
    }
    // Reached only when every move succeeded. A composite without components moved nothing and so
    // raises no notice.
    if (movio)
        AvisarAlConfirmar(total, Cantidad, Documento, TipoMovimiento);
    return total;
}

void TProducto::AvisarAlConfirmar(double Total, double Cantidad, int Documento,
                                  TTipoMovimiento TipoMovimiento) {
    // Notices are queued only when the first field of this setting is "1".
    if (!ctx_.Configuracion || ctx_.Configuracion->ConfAvisosInventarios.Dat(1) != QLatin1String("1"))
        return;
    // The notice lives in another database: it is written once the document that moved the
    // stock is committed, and never for one rolled back or tried again. A notice that
    // cannot be written is only logged.
    const auto producto = std::make_shared<TProducto>(*this);
    // A quantity of 0 counts as a decrease, so it goes on to the low-stock check.
    const TTipoModificacion modificacion = Cantidad <= 0 ? QVDisminucion : QVAumento;
    // The callback owns a copy of the product, because the original may be destroyed or loaded
    // again before the commit. The copy still refers to the same context, which must outlive the
    // callback. The catch stops a database error here from reaching the code that committed the
    // document.
    ctx_.cnn.afterCommit([producto, Total, modificacion, Documento, TipoMovimiento] {
        try {
            producto->AvisosExistencia(Total, modificacion, Documento, TipoMovimiento);
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("AvisosExistencia"), e.message());
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Low-stock notices

void TProducto::AvisosExistencia(double ExGeneral, TTipoModificacion TipoModificacion, int Documento,
                                 TTipoMovimiento TipoMovimiento) {
    if (TP_EsServicio || !ctx_.Configuracion)
        return;
    TAvisosInventarios avisos(ctx_);
    // An increase reports the product as restocked. Otherwise the total goes along with the
    // minimum, so the lookup must have loaded the name, the codes and Minimo for the notice to be
    // complete.
    if (TipoModificacion == QVAumento)
        avisos.Resurtido(TP_Id);
    else
        avisos.Registrar({TP_Id, TP_Nombre, TP_CodigoDeBarras, TP_CodigoProveedor, TP_Minimo}, ExGeneral,
                         Documento, TipoMovimiento);
}

// Uses none of this product's fields, so it can be called on an object with nothing loaded.
void TProducto::AvisosExistencia() {
    if (!ctx_.Configuracion)
        return;
    TAvisosInventarios(ctx_).EnviarPendientes();
}
