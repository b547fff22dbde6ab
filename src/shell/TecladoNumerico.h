#pragma once

#include <QWidget>

class QToolButton;

// A touch number pad: its keys type into whichever box has the focus, as the keyboard would.
// The keys never take the focus themselves, so the box keeps it (and its selection) while the
// cashier taps.
class TTecladoNumerico : public QWidget {
    Q_OBJECT
public:
    explicit TTecladoNumerico(QWidget* parent = nullptr);

    // Sends one key to the focused box: press and release, with its text.
    static void Teclear(int tecla, const QString& texto);

private:
    QToolButton* tecla(const char* nombre, const QString& rotulo, int tecla, const QString& texto);
};
