#include "shell/RejillaCatalogo.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Redondeo.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

using namespace platform::db;

namespace {

QVariant enteroNulo() {
    return QVariant(QMetaType::fromType<int>());
}

// Digits only, and an empty cell is a finished entry: it stores no value.
class ValidadorEntero : public QIntValidator {
public:
    using QIntValidator::QIntValidator;
    State validate(QString& texto, int& pos) const override {
        return texto.isEmpty() ? Acceptable : QIntValidator::validate(texto, pos);
    }
};

// Text columns take at most their field's length; integer columns take digits only, and an
// empty cell stores NULL.
class DelegadoCatalogo : public QStyledItemDelegate {
public:
    DelegadoCatalogo(const TModeloCatalogo* modelo, QObject* parent)
        : QStyledItemDelegate(parent), modelo_(modelo) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        const TColumnaCatalogo& c = modelo_->columna(index.column());
        if (c.longitud > 0)
            editor->setMaxLength(c.longitud);
        else
            editor->setValidator(new ValidadorEntero(editor));
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString texto = static_cast<QLineEdit*>(editor)->text();
        if (modelo_->columna(index.column()).longitud > 0)
            model->setData(index, texto);
        else if (const TMonedaCaja r =
                     LeeCifraCaja(texto, model->headerData(index.column(), Qt::Horizontal).toString(),
                                  TTipoCifra::Entero, true);
                 !r.Mensaje.isEmpty())
            // A whole number goes through the one check; a refused one is said and the cell keeps what it
            // had.
            platform::ui::dialogs().message(r.Mensaje, platform::ui::Icon::Warning);
        else
            model->setData(index, r.Cantidad ? QVariant(int(*r.Cantidad)) : enteroNulo());
    }

private:
    const TModeloCatalogo* modelo_;
};

} // namespace

void ConMensajeDeError(const std::function<void()>& orden) {
    try {
        orden();
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Catalogo"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

TModeloCatalogo::TModeloCatalogo(const QList<TColumnaCatalogo>& columnas, QObject* parent)
    : QAbstractTableModel(parent), columnas_(columnas) {}

void TModeloCatalogo::Cargar(const std::function<QList<QSqlRecord>()>& leer) {
    QList<Fila> filas;
    try {
        for (const QSqlRecord& r : leer()) {
            Fila f;
            for (int i = 0; i < r.count(); ++i)
                f.valores.insert(r.fieldName(i).toLower(), r.value(i));
            filas << f;
        }
    } catch (...) {
        // Rows of an earlier reading are no longer known to be in the table: none are shown.
        beginResetModel();
        filas_.clear();
        endResetModel();
        throw;
    }
    beginResetModel();
    filas_ = filas;
    endResetModel();
}

int TModeloCatalogo::Agregar() {
    const int n = static_cast<int>(filas_.size());
    beginInsertRows({}, n, n);
    Fila f;
    f.nueva = true;
    f.valores.insert(QStringLiteral("id"), 0);
    for (const TColumnaCatalogo& c : columnas_)
        f.valores.insert(c.campo.toLower(), c.longitud > 0 ? QVariant(QString()) : enteroNulo());
    filas_ << f;
    endInsertRows();
    return n;
}

void TModeloCatalogo::Quitar(int fila) {
    beginRemoveRows({}, fila, fila);
    filas_.removeAt(fila);
    endRemoveRows();
}

QVariant TModeloCatalogo::Valor(int fila, const QString& campo) const {
    return filas_.at(fila).valores.value(campo.toLower());
}

void TModeloCatalogo::Guardada(int fila, qint64 Id) {
    Fila& f = filas_[fila];
    f.valores.insert(QStringLiteral("id"), Id);
    f.nueva = false;
    f.cambiada = false;
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

int TModeloCatalogo::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TModeloCatalogo::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant TModeloCatalogo::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = Valor(index.row(), columnas_.at(index.column()).campo);
    if (columnas_.at(index.column()).moneda && !isNull(v))
        return TextoMoneda(v.toDouble());
    return isNull(v) ? QVariant() : v;
}

bool TModeloCatalogo::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Fila& f = filas_[index.row()];
    const QString campo = columnas_.at(index.column()).campo.toLower();
    const QVariant antes = f.valores.value(campo);
    if (isNull(antes) == isNull(value) && antes.toString() == value.toString())
        return true;
    f.valores.insert(campo, value);
    f.cambiada = true;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TModeloCatalogo::flags(const QModelIndex& index) const {
    if (index.isValid() && columnas_.at(index.column()).moneda)
        return QAbstractTableModel::flags(index);
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant TModeloCatalogo::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnas_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TColumnaCatalogo& c = columnas_.at(section);
    return c.titulo.isEmpty() ? c.campo : c.titulo;
}

TRejillaCatalogo::TRejillaCatalogo(const QList<TColumnaCatalogo>& columnas, Guardar guardar, QWidget* parent)
    : QTableView(parent), modelo_(new TModeloCatalogo(columnas, this)), guardar_(std::move(guardar)) {
    setModel(modelo_);
    auto* delegado = new DelegadoCatalogo(modelo_, this);
    setItemDelegate(delegado);
    // Enter inside a cell commits it and closes the editor asking for the cache to be
    // submitted: that is the moment the row is stored.
    connect(delegado, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    PostearConEnter();
            });
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    ajustarColumnas();
}

void TRejillaCatalogo::ajustarColumnas() {
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        const int ancho = modelo_->columna(c).ancho;
        if (ancho > 0) {
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
            setColumnWidth(c, ancho);
        } else {
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
}

void TRejillaCatalogo::Cargar(const std::function<QList<QSqlRecord>()>& leer) {
    sinPostear_ = true;
    try {
        modelo_->Cargar(leer);
    } catch (...) {
        sinPostear_ = false;
        throw;
    }
    if (modelo_->rowCount() > 0)
        setCurrentIndex(modelo_->index(0, 0));
    sinPostear_ = false;
}

void TRejillaCatalogo::Agregar() {
    int fila = modelo_->rowCount() - 1;
    // As a data grid does, a second "Agregar" on an untouched new row adds nothing.
    if (fila < 0 || !modelo_->Nueva(fila) || modelo_->Tocada(fila))
        fila = modelo_->Agregar();
    const QModelIndex celda = modelo_->index(fila, 0);
    setCurrentIndex(celda);
    setFocus();
    if (currentIndex().row() != fila) {
        // The row being edited could not be stored and keeps the cursor: no row is added.
        QuitarFila(fila);
        return;
    }
    scrollTo(celda);
}

void TRejillaCatalogo::postearFila(int fila) {
    if (!modelo_->EnEdicion(fila))
        return;
    const qint64 Id = guardar_(modelo_->Valores(fila));
    modelo_->Guardada(fila, Id);
}

void TRejillaCatalogo::Postear() {
    if (HayFila())
        postearFila(currentIndex().row());
}

void TRejillaCatalogo::PostearConEnter() {
    try {
        Postear();
    } catch (const DbError& e) {
        // The row stays in edit, so the user can correct it and press Enter again.
        platform::logWarning(QStringLiteral("Catalogo"), e.message());
    }
}

QVariant TRejillaCatalogo::Valor(const QString& campo) const {
    return modelo_->Valor(currentIndex().row(), campo);
}

bool TRejillaCatalogo::FilaNueva() const {
    return HayFila() && modelo_->Nueva(currentIndex().row());
}

void TRejillaCatalogo::QuitarFilaActual() {
    if (HayFila())
        QuitarFila(currentIndex().row());
}

void TRejillaCatalogo::QuitarFila(int fila) {
    sinPostear_ = true;
    modelo_->Quitar(fila);
    sinPostear_ = false;
}

void TRejillaCatalogo::BorrarFilaActual(const TBorradoCatalogo& b) {
    if (!HayFila())
        return;
    ConMensajeDeError([this, &b] {
        auto& dialogos = platform::ui::dialogs();
        // A row never stored is in no use and leaves nothing for the cloud copy to drop.
        if (FilaNueva()) {
            if (dialogos.ask(b.pregunta))
                QuitarFilaActual();
            return;
        }
        const qint64 Id = Valor(QStringLiteral("Id")).toLongLong();
        if (b.enUso && b.enUso(Id)) {
            dialogos.message(b.mensajeEnUso);
            return;
        }
        if (!dialogos.ask(b.pregunta))
            return;
        // The row may have come into use while the question was open: the delete checks again.
        if (!b.borrar(Id)) {
            dialogos.message(b.mensajeEnUso);
            return;
        }
        QuitarFilaActual();
    });
}

void TRejillaCatalogo::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        // While a cell is being edited its editor commits it first and the row is stored then.
        if (state() != QAbstractItemView::EditingState)
            PostearConEnter();
        ev->accept();
        return;
    }
    QTableView::keyPressEvent(ev);
}

void TRejillaCatalogo::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (sinPostear_ || !previous.isValid() || previous.row() == current.row() ||
        previous.row() >= modelo_->rowCount())
        return;
    const int fila = previous.row();
    if (modelo_->Nueva(fila) && !modelo_->Tocada(fila)) {
        // Nothing was typed in it: as a data grid cancels such a row, it goes.
        QuitarFila(fila);
        return;
    }
    if (!modelo_->Tocada(fila))
        return;
    bool guardada = false;
    ConMensajeDeError([this, fila, &guardada] {
        postearFila(fila);
        guardada = true;
    });
    if (guardada)
        return;
    // The row is not in the table: the cursor stays on it until it is stored, deleted or the
    // window closes.
    sinPostear_ = true;
    selectionModel()->setCurrentIndex(modelo_->index(fila, previous.column()),
                                      QItemSelectionModel::ClearAndSelect);
    sinPostear_ = false;
    retenida_ = true;
}

void TRejillaCatalogo::mousePressEvent(QMouseEvent* ev) {
    retenida_ = false;
    QTableView::mousePressEvent(ev);
    // The click selects the cell under the pointer after the cursor went back: select its cell.
    if (retenida_ && HayFila())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    retenida_ = false;
}

bool TRejillaCatalogo::edit(const QModelIndex& index, EditTrigger trigger, QEvent* ev) {
    // Only the current row is edited, so Enter stores what was typed.
    if (index.isValid() && HayFila() && index.row() != currentIndex().row())
        return false;
    return QTableView::edit(index, trigger, ev);
}
