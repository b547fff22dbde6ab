/*
 * Keeps purchase captures under a name and brings them back into the purchase window, in one
 * dialog with two modes. Preparar chooses between saving and opening and fills the list, so it has
 * to run before the dialog is of use. Saving takes the purchase from the parent window and stores
 * it under the typed name; opening hands the selected capture back to that window. Both close the
 * dialog through accept() once their work has succeeded.
 */
#include "purchasing/FrmComprasGuardadas.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/FrmCompras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmComprasGuardadas::TFrmComprasGuardadas(TContexto& principal, TFrmCompras* padre)
    : QDialog(padre), Padre(padre), principal_(principal) {
    setObjectName(QStringLiteral("FrmComprasGuardadas"));
    setWindowTitle(QStringLiteral("Compras Guardadas"));
    auto* raiz = new QVBoxLayout(this);
    PnGuardar = Nombrado<QWidget>("PnGuardar", this);
    auto* g = new QHBoxLayout(PnGuardar);
    g->addWidget(new QLabel(QStringLiteral("Nombre:"), PnGuardar));
    TxtNombre = Nombrado<QLineEdit>("TxtNombre", PnGuardar);
    g->addWidget(TxtNombre, 1);
    BtnGuardar = BotonSinDefecto("BtnGuardar", QStringLiteral("Guardar"), PnGuardar);
    g->addWidget(BtnGuardar);
    raiz->addWidget(PnGuardar);
    Grid = Nombrado<QTableWidget>("Grid", this, 0, 3);
    Grid->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre"), QStringLiteral("Proveedor"), QStringLiteral("Fecha")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(Grid, 1);
    PnAbrir = Nombrado<QWidget>("PnAbrir", this);
    auto* a = new QHBoxLayout(PnAbrir);
    a->addStretch();
    BtnAbrir = BotonSinDefecto("BtnAbrir", QStringLiteral("Abr&ir"), PnAbrir);
    a->addWidget(BtnAbrir);
    raiz->addWidget(PnAbrir);
    Pb = Nombrado<QProgressBar>("Pb", this);
    raiz->addWidget(Pb);
    resize(600, 400);
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmComprasGuardadas::BtnGuardarClick);
    connect(TxtNombre, &QLineEdit::returnPressed, this, &TFrmComprasGuardadas::BtnGuardarClick);
    connect(BtnAbrir, &QPushButton::clicked, this, &TFrmComprasGuardadas::BtnAbrirClick);
    // The signal's row and column are dropped: the slot reads the grid's current row, which the
    // double click has already set.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TFrmComprasGuardadas::BtnAbrirClick);
    AgregarBotonCerrar(this);
}

void TFrmComprasGuardadas::Preparar(bool guardar) {
    PnGuardar->setVisible(guardar);
    PnAbrir->setVisible(!guardar);
    leerLista();
}

// Row i of the grid stands for entry i of lista_, and BtnAbrirClick relies on that to find the Id.
// Sorting or filtering the grid on its own would load the wrong purchase.
void TFrmComprasGuardadas::leerLista() {
    ConMensajeDeError([this] {
        // Assigned before the grid is touched: if the query throws, the old list and the old rows
        // stay in step.
        lista_ = TComprasGuardadas::Lista(principal_);
        Grid->setRowCount(static_cast<int>(lista_.size()));
        for (int i = 0; i < lista_.size(); ++i) {
            const auto& r = lista_.at(i);
            Grid->setItem(i, 0, new QTableWidgetItem(r.Nombre));
            Grid->setItem(i, 1, new QTableWidgetItem(r.Proveedor));
            Grid->setItem(i, 2, new QTableWidgetItem(r.Fecha.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
        }
        // With an empty list no row is selected, and BtnAbrirClick then returns without asking
        // anything.
        if (!lista_.isEmpty())
            Grid->selectRow(0);
    });
}

void TFrmComprasGuardadas::BtnGuardarClick() {
    if (!Padre)
        return;
    const QString nombre = TxtNombre->text();
    ConMensajeDeError([&] {
        // Empty when the name is new. Otherwise it holds the number of the existing capture, which
        // goes on to Guardar after the user agrees to overwrite.
        const std::optional<int> anterior = TComprasGuardadas::Buscar(principal_, nombre);
        if (anterior &&
            !platform::ui::dialogs().ask(QStringLiteral("La compra ya existe, desea sobreescribirla?"))) {
            TxtNombre->setFocus();
            TxtNombre->selectAll();
            // Leaves only the lambda, before Guardar and accept(), so the dialog stays open with
            // the name selected for retyping.
            return;
        }
        // CompraActual rather than the Compra field, because it first reads the header boxes into
        // the purchase.
        TComprasGuardadas::Guardar(principal_, nombre, Padre->CompraActual(), anterior);
        platform::ui::dialogs().message(QStringLiteral("La compra ha sido guardada correctamente, gracias!"));
        accept();
    });
}

void TFrmComprasGuardadas::BtnAbrirClick() {
    const int fila = Grid->currentRow();
    if (!Padre || fila < 0 || fila >= lista_.size())
        return;
    if (!platform::ui::dialogs().ask(QStringLiteral(
            "Estas seguro de querer cargar la compra seleccionada?, esto reemplazará la captura actual.")))
        return;
    ConMensajeDeError([&] {
        TCapturaCompra captura(principal_, Padre->Compra);
        // The callback completes a loaded line from the product found by its code: barcode,
        // supplier code and product data. When no product is found, the line stays as it was
        // loaded.
        const auto cargada =
            TComprasGuardadas::Cargar(principal_, lista_.at(fila).Id, [&captura](TLineaCompra& l) {
                if (const auto p = captura.Producto(l.Codigo)) {
                    l.CodigoDeBarras = p->CodigoDeBarras;
                    l.CodigoProveedor = p->CodigoProveedor;
                    l.Datos = p->Datos;
                }
            });
        // Reached only after Cargar has returned, so a load that throws replaces nothing here and
        // leaves the dialog open.
        Padre->CargarGuardada(cargada);
        accept();
    });
}
