#include "shell/FrmEstilo.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Controles.h"
#include "shell/Escritorio.h"
#include "shell/FrmPrincipal.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace platform::db;

namespace {

constexpr int kAltoFila = 64;

// A small picture of a style: its window with a selected line and a button, or the same in
// its pressed colours.
QPixmap muestra(const TFrmEstilo::Estilo& e, bool resaltada) {
    QPixmap pm(96, 56);
    pm.fill(e.ventana);
    QPainter p(&pm);
    p.fillRect(QRect(0, 0, 96, 12), resaltada ? e.resalte : e.ventana.darker(115));
    p.fillRect(QRect(8, 20, 80, 12), resaltada ? e.ventana.lighter(110) : e.resalte);
    p.setPen(e.oscuro ? Qt::white : Qt::black);
    p.drawRect(QRect(8, 38, 36, 12));
    return pm;
}

} // namespace

const QList<TFrmEstilo::Estilo>& TFrmEstilo::Estilos() {
    static const QList<Estilo> estilos = {
        {QStringLiteral("Metrópolis Oscuro"), QStringLiteral("Metropolis UI Dark"), QColor(0x2b, 0x2b, 0x2e),
         QColor(0x1b, 0xa1, 0xe2), true},
        {QStringLiteral("Metrópolis Verde"), QStringLiteral("Metropolis UI Green"), QColor(0x1f, 0x3d, 0x2c),
         QColor(0x60, 0xa9, 0x17), true},
        {QStringLiteral("Metrópolis Negro"), QStringLiteral("Metropolis UI Black"), QColor(0x12, 0x12, 0x12),
         QColor(0x8c, 0x8c, 0x8c), true},
        {QStringLiteral("Metrópolis Azul"), QStringLiteral("Metropolis UI Blue"), QColor(0x1c, 0x35, 0x55),
         QColor(0x1b, 0xa1, 0xe2), true},
        {QStringLiteral("Esmeralda Claro"), QStringLiteral("Emerald Light Slate"), QColor(0xe3, 0xec, 0xee),
         QColor(0x2e, 0x8b, 0x57)},
        {QStringLiteral("Coral"), QStringLiteral("Coral"), QColor(0xf7, 0xee, 0xe8),
         QColor(0xe9, 0x6a, 0x4a)},
        {QStringLiteral("Windows 10 Azul"), QStringLiteral("Windows10 Blue"), QColor(0xd9, 0xe5, 0xf3),
         QColor(0x00, 0x78, 0xd7)},
        {QStringLiteral("Windows 10 Oscuro"), QStringLiteral("Windows10 Dark"), QColor(0x20, 0x20, 0x20),
         QColor(0x00, 0x78, 0xd7), true},
        {QStringLiteral("Radiante"), QStringLiteral("Radiant"), QColor(0xfb, 0xf8, 0xec),
         QColor(0xd9, 0x8e, 0x04)},
        {QStringLiteral("Windows 10"), QStringLiteral("Windows10"), QColor(0xf0, 0xf0, 0xf0),
         QColor(0x00, 0x78, 0xd7)},
        {QStringLiteral("Vapor"), QStringLiteral("Vapor"), QColor(0x1e, 0x1b, 0x30), QColor(0xd6, 0x5d, 0xb1),
         true},
        {QStringLiteral("Cobre"), QStringLiteral("Copper"), QColor(0xe8, 0xdb, 0xcd),
         QColor(0xb8, 0x73, 0x33)},
        {QStringLiteral("Carbón"), QStringLiteral("Jet"), QColor(0x2a, 0x2a, 0x2a), QColor(0x6a, 0x6a, 0x6a),
         true},
        {QStringLiteral("Esmeralda"), QStringLiteral("Emerald"), QColor(0xe6, 0xf4, 0xec),
         QColor(0x00, 0x9b, 0x77)},
        {QStringLiteral("Diamante"), QStringLiteral("Diamond"), QColor(0xec, 0xf3, 0xf8),
         QColor(0x4a, 0x9c, 0xcf)},
        {QStringLiteral("Plata"), QStringLiteral("Sterling"), QColor(0xe2, 0xe4, 0xe6),
         QColor(0x6b, 0x78, 0x86)},
        {QStringLiteral("Light"), QStringLiteral("Light"), QColor(0xef, 0xef, 0xef),
         QColor(0x30, 0x8c, 0xc6)},
        {QStringLiteral("Aureo"), QStringLiteral("Auric"), QColor(0xf5, 0xee, 0xd8),
         QColor(0xb8, 0x93, 0x1f)},
    };
    return estilos;
}

std::optional<QPalette> TFrmEstilo::Paleta(const QString& tema) {
    for (const Estilo& e : Estilos()) {
        if (e.tema != tema)
            continue;
        const QColor texto = e.oscuro ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1e, 0x1e, 0x1e);
        const QColor base = e.oscuro ? e.ventana.darker(130) : QColor(Qt::white);
        QPalette p(e.ventana);
        p.setColor(QPalette::Window, e.ventana);
        p.setColor(QPalette::WindowText, texto);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, e.oscuro ? e.ventana : e.ventana.lighter(104));
        p.setColor(QPalette::Text, texto);
        p.setColor(QPalette::Button, e.oscuro ? e.ventana.lighter(140) : e.ventana.lighter(103));
        p.setColor(QPalette::ButtonText, texto);
        p.setColor(QPalette::Highlight, e.resalte);
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::Link, e.oscuro ? e.resalte.lighter(140) : e.resalte.darker(120));
        p.setColor(QPalette::ToolTipBase, base);
        p.setColor(QPalette::ToolTipText, texto);
        p.setColor(QPalette::PlaceholderText, e.oscuro ? texto.darker(160) : texto.lighter(300));
        const QColor apagado = e.oscuro ? texto.darker(200) : QColor(0x90, 0x90, 0x90);
        p.setColor(QPalette::Disabled, QPalette::WindowText, apagado);
        p.setColor(QPalette::Disabled, QPalette::Text, apagado);
        p.setColor(QPalette::Disabled, QPalette::ButtonText, apagado);
        return p;
    }
    return std::nullopt;
}

TFrmEstilo::TFrmEstilo(TFrmPrincipal& principal, QWidget* parent) : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmEstilo"));
    setWindowTitle(QStringLiteral("Estilo"));
    setMinimumSize(520, 480);
    auto* lay = new QVBoxLayout(this);
    Lista = new QScrollArea(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setWidgetResizable(true);
    auto* contenido = new QWidget(Lista);
    auto* rejilla = new QGridLayout(contenido);
    int i = 0;
    for (const Estilo& e : Estilos()) {
        auto* etiqueta = new QLabel(e.etiqueta, contenido);
        etiqueta->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto* clara = new QLabel(contenido);
        clara->setPixmap(muestra(e, false));
        auto* oscura = new QLabel(contenido);
        oscura->setPixmap(muestra(e, true));
        auto* boton = new QPushButton(QStringLiteral("Utilizar"), contenido);
        boton->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        boton->setAutoDefault(false);
        connect(boton, &QPushButton::clicked, this, [this, tema = e.tema] { GuardarEstilo(tema); });
        rejilla->addWidget(etiqueta, i, 0);
        rejilla->addWidget(clara, i, 1);
        rejilla->addWidget(oscura, i, 2);
        rejilla->addWidget(boton, i, 3);
        rejilla->setRowMinimumHeight(i, kAltoFila);
        Botones << boton;
        ++i;
    }
    Lista->setWidget(contenido);
    Lista->verticalScrollBar()->setSingleStep(kAltoFila);
    Lista->viewport()->installEventFilter(this);
    lay->addWidget(Lista);
    AgregarBotonCerrar(this);
}

void TFrmEstilo::GuardarEstilo(const QString& tema) {
    try {
        TEscritorio::GuardarTema(principal_, principal_.ConfUsuario, tema);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmEstilo"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    platform::ui::dialogs().message(
        QStringLiteral("El estilo se aplicará la próxima vez que reinicies el sistema, gracias!"));
}

void TFrmEstilo::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool TFrmEstilo::eventFilter(QObject* obj, QEvent* ev) {
    // One line per notch, whatever the system's wheel setting.
    if (obj == Lista->viewport() && ev->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(ev)->angleDelta().y();
        if (delta != 0) {
            QScrollBar* barra = Lista->verticalScrollBar();
            barra->setValue(barra->value() + (delta < 0 ? barra->singleStep() : -barra->singleStep()));
        }
        return true;
    }
    return QDialog::eventFilter(obj, ev);
}
