/*
 * Shared ground for the purchase tests: it prepares the installation, builds products and
 * purchases, saves them, and turns results into text or numbers that are easy to compare. A test
 * inserts its products first, since building a purchase looks each one up by Id, and then passes
 * that purchase on to be saved.
 */
#include "ComprasPrueba.h"

#include "platform/db/Sql.h"

using namespace platform::db;

namespace prueba {

QStringList lineasCompra(const TCompra& c) {
    // arg writes a double with six significant digits and no trailing zeros, so 24.0 reads as 24
    // and 5 / 6 as 0.833333. Smaller differences do not show.
    QStringList r;
    for (const TLineaCompra& l : c.Lineas)
        r << QStringLiteral("%1 x%2 @%3 = %4")
                 .arg(l.Codigo)
                 .arg(l.Cantidad)
                 .arg(l.CostoFactura)
                 .arg(l.TotalFactura);
    return r;
}

void ComprasPrueba::SetUp() {
    PruebaBase::SetUp();
    ctx->EstablecerUsuario(1, QStringLiteral("Administrador"));
    ctx->ConfIVA = 16;
    insertar(QStringLiteral("Tbl_App_Proveedores"),
             {{QStringLiteral("Id"), 1},
              {QStringLiteral("Nombre"), QStringLiteral("Abarrotes D'Leon")},
              {QStringLiteral("Dias_Credito"), 30},
              {QStringLiteral("Sincronizado"), true}});
}

void ComprasPrueba::producto(int id, const QVariantMap& campos) {
    insertarProducto(ctx->cnn, id,
                     con({{QStringLiteral("Costo"), 10},
                          {QStringLiteral("Precio1"), 20},
                          {QStringLiteral("Precio2"), 30},
                          {QStringLiteral("Precio3"), 40},
                          {QStringLiteral("Precio4"), 50},
                          {QStringLiteral("Precio5"), 60},
                          {QStringLiteral("Existencia"), 5},
                          {QStringLiteral("IEPS"), 0},
                          {QStringLiteral("Caducidad"), false},
                          {QStringLiteral("UnidadesPaquete"), 0}},
                         campos));
}

// Each entry is a product Id with its quantity and unit cost: {1, {2, 10}} is 2 units of product 1
// at 10.
TCompra ComprasPrueba::compra(const QList<QPair<int, QPair<double, double>>>& lineas) {
    TCompra c;
    c.IVAConf = 16;
    c.Proveedor = 1;
    c.Documento = QStringLiteral("123");
    c.Fecha = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    TCapturaCompra captura(*ctx, c);
    for (const auto& [id, l] : lineas) {
        const auto p = captura.Producto(id);
        // ASSERT cannot be used in a function that returns a value, so an unknown product is
        // reported with its Id and skipped instead of being dereferenced.
        EXPECT_TRUE(p) << id;
        if (p)
            captura.Agregar(*p, l.first, l.second, false);
    }
    c.CalcTot({});
    return c;
}

std::optional<TCompraGuardada> ComprasPrueba::guardar(const TCompra& c) {
    // Answers are used in the order of the questions: the confirmation comes first, then the
    // freight one, which is queued only when Flete is not 0.
    dialogos.queueYes();
    if (c.Flete != 0)
        dialogos.queueNo();
    TGuardaCompra g(*ctx, acciones);
    // Handed over on each call, so a test has to set alMarcar before calling guardar.
    g.AlMarcar = alMarcar;
    return g.Guardar(c);
}

double ComprasPrueba::numero(const QString& sql, const Params& p) {
    return scalar(ctx->cnn, sql, p).toDouble();
}

// Each part carries its query next to the value, so when two pictures differ the failure shows
// which table moved. COALESCE makes the sum of an empty table 0.
QString ComprasPrueba::foto() {
    QStringList partes;
    for (const char* sql : {
             "SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 19",
             "SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 28",
             "SELECT COUNT(*) FROM Tbl_App_SaldosCompras",
             "SELECT COUNT(*) FROM Tbl_App_KardexCompras",
             "SELECT COUNT(*) FROM Tbl_App_Caducidades",
             "SELECT COUNT(*) FROM Tbl_App_HistorialCostos",
             "SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos",
             "SELECT COUNT(*) FROM TblCtrl_CuentasxPagar",
             "SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas",
             "SELECT COALESCE(SUM(Existencia), 0) FROM Tbl_App_Productos",
             "SELECT COALESCE(SUM(Existencia), 0) FROM Tbl_App_Existencias",
             "SELECT COALESCE(SUM(Costo + Precio1 + Precio2 + Precio5), 0) FROM Tbl_App_Productos",
         })
        partes << QString::fromLatin1(sql) + " = " + QString::number(numero(QString::fromLatin1(sql)));
    return partes.join(u'\n');
}

} // namespace prueba
