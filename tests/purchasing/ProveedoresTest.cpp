#include "VentanasCompras.h"

#include "purchasing/FrmProveedores.h"
#include "purchasing/Proveedores.h"
#include "shell/RejillaCatalogo.h"

#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using namespace platform::db;

namespace {

const QString kConProductos =
    QStringLiteral("No se puede eliminar un proveedor con productos asignados. Gracias!");
const QString kConCuentas =
    QStringLiteral("No se puede eliminar un proveedor con cuentas por pagar pendientes. Gracias!");
const QString kPregunta = QStringLiteral("Quieres borrar el proveedor?");

class Proveedores : public prueba::VentanasCompras {
protected:
    TFrmProveedores* abrir() {
        ejecutar("AcProveedores");
        return FrmProveedores;
    }
    int fila(TFrmProveedores* v, const QString& nombre) {
        for (int f = 0; f < v->DBGrid1->model()->rowCount(); ++f)
            if (celda(v->DBGrid1, f, 0) == nombre)
                return f;
        return -1;
    }
};

TEST_P(Proveedores, NewSuppliersTakeConsecutiveIdsAndEditsMarkThemForTheCloud) {
    proveedor(7, QStringLiteral("Viejo"));
    TFrmProveedores* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("Catálogo de Proveedores"));
    const qint64 primero = consecutivo(2);
    for (const QString& nombre : {QStringLiteral("Lácteos D'Oro"), QStringLiteral("Frutas")}) {
        v->AcAgregarExecute();
        escribir(v->DBGrid1, v->DBGrid1->model()->rowCount() - 1, 0, nombre);
    }
    EXPECT_EQ(
        lista(QStringLiteral("SELECT Id || ' ' || Nombre FROM Tbl_App_Proveedores")),
        (QStringList{QString::number(primero) + QStringLiteral(" Lácteos D'Oro"),
                     QString::number(primero + 1) + QStringLiteral(" Frutas"), QStringLiteral("7 Viejo")}));
    EXPECT_EQ(consecutivo(2), primero + 2);

    escribir(v->DBGrid1, fila(v, QStringLiteral("Viejo")), 1, QStringLiteral("45"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Dias_Credito FROM Tbl_App_Proveedores WHERE Id = 7")).toInt(), 45);
    EXPECT_FALSE(valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Proveedores WHERE Id = 7")).toBool());
    EXPECT_EQ(consecutivo(2), primero + 2);
}

TEST_P(Proveedores, SearchMatchesTheTypedNameLiterally) {
    proveedor(1, QStringLiteral("Abarrotes D'Leon"));
    proveedor(2, QStringLiteral("Cremería 100%"));
    proveedor(3, QStringLiteral("Dulces"));
    TFrmProveedores* v = abrir();
    const struct {
        const char* texto;
        QStringList nombres;
    } casos[] = {
        {"d'le", {QStringLiteral("Abarrotes D'Leon")}},
        {"100%", {QStringLiteral("Cremería 100%")}},
        {"%", {QStringLiteral("Cremería 100%")}},
        {"zzz", {}},
        // Case and accents aside, either way round.
        {"cremeria", {QStringLiteral("Cremería 100%")}},
        {"CREMERÍA", {QStringLiteral("Cremería 100%")}},
        {"abarrotes d'león", {QStringLiteral("Abarrotes D'Leon")}},
        {"", {QStringLiteral("Abarrotes D'Leon"), QStringLiteral("Cremería 100%"), QStringLiteral("Dulces")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        teclear(v->TxtNombre, QString::fromUtf8(c.texto));
        QTest::keyClick(v->TxtNombre, Qt::Key_Return);
        QStringList nombres;
        for (int f = 0; f < v->DBGrid1->model()->rowCount(); ++f)
            nombres << celda(v->DBGrid1, f, 0);
        nombres.sort();
        EXPECT_EQ(nombres, c.nombres);
    }
}

TEST_P(Proveedores, DeleteIsRefusedWhileProductsOrOpenPayablesPointAtTheSupplier) {
    proveedor(1, QStringLiteral("Con productos"));
    proveedor(2, QStringLiteral("Con deuda"));
    proveedor(3, QStringLiteral("Pagado D'Leon"));
    prueba::insertarProducto(p->cnn, 10, {{QStringLiteral("Proveedor"), 1}});
    for (const auto& [id, proveedor, pagado] : {std::tuple{1, 2, false}, {2, 3, true}})
        insertar(QStringLiteral("TblCtrl_CuentasxPagar"), {{QStringLiteral("Id"), id},
                                                           {QStringLiteral("Proveedor"), proveedor},
                                                           {QStringLiteral("Saldo"), pagado ? 0 : 50},
                                                           {QStringLiteral("Pagado"), pagado}});
    TFrmProveedores* v = abrir();
    for (const auto& [nombre, mensaje] : {std::pair{QStringLiteral("Con productos"), kConProductos},
                                          {QStringLiteral("Con deuda"), kConCuentas}}) {
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(fila(v, nombre), 0));
        v->BorrarProveedor1->trigger();
        EXPECT_EQ(dialogos.lastMessage(), mensaje);
    }
    EXPECT_FALSE(TProveedores::Borrar(*p, 2));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Proveedores")).toInt(), 3);
    EXPECT_TRUE(accionesWeb().isEmpty());

    // A supplier whose payables are settled goes, and the cloud copy hears of it.
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(fila(v, QStringLiteral("Pagado D'Leon")), 0));
    dialogos.queueYes();
    v->AcBorrar->trigger();
    EXPECT_EQ(dialogos.shown.last(), kPregunta);
    EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Proveedores")),
              (QStringList{QStringLiteral("Con deuda"), QStringLiteral("Con productos")}));
    EXPECT_EQ(accionesWeb(), QStringList{QStringLiteral("Proveedores/B/N/3")});
    EXPECT_EQ(fila(v, QStringLiteral("Pagado D'Leon")), -1);
}

QUVO_MOTORES(Proveedores);

} // namespace
