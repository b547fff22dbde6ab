#include "shell/FrmAcercaDe.h"

#include "platform/core/Log.h"
#include "shell/Escritorio.h"
#include "shell/FrmPrincipal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAcercaDe::TFrmAcercaDe(TFrmPrincipal& p, QWidget* parent) : QDialog(parent), principal_(p) {
    setObjectName(QStringLiteral("FrmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de..."));
    setMinimumSize(420, 220);
    auto* lay = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("QUVO Punto de Venta 8"), this);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    titulo->setFont(f);
    lay->addWidget(titulo);
    auto* form = new QFormLayout;
    txtVersion = new QLineEdit(this);
    txtVersion->setObjectName(QStringLiteral("txtVersion"));
    txtVersion->setReadOnly(true);
    form->addRow(QStringLiteral("Versión: "), txtVersion);
    lay->addLayout(form);
    auto* leyenda = new QLabel(QStringLiteral("Programa de punto de venta y administración para comercios.\n"
                                              "Todos los derechos reservados."),
                               this);
    leyenda->setObjectName(QStringLiteral("LblLeyenda"));
    leyenda->setWordWrap(true);
    lay->addWidget(leyenda);
    lay->addStretch();
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("BtnCerrarAcerca"));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(cerrar);
    lay->addLayout(fila);
}

void TFrmAcercaDe::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmAcercaDe::FormActivate() {
    try {
        txtVersion->setText(TEscritorio::VersionDatos(principal_));
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmAcercaDe"), e.message());
        txtVersion->clear();
    }
}
