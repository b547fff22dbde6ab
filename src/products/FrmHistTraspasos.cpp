/*
 * Lists the transfers to other branches with the lines of the selected one, and cancels a transfer
 * on request. Listar reads the upper grid and picks its first row; a change of current row makes
 * ListarRenglones read the lower one. Cancelling works on the current row and reads both lists
 * again afterwards, whatever the outcome, because another till may have changed them.
 */
#include "products/FrmHistTraspasos.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "products/TraspasosSucursales.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::ui::dialogs;

QPointer<TFrmHistTraspasos> FrmHistTraspasos;

TFrmHistTraspasos::TFrmHistTraspasos(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmHistTraspasos"));
    setWindowTitle(QStringLiteral("Historial Traspasos"));
    using F = TModeloFilas::Formato;
    Traspasos = new TModeloFilas(
        {{QStringLiteral("Id")}, {QStringLiteral("Fecha")}, {QStringLiteral("Total"), {}, F::Moneda}}, this);
    Renglones = new TModeloFilas({{QStringLiteral("Codigo")},
                                  {QStringLiteral("Nombre")},
                                  {QStringLiteral("Cantidad")},
                                  {QStringLiteral("Precio"), {}, F::Moneda},
                                  {QStringLiteral("Subtotal"), {}, F::Moneda},
                                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("Codigo De Barras")},
                                  {QStringLiteral("CodigoProveedor"), QStringLiteral("Codigo Proveedor")}},
                                 this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", Traspasos);
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", Renglones);
    // The transfer's total takes what is left; in its lines the product name gives way and the
    // codes read whole.
    RepartirAncho(DBGrid1, -1, {0});
    RepartirAncho(DBGrid2, 1, {0, 5, 6});
    BtnActualizar = BotonSinDefecto("BtnActualizar", QStringLiteral("Actualizar"), this);
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar Traspaso"), this);
    connect(BtnActualizar, &QPushButton::clicked, this, &TFrmHistTraspasos::Listar);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmHistTraspasos::BtnCancelarClick);
    // The lines follow the selection through this signal. It belongs to the selection model
    // created for the current model, so giving DBGrid1 another model would silently cut the link.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ListarRenglones(); });

    auto* l = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnActualizar);
    botones->addWidget(BtnCancelar);
    botones->addStretch();
    l->addLayout(botones);
    l->addWidget(Etiqueta("Label1", QStringLiteral("Seleccionar Traspaso:"), this));
    l->addWidget(DBGrid1, 1);
    l->addWidget(Etiqueta("Label2", QStringLiteral("Seleccionar Producto:"), this));
    l->addWidget(DBGrid2, 1);
    // Runs once grids, models and connections exist, and before Mostrar, so the tab appears with
    // its first transfer already chosen.
    Listar();
    Mostrar();
}

void TFrmHistTraspasos::Listar() {
    try {
        Traspasos->Cargar([this] { return TTraspasosSucursales::FilasTraspasos(principal); });
    } catch (const platform::db::DbError& e) {
        // A failed read does not end the method: the selection and the lines below are still
        // brought in step with what the model holds.
        platform::logWarning(QStringLiteral("HistTraspasos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    if (Traspasos->rowCount() > 0)
        DBGrid1->setCurrentIndex(Traspasos->index(0, 0));
    // Called outright because an empty list sets no current row and so raises no signal; without
    // this the lines of a transfer no longer listed would stay on view.
    ListarRenglones();
}

// Gives the current row only while it lies inside the model, otherwise -1. With 3 rows, index 2 is
// accepted, while 3 or a grid without a current row gives -1.
int TFrmHistTraspasos::actual() const {
    const int fila = DBGrid1->currentIndex().row();
    return fila >= 0 && fila < Traspasos->rowCount() ? fila : -1;
}

void TFrmHistTraspasos::ListarRenglones() {
    const int fila = actual();
    try {
        if (fila < 0)
            Renglones->Vaciar();
        else
            Renglones->Cargar([&] {
                return TTraspasosSucursales::FilasRenglones(principal,
                                                            Traspasos->valor(fila, QStringLiteral("Id")));
            });
    } catch (const platform::db::DbError& e) {
        // Only logged, unlike in Listar, so moving along the rows during a database failure does
        // not raise a message box for each row.
        platform::logWarning(QStringLiteral("HistTraspasos"), e.message());
    }
}

void TFrmHistTraspasos::BtnCancelarClick() {
    const int fila = actual();
    if (fila < 0)
        return;
    const QString kNube =
        QStringLiteral("No se puede hacer una cancelación de un traspaso hecho por la nube, gracias!");
    // Taken before the question is asked; from there on the transfer is known by its Id, not by
    // its place in the grid.
    const int id = Traspasos->valor(fila, QStringLiteral("Id")).toInt();
    // A total of 0 marks a transfer made through the cloud, refused here without asking or
    // touching the database. Cancelar makes its own check and can still answer DeLaNube for a row
    // that passes this one.
    if (Traspasos->valor(fila, QStringLiteral("Total")).toDouble() == 0) {
        dialogs().message(kNube);
        return;
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer cancelar el traspaso No. %1???").arg(id)))
        return;
    try {
        switch (TTraspasosSucursales(principal).Cancelar(id)) {
        case TTraspasosSucursales::TCancelacion::Cancelado:
            // Reloaded before the message opens, so the refreshed list already stands behind it.
            // Returning here also avoids the second reload at the end of the method.
            Listar();
            dialogs().message(QStringLiteral("Traspaso Cancelado!"));
            return;
        case TTraspasosSucursales::TCancelacion::DeLaNube:
            dialogs().message(kNube);
            break;
        case TTraspasosSucursales::TCancelacion::NoExiste:
            dialogs().message(QString::fromUtf8("El traspaso ya no existe, otra caja lo canceló."));
            break;
        }
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("HistTraspasos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Reached after both refusals and after a database error, so a transfer that another till has
    // cancelled does not linger in the grid.
    Listar();
}
