#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TContexto;

namespace platform::db {
class Connection;
}
class TContexto;

// One entry of an address catalogue: its key and the name shown.
struct TClaveNombre {
    QString Clave, Nombre;
};

// The address catalogues of the "Ane" database, every value bound. An empty key lists all.
QList<TClaveNombre> PaisesSat(platform::db::Connection& cnn);
QList<TClaveNombre> EstadosSat(platform::db::Connection& cnn, const QString& pais);
QList<TClaveNombre> MunicipiosSat(platform::db::Connection& cnn, const QString& estado);
QStringList LocalidadesSat(platform::db::Connection& cnn, const QString& estado);
QStringList ColoniasSat(platform::db::Connection& cnn, const QString& codigoPostal);
// The same, read from the context's "Ane" database.
QList<TClaveNombre> PaisesSat(TContexto& ctx);
QList<TClaveNombre> EstadosSat(TContexto& ctx, const QString& pais);
QList<TClaveNombre> MunicipiosSat(TContexto& ctx, const QString& estado);
QStringList LocalidadesSat(TContexto& ctx, const QString& estado);
QStringList ColoniasSat(TContexto& ctx, const QString& codigoPostal);

// The 32 states of the branch's address list.
const QStringList& EstadosMexico();
