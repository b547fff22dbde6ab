#include "PantallaPrueba.h"

#include "sales/RegistrarVentas.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace platform::db;

namespace prueba {

void PLUDeEjemplo(TConfCampos& c) {
    c.PLUAct = 1;
    c.PLULong = 13;
    c.PLUIdLong = 2;
    c.PLUIdId = 20;
    c.PLUPLUPos = 3;
    c.PLUPLULong = 5;
    c.PLUPesoPos = 8;
    c.PLUPesoEnt = 2;
    c.PLUPesoLong = 5;
}

void MonederoDeEjemplo(TConfCampos& c) {
    c.MonAct = 1;
    c.MonLonCod = 8;
    c.MonLonIde = 2;
    c.MonPosIde = 1;
    c.MonIde = QStringLiteral("MO");
}

void PantallaPrueba::SetUp() {
    QUVO_SALTAR_SIN_MOTOR(GetParam());
    inst = std::make_unique<InstalacionPrueba>(GetParam());
    p = std::make_unique<TFrmPrincipal>();
    inst->preparar(*p);
    ASSERT_TRUE(p->FormCreate(nullptr));
    RegistrarVentas(*p);
    p->EstablecerUsuario(1, QStringLiteral("ADMIN"));
    // The administrator holds every right; 402 would refuse the generic codes.
    quitarModulo(402);
    p->AplicarPermisos();
    p->ConfIVA = 16;
    p->ConfTipoCambio = 20;
    p->ConfInventarios = 1;
    p->ConfCategorias = 0;
    p->ConfSumarProductos = QStringLiteral("0");
    p->show();
    producto(750, {{QStringLiteral("Nombre"), QStringLiteral("Refresco de cola")},
                   {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501055300075")},
                   {QStringLiteral("Precio1"), 10.0}});
}

void PantallaPrueba::TearDown() {
    p.reset();
    inst.reset();
}

TFrmVentas* PantallaPrueba::abrir() {
    QAction* a = p->Accion(QStringLiteral("AcVentas"));
    EXPECT_NE(a, nullptr);
    EXPECT_TRUE(a && a->isEnabled());
    if (a)
        a->trigger();
    return FrmVentas;
}

void PantallaPrueba::producto(int id, const QVariantMap& campos) {
    QVariantMap fila{{QStringLiteral("Id"), id},
                     {QStringLiteral("Nombre"), QStringLiteral("Artículo %1").arg(id)},
                     {QStringLiteral("TipoProducto"), 1},
                     {QStringLiteral("Grabable"), true},
                     {QStringLiteral("Inactivo"), false},
                     {QStringLiteral("TasaCero"), false},
                     {QStringLiteral("Existencia"), 100.0}};
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        fila.insert(it.key(), it.value());
    // Column names are the test's own literals; every value is bound.
    QStringList columnas, marcas;
    Params params;
    for (auto it = fila.cbegin(); it != fila.cend(); ++it) {
        columnas << it.key();
        marcas << u':' + it.key().toLower();
        params.insert(it.key().toLower(), it.value());
    }
    sql("INSERT INTO Tbl_App_Productos (" + columnas.join(u',') + ") VALUES (" + marcas.join(u',') + ')',
        params);
}

void PantallaPrueba::sql(const QString& texto, const Params& params) {
    exec(p->cnn, texto, params);
}

void PantallaPrueba::quitarModulo(int modulo) {
    sql(QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo = :m"),
        {{QStringLiteral("m"), modulo}});
}

void PantallaPrueba::escanear(TFrmVentas* v, const QString& codigo) {
    v->TxtCodigo->setFocus();
    v->TxtCodigo->clear();
    QTest::keyClicks(v->TxtCodigo, codigo);
    QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
}

QString PantallaPrueba::carpetaSalida() {
    QString dir = qEnvironmentVariable("QUVO_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output");
    dir = QDir::cleanPath(dir);
    QDir().mkpath(dir);
    return dir;
}

} // namespace prueba
