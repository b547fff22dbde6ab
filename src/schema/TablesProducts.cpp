#include "schema/Tables.h"

namespace schema {

const char* tablesProducts() {
    return R"(
)";
}

} // namespace schema
