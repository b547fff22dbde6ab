#include "shell/CajasCifras.h"

#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <QStackedWidget>

namespace {

// Brings the box's page to the front in every stack (tabs included) that holds it.
void mostrarPagina(QWidget* w) {
    for (QWidget* hijo = w; hijo && hijo->parentWidget(); hijo = hijo->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(hijo->parentWidget()))
            pila->setCurrentWidget(hijo);
}

} // namespace

bool CajasCifrasValidas(const std::vector<TCajaCifra>& cajas) {
    for (const TCajaCifra& c : cajas) {
        const TMonedaCaja r = LeeCifraCaja(c.caja->text(), c.titulo, c.tipo, c.opcional);
        if (r.Mensaje.isEmpty())
            continue;
        platform::ui::dialogs().message(r.Mensaje, platform::ui::Icon::Warning);
        mostrarPagina(c.caja);
        c.caja->setFocus();
        return false;
    }
    return true;
}
