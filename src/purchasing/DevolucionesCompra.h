#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class TContexto;

// One row of the return list: a quantity of one line of a purchase going back to the supplier.
struct TRenglonDevolucion {
    int Compra = 0;
    int Codigo = 0; // product Id
    QString Producto;
    double Cantidad = 0;
    int Linea = 0; // Tbl_App_KardexCompras Id
};

// A line of a purchase as the return window lists it.
struct TLineaCompraGuardada {
    int Id = 0;
    int Codigo = 0;
    QString Nombre;
    double Cantidad = 0;
    double Precio = 0;
};

// A stored purchase as the return window offers it.
struct TCompraDevolvible {
    int Id = 0;
    QDateTime Fecha;
    double Total = 0;
};

// Sends goods of one purchase back to the supplier: the purchase lines, its total, the stock of
// its warehouse and, on credit, its payable follow.
class TDevolucionCompra {
public:
    explicit TDevolucionCompra(TContexto& ctx);

    // The purchases (not other documents) goods may go back from, newest first.
    QList<TCompraDevolvible> Compras();
    QList<TLineaCompraGuardada> Lineas(int compra);

    // The refusal of `cantidad` of `linea` when the list already holds `listado` of it, or nothing
    // when it may be listed.
    static std::optional<QString> Rechazo(const TLineaCompraGuardada& linea, double cantidad, double listado);

    // Asks, then performs the return of every row in one transaction and tells the user. True
    // when it was written.
    bool Devolver(const QList<TRenglonDevolucion>& renglones);

private:
    void devolverUnaVez(const QList<TRenglonDevolucion>& renglones);
    TContexto& ctx_;
};
