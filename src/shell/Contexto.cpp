#include "shell/Contexto.h"

#include "platform/core/Log.h"
#include "shell/Permisos.h"
#include "shell/Sistema.h"

#include <QFileInfo>

TContexto::TContexto() = default;
TContexto::~TContexto() = default;

platform::db::Target TContexto::destinoBase(const QString& archivo) const {
    // Shops moved from the server edition keep "SQLServer" on line 2; both mean the server engine.
    if (TipoConn.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0 ||
        TipoConn.compare(QLatin1String("SQLServer"), Qt::CaseInsensitive) == 0)
        return platform::db::Target::postgres(PrefijoPostgres +
                                              QFileInfo(archivo).completeBaseName().toLower());
    // The folder is used exactly as written: a line 1 without its trailing separator runs
    // into the file name and the open fails, as it always has.
    return platform::db::Target::sqlite(RutaServer + archivo);
}

QString TContexto::rutaBaseConfiguracion() const {
    return RutaInstalacion + QStringLiteral("Compartido/QUVO_Tendalo.db");
}

void TContexto::EstablecerUsuario(int id, const QString& nombre) {
    auto usuario = std::make_unique<TUsuario>(cnn);
    usuario->SelUsuarioPorId(id);
    ConfUsuario = id;
    NombreUsuario = nombre;
    UsuarioActual = std::move(usuario);
}

bool TContexto::Activado(TModulo Modulo) {
    return TPermisos::Activado(cnn, ConfUsuario, Modulo);
}

namespace {

// Progress nobody is shown: closing, or a start without a splash window.
class TAvanceMudo final : public TAvanceInicio {
public:
    void Mensaje(const QString&) override {}
    void Punto() override {}
};

void ejecutarTareas(const std::vector<TTareaInicio>& tareas, TContexto& ctx, TAvanceInicio* avance) {
    TAvanceMudo mudo;
    for (const TTareaInicio& tarea : tareas) {
        try {
            tarea.ejecutar(ctx, avance ? *avance : mudo);
        } catch (const platform::db::DbError& e) {
            // Not worth refusing to start or to close over; the next time tries again.
            platform::logWarning(tarea.nombre, e.message());
        }
    }
}

} // namespace

void TContexto::EjecutarTareasInicio(TAvanceInicio* avance) {
    ejecutarTareas(TareasInicio, *this, avance);
}

void TContexto::EjecutarTareasAlCerrar() {
    ejecutarTareas(TareasAlCerrar, *this, nullptr);
}
