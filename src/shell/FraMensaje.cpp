#include "shell/FraMensaje.h"

#include "shell/Iconos.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// "dd/mmm/yyyy hh:nn am/pm": Spanish month abbreviations and a 12-hour clock, whatever the
// desktop's language.
QString fechaAviso(const QDateTime& f) {
    if (!f.isValid())
        return {};
    static const char* const meses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    const int h = f.time().hour();
    return QStringLiteral("%1/%2/%3 %4:%5 %6")
        .arg(f.date().day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(meses[f.date().month() - 1]))
        .arg(f.date().year())
        .arg(h % 12 == 0 ? 12 : h % 12, 2, 10, QLatin1Char('0'))
        .arg(f.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

} // namespace

QPixmap TFraMensaje::Icono(int tipo) {
    switch (tipo) {
    case QVAvisoQUVO:
    case QVAvisoBienvenida:
        return DibujoGenerado(11, QStringLiteral("Q"), 24);
    case QVAvisoInventario:
        return DibujoGenerado(12, QStringLiteral("I"), 24);
    case QVAvisoTraspaso:
        return DibujoGenerado(13, QStringLiteral("T"), 24);
    case QVAvisoCompra:
        return DibujoGenerado(14, QStringLiteral("C"), 24);
    default:
        return {};
    }
}

TFraMensaje::TFraMensaje(const TAvisoLista& aviso, int indice, QWidget* parent)
    : QFrame(parent), Id(aviso.Id), Tipo(aviso.Tipo), IndiceMensaje(indice) {
    setObjectName(QStringLiteral("Mensaje%1").arg(aviso.Id));
    setMinimumHeight(97);
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setSpacing(2);
    ImgIcono = new QLabel(this);
    ImgIcono->setObjectName(QStringLiteral("ImgIcono"));
    ImgIcono->setFixedSize(24, 24);
    ImgIcono->setPixmap(Icono(aviso.Tipo));
    LblTitulo = new QLabel(aviso.Titulo, this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblFecha = new QLabel(fechaAviso(aviso.Fecha), this);
    LblFecha->setObjectName(QStringLiteral("LblFecha"));
    LblFecha->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LblRemitente = new QLabel(aviso.Remitente, this);
    LblRemitente->setObjectName(QStringLiteral("LblRemitente"));
    LblResumen = new QLabel(aviso.Resumen, this);
    LblResumen->setObjectName(QStringLiteral("LblResumen"));
    LblResumen->setWordWrap(true);
    LblResumen->setMaximumHeight(LblResumen->fontMetrics().lineSpacing() * 3);
    for (QLabel* l : {LblTitulo, LblFecha, LblRemitente, LblResumen})
        l->setTextFormat(Qt::PlainText);
    // A narrow notice panel cuts the title and the sender short rather than the date off.
    for (QLabel* l : {LblTitulo, LblRemitente})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lay->addWidget(ImgIcono, 0, 0, 2, 1, Qt::AlignTop);
    lay->addWidget(LblTitulo, 0, 1);
    lay->addWidget(LblFecha, 0, 2);
    lay->addWidget(LblRemitente, 1, 1, 1, 2);
    lay->addWidget(LblResumen, 2, 0, 1, 3);
    lay->setColumnStretch(1, 1);
    // The separator at its foot.
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFixedHeight(1);
    lay->addWidget(linea, 3, 0, 1, 3);
    PonerSinLeer(aviso.SinLeer());
    PonerColor(Color::Fondo);
}

void TFraMensaje::PonerSinLeer(bool sinLeer) {
    sinLeer_ = sinLeer;
    for (QLabel* l : {LblTitulo, LblRemitente}) {
        QFont f = l->font();
        f.setBold(sinLeer);
        l->setFont(f);
    }
}

void TFraMensaje::PonerColor(Color c) {
    color_ = c;
    switch (c) {
    case Color::Fondo:
        setBackgroundRole(QPalette::Base);
        break;
    case Color::Encima:
        setBackgroundRole(QPalette::Midlight);
        break;
    case Color::Seleccionado:
        setBackgroundRole(QPalette::Highlight);
        break;
    }
    const QPalette::ColorRole texto = c == Color::Seleccionado ? QPalette::HighlightedText : QPalette::Text;
    for (QLabel* l : {LblTitulo, LblRemitente, LblResumen, LblFecha})
        l->setForegroundRole(texto);
}

void TFraMensaje::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint())) {
        Q_EMIT Pulsado(this);
        return;
    }
    QFrame::mouseReleaseEvent(ev);
}

void TFraMensaje::enterEvent(QEnterEvent* ev) {
    QFrame::enterEvent(ev);
    Q_EMIT Entrado(this);
}

void TFraMensaje::leaveEvent(QEvent* ev) {
    QFrame::leaveEvent(ev);
    Q_EMIT Salido(this);
}
