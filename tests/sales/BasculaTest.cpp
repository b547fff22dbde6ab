// The weighing scale: the answer of each model turned into a weight, and the whole exchange with
// a scale on a pseudo-terminal, from the core and from the sales screen.
#include "BasculaFalsa.h"
#include "PantallaPrueba.h"

#include "sales/Bascula.h"
#include "shell/ConfCampos.h"

#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>

namespace prueba {
namespace {

// Takes ints so that values such as 0xFF need no cast at the call. Zero bytes are kept as data,
// whereas a string literal read as a C string would end at the first one.
QByteArray bytes(std::initializer_list<int> b) {
    QByteArray r;
    for (int x : b)
        r.append(static_cast<char>(x));
    return r;
}

// Shared by two tests: `peso` is the expected weight text in TextoDelPesoPorModelo, but "sí" or
// "no" in RespuestaCompleta. An empty `peso` means that no weight can be read.
struct CasoTexto {
    const char* caso;
    const char* modelo;
    QByteArray respuesta;
    const char* peso;
};

TEST(InterpretarBascula, TextoDelPesoPorModelo) {
    // In the model 4 rows a stable frame wins wherever it stands: of 1.200 unstable, 1.500 stable
    // and a later unstable frame, the result is "1.500". With no stable frame the last readable
    // one counts. The digits come from the three bytes after the state, so 00 15 00 reads 001500,
    // and the point code in the state places the point: code 4 leaves three decimals ("1.500"),
    // code 1 leaves none ("1500.").
    const CasoTexto casos[] = {
        {"BPP-40", "0", "WTST +  1.250 kg\r\n", "1.250"},
        {"BPP-40 en minúsculas", "0", "wtst+0.500 kg\r\n", "0.500"},
        {"BPP-40 sin blanco tras el número", "0", "1.250\r\n", ""},
        {"Genérica", "2", "  + 12.5 kg", "12.5"},
        {"Genérica vacía", "2", "", ""},
        {"Magellan", "1", " 0.750 \r", "0.750"},
        {"Porcionadora", "3", "ST,GS\r\n+  2.500 kg\r\nOK", "2.500"},
        {"Porcionadora con un solo CR LF", "3", "ST,GS\r\n+  2.500 kg\r\n", ""},
        {"BPP-150 estable en kg", "4", bytes({0x44, 0x00, 0x15, 0x00, 0x02, 0xFF}), "1.500"},
        {"BPP-150 negativo", "4", bytes({0x64, 0x00, 0x15, 0x00, 0x02, 0xFF}), "-1.500"},
        {"BPP-150 inestable y luego estable", "4",
         bytes({0x04, 0x00, 0x12, 0x00, 0x02, 0xFF, 0x44, 0x00, 0x15, 0x00, 0x02, 0xFF, 0x04, 0x99, 0x99,
                0x00, 0x02, 0xFF}),
         "1.500"},
        {"BPP-150 sólo inestable: la última", "4",
         bytes({0x04, 0x00, 0x12, 0x00, 0x02, 0xFF, 0x04, 0x00, 0x13, 0x00, 0x02, 0xFF}), "1.300"},
        // The unit byte 0F before the end mark: "0FFF" must not be cut between bytes.
        {"BPP-150 con F en bytes vecinos", "4", bytes({0x44, 0x00, 0x15, 0x00, 0x0F, 0xFF}), "1.500"},
        {"BPP-150 basura se salta", "4",
         bytes({0x44, 0x00, 0xAB, 0x00, 0x02, 0xFF, 0x01, 0x02, 0xFF, 0x04, 0x00, 0x13, 0x00, 0x02, 0xFF}),
         "1.300"},
        {"BPP-150 sólo basura", "4", bytes({0x44, 0x00, 0xAB, 0x00, 0x02, 0xFF}), ""},
        {"BPP-150 sin decimales", "4", bytes({0x41, 0x00, 0x15, 0x00, 0x02, 0xFF}), "1500."},
        {"BPP-150 código de punto 7 no convierte", "4", bytes({0x47, 0x00, 0x15, 0x00, 0x02, 0xFF}), ""},
    };
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(TextoPesoBascula(QString::fromLatin1(c.modelo), c.respuesta), QString::fromUtf8(c.peso));
    }
}

// Pins how the first byte of a model 4 frame splits into fields, which the weight text and the
// check for a complete answer both depend on.
TEST(InterpretarBascula, BitsDelEstado) {
    struct Caso {
        const char* linea;
        int decimales, modo, negativo, estable, sobrecarga;
        const char* unidad;
    };
    // The first two hex digits are the state. 9A is 1001 1010 in binary: the low three bits give 2
    // for the decimals, the next two give mode 3, the 0x20 (negative) and 0x40 (stable) bits are
    // clear, and 0x80 marks overload. The last two digits choose the unit: 01 is lb, while 00 and
    // 02 both give kg.
    const Caso casos[] = {
        {"4400150002", 4, 0, 0, 1, 0, "kg"},
        {"6400150001", 4, 0, 1, 1, 0, "lb"},
        {"9A00150002", 2, 3, 0, 0, 1, "kg"},
        {"0300150000", 3, 0, 0, 0, 0, "kg"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        TScaleRead r;
        // The reader takes hex text already cut into lines, without the FF end mark, and not the
        // raw bytes.
        InterpretarLecturaBascula({QString::fromLatin1(c.linea)}, r);
        EXPECT_EQ(r.NumOfDec, c.decimales);
        EXPECT_EQ(r.OpMode, c.modo);
        EXPECT_EQ(r.Negative, c.negativo);
        EXPECT_EQ(r.Stable, c.estable);
        EXPECT_EQ(r.OvrLoad, c.sobrecarga);
        EXPECT_EQ(r.UnitWt, QString::fromLatin1(c.unidad));
    }
    // Each FF closes a line, so an answer that ends in FF leaves an empty string after its last
    // frame. Code that walks this list must expect that extra entry.
    EXPECT_EQ(LineasBascula(bytes({0x44, 0x00, 0x15, 0x00, 0x02, 0xFF})),
              (QStringList{QStringLiteral("4400150002"), QString()}));
}

// Decides when the exchange may stop reading. Too early a "sí" would cut a split answer short; a
// "no" on a whole answer would keep the cashier waiting. A bare line end is not an answer, model 3
// needs something after its second line end, and model 4 needs a stable frame together with its
// end mark.
TEST(InterpretarBascula, RespuestaCompleta) {
    const CasoTexto casos[] = {
        {"línea sin fin", "0", "WTST +  1.2", "no"},
        {"línea con fin", "0", "WTST +  1.250 kg\r", "sí"},
        {"sólo el fin de línea", "2", "\r\n", "no"},
        {"porcionadora a media", "3", "ST\r\n+ 2.5 kg\r\n", "no"},
        {"porcionadora entera", "3", "ST\r\n+ 2.5 kg\r\nO", "sí"},
        {"BPP-150 inestable", "4", bytes({0x04, 0x00, 0x12, 0x00, 0x02, 0xFF}), "no"},
        {"BPP-150 estable sin marca", "4", bytes({0x44, 0x00, 0x12, 0x00, 0x02}), "no"},
        {"BPP-150 estable", "4",
         bytes({0x04, 0x00, 0x12, 0x00, 0x02, 0xFF, 0x44, 0x00, 0x12, 0x00, 0x02, 0xFF}), "sí"},
    };
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Only "sí" turns into true, so a mistyped expectation would count as "no".
        EXPECT_EQ(RespuestaCompletaBascula(QString::fromLatin1(c.modelo), c.respuesta),
                  QString::fromUtf8(c.peso) == QStringLiteral("sí"));
    }
}

TEST(InterpretarBascula, PuertoYVelocidad) {
    EXPECT_EQ(DispositivoBascula(QStringLiteral("/dev/pts/9"), QString()), QStringLiteral("/dev/pts/9"));
    // The explicit device wins over the port name and is trimmed first.
    EXPECT_EQ(DispositivoBascula(QStringLiteral("Com1"), QStringLiteral(" /dev/ttyUSB0 ")),
              QStringLiteral("/dev/ttyUSB0"));
#ifndef Q_OS_WIN
    // COM ports count from 1 and ttyS devices from 0, so Com1 becomes ttyS0 and COM3 becomes
    // ttyS2; upper or lower case makes no difference.
    EXPECT_EQ(DispositivoBascula(QStringLiteral("Com1"), QString()), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(DispositivoBascula(QStringLiteral("COM3"), QString()), QStringLiteral("/dev/ttyS2"));
#endif
    for (int v : {2400, 4800, 9600, 14400, 19200})
        EXPECT_EQ(VelocidadBascula(QString::number(v)), v);
    // Speeds outside the list above fall back to 9600, even a plain number such as "300".
    for (const char* otro : {"", "300", "9600 ", "abc"})
        EXPECT_EQ(VelocidadBascula(QString::fromLatin1(otro)), 9600) << otro;
}

// ---- The exchange with a scale on a pseudo-terminal.

TConfCampos conf(const BasculaFalsa& b, const char* modelo, const char* solicitud = "P") {
    // Settings that work as they stand, so a test can spoil one field and know that field caused
    // the result. The port stays "Com1" on purpose: the pseudo-terminal is reached only because
    // ConfBasDispositivo takes precedence.
    TConfCampos c;
    c.ConfBasAct = QStringLiteral("1");
    c.ConfBasPue = QStringLiteral("Com1");
    c.ConfBasDispositivo = b.dispositivo();
    c.ConfBasPar = QStringLiteral("N");
    c.ConfBasByt = QStringLiteral("8");
    c.ConfBasSto = QStringLiteral("1");
    c.ConfBasBPS = QStringLiteral("9600");
    c.ConfBasDS = QString::fromLatin1(solicitud);
    c.ConfBasModelo = QString::fromLatin1(modelo);
    return c;
}

TEST(ProtocoloBascula, CadaModeloContraLaBasculaFalsa) {
    struct Caso {
        const char* caso;
        const char* modelo;
        const char* solicitud;    // the setting's request (models 0 to 3)
        const char* enviada;      // what reaches the scale
        QList<QByteArray> partes; // each sent once the program has read the one before
        // No value means the exchange must refuse the reading and explain it in `mensaje`; zero
        // and negative weights are refused too.
        std::optional<double> peso;
        QString mensaje;
    };
    const Caso casos[] = {
        {"BPP-40", "0", "P", "P", {"WTST +  1.250 kg\r\n"}, 1.25, {}},
        {"respuesta en partes", "0", "P", "P", {"WTST + ", " 2.0", "00 kg\r\n"}, 2.0, {}},
        {"solicitud de varios caracteres", "2", "PW\r", "PW\r", {"  0.345 kg\r\n"}, 0.345, {}},
        {"Magellan", "1", "W", "W", {"0.750\r"}, 0.75, {}},
        {"Porcionadora", "3", "P", "P", {"ST,GS\r\n+  2.500 kg\r\n", "OK\r\n"}, 2.5, {}},
        {"BPP-150 pide P sin ver el ajuste",
         "4",
         "X",
         "P",
         {bytes({0x44, 0x00, 0x15, 0x00, 0x02, 0xFF})},
         1.5,
         {}},
        {"BPP-150 inestable y luego estable",
         "4",
         "P",
         "P",
         {bytes({0x04, 0x00, 0x12, 0x00, 0x02, 0xFF}), bytes({0x44, 0x00, 0x15, 0x00, 0x02, 0xFF})},
         1.5,
         {}},
        {"BPP-150 negativo",
         "4",
         "P",
         "P",
         {bytes({0x64, 0x00, 0x15, 0x00, 0x02, 0xFF})},
         std::nullopt,
         kBasculaSinPeso},
        {"peso cero", "0", "P", "P", {"WTST +  0.000 kg\r\n"}, std::nullopt, kBasculaSinPeso},
        {"basura", "0", "P", "P", {"%$#@ !!\r\n"}, std::nullopt, kBasculaMalConfigurada},
        {"silencio", "0", "P", "P", {}, std::nullopt, kBasculaSinPeso},
    };
    // One scale serves all the cases, so each exchange must also leave the line usable for the
    // next.
    BasculaFalsa b;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Stale bytes that end like a whole answer. Unless the exchange drops them, they would be
        // taken for the scale's reply: the silent case would then report a bad configuration, as
        // garbage does, and not a missing weight.
        b.ruido("ruido de la línea\r\n");
        // Must be armed before the exchange, which blocks this thread. The length makes the scale
        // wait for the whole request: for "PW\r" it answers after 3 bytes, not after the first.
        b.responder(c.partes, static_cast<int>(strlen(c.enviada)));
        const TPesada r = ProtocoloBascula(conf(b, c.modelo, c.solicitud));
        // Also joins the scale's thread, so the received bytes are complete and no longer being
        // written when they are compared.
        EXPECT_EQ(b.solicitud(), QByteArray(c.enviada));
        EXPECT_EQ(r.Peso.has_value(), c.peso.has_value());
        // The check above does not stop the test, so both values are tested again before they are
        // dereferenced.
        if (r.Peso && c.peso) {
            EXPECT_DOUBLE_EQ(*r.Peso, *c.peso);
        }
        EXPECT_EQ(r.Mensaje, c.mensaje);
    }
}

TEST(ProtocoloBascula, PuertoInexistenteYConfiguracionMala) {
    BasculaFalsa b;
    TConfCampos c = conf(b, "0");
    c.ConfBasDispositivo = QStringLiteral("/dev/no-existe-bascula");
    EXPECT_EQ(ProtocoloBascula(c).Mensaje, kBasculaSinAcceso);

    // Rebuilt from good settings each time, so that the previous bad field cannot cause the next
    // failure.
    c = conf(b, "0");
    c.ConfBasByt = QStringLiteral("ocho");
    EXPECT_EQ(ProtocoloBascula(c).Mensaje, kBasculaMalConfigurada);
    c = conf(b, "0");
    c.ConfBasPar = QStringLiteral("Z");
    EXPECT_EQ(ProtocoloBascula(c).Mensaje, kBasculaMalConfigurada);

    // A model the exchange does not know asks nothing; the port is free again afterwards.
    const TPesada sinModelo = ProtocoloBascula(conf(b, "7"));
    EXPECT_TRUE(sinModelo.SinModelo);
    EXPECT_TRUE(sinModelo.Mensaje.isEmpty());
    b.responder({"WTST +  3.000 kg\r\n"});
    // Compares whole optionals: a missing weight fails the check without being dereferenced.
    EXPECT_EQ(ProtocoloBascula(conf(b, "0")).Peso, std::optional<double>(3.0));
}

// ---- From the sales screen.

class BasculaEnVentas : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        producto(200, {{QStringLiteral("Pesado"), true},
                       {QStringLiteral("TipoProducto"), 2},
                       {QStringLiteral("Grabable"), false},
                       {QStringLiteral("Precio1"), 40.0}});
        // The port name and the request text are not copied: the device overrides the first, and
        // model 4 sends "P" whatever the second says.
        const TConfCampos c = conf(bascula, "4");
        p->ConfBasAct = c.ConfBasAct;
        p->ConfBasDispositivo = c.ConfBasDispositivo;
        p->ConfBasPar = c.ConfBasPar;
        p->ConfBasByt = c.ConfBasByt;
        p->ConfBasSto = c.ConfBasSto;
        p->ConfBasBPS = c.ConfBasBPS;
        p->ConfBasModelo = c.ConfBasModelo;
    }
    // Built with the fixture, before SetUp runs, so its device name is ready for the settings.
    BasculaFalsa bascula;
};

TEST_P(BasculaEnVentas, ElPesoEsLaCantidadYUnaFallaDejaTeclearlo) {
    TFrmVentas* v = abrir();
    bascula.responder({bytes({0x44, 0x00, 0x15, 0x00, 0x02, 0xFF})});
    escanear(v, QStringLiteral("200"));
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
    // The count runs two above the lines sold, and the first sold line is row 1.
    ASSERT_EQ(v->RowCount(), 3);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("1.5"));
    // 1.5 at a price of 40.00 gives 60.00.
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColTotal), QStringLiteral("$60.00"));
    EXPECT_TRUE(v->TxtCodigo->isEnabled());
    EXPECT_TRUE(v->TxtCantidad->isEnabled());

    // Unreadable frames are skipped: nothing of them reaches the code box.
    bascula.responder({bytes({0x44, 0x00, 0xAB, 0x00, 0x02, 0xFF})});
    escanear(v, QStringLiteral("200"));
    EXPECT_EQ(dialogos.lastMessage(), kBasculaSinPeso);
    EXPECT_FALSE(v->TxtCodigo->text().contains(QStringLiteral("AB")));
    EXPECT_EQ(v->RowCount(), 3);
    EXPECT_EQ(p->focusWidget(), v->TxtCantidad);
    // The cashier types the weight; this entry does not ask the scale.
    v->TxtCantidad->selectAll();
    // Replaces the selected text; without the selection the digits would join whatever the box
    // already holds.
    QTest::keyClicks(v->TxtCantidad, QStringLiteral("0.25"));
    QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
    ASSERT_EQ(v->RowCount(), 4);
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColCantidad), QStringLiteral("0.25"));

    // The port was closed after the failure: the next weighing works.
    bascula.responder({bytes({0x44, 0x00, 0x50, 0x00, 0x02, 0xFF})});
    escanear(v, QStringLiteral("200"));
    // Still the single message from the failed weighing: neither the typed entry nor this new
    // weighing added another.
    EXPECT_TRUE(dialogos.lastMessage() == kBasculaSinPeso && dialogos.messages().size() == 1);
    ASSERT_EQ(v->RowCount(), 5);
    EXPECT_EQ(celda(v, 3, TFrmVentas::ColCantidad), QStringLiteral("5"));
}

QUVO_MOTORES(BasculaEnVentas);

} // namespace
} // namespace prueba
