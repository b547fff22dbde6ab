/*
 * Builds the warehouse catalogue on the general catalogue window, which receives the column to
 * show, a callback that saves a row and, through Abrir, another that reads the rows. Deleting goes
 * through the grid: the window supplies the texts, the stock check and the delete itself as
 * callbacks.
 */
#include "products/FrmAlmacenes.h"

#include "products/Almacenes.h"
#include "shell/Controles.h"

#include <QBoxLayout>

QPointer<TFrmAlmacenes> FrmAlmacenes;

TFrmAlmacenes::TFrmAlmacenes(TContexto& p)
    : TFrmCatalogo(p, {{QStringLiteral("Almacen"), QStringLiteral("Almacen"), 385, 255}},
                   [&p](const QVariantMap& fila) {
                       // Uses the constructor's parameter because this window's own members do not
                       // exist yet while the base is being built. A row without an "id" entry
                       // reaches Guardar with 0.
                       return TAlmacenes::Guardar(p, fila.value(QStringLiteral("id")).toLongLong(),
                                                  fila.value(QStringLiteral("almacen")).toString());
                   }) {
    setObjectName(QStringLiteral("FrmAlmacenes"));
    setWindowTitle(QStringLiteral("Configuración Almacenes"));
    setMinimumSize(1000, 700);
    // Transfer rights are granted by a warehouse's position by name, not by the warehouse.
    LblAvisoPermisos = EtiquetaDato(
        "LblAvisoPermisos",
        QString::fromUtf8("Los permisos de traspaso van por la posición de cada almacén en orden alfabético: "
                          "al agregar o renombrar un almacén revisa los permisos de los usuarios."),
        this);
    LblAvisoPermisos->setWordWrap(true);
    // Position 1 is the second place in the layout; with a layout of another kind the notice is
    // not inserted.
    if (auto* caja = qobject_cast<QBoxLayout*>(layout()))
        caja->insertWidget(1, LblAvisoPermisos);
    // Unordered: the warehouses keep the order the database gives.
    Abrir([this] { return TAlmacenes::Filas(principal); }, true);
}

void TFrmAlmacenes::AcBorrarExecute() {
    if (!DBGrid1->HayFila())
        return;
    const QString nombre = DBGrid1->Valor(QStringLiteral("Almacen")).toString();
    if (nombre.isEmpty())
        return;
    // Both callbacks get the row's Id, while the name serves only for the question.
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer eliminar el almacen: ") + nombre + QStringLiteral("?"),
         QStringLiteral("No puedes eliminar este almacen, ya que tiene productos asignados. Gracias!"),
         [this](qint64 Id) { return TAlmacenes::ConExistencias(principal, Id); },
         [this](qint64 Id) { return TAlmacenes::Borrar(principal, Id); }});
}
