/*
 * Shows two scroll areas side by side: family buttons, built once by the constructor, and product
 * buttons, rebuilt by each call of MostrarProds. A family click goes through ClickFamilia, which
 * takes the Id from the button's Tag property and hands it to MostrarProds. That method queries
 * the products, gets their rectangles from Posiciones and places the buttons by hand. Nothing is
 * sold here: a product click only passes its Id to the vender_ callback.
 */
#include "sales/PanelVentasGraficas.h"

#include "sales/PantallaVentas.h"
#include "shell/Contexto.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TPanelVentasGraficas::TPanelVentasGraficas(TContexto& principal, std::function<void(int)> vender,
                                           QWidget* parent)
    : QWidget(parent), principal_(principal), vender_(std::move(vender)) {
    setObjectName(QStringLiteral("PnVentasGraficas"));
    // A width of 0 or less means not configured, and the layout decides; the family column below
    // follows the same rule.
    if (principal_.ConfVenGraAnchoPanel > 0)
        setFixedWidth(principal_.ConfVenGraAnchoPanel);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    Familiasholder = new QScrollArea(this);
    Familiasholder->setObjectName(QStringLiteral("Familiasholder"));
    Familiasholder->setWidgetResizable(true);
    Familiasholder->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (principal_.ConfVenGraanchofamilias > 0)
        Familiasholder->setFixedWidth(principal_.ConfVenGraanchofamilias);
    ProductosHolder = new QScrollArea(this);
    ProductosHolder->setObjectName(QStringLiteral("ProductosHolder"));
    // This canvas has no layout and its scroll area is not set resizable, so its size is the one
    // MostrarProds gives it. Without that resize the buttons would be cut off and could not be
    // scrolled to.
    productos_ = new QWidget;
    ProductosHolder->setWidget(productos_);
    fila->addWidget(Familiasholder);
    fila->addWidget(ProductosHolder, 1);
    // Comes after Familiasholder is created, since it ends by putting the column of buttons into
    // it.
    crearFamilias();
}

void TPanelVentasGraficas::crearFamilias() {
    auto* caja = new QWidget;
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    for (const TElementoId& f : FamiliasVentasGraficas(principal_)) {
        auto* b = new QToolButton(caja);
        b->setObjectName(QStringLiteral("BtnFamilia%1").arg(f.Id));
        b->setText(f.Nombre);
        b->setProperty("Tag", static_cast<int>(f.Id));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFixedHeight(std::max(1, principal_.ConfVenGraAltoBotonFamilias));
        // A tap leaves the keyboard focus where it was, here and on the product buttons.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, b] { ClickFamilia(b); });
        columna->addWidget(b);
        BotonesFamilias << b;
    }
    // Takes the spare height, so that a few families stay packed at the top.
    columna->addStretch();
    Familiasholder->setWidget(caja);
}

void TPanelVentasGraficas::ClickFamilia(QAbstractButton* boton) {
    BotonFamilia = boton;
    MostrarProds(boton->property("Tag").toInt());
}

QVector<QRect> TPanelVentasGraficas::Posiciones(int ancho, int W, int H, int n) {
    // Whole columns only: ancho 250 with W 100 gives 2, so three buttons go to (0,0), (100,0) and
    // (0,H). The test on W avoids a division by zero, and 0 columns turns wrapping off below.
    const int columnas = W > 0 ? ancho / W : 0;
    QVector<QRect> r;
    int x = 0, y = 0, enFila = 0;
    for (int i = 0; i < n; ++i) {
        r << QRect(x, y, W, H);
        x += W;
        if (columnas > 0 && ++enFila == columnas) {
            enFila = 0;
            x = 0;
            y += H;
        }
    }
    return r;
}

QString TPanelVentasGraficas::imagen(int id, const QString& barras) const {
    QString base = principal_.RutaSistema;
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    // The picture is named by barcode only when the setting is exactly "1", otherwise by Id:
    // product 25 gives Imagenes/25.bmp under the system path.
    const QString nombre =
        principal_.ConfImagenesCodBarras == QLatin1String("1") ? barras : QString::number(id);
    return base + QStringLiteral("Imagenes/") + nombre + QStringLiteral(".bmp");
}

void TPanelVentasGraficas::MostrarProds(int Familia) {
    // Deleting a button also takes it off the canvas; the list is cleared at once so that it holds
    // no dead pointers.
    qDeleteAll(BotonesProductos);
    BotonesProductos.clear();
    const int W = std::max(1, principal_.ConfVenGraAnchoBoton),
              H = std::max(1, principal_.ConfVenGraAltoBoton);
    const QList<TProductoBoton> prods = ProductosVentasGraficas(principal_, Familia);
    // A viewport not yet on screen may lack its final width, so the configured widths stand in:
    // 800 less 200 for families leaves 600.
    const int ancho = ProductosHolder->isVisible()
                          ? ProductosHolder->viewport()->width()
                          : principal_.ConfVenGraAnchoPanel - principal_.ConfVenGraanchofamilias;
    const QVector<QRect> lugares = Posiciones(ancho, W, H, static_cast<int>(prods.size()));
    QRect todo;
    for (int i = 0; i < prods.size(); ++i) {
        const TProductoBoton& p = prods[i];
        auto* b = new QToolButton(productos_);
        b->setObjectName(QStringLiteral("BtnProducto%1").arg(p.Id));
        b->setProperty("Tag", p.Id);
        b->setGeometry(lugares[i]);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (principal_.ConfVenGraNombreProd == 1)
            b->setText(p.Nombre + QStringLiteral(" /") + QString::number(p.Id));
        const QString archivo = imagen(p.Id, p.CodigoDeBarras);
        if (QFile::exists(archivo)) {
            b->setIcon(QIcon(QPixmap(archivo)));
            // Leaves 8 pixels of margin and room for two text lines: a 100 x 100 button with a
            // font height of 15 gets a 92 x 62 icon, never less than 8 x 8.
            b->setIconSize(QSize(W - 8, H - b->fontMetrics().height() * 2 - 8).expandedTo(QSize(8, 8)));
        }
        // The Id is copied because p refers into prods, which is gone when the click comes.
        connect(b, &QToolButton::clicked, this, [this, id = p.Id] {
            if (vender_)
                vender_(id);
        });
        // Needed because a child added to a parent already visible stays hidden until shown.
        b->show();
        todo |= lugares[i];
        BotonesProductos << b;
    }
    // The canvas grows to the union of the button rectangles; a family without products leaves it
    // at 1 x 1.
    productos_->resize(todo.size().expandedTo(QSize(1, 1)));
}
