#include "TerminalFalsa.h"

#include "cards/CancelarEVO.h"
#include "cards/PagarEVO.h"
#include "cards/TramaEVO.h"
#include "support/ScriptedDialogs.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using prueba::confirmacionEVO;
using prueba::respuestaEVO;

namespace {

TEST(TramaEVO, FramesCarryTheirWholeLengthInFourDigits) {
    const struct {
        QString trama, esperada;
    } casos[] = {
        {TramaVentaEVO(1234.5), QStringLiteral("0057|dcs_form=T060S000|trn_cur_id1=484|trn_amount=1234.50")},
        {TramaVentaEVO(150), QStringLiteral("0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=150.00")},
        {TramaEVO(QStringLiteral("CONFIRM")), QStringLiteral("0021|dcs_form=CONFIRM")},
        {TramaEVO(QStringLiteral("SHOWCONF")), QStringLiteral("0022|dcs_form=SHOWCONF")},
        {TramaEVO(QStringLiteral("INIKEY")), QStringLiteral("0020|dcs_form=INIKEY")},
        // A body of 60 characters.
        {TramaCancelacionEVO(QStringLiteral("1234567890123")),
         QStringLiteral("0064|dcs_form=T120S000|trn_cur_id1=484|trn_orig_id=1234567890123")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.trama, c.esperada);
}

TEST(TramaEVO, AnswersSplitAtAmpersandsOnlyAndApproveOnlyWithMinusOne) {
    const struct {
        QString respuesta;
        bool aprobada;
        QString campo, valor;
    } casos[] = {
        {QStringLiteral("|Respuesta=trn_internal_respcode=-1&trn_id=123&trn_amount=150.00"), true,
         QStringLiteral("trn_id"), QStringLiteral("123")},
        // The length in front is not part of the first key; keys ignore case.
        {QStringLiteral("0060|Respuesta=TRN_INTERNAL_RESPCODE=-1&trn_AID=A0000000031010"), true,
         QStringLiteral("trn_aid"), QStringLiteral("A0000000031010")},
        // Blanks stay inside a value.
        {QStringLiteral("|Respuesta=trn_internal_respcode=-1&mer_legend1=MI TIENDA SA DE CV&trn_id=9"), true,
         QStringLiteral("mer_legend1"), QStringLiteral("MI TIENDA SA DE CV")},
        {QStringLiteral("|Respuesta=trn_internal_respcode=0&trn_msg_host=DECLINADA POR EMISOR"), false,
         QStringLiteral("trn_msg_host"), QStringLiteral("DECLINADA POR EMISOR")},
        {QStringLiteral("|Respuesta=trn_internal_respcode=&trn_id=5"), false, QStringLiteral("trn_id"),
         QStringLiteral("5")},
        {QStringLiteral("|Respuesta=trn_id=5"), false, QStringLiteral("trn_amount"), QString()},
        {QString(), false, QStringLiteral("trn_id"), QString()},
    };
    for (const auto& c : casos) {
        const TResultadoEVO r = LeerRespuestaEVO(c.respuesta);
        EXPECT_EQ(r.Aprobado(), c.aprobada) << c.respuesta.toStdString();
        EXPECT_EQ(r.Campo(c.campo), c.valor) << c.respuesta.toStdString();
    }
}

TEST(TramaEVO, VouchersFollowHowTheCardWasRead) {
    const auto respuesta = [](const QString& modo, const QString& fe) {
        return LeerRespuestaEVO(
            QStringLiteral("|Respuesta=trn_internal_respcode=-1&trn_id=77&trn_amount=150.00&"
                           "trn_aco_id=************4321&trn_auth_code=A1B2&trn_fii=FII9&"
                           "trn_input_mode=%1&trn_fe=%2&mer_legend1=MI TIENDA&"
                           "trn_host_date=2026-12-12&trn_host_hour=10:00")
                .arg(modo, fe));
    };
    const QString venta5 = MensajeEVO(respuesta(QStringLiteral("5"), QString()));
    EXPECT_TRUE(
        venta5.startsWith(QStringLiteral("SERVICIOS DE PAGO\r\nOperado por EVO Payments International\r\n"
                                         "MI TIENDA\r\n")));
    EXPECT_TRUE(venta5.contains(QStringLiteral("\r\n2026-12-1210:00\r\nVENTA\r\n")));
    EXPECT_TRUE(venta5.contains(QStringLiteral("\r\nFII: FII9 @ctls\r\n************4321\r\nAUT: A1B2\r\n"
                                               "N. Seguimiento: 77\r\nMONTO $ 150.00\r\nCOMPRA NORMAL\r\n"
                                               "FII: FII9 @ctls AUTORIZADO SIN FIRMA\r\n")));
    EXPECT_TRUE(venta5.endsWith(QStringLiteral("Negociable únicamente con\r\ninstituciones bancarias")));

    const struct {
        QString modo, fe, firma;
    } firmas[] = {
        {QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("AUTORIZADO CON FIRMA ELECTRÓNICA")},
        {QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("FIRMA :__________________")},
        {QStringLiteral("1"), QString(), QStringLiteral("FIRMA :__________________")},
    };
    for (const auto& f : firmas) {
        const QString v = MensajeEVO(respuesta(f.modo, f.fe));
        EXPECT_TRUE(v.contains(QStringLiteral("COMPRA NORMAL\r\n") + f.firma + QStringLiteral("\r\n")))
            << f.modo.toStdString();
        EXPECT_FALSE(v.contains(QStringLiteral("@ctls")));
    }

    const QString cancelacion = MensajeEVO(respuesta(QStringLiteral("5"), QString()), true);
    EXPECT_TRUE(cancelacion.contains(QStringLiteral("\r\nCANCELACIÓN\r\n")));
    EXPECT_TRUE(cancelacion.contains(QStringLiteral("\r\nFII: @ctls\r\n************4321\r\n")));
    EXPECT_TRUE(cancelacion.contains(QStringLiteral("\r\nFII: @ctls AUTORIZADO SIN FIRMA\r\n")));
}

const QByteArray kAprobada = respuestaEVO({{QStringLiteral("trn_internal_respcode"), QStringLiteral("-1")},
                                           {QStringLiteral("trn_id"), QStringLiteral("123")},
                                           {QStringLiteral("trn_amount"), QStringLiteral("150.00")},
                                           {QStringLiteral("mer_legend1"), QStringLiteral("MI TIENDA SA")}});

class PagarEVO : public ::testing::Test {
protected:
    TResultadoEVO pagar(double cantidad, int timeoutSeg = 5) {
        TPagoEVO p({QStringLiteral("127.0.0.1"), QString::number(terminal.puerto()), timeoutSeg});
        p.Traza = [this](const QString& t) { traza << t; };
        p.Log = [this](const QString& t) { log << t; };
        const TResultadoEVO r = p.PagarEVO(cantidad);
        tramas = p.TmpTramasEVO;
        return r;
    }
    prueba::ScriptedDialogs dialogos;
    prueba::TerminalFalsa terminal;
    QStringList traza, log;
    QString tramas;
};

TEST_F(PagarEVO, ASaleAndItsConfirmationBothAnsweredMinusOneApprove) {
    terminal.respuestas[QStringLiteral("T060S000")] = {{kAprobada}};
    terminal.respuestas[QStringLiteral("CONFIRM")] = {{confirmacionEVO()}};
    const TResultadoEVO r = pagar(150);
    EXPECT_TRUE(r.Aprobado());
    EXPECT_EQ(r.Campo(QStringLiteral("trn_id")), QStringLiteral("123"));
    EXPECT_EQ(r.Campo(QStringLiteral("mer_legend1")), QStringLiteral("MI TIENDA SA"));
    EXPECT_EQ(terminal.recibidos, (QStringList{TramaVentaEVO(150), QStringLiteral("0021|dcs_form=CONFIRM")}));
    EXPECT_EQ(tramas, TramaVentaEVO(150) + QStringLiteral(" --- ") + QString::fromLatin1(kAprobada));
    EXPECT_EQ(traza.first(), QStringLiteral("Conectado al servidor."));
    EXPECT_EQ(traza.last(), QStringLiteral("Recibido: ") + QString::fromLatin1(kAprobada));
    EXPECT_TRUE(log.contains(QString::fromLatin1(kAprobada)));
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(PagarEVO, AnAnswerSplitOrLateIsReadWhole) {
    const QByteArray sinLongitud = kAprobada.mid(4);
    const struct {
        const char* caso;
        prueba::RespuestaTerminal venta;
    } casos[] = {
        {"split with its length",
         {{kAprobada.left(9), kAprobada.mid(9, 20), kAprobada.mid(29)}, {0, 150, 150}}},
        {"length itself split", {{kAprobada.left(2), kAprobada.mid(2)}, {0, 100}}},
        {"late", {{kAprobada}, {700}}},
        {"no length, then quiet", {{sinLongitud.left(15), sinLongitud.mid(15)}, {0, 50}}},
    };
    for (const auto& c : casos) {
        prueba::TerminalFalsa t;
        t.respuestas[QStringLiteral("T060S000")] = c.venta;
        t.respuestas[QStringLiteral("CONFIRM")] = {{confirmacionEVO()}};
        TPagoEVO p({QStringLiteral("127.0.0.1"), QString::number(t.puerto()), 5});
        const TResultadoEVO r = p.PagarEVO(150);
        EXPECT_TRUE(r.Aprobado()) << c.caso;
        EXPECT_EQ(r.Campo(QStringLiteral("trn_amount")), QStringLiteral("150.00")) << c.caso;
        EXPECT_EQ(r.Campo(QStringLiteral("mer_legend1")), QStringLiteral("MI TIENDA SA")) << c.caso;
    }
}

TEST_F(PagarEVO, ARefusedConfirmationAddsNothingAndSaysSo) {
    terminal.respuestas[QStringLiteral("T060S000")] = {{kAprobada}};
    terminal.respuestas[QStringLiteral("CONFIRM")] = {{confirmacionEVO(QStringLiteral("0"))}};
    EXPECT_TRUE(pagar(150).Vacio());
    EXPECT_EQ(
        dialogos.messages(),
        QStringList{QStringLiteral("Error al tratar de confirmar la transacción, no se aplico el cobro")});
}

TEST_F(PagarEVO, ADeclinedSaleReturnsTheHostsMessage) {
    terminal.respuestas[QStringLiteral("T060S000")] = {
        {respuestaEVO({{QStringLiteral("trn_internal_respcode"), QStringLiteral("05")},
                       {QStringLiteral("trn_msg_host"), QStringLiteral("FONDOS INSUFICIENTES")}})}};
    terminal.respuestas[QStringLiteral("CONFIRM")] = {{confirmacionEVO()}};
    const TResultadoEVO r = pagar(80);
    EXPECT_FALSE(r.Aprobado());
    EXPECT_EQ(r.Campo(QStringLiteral("trn_msg_host")), QStringLiteral("FONDOS INSUFICIENTES"));
}

TEST_F(PagarEVO, SilenceOrNoServiceEndsUnapprovedWithinTheTimeOut) {
    // Nothing answers the sale.
    EXPECT_TRUE(pagar(150, 1).Vacio());
    EXPECT_EQ(traza.last(), QStringLiteral("Timeout alcanzado sin respuesta"));
    EXPECT_EQ(terminal.recibidos, QStringList{TramaVentaEVO(150)});
    EXPECT_EQ(tramas, TramaVentaEVO(150) + QStringLiteral(" --- "));

    // The sale is answered, the confirmation is not.
    traza.clear();
    terminal.respuestas[QStringLiteral("T060S000")] = {{kAprobada}};
    EXPECT_TRUE(pagar(150, 1).Vacio());
    EXPECT_EQ(traza.last(), QStringLiteral("Timeout alcanzado sin respuesta"));

    // No service listens on the port.
    QTcpServer cerrado;
    cerrado.listen(QHostAddress::LocalHost, 0);
    const quint16 puerto = cerrado.serverPort();
    cerrado.close();
    TPagoEVO p({QStringLiteral("127.0.0.1"), QString::number(puerto), 1});
    QStringList t;
    p.Traza = [&t](const QString& s) { t << s; };
    EXPECT_TRUE(p.PagarEVO(150).Vacio());
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Error al conectar: ")));
    EXPECT_EQ(t[1], QStringLiteral("No conectado al servidor."));
    EXPECT_TRUE(dialogos.shown.isEmpty());

    TPagoEVO sinPuerto({QStringLiteral("127.0.0.1"), QStringLiteral("abc"), 1});
    EXPECT_THROW(sinPuerto.PagarEVO(150), std::invalid_argument);
}

} // namespace
