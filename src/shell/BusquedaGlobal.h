#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <array>
#include <functional>

class TContexto;

// What a result of the global search is; the number it carries means a product's, customer's
// or function's Id, or a sale note's number.
enum TTipoEncontrado { QVEncProducto = 1, QVEncCliente = 2, QVEncNota = 3, QVEncFuncion = 4 };

struct TEncontrado {
    QString Texto;
    int Tipo = 0;
    qint64 Numero = 0;
};

// The categories in the order the search runs them.
enum class TCategoriaBusqueda { Funciones = 1, Clientes = 2, Notas = 3, Productos = 4 };

namespace busqueda {

// The category's entry in the results ("Funciones", "Clientes", "Notas", "Productos").
QString NombreCategoria(TCategoriaBusqueda categoria);
// Gives `fila` each row of the category that holds `texto` (literally, case ignored) and stops
// reading when it answers false. Throws DbError.
void Buscar(platform::db::Connection& cnn, TCategoriaBusqueda categoria, const QString& texto,
            const std::function<bool(const TEncontrado&)>& fila);
// Where a pass of the search connects: the context's main database.
platform::db::Target Destino(const TContexto& ctx);
// One pass on a connection of its own to `base`, for a worker thread: `abierta` once it is open,
// then the chosen categories (Funciones, Clientes, Notas, Productos) in that order, each row to
// `fila` with its category's number; a false answer ends the pass. Throws DbError.
void BuscarEn(const platform::db::Target& base, const std::array<bool, 4>& categorias, const QString& texto,
              const std::function<void()>& abierta,
              const std::function<bool(int categoria, const TEncontrado&)>& fila);

} // namespace busqueda
