#include "cash/Retiros.h"

#include "finance/MovimientosFinanzas.h"
#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

Dataset consultaRetiros(Connection& cnn, const QString& sql, const Params& p = {}) {
    QSqlQuery q = exec(cnn, sql, p);
    return Dataset::fromQuery(q);
}

} // namespace

TListaIds TRetiros::Motivos() const {
    return TMovimientosFinanzas::Categorias(ctx_.cnn);
}

int TRetiros::RegistrarRetiro(const TDatosRetiro& d) {
    const double cantidad = d.Dolares ? d.Cantidad * ctx_.ConfTipoCambio : d.Cantidad;
    // The box holds what was typed; in dollars the cap is met only in pesos, at the rate.
    if (const QString motivo = MotivoTopeDocumento(cantidad, QStringLiteral("del retiro"));
        !motivo.isEmpty()) {
        platform::ui::dialogs().message(motivo, platform::ui::Icon::Warning);
        return 0;
    }
    const QDateTime ahora = platform::Clock::now();
    Connection& cnn = ctx_.cnn;
    return enDocumentoCon(cnn, [&] {
        const int id = static_cast<int>(insertReturningId(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_KardexRetiros (Fecha, Cantidad, Responsable, Motivo, Usuario, Corte) "
                "VALUES (:fecha, :cantidad, :responsable, :motivo, :usuario, FALSE) RETURNING Id"),
            {{QStringLiteral("fecha"), ahora},
             {QStringLiteral("cantidad"), cantidad},
             {QStringLiteral("responsable"), d.Responsable},
             {QStringLiteral("motivo"), d.Motivo},
             {QStringLiteral("usuario"), ctx_.ConfUsuario}}));
        // A cashier without accumulated cash gets no row: it may go negative, never appear. Kept to
        // the centavo, never at the binary residue of the subtraction.
        exec(cnn,
             QStringLiteral("UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = "
                            "ROUND(CAST(COALESCE(CantidadAcumulada, 0) - :cantidad AS NUMERIC), 2) WHERE "
                            "Usuario = :usuario"),
             {{QStringLiteral("cantidad"), cantidad}, {QStringLiteral("usuario"), ctx_.ConfUsuario}});
        if (ctx_.ConfRetirosAEgresos == QLatin1String("1"))
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_MovimientosFinanzas (Titulo, Categoria, Tipo, Cantidad, "
                     "Descripcion, Fecha, IVA, SubTotal, Retiro) VALUES ('Retiro de Efectivo en Caja', "
                     ":categoria, 1, :cantidad, :descripcion, :fecha, 0, 0, :retiro)"),
                 {{QStringLiteral("categoria"), d.Motivo},
                  {QStringLiteral("cantidad"), -cantidad},
                  {QStringLiteral("descripcion"),
                   QString(QStringLiteral("Retiro de Efectivo en Caja - Responsable: ") + d.Responsable)},
                  {QStringLiteral("fecha"), ahora},
                  {QStringLiteral("retiro"), id}});
        return id;
    });
}

bool TRetiros::CancelarRetiro(int id) {
    Connection& cnn = ctx_.cnn;
    return enDocumentoCon(cnn, [&] {
        const Params p{{QStringLiteral("id"), id}};
        const auto r =
            first(cnn,
                  QStringLiteral("SELECT Cantidad, Usuario FROM Tbl_App_KardexRetiros WHERE Id = :id") +
                      cnn.dialect().forUpdate(),
                  p);
        if (!r)
            return false;
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_MovimientosFinanzas WHERE Retiro = :id"), p);
        exec(
            cnn,
            QStringLiteral("UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = "
                           "ROUND(CAST(COALESCE(CantidadAcumulada, 0) + :cantidad AS NUMERIC), 2) WHERE "
                           "Usuario = :usuario"),
            {{QStringLiteral("cantidad"), r->value(0).toDouble()}, {QStringLiteral("usuario"), r->value(1)}});
        exec(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexRetiros WHERE Id = :id"), p);
        return true;
    });
}

ReportData TRetiros::DatosRetiro(int id) const {
    ReportData d;
    d.setDataset(QStringLiteral("FDRetiros"),
                 consultaRetiros(
                     ctx_.cnn,
                     QStringLiteral("SELECT R.Id, R.Fecha, R.Cantidad, R.Responsable, R.Motivo, R.Usuario, "
                                    "R.Corte, C.Categoria AS MotivoTexto FROM Tbl_App_KardexRetiros R "
                                    "LEFT JOIN Tbl_App_CategoriasFinanzas C ON C.Id = R.Motivo "
                                    "WHERE R.Id = :id"),
                     {{QStringLiteral("id"), id}}));
    d.setDataset(QStringLiteral("FDDatosretiro"),
                 consultaRetiros(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos")));
    return d;
}

void TRetiros::ImprimirRetiro(int id) const {
    const TAjustesImpresion a = AjustesImpresion(ctx_, TDocumentoImpresion::Retiro);
    if (a.Modo == 1 && a.Copias < 1)
        return;
    TImpresion(ctx_).Imprimir(QStringLiteral("RetiroEfectivo"), a, DatosRetiro(id));
}
