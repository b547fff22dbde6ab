#pragma once

#include <initializer_list>
#include <string>

// What the table sources of several areas share; defined with the sales tables.

namespace schema {

// A table's source: its head line followed by the column blocks it repeats from another table.
std::string table(const char* head, std::initializer_list<const char*> blocks);

// Stock logs of cancellations, returns and exchanges share the first columns of a sale line.
extern const char* const kKardexInvColumns;

} // namespace schema
