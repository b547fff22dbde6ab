// Every dialog can be left with a button of its own: on a desktop without a window manager there
// is no title bar to close it with.
#include "invoicing/FrmComplementoINE.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmBuscaVendedores.h"
#include "products/FrmMotivosMermas.h"
#include "sales/FrmAgregarSaldos.h"
#include "sales/FrmCategoriasClientes.h"
#include "sales/FrmConfDatosExtras.h"
#include "sales/FrmDatosExtrasClientes.h"
#include "sales/FrmDescuentos.h"
#include "sales/FrmMostrarDatosExtras.h"
#include "sales/FrmSelSucursal.h"
#include "shell/Contexto.h"
#include "shell/FrmEnviarCorreo.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Fabrica = std::function<QDialog*(TContexto&)>;

struct Dialogo {
    const char* nombre;
    Fabrica crear;
};

const Dialogo kDialogos[] = {
    {"Motivos Mermas", [](TContexto& c) -> QDialog* { return new TFrmMotivosMermas(c, nullptr); }},
    {"Buscar vendedores", [](TContexto& c) -> QDialog* { return new TFrmBuscaVendedores(c); }},
    {"Buscar productos", [](TContexto& c) -> QDialog* { return new TFrmBuscaProductos(c); }},
    {"Categorías Clientes", [](TContexto& c) -> QDialog* { return new TFrmCategoriasClientes(c); }},
    {"Datos extras de clientes",
     [](TContexto& c) -> QDialog* { return new TFrmDatosExtrasClientes(c, nullptr); }},
    {"Mostrar datos extras", [](TContexto& c) -> QDialog* { return new TFrmMostrarDatosExtras(c, nullptr); }},
    {"Sucursal", [](TContexto& c) -> QDialog* { return new TFrmSelSucursal(c); }},
    {"Agregar Saldos", [](TContexto& c) -> QDialog* { return new TFrmAgregarSaldos(c); }},
    {"Configurar datos extras", [](TContexto& c) -> QDialog* { return new TFrmConfDatosExtras(c, nullptr); }},
    {"Descuentos", [](TContexto& c) -> QDialog* { return new TFrmDescuentos(c, nullptr); }},
    {"Complemento INE", [](TContexto&) -> QDialog* { return new TFrmComplementoINE(); }},
    {"Enviar correo", [](TContexto& c) -> QDialog* { return new TFrmEnviarCorreo(c); }},
};

class CerrarDialogos : public prueba::PruebaBase {
protected:
    prueba::ScriptedDialogs dialogos;
};

TEST_P(CerrarDialogos, EachShowsACloseButtonThatClosesIt) {
    for (const Dialogo& d : kDialogos) {
        SCOPED_TRACE(d.nombre);
        std::unique_ptr<QDialog> ventana(d.crear(*ctx));
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        auto* cerrar = ventana->findChild<QPushButton*>(QStringLiteral("BtnCerrarDialogo"));
        ASSERT_TRUE(cerrar);
        EXPECT_TRUE(cerrar->isVisible());
        EXPECT_EQ(cerrar->text(), QStringLiteral("Cerrar"));
        EXPECT_TRUE(ventana->rect().contains(cerrar->geometry().center()))
            << "inside the dialog, where the user sees it";
        QTest::mouseClick(cerrar, Qt::LeftButton);
        EXPECT_FALSE(ventana->isVisible());
        EXPECT_EQ(ventana->result(), QDialog::Rejected);
    }
}

QUVO_MOTORES(CerrarDialogos);

} // namespace
