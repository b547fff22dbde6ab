/*
 * Edits the families of subproducts attached to one product, each with a minimum and a maximum
 * quantity. MostrarProducto sets the product, refreshes the family list and reloads the grid;
 * adding and deleting then write through TSubProductos and reload the grid from what is stored.
 * Cell edits go straight to the database through the grid's Escribir callback. The keyboard path
 * runs from family to minimum to maximum to the add button, and back to the family after a
 * successful addition.
 */
#include "products/PaginaSubProductos.h"

#include "platform/ui/Dialogs.h"
#include "products/Familias.h"
#include "products/RejillaPagina.h"
#include "products/SubProductos.h"
#include "shell/CajasCifras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/RejillaCatalogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TPaginaSubProductos::TPaginaSubProductos(TContexto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("PaginaSubProductos"));
    auto* lay = new QVBoxLayout(this);
    auto* captura = new QGridLayout;
    CmbFamiliassub = Nombrado<QComboBox>("CmbFamiliassub", this);
    // At most nine digits, so the largest entry, 999999999, fits a 32-bit integer. An empty box
    // passes this validator, which is why BtnAgregarSubClick tests for it.
    auto entero = [this](const char* nombre) {
        auto* caja = Nombrado<QLineEdit>(nombre, this);
        caja->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), caja));
        return caja;
    };
    TxtCantidadMinima = entero("TxtCantidadMinima");
    TxtCantidadMaxima = entero("TxtCantidadMaxima");
    BtnAgregarSub = BotonSinDefecto("BtnAgregarSub", QStringLiteral("Agregar"), this);
    BtnBorrarSub = BotonSinDefecto("BtnBorrarSub", QStringLiteral("Borrar"), this);
    captura->addWidget(Etiqueta("LblFamiliaSub", QStringLiteral("Familia:"), this), 0, 0);
    captura->addWidget(CmbFamiliassub, 0, 1, 1, 3);
    captura->addWidget(Etiqueta("LblCantidadMinima", QStringLiteral("Cantidad Mínima:"), this), 1, 0);
    captura->addWidget(TxtCantidadMinima, 1, 1);
    captura->addWidget(Etiqueta("LblCantidadMaxima", QStringLiteral("Cantidad Máxima:"), this), 1, 2);
    captura->addWidget(TxtCantidadMaxima, 1, 3);
    captura->addWidget(BtnAgregarSub, 1, 4);
    captura->addWidget(BtnBorrarSub, 1, 5);
    captura->setColumnStretch(6, 1);
    lay->addLayout(captura);
    DBGridSubProductos =
        new TRejillaPagina("DBGridSubProductos",
                           {{QStringLiteral("Código"), TModeloPagina::Tipo::Entero, false},
                            {QStringLiteral("Componente"), TModeloPagina::Tipo::Texto, false},
                            {QStringLiteral("Min."), TModeloPagina::Tipo::Entero, true},
                            {QStringLiteral("Max."), TModeloPagina::Tipo::Entero, true}},
                           this);
    lay->addWidget(DBGridSubProductos, 1);

    // Only a choice by the user sends activated, so the refill in cargarFamilias does not pull the
    // focus to the minimum.
    connect(CmbFamiliassub, &QComboBox::activated, this, [this] { TxtCantidadMinima->setFocus(); });
    connect(BtnAgregarSub, &QPushButton::clicked, this, &TPaginaSubProductos::BtnAgregarSubClick);
    connect(BtnBorrarSub, &QPushButton::clicked, this, &TPaginaSubProductos::BtnBorrarSubClick);
    DBGridSubProductos->Escribir = [this](const TModeloPagina::Fila& f) {
        // Indexes 2 and 3 are Min. and Max., by the column order given to the grid above and
        // followed by recargar. Both are passed on whichever of the two was edited.
        TSubProductos::Cambiar(ctx_, f.Id, f.valores.value(2), f.valores.value(3));
    };
    TxtCantidadMinima->installEventFilter(this);
    TxtCantidadMaxima->installEventFilter(this);
    ColorearEnfoques(this);
    // Needs CmbFamiliassub to exist already, so it must stay after the boxes are created.
    cargarFamilias();
}

void TPaginaSubProductos::cargarFamilias() {
    // The choice is remembered by id, not by position, because a family added to the list can
    // shift the others. If that id is no longer listed, or nothing was chosen (-1), the combo ends
    // with no selection.
    const qint64 elegida = IdCombo(CmbFamiliassub, -1);
    ConMensajeDeError([this] { LlenaCombo(CmbFamiliassub, TFamilias::Lista(ctx_)); });
    if (!SeleccionaIdCombo(CmbFamiliassub, elegida))
        CmbFamiliassub->setCurrentIndex(-1);
}

void TPaginaSubProductos::MostrarProducto(qint64 id) {
    // Set first, because recargar reads it. The family chosen and the quantities typed are kept
    // when the product changes.
    producto_ = id;
    // Families added in their catalogue since the editor opened are offered too.
    cargarFamilias();
    recargar();
}

void TPaginaSubProductos::recargar() {
    // Filled only for a stored product, so an id of 0 or a failed read empties the grid instead of
    // leaving the previous product's rows.
    QList<TModeloPagina::Fila> filas;
    ConMensajeDeError([&] {
        if (producto_ > 0)
            for (const TSubProducto& s : TSubProductos::Lista(ctx_, producto_))
                filas.push_back({s.Id, {s.idsub, s.nombrefam, s.CantidadMinima, s.CantidadMaxima}});
    });
    DBGridSubProductos->Cargar(filas);
}

void TPaginaSubProductos::BtnAgregarSubClick() {
    const QString minima = TxtCantidadMinima->text().trimmed();
    const QString maxima = TxtCantidadMaxima->text().trimmed();
    // Without a product or with either quantity empty, the click does nothing and shows no
    // message.
    if (producto_ <= 0 || minima.isEmpty() || maxima.isEmpty())
        return;
    const qint64 familia = IdCombo(CmbFamiliassub, -1);
    // Only negative ids count as no choice, since -1 is the fallback asked for above; a family
    // with id 0 would be accepted.
    if (familia < 0) {
        CmbFamiliassub->setFocus();
        return;
    }
    if (!CajasCifrasValidas({{TxtCantidadMinima, QStringLiteral("Cantidad Mínima"), TTipoCifra::Entero},
                             {TxtCantidadMaxima, QStringLiteral("Cantidad Máxima"), TTipoCifra::Entero}}))
        return;
    // Agregar's result is not used, so success is recorded by reaching the line after it: an
    // exception skips that line and the flag stays false.
    bool agregada = false;
    ConMensajeDeError([&] {
        TSubProductos::Agregar(ctx_, producto_, familia, LeeEnteroCaja(minima).value_or(0),
                               LeeEnteroCaja(maxima).value_or(0));
        agregada = true;
    });
    // On failure the family and the quantities stay as typed, ready for another try.
    if (!agregada)
        return;
    recargar();
    TxtCantidadMinima->clear();
    TxtCantidadMaxima->clear();
    // Back to the start of the keyboard path, for adding several families in a row.
    CmbFamiliassub->setFocus();
}

void TPaginaSubProductos::BtnBorrarSubClick() {
    const qint64 id = DBGridSubProductos->IdActual();
    if (id <= 0 ||
        !platform::ui::dialogs().ask(QStringLiteral("¿En verdad quieres borrar la familia de subproductos?")))
        return;
    ConMensajeDeError([&] { TSubProductos::Borrar(ctx_, id); });
    // Runs whether or not the deletion succeeded, so the grid matches the stored rows.
    recargar();
}

bool TPaginaSubProductos::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The cast is valid because this filter is installed only on the two quantity boxes.
            // Installing it on another kind of widget would need a type check here.
            auto* caja = static_cast<QLineEdit*>(o);
            // Enter in an empty box neither moves nor adds, but it is still consumed. With text,
            // the minimum leads to the maximum, and the maximum clicks the add button.
            if (!caja->text().isEmpty()) {
                if (caja == TxtCantidadMinima)
                    TxtCantidadMaxima->setFocus();
                else
                    BtnAgregarSub->click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(o, ev);
}
