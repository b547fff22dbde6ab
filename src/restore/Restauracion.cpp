/*
 * Replaces the main database's tables with those of a source, group by group, after checking that
 * what the run needs is there and, if asked, backing up the target. The free functions turn the
 * source's kind and the chosen groups into an ordered list of groups, their tables and a meter
 * maximum; Comprobar and Ejecutar both walk that same list. Ejecutar calls Comprobar itself, then
 * hands the tables one by one to CopiarTabla. The connection, source, meter and log are shared
 * through corrida_. When a run stops early, the tables it did not reach go to soltarApuntadores.
 */
#include "restore/Restauracion.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "shell/CreditosFacturados.h"
#include "shell/Respaldo.h"

#include <QSqlRecord>
#include <algorithm>

using namespace platform::db;

namespace {

// One row per group: the name the log shows, its share of the meter and the function that builds
// its table list for a kind of source. The order of the rows matters, since GruposEnOrden walks
// the array as it stands for a source other than Pelmora.
struct TDefinicionGrupo {
    TGrupo grupo;
    const char* metodo;
    int peso;
    std::vector<TTablaCopia> (*tablas)(TTipoFuente);
};

// In the run order of a version-6 source.
const TDefinicionGrupo kGruposRestauracion[] = {
    {TGrupo::General, "ImportarGeneral", 8, TablasGeneral},
    {TGrupo::Usuarios, "ImportarUsuarios", 2, TablasUsuarios},
    {TGrupo::HistorialVentas, "ImportarHistorialVentas", 46, TablasHistorialVentas},
    {TGrupo::Clientes, "ImportarClientes", 5, TablasClientes},
    {TGrupo::Productos, "ImportarProductos", 10, TablasProductos},
    {TGrupo::Compras, "ImportarCompras", 18, TablasCompras},
    {TGrupo::Finanzas, "ImportarFinanzas", 10, TablasFinanzas},
    {TGrupo::Produccion, "ImportarProduccion", 5, TablasProduccion},
    {TGrupo::HistorialFinanzas, "ImportarHistorialFinanzas", 4, TablasHistorialFinanzas},
};

// The sibling edition restores its products before the documents that name them.
const TGrupo kOrdenPelmora[] = {TGrupo::General,         TGrupo::Usuarios,         TGrupo::Productos,
                                TGrupo::HistorialVentas, TGrupo::Clientes,         TGrupo::Compras,
                                TGrupo::Finanzas,        TGrupo::HistorialFinanzas};

// The group must have a row in kGruposRestauracion: the result of the search is dereferenced
// without a test for the end. A new TGrupo value therefore needs its row before MetodoGrupo,
// PesoGrupo or TablasDeGrupo can be called with it.
const TDefinicionGrupo& restauracionDefinicion(TGrupo g) {
    return *std::find_if(std::begin(kGruposRestauracion), std::end(kGruposRestauracion),
                         [g](const TDefinicionGrupo& d) { return d.grupo == g; });
}

// Qt gives an empty record for a table it can't find. The lower-case name is tried as well, for
// servers that fold unquoted names to lower case.
bool restauracionTablaDestino(Connection& cnn, const QString& tabla) {
    return !cnn.database().record(tabla).isEmpty() || !cnn.database().record(tabla.toLower()).isEmpty();
}

} // namespace

QString VersionFuente(const TFuenteRestauracion& fuente) {
    // The filter compares the id as a number, so the type the source keeps it in does not matter;
    // a null id never matches.
    const TTablaFuente t = fuente.Consultar(QStringLiteral("Tbl_App_Configuracion"), QStringLiteral("Id"),
                                            [](const TFilaFuente& f) {
                                                const QVariant id = f.Valor(QStringLiteral("Id"));
                                                return !id.isNull() && id.toLongLong() == 12;
                                            });
    if (t.Cantidad() == 0)
        return {};
    return TFilaFuente(t, 0).Texto(QStringLiteral("Valor"));
}

// The text must match exactly: "6.50" is refused, and so is the empty text VersionFuente gives
// when the row is missing.
bool VersionAceptada(const QString& version) {
    return version == QLatin1String("6.5") || version == QLatin1String("6.4");
}

QString MetodoGrupo(TGrupo grupo) {
    return QString::fromLatin1(restauracionDefinicion(grupo).metodo);
}

int PesoGrupo(TGrupo grupo) {
    return restauracionDefinicion(grupo).peso;
}

// The fixed order is walked and elegidos is only asked about, so its own order and any duplicates
// have no effect. With Clientes and Productos chosen, a version-6 source gives General, Clientes,
// Productos, while Pelmora gives General, Productos, Clientes. A chosen group that is not in the
// order of that kind is left out.
std::vector<TGrupo> GruposEnOrden(TTipoFuente tipo, const QList<TGrupo>& elegidos) {
    std::vector<TGrupo> orden;
    auto tomar = [&](TGrupo g) {
        if (g == TGrupo::General || elegidos.contains(g))
            orden.push_back(g);
    };
    if (tipo == TTipoFuente::Pelmora)
        std::for_each(std::begin(kOrdenPelmora), std::end(kOrdenPelmora), tomar);
    else
        for (const TDefinicionGrupo& d : kGruposRestauracion)
            tomar(d.grupo);
    return orden;
}

// Adds up the groups that will really run, General included: Clientes and Productos give 8 + 5 +
// 10 = 23. The weights are relative and need not add up to 100, as all nine groups make 108.
int MaximoMedidor(TTipoFuente tipo, const QList<TGrupo>& elegidos) {
    int maximo = 0;
    for (TGrupo g : GruposEnOrden(tipo, elegidos))
        maximo += PesoGrupo(g);
    return maximo;
}

std::vector<TTablaCopia> TablasDeGrupo(TGrupo grupo, TTipoFuente tipo) {
    return restauracionDefinicion(grupo).tablas(tipo);
}

// Members are built in the order the class declares them, so opciones_ is filled and bitacora_
// exists before corrida_ takes the source's kind and the log. The type is read from opciones_
// because the parameter has been moved from by then. Reordering the members would break this.
TRestauracion::TRestauracion(TContexto& ctx, const TFuenteRestauracion& fuente,
                             TOpcionesRestauracion opciones, TAvanceRestauracion& avance)
    : opciones_(std::move(opciones)), corrida_(ctx.cnn, fuente, opciones_.tipo, avance, bitacora_) {
    corrida_.maximo = MaximoMedidor(opciones_.tipo, opciones_.grupos);
    if (corrida_.Registrada())
        bitacora_.Iniciar(TBitacoraRestauracion::Nombre(
            opciones_.carpetaBitacora, platform::Clock::now().toString(QStringLiteral("ddMMyyyy_HHmmss"))));
}

// Gathers everything that is missing before it throws, so that one message names it all; falta
// drops repeats, as several tables may consult the same source table.
void TRestauracion::Comprobar() {
    Connection& cnn = corrida_.cnn;
    const TFuenteRestauracion& fuente = corrida_.fuente;
    QStringList faltan;
    auto falta = [&faltan](const QString& que) {
        if (!faltan.contains(que))
            faltan << que;
    };
    for (TGrupo g : GruposEnOrden(opciones_.tipo, opciones_.grupos)) {
        for (const TTablaCopia& t : TablasDeGrupo(g, opciones_.tipo)) {
            // A table needs its own source table and also those it looks values up in.
            QStringList origen = t.tablasConsultadas;
            origen.prepend(t.TablaFuente());
            for (const QString& o : origen)
                if (!fuente.TieneTabla(o))
                    falta(QStringLiteral("la tabla %1 en la base de datos de origen").arg(o));
            if (!restauracionTablaDestino(cnn, t.tabla))
                falta(QStringLiteral("la tabla %1 en la base de datos actual").arg(t.tabla));
            // A table's counter may be a row of Tbl_app_Consecutivos2, named by its id; zero or
            // less means it has none there.
            if (t.contador.fila > 0 &&
                !first(cnn, QStringLiteral("SELECT Id FROM Tbl_app_Consecutivos2 WHERE Id = :id"),
                       {{QStringLiteral("id"), t.contador.fila}}))
                falta(QStringLiteral("el consecutivo %1 en la base de datos actual").arg(t.contador.fila));
            // The other kind of counter is a column of Tbl_app_Consecutivos. Both tests are
            // needed: the query's record lists the columns even when the table has no row to hold
            // the counter.
            if (!t.contador.columna.isEmpty()) {
                const QSqlRecord r = exec(cnn, QStringLiteral("SELECT * FROM Tbl_app_Consecutivos")).record();
                if (r.indexOf(t.contador.columna) < 0 ||
                    !first(cnn, QStringLiteral("SELECT * FROM Tbl_app_Consecutivos")))
                    falta(QStringLiteral("el consecutivo %1 en la base de datos actual")
                              .arg(t.contador.columna));
            }
        }
    }
    if (!faltan.isEmpty())
        throw TErrorRestauracion(QStringLiteral("No se restauró nada: falta ") +
                                 faltan.join(QStringLiteral(", ")) + u'.');
    if (corrida_.Registrada())
        bitacora_.Comprobar();
}

// Runs the translation step of the tables not copied, all in one transaction. A database error is
// recorded and goes no further, so that Ejecutar can still rethrow the failure that stopped the
// run, or report the cancel.
void TRestauracion::soltarApuntadores(const std::vector<const TTablaCopia*>& tablas) {
    // Tables restored before a stop may point at rows of a table the run never reached, by the
    // source's numbers: those are the shop's own rows, or none. With nothing of that table copied
    // the pointers are cleared.
    try {
        Transaction tx(corrida_.cnn);
        for (const TTablaCopia* t : tablas)
            if (t->traducir)
                t->traducir(corrida_);
        tx.commit();
    } catch (const DbError& e) {
        corrida_.Registrar(
            QStringLiteral("No se pudieron limpiar las referencias de las tablas restauradas: ") +
            e.message());
    }
}

TFinRestauracion TRestauracion::Ejecutar() {
    Comprobar();
    // The backup comes before the first table is touched. If it fails, the run ends here with the
    // database unchanged, which is why the message can say that nothing was restored.
    if (opciones_.respaldar) {
        const Target origen = corrida_.cnn.target();
        const Target destino = DestinoRespaldoLibre(origen, platform::Clock::now());
        try {
            RespaldarBase(origen, destino);
        } catch (const DbError& e) {
            throw TErrorRestauracion(
                QStringLiteral("No se restauró nada: no se pudo respaldar la base de datos actual. ") +
                e.message());
        }
        // Set once the copy has finished, so Respaldo() does not name a backup that failed.
        respaldo_ = destino;
    }
    corrida_.posicion = 0;
    corrida_.avance.MedidorCambiado(0, corrida_.maximo);
    TFinRestauracion fin = TFinRestauracion::Terminada;
    // Every table of the run in order, so that a stop knows which ones it did not reach.
    std::vector<std::pair<TGrupo, std::vector<TTablaCopia>>> grupos;
    for (TGrupo g : GruposEnOrden(opciones_.tipo, opciones_.grupos))
        grupos.emplace_back(g, TablasDeGrupo(g, opciones_.tipo));
    // These point into the vectors held by grupos, so grupos must not change once they are taken.
    std::vector<const TTablaCopia*> sinCopiar;
    // Collects every table from the given position to the end of the run; tabla goes back to 0 for
    // each later group. A stop at the second of three tables passes t + 1 = 2, which takes the
    // third table and then all those of the groups that follow.
    const auto pendientes = [&grupos, &sinCopiar](size_t grupo, size_t tabla) {
        for (; grupo < grupos.size(); ++grupo, tabla = 0)
            for (; tabla < grupos[grupo].second.size(); ++tabla)
                sinCopiar.push_back(&grupos[grupo].second[tabla]);
    };
    // The break on a cancel leaves only the inner loop; the test of fin is what keeps the next
    // group from starting.
    for (size_t g = 0; g < grupos.size() && fin == TFinRestauracion::Terminada; ++g) {
        if (corrida_.Registrada())
            bitacora_.Agregar(QStringLiteral("//////--------") + MetodoGrupo(grupos[g].first));
        const std::vector<TTablaCopia>& tablas = grupos[g].second;
        for (size_t t = 0; t < tablas.size(); ++t) {
            bool copiada = false;
            try {
                copiada = CopiarTabla(corrida_, tablas[t]);
            } catch (...) {
                // The failed table was rolled back; its own pointers are left as they were.
                pendientes(g, t + 1);
                soltarApuntadores(sinCopiar);
                throw;
            }
            // False means the user cancelled, which is a normal ending and not an error: the
            // pointers are cleared as after a failure, but the method returns Cancelada instead of
            // throwing.
            if (!copiada) {
                fin = TFinRestauracion::Cancelada;
                pendientes(g, t + 1);
                soltarApuntadores(sinCopiar);
                break;
            }
        }
    }
    // Credits brought without what their invoices took of them get it from those invoices.
    if (fin == TFinRestauracion::Terminada && std::find_if(grupos.begin(), grupos.end(), [](const auto& g) {
                                                  return g.first == TGrupo::HistorialVentas;
                                              }) != grupos.end()) {
        Transaction tx(corrida_.cnn);
        CompletaCantidadFacturada(corrida_.cnn);
        tx.commit();
    }
    // A cancelled run gets here too, so its log is saved as well.
    if (corrida_.Registrada())
        bitacora_.Guardar();
    return fin;
}
