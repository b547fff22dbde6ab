/*
 * Adds the stock rows to the report-window fixture and gives its tests helpers to compare texts
 * and work check lists.
 */
#include "VentanasExistencias.h"

#include "ExistenciasMes.h"

#include <QListWidget>
#include <QTest>

namespace prueba {

void VentanaExistenciasPrueba::SetUp() {
    // The base sets the clock and writes the purchases before the stock rows join them.
    VentanaReportePrueba::SetUp();
    escribirExistencias(p->cnn);
}

QStringList VentanaExistenciasPrueba::faltan(const QString& texto, const QStringList& esperados) {
    QStringList r;
    for (const QString& e : esperados)
        if (!texto.contains(e))
            r << e;
    return r;
}

QStringList VentanaExistenciasPrueba::marcadas(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            r << l->item(i)->text();
    return r;
}

void VentanaExistenciasPrueba::marcar(QListWidget* l, const QString& texto) {
    const auto encontrados = l->findItems(texto, Qt::MatchExactly);
    // An absent or repeated text fails and returns before any key is sent; the calling test goes
    // on.
    ASSERT_EQ(encontrados.size(), 1) << texto.toStdString();
    l->setFocus();
    l->setCurrentItem(encontrados.first());
    // Space toggles, so an entry already ticked ends up unticked.
    QTest::keyClick(l, Qt::Key_Space);
}

} // namespace prueba
