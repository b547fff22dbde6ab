#pragma once

#include <QWidget>

class QLabel;

// The start-up window: the program's picture and one line of progress text.
class TFrmSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSplashScreen(QWidget* parent = nullptr);
    // Shows a progress text and lets it paint.
    void Avance(const QString& texto);
    QString texto() const;

private:
    QLabel* ImgMX;
    QLabel* ImgCL;
    QLabel* Label2;
};
