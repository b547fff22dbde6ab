#include "products/UnidadesSAT.h"

#include "platform/db/Sql.h"
#include "shell/ModeloFilas.h"

void TUnidadesSAT::Buscar(platform::db::Connection& ane, const QString& texto, TModeloFilas& modelo) {
    modelo.Cargar(ane,
                  QStringLiteral("SELECT * FROM Tbl_SAT_Unidades WHERE Nombre ") + ane.dialect().ilike() +
                      QStringLiteral(" :nombre ESCAPE '\\' ORDER BY Nombre, ClaveUnidad"),
                  {{QStringLiteral("nombre"), platform::db::likePattern(texto, true)}});
}
