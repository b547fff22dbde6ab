// Invoices and payment receipts issued by several tills at once, each a process of its own on the
// test's installation, stamped by a fake provider on loopback: every folio is handed out once.

#include "FacturaPrueba.h"
#include "ProveedorFalso.h"
#include "invoicing/GuardaFactura.h"
#include "invoicing/Timbrado.h"
#include "platform/core/Clock.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"
#include "support/Filas.h"
#include "support/ProcesoPrueba.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using namespace prueba;

namespace {

// Pads n with zeros to twelve decimal digits, so 7 gives a last group of 000000000007. Different
// values of n below a million million therefore give different UUIDs.
QString uuid(int n) {
    return QStringLiteral("CCCCCCCC-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// What one till printed.
struct Salida {
    // Folios the till reported on its "ok " lines.
    QList<int> ok;
    // Whole "aviso " and "no " lines, kept as text so that a failed check can show them.
    QStringList avisos;
};

// The test process prepares notes and payments, runs the fake provider and reads the tables
// afterwards; the issuing itself happens in the child processes started by correr.
class ConcurrenciaFactura : public FacturaPrueba {
protected:
    void SetUp() override {
        FacturaPrueba::SetUp();
        proveedor = std::make_unique<ServidorFalso>(autoridad);
        // Each request stamped with a UUID of its own; several tills ask at once.
        proveedor->responder = [this](const PeticionFalsa& p) {
            // Signs the very document the till sent, so each reply carries that till's own invoice
            // or receipt.
            const QByteArray xml = DocumentoEnviado(p.cuerpo);
            return RespuestaFalsa(
                200, respuestaSoap("TimbrarCFDI",
                                   "<a:CodigoRespuesta>200</a:CodigoRespuesta><a:OperacionExitosa>"
                                   "true</a:OperacionExitosa><a:XMLResultado>" +
                                       XmlEscapado(timbra(xml, uuid(++timbres))) + "</a:XMLResultado>"));
        };
        // The tills get no provider address by argument or environment, so it goes into the saved
        // configuration, and before any of them starts.
        ctx->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL, proveedor->url(), QVGlobal);
        // With the counter at 0 the first invoice takes folio 1, which the comparisons with del1Al
        // rely on. Series A keeps these invoices apart from the series B ones made in
        // pagoDeFactura.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 0, FacturaSerie = 'A'"));
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 0 WHERE Id = 29"));
    }
    void TearDown() override {
        // The provider's callback uses this fixture's members, so the server goes before the rest
        // is torn down.
        proveedor.reset();
        FacturaPrueba::TearDown();
    }

    // Payment `id` of a PPD invoice (series B, stored as stamped) of a credit note of its own.
    void pagoDeFactura(int id) {
        // Notes from 1001 up cannot collide with the notes 1 to 12 that the tills invoice, and the
        // later check can leave them out with Id <= 1000.
        const int n = nota(1000 + id, {{1, 100}}, QStringLiteral("99-Por definir"), true);
        TSolicitudFactura s = solicitud({n});
        s.Parcialidades = true;
        s.Credito = true;
        const TFacturaConstruida f = ConstruyeFactura(*ctx, s, QStringLiteral("B"), id);
        // Stamped here without going through the provider. Starting at 100001 keeps these UUIDs
        // clear of the provider's, which count up from 1.
        GuardaFactura(*ctx, f, QString::fromUtf8(timbra(f.Xml, uuid(100000 + id))));
        // The payment starts with Factura "0"; the test later expects a receipt folio in that
        // column.
        insertar(ctx->cnn, QStringLiteral("Tbl_App_SaldosCredito"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Fecha"), QDateTime(QDate(2026, 11, 20), QTime(9, 15, 30))},
                  {QStringLiteral("Cantidad"), 116},
                  {QStringLiteral("Cliente"), kCliente},
                  {QStringLiteral("Usuario"), 1},
                  {QStringLiteral("Corte"), false},
                  {QStringLiteral("Factura"), QStringLiteral("0")},
                  {QStringLiteral("FormaDePago"), QStringLiteral("03-Transferencia electrónica de fondos")},
                  {QStringLiteral("NoOperacion"), QStringLiteral("OP-%1").arg(id)},
                  {QStringLiteral("CuentaOrdenante"), QString()}});
        // Ties the payment to its note and settles it whole: the balance goes from 116 to 0.
        insertar(ctx->cnn, QStringLiteral("Tbl_App_KardexCredito"),
                 {{QStringLiteral("Credito"), n},
                  {QStringLiteral("Cantidad"), 116},
                  {QStringLiteral("Saldo"), id},
                  {QStringLiteral("Documento"), n},
                  {QStringLiteral("Cliente"), kCliente},
                  {QStringLiteral("Corte"), false},
                  {QStringLiteral("SaldoAnterior"), 116},
                  {QStringLiteral("SaldoActual"), 0}});
    }

    // Starts one till per entry (its kind and Ids) at once and waits for all of them to end.
    std::vector<Salida> correr(const std::vector<std::pair<const char*, QList<int>>>& cajas) {
        // Starts from the system's variables so the children keep what they need to run, then adds
        // the test authority's certificate, a Qt platform that needs no display and this process's
        // clock reading.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QUVO_PRUEBA_CA"), autoridad.ca());
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("QUVO_PRUEBA_AHORA"), platform::Clock::now().toString(Qt::ISODate));
        // All tills are started in this first loop and waited for in a second one. Joining the
        // loops would run them one after another, and nothing would compete for a folio.
        std::vector<prueba::ProcesoPrueba> procesos;
        int usuario = 1;
        for (const auto& [tipo, ids] : cajas) {
            QStringList args{QString::number(usuario++), QString::fromLatin1(tipo),
                             QString::number(kCliente)};
            for (const int id : ids)
                args << QString::number(id);
            procesos.emplace_back(QUVO_DOCUMENTO_PROCESO, *instalacion, args, entorno);
        }
        std::vector<Salida> salidas;
        for (prueba::ProcesoPrueba& p : procesos) {
            // The output is read only after the till has ended, so no late line is missed. Results
            // keep the order of cajas, which the caller depends on.
            p.terminar();
            salidas.push_back({p.numeros(QLatin1String("ok ")),
                               p.lineas().filter(QRegularExpression(QStringLiteral("^(aviso|no) ")))});
        }
        return salidas;
    }

    // First column of each row, in the query's order. A value that is not a number becomes 0,
    // which no expected folio list contains.
    QList<int> enteros(const QString& consulta) {
        QList<int> r;
        for (const QSqlRecord& f : platform::db::rows(ctx->cnn, consulta))
            r << f.value(0).toInt();
        return r;
    }

    // Declared before proveedor, which is built on it, so it also outlives it.
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> proveedor;
    // Atomic, so that increments from different threads could not yield one UUID twice.
    std::atomic<int> timbres = 0;
};

// The list 1 to n, empty when n is below 1. Comparing sorted folios with it catches repeats and
// gaps together: 1, 2, 2, 4 differs from 1, 2, 3, 4.
QList<int> del1Al(int n) {
    QList<int> r;
    for (int i = 1; i <= n; ++i)
        r << i;
    return r;
}

// Two tills invoice notes and two others issue payment receipts, all at once: every document is
// stamped and stored with a folio of its own, and the folios of each series run 1, 2, 3… with
// none skipped.
TEST_P(ConcurrenciaFactura, InvoicesAndReceiptsFromSeveralTillsTakeEveryFolioOnce) {
    constexpr int kFacturas = 12, kRecibos = 12;
    QList<int> notas[2], pagos[2];
    // Odd notes go to one till and even ones to the other, so no note is asked for twice and the
    // tills compete only for folios.
    for (int i = 1; i <= kFacturas; ++i)
        notas[i % 2] << nota(i, {{1, 100}, {2, 50, 2}});
    for (int i = 1; i <= kRecibos; ++i) {
        pagoDeFactura(i);
        pagos[i % 2] << i;
    }
    // Invoice and receipt tills alternate, so even positions in salidas are invoices and odd ones
    // receipts; the loop below separates them by that.
    const auto salidas =
        correr({{"factura", notas[0]}, {"recibo", pagos[0]}, {"factura", notas[1]}, {"recibo", pagos[1]}});
    QList<int> folios, foliosRecibo;
    for (size_t i = 0; i < salidas.size(); ++i) {
        EXPECT_TRUE(salidas[i].avisos.isEmpty()) << salidas[i].avisos.join(u'\n').toStdString();
        (i % 2 == 0 ? folios : foliosRecibo) += salidas[i].ok;
    }
    // Each till holds an unpredictable share of the folios, so only the sorted union can be
    // compared.
    std::sort(folios.begin(), folios.end());
    std::sort(foliosRecibo.begin(), foliosRecibo.end());
    EXPECT_EQ(folios, del1Al(kFacturas));
    EXPECT_EQ(foliosRecibo, del1Al(kRecibos));

    // What is stored says the same: one record per folio, each note and payment with its own.
    EXPECT_EQ(enteros(QStringLiteral("SELECT CAST(Folio AS INTEGER) FROM Tbl_App_CFDIs WHERE Serie = 'A' "
                                     "ORDER BY CAST(Folio AS INTEGER)")),
              del1Al(kFacturas));
    EXPECT_EQ(enteros(QStringLiteral("SELECT CAST(Factura AS INTEGER) FROM Tbl_App_Saldos WHERE Id <= 1000 "
                                     "ORDER BY CAST(Factura AS INTEGER)")),
              del1Al(kFacturas));
    // The counter holds the last folio given, so it must end at 12, not 13.
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(),
              kFacturas);
    QList<int> recibos;
    // The stored folio ends in one extra character, which is dropped before reading the number.
    // Receipts may be stored in any folio order, hence the sort.
    for (const QSqlRecord& f : platform::db::rows(
             ctx->cnn, QStringLiteral("SELECT Folio FROM Tbl_App_SaldosCFDIPagos ORDER BY Id")))
        recibos << f.value(0).toString().chopped(1).toInt();
    std::sort(recibos.begin(), recibos.end());
    EXPECT_EQ(recibos, del1Al(kRecibos));
    QList<int> pagados;
    for (const QSqlRecord& f : platform::db::rows(
             ctx->cnn, QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito ORDER BY Id")))
        pagados << f.value(0).toString().chopped(1).toInt();
    std::sort(pagados.begin(), pagados.end());
    EXPECT_EQ(pagados, del1Al(kRecibos));
    EXPECT_EQ(valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 29")).toInt(),
              kRecibos);
    // 12 series A invoices, 12 series B invoices being paid and 12 receipts make 36 different
    // UUIDs.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT UUID) FROM Tbl_App_CFDIs")).toInt(),
              2 * kRecibos + kFacturas);
}

// A TEST_P body runs only for the parameters its suite is instantiated with.
QUVO_MOTORES(ConcurrenciaFactura);

} // namespace
