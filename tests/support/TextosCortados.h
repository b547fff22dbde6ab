#pragma once

#include "shell/RejillaFilas.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

namespace prueba {

// What of a list's columns a user cannot read whole: a title narrower than its text in the weight
// the header draws it once a row is chosen; in a list whose columns share its width (RepartirAncho),
// a value of money, a date, a quantity or a code cut at all, and a word cut where every column
// would fit whole side by side, or cut short of a fifth of the view in a list that scrolls
// sideways all the same; and a list that scrolls sideways although its columns would fit in it,
// the words down to a fifth of the view and one of them, the name, down to its title.
inline QStringList columnasCortadas(QAbstractItemView* v, QHeaderView* h) {
    QStringList r;
    const QAbstractItemModel* m = h->model();
    const QFontMetrics titulos(FuenteDeTitulos(h));
    const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const auto* tabla = qobject_cast<QTableView*>(v);
    const int rejilla = tabla && tabla->showGrid() ? 1 : 0;
    const bool filas = AnchoRepartido(h);
    const int vista = v->viewport()->width();
    int minimo = 0, entero = 0, cede = 0;
    struct Palabra {
        QString falta;
        int ancho, valor, menor;
    };
    QList<Palabra> palabras;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
            continue;
        const int seccion = h->sectionSize(i);
        const QString titulo = m->headerData(i, Qt::Horizontal).toString();
        int ancho = 0;
        for (const QString& linea : titulo.split(u'\n'))
            ancho = std::max(ancho, titulos.horizontalAdvance(linea) + margen);
        if (!titulo.contains(u'\n') && seccion < ancho)
            r << v->objectName() + u'/' + titulo + QStringLiteral(" is cut: ") + QString::number(seccion) +
                     QStringLiteral(" of ") + QString::number(ancho);
        ancho = std::max(ancho, h->minimumSectionSize());
        // The widest value, and the first that does not show whole.
        int valor = 0;
        QString cortado;
        for (int f = 0; f < std::min(m->rowCount(), 200); ++f) {
            const QModelIndex celda = m->index(f, i);
            const int w = v->sizeHintForIndex(celda).width() + rejilla;
            valor = std::max(valor, w);
            if (w > seccion && cortado.isEmpty())
                cortado = celda.data().toString();
        }
        const bool dePalabras = ColumnaDePalabras(m, i);
        const int menor =
            dePalabras ? std::max(ancho, std::min(valor, (vista - 2) / 5)) : std::max(ancho, valor);
        minimo += menor;
        entero += std::max(ancho, valor);
        // One column of words, the name, goes down to its title before the list scrolls.
        if (dePalabras)
            cede = std::max(cede, menor - ancho);
        if (cortado.isEmpty() || !filas)
            continue;
        const QString falta = v->objectName() + u'/' + titulo + QStringLiteral(": \"") + cortado +
                              QStringLiteral("\" is cut: ") + QString::number(seccion) +
                              QStringLiteral(" of ") + QString::number(valor);
        if (dePalabras)
            palabras << Palabra{falta, seccion, valor, menor};
        else
            r << falta;
    }
    const bool desplaza = v->horizontalScrollBar()->maximum() > 0;
    for (const Palabra& p : palabras)
        if ((desplaza && p.ancho < p.menor) || entero <= vista)
            r << p.falta;
    if (desplaza && minimo - cede <= vista)
        r << v->objectName() + QStringLiteral(" scrolls sideways by ") +
                 QString::number(v->horizontalScrollBar()->maximum()) +
                 QStringLiteral(" though its columns take ") + QString::number(minimo) +
                 QStringLiteral(" of ") + QString::number(vista);
    return r;
}

// What of `ventana` a user cannot read whole, one line each: a label or a button drawn narrower
// than its caption, a column title narrower than its text, and a list that scrolls sideways
// although its columns' titles would fit side by side in it. The screen's own font and window
// manager decide, so the check means most where they are the shop's. Lists as columnasCortadas
// says.
inline QStringList textosCortados(QWidget* ventana) {
    QStringList r;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(ventana) || c->width() <= 0)
            continue;
        const auto* l = qobject_cast<QLabel*>(c);
        const auto* b = qobject_cast<QPushButton*>(c);
        QString texto;
        int ancho = 0;
        if (l && !l->wordWrap() && l->pixmap().isNull() && l->textFormat() != Qt::RichText) {
            texto = l->text();
            ancho = l->fontMetrics().horizontalAdvance(texto) + 2 * l->margin() +
                    l->contentsMargins().left() + l->contentsMargins().right();
        } else if (b) {
            texto = QString(b->text()).remove(u'&');
            // The caption, its icon and the least room a button's frame takes.
            ancho = b->fontMetrics().horizontalAdvance(texto) +
                    (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 6;
        }
        if (!texto.isEmpty() && !texto.contains(u'\n') && c->width() < ancho)
            r << texto + QStringLiteral(" is cut: ") + QString::number(c->width()) + QStringLiteral(" of ") +
                     QString::number(ancho);
    }
    for (QAbstractScrollArea* v : ventana->findChildren<QAbstractScrollArea*>()) {
        QHeaderView* h = nullptr;
        if (auto* t = qobject_cast<QTableView*>(v))
            h = t->horizontalHeader();
        else if (auto* a = qobject_cast<QTreeView*>(v))
            h = a->header();
        if (!h || !v->isVisibleTo(ventana) || !h->isVisibleTo(ventana) || !h->model())
            continue;
        r << columnasCortadas(static_cast<QAbstractItemView*>(v), h);
    }
    return r;
}

// Each list of `ventana` that holds rows and none chosen gets its first row chosen, as a user clicks
// it: the header then draws its titles in bold.
inline void elegirFilas(QWidget* ventana) {
    for (QAbstractItemView* v : ventana->findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(ventana) || !v->model() || v->model()->rowCount() == 0 ||
            v->selectionMode() == QAbstractItemView::NoSelection ||
            (v->selectionModel() && v->selectionModel()->hasSelection()))
            continue;
        int columna = 0;
        if (auto* t = qobject_cast<QTableView*>(v))
            columna = std::max(t->horizontalHeader()->logicalIndexAt(0), 0);
        v->setCurrentIndex(v->model()->index(0, columna));
    }
    QCoreApplication::processEvents();
}

} // namespace prueba
