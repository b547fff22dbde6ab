#include "admin/ImportaProductos.h"

#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "products/CatalogoProductos.h"
#include "products/PreciosProducto.h"
#include "shell/Contexto.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

Q_LOGGING_CATEGORY(lcImportaProductos, "quvo.admin.importacion")

using namespace platform::db;

const QList<TCampoImportacion>& TImportaProductos::Campos() {
    static const QList<TCampoImportacion> c = [] {
        QList<TCampoImportacion> l{
            {QStringLiteral("TxtId"), QStringLiteral("ID Interno"), QStringLiteral("IDInterno")},
            {QStringLiteral("TxtProducto"), QStringLiteral("Nombre de Producto"),
             QStringLiteral("NombreProducto"), true},
            {QStringLiteral("TxtInfoExtra"), QStringLiteral("Información Extra"),
             QStringLiteral("InformacionExtra")},
            {QStringLiteral("txtfamilia"), QStringLiteral("Familia"), QStringLiteral("Familia")},
            {QStringLiteral("txtproveedor"), QStringLiteral("Proveedor"), QStringLiteral("Proveedor")},
            {QStringLiteral("txtcodigobarras"),
             QStringLiteral(
                 "Código de Barras (Utilizado para detectar registros existentes para actualizarlos)"),
             QStringLiteral("CodigoBarras")},
            {QStringLiteral("txtcodproveedor"), QStringLiteral("Código de Proveedor"),
             QStringLiteral("CodigoProveedor")},
            {QStringLiteral("TxtMarca"), QStringLiteral("Marca"), QStringLiteral("Marca")},
            {QStringLiteral("TxtGravable"), QStringLiteral("Gravable (Si/No)"), QStringLiteral("Gravable")},
            {QStringLiteral("TxtIEPS"), QStringLiteral("IEPS"), QStringLiteral("IEPS")},
            {QStringLiteral("TxtISH"), QStringLiteral("ISH"), QStringLiteral("ISH")},
            {QStringLiteral("TxtCosto"), QStringLiteral("Costo"), QStringLiteral("Costo")},
            {QStringLiteral("TxtDolares"), QStringLiteral("Precios en Dólares (Si/No)"),
             QStringLiteral("TxtDolares")},
            {QStringLiteral("txtprecio"), QStringLiteral("Precio 1"), QStringLiteral("Precio1"), true},
            {QStringLiteral("TxtGananciaP1"), QStringLiteral("Ganancia Precio 1"),
             QStringLiteral("TxtGananciaP1")},
        };
        for (int n = 2; n <= 5; ++n)
            l << TCampoImportacion{QStringLiteral("txtprecio%1").arg(n), QStringLiteral("Precio %1").arg(n),
                                   QStringLiteral("Precio%1").arg(n)};
        for (int n = 2; n <= 5; ++n)
            l << TCampoImportacion{QStringLiteral("TxtGananciaP%1").arg(n),
                                   QStringLiteral("Ganancia Precio %1").arg(n),
                                   QStringLiteral("TxtGananciaP%1").arg(n)};
        for (int n = 2; n <= 5; ++n)
            l << TCampoImportacion{QStringLiteral("TxtMayoreoP%1").arg(n),
                                   QStringLiteral("Cant. Mayoreo Precio %1").arg(n),
                                   QStringLiteral("TxtMayoreoP%1").arg(n)};
        l << TCampoImportacion{QStringLiteral("TxtTipo"), QStringLiteral("Tipo de Producto (U/F/C/I)"),
                               QStringLiteral("TipoProducto")}
          << TCampoImportacion{QStringLiteral("TxtMinimo"), QStringLiteral("Minimo"),
                               QStringLiteral("Minimo")}
          << TCampoImportacion{QStringLiteral("txtmaximo"), QStringLiteral("Máximo"),
                               QStringLiteral("Maximo")}
          << TCampoImportacion{QStringLiteral("txtexistencia"), QStringLiteral("Existencia"),
                               QStringLiteral("Existencia")}
          << TCampoImportacion{QStringLiteral("TxtUnidad"), QStringLiteral("Unidad de Medida (SAT)"),
                               QStringLiteral("UnidadMedida")}
          << TCampoImportacion{QStringLiteral("TxtClaveSAT"), QStringLiteral("Clave Prod. y Serv. SAT"),
                               QStringLiteral("TxtClaveSAT")};
        return l;
    }();
    return c;
}

QString TImportaProductos::Rechazo(const TMapeoImportacion& mapeo, TModoImportacion modo) {
    if (!mapeo.contains(QStringLiteral("TxtProducto")) || !mapeo.contains(QStringLiteral("txtprecio")))
        return kColumnasObligatorias;
    // Stored products are found by barcode in this mode, or by Id when an Id column is chosen;
    // the barcode column is asked for either way.
    if (modo == TModoImportacion::Actualizar && !mapeo.contains(QStringLiteral("txtcodigobarras")))
        return kColumnasObligatorias;
    return {};
}

namespace {

// A new product before the sheet's values: what the editor gives a product nobody filled in.
TFilaProducto importaProductosNuevo() {
    static const QSet<QString> textos{
        QStringLiteral("Nombre"),          QStringLiteral("Descripcion"), QStringLiteral("CodigoDeBarras"),
        QStringLiteral("CodigoProveedor"), QStringLiteral("Marca"),       QStringLiteral("UnidadSAT"),
        QStringLiteral("ClaveSAT"),        QStringLiteral("CodigoParte"), QStringLiteral("Equivalencia"),
        QStringLiteral("Bodega"),          QStringLiteral("Pasillo"),     QStringLiteral("Nivel"),
        QStringLiteral("CodigoOriginal")};
    static const QSet<QString> sinoes{QStringLiteral("Fraccional"),     QStringLiteral("Grabable"),
                                      QStringLiteral("Sellado"),        QStringLiteral("Pesado"),
                                      QStringLiteral("Caducidad"),      QStringLiteral("DatosExtras"),
                                      QStringLiteral("PrecioManual"),   QStringLiteral("Inactivo"),
                                      QStringLiteral("MayoreoP2"),      QStringLiteral("MayoreoP3"),
                                      QStringLiteral("MayoreoP4"),      QStringLiteral("MayoreoP5"),
                                      QStringLiteral("BasculaCompras"), QStringLiteral("Dolares"),
                                      QStringLiteral("TasaCero"),       QStringLiteral("BloquearDescuentos")};
    TFilaProducto f;
    for (const QString& c : TCatalogoProductos::Columnas()) {
        if (textos.contains(c))
            f.insert(c, QString());
        else if (sinoes.contains(c))
            f.insert(c, false);
        else
            f.insert(c, 0);
    }
    f.insert(QStringLiteral("TipoProducto"), 1);
    f.insert(QStringLiteral("Minimo"), 5);
    f.insert(QStringLiteral("Maximo"), 10);
    f.insert(QStringLiteral("UnidadSAT"), QStringLiteral("H87"));
    return f;
}

// The same as values in the bulk save's order (Id first), built once: each row takes a copy.
const QVariantList& importaProductosPlantilla() {
    static const QVariantList f = TCatalogoProductos::ValoresDeFila(importaProductosNuevo());
    return f;
}

// A sheet field and the place in a product's values of the column it fills.
struct TCampoColumna {
    QString campo;
    qsizetype lugar;
    int largo = 0; // of a text
};

// The fields and places each row reads, named once rather than per row.
struct TLugaresImporta {
    qsizetype nombre, grabable, tipo, existencia, proveedor, familia, minimo, maximo, barras, dolares, unidad;
    std::vector<TCampoColumna> numeros, textos;
    std::array<TCampoColumna, 4> mayoreo, mayoreoCantidad; // of levels 2 to 5
};

const TLugaresImporta& importaProductosLugares() {
    static const TLugaresImporta l = [] {
        const auto lugar = [](const char* columna) {
            return TCatalogoProductos::Lugar(QString::fromLatin1(columna));
        };
        const auto campo = [&lugar](const char* campo, const char* columna, int largo = 0) {
            return TCampoColumna{QString::fromLatin1(campo), lugar(columna), largo};
        };
        TLugaresImporta r{};
        r.nombre = lugar("Nombre");
        r.grabable = lugar("Grabable");
        r.tipo = lugar("TipoProducto");
        r.existencia = lugar("Existencia");
        r.proveedor = lugar("Proveedor");
        r.familia = lugar("Familia");
        r.minimo = lugar("Minimo");
        r.maximo = lugar("Maximo");
        r.barras = lugar("CodigoDeBarras");
        r.dolares = lugar("Dolares");
        r.unidad = lugar("UnidadSAT");
        r.numeros = {campo("TxtCosto", "Costo"),
                     campo("txtprecio", "Precio1"),
                     campo("txtprecio2", "Precio2"),
                     campo("txtprecio3", "Precio3"),
                     campo("txtprecio4", "Precio4"),
                     campo("txtprecio5", "Precio5"),
                     campo("TxtGananciaP1", "PorcentajeGananciaP1"),
                     campo("TxtGananciaP2", "PorcentajeGananciaP2"),
                     campo("TxtGananciaP3", "PorcentajeGananciaP3"),
                     campo("TxtGananciaP4", "PorcentajeGananciaP4"),
                     campo("TxtGananciaP5", "PorcentajeGananciaP5"),
                     campo("TxtIEPS", "IEPS"),
                     campo("TxtISH", "ISH")};
        r.textos = {campo("txtcodproveedor", "CodigoProveedor", 255),
                    campo("txtcodigobarras", "CodigoDeBarras", 255), campo("TxtClaveSAT", "ClaveSAT", 255),
                    campo("TxtInfoExtra", "Descripcion", 255), campo("TxtMarca", "Marca", 255)};
        for (int n = 2; n <= 5; ++n) {
            r.mayoreo[size_t(n - 2)] = {QStringLiteral("TxtMayoreoP%1").arg(n),
                                        TCatalogoProductos::Lugar(QStringLiteral("MayoreoP%1").arg(n))};
            r.mayoreoCantidad[size_t(n - 2)] = {
                {}, TCatalogoProductos::Lugar(QStringLiteral("MayoreoP%1Cantidad").arg(n))};
        }
        return r;
    }();
    return l;
}

int importaProductosTipo(const QString& celda) {
    static const QHash<QString, int> tipos{{QStringLiteral("U"), 1},
                                           {QStringLiteral("F"), 2},
                                           {QStringLiteral("C"), 3},
                                           {QStringLiteral("I"), 4}};
    return tipos.value(celda.trimmed(), 1);
}

} // namespace

// What one run keeps from row to row.
struct TImportaProductos::Corrida {
    explicit Corrida(TContexto& ctx)
        : catalogo(ctx, TTransaccionGuardado::DelLlamador),
          familias(ctx.cnn, {QStringLiteral("Tbl_App_Familias"), 1, 50, QStringLiteral("Porcentaje"), 50}),
          proveedores(ctx.cnn, {QStringLiteral("Tbl_App_Proveedores"), 2, 250, {}, {}}) {}
    // Joins the run's transaction, which any failure rolls back whole: no savepoint per product.
    TCatalogoProductos catalogo;
    TCatalogoPorNombre familias, proveedores;
    qint64 familiaFija = 0, proveedorFijo = 0;
    QHash<QString, bool> unidades; // SAT unit keys looked up so far

    // The stored products as the rows find them, read once and kept in step with every row: each
    // Id with its barcode folded (none when null), and each folded barcode with its Ids.
    QHash<qint64, std::optional<QString>> barrasDe;
    QHash<QString, std::set<qint64>> porBarras;
    QHash<QString, QString> pliegues; // folds of texts beyond ASCII, asked to the database
    void registrar(qint64 id, const std::optional<QString>& barras) {
        if (const auto antes = barrasDe.value(id))
            porBarras[*antes].erase(id);
        barrasDe.insert(id, barras);
        if (barras)
            porBarras[*barras].insert(id);
    }
    // The lowest Id whose barcode folds to `barras`, as an ordered lookup finds it first.
    std::optional<qint64> porCodigo(const QString& barras) const {
        const auto it = porBarras.constFind(barras);
        if (it == porBarras.cend() || it->empty())
            return std::nullopt;
        return *it->begin();
    }

    // Rows waiting to be written, in sheet order: what the sheet changes of a new product's
    // blank row or of a stored one (read when the block is written), by place in its values, the
    // later change of a place winning.
    struct Pendiente {
        int linea;
        qint64 id;
        bool guardado;
        std::vector<std::pair<qsizetype, QVariant>> cambios;
    };
    std::vector<Pendiente> pendientes;
    QSet<qint64> idsPendientes;
};

namespace {

// Rows per block written: a product's row holds about 60 values, and a statement takes 32,000.
constexpr size_t kBloqueImportaProductos = 512;

} // namespace

TImportaProductos::TImportaProductos(TContexto& ctx)
    : TImportacionExcel(ctx, QStringLiteral("Tbl_App_Productos"), QStringLiteral("Productos")) {}

TImportaProductos::~TImportaProductos() = default;

void TImportaProductos::preparar(const TFilaImportacion& c, TModoImportacion modo) {
    const bool borrar = modo == TModoImportacion::BorrarTodo;
    if (borrar) {
        for (const char* tabla :
             {"Tbl_App_Existencias", "Tbl_App_Componentes", "Tbl_App_SubProductos", "Tbl_App_CodigosDeBarras",
              "TblCat_Semejantes", "Tbl_App_Productos", "Tbl_App_Familias", "Tbl_App_Proveedores"})
            exec(ctx_.cnn, QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
    }
    corrida_ = std::make_unique<Corrida>(ctx_);
    Corrida& e = *corrida_;
    // Thousands of rows share a few hundred pieces: they are written once at the end.
    e.catalogo.ApartarPiezasCortas();
    if (borrar) {
        if (!c.Elegida(QStringLiteral("txtproveedor")))
            e.proveedorFijo = e.proveedores.BuscarOAgregar(QStringLiteral("Proveedor 1"));
        if (!c.Elegida(QStringLiteral("txtfamilia")))
            e.familiaFija = e.familias.BuscarOAgregar(QStringLiteral("Familia 1"));
    } else {
        e.proveedorFijo = e.proveedores.Primero().value_or(0);
        e.familiaFija = e.familias.Primero().value_or(0);
    }
    if (modo == TModoImportacion::Actualizar) {
        const QString plegado = ctx_.cnn.dialect().foldCase(QStringLiteral("CodigoDeBarras"));
        for (const QVariantList& r : rowValues(ctx_.cnn, "SELECT Id, " + plegado + " FROM Tbl_App_Productos"))
            e.registrar(r.at(0).toLongLong(), isNull(r.at(1)) ? std::nullopt : std::optional(text(r.at(1))));
    }
}

QString TImportaProductos::pliegue(const QString& texto) {
    const bool ascii = std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return texto.toLower();
    Corrida& e = *corrida_;
    auto it = e.pliegues.constFind(texto);
    if (it == e.pliegues.cend())
        it = e.pliegues.insert(
            texto, text(scalar(ctx_.cnn, "SELECT " + ctx_.cnn.dialect().foldCase(QStringLiteral(":t")),
                               {{QStringLiteral("t"), texto}})));
    return *it;
}

TIdPosible TImportaProductos::idPosible(const TFilaImportacion& c, TModoImportacion modo) const {
    static const QString kId = QStringLiteral("TxtId");
    if (c.Texto(QStringLiteral("TxtProducto")).trimmed().isEmpty())
        return {};
    // As importarProducto numbers a new product: by the sheet's Id, unless the run adds all.
    if (!c.Elegida(kId) || modo == TModoImportacion::AgregarTodo)
        return {true, std::nullopt};
    if (const auto id = c.Entero(kId, 1, kIdMaximoImportacion))
        return {false, id};
    return {modo == TModoImportacion::BorrarTodo, std::nullopt};
}

void TImportaProductos::terminar() {
    escribirBloque();
    corrida_->catalogo.TerminarPiezasCortas();
}

bool TImportaProductos::importarFila(const TFilaImportacion& c, TModoImportacion modo) {
    try {
        return importarProducto(c, modo);
    } catch (const TErrorCeldaImportacion&) {
        // A row kept before this one may fail to write: that earlier line is the one to tell.
        escribirBloque();
        throw;
    }
}

void TImportaProductos::escribirBloque() {
    Corrida& e = *corrida_;
    if (e.pendientes.empty())
        return;
    QVariantList ids;
    for (const Corrida::Pendiente& p : e.pendientes)
        if (p.guardado)
            ids << p.id;
    // Each stored product's values as the save takes them: its Id, then Columnas() in order.
    QHash<qint64, QVariantList> fichas;
    if (!ids.isEmpty()) {
        Params p;
        const QString lista = inList(ids, p);
        for (QVariantList& r :
             rowValues(ctx_.cnn,
                       "SELECT Id, " + TCatalogoProductos::Columnas().join(QStringLiteral(", ")) +
                           " FROM Tbl_App_Productos WHERE Id IN " + lista,
                       p))
            fichas.insert(r.at(0).toLongLong(), std::move(r));
    }
    static const qsizetype existencia = TCatalogoProductos::Lugar(QStringLiteral("Existencia")),
                           costo = TCatalogoProductos::Lugar(QStringLiteral("Costo"));
    static const std::array<qsizetype, 5> precios = [] {
        std::array<qsizetype, 5> r{};
        for (size_t n = 0; n < r.size(); ++n)
            r[n] = TCatalogoProductos::Lugar(QStringLiteral("Precio%1").arg(n + 1));
        return r;
    }();
    std::vector<TGuardadoProducto> productos;
    productos.reserve(e.pendientes.size());
    for (Corrida::Pendiente& p : e.pendientes) {
        TGuardadoProducto g;
        if (p.guardado) {
            const auto it = fichas.constFind(p.id);
            if (it == fichas.cend())
                throw TErrorCeldaImportacion{
                    p.linea, {}, QStringLiteral("El producto %1 ya no existe").arg(p.id)};
            TValoresAnteriores anterior;
            anterior.Existencia = it->at(existencia).toDouble();
            for (size_t n = 0; n < precios.size(); ++n)
                anterior.Precio[n] = it->at(precios[n]).toDouble();
            anterior.Costo = it->at(costo).toDouble();
            g.Anterior = anterior;
            g.Valores = *it;
        } else {
            g.Valores = importaProductosPlantilla();
            g.Valores[0] = p.id;
        }
        for (auto& [lugar, valor] : p.cambios)
            g.Valores[lugar] = std::move(valor);
        productos.push_back(std::move(g));
    }
    try {
        Transaction bloque(ctx_.cnn);
        e.catalogo.GuardarVarios(productos);
        bloque.commit();
    } catch (const DbError& error) {
        if (error.retryable())
            throw;
        // Back to before the block, each row is written alone to find the line that fails.
        for (size_t i = 0; i < productos.size(); ++i) {
            try {
                e.catalogo.Guardar(TCatalogoProductos::FilaDeValores(productos[i].Valores),
                                   productos[i].Anterior, false);
            } catch (const DbError& fila) {
                if (fila.retryable())
                    throw;
                qCWarning(lcImportaProductos)
                    << "products import stopped at line" << e.pendientes[i].linea << fila.message();
                throw TErrorCeldaImportacion{e.pendientes[i].linea, {}, fila.message()};
            }
        }
    }
    e.pendientes.clear();
    e.idsPendientes.clear();
}

void TImportaProductos::preciosSinDar(const TFilaImportacion& c, const QString& nombre, bool grabable,
                                      const std::function<void(qsizetype, QVariant)>& poner) const {
    // What the product card gives a level left empty: the cost before taxes raised by the level's
    // margin. Without a cost (the card asks for one) or without a margin, level 1's price: a level
    // at 0 would sell the product for nothing, and one at the cost without any gain.
    if (const auto v = c.Dado(QStringLiteral("TxtGravable")))
        grabable = v->trimmed() == QLatin1String("Si");
    const auto texto = [&c](const char* campo) {
        const auto v = c.Cifra(QString::fromLatin1(campo));
        return v ? QString::number(*v, 'g', 17) : QString();
    };
    const TPreciosProducto impuestos(
        TImpuestosProducto{ctx_.ConfIVA, grabable, texto("TxtIEPS"), false, texto("TxtISH")});
    const double costo = c.Cifra(QStringLiteral("TxtCosto")).value_or(0);
    const double costoSinImpuestos = costo > 0 ? impuestos.SinImpuestos(costo) : 0;
    const double precio1 = c.Cifra(QStringLiteral("txtprecio")).value_or(0);
    for (int n = 2; n <= 5; ++n) {
        if (c.Cifra(QStringLiteral("txtprecio%1").arg(n)))
            continue;
        const QString columna = QStringLiteral("Precio%1").arg(n);
        const double margen = c.Cifra(QStringLiteral("TxtGananciaP%1").arg(n)).value_or(0);
        if (costoSinImpuestos <= 0 || margen == 0) {
            poner(TCatalogoProductos::Lugar(columna), precio1);
            continue;
        }
        // A margin times a cost is held to the range of any price the sheet could give.
        const TMontoAGuardar precio =
            MontoAGuardar(TPreciosProducto::PrecioDeCosto(costoSinImpuestos, margen),
                          QStringLiteral("El Precio %1 de \"%2\"").arg(n).arg(nombre.trimmed()));
        if (!precio.Valido())
            throw TErrorCeldaImportacion{c.Linea(), columna, precio.Mensaje};
        poner(TCatalogoProductos::Lugar(columna), precio.Valor);
    }
}

bool TImportaProductos::importarProducto(const TFilaImportacion& c, TModoImportacion modo) {
    static const QString kId = QStringLiteral("TxtId"), kProducto = QStringLiteral("TxtProducto"),
                         kBarras = QStringLiteral("txtcodigobarras"), kTipo = QStringLiteral("TxtTipo"),
                         kExistencia = QStringLiteral("txtexistencia"), kMinimo = QStringLiteral("TxtMinimo"),
                         kMaximo = QStringLiteral("txtmaximo"), kDolares = QStringLiteral("TxtDolares"),
                         kGravable = QStringLiteral("TxtGravable"), kUnidad = QStringLiteral("TxtUnidad"),
                         kProveedor = QStringLiteral("txtproveedor"), kFamilia = QStringLiteral("txtfamilia");
    const TLugaresImporta& l = importaProductosLugares();
    Corrida& e = *corrida_;
    const bool actualizar = modo == TModoImportacion::Actualizar;
    const QString nombre = c.Texto(kProducto);
    if (nombre.trimmed().isEmpty())
        return false;
    const bool porId = c.Elegida(kId);
    std::optional<qint64> idHoja;
    if (porId && modo != TModoImportacion::AgregarTodo)
        idHoja = c.Entero(kId, 1, kIdMaximoImportacion);
    std::optional<qint64> guardado; // the stored product's Id
    if (actualizar) {
        // Found by Id when an Id column is chosen, else by the whole barcode, case ignored.
        if (porId) {
            if (!idHoja)
                return false;
            if (e.barrasDe.contains(*idHoja))
                guardado = *idHoja;
        } else {
            const QString barras = c.Texto(kBarras).trimmed();
            if (barras.isEmpty())
                return false;
            guardado = e.porCodigo(pliegue(barras));
        }
    }
    // What the row changes, applied when its block is written over the stored product's values or
    // a new product's blank ones.
    std::vector<std::pair<qsizetype, QVariant>> f;
    f.reserve(16);
    const auto poner = [&f](qsizetype lugar, QVariant valor) { f.emplace_back(lugar, std::move(valor)); };
    if (!guardado) {
        poner(l.nombre, nombre.left(250));
        poner(l.grabable, !actualizar);
        poner(l.tipo, importaProductosTipo(c.Texto(kTipo)));
        poner(l.existencia, c.Cifra(kExistencia).value_or(0));
        poner(l.proveedor, e.proveedorFijo);
        poner(l.familia, e.familiaFija);
    }
    // Only the chosen columns with something in them reach a stored product.
    for (const TCampoColumna& n : l.numeros)
        if (const auto v = c.Cifra(n.campo))
            poner(n.lugar, *v);
    if (!guardado)
        preciosSinDar(c, nombre, !actualizar, poner);
    // Stock limits are whole numbers, as the editor takes them.
    const TRangoCifra limite{0, MonedaMaxima, true};
    if (const auto v = c.Cifra(kMinimo, limite))
        poner(l.minimo, *v);
    if (const auto v = c.Cifra(kMaximo, limite))
        poner(l.maximo, *v);
    for (size_t n = 0; n < l.mayoreo.size(); ++n) {
        const auto v = c.Cifra(l.mayoreo[n].campo);
        if (v && *v > 0) {
            poner(l.mayoreo[n].lugar, true);
            poner(l.mayoreoCantidad[n].lugar, *v);
        }
    }
    for (const TCampoColumna& x : l.textos)
        if (const auto v = c.Dado(x.campo))
            poner(x.lugar, v->trimmed().left(x.largo));
    if (const auto v = c.Dado(kDolares))
        poner(l.dolares, *v == QLatin1String("Si"));
    if (const auto v = c.Dado(kGravable))
        poner(l.grabable, v->trimmed() == QLatin1String("Si"));
    if (const auto v = c.Dado(kUnidad)) {
        const QString u = v->trimmed();
        auto it = e.unidades.find(u);
        if (it == e.unidades.end())
            it = e.unidades.insert(u, first(ctx_.CnnAne,
                                            QStringLiteral("SELECT ClaveUnidad FROM Tbl_SAT_Unidades WHERE "
                                                           "ClaveUnidad = :unidad"),
                                            {{QStringLiteral("unidad"), u}})
                                          .has_value());
        poner(l.unidad, *it ? u : QStringLiteral("H87"));
    }
    if (const auto v = c.Dado(kProveedor))
        poner(l.proveedor, e.proveedores.BuscarOAgregar(v->trimmed()));
    if (const auto v = c.Dado(kFamilia))
        poner(l.familia, e.familias.BuscarOAgregar(v->trimmed()));

    qint64 id = 0;
    if (guardado)
        id = *guardado;
    else if (idHoja) {
        id = *idHoja;
        ids().Tomar(id);
    } else
        id = ids().Siguiente();
    // A product written twice is read back between the two.
    if (e.idsPendientes.contains(id))
        escribirBloque();
    if (actualizar) {
        // The barcode the row leaves, when it sets one or adds the product.
        const auto puesto =
            std::find_if(f.crbegin(), f.crend(), [&l](const auto& x) { return x.first == l.barras; });
        if (!guardado || puesto != f.crend()) {
            // A null text is stored as null, which no barcode equals.
            const QString barras =
                text(puesto != f.crend() ? puesto->second : importaProductosPlantilla().at(l.barras));
            e.registrar(id, barras.isNull() ? std::nullopt : std::optional(pliegue(barras)));
        }
    }
    e.pendientes.push_back({c.Linea(), id, guardado.has_value(), std::move(f)});
    e.idsPendientes.insert(id);
    if (e.pendientes.size() >= kBloqueImportaProductos)
        escribirBloque();
    return !guardado;
}
