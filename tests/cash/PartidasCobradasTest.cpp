// A charged line rewritten after the sale (a credit discount, a return, a discount line given
// back) keeps the taxes the counter charged, and its note and credit follow its lines.
#include "VentasPrueba.h"

#include "cash/Apartados.h"
#include "cash/Cancelaciones.h"
#include "cash/Credito.h"
#include "platform/core/Clock.h"
#include "products/Producto.h"
#include "sales/Apartado.h"
#include "sales/Cobro.h"
#include "sales/Ticket.h"
#include "shell/Redondeo.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

using M = TMetodoPago;

const QString kMartillo = QStringLiteral("1"), kCerveza = QStringLiteral("2"), kPapas = QStringLiteral("3"),
              kNoche = QStringLiteral("4"), kCaja = QStringLiteral("5"), kGasolina = QStringLiteral("6"),
              kDescuento = QStringLiteral("00");

class PartidasCobradas : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        ctx->ConfIVA = 16;
        producto(1);
        producto(2, {{QStringLiteral("IEPS"), 26.5}});
        producto(3, {{QStringLiteral("IEPS"), 8}});
        producto(4, {{QStringLiteral("ISH"), 3}});
        producto(5);
        producto(6, {{QStringLiteral("IEPS"), 6.4555}, {QStringLiteral("TipoIEPS"), 1}});
        prueba::insertarCliente(
            ctx->cnn, 7, {{QStringLiteral("Credito"), true}, {QStringLiteral("LimiteCredito"), 100000}});
        insertar(QStringLiteral("Tbl_App_Descuentos"),
                 {{QStringLiteral("Id"), 3},
                  {QStringLiteral("Nombre"), QStringLiteral("Pronto pago")},
                  {QStringLiteral("Descuento"), 10}});
        insertar(QStringLiteral("Tbl_App_Descuentos"), {{QStringLiteral("Id"), 4},
                                                        {QStringLiteral("Nombre"), QStringLiteral("Ninguno")},
                                                        {QStringLiteral("Descuento"), 0}});
    }

    // The ticket of `renglones` as the sales screen prices it, for customer 7.
    TTicket ticket(const std::vector<TLineaTicket>& renglones) {
        TTicket t;
        t.IVAConf = 16;
        for (const TLineaTicket& r : renglones) {
            auto p = std::make_shared<TProducto>(*ctx);
            EXPECT_TRUE(p->SelProductoParaVenta(r.Clave, QVT_Id)) << r.Clave.toStdString();
            TLineaTicket l = r;
            l.Partida = PartidaMostrador(*p, r.Cantidad, r.PrecioBruto, 16, r.Descuento, r.Importe);
            t.Agregar(l, p);
        }
        t.Cliente.Id = 7;
        t.Cliente.Elegido = true;
        return t;
    }
    // A credit sale of `renglones` as the sales screen prices and saves it; its note.
    int venderACredito(const std::vector<TLineaTicket>& renglones) {
        TDatosVenta v;
        v.Ticket = ticket(renglones);
        v.Iva = 16;
        const double cobrado = RedondeaMoneda(v.Ticket.Total);
        v.Cobro.Total = v.Cobro.totalconintereses = cobrado;
        v.Cobro.pagos = {{M::QVNoIdentificado, 0}};
        v.Cobro.cambio = -cobrado;
        v.Cobro.credito = true;
        const auto g = guardar(v);
        EXPECT_TRUE(g) << dialogos.lastMessage().toStdString();
        return g ? g->Nota : 0;
    }
    int credito(int nota) {
        return static_cast<int>(numero(QStringLiteral("SELECT Id FROM Tbl_App_Credito WHERE Documento = :n"),
                                       {{QStringLiteral("n"), nota}}));
    }
    int linea(int nota, const QString& codigo) {
        return static_cast<int>(numero(
            QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Saldo = :n AND Codigo = :c"),
            {{QStringLiteral("n"), nota}, {QStringLiteral("c"), codigo == kDescuento ? 0 : codigo.toInt()}}));
    }
    // "total|cantidad del crédito|saldo" of a note.
    QString cobrado(int nota) {
        const auto c =
            filas(QStringLiteral("SELECT Cantidad, Saldo FROM Tbl_App_Credito WHERE Documento = :n"),
                  {{QStringLiteral("n"), nota}});
        EXPECT_EQ(c.size(), 1u);
        return FormatoMoneda(cabecera(nota).value(QStringLiteral("Total")).toDouble()) + u'|' +
               (c.empty() ? QString()
                          : FormatoMoneda(c[0].value(0).toDouble()) + u'|' +
                                FormatoMoneda(c[0].value(1).toDouble()));
    }
    // "base|IVA|IEPS|ISH|importe" of a line, to the centavo.
    QString importes(int renglon) {
        const auto l =
            filas(QStringLiteral("SELECT SubTotalIVA, TotalIVA, TotalIEPS, TotalISH, Subtotal FROM "
                                 "Tbl_App_Kardex WHERE Id = :id"),
                  {{QStringLiteral("id"), renglon}});
        if (l.empty())
            return QStringLiteral("sin renglón");
        QStringList t;
        for (int i = 0; i < 5; ++i)
            t << FormatoMoneda(l[0].value(i).toDouble());
        return t.join(u'|');
    }
    // Every line charges its base plus its taxes, and the note's header holds its lines' sums.
    void cuadra(int nota) {
        SCOPED_TRACE(nota);
        double sumas[5] = {};
        for (const QSqlRecord& l :
             filas(QStringLiteral(
                       "SELECT SubTotalIVA, TotalIVA, TotalIEPS, TotalISH, Subtotal FROM Tbl_App_Kardex "
                       "WHERE Saldo = :n"),
                   {{QStringLiteral("n"), nota}})) {
            for (int i = 0; i < 5; ++i)
                sumas[i] += l.value(i).toDouble();
            // A quota per unit is declared to six places; everything else to the centavo.
            for (int i : {0, 1, 3})
                EXPECT_DOUBLE_EQ(l.value(i).toDouble(), RedondeaMoneda(l.value(i).toDouble()))
                    << "column " << i;
            EXPECT_DOUBLE_EQ(RedondeaMoneda(l.value(0).toDouble() + l.value(1).toDouble() +
                                            l.value(2).toDouble() + l.value(3).toDouble()),
                             RedondeaMoneda(l.value(4).toDouble()));
        }
        const QSqlRecord h = cabecera(nota);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("SubTotal")).toDouble(), RedondeaMoneda(sumas[0]));
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TotalIVA")).toDouble(), RedondeaMoneda(sumas[1]));
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TotalIEPS")).toDouble(), RedondeaMoneda(sumas[2]));
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TotalISH")).toDouble(), RedondeaMoneda(sumas[3]));
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Total")).toDouble(), RedondeaMoneda(sumas[4]));
    }
};

// A prompt-payment discount takes its percent of what the note charged, whatever the lines' taxes,
// and "Ninguno" takes nothing.
TEST_P(PartidasCobradas, ElDescuentoDelCreditoTomaSuPorcentajeDeLoCobrado) {
    const struct {
        const char* nombre;
        std::vector<TLineaTicket> renglones;
        int descuento;
        const char* antes;    // total|credit|balance
        const char* despues;  // the same after the discount
        QString linea;        // the line checked
        const char* importes; // its base|IVA|IEPS|ISH|amount after the discount
    } casos[] = {
        {"beer, chips and a hammer at 10 %",
         {renglon(kCerveza, 6, 28), renglon(kPapas, 4, 21), renglon(kMartillo, 1, 100)},
         3,
         "467.78|467.78|467.78",
         "421.00|421.00|421.00",
         kCerveza,
         "151.21|30.60|40.07|0.00|221.88"},
        {"a night and a box at 10 %",
         {renglon(kNoche, 1, 1500), renglon(kCaja, 1, 50)},
         3,
         "1850.20|1850.20|1850.20",
         "1665.18|1665.18|1665.18",
         kNoche,
         "1350.00|222.48|0.00|40.50|1612.98"},
        {"petrol at 10 %",
         {renglon(kGasolina, 2, 23), renglon(kMartillo, 1, 100)},
         3,
         "184.33|184.33|184.33",
         "165.89|165.89|165.89",
         kGasolina,
         "40.10|8.48|12.91|0.00|61.49"},
        {"\"Ninguno\" on lodging, beer and petrol",
         {renglon(kNoche, 1, 150), renglon(kCerveza, 2, 28), renglon(kGasolina, 2, 23)},
         4,
         "329.73|329.73|329.73",
         "329.73|329.73|329.73",
         kGasolina,
         "45.99|9.43|12.91|0.00|68.33"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int nota = venderACredito(c.renglones);
        EXPECT_EQ(cobrado(nota).toStdString(), c.antes);
        const QString antes = importes(linea(nota, c.linea));
        TCredito(*ctx).Descuento(credito(nota), c.descuento);
        EXPECT_EQ(cobrado(nota).toStdString(), c.despues);
        EXPECT_EQ(importes(linea(nota, c.linea)).toStdString(), c.importes)
            << "before: " << antes.toStdString();
        cuadra(nota);
    }
}

// Part of a line given back leaves the rest charged with the line's own taxes: a quota per unit
// stays a quota, the IVA is taken on base, IEPS and ISH, each to the centavo; the credit drops with
// the note.
TEST_P(PartidasCobradas, UnaDevolucionParcialDejaElRestoConLosImpuestosDelMostrador) {
    const struct {
        const char* nombre;
        TLineaTicket renglon;
        double devuelto;
        const char* queda;   // base|IVA|IEPS|ISH|amount of what is left
        const char* despues; // total|credit|balance
    } casos[] = {
        {"petrol, 1 l of 2", renglon(kGasolina, 2, 23), 1, "22.99|4.71|6.46|0.00|34.16",
         "150.16|150.16|150.16"},
        {"lodging, 1 night of 2", renglon(kNoche, 2, 1500), 1, "1500.00|247.20|0.00|45.00|1792.20",
         "1908.20|1908.20|1908.20"},
        {"beer, 2 of 6", renglon(kCerveza, 6, 28), 2, "112.01|22.67|29.68|0.00|164.36",
         "280.36|280.36|280.36"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int nota = venderACredito({c.renglon, renglon(kMartillo, 1, 100)});
        const int id = linea(nota, c.renglon.Clave);
        dialogos.queueYes();
        ASSERT_TRUE(TCancelaciones(*ctx).DevolverProducto(id, c.devuelto))
            << dialogos.lastMessage().toStdString();
        EXPECT_EQ(importes(id).toStdString(), c.queda);
        EXPECT_EQ(cobrado(nota).toStdString(), c.despues);
        cuadra(nota);
    }
}

// A later discount charges the petrol left by a return again from its quota, not from a rate.
TEST_P(PartidasCobradas, UnDescuentoDespuesDeUnaDevolucionParteDeLaCuota) {
    const int nota = venderACredito({renglon(kGasolina, 2, 23), renglon(kMartillo, 1, 100)});
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).DevolverProducto(linea(nota, kGasolina), 1));
    EXPECT_EQ(cobrado(nota).toStdString(), "150.16|150.16|150.16");
    TCredito(*ctx).Descuento(credito(nota), 3);
    // 10 % of 34.16 and of 116.00.
    EXPECT_EQ(importes(linea(nota, kGasolina)).toStdString(), "20.04|4.24|6.46|0.00|30.74");
    EXPECT_EQ(cobrado(nota).toStdString(), "135.14|135.14|135.14");
    cuadra(nota);
}

// A line sold by amount keeps its amount less the discount, and given back whole it takes that
// amount off the credit, not its price times its quantity.
TEST_P(PartidasCobradas, UnaLineaVendidaPorImporteConservaSuImporte) {
    TLineaTicket pesada = renglon(kCaja, 0.25, 172.41);
    pesada.Importe = 50.10;
    const int nota = venderACredito({pesada, renglon(kMartillo, 1, 100)});
    EXPECT_EQ(cobrado(nota).toStdString(), "166.10|166.10|166.10");
    TCredito(*ctx).Descuento(credito(nota), 3);
    EXPECT_EQ(importes(linea(nota, kCaja)).toStdString(), "38.87|6.22|0.00|0.00|45.09");
    EXPECT_EQ(cobrado(nota).toStdString(), "149.49|149.49|149.49");
    dialogos.queueYes();
    const auto d = TCancelaciones(*ctx).DevolverProducto(linea(nota, kCaja), 0.25);
    ASSERT_TRUE(d) << dialogos.lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(d->Importe, 45.09);
    EXPECT_EQ(cobrado(nota).toStdString(), "104.40|104.40|104.40");
    cuadra(nota);
}

// A discount line given back raises the note, and the credit with it.
TEST_P(PartidasCobradas, DevolverUnRenglonDeDescuentoSubeElCredito) {
    const int nota = venderACredito({renglon(kMartillo, 2, 125), renglon(kDescuento, 1, -10)});
    EXPECT_EQ(cobrado(nota).toStdString(), "278.40|278.40|278.40");
    dialogos.queueYes();
    const auto d = TCancelaciones(*ctx).DevolverProducto(linea(nota, kDescuento), 1);
    ASSERT_TRUE(d) << dialogos.lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(d->Importe, -11.60);
    EXPECT_EQ(cobrado(nota).toStdString(), "290.00|290.00|290.00");
    cuadra(nota);

    // On a note already paid, the customer owes the difference again.
    const int pagada = venderACredito({renglon(kMartillo, 2, 125), renglon(kDescuento, 1, -10)});
    TDatosPagoCredito pago;
    pago.Cantidad = 278.40;
    pago.Fecha = platform::Clock::now().addSecs(-60);
    TCredito(*ctx).PagarNota(pago, credito(pagada));
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaciones(*ctx).DevolverProducto(linea(pagada, kDescuento), 1));
    EXPECT_EQ(cobrado(pagada).toStdString(), "290.00|290.00|11.60");
    const auto c = filas(QStringLiteral("SELECT Pagado, Status FROM Tbl_App_Credito WHERE Documento = :n"),
                         {{QStringLiteral("n"), pagada}});
    ASSERT_EQ(c.size(), 1u);
    EXPECT_FALSE(c[0].value(0).toBool());
    EXPECT_EQ(c[0].value(1).toString(), QStringLiteral("Nota Parcialmente Pagada, Adeudo: $11.60"));
}

// A layaway settled becomes a note whose lines are the layaway's, a discount line with its negative
// taxes, and whose sums are its lines'.
TEST_P(PartidasCobradas, LaLiquidacionDeUnApartadoSumaSusLineas) {
    TDatosApartado d;
    d.Ticket = ticket({renglon(kCerveza, 6, 28), renglon(kNoche, 1, 150), renglon(kDescuento, 1, -10)});
    d.Cobro.pagos = {{M::QVEfectivo, 100}};
    const auto a = TApartado(*ctx).Guardar(d);
    ASSERT_TRUE(a) << dialogos.lastMessage().toStdString();
    const auto l = TApartados(*ctx).PagarTotalmente(a->Id, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(l) << dialogos.lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(cabecera(l->Nota).value(QStringLiteral("Total")).toDouble(), 414.16);
    EXPECT_EQ(importes(linea(l->Nota, kDescuento)).toStdString(), "-10.00|-1.60|0.00|0.00|-11.60");
    cuadra(l->Nota);
}

QUVO_MOTORES(PartidasCobradas);

} // namespace
