#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TContexto;

// One setting of Tbl_App_Configuracion, "" when absent.
QString LeeConfiguracionId(TContexto& ctx, int id);
// Several in one statement, in the order of `ids`.
QStringList LeeConfiguracionIds(TContexto& ctx, const QList<int>& ids);

// One setting of Tbl_App_Configuracion, written at once (the invoice path, TLS, "Pedir al
// facturar").
void GuardaConfiguracionId(TContexto& ctx, int id, const QString& valor);
