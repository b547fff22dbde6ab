#include "updater/FrmPrincipal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace actualizador {

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("QUVO Punto de Venta 8 - Actualizador"));
    auto* lay = new QVBoxLayout(this);
    auto* p1 = new QWidget(this);
    p1->setObjectName(QStringLiteral("P1"));
    auto* l1 = new QVBoxLayout(p1);
    auto* titulo = new QLabel(QStringLiteral("Bienvenido al Actualizador"), p1);
    titulo->setStyleSheet(QStringLiteral("font-size:22px;font-weight:bold;"));
    l1->addWidget(titulo);
    l1->addWidget(new QLabel(
        QStringLiteral("Con esta aplicación, usted podra actualizar su sistema automaticamente."), p1));
    lay->addWidget(p1, 1);
    auto* salir = new QPushButton(QStringLiteral("Salir"), this);
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
    lay->addWidget(salir, 0, Qt::AlignRight);
}

} // namespace actualizador
