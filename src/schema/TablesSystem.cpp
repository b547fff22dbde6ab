#include "schema/Tables.h"

namespace schema {

const char* tablesSystem() {
    return R"(
table Tbl_App_Configuracion main cfg
  Id autoid
  Nombre text(50)
  Valor text(250)

-- Named settings; the unique key lets a save be one insert-or-update.
table Tbl_App_ConfiguracionV3 main cfg
  Nombre text(255)
  Valor text(255)
  unique Nombre

table tbl_app_ConfiguracionV2 main
  Id int key
  Dato1 text(255)
  Dato2 text(255)
  Dato3 text(255)
  Dato4 text(255)
  Dato5 text(255)
  Dato6 text(255)
  Dato7 text(255)
  Dato8 text(255)
  Dato9 text(255)
  Dato10 text(255)
  Dato11 text(255)
  Dato12 text(255)
  Dato13 text(255)
  Dato14 text(255)
  Dato15 text(255)
  Dato16 text(255)
  Dato17 text(255)
  Dato18 text(255)
  Dato19 text(255)
  Dato20 text(255)

table tbl_app_ConfAvisos main
  Id int key
  Dato1 text(255)
  Dato2 text(255)
  Dato3 text(255)
  Dato4 text(255)
  Dato5 text(255)
  Dato6 text(255)
  Dato7 text(255)
  Dato8 text(255)
  Dato9 text(255)
  Dato10 text(255)
  Dato11 text(255)
  Dato12 text(255)
  Dato13 text(255)
  Dato14 text(255)
  Dato15 text(255)
  Dato16 text(255)
  Dato17 text(255)
  Dato18 text(255)
  Dato19 text(255)
  Dato20 text(255)

table Tbl_App_ConfAvisosUsuarios main
  Id autoid
  Aviso int
  Usuario int
  unique Aviso, Usuario
)";
}

} // namespace schema
