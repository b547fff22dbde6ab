#pragma once

#include "products/Producto.h"

#include <QString>

class TContexto;

// Low-stock notice statuses.
inline const QString kStatusAgotado = QStringLiteral("Agotado");
inline const QString kStatusMinimo = QStringLiteral("En o por debajo del Mínimo");

// What a low-stock notice tells of its product.
struct TProductoAviso {
    int Id = 0;
    QString Nombre, CodigoDeBarras, CodigoProveedor;
    double Minimo = 0;
};

// The low-stock notices (Tbl_App_AvisosInventarios in the "Com" database) and the messages they
// leave in every recipient's inbox, by the configured rules and frequency. Each call is one
// transaction on CnnCom.
class TAvisosInventarios {
public:
    explicit TAvisosInventarios(TContexto& ctx);

    // The product's stock went down to `existencia` (over every warehouse): records its row when
    // it is out of stock or at its minimum, by the rules on, and sends it alone or with the
    // pending group when the frequency says so.
    void Registrar(const TProductoAviso& p, double existencia, int documento, TTipoMovimiento movimiento);
    // The product's stock went up: its open rows are marked restocked.
    void Resurtido(int producto);
    // Every unsent row in one notice to every recipient.
    void EnviarPendientes();

private:
    void escribirAvisoProducto(const TProductoAviso& p, const QString& status, int documento,
                               TTipoMovimiento movimiento, double total);
    void enviarGrupo();

    TContexto& ctx_;
};

// On the first start of a day, when the stock notices go out once a day: records today as the
// last start and sends the pending low-stock rows in one notice. A start-up task of the main
// window (see RegistrarProductos); database errors reach the caller.
void AvisosInicioDelDia(TContexto& ctx);
