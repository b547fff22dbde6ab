/*
 * An adding calculator that floats beside the caller's window and hands back one total. Iniciar
 * stores the caller's function and seeds Total; Operar then adds or subtracts the typed number and
 * writes each step to the history. BtnAceptarClick closes the window and delivers Total. Keys are
 * handled mainly in the event filter on TxtNumeros, so the code keeps bringing the focus back to
 * that box.
 */
#include "sales/FrmCalculadora.h"

#include "sales/Cobro.h"
#include "shell/Redondeo.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmCalculadora::TFrmCalculadora(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setModal(false);
    setMinimumSize(260, 320);

    LstHistorial = new QListWidget(this);
    LstHistorial->setObjectName(QStringLiteral("LstHistorial"));
    // A click on the history must not take the keyboard away from the number box.
    LstHistorial->setFocusPolicy(Qt::NoFocus);
    TxtNumeros = new QLineEdit(this);
    TxtNumeros->setObjectName(QStringLiteral("TxtNumeros"));
    TxtNumeros->setAlignment(Qt::AlignRight);
    QFont grande = TxtNumeros->font();
    grande.setPointSize(18);
    TxtNumeros->setFont(grande);
    TxtNumeros->installEventFilter(this);
    SoloCantidad(TxtNumeros);
    BtnLimpiar = new QPushButton(QStringLiteral("Limpiar"), this);
    BtnLimpiar->setObjectName(QStringLiteral("BtnLimpiar"));
    BtnLimpiar->setAutoDefault(false);
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnLimpiar);
    botones->addWidget(BtnAceptar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LstHistorial, 1);
    l->addWidget(TxtNumeros);
    l->addLayout(botones);

    connect(BtnLimpiar, &QPushButton::clicked, this, &TFrmCalculadora::BtnLimpiarClick);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFrmCalculadora::BtnAceptarClick);
}

// Accepts an empty box, "12", "12." or ".5", but no sign and no second point. The box owns its
// validator; the pattern is shared.
void SoloCantidad(QLineEdit* caja) {
    static const QRegularExpression cantidad(QStringLiteral("\\d*\\.?\\d*"));
    caja->setValidator(new QRegularExpressionValidator(cantidad, caja));
}

void TFrmCalculadora::BtnLimpiarClick() {
    Total = 0;
    LstHistorial->clear();
    TxtNumeros->clear();
}

// Hides the window before calling back, so the caller's code runs with the calculator out of the
// way. Without a stored function it does nothing.
void TFrmCalculadora::BtnAceptarClick() {
    if (!aceptar_)
        return;
    close();
    aceptar_(Total);
}

void TFrmCalculadora::Iniciar(const QString& texto, std::function<void(double total)> aceptar) {
    aceptar_ = std::move(aceptar);
    // Must come before the seeding below, because it zeroes Total and empties the history.
    BtnLimpiarClick();
    if (!texto.isEmpty()) {
        historial(QStringLiteral("+") + texto);
        Total = LeeCifraCaja(texto, {}, TTipoCifra::Existencia).Cantidad.value_or(0);
        historial(QStringLiteral("=") + TextoMoneda(Total));
    }
}

void TFrmCalculadora::historial(const QString& linea) {
    LstHistorial->addItem(linea);
}

// The sign comes from the key, never from the text. Starting at 100, "30" with minus leaves Total
// at 70; an empty box changes nothing and returns false. Text that yields no quantity counts as 0.
bool TFrmCalculadora::Operar(int signo) {
    const QString numero = TxtNumeros->text();
    if (numero.isEmpty())
        return false;
    historial((signo > 0 ? QStringLiteral("+") : QStringLiteral("-")) + numero);
    Total += signo * LeeCifraCaja(numero, {}, TTipoCifra::Moneda).Cantidad.value_or(0);
    historial(QStringLiteral("=") + TextoMoneda(Total));
    TxtNumeros->clear();
    return true;
}

bool TFrmCalculadora::eventFilter(QObject* obj, QEvent* ev) {
    if (obj != TxtNumeros || ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obj, ev);
    auto* k = static_cast<QKeyEvent*>(ev);
    bool consumida = true;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Adds a number still in the box before accepting; if the box is empty, Total goes out
        // unchanged.
        Operar(1);
        BtnAceptarClick();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Operar(1);
        break;
    case Qt::Key_Minus:
        Operar(-1);
        break;
    case Qt::Key_Delete:
        BtnLimpiarClick();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default: {
        const QString t = k->text();
        const bool caracter = !t.isEmpty() && t[0].isPrint();
        const bool punto = t == QLatin1String(".");
        // Swallows printable characters other than digits and a first point: with "1.5" in the box
        // another point is dropped. Backspace, arrows and control keys are not printable and pass
        // through.
        consumida =
            caracter && !(t[0].isDigit() || (punto && !TxtNumeros->text().contains(QLatin1Char('.'))));
    }
    }
    // Keeps the newest step in view. It also runs after the accept callback, so that callback must
    // not destroy the dialog directly.
    LstHistorial->setCurrentRow(LstHistorial->count() - 1);
    return consumida || QDialog::eventFilter(obj, ev);
}

// Covers Delete while a button has the focus; in the number box the filter has already consumed
// it.
void TFrmCalculadora::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Delete) {
        BtnLimpiarClick();
        return;
    }
    QDialog::keyPressEvent(ev);
}

void TFrmCalculadora::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    TxtNumeros->setFocus();
}

void TFrmCalculadora::changeEvent(QEvent* ev) {
    QDialog::changeEvent(ev);
    // The event also arrives when the window loses activation, hence the second test. Coming back
    // from the caller's window, the user can type at once.
    if (ev->type() == QEvent::ActivationChange && isActiveWindow())
        TxtNumeros->setFocus();
}
