#include "platform/core/QtTranslations.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installQtTranslations(const QString& language) {
    // Owned by the application, so it outlives every window that uses it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + language, folder) ||
        !QCoreApplication::installTranslator(translator)) {
        logWarning(QStringLiteral("Traducciones"),
                   QStringLiteral("no se encontró qtbase_%1 en %2").arg(language, folder));
        delete translator;
        return false;
    }
    return true;
}

} // namespace platform
