#pragma once

#include "shell/Avisos.h"

#include <QFrame>
#include <array>

class QLabel;

// One row of the notice list: title, sender, summary, date and the kind's icon. A click
// anywhere on it selects it; its colour tells whether it is selected or under the mouse.
class TFraMensaje : public QFrame {
    Q_OBJECT
public:
    TFraMensaje(const TAvisoLista& aviso, int indice, QWidget* parent);

    int Id = 0;
    int Tipo = 0; // the notice's kind
    int IndiceMensaje = 0;
    std::array<QString, 5> Tag;

    QLabel* LblTitulo;
    QLabel* LblRemitente;
    QLabel* LblResumen;
    QLabel* LblFecha;
    QLabel* ImgIcono;

    // Title and sender bold while the notice is unread.
    void PonerSinLeer(bool sinLeer);
    bool SinLeer() const { return sinLeer_; }
    enum class Color { Fondo, Encima, Seleccionado };
    void PonerColor(Color c);
    Color ColorActual() const { return color_; }
    // The kind's picture, the one the row shows (none for kinds without one).
    static QPixmap Icono(int tipo);

Q_SIGNALS:
    void Pulsado(TFraMensaje* fila);
    void Entrado(TFraMensaje* fila);
    void Salido(TFraMensaje* fila);

protected:
    void mouseReleaseEvent(QMouseEvent* ev) override;
    void enterEvent(QEnterEvent* ev) override;
    void leaveEvent(QEvent* ev) override;

private:
    bool sinLeer_ = false;
    Color color_ = Color::Fondo;
};
