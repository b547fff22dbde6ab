#pragma once

#include "platform/db/Sql.h"
#include "shell/FrmModulo.h"
#include "shell/FrmPrincipal.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QObject>
#include <QUrl>
#include <memory>

namespace prueba {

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

// The main window on a fresh installation with the administrator logged in: every module of
// the catalogue is his. Not shown: tests that need it on screen show it.
class PrincipalPrueba : public ::testing::TestWithParam<platform::db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the main window and waits until it is the active window, as shortcuts need.
    void mostrarActiva();
    // Grants `modulos` to a new user `id` and logs that user in (rights applied).
    void entrarComo(int id, const QList<int>& modulos);
    QVariant valor(const QString& sql, const platform::db::Params& params = {});
    // Windows closed are freed on the next turn of the loop.
    static void liberarCerradas();

    ScriptedDialogs dialogos;
    std::unique_ptr<InstalacionPrueba> inst;
    std::unique_ptr<TFrmPrincipal> p;
};

} // namespace prueba
