#include "support/Principal.h"

#include "shell/FrmMenu.h"
#include "support/CarpetaSalida.h"
#include "support/RutaDeCompilacion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace platform::db;

namespace prueba {

Escritorio::Escritorio() {
    for (const char* esquema : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), this, "abrir");
}

Escritorio::~Escritorio() {
    for (const char* esquema : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
}

void PrincipalPrueba::SetUp() {
    inst = std::make_unique<InstalacionPrueba>(GetParam());
    p = std::make_unique<TFrmPrincipal>();
    inst->preparar(*p);
    ASSERT_TRUE(p->FormCreate(nullptr));
    // Wired before the rights are applied, as at start-up.
    if (registrar_)
        registrar_(*p);
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    p->AplicarPermisos();
}

void PrincipalPrueba::TearDown() {
    p.reset();
    inst.reset();
}

void PrincipalPrueba::mostrarActiva() {
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
}

void PrincipalPrueba::mostrarSinMenu() {
    mostrarActiva();
    if (HasFatalFailure())
        return;
    p->FrmMenu()->CerrarMenu();
    p->FrmMenu()->TerminarFundido();
}

void PrincipalPrueba::entrarComo(int id, const QList<TModulo>& modulos) {
    exec(p->cnn,
         QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) "
                        "VALUES (:id, 'Prueba', :usuario, 'x', TRUE)"),
         {{QStringLiteral("id"), id}, {QStringLiteral("usuario"), QStringLiteral("u%1").arg(id)}});
    for (TModulo m : modulos)
        exec(p->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (:u, :m, 0)"),
             {{QStringLiteral("u"), id}, {QStringLiteral("m"), int(m)}});
    p->EstablecerUsuario(id, QStringLiteral("Prueba"));
    p->AplicarPermisos();
}

void PrincipalPrueba::ejecutar(const char* accion) {
    QAction* a = p->Accion(QString::fromLatin1(accion));
    ASSERT_NE(a, nullptr) << accion;
    ASSERT_TRUE(a->isEnabled()) << accion;
    a->trigger();
}

QTabBar* PrincipalPrueba::tabs() const {
    return p->mdiChildrenTabs;
}

QVariant PrincipalPrueba::valor(const QString& texto, const Params& params) {
    return scalar(p->cnn, texto, params);
}

void PrincipalPrueba::sql(const QString& texto, const Params& params) {
    exec(p->cnn, texto, params);
}

QStringList PrincipalPrueba::lista(const QString& texto) {
    QStringList l;
    QSqlQuery q = exec(p->cnn, texto);
    while (q.next())
        l << q.value(0).toString();
    l.sort();
    return l;
}

QStringList PrincipalPrueba::accionesWeb() {
    QStringList filas;
    QSqlQuery q = exec(
        p->cnn, QStringLiteral("SELECT Tabla, Accion, Status, Registro FROM Tbl_Web_Acciones ORDER BY Id"));
    while (q.next())
        filas << QStringLiteral("%1/%2/%3/%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString());
    return filas;
}

qint64 PrincipalPrueba::consecutivo(int id) {
    return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                 {{QStringLiteral("id"), id}})
        .toLongLong();
}

QString PrincipalPrueba::celda(const QTableView* g, int fila, int col) {
    return g->model()->index(fila, col).data().toString();
}

QString PrincipalPrueba::celda(const QTableView* g, int fila, const QString& columna) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == columna)
            return celda(g, fila, c);
    ADD_FAILURE() << "sin columna " << columna.toStdString();
    return {};
}

QString PrincipalPrueba::rechazoCifra(const char* caja, const char* motivo) {
    return QStringLiteral("La cantidad de \"%1\" %2, gracias!")
        .arg(QString::fromUtf8(caja), QString::fromUtf8(motivo));
}

void PrincipalPrueba::teclear(QLineEdit* caja, const QString& texto) {
    ASSERT_TRUE(caja->isEnabled()) << caja->objectName().toStdString();
    if (!caja->window()->isActiveWindow()) {
        caja->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caja->window()));
    }
    caja->setFocus();
    ASSERT_TRUE(caja->hasFocus()) << caja->objectName().toStdString();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Backspace);
    teclas(caja, texto);
}

void PrincipalPrueba::teclas(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        // The key table of QTest knows ASCII only; other letters arrive as their text.
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void PrincipalPrueba::tecla(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}

void PrincipalPrueba::liberarCerradas() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString PrincipalPrueba::carpetaSalida() {
    return carpetaSalidaDePrueba(rutaDeCompilacion(QUVO_TEST_OUTPUT_SUPPORT));
}

} // namespace prueba
