#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class TContexto;

// A notice of the maker as its service gives it.
struct TAvisoQUVO {
    QString Titulo, Resumen, Mensaje;
    int IdAviso = 0;
};

// The workstation's named settings of the maker's notices service: its https address and the
// key sent as X-API-KEY. Without both the notices are not fetched.
inline const QString kConfUrlAvisosQUVO = QStringLiteral("URLAvisosQUVO");
inline const QString kConfLlaveAvisosQUVO = QStringLiteral("LlaveAvisosQUVO");

// The request's body: the four members in their fixed order, the installation's key escaped
// as a JSON string.
QByteArray CuerpoAvisosQUVO(const QString& llave, int idUltimoAviso);
// The notices of an answer; nullopt when it is not a JSON object with an "avisos" array.
std::optional<QList<TAvisoQUVO>> LeerAvisosQUVO(const QByteArray& respuesta);

// Asks the maker's service for every company's new notices and stores each one once per user
// of the company, unread. A company that fails (missing databases, no network, an answer that
// is not ours) is logged and skipped; the others are still served. `red` names the
// certificates to trust (tests); the read time-out is always 15 seconds.
void AvisosQUVO(TContexto& ctx, platform::net::HttpSettings red = {});
