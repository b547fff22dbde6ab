#include "shell/FrmAyuda.h"

#include "shell/Contactos.h"
#include "shell/FrmPrincipal.h"
#include "shell/Iconos.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QLabel* texto(const QString& t, Qt::Alignment alineacion, QWidget* padre) {
    auto* l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(alineacion);
    return l;
}

// A page: its pictures across the top and its text below, clear of the figure at the bottom right.
QWidget* paginaDeAtajos(const QString& nombre, int dibujos, const QString& t, Qt::Alignment alineacion,
                        QWidget* padre) {
    auto* f = new QWidget(padre);
    f->setObjectName(QStringLiteral("Fra") + nombre);
    auto* lay = new QVBoxLayout(f);
    lay->setContentsMargins(12, 12, 12, 12);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    for (int i = 0; i < dibujos; ++i) {
        auto* d = new QLabel(f);
        d->setPixmap(DibujoGenerado(20 + i, QString::number(i + 1), 64));
        fila->addWidget(d);
    }
    fila->addStretch();
    lay->addLayout(fila);
    auto* l = texto(t, alineacion, f);
    l->setObjectName(QStringLiteral("LblTexto"));
    lay->addWidget(l);
    lay->addStretch();
    return f;
}

QWidget* paginaAyuda(QWidget* padre) {
    auto* f = new QWidget(padre);
    f->setObjectName(QStringLiteral("FraAyuda"));
    auto* lay = new QVBoxLayout(f);
    lay->setContentsMargins(12, 8, 12, 8);
    lay->setSpacing(2);
    auto* dibujo = new QLabel(f);
    dibujo->setPixmap(DibujoGenerado(30, QStringLiteral("?"), 36));
    lay->addWidget(dibujo);
    auto* titulo = texto(QStringLiteral("¿Necesitas ayuda?"), Qt::AlignLeft, f);
    QFont fuente = titulo->font();
    fuente.setBold(true);
    titulo->setFont(fuente);
    lay->addWidget(titulo);
    lay->addWidget(texto(QStringLiteral("Puedes encontrarla en nuestro centro de soporte QUVO Vozeda:"),
                         Qt::AlignLeft, f));
    const QString sitio = QString::fromLatin1(contactos::kSitioSoporte);
    auto* soporte = new TEnlace(sitio, QUrl(sitio), f);
    soporte->setObjectName(QStringLiteral("LblSoporte"));
    lay->addWidget(soporte);
    lay->addWidget(texto(QStringLiteral("O puedes visitar nuestro canal en youtube:"), Qt::AlignLeft, f));
    const QString canal = QString::fromLatin1(contactos::kCanalVideos);
    auto* videos = new TEnlace(canal, QUrl(canal), f);
    videos->setObjectName(QStringLiteral("LblVideos"));
    lay->addWidget(videos);
    auto* apoyo = texto(QStringLiteral("Si requieres de mas apoyo, recuerda que siempre puedes contactarnos "
                                       "enviando un correo a:"),
                        Qt::AlignLeft, f);
    apoyo->setContentsMargins(0, 0, 130, 0); // clear of the figure
    lay->addWidget(apoyo);
    const QString buzon = QString::fromLatin1(contactos::kCorreoSoporte);
    QUrl correo(QStringLiteral("mailto:") + buzon);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("Subject"),
                   QStringLiteral("<<Escribe tu problema en menos de 10 palabras>>"));
    q.addQueryItem(QStringLiteral("Body"),
                   QStringLiteral("<<DESCRIBE TU PROBLEMA LO MEJOR QUE PUEDAS SIN LIMITE DE PALABRAS>>"));
    correo.setQuery(q);
    auto* mail = new TEnlace(buzon, correo, f);
    mail->setObjectName(QStringLiteral("LblCorreo"));
    lay->addWidget(mail);
    lay->addStretch();
    return f;
}

struct DefPagina {
    const char* nombre;
    QSize tamano;
    QPoint image1;
    QPoint image3;
};

const DefPagina kPaginas[] = {
    {"Shortcuts1", {434, 300}, {303, 169}, {399, 169}},
    {"Shortcuts2", {336, 236}, {207, 105}, {303, 105}},
    {"Shortcuts3", {434, 300}, {303, 169}, {399, 169}},
    {"Ayuda", {434, 300}, {303, 169}, {399, 169}},
};

QWidget* crearPagina(const QString& nombre, QWidget* padre) {
    if (nombre == QLatin1String("Shortcuts1"))
        return paginaDeAtajos(nombre, 2,
                              QString(25, u' ') + QStringLiteral("No tienes asignado\n") + QString(11, u' ') +
                                  QStringLiteral("ningún módulo a este atajo, para\n") +
                                  QStringLiteral(" asignar un módulo a los atajos, primero selecciona la "
                                                 "opción de \"Modificar Atajos\"."),
                              Qt::AlignLeft, padre);
    if (nombre == QLatin1String("Shortcuts2"))
        return paginaDeAtajos(
            nombre, 1,
            QStringLiteral("Estas editando la barra\nde atajos, para colocar tus atajos, sólo "
                           "toma y arrastra los múdulos deseados del menú principal. O elimina "
                           "el atajo que desees dando click en el."),
            Qt::AlignHCenter, padre);
    if (nombre == QLatin1String("Shortcuts3"))
        return paginaDeAtajos(
            nombre, 2,
            QStringLiteral("Para terminar de editar\nla barra de atajos, da click en el\n"
                           "icono de \"Guardar Cambios\" en el título\nde la barra de atajos."),
            Qt::AlignHCenter, padre);
    return paginaAyuda(padre);
}

} // namespace

TEnlace::TEnlace(const QString& t, const QUrl& url, QWidget* parent) : QLabel(parent), Url(url) {
    setTextFormat(Qt::PlainText);
    setText(t);
    setCursor(Qt::PointingHandCursor);
    setForegroundRole(QPalette::Link);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void TEnlace::mouseReleaseEvent(QMouseEvent* ev) {
    QLabel::mouseReleaseEvent(ev);
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint()))
        QDesktopServices::openUrl(Url);
}

TFrmAyuda::TFrmAyuda(TFrmPrincipal& principal)
    : QWidget(&principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      principal_(principal) {
    setObjectName(QStringLiteral("FrmAyuda"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(DibujoGenerado(12, QStringLiteral("?"), 128));
    Image1->setFixedSize(128, 128);
    Image1->setCursor(Qt::SizeAllCursor);
    Image1->installEventFilter(this);
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(DibujoGenerado(0, QStringLiteral("×"), 32));
    Image3->setFixedSize(32, 32);
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setToolTip(QStringLiteral("Cerrar"));
    Image3->installEventFilter(this);
}

void TFrmAyuda::MostrarAyuda(const QString& Nombre) {
    delete FrameAyuda;
    FrameAyuda = nullptr;
    pagina_.clear();
    const DefPagina* pagina = nullptr;
    for (const DefPagina& p : kPaginas)
        if (Nombre == QLatin1String(p.nombre))
            pagina = &p;
    if (!pagina) {
        hide();
        return;
    }
    pagina_ = Nombre;
    setFixedSize(pagina->tamano);
    FrameAyuda = crearPagina(Nombre, this);
    FrameAyuda->setGeometry(rect());
    FrameAyuda->show();
    Image1->move(pagina->image1);
    Image3->move(pagina->image3);
    Image1->raise();
    Image3->raise();
    hide();
    show();
    Colocar();
}

void TFrmAyuda::Colocar() {
    const QPoint origen = principal_.mapToGlobal(QPoint(0, 0));
    move(origen.x() + principal_.width() - width() - 50, origen.y() + principal_.height() - height() - 50);
}

bool TFrmAyuda::event(QEvent* ev) {
    if (ev->type() == QEvent::WindowActivate)
        Colocar();
    return QWidget::event(ev);
}

bool TFrmAyuda::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == Image3 && ev->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    if (obj == Image1 && arrastre_.handle(ev))
        return true;
    return QWidget::eventFilter(obj, ev);
}

void TFrmAyuda::paintEvent(QPaintEvent* ev) {
    QWidget::paintEvent(ev);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Highlight));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
