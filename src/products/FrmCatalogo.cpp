/*
 * Builds a catalogue window from a toolbar and a grid: the constructor receives the columns and
 * the function that stores a row, and Abrir supplies the query that fills the grid before the
 * window is shown. Adding is passed straight to the grid.
 */
#include "products/FrmCatalogo.h"

#include "shell/FrmPrincipal.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

TFrmCatalogo::TFrmCatalogo(TFrmPrincipal& p, const QList<TColumnaCatalogo>& columnas,
                           TRejillaCatalogo::Guardar guardar)
    : TFrmModulo(p) {
    auto* lay = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AcAgregar = barra->addAction(QStringLiteral("Agregar"), this, &TFrmCatalogo::AcAgregarExecute);
    AcAgregar->setObjectName(QStringLiteral("AcAgregar"));
    AcBorrar = barra->addAction(QStringLiteral("Borrar"), this, [this] { AcBorrarExecute(); });
    AcBorrar->setObjectName(QStringLiteral("AcBorrar"));
    lay->addWidget(barra);
    DBGrid1 = new TRejillaCatalogo(columnas, std::move(guardar), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lay->addWidget(DBGrid1, 1);
}

void TFrmCatalogo::Abrir(const QString& sql, bool maximizada) {
    // Loading comes first, so an exception thrown by Cargar reaches the caller before the window
    // appears.
    DBGrid1->Cargar(principal.cnn, sql);
    Mostrar(maximizada);
}

void TFrmCatalogo::AcAgregarExecute() {
    DBGrid1->Agregar();
}
