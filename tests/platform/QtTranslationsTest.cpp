#include "platform/core/QtTranslations.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

// Qt's own buttons (message boxes, file and print dialogs) speak the shop's language.
TEST(QtTranslations, QtsOwnButtonsSpeakSpanish) {
    ASSERT_TRUE(platform::installQtTranslations(QStringLiteral("es")))
        << "falta qtbase_es.qm: scripts/deps.sh instala qt6-translations-l10n";
    const struct {
        QDialogButtonBox::StandardButton boton;
        const char* texto;
    } casos[] = {{QDialogButtonBox::Yes, "Sí"},
                 {QDialogButtonBox::Cancel, "Cancelar"},
                 {QDialogButtonBox::Close, "Cerrar"}};
    for (const auto& c : casos) {
        QDialogButtonBox caja(c.boton);
        EXPECT_EQ(caja.button(c.boton)->text().remove(u'&'), QString::fromUtf8(c.texto));
    }
}
