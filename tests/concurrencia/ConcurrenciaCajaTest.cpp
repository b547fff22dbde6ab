// Money documents written by several tills at once, each a process of its own on the test's
// installation: what one till decides on, another must not change under it.
#include "VentasPrueba.h"

#include "cash/CorteDeCaja.h"
#include "support/ProcesoPrueba.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// What a till process wrote: the numbers it saved, its refusals, each closed cut's cash and
// sales, and the cuts not closed with the cash of the last one.
struct Salida {
    QList<int> ok, no;
    QStringList avisos;
    QList<std::pair<double, int>> cortes;
    int sinCerrar = 0;
    double ultimoSinCerrar = 0;
};

class ConcurrenciaCaja : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        prueba::insertarCliente(
            ctx->cnn, 7, {{QStringLiteral("Credito"), true}, {QStringLiteral("LimiteCredito"), 100000}});
    }

    prueba::ProcesoPrueba iniciar(const QStringList& accion, int usuario = 1) {
        return {QUVO_CAJA_PROCESO, *instalacion, QStringList{QString::number(usuario)} + accion};
    }

    // Files the lines a till wrote.
    static Salida leer(const QStringList& lineas) {
        Salida s;
        for (const QString& linea : lineas) {
            if (linea.startsWith(QLatin1String("ok ")))
                s.ok << linea.mid(3).toInt();
            else if (linea.startsWith(QLatin1String("no ")))
                s.no << linea.mid(3).toInt();
            else if (linea.startsWith(QLatin1String("aviso ")))
                s.avisos << linea.mid(6);
            else if (linea.startsWith(QLatin1String("corte "))) {
                const QStringList c = linea.split(QLatin1Char(' '));
                s.cortes.append({c[1].toDouble(), c[2].toInt()});
            } else if (linea.startsWith(QLatin1String("sin cerrar "))) {
                ++s.sinCerrar;
                s.ultimoSinCerrar = linea.mid(11).toDouble();
            } else if (!linea.isEmpty() && linea != QLatin1String("listo"))
                ADD_FAILURE() << linea.toStdString();
        }
        return s;
    }

    static Salida terminar(prueba::ProcesoPrueba& p) { return leer(p.terminar()); }

    // Runs the same action in two processes at once.
    std::pair<Salida, Salida> dosCajas(const QStringList& a, const QStringList& b) {
        prueba::ProcesoPrueba pa = iniciar(a), pb = iniciar(b, 2);
        Salida sa = terminar(pa);
        return {sa, terminar(pb)};
    }

    // Two tills that each start document 1, 2… `n` when both are ready for it.
    std::pair<Salida, Salida> aLaPar(const QString& accion, int n) {
        std::vector<prueba::ProcesoPrueba> p;
        for (int i = 0; i < 2; ++i)
            p.push_back(iniciar({accion, QString::number(n)}, i + 1));
        prueba::aLaPar(p, n);
        Salida a = terminar(p[0]);
        return {a, terminar(p[1])};
    }

    // Reads what the till writes until it wrote `n` lines starting with any of `inicios`.
    static void hasta(prueba::ProcesoPrueba& p, qsizetype n, std::initializer_list<const char*> inicios) {
        const auto cuenta = [&] {
            qsizetype c = 0;
            for (const char* i : inicios)
                c += p.resto(QLatin1String(i)).size();
            return c;
        };
        p.esperar([&] { return cuenta() >= n; });
        EXPECT_EQ(cuenta(), n);
    }

    double acumulado() {
        return numero(
            QStringLiteral("SELECT COALESCE(SUM(CantidadAcumulada), 0) FROM Tbl_Tmp_EfectivoAcumulado "
                           "WHERE Usuario = 1"));
    }
    double efectivoVendido() {
        return numero(
            QStringLiteral("SELECT COALESCE(SUM(EfectivoPagado), 0) FROM Tbl_App_Saldos WHERE Usuario = 1"));
    }

    void notaCredito(int id, double cantidad) {
        const QDateTime hace = QDateTime::currentDateTime().addDays(-10);
        insertar(QStringLiteral("Tbl_App_Credito"), {{QStringLiteral("Id"), id},
                                                     {QStringLiteral("Cliente"), 7},
                                                     {QStringLiteral("Cantidad"), cantidad},
                                                     {QStringLiteral("Documento"), 100 + id},
                                                     {QStringLiteral("Fecha"), hace},
                                                     {QStringLiteral("FechaVencimiento"), hace.addDays(id)},
                                                     {QStringLiteral("Saldo"), cantidad},
                                                     {QStringLiteral("Pagado"), false},
                                                     {QStringLiteral("Status"), QStringLiteral("Sin Pago")},
                                                     {QStringLiteral("Usuario"), 1},
                                                     {QStringLiteral("Corte"), false}});
    }

    // Every note's balance is its amount less its payments, never below zero, and it is paid
    // exactly when nothing is left; the receipts add up to what the notes lost.
    void notasCuadran(int notas) {
        for (const QSqlRecord& n : filas(QStringLiteral(
                 "SELECT C.Id, C.Cantidad, C.Saldo, C.Pagado, (SELECT COALESCE(SUM(K.Cantidad), 0) FROM "
                 "Tbl_App_KardexCredito K WHERE K.Credito = C.Id) FROM Tbl_App_Credito C ORDER BY C.Id"))) {
            const double cantidad = n.value(1).toDouble(), saldo = n.value(2).toDouble();
            SCOPED_TRACE(testing::Message() << "nota " << n.value(0).toInt());
            EXPECT_NEAR(saldo, cantidad - n.value(4).toDouble(), 0.001);
            EXPECT_GE(saldo, 0);
            EXPECT_EQ(n.value(3).toBool(), saldo < 0.005);
        }
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Credito")), notas);
        EXPECT_NEAR(numero(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_SaldosCredito")),
                    numero(QStringLiteral("SELECT SUM(Cantidad - Saldo) FROM Tbl_App_Credito")), 0.001);
        EXPECT_NEAR(numero(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexCredito")),
                    numero(QStringLiteral("SELECT SUM(Cantidad - Saldo) FROM Tbl_App_Credito")), 0.001);
    }
};

TEST_P(ConcurrenciaCaja, PagosACreditoDeUnClienteDesdeDosCajas) {
    // 3,000 owed; about 4,100 offered, so the last payments are refused for going over.
    constexpr int kNotas = 12;
    for (int id = 1; id <= kNotas; ++id)
        notaCredito(id, 250);
    const auto [a, b] = dosCajas({QStringLiteral("abonos"), QStringLiteral("200"), QStringLiteral("11")},
                                 {QStringLiteral("abonos"), QStringLiteral("200"), QStringLiteral("23")});
    EXPECT_EQ(a.ok.size() + a.avisos.size(), 200);
    EXPECT_EQ(b.ok.size() + b.avisos.size(), 200);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")),
              a.ok.size() + b.ok.size());
    EXPECT_FALSE(a.avisos.isEmpty() && b.avisos.isEmpty()) << "the payments went over the debt";
    notasCuadran(kNotas);
    // The customer's balance is what was lent less every receipt.
    EXPECT_NEAR(
        numero(QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM Tbl_App_Credito WHERE Cliente = 7")),
        kNotas * 250 - numero(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_SaldosCredito")), 0.001);
}

TEST_P(ConcurrenciaCaja, LaMismaNotaPagadaDesdeDosCajasSePagaUnaVez) {
    constexpr int kNotas = 30;
    for (int id = 1; id <= kNotas; ++id)
        notaCredito(id, 10 * id);
    // Both tills pay the whole of every note, in the same order.
    const auto [a, b] = aLaPar(QStringLiteral("notas"), kNotas);
    EXPECT_EQ(a.ok.size() + b.ok.size(), kNotas);
    EXPECT_EQ(a.avisos.size() + b.avisos.size(), kNotas);
    for (const QString& aviso : a.avisos + b.avisos)
        EXPECT_EQ(aviso.toStdString(), "La nota ya fue pagada desde otra caja, por favor actualiza la lista");
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito")), kNotas);
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Credito WHERE Pagado = TRUE AND Saldo = 0")),
        kNotas);
    notasCuadran(kNotas);
}

// One till returns a line of a credit sale while another pays its note: the return asked its
// question on the balance it read, and the payment comes in before the answer (odd notes) or
// after the return is written (even ones). The note never goes below zero nor is paid beyond.
TEST_P(ConcurrenciaCaja, DevolucionYPagoDeUnaNotaACreditoDesdeDosCajas) {
    constexpr int kNotas = 16;
    producto(1, {{QStringLiteral("Existencia"), 1000.0}});
    producto(2, {{QStringLiteral("Existencia"), 1000.0}});
    for (int i = 0; i < kNotas; ++i) {
        // 3 of product 1 at 10 and 2 of product 2 at 20, all on credit.
        TDatosVenta v = venta({renglon(QStringLiteral("1"), 3, 10), renglon(QStringLiteral("2"), 2, 20)}, 70);
        v.Cobro.pagos = {{TMetodoPago::QVNoIdentificado, 0}};
        v.Cobro.cambio = -70;
        v.Cobro.credito = true;
        v.Ticket.Cliente.Id = 7;
        v.Ticket.Cliente.Elegido = true;
        ASSERT_TRUE(guardar(v)) << dialogos.lastMessage().toStdString();
    }
    ASSERT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Credito WHERE Id BETWEEN 1 AND :n"),
                     {{QStringLiteral("n"), kNotas}}),
              kNotas);

    prueba::ProcesoPrueba pago = iniciar({QStringLiteral("notas"), QString::number(kNotas)});
    prueba::ProcesoPrueba devolucion = iniciar({QStringLiteral("devoluciones"), QString::number(kNotas)}, 2);
    for (int k = 1; k <= kNotas; ++k) {
        SCOPED_TRACE(testing::Message() << "nota " << k);
        // The return has checked the balance and waits on its question; the payment is ready.
        hasta(devolucion, k, {"listo"});
        hasta(pago, k, {"listo"});
        const bool pagoPrimero = k % 2 == 1;
        const auto pagar = [&] {
            pago.enviar();
            hasta(pago, k, {"ok ", "aviso "});
        };
        const auto devolver = [&] {
            devolucion.enviar();
            hasta(devolucion, k, {"ok ", "no "});
        };
        if (pagoPrimero) {
            pagar();
            devolver();
        } else {
            devolver();
            pagar();
        }
    }
    const Salida sp = terminar(pago);
    const Salida sd = terminar(devolucion);

    // Every note was paid; a return came in only before its note's payment.
    EXPECT_EQ(sp.ok.size(), kNotas);
    EXPECT_TRUE(sp.avisos.isEmpty()) << sp.avisos.join(u'\n').toStdString();
    QList<int> pares, nones;
    for (int k = 1; k <= kNotas; ++k)
        (k % 2 == 0 ? pares : nones) << k;
    EXPECT_EQ(sd.ok, pares);
    EXPECT_EQ(sd.no, nones);
    EXPECT_EQ(
        sd.avisos,
        QStringList(kNotas / 2, QStringLiteral("El total de la devolución, excede el saldo del crédito, y no "
                                               "es posible hacer la devolución")));
    notasCuadran(kNotas);
    for (const QSqlRecord& n : filas(QStringLiteral("SELECT C.Id, C.Cantidad, C.Saldo, C.Pagado, S.Total "
                                                    "FROM Tbl_App_Credito C JOIN Tbl_App_Saldos S "
                                                    "ON S.Id = C.Documento ORDER BY C.Id"))) {
        SCOPED_TRACE(testing::Message() << "nota " << n.value(0).toInt());
        const double debe = n.value(0).toInt() % 2 == 0 ? 60 : 70;
        EXPECT_NEAR(n.value(1).toDouble(), debe, 0.001);
        EXPECT_NEAR(n.value(2).toDouble(), 0, 0.001);
        EXPECT_TRUE(n.value(3).toBool());
        EXPECT_NEAR(n.value(4).toDouble(), debe, 0.001);
    }
    EXPECT_DOUBLE_EQ(existencia(1), 1000 - 3 * kNotas + kNotas / 2);
}

TEST_P(ConcurrenciaCaja, DosLiquidacionesDeUnApartadoDejanUnaVenta) {
    constexpr int kApartados = 30;
    for (int id = 1; id <= kApartados; ++id) {
        insertar(QStringLiteral("Tbl_App_SaldosApartados"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Tipo"), QStringLiteral("Apartado")},
                  {QStringLiteral("Fecha"), QDateTime::currentDateTime()},
                  {QStringLiteral("Total"), 100.0},
                  {QStringLiteral("Abonado"), 10.0},
                  {QStringLiteral("Efectivo"), 10.0},
                  {QStringLiteral("Cambio"), -90.0},
                  {QStringLiteral("Cliente"), 7},
                  {QStringLiteral("Almacen"), 0},
                  {QStringLiteral("Factura"), 0},
                  {QStringLiteral("Cancelado"), false}});
        insertar(QStringLiteral("Tbl_App_KardexApartados"),
                 {{QStringLiteral("Codigo"), 1},
                  {QStringLiteral("Nombre"), QStringLiteral("Producto 1")},
                  {QStringLiteral("Cantidad"), 1},
                  {QStringLiteral("Precio"), 100.0},
                  {QStringLiteral("Subtotal"), 100.0},
                  {QStringLiteral("Total"), 100.0},
                  {QStringLiteral("Saldo"), id},
                  {QStringLiteral("Tipo"), QStringLiteral("Apartado")}});
    }
    const auto [a, b] = aLaPar(QStringLiteral("apartados"), kApartados);
    EXPECT_EQ(a.ok.size() + b.ok.size(), kApartados);
    EXPECT_EQ(a.avisos.size() + b.avisos.size(), kApartados);
    for (const QString& aviso : a.avisos + b.avisos)
        EXPECT_TRUE(aviso.startsWith(QLatin1String("Este apartado ya fue liquidado con la nota")))
            << aviso.toStdString();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Apartado = TRUE")),
              kApartados);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex")), kApartados);
    // One settling payment of the 90 owed per layaway, and its sale is the one the layaway names.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosPagosApartados P JOIN "
                                    "Tbl_App_SaldosApartados A ON A.Id = P.Apartado AND A.Factura = P.Nota "
                                    "WHERE P.Total = 90")),
              kApartados);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosPagosApartados")), kApartados);
}

TEST_P(ConcurrenciaCaja, CortesMientrasSeVendeCuentanCadaVentaUnaVez) {
    producto(1, {{QStringLiteral("Existencia"), 100000.0}, {QStringLiteral("Grabable"), false}});
    const QString parar = instalacion->raiz() + QStringLiteral("/parar");
    // Cuts of every kind run while both tills sell and stop when the first is done; the second
    // sells on.
    prueba::ProcesoPrueba va = iniciar({QStringLiteral("ventas"), QStringLiteral("100")});
    prueba::ProcesoPrueba vb = iniciar({QStringLiteral("ventas"), QStringLiteral("250")});
    prueba::ProcesoPrueba cortes = iniciar({QStringLiteral("cortes"), parar});
    const Salida a = terminar(va);
    QFile(parar).open(QIODevice::WriteOnly);
    const Salida c = terminar(cortes);
    const Salida b = terminar(vb);
    ASSERT_EQ(a.ok.size() + b.ok.size(), 350);
    EXPECT_FALSE(c.cortes.isEmpty());
    EXPECT_EQ(c.sinCerrar, 2 * c.cortes.size());
    EXPECT_TRUE(c.avisos.isEmpty()) << c.avisos.join(u'\n').toStdString();

    // Each cut clears the cash limit of what it read; the last was a day cut, so what remains is
    // exactly the cash of the sales it did not count, however close to it they were saved.
    EXPECT_DOUBLE_EQ(acumulado(), efectivoVendido() - c.ultimoSinCerrar);

    // Only day cuts, which close nothing, while a till sells: the limit still clears.
    const QString pararDia = instalacion->raiz() + QStringLiteral("/parar-dia");
    prueba::ProcesoPrueba vd = iniciar({QStringLiteral("ventas"), QStringLiteral("50")});
    prueba::ProcesoPrueba dias = iniciar({QStringLiteral("cortesdia"), pararDia});
    ASSERT_EQ(terminar(vd).ok.size(), 50);
    QFile(pararDia).open(QIODevice::WriteOnly);
    const Salida d = terminar(dias);
    EXPECT_TRUE(d.cortes.isEmpty());
    EXPECT_GT(d.sinCerrar, 0);
    EXPECT_TRUE(d.avisos.isEmpty()) << d.avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(acumulado(), efectivoVendido() - d.ultimoSinCerrar);

    // With nothing sold meanwhile a day cut leaves it at zero, and so does the shift close.
    TCorteDeCaja corte(*ctx);
    TParametrosCorte p;
    p.Usuario = 1;
    p.Dia = QDate::currentDate();
    TResultadoCorte dia;
    ASSERT_TRUE(corte.ProcesarCorte(p, QDateTime::currentDateTime(), {}, &dia));
    EXPECT_DOUBLE_EQ(dia.Figuras.Efectivo, efectivoVendido());
    EXPECT_DOUBLE_EQ(acumulado(), 0);

    const double sinCortar = numero(
        QStringLiteral("SELECT COALESCE(SUM(EfectivoPagado), 0) FROM Tbl_App_Saldos WHERE Corte = FALSE"));
    p.PorTurno = true;
    const TResultadoCorte ultimo = corte.Calcular(p);
    corte.CerrarTurno(ultimo);
    EXPECT_DOUBLE_EQ(ultimo.Figuras.Efectivo, sinCortar);

    QList<std::pair<double, int>> todos = c.cortes;
    todos.append({ultimo.Figuras.Efectivo, int(ultimo.Contadas.at(QStringLiteral("Tbl_App_Saldos")).size())});
    int contadas = 0;
    double efectivo = 0;
    for (const auto& [cash, ventas] : todos) {
        // A cut closes exactly the sales whose cash it counted.
        EXPECT_DOUBLE_EQ(cash, 60.0 * ventas);
        contadas += ventas;
        efectivo += cash;
    }
    EXPECT_EQ(contadas, 400);
    EXPECT_DOUBLE_EQ(efectivo, 60.0 * 400);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Corte = FALSE")), 0);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT SUM(CantidadAcumulada) FROM Tbl_Tmp_EfectivoAcumulado")),
                     0);
}

QUVO_MOTORES(ConcurrenciaCaja);

} // namespace
