#pragma once

#include "platform/db/Sql.h"
#include "shell/FrmPrincipal.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>
#include <memory>

class QLineEdit;
class QTableView;

namespace prueba {

// The main window on a fresh installation, logged in as the administrator with the rights applied,
// the product windows wired to its actions, a supplier and two families.
class VentanasPrueba : public ::testing::TestWithParam<platform::db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    void ejecutar(const char* accion);
    QVariant valor(const QString& sql, const platform::db::Params& params = {});
    void sql(const QString& sql, const platform::db::Params& params = {});
    // A product row; `campos` add to or override the name, price, cost, family and supplier.
    void producto(int id, const QString& nombre, const QVariantMap& campos = {});
    QStringList accionesWeb();
    // Gives the box the focus and types `texto` over what it holds, key by key.
    static void teclear(QLineEdit* caja, const QString& texto);
    static void tecla(QWidget* w, Qt::Key k);
    static QString celda(const QTableView* g, int fila, const QString& columna);
    static void liberarCerradas();

    ScriptedDialogs dialogos;
    std::unique_ptr<InstalacionPrueba> inst;
    std::unique_ptr<TFrmPrincipal> p;
};

} // namespace prueba
