/*
 * Shows the extra data of a note in a modal, read-only grid. Mostrar fills it through Cargar and
 * then blocks in exec until the window closes. The rows come from DatosExtrasDeNota as pairs of
 * texts.
 */
#include "sales/FrmMostrarDatosExtras.h"

#include "sales/DatosExtras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmMostrarDatosExtras::TFrmMostrarDatosExtras(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmMostrarDatosExtras"));
    setWindowTitle(QStringLiteral("Mostrar Datos Extras"));
    auto* raiz = new QVBoxLayout(this);
    Grid = new QTableWidget(0, 3, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Campo"), QStringLiteral("Valor Capturado")});
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(15 + Grid->fontMetrics().height() / 2);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int anchos[] = {10, 100, 350};
    for (int c = 0; c < 3; ++c)
        Grid->setColumnWidth(c, anchos[c]);
    // The sum of the widths in anchos plus 30 spare pixels, 490 in total; a change to a width has
    // to be repeated here.
    Grid->setMinimumWidth(10 + 100 + 350 + 30);
    raiz->addWidget(Grid);
    AgregarBotonCerrar(this);
}

void TFrmMostrarDatosExtras::Cargar(int nota) {
    const QList<QPair<QString, QString>> datos = DatosExtrasDeNota(principal_, nota);
    // Also drops the rows left by a longer earlier note. The cells that remain are replaced by
    // setItem, and the grid owns the new items.
    Grid->setRowCount(static_cast<int>(datos.size()));
    for (int i = 0; i < datos.size(); ++i) {
        Grid->setItem(i, 1, new QTableWidgetItem(datos[i].first));
        Grid->setItem(i, 2, new QTableWidgetItem(datos[i].second));
    }
}

void TFrmMostrarDatosExtras::Mostrar(int nota) {
    Cargar(nota);
    exec();
}
