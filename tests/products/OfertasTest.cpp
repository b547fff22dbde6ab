// The offers catalogue: checked before anything is written, header and products together, and
// the list of offers still in force.
#include "VentanasPrueba.h"

#include "platform/core/Clock.h"
#include "products/FrmOfertas.h"
#include "products/Ofertas.h"
#include "support/ScriptedDialogs.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Ofertas : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        // A fatal failure in the base SetUp returns only from the base, so without this check the
        // seeding below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Offers are listed by comparing their dates with this instant. The 9:30 matters as much
        // as the day, because an end date is stored as midnight and is already past at this hour.
        platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        producto(750, QStringLiteral("Refresco"),
                 {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")}});
        producto(751, QStringLiteral("Papas"));
    }
    void TearDown() override {
        // Drops the instant fixed in SetUp, so that it does not carry over into tests that run
        // later in the same process.
        platform::Clock::set({});
        VentanasPrueba::TearDown();
    }
    // The table name is joined into the SQL text, as a name cannot be a bound parameter; pass
    // literals only.
    int cuenta(const QString& tabla) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
    // Holds the number the next offer will get: saving returns this value as the offer's Id and
    // leaves the row one higher.
    qint64 consecutivo() {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 24"))
            .toLongLong();
    }
    // A valid offer that each test bends to its needs. It covers 10 March, the fixed day, and
    // leaves CantidadGeneral empty, so the quantities belong to the products: 2 and 1, which add
    // up to 3.
    static TCapturaOferta captura() {
        TCapturaOferta o;
        o.FechaInicio = QDate(2026, 3, 1);
        o.FechaFinal = QDate(2026, 3, 31);
        o.Descuento = QStringLiteral("10");
        o.Prioridad = QStringLiteral("1");
        o.Productos = {{750, QStringLiteral("Refresco"), QStringLiteral("2")},
                       {751, QStringLiteral("Papas"), QStringLiteral("1")}};
        return o;
    }
};

// Every box of an offer goes through the one check: the message names the box, nothing is written.
// A negative discount would add money at the counter, one over the cap would drive a ticket below
// zero, and product quantities of zero, below zero or 1e300 make no offer.
TEST_P(Ofertas, ABadBoxWritesNothingAndTakesNoNumber) {
    const qint64 antes = consecutivo();
    const QString invalida =
        QStringLiteral("La cantidad de \"%1\" no es válida, por favor corrígela, gracias!");
    const QString negativa = QStringLiteral("La cantidad de \"%1\" no puede ser negativa, gracias!");
    const QString cero = QStringLiteral("La cantidad de \"%1\" debe ser mayor a cero, gracias!");
    const QString tope =
        QStringLiteral("La cantidad de \"%1\" no puede pasar de $9,999,999,999.99, gracias!");
    const QString decimales = QStringLiteral("La cantidad de \"%1\" lleva a lo más dos decimales, por favor "
                                             "corrígela, gracias!");
    const QString descuento = QStringLiteral("Descuento $"), general = QStringLiteral("Cantidad General");
    const QString papas = QStringLiteral("Cantidad (Papas)");
    // Each case spoils one field of a valid offer, so the expected message can come from that
    // field alone. Some also pin the order of the checks: 99,999,999,999.999 is both over the cap
    // and too long in decimals, and the decimals are reported. 1e300 is turned down as no valid
    // number before its size is looked at. Product cases spoil the last line, which shows that the
    // check does not stop at the first product.
    const struct {
        const char* caso;
        std::function<void(TCapturaOferta&)> cambia;
        QString error;
    } casos[] = {
        {"discount no number", [](TCapturaOferta& o) { o.Descuento = QStringLiteral("diez"); },
         invalida.arg(descuento)},
        {"discount below zero", [](TCapturaOferta& o) { o.Descuento = QStringLiteral("-5"); },
         negativa.arg(descuento)},
        {"discount zero", [](TCapturaOferta& o) { o.Descuento = QStringLiteral("0"); }, cero.arg(descuento)},
        {"discount over the cap",
         [](TCapturaOferta& o) { o.Descuento = QStringLiteral("99,999,999,999.99"); }, tope.arg(descuento)},
        {"discount with three decimals",
         [](TCapturaOferta& o) { o.Descuento = QStringLiteral("99,999,999,999.999"); },
         decimales.arg(descuento)},
        {"discount nan", [](TCapturaOferta& o) { o.Descuento = QStringLiteral("nan"); },
         invalida.arg(descuento)},
        {"general quantity", [](TCapturaOferta& o) { o.CantidadGeneral = QStringLiteral("3x"); },
         invalida.arg(general)},
        {"general quantity below zero", [](TCapturaOferta& o) { o.CantidadGeneral = QStringLiteral("-5"); },
         negativa.arg(general)},
        {"general quantity zero", [](TCapturaOferta& o) { o.CantidadGeneral = QStringLiteral("0"); },
         cero.arg(general)},
        {"general quantity 1e300", [](TCapturaOferta& o) { o.CantidadGeneral = QStringLiteral("1e300"); },
         invalida.arg(general)},
        {"priority", [](TCapturaOferta& o) { o.Prioridad = QStringLiteral("1.5"); },
         QStringLiteral(
             "La cantidad de \"Prioridad\" debe ser un número entero, por favor corrígela, gracias!")},
        // The priority column holds what an int does: 2^31 is refused, never stored as -2^31.
        {"priority 2^31", [](TCapturaOferta& o) { o.Prioridad = QStringLiteral("2147483648"); },
         QStringLiteral("La cantidad de \"Prioridad\" no puede pasar de 2,147,483,647, gracias!")},
        {"last product's quantity empty", [](TCapturaOferta& o) { o.Productos.back().Cantidad = QString(); },
         QStringLiteral("Por favor captura la cantidad de \"%1\", gracias!").arg(papas)},
        {"last product's quantity below zero",
         [](TCapturaOferta& o) { o.Productos.back().Cantidad = QStringLiteral("-5"); }, negativa.arg(papas)},
        {"last product's quantity zero",
         [](TCapturaOferta& o) { o.Productos.back().Cantidad = QStringLiteral("0"); }, cero.arg(papas)},
        {"last product's quantity 1e300",
         [](TCapturaOferta& o) { o.Productos.back().Cantidad = QStringLiteral("1e300"); },
         invalida.arg(papas)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh copy per case keeps one case's bad value from hiding the next one's.
        TCapturaOferta o = captura();
        c.cambia(o);
        const TOfertaGuardada g = GuardaOferta(*p, o);
        EXPECT_EQ(g.Error, c.error);
        // The check on its own must agree with the save. If it found nothing wrong, value_or would
        // give an empty string, which differs from every expected message.
        EXPECT_EQ(RevisaOferta(o).value_or(QString()), c.error);
    }
    // Counted once after the loop, so a row written by any of the cases would show up here.
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_SaldosOfertas")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_KardexOfertas")), 0);
    EXPECT_EQ(consecutivo(), antes);
}

TEST_P(Ofertas, SavedWithItsProductsAndDeletedTogether) {
    // Read before saving, since the save moves the counter on.
    const qint64 numero = consecutivo();
    TCapturaOferta o = captura();
    const TOfertaGuardada g = GuardaOferta(*p, o);
    ASSERT_TRUE(g.Error.isEmpty()) << g.Error.toStdString();
    EXPECT_EQ(g.Id, numero);
    EXPECT_EQ(consecutivo(), numero + 1);
    const auto fila = first(p->cnn,
                            QStringLiteral("SELECT FechaInicio, FechaFinal, Descuento, Cantidad, "
                                           "Prioridad FROM Tbl_App_SaldosOfertas WHERE Id = :id"),
                            {{QStringLiteral("id"), g.Id}});
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->value(0).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(fila->value(1).toDateTime(), QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(fila->value(2).toDouble(), 10);
    EXPECT_DOUBLE_EQ(fila->value(3).toDouble(), 0) << "an empty general quantity is a per-product offer";
    EXPECT_EQ(fila->value(4).toInt(), 1);
    // Both product lines were stored under this offer: 2 of Refresco plus 1 of Papas.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_KardexOfertas WHERE Saldo = :id"),
                    {{QStringLiteral("id"), g.Id}})
                  .toDouble(),
              3);

    // The opposite kind of offer: one general quantity and no product lines, which is accepted
    // too. It also serves as the bystander for the deletion below.
    o.CantidadGeneral = QStringLiteral("3");
    o.Productos.clear();
    const TOfertaGuardada sola = GuardaOferta(*p, o);
    EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_SaldosOfertas WHERE Id = :id"),
                    {{QStringLiteral("id"), sola.Id}})
                  .toDouble(),
              3);

    // Of the two offers only the first has product lines. One header and no lines left means that
    // its lines went with it and that the other offer was not touched.
    BorraOferta(*p, g.Id);
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_SaldosOfertas")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_KardexOfertas")), 0);
}

TEST_P(Ofertas, TheListHoldsOffersInForceOrToComeWithTheirProducts) {
    TCapturaOferta pasada = captura();
    pasada.FechaInicio = QDate(2026, 2, 1);
    // Ends the day before the fixed date, so it must be missing from the list.
    pasada.FechaFinal = QDate(2026, 3, 9);
    TCapturaOferta futura = captura();
    futura.FechaInicio = QDate(2026, 4, 1);
    futura.FechaFinal = QDate(2026, 4, 30);
    futura.Descuento = QStringLiteral("2.5");
    futura.Prioridad = QStringLiteral("3");
    // Product 760 is never created in SetUp, yet the offer saves. The name typed here does not
    // come back when the lines are read, so it is looked up in the products and not kept with the
    // offer.
    futura.Productos = {{751, QStringLiteral("Papas"), QStringLiteral("1.5")},
                        {760, QStringLiteral("Ya no existe"), QStringLiteral("4")}};
    // The future offer is saved first and so has the lower number. Finding it second in the list
    // rules out plain ascending order by Id.
    const qint64 idFutura = GuardaOferta(*p, futura).Id;
    const qint64 idVigente = GuardaOferta(*p, captura()).Id;
    // Proves that the past offer was really stored; otherwise its absence from the list could just
    // mean that the save was refused.
    ASSERT_GT(GuardaOferta(*p, pasada).Id, 0);

    const QList<TOfertaVigente> ofertas = OfertasVigentes(*p, platform::Clock::now());
    ASSERT_EQ(ofertas.size(), 2);
    EXPECT_EQ(ofertas[0].Id, idVigente);
    EXPECT_EQ(ofertas[0].FechaInicio, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(ofertas[1].Id, idFutura);
    EXPECT_EQ(ofertas[1].FechaFinal, QDateTime(QDate(2026, 4, 30), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(ofertas[1].Descuento, 2.5);
    EXPECT_EQ(ofertas[1].Prioridad, 3);

    const QList<TProductoOferta> productos = ProductosOferta(*p, idFutura);
    ASSERT_EQ(productos.size(), 2);
    EXPECT_EQ(productos[0].Producto, 751);
    EXPECT_EQ(productos[0].Nombre, QStringLiteral("Papas"));
    EXPECT_DOUBLE_EQ(productos[0].Cantidad, 1.5);
    EXPECT_EQ(productos[1].Producto, 760);
    EXPECT_TRUE(productos[1].Nombre.isEmpty()) << "a product that is gone has no name";
}

TEST_P(Ofertas, TheWindowListsOffersInForceAndSavesANewOne) {
    TCapturaOferta hoy = captura();
    hoy.FechaFinal = QDate(2026, 3, 10); // ended at midnight
    GuardaOferta(*p, hoy);
    TCapturaOferta manana = captura();
    manana.FechaFinal = QDate(2026, 3, 11);
    // A discount unlike the other offer's, so the single row in the grid can be told apart.
    manana.Descuento = QStringLiteral("7.5");
    GuardaOferta(*p, manana);

    ejecutar("AcOfertas");
    TFrmOfertas* v = FrmOfertas;
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->DBGrid1->rowCount(), 1);
    EXPECT_EQ(v->DBGrid1->item(0, 2)->text(), QStringLiteral("7.5"));
    // The second grid is filled with the products of the listed offer without any click on it.
    ASSERT_EQ(v->DBGrid2->rowCount(), 2);
    EXPECT_EQ(v->DBGrid2->item(0, 1)->text(), QStringLiteral("Refresco"));
    EXPECT_FALSE(v->PnAgregar->isVisible());

    v->BtnAgregar->click();
    ASSERT_TRUE(v->PnAgregar->isVisible());
    // A new offer starts on the day of the fixed clock, not on that of the machine.
    EXPECT_EQ(v->DtpInicio->date(), QDate(2026, 3, 10));
    QTest::keyClicks(v->Edit7, QStringLiteral("9999"));
    QTest::keyClick(v->Edit7, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
    // keyClicks types into whatever the box holds, so the rejected code has to go first.
    v->Edit7->clear();
    // This is the barcode of product 750, not its code, so the box finds products by barcode as
    // well.
    QTest::keyClicks(v->Edit7, QStringLiteral("7501"));
    QTest::keyClick(v->Edit7, Qt::Key_Return);
    EXPECT_EQ(v->Label24->text(), QStringLiteral("Refresco"));
    // Enter in the quantity box adds the product to the new offer and empties the product box for
    // the next one.
    QTest::keyClicks(v->Edit1, QStringLiteral("2"));
    QTest::keyClick(v->Edit1, Qt::Key_Return);
    EXPECT_EQ(v->StringGrid1->rowCount(), 2);
    EXPECT_TRUE(v->Edit7->text().isEmpty());
    v->DtpFinal->setDate(QDate(2026, 3, 20));
    v->Edit3->setText(QStringLiteral("5"));
    v->Edit4->setText(QStringLiteral("2"));
    v->BtnGuardar->click();
    EXPECT_FALSE(v->PnAgregar->isVisible());
    ASSERT_EQ(v->DBGrid1->rowCount(), 2);
    // Two lines for each of the two offers saved above, one of which is over and unlisted, plus
    // the single line entered in the window: 2 + 2 + 1.
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_KardexOfertas")), 5);

    dialogos.queueYes();
    // Row 1 is the offer just entered, as the count at the end shows: deleting it takes away one
    // line, 5 - 1 = 4, where either of the others would take two.
    v->DBGrid1->setCurrentCell(1, 0);
    // The delete button is hidden until the side panel is opened, and a click needs it visible.
    QTest::mouseClick(v->LblSVTools, Qt::LeftButton);
    QTest::mouseClick(v->BtnBorrar, Qt::LeftButton);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer borrar la oferta?"));
    EXPECT_EQ(v->DBGrid1->rowCount(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_KardexOfertas")), 4);
}

// "Borrar" lives on the side panel: closed it shows only its "||||" label, the label opens and
// closes it, and "Borrar" closes it whatever the answer.
TEST_P(Ofertas, BorrarSitsOnTheSidePanelThatItsLabelOpensAndCloses) {
    const qint64 id = GuardaOferta(*p, captura()).Id;
    ejecutar("AcOfertas");
    TFrmOfertas* v = FrmOfertas;
    ASSERT_NE(v, nullptr);
    // The first offer is current as soon as the window opens, so the deletion below needs no click
    // on the grid.
    ASSERT_EQ(v->OfertaActual(), id);
    ASSERT_TRUE(v->SVTools->isVisible());
    EXPECT_EQ(v->LblSVTools->text(), QStringLiteral("||||"));
    EXPECT_TRUE(v->LblSVTools->isVisible());
    EXPECT_FALSE(v->BtnBorrar->isVisible()) << "the panel starts closed";
    EXPECT_TRUE(v->SVTools->isAncestorOf(v->BtnBorrar));

    QTest::mouseClick(v->LblSVTools, Qt::LeftButton);
    EXPECT_TRUE(v->BtnBorrar->isVisible());
    QTest::mouseClick(v->LblSVTools, Qt::LeftButton);
    EXPECT_FALSE(v->BtnBorrar->isVisible());

    // No goes first because Yes deletes the only offer, after which there would be nothing left to
    // refuse.
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "Yes" : "No");
        // Needed on each pass, as the previous click on the delete button closed the panel again.
        QTest::mouseClick(v->LblSVTools, Qt::LeftButton);
        ASSERT_TRUE(v->BtnBorrar->isVisible());
        // Queued before the click, since the question is asked and answered while the click is
        // being handled.
        si ? dialogos.queueYes() : dialogos.queueNo();
        QTest::mouseClick(v->BtnBorrar, Qt::LeftButton);
        EXPECT_FALSE(v->BtnBorrar->isVisible());
        EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_SaldosOfertas")), si ? 0 : 1);
    }
}

QUVO_MOTORES(Ofertas);

} // namespace
