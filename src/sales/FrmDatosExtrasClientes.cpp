/*
 * Edits one customer's extra data as rows of a two-column grid, saved one row at a time. Cargar
 * sets the customer and fills the grid, and must come before any save because BtnGuardarClick
 * stores under Cliente. Each row carries its stored Id in the first cell, which tells a saved line
 * from one that exists only on screen. Saving and deleting both act on the grid's current row.
 */
#include "sales/FrmDatosExtrasClientes.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "sales/DatosExtras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<TFrmDatosExtrasClientes> FrmDatosExtrasClientes;

namespace {
// The stored Id of a line rides on its first cell; 0 until it is posted.
constexpr int kId = Qt::UserRole;
} // namespace

TFrmDatosExtrasClientes::TFrmDatosExtrasClientes(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmDatosExtrasClientes"));
    setWindowTitle(QStringLiteral("Datos Extras de Clientes"));
    auto* raiz = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    BtnAgregar = new QPushButton(QStringLiteral("Agregar Dato"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnBorrar = new QPushButton(QStringLiteral("Borrar Dato"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    BtnGuardar = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    // Auto-default is turned off so that Enter in the dialog does not click one of these buttons;
    // the event filter on the grid gives that key its own meaning.
    for (QPushButton* b : {BtnAgregar, BtnBorrar, BtnGuardar}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();
    raiz->addLayout(botones);
    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("Información")});
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(0, 200);
    Grid->setMinimumWidth(500);
    Grid->installEventFilter(this);
    raiz->addWidget(Grid);
    connect(BtnAgregar, &QPushButton::clicked, this, [this] { BtnAgregarClick(); });
    connect(BtnGuardar, &QPushButton::clicked, this, [this] { BtnGuardarClick(); });
    connect(BtnBorrar, &QPushButton::clicked, this, [this] { BtnBorrarClick(); });
    AgregarBotonCerrar(this);
}

void TFrmDatosExtrasClientes::Cargar(int cliente, const QString& nombre) {
    Cliente = cliente;
    setWindowTitle(QStringLiteral("Datos Extras - ") + nombre);
    const QList<TDatoExtraCliente> datos = DatosExtrasCliente(principal_, cliente);
    // The window can be loaded again for another customer, so the previous rows go before the new
    // ones are added.
    Grid->setRowCount(0);
    for (const TDatoExtraCliente& d : datos) {
        const int fila = Grid->rowCount();
        Grid->insertRow(fila);
        auto* campo = new QTableWidgetItem(d.Campo);
        campo->setData(kId, d.Id);
        Grid->setItem(fila, 0, campo);
        Grid->setItem(fila, 1, new QTableWidgetItem(d.Dato));
    }
}

void TFrmDatosExtrasClientes::Mostrar(int cliente, const QString& nombre) {
    Cargar(cliente, nombre);
    exec();
}

void TFrmDatosExtrasClientes::BtnAgregarClick() {
    const int fila = Grid->rowCount();
    Grid->insertRow(fila);
    auto* campo = new QTableWidgetItem;
    // Id 0 marks the line as not stored yet. Nothing is written until it is saved, so an added
    // line that is never saved is lost at the next Cargar.
    campo->setData(kId, 0);
    Grid->setItem(fila, 0, campo);
    Grid->setItem(fila, 1, new QTableWidgetItem);
    Grid->setCurrentCell(fila, 0);
    Grid->setFocus();
}

// Saves the current row only; edits in other rows stay on screen until each of them is made
// current and saved.
void TFrmDatosExtrasClientes::BtnGuardarClick() {
    const int fila = Grid->currentRow();
    if (fila < 0)
        return;
    QTableWidgetItem* campo = Grid->item(fila, 0);
    QTableWidgetItem* dato = Grid->item(fila, 1);
    // The Id cell must exist, as both places that insert rows create it. The second cell may be
    // null and then counts as empty text.
    TDatoExtraCliente d{campo->data(kId).toLongLong(), campo->text(), dato ? dato->text() : QString()};
    try {
        GuardarDatoExtraCliente(principal_, Cliente, d);
        // Copies the Id back from d after the save. If a stored line kept 0 here, BtnBorrarClick
        // would take it off the grid without deleting its record.
        campo->setData(kId, d.Id);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("DatosExtrasClientes"), QString::fromUtf8(e.what()));
    }
}

void TFrmDatosExtrasClientes::BtnBorrarClick() {
    const int fila = Grid->currentRow();
    // The row is tested first, so the question is not asked when no line is current.
    if (fila < 0 ||
        !platform::ui::dialogs().ask(QStringLiteral("¿Estas seguro de querer borrar el dato seleccionado?")))
        return;
    const qint64 id = Grid->item(fila, 0)->data(kId).toLongLong();
    try {
        // A line with Id 0 has no record to delete and just leaves the grid. For a stored line the
        // record goes first, so when the deletion throws, the row stays visible.
        if (id != 0)
            BorrarDatoExtraCliente(principal_, id);
        Grid->removeRow(fila);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("DatosExtrasClientes"), QString::fromUtf8(e.what()));
    }
}

// Enter, on the main keys or the keypad, saves the current row while the grid has the focus.
// Returning true ends the key's handling there, so neither the grid nor the dialog acts on it as
// well.
bool TFrmDatosExtrasClientes::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == Grid && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BtnGuardarClick();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}
