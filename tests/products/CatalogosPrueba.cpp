#include "CatalogosPrueba.h"

#include "products/Catalogos.h"
#include "shell/FrmMenu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace platform::db;

namespace prueba {

void CatalogosPrueba::SetUp() {
    QUVO_SALTAR_SIN_MOTOR(GetParam());
    inst = std::make_unique<InstalacionPrueba>(GetParam());
    p = std::make_unique<TFrmPrincipal>();
    inst->preparar(*p);
    ASSERT_TRUE(p->FormCreate(nullptr));
    RegistrarCatalogos(*p);
    p->EstablecerUsuario(1, QStringLiteral("ADMIN"));
    p->AplicarPermisos();
    p->show();
    // The first activation opens the menu; the user closes it before working.
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
    p->FrmMenu()->CerrarMenu();
    p->FrmMenu()->TerminarFundido();
}

void CatalogosPrueba::TearDown() {
    p.reset();
    inst.reset();
}

void CatalogosPrueba::ejecutar(const char* accion) {
    QAction* a = p->Accion(QString::fromLatin1(accion));
    ASSERT_NE(a, nullptr) << accion;
    ASSERT_TRUE(a->isEnabled()) << accion;
    a->trigger();
}

QVariant CatalogosPrueba::valor(const QString& texto, const Params& params) {
    return scalar(p->cnn, texto, params);
}

void CatalogosPrueba::sql(const QString& texto, const Params& params) {
    exec(p->cnn, texto, params);
}

qint64 CatalogosPrueba::consecutivo(int id) {
    return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                 {{QStringLiteral("id"), id}})
        .toLongLong();
}

QStringList CatalogosPrueba::accionesWeb() {
    QStringList filas;
    QSqlQuery q = exec(
        p->cnn, QStringLiteral("SELECT Tabla, Accion, Status, Registro FROM Tbl_Web_Acciones ORDER BY Id"));
    while (q.next())
        filas << QStringLiteral("%1/%2/%3/%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString());
    return filas;
}

QString CatalogosPrueba::celda(const QTableView* g, int fila, int col) {
    return g->model()->index(fila, col).data().toString();
}

QStringList CatalogosPrueba::columna(const QTableView* g, int col) {
    QStringList l;
    for (int fila = 0; fila < g->model()->rowCount(); ++fila)
        l << celda(g, fila, col);
    l.sort();
    return l;
}

QStringList CatalogosPrueba::lista(const QString& texto) {
    QStringList l;
    QSqlQuery q = exec(p->cnn, texto);
    while (q.next())
        l << q.value(0).toString();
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
    for (const QChar c : texto) {
        // The key table of QTest knows ASCII only; other letters arrive as their text.
        if (c.unicode() < 128)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    if (enter) {
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits and closes on the next turn of the loop.
        QCoreApplication::processEvents();
    }
}

void CatalogosPrueba::liberarCerradas() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CatalogosPrueba::cerrarConEsc(QTableView* g) {
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Escape);
    liberarCerradas();
}

} // namespace prueba
