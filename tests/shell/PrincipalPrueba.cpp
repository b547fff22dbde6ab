/*
 * Gives window tests a working shell: SetUp builds an installation for the engine under test,
 * prepares a main window on it, runs FormCreate and sets user 1, and TearDown takes both away. The
 * helpers write and read through the window's own connection, so they need a SetUp that succeeded.
 * The URL catcher works apart from the fixture, for as long as its object lives.
 */
#include "PrincipalPrueba.h"

#include <QCoreApplication>
#include <QDesktopServices>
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
    QUVO_SALTAR_SIN_MOTOR(GetParam());
    inst = std::make_unique<InstalacionPrueba>(GetParam());
    p = std::make_unique<TFrmPrincipal>();
    inst->preparar(*p);
    ASSERT_TRUE(p->FormCreate(nullptr));
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
}

void PrincipalPrueba::TearDown() {
    // The window was prepared on the installation, so it goes first. Resetting an empty pointer
    // does nothing, which covers a SetUp that stopped early.
    p.reset();
    inst.reset();
}

void PrincipalPrueba::mostrarActiva() {
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
}

void PrincipalPrueba::entrarComo(int id, const QList<int>& modulos) {
    exec(p->cnn,
         QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) "
                        "VALUES (:id, 'Prueba', :usuario, 'x', TRUE)"),
         {{QStringLiteral("id"), id}, {QStringLiteral("usuario"), QStringLiteral("u%1").arg(id)}});
    for (int m : modulos)
        exec(p->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (:u, :m, 0)"),
             {{QStringLiteral("u"), id}, {QStringLiteral("m"), m}});
    p->EstablecerUsuario(id, QStringLiteral("Prueba"));
    p->AplicarPermisos();
}

QVariant PrincipalPrueba::valor(const QString& sql, const Params& params) {
    return scalar(p->cnn, sql, params);
}

void PrincipalPrueba::liberarCerradas() {
    // A null receiver stands for every object: pending deleteLater calls run now, without turning
    // the whole event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace prueba
