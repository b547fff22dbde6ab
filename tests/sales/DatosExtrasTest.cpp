// The note's extra data: its definition, its capture after a saved sale, its display, and the
// free data kept per customer.
#include "PantallaPrueba.h"

#include "report/SalidaFalsa.h"
#include "sales/DatosExtras.h"
#include "sales/FrmCapturaDatosExtras.h"
#include "sales/FrmConfDatosExtras.h"
#include "sales/FrmDatosExtrasClientes.h"
#include "sales/FrmMostrarDatosExtras.h"
#include "sales/PanelCobro.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform::db;

namespace prueba {
namespace {

// Runs the extra data against a real sales screen and database. The tests set the definition row,
// sell through the screen, answer the capture window while it is up and then read the stored rows
// back.
class DatosExtrasTest : public PantallaPrueba {
protected:
    // The definition row: `cantidad` fields named "Dato 1"…, asked on every sale or not.
    void definir(int cantidad, bool siempre) {
        // The stored definition is read first and then changed, so whatever it holds besides these
        // values is written back as it was. All the names are filled in, even beyond `cantidad`,
        // so a field that should stay hidden cannot pass just for lacking a name.
        TDefinicionDatosExtras d = LeerDefinicionDatosExtras(*p);
        d.CantidadAMostrar = cantidad;
        d.MostrarSiempre = siempre;
        for (int i = 0; i < TDefinicionDatosExtras::kMaxCampos; ++i)
            d.Campos[i] = QStringLiteral("Dato %1").arg(i + 1);
        GuardarDefinicionDatosExtras(*p, d);
    }
    // Scans the codes, charges 100 in cash and, while the capture window is up, runs `capturar`.
    // False when no capture window was shown.
    bool vender(const QStringList& codigos, const std::function<void(TFrmCapturaDatosExtras*)>& capturar) {
        // The capture window comes up while the Enter that closes the payment is still being
        // handled. Its answers therefore have to be handed over beforehand, as a function that
        // runs once the window is shown.
        TFrmVentas* v = abrir();
        for (const QString& c : codigos)
            escanear(v, c);
        // An empty code stands for Enter on an empty line, which opens the payment.
        escanear(v, QString());
        EXPECT_TRUE(v->PagoVisible());
        const bool mostrada = alMostrarse<TFrmCapturaDatosExtras>(capturar, [&] {
            // The amount and the letter of the medium go in one go: 100, then E for cash. The
            // Enter that follows completes the sale.
            QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("100E"));
            QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
        });
        return mostrada;
    }
    static void llenar(TFrmCapturaDatosExtras* w, const QStringList& textos) {
        for (int i = 0; i < textos.size(); ++i) {
            w->Cajas[i]->setFocus();
            QTest::keyClicks(w->Cajas[i], textos[i]);
        }
    }
    // Ordered by Id, so the tests can rely on the rows coming in the order they were written.
    std::vector<QSqlRecord> capturados() {
        std::vector<QSqlRecord> r;
        QSqlQuery q = exec(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras ORDER BY Id"));
        while (q.next())
            r.push_back(q.record());
        return r;
    }
    int ventas() { return scalar(p->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(); }

    SalidaFalsa salida;
};

// With the data asked on every sale there is one row for the whole note, tied to no product. The
// apostrophes and the SQL word in the typed text must come back exactly as typed, which shows that
// they are stored as values and not as part of a statement.
TEST_P(DatosExtrasTest, CapturaEnTodasLasVentasConApostrofo) {
    definir(2, true);
    const bool mostrada = vender({QStringLiteral("750")}, [&](TFrmCapturaDatosExtras* w) {
        EXPECT_TRUE(w->Cajas[0]->isVisible());
        EXPECT_TRUE(w->Cajas[1]->isVisible());
        EXPECT_FALSE(w->Cajas[2]->isVisible());
        EXPECT_EQ(w->Etiquetas[1]->text(), QStringLiteral("Dato 2"));
        // Esc does not leave it, nor "Guardar" with a field empty.
        QTest::keyClick(w->Cajas[0], Qt::Key_Escape);
        // Just the first of the two fields is filled, so the click on "Guardar" must be refused
        // and the window must stay.
        llenar(w, {QStringLiteral("O'Brien")});
        w->BtnGuardar->click();
        EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Te faltan datos por capturar, gracias!"));
        EXPECT_TRUE(w->isVisible());
        w->Cajas[1]->setFocus();
        QTest::keyClicks(w->Cajas[1], QStringLiteral("Calle 5 'B'; DROP"));
        // Enter with no suggestion shown saves.
        QTest::keyClick(w->Cajas[1], Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(mostrada);
    ASSERT_EQ(ventas(), 1);
    const int nota = scalar(p->cnn, QStringLiteral("SELECT Id FROM Tbl_App_Saldos")).toInt();
    const auto filas = capturados();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].value(QStringLiteral("Nota")).toInt(), nota);
    EXPECT_EQ(filas[0].value(QStringLiteral("Campo1")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(filas[0].value(QStringLiteral("Campo2")).toString(), QStringLiteral("Calle 5 'B'; DROP"));
    EXPECT_EQ(filas[0].value(QStringLiteral("Campo3")).toString(), QString());
    // The row belongs to the note and not to a product: the product name is empty and its quantity
    // is NULL.
    EXPECT_EQ(filas[0].value(QStringLiteral("ProductoNom")).toString(), QString());
    EXPECT_TRUE(filas[0].value(QStringLiteral("ProductoCant")).isNull());

    // The display window shows the note's values by field name.
    TFrmMostrarDatosExtras m(*p, p.get());
    m.Cargar(nota);
    // Two fields are defined, so two rows are shown although the table has more columns. Column 1
    // holds the field's name and column 2 its value.
    ASSERT_EQ(m.Grid->rowCount(), 2);
    EXPECT_EQ(m.Grid->item(0, 1)->text(), QStringLiteral("Dato 1"));
    EXPECT_EQ(m.Grid->item(0, 2)->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(m.Grid->item(1, 2)->text(), QStringLiteral("Calle 5 'B'; DROP"));
}

// With the data not asked on every sale, the product's own DatosExtras mark decides. The window
// comes up once and what is typed is repeated for each marked product, with its name and quantity:
// 760 and 2*761 give "Anillo/1" and "Reloj/2", while 750 adds no row.
TEST_P(DatosExtrasTest, UnaFilaPorProductoQueLosPide) {
    definir(1, false);
    producto(760, {{QStringLiteral("Nombre"), QStringLiteral("Anillo")},
                   {QStringLiteral("Precio1"), 10.0},
                   {QStringLiteral("DatosExtras"), true}});
    producto(761, {{QStringLiteral("Nombre"), QStringLiteral("Reloj")},
                   {QStringLiteral("Precio1"), 10.0},
                   {QStringLiteral("DatosExtras"), true}});
    // The function passed is empty because no window should appear; the result must be false.
    EXPECT_FALSE(vender({QStringLiteral("750")}, [](TFrmCapturaDatosExtras*) {})) << "nadie los pide";
    const bool mostrada = vender({QStringLiteral("760"), QStringLiteral("2*761"), QStringLiteral("750")},
                                 [&](TFrmCapturaDatosExtras* w) {
                                     llenar(w, {QStringLiteral("Grabado")});
                                     w->BtnGuardar->click();
                                 });
    EXPECT_TRUE(mostrada);
    const auto filas = capturados();
    ASSERT_EQ(filas.size(), 2u);
    QStringList productos;
    for (const QSqlRecord& f : filas) {
        EXPECT_EQ(f.value(QStringLiteral("Campo1")).toString(), QStringLiteral("Grabado"));
        productos << QString(f.value(QStringLiteral("ProductoNom")).toString() + QLatin1Char('/') +
                             QString::number(f.value(QStringLiteral("ProductoCant")).toDouble()));
    }
    EXPECT_EQ(productos, (QStringList{QStringLiteral("Anillo/1"), QStringLiteral("Reloj/2")}));
}

// The sale and its extra data are saved separately: a failure in the second must not undo the
// first. The extra data themselves go in whole or not at all, so the row for Anillo must vanish
// when the one for Reloj fails.
TEST_P(DatosExtrasTest, UnaFallaAlGuardarlosConservaLaVenta) {
    definir(1, false);
    for (auto [id, nombre] : {std::pair{760, "Anillo"}, std::pair{761, "Reloj"}})
        producto(id, {{QStringLiteral("Nombre"), QString::fromUtf8(nombre)},
                      {QStringLiteral("Precio1"), 10.0},
                      {QStringLiteral("DatosExtras"), true}});
    // The second product's row fails: the first must not stay alone.
    if (inst->motor() == Engine::SQLite) {
        // The trigger refuses just the row for Reloj, so the failure comes after a first insert
        // has worked. RAISE(ABORT) carries the text that the message must show later.
        sql(QStringLiteral("CREATE TRIGGER falla_extras BEFORE INSERT ON Tbl_App_SaldosDatosExtras "
                           "WHEN NEW.ProductoNom = 'Reloj' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    } else {
        // PostgreSQL triggers call a function, so it has to exist before the trigger that names
        // it.
        sql(QStringLiteral("CREATE FUNCTION falla_extras() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                           "'disco lleno'; END $$ LANGUAGE plpgsql"));
        sql(QStringLiteral(
            "CREATE TRIGGER falla_extras BEFORE INSERT ON Tbl_App_SaldosDatosExtras FOR EACH ROW "
            "WHEN (NEW.ProductoNom = 'Reloj') EXECUTE FUNCTION falla_extras()"));
    }
    const bool mostrada =
        vender({QStringLiteral("760"), QStringLiteral("761")}, [&](TFrmCapturaDatosExtras* w) {
            llenar(w, {QStringLiteral("Juan")});
            w->BtnGuardar->click();
            EXPECT_FALSE(w->isVisible());
        });
    EXPECT_TRUE(mostrada);
    ASSERT_EQ(ventas(), 1);
    const int nota = scalar(p->cnn, QStringLiteral("SELECT Id FROM Tbl_App_Saldos")).toInt();
    // The message has to tell the cashier that the sale stands, with its number, and include the
    // engine's own text for the cause.
    EXPECT_TRUE(dialogos.lastMessage().startsWith(
        QStringLiteral("La venta No. %1 quedó guardada, pero no se pudieron guardar sus datos extras")
            .arg(nota)))
        << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("disco lleno")));
    // One stock movement for each of the two products shows that the sale was stored complete.
    EXPECT_EQ(scalar(p->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Saldo = :n"),
                     {{QStringLiteral("n"), nota}})
                  .toInt(),
              2);
    EXPECT_TRUE(capturados().empty());
    // The screen went on to the next sale.
    EXPECT_EQ(FrmVentas->RowCount(), 2);
    EXPECT_FALSE(FrmVentas->PagoVisible());
}

TEST_P(DatosExtrasTest, SugerenciasYSegundaColumna) {
    // 14 is the smallest count that reaches the second column: the field with index 13 sits to the
    // right of the first one and at the same height.
    definir(14, false);
    // Earlier captures are the source of the suggestions. The values go into Campo3, so they are
    // offered in the third box, Cajas[2].
    exec(p->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_SaldosDatosExtras (Nota, Campo3) VALUES (1, :a), (2, :b), (3, :c)"),
         {{QStringLiteral("a"), QStringLiteral("ABC")},
          {QStringLiteral("b"), QStringLiteral("O'Hara")},
          {QStringLiteral("c"), QStringLiteral("x_y")}});
    TFrmCapturaDatosExtras w(*p, p.get());
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.Cajas[13]->isVisible());
    EXPECT_FALSE(w.Cajas[14]->isVisible());
    EXPECT_GT(w.Etiquetas[13]->x(), w.Cajas[0]->x()) << "el dato 14 va en la segunda columna";
    EXPECT_EQ(w.Cajas[13]->y(), w.Cajas[0]->y());

    QLineEdit* caja = w.Cajas[2];
    struct Caso {
        const char* tecleado;
        const char* sugerido; // nullptr: no panel
    };
    // The typed text is matched literally from the start of the stored value, without regard to
    // case. "%" and "x%" must show no panel, since neither is part of a stored value, while "x_"
    // does find "x_y".
    const Caso casos[] = {{"ab", "ABC"}, {"O'", "O'Hara"}, {"%", nullptr}, {"x%", nullptr}, {"x_", "x_y"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        caja->setFocus();
        caja->clear();
        QTest::keyClicks(caja, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(w.PnBusca->isVisible(), c.sugerido != nullptr);
        if (c.sugerido) {
            EXPECT_EQ(w.PnBusca->text(), QString::fromUtf8(c.sugerido));
        }
    }
    caja->clear();
    QTest::keyClicks(caja, QStringLiteral("AB"));
    // The box's lower edge is mapped to window coordinates because the box may sit inside another
    // widget; the panel must not cover what is being typed.
    EXPECT_GE(w.PnBusca->y(), caja->mapTo(&w, QPoint(0, caja->height())).y());
    // With a suggestion showing, Enter takes it and moves on to the next box. The row count below
    // still equals the three rows inserted above, so nothing was saved.
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(caja->text(), QStringLiteral("ABC"));
    EXPECT_FALSE(w.PnBusca->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.Cajas[3]);
    EXPECT_EQ(capturados().size(), 3u) << "Enter con sugerencia no guarda";
}

// The number chosen decides at once how many name boxes are visible, before anything is saved.
// "Aceptar" stores the names, the count and the mark, and the table must still hold a single row
// afterwards.
TEST_P(DatosExtrasTest, ConfiguracionGuardaNombresYCantidad) {
    ASSERT_TRUE(FrmConfDatosExtras);
    TFrmConfDatosExtras& w = *FrmConfDatosExtras;
    // The first part checks that the menu action brings the window up; the window is then shown
    // directly for the steps that follow.
    EXPECT_TRUE(alMostrarse<TFrmConfDatosExtras>([](TFrmConfDatosExtras*) {},
                                                 [&] { ejecutar("AcConfDatosExtras"); }));
    w.show();
    EXPECT_EQ(w.SpCantidad->value(), 1);
    EXPECT_TRUE(w.Campos[0]->isVisible());
    EXPECT_FALSE(w.Campos[1]->isVisible());
    w.SpCantidad->setValue(3);
    EXPECT_TRUE(w.Campos[2]->isVisible());
    EXPECT_FALSE(w.Campos[3]->isVisible());
    w.Campos[0]->setText(QStringLiteral("Nombre del festejado"));
    w.Campos[2]->setText(QStringLiteral("D'Artagnan"));
    w.ChkMostrarSiempre->setChecked(true);
    w.BtnAceptar->click();
    EXPECT_FALSE(w.isVisible());
    const TDefinicionDatosExtras d = LeerDefinicionDatosExtras(*p);
    EXPECT_EQ(d.CantidadAMostrar, 3);
    EXPECT_TRUE(d.MostrarSiempre);
    EXPECT_EQ(d.Campos[0], QStringLiteral("Nombre del festejado"));
    EXPECT_EQ(d.Campos[2], QStringLiteral("D'Artagnan"));
    EXPECT_EQ(scalar(p->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosDatosExtras_Descripciones"))
                  .toInt(),
              1);
    // Esc leaves without saving.
    w.show();
    // The change to 5 exists in the window alone. After Esc the stored count must still be the 3
    // saved before.
    w.SpCantidad->setValue(5);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(LeerDefinicionDatosExtras(*p).CantidadAMostrar, 3);
}

// Lines are added in the grid and posted either with the button or with Enter. The checks read
// them back through DatosExtrasCliente, so they see what was stored and not just what the grid
// shows.
TEST_P(DatosExtrasTest, DatosDelCliente) {
    // A line of customer 9 that must not appear for customer 7 and must still be there at the end.
    exec(p->cnn, QStringLiteral(
                     "INSERT INTO Tbl_App_ClientesDatosExtras (Cliente, Campo, Dato) VALUES (9, 'x', 'y')"));
    TFrmDatosExtrasClientes w(*p, p.get());
    w.Cargar(7, QStringLiteral("Ana"));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Datos Extras - Ana"));
    EXPECT_EQ(w.Grid->rowCount(), 0) << "sólo los del cliente";
    w.BtnAgregar->click();
    w.Grid->item(0, 0)->setText(QStringLiteral("Cumpleaños"));
    w.Grid->item(0, 1)->setText(QStringLiteral("12 de mayo, 'siempre'"));
    w.BtnGuardar->click();
    w.BtnAgregar->click();
    w.Grid->item(1, 0)->setText(QStringLiteral("Talla"));
    w.Grid->setFocus();
    // Enter on the grid posts the current line just as "Guardar" does; the line for "Talla" is
    // stored this way.
    QTest::keyClick(w.Grid, Qt::Key_Return);
    // A stored line edited and posted again stays one row.
    w.Grid->setCurrentCell(0, 1);
    w.Grid->item(0, 1)->setText(QStringLiteral("13 de mayo"));
    w.BtnGuardar->click();
    auto lineas = DatosExtrasCliente(*p, 7);
    // Three saves were made, but one of them rewrote the first line, so two rows are expected.
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0].Campo, QStringLiteral("Cumpleaños"));
    EXPECT_EQ(lineas[0].Dato, QStringLiteral("13 de mayo"));
    EXPECT_EQ(lineas[1].Campo, QStringLiteral("Talla"));

    w.Grid->setCurrentCell(0, 0);
    // The answer is queued before the click because the question is asked while the click is being
    // handled. No must leave both lines; yes removes the selected one from the table and from the
    // grid.
    dialogos.queueNo();
    w.BtnBorrar->click();
    EXPECT_EQ(DatosExtrasCliente(*p, 7).size(), 2);
    dialogos.queueYes();
    w.BtnBorrar->click();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("¿Estas seguro de querer borrar el dato seleccionado?"));
    lineas = DatosExtrasCliente(*p, 7);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0].Campo, QStringLiteral("Talla"));
    EXPECT_EQ(w.Grid->rowCount(), 1);
    EXPECT_EQ(DatosExtrasCliente(*p, 9).size(), 1);
}

QUVO_MOTORES(DatosExtrasTest);

} // namespace
} // namespace prueba
