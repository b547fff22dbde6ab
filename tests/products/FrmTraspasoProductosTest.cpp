/*
 * Plays a user who moves stock from one product to another in the modal transfer dialog, by
 * keyboard and by button, and then checks the stock and the adjustment rows. The fixture adds two
 * products, and mostrar() opens the dialog and runs a test's steps inside its event loop, since
 * the call that opens it does not return until it closes. The origin's code and quantity are
 * settled first, then the destination's, and saving asks a question. The answer is queued in
 * dialogos beforehand, and the texts shown are read from the same object.
 */
#include "VentanasPrueba.h"

#include "products/FrmBuscaProductos.h"
#include "products/FrmProductos.h"
#include "products/FrmTraspasoProductos.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The tests compare these texts whole with what dialogos recorded, so a change of wording in the
// dialog has to be made here as well.
const QString kPregunta = QStringLiteral("Estas seguro de querer realizar el traspaso?");
const QString kHecho = QStringLiteral("Traspaso realizado correctamente");

class FrmTraspasoProds : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        if (HasFatalFailure())
            return;
        // Stocks of 5 and 3 are the starting figures for the checks after a transfer. The barcode
        // is stored in capitals, and the keyboard test types it in small letters.
        producto(1, QStringLiteral("Refresco caja 12"), {{QStringLiteral("Existencia"), 5}});
        producto(2, QStringLiteral("Refresco pieza"),
                 {{QStringLiteral("Existencia"), 3},
                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501PZ")}});
    }

    // Runs `lanzar` (the main window's action unless given) and `dentro` while the transfer is
    // shown modally; closes it after unless `dentro` did.
    void mostrar(const std::function<void(TFrmTraspasoProductos&)>& dentro,
                 const std::function<void()>& lanzar = {}) {
        // If the launch returned without running an event loop, the timer would not fire and no
        // step would run; this flag turns that silent pass into a failure.
        bool visto = false;
        QTimer cuando;
        cuando.setSingleShot(true);
        QObject::connect(&cuando, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TFrmTraspasoProductos*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            visto = true;
            // The focus checks read the application's focus widget, which is null while no window
            // is active, so the steps wait for the dialog first.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            dentro(*d);
            // Ends the modal loop when dentro leaves the dialog open, also after an ASSERT made
            // dentro return early; otherwise the launch would not return.
            if (d->isVisible())
                d->reject();
        });
        // Started before the launch because the launch blocks. A timeout of 0 waits for an event
        // loop to run, and that is the dialog's own.
        cuando.start(0);
        if (lanzar)
            lanzar();
        else
            ejecutar("AcTraspasosProds");
        EXPECT_TRUE(visto);
    }

    static QWidget* enfocado() { return QApplication::focusWidget(); }

    double existencia(int id) {
        return valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toDouble();
    }
    qint64 ajustes() {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexAjustes")).toLongLong();
    }
};

TEST_P(FrmTraspasoProds, TheUserTurnsOneBoxIntoTwelveUnitsWithTheKeyboard) {
    mostrar([this](TFrmTraspasoProductos& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Traspaso entre Productos"));
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(enfocado(), d.Edit7);
        teclear(d.Edit7, QStringLiteral("1"));
        tecla(d.Edit7, Qt::Key_Return);
        EXPECT_EQ(d.LblOrigen->text(), QStringLiteral("Refresco caja 12"));
        EXPECT_EQ(enfocado(), d.Edit1);
        teclear(d.Edit1, QStringLiteral("1"));
        tecla(d.Edit1, Qt::Key_Return);
        // Enter on a valid quantity closes the side: its boxes and its search button are disabled
        // and the focus moves on to the destination.
        EXPECT_FALSE(d.Edit7->isEnabled());
        EXPECT_FALSE(d.Edit1->isEnabled());
        EXPECT_FALSE(d.BtnBuscarOrigen->isEnabled());
        EXPECT_EQ(enfocado(), d.Edit2);
        // Typed in small letters against the stored 7501PZ, so the lookup has to ignore case.
        teclear(d.Edit2, QStringLiteral("7501pz"));
        tecla(d.Edit2, Qt::Key_Return);
        EXPECT_EQ(d.LblDestino->text(), QStringLiteral("Refresco pieza"));
        EXPECT_EQ(enfocado(), d.Edit3);
        teclear(d.Edit3, QStringLiteral("12"));
        tecla(d.Edit3, Qt::Key_Return);
        EXPECT_FALSE(d.Edit2->isEnabled());
        EXPECT_FALSE(d.Edit3->isEnabled());
        EXPECT_EQ(enfocado(), d.BtnGuardar);
        EXPECT_TRUE(dialogos.shown.isEmpty()); // no Enter so far pressed a button
        // Queued before the key press, since the question is asked and answered while tecla() is
        // still running.
        dialogos.queueYes();
        tecla(d.BtnGuardar, Qt::Key_Return);
        EXPECT_EQ(dialogos.shown, (QStringList{kPregunta, kHecho}));
        // The dialog stays open after a save, ready for another transfer, so the boxes must be
        // enabled again as well as emptied.
        for (QLineEdit* e : {d.Edit7, d.Edit1, d.Edit2, d.Edit3}) {
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
            EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
        }
        EXPECT_TRUE(d.LblOrigen->text().isEmpty());
        EXPECT_TRUE(d.LblDestino->text().isEmpty());
        EXPECT_EQ(enfocado(), d.Edit7);
        EXPECT_TRUE(d.isVisible());
        // Esc closes the dialog here, so mostrar() finds it hidden and skips its own reject().
        tecla(d.Edit7, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    // 5 - 1 = 4 and 3 + 12 = 15. The two sides have their own quantities, so units are not
    // conserved, and the adjustments carry the sign: -1 for the origin, 12 for the destination.
    EXPECT_DOUBLE_EQ(existencia(1), 4);
    EXPECT_DOUBLE_EQ(existencia(2), 15);
    EXPECT_EQ(lista(QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexAjustes")),
              (QStringList{QStringLiteral("-1"), QStringLiteral("12")}));
}

TEST_P(FrmTraspasoProds, RefusalsKeepTheBoxesForTheUserToMend) {
    // One dialog carries the whole sequence, so a step starts from what the previous refusal left
    // in the boxes. Moving a block changes what the later ones find.
    mostrar([this](TFrmTraspasoProductos& d) {
        // An unknown code keeps the focus with its text selected.
        teclear(d.Edit7, QStringLiteral("XYZ"));
        tecla(d.Edit7, Qt::Key_Return);
        EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
        EXPECT_EQ(enfocado(), d.Edit7);
        EXPECT_EQ(d.Edit7->selectedText(), QStringLiteral("XYZ"));
        EXPECT_EQ(d.ProductoOrigen(), 0);

        // No quantity, or 0, leaves the side open.
        teclear(d.Edit7, QStringLiteral("1"));
        tecla(d.Edit7, Qt::Key_Return);
        // An empty text, 0 and 0.0 get the same message. Edit1 must stay enabled, because a closed
        // side could not be corrected.
        for (const char* cantidad : {"", "0", "0.0"}) {
            teclear(d.Edit1, QString::fromLatin1(cantidad));
            tecla(d.Edit1, Qt::Key_Return);
            EXPECT_EQ(
                dialogos.lastMessage(),
                QStringLiteral("La cantidad del producto origen debe ser un número mayor a cero, gracias!"));
            EXPECT_TRUE(d.Edit1->isEnabled());
            EXPECT_EQ(enfocado(), d.Edit1);
        }
        // The validator takes no sign.
        teclear(d.Edit1, QStringLiteral("-2"));
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("2"));
        // The 2 left without its sign is a valid quantity, so this Enter closes the origin side
        // and the save below gets as far as the destination.
        tecla(d.Edit1, Qt::Key_Return);

        // Saving without a destination.
        d.BtnGuardar->click();
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral("Por favor selecciona el producto destino, gracias!"));
        EXPECT_EQ(enfocado(), d.Edit2);

        // A code edited after its lookup is looked up again before it counts.
        teclear(d.Edit2, QStringLiteral("2"));
        tecla(d.Edit2, Qt::Key_Return);
        EXPECT_EQ(d.ProductoDestino(), 2);
        // Retyping drops the product found earlier at once, before Enter: the number goes back to
        // 0 and the label empties, so the old product cannot be saved under the new text.
        teclear(d.Edit2, QStringLiteral("1"));
        EXPECT_EQ(d.ProductoDestino(), 0);
        EXPECT_TRUE(d.LblDestino->text().isEmpty());
        tecla(d.Edit2, Qt::Key_Return);
        teclear(d.Edit3, QStringLiteral("12"));
        tecla(d.Edit3, Qt::Key_Return);
        // The same product on both sides.
        d.BtnGuardar->click();
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral("El producto origen y el producto destino deben ser diferentes, gracias!"));
        // The quantity had closed this side; the refusal opens it again and puts the focus on the
        // code to change.
        EXPECT_TRUE(d.Edit2->isEnabled());
        EXPECT_EQ(enfocado(), d.Edit2);

        // No to the question writes nothing and keeps everything.
        teclear(d.Edit2, QStringLiteral("2"));
        tecla(d.Edit2, Qt::Key_Return);
        // Edit3 still holds the 12 typed before the refusal, so Enter is enough to close the side
        // again.
        tecla(d.Edit3, Qt::Key_Return);
        dialogos.queueNo();
        tecla(d.BtnGuardar, Qt::Key_Return);
        EXPECT_EQ(dialogos.shown.last(), kPregunta);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("2"));

        // A product deleted since its lookup refuses the whole transfer.
        sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 2"));
        // The dialog still holds product 2 from its lookup, so the question is asked as usual and
        // the deletion comes to light while saving.
        dialogos.queueYes();
        d.BtnGuardar->click();
        EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
        EXPECT_TRUE(d.Edit7->isEnabled());
        EXPECT_EQ(enfocado(), d.Edit7);

        // "Cancelar" empties the window.
        d.BtnCancelar->setFocus();
        tecla(d.BtnCancelar, Qt::Key_Return);
        EXPECT_TRUE(d.Edit7->text().isEmpty());
        EXPECT_TRUE(d.LblOrigen->text().isEmpty());
        EXPECT_EQ(d.ProductoOrigen(), 0);
        EXPECT_EQ(enfocado(), d.Edit7);
    });
    EXPECT_FALSE(dialogos.shown.contains(kHecho));
    // Product 1 keeps its 5 and there is no adjustment, so the save that failed after the yes did
    // not leave half a transfer behind.
    EXPECT_DOUBLE_EQ(existencia(1), 5);
    EXPECT_EQ(ajustes(), 0);
}

// Enter in a blank code box and the search buttons open the picker for that side.
TEST_P(FrmTraspasoProds, ThePickerFillsTheSideItWasOpenedFor) {
    TFrmBuscaProductos* b = FrmBuscaProductos;
    ASSERT_NE(b, nullptr);
    // Schedules the choice to run once the picker is up, because opening it blocks the caller.
    // nombre is copied into the inner lambda, since the caller's temporary is gone when the timer
    // fires.
    const auto elegir = [this, b](const QString& nombre) {
        QTimer::singleShot(0, b, [b, nombre] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(b));
            EXPECT_EQ(b->ventana, TFrmTraspasoProductos::kVentanaPicker);
            b->Edit1->clear();
            QTest::keyClicks(b->Edit1, nombre);
            // Fires the search timer by hand instead of waiting out its interval, so the row count
            // can be checked at once.
            EXPECT_TRUE(QMetaObject::invokeMethod(b->Timer1, "timeout"));
            EXPECT_EQ(b->DBGrid1->model()->rowCount(), 1);
            b->DBGrid1->setCurrentIndex(b->DBGrid1->model()->index(0, 0));
            b->DBGrid1->setFocus();
            tecla(b->DBGrid1, Qt::Key_Return);
        });
    };
    mostrar([&](TFrmTraspasoProductos& d) {
        // "pieza" occurs in the name of product 2 alone and "caja" in that of product 1, which
        // gives the picker one row each time. The picker hands back the Id, so the code box shows
        // 2 and not the barcode.
        elegir(QStringLiteral("pieza"));
        tecla(d.Edit7, Qt::Key_Return);
        EXPECT_EQ(b->Opcion, 1);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(d.Edit7->text(), QStringLiteral("2"));
        EXPECT_EQ(d.LblOrigen->text(), QStringLiteral("Refresco pieza"));
        // The focus the dialog gets back once the picker is gone.
        EXPECT_EQ(d.focusWidget(), d.Edit1);

        elegir(QStringLiteral("caja"));
        d.BtnBuscarDestino->click();
        EXPECT_EQ(b->Opcion, 2);
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("1"));
        EXPECT_EQ(d.LblDestino->text(), QStringLiteral("Refresco caja 12"));
        EXPECT_EQ(d.focusWidget(), d.Edit3);
    });
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

// The product editor's right panel runs the main window's action; the user's rights rule it.
TEST_P(FrmTraspasoProds, TheEditorsLauncherOpensItAndRightsRuleTheAction) {
    ejecutar("AcProductos");
    TFrmProductos* editor = FrmProductos;
    ASSERT_NE(editor, nullptr);
    mostrar([](TFrmTraspasoProductos& d) { EXPECT_EQ(&d, FrmTraspasoProductos.data()); },
            [editor] { editor->AcTraspasosProds->trigger(); });

    // The editor's own launchers follow the rights of the actions they run.
    entrarComo(30, {ModCatalogoDeProductos});
    // User 30 has the catalogue's right but not the transfer's. The editor was open before this
    // login, so its actions have to be updated in place.
    EXPECT_FALSE(p->Accion(QStringLiteral("AcTraspasosProds"))->isEnabled());
    EXPECT_FALSE(editor->AcTraspasosProds->isEnabled());
    EXPECT_FALSE(editor->AcFamiliasyCategorias->isEnabled());
    entrarComo(31, {ModCatalogoDeProductos, ModTraspasoEntreProductos});
    // The added right enables the transfer in the main window and in the editor, and leaves
    // AcFamiliasyCategorias off.
    EXPECT_TRUE(p->Accion(QStringLiteral("AcTraspasosProds"))->isEnabled());
    EXPECT_TRUE(editor->AcTraspasosProds->isEnabled());
    EXPECT_FALSE(editor->AcFamiliasyCategorias->isEnabled());
}

// A new TEST_P on this fixture needs no registration of its own; naming the fixture here covers
// it.
QUVO_MOTORES(FrmTraspasoProds);

} // namespace
