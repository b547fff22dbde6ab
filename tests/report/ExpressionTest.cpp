/*
 * Pins down how report text is made, from formatting a single value to expanding bracketed
 * expressions inside a sentence. The format table calls formatValue directly and needs no data.
 * The expression tests go through expandText with a context that points at the fixture's data, so
 * a data set added later in a test is visible to the next call. Row position, aggregate range and
 * page numbers live in the context and are changed by the tests themselves.
 */
#include "platform/report/Expression.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

struct CasoFormato {
    QVariant valor;
    // A format name, with its argument after a colon where it takes one; an empty string asks for
    // the default text of the value.
    const char* formato;
    const char* esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoFormato. It labels a failing case with its input and format.
void PrintTo(const CasoFormato& c, std::ostream* os) {
    *os << c.valor.toString().toStdString() << " | " << c.formato;
}

class Formatos : public ::testing::TestWithParam<CasoFormato> {};

TEST_P(Formatos, DaElTextoEsperado) {
    const CasoFormato& c = GetParam();
    // The locale is fixed so that separators do not depend on the machine running the test.
    EXPECT_EQ(formatValue(c.valor, QString::fromUtf8(c.formato), QLocale(QLocale::Spanish, QLocale::Mexico)),
              QString::fromUtf8(c.esperado));
}

// Money rounds halves away from zero on the decimal digits: 2.675 is stored slightly below that
// value, yet must give $2.68. A result that rounds to zero loses its sign, so -0.001 gives $0.00.
// With no format, text is rewritten only when all of it reads as a date, so "2024-03-05 A" and
// "0012" stay as they are. For "or" and "prefix" a blank string counts as missing, but 0 is a
// value.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Formatos,
    ::testing::Values(
        CasoFormato{1234.5, "money", "$1,234.50"}, CasoFormato{2.675, "money", "$2.68"},
        CasoFormato{0.125, "money", "$0.13"}, CasoFormato{-1.005, "money", "-$1.01"},
        CasoFormato{-0.001, "money", "$0.00"}, CasoFormato{999999.995, "money", "$1,000,000.00"},
        CasoFormato{QStringLiteral("15.5"), "money", "$15.50"},
        CasoFormato{1234.5678, "number:3", "1,234.568"}, CasoFormato{7, "number:0", "7"},
        CasoFormato{QDate(2024, 3, 5), "date", "05/03/2024"},
        CasoFormato{QStringLiteral("2024-03-05 14:07:00"), "date:dd/MM/yy", "05/03/24"},
        CasoFormato{QStringLiteral("2024-03-05T14:07:00"), "time", "14:07"},
        CasoFormato{QStringLiteral("abc"), "upper", "ABC"}, CasoFormato{12.5, "", "12.5"},
        CasoFormato{QVariant(), "money", ""}, CasoFormato{QStringLiteral("2024-03-05"), "", "05/03/2024"},
        CasoFormato{QStringLiteral("2024-03-05T09:30:00.000"), "", "05/03/2024 09:30:00"},
        CasoFormato{QStringLiteral("2024-03-05 09:30:00"), "", "05/03/2024 09:30:00"},
        CasoFormato{QStringLiteral("2024-03-05 A"), "", "2024-03-05 A"},
        CasoFormato{QStringLiteral("0012"), "", "0012"},
        CasoFormato{QVariant(), "or:Sin categoría", "Sin categoría"},
        CasoFormato{QStringLiteral(" "), "or:Ninguno", "Ninguno"},
        CasoFormato{QStringLiteral("Renta"), "or:Sin categoría", "Renta"}, CasoFormato{0, "or:Ninguno", "0"},
        CasoFormato{QStringLiteral("Centro"), "prefix:, Col. ", ", Col. Centro"},
        CasoFormato{QStringLiteral(" "), "prefix:, Col. ", ""}, CasoFormato{QVariant(), "prefix: ", ""},
        CasoFormato{120, "prefix: #", " #120"},
        CasoFormato{QStringLiteral("$5.00(CINCO PESOS 00/100 M.N.)"), "replace:(= (",
                    "$5.00 (CINCO PESOS 00/100 M.N.)"},
        CasoFormato{QStringLiteral("a-b-c"), "replace:-=", "abc"},
        CasoFormato{QVariant(), "replace:(= (", ""}));

class Expresiones : public ::testing::Test {
protected:
    void SetUp() override {
        // Sal has no total on purpose: the aggregates below must skip it while COUNT still
        // includes its row.
        data.setDataset(QStringLiteral("Lineas"), Dataset({QStringLiteral("nombre"), QStringLiteral("total")},
                                                          {{QStringLiteral("Azúcar"), 10.0},
                                                           {QStringLiteral("Café"), 20.5},
                                                           {QStringLiteral("Sal"), QVariant()}}));
        data.setVariable(QStringLiteral("NombreSucursal"), QStringLiteral("Centro"));
        ctx.data = &data;
        ctx.page = 2;
        ctx.totalPages = 3;
    }
    ReportData data;
    EvalContext ctx;
};

TEST_F(Expresiones, CamposVariablesYFuncionesSinDistinguirMayusculas) {
    // The row index starts at zero, so 1 selects Café. The key is lower case although the data set
    // was registered as Lineas.
    ctx.currentRow.insert(QStringLiteral("lineas"), 1);
    EXPECT_EQ(
        expandText(QStringLiteral("[Lineas.\"Nombre\"] en [nombresucursal], hoja [Page] de [TotalPages]"),
                   ctx),
        QStringLiteral("Café en Centro, hoja 2 de 3"));
    // The format applies to the finished aggregate: 10 + 20.5 gives $30.50 over three rows. A
    // doubled opening bracket prints one literal bracket.
    EXPECT_EQ(expandText(QStringLiteral("[SUM(Lineas.\"Total\")|money] en [COUNT(Lineas)] [[x]"), ctx),
              QStringLiteral("$30.50 en 3 [x]"));
    // Limits the aggregates to Café and Sal: sum and maximum are both 20.5, and the count drops
    // from 3 to 2.
    ctx.scope.insert(QStringLiteral("lineas"), {1, 3});
    EXPECT_EQ(expandText(QStringLiteral("[SUM(Lineas.Total)] [MAX(Lineas.Total)] [COUNT(Lineas)]"), ctx),
              QStringLiteral("20.5 20.5 2"));
}

// An address joins only the parts it has; a tab inside a value prints as one space.
TEST_F(Expresiones, PartesVaciasYTabuladores) {
    data.setDataset(QStringLiteral("Cliente"),
                    Dataset({QStringLiteral("Direccion"), QStringLiteral("Numeroext"),
                             QStringLiteral("Colonia"), QStringLiteral("Uso")},
                            {{QStringLiteral("Av. Juárez 120"), QString(), QStringLiteral("Centro"),
                              QStringLiteral("S01 -\tSin efectos fiscales")}}));
    // The separators sit in the prefix, not in the surrounding text, so the null number takes its
    // space away with it.
    EXPECT_EQ(expandText(QStringLiteral("[Cliente.\"Direccion\"][Cliente.\"Numeroext\"|prefix: ]"
                                        "[Cliente.\"Colonia\"|prefix:, Col. ]"),
                         ctx),
              QStringLiteral("Av. Juárez 120, Col. Centro"));
    EXPECT_EQ(expandText(QStringLiteral("Uso del CFDI: [Cliente.\"Uso\"]"), ctx),
              QStringLiteral("Uso del CFDI: S01 - Sin efectos fiscales"));
}

TEST_F(Expresiones, NombresDesconocidosSonError) {
    // One text per kind of mistake: data set, column, variable, format name, missing closing
    // bracket, and a replace without its equals sign.
    for (const char* texto :
         {"[Otro.\"Campo\"]", "[Lineas.\"NoExiste\"]", "[SinVariable]", "[Lineas.\"Total\"|raro]",
          "[sin cerrar", "[Lineas.\"Total\"|replace:sin igual]"}) {
        EXPECT_THROW(expandText(QString::fromUtf8(texto), ctx), ReportError) << texto;
    }
}

} // namespace
