#include "admin/ImportacionExcel.h"

#include "platform/core/Text.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

using namespace platform::db;

namespace {
Q_LOGGING_CATEGORY(lcImportacionExcel, "quvo.admin.importacion")

const char* const kMsjImportacionSinConexion =
    "Se perdió la conexión con la base de datos durante la importación y no se guardó ningún dato de "
    "ella. Revisa la red y el servidor, y vuelve a ejecutar la importación.";
} // namespace

void TFilaImportacion::Ir(int indice) {
    fila_ = &hoja_.Filas.at(indice);
    indice_ = indice;
    linea_ = indice + 2;
}

QVariant TFilaImportacion::celda(const QString& campo) const {
    const int c = mapeo_.value(campo, -1);
    // Read as empty, a formula without its value would give a new product a price of 0.
    if (c >= 0 && hoja_.SinValor.contains({indice_, c})) {
        const QString columna = hoja_.Columnas.value(c, campo);
        throw TErrorCeldaImportacion{
            linea_, columna,
            QStringLiteral("La columna \"%1\" tiene una fórmula sin valor guardado.").arg(columna)};
    }
    return fila_ && c >= 0 && c < fila_->size() ? fila_->at(c) : QVariant();
}

QString TFilaImportacion::Texto(const QString& campo) const {
    return platform::withoutControlCharacters(TextoCeldaXls(celda(campo)));
}

std::optional<QString> TFilaImportacion::Dado(const QString& campo) const {
    const QString t = Texto(campo);
    return t.trimmed().isEmpty() ? std::nullopt : std::optional(t);
}

std::optional<double> TFilaImportacion::Numero(const QString& campo) const {
    bool ok = true;
    const auto v = NumeroCeldaXls(celda(campo), ok);
    if (!ok)
        error(campo, QStringLiteral("no es un número"));
    return v;
}

std::optional<double> TFilaImportacion::Cifra(const QString& campo, const TRangoCifra& rango) const {
    const auto v = Numero(campo);
    if (!v)
        return v;
    if (rango.Entero && std::floor(*v) != *v)
        error(campo, QStringLiteral("no es un número entero"));
    if (*v < rango.Minimo || *v > rango.Maximo) {
        const auto limite = [&rango](double x) {
            return rango.Entero ? QString::number(static_cast<qint64>(x)) : TextoMoneda(x).remove(u'$');
        };
        error(campo, QStringLiteral("no está entre %1 y %2").arg(limite(rango.Minimo), limite(rango.Maximo)));
    }
    return *v == 0 ? 0.0 : *v;
}

std::optional<qint64> TFilaImportacion::Entero(const QString& campo, qint64 minimo, qint64 maximo) const {
    const auto v = Cifra(campo, {static_cast<double>(minimo), static_cast<double>(maximo), true});
    return v ? std::optional<qint64>(static_cast<qint64>(*v)) : std::nullopt;
}

void TFilaImportacion::error(const QString& campo, const QString& que) const {
    const QString columna = hoja_.Columnas.value(mapeo_.value(campo, -1), campo);
    throw TErrorCeldaImportacion{
        linea_, columna,
        QStringLiteral("La columna \"%1\" tiene \"%2\", que %3.").arg(columna, Texto(campo), que)};
}

TResultadoImportaExcel TImportacionExcel::Importar(const THojaXls& hoja, const TMapeoImportacion& mapeo,
                                                   TModoImportacion modo, const TAvanceImportacion& avance) {
    TResultadoImportaExcel r;
    TFilaImportacion fila(hoja, mapeo);
    // The sheet is already in memory: a retry writes it again from its first row, and the
    // progress shown only moves on past where the failed attempt had reached.
    int mostrado = 0;
    bool incierta = false;
    try {
        enDocumento(ctx_.cnn, [&] {
            r.Agregados = 0;
            // Two imports into one table number their rows after what is stored: the second waits
            // for the first to end, so both read the numbers the other took.
            if (const QString turno = ctx_.cnn.dialect().takeTurns(); !turno.isEmpty())
                exec(ctx_.cnn, turno,
                     {{QStringLiteral("turno"), static_cast<qint64>(qChecksum(tabla_.toUtf8()))}});
            ids_ = std::make_unique<TIdsImportacion>(
                ctx_.cnn, contador_, scalar(ctx_.cnn, "SELECT MAX(Id) FROM " + tabla_).toLongLong() + 1);
            // Before the run writes anything another session could wait on.
            std::vector<TIdPosible> posibles;
            posibles.reserve(size_t(hoja.Filas.size()));
            for (int i = 0; i < hoja.Filas.size(); ++i) {
                fila.Ir(i);
                try {
                    posibles.push_back(idPosible(fila, modo));
                } catch (const TErrorCeldaImportacion&) {
                    posibles.push_back({true, std::nullopt});
                }
            }
            ids_->Reclamar(posibles);
            preparar(fila, modo);
            for (int i = 0; i < hoja.Filas.size(); ++i) {
                fila.Ir(i);
                if (importarFila(fila, modo))
                    ++r.Agregados;
                if (avance && i + 1 > mostrado) {
                    mostrado = i + 1;
                    avance(mostrado);
                }
            }
            terminar();
        });
        r.Completo = true;
    } catch (const TErrorCeldaImportacion& e) {
        r.Agregados = 0;
        r.Mensaje = MensajeErrorImportacion(e.Linea, e.Detalle);
    } catch (const DbError& e) {
        qCWarning(lcImportacionExcel) << tabla_ << "import stopped at line" << fila.Linea() << e.message();
        r.Agregados = 0;
        // A lost session is no fault of the line the import had reached.
        incierta = e.falla() == Falla::Incierta;
        // Nor is a lock another workstation held past every try: both are told as they are.
        if (incierta || e.transient())
            r.Mensaje = e.message();
        else if (e.connectionLost())
            r.Mensaje = QString::fromUtf8(kMsjImportacionSinConexion);
        else
            r.Mensaje = MensajeErrorImportacion(fila.Linea(), e.message());
    }
    try {
        // After the run's end, which holds nothing any more that the counter's writers could wait
        // on; a run that may be stored keeps every Id it claimed.
        if (ids_ && !incierta)
            ids_->Devolver(r.Completo);
        // Ids stored before without the counter (an older import, a restore) are passed too.
        const QString c = contador_;
        exec(ctx_.cnn, "UPDATE Tbl_App_Consecutivos SET " + c + " = (SELECT COALESCE(MAX(Id), 0) + 1 FROM " +
                           tabla_ + ") WHERE COALESCE(" + c + ", 0) <= (SELECT COALESCE(MAX(Id), 0) FROM " +
                           tabla_ + ")");
    } catch (const DbError& e) {
        qCWarning(lcImportacionExcel) << contador_ << "counter not brought past the table:" << e.message();
    }
    ids_.reset();
    return r;
}

TIdsImportacion::TIdsImportacion(Connection& cnn, QString columna, qint64 desde)
    : cnn_(cnn), columna_(std::move(columna)), siguiente_(desde), tope_(desde), inicioBloque_(desde) {}

TIdsImportacion::~TIdsImportacion() = default;

void TIdsImportacion::Reclamar(const std::vector<TIdPosible>& filas) {
    // Handing out "the next" adds one, a sheet's Id lifts to past it: together the run ends at
    // max(first + siguientes, minimo), whatever the counter holds when the claim is made.
    qint64 siguientes = 0, minimo = 0;
    for (const TIdPosible& f : filas) {
        if (f.Hoja)
            minimo = std::max(minimo, *f.Hoja + 1);
        if (f.Siguiente) {
            ++siguientes;
            ++minimo;
        }
    }
    reclamar(siguiente_, siguientes, minimo);
}

qint64 TIdsImportacion::Siguiente() {
    // The claim covers every row; a further one is only a guard.
    if (siguiente_ >= tope_)
        reclamar(siguiente_, 1, 0);
    return siguiente_++;
}

void TIdsImportacion::Tomar(qint64 id) {
    if (id < siguiente_)
        return;
    if (id < tope_)
        siguiente_ = id + 1;
    else
        reclamar(id + 1, 0, 0);
}

Connection& TIdsImportacion::sesion() {
    // Writers that take turns already claim inside the run; on a server the claim is committed
    // on a session of its own, whatever becomes of the run.
    if (cnn_.dialect().takeTurns().isEmpty())
        return cnn_;
    if (!aparte_) {
        aparte_ = std::make_unique<Connection>(QStringLiteral("IdsImportacion"));
        aparte_->open(cnn_.target());
    }
    return *aparte_;
}

void TIdsImportacion::reclamar(qint64 desde, qint64 siguientes, qint64 minimo) {
    Connection& s = sesion();
    const QString& c = columna_;
    try {
        qint64 inicio = 0, tope = 0;
        enDocumento(s, [&] {
            const auto antes =
                first(s, "SELECT COALESCE(" + c + ", 0) FROM Tbl_App_Consecutivos" + s.dialect().forUpdate());
            if (!antes)
                throw DbError(QStringLiteral("No existe el consecutivo Tbl_App_Consecutivos.") + c);
            inicio = std::max(antes->value(0).toLongLong(), desde);
            tope = std::max(inicio + siguientes, minimo);
            exec(s, "UPDATE Tbl_App_Consecutivos SET " + c + " = :tope", {{QStringLiteral("tope"), tope}});
        });
        // Claims that follow one another, each from where the last ended, are one run of Ids that
        // a failed run may give back whole.
        if (!primero_)
            primero_ = inicio;
        else if (inicio != tope_)
            seguidos_ = false;
        if (siguientes == 0)
            seguidos_ = false;
        tope_ = tope;
        siguiente_ = inicioBloque_ = inicio;
    } catch (const DbError&) {
        // The session of the claims is opened again by the next claim.
        if (&s != &cnn_)
            aparte_.reset();
        throw;
    }
}

void TIdsImportacion::Devolver(bool completa) {
    const qint64 hasta = completa ? siguiente_ : seguidos_ && primero_ ? *primero_ : inicioBloque_;
    if (hasta >= tope_)
        return;
    // Only while nobody has claimed after the run: the counter never goes back past another's Id.
    if (execCount(sesion(),
                  "UPDATE Tbl_App_Consecutivos SET " + columna_ + " = :hasta WHERE " + columna_ + " = :tope",
                  {{QStringLiteral("hasta"), hasta}, {QStringLiteral("tope"), tope_}}) > 0)
        tope_ = siguiente_ = hasta;
}

QMap<QString, QString> LeerMapeoImportacion(TContexto& ctx, const QList<TCampoImportacion>& campos) {
    platform::db::Connection& cnn = ctx.cnn;
    QMap<QString, QString> r;
    const auto fila = first(cnn, QStringLiteral("SELECT * FROM Tbl_Hist_ImportacionExcel ORDER BY Id"));
    for (const TCampoImportacion& c : campos)
        r.insert(c.Selector, fila ? text(fila->value(c.Memoria)).trimmed() : QString());
    return r;
}

void GuardarMapeoImportacion(TContexto& ctx, const QList<TCampoImportacion>& campos,
                             const QMap<QString, QString>& nombres) {
    platform::db::Connection& cnn = ctx.cnn;
    QVariant id = scalar(cnn, QStringLiteral("SELECT MIN(Id) FROM Tbl_Hist_ImportacionExcel"));
    if (isNull(id))
        id = insertReturningId(
            cnn, QStringLiteral("INSERT INTO Tbl_Hist_ImportacionExcel DEFAULT VALUES RETURNING Id"));
    // Column names come from the fixed selector lists.
    QStringList asignaciones;
    Params p{{QStringLiteral("id"), id}};
    for (int i = 0; i < campos.size(); ++i) {
        asignaciones << campos.at(i).Memoria + QStringLiteral(" = :m%1").arg(i);
        p.insert(QStringLiteral("m%1").arg(i), nombres.value(campos.at(i).Selector).left(255));
    }
    exec(cnn,
         "UPDATE Tbl_Hist_ImportacionExcel SET " + asignaciones.join(QStringLiteral(", ")) +
             " WHERE Id = :id",
         p);
}

QString ResumenMapeoImportacion(const QList<TCampoImportacion>& campos,
                                const QMap<QString, QString>& nombres) {
    QString r = QStringLiteral("Se importará cada columna de la hoja en este campo:\n");
    for (const TCampoImportacion& c : campos)
        if (const QString columna = nombres.value(c.Selector); !columna.isEmpty())
            r += QStringLiteral("\n%1: columna \"%2\"").arg(c.Titulo, columna);
    r += QStringLiteral("\n\nLos campos sin columna no se importan.");
    return r;
}

QString MensajeErrorImportacion(int linea, const QString& detalle) {
    QString m = QStringLiteral("Proceso interrumpido por error provocado en linea: %1").arg(linea);
    if (!detalle.isEmpty())
        m += QStringLiteral("\n") + detalle;
    return m;
}

namespace {

QString catalogoPorNombreClave(const QString& nombre) {
    return nombre.toCaseFolded();
}

} // namespace

TCatalogoPorNombre::TCatalogoPorNombre(Connection& cnn, Tabla tabla) : cnn_(cnn), tabla_(std::move(tabla)) {
    // The lowest Id wins among equal names, as a lookup by name would find it first.
    for (const QVariantList& f :
         rowValues(cnn_, "SELECT Id, Nombre FROM " + tabla_.Nombre + " ORDER BY Id")) {
        const qint64 id = f.at(0).toLongLong();
        if (!primero_)
            primero_ = id;
        const QString clave = catalogoPorNombreClave(text(f.at(1)));
        if (!ids_.contains(clave))
            ids_.insert(clave, id);
    }
}

std::optional<qint64> TCatalogoPorNombre::Buscar(const QString& nombre) const {
    const auto it = ids_.constFind(catalogoPorNombreClave(nombre.left(tabla_.Largo)));
    return it == ids_.cend() ? std::nullopt : std::optional<qint64>(*it);
}

qint64 TCatalogoPorNombre::BuscarOAgregar(const QString& nombre) {
    const QString n = nombre.left(tabla_.Largo);
    if (const auto id = Buscar(n))
        return *id;
    const qint64 id = SiguienteConsecutivo(cnn_, tabla_.Consecutivo);
    Params p{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), n}};
    if (tabla_.Extra.isEmpty()) {
        exec(cnn_, "INSERT INTO " + tabla_.Nombre + " (Id, Nombre) VALUES (:id, :nombre)", p);
    } else {
        p.insert(QStringLiteral("extra"), tabla_.ValorExtra);
        exec(cnn_,
             "INSERT INTO " + tabla_.Nombre + " (Id, Nombre, " + tabla_.Extra +
                 ") VALUES (:id, :nombre, :extra)",
             p);
    }
    ids_.insert(catalogoPorNombreClave(n), id);
    if (!primero_ || id < *primero_)
        primero_ = id;
    return id;
}

void TCatalogoPorNombre::Vaciar() {
    ids_.clear();
    primero_.reset();
}
