/*
 * Backs up the open database and then empties the groups of data that were not marked to be kept.
 * Reiniciar leads the work: it makes the copy first, and a failure there is thrown before anything
 * is deleted. GruposABorrar then turns the kept set into the list to empty, and BorrarGrupos
 * carries it out inside enDocumento. All of them read one constant table of groups, whose order is
 * also the order of deletion.
 */
#include "admin/ReinicioDatos.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Storage.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "shell/Respaldo.h"

#include <QFileInfo>
#include <QLocale>

using namespace platform::db;

namespace ReinicioDatos {

namespace {

// The table's literals are plain char strings with accents, so they are decoded explicitly as
// UTF-8.
QStringList reinicioLista(std::initializer_list<const char*> l) {
    QStringList r;
    for (const char* s : l)
        r << QString::fromUtf8(s);
    return r;
}

// `padre` is the number of the group this one depends on, 0 for none. `tablas` are emptied whole,
// `sentencias` run after them as written, and `contadores` are the Ids in Tbl_App_Consecutivos2 to
// put back to 1.
TGrupoDatos reinicioGrupo(int n, const char* caja, const char* seccion, int padre,
                          std::initializer_list<const char*> tablas,
                          std::initializer_list<const char*> sentencias = {}, QList<int> contadores = {}) {
    return {n,
            QString::fromUtf8(caja),
            QString::fromUtf8(seccion),
            padre,
            reinicioLista(tablas),
            reinicioLista(sentencias),
            std::move(contadores)};
}

// Keep the entries in ascending number: BorrarGrupos walks them in this order, and Reiniciar
// reports progress only when the number grows. The numbers are also written out in
// GruposDeOperacion, GruposDeCatalogos and the `padre` arguments, so renumbering a group means
// changing those too.
QList<TGrupoDatos> reinicioCrearGrupos() {
    constexpr const char* P = "Productos";
    constexpr const char* C = "Catálogos";
    constexpr const char* F = "Finanzas";
    constexpr const char* R = "Producción";
    constexpr const char* V = "Ventas";
    constexpr const char* I = "Inventarios";
    constexpr const char* H = "Historiales";
    // Groups 7 and 28 name no table, because a named table loses every row and these must keep
    // one; their statements delete with a condition. Group 39 has neither tables nor statements,
    // so emptying it changes nothing in the database.
    return {
        reinicioGrupo(1, "Activos", F, 0, {"Tbl_App_Activos"}),
        reinicioGrupo(2, "Movimientos Cuentas", F, 0, {"Tbl_App_Bancos"}),
        reinicioGrupo(3, "Categorías Finanzas", F, 0, {"Tbl_App_CategoriasFinanzas"}, {}, {9}),
        reinicioGrupo(4, "Categorías Materiales", R, 0, {"Tbl_App_CategoriasMateriales"}, {}, {10}),
        reinicioGrupo(5, "Facturas", V, 14, {"Tbl_App_CFDIs", "Tbl_App_KardexCFDI", "Tbl_App_SaldosCFDI"},
                      {"UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 0"}),
        reinicioGrupo(6, "Cheques", F, 0, {"Tbl_App_Cheques"}),
        // The general public (customer 0) stays: every counter sale is made out to it.
        reinicioGrupo(
            7, "Clientes", C, 0, {},
            {"DELETE FROM Tbl_App_Clientes WHERE Id <> 0", "UPDATE Tbl_App_Consecutivos SET Clientes = 1"}),
        reinicioGrupo(8, "Cotizaciones", V, 0,
                      {"Tbl_App_ComentariosCot", "Tbl_App_KardexCotizaciones", "Tbl_App_SaldosCotizaciones"},
                      {}, {20}),
        reinicioGrupo(9, "Componentes", P, 25, {"Tbl_App_Componentes"}, {}, {33}),
        reinicioGrupo(10, "Créditos", V, 7,
                      {"Tbl_App_Credito", "Tbl_App_KardexCredito", "Tbl_App_SaldosCredito",
                       "Tbl_App_DescuentosCredito"},
                      {}, {11, 21}),
        reinicioGrupo(11, "Cuentas", F, 0, {"Tbl_App_CuentasBancos"}, {}, {12}),
        reinicioGrupo(12, "Existencias", I, 25, {"Tbl_App_Existencias"},
                      {"UPDATE Tbl_App_Productos SET Existencia = 0"}),
        reinicioGrupo(13, "Familias", P, 0, {"Tbl_App_Familias"}, {}, {1}),
        reinicioGrupo(
            14, "Registro de Ventas", V, 0,
            {"Tbl_App_Kardex", "Tbl_App_KardexCanceladas", "Tbl_App_Saldos", "Tbl_App_SaldosCanceladas"},
            {"UPDATE Tbl_App_Consecutivos SET Notas = 1", "UPDATE Tbl_App_Credito SET Documento = 0"}),
        reinicioGrupo(15, "Ordenes de Compra", V, 0,
                      {"Tbl_App_Kardex_OrdenesDeCompra", "Tbl_App_Saldos_OrdenesDeCompra"}, {}, {16}),
        reinicioGrupo(16, "Apartados", V, 0,
                      {"Tbl_App_KardexApartados", "Tbl_App_SaldosApartados", "Tbl_App_SaldosPagosApartados"},
                      {}, {17, 25}),
        reinicioGrupo(17, "Compras", V, 0, {"Tbl_App_KardexCompras", "Tbl_App_SaldosCompras"}, {}, {19}),
        reinicioGrupo(18, "Monedero Electrónico", V, 0, {"Tbl_App_KardexMonedero", "Tbl_App_Monedero"}),
        reinicioGrupo(19, "Órdenes de Producción", R, 0,
                      {"Tbl_App_KardexOrdenesDeProduccion", "Tbl_App_SaldosOrdenesDeProduccion"},
                      {"UPDATE Tbl_App_Consecutivos SET OrdenesProduccion = 1"}),
        reinicioGrupo(20, "Remisiones", V, 0, {"Tbl_App_KardexRemisiones", "Tbl_App_SaldosRemisiones"},
                      {"UPDATE Tbl_App_Consecutivos SET Remisiones = 1"}),
        reinicioGrupo(21, "Traspasos", I, 0,
                      {"Tbl_App_KardexTraspasos", "Tbl_App_KardexTraspasosAlmacenes",
                       "Tbl_App_SaldosTraspasos", "Tbl_App_SaldosTraspasosAlmacenes"},
                      {}, {26, 27}),
        reinicioGrupo(22, "Materiales", R, 0, {"Tbl_App_Materiales", "Tbl_App_MaterialesProductos"}, {},
                      {13}),
        reinicioGrupo(23, "Egresos/Otros Ingresos", F, 0, {"Tbl_App_MovimientosFinanzas"}),
        reinicioGrupo(24, "Pasivos", F, 0, {"Tbl_App_MovimientosPasivos", "Tbl_App_Pasivos"}, {}, {15}),
        reinicioGrupo(25, "Catálogo de Productos", P, 0, {"Tbl_App_Productos"},
                      {"UPDATE Tbl_App_Consecutivos SET Productos = 1"}),
        reinicioGrupo(26, "Proveedores", C, 0, {"Tbl_App_Proveedores"}, {}, {2}),
        reinicioGrupo(27, "Sub Productos", P, 25, {"Tbl_App_SubProductos"}, {}, {32}),
        // User 1 stays, renamed "admin" with its password; the others' rights go with them.
        reinicioGrupo(28, "Usuarios", C, 0, {},
                      {"DELETE FROM Tbl_App_Usuarios WHERE Id > 1",
                       "DELETE FROM Tbl_App_Permisos WHERE Usuario > 1",
                       "UPDATE Tbl_App_Usuarios SET Usuario = 'admin'"}),
        reinicioGrupo(29, "Vendedores", C, 0, {"Tbl_App_Vendedores"}, {}, {5}),
        reinicioGrupo(30, "Bancos", H, 0, {"Tbl_Hist_Bancos"}),
        reinicioGrupo(31, "Cuentas x pagar/cobrar", H, 0, {"Tbl_Hist_CuentasXPagarXCobrar"}),
        reinicioGrupo(32, "Mercancías", H, 0, {"Tbl_Hist_Mercancias"}),
        reinicioGrupo(33, "Pasivos", H, 0, {"Tbl_Hist_Pasivos"}),
        reinicioGrupo(34, "Cuentas por Pagar", F, 0, {"TblCtrl_CuentasxPagar", "TblCtrl_KardexCuentasxPagar"},
                      {}, {28}),
        reinicioGrupo(35, "Cortes de Caja", V, 0, {"Tbl_App_CorteDeCaja"}),
        reinicioGrupo(36, "Cambios de Mercancía", V, 0, {"Tbl_App_KardexCambios", "Tbl_App_SaldosCambios"},
                      {}, {18}),
        reinicioGrupo(37, "Devoluciones", V, 0, {"Tbl_App_KardexDevoluciones"}),
        reinicioGrupo(38, "Retiros de Efectivo", V, 0, {"Tbl_App_KardexRetiros"}),
        reinicioGrupo(39, "Actividades Usuarios", H, 0, {}),
    };
}

// Deletion of a whole table, then its automatic Id back to 1 when it has one.
void reinicioVaciar(Connection& cnn, const QString& tabla) {
    exec(cnn, "DELETE FROM " + tabla);
    const schema::Table* t = schema::findTable(tabla);
    // Null both when the schema does not know the table and when the table has no Id column; in
    // either case the rows are deleted and no numbering is restarted.
    const schema::Column* id = t ? t->column(QStringLiteral("Id")) : nullptr;
    if (!id || id->type != ColumnType::AutoId)
        return;
    // Unlike setval, both are undone with the transaction that runs them.
    exec(cnn, cnn.dialect().restartAutoId(t->name, id->name));
}

} // namespace

// Built on the first call and kept until the program ends, so references and pointers into the
// list stay valid.
const QList<TGrupoDatos>& Grupos() {
    static const QList<TGrupoDatos> grupos = reinicioCrearGrupos();
    return grupos;
}

// The pointer leads into the constant list, so the caller must not delete it. A number not in the
// table, such as 40, gives null.
const TGrupoDatos* Grupo(int numero) {
    for (const TGrupoDatos& g : Grupos())
        if (g.Numero == numero)
            return &g;
    return nullptr;
}

// Dependientes(25) gives 9, 12 and 27. Zero means "no parent", so it is refused; otherwise it
// would match every independent group.
QList<int> Dependientes(int padre) {
    QList<int> r;
    for (const TGrupoDatos& g : Grupos())
        if (padre != 0 && g.Padre == padre)
            r << g.Numero;
    return r;
}

// A group goes when it is not kept, or when its parent is not kept even if it is itself. Keeping
// everything except 14 therefore empties 5 and 14. Only the direct parent is looked at, which is
// enough while the parents (7, 14 and 25) have none of their own; a deeper chain would need a
// loop.
QList<int> GruposABorrar(const QSet<int>& conservar) {
    QList<int> r;
    for (const TGrupoDatos& g : Grupos()) {
        const bool padreSeVa = g.Padre != 0 && !conservar.contains(g.Padre);
        if (!conservar.contains(g.Numero) || padreSeVa)
            r << g.Numero;
    }
    return r;
}

// Group 10 is here while its parent 7 is in GruposDeCatalogos, so keeping just this set still
// empties 10.
QSet<int> GruposDeOperacion() {
    return {2, 5, 6, 8, 10, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 30, 31, 32, 33, 34, 35, 36, 37, 38};
}

// Shares no number with GruposDeOperacion; 3, 28 and 39 are in neither set.
QSet<int> GruposDeCatalogos() {
    return {1, 4, 7, 9, 11, 12, 13, 22, 25, 26, 27, 29};
}

// Opens no transaction, so the caller must provide one if a failure halfway is to undo the groups
// already emptied. It walks the table and not `grupos`, so the order given, repeated numbers and
// unknown numbers make no difference.
void BorrarGrupos(Connection& cnn, const QList<int>& grupos, const std::function<void(int)>& avance) {
    for (const TGrupoDatos& g : Grupos()) {
        if (!grupos.contains(g.Numero))
            continue;
        for (const QString& tabla : g.Tablas)
            reinicioVaciar(cnn, tabla);
        for (const QString& s : g.Sentencias)
            exec(cnn, s);
        // Group 10, for example, puts the counters with Id 11 and 21 back to 1.
        for (int contador : g.Contadores)
            exec(cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 1 WHERE Id = :id"),
                 {{QStringLiteral("id"), contador}});
        // Called once the group is done but before the caller's transaction is committed, so a
        // reported group can still be rolled back.
        if (avance)
            avance(g.Numero);
    }
}

// Both suffixes go down to the millisecond, so copies made in quick succession get different
// names: 14:07:09.123 ends the first in "140709123". The second spells the month in the system's
// language, so its text depends on the machine.
Target DestinoRespaldo(const TContexto& ctx, const QDateTime& momento) {
    const Target abierta = ctx.cnn.target();
    return renamedTarget(
        abierta, QStringLiteral("_res_") + momento.toString(QStringLiteral("yyyyMMddHHmmsszzz")),
        u'_' + QLocale::system().toString(momento, QStringLiteral("dd_MMM_yyyy_HH_mm_ss_zzz")),
        QStringLiteral(".res"));
}

// The target is returned only when the copy ended without an exception.
Target RespaldarAbierta(TContexto& ctx, const QDateTime& momento) {
    const Target destino = DestinoRespaldo(ctx, momento);
    RespaldarBase(ctx.cnn.target(), destino);
    return destino;
}

// The first text can promise that nothing was deleted because Reiniciar throws this error before
// it reaches BorrarGrupos.
QString TRespaldoFallido::Mensaje() const {
    return ConexionPerdida ? QStringLiteral("Se perdió la conexión con la base de datos mientras se hacía el "
                                            "respaldo; no se guardó ni se borró nada. Revisa la red y el "
                                            "servidor, y vuelve a ejecutar el proceso.")
                           : QStringLiteral("Imposible crear archivo de respaldo, proceso detenido");
}

// Returns the error for the caller to throw. RespaldarBase receives a target and not ctx.cnn, so
// its error may not show that the open session is lost; when it does not, a small statement on
// ctx.cnn finds out.
TRespaldoFallido RespaldoFallido(TContexto& ctx, const DbError& e) {
    bool perdida = e.connectionLost();
    if (!perdida) {
        // Not a SELECT: a read would open a lost session again quietly and hide the loss.
        try {
            exec(ctx.cnn, QStringLiteral("VALUES (1)"));
        } catch (const DbError& p) {
            // A probe that fails for another reason leaves this false, and the general backup
            // message is used.
            perdida = p.connectionLost();
        }
    }
    return TRespaldoFallido(e.message().toStdString(), perdida);
}

// `momento` only names the copy. If the deletion fails after the backup, the exception leaves this
// function without the target being returned, though the copy has already been made.
Target Reiniciar(TContexto& ctx, const QSet<int>& conservar, const QDateTime& momento,
                 const std::function<void(int)>& avance) {
    Target respaldo;
    try {
        respaldo = RespaldarAbierta(ctx, momento);
    } catch (const DbError& e) {
        // Only database errors are translated; any other exception passes through unchanged, also
        // before the deletion.
        throw RespaldoFallido(ctx, e);
    }
    // A retry empties the groups again from the first; the progress shown only moves on.
    int mostrado = 0;
    // The whole deletion is one unit that may run more than once, so nothing inside it should have
    // a lasting effect outside the database. `mostrado` is declared outside so that it survives a
    // retry: if the first pass fails after reporting group 20, the second reports nothing until a
    // number above 20.
    enDocumento(ctx.cnn, [&] {
        BorrarGrupos(ctx.cnn, GruposABorrar(conservar), [&](int grupo) {
            if (avance && grupo > mostrado) {
                mostrado = grupo;
                avance(grupo);
            }
        });
    });
    return respaldo;
}

} // namespace ReinicioDatos
