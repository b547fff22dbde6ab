#pragma once

#include "platform/db/Sql.h"
#include "shell/FrmModulo.h"
#include "shell/FrmPrincipal.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QLineEdit;
class QTabBar;
class QTableView;

namespace prueba {

// Stand-ins for actions other subsystems declare, as they declare them (name, caption, picture,
// menu place, search function, rights and shortcuts) but with nothing wired: the tests of the shell
// wire them as they need. The whole program's tests check them against the real declarations.
const QList<TDeclaracionAccion>& AccionesDePrueba();
// Declares the stand-ins: with `nombres`, only those; otherwise every one.
void DeclararAccionesDePrueba(TFrmPrincipal& p, const QStringList& nombres = {});

// Each of `declaraciones` is an action of the main window, once, with its caption, category and a
// picture no other of them uses.
void RevisarAcciones(const TFrmPrincipal& p, const QList<TDeclaracionAccion>& declaraciones);
// The menu holds one button per declaration with a place, in the panel it names, at a place no
// other takes, each panel in the order of the places; and what the menu shows or the search runs
// is on from the start or has its rights, so that some user can run it.
void RevisarMenu(TFrmPrincipal& p);

// A module window with only a caption: what every module shows the shell.
class VentanaPrueba : public TFrmModulo {
public:
    VentanaPrueba(TFrmPrincipal& p, const QString& caption) : TFrmModulo(p) {
        setWindowTitle(caption);
        Mostrar(false);
    }
};

// Catches what the program asks the desktop to open, instead of a browser or a mail program.
class Escritorio : public QObject {
    Q_OBJECT
public:
    Escritorio();
    ~Escritorio() override;
    QList<QUrl> abiertas;

public Q_SLOTS:
    void abrir(const QUrl& url) { abiertas << url; }
};

// The main window on a fresh installation with the administrator logged in, the module windows
// of `registrar` wired to its actions and the rights applied. Not shown: tests that need it on
// screen show it.
class PrincipalPrueba : public PruebaPorMotor {
protected:
    using Registro = std::function<void(TFrmPrincipal&)>;
    explicit PrincipalPrueba(Registro registrar = {}) : registrar_(std::move(registrar)) {}

    void SetUp() override;
    void TearDown() override;

    // Shows the main window and waits until it is the active window, as shortcuts need.
    void mostrarActiva();
    // Shown and active, with the menu its first activation opens already closed, as a user
    // leaves it before working.
    void mostrarSinMenu();
    // Grants `modulos` to a new user `id` and logs that user in (rights applied).
    void entrarComo(int id, const QList<TModulo>& modulos);
    // Runs a main-window action as the menu does: it must be there and enabled.
    void ejecutar(const char* accion);
    QTabBar* tabs() const;

    QVariant valor(const QString& sql, const platform::db::Params& params = {});
    void sql(const QString& sql, const platform::db::Params& params = {});
    // The first column of a statement's rows, sorted, empty values included.
    QStringList lista(const QString& sql);
    // Rows of the change queue as "Tabla/Accion/Status/Registro".
    QStringList accionesWeb();
    // The next number of counter `id`.
    qint64 consecutivo(int id);

    // What a cell of a grid shows, by column number or by header.
    static QString celda(const QTableView* g, int fila, int col);
    static QString celda(const QTableView* g, int fila, const QString& columna);
    // What a form says of the number box captioned `caja` whose text it refuses because `motivo`.
    static QString rechazoCifra(const char* caja, const char* motivo);
    // Gives the box the focus and types `texto` over what it holds, key by key.
    static void teclear(QLineEdit* caja, const QString& texto);
    // Types `texto` into `w`, key by key.
    static void teclas(QWidget* w, const QString& texto);
    static void tecla(QWidget* w, Qt::Key k);
    // Windows closed are freed on the next turn of the loop.
    static void liberarCerradas();
    // The folder where the test leaves pictures: its own under QUVO_TEST_OUTPUT, else under
    // test-output in the build folder.
    static QString carpetaSalida();

    ScriptedDialogs dialogos;
    std::unique_ptr<InstalacionPrueba> inst;
    std::unique_ptr<TFrmPrincipal> p;

private:
    Registro registrar_;
};

} // namespace prueba
