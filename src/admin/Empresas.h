#pragma once

#include "shell/Login.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>

class TContexto;

namespace platform::db {
class Connection;
}

// The companies run side by side from one installation, and the branches of the open one.
namespace Empresas {

// A company name becomes part of file and database names: ASCII letters and digits only, at
// most kLargoNombre of them.
inline constexpr int kLargoNombre = 30;
bool NombreValido(const QString& nombre);

enum class TCreacion {
    Creada,
    NombreVacio,    // nothing typed
    NombreInvalido, // something other than letters and digits
    YaExiste,       // an entry or a database of that name is already there
    EnCreacion,     // another workstation is making a company of that name right now
    FalloCopia,     // a database could not be copied, checked or trimmed: nothing is left
};

struct TResultadoCreacion {
    TCreacion estado = TCreacion::Creada;
    QString detalle; // the failure's text for FalloCopia
};

// Creates company `nombre` from the principal company's three databases: each is copied and
// checked, the copies are trimmed of the documents (unless `copiarOperacion`) and of the
// catalogues (unless `copiarCatalogos`, which keeps the products with their stock at 0), and
// only then the entry, added first without its database name, is completed. The name is claimed
// for the whole creation, so two workstations never make it together; what a creation whose
// process died left (an entry without its database name, its databases) is replaced. Any
// failure removes what this creation made, and nothing of anybody else's. `alMarcar` hears
// each step ("Entrada", "Copia", "Recorte") as it is passed: a test seam.
TResultadoCreacion CrearEmpresa(TContexto& ctx, const QString& nombre, bool copiarOperacion,
                                bool copiarCatalogos, const std::function<void(const char*)>& alMarcar = {});

// The list as the companies window shows it, by Id.
QList<TEmpresa> Lista(TContexto& ctx);
// Deletes an entry (its databases stay); false for the principal company, Id 1.
bool BorrarEmpresa(TContexto& ctx, int id);
// Stores the two options of a company; false for the principal company, Id 1.
bool GuardarOpciones(TContexto& ctx, int id, bool sincronizar, bool configuracionSeparada);

struct TSucursal {
    int Id = 0;
    QString Sucursal;
};
QList<TSucursal> Sucursales(platform::db::Connection& cnn);
// The branches grid's statement.
QString ConsultaSucursales();
QList<QSqlRecord> FilasSucursales(TContexto& ctx);
// Id 0 appends; returns the Id stored.
int GuardarSucursal(TContexto& ctx, int id, const QString& sucursal);
void BorrarSucursal(TContexto& ctx, int id);

} // namespace Empresas
