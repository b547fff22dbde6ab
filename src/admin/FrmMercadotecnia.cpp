/*
 * Lists the marketing media in an editable catalogue grid and adds a check box that decides
 * whether a sale must choose one. The base form runs the row-saving function passed to its
 * constructor, while Abrir supplies the function that reads the rows. Edits, deletions and the
 * check box go through ConfPequenas using the shared context.
 */
#include "admin/FrmMercadotecnia.h"

#include "admin/ConfPequenas.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QVBoxLayout>

TFrmMercadotecnia::TFrmMercadotecnia(TContexto& p)
    : TFrmCatalogo(p, {{QStringLiteral("Nombre"), QStringLiteral("Nombre"), 930, 255}},
                   [&p](const QVariantMap& fila) {
                       // Map keys are case-sensitive, so the lower-case names matter although the
                       // column is declared as Nombre. A row without an id yields 0.
                       return ConfPequenas::GuardarMedio(p, fila.value(QStringLiteral("id")).toLongLong(),
                                                         fila.value(QStringLiteral("nombre")).toString());
                   }) {
    setObjectName(QStringLiteral("FrmMercadotecnia"));
    setWindowTitle(QStringLiteral("Configuración Mercadotecnia"));
    setMinimumSize(560, 420);
    TSForzarVentas =
        Nombrado<QCheckBox>("TSForzarVentas", this, QStringLiteral("Forzar Selección en Ventas:"));
    TSForzarVentas->setChecked(p.ConfForzarMerca == 1);
    // The cast relies on the base form having installed a QVBoxLayout; index 1 puts the box after
    // the layout's first item.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, TSForzarVentas);
    connect(TSForzarVentas, &QCheckBox::clicked, this, &TFrmMercadotecnia::TSForzarVentasClick);
    Abrir([this] { return ConfPequenas::FilasMercadotecnia(principal); }, false);
}

void TFrmMercadotecnia::TSForzarVentasClick(bool forzar) {
    ConMensajeDeError([&] { ConfPequenas::ForzarMercadotecnia(principal, forzar); });
}

void TFrmMercadotecnia::AcBorrarExecute() {
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer borrar el medio?"), {}, {}, [this](qint64 id) {
             ConfPequenas::BorrarMedio(principal, id);
             return true;
         }});
}
