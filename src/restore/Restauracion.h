#pragma once

// One restore run without its window: the checks before anything changes, the backup of the
// main database, the selected groups in the order of the source's kind, and the log.
// A new group needs no change here beyond its entry in the group table of Restauracion.cpp
// (already there for every group of GruposRestauracion.h).

#include "platform/db/Connection.h"
#include "restore/GruposRestauracion.h"

#include <QList>
#include <QString>
#include <vector>

class TContexto;

struct TOpcionesRestauracion {
    TTipoFuente tipo = TTipoFuente::Version6;
    QList<TGrupo> grupos;    // the toggles that are on; General runs whatever this says
    QString carpetaBitacora; // where the log file goes
    bool respaldar = true;
};

enum class TFinRestauracion { Terminada, Cancelada };

// The schema version the source keeps in setting 12; empty when the row is missing.
QString VersionFuente(const TFuenteRestauracion& fuente);
bool VersionAceptada(const QString& version);

// The group's method name, as the log's group lines give it ("ImportarClientes").
QString MetodoGrupo(TGrupo grupo);
int PesoGrupo(TGrupo grupo);
// The groups that run, in the order of the source's kind: General first, then those chosen.
// The sibling edition has no production group.
std::vector<TGrupo> GruposEnOrden(TTipoFuente tipo, const QList<TGrupo>& elegidos);
int MaximoMedidor(TTipoFuente tipo, const QList<TGrupo>& elegidos);
std::vector<TTablaCopia> TablasDeGrupo(TGrupo grupo, TTipoFuente tipo);

class TRestauracion {
public:
    TRestauracion(TContexto& ctx, const TFuenteRestauracion& fuente, TOpcionesRestauracion opciones,
                  TAvanceRestauracion& avance);

    TCorridaRestauracion& Corrida() { return corrida_; }
    const TBitacoraRestauracion& Bitacora() const { return bitacora_; }
    // Where the main database was copied before the first delete; empty before that.
    const platform::db::Target& Respaldo() const { return respaldo_; }

    // Every source table, lookup table, target table and counter row the run needs is there and
    // the log can be written; else throws TErrorRestauracion naming what is missing. Changes nothing.
    void Comprobar();
    // Checks, backs up, runs the groups and saves the log. A failure outside a row throws
    // (TErrorRestauracion or platform::db::DbError): the table in progress is rolled back, the
    // tables finished before it stay restored, and the backup holds the database as it was.
    TFinRestauracion Ejecutar();
    // Whether the run replaced any table, wholly or up to a cancel or a failure.
    bool Restauro() const { return !corrida_.Restauradas.isEmpty(); }

private:
    void soltarApuntadores(const std::vector<const TTablaCopia*>& tablas);

    TOpcionesRestauracion opciones_;
    TBitacoraRestauracion bitacora_;
    TCorridaRestauracion corrida_;
    platform::db::Target respaldo_;
};
