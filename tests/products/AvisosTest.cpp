/*
 * Checks the notices sent when a movement leaves a product sold out or at its minimum. A movement
 * first records a row in Tbl_App_AvisosInventarios; setting 4 then decides whether messages in
 * Tbl_App_Avisos go out at once, when a group is complete, or in a batch at the start of the day,
 * one message per user in Usuarios. Inside a transaction on ctx->cnn the record waits for the
 * commit. The clock is fixed because the daily batch remembers the date it last ran.
 */
#include "ProductosPrueba.h"

#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"
#include "products/AvisosInventarios.h"
#include "products/RegistrarProductos.h"
#include "shell/FrmPrincipal.h"
#include "shell/Sistema.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// One row of Tbl_App_Avisos. avisos() fills it by position, so the order of the fields has to
// match that of its SELECT.
struct Aviso {
    QString titulo, resumen, mensaje, tag1, remitente, status;
    int usuario, tipo;
    bool statusSincronizado;
};

class Avisos : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        platform::Clock::set(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
        // Setting 1 turns the notices on, 2 the status for the minimum, 3 the one for sold out,
        // and 4 is the frequency. Tests that need another combination change them before moving
        // stock.
        conf().SetDat(1, QStringLiteral("1"));
        conf().SetDat(2, QStringLiteral("1"));
        conf().SetDat(3, QStringLiteral("1"));
        conf().SetDat(4, QStringLiteral("Al inicio del día"));
        // With two recipients each sending writes two messages, hence the counts of 2 and 4 in the
        // tests.
        conf().Usuarios = {3, 7};
    }
    void TearDown() override {
        // The clock is shared by the whole process, so the fixed time would otherwise reach the
        // tests that run next.
        platform::Clock::set({});
        ProductosPrueba::TearDown();
    }
    TConfigAvisos& conf() { return ctx->Configuracion->ConfAvisosInventarios; }
    // The texts are built from the id so that messages can be checked literally: product 4 is
    // "Leche 4", with bar code 754 and supplier code P-4.
    void producto(int id, double existencia, double minimo) {
        alta(id, {{QStringLiteral("Nombre"), QStringLiteral("Leche %1").arg(id)},
                  {QStringLiteral("Existencia"), existencia},
                  {QStringLiteral("Minimo"), minimo},
                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("75%1").arg(id)},
                  {QStringLiteral("CodigoProveedor"), QStringLiteral("P-%1").arg(id)}});
    }
    // Applies a signed change to the main stock as a sale and returns the resulting stock; a
    // negative amount takes stock out. The document number ends up in the text of the notice. The
    // load is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    double mover(int id, double cantidad, int documento = 77) {
        TProducto p(*ctx);
        EXPECT_TRUE(p.SelProductoParaGuardarVenta(QString::number(id)));
        return p.ModExistencia(QVVenta, 0, cantidad, documento);
    }
    // Status of each notice row of a product, oldest first.
    QStringList estados(int id) {
        QStringList r;
        QSqlQuery q =
            exec(ctx->CnnCom,
                 QStringLiteral(
                     "SELECT StatusProducto FROM Tbl_App_AvisosInventarios WHERE Producto = :p ORDER BY Id"),
                 {{QStringLiteral("p"), id}});
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    qint64 cuenta(const QString& sql) { return scalar(ctx->CnnCom, sql).toLongLong(); }
    std::vector<Aviso> avisos() {
        std::vector<Aviso> r;
        QSqlQuery q =
            exec(ctx->CnnCom,
                 QStringLiteral("SELECT Titulo, Resumen, Mensaje, Tag1, Remitente, Status, Usuario, Tipo, "
                                "StatusSincronizado FROM Tbl_App_Avisos ORDER BY Id"));
        while (q.next())
            r.push_back({text(q.value(0)), text(q.value(1)), text(q.value(2)), text(q.value(3)),
                         text(q.value(4)), text(q.value(5)), q.value(6).toInt(), q.value(7).toInt(),
                         q.value(8).toBool()});
        return r;
    }
};

TEST_P(Avisos, StatusFollowsTheSettingsAndTheTotal) {
    // With the sold-out status off, a product at 0 still counts as at or below its minimum. With
    // the minimum off, 2 units left record nothing. Exactly 5 left, equal to the minimum, does
    // record a row.
    const struct {
        const char* minimo;
        const char* agotado;
        double queda;
        const char* status; // "" for no row
    } casos[] = {
        {"1", "1", 0, "Agotado"},
        {"1", "1", 2, "En o por debajo del Mínimo"},
        {"1", "1", 6, ""},
        {"1", "0", 0, "En o por debajo del Mínimo"},
        {"1", "0", 5, "En o por debajo del Mínimo"},
        {"0", "1", 2, ""},
        {"0", "1", -1, "Agotado"},
        {"0", "0", 0, ""},
    };
    // Each case has a product of its own, so estados never sees rows from an earlier case.
    int id = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(id);
        conf().SetDat(2, QString::fromLatin1(c.minimo));
        conf().SetDat(3, QString::fromLatin1(c.agotado));
        // Starts one above the wanted stock, with a minimum of 5, and the sale of one unit brings
        // it there: 2 + 1 - 1 = 2.
        producto(id, c.queda + 1, 5);
        mover(id, -1);
        const QString esperado = QString::fromUtf8(c.status);
        EXPECT_EQ(estados(id), esperado.isEmpty() ? QStringList() : QStringList{esperado});
        ++id;
    }
    // Notices off: nothing is recorded.
    conf().SetDat(1, QStringLiteral("0"));
    // Would be sold out at -1, yet with setting 1 off no row is recorded.
    producto(id, 0, 5);
    mover(id, -1);
    EXPECT_TRUE(estados(id).isEmpty());
    EXPECT_TRUE(avisos().empty()); // the daily frequency sends nothing now
}

TEST_P(Avisos, EachProductNoticeGoesToEveryRecipient) {
    conf().SetDat(4, QStringLiteral("Por cada producto"));
    producto(4, 1, 5);
    // 1 - 1 = 0 makes it sold out, and 1234 is the document number looked for in the message.
    EXPECT_DOUBLE_EQ(mover(4, -1, 1234), 0);
    const auto a = avisos();
    ASSERT_EQ(a.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].usuario, i == 0 ? 3 : 7);
        EXPECT_EQ(a[i].tipo, 2);
        EXPECT_EQ(a[i].titulo, QStringLiteral("Producto Agotado!"));
        EXPECT_EQ(a[i].resumen, QStringLiteral("El producto: Leche 4 Se encuentra Agotado."));
        EXPECT_EQ(a[i].tag1, QStringLiteral("4"));
        EXPECT_EQ(a[i].remitente, QStringLiteral("QUVO Punto de Venta"));
        EXPECT_EQ(a[i].status, QStringLiteral("Sin Leer"));
        EXPECT_TRUE(a[i].statusSincronizado);
    }
    const QString& m = a[0].mensaje;
    EXPECT_TRUE(m.contains(QStringLiteral("<title>Documento sin título</title>")));
    EXPECT_TRUE(m.contains(QStringLiteral("<p>Hola buen día!</p>")));
    EXPECT_TRUE(m.contains(
        QStringLiteral("Se acaba de realizar un movimiento del tipo: <strong>Venta</strong> con el "
                       "consecutivo: 1234 que ha generado que el producto:</p> ")));
    EXPECT_TRUE(m.contains(
        QStringLiteral("<p><strong>Nombre:</strong> Leche 4<br>   <strong>Código Interno:</strong> 4<br>"
                       "   <strong>Código de Barras:</strong> 754<br> <strong>Código de "
                       "Proveedor:</strong> P-4 </p> ")));
    EXPECT_TRUE(m.contains(QStringLiteral("<p>Se encuentre en este momento <strong>Agotado.</strong></p> ")));
    EXPECT_TRUE(m.contains(
        QStringLiteral("<p>Con una existencia actual en todos los almacenes de: <strong>0</strong></p> ")));
    EXPECT_TRUE(m.contains(QStringLiteral("<p>Atte:<br>   QUVO Punto de Venta </p> ")));
    EXPECT_TRUE(m.contains(QStringLiteral("ImgSistema/HeaderAvisosInventarios.png")));
    // One recorded row is marked as sent although two messages went out: the flag belongs to the
    // movement, not to a recipient.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_AvisosInventarios WHERE Enviado = TRUE")),
              1);
}

TEST_P(Avisos, GroupNoticeWaitsForItsSizeThenListsEveryPendingRow) {
    conf().SetDat(4, QStringLiteral("En grupos de 5 Productos"));
    // Each goes from 3.5 to 2.5, below the minimum of 5 but not sold out.
    for (int id = 1; id <= 5; ++id)
        producto(id, 3.5, 5);
    for (int id = 1; id <= 4; ++id)
        mover(id, -1);
    // Four rows are pending, one short of the group; the fifth movement sends them all in a single
    // message per recipient.
    EXPECT_TRUE(avisos().empty());
    mover(5, -1);
    const auto a = avisos();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].titulo, QStringLiteral("Productos en el mínimo o Agotados!"));
    EXPECT_EQ(a[0].resumen, QStringLiteral("Hay 5 que se encuentran en el mínimo o estan agotados."));
    EXPECT_EQ(a[0].tag1, QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(a[1].usuario, 7);
    EXPECT_TRUE(a[0].mensaje.contains(
        QStringLiteral("Los siguientes productos se encuetran en el mínimo o por debajo "
                       "del mínimo o agotados:")));
    EXPECT_TRUE(a[0].mensaje.contains(QStringLiteral(
        "<strong>Nombre:</strong> Leche 5<br>   <strong>Código Interno:</strong> 5<br>   <strong>Código "
        "de Barras:</strong> 755<br> <strong>Código de Proveedor:</strong> P-5<br> Se encuentre en este "
        "momento <strong>En o por debajo del Mínimo.</strong> Con una existencia en todos los almacenes "
        "de: <strong> 2.5<br></strong><br><hr><br> ")));
    // The rows sent are all marked, so none of them is left pending for another group.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_AvisosInventarios WHERE Enviado = FALSE")),
              0);
}

TEST_P(Avisos, IncreaseMarksOpenRowsRestockedWithoutANotice) {
    producto(1, 1, 5);
    mover(1, -1);
    mover(1, -1);
    // Stock went 1, 0, -1: each fall adds its own row, even when the previous one is still open.
    EXPECT_EQ(estados(1), (QStringList{QStringLiteral("Agotado"), QStringLiteral("Agotado")}));
    // -1 + 10 = 9, above the minimum of 5. The open rows are marked as restocked and kept, which
    // is why there are still two of them.
    mover(1, 10);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_AvisosInventarios WHERE Resurtido = FALSE")), 0);
    EXPECT_EQ(estados(1).size(), 2);
    EXPECT_TRUE(avisos().empty());
}

TEST_P(Avisos, StartOfDayBatchSendsEvenWithNothingPending) {
    // No product is loaded into p: the batch works from the pending rows alone.
    TProducto p(*ctx);
    p.AvisosExistencia();
    auto a = avisos();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].resumen, QStringLiteral("Hay 0 que se encuentran en el mínimo o estan agotados."));
    EXPECT_EQ(a[0].tag1, QString());

    producto(1, 1, 5);
    producto(2, 9, 5);
    // Product 1 ends at 0 and product 2 at 9 - 5 = 4, so both fall within the minimum of 5.
    mover(1, -1);
    mover(2, -5);
    p.AvisosExistencia();
    a = avisos();
    // The two messages of the empty batch plus two new ones; a[3] is the last recipient's copy.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[3].tag1, QStringLiteral("1,2"));
    EXPECT_EQ(a[3].resumen, QStringLiteral("Hay 2 que se encuentran en el mínimo o estan agotados."));
}

TEST_P(Avisos, FirstStartOfTheDaySendsTheBatchOnce) {
    producto(1, 1, 5);
    mover(1, -1);
    conf().SetDat(4, QStringLiteral("Por cada producto"));
    AvisosInicioDelDia(*ctx);
    // Under another frequency the call sends nothing and does not use up the day, since the next
    // call on the same date still sends the batch.
    EXPECT_TRUE(avisos().empty());

    conf().SetDat(4, QStringLiteral("Al inicio del día"));
    AvisosInicioDelDia(*ctx);
    auto a = avisos();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].tag1, QStringLiteral("1"));
    // The date is stored as day-month-year, and it is what makes the second call of the day below
    // send nothing.
    EXPECT_EQ(ctx->Configuracion->UltimaFechaDeInicio.Dat(1), QStringLiteral("17-05-2024"));

    AvisosInicioDelDia(*ctx);
    EXPECT_EQ(avisos().size(), 2u);
    platform::Clock::set(QDateTime(QDate(2024, 5, 18), QTime(8, 0)));
    AvisosInicioDelDia(*ctx);
    a = avisos();
    ASSERT_EQ(a.size(), 4u);
    // Yesterday's row was already sent, so the new day's batch goes out with a count of 0.
    EXPECT_EQ(a[3].resumen, QStringLiteral("Hay 0 que se encuentran en el mínimo o estan agotados."));
}

TEST_P(Avisos, TheMainWindowSendsTheBatchAtItsCreationOnceProductsAreRegistered) {
    TFrmPrincipal p;
    instalacion->preparar(p);
    // Has to come before FormCreate, which is when the batch is sent; the stored date shows that
    // it ran.
    RegistrarProductos(p);
    ASSERT_TRUE(p.FormCreate(nullptr));
    EXPECT_EQ(p.Configuracion->UltimaFechaDeInicio.Dat(1), QStringLiteral("17-05-2024"));
}

TEST_P(Avisos, ANoticeThatCannotBeWrittenDoesNotUndoTheMovement) {
    producto(1, 1, 5);
    // Makes writing the notice fail while the stock, which moves through another connection, can
    // still be saved.
    ctx->CnnCom.close();
    EXPECT_DOUBLE_EQ(mover(1, -1), 0);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 0);
}

// The notice is written once the document commits: a document rolled back (a failed or retried
// sale) leaves none, and a savepoint that rolls back takes its notice with it.
TEST_P(Avisos, NoticesWaitForTheDocumentsCommit) {
    for (int id : {1, 2, 3})
        producto(id, 1, 5);
    {
        // Never committed, so leaving the block rolls the movement back and its notice is dropped.
        Transaction t(ctx->cnn);
        mover(1, -1);
        EXPECT_TRUE(estados(1).isEmpty()) << "nada antes del commit";
    }
    EXPECT_TRUE(estados(1).isEmpty()) << "el documento no se guardó";
    {
        Transaction t(ctx->cnn);
        mover(2, -1);
        {
            // A transaction inside another on the same connection acts as a savepoint. It ends
            // without a commit, so product 3 is undone while product 2 goes through with the outer
            // commit.
            Transaction savepoint(ctx->cnn);
            mover(3, -1);
        }
        t.commit();
    }
    EXPECT_EQ(estados(2), QStringList{kStatusAgotado});
    EXPECT_TRUE(estados(3).isEmpty());
}

TEST_P(Avisos, ANoticeTellsWhatItIsGivenWithoutReadingTheCatalogue) {
    conf().SetDat(4, QStringLiteral("Por cada producto"));
    TAvisosInventarios registro(*ctx);
    // Product 5 is never added to the catalogue, so its name can come from nowhere but this value.
    // The last field is the minimum, 3.
    const TProductoAviso queso{5, QStringLiteral("Queso <añejo>"), QStringLiteral("7505"),
                               QStringLiteral("Q-5"), 3};
    // Above its minimum: no row.
    registro.Registrar(queso, 4, 10, QVVenta);
    EXPECT_TRUE(estados(5).isEmpty());
    // 3 equals the minimum, which is enough for a row; the 4 above was not.
    registro.Registrar(queso, 3, 10, QVVenta);
    EXPECT_EQ(estados(5), QStringList{kStatusMinimo});
    EXPECT_EQ(text(scalar(ctx->CnnCom,
                          QStringLiteral("SELECT Nombre FROM Tbl_App_AvisosInventarios WHERE Producto = 5"))),
              queso.Nombre);
    const auto a = avisos();
    ASSERT_EQ(a.size(), 2u);
    // The name is escaped in the message, which is HTML, while the table keeps it as given.
    EXPECT_TRUE(a[0].mensaje.contains(QStringLiteral("Queso &lt;añejo&gt;")));
    EXPECT_TRUE(a[0].mensaje.contains(QStringLiteral("con el consecutivo: 10")));
    EXPECT_EQ(a[0].tag1, QStringLiteral("5"));

    registro.Resurtido(5);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_AvisosInventarios WHERE Resurtido = TRUE")),
              1);
}

QUVO_MOTORES(Avisos);

} // namespace
