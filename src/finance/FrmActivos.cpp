/*
 * Shows the fixed assets in a grid and lets the user add, modify or delete them. The constructor
 * builds actions, model and grid in that order, because the grid takes both the model and the side
 * panel, and then loads the rows with Leer. Adding and modifying go through the shared editor
 * FrmModActivos, which receives Leer as its callback, while deleting calls TPasivos directly and
 * reloads.
 */
#include "finance/FrmActivos.h"

#include "finance/FrmModActivos.h"
#include "finance/ListaFinanzas.h"
#include "finance/Pasivos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/RejillaFilas.h"

#include <QAction>

TFrmActivos::TFrmActivos(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmActivos"));
    setWindowTitle(QStringLiteral("Catálogo de Activos"));
    setMinimumSize(800, 420);
    const TAccionesLista acciones = CrearAccionesLista(
        this, [this] { AcAgregarExecute(); }, [this] { AcModificarExecute(); },
        [this] { AcBorrarExecute(); });
    AcAgregar = acciones.AcAgregar;
    AcModificar = acciones.AcModificar;
    AcBorrar = acciones.AcBorrar;
    PanelLateral = acciones.panel;
    // Each entry pairs a field of the rows with its heading, so the field names must match those
    // FilasActivos returns.
    QActivos = new TModeloFinanzas(
        {{QStringLiteral("Id"), QStringLiteral("Id")},
         {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
         {QStringLiteral("Precio"), QStringLiteral("Precio"), TModeloFilas::Formato::Moneda},
         {QStringLiteral("TiempoVida"), QStringLiteral("Tiempo de Vida en Meses")},
         {QStringLiteral("PrecioReVenta"), QStringLiteral("Precio de Re-Venta"),
          TModeloFilas::Formato::Moneda},
         {QStringLiteral("Fecha"), QStringLiteral("Fecha de Adquisición")}},
        {QStringLiteral("Fecha")}, this);
    DBGrid1 = new TRejillaFinanzas(QActivos, PanelLateral, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The asset's name gives way to its figures and date.
    RepartirAncho(DBGrid1, 1, {0});
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrmActivos::AcModificarExecute);
    DisponerLista(this, acciones, DBGrid1);
    Leer();
    Mostrar(true);
}

void TFrmActivos::Leer() {
    Intentar([this] { QActivos->Cargar([this] { return TPasivos::FilasActivos(principal); }); });
}

void TFrmActivos::AcAgregarExecute() {
    if (!FrmModActivos)
        return;
    // The editor is shared, so the callback is set again before each opening to point at this
    // window.
    FrmModActivos->Padre = [this] { Leer(); };
    FrmModActivos->Nuevo();
    FrmModActivos->exec();
}

void TFrmActivos::AcModificarExecute() {
    // An Id of 0 or less means there is no row to edit.
    if (!FrmModActivos || DBGrid1->IdActual() <= 0)
        return;
    FrmModActivos->Padre = [this] { Leer(); };
    // The editor opens only if it could load the asset.
    if (FrmModActivos->Modificar(DBGrid1->IdActual()))
        FrmModActivos->exec();
}

void TFrmActivos::AcBorrarExecute() {
    // The Id is taken before the question, so the row deleted is the one the user was asked about.
    const qint64 id = DBGrid1->IdActual();
    if (id <= 0 ||
        !platform::ui::dialogs().ask(QStringLiteral("¿Borrar el activo: %1?")
                                         .arg(platform::db::text(DBGrid1->Valor(QStringLiteral("Nombre"))))))
        return;
    Intentar([&] { TPasivos::BorrarActivo(principal, id); });
    // Reloads even when the deletion failed, so the grid shows what is really stored.
    Leer();
}
