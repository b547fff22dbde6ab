#include "purchasing/FrmCancelCompras2.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/HistorialCompras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Mercancias.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmCancelCompras2> FrmCancelCompras2;

TFrmCancelCompras2* CancelCompras2(TContexto& principal, QWidget* parent) {
    if (!FrmCancelCompras2)
        FrmCancelCompras2 = new TFrmCancelCompras2(principal, parent);
    return FrmCancelCompras2;
}

TFrmCancelCompras2::TFrmCancelCompras2(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCancelCompras2"));
    setWindowTitle(QStringLiteral("Cancelar Compras"));
    setMinimumSize(700, 450);
    using F = TModeloFilas::Formato;
    Compras = new TModeloFilas({{QStringLiteral("Id")},
                                {QStringLiteral("Fecha")},
                                {QStringLiteral("Total"), {}, F::Moneda},
                                {QStringLiteral("Serie")},
                                {QStringLiteral("Documento")},
                                {QStringLiteral("UUID")}},
                               this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", Compras);
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Cancelar Compra"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmCancelCompras2::BitBtn1Click);

    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    l->addLayout(botones);
}

void TFrmCancelCompras2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Listar();
    DBGrid1->setFocus();
}

void TFrmCancelCompras2::Listar() {
    try {
        Compras->Cargar([this] { return ComprasCancelables(principal_); });
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("CancelCompras"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    if (Compras->rowCount() > 0)
        DBGrid1->setCurrentIndex(Compras->index(0, 0));
}

void TFrmCancelCompras2::BitBtn1Click() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0 || fila >= Compras->rowCount())
        return;
    TCancelaCompra cancela(principal_);
    if (!cancela.Cancelar(Compras->valor(fila, QStringLiteral("Id")).toInt()))
        return;
    Listar();
    SaveMercanciasTrasOperacion(principal_);
}
