#include "invoicing/EmiteFactura.h"
#include "FacturaPrueba.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Instalacion.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

class EmisionFactura : public FacturaPrueba {
protected:
    void SetUp() override {
        FacturaPrueba::SetUp();
        InstalarPlantillasDeFabrica(ctx->RutaInstalacion);
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 40, FacturaSerie = 'A'"));
    }
    qint64 contador() {
        return valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toLongLong();
    }
    QString facturaDe(int nota) {
        return valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = :id"),
                     {{QStringLiteral("id"), nota}})
            .toString();
    }
    // The stamping as the provider answers: the sealed document with its stamp.
    TEmisionFactura emision(const QString& uuid = QStringLiteral("5E2D6AFF-2DD7-43D1-83D3-14C1ACA396D9")) {
        TEmisionFactura e(*ctx);
        e.Timbrar = [uuid](const QString&, const QString&, const QByteArray& xml) {
            return QString::fromUtf8(timbra(xml, uuid));
        };
        return e;
    }
};

TEST_P(EmisionFactura, EmiteGuardaYDejaXmlQrYPdf) {
    nota(1, {{1, 100, 2}, {2, 50}});
    const TResultadoEmision r = emision().Emitir(solicitud({1}));
    ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Folio.Referencia(), QStringLiteral("A41"));
    EXPECT_EQ(contador(), 41);
    EXPECT_EQ(facturaDe(1), QStringLiteral("41"));
    EXPECT_TRUE(QFile::exists(ctx->RutaInstalacion + QStringLiteral("Factura.xml")));
    EXPECT_TRUE(QFile::exists(ctx->RutaInstalacion + QStringLiteral("Cadena.txt")));
    QFile xml(r.Carpeta + r.ArchivoXml);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray guardado = xml.readAll();
    EXPECT_TRUE(guardado.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    EXPECT_FALSE(guardado.contains('\n'));
    EXPECT_TRUE(guardado.contains(r.UUID.toUtf8()));
    EXPECT_FALSE(QImage(r.ArchivoQR).isNull());
    // The PDF is made from the stored records: read back through the same template as text.
    ASSERT_TRUE(QFile::exists(r.Carpeta + r.ArchivoPdf));
    platform::report::Report rep(TImpresion(*ctx).RutaPlantilla(QStringLiteral("CFDI33")));
    rep.data() = DatosFactura(*ctx, QStringLiteral("A"), QStringLiteral("41"), {});
    const QString texto = platform::report::reportText(rep.prepare());
    for (const QString& s : {r.UUID, QStringLiteral("290.00"), QStringLiteral("DOSCIENTOS NOVENTA")})
        EXPECT_TRUE(texto.contains(s, Qt::CaseInsensitive)) << s.toStdString() << "\n" << texto.toStdString();
}

TEST_P(EmisionFactura, UnDatoFiscalEnBlancoSeRechazaAntesDeTomarElNumero) {
    nota(1, {{1, 100}});
    for (const DatoEnBlanco& d : datosEnBlanco()) {
        SCOPED_TRACE(d.nombre);
        restauraDatosFiscales();
        d.borra(*this);
        int enviados = 0;
        TEmisionFactura e(*ctx);
        e.Timbrar = [&](const QString&, const QString&, const QByteArray&) {
            ++enviados;
            return QString();
        };
        const TResultadoEmision r = e.Emitir(solicitud({1}));
        EXPECT_EQ(r.Mensaje, d.mensaje);
        EXPECT_EQ(r.Folio.Folio, 0);
        EXPECT_EQ(enviados, 0);
        EXPECT_EQ(contador(), 40);
        EXPECT_FALSE(QFile::exists(ctx->RutaInstalacion + QStringLiteral("Factura.xml")));
        // Nor is a document without it ever sealed.
        EXPECT_THROW(ConstruyeFactura(*ctx, solicitud({1}), QStringLiteral("A"), 41), EFactura);
    }
    restauraDatosFiscales();
    const TResultadoEmision r = emision().Emitir(solicitud({1}));
    EXPECT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
}

TEST(TextoQR, LlevaLaDireccionDeVerificacionConTotalYFinDelSello) {
    const QString t =
        TextoQR(QStringLiteral("U-1"), QStringLiteral("EKU9003173C9"), QStringLiteral("XAXX010101000"),
                QStringLiteral("1160.50"), QStringLiteral("ABCDEFGH12345678=="));
    EXPECT_EQ(t, QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=U-1"
                                "&re=EKU9003173C9&rr=XAXX010101000&tt=1160.50&fe=345678=="));
    // The picture holds exactly that symbol: 3 pixels a module, 4 modules of margin.
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("qr.bmp"));
    EscribeQR(archivo, t);
    const QImage img(archivo);
    const auto s = platform::report::encodeBarcode(QStringLiteral("qr"), t);
    ASSERT_EQ(img.width(), (s.width + 8) * 3);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.width; ++c)
            ASSERT_EQ(qGray(img.pixel((c + 4) * 3 + 1, (r + 4) * 3 + 1)) < 128, s.isDark(r, c));
}

TEST_P(EmisionFactura, UnFalloAntesDelTimbreDevuelveElNumeroSoloSiSigueSiendoElUltimo) {
    nota(1, {{1, 100}});
    struct Caso {
        const char* nombre;
        std::function<void(TEmisionFactura&)> preparar;
        qint64 contador;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"timbrado rechazado", [](TEmisionFactura& e) { e.Timbrar = [](auto&&...) { return QString(); }; },
         40, QStringLiteral("Problema con XML Timbrado: ")},
        {"otro equipo tomó un número",
         [this](TEmisionFactura& e) {
             e.Timbrar = [this](auto&&...) {
                 sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 42"));
                 return QString();
             };
         },
         42, QStringLiteral("Problema con XML Timbrado: ")},
        {"certificado ausente",
         [this](TEmisionFactura&) { configuracion(147, QStringLiteral("/no/existe.cer")); }, 40,
         QStringLiteral(
             "Hay un problema con la ubicación del certificado, por favor revisa la configuración de "
             "facturación, gracias!")},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 40"));
        TEmisionFactura e = emision();
        c.preparar(e);
        const TResultadoEmision r = e.Emitir(solicitud({1}));
        EXPECT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::SinEmitir)) << c.nombre;
        EXPECT_EQ(r.Mensaje, c.mensaje) << c.nombre;
        EXPECT_EQ(contador(), c.contador) << c.nombre;
        EXPECT_EQ(facturaDe(1), QStringLiteral("0")) << c.nombre;
    }
}

TEST_P(EmisionFactura, TimbradaSinRegistrosConservaXmlYCfdiYSeCompleta) {
    nota(1, {{1, 100}});
    sql(QStringLiteral("ALTER TABLE Tbl_App_SaldosCFDI RENAME TO SaldosApartados"));
    TEmisionFactura e = emision();
    TResultadoEmision r = e.Emitir(solicitud({1}));
    ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Incompleta));
    EXPECT_TRUE(r.Mensaje.contains(r.UUID)) << r.Mensaje.toStdString();
    EXPECT_EQ(contador(), 41); // a stamped number is never given back
    EXPECT_TRUE(QFile::exists(r.Carpeta + r.ArchivoXml));
    EXPECT_EQ(valor(QStringLiteral("SELECT UUID FROM Tbl_App_CFDIs")).toString(), r.UUID);
    EXPECT_EQ(facturaDe(1), QStringLiteral("0"));

    sql(QStringLiteral("ALTER TABLE SaldosApartados RENAME TO Tbl_App_SaldosCFDI"));
    ASSERT_TRUE(e.Completar(r));
    EXPECT_EQ(facturaDe(1), QStringLiteral("41"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 1);
}

QUVO_MOTORES(EmisionFactura);

} // namespace
