#pragma once

#include <QList>

class TContexto;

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
