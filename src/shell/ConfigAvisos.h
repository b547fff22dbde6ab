#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <array>

// A notice setting group: twenty values of one row of tbl_app_ConfAvisos plus the users who
// receive that kind of notice (Tbl_App_ConfAvisosUsuarios).
class TConfigAvisos {
public:
    // Loads the recipients at once, so the connection must be open.
    TConfigAvisos(platform::db::Connection& cnn, int registroId);

    int Id;
    // The recipients as they were when the group was created.
    QList<int> Usuarios;

    QString Dat(int n);
    void SetDat(int n, const QString& valor);
    bool RecibeAviso(int usuario);
    void GuardarConfUsuario(int usuario, bool recibeAviso);

private:
    platform::db::Connection& cnn_;
    std::array<QString, 20> Dato_;
    int UsuarioConsultado = 0;
    bool ResultadoUsuarioConsultado = false;
};

// A notice polling interval in milliseconds from its two settings: a whole number and its unit
// ("Minutos" counts minutes, anything else seconds). An empty number gives `minutosPorDefecto`
// minutes, whatever the unit; a number that is not a whole one above 0 gives the same.
int IntervaloAvisosMs(const QString& cantidad, const QString& unidad, int minutosPorDefecto);
