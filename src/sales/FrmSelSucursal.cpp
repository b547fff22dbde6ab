/*
 * Lets the user pick a branch from a modal list. Elegir reloads the list and blocks in exec;
 * activating a row runs elegir, which stores the branch in elegida_ and accepts. sucursales_ and
 * the list widget keep the same order, which is what turns a row number into a branch.
 */
#include "sales/FrmSelSucursal.h"
#include "shell/Controles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TFrmSelSucursal::TFrmSelSucursal(TContexto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("FrmSelSucursal"));
    setWindowTitle(QStringLiteral("Seleccionar Sucursal"));
    setModal(true);
    LstSucursales = new QListWidget(this);
    LstSucursales->setObjectName(QStringLiteral("LstSucursales"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(
        new QLabel(QStringLiteral("Da doble click sobre la sucursal a donde se irá el traspaso."), this));
    raiz->addWidget(LstSucursales);
    connect(LstSucursales, &QListWidget::itemActivated, this, [this] { elegir(); });
    setMinimumSize(320, 240);
    AgregarBotonCerrar(this);
}

std::optional<TSucursal> TFrmSelSucursal::Elegir() {
    // Forgets an earlier choice, so that closing without choosing returns nullopt.
    elegida_.reset();
    sucursales_ = Sucursales(ctx_);
    LstSucursales->clear();
    for (const TSucursal& s : sucursales_)
        LstSucursales->addItem(s.Sucursal);
    if (!sucursales_.empty())
        LstSucursales->setCurrentRow(0);
    exec();
    return elegida_;
}

void TFrmSelSucursal::elegir() {
    const int fila = LstSucursales->currentRow();
    // With no current row the number is -1 and the window stays open.
    if (fila < 0 || fila >= static_cast<int>(sucursales_.size()))
        return;
    elegida_ = sucursales_[static_cast<size_t>(fila)];
    accept();
}
