/*
 * Builds the product catalogue for printing and the full product list for export, and turns such a
 * list into a text file for scales. The catalogue has the database compute its prices: small
 * helpers return SQL fragments for price and order, which are joined into one statement. The
 * export path runs in steps: ProductosExportacion reads the products, LineasBascula makes one text
 * line per row, and EscribirArchivoBascula puts the lines on disk. The two paths tax differently,
 * since the catalogue adds IEPS and looks at Grabable while the scales' lines add IVA alone.
 */
#include "reports/RepCatalogoProductos.h"

#include "platform/core/Ansi.h"
#include "platform/db/Sql.h"
#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

#include <QDir>
#include <QSaveFile>

using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// The price of a level as the catalogue prints it: with IEPS and, for a taxable product, IVA on
// top, unless the user asked for prices without taxes; 0.01 for a level not asked for.
QString catalogoPrecio(int nivel, bool pedido, bool sinIVA) {
    const QString precio = QStringLiteral("A.Precio%1").arg(nivel);
    // A constant instead of a dropped column, so the dataset has the same fields whatever was
    // asked for.
    if (!pedido)
        return QStringLiteral("0.01");
    if (sinIVA)
        return precio;
    const QString conIeps = precio + QStringLiteral(" * (1 + A.IEPS / 100.0)");
    // :iva is a fraction (0.16), not a percentage. The cast gives the parameter a definite numeric
    // type inside the expression.
    const QString iva = QStringLiteral(" * (1 + CAST(:iva AS DOUBLE PRECISION))");
    // IVA is charged on the price with IEPS already in it: 100 with an IEPS of 8 and an IVA of 16
    // gives 100 * 1.08 * 1.16 = 125.28. A null IEPS or Grabable fails its test and lands in the
    // ELSE branch, so it counts as untaxed instead of making the price null.
    return QStringLiteral("CASE WHEN A.IEPS > 0 THEN CASE WHEN A.Grabable = TRUE THEN ") + conIeps + iva +
           QStringLiteral(" ELSE ") + conIeps +
           QStringLiteral(" END ELSE CASE WHEN A.Grabable = TRUE THEN ") + precio + iva +
           QStringLiteral(" ELSE ") + precio + QStringLiteral(" END END");
}

// The text orders end in A.Id, so products that tie on name or code come out in the same order on
// every run.
QString catalogoOrden(TFiltroCatalogoProductos::TOrden orden) {
    switch (orden) {
    case TFiltroCatalogoProductos::TOrden::Id:
        return QStringLiteral("A.Id");
    case TFiltroCatalogoProductos::TOrden::CodigoDeBarras:
        return reportes::NulosPrimero(QStringLiteral("A.CodigoDeBarras")) + QStringLiteral(", A.Id");
    case TFiltroCatalogoProductos::TOrden::CodigoProveedor:
        return reportes::NulosPrimero(QStringLiteral("A.CodigoProveedor")) + QStringLiteral(", A.Id");
    case TFiltroCatalogoProductos::TOrden::Nombre:
        // Leaves the switch for the final return, which also serves as the fallback for a value
        // outside the enumeration.
        break;
    }
    return QStringLiteral("A.Nombre, A.Id");
}

QString exportacionOrden(TOrdenExportacion orden) {
    switch (orden) {
    case TOrdenExportacion::Nombre:
        return QStringLiteral("A.Nombre, A.Id");
    case TOrdenExportacion::Familia:
        return reportes::NulosPrimero(QStringLiteral("A.Familia")) + QStringLiteral(", A.Id");
    case TOrdenExportacion::Id:
        break;
    }
    return QStringLiteral("A.Id");
}

} // namespace

void DatosCatalogoProductos(TContexto& ctx, const TFiltroCatalogoProductos& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // The filter holds a percentage, so 16 is bound as 0.16, the form catalogoPrecio expects.
    platform::db::Params params{{QStringLiteral("iva"), f.IVA / 100.0}};
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Productos")}});
    c.Agregar(QStringLiteral("B.Nombre"), QStringLiteral("Fam"));
    // Levels count from 1 but the array from 0, so level 3 reads Precios[2]. Level 1 is named
    // plain "precioreal", without a number; the others are "precioreal2" to "precioreal5".
    for (int nivel = 1; nivel <= 5; ++nivel)
        c.Agregar(catalogoPrecio(nivel, f.Precios[nivel - 1], f.SinIVA),
                  nivel == 1 ? QStringLiteral("precioreal") : QStringLiteral("precioreal%1").arg(nivel));
    // The cost never carries taxes.
    c.Agregar(f.Costo ? QStringLiteral("A.Costo") : QStringLiteral("0.01"), QStringLiteral("costoreal"));
    // Raw materials (kind 4) are not for sale and stay out.
    datos.setDataset(
        QStringLiteral("FDProductos"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_Productos A LEFT JOIN Tbl_App_Familias B ON A.Familia = "
                                   "B.Id WHERE A.TipoProducto <> 4 AND ") +
                        reportes::EnLista(QStringLiteral("A.Familia"), QStringLiteral("familia"), f.Familias,
                                          params) +
                        QStringLiteral(" ORDER BY A.Familia, ") + catalogoOrden(f.Orden),
                    params));
    datos.setDataset(QStringLiteral("FDDatosEmpresa"),
                     reportes::Consultar(cnn, QStringLiteral("SELECT * FROM View_App_Datos"), {}));
    datos.setVariable(QStringLiteral("Costo"), f.Costo ? 1 : 0);
    for (int nivel = 1; nivel <= 5; ++nivel)
        datos.setVariable(QStringLiteral("Precio%1").arg(nivel), f.Precios[nivel - 1] ? 1 : 0);
}

Dataset ProductosExportacion(TContexto& ctx, TOrdenExportacion orden) {
    platform::db::Connection& cnn = ctx.cnn;
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Productos")}});
    // The family and supplier names are looked up by expression, not joined. The FROM clause names
    // only the products table, so a product gives exactly one row even when its family or supplier
    // is gone.
    c.Agregar(reportes::Buscado(QStringLiteral("Tbl_App_Familias"), QStringLiteral("Nombre"),
                                QStringLiteral("A.Familia")),
              QStringLiteral("NomFam"))
        .Agregar(reportes::Buscado(QStringLiteral("Tbl_App_Proveedores"), QStringLiteral("Nombre"),
                                   QStringLiteral("A.Proveedor")),
                 QStringLiteral("NomProv"))
        .Agregar(QStringLiteral("CASE WHEN A.Grabable = TRUE THEN 'Si' ELSE 'No' END"),
                 QStringLiteral("GravSINO"))
        .Agregar(QStringLiteral(
                     "CASE A.TipoProducto WHEN 1 THEN 'U' WHEN 2 THEN 'F' WHEN 3 THEN 'C' ELSE 'I' END"),
                 QStringLiteral("TipoprodSI"));
    return c.Consultar(cnn, QStringLiteral("FROM Tbl_App_Productos A ORDER BY ") + exportacionOrden(orden),
                       {});
}

// Fields are found by name, so the dataset must have Id, CodigoDeBarras, Nombre and Precio1, as
// the export list is meant to provide. The order of its rows is the order of the lines.
QStringList LineasBascula(const Dataset& productos, double iva, const std::function<void(int)>& avance) {
    const int id = productos.fieldIndex(QStringLiteral("Id"));
    const int barras = productos.fieldIndex(QStringLiteral("CodigoDeBarras"));
    const int nombre = productos.fieldIndex(QStringLiteral("Nombre"));
    const int precio = productos.fieldIndex(QStringLiteral("Precio1"));
    // Here `iva` is the percentage itself: 16 gives a factor of 1.16.
    const double factor = 1 + iva / 100.0;
    QStringList lineas;
    lineas.reserve(productos.rowCount());
    for (int i = 0; i < productos.rowCount(); ++i) {
        const QString clave = platform::db::text(productos.value(i, id));
        // A general number: 116 and 11.6, never 116.00, and "." whatever the regional format.
        const QString neto = QString::number(productos.value(i, precio).toDouble() * factor, 'g', 15);
        // Nine fields joined by eight tabs; the empty first one is what produces the leading tab.
        // For Id 7 the line starts with a tab, then PLU, 7 and 7.
        lineas << QStringList{QString(),
                              QStringLiteral("PLU"),
                              clave,
                              clave,
                              platform::db::text(productos.value(i, barras)),
                              platform::db::text(productos.value(i, nombre)),
                              neto,
                              QStringLiteral("1"),
                              QStringLiteral("10")}
                      .join(u'\t');
        // An empty std::function throws when called, so it is tested first. The callback gets a
        // count of finished rows, from 1 to rowCount.
        if (avance)
            avance(i + 1);
    }
    return lineas;
}

void EscribirArchivoBascula(const QString& ruta, const QStringList& lineas) {
    // Written aside and put in place whole: a failed export never leaves half a file for the scales.
    QSaveFile f(ruta);
    // Converted before writing because the length check needs the number of encoded bytes, not of
    // characters.
    const QByteArray bytes = platform::ansiLines(lineas);
    // The order counts: commit is reached only after a successful open and a complete write.
    // Otherwise QSaveFile is destroyed uncommitted, which discards the temporary file and leaves a
    // previous file at `ruta` as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw platform::report::ReportError(QStringLiteral("No se pudo escribir el archivo %1: %2")
                                                .arg(QDir::toNativeSeparators(ruta), f.errorString()));
}
