/*
 * Reads and writes the extra fields of sale notes and the free data lines kept for customers. The
 * definition row says how the 25 numbered columns are called and how many are in use; the note's
 * values go into columns with those same numbers, and DatosExtrasDeNota joins names and values by
 * position. The customer lines are independent of that definition and carry their own field name
 * in each row. No state is kept between calls: each one goes to the database through the context's
 * connection.
 */
#include "sales/DatosExtras.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "sales/GuardaVenta.h"
#include "shell/Contexto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using platform::db::exec;
using platform::db::first;
using platform::db::Params;

namespace {

QString campo(int i) {
    // Column names cannot be bound as parameters, so they are built here from the index and put
    // into the SQL text; callers must keep `i` within 1 and kMaxCampos.
    return QStringLiteral("Campo%1").arg(i);
}

} // namespace

TDefinicionDatosExtras LeerDefinicionDatosExtras(TContexto& ctx) {
    TDefinicionDatosExtras d;
    // The row with the lowest Id is the definition. Without one, the caller still gets 25 empty
    // names, Id 0 and one field to show.
    const auto r = first(
        ctx.cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras_Descripciones ORDER BY Id LIMIT 1"));
    for (int i = 1; i <= TDefinicionDatosExtras::kMaxCampos; ++i)
        d.Campos << (r ? platform::db::text(r->value(campo(i))) : QString());
    if (!r)
        return d;
    d.Id = r->value(QStringLiteral("Id")).toLongLong();
    d.MostrarSiempre = r->value(QStringLiteral("MostrarSiempre")).toBool();
    // A stored 0 is read as 1 and a stored 40 as 25, so loops over the fields in use stay within
    // the columns.
    d.CantidadAMostrar = std::clamp(r->value(QStringLiteral("CantidadAMostrar")).toInt(), 1,
                                    TDefinicionDatosExtras::kMaxCampos);
    return d;
}

void GuardarDefinicionDatosExtras(TContexto& ctx, const TDefinicionDatosExtras& d) {
    QString sql =
        QStringLiteral("UPDATE Tbl_App_SaldosDatosExtras_Descripciones SET MostrarSiempre = :siempre, "
                       "CantidadAMostrar = :cantidad");
    Params p{
        {QStringLiteral("siempre"), d.MostrarSiempre},
        {QStringLiteral("cantidad"), std::clamp(d.CantidadAMostrar, 1, TDefinicionDatosExtras::kMaxCampos)},
        {QStringLiteral("id"), d.Id}};
    // Adds one assignment per column, ", Campo1 = :c1" to ", Campo25 = :c25", with its value under
    // the same number. Campos counts from 0, hence i - 1, and `value` tolerates a shorter list.
    for (int i = 1; i <= TDefinicionDatosExtras::kMaxCampos; ++i) {
        sql += QStringLiteral(", %1 = :c%2").arg(campo(i)).arg(i);
        p.insert(QStringLiteral("c%1").arg(i), d.Campos.value(i - 1));
    }
    exec(ctx.cnn, sql + QStringLiteral(" WHERE Id = :id"), p);
}

std::optional<QString> SugerenciaDatoExtra(TContexto& ctx, int i, const QString& texto) {
    // The range matters for more than the result: `i` becomes part of the column name in the
    // query.
    if (texto.isEmpty() || i < 1 || i > TDefinicionDatosExtras::kMaxCampos)
        return std::nullopt;
    const QString c = campo(i);
    // The final % is added after likePattern has treated the typed text, so it works as the
    // wildcard and the match is by prefix. Among several matches the lowest Id wins.
    const auto r = first(
        ctx.cnn,
        QStringLiteral("SELECT %1 FROM Tbl_App_SaldosDatosExtras WHERE %1 %2 :texto ESCAPE '\\' "
                       "ORDER BY Id LIMIT 1")
            .arg(c, ctx.cnn.dialect().ilike()),
        {{QStringLiteral("texto"), QString(platform::db::likePattern(texto, false) + QLatin1Char('%'))}});
    if (!r)
        return std::nullopt;
    return platform::db::text(r->value(0));
}

void GuardarDatosExtras(TContexto& ctx, const TVentaGuardada& g, const QStringList& valores) {
    QString columnas = QStringLiteral("Nota, ProductoNom, ProductoCant");
    QString marcas = QStringLiteral(":nota, :nom, :cant");
    Params p{{QStringLiteral("nota"), g.Nota}};
    // The column list and the placeholders grow together and must stay in the same order, since
    // INSERT pairs them by position. The note and the 25 values are set once and shared by every
    // row written below.
    for (int i = 1; i <= TDefinicionDatosExtras::kMaxCampos; ++i) {
        columnas += QStringLiteral(", ") + campo(i);
        marcas += QStringLiteral(", :c%1").arg(i);
        p.insert(QStringLiteral("c%1").arg(i), valores.value(i - 1, QStringLiteral("")));
    }
    const QString sql =
        QStringLiteral("INSERT INTO Tbl_App_SaldosDatosExtras (%1) VALUES (%2)").arg(columnas, marcas);
    platform::db::enDocumento(ctx.cnn, [&] {
        // A counter of 0 still gives one row, the one for the whole sale; a counter of 3 gives
        // three.
        const int filas = std::max(1, g.TmpPDEContador);
        for (int i = 0; i < filas; ++i) {
            // The whole-sale row carries no product.
            const bool conProducto = i < g.TmpPDEProducto.size();
            // `insert` replaces the value of the previous row, so the same parameters serve each
            // pass and only the product changes.
            p.insert(QStringLiteral("nom"),
                     conProducto ? QVariant(g.TmpPDEProducto[i]) : QVariant(QStringLiteral("")));
            // A product without an entry in the quantity list is stored with a NULL quantity, not
            // with 0.
            p.insert(QStringLiteral("cant"), conProducto && i < g.TmpPDECantidad.size()
                                                 ? QVariant(g.TmpPDECantidad[i].toDouble())
                                                 : QVariant());
            exec(ctx.cnn, sql, p);
        }
    });
}

QList<QPair<QString, QString>> DatosExtrasDeNota(TContexto& ctx, int nota) {
    // Names come from the present definition, so renaming a field also changes how older notes are
    // shown.
    const TDefinicionDatosExtras d = LeerDefinicionDatosExtras(ctx);
    const auto r = first(
        ctx.cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras WHERE Nota = :nota ORDER BY Id"),
        {{QStringLiteral("nota"), nota}});
    QList<QPair<QString, QString>> datos;
    // A note with no captured row still gives the names, each with an empty value. When it has
    // several rows, the values are those of the one with the lowest Id.
    for (int i = 1; i <= d.CantidadAMostrar; ++i)
        datos.append({d.Campos.value(i - 1), r ? platform::db::text(r->value(campo(i))) : QString()});
    return datos;
}

QList<TDatoExtraCliente> DatosExtrasCliente(TContexto& ctx, int cliente) {
    QSqlQuery q = exec(
        ctx.cnn,
        QStringLiteral("SELECT Id, Campo, Dato FROM Tbl_App_ClientesDatosExtras WHERE Cliente = :cliente "
                       "ORDER BY Id"),
        {{QStringLiteral("cliente"), cliente}});
    QList<TDatoExtraCliente> l;
    while (q.next())
        l.append({q.value(0).toLongLong(), platform::db::text(q.value(1)), platform::db::text(q.value(2))});
    return l;
}

void GuardarDatoExtraCliente(TContexto& ctx, int cliente, TDatoExtraCliente& dato) {
    const Params p{{QStringLiteral("cliente"), cliente},
                   {QStringLiteral("campo"), dato.Campo},
                   {QStringLiteral("dato"), dato.Dato},
                   {QStringLiteral("id"), dato.Id}};
    // The Id returned by the insert is kept in `dato`, so saving the same object again updates its
    // row instead of adding a second one.
    if (dato.Id == 0)
        dato.Id = platform::db::insertReturningId(
            ctx.cnn,
            QStringLiteral("INSERT INTO Tbl_App_ClientesDatosExtras (Cliente, Campo, Dato) VALUES (:cliente, "
                           ":campo, :dato) RETURNING Id"),
            p);
    else
        exec(ctx.cnn,
             QStringLiteral(
                 "UPDATE Tbl_App_ClientesDatosExtras SET Cliente = :cliente, Campo = :campo, Dato = :dato "
                 "WHERE Id = :id"),
             p);
}

void BorrarDatoExtraCliente(TContexto& ctx, qint64 id) {
    exec(ctx.cnn, QStringLiteral("DELETE FROM Tbl_App_ClientesDatosExtras WHERE Id = :id"),
         {{QStringLiteral("id"), id}});
}
