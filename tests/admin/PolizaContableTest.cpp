// The sales journal file: its bytes for a credit and a cash sale on each of two days across a
// year's end, and the owner's own accounts.
#include "admin/PolizaContable.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

namespace {

// Holds five sales and the helpers that build the expected journal lines byte by byte, apart from
// the code under test, so a shifted column or a wrong encoding shows as a difference.
class PolizaContable : public prueba::PruebaBase {
protected:
    void SetUp() override {
        // The base goes first: ctx and the tables filled below come from it.
        PruebaBase::SetUp();
        ctx->ConfNombreEmpresa = QStringLiteral("Tienda Ñandú");
        sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, CodigoContable, IdNomina, "
                           "CodigoSegmentoNegocio) VALUES (5, 'Ferretería', '10501001', 'N123', 'SEG1')"));
        // Note, date, customer, total, subtotal, IVA, IEPS, credit, unit cost of its two pieces.
        const struct {
            // Each total is its subtotal plus both taxes, as in 108 = 100 + 0 + 8. The last sale
            // falls on the first instant after the range, so a limit that included midnight would
            // let its 999 in.
            int id;
            QDateTime fecha;
            int cliente;
            double total, subtotal, iva, ieps;
            bool credito;
            double costo;
        } ventas[] = {
            {1, QDateTime(QDate(2025, 12, 31), QTime(10, 0)), 0, 116, 100, 16, 0, false, 30},
            {2, QDateTime(QDate(2025, 12, 31), QTime(11, 0)), 5, 50, 50, 0, 0, true, 25},
            {3, QDateTime(QDate(2026, 1, 1), QTime(9, 0)), 5, 232, 200, 32, 0, true, 50},
            {4, QDateTime(QDate(2026, 1, 1), QTime(12, 0)), 0, 108, 100, 0, 8, false, 20},
            {5, QDateTime(QDate(2026, 1, 2), QTime(0, 0)), 0, 999, 999, 0, 0, false, 1}, // after the range
        };
        for (const auto& v : ventas) {
            sql(QStringLiteral(
                    "INSERT INTO Tbl_App_Saldos (Id, Fecha, Cliente, Total, SubTotal, TotalIVA, TotalIEPS, "
                    "Credito, Tipo) VALUES (:id, :fecha, :cliente, :total, :subtotal, :iva, :ieps, "
                    ":credito, 'Venta')"),
                {{QStringLiteral("id"), v.id},
                 {QStringLiteral("fecha"), v.fecha},
                 {QStringLiteral("cliente"), v.cliente},
                 {QStringLiteral("total"), v.total},
                 {QStringLiteral("subtotal"), v.subtotal},
                 {QStringLiteral("iva"), v.iva},
                 {QStringLiteral("ieps"), v.ieps},
                 {QStringLiteral("credito"), v.credito}});
            // The cost is per piece and each movement takes two, so the journal shows double: note
            // 1 costs 30 a piece and appears as 60.00.
            sql(QStringLiteral("INSERT INTO Tbl_App_Kardex (Saldo, Codigo, Cantidad, Costo, Fecha, Tipo) "
                               "VALUES (:saldo, 1, 2, :costo, :fecha, 'Venta')"),
                {{QStringLiteral("saldo"), v.id},
                 {QStringLiteral("costo"), v.costo},
                 {QStringLiteral("fecha"), v.fecha}});
        }
    }
    static QByteArray b(int n) { return QByteArray(n, ' '); }
    // A summary line: the account field is 45 wide.
    static QByteArray m(const QByteArray& cuenta, char lado, const QByteArray& importe) {
        // For an eight-digit account the field has 3 + 8 = 11 bytes, so 34 spaces take it to 45.
        // The amount is padded on its right, to 20.
        const QByteArray campo = "M  " + cuenta;
        return campo + b(45 - campo.size()) + lado + ' ' + importe + b(20 - importe.size()) +
               " 0          0.0\r\n";
    }
    static QByteArray p(const QByteArray& fecha, int n) {
        // The literal is split because the "a" of "and" is a hexadecimal digit and would be read
        // as part of the \xD1 escape. Ñ and ú take one byte each, as in Latin-1.
        const QByteArray concepto = "POL.CONS.ALMACEN Tienda \xD1"
                                    "and\xFA";
        // 29 is the length in bytes of the concept above, which spaces fill up to 101. It has to
        // change along with the company name set in SetUp.
        return "P  " + fecha + "    3      " + QByteArray::number(n).rightJustified(4, ' ') + " 1" + b(12) +
               concepto + b(101 - 29) + "11 0 0\r\n";
    }
    static QByteArray credito(const QByteArray& importe) {
        // The account, N123 and SEG1 are those of customer 5, so this line serves for sales to
        // that customer alone. Its amount is padded to 21, one more than in a summary line.
        return "M  10501001" + b(21) + "   123" + b(6) + " 0 " + importe + b(21 - importe.size()) +
               "0          0.0" + b(18) + "N123" + b(94) + "SEG1\r\n";
    }
};

TEST_P(PolizaContable, DosDiasAlCambiarDeAnoByteAByte) {
    TPolizaContable poliza(*ctx);
    // Each day opens with its own header, numbered on across the year's end, and lists credit
    // before cash even though note 1, the cash sale, came an hour before note 2. Zero amounts
    // matter too: the second credit block ends with a 0.00 line for 21070100.
    const QByteArray esperado =
        p("20251231", 1) + credito("50.00") +                       //
        m("41010200", '1', "50.00") + m("51050200", '0', "50.00") + // credit, no margin
        m("51050100", '0', "50.00") + m("11030100", '1', "50.00") + //
        m("11020200", '0', "116.00") + m("41010101", '1', "100.00") + m("21050100", '1', "16.00") + // cash
        m("51050100", '0', "60.00") + m("11030100", '1', "60.00") +                                 //
        p("20260101", 2) + credito("232.00") +                                                      //
        m("41010101", '1', "200.00") + m("21050100", '1', "32.00") + m("51050100", '0', "100.00") +
        m("11030100", '1', "100.00") + m("21070100", '1', "0.00") +                               // credit
        m("11020200", '0', "108.00") + m("XXXXXXXX", '1', "100.00") + m("XXXXXXX", '1', "8.00") + // cash IEPS
        m("XXXXXXX", '0', "40.00") + m("XXXXXXXX", '1', "40.00");
    // Both dates are included in the range.
    const QByteArray archivo =
        TPolizaContable::Archivo(poliza.Generar(QDate(2025, 12, 31), QDate(2026, 1, 1)));
    EXPECT_EQ(archivo.toStdString(), esperado.toStdString());
    // A range that ends the day before the first sale gives no lines at all, not even a header.
    EXPECT_TRUE(poliza.Generar(QDate(2025, 1, 1), QDate(2025, 12, 30)).isEmpty());
}

// The owner fills in an account the firm left open; a line given its built-in account again
// keeps no row of its own.
TEST_P(PolizaContable, LasCuentasDelDuenoSustituyenLasDeFabrica) {
    TPolizaContable poliza(*ctx);
    // The whole list goes back to GuardarCuentas, with two lines edited: 161 gets an account of
    // the owner's, and 11 gets the one it already has built in.
    QList<TCuentaPoliza> cuentas = poliza.Cuentas();
    for (TCuentaPoliza& c : cuentas) {
        if (c.Id == 161)
            c.Cuenta = QStringLiteral("41010100");
        if (c.Id == 11)
            c.Cuenta = QStringLiteral("41010101");
    }
    poliza.GuardarCuentas(cuentas);
    EXPECT_EQ(valor(QStringLiteral("SELECT Cuenta FROM Tbl_App_CuentasPoliza")).toString(),
              QStringLiteral("41010100"));
    const QStringList lineas = poliza.Generar(QDate(2026, 1, 1), QDate(2026, 1, 1));
    // Generar returns its lines without the line end that Archivo adds, so the two bytes of "\r\n"
    // are cut from the helper's text before the comparison.
    EXPECT_TRUE(lineas.contains(QString::fromLatin1(m("41010100", '1', "100.00").chopped(2))));
    // The search is for the whole line, amount included, so the 40.00 line that shares these X's
    // does not disturb it.
    EXPECT_FALSE(lineas.contains(QString::fromLatin1(m("XXXXXXXX", '1', "100.00").chopped(2))));
}

QUVO_MOTORES(PolizaContable);

} // namespace
