#pragma once

#include <QWidget>

namespace actualizador {

// The updater's wizard window; for now its welcome page.
class TFrmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
};

} // namespace actualizador
