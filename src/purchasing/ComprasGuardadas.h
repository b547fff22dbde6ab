#pragma once

#include "purchasing/Compra.h"
#include "shell/Contexto.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A purchase capture saved by name to be finished later: a copy of the window's header and of
// the grid's cells as shown. It moves no stock and writes nothing else.
class TComprasGuardadas {
public:
    struct Resumen {
        int Id = 0;
        QString Nombre, Proveedor;
        QDateTime Fecha;
    };
    // Newest first, with the supplier's name.
    static QList<Resumen> Lista(TContexto& ctx);
    // The saved capture of that name, if any.
    static std::optional<int> Buscar(TContexto& ctx, const QString& nombre);
    // Saves `compra` under `nombre`, replacing the capture `reemplazar` in the same transaction,
    // so a failure keeps the old one. Gives the new Id; throws DbError.
    static int Guardar(TContexto& ctx, const QString& nombre, const TCompra& compra,
                       std::optional<int> reemplazar);

    // What a saved capture holds; its IVA is the stored percent (0: costs without taxes).
    struct Cargada {
        TCompra Compra;
        double IVA = 0;
    };
    // Reads a saved capture; `datos` fills each line's product, barcode and supplier code by Id.
    static Cargada Cargar(TContexto& ctx, int Id, const std::function<void(TLineaCompra&)>& datos);
};
