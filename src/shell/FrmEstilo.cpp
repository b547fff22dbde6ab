#include "shell/FrmEstilo.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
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

// A small picture of a style: its frame colour over its window colour, one of two shades.
QPixmap muestra(int indice, bool oscura) {
    QPixmap pm(96, 56);
    const QColor base = QColor::fromHsv((indice * 37) % 360, 90, oscura ? 70 : 235);
    pm.fill(base);
    QPainter p(&pm);
    p.fillRect(QRect(0, 0, 96, 12), QColor::fromHsv((indice * 37) % 360, 160, oscura ? 40 : 180));
    p.setPen(oscura ? Qt::white : Qt::black);
    p.drawRect(QRect(8, 20, 80, 12));
    p.drawRect(QRect(8, 38, 36, 12));
    return pm;
}

} // namespace

const QList<TFrmEstilo::Estilo>& TFrmEstilo::Estilos() {
    static const QList<Estilo> estilos = {
        {QStringLiteral("Metrópolis Oscuro"), QStringLiteral("Metropolis UI Dark")},
        {QStringLiteral("Metrópolis Verde"), QStringLiteral("Metropolis UI Green")},
        {QStringLiteral("Metrópolis Negro"), QStringLiteral("Metropolis UI Black")},
        {QStringLiteral("Metrópolis Azul"), QStringLiteral("Metropolis UI Blue")},
        {QStringLiteral("Esmeralda Claro"), QStringLiteral("Emerald Light Slate")},
        {QStringLiteral("Coral"), QStringLiteral("Coral")},
        {QStringLiteral("Windows 10 Azul"), QStringLiteral("Windows10 Blue")},
        {QStringLiteral("Windows 10 Oscuro"), QStringLiteral("Windows10 Dark")},
        {QStringLiteral("Radiante"), QStringLiteral("Radiant")},
        {QStringLiteral("Windows 10"), QStringLiteral("Windows10")},
        {QStringLiteral("Vapor"), QStringLiteral("Vapor")},
        {QStringLiteral("Cobre"), QStringLiteral("Copper")},
        {QStringLiteral("Carbón"), QStringLiteral("Jet")},
        {QStringLiteral("Esmeralda"), QStringLiteral("Emerald")},
        {QStringLiteral("Diamante"), QStringLiteral("Diamond")},
        {QStringLiteral("Plata"), QStringLiteral("Sterling")},
        {QStringLiteral("Light"), QStringLiteral("Light")},
        {QStringLiteral("Aureo"), QStringLiteral("Auric")},
    };
    return estilos;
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
        clara->setPixmap(muestra(i, false));
        auto* oscura = new QLabel(contenido);
        oscura->setPixmap(muestra(i, true));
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
}

void TFrmEstilo::GuardarEstilo(const QString& tema) {
    const Params p{{QStringLiteral("usuario"), principal_.ConfUsuario}, {QStringLiteral("tema"), tema}};
    try {
        Transaction t(principal_.cnn);
        // The row also holds the user's shortcut slots: only Tema changes.
        if (execCount(
                principal_.cnn,
                QStringLiteral("UPDATE Tbl_App_ConfApariencia SET Tema = :tema WHERE Usuario = :usuario"),
                p) == 0)
            platform::db::exec(
                principal_.cnn,
                QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario, Tema) VALUES (:usuario, :tema)"),
                p);
        t.commit();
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
