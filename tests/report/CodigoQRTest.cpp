#include "platform/report/Barcode.h"
#include "support/LectorQR.h"

#include <gtest/gtest.h>

using platform::report::BarcodeCharset;
using platform::report::encodeBarcode;
using prueba::SegmentoQR;

namespace {

std::vector<SegmentoQR> segmentos(const QString& texto, BarcodeCharset juego) {
    QString error;
    const auto s = prueba::LeeSegmentosQR(encodeBarcode(QStringLiteral("qr"), texto, juego).modules, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return s;
}

TEST(CodigoQR, EnUtf8DeclaraSuDesignadorAntesDeLosBytes) {
    const QString textos[] = {
        QStringLiteral("https://tienda.example/ticket/77"),
        QStringLiteral("re=\u00d1A\u00d1\u00d1010101AAA&rr=XAXX010101000"),
        QStringLiteral("Caf\u00e9 \u20ac 12345678901234567890 ABCDEFGHIJ"),
        QString(300, u'x') + QStringLiteral("\u00d1"),
    };
    for (const QString& t : textos) {
        SCOPED_TRACE(t.toStdString());
        const auto s = segmentos(t, BarcodeCharset::Utf8);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front().modo, SegmentoQR::Eci);
        EXPECT_EQ(s.front().eci, 26);
        EXPECT_EQ(prueba::DatosQR(s), t.toUtf8());
    }
}

TEST(CodigoQR, PorOmisionEscribeLatin1SinDesignador) {
    // The symbology's own rule, which a reader takes as Latin-1: what labels keep.
    const QString t = QStringLiteral("\u00d1AN010101AAA");
    const auto s = segmentos(t, BarcodeCharset::Default);
    ASSERT_FALSE(s.empty());
    for (const SegmentoQR& g : s)
        EXPECT_NE(g.modo, SegmentoQR::Eci);
    EXPECT_EQ(prueba::DatosQR(s), t.toLatin1());
}

TEST(CodigoQR, LosSimbolosLinealesNoCambian) {
    const auto a = encodeBarcode(QStringLiteral("code128"), QStringLiteral("7501234"), BarcodeCharset::Utf8);
    const auto b = encodeBarcode(QStringLiteral("code128"), QStringLiteral("7501234"));
    EXPECT_EQ(a.modules, b.modules);
}

} // namespace
