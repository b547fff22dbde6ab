#include "schema/DefaultRows.h"

namespace schema {

void insertDefaultSalesRows(platform::db::Connection&, Database) {}

} // namespace schema
