#include "shell/UsuariosAvisos.h"

TListaIds UsuariosParaAvisos(platform::db::Connection& cnn) {
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Nombre FROM tbl_app_usuarios ORDER BY Usuario, Id"));
}
