#pragma once

#include "admin/ImportacionExcel.h"

#include <memory>

// The customers page of the spreadsheet import: rows of a sheet become customers as the customer
// catalogue stores them, new ones written in blocks; categories, discounts and salespeople are
// found or added.
class TImportaClientes : public TImportacionExcel {
public:
    explicit TImportaClientes(TContexto& ctx);
    ~TImportaClientes() override;

    // The page's 24 selectors in page order.
    static const QList<TCampoImportacion>& Campos();
    // Why the chosen columns do not allow a run in `modo`, or empty.
    static QString Rechazo(const TMapeoImportacion& mapeo, TModoImportacion modo);

private:
    void preparar(const TFilaImportacion& fila, TModoImportacion modo) override;
    bool importarFila(const TFilaImportacion& fila, TModoImportacion modo) override;
    TIdPosible idPosible(const TFilaImportacion& fila, TModoImportacion modo) const override;
    void terminar() override;
    bool importarCliente(const TFilaImportacion& fila, TModoImportacion modo);
    // Writes the new customers kept so far, in one statement where the engine allows.
    void escribirBloque();
    struct Corrida;
    std::unique_ptr<Corrida> corrida_;
};

inline const QString kImportaClientesSinId = QStringLiteral(
    "Para la actualización de clientes, es indispensable el Id del cliente, por favor verífica los datos "
    "seleccionados, gracias!");
