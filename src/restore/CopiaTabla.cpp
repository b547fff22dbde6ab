/*
 * Copies a source table into the current database, following a description of its columns, what to
 * delete first and which hooks to run. CopiarTabla reads the source, opens one transaction for the
 * table and gives each row a nested one, so a bad row is counted and logged while the others go
 * on. copiaConvertir fits each value to the type of its target column. The TCorridaRestauracion
 * passed along carries the connection, progress, cancellation and log, and Col, Constante and
 * Calculada build the column descriptions.
 */
#include "restore/CopiaTabla.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>

using namespace platform::db;

const char* const kTextoCancelado = "¡¡Proceso cancelado por el usuario!!";

namespace {

// Never returns, so a converter can call it without a fallback value. Thrown while a row is being
// copied, it costs that row only.
[[noreturn]] void copiaNoConvertible(const QVariant& v, const QString& columna) {
    throw TErrorRestauracion(
        QStringLiteral("El valor '%1' no es válido para la columna %2").arg(v.toString(), columna));
}

// A number is true when it is not 0. Text is tried as a word and then as a number: "Sí" and "2"
// give true, "no" and "0" give false, and "tal vez" throws. Blank text is false.
bool copiaLogico(const QVariant& v, const QString& columna) {
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (EsNumeroFuente(v))
        return v.toDouble() != 0;
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("verdadero") || s == QLatin1String("sí") ||
        s == QLatin1String("si") || s == QLatin1String("yes"))
        return true;
    if (s.isEmpty() || s == QLatin1String("false") || s == QLatin1String("falso") || s == QLatin1String("no"))
        return false;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        copiaNoConvertible(v, columna);
    return d != 0;
}

// A bool counts as 1 or 0. Text that yields no number throws instead of passing as 0.
double copiaDoble(const QVariant& v, const QString& columna) {
    if (EsNumeroFuente(v) || v.metaType().id() == QMetaType::Bool)
        return v.toDouble();
    // Read as the imports read a cell: "1,500" is fifteen hundred.
    bool ok = false;
    const std::optional<double> d = platform::numberFromText(v.toString(), ok);
    if (!ok || !d)
        copiaNoConvertible(v, columna);
    return *d;
}

// Text is tried as ISO first and then in the listed formats, up to the first that fits; the day
// goes before the month, so 03/04/2020 is 3 April. A date without time becomes the start of its
// day, and text that fits no format throws.
QDateTime copiaFecha(const QVariant& v, const QString& columna) {
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime f = QDateTime::fromString(s, Qt::ISODateWithMs);
    for (const char* formato : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        if (f.isValid())
            break;
        f = QDateTime::fromString(s, QString::fromLatin1(formato));
    }
    if (!f.isValid())
        copiaNoConvertible(v, columna);
    return f;
}

// The source value as the target column takes it; the older engine converted on assignment too.
// A whole-number column takes only whole numbers it can hold: rounding 1.5 to 2 or letting one
// engine keep 99999999999 would point the row at something else.
QVariant copiaConvertir(const QVariant& v, const QMetaType& tipo, const QString& columna) {
    // The null keeps the column's type, so it is bound as a null of that type.
    if (!v.isValid() || v.isNull())
        return QVariant(tipo);
    switch (tipo.id()) {
    case QMetaType::Bool:
        return copiaLogico(v, columna);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const double d = copiaDoble(v, columna);
        const bool largo = tipo.id() == QMetaType::LongLong || tipo.id() == QMetaType::ULongLong;
        // 3.0 passes and becomes 3, while 3.5 and infinity are refused. 9.2e18 lies just under the
        // largest qint64, about 9.22e18, so the cast below cannot overflow.
        const double limite = largo ? 9.2e18 : static_cast<double>(kIdMaximoRestauracion);
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > limite)
            copiaNoConvertible(v, columna);
        return QVariant(static_cast<qint64>(d));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return copiaDoble(v, columna);
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return copiaFecha(v, columna);
    case QMetaType::QString:
        // Dates stay dates, so the driver writes them as the rest of the program does.
        if (EsNumeroFuente(v))
            return v.toString();
        return v;
    default:
        return v;
    }
}

QSqlRecord copiaRegistroDestino(Connection& cnn, const QString& tabla) {
    // PostgreSQL keeps unquoted names in lower case, hence the second try. If that is empty too,
    // CopiarTabla finds no column types and binds the values as they come.
    QSqlRecord r = cnn.database().record(tabla);
    if (r.isEmpty())
        r = cnn.database().record(tabla.toLower());
    return r;
}

// Gives the class name for the log line; a class not tested here is logged as std::exception.
QString copiaClaseError(const std::exception& e) {
    if (dynamic_cast<const DbError*>(&e))
        return QStringLiteral("DbError");
    if (dynamic_cast<const TErrorRestauracion*>(&e))
        return QStringLiteral("TErrorRestauracion");
    return QStringLiteral("std::exception");
}

// The two known classes carry their message as a QString; what() of the rest is read in the local
// 8-bit encoding.
QString copiaMensaje(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    if (const auto* r = dynamic_cast<const TErrorRestauracion*>(&e))
        return r->mensaje();
    return QString::fromLocal8Bit(e.what());
}

// Without a function of its own, the counter becomes the last usable source Id plus one: Ids 4, 9
// and 1.5 give 10. It follows the order the rows were read in and is no maximum, so 9 and then 4
// would give 5. The source must have at least one row.
void copiaFijarContador(TCorridaRestauracion& corrida, const TContadorCopia& contador,
                        const TTablaFuente& origen) {
    const int n = origen.Cantidad();
    qint64 valor = 0;
    if (contador.valor) {
        valor = contador.valor(corrida, TFilaFuente(origen, n - 1));
    } else {
        // The last source row with an Id the target can hold: a row whose Id failed sets nothing.
        int r = n - 1;
        std::optional<qint64> id;
        for (; r >= 0 && !id; --r)
            id = IdFuente(TFilaFuente(origen, r).Valor(QStringLiteral("Id")));
        if (!id)
            return;
        valor = *id + 1;
    }
    // A positive `fila` selects a row of Tbl_app_Consecutivos2; otherwise the named column of
    // Tbl_app_Consecutivos is set. A missing row throws outside the handling of single rows, so
    // the copy of the whole table is given up.
    if (contador.fila > 0) {
        if (execCount(corrida.cnn,
                      QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :v WHERE Id = :id"),
                      {{QStringLiteral("v"), valor}, {QStringLiteral("id"), contador.fila}}) != 1)
            throw TErrorRestauracion(
                QStringLiteral("No existe el consecutivo %1 en la base de datos actual").arg(contador.fila));
        return;
    }
    // The column is a name fixed in code, never text from the source.
    if (execCount(corrida.cnn, "UPDATE Tbl_app_Consecutivos SET " + contador.columna + " = :v",
                  {{QStringLiteral("v"), valor}}) < 1)
        throw TErrorRestauracion(QStringLiteral("La base de datos actual no tiene fila de consecutivos"));
}

} // namespace

// With an empty `origen`, CopiarTabla reads the source column that has the target's name.
TColumnaCopia Col(const QString& destino, const QString& origen) {
    return {destino, origen, {}};
}

// The function ignores the run and the row. Its value is still converted to the column's type like
// one read from the source.
TColumnaCopia Constante(const QString& destino, const QVariant& valor) {
    return {destino, {}, [valor](TCorridaRestauracion&, const TFilaFuente&) { return valor; }};
}

TColumnaCopia Calculada(const QString& destino,
                        std::function<QVariant(TCorridaRestauracion&, const TFilaFuente&)> valor) {
    return {destino, {}, std::move(valor)};
}

std::vector<TColumnaCopia> Columnas(const QStringList& nombres) {
    std::vector<TColumnaCopia> c;
    c.reserve(static_cast<size_t>(nombres.size()));
    for (const QString& n : nombres)
        c.push_back(Col(n));
    return c;
}

TContadorCopia ContadorFila(int id) {
    TContadorCopia c;
    c.fila = id;
    return c;
}

TContadorCopia ContadorColumna(const QString& columna) {
    TContadorCopia c;
    c.columna = columna;
    return c;
}

// Accepts a number, or text holding one, if it is whole and within kIdMaximoRestauracion: 12 and "
// 12 " give 12, while null, 1.5 and "abc" give none. It does not throw as the converters do, so a
// row can be asked for its Id before its copy is tried.
std::optional<qint64> IdFuente(const QVariant& v) {
    if (isNull(v) || !(EsNumeroFuente(v) || v.metaType().id() == QMetaType::QString))
        return std::nullopt;
    bool ok = false;
    const double d = EsNumeroFuente(v) ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
    // ok is set only when text is parsed, so it is tested only for text.
    if ((!EsNumeroFuente(v) && !ok) || !std::isfinite(d) || std::floor(d) != d ||
        std::fabs(d) > static_cast<double>(kIdMaximoRestauracion))
        return std::nullopt;
    return static_cast<qint64>(d);
}

QString TextoAvance(int fila, int filas) {
    return QString::number(fila) + QStringLiteral(" de ") + QString::number(filas);
}

// Unreadable values are mentioned only if there are some: 2 and 0 give "Terminado con 2 errores."
QString TextoTerminado(int errores, int ilegibles) {
    QString texto = QStringLiteral("Terminado con ") + QString::number(errores) + QStringLiteral(" errores.");
    if (ilegibles > 0)
        texto += QStringLiteral(" %1 valores ilegibles copiados vacíos.").arg(ilegibles);
    return texto;
}

QString TextoValoresIlegibles(int ilegibles) {
    if (ilegibles <= 0)
        return {};
    return QStringLiteral("%1 valores de la base de datos de origen no se pudieron leer (por ejemplo fechas "
                          "fuera de rango o dañadas) y se copiaron vacíos. El registro de la restauración "
                          "dice la tabla, el registro y la columna de cada uno.")
        .arg(ilegibles);
}

// The position stops at maximo, though the display is told each time, so one call too many does
// not run past the end.
void TCorridaRestauracion::AvanzarMedidor() {
    if (posicion < maximo)
        ++posicion;
    avance.MedidorCambiado(posicion, maximo);
}

// The index returned is what CambiarActividad takes later. It stays right only while activities
// are appended and not removed or reordered.
int TCorridaRestauracion::AgregarActividad(const QString& proceso, int filas) {
    TActividad a;
    a.proceso = proceso;
    a.fechaHora = QLocale().toString(platform::Clock::now(), QStringLiteral("dd-MMM-yy HH:mm:ss:zzz"));
    a.status = TextoAvance(0, filas);
    a.comentarios = QStringLiteral("Proceso Iniciado...");
    actividades << a;
    avance.ActividadAgregada(a);
    return static_cast<int>(actividades.size()) - 1;
}

// Empty text means "leave as it is", so a field cannot be cleared through here. `indice` must be
// one that AgregarActividad returned.
void TCorridaRestauracion::CambiarActividad(int indice, const QString& status, const QString& comentarios) {
    TActividad& a = actividades[indice];
    if (!status.isEmpty())
        a.status = status;
    if (!comentarios.isEmpty())
        a.comentarios = comentarios;
    avance.ActividadCambiada(indice, a);
}

// A run without a log file of its own sends the line to the program's log. Otherwise the file is
// rewritten at once, so it already holds the line if the run breaks off.
void TCorridaRestauracion::Registrar(const QString& linea) {
    if (!Registrada()) {
        platform::logWarning(QStringLiteral("Restauración"), linea);
        return;
    }
    bitacora.Agregar(linea);
    bitacora.Guardar();
}

// Without a log file the message is not kept here; CopiarTabla still counts the error.
void TCorridaRestauracion::RegistrarError(const QString& clase, const QString& mensaje) {
    if (!Registrada())
        return;
    bitacora.Agregar(QStringLiteral("Exception class name = ") + clase + QStringLiteral(" -- ") + mensaje);
    bitacora.Guardar();
}

// Gives false only when the user cancels. Failed rows do not change the result; their number goes
// into the activity's closing text.
bool CopiarTabla(TCorridaRestauracion& corrida, const TTablaCopia& t) {
    if (corrida.Registrada() && !t.marcador.isEmpty())
        corrida.bitacora.Agregar(t.marcador);
    // Read before anything is deleted: a source that cannot be read leaves the table as it was.
    const TTablaFuente origen = corrida.fuente.Consultar(t.TablaFuente(), t.orden, t.filtro);
    const int n = origen.Cantidad();

    // Holds the delete, the rows, the hooks and the counter together. An exception that leaves the
    // function before tx.commit() leaves the table as it was.
    Transaction tx(corrida.cnn);
    if (t.borrar)
        exec(corrida.cnn, t.condicionBorrado.isEmpty()
                              ? QString("DELETE FROM " + t.tabla)
                              : QString("DELETE FROM " + t.tabla + " WHERE " + t.condicionBorrado));
    if (t.antes)
        t.antes(corrida);

    QString sql;
    std::vector<QMetaType> tipos;
    // The range each copied column holds in the target, if it has one.
    std::vector<const schema::Column*> rangos;
    bool copiaId = false;
    // With escribirFila the hook writes the row itself: no INSERT is built, and copiaId stays
    // false, so conversion, range check and Id resync do not apply.
    if (!t.escribirFila) {
        const QSqlRecord destino = copiaRegistroDestino(corrida.cnn, t.tabla);
        QStringList nombres, marcas;
        // Column i is bound as :c followed by i, and tipos and rangos get one entry per column in
        // the same order, because the row loop reads all of them by i. Columns Id and Nombre give
        // (Id, Nombre) VALUES (:c0, :c1).
        for (size_t i = 0; i < t.columnas.size(); ++i) {
            const QString& c = t.columnas[i].destino;
            nombres << c;
            marcas << QStringLiteral(":c%1").arg(i);
            const int pos = destino.indexOf(c);
            // A column not found in the target gets an invalid type, and its values are then bound
            // unconverted.
            tipos.push_back(pos >= 0 ? destino.field(pos).metaType() : QMetaType());
            const schema::Table* esquema = schema::findTable(t.tabla);
            const schema::Column* columna = esquema ? esquema->column(c) : nullptr;
            rangos.push_back(columna && schema::hasRange(*columna) ? columna : nullptr);
            copiaId = copiaId || c.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0;
        }
        // Table and column names come from the group's table description, fixed in code.
        sql = "INSERT INTO " + t.tabla + " (" + nombres.join(QStringLiteral(", ")) + ") VALUES (" +
              marcas.join(QStringLiteral(", ")) + ')';
    }

    const int actividad = corrida.AgregarActividad(t.proceso, n);
    int errores = 0;
    int ilegibles = 0;
    // No previous Id yet: a first row with Id 0 is copied too.
    bool hayAnterior = false;
    qint64 anterior = 0;
    for (int r = 0; r < n; ++r) {
        const TFilaFuente fila(origen, r);
        bool saltar = false;
        // Only neighbouring rows are compared: Ids 5, 5, 7, 5 lose just the second 5, so catching
        // every repeat needs a source read in Id order. Of three equal Ids in a row, the first
        // alone is copied.
        if (t.saltarIdRepetido) {
            // An Id that is no Id the target can hold (none, 1.5, text) repeats nothing: the
            // row's copy refuses it.
            const auto id =
                IdFuente(fila.Tiene(QStringLiteral("Id")) ? fila.Valor(QStringLiteral("Id")) : QVariant());
            saltar = id && hayAnterior && anterior == *id;
            hayAnterior = id.has_value();
            anterior = id.value_or(0);
            if (saltar) {
                const QString aviso =
                    QStringLiteral("Registro omitido de %1: Id %2 repetido").arg(t.tabla).arg(*id);
                if (corrida.Registrada()) {
                    corrida.bitacora.Agregar(aviso);
                    corrida.bitacora.Guardar();
                } else {
                    platform::logWarning(QStringLiteral("Restauración"), aviso);
                }
            }
        }
        if (!saltar) {
            corrida.CambiarActividad(actividad, TextoAvance(r + 1, n));
            // The row goes in with a null there: the rest of it is sound and other tables point at
            // it, so dropping it would lose more than the one value; the log says where to mend it.
            for (int c : origen.Ilegibles(r)) {
                ++ilegibles;
                // One count is for this table's closing text, the other for the whole run. Both
                // rise before the insert, so they stand even if the row then fails.
                ++corrida.ValoresIlegibles;
                // The Id helps to find the row; it is left out when the table has none or when the
                // Id is itself the unreadable value.
                const int id = origen.Columna(QStringLiteral("Id"));
                corrida.Registrar(
                    QStringLiteral("Valor ilegible en la tabla %1, registro %2%3, columna %4: se "
                                   "copia vacío")
                        .arg(origen.nombre)
                        .arg(r + 1)
                        .arg(id >= 0 && id != c
                                 ? QStringLiteral(" (Id %1)").arg(fila.Texto(QStringLiteral("Id")))
                                 : QString())
                        .arg(origen.columnas.value(c)));
            }
            try {
                Transaction guarda(corrida.cnn); // a savepoint: a failed row is undone alone
                if (t.escribirFila) {
                    t.escribirFila(corrida, fila);
                } else {
                    Params p;
                    for (size_t i = 0; i < t.columnas.size(); ++i) {
                        const TColumnaCopia& c = t.columnas[i];
                        // A function comes first, then the named source column, then the source
                        // column called like the target.
                        const QVariant v = c.valor ? c.valor(corrida, fila)
                                                   : fila.Valor(c.origen.isEmpty() ? c.destino : c.origen);
                        // A row without its Id would take whatever number the engine gives it.
                        if (isNull(v) && c.destino.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                            throw TErrorRestauracion(
                                QStringLiteral("El registro de %1 no tiene Id").arg(t.TablaFuente()));
                        QVariant valor = tipos[i].isValid() ? copiaConvertir(v, tipos[i], c.destino) : v;
                        // An amount outside the range its column holds (an older build stored it)
                        // goes in empty, as an unreadable value does: the row and what points at it
                        // stay, and the log says where to mend it.
                        if (rangos[i] && !isNull(valor) &&
                            !(valor.toDouble() >= schema::rangeMinimum(*rangos[i]) &&
                              valor.toDouble() <= schema::rangeMaximum(*rangos[i]))) {
                            // NaN ends here too: the test negates "inside the range", and both
                            // comparisons are false for NaN.
                            ++ilegibles;
                            ++corrida.ValoresIlegibles;
                            corrida.Registrar(
                                QStringLiteral("Valor fuera del rango permitido en la tabla %1, "
                                               "registro %2%3, columna %4: %5; se copia vacío")
                                    .arg(origen.nombre)
                                    .arg(r + 1)
                                    .arg(
                                        fila.Tiene(QStringLiteral("Id"))
                                            ? QStringLiteral(" (Id %1)").arg(fila.Texto(QStringLiteral("Id")))
                                            : QString())
                                    .arg(c.destino, QString::number(valor.toDouble(), 'f',
                                                                    QLocale::FloatingPointShortest)));
                            valor = QVariant(tipos[i]);
                        }
                        p.insert(QStringLiteral("c%1").arg(i), valor);
                    }
                    // The hook receives the Id the target gave the row, so the insert asks for it
                    // back; without a hook the table needs no Id column. A throw from the hook
                    // undoes the row as well.
                    if (t.copiada)
                        t.copiada(corrida, fila,
                                  insertReturningId(corrida.cnn, sql + QStringLiteral(" RETURNING Id"), p));
                    else
                        execCount(corrida.cnn, sql, p);
                }
                guarda.commit();
            } catch (const std::exception& e) {
                // guarda has gone out of scope uncommitted, so the row is undone by now and the
                // loop goes on with the next.
                ++errores;
                corrida.RegistrarError(copiaClaseError(e), copiaMensaje(e));
            }
        }
        // Runs after each row, skipped ones included, so a cancellation is noticed before the next
        // row starts.
        corrida.avance.ProcesarEventos();
        if (corrida.CancelarProceso) {
            // What was copied of this table stays, as the user was told; its counter does not move,
            // but what points at its rows follows the ones that got in.
            if (t.traducir)
                t.traducir(corrida);
            if (copiaId) {
                const QString resync = corrida.cnn.dialect().resyncAutoId(t.tabla, QStringLiteral("Id"));
                if (!resync.isEmpty())
                    exec(corrida.cnn, resync);
            }
            // Without this commit the return below would undo the rows already copied.
            tx.commit();
            corrida.Restauradas.insert(t.tabla.toLower());
            corrida.CambiarActividad(actividad, {}, QString::fromUtf8(kTextoCancelado));
            // despues, the counter and the progress meter are passed over on this path.
            return false;
        }
    }
    // The rows brought their own Ids, which need not move the engine's numbering; without the
    // resync a later insert could be given an Id already in use. An empty statement means there is
    // nothing to run.
    if (copiaId) {
        const QString resync = corrida.cnn.dialect().resyncAutoId(t.tabla, QStringLiteral("Id"));
        if (!resync.isEmpty())
            exec(corrida.cnn, resync);
    }
    if (t.traducir)
        t.traducir(corrida);
    // Receives the number of rows read, not copied: 10 read with 2 failed still gives 10.
    if (t.despues)
        t.despues(corrida, n);
    // An empty source leaves the counter alone, as there is no last row to take it from.
    if (t.contador.Hay() && n > 0)
        copiaFijarContador(corrida, t.contador, origen);
    tx.commit();
    // Added only after the commit and in lower case, so a lookup must use lower case too. A table
    // whose copy threw is not listed.
    corrida.Restauradas.insert(t.tabla.toLower());
    corrida.CambiarActividad(actividad, {}, TextoTerminado(errores, ilegibles));
    corrida.AvanzarMedidor();
    // The marker was only added in memory at the start, so this writes it even if no row logged
    // anything.
    if (corrida.Registrada())
        corrida.bitacora.Guardar();
    return true;
}
