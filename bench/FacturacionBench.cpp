// Building and sealing a ten-concept invoice from its stored note, as every invoice of a batch
// is built: the issuer's key is decrypted once for the whole run. Beside it, what decrypting
// the key costs each time it is not kept. Not part of the tests.
#include "TiendaBench.h"
#include "invoicing/EmisionFactura.h"
#include "invoicing/OpenSSL.h"
#include "platform/core/Clock.h"
#include "platform/crypto/Rsa.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kConceptos = 10;
const QString kClave = QStringLiteral("12345678a");

void openssl(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral("openssl"), argumentos);
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("openssl: %s", p.readAllStandardError().constData());
}

void configuracion(TContexto& ctx, int id, const QString& valor) {
    platform::db::exec(ctx.cnn, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = :id"),
                       {{QStringLiteral("id"), id}});
    platform::db::exec(
        ctx.cnn,
        QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (:id, '', :valor)"),
        {{QStringLiteral("id"), id}, {QStringLiteral("valor"), valor}});
}

// A store with the issuer's certificate and key, its tax data, a customer and a note of ten
// lines on credit.
struct Tienda : TiendaBench {
    QString llave;

    Tienda() : TiendaBench(false, QStringLiteral("benchf")) {
        const QString base = dir.path() + QStringLiteral("/csd");
        const QString pem = base + QStringLiteral(".pem"), cer = base + QStringLiteral(".cer");
        llave = base + QStringLiteral(".key");
        openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("rsa_keygen_bits:2048"), QStringLiteral("-out"),
                 pem});
        openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"),
                 QStringLiteral("-key"), pem, QStringLiteral("-subj"),
                 QStringLiteral("/CN=EMPRESA DEMO SA DE CV"), QStringLiteral("-days"), QStringLiteral("365"),
                 QStringLiteral("-set_serial"),
                 QStringLiteral("0x") + QString::fromLatin1(QByteArray("30001000000500003416").toHex()),
                 QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), cer});
        openssl({QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-in"), pem,
                 QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-v2"),
                 QStringLiteral("des3"), QStringLiteral("-passout"), QStringLiteral("pass:") + kClave,
                 QStringLiteral("-out"), llave});

        using platform::db::exec;
        platform::db::Transaction t(ctx->cnn);
        for (const auto& [id, valor] : {std::pair{147, cer},
                                        {148, llave},
                                        {149, kClave},
                                        {15, QStringLiteral("ESCUELA KEMPER URGATE")},
                                        {16, QStringLiteral("EKU9003173C9")},
                                        {144, QStringLiteral("42501")},
                                        {146, QStringLiteral("601 General de Ley Personas Morales")}})
            configuracion(*ctx, id, valor);
        exec(ctx->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, RazonSocial, RFC, CP, RegimenFiscal) "
                            "VALUES (5, 'Cliente', 'XOCHILT CASAS CHAVEZ', 'CACX7605101P8', '10740', "
                            "'612 Personas Físicas con Actividades Empresariales')"));
        double subtotal = 0, iva = 0;
        for (int id = 1; id <= kConceptos; ++id) {
            exec(ctx->cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Costo, TipoProducto, Grabable, "
                     "Existencia, Inactivo, TasaCero, UnidadSAT, ClaveSAT) VALUES (:id, :nombre, 116, 50, "
                     "1, TRUE, 10, FALSE, FALSE, 'H87', '50202306')"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)}});
            exec(ctx->cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Precio, PrecioSIVA, Cantidad, Subtotal, "
                     "Iva, TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, Saldo, Sincronizado) VALUES (:id, "
                     ":nombre, 232, 200, 2, 400, 16, 64, 0, 0, 0, 0, 1, FALSE)"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)}});
            subtotal += 400;
            iva += 64;
        }
        exec(ctx->cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Saldos (Id, Total, SubTotal, TotalIVA, TotalIEPS, TotalISH, Iva, "
                 "MetodoPago, Cuenta, Credito, Factura, Fecha, Sincronizado) VALUES (1, :total, "
                 ":subtotal, :iva, 0, 0, 0, '99-Por definir', '', TRUE, '0', :fecha, FALSE)"),
             {{QStringLiteral("total"), subtotal + iva},
              {QStringLiteral("subtotal"), subtotal},
              {QStringLiteral("iva"), iva},
              {QStringLiteral("fecha"), platform::Clock::now()}});
        t.commit();
    }
};

TSolicitudFactura solicitud() {
    TSolicitudFactura s;
    s.Notas = {1};
    s.Cliente = 5;
    s.UsoCFDI = QStringLiteral("G03");
    s.Credito = true;
    s.Parcialidades = true;
    return s;
}

void BM_ConstruyeYSellaFactura(benchmark::State& state) {
    Tienda tienda;
    const TSolicitudFactura s = solicitud();
    qint64 folio = 0;
    for (auto _ : state) {
        const TFacturaConstruida f = ConstruyeFactura(*tienda.ctx, s, QStringLiteral("A"), ++folio);
        benchmark::DoNotOptimize(f.Sello);
    }
}
BENCHMARK(BM_ConstruyeYSellaFactura)->Unit(benchmark::kMillisecond);

// What every invoice paid when the key was decrypted again for each one.
void BM_DescifraLlave(benchmark::State& state) {
    Tienda tienda;
    QFile f(tienda.llave);
    f.open(QIODevice::ReadOnly);
    const QByteArray der = f.readAll();
    for (auto _ : state) {
        const platform::PrivateKey k = platform::PrivateKey::fromEncryptedPkcs8Der(der, kClave.toUtf8());
        benchmark::DoNotOptimize(k.isNull());
    }
}
BENCHMARK(BM_DescifraLlave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
