/*
 * Shows the vouchers of past deliveries, with the lines of the current one below, and prints a
 * voucher again. Filtering, by note or by period, ends in cargar, which fills the upper grid and
 * makes its first row current; each change of current row makes renglones read the lower grid. One
 * window is shared and reused through HistorialEntregas, and the caller runs FormActivate before
 * showing it.
 */
#include "cash/FrmHistorialEntregas.h"

#include "cash/EntregaMercancia.h"
#include "cash/FrmEntregaMercancia.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

using C = TModeloFilas::Columna;

// A QPointer turns null when the parent window destroys the dialog, so the next request makes a
// new one and does not return a dangling pointer.
QPointer<TFrmHistorialEntregas> FrmHistorialEntregas;

// `principal` and `parent` count only when the window is made; later calls return the existing one
// with its filter and list as they were left.
TFrmHistorialEntregas* HistorialEntregas(TContexto& principal, QWidget* parent) {
    if (!FrmHistorialEntregas)
        FrmHistorialEntregas = new TFrmHistorialEntregas(principal, parent);
    return FrmHistorialEntregas;
}

namespace {

// What the window lists when it is made.
constexpr int kDiasInicialesEntregas = 30;

} // namespace

TFrmHistorialEntregas::TFrmHistorialEntregas(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmHistorialEntregas"));
    setWindowTitle(QStringLiteral("Historial de Entregas"));
    TxtNota = Nombrado<QLineEdit>("TxtNota", this);
    TxtNota->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), TxtNota));
    connect(TxtNota, &QLineEdit::returnPressed, this, &TFrmHistorialEntregas::BtnFiltrarClick);
    CmbMostrar = Nombrado<QComboBox>("CmbMostrar", this);
    LlenaPeriodos(CmbMostrar, false);
    BtnFiltrar = BotonSinDefecto("BtnFiltrar", QStringLiteral("Filtrar"), this);
    connect(BtnFiltrar, &QPushButton::clicked, this, &TFrmHistorialEntregas::BtnFiltrarClick);
    BtnReimprimir = BotonSinDefecto("BtnReimprimir", QStringLiteral("&Reimprimir"), this);
    connect(BtnReimprimir, &QPushButton::clicked, this, &TFrmHistorialEntregas::BtnReimprimirClick);

    QComprobantes = new TModeloFilas({C{QStringLiteral("Id")}, C{QStringLiteral("Nota")},
                                      C{QStringLiteral("Fecha"), {}, TModeloFilas::Formato::FechaHora}},
                                     this);
    QRenglones = new TModeloFilas(
        {C{QStringLiteral("Id")}, C{QStringLiteral("Saldo")}, C{QStringLiteral("KardexId")},
         C{QStringLiteral("Cantidad")}, C{QStringLiteral("Producto")},
         C{QStringLiteral("Fecha"), {}, TModeloFilas::Formato::FechaHora}, C{QStringLiteral("Usuario")},
         C{QStringLiteral("IdProd")}, C{QStringLiteral("Cliente")}},
        this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QComprobantes);
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", QRenglones);
    for (QTableView* g : {DBGrid1, DBGrid2})
        g->horizontalHeader()->setStretchLastSection(true);
    // Connected before the first load, so making a row current there already reads its lines.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { renglones(); });

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Nota:"), this));
    filtros->addWidget(TxtNota);
    filtros->addWidget(new QLabel(QStringLiteral("Mostrar:"), this));
    filtros->addWidget(CmbMostrar);
    filtros->addWidget(BtnFiltrar);
    filtros->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnReimprimir);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(filtros);
    lay->addWidget(DBGrid1, 1);
    lay->addWidget(DBGrid2, 1);
    lay->addLayout(botones);
    AgregarBotonCerrar(this);
    ColorearEnfoques(this);
    resize(760, 560);

    cargar(std::nullopt, kDiasInicialesEntregas);
    // Connected once the first list is made: choosing a period lists it at once.
    connect(CmbMostrar, &QComboBox::currentIndexChanged, this, [this] {
        // A note left in the box would win over the period in BtnFiltrarClick, so it is cleared
        // first.
        TxtNota->clear();
        BtnFiltrarClick();
    });
}

void TFrmHistorialEntregas::FormActivate() {
    BtnReimprimir->setEnabled(principal_.Activado(ModReimprimirEntregas));
}

void TFrmHistorialEntregas::BtnFiltrarClick() {
    const QString nota = TxtNota->text().trimmed();
    if (!nota.isEmpty()) {
        // A note number sets the period aside, so old vouchers are found too. Text that cannot be
        // read as an integer is looked up as note 0.
        cargar(LeeEnteroCaja(nota).value_or(0), std::nullopt);
        return;
    }
    cargar(std::nullopt, DiasPeriodo(CmbMostrar));
}

void TFrmHistorialEntregas::cargar(std::optional<int> nota, std::optional<int> dias) {
    AvisarFallaEntrega([&] { TEntregaMercancia(principal_).CargarComprobantes(*QComprobantes, nota, dias); });
    // An empty list has no row to make current, so the index is set only when there is one.
    if (QComprobantes->rowCount() > 0)
        DBGrid1->setCurrentIndex(QComprobantes->index(0, 0));
    // With no vouchers found no row change is signalled, so this call is what clears the lines of
    // the voucher shown before.
    renglones();
}

void TFrmHistorialEntregas::renglones() {
    const QModelIndex i = DBGrid1->currentIndex();
    // Cleared before the read, so a failure or a missing current row leaves no lines of another
    // voucher on screen.
    QRenglones->Vaciar();
    if (!i.isValid())
        return;
    AvisarFallaEntrega([&] {
        TEntregaMercancia(principal_)
            .CargarRenglones(*QRenglones, QComprobantes->valor(i.row(), QStringLiteral("Id")).toInt());
    });
}

void TFrmHistorialEntregas::BtnReimprimirClick() {
    const QModelIndex i = DBGrid1->currentIndex();
    // A disabled button emits no click, so the second test matters when the method is called
    // directly: the module that governs the button governs the printing too.
    if (!i.isValid() || !BtnReimprimir->isEnabled())
        return;
    AvisarFallaEntrega([&] {
        TEntregaMercancia(principal_)
            .ImprimirComprobante(QComprobantes->valor(i.row(), QStringLiteral("Id")).toInt());
    });
}
