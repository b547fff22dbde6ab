#include "admin/Empresas.h"

#include "admin/ReinicioDatos.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/Storage.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "shell/Respaldo.h"

#include <QRegularExpression>
#include <memory>

using namespace platform::db;

namespace Empresas {

namespace {

// The three databases of a company, principal ("") or named.
QStringList empresasArchivos(const QString& nombre) {
    const QString sufijo = nombre.isEmpty() ? QString() : u'_' + nombre;
    return {QStringLiteral("QUVO_Tendalo") + sufijo + QStringLiteral(".db"),
            QStringLiteral("QUVO_Com_Tendalo") + sufijo + QStringLiteral(".db"),
            QStringLiteral("QUVO_Ane_Tendalo") + sufijo + QStringLiteral(".db")};
}

void empresasQuitarBase(const Target& t) {
    try {
        dropDatabase(t);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Empresas"), e.message());
    }
}

// The copy keeps only what the user asked for; the documents of a group whose parent goes
// go with it, as in the data reset.
void empresasRecortarPrincipal(const Target& t, bool copiarOperacion, bool copiarCatalogos) {
    QSet<int> conservar;
    for (const ReinicioDatos::TGrupoDatos& g : ReinicioDatos::Grupos())
        conservar << g.Numero;
    if (!copiarOperacion)
        conservar -= ReinicioDatos::GruposDeOperacion();
    if (!copiarCatalogos)
        conservar -= ReinicioDatos::GruposDeCatalogos();
    else
        conservar.remove(12); // the products stay, their stock starts at zero
    Connection c(QStringLiteral("empresaNueva"));
    c.open(t);
    Transaction tr(c);
    ReinicioDatos::BorrarGrupos(c, ReinicioDatos::GruposABorrar(conservar));
    tr.commit();
}

// Only the maker's notices stay, all unread.
void empresasRecortarCom(const Target& t) {
    Connection c(QStringLiteral("empresaNueva"));
    c.open(t);
    Transaction tr(c);
    exec(c, QStringLiteral("DELETE FROM Tbl_App_Avisos WHERE Tipo <> 800"));
    exec(c, QStringLiteral("UPDATE Tbl_App_Avisos SET Status = 'Sin Leer' WHERE Tipo = 800"));
    exec(c, QStringLiteral("DELETE FROM Tbl_App_Avisos_Eliminados"));
    exec(c, QStringLiteral("DELETE FROM Tbl_App_AvisosInventarios"));
    tr.commit();
}

// An entry whose databases are still being made holds no database name: the login and the
// companies window leave it out.
const char* const kEnCreacion = "";

// The entries of a name: whether one is complete, and the Ids of those left by a creation.
struct TEntradas {
    bool completa = false;
    QList<qint64> enCreacion;
};

TEntradas empresasEntradas(Connection& cnn, const QString& nombre) {
    TEntradas r;
    for (const QVariantList& f : rowValues(cnn,
                                           "SELECT Id, BaseDeDatos FROM Tbl_App_Empresas WHERE " +
                                               cnn.dialect().foldCase(QStringLiteral("Empresa")) + " = :n",
                                           {{QStringLiteral("n"), nombre.toLower()}})) {
        if (!isNull(f.at(1)) && f.at(1).toString() == QLatin1String(kEnCreacion))
            r.enCreacion << f.at(0).toLongLong();
        else
            r.completa = true;
    }
    return r;
}

// The claim on a name while its company is made: one workstation at a time makes a name, and a
// creation whose process died lets go of it with the process (the server's session lock, the
// lock file of a dead process), so its leftovers are known as such by the next one.
constexpr int kClaseReserva = 8201;

NameClaim reservaNombre(const Target& lista, const QString& nombre) {
    return NameClaim(lista, nombre.toLower(), kClaseReserva,
                     QStringLiteral("QUVO_Tendalo_") + nombre.toLower() + QStringLiteral(".creando"));
}

} // namespace

bool NombreValido(const QString& nombre) {
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9]{1,%1}$").arg(kLargoNombre));
    return ok.match(nombre).hasMatch();
}

TResultadoCreacion CrearEmpresa(TContexto& ctx, const QString& nombre, bool copiarOperacion,
                                bool copiarCatalogos, const std::function<void(const char*)>& alMarcar) {
    const auto marcar = [&alMarcar](const char* marca) {
        if (alMarcar)
            alMarcar(marca);
    };
    if (nombre.isEmpty())
        return {TCreacion::NombreVacio, {}};
    if (!NombreValido(nombre))
        return {TCreacion::NombreInvalido, {}};

    // The list lives in the principal company's main database, which the login reads.
    const QStringList de = empresasArchivos({});
    const QStringList a = empresasArchivos(nombre);
    std::unique_ptr<Connection> propia;
    Connection* lista = &ctx.cnn;
    if (ctx.cnn.target() != ctx.destinoBase(de.at(0))) {
        propia = std::make_unique<Connection>(QStringLiteral("empresasLista"));
        propia->open(ctx.destinoBase(de.at(0)));
        lista = propia.get();
    }
    const NameClaim reserva = reservaNombre(lista->target(), nombre);
    if (!reserva.taken())
        return {TCreacion::EnCreacion, {}};
    const TEntradas entradas = empresasEntradas(*lista, nombre);
    if (entradas.completa)
        return {TCreacion::YaExiste, {}};
    if (!entradas.enCreacion.isEmpty()) {
        // Nobody else holds the name: a creation that died left these, and they are made again.
        platform::logWarning(QStringLiteral("Empresas"),
                             QStringLiteral("se reemplaza la creación inconclusa de %1").arg(nombre));
        for (const QString& archivo : a)
            empresasQuitarBase(ctx.destinoBase(archivo));
        for (const qint64 id : entradas.enCreacion)
            exec(*lista, QStringLiteral("DELETE FROM Tbl_App_Empresas WHERE Id = :id"),
                 {{QStringLiteral("id"), id}});
    } else {
        // A deleted company leaves its databases behind: they are not overwritten either.
        for (const QString& archivo : a)
            if (databaseExists(ctx.destinoBase(archivo)))
                return {TCreacion::YaExiste, {}};
    }

    // The entry goes in first, marked as being made, so a creation that dies is known later.
    const qint64 entrada = insertReturningId(
        *lista,
        QStringLiteral(
            "INSERT INTO Tbl_App_Empresas (Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada) "
            "VALUES (:empresa, :base, FALSE, FALSE) RETURNING Id"),
        {{QStringLiteral("empresa"), nombre}, {QStringLiteral("base"), QString::fromLatin1(kEnCreacion)}});
    QList<Target> hechas;
    try {
        marcar("Entrada");
        for (int i = 0; i < de.size(); ++i) {
            const Target destino = ctx.destinoBase(a.at(i));
            hechas << destino;
            RespaldarBase(ctx.destinoBase(de.at(i)), destino);
        }
        marcar("Copia");
        empresasRecortarPrincipal(hechas.at(0), copiarOperacion, copiarCatalogos);
        empresasRecortarCom(hechas.at(1));
        marcar("Recorte");
        exec(*lista, QStringLiteral("UPDATE Tbl_App_Empresas SET BaseDeDatos = :base WHERE Id = :id"),
             {{QStringLiteral("base"), a.at(0)}, {QStringLiteral("id"), entrada}});
    } catch (const DbError& e) {
        // Only what this creation made goes: the claim keeps everybody else's away.
        for (const Target& t : hechas)
            empresasQuitarBase(t);
        try {
            exec(*lista, QStringLiteral("DELETE FROM Tbl_App_Empresas WHERE Id = :id"),
                 {{QStringLiteral("id"), entrada}});
        } catch (const DbError& b) {
            platform::logWarning(QStringLiteral("Empresas"), b.message());
        }
        return {TCreacion::FalloCopia, e.message()};
    }
    return {TCreacion::Creada, {}};
}

QList<TEmpresa> Lista(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return TLogin::Empresas(cnn);
}

bool BorrarEmpresa(TContexto& ctx, int id) {
    platform::db::Connection& cnn = ctx.cnn;
    if (id == 1)
        return false;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Empresas WHERE Id = :id"), {{QStringLiteral("id"), id}});
    return true;
}

bool GuardarOpciones(TContexto& ctx, int id, bool sincronizar, bool configuracionSeparada) {
    platform::db::Connection& cnn = ctx.cnn;
    if (id == 1)
        return false;
    exec(cnn,
         QStringLiteral(
             "UPDATE Tbl_App_Empresas SET Sincronizar = :s, ConfiguracionSeparada = :c WHERE Id = :id"),
         {{QStringLiteral("s"), sincronizar},
          {QStringLiteral("c"), configuracionSeparada},
          {QStringLiteral("id"), id}});
    return true;
}

QString ConsultaSucursales() {
    return QStringLiteral("SELECT Id, Sucursal FROM Tbl_App_Sucursales ORDER BY Id");
}

QList<QSqlRecord> FilasSucursales(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaSucursales());
}

QList<TSucursal> Sucursales(Connection& cnn) {
    QList<TSucursal> r;
    for (const QVariantList& f : rowValues(cnn, ConsultaSucursales()))
        r.append({f.at(0).toInt(), text(f.at(1))});
    return r;
}

int GuardarSucursal(TContexto& ctx, int id, const QString& sucursal) {
    platform::db::Connection& cnn = ctx.cnn;
    if (id == 0)
        return static_cast<int>(insertReturningId(
            cnn, QStringLiteral("INSERT INTO Tbl_App_Sucursales (Sucursal) VALUES (:s) RETURNING Id"),
            {{QStringLiteral("s"), sucursal}}));
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Sucursales SET Sucursal = :s WHERE Id = :id"),
         {{QStringLiteral("s"), sucursal}, {QStringLiteral("id"), id}});
    return id;
}

void BorrarSucursal(TContexto& ctx, int id) {
    platform::db::Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Sucursales WHERE Id = :id"), {{QStringLiteral("id"), id}});
}

} // namespace Empresas
