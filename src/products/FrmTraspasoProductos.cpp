/*
 * Collects the two sides of a product-to-product stock change and hands them to
 * TTraspasoProductos. Each side is a Lado: pointers to its widgets plus the id found by the last
 * lookup, so the same helpers serve origin and destination. Enter on a code, or a choice in the
 * product picker, runs the lookup; Enter on a quantity checks the side and locks it. Saving checks
 * both sides again, then the pair, asks for confirmation and only then calls Traspasar.
 */
#include "products/FrmTraspasoProductos.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "products/TraspasoProductos.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;

QPointer<TFrmTraspasoProductos> FrmTraspasoProductos;

// The controls are made before the picker's receiver is registered, because the receiver writes to
// the code boxes. Without a picker nothing is registered.
TFrmTraspasoProductos::TFrmTraspasoProductos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmTraspasoProductos"));
    setWindowTitle(QStringLiteral("Traspaso entre Productos"));
    setModal(true);
    setMinimumSize(560, 230);
    crearControles();
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kVentanaPicker, [this](const TEleccionProducto& e) {
            // Option 2 is the destination; any other value falls to the origin.
            const bool origen = e.Opcion != 2;
            QLineEdit* codigo = origen ? Edit7 : Edit2;
            // setText does not emit textEdited, so the handler that forgets the product does not
            // run here; the lookup called below sets the id.
            codigo->setText(e.Producto.value(QStringLiteral("Id")).toString());
            codigo->setFocus();
            origen ? Edit7Enter() : Edit2Enter();
        });
}

// The receiver captures this, so it has to leave the picker's table before the dialog is gone.
TFrmTraspasoProductos::~TFrmTraspasoProductos() {
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kVentanaPicker);
}

void TFrmTraspasoProductos::crearControles() {
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    // Quantities are typed as plain decimals; the save still checks them.
    const auto cantidad = [this](const char* nombre) {
        auto* e = Nombrado<QLineEdit>(nombre, this);
        // The pattern takes "12", "12.5" and ".5", but also an empty box and a lone ".", so a text
        // that passes it may still hold no number.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), e));
        e->setMaximumWidth(90);
        return e;
    };
    // Fills three grid rows starting at `fila` (title, headings, boxes) and assigns the member
    // pointers through the reference parameters. That is why the origin starts at row 0 and the
    // destination at row 3.
    const auto lado = [&](int fila, const char* titulo, const char* codigo, const char* buscar,
                          const char* nombre, const char* cant, QLineEdit*& eCodigo, QPushButton*& bBuscar,
                          QLabel*& lNombre, QLineEdit*& eCantidad) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(titulo), this), fila, 0, 1, 5);
        rejilla->addWidget(new QLabel(QStringLiteral("Código"), this), fila + 1, 0);
        rejilla->addWidget(new QLabel(QStringLiteral("Cantidad"), this), fila + 1, 4);
        eCodigo = Nombrado<QLineEdit>(codigo, this);
        eCodigo->setMaximumWidth(140);
        bBuscar = BotonSinDefecto(buscar, QStringLiteral("Buscar"), this);
        lNombre = EtiquetaDato(nombre, {}, this);
        lNombre->setMinimumWidth(220);
        eCantidad = cantidad(cant);
        rejilla->addWidget(eCodigo, fila + 2, 0);
        rejilla->addWidget(bBuscar, fila + 2, 1);
        rejilla->addWidget(lNombre, fila + 2, 2, 1, 2);
        rejilla->addWidget(eCantidad, fila + 2, 4);
    };
    lado(0, "Producto Origen:", "Edit7", "BtnBuscarOrigen", "LblOrigen", "Edit1", Edit7, BtnBuscarOrigen,
         LblOrigen, Edit1);
    lado(3, "Producto Destino:", "Edit2", "BtnBuscarDestino", "LblDestino", "Edit3", Edit2, BtnBuscarDestino,
         LblDestino, Edit3);
    rejilla->setColumnStretch(2, 1);
    raiz->addLayout(rejilla);
    raiz->addStretch(1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    // Enter presses only the button that has the focus (see keyPressEvent).
    BtnGuardar = BotonSinDefecto("BtnGuardar", QStringLiteral("Guardar"), this);
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar"), this);
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnCancelar);
    raiz->addLayout(botones);
    AgregarBotonCerrar(this);

    for (QLineEdit* e : {Edit7, Edit1, Edit2, Edit3})
        e->installEventFilter(this);
    ColorearEnfoques(this);
    // Each Lado copies the pointers, so this must stay after the two lado() calls that assign
    // them. The values follow the order in which Lado declares its fields.
    origen_ = {Edit7, Edit1, BtnBuscarOrigen, LblOrigen, 0, true};
    destino_ = {Edit2, Edit3, BtnBuscarDestino, LblDestino, 0, false};
    // A code changed after its lookup names no product until it is looked up again.
    for (Lado* l : {&origen_, &destino_})
        connect(l->codigo, &QLineEdit::textEdited, this, [l] {
            // textEdited comes from the user's typing and not from setText() or clear(). The
            // captured pointer is to a member, so it lives as long as the dialog.
            l->producto = 0;
            l->nombre->clear();
        });
    connect(BtnBuscarOrigen, &QPushButton::clicked, this, [this] { BuscarProducto(1); });
    connect(BtnBuscarDestino, &QPushButton::clicked, this, [this] { BuscarProducto(2); });
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmTraspasoProductos::BtnGuardarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmTraspasoProductos::BtnCancelarClick);
}

// Returning true stops Enter at the box: neither the box nor the dialog's keyPressEvent gets it.
// Other keys and other objects follow the normal path.
bool TFrmTraspasoProductos::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Taken here: the handler may move the focus to a button, which must not see it.
            if (obj == Edit7)
                Edit7Enter();
            else if (obj == Edit1)
                Edit1Enter();
            else if (obj == Edit2)
                Edit2Enter();
            else if (obj == Edit3)
                Edit3Enter();
            else
                return QDialog::eventFilter(obj, ev);
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// Enter never reaches QDialog, whose own handling would press a default button. With the focus on
// something other than a button it does nothing.
void TFrmTraspasoProductos::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        if (auto* boton = qobject_cast<QPushButton*>(focusWidget()))
            boton->click();
        return;
    }
    QDialog::keyPressEvent(ev);
}

// The boxes keep their contents and their locks between uses, so the focus goes to the first one
// still open: with the origin closed, that is Edit2. If all four are closed the focus is left
// alone.
void TFrmTraspasoProductos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    for (QLineEdit* e : {Edit7, Edit1, Edit2, Edit3})
        if (e->isEnabled()) {
            e->setFocus();
            break;
        }
}

void TFrmTraspasoProductos::BuscarProducto(int opcion) {
    if (!FrmBuscaProductos)
        return;
    // This is the key under which the constructor registered the receiver; it and the option are
    // set before the picker is shown.
    FrmBuscaProductos->ventana = kVentanaPicker;
    FrmBuscaProductos->Opcion = opcion;
    FrmBuscaProductos->Mostrar();
}

// An empty code opens the picker instead. A product found stores its id and name and moves on to
// the quantity; a database error leaves the side as it was.
void TFrmTraspasoProductos::buscarCodigo(Lado& l) {
    if (l.codigo->text().trimmed().isEmpty()) {
        BuscarProducto(l.esOrigen ? 1 : 2);
        return;
    }
    std::optional<TLadoTraspaso> producto;
    try {
        producto = TTraspasoProductos(principal_).Buscar(l.codigo->text());
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Traspaso entre Productos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!producto) {
        // With the id at 0, validarLado sends the user back to the code box instead of the
        // quantity.
        l.producto = 0;
        l.nombre->clear();
        dialogs().message(QStringLiteral("No existe el producto"));
        l.codigo->setFocus();
        l.codigo->selectAll();
        return;
    }
    l.producto = producto->Id;
    l.nombre->setText(producto->Nombre);
    l.cantidad->setFocus();
}

void TFrmTraspasoProductos::Edit7Enter() {
    buscarCodigo(origen_);
}

void TFrmTraspasoProductos::Edit2Enter() {
    buscarCodigo(destino_);
}

void TFrmTraspasoProductos::Edit1Enter() {
    cerrarLado(origen_, Edit2);
}

void TFrmTraspasoProductos::Edit3Enter() {
    cerrarLado(destino_, BtnGuardar);
}

void TFrmTraspasoProductos::cerrarLado(Lado& l, QWidget* siguiente) {
    if (!validarLado(l))
        return;
    // Disabling the box that has the focus makes Qt move the focus on by itself, so the wanted
    // target is focused afterwards.
    habilitar(l, false);
    siguiente->setFocus();
}

bool TFrmTraspasoProductos::validarLado(Lado& l) {
    // An unreadable quantity is passed on as 0, so RechazoLado alone decides what is refused and
    // with what text; an empty text means the side is accepted.
    const TTraspasoProductos::TLado lado{l.producto,
                                         TTraspasoProductos::Cantidad(l.cantidad->text()).value_or(0)};
    const QString rechazo = TTraspasoProductos::RechazoLado(lado, l.esOrigen);
    if (rechazo.isEmpty())
        return true;
    dialogs().message(rechazo, platform::ui::Icon::Warning);
    // The side may have been locked by an earlier Enter, and a disabled box cannot take the focus.
    habilitar(l, true);
    QLineEdit* falta = l.producto == 0 ? l.codigo : l.cantidad;
    falta->setFocus();
    falta->selectAll();
    return false;
}

void TFrmTraspasoProductos::habilitar(Lado& l, bool si) {
    l.codigo->setEnabled(si);
    l.cantidad->setEnabled(si);
    l.buscar->setEnabled(si);
}

void TFrmTraspasoProductos::BtnGuardarClick() {
    // The origin is checked first and the destination only if it passes, so the user gets one
    // message at a time.
    if (!validarLado(origen_) || !validarLado(destino_))
        return;
    // Reading the optionals directly relies on RechazoLado refusing a quantity of 0, which is what
    // validarLado makes of a text with no number.
    const TTraspasoProductos::TLado origen{origen_.producto, *TTraspasoProductos::Cantidad(Edit1->text())};
    const TTraspasoProductos::TLado destino{destino_.producto, *TTraspasoProductos::Cantidad(Edit3->text())};
    const QString rechazo = TTraspasoProductos::Rechazo(origen, destino);
    if (!rechazo.isEmpty()) {
        dialogs().message(rechazo, platform::ui::Icon::Warning);
        // A refusal of the pair reopens only the destination; the origin keeps its lock.
        habilitar(destino_, true);
        Edit2->setFocus();
        Edit2->selectAll();
        return;
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer realizar el traspaso?")))
        return;
    TTraspasoProductos::TResultado r;
    try {
        r = TTraspasoProductos(principal_).Traspasar(origen, destino);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Traspaso entre Productos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!r.Hecho()) {
        // A product deleted or changed since its lookup: both sides are looked up again.
        dialogs().message(r.Rechazo, platform::ui::Icon::Warning);
        habilitar(origen_, true);
        habilitar(destino_, true);
        Edit7->setFocus();
        Edit7->selectAll();
        return;
    }
    dialogs().message(QStringLiteral("Traspaso realizado correctamente"));
    // Only a completed transfer clears the form. A refusal, an error or a "no" to the question
    // keeps what was typed.
    limpiar();
}

void TFrmTraspasoProductos::BtnCancelarClick() {
    limpiar();
}

void TFrmTraspasoProductos::limpiar() {
    for (Lado* l : {&origen_, &destino_}) {
        l->codigo->clear();
        l->cantidad->clear();
        l->nombre->clear();
        // Clearing the code box does not emit textEdited, so the id has to be reset by hand.
        l->producto = 0;
        habilitar(*l, true);
    }
    Edit7->setFocus();
}
