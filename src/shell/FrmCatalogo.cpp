#include "shell/FrmCatalogo.h"

#include "shell/Controles.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

TFrmCatalogo::TFrmCatalogo(TContexto& p, const QList<TColumnaCatalogo>& columnas,
                           TRejillaCatalogo::Guardar guardar)
    : TFrmModulo(p) {
    auto* lay = new QVBoxLayout(this);
    auto* barra = Nombrado<QToolBar>("ToolBar1", this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AcAgregar = barra->addAction(QStringLiteral("Agregar"), this, &TFrmCatalogo::AcAgregarExecute);
    AcAgregar->setObjectName(QStringLiteral("AcAgregar"));
    AcBorrar = barra->addAction(QStringLiteral("Borrar"), this, [this] { AcBorrarExecute(); });
    AcBorrar->setObjectName(QStringLiteral("AcBorrar"));
    lay->addWidget(barra);
    DBGrid1 = Nombrado<TRejillaCatalogo>("DBGrid1", this, columnas, std::move(guardar));
    lay->addWidget(DBGrid1, 1);
}

void TFrmCatalogo::Abrir(const std::function<QList<QSqlRecord>()>& leer, bool maximizada) {
    DBGrid1->Cargar(leer);
    Mostrar(maximizada);
}

void TFrmCatalogo::AcAgregarExecute() {
    DBGrid1->Agregar();
}
