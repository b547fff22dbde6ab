/*
 * Lists users' Ids and names through LeeListaIds; Id settles equal login names.
 */
#include "shell/UsuariosAvisos.h"

#include "shell/Contexto.h"

TListaIds UsuariosParaAvisos(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Nombre FROM tbl_app_usuarios ORDER BY Usuario, Id"));
}
