#include "RestauracionPrueba.h"
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"

#include <QDateTime>

using namespace prueba;

namespace {

const QList<TGrupo> kGruposV6{TGrupo::Productos, TGrupo::Compras, TGrupo::Finanzas, TGrupo::HistorialFinanzas,
                              TGrupo::HistorialVentas};

} // namespace

// One older version-6 database for every test of these groups: a few rows per table that the
// tests look at, the rest of the tables empty.
class GruposVersion6 : public RestauracionPrueba {
protected:
    void SetUp() override {
        RestauracionPrueba::SetUp();
        FuentePrueba& f = *fuente;
        f.configuracion({{12, "6.5"}});
        for (TGrupo g : QList<TGrupo>{TGrupo::General} + kGruposV6)
            f.vacias(static_cast<int>(g), static_cast<int>(TTipoFuente::Version6));
        // The source's own counters: behind the notes, ahead of the delivery notes.
        f.tabla("Tbl_app_Consecutivos", {"Notas", "Remisiones", "Productos", "FacturaConsecutivo"},
                {{3, 40, 5, 120}});
        f.tabla("Tbl_app_Consecutivos2", {"Id", "Consecutivo"}, {{19, 4}, {29, 45}});

        f.filas("Tbl_App_Familias", {"Id", "Nombre", "Porcentaje"}, {{2, "Ferretería", 30}});
        f.filas("Tbl_App_Productos", {"Id", "Nombre", "Familia", "TasaCero", "MayoreoP2"},
                {{4, "Tornillo", 2, 0, 1}, {9, "Pinza de O'Brien", 2, 0, 0}, {12, "Martillo", 2, 1, 0}});

        f.filas("Tbl_App_Saldos", {"Id", "Total", "Corte"}, {{5, 100, 1}, {5, 999, 1}, {7, 50, 0}});
        f.filas("Tbl_App_SaldosCanceladas", {"Id", "Total"}, {{9, 20}});
        f.filas("Tbl_App_SaldosRemisiones", {"Id", "Total"}, {{1, 10}, {2, 20}});
        f.filas("Tbl_App_Kardex", {"Id", "Codigo", "Saldo", "MonederoId", "Movimiento"},
                {{100, 4, 5, 70, 500}, {101, 9, 7, 0, 0}});
        f.filas("Tbl_App_Monedero", {"Id", "CodigoMonedero", "Cantidad"},
                {{30, "M-30", 5}, {70, "M-70", 12}});
        f.filas("Tbl_App_KardexEntregaMercancia", {"Id", "Saldo", "KardexId", "Cantidad"}, {{1, 1, 101, 2}});
        f.filas("Tbl_Rec_Movimientos", {"Id", "Nota", "Nombre"},
                {{500, 5, "Recarga 500"}, {501, 7, "Recarga 501"}});
        f.filas("Tbl_Rec_Respuestas", {"Id", "Movimiento", "ResponseCode", "TransactionDate"},
                {{1, 500, "00", QDateTime(QDate(2024, 3, 5), QTime(10, 0))},
                 {2, 501, "01", QDateTime(QDate(1, 1, 1), QTime(0, 0))}});
        // The older file's column name holds a blank.
        f.tabla("Tbl_Rec_HistorialPagos", {"Id", "Monto", "Banco", "Folio", "Fecha", "MetodoPago", "Cuenta",
                                           "Proveedor", "ProveedorDesc", "Status", "\"Mensaje Status\""});
        f.filas("Tbl_Rec_HistorialPagos", {"Id", "Monto", "\"Mensaje Status\""}, {{1, 80, "Pagado"}});
        f.filas("Tbl_App_CFDIs", {"Id", "Folio", "Serie"}, {{1, 119, "A"}});

        f.filas("Tbl_App_SaldosCompras", {"Id", "Total"}, {{3, 10}, {8, 20}, {15, 30}});
        f.filas("Tbl_App_ComprasGuardadas", {"Id", "Nombre"}, {{40, "Pendiente"}});
        f.filas("Tbl_App_ComprasGuardadasDetalle", {"Id", "Saldo", "Producto", "Cantidad"}, {{1, 40, 4, 3}});

        f.filas("Tbl_App_Pasivos", {"Id", "Nombre", "Saldo"},
                {{2, "Renta", 1}, {5, "Préstamo", 2}, {9, "Luz", 3}});
        f.filas("Tbl_App_MovimientosPasivos", {"Id", "Pasivo", "Cantidad"}, {{77, 5, 150}});
        f.filas("Tbl_Hist_Bancos", {"Id", "Cuenta", "Saldo"}, {{4, 1, 10}, {7, 1, 20}, {12, 2, 30}});
    }

    qint64 id(const QString& sql) { return valor(sql).toLongLong(); }
    // The next run is cancelled after the row `estado` ("2 de 2") of the table shown as `proceso`.
    void cancelarEn(const char* proceso, const char* estado) {
        avance = {};
        avance.alProcesar = [this, proceso, estado] {
            const TActividad& a = avance.actividades.last();
            if (a.proceso == QString::fromUtf8(proceso) && a.status == QString::fromLatin1(estado))
                corrida->Corrida().CancelarProceso = true;
        };
    }
};

TEST_P(GruposVersion6, RestoresRowsWithTheirIdsAndSetsCountersPastEveryNumberInUse) {
    // A purchase cancelled in the current database keeps its number among the archived ones.
    sql(QStringLiteral("INSERT INTO Tbl_App_SaldosComprasCanceladas (Id, Total) VALUES (30, 1)"));

    ASSERT_EQ(restaurar(TTipoFuente::Version6, kGruposV6), TFinRestauracion::Terminada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_Productos ORDER BY Id")),
              QStringList({"4", "9", "12"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Nombre = :n"),
                    {{QStringLiteral("n"), QStringLiteral("Pinza de O'Brien")}})
                  .toInt(),
              9);
    EXPECT_TRUE(valor(QStringLiteral("SELECT MayoreoP2 FROM Tbl_App_Productos WHERE Id = 4")).toBool());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos WHERE MayoreoP6 OR Sincronizado OR "
                             "ExSincronizado"))
            .toInt(),
        0);
    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_Saldos ORDER BY Id")), QStringList({"5", "7"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = 5")).toDouble(), 100);
    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_Pasivos ORDER BY Id")),
              QStringList({"2", "5", "9"}));
    EXPECT_EQ(
        id(QStringLiteral("SELECT P.Id FROM Tbl_App_MovimientosPasivos M JOIN Tbl_App_Pasivos P ON P.Id = "
                          "M.Pasivo")),
        5);
    EXPECT_EQ(columna(QStringLiteral("SELECT Saldo FROM Tbl_Hist_Bancos ORDER BY Id")),
              QStringList({"10", "20", "30"}));

    // The number each counter ends on is decided by a different witness.
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Productos")), 13);  // the last product
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Notas")), 10);      // the cancelled note 9
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Remisiones")), 40); // the source's own counter
    EXPECT_EQ(consecutivo(19), 31);                                  // the archived purchase 30
    EXPECT_EQ(consecutivo(15), 10);                                  // the last liability
    EXPECT_EQ(consecutivoColumna(QStringLiteral("FacturaConsecutivo")), 121);
    EXPECT_EQ(consecutivo(29), 45);
}

// The restore renumbers sale lines, wallets, top-up movements and saved purchases; the rows that
// point at them follow, whichever table is copied first.
TEST_P(GruposVersion6, PointersFollowTheRowsTheRestoreRenumbers) {
    ASSERT_EQ(restaurar(TTipoFuente::Version6, kGruposV6), TFinRestauracion::Terminada);

    const qint64 monedero =
        id(QStringLiteral("SELECT Id FROM Tbl_App_Monedero WHERE CodigoMonedero = 'M-70'"));
    const qint64 recarga =
        id(QStringLiteral("SELECT Id FROM Tbl_Rec_Movimientos WHERE Nombre = 'Recarga 500'"));
    EXPECT_EQ(id(QStringLiteral("SELECT MonederoId FROM Tbl_App_Kardex WHERE Codigo = 4")), monedero);
    EXPECT_EQ(id(QStringLiteral("SELECT Movimiento FROM Tbl_App_Kardex WHERE Codigo = 4")), recarga);
    EXPECT_EQ(id(QStringLiteral("SELECT MonederoId FROM Tbl_App_Kardex WHERE Codigo = 9")), 0);
    EXPECT_EQ(id(QStringLiteral("SELECT Movimiento FROM Tbl_Rec_Respuestas WHERE ResponseCode = '00'")),
              recarga);
    EXPECT_EQ(id(QStringLiteral("SELECT KardexId FROM Tbl_App_KardexEntregaMercancia")),
              id(QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Codigo = 9")));
    EXPECT_EQ(id(QStringLiteral("SELECT Saldo FROM Tbl_App_ComprasGuardadasDetalle")),
              id(QStringLiteral("SELECT Id FROM Tbl_App_ComprasGuardadas WHERE Nombre = 'Pendiente'")));

    // The provider's "no date" is no date; a real one is copied as it is.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT TransactionDate FROM Tbl_Rec_Respuestas WHERE ResponseCode = '00'"))
            .toDateTime(),
        QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT TransactionDate FROM Tbl_Rec_Respuestas WHERE ResponseCode = '01'"))
            .isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT MensajeStatus FROM Tbl_Rec_HistorialPagos")).toString(),
              QStringLiteral("Pagado"));
}

// A last note whose Id no column holds fails alone and moves no counter; the notes' counter
// follows the numbers in use as it does without it.
TEST_P(GruposVersion6, ANoteIdBeyondTheColumnMovesNoCounter) {
    fuente->filas("Tbl_App_Saldos", {"Id", "Total", "Corte"}, {{qint64(99999999999), 5, 0}});

    ASSERT_EQ(restaurar(TTipoFuente::Version6, kGruposV6), TFinRestauracion::Terminada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_Saldos ORDER BY Id")), QStringList({"5", "7"}));
    EXPECT_EQ(consecutivoColumna(QStringLiteral("Notas")), 10);
    EXPECT_EQ(avance.actividad(QStringLiteral("Importación de ventas"))->comentarios,
              QStringLiteral("Terminado con 1 errores."));
}

// A cancel while wallets or top-up movements are copied keeps the rows copied so far, and the
// sale lines copied before point at those rows' new numbers, not at the old ones.
TEST_P(GruposVersion6, ACancelInARenumberedTableStillMovesThePointersToWhatWasCopied) {
    const struct {
        const char* proceso;
        const char* nuevo;
        const char* apuntador;
        const char* cancelaEn; // the pointed-at row is the source's second wallet, the first movement
    } casos[] = {
        {"Importación de monedero", "SELECT Id FROM Tbl_App_Monedero WHERE CodigoMonedero = 'M-70'",
         "SELECT MonederoId FROM Tbl_App_Kardex WHERE Codigo = 4", "2 de 2"},
        {"Importación de historial recargas",
         "SELECT Id FROM Tbl_Rec_Movimientos WHERE Nombre = 'Recarga 500'",
         "SELECT Movimiento FROM Tbl_App_Kardex WHERE Codigo = 4", "1 de 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proceso);
        cancelarEn(c.proceso, c.cancelaEn);
        ASSERT_EQ(restaurar(TTipoFuente::Version6, kGruposV6), TFinRestauracion::Cancelada);
        EXPECT_EQ(avance.actividades.last().comentarios, QString::fromUtf8(kTextoCancelado));
        const qint64 nuevo = id(QString::fromUtf8(c.nuevo));
        ASSERT_NE(nuevo, 0);
        EXPECT_EQ(id(QString::fromUtf8(c.apuntador)), nuevo);
    }
}

// A cancel before the wallets or top-up movements are copied leaves sale lines restored with the
// source's numbers: they must not point at the shop's own wallet 70 and movement 500, which stay.
TEST_P(GruposVersion6, ACancelBeforeTheWalletsLeavesNoSaleLinePointingAtTheShopsOwnRows) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Monedero (Id, CodigoMonedero, Cantidad) VALUES (70, 'OTRO', 1)"));
    sql(QStringLiteral("INSERT INTO Tbl_Rec_Movimientos (Id, Nombre) VALUES (500, 'Propia')"));
    const struct {
        const char* proceso;
        const char* cancelaEn;
        const char* monedero; // what the line's wallet pointer reaches: "" none
        const char* movimiento;
    } casos[] = {
        {"Importación de detalle de ventas", "2 de 2", "", ""},
        {"Importación de ventas canceladas", "1 de 1", "", ""},
        {"Importación de monedero", "1 de 2", "", ""},
        {"Importación de monedero", "2 de 2", "M-70", ""},
        {"Importación de historial recargas", "1 de 2", "M-70", "Recarga 500"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.proceso) + " " + c.cancelaEn);
        cancelarEn(c.proceso, c.cancelaEn);
        ASSERT_EQ(restaurar(TTipoFuente::Version6, kGruposV6), TFinRestauracion::Cancelada);
        EXPECT_EQ(valor(QStringLiteral("SELECT M.CodigoMonedero FROM Tbl_App_Kardex K LEFT JOIN "
                                       "Tbl_App_Monedero M ON M.Id = K.MonederoId WHERE K.Codigo = 4"))
                      .toString(),
                  QString::fromUtf8(c.monedero));
        EXPECT_EQ(
            valor(QStringLiteral("SELECT R.Nombre FROM Tbl_App_Kardex K LEFT JOIN Tbl_Rec_Movimientos R "
                                 "ON R.Id = K.Movimiento WHERE K.Codigo = 4"))
                .toString(),
            QString::fromUtf8(c.movimiento));
    }
}

// A credit of a note invoiced alone comes without what its invoice took of it: the restore works
// it out from the invoice's total it brought, as the update does; a note not invoiced keeps none.
TEST_P(GruposVersion6, UnCreditoFacturadoTraeLoQueTomoSuFactura) {
    FuentePrueba& f = *fuente;
    const QDateTime factura(QDate(2024, 3, 5), QTime(10, 0));
    f.filas("Tbl_App_Saldos", {"Id", "Total", "Factura", "FechaFactura"},
            {{11, 1160, "7", factura}, {12, 58, "0", QVariant()}});
    f.filas("Tbl_App_Credito", {"Id", "Cliente", "Cantidad", "Documento", "Fecha", "Saldo"},
            {{3, 1, 953.33, 11, factura.addDays(-1), 953.33}, {4, 1, 58, 12, factura.addDays(-1), 58}});
    f.filas("Tbl_App_SaldosCFDI", {"Folio", "Total"}, {{7, 953.33}});
    ASSERT_EQ(restaurar(TTipoFuente::Version6, kGruposV6), TFinRestauracion::Terminada);
    const auto facturada = [&](double total) {
        return valor(
            QStringLiteral("SELECT C.CantidadFacturada FROM Tbl_App_Credito C JOIN Tbl_App_Saldos S ON "
                           "S.Id = C.Documento WHERE S.Total = :total"),
            {{QStringLiteral("total"), total}});
    };
    EXPECT_DOUBLE_EQ(facturada(1160).toDouble(), 953.33);
    EXPECT_TRUE(facturada(58).isNull());
}

QUVO_MOTORES(GruposVersion6);

// A column a group names that the target lacks would fail every row of its table.
TEST(GruposTablas, EveryColumnTheGroupsWriteExistsInTheTarget) {
    for (TTipoFuente tipo : {TTipoFuente::Version6, TTipoFuente::Pelmora})
        for (TGrupo g : kGruposV6)
            for (const TTablaCopia& t : TablasDeGrupo(g, tipo)) {
                const schema::Table* destino = schema::findTable(t.tabla);
                ASSERT_NE(destino, nullptr) << t.tabla.toStdString();
                for (const TColumnaCopia& c : t.columnas)
                    EXPECT_NE(destino->column(c.destino), nullptr)
                        << QString(t.tabla + '.' + c.destino).toStdString();
            }
}
