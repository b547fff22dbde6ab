/*
 * Lists the purchase costs of one product in a modal window that is reused between showings. The
 * opener supplies a function that gives the product's Id, and each show event asks it again and
 * reloads the model behind the grid. No product is remembered from one showing to the next.
 */
#include "products/FrmHistCostos.h"

#include "products/HistorialCostos.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmHistCostos> FrmHistCostos;

TFrmHistCostos::TFrmHistCostos(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmHistCostos"));
    setWindowTitle(QStringLiteral("Historial de Costos"));
    setFixedSize(560, 340);
    auto* lay = new QVBoxLayout(this);
    QHistCostos = new TModeloFilas({{QStringLiteral("Compra")},
                                    {QStringLiteral("Costo"), {}, TModeloFilas::Formato::Moneda},
                                    {QStringLiteral("Fecha"), {}, TModeloFilas::Formato::FechaHora},
                                    {QStringLiteral("NomProveedor"), QStringLiteral("Proveedor")}},
                                   this);
    DBGrid7 = RejillaDeFilas(this, "DBGrid7", QHistCostos);
    DBGrid7->horizontalHeader()->setStretchLastSection(true);
    DBGrid7->setColumnWidth(2, 130); // the date
    lay->addWidget(DBGrid7, 1);
    AgregarBotonCerrar(this);
}

int TFrmHistCostos::Mostrar() {
    adjustPosition(Padre ? Padre.data() : parentWidget());
    return exec();
}

// The reload hangs on the show event rather than on Mostrar, so the list is also read again when
// the window is shown by another route.
void TFrmHistCostos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmHistCostos::FormActivate() {
    // Emptied before the product is known, so an opener without one does not see the costs of the
    // previous product.
    QHistCostos->Vaciar();
    // 0 stands for "no product", whether the function was never set or the opener returned it; the
    // query is then skipped.
    const qint64 prod = ProductoDePadre ? ProductoDePadre() : 0;
    if (prod > 0)
        ConMensajeDeError([this, prod] { THistorialCostos::Cargar(principal, prod, *QHistCostos); });
    if (QHistCostos->rowCount() > 0)
        DBGrid7->setCurrentIndex(QHistCostos->index(0, 0));
    DBGrid7->setFocus();
}
