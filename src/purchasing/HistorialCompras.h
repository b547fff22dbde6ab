#pragma once

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

// What the purchase history lists: a period, or a document and/or a supplier.
struct TFiltroHistorialCompras {
    std::optional<int> Dias = 31; // nothing: any age
    QString Documento;            // empty: any
    int Proveedor = 0;            // 0: every supplier
};

// The purchases a filter lists (Id, Total, Fecha, Nombre, Serie, Documento, UUID), newest first.
QList<QSqlRecord> ListaHistorialCompras(TContexto& ctx, const TFiltroHistorialCompras& f,
                                        const QDateTime& ahora);

// The lines of a stored purchase as the reprint window lists them.
QList<QSqlRecord> LineasCompra(TContexto& ctx, int compra);

// The purchases the cancellation window offers, newest first.
QList<QSqlRecord> ComprasCancelables(TContexto& ctx);

// One label row made from a purchase line.
struct TEtiquetaCompra {
    int Id = 0;
    QString Nombre;
    int Cantidad = 0; // the line's quantity to the nearest whole number, halves to the even one
    QString Familia, Proveedor, CodigoBarras, CodigoProveedor;
};
// The label rows of a purchase's lines, in the lines' order.
std::vector<TEtiquetaCompra> EtiquetasDeCompra(TContexto& ctx, int compra);

// Whoever takes the labels of a purchase (the label printing window implements it).
class TReceptorEtiquetas {
public:
    virtual ~TReceptorEtiquetas() = default;
    virtual void AgregarEtiquetas(const std::vector<TEtiquetaCompra>& etiquetas) = 0;
};
