/*
 * Sets up a supplier catalogue on top of the generic catalogue window: it supplies the columns and
 * the save function, and adds a name search and a context menu. Rows come from
 * TProveedores::Filas, both at opening and on a search, and go back through TProveedores::Guardar.
 * Adding goes straight to the grid, while deleting first passes the checks in AcBorrarExecute.
 */
#include "purchasing/FrmProveedores.h"

#include "platform/ui/Dialogs.h"
#include "purchasing/Proveedores.h"
#include "shell/Contexto.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TFrmProveedores> FrmProveedores;

namespace {

// The order counts: the constructor shares out the widths by position, with 0 for the name and 2,
// 8 and 9 for the three phone columns. Inserting a column means adjusting those numbers.
QList<TColumnaCatalogo> columnas() {
    return {{QStringLiteral("Nombre"), QStringLiteral("Nombre"), 200, 250},
            {QStringLiteral("Dias_Credito"), QStringLiteral("Dias De Crédito"), 90, 0},
            {QStringLiteral("Telefono"), QStringLiteral("Telefono"), 100, 50},
            {QStringLiteral("Correo"), QStringLiteral("Correo"), 150, 50},
            {QStringLiteral("Direccion"), QStringLiteral("Direccion"), 200, 255},
            {QStringLiteral("Estado"), QStringLiteral("Estado"), 100, 50},
            {QStringLiteral("Ciudad"), QStringLiteral("Ciudad"), 100, 50},
            {QStringLiteral("Contacto_Nombre"), QStringLiteral("Contacto_Nombre"), 150, 250},
            {QStringLiteral("Contacto_Telefono"), QStringLiteral("Contacto_Telefono"), 110, 50},
            {QStringLiteral("Contacto_Celular"), QStringLiteral("Contacto_Celular"), 0, 50}};
}

} // namespace

// The save function keeps a reference to the context, so the context must outlive the window.
TFrmProveedores::TFrmProveedores(TContexto& p)
    : TFrmCatalogo(p, columnas(), [&p](const QVariantMap& fila) { return TProveedores::Guardar(p, fila); }) {
    setObjectName(QStringLiteral("FrmProveedores"));
    setWindowTitle(QStringLiteral("Catálogo de Proveedores"));
    setMinimumSize(900, 500);

    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Nombre"), this));
    TxtNombre = new QLineEdit(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    busqueda->addWidget(TxtNombre, 1);
    AcBuscar = new QAction(QStringLiteral("Buscar"), this);
    AcBuscar->setObjectName(QStringLiteral("AcBuscar"));
    connect(AcBuscar, &QAction::triggered, this, &TFrmProveedores::AcBuscarExecute);
    auto* buscar = new QToolButton(this);
    buscar->setDefaultAction(AcBuscar);
    busqueda->addWidget(buscar);
    // The search row goes in as the second item of the base window's layout. The cast is
    // unchecked, so that layout has to remain a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, busqueda);
    connect(TxtNombre, &QLineEdit::returnPressed, this, &TFrmProveedores::AcBuscarExecute);

    // The name gives way; the phone numbers read whole.
    RepartirAncho(DBGrid1, 0, {2, 8, 9});
    // With this policy the grid's own actions form its context menu, which is why they are added
    // to DBGrid1 and not to the window.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    AgregarProveedor1 = new QAction(QStringLiteral("Agregar Proveedor"), DBGrid1);
    AgregarProveedor1->setObjectName(QStringLiteral("AgregarProveedor1"));
    connect(AgregarProveedor1, &QAction::triggered, DBGrid1, &TRejillaCatalogo::Agregar);
    BorrarProveedor1 = new QAction(QStringLiteral("Borrar Proveedor"), DBGrid1);
    BorrarProveedor1->setObjectName(QStringLiteral("BorrarProveedor1"));
    connect(BorrarProveedor1, &QAction::triggered, this, &TFrmProveedores::AcBorrarExecute);
    DBGrid1->addActions({AgregarProveedor1, BorrarProveedor1});
    DBGrid1->Cargar([&p] { return TProveedores::Filas(p, {}); });
    Mostrar(true);
}

// Reached from the button and from Enter in the name box alike.
void TFrmProveedores::AcBuscarExecute() {
    const QString nombre = TxtNombre->text();
    ConMensajeDeError([&] { DBGrid1->Cargar([&] { return TProveedores::Filas(principal, nombre); }); });
}

// Open accounts are reported here only when the supplier has no products. With products assigned,
// the deletion goes on to BorrarFilaActual, which receives the product check and its own refusal
// text. An Id of 0, as an empty value gives, skips the accounts check.
void TFrmProveedores::AcBorrarExecute() {
    if (!DBGrid1->HayFila())
        return;
    const qint64 Id = DBGrid1->Valor(QStringLiteral("Id")).toLongLong();
    // A supplier still owed money keeps its row: its payables would point at nobody.
    if (Id != 0 && TProveedores::ConCuentasAbiertas(principal, Id) &&
        !TProveedores::ConProductos(principal, Id)) {
        platform::ui::dialogs().message(
            QStringLiteral("No se puede eliminar un proveedor con cuentas por pagar pendientes. Gracias!"));
        return;
    }
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Quieres borrar el proveedor?"),
         QStringLiteral("No se puede eliminar un proveedor con productos asignados. Gracias!"),
         [this](qint64 id) { return TProveedores::ConProductos(principal, id); },
         [this](qint64 id) { return TProveedores::Borrar(principal, id); }});
}
