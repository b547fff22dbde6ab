#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QScrollArea;
class TFrmPrincipal;

// The style window: one "Utilizar" button per visual style. The choice is stored for the
// logged-in user and takes effect at that user's next login. Created once, shown modally.
class TFrmEstilo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEstilo(TFrmPrincipal& principal, QWidget* parent = nullptr);

    // Label shown and name stored, in button order (Button1 first).
    struct Estilo {
        QString etiqueta;
        QString tema;
    };
    static const QList<Estilo>& Estilos();

    // Stores `tema` as the logged-in user's style, creating the user's row when missing.
    void GuardarEstilo(const QString& tema);

    QList<QPushButton*> Botones;
    QScrollArea* Lista;

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    TFrmPrincipal& principal_;
};
