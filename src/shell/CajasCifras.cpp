/*
 * Each number box carries its own caption, kind, optional flag, order and save button as dynamic
 * properties, so there is no separate list to keep in step with the widgets. Marking writes those
 * properties, collecting finds them again under a root widget and rebuilds the list in marking
 * order, and checking walks that list up to the first refused text. A box that was never marked is
 * left out of the collected list.
 */
#include "shell/CajasCifras.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <algorithm>

namespace {

// The properties a mark leaves on its box.
constexpr char kTitulo[] = "quvoCifraTitulo";
constexpr char kTipo[] = "quvoCifraTipo";
constexpr char kOpcional[] = "quvoCifraOpcional";
constexpr char kOrden[] = "quvoCifraOrden";
constexpr char kGuardar[] = "quvoCifraGuardar";

// Brings the box's page to the front in every stack (tabs included) that holds it.
void mostrarPagina(QWidget* w) {
    // setCurrentWidget needs the stack's own direct child, so the climb keeps child and parent
    // together; going on to the top also switches the outer stacks of nested tabs.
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

void MarcarCajaCifra(QLineEdit* caja, const QString& titulo, TTipoCifra tipo, bool opcional,
                     QAbstractButton* guardar) {
    // One counter serves all windows, so marking a box again moves it behind those already marked.
    static qint64 orden = 0;
    caja->setProperty(kTitulo, titulo);
    caja->setProperty(kTipo, int(tipo));
    caja->setProperty(kOpcional, opcional);
    caja->setProperty(kOrden, ++orden);
    // The QPointer turns null when the button is destroyed, so a later lookup gives null instead
    // of a dangling pointer.
    caja->setProperty(kGuardar, QVariant::fromValue(QPointer<QObject>(guardar)));
}

std::vector<TCajaCifra> CajasCifrasDe(const QWidget* raiz, const QAbstractButton* guardar) {
    QList<QLineEdit*> cajas = raiz->findChildren<QLineEdit*>();
    // findChildren returns descendants only, so a root that is itself a box is added here.
    if (auto* propia = qobject_cast<QLineEdit*>(const_cast<QWidget*>(raiz)))
        cajas.prepend(propia);
    cajas.removeIf([guardar](const QLineEdit* c) {
        return !c->property(kTitulo).isValid() || (guardar && GuardarDeCajaCifra(c) != guardar);
    });
    std::sort(cajas.begin(), cajas.end(), [](const QLineEdit* a, const QLineEdit* b) {
        return a->property(kOrden).toLongLong() < b->property(kOrden).toLongLong();
    });
    std::vector<TCajaCifra> r;
    for (QLineEdit* c : cajas)
        r.push_back({c, c->property(kTitulo).toString(), static_cast<TTipoCifra>(c->property(kTipo).toInt()),
                     c->property(kOpcional).toBool()});
    return r;
}

QAbstractButton* GuardarDeCajaCifra(const QLineEdit* caja) {
    return qobject_cast<QAbstractButton*>(caja->property(kGuardar).value<QPointer<QObject>>().data());
}

bool CajasCifrasValidas(const QWidget* raiz, const QAbstractButton* guardar) {
    return CajasCifrasValidas(CajasCifrasDe(raiz, guardar));
}
