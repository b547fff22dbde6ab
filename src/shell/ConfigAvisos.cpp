#include "shell/ConfigAvisos.h"

#include "platform/db/Sql.h"
#include "shell/ConfGeneral.h"
#include "shell/Redondeo.h"

#include <algorithm>

using namespace platform::db;

namespace {
const QString kNil = QStringLiteral("nil");
}

TConfigAvisos::TConfigAvisos(Connection& cnn, int registroId) : Id(registroId), cnn_(cnn) {
    Dato_.fill(kNil);
    QSqlQuery q =
        exec(cnn_, QStringLiteral("SELECT Usuario FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = :aviso"),
             {{QStringLiteral("aviso"), Id}});
    while (q.next())
        Usuarios << q.value(0).toInt();
}

QString TConfigAvisos::Dat(int n) {
    const QString col = grupos::columna(n);
    // "nil" marks a value not read yet; a stored "nil" is therefore read every time.
    if (Dato_[n - 1] == kNil) {
        const auto row = first(cnn_, "SELECT Id, " + col + " FROM tbl_app_ConfAvisos WHERE Id = :id",
                               {{QStringLiteral("id"), Id}});
        Dato_[n - 1] = row ? text(row->value(1)) : QString();
    }
    return Dato_[n - 1];
}

void TConfigAvisos::SetDat(int n, const QString& valor) {
    grupos::columna(n);
    Dato_[n - 1] = valor;
    grupos::escribir(cnn_, QStringLiteral("tbl_app_ConfAvisos"), Id, n, valor);
}

bool TConfigAvisos::RecibeAviso(int usuario) {
    if (usuario == UsuarioConsultado)
        return ResultadoUsuarioConsultado;
    UsuarioConsultado = usuario;
    ResultadoUsuarioConsultado =
        first(cnn_,
              QStringLiteral(
                  "SELECT Id FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = :aviso AND Usuario = :usuario"),
              {{QStringLiteral("aviso"), Id}, {QStringLiteral("usuario"), usuario}})
            .has_value();
    return ResultadoUsuarioConsultado;
}

void TConfigAvisos::GuardarConfUsuario(int usuario, bool recibeAviso) {
    UsuarioConsultado = usuario;
    ResultadoUsuarioConsultado = recibeAviso;
    const Params p{{QStringLiteral("aviso"), Id}, {QStringLiteral("usuario"), usuario}};
    if (recibeAviso)
        // A user already on the list is not added twice.
        exec(cnn_,
             QStringLiteral(
                 "INSERT INTO Tbl_App_ConfAvisosUsuarios (Aviso, Usuario) VALUES (:aviso, :usuario) "
                 "ON CONFLICT (Aviso, Usuario) DO NOTHING"),
             p);
    else
        exec(cnn_,
             QStringLiteral(
                 "DELETE FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = :aviso AND Usuario = :usuario"),
             p);
}

int IntervaloAvisosMs(const QString& cantidad, const QString& unidad, int minutosPorDefecto) {
    const int n = LeeEnteroCaja(cantidad).value_or(0);
    if (n <= 0)
        return minutosPorDefecto * 60 * 1000;
    // Capped so the product stays an int: a day is as slow as a poll needs to be.
    const qint64 ms = qint64(n) * (unidad == QLatin1String("Minutos") ? 60000 : 1000);
    return int(std::min<qint64>(ms, 24LL * 60 * 60 * 1000));
}
