#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

// The next Id of a catalogue or document kind from its row of Tbl_App_Consecutivos2: the number
// taken is the row's Consecutivo and the row keeps it + 1, in one statement, so two
// workstations never draw the same number. Call it inside the transaction that stores the
// record, so a failed store gives the number back.
qint64 SiguienteConsecutivo(platform::db::Connection& cnn, int Id);

// Queues a change for the cloud copy of the database (Tbl_Web_Acciones): `Accion` "B" for a
// deletion; the row stays with `Status` "N" until the synchroniser takes it.
void RegistrarAccionWeb(platform::db::Connection& cnn, const QString& Tabla, const QString& Accion,
                        const QVariant& Registro, const QString& Status = QStringLiteral("N"));
