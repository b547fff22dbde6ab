/*
 * Lets the user find products by code or by name and correct them in a grid whose rows live in a
 * catalogue model. Typing and title clicks both end in releer, which stores the row in edit before
 * the model is read again and shows a database error instead of letting it out. The grid reaches
 * the model's rows through callbacks given to it at construction, and the steps that leave the
 * grid, opening the warehouse window or closing, go ahead after a successful store. The warehouse
 * window and the closing snapshot therefore work on stored figures.
 */
#include "products/FrmQuickPRod.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "products/CatalogoRapido.h"
#include "products/FrmExistenciasAlmacenes.h"
#include "products/RejillaEdicion.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/MarcoMdi.h"
#include "shell/Mercancias.h"
#include "shell/RejillaFilas.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFrmQuickPRod::TFrmQuickPRod(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmQuickPRod"));
    setWindowTitle(QStringLiteral("Catálogo Rápido de Productos"));
    auto* lay = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    barra->addWidget(Etiqueta("Label1", QStringLiteral("Código:"), this));
    Edit1 = Nombrado<QLineEdit>("Edit1", this);
    barra->addWidget(Edit1);
    barra->addWidget(Etiqueta("Label2", QStringLiteral("Producto:"), this));
    Edit2 = Nombrado<QLineEdit>("Edit2", this);
    Edit2->setMinimumWidth(250);
    barra->addWidget(Edit2);
    BtnExistencias = BotonSinDefecto("BtnExistencias", QStringLiteral("&Existencia en Almacenes"), this);
    barra->addWidget(BtnExistencias);
    barra->addStretch();
    PanelMaximizada = Nombrado<QWidget>("PanelMaximizada", this);
    auto* botones = new QHBoxLayout(PanelMaximizada);
    botones->setContentsMargins(0, 0, 0, 0);
    ImgRestaurar = Nombrado<QToolButton>("ImgRestaurar", PanelMaximizada);
    ImgRestaurar->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    ImgRestaurar->setToolTip(QStringLiteral("Restaurar Ventana"));
    ImgCerrar = Nombrado<QToolButton>("ImgCerrar", PanelMaximizada);
    ImgCerrar->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ImgCerrar->setToolTip(QStringLiteral("Cerrar Ventana"));
    botones->addWidget(ImgRestaurar);
    botones->addWidget(ImgCerrar);
    barra->addWidget(PanelMaximizada);
    lay->addLayout(barra);

    ADOQuery1 = new TCatalogoRapido(principal, this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = Nombrado<TRejillaEdicion>("DBGrid1", this);
    DBGrid1->setModel(ADOQuery1);
    DBGrid1->setAvanzarConEnter(true);
    // These four callbacks are how the grid asks which rows are in edit and stores or cancels one.
    // The PostearPendiente and PostearActual calls made elsewhere in this window rely on them
    // being set.
    DBGrid1->setFilas({[this](int fila) { return ADOQuery1->EnEdicion(fila); },
                       [this] { return ADOQuery1->FilasEnEdicion(); },
                       [this](int fila) { ADOQuery1->Postear(fila); },
                       [this](int fila) { ADOQuery1->Cancelar(fila); }});
    for (int c = 0; c < TCatalogoRapido::C_Columnas; ++c) {
        const auto& columna = TCatalogoRapido::Columna(c);
        using Clase = TCatalogoRapido::Clase;
        // The tests run in order: an amount column is Importe whatever its position, then the
        // stock column takes the signed type, then text columns, and what remains is a plain
        // figure. Moving the stock test to the end would give that column the type of its class.
        const TRejillaEdicion::Tipo tipo = columna.clase == Clase::Importe ? TRejillaEdicion::Tipo::Importe
                                           : c == TCatalogoRapido::C_Existencia
                                               ? TRejillaEdicion::Tipo::CifraConSigno
                                           : columna.clase == Clase::Texto ? TRejillaEdicion::Tipo::Texto
                                                                           : TRejillaEdicion::Tipo::Cifra;
        DBGrid1->setTipo(c, tipo, columna.longitud);
    }
    // The name gives way to the figures; the Id and the codes read whole.
    RepartirAncho(
        DBGrid1, TCatalogoRapido::C_Nombre,
        {TCatalogoRapido::C_Id, TCatalogoRapido::C_CodigoDeBarras, TCatalogoRapido::C_CodigoProveedor});
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    titulos->setSectionsClickable(true);
    titulos->setSortIndicatorShown(true);
    connect(titulos, &QHeaderView::sectionClicked, this, &TFrmQuickPRod::Ordenar);
    lay->addWidget(DBGrid1, 1);

    // textEdited fires for the user's typing and not for clear(). With textChanged, emptying the
    // other box would run its handler, which would empty the box being typed in.
    connect(Edit1, &QLineEdit::textEdited, this, &TFrmQuickPRod::Edit1Change);
    connect(Edit2, &QLineEdit::textEdited, this, &TFrmQuickPRod::Edit2Change);
    connect(BtnExistencias, &QPushButton::clicked, this, &TFrmQuickPRod::BtnExistenciasClick);
    connect(ImgCerrar, &QToolButton::clicked, this, &TFrmQuickPRod::Cerrar);
    connect(ImgRestaurar, &QToolButton::clicked, this, [this] {
        if (subVentana())
            subVentana()->showNormal();
    });
    ColorearEnfoques(this);

    // Called directly and not through releer, so a database error leaves the constructor and the
    // window is not built.
    ADOQuery1->Buscar({}, {});
    // This just draws the arrow; sectionClicked is not emitted, so Ordenar does not run.
    titulos->setSortIndicator(TCatalogoRapido::C_Nombre, Qt::AscendingOrder);
    Mostrar(true);
    // This window keeps no tab: the one its showing made goes at once.
    if (TMarcoMdi* marco = principal.MarcoMdi())
        marco->MdiChildDestruido(this);
    // The subwindow has to exist as the signal's sender, hence the connection after Mostrar. The
    // state change made by that showing has already passed, so the bar is brought up to date by
    // hand next.
    connect(subVentana(), &QMdiSubWindow::windowStateChanged, this, &TFrmQuickPRod::actualizarBarra);
    actualizarBarra();
    Edit1->setFocus();
}

void TFrmQuickPRod::actualizarBarra() {
    PanelMaximizada->setVisible(subVentana() && subVentana()->isMaximized());
}

// The store comes first because the reading replaces the rows, and with them what was typed. A
// DbError ends here, so the caller carries on after a failed read and must not assume fresh rows.
void TFrmQuickPRod::releer(const std::function<void()>& leer) {
    if (!DBGrid1->PostearPendiente())
        return;
    try {
        leer();
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmQuickPRod"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmQuickPRod::Edit1Change() {
    Edit2->clear();
    Buscar();
}

void TFrmQuickPRod::Edit2Change() {
    Edit1->clear();
    Buscar();
}

void TFrmQuickPRod::Buscar() {
    releer([this] {
        ADOQuery1->Buscar(Edit1->text(), Edit2->text());
        // Inside the lambda, so the arrow moves to the name column only once the search has
        // succeeded; after a refused store or a failed read it stays where it was.
        DBGrid1->horizontalHeader()->setSortIndicator(TCatalogoRapido::C_Nombre, Qt::AscendingOrder);
    });
    if (Edit1->text().isEmpty() && Edit2->text().isEmpty())
        Edit2->setEnabled(true);
}

void TFrmQuickPRod::Ordenar(int columna) {
    releer([this, columna] { ADOQuery1->Ordenar(columna); });
    // On a click the header moves its own arrow, and a second click on the same column turns it to
    // descending. Taking the column from the model puts the arrow back on the order really in
    // force, even when the reading did not happen.
    DBGrid1->horizontalHeader()->setSortIndicator(ADOQuery1->Orden(), Qt::AscendingOrder);
}

void TFrmQuickPRod::BtnExistenciasClick() {
    const QModelIndex actual = DBGrid1->currentIndex();
    if (!actual.isValid() || !FrmExistenciasAlmacenes)
        return;
    // The warehouse window counts the main stock in what it logs: a stock typed here goes first.
    if (!DBGrid1->PostearActual(true))
        return;
    FrmExistenciasAlmacenes->Abrir(ADOQuery1->Id(actual.row()), true);
}

void TFrmQuickPRod::closeEvent(QCloseEvent* ev) {
    // A row that cannot be stored keeps the window open with its data. Storing must precede the
    // snapshot, or a stock just typed would be missing from it.
    if (!DBGrid1->PostearPendiente()) {
        ev->ignore();
        return;
    }
    SaveMercanciasTrasOperacion(principal);
    ev->accept();
}
