#pragma once

#include "platform/db/Sql.h"

#include <QList>
#include <QString>

// A row of a lookup list as a window shows it: the key it stands for and the text the user reads.
struct TElementoId {
    qint64 Id = 0;
    QString Nombre;
};
using TListaIds = QList<TElementoId>;

// The rows of a statement whose first column is the key and whose second is the text.
TListaIds LeeListaIds(platform::db::Connection& cnn, const QString& sql,
                      const platform::db::Params& params = {});
