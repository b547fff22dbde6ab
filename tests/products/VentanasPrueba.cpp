#include "VentanasPrueba.h"

#include "ProductosPrueba.h"
#include "products/RegistrarProductos.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace platform::db;

namespace prueba {

void VentanasPrueba::SetUp() {
    QUVO_SALTAR_SIN_MOTOR(GetParam());
    inst = std::make_unique<InstalacionPrueba>(GetParam());
    p = std::make_unique<TFrmPrincipal>();
    inst->preparar(*p);
    ASSERT_TRUE(p->FormCreate(nullptr));
    RegistrarProductos(*p);
    p->EstablecerUsuario(1, QStringLiteral("ADMIN"));
    p->AplicarPermisos();
    p->ConfIVA = 16;
    p->show();
    p->activateWindow();
    sql(QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre) VALUES (4, 'Abarrotera del Centro')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) VALUES "
                       "(7, 'Limpieza', 10, TRUE)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) VALUES "
                       "(3, 'Abarrotes', 10, TRUE)"));
}

void VentanasPrueba::TearDown() {
    p.reset();
    inst.reset();
}

void VentanasPrueba::ejecutar(const char* accion) {
    QAction* a = p->Accion(QString::fromLatin1(accion));
    ASSERT_NE(a, nullptr) << accion;
    ASSERT_TRUE(a->isEnabled()) << accion;
    a->trigger();
}

QVariant VentanasPrueba::valor(const QString& texto, const Params& params) {
    return scalar(p->cnn, texto, params);
}

void VentanasPrueba::sql(const QString& texto, const Params& params) {
    exec(p->cnn, texto, params);
}

void VentanasPrueba::producto(int id, const QString& nombre, const QVariantMap& campos) {
    QVariantMap fila{{QStringLiteral("Id"), id},          {QStringLiteral("Nombre"), nombre},
                     {QStringLiteral("Precio1"), 10.0},   {QStringLiteral("Costo"), 5.8},
                     {QStringLiteral("Familia"), 3},      {QStringLiteral("Proveedor"), 4},
                     {QStringLiteral("Minimo"), 1},       {QStringLiteral("Maximo"), 10},
                     {QStringLiteral("TipoProducto"), 1}, {QStringLiteral("Grabable"), true},
                     {QStringLiteral("Inactivo"), false}, {QStringLiteral("TasaCero"), false}};
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        fila.insert(it.key(), it.value());
    insertarProducto(p->cnn, fila);
}

QStringList VentanasPrueba::accionesWeb() {
    QStringList filas;
    QSqlQuery q = exec(
        p->cnn, QStringLiteral("SELECT Tabla, Accion, Status, Registro FROM Tbl_Web_Acciones ORDER BY Id"));
    while (q.next())
        filas << QStringLiteral("%1/%2/%3/%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString());
    return filas;
}

void VentanasPrueba::teclear(QLineEdit* caja, const QString& texto) {
    ASSERT_TRUE(caja->isEnabled()) << caja->objectName().toStdString();
    if (!caja->window()->isActiveWindow()) {
        caja->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caja->window()));
    }
    caja->setFocus();
    ASSERT_TRUE(caja->hasFocus()) << caja->objectName().toStdString();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Backspace);
    for (const QChar c : texto) {
        // The key table of QTest knows ASCII only; other letters arrive as their text.
        if (c.unicode() < 128)
            QTest::keyClick(caja, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void VentanasPrueba::tecla(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}

QString VentanasPrueba::celda(const QTableView* g, int fila, const QString& columna) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == columna)
            return g->model()->index(fila, c).data().toString();
    ADD_FAILURE() << "sin columna " << columna.toStdString();
    return {};
}

void VentanasPrueba::liberarCerradas() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace prueba
