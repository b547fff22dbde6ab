#include "shell/Avisos.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

using namespace platform::db;

namespace {

const QString kColumnasLista = QStringLiteral("Id, Tipo, Titulo, Remitente, Fecha, Resumen, Status, IdNube");

TAvisoLista avisoDeFila(const QSqlRecord& r) {
    TAvisoLista a;
    a.Id = r.value(QStringLiteral("Id")).toInt();
    a.Tipo = r.value(QStringLiteral("Tipo")).toInt();
    a.Titulo = text(r.value(QStringLiteral("Titulo")));
    a.Remitente = text(r.value(QStringLiteral("Remitente")));
    a.Fecha = r.value(QStringLiteral("Fecha")).toDateTime();
    a.Resumen = text(r.value(QStringLiteral("Resumen")));
    a.Status = text(r.value(QStringLiteral("Status")));
    a.IdNube = r.value(QStringLiteral("IdNube")).toInt();
    return a;
}

QList<TAvisoLista> avisosDeFilas(const QList<QSqlRecord>& filas) {
    QList<TAvisoLista> lista;
    lista.reserve(filas.size());
    for (const QSqlRecord& r : filas)
        lista << avisoDeFila(r);
    return lista;
}

// An announced transfer or purchase, as its notices describe it.
struct TAnuncio {
    int Id = 0;
    QString SucOrigen, SucDestino, Tipo;
};

// The products of an announcement, one line each, names escaped for the page.
QString listaProductos(TContexto& ctx, const QString& sqlDetalle, int id) {
    QString lista;
    for (const QSqlRecord& d : rows(ctx.CnnCom, sqlDetalle, {{QStringLiteral("id"), id}})) {
        const int producto = d.value(0).toInt();
        const QString nombre =
            text(scalar(ctx.cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Productos WHERE Id = :id"),
                        {{QStringLiteral("id"), producto}}));
        lista += QStringLiteral("<strong>Nombre:&nbsp;</strong> ") + nombre.toHtmlEscaped() +
                 QStringLiteral(" <strong>Código Interno:&nbsp;</strong> ") + QString::number(producto) +
                 QStringLiteral(" <strong>Cantidad:&nbsp;</strong> ") +
                 QString::number(d.value(1).toDouble()) + QStringLiteral("<br>");
    }
    return lista;
}

QString paginaAviso(const QString& imagen, const QString& parrafo, const QString& productos) {
    const QString ruta = ImagenDeAviso(imagen);
    return QStringLiteral(
               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
               "<title>Documento sin título</title></head><body>"
               "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"4\">"
               "<tr><td>&nbsp;</td><td width=\"141\" align=\"right\"><img src=\"") +
           ruta.toHtmlEscaped() +
           QStringLiteral("\" width=\"141\" height=\"148\"></td></tr>"
                          "<tr><td colspan=\"2\" bgcolor=\"#000000\" height=\"6\"></td></tr>"
                          "<tr><td colspan=\"2\"><p>Hola buen día!</p>") +
           parrafo + productos + QStringLiteral("<p>Atte:<br>   QUVO Punto de Venta </p> </td></tr>") +
           QStringLiteral("<tr><td colspan=\"2\" bgcolor=\"#000000\"><font size=\"1\" color=\"#FFFFFF\">"
                          "Mensaje generado por QUVO Punto de Venta</font></td></tr></table></body></html>");
}

struct TAvisoNuevo {
    int Tipo;
    QString Titulo, Remitente, Resumen, Mensaje, Tag1, Tag2;
};

void escribirAvisos(TContexto& ctx, const TAvisoNuevo& a, const QList<int>& usuarios) {
    for (int usuario : usuarios)
        exec(ctx.CnnCom,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Avisos (Tipo, Titulo, Remitente, Fecha, Resumen, Mensaje, Status, "
                 "IdNube, Tag1, Tag2, Usuario, StatusSincronizado, Sincronizado) VALUES (:tipo, "
                 ":titulo, :remitente, :fecha, :resumen, :mensaje, :status, 0, :tag1, :tag2, "
                 ":usuario, TRUE, TRUE)"),
             {{QStringLiteral("tipo"), a.Tipo},
              {QStringLiteral("titulo"), a.Titulo},
              {QStringLiteral("remitente"), a.Remitente},
              {QStringLiteral("fecha"), platform::Clock::now()},
              {QStringLiteral("resumen"), a.Resumen},
              {QStringLiteral("mensaje"), a.Mensaje},
              {QStringLiteral("status"), kAvisoSinLeer},
              {QStringLiteral("tag1"), a.Tag1},
              {QStringLiteral("tag2"), a.Tag2.isNull() ? QVariant(QMetaType::fromType<QString>()) : a.Tag2},
              {QStringLiteral("usuario"), usuario}});
}

void avisarTraspaso(TContexto& ctx, const TAnuncio& t, const QList<int>& usuarios) {
    const bool solicita = t.Tipo == QLatin1String("S");
    const QString sucursal = solicita ? t.SucDestino : t.SucOrigen;
    const QString accion = solicita ? QStringLiteral("SOLICITANDO") : QStringLiteral("ENVIANDO");
    TAvisoNuevo a;
    a.Tipo = QVAvisoTraspaso;
    a.Titulo = QStringLiteral("Traspaso No. %1 por autorizar...").arg(t.Id);
    a.Remitente = sucursal;
    a.Resumen = QStringLiteral("La sucursal: ") + sucursal + QStringLiteral(" esta ") + accion +
                QStringLiteral(" un traspaso de los productos...");
    const QString parrafo = QStringLiteral("<p>La sucursal ") + sucursal.toHtmlEscaped() +
                            QStringLiteral(" esta ") + accion + QStringLiteral(" un traspaso con ID: ") +
                            QString::number(t.Id) + QStringLiteral(" con los siguientes productos:</p> ");
    const QString productos = listaProductos(
        ctx,
        QStringLiteral(
            "SELECT Producto, Cantidad FROM Tbl_App_TraspasosDetalle WHERE Traspaso = :id ORDER BY Id"),
        t.Id);
    a.Mensaje = paginaAviso(QStringLiteral("HeaderTraspasos.png"), parrafo, productos);
    a.Tag1 = QString::number(t.Id);
    a.Tag2 = t.Tipo;
    escribirAvisos(ctx, a, usuarios);
}

void avisarCompra(TContexto& ctx, int id, const QList<int>& usuarios) {
    TAvisoNuevo a;
    a.Tipo = QVAvisoCompra;
    a.Titulo = QStringLiteral("Compra No. %1 por autorizar...").arg(id);
    a.Remitente = QStringLiteral("Nube QUVO");
    a.Resumen = QStringLiteral("Se esta ENVIANDO una compra con los productos...");
    const QString parrafo = QStringLiteral("<p>Se esta ENVIANDO una compra con ID: ") + QString::number(id) +
                            QStringLiteral(" con los siguientes productos:</p> ");
    const QString productos = listaProductos(
        ctx,
        QStringLiteral(
            "SELECT Producto, Cantidad FROM Tbl_App_ComprasDetalle WHERE Compra = :id ORDER BY Id"),
        id);
    a.Mensaje = paginaAviso(QStringLiteral("HeaderCompras.png"), parrafo, productos);
    a.Tag1 = QString::number(id);
    escribirAvisos(ctx, a, usuarios);
}

// Claims the announcement for this workstation: true when this call set its mark.
bool reclamarAnuncio(Connection& com, const QString& sql, int id) {
    return execCount(com, sql, {{QStringLiteral("id"), id}}) == 1;
}

} // namespace

namespace avisos {

std::optional<TAvisoLista> Bienvenida(Connection& com, int usuario) {
    const auto r =
        first(com,
              QStringLiteral("SELECT ") + kColumnasLista +
                  QStringLiteral(" FROM Tbl_App_Avisos WHERE Usuario = :usuario AND Tipo = 800 AND "
                                 "Status = :status ORDER BY Id"),
              {{QStringLiteral("usuario"), usuario}, {QStringLiteral("status"), kAvisoSinLeer}});
    if (!r)
        return std::nullopt;
    return avisoDeFila(*r);
}

QList<TAvisoLista> Anteriores(Connection& com, int usuario, int cantidad, int antesDe) {
    Params p{{QStringLiteral("usuario"), usuario}, {QStringLiteral("cantidad"), cantidad}};
    if (antesDe > 0) {
        p.insert(QStringLiteral("antes"), antesDe);
        return avisosDeFilas(
            rows(com,
                 QStringLiteral("SELECT ") + kColumnasLista +
                     QStringLiteral(" FROM Tbl_App_Avisos WHERE Usuario = :usuario AND Id < :antes "
                                    "ORDER BY Id DESC LIMIT :cantidad"),
                 p));
    }
    return avisosDeFilas(
        rows(com,
             QStringLiteral("SELECT ") + kColumnasLista +
                 QStringLiteral(" FROM Tbl_App_Avisos WHERE Usuario = :usuario ORDER BY Id DESC "
                                "LIMIT :cantidad"),
             p));
}

QList<TAvisoLista> Nuevos(Connection& com, int usuario, int despuesDe) {
    return avisosDeFilas(
        rows(com,
             QStringLiteral("SELECT ") + kColumnasLista +
                 QStringLiteral(" FROM Tbl_App_Avisos WHERE Usuario = :usuario AND Id > :despues "
                                "ORDER BY Id"),
             {{QStringLiteral("usuario"), usuario}, {QStringLiteral("despues"), despuesDe}}));
}

std::optional<TAvisoCompleto> Leer(Connection& com, int id) {
    const auto r = first(com,
                         QStringLiteral("SELECT Mensaje, Tag1, Tag2, Tag3, Tag4, Tag5 FROM Tbl_App_Avisos "
                                        "WHERE Id = :id"),
                         {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    TAvisoCompleto a;
    a.Mensaje = text(r->value(0));
    for (int i = 0; i < 5; ++i)
        a.Tag[static_cast<size_t>(i)] = text(r->value(i + 1));
    execCount(com,
              QStringLiteral(
                  "UPDATE Tbl_App_Avisos SET Status = :status, StatusSincronizado = FALSE WHERE Id = :id"),
              {{QStringLiteral("status"), kAvisoLeido}, {QStringLiteral("id"), id}});
    return a;
}

void MarcarNoLeido(Connection& com, int id) {
    execCount(com,
              QStringLiteral(
                  "UPDATE Tbl_App_Avisos SET Status = :status, StatusSincronizado = FALSE WHERE Id = :id"),
              {{QStringLiteral("status"), kAvisoSinLeer}, {QStringLiteral("id"), id}});
}

int ContarSinLeer(Connection& com, int usuario) {
    return scalar(com,
                  QStringLiteral("SELECT COUNT(Id) AS Total FROM Tbl_App_Avisos WHERE Usuario = :usuario AND "
                                 "Status = :status"),
                  {{QStringLiteral("usuario"), usuario}, {QStringLiteral("status"), kAvisoSinLeer}})
        .toInt();
}

bool Autorizado(Connection& com, int tipo, int id) {
    const QString sql = tipo == QVAvisoCompra
                            ? QStringLiteral("SELECT Aceptado FROM Tbl_App_Compras WHERE Id = :id")
                            : QStringLiteral("SELECT Aceptado FROM Tbl_App_Traspasos WHERE Id = :id");
    return scalar(com, sql, {{QStringLiteral("id"), id}}).toBool();
}

std::optional<TAvisoLista> Bienvenida(TContexto& ctx, int usuario) {
    return Bienvenida(ctx.CnnCom, usuario);
}

QList<TAvisoLista> Anteriores(TContexto& ctx, int usuario, int cantidad, int antesDe) {
    return Anteriores(ctx.CnnCom, usuario, cantidad, antesDe);
}

QList<TAvisoLista> Nuevos(TContexto& ctx, int usuario, int despuesDe) {
    return Nuevos(ctx.CnnCom, usuario, despuesDe);
}

std::optional<TAvisoCompleto> Leer(TContexto& ctx, int id) {
    return Leer(ctx.CnnCom, id);
}

void MarcarNoLeido(TContexto& ctx, int id) {
    MarcarNoLeido(ctx.CnnCom, id);
}

bool Autorizado(TContexto& ctx, int tipo, int id) {
    return Autorizado(ctx.CnnCom, tipo, id);
}

Target DestinoConteo(const TContexto& ctx) {
    return ctx.CnnCom.target();
}

int ContarSinLeerEn(const Target& com, int usuario) {
    Connection cnn(QStringLiteral("TBuscar"));
    cnn.open(com);
    return ContarSinLeer(cnn, usuario);
}

} // namespace avisos

void CrearAvisosTraspasos(TContexto& ctx) {
    QList<TAnuncio> traspasos;
    for (const QSqlRecord& r : rows(
             ctx.CnnCom, QStringLiteral("SELECT Id, SucOrigen, SucDestino, Tipo FROM Tbl_App_Traspasos WHERE "
                                        "Aviso = FALSE ORDER BY Id")))
        traspasos.append({r.value(0).toInt(), text(r.value(1)), text(r.value(2)), text(r.value(3))});
    if (!traspasos.isEmpty()) {
        QList<int> usuarios;
        for (const QSqlRecord& r :
             rows(ctx.cnn, QStringLiteral(
                               "SELECT Usuario FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = 3 ORDER BY Id")))
            usuarios << r.value(0).toInt();
        for (const TAnuncio& t : traspasos) {
            Transaction tr(ctx.CnnCom);
            if (!reclamarAnuncio(
                    ctx.CnnCom,
                    QStringLiteral("UPDATE Tbl_App_Traspasos SET Aviso = TRUE WHERE Id = :id AND "
                                   "Aviso = FALSE"),
                    t.Id))
                continue; // another workstation noticed it meanwhile
            avisarTraspaso(ctx, t, usuarios);
            tr.commit();
        }
    }

    QList<int> compras;
    for (const QSqlRecord& r :
         rows(ctx.CnnCom, QStringLiteral("SELECT Id FROM Tbl_App_Compras WHERE Aviso = FALSE ORDER BY Id")))
        compras << r.value(0).toInt();
    if (compras.isEmpty())
        return;
    QList<int> usuarios;
    if (ctx.Configuracion)
        usuarios = ctx.Configuracion->ConfAvisosCompras.Usuarios;
    else
        for (const QSqlRecord& r :
             rows(ctx.cnn, QStringLiteral(
                               "SELECT Usuario FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = 4 ORDER BY Id")))
            usuarios << r.value(0).toInt();
    for (int id : compras) {
        Transaction tr(ctx.CnnCom);
        if (!reclamarAnuncio(
                ctx.CnnCom,
                QStringLiteral("UPDATE Tbl_App_Compras SET Aviso = TRUE WHERE Id = :id AND Aviso = FALSE"),
                id))
            continue;
        avisarCompra(ctx, id, usuarios);
        tr.commit();
    }
}

QString ImagenDeAviso(const QString& archivo) {
    return QStringLiteral("qrc:/ImgSistema/") + archivo;
}
