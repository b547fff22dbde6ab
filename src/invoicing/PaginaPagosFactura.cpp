#include "invoicing/PaginaPagosFactura.h"

#include "shell/ListasVentana.h"
#include "shell/RejillaFilas.h"
#include "ui_PaginaPagosFactura.h"

TPaginaPagosFactura::TPaginaPagosFactura(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::PaginaPagosFactura>()) {
    ui_->setupUi(this);
    LstPagos = ui_->LstPagos;
    LstFacturasPagos = ui_->LstFacturasPagos;
    CmbMostarPAgos = ui_->CmbMostarPAgos;
    CmbMostrarPagosConFactura = ui_->CmbMostrarPagosConFactura;
    TxtNoclientePagos = ui_->TxtNoclientePagos;
    LblNombrePagos = ui_->LblNombrePagos;
    LblDireccionpagos = ui_->LblDireccionpagos;
    BtnGenerarPagos = ui_->BtnGenerarPagos;
    LlenaPeriodos(CmbMostarPAgos);
    LlenaPeriodos(CmbMostrarPagosConFactura);
    // The customer's name gives way; the payment's number and the invoice's folio read whole.
    RepartirAncho(LstPagos, 1, {0});
    RepartirAncho(LstFacturasPagos, 1, {0});
}

TPaginaPagosFactura::~TPaginaPagosFactura() = default;
