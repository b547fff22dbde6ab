/*
 * Reads the SAT classification and keys through ctx_.CnnAne and writes a chosen key onto products
 * through ctx_.cnn. The filter is narrowed from division to group to class: condicionesNivel turns
 * it into a WHERE text and fills the Params that must travel with that text, and nombresNivel runs
 * the query behind each list of level names. Claves uses the same conditions as a subquery to pick
 * key prefixes. The two bulk assignments do their updates inside enDocumentoCon and flag the rows
 * as not synchronised.
 */
#include "products/ClavesSAT.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/CatalogoProductos.h"
#include "shell/Contexto.h"

#include <QSet>

using namespace platform::db;

namespace {

// The classification's rows of the kind and of every level chosen down to `hasta` (0 division, 1
// group, 2 class). Column names are fixed here; the chosen names are bound.
QString condicionesNivel(const TFiltroClavesSAT& f, int hasta, Params& p) {
    // The kind is part of every condition, so the text is never empty and each level can be added
    // with a leading AND.
    QString sql = QStringLiteral("Tipo = :tipo");
    p.insert(QStringLiteral("tipo"), f.Tipo);
    const struct {
        const char* columna;
        const QString* valor;
    } niveles[] = {{"Division", &f.Division}, {"Grupo", &f.Grupo}, {"Clase", &f.Clase}};
    // With hasta 1 and a division and group chosen, the text is "Tipo = :tipo AND Division =
    // :division AND Grupo = :grupo", and a class in the filter is ignored. An empty level adds no
    // condition. The i < 3 test keeps a larger hasta inside the array.
    for (int i = 0; i <= hasta && i < 3; ++i) {
        if (niveles[i].valor->isEmpty())
            continue;
        const QString c = QString::fromLatin1(niveles[i].columna);
        sql += QStringLiteral(" AND ") + c + QStringLiteral(" = :") + c.toLower();
        p.insert(c.toLower(), *niveles[i].valor);
    }
    return sql;
}

// Grouping gives each name once, and the lowest code in its group gives it a single value to sort
// by; equal codes fall back to the name. columna, clave and donde are pasted into the SQL, so they
// must be built from fixed text, with user values only in p.
QStringList nombresNivel(Connection& ane, const char* columna, const char* clave, const QString& donde,
                         const Params& p) {
    const QString c = QString::fromLatin1(columna);
    QStringList nombres;
    for (const QVariantList& f :
         rowValues(ane,
                   QStringLiteral("SELECT ") + c + QStringLiteral(", MIN(") + QString::fromLatin1(clave) +
                       QStringLiteral(") AS Codigo FROM Tbl_SAT_Clasif_ClavesProductosYServicios WHERE ") +
                       donde + QStringLiteral(" GROUP BY ") + c + QStringLiteral(" ORDER BY Codigo, ") + c,
                   p))
        nombres << text(f.value(0));
    return nombres;
}

} // namespace

TClavesSAT::TClavesSAT(TContexto& ctx) : ctx_(ctx) {}

// Counts the keys other than the generic one, so an empty table answers true as well.
bool TClavesSAT::SoloClaveGenerica() {
    return scalar(ctx_.CnnAne,
                  QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ "
                                 "<> :generica"),
                  {{QStringLiteral("generica"), ClaveGenerica()}})
               .toInt() == 0;
}

QString TClavesSAT::AvisoSinCatalogo() {
    return QStringLiteral(
        "El catálogo de claves de productos y servicios del SAT no está cargado: solo tiene la clave "
        "genérica 01010101. Mientras no lo cargues, tus productos se facturan con esa clave y el IVA "
        "del 8 % de la región fronteriza no se aplica. Cárgalo con el libro de catálogos del SAT en "
        "Configuraciones, \"Configuración General\", \"Datos Generales\", \"Cargar catálogos del SAT\".");
}

QStringList TClavesSAT::Divisiones(const QString& tipo) {
    return nombresNivel(ctx_.CnnAne, "Division", "cve_division", QStringLiteral("Tipo = :tipo"),
                        {{QStringLiteral("tipo"), tipo}});
}

QStringList TClavesSAT::Grupos(const TFiltroClavesSAT& filtro) {
    if (filtro.Division.isEmpty())
        return {};
    Params p;
    // Level 0 stops at the division: a group already in the filter must not reduce the list to
    // itself.
    const QString donde = condicionesNivel(filtro, 0, p);
    return nombresNivel(ctx_.CnnAne, "Grupo", "cve_grupo", donde, p);
}

QStringList TClavesSAT::Clases(const TFiltroClavesSAT& filtro) {
    // Both upper levels are required because condicionesNivel skips an empty one, and the list
    // would then mix in classes of other groups.
    if (filtro.Division.isEmpty() || filtro.Grupo.isEmpty())
        return {};
    Params p;
    const QString donde = condicionesNivel(filtro, 1, p);
    return nombresNivel(ctx_.CnnAne, "Clase", "cve_clase", donde, p);
}

QList<TClaveSAT> TClavesSAT::Claves(const TFiltroClavesSAT& filtro) {
    // A key starts with the code of its division (2 digits), group (4) or class (6).
    const char* columna = "cve_division";
    int digitos = 2;
    // The deepest level is tested first, since a filter with a class normally has its group and
    // division filled in too.
    if (!filtro.Clase.isEmpty()) {
        columna = "cve_clase";
        digitos = 6;
    } else if (!filtro.Grupo.isEmpty()) {
        columna = "cve_grupo";
        digitos = 4;
    }
    Params p;
    const QString n = QString::number(digitos);
    // The subquery collects the code prefixes of the matching classification rows. With a class
    // chosen, key 12345678 is listed when 123456 is the start of some matching cve_clase; with
    // only a group, 1234 is enough.
    QString sql = QStringLiteral("SELECT 1 AS Orden, ClaveProdServ, Descripcion FROM "
                                 "Tbl_SAT_ClavesProductosYServicios WHERE substr(ClaveProdServ, 1, ") +
                  n + QStringLiteral(") IN (SELECT substr(") + QString::fromLatin1(columna) +
                  QStringLiteral(", 1, ") + n +
                  QStringLiteral(") FROM Tbl_SAT_Clasif_ClavesProductosYServicios WHERE ") +
                  condicionesNivel(filtro, 2, p) + ')';
    if (!filtro.Nombre.isEmpty()) {
        sql += QStringLiteral(" AND ") + ctx_.CnnAne.dialect().likeIgnoringAccents(
                                             QStringLiteral("Descripcion"), QStringLiteral("nombre"));
        p.insert(QStringLiteral("nombre"), likePattern(filtro.Nombre, true));
    }
    // The name condition is already inside sql, so it narrows only the second SELECT and the
    // generic key is listed whatever the name. Orden 0 sorts it ahead of the rest.
    if (filtro.Division.isEmpty() && filtro.Grupo.isEmpty() && filtro.Clase.isEmpty()) {
        sql = QStringLiteral("SELECT 0 AS Orden, ClaveProdServ, Descripcion FROM "
                             "Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :generica UNION ALL ") +
              sql;
        p.insert(QStringLiteral("generica"), ClaveGenerica());
    }
    sql += QStringLiteral(" ORDER BY Orden, ClaveProdServ");
    QList<TClaveSAT> claves;
    for (const QVariantList& f : rowValues(ctx_.CnnAne, sql, p))
        claves.push_back({text(f.value(1)), text(f.value(2))});
    return claves;
}

std::optional<TProductoClaveSAT> TClavesSAT::BuscaProducto(const QString& codigo) {
    const QString t = codigo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const int id = IdCandidato(t);
    // The CASE puts the Id match first, whatever its number: for code 25, product 25 wins over
    // product 7 with barcode 25, although 7 is the lower Id. Among matches by code alone, the
    // lowest Id is taken.
    const auto fila = firstValues(
        ctx_.cnn,
        QStringLiteral(
            "SELECT Id, Nombre FROM Tbl_App_Productos WHERE Id = :id OR CodigoDeBarras = :barras OR "
            "CodigoProveedor = :proveedor ORDER BY CASE WHEN Id = :id2 THEN 0 ELSE 1 END, Id LIMIT 1"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("barras"), t},
         {QStringLiteral("proveedor"), t},
         {QStringLiteral("id2"), id}});
    if (!fila)
        return std::nullopt;
    return TProductoClaveSAT{fila->value(0).toLongLong(), text(fila->value(1))};
}

int TClavesSAT::AsignarAFamilia(const QString& clave, qint64 familia) {
    // Without this test a blank key would overwrite the key of the whole family.
    if (clave.trimmed().isEmpty())
        return 0;
    return enDocumentoCon(ctx_.cnn, [&] {
        return execCount(
            ctx_.cnn,
            QStringLiteral("UPDATE Tbl_App_Productos SET ClaveSAT = :clave, Sincronizado = FALSE WHERE "
                           "Familia = :familia"),
            {{QStringLiteral("clave"), clave}, {QStringLiteral("familia"), familia}});
    });
}

int TClavesSAT::AsignarAProductos(const QString& clave, const QList<qint64>& ids) {
    if (clave.trimmed().isEmpty())
        return 0;
    return enDocumentoCon(ctx_.cnn, [&] {
        int cambiados = 0;
        // A repeated Id would be updated and counted again: for 5, 5, 9 the result is 2 when both
        // products exist. An Id without a product adds 0.
        QSet<qint64> hechos;
        for (const qint64 id : ids) {
            if (hechos.contains(id))
                continue;
            hechos.insert(id);
            cambiados += execCount(
                ctx_.cnn,
                QStringLiteral(
                    "UPDATE Tbl_App_Productos SET ClaveSAT = :clave, Sincronizado = FALSE WHERE Id = :id"),
                {{QStringLiteral("clave"), clave}, {QStringLiteral("id"), id}});
        }
        return cambiados;
    });
}
