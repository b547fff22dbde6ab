/*
 * Manages the liabilities and their movements on two tabs with the same layout. pagina() builds
 * each tab from a model and three callbacks, and hands back the grid and the side panel through
 * reference parameters. Buttons, double clicks and the keys in keyPressEvent() all end in the same
 * add, change and delete methods. Adding and changing go through global editors whose callback is
 * Leer(); deleting calls TPasivos and then Leer(), which reads both lists.
 */
#include "finance/FrmFinanzas.h"

#include "finance/FrmModPasivos.h"
#include "finance/FrmMovPasivos.h"
#include "finance/ListaFinanzas.h"
#include "finance/Pasivos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

QPointer<TFrmFinanzas> FrmFinanzas;

namespace {

// A page: "Agregar" above, the side panel with "Modificar" and "Borrar", and the grid.
QWidget* pagina(QWidget* padre, TRejillaFinanzas*& rejilla, QWidget*& panel, TModeloFinanzas* modelo,
                const std::function<void()>& agregar, const std::function<void()>& modificar,
                const std::function<void()>& borrar) {
    auto* p = new QWidget(padre);
    // panel refers to the caller's member. It is built before the grid, whose constructor takes
    // it.
    panel = new QWidget(p);
    auto* lateral = new QVBoxLayout(panel);
    auto* bModificar = new QPushButton(QStringLiteral("Modificar"), panel);
    bModificar->setObjectName(QStringLiteral("BtnModificar"));
    auto* bBorrar = new QPushButton(QStringLiteral("Borrar"), panel);
    bBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    lateral->addWidget(bModificar);
    lateral->addWidget(bBorrar);
    lateral->addStretch();
    rejilla = new TRejillaFinanzas(modelo, panel, p);
    auto* bAgregar = new QPushButton(QStringLiteral("Agregar"), p);
    bAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    // panel is captured by value, so the lambda holds the pointer itself and does not depend on
    // the reference after pagina() returns; for that, panel must already be set here.
    QObject::connect(bAgregar, &QPushButton::clicked, p, [panel, agregar] {
        panel->hide();
        agregar();
    });
    // The page is the context object, so these connections end when it is destroyed.
    QObject::connect(bModificar, &QPushButton::clicked, p, modificar);
    QObject::connect(bBorrar, &QPushButton::clicked, p, borrar);
    QObject::connect(rejilla, &QAbstractItemView::doubleClicked, p, modificar);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(panel);
    cuerpo->addWidget(rejilla, 1);
    auto* lay = new QVBoxLayout(p);
    lay->addWidget(bAgregar, 0, Qt::AlignLeft);
    lay->addLayout(cuerpo, 1);
    return p;
}

} // namespace

TFrmFinanzas::TFrmFinanzas(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmFinanzas"));
    setWindowTitle(QStringLiteral("Control de Pasivos"));
    setMinimumSize(800, 460);
    // The models come before the pages, since pagina() builds each grid on its model.
    QPasivos = new TModeloFinanzas(
        {{QStringLiteral("Id"), QStringLiteral("Id")},
         {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
         {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), TModeloFilas::Formato::Moneda},
         {QStringLiteral("Fecha"), QStringLiteral("Fecha")},
         {QStringLiteral("Saldo"), QStringLiteral("Saldo"), TModeloFilas::Formato::Moneda}},
        {QStringLiteral("Fecha")}, this);
    QMovimientos = new TModeloFinanzas(
        {{QStringLiteral("Id"), QStringLiteral("Id")},
         {QStringLiteral("Pasivo"), QStringLiteral("Pasivo")},
         {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), TModeloFilas::Formato::Moneda},
         {QStringLiteral("Fecha"), QStringLiteral("Fecha")}},
        {QStringLiteral("Fecha")}, this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabPasivos = pagina(
        PageControl1, DBGrid1, PanelPasivos, QPasivos, [this] { AgregarPasivo(); },
        [this] { ModificarPasivo(); }, [this] { BorrarPasivo(); });
    TabMovimientos = pagina(
        PageControl1, DBGrid2, PanelMovimientos, QMovimientos, [this] { AgregarMovimiento(); },
        [this] { ModificarMovimiento(); }, [this] { BorrarMovimiento(); });
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    PageControl1->addTab(TabPasivos, QStringLiteral("Pasivos"));
    PageControl1->addTab(TabMovimientos, QStringLiteral("Movimientos Pasivos"));
    // Changing page hides both side panels, so neither is still open when the user comes back to
    // its page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        PanelPasivos->hide();
        PanelMovimientos->hide();
    });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(PageControl1);
    Leer();
    // Called directly so that the tabs the user has no right to are hidden before the form is
    // shown.
    FormActivate();
    Mostrar(true);
}

void TFrmFinanzas::FormActivate() {
    PageControl1->setTabVisible(0, principal.Activado(ModPasivos));
    PageControl1->setTabVisible(1, principal.Activado(ModControlDePasivos));
}

void TFrmFinanzas::Leer() {
    // Both loads share one guarded call, so an exception in the first ends it before the second
    // list is read.
    Intentar([this] {
        QPasivos->Cargar([this] { return TPasivos::FilasPasivos(principal); });
        QMovimientos->Cargar([this] { return TPasivos::FilasMovimientos(principal); });
    });
}

void TFrmFinanzas::AgregarPasivo() {
    if (!FrmModPasivos)
        return;
    FrmModPasivos->Padre = [this] { Leer(); };
    FrmModPasivos->Nuevo();
    FrmModPasivos->exec();
}

void TFrmFinanzas::ModificarPasivo() {
    if (!FrmModPasivos || DBGrid1->IdActual() <= 0)
        return;
    // Set before each opening, as the global editor keeps the callback from the last time.
    FrmModPasivos->Padre = [this] { Leer(); };
    if (FrmModPasivos->Modificar(DBGrid1->IdActual()))
        FrmModPasivos->exec();
}

void TFrmFinanzas::BorrarPasivo() {
    const qint64 id = DBGrid1->IdActual();
    // The Id is tested first, so without a current row the user is not asked anything.
    if (id <= 0 ||
        !platform::ui::dialogs().ask(QStringLiteral("¿Borrar el pasivo: %1?")
                                         .arg(platform::db::text(DBGrid1->Valor(QStringLiteral("Nombre"))))))
        return;
    Intentar([&] { TPasivos::Borrar(principal, id); });
    Leer();
}

void TFrmFinanzas::AgregarMovimiento() {
    if (!FrmMovPasivos)
        return;
    FrmMovPasivos->Padre = [this] { Leer(); };
    FrmMovPasivos->Nuevo();
    FrmMovPasivos->exec();
}

void TFrmFinanzas::ModificarMovimiento() {
    if (!FrmMovPasivos || DBGrid2->IdActual() <= 0)
        return;
    FrmMovPasivos->Padre = [this] { Leer(); };
    if (FrmMovPasivos->Modificar(DBGrid2->IdActual()))
        FrmMovPasivos->exec();
}

void TFrmFinanzas::BorrarMovimiento() {
    const qint64 id = DBGrid2->IdActual();
    if (id <= 0 ||
        !platform::ui::dialogs().ask(QStringLiteral("¿Estas seguro de querer borrar el movimiento?")))
        return;
    Intentar([&] { TPasivos::BorrarMovimiento(principal, id); });
    Leer();
}

void TFrmFinanzas::keyPressEvent(QKeyEvent* ev) {
    // Focus decides which list a key acts on: DBGrid2 means the movements, DBGrid1 the
    // liabilities. With neither focused, the key goes to the base form.
    const bool movimientos = DBGrid2->hasFocus();
    if (DBGrid1->hasFocus() || movimientos) {
        // Backspace acts like Delete; both still ask before anything is deleted.
        if (ev->key() == Qt::Key_Delete || ev->key() == Qt::Key_Backspace) {
            movimientos ? BorrarMovimiento() : BorrarPasivo();
            // Returning here keeps a handled key from the base form.
            return;
        }
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
        if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
            movimientos ? ModificarMovimiento() : ModificarPasivo();
            return;
        }
    }
    TFrmModulo::keyPressEvent(ev);
}
