#pragma once

#include "platform/db/Connection.h"
#include "schema/Schema.h"

namespace schema {

// The rows of Tbl_App_Configuracion a new installation needs (main: the shared Ids; config:
// the workstation's Ids), each with a value its loader converts.
void insertDefaultSettings(platform::db::Connection& cnn, Database db);
// Company, administrator and rights, modules, counters, SAT catalogues and the other first rows.
void insertDefaultSystemRows(platform::db::Connection& cnn, Database db);
// The functions the global search offers (Tbl_App_Funciones), one per number it runs.
void insertSearchFunctions(platform::db::Connection& cnn);
// First rows of the goods tables.
void insertDefaultProductsRows(platform::db::Connection& cnn, Database db);
// First rows of the sales, customer and money tables.
void insertDefaultSalesRows(platform::db::Connection& cnn, Database db);

} // namespace schema
