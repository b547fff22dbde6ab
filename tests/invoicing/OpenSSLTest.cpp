#include "invoicing/OpenSSL.h"
#include "CertificadoPrueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class LlaveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        cer = prueba::creaCertificado(dir->path());
        otro = prueba::creaCertificado(dir->path(), QStringLiteral("30001000000500003417"));
        // A password with a trailing blank, kept as typed.
        conBlanco = prueba::creaCertificado(dir->path(), QStringLiteral("30001000000500003418"),
                                            QStringLiteral("clave "));
    }
    static void TearDownTestSuite() { delete dir; }
    static QString copia(const QString& origen, const QString& nombre) {
        const QString destino = dir->filePath(nombre);
        QFile::remove(destino);
        QFile::copy(origen, destino);
        return destino;
    }
    static inline QTemporaryDir* dir = nullptr;
    static inline prueba::CertificadoPrueba cer, otro, conBlanco;
};

// Runs `f` and gives the message of the key exception it raised, checking its class.
template <typename E> QString mensajeDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Mensaje;
    } catch (const ELlaveException& e) {
        ADD_FAILURE() << "another exception class: " << e.what();
        return e.Mensaje;
    }
    ADD_FAILURE() << "no exception";
    return {};
}

TEST_F(LlaveTest, ErroresDeLaLlaveConSuTexto) {
    const QString noExiste = dir->filePath(QStringLiteral("no_existe.key"));
    const QString pem = copia(cer.key, QStringLiteral("llave.pem.key"));
    TOpenSSL o;
    auto asigna = [&](const QString& ruta, const QString& clave) {
        return [&o, ruta, clave] { o.AsignarLlavePrivada(ruta, clave); };
    };
    EXPECT_EQ(mensajeDe<ENoExisteArchivoException>(asigna(noExiste, cer.clave)),
              QStringLiteral("El archivo de llave privada no existe: ") + noExiste);
    EXPECT_EQ(
        mensajeDe<ELlaveFormatoIncorrectoException>(asigna(pem, cer.clave)),
        QStringLiteral(
            "La llave privada debe de ser el archivo binario (.key, .cer) y no el formato base64 .pem"));
    EXPECT_EQ(mensajeDe<ELlaveFormatoIncorrectoException>(asigna(cer.pem, cer.clave)).isEmpty(), false);
    for (const QString& vacia : {QString(), QStringLiteral("   ")})
        EXPECT_EQ(mensajeDe<ELlavePrivadaClaveIncorrectaException>(asigna(cer.key, vacia)),
                  QStringLiteral("La clave de la llave privada esta vacia"));
    for (const QString& mala :
         {QStringLiteral("otraClave99"), QStringLiteral("12345678"), QStringLiteral("Zz9-secreta")}) {
        const QString m = mensajeDe<ELlavePrivadaClaveIncorrectaException>(asigna(cer.key, mala));
        EXPECT_EQ(m, QStringLiteral("La clave de la llave privada fue incorrecta"));
        EXPECT_FALSE(m.contains(mala));
    }
    // The certificate is no key.
    EXPECT_TRUE(mensajeDe<ELlaveLecturaException>(asigna(cer.cer, cer.clave))
                    .startsWith(QStringLiteral("Error al leer llave privada. Error reportado: ")));
    EXPECT_EQ(
        mensajeDe<ELlavePrivadaClaveIncorrectaException>(asigna(conBlanco.key, QStringLiteral("clave"))),
        QStringLiteral("La clave de la llave privada fue incorrecta"));
    EXPECT_NO_THROW(o.AsignarLlavePrivada(conBlanco.key, QStringLiteral("clave ")));
}

TEST_F(LlaveTest, SelloSinLlaveONiCabeEnElBuffer) {
    TOpenSSL sinLlave;
    EXPECT_EQ(mensajeDe<ELlaveLecturaException>(
                  [&] { sinLlave.HacerDigestion("||a||", TMetodoDigestion::tdSHA256); }),
              QStringLiteral("No se tiene asiganada la llave privada, favor de asignarla con el metodo "
                             "AsignarLlavePrivada"));
    TOpenSSL o;
    o.AsignarLlavePrivada(cer.key, cer.clave);
    EXPECT_NO_THROW(o.HacerDigestion(QByteArray(999999, 'a'), TMetodoDigestion::tdSHA256));
    EXPECT_TRUE(mensajeDe<ELongitudBufferPequenoException>([&] {
                    o.HacerDigestion(QByteArray(1000000, 'a'), TMetodoDigestion::tdSHA256);
                }).startsWith(QStringLiteral("Error de sellado digital: La cadena original fue mas grande")));
}

TEST_F(LlaveTest, ElSelloVerificaConElCertificado) {
    TOpenSSL o;
    o.AsignarLlavePrivada(cer.key, cer.clave);
    const QByteArray cadena = QStringLiteral("||4.0|A|1|Caf\u00e9 \u20ac \u0141\u00f3d\u017a|").toUtf8();
    const QString sello = o.HacerDigestion(cadena, TMetodoDigestion::tdSHA256);
    EXPECT_EQ(sello.size(), 344);
    EXPECT_TRUE(sello.endsWith(QStringLiteral("=")));
    EXPECT_FALSE(sello.contains(u'\n'));
    EXPECT_EQ(o.HacerDigestion(cadena, TMetodoDigestion::tdSHA256), sello);
    EXPECT_TRUE(prueba::selloVerifica(cer.publica, cadena, sello));
    EXPECT_FALSE(prueba::selloVerifica(otro.publica, cadena, sello));
    EXPECT_NE(o.HacerDigestion(cadena, TMetodoDigestion::tdSHA1), sello);
}

TEST_F(LlaveTest, SonParejaComparaLlaveYCertificado) {
    EXPECT_TRUE(TOpenSSL::SonPareja(cer.cer, cer.key, cer.clave));
    EXPECT_FALSE(TOpenSSL::SonPareja(otro.cer, cer.key, cer.clave));
    EXPECT_THROW(TOpenSSL::SonPareja(cer.cer, dir->filePath(QStringLiteral("nada.key")), cer.clave),
                 ENoExisteArchivoException);
    EXPECT_THROW(TOpenSSL::SonPareja(cer.cer, cer.key, QStringLiteral("mala")),
                 ELlavePrivadaClaveIncorrectaException);
}

TEST_F(LlaveTest, CertificadoComoLoLlevaElComprobante) {
    const TCertificadoEmisor c = LeeCertificadoEmisor(cer.cer);
    EXPECT_EQ(c.NoCertificado, cer.numero);
    QFile f(cer.cer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.Certificado, QString::fromLatin1(f.readAll().toBase64()));
    // The same certificate in PEM gives the same texts.
    const QString pem = dir->filePath(QStringLiteral("cer.pem"));
    prueba::openssl({QStringLiteral("x509"), QStringLiteral("-inform"), QStringLiteral("DER"),
                     QStringLiteral("-in"), cer.cer, QStringLiteral("-out"), pem});
    const TCertificadoEmisor p = LeeCertificadoEmisor(pem);
    EXPECT_EQ(p.NoCertificado, c.NoCertificado);
    EXPECT_EQ(p.Certificado, c.Certificado);
    const QString sinUbicacion = QStringLiteral("Hay un problema con la ubicación del certificado, por favor "
                                                "revisa la configuración de facturación, gracias!");
    EXPECT_EQ(mensajeDe<ECertificadoException>(
                  [&] { LeeCertificadoEmisor(dir->filePath(QStringLiteral("no.cer"))); }),
              sinUbicacion);
    EXPECT_EQ(mensajeDe<ECertificadoException>([&] { LeeCertificadoEmisor(cer.key); }), sinUbicacion);
}

TEST_F(LlaveTest, LaLlaveYaLeidaSigueAlContenidoDelArchivoYALaClave) {
    const QString ruta = copia(cer.key, QStringLiteral("emisor.key"));
    TOpenSSL o;
    o.AsignarLlavePrivada(ruta, cer.clave);
    EXPECT_EQ(o.Modulo(), LeeCertificadoEmisor(cer.cer).Modulo);
    // A key already opened does not open with another password.
    EXPECT_THROW(o.AsignarLlavePrivada(ruta, QStringLiteral("mala")), ELlavePrivadaClaveIncorrectaException);
    // Another key saved under the same name is the one that seals.
    copia(otro.key, QStringLiteral("emisor.key"));
    o.AsignarLlavePrivada(ruta, otro.clave);
    EXPECT_EQ(o.Modulo(), LeeCertificadoEmisor(otro.cer).Modulo);
    const QByteArray cadena("||4.0|A|1||");
    EXPECT_TRUE(
        prueba::selloVerifica(otro.publica, cadena, o.HacerDigestion(cadena, TMetodoDigestion::tdSHA256)));
}

TEST_F(LlaveTest, ComprobanteFueraDeVigenciaOLlaveAjenaSeRechazan) {
    const TCertificadoEmisor c = LeeCertificadoEmisor(cer.cer);
    EXPECT_EQ(c.VigenteDesde, prueba::kVigenteDesde);
    EXPECT_EQ(c.VigenteHasta, prueba::kVigenteHasta);
    TOpenSSL propia, ajena;
    propia.AsignarLlavePrivada(cer.key, cer.clave);
    ajena.AsignarLlavePrivada(otro.key, otro.clave);
    const QDateTime desde = prueba::kVigenteDesde, hasta = prueba::kVigenteHasta;
    const QString vigencia = QStringLiteral("): es válido del ") +
                             desde.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                             QStringLiteral(" al ") +
                             hasta.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                             QStringLiteral(", por favor revisa la configuración de facturación, gracias!");
    struct Caso {
        const char* nombre;
        QDateTime fecha;
        const TOpenSSL* llave;
        QString mensaje; // empty: accepted
    };
    const QDateTime antes = desde.addSecs(-1).toLocalTime(), despues = hasta.addSecs(1).toLocalTime();
    const std::vector<Caso> casos = {
        {"primer instante", desde.toLocalTime(), &propia, {}},
        {"último instante", hasta.toLocalTime(), &propia, {}},
        {"antes de su vigencia", antes, &propia,
         QStringLiteral("El certificado ") + cer.numero +
             QStringLiteral(" no está vigente para la fecha del comprobante (") +
             antes.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + vigencia},
        {"vencido", despues, &propia,
         QStringLiteral("El certificado ") + cer.numero +
             QStringLiteral(" no está vigente para la fecha del comprobante (") +
             despues.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + vigencia},
        {"llave de otro certificado", desde.addDays(1), &ajena,
         QStringLiteral("La llave privada no corresponde al certificado ") + cer.numero +
             QStringLiteral(", por favor revisa la configuración de facturación, gracias!")},
    };
    for (const Caso& k : casos) {
        try {
            VerificaCertificadoYLlave(c, *k.llave, k.fecha);
            EXPECT_TRUE(k.mensaje.isEmpty()) << k.nombre;
        } catch (const ELlaveException& e) {
            EXPECT_EQ(e.Mensaje, k.mensaje) << k.nombre;
        }
    }
    EXPECT_THROW(VerificaCertificadoYLlave(c, propia, despues), ECertificadoNoVigenteException);
    EXPECT_THROW(VerificaCertificadoYLlave(c, ajena, desde), ELlaveNoCorrespondeException);
}

TEST(OpenSSL, CalcularSHA1) {
    EXPECT_EQ(TOpenSSL::CalcularSHA1("abc"), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

} // namespace
