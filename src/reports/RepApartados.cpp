#include "reports/RepApartados.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

using namespace reportes;

void DatosApartados(TContexto& ctx, const TFiltroApartados& f, platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_KardexApartados")},
                       {QStringLiteral("B"), QStringLiteral("Tbl_App_SaldosApartados")}});
    // The customer's columns come from one join; a layaway without customer leaves them empty.
    const struct {
        // First the customer table's column, then the name it carries in the dataset. Renaming the
        // second changes what the report layout has to ask for.
        const char* columna;
        const char* nombre;
    } cliente[] = {{"Id", "IdCliente"},
                   {"Nombre", "NomCliente"},
                   {"Correo", "CorreoCliente"},
                   {"Telefono", "TelCliente"},
                   {"RazonSocial", "RazCliente"},
                   {"RFC", "RFCCliente"},
                   {"Direccion", "DirCliente"},
                   {"Colonia", "ColCliente"},
                   {"Ciudad", "CiuCliente"},
                   {"Estado", "EstCliente"},
                   {"CP", "CPCliente"},
                   {"Credito", "CredCliente"},
                   {"LimiteCredito", "LimCredCliente"},
                   {"DiasCredito", "DiasCredCliente"},
                   {"Numeroext", "NumExtCliente"},
                   {"Numeroint", "NumIntCliente"},
                   {"Localidad", "LocCliente"}};
    // "Id" becomes I.Id under the name IdCliente, which keeps it apart from the Id columns of the
    // lines and layaways.
    for (const auto& k : cliente)
        c.Agregar(QStringLiteral("I.") + QString::fromLatin1(k.columna), QString::fromLatin1(k.nombre));
    // Only the reference is turned from null into an empty text; the other customer columns stay
    // null without a customer. The family name takes two nested lookups: the line's code finds the
    // product's family, and that finds the family's name.
    c.Agregar(QStringLiteral("COALESCE(I.Referencia, '')"), QStringLiteral("RefCliente"))
        .Agregar(QStringLiteral("I.TipoDePagoPlazos"), QStringLiteral("TippagCliente"))
        .Agregar(QStringLiteral("I.Descuento"), QStringLiteral("DescCliente"))
        .Agregar(QStringLiteral("I.Categoria"), QStringLiteral("CatCliente"))
        .Agregar(QStringLiteral("I.Vendedor"), QStringLiteral("VenCliente"))
        .Agregar(QStringLiteral("I.Precio"), QStringLiteral("PrecCliente"))
        .Agregar(Buscado(QStringLiteral("Tbl_App_Usuarios"), QStringLiteral("Nombre"),
                         QStringLiteral("B.Usuario")),
                 QStringLiteral("NomUsuario"))
        .Agregar(Buscado(QStringLiteral("Tbl_App_Familias"), QStringLiteral("Nombre"),
                         Buscado(QStringLiteral("Tbl_App_Productos"), QStringLiteral("Familia"),
                                 QStringLiteral("A.Codigo"))),
                 QStringLiteral("NomFamilia"));
    // A line whose layaway is gone still counts by its own date, never by a due date.
    const QString fecha = f.PorVencimiento ? QStringLiteral("B.FechaVencimiento") : QStringLiteral("A.Fecha");
    // Left joins keep a line whose layaway or customer is absent. In the ordering, -1 stands for
    // no customer, which gathers those lines in one block instead of leaving the place of nulls to
    // the database. Within a customer, the layaway and then the line Id keep the lines of one
    // layaway together in a stable order.
    datos.setDataset(
        QStringLiteral("DSApartados"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_KardexApartados A LEFT JOIN Tbl_App_SaldosApartados B "
                                   "ON A.Saldo = B.Id LEFT JOIN Tbl_App_Clientes I ON I.Id = "
                                   "B.Cliente WHERE ") +
                        fecha +
                        QStringLiteral(" BETWEEN :fecha1 AND :fecha2 ORDER BY COALESCE(B.Cliente, -1), "
                                       "A.Saldo, A.Id"),
                    ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta))));
}
