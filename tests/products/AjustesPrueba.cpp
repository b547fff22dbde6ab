/*
 * Puts fixture rows into the catalogue and stock tables through the window's connection, and reads
 * back what a correction changed or logged. The family, warehouse and stock rows start with
 * Sincronizado true, so a false found later was written after the insert.
 */
#include "AjustesPrueba.h"

#include "support/Filas.h"

using namespace platform::db;

namespace prueba {

void AjustesPrueba::producto(int id, const QVariantMap& campos) {
    insertarProducto(p->cnn, id, campos);
}

void AjustesPrueba::familia(int id, const QString& nombre) {
    insertar(p->cnn, QStringLiteral("Tbl_App_Familias"),
             {{QStringLiteral("Id"), id},
              {QStringLiteral("Nombre"), nombre},
              {QStringLiteral("Sincronizado"), true}});
}

void AjustesPrueba::almacen(int id, const QString& nombre) {
    insertar(p->cnn, QStringLiteral("Tbl_App_Almacenes"),
             {{QStringLiteral("Id"), id},
              {QStringLiteral("Almacen"), nombre},
              {QStringLiteral("Sincronizado"), true}});
}

void AjustesPrueba::existencia(int producto, int almacen, double cantidad) {
    insertar(p->cnn, QStringLiteral("Tbl_App_Existencias"),
             {{QStringLiteral("Producto"), producto},
              {QStringLiteral("Almacen"), almacen},
              {QStringLiteral("Existencia"), cantidad},
              {QStringLiteral("Sincronizado"), true}});
}

// The column name is joined into the SQL because identifiers cannot be bound, so pass fixed names;
// the id is bound.
QVariant AjustesPrueba::columna(int producto, const QString& col) {
    return valor("SELECT " + col + " FROM Tbl_App_Productos WHERE Id = :id",
                 {{QStringLiteral("id"), producto}});
}

int AjustesPrueba::filas(const QString& tabla) {
    return valor("SELECT COUNT(*) FROM " + tabla).toInt();
}

QList<QSqlRecord> AjustesPrueba::ajustes() {
    return rows(p->cnn,
                QStringLiteral("SELECT Codigo, Nombre, Cantidad, Tipo, Usuario, Costo, Subtotal, ExAct, "
                               "Corte FROM Tbl_App_KardexAjustes ORDER BY Id"));
}

// Usuario closes the line as a fifth part. Valor goes through a double, so 12.50 prints as 12.5 on
// either engine, with six significant digits at most.
QStringList AjustesPrueba::historial() {
    QStringList l;
    for (const QSqlRecord& r :
         rows(p->cnn,
              QStringLiteral("SELECT Producto, Tipo, Valor, Modulo, Usuario FROM Tbl_Hist_PreciosyCostos "
                             "ORDER BY Id")))
        l << QStringLiteral("%1/%2/%3/%4/%5")
                 .arg(r.value(0).toString(), r.value(1).toString(), QString::number(r.value(2).toDouble()),
                      r.value(3).toString(), r.value(4).toString());
    return l;
}

// Call it once per database: the name falla is fixed, and creating it a second time is an error.
void AjustesPrueba::fallar(const QString& evento, const QString& tabla) {
    if (GetParam() == Engine::SQLite) {
        sql("CREATE TRIGGER falla BEFORE " + evento + " ON " + tabla +
            " BEGIN SELECT RAISE(ABORT, 'falla provocada'); END");
        return;
    }
    // A PostgreSQL trigger can only run a function, so the exception needs one created first.
    sql(QStringLiteral(
        "CREATE FUNCTION falla() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falla provocada'; "
        "END $$ LANGUAGE plpgsql"));
    // It fires per row, as SQLite triggers do, so a statement that touches no row still succeeds.
    sql("CREATE TRIGGER falla BEFORE " + evento + " ON " + tabla + " FOR EACH ROW EXECUTE FUNCTION falla()");
}

} // namespace prueba
