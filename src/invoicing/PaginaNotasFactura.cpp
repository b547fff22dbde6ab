#include "invoicing/PaginaNotasFactura.h"

#include "invoicing/CatalogosFactura.h"
#include "shell/ListasVentana.h"
#include "ui_PaginaNotasFactura.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace {

void llenaClaves(QComboBox* c, const TListaClaves& lista) {
    for (const TOpcionClave& o : lista)
        c->addItem(o.Texto, o.Clave);
}

} // namespace

TPaginaNotasFactura::TPaginaNotasFactura(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::PaginaNotasFactura>()) {
    ui_->setupUi(this);
    TxtNota = ui_->TxtNota;
    TxtCliente = ui_->TxtCliente;
    txtnocliente = ui_->txtnocliente;
    TxtComentarios = ui_->TxtComentarios;
    TxtRetencionIVA = ui_->TxtRetencionIVA;
    TxtRetencionISR = ui_->TxtRetencionISR;
    Edit1 = ui_->Edit1;
    FechaNotasDe = ui_->FechaNotasDe;
    FechaNotasA = ui_->FechaNotasA;
    FechaFac = ui_->FechaFac;
    FechaFacturasDe = ui_->FechaFacturasDe;
    FechaFacturasA = ui_->FechaFacturasA;
    CmbUsuarios = ui_->CmbUsuarios;
    CmbMetodosPAgo = ui_->CmbMetodosPAgo;
    CmbCondiciones = ui_->CmbCondiciones;
    CmbPeriodicidad = ui_->CmbPeriodicidad;
    CmbMeses = ui_->CmbMeses;
    CmbUsoCFDI = ui_->CmbUsoCFDI;
    CmbDias = ui_->CmbDias;
    Sano = ui_->Sano;
    chkcontado = ui_->chkcontado;
    chkcredito = ui_->chkcredito;
    ChkTodo = ui_->ChkTodo;
    ChkParcialidades = ui_->ChkParcialidades;
    ChkRetencion = ui_->ChkRetencion;
    ChkRetencionISR = ui_->ChkRetencionISR;
    ChkNoDesglosar = ui_->ChkNoDesglosar;
    ChkNoIEPS = ui_->ChkNoIEPS;
    ChkGlobal = ui_->ChkGlobal;
    ChkDesglosar = ui_->ChkDesglosar;
    ChkNotas = ui_->ChkNotas;
    LstNotas = ui_->LstNotas;
    LstFacturas = ui_->LstFacturas;
    lblnombre = ui_->lblnombre;
    lbldireccion = ui_->lbldireccion;
    BtnAgregarNotas = ui_->BtnAgregarNotas;
    BtnLimpiar = ui_->BtnLimpiar;
    Button1 = ui_->Button1;
    BtnIne = ui_->BtnIne;
    BtnBuscarNotas = ui_->BtnBuscarNotas;
    BtnAgregarNota = ui_->BtnAgregarNota;
    BtnFiltrarNotas = ui_->BtnFiltrarNotas;
    BtnReiniciarNotas = ui_->BtnReiniciarNotas;
    BtnFiltrarFacturas = ui_->BtnFiltrarFacturas;
    BtnReiniciarFacturas = ui_->BtnReiniciarFacturas;
    pbf2 = ui_->pbf2;
    PBf = ui_->PBf;
    // Each entry keeps the payment as the notes store it; "Todos" keeps none.
    CmbMetodosPAgo->addItem(QStringLiteral("Todos"), QString());
    for (const QString& m : {QStringLiteral("01-Efectivo"), QStringLiteral("28-Tarjeta de Débito"),
                             QStringLiteral("04-Tarjeta de Crédito"), QStringLiteral("02-Cheque Nominativo"),
                             QStringLiteral("03-Transferencia electrónica de fondos"),
                             QStringLiteral("99-Por Definir"), QStringLiteral("NA")})
        CmbMetodosPAgo->addItem(m, m);
    llenaClaves(CmbPeriodicidad, PeriodicidadesGlobal());
    CmbPeriodicidad->setCurrentIndex(3);
    llenaClaves(CmbMeses, MesesGlobal());
    llenaClaves(CmbUsoCFDI, UsosCFDIFactura());
    CmbUsoCFDI->setCurrentIndex(-1);
    LlenaPeriodos(CmbDias);
    // A catalogue's longest entry must not widen the form past a 1024-pixel screen: the box keeps
    // a fixed share of the column and its list opens as wide as its entries.
    for (QComboBox* c : {CmbUsoCFDI, CmbMetodosPAgo}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) +
                                   c->view()->verticalScrollBar()->sizeHint().width());
    }
}

TPaginaNotasFactura::~TPaginaNotasFactura() = default;
