#include "shell/FrmBuscar.h"

#include "platform/db/Sql.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The main window with the search's neighbours standing in: every product, customer or note it
// opens and every function it runs is written down.
class Buscar : public prueba::PrincipalPrueba {
protected:
    Buscar()
        : PrincipalPrueba([this](TFrmPrincipal& p) {
              prueba::DeclararAccionesDePrueba(p);
              // The customer catalogue's action, as the sales part declares it: its rights rule
              // what a customer found opens.
              p.Declarar({.nombre = QStringLiteral("AcClientes"),
                          .caption = QStringLiteral("Catálogo de Clientes"),
                          .categoria = QStringLiteral("Ventas"),
                          .imagen = 8,
                          .modulos = {ModCatalogoDeClientes}});
              p.Conectar(QStringLiteral("AcProveedores"),
                         [this] { abiertos << QStringLiteral("AcProveedores"); });
              p.AccionesBuscar.MostrarProducto = [this](TFrmPrincipal&, qint64 id) {
                  abiertos << QStringLiteral("producto %1").arg(id);
              };
              p.AccionesBuscar.MostrarCliente = [this](TFrmPrincipal&, qint64 id) {
                  abiertos << QStringLiteral("cliente %1").arg(id);
              };
              p.AccionesBuscar.MostrarNota = [this](TFrmPrincipal&, qint64 nota) {
                  abiertos << QStringLiteral("nota %1").arg(nota);
              };
          }) {}

    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (HasFatalFailure())
            return;
        prueba::insertarProducto(p->cnn, 7,
                                 {{QStringLiteral("Nombre"), QStringLiteral("Tornillo 100% López")}});
        prueba::insertarCliente(p->cnn, 5, {{QStringLiteral("Nombre"), QStringLiteral("Ferretería López")}});
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Kardex"),
                         {{QStringLiteral("Saldo"), 345},
                          {QStringLiteral("Nombre"), QStringLiteral("Tornillo 100% López")}});
        p->show();
        b = p->FrmBuscar();
        b->show();
    }

    // Types as a user does and waits for the pass the typing pause starts.
    void buscar(const QString& texto) {
        QSignalSpy fin(b, &TFrmBuscar::BusquedaTerminada);
        teclear(b->SearchBox1, texto);
        ASSERT_TRUE(fin.wait(60000)) << texto.toStdString();
    }
    // "Category: child; child" per root entry, in order.
    QStringList resultados() const {
        QStringList r;
        for (int i = 0; i < b->Resultados->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* raiz = b->Resultados->topLevelItem(i);
            QStringList hijos;
            for (int j = 0; j < raiz->childCount(); ++j)
                hijos << raiz->child(j)->text(0);
            r << raiz->text(0) + QStringLiteral(": ") + hijos.join(QStringLiteral("; "));
        }
        return r;
    }
    QTreeWidgetItem* entrada(const QString& texto) const {
        const auto l = b->Resultados->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return l.isEmpty() ? nullptr : l.first();
    }
    QList<bool> habilitados() const {
        QList<bool> r;
        for (QCheckBox* c : {b->TSTodo, b->TSFunciones, b->TSClientes, b->TSNotas, b->TsProductos})
            r << c->isEnabled();
        return r;
    }

    TFrmBuscar* b = nullptr;
    QStringList abiertos;
};

TEST_P(Buscar, TypingFindsEachKindAndEnterOpensIt) {
    const qint64 linea =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = 345")).toLongLong();
    const QString nota = QStringLiteral("No. %1 Nota 345->Tornillo 100% López").arg(linea);
    // "100%" is looked for as typed, not as a wildcard.
    buscar(QStringLiteral("100% lópez"));
    EXPECT_EQ(resultados(), (QStringList{QStringLiteral("Notas: ") + nota,
                                         QStringLiteral("Productos: Tornillo 100% López")}));
    EXPECT_TRUE(b->Resultados->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(b->Buscando->isVisible());

    const struct {
        QString texto, entrada, abierto;
    } casos[] = {
        {QStringLiteral("tornillo"), QStringLiteral("Tornillo 100% López"), QStringLiteral("producto 7")},
        {QStringLiteral("FERRETER"), QStringLiteral("Ferretería López"), QStringLiteral("cliente 5")},
        {QStringLiteral("100%"), nota, QStringLiteral("nota 345")},
        // Tags find a function under words its caption lacks.
        {QStringLiteral("catalogo de prov"), QStringLiteral("Catálogo de Proveedores(Compras)"),
         QStringLiteral("AcProveedores")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        b->show();
        abiertos.clear();
        buscar(c.texto);
        QTreeWidgetItem* e = entrada(c.entrada);
        ASSERT_NE(e, nullptr) << resultados().join(u'\n').toStdString();
        tecla(b->SearchBox1, Qt::Key_Down);
        b->Resultados->setCurrentItem(e);
        tecla(b->Resultados, Qt::Key_Return);
        EXPECT_EQ(abiertos, QStringList{c.abierto});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !b->isVisible(); })); // after its fade
        EXPECT_TRUE(b->SearchBox1->text().isEmpty());
        EXPECT_EQ(b->Resultados->topLevelItemCount(), 0);
    }
}

// Names are found typed with or without their accents, in either case, in every kind of entry.
TEST_P(Buscar, AccentsAndCaseAreIgnoredInEveryKind) {
    const qint64 linea =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = 345")).toLongLong();
    const QString nota = QStringLiteral("Notas: No. %1 Nota 345->Tornillo 100% López").arg(linea);
    const QString cliente = QStringLiteral("Clientes: Ferretería López");
    const QString producto = QStringLiteral("Productos: Tornillo 100% López");
    const struct {
        QString texto;
        QStringList esperado;
    } casos[] = {
        {QStringLiteral("lopez"), {cliente, nota, producto}},
        {QStringLiteral("FERRETERIA LOPEZ"), {cliente}},
        {QStringLiteral("tórnillo"), {nota, producto}},
        {QStringLiteral("CATALOGO DE CLIENTES"),
         {QStringLiteral(
             "Funciones: Catálogo de Clientes(Ventas); Catálogo de Clientes(Reportes de Catálogos)")}},
        {QStringLiteral("lopes"), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        buscar(c.texto);
        EXPECT_EQ(resultados().join(u'\n').toStdString(), c.esperado.join(u'\n').toStdString());
    }
}

// A result opens its module only for a user whose rights allow that module's action, as the menu
// does: a cashier without the product or customer catalogue or the sales screen opens none of them
// from the search, and one with them opens each.
TEST_P(Buscar, AResultOpensOnlyWhatTheUserMayOpen) {
    const qint64 linea =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = 345")).toLongLong();
    const struct {
        QString texto, entrada, abierto;
        TModulo modulo;
    } casos[] = {
        {QStringLiteral("tornillo"), QStringLiteral("Tornillo 100% López"), QStringLiteral("producto 7"),
         ModCatalogoDeProductos},
        {QStringLiteral("FERRETER"), QStringLiteral("Ferretería López"), QStringLiteral("cliente 5"),
         ModCatalogoDeClientes},
        {QStringLiteral("100%"), QStringLiteral("No. %1 Nota 345->Tornillo 100% López").arg(linea),
         QStringLiteral("nota 345"), ModPantallaDeVentas},
    };
    int usuario = 50;
    for (const auto& c : casos)
        for (const bool puede : {false, true}) {
            SCOPED_TRACE(c.texto.toStdString() + (puede ? " with the right" : " without"));
            entrarComo(++usuario, puede ? QList<TModulo>{c.modulo} : QList<TModulo>{});
            b->show();
            abiertos.clear();
            buscar(c.texto);
            QTreeWidgetItem* e = entrada(c.entrada);
            ASSERT_NE(e, nullptr) << resultados().join(u'\n').toStdString();
            b->Resultados->setFocus();
            b->Resultados->setCurrentItem(e);
            tecla(b->Resultados, Qt::Key_Return);
            EXPECT_EQ(abiertos, puede ? QStringList{c.abierto} : QStringList{});
            EXPECT_TRUE(QTest::qWaitFor([&] { return !b->isVisible(); }));
        }
}

// A control character pasted into the box (a NUL, a line break) is left out of the text searched:
// it neither cuts the text short nor reaches the database.
TEST_P(Buscar, PastedControlCharactersAreLeftOut) {
    prueba::insertarProducto(p->cnn, 8, {{QStringLiteral("Nombre"), QStringLiteral("Torre de cajas")}});
    const qint64 linea =
        valor(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = 345")).toLongLong();
    QSignalSpy fin(b, &TFrmBuscar::BusquedaTerminada);
    b->SearchBox1->setText(QStringLiteral("tor") + QChar(0) + QStringLiteral("nil\r\nlo\t"));
    ASSERT_TRUE(fin.wait(60000));
    EXPECT_EQ(resultados(),
              (QStringList{QStringLiteral("Notas: No. %1 Nota 345->Tornillo 100% López").arg(linea),
                           QStringLiteral("Productos: Tornillo 100% López")}));
}

TEST_P(Buscar, SwitchesNarrowTheSearch) {
    b->TSClientes->click();
    EXPECT_FALSE(b->TSTodo->isChecked());
    EXPECT_TRUE(b->TSFunciones->isChecked() && b->TSNotas->isChecked() && b->TsProductos->isChecked());

    b->TsProductos->click();
    buscar(QStringLiteral("lópez"));
    EXPECT_EQ(resultados().size(), 1);
    EXPECT_TRUE(resultados().value(0).startsWith(QStringLiteral("Notas: ")));

    b->TSTodo->click(); // on: every category again
    for (QCheckBox* c :
         {b->TSFunciones, b->TSClientes, b->TSNotas, b->TsProductos, b->TSFacturas, b->TSCompras})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    b->TSTodo->click(); // off by the user: every category off
    for (QCheckBox* c :
         {b->TSFunciones, b->TSClientes, b->TSNotas, b->TsProductos, b->TSFacturas, b->TSCompras})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
}

TEST_P(Buscar, ManyEntriesStayCollapsed) {
    for (int i = 0; i < 22; ++i)
        prueba::insertarProducto(p->cnn, 100 + i,
                                 {{QStringLiteral("Nombre"), QStringLiteral("Pieza %1").arg(i)}});
    buscar(QStringLiteral("pieza"));
    EXPECT_TRUE(b->Resultados->topLevelItem(0)->isExpanded());
    prueba::insertarProducto(p->cnn, 200, {{QStringLiteral("Nombre"), QStringLiteral("Pieza extra")}});
    buscar(QStringLiteral("piez"));
    ASSERT_EQ(b->Resultados->topLevelItemCount(), 1);
    EXPECT_EQ(b->Resultados->topLevelItem(0)->childCount(), 23);
    EXPECT_FALSE(b->Resultados->topLevelItem(0)->isExpanded());
}

TEST_P(Buscar, ADatabaseErrorGivesTheSwitchesBack) {
    sql(QStringLiteral("DROP TABLE Tbl_App_Funciones"));
    buscar(QStringLiteral("lópez"));
    EXPECT_FALSE(b->Buscando->isVisible());
    EXPECT_EQ(habilitados(), (QList<bool>{true, true, true, true, true}));
    EXPECT_EQ(b->Resultados->topLevelItemCount(), 0);
}

TEST_P(Buscar, CtrlSpaceOpensItModallyAndEscLeavesItEmpty) {
    b->hide();
    b->SearchBox1->setText(QStringLiteral("algo de antes"));
    bool modal = false;
    QTimer::singleShot(0, b, [&] {
        modal = b->isModal() && b->isVisible() && b->SearchBox1->text().isEmpty();
        teclear(b->SearchBox1, QStringLiteral("tor"));
        tecla(b->SearchBox1, Qt::Key_Escape);
    });
    ejecutar("AcBuscar");
    EXPECT_TRUE(modal);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(b->SearchBox1->text().isEmpty());
    EXPECT_FALSE(b->Timer1->isActive());
}

QUVO_MOTORES(Buscar);

} // namespace
