/*
 * Fills a catalogue grid with the product families and lets their name and percentage be edited.
 * The shared catalogue base gets the columns and a function that stores one row, and the
 * constructor then adds the context menu and opens the window with the query behind the list.
 * Deleting goes through the same grid, which receives the texts and the checks it needs.
 */
#include "products/FrmFamilias.h"

#include "products/Familias.h"

#include <QAction>

QPointer<TFrmFamilias> FrmFamilias;

TFrmFamilias::TFrmFamilias(TContexto& p)
    : TFrmCatalogo(p,
                   {{QStringLiteral("Nombre"), QStringLiteral("Nombre"), 300, 50},
                    {QStringLiteral("Porcentaje"), QStringLiteral("Porcentaje Ganancia Precio 1"), 0, 0}},
                   [&p](const QVariantMap& fila) {
                       // QVariantMap keys are case-sensitive, so these lowercase names cannot be
                       // swapped for the capitalised column names above. The percentage travels on
                       // as a QVariant, so an empty cell is not turned into 0 here.
                       return TFamilias::Guardar(p, fila.value(QStringLiteral("id")).toLongLong(),
                                                 fila.value(QStringLiteral("nombre")).toString(),
                                                 fila.value(QStringLiteral("porcentaje")));
                   }) {
    setObjectName(QStringLiteral("FrmFamilias"));
    setWindowTitle(QStringLiteral("Catálogo de Familias"));
    setMinimumSize(560, 420);
    // With this policy Qt builds the menu from the grid's own actions, so addActions below decides
    // what it holds and in which order.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    AgregarFamilia = new QAction(QStringLiteral("Agregar Familia"), DBGrid1);
    AgregarFamilia->setObjectName(QStringLiteral("AgregarFamilia"));
    connect(AgregarFamilia, &QAction::triggered, DBGrid1, &TRejillaCatalogo::Agregar);
    BorrarFamilia = new QAction(QStringLiteral("Borrar Familia"), DBGrid1);
    BorrarFamilia->setObjectName(QStringLiteral("BorrarFamilia"));
    connect(BorrarFamilia, &QAction::triggered, this, &TFrmFamilias::AcBorrarExecute);
    DBGrid1->addActions({AgregarFamilia, BorrarFamilia});
    Abrir([this] { return TFamilias::Filas(principal); }, false);
}

TFrmFamilias::~TFrmFamilias() {
    // Cleared in the destructor so that the flag falls however the window comes to be destroyed.
    principal.FamiliasOpen = false;
}

void TFrmFamilias::AcBorrarExecute() {
    // The grid gets the question, the refusal text and two functions on the row's Id: one tells
    // whether products still use the family, the other deletes it.
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("En verdad quieres borrar la familia??"),
         QStringLiteral("No se puede eliminar una familia con productos asignados. Gracias!"),
         [this](qint64 Id) { return TFamilias::ConProductos(principal, Id); },
         [this](qint64 Id) { return TFamilias::Borrar(principal, Id); }});
}
