#pragma once

#include <QList>
#include <QRect>
#include <QVector>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QScrollArea;
class QToolButton;
class TContexto;

// The touch panel of the sales screen: a column of family buttons and, for the chosen family,
// a grid of product buttons with their pictures. A product button hands its Id to `vender`.
class TPanelVentasGraficas : public QWidget {
    Q_OBJECT
public:
    TPanelVentasGraficas(TContexto& principal, std::function<void(int producto)> vender, QWidget* parent);

    // Rebuilds the product buttons of a family (supplies and inactive products are not offered).
    void MostrarProds(int Familia);
    void ClickFamilia(QAbstractButton* boton);

    // Where `n` buttons of W x H go in an area `ancho` wide: left to right, then row by row;
    // when not even one fits, all stay on the first row.
    static QVector<QRect> Posiciones(int ancho, int W, int H, int n);

    QScrollArea* Familiasholder = nullptr;
    QScrollArea* ProductosHolder = nullptr;
    QList<QToolButton*> BotonesFamilias;
    QList<QToolButton*> BotonesProductos;
    QAbstractButton* BotonFamilia = nullptr;

private:
    void crearFamilias();
    QString imagen(int id, const QString& barras) const;

    TContexto& principal_;
    std::function<void(int)> vender_;
    QWidget* productos_ = nullptr;
};
