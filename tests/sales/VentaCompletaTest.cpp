// A whole sale at the counter: scanned, charged in the payment box, saved and its ticket printed.
#include "PantallaPrueba.h"
#include "PdfPrueba.h"

#include "platform/core/Clock.h"
#include "platform/report/ReportOutput.h"
#include "report/SalidaFalsa.h"
#include "sales/GuardaVenta.h"
#include "sales/LogVentas.h"
#include "sales/PanelCobro.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace platform::db;
using platform::report::PreparedReport;

namespace prueba {
namespace {

// The printer of the shop, switched off for the first `fallas` tickets.
class ImpresoraApagada final : public platform::report::ReportOutput {
public:
    explicit ImpresoraApagada(int fallas)
        : fallas_(fallas), previa_(platform::report::setReportOutput(this)) {}
    ~ImpresoraApagada() override { platform::report::setReportOutput(previa_); }
    void print(const PreparedReport& r, const QString&) override {
        if (fallas_-- > 0)
            throw platform::report::ReportError(QStringLiteral("impresora apagada"));
        impresos.push_back(r);
    }
    void preview(const PreparedReport&) override {}
    QStringList printerNames() const override { return {QStringLiteral("Ticket80")}; }
    std::vector<PreparedReport> impresos;

private:
    int fallas_;
    platform::report::ReportOutput* previa_;
};

class VentaCompleta : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        producto(751, {{QStringLiteral("Nombre"), QStringLiteral("Pan blanco")},
                       {QStringLiteral("Precio1"), 20.0}});
        producto(752, {{QStringLiteral("Nombre"), QStringLiteral("Huevo blanco")},
                       {QStringLiteral("Precio1"), 30.0}});
        sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 2"),
            {{QStringLiteral("v"), QStringLiteral("Abarrotes La Esperanza")}});
        // Tickets print once on the roll printer.
        p->ConfImpVenta = 1;
        p->ConfNImpVenta = QStringLiteral("Ticket80");
        p->ConfCImpVenta = 1;
        p->ConfHImpVenta = 1;
        p->resize(1280, 800);
    }

    // The three products scanned into a new sales window (after `antes`, a customer card):
    // 11.60 + 23.20 + 34.80 with IVA.
    TFrmVentas* ticket(const QString& antes = {}) {
        TFrmVentas* v = abrir();
        if (!antes.isEmpty())
            escanear(v, antes);
        for (const char* codigo : {"7501055300075", "751", "752"})
            escanear(v, QString::fromLatin1(codigo));
        EXPECT_EQ(v->RowCount(), 5);
        EXPECT_EQ(v->Label3->text(), QStringLiteral("$69.60"));
        return v;
    }
    // Enter in the empty code box opens the payment box.
    static void abrirCobro(TFrmVentas* v) {
        escanear(v, QString());
        ASSERT_TRUE(v->PagoVisible());
        EXPECT_FALSE(v->TxtCodigo->isEnabled());
    }
    // Types each amount followed by its medium's key, then Enter charges.
    static void pagar(TFrmVentas* v, const QStringList& pagos) {
        for (const QString& pago : pagos)
            QTest::keyClicks(v->caja->TxtCantidadCobro, pago);
        QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    }

    // The only offer in force on product 751, from yesterday: `descuento` off each `piezas` of it, or
    // off `general` pieces in all when that is not 0.
    void ofertaUnica(int id, double descuento, double general, double piezas) {
        const QDate hoy = platform::Clock::now().date();
        sql(QStringLiteral("DELETE FROM Tbl_App_KardexOfertas"));
        sql(QStringLiteral("DELETE FROM Tbl_App_SaldosOfertas"));
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_SaldosOfertas (Id, FechaInicio, FechaFinal, Descuento, Cantidad, "
                "Prioridad) VALUES (:id, :inicio, :final, :descuento, :general, 1)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("inicio"), QDateTime(hoy.addDays(-1), QTime(0, 0))},
             {QStringLiteral("final"), QDateTime(hoy.addDays(2), QTime(0, 0))},
             {QStringLiteral("descuento"), descuento},
             {QStringLiteral("general"), general}});
        sql(QStringLiteral("INSERT INTO Tbl_App_KardexOfertas (Saldo, Producto, Cantidad) VALUES (:id, 751, "
                           ":piezas)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("piezas"), piezas}});
    }
    int numero(const QString& consulta, const Params& params = {}) {
        return scalar(p->cnn, consulta, params).toInt();
    }
    int ventas() { return numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")); }
    double existencia(int producto) {
        return scalar(p->cnn, QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id"),
                      {{QStringLiteral("id"), producto}})
            .toDouble();
    }

    QTemporaryDir dir;
};

TEST_P(VentaCompleta, EscanearCobrarEnDosMediosGuardarEImprimir) {
    SalidaFalsa salida;
    TFrmVentas* v = ticket();
    abrirCobro(v);
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("60T"));
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("20E"));
    ASSERT_EQ(v->caja->LstPagos->topLevelItemCount(), 2);
    const QString archivo = carpetaSalida() + QStringLiteral("/venta-cobro-") +
                            QString::fromStdString(nombreMotor({GetParam(), 0})) + QStringLiteral(".png");
    ASSERT_TRUE(v->grab().save(archivo)) << archivo.toStdString();
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);

    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
    ASSERT_EQ(ventas(), 1);
    const auto h = first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_Saldos"));
    ASSERT_TRUE(h);
    const int nota = h->value(QStringLiteral("Id")).toInt();
    EXPECT_DOUBLE_EQ(h->value(QStringLiteral("Total")).toDouble(), 69.6);
    EXPECT_DOUBLE_EQ(h->value(QStringLiteral("Tarjeta")).toDouble(), 60);
    EXPECT_DOUBLE_EQ(h->value(QStringLiteral("Efectivo")).toDouble(), 20);
    EXPECT_NEAR(h->value(QStringLiteral("EfectivoPagado")).toDouble(), 9.6, 1e-9);
    EXPECT_NEAR(h->value(QStringLiteral("Cambio")).toDouble(), 10.4, 1e-9);
    EXPECT_EQ(h->value(QStringLiteral("MetodoPago")).toString(),
              QStringLiteral("28-Tarjeta de Débito,01-Efectivo"));
    QSqlQuery l = exec(
        p->cnn, QStringLiteral("SELECT Codigo, Cantidad FROM Tbl_App_Kardex WHERE Saldo = :n ORDER BY Id"),
        {{QStringLiteral("n"), nota}});
    QList<std::pair<int, double>> lineas;
    while (l.next())
        lineas.push_back({l.value(0).toInt(), l.value(1).toDouble()});
    EXPECT_EQ(lineas, (QList<std::pair<int, double>>{{750, 1}, {751, 1}, {752, 1}}));
    for (int codigo : {750, 751, 752})
        EXPECT_DOUBLE_EQ(existencia(codigo), 99);
    // The day's first sale takes the day's merchandise value, after its stock moved.
    EXPECT_EQ(scalar(p->cnn, QStringLiteral(
                                 "SELECT COUNT(*) FROM Tbl_App_Consecutivos WHERE FechaActual IS NOT NULL"))
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(scalar(p->cnn, QStringLiteral("SELECT SUM(Total) FROM Tbl_Hist_Mercancias")).toDouble(),
                     scalar(p->cnn, QStringLiteral("SELECT SUM(Total) FROM View_App_Mercancias")).toDouble());

    // The screen is ready for the next sale and shows the last one.
    EXPECT_FALSE(v->PagoVisible());
    EXPECT_TRUE(v->TxtCodigo->isEnabled());
    EXPECT_EQ(v->RowCount(), 2);
    EXPECT_EQ(v->caja->LstPagos->topLevelItemCount(), 0);
    EXPECT_EQ(v->LblUlttotal->text(), QStringLiteral("Total: $69.60"));
    EXPECT_EQ(v->LblUltPagado->text(), QStringLiteral("Pagado: $80.00"));
    EXPECT_EQ(v->LblUltCambio->text(), QStringLiteral("Cambio: $10.40"));

    ASSERT_EQ(salida.impresiones.size(), 1u);
    EXPECT_EQ(salida.impresiones[0].impresora, QStringLiteral("Ticket80"));
    const QString pdf = TextoPdf(salida.impresiones[0].reporte, dir.filePath(QStringLiteral("ticket.pdf")));
    for (const char* esperado :
         {"Abarrotes La Esperanza", "Refresco de cola", "Pan blanco", "Huevo blanco", "TOTAL: $69.60"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();

    QFile log(RutaLogVentas(*p));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString bitacora = QString::fromLatin1(log.readAll());
    for (const char* paso : {"Presione Aceptar", "Presione Cobrar", "Terminó proceso de venta."})
        EXPECT_TRUE(bitacora.contains(QString::fromLatin1(paso)) ||
                    bitacora.contains(QString::fromUtf8(paso)))
            << paso;
}

// The function keys of the payment box, and what each switch does to the ticket.
TEST_P(VentaCompleta, TeclasDelCobroYSuTicket) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (1, 'Beto'), (2, 'Ana')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, Precio, Vendedor) VALUES (7, :n, 1, 1)"),
        {{QStringLiteral("n"), QStringLiteral("Juana Pérez")}});
    const struct {
        const char* caso;
        const char* cliente;
        Qt::Key tecla;
        size_t tickets;
        int vendedor;
    } casos[] = {
        {"sin cambios", "", Qt::Key_unknown, 1, 0},
        // There is no invoicing window yet: the sale still gets its ticket. The customer's own
        // salesperson is the sale's.
        {"factura (F8)", "CC7CC", Qt::Key_F8, 1, 1},
        {"sin nota (F7)", "", Qt::Key_F7, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SalidaFalsa salida;
        TFrmVentas* v = ticket(QString::fromLatin1(c.cliente));
        abrirCobro(v);
        if (c.tecla != Qt::Key_unknown) {
            QTest::keyClick(v->caja->TxtCantidadCobro, c.tecla);
            EXPECT_TRUE((c.tecla == Qt::Key_F8 ? v->caja->ChkFactura : v->caja->ChkSinNota)->isChecked());
        }
        // Esc from the payment list cancels the charge only: the ticket stays.
        v->caja->LstPagos->setFocus();
        QTest::keyClick(v->caja->LstPagos, Qt::Key_Escape);
        EXPECT_FALSE(v->PagoVisible());
        EXPECT_EQ(v->RowCount(), 5);
        abrirCobro(v);
        pagar(v, {QStringLiteral("100E")});
        EXPECT_EQ(salida.impresiones.size(), c.tickets);
        EXPECT_EQ(v->RowCount(), 2);
        EXPECT_FALSE(v->caja->ChkFactura->isChecked());
        EXPECT_FALSE(v->caja->ChkSinNota->isChecked());
        const auto h =
            first(p->cnn, QStringLiteral("SELECT Cliente, Vendedor FROM Tbl_App_Saldos ORDER BY Id DESC"));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->value(0).toInt(), c.vendedor ? 7 : 0);
        EXPECT_EQ(h->value(1).toInt(), c.vendedor);
        v->close();
    }
    EXPECT_EQ(ventas(), 3);
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'\n').toStdString();
}

// F5 in the payment box asks for credit: each customer below fails one check, in order.
TEST_P(VentaCompleta, ElCreditoSoloSeDaAQuienPuedeTenerlo) {
    p->ConfDiasCreditoV = 7;
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, Credito, LimiteCredito) VALUES "
                       "(8, 'Sin credito', :no, 1000), (9, 'Limite corto', :si, 100), "
                       "(10, 'Con vencida', :si, 1000), (11, 'Al corriente', :si, 1000)"),
        {{QStringLiteral("si"), true}, {QStringLiteral("no"), false}});
    // Customer 9 already owes 40 of 100: this sale's 69.60 does not fit.
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Credito (Id, Cliente, Cantidad, Documento, Fecha, FechaVencimiento, "
            "Pagado, Status, Saldo, Usuario, Corte) VALUES "
            "(1, 9, 40, 1, :hoy, :futuro, :no, 'Sin Pago', 40, 1, :no), "
            "(2, 10, 10, 2, :hoy, :pasado, :no, 'Sin Pago', 10, 1, :no)"),
        {{QStringLiteral("hoy"), QDateTime::currentDateTime()},
         {QStringLiteral("futuro"), QDateTime::currentDateTime().addDays(20)},
         {QStringLiteral("pasado"), QDateTime::currentDateTime().addDays(-10)},
         {QStringLiteral("no"), false}});
    const struct {
        const char* cliente;
        const char* mensaje; // empty: credit granted
    } casos[] = {
        {"", "Por favor, selecciona un cliente! Gracias!"},
        {"CC8CC", "El cliente seleccionado, no cuenta con crédito! Gracias!"},
        {"CC9CC", "Con el total de esta nota, el cliente excede su límite de crédito, Gracias!"},
        {"CC10CC",
         "El cliente tiene una nota vencida mas de lo permitido, no es posible venderle a crédito, Gracias!"},
        {"CC11CC", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        TFrmVentas* v = ticket(QString::fromLatin1(c.cliente));
        abrirCobro(v);
        const auto antes = dialogos.messages().size();
        QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_F5);
        const bool concedido = *c.mensaje == '\0';
        EXPECT_EQ(v->caja->chkcredito->isChecked(), concedido);
        EXPECT_EQ(dialogos.messages().size() > antes ? dialogos.lastMessage() : QString(),
                  QString::fromUtf8(c.mensaje));
        EXPECT_EQ(v->caja->CmbPlazos->isEnabled(), concedido);
        QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Escape);
        v->ReiniciarVentas();
        v->close();
    }
    EXPECT_EQ(ventas(), 0);
}

TEST_P(VentaCompleta, UnaVentaDetenidaDejaElTicketYNadaEscrito) {
    SalidaFalsa salida;
    TFrmVentas* v = ticket();
    bool cerro = true;
    v->PreparaGuardado = [&](TGuardaVenta& g) {
        g.Esperar = [](int) {};
        g.AlMarcar = [&](const QString& marca) {
            if (marca == QLatin1String("3927")) {
                // A save in progress keeps the window open.
                cerro = v->close();
                throw DbError(QStringLiteral("falla de prueba"));
            }
        };
    };
    abrirCobro(v);
    pagar(v, {QStringLiteral("100E")});
    EXPECT_FALSE(cerro);
    EXPECT_FALSE(dialogos.messages().isEmpty());
    EXPECT_TRUE(v->PagoVisible());
    EXPECT_EQ(v->caja->LstPagos->topLevelItemCount(), 1);
    EXPECT_EQ(v->RowCount(), 5);
    EXPECT_EQ(ventas(), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex")), 0);
    EXPECT_DOUBLE_EQ(existencia(751), 100);
    EXPECT_TRUE(salida.impresiones.empty());

    // Charged again once the fault is gone, the same ticket is saved once.
    v->PreparaGuardado = {};
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    EXPECT_EQ(ventas(), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex")), 3);
    EXPECT_EQ(salida.impresiones.size(), 1u);
    EXPECT_EQ(v->RowCount(), 2);
}

TEST_P(VentaCompleta, UnaFallaDeImpresionOfreceReimprimirYLaVentaQuedaGuardada) {
    ImpresoraApagada impresora(1);
    TFrmVentas* v = ticket();
    abrirCobro(v);
    dialogos.queueYes();
    pagar(v, {QStringLiteral("100E")});
    ASSERT_EQ(ventas(), 1);
    const int nota = numero(QStringLiteral("SELECT Id FROM Tbl_App_Saldos"));
    ASSERT_EQ(dialogos.shown.size(), 1);
    EXPECT_EQ(dialogos.shown[0], QStringLiteral("La venta No. %1 quedó guardada, pero no se pudo imprimir el "
                                                "ticket: impresora apagada\n¿Deseas reimprimir el ticket?")
                                     .arg(nota));
    EXPECT_EQ(impresora.impresos.size(), 1u);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex")), 3);
    EXPECT_FALSE(v->PagoVisible());
    EXPECT_EQ(v->RowCount(), 2);
}

// The cash the cashier holds is counted by each sale; over the limit "Aceptar" goes away until a
// withdrawal, and Enter in the empty code box no longer charges.
TEST_P(VentaCompleta, ElLimiteDeEfectivoQuitaElCobro) {
    SalidaFalsa salida;
    p->ConfLimiteEfectivo = 100;
    TFrmVentas* v = ticket();
    abrirCobro(v);
    pagar(v, {QStringLiteral("100E")});
    EXPECT_TRUE(dialogos.shown.isEmpty());
    EXPECT_FALSE(v->BtnAceptar->isHidden());
    for (const char* codigo : {"7501055300075", "751", "752"})
        escanear(v, QString::fromLatin1(codigo));
    abrirCobro(v);
    pagar(v, {QStringLiteral("100E")});
    EXPECT_EQ(ventas(), 2);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Por favor realiza un retiro de efectivo para poder continuar. Gracias!"));
    EXPECT_TRUE(v->BtnAceptar->isHidden());
    escanear(v, QStringLiteral("751"));
    escanear(v, QString());
    EXPECT_FALSE(v->PagoVisible());
    EXPECT_EQ(v->RowCount(), 3);
}

// The wallet load line opens the price editor over its price cell.
TEST_P(VentaCompleta, AbonoAlMonederoAbreElEditorDelPrecio) {
    MonederoDeEjemplo(*p);
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("MO000007"));
    ASSERT_EQ(v->Ticket.IdentificadorMonedero, QStringLiteral("MO000007"));
    escanear(v, QStringLiteral("000"));
    ASSERT_EQ(v->RowCount(), 3);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColProducto), QString::fromUtf8("Abono Monedero Electrónico"));
    EXPECT_EQ(v->Modificando, QStringLiteral("Precio"));
    EXPECT_TRUE(v->Edit4->isVisible());
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("0"));
    EXPECT_EQ(v->Edit4->selectedText(), QStringLiteral("0"));
}

// A line's total is the unit price the cashier sees times the quantity, on the screen, in the
// stored sale and on the printed ticket; its taxes come out of that total.
TEST_P(VentaCompleta, ElTotalDeLaLineaEsElPrecioMostradoPorLaCantidad) {
    const struct {
        const char* caso;
        double iva;     // the screen's rate
        double precio1; // before taxes
        bool gravable;
        double ieps; // percent
        const char* cantidad;
        const char* precio; // shown with taxes
        const char* total;
    } casos[] = {
        {"IVA 16", 16, 18.50 / 1.16, true, 0, "3", "$18.50", "$55.50"},
        {"IVA 16 de 9.99", 16, 9.99 / 1.16, true, 0, "3", "$9.99", "$29.97"},
        {"IVA 8", 8, 12.50 / 1.08, true, 0, "3", "$12.50", "$37.50"},
        {"IVA 0 con IEPS", 0, 12.50 / 1.08, true, 8, "3", "$12.50", "$37.50"},
        {"exento", 16, 7.90, false, 0, "3", "$7.90", "$23.70"},
        {"IVA 16 con IEPS 8", 16, 18.50 / 1.16 / 1.08, true, 8, "5", "$18.50", "$92.50"},
        {"a granel", 16, 18.50 / 1.16, true, 0, "1.255", "$18.50", "$23.22"},
    };
    int id = 900;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SalidaFalsa salida;
        producto(++id, {{QStringLiteral("Precio1"), c.precio1},
                        {QStringLiteral("Grabable"), c.gravable},
                        {QStringLiteral("IEPS"), c.ieps},
                        {QStringLiteral("TipoProducto"), 2}});
        p->ConfIVA = c.iva;
        TFrmVentas* v = abrir();
        v->TxtCantidad->setText(QString::fromLatin1(c.cantidad));
        escanear(v, QString::number(id));
        ASSERT_EQ(v->RowCount(), 3);
        EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecio), QString::fromLatin1(c.precio));
        EXPECT_EQ(celda(v, 1, TFrmVentas::ColTotal), QString::fromLatin1(c.total));
        EXPECT_EQ(v->Label3->text(), QString::fromLatin1(c.total));

        abrirCobro(v);
        pagar(v, {QStringLiteral("e")});
        const double total = LeeMoneda(QString::fromLatin1(c.total)).value_or(-1);
        const auto l =
            first(p->cnn, QStringLiteral("SELECT Subtotal, SubTotalIVA, TotalIVA, TotalIEPS, TotalISH, "
                                         "Saldo FROM Tbl_App_Kardex ORDER BY Id DESC"));
        ASSERT_TRUE(l);
        EXPECT_NEAR(l->value(0).toDouble(), total, 1e-9);
        EXPECT_NEAR(l->value(1).toDouble() + l->value(2).toDouble() + l->value(3).toDouble() +
                        l->value(4).toDouble(),
                    total, 1e-9);
        if (c.ieps > 0) {
            EXPECT_GT(l->value(3).toDouble(), 0);
        }
        const auto h = first(p->cnn,
                             QStringLiteral("SELECT Total, SubTotal, TotalIVA, TotalIEPS, TotalISH "
                                            "FROM Tbl_App_Saldos WHERE Id = :n"),
                             {{QStringLiteral("n"), l->value(5)}});
        ASSERT_TRUE(h);
        EXPECT_NEAR(h->value(0).toDouble(), total, 1e-9);
        EXPECT_NEAR(h->value(1).toDouble() + h->value(2).toDouble() + h->value(3).toDouble() +
                        h->value(4).toDouble(),
                    total, 1e-9);
        EXPECT_NEAR(h->value(2).toDouble(), l->value(2).toDouble(), 1e-9);

        // The ticket prints the line's total and the sale's: both the same figure.
        ASSERT_EQ(salida.impresiones.size(), 1u);
        const QString pdf =
            TextoPdf(salida.impresiones[0].reporte, dir.filePath(QStringLiteral("linea.pdf")));
        EXPECT_GE(pdf.count(QString::fromLatin1(c.total)), 2) << pdf.toStdString();
        v->close();
    }
}

// A sale by amount charges the money asked: the quantity keeps the scale's three decimals and the
// line, the note, its taxes and the ticket carry the amount; the stock moves by the quantity.
TEST_P(VentaCompleta, LaVentaPorPrecioCobraElImportePedido) {
    const struct {
        const char* caso;
        double precio1; // before taxes
        bool gravable;
        double ieps;
        const char* importe;
        const char* cantidad;
        const char* total;
    } casos[] = {
        // 0.699 kg at 28.60 is 19.99 and 0.541 kg at 18.50 is 10.01: both charge what was asked.
        {"con IVA, abajo", 28.60 / 1.16, true, 0, "20", "0.699", "$20.00"},
        {"exento, abajo", 28.60, false, 0, "20", "0.699", "$20.00"},
        {"con IVA e IEPS, arriba", 18.50 / 1.16 / 1.08, true, 8, "10", "0.541", "$10.00"},
        {"exacto", 20.0 / 1.16, true, 0, "50", "2.5", "$50.00"},
    };
    int id = 930;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SalidaFalsa salida;
        producto(++id, {{QStringLiteral("Precio1"), c.precio1},
                        {QStringLiteral("Grabable"), c.gravable},
                        {QStringLiteral("IEPS"), c.ieps},
                        {QStringLiteral("TipoProducto"), 2}});
        TFrmVentas* v = abrir();
        QTest::keyClicks(v->TxtCodigo, QString::number(id));
        QTest::keyClick(v->TxtCodigo, Qt::Key_F3);
        QTest::keyClicks(v->TxtCantidad, QString::fromLatin1(c.importe));
        QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
        ASSERT_EQ(v->RowCount(), 3);
        EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QString::fromLatin1(c.cantidad));
        EXPECT_EQ(celda(v, 1, TFrmVentas::ColTotal), QString::fromLatin1(c.total));
        EXPECT_EQ(v->Label3->text(), QString::fromLatin1(c.total));

        abrirCobro(v);
        pagar(v, {QStringLiteral("e")});
        ASSERT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
        const double total = LeeMoneda(QString::fromLatin1(c.total)).value_or(-1);
        const double cantidad = QString::fromLatin1(c.cantidad).toDouble();
        const auto l = first(p->cnn, QStringLiteral("SELECT Cantidad, Subtotal, SubTotalIVA, TotalIVA, "
                                                    "TotalIEPS, TotalISH, Saldo FROM Tbl_App_Kardex "
                                                    "ORDER BY Id DESC"));
        ASSERT_TRUE(l);
        EXPECT_NEAR(l->value(0).toDouble(), cantidad, 1e-9);
        EXPECT_NEAR(l->value(1).toDouble(), total, 1e-9);
        EXPECT_NEAR(l->value(2).toDouble() + l->value(3).toDouble() + l->value(4).toDouble() +
                        l->value(5).toDouble(),
                    total, 1e-9);
        const auto h = first(p->cnn,
                             QStringLiteral("SELECT Total, SubTotal, TotalIVA, TotalIEPS, TotalISH "
                                            "FROM Tbl_App_Saldos WHERE Id = :n"),
                             {{QStringLiteral("n"), l->value(6)}});
        ASSERT_TRUE(h);
        EXPECT_NEAR(h->value(0).toDouble(), total, 1e-9);
        EXPECT_NEAR(h->value(1).toDouble() + h->value(2).toDouble() + h->value(3).toDouble() +
                        h->value(4).toDouble(),
                    total, 1e-9);
        EXPECT_NEAR(existencia(id), 100 - cantidad, 1e-9);

        ASSERT_EQ(salida.impresiones.size(), 1u);
        const QString pdf =
            TextoPdf(salida.impresiones[0].reporte, dir.filePath(QStringLiteral("porprecio.pdf")));
        EXPECT_GE(pdf.count(QString::fromLatin1(c.total)), 2) << pdf.toStdString();
        v->close();
    }
}

// The cashier reads the change while typing the amount, before Enter charges, and again in
// "Última Venta" afterwards; a credit sale owes no change.
TEST_P(VentaCompleta, ElCambioSeVeAntesYDespuesDelCobro) {
    SalidaFalsa salida;
    producto(760, {{QStringLiteral("Precio1"), 94.88}});
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("760"));
    ASSERT_EQ(v->Label3->text(), QStringLiteral("$110.06"));
    abrirCobro(v);
    auto* leyenda = v->caja->findChild<QLabel*>(QStringLiteral("LblCambio"));
    ASSERT_NE(leyenda, nullptr);
    EXPECT_EQ(leyenda->text(), QStringLiteral("Por Pagar:"));
    EXPECT_EQ(v->caja->Label9->text(), QStringLiteral("$110.06"));
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("12"));
    EXPECT_EQ(leyenda->text(), QStringLiteral("Por Pagar:"));
    EXPECT_EQ(v->caja->Label9->text(), QStringLiteral("$98.06"));
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("0"));
    EXPECT_EQ(leyenda->text(), QStringLiteral("Cambio:"));
    EXPECT_EQ(v->caja->Label9->text(), QStringLiteral("$9.94"));
    EXPECT_FALSE(v->caja->Label9->styleSheet().contains(QStringLiteral("red")));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    ASSERT_EQ(ventas(), 1);
    EXPECT_EQ(v->LblUlttotal->text(), QStringLiteral("Total: $110.06"));
    EXPECT_EQ(v->LblUltPagado->text(), QStringLiteral("Pagado: $120.00"));
    EXPECT_EQ(v->LblUltCambio->text(), QStringLiteral("Cambio: $9.94"));

    // On credit, with 10.00 paid: the rest is owed, not change.
    p->ConfDiasCreditoV = 7;
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, Credito, LimiteCredito) VALUES "
                       "(11, 'Al corriente', :si, 1000)"),
        {{QStringLiteral("si"), true}});
    escanear(v, QStringLiteral("CC11CC"));
    escanear(v, QStringLiteral("760"));
    abrirCobro(v);
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_F5);
    ASSERT_TRUE(v->caja->chkcredito->isChecked());
    pagar(v, {QStringLiteral("10e")});
    ASSERT_EQ(ventas(), 2);
    EXPECT_NEAR(scalar(p->cnn, QStringLiteral("SELECT Saldo FROM Tbl_App_Credito")).toDouble(), 100.06, 1e-9);
    EXPECT_EQ(v->LblUltCambio->text(), QStringLiteral("Cambio: $0.00"));
    // Its ticket prints no change either: what is owed shows as the note's debt.
    ASSERT_EQ(salida.impresiones.size(), 2u);
    const QString pdf = TextoPdf(salida.impresiones[1].reporte, dir.filePath(QStringLiteral("credito.pdf")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Cambio"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Adeudo de esta nota: $100.06"))) << pdf.toStdString();
}

// At the program's own size the first opening of the box fits its captions and the amount owed.
TEST_P(VentaCompleta, ElCobroCabeEnSuPrimeraAperturaA1024) {
    p->resize(1024, 768);
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    abrirCobro(v);
    TPanelCobro* caja = v->caja;
    EXPECT_EQ(caja->Label9->text(), QStringLiteral("$11.60"));
    EXPECT_TRUE(caja->Label9->styleSheet().contains(QStringLiteral("red")));
    const QRect pantalla = v->rect();
    EXPECT_TRUE(pantalla.contains(QRect(caja->mapTo(v, QPoint(0, 0)), caja->size())))
        << caja->width() << "x" << caja->height() << " en " << v->width() << "x" << v->height();
    const auto cabe = [](QWidget* w, const QString& texto, int margen) {
        if (!w->isVisible())
            return;
        EXPECT_LE(w->fontMetrics().horizontalAdvance(texto) + margen, w->width())
            << w->objectName().toStdString() << ": " << texto.toStdString();
    };
    for (QLabel* l : caja->findChildren<QLabel*>())
        cabe(l, l->text(), 0);
    for (QCheckBox* c : caja->findChildren<QCheckBox*>())
        cabe(c, c->text(), 16);
    for (QPushButton* b : caja->findChildren<QPushButton*>())
        cabe(b, b->text(), 4);
    // The payment list shows both its columns whole.
    QHeaderView* cabecera = caja->LstPagos->header();
    for (int col : {0, 1}) {
        const QString titulo = caja->LstPagos->headerItem()->text(col);
        EXPECT_LE(cabecera->sectionViewportPosition(col) + cabecera->sectionSize(col),
                  caja->LstPagos->viewport()->width())
            << titulo.toStdString();
        EXPECT_GE(cabecera->sectionSize(col), cabecera->fontMetrics().horizontalAdvance(titulo) + 8)
            << titulo.toStdString();
    }
    cabe(caja->TxtCantidadCobro, QStringLiteral("$99,999.99"), 8);
    cabe(caja->TxtInfoExtra, QStringLiteral("Información Extra"), 8);
    if (GetParam() == platform::db::Engine::SQLite) {
        EXPECT_TRUE(p->grab().save(carpetaSalida() + QStringLiteral("/cobro-1024.png")));
    }
}

// An offer takes off at most what its lines charge, and the cashier is told when it is cut: $150.00
// off two pieces of $23.20, or an amount at the money cap off the same two, leave a note of $0.00
// with no change, both pieces out of stock, and never a note below zero. A cut on pieces whose price
// before IVA does not come back from the charge ÷ 1.16 ($2.83, $5.27), scanned one by one or as one
// line, lands on $0.00 as well: on the screen, in the note and in its lines.
TEST_P(VentaCompleta, UnaOfertaNoDescuentaMasDeLoQueCobranSusProductos) {
    SalidaFalsa salida;
    const struct {
        const char* caso;
        double precio, descuento, cantidadGeneral, piezas;
        QStringList codigos;
        const char* cobrado;
    } casos[] = {
        {"$150.00 por cada dos", 20, 150, 0, 2, {"751", "751"}, "$46.40"},
        {"el tope por las dos", 20, MonedaMaxima, 2, 1, {"751", "751"}, "$46.40"},
        {"$150.00 por dos de $23.00", 23, 150, 2, 1, {"751", "751"}, "$53.36"},
        {"$150.00 por dos de $11.69", 11.69, 150, 2, 1, {"751", "751"}, "$27.12"},
        {"$150.00 por dos de $15.06", 15.06, 150, 2, 1, {"751", "751"}, "$34.94"},
        {"$150.00 por dos de $2.83", 2.83, 150, 2, 1, {"751", "751"}, "$6.56"},
        {"$150.00 por 2*751 de $2.83", 2.83, 150, 2, 1, {"2*751"}, "$6.56"},
        {"$150.00 por dos de $5.27", 5.27, 150, 2, 1, {"751", "751"}, "$12.22"},
    };
    int oferta = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = :precio WHERE Id = 751"),
            {{QStringLiteral("precio"), c.precio}});
        ofertaUnica(++oferta, c.descuento, c.cantidadGeneral, c.piezas);
        const double antes = existencia(751);
        const int notas = ventas();
        TFrmVentas* v = abrir();
        dialogos.shown.clear();
        for (const QString& codigo : c.codigos)
            escanear(v, codigo);
        EXPECT_EQ(
            dialogos.shown,
            QStringList{QStringLiteral("La oferta %1 descontaba %2, más de lo que cobran sus productos: se "
                                       "descuenta %3.")
                            .arg(oferta)
                            .arg(TextoMoneda(c.descuento), QString::fromLatin1(c.cobrado))});
        EXPECT_EQ(v->Label3->text(), QStringLiteral("$0.00"));
        abrirCobro(v);
        QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
        ASSERT_EQ(ventas(), notas + 1);
        const auto h = first(p->cnn, QStringLiteral("SELECT Total, Cambio, SubTotal + TotalIVA, Id FROM "
                                                    "Tbl_App_Saldos WHERE Id = (SELECT MAX(Id) FROM "
                                                    "Tbl_App_Saldos)"));
        ASSERT_TRUE(h);
        EXPECT_DOUBLE_EQ(h->value(0).toDouble(), 0);
        EXPECT_DOUBLE_EQ(h->value(1).toDouble(), 0);
        EXPECT_NEAR(h->value(2).toDouble(), 0, 1e-9);
        const auto lineas = first(p->cnn,
                                  QStringLiteral("SELECT SUM(Subtotal), SUM(SubTotalIVA + TotalIVA) FROM "
                                                 "Tbl_App_Kardex WHERE Saldo = :nota"),
                                  {{QStringLiteral("nota"), h->value(3)}});
        ASSERT_TRUE(lineas);
        EXPECT_NEAR(lineas->value(0).toDouble(), 0, 1e-9);
        EXPECT_NEAR(lineas->value(1).toDouble(), 0, 1e-9);
        EXPECT_DOUBLE_EQ(existencia(751), antes - 2);
        v->close();
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Total < 0")), 0);
}

// A ticket an offer brings to $0.00 is charged only with right 137, as a price of 0 is, though its
// lines sum to a hair above or below zero in doubles: Enter, Enter saves nothing and moves no stock.
TEST_P(VentaCompleta, UnTicketEnCeroPorUnaOfertaPideElDerechoDeCobrarEnCero) {
    quitarModulo(ModCobrarVentasEnCero);
    const struct {
        const char* caso;
        double cantidadGeneral, piezas;
    } casos[] = {{"$46.40 por cada dos", 0, 2}, {"$46.40 por las dos", 2, 1}};
    int oferta = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ofertaUnica(++oferta, 46.40, c.cantidadGeneral, c.piezas);
        const double antes = existencia(751);
        TFrmVentas* v = abrir();
        escanear(v, QStringLiteral("751"));
        escanear(v, QStringLiteral("751"));
        EXPECT_EQ(v->Label3->text(), QStringLiteral("$0.00"));
        escanear(v, QString());
        if (v->PagoVisible())
            QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
        else
            escanear(v, QString());
        EXPECT_FALSE(v->PagoVisible());
        EXPECT_EQ(ventas(), 0);
        EXPECT_DOUBLE_EQ(existencia(751), antes);
        dialogos.queueYes(); // closing with the lines still captured
        v->close();
    }
}

// A product whose price at the level sold is empty (as a restore keeps a price it could not read)
// is never charged at $0.00: the charge names it, with the right to charge at zero or without it,
// and nothing is saved. A price of 0 that is there asks for that right, and says so.
TEST_P(VentaCompleta, UnProductoSinPrecioNoSeCobraYSeNombra) {
    producto(753, {{QStringLiteral("Nombre"), QStringLiteral("Arroz a granel")},
                   {QStringLiteral("Precio1"), QVariant(QMetaType::fromType<double>())}});
    producto(754, {{QStringLiteral("Nombre"), QStringLiteral("Muestra gratis")},
                   {QStringLiteral("Precio1"), 0.0}});
    const QString sinPrecio =
        QStringLiteral("El producto \"Arroz a granel\" no tiene precio de venta en el Precio1: "
                       "captúralo en su ficha antes de cobrarlo, gracias!");
    const QString enCero = QStringLiteral(
        "El total de la venta es $0.00 y no tienes el permiso \"Cobrar ventas en cero\", gracias!");
    const struct {
        const char* caso;
        bool derecho;
        const char* codigo;
        QString mensaje;
    } casos[] = {{"sin precio, con el derecho", true, "753", sinPrecio},
                 {"sin precio, sin el derecho", false, "753", sinPrecio},
                 {"en cero, sin el derecho", false, "754", enCero}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.derecho)
            quitarModulo(ModCobrarVentasEnCero);
        TFrmVentas* v = abrir();
        escanear(v, QString::fromLatin1(c.codigo));
        ASSERT_EQ(v->RowCount(), 3);
        const int antes = dialogos.messages().size();
        escanear(v, QString());
        EXPECT_FALSE(v->PagoVisible());
        ASSERT_EQ(dialogos.messages().size(), antes + 1);
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        EXPECT_EQ(ventas(), 0);
        dialogos.queueYes(); // closing with the lines still captured
        v->close();
    }
}

// Whatever brought a ticket below zero, the counter neither opens the charge on it nor saves it.
TEST_P(VentaCompleta, UnTicketBajoCeroNoSeCobraNiSeGuarda) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("751"));
    // A line's price lowered under the counter's feet, as a stale offer line would.
    v->Ticket.Linea(0).PrecioBruto = -20;
    v->Ticket.Recalcular();
    dialogos.shown.clear();
    escanear(v, QString());
    EXPECT_FALSE(v->PagoVisible());
    const QString motivo =
        QStringLiteral("El total de la venta no puede ser negativo: una devolución se hace en "
                       "la ventana de Cancelaciones, gracias!");
    EXPECT_EQ(dialogos.shown, QStringList{motivo});
    TCobro cobro;
    dialogos.shown.clear();
    EXPECT_FALSE(v->GuardaVenta(QStringLiteral("Contado"), cobro));
    EXPECT_TRUE(dialogos.shown.contains(motivo)) << dialogos.shown.join(u'|').toStdString();
    EXPECT_EQ(ventas(), 0);
}

QUVO_MOTORES(VentaCompleta);

} // namespace
} // namespace prueba
