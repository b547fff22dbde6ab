/*
 * Shows one product picture at full size in a scroll area, read as a .jpg from the Imagenes folder
 * under the configured server path, with a label instead when it cannot be loaded.
 */
#include "products/FrmFotografia.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

TFrmFotografia::TFrmFotografia(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmFotografia"));
    setWindowTitle(QStringLiteral("Fotografía del Producto"));
    auto* raiz = new QVBoxLayout(this);
    LblSinImagen = new QLabel(QStringLiteral("No existe imagen para este producto"), this);
    LblSinImagen->setObjectName(QStringLiteral("LblSinImagen"));
    LblSinImagen->hide();
    raiz->addWidget(LblSinImagen);
    auto* marco = new QScrollArea(this);
    // Has no parent here because setWidget hands it to the scroll area, which owns it from then
    // on.
    Img = new QLabel;
    Img->setObjectName(QStringLiteral("Img"));
    marco->setWidget(Img);
    raiz->addWidget(marco, 1);
}

bool TFrmFotografia::Cargar(const QString& nombre) {
    QString base = principal.RutaServerMultiEmpresa;
    // Adds a separator only where one is lacking: "D:/Pos" and "D:/Pos/" both lead to
    // "D:/Pos/Imagenes/7.jpg" for the name "7". An empty base leaves the path relative to the
    // working directory.
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    const QPixmap foto(base + QStringLiteral("Imagenes/") + nombre + QStringLiteral(".jpg"));
    LblSinImagen->setVisible(foto.isNull());
    Img->setPixmap(foto);
    // A scroll area does not resize its widget by default, so the label must take the picture's
    // size itself for the bars to match.
    Img->resize(foto.isNull() ? QSize(0, 0) : foto.size());
    return !foto.isNull();
}
