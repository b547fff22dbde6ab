#pragma once

#include "shell/Contexto.h"

#include <QWidget>

class QLabel;

// The start-up window: the program's picture, a line of progress text (Label2) and the dots of
// a long task's items (Label1).
class TFrmSplashScreen : public QWidget, public TAvanceInicio {
    Q_OBJECT
public:
    explicit TFrmSplashScreen(QWidget* parent = nullptr);
    // Shows a progress text and lets it paint.
    void Avance(const QString& texto);
    QString texto() const;
    QString puntos() const;

    // A start-up task's progress: its text on Label2, its items as dots on Label1.
    void Mensaje(const QString& texto) override { Avance(texto); }
    void Punto() override;

private:
    QLabel* ImgMX;
    QLabel* ImgCL;
    QLabel* Label1;
    QLabel* Label2;
};
