#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// What the purchase history lists: a period, or a document and/or a supplier.
struct TFiltroHistorialCompras {
    std::optional<int> Dias = 31; // nothing: any age
    QString Documento;            // empty: any
    int Proveedor = 0;            // 0: every supplier
};

// The purchase list's statement of a filter, newest first.
struct TConsultaHistorial {
    QString Sql;
    platform::db::Params Parametros;
};
TConsultaHistorial ConsultaHistorialCompras(const TFiltroHistorialCompras& f, const QDateTime& ahora);

// The lines of a stored purchase as the reprint window lists them.
TConsultaHistorial ConsultaLineasCompra(int compra);

// The list of purchases the cancellation window offers, newest first.
QString ConsultaComprasCancelables();

// One label row made from a purchase line.
struct TEtiquetaCompra {
    int Id = 0;
    QString Nombre;
    int Cantidad = 0; // the line's quantity to the nearest whole number, halves to the even one
    QString Familia, Proveedor, CodigoBarras, CodigoProveedor;
};
// The label rows of a purchase's lines, in the lines' order.
std::vector<TEtiquetaCompra> EtiquetasDeCompra(platform::db::Connection& cnn, int compra);

// Whoever takes the labels of a purchase (the label printing window implements it).
class TReceptorEtiquetas {
public:
    virtual ~TReceptorEtiquetas() = default;
    virtual void AgregarEtiquetas(const std::vector<TEtiquetaCompra>& etiquetas) = 0;
};
