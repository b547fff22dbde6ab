// The cash windows driven as a cashier would: keys and clicks, then what they wrote.
#include "cards/ReversoTarjeta.h"
#include "cash/FrmCancelaciones.h"
#include "cash/FrmCorteDeCaja.h"
#include "cash/FrmRetiros.h"
#include "cash/RegistrarCaja.h"

#include "PantallaPrueba.h"
#include "report/SalidaFalsa.h"
#include "shell/FrmDisenador.h"
#include "support/Principal.h"
#include "support/VigiaEspera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixture for the tests of the cash windows. Each body seeds rows with sql(), drives the real
// widgets, and reads the outcome from the tables with valor() and from the last message kept by
// dialogos, so a window that looks right but stores the wrong thing still fails.
class VentanasCaja : public prueba::PrincipalPrueba {
protected:
    VentanasCaja() : PrincipalPrueba(RegistrarCaja) {}
    // Saves a picture of the widget as a PNG in the output folder. The image is not compared with
    // anything; the check is that the save works, and being an EXPECT it lets the rest of the test
    // go on. The name is read as Latin-1, so keep it to plain letters.
    void foto(QWidget* w, const char* nombre) {
        const QString archivo = carpetaSalida() + QStringLiteral("/%1.png").arg(QString::fromLatin1(nombre));
        EXPECT_TRUE(w->grab().save(archivo)) << archivo.toStdString();
    }
};

// Follows one withdrawal of 125.50 through three windows: taken, counted in the cut, then
// cancelled. The parts lean on each other, since the cut and the cancellation work on the row the
// first part stored.
TEST_P(VentanasCaja, RetiroCorteYCancelacionDelRetiro) {
    prueba::SalidaFalsa salida;
    // Seeded before show(), which is when the window reads its reasons. The ids 4 and 5 differ
    // from the list rows 0 and 1, so storing a row number instead of an id would be caught further
    // down.
    sql(QStringLiteral("INSERT INTO Tbl_App_CategoriasFinanzas (Id, Categoria) VALUES (4, 'Gastos de caja'), "
                       "(5, 'Pago a proveedor')"));
    ASSERT_TRUE(FrmRetiros);
    TFrmRetiros& r = *FrmRetiros;
    r.show();
    r.activateWindow();
    // Keys and focus need an active window, so the test stops here rather than fail later for a
    // reason that has nothing to do with cash.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    ASSERT_EQ(r.LstMotivos->count(), 2);
    EXPECT_EQ(r.LstMotivos->item(0)->text(), QStringLiteral("Gastos de caja"));
    // Nothing chosen yet: refused with the window's message.
    QTest::mouseClick(r.BtnAceptar, Qt::LeftButton);
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("Por favor asegurate")));
    teclear(r.txtcantidad, QStringLiteral("12a5.50"));
    EXPECT_EQ(r.txtcantidad->text(), QStringLiteral("125.50")) << "only digits and one point";
    // Return moves on to the next field. A widget has focus only while its window is active, so
    // the second half of the condition lets the check pass if the desktop took the activation
    // away.
    tecla(r.txtcantidad, Qt::Key_Return);
    EXPECT_TRUE(r.txtresponsable->hasFocus() || !r.isActiveWindow());
    teclear(r.txtresponsable, QStringLiteral("Luis"));
    // Row 1 is "Pago a proveedor", whose id is 5; that id is what Motivo must hold once the
    // withdrawal is accepted.
    r.LstMotivos->setCurrentRow(1);
    foto(&r, "FrmRetiros");
    QTest::mouseClick(r.BtnAceptar, Qt::LeftButton);
    EXPECT_FALSE(r.isVisible());
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexRetiros")).toDouble(), 125.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT Motivo FROM Tbl_App_KardexRetiros")).toInt(), 5);
    // An accepted withdrawal hides the window and also empties the amount, so the next opening
    // does not start with the old figure.
    EXPECT_TRUE(r.txtcantidad->text().isEmpty());

    // The day's cut of the administrator: the withdrawal comes off the opening balance.
    ejecutar("AcCorteCaja");
    auto* corte = p->findChild<TFrmCorteDeCaja*>();
    ASSERT_TRUE(corte);
    EXPECT_EQ(corte->UsuarioElegido(), 1);
    corte->Edit3->setText(QStringLiteral("1000"));
    QTest::mouseClick(corte->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(corte->Edit3->isEnabled()) << "an opening balance above 0 is locked";
    // What is left in the drawer: 1000 of opening balance less the 125.50 withdrawn gives 874.50,
    // the same figure read back from Efectivo after the cut is processed.
    corte->Edit1->setText(QStringLiteral("874.50"));
    // An empty box is not taken as zero: the first click is refused with a message, and the cut
    // goes through once a 0 is written in the box.
    corte->Edit5->clear();
    QTest::mouseClick(corte->BtnProcesar, Qt::LeftButton);
    EXPECT_TRUE(
        dialogos.lastMessage().startsWith(QStringLiteral("Por favor asegurate de que han sido capturados")));
    corte->Edit5->setText(QStringLiteral("0"));
    QTest::mouseClick(corte->BtnProcesar, Qt::LeftButton);
    EXPECT_FALSE(corte->Edit1->isEnabled()) << "a processed cut is shown read-only";
    EXPECT_EQ(valor(QStringLiteral("SELECT Efectivo FROM Tbl_App_CorteDeCaja WHERE Usuario = 1")).toDouble(),
              874.5);
    // "Todos" is cut by day only.
    corte->CmbUsuarios->setCurrentIndex(0);
    EXPECT_FALSE(corte->ChkCorte->isEnabled());
    foto(corte, "FrmCorteDeCaja");

    // The withdrawal cancelled from its page.
    TFrmCancelaciones c(*p, p.get());
    // The window is never shown in this test, so the row must have been loaded while the window
    // was being built.
    ASSERT_EQ(c.DBGrid7->rowCount(), 1);
    c.DBGrid7->selectRow(0);
    // The answer is queued before the click because the question is asked inside mouseClick(),
    // which does not return until the handler is done. The same order holds wherever queueYes() is
    // used below.
    dialogos.queueYes();
    QTest::mouseClick(c.BitBtn9, Qt::LeftButton);
    EXPECT_EQ(c.DBGrid7->rowCount(), 0);
    // Cancelling a withdrawal deletes its row from the table instead of marking it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRetiros")).toInt(), 0);
}

// With no reasons yet the window says where they are made, and clicking "Aceptar" writes nothing
// but says it again; once one exists the note goes away.
TEST_P(VentanasCaja, SinMotivosDiceDondeSeCrean) {
    ASSERT_TRUE(FrmRetiros);
    TFrmRetiros& r = *FrmRetiros;
    r.show();
    r.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    ASSERT_EQ(r.LstMotivos->count(), 0);
    EXPECT_TRUE(r.LblSinMotivos->isVisible());
    EXPECT_TRUE(r.LblSinMotivos->text().contains(QStringLiteral("Egresos y Otros Ingresos")));
    // Amount and person are filled in properly, which leaves the missing reason as the cause of
    // the refusal.
    teclear(r.txtcantidad, QStringLiteral("10"));
    teclear(r.txtresponsable, QStringLiteral("Luis"));
    QTest::mouseClick(r.BtnAceptar, Qt::LeftButton);
    // Compared with the label and not with a literal, so the note and the message cannot drift
    // apart.
    EXPECT_EQ(dialogos.lastMessage(), r.LblSinMotivos->text());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRetiros")).toInt(), 0);
    // Hidden first because the reasons are read again on show(); the row inserted next appears
    // when the window is reopened.
    r.hide();

    sql(QStringLiteral(
        "INSERT INTO Tbl_App_CategoriasFinanzas (Id, Categoria) VALUES (1, 'Gastos de caja')"));
    r.show();
    EXPECT_EQ(r.LstMotivos->count(), 1);
    EXPECT_FALSE(r.LblSinMotivos->isVisible());
    r.hide();
}

// Every money box of the drawer follows one rule: two decimals at most, no more than the largest
// amount, and a message that names the box rather than echoing what it holds.
TEST_P(VentanasCaja, LasCajasDeDineroTienenTopeYDosDecimales) {
    prueba::SalidaFalsa salida;
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_CategoriasFinanzas (Id, Categoria) VALUES (4, 'Gastos de caja')"));
    // Three hundred nines, close to 1e300, still fit in a double. The amount must therefore be
    // refused for passing the cap, with the same message as the shorter 99999999999, and not as an
    // invalid number.
    const QString nueves(300, u'9');
    // Each case pairs a text with the message it must bring. The %1 takes the name of the box, so
    // one table serves both the withdrawal ("Cantidad") and the cut ("Dólares").
    const struct {
        QString texto;
        const char* mensaje;
    } casos[] = {
        {QStringLiteral("0"), "La cantidad de \"%1\" debe ser mayor a cero, gracias!"},
        {QStringLiteral("99999999999"),
         "La cantidad de \"%1\" no puede pasar de $9,999,999,999.99, gracias!"},
        {nueves, "La cantidad de \"%1\" no puede pasar de $9,999,999,999.99, gracias!"},
        {QStringLiteral("10.005"), "La cantidad de \"%1\" lleva a lo más dos decimales, por favor corrígela, "
                                   "gracias!"},
        {QStringLiteral("12\a"), "La cantidad de \"%1\" no es válida, por favor corrígela, gracias!"},
    };
    ASSERT_TRUE(FrmRetiros);
    TFrmRetiros& r = *FrmRetiros;
    r.show();
    r.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    for (const auto& c : casos) {
        // Cut to 20 characters so that the case of 300 digits does not flood the failure output.
        SCOPED_TRACE(c.texto.left(20).toStdString());
        // setText() sends no key presses, so the filter that drops letters while typing does not
        // get in the way and the check made by the button sees the text as it stands, bell
        // character included.
        r.txtcantidad->setText(c.texto);
        teclear(r.txtresponsable, QStringLiteral("Luis"));
        r.LstMotivos->setCurrentRow(0);
        QTest::mouseClick(r.BtnAceptar, Qt::LeftButton);
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(c.mensaje).arg(QStringLiteral("Cantidad")));
        // An accepted withdrawal hides the window, so still being visible is part of the proof
        // that this one was refused.
        EXPECT_TRUE(r.isVisible());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRetiros")).toInt(), 0);
    }
    // In dollars the box holds what was typed; the cap is met in pesos, at the rate.
    p->ConfTipoCambio = 20;
    // This is exactly the cap, so the box by itself is valid. At a rate of 20 it comes to
    // 199,999,999,999.80 pesos, which is why the message speaks of the total of the withdrawal and
    // not of the box.
    r.txtcantidad->setText(QStringLiteral("9999999999.99"));
    r.RbDolares->setChecked(true);
    QTest::mouseClick(r.BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El total del retiro no puede pasar de $9,999,999,999.99, gracias!"));
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRetiros")).toInt(), 0);
    r.hide();

    // The cut: zero is a fair count, the rest is refused by the box it is in.
    ejecutar("AcCorteCaja");
    auto* corte = p->findChild<TFrmCorteDeCaja*>();
    ASSERT_TRUE(corte);
    for (const auto& c : casos) {
        if (c.texto == u"0")
            continue;
        SCOPED_TRACE(c.texto.left(20).toStdString());
        // Puts the four boxes back to a valid zero on each pass, so the text then written in Edit9
        // is the one thing left to refuse, and the message must name that box.
        for (QLineEdit* e : {corte->Edit1, corte->Edit9, corte->Edit5, corte->Edit6})
            e->setText(QStringLiteral("0"));
        corte->Edit9->setText(c.texto);
        QTest::mouseClick(corte->BtnProcesar, Qt::LeftButton);
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(c.mensaje).arg(QStringLiteral("Dólares")));
        // A processed cut turns read-only, so an enabled box shows that the cut was not taken.
        EXPECT_TRUE(corte->Edit1->isEnabled());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CorteDeCaja")).toInt(), 0);
    }
    // The opening balance has its own button, and so its own check; it must be refused there too
    // without leaving a row.
    corte->Edit3->setText(nueves);
    QTest::mouseClick(corte->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La cantidad de \"Cantidad Inicial/Fondo\" no puede pasar de $9,999,999,999.99, "
                             "gracias!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CorteDeCaja")).toInt(), 0);
}

// Returns part of a note and then cancels the rest of it. The note is 50, from 2 x 10 and 3 x 10;
// giving back one piece leaves 40, and that 40 is what the later cancellation must hand over.
TEST_P(VentanasCaja, CancelarYDevolverDesdeLasNotas) {
    prueba::SalidaFalsa salida;
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, Factura, Efectivo, EfectivoPagado, "
            "Usuario, Corte, Credito, Apartado, Almacen, Sincronizado) VALUES (20, 50, :f, 'Venta', '0', "
            "50, 50, 1, FALSE, FALSE, FALSE, 0, FALSE)"),
        {{QStringLiteral("f"), QDateTime::currentDateTime()}});
    // Both lines share code, name and price and differ in quantity, so picking the wrong line
    // shows up at once. Subtotal is the line's own amount (20 and 30), while Total repeats the 50
    // of the note and Saldo ties the line to note 20.
    for (const auto& [codigo, cantidad, precio] : {std::tuple{0, 2.0, 10.0}, std::tuple{0, 3.0, 10.0}})
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Saldo, "
                "Fecha, Usuario, Corte, Sincronizado) VALUES (:c, 'Genérico', :q, :p, :s, 50, 20, :f, 1, "
                "FALSE, FALSE)"),
            {{QStringLiteral("c"), codigo},
             {QStringLiteral("q"), cantidad},
             {QStringLiteral("p"), precio},
             {QStringLiteral("s"), cantidad * precio},
             {QStringLiteral("f"), QDateTime::currentDateTime()}});
    TFrmCancelaciones c(*p, p.get());
    c.show();
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    ASSERT_EQ(c.DBGrid2->rowCount(), 1);
    ASSERT_EQ(c.DBGrid1->rowCount(), 2);
    c.DBGrid1->selectRow(1);
    // Choosing a line offers its full quantity; the cashier lowers it to 1, which makes the return
    // worth 10.
    EXPECT_EQ(c.TxtCantidad->text(), QStringLiteral("3"));
    teclear(c.TxtCantidad, QStringLiteral("1"));
    dialogos.queueYes();
    QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
    ASSERT_EQ(c.CGrid->rowCount(), 1);
    EXPECT_EQ(c.CGrid->item(0, 3)->text(), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = 20")).toDouble(), 40);
    // The cashier reads what to hand back.
    EXPECT_EQ(c.LblDevolucion->text(), QStringLiteral("Entregar al cliente: $10.00"));
    EXPECT_TRUE(c.LblDevolucion->isVisible());
    // A return and a cancellation change stock: each takes the day's merchandise value when the
    // day has not been claimed yet.
    const QString kDiaTomado =
        QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Consecutivos WHERE FechaActual IS NOT NULL");
    EXPECT_EQ(valor(kDiaTomado).toInt(), 1);
    // Takes off the mark left by the return. Without this the last check would pass on that old
    // mark even if the cancellation made none.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FechaActual = NULL"));
    foto(&c, "FrmCancelaciones");

    c.DBGrid2->selectRow(0);
    teclear(c.TxtMotivo, QStringLiteral("Error de captura"));
    dialogos.queueYes();
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(c.DBGrid2->rowCount(), 0);
    // What the note still held after the return goes back to the customer.
    EXPECT_EQ(c.LblDevolucion->text(), QStringLiteral("Entregar al cliente: $40.00"));
    // The cancelled note keeps its number in the table of cancellations, together with the reason
    // typed.
    EXPECT_EQ(valor(QStringLiteral("SELECT Motivo FROM Tbl_App_SaldosCanceladas WHERE Id = 20")).toString(),
              QStringLiteral("Error de captura"));
    EXPECT_TRUE(c.TxtMotivo->text().isEmpty());
    EXPECT_EQ(valor(kDiaTomado).toInt(), 1);
}

// Cancelling a whole note says what goes back, as a return does: the cash the sale kept, and
// what came off the customer's credit.
TEST_P(VentanasCaja, CancelarUnaNotaDiceQueDevolver) {
    prueba::SalidaFalsa salida;
    // Cash comes from efectivo and credit from total less efectivo: 100 with 20 paid gives 20 back
    // and takes 80 off the credit. A part that is zero gets no line in the text.
    const struct {
        const char* caso;
        double total, efectivo;
        bool credito;
        const char* texto;
    } casos[] = {
        {"de contado", 58.5, 58.5, false, "Entregar al cliente: $58.50"},
        {"a crédito con enganche", 100, 20, true,
         "Entregar al cliente: $20.00\nDescontado del crédito del cliente: $80.00"},
        {"a crédito", 100, 0, true, "Descontado del crédito del cliente: $100.00"},
    };
    int nota = 40;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // A new number on each pass, from 41 on, because the earlier note already sits among the
        // cancelled ones under its own.
        ++nota;
        const QDateTime ahora = QDateTime::currentDateTime();
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, Factura, Efectivo, "
                "EfectivoPagado, Usuario, Corte, Credito, Apartado, Almacen, Cliente, Sincronizado) "
                "VALUES (:id, :total, :f, 'Venta', '0', :efectivo, :efectivo, 1, FALSE, :credito, "
                "FALSE, 0, 1, FALSE)"),
            {{QStringLiteral("id"), nota},
             {QStringLiteral("total"), k.total},
             {QStringLiteral("f"), ahora},
             {QStringLiteral("efectivo"), k.efectivo},
             {QStringLiteral("credito"), k.credito}});
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Saldo, "
                "Fecha, Usuario, Corte, Sincronizado) VALUES (0, 'Genérico', 1, :t, :t, :t, :id, :f, 1, "
                "FALSE, FALSE)"),
            {{QStringLiteral("t"), k.total}, {QStringLiteral("id"), nota}, {QStringLiteral("f"), ahora}});
        // A credit sale also needs its debt on record: the unpaid part, under the number of the
        // note.
        if (k.credito)
            sql(QStringLiteral(
                    "INSERT INTO Tbl_App_Credito (Id, Cliente, Cantidad, Documento, Fecha, Pagado, "
                    "Saldo, Usuario, Corte) VALUES (:id, 1, :c, :id, :f, FALSE, :c, 1, FALSE)"),
                {{QStringLiteral("id"), nota},
                 {QStringLiteral("c"), k.total - k.efectivo},
                 {QStringLiteral("f"), ahora}});
        // A fresh window on each pass loads the list with the new note, the earlier one having
        // been cancelled, hence the single row expected.
        TFrmCancelaciones c(*p, p.get());
        c.show();
        c.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
        ASSERT_EQ(c.DBGrid2->rowCount(), 1);
        c.DBGrid2->selectRow(0);
        dialogos.queueYes();
        QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
        // If the note is still listed, the last message says why it was refused.
        ASSERT_EQ(c.DBGrid2->rowCount(), 0) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(c.LblDevolucion->text(), QString::fromUtf8(k.texto));
    }
}

// A settled layaway is told apart in the sales list by its colour, which the key beside the
// filter explains; ordinary sales keep the grid's own colours.
TEST_P(VentanasCaja, LosApartadosLiquidadosSeVenDeSuColor) {
    // The times are 31 and 32 seconds ago, so the two notes never tie. The checks below still read
    // the number in column 0 instead of trusting the order of the rows.
    for (const auto& [nota, apartado] : {std::pair{31, false}, std::pair{32, true}})
        sql(QStringLiteral("INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, Factura, Usuario, Corte, "
                           "Credito, Apartado, Almacen, Sincronizado) VALUES (:id, 80, :f, 'Venta', '0', 1, "
                           "FALSE, FALSE, :a, 0, FALSE)"),
            {{QStringLiteral("id"), nota},
             {QStringLiteral("f"), QDateTime::currentDateTime().addSecs(-nota)},
             {QStringLiteral("a"), apartado}});
    TFrmCancelaciones c(*p, p.get());
    ASSERT_EQ(c.DBGrid2->rowCount(), 2);
    const QColor verde(155, 198, 26);
    for (int fila = 0; fila < 2; ++fila) {
        const bool apartado = c.DBGrid2->item(fila, 0)->text() == QLatin1String("32");
        for (int col = 0; col < c.DBGrid2->columnCount(); ++col) {
            const QBrush fondo = c.DBGrid2->item(fila, col)->background();
            // Compares two truths, so it works both ways: each cell of note 32 must be green and
            // no cell of note 31 may be. An unset background has the style NoBrush, and its colour
            // then means nothing.
            EXPECT_EQ(fondo.style() != Qt::NoBrush && fondo.color() == verde, apartado)
                << "row " << fila << " column " << col;
        }
    }
    EXPECT_EQ(c.ShpApartados->palette().color(QPalette::Window), verde);
    const auto textos = c.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(),
                            [](QLabel* l) { return l->text() == QLatin1String("APARTADOS"); }));
    // Choosing the layaway hides the partial return, as before.
    c.DBGrid2->selectRow(c.DBGrid2->item(0, 0)->text() == QLatin1String("32") ? 0 : 1);
    // isHidden() and not isVisible(), because this window is never shown: isVisible() would be
    // false for all its widgets and prove nothing.
    EXPECT_TRUE(c.BitBtn2->isHidden());
}

// "Modificar Reporte" sits on the cancellations window and opens the receipt the cash-sale
// settings print, filled with the newest cancellation.
TEST_P(VentanasCaja, ModificarReporteAbreElComprobanteDeCancelacion) {
    // The cancellation is written straight into its two tables, the note and its one line, joined
    // by the number 40 in Saldo.
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_SaldosCanceladas (Id, Total, Fecha, Tipo, Factura, Usuario, "
            "Corte, Credito, Apartado, Almacen, Sincronizado, FechaCancelacion, UsuarioCancelacion, "
            "Motivo) VALUES (40, 25, :f, 'Venta', '0', 1, FALSE, FALSE, FALSE, 0, FALSE, :f, 1, "
            "'Cliente arrepentido')"),
        {{QStringLiteral("f"), QDateTime::currentDateTime()}});
    sql(QStringLiteral("INSERT INTO Tbl_App_KardexCanceladas (Codigo, Nombre, Cantidad, Precio, Subtotal, "
                       "Total, Saldo, Fecha, Usuario, Corte, Sincronizado) VALUES (0, 'Tornillo', 5, 5, 25, "
                       "25, 40, :f, 1, FALSE, FALSE)"),
        {{QStringLiteral("f"), QDateTime::currentDateTime()}});
    // Format 1 opens the small receipt, while 2 and 0 both lead to the laser one.
    const struct {
        int formato;
        const char* plantilla;
    } casos[] = {{1, "CancelacionMini.xml"}, {2, "CancelacionLaser.xml"}, {0, "CancelacionLaser.xml"}};
    for (const auto& caso : casos) {
        p->ConfImpVenta = caso.formato;
        TFrmCancelaciones c(*p, p.get());
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        ASSERT_EQ(c.BitBtn6->text(), QStringLiteral("Modificar Reporte"));
        ASSERT_TRUE(c.BitBtn6->isEnabled());
        QString ruta, error, linea;
        // The second function clicks the button and the first looks into the designer that the
        // click brings up. What it sees is copied to ruta, error and linea so it can be checked
        // after the call is over.
        EXPECT_TRUE(prueba::alMostrarse<TFrmDisenador>(
            [&](TFrmDisenador* d) {
                ruta = d->Ruta();
                EXPECT_TRUE(d->ActualizarVista());
                error = d->LblError->text();
                linea = d->Datos()
                            .dataset(QStringLiteral("Fdata"))
                            ->value(0, QStringLiteral("Nombre"))
                            .toString();
            },
            [&] { QTest::mouseClick(c.BitBtn6, Qt::LeftButton); }))
            << caso.formato;
        EXPECT_TRUE(ruta.endsWith(QStringLiteral("Reportes/") + QString::fromLatin1(caso.plantilla)))
            << ruta.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(linea, QStringLiteral("Tornillo"));
    }
}

// A sale paid through the card terminal: while the terminal reverses the charge the shared wait
// window says so, and it is gone once the terminal has answered, approved or not.
TEST_P(VentanasCaja, ElReversoConTarjetaMuestraLaVentanaDeEspera) {
    // Plays the card terminal. At the moment of the reversal it notes the data received and
    // whether the wait window was showing; it then answers with a text when approving, or with
    // nullopt when refusing.
    class Terminal final : public TReversoTarjeta {
    public:
        // Set after construction, since the watcher needs the window and the window needs the
        // terminal. It must be in place before the first click, because Revertir() uses it without
        // a check.
        prueba::VigiaEspera* espera = nullptr;
        bool aprueba = false;
        QStringList vistas;
        std::optional<QString> Revertir(const QString& datosEVO) override {
            vistas << datosEVO + (espera->visible() ? QStringLiteral(" visible") : QStringLiteral(" oculta"));
            return aprueba ? std::optional<QString>(QStringLiteral("AUT 1")) : std::nullopt;
        }
    } terminal;
    prueba::SalidaFalsa salida;
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, Factura, Efectivo, EfectivoPagado, Tarjeta, "
            "Usuario, Corte, Credito, Apartado, Almacen, Sincronizado, DatosEVO) VALUES (21, 50, :f, "
            "'Venta', "
            "'0', 0, 0, 50, 1, FALSE, FALSE, FALSE, 0, FALSE, 'TRX-7')"),
        {{QStringLiteral("f"), QDateTime::currentDateTime()}});
    TFrmCancelaciones c(*p, p.get(), &terminal);
    prueba::VigiaEspera espera(&c);
    terminal.espera = &espera;
    c.show();
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    ASSERT_EQ(c.DBGrid2->rowCount(), 1);
    // Refusal goes first: it leaves the note in the list, so the same one can be tried again and
    // approved. The other way round there would be no note left for the second pass.
    for (bool aprueba : {false, true}) {
        terminal.aprueba = aprueba;
        c.DBGrid2->selectRow(0);
        dialogos.queueYes();
        QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(espera.visible());
    }
    EXPECT_EQ(terminal.vistas,
              (QStringList{QStringLiteral("TRX-7 visible"), QStringLiteral("TRX-7 visible")}));
    // One showing per attempt, as title and text joined by a bar; the refused attempt counts as
    // well.
    EXPECT_EQ(
        espera.mostradas,
        QStringList(2, QStringLiteral("Cancelación Pago Tarjeta de Crédito/Débito|Enviando Cancelación...")));
    EXPECT_EQ(c.DBGrid2->rowCount(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCanceladas WHERE Id = 21")).toInt(),
              1);
}

// The terminal refuses the reversal while the cashier has gone to another window: coming back
// keeps the period chosen and the note selected, so the cashier can try that note again; a
// later return to the window loads the lists afresh, from the last day.
TEST_P(VentanasCaja, ComingBackFromTheReversalKeepsTheListAsItWas) {
    QWidget otra;
    otra.setWindowTitle(QStringLiteral("Otra"));
    const auto activar = [](QWidget* w) {
        w->show();
        w->activateWindow();
        // The widget layer learns of the activation a turn after the window does.
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    };
    // A terminal that refuses, but first runs mientras, so the change of window happens while the
    // cancellation is still under way.
    class Terminal final : public TReversoTarjeta {
    public:
        std::function<void()> mientras;
        std::optional<QString> Revertir(const QString&) override {
            mientras();
            return std::nullopt;
        }
    } terminal;
    terminal.mientras = [&] { EXPECT_TRUE(activar(&otra)); };
    // Dated today, so the note is listed both for the last day and for the last month, and
    // changing the period does not lose it.
    for (const auto& [nota, dias] : {std::pair{21, 0}})
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, Factura, Efectivo, EfectivoPagado, "
                "Tarjeta, Usuario, Corte, Credito, Apartado, Almacen, Sincronizado, DatosEVO) VALUES (:id, "
                "50, "
                ":f, 'Venta', '0', 0, 0, 50, 1, FALSE, FALSE, FALSE, 0, FALSE, 'TRX-7')"),
            {{QStringLiteral("id"), nota},
             {QStringLiteral("f"), QDateTime::currentDateTime().addDays(-dias)}});
    TFrmCancelaciones c(*p, p.get(), &terminal);
    ASSERT_TRUE(activar(&c));
    // What the opening's activation left queued runs before the cashier chooses.
    QCoreApplication::processEvents();
    ASSERT_EQ(c.DBGrid2->rowCount(), 1);
    c.CmbDias->setCurrentIndex(1); // "Último Mes"
    ASSERT_EQ(c.DBGrid2->rowCount(), 1);
    c.DBGrid2->selectRow(0);
    dialogos.queueYes();
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    // Makes sure the other window really took over during the reversal; otherwise coming back
    // would test nothing.
    ASSERT_FALSE(c.isActiveWindow());

    ASSERT_TRUE(activar(&c));
    EXPECT_EQ(c.CmbDias->currentIndex(), 1);
    EXPECT_EQ(c.DBGrid2->currentRow(), 0);
    // The flag must be down again after a refusal, or later returns would go on being treated as
    // part of a cancellation.
    EXPECT_FALSE(c.Cancelando);

    // A second trip with no reversal in between: the period drops back to index 0, which shows
    // that the list is kept for that one return and not from then on.
    ASSERT_TRUE(activar(&otra));
    ASSERT_TRUE(activar(&c));
    EXPECT_EQ(c.CmbDias->currentIndex(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCanceladas")).toInt(), 0);
}

QUVO_MOTORES(VentanasCaja);

} // namespace
