#include "AjustesPrueba.h"

#include "products/FrmPreciosMasivos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace platform::db;

namespace {

const QString kConfirmar =
    QStringLiteral("¿Estas seguro de querer aplicar los cambios seleccionados a los precios?");
const QString kHechos = QStringLiteral("Se han realizado los cambios.");
const QString kBorrarCaptura = QStringLiteral("¿Borrar todos los datos capturados en esta pantalla?");
const QString kSinFamilia = QStringLiteral("Por favor selecciona al menos una familia, gracias!");
const QString kSinPrecio = QStringLiteral("Por favor selecciona al menos un precio, gracias!");

class PreciosMasivos : public prueba::AjustesPrueba {
protected:
    void SetUp() override {
        AjustesPrueba::SetUp();
        if (HasFatalFailure())
            return;
        familia(2, QStringLiteral("Abarrotes"));
        familia(5, QStringLiteral("Limpieza"));
        familia(9, QStringLiteral("Bebidas"));
        for (const auto& [id, fam] : {std::pair{40, 2}, {41, 2}, {42, 5}, {43, 9}, {44, 2}})
            producto(id, {{QStringLiteral("Familia"), fam},
                          {QStringLiteral("CodigoDeBarras"), QStringLiteral("750-%1").arg(id)}});
        restablecer();
    }
    void restablecer() {
        sql(QStringLiteral(
            "UPDATE Tbl_App_Productos SET Precio1 = 100, Precio2 = 100, Precio3 = 50, Precio4 = 40, "
            "Precio5 = 20, Costo = 30, Sincronizado = TRUE"));
    }
    TFrmPreciosMasivos* abrir() {
        ejecutar("PreciosMasivos");
        auto* v = enFrente<TFrmPreciosMasivos>();
        EXPECT_NE(v, nullptr);
        return v;
    }
    static void marcarFamilia(TFrmPreciosMasivos* v, const QString& nombre) {
        const QList<QListWidgetItem*> l = v->LstFamilias->findItems(nombre, Qt::MatchExactly);
        ASSERT_EQ(l.size(), 1) << nombre.toStdString();
        l.first()->setCheckState(Qt::Checked);
    }
    static void marcarNiveles(TFrmPreciosMasivos* v, const QList<int>& niveles) {
        for (int n = 1; n <= 5; ++n)
            if (v->Chk[static_cast<size_t>(n - 1)]->isChecked() != niveles.contains(n))
                v->Chk[static_cast<size_t>(n - 1)]->click();
    }
    // What the user sets up on the screen.
    struct Pantalla {
        QStringList familias;
        QList<int> niveles;
        QString porcentaje;
        bool bajaPorcentaje = false;
        QString cantidad;
        bool bajaCantidad = false;
    };
    void capturar(TFrmPreciosMasivos* v, const Pantalla& c) {
        for (int i = 0; i < v->LstFamilias->count(); ++i)
            v->LstFamilias->item(i)->setCheckState(Qt::Unchecked);
        for (const QString& f : c.familias)
            marcarFamilia(v, f);
        marcarNiveles(v, c.niveles);
        teclear(v->TxtPorcentaje, c.porcentaje);
        (c.bajaPorcentaje ? v->DisminuirPo : v->AumentarPo)->click();
        teclear(v->TxtCantidad, c.cantidad);
        (c.bajaCantidad ? v->DisminuirCa : v->AumentarCa)->click();
    }
    void excepcion(TFrmPreciosMasivos* v, const QString& codigo) {
        teclear(v->TxtCodigo, codigo);
        tecla(v->TxtCodigo, Qt::Key_Return);
    }
    double precio(int producto, int nivel) {
        return columna(producto, QStringLiteral("Precio%1").arg(nivel)).toDouble();
    }
    // The grid's rows as "number/code/name".
    static QStringList rejilla(const TFrmPreciosMasivos* v) {
        QStringList l;
        for (int f = 0; f < v->Grid->rowCount(); ++f) {
            QStringList c;
            for (int col = 0; col < 3; ++col)
                c << (v->Grid->item(f, col) ? v->Grid->item(f, col)->text() : QString());
            l << c.join(u'/');
        }
        return l;
    }
};

TEST_P(PreciosMasivos, ChangesTheTickedLevelsOfTheTickedFamiliesExceptTheExceptions) {
    const double inicial[] = {100, 100, 50, 40, 20};
    const QStringList dosFamilias{QStringLiteral("Abarrotes"), QStringLiteral("Limpieza")};
    const struct {
        const char* caso;
        Pantalla pantalla;
        QStringList excepciones; // typed codes
        QList<int> cambiados;    // products whose ticked levels change
        double factor, suma;     // a changed price becomes price × factor + suma
    } casos[] = {
        {"10 % up and 5 down", {dosFamilias, {2}, "10", false, "5", true}, {"750-44"}, {40, 41, 42}, 1.1, -5},
        {"10 % up on two levels",
         {dosFamilias, {1, 3}, "10", false, "", false},
         {"40"},
         {41, 42, 44},
         1.1,
         0},
        {"a percentage down", {{"Bebidas"}, {1}, "20", true, "", false}, {}, {43}, 0.8, 0},
        {"an amount up", {{"Limpieza"}, {5}, "", false, "2.5", false}, {}, {42}, 1, 2.5},
    };
    TFrmPreciosMasivos* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        restablecer();
        dialogos.shown.clear();
        capturar(v, c.pantalla);
        for (const QString& e : c.excepciones)
            excepcion(v, e);
        dialogos.queueYes();
        dialogos.queueYes();
        v->BtnAceptar->click();

        EXPECT_EQ(dialogos.shown, (QStringList{kConfirmar, kHechos, kBorrarCaptura}));
        for (int id : {40, 41, 42, 43, 44}) {
            const bool cambia = c.cambiados.contains(id);
            for (int nivel = 1; nivel <= 5; ++nivel) {
                const double antes = inicial[nivel - 1];
                const bool marcado = c.pantalla.niveles.contains(nivel);
                const double esperado = cambia && marcado ? antes * c.factor + c.suma : antes;
                EXPECT_NEAR(precio(id, nivel), esperado, 1e-9) << id << " precio " << nivel;
            }
            // Changed products go to the cloud copy; nothing else of them changes.
            EXPECT_EQ(columna(id, QStringLiteral("Sincronizado")).toBool(), !cambia) << id;
            EXPECT_DOUBLE_EQ(columna(id, QStringLiteral("Costo")).toDouble(), 30) << id;
        }
        // The screen starts again: no family ticked, the boxes and the exceptions empty.
        EXPECT_TRUE(v->Cambio().Familias.isEmpty());
        EXPECT_TRUE(v->TxtPorcentaje->text().isEmpty());
        EXPECT_TRUE(v->TxtCantidad->text().isEmpty());
        EXPECT_EQ(rejilla(v), QStringList{QStringLiteral("1//")});
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos")).toInt(), 0);
}

TEST_P(PreciosMasivos, RefusesAChangeWithoutFamilyOrLevelAndAnEmptyOneChangesNothing) {
    const QStringList abarrotes{QStringLiteral("Abarrotes")};
    const struct {
        const char* caso;
        Pantalla pantalla;
        QString rechazo; // the refusal, when its text is ours to check
    } casos[] = {
        {"a percentage without family", {{}, {2}, "10", false, "", false}, kSinFamilia},
        {"an amount without family", {{}, {2}, "", false, "5", false}, kSinFamilia},
        {"an amount without level", {abarrotes, {}, "", false, "5", false}, kSinPrecio},
        {"more than all of a price off", {abarrotes, {2}, "150", true, "", false}, QString()},
        {"a lone decimal point", {abarrotes, {2}, ".", false, "", false}, QString()},
        {"both boxes empty", {}, QString()},
    };
    TFrmPreciosMasivos* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.shown.clear();
        capturar(v, c.pantalla);
        const bool vacio = c.pantalla.porcentaje.isEmpty() && c.pantalla.cantidad.isEmpty();
        if (vacio) {
            dialogos.queueYes();
            dialogos.queueNo(); // keeps the screen
        }
        v->BtnAceptar->click();
        if (vacio) {
            EXPECT_EQ(dialogos.shown, (QStringList{kConfirmar, kHechos, kBorrarCaptura}));
        } else {
            ASSERT_EQ(dialogos.shown.size(), 1);
            if (!c.rechazo.isEmpty()) {
                EXPECT_EQ(dialogos.shown.first(), c.rechazo);
            }
            // Refused before any question: the screen keeps what was typed.
            EXPECT_EQ(v->TxtPorcentaje->text(), c.pantalla.porcentaje);
        }
        for (int id : {40, 41, 42, 43, 44}) {
            EXPECT_DOUBLE_EQ(precio(id, 2), 100) << id;
            EXPECT_TRUE(columna(id, QStringLiteral("Sincronizado")).toBool()) << id;
        }
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
}

TEST_P(PreciosMasivos, RefusesAChangeThatTakesAnyPriceOutOfRangeNamingTheFirstProductAndWritesNothing) {
    const QStringList abarrotes{QStringLiteral("Abarrotes")};
    const QString rango =
        QStringLiteral(" y debe estar entre $0.00 y $9,999,999,999.99; no se guardó nada, gracias!");
    const struct {
        const char* caso;
        Pantalla pantalla;
        double precio41; // Precio 1 of product 41; every other product's is 100
        QString mensaje;
    } casos[] = {
        {"an amount down past zero",
         {abarrotes, {1, 2}, "", false, "50", true},
         10,
         QStringLiteral("El Precio 1 de \"Producto 41\" quedaría en -$40.00") + rango},
        {"all of it off and then an amount",
         {abarrotes, {1}, "100", true, "5", true},
         100,
         QStringLiteral("El Precio 1 de \"Producto 40\" quedaría en -$5.00") + rango},
        {"a percentage up past the cap",
         {abarrotes, {1}, "9999999999.99", false, "", false},
         100,
         QStringLiteral("El Precio 1 de \"Producto 40\" quedaría en $10,000,000,099.99") + rango},
        {"an amount up past the cap on one product",
         {abarrotes, {3, 1}, "", false, "9999999899.99", false},
         100.005, // Producto 40 lands on the cap itself, which a price may be
         QStringLiteral("El Precio 1 de \"Producto 41\" quedaría en $10,000,000,000.00") + rango},
    };
    TFrmPreciosMasivos* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        restablecer();
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = %1 WHERE Id = 41").arg(c.precio41));
        dialogos.shown.clear();
        capturar(v, c.pantalla);
        dialogos.queueYes();
        v->BtnAceptar->click();

        EXPECT_EQ(dialogos.shown, (QStringList{kConfirmar, c.mensaje}));
        for (int id : {40, 41, 42, 43, 44}) {
            EXPECT_DOUBLE_EQ(precio(id, 1), id == 41 ? c.precio41 : 100) << id;
            EXPECT_DOUBLE_EQ(precio(id, 2), 100) << id;
            EXPECT_DOUBLE_EQ(precio(id, 3), 50) << id;
            EXPECT_TRUE(columna(id, QStringLiteral("Sincronizado")).toBool()) << id;
        }
        // The screen keeps the change, to correct it.
        EXPECT_EQ(v->TxtCantidad->text(), c.pantalla.cantidad);
        EXPECT_EQ(v->Cambio().Familias, QList<qint64>{2});
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
}

// A level without a price (0, or never set) has nothing to take off: a decrease leaves it as it is
// and the rest of the family changes.
TEST_P(PreciosMasivos, ADecreaseLeavesAnUnpricedLevelAsItIs) {
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = 'Refresco pieza', Precio2 = 0 WHERE Id = 41"));
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio2 = NULL WHERE Id = 44"));
    TFrmPreciosMasivos* v = abrir();
    ASSERT_NE(v, nullptr);
    capturar(v, {{QStringLiteral("Abarrotes")}, {2}, "10", false, "5", true});
    dialogos.queueYes();
    dialogos.queueYes();
    v->BtnAceptar->click();
    EXPECT_EQ(dialogos.shown, (QStringList{kConfirmar, kHechos, kBorrarCaptura}));
    EXPECT_DOUBLE_EQ(precio(40, 2), 105);
    EXPECT_DOUBLE_EQ(precio(41, 2), 0);
    EXPECT_TRUE(columna(44, QStringLiteral("Precio2")).isNull());
    EXPECT_FALSE(columna(40, QStringLiteral("Sincronizado")).toBool());
    for (int id : {41, 44})
        EXPECT_TRUE(columna(id, QStringLiteral("Sincronizado")).toBool()) << id;
    // An increase prices it as it prices any other.
    capturar(v, {{QStringLiteral("Abarrotes")}, {2}, "10", false, "5", false});
    dialogos.queueYes();
    dialogos.queueYes();
    v->BtnAceptar->click();
    EXPECT_DOUBLE_EQ(precio(41, 2), 5);
}

TEST_P(PreciosMasivos, StoresEachNewPriceAsTheCatalogueKeepsIt) {
    // 33.3333 + 10 % is 36.66663 in doubles; the catalogue keeps four decimals on both engines, and a
    // price may come down to exactly nothing.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = 33.3333 WHERE Id = 40"));
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = 0.3 WHERE Id = 41"));
    TFrmPreciosMasivos* v = abrir();
    ASSERT_NE(v, nullptr);
    capturar(v, {{QStringLiteral("Abarrotes")}, {1}, "10", false, "0.33", true});
    dialogos.queueYes();
    dialogos.queueYes();
    v->BtnAceptar->click();
    EXPECT_EQ(dialogos.shown, (QStringList{kConfirmar, kHechos, kBorrarCaptura}));
    EXPECT_EQ(precio(40, 1), 36.3366);
    EXPECT_EQ(precio(41, 1), 0);
    EXPECT_EQ(precio(44, 1), 109.67);
}

TEST_P(PreciosMasivos, AFailureHalfWayLeavesEveryPriceAsItWas) {
    fallar(QStringLiteral("UPDATE OF Precio3"), QStringLiteral("Tbl_App_Productos"));
    TFrmPreciosMasivos* v = abrir();
    ASSERT_NE(v, nullptr);
    capturar(
        v, {{QStringLiteral("Abarrotes")}, {2, 3}, QStringLiteral("10"), false, QStringLiteral("5"), false});
    dialogos.queueYes();
    v->BtnAceptar->click();

    ASSERT_EQ(dialogos.shown.size(), 2);
    EXPECT_EQ(dialogos.shown[0], kConfirmar);
    EXPECT_NE(dialogos.shown[1], kHechos);
    for (int id : {40, 41, 44}) {
        EXPECT_DOUBLE_EQ(precio(id, 2), 100) << id;
        EXPECT_DOUBLE_EQ(precio(id, 3), 50) << id;
        EXPECT_TRUE(columna(id, QStringLiteral("Sincronizado")).toBool()) << id;
    }
    // The screen keeps the change, to try again.
    EXPECT_EQ(v->TxtPorcentaje->text(), QStringLiteral("10"));
    EXPECT_EQ(v->Cambio().Familias, QList<qint64>{2});
    EXPECT_FALSE(dialogos.pendingAnswers());
}

TEST_P(PreciosMasivos, ExceptionsAreAddedByCodeAndTakenOutFromTheSidePanel) {
    TFrmPreciosMasivos* v = abrir();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Cambio Masivo de Precios"));
    EXPECT_TRUE(v->subVentana()->isMaximized());
    QStringList familias;
    for (int i = 0; i < v->LstFamilias->count(); ++i)
        familias << v->LstFamilias->item(i)->text();
    EXPECT_EQ(familias, (QStringList{QStringLiteral("Abarrotes"), QStringLiteral("Bebidas"),
                                     QStringLiteral("Limpieza")}));
    EXPECT_TRUE(v->AumentarPo->isChecked());
    EXPECT_TRUE(v->AumentarCa->isChecked());
    EXPECT_EQ(rejilla(v), QStringList{QStringLiteral("1//")});

    for (const char* desconocido : {"750-99", "", "abc"}) {
        SCOPED_TRACE(desconocido);
        dialogos.shown.clear();
        excepcion(v, QString::fromLatin1(desconocido));
        EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral("No existe el producto")});
        EXPECT_TRUE(v->TxtCodigo->hasFocus());
        EXPECT_EQ(v->TxtCodigo->selectedText(), QString::fromLatin1(desconocido));
    }
    excepcion(v, QStringLiteral("41"));
    excepcion(v, QStringLiteral("750-43"));
    v->BtnAgregar->setFocus();
    teclear(v->TxtCodigo, QStringLiteral("41"));
    v->BtnAgregar->click(); // the same product twice is allowed
    EXPECT_EQ(rejilla(v), (QStringList{QStringLiteral("1/41/Producto 41"), QStringLiteral("2/43/Producto 43"),
                                       QStringLiteral("3/41/Producto 41"), QStringLiteral("//")}));
    EXPECT_TRUE(v->TxtCodigo->text().isEmpty());
    EXPECT_EQ(v->Cambio().Excepciones, (QList<qint64>{41, 43, 41}));

    // The panel opens with the grid's focus; the entry row holds nothing to take out.
    EXPECT_FALSE(v->PanelEliminar->isVisible());
    v->Grid->setFocus();
    EXPECT_TRUE(v->PanelEliminar->isVisible());
    v->Grid->setCurrentCell(3, 1);
    v->BtnEliminar->click();
    EXPECT_EQ(v->Cambio().Excepciones.size(), 3);
    v->Grid->setCurrentCell(0, 1);
    v->BtnEliminar->click();
    EXPECT_EQ(rejilla(v), (QStringList{QStringLiteral("1/43/Producto 43"), QStringLiteral("2/41/Producto 41"),
                                       QStringLiteral("3//")}));
    EXPECT_FALSE(v->PanelEliminar->isVisible());
    EXPECT_TRUE(v->TxtCodigo->hasFocus());
    v->LblPanel->click();
    EXPECT_TRUE(v->PanelEliminar->isVisible());
    v->LblPanel->click();
    EXPECT_FALSE(v->PanelEliminar->isVisible());

    // "Cancelar" asks before clearing; No keeps everything.
    marcarFamilia(v, QStringLiteral("Bebidas"));
    dialogos.queueNo();
    v->BtnCancelar->click();
    EXPECT_EQ(v->Cambio().Excepciones.size(), 2);
    EXPECT_EQ(v->Cambio().Familias, QList<qint64>{9});
    dialogos.queueYes();
    v->BtnCancelar->click();
    EXPECT_TRUE(v->Cambio().Excepciones.isEmpty());
    EXPECT_TRUE(v->Cambio().Familias.isEmpty());
    EXPECT_EQ(rejilla(v), QStringList{QStringLiteral("1//")});
    EXPECT_FALSE(dialogos.pendingAnswers());
}

QUVO_MOTORES(PreciosMasivos);

} // namespace
