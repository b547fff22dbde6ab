#include "CatalogosPrueba.h"
#include "support/Filas.h"

#include "products/PaginaComponentes.h"
#include "products/PaginaSubProductos.h"
#include "products/PaginaVehiculos.h"
#include "products/RejillaPagina.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace platform::db;

namespace {

// The editor's pages, each shown on its own as the editor shows it for its current product.
class PaginasProducto : public prueba::CatalogosPrueba {
protected:
    void SetUp() override {
        CatalogosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Familias (Id, Nombre, Sincronizado) VALUES (7, 'Limpieza', TRUE)"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Familias (Id, Nombre, Sincronizado) VALUES (3, 'Abarrotes', TRUE)"));
    }
    void producto(int id, const QString& nombre, const QVariantMap& campos = {}) {
        prueba::insertarProducto(p->cnn, id, prueba::con({{QStringLiteral("Nombre"), nombre}}, campos));
    }
    template <typename P> std::unique_ptr<P> pagina(qint64 producto) {
        auto pag = std::make_unique<P>(*p);
        pag->resize(800, 500);
        pag->show();
        pag->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pag.get()));
        pag->MostrarProducto(producto);
        return pag;
    }
    double costo(int id) {
        return valor(QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toDouble();
    }
    static QStringList filas(const QTableView* g) {
        QStringList r;
        for (int f = 0; f < g->model()->rowCount(); ++f) {
            QStringList celdas;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                celdas << celda(g, f, c);
            r << celdas.join(u'|');
        }
        return r;
    }
};

TEST_P(PaginasProducto, TheOwnerComposesAProductByCodeAndQuantityAndItsCostFollows) {
    producto(20, QStringLiteral("Pastel"),
             {{QStringLiteral("TipoProducto"), 3}, {QStringLiteral("Costo"), 0.0}});
    producto(21, QStringLiteral("Harina"), {{QStringLiteral("Costo"), 12.5}, {QStringLiteral("Unidad"), 2}});
    producto(22, QStringLiteral("Huevo"),
             {{QStringLiteral("Costo"), 4.0}, {QStringLiteral("CodigoDeBarras"), QStringLiteral("7502")}});
    auto pag = pagina<TPaginaComponentes>(20);
    QSignalSpy costos(pag.get(), &TPaginaComponentes::costoCambiado);

    // By barcode: the name and unit show and the quantity is asked for.
    teclear(pag->txtcodigocomp, QStringLiteral("7502"));
    tecla(pag->txtcodigocomp, Qt::Key_Return);
    EXPECT_EQ(pag->LblNombreComp->text(), QStringLiteral("Huevo"));
    EXPECT_EQ(pag->LblUnidadComp->text(), QStringLiteral("Pieza"));
    EXPECT_TRUE(pag->txtcantcomp->hasFocus());
    teclas(pag->txtcantcomp, QStringLiteral("3"));
    tecla(pag->txtcantcomp, Qt::Key_Return);
    // By Id, leaving the box with Tab.
    teclear(pag->txtcodigocomp, QStringLiteral("21"));
    tecla(pag->txtcodigocomp, Qt::Key_Tab);
    EXPECT_EQ(pag->LblUnidadComp->text(), QStringLiteral("Kilogramo"));
    teclear(pag->txtcantcomp, QStringLiteral("2"));
    tecla(pag->txtcantcomp, Qt::Key_Return);

    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(filas(pag->DBGridComponentes), (QStringList{"21|Harina|2", "22|Huevo|3"}));
    EXPECT_TRUE(pag->txtcodigocomp->hasFocus());
    for (QLineEdit* caja : {pag->txtcodigocomp, pag->txtcantcomp})
        EXPECT_TRUE(caja->text().isEmpty());
    EXPECT_TRUE(pag->LblNombreComp->text().isEmpty());
    EXPECT_DOUBLE_EQ(costo(20), 37);
    ASSERT_EQ(costos.size(), 2);
    EXPECT_EQ(costos.at(1).at(0).toLongLong(), 20);
    EXPECT_DOUBLE_EQ(costos.at(1).at(1).toDouble(), 37);

    // A quantity typed in the grid is written with Enter and the cost follows.
    escribir(pag->DBGridComponentes, 1, 2, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(costo(20), 45);
    EXPECT_DOUBLE_EQ(costos.last().at(1).toDouble(), 45);
    EXPECT_EQ(celda(pag->DBGridComponentes, 1, 2), QStringLiteral("5"));
    // An emptied quantity is not written: the cost stays and the cell keeps what was typed.
    escribir(pag->DBGridComponentes, 0, 2, QString());
    EXPECT_DOUBLE_EQ(costo(20), 45);
    EXPECT_TRUE(celda(pag->DBGridComponentes, 0, 2).isEmpty());
    EXPECT_TRUE(pag->DBGridComponentes->modelo()->Pendiente(0));

    // Delete in the grid asks first; No keeps the row.
    pag->DBGridComponentes->setCurrentIndex(pag->DBGridComponentes->model()->index(0, 0));
    dialogos.queueNo();
    tecla(pag->DBGridComponentes, Qt::Key_Delete);
    EXPECT_EQ(pag->DBGridComponentes->model()->rowCount(), 2);
    dialogos.queueYes();
    tecla(pag->DBGridComponentes, Qt::Key_Delete);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("¿En verdad quieres borrar el componente?"));
    EXPECT_EQ(filas(pag->DBGridComponentes), QStringList{"22|Huevo|5"});
    EXPECT_DOUBLE_EQ(costo(20), 20);
    EXPECT_DOUBLE_EQ(costos.last().at(1).toDouble(), 20);
    EXPECT_EQ(accionesWeb().size(), 1);
    EXPECT_TRUE(accionesWeb().front().startsWith(QStringLiteral("Componentes/B/N/")));
}

TEST_P(PaginasProducto, AnUnknownComponentCodeKeepsTheUserInTheBoxAndWritesNothing) {
    producto(20, QStringLiteral("Pastel"), {{QStringLiteral("TipoProducto"), 3}});
    producto(21, QStringLiteral("Harina"), {{QStringLiteral("Costo"), 12.5}});
    auto pag = pagina<TPaginaComponentes>(20);
    QSignalSpy busquedas(pag.get(), &TPaginaComponentes::buscarComponente);

    teclear(pag->txtcodigocomp, QStringLiteral("999"));
    tecla(pag->txtcodigocomp, Qt::Key_Return);
    EXPECT_EQ(dialogos.messages(), QStringList{"No existe el producto "});
    EXPECT_TRUE(pag->txtcodigocomp->hasFocus());
    EXPECT_EQ(pag->txtcodigocomp->selectedText(), QStringLiteral("999"));
    teclas(pag->txtcodigocomp, QStringLiteral("998"));
    tecla(pag->txtcodigocomp, Qt::Key_Tab);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
    EXPECT_TRUE(pag->txtcodigocomp->hasFocus());
    // A quantity with no product found adds nothing.
    pag->txtcantcomp->setText(QStringLiteral("2"));
    pag->BtnAgregarComp->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Componentes")).toInt(), 0);
    EXPECT_EQ(busquedas.size(), 0);

    // Enter in an empty box asks for the product search, whose answer is looked up.
    teclear(pag->txtcodigocomp, QString());
    tecla(pag->txtcodigocomp, Qt::Key_Return);
    EXPECT_EQ(busquedas.size(), 1);
    pag->ComponenteElegido(21);
    EXPECT_EQ(pag->txtcodigocomp->text(), QStringLiteral("21"));
    EXPECT_EQ(pag->LblNombreComp->text(), QStringLiteral("Harina"));
    EXPECT_TRUE(pag->txtcantcomp->hasFocus());
    // Down in the code box goes to the grid.
    teclear(pag->txtcodigocomp, QString());
    tecla(pag->txtcodigocomp, Qt::Key_Down);
    EXPECT_TRUE(pag->DBGridComponentes->hasFocus());
}

TEST_P(PaginasProducto, SubProductFamiliesAreChosenWithTheKeyboardAndDeletedAfterAsking) {
    producto(30, QStringLiteral("Combo"));
    auto pag = pagina<TPaginaSubProductos>(30);
    ASSERT_EQ(pag->CmbFamiliassub->count(), 2); // Abarrotes, Limpieza
    const qint64 id = consecutivo(32);

    pag->CmbFamiliassub->setFocus();
    tecla(pag->CmbFamiliassub, Qt::Key_Down);
    EXPECT_EQ(pag->CmbFamiliassub->currentText(), QStringLiteral("Abarrotes"));
    EXPECT_TRUE(pag->TxtCantidadMinima->hasFocus());
    // Enter in an empty box stays.
    tecla(pag->TxtCantidadMinima, Qt::Key_Return);
    EXPECT_TRUE(pag->TxtCantidadMinima->hasFocus());
    teclas(pag->TxtCantidadMinima, QStringLiteral("1"));
    tecla(pag->TxtCantidadMinima, Qt::Key_Return);
    EXPECT_TRUE(pag->TxtCantidadMaxima->hasFocus());
    teclas(pag->TxtCantidadMaxima, QStringLiteral("3"));
    tecla(pag->TxtCantidadMaxima, Qt::Key_Return);

    EXPECT_EQ(filas(pag->DBGridSubProductos), QStringList{"3|Abarrotes|1|3"});
    EXPECT_EQ(consecutivo(32), id + 1);
    EXPECT_TRUE(pag->TxtCantidadMinima->text().isEmpty());
    EXPECT_TRUE(pag->TxtCantidadMaxima->text().isEmpty());
    EXPECT_TRUE(pag->CmbFamiliassub->hasFocus());

    // The bounds are typed over in the grid.
    escribir(pag->DBGridSubProductos, 0, 3, QStringLiteral("6"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CantidadMaxima FROM Tbl_App_SubProductos WHERE Id = :id"),
                    {{QStringLiteral("id"), id}})
                  .toInt(),
              6);

    // A second family, shown first as the newest.
    tecla(pag->CmbFamiliassub, Qt::Key_Down);
    teclas(pag->TxtCantidadMinima, QStringLiteral("0"));
    tecla(pag->TxtCantidadMinima, Qt::Key_Return);
    teclas(pag->TxtCantidadMaxima, QStringLiteral("2"));
    tecla(pag->TxtCantidadMaxima, Qt::Key_Return);
    EXPECT_EQ(filas(pag->DBGridSubProductos), (QStringList{"7|Limpieza|0|2", "3|Abarrotes|1|6"}));
    // Leaving a row writes what was typed in it, as Enter does.
    escribir(pag->DBGridSubProductos, 1, 2, QStringLiteral("2"), false);
    clic(pag->DBGridSubProductos, 0, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CantidadMinima FROM Tbl_App_SubProductos WHERE Id = :id"),
                    {{QStringLiteral("id"), id}})
                  .toInt(),
              2);

    dialogos.queueYes();
    pag->BtnBorrarSub->click();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("¿En verdad quieres borrar la familia de subproductos?"));
    EXPECT_EQ(filas(pag->DBGridSubProductos), QStringList{"3|Abarrotes|2|6"});
    EXPECT_EQ(accionesWeb(), QStringList{QStringLiteral("SubProductos/B/N/%1").arg(id + 1)});
}

TEST_P(PaginasProducto, TheVehiclesAPartFitsAreAddedAndRemovedFromTheirPage) {
    producto(40, QStringLiteral("Balata"));
    for (const char* s :
         {"INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Nissan')",
          "INSERT INTO TblCat_Marcas (Id, Marca) VALUES (2, 'Chevrolet')",
          "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (11, 1, 'Tsuru')",
          "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (21, 2, 'Chevy')",
          "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (111, 1, 11, '1.6L')"})
        sql(QString::fromLatin1(s));
    auto pag = pagina<TPaginaVehiculos>(40);
    ASSERT_EQ(pag->CmbMarca->count(), 2);

    // Brand Nissan; entering the model box lists its models only.
    pag->CmbMarca->setFocus();
    tecla(pag->CmbMarca, Qt::Key_End);
    EXPECT_EQ(pag->CmbMarca->currentText(), QStringLiteral("Nissan"));
    pag->CmbModelo->setFocus();
    ASSERT_EQ(pag->CmbModelo->count(), 1);
    tecla(pag->CmbModelo, Qt::Key_Down);
    EXPECT_EQ(pag->CmbModelo->currentText(), QStringLiteral("Tsuru"));
    pag->CmbMotor->setFocus();
    tecla(pag->CmbMotor, Qt::Key_Down);
    EXPECT_EQ(pag->CmbMotor->currentText(), QStringLiteral("1.6L"));

    // Years not in the shown format are refused.
    teclear(pag->txtanos2, QStringLiteral("2003-05"));
    pag->AcAgregarAuto->trigger();
    EXPECT_EQ(dialogos.messages(), QStringList{"Por favor verifica el año que tenga el formato indicado."});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TblCat_Semejantes")).toInt(), 0);
    teclear(pag->txtanos2, QStringLiteral("2003-0000"));
    pag->AcAgregarAuto->trigger();
    EXPECT_EQ(filas(pag->DBGridSemejantes), QStringList{"Nissan|Tsuru|1.6L|2003-0000"});

    // Another brand leaves no model or engine of the first one chosen.
    pag->CmbMarca->setFocus();
    tecla(pag->CmbMarca, Qt::Key_Home);
    EXPECT_EQ(pag->CmbModelo->currentIndex(), -1);
    EXPECT_EQ(pag->CmbMotor->currentIndex(), -1);
    teclear(pag->txtanos2, QStringLiteral("1998-2001"));
    pag->AcAgregarAuto->trigger();
    EXPECT_EQ(filas(pag->DBGridSemejantes),
              (QStringList{"Nissan|Tsuru|1.6L|2003-0000", "Chevrolet|||1998-2001"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT AnoDesplegado FROM TblCat_Semejantes WHERE Ano = '1998-2001'"))
                  .toString(),
              QStringLiteral("1998,1999,2000,2001"));

    // Removing asks first.
    pag->DBGridSemejantes->setCurrentIndex(pag->DBGridSemejantes->model()->index(0, 0));
    dialogos.queueNo();
    pag->AcRemoverAuto->trigger();
    EXPECT_EQ(pag->DBGridSemejantes->model()->rowCount(), 2);
    dialogos.queueYes();
    pag->AcRemoverAuto->trigger();
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("Estas seguro de querer borarr la marca de auto compatible?"));
    EXPECT_EQ(filas(pag->DBGridSemejantes), QStringList{"Chevrolet|||1998-2001"});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TblCat_Semejantes")).toInt(), 1);
}

QUVO_MOTORES(PaginasProducto);

} // namespace
