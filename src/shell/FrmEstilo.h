#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPalette>
#include <optional>

class QPushButton;
class QScrollArea;
class TFrmPrincipal;

// The style window: one "Utilizar" button per visual style. The choice is stored for the
// logged-in user and takes effect at that user's next login. Created once, shown modally.
class TFrmEstilo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEstilo(TFrmPrincipal& principal, QWidget* parent = nullptr);

    // Label shown, name stored and our colours for it, in button order (Button1 first).
    struct Estilo {
        QString etiqueta;
        QString tema;
        QColor ventana; // windows and buttons
        QColor resalte; // selection and links
        bool oscuro = false;
    };
    static const QList<Estilo>& Estilos();
    // The palette of a stored style name; nullopt for a name that is not one of the eighteen.
    static std::optional<QPalette> Paleta(const QString& tema);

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
