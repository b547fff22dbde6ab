#pragma once

#include <QTabBar>

class QToolButton;

// The tab bar of the main window: one tab per open module window, its text the window's caption
// and its picture chosen from that caption. When the tabs do not all fit, it shows as many whole
// tabs as its width holds around the selected one, and two arrows bring the previous and the next
// window forward; a tab is never drawn cut at an edge.
class TBarraPestanas : public QTabBar {
    Q_OBJECT
public:
    explicit TBarraPestanas(QWidget* parent = nullptr);

    // The tab's picture index for a caption: the first rule whose text begins the caption; -1 when
    // no rule matches.
    static int IndiceIcono(const QString& caption);
    // A tab's text after the user names it `nombre`: the name replaces an earlier one; an
    // empty name takes it away.
    static QString NombreDePestana(const QString& actual, const QString& nombre);

    // Shows the whole tabs that fit around the selected one (after a tab's text changed, too).
    void Ajustar();
    // The first and the last tab in sight.
    int PrimeraVisible() const { return primera_; }
    int UltimaVisible() const { return ultima_; }

    QToolButton* BtnAnterior = nullptr;
    QToolButton* BtnSiguiente = nullptr;

protected:
    void resizeEvent(QResizeEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    int anchoFlechas() const;
    bool ajustando_ = false;
    int primera_ = 0;
    int ultima_ = -1;
};
