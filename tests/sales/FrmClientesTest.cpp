// The customer catalogue and the customer search driven as an owner and a cashier would.
#include "PantallaPrueba.h"

#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "sales/FrmAgregarSaldos.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmCategoriasClientes.h"
#include "sales/FrmClientes.h"
#include "sales/FrmDatosExtrasClientes.h"
#include "sales/FrmHistorialClientes.h"
#include "sales/PanelCobro.h"
#include "shell/FrmBuscar.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"
#include "support/Filas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace platform::db;

namespace prueba {
namespace {

// Fixture for the catalogue tests. It leaves one category (1, General), a category counter at 2
// and three colonias under two postal codes. The tests below expect exactly these values, so a
// change here alters the ids and lists they compare against.
class CatalogoClientes : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this test
        // the lines below would go on with a setup that had stopped halfway.
        if (HasFatalFailure())
            return;
        // With this setting the card's number box is disabled and new customers take their number
        // from the counter. The first test relies on that to find its customers under 20 and 21.
        p->ConfIdClientesManual = QStringLiteral("0");
        sql(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (1, 'General')"));
        // General is inserted by hand as 1, so its counter has to be moved to 2 as well. The
        // category added later in the tests then gets 2 and leaves the counter at 3.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 2 WHERE Id = 6"));
        // The colonias are written through a second connection, CnnAne, while sql() and the
        // customer queries serve the shop's own tables.
        const auto ane = [this](const QString& s, const Params& params = {}) { exec(p->CnnAne, s, params); };
        // States, municipalities and localities come with the installation; colonias the shop loads.
        ane(QStringLiteral(
            "INSERT INTO Tbl_SAT_Colonias (c_CodigoPostal, Nombre) VALUES ('44100', 'Centro'), "
            "('44600', 'Americana'), ('44600', 'Lafayette')"));
    }
    // Opens the catalogue through its action, as the menu would, and returns the global pointer
    // the action is expected to set. It can be null if the action opened nothing, so a caller
    // should check it before use.
    TFrmClientes* abrirCatalogo() {
        ejecutar("AcClientes");
        return FrmClientes;
    }
    // Picks an entry by its exact text, so whatever hangs on the selection change runs too.
    // ASSERT_GE needs a void function and leaves only this helper: when the text is missing the
    // failure is recorded, but the calling test goes on with the old selection.
    static void elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
    }
    static QStringList textos(const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    // Reads the row afresh from the database rather than from the card. A customer that does not
    // exist comes back as an empty record, so isEmpty() is how the tests check for a deleted or
    // unsaved one.
    QSqlRecord cliente(int id) {
        return first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .value_or(QSqlRecord());
    }
    // Runs `dentro` once the modal window `w` shows, then lets the caller's call return.
    static void alMostrarse(QWidget* w, std::function<void()> dentro) {
        // The zero timer fires only when an event loop runs, here the one the modal window starts,
        // so this must be called before the action that opens the window. Closing the window at
        // the end also lets that action return when an assertion has cut `dentro` short. With `w`
        // as context, the timer is dropped if the window is destroyed first.
        QTimer::singleShot(0, w, [w, dentro = std::move(dentro)] {
            EXPECT_TRUE(w->isVisible());
            dentro();
            if (w->isVisible())
                w->close();
        });
    }
};

TEST_P(CatalogoClientes, OwnerAddsWithAddressLookupsEditsAndCannotDeleteWithOpenCredit) {
    // Fixes the next customer number, so the first customer saved is 20, the second 21. The
    // counter is read back as 21 after the first save.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Clientes = 20"));
    TFrmClientes* c = abrirCatalogo();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Catálogo de Clientes"));

    c->AcAgregar->trigger();
    ASSERT_TRUE(c->Editando());
    EXPECT_EQ(c->PageControl1->currentIndex(), 1);
    EXPECT_FALSE(c->TxtId->isEnabled());
    EXPECT_FALSE(c->AcAgregarSaldosIniciales->isEnabled());
    teclear(c->TxtNombre, QStringLiteral("Ferretería Peña"));
    teclear(c->TxtRFC, QStringLiteral("XAXX010101000"));
    teclear(c->TxtDireccion, QStringLiteral("Av. Juárez"));
    elegir(c->CmbPais, QStringLiteral("México"));
    // The states are read only after the country is chosen, and the municipalities further down
    // only after the state, since each list depends on the choice before it.
    const QStringList estados = textos(c->CmbEstado);
    EXPECT_EQ(estados.size(), 32);
    EXPECT_TRUE(estados.contains(QStringLiteral("Ciudad de México")));
    EXPECT_TRUE(estados.contains(QStringLiteral("Jalisco")));
    // Without a state of the list the save is refused and the card stays as typed.
    c->AcAceptar->trigger();
    // Category and state are both missing at this point, and the category is reported first. Only
    // once General is chosen does the next attempt reach the check on the state.
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Por favor selecciona una categoría de cliente, gracias!"));
    elegir(c->CmbCategoria, QStringLiteral("General"));
    c->AcAceptar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un estado del listado, gracias!"));
    EXPECT_TRUE(c->Editando());
    EXPECT_EQ(c->TxtNombre->text(), QStringLiteral("Ferretería Peña"));
    elegir(c->CmbEstado, QStringLiteral("Jalisco"));
    // The authority's 125 municipalities of Jalisco, and none of another state.
    const QStringList municipios = textos(c->CmbMunicipio);
    EXPECT_EQ(municipios.size(), 125);
    EXPECT_TRUE(municipios.contains(QStringLiteral("Guadalajara")));
    EXPECT_TRUE(municipios.contains(QStringLiteral("Zapopan")));
    EXPECT_FALSE(municipios.contains(QStringLiteral("Azcapotzalco")));
    elegir(c->CmbMunicipio, QStringLiteral("Guadalajara"));
    teclear(c->TxtCP, QStringLiteral("44600"));
    EXPECT_EQ(textos(c->CmbColonia), (QStringList{QStringLiteral("Americana"), QStringLiteral("Lafayette")}));
    // A new postal code must replace the colonias rather than add to them: 44600 gave Americana
    // and Lafayette, and 44100 leaves Centro alone.
    teclear(c->TxtCP, QStringLiteral("44100"));
    EXPECT_EQ(textos(c->CmbColonia), QStringList{QStringLiteral("Centro")});
    elegir(c->CmbColonia, QStringLiteral("Centro"));
    elegir(c->CmbRegimen, QStringLiteral("616 Sin obligaciones fiscales"));
    // Credit terms open only with credit.
    EXPECT_FALSE(c->TxtLimiteCredito->isEnabled());
    c->ChkCredito->setChecked(true);
    EXPECT_TRUE(c->TxtLimiteCredito->isEnabled());
    teclear(c->TxtLimiteCredito, QStringLiteral("1500"));
    elegir(c->CmbPrecio, QStringLiteral("Precio 3"));
    c->AcAceptar->trigger();
    EXPECT_FALSE(c->Editando());
    EXPECT_EQ(c->PageControl1->currentIndex(), 0);

    // The row is checked column by column because the card stores a code beside the visible name,
    // such as MEX with México and JAL with Jalisco. The test never touches TipoDePagoPlazos, so
    // Mensual has to come from the card itself.
    const QSqlRecord r = cliente(20);
    ASSERT_FALSE(r.isEmpty());
    const struct {
        const char* columna;
        const char* valor;
    } esperados[] = {{"Nombre", "Ferretería Peña"},
                     {"RFC", "XAXX010101000"},
                     {"c_Pais", "MEX"},
                     {"Pais", "México"},
                     {"c_Estado", "JAL"},
                     {"Estado", "Jalisco"},
                     {"c_Municipio", "14039"},
                     {"Municipio", "Guadalajara"},
                     {"CP", "44100"},
                     {"Colonia", "Centro"},
                     {"TipoDePagoPlazos", "Mensual"},
                     {"RegimenFiscal", "616 Sin obligaciones fiscales"},
                     {"UsoCFDi", ""}};
    // These are EXPECT checks with the column name attached, so one wrong column does not hide the
    // others. The values go through fromUtf8 because they carry accents; the column names are
    // plain ASCII.
    for (const auto& e : esperados)
        EXPECT_EQ(text(r.value(QString::fromLatin1(e.columna))), QString::fromUtf8(e.valor)) << e.columna;
    EXPECT_TRUE(r.value(QStringLiteral("Credito")).toBool());
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("LimiteCredito")).toDouble(), 1500);
    EXPECT_EQ(r.value(QStringLiteral("Precio")).toInt(), 3);
    EXPECT_EQ(r.value(QStringLiteral("Categoria")).toInt(), 1);
    // The counter holds the next free number, not the last one used: customer 20 was saved, so it
    // now reads 21.
    EXPECT_EQ(valor(QStringLiteral("SELECT Clientes FROM Tbl_App_Consecutivos")).toInt(), 21);

    // A second customer with the generic RFC is kept too.
    c->AcAgregar->trigger();
    teclear(c->TxtNombre, QStringLiteral("Mostrador"));
    teclear(c->TxtRFC, QStringLiteral("XAXX010101000"));
    // The test picks neither country nor state for this customer, and the save is still expected
    // to pass. The first card was refused for its state after México had been chosen.
    elegir(c->CmbCategoria, QStringLiteral("General"));
    c->AcAceptar->trigger();
    EXPECT_EQ(text(cliente(21).value(QStringLiteral("RFC"))), QStringLiteral("XAXX010101000"));
    EXPECT_EQ(c->IdActual(), 21);

    // Editing the first one keeps its number and its lookups.
    ASSERT_TRUE(c->Localizar(20));
    EXPECT_EQ(c->CmbEstado->currentText(), QStringLiteral("Jalisco"));
    EXPECT_EQ(c->CmbColonia->currentText(), QStringLiteral("Centro"));
    // The card stood on customer 21 after the last save, so Localizar(20) has to come first or the
    // wrong customer would be edited. Only the phone is changed; the colonia is read again
    // afterwards to show that a save does not lose a value taken from a dependent list.
    c->AcModificar->trigger();
    teclear(c->TxtTelefono, QStringLiteral("33 1234 5678"));
    c->AcAceptar->trigger();
    EXPECT_EQ(text(cliente(20).value(QStringLiteral("Telefono"))), QStringLiteral("33 1234 5678"));
    EXPECT_EQ(text(cliente(20).value(QStringLiteral("Colonia"))), QStringLiteral("Centro"));

    // Open credit holds the customer; without it the customer goes.
    sql(QStringLiteral("INSERT INTO Tbl_App_Credito (Id, Cliente, Cantidad, Saldo) VALUES (1, 20, 80, 80)"));
    // The answer is queued before the action because trigger() runs the whole deletion, question
    // included, before it returns. Even with a yes waiting, the open balance of 80 must keep
    // customer 20.
    dialogos.queueYes();
    c->AcBorrar->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El cliente tiene crédito pendiente de pago, no es posible borrarlo, gracias!"));
    EXPECT_FALSE(cliente(20).isEmpty());
    ASSERT_TRUE(c->Localizar(21));
    dialogos.queueYes();
    c->AcBorrar->trigger();
    EXPECT_TRUE(cliente(21).isEmpty());
}

// The card's number boxes refuse a text that is not a number in range: the message names the box,
// the card stays as typed, nothing is written; a number in range is stored as typed.
TEST_P(CatalogoClientes, NumberBoxesRefuseWhatIsNotANumberInRange) {
    // A short name for the static function that builds the refusal text from the box's label and
    // the reason, so each expected message in the table stays on one row.
    const auto no = &PrincipalPrueba::rechazoCifra;
    // Each row fills one box. Some rows fix the order of the checks: 99,999,999,999.999 breaks
    // both the decimals rule and the maximum, and the decimals are reported. Others sit on a
    // limit: 2147483647 days, the largest signed 32-bit integer, is stored and one more is
    // refused. Commas count only as thousands separators, so $1,500.50 is stored as 1500.5 while
    // 1,5 is refused.
    const struct {
        const char* caja;
        const char* texto;
        QString mensaje;     // empty: saved
        const char* columna; // when saved
        double valor;
    } casos[] = {
        {"TxtLimiteCredito", "1,5", no("Límite de Crédito", "no es válida, por favor corrígela"), nullptr, 0},
        {"TxtLimiteCredito", "abc", no("Límite de Crédito", "no es válida, por favor corrígela"), nullptr, 0},
        {"TxtLimiteCredito", "12abc34", no("Límite de Crédito", "no es válida, por favor corrígela"), nullptr,
         0},
        {"TxtLimiteCredito", "-5", no("Límite de Crédito", "no puede ser negativa"), nullptr, 0},
        {"TxtLimiteCredito", "99,999,999,999.999",
         no("Límite de Crédito", "lleva a lo más dos decimales, por "
                                 "favor corrígela"),
         nullptr, 0},
        {"TxtLimiteCredito", "99,999,999,999.99",
         no("Límite de Crédito", "no puede pasar de $9,999,999,999.99"), nullptr, 0},
        {"TxtLimiteCredito", "$1,500.50", {}, "LimiteCredito", 1500.5},
        {"TxtLimiteCredito", "0", {}, "LimiteCredito", 0},
        {"TxtDiasCredito", "30 días", no("Días de Crédito", "no es válida, por favor corrígela"), nullptr, 0},
        {"TxtDiasCredito", "7.5", no("Días de Crédito", "debe ser un número entero, por favor corrígela"),
         nullptr, 0},
        {"TxtDiasCredito", "30", {}, "DiasCredito", 30},
        {"TxtDiasCredito", "2147483647", {}, "DiasCredito", 2147483647},
        {"TxtDiasCredito", "2147483648", no("Días de Crédito", "no puede pasar de 2,147,483,647"), nullptr,
         0},
        {"TxtDiasCredito", "9,999,999,999", no("Días de Crédito", "no puede pasar de 2,147,483,647"), nullptr,
         0},
        {"TxtDescuentoCostoPorcentaje", "-10", no("Incremental %", "no puede ser negativa"), nullptr, 0},
        {"TxtDescuentoCostoPorcentaje", "diez", no("Incremental %", "no es válida, por favor corrígela"),
         nullptr, 0},
        {"TxtDescuentoCostoPorcentaje", "12.5", {}, "DescuentoCostoPorcentaje", 12.5},
        // A markup over cost passes 100: the customer buys at cost and a half, never at cost.
        {"TxtDescuentoCostoPorcentaje", "150", {}, "DescuentoCostoPorcentaje", 150},
        {"TxtDescuentoCostoPorcentaje", "100.5", {}, "DescuentoCostoPorcentaje", 100.5},
        {"TxtDescuentoCostoPorcentaje", "9,999,999,999", {}, "DescuentoCostoPorcentaje", 9999999999},
        {"TxtDescuentoCostoPorcentaje", "10000000000",
         no("Incremental %", "no puede pasar de 9,999,999,999.99"), nullptr, 0},
    };
    TFrmClientes* c = abrirCatalogo();
    ASSERT_NE(c, nullptr);
    int n = 0;
    for (const auto& k : casos) {
        // Adds the box and its text to any failure inside the loop, since the rows share the same
        // assertions and the line number alone would not tell them apart.
        SCOPED_TRACE(std::string(k.caja) + " \"" + k.texto + "\"");
        // Each case gets its own name, from Cliente 1 upwards, because the saved value is later
        // looked up by name and must come from this case's row.
        const QString nombre = QStringLiteral("Cliente %1").arg(++n);
        const int clientes =
            static_cast<int>(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes")).toInt());
        c->AcAgregar->trigger();
        ASSERT_TRUE(c->Editando());
        teclear(c->TxtNombre, nombre);
        elegir(c->CmbCategoria, QStringLiteral("General"));
        elegir(c->CmbPais, QStringLiteral("México"));
        elegir(c->CmbEstado, QStringLiteral("Jalisco"));
        // The limit box opens only with credit, as the first test shows, so both check boxes are
        // ticked before the box under test is filled. The other required fields are valid by now,
        // which leaves the number as the only reason for a refusal.
        c->ChkCredito->setChecked(true);
        c->ChkDescuentoCosto->setChecked(true);
        // The box is found by its object name, which must match the text in the table. A name that
        // no longer exists stops the test here instead of passing a null pointer to teclear.
        auto* caja = c->findChild<QLineEdit*>(QString::fromLatin1(k.caja));
        ASSERT_NE(caja, nullptr);
        teclear(caja, QString::fromUtf8(k.texto));
        // Counting the messages beforehand lets the saved cases prove that nothing was shown.
        // Looking at the last message would not do, as it may still be the one from an earlier
        // case.
        const qsizetype mensajes = dialogos.messages().size();
        c->AcAceptar->trigger();
        // An empty expected message marks a case that must be saved. A refused one has to leave
        // the typed text, the focus on the offending box and the customer count unchanged; the
        // cancel then closes the card, so the next case can add a customer.
        if (!k.mensaje.isEmpty()) {
            EXPECT_EQ(dialogos.lastMessage(), k.mensaje);
            EXPECT_TRUE(c->Editando());
            EXPECT_EQ(caja->text(), QString::fromUtf8(k.texto));
            EXPECT_TRUE(caja->hasFocus());
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes")).toInt(), clientes);
            c->AcCancelar->trigger();
        } else {
            EXPECT_EQ(dialogos.messages().size(), mensajes) << dialogos.lastMessage().toStdString();
            ASSERT_FALSE(c->Editando());
            // A column name cannot be bound as a parameter, so it is put into the statement from
            // the table above, while the customer's name is bound as usual.
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT %1 FROM Tbl_App_Clientes WHERE Nombre = :n")
                                       .arg(QString::fromLatin1(k.columna)),
                                   {{QStringLiteral("n"), nombre}})
                                 .toDouble(),
                             k.valor);
        }
        ASSERT_FALSE(c->Editando());
    }
}

TEST_P(CatalogoClientes, OpeningBalanceAndCategoriesFromTheCatalogue) {
    // Two customers that differ in credit: 3 must be refused an opening balance and 4 must get
    // one.
    insertarCliente(p->cnn, 3, {{QStringLiteral("Credito"), false}});
    insertarCliente(p->cnn, 4, {{QStringLiteral("Credito"), true}});
    TFrmClientes* c = abrirCatalogo();
    ASSERT_TRUE(c->Localizar(3));
    c->AcAgregarSaldosIniciales->trigger();
    // For customer 3 the refusal has to come before the modal window opens. Nothing has been
    // scheduled to close that window here.
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El cliente no cuenta con credito, gracias!"));

    ASSERT_TRUE(c->Localizar(4));
    ASSERT_TRUE(FrmAgregarSaldos);
    TFrmAgregarSaldos* s = FrmAgregarSaldos;
    // The steps are scheduled first and run while the trigger() further down is still waiting on
    // the window. The lambda captures locals by reference, which holds because that call comes in
    // the same scope.
    alMostrarse(s, [&] {
        EXPECT_EQ(s->Cliente, 4);
        // A document that is not whole is refused before any number is taken.
        teclear(s->txtdocumento, QStringLiteral("15.5"));
        teclear(s->txtcantidad, QStringLiteral("300"));
        QTest::mouseClick(s->BtnGuardar, Qt::LeftButton);
        EXPECT_TRUE(s->isVisible());
        // Counter 11 must still be 1 after the refusal, so a failed attempt uses up no number.
        // Only the document is typed again afterwards; the 300 has to survive the refusal, and the
        // saved row shows that it did.
        EXPECT_EQ(consecutivo(11), 1);
        teclear(s->txtdocumento, QStringLiteral("15"));
        QTest::mouseClick(s->BtnGuardar, Qt::LeftButton);
    });
    c->AcAgregarSaldosIniciales->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El saldo se ha agregado!, por favor verifícalo en el área de crédito."));
    EXPECT_EQ(valor(QStringLiteral("SELECT Saldo FROM Tbl_App_Credito WHERE Cliente = 4 AND Documento = 15"))
                  .toDouble(),
              300);
    EXPECT_EQ(consecutivo(11), 2);

    ASSERT_TRUE(FrmCategoriasClientes);
    TFrmCategoriasClientes* k = FrmCategoriasClientes;
    // The add button must leave the current cell on the new row, since the name is written
    // wherever that cell is. Return then commits the row. The ASSERT leaves only this lambda,
    // after which the window is closed and the test goes on.
    alMostrarse(k, [&] {
        QTest::mouseClick(k->BtnAgregar, Qt::LeftButton);
        const QModelIndex celda = k->DBGrid1->currentIndex();
        ASSERT_TRUE(celda.isValid());
        k->DBGrid1->model()->setData(celda, QStringLiteral("Mayoreo"));
        QTest::keyClick(k->DBGrid1, Qt::Key_Return);
    });
    c->AcCategorias->trigger();
    EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_CategoriasClientes")),
              (QStringList{QStringLiteral("General"), QStringLiteral("Mayoreo")}));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Id FROM Tbl_App_CategoriasClientes WHERE Nombre = 'Mayoreo'")).toInt(),
        2);
    EXPECT_EQ(consecutivo(6), 3);
    // The card's own list must already offer the new category, without the catalogue being closed
    // and opened again.
    EXPECT_GE(c->CmbCategoria->findText(QStringLiteral("Mayoreo")), 0);
}

// The history opened from the catalogue prints the lines of the notes it lists through its report
// template, for the period listed, and reprints a note's ticket as the note was sold.
TEST_P(CatalogoClientes, TheHistoryPrintsItsReportAndReprintsANote) {
    // Nombre and RazonSocial differ on purpose, so finding Ana López in the report shows that the
    // name itself is printed.
    insertarCliente(p->cnn, 7,
                    {{QStringLiteral("Nombre"), QStringLiteral("Ana López")},
                     {QStringLiteral("RazonSocial"), QStringLiteral("López Comercial")}});
    // The application's clock is read once, and today's note, the end of the period and the later
    // start dates are all derived from that reading, so they agree with each other.
    const QDateTime hoy = platform::Clock::now();
    // One old cash note and one credit note of today, each with a single product. Their totals are
    // 10 x 5 = 50 and 3 x 10 = 30, so the $50.00 sought in the report belongs to note 101. The
    // time 00:00:01 keeps note 102 inside today's period at whatever hour the test runs.
    const struct {
        int nota;
        QDateTime fecha;
        bool credito;
        const char* producto;
        double cantidad, precio;
    } notas[] = {{101, QDateTime(QDate(2020, 3, 1), QTime(10, 0)), false, "Tornillo 1/4", 10, 5},
                 {102, QDateTime(hoy.date(), QTime(0, 0, 1)), true, "Clavo 2 pulgadas", 3, 10}};
    for (const auto& n : notas) {
        const double total = n.cantidad * n.precio;
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, SubTotal, Fecha, Tipo, Factura, Cliente, "
                "Credito, Efectivo, EfectivoPagado, Usuario, Corte, Apartado, Almacen, Sincronizado) "
                "VALUES (:id, :t, :t, :f, 'Venta', '0', 7, :c, :t, :t, 1, FALSE, FALSE, 0, FALSE)"),
            {{QStringLiteral("id"), n.nota},
             {QStringLiteral("t"), total},
             {QStringLiteral("f"), n.fecha},
             {QStringLiteral("c"), n.credito}});
        // The product line is tied to its note through Saldo, which receives the note's number.
        // Total and date repeat those of the note, as each note has just one line.
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Subtotal, "
                "Total, Saldo, Fecha, Usuario, Corte, Sincronizado) VALUES (0, :n, :q, :p, :p, :s, :s, "
                ":nota, :f, 1, FALSE, FALSE)"),
            {{QStringLiteral("n"), QString::fromUtf8(n.producto)},
             {QStringLiteral("q"), n.cantidad},
             {QStringLiteral("p"), n.precio},
             {QStringLiteral("s"), total},
             {QStringLiteral("nota"), n.nota},
             {QStringLiteral("f"), n.fecha}});
    }
    TFrmClientes* c = abrirCatalogo();
    ASSERT_TRUE(c->Localizar(7));
    c->AcHistorial->trigger();
    // The history window is looked up by type among the children of the main window, so it has to
    // be created with that window as an ancestor.
    auto* h = p->findChild<TFrmHistorialClientes*>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->QNotas->rowCount(), 2);
    EXPECT_TRUE(h->BtnModificar->isEnabled());

    // Stands in for the print output and must exist before the first print. It gathers the views
    // in order and is never emptied here, so the checks below count upwards: one view, then two,
    // then one more per reprint.
    prueba::SalidaFalsa salida;
    QTest::mouseClick(h->BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    const QString hasta = hoy.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    QString texto = salida.vistas[0].texts().join(u'\n');
    EXPECT_EQ(salida.vistas[0].name, QStringLiteral("HistorialClientes"));
    // The period at opening starts in 1899, so the note of 2020 falls inside it and both notes
    // must appear.
    for (const QString& t :
         QStringList{QStringLiteral("Ana López"), QStringLiteral("Del 1899-12-30 00:00:00 Al ") + hasta,
                     QStringLiteral("Nota 101"), QStringLiteral("Tornillo 1/4"), QStringLiteral("Nota 102"),
                     QStringLiteral("Clavo 2 pulgadas"), QStringLiteral("$50.00")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();

    // The refresh limits the list to the days picked, and the report with it.
    h->FechaVentasProducto1->setDate(hoy.date().addDays(-1));
    QTest::mouseClick(h->BtnActualizar, Qt::LeftButton);
    // With yesterday as the start, only note 102 remains. The report is then checked for what it
    // leaves out as well as for what it shows, since it must follow the refreshed list.
    ASSERT_EQ(h->QNotas->rowCount(), 1);
    QTest::mouseClick(h->BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(salida.vistas.size(), 2u);
    texto = salida.vistas[1].texts().join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Clavo 2 pulgadas")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Tornillo 1/4")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Del ") +
                               hoy.date().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) +
                               QStringLiteral(" 00:00:00 Al ") + hasta));

    // The ticket again, cash or credit as the note was sold, as the workstation prints it.
    p->ConfImpVenta = p->ConfImpVentaCredito = 1;
    // Cash and credit get the same settings, so the different templates expected below can only
    // come from how each note was sold.
    p->ConfHImpVenta = p->ConfHImpVentaCredito = 2;
    h->FechaVentasProducto1->setDate(QDate(2020, 1, 1));
    QTest::mouseClick(h->BtnActualizar, Qt::LeftButton);
    ASSERT_EQ(h->QNotas->rowCount(), 2);
    // Row 0 is today's credit note and row 1 the cash note of 2020, so the table also depends on
    // the list showing the later note first.
    const struct {
        int fila;
        const char* plantilla;
        const char* producto;
    } reimpresiones[] = {{0, "NotaCreditoMini", "Clavo 2 pulgadas"}, {1, "NotaMini", "Tornillo 1/4"}};
    for (const auto& r : reimpresiones) {
        h->DBGrid1->setCurrentIndex(h->QNotas->index(r.fila, 0));
        // The count is taken before each click, so the reprint must add exactly one view, and
        // back() is then the ticket of this row.
        const size_t antes = salida.vistas.size();
        QTest::mouseClick(h->BtnReimprimir, Qt::LeftButton);
        ASSERT_EQ(salida.vistas.size(), antes + 1) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(salida.vistas.back().name, QString::fromUtf8(r.plantilla));
        EXPECT_TRUE(salida.vistas.back().texts().join(u'\n').contains(QString::fromUtf8(r.producto)));
    }
}

// Adds two customers and the search window to the catalogue fixture. The names overlap on purpose:
// "ei" is found in both O'Neil and Oneida, while "oneida" fits only the second. The apostrophe and
// the accent also put the search text to the test.
class BuscaClientes : public CatalogoClientes {
protected:
    void SetUp() override {
        CatalogoClientes::SetUp();
        if (HasFatalFailure())
            return;
        insertarCliente(p->cnn, 5,
                        {{QStringLiteral("Nombre"), QStringLiteral("Mariana O'Neil Peña")},
                         {QStringLiteral("Direccion"), QStringLiteral("Hidalgo")},
                         {QStringLiteral("Numeroext"), QStringLiteral("10")},
                         {QStringLiteral("Numeroint"), QStringLiteral("B")},
                         {QStringLiteral("Colonia"), QStringLiteral("Centro")},
                         {QStringLiteral("Telefono"), QStringLiteral("555")},
                         {QStringLiteral("CuentaPago"), QStringLiteral("1234")},
                         {QStringLiteral("Precio"), 3},
                         {QStringLiteral("RFC"), QStringLiteral("OEPM900101AA1")},
                         {QStringLiteral("Correo"), QStringLiteral("mariana@correo.mx")}});
        insertarCliente(p->cnn, 6, {{QStringLiteral("Nombre"), QStringLiteral("Oneida Ruiz")}});
        // The search window already exists before it is first shown, and each test reuses it, so
        // text, results and callback carry over from one use to the next within a test.
        b = FrmBuscaClientes;
        ASSERT_TRUE(b);
    }
    // Types into a box of the search and waits out the pause.
    void buscar(QLineEdit* caja, const QString& texto) {
        // As typed: the box changes by the user's hand.
        caja->setFocus();
        // setText() does not emit textEdited, which Qt keeps for changes made by the user, so the
        // signal is sent by hand on the next line.
        caja->setText(texto);
        Q_EMIT caja->textEdited(texto);
        // Raises the timer's signal by name, so the delayed search runs at once and its result can
        // be read as soon as this returns.
        QMetaObject::invokeMethod(b->Timer1, "timeout");
    }
    // Returns the names in the order of the rows, so a comparison with a list checks order and
    // number of matches as well as the names.
    QStringList nombres() {
        QStringList l;
        for (int i = 0; i < b->QClientes->rowCount(); ++i)
            l << b->QClientes->valor(i, QStringLiteral("Nombre")).toString();
        return l;
    }
    TFrmBuscaClientes* b = nullptr;
};

TEST_P(BuscaClientes, ElegirClienteWritesTheCustomerIntoTheSale) {
    TFrmVentas* v = abrir();
    ASSERT_NE(v, nullptr);
    alMostrarse(b, [&] {
        EXPECT_TRUE(b->AlElegir);
        // The lower-case text starts in the middle of Mariana O'Neil Peña, so the search must
        // ignore case, match inside the name and cope with the apostrophe.
        buscar(b->TxtNombre, QStringLiteral("o'neil peña"));
        EXPECT_EQ(nombres(), QStringList{QStringLiteral("Mariana O'Neil Peña")});
        // Typing in another box clears the name: one search at a time.
        buscar(b->txtid, QStringLiteral("6"));
        EXPECT_TRUE(b->TxtNombre->text().isEmpty());
        EXPECT_EQ(nombres(), QStringList{QStringLiteral("Oneida Ruiz")});
        buscar(b->TxtRfc, QStringLiteral("oepm"));
        EXPECT_TRUE(b->txtid->text().isEmpty());
        EXPECT_EQ(nombres(), QStringList{QStringLiteral("Mariana O'Neil Peña")});
        b->DBGrid1->setFocus();
        QTest::keyClick(b->DBGrid1, Qt::Key_Return);
    });
    v->TxtCodigo->setFocus();
    QTest::keyClick(v->TxtCodigo, Qt::Key_F2);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(v->Ticket.Cliente.Id, 5);
    EXPECT_TRUE(v->Ticket.Cliente.Elegido);
    EXPECT_EQ(v->LblIdCliente->text(), QStringLiteral("5"));
    EXPECT_EQ(v->Label21->text(), QStringLiteral("Mariana O'Neil Peña"));
    // The address is put together from four columns: street Hidalgo, outer number 10, inner number
    // B and colonia Centro.
    EXPECT_EQ(v->LblDomicilioCliente->text(), QStringLiteral("Hidalgo #10-B Col. Centro"));
    EXPECT_EQ(v->LblColoniaTel->text(), QStringLiteral("Tel.555"));
    EXPECT_EQ(v->caja->TxtCuenta->text(), QStringLiteral("1234"));
    // Price levels count from 1 and the combo from 0, so the customer's Precio of 3 selects index
    // 2.
    EXPECT_EQ(v->CmbPrecio->currentIndex(), 2);

    // Closed without a choice, the current customer's price level is applied again.
    v->CmbPrecio->setCurrentIndex(0);
    // The level was set to index 0 just before, so finding index 2 after Escape proves it was
    // applied again and not merely left alone.
    alMostrarse(b, [&] { QTest::keyClick(b->TxtNombre, Qt::Key_Escape); });
    QTest::keyClick(v->TxtCodigo, Qt::Key_F2);
    EXPECT_EQ(v->Ticket.Cliente.Id, 5);
    EXPECT_EQ(v->CmbPrecio->currentIndex(), 2);

    // The search's fields and result stay for the next use.
    EXPECT_EQ(b->TxtRfc->text(), QStringLiteral("oepm"));
    EXPECT_EQ(nombres(), QStringList{QStringLiteral("Mariana O'Neil Peña")});
    // The sale is reset before the window is asked to close, and the closed window is then
    // released, so that no sales window is left to receive the choice made below.
    v->ReiniciarVentas();
    ASSERT_TRUE(v->Cerrar());
    liberarCerradas();
    // A closed sales window takes no customer: the search stays open.
    b->show();
    b->DBGrid1->setCurrentIndex(b->QClientes->index(0, 0));
    b->GuardarCredito();
    EXPECT_TRUE(b->isVisible());
    b->close();
}

// Enter in a box searches at once, and takes the customer when the search leaves only one.
TEST_P(BuscaClientes, EnterInABoxTakesTheOnlyMatch) {
    TFrmVentas* v = abrir();
    ASSERT_NE(v, nullptr);
    // Two matches and no match both leave the search open; only a single match is taken. That case
    // comes last because the earlier ones expect the sale to have no chosen customer yet.
    const struct {
        const char* texto;
        int encontrados;
        int elegido; // 0: the search stays open
    } casos[] = {{"ei", 2, 0}, {"Nadie", 0, 0}, {"oneida", 1, 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        bool abierta = false;
        int encontrados = -1;
        alMostrarse(b, [&] {
            // The search keeps its text between uses, so the box is emptied or the new text would
            // be added to that of the previous case.
            b->TxtNombre->clear();
            b->TxtNombre->setFocus();
            QTest::keyClicks(b->TxtNombre, QString::fromUtf8(c.texto));
            QTest::keyClick(b->TxtNombre, Qt::Key_Return);
            encontrados = b->QClientes->rowCount();
            // Visibility has to be noted here, as alMostrarse closes a window that is still open
            // once the lambda ends. The starting values false and -1 make the checks fail if the
            // lambda never ran in a case that expects the search to stay open.
            abierta = b->isVisible();
        });
        QTest::keyClick(v->TxtCodigo, Qt::Key_F2);
        EXPECT_EQ(encontrados, c.encontrados);
        EXPECT_EQ(abierta, c.elegido == 0);
        EXPECT_EQ(v->Ticket.Cliente.Elegido ? v->Ticket.Cliente.Id : 0, c.elegido);
    }
}

TEST_P(BuscaClientes, AltaClienteCreatesTheCustomerAndHandsItToTheSale) {
    TFrmVentas* v = abrir();
    alMostrarse(b, [&] {
        // A search without results is what brings up the button for adding a customer.
        buscar(b->TxtNombre, QStringLiteral("Rosa Nueva"));
        EXPECT_TRUE(nombres().isEmpty());
        ASSERT_TRUE(b->BtnAltaCliente->isVisible());
        QTest::mouseClick(b->BtnAltaCliente, Qt::LeftButton);
    });
    QTest::keyClick(v->TxtCodigo, Qt::Key_F2);
    EXPECT_FALSE(b->isVisible());
    TFrmClientes* c = FrmClientes;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->AltaAuto);
    ASSERT_TRUE(c->Editando());
    c->TxtNombre->setText(QStringLiteral("Rosa Nueva"));
    elegir(c->CmbCategoria, QStringLiteral("General"));
    // The handler is called directly because it reports whether the save succeeded, which
    // trigger() cannot. After a successful save the catalogue opened for this one customer must
    // close itself, as the null pointer below confirms.
    ASSERT_TRUE(c->AcAceptarExecute());
    liberarCerradas();
    EXPECT_FALSE(FrmClientes);
    const int id =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_Clientes WHERE Nombre = 'Rosa Nueva'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(v->Ticket.Cliente.Id, id);
    EXPECT_EQ(v->Label21->text(), QStringLiteral("Rosa Nueva"));

    // A later search with results hides the button again.
    buscar(b->TxtNombre, QStringLiteral("rosa"));
    EXPECT_FALSE(b->BtnAltaCliente->isVisible());
}

// A customer's extra data opens from the catalogue and from the search, each time for the
// customer in view; a line added from one is seen from the other.
TEST_P(BuscaClientes, ExtraDataFromTheCatalogueAndTheSearch) {
    // The line for customer 6 is there to catch a window that forgets to filter: Talla=M must not
    // show up among the data of customer 5.
    sql(QStringLiteral("INSERT INTO Tbl_App_ClientesDatosExtras (Cliente, Campo, Dato) VALUES "
                       "(5, 'Color', 'Azul'), (6, 'Talla', 'M')"));
    // Turns each row into one text, such as Color=Azul, so a single comparison covers field,
    // value, order and number of rows.
    const auto lineas = [](const TFrmDatosExtrasClientes* d) {
        QStringList l;
        for (int i = 0; i < d->Grid->rowCount(); ++i)
            l << d->Grid->item(i, 0)->text() + u'=' + d->Grid->item(i, 1)->text();
        return l;
    };
    TFrmClientes* c = abrirCatalogo();
    ASSERT_TRUE(c->Localizar(5));
    ASSERT_TRUE(FrmDatosExtrasClientes);
    TFrmDatosExtrasClientes* d = FrmDatosExtrasClientes;
    alMostrarse(d, [&] {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Datos Extras - Mariana O'Neil Peña"));
        EXPECT_EQ(lineas(d), QStringList{QStringLiteral("Color=Azul")});
        // Customer 5 already has one line in row 0, so the added one is row 1. Return in the grid
        // saves it.
        QTest::mouseClick(d->BtnAgregar, Qt::LeftButton);
        d->Grid->item(1, 0)->setText(QStringLiteral("Mascota"));
        d->Grid->item(1, 1)->setText(QStringLiteral("Gato"));
        QTest::keyClick(d->Grid, Qt::Key_Return);
    });
    c->AcDatosExtras->trigger();
    EXPECT_EQ(lista(QStringLiteral("SELECT Dato FROM Tbl_App_ClientesDatosExtras WHERE Cliente = 5")),
              (QStringList{QStringLiteral("Azul"), QStringLiteral("Gato")}));

    bool vista = false;
    alMostrarse(b, [&] {
        buscar(b->TxtNombre, QStringLiteral("o'neil"));
        ASSERT_TRUE(b->BtnDatosExtras->isVisible());
        // The namespace has to be written out because the fixture's own alMostrarse hides this
        // one. It takes the window type, the checks to run in that window and the click that opens
        // it, for a window that does not exist beforehand. Its result is checked at the end, so
        // the test fails if the extra data never appeared.
        vista = prueba::alMostrarse<TFrmDatosExtrasClientes>(
            [&](TFrmDatosExtrasClientes* w) {
                EXPECT_NE(w, d) << "a window of its own";
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos Extras - Mariana O'Neil Peña"));
                EXPECT_EQ(lineas(w),
                          (QStringList{QStringLiteral("Color=Azul"), QStringLiteral("Mascota=Gato")}));
            },
            [&] { QTest::mouseClick(b->BtnDatosExtras, Qt::LeftButton); });
    });
    c->AcBuscar->trigger();
    EXPECT_TRUE(vista);
}

TEST_P(BuscaClientes, TheCallerAnswersThroughItsCallbackAndTheCatalogueLocates) {
    // A search nobody answers stays open.
    b->AlElegir = nullptr;
    buscar(b->TxtNombre, QStringLiteral("oneida"));
    b->show();
    // GuardarCredito is the call that hands the selected customer to AlElegir. With no callback
    // set there is nobody to take it, and the search must stay open.
    b->GuardarCredito();
    EXPECT_TRUE(b->isVisible());
    // A caller that refuses keeps it open too; one that takes the customer closes it.
    QList<int> recibidos;
    bool tomar = false;
    // The lambda holds `tomar` by reference, so changing the variable later changes the answer
    // without setting the callback again. The search closes only when the answer is true.
    b->AlElegir = [&](const TEleccionCliente& e) {
        recibidos << e.Cliente.value(QStringLiteral("Id")).toInt();
        return tomar;
    };
    b->GuardarCredito();
    EXPECT_TRUE(b->isVisible());
    tomar = true;
    b->GuardarCredito();
    // The callback is reached on the refused attempt as well as on the accepted one, hence
    // customer 6 twice. The earlier call without a callback adds nothing.
    EXPECT_EQ(recibidos, (QList<int>{6, 6}));
    EXPECT_FALSE(b->isVisible());

    // The catalogue moves to the chosen customer, even one added after it read its list.
    TFrmClientes* c = abrirCatalogo();
    // The customer is inserted after the catalogue has opened, so the catalogue must read its data
    // again to be able to move to 9.
    insertarCliente(p->cnn, 9, {{QStringLiteral("Nombre"), QStringLiteral("Llegó después")}});
    alMostrarse(b, [&] {
        buscar(b->TxtNombre, QStringLiteral("después"));
        b->GuardarCredito();
    });
    c->AcBuscar->trigger();
    EXPECT_EQ(c->IdActual(), 9);
    EXPECT_EQ(c->TxtNombre->text(), QStringLiteral("Llegó después"));
}

// The global search opens a found customer in a catalogue of its own, on that customer.
TEST_P(CatalogoClientes, TheGlobalSearchOpensTheFoundCustomer) {
    // Both names begin with Ferretería, so landing on 42 shows that the chosen result was opened
    // and not simply the first similar customer.
    insertarCliente(p->cnn, 41, {{QStringLiteral("Nombre"), QStringLiteral("Ferretería Norte")}});
    insertarCliente(p->cnn, 42, {{QStringLiteral("Nombre"), QStringLiteral("Ferretería Sur")}});
    TFrmBuscar* b = p->FrmBuscar();
    b->show();
    // The spy is set up before typing, because a signal emitted earlier would be missed and the
    // wait would run out. The wait ends with the signal; the 60000 milliseconds are only its upper
    // limit.
    QSignalSpy fin(b, &TFrmBuscar::BusquedaTerminada);
    teclear(b->SearchBox1, QStringLiteral("ferretería sur"));
    ASSERT_TRUE(fin.wait(60000));
    // The results form a tree, so the search for the item goes down through its branches. Exactly
    // one hit is required before it is selected and opened with Return.
    const auto encontrados =
        b->Resultados->findItems(QStringLiteral("Ferretería Sur"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(encontrados.size(), 1);
    b->Resultados->setCurrentItem(encontrados.first());
    tecla(b->Resultados, Qt::Key_Return);
    ASSERT_TRUE(FrmClientes);
    EXPECT_EQ(FrmClientes->IdActual(), 42);
    // The window hides only after its fade, so the state is polled while events keep running. An
    // immediate check could still find it visible.
    EXPECT_TRUE(QTest::qWaitFor([b] { return !b->isVisible(); })); // after its fade
}

// TEST_P cases run only once their suite is instantiated, and googletest does this by suite name.
// BuscaClientes therefore needs a line of its own although it derives from CatalogoClientes.
QUVO_MOTORES(CatalogoClientes);
QUVO_MOTORES(BuscaClientes);

} // namespace
} // namespace prueba
