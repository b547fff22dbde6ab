#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

// The rows of one table as the authority's catalogue files write them: one
// "INSERT INTO <table> VALUES('…','…');" per line, every value a quoted text. Other lines
// (the table's definition, the transaction around it) are skipped. Throws std::runtime_error
// on an INSERT line of another shape or with another number of values than `columns`.
QList<QStringList> parseCatalogueRows(const QString& sql, int columns);

// Adds to the Ane database the rows of the authority's unit, state, municipality and locality
// catalogues that it lacks, each catalogue in one transaction; rows already there, the shop's
// among them, are kept as they are. Gives the number of rows added.
int loadSatCatalogues(platform::db::Connection& cnn);

} // namespace schema
