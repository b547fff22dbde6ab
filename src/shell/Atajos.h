#pragma once

#include <QString>
#include <QStringList>

class TContexto;

namespace platform::db {
class Connection;
}

// The shortcut slots each user keeps in his row of Tbl_App_ConfApariencia: slot N holds the
// name of the main window's action in column SN; empty means no shortcut.
class TAtajos {
public:
    static constexpr int kRanuras = 24;

    // The column of slot `ranura`, "S1" … "S24"; throws std::out_of_range for any other number,
    // so nothing but our own identifiers reaches the statements.
    static QString Columna(int ranura);
    // The user's kRanuras action names, slot 1 first; all empty when he has no row.
    static QStringList Leer(TContexto& ctx, int usuario);
    // Stores `accion` (empty to take the shortcut away) in the user's slot, creating his row
    // when missing; the rest of the row is left as it was.
    static void Guardar(TContexto& ctx, int usuario, int ranura, const QString& accion);
};
