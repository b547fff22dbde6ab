#include "VentanasCompras.h"

#include "purchasing/RegistrarCompras.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace prueba {

VentanasCompras::VentanasCompras() : PrincipalPrueba(RegistrarCompras) {}

void VentanasCompras::SetUp() {
    PrincipalPrueba::SetUp();
    if (HasFatalFailure())
        return;
    mostrarSinMenu();
}

void VentanasCompras::proveedor(int id, const QString& nombre, int dias) {
    insertar(QStringLiteral("Tbl_App_Proveedores"), {{QStringLiteral("Id"), id},
                                                     {QStringLiteral("Nombre"), nombre},
                                                     {QStringLiteral("Dias_Credito"), dias},
                                                     {QStringLiteral("Sincronizado"), true}});
}

void VentanasCompras::escribir(QTableView* g, int fila, int col, const QString& texto) {
    g->setFocus();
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
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace prueba
