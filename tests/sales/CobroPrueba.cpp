/*
 * Plays the part of the sales screen for the payment box: it supplies the ticket, customer, wallet
 * and rights through hooks and records what the box hands back. SetUp puts the settings at fixed
 * values, shows a host widget and builds the box inside it. The remaining helpers work the box by
 * clicks and keys and read its payment list as text.
 */
#include "CobroPrueba.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace prueba {

void CobroPrueba::SetUp() {
    PruebaBase::SetUp();
    ctx->EstablecerUsuario(1, QStringLiteral("Admin"));
    ctx->ConfTipoCambio = 20;
    ctx->ConfLimiteEfectivo = 0;
    ctx->ConfCantidadPagada = 0;
    ctx->ConfCreditoAutomatico = 0;
    pantalla = std::make_unique<QWidget>();
    pantalla->resize(1200, 800);
    pantalla->show();
    nuevaCaja(ganchos());
    caja->AplicarPermisos();
}

// The lambdas capture `this` and read the fields when called, so a test may change the ticket or
// the rights after the box is built.
TPantallaCobro CobroPrueba::ganchos() {
    TPantallaCobro p;
    p.Total = [this] { return total; };
    p.Lineas = [this] { return lineas; };
    p.IVAConf = [] { return 16.0; };
    p.Cliente = [this] { return cliente; };
    p.IdentificadorMonedero = [this] { return monedero; };
    p.Activado = [this](TModulo m) { return !sinPermiso.contains(m); };
    p.GuardarLog = [this](const QString& t) { bitacora << t; };
    p.HabilitarPantalla = [this](bool si) { pantallaHabilitada += si ? 1 : -1; };
    p.GuardaVenta = [this](const TCobro& c) {
        // The sale is recorded even when `guardar` is false, so a test can inspect a sale whose
        // save was refused.
        ventas << c;
        if (guardar)
            caja->Reiniciar();
        return guardar;
    };
    return p;
}

void CobroPrueba::TearDown() {
    // The box is a child of this widget and refers to *ctx, so it is destroyed before the base
    // tears down.
    pantalla.reset();
    PruebaBase::TearDown();
}

void CobroPrueba::nuevaCaja(TPantallaCobro p) {
    // On the first call this is null, which delete ignores.
    delete caja;
    caja = new TPanelCobro(*ctx, std::move(p), pantalla.get());
    caja->BtnAceptar->show();
}

void CobroPrueba::abrirCaja(double t) {
    total = t;
    lineas = {{QStringLiteral("0"), 1, t}};
    QTest::mouseClick(caja->BtnAceptar, Qt::LeftButton);
    EXPECT_FALSE(caja->isHidden());
}

void CobroPrueba::revisarApertura(const QString& rechazo) {
    const auto antes = dialogos.messages().size();
    caja->AcCobrar->trigger();
    if (rechazo.isEmpty()) {
        EXPECT_FALSE(caja->isHidden());
        EXPECT_EQ(dialogos.messages().size(), antes);
        caja->AcCancelar2Execute();
    } else {
        EXPECT_TRUE(caja->isHidden());
        EXPECT_EQ(dialogos.lastMessage(), rechazo);
    }
}

void CobroPrueba::teclear(const QString& texto) {
    QTest::keyClicks(caja->TxtCantidadCobro, texto);
}

void CobroPrueba::tecla(Qt::Key k) {
    QTest::keyClick(caja->TxtCantidadCobro, k);
}

QStringList CobroPrueba::pagos() const {
    QStringList out;
    for (int i = 0; i < caja->LstPagos->topLevelItemCount(); ++i)
        out << caja->LstPagos->topLevelItem(i)->text(0) + QStringLiteral(" ") +
                   caja->LstPagos->topLevelItem(i)->text(2);
    return out;
}

QString CobroPrueba::cantidadMostrada(int i) const {
    return caja->LstPagos->topLevelItem(i)->text(1);
}

} // namespace prueba
