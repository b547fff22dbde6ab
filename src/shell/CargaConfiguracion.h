#pragma once

class TContexto;

// Loads the shared settings (Tbl_App_Configuracion over cnn) into the context's Conf fields.
// Row by row: a value that does not convert keeps the field's value, is logged, and the load
// goes on.
void CargarConf(TContexto& ctx);
// Loads the workstation's settings (the same table over cnn2).
void CargarConfLocal(TContexto& ctx);
