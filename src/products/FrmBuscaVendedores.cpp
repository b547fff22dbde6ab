/*
 * Searches salespeople by name while the user types and hands the chosen row to whoever opened the
 * search. A change of text runs Buscar, which refills the shared model behind the grid; a double
 * click or Enter on the grid runs Elegir, which calls AlElegir and closes the dialog. The event
 * filter carries the keyboard from the box to the grid.
 */
#include "products/FrmBuscaVendedores.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Vendedores.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmBuscaVendedores> FrmBuscaVendedores;

TFrmBuscaVendedores::TFrmBuscaVendedores(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmBuscaVendedores"));
    setWindowTitle(QStringLiteral("Buscar Vendedores"));
    setMinimumSize(520, 360);
    auto* lay = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    TxtNombre = new QLineEdit(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    f->addRow(QStringLiteral("Nombre"), TxtNombre);
    lay->addLayout(f);
    QVendedores = new TModeloFilas(
        {{QStringLiteral("Nombre")}, {QStringLiteral("Direccion"), QStringLiteral("Dirección")}}, this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QVendedores);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(DBGrid1, 1);
    connect(TxtNombre, &QLineEdit::textChanged, this, &TFrmBuscaVendedores::Buscar);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmBuscaVendedores::Elegir);
    TxtNombre->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    ColorearEnfoques(this);
    AgregarBotonCerrar(this);
}

int TFrmBuscaVendedores::Mostrar() {
    return exec();
}

void TFrmBuscaVendedores::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    // The dialog is reused, so the focus may still be on the grid from the last use; typing has to
    // start in the box.
    TxtNombre->setFocus();
}

void TFrmBuscaVendedores::Buscar() {
    try {
        TVendedores::Buscar(principal, TxtNombre->text(), *QVendedores);
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Making the first row current lets Down and then Enter choose it without the mouse.
    if (QVendedores->rowCount() > 0)
        DBGrid1->setCurrentIndex(QVendedores->index(0, 0));
}

void TFrmBuscaVendedores::Elegir() {
    const int fila = DBGrid1->currentIndex().row();
    // With no current row the index gives -1, so Enter on an empty grid does nothing and the
    // search stays open.
    if (fila < 0 || fila >= QVendedores->rowCount())
        return;
    const QSqlRecord v = QVendedores->fila(fila);
    if (AlElegir)
        AlElegir(v);
    accept();
}

bool TFrmBuscaVendedores::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (o == TxtNombre && k == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    // Swallowed here, since a QDialog would otherwise pass Enter on to a default button.
    if (o == TxtNombre && (k == Qt::Key_Return || k == Qt::Key_Enter))
        return true;
    if (o == DBGrid1 && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        Elegir();
        return true;
    }
    return false;
}
