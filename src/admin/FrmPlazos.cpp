/*
 * Edits the instalment plans in a catalogue grid with name, months, interest and down payment.
 * Reading, saving and deleting are handed to ConfPequenas through the functions given to the base
 * form and the grid. Unlike a form that picks out single fields, this one passes the whole edited
 * row to GuardarPlazo.
 */
#include "admin/FrmPlazos.h"

#include "admin/ConfPequenas.h"

#include <QAction>

TFrmPlazos::TFrmPlazos(TContexto& p)
    : TFrmCatalogo(p,
                   {{QStringLiteral("Nombre"), QStringLiteral("Nombre Plazo"), 300, 255},
                    {QStringLiteral("Meses"), QStringLiteral("Cantidad de Meses"), 150, 0},
                    {QStringLiteral("Intereses"), QStringLiteral("Intereses (%)"), 150, 20},
                    {QStringLiteral("Enganche"), QStringLiteral("Enganche (%)"), 0, 20}},
                   [&p](const QVariantMap& fila) { return ConfPequenas::GuardarPlazo(p, fila); }) {
    setObjectName(QStringLiteral("FrmPlazos"));
    setWindowTitle(QStringLiteral("Catálogo de Plazos"));
    setMinimumSize(760, 420);
    // The base form's buttons get captions and object names of their own, so a lookup by object
    // name must use AcAgregarPlazo and AcBorrarPlazo.
    AcAgregar->setText(QStringLiteral("Agregar Plazo"));
    AcAgregar->setObjectName(QStringLiteral("AcAgregarPlazo"));
    AcBorrar->setText(QStringLiteral("Borrar Plazo"));
    AcBorrar->setObjectName(QStringLiteral("AcBorrarPlazo"));
    Abrir([this] { return ConfPequenas::FilasPlazos(principal); }, false);
}

void TFrmPlazos::AcBorrarExecute() {
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer borrar este plazo?"), {}, {}, [this](qint64 id) {
             ConfPequenas::BorrarPlazo(principal, id);
             return true;
         }});
}
