/*
 * Fills a list with the units whose name contains the typed text, accents ignored; the query runs
 * inside the model's Cargar, on the CnnAne connection, and ClaveUnidad orders units of equal name.
 */
#include "products/UnidadesSAT.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/ModeloFilas.h"

void TUnidadesSAT::Buscar(TContexto& ctx, const QString& texto, TModeloFilas& modelo) {
    platform::db::Connection& ane = ctx.CnnAne;
    modelo.Cargar([&] {
        return platform::db::rows(
            ane,
            QStringLiteral("SELECT * FROM Tbl_SAT_Unidades WHERE ") +
                ane.dialect().likeIgnoringAccents(QStringLiteral("Nombre"), QStringLiteral("nombre")) +
                QStringLiteral(" ORDER BY Nombre, ClaveUnidad"),
            {{QStringLiteral("nombre"), platform::db::likePattern(texto, true)}});
    });
}
