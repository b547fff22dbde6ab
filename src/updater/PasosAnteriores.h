#pragma once

#include "updater/Pasos.h"

#include <QString>
#include <span>

namespace actualizador {

// The update steps of the schema versions before 8.1. A new installation starts at today's
// schema and older databases are compared with it, so the run does not call these; they are kept
// so that how the schema grew can be read and replayed. Every step is idempotent: it creates
// what is missing and inserts only what is absent, so a forced run ("6.0") changes nothing twice.

// What the earlier steps take from the update package besides the run's context.
struct FuentesAnteriores {
    QString carpetaPaquete;                        // the package's "Archivos" folder
    platform::db::Connection* plantilla = nullptr; // the package's database holding the SAT catalogues
    platform::db::Connection* cnnAne = nullptr;    // the company's Ane database, where the catalogues live
};

using PasoAnterior = void (*)(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);

void Act_6_1(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_1_2(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_1_3(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_1_4(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_1_8(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_2(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_2_1(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_2_2(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_2_3(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_3(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_3_1(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_6_4(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_4(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_1(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_2(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_3(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_4(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_6(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_7(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_8(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);
void Act_7_5_9(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);

struct PasoVersion {
    const char* version;
    PasoAnterior paso;
};

// Every earlier step with its version, oldest first.
std::span<const PasoVersion> PasosAnteriores();

// Runs every earlier step in order on one database set.
void LlamarActualizacionesAnteriores(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes);

// Change notes of the versions 6.1 to 7.6; each adds its notes only when `versionSistema` is older.
using ProveedorDescripciones = void (*)(const QString& versionSistema, const DescAdd& descAdd);

struct DescripcionVersion {
    const char* version;
    ProveedorDescripciones proveedor;
};

// Every earlier version's notes provider, newest first, as the welcome page lists them.
std::span<const DescripcionVersion> DescripcionesAnteriores();

// The notes of every earlier version newer than `versionSistema`, newest first.
void MostrarDescripcionesAnteriores(const QString& versionSistema, const DescAdd& descAdd);

} // namespace actualizador
