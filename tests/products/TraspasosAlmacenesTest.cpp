// Transfers between warehouses and their history, and the cancellation of branch transfers, driven
// through their windows on both engines.

#include "PdfPrueba.h"
#include "VentanasPrueba.h"

#include "products/FrmAlmacenes.h"
#include "products/FrmCancelacionTraspasos.h"
#include "products/FrmHistTraspasos.h"
#include "products/FrmTraspasoAlmacenes.h"
#include "products/TraspasosAlmacenes.h"
#include "report/SalidaFalsa.h"
#include "shell/Instalacion.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace platform::db;

namespace {

const QString kSinPermisoDe = QStringLiteral("No tienes permitido hacer traspasos de este almacen");
const QString kSinPermisoA = QStringLiteral("No tienes permitido hacer traspasos a este almacen");
const QString kHecho = QStringLiteral("Traspaso realizado correctamente");

class Traspasos : public prueba::VentanasPrueba {
protected:
    void almacen(int id, const QString& nombre) {
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Almacenes (Id, Almacen, Sincronizado) VALUES (:id, :n, FALSE)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("n"), nombre}});
    }
    void existencia(int producto, int alm, double cantidad) {
        sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) "
                           "VALUES (:p, :a, :c, FALSE)"),
            {{QStringLiteral("p"), producto}, {QStringLiteral("a"), alm}, {QStringLiteral("c"), cantidad}});
    }
    double de(int producto, int alm) {
        if (alm == 0)
            return valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :p"),
                         {{QStringLiteral("p"), producto}})
                .toDouble();
        return valor(QStringLiteral(
                         "SELECT COALESCE(SUM(Existencia), 0) FROM Tbl_App_Existencias WHERE Producto = "
                         ":p AND Almacen = :a"),
                     {{QStringLiteral("p"), producto}, {QStringLiteral("a"), alm}})
            .toDouble();
    }
    int cuenta(const char* tabla) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt();
    }
    TFrmTraspasoAlmacenes* abrir() {
        ejecutar("AcTraspasoAlmacenes");
        return FrmTraspasoAlmacenes;
    }
    // Chooses a side as the user does: the "Principal" box, or the warehouse of that name.
    static void elegir(QCheckBox* principal, QComboBox* almacenes, const QString& nombre) {
        if (nombre == TTraspasosAlmacenes::kPrincipal) {
            principal->click();
            return;
        }
        const int i = almacenes->findText(nombre);
        ASSERT_GE(i, 0) << nombre.toStdString();
        almacenes->setCurrentIndex(i);
        emit almacenes->activated(i);
    }
    // Code, Enter, quantity, Enter.
    void agregar(TFrmTraspasoAlmacenes* v, const QString& codigo, const QString& cantidad) {
        teclear(v->Edit7, codigo);
        tecla(v->Edit7, Qt::Key_Return);
        teclear(v->Edit1, cantidad);
        tecla(v->Edit1, Qt::Key_Return);
    }
};

// With eleven warehouses the rights go by position by name: the sixth takes out with 364 and puts
// in with 385, the main stock with 379 and 400; renaming one moves it and its right.
TEST_P(Traspasos, RightsGoByTheWarehousePositionByName) {
    // Inserted out of order; by name they are A01 ... A11.
    for (int i : {7, 3, 11, 1, 9, 5, 2, 10, 4, 8, 6})
        almacen(100 + i, QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')));
    TTraspasosAlmacenes t(*p);
    const struct {
        int almacen, posicion;
        std::optional<TModulo> sale, entra;
    } casos[] = {
        {0, 0, TModulo(379), TModulo(400)},
        {106, 6, TModulo(364), TModulo(385)},
        {101, 1, TModulo(359), TModulo(380)},
        {111, 11, TModulo(369), TModulo(390)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.almacen);
        const int pos = c.almacen == 0 ? 0 : t.Posicion(c.almacen);
        EXPECT_EQ(pos, c.posicion);
        EXPECT_EQ(TTraspasosAlmacenes::DerechoSalida(pos), c.sale);
        EXPECT_EQ(TTraspasosAlmacenes::DerechoEntrada(pos), c.entra);
    }
    EXPECT_EQ(TTraspasosAlmacenes::DerechoSalida(20), TModulo(378));
    EXPECT_EQ(TTraspasosAlmacenes::DerechoSalida(21), std::nullopt) << "past the 20th nobody is restricted";

    // A user who may take out of the main stock and put into the sixth only.
    entrarComo(50, {TModulo::ModTraspasosEntreAlmacenes, TModulo(379), TModulo(385)});
    TFrmTraspasoAlmacenes* v = abrir();
    ASSERT_NE(v, nullptr);
    v->ChkOrigenPrincipal->click();
    EXPECT_TRUE(v->ChkOrigenPrincipal->isChecked());
    EXPECT_FALSE(v->CmbOrigen->isEnabled());
    v->ChkDestinoPrincipal->click();
    EXPECT_FALSE(v->ChkDestinoPrincipal->isChecked());
    elegir(v->ChkDestinoPrincipal, v->CmbDestino, QStringLiteral("A05"));
    EXPECT_EQ(v->CmbDestino->currentIndex(), -1);
    elegir(v->ChkDestinoPrincipal, v->CmbDestino, QStringLiteral("A06"));
    EXPECT_EQ(v->CmbDestino->currentText(), QStringLiteral("A06"));
    v->ChkOrigenPrincipal->click();
    EXPECT_TRUE(v->CmbOrigen->isEnabled());
    elegir(v->ChkOrigenPrincipal, v->CmbOrigen, QStringLiteral("A06"));
    EXPECT_EQ(dialogos.shown, (QStringList{kSinPermisoA, kSinPermisoA, kSinPermisoDe}));
    EXPECT_EQ(v->CmbOrigen->currentIndex(), -1);

    // Renamed to come first, the sixth answers to the first position's rights.
    sql(QStringLiteral("UPDATE Tbl_App_Almacenes SET Almacen = 'A00' WHERE Id = 106"));
    EXPECT_EQ(t.Posicion(106), 1);
    EXPECT_EQ(t.Posicion(101), 2);
    EXPECT_FALSE(TTraspasosAlmacenes(*p).PuedeMeter(106));
    EXPECT_TRUE(TTraspasosAlmacenes(*p).PuedeMeter(105)) << "now the sixth by name";
}

// Stock equal to the quantity is enough; a hair less refuses that product with its message and,
// when nothing else moves, leaves no header and the number unused.
TEST_P(Traspasos, AProductMovesOnlyWithEnoughStockAtTheOrigin) {
    InstalarPlantillasDeFabrica(p->RutaSistema);
    almacen(2, QStringLiteral("Bodega"));
    const struct {
        const char* caso;
        double existencia;
        bool hecho;
    } casos[] = {{"equal stock", 5, true}, {"less stock", 4.9, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM Tbl_App_Productos"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Existencias"));
        producto(10, QStringLiteral("Jabón"), {{QStringLiteral("Existencia"), c.existencia}});
        dialogos.shown.clear();
        const qint64 numero = consecutivo(27);
        const int cabeceras = cuenta("Tbl_App_SaldosTraspasosAlmacenes");
        prueba::SalidaFalsa salida;
        TFrmTraspasoAlmacenes* v = abrir();
        ASSERT_NE(v, nullptr);
        elegir(v->ChkOrigenPrincipal, v->CmbOrigen, QStringLiteral("Principal"));
        elegir(v->ChkDestinoPrincipal, v->CmbDestino, QStringLiteral("Bodega"));
        agregar(v, QStringLiteral("10"), QStringLiteral("5"));
        ASSERT_EQ(v->Renglones().size(), 1u);
        v->BtnAceptar->click();

        if (c.hecho) {
            EXPECT_EQ(dialogos.shown, QStringList{kHecho});
            EXPECT_EQ(salida.vistas.size(), 1u);
            EXPECT_DOUBLE_EQ(de(10, 0), 0);
            EXPECT_DOUBLE_EQ(de(10, 2), 5);
            EXPECT_EQ(consecutivo(27), numero + 1);
            const auto h = rowValues(p->cnn,
                                     QStringLiteral("SELECT AlmacenOrigen, AlmacenDestino, AlmacenOrigenNom, "
                                                    "AlmacenDestinoNom, Fecha, Usuario FROM "
                                                    "Tbl_App_SaldosTraspasosAlmacenes WHERE Id = :id"),
                                     {{QStringLiteral("id"), numero}});
            ASSERT_EQ(h.size(), 1u);
            EXPECT_EQ(h[0].value(0).toInt(), 0);
            EXPECT_EQ(h[0].value(1).toInt(), 2);
            EXPECT_EQ(h[0].value(2).toString(), QStringLiteral("Principal"));
            EXPECT_EQ(h[0].value(3).toString(), QStringLiteral("Bodega"));
            EXPECT_FALSE(h[0].value(4).isNull());
            EXPECT_EQ(h[0].value(5).toInt(), p->ConfUsuario);
            // The line keeps the names and, with the main stock on one side, the total after.
            const auto l = rowValues(p->cnn,
                                     QStringLiteral("SELECT AlmacenOrigen, AlmacenDestino, Codigo, Cantidad, "
                                                    "ExAct, Producto FROM Tbl_App_KardexTraspasosAlmacenes "
                                                    "WHERE Saldo = :id"),
                                     {{QStringLiteral("id"), numero}});
            ASSERT_EQ(l.size(), 1u);
            EXPECT_EQ(l[0].value(0).toString(), QStringLiteral("Principal"));
            EXPECT_EQ(l[0].value(1).toString(), QStringLiteral("Bodega"));
            EXPECT_DOUBLE_EQ(l[0].value(3).toDouble(), 5);
            EXPECT_DOUBLE_EQ(l[0].value(4).toDouble(), 5);
            EXPECT_EQ(l[0].value(5).toString(), QString::fromUtf8("Jabón"));
            EXPECT_TRUE(v->Renglones().empty()) << "the grid empties";
        } else {
            EXPECT_EQ(
                dialogos.shown,
                QStringList{QString::fromUtf8(
                    "No hay suficiente del producto: Jabón no se realizó el traspaso del mismo, gracias!")});
            EXPECT_TRUE(salida.vistas.empty());
            EXPECT_DOUBLE_EQ(de(10, 0), 4.9);
            EXPECT_EQ(cuenta("Tbl_App_SaldosTraspasosAlmacenes"), cabeceras);
            EXPECT_EQ(consecutivo(27), numero) << "the number is not used";
            EXPECT_EQ(v->Renglones().size(), 1u) << "the grid stays as it was";
        }
        v->Cerrar();
        liberarCerradas();
    }
}

// Between two warehouses the line has no total; rows lacking stock are skipped while the others
// move; the choice of places is checked first.
TEST_P(Traspasos, BetweenWarehousesAndTheChecksBeforeMoving) {
    InstalarPlantillasDeFabrica(p->RutaSistema);
    almacen(2, QStringLiteral("Bodega"));
    almacen(3, QStringLiteral("Tienda"));
    producto(10, QStringLiteral("Jabón"));
    producto(11, QStringLiteral("Cloro"));
    existencia(10, 2, 8);
    existencia(11, 2, 1);
    prueba::SalidaFalsa salida;
    TFrmTraspasoAlmacenes* v = abrir();
    ASSERT_NE(v, nullptr);
    agregar(v, QStringLiteral("10"), QStringLiteral("3"));
    agregar(v, QStringLiteral("11"), QStringLiteral("2"));
    agregar(v, QStringLiteral("10"), QStringLiteral("5"));
    ASSERT_EQ(v->Renglones().size(), 3u);

    const struct {
        const char* origen;
        const char* destino;
        QString mensaje;
    } checks[] = {
        {"", "", QString::fromUtf8("Por favor selecciona un almacén de origen gracias!")},
        {"Bodega", "", QString::fromUtf8("Por favor selecciona un almacén de destino gracias!")},
        {"Bodega", "Bodega",
         QStringLiteral("No se pueden hacer transferencias entre el mismo almacen, gracias!")},
    };
    for (const auto& c : checks) {
        v->CmbOrigen->setCurrentIndex(v->CmbOrigen->findText(QString::fromLatin1(c.origen)));
        v->CmbDestino->setCurrentIndex(v->CmbDestino->findText(QString::fromLatin1(c.destino)));
        dialogos.shown.clear();
        v->BtnAceptar->click();
        EXPECT_EQ(dialogos.shown, QStringList{c.mensaje}) << c.origen << " -> " << c.destino;
    }
    EXPECT_EQ(cuenta("Tbl_App_SaldosTraspasosAlmacenes"), 0);

    elegir(v->ChkDestinoPrincipal, v->CmbDestino, QStringLiteral("Tienda"));
    dialogos.shown.clear();
    v->BtnAceptar->click();
    EXPECT_EQ(dialogos.shown,
              (QStringList{
                  QString::fromUtf8(
                      "No hay suficiente del producto: Cloro no se realizó el traspaso del mismo, gracias!"),
                  kHecho}));
    EXPECT_DOUBLE_EQ(de(10, 2), 0);
    EXPECT_DOUBLE_EQ(de(10, 3), 8);
    EXPECT_DOUBLE_EQ(de(11, 2), 1);
    EXPECT_EQ(lista(QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexTraspasosAlmacenes")).size(), 2);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexTraspasosAlmacenes WHERE ExAct IS NULL"))
            .toInt(),
        2);
    ASSERT_EQ(salida.vistas.size(), 1u);

    // The voucher as a PDF: the shop, the number and each line.
    sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'Abarrotes Lupita' WHERE Id = 2"));
    TTraspasosAlmacenes t(*p);
    const int id = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosTraspasosAlmacenes")).toInt();
    t.ImprimirVale(id);
    ASSERT_EQ(salida.vistas.size(), 2u);
    const QString texto = prueba::TextoPdf(salida.vistas[1], inst->raiz() + QStringLiteral("/traspaso.pdf"));
    for (const QString& parte :
         {QStringLiteral("Abarrotes Lupita"), QStringLiteral("Traspaso No. %1").arg(id),
          QString::fromUtf8("Jabón"), QStringLiteral("Origen: Bodega"), QStringLiteral("Destino: Tienda")})
        EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << " en: " << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Cloro")));
}

// "Agregar" takes a row only with the product the code box shows, looked up, and a quantity the one
// check takes: above zero, at most four decimals and the cap; the box takes digits and one point.
TEST_P(Traspasos, ARowNeedsALookedUpProductAndAPositiveQuantity) {
    producto(10, QStringLiteral("Jabón"), {{QStringLiteral("CodigoDeBarras"), QStringLiteral("750100")}});
    TFrmTraspasoAlmacenes* v = abrir();
    ASSERT_NE(v, nullptr);
    const QString sinProducto = QStringLiteral("Primero busca el producto a traspasar, gracias!");
    const QString sinCantidad = QStringLiteral("Por favor captura la cantidad de \"Cantidad\", gracias!");
    const QString cero = QStringLiteral("La cantidad de \"Cantidad\" debe ser mayor a cero, gracias!");
    const QString negativa = QStringLiteral("La cantidad de \"Cantidad\" no puede ser negativa, gracias!");
    const QString invalida =
        QStringLiteral("La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!");
    const QString tope =
        QStringLiteral("La cantidad de \"Cantidad\" no puede pasar de $9,999,999,999.99, gracias!");
    const struct {
        const char* caso;
        QString codigo;
        bool buscar;
        QString cantidad;
        QStringList mensajes;
        bool agregado;
    } casos[] = {
        {"nothing looked up", QStringLiteral("10"), false, QStringLiteral("2"), {sinProducto}, false},
        {"unknown code",
         QStringLiteral("999"),
         true,
         QStringLiteral("2"),
         {QStringLiteral("No existe el producto"), sinProducto},
         false},
        {"no quantity", QStringLiteral("10"), true, QString(), {sinCantidad}, false},
        {"zero", QStringLiteral("10"), true, QStringLiteral("0"), {cero}, false},
        {"below zero", QStringLiteral("10"), true, QStringLiteral("-5"), {negativa}, false},
        {"1e300", QStringLiteral("10"), true, QStringLiteral("1e300"), {invalida}, false},
        {"nan", QStringLiteral("10"), true, QStringLiteral("nan"), {invalida}, false},
        {"over the cap", QStringLiteral("10"), true, QStringLiteral("99999999999"), {tope}, false},
        {"by barcode", QStringLiteral("750100"), true, QStringLiteral("1.5"), {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.shown.clear();
        const size_t antes = v->Renglones().size();
        teclear(v->Edit7, c.codigo);
        if (c.buscar)
            tecla(v->Edit7, Qt::Key_Return);
        v->Edit1->setText(c.cantidad);
        v->BtnAgregar->click();
        EXPECT_EQ(dialogos.shown, c.mensajes);
        EXPECT_EQ(v->Renglones().size(), antes + (c.agregado ? 1 : 0));
    }
    ASSERT_EQ(v->Renglones().size(), 1u);
    EXPECT_EQ(v->Renglones()[0].Producto, 10);
    EXPECT_DOUBLE_EQ(v->Renglones()[0].Cantidad, 1.5);
    EXPECT_EQ(celda(v->prodsgrid, 0, QStringLiteral("Nombre")), QString::fromUtf8("Jabón"));
    EXPECT_EQ(v->prodsgrid->model()->rowCount(), 2) << "the blank last row";

    v->Edit1->clear();
    teclas(v->Edit1, QStringLiteral("1a2.5."));
    EXPECT_EQ(v->Edit1->text(), QStringLiteral("12.5"));

    // Removing asks first; the blank row is never removed.
    v->prodsgrid->setCurrentIndex(v->prodsgrid->model()->index(1, 1));
    EXPECT_FALSE(v->PanelRemover->isVisibleTo(v));
    v->prodsgrid->setCurrentIndex(v->prodsgrid->model()->index(0, 1));
    EXPECT_TRUE(v->PanelRemover->isVisibleTo(v));
    dialogos.queueYes();
    tecla(v->prodsgrid, Qt::Key_Delete);
    EXPECT_TRUE(v->Renglones().empty());
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer eliminar la linea?"));
    EXPECT_FALSE(dialogos.pendingAnswers());
}

// Cancelling a transfer from a warehouse to the main stock needs 401, 379 and the taking-out right
// of that warehouse; it puts the stock back and leaves no record.
TEST_P(Traspasos, CancellingNeedsTheRightsOfBothSidesAndUndoesTheTransfer) {
    almacen(2, QStringLiteral("B"));
    almacen(3, QStringLiteral("A"));
    producto(10, QStringLiteral("Jabón"), {{QStringLiteral("Existencia"), 1}});
    existencia(10, 2, 6);
    TTraspasosAlmacenes t(*p);
    const auto r = t.Traspasar({2, QStringLiteral("B")}, {0, QStringLiteral("Principal")},
                               {{10, QStringLiteral("Jabón"), 4}});
    ASSERT_TRUE(r.Id);
    ASSERT_DOUBLE_EQ(de(10, 0), 5);

    const struct {
        const char* caso;
        QList<TModulo> derechos;
        bool cancelado;
    } casos[] = {
        {"without the main stock's", {TModulo(401), TModulo(360)}, false},
        {"without the warehouse's (second by name)", {TModulo(401), TModulo(379), TModulo(359)}, false},
        {"with both", {TModulo(401), TModulo(379), TModulo(360)}, true},
    };
    int usuario = 60;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        entrarComo(++usuario, c.derechos);
        dialogos.shown.clear();
        TFrmCancelacionTraspasos* h = CancelacionTraspasos(*p, p.get());
        h->show();
        EXPECT_TRUE(h->BtnCancelar->isEnabled());
        ASSERT_EQ(h->Traspasos->rowCount(), 1);
        EXPECT_EQ(celda(h->DBGrid2, 0, QStringLiteral("Producto")), QString::fromUtf8("Jabón"));
        if (c.cancelado)
            dialogos.queueYes();
        h->BtnCancelar->click();
        h->hide();
        EXPECT_EQ(
            dialogos.shown,
            QStringList{c.cancelado
                            ? QStringLiteral("Estas seguro de querer cancelar el traspaso??")
                            : QStringLiteral("No tienes permitido hacer cancelaciones de estos almacenes")});
        EXPECT_DOUBLE_EQ(de(10, 0), c.cancelado ? 1 : 5);
        EXPECT_DOUBLE_EQ(de(10, 2), c.cancelado ? 6 : 2);
    }
    EXPECT_EQ(cuenta("Tbl_App_SaldosTraspasosAlmacenes"), 0);
    EXPECT_EQ(cuenta("Tbl_App_KardexTraspasosAlmacenes"), 0);
    EXPECT_FALSE(t.Cancelar(*r.Id)) << "a second cancellation finds nothing";
    // Without 401 the button is off.
    entrarComo(90, {TModulo(379)});
    TFrmCancelacionTraspasos* h = CancelacionTraspasos(*p, p.get());
    h->show();
    EXPECT_FALSE(h->BtnCancelar->isEnabled());
    h->hide();
}

// A branch transfer goes back to the warehouse it left (the main stock for rows that name none);
// one accepted from the cloud is refused.
TEST_P(Traspasos, BranchTransfersGoBackWhereTheyCameFrom) {
    almacen(2, QStringLiteral("Bodega"));
    producto(10, QStringLiteral("Jabón"), {{QStringLiteral("Existencia"), 10}});
    existencia(10, 2, 10);
    const auto cabecera = [this](int id, double total, const QVariant& almacenOrigen) {
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_SaldosTraspasos (Id, Total, Fecha, Tipo, AlmacenOrigen) VALUES "
                "(:id, :t, :f, 'Venta', :a)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("t"), total},
             {QStringLiteral("f"), QDateTime(QDate(2026, 3, 1), QTime(9, 0))},
             {QStringLiteral("a"), almacenOrigen}});
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_KardexTraspasos (Codigo, Nombre, Cantidad, Precio, Subtotal, Saldo) "
                "VALUES (10, 'Jabón', 3, 10, 30, :id)"),
            {{QStringLiteral("id"), id}});
    };
    cabecera(1, 30, QStringLiteral("2"));
    cabecera(2, 30, QVariant(QMetaType::fromType<QString>()));
    cabecera(3, 0, QStringLiteral("2"));
    ejecutar("AcHistTraspasos");
    TFrmHistTraspasos* v = FrmHistTraspasos;
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Traspasos->rowCount(), 3);
    const struct {
        int id;
        QStringList mensajes;
        double principal, bodega;
    } casos[] = {
        {3,
         {QString::fromUtf8("No se puede hacer una cancelación de un traspaso hecho por la nube, gracias!")},
         10,
         10},
        {1,
         {QStringLiteral("Estas seguro de querer cancelar el traspaso No. 1???"),
          QStringLiteral("Traspaso Cancelado!")},
         10,
         13},
        {2,
         {QStringLiteral("Estas seguro de querer cancelar el traspaso No. 2???"),
          QStringLiteral("Traspaso Cancelado!")},
         13,
         13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        dialogos.shown.clear();
        v->DBGrid1->setCurrentIndex(v->Traspasos->index(v->Traspasos->Buscar(QStringLiteral("Id"), c.id), 0));
        EXPECT_EQ(celda(v->DBGrid2, 0, QStringLiteral("Nombre")), QString::fromUtf8("Jabón"));
        if (c.mensajes.size() > 1)
            dialogos.queueYes();
        v->BtnCancelar->click();
        EXPECT_EQ(dialogos.shown, c.mensajes);
        EXPECT_DOUBLE_EQ(de(10, 0), c.principal);
        EXPECT_DOUBLE_EQ(de(10, 2), c.bodega);
    }
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM Tbl_App_SaldosTraspasos")),
              QStringList{QStringLiteral("3")});
    EXPECT_EQ(lista(QStringLiteral("SELECT Saldo FROM Tbl_App_KardexTraspasos")),
              QStringList{QStringLiteral("3")});
}

// The warehouse catalogue reminds that rights follow the order by name.
TEST_P(Traspasos, TheCatalogueWarnsThatRightsFollowTheOrderByName) {
    ejecutar("AcAlmacenes");
    TFrmAlmacenes* a = FrmAlmacenes;
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->LblAvisoPermisos->isVisibleTo(a));
    EXPECT_TRUE(a->LblAvisoPermisos->text().contains(QStringLiteral("permisos de traspaso")));
}

QUVO_MOTORES(Traspasos);

} // namespace
