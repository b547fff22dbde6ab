/*
 * Sets the application-wide font and finds out whether the machine really has the two families the
 * windows are laid out in. Both entry points set the font first, then compare names; one returns
 * the missing families, the other logs them later.
 */
#include "platform/ui/ApplicationFont.h"

#include "platform/core/Log.h"

#include <QApplication>
#include <QFontInfo>
#include <QTimer>

namespace platform::ui {

QFont uiFont(int pointSize) {
    return QFont(QString::fromLatin1(kUiFontFamily), pointSize);
}

QFont uiFixedFont(int pointSize) {
    QFont f(QString::fromLatin1(kUiFixedFontFamily), pointSize);
    f.setStyleHint(QFont::Monospace);
    return f;
}

namespace {

QStringList familiasQueFaltan() {
    QStringList faltan;
    // The font database answers with whatever family it fell back to when one is missing.
    for (const QFont& f : {uiFont(), uiFixedFont()}) {
        // QFontInfo describes the font actually matched, while f.family() is still the name asked
        // for, so a difference means a substitute.
        const QString real = QFontInfo(f).family();
        if (real != f.family())
            faltan << QStringLiteral("%1: se muestra como %2").arg(f.family(), real);
    }
    return faltan;
}

} // namespace

QStringList useApplicationFont() {
    QApplication::setFont(uiFont());
    return familiasQueFaltan();
}

void useApplicationFontOrWarn() {
    QApplication::setFont(uiFont());
    // With qApp as context, the check is dropped if the application object goes first.
    QTimer::singleShot(0, qApp, [] {
        for (const QString& falta : familiasQueFaltan())
            logWarning(
                QStringLiteral("Fuente"),
                QStringLiteral("Falta la fuente de las ventanas (%1): los textos pueden no caber y las "
                               "ventanas salirse de la pantalla. Instale el paquete %2.")
                    .arg(falta, QString::fromLatin1(kUiFontPackage)));
    });
}

} // namespace platform::ui
