#pragma once

#include <QString>

class TContexto;

namespace platform::db {
class Connection;
}
class TContexto;

// What the main window and its small dialogs keep of each user and show of the installation:
// the background picture, the style and the theme, and the data version of the about box.
class TEscritorio {
public:
    // The user's background picture file; empty when he has none (or no row).
    static QString FondoPantalla(platform::db::Connection& cnn, int usuario);
    static void GuardarFondoPantalla(platform::db::Connection& cnn, int usuario, const QString& archivo);
    // The style number the main window's style actions store (Luna 3, Obsidiana 2).
    static void GuardarEstilo(platform::db::Connection& cnn, int usuario, int estilo);
    // The same on the context's main database.
    static QString FondoPantalla(TContexto& ctx, int usuario);
    static void GuardarFondoPantalla(TContexto& ctx, int usuario, const QString& archivo);
    static void GuardarEstilo(TContexto& ctx, int usuario, int estilo);
    // The theme the user chose in "Apariencia"; empty when none.
    static QString Tema(TContexto& ctx, int usuario);
    // Stores the theme; the row also holds the user's shortcut slots, so only Tema changes.
    static void GuardarTema(TContexto& ctx, int usuario, const QString& tema);
    // Makes sure the user has his row of style and shortcuts (only Usuario filled when new).
    // Two sessions doing it at once leave one row and no error; call it inside the writer's
    // transaction.
    static void AsegurarFilaApariencia(platform::db::Connection& cnn, int usuario);
    // The version of the data the about box shows (setting 12 of the shared settings).
    static QString VersionDatos(TContexto& ctx);
};
