#pragma once

#include "platform/ui/WindowDrag.h"

#include <QLabel>
#include <QPoint>
#include <QUrl>
#include <QWidget>

class TFrmPrincipal;

// A link of the help panel: its text in the link colour; a click opens its address with the
// desktop's own handler (browser or mail program).
class TEnlace : public QLabel {
    Q_OBJECT
public:
    TEnlace(const QString& texto, const QUrl& url, QWidget* parent);
    QUrl Url;

protected:
    void mouseReleaseEvent(QMouseEvent* ev) override;
};

// The help panel: a small borderless window that stays on top near the bottom-right corner of
// the main window and shows one of four pages. Made once and reused.
class TFrmAyuda : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAyuda(TFrmPrincipal& principal);

    // Shows the page "Shortcuts1", "Shortcuts2", "Shortcuts3" or "Ayuda"; any other name leaves
    // the panel without a page and hidden.
    void MostrarAyuda(const QString& Nombre);
    // The page shown; empty when none.
    QString Pagina() const { return pagina_; }
    // 50 pixels inside the bottom-right corner of the main window's client area.
    void Colocar();

    QWidget* FrameAyuda = nullptr;
    QLabel* Image1; // the figure: dragging it moves the panel
    QLabel* Image3; // closes the panel

protected:
    bool event(QEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void paintEvent(QPaintEvent* ev) override;

private:
    TFrmPrincipal& principal_;
    QString pagina_;
    platform::WindowDrag arrastre_{this};
};
