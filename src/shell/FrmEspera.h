#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;

// The program's shared wait window: a title, "Un momento por favor..." and the step now running,
// shown on top of the main window while a long operation runs on the user-interface thread. It
// does not block its caller, who goes on working; each change of text lets the window paint,
// while the user's keys and clicks wait until the operation is over. One per main window, found
// by `De`; the stamping window is this window when invoicing is part of the program.
class TFrmEspera : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEspera(QWidget* parent);

    // The wait window of the main window `quien` lives in, made on first use.
    static TFrmEspera& De(QWidget* quien);

    // Shows the window with `titulo` and the step `estado`.
    void Mostrar(const QString& titulo, const QString& estado = {});
    // The step now running.
    void Estado(const QString& texto);

    QLabel* Label1 = nullptr; // title
    QLabel* c = nullptr;
    QLabel* LblInfo = nullptr; // step

protected:
    // Lets pending window messages run so that a new text is painted.
    static void Pintar();
};

// Shows the shared wait window while in scope: every way out of an operation, an error
// included, takes the window away.
class TEsperaVisible {
public:
    TEsperaVisible(QWidget* quien, const QString& titulo, const QString& estado = {});
    ~TEsperaVisible();
    TEsperaVisible(const TEsperaVisible&) = delete;
    TEsperaVisible& operator=(const TEsperaVisible&) = delete;

    void Estado(const QString& texto);

private:
    QPointer<TFrmEspera> espera_;
};
