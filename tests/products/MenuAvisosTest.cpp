/*
 * Answers the notices of the menu as a user would, with mouse clicks on the rows and on the
 * buttons of the viewer. The tests put their rows in the database first, then open the menu, which
 * turns them into entries of Mensajes; clicking an entry shows it with the buttons that apply.
 * What counts is the effect on product 1 and on the kardex tables: a transfer or a purchase may
 * move the stock once, however often its button is pressed.
 */
#include "VentanasPrueba.h"

#include "shell/FraMensaje.h"
#include "shell/FrmMenu.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The notices of transfers and purchases, answered from the menu as the user does.
class MenuAvisos : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        if (HasFatalFailure())
            return;
        // The stock of 10 is the base of the sums below: 16 after the transfer of 6, and 12 after
        // the purchase of 2.
        producto(1, QStringLiteral("Jabón"),
                 {{QStringLiteral("Existencia"), 10}, {QStringLiteral("TipoProducto"), 2}});
        sql(QStringLiteral("INSERT INTO Tbl_App_ConfAvisosUsuarios (Aviso, Usuario) VALUES (3, 1)"));
        m = p->FrmMenu();
    }
    void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // The title has to match in full, so a notice whose title ends in "(copia)" is not taken for
    // the first one. The result is null when no entry has that title.
    TFraMensaje* filaDe(const QString& titulo) {
        for (TFraMensaje* f : m->Mensajes)
            if (f->LblTitulo->text() == titulo)
                return f;
        return nullptr;
    }
    // Counts the kardex lines of transfers for "Traspasos"; another name counts those of
    // purchases.
    int lineas(const QString& tabla) {
        return valor(tabla == QLatin1String("Traspasos")
                         ? QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexTraspasos")
                         : QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCompras"))
            .toInt();
    }
    TFrmMenu* m = nullptr;
};

TEST_P(MenuAvisos, ATransferAnnouncedIsNoticedAtTheOpeningAndAuthorisedFromTheViewer) {
    // Only the transfer is stored, with Aviso at FALSE and no row in Tbl_App_Avisos. The entry
    // found below must therefore be created when the menu opens.
    exec(p->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_Traspasos (Id, SucOrigen, SucDestino, AlmOrigen, AlmDestino, "
                        "Aviso, Aceptado, Tipo) VALUES (31, 'Sur', 'Norte', '0', '0', FALSE, FALSE, 'E')"));
    exec(p->CnnCom,
         QStringLiteral(
             "INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) VALUES (31, 1, 6)"));
    m->AbrirMenu();
    m->TerminarFundido();
    TFraMensaje* fila = filaDe(QStringLiteral("Traspaso No. 31 por autorizar..."));
    ASSERT_TRUE(fila);
    EXPECT_TRUE(fila->SinLeer());
    clic(fila);
    EXPECT_TRUE(m->Navegador->toPlainText().contains(QStringLiteral("Jabón")));
    // isVisibleTo asks whether the button would show if the menu did, so the check does not depend
    // on the menu itself being on screen.
    ASSERT_TRUE(m->BtnAutorizarTraspaso->isVisibleTo(m));
    clic(m->BtnAutorizarTraspaso);
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'|').toStdString();
    EXPECT_TRUE(m->AutorizadoTraspaso->isVisibleTo(m));
    EXPECT_EQ(lineas(QStringLiteral("Traspasos")), 1);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")).toDouble(), 16);

    // A second copy of the notice, on screen before the first was answered.
    m->BtnAutorizarTraspaso->show();
    clic(m->BtnAutorizarTraspaso);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("El traspaso ya ha sido procesado, gracias!")});
    EXPECT_EQ(lineas(QStringLiteral("Traspasos")), 1);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")).toDouble(), 16);
}

TEST_P(MenuAvisos, APurchaseIsAuthorisedOnceAndAStockNoticeOpensItsProducts) {
    // Here Aviso is already TRUE, so the test writes the notices itself.
    exec(p->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_Compras (Id, SucDestino, AlmDestino, Aviso, Aceptado) VALUES "
                        "(32, 'Norte', '0', TRUE, FALSE)"));
    exec(p->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_ComprasDetalle (Compra, Producto, Cantidad) VALUES (32, 1, 2)"));
    // Both notices carry 32 in Tag1 and so lead to the same purchase. Their titles differ only so
    // that filaDe can tell them apart.
    for (const char* titulo : {"Compra No. 32 por autorizar...", "Compra No. 32 por autorizar (copia)"})
        exec(p->CnnCom,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Avisos (Tipo, Titulo, Remitente, Status, Usuario, IdNube, Tag1) VALUES "
                 "(4, :t, 'Nube QUVO', 'Sin Leer', 1, 0, '32')"),
             {{QStringLiteral("t"), QString::fromUtf8(titulo)}});
    exec(p->CnnCom,
         QStringLiteral("INSERT INTO Tbl_App_Avisos (Tipo, Titulo, Remitente, Status, Usuario, IdNube, Tag1) "
                        "VALUES (2, 'Existencia baja', 'Inventarios', 'Sin Leer', 1, 0, '1')"));
    m->AbrirMenu();
    m->TerminarFundido();
    clic(filaDe(QStringLiteral("Compra No. 32 por autorizar...")));
    clic(m->BtnAutorizarCompra);
    EXPECT_TRUE(m->AutorizadoCompra->isVisibleTo(m));
    EXPECT_EQ(lineas(QStringLiteral("Compras")), 1);
    clic(filaDe(QStringLiteral("Compra No. 32 por autorizar (copia)")));
    // The purchase was accepted through the first notice, so the copy must open without its
    // button. Forcing it to show then checks that the click itself also refuses, keeping the stock
    // at 12 and not 14.
    EXPECT_FALSE(m->BtnAutorizarCompra->isVisibleTo(m));
    m->BtnAutorizarCompra->show();
    clic(m->BtnAutorizarCompra);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("La compra ya ha sido procesada, gracias!")});
    EXPECT_EQ(lineas(QStringLiteral("Compras")), 1);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")).toDouble(), 12);

    clic(filaDe(QStringLiteral("Existencia baja")));
    clic(m->BtnVerProductos);
    // The button opens one window in the MDI area and closes the menu over it.
    ASSERT_EQ(p->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(m->Abierto);
}

// A stock notice reaches a user without the product catalogue's rights too, but its "Ver
// Producto(s)" opens the editor only for one who may open it.
TEST_P(MenuAvisos, AStockNoticeOpensItsProductsOnlyForAUserWithTheirRights) {
    // The user without the right goes first. The window opened in the other round stays in the
    // area and would spoil a count of 0 made after it.
    for (const bool puede : {false, true}) {
        SCOPED_TRACE(puede ? "with the right" : "without");
        const int usuario = puede ? 61 : 60;
        entrarComo(usuario, puede ? QList<TModulo>{ModCatalogoDeProductos} : QList<TModulo>{});
        // The notice is addressed to the user who has just entered, so each round has an unread
        // one of its own.
        exec(p->CnnCom,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Avisos (Tipo, Titulo, Remitente, Status, Usuario, IdNube, Tag1) "
                 "VALUES (2, 'Existencia baja', 'Inventarios', 'Sin Leer', :u, 0, '1')"),
             {{QStringLiteral("u"), usuario}});
        m->AbrirMenu();
        m->TerminarFundido();
        TFraMensaje* fila = filaDe(QStringLiteral("Existencia baja"));
        ASSERT_NE(fila, nullptr);
        clic(fila);
        clic(m->BtnVerProductos);
        EXPECT_EQ(p->mdiArea()->subWindowList().size(), puede ? 1 : 0);
    }
}

QUVO_MOTORES(MenuAvisos);

} // namespace
