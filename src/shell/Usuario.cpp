/*
 * Reads and writes per-user preference values in the database, loads a user's name, and checks a
 * typed password. SelUsuarioPorId fetches the name and rebuilds the option records; after that
 * each record works alone, querying a value when it is first asked for and keeping the answer in
 * memory. Both the reading and the saving path get their column name from columnaValor, which also
 * rejects a bad value number before the array is touched.
 */
#include "shell/Usuario.h"

#include "platform/core/Log.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <stdexcept>

using namespace platform::db;

// A slot that holds this text counts as unread, so ObtenerValor goes to the database for it.
const QString TUsuarioSettings::kNoLeido = QStringLiteral("nil");

namespace {

// Column names come from this fixed list, never from the caller's text.
QString columnaValor(int n) {
    // The same n also picks Valor_[n - 1], so this check guards the array as well: n = 3 gives
    // Valor3 and slot 2, while 0 or 11 throws.
    if (n < 1 || n > 10)
        throw std::out_of_range("preference value number out of range");
    return QStringLiteral("Valor") + QString::number(n);
}

} // namespace

// Only the address of the connection is kept, so the connection must outlive the record and its
// copies.
TUsuarioSettings::TUsuarioSettings(Connection& cnn, int UsuarioId, int RegistroId)
    : Id(RegistroId), Usuario(UsuarioId), cnn_(&cnn) {}

QString TUsuarioSettings::ObtenerValor(int n) {
    const QString columna = columnaValor(n);
    QString& v = Valor_[n - 1];
    // A default-built record has no connection and never queries.
    if (v == kNoLeido && cnn_) {
        const auto fila =
            first(*cnn_,
                  "SELECT " + columna +
                      " FROM tbl_app_personalizacion WHERE Opcion = :opcion AND Usuario = :usuario",
                  {{QStringLiteral("opcion"), Id}, {QStringLiteral("usuario"), Usuario}});
        // A missing row overwrites the marker too, so the absence is remembered and not queried
        // again.
        v = fila ? text(fila->value(0)) : QString();
    }
    return v;
}

void TUsuarioSettings::GuardarValor(int n, const QString& Valor) {
    const QString columna = columnaValor(n);
    Valor_[n - 1] = Valor;
    // Without a connection the value lives in memory only.
    if (!cnn_)
        return;
    const Params p{{QStringLiteral("usuario"), Usuario},
                   {QStringLiteral("opcion"), Id},
                   {QStringLiteral("valor"), Valor}};
    // Update first and append only when nothing was there: the row keeps its other values.
    enDocumento(*cnn_, [&] {
        // The row count decides the next step. For n = 4 only Valor4 is set here, and a count of 0
        // leads to the INSERT, where the unnamed columns take their table defaults.
        const int n1 = execCount(*cnn_,
                                 "UPDATE tbl_app_personalizacion SET " + columna +
                                     " = :valor WHERE Usuario = :usuario AND Opcion = :opcion",
                                 p);
        if (n1 == 0)
            exec(*cnn_,
                 "INSERT INTO tbl_app_personalizacion (Usuario, Opcion, " + columna +
                     ") VALUES (:usuario, :opcion, :valor)",
                 p);
    });
}

bool TUsuario::SelUsuarioPorId(int IdUsuario) {
    const auto fila = first(cnn_, QStringLiteral("SELECT Nombre FROM tbl_app_usuarios WHERE Id = :id"),
                            {{QStringLiteral("id"), IdUsuario}});
    // For an unknown Id the previous name and Id stay as they were.
    if (fila) {
        TU_UsuarioNombre = text(fila->value(0));
        TU_UsuarioId = IdUsuario;
    }
    // The loop number is also the option's Id in the table. Assigning a fresh record drops the
    // cached values, so they are read again for this user.
    for (int i = 1; i <= kOpciones; ++i)
        *Opcion(i) = TUsuarioSettings(cnn_, IdUsuario, i);
    return fila.has_value();
}

bool TUsuario::ComprobarPassword(TContexto& ctx, int id, const QString& guardado, const QString& tecleado) {
    platform::db::Connection& cnn = ctx.cnn;
    // The rewrite below needs the clear text, so it happens only after a match.
    if (!platform::verifyPassword(tecleado, guardado))
        return false;
    // A plain password, or a hash weaker than today's, is stored again as a new hash.
    if (platform::passwordNeedsRehash(guardado)) {
        try {
            // Only if nobody changed it meanwhile.
            execCount(
                cnn,
                QStringLiteral(
                    "UPDATE Tbl_App_Usuarios SET Password = :hash WHERE Id = :id AND Password = :antes"),
                {{QStringLiteral("hash"), platform::hashPassword(tecleado)},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("antes"), guardado}});
        } catch (const std::exception& e) {
            platform::logWarning(QStringLiteral("Usuario"), QString::fromUtf8(e.what()));
        }
    }
    return true;
}

TUsuarioSettings* TUsuario::Opcion(int n) {
    // Position fixes the stored option number: entry 1 is ConfRepVentas and entry 29 is
    // ConfMenuPreferencias. Inserting or reordering entries would attach saved rows to other
    // options; a new one belongs at the end, together with a larger kOpciones.
    TUsuarioSettings* const opciones[kOpciones] = {
        &ConfRepVentas,
        &ConfRepGanancias,
        &ConfRepGraficaVentas,
        &ConfRepVentasPorCliente,
        &ConfRepVentasContraCobranza,
        &ConfRepVentasPorVendedor,
        &ConfRepCorteCajaSimplificado,
        &ConfRepVentasProveedor,
        &ConfRepComVendedores,
        &ConfRepDetalleNotas,
        &ConfRepSeguimientoCot,
        &ConfRepCambios,
        &ConfRepRemisiones,
        &ConfRepDiario,
        &ConfRepApartados,
        &ConfRepTopVentas,
        &ConfRepVentasGananciasCobranza,
        &ConfRepDatosExtras,
        &ConfRepCompras,
        &ConfRepTraspasos,
        &ConfRepMermas,
        &ConfRepCaducidades,
        &ConfRepAjustesPorFecha,
        &ConfRepFlujoEfectivo,
        &ConfRepBalanceGeneral,
        &ConfRepSaldosClientes,
        &ConfRepPagosCreditos,
        &ConfRepSeguimientoCreditos,
        &ConfMenuPreferencias,
        &ConfPantallaVentasPreferencias,
        &ConfPantallaVentasPreferencias2,
        &ConfPantallaFacturacionPreferencias,
        &ConfPantallaBuscarOrdenesdeTrabajo,
        &ConfPantallaBuscarOrdenesdeTrabajo2,
        &ConfPantallaBuscarOrdenesdeTrabajo3,
    };
    return n >= 1 && n <= kOpciones ? opciones[n - 1] : nullptr;
}
