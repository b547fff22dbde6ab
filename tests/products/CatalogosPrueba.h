#pragma once

#include "platform/db/Sql.h"
#include "shell/FrmPrincipal.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>
#include <memory>

class QTabBar;
class QTableView;

namespace prueba {

// The main window on a fresh installation, logged in as the administrator with the rights
// applied and the catalogue windows wired to its actions.
class CatalogosPrueba : public ::testing::TestWithParam<platform::db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a main-window action as the menu does.
    void ejecutar(const char* accion);
    QVariant valor(const QString& sql, const platform::db::Params& params = {});
    void sql(const QString& sql, const platform::db::Params& params = {});
    qint64 consecutivo(int id);
    // Rows of the change queue as "Tabla/Accion/Status/Registro".
    QStringList accionesWeb();
    // What a cell of a grid shows.
    static QString celda(const QTableView* g, int fila, int col);
    // What a column of a grid shows, sorted, next to `lista` of the same column's stored values.
    static QStringList columna(const QTableView* g, int col);
    // The first column of a statement's rows, sorted, empty values included.
    QStringList lista(const QString& sql);
    // A click of the mouse on a cell.
    static void clic(QTableView* g, int fila, int col);
    // Types into a cell as a user does: F2 opens it, the old text is selected and replaced,
    // and Enter (when asked) commits the cell and stores the row.
    static void escribir(QTableView* g, int fila, int col, const QString& texto, bool enter = true);
    // Windows closed with Esc or their close button are freed on the next turn of the loop.
    static void liberarCerradas();
    // Esc on the grid, as the user closes a catalogue, and the window freed.
    static void cerrarConEsc(QTableView* g);
    QTabBar* tabs() const { return p->mdiChildrenTabs; }

    ScriptedDialogs dialogos;
    std::unique_ptr<InstalacionPrueba> inst;
    std::unique_ptr<TFrmPrincipal> p;
};

} // namespace prueba
