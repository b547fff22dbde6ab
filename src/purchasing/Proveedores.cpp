#include "purchasing/Proveedores.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"

using namespace platform::db;

namespace {

constexpr int kConsecutivoProveedores = 2;

const char* const kCampos[] = {"Nombre",          "Telefono", "Correo",          "Direccion",
                               "Ciudad",          "Estado",   "Contacto_Nombre", "Contacto_Telefono",
                               "Contacto_Celular"};

} // namespace

qint64 TProveedores::Guardar(TContexto& ctx, const QVariantMap& fila) {
    platform::db::Connection& cnn = ctx.cnn;
    Params p;
    for (const char* campo : kCampos) {
        const QString nombre = QString::fromLatin1(campo);
        p.insert(nombre.toLower(), fila.value(nombre.toLower()));
    }
    const QVariant dias = fila.value(QStringLiteral("dias_credito"));
    p.insert(QStringLiteral("dias_credito"), isNull(dias) ? QVariant(0) : dias);
    return enDocumentoCon(cnn, [&] {
        qint64 Id = fila.value(QStringLiteral("id")).toLongLong();
        if (Id == 0) {
            Id = SiguienteConsecutivo(cnn, kConsecutivoProveedores);
            p.insert(QStringLiteral("id"), Id);
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_Proveedores (Id, Nombre, Telefono, Correo, Direccion, Ciudad, "
                     "Estado, Contacto_Nombre, Contacto_Telefono, Contacto_Celular, Dias_Credito, "
                     "Sincronizado) VALUES (:id, :nombre, :telefono, :correo, :direccion, :ciudad, :estado, "
                     ":contacto_nombre, :contacto_telefono, :contacto_celular, :dias_credito, FALSE)"),
                 p);
        } else {
            p.insert(QStringLiteral("id"), Id);
            registro::Actualizar(
                cnn,
                QStringLiteral(
                    "UPDATE Tbl_App_Proveedores SET Nombre = :nombre, Telefono = :telefono, Correo = "
                    ":correo, Direccion = :direccion, Ciudad = :ciudad, Estado = :estado, Contacto_Nombre = "
                    ":contacto_nombre, Contacto_Telefono = :contacto_telefono, Contacto_Celular = "
                    ":contacto_celular, Dias_Credito = :dias_credito, Sincronizado = FALSE WHERE Id = :id"),
                p);
        }
        return Id;
    });
}

bool TProveedores::ConProductos(TContexto& ctx, qint64 Id) {
    platform::db::Connection& cnn = ctx.cnn;
    return first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Proveedor = :id LIMIT 1"),
                 {{QStringLiteral("id"), Id}})
        .has_value();
}

bool TProveedores::ConCuentasAbiertas(TContexto& ctx, qint64 Id) {
    platform::db::Connection& cnn = ctx.cnn;
    return first(cnn,
                 QStringLiteral("SELECT Id FROM TblCtrl_CuentasxPagar WHERE Proveedor = :id AND "
                                "COALESCE(Pagado, FALSE) = FALSE LIMIT 1"),
                 {{QStringLiteral("id"), Id}})
        .has_value();
}

bool TProveedores::Borrar(TContexto& ctx, qint64 Id) {
    platform::db::Connection& cnn = ctx.cnn;
    return registro::BorrarSiLibre(
        cnn, QStringLiteral("Tbl_App_Proveedores"), QStringLiteral("Proveedores"), Id,
        [&ctx, Id] { return ConProductos(ctx, Id) || ConCuentasAbiertas(ctx, Id); });
}

QString TProveedores::Consulta(const Connection& cnn, const QString& nombre) {
    const QString campos = QStringLiteral(
        "SELECT Id, Nombre, Dias_Credito, Telefono, Correo, Direccion, Estado, Ciudad, Contacto_Nombre, "
        "Contacto_Telefono, Contacto_Celular FROM Tbl_App_Proveedores");
    if (nombre.isEmpty())
        return campos;
    // "maria" finds "María": case and accents aside.
    return campos + QStringLiteral(" WHERE ") +
           cnn.dialect().likeIgnoringAccents(QStringLiteral("Nombre"), QStringLiteral("nombre"));
}

QVariantMap TProveedores::Parametros(const QString& nombre) {
    if (nombre.isEmpty())
        return {};
    return {{QStringLiteral("nombre"), likePattern(nombre, true)}};
}

QList<QSqlRecord> TProveedores::Filas(TContexto& ctx, const QString& nombre) {
    return rows(ctx.cnn, Consulta(ctx.cnn, nombre), Parametros(nombre));
}
