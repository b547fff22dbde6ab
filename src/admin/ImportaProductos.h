#pragma once

#include "admin/ImportacionExcel.h"

#include <functional>
#include <memory>

// The products page of the spreadsheet import: rows of a sheet become products through the
// product catalogue's own save (stock adjustments and price history included); families and
// suppliers are found or added by name. A column not chosen is never written to a stored
// product.
class TImportaProductos : public TImportacionExcel {
public:
    explicit TImportaProductos(TContexto& ctx);
    ~TImportaProductos() override;

    // The page's 33 selectors in page order.
    static const QList<TCampoImportacion>& Campos();
    // Why the chosen columns do not allow a run in `modo` (kColumnasObligatorias), or empty.
    static QString Rechazo(const TMapeoImportacion& mapeo, TModoImportacion modo);

private:
    void preparar(const TFilaImportacion& fila, TModoImportacion modo) override;
    bool importarFila(const TFilaImportacion& fila, TModoImportacion modo) override;
    void terminar() override;
    TIdPosible idPosible(const TFilaImportacion& fila, TModoImportacion modo) const override;
    bool importarProducto(const TFilaImportacion& fila, TModoImportacion modo);
    // A new product's price levels 2 to 5 that the row leaves empty; a level worked out past
    // MonedaMaxima throws TErrorCeldaImportacion naming the product `nombre`.
    void preciosSinDar(const TFilaImportacion& fila, const QString& nombre, bool grabable,
                       const std::function<void(qsizetype, QVariant)>& poner) const;
    // Writes the rows kept so far in a few statements.
    void escribirBloque();
    // `texto` folded as the database folds letter case.
    QString pliegue(const QString& texto);
    struct Corrida;
    std::unique_ptr<Corrida> corrida_;
};
