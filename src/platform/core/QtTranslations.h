#pragma once

#include <QString>

namespace platform {

// Loads Qt's own translations of its dialogs and buttons ("Yes", "Cancel"...) for `language`
// from the folder Qt was installed with, and installs them in the running application.
// False when the translation file is not there (the buttons stay in English).
bool installQtTranslations(const QString& language);

} // namespace platform
