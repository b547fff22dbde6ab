// Saving a 500-line purchase (prices, costs and their history, stock, payable) in one
// transaction, on SQLite and on the PostgreSQL server of the libpq environment (when
// QUVO_TEST_PG=1). The goal is under 100 ms on both (its rows go in a few statements per table on
// SQLite, one per table on the server: about forty and twenty round trips); not part of the tests.
// With QUVO_VOLCADO set, the rows written are dumped for comparing two builds.
// Reading a supplier's invoice of 8, 24 and 48 MB whose values hold long runs of blanks: the time
// grows with the size, not with its square.
// The text import of 4,000 and 200,000 lines into a purchase, on SQLite and PostgreSQL: the time
// grows with the lines, not with their square.
#include "DialogosBench.h"
#include "TiendaBench.h"
#include "VolcadoBench.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/CapturaCompra.h"
#include "purchasing/GuardaCompra.h"
#include "purchasing/LectorXMLCompra.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRenglones = 500;

struct Tienda : TiendaBench {
    explicit Tienda(bool postgres) : TiendaBench(postgres, QStringLiteral("benchc")) {
        ctx->ConfUsuario = 1;
        platform::db::Transaction t(ctx->cnn);
        platform::db::exec(ctx->cnn,
                           QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre, Dias_Credito, "
                                          "Sincronizado) VALUES (1, 'Proveedor', 30, TRUE)"));
        for (int id = 1; id <= kRenglones; ++id)
            platform::db::exec(
                ctx->cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Costo, TipoProducto, Grabable, "
                    "Existencia, Inactivo, TasaCero) VALUES (:id, :nombre, 20, 7, 1, TRUE, 10, FALSE, "
                    "FALSE)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)}});
        t.commit();
    }
};

// The rows the purchases wrote, without their dates (the time of each run), for comparing two builds.
void volcar(platform::db::Connection& cnn, const QString& nombre) {
    VolcadoBench v(nombre);
    if (!v.activo())
        return;
    const char* const consultas[] = {
        "SELECT Id, Total, Tipo, Proveedor, Documento, Serie, UUID, TipoPago, Almacen, Usuario, Flete, "
        "OtrosGastos, Descuento, IVA, IVATot, Subtotal, IEPS FROM Tbl_App_SaldosCompras ORDER BY Id",
        "SELECT Id, Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Tipo, Saldo, Usuario, Corte, ExAct, "
        "CostoFactura FROM Tbl_App_KardexCompras ORDER BY Id",
        "SELECT Id, Producto, Costo, Compra, Proveedor FROM Tbl_App_HistorialCostos ORDER BY Id",
        "SELECT Id, Producto, Tipo, Valor, Usuario, Modulo FROM Tbl_Hist_PreciosyCostos ORDER BY Id",
        "SELECT Id, Precio1, Precio2, Precio3, Precio4, Precio5, Costo, Existencia, ExSincronizado FROM "
        "Tbl_App_Productos ORDER BY Id",
        "SELECT Id, Proveedor, Cantidad, Documento, Pagado, Saldo, Status, Compra FROM TblCtrl_CuentasxPagar "
        "ORDER BY Id"};
    for (const char* consulta : consultas) {
        v.linea(QString::fromLatin1(consulta));
        for (const QVariantList& fila : platform::db::rowValues(cnn, QString::fromLatin1(consulta))) {
            QStringList celdas;
            for (const QVariant& x : fila)
                celdas << VolcadoBench::texto(x);
            v.linea(celdas.join(u'|'));
        }
    }
}

void BM_GuardaCompra(benchmark::State& state, bool postgres) {
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    DialogosBench dialogos;
    dialogos.responderSi = true;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres);
    TGuardaCompra guarda(*tienda.ctx);
    int documento = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TCompra c;
        c.IVAConf = 16;
        c.Proveedor = 1;
        c.Credito = true;
        c.Documento = QString::number(++documento);
        c.Fecha = QDateTime::currentDateTime();
        for (int id = 1; id <= kRenglones; ++id) {
            TLineaCompra l;
            l.Codigo = id;
            l.Producto = QStringLiteral("Producto %1").arg(id);
            l.Cantidad = 3;
            l.CostoFactura = 5 + documento % 7;
            l.Datos.Gravable = true;
            l.Datos.Costo = 7;
            l.Precios = {23.2 + documento, 0, 0, 0, 0};
            c.Lineas.push_back(l);
        }
        c.CalcTot({});
        state.ResumeTiming();
        if (!guarda.Guardar(c)) {
            state.SkipWithError(dialogos.ultimo.toStdString().c_str());
            break;
        }
    }
    volcar(tienda.ctx->cnn,
           QStringLiteral("compras-%1").arg(QLatin1String(postgres ? "postgresql" : "sqlite")));
}
BENCHMARK_CAPTURE(BM_GuardaCompra, SQLite, false)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuardaCompra, PostgreSQL, true)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ImportarTextoCompra(benchmark::State& state, bool postgres) {
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    Tienda tienda(postgres);
    // Every product of the catalogue, by its Id, over and over; one line in three with its cost.
    const qint64 lineas = state.range(0);
    QByteArray texto;
    for (qint64 i = 0; i < lineas; ++i) {
        texto += QByteArray::number(1 + i % kRenglones) + "\t" + QByteArray::number(1 + i % 5);
        if (i % 3 == 0)
            texto += "\t" + QByteArray::number(4 + i % 7) + ".25";
        texto += "\n";
    }
    for (auto _ : state) {
        TCompra c;
        c.IVAConf = 16;
        TCapturaCompra captura(*tienda.ctx, c);
        QBuffer archivo(&texto);
        archivo.open(QIODevice::ReadOnly);
        const TImportacionTexto r = ImportarTextoCompra(captura, archivo, [](const QString&) {});
        if (r.EstructuraErronea || r.Agregadas != lineas) {
            state.SkipWithError("no se agregaron todas las líneas");
            break;
        }
        benchmark::DoNotOptimize(c.Total);
    }
    state.counters["lineas"] = static_cast<double>(lineas);
}
BENCHMARK_CAPTURE(BM_ImportarTextoCompra, SQLite, false)
    ->Arg(4000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportarTextoCompra, PostgreSQL, true)
    ->Arg(4000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// An income invoice of about `megas` MB, every concept's description padded with blanks.
QByteArray facturaGrande(int megas) {
    const QByteArray concepto = "<cfdi:Concepto NoIdentificacion=\"PROV-1\" Cantidad=\"1.000000\" "
                                "ValorUnitario=\"10.500000\" Descripcion=\"Caja" +
                                QByteArray(200, ' ') + "de clavos\"/>\n";
    QByteArray f = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cfdi:Comprobante "
                   "xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" Version=\"4.0\" TipoDeComprobante=\"I\">"
                   "<cfdi:Conceptos>\n";
    f.reserve(qsizetype(megas) * 1024 * 1024 + 1024);
    while (f.size() < qsizetype(megas) * 1024 * 1024)
        f += concepto;
    return f + "</cfdi:Conceptos></cfdi:Comprobante>\n";
}

void BM_LeerXMLGrande(benchmark::State& state) {
    const QByteArray f = facturaGrande(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TLecturaXML r = LeerConceptosXML(f);
        if (!r) {
            state.SkipWithError(r.Error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(r.Conceptos.size());
    }
    state.SetBytesProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_LeerXMLGrande)->Arg(8)->Arg(24)->Arg(48)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
