#include "schema/DefaultRows.h"

namespace schema {

void insertDefaultProductsRows(platform::db::Connection&, Database) {}

} // namespace schema
