/*
 * Lists the credit payment receipts in a grid and lets the user undo or reprint the chosen one.
 * Abrir fills the model and selects a row, and both button handlers then start from reciboElegido,
 * which turns the current row into a receipt number. The database work is left to a TCredito made
 * for each action, and its exceptions end here as messages. Only a successful undo closes the
 * dialog; reprinting or a failure leaves it open.
 */
#include "cash/FrmCancelacionesCredito.h"

#include "cash/Credito.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::ui::dialogs;

TFrmCancelacionesCredito::TFrmCancelacionesCredito(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCancelacionesCredito"));
    setWindowTitle(QStringLiteral("Cancelaciones"));
    setMinimumSize(640, 420);
    using C = TModeloFilas::Columna;
    // The first text of each column is its key: reciboElegido reads the number back through "id",
    // so renaming that key here breaks both buttons.
    QSaldos = new TModeloFilas(
        {C{QStringLiteral("id"), QStringLiteral("Número")},
         C{QStringLiteral("fecha"), QStringLiteral("Fecha")},
         C{QStringLiteral("cantidad"), QStringLiteral("Total"), TModeloFilas::Formato::Moneda},
         C{QStringLiteral("nombre"), QStringLiteral("Cliente")},
         C{QStringLiteral("InfoExtra"), QStringLiteral("Información Extra")}},
        this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QSaldos);
    // The customer's name gives way; the receipt's number reads whole.
    RepartirAncho(DBGrid1, 3, {0});
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar"), this);
    BtnReimprimir = BotonSinDefecto("BtnReimprimir", QStringLiteral("Reimprimir"), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnCancelar);
    botones->addWidget(BtnReimprimir);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(DBGrid1);
    lay->addLayout(botones);
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(BtnReimprimir, &QPushButton::clicked, this, [this] { BtnReimprimirClick(); });
}

void TFrmCancelacionesCredito::Abrir() {
    try {
        QSaldos->Cargar([this] { return TCredito(principal_).Recibos(); });
    } catch (const platform::db::DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Selecting the first row gives the buttons a receipt to work on at once; with an empty list
    // there is no current row and they do nothing.
    if (QSaldos->rowCount() > 0)
        DBGrid1->selectRow(0);
}

// Gives 0 when no row is current (row() is then -1), and callers take 0 as "nothing chosen".
int TFrmCancelacionesCredito::reciboElegido() const {
    const int fila = DBGrid1->currentIndex().row();
    return fila < 0 ? 0 : QSaldos->valor(fila, QStringLiteral("id")).toInt();
}

bool TFrmCancelacionesCredito::BtnCancelarClick() {
    const int recibo = reciboElegido();
    // The number is tested first, so the question is not asked without a receipt.
    if (recibo == 0 || !dialogs().ask(QStringLiteral("¿Borrar este movimiento?")))
        return false;
    try {
        // A refusal by the credit rules shows as a warning, a database failure as an error; both
        // return before accept().
        TCredito(principal_).CancelarRecibo(recibo);
    } catch (const TRechazoCredito& e) {
        dialogs().message(e.Mensaje, platform::ui::Icon::Warning);
        return false;
    } catch (const platform::db::DbError& e) {
        dialogs().message(QStringLiteral("No se canceló el pago: ") + e.message(), platform::ui::Icon::Error);
        return false;
    }
    accept();
    return true;
}

void TFrmCancelacionesCredito::BtnReimprimirClick() {
    const int recibo = reciboElegido();
    if (recibo == 0)
        return;
    try {
        TCredito(principal_).ImprimirRecibo(recibo);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const platform::db::DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}
