/*
 * Edits a one-column list of reasons in a grid, inside a fixed-size dialog. The grid does the work
 * and the dialog supplies what it needs: a callback that stores a row, a loader run on each
 * showing, and a deleter used behind a confirmation question. TMotivosAjustes does the reading and
 * writing, so the dialog itself holds no rows.
 */
#include "products/FrmMotivosMermas.h"

#include "products/MotivosAjustes.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmMotivosMermas> FrmMotivosMermas;

TFrmMotivosMermas::TFrmMotivosMermas(TContexto& p, QWidget* parent) : QDialog(parent), principal_(p) {
    setObjectName(QStringLiteral("FrmMotivosMermas"));
    setWindowTitle(QStringLiteral("Motivos Mermas"));
    setFixedSize(375, 320);
    auto* lay = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    auto boton = [this, botones](const char* nombre, const QString& texto) {
        // Enter belongs to the grid: it stores the row, it never presses a button.
        auto* b = BotonSinDefecto(nombre, texto, this);
        botones->addWidget(b);
        return b;
    };
    BtnAgregar = boton("BtnAgregar", QStringLiteral("Agregar"));
    BtnBorrar = boton("BtnBorrar", QStringLiteral("Borrar"));
    botones->addStretch();
    lay->addLayout(botones);
    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmMotivosMermas::BtnAgregarClick);
    connect(BtnBorrar, &QPushButton::clicked, this, &TFrmMotivosMermas::BtnBorrarClick);

    DBGrid1 = Nombrado<TRejillaCatalogo>(
        "DBGrid1", this,
        QList<TColumnaCatalogo>{{QStringLiteral("Motivo"), QStringLiteral("Motivo"), 0, 255}},
        [this](const QVariantMap& fila) {
            // A row map with no `id` gives 0 here, because an empty QVariant converts to 0.
            return TMotivosAjustes::Guardar(principal_, fila.value(QStringLiteral("id")).toLongLong(),
                                            fila.value(QStringLiteral("motivo")).toString());
        });
    lay->addWidget(DBGrid1, 1);
    AgregarBotonCerrar(this);
}

void TFrmMotivosMermas::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

// Called from showEvent once the base class has handled the event. The inner lambda hands the grid
// the query to run, not rows already read.
void TFrmMotivosMermas::FormActivate() {
    ConMensajeDeError([this] { DBGrid1->Cargar([this] { return TMotivosAjustes::Filas(principal_); }); });
}

void TFrmMotivosMermas::BtnAgregarClick() {
    DBGrid1->Agregar();
}

void TFrmMotivosMermas::BtnBorrarClick() {
    // Adjustments keep the number of a deleted reason: no check of its use.
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer borrar el motivo?"), QString(), {}, [this](qint64 Id) {
             // An exception from Borrar leaves the lambda before `true` is returned, so the grid
             // hears of success only after the delete has gone through.
             TMotivosAjustes::Borrar(principal_, Id);
             return true;
         }});
}
