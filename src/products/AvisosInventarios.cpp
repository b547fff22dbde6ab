/*
 * Records products that run low and turns those rows into inbox messages, one copy per configured
 * recipient. Registrar picks a status from the stock and the enabled rules, stores the row and
 * then, by the frequency, writes a message for that product, sends the pending group once it is
 * large enough, or leaves the row waiting. Enviado links these paths: a row stays in the queue
 * until a single notice or enviarGrupo marks it. The private writers open no transaction and need
 * Configuracion to be set, which their callers see to.
 */
#include "products/AvisosInventarios.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Avisos.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

#include <algorithm>
#include <vector>

using namespace platform::db;

namespace {

const QString kRemitente = QStringLiteral("QUVO Punto de Venta");
// Compared letter by letter with the configured frequency, so changing either text leaves settings
// saved with the old one unmatched.
const QString kPorCadaProducto = QStringLiteral("Por cada producto");
const QString kAlInicioDelDia = QStringLiteral("Al inicio del día");

// The general number format of stock figures: "10", "8.75", "-1.5".
QString numeroGeneral(double v) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3".
    return QString::number(v, 'g', 15);
}

// `texto` goes in as ready HTML, so callers escape the product's own fields first; the image path
// is escaped here because it sits inside a quoted attribute.
QString envolverHtml(const QString& rutaImagen, const QString& texto) {
    return QStringLiteral(
               "<html><head><title>Documento sin título</title>"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>"
               "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
               "<tr><td width=\"94%\" height=\"127\">&nbsp;</td>"
               "<td width=\"6%\" rowspan=\"2\"><img src=\"") +
           rutaImagen.toHtmlEscaped() +
           QStringLiteral("\" width=\"141\" height=\"148\"></td></tr>"
                          "<tr><td bgcolor=\"#000000\">&nbsp;</td></tr>"
                          "<tr><td colspan=\"2\">") +
           texto +
           QStringLiteral("</td></tr>"
                          "<tr><td colspan=\"2\" align=\"right\" bgcolor=\"#000000\">"
                          "<span style=\"color:#FFFFFF; font-size:9px\">Aviso automático de inventarios de "
                          "QUVO Punto de Venta</span></td></tr></table><p></p></body></html>");
}

const QString kFirma = QStringLiteral("<p>Atte:<br>   QUVO Punto de Venta </p> ");

// Only the listed sizes count: "En grupos de 20 Productos" gives 20, while a group of 15 or any
// other frequency gives 0, which callers take as no sending by groups.
int tamanoGrupo(const QString& frecuencia) {
    static const QList<int> tamanos{5, 10, 20, 30, 50, 100};
    for (int n : tamanos)
        if (frecuencia == QStringLiteral("En grupos de %1 Productos").arg(n))
            return n;
    return 0;
}

// Stores one recipient's copy, unread at first. `tag1` carries product Ids: "12" for a single
// notice, "12,7,30" for a group.
void insertarAviso(Connection& cnn, const QString& titulo, const QString& resumen, const QString& mensaje,
                   const QString& tag1, int usuario) {
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Avisos (Tipo, Titulo, Remitente, Fecha, Resumen, Mensaje, Status, Tag1, "
             "Usuario, StatusSincronizado) VALUES (2, :titulo, :remitente, :fecha, :resumen, :mensaje, "
             ":status, :tag1, :usuario, TRUE)"),
         {{QStringLiteral("titulo"), titulo},
          {QStringLiteral("remitente"), kRemitente},
          {QStringLiteral("fecha"), platform::Clock::now()},
          {QStringLiteral("resumen"), resumen},
          {QStringLiteral("mensaje"), mensaje},
          {QStringLiteral("status"), QStringLiteral("Sin Leer")},
          {QStringLiteral("tag1"), tag1},
          {QStringLiteral("usuario"), usuario}});
}
} // namespace

TAvisosInventarios::TAvisosInventarios(TContexto& ctx) : ctx_(ctx) {}

void TAvisosInventarios::Resurtido(int producto) {
    Transaction t(ctx_.CnnCom);
    // Enviado is left alone, so a row restocked before it was sent still counts towards the group
    // and is listed in the next notice.
    exec(
        ctx_.CnnCom,
        QStringLiteral("UPDATE Tbl_App_AvisosInventarios SET Resurtido = TRUE WHERE Producto = :producto AND "
                       "Resurtido = FALSE"),
        {{QStringLiteral("producto"), producto}});
    t.commit();
}

void TAvisosInventarios::Registrar(const TProductoAviso& p, double existencia, int documento,
                                   TTipoMovimiento movimiento) {
    if (!ctx_.Configuracion)
        return;
    TConfigAvisos& conf = ctx_.Configuracion->ConfAvisosInventarios;
    Transaction t(ctx_.CnnCom);
    const bool porMinimo = conf.Dat(2) == QLatin1String("1");
    const bool porAgotado = conf.Dat(3) == QLatin1String("1");
    QString status;
    // Out of stock is tested first because such stock is normally below the minimum too. With both
    // rules on and a minimum of 5, stock 0 gives kStatusAgotado, 5 gives kStatusMinimo and 6 gives
    // none; with the out-of-stock rule off, 0 gives kStatusMinimo.
    if (porAgotado && existencia <= 0)
        status = kStatusAgotado;
    else if (porMinimo && existencia <= p.Minimo)
        status = kStatusMinimo;
    // Nothing has been written at this point, so the transaction is left without a commit.
    if (status.isEmpty())
        return;

    // The new row's Id is needed below to mark this row alone as sent.
    const qint64 fila = insertReturningId(
        ctx_.CnnCom,
        QStringLiteral(
            "INSERT INTO Tbl_App_AvisosInventarios (Producto, Fecha, Enviado, StatusProducto, Resurtido, "
            "Existencia, Nombre, CodigoDeBarras, CodigoProveedor) VALUES (:producto, :fecha, FALSE, :status, "
            "FALSE, :existencia, :nombre, :barras, :proveedor) RETURNING Id"),
        {{QStringLiteral("producto"), p.Id},
         {QStringLiteral("fecha"), platform::Clock::now()},
         {QStringLiteral("status"), status},
         {QStringLiteral("existencia"), existencia},
         {QStringLiteral("nombre"), p.Nombre},
         {QStringLiteral("barras"), p.CodigoDeBarras},
         {QStringLiteral("proveedor"), p.CodigoProveedor}});

    const QString frecuencia = conf.Dat(4);
    if (frecuencia == kPorCadaProducto) {
        escribirAvisoProducto(p, status, documento, movimiento, existencia);
        // Without this mark the row would stay in the queue and go out again with a later group
        // notice.
        exec(ctx_.CnnCom,
             QStringLiteral(
                 "UPDATE Tbl_App_AvisosInventarios SET Enviado = TRUE, Resurtido = FALSE WHERE Id = :id"),
             {{QStringLiteral("id"), fila}});
    } else if (const int n = tamanoGrupo(frecuencia); n > 0) {
        // The row just inserted is in the count: with groups of 5 and four waiting, this one makes
        // 5 and sends them. Since the test is for at least `n`, 30 rows left waiting under a
        // larger group size go out together with the next one.
        const int pendientes =
            scalar(ctx_.CnnCom,
                   QStringLiteral("SELECT COUNT(Id) FROM Tbl_App_AvisosInventarios WHERE Enviado = FALSE"))
                .toInt();
        if (pendientes >= n)
            enviarGrupo();
    }
    t.commit();
}

void TAvisosInventarios::EnviarPendientes() {
    if (!ctx_.Configuracion)
        return;
    // Opened here and not in enviarGrupo, because Registrar calls that method inside a transaction
    // of its own.
    Transaction t(ctx_.CnnCom);
    enviarGrupo();
    t.commit();
}

void AvisosInicioDelDia(TContexto& ctx) {
    if (!ctx.Configuracion)
        return;
    TSistema& conf = *ctx.Configuracion;
    const QString hoy = platform::Clock::today().toString(QStringLiteral("dd-MM-yyyy"));
    // Under any other frequency the date is not stored either, so after a switch to this one the
    // next start can still send, even on the same day.
    if (conf.UltimaFechaDeInicio.Dat(1) == hoy || conf.ConfAvisosInventarios.Dat(4) != kAlInicioDelDia)
        return;
    // Sent before the date is stored, so a failed batch is tried again on the next start.
    TAvisosInventarios(ctx).EnviarPendientes();
    conf.UltimaFechaDeInicio.SetDat(1, hoy);
}

void TAvisosInventarios::escribirAvisoProducto(const TProductoAviso& p, const QString& status, int documento,
                                               TTipoMovimiento movimiento, double total) {
    const QString texto =
        QStringLiteral("<p>Hola buen día!</p><p>Se acaba de realizar un movimiento del tipo: <strong>") +
        (movimiento == QVVenta ? QStringLiteral("Venta") : QString()) +
        QStringLiteral("</strong> con el consecutivo: ") + QString::number(documento) +
        QStringLiteral(" que ha generado que el producto:</p> ") +
        QStringLiteral("<p><strong>Nombre:</strong> ") + p.Nombre.toHtmlEscaped() + QStringLiteral("<br> ") +
        QStringLiteral("  <strong>Código Interno:</strong> ") + QString::number(p.Id) +
        QStringLiteral("<br> ") + QStringLiteral("  <strong>Código de Barras:</strong> ") +
        p.CodigoDeBarras.toHtmlEscaped() + QStringLiteral("<br> ") +
        QStringLiteral("<strong>Código de Proveedor:</strong> ") + p.CodigoProveedor.toHtmlEscaped() +
        QStringLiteral(" </p> ") + QStringLiteral("<p>Se encuentre en este momento <strong>") + status +
        QStringLiteral(".</strong></p> ") +
        QStringLiteral("<p>Con una existencia actual en todos los almacenes de: <strong>") +
        numeroGeneral(total) + QStringLiteral("</strong></p> ") + kFirma;
    const QString mensaje = envolverHtml(ImagenDeAviso(QStringLiteral("HeaderAvisosInventarios.png")), texto);
    const QString titulo = QStringLiteral("Producto ") + status + u'!';
    const QString resumen =
        QStringLiteral("El producto: ") + p.Nombre + QStringLiteral(" Se encuentra ") + status + u'.';
    for (int usuario : ctx_.Configuracion->ConfAvisosInventarios.Usuarios)
        insertarAviso(ctx_.CnnCom, titulo, resumen, mensaje, QString::number(p.Id), usuario);
}

void TAvisosInventarios::enviarGrupo() {
    // Claiming the rows and reading them is one statement, so two workstations never list the
    // same row twice.
    struct Fila {
        qint64 id;
        int producto;
        double existencia;
        QString nombre, barras, proveedor, status;
    };
    std::vector<Fila> filas;
    QSqlQuery q =
        exec(ctx_.CnnCom,
             QStringLiteral("UPDATE Tbl_App_AvisosInventarios SET Enviado = TRUE WHERE Enviado = FALSE "
                            "RETURNING Id, Producto, Existencia, Nombre, CodigoDeBarras, CodigoProveedor, "
                            "StatusProducto"));
    while (q.next())
        filas.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toDouble(), text(q.value(3)),
                         text(q.value(4)), text(q.value(5)), text(q.value(6))});
    // The rows are all in memory by now, and the result is released before the inserts run on the
    // same connection.
    q.finish();
    // RETURNING promises no order, so the rows are sorted to list them by ascending Id.
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.id < b.id; });

    QString texto =
        QStringLiteral("<p>Hola buen día!</p><p>Los siguientes productos se encuetran en el mínimo o por "
                       "debajo del mínimo o agotados:</p>");
    QStringList ids;
    for (const Fila& f : filas) {
        texto += QStringLiteral("<strong>Nombre:</strong> ") + f.nombre.toHtmlEscaped() +
                 QStringLiteral("<br> ") + QStringLiteral("  <strong>Código Interno:</strong> ") +
                 QString::number(f.producto) + QStringLiteral("<br> ") +
                 QStringLiteral("  <strong>Código de Barras:</strong> ") + f.barras.toHtmlEscaped() +
                 QStringLiteral("<br> ") + QStringLiteral("<strong>Código de Proveedor:</strong> ") +
                 f.proveedor.toHtmlEscaped() + QStringLiteral("<br> ") +
                 QStringLiteral("Se encuentre en este momento <strong>") + f.status +
                 QStringLiteral(".</strong> ") +
                 QStringLiteral("Con una existencia en todos los almacenes de: <strong> ") +
                 numeroGeneral(f.existencia) + QStringLiteral("<br></strong><br><hr><br> ");
        // A product with two unsent rows is listed twice in the notice, and its Id appears twice
        // here.
        ids << QString::number(f.producto);
    }
    texto += kFirma;
    const QString mensaje = envolverHtml(ImagenDeAviso(QStringLiteral("HeaderAvisosInventarios.png")), texto);
    const QString resumen =
        QStringLiteral("Hay %1 que se encuentran en el mínimo o estan agotados.").arg(filas.size());
    // Each recipient gets the same message, built once above. The rows are already marked as sent,
    // so a failed insert has to undo that mark too, which is why this runs inside the caller's
    // transaction.
    for (int usuario : ctx_.Configuracion->ConfAvisosInventarios.Usuarios)
        insertarAviso(ctx_.CnnCom, QStringLiteral("Productos en el mínimo o Agotados!"), resumen, mensaje,
                      ids.join(u','), usuario);
}
