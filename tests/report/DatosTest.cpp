// Reports filled from the database, on both engines.
#include "platform/db/Sql.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportRenderer.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;
using namespace platform::report;

namespace {

constexpr const char* kNota = R"(<report name="Nota">
  <page size="Roll80"/>
  <band kind="title" height="6"><text x="0" y="0" width="70" height="5">Nota [Folio]</text></band>
  <band kind="groupHeader" dataset="Fdata" field="Nombre" height="5">
    <text x="0" y="0" width="70" height="5">[Fdata."Nombre"|upper]</text>
  </band>
  <band kind="data" dataset="Fdata" height="5">
    <text x="0" y="0" width="70" height="5">[Fdata."Cantidad"|number:2] x [Fdata."Precio"|money] [Fdata."Fecha"|date:dd/MM/yyyy]</text>
  </band>
  <band kind="summary" height="5">
    <text x="0" y="0" width="70" height="5">Total: [SUM(Fdata."Total")|money] en [COUNT(Fdata)] renglones</text>
  </band>
</report>)";

class DatosDeReporte : public prueba::PruebaBase {
protected:
    void renglon(int saldo, const QString& nombre, double cantidad, double precio) {
        exec(ctx->cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, Total, Costo, Saldo, Tipo, "
                 "Fecha, Usuario, ExAct) VALUES (7, :nombre, :cantidad, :precio, :total, 1, :saldo, "
                 "'Venta', :fecha, 1, 8)"),
             {{QStringLiteral("nombre"), nombre},
              {QStringLiteral("cantidad"), cantidad},
              {QStringLiteral("precio"), precio},
              {QStringLiteral("total"), cantidad * precio},
              {QStringLiteral("saldo"), saldo},
              {QStringLiteral("fecha"), QDateTime(QDate(2024, 3, 5), QTime(9, 30))}});
    }
};

TEST_P(DatosDeReporte, LasFilasDeUnaConsultaLlenanGruposYTotales) {
    renglon(10, QStringLiteral("Tornillo"), 2, 1.5);
    renglon(10, QStringLiteral("Clavo \"largo\""), 1, 1000);
    renglon(10, QStringLiteral("Tornillo"), 3, 1.5);
    renglon(11, QStringLiteral("Otro"), 1, 99);
    // Unquoted names come back in lower case from PostgreSQL; the template's fields still match.
    QSqlQuery q = exec(ctx->cnn,
                       QStringLiteral("SELECT Nombre, Cantidad, Precio, Total, Fecha FROM Tbl_App_Kardex "
                                      "WHERE Saldo = :saldo ORDER BY Nombre, Id"),
                       {{QStringLiteral("saldo"), 10}});
    ReportData datos;
    datos.setDataset(QStringLiteral("Fdata"), Dataset::fromQuery(q));
    datos.setVariable(QStringLiteral("Folio"), 10);

    const PreparedReport r = prepareReport(ReportTemplate::parse(kNota), datos);
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.texts(), QStringList({QStringLiteral("Nota 10"), QStringLiteral("CLAVO \"LARGO\""),
                                      QStringLiteral("1.00 x $1,000.00 05/03/2024"),
                                      QStringLiteral("TORNILLO"), QStringLiteral("2.00 x $1.50 05/03/2024"),
                                      QStringLiteral("3.00 x $1.50 05/03/2024"),
                                      QStringLiteral("Total: $1,007.50 en 3 renglones")}));
    EXPECT_TRUE(reportCsv(r).contains(QStringLiteral("\"CLAVO \"\"LARGO\"\"\"\r\n")));

    // Without a format a date prints alike whichever engine gave it.
    const PreparedReport plano = prepareReport(ReportTemplate::parse(R"(<report><page size="Roll80"/>
      <band kind="data" dataset="Fdata" height="5"><text x="0" y="0" width="70" height="5">[Fdata."Fecha"]</text></band>
    </report>)"),
                                               datos);
    EXPECT_EQ(plano.texts().first(), QStringLiteral("05/03/2024 09:30:00"));
}

QUVO_MOTORES(DatosDeReporte);

} // namespace
