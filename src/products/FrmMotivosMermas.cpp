#include "products/FrmMotivosMermas.h"

#include "products/MotivosAjustes.h"
#include "shell/FrmPrincipal.h"
#include "shell/RejillaCatalogo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmMotivosMermas> FrmMotivosMermas;

TFrmMotivosMermas::TFrmMotivosMermas(TFrmPrincipal& p, QWidget* parent) : QDialog(parent), principal_(p) {
    setObjectName(QStringLiteral("FrmMotivosMermas"));
    setWindowTitle(QStringLiteral("Motivos Mermas"));
    setFixedSize(375, 320);
    auto* lay = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    auto boton = [this, botones](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        // Enter belongs to the grid: it stores the row, it never presses a button.
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    BtnAgregar = boton("BtnAgregar", QStringLiteral("Agregar"));
    BtnBorrar = boton("BtnBorrar", QStringLiteral("Borrar"));
    botones->addStretch();
    lay->addLayout(botones);
    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmMotivosMermas::BtnAgregarClick);
    connect(BtnBorrar, &QPushButton::clicked, this, &TFrmMotivosMermas::BtnBorrarClick);

    DBGrid1 = new TRejillaCatalogo(
        {{QStringLiteral("Motivo"), QStringLiteral("Motivo"), 0, 255}},
        [this](const QVariantMap& fila) {
            return TMotivosAjustes::Guardar(principal_.cnn, fila.value(QStringLiteral("id")).toLongLong(),
                                            fila.value(QStringLiteral("motivo")).toString());
        },
        this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lay->addWidget(DBGrid1, 1);
}

void TFrmMotivosMermas::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmMotivosMermas::FormActivate() {
    ConMensajeDeError(
        [this] { DBGrid1->Cargar(principal_.cnn, QStringLiteral("SELECT * FROM Tbl_App_MotivosAjustes")); });
}

void TFrmMotivosMermas::BtnAgregarClick() {
    DBGrid1->Agregar();
}

void TFrmMotivosMermas::BtnBorrarClick() {
    // Adjustments keep the number of a deleted reason: no check of its use.
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("Estas seguro de querer borrar el motivo?"), QString(), {}, [this](qint64 Id) {
             TMotivosAjustes::Borrar(principal_.cnn, Id);
             return true;
         }});
}
