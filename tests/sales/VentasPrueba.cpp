/*
 * Builds sales in memory, saves them through TGuardaVenta and reads the results back from the
 * database. SetUp fills acciones with hooks that append to llamadas, so a test can check which
 * follow-up steps ran and in what order. A typical test creates products, joins lines from renglon
 * into a venta, passes it to guardar and then inspects the rows with cabecera, filas or numero.
 */
#include "VentasPrueba.h"

#include "shell/Redondeo.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace prueba {

void VentasPrueba::SetUp() {
    PruebaBase::SetUp();
    ctx->ConfUsuario = 1;
    ctx->ConfTipoCambio = 18;
    ctx->ConfLimiteEfectivo = 0;
    // The inner lambda keeps only the pointer to the name, which stays valid because the callers
    // pass string literals.
    const auto registrar = [this](const char* nombre) {
        return [this, nombre](const TVentaGuardada&) { llamadas << QString::fromLatin1(nombre); };
    };
    acciones.AlGuardar = registrar("AlGuardar");
    acciones.CapturaDatosExtras = registrar("CapturaDatosExtras");
    acciones.AbrirFacturacion = registrar("AbrirFacturacion");
    acciones.ImprimirTicket = registrar("ImprimirTicket");
    acciones.RefrescarFinanzas = [this] { llamadas << QStringLiteral("RefrescarFinanzas"); };
    acciones.AbrirCajon = [this] { llamadas << QStringLiteral("AbrirCajon"); };
    acciones.ReiniciarVentas = [this] { llamadas << QStringLiteral("ReiniciarVentas"); };
    // Top-ups are answered by the test through Tbl_Rec_Respuestas rows.
    acciones.AplicaRecargasServicios = [this](int m) { llamadas << QStringLiteral("Recarga %1").arg(m); };
}

// campos is merged over the defaults, so passing only Precio1 = 20 still leaves a stock of 100 and
// a cost of 6.
void VentasPrueba::producto(int id, const QVariantMap& campos) {
    insertarProducto(ctx->cnn, id,
                     con({{QStringLiteral("Existencia"), 100},
                          {QStringLiteral("Precio1"), 10},
                          {QStringLiteral("Costo"), 6}},
                         campos));
}

TLineaTicket VentasPrueba::renglon(const QString& codigo, double cantidad, double precio, double descuento,
                                   int movimiento) {
    TLineaTicket r;
    r.Cantidad = cantidad;
    r.Nombre = QStringLiteral("Renglón ") + codigo;
    r.PrecioBruto = precio;
    r.Clave = codigo;
    r.Descuento = descuento;
    r.Movimiento = movimiento;
    return r;
}

// The total is taken as given, not added up from the lines, so the caller must keep both
// consistent. Only the cash payment is rounded; the two totals keep the exact value.
TDatosVenta VentasPrueba::venta(const std::vector<TLineaTicket>& renglones, double total) {
    TDatosVenta v;
    for (const TLineaTicket& r : renglones)
        v.Ticket.Agregar(r);
    v.Ticket.Total = v.Cobro.totalconintereses = total;
    v.Cobro.pagos = {{TMetodoPago::QVEfectivo, RedondeaMoneda(total)}};
    return v;
}

// Each call uses a new TGuardaVenta, but llamadas and esperas keep growing across calls. Pauses
// are recorded instead of slept, and alEsperar lets a test change data in the middle of a save.
// AlMarcar is replaced only when the test supplied one.
std::optional<TVentaGuardada> VentasPrueba::guardar(const TDatosVenta& v) {
    TGuardaVenta g(*ctx, acciones);
    g.Esperar = [this](int ms) {
        esperas << ms;
        if (alEsperar)
            alEsperar(ms);
    };
    if (alMarcar)
        g.AlMarcar = alMarcar;
    return g.GuardaVenta(v);
}

QSqlRecord VentasPrueba::cabecera(int nota) {
    const auto r = first(ctx->cnn, QStringLiteral("SELECT * FROM Tbl_App_Saldos WHERE Id = :id"),
                         {{QStringLiteral("id"), nota}});
    // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value; a
    // missing note yields an empty record and the test goes on.
    EXPECT_TRUE(r.has_value()) << "no existe la nota " << nota;
    return r.value_or(QSqlRecord());
}

std::vector<QSqlRecord> VentasPrueba::filas(const QString& sql, const Params& p) {
    std::vector<QSqlRecord> v;
    QSqlQuery q = exec(ctx->cnn, sql, p);
    while (q.next())
        v.push_back(q.record());
    return v;
}

// A NULL converts to 0, so this cannot tell it from a stored zero.
double VentasPrueba::numero(const QString& sql, const Params& p) {
    return scalar(ctx->cnn, sql, p).toDouble();
}

double VentasPrueba::existencia(int producto) {
    return numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id"),
                  {{QStringLiteral("id"), producto}});
}

// Reads the counter without advancing it.
int VentasPrueba::siguienteNota() {
    return static_cast<int>(numero(QStringLiteral("SELECT Notas FROM Tbl_App_Consecutivos")));
}

// Accepts a date delivered either as a QDateTime or as ISO text; text that does not parse gives an
// invalid QDateTime.
QDateTime comoFecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

} // namespace prueba
