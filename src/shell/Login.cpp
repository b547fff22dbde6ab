/*
 * Finds the companies and users that a login needs, points the context's connections at one
 * company's databases, and copies products and customers into another company. AbrirBasesEmpresa
 * decides which databases cnn, CnnCom and CnnAne reach, and the copy then reads whatever company
 * cnn holds. CopiarProductosYClientes opens the receiving database on cnn3 and runs CopiarTabla
 * twice, with a fixed column list and a counter column for each table. The class keeps no state
 * beyond those two lists; the rest travels in the context or the arguments.
 */
#include "shell/Login.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"

#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>
#include <stdexcept>

using namespace platform::db;

// CopiarTabla pastes these names into its SQL text, so they must stay literals of the code. A name
// that either database lacks is dropped there, so a column can be listed before every database has
// it. "Nombre" also labels the rows that could not be copied.
const QStringList TLogin::kColumnasCopiaProductos = {QStringLiteral("Id"),
                                                     QStringLiteral("Nombre"),
                                                     QStringLiteral("Descripcion"),
                                                     QStringLiteral("Costo"),
                                                     QStringLiteral("Precio1"),
                                                     QStringLiteral("Precio2"),
                                                     QStringLiteral("Precio3"),
                                                     QStringLiteral("Precio4"),
                                                     QStringLiteral("Precio5"),
                                                     QStringLiteral("Proveedor"),
                                                     QStringLiteral("Existencia"),
                                                     QStringLiteral("CodigoDeBarras"),
                                                     QStringLiteral("Familia"),
                                                     QStringLiteral("Minimo"),
                                                     QStringLiteral("Maximo"),
                                                     QStringLiteral("Fraccional"),
                                                     QStringLiteral("Categoria"),
                                                     QStringLiteral("TipoProducto"),
                                                     QStringLiteral("Unidad"),
                                                     QStringLiteral("TiempoResurtido"),
                                                     QStringLiteral("Grabable"),
                                                     QStringLiteral("CodigoProveedor"),
                                                     QStringLiteral("ComisionTipo"),
                                                     QStringLiteral("ComisionCant"),
                                                     QStringLiteral("Sellado"),
                                                     QStringLiteral("Pesado"),
                                                     QStringLiteral("Monedero"),
                                                     QStringLiteral("MonederoTipo"),
                                                     QStringLiteral("UnidadesPaquete"),
                                                     QStringLiteral("Caducidad"),
                                                     QStringLiteral("DatosExtras"),
                                                     QStringLiteral("IEPS"),
                                                     QStringLiteral("PrecioManual"),
                                                     QStringLiteral("PorcentajeGananciaP1"),
                                                     QStringLiteral("PorcentajeGananciaP2"),
                                                     QStringLiteral("PorcentajeGananciaP3"),
                                                     QStringLiteral("PorcentajeGananciaP4"),
                                                     QStringLiteral("PorcentajeGananciaP5"),
                                                     QStringLiteral("MayoreoP2"),
                                                     QStringLiteral("MayoreoP3"),
                                                     QStringLiteral("MayoreoP4"),
                                                     QStringLiteral("MayoreoP5"),
                                                     QStringLiteral("MayoreoP2Cantidad"),
                                                     QStringLiteral("MayoreoP3Cantidad"),
                                                     QStringLiteral("MayoreoP4Cantidad"),
                                                     QStringLiteral("MayoreoP5Cantidad"),
                                                     QStringLiteral("BasculaCompras"),
                                                     QStringLiteral("Dolares"),
                                                     QStringLiteral("UnidadSAT"),
                                                     QStringLiteral("ClaveSAT"),
                                                     QStringLiteral("Marca"),
                                                     QStringLiteral("ISH"),
                                                     QStringLiteral("Inactivo")};

// The same rules hold as for the product columns: fixed names, absent ones dropped, "Id" handled
// apart by CopiarTabla.
const QStringList TLogin::kColumnasCopiaClientes = {QStringLiteral("Id"),
                                                    QStringLiteral("Nombre"),
                                                    QStringLiteral("Correo"),
                                                    QStringLiteral("Telefono"),
                                                    QStringLiteral("RazonSocial"),
                                                    QStringLiteral("RFC"),
                                                    QStringLiteral("Direccion"),
                                                    QStringLiteral("Colonia"),
                                                    QStringLiteral("Ciudad"),
                                                    QStringLiteral("Estado"),
                                                    QStringLiteral("CP"),
                                                    QStringLiteral("Credito"),
                                                    QStringLiteral("LimiteCredito"),
                                                    QStringLiteral("DiasCredito"),
                                                    QStringLiteral("Numeroext"),
                                                    QStringLiteral("Numeroint"),
                                                    QStringLiteral("Localidad"),
                                                    QStringLiteral("Referencia"),
                                                    QStringLiteral("TipoDePagoPlazos"),
                                                    QStringLiteral("Descuento"),
                                                    QStringLiteral("Categoria"),
                                                    QStringLiteral("Vendedor"),
                                                    QStringLiteral("Monedero"),
                                                    QStringLiteral("Precio"),
                                                    QStringLiteral("Correo2"),
                                                    QStringLiteral("CodigoContable"),
                                                    QStringLiteral("IdNomina"),
                                                    QStringLiteral("CodigoSegmentoNegocio")};

namespace {

// Ignores case because PostgreSQL folds unquoted names to lower case: "CodigoDeBarras" has to
// match "codigodebarras".
bool tieneCampo(const QSqlRecord& r, const QString& nombre) {
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The table's columns as the engine names them (the driver's catalogue lookup misses
// PostgreSQL's folded names).
QSqlRecord columnasDe(Connection& cnn, const QString& tabla) {
    // The condition is never true, so no row is read, yet the result still describes every column.
    return exec(cnn, "SELECT * FROM " + tabla + " WHERE 1 = 0").record();
}

} // namespace

QList<TEmpresa> TLogin::Empresas(Connection& cnn) {
    // A company still being made has no database name yet.
    QList<TEmpresa> empresas;
    QSqlQuery q =
        exec(cnn, QStringLiteral(
                      "SELECT Id, Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada "
                      "FROM Tbl_App_Empresas WHERE BaseDeDatos IS NULL OR BaseDeDatos <> '' ORDER BY Id"));
    // The values are taken by position, so the order of the SELECT must follow the order of the
    // fields in TEmpresa.
    while (q.next())
        empresas.append({q.value(0).toInt(), text(q.value(1)), text(q.value(2)), q.value(3).toBool(),
                         q.value(4).toBool()});
    return empresas;
}

// Two dots are refused wherever they stand, so "a..b" fails although it has no separator; a single
// dot, as in "norte.db", passes.
bool TLogin::NombreDeArchivoSeguro(const QString& nombre) {
    // A colon would name a drive (or a stream) on the shops' machines.
    return !nombre.trimmed().isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') &&
           !nombre.contains(u':') && !nombre.contains(QLatin1String("..")) && !nombre.contains(QChar(u'\0'));
}

// The paths, Multiempresa and IdEmpresa change after the three databases have opened, so they do
// not move to the new company when an open throws.
void TLogin::AbrirBasesEmpresa(TContexto& ctx, const TEmpresa* empresa) {
    if (!empresa) {
        ctx.cnn.close();
        ctx.cnn.open(ctx.destinoBase(QStringLiteral("QUVO_Tendalo.db")));
        ctx.CnnCom.close();
        ctx.CnnCom.open(ctx.destinoBase(QStringLiteral("QUVO_Com_Tendalo.db")));
        ctx.CnnAne.close();
        ctx.CnnAne.open(ctx.destinoBase(QStringLiteral("QUVO_Ane_Tendalo.db")));
        ctx.RutaSistema = ctx.RutaInstalacion;
        ctx.RutaServerMultiEmpresa = ctx.RutaServer;
        // False together with IdEmpresa 0 marks the principal company; the branch for a listed
        // company sets true and that company's Id.
        ctx.Multiempresa = false;
        ctx.IdEmpresa = 0;
        return;
    }
    // Both names are checked because both become paths: BaseDeDatos is the main file, and Empresa
    // goes into the other two file names and the folders. The check comes before the first close,
    // so a refused name leaves the context on the company it had.
    if (!NombreDeArchivoSeguro(empresa->Empresa) || !NombreDeArchivoSeguro(empresa->BaseDeDatos))
        throw std::invalid_argument("company name would leave the database folder");
    ctx.cnn.close();
    ctx.cnn.open(ctx.destinoBase(empresa->BaseDeDatos));
    ctx.CnnCom.close();
    // Only the main database has its file name stored; this one and the next are built from the
    // company name, so "Norte" gives files ending in "_Norte.db". Renaming a company would
    // therefore point it at other files.
    ctx.CnnCom.open(
        ctx.destinoBase(QStringLiteral("QUVO_Com_Tendalo_") + empresa->Empresa + QStringLiteral(".db")));
    ctx.CnnAne.close();
    ctx.CnnAne.open(
        ctx.destinoBase(QStringLiteral("QUVO_Ane_Tendalo_") + empresa->Empresa + QStringLiteral(".db")));
    // The name is appended with no separator before it, so RutaInstalacion and RutaServer must
    // already end in one: "C:/App/" and "Norte" give "C:/App/Norte/".
    ctx.RutaSistema = ctx.RutaInstalacion + empresa->Empresa + u'/';
    ctx.RutaServerMultiEmpresa = ctx.RutaServer + empresa->Empresa + u'/';
    ctx.Multiempresa = true;
    ctx.IdEmpresa = empresa->Id;
}

// Builds one UPDATE and one INSERT from the shared columns, runs them for each source row in order
// of Id, then raises the counter. Both tables need an Id column and at least one more listed
// column in common, since the statements are joined from those names.
TResultadoCopia TLogin::CopiarTabla(Connection& origen, Connection& destino, const QString& tabla,
                                    const QStringList& columnas, const QString& contador,
                                    const std::function<void(int, int)>& avance) {
    // Column and table names come from fixed lists in the code; values are always bound.
    const QSqlRecord enOrigen = columnasDe(origen, tabla);
    const QSqlRecord enDestino = columnasDe(destino, tabla);
    QStringList cols;
    // Id is left out because it is the key of the match and the statements below add it
    // themselves; kept here, it would appear twice in the INSERT.
    for (const QString& c : columnas)
        if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0 && tieneCampo(enOrigen, c) &&
            tieneCampo(enDestino, c))
            cols << c;
    // With Nombre and Costo shared, the UPDATE sets "Nombre = :Nombre, Costo = :Costo" and the
    // INSERT takes ":Id, :Nombre, :Costo", so one set of parameters serves both.
    QStringList asignaciones, marcas;
    for (const QString& c : cols) {
        asignaciones << c + QStringLiteral(" = :") + c;
        marcas << u':' + c;
    }
    const QString actualizar =
        "UPDATE " + tabla + " SET " + asignaciones.join(QStringLiteral(", ")) + " WHERE Id = :Id";
    const QString insertar = "INSERT INTO " + tabla + " (Id, " + cols.join(QStringLiteral(", ")) +
                             ") VALUES (:Id, " + marcas.join(QStringLiteral(", ")) + ")";

    // The count feeds `avance` alone; the loop ends when the query runs out of rows, not when it
    // reaches this number.
    const int total = scalar(origen, "SELECT COUNT(*) FROM " + tabla).toInt();
    QSqlQuery q =
        exec(origen, "SELECT Id, " + cols.join(QStringLiteral(", ")) + " FROM " + tabla + " ORDER BY Id");
    TResultadoCopia r;
    // Spans all the rows and the counter, so the copied Ids and the counter that must lie above
    // them are committed together.
    Transaction copia(destino);
    int hechos = 0;
    while (q.next()) {
        Params p{{QStringLiteral("Id"), q.value(0)}};
        // Id is column 0 of the SELECT, so the column at position i of `cols` is value i + 1: the
        // first shared column is value 1.
        for (int i = 0; i < cols.size(); ++i)
            p.insert(cols.at(i), q.value(i + 1));
        try {
            // After an error PostgreSQL refuses further statements in a transaction until it is
            // rolled back, so without this inner one a single bad row would stop the rest of the
            // copy.
            Transaction fila(destino); // a failing row rolls back alone
            // No row updated means that `destino` lacks this Id, and the same values are then
            // inserted under it.
            if (execCount(destino, actualizar, p) == 0)
                exec(destino, insertar, p);
            fila.commit();
            // Counted after the commit, so a row whose commit fails is reported in `fallidos` and
            // not counted here as well.
            ++r.copiados;
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("Sincronizacion"), e.message());
            // The position is -1 when the tables do not share Nombre, and the row is then reported
            // with its Id and an empty name.
            const int iNombre = static_cast<int>(cols.indexOf(QStringLiteral("Nombre")));
            r.fallidos.append({text(q.value(0)), iNombre >= 0 ? text(q.value(iNombre + 1)) : QString()});
        }
        // Skipped rows advance the progress too: 10 rows with 2 failures end at (10, 10) with
        // `copiados` at 8. The call is made while the outer transaction is open, so a slow
        // callback keeps it open longer, and an exception from it ends the copy before the commit.
        if (avance)
            avance(++hechos, total);
    }
    // The copied rows keep their Ids: the next new row of the receiving company must not take one.
    const QVariant mayor = scalar(destino, "SELECT MAX(Id) FROM " + tabla);
    // MAX over an empty table is NULL, and the counter then stays as it is.
    if (!isNull(mayor)) {
        // The maximum covers the rows that were in `destino` already, not just the copied ones.
        // With 120 as the highest Id, a counter of 87 or NULL becomes 121, while one of 200 stays,
        // so the counter never moves back.
        const qint64 siguiente = mayor.toLongLong() + 1;
        exec(destino,
             "UPDATE Tbl_App_Consecutivos SET " + contador + " = :siguiente WHERE " + contador +
                 " IS NULL OR " + contador + " < :minimo",
             {{QStringLiteral("siguiente"), siguiente}, {QStringLiteral("minimo"), siguiente}});
    }
    copia.commit();
    return r;
}

// Each table is copied in its own transaction, so products already copied stay when the customers
// fail. The source is whatever company is open in ctx.cnn, so the principal one must be open there
// before the call.
TCopiaEmpresa TLogin::CopiarProductosYClientes(
    TContexto& ctx, const TEmpresa& empresa, const std::function<void(int, int)>& avance,
    const std::function<void(const QString&, const TResultadoCopia&)>& tablaCopiada) {
    // Set up before the open, so cnn3 is closed on a normal return and also when the open or
    // either copy throws.
    const auto cerrar = qScopeGuard([&ctx] { ctx.cnn3.close(); });
    ctx.cnn3.close();
    ctx.cnn3.open(ctx.destinoBase(empresa.BaseDeDatos));
    TCopiaEmpresa r;
    r.productos = CopiarTabla(ctx.cnn, ctx.cnn3, QStringLiteral("Tbl_App_Productos"), kColumnasCopiaProductos,
                              QStringLiteral("Productos"), avance);
    // Told before the customers start, because an exception from the second copy discards `r` and
    // the caller would otherwise lose the products' result.
    if (tablaCopiada)
        tablaCopiada(QStringLiteral("producto"), r.productos);
    r.clientes = CopiarTabla(ctx.cnn, ctx.cnn3, QStringLiteral("Tbl_App_Clientes"), kColumnasCopiaClientes,
                             QStringLiteral("Clientes"), avance);
    if (tablaCopiada)
        tablaCopiada(QStringLiteral("cliente"), r.clientes);
    return r;
}

namespace {

// Shared by both user lookups, whose SELECT must give Id, Nombre and Password in that order. No
// row passes through as nullopt, which is how a caller learns that there is no such user.
std::optional<TUsuarioLogin> usuarioLogin(const std::optional<QVariantList>& fila) {
    if (!fila)
        return std::nullopt;
    return TUsuarioLogin{fila->value(0).toInt(), text(fila->value(1)), text(fila->value(2))};
}

} // namespace

// Both sides are lowered, so names that differ only in case match the same text. The order by Id
// settles such a tie: with "Ana" as 3 and "ANA" as 7, the user is 3 whichever way it is typed. The
// password is returned, not checked.
std::optional<TUsuarioLogin> TLogin::BuscarUsuario(Connection& cnn, const QString& usuario) {
    return usuarioLogin(firstValues(cnn,
                                    QStringLiteral("SELECT Id, Nombre, Password FROM tbl_app_usuarios "
                                                   "WHERE LOWER(Usuario) = LOWER(:usuario) ORDER BY Id"),
                                    {{QStringLiteral("usuario"), usuario}}));
}

std::optional<TUsuarioLogin> TLogin::UsuarioPorId(Connection& cnn, int id) {
    return usuarioLogin(firstValues(
        cnn, QStringLiteral("SELECT Id, Nombre, Password FROM tbl_app_usuarios WHERE Id = :usuario"),
        {{QStringLiteral("usuario"), id}}));
}

// The text is the login name and the key is the Id, which UsuarioPorId takes to fetch the chosen
// user.
TListaIds TLogin::Usuarios(Connection& cnn) {
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Usuario FROM tbl_app_usuarios ORDER BY Usuario"));
}

// Differs from Usuarios in showing and sorting by Nombre instead of the login name; the key is the
// same Id.
TListaIds TLogin::UsuariosPorNombre(Connection& cnn) {
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Usuarios ORDER BY Nombre"));
}

// Reads the company that is open in ctx.cnn, so the list changes after AbrirBasesEmpresa moves
// that connection.
TListaIds TLogin::UsuariosPorNombre(TContexto& ctx) {
    return UsuariosPorNombre(ctx.cnn);
}
