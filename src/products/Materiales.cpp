/*
 * Keeps the materials, their categories and the list of materials each product is made of.
 * Materials are numbered from a counter inside a transaction, while categories and the rows of a
 * product's list get their Id from the database. A product's list can be added to, changed and cut
 * until Sellar marks the product; from then on those three operations do nothing and say so in
 * their result. Searches are built as SQL with its parameters by Buscar and BuscarCodigo, and run
 * by the Filas methods.
 */
#include "products/Materiales.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/CatalogoProductos.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"

using namespace platform::db;

namespace {

// The counter new materials are numbered from; Guardar draws from it in the transaction that
// inserts the row.
const int kConsecutivoMateriales = 13;

// Ends at WHERE, so each search must add a condition. The LEFT JOIN keeps materials without a
// category, and the aliases keep the category's columns from sharing the names Id and Categoria
// with the material's, which Leer looks up by name.
const char* const kMaterialesBusqueda =
    "SELECT A.Id, A.Nombre, A.Categoria, A.Costo, A.CodigoDeBarras, A.CodigoInterno, A.CampoExtra1, "
    "A.CampoExtra2, A.CampoExtra3, B.Id AS IdCategorias, B.Categoria AS CategoriaCategorias "
    "FROM Tbl_App_Materiales A LEFT JOIN Tbl_App_CategoriasMateriales B ON A.Categoria = B.Id WHERE ";

// A bill row may change only while its product is not sealed.
const char* const kMaterialesAbierto =
    "NOT EXISTS (SELECT 1 FROM Tbl_App_Productos P WHERE P.Id = Tbl_App_MaterialesProductos.Producto "
    "AND P.Sellado = TRUE)";

} // namespace

// Id 0 means a material not stored yet. The result is the Id to go on using: the number drawn for
// a new one, or the one given. The copy of the name held in products' lists is not renamed.
qint64 TMateriales::Guardar(TContexto& ctx, const TMaterial& m) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        // A copy of its own, since the material is const and each run of the lambda must start
        // from the Id it came with.
        qint64 Id = m.Id;
        Params p{{QStringLiteral("nombre"), m.Nombre},         {QStringLiteral("categoria"), m.Categoria},
                 {QStringLiteral("costo"), m.Costo},           {QStringLiteral("barras"), m.CodigoDeBarras},
                 {QStringLiteral("interno"), m.CodigoInterno}, {QStringLiteral("extra1"), m.CampoExtra1},
                 {QStringLiteral("extra2"), m.CampoExtra2},    {QStringLiteral("extra3"), m.CampoExtra3}};
        if (Id == 0) {
            Id = SiguienteConsecutivo(cnn, kConsecutivoMateriales);
            p.insert(QStringLiteral("id"), Id);
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_Materiales (Id, Nombre, Categoria, Costo, CodigoDeBarras, "
                     "CodigoInterno, CampoExtra1, CampoExtra2, CampoExtra3) VALUES (:id, :nombre, "
                     ":categoria, :costo, :barras, :interno, :extra1, :extra2, :extra3)"),
                 p);
        } else {
            p.insert(QStringLiteral("id"), Id);
            registro::Actualizar(
                cnn,
                QStringLiteral("UPDATE Tbl_App_Materiales SET Nombre = :nombre, Categoria = "
                               ":categoria, Costo = :costo, CodigoDeBarras = :barras, "
                               "CodigoInterno = :interno, CampoExtra1 = :extra1, CampoExtra2 = "
                               ":extra2, CampoExtra3 = :extra3 WHERE Id = :id"),
                p);
        }
        return Id;
    });
}

// Reads by column name, so it takes rows of Consulta and of both searches alike, whatever their
// order. A query meant for it must keep these nine names.
TMaterial TMateriales::Leer(const QSqlRecord& r) {
    TMaterial m;
    m.Id = r.value(QStringLiteral("Id")).toLongLong();
    m.Nombre = text(r.value(QStringLiteral("Nombre")));
    // Stays a null value when the material has no category, so saving it again writes NULL and not
    // a category 0.
    m.Categoria =
        isNull(r.value(QStringLiteral("Categoria"))) ? QVariant() : r.value(QStringLiteral("Categoria"));
    m.Costo = r.value(QStringLiteral("Costo")).toDouble();
    m.CodigoDeBarras = text(r.value(QStringLiteral("CodigoDeBarras")));
    m.CodigoInterno = text(r.value(QStringLiteral("CodigoInterno")));
    m.CampoExtra1 = text(r.value(QStringLiteral("CampoExtra1")));
    m.CampoExtra2 = text(r.value(QStringLiteral("CampoExtra2")));
    m.CampoExtra3 = text(r.value(QStringLiteral("CampoExtra3")));
    return m;
}

// The count is dropped, so deleting a material that is already gone is no error. Products' lists
// are not touched by this statement and have the name in NomMaterial.
void TMateriales::Borrar(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Materiales WHERE Id = :id"),
              {{QStringLiteral("id"), Id}});
}

QString TMateriales::Consulta() {
    return QStringLiteral("SELECT Id, Nombre, Categoria, Costo, CodigoDeBarras, CodigoInterno, CampoExtra1, "
                          "CampoExtra2, CampoExtra3 FROM Tbl_App_Materiales ORDER BY Id");
}

// Either way it is a single statement with no counter to draw from, so it needs no transaction
// around it, unlike Guardar.
qint64 TMateriales::GuardarCategoria(TContexto& ctx, qint64 Id, const QString& Categoria) {
    Connection& cnn = ctx.cnn;
    if (Id == 0)
        return insertReturningId(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_CategoriasMateriales (Categoria) VALUES (:categoria) RETURNING Id"),
            {{QStringLiteral("categoria"), Categoria}});
    registro::Actualizar(
        cnn, QStringLiteral("UPDATE Tbl_App_CategoriasMateriales SET Categoria = :categoria WHERE Id = :id"),
        {{QStringLiteral("id"), Id}, {QStringLiteral("categoria"), Categoria}});
    return Id;
}

// The statement leaves the materials filed under the category alone. If they still hold its
// number, the searches go on listing them, with the category's columns null.
void TMateriales::BorrarCategoria(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_CategoriasMateriales WHERE Id = :id"),
              {{QStringLiteral("id"), Id}});
}

// The same SELECT as ConsultaCategorias, so a change of order or columns belongs in both if the
// list and the grid are to agree.
TListaIds TMateriales::Categorias(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    return LeeListaIds(
        cnn, QStringLiteral("SELECT Id, Categoria FROM Tbl_App_CategoriasMateriales ORDER BY Categoria"));
}

QString TMateriales::ConsultaCategorias() {
    return QStringLiteral("SELECT Id, Categoria FROM Tbl_App_CategoriasMateriales ORDER BY Categoria");
}

// Builds the search without running it; the connection is needed for its dialect's way of
// comparing without accents. Category 0 means any.
TConsultaMateriales TMateriales::Buscar(Connection& cnn, const QString& nombre, qint64 categoria) {
    TConsultaMateriales c{
        QString::fromLatin1(kMaterialesBusqueda) +
            cnn.dialect().likeIgnoringAccents(QStringLiteral("A.Nombre"), QStringLiteral("nombre")),
        {{QStringLiteral("nombre"), likePattern(nombre, true)}}};
    // Has to come before the ORDER BY is added. With category 5 the text ends in "AND A.Categoria
    // = :categoria ORDER BY A.Nombre"; with 0 the parameter is neither named nor bound.
    if (categoria != 0) {
        c.sql += QStringLiteral(" AND A.Categoria = :categoria");
        c.params.insert(QStringLiteral("categoria"), categoria);
    }
    c.sql += QStringLiteral(" ORDER BY A.Nombre");
    return c;
}

// Looks for the code as Id, barcode or internal code at once, so one search may give several
// materials. Unlike Buscar, it compares with the dialect's plain case-blind operator.
TConsultaMateriales TMateriales::BuscarCodigo(Connection& cnn, const QString& codigo) {
    const QString op = cnn.dialect().ilike();
    // The escape character is named in the SQL because SQLite has none by default; the doubled
    // backslash in the source is a single one in the statement.
    return {QString::fromLatin1(kMaterialesBusqueda) + "(A.Id = :id OR A.CodigoDeBarras " + op +
                " :barras ESCAPE '\\' OR A.CodigoInterno " + op + " :interno ESCAPE '\\') ORDER BY A.Nombre",
            {{QStringLiteral("id"), IsStrANumber(codigo) ? IdCandidato(codigo) : 0},
             {QStringLiteral("barras"), likePattern(codigo, true)},
             {QStringLiteral("interno"), likePattern(codigo, true)}}};
}

// The family's name comes from a subquery, so a product without a family is still found, with
// NomFamilia null. Empty when no product has the Id.
std::optional<QSqlRecord> TMateriales::Producto(TContexto& ctx, qint64 producto) {
    Connection& cnn = ctx.cnn;
    return first(
        cnn,
        QStringLiteral("SELECT A.Id, A.Nombre, A.CodigoDeBarras, A.CodigoProveedor, A.Sellado, (SELECT "
                       "Z.Nombre FROM Tbl_App_Familias Z WHERE Z.Id = A.Familia) AS NomFamilia FROM "
                       "Tbl_App_Productos A WHERE A.Id = :id"),
        {{QStringLiteral("id"), producto}});
}

// The name comes from the row itself, as it was when the material was added, so a material renamed
// or deleted since still shows the old one.
QList<QSqlRecord> TMateriales::DeProducto(TContexto& ctx, qint64 producto) {
    Connection& cnn = ctx.cnn;
    return rows(cnn,
                QStringLiteral(
                    "SELECT Id, Producto, Material, NomMaterial, Cantidad FROM Tbl_App_MaterialesProductos "
                    "WHERE Producto = :producto ORDER BY Id"),
                {{QStringLiteral("producto"), producto}});
}

// Gives the new row's Id, or 0 with nothing added when the product is sealed or the material does
// not exist. The row starts at quantity 0, to be set through CambiarCantidad.
qint64 TMateriales::AgregarAProducto(TContexto& ctx, qint64 producto, qint64 material) {
    Connection& cnn = ctx.cnn;
    // The return type is spelled out because the lambda returns both a plain 0 and a qint64, which
    // could not be deduced as one type.
    return enDocumentoCon(cnn, [&]() -> qint64 {
        if (Sellado(cnn, producto))
            return 0;
        const auto m = first(cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Materiales WHERE Id = :id"),
                             {{QStringLiteral("id"), material}});
        if (!m)
            return 0;
        const qint64 Id = insertReturningId(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_MaterialesProductos (Producto, Material, Cantidad, "
                           "NomMaterial) VALUES (:producto, :material, 0, :nombre) RETURNING Id"),
            {{QStringLiteral("producto"), producto},
             {QStringLiteral("material"), material},
             {QStringLiteral("nombre"), m->value(0)}});
        return Id;
    });
}

// `Id` is the row of the product's list, not the material. The seal is checked in the UPDATE
// itself, with no gap between looking and writing. False means the row is gone or its product is
// sealed, without telling which.
bool TMateriales::CambiarCantidad(TContexto& ctx, qint64 Id, double cantidad) {
    Connection& cnn = ctx.cnn;
    return execCount(cnn,
                     "UPDATE Tbl_App_MaterialesProductos SET Cantidad = :cantidad WHERE Id = :id AND " +
                         QString::fromLatin1(kMaterialesAbierto),
                     {{QStringLiteral("id"), Id}, {QStringLiteral("cantidad"), cantidad}}) == 1;
}

// Guarded like CambiarCantidad: the row of a sealed product stays and the result is false, as it
// is for a row already removed.
bool TMateriales::QuitarDeProducto(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    return execCount(cnn,
                     "DELETE FROM Tbl_App_MaterialesProductos WHERE Id = :id AND " +
                         QString::fromLatin1(kMaterialesAbierto),
                     {{QStringLiteral("id"), Id}}) == 1;
}

// Closes the product's list to AgregarAProducto, CambiarCantidad and QuitarDeProducto. No method
// here sets the mark back to FALSE, and an Id with no product changes nothing and is not reported.
void TMateriales::Sellar(TContexto& ctx, qint64 producto) {
    Connection& cnn = ctx.cnn;
    // The product's row changes, so the cloud copy takes it again.
    execCount(cnn,
              QStringLiteral(
                  "UPDATE Tbl_App_Productos SET Sellado = TRUE, Sincronizado = FALSE, ExSincronizado = FALSE "
                  "WHERE Id = :id"),
              {{QStringLiteral("id"), producto}});
}

// A NULL mark reads as false, which agrees with the SQL guard, where NULL = TRUE does not hold
// either: such a product counts as open in both. It takes the connection so AgregarAProducto can
// ask inside its transaction.
bool TMateriales::Sellado(Connection& cnn, qint64 producto) {
    return scalar(cnn, QStringLiteral("SELECT Sellado FROM Tbl_App_Productos WHERE Id = :id"),
                  {{QStringLiteral("id"), producto}})
        .toBool();
}

QList<QSqlRecord> TMateriales::FilasCategorias(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, ConsultaCategorias());
}

QList<QSqlRecord> TMateriales::Filas(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, Consulta());
}

// The text and its parameters have to come from the same Buscar call, since the category's
// placeholder is there just when a category was given.
QList<QSqlRecord> TMateriales::FilasBuscar(TContexto& ctx, const QString& nombre, qint64 categoria) {
    const TConsultaMateriales c = Buscar(ctx.cnn, nombre, categoria);
    return platform::db::rows(ctx.cnn, c.sql, c.params);
}

QList<QSqlRecord> TMateriales::FilasBuscarCodigo(TContexto& ctx, const QString& codigo) {
    const TConsultaMateriales c = BuscarCodigo(ctx.cnn, codigo);
    return platform::db::rows(ctx.cnn, c.sql, c.params);
}
