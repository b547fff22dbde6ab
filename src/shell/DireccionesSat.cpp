#include "shell/DireccionesSat.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

using namespace platform::db;

namespace {

QList<TClaveNombre> pares(Connection& cnn, const QString& sql, const Params& p = {}) {
    QList<TClaveNombre> r;
    for (const QSqlRecord& f : rows(cnn, sql, p))
        r.append({text(f.value(0)), text(f.value(1))});
    return r;
}

QStringList textos(Connection& cnn, const QString& sql, const Params& p) {
    QStringList r;
    for (const QSqlRecord& f : rows(cnn, sql, p))
        r << text(f.value(0));
    return r;
}

} // namespace

QList<TClaveNombre> PaisesSat(TContexto& ctx) {
    return PaisesSat(ctx.CnnAne);
}

QList<TClaveNombre> EstadosSat(TContexto& ctx, const QString& pais) {
    return EstadosSat(ctx.CnnAne, pais);
}

QList<TClaveNombre> MunicipiosSat(TContexto& ctx, const QString& estado) {
    return MunicipiosSat(ctx.CnnAne, estado);
}

QStringList LocalidadesSat(TContexto& ctx, const QString& estado) {
    return LocalidadesSat(ctx.CnnAne, estado);
}

QStringList ColoniasSat(TContexto& ctx, const QString& codigoPostal) {
    return ColoniasSat(ctx.CnnAne, codigoPostal);
}

QList<TClaveNombre> PaisesSat(Connection& cnn) {
    return pares(cnn, QStringLiteral("SELECT Codigo, Pais FROM tbl_App_Paises ORDER BY Pais"));
}

QList<TClaveNombre> EstadosSat(Connection& cnn, const QString& pais) {
    if (pais.isEmpty())
        return pares(
            cnn, QStringLiteral("SELECT c_Estado, NombreEstado FROM Tbl_SAT_Estados ORDER BY NombreEstado"));
    return pares(cnn,
                 QStringLiteral("SELECT c_Estado, NombreEstado FROM Tbl_SAT_Estados WHERE c_Pais = :pais "
                                "ORDER BY NombreEstado"),
                 {{QStringLiteral("pais"), pais}});
}

QList<TClaveNombre> MunicipiosSat(Connection& cnn, const QString& estado) {
    if (estado.isEmpty())
        return pares(cnn, QStringLiteral(
                              "SELECT ClaveUnica, Descripcion FROM Tbl_SAT_Municipios ORDER BY Descripcion"));
    return pares(
        cnn,
        QStringLiteral("SELECT ClaveUnica, Descripcion FROM Tbl_SAT_Municipios WHERE c_Estado = :estado "
                       "ORDER BY Descripcion"),
        {{QStringLiteral("estado"), estado}});
}

QStringList LocalidadesSat(Connection& cnn, const QString& estado) {
    return textos(cnn,
                  QStringLiteral("SELECT c_Descripcion FROM Tbl_SAT_Localidades WHERE c_Estado = :estado "
                                 "ORDER BY c_Descripcion"),
                  {{QStringLiteral("estado"), estado}});
}

QStringList ColoniasSat(Connection& cnn, const QString& codigoPostal) {
    return textos(
        cnn, QStringLiteral("SELECT Nombre FROM Tbl_SAT_Colonias WHERE c_CodigoPostal = :cp ORDER BY Nombre"),
        {{QStringLiteral("cp"), codigoPostal}});
}

const QStringList& EstadosMexico() {
    static const QStringList l{QStringLiteral("Aguascalientes"),
                               QStringLiteral("Baja California"),
                               QStringLiteral("Baja California Sur"),
                               QStringLiteral("Campeche"),
                               QStringLiteral("Chiapas"),
                               QStringLiteral("Chihuahua"),
                               QStringLiteral("Ciudad de México"),
                               QStringLiteral("Coahuila"),
                               QStringLiteral("Colima"),
                               QStringLiteral("Durango"),
                               QStringLiteral("Estado de México"),
                               QStringLiteral("Guanajuato"),
                               QStringLiteral("Guerrero"),
                               QStringLiteral("Hidalgo"),
                               QStringLiteral("Jalisco"),
                               QStringLiteral("Michoacán"),
                               QStringLiteral("Morelos"),
                               QStringLiteral("Nayarit"),
                               QStringLiteral("Nuevo León"),
                               QStringLiteral("Oaxaca"),
                               QStringLiteral("Puebla"),
                               QStringLiteral("Querétaro"),
                               QStringLiteral("Quintana Roo"),
                               QStringLiteral("San Luis Potosí"),
                               QStringLiteral("Sinaloa"),
                               QStringLiteral("Sonora"),
                               QStringLiteral("Tabasco"),
                               QStringLiteral("Tamaulipas"),
                               QStringLiteral("Tlaxcala"),
                               QStringLiteral("Veracruz"),
                               QStringLiteral("Yucatán"),
                               QStringLiteral("Zacatecas")};
    return l;
}
