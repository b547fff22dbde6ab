/*
 * Keeps the queue of products to label in Tbl_Tmp_Etiquetas and turns queue rows or a single
 * product into finished label rows in Tbl_App_Etiquetas. Each generator clears the run's key and
 * writes its labels inside one enDocumento block, with EtiquetaDe composing the texts from the
 * product's current row. EtiquetasDeCorrida then reads the run back as the report's dataset, and
 * BorrarCorrida removes it when the caller no longer needs it.
 */
#include "reports/Etiquetas.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "reports/ConsultaReporte.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <QUuid>

using namespace platform::db;

namespace {

// The lookup's columns: the product's and the names of its family and supplier.
const QString kEtiquetasSelect = QStringLiteral(
    "SELECT A.Id, A.Nombre, A.CodigoDeBarras, A.CodigoProveedor, (SELECT Z.Nombre FROM Tbl_App_Familias Z "
    "WHERE Z.Id = A.Familia) AS FamNom, (SELECT Y.Nombre FROM Tbl_App_Proveedores Y WHERE Y.Id = "
    "A.Proveedor) AS ProvNom FROM Tbl_App_Productos A ");

// Reads the columns by position, so the indexes must follow the order of the SELECT list in
// kEtiquetasSelect.
TProductoEtiqueta etiquetasProducto(const QSqlRecord& f) {
    TProductoEtiqueta p;
    p.Id = f.value(0).toLongLong();
    p.Nombre = text(f.value(1));
    p.CodigoDeBarras = text(f.value(2));
    p.CodigoProveedor = text(f.value(3));
    p.FamNom = text(f.value(4));
    p.ProvNom = text(f.value(5));
    return p;
}

// Shared by the three lookups, which differ only in their WHERE text. That text is joined to the
// SQL as it stands, so values must go through `params`. The order by Id also decides which product
// BuscaProductoEtiqueta returns when several match.
std::vector<TProductoEtiqueta> etiquetasProductos(Connection& cnn, const QString& donde,
                                                  const Params& params) {
    std::vector<TProductoEtiqueta> r;
    for (const QSqlRecord& f : rows(cnn, kEtiquetasSelect + donde + QStringLiteral(" ORDER BY A.Id"), params))
        r.push_back(etiquetasProducto(f));
    return r;
}

// Labels hold finished texts: a missing product's name or code is empty, not NULL.
QString etiquetasTexto(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// Writes one physical label. Every text passes through etiquetasTexto because EtiquetaDe leaves a
// null string where nothing is printed, such as Precio when no price level is chosen.
void etiquetasInsertar(Connection& cnn, const QString& corrida, const TEtiqueta& e) {
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_Etiquetas (Corrida, Codigo, Nombre, Precio, CodigoB, Precio2, "
                        "Precio3, Precio4, Precio5, CodigoProveedor) VALUES (:corrida, :codigo, :nombre, "
                        ":precio, :codigob, :precio2, :precio3, :precio4, :precio5, :codigoproveedor)"),
         {{QStringLiteral("corrida"), corrida},
          {QStringLiteral("codigo"), etiquetasTexto(e.Codigo)},
          {QStringLiteral("nombre"), etiquetasTexto(e.Nombre)},
          {QStringLiteral("precio"), etiquetasTexto(e.Precio)},
          {QStringLiteral("codigob"), etiquetasTexto(e.CodigoB)},
          {QStringLiteral("precio2"), etiquetasTexto(e.Precio2)},
          {QStringLiteral("precio3"), etiquetasTexto(e.Precio3)},
          {QStringLiteral("precio4"), etiquetasTexto(e.Precio4)},
          {QStringLiteral("precio5"), etiquetasTexto(e.Precio5)},
          {QStringLiteral("codigoproveedor"), etiquetasTexto(e.CodigoProveedor)}});
}

// A product that no longer exists gives an empty record instead of an error; its fields then read
// as empty text and zero, which is what lets EtiquetaDe still build a label.
QSqlRecord etiquetasFicha(Connection& cnn, qint64 id) {
    return first(cnn, QStringLiteral("SELECT * FROM Tbl_App_Productos WHERE Id = :prod"),
                 {{QStringLiteral("prod"), id}})
        .value_or(QSqlRecord());
}

} // namespace

std::optional<TProductoEtiqueta> BuscaProductoEtiqueta(TContexto& ctx, const QString& texto) {
    platform::db::Connection& cnn = ctx.cnn;
    // A barcode of thirteen digits is a number too, but never an Id: Ids fit an int column.
    bool cabe = false;
    // toInt clears `cabe` when the number does not fit: "7501234567890" binds 0 as the Id and is
    // searched by barcode alone, while "25" is tried both as Id 25 and as a barcode.
    const int numero = IsStrANumber(texto) ? texto.toInt(&cabe) : 0;
    const auto r = etiquetasProductos(
        cnn, QStringLiteral("WHERE A.Id = :numero OR A.CodigoDeBarras LIKE :numero3"),
        {{QStringLiteral("numero"), cabe ? numero : 0}, {QStringLiteral("numero3"), texto}});
    if (r.empty())
        return std::nullopt;
    // With several matches the lowest Id wins, whichever of the two conditions found it.
    return r.front();
}

std::vector<TProductoEtiqueta> ProductosDeFamilia(TContexto& ctx, qint64 familia) {
    platform::db::Connection& cnn = ctx.cnn;
    return etiquetasProductos(cnn, QStringLiteral("WHERE A.Familia = :familia"),
                              {{QStringLiteral("familia"), familia}});
}

std::vector<TProductoEtiqueta> ProductosDeProveedor(TContexto& ctx, qint64 proveedor) {
    platform::db::Connection& cnn = ctx.cnn;
    return etiquetasProductos(cnn, QStringLiteral("WHERE A.Proveedor = :proveedor"),
                              {{QStringLiteral("proveedor"), proveedor}});
}

// The values follow the field order of TFilaColaEtiquetas. Familia and Proveedor receive names,
// not Ids, so the queue shows them as they were when the product was added.
TFilaColaEtiquetas FilaCola(const TProductoEtiqueta& p, int cantidad) {
    return {p.Id, p.Nombre, cantidad, p.FamNom, p.ProvNom, p.CodigoDeBarras, p.CodigoProveedor};
}

void AgregarACola(TContexto& ctx, const std::vector<TFilaColaEtiquetas>& filas) {
    platform::db::Connection& cnn = ctx.cnn;
    // One block for all the rows, so a failure halfway leaves none of them in the queue.
    enDocumento(cnn, [&] {
        for (const TFilaColaEtiquetas& f : filas)
            exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_Tmp_Etiquetas (Id, Nombre, Cantidad, Familia, Proveedor, "
                                "CodigoBarras, CodigoProveedor) VALUES (:id, :nombre, :cantidad, :familia, "
                                ":proveedor, :codigobarras, :codigoproveedor)"),
                 {{QStringLiteral("id"), f.Id},
                  {QStringLiteral("nombre"), f.Nombre},
                  {QStringLiteral("cantidad"), f.Cantidad},
                  {QStringLiteral("familia"), f.Familia},
                  {QStringLiteral("proveedor"), f.Proveedor},
                  {QStringLiteral("codigobarras"), f.CodigoBarras},
                  {QStringLiteral("codigoproveedor"), f.CodigoProveedor}});
    });
}

// Takes the queue row's own key, not the product's Id, which is a separate column of the same
// table.
void EliminarDeCola(TContexto& ctx, qint64 identificador) {
    platform::db::Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_Tmp_Etiquetas WHERE Identificador = :identificador"),
         {{QStringLiteral("identificador"), identificador}});
}

// Has no WHERE: it empties the queue for every workstation that shares it.
void LimpiarCola(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_Tmp_Etiquetas"));
}

// The affected row count tells whether the row was still there. The quantity is stored unchecked;
// GenerarEtiquetas skips rows of 0 or less.
bool CambiarCantidadCola(TContexto& ctx, qint64 identificador, int cantidad) {
    platform::db::Connection& cnn = ctx.cnn;
    return execCount(cnn,
                     QStringLiteral("UPDATE Tbl_Tmp_Etiquetas SET Cantidad = :cantidad WHERE Identificador = "
                                    ":identificador"),
                     {{QStringLiteral("cantidad"), cantidad},
                      {QStringLiteral("identificador"), identificador}}) > 0;
}

QList<QSqlRecord> ColaEtiquetas(TContexto& ctx) {
    return rows(ctx.cnn, QStringLiteral("SELECT Identificador, Id, Nombre, Cantidad, Familia, Proveedor, "
                                        "CodigoBarras, CodigoProveedor FROM Tbl_Tmp_Etiquetas ORDER BY "
                                        "Identificador"));
}

// The level becomes part of the column name, Precio1 to Precio5. Each tax is computed on `p` and
// not on the running total: a taxable price of 100 with IVA 16 and IEPS 8 gives 100 + 16 + 8 =
// 124, not 125.28.
QString PrecioEtiqueta(const QSqlRecord& producto, int nivel, const TOpcionesEtiquetas& o) {
    const double p = producto.value(QStringLiteral("Precio%1").arg(nivel)).toDouble();
    if (o.SinImpuestos)
        return TextoMoneda(p);
    const double ieps = producto.value(QStringLiteral("IEPS")).toDouble();
    const double ish = producto.value(QStringLiteral("ISH")).toDouble();
    double monto = p;
    if (producto.value(QStringLiteral("Grabable")).toBool())
        monto += p * o.IVA / 100;
    if (ieps > 0)
        monto += p * ieps / 100;
    if (ish > 0)
        monto += p * ish / 100;
    return TextoMoneda(monto);
}

TEtiqueta EtiquetaDe(qint64 id, const QSqlRecord& producto, const TOpcionesEtiquetas& o) {
    using C = TOpcionesEtiquetas::TCodigo;
    TEtiqueta e;
    e.Codigo = QString::number(id);
    e.Nombre = text(producto.value(QStringLiteral("Nombre")));
    e.CodigoProveedor = text(producto.value(QStringLiteral("CodigoProveedor")));
    // Only CodigoB follows the chosen code; Codigo and CodigoProveedor are filled whatever the
    // choice.
    switch (o.Codigo) {
    case C::Interno:
        e.CodigoB = e.Codigo;
        break;
    case C::Barras:
        e.CodigoB = text(producto.value(QStringLiteral("CodigoDeBarras")));
        break;
    case C::Proveedor:
        e.CodigoB = e.CodigoProveedor;
        break;
    }
    // Slot 0 stays unused so that the index equals the price level.
    QString precios[6];
    for (int nivel = 1; nivel <= 5; ++nivel)
        precios[nivel] = PrecioEtiqueta(producto, nivel, o);
    // Precio carries the chosen level, while Precio2 to Precio5 always hold their own. With level
    // 3, Precio and Precio3 have the same text; with level 0, Precio is left null and is stored as
    // empty.
    e.Precio = o.Precio >= 1 && o.Precio <= 5 ? precios[o.Precio] : QString();
    e.Precio2 = precios[2];
    e.Precio3 = precios[3];
    e.Precio4 = precios[4];
    e.Precio5 = precios[5];
    return e;
}

QString NuevaCorrida() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void GenerarEtiquetas(TContexto& ctx, const QString& corrida, const TOpcionesEtiquetas& o) {
    platform::db::Connection& cnn = ctx.cnn;
    // Other tills write their own runs meanwhile: a busy file or a conflict writes the run again.
    enDocumento(cnn, [&] {
        // Runs on the same connection, inside the block, so the old labels go and the new ones
        // arrive together, and a repeated attempt does not add labels twice.
        BorrarCorrida(ctx, corrida);
        for (const QSqlRecord& fila :
             rows(cnn, QStringLiteral("SELECT Id, Cantidad FROM Tbl_Tmp_Etiquetas ORDER BY Identificador"))) {
            const int cantidad = fila.value(1).toInt();
            if (cantidad <= 0)
                continue;
            const qint64 id = fila.value(0).toLongLong();
            // The label is built once per queue row from the product as it is now, not from the
            // name saved in the queue. Quantities of 2, 0 and 3 write five rows, in queue order.
            const TEtiqueta e = EtiquetaDe(id, etiquetasFicha(cnn, id), o);
            for (int i = 0; i < cantidad; ++i)
                etiquetasInsertar(cnn, corrida, e);
        }
    });
}

void GenerarEtiquetaRapida(TContexto& ctx, const QString& corrida, qint64 producto,
                           const TOpcionesEtiquetas& o) {
    platform::db::Connection& cnn = ctx.cnn;
    enDocumento(cnn, [&] {
        BorrarCorrida(ctx, corrida);
        // CodigoB is already a copy by the time CodigoProveedor is cleared below, so choosing the
        // supplier's code still prints it.
        TEtiqueta e = EtiquetaDe(producto, etiquetasFicha(cnn, producto), o);
        e.CodigoProveedor.clear(); // the quick label never fills it
        etiquetasInsertar(cnn, corrida, e);
    });
}

void GenerarEtiquetasProducto(TContexto& ctx, const QString& corrida, qint64 producto, int cantidad,
                              const TOpcionesEtiquetas& o) {
    platform::db::Connection& cnn = ctx.cnn;
    enDocumento(cnn, [&] {
        // The run is cleared before the quantity matters, so a quantity of 0 or less leaves it
        // empty instead of keeping earlier labels.
        BorrarCorrida(ctx, corrida);
        const TEtiqueta e = EtiquetaDe(producto, etiquetasFicha(cnn, producto), o);
        for (int i = 0; i < cantidad; ++i)
            etiquetasInsertar(cnn, corrida, e);
    });
}

void BorrarCorrida(TContexto& ctx, const QString& corrida) {
    platform::db::Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Etiquetas WHERE Corrida = :corrida"),
         {{QStringLiteral("corrida"), corrida}});
}

platform::report::Dataset EtiquetasDeCorrida(TContexto& ctx, const QString& corrida) {
    platform::db::Connection& cnn = ctx.cnn;
    // Labels store the product's Id as text in Codigo, so Y.Id is converted to text, in the
    // connection's dialect, before the two are compared.
    const QString codigo = cnn.dialect().toText(QStringLiteral("Y.Id"));
    // The family name is looked up when the run is read, not stored with the label; it is NULL
    // when the product or its family is gone.
    return reportes::Consultar(
        cnn,
        QStringLiteral("SELECT A.Codigo, A.Nombre, A.Precio, A.CodigoB, A.Precio2, A.Precio3, A.Precio4, "
                       "A.Precio5, (SELECT Z.Nombre FROM Tbl_App_Productos Y LEFT JOIN Tbl_App_Familias Z ON "
                       "Y.Familia = Z.Id WHERE ") +
            codigo +
            QStringLiteral(" = A.Codigo) AS FamiliaNom, A.CodigoProveedor FROM Tbl_App_Etiquetas A WHERE "
                           "A.Corrida = :corrida ORDER BY A.Id"),
        {{QStringLiteral("corrida"), corrida}});
}
