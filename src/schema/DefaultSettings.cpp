#include "schema/DefaultRows.h"

namespace schema {

void insertDefaultSettings(platform::db::Connection&, Database) {}

} // namespace schema
