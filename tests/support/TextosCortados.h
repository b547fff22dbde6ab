#pragma once

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace prueba {

// What of `ventana` a user cannot read whole, one line each: a label or a button drawn narrower
// than its caption, a column title narrower than its text, and a list that scrolls sideways
// although its columns' titles would fit side by side in it. The screen's own font and window
// manager decide, so the check means most where they are the shop's.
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
        const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        int titulos = 0;
        for (int i = 0; i < h->count(); ++i) {
            const QString titulo = h->model()->headerData(i, Qt::Horizontal).toString();
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0 || titulo.contains(u'\n'))
                continue;
            const int ancho = h->fontMetrics().horizontalAdvance(titulo) + margen;
            titulos += ancho;
            if (h->sectionSize(i) < ancho)
                r << v->objectName() + u'/' + titulo + QStringLiteral(" is cut: ") +
                         QString::number(h->sectionSize(i)) + QStringLiteral(" of ") + QString::number(ancho);
        }
        if (v->horizontalScrollBar()->maximum() > 0 && titulos <= v->viewport()->width())
            r << v->objectName() + QStringLiteral(" scrolls sideways by ") +
                     QString::number(v->horizontalScrollBar()->maximum()) +
                     QStringLiteral(" though its titles take ") + QString::number(titulos) +
                     QStringLiteral(" of ") + QString::number(v->viewport()->width());
    }
    return r;
}

} // namespace prueba
