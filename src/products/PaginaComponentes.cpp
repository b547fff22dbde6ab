/*
 * Edits the components of one composite product: a code is looked up, given a quantity and added,
 * and rows are changed or deleted in the grid. MostrarProducto sets the composite that later
 * additions and reloads use. The look-up stores the found product together with the code it was
 * found by, and both the add button and the focus handling compare that pair with the box to see
 * whether it still holds. A write that returns a new cost is announced through costoCambiado.
 */
#include "products/PaginaComponentes.h"

#include "platform/ui/Dialogs.h"
#include "products/ComponentesProducto.h"
#include "products/PreciosProducto.h"
#include "products/RejillaPagina.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/RejillaCatalogo.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <stdexcept>

TPaginaComponentes::TPaginaComponentes(TContexto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("PaginaComponentes"));
    auto* lay = new QVBoxLayout(this);
    auto* captura = new QGridLayout;
    txtcodigocomp = Nombrado<QLineEdit>("txtcodigocomp", this);
    BtnBuscarComp = BotonSinDefecto("BtnBuscarComp", QStringLiteral("Buscar"), this);
    LblNombreComp = EtiquetaDato("LblNombreComp", {}, this);
    txtcantcomp = Nombrado<QLineEdit>("txtcantcomp", this);
    // Allows up to 12 digits, then optionally a point and up to 6 decimals: "12.5" passes and
    // "1.2345678" does not. An empty text and a lone "." also match, so BtnAgregarCompClick still
    // checks that the text is a number.
    txtcantcomp->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,6})?")), txtcantcomp));
    LblUnidadComp = EtiquetaDato("LblUnidadComp", {}, this);
    BtnAgregarComp = BotonSinDefecto("BtnAgregarComp", QStringLiteral("Agregar"), this);
    BtnBorrarComp = BotonSinDefecto("BtnBorrarComp", QStringLiteral("Borrar"), this);
    captura->addWidget(Etiqueta("LblCodigoComp", QStringLiteral("Código:"), this), 0, 0);
    captura->addWidget(txtcodigocomp, 0, 1);
    captura->addWidget(BtnBuscarComp, 0, 2);
    captura->addWidget(LblNombreComp, 0, 3, 1, 3);
    captura->addWidget(Etiqueta("LblCantidadComp", QStringLiteral("Cantidad:"), this), 1, 0);
    captura->addWidget(txtcantcomp, 1, 1);
    captura->addWidget(LblUnidadComp, 1, 2, 1, 2);
    captura->addWidget(BtnAgregarComp, 1, 4);
    captura->addWidget(BtnBorrarComp, 1, 5);
    captura->setColumnStretch(3, 1);
    lay->addLayout(captura);
    DBGridComponentes = new TRejillaPagina("DBGridComponentes",
                                           {{QStringLiteral("Código"), TModeloPagina::Tipo::Entero, false},
                                            {QStringLiteral("Componente"), TModeloPagina::Tipo::Texto, false},
                                            {QStringLiteral("Cantidad"), TModeloPagina::Tipo::Numero, true}},
                                           this);
    lay->addWidget(DBGridComponentes, 1);

    // One signal forwarded to another: the page does not open the search itself, and its owner
    // answers through ComponenteElegido.
    connect(BtnBuscarComp, &QPushButton::clicked, this, &TPaginaComponentes::buscarComponente);
    connect(BtnAgregarComp, &QPushButton::clicked, this, &TPaginaComponentes::BtnAgregarCompClick);
    connect(BtnBorrarComp, &QPushButton::clicked, this, &TPaginaComponentes::BtnBorrarCompClick);
    // Deleting from the grid takes the same path as the button, with the same question first.
    connect(DBGridComponentes, &TRejillaPagina::borrarPedido, this, &TPaginaComponentes::BtnBorrarCompClick);
    DBGridComponentes->Escribir = [this](const TModeloPagina::Fila& f) {
        // Index 2 is Cantidad, by the column order given to the grid above. recargar fills its
        // rows in that order too, so the three must change together.
        const QVariant cantidad = f.valores.value(2);
        if (platform::db::isNull(cantidad))
            throw std::invalid_argument("Componente sin cantidad");
        const std::optional<TCostoCompuesto> r =
            TComponentesProducto(ctx_).CambiarCantidad(f.Id, cantidad.toDouble());
        if (r)
            emit costoCambiado(r->Producto, r->Costo);
    };
    txtcodigocomp->installEventFilter(this);
    txtcantcomp->installEventFilter(this);
    ColorearEnfoques(this);
}

void TPaginaComponentes::MostrarProducto(qint64 id) {
    // Showing the same product again (after its cost changed, say) keeps what is being typed.
    if (id != producto_)
        limpiar();
    // Set after the comparison above, which needs the previous product, and before recargar, which
    // reads the new one.
    producto_ = id;
    recargar();
}

// The rows start empty and are loaded in any case, so product 0 or a failed read leaves an empty
// grid rather than the previous product's components.
void TPaginaComponentes::recargar() {
    QList<TModeloPagina::Fila> filas;
    ConMensajeDeError([&] {
        if (producto_ > 0)
            for (const TComponente& c : TComponentesProducto(ctx_).Lista(producto_))
                filas.push_back({c.Id, {c.idcomp, c.nombreprod, c.Cantidad}});
    });
    DBGridComponentes->Cargar(filas);
}

// The found product and its code are forgotten along with the boxes, so the next addition needs a
// look-up of its own.
void TPaginaComponentes::limpiar() {
    txtcodigocomp->clear();
    txtcantcomp->clear();
    LblNombreComp->clear();
    LblUnidadComp->clear();
    componente_ = 0;
    codigoEncontrado_.clear();
}

void TPaginaComponentes::ComponenteElegido(qint64 id) {
    txtcodigocomp->setText(QString::number(id));
    txtcodigocomp->setFocus();
    buscarCodigo(false);
}

// alSalir changes only the wording of the message. A query that fails leaves p empty and takes the
// same path as an unknown code.
bool TPaginaComponentes::buscarCodigo(bool alSalir) {
    const QString codigo = txtcodigocomp->text();
    std::optional<TProductoComponente> p;
    ConMensajeDeError([&] { p = TComponentesProducto(ctx_).Buscar(codigo); });
    if (!p) {
        componente_ = 0;
        codigoEncontrado_.clear();
        LblNombreComp->clear();
        LblUnidadComp->clear();
        platform::ui::dialogs().message(alSalir ? QStringLiteral("No existe el producto")
                                                : QStringLiteral("No existe el producto "));
        // Done after the message has been closed, with the whole code selected so that typing
        // replaces it.
        txtcodigocomp->setFocus();
        txtcodigocomp->selectAll();
        return false;
    }
    // The pair is stored before the focus moves to the quantity. That move sends a FocusOut from
    // the code box, and eventFilter would look the same code up again if the pair were not yet in
    // place.
    componente_ = p->Id;
    codigoEncontrado_ = codigo;
    LblNombreComp->setText(p->Nombre);
    LblUnidadComp->setText(p->nombreunidad);
    txtcantcomp->setFocus();
    return true;
}

void TPaginaComponentes::BtnAgregarCompClick() {
    if (producto_ <= 0 || txtcantcomp->text().trimmed().isEmpty())
        return;
    if (txtcodigocomp->text().trimmed().isEmpty()) {
        txtcodigocomp->setFocus();
        return;
    }
    // The code may have been changed since it was found: the product it names now is the one added.
    if ((componente_ <= 0 || txtcodigocomp->text() != codigoEncontrado_) && !buscarCodigo(false))
        return;
    bool ok = false;
    // The lone "." that the validator lets through is one case to stop here: the user is sent back
    // to the quantity and nothing is written.
    const double cantidad = TPreciosProducto::Numero(txtcantcomp->text(), &ok);
    if (!ok) {
        txtcantcomp->setFocus();
        txtcantcomp->selectAll();
        return;
    }
    std::optional<TCostoCompuesto> r;
    ConMensajeDeError([&] { r = TComponentesProducto(ctx_).Agregar(producto_, componente_, cantidad); });
    // After a failed write the boxes keep their text, so the user can try again without typing it
    // anew.
    if (!r)
        return;
    recargar();
    limpiar();
    txtcodigocomp->setFocus();
    // Sent last, when the grid and the boxes are already up to date. A listener that shows the
    // same product again reloads the grid only, since the id has not changed.
    emit costoCambiado(r->Producto, r->Costo);
}

void TPaginaComponentes::BtnBorrarCompClick() {
    const qint64 id = DBGridComponentes->IdActual();
    if (id <= 0 || !platform::ui::dialogs().ask(QStringLiteral("¿En verdad quieres borrar el componente?")))
        return;
    std::optional<TCostoCompuesto> r;
    ConMensajeDeError([&] { r = TComponentesProducto(ctx_).Borrar(id); });
    // Reloads after a failure too, so the grid shows what is stored.
    recargar();
    if (r)
        emit costoCambiado(r->Producto, r->Costo);
}

bool TPaginaComponentes::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Down leaves the code box for the grid, so the list can be reached without the mouse.
        if (o == txtcodigocomp && tecla == Qt::Key_Down) {
            DBGridComponentes->setFocus();
            return true;
        }
        if (o == txtcodigocomp && enter) {
            // Enter on an empty code asks for the product search; with text it looks the code up
            // directly.
            if (txtcodigocomp->text().trimmed().isEmpty())
                BtnBuscarComp->click();
            else
                buscarCodigo(false);
            return true;
        }
        if (o == txtcantcomp && enter) {
            // An empty quantity adds nothing, yet Enter is still consumed below.
            if (!txtcantcomp->text().isEmpty())
                BtnAgregarComp->click();
            return true;
        }
    } else if (ev->type() == QEvent::FocusOut && o == txtcodigocomp) {
        // A message box or a menu taking the focus is not the user leaving the box.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(ev)->reason();
        const bool salida = razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
        const QString codigo = txtcodigocomp->text();
        // A code already found is not looked up again: after "15" is found, leaving the box does
        // nothing, but editing it to "16" and leaving runs the look-up.
        if (salida && !codigo.trimmed().isEmpty() && !(componente_ > 0 && codigo == codigoEncontrado_))
            buscarCodigo(true);
    }
    return QWidget::eventFilter(o, ev);
}
