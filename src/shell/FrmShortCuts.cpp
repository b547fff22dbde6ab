/*
 * Draws a strip of numbered slots that each run one of the main window's actions, and lets the
 * user fill or empty them. A menu button dropped on a slot, or a press on one while editing, goes
 * from the slot to the panel, which changes the slot and then stores the action's name for the
 * user. Names are turned into actions by the main window. Two pointer flags, one for the start
 * area and one for the panel, decide visibility: the main window's timer compares them with what
 * is on screen and shows or hides the strip.
 */
#include "shell/FrmShortCuts.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Atajos.h"
#include "shell/FrmAyuda.h"
#include "shell/FrmMenu.h"
#include "shell/FrmPrincipal.h"
#include "shell/Iconos.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Slot numbers by row, left then right; every second row runs right to left.
constexpr int kOrdenRanuras[12][2] = {{1, 2},   {3, 4},   {5, 6},   {8, 7},   {9, 10},  {12, 11},
                                      {13, 14}, {16, 15}, {17, 18}, {20, 19}, {21, 22}, {24, 23}};

// The grid needs 2 × 36 + 2 = 74 pixels across and 12 × 36 + 11 × 2 = 454 down, inside a panel of
// fixed size, so a larger side must still fit kAncho and kAlto.
constexpr int kLadoRanura = 36;

// SourceAtop keeps the picture's own transparency, so only its drawn pixels get lighter: at alpha
// 90 of 255, an opaque channel of 100 becomes about 155. Painting detaches the copy, so `base`
// stays as it was.
QPixmap atajosIluminado(const QPixmap& base) {
    QPixmap luz = base;
    QPainter p(&luz);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(luz.rect(), QColor(255, 255, 255, 90));
    return luz;
}

} // namespace

TRanuraAtajo::TRanuraAtajo(int numero, TFrmShortCuts& panel, QWidget* parent)
    : QToolButton(parent), Numero(numero), panel_(panel) {
    setObjectName(QStringLiteral("Button") + QString::number(numero));
    setFixedSize(kLadoRanura, kLadoRanura);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(28, 28));
    // Framed even when empty, so the user sees where a module can be dropped.
    setAutoRaise(false);
    setAcceptDrops(true);
    connect(this, &QToolButton::clicked, this, [this] { panel_.Pulsar(this); });
}

void TRanuraAtajo::Seguir(QAction* a) {
    // The slot follows one action at a time: forget the one it followed.
    if (accion_)
        QObject::disconnect(accion_, &QAction::changed, this, nullptr);
    accion_ = a;
    // As a button bound to an action: usable only while the action is.
    if (a)
        connect(a, &QAction::changed, this, [this] { setEnabled(accion_ && accion_->isEnabled()); });
    // A slot without an action stays enabled, because a disabled widget would receive neither the
    // click that shows the help nor a drop.
    setEnabled(!a || a->isEnabled());
}

// The icon and the tooltip are taken once, here; a later change of the action only updates the
// enabled state through Seguir. A null action leaves a blank slot.
void TRanuraAtajo::PonerAccion(QAction* a) {
    Seguir(a);
    setIcon(a ? a->icon() : QIcon());
    setToolTip(a ? a->text() : QString());
    setText(QString());
}

// Unlike PonerAccion, shows nothing of the action although the slot still holds and follows it.
void TRanuraAtajo::PonerAccionVacia(QAction* a) {
    Seguir(a);
    setIcon(QIcon());
    setToolTip(QString());
    setText(QString());
}

QString TRanuraAtajo::AccionArrastrada(const QMimeData* datos) const {
    // Only menu buttons carry this type, and only with the name of one of our actions.
    if (!datos || !datos->hasFormat(TFrmMenu::kMimeAccion))
        return {};
    const QString nombre = QString::fromUtf8(datos->data(TFrmMenu::kMimeAccion));
    return panel_.AccionPorNombre(nombre) ? nombre : QString();
}

// Qt sends the later moves and the drop only to a widget that accepted the enter, so a foreign
// drag is turned away here first.
void TRanuraAtajo::dragEnterEvent(QDragEnterEvent* ev) {
    if (AccionArrastrada(ev->mimeData()).isEmpty()) {
        ev->ignore();
        return;
    }
    setFocus();
    ev->acceptProposedAction();
}

void TRanuraAtajo::dragMoveEvent(QDragMoveEvent* ev) {
    if (AccionArrastrada(ev->mimeData()).isEmpty()) {
        ev->ignore();
        return;
    }
    ev->acceptProposedAction();
}

// The name is read again from the dropped data, as nothing is kept from the enter. Asignar
// replaces whatever the slot held.
void TRanuraAtajo::dropEvent(QDropEvent* ev) {
    const QString accion = AccionArrastrada(ev->mimeData());
    if (accion.isEmpty()) {
        ev->ignore();
        return;
    }
    ev->acceptProposedAction();
    panel_.Asignar(this, accion);
}

void TRanuraAtajo::mousePressEvent(QMouseEvent* ev) {
    // While editing, a press offers to take the shortcut away and never runs it.
    if (panel_.Editando && ev->button() == Qt::LeftButton) {
        ev->accept();
        // The base class never sees this press, so the release that follows emits no clicked
        // signal and Pulsar is not reached.
        panel_.Eliminar(this);
        return;
    }
    QToolButton::mousePressEvent(ev);
}

// The main window is the parent and so destroys the panel with itself.
TFrmShortCuts::TFrmShortCuts(TFrmPrincipal& principal)
    : QWidget(&principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      principal_(principal) {
    setObjectName(QStringLiteral("FrmShortCuts"));
    // Shown under the pointer without taking the keyboard from the window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setFixedSize(kAncho, kAlto);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);

    auto* encabezado = new QHBoxLayout;
    encabezado->setSpacing(2);
    LblTitulo = new QLabel(QStringLiteral("Atajos"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    DibujoConfNor = DibujoGenerado(5, QStringLiteral("⚙"), 24);
    DibujoConfHot = atajosIluminado(DibujoConfNor);
    DibujoAceNor = DibujoGenerado(9, QStringLiteral("✓"), 24);
    DibujoAceHot = atajosIluminado(DibujoAceNor);
    ImgConfNor = new QLabel(this);
    ImgConfNor->setObjectName(QStringLiteral("ImgConfNor"));
    ImgConfNor->setPixmap(DibujoConfNor);
    ImgConfNor->setFixedSize(24, 24);
    ImgConfNor->setToolTip(QStringLiteral("Modificar Atajos"));
    ImgConfNor->setCursor(Qt::PointingHandCursor);
    ImgConfNor->setAttribute(Qt::WA_Hover);
    // A QLabel has no clicked signal; the panel's eventFilter supplies the hover and the click.
    ImgConfNor->installEventFilter(this);
    encabezado->addWidget(LblTitulo, 1);
    encabezado->addWidget(ImgConfNor);
    lay->addLayout(encabezado);

    auto* rejilla = new QGridLayout;
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(2);
    // Every slot must exist before the grid is filled, since the table asks for them out of order
    // (its fourth row wants 8, then 7). kRanuras has to reach 24, the highest number there.
    for (int n = 1; n <= TAtajos::kRanuras; ++n)
        ranuras_ << new TRanuraAtajo(n, *this, this);
    for (int fila = 0; fila < 12; ++fila)
        for (int col = 0; col < 2; ++col)
            rejilla->addWidget(Ranura(kOrdenRanuras[fila][col]), fila, col);
    lay->addLayout(rejilla);
    lay->addStretch();
    // Two more places under the grid that do nothing.
    auto* libres = new QHBoxLayout;
    libres->setSpacing(2);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(this);
        b->setFixedSize(kLadoRanura, kLadoRanura);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        libres->addWidget(b);
    }
    lay->addLayout(libres);
    CargarShortcuts();
}

// Fills every slot from the names stored for the user. When the read fails, the slots keep what
// they showed.
void TFrmShortCuts::CargarShortcuts() {
    QStringList nombres;
    try {
        nombres = TAtajos::Leer(principal_, principal_.ConfUsuario);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmShortCuts"), e.message());
        return;
    }
    for (TRanuraAtajo* r : ranuras_) {
        // Slot 1 reads index 0. A list that is too short gives an empty name: with 10 names, slot
        // 24 asks for index 23 and is blanked. A name the main window does not know also blanks
        // its slot.
        const QString nombre = nombres.value(r->Numero - 1);
        r->PonerAccion(nombre.isEmpty() ? nullptr : principal_.Accion(nombre));
    }
}

// Clears only what is on screen; the stored names stay, and CargarShortcuts can bring them back.
void TFrmShortCuts::LimpiarShortcuts() {
    QAction* nada = principal_.Accion(QStringLiteral("Acnone"));
    for (TRanuraAtajo* r : ranuras_)
        r->PonerAccionVacia(nada);
}

void TFrmShortCuts::MostrarShortcuts() {
    const QWidget* inicio = principal_.Panel4;
    // Worked out at each showing, so the panel follows a moved main window: with the start area at
    // (100, 50) on the screen and 40 high, it opens at (100, 90).
    move(inicio->mapToGlobal(QPoint(0, inicio->height())));
    show();
}

void TFrmShortCuts::OcultarShortcuts() {
    if (!Editando)
        hide();
}

void TFrmShortCuts::ImgConfNorClick() {
    // Flipped before the menu opens, so that OcultarShortcuts and OcultarAtajos already leave the
    // panel on screen while the user drags from the menu.
    Editando = !Editando;
    if (Editando) {
        principal_.FrmMenu()->AbrirMenu();
        principal_.FrmAyuda()->MostrarAyuda(QStringLiteral("Shortcuts2"));
    }
    PonerDibujoEngrane(ImgConfNor->underMouse());
}

void TFrmShortCuts::PonerDibujoEngrane(bool encima) {
    if (Editando)
        ImgConfNor->setPixmap(encima ? DibujoAceHot : DibujoAceNor);
    else
        ImgConfNor->setPixmap(encima ? DibujoConfHot : DibujoConfNor);
}

QAction* TFrmShortCuts::AccionPorNombre(const QString& nombre) const {
    return principal_.Accion(nombre);
}

// An unknown name changes and stores nothing. Otherwise the slot changes first and is saved
// afterwards.
void TFrmShortCuts::Asignar(TRanuraAtajo* ranura, const QString& accion) {
    QAction* a = principal_.Accion(accion);
    if (!a)
        return;
    // This flag belongs to the main window; the panel's own Editando is untouched, so the user can
    // go on filling slots after a drop.
    principal_.EditandoShortcuts = false;
    ranura->PonerAccion(a);
    Guardar(ranura->Numero, accion);
}

void TFrmShortCuts::Eliminar(TRanuraAtajo* ranura) {
    if (!platform::ui::dialogs().ask(QStringLiteral("¿Estas seguro de querer eliminar el atajo?")))
        return;
    principal_.EditandoShortcuts = false;
    ranura->PonerAccionVacia(principal_.Accion(QStringLiteral("Acnone")));
    Guardar(ranura->Numero, QString());
}

// A database error is logged and shown but not passed on, so the callers finish normally and the
// slot keeps its new look even though it was not stored.
void TFrmShortCuts::Guardar(int ranura, const QString& accion) {
    try {
        TAtajos::Guardar(principal_, principal_.ConfUsuario, ranura, accion);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmShortCuts"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmShortCuts::Pulsar(TRanuraAtajo* ranura) {
    if (QAction* a = ranura->Accion()) {
        // Runs the same QAction as the menu, so its wiring and enabled state apply here too.
        a->trigger();
        return;
    }
    principal_.FrmAyuda()->MostrarAyuda(QStringLiteral("Shortcuts1"));
}

void TFrmShortCuts::enterEvent(QEnterEvent* ev) {
    // Only the flag changes; Timer3Timer acts on it at its next tick. The pointer can therefore
    // cross from the start area to the panel between two ticks without closing it.
    principal_.EnShortcuts = true;
    QWidget::enterEvent(ev);
}

void TFrmShortCuts::leaveEvent(QEvent* ev) {
    // Moving between the slots stays inside the panel; only leaving the strip itself counts.
    principal_.EnShortcuts = false;
    QWidget::leaveEvent(ev);
}

bool TFrmShortCuts::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == ImgConfNor) {
        switch (ev->type()) {
        case QEvent::Enter:
            PonerDibujoEngrane(true);
            break;
        case QEvent::Leave:
            PonerDibujoEngrane(false);
            break;
        case QEvent::MouseButtonRelease: {
            const auto* m = static_cast<QMouseEvent*>(ev);
            // Releasing outside the picture cancels the click: it is 24 × 24, so a release at (30,
            // 10) does nothing.
            if (m->button() == Qt::LeftButton && ImgConfNor->rect().contains(m->position().toPoint()))
                ImgConfNorClick();
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

// The main window's side of the panel.

TFrmShortCuts* TFrmPrincipal::FrmShortCuts() {
    // Made on first use. The guarded pointer turns null if the panel is destroyed, and the next
    // call then makes another.
    if (!atajos_)
        atajos_ = new TFrmShortCuts(*this);
    return atajos_;
}

void TFrmPrincipal::OcultarAtajos() {
    // Tests the pointer directly instead of calling FrmShortCuts(), which would build the panel
    // just to hide it.
    if (!atajos_ || atajos_->Editando)
        return;
    // The pointer that has not moved off the start area would bring it back at the next tick.
    EnInicio = EnShortcuts = false;
    atajos_->CancelarApertura = true;
    atajos_->OcultarShortcuts();
    ShortCutsVisibles = false;
}

void TFrmPrincipal::Timer3Timer() {
    TFrmShortCuts* panel = FrmShortCuts();
    // Acts only on a change: a visible panel is hidden once both flags are false, a hidden one is
    // shown as soon as either is true, and other ticks leave it alone.
    if (ShortCutsVisibles) {
        if (!EnInicio && !EnShortcuts) {
            panel->CancelarApertura = true;
            panel->OcultarShortcuts();
            ShortCutsVisibles = false;
        }
    } else if (EnInicio || EnShortcuts) {
        panel->CancelarApertura = false;
        panel->MostrarShortcuts();
        ShortCutsVisibles = true;
    }
}
