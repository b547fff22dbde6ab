/*
 * Edits the branch names in a one-column catalogue grid, with Empresas reading, saving and
 * deleting them. The saving function goes to the base form's constructor, and the reading one to
 * Abrir once the window is set up.
 */
#include "admin/FrmSucursales.h"

#include "admin/Empresas.h"

TFrmSucursales::TFrmSucursales(TContexto& p)
    : TFrmCatalogo(p, {{QStringLiteral("Sucursal"), QStringLiteral("Sucursal"), 930, 255}},
                   [&p](const QVariantMap& fila) -> qint64 {
                       return Empresas::GuardarSucursal(p, fila.value(QStringLiteral("id")).toInt(),
                                                        fila.value(QStringLiteral("sucursal")).toString());
                   }) {
    setObjectName(QStringLiteral("FrmSucursales"));
    setWindowTitle(QStringLiteral("Configuración Sucursales"));
    setMinimumSize(560, 420);
    Abrir([this] { return Empresas::FilasSucursales(principal); }, false);
}

void TFrmSucursales::AcBorrarExecute() {
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer eliminar la sucursal?"), {}, {}, [this](qint64 id) {
             // The grid's qint64 id is narrowed to int here; true is reached once the deletion has
             // returned without throwing.
             Empresas::BorrarSucursal(principal, int(id));
             return true;
         }});
}
