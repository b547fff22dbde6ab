/*
 * An editable table that stores a whole row when the user leaves it or presses Enter. The delegate
 * checks each typed figure before it reaches the model; the grid then asks the callbacks in
 * `filas_` whether a row is in edit and has them store or cancel it. Every store goes through
 * postear, which turns a database error into false. On a false result currentChanged takes the
 * cursor back to the row, and the flags `volviendo_` and `retenida_` keep that return from
 * starting over and from being undone by the mouse click that caused it.
 */
#include "products/RejillaEdicion.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Redondeo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

// Text is excluded although a QString can convert to double: the text "007" must stay as written
// and not become 7.
bool esCifraEdicion(const QVariant& v) {
    return !v.isNull() && v.metaType().id() != QMetaType::QString && v.canConvert<double>();
}

// Shows figures to the right (amounts with two decimals) and edits each column within its rules.
class DelegadoEdicion : public QStyledItemDelegate {
public:
    explicit DelegadoEdicion(const TRejillaEdicion* rejilla)
        : QStyledItemDelegate(nullptr), rejilla_(rejilla) {}

    QString displayText(const QVariant& valor, const QLocale& locale) const override {
        if (!esCifraEdicion(valor))
            return QStyledItemDelegate::displayText(valor, locale);
        // Fifteen significant digits hide binary rounding and trailing zeros: 0.1 + 0.2 shows as
        // 0.3, and 2.50 as 2.5.
        return QString::number(valor.toDouble(), 'g', 15);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        switch (rejilla_->tipo(index.column())) {
        case TRejillaEdicion::Tipo::Texto:
            if (rejilla_->longitud(index.column()) > 0)
                editor->setMaxLength(rejilla_->longitud(index.column()));
            break;
        case TRejillaEdicion::Tipo::CifraConSigno:
            // The pattern limits the keys, not the result: "-5.25" fits, but so do "-", "." and an
            // empty cell. The final decision is left to the check in setModelData.
            editor->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?\\d*\\.?\\d*")), editor));
            editor->setAlignment(Qt::AlignRight);
            break;
        case TRejillaEdicion::Tipo::Cifra:
        case TRejillaEdicion::Tipo::Importe:
            editor->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), editor));
            editor->setAlignment(Qt::AlignRight);
            break;
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant v = index.data(Qt::EditRole);
        static_cast<QLineEdit*>(editor)->setText(esCifraEdicion(v) ? QString::number(v.toDouble(), 'g', 15)
                                                                   : v.toString());
    }

    // A figure goes through the one check, named by its column's header: a refused one is said and
    // never reaches the model, which keeps what it had.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString texto = static_cast<QLineEdit*>(editor)->text();
        // Text columns give no figure kind and skip the check.
        if (const auto tipo = TRejillaEdicion::TipoCifra(rejilla_->tipo(index.column()))) {
            const TMonedaCaja r = LeeCifraCaja(
                texto, model->headerData(index.column(), Qt::Horizontal).toString(), *tipo, true);
            if (!r.Mensaje.isEmpty()) {
                platform::ui::dialogs().message(r.Mensaje, platform::ui::Icon::Warning);
                return;
            }
        }
        // The model receives the text as typed, even for a figure; the parsed result above serves
        // only to refuse it.
        model->setData(index, texto);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(opcion, index);
        const TRejillaEdicion::Tipo tipo = rejilla_->tipo(index.column());
        if (tipo == TRejillaEdicion::Tipo::Texto)
            return;
        opcion->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        const QVariant v = index.data(Qt::DisplayRole);
        // Replaces only the painted text, so the editor still starts from the unrounded value. A
        // null or textual amount keeps the base class's text.
        if (tipo == TRejillaEdicion::Tipo::Importe && esCifraEdicion(v))
            opcion->text = FormatoMoneda(v.toDouble());
    }

private:
    const TRejillaEdicion* rejilla_;
};

} // namespace

TRejillaEdicion::TRejillaEdicion(QWidget* parent) : QTableView(parent) {
    auto* delegado = new DelegadoEdicion(this);
    // setItemDelegate does not take ownership, and the delegate was built without a parent because
    // it holds the grid as const; this makes the grid delete it.
    delegado->setParent(this);
    // Set before the connection below: slots run in the order they were connected, so the view has
    // closed its editor before PostearConEnter moves the cursor.
    setItemDelegate(delegado);
    // Enter inside a cell commits it and closes the editor asking for the cache to be submitted:
    // that is the moment the row is stored.
    connect(delegado, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    PostearConEnter();
            });
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

std::optional<TTipoCifra> TRejillaEdicion::TipoCifra(Tipo tipo) {
    switch (tipo) {
    case Tipo::Texto:
        return std::nullopt;
    case Tipo::Cifra:
        return TTipoCifra::Cantidad;
    case Tipo::CifraConSigno:
        return TTipoCifra::Existencia;
    case Tipo::Importe:
        return TTipoCifra::Importe;
    }
    return std::nullopt;
}

// `longitud` matters only for text columns, where 0 or less means no limit.
void TRejillaEdicion::setTipo(int columna, Tipo tipo, int longitud) {
    tipos_.insert(columna, tipo);
    longitudes_.insert(columna, longitud);
}

bool TRejillaEdicion::postear(int fila, bool mostrar) {
    // True means that nothing stands in the way, which includes a row not in edit, a negative row
    // and a grid without callbacks. Only a DbError becomes false; other exceptions pass through to
    // the caller.
    if (!filas_.EnEdicion || !filas_.Postear || fila < 0 || !filas_.EnEdicion(fila))
        return true;
    try {
        filas_.Postear(fila);
        return true;
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("RejillaEdicion"), e.message());
        if (mostrar)
            platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    return false;
}

bool TRejillaEdicion::PostearActual(bool mostrar) {
    return !currentIndex().isValid() || postear(currentIndex().row(), mostrar);
}

bool TRejillaEdicion::PostearPendiente() {
    // An open editor holds the row's latest text: the cell is committed first.
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* editor = indexWidget(currentIndex()))
            commitData(editor);
    if (!filas_.Pendientes)
        return true;
    // Stops at the first row that fails: with 2, 5 and 7 pending and 5 refused, row 2 stays
    // stored, 7 is not tried and the caller gets false.
    for (int fila : filas_.Pendientes())
        if (!postear(fila, true))
            return false;
    return true;
}

void TRejillaEdicion::PostearConEnter() {
    if (!currentIndex().isValid())
        return;
    const int fila = currentIndex().row();
    // The row stays in edit, so the user can correct it and press Enter again.
    if (!postear(fila, false) || !avanzar_)
        return;
    // A model that loads in blocks may have more rows than it counts: on row 99 of 100 loaded
    // ones, the next block is fetched first so the cursor can go on to row 100.
    if (fila + 1 >= model()->rowCount() && model()->canFetchMore({}))
        model()->fetchMore({});
    if (fila + 1 < model()->rowCount())
        setCurrentIndex(model()->index(fila + 1, currentIndex().column()));
}

void TRejillaEdicion::keyPressEvent(QKeyEvent* ev) {
    if (state() != QAbstractItemView::EditingState) {
        if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
            PostearConEnter();
            ev->accept();
            return;
        }
        // Escape is taken only when the row has changes to drop; otherwise it goes on to the base
        // class.
        if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier && currentIndex().isValid() &&
            filas_.EnEdicion && filas_.EnEdicion(currentIndex().row())) {
            if (filas_.Cancelar)
                filas_.Cancelar(currentIndex().row());
            // Accepted so the key does not travel on to a parent dialog, which would close on
            // Escape.
            ev->accept();
            return;
        }
    }
    QTableView::keyPressEvent(ev);
}

void TRejillaEdicion::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Moving within a row stores nothing. `volviendo_` stops the cursor's own return from storing
    // again, and the row count check covers a previous row that has since been removed.
    if (volviendo_ || !previous.isValid() || previous.row() == current.row() || !model() ||
        previous.row() >= model()->rowCount())
        return;
    const int fila = previous.row();
    if (postear(fila, true))
        return;
    // The row is not stored: the cursor stays on it until it is, its changes are dropped, or the
    // window closes.
    volviendo_ = true;
    selectionModel()->setCurrentIndex(model()->index(fila, previous.column()),
                                      QItemSelectionModel::ClearAndSelect);
    volviendo_ = false;
    // Tells mousePressEvent that the cursor was sent back during its click.
    retenida_ = true;
}

void TRejillaEdicion::mousePressEvent(QMouseEvent* ev) {
    retenida_ = false;
    QTableView::mousePressEvent(ev);
    // The click selects the cell under the pointer after the cursor went back: select its cell.
    if (retenida_ && currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    retenida_ = false;
}

// With the cursor held on row 3, a double-click on row 5 gives false here and opens no editor.
bool TRejillaEdicion::edit(const QModelIndex& index, EditTrigger trigger, QEvent* ev) {
    // Only the current row is edited, so Enter stores what was typed.
    if (index.isValid() && currentIndex().isValid() && index.row() != currentIndex().row())
        return false;
    return QTableView::edit(index, trigger, ev);
}
