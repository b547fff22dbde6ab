#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QVariantList>

namespace platform::db {

// execCount with the values beside their names, in one order: for statements built in code with
// many placeholders, which a map would sort and look up name by name.
int execCountBound(Connection& cnn, const QString& sql, const QStringList& names, const QVariantList& values);

} // namespace platform::db
