#pragma once

#include "platform/db/Sql.h"
#include "sales/PanelCobro.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QSet>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

namespace prueba {

// A payment box inside a stand-in sales screen whose state the test sets: the ticket's total
// and lines, the customer, the wallet and the user's rights. Every sale handed over is kept.
class CobroPrueba : public PruebaBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // The hooks of the stand-in screen.
    TPantallaCobro ganchos();
    // Replaces the box by one made with these hooks, its "Aceptar" placed on the screen.
    void nuevaCaja(TPantallaCobro p);
    // Opens the box as "Aceptar" does, for a ticket of one line worth `total`.
    void abrirCaja(double total);
    // Types into the amount box as the cashier does (digits, letters of the media, +, -).
    void teclear(const QString& texto);
    // "Aceptar" on the ticket as it stands: with no `rechazo` the box opens and nothing is said
    // (it is cancelled again); otherwise it stays shut with that message.
    void revisarApertura(const QString& rechazo);
    void tecla(Qt::Key k);
    // Caption and amount text (the column the sale save reads) of every payment.
    QStringList pagos() const;
    // The shown amount (money) of payment `i`.
    QString cantidadMostrada(int i) const;

    ScriptedDialogs dialogos;
    std::unique_ptr<QWidget> pantalla;
    TPanelCobro* caja = nullptr;

    double total = 0;
    QList<TLineaCobro> lineas;
    int cliente = 0;
    QString monedero;
    QSet<TModulo> sinPermiso;
    bool guardar = true;
    QList<TCobro> ventas;
    QStringList bitacora;
    int pantallaHabilitada = 0; // +1 per re-enabling, -1 per disabling
};

} // namespace prueba
