/*
 * Creates, reads, edits, searches and prints work orders with SQL on the context's connection. The
 * class keeps no order in memory: a caller gets a copy from Leer, changes it and hands it to
 * Guardar, which decides in the database whether it may still be written. Writes that can be
 * refused go through escribirOrden, where throwing RechazoOrden ends the write with a message and
 * a false result. Busqueda builds one statement with its parameters, which both the search grid
 * and the search report run. The orders' table is aliased A and the customers' B throughout, since
 * the shared column lists depend on those letters.
 */
#include "cash/OrdenesDeTrabajo.h"

#include "finance/Bancos.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/ui/Dialogs.h"
#include "products/Producto.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/ModeloFilas.h"

#include <QLocale>
#include <algorithm>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;
using platform::ui::Icon;

// Compared letter by letter, both in memory by Terminada() and as a bound value in the SQL below,
// so the status catalogue must spell the name the same way.
const QString kStatusTerminada = QStringLiteral("Terminada");

namespace {

// Counter of Tbl_App_Consecutivos2 that numbers the orders.
constexpr int kConsecutivoOrdenes = 14;

// Guardar chooses between this text and the next one after an update that changed no row.
const char* const kOrdenYaTerminada =
    "Esta orden ya fue marcada como \"Terminada\", ya no se guardaron los cambios, gracias!";
const char* const kOrdenNoExiste = "La orden ya no existe, gracias!";
// BorrarConcepto chooses between this text and the next one after a delete that took no row.
const char* const kConceptoTerminada =
    "No puedes borrar conceptos de una orden que ya ha sido marcada como \"Terminada\", gracias!";
const char* const kConceptoNoExiste = "El concepto ya no existe, gracias!";

// The customer's columns as the order's reads and the search list them.
const QString kColumnasCliente = QStringLiteral(
    "B.Nombre, B.Correo, B.Telefono, B.RazonSocial, B.RFC, B.Direccion, B.Colonia, B.Ciudad, B.Estado, "
    "B.CP, B.Credito, B.LimiteCredito, B.DiasCredito, B.Numeroext, B.Numeroint, B.Localidad, B.Referencia, "
    "B.TipoDePagoPlazos, B.Descuento, B.Categoria, B.Vendedor, B.Monedero, B.Precio, B.Correo2, "
    "B.CodigoContable, B.IdNomina, B.CodigoSegmentoNegocio");
// Customer 0 stands for none: the general public's row is never the order's customer.
const QString kUnionCliente = QStringLiteral(
    " FROM Tbl_App_OrdenesDeTrabajo A LEFT JOIN Tbl_App_Clientes B ON B.Id = A.Cliente AND A.Cliente <> 0");

// Turns a zero-based index into the column's one-based name: 0 gives Dato1 and 19 gives Dato20. In
// lower case the same name serves as the SQL parameter.
QString columnaDato(int i) {
    return QStringLiteral("Dato%1").arg(i + 1);
}

// Lists all the data columns as "A.Dato1, A.Dato2, ...", without a comma at either end, so the
// statement around it must supply both commas and the alias A.
QString columnasDatos() {
    QStringList c;
    for (int i = 0; i < kDatosOrden; ++i)
        c << QStringLiteral("A.") + columnaDato(i);
    return c.join(QStringLiteral(", "));
}

// Accepts a date that arrives either as a date-time value or as ISO text. Text that cannot be
// parsed, an empty one included, gives an invalid QDateTime and no error.
QDateTime fechaDeOrden(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

// Now, to the second: what a due-date picker can show back.
QDateTime ahoraSinMilisegundos() {
    QDateTime t = platform::Clock::now();
    const QTime h = t.time();
    // A QTime built from three parts has zero milliseconds, so 10:15:30.847 becomes 10:15:30.000.
    t.setTime(QTime(h.hour(), h.minute(), h.second()));
    return t;
}

// "dd/mmmm/yyyy hh:nn:ss AM/PM": the day, the month's Spanish name, the hour on the 12-hour clock.
QString fechaComentario(const QDateTime& f) {
    const QTime h = f.time();
    // The remainder is 0 at midnight and at noon, and both must read 12: hour 0 gives 12 AM, 12
    // gives 12 PM and 15 gives 3 PM.
    const int hora = h.hour() % 12 == 0 ? 12 : h.hour() % 12;
    return QStringLiteral("%1/%2/%3 %4:%5:%6 %7")
        .arg(f.date().day(), 2, 10, QLatin1Char('0'))
        .arg(QLocale(QLocale::Spanish, QLocale::Mexico).monthName(f.date().month(), QLocale::LongFormat))
        .arg(f.date().year())
        .arg(hora, 2, 10, QLatin1Char('0'))
        .arg(h.minute(), 2, 10, QLatin1Char('0'))
        .arg(h.second(), 2, 10, QLatin1Char('0'))
        .arg(h.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Thrown to end a write with its refusal, before anything of it is kept.
struct RechazoOrden {
    // Shown to the user as it stands. The struct does not derive from std::exception, which keeps
    // a refusal apart from a real failure in escribirOrden.
    QString texto;
};

void avisarOrden(const QString& texto, Icon icono = Icon::Information) {
    platform::ui::dialogs().message(texto, icono);
}

// A failure inside a write: logged, told, nothing of it kept.
void falloOrden(const QString& que, const std::exception& e) {
    // The exception's own text is the fallback; a database error replaces it with the message it
    // carries.
    QString detalle = QString::fromUtf8(e.what());
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        detalle = db->message();
    platform::logWarning(QStringLiteral("OrdenesDeTrabajo"), que + QStringLiteral(": ") + detalle);
    avisarOrden(que + QStringLiteral(", no se guardó ningún cambio: ") + detalle, Icon::Error);
}

// Runs one write of the orders; a refusal or a failure is told and answers false.
bool escribirOrden(Connection& cnn, const QString& que, const std::function<void()>& escribir) {
    try {
        // The callback has to throw to give the write up. A plain return from it, even an early
        // one, counts as success and keeps what was written so far.
        enDocumento(cnn, escribir);
        return true;
    } catch (const RechazoOrden& r) {
        // A refusal is an expected answer, so it is shown with the information icon and not
        // logged, unlike the failures caught below.
        avisarOrden(r.texto);
    } catch (const std::exception& e) {
        falloOrden(que, e);
    }
    return false;
}

} // namespace

// Does nothing while no listener is set. In the writes below each mark stands just before the
// statement it names, so a listener that throws stops the action with the earlier steps done and
// that one not.
void TOrdenesDeTrabajo::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

QStringList TOrdenesDeTrabajo::Status() const {
    QStringList nombres;
    for (const QVariantList& f : rowValues(
             ctx_.cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_OrdenesDeTrabajo_Status ORDER BY Id")))
        nombres << text(f.value(0));
    return nombres;
}

// Without a row in the fields table the captions stay empty and the count stays 0, which callers
// see as no field in use.
TCamposOrden TOrdenesDeTrabajo::Campos() const {
    TCamposOrden c;
    const auto r =
        first(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1"));
    if (!r)
        return c;
    for (int i = 0; i < kDatosOrden; ++i)
        c.Campo[i] = text(r->value(QStringLiteral("Campo%1").arg(i + 1)));
    // The stored count is forced into the range of the caption array, so it can bound a loop over
    // Campo: 25 becomes 20 and -3 becomes 0.
    c.CamposAMostrar = std::clamp(r->value(QStringLiteral("CamposAMostrar")).toInt(), 0, kDatosOrden);
    return c;
}

// The number is set inside the write through the captured id, and is returned only when the write
// succeeded; after a failure it may already hold a number that no order has.
std::optional<int> TOrdenesDeTrabajo::Nueva() {
    int id = 0;
    const bool ok = escribirOrden(ctx_.cnn, QStringLiteral("No se pudo crear la orden"), [&] {
        // The lowest Id in the catalogue decides the initial status, so reordering the catalogue
        // changes how new orders start.
        const QString status = text(
            scalar(ctx_.cnn,
                   QStringLiteral("SELECT Nombre FROM Tbl_App_OrdenesDeTrabajo_Status ORDER BY Id LIMIT 1")));
        id = static_cast<int>(SiguienteConsecutivo(ctx_.cnn, kConsecutivoOrdenes));
        marcar("Orden");
        // One value is bound to both dates, so a new order's due date equals its creation date
        // exactly.
        const QDateTime ahora = ahoraSinMilisegundos();
        execCount(
            ctx_.cnn,
            QStringLiteral("INSERT INTO Tbl_App_OrdenesDeTrabajo (Id, Fecha, FechaVencimiento, Cliente, "
                           "Status, Nota, Usuario) VALUES (:id, :fecha, :fecha, 0, :status, 0, :usuario)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("fecha"), ahora},
             {QStringLiteral("status"), status},
             {QStringLiteral("usuario"), ctx_.ConfUsuario}});
    });
    if (!ok)
        return std::nullopt;
    return id;
}

// The customer is joined from the left, so an order with customer 0, or with one that was deleted,
// is still found.
std::optional<TOrdenDeTrabajo> TOrdenesDeTrabajo::Leer(int orden) const {
    const auto r =
        first(ctx_.cnn,
              QStringLiteral("SELECT A.Id, A.Fecha, A.FechaVencimiento, A.Cliente, A.Status, ") +
                  columnasDatos() + QStringLiteral(", A.Nota, A.Usuario, B.Nombre AS NombreCliente") +
                  kUnionCliente + QStringLiteral(" WHERE A.Id = :orden"),
              {{QStringLiteral("orden"), orden}});
    if (!r)
        return std::nullopt;
    TOrdenDeTrabajo o;
    o.Id = r->value(QStringLiteral("Id")).toInt();
    o.Fecha = fechaDeOrden(r->value(QStringLiteral("Fecha")));
    o.FechaVencimiento = fechaDeOrden(r->value(QStringLiteral("FechaVencimiento")));
    // A null name here means that the join found no customer, which the next step uses to reset
    // the customer to 0. Saving the order afterwards therefore stores that 0.
    o.NombreCliente = text(r->value(QStringLiteral("NombreCliente")));
    // A customer who is no longer in the catalogue is no customer.
    o.Cliente =
        isNull(r->value(QStringLiteral("NombreCliente"))) ? 0 : r->value(QStringLiteral("Cliente")).toInt();
    o.Status = text(r->value(QStringLiteral("Status")));
    // All twenty fields are read, though Guardar writes back only the first kDatosEditables of
    // them.
    for (int i = 0; i < kDatosOrden; ++i)
        o.Dato[i] = text(r->value(columnaDato(i)));
    o.Nota = r->value(QStringLiteral("Nota")).toInt();
    o.Usuario = r->value(QStringLiteral("Usuario")).toInt();
    return o;
}

// Builds one UPDATE whose WHERE clause refuses a finished order. The clause names a null status
// separately because NULL <> 'Terminada' is not true in SQL, and such an order could otherwise
// never be saved.
bool TOrdenesDeTrabajo::Guardar(const TOrdenDeTrabajo& o) {
    QString sql = QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo SET Status = :status, FechaVencimiento = "
                                 ":vence, Cliente = :cliente");
    Params p{{QStringLiteral("status"), o.Status},
             {QStringLiteral("vence"), o.FechaVencimiento},
             {QStringLiteral("cliente"), o.Cliente},
             {QStringLiteral("id"), o.Id},
             {QStringLiteral("terminada"), kStatusTerminada}};
    // Dato14 to Dato20 are left out of the statement, so their stored values survive a save
    // whatever the caller's copy holds.
    for (int i = 0; i < kDatosEditables; ++i) {
        const QString c = columnaDato(i);
        // For index 0 this appends ", Dato1 = :dato1". The placeholder and the key inserted below
        // must both be in lower case to match.
        sql += QStringLiteral(", ") + c + QStringLiteral(" = :") + c.toLower();
        p.insert(c.toLower(), o.Dato[i]);
    }
    // Decided in the statement itself: a till that finished the order meanwhile wins.
    sql += QStringLiteral(" WHERE Id = :id AND (Status IS NULL OR Status <> :terminada)");
    return escribirOrden(ctx_.cnn, QStringLiteral("No se pudo guardar la orden"), [&] {
        marcar("Orden");
        if (execCount(ctx_.cnn, sql, p) == 1)
            return;
        // This read only picks the message. The update has already decided, so a row that still
        // exists must have been finished.
        const bool existe =
            first(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_OrdenesDeTrabajo WHERE Id = :id"),
                  {{QStringLiteral("id"), o.Id}})
                .has_value();
        throw RechazoOrden{QString::fromUtf8(existe ? kOrdenYaTerminada : kOrdenNoExiste)};
    });
}

void TOrdenesDeTrabajo::CargarConceptos(TModeloFilas& modelo, int orden) const {
    // The Saldo column of a concept holds the number of its order; the comments' table links to
    // orders the same way.
    modelo.Cargar(
        ctx_.cnn,
        QStringLiteral("SELECT Id, Cantidad, SUBSTR(Nombre, 1, 255) AS Nombre, Precio, Subtotal, Codigo, "
                       "Almacen FROM Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Saldo = :saldo ORDER BY Id"),
        {{QStringLiteral("saldo"), orden}});
}

double TOrdenesDeTrabajo::Total(int orden) const {
    return scalar(ctx_.cnn,
                  QStringLiteral("SELECT SUM(Subtotal) AS TotalFinal FROM Tbl_App_OrdenesDeTrabajo_Conceptos "
                                 "WHERE Saldo = :saldo"),
                  {{QStringLiteral("saldo"), orden}})
        .toDouble();
}

// Deletes the concept first and then works from the values the deleted row returned, so the stock
// given back matches what was stored and not what a window was showing.
bool TOrdenesDeTrabajo::BorrarConcepto(int orden, int concepto) {
    // Concepts older than the record of their stock follow today's setting.
    const bool porAjuste = ctx_.ConfDescontarOrden == QLatin1String("1");
    return escribirOrden(ctx_.cnn, QStringLiteral("No se pudo borrar el concepto"), [&] {
        const Params p{{QStringLiteral("id"), concepto},
                       {QStringLiteral("orden"), orden},
                       {QStringLiteral("terminada"), kStatusTerminada}};
        // The row is taken in the same statement that decides, so a concept deleted from two
        // tills at once gives its stock back once.
        marcar("Concepto");
        // The values below are read by position in the RETURNING list: 0 Codigo, 1 Cantidad, 2
        // Almacen, 3 ExistenciaMovida. Changing that list means changing the indexes too.
        const auto borrado = firstValues(
            ctx_.cnn,
            QStringLiteral(
                "DELETE FROM Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Id = :id AND Saldo = :orden AND "
                "NOT EXISTS (SELECT 1 FROM Tbl_App_OrdenesDeTrabajo O WHERE O.Id = :orden AND "
                "O.Status = :terminada) RETURNING Codigo, Cantidad, Almacen, ExistenciaMovida"),
            p);
        if (!borrado) {
            // Read only to word the refusal: a status other than finished means that the concept
            // was not there under this order.
            const bool terminada =
                text(scalar(ctx_.cnn,
                            QStringLiteral("SELECT Status FROM Tbl_App_OrdenesDeTrabajo WHERE Id = :orden"),
                            {{QStringLiteral("orden"), orden}})) == kStatusTerminada;
            throw RechazoOrden{QString::fromUtf8(terminada ? kConceptoTerminada : kConceptoNoExiste)};
        }
        // The row's own record wins over the setting. A concept stored with 0 gives nothing back
        // even if orders take stock today, and one stored with 1 gives it back even if they no
        // longer do.
        const bool devolver = isNull(borrado->value(3)) ? porAjuste : borrado->value(3).toBool();
        const QString codigo = text(borrado->value(0)).trimmed();
        bool numero = false;
        codigo.toInt(&numero);
        // Returning here still keeps the deletion; only the stock step is skipped. That covers
        // generic codes and codes that do not read as a whole number, such as "A12" or an empty
        // one.
        if (!devolver || !numero || EsCodigoGenerico(codigo))
            return;
        TProducto producto(ctx_);
        // A product that is no longer in the catalogue has no stock to take back.
        if (!producto.SelProductoParaGuardarVenta(codigo) || producto.Id() == 0)
            return;
        marcar("Existencia");
        // Runs inside the same write as the delete, so an exception thrown here also brings the
        // concept back.
        producto.ModExistencia(QVVenta, borrado->value(2).toInt(), borrado->value(1).toDouble(), orden);
    });
}

bool TOrdenesDeTrabajo::AgregarComentario(int orden, const QString& comentario) {
    // Trimming serves the check alone: a comment with text in it is stored with its spaces and
    // line breaks as typed.
    if (comentario.trimmed().isEmpty())
        return false;
    return escribirOrden(ctx_.cnn, QStringLiteral("No se pudo agregar el comentario"), [&] {
        marcar("Comentario");
        execCount(
            ctx_.cnn,
            QStringLiteral("INSERT INTO Tbl_App_OrdenesDeTrabajo_Comentarios (Saldo, Comentario, Fecha, "
                           "Usuario) VALUES (:saldo, :comentario, :fecha, :usuario)"),
            {{QStringLiteral("saldo"), orden},
             {QStringLiteral("comentario"), comentario},
             {QStringLiteral("fecha"), platform::Clock::now()},
             {QStringLiteral("usuario"), ctx_.ConfUsuario}});
    });
}

// Builds a block per comment: a double rule, the user, the date, a single rule, the text, a double
// rule and two blank lines. A comment whose user was deleted keeps its block with an empty name,
// and an order without comments gives an empty string.
QString TOrdenesDeTrabajo::Bitacora(int orden) const {
    const QString dobles(69, QLatin1Char('='));
    const QString sencillas(69, QLatin1Char('-'));
    QStringList lineas;
    for (const QVariantList& c :
         rowValues(ctx_.cnn,
                   QStringLiteral(
                       "SELECT A.Comentario, A.Fecha, B.Nombre FROM Tbl_App_OrdenesDeTrabajo_Comentarios A "
                       "LEFT JOIN Tbl_App_Usuarios B ON B.Id = A.Usuario WHERE A.Saldo = :orden "
                       "ORDER BY A.Fecha DESC, A.Id DESC"),
                   {{QStringLiteral("orden"), orden}}))
        lineas << dobles << text(c.value(2)) << fechaComentario(fechaDeOrden(c.value(1))) << sencillas
               << text(c.value(0)) << dobles << QString() << QString();
    return lineas.join(QLatin1Char('\n'));
}

// Returns the statement and adds its values to params, so the two must be run together. User text
// goes in only as bound values, never into the SQL itself.
QString TOrdenesDeTrabajo::Busqueda(const TFiltroOrdenes& f, Params& params) const {
    QString sql =
        QStringLiteral(
            "SELECT A.Id, A.Fecha, A.FechaVencimiento, A.Cliente, A.Status, (SELECT SUM(Z.Subtotal) "
            "FROM Tbl_App_OrdenesDeTrabajo_Conceptos Z WHERE Z.Saldo = A.Id) AS TotalOrden, ") +
        columnasDatos() + QStringLiteral(", A.Nota, A.Usuario, B.Id AS ClienteId, ") + kColumnasCliente +
        kUnionCliente;
    // A template for the Campos search, whose %1 takes the parameter's name. The doubled backslash
    // is a single one in the SQL, the escape character for the pattern.
    const QString like = QLatin1Char(' ') + ctx_.cnn.dialect().ilike() + QStringLiteral(" :%1 ESCAPE '\\'");
    switch (f.Tipo) {
    case TBusquedaOrdenes::Periodo:
        // Zero or a negative number of days adds no condition. Otherwise the limit counts back
        // from this moment and not from midnight: 7 days asked at 15:00 starts at 15:00 seven days
        // ago.
        if (f.Dias > 0) {
            sql += QStringLiteral(" WHERE A.Fecha >= :desde");
            params.insert(QStringLiteral("desde"), platform::Clock::now().addDays(-f.Dias));
        }
        break;
    case TBusquedaOrdenes::Numero: {
        bool ok = false;
        const qlonglong n = f.Texto.trimmed().toLongLong(&ok);
        sql += QStringLiteral(" WHERE A.Id = :numero");
        // Text that is not a number searches for -1 instead of dropping the condition, so typing
        // "abc" does not list every order.
        params.insert(QStringLiteral("numero"), ok ? n : -1);
        break;
    }
    case TBusquedaOrdenes::Cliente:
        sql += " WHERE " +
               ctx_.cnn.dialect().likeIgnoringAccents(QStringLiteral("B.Nombre"), QStringLiteral("nombre"));
        params.insert(QStringLiteral("nombre"), likePattern(f.Texto, true));
        break;
    case TBusquedaOrdenes::FechaCreacion:
    case TBusquedaOrdenes::FechaVencimiento: {
        // Whole days: from the first day's start to the start of the day after the last one.
        const QString columna = f.Tipo == TBusquedaOrdenes::FechaCreacion
                                    ? QStringLiteral("A.Fecha")
                                    : QStringLiteral("A.FechaVencimiento");
        sql += QStringLiteral(" WHERE ") + columna + QStringLiteral(" >= :fecha1 AND ") + columna +
               QStringLiteral(" < :fecha2");
        params.insert(QStringLiteral("fecha1"), QDateTime(f.De, QTime(0, 0)));
        // The end is exclusive, so an order stamped 23:59:59.500 on the last day is still listed.
        // With De and A on the same day the range is that one day.
        params.insert(QStringLiteral("fecha2"), QDateTime(f.A.addDays(1), QTime(0, 0)));
        break;
    }
    case TBusquedaOrdenes::Status:
        sql += QStringLiteral(" WHERE A.Status = :status");
        params.insert(QStringLiteral("status"), f.Texto);
        break;
    case TBusquedaOrdenes::Campos:
        // A condition that is always true lets each filled field add its own AND without asking
        // whether it is the first; with no field filled, all orders are listed.
        sql += QStringLiteral(" WHERE 1 = 1");
        for (int i = 0; i < kDatosOrden; ++i) {
            if (f.Datos[i].isEmpty())
                continue;
            const QString nombre = columnaDato(i).toLower();
            // Text in Datos[2] adds a condition on A.Dato3 bound to :dato3. The conditions add up,
            // so an order must match every filled field, and a null column matches none.
            sql += QStringLiteral(" AND A.") + columnaDato(i) + like.arg(nombre);
            params.insert(nombre, likePattern(f.Datos[i], true));
        }
        break;
    }
    // The Id settles the order between orders created in the same second, as their creation time
    // carries no milliseconds.
    return sql + QStringLiteral(" ORDER BY A.Fecha DESC, A.Id DESC");
}

void TOrdenesDeTrabajo::Buscar(TModeloFilas& modelo, const TFiltroOrdenes& filtro) const {
    Params p;
    const QString sql = Busqueda(filtro, p);
    modelo.Cargar(ctx_.cnn, sql, p);
}

void TOrdenesDeTrabajo::GuardarDisenoBusqueda(const std::function<void()>& escribir) {
    // Called without escribirOrden, so an exception from the callback reaches the caller and no
    // message is shown here.
    enDocumento(ctx_.cnn, escribir);
}

ReportData TOrdenesDeTrabajo::DatosOrden(int orden) const {
    ReportData d;
    const Params p{{QStringLiteral("orden"), orden}};
    // The customer's id is called IdCliente here but ClienteId in the search statement, so a
    // template field for one does not fit the other. An unknown order gives a dataset without
    // rows.
    d.setDataset(
        QStringLiteral("FDOrdenes"),
        DatosReporte(ctx_.cnn,
                     QStringLiteral("SELECT A.Id, A.Fecha, A.FechaVencimiento, A.Cliente, A.Status, ") +
                         columnasDatos() + QStringLiteral(", A.Nota, A.Usuario, B.Id AS IdCliente, ") +
                         kColumnasCliente + kUnionCliente + QStringLiteral(" WHERE A.Id = :orden"),
                     p));
    // The same row that Campos() reads, so the printed captions agree with those in the window.
    d.setDataset(
        QStringLiteral("FDCampos"),
        DatosReporte(ctx_.cnn,
                     QStringLiteral("SELECT * FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1")));
    d.setDataset(
        QStringLiteral("FDConceptos"),
        DatosReporte(ctx_.cnn,
                     QStringLiteral("SELECT * FROM Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Saldo = :orden "
                                    "ORDER BY Id"),
                     p));
    // Sorted newest first with the Id as tie-breaker, exactly as Bitacora lists them.
    d.setDataset(
        QStringLiteral("FDComentarios"),
        DatosReporte(ctx_.cnn,
                     QStringLiteral("SELECT A.Id, A.Saldo, A.Comentario, A.Fecha, A.Usuario, B.Nombre AS "
                                    "NombreUsuario FROM Tbl_App_OrdenesDeTrabajo_Comentarios A LEFT JOIN "
                                    "Tbl_App_Usuarios B ON B.Id = A.Usuario WHERE A.Saldo = :orden ORDER BY "
                                    "A.Fecha DESC, A.Id DESC"),
                     p));
    d.setDataset(QStringLiteral("FDDatosPrincipal"),
                 DatosReporte(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos")));
    d.setVariable(QStringLiteral("Usuario"), ctx_.NombreUsuario);
    return d;
}

// Takes its rows from the same statement as Buscar, so an equal filter prints the orders in the
// grid's order.
ReportData TOrdenesDeTrabajo::DatosBusqueda(const TFiltroOrdenes& filtro) const {
    Params p;
    const QString sql = Busqueda(filtro, p);
    ReportData d;
    d.setDataset(QStringLiteral("DsBusquedaOrdenes"), DatosReporte(ctx_.cnn, sql, p));
    d.setDataset(
        QStringLiteral("FDCampos"),
        DatosReporte(ctx_.cnn,
                     QStringLiteral("SELECT * FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1")));
    d.setDataset(QStringLiteral("FDDatosPrincipal"),
                 DatosReporte(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos")));
    d.setVariable(QStringLiteral("Usuario"), ctx_.NombreUsuario);
    return d;
}
