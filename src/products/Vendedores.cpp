/*
 * Saves, deletes and lists sellers. Guardar builds both its INSERT and its UPDATE from the list in
 * Columnas, so the two always write the same columns. The methods that fill a model hand it their
 * query as a function, which runs inside Cargar.
 */
#include "products/Vendedores.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/ModeloFilas.h"

using namespace platform::db;

namespace {
const int kConsecutivoVendedores = 5;
}

// Each name serves three times: as a column in the SQL text, as the key in `datos` and, in lower
// case, as the parameter. Id is left out because Guardar adds it itself.
const QStringList& TVendedores::Columnas() {
    static const QStringList c{
        QStringLiteral("Nombre"),      QStringLiteral("Direccion"),    QStringLiteral("TelCasa"),
        QStringLiteral("TelCelular"),  QStringLiteral("Correo"),       QStringLiteral("TelAlterno1"),
        QStringLiteral("TelAlterno2"), QStringLiteral("CampoExtra1"),  QStringLiteral("CampoExtra2"),
        QStringLiteral("CampoExtra3"), QStringLiteral("Sobrecomision")};
    return c;
}

qint64 TVendedores::Guardar(TContexto& ctx, qint64 IdDado, const QVariantMap& datos) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        // Copied inside the block, so that a repeated attempt sees the 0 of a new seller again and
        // takes its number afresh.
        qint64 Id = IdDado;
        const bool nuevo = Id == 0;
        if (nuevo)
            Id = SiguienteConsecutivo(cnn, kConsecutivoVendedores);
        Params p{{QStringLiteral("id"), Id}};
        QStringList asignaciones, marcas;
        for (const QString& c : Columnas()) {
            const QString param = c.toLower();
            // A key missing from `datos` does not keep the stored value: Sobrecomision becomes 0
            // and a text column loses its text. An update therefore needs the full set of values.
            const QVariant v = datos.value(c);
            p.insert(param,
                     c == QLatin1String("Sobrecomision") ? QVariant(v.toDouble()) : QVariant(v.toString()));
            // TelCasa gives "TelCasa = :telcasa" for the UPDATE and ":telcasa" for the INSERT,
            // whose marks thus follow the order of its column list.
            asignaciones << c + QStringLiteral(" = :") + param;
            marcas << u':' + param;
        }
        if (nuevo)
            exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, ") +
                     Columnas().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:id, ") +
                     marcas.join(QStringLiteral(", ")) + u')',
                 p);
        else
            registro::Actualizar(cnn,
                                 QStringLiteral("UPDATE Tbl_App_Vendedores SET ") +
                                     asignaciones.join(QStringLiteral(", ")) +
                                     QStringLiteral(" WHERE Id = :id"),
                                 p);
        return Id;
    });
}

// An Id without a row deletes nothing, and the caller is not told.
void TVendedores::Borrar(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Vendedores WHERE Id = :id"), {{QStringLiteral("id"), Id}});
}

// Needs only a connection, so it also serves code that has no TContexto at hand.
TListaIds TVendedores::Lista(Connection& cnn) {
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Vendedores ORDER BY Nombre"));
}

TListaIds TVendedores::Lista(TContexto& ctx) {
    return Lista(ctx.cnn);
}

void TVendedores::CargarCatalogo(TContexto& ctx, TModeloFilas& modelo) {
    Connection& cnn = ctx.cnn;
    modelo.Cargar([&] {
        return platform::db::rows(cnn, QStringLiteral("SELECT * FROM Tbl_App_Vendedores ORDER BY Id"));
    });
}

// Finds the text anywhere in the name, accents ignored; Id keeps sellers of the same name in a
// fixed order.
void TVendedores::Buscar(TContexto& ctx, const QString& texto, TModeloFilas& modelo) {
    Connection& cnn = ctx.cnn;
    modelo.Cargar([&] {
        return platform::db::rows(
            cnn,
            "SELECT * FROM Tbl_App_Vendedores WHERE " +
                cnn.dialect().likeIgnoringAccents(QStringLiteral("Nombre"), QStringLiteral("nombre")) +
                " ORDER BY Nombre, Id",
            {{QStringLiteral("nombre"), likePattern(texto, true)}});
    });
}
