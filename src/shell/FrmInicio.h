#pragma once

#include <QObject>
#include <QPixmap>
#include <array>

class QLabel;
class TFrmPrincipal;

// The start area's badge: laid over the corner of the main window's start area (Panel4), it
// shows how many of the user's notices are unread. Clicking it or hovering over it does what
// the start area does.
class TFrmInicio : public QObject {
    Q_OBJECT
public:
    explicit TFrmInicio(TFrmPrincipal& principal);

    // Hidden until a count shows it.
    QLabel* ImgAvisos;
    // The badge's pictures: [0] for one unread notice … [8] for nine, [9] for ten or more.
    std::array<QPixmap, 10> ImgAvisosN;
    // The picture a count of `total` shows; null for 0.
    QPixmap ImagenPara(int total) const;
    // 0 hides the badge; any other count shows its picture.
    void MostrarAvisos(int total);
    // Keeps the badge above the start area and the menu.
    void Levantar();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    TFrmPrincipal& principal_;
};
