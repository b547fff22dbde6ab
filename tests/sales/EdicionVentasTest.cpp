// The sales screen's line editing as a cashier drives it: grid keys, the in-grid editors, the
// price refresh, and the level and warehouse chosen by the user's rights.
#include "PantallaPrueba.h"
#include <QLabel>

#include "platform/db/Sql.h"
#include "report/SalidaFalsa.h"
#include "sales/DocumentosVentas.h"
#include "sales/FrmDescuentos.h"
#include "sales/PanelCobro.h"
#include "support/ScriptedDialogs.h"
#include "support/VigiaEspera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class EdicionVentas : public prueba::PantallaPrueba {
protected:
    static void tecla(TFrmVentas* v, Qt::Key k) {
        v->grid->setFocus();
        v->SeleccionaFila(1);
        QTest::keyClick(v->grid, k, Qt::KeypadModifier);
    }
    // A click on grid line `fila` (1 = first line), where the cashier sees it.
    static void clic(TFrmVentas* v, int fila) {
        const QRect celda = v->grid->visualRect(v->grid->model()->index(fila - 1, TFrmVentas::ColProducto));
        QTest::mouseClick(v->grid->viewport(), Qt::LeftButton, {}, celda.center());
    }
};

TEST_P(EdicionVentas, GridKeysAndTheQuantityEditor) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    tecla(v, Qt::Key_Plus);
    tecla(v, Qt::Key_Plus);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("3"));
    tecla(v, Qt::Key_Minus);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$23.20"));

    tecla(v, Qt::Key_Asterisk);
    ASSERT_TRUE(v->Edit4->isVisible());
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("2"));
    // One decimal point only; letters are refused.
    QTest::keyClicks(v->Edit4, QStringLiteral("1.2.5x"));
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("1.25"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("1.25"));
    QTest::keyClick(v->Edit4, Qt::Key_Escape);
    EXPECT_FALSE(v->Edit4->isVisible());
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2")) << "Esc restores the quantity";

    tecla(v, Qt::Key_Asterisk);
    QTest::keyClicks(v->Edit4, QStringLiteral("4"));
    QTest::keyClick(v->Edit4, Qt::Key_Return);
    EXPECT_FALSE(v->Edit4->isVisible());
    EXPECT_EQ(p->focusWidget(), v->TxtCodigo);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("4"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$46.40"));

    // Del removes the line.
    v->grid->setFocus();
    v->SeleccionaFila(1);
    QTest::keyClick(v->grid, Qt::Key_Delete);
    EXPECT_EQ(v->RowCount(), 2);
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$0.00"));
}

// The quantity editor never shows one quantity while the line keeps another without a word: a
// quantity below zero is refused as typed with its reason and the line's own quantity comes back;
// one of nothing is refused at Enter, and the editor stays open for the right one.
TEST_P(EdicionVentas, TheQuantityEditorSaysWhyItRefusesAQuantity) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    const QString negativa =
        QStringLiteral("La cantidad de \"Cantidad\" no puede ser negativa: una devolución se "
                       "hace en la ventana de Cancelaciones, gracias!");
    const QString nada =
        QStringLiteral("La cantidad de \"Cantidad\" debe ser mayor a cero (se venden a lo más "
                       "tres decimales), gracias!");
    const struct {
        const char* tecleado;
        QString alTeclear, alEnter; // the messages shown
        const char* queda;          // in the editor before Enter
        bool abierto;               // after Enter
    } casos[] = {
        {"-5", negativa, {}, "1", false},
        {"0", {}, nada, "0", true},
        {"0.0004", {}, nada, "0.0004", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        tecla(v, Qt::Key_Asterisk);
        ASSERT_TRUE(v->Edit4->isVisible());
        v->Edit4->selectAll();
        dialogos.shown.clear();
        QTest::keyClicks(v->Edit4, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(dialogos.shown, c.alTeclear.isEmpty() ? QStringList{} : QStringList{c.alTeclear});
        EXPECT_EQ(v->Edit4->text(), QString::fromLatin1(c.queda));
        dialogos.shown.clear();
        QTest::keyClick(v->Edit4, Qt::Key_Return);
        EXPECT_EQ(dialogos.shown, c.alEnter.isEmpty() ? QStringList{} : QStringList{c.alEnter});
        EXPECT_EQ(v->Edit4->isVisible(), c.abierto);
        EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(v->Ticket.Linea(0).Cantidad, 1);
        if (v->Edit4->isVisible())
            QTest::keyClick(v->Edit4, Qt::Key_Escape);
    }
}

// The price editor says why it refuses, as the quantity editor does: below zero as typed (its
// price comes back), past the cap or with too many decimals at Enter (the editor stays open); the
// line keeps its price.
TEST_P(EdicionVentas, ThePriceEditorSaysWhyItRefusesAPrice) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    ASSERT_TRUE(v->PrecioEspecial);
    const auto motivo = [](const char* que) {
        return QStringLiteral("La cantidad de \"Precio\" %1, gracias!").arg(QString::fromUtf8(que));
    };
    const struct {
        const char* tecleado;
        QString alTeclear, alEnter; // the messages shown
        const char* queda;          // in the editor before Enter
        bool abierto;               // after Enter
    } casos[] = {
        {"-5", motivo("no puede ser negativa"), {}, "11.60", false},
        {"10000000000", {}, motivo("no puede pasar de $9,999,999,999.99"), "10000000000", true},
        {"1.23456", {}, motivo("lleva a lo más 4 decimales, por favor corrígela"), "1.23456", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        v->grid->setFocus();
        v->SeleccionaFila(1);
        QTest::keyClick(v->grid, Qt::Key_Return);
        ASSERT_TRUE(v->Edit4->isVisible());
        v->Edit4->selectAll();
        dialogos.shown.clear();
        QTest::keyClicks(v->Edit4, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(dialogos.shown, c.alTeclear.isEmpty() ? QStringList{} : QStringList{c.alTeclear});
        EXPECT_EQ(v->Edit4->text(), QString::fromLatin1(c.queda));
        dialogos.shown.clear();
        QTest::keyClick(v->Edit4, Qt::Key_Return);
        EXPECT_EQ(dialogos.shown, c.alEnter.isEmpty() ? QStringList{} : QStringList{c.alEnter});
        EXPECT_EQ(v->Edit4->isVisible(), c.abierto);
        if (v->Edit4->isVisible())
            QTest::keyClick(v->Edit4, Qt::Key_Escape);
        EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecio), QStringLiteral("$11.60"));
        EXPECT_DOUBLE_EQ(v->Ticket.Linea(0).PrecioBruto, 10);
    }
}

TEST_P(EdicionVentas, AGenericLineTypedWithoutIVA) {
    p->resize(1280, 800);
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    escanear(v, QStringLiteral("00s"));
    ASSERT_TRUE(v->Edit7->isVisible());
    ASSERT_TRUE(v->Edit4->isVisible());
    EXPECT_EQ(p->focusWidget(), v->Edit7);
    QTest::keyClicks(v->Edit7, QStringLiteral("Tornillos"));
    QTest::keyClick(v->Edit7, Qt::Key_Return);
    EXPECT_EQ(p->focusWidget(), v->Edit4);
    QTest::keyClicks(v->Edit4, QStringLiteral("100"));
    // The editors over the line, for a reviewer.
    EXPECT_TRUE(p->grab().save(carpetaSalida() + QStringLiteral("/editores-de-linea-") +
                               QString::fromStdString(prueba::nombreMotor({GetParam(), 0})) +
                               QStringLiteral(".png")));
    QTest::keyClick(v->Edit4, Qt::Key_Return);
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("116.00"));
    EXPECT_FALSE(v->Edit7->isVisible());
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColProducto), QStringLiteral("Tornillos"));
    EXPECT_NEAR(v->Ticket.Linea(1).PrecioBruto, 100, 1e-9);
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$127.60"));
}

TEST_P(EdicionVentas, ThePriceEditorTakesIVAOff) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    ASSERT_TRUE(v->PrecioEspecial);
    v->grid->setFocus();
    v->SeleccionaFila(1);
    QTest::keyClick(v->grid, Qt::Key_Return);
    ASSERT_TRUE(v->Edit4->isVisible());
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("11.60"));
    QTest::keyClicks(v->Edit4, QStringLiteral("116"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecioBruto), QStringLiteral("100"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecio), QStringLiteral("$116.00"));
}

TEST_P(EdicionVentas, RefreshTakesThePriceChangedInTheCatalogue) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    escanear(v, QStringLiteral("0"));
    QTest::keyClicks(v->Edit4, QStringLiteral("5"));
    QTest::keyClick(v->Edit4, Qt::Key_Return);
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = 20 WHERE Id = 750"));
    prueba::VigiaEspera espera(v);
    v->Button39->click();
    EXPECT_EQ(espera.mostradas, QStringList{QStringLiteral("Recalculando Precios...|")});
    EXPECT_FALSE(espera.visible());
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecio), QStringLiteral("$23.20"));
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColPrecio), QStringLiteral("$5.00"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$28.20"));

    const int antes = v->grid->font().pointSize();
    v->Button28->click();
    EXPECT_EQ(v->grid->font().pointSize(), antes + 1);
    v->Button29->click();
    v->Button29->click();
    EXPECT_EQ(v->grid->font().pointSize(), antes - 1);
}

TEST_P(EdicionVentas, TheUsersRightsChooseWarehouseAndLevel) {
    for (int id : {1, 2, 3})
        sql(QStringLiteral("INSERT INTO Tbl_App_Almacenes (Id, Almacen) VALUES (:id, :nombre)"),
            {{QStringLiteral("id"), id * 10},
             {QStringLiteral("nombre"), QStringLiteral("Almacén %1").arg(id)}});
    // Warehouse 2 only, "Precio 2" there, never the main stock.
    quitarModulo(ModVenderDePrincipal);
    for (int m = int(ModVenderDe1erAlmacen); m <= int(ModVenderDe20voAlmacen); ++m)
        if (TModulo(m) != ModVenderDe2doAlmacen)
            quitarModulo(TModulo(m));
    for (int m = int(ModPrecio1En1erAlmacen); m <= int(ModPrecio1En20voAlmacen); ++m)
        quitarModulo(TModulo(m));
    TFrmVentas* v = abrir();
    EXPECT_TRUE(v->ChkAlmacen->isChecked());
    EXPECT_EQ(v->CmbAlmacen->currentIndex(), 1);
    EXPECT_EQ(v->AlmacenElegido(), 20);
    EXPECT_EQ(v->CmbPrecio->currentIndex(), 1);

    // The warehouse at position 1 is refused, and the screen then asks for one.
    v->CmbAlmacen->setCurrentIndex(0);
    v->CmbAlmacenClick();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No tienes permitido vender de este almacen"));
    EXPECT_EQ(v->CmbAlmacen->currentIndex(), -1);
    v->CmbAlmacen->setCurrentIndex(1);
    // Unticking the box without the main stock puts it back.
    v->ChkAlmacen->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No tienes permitido vender desde almacen principal"));
    EXPECT_TRUE(v->ChkAlmacen->isChecked());

    // "Precio 1" at warehouse 2 (ModPrecio1En2doAlmacen) is not held: no level, and no code is taken.
    v->CmbPrecio->setCurrentIndex(0);
    v->CmbPrecioChange();
    EXPECT_EQ(v->CmbPrecio->currentIndex(), -1);
    escanear(v, QStringLiteral("750"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un precio, gracias!"));
    EXPECT_EQ(v->RowCount(), 2);
}

TEST_P(EdicionVentas, WithoutAnyWarehouseTheRightsStopApplying) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Almacenes (Id, Almacen) VALUES (1, 'Bodega')"));
    quitarModulo(ModVenderDePrincipal);
    for (int m = int(ModVenderDe1erAlmacen); m <= int(ModVenderDe20voAlmacen); ++m)
        quitarModulo(TModulo(m));
    TFrmVentas* v = abrir();
    EXPECT_FALSE(v->ChkAlmacen->isChecked());
    EXPECT_FALSE(v->CmbAlmacen->isEnabled());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo = 166"))
            .toInt(),
        0);
    escanear(v, QStringLiteral("750"));
    EXPECT_EQ(v->RowCount(), 3);
}

TEST_P(EdicionVentas, TheLineToolsWorkOnTheLineTheCashierMovesOnto) {
    p->resize(1280, 800);
    // The code box closes the tools when it takes the focus, which an active window gives it.
    mostrarActiva();
    ASSERT_FALSE(HasFatalFailure());
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    escanear(v, QStringLiteral("750"));
    auto* panel = v->findChild<QWidget*>(QStringLiteral("SvProdTools"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    QStringList botones;
    for (const QToolButton* b : panel->findChildren<QToolButton*>())
        botones << b->text() + u' ' + b->toolTip();
    EXPECT_EQ(botones, (QStringList{"Aumentar 1 (+)", "Disminuir 1 (-)", "Remover Producto (Supr)",
                                    "Precio Manual (Enter)", "Ver Imagen (F6)", "Cantidad Manual (*)"}));
    const auto boton = [&](const char* nombre) {
        auto* b = panel->findChild<QToolButton*>(QString::fromLatin1(nombre));
        EXPECT_NE(b, nullptr) << nombre;
        EXPECT_TRUE(b && b->isVisible() && b->isEnabled()) << nombre;
        return b;
    };

    // Each tool acts on the clicked line and closes the panel.
    clic(v, 1);
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(boton("BtnAumentar"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColCantidad), QStringLiteral("1"));
    clic(v, 1);
    QTest::mouseClick(boton("BtnDisminuir"), Qt::LeftButton);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("1"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$23.20"));

    // The quantity editor lies over the quantity cell of the grid as it is once the panel closed.
    clic(v, 2);
    QTest::mouseClick(boton("BtnCantidadManual"), Qt::LeftButton);
    ASSERT_TRUE(v->Edit4->isVisible());
    QCoreApplication::sendPostedEvents();
    const QRect celdaCantidad = v->grid->visualRect(v->grid->model()->index(1, TFrmVentas::ColCantidad));
    EXPECT_EQ(v->Edit4->geometry().topLeft(),
              v->grid->viewport()->mapTo(v->Edit4->parentWidget(), celdaCantidad.topLeft()));
    QTest::keyClicks(v->Edit4, QStringLiteral("3"));
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColCantidad), QStringLiteral("3"));
    // Moving onto a line hides the editor.
    clic(v, 1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(v->Edit4->isVisible());

    // The keys move the panel along; the empty row has none, the code box closes it.
    QTest::keyClick(v->grid, Qt::Key_Down);
    EXPECT_TRUE(panel->isVisible());
    QTest::keyClick(v->grid, Qt::Key_Down);
    EXPECT_FALSE(panel->isVisible());
    clic(v, 2);
    ASSERT_TRUE(panel->isVisible());
    v->TxtCodigo->setFocus();
    EXPECT_FALSE(panel->isVisible());

    // The handle opens and closes it.
    clic(v, 2);
    auto* asa = v->findChild<QToolButton*>(QStringLiteral("BtnProdTools"));
    ASSERT_NE(asa, nullptr);
    QTest::mouseClick(asa, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(asa, Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(p->grab().save(carpetaSalida() + QStringLiteral("/herramientas-de-linea-") +
                               QString::fromStdString(prueba::nombreMotor({GetParam(), 0})) +
                               QStringLiteral(".png")));

    QTest::mouseClick(boton("BtnRemover"), Qt::LeftButton);
    EXPECT_EQ(v->RowCount(), 3);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("1"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(p->focusWidget(), v->TxtCodigo);

    // Without module 358 the quantity tools are there but do nothing.
    quitarModulo(ModModificarCantidadEnCapturados);
    v->FormActivate();
    clic(v, 1);
    EXPECT_FALSE(panel->findChild<QToolButton*>(QStringLiteral("BtnAumentar"))->isEnabled());
}

// The discount picker from F11 and from its link: every line, the current line only, and none;
// the sale then stores each line's own percentage and its discounted subtotal.
TEST_P(EdicionVentas, TheDiscountPickerAppliesItsChoiceToTheTicket) {
    prueba::SalidaFalsa salida;
    sql(QStringLiteral("INSERT INTO Tbl_App_Descuentos (Id, Nombre, Descuento) VALUES (1, 'Diez', 10)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Descuentos (Id, Nombre, Descuento) VALUES (2, 'Cinco', 5)"));
    producto(752, {{QStringLiteral("Precio1"), 20.0}, {QStringLiteral("BloquearDescuentos"), true}});
    // The start menu would take the focus back when the picker closes.
    mostrarSinMenu();
    ASSERT_FALSE(HasFatalFailure());
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    escanear(v, QStringLiteral("752"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$34.80"));

    struct Eleccion {
        const char* descuento;
        bool soloProducto;
    };
    // Opens the picker with `abrir` and chooses `e`; false when the picker did not show.
    const auto elegir = [&](const Eleccion& e, const std::function<void()>& abrirlo) {
        return prueba::alMostrarse<TFrmDescuentos>(
            [&](TFrmDescuentos* d) {
                EXPECT_TRUE(d->ChkProducto->isVisible());
                QStringList lista;
                for (int i = 0; i < d->LstDescuentos->count(); ++i)
                    lista << d->LstDescuentos->item(i)->text();
                EXPECT_EQ(lista, (QStringList{"Ninguno", "Cinco", "Diez"}));
                d->ChkProducto->setChecked(e.soloProducto);
                const auto elegido =
                    d->LstDescuentos->findItems(QString::fromUtf8(e.descuento), Qt::MatchExactly);
                ASSERT_EQ(elegido.size(), 1);
                d->LstDescuentos->setCurrentItem(elegido.front());
                QTest::keyClick(d->LstDescuentos, Qt::Key_Return);
                EXPECT_FALSE(d->isVisible());
            },
            abrirlo);
    };
    const auto f11 = [&] { QTest::keyClick(v->grid, Qt::Key_F11); };
    const auto descuentos = [&] {
        return QStringList{celda(v, 1, TFrmVentas::ColDescuento), celda(v, 2, TFrmVentas::ColDescuento)};
    };

    // Every line but the one whose product blocks discounts.
    v->grid->setFocus();
    ASSERT_TRUE(elegir({"Diez", false}, f11));
    EXPECT_EQ(descuentos(), (QStringList{"10", "0"}));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$33.64"));
    EXPECT_TRUE(v->Label10->isVisible());
    EXPECT_EQ(v->Label8->text(), QStringLiteral("-$1.16"));
    EXPECT_EQ(p->focusWidget(), v->TxtCodigo);

    // The current line only: a blocking product keeps its percentage and the box stays checked.
    v->SeleccionaFila(2);
    ASSERT_TRUE(elegir({"Cinco", true}, f11));
    EXPECT_EQ(descuentos(), (QStringList{"10", "0"}));
    EXPECT_TRUE(FrmDescuentos->ChkProducto->isChecked());
    v->SeleccionaFila(1);
    ASSERT_TRUE(elegir({"Cinco", true}, f11));
    EXPECT_EQ(descuentos(), (QStringList{"5", "0"}));
    EXPECT_FALSE(FrmDescuentos->ChkProducto->isChecked());

    // "Ninguno" from the link clears every line.
    QToolButton* enlace = nullptr;
    for (QToolButton* b : v->findChildren<QToolButton*>())
        if (b->defaultAction() == v->Documentos().AcVentas_Descuentos)
            enlace = b;
    ASSERT_NE(enlace, nullptr);
    ASSERT_TRUE(elegir({"Ninguno", false}, [&] { QTest::mouseClick(enlace, Qt::LeftButton); }));
    EXPECT_EQ(descuentos(), (QStringList{"0", "0"}));
    EXPECT_FALSE(v->Label10->isVisible());
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$34.80"));

    // Without module 4 neither the key nor the link opens it.
    quitarModulo(ModDescuentos);
    v->FormActivate();
    EXPECT_FALSE(elegir({"Diez", false}, f11));

    // The charged sale keeps each line's percentage and its subtotal after it.
    sql(QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (1, 4, 0)"));
    v->FormActivate();
    ASSERT_TRUE(elegir({"Diez", false}, f11));
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("50E"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    EXPECT_FALSE(v->PagoVisible()) << dialogos.lastMessage().toStdString();
    QSqlQuery l = platform::db::exec(
        p->cnn,
        QStringLiteral("SELECT Codigo, Descuento, SubTotalIVA, Subtotal FROM Tbl_App_Kardex ORDER BY Id"));
    const double esperado[][4] = {{750, 10, 9, 10.44}, {752, 0, 20, 23.2}};
    for (const auto& e : esperado) {
        ASSERT_TRUE(l.next());
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(l.value(c).toDouble(), e[c], 1e-9) << e[0] << " " << c;
    }
    EXPECT_FALSE(l.next());
}

QUVO_MOTORES(EdicionVentas);

} // namespace
