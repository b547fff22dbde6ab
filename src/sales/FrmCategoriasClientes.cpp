/*
 * Puts the customer categories in an editable grid with buttons to add and delete. The grid does
 * the editing and calls back into TClientes to store a changed row, to read the list and to delete
 * a category, so this window holds no data of its own. The list is read on the first showing that
 * succeeds, and later showings keep the rows.
 */
#include "sales/FrmCategoriasClientes.h"

#include "sales/Clientes.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmCategoriasClientes> FrmCategoriasClientes;

TFrmCategoriasClientes::TFrmCategoriasClientes(TContexto& p, QWidget* parent)
    : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmCategoriasClientes"));
    setWindowTitle(QStringLiteral("Categorías Clientes"));
    setMinimumSize(360, 320);
    auto* lay = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    BtnAgregar = new QPushButton(QStringLiteral("Agregar"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnAgregar->setAutoDefault(false);
    BtnBorrar = new QPushButton(QStringLiteral("Borrar"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    BtnBorrar->setAutoDefault(false);
    botones->addWidget(BtnAgregar);
    botones->addWidget(BtnBorrar);
    botones->addStretch();
    lay->addLayout(botones);
    DBGrid1 = new TRejillaCatalogo(
        {TColumnaCatalogo{QStringLiteral("nombre"), QStringLiteral("Nombre"), 0, 255}},
        [this](const QVariantMap& v) {
            // The row arrives as a map keyed by column name; its "id" goes along with the name so
            // that TClientes knows which category is meant.
            return TClientes(principal).GuardarCategoria(v.value(QStringLiteral("id")).toLongLong(),
                                                         v.value(QStringLiteral("nombre")).toString());
        },
        this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lay->addWidget(DBGrid1, 1);
    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmCategoriasClientes::Agregar);
    connect(BtnBorrar, &QPushButton::clicked, this, &TFrmCategoriasClientes::Borrar);
    AgregarBotonCerrar(this);
}

void TFrmCategoriasClientes::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    if (abierta_)
        return;
    // The flag is set after the load, inside the same call: if reading fails it stays false and
    // the next showing tries again.
    ConMensajeDeError([this] {
        DBGrid1->Cargar([this] { return TClientes::Categorias(principal); });
        abierta_ = true;
    });
}

void TFrmCategoriasClientes::Agregar() {
    DBGrid1->Agregar();
}

void TFrmCategoriasClientes::Borrar() {
    if (!DBGrid1->HayFila())
        return;
    // Bundles the question for the user with the action that deletes, and leaves it to the grid to
    // supply the row's id.
    TBorradoCatalogo b;
    b.pregunta = QStringLiteral("¿Estas seguro de querer borrar la categoría?");
    b.borrar = [this](qint64 id) {
        TClientes(principal).BorrarCategoria(id);
        return true;
    };
    ConMensajeDeError([this, &b] { DBGrid1->BorrarFilaActual(b); });
}
