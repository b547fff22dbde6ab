#include "CatalogosPrueba.h"

#include "products/RegistrarProductos.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace prueba {

CatalogosPrueba::CatalogosPrueba() : PrincipalPrueba(RegistrarProductos) {}

void CatalogosPrueba::SetUp() {
    PrincipalPrueba::SetUp();
    if (HasFatalFailure())
        return;
    mostrarSinMenu();
}

QStringList CatalogosPrueba::columna(const QTableView* g, int col) {
    QStringList l;
    for (int fila = 0; fila < g->model()->rowCount(); ++fila)
        l << celda(g, fila, col);
    l.sort();
    return l;
}

void CatalogosPrueba::clic(QTableView* g, int fila, int col) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                      g->visualRect(g->model()->index(fila, col)).center());
}

void CatalogosPrueba::escribir(QTableView* g, int fila, int col, const QString& texto, bool enter) {
    g->setCurrentIndex(g->model()->index(fila, col));
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr) << "la celda no se abrió";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    teclas(editor, texto);
    if (enter) {
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits and closes on the next turn of the loop.
        QCoreApplication::processEvents();
    }
}

void CatalogosPrueba::cerrarConEsc(QTableView* g) {
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Escape);
    liberarCerradas();
}

void CatalogosPrueba::mostrarModal(const char* accion, const std::function<void(QDialog&)>& dentro) {
    bool visto = false;
    // A timer of this call: if the action fails to run, it dies here instead of firing later.
    QTimer cuando;
    cuando.setSingleShot(true);
    QObject::connect(&cuando, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << accion;
        visto = true;
        EXPECT_TRUE(d->isModal());
        // Keys go where a user's would: to the dialog once it is the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QPointer<QDialog> vivo(d);
        dentro(*d);
        if (vivo && vivo->isVisible())
            vivo->reject();
    });
    cuando.start(0);
    ejecutar(accion);
    EXPECT_TRUE(visto) << accion;
}

} // namespace prueba
