#include "schema/DefaultRows.h"

namespace schema {

void insertDefaultSystemRows(platform::db::Connection&, Database) {}

} // namespace schema
