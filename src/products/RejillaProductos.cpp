/*
 * Dresses a table view for listing products: unwrapped rows of fixed height, figures aligned right
 * by two column delegates, and widths shared out by RepartirAncho. The delegates change only how
 * values are shown, never the model's data.
 */
#include "products/RejillaProductos.h"

#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Figures to the right; a number read from the database as such gets two decimals when it is an
// amount. Texts the model already formatted pass unchanged.
class DelegadoCifra : public QStyledItemDelegate {
public:
    DelegadoCifra(bool importe, QObject* parent) : QStyledItemDelegate(parent), importe_(importe) {}

    QString displayText(const QVariant& valor, const QLocale& locale) const override {
        if (importe_ && !valor.isNull() && valor.metaType().id() != QMetaType::QString &&
            valor.canConvert<double>())
            return FormatoMoneda(valor.toDouble());
        return QStyledItemDelegate::displayText(valor, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(opcion, index);
        // Set after the base class has filled the option, so it overrides any alignment the model
        // gives.
        opcion->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    bool importe_;
};

} // namespace

void FormatoRejillaProductos(QTableView* rejilla, int columnaNombre, const QList<int>& importes,
                             const QList<int>& cifras, const QList<int>& codigos) {
    rejilla->setWordWrap(false);
    rejilla->setTextElideMode(Qt::ElideRight);
    rejilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto* importe = new DelegadoCifra(true, rejilla);
    auto* cifra = new DelegadoCifra(false, rejilla);
    for (int c : importes)
        rejilla->setItemDelegateForColumn(c, importe);
    // Applied second, so a column named in both lists ends up as a plain figure.
    for (int c : cifras)
        rejilla->setItemDelegateForColumn(c, cifra);
    RepartirAncho(rejilla, columnaNombre, codigos);
}
