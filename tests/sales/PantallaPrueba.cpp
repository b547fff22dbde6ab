/*
 * Prepares the main window for tests of the sales screen and offers short helpers to open it, add
 * products, remove rights and scan codes. The constructors register the sales module, SetUp fixes
 * rights, settings and one product, and a test then calls abrir and passes the form to escanear.
 */
#include "PantallaPrueba.h"

#include "sales/RegistrarVentas.h"
#include "support/Filas.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace prueba {

// The fields follow one another, counted from 1: the prefix 20 in 1-2, five digits in 3-7 and five
// more in 8-12. One of the 13 digits is left over.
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

PantallaPrueba::PantallaPrueba() : PrincipalPrueba(RegistrarVentas) {}

PantallaPrueba::PantallaPrueba(Registro registrar)
    : PrincipalPrueba([registrar](TFrmPrincipal& p) {
          // Sales is registered first, so the caller's function finds it in place.
          RegistrarVentas(p);
          registrar(p);
      }) {}

void PantallaPrueba::SetUp() {
    PrincipalPrueba::SetUp();
    // A fatal failure in the base only leaves that function, so it is checked here before `p` is
    // used.
    if (HasFatalFailure())
        return;
    // The administrator holds every right; this one would refuse the generic codes.
    quitarModulo(ModBloquearProductoGenerico);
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

TFrmVentas* PantallaPrueba::abrir() {
    ejecutar("AcVentas");
    return FrmVentas;
}

void PantallaPrueba::producto(int id, const QVariantMap& campos) {
    // `campos` is laid over the defaults, so a caller's name or stock replaces them.
    insertarProducto(p->cnn, id,
                     con({{QStringLiteral("Nombre"), QStringLiteral("Artículo %1").arg(id)},
                          {QStringLiteral("Existencia"), 100.0}},
                         campos));
}

void PantallaPrueba::quitarModulo(TModulo modulo) {
    sql(QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo = :m"),
        {{QStringLiteral("m"), int(modulo)}});
}

void PantallaPrueba::escanear(TFrmVentas* v, const QString& codigo) {
    v->TxtCodigo->setFocus();
    v->TxtCodigo->clear();
    QTest::keyClicks(v->TxtCodigo, codigo);
    QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
}

} // namespace prueba
