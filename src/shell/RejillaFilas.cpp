#include "shell/RejillaFilas.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <utility>

QTableView* RejillaDeFilas(QWidget* padre, const char* nombre, QAbstractItemModel* modelo) {
    auto* g = new QTableView(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setModel(modelo);
    return g;
}

namespace {

// Shares a grid's width among its columns each time its rows or its size change.
class TReparto : public QObject {
public:
    // `porFila`: the rows arrive one at a time (a list filled item by item), so the share is
    // made once, when they have all come, rather than once for each of them. It lives as long as
    // the header: a view goes with its header before the model it made, which a list empties, and
    // so resets, as it goes.
    TReparto(QAbstractItemView* vista, QHeaderView* encabezado, int estirada, QList<int> enteras,
             bool porFila)
        : QObject(encabezado), g_(vista), h_(encabezado), viewport_(vista->viewport()), estirada_(estirada),
          enteras_(std::move(enteras)) {
        h_->setSectionResizeMode(QHeaderView::Interactive);
        h_->setStretchLastSection(false);
        g_->viewport()->installEventFilter(this);
        QAbstractItemModel* m = g_->model();
        connect(m, &QAbstractItemModel::modelReset, this, &TReparto::repartir);
        connect(m, &QAbstractItemModel::layoutChanged, this, &TReparto::repartir);
        connect(m, &QAbstractItemModel::columnsInserted, this, &TReparto::repartir);
        if (porFila)
            connect(m, &QAbstractItemModel::rowsInserted, this, &TReparto::repartirLuego);
        else
            connect(m, &QAbstractItemModel::rowsInserted, this, &TReparto::repartir);
        // A grid filled cell by cell (a QTableWidget) gets its texts after its rows.
        connect(m, &QAbstractItemModel::dataChanged, this, &TReparto::repartirLuego);
        repartir();
    }

    // Told apart by the viewport kept aside: the view may be half destroyed when its viewport's
    // last events come.
    bool eventFilter(QObject* o, QEvent* ev) override {
        if (o == viewport_.data() && ev->type() == QEvent::Resize)
            repartir();
        return QObject::eventFilter(o, ev);
    }

private:
    // Once the filling is over, for all its rows or cells together.
    void repartirLuego() {
        if (pendiente_)
            return;
        pendiente_ = true;
        QTimer::singleShot(0, this, [this] {
            pendiente_ = false;
            repartir();
        });
    }

    void repartir() {
        // A QTableWidget's own model outlives the grid's viewport, and empties itself as the grid
        // goes: nothing is left to share then.
        if (!viewport_)
            return;
        QHeaderView* h = h_;
        const int n = h->count();
        int estirada = estirada_ < 0 ? n - 1 : estirada_;
        while (estirada >= 0 && h->isSectionHidden(estirada))
            --estirada;
        if (estirada < 0)
            return;
        // Where the titles fit with room to spare, each keeps two pixels more and the view two
        // aside (the row header may widen by one as its numbers grow); where they only just fit,
        // they are measured exactly, so that the list does not scroll sideways for that room.
        holgura_ = 0;
        int titulos = 0, visibles = 0;
        for (int c = 0; c < n; ++c)
            if (!h->isSectionHidden(c)) {
                titulos += titulo(c);
                ++visibles;
            }
        holgura_ = titulos + 2 * visibles + 2 <= viewport_->width() ? 2 : 0;
        const int ancho = viewport_->width() - holgura_;
        // The stretched column (a name) takes what is left, and never less than its texts (up to
        // two fifths of the view). The others show their texts up to a fifth of the view, less
        // where the name would not fit beside them: a long remark shows its start, its title
        // whole, and the list does not scroll sideways for it.
        const int contenido =
            std::max(std::min(vista()->sizeHintForColumn(estirada), ancho * 2 / 5), titulo(estirada));
        QList<int> anchos(n, 0);
        int usado = 0;
        for (int tope = ancho / 5;; tope -= 8) {
            usado = 0;
            bool recortable = false;
            for (int c = 0; c < n; ++c) {
                if (c == estirada || h->isSectionHidden(c))
                    continue;
                const int t = titulo(c);
                // A code reads whole or not at all.
                if (enteras_.contains(c)) {
                    anchos[c] = std::max(t, vista()->sizeHintForColumn(c));
                    usado += anchos[c];
                    continue;
                }
                anchos[c] = std::max(t, std::min(vista()->sizeHintForColumn(c), tope));
                recortable = recortable || anchos[c] > t;
                usado += anchos[c];
            }
            if (usado + contenido <= ancho || !recortable || tope <= 0)
                break;
        }
        for (int c = 0; c < n; ++c)
            if (c != estirada && !h->isSectionHidden(c))
                h->resizeSection(c, anchos[c]);
        h->resizeSection(estirada, std::max(ancho - usado, contenido));
    }

    // A title's text (its widest line) and the header's margins (no room kept for a sort arrow the
    // list never shows), and never less than the header lets a section be: a short title ("Id")
    // narrower than that would widen its column behind the share's back and push the list a few
    // pixels past its view.
    int titulo(int c) const {
        const QHeaderView* h = h_;
        int texto = 0;
        for (const QString& linea : h->model()->headerData(c, Qt::Horizontal).toString().split(u'\n'))
            texto = std::max(texto, h->fontMetrics().horizontalAdvance(linea));
        return std::max(h->minimumSectionSize(),
                        texto + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + holgura_);
    }
    // The view's own measure of its columns' texts, public on the base class.
    const QAbstractItemView* vista() const { return g_; }

    QAbstractItemView* g_;
    QHeaderView* h_;
    QPointer<QWidget> viewport_;
    int estirada_;
    QList<int> enteras_;
    int holgura_ = 0; // what each title keeps beyond its text and margins
    bool pendiente_ = false;
};

} // namespace

void RepartirAncho(QTableView* rejilla, int estirada, const QList<int>& enteras) {
    new TReparto(rejilla, rejilla->horizontalHeader(), estirada, enteras, false);
}

void RepartirAncho(QTreeView* lista, int estirada, const QList<int>& enteras) {
    new TReparto(lista, lista->header(), estirada, enteras, true);
}
