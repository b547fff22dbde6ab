#include "shell/TecladoNumerico.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

namespace {
// A fingertip, not a pointer: keys stay easy to hit on a 1024 x 768 touch screen.
constexpr int kLadoTecla = 64;
} // namespace

TTecladoNumerico::TTecladoNumerico(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TecladoNumerico"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(4);
    const int digitos[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
    for (int i = 0; i < 9; ++i) {
        const QString d = QString::number(digitos[i]);
        g->addWidget(tecla(qPrintable(QStringLiteral("Btn") + d), d, Qt::Key_0 + digitos[i], d), i / 3,
                     i % 3);
    }
    g->addWidget(tecla("Btn0", QStringLiteral("0"), Qt::Key_0, QStringLiteral("0")), 3, 0);
    g->addWidget(tecla("BtnPunto", QStringLiteral("."), Qt::Key_Period, QStringLiteral(".")), 3, 1);
    g->addWidget(tecla("BtnBorrar", QStringLiteral("←"), Qt::Key_Backspace, QString()), 3, 2);
    g->addWidget(tecla("BtnEnter", QStringLiteral("Enter"), Qt::Key_Return, QStringLiteral("\r")), 4, 0, 1,
                 3);
    g->setRowStretch(5, 1);
}

QToolButton* TTecladoNumerico::tecla(const char* nombre, const QString& rotulo, int tecla,
                                     const QString& texto) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(rotulo);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(kLadoTecla, kLadoTecla);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setPointSize(16);
    f.setBold(true);
    b->setFont(f);
    connect(b, &QToolButton::clicked, this, [tecla, texto] { Teclear(tecla, texto); });
    return b;
}

void TTecladoNumerico::Teclear(int tecla, const QString& texto) {
    QPointer<QWidget> destino = QApplication::focusWidget();
    if (!destino)
        return;
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(destino, &pulsada);
    // The release goes where the press went, unless the press closed it (Enter).
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    if (destino)
        QCoreApplication::sendEvent(destino, &soltada);
}
