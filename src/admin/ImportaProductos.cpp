#include "admin/ImportaProductos.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "products/CatalogoProductos.h"
#include "shell/Contexto.h"

#include <QLoggingCategory>
#include <cmath>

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

Q_LOGGING_CATEGORY(lcImportaProductos, "quvo.admin.importaproductos")

// The cells of one sheet row through the chosen mapping.
class TFilaImportaProductos {
public:
    TFilaImportaProductos(const THojaXls& hoja, const TMapeoImportacion& mapeo)
        : hoja_(hoja), mapeo_(mapeo) {}
    void Ir(int indice, int linea) {
        fila_ = &hoja_.Filas.at(indice);
        linea_ = linea;
    }
    bool Elegida(const QString& campo) const { return mapeo_.contains(campo); }
    QVariant Celda(const QString& campo) const {
        const int c = mapeo_.value(campo, -1);
        return c >= 0 && c < fila_->size() ? fila_->at(c) : QVariant();
    }
    QString Texto(const QString& campo) const { return TextoCeldaXls(Celda(campo)); }
    // The cell's text when the column is chosen and the cell holds something.
    std::optional<QString> Dado(const QString& campo) const {
        const QString t = Texto(campo);
        return t.trimmed().isEmpty() ? std::nullopt : std::optional(t);
    }
    std::optional<double> Numero(const QString& campo) const {
        bool ok = true;
        const auto v = NumeroCeldaXls(Celda(campo), ok);
        if (!ok)
            throw error(campo, QStringLiteral("no es un número"));
        return v;
    }
    std::optional<qint64> Entero(const QString& campo) const {
        const auto v = Numero(campo);
        if (!v)
            return std::nullopt;
        if (std::floor(*v) != *v || std::fabs(*v) > 2147483647.0)
            throw error(campo, QStringLiteral("no es un número entero"));
        return static_cast<qint64>(*v);
    }
    int Linea() const { return linea_; }

private:
    TErrorCeldaImportacion error(const QString& campo, const QString& que) const {
        const int c = mapeo_.value(campo, -1);
        const QString columna = c >= 0 && c < hoja_.Columnas.size() ? hoja_.Columnas.at(c) : campo;
        return {linea_, columna,
                QStringLiteral("La columna \"%1\" tiene \"%2\", que %3.").arg(columna, Texto(campo), que)};
    }
    const THojaXls& hoja_;
    const TMapeoImportacion& mapeo_;
    const QVariantList* fila_ = nullptr;
    int linea_ = 1;
};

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

int importaProductosTipo(const QString& celda) {
    static const QHash<QString, int> tipos{{QStringLiteral("U"), 1},
                                           {QStringLiteral("F"), 2},
                                           {QStringLiteral("C"), 3},
                                           {QStringLiteral("I"), 4}};
    return tipos.value(celda.trimmed(), 1);
}

void importaProductosContador(TContexto& ctx) {
    try {
        const qint64 alto =
            scalar(ctx.cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Productos")).toLongLong();
        exec(ctx.cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos SET Productos = :productos"),
             {{QStringLiteral("productos"), alto + 1}});
    } catch (const DbError& e) {
        qCWarning(lcImportaProductos) << "product counter not rewritten:" << e.message();
    }
}

} // namespace

TResultadoImportaExcel TImportaProductos::Importar(const THojaXls& hoja, const TMapeoImportacion& mapeo,
                                                   TModoImportacion modo, const TAvanceImportacion& avance) {
    TResultadoImportaExcel r;
    TFilaImportaProductos c(hoja, mapeo);
    int linea = 1;
    try {
        Transaction t(ctx_.cnn);
        TCatalogoProductos catalogo(ctx_);
        const bool borrar = modo == TModoImportacion::BorrarTodo;
        const bool actualizar = modo == TModoImportacion::Actualizar;

        // New products are numbered after every Id used so far, so the history of deleted
        // products never names a new one.
        qint64 siguiente =
            scalar(ctx_.cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Productos")).toLongLong() + 1;
        if (!borrar)
            siguiente = std::max(
                siguiente,
                scalar(ctx_.cnn, QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toLongLong());
        if (borrar) {
            for (const char* tabla : {"Tbl_App_Existencias", "Tbl_App_Componentes", "Tbl_App_SubProductos",
                                      "Tbl_App_CodigosDeBarras", "TblCat_Semejantes", "Tbl_App_Productos",
                                      "Tbl_App_Familias", "Tbl_App_Proveedores"})
                exec(ctx_.cnn, QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        }
        TCatalogoPorNombre familias(
            ctx_.cnn, {QStringLiteral("Tbl_App_Familias"), 1, 50, QStringLiteral("Porcentaje"), 50});
        TCatalogoPorNombre proveedores(ctx_.cnn, {QStringLiteral("Tbl_App_Proveedores"), 2, 250, {}, {}});
        const bool conFamilia = c.Elegida(QStringLiteral("txtfamilia"));
        const bool conProveedor = c.Elegida(QStringLiteral("txtproveedor"));
        qint64 familiaFija = 0, proveedorFijo = 0;
        if (borrar) {
            if (!conProveedor)
                proveedorFijo = proveedores.BuscarOAgregar(QStringLiteral("Proveedor 1"));
            if (!conFamilia)
                familiaFija = familias.BuscarOAgregar(QStringLiteral("Familia 1"));
        } else {
            proveedorFijo = proveedores.Primero().value_or(0);
            familiaFija = familias.Primero().value_or(0);
        }
        const bool porId = c.Elegida(QStringLiteral("TxtId"));
        QHash<QString, bool> unidades;
        const auto unidadValida = [&](const QString& clave) {
            auto it = unidades.find(clave);
            if (it == unidades.end())
                it = unidades.insert(clave, first(ctx_.CnnAne,
                                                  QStringLiteral("SELECT ClaveUnidad FROM Tbl_SAT_Unidades "
                                                                 "WHERE ClaveUnidad = :unidad"),
                                                  {{QStringLiteral("unidad"), clave}})
                                                .has_value());
            return *it;
        };

        for (int i = 0; i < hoja.Filas.size(); ++i) {
            linea = i + 2;
            c.Ir(i, linea);
            const QString nombre = c.Texto(QStringLiteral("TxtProducto"));
            std::optional<QSqlRecord> guardado;
            std::optional<qint64> idHoja;
            if (!nombre.trimmed().isEmpty()) {
                if (porId && modo != TModoImportacion::AgregarTodo)
                    idHoja = c.Entero(QStringLiteral("TxtId"));
                bool saltar = false;
                if (actualizar) {
                    if (porId) {
                        saltar = !idHoja;
                        if (idHoja)
                            guardado = first(ctx_.cnn,
                                             QStringLiteral("SELECT * FROM Tbl_App_Productos WHERE Id = :id"),
                                             {{QStringLiteral("id"), *idHoja}});
                    } else {
                        const QString barras = c.Texto(QStringLiteral("txtcodigobarras")).trimmed();
                        saltar = barras.isEmpty();
                        if (!saltar)
                            guardado = first(
                                ctx_.cnn,
                                "SELECT * FROM Tbl_App_Productos WHERE " +
                                    ctx_.cnn.dialect().foldCase(QStringLiteral("CodigoDeBarras")) + " = " +
                                    ctx_.cnn.dialect().foldCase(QStringLiteral(":barras")) + " ORDER BY Id",
                                {{QStringLiteral("barras"), barras}});
                    }
                }
                if (!saltar) {
                    TFilaProducto f;
                    if (guardado) {
                        f.insert(QStringLiteral("Id"), guardado->value(QStringLiteral("Id")));
                        for (const QString& col : TCatalogoProductos::Columnas())
                            f.insert(col, guardado->value(col));
                    } else {
                        f = importaProductosNuevo();
                        f.insert(QStringLiteral("Nombre"), nombre.left(250));
                        f.insert(QStringLiteral("Grabable"), !actualizar);
                        f.insert(QStringLiteral("TipoProducto"),
                                 importaProductosTipo(c.Texto(QStringLiteral("TxtTipo"))));
                        f.insert(QStringLiteral("Existencia"),
                                 c.Numero(QStringLiteral("txtexistencia")).value_or(0));
                        f.insert(QStringLiteral("Proveedor"), proveedorFijo);
                        f.insert(QStringLiteral("Familia"), familiaFija);
                    }
                    // Only the chosen columns with something in them reach a stored product.
                    const struct {
                        const char* campo;
                        const char* columna;
                    } numeros[] = {{"TxtCosto", "Costo"},
                                   {"txtprecio", "Precio1"},
                                   {"txtprecio2", "Precio2"},
                                   {"txtprecio3", "Precio3"},
                                   {"txtprecio4", "Precio4"},
                                   {"txtprecio5", "Precio5"},
                                   {"TxtGananciaP1", "PorcentajeGananciaP1"},
                                   {"TxtGananciaP2", "PorcentajeGananciaP2"},
                                   {"TxtGananciaP3", "PorcentajeGananciaP3"},
                                   {"TxtGananciaP4", "PorcentajeGananciaP4"},
                                   {"TxtGananciaP5", "PorcentajeGananciaP5"},
                                   {"TxtIEPS", "IEPS"},
                                   {"TxtISH", "ISH"}};
                    for (const auto& n : numeros)
                        if (const auto v = c.Numero(QLatin1String(n.campo)))
                            f.insert(QLatin1String(n.columna), *v);
                    for (const char* campo : {"TxtMinimo", "txtmaximo"})
                        if (const auto v = c.Numero(QLatin1String(campo)))
                            f.insert(campo[3] == 'M' ? QStringLiteral("Minimo") : QStringLiteral("Maximo"),
                                     static_cast<double>(std::llround(*v)));
                    for (int n = 2; n <= 5; ++n) {
                        const auto v = c.Numero(QStringLiteral("TxtMayoreoP%1").arg(n));
                        if (v && *v > 0) {
                            f.insert(QStringLiteral("MayoreoP%1").arg(n), true);
                            f.insert(QStringLiteral("MayoreoP%1Cantidad").arg(n), *v);
                        }
                    }
                    const struct {
                        const char* campo;
                        const char* columna;
                        int largo;
                    } textos[] = {{"txtcodproveedor", "CodigoProveedor", 255},
                                  {"txtcodigobarras", "CodigoDeBarras", 255},
                                  {"TxtClaveSAT", "ClaveSAT", 255},
                                  {"TxtInfoExtra", "Descripcion", 255},
                                  {"TxtMarca", "Marca", 255}};
                    for (const auto& x : textos)
                        if (const auto v = c.Dado(QLatin1String(x.campo)))
                            f.insert(QLatin1String(x.columna), v->trimmed().left(x.largo));
                    if (const auto v = c.Dado(QStringLiteral("TxtDolares")))
                        f.insert(QStringLiteral("Dolares"), *v == QLatin1String("Si"));
                    if (const auto v = c.Dado(QStringLiteral("TxtGravable")))
                        f.insert(QStringLiteral("Grabable"), v->trimmed() == QLatin1String("Si"));
                    if (const auto v = c.Dado(QStringLiteral("TxtUnidad"))) {
                        const QString u = v->trimmed();
                        f.insert(QStringLiteral("UnidadSAT"), unidadValida(u) ? u : QStringLiteral("H87"));
                    }
                    if (const auto v = c.Dado(QStringLiteral("txtproveedor")))
                        f.insert(QStringLiteral("Proveedor"), proveedores.BuscarOAgregar(v->trimmed()));
                    if (const auto v = c.Dado(QStringLiteral("txtfamilia")))
                        f.insert(QStringLiteral("Familia"), familias.BuscarOAgregar(v->trimmed()));

                    if (guardado) {
                        catalogo.Guardar(f, ValoresAnteriores(*guardado), false);
                    } else {
                        const qint64 id = idHoja.value_or(siguiente);
                        f.insert(QStringLiteral("Id"), id);
                        catalogo.Guardar(f, std::nullopt, false);
                        siguiente = std::max(siguiente, id + 1);
                        ++r.Agregados;
                    }
                }
            }
            if (avance)
                avance(i + 1);
        }
        t.commit();
        r.Completo = true;
    } catch (const TErrorCeldaImportacion& e) {
        r.Agregados = 0;
        r.Mensaje = MensajeErrorImportacion(e.Linea, e.Detalle);
    } catch (const DbError& e) {
        qCWarning(lcImportaProductos) << "import stopped at line" << linea << e.message();
        r.Agregados = 0;
        r.Mensaje = MensajeErrorImportacion(linea, e.message());
    }
    importaProductosContador(ctx_);
    return r;
}
