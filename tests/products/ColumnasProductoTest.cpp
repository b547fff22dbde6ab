/*
 * Checks that one list of product columns agrees with the database schema, with the places the
 * catalogue gives each column in its row of values, and with what the product reader returns. The
 * tests walk the enumerators from 0 up to C_Total, so that range must have no gaps. The first two
 * need no connection; the third saves one product by place, commits, and reads it back by name and
 * through the accessors. Both sides of that round trip take their values from valorDe, and igual
 * compares them.
 */
#include "ProductosPrueba.h"

#include "platform/db/Transaction.h"
#include "products/CatalogoProductos.h"
#include "products/ColumnasProducto.h"
#include "schema/Schema.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace platform::db;

// Named, so the list's short names stay out of the other tests built in one batch with these.
namespace pruebaColumnasProducto {

using namespace columnasProducto;

Columna columna(int k) {
    return static_cast<Columna>(k);
}

// The value a test row holds in column `k`, by the column's type: each differs from the others.
QVariant valorDe(int k) {
    // The name must exist in the schema, since the column found is used at once; the first test
    // checks that it does.
    const schema::Column* c =
        schema::findTable(QStringLiteral("Tbl_App_Productos"))->column(Nombre(columna(k)));
    switch (c->type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return QStringLiteral("v%1").arg(k);
    case ColumnType::Boolean:
        return true;
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return 100 + k;
    default:
        // For k = 12 a text column gets "v12", an integer 112 and any other type 112.25. A quarter
        // is exact in binary, so equality still holds after a round trip, and a column that drops
        // decimals shows up.
        return 100 + k + 0.25;
    }
}

// The expected value's type decides how both are read, so a boolean that comes back as 0 or 1
// still matches. A null reads as zero or as empty text, which no number or text from valorDe
// equals.
bool igual(const QVariant& guardado, const QVariant& esperado) {
    switch (esperado.typeId()) {
    case QMetaType::QString:
        return guardado.toString() == esperado.toString();
    case QMetaType::Bool:
        return guardado.toBool() == esperado.toBool();
    default:
        return guardado.toDouble() == esperado.toDouble();
    }
}

TEST(ColumnasProducto, EveryColumnIsOneOfTheProductTableOnce) {
    const schema::Table* t = schema::findTable(QStringLiteral("Tbl_App_Productos"));
    // Stops the test here, because the loop below goes through this pointer.
    ASSERT_NE(t, nullptr);
    std::set<QString> vistos;
    for (int k = 0; k < C_Total; ++k) {
        const QString nombre = Nombre(columna(k));
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_NE(t->column(nombre), nullptr);
        // The insert reports false for a name already seen; lower case makes names that differ
        // only in case count as the same column.
        EXPECT_TRUE(vistos.insert(nombre.toLower()).second);
    }
}

// The catalogue's names, its places by name and by enumerator, and its row of values all come from
// the one list: a column the save writes sits at its place, one it does not write has none.
TEST(ColumnasProducto, TheSavesPlacesAreTheListsWrittenColumnsInOrder) {
    const QStringList& escritas = TCatalogoProductos::Columnas();
    // The names leave out the Id, which does have a place in the row, hence the one extra.
    EXPECT_EQ(escritas.size() + 1, kLargoFila);
    int anterior = -1;
    for (int k = 0; k < C_Total; ++k) {
        const QString nombre = Nombre(columna(k));
        SCOPED_TRACE(nombre.toStdString());
        const qsizetype lugar = TCatalogoProductos::Lugar(columna(k));
        EXPECT_EQ(TCatalogoProductos::Lugar(nombre), lugar);
        if (!Escribe(columna(k))) {
            EXPECT_EQ(lugar, -1);
            continue;
        }
        // Places must run without gaps: an unwritten column between two written ones takes no
        // number.
        EXPECT_EQ(lugar, anterior + 1);
        anterior = int(lugar);
        if (k != C_Id) {
            // The list of names starts after the Id, so the column at place 5 is its item 4. An
            // index out of range would give an empty string here and fail the comparison.
            EXPECT_EQ(escritas.value(lugar - 1), nombre);
        }
    }
    EXPECT_EQ(anterior + 1, kLargoFila);
    // A name the save does not write answers -1, just as an unwritten enumerator does.
    EXPECT_EQ(TCatalogoProductos::Lugar(QStringLiteral("Medidas")), -1);

    // Each value is its own place number, so whatever is read back by name tells which place it
    // came from.
    QVariantList valores;
    for (int i = 0; i < kLargoFila; ++i)
        valores << i;
    const TFilaProducto fila = TCatalogoProductos::FilaDeValores(valores);
    for (const QString& c : escritas)
        EXPECT_EQ(fila.value(c).toInt(), TCatalogoProductos::Lugar(c)) << c.toStdString();
    // The way back must rebuild the whole list, including the Id that the loop over the names does
    // not look at.
    EXPECT_EQ(TCatalogoProductos::ValoresDeFila(fila), valores);
}

class ColumnasProductoGuardado : public prueba::ProductosPrueba {};

// A product written as a row of values, each put at the place the list gives its column, is the
// row the table holds by name, and the product read by the list's enumerators finds each value
// where the writer put it.
TEST_P(ColumnasProductoGuardado, WhatTheSaveWritesByPlaceIsReadBackByColumn) {
    constexpr int kId = 41;
    // Starts with kLargoFila empty values, so places can be assigned in any order.
    QVariantList valores(kLargoFila);
    valores[0] = kId;
    for (int k = 1; k < C_Total; ++k)
        if (Escribe(columna(k)))
            valores[TCatalogoProductos::Lugar(columna(k))] = valorDe(k);
    {
        // In this mode the test owns the transaction: it opens one around the save and commits it.
        // The block closes both before a new catalogue reads the product.
        TCatalogoProductos catalogo(*ctx, TTransaccionGuardado::DelLlamador);
        Transaction t(ctx->cnn);
        catalogo.GuardarVarios({{{}, std::nullopt, valores}});
        t.commit();
    }

    TCatalogoProductos catalogo(*ctx);
    const QSqlRecord ficha = catalogo.Ficha(kId);
    ASSERT_FALSE(ficha.isEmpty());
    for (int k = 1; k < C_Total; ++k) {
        // An unwritten column has place -1 and got no value above, so there is nothing to compare.
        if (!Escribe(columna(k)))
            continue;
        const QString nombre = Nombre(columna(k));
        SCOPED_TRACE(nombre.toStdString());
        // Every save keeps the bill of materials unsealed and the fractional flag off.
        const QVariant esperado = k == C_Sellado || k == C_Fraccional ? QVariant(false) : valorDe(k);
        EXPECT_TRUE(igual(ficha.value(nombre), esperado)) << ficha.value(nombre).toString().toStdString();
    }

    QStringList pedidos;
    for (int k = 0; k < C_Total; ++k)
        if (SePideEnLista(columna(k)))
            pedidos << Nombre(columna(k));
    TProducto p(*ctx);
    ASSERT_TRUE(p.SelProducto(QString::number(kId), QVT_Id, pedidos.join(u',')));
    // Loaded must mean exactly the requested columns plus three that the lookup brings even when
    // they are not requested. A column loaded without being asked for fails here as well.
    for (int k = 0; k < C_Total; ++k)
        EXPECT_EQ(p.Cargado(columna(k)), SePideEnLista(columna(k)) || k == C_ClaveSAT ||
                                             k == C_BloquearDescuentos || k == C_TipoIEPS)
            << Nombre(columna(k)).toStdString();

    using Lee = std::function<QVariant(const TProducto&)>;
    // Pairs each column with its accessor; wrapping the results in QVariant lets accessors of
    // different types share one loop.
    std::vector<std::pair<int, Lee>> lecturas{
        {C_Id, [](const TProducto& x) { return QVariant(x.Id()); }},
        {C_Nombre, [](const TProducto& x) { return QVariant(x.Nombre()); }},
        {C_Descripcion, [](const TProducto& x) { return QVariant(x.Descripcion()); }},
        {C_Costo, [](const TProducto& x) { return QVariant(x.Costo()); }},
        {C_Proveedor, [](const TProducto& x) { return QVariant(x.Proveedor()); }},
        {C_CodigoDeBarras, [](const TProducto& x) { return QVariant(x.CodigoDeBarras()); }},
        {C_Familia, [](const TProducto& x) { return QVariant(x.Familia()); }},
        {C_Minimo, [](const TProducto& x) { return QVariant(x.Minimo()); }},
        {C_Maximo, [](const TProducto& x) { return QVariant(x.Maximo()); }},
        {C_TiempoResurtido, [](const TProducto& x) { return QVariant(x.TiempoResurtido()); }},
        {C_Grabable, [](const TProducto& x) { return QVariant(x.Gravable()); }},
        {C_CodigoProveedor, [](const TProducto& x) { return QVariant(x.CodigoProveedor()); }},
        {C_ComisionTipo, [](const TProducto& x) { return QVariant(x.ComisionTipo()); }},
        {C_ComisionCant, [](const TProducto& x) { return QVariant(x.ComisionCant()); }},
        {C_Pesado, [](const TProducto& x) { return QVariant(x.Pesado()); }},
        {C_Monedero, [](const TProducto& x) { return QVariant(x.Monedero()); }},
        {C_MonederoTipo, [](const TProducto& x) { return QVariant(x.MonederoTipo()); }},
        {C_UnidadesPaquete, [](const TProducto& x) { return QVariant(x.UnidadesPaquete()); }},
        {C_Caducidad, [](const TProducto& x) { return QVariant(x.Caducidad()); }},
        {C_DatosExtras, [](const TProducto& x) { return QVariant(x.DatosExtras()); }},
        {C_IEPS, [](const TProducto& x) { return QVariant(x.IEPS()); }},
        {C_PrecioManual, [](const TProducto& x) { return QVariant(x.PrecioManual()); }},
        {C_Inactivo, [](const TProducto& x) { return QVariant(x.Inactivo()); }},
        {C_ISH, [](const TProducto& x) { return QVariant(x.ISH()); }},
        {C_BasculaCompras, [](const TProducto& x) { return QVariant(x.BasculaCompras()); }},
        {C_Dolares, [](const TProducto& x) { return QVariant(x.Dolares()); }},
        {C_TasaCero, [](const TProducto& x) { return QVariant(x.TasaCero()); }},
        {C_ClaveSAT, [](const TProducto& x) { return QVariant(x.ClaveSAT()); }},
        {C_BloquearDescuentos, [](const TProducto& x) { return QVariant(x.BloquearDescuentos()); }},
        {C_TipoIEPS, [](const TProducto& x) { return QVariant(x.TipoIEPS()); }},
    };
    // Relies on the five enumerators of each group being consecutive. Precio counts from 0 and
    // PorcentajeGanancia from 1: n = 2 pairs C_Precio1 + 2 with price 2 and C_PorcentajeGananciaP1
    // + 2 with percentage 3.
    for (int n = 0; n < 5; ++n) {
        lecturas.emplace_back(
            C_Precio1 + n, [n](const TProducto& x) { return QVariant(x.Precio(static_cast<TPrecios>(n))); });
        lecturas.emplace_back(C_PorcentajeGananciaP1 + n,
                              [n](const TProducto& x) { return QVariant(x.PorcentajeGanancia(n + 1)); });
    }
    // These groups begin at 2, so n = 5 reads the enumerator three after C_MayoreoP2.
    for (int n = 2; n <= 5; ++n) {
        lecturas.emplace_back(C_MayoreoP2 + n - 2,
                              [n](const TProducto& x) { return QVariant(x.Mayoreo(n)); });
        lecturas.emplace_back(C_MayoreoP2Cantidad + n - 2,
                              [n](const TProducto& x) { return QVariant(x.MayoreoCantidad(n)); });
    }
    for (const auto& [k, lee] : lecturas) {
        SCOPED_TRACE(Nombre(columna(k)).toStdString());
        // The Id was set to kId by hand, not by valorDe.
        const QVariant esperado = k == C_Id ? QVariant(kId) : valorDe(k);
        EXPECT_TRUE(igual(lee(p), esperado)) << lee(p).toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(p.Existencia(0), valorDe(C_Existencia).toDouble());

    // The SAT unit comes with the lookup of the sale's save.
    TProducto venta(*ctx);
    ASSERT_TRUE(venta.SelProductoParaGuardarVenta(QString::number(kId)));
    EXPECT_EQ(venta.UnidadSAT(), valorDe(C_UnidadSAT).toString());
}

// A TEST_P suite runs only once it is instantiated with parameters.
QUVO_MOTORES(ColumnasProductoGuardado);

} // namespace pruebaColumnasProducto
