/*
 * Reads and writes small settings and catalogue rows, passing typed numbers through LeeCifraCaja
 * before any SQL that stores them. Depending on the function, a refused number comes back as
 * false, as a message or as a DbError. Settings kept as numbered rows are written with
 * TModeloConfiguracion::EscribirFila, and their copy in TContexto changes only after the write
 * returns, so a write that throws leaves the running values as they were. The media and the
 * instalment plans go to their own tables, where Id 0 means insert and another Id means update.
 */
#include "admin/ConfPequenas.h"

#include "admin/ModeloConfiguracion.h"
#include "admin/ReinicioDatos.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <optional>

using namespace platform::db;

namespace ConfPequenas {

namespace {

// A setting's box through the one check: the number, or nothing when it is refused.
std::optional<double> confPequenasCifra(const QString& texto, const QString& caja, TTipoCifra tipo,
                                        bool opcional = false) {
    return LeeCifraCaja(texto, caja, tipo, opcional).Cantidad;
}

// Optional numbers of a grid row: empty is zero; a refused one stops the save with the check's message.
double confPequenasNumero(const QVariantMap& v, const char* campo, const QString& caja, TTipoCifra tipo) {
    // The last argument lets the box be empty: that gives no message, and value_or below turns the
    // missing quantity into zero.
    const TMonedaCaja r = LeeCifraCaja(v.value(QString::fromLatin1(campo)).toString(), caja, tipo, true);
    if (!r.Mensaje.isEmpty())
        throw DbError(r.Mensaje);
    return r.Cantidad.value_or(0);
}

} // namespace

TMonedero TMonedero::DeContexto(const TContexto& ctx) {
    return {QString::number(ctx.MonLonCod), QString::number(ctx.MonLonIde), QString::number(ctx.MonPosIde),
            ctx.MonIde};
}

bool GuardarMonedero(TContexto& ctx, const TMonedero& m) {
    // A refused box stays nullopt instead of turning into 0, so the test below can tell it from a
    // number really typed.
    const auto entero = [](const QString& texto, const QString& caja) {
        const auto n = confPequenasCifra(texto, caja, TTipoCifra::Entero);
        return n ? std::optional<int>(int(*n)) : std::nullopt;
    };
    const auto lonCod = entero(m.LonCod, QStringLiteral("Longitud Código"));
    const auto lonIde = entero(m.LonIde, QStringLiteral("Longitud Identificador"));
    const auto posIde = entero(m.PosIde, QStringLiteral("Posición Identificador"));
    // The three boxes are judged together before the first write. The limit is inclusive: 100
    // passes and 101 returns false. The empty optionals must be ruled out first, because the
    // comparisons on the right dereference them.
    if (!lonCod || !lonIde || !posIde || *lonCod > 100 || *lonIde > 100 || *posIde > 100)
        return false;
    // One transaction, so that rows 85 to 89 cannot be left half old and half new.
    enDocumento(ctx.cnn, [&] {
        TModeloConfiguracion::EscribirFila(ctx.cnn, 85, QString::number(*lonCod));
        TModeloConfiguracion::EscribirFila(ctx.cnn, 86, QString::number(*lonIde));
        TModeloConfiguracion::EscribirFila(ctx.cnn, 87, QString::number(*posIde));
        TModeloConfiguracion::EscribirFila(ctx.cnn, 88, m.Ide);
        // MonFecha is not part of `m`; the value the context holds is written back along with the
        // rest.
        TModeloConfiguracion::EscribirFila(ctx.cnn, 89, ctx.MonFecha);
    });
    ctx.MonLonCod = *lonCod;
    ctx.MonLonIde = *lonIde;
    ctx.MonPosIde = *posIde;
    ctx.MonIde = m.Ide;
    return true;
}

void ActivarMonedero(TContexto& ctx, bool activo) {
    TModeloConfiguracion::EscribirFila(ctx.cnn, 84, activo ? QStringLiteral("1") : QStringLiteral("0"));
    ctx.MonAct = activo ? 1 : 0;
}

TEstadisticaMonedero EstadisticaMonedero(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    const auto f = firstValues(cnn, QStringLiteral("SELECT SUM(Cantidad) AS TotMonedero, COUNT(Id) AS Conteo "
                                                   "FROM Tbl_App_Monedero WHERE Cantidad > 0"));
    if (!f)
        return {};
    return {f->at(0).toDouble(), f->at(1).toInt()};
}

QString ConsultaFamiliasMonedero() {
    return QStringLiteral("SELECT Id, Nombre, PorcentajeMonedero FROM Tbl_App_Familias ORDER BY Nombre");
}

QList<QSqlRecord> FamiliasMonedero(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaFamiliasMonedero());
}

bool GuardarPorcentajeFamilia(TContexto& ctx, int familia, const QString& porcentaje) {
    platform::db::Connection& cnn = ctx.cnn;
    const TMonedaCaja r =
        LeeCifraCaja(porcentaje, QStringLiteral("Porcentaje"), TTipoCifra::Porcentaje, true);
    if (!r.Mensaje.isEmpty())
        return false;
    // An empty box has passed the check without a quantity, and is stored as 0 and not as NULL.
    const std::optional<double> p = r.Cantidad.value_or(0);
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Familias SET PorcentajeMonedero = :p WHERE Id = :id"),
         {{QStringLiteral("p"), *p}, {QStringLiteral("id"), familia}});
    return true;
}

Target ResetearMonederos(TContexto& ctx, const QDateTime& momento) {
    Target respaldo;
    // The order matters: a throw from here skips the DELETE below. Only a DbError is converted
    // into the backup exception; another kind passes through as it is, also before anything is
    // deleted.
    try {
        respaldo = ReinicioDatos::RespaldarAbierta(ctx, momento);
    } catch (const DbError& e) {
        throw ReinicioDatos::RespaldoFallido(ctx, e);
    }
    enDocumento(ctx.cnn, [&] { exec(ctx.cnn, QStringLiteral("DELETE FROM Tbl_App_Monedero")); });
    return respaldo;
}

QString TipoCambio(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return text(scalar(cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 111")));
}

QString GuardarTipoCambio(TContexto& ctx, const QString& texto) {
    const TMonedaCaja tipo = LeeCifraCaja(texto, QStringLiteral("Tipo de Cambio"), TTipoCifra::TipoCambio);
    // Without a quantity the rate was refused and the message goes back. An empty text is
    // therefore the sign of success, and callers must test for it.
    if (!tipo.Cantidad)
        return tipo.Mensaje;
    // Row 111 keeps the typed text less its outer blanks, so TipoCambio gives it back in the same
    // form: " 18.50 " is stored as "18.50". The context takes the parsed number instead.
    TModeloConfiguracion::EscribirFila(ctx.cnn, 111, texto.trimmed());
    ctx.ConfTipoCambio = *tipo.Cantidad;
    return {};
}

void ForzarMercadotecnia(TContexto& ctx, bool forzar) {
    TModeloConfiguracion::EscribirFila(ctx.cnn, 132, forzar ? QStringLiteral("1") : QStringLiteral("0"));
    ctx.ConfForzarMerca = forzar ? 1 : 0;
}

QString ConsultaMercadotecnia() {
    return QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Mercadotecnia ORDER BY Id");
}

QList<QSqlRecord> FilasMercadotecnia(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaMercadotecnia());
}

qint64 GuardarMedio(TContexto& ctx, qint64 id, const QString& nombre) {
    platform::db::Connection& cnn = ctx.cnn;
    // RETURNING hands back the Id the database gave the new row, which a later update or delete
    // needs.
    if (id == 0)
        return insertReturningId(
            cnn, QStringLiteral("INSERT INTO Tbl_App_Mercadotecnia (Nombre) VALUES (:n) RETURNING Id"),
            {{QStringLiteral("n"), nombre}});
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Mercadotecnia SET Nombre = :n WHERE Id = :id"),
         {{QStringLiteral("n"), nombre}, {QStringLiteral("id"), id}});
    return id;
}

void BorrarMedio(TContexto& ctx, qint64 id) {
    platform::db::Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Mercadotecnia WHERE Id = :id"),
         {{QStringLiteral("id"), id}});
}

QString ConsultaPlazos() {
    return QStringLiteral("SELECT Id, Nombre, Meses, Intereses, Enganche FROM Tbl_App_Plazos ORDER BY Id");
}

QList<QSqlRecord> FilasPlazos(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaPlazos());
}

qint64 GuardarPlazo(TContexto& ctx, const QVariantMap& v) {
    platform::db::Connection& cnn = ctx.cnn;
    // The parameters are built before either statement runs, so a number refused by
    // confPequenasNumero throws here with no row touched. Each column has its own kind of check:
    // Entero for the months, Recargo for the interest and Porcentaje for the down payment.
    const Params p{
        {QStringLiteral("nombre"), v.value(QStringLiteral("nombre")).toString()},
        {QStringLiteral("meses"),
         int(confPequenasNumero(v, "meses", QStringLiteral("Cantidad de Meses"), TTipoCifra::Entero))},
        {QStringLiteral("intereses"),
         confPequenasNumero(v, "intereses", QStringLiteral("Intereses (%)"), TTipoCifra::Recargo)},
        {QStringLiteral("enganche"),
         confPequenasNumero(v, "enganche", QStringLiteral("Enganche (%)"), TTipoCifra::Porcentaje)},
        {QStringLiteral("id"), v.value(QStringLiteral("id")).toLongLong()}};
    if (p.value(QStringLiteral("id")).toLongLong() == 0) {
        // The INSERT has no :id placeholder, so that entry is taken out of a copy; `p` itself is
        // const and serves the UPDATE.
        Params nuevo = p;
        nuevo.remove(QStringLiteral("id"));
        return insertReturningId(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_Plazos (Nombre, Meses, Intereses, Enganche) "
                           "VALUES (:nombre, :meses, :intereses, :enganche) RETURNING Id"),
            nuevo);
    }
    exec(cnn,
         QStringLiteral("UPDATE Tbl_App_Plazos SET Nombre = :nombre, Meses = :meses, Intereses = :intereses, "
                        "Enganche = :enganche WHERE Id = :id"),
         p);
    return p.value(QStringLiteral("id")).toLongLong();
}

void BorrarPlazo(TContexto& ctx, qint64 id) {
    platform::db::Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Plazos WHERE Id = :id"), {{QStringLiteral("id"), id}});
}

TCamposOrden LeerCamposOrden(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    TCamposOrden c;
    const auto f =
        first(cnn, QStringLiteral("SELECT * FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1"));
    // Campo1 lands at index 0 and Campo13 at index 12. Without a stored row the list is filled
    // with empty texts, so it has kCamposEditables entries either way, as GuardarCamposOrden
    // demands, and CamposAMostrar keeps its default of 1.
    for (int i = 1; i <= kCamposEditables; ++i)
        c.Campos << (f ? text(f->value(QStringLiteral("Campo%1").arg(i))) : QString());
    if (f)
        c.CamposAMostrar = f->value(QStringLiteral("CamposAMostrar")).toInt();
    return c;
}

bool GuardarCamposOrden(TContexto& ctx, const TCamposOrden& c) {
    platform::db::Connection& cnn = ctx.cnn;
    // The size test protects Campos.at(i - 1) in the loop below, which must not reach past the end
    // of the list.
    if (c.CamposAMostrar < 1 || c.CamposAMostrar > kCamposEditables || c.Campos.size() != kCamposEditables)
        return false;
    QStringList asignaciones{QStringLiteral("CamposAMostrar = :campos")};
    Params p{{QStringLiteral("campos"), c.CamposAMostrar}};
    for (int i = 1; i <= kCamposEditables; ++i) {
        // arg replaces both marks, so i = 3 gives "Campo3 = :c3", bound to Campos.at(2). Only
        // column names and numbers enter the SQL text; the captions travel as parameters.
        asignaciones << QStringLiteral("Campo%1 = :c%1").arg(i);
        p.insert(QStringLiteral("c%1").arg(i), c.Campos.at(i - 1));
    }
    enDocumento(cnn, [&] {
        // The work orders read the first row; there is only one.
        const QVariant id =
            scalar(cnn, QStringLiteral("SELECT MIN(Id) FROM Tbl_App_OrdenesDeTrabajo_Campos"));
        // MIN over an empty table answers NULL, which is how a missing row is noticed. One is then
        // inserted to give the UPDATE a target, and as both share the transaction, a failed update
        // takes the new row away too.
        if (isNull(id)) {
            exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_OrdenesDeTrabajo_Campos (CamposAMostrar) VALUES (1)"));
            p.insert(QStringLiteral("id"),
                     scalar(cnn, QStringLiteral("SELECT MIN(Id) FROM Tbl_App_OrdenesDeTrabajo_Campos")));
        } else {
            p.insert(QStringLiteral("id"), id);
        }
        exec(cnn,
             "UPDATE Tbl_App_OrdenesDeTrabajo_Campos SET " + asignaciones.join(QStringLiteral(", ")) +
                 " WHERE Id = :id",
             p);
    });
    return true;
}

} // namespace ConfPequenas
