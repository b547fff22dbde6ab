#include "products/FrmAlmacenes.h"

#include "platform/ui/Dialogs.h"
#include "products/Almacenes.h"
#include "products/TraspasosAlmacenes.h"

QPointer<TFrmAlmacenes> FrmAlmacenes;

namespace {

const QString kAvisoPosiciones =
    QString::fromUtf8("Cambió el orden de los almacenes por nombre: los permisos de traspaso de cada "
                      "almacén van por su posición, revisa los permisos de los usuarios.");

// Rights to transfer go by a warehouse's position by name: a change that moves one is told.
template <class F> auto vigilandoPosiciones(platform::db::Connection& cnn, F&& cambio) {
    const TListaIds antes = TAlmacenes::Lista(cnn);
    auto r = cambio();
    if (PosicionesCambian(antes, TAlmacenes::Lista(cnn)))
        platform::ui::dialogs().message(kAvisoPosiciones, platform::ui::Icon::Warning);
    return r;
}

} // namespace

TFrmAlmacenes::TFrmAlmacenes(TContexto& p)
    : TFrmCatalogo(p, {{QStringLiteral("Almacen"), QStringLiteral("Almacen"), 385, 255}},
                   [&p](const QVariantMap& fila) {
                       return vigilandoPosiciones(p.cnn, [&] {
                           return TAlmacenes::Guardar(p.cnn, fila.value(QStringLiteral("id")).toLongLong(),
                                                      fila.value(QStringLiteral("almacen")).toString());
                       });
                   }) {
    setObjectName(QStringLiteral("FrmAlmacenes"));
    setWindowTitle(QStringLiteral("Configuración Almacenes"));
    setMinimumSize(1000, 700);
    // Unordered: the warehouses keep the order the database gives.
    Abrir(TAlmacenes::Consulta(), true);
}

void TFrmAlmacenes::AcBorrarExecute() {
    if (!DBGrid1->HayFila())
        return;
    const QString nombre = DBGrid1->Valor(QStringLiteral("Almacen")).toString();
    if (nombre.isEmpty())
        return;
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer eliminar el almacen: ") + nombre + QStringLiteral("?"),
         QStringLiteral("No puedes eliminar este almacen, ya que tiene productos asignados. Gracias!"),
         [this](qint64 Id) { return TAlmacenes::ConExistencias(principal.cnn, Id); },
         [this](qint64 Id) {
             return vigilandoPosiciones(principal.cnn, [&] { return TAlmacenes::Borrar(principal.cnn, Id); });
         }});
}
