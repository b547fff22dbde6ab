#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <utility>

// Every control is made with its name: tests and the focus rules find controls by it. The
// control's own constructor arguments come first, the parent last, as Qt's constructors take them.
template <typename T, typename... Args> T* Nombrado(const char* nombre, QWidget* padre, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)..., padre);
    w->setObjectName(QString::fromUtf8(nombre));
    return w;
}

inline QPushButton* Boton(const char* nombre, const QString& texto, QWidget* padre) {
    return Nombrado<QPushButton>(nombre, padre, texto);
}

// A button that Enter in its dialog does not press unless it has the focus.
inline QPushButton* BotonSinDefecto(const char* nombre, const QString& texto, QWidget* padre) {
    auto* b = Boton(nombre, texto, padre);
    b->setAutoDefault(false);
    return b;
}

inline QLabel* Etiqueta(const char* nombre, const QString& texto, QWidget* padre) {
    return Nombrado<QLabel>(nombre, padre, texto);
}

// A label that shows what a user typed or the database holds (a customer, a product, a user...):
// plain text always, so a name with markup in it is shown as typed and never as formatting.
inline QLabel* TextoPlano(QLabel* etiqueta) {
    etiqueta->setTextFormat(Qt::PlainText);
    return etiqueta;
}

inline QLabel* EtiquetaDato(const char* nombre, const QString& texto, QWidget* padre) {
    return TextoPlano(Etiqueta(nombre, texto, padre));
}

// Gives a dialog whose only way out was its title bar a "Cerrar" button (it rejects, as Esc does)
// in a row of its own at the bottom: a desktop without a window manager draws no title bar. Call
// it once the dialog's layout is built.
inline QPushButton* AgregarBotonCerrar(QDialog* dialogo) {
    auto* b = BotonSinDefecto("BtnCerrarDialogo", QStringLiteral("Cerrar"), dialogo);
    QObject::connect(b, &QPushButton::clicked, dialogo, &QDialog::reject);
    const auto fila = [b] {
        auto* f = new QHBoxLayout;
        f->addStretch(1);
        f->addWidget(b);
        return f;
    };
    QLayout* l = dialogo->layout();
    if (auto* caja = qobject_cast<QBoxLayout*>(l)) {
        if (caja->direction() == QBoxLayout::TopToBottom)
            caja->addLayout(fila());
        else
            caja->addWidget(b, 0, Qt::AlignBottom);
    } else if (auto* forma = qobject_cast<QFormLayout*>(l)) {
        forma->addRow(fila());
    } else if (auto* rejilla = qobject_cast<QGridLayout*>(l)) {
        rejilla->addLayout(fila(), rejilla->rowCount(), 0, 1, std::max(1, rejilla->columnCount()));
    }
    return b;
}
