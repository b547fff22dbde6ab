/*
 * Reads the customer catalogue and the follow-up of quotes, each as a single joined statement
 * built from the user's filter. The list helpers add their values to `params` while returning the
 * matching condition, so text and parameters have to travel together to the query.
 * CategoriasCatClientes supplies the Ids and names from which the catalogue's category filter can
 * be chosen.
 */
#include "reports/RepClientesCotizaciones.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

using platform::db::Params;
using platform::report::ReportData;
using namespace reportes;

TListaIds CategoriasCatClientes(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return LeeListaIds(cnn,
                       QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Nombre"));
}

void DatosCatClientes(TContexto& ctx, const TFiltroCatClientes& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    Params params;
    const TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Clientes")},
                             {QStringLiteral("B"), QStringLiteral("Tbl_App_CategoriasClientes")}});
    // B.Id follows B.Nombre in the order so that two categories with the same name do not mix
    // their customers. PorId changes only the order inside a category.
    datos.setDataset(
        QStringLiteral("DSCatClientes"),
        c.Consultar(
            cnn,
            QStringLiteral("FROM Tbl_App_Clientes A LEFT JOIN Tbl_App_CategoriasClientes B ON "
                           "A.Categoria = B.Id WHERE ") +
                EnLista(QStringLiteral("A.Categoria"), QStringLiteral("categoria"), f.Categorias, params) +
                QStringLiteral(" ORDER BY B.Nombre, B.Id, ") +
                (f.PorId ? QStringLiteral("A.Id") : QStringLiteral("A.Nombre, A.Id")),
            params));
}

void DatosSeguimientoCot(TContexto& ctx, const TFiltroSeguimientoCot& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    Params params;
    QString filtro = QStringLiteral(" WHERE ") +
                     EnListaTextos(QStringLiteral("A.Tipo"), QStringLiteral("tipo"), f.Estados, params);
    // No list at all means no condition, which also keeps quotes whose salesperson is null. A list
    // that is present always adds the condition.
    if (f.Vendedores)
        filtro += QStringLiteral(" AND ") +
                  EnLista(QStringLiteral("A.Vendedor"), QStringLiteral("vendedor"), *f.Vendedores, params);
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_SaldosCotizaciones")},
                       {QStringLiteral("B"), QStringLiteral("Tbl_App_ComentariosCot")}});
    // The salesperson and the customer come from the quote (A), but the user comes from the
    // comment (B), so NomUsuario says who wrote the comment, not who made the quote.
    c.Agregar(Buscado(QStringLiteral("Tbl_App_Vendedores"), QStringLiteral("Nombre"),
                      QStringLiteral("A.Vendedor")),
              QStringLiteral("NomVendedor"))
        .Agregar(Buscado(QStringLiteral("Tbl_App_Clientes"), QStringLiteral("Nombre"),
                         QStringLiteral("A.Cliente")),
                 QStringLiteral("NomCliente"))
        .Agregar(Buscado(QStringLiteral("Tbl_App_Usuarios"), QStringLiteral("Nombre"),
                         QStringLiteral("B.Usuario")),
                 QStringLiteral("NomUsuario"));
    // The join repeats the quote's columns for each comment: three comments give three rows, so a
    // total summed over rows would count that quote three times. A.Id ahead of B.Fecha keeps a
    // quote's comments together and in date order.
    datos.setDataset(
        QStringLiteral("DSRepSeguimiento"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_SaldosCotizaciones A LEFT JOIN Tbl_App_ComentariosCot B "
                                   "ON B.Cotizacion = A.Id") +
                        filtro + QStringLiteral(" ORDER BY ") + NulosPrimero(QStringLiteral("A.Vendedor")) +
                        QStringLiteral(", ") + NulosPrimero(QStringLiteral("A.Cliente")) +
                        QStringLiteral(", A.Tipo, A.Id, B.Fecha, B.Id"),
                    params));
}
