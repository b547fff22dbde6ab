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

// The rows whose values a column's width is measured by: a list longer than that is a catalogue
// read in pages, and its first rows tell its widths well enough.
constexpr int kFilasMedidas = 200;
// The share's name among the header's children.
constexpr const char* kNombre = "RepartirAncho";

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
        setObjectName(QString::fromLatin1(kNombre));
        h_->setSectionResizeMode(QHeaderView::Interactive);
        h_->setStretchLastSection(false);
        g_->viewport()->installEventFilter(this);
        g_->installEventFilter(this);
        h_->installEventFilter(this);
        QAbstractItemModel* m = g_->model();
        connect(m, &QAbstractItemModel::modelReset, this, &TReparto::medirYRepartir);
        connect(m, &QAbstractItemModel::layoutChanged, this, &TReparto::medirYRepartir);
        connect(m, &QAbstractItemModel::columnsInserted, this, &TReparto::medirYRepartir);
        connect(m, &QAbstractItemModel::headerDataChanged, this, &TReparto::medirYRepartir);
        if (porFila)
            connect(m, &QAbstractItemModel::rowsInserted, this, &TReparto::repartirLuego);
        else
            connect(m, &QAbstractItemModel::rowsInserted, this, &TReparto::medirYRepartir);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &TReparto::repartirLuego);
        // A grid filled cell by cell (a QTableWidget) gets its texts after its rows.
        connect(m, &QAbstractItemModel::dataChanged, this, &TReparto::repartirLuego);
        repartir();
    }

    // What the columns take shown whole, each with the two pixels it keeps where there is room.
    int entero() {
        const int n = h_->count();
        if (!medido_ || titulos_.size() != n)
            medir();
        int total = 2;
        for (int c = 0; c < n; ++c)
            if (!h_->isSectionHidden(c))
                total += std::max({titulos_[c], contenidos_[c], h_->minimumSectionSize()}) + 2;
        return total;
    }

    // Told apart by the pointers kept aside: the view may be half destroyed when its viewport's
    // last events come. The fonts a style sheet gives are known once the view is shown.
    bool eventFilter(QObject* o, QEvent* ev) override {
        const QEvent::Type t = ev->type();
        if (o == viewport_.data() && (t == QEvent::Resize || t == QEvent::Show)) {
            medido_ = medido_ && t == QEvent::Resize;
            repartir();
        } else if ((o == g_ || o == h_) && (t == QEvent::FontChange || t == QEvent::StyleChange)) {
            medido_ = false;
        }
        return QObject::eventFilter(o, ev);
    }

private:
    // Once the filling is over, for all its rows or cells together.
    void repartirLuego() {
        medido_ = false;
        if (pendiente_)
            return;
        pendiente_ = true;
        QTimer::singleShot(0, this, [this] {
            pendiente_ = false;
            repartir();
        });
    }

    void medirYRepartir() {
        medido_ = false;
        repartir();
    }

    void repartir() {
        // A QTableWidget's own model outlives the grid's viewport, and empties itself as the grid
        // goes: nothing is left to share then.
        if (!viewport_)
            return;
        QHeaderView* h = h_;
        const int n = h->count();
        // A model whose columns come later (a query not run yet) has nothing to share.
        int estirada = estirada_ < 0 ? n - 1 : std::min(estirada_, n - 1);
        while (estirada >= 0 && h->isSectionHidden(estirada))
            --estirada;
        if (estirada < 0)
            return;
        if (!medido_ || titulos_.size() != n)
            medir();
        // Where every column fits whole with room to spare, each keeps two pixels more and the view
        // two aside (the row header may widen by one as its numbers grow); where they only just
        // fit, they are measured exactly, so that the list does not scroll sideways for that room.
        // Never less than the header lets a section be: a short title ("Id") narrower than that
        // would widen its column behind the share's back and push the list a few pixels past its
        // view.
        QList<int> entera(n, 0);
        int enteras = 0, visibles = 0;
        for (int c = 0; c < n; ++c)
            if (!h->isSectionHidden(c)) {
                entera[c] = std::max(titulos_[c], contenidos_[c]);
                enteras += std::max(entera[c], h->minimumSectionSize());
                ++visibles;
            }
        const int holgura = enteras + 2 * visibles + 2 <= viewport_->width() ? 2 : 0;
        const int ancho = viewport_->width() - holgura;
        const auto seccion = [&](int w) { return std::max(h->minimumSectionSize(), w + holgura); };
        // The least a column of words shows: its title, and its value up to a fifth of the view.
        const auto minima = [&](int c) {
            return seccion(palabras_[c] ? std::max(titulos_[c], std::min(contenidos_[c], ancho / 5))
                                        : entera[c]);
        };
        QList<int> anchos(n, 0);
        int usado = 0;
        for (int c = 0; c < n; ++c)
            if (c != estirada && !h->isSectionHidden(c)) {
                anchos[c] = seccion(entera[c]);
                usado += anchos[c];
            }
        // The name gives way first, down to its title; then a long remark shows its start. Where
        // the list must scroll sideways all the same, the name keeps its least.
        int nombreMin = seccion(titulos_[estirada]);
        if (usado + nombreMin > ancho) {
            usado = 0;
            for (int c = 0; c < n; ++c)
                if (c != estirada && !h->isSectionHidden(c)) {
                    anchos[c] = minima(c);
                    usado += anchos[c];
                }
            if (usado + nombreMin > ancho)
                nombreMin = minima(estirada);
        }
        for (int c = 0; c < n; ++c)
            if (c != estirada && !h->isSectionHidden(c))
                h->resizeSection(c, anchos[c]);
        h->resizeSection(estirada, std::max(ancho - usado, nombreMin));
    }

    // Each column's title and longest value, in the fonts they are drawn in; again when the rows
    // or the fonts change, not each time the view's size does.
    void medir() {
        const int n = h_->count();
        titulos_.fill(0, n);
        contenidos_.fill(0, n);
        palabras_.fill(false, n);
        QAbstractItemModel* m = g_->model();
        const int filas = std::min(m->rowCount(), kFilasMedidas);
        const auto* tabla = qobject_cast<const QTableView*>(g_);
        const int rejilla = tabla && tabla->showGrid() ? 1 : 0;
        for (int c = 0; c < n; ++c) {
            if (h_->isSectionHidden(c))
                continue;
            titulos_[c] = titulo(c);
            // The view measures the rows in sight; the longest value may lie further down.
            int contenido = vista()->sizeHintForColumn(c);
            for (int f = 0; f < filas; ++f)
                contenido = std::max(contenido, vista()->sizeHintForIndex(m->index(f, c)).width() + rejilla);
            contenidos_[c] = contenido;
            palabras_[c] = !enteras_.contains(c) && ColumnaDePalabras(m, c);
        }
        medido_ = true;
    }

    // A title's text (its widest line, in the weight a chosen row gives it) and the header's
    // margins (no room kept for a sort arrow the list never shows).
    int titulo(int c) const {
        const QHeaderView* h = h_;
        const QFontMetrics fm(FuenteDeTitulos(h));
        int texto = 0;
        for (const QString& linea : h->model()->headerData(c, Qt::Horizontal).toString().split(u'\n'))
            texto = std::max(texto, fm.horizontalAdvance(linea));
        return texto + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    }
    // The view's own measure of its columns' texts, public on the base class.
    const QAbstractItemView* vista() const { return g_; }

    QAbstractItemView* g_;
    QHeaderView* h_;
    QPointer<QWidget> viewport_;
    int estirada_;
    QList<int> enteras_;
    QList<int> titulos_, contenidos_;
    QList<bool> palabras_;
    bool medido_ = false;
    bool pendiente_ = false;
};

} // namespace

bool AnchoRepartido(const QHeaderView* encabezado) {
    return encabezado->findChild<QObject*>(QString::fromLatin1(kNombre), Qt::FindDirectChildrenOnly) !=
           nullptr;
}

int AnchoEntero(const QAbstractItemView* lista) {
    const QHeaderView* h = nullptr;
    if (const auto* t = qobject_cast<const QTableView*>(lista))
        h = t->horizontalHeader();
    else if (const auto* a = qobject_cast<const QTreeView*>(lista))
        h = a->header();
    // The header's child of that name is always the share (see AnchoRepartido).
    auto* reparto = h ? static_cast<TReparto*>(
                            h->findChild<QObject*>(QString::fromLatin1(kNombre), Qt::FindDirectChildrenOnly))
                      : nullptr;
    if (!reparto)
        return lista->sizeHint().width();
    return reparto->entero() + lista->width() - lista->viewport()->width();
}

bool ColumnaDePalabras(const QAbstractItemModel* modelo, int columna) {
    const int filas = std::min(modelo->rowCount(), kFilasMedidas);
    for (int f = 0; f < filas; ++f) {
        const QVariant v = modelo->index(f, columna).data();
        if (v.typeId() != QMetaType::QString)
            continue;
        // Four letters in a row make a word; a month's short name in a date ("16-dic-26"), a
        // currency's sign or "a.m." do not.
        int seguidas = 0;
        for (const QChar ch : v.toString()) {
            seguidas = ch.isLetter() ? seguidas + 1 : 0;
            if (seguidas >= 4)
                return true;
        }
    }
    return false;
}

QFont FuenteDeTitulos(const QHeaderView* encabezado) {
    QFont f = encabezado->font();
    if (encabezado->highlightSections())
        f.setBold(true);
    return f;
}

void RepartirAncho(QTableView* rejilla, int estirada, const QList<int>& enteras) {
    new TReparto(rejilla, rejilla->horizontalHeader(), estirada, enteras, false);
}

void RepartirAncho(QTreeView* lista, int estirada, const QList<int>& enteras) {
    new TReparto(lista, lista->header(), estirada, enteras, true);
}
