/*
 * Checks the customer catalogue by category and the follow-up report of quotes with their
 * comments. Both tests load the same stored data, run a report for several filters and compare the
 * joined columns as an ordered list. Each then runs its report once more to look at columns the
 * main comparison leaves out. Column names carry an A. or B. prefix where both joined tables have
 * a field of the same name.
 */
#include "reports/RepClientesCotizaciones.h"
#include "DatosPrueba.h"
#include "ExistenciasMes.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepClientesCotizacionesTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirExistenciasMes(ctx->cnn);
    }
};

TEST_P(RepClientesCotizacionesTest, ElCatalogoDeClientesPorCategoriaSinLosQueNoTienen) {
    struct Caso {
        QList<qint64> categorias;
        // Orders the customers within their category: for Mayoristas, false gives Abel, Ana,
        // Carmen by name, and true gives 1, 3, 6 by Id.
        bool porId;
        QStringList clientes; // category|customer id|name
    };
    // Bruno and Daniel have no category: never listed.
    const Caso casos[] = {
        {{1, 2, 3},
         false,
         {"Mayoristas|6|Abel Ríos", "Mayoristas|1|Ana López", "Mayoristas|3|Carmen Ruiz",
          "Menudeo|5|Elena Vega"}},
        {{1}, true, {"Mayoristas|1|Ana López", "Mayoristas|3|Carmen Ruiz", "Mayoristas|6|Abel Ríos"}},
        {{3}, false, {}},
    };
    for (const Caso& c : casos) {
        ReportData d;
        DatosCatClientes(*ctx, {c.categorias, c.porId}, d);
        EXPECT_EQ(filas(d, "DSCatClientes", {"B.Nombre", "A.Id", "A.Nombre"}), c.clientes);
    }
    // Elena is the only customer of category 2, so one row is enough to check the remaining
    // columns; B.Id and Categoria must both hold that category.
    ReportData d;
    DatosCatClientes(*ctx, {{2}, false}, d);
    EXPECT_EQ(filas(d, "DSCatClientes", {"B.Id", "Direccion", "Correo", "Categoria"}),
              QStringList{"2|Av. Juárez 10|elena@correo.mx|2"});
}

TEST_P(RepClientesCotizacionesTest, LasCotizacionesDeLosEstadosYVendedoresElegidosConSusComentarios) {
    struct Caso {
        QStringList estados;
        // No value means no filter, which is the only way the cases reach quote 3, as it has no
        // salesperson. A list keeps just the quotes of the people in it: with all four statuses,
        // salesperson 2 leaves only quote 2.
        std::optional<QList<qint64>> vendedores;
        QStringList filas; // quote|status|salesperson|customer|comment|who wrote it
    };
    // The last case includes a status made of quotes and SQL. It must be compared as plain text
    // that matches no quote, so only number 4 comes back.
    const Caso casos[] = {
        // Every salesperson, also none: the quote without one comes first. A quote with three
        // comments gives three rows.
        {{"Activa", "Cancelada"},
         {},
         {"3|Cancelada|null|Daniel Soto|Ya compró en otro lado|Beatriz",
          "1|Activa|Carlos Méndez|Ana López|Llamar el lunes|Administrador",
          "1|Activa|Carlos Méndez|Ana López|Pide descuento|Beatriz",
          "1|Activa|Carlos Méndez|Ana López|Enviada por correo|Administrador"}},
        // Without comments: one row with the comment empty.
        {{"Postergada"}, {}, {"2|Postergada|Diana Ruiz|Bruno Díaz|null|null"}},
        {{"Activa", "Postergada", "Aceptada", "Cancelada"},
         QList<qint64>{2},
         {"2|Postergada|Diana Ruiz|Bruno Díaz|null|null"}},
        {{"Aceptada", "' OR 1=1 --"},
         QList<qint64>{1},
         {"4|Aceptada|Carlos Méndez|Carmen Ruiz|Anticipo recibido|Administrador"}},
    };
    for (const Caso& c : casos) {
        ReportData d;
        DatosSeguimientoCot(*ctx, {c.estados, c.vendedores}, d);
        // Quote data repeats on each comment row, so quote 1 appears three times and a sum over
        // the rows would count it three times.
        EXPECT_EQ(filas(d, "DSRepSeguimiento",
                        {"A.Id", "Tipo", "NomVendedor", "NomCliente", "Comentario", "NomUsuario"}),
                  c.filas)
            << c.estados.join(u',').toStdString();
    }
    ReportData d;
    DatosSeguimientoCot(*ctx, {{QStringLiteral("Activa")}, {}}, d);
    const platform::report::Dataset* s = d.dataset(QStringLiteral("DSRepSeguimiento"));
    // The loop below uses the pointer, so a missing dataset has to end the test here.
    ASSERT_TRUE(s);
    // Only the presence of these columns is checked, not their values; a negative index means the
    // name was not found.
    for (const char* campo :
         {"A.Id", "B.Id", "A.Fecha", "B.Fecha", "Nombre", "Total", "Cotizacion", "Vendedor"})
        EXPECT_GE(s->fieldIndex(QString::fromLatin1(campo)), 0) << campo;
}

QUVO_MOTORES(RepClientesCotizacionesTest);

} // namespace
