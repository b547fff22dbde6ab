// Batch invoicing of 1,000 customers, one note each, through the batch's own path with a
// stamping that answers at once, reported per invoice; and building and sealing one invoice of
// ten concepts with the issuer's key decrypted once per run, beside what decrypting it costs each
// time it is not kept. Each invoice of the batch writes its XML, QR picture and PDF as it would in the
// shop. A note's invoice of 50, 500 and 5,000 lines and a global invoice of 200, 2,000 and 20,000
// notes (one concept a note, and one a line), each size with its growth over the size before it.
// SQLite, and the PostgreSQL server of the libpq environment when QUVO_TEST_PG=1.
// Not part of the tests.
#include "CpuServidorBench.h"
#include "DialogosBench.h"
#include "InstruccionesBench.h"
#include "MemoriaBench.h"
#include "TiendaBench.h"
#include "invoicing/EmisionFactura.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/FacturacionAutomatica.h"
#include "invoicing/OpenSSL.h"
#include "platform/core/Clock.h"
#include "platform/crypto/Rsa.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <string>

namespace {

constexpr int kClientes = 1000;
constexpr int kConceptos = 10;
const char* const kNumeroCertificado = "30001000000500003416";
const char* const kClave = "12345678a";

// The issuer's certificate and key in the authority's form: DER, the serial's bytes the ASCII
// digits of its number, and the key as encrypted PKCS#8.
void creaCertificado(const QString& cer, const QString& key) {
    EVP_PKEY* k = EVP_RSA_gen(2048);
    X509* x = X509_new();
    X509_set_version(x, 2);
    BIGNUM* serie = BN_bin2bn(reinterpret_cast<const unsigned char*>(kNumeroCertificado), 20, nullptr);
    BN_to_ASN1_INTEGER(serie, X509_get_serialNumber(x));
    BN_free(serie);
    X509_gmtime_adj(X509_getm_notBefore(x), -86400L * 30);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400L * 365 * 4);
    X509_NAME* n = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("ESCUELA KEMPER URGATE"), -1, -1, 0);
    X509_set_issuer_name(x, n);
    X509_set_pubkey(x, k);
    X509_sign(x, k, EVP_sha256());
    unsigned char* der = nullptr;
    const int largo = i2d_X509(x, &der);
    QFile c(cer);
    c.open(QIODevice::WriteOnly);
    c.write(reinterpret_cast<const char*>(der), largo);
    c.close();
    OPENSSL_free(der);
    BIO* b = BIO_new_file(QFile::encodeName(key).constData(), "wb");
    i2d_PKCS8PrivateKey_bio(b, k, EVP_des_ede3_cbc(), const_cast<char*>(kClave), 9, nullptr, nullptr);
    BIO_free(b);
    X509_free(x);
    EVP_PKEY_free(k);
}

// The provider's answer: the sealed document with its stamp.
QString timbrado(const QByteArray& xml, int numero) {
    const QString doc = QString::fromUtf8(xml);
    const qsizetype i = doc.indexOf(QLatin1String("Sello=\"")) + 7;
    const QString timbre =
        QStringLiteral(
            "<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
            "Version=\"1.1\" "
            "UUID=\"BE4C0000-0000-4000-8000-%1\" FechaTimbrado=\"2026-12-01T10:31:02\" "
            "RfcProvCertif=\"SPR190613I52\" SelloCFD=\"%2\" NoCertificadoSAT=\"30001000000500003456\" "
            "SelloSAT=\"WlpaWlpa\"/>")
            .arg(numero, 12, 10, QLatin1Char('0'))
            .arg(doc.mid(i, doc.indexOf(u'"', i) - i));
    QString r = doc;
    if (r.contains(QLatin1String("</cfdi:Complemento>")))
        return r.replace(QLatin1String("</cfdi:Complemento>"),
                         timbre + QStringLiteral("</cfdi:Complemento>"));
    return r.replace(QLatin1String("</cfdi:Comprobante>"),
                     QStringLiteral("<cfdi:Complemento>") + timbre +
                         QStringLiteral("</cfdi:Complemento></cfdi:Comprobante>"));
}

struct Tienda : TiendaBench {
    QString llave;

    explicit Tienda(bool postgres) : TiendaBench(postgres, QStringLiteral("benchf")) {
        const QString cer = dir.filePath(QStringLiteral("emisor.cer")),
                      key = dir.filePath(QStringLiteral("emisor.key"));
        llave = key;
        creaCertificado(cer, key);
        ctx->ConfUsuario = 1;
        ctx->ConfIVA = 16;
        if (!ctx->Configuracion)
            ctx->Configuracion = std::make_unique<TSistema>(*ctx);
        ctx->Configuracion->ConfFacturacion33.SetDat(1, QStringLiteral("1"));
        platform::db::Transaction t(ctx->cnn);
        for (const auto& [id, valor] : std::initializer_list<std::pair<int, QString>>{
                 {147, cer},
                 {148, key},
                 {149, QString::fromLatin1(kClave)},
                 {15, QStringLiteral("ESCUELA KEMPER URGATE")},
                 {16, QStringLiteral("EKU9003173C9")},
                 {144, QStringLiteral("42501")},
                 {146, QStringLiteral("601 General de Ley Personas Morales")}}) {
            const platform::db::Params p{{QStringLiteral("id"), id}, {QStringLiteral("v"), valor}};
            if (platform::db::execCount(
                    ctx->cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id"),
                    p) == 0)
                platform::db::exec(ctx->cnn,
                                   QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) "
                                                  "VALUES (:id, '', :v)"),
                                   p);
        }
        for (int id = 1; id <= kConceptos; ++id)
            platform::db::exec(
                ctx->cnn,
                QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, TipoProducto, Grabable, "
                               "Inactivo, TasaCero, UnidadSAT, ClaveSAT) VALUES (:id, :nombre, 1, "
                               "TRUE, FALSE, FALSE, 'H87', '50202306')"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("nombre"), QStringLiteral("Producto %1 de la tienda").arg(id)}});
        t.commit();
    }

    // A customer with its tax data.
    void cliente(int id) {
        platform::db::exec(
            ctx->cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_Clientes (Id, Nombre, RazonSocial, RFC, CP, RegimenFiscal, UsoCFDi) "
                "VALUES (:id, :nombre, :nombre, 'CACX7605101P8', '10740', "
                "'612 Personas Físicas con Actividades Empresariales', 'G03 Gastos en general')"),
            {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), QStringLiteral("CLIENTE %1").arg(id)}});
    }
    // A cash note of `lineas` lines at 16 % for the customer. With `centavos`, every line's IVA
    // has 0.48 centavos its concept's rounding leaves out, so the invoice has about half a
    // centavo a line to settle.
    void nota(int id, int cliente, int lineas, const QDateTime& fecha, bool centavos = false) {
        double subtotal = 0, iva = 0;
        for (int l = 1; l <= lineas; ++l) {
            const double precio = centavos ? 5 * (l % 50) + 0.515 : 10 + l + id % 7, importe = precio * 2,
                         impuesto = importe * 0.16;
            subtotal += importe;
            iva += impuesto;
            platform::db::exec(
                ctx->cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Precio, PrecioSIVA, Cantidad, Subtotal, "
                    "Iva, TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, Saldo, Fecha, Sincronizado) VALUES "
                    "(:codigo, :nombre, :precio, :preciosiva, 2, :subtotal, 16, :iva, 0, 0, 0, 0, "
                    ":saldo, :fecha, FALSE)"),
                {{QStringLiteral("codigo"), l},
                 {QStringLiteral("nombre"), QStringLiteral("Producto %1 de la tienda").arg(l)},
                 {QStringLiteral("precio"), precio * 1.16},
                 {QStringLiteral("preciosiva"), precio},
                 {QStringLiteral("subtotal"), importe},
                 {QStringLiteral("iva"), impuesto},
                 {QStringLiteral("saldo"), id},
                 {QStringLiteral("fecha"), fecha}});
        }
        platform::db::exec(
            ctx->cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, SubTotal, TotalIVA, TotalIEPS, TotalISH, Iva, "
                "MetodoPago, Credito, Factura, Cliente, Fecha, Sincronizado) VALUES (:id, :total, "
                ":subtotal, :iva, 0, 0, 0, '01-Efectivo', FALSE, '0', :cliente, :fecha, FALSE)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("total"), subtotal + iva},
             {QStringLiteral("subtotal"), subtotal},
             {QStringLiteral("iva"), iva},
             {QStringLiteral("cliente"), cliente},
             {QStringLiteral("fecha"), fecha}});
    }
};

bool sinPostgres(benchmark::State& state, bool postgres) {
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return true;
    }
    return false;
}

void BM_FacturaLote(benchmark::State& state, bool postgres) {
    if (sinPostgres(state, postgres))
        return;
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres);
    const QDateTime hoy = QDateTime::currentDateTime();
    int emitidas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            platform::db::Transaction t(tienda.ctx->cnn);
            platform::db::exec(tienda.ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Clientes"));
            for (int c = 1; c <= kClientes; ++c) {
                tienda.cliente(c);
                tienda.nota(emitidas + c, c, 3, hoy);
            }
            t.commit();
        }
        const std::vector<TClienteLote> clientes = ResumenClientes(*tienda.ctx, hoy.date(), hoy.date());
        TEmisorLote emisor(*tienda.ctx);
        if (!emisor.Local()) {
            state.SkipWithError("sin modo de factura");
            break;
        }
        int numero = emitidas;
        emisor.Local()->Timbrar = [&numero](const QString&, const QString&, const QByteArray& xml) {
            return timbrado(xml, ++numero);
        };
        TSolicitudFactura lote;
        lote.UsoCFDI = QStringLiteral("G03");
        state.ResumeTiming();
        const QStringList informe = FacturaLote(*tienda.ctx, emisor, lote, clientes, hoy.date(), hoy.date());
        state.PauseTiming();
        const qsizetype facturadas = informe.filter(QStringLiteral(": factura ")).size();
        if (facturadas != kClientes) {
            state.SkipWithError(informe.isEmpty() ? "sin clientes" : informe.first().toStdString().c_str());
            break;
        }
        emitidas += kClientes;
        state.ResumeTiming();
    }
    state.counters["s_por_factura"] = benchmark::Counter(
        kClientes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_FacturaLote, SQLite, false)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FacturaLote, PostgreSQL, true)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_ConstruyeFactura(benchmark::State& state, bool postgres) {
    if (sinPostgres(state, postgres))
        return;
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres);
    tienda.cliente(1);
    tienda.nota(1, 1, kConceptos, QDateTime::currentDateTime());
    TSolicitudFactura s;
    s.Notas = {1};
    s.Cliente = 1;
    s.UsoCFDI = QStringLiteral("G03");
    qint64 folio = 0;
    // With BENCH_VOLCADO set, the invoice of a fixed date is written there first, to compare the
    // XML two builds make of the same data.
    if (const QString carpeta = qEnvironmentVariable("BENCH_VOLCADO"); !carpeta.isEmpty()) {
        platform::Clock::set(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        QFile x(carpeta +
                (postgres ? QStringLiteral("/factura-postgres.xml") : QStringLiteral("/factura-sqlite.xml")));
        if (x.open(QIODevice::WriteOnly | QIODevice::Truncate))
            x.write(ConstruyeFactura(*tienda.ctx, s, QStringLiteral("A"), 1).Xml);
        platform::Clock::set({});
    }
    PisoBench piso(tienda.ctx->cnn);
    for (auto _ : state) {
        piso.medir(state);
        const TFacturaConstruida f = ConstruyeFactura(*tienda.ctx, s, QStringLiteral("A"), ++folio);
        benchmark::DoNotOptimize(f.Xml.data());
    }
    piso.informar(state);
}
BENCHMARK_CAPTURE(BM_ConstruyeFactura, SQLite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConstruyeFactura, PostgreSQL, true)->Unit(benchmark::kMillisecond);

// The largest size runs this many invoices and keeps its best: its first one meets a cold cache
// and a heap still growing, which the smaller sizes spread over many.
constexpr int kVecesMayor = 3;

// What a run measured: the wall time and the CPU of all its invoices, and of its best one.
struct Medida {
    qint64 ns = 0, cpu = 0, mejorNs = -1, mejorCpu = -1;
    void anota(qint64 n, qint64 c) {
        ns += n;
        cpu += c;
        mejorNs = mejorNs < 0 ? n : std::min(mejorNs, n);
        mejorCpu = mejorCpu < 0 ? c : std::min(mejorCpu, c);
    }
};

// Each size's time per invoice beside the size before it of the same benchmark, as the counter
// `crecimiento`: for ten times the work it should stay near ten.
// The library runs a size a few times to find its iterations, and again with repetitions: each
// size keeps its best time, the one a busy machine spoilt least. A run of only a few invoices
// counts its best one, not their average.
// The CPU the client's thread and the server's session (where it runs on this machine) spend, as
// `crecimiento_cpu` beside the size before it: a loaded machine stretches the wall time, not this.
void anotaCrecimiento(benchmark::State& state, const std::string& serie, const Medida& m) {
    static std::map<std::pair<std::string, int64_t>, std::pair<double, double>> mejores;
    if (state.iterations() == 0)
        return;
    const auto n = static_cast<double>(state.iterations());
    const std::pair<double, double> porFactura =
        state.iterations() <= kVecesMayor
            ? std::pair{static_cast<double>(m.mejorNs), static_cast<double>(m.mejorCpu)}
            : std::pair{static_cast<double>(m.ns) / n, static_cast<double>(m.cpu) / n};
    auto [esta, nueva] = mejores.try_emplace({serie, state.range(0)}, porFactura);
    if (!nueva)
        esta->second = {std::min(esta->second.first, porFactura.first),
                        std::min(esta->second.second, porFactura.second)};
    state.counters["cpu_ms"] = esta->second.second / 1e6;
    if (const auto a = mejores.find({serie, state.range(0) / 10});
        a != mejores.end() && a->second.first > 0) {
        state.counters["crecimiento"] = esta->second.first / a->second.first;
        if (a->second.second > 0)
            state.counters["crecimiento_cpu"] = esta->second.second / a->second.second;
    }
    anotaMemoria(state);
}

// The CPU of this thread and of `cnn`'s server session, in nanoseconds.
qint64 cpuConServidor(platform::db::Connection& cnn) {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec + cpuDelServidor(cnn);
}

// A note's invoice of 50, 500 and 5,000 lines, each line's IVA a little above its concept's, so
// that the invoice has cents to settle in step with its lines.
void BM_FacturaNota(benchmark::State& state, bool postgres) {
    if (sinPostgres(state, postgres))
        return;
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres);
    const int lineas = static_cast<int>(state.range(0));
    {
        platform::db::Transaction t(tienda.ctx->cnn);
        tienda.cliente(1);
        tienda.nota(1, 1, lineas, QDateTime::currentDateTime(), true);
        t.commit();
    }
    TSolicitudFactura s;
    s.Notas = {1};
    s.Cliente = 1;
    s.UsoCFDI = QStringLiteral("G03");
    qint64 folio = 0;
    Medida medida;
    for (auto _ : state) {
        const qint64 antes = cpuConServidor(tienda.ctx->cnn);
        QElapsedTimer reloj;
        reloj.start();
        const TFacturaConstruida f = ConstruyeFactura(*tienda.ctx, s, QStringLiteral("A"), ++folio);
        const qint64 ns = reloj.nsecsElapsed();
        medida.anota(ns, cpuConServidor(tienda.ctx->cnn) - antes);
        benchmark::DoNotOptimize(f.Xml.data());
    }
    anotaCrecimiento(state, postgres ? "nota/PostgreSQL" : "nota/SQLite", medida);
}

constexpr int kLineasNotaGlobal = 3;

// A global invoice of 200, 2,000 and 20,000 notes of three lines each whose IVA rounds alike: one
// concept a note, or with `porLinea` one concept a line.
void BM_FacturaGlobal(benchmark::State& state, bool postgres, bool porLinea) {
    if (sinPostgres(state, postgres))
        return;
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres);
    const int notas = static_cast<int>(state.range(0));
    TSolicitudFactura s;
    {
        const QDateTime hoy = QDateTime::currentDateTime();
        platform::db::Transaction t(tienda.ctx->cnn);
        for (int n = 1; n <= notas; ++n) {
            tienda.nota(n, 0, kLineasNotaGlobal, hoy, true);
            s.Notas.push_back(n);
        }
        t.commit();
    }
    s.Opciones.Global = true;
    s.Opciones.Desglosar = porLinea;
    s.Periodicidad = QStringLiteral("01");
    s.Meses = QStringLiteral("12");
    s.Ano = QString::number(QDate::currentDate().year());
    qint64 folio = 0;
    Medida medida;
    const qint64 servidorAntes = cpuDelServidor(tienda.ctx->cnn);
    InstruccionesBench instrucciones(state,
                                     std::string(porLinea ? "global por renglón/" : "global por nota/") +
                                         (postgres ? "PostgreSQL/" : "SQLite/") + std::to_string(notas));
    for (auto _ : state) {
        const qint64 antes = cpuConServidor(tienda.ctx->cnn);
        QElapsedTimer reloj;
        reloj.start();
        // The original string of 20,000 notes is past what the seal takes: the invoice is
        // computed and written, its original string drawn, at every size, without the seal.
        const TFacturaConstruida f = ConstruyeFactura(*tienda.ctx, s, QStringLiteral("G"), ++folio, false);
        const QString cadena = f.Comprobante->CadenaOriginal();
        const QByteArray xml = f.Comprobante->Xml(QString());
        const qint64 ns = reloj.nsecsElapsed();
        medida.anota(ns, cpuConServidor(tienda.ctx->cnn) - antes);
        benchmark::DoNotOptimize(cadena.data());
        benchmark::DoNotOptimize(xml.data());
    }
    // The server session's share, apart: the client's instructions are counted under callgrind.
    if (const qint64 servidor = cpuDelServidor(tienda.ctx->cnn) - servidorAntes; servidor > 0)
        state.counters["cpu_servidor_ms"] =
            static_cast<double>(servidor) / 1e6 / static_cast<double>(state.iterations());
    anotaCrecimiento(state,
                     std::string(porLinea ? "global por renglón/" : "global por nota/") +
                         (postgres ? "PostgreSQL" : "SQLite"),
                     medida);
}

// Each size, then ten and a hundred times it; the largest runs a few invoices and keeps its best.
void porTamano(const std::string& nombre, int64_t tamano,
               const std::function<void(benchmark::State&)>& medir) {
    for (const int64_t veces : {1, 10, 100}) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(nombre.c_str(), medir)
                                                ->Arg(tamano * veces)
                                                ->Unit(benchmark::kMillisecond)
                                                ->UseRealTime();
        if (veces == 100)
            b->Iterations(kVecesMayor);
    }
}

const bool registradas = [] {
    for (const bool postgres : {false, true}) {
        const std::string motor = postgres ? "PostgreSQL" : "SQLite";
        porTamano("BM_FacturaNota/" + motor, 50,
                  [postgres](benchmark::State& s) { BM_FacturaNota(s, postgres); });
        for (const bool porLinea : {false, true})
            porTamano((porLinea ? "BM_FacturaGlobal/PorRenglon/" : "BM_FacturaGlobal/PorNota/") + motor, 200,
                      [postgres, porLinea](benchmark::State& s) { BM_FacturaGlobal(s, postgres, porLinea); });
    }
    return true;
}();

// What every invoice paid when the key was decrypted again for each one.
void BM_DescifraLlave(benchmark::State& state) {
    Tienda tienda(false);
    QFile f(tienda.llave);
    f.open(QIODevice::ReadOnly);
    const QByteArray der = f.readAll();
    for (auto _ : state) {
        const platform::PrivateKey k = platform::PrivateKey::fromEncryptedPkcs8Der(der, QByteArray(kClave));
        benchmark::DoNotOptimize(k.isNull());
    }
}
BENCHMARK(BM_DescifraLlave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Each invoice of the batch is also drawn to its PDF.
    return CorreConPantalla(argc, argv);
}
