// The credit window driven as an owner would: a customer typed, notes chosen, payments taken,
// a receipt undone from the list.
#include "cash/FrmCancelacionesCredito.h"
#include "cash/FrmCredito.h"
#include "cash/RegistrarCaja.h"

#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "shell/Instalacion.h"
#include "shell/ModeloFilas.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Drives the credit window through its widgets and checks both what it shows and what it leaves in
// the database. The fixture fixes the clock, then stores two customers, three unpaid notes and a
// bank account with nothing in it. A test opens the window by its action, types a customer number
// and Enter to load the notes, then picks rows or types an amount. Answers to dialogs are queued
// before the key or click that raises them, because that call returns only when the dialog is
// over. Balances are read back by SQL, so they don't depend on the grid being reloaded.
const QDateTime kAhoraVentanas(QDate(2025, 3, 10), QTime(12, 0));

class VentanasCredito : public prueba::PrincipalPrueba {
protected:
    VentanasCredito() : PrincipalPrueba(RegistrarCaja) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        // A skip inside the base SetUp returns only from that function, so this one has to stop by
        // itself before it touches the installation.
        if (IsSkipped())
            return;
        platform::Clock::set(kAhoraVentanas);
        InstalarPlantillasDeFabrica(p->RutaSistema);
        prueba::insertarCliente(p->cnn, 7, {{QStringLiteral("Direccion"), QStringLiteral("Av. Juárez 10")}});
        prueba::insertarCliente(p->cnn, 8);
        // Customer 7 owes 150, of which 100 is five days overdue, and customer 8 owes 20. By due
        // date the order is note 1, note 3, note 2, which the list of every customer relies on.
        nota(1, 7, 100, -5);
        nota(2, 7, 50, 10);
        nota(3, 8, 20, 3);
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_CuentasBancos (Id, Banco, Cuenta, Saldo) VALUES (1, 'Banorte', "
            "'0123', 0)"));
        p->ConfHImpCredito = 2; // receipts to the preview
    }
    void TearDown() override {
        // The clock is set by a static call and would outlive the fixture, so later tests in the
        // process would still see the fixed date.
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    // Stores a note nobody has paid yet, so its balance equals its amount. The due date is counted
    // in days from the fixed clock, and a negative number makes it overdue. The document number is
    // 100 + id, so note 1 is listed as 101.
    void nota(int id, int cliente, double cantidad, int dias) {
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Credito"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Cliente"), cliente},
                          {QStringLiteral("Cantidad"), cantidad},
                          {QStringLiteral("Documento"), 100 + id},
                          {QStringLiteral("Fecha"), kAhoraVentanas.addDays(-30)},
                          {QStringLiteral("FechaVencimiento"), kAhoraVentanas.addDays(dias)},
                          {QStringLiteral("Saldo"), cantidad},
                          {QStringLiteral("Pagado"), false},
                          {QStringLiteral("Status"), QStringLiteral("Sin Pago")},
                          {QStringLiteral("Corte"), false}});
    }
    // Gives null when the action created no window, so callers assert the result before using it.
    TFrmCredito* abrir() {
        mostrarActiva();
        ejecutar("AcControlDeCredito");
        return p->findChild<TFrmCredito*>();
    }
    void foto(QWidget* w, const char* nombre) {
        const QString archivo = carpetaSalida() + QStringLiteral("/%1.png").arg(QString::fromLatin1(nombre));
        EXPECT_TRUE(w->grab().save(archivo)) << archivo.toStdString();
    }
    double saldo(int id) {
        return valor(QStringLiteral("SELECT Saldo FROM Tbl_App_Credito WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toDouble();
    }
};

// The steps share one set of notes and depend on their order: the 120 paid first decides the paid
// list, the totals and the rows checked afterwards.
TEST_P(VentanasCredito, ClienteNotasYAbono) {
    prueba::SalidaFalsa salida;
    TFrmCredito* c = abrir();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Control de Crédito"));
    EXPECT_EQ(c->QCredito->rowCount(), 0) << "nothing until a customer is chosen";
    // Customer 99 was never stored, so Enter has to report it and leave the box ready for another
    // number.
    teclear(c->txtnocliente, QStringLiteral("99"));
    tecla(c->txtnocliente, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No se encontró el cliente, gracias!"));
    teclear(c->txtnocliente, QStringLiteral("7"));
    tecla(c->txtnocliente, Qt::Key_Return);
    EXPECT_EQ(c->lblnombre->text(), QStringLiteral("Cliente 7"));
    EXPECT_EQ(c->lbldireccion->text(), QStringLiteral("Av. Juárez 10"));
    ASSERT_EQ(c->QCredito->rowCount(), 2);
    EXPECT_EQ(celda(c->DBGrid1, 0, 0), QStringLiteral("101"));
    // Column 1 holds the customer's name, which would repeat on each row here. It comes back when
    // every customer is listed.
    EXPECT_TRUE(c->DBGrid1->isColumnHidden(1));
    EXPECT_EQ(c->lbltotal->text(), QStringLiteral("$150.00"));
    const QAbstractItemModel* m = c->DBGrid1->model();
    EXPECT_EQ(m->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0)) << "overdue";
    EXPECT_FALSE(m->index(1, 3).data(Qt::BackgroundRole).isValid());

    // Two rows chosen show what they owe together; one hides it.
    c->DBGrid1->selectRow(0);
    EXPECT_TRUE(c->LBlTotalSeleccionadas->isHidden());
    // The Select flag adds the second row to the selection, where selectRow would replace the
    // first. The two together owe 100 + 50.
    c->DBGrid1->selectionModel()->select(c->DBGrid1->model()->index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(c->LBlTotalSeleccionadas->isHidden());
    EXPECT_EQ(c->LBlTotalSeleccionadas->text(), QStringLiteral("$150.00"));
    // Only the 100 note stays selected, yet the 120 paid below reaches the other note too: a typed
    // amount is not limited to the selection.
    c->DBGrid1->selectRow(0);

    // Too much is refused with the amount selected; 120 pays the overdue note and part of the other.
    teclear(c->TxtCantidad, QStringLiteral("150.01"));
    dialogos.queueYes();
    tecla(c->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La cantidad de pago es mayor al adeudo del cliente, por favor "
                             "corrige la cantidad, gracias"));
    // With the refused amount selected, the next thing typed replaces it.
    EXPECT_EQ(c->TxtCantidad->selectedText(), QStringLiteral("150.01"));
    c->TSAfectarBancos->setChecked(true);
    c->CmbCuentas->setCurrentIndex(0);
    c->TxtInfoExtra->setText(QStringLiteral("Pago en mostrador"));
    teclear(c->TxtCantidad, QStringLiteral("120"));
    foto(c, "FrmCredito");
    dialogos.queueYes();
    QTest::mouseClick(c->BtnAbonar, Qt::LeftButton);
    // The payment goes to the earliest due note first: 100 of the 120 clears note 1, and the
    // remaining 20 takes note 2 from 50 to 30.
    EXPECT_DOUBLE_EQ(saldo(1), 0);
    EXPECT_DOUBLE_EQ(saldo(2), 30);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")).toDouble(), 120);
    EXPECT_EQ(salida.vistas.size(), 1u) << "the receipt's preview";
    EXPECT_EQ(c->QCredito->rowCount(), 1) << "reloaded";
    EXPECT_EQ(c->lbltotal->text(), QStringLiteral("$30.00"));
    // An accepted payment clears the amount, the remark and the bank switch, so none of them
    // carries over to the next one.
    EXPECT_TRUE(c->TxtCantidad->text().isEmpty());
    EXPECT_TRUE(c->TxtInfoExtra->text().isEmpty());
    EXPECT_FALSE(c->TSAfectarBancos->isChecked());

    // The paid notes show no payment groups and no colour.
    QTest::mouseClick(c->Button5, Qt::LeftButton);
    EXPECT_EQ(c->QCredito->rowCount(), 1);
    EXPECT_TRUE(c->GrpCantidad->isHidden());
    // This note is past its due date, but the overdue colour is for notes that still owe
    // something.
    EXPECT_FALSE(c->DBGrid1->model()->index(0, 3).data(Qt::BackgroundRole).isValid());

    // Every customer: one row at a time, paid in full by "Pagar Notas Seleccionadas".
    c->TSTodos->click();
    EXPECT_EQ(c->lblnombre->text(), QStringLiteral("TODOS"));
    EXPECT_FALSE(c->DBGrid1->isColumnHidden(1));
    // The 30 left on note 2 plus the 20 of note 3.
    EXPECT_EQ(c->lbltotal->text(), QStringLiteral("$50.00"));
    ASSERT_EQ(c->QCredito->rowCount(), 2);
    c->DBGrid1->selectRow(0);
    EXPECT_EQ(celda(c->DBGrid1, 0, 1), QStringLiteral("Cliente 8")) << "due first";
    dialogos.queueYes();
    QTest::mouseClick(c->BtnPagarNotas, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(saldo(3), 0);
    // No single customer is loaded in this mode, so the receipt must take its customer from the
    // chosen row.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Cliente FROM Tbl_App_SaldosCredito ORDER BY Id DESC LIMIT 1")).toInt(),
        8);
}

TEST_P(VentanasCredito, UnaNotaQueOtraCajaYaPagoNoSePagaDeNuevo) {
    TFrmCredito* c = abrir();
    ASSERT_TRUE(c);
    teclear(c->txtnocliente, QStringLiteral("7"));
    tecla(c->txtnocliente, Qt::Key_Return);
    ASSERT_EQ(c->QCredito->rowCount(), 2);
    c->DBGrid1->selectRow(0);
    // Another till pays the note while this one still lists it.
    sql(QStringLiteral(
        "UPDATE Tbl_App_Credito SET Saldo = 0, Pagado = TRUE, Status = 'Nota Pagada' WHERE Id = 1"));
    dialogos.queueYes();
    QTest::mouseClick(c->BtnPagarNotas, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage().toStdString(),
              "La nota ya fue pagada desde otra caja, por favor actualiza la lista");
    // The refusal must leave no trace: no receipt, no note movement, and the customer's other note
    // untouched.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito")).toInt(), 0);
    EXPECT_DOUBLE_EQ(saldo(2), 50);
}

TEST_P(VentanasCredito, UnAbonoFueraDeMedidaNombraLaCaja) {
    TFrmCredito* c = abrir();
    ASSERT_TRUE(c);
    teclear(c->txtnocliente, QStringLiteral("7"));
    tecla(c->txtnocliente, Qt::Key_Return);
    ASSERT_EQ(c->QCredito->rowCount(), 2);
    c->DBGrid1->selectRow(0);
    // The first amount is 300 nines, which a double can still hold, so it is the limit that must
    // stop it. The second has three decimals.
    for (const auto& [texto, mensaje] :
         {std::pair{QString(300, u'9'), "no puede pasar de $9,999,999,999.99"},
          std::pair{QStringLiteral("20.005"), "lleva a lo más dos decimales, por favor corrígela"}}) {
        SCOPED_TRACE(mensaje);
        teclear(c->TxtCantidad, texto);
        dialogos.queueYes();
        QTest::mouseClick(c->BtnAbonar, Qt::LeftButton);
        EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cantidad de \"Cantidad a Pagar\" %1, gracias!")
                                              .arg(QString::fromUtf8(mensaje)));
        EXPECT_DOUBLE_EQ(saldo(1) + saldo(2), 150);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(), 0);
    }
}

TEST_P(VentanasCredito, NotasSeleccionadasDeMasDeUnMillonSePagan) {
    // Their sum must reach the amount box as plain decimals, not in exponent form.
    nota(4, 8, 700000.25, 5);
    // The two add up to 1,400,000.50, which six significant digits would turn into 1.4e+06, losing
    // the 50 cents.
    nota(5, 8, 700000.25, 6);
    TFrmCredito* c = abrir();
    ASSERT_TRUE(c);
    teclear(c->txtnocliente, QStringLiteral("8"));
    tecla(c->txtnocliente, Qt::Key_Return);
    ASSERT_EQ(c->QCredito->rowCount(), 3);
    // Note 3 is due first and takes row 0, so rows 1 and 2 are the two large notes.
    c->DBGrid1->selectRow(1);
    c->DBGrid1->selectionModel()->select(c->DBGrid1->model()->index(2, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogos.queueYes();
    QTest::mouseClick(c->BtnPagarNotas, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(saldo(4) + saldo(5), 0) << dialogos.lastMessage().toStdString();
    // Note 3 is due earlier but was not selected, so paying chosen notes must pass it by, unlike a
    // typed amount.
    EXPECT_DOUBLE_EQ(saldo(3), 20);
}

TEST_P(VentanasCredito, ListaDeRecibosDeshaceUno) {
    TFrmCredito* c = abrir();
    ASSERT_TRUE(c);
    teclear(c->txtnocliente, QStringLiteral("7"));
    tecla(c->txtnocliente, Qt::Key_Return);
    teclear(c->TxtCantidad, QStringLiteral("120"));
    dialogos.queueYes();
    QTest::mouseClick(c->BtnAbonar, Qt::LeftButton);
    ASSERT_DOUBLE_EQ(saldo(2), 30);

    TFrmCancelacionesCredito lista(*p, c);
    lista.Abrir();
    // The payment touched two notes but made a single receipt.
    ASSERT_EQ(lista.QSaldos->rowCount(), 1);
    EXPECT_EQ(celda(lista.DBGrid1, 0, QStringLiteral("Cliente")), QStringLiteral("Cliente 7"));
    dialogos.queueNo();
    EXPECT_FALSE(lista.BtnCancelarClick());
    EXPECT_DOUBLE_EQ(saldo(2), 30);
    dialogos.queueYes();
    // Undoing gives each note back its own share, 100 and 20, and removes the receipt's row
    // instead of marking it.
    EXPECT_TRUE(lista.BtnCancelarClick());
    EXPECT_DOUBLE_EQ(saldo(1), 100);
    EXPECT_DOUBLE_EQ(saldo(2), 50);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(), 0);
}

// The text import shows how many lines it has paid, each one already saved when the count
// moves, and it cannot be stopped half-way: no cancel button, Esc and the close box do nothing.
TEST_P(VentanasCredito, LaCargaDeArchivoMuestraSuAvanceYNoSeInterrumpe) {
    prueba::SalidaFalsa salida;
    TFrmCredito* c = abrir();
    ASSERT_TRUE(c);
    teclear(c->txtnocliente, QStringLiteral("7"));
    tecla(c->txtnocliente, Qt::Key_Return);
    // The file's dates follow the system's short format, so their text depends on the machine
    // running the test.
    const QString dia = QLocale::system().toString(QDate(2025, 3, 5), QLocale::ShortFormat);
    // The parameter in the name keeps runs for different parameters from writing the same file.
    const QString archivo =
        carpetaSalida() + QStringLiteral("/pagos_%1.txt").arg(static_cast<int>(GetParam()));
    QDir().mkpath(carpetaSalida());
    {
        // The file is closed at the end of this block, so its text is on disk before the import
        // reads it.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each line is customer, date and amount separated by tabs, and arg puts the date in all
        // three.
        f.write(QStringLiteral("7\t%1\t30\n99\t%1\t5\n8\t%1\t10\n").arg(dia).toUtf8());
    }
    struct Paso {
        int valor, maximo, recibos;
        QString texto;
        bool visible;
    };
    std::vector<Paso> pasos;
    // The handler runs inside the import, at the moment the bar moves, so its receipt count shows
    // what was saved by then.
    QObject::connect(c->ProgressBar1, &QProgressBar::valueChanged, c, [&](int v) {
        if (v <= 0)
            return;
        pasos.push_back({v, c->ProgressBar1->maximum(),
                         valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(),
                         c->PrgCarga->labelText(), c->PrgCarga->isVisible()});
        // The dialog need not be on screen at each count, so closing it is tried only when it is,
        // and one visible step is enough later.
        if (!c->PrgCarga->isVisible())
            return;
        QTest::keyClick(c->PrgCarga, Qt::Key_Escape);
        c->PrgCarga->close();
        EXPECT_TRUE(c->PrgCarga->isVisible()) << "line " << v;
        EXPECT_FALSE(c->PrgCarga->wasCanceled());
    });
    EXPECT_TRUE(c->PrgCarga->findChildren<QPushButton*>().isEmpty()) << "no cancel button";
    dialogos.queueText(archivo);
    ASSERT_TRUE(c->AcCargarArchivoDeTexto->isVisible());
    c->AcCargarArchivoDeTexto->trigger();

    ASSERT_EQ(pasos.size(), 3u);
    const int recibos[] = {1, 1, 2}; // the second line's customer does not exist
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pasos[i].valor, i + 1);
        EXPECT_EQ(pasos[i].maximo, 3);
        EXPECT_EQ(pasos[i].recibos, recibos[i]) << "line " << i + 1;
        EXPECT_EQ(pasos[i].texto, QStringLiteral("Cargando pagos: línea %1 de 3").arg(i + 1));
    }
    EXPECT_TRUE(std::any_of(pasos.begin(), pasos.end(), [](const Paso& p) { return p.visible; }));
    EXPECT_FALSE(c->PrgCarga->isVisible()) << "hidden when the import ends";
    // The unknown customer is reported without stopping the import, since the third line is still
    // paid.
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No se encontró el cliente No. 99, gracias!"));
    EXPECT_DOUBLE_EQ(saldo(1), 70);
    EXPECT_DOUBLE_EQ(saldo(3), 10);
}

// A TEST_P suite runs nothing until it is instantiated with its parameters.
QUVO_MOTORES(VentanasCredito);

} // namespace
