/*
 * Connects the sales screen's widgets and actions to the rules in TEdicionTicket and lays two
 * floating editors, Edit4 and Edit7, over grid cells. A tool picks the current line, notes its old
 * values in filaEditada_, cantidadAnterior_ and precioAnterior_, and opens an editor; Edit4Change
 * then writes each acceptable keystroke to the ticket, Edit4Enter checks and closes, and
 * restauraEditor puts the old values back. The screen's price level and warehouse must be copied
 * with sincronizaEdicion before an edit that prices or checks stock. The rest handles discounts
 * and offers, the sliding tool panel, the level and warehouse boxes, and column widths kept per
 * user.
 */
#include "sales/EditoresVentas.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "sales/EdicionTicket.h"
#include "sales/FrmDescuentos.h"
#include "sales/FrmVentas.h"
#include "sales/LogVentas.h"
#include "sales/NivelesVenta.h"
#include "sales/PanelCobro.h"
#include "sales/PantallaVentas.h"
#include "shell/Contexto.h"
#include "shell/FrmEspera.h"
#include "shell/Numeros.h"
#include "shell/PanelDeslizante.h"
#include "shell/Redondeo.h"
#include "shell/Usuario.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

using platform::db::DbError;
using platform::ui::dialogs;

namespace {
const QString kProductoGenerico = QStringLiteral("Producto Genérico");

// A price typed in the line's editor, read as the catalogue keeps prices.
TMonedaCaja leePrecio(const QString& texto) {
    return LeeCifraCaja(texto, QStringLiteral("Precio"), TTipoCifra::Importe);
}

// A stored value that is missing, unreadable, zero or negative counts as not set: with "0" in slot
// 2 the row height falls back to 26.
int preferencia(TUsuarioSettings& reg, int n, int porDefecto) {
    const int v = LeeEnteroCaja(reg.ObtenerValor(n)).value_or(0);
    return v > 0 ? v : porDefecto;
}
} // namespace

TEditoresVentas::TEditoresVentas(TFrmVentas& ventas) : v_(ventas) {}

void TEditoresVentas::crearEdicion() {
    v_.Edit7 = new QLineEdit(v_.paneles_);
    v_.Edit7->setObjectName(QStringLiteral("Edit7"));
    // Never empty until a cashier clears it, so leaving the editors names no line by mistake.
    v_.Edit7->setText(kProductoGenerico);
    v_.Edit7->hide();
    // The filter is the sales screen itself, not this object, whose own eventFilter handles the
    // grid's viewport.
    v_.Edit4->installEventFilter(&v_);
    v_.Edit7->installEventFilter(&v_);
    // textEdited fires for typing but not for setText, so handlers can rewrite the editor without
    // calling themselves again. Code that wants a rewritten text applied must call Edit4Change or
    // Edit7Change itself.
    connect(v_.Edit4, &QLineEdit::textEdited, this, [this] { Edit4Change(); });
    connect(v_.Edit4, &QLineEdit::returnPressed, this, [this] { Edit4Enter(); });
    connect(v_.Edit7, &QLineEdit::textEdited, this, [this] { Edit7Change(); });

    // Takes the handler as a member pointer, so an action reaches the same code whether a key, a
    // tool button or a menu triggers it.
    const auto conecta = [this](QAction* a, void (TEditoresVentas::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    conecta(v_.AcAumentar, &TEditoresVentas::AcAumentarExecute);
    conecta(v_.AcDisminuir, &TEditoresVentas::AcDisminuirExecute);
    conecta(v_.AcCantidadManual, &TEditoresVentas::AcCantidadManualExecute);
    conecta(v_.AcPrecioManual, &TEditoresVentas::AcPrecioManualExecute);
    conecta(v_.AcRemover, &TEditoresVentas::BorrarProducto1Click);
    v_.grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* borrar = new QAction(QStringLiteral("Borrar Producto"), v_.grid);
    borrar->setObjectName(QStringLiteral("BorrarProducto1"));
    // Goes through AcRemover instead of calling the handler, so the menu entry obeys that action's
    // enabled state.
    connect(borrar, &QAction::triggered, this, [this] {
        if (v_.AcRemover->isEnabled())
            v_.AcRemover->trigger();
    });
    v_.grid->addAction(borrar);

    connect(v_.Button39, &QPushButton::clicked, this, [this] { Button39Click(); });
    connect(v_.Button28, &QPushButton::clicked, this, [this] { Button28Click(); });
    connect(v_.Button29, &QPushButton::clicked, this, [this] { Button29Click(); });

    // clicked and activated answer the user only. The handlers below undo a refused choice with
    // setChecked or setCurrentIndex, and these signals do not fire again for that.
    connect(v_.ChkAlmacen, &QCheckBox::clicked, this, [this] { ChkAlmacenClick(); });
    connect(v_.CmbAlmacen, &QComboBox::activated, this, [this] { CmbAlmacenClick(); });
    connect(v_.CmbPrecio, &QComboBox::activated, this, [this] { CmbPrecioChange(); });
}

bool TEditoresVentas::teclaDeLinea(QKeyEvent* ev) {
    if (v_.PagoVisible())
        return false;
    // Tells the keypad's asterisk, which opens the quantity editor, from the main keyboard's,
    // which is left to the caller.
    const bool numerico = ev->modifiers().testFlag(Qt::KeypadModifier);
    QAction* a = nullptr;
    switch (ev->key()) {
    // The grid edits nothing by typing: + and - of the main keyboard act as the keypad's.
    case Qt::Key_Plus:
        a = v_.AcAumentar;
        break;
    case Qt::Key_Minus:
        a = v_.AcDisminuir;
        break;
    case Qt::Key_Asterisk:
        a = numerico ? v_.AcCantidadManual : nullptr;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without the special price right Enter is not claimed here, and the answer is false.
        a = v_.PrecioEspecial ? v_.AcPrecioManual : nullptr;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        a = v_.AcRemover;
        break;
    default:
        break;
    }
    if (!a)
        return false;
    // The key counts as handled even when its action is disabled, so it does not go on to do
    // something else in the grid.
    if (a->isEnabled())
        a->trigger();
    return true;
}

void TEditoresVentas::sincronizaEdicion() {
    // An empty combo gives -1, which TEdicionTicket reads as no level chosen; a negative warehouse
    // becomes 0, the main stock. Call this before an edit, or it runs with the choices of the
    // previous one.
    v_.edicion_->NivelPrecio = v_.CmbPrecio->currentIndex();
    v_.edicion_->Almacen = std::max(0, v_.AlmacenElegido());
}

void TEditoresVentas::lineaEditada(int fila) {
    // Ticket lines count from 0 while Celda, FilaActual and SeleccionaFila count from 1, hence the
    // + 1 and - 1 throughout. An index outside the ticket refreshes the totals and selects
    // nothing.
    v_.ActualizaSuma(0, 0);
    if (fila >= 0 && fila < v_.Ticket.Cuenta()) {
        // Selecting the same line again after an edit is no change of line, so the selection
        // model's listeners are kept quiet.
        const QSignalBlocker sinFoto(v_.grid->selectionModel());
        v_.SeleccionaFila(fila + 1);
    }
}

void TEditoresVentas::colocaEditor(QLineEdit* editor, int col) {
    // Needs filaEditada_ set first and the layout settled. The cell's rectangle is in viewport
    // coordinates and must be mapped to the editor's parent, or the editor would sit off by the
    // grid's own position.
    const QRect celda = v_.grid->visualRect(v_.modelo_->index(filaEditada_, col));
    editor->setGeometry(
        QRect(v_.grid->viewport()->mapTo(editor->parentWidget(), celda.topLeft()), celda.size()));
    QFont f = editor->font();
    f.setPointSize(v_.grid->font().pointSize());
    editor->setFont(f);
    editor->show();
    editor->raise();
}

void TEditoresVentas::cierraEditores() {
    // Hiding keeps the text, and Edit4Enter relies on it: it reads Edit4 once more after closing.
    v_.Edit4->hide();
    v_.Edit7->hide();
    v_.TxtCodigo->setFocus();
}

void TEditoresVentas::restauraEditor() {
    // Typing has already changed the line, so cancelling means writing the saved values back. The
    // price returns in both modes because a new quantity may have moved the line to another
    // wholesale price; the quantity returns only if it was the one being edited.
    if (filaEditada_ >= 0 && filaEditada_ < v_.Ticket.Cuenta()) {
        TLineaTicket& l = v_.Ticket.Linea(filaEditada_);
        if (v_.Modificando == QLatin1String("Cantidad"))
            l.Cantidad = cantidadAnterior_;
        l.PrecioBruto = precioAnterior_;
    }
    cierraEditores();
    lineaEditada(filaEditada_);
}

QString TEditoresVentas::textoPrecio(int fila) const {
    // Drops the leading currency sign and the thousands separators so the text can be read as a
    // number again: "$1,234.50" becomes "1234.50" when the separator is a comma.
    return v_.Celda(TFrmVentas::ColPrecio, fila + 1).mid(1).remove(v_.SeparadorDeMiles);
}

int TEditoresVentas::lineaDeHerramienta() {
    // The panel closes first because that moves the grid; an editor placed before it would miss
    // its cell. The answer is an index from 0, or -1 when no ticket line is current.
    CerrarHerramientas();
    const int i = v_.FilaActual() - 1;
    return i >= 0 && i < v_.Ticket.Cuenta() ? i : -1;
}

void TEditoresVentas::AcAumentarExecute() {
    const int i = lineaDeHerramienta();
    if (i < 0)
        return;
    sincronizaEdicion();
    if (const auto falta = v_.edicion_->Aumentar(i)) {
        dialogs().message(falta->Mensaje);
        v_.ReiniciaCantidad();
        (falta->Insumo ? v_.TxtCodigo : v_.TxtCantidad)->setFocus();
        return;
    }
    lineaEditada(i);
}

void TEditoresVentas::AcDisminuirExecute() {
    const int i = lineaDeHerramienta();
    if (i < 0)
        return;
    sincronizaEdicion();
    // A quantity of 1 or less stays as it is; the line is refreshed regardless, since its price
    // may have changed.
    v_.edicion_->Disminuir(i);
    lineaEditada(i);
}

void TEditoresVentas::AcCantidadManualExecute() {
    const int i = lineaDeHerramienta();
    if (i < 0 || TEdicionTicket::CantidadFija(v_.Ticket.Linea(i)))
        return;
    v_.Modificando = QStringLiteral("Cantidad");
    // The row and both old values are saved before the editor opens: colocaEditor finds the cell
    // by the row, and restauraEditor needs the values once typing has overwritten them.
    filaEditada_ = i;
    cantidadAnterior_ = v_.Ticket.Linea(i).Cantidad;
    precioAnterior_ = v_.Ticket.Linea(i).PrecioBruto;
    v_.DatoManualAnterior = v_.Celda(TFrmVentas::ColCantidad, i + 1);
    v_.DatoPrecioAnterior = v_.Celda(TFrmVentas::ColPrecioBruto, i + 1);
    colocaEditor(v_.Edit4, TFrmVentas::ColCantidad);
    // Filled from the ticket and not from the cell, so the editor starts with the quantity the
    // line really holds.
    v_.Edit4->setText(TextoDecimal(v_.Ticket.Linea(i).Cantidad));
    v_.Edit4->setFocus();
    v_.Edit4->selectAll();
}

void TEditoresVentas::AcPrecioManualExecute() {
    const int i = lineaDeHerramienta();
    if (i < 0 || TEdicionTicket::PrecioFijo(v_.Ticket.Linea(i)))
        return;
    // Without the right only generic and wallet lines, or a product asking for its price.
    if (!v_.PrecioEspecial && v_.Ticket.Linea(i).EsProducto() && !v_.PrecioManual)
        return;
    // The product's request for a price serves for one opening; after it, a cashier without the
    // right cannot reopen the price of a product line.
    v_.PrecioManual = false;
    v_.Modificando = QStringLiteral("Precio");
    filaEditada_ = i;
    precioAnterior_ = v_.Ticket.Linea(i).PrecioBruto;
    v_.DatoManualAnterior = v_.Celda(TFrmVentas::ColPrecioBruto, i + 1);
    colocaEditor(v_.Edit4, TFrmVentas::ColPrecio);
    v_.Edit4->setText(textoPrecio(i));
    v_.Edit4->setFocus();
    v_.Edit4->selectAll();
}

void TEditoresVentas::ProdGenerico() {
    // Opens both editors on the current line, the price in Edit4 and the name in Edit7, and starts
    // in the name. Modificando must be "Precio" here, because Edit7Change ignores typing in any
    // other mode.
    const int i = v_.FilaActual() - 1;
    if (i < 0 || i >= v_.Ticket.Cuenta())
        return;
    v_.Modificando = QStringLiteral("Precio");
    filaEditada_ = i;
    precioAnterior_ = v_.Ticket.Linea(i).PrecioBruto;
    colocaEditor(v_.Edit4, TFrmVentas::ColPrecio);
    v_.Edit4->setText(v_.Celda(TFrmVentas::ColPrecioBruto, i + 1));
    colocaEditor(v_.Edit7, TFrmVentas::ColProducto);
    v_.Edit7->setText(v_.Ticket.Linea(i).Nombre);
    v_.Edit7->setFocus();
    v_.Edit7->selectAll();
}

void TEditoresVentas::Edit4Change() {
    // An unfinished number ("-", "", "0.") waits for more keys; a price is never below zero.
    const bool cantidad = v_.Modificando == QLatin1String("Cantidad");
    // The label is left empty because this reading's message is not shown. Existencia lets a
    // negative figure through so that the quantity rule can explain it; Importe gives no figure
    // for one.
    const std::optional<double> n =
        LeeCifraCaja(v_.Edit4->text(), {}, cantidad ? TTipoCifra::Existencia : TTipoCifra::Importe).Cantidad;
    if (filaEditada_ < 0 || filaEditada_ >= v_.Ticket.Cuenta())
        return;
    if (!n) {
        // No key makes a price below zero good: said at once, as for a quantity; the line keeps its
        // price. Any other refusal is told on Enter.
        const std::optional<double> leido =
            LeeCifraCaja(v_.Edit4->text(), {}, TTipoCifra::Existencia).Cantidad;
        // The second reading tells a price really below zero, such as "-5", from text that is only
        // unfinished, such as "-", which yields no figure either way and is left alone.
        if (!cantidad && leido && *leido < 0) {
            dialogs().message(leePrecio(v_.Edit4->text()).Mensaje);
            v_.Edit4->setText(textoPrecio(filaEditada_));
            v_.Edit4->setFocus();
            v_.Edit4->selectAll();
        }
        return;
    }
    // A quantity past the cap also ends here without a word, and the line keeps its last good
    // quantity until Enter gives the reason.
    if (cantidad && !MotivoCantidadVenta(*n).isEmpty()) {
        // Nothing more typed makes a quantity below zero good: say why at once and show the
        // line's own quantity again. A zero may still become "0.5": Enter tells of it.
        if (*n < 0) {
            dialogs().message(MotivoCantidadVenta(*n));
            v_.Edit4->setText(TextoDecimal(v_.Ticket.Linea(filaEditada_).Cantidad));
            v_.Edit4->setFocus();
            v_.Edit4->selectAll();
        }
        return;
    }
    sincronizaEdicion();
    if (cantidad) {
        // Runs at each keystroke: typing 25 sets the line to 2 and then to 25, with stock and
        // wholesale price worked out both times. On a refusal the line is unchanged and the typed
        // text stays selected, so the next key replaces it.
        if (const auto falta = v_.edicion_->CambiarCantidad(filaEditada_, *n)) {
            dialogs().message(falta->Mensaje);
            v_.Edit4->setFocus();
            v_.Edit4->selectAll();
            return;
        }
    } else {
        // With the setting at "1" the typed figure is taken as the price before taxes; otherwise
        // it includes them and CambiarPrecio takes them off.
        v_.edicion_->CambiarPrecio(filaEditada_, *n,
                                   v_.principal.ConfPrecioEspecialSIVA == QLatin1String("1"));
    }
    lineaEditada(filaEditada_);
}

void TEditoresVentas::Edit4Enter() {
    // Edit4Change has already put the value on the line, so Enter only checks what the editor
    // shows and closes it.
    if (v_.Modificando != QLatin1String("Precio")) {
        // The line keeps its quantity while the editor holds one it cannot take: the cashier is
        // told why and goes on typing.
        const TMonedaCaja leida =
            LeeCifraCaja(v_.Edit4->text(), QStringLiteral("Cantidad"), TTipoCifra::Existencia);
        // Text that is no number gives its own reason; a number is tested by the counter's rule,
        // which is where a final "0" is told to the cashier.
        const QString motivo = leida.Cantidad ? MotivoCantidadVenta(*leida.Cantidad) : leida.Mensaje;
        if (v_.Modificando == QLatin1String("Cantidad") && !motivo.isEmpty()) {
            dialogs().message(motivo);
            v_.Edit4->setFocus();
            v_.Edit4->selectAll();
            return;
        }
        cierraEditores();
        return;
    }
    // The line kept its last good price while the editor held one it cannot take: the cashier is
    // told why and goes on typing.
    if (const TMonedaCaja precio = leePrecio(v_.Edit4->text()); !precio.Cantidad) {
        dialogs().message(precio.Mensaje);
        v_.Edit4->setFocus();
        v_.Edit4->selectAll();
        return;
    }
    TCapturaVenta& c = *v_.captura_;
    // Both flags of the capture serve once and are cleared before use, so a later Enter neither
    // adds IVA again nor appends a second courtesy line.
    if (c.genericosiva) {
        // The price typed for "00s" excluded IVA: the editor shows it with IVA and the line keeps
        // it as typed.
        c.genericosiva = false;
        if (const auto n = LeeCifraCaja(v_.Edit4->text(), {}, TTipoCifra::Importe).Cantidad) {
            // With IVAConf at 16, a typed 100 becomes "116.00".
            v_.Edit4->setText(QString::number(*n * (v_.Ticket.IVAConf / 100 + 1), 'f', 2));
            // Called by hand because setText emits no textEdited; without it the line would keep
            // the price from before the IVA was added.
            Edit4Change();
        }
    }
    cierraEditores();
    if (c.Monederoscosto) {
        c.Monederoscosto = false;
        if (const auto n = LeeCifraCaja(v_.Edit4->text(), {}, TTipoCifra::Importe).Cantidad) {
            // The deposit already carries the typed amount, and this appends the negative line
            // that offsets it, so a courtesy deposit of 50 is matched by one of -50.
            const int fila = v_.edicion_->AgregarCortesia(*n);
            lineaEditada(fila);
            v_.TxtCodigo->clear();
            v_.ReiniciaCantidad();
            v_.TxtCodigo->setFocus();
        }
    }
}

void TEditoresVentas::Edit7Change() {
    if (v_.Modificando != QLatin1String("Precio") || v_.Edit4->text().isEmpty() || filaEditada_ < 0 ||
        filaEditada_ >= v_.Ticket.Cuenta())
        return;
    // The name follows each key while the price editor is in use and holds some text. No total
    // depends on this step, so the model is refreshed without ActualizaSuma.
    v_.Ticket.Linea(filaEditada_).Nombre = v_.Edit7->text();
    v_.modelo_->Actualizar();
    const QSignalBlocker sinFoto(v_.grid->selectionModel());
    v_.SeleccionaFila(filaEditada_ + 1);
}

void TEditoresVentas::BorrarProducto1Click() {
    const int i = v_.FilaActual() - 1;
    if (i < 0 || i >= v_.Ticket.Cuenta())
        return;
    sincronizaEdicion();
    v_.edicion_->Remover(i);
    // lineaEditada is not used here: after the removal, index i may be past the end or belong to
    // another line, and an offer's discount line may have gone too.
    v_.ActualizaSuma(0, 0);
    v_.TxtCodigo->setFocus();
}

void TEditoresVentas::Button39Click() {
    QString error;
    {
        TEsperaVisible espera(&v_, QStringLiteral("Recalculando Precios..."));
        // An open editor would go on showing the old price over a cell that is about to change.
        v_.Edit4->hide();
        sincronizaEdicion();
        try {
            v_.edicion_->ActualizarPrecios();
        } catch (const DbError& e) {
            error = e.message();
        }
        // Runs after a database error as well, so the grid shows whatever prices the ticket holds
        // by then.
        v_.ActualizaSuma(0, 0);
    }
    // Told once the wait window is gone, or it would stand over the message.
    if (!error.isEmpty())
        dialogs().message(error, platform::ui::Icon::Error);
}

void TEditoresVentas::Button28Click() {
    QFont f = v_.grid->font();
    f.setPointSize(f.pointSize() + 1);
    v_.grid->setFont(f);
}

void TEditoresVentas::Button29Click() {
    QFont f = v_.grid->font();
    // QFont needs a point size above zero, so shrinking stops at 1.
    f.setPointSize(std::max(1, f.pointSize() - 1));
    v_.grid->setFont(f);
}

void TEditoresVentas::Ofertas(int Producto) {
    QString recorte;
    try {
        recorte = v_.edicion_->Ofertas(Producto);
    } catch (const DbError& e) {
        // An offer that cannot be read does not stop the sale: the error goes to the log and the
        // line just added stays on the ticket.
        platform::logWarning(QStringLiteral("FrmVentas"), QStringLiteral("Ofertas: %1").arg(e.message()));
    }
    // Copied back even after an error, so the screen's counter keeps step with the one that
    // numbers the evaluations.
    v_.ContadorOfertas = v_.edicion_->ContadorOfertas;
    v_.ActualizaSuma(0, 0);
    // An offer cut to what its lines charge is said, so the cashier knows why the total is not lower.
    if (!recorte.isEmpty())
        dialogs().message(recorte);
}

void TEditoresVentas::Descuento(int Id) {
    // The box belongs to the discount picker and is null until that has been opened; until then a
    // discount applies to the whole ticket.
    const bool soloLinea = v_.ChkProdUni && v_.ChkProdUni->isChecked();
    const bool sigue = v_.edicion_->Descuento(Id, soloLinea, v_.FilaActual() - 1);
    // The per-line choice is spent by one discount unless Descuento answers that it stays on.
    if (v_.ChkProdUni && soloLinea && !sigue)
        v_.ChkProdUni->setChecked(false);
    v_.ActualizaSuma(0, 0);
}

void TEditoresVentas::AcDescuentosExecute() {
    if (!FrmDescuentos)
        FrmDescuentos = new TFrmDescuentos(v_.principal, v_.window());
    // The picker's per-line box is the one `Descuento` reads, also at each reset.
    FrmDescuentos->OfrecerSoloProducto = true;
    v_.ChkProdUni = FrmDescuentos->ChkProducto;
    // The picker is kept between openings and holds this callback, so it could outlive the sales
    // screen; the QPointer turns null then and the callback does nothing.
    FrmDescuentos->Aplicar = [yo = QPointer<TFrmVentas>(&v_)](int id, bool) {
        if (!yo)
            return;
        try {
            yo->Descuento(id);
        } catch (const DbError& e) {
            dialogs().message(e.message(), platform::ui::Icon::Error);
        }
        yo->TxtCodigo->setFocus();
    };
    FrmDescuentos->exec();
}

// ---------------------------------------------------------------------------------------------
// Line tools

void TEditoresVentas::crearHerramientas(QBoxLayout* opciones, QBoxLayout* centro) {
    auto* panel = new TPanelDeslizante(QStringLiteral("BtnProdTools"), QStringLiteral("SvProdTools"), &v_);
    v_.SvProdTools = panel->Cuerpo;
    v_.BtnProdTools = panel->Asa;
    // The grid keeps the focus and its current line while a tool runs (the bar's buttons take
    // no focus).
    const auto boton = [panel](const char* nombre, QAction* a) {
        QToolButton* b = panel->AgregarAccion(a);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    v_.BtnAumentar = boton("BtnAumentar", v_.AcAumentar);
    v_.BtnDisminuir = boton("BtnDisminuir", v_.AcDisminuir);
    v_.BtnRemover = boton("BtnRemover", v_.AcRemover);
    v_.BtnPrecioManual = boton("BtnPrecioManual", v_.AcPrecioManual);
    v_.BtnVerImagen = boton("BtnVerImagen", v_.AcVerImagen);
    v_.BtnCantidadManual = boton("BtnCantidadManual", v_.AcCantidadManual);
    // The handle works as a switch. Opening goes through gridClick, so the panel stays closed when
    // no ticket line is current.
    panel->AlPulsarAsa = [this] {
        if (v_.SvProdTools->isVisible())
            CerrarHerramientas();
        else
            gridClick();
    };

    v_.BtnTools = new QToolButton(&v_);
    v_.BtnTools->setObjectName(QStringLiteral("BtnTools"));
    v_.BtnTools->setText(QStringLiteral("||||"));
    v_.BtnTools->setFocusPolicy(Qt::NoFocus);
    v_.BtnTools->setAutoRaise(true);
    connect(v_.BtnTools, &QToolButton::clicked, this, [this] {
        // The menu is looked up at each click, so it may be created after this button. isHidden
        // asks about the menu itself, whatever the state of its parents.
        if (auto* menu = v_.findChild<QWidget*>(QStringLiteral("SVTools")))
            menu->setVisible(menu->isHidden());
    });
    // Left of the grid, so an editor laid over a cell moves with it.
    centro->insertWidget(0, panel);
    opciones->insertWidget(0, v_.BtnTools);
}

void TEditoresVentas::gridClick() {
    // This row comes from the model and counts from 0, unlike FilaActual. A click outside the
    // ticket's lines closes the tools and goes back to the default picture.
    const int fila = v_.grid->currentIndex().row();
    if (fila < 0 || fila >= v_.Ticket.Cuenta()) {
        CerrarHerramientas();
        v_.fotoPorDefecto();
        return;
    }
    v_.Edit4->hide();
    v_.Edit7->hide();
    v_.SvProdTools->show();
}

void TEditoresVentas::CerrarHerramientas() {
    // The pointer is null until crearHerramientas has run, and a panel already hidden needs no new
    // layout.
    if (!v_.SvProdTools || v_.SvProdTools->isHidden())
        return;
    v_.SvProdTools->hide();
    // The grid takes its place at once: an editor placed next lands on the right cell.
    v_.centro_->invalidate();
    // Hiding a widget only schedules a new layout; activate carries it out now, before an editor's
    // cell is measured.
    v_.centro_->activate();
}

void TEditoresVentas::TxtCodigoFoco() {
    CerrarHerramientas();
    v_.Edit4->hide();
    v_.Edit7->hide();
    // A name left empty is replaced on the line last edited, so no line stays nameless.
    // Edit7Change is called by hand because setText does not trigger it, and its own tests still
    // decide whether the line is touched.
    if (v_.Edit7->text().isEmpty()) {
        v_.Edit7->setText(kProductoGenerico);
        Edit7Change();
    }
}

// ---------------------------------------------------------------------------------------------
// Price levels and warehouses

int TEditoresVentas::PosicionAlmacen() const {
    // Counts from 1, so the first warehouse is 1 and an empty combo, at index -1, gives 0.
    return v_.CmbAlmacen->currentIndex() + 1;
}

void TEditoresVentas::eligeNivelYAlmacen() {
    // Reads the permissions the screen holds in modulos_, while the click handlers further down
    // ask principal each time.
    const auto tiene = [this](TModulo m) { return v_.modulos_.contains(m); };
    const bool marcado = v_.ChkAlmacen->isChecked();
    const TEleccionNivel e = EleccionAlActivar(tiene, v_.CmbAlmacen->count(), marcado,
                                               marcado ? PosicionAlmacen() : 0, v_.CmbPrecio->currentIndex());
    if (e.BorrarPermiso) {
        try {
            QuitarPermisoPorAlmacen(v_.principal);
        } catch (const DbError& ex) {
            dialogs().message(ex.message(), platform::ui::Icon::Error);
        }
        // Dropped from the screen's set even if the database refused the removal, so this screen
        // goes on without the permission in either case.
        v_.modulos_.remove(ModAplicarPermisosPorAlmacen);
    }
    if (e.CambiaAlmacen) {
        v_.ChkAlmacen->setChecked(e.Almacen);
        // Posicion counts from 1, so 0 becomes -1 and leaves the combo empty.
        v_.CmbAlmacen->setCurrentIndex(e.Posicion - 1);
        v_.CmbAlmacen->setEnabled(e.Almacen);
    }
    if (e.Nivel != v_.CmbPrecio->currentIndex()) {
        // The level was already settled by EleccionAlActivar; blocking keeps the combo's listeners
        // from treating it as a new choice.
        const QSignalBlocker sinRevision(v_.CmbPrecio);
        v_.CmbPrecio->setCurrentIndex(e.Nivel);
    }
}

void TEditoresVentas::ChkAlmacenClick() {
    const auto tiene = [this](TModulo m) { return v_.principal.Activado(m); };
    // clicked arrives after the box has changed, so this is the new state, and a refusal restores
    // its opposite.
    const bool marcado = v_.ChkAlmacen->isChecked();
    if (const auto rechazo = RevisaMarcaAlmacen(tiene, marcado)) {
        dialogs().message(*rechazo);
        v_.ChkAlmacen->setChecked(!marcado);
        return;
    }
    if (!marcado) {
        // Unmarking only disables the combo; its index stays, which is why other code looks at the
        // box before using PosicionAlmacen.
        v_.CmbAlmacen->setEnabled(false);
        return;
    }
    if (!v_.Ticket.Vacio()) {
        if (!dialogs().ask(
                QStringLiteral("Para vender en un almacén diferente, debes de empezar todo de nuevo, "
                               "deseas eliminar lo capturado?"))) {
            v_.ChkAlmacen->setChecked(false);
            return;
        }
        v_.ReiniciarVentas();
        cierraEditores();
        CerrarHerramientas();
    }
    v_.CmbAlmacen->setEnabled(true);
}

void TEditoresVentas::CmbAlmacenClick() {
    const auto tiene = [this](TModulo m) { return v_.principal.Activado(m); };
    if (const auto rechazo = RevisaAlmacen(tiene, PosicionAlmacen())) {
        dialogs().message(*rechazo);
        // The refused warehouse is cleared, not replaced by the previous one, so PosicionAlmacen
        // gives 0 until another is picked.
        v_.CmbAlmacen->setCurrentIndex(-1);
    }
}

void TEditoresVentas::CmbPrecioChange() {
    const auto tiene = [this](TModulo m) { return v_.principal.Activado(m); };
    // A checked box without a warehouse chosen tests nothing yet.
    const int posicion = !v_.ChkAlmacen->isChecked() ? 0 : (PosicionAlmacen() > 0 ? PosicionAlmacen() : -1);
    if (const auto rechazo = RevisaNivel(tiene, v_.CmbPrecio->currentIndex(), posicion)) {
        dialogs().message(*rechazo);
        // With no level chosen, PrecioMayoreo gives no price until the cashier picks one again.
        v_.CmbPrecio->setCurrentIndex(-1);
    }
}

void TEditoresVentas::AbonoMonedero() {
    // The row and old price are noted here because the free function receives only the grid, the
    // editor and Modificando; Edit4Change and restauraEditor need both.
    filaEditada_ = v_.FilaActual() - 1;
    if (filaEditada_ >= 0 && filaEditada_ < v_.Ticket.Cuenta())
        precioAnterior_ = v_.Ticket.Linea(filaEditada_).PrecioBruto;
    ::AbonoMonedero(v_.grid, v_.Edit4, v_.Modificando);
}

// ---------------------------------------------------------------------------------------------
// The grid's look, kept per user

void TEditoresVentas::AplicarPreferencias() {
    if (!v_.principal.UsuarioActual)
        return;
    // The slot numbers read below must match those GuardarPreferencias writes, or a width would
    // come back as another column's.
    TUsuarioSettings& pref = v_.principal.UsuarioActual->ConfPantallaVentasPreferencias;
    TUsuarioSettings& pref2 = v_.principal.UsuarioActual->ConfPantallaVentasPreferencias2;
    QFont f = v_.grid->font();
    f.setPointSize(preferencia(pref, 1, 12));
    v_.grid->setFont(f);
    v_.grid->verticalHeader()->setDefaultSectionSize(preferencia(pref, 2, 26));
    v_.grid->setColumnWidth(TFrmVentas::ColNumero, 38);
    // Without a width of the user's, each column is as wide as what it holds in the grid's font
    // (and its title): the code and the figures leave the description its room.
    const QFontMetrics fm(f);
    // The wider of the sample text plus 16 pixels and the column's own title.
    const auto cabe = [&](int c, const char* muestra) {
        return std::max(fm.horizontalAdvance(QString::fromLatin1(muestra)) + 16,
                        v_.grid->horizontalHeader()->sectionSizeHint(c));
    };
    // Ordered as the columns from ColCantidad to ColCodigo and read as anchos[c - 1]; a column
    // added or moved among them must move here too.
    const int anchos[] = {
        cabe(TFrmVentas::ColCantidad, "999.999"), 500, cabe(TFrmVentas::ColPrecio, "$99,999.99"),
        cabe(TFrmVentas::ColTotal, "$999,999.99"), cabe(TFrmVentas::ColCodigo, "9999/7501000000000")};
    // Slots 1 and 2 hold the font size and the row height, so column c is kept in slot c + 2.
    for (int c = TFrmVentas::ColCantidad; c <= TFrmVentas::ColCodigo; ++c)
        v_.grid->setColumnWidth(c, preferencia(pref, c + 2, anchos[c - 1]));
    // The width the user wants is kept apart from the one shown, because AjustarProducto may
    // narrow the column to fit the window.
    anchoProducto_ = preferencia(pref, TFrmVentas::ColProducto + 2, anchos[TFrmVentas::ColProducto - 1]);
    anchoCodigo_ = v_.grid->columnWidth(TFrmVentas::ColCodigo);
    v_.grid->setColumnWidth(TFrmVentas::ColExistencia,
                            preferencia(pref, 8, cabe(TFrmVentas::ColExistencia, "9,999.99")));
    for (int c :
         {TFrmVentas::ColPrecioBruto, TFrmVentas::ColClave, TFrmVentas::ColOferta, TFrmVentas::ColMovimiento})
        v_.grid->setColumnHidden(c, true);
    v_.grid->setColumnWidth(TFrmVentas::ColDescuento,
                            preferencia(pref2, 2, cabe(TFrmVentas::ColDescuento, "100.00")));
    v_.Panel5->setFixedWidth(preferencia(pref2, 8, 464));
    // The preferences can be applied more than once; the filter and the connection are made the
    // first time only, or each resize would be handled twice.
    if (!vigilado_) {
        vigilado_ = true;
        v_.grid->viewport()->installEventFilter(this);
        connect(v_.grid->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int c, int, int nuevo) {
                    // Widths set by AjustarProducto come back through this signal; taken as the
                    // user's, they would overwrite the wanted widths and start the adjustment
                    // again.
                    if (ajustando_)
                        return;
                    if (c == TFrmVentas::ColProducto) {
                        anchoProducto_ = nuevo;
                        return;
                    }
                    if (c == TFrmVentas::ColCodigo)
                        anchoCodigo_ = nuevo;
                    AjustarProducto();
                });
    }
    AjustarProducto();
}

void TEditoresVentas::AjustarProducto() {
    QTableView* g = v_.grid;
    int otras = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (c != TFrmVentas::ColProducto && !g->isColumnHidden(c))
            otras += g->columnWidth(c);
    // Never narrower than its title.
    const int minimo = g->horizontalHeader()->sectionSizeHint(TFrmVentas::ColProducto);
    // The code counted at its own width: it gives way below only when the description cannot.
    otras += anchoCodigo_ - g->columnWidth(TFrmVentas::ColCodigo);
    // With 500 wanted, a viewport of 900 and 450 for the other columns, the description gets 450.
    // With a viewport of 500 and a title needing 100 it gets 100, falta is 50, and a code column
    // of 130 shrinks to 80 if its title fits.
    const int ancho = std::max(minimo, std::min(anchoProducto_, g->viewport()->width() - otras));
    // Narrower still (the touch pad beside the grid), the code gives way too, down to its title.
    const int falta = otras + ancho - g->viewport()->width();
    ajustando_ = true;
    g->setColumnWidth(TFrmVentas::ColCodigo,
                      falta > 0 ? std::max(g->horizontalHeader()->sectionSizeHint(TFrmVentas::ColCodigo),
                                           anchoCodigo_ - falta)
                                : anchoCodigo_);
    g->setColumnWidth(TFrmVentas::ColProducto, ancho);
    ajustando_ = false;
}

bool TEditoresVentas::eventFilter(QObject* o, QEvent* ev) {
    // Only watches: the base class's answer is returned, so the viewport still handles its own
    // resize.
    if (o == v_.grid->viewport() && ev->type() == QEvent::Resize)
        AjustarProducto();
    return QObject::eventFilter(o, ev);
}

void TEditoresVentas::GuardarPreferencias() {
    if (!v_.principal.UsuarioActual)
        return;
    try {
        TUsuarioSettings& pref = v_.principal.UsuarioActual->ConfPantallaVentasPreferencias;
        TUsuarioSettings& pref2 = v_.principal.UsuarioActual->ConfPantallaVentasPreferencias2;
        pref.GuardarValor1(QString::number(v_.grid->font().pointSize()));
        pref.GuardarValor2(QString::number(v_.grid->verticalHeader()->defaultSectionSize()));
        // The description and the code are saved at their wanted widths, so a session in a narrow
        // window does not shrink them for good. A hidden column reports 0, which preferencia later
        // reads as not set.
        for (int c = TFrmVentas::ColCantidad; c <= TFrmVentas::ColClave; ++c)
            pref.GuardarValor(c + 2, QString::number(c == TFrmVentas::ColProducto ? anchoProducto_
                                                     : c == TFrmVentas::ColCodigo ? anchoCodigo_
                                                                                  : v_.grid->columnWidth(c)));
        // The second record starts again at slot 1 with ColOferta.
        for (int c = TFrmVentas::ColOferta; c <= TFrmVentas::ColMovimiento; ++c)
            pref2.GuardarValor(c - TFrmVentas::ColOferta + 1, QString::number(v_.grid->columnWidth(c)));
        pref2.GuardarValor8(QString::number(v_.Panel5->width()));
    } catch (const std::exception& e) {
        // A failure to save is logged without a message, and the caller carries on.
        platform::logWarning(QStringLiteral("FrmVentas"),
                             QStringLiteral("Preferencias de la pantalla de ventas: %1").arg(e.what()));
    }
}
