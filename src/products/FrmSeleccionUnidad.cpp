/*
 * Lets the user pick a unit from a searchable list and hands its key and name to the caller. Each
 * change of the search text runs Buscar, which refills the `QUnidades` model shown by the grid.
 * Double click, the button and Enter in the grid all end in Elegir, which calls `AlElegir` and
 * accepts the dialog. The first search waits for the first showing, so building the window at
 * start-up runs no query from here.
 */
#include "products/FrmSeleccionUnidad.h"

#include "platform/db/Sql.h"
#include "products/UnidadesSAT.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmSeleccionUnidad> FrmSeleccionUnidad;

TFrmSeleccionUnidad::TFrmSeleccionUnidad(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmSeleccionUnidad"));
    setWindowTitle(QStringLiteral("Selección de Unidad de Medida"));
    setMinimumSize(480, 320);
    resize(640, 420);
    auto* lay = new QVBoxLayout(this);
    QUnidades = new TModeloFilas({{QStringLiteral("ClaveUnidad"), QStringLiteral("Clave")},
                                  {QStringLiteral("Nombre")},
                                  {QStringLiteral("Simbolo"), QStringLiteral("Símbolo")},
                                  {QStringLiteral("Descripcion"), QStringLiteral("Descripción")}},
                                 this);
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", QUnidades);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(DBGrid2, 1);
    lay->addWidget(Etiqueta("Label1", QStringLiteral("Búsqueda por Nombre"), this));
    TxtNombre = Nombrado<QLineEdit>("TxtNombre", this);
    lay->addWidget(TxtNombre);
    // Enter belongs to the grid, which chooses the unit under the cursor.
    BtnSeleccionar = BotonSinDefecto("BtnSeleccionar", QStringLiteral("Seleccionar"), this);
    lay->addWidget(BtnSeleccionar);
    connect(TxtNombre, &QLineEdit::textChanged, this, &TFrmSeleccionUnidad::Buscar);
    connect(DBGrid2, &QTableView::doubleClicked, this, &TFrmSeleccionUnidad::Elegir);
    connect(BtnSeleccionar, &QPushButton::clicked, this, &TFrmSeleccionUnidad::Elegir);
    TxtNombre->installEventFilter(this);
    DBGrid2->installEventFilter(this);
    ColorearEnfoques(this);
    AgregarBotonCerrar(this);
}

int TFrmSeleccionUnidad::Mostrar() {
    // `Padre` is a QPointer, so an editor destroyed since the last use reads as null and the
    // dialog falls back to its own parent.
    adjustPosition(Padre ? Padre.data() : parentWidget());
    return exec();
}

void TFrmSeleccionUnidad::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmSeleccionUnidad::FormActivate() {
    if (!PrimeraVez) {
        // Raised before the search, so a first search that fails is not run again at the next
        // showing; typing in the box is what searches anew.
        PrimeraVez = true;
        Buscar();
    }
    TxtNombre->setFocus();
}

void TFrmSeleccionUnidad::Buscar() {
    ConMensajeDeError([this] { TUnidadesSAT::Buscar(principal, TxtNombre->text(), *QUnidades); });
    // Puts the cursor on the first match, so the button or Enter has a unit to take at once. An
    // empty result has no row 0 to point at.
    if (QUnidades->rowCount() > 0)
        DBGrid2->setCurrentIndex(QUnidades->index(0, 0));
}

void TFrmSeleccionUnidad::Elegir() {
    // Without a current cell row() is -1, which the range check below turns away.
    const int fila = DBGrid2->currentIndex().row();
    if (fila < 0 || fila >= QUnidades->rowCount())
        return;
    const QString clave = platform::db::text(QUnidades->valor(fila, QStringLiteral("ClaveUnidad")));
    const QString nombre = platform::db::text(QUnidades->valor(fila, QStringLiteral("Nombre")));
    if (AlElegir)
        AlElegir(clave, nombre);
    accept();
}

bool TFrmSeleccionUnidad::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    // Down moves from the search box into the list, so a unit can be found and chosen without the
    // mouse.
    if (o == TxtNombre && k == Qt::Key_Down) {
        DBGrid2->setFocus();
        return true;
    }
    if (o == DBGrid2 && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        Elegir();
        return true;
    }
    return false;
}
