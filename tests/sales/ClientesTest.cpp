// The customer record, its search and what hangs from it, without windows.
#include "sales/Clientes.h"
#include "platform/db/Sql.h"
#include "sales/BusquedaClientes.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <tuple>

using namespace platform::db;

namespace prueba {
namespace {

// The counter is padded with zeros to fill the room left after the identifier, and the places
// before the identifier are filled with ones. For "77" at position 3 in a code of 13, that is
// "11", "77" and then nine digits for the counter 5: "1177000000005". With "MO" at position 1 in a
// code of 6 just four digits fit, so 123456 becomes "3456".
TEST(CodigoMonedero, PutsTheIdentifierAtItsPositionAndTheCounterAtTheEnd) {
    const struct {
        const char* ide;
        int lonIde, posIde, lonCod;
        qint64 contador;
        const char* codigo;
    } casos[] = {
        {"77", 2, 3, 13, 5, "1177000000005"},
        {"MO", 2, 1, 8, 12, "MO000012"},
        {"9", 1, 1, 6, 123, "900123"},
        // More digits than the room left: the last ones stay.
        {"MO", 2, 1, 6, 123456, "MO3456"},
        {"5", 1, 4, 10, 1, "1115000001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodigoMonedero(QString::fromLatin1(c.ide), c.lonIde, c.posIde, c.lonCod, c.contador),
                  QString::fromLatin1(c.codigo))
            << c.ide << " " << c.contador;
}

// Both lists are shown to users as whole captions, so the checks compare code and text together,
// accents included. The position matters too: index 2 of the CFDI uses must be G03.
TEST(ListasCliente, RegimeSixTenNamesMexico) {
    EXPECT_TRUE(ListaRegimenFiscal().contains(
        QStringLiteral("610 Residentes en el Extranjero sin Establecimiento Permanente en México")));
    EXPECT_EQ(ListaUsoCFDI().at(2), QStringLiteral("G03 Gastos en general."));
}

class Clientes : public PruebaBase {
protected:
    // A fatal failure inside the base SetUp returns from that function alone, so it has to be
    // checked here before ctx is touched. Setting "0" makes a new customer take its number from
    // the counter; the test of typed numbers changes it case by case.
    void SetUp() override {
        PruebaBase::SetUp();
        if (HasFatalFailure())
            return;
        ctx->ConfIdClientesManual = QStringLiteral("0");
    }
    // Builds a customer with the few columns these tests need; `mas` brings further ones, such as
    // the RFC. Id is left alone, since a new customer normally gets it while being saved.
    TCliente cliente(const QString& nombre, const QVariantMap& mas = {}) {
        TCliente c;
        c.Datos = con({{QStringLiteral("Nombre"), nombre},
                       {QStringLiteral("Credito"), false},
                       {QStringLiteral("Categoria"), 1}},
                      mas);
        return c;
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement. Pass
    // literals here, as the callers do.
    qint64 contador(const QString& columna) {
        return valor(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Tbl_App_Consecutivos"))
            .toLongLong();
    }
    // These counters sit one per row, picked by Id, unlike the one-column-per-counter table above.
    // The tests use 11 for opening balances and 6 for categories.
    qint64 consecutivo2(int id) {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toLongLong();
    }
    // Runs the search statement built for the dialect of the open connection and returns the names
    // in the order the rows come. A plain comparison of the result therefore checks the ordering
    // as well as the matches.
    QStringList buscar(const TFiltroClientes& f) {
        const TSentenciaClientes s = SentenciaBusquedaClientes(f, ctx->cnn.dialect());
        QSqlQuery q = exec(ctx->cnn, s.sql, s.params);
        QStringList nombres;
        while (q.next())
            nombres << q.value(QStringLiteral("Nombre")).toString();
        return nombres;
    }
};

// The counter holds the next number to give, not the last one given: starting at 40, two saves
// give 40 and 41 and leave 42. A save that fails must leave it at 42, or a number would be lost.
TEST_P(Clientes, NewCustomersTakeTheCounterAndAFailedSaveGivesNoNumberAway) {
    TClientes c(*ctx);
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Clientes = 40"));
    // Two customers with the generic RFC are both kept.
    const QVariantMap generico{{QStringLiteral("RFC"), QStringLiteral("XAXX010101000")}};
    const auto a = c.Guardar(cliente(QStringLiteral("Ana"), generico), true);
    const auto b = c.Guardar(cliente(QStringLiteral("Beto"), generico), true);
    EXPECT_EQ(a.Id, 40);
    EXPECT_EQ(b.Id, 41);
    EXPECT_EQ(contador(QStringLiteral("Clientes")), 42);
    // The filter on Id > 0 keeps the general public out of the count, as that row has Id 0 and
    // carries the same generic RFC.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes WHERE RFC = 'XAXX010101000' AND Id > 0"))
            .toInt(),
        2);
    EXPECT_FALSE(valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Clientes WHERE Id = 40")).toBool());

    // The table refuses the row: the counter stays where it was.
    sql(QStringLiteral("ALTER TABLE Tbl_App_Clientes RENAME TO Tbl_App_ClientesFuera"));
    // With the table renamed the row cannot be written, so the save must throw and not report a
    // number. The table gets its name back right after, because the checks that follow read it.
    EXPECT_THROW(c.Guardar(cliente(QStringLiteral("Carla")), true), DbError);
    sql(QStringLiteral("ALTER TABLE Tbl_App_ClientesFuera RENAME TO Tbl_App_Clientes"));
    EXPECT_EQ(contador(QStringLiteral("Clientes")), 42);

    // An edit keeps the number and changes the row.
    TCliente e = cliente(QStringLiteral("Ana María"), generico);
    e.Id = 40;
    EXPECT_EQ(c.Guardar(e, false).Id, 40);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = 40")).toString(),
              QStringLiteral("Ana María"));
    // There is no customer 99. Editing one must raise an error, since an update that touches no
    // row would otherwise pass for a successful save.
    e.Id = 99;
    EXPECT_THROW(c.Guardar(e, false), DbError);
}

// Under setting "1" the typed number is used, provided it is not zero and not taken. The setting
// "2" is not a known one and refuses even a free number. The rows run in order and depend on it:
// the second 7 is refused because the first one was stored.
TEST_P(Clientes, TypedNumbersAreCheckedAndAnUnknownSettingGivesNone) {
    TClientes c(*ctx);
    const struct {
        const char* ajuste;
        qint64 tecleado;
        qint64 guardado; // 0: refused
        const char* rechazo;
    } casos[] = {
        {"1", 7, 7, ""},
        {"1", 7, 0, "Ya existe un cliente con el número 7, por favor usa otro, gracias!"},
        {"1", 0, 0, "Hubo un problema con el Id del cliente, por favor intenta de nuevo, gracias!"},
        {"2", 8, 0, "Hubo un problema con el Id del cliente, por favor intenta de nuevo, gracias!"},
    };
    for (const auto& k : casos) {
        ctx->ConfIdClientesManual = QString::fromLatin1(k.ajuste);
        TCliente n = cliente(QStringLiteral("Tecleado"));
        n.Id = k.tecleado;
        const auto r = c.Guardar(n, true);
        EXPECT_EQ(r.Id, k.guardado);
        // A successful save leaves the refusal empty, which compares equal to the empty text in
        // the table; Qt treats null and empty strings as equal here.
        EXPECT_EQ(r.Rechazo, QString::fromUtf8(k.rechazo));
    }
    // The general public (Id 0) and the one typed number.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes")).toInt(), 2);
    // A typed number does not draw on the counter, and neither does a refusal, so it still stands
    // at 1.
    EXPECT_EQ(contador(QStringLiteral("Clientes")), 1);
}

// Customers 2, 3 and 4 each have one different thing that blocks the deletion: a credit with a
// balance, a layaway that is not cancelled and a registered note. Customer 1 has a credit with
// balance 0 and can go. Customer 5 is not deleted and serves as the control for the extra data.
TEST_P(Clientes, DeleteIsRefusedWhileSomethingIsOpenAndTakesTheExtraDataAlong) {
    TClientes c(*ctx);
    for (int id : {1, 2, 3, 4, 5})
        insertarCliente(ctx->cnn, id);
    for (int id : {1, 5})
        insertar(ctx->cnn, QStringLiteral("Tbl_App_ClientesDatosExtras"),
                 {{QStringLiteral("Cliente"), id}, {QStringLiteral("Dato"), QStringLiteral("x")}});
    insertar(ctx->cnn, QStringLiteral("Tbl_App_Credito"),
             {{QStringLiteral("Id"), 1}, {QStringLiteral("Cliente"), 2}, {QStringLiteral("Saldo"), 50.0}});
    // A paid credit does not hold the customer back.
    insertar(ctx->cnn, QStringLiteral("Tbl_App_Credito"),
             {{QStringLiteral("Id"), 2}, {QStringLiteral("Cliente"), 1}, {QStringLiteral("Saldo"), 0.0}});
    insertar(
        ctx->cnn, QStringLiteral("Tbl_App_SaldosApartados"),
        {{QStringLiteral("Id"), 1}, {QStringLiteral("Cliente"), 3}, {QStringLiteral("Cancelado"), false}});
    insertar(ctx->cnn, QStringLiteral("Tbl_App_Saldos"),
             {{QStringLiteral("Id"), 1}, {QStringLiteral("Cliente"), 4}});
    const struct {
        int cliente;
        const char* motivo;
    } casos[] = {
        {2, "El cliente tiene crédito pendiente de pago, no es posible borrarlo, gracias!"},
        {3, "El cliente tiene apartados abiertos, no es posible borrarlo, gracias!"},
        {4, "El cliente tiene notas registradas, no es posible borrarlo, gracias!"},
        {1, ""},
    };
    for (const auto& k : casos) {
        // Borrar returns the reason for refusing, or nothing when the customer was deleted. The
        // empty default lets both outcomes be compared with one table column.
        const auto motivo = c.Borrar(k.cliente);
        EXPECT_EQ(motivo.value_or(QString()), QString::fromUtf8(k.motivo)) << k.cliente;
    }
    // An empty filter lists everybody, so this shows in one go that the three refused customers
    // are still there and that customer 1 is gone.
    EXPECT_EQ(buscar({}), (QStringList{QStringLiteral("Cliente 2"), QStringLiteral("Cliente 3"),
                                       QStringLiteral("Cliente 4"), QStringLiteral("Cliente 5"),
                                       QStringLiteral("PUBLICO EN GENERAL")}));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ClientesDatosExtras WHERE Cliente = 1")).toInt(),
        0);
    // Customer 5 had extra data of its own. It must survive, which shows that the deletion is
    // limited to the customer being removed.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ClientesDatosExtras WHERE Cliente = 5")).toInt(),
        1);
}

// Document and amount come as typed text. Each bad pair must return its own message and leave both
// the counter and the credit table untouched; the good pair at the end must then get number 1.
TEST_P(Clientes, OpeningBalanceChecksWhatWasTypedBeforeTakingANumber) {
    TClientes c(*ctx);
    insertarCliente(ctx->cnn, 3, {{QStringLiteral("Credito"), true}});
    const QDateTime fecha(QDate(2026, 3, 1), QTime(10, 0));
    const struct {
        const char* documento;
        const char* cantidad;
        const char* rechazo;
    } malos[] = {
        {"", "100", "El documento debe ser un número entero, gracias!"},
        {"12.5", "100", "El documento debe ser un número entero, gracias!"},
        {"12a", "100", "El documento debe ser un número entero, gracias!"},
        {"12", "", "Por favor captura la cantidad de \"Cantidad\", gracias!"},
        {"12", "0", "La cantidad de \"Cantidad\" debe ser mayor a cero, gracias!"},
        {"12", "0.001",
         "La cantidad de \"Cantidad\" lleva a lo más dos decimales, por favor corrígela, gracias!"},
        {"12", "1250.505",
         "La cantidad de \"Cantidad\" lleva a lo más dos decimales, por favor corrígela, gracias!"},
        {"12", "-5", "La cantidad de \"Cantidad\" no puede ser negativa, gracias!"},
        {"12", "1.2.3", "La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        {"12", "nan", "La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        {"12", "1e300", "La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        // An opening balance above what a money box takes would make a debt no payment can clear.
        {"12", "99,999,999,999.99",
         "La cantidad de \"Cantidad\" no puede pasar de $9,999,999,999.99, gracias!"},
        {"12", "99999999999.999",
         "La cantidad de \"Cantidad\" lleva a lo más dos decimales, por favor corrígela, gracias!"},
    };
    // The decimals are judged before the upper limit: 99999999999.999 is above the limit too, yet
    // it is refused for its three decimals. The amount with two decimals, 99,999,999,999.99, gets
    // past that check and meets the limit.
    for (const auto& m : malos)
        EXPECT_EQ(c.AgregarSaldoInicial(3, QString::fromLatin1(m.documento), QString::fromLatin1(m.cantidad),
                                        fecha, fecha.addDays(30))
                      .value_or(QString()),
                  QString::fromUtf8(m.rechazo))
            << m.documento << " / " << m.cantidad;
    // All the refusals together have used no number: the counter still has its starting value and
    // no credit row exists.
    EXPECT_EQ(consecutivo2(11), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Credito")).toInt(), 0);

    // No message means the balance was stored. The comma is read as a thousands separator, so
    // "1,250.51" becomes 1250.51.
    EXPECT_FALSE(
        c.AgregarSaldoInicial(3, QStringLiteral("77"), QStringLiteral("1,250.51"), fecha, fecha.addDays(30)));
    EXPECT_EQ(consecutivo2(11), 2);
    const auto fila = first(ctx->cnn, QStringLiteral("SELECT * FROM Tbl_App_Credito"));
    // The row is dereferenced from here on, so the test has to stop if it is missing.
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->value(QStringLiteral("Id")).toInt(), 1);
    EXPECT_EQ(fila->value(QStringLiteral("Cliente")).toInt(), 3);
    EXPECT_EQ(fila->value(QStringLiteral("Documento")).toInt(), 77);
    EXPECT_DOUBLE_EQ(fila->value(QStringLiteral("Cantidad")).toDouble(), 1250.51);
    // Nothing has been paid yet, so the balance starts equal to the full amount, and the row is
    // marked unpaid with the status "Sin Pago".
    EXPECT_DOUBLE_EQ(fila->value(QStringLiteral("Saldo")).toDouble(), 1250.51);
    EXPECT_FALSE(fila->value(QStringLiteral("Pagado")).toBool());
    EXPECT_EQ(fila->value(QStringLiteral("Status")).toString(), QStringLiteral("Sin Pago"));
}

TEST_P(Clientes, WalletsAndCategoriesTakeTheirCounters) {
    TClientes c(*ctx);
    insertarCliente(ctx->cnn, 3);
    // The same layout as the first case of CodigoMonedero, now read from the context: with the
    // counter at 5 the card is "1177000000005" and the counter moves on to 6.
    ctx->MonIde = QStringLiteral("77");
    ctx->MonLonIde = 2;
    ctx->MonPosIde = 3;
    ctx->MonLonCod = 13;
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Monederos = 5"));
    EXPECT_EQ(c.AsignarMonedero(3), QStringLiteral("1177000000005"));
    EXPECT_EQ(contador(QStringLiteral("Monederos")), 6);
    EXPECT_EQ(valor(QStringLiteral("SELECT Monedero FROM Tbl_App_Clientes WHERE Id = 3")).toString(),
              QStringLiteral("1177000000005"));
    c.RemoverMonedero(3);
    // toString() gives an empty string both for NULL and for empty text, so this holds whichever
    // of the two the removal writes.
    EXPECT_EQ(valor(QStringLiteral("SELECT Monedero FROM Tbl_App_Clientes WHERE Id = 3")).toString(),
              QString());
    // A customer that is gone gets no card and uses no number.
    EXPECT_THROW(c.AsignarMonedero(30), DbError);
    EXPECT_EQ(contador(QStringLiteral("Monederos")), 6);

    // An id of 0 asks for a new category and takes a number; any other id here renames that
    // category and keeps its number. Two new ones and one rename therefore leave the counter at 3.
    EXPECT_EQ(c.GuardarCategoria(0, QStringLiteral("Mayoreo")), 1);
    EXPECT_EQ(c.GuardarCategoria(0, QStringLiteral("Menudeo")), 2);
    EXPECT_EQ(c.GuardarCategoria(1, QStringLiteral("Mayoristas")), 1);
    EXPECT_EQ(consecutivo2(6), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_CategoriasClientes WHERE Id = 1")).toString(),
              QStringLiteral("Mayoristas"));
}

// The signs %, _ and ' are ordinary text in these boxes. "100%" must find the name that contains
// it, "a_l" must not take the underscore as any letter, and a lone apostrophe must find D'Angelo
// instead of breaking the statement.
TEST_P(Clientes, SearchMatchesTypedTextLiterallyInTheFirstBoxFilled) {
    const struct {
        int id;
        const char *nombre, *razon, *rfc, *calle, *numero, *correo;
    } filas[] = {
        {1, "José Peña", "Abarrotes Peña SA", "PEPJ800101AB1", "Av. Juárez", "12", "jose@correo.mx"},
        {2, "Tienda D'Angelo", "", "XAXX010101000", "Calle 5", "120", "angelo@correo.mx"},
        {3, "Farmacia 100% Natural", "", "XAXX010101000", "Av. Juárez", "7", "farma_cia@correo.mx"},
        {4, "Ana_Luisa", "Peñoles", "", "Reforma", "3", "ana@correo.mx"},
    };
    for (const auto& f : filas)
        insertarCliente(ctx->cnn, f.id,
                        {{QStringLiteral("Nombre"), QString::fromUtf8(f.nombre)},
                         {QStringLiteral("RazonSocial"), QString::fromUtf8(f.razon)},
                         {QStringLiteral("RFC"), QString::fromUtf8(f.rfc)},
                         {QStringLiteral("Direccion"), QString::fromUtf8(f.calle)},
                         {QStringLiteral("Numeroext"), QString::fromUtf8(f.numero)},
                         {QStringLiteral("Correo"), QString::fromUtf8(f.correo)}});
    // Two extra data of one customer match: it is listed once.
    for (const auto& [id, dato] :
         {std::pair{2, "Placas ABC-1%"}, std::pair{2, "Placas abc-1%"}, std::pair{3, "Placas ABC-10"}})
        insertar(ctx->cnn, QStringLiteral("Tbl_App_ClientesDatosExtras"),
                 {{QStringLiteral("Cliente"), id}, {QStringLiteral("Dato"), QString::fromLatin1(dato)}});
    using F = QString TFiltroClientes::*;
    // Pointers to members let each case name the box it fills, so one loop can serve all of them.
    const F nombre = &TFiltroClientes::Nombre, rfc = &TFiltroClientes::RFC, calle = &TFiltroClientes::Calle,
            numero = &TFiltroClientes::Numero, correo = &TFiltroClientes::Correo, id = &TFiltroClientes::Id,
            extras = &TFiltroClientes::Extras;
    // Name comes before RFC, and RFC before mail, whatever order a case fills them in: RFC "xaxx"
    // with name "peña" finds José Peña, whose own RFC is another. Street and number are the
    // exception and work together: "juárez" alone finds two customers, and adding "1" leaves José
    // Peña at number 12, not the one at number 7. The number matches by part, so "12" also finds
    // 120.
    const struct {
        F caja;
        const char* texto;
        std::vector<const char*> nombres;
        F caja2 = nullptr; // a second box filled too
        const char* texto2 = "";
    } casos[] = {
        {nombre, "peña", {"José Peña"}},
        {nombre, "PEÑ", {"Ana_Luisa", "José Peña"}}, // the business name too
        {nombre, "d'angelo", {"Tienda D'Angelo"}},
        {nombre, "'", {"Tienda D'Angelo"}},
        {nombre, "100%", {"Farmacia 100% Natural"}},
        {nombre, "a_l", {"Ana_Luisa"}},
        {nombre, "%", {"Farmacia 100% Natural"}},
        // The first box filled decides, in the order of the boxes; the general public has the
        // generic RFC.
        {rfc, "xaxx", {"José Peña"}, nombre, "peña"},
        {rfc, "xaxx", {"Farmacia 100% Natural", "PUBLICO EN GENERAL", "Tienda D'Angelo"}, correo, "ana@"},
        {calle, "juárez", {"Farmacia 100% Natural", "José Peña"}},
        {calle, "juárez", {"José Peña"}, numero, "1"},
        {numero, "12", {"José Peña", "Tienda D'Angelo"}},
        {correo, "_cia", {"Farmacia 100% Natural"}},
        {id, "4", {"Ana_Luisa"}},
        {id, "4 OR 1=1", {}},
        {extras, "abc-1%", {"Tienda D'Angelo"}},
        {extras, "abc-10", {"Farmacia 100% Natural"}},
        {nullptr,
         "",
         {"Ana_Luisa", "Farmacia 100% Natural", "José Peña", "PUBLICO EN GENERAL", "Tienda D'Angelo"}},
    };
    // A case with a null box leaves the filter empty and expects every customer. The id "4 OR 1=1"
    // expects none, as the text must not be run as a condition.
    for (const auto& c : casos) {
        TFiltroClientes f;
        if (c.caja)
            f.*c.caja = QString::fromUtf8(c.texto);
        if (c.caja2)
            f.*c.caja2 = QString::fromUtf8(c.texto2);
        QStringList esperados;
        for (const char* e : c.nombres)
            esperados << QString::fromUtf8(e);
        // The lists are compared as they come, so each case also fixes the order by name.
        EXPECT_EQ(buscar(f), esperados) << c.texto << " / " << c.texto2;
    }
}

// Accents and case are ignored on both sides: "maria" finds "María" and "MARÍA" does too. The
// business name is searched the same way, so "nandu uber" finds Mario through "ÑANDÚ ÜBER SA", and
// "marí" finds Mario as well as María.
TEST_P(Clientes, NameSearchIgnoresAccentsAndCase) {
    for (const auto& [id, nombre, razon] : {std::tuple{1, "María Pérez", ""}, std::tuple{2, "José", ""},
                                            std::tuple{3, "Mario", "ÑANDÚ ÜBER SA"}})
        insertarCliente(ctx->cnn, id,
                        {{QStringLiteral("Nombre"), QString::fromUtf8(nombre)},
                         {QStringLiteral("RazonSocial"), QString::fromUtf8(razon)}});
    const struct {
        const char* texto;
        std::vector<const char*> nombres;
    } casos[] = {
        {"maria", {"María Pérez"}},
        {"MARÍA", {"María Pérez"}},
        {"Maria", {"María Pérez"}},
        {"mArÍa pÉrez", {"María Pérez"}},
        {"perez", {"María Pérez"}},
        {"jose", {"José"}},
        {"JOSÉ", {"José"}},
        {"nandu uber", {"Mario"}},
        {"ñandú", {"Mario"}},
        {"marí", {"María Pérez", "Mario"}},
        {"mar", {"María Pérez", "Mario"}},
    };
    for (const auto& c : casos) {
        TFiltroClientes f;
        f.Nombre = QString::fromUtf8(c.texto);
        QStringList esperados;
        for (const char* e : c.nombres)
            esperados << QString::fromUtf8(e);
        // The two engines order accented names apart: the order is not what is tested here.
        QStringList hallados = buscar(f);
        // Both lists are sorted by the same Qt comparison, so a difference can come just from
        // which names were found.
        hallados.sort();
        esperados.sort();
        EXPECT_EQ(hallados, esperados) << c.texto;
    }
}

QUVO_MOTORES(Clientes);

} // namespace
} // namespace prueba
