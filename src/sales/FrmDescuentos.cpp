/*
 * Lets the user pick a discount and passes the choice to the caller's Aplicar callback. Each
 * showing rebuilds the list through FormActivate, so catalogue changes appear without making the
 * window again. OfrecerSoloProducto must be set before showing, since it decides there whether the
 * check box is visible.
 */
#include "sales/FrmDescuentos.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "sales/Clientes.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmDescuentos> FrmDescuentos;

TFrmDescuentos::TFrmDescuentos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmDescuentos"));
    setWindowTitle(QStringLiteral("Descuentos"));
    setMinimumSize(300, 320);
    LstDescuentos = new QListWidget(this);
    LstDescuentos->setObjectName(QStringLiteral("LstDescuentos"));
    ChkProducto = new QCheckBox(QStringLiteral("Aplicar a producto seleccionado únicamente"), this);
    ChkProducto->setObjectName(QStringLiteral("ChkProducto"));
    BtnAplicar = new QPushButton(QStringLiteral("Aplicar Descuento"), this);
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    BtnAplicar->setAutoDefault(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(LstDescuentos);
    lay->addWidget(ChkProducto);
    lay->addWidget(BtnAplicar);
    connect(LstDescuentos, &QListWidget::itemActivated, this, [this] { BtnAplicarClick(); });
    connect(BtnAplicar, &QPushButton::clicked, this, [this] { BtnAplicarClick(); });
    AgregarBotonCerrar(this);
}

void TFrmDescuentos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmDescuentos::FormActivate() {
    ChkProducto->setVisible(OfrecerSoloProducto);
    // "Ninguno" is placed before the catalogue is read, so a database error still leaves an entry
    // for it in the list.
    TListaIds lista{{kSinDescuento, QStringLiteral("Ninguno")}};
    try {
        lista += ListaDescuentos(principal_);
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    LlenaLista(LstDescuentos, lista);
    LstDescuentos->setCurrentRow(-1);
    LstDescuentos->setFocus();
}

void TFrmDescuentos::BtnAplicarClick() {
    const QListWidgetItem* elegido = LstDescuentos->currentItem();
    if (!elegido || LstDescuentos->currentRow() < 0)
        return;
    const int id = static_cast<int>(IdElemento(elegido));
    // The check box keeps its state between showings, even while hidden, so its tick counts only
    // when the option is offered.
    const bool solo = OfrecerSoloProducto && ChkProducto->isChecked();
    // The choice is already copied and the dialog closes before the callback runs, so whatever
    // Aplicar opens does not appear over the picker. An empty Aplicar is skipped, as calling it
    // would throw.
    accept();
    if (Aplicar)
        Aplicar(id, solo);
}
