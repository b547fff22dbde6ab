#include "cash/Reimpresion.h"

#include "cash/Retiros.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "sales/ImpresionNota.h"
#include "sales/Traspaso.h"
#include "shell/Contexto.h"
#include "shell/ModeloFilas.h"

using namespace platform::db;
using platform::ui::dialogs;

namespace {

constexpr const char* kReimpPregunta = "¿Estas seguro de querer reasignar los datos?";
constexpr const char* kReimpSinMetodo = "Por favor selecciona un método de pago, gracias!";
constexpr const char* kReimpSinEleccion =
    "No elegiste cliente ni vendedor, así que la nota se queda como está.";
constexpr const char* kReimpNotaIda =
    "La nota ya no está entre las vigentes (fue cancelada o borrada), así que no se cambió nada.";

// A live note's cancellation text is this date; a cancelled one's is the day it was cancelled.
constexpr const char* kReimpCancelada =
    "CASE WHEN COALESCE(N.fechacancelacion, '') IN ('', '21/12/3000') THEN 0 ELSE 1 END AS Cancelada";

// Where the note's total goes when a method is first in the list.
enum class TReimpDestino { Efectivo, Tarjeta, Cheque };

struct TReimpForma {
    TFormaReasignable forma;
    const char* texto;
    const char* codigo;
    TReimpDestino destino;
};

constexpr TReimpForma kReimpFormas[] = {
    {TFormaReasignable::Efectivo, "Efectivo", "01-Efectivo", TReimpDestino::Efectivo},
    {TFormaReasignable::Transferencia, "Transferencia", "03-Transferencia electrónica de fondos",
     TReimpDestino::Cheque},
    {TFormaReasignable::TarjetaCredito, "Tarjeta Crédito", "04-Tarjeta de Crédito", TReimpDestino::Tarjeta},
    {TFormaReasignable::TarjetaDebito, "Tarjeta Débito", "28-Tarjeta de Débito", TReimpDestino::Tarjeta},
    {TFormaReasignable::Cheque, "Cheque", "02-Cheque Nominativo", TReimpDestino::Cheque},
    {TFormaReasignable::TarjetaServicios, "Tarjeta Servicios", "29-Tarjeta Servicios",
     TReimpDestino::Tarjeta},
};

const TReimpForma& reimpForma(TFormaReasignable f) {
    for (const TReimpForma& r : kReimpFormas)
        if (r.forma == f)
            return r;
    return kReimpFormas[0];
}

// The condition of a document list (aliased N): the document numbered `id` whatever its date,
// else those dated within the last `dias` days of the clock's now (0: all).
QString reimpFiltro(std::optional<int> id, int dias, Params& p) {
    if (id) {
        p.insert(QStringLiteral("id"), *id);
        return QStringLiteral(" AND N.Id = :id");
    }
    if (dias <= 0)
        return {};
    p.insert(QStringLiteral("desde"), platform::Clock::now().addDays(-dias));
    return QStringLiteral(" AND N.Fecha >= :desde");
}

// Live and cancelled documents of `fuente` (a view aliased N with its first condition), newest first.
void reimpListar(Connection& cnn, TModeloFilas& m, const char* fuente, const QString& filtro,
                 const Params& p) {
    m.Cargar(cnn,
             QStringLiteral("SELECT N.*, ") + QString::fromUtf8(kReimpCancelada) + QStringLiteral(" FROM ") +
                 QString::fromLatin1(fuente) + filtro + QStringLiteral(" ORDER BY N.Fecha DESC, N.Id DESC"),
             p);
}

void reimpFallo(const QString& que, const std::exception& e) {
    const QString texto = que + QStringLiteral(": ") + QString::fromUtf8(e.what());
    platform::logWarning(QStringLiteral("Reimpresion"), texto);
    dialogs().message(texto, platform::ui::Icon::Error);
}

} // namespace

QString TextoForma(TFormaReasignable f) {
    return QString::fromUtf8(reimpForma(f).texto);
}

QString CodigoForma(TFormaReasignable f) {
    return QString::fromUtf8(reimpForma(f).codigo);
}

QString MetodoPagoReasignado(const TReasignacionMetodo& r) {
    if (r.PorDefinir)
        return QStringLiteral("99-Por definir");
    QStringList codigos;
    for (TFormaReasignable f : r.Formas)
        codigos << CodigoForma(f);
    return codigos.join(QLatin1Char(','));
}

void TReimpresion::CargarNotas(TModeloFilas& m, const TFiltroNotas& f) const {
    Params p;
    QString filtro;
    if (!f.Nota && !f.InfoExtra.isEmpty()) {
        p.insert(QStringLiteral("texto"), likePattern(f.InfoExtra, true));
        filtro = QStringLiteral(" AND N.InfoExtra ") + ctx_.cnn.dialect().ilike() +
                 QStringLiteral(" :texto ESCAPE '\\'");
    } else {
        filtro = reimpFiltro(f.Nota, f.Dias, p);
    }
    reimpListar(ctx_.cnn, m, "View_App_NotasTodas N WHERE N.Tipo = 'Venta'", filtro, p);
}

void TReimpresion::CargarLineasNota(TModeloFilas& m, int nota) const {
    m.Cargar(
        ctx_.cnn,
        QStringLiteral(
            "SELECT K.Id, K.Cantidad, SUBSTR(K.Nombre, 1, 255) AS Nombre, K.Precio, K.Subtotal, K.Codigo, "
            "K.PendientesEntrega, K.Unidad, P.CodigoDeBarras, P.CodigoOriginal, P.CodigoParte, "
            "P.CodigoProveedor FROM View_App_KardexTodas K LEFT JOIN Tbl_App_Productos P ON P.Id = "
            "K.Codigo WHERE K.Saldo = :nota ORDER BY K.Id"),
        {{QStringLiteral("nota"), nota}});
}

void TReimpresion::CargarRemisiones(TModeloFilas& m, std::optional<int> remision, int dias) const {
    Params p;
    const QString filtro = reimpFiltro(remision, dias, p);
    reimpListar(ctx_.cnn, m, "View_App_RemisionesTodas N WHERE 1 = 1", filtro, p);
}

void TReimpresion::CargarLineasRemision(TModeloFilas& m, int remision) const {
    m.Cargar(ctx_.cnn,
             QStringLiteral("SELECT Id, Codigo, SUBSTR(Nombre, 1, 255) AS Nombre, Precio, Cantidad FROM "
                            "View_App_KardexRemisionesTodas WHERE Saldo = :remision ORDER BY Id"),
             {{QStringLiteral("remision"), remision}});
}

void TReimpresion::CargarTraspasos(TModeloFilas& m, std::optional<int> traspaso) const {
    Params p;
    QString filtro;
    if (traspaso) {
        p.insert(QStringLiteral("traspaso"), *traspaso);
        filtro = QStringLiteral(" WHERE T.Id = :traspaso");
    }
    m.Cargar(ctx_.cnn,
             QStringLiteral("SELECT T.Id, T.Total, T.Fecha, T.Cliente, (SELECT S.Sucursal FROM "
                            "Tbl_App_Sucursales S WHERE S.Id = T.Cliente) AS Sucursal FROM "
                            "Tbl_App_SaldosTraspasos T") +
                 filtro + QStringLiteral(" ORDER BY T.Fecha DESC, T.Id DESC"),
             p);
}

void TReimpresion::CargarLineasTraspaso(TModeloFilas& m, int traspaso) const {
    m.Cargar(ctx_.cnn,
             QStringLiteral("SELECT Id, Codigo, SUBSTR(Nombre, 1, 255) AS Nombre, Precio, Cantidad FROM "
                            "Tbl_App_KardexTraspasos WHERE Saldo = :traspaso ORDER BY Id"),
             {{QStringLiteral("traspaso"), traspaso}});
}

void TReimpresion::CargarRetiros(TModeloFilas& m) const {
    m.Cargar(ctx_.cnn,
             QStringLiteral("SELECT R.Id, R.Fecha, R.Cantidad, R.Responsable, (SELECT U.Nombre FROM "
                            "Tbl_App_Usuarios U WHERE U.Id = R.Usuario) AS UsuarioNom, (SELECT C.Categoria "
                            "FROM Tbl_App_CategoriasFinanzas C WHERE C.Id = R.Motivo) AS MotivoNom FROM "
                            "Tbl_App_KardexRetiros R ORDER BY R.Fecha DESC, R.Id DESC"));
}

void TReimpresion::ReimprimirNota(int nota) const {
    TImpresionNota(ctx_).ReimprimeNota(nota);
}

void TReimpresion::ReimprimirRemision(int remision) const {
    TImpresionNota(ctx_).ImprimeRemision(remision);
}

void TReimpresion::ReimprimirTraspaso(int traspaso) const {
    const QString sucursal = text(
        scalar(ctx_.cnn,
               QStringLiteral("SELECT S.Sucursal FROM Tbl_App_SaldosTraspasos T JOIN Tbl_App_Sucursales S "
                              "ON S.Id = T.Cliente WHERE T.Id = :traspaso"),
               {{QStringLiteral("traspaso"), traspaso}}));
    TTraspaso(ctx_).ImprimeTraspaso(traspaso, sucursal);
}

void TReimpresion::ReimprimirRetiro(int retiro) const {
    TRetiros(ctx_).ImprimirRetiro(retiro);
}

TListaIds TReimpresion::Vendedores() const {
    return LeeListaIds(ctx_.cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Vendedores ORDER BY Id"));
}

bool TReimpresion::ReasignarClienteVendedor(int nota, std::optional<int> cliente,
                                            std::optional<int> vendedor) {
    if (!cliente && !vendedor) {
        dialogs().message(QString::fromUtf8(kReimpSinEleccion));
        return false;
    }
    if (!dialogs().ask(QString::fromUtf8(kReimpPregunta)))
        return false;
    try {
        // The message waits for the transaction's end: a retry writes it all again.
        const bool hecha = enDocumentoCon(ctx_.cnn, [&] {
            const Params n{{QStringLiteral("nota"), nota}};
            // The header first: a note no longer live (cancelled meanwhile) changes nowhere.
            Params c = n;
            QStringList campos;
            if (cliente) {
                campos << QStringLiteral("Cliente = :cliente");
                c.insert(QStringLiteral("cliente"), *cliente);
            }
            if (vendedor) {
                campos << QStringLiteral("Vendedor = :vendedor");
                c.insert(QStringLiteral("vendedor"), *vendedor);
            }
            if (execCount(ctx_.cnn,
                          QStringLiteral("UPDATE Tbl_App_Saldos SET ") + campos.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE Id = :nota"),
                          c) == 0)
                return false;
            if (cliente)
                execCount(
                    ctx_.cnn,
                    QStringLiteral("UPDATE Tbl_App_Credito SET Cliente = :cliente WHERE Documento = :nota"),
                    {{QStringLiteral("cliente"), *cliente}, {QStringLiteral("nota"), nota}});
            if (vendedor)
                execCount(
                    ctx_.cnn,
                    QStringLiteral("UPDATE Tbl_App_Kardex SET Vendedor = :vendedor WHERE Saldo = :nota"),
                    {{QStringLiteral("vendedor"), *vendedor}, {QStringLiteral("nota"), nota}});
            return true;
        });
        if (!hecha)
            dialogs().message(QString::fromUtf8(kReimpNotaIda));
        return hecha;
    } catch (const std::exception& e) {
        reimpFallo(QStringLiteral("No se pudo reasignar la nota %1, no se guardó ningún cambio").arg(nota),
                   e);
    }
    return false;
}

bool TReimpresion::ReasignarMetodo(int nota, const TReasignacionMetodo& r) {
    if (r.Formas.isEmpty() && !r.PorDefinir) {
        dialogs().message(QString::fromUtf8(kReimpSinMetodo));
        return false;
    }
    if (!dialogs().ask(QString::fromUtf8(kReimpPregunta)))
        return false;
    const QString metodo = MetodoPagoReasignado(r);
    // 0 = no tender takes the total.
    int destino = 0;
    if (!r.PorDefinir)
        destino = static_cast<int>(reimpForma(r.Formas.first()).destino) + 1;
    try {
        // The message waits for the transaction's end: a retry writes it all again.
        const bool hecha = enDocumentoCon(ctx_.cnn, [&] {
            const Params credito{{QStringLiteral("nota"), nota},
                                 {QStringLiteral("metodo"), metodo},
                                 {QStringLiteral("cuenta"), r.Cuenta}};
            // Each statement decides on the row as it stands when it writes, so a return made
            // meanwhile on another till leaves its new total in the tender.
            int cambiadas =
                execCount(ctx_.cnn,
                          QStringLiteral("UPDATE Tbl_App_Saldos SET MetodoPago = :metodo, Cuenta = "
                                         ":cuenta WHERE Id = :nota AND Credito = TRUE"),
                          credito);
            if (cambiadas == 0) {
                Params contado = credito;
                contado.insert(QStringLiteral("destino"), destino);
                cambiadas = execCount(
                    ctx_.cnn,
                    QStringLiteral(
                        "UPDATE Tbl_App_Saldos SET Efectivo = CASE WHEN :destino = 1 THEN COALESCE(Total, 0) "
                        "ELSE "
                        "0 END, EfectivoPagado = CASE WHEN :destino = 1 THEN COALESCE(Total, 0) ELSE 0 END, "
                        "Cambio = 0, Tarjeta = CASE WHEN :destino = 2 THEN COALESCE(Total, 0) ELSE 0 END, "
                        "Cheque "
                        "= CASE WHEN :destino = 3 THEN COALESCE(Total, 0) ELSE 0 END, MetodoPago = :metodo, "
                        "Cuenta = :cuenta WHERE Id = :nota AND (Credito = FALSE OR Credito IS NULL)"),
                    contado);
            }
            return cambiadas != 0;
        });
        if (!hecha)
            dialogs().message(QString::fromUtf8(kReimpNotaIda));
        return hecha;
    } catch (const std::exception& e) {
        reimpFallo(QStringLiteral("No se pudo reasignar el método de pago de la nota %1, no se guardó ningún "
                                  "cambio")
                       .arg(nota),
                   e);
    }
    return false;
}
