#pragma once

#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class TContexto;
class TModeloFilas;

// The shop-defined data fields of an order: Dato1 … Dato20 with their captions.
constexpr int kDatosOrden = 20;
// How many of them the work-order window edits.
constexpr int kDatosEditables = 13;

// The status that marks an order as finished: it can no longer change and only then be charged.
extern const QString kStatusTerminada;

// The captions of the data fields (the first row of the fields table) and how many are in use.
struct TCamposOrden {
    std::array<QString, kDatosOrden> Campo;
    int CamposAMostrar = 0;
};

// One work order as its window shows and saves it.
struct TOrdenDeTrabajo {
    int Id = 0;
    QDateTime Fecha;
    QDateTime FechaVencimiento;
    int Cliente = 0; // 0: none
    QString NombreCliente;
    QString Status;
    std::array<QString, kDatosOrden> Dato;
    int Nota = 0; // the sale that charged it, 0 until charged
    int Usuario = 0;

    bool Terminada() const { return Status == kStatusTerminada; }
};

// What the work-order search lists by.
enum class TBusquedaOrdenes { Periodo, Numero, Cliente, FechaCreacion, FechaVencimiento, Status, Campos };

struct TFiltroOrdenes {
    TBusquedaOrdenes Tipo = TBusquedaOrdenes::Periodo;
    // Periodo: orders created within the last `Dias` days; 0 lists them all.
    int Dias = 0;
    // Numero: the typed digits; Cliente: part of the customer's name; Status: the status name.
    QString Texto;
    // FechaCreacion / FechaVencimiento: whole days from `De` to `A`.
    QDate De, A;
    // Campos: part of each data field; empty ones do not narrow.
    std::array<QString, kDatosOrden> Datos;
};

// Work orders: their numbers, edits, concepts, comments, the search's statements and what their
// templates print. Each write is one transaction on cnn; a refusal is told to the user and
// leaves the database as it was.
class TOrdenesDeTrabajo {
public:
    explicit TOrdenesDeTrabajo(TContexto& ctx) : ctx_(ctx) {}

    // The status catalogue's names, in their order.
    QStringList Status() const;
    TCamposOrden Campos() const;

    // A new order with the catalogue's first status, due now and without customer; its number.
    // Nothing when it could not be stored (the user was told).
    std::optional<int> Nueva();
    // The order with its customer's name; nothing when it does not exist.
    std::optional<TOrdenDeTrabajo> Leer(int orden) const;
    // Writes Status, FechaVencimiento (to the second), Cliente and Dato1 … Dato13. Refused
    // (false, the user told) when the order is finished in the database by now.
    bool Guardar(const TOrdenDeTrabajo& orden);

    // The order's concepts for its grid: Id, Cantidad, Nombre (at most 255 characters),
    // Precio, Subtotal, Codigo, Almacen.
    void CargarConceptos(TModeloFilas& modelo, int orden) const;
    // The sum of the concepts' subtotals, 0 without concepts.
    double Total(int orden) const;
    // Removes concept `concepto` of `orden`, giving its stock back when orders take stock; false
    // (the user told) when the order is finished or the concept is gone.
    bool BorrarConcepto(int orden, int concepto);

    // Appends a comment by the logged-in user; false without writing when the text is blank.
    bool AgregarComentario(int orden, const QString& comentario);
    // The comment log, newest first, as the window shows it.
    QString Bitacora(int orden) const;

    // The search's statement: every order with its total and customer, narrowed by `filtro`.
    QString Busqueda(const TFiltroOrdenes& filtro, platform::db::Params& params) const;
    void Buscar(TModeloFilas& modelo, const TFiltroOrdenes& filtro) const;
    // Keeps the search window's layout: `escribir` sets the user's settings, all in one write.
    void GuardarDisenoBusqueda(const std::function<void()>& escribir);

    // "FDOrdenes", "FDCampos", "FDConceptos", "FDComentarios" and the shop's data.
    platform::report::ReportData DatosOrden(int orden) const;
    // The orders `filtro` lists, as "DsBusquedaOrdenes", with "FDCampos" and the shop's data.
    platform::report::ReportData DatosBusqueda(const TFiltroOrdenes& filtro) const;

    // Test seam: told each step inside the transactions; what it throws fails the action there.
    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    TContexto& ctx_;
};
