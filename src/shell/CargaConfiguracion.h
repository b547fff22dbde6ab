#pragma once

#include <QList>
#include <QString>
#include <optional>

class TContexto;
struct TConfCampos;

// Loads the shared settings (Tbl_App_Configuracion over cnn) into the context's Conf fields.
// Row by row: a value that does not convert keeps the field's value, is logged, and the load
// goes on.
void CargarConf(TContexto& ctx);
// Loads the workstation's settings (the same table over cnn2).
void CargarConfLocal(TContexto& ctx);

// The Ids each loading reads. A new installation holds one row for each, since the settings
// window only updates rows that exist.
QList<int> IdsConfCompartida();
QList<int> IdsConfLocal();

// The text a setting's field holds, written as the table stores it; nullopt for an Id the
// loading of that copy (local: the workstation's) does not read.
std::optional<QString> TextoConf(const TConfCampos& c, int id, bool local);
// Puts a stored text into its field by the loading's own rule; false when it does not convert.
bool AplicarConf(TConfCampos& c, int id, bool local, const QString& valor);
