/*
 * Runs the simplified cash closing over a fixture month and checks its product lines, user totals,
 * payment methods and header variables. mes() gives the base filter, a test changes the fields it
 * cares about, and corte() returns the filled ReportData. Some tests also write or alter sales
 * through the connection before calling corte(), because the report reads the database at that
 * moment.
 */
#include "reports/RepCorteCajaSimplificado.h"
#include "DatosPrueba.h"
#include "VentasMes.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

// A time that is not midnight shows that the period is cut by date and time, and that the header
// prints both, as in 18:05.
const QTime kHora(18, 5);

class RepCorteTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirMes(ctx->cnn);
    }
    // The user and the flags stay at their defaults, which the tests rely on to mean every user,
    // ordered by quantity, with user totals included.
    static TFiltroCorteSimplificado mes() {
        TFiltroCorteSimplificado f;
        f.Desde = QDateTime(QDate(2026, 11, 1), kHora);
        f.Hasta = QDateTime(QDate(2026, 11, 30), kHora);
        return f;
    }
    ReportData corte(const TFiltroCorteSimplificado& f) {
        ReportData d;
        DatosCorteCajaSimplificado(*ctx, f, d);
        return d;
    }
};

const QStringList kProducto{"Codigo", "Producto", "precio", "Cant", "Total", "NomFam", "Familia"};

TEST_P(RepCorteTest, TodosLosUsuariosConSusTotalesYPagos) {
    const ReportData d = corte(mes());
    // The three datasets describe the same money: products give 25.00 + 58.00 + 24.80 = 107.80,
    // users 58.00 + 49.80, and payments 58.00 + 29.80 + 20.00. A product without family comes out
    // with a null name and family 0.
    EXPECT_EQ(filas(d, "FDCorteCajaSimplificado", kProducto),
              QStringList({"2|Pan|5.00|5.00|25.00|Panadería|2", "1|Refresco|11.60|5.00|58.00|Bebidas|1",
                           "3|Galletas|24.80|1.00|24.80|null|0"}));
    EXPECT_EQ(filas(d, "DSTotalUsuarios", {"IdUsuario", "NUsuario", "SumaTotal"}),
              QStringList({"1|Administrador|58.00", "2|Beatriz|49.80"}));
    EXPECT_EQ(filas(d, "DSMETODOSPAGO", {"Efectivo", "Tarjeta", "Cheque"}),
              QStringList({"58.00|29.80|20.00"}));
    EXPECT_EQ(d.variable("Fecha").toString(), QStringLiteral("Del 01/11/2026 18:05 Al 30/11/2026 18:05"));
    EXPECT_EQ(d.variable("Usuario").toString(), QStringLiteral("Todos"));
}

TEST_P(RepCorteTest, UnUsuarioDejaVaciosLosTotalesPorUsuario) {
    TFiltroCorteSimplificado f = mes();
    f.Usuario = 2;
    f.NombreUsuario = QStringLiteral("Beatriz");
    // Without ordering by quantity the lines come by product name, so Galletas with 1.00 precedes
    // Pan with 5.00.
    f.OrdenarPorCantidad = false;
    const ReportData d = corte(f);
    EXPECT_EQ(filas(d, "FDCorteCajaSimplificado", {"Producto", "Cant"}),
              QStringList({"Galletas|1.00", "Pan|5.00"}));
    EXPECT_TRUE(filas(d, "DSTotalUsuarios", {"IdUsuario"}).isEmpty());
    EXPECT_EQ(filas(d, "DSMETODOSPAGO", {"Efectivo", "Tarjeta", "Cheque"}),
              QStringList({"0.00|29.80|20.00"}));
    EXPECT_EQ(d.variable("Usuario").toString(), QStringLiteral("Beatriz"));

    // Left out by the box, even with a line stamped at the first second of the period.
    f = mes();
    // The filter is rebuilt without a user, so the empty list can only come from this flag.
    f.ExcluirTotalesUsuario = true;
    EXPECT_TRUE(filas(corte(f), "DSTotalUsuarios", {"IdUsuario"}).isEmpty());
}

TEST_P(RepCorteTest, OtroPrecioOtroRenglonYUnProductoBorradoSigueApareciendo) {
    prueba::escribirVenta(ctx->cnn, {20,
                                     QDateTime(QDate(2026, 11, 15), QTime(9, 0)),
                                     1,
                                     0,
                                     {{3, 2}},
                                     prueba::VentaMes::Efectivo,
                                     {},
                                     false});
    // Moves the new sale to another price, 2 x 22.50 = 45.00, so the same product must give two
    // lines: one at 22.50 and one at 24.80.
    sql(QStringLiteral("UPDATE Tbl_App_Kardex SET Precio = 22.5, Subtotal = 45 WHERE Saldo = 20"));
    // With the product row gone, the lines must keep their name and quantity; an inner join to the
    // products would drop them.
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 3"));
    EXPECT_EQ(
        filas(corte(mes()), "FDCorteCajaSimplificado", {"Producto", "precio", "Cant", "CodBarras", "NomFam"}),
        QStringList({"Pan|5.00|5.00|null|Panadería", "Refresco|11.60|5.00|null|Bebidas",
                     "Galletas|22.50|2.00|null|null", "Galletas|24.80|1.00|null|null"}));
}

TEST_P(RepCorteTest, UnPeriodoSinVentasDaPagosNulos) {
    TFiltroCorteSimplificado f;
    f.Desde = f.Hasta = QDateTime(QDate(2026, 6, 1), kHora);
    const ReportData d = corte(f);
    EXPECT_TRUE(filas(d, "FDCorteCajaSimplificado", kProducto).isEmpty());
    // Sums over no rows give one row of nulls, not an empty dataset and not zeros.
    EXPECT_EQ(filas(d, "DSMETODOSPAGO", {"Efectivo", "Tarjeta", "Cheque"}), QStringList({"null|null|null"}));
}

QUVO_MOTORES(RepCorteTest);

} // namespace
