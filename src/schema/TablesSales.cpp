#include "schema/Tables.h"

namespace schema {

const char* tablesSales() {
    return R"(
)";
}

} // namespace schema
