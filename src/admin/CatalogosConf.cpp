/*
 * Keeps three settings tables over ctx.cnn: discounts, EAN13 layouts and the display flag of
 * families. The list readers run the statement texts that the Consulta functions return, so both
 * give the same columns in the same order. The save functions take their values from a map by
 * lower-case key, insert when the id is 0, update otherwise, and return the id. A new discount
 * takes its id from SiguienteConsecutivo before the insert, while a new EAN13 row gets it back
 * from the INSERT itself.
 */
#include "admin/CatalogosConf.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

using namespace platform::db;

namespace CatalogosConf {

namespace {

// Read as Latin-1, one character per byte, so keys must stay plain ASCII: an accented letter in
// UTF-8 source would become two characters and match no key.
QString campo(const char* c) {
    return QString::fromLatin1(c);
}

} // namespace

QString ConsultaDescuentos() {
    // Id settles the order of discounts that share a name, so the list does not shuffle between
    // reads.
    return QStringLiteral("SELECT Id, Nombre, Descuento FROM Tbl_App_Descuentos ORDER BY Nombre, Id");
}

QString ConsultaEAN13() {
    return QStringLiteral("SELECT Id, Nombre, Longitud, Identificador, IdentificadorLong, PLUPosicion, "
                          "PLULongitud, PesoPosicion, PesoEnteros, PesoLongitud, IncluirCeros FROM "
                          "Tbl_App_EAN13 ORDER BY Id");
}

QList<QSqlRecord> FilasDescuentos(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaDescuentos());
}

QList<QSqlRecord> FilasEAN13(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaEAN13());
}

qint64 GuardarDescuento(TContexto& ctx, const QVariantMap& v) {
    platform::db::Connection& cnn = ctx.cnn;
    const QString texto = v.value(campo("descuento")).toString().trimmed();
    // Blank text counts as 0; text LeeMoneda cannot read leaves this empty and is refused below,
    // before an id is taken.
    const auto porcentaje = texto.isEmpty() ? std::optional<double>(0) : LeeMoneda(texto);
    if (!porcentaje)
        throw DbError(QStringLiteral("El descuento \"%1\" no es un número válido.").arg(texto));
    return enDocumentoCon(cnn, [&] {
        // A missing or non-numeric id also converts to 0 and so means a new row. It is read inside
        // the lambda, so each run starts from the caller's value.
        qint64 id = v.value(campo("id")).toLongLong();
        const bool nuevo = id == 0;
        if (nuevo)
            id = SiguienteConsecutivo(cnn, 4);
        // Both statements below name these same three parameters, so one set serves either.
        const Params p{{campo("id"), id},
                       {campo("nombre"), v.value(campo("nombre")).toString()},
                       {campo("descuento"), *porcentaje}};
        if (nuevo)
            execCount(
                cnn,
                QStringLiteral("INSERT INTO Tbl_App_Descuentos (Id, Nombre, Descuento) VALUES (:id, :nombre, "
                               ":descuento)"),
                p);
        else
            execCount(
                cnn,
                QStringLiteral(
                    "UPDATE Tbl_App_Descuentos SET Nombre = :nombre, Descuento = :descuento WHERE Id = :id"),
                p);
        return id;
    });
}

void BorrarDescuento(TContexto& ctx, qint64 id) {
    platform::db::Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Descuentos WHERE Id = :id"), {{campo("id"), id}});
}

qint64 GuardarEAN13(TContexto& ctx, const QVariantMap& v) {
    platform::db::Connection& cnn = ctx.cnn;
    // Each name is both a key of the map and a placeholder in the two statements; one added here
    // must go into both. A missing value is saved as 0.
    static const char* const kEnteros[] = {"longitud",     "identificadorlong", "pluposicion", "plulongitud",
                                           "pesoposicion", "pesoenteros",       "pesolongitud"};
    Params p{{campo("nombre"), v.value(campo("nombre")).toString()},
             {campo("identificador"), v.value(campo("identificador")).toString()},
             {campo("incluirceros"), v.value(campo("incluirceros")).toInt() != 0}};
    for (const char* c : kEnteros)
        p.insert(campo(c), v.value(campo(c)).toInt());
    const qint64 id = v.value(campo("id")).toLongLong();
    if (id == 0)
        return insertReturningId(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_EAN13 (Nombre, Longitud, IdentificadorLong, Identificador, PLUPosicion, "
                "PLULongitud, PesoPosicion, PesoEnteros, PesoLongitud, IncluirCeros) VALUES (:nombre, "
                ":longitud, :identificadorlong, :identificador, :pluposicion, :plulongitud, :pesoposicion, "
                ":pesoenteros, :pesolongitud, :incluirceros) RETURNING Id"),
            p);
    // Added only now because the INSERT has no :id placeholder.
    p.insert(campo("id"), id);
    execCount(cnn,
              QStringLiteral(
                  "UPDATE Tbl_App_EAN13 SET Nombre = :nombre, Longitud = :longitud, IdentificadorLong = "
                  ":identificadorlong, Identificador = :identificador, PLUPosicion = :pluposicion, "
                  "PLULongitud = :plulongitud, PesoPosicion = :pesoposicion, PesoEnteros = :pesoenteros, "
                  "PesoLongitud = :pesolongitud, IncluirCeros = :incluirceros WHERE Id = :id"),
              p);
    return id;
}

void BorrarEAN13(TContexto& ctx, qint64 id) {
    platform::db::Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_EAN13 WHERE Id = :id"), {{campo("id"), id}});
}

QList<TFamilia> Familias(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    QList<TFamilia> r;
    // Only a stored 1 reads as shown; null converts to 0 and reads as hidden, as would a 2.
    for (const QSqlRecord& f :
         rows(cnn,
              QStringLiteral("SELECT Id, Nombre, MostrarVenGra FROM Tbl_App_Familias ORDER BY Nombre, Id")))
        r.append({f.value(0).toInt(), text(f.value(1)), f.value(2).toInt() == 1});
    return r;
}

void MostrarFamilia(TContexto& ctx, int id, bool mostrar) {
    platform::db::Connection& cnn = ctx.cnn;
    // Written as 1 or 0 to match the comparison with 1 in Familias.
    execCount(cnn, QStringLiteral("UPDATE Tbl_App_Familias SET MostrarVenGra = :m WHERE Id = :id"),
              {{campo("m"), mostrar ? 1 : 0}, {campo("id"), id}});
}

} // namespace CatalogosConf
