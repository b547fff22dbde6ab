#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TContexto;

// The small settings and catalogues the sales screen and the work orders read: the electronic
// wallet, the dollar's exchange rate, the marketing media, the instalment plans and the captions
// of the work orders' extra fields. Every setting is checked whole before anything is written,
// then written in one transaction, and only then copied into the context.
namespace ConfPequenas {

// The wallet's card layout as typed.
struct TMonedero {
    QString LonCod, LonIde, PosIde, Ide;
    static TMonedero DeContexto(const TContexto& ctx);
};
// False (nothing written, the context untouched) when a length or position is not a whole number.
bool GuardarMonedero(TContexto& ctx, const TMonedero& m);
void ActivarMonedero(TContexto& ctx, bool activo);

struct TEstadisticaMonedero {
    double Total = 0; // balance of the wallets holding money
    int Conteo = 0;   // how many they are
};
TEstadisticaMonedero EstadisticaMonedero(TContexto& ctx);
// The families' wallet percentages, by name: (Id, Nombre, PorcentajeMonedero).
QString ConsultaFamiliasMonedero();
QList<QSqlRecord> FamiliasMonedero(TContexto& ctx);
// False when `porcentaje` is no percentage from 0 to 100 (empty is 0).
bool GuardarPorcentajeFamilia(TContexto& ctx, int familia, const QString& porcentaje);
// Backs up the open company, then empties every wallet in one transaction. Throws
// ReinicioDatos::TRespaldoFallido when the backup cannot be made (nothing deleted).
platform::db::Target ResetearMonederos(TContexto& ctx, const QDateTime& momento);

// The exchange rate as stored.
QString TipoCambio(TContexto& ctx);
// Stores the rate typed in the box "Tipo de Cambio" when the one check takes it (more than zero, up to
// TipoCambioMaximo); otherwise writes nothing and returns the check's message.
QString GuardarTipoCambio(TContexto& ctx, const QString& texto);

void ForzarMercadotecnia(TContexto& ctx, bool forzar);

// The grids of the marketing media and the instalment plans: fields in lower case, Id 0 for a
// new row; the Id stored comes back.
QString ConsultaMercadotecnia();
QList<QSqlRecord> FilasMercadotecnia(TContexto& ctx);
qint64 GuardarMedio(TContexto& ctx, qint64 id, const QString& nombre);
void BorrarMedio(TContexto& ctx, qint64 id);
QString ConsultaPlazos();
QList<QSqlRecord> FilasPlazos(TContexto& ctx);
// Throws platform::db::DbError with the check's message for months, interest (a percentage) or down
// payment that are no number in range.
qint64 GuardarPlazo(TContexto& ctx, const QVariantMap& v);
void BorrarPlazo(TContexto& ctx, qint64 id);

// The captions of the work orders' first thirteen extra fields and how many they show (1 to 13).
inline constexpr int kCamposEditables = 13;
struct TCamposOrden {
    QStringList Campos; // kCamposEditables captions
    int CamposAMostrar = 1;
};
TCamposOrden LeerCamposOrden(TContexto& ctx);
// Fields 14 to 20 are left as they are. False when the count is out of range.
bool GuardarCamposOrden(TContexto& ctx, const TCamposOrden& c);

} // namespace ConfPequenas
