/*
 * Lets the rows of a page be typed into in place and written a whole row at a time. The delegate's
 * editor checks the text and hands it to the model's setData, which stores it and marks the row as
 * pending. The grid passes that row to the `Escribir` callback on Enter or when the cursor goes to
 * another row, and clears the mark once the callback returns. Pending rows are known by their
 * position, so the marks mean something only until the rows are loaded again.
 */
#include "products/RejillaPagina.h"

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

// Whole numbers take digits only, quantities a decimal point too; an empty cell stores nothing.
class DelegadoPagina : public QStyledItemDelegate {
public:
    DelegadoPagina(const TModeloPagina* modelo, QObject* parent)
        : QStyledItemDelegate(parent), modelo_(modelo) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        switch (modelo_->columna(index.column()).tipo) {
        case TModeloPagina::Tipo::Entero:
            // Nine digits at most keep the figure inside an int: the largest, 999999999, is below
            // 2147483647.
            editor->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), editor));
            break;
        case TModeloPagina::Tipo::Numero:
            // Up to twelve digits, then optionally a point and up to six decimals: "3.125" can be
            // typed, "-1" and "1,5" cannot.
            editor->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,6})?")), editor));
            break;
        case TModeloPagina::Tipo::Texto:
            break;
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    // Only hands the value to the model; the row is written later by the grid, once the editor has
    // closed or the cursor leaves the row.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString texto = static_cast<QLineEdit*>(editor)->text().trimmed();
        const TModeloPagina::Tipo tipo = modelo_->columna(index.column()).tipo;
        if (tipo != TModeloPagina::Tipo::Texto) {
            // A figure goes through the one check, named by its column's header; a refused one is said
            // and the cell keeps what it had.
            const TMonedaCaja r = LeeCifraCaja(
                texto, model->headerData(index.column(), Qt::Horizontal).toString(),
                tipo == TModeloPagina::Tipo::Entero ? TTipoCifra::Entero : TTipoCifra::Existencia, true);
            if (!r.Mensaje.isEmpty()) {
                platform::ui::dialogs().message(r.Mensaje, platform::ui::Icon::Warning);
                return;
            }
        }
        switch (tipo) {
        case TModeloPagina::Tipo::Entero:
            // An emptied cell becomes a null that still carries its type, so it stays distinct
            // from a typed 0.
            model->setData(index, texto.isEmpty() ? QVariant(QMetaType::fromType<int>())
                                                  : QVariant(LeeEnteroCaja(texto).value_or(0)));
            break;
        case TModeloPagina::Tipo::Numero:
            model->setData(index, texto.isEmpty()
                                      ? QVariant(QMetaType::fromType<double>())
                                      : QVariant(*LeeCifraCaja(texto, {}, TTipoCifra::Existencia).Cantidad));
            break;
        case TModeloPagina::Tipo::Texto:
            model->setData(index, texto);
            break;
        }
    }

private:
    const TModeloPagina* modelo_;
};

} // namespace

TModeloPagina::TModeloPagina(QList<Columna> columnas, QObject* parent)
    : QAbstractTableModel(parent), columnas_(std::move(columnas)) {}

void TModeloPagina::Cargar(QList<Fila> filas) {
    beginResetModel();
    filas_ = std::move(filas);
    // The marks are row positions in the old list; kept, they would point at unrelated new rows.
    pendientes_.clear();
    endResetModel();
}

int TModeloPagina::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TModeloPagina::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant TModeloPagina::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QVariant v = filas_.at(index.row()).valores.value(index.column());
    const Tipo tipo = columnas_.at(index.column()).tipo;
    if (role == Qt::TextAlignmentRole && tipo != Tipo::Texto)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (platform::db::isNull(v))
        return {};
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads 0.3, not
    // 0.30000000000000004, and 2.50 reads 2.5. The editor starts from this same text.
    if (tipo == Tipo::Numero)
        return QString::number(v.toDouble(), 'g', 15);
    return v;
}

bool TModeloPagina::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !columnas_.at(index.column()).editable)
        return false;
    // The row must already hold a value for this column, since operator[] does not lengthen the
    // list; data() reads a short row through value() instead.
    QVariant& v = filas_[index.row()].valores[index.column()];
    // Retyping the same value leaves the row unmarked, so nothing is written for it. Nullness is
    // compared apart from the text so that clearing a cell that holds 0 still counts as a change.
    if (platform::db::isNull(v) == platform::db::isNull(value) && v.toString() == value.toString())
        return true;
    v = value;
    // One mark per row, however many of its cells change.
    if (!pendientes_.contains(index.row()))
        pendientes_ << index.row();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TModeloPagina::flags(const QModelIndex& index) const {
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    return index.isValid() && columnas_.at(index.column()).editable ? f | Qt::ItemIsEditable : f;
}

QVariant TModeloPagina::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnas_.size())
        return columnas_.at(section).titulo;
    return QAbstractTableModel::headerData(section, o, role);
}

TRejillaPagina::TRejillaPagina(const char* nombre, const QList<TModeloPagina::Columna>& columnas,
                               QWidget* parent)
    : QTableView(parent), modelo_(new TModeloPagina(columnas, this)) {
    setObjectName(QString::fromLatin1(nombre));
    setModel(modelo_);
    // The view does not take ownership of a delegate, so the grid is made its parent to have it
    // destroyed along with it.
    auto* delegado = new DelegadoPagina(modelo_, this);
    setItemDelegate(delegado);
    // Enter inside a cell commits it and closes the editor asking for the cache to be submitted:
    // the row is written then.
    connect(delegado, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // The delegate emits commitData before closeEditor, so the typed value is already
                // in the model here. Closing with another hint, as Tab does, writes nothing by
                // itself: the value waits for Enter or for the cursor to leave the row.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    escribirActual();
            });
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void TRejillaPagina::Cargar(QList<TModeloPagina::Fila> filas) {
    // Values still pending are dropped, not written. The reset also leaves no current cell, so
    // selecting the first one below does not count as leaving a row.
    modelo_->Cargar(std::move(filas));
    if (modelo_->rowCount() > 0)
        setCurrentIndex(modelo_->index(0, 0));
}

qint64 TRejillaPagina::IdActual() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? modelo_->fila(i.row()).Id : 0;
}

void TRejillaPagina::escribirActual() {
    const QModelIndex i = currentIndex();
    if (i.isValid())
        escribirFila(i.row());
}

void TRejillaPagina::escribirFila(int fila) {
    // Rows without changes stop here, so moving through the grid does not call `Escribir`.
    if (fila >= modelo_->rowCount() || !modelo_->Pendiente(fila) || !Escribir)
        return;
    try {
        Escribir(modelo_->fila(fila));
        // Reached only when `Escribir` did not throw. After a failure on leaving a row the cursor
        // is not brought back; the row is tried again on the next Enter in it or the next time it
        // is left.
        modelo_->Escrita(fila);
    } catch (const std::exception& e) {
        // As typed-in grids do, the change stays pending for the user to correct.
        platform::logWarning(objectName(), QString::fromUtf8(e.what()));
    }
}

void TRejillaPagina::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base class goes first because it commits an editor still open on the previous cell;
    // otherwise the last value typed would not yet be pending when the row is written.
    QTableView::currentChanged(current, previous);
    // Leaving a row writes what was typed in it, as Enter does.
    if (previous.isValid() && previous.row() != current.row())
        escribirFila(previous.row());
}

void TRejillaPagina::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While a cell is being edited its editor commits it first and the row is written then.
        if (state() != QAbstractItemView::EditingState)
            escribirActual();
        // Accepted even when there was nothing to write, so that Enter does not travel on to the
        // window and press its default button.
        ev->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Caught before the base class, where any key may open an editor. Inside an open editor
        // these keys keep erasing text.
        if (state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
            emit borrarPedido();
            ev->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(ev);
}
