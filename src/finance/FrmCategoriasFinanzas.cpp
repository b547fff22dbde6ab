/*
 * Lists the finance categories in an editable grid and lets the user add, edit and delete them.
 * The grid is given the functions that save, load and delete, which all go through
 * TMovimientosFinanzas, so this dialog holds no category data of its own. Rows are read each time
 * the dialog is shown, not in the constructor.
 */
#include "finance/FrmCategoriasFinanzas.h"

#include "finance/MovimientosFinanzas.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// A QPointer, so it reads as null once the dialog is destroyed.
QPointer<TFrmCategoriasFinanzas> FrmCategoriasFinanzas;

TFrmCategoriasFinanzas::TFrmCategoriasFinanzas(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCategoriasFinanzas"));
    setWindowTitle(QStringLiteral("Categorias Finanzas"));
    setMinimumSize(360, 400);
    DBGrid1 = new TRejillaCatalogo(
        {{QStringLiteral("Categoria"), QStringLiteral("Categoría"), 0, 50}},
        [&principal](const QVariantMap& fila) {
            return TMovimientosFinanzas::GuardarCategoria(principal, fila);
        },
        this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    BtnAgregar = new QPushButton(QStringLiteral("Agregar"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnBorrar = new QPushButton(QStringLiteral("Borrar"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    // Otherwise Enter could press an auto-default button of the QDialog, while here it belongs to
    // the grid, where it saves the row.
    for (QPushButton* b : {BtnAgregar, BtnBorrar})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAgregar);
    botones->addWidget(BtnBorrar);
    botones->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(botones);
    lay->addWidget(DBGrid1, 1);
    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmCategoriasFinanzas::BtnAgregarClick);
    connect(BtnBorrar, &QPushButton::clicked, this, &TFrmCategoriasFinanzas::BtnBorrarClick);
    AgregarBotonCerrar(this);
}

void TFrmCategoriasFinanzas::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    Leer();
}

void TFrmCategoriasFinanzas::Leer() {
    ConMensajeDeError(
        [this] { DBGrid1->Cargar([this] { return TMovimientosFinanzas::FilasCategorias(principal_); }); });
}

void TFrmCategoriasFinanzas::BtnAgregarClick() {
    DBGrid1->Agregar();
}

// Does nothing without a current row. Otherwise the grid gets the question to put and the function
// that deletes by Id.
void TFrmCategoriasFinanzas::BtnBorrarClick() {
    if (!DBGrid1->HayFila())
        return;
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("¿Estas seguro de querer borrar la categoría?"), {}, {}, [this](qint64 id) {
             return TMovimientosFinanzas::BorrarCategoria(principal_, id);
         }});
}
