#pragma once

#include "shell/ConfGeneral.h"
#include "shell/ConfigAvisos.h"

#include <QString>

class TContexto;

enum TTipoConfiguracion { QVLocal = 0, QVGlobal = 1 };

// The configuration object: the eight setting groups and the named settings of
// Tbl_App_ConfiguracionV3, local (workstation database) or global (company's main database).
class TSistema {
public:
    // The connections must be open: the notice groups load their recipients now.
    explicit TSistema(TContexto& ctx);

    TConfigAvisos ConfAvisosGeneral;
    TConfigAvisos ConfAvisosInventarios;
    TConfigAvisos ConfAvisosTraspasos;
    TConfigAvisos ConfAvisosCompras;
    TConfGeneral UltimaFechaDeInicio;
    TConfGeneral DecimalesSistema;
    TConfGeneral ConfPagoTarjetas;
    TConfGeneral ConfFacturacion33;

    // The stored value, or "" when the key was never saved.
    QString LeerConf(const QString& variable, TTipoConfiguracion tipo);
    void GuardarConf(const QString& variable, const QString& valor, TTipoConfiguracion tipo);

private:
    platform::db::Connection& conexion(TTipoConfiguracion tipo);
    TContexto& ctx_;
};
