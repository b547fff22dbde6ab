/*
 * Shows the stock of one product in each warehouse and lets the user correct it when editing is
 * allowed. The model keeps two figures per row, the stock as read and as typed, and a row counts
 * as edited while they differ. The grid asks about, stores and cancels rows through the callbacks
 * given to setFilas, and TExistenciasAlmacenes does the reading and writing. Closing the dialog
 * first tries to store what is pending.
 */
#include "products/FrmExistenciasAlmacenes.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/RejillaEdicion.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/Redondeo.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

QPointer<TFrmExistenciasAlmacenes> FrmExistenciasAlmacenes;

// The rows of the window: the stock as read and as typed.
class TModeloExistenciasAlmacenes : public QAbstractTableModel {
public:
    TModeloExistenciasAlmacenes(TExistenciasAlmacenes& existencias, QObject* parent)
        : QAbstractTableModel(parent), existencias_(existencias) {}

    // Replaces all the rows inside a model reset and starts the typed figures equal to those read,
    // so no row is in editing after a load.
    void Cargar(const QList<TExistenciaAlmacen>& filas, bool editable) {
        beginResetModel();
        filas_ = filas;
        valores_.clear();
        for (const TExistenciaAlmacen& f : filas_)
            valores_ << f.Existencia;
        editable_ = editable;
        endResetModel();
    }
    // Both figures go through the same rounding before they are compared, so a tiny floating-point
    // difference does not count as an edit. A row out of range is not in editing.
    bool EnEdicion(int fila) const {
        return fila >= 0 && fila < filas_.size() &&
               RedondeaDigitos(valores_.at(fila), 4) != RedondeaDigitos(filas_.at(fila).Existencia, 4);
    }
    void Postear(int fila) {
        if (!EnEdicion(fila))
            return;
        // Both the typed figure and the one read are passed. With 12 read and 15 typed, Guardar
        // gets 15 and 12; then 15 becomes the stock as read and the row is no longer in editing.
        // If Guardar throws, the next line is not reached and the row stays edited.
        existencias_.Guardar(filas_.at(fila).Id, valores_.at(fila), filas_.at(fila).Existencia);
        filas_[fila].Existencia = valores_.at(fila);
    }
    void Cancelar(int fila) {
        if (fila < 0 || fila >= filas_.size())
            return;
        // Goes back to the last stock read or stored, not to an earlier keystroke.
        valores_[fila] = filas_.at(fila).Existencia;
        emit dataChanged(index(fila, 1), index(fila, 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(filas_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        if (index.column() == 0)
            return filas_.at(index.row()).NomAlmacen;
        return valores_.at(index.row());
    }
    // Changes only the typed figure; nothing reaches the database until Postear. A refused text
    // returns false and leaves the former figure in place.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.column() != 1 || role != Qt::EditRole || !editable_)
            return false;
        // An emptied cell is no stock.
        const TMonedaCaja v =
            LeeCifraCaja(value.toString(), QStringLiteral("Existencia"), TTipoCifra::Existencia, true);
        if (!v.Mensaje.isEmpty())
            return false;
        valores_[index.row()] = RedondeaDigitos(v.Cantidad.value_or(0), 4);
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return index.isValid() && index.column() == 1 && editable_ ? f | Qt::ItemIsEditable : f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
            return section == 0 ? QStringLiteral("Almacén") : QStringLiteral("Existencia");
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    TExistenciasAlmacenes& existencias_;
    QList<TExistenciaAlmacen> filas_;
    // Runs parallel to filas_, one typed figure for each row at the same index; both lists must be
    // replaced together.
    QList<double> valores_;
    bool editable_ = false;
};

TFrmExistenciasAlmacenes::TFrmExistenciasAlmacenes(TContexto& p, QWidget* parent)
    : QDialog(parent), existencias_(p) {
    setObjectName(QStringLiteral("FrmExistenciasAlmacenes"));
    setWindowTitle(QStringLiteral("Existencia en Almacenes"));
    setMinimumSize(320, 260);
    auto* lay = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    // Enter belongs to the grid: it stores the row, it never presses a button.
    BtnGuardar = BotonSinDefecto("BtnGuardar", QStringLiteral("Guardar"), this);
    botones->addWidget(BtnGuardar);
    botones->addStretch();
    lay->addLayout(botones);
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmExistenciasAlmacenes::BtnGuardarClick);

    modelo_ = new TModeloExistenciasAlmacenes(existencias_, this);
    DBGrid1 = Nombrado<TRejillaEdicion>("DBGrid1", this);
    DBGrid1->setModel(modelo_);
    DBGrid1->setTipo(1, TRejillaEdicion::Tipo::CifraConSigno);
    // The grid knows nothing of stock and works through these four functions: whether a row is
    // edited, which rows are, store one, and cancel one.
    DBGrid1->setFilas({[this](int fila) { return modelo_->EnEdicion(fila); },
                       [this] {
                           QList<int> l;
                           for (int fila = 0; fila < modelo_->rowCount(); ++fila)
                               if (modelo_->EnEdicion(fila))
                                   l << fila;
                           return l;
                       },
                       [this](int fila) { modelo_->Postear(fila); },
                       [this](int fila) { modelo_->Cancelar(fila); }});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    DBGrid1->setColumnWidth(1, 100);
    lay->addWidget(DBGrid1, 1);
    ColorearEnfoques(this);
    AgregarBotonCerrar(this);
}

void TFrmExistenciasAlmacenes::Cargar(qint64 producto, bool editable) {
    QList<TExistenciaAlmacen> filas;
    try {
        filas = existencias_.Leer(producto);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmExistenciasAlmacenes"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Runs after a failed read as well, with an empty list, so the stock of a product opened
    // earlier does not remain on screen.
    modelo_->Cargar(filas, editable);
    DBGrid1->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    BtnGuardar->setEnabled(editable);
    // Column 1 is the stock, so the user can type a figure at once.
    if (modelo_->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo_->index(0, 1));
}

// Loads before exec, since the dialog keeps its rows from one use to the next.
int TFrmExistenciasAlmacenes::Abrir(qint64 producto, bool editable) {
    Cargar(producto, editable);
    DBGrid1->setFocus();
    return exec();
}

void TFrmExistenciasAlmacenes::BtnGuardarClick() {
    DBGrid1->PostearActual(false);
}

// QDialog sends accept, reject, Esc and the window's close button through done, which makes this
// the one place to hold the dialog back. When the pending rows cannot be settled it returns
// without calling the base, and the dialog stays open.
void TFrmExistenciasAlmacenes::done(int r) {
    if (!DBGrid1->PostearPendiente())
        return;
    QDialog::done(r);
}
