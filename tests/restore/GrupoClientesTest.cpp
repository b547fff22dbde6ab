/*
 * Checks what restoring the customers group does to a target that already holds a customer, an
 * extra datum and a category. Each test fills the source first, calls restaurar once and then
 * reads the target through the inherited query helpers. The two tests differ in the kind of
 * source, which decides the tables read, the way columns are mapped and the target rows left
 * alone.
 */
#include "RestauracionPrueba.h"
#include "platform/db/Sql.h"

using namespace prueba;

class GrupoClientes : public RestauracionPrueba {
protected:
    // The base set-up comes first, as the inserts need the target it prepares. Customer 50 and
    // category 8 are in neither source, so finding them or not after a run shows whether their
    // table was replaced.
    void SetUp() override {
        RestauracionPrueba::SetUp();
        sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, Precio) VALUES (50, 'Actual', 3)"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_ClientesDatosExtras (Dato, Cliente, Campo) VALUES ('x', 50, 'C1')"));
        sql(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (8, 'Actual')"));
    }
};

TEST_P(GrupoClientes, AVersion6SourceReplacesCustomersAndTheirCataloguesWithCounters) {
    fuente->configuracion({{12, "6.4"}});
    // The empty tables come before the rows, since filas does not create a table. The general
    // group is included because a version-6 run restores its tables even when only customers are
    // asked for.
    fuente->vacias(static_cast<int>(TGrupo::General), static_cast<int>(TTipoFuente::Version6));
    fuente->vacias(static_cast<int>(TGrupo::Clientes), static_cast<int>(TTipoFuente::Version6));
    fuente->filas(QStringLiteral("Tbl_App_ClientesDatosExtras"), {"Id", "Dato", "Cliente", "Campo"},
                  {{7, "RFC extra", 10, "Campo1"}});
    fuente->filas(QStringLiteral("Tbl_App_Descuentos"), {"Id", "Nombre", "Descuento"},
                  {{1, "Mayoreo", 10}, {2, "VIP", 15.5}});
    fuente->filas(QStringLiteral("Tbl_App_Vendedores"), {"Id", "Nombre"}, {{1, "Ana"}, {2, "Luis"}});
    // The rows arrive as 11, 3, 10, so the counter has to come from the highest Id and not from
    // the last row: 12, not 11.
    fuente->filas(QStringLiteral("Tbl_App_Clientes"),
                  {"Id", "Nombre", "Descuento", "Categoria", "Vendedor", "Credito"},
                  {{11, "Once", 2, QVariant(), 1, 0},
                   {3, "Tres", 1, QVariant(), 2, -1},
                   {10, "Diez", 2, QVariant(), 2, 0}});

    EXPECT_EQ(restaurar(TTipoFuente::Version6, {TGrupo::Clientes}), TFinRestauracion::Terminada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes ORDER BY Id")),
              QStringList({"Tres", "Diez", "Once"}));
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Clientes")), 12);
    // Counter 4 follows the discounts and 5 the sellers; both sources end at Id 2, so the next
    // number is 3.
    EXPECT_EQ(consecutivo(4), 3);
    EXPECT_EQ(consecutivo(5), 3);
    // An empty source leaves the categories empty and their counter as it was.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CategoriasClientes")).toInt(), 0);
    EXPECT_EQ(consecutivo(6), 1);
    EXPECT_EQ(columna(QStringLiteral("SELECT Cliente FROM Tbl_App_ClientesDatosExtras")), QStringList{"10"});
    EXPECT_EQ(valor(QStringLiteral("SELECT Vendedor FROM Tbl_App_Clientes WHERE Id = 11")).toInt(), 1);
    // Access stores true as -1, which has to arrive as a true boolean.
    EXPECT_EQ(valor(QStringLiteral("SELECT Credito FROM Tbl_App_Clientes WHERE Id = 3")).toBool(), true);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Descuento FROM Tbl_App_Descuentos WHERE Id = 2")).toDouble(), 15.5);
    for (const char* c :
         {"Importación de datos extras clientes", "Importación de descuentos", "Importación de vendedores",
          "Importación de categorías de clientes", "Importación de catálogo de clientes"}) {
        const TActividad* a = avance.actividad(QString::fromUtf8(c));
        ASSERT_TRUE(a) << c;
        EXPECT_EQ(a->comentarios, QStringLiteral("Terminado con 0 errores.")) << c;
    }
    // Eight steps for the general tables plus the five activities checked above.
    EXPECT_EQ(avance.posicion, 8 + 5);
    EXPECT_EQ(avance.maximo, 8 + 5);
    EXPECT_TRUE(corrida->Bitacora().Lineas().contains(QStringLiteral("//////--------ImportarClientes")));
}

// The sibling edition's customers come with other column names and the first price level; the
// extra data and the categories stay as they were.
TEST_P(GrupoClientes, ASiblingEditionSourceRenamesColumnsAndSetsTheFirstPrice) {
    // An empty list still creates the settings table, here without a version row.
    fuente->configuracion({});
    fuente->tabla(QStringLiteral("Tbl_App_Vendedores"), {"Id", "Nombre"}, {{4, "Ana"}});
    fuente->tabla(QStringLiteral("TblCat_Clientes"),
                  {"Id", "Nombre", "Email", "Telefono1", "NombreFiscal", "RFC", "Calle", "ColoniaFac",
                   "CiudadFac", "EstadoFac", "CPFac", "Credito", "Numero", "Numeroint", "Precio"},
                  {{5, "Cinco", "c@d.mx", "555", "Cinco SA", "XAXX010101000", "Reforma", "Centro", "León",
                    "Gto", "37000", 0, "12", "B", 4}});

    EXPECT_EQ(restaurar(TTipoFuente::Pelmora, {TGrupo::Clientes}), TFinRestauracion::Terminada);

    const auto fila = platform::db::rowValues(
        ctx->cnn,
        QStringLiteral("SELECT Id, Correo, Telefono, RazonSocial, Direccion, Colonia, Ciudad, Estado, CP, "
                       "Numeroext, Numeroint, Precio FROM Tbl_App_Clientes"));
    ASSERT_EQ(fila.size(), 1);
    QStringList textos;
    for (const QVariant& v : fila[0])
        textos << v.toString();
    // Numero arrives as Numeroext, and the source's price level 4 is replaced by 1.
    EXPECT_EQ(textos, QStringList({"5", "c@d.mx", "555", "Cinco SA", "Reforma", "Centro", "León", "Gto",
                                   "37000", "12", "B", "1"}));
    // Customer 5 and seller 4 move their counters to 6 and 5.
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Clientes")), 6);
    EXPECT_EQ(consecutivo(5), 5);
    EXPECT_EQ(columna(QStringLiteral("SELECT Cliente FROM Tbl_App_ClientesDatosExtras")), QStringList{"50"});
    EXPECT_EQ(columna(QStringLiteral("SELECT Nombre FROM Tbl_App_CategoriasClientes")),
              QStringList{"Actual"});
    // The silent variant writes no log.
    EXPECT_TRUE(corrida->Bitacora().Lineas().isEmpty());
}

QUVO_MOTORES(GrupoClientes);
